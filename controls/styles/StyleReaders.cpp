/*
 * Turns an open resource container into filled style records: static button or check box,
 * composite, icon and slider. Each reader first empties its record, then looks up colon-separated
 * keys through the PgrHandle, taking texts through TextOf and BMP items through ReadStyleBitmap.
 * Numbered lists (plates, colour styles) count from 1 and end at the first number without a Name,
 * or at a fixed cap. What a bad picture does depends on the reader: a static button refuses a
 * present one that does not decode, while composite layers and icon masks are optional and their
 * results are ignored.
 */
#include "controls/styles/StyleReaders.h"

#include <algorithm>
#include <memory>
#include <string>

#include "controls/resources/PgrHandle.h"
#include "core/BmpReader.h"
#include "core/NamedColors.h"
#include "core/TextHelpers.h"

namespace Corv {

namespace {

constexpr const char* kStaticSection = "StaticButtonStyle";
constexpr const char* kBitmapSection = "StaticBitmap";
// Bounds the search for plates: count + 1 must stay below it, so at most the numbers 1 to 9999 are
// tried.
constexpr int kPlateLimit = 10000;

// A value text copied at once (the handle's value area is reused by the next look-up); false when
// the key is missing.
bool TextOf(PgrHandle& handle, const char* section, const char* key, std::string& out) {
    const char* value = handle.FindText(section, key);
    // out is left untouched here; CopyValue counts on that to store an empty text for a missing
    // key.
    if (value == nullptr) return false;
    out = value;
    return true;
}

// The first `size - 1` characters of a value into a fixed text; empty when missing.
void CopyValue(PgrHandle& handle, const char* section, const char* key, char* out, int size) {
    std::string value;
    TextOf(handle, section, key, value);
    CopyTextN(value.c_str(), out, size);
}

// The registered name: the given one unless it is empty.
std::string RegisteredName(const char* given, const std::string& sourceName) {
    // Null counts as empty, so an optional name can be passed on unchecked.
    return given != nullptr && *given != '\0' ? std::string(given) : sourceName;
}

// A colour text (a colour name or three numbers) as a Windows colour value; the engine's named
// colour `fallback` when the key is missing or no colour.
uint32_t ColourValue(PgrHandle& handle, const char* key, const char* fallback) {
    std::string text;
    bool found = false;
    uint32_t colour = 0;
    // found stays false both for a missing key and for a text that is no colour, so one test
    // covers both before the fallback is tried. If the fallback is unknown too, the result is 0,
    // which is black.
    if (TextOf(handle, kStaticSection, key, text)) colour = NamedColors::GetRgb(text.c_str(), &found);
    if (!found) colour = NamedColors::GetRgb(fallback, &found);
    return found ? colour : 0;
}

// The style bitmaps of one set: the six keys (or four, with null names) in the record's picture
// order, then the mask and the shadow mask. False when a present item does not decode.
bool ReadPictureSet(PgrHandle& handle, const char* set,
                    const char* const keys[CStaticButtonSkin::kPictureCount], CStaticButtonSkin& record) {
    // With the set "Button" the first key becomes "Bitmaps:Button:Normal".
    const std::string prefix = std::string("Bitmaps:") + set + ":";
    for (int i = 0; i < CStaticButtonSkin::kPictureCount; ++i) {
        // A null name marks a picture the set does not have; for buttons these are slots 3 and 5,
        // which stay empty.
        if (keys[i] == nullptr) continue;
        // Only an undecodable item stops the read; a missing picture is accepted. Pictures read so
        // far stay in the record, and ReadStaticButtonStyle frees them.
        if (ReadStyleBitmap(handle, kStaticSection, (prefix + keys[i]).c_str(), record.pictures[i]) ==
            StyleBitmapResult::kUndecodable)
            return false;
    }
    return ReadStyleBitmap(handle, kStaticSection, (prefix + "Mask").c_str(), record.mask) !=
               StyleBitmapResult::kUndecodable &&
           ReadStyleBitmap(handle, kStaticSection, (prefix + "ShadowMask").c_str(), record.shadowMask) !=
               StyleBitmapResult::kUndecodable;
}

// Counts the plates first, then sizes the list once and fills it. Every plate needs a Normal
// picture that decodes; Pressed may be missing but not undecodable. On false the plates read so
// far are left for the caller to free.
bool ReadPlates(PgrHandle& handle, CStaticButtonSkin& record) {
    int count = 0;
    while (count + 1 < kPlateLimit) {
        const std::string key = "GraphicPlates:" + std::to_string(count + 1) + ":Name";
        // A gap ends the list: with names at 1, 2 and 4, only plates 1 and 2 are read.
        if (handle.FindText(kStaticSection, key.c_str()) == nullptr) break;
        ++count;
    }
    record.plates.resize(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
        GraphicPlate& plate = record.plates[static_cast<size_t>(n - 1)];
        // The plate's number moves from the key into the section. The search above asks
        // "StaticButtonStyle" for "GraphicPlates:1:Name", the calls below ask
        // "StaticButtonStyle:GraphicPlates:1" for "Name", and both have to reach the same value.
        const std::string section = std::string(kStaticSection) + ":GraphicPlates:" + std::to_string(n);
        plate.pressMove = handle.GetInt(section.c_str(), "PressMove");
        plate.staticPress = handle.GetBool(false, section.c_str(), "StaticPress") ? 1 : 0;
        CopyValue(handle, section.c_str(), "Name", plate.name, GraphicPlate::kNameSize);
        if (ReadStyleBitmap(handle, section.c_str(), "Normal", plate.pictures[0]) != StyleBitmapResult::kRead)
            return false;
        if (ReadStyleBitmap(handle, section.c_str(), "Pressed", plate.pictures[2]) ==
            StyleBitmapResult::kUndecodable)
            return false;
    }
    return true;
}

}  // namespace

// Emptying out before the look-up keeps a picture from an earlier use from passing for this one.
// The item's bytes live in a local buffer that ends with the call. Callers decide for themselves
// whether kMissing or kUndecodable is an error.
StyleBitmapResult ReadStyleBitmap(PgrHandle& handle, const char* section, const char* key, CBitmap& out) {
    out.Free();
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> item = handle.ReadItem(section, key, &size);
    if (!item) return StyleBitmapResult::kMissing;
    if (!ReadBMPMemoryTo(item.get(), size, out)) return StyleBitmapResult::kUndecodable;
    return StyleBitmapResult::kRead;
}

// Works in stages: name, picture set, size of the normal picture, text settings, plates. The name
// is checked before anything is stored, and a failure in the pictures or plates frees the whole
// record, so false never comes with a half-read style.
bool ReadStaticButtonStyle(PgrHandle& handle, const char* name, CStaticButtonSkin& record) {
    FreeButtonStyle(record);
    // The fresh record also resets plain numbers such as checkbox, which is only ever set to 1
    // below and would otherwise carry over from an earlier read.
    record = CStaticButtonSkin{};
    std::string sourceName;
    // A style without a name of its own is refused even when the caller gives one. A long name is
    // refused, not cut: 100 characters pass, 101 do not.
    if (!TextOf(handle, kStaticSection, "Name", sourceName) || sourceName.empty() ||
        sourceName.size() > CStaticButtonSkin::kNameLimit)
        return false;
    record.sourceName = sourceName;
    record.name = RegisteredName(name, sourceName);

    // Both lists are indexed by CStaticButtonSkin::Picture, where checked-highlighted is 3 and
    // disabled 4. CBitmapSet numbers its states differently (disabled is 3), so its order must not
    // be used here.
    static const char* const kButtonKeys[] = {"Normal", "Highlighted", "Pressed",
                                              nullptr,  "Disabled",    nullptr};
    static const char* const kCheckboxKeys[] = {"Normal",      "Highlighted", "Checked",
                                                "CheckedHigh", "Disabled",    "DisabledChecked"};
    bool ok = true;
    // The Normal item decides which set is read. The button set comes first, so a check-box set
    // beside it is ignored. With neither, the pictures stay empty and reading goes on.
    if (handle.HasItemData(kStaticSection, "Bitmaps:Button:Normal")) {
        ok = ReadPictureSet(handle, "Button", kButtonKeys, record);
    } else if (handle.HasItemData(kStaticSection, "Bitmaps:Checkbox:Normal")) {
        record.checkbox = 1;
        ok = ReadPictureSet(handle, "Checkbox", kCheckboxKeys, record);
    }
    if (!ok) {
        FreeButtonStyle(record);
        return false;
    }
    const CBitmap& normal = record.pictures[CStaticButtonSkin::kNormal];
    record.width = normal.width;
    record.height = normal.height;
    record.mouseZone = {
        handle.GetInt(kStaticSection, "MouseZone:StartX"), handle.GetInt(kStaticSection, "MouseZone:StartY"),
        handle.GetInt(kStaticSection, "MouseZone:Width"), handle.GetInt(kStaticSection, "MouseZone:Height")};
    record.allowText = handle.GetBool(false, kStaticSection, "TextZone:AllowText") ? 1 : 0;
    CopyValue(handle, kStaticSection, "TextZone:Default_font", record.font, CStaticButtonSkin::kFontSize);
    record.textColors[0] = ColourValue(handle, "TextZone:Colors:Normal", "ButtonTextColor_Normal");
    record.textColors[1] = ColourValue(handle, "TextZone:Colors:Highlighted", "ButtonTextColor_Highlighted");
    record.textColors[2] = ColourValue(handle, "TextZone:Colors:Pressed", "ButtonTextColor_Pressed");
    // Checked-highlighted has no key and is fixed at 0, black.
    record.textColors[3] = 0;
    record.textColors[4] = ColourValue(handle, "TextZone:Colors:Disabled", "ButtonTextColor_Disabled");
    record.textRegion = {handle.GetInt(kStaticSection, "TextZone:TextRegion:StartX"),
                         handle.GetInt(kStaticSection, "TextZone:TextRegion:StartY"),
                         handle.GetInt(kStaticSection, "TextZone:TextRegion:Width"),
                         handle.GetInt(kStaticSection, "TextZone:TextRegion:Height")};
    record.textPressMove = handle.GetInt(kStaticSection, "TextZone:PressMove");
    record.textStaticPress = handle.GetBool(false, kStaticSection, "TextZone:StaticPress") ? 1 : 0;
    record.platesStartX = handle.GetInt(kStaticSection, "GraphicPlates:StartX");
    record.platesStartY = handle.GetInt(kStaticSection, "GraphicPlates:StartY");
    if (!ReadPlates(handle, record)) {
        FreeButtonStyle(record);
        return false;
    }
    return true;
}

// Reads one state for ReadCompositeStyle. The result of each look-up is ignored, so a state can
// lack anything; the caller then judges the style by the Normal state's Button layer alone.
void ReadSkinLayerSet(PgrHandle& handle, const char* section, const char* state, SkinLayerSet& set) {
    set.Free();
    const std::string prefix = std::string(state) + ":";
    handle.GetTripleRc(set.strokeColor, section, (prefix + "StrokeColor").c_str());
    PgrPoint offset;
    handle.GetPointRc(offset, section, (prefix + "TextOffset").c_str());
    set.textOffsetX = offset.x;
    set.textOffsetY = offset.y;
    for (int i = 0; i < SkinLayerSet::kLayerCount; ++i) {
        // For the state "High" and layer 0 the key is "High:Bitmaps:Stroke". The index picks both
        // the name and the bitmap, so kLayerNames has to keep the order of the Layer enum.
        const std::string key = prefix + "Bitmaps:" + SkinLayerSet::kLayerNames[i];
        ReadStyleBitmap(handle, section, key.c_str(), set.layers[i]);
    }
}

namespace {

// The composite style's zones; false for a button zone that does not hold two numbers.
bool ReadZones(PgrHandle& handle, const char* section, CSkinGraphics& record) {
    struct Zone {
        const char* key;
        SkinPoint* into;
    };
    const Zone zones[] = {{"TextZone:TopLeft", &record.textZoneTopLeft},
                          {"TextZone:Size", &record.textZoneSize},
                          {"MiddleZone:TopLeft", &record.middleZoneTopLeft},
                          {"MiddleZone:Size", &record.middleZoneSize}};
    for (const Zone& zone : zones) {
        PgrPoint point;
        // One missing or malformed zone refuses the style. Zones before it are already stored, and
        // the caller frees the record.
        if (handle.GetPointRc(point, section, zone.key) != 0) return false;
        *zone.into = {point.x, point.y};
    }
    return true;
}

// Each round adds one entry or stops, so in a list that starts empty, entry n of the container
// lands at index n - 1. A long list is cut at kColorStyleCapacity without an error.
void ReadColorStyles(PgrHandle& handle, const char* section, CSkinGraphics& record) {
    for (int n = 1; static_cast<int>(record.colorStyles.size()) < CSkinGraphics::kColorStyleCapacity; ++n) {
        const std::string prefix = "ColorStyles:" + std::to_string(n);
        std::string name;
        if (!TextOf(handle, section, (prefix + ":Name").c_str(), name)) break;
        SkinColorStyle entry;
        CopyTextN(name.c_str(), entry.name, SkinColorStyle::kNameSize);
        const std::string at = std::string(section) + ":" + prefix;
        handle.GetTripleOr(entry.buttonColor, {0, 0, 0}, at.c_str(), "ButtonColor");
        handle.GetTripleOr(entry.textNormal, {220, 220, 220}, at.c_str(), "TextNormal");
        // Missing text colours fall back along a chain, so the order of these calls matters: with
        // TextNormal 10, 20, 30 and neither TextHigh nor TextPressed given, both become 10, 20,
        // 30. TextDisabled stands outside the chain with a grey of its own.
        handle.GetTripleOr(entry.textHigh, entry.textNormal, at.c_str(), "TextHigh");
        handle.GetTripleOr(entry.textPressed, entry.textHigh, at.c_str(), "TextPressed");
        handle.GetTripleOr(entry.textDisabled, {128, 128, 128}, at.c_str(), "TextDisabled");
        handle.GetTripleOr(entry.outlineColor, {220, 220, 220}, at.c_str(), "OutlineColor");
        record.colorStyles.push_back(entry);
    }
}

}  // namespace

// Takes "CompButton" if it has a Name, otherwise "CompCheckbox". Both go through the same steps,
// except that only buttons have zones. The Normal state's Button layer is the one picture
// required, because the style's size and side widths are measured from it.
bool ReadCompositeStyle(PgrHandle& handle, const char* name, CSkinGraphics& record) {
    record.Init();
    const char* section = nullptr;
    std::string sourceName;
    if (TextOf(handle, "CompButton", "Name", sourceName)) {
        section = "CompButton";
        record.kind = CSkinGraphics::kButton;
    } else if (TextOf(handle, "CompCheckbox", "Name", sourceName)) {
        section = "CompCheckbox";
        record.kind = CSkinGraphics::kCheckbox;
    } else {
        return false;
    }
    record.sourceName = sourceName;
    record.name = RegisteredName(name, sourceName);
    if (record.kind == CSkinGraphics::kButton && !ReadZones(handle, section, record)) {
        record.Free();
        return false;
    }
    record.defaultPad = handle.GetInt(section, "DefaultPad");
    CopyValue(handle, section, "DefaultFont", record.defaultFont, CSkinGraphics::kFontSize);

    static const char* const kStates[CSkinGraphics::kStateCount] = {
        "Normal", "High", "Pressed", "Disabled", "CheckedHigh", "DisabledChecked"};
    for (int i = 0; i < CSkinGraphics::kStateCount; ++i)
        ReadSkinLayerSet(handle, section, kStates[i], record.layerSets[i]);
    const CBitmap& face = record.layerSets[CBitmapSet::kNormal].layers[SkinLayerSet::kButton];
    if (face.isEmpty()) {
        record.Free();
        return false;
    }
    record.width = face.width;
    record.height = face.height;
    // The parts left and right of the middle zone, each at least 1 wide. With a face 40 wide, a
    // MiddleZone:TopLeft x of 11 and a Size x of 20, left is 10, right is 40 - 20 - 11 = 9 and
    // fixedWidth 19. Check boxes read no zones, so with the empty ones from Init left is 1 and
    // right the full width.
    record.leftWidth = std::max(record.middleZoneTopLeft.x - 1, 1);
    record.rightWidth = std::max(record.width - record.middleZoneSize.x - record.middleZoneTopLeft.x, 1);
    record.fixedWidth = record.leftWidth + record.rightWidth;

    // Has to come before SelectColorStyle, which searches these entries.
    ReadColorStyles(handle, section, record);
    // Cut to 49 characters just like the names in colorStyles, so an overlong default name still
    // matches its entry.
    CopyValue(handle, section, "DefaultColorStyle", record.defaultColorStyle, CSkinGraphics::kTextSize);
    CopyValue(handle, section, "Style", record.style, CSkinGraphics::kTextSize);
    record.defaultStyle = handle.GetBool(false, section, "DefaultStyle") ? 1 : 0;
    // The result is ignored: when the default name is empty or unknown, the colours set by Init
    // remain.
    record.SelectColorStyle(record.defaultColorStyle);
    return true;
}

// Forgives nearly everything: a missing Name is replaced by a fixed text, a missing graphic is
// accepted, and neither mask can fail the style. Only a graphic that is present but undecodable
// does.
bool ReadStaticBitmapStyle(PgrHandle& handle, const char* name, CStaticBitmapSkin& record) {
    record.Free();
    std::string sourceName;
    if (!TextOf(handle, kBitmapSection, "Name", sourceName)) sourceName = "Error_No_Name_Specified";
    record.sourceName = sourceName;
    record.name = RegisteredName(name, sourceName);
    PgrPoint centre;
    handle.GetPointRc(centre, kBitmapSection, "Center");
    record.centerX = centre.x;
    record.centerY = centre.y;
    if (ReadStyleBitmap(handle, kBitmapSection, "Bitmaps:Graphic", record.graphic) ==
        StyleBitmapResult::kUndecodable) {
        record.Free();
        return false;
    }
    ReadStyleBitmap(handle, kBitmapSection, "Bitmaps:Mask", record.mask);
    ReadStyleBitmap(handle, kBitmapSection, "Bitmaps:ShadowMask", record.shadowMask);
    return true;
}

// Cannot report a failure. Values are looked up by key alone, without a section, and the bitmaps
// go through the handle's GetBitmap because ReadStyleBitmap decodes BMP only.
void ReadSliderStyle(PgrHandle& handle, SliderStyle& style) {
    style.Free();
    style.sliderStartX = handle.GetInt("SliderStartX");
    style.sliderStartY = handle.GetInt("SliderStartY");
    style.leftBarWidth = handle.GetInt("LeftBarWidth");
    style.rightBarWidth = handle.GetInt("RightBarWidth");
    style.middleLine = handle.GetInt("MiddleLine");
    handle.GetBitmap(style.barGraphic, "Bitmaps:BarGraphic");
    handle.GetBitmap(style.handleGraphic, "Bitmaps:HandleGraphic");
    handle.GetBitmap(style.shadowMask, "Bitmaps:ShadowMask");
    handle.GetBitmap(style.glowMask, "Bitmaps:GlowMask");
}

}  // namespace Corv

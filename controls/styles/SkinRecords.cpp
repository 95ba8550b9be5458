/*
 * Manages the contents of the style records: releasing their bitmaps, resetting them, handing
 * state bitmaps from one owner to another and looking up colour styles. It also builds a static
 * button style from up to four caller pictures. The Free functions release pictures and names but
 * leave most plain values standing, so a record that is to be reused is reset separately, by Init
 * or by assigning a fresh one.
 */
#include "controls/styles/SkinRecords.h"

#include "core/NamedColors.h"
#include "core/TextHelpers.h"
#include "engine/records/NameCompare.h"

namespace Corv {

const char* const SkinLayerSet::kLayerNames[kLayerCount] = {"Stroke",      "Glow",    "Gloss",  "Graphic",
                                                            "GraphicMask", "Outline", "Shadow", "Button"};

void CBitmapSet::Free() {
    for (CBitmap& state : states) state.Free();
}

void SkinLayerSet::Free() {
    for (CBitmap& layer : layers) layer.Free();
}

void CSkinGraphics::Init() {
    // Free has to come before the reserve, because it gives up the vector's storage along with its
    // entries.
    Free();
    colorStyles.reserve(kColorStyleCapacity);
    colors = SkinColors{};
    backgroundColor = {0, 0, 0};
    defaultPad = verticalPad = 0;
    leftWidth = rightWidth = fixedWidth = width = height = 0;
    textZoneTopLeft = textZoneSize = middleZoneTopLeft = middleZoneSize = SkinPoint{};
    kind = kNoKind;
    defaultStyle = 0;
}

// Case is ignored and the first match wins when names repeat. The result points into colorStyles,
// so it goes stale once that vector is freed or reallocated.
const SkinColorStyle* CSkinGraphics::FindColorStyle(const char* styleName) const {
    if (styleName == nullptr || *styleName == '\0') return nullptr;
    for (const SkinColorStyle& entry : colorStyles)
        if (NamesEqualNoCase(entry.name, styleName)) return &entry;
    return nullptr;
}

bool CSkinGraphics::SelectColorStyle(const char* styleName) {
    const SkinColorStyle* entry = FindColorStyle(styleName);
    // A null, empty or unknown name leaves the current colours as they were.
    if (entry == nullptr) return false;
    colors = {entry->buttonColor, entry->outlineColor, entry->textNormal,
              entry->textHigh,    entry->textPressed,  entry->textDisabled};
    return true;
}

void CSkinGraphics::SetStateBitmaps(CBitmapSet& set) {
    // The bitmaps are moved, so the caller must not count on the set's pictures afterwards.
    for (int i = 0; i < CBitmapSet::kCount; ++i) states[i] = std::move(set[i]);
}

void CSkinGraphics::Free() {
    name.clear();
    sourceName.clear();
    style[0] = defaultColorStyle[0] = defaultFont[0] = '\0';
    background.Free();
    states.Free();
    // Swapping with a temporary releases the storage, which clear() would keep. Colours, sizes and
    // kind are not touched here; Init resets those.
    std::vector<SkinColorStyle>().swap(colorStyles);
    for (SkinLayerSet& set : layerSets) set.Free();
}

void GraphicPlate::Free() {
    for (CBitmap& picture : pictures) picture.Free();
}

void CStaticButtonSkin::Free() {
    FreeButtonStyle(*this);
}

void CStaticBitmapSkin::Free() {
    name.clear();
    sourceName.clear();
    graphic.Free();
    mask.Free();
    shadowMask.Free();
}

void SliderStyle::Free() {
    barGraphic.Free();
    handleGraphic.Free();
    shadowMask.Free();
    glowMask.Free();
}

void InitButtonStyleFrom(CStaticButtonSkin& record, const CStaticButtonSkin& source) {
    // Without this check the free below would wipe the font and pictures of the very record being
    // copied from.
    if (&record == &source) return;
    // Only plain values are copied after this, so the record ends up without names, pictures,
    // masks or plates.
    FreeButtonStyle(record);
    CopyTextN(source.font, record.font, CStaticButtonSkin::kFontSize);
    record.checkbox = source.checkbox;
    record.width = source.width;
    record.height = source.height;
    record.mouseZone = source.mouseZone;
    record.textRegion = source.textRegion;
    record.textPressMove = source.textPressMove;
    record.textStaticPress = source.textStaticPress;
    for (int i = 0; i < 5; ++i) record.textColors[i] = source.textColors[i];
    record.allowText = source.allowText;
    record.platesStartX = source.platesStartX;
    record.platesStartY = source.platesStartY;
}

// Sizes, text colours and regions keep their old values; a caller that needs them cleared must
// assign a fresh record, as MakeStaticButtonStyle does.
void FreeButtonStyle(CStaticButtonSkin& record) {
    record.name.clear();
    record.sourceName.clear();
    record.font[0] = '\0';
    record.states.Free();
    for (CBitmap& picture : record.pictures) picture.Free();
    record.shadowMask.Free();
    record.mask.Free();
    for (GraphicPlate& plate : record.plates) plate.Free();
    std::vector<GraphicPlate>().swap(record.plates);
}

void CopyStateBlock(CStaticButtonSkin& record, CBitmapSet& source) {
    // Moving a set onto itself could lose its bitmaps. For any other source the pictures are
    // moved, not duplicated.
    if (&record.states == &source) return;
    for (int i = 0; i < CBitmapSet::kCount; ++i) record.states[i] = std::move(source[i]);
}

void FreeStyleBitmap(CBitmapSet& set) {
    set.Free();
}

namespace {

uint32_t EngineColour(const char* name) {
    bool found = false;
    const uint32_t colour = NamedColors::GetRgb(name, &found);
    // An unknown colour name gives 0, which is black.
    return found ? colour : 0;
}

// A copy of `source` into `target` when source has a picture; false when the copy fails.
bool CopyPicture(const CBitmap* source, CBitmap& target) {
    target.Free();
    // A missing picture counts as success and leaves the target empty, which is how the caller
    // tells that a fallback is needed.
    if (source == nullptr || source->isEmpty()) return true;
    return source->CopyWithMask(target);
}

}  // namespace

bool MakeStaticButtonStyle(const char* name, const CBitmap* normal, const CBitmap* highlighted,
                           const CBitmap* pressed, const CBitmap* disabled, CStaticButtonSkin& record) {
    // The record is emptied before the inputs are looked at, so the pictures passed in must not
    // belong to it.
    FreeButtonStyle(record);
    record = CStaticButtonSkin{};
    if (normal == nullptr || normal->isEmpty() || normal->isInvalid()) return false;
    CBitmap* pictures = record.pictures;
    bool ok = CopyPicture(normal, pictures[CStaticButtonSkin::kNormal]) &&
              CopyPicture(highlighted, pictures[CStaticButtonSkin::kHighlighted]) &&
              CopyPicture(pressed, pictures[CStaticButtonSkin::kPressed]) &&
              CopyPicture(disabled, pictures[CStaticButtonSkin::kDisabled]);
    // The order of the fallbacks matters: highlighted is settled first because pressed borrows
    // from it. Given only a normal picture, all four slots hold copies of it; given normal and
    // highlighted, pressed copies highlighted while disabled copies normal.
    if (ok && pictures[CStaticButtonSkin::kHighlighted].isEmpty())
        ok = CopyPicture(&pictures[CStaticButtonSkin::kNormal], pictures[CStaticButtonSkin::kHighlighted]);
    if (ok && pictures[CStaticButtonSkin::kPressed].isEmpty())
        ok = CopyPicture(&pictures[CStaticButtonSkin::kHighlighted], pictures[CStaticButtonSkin::kPressed]);
    if (ok && pictures[CStaticButtonSkin::kDisabled].isEmpty())
        ok = CopyPicture(&pictures[CStaticButtonSkin::kNormal], pictures[CStaticButtonSkin::kDisabled]);
    // A copy that fails part way drops the pictures already made, so the caller never gets a
    // half-filled style.
    if (!ok) {
        FreeButtonStyle(record);
        return false;
    }
    record.name = record.sourceName = name != nullptr ? name : "";
    // The normal picture alone sets the size. One of 80 by 24 gives width 80, height 24 and a text
    // region of {0, 0, 80, 24}, the whole button.
    record.width = normal->width;
    record.height = normal->height;
    record.textColors[0] = EngineColour("ButtonTextColor_Normal");
    record.textColors[1] = EngineColour("ButtonTextColor_Highlighted");
    record.textColors[2] = EngineColour("ButtonTextColor_Pressed");
    record.textColors[3] = EngineColour("ButtonTextColor_Highlighted");
    record.textColors[4] = EngineColour("ButtonTextColor_Disabled");
    record.textRegion = {0, 0, record.width, record.height};
    record.textPressMove = 1;
    return true;
}

}  // namespace Corv

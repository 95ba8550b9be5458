// Reading a quick form's options and laying out its style: ApplyStyle, LayoutLabel, DefineSymbols.
#include "tools/quickform/QuickFormBuilder.h"

#include <algorithm>
#include <string>

#include "options/FontText.h"
#include "options/KeywordValues.h"
#include "options/OptionReader.h"
#include "options/OptionString.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

using QuickFormStyleText::ColorValue;
using QuickFormStyleText::Quote;
using QuickFormStyleText::ReadFlag;

// The option reader's view of the options text.
class COptionsSource final : public COptionSource {
public:
    // The text is borrowed, not copied, so a source must not outlive the options text it was made
    // from.
    explicit COptionsSource(const char* text) : m_text(text) {}
    const char* GetOptionText() const override { return m_text; }
    // A null options text makes the source invalid; an empty string is still a valid source.
    bool IsOptionSourceValid() const override { return m_text != nullptr; }

private:
    const char* m_text;
};

// An absent keyword and one given as false both come back as false. That is enough here, because
// the results only serve as starting values which the options text may override.
bool KeywordFlag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// Both sides of a size keyword, each an int or a float; false unless both are given.
bool KeywordSize(const kwTable& table, kwId id, int32_t& width, int32_t& height) {
    const auto* size = table.Get<kwValue::Size>(id);
    if (size == nullptr) return false;
    // Each side is judged on its own, so an int width may be paired with a float height.
    const bool hasWidth = size->hasWidth || size->hasWidthF, hasHeight = size->hasHeight || size->hasHeightF;
    if (!hasWidth || !hasHeight) return false;
    // The int form wins when a side carries both. A float is clamped before the cast because
    // converting one beyond the int range is undefined; 3e9 becomes 2000000000, and 640.7 loses
    // its fraction and becomes 640.
    width = size->hasWidth ? size->width : static_cast<int32_t>(std::clamp(size->widthF, -2e9f, 2e9f));
    height = size->hasHeight ? size->height : static_cast<int32_t>(std::clamp(size->heightF, -2e9f, 2e9f));
    return true;
}

// The returned word goes into the style text unquoted, by way of DefineSymbols. A value other than
// Docked or Scale reads as Static.
const char* EdgeName(QuickFormEdgeType type) {
    switch (type) {
        case QuickFormEdgeType::Docked:
            return "Docked";
        case QuickFormEdgeType::Scale:
            return "Scale";
        default:
            return "Static";
    }
}

const char* JustName(QuickFormLabelJust just) {
    switch (just) {
        case QuickFormLabelJust::Left:
            return "Left";
        case QuickFormLabelJust::Right:
            return "Right";
        default:
            return "Center";
    }
}

const char* DividerName(QuickFormLabelDivider divider) {
    switch (divider) {
        case QuickFormLabelDivider::Top:
            return "Top";
        case QuickFormLabelDivider::Bottom:
            return "Bottom";
        default:
            return "None";
    }
}

// Turns a null text into an empty one, so that building a std::string from the result in
// DefineSymbols is always defined.
const char* TextOf(const CTextString& text) {
    return text.GetText() != nullptr ? text.GetText() : "";
}

}  // namespace

// Keywords are read before the options text, which can then override them. The style, scheme and
// widths must be known before ApplyStyle, and ApplyStyle resets the layout, so the label steps and
// FinishLayout have to come after it.
void QuickFormBuilder::ReadOptions(const char* optionsText, int32_t width, int32_t height,
                                   const kwTable& keywords) {
    options = optionsText;
    // Both sides must be positive to count: 800 by 0 leaves the whole default of 1200 by 700 in
    // place. The Size keyword can still replace the pair in ReadSizes.
    if (width > 0 && height > 0) requestedWidth = width, requestedHeight = height;
    ReadIcon(keywords);
    realTime = KeywordFlag(keywords, kwId::RealTime);
    directDraw = KeywordFlag(keywords, kwId::DirectDraw);
    resizeOk = KeywordFlag(keywords, kwId::ResizeOk);
    hidden = KeywordFlag(keywords, kwId::Hidden);
    noAutoUpdate = KeywordFlag(keywords, kwId::NoAutoUpdate);
    noPadding = KeywordFlag(keywords, kwId::Keyword226);
    // This comes before ReadTextOptions, where a non-empty "Font" option replaces the keyword's
    // font.
    GetKwFontText(fontText, keywords);
    ReadSizes(keywords);
    ReadTextOptions();
    ReadStyleOptions();
    ApplyStyle();
    ReadLabelKeywords(keywords);
    FinishLayout();
}

// A handle-table bitmap (keyword id 224) is not taken: the table's entries carry no type, so a
// wrong handle would be freed as a bitmap. The built-in icon is used instead when one is wanted.
void QuickFormBuilder::ReadIcon(const kwTable& keywords) {
    int32_t alignment = 5;
    bool wanted = false;
    if (const auto* request = keywords.Get<kwValue::IntPair>(kwId::Keyword223)) {
        wanted = true;
        alignment = request->y;
    } else {
        // Without the keyword, "CorvIcon" asks for the icon either as an option with a value or as
        // a plain flag.
        wanted = OptionString::GetOptionValue(options, "CorvIcon") != nullptr ||
                 ReadFlag(options, "CorvIcon", false);
    }
    // An alignment of 0 in the keyword counts as not given and falls back to 5.
    if (alignment == 0) alignment = 5;
    if (wanted) CBitmap::InitDefault(icon);
    // LayoutLabel makes the label strip at least as high as the icon, so this limit keeps an icon
    // from pushing the strip beyond 200. An icon of exactly 3000 by 200 is kept.
    if (icon.isValid() && (icon.isInvalid() || icon.width > 3000 || icon.height > 200)) icon.Free();
    iconAlignmentCode = IconAlignmentCodeOf(alignment);
}

void QuickFormBuilder::ReadSizes(const kwTable& keywords) {
    int32_t w = 0, h = 0;
    // Replaces the size passed as arguments, raising each side to at least 200: 150 by 900 becomes
    // 200 by 900. A keyword with only one side given is ignored.
    if (KeywordSize(keywords, kwId::Size, w, h))
        requestedWidth = std::max(w, 200), requestedHeight = std::max(h, 200);
    if (KeywordSize(keywords, kwId::Keyword222, w, h)) {
        hasMaxSize = true;
        maxWidth = std::max(w, 200);
        maxHeight = std::max(h, 200);
    }
}

void QuickFormBuilder::ReadTextOptions() {
    const COptionsSource source(options);
    const OptionReader reader(&source);
    // Whether a title was given is remembered, because ReadLabelKeywords lets the label text take
    // the place of the default title.
    titleGiven = reader.GetText("Title", title);
    if (!titleGiven)
        title = CCorvane::IsPythonMode() ? "Pycorv Quickform Window" : "Corvane Quickform Window";
    hasGivenBg = reader.GetColor("bgColor", givenBg);
    hasGivenBg2 = reader.GetColor("bgColor2", givenBg2);
    // A single background colour serves for both ends of the gradient, which gives a flat
    // background. ApplyStyle tests only hasGivenBg, so it relies on givenBg2 being filled in here.
    if (!hasGivenBg2 && hasGivenBg) givenBg2 = givenBg, hasGivenBg2 = true;
    reader.GetText("Label", labelText);
    CTextString font;
    if (reader.GetText("Font", font) && !font.IsEmpty()) fontText = font;
}

void QuickFormBuilder::ReadStyleOptions() {
    const COptionsSource source(options);
    const OptionReader reader(&source);
    // The first match wins, so Borders beats Filled and Filled beats Plain. With none of them the
    // style keeps its initial value, Filled.
    if (ReadFlag(options, "Borders", false))
        style = QuickFormStyle::Borders;
    else if (ReadFlag(options, "Filled", false))
        style = QuickFormStyle::Filled;
    else if (ReadFlag(options, "Plain", false))
        style = QuickFormStyle::Plain;
    debug = ReadFlag(options, "Debug", false);
    const struct {
        const char* name;
        int32_t adjustment;
    } widths[] = {{"small", 25}, {"smaller", 50}, {"wide", -25}, {"wider", -50}, {"widest", -100}};
    // There is no break, so the last matching entry wins: "small" together with "widest" gives
    // -100.
    for (const auto& entry : widths)
        if (ReadFlag(options, entry.name, false)) widthAdjustment = entry.adjustment;
    int32_t devSize = 0;
    // An explicit panel size replaces the base width and cancels the width words, so "wide" with a
    // DevSize of 300 gives a panel of 300, not 325. A DevSize of 600 is held to 500.
    if (reader.GetIntEx("DevSize", devSize)) {
        devBaseWidth = std::clamp(devSize, 100, 500);
        widthAdjustment = 0;
    }
    // From here on each keyword's value is passed as the fallback, so the keyword holds unless the
    // options text says otherwise.
    realTime = ReadFlag(options, "RealTime", realTime);
    directDraw = ReadFlag(options, "DirectDraw", directDraw);
    resizeOk =
        ReadFlag(options, ";ResizeOk;ResizingOk;AllowResize;AllowResizing;Resizeable;Resizable", resizeOk);
    hidden = ReadFlag(options, "Hidden", hidden);
    noAutoUpdate = ReadFlag(options, "NoAutoUpdate", noAutoUpdate);
    noPadding = ReadFlag(options, "NoPadding", noPadding);
    schemeName = "BlueBlack";
    // The names are tried in table order and the first one found wins; BlueBlack stays when none
    // is named.
    for (const char* const* name = kQuickFormSchemeNames; *name != nullptr; ++name) {
        if (ReadFlag(options, *name, false)) {
            schemeName = *name;
            break;
        }
    }
}

// Sets the layout back to the style's defaults, wiping whatever LayoutLabel or FinishLayout stored
// before, so it must run ahead of them. It leaves childStartX to ReadLabelKeywords and devPadY to
// FinishLayout.
void QuickFormBuilder::ApplyStyle() {
    devEdges = labelEdges = childEdges = Edges{};
    labelDivColor = RgbColor{105, 105, 105};
    labelDivider = QuickFormLabelDivider::None;
    FindQuickFormScheme(schemeName.GetText(), scheme);
    mainBgTop = hasGivenBg ? givenBg : scheme.main1;
    mainBgBottom = hasGivenBg ? givenBg2 : scheme.main2;
    childBgTop = childBgBottom = scheme.child;
    labelPlace = QuickFormLabelPlace::None;
    withPanel = style == QuickFormStyle::Borders || style == QuickFormStyle::Filled;
    withoutPanel = style == QuickFormStyle::Plain;
    // The adjustment is subtracted, so a positive one narrows the panel: with the base of 275,
    // "small" gives 250 and "widest" gives 375.
    devWidth = devBaseWidth - widthAdjustment;
    labelStartY = 0;
    labelStartX = withPanel ? devWidth + 10 : 10;
    labelBoxHeight = 100;
    labelPadTop = devWinPadTop = 0;
    labelPadRight = 15;
    childStartY = 15;
    // Leaves 200 beside the panel for the drawing window: a panel of 275 gives a smallest width of
    // 475.
    minWidth = withPanel ? devWidth + 200 : 200;
    minHeight = 200;
    const bool filled = style == QuickFormStyle::Filled;
    const int32_t pad = filled ? 0 : 15;
    childPads = {pad, pad, pad, pad};
    childBorder = filled ? "None" : "Inset";
    // The string made by ColorValue lives until the end of the whole statement, so its c_str() is
    // still valid while the assignment reads it.
    labelBgText = filled ? ColorValue(childBgTop).c_str() : "Transparent";
    labelPadRight = filled ? 0 : 15;
    // The panel's colours must be copied here, while mainBgTop and mainBgBottom still hold the
    // scheme's or the caller's colours. For Filled, ReadLabelKeywords later overwrites those two
    // with the drawing window's colour.
    devBgTop = filled ? ColorValue(mainBgTop).c_str() : "Transparent";
    devBgBottom = filled ? ColorValue(mainBgBottom).c_str() : "Transparent";
    devEdges.left = devEdges.top = devEdges.bottom = QuickFormEdgeType::Docked;
    defaultLabelColor = CCorvane::GetDefaultFgColor();
    labelJust = QuickFormLabelJust::Center;
    childEdges.left = withPanel ? QuickFormEdgeType::Static : QuickFormEdgeType::Docked;
    childEdges.right = childEdges.top = childEdges.bottom = QuickFormEdgeType::Docked;
}

void QuickFormBuilder::ReadLabelKeywords(const kwTable& keywords) {
    const bool filled = style == QuickFormStyle::Filled;
    if (filled) {
        devEdges.bottom = QuickFormEdgeType::Static;
        mainBgTop = childBgTop;
        mainBgBottom = childBgBottom;
        // The label strip loses the gap of 10 that ApplyStyle put after the panel. The drawing
        // window keeps a gap of 5 unless padding is off: for a panel of 275 it starts at 280, or
        // at 275 with NoPadding.
        labelStartX = devWidth;
        childStartX = noPadding ? devWidth : devWidth + 5;
    } else {
        childStartX = devWidth + 10;
    }
    GetKwLabelFontText(labelFont, keywords, "17");
    // Both the missing keyword and a null text are tested, and either keeps the "Label" option. An
    // empty keyword text does replace it and so removes the label's text.
    if (const char* const* label = keywords.Get<const char*>(kwId::Label);
        label != nullptr && *label != nullptr)
        labelText = *label;
    labelColor = defaultLabelColor;
    bool found = false;
    // A colour value takes precedence over a colour name. A name that is not found leaves the
    // default label colour.
    if (const RgbColor* colour = keywords.Get<RgbColor>(kwId::LabelColor)) {
        labelColor = *colour;
    } else if (const char* const* text = keywords.Get<const char*>(kwId::LabelColorText); text != nullptr) {
        const RgbColor named = CCorvane::GetColor(*text, &found);
        if (found && named.isValid()) labelColor = named;
    }
    // An icon is enough to create the strip, even without text. With neither, labelPlace stays
    // None and DefineSymbols marks the label section as ignored.
    if (!labelText.IsEmpty() || icon.isValid()) {
        LayoutLabel();
        if (!titleGiven) title = labelText;
    }
}

void QuickFormBuilder::LayoutLabel() {
    const COptionsSource source(options);
    const OptionReader reader(&source);
    const QuickFormLabelPlacement placement = LabelPlacementOf(reader.GetIntOr("_Just", 3));
    // A justification outside 3 to 5 matches none of these tests and keeps the Center set by
    // ApplyStyle.
    if (placement.justification == 3) labelJust = QuickFormLabelJust::Right;
    if (placement.justification == 4) labelJust = QuickFormLabelJust::Left;
    if (placement.justification == 5) labelJust = QuickFormLabelJust::Center;
    labelPlace = placement.mode == 2 ? QuickFormLabelPlace::Bottom : QuickFormLabelPlace::Top;
    // The text height gets 10 extra, but an icon's height is used as it is: a text 20 high gives a
    // strip of 30, and a 64 high icon raises that to 64.
    labelBoxHeight = PackedHigh(CCorvane::GetTextSize(TextOf(labelFont), TextOf(labelText))) + 10;
    if (icon.isValid()) labelBoxHeight = std::max(labelBoxHeight, icon.height);
    childEdges.left = withPanel ? QuickFormEdgeType::Static : QuickFormEdgeType::Docked;
    childEdges.right = childEdges.bottom = QuickFormEdgeType::Docked;
    childEdges.top = QuickFormEdgeType::Static;
    labelEdges.left = QuickFormEdgeType::Static;
    labelEdges.right = labelEdges.top = QuickFormEdgeType::Docked;
    if (labelPlace == QuickFormLabelPlace::Bottom) {
        // The two values belong together: a strip of 30 reserves 30 below the drawing window and
        // moves the label up by the same 30. Changing one alone would separate the strip from its
        // space.
        childPads.bottom = labelBoxHeight;
        labelPadTop = -labelBoxHeight;
        labelEdges.bottom = QuickFormEdgeType::Docked;
    } else {
        devWinPadTop = labelBoxHeight;
        labelEdges.bottom = QuickFormEdgeType::Static;
        // With the strip on top, the panel's pad and the drawing window's start both move down by
        // its height. FinishLayout takes the panel's pad back for Filled.
        childStartY = labelBoxHeight + labelStartY;
    }
}

// Runs last because it depends on the final labelPlace, which LayoutLabel sets only when there is
// a label or an icon.
void QuickFormBuilder::FinishLayout() {
    const bool filled = style == QuickFormStyle::Filled, plain = style == QuickFormStyle::Plain;
    if (labelPlace == QuickFormLabelPlace::None && plain)
        labelEdges.left = childEdges.left = QuickFormEdgeType::Docked;
    if (filled) {
        // Filled has no outer margin, so the drawing window starts right under a top label, or at
        // 0 instead of ApplyStyle's 15.
        childStartY = labelPlace == QuickFormLabelPlace::Top ? labelBoxHeight + labelStartY : 0;
        devWinPadTop = 0;
        // The divider goes on the side of the strip that faces the drawing window: the top of a
        // bottom label, the bottom of a top one.
        labelDivider = labelPlace == QuickFormLabelPlace::Bottom ? QuickFormLabelDivider::Top
                                                                 : QuickFormLabelDivider::Bottom;
        devPadY = 15;
    } else {
        devPadY = labelPlace == QuickFormLabelPlace::Top ? 0 : 30;
    }
    // Plain without a label is the drawing window alone, so it drops the border and the pads that
    // ApplyStyle gave it.
    if (labelPlace == QuickFormLabelPlace::None && plain) {
        childBorder = "None";
        childPads = {0, 0, 0, 0};
    }
}

// Takes a snapshot of the layout, so it must follow ReadOptions; fields changed afterwards do not
// reach StyleText. The map is replaced as a whole, so a repeated call leaves no old entries. The
// caller's label, font and title texts pass through Quote, while numbers and fixed words go in
// bare.
void QuickFormBuilder::DefineSymbols() {
    const auto number = [](int32_t value) { return std::to_string(value); };
    const auto text = [](const CTextString& value) { return std::string(TextOf(value)); };
    symbols = {
        {"$LabelStartX", number(labelStartX)},
        {"$LabelStartY", number(labelStartY)},
        {"$LabelBoxHeight", number(labelBoxHeight)},
        {"$ChildStartX", number(childStartX)},
        {"$ChildStartY", number(childStartY)},
        {"$LabelText", Quote(TextOf(labelText))},
        {"$LabelFont", Quote(TextOf(labelFont))},
        {"$LabelJust", JustName(labelJust)},
        {"$LabelColor", ColorValue(labelColor)},
        {"$LabelPadTop", number(labelPadTop)},
        {"$LabelPadRight", number(labelPadRight)},
        {"$DevWinPadTop", number(devWinPadTop)},
        {"$MainTitle", Quote(TextOf(title))},
        {"$MainBgColor1", ColorValue(mainBgTop)},
        {"$MainBgColor2", ColorValue(mainBgBottom)},
        {"$ChildBgColor1", ColorValue(childBgTop)},
        {"$ChildBgColor2", ColorValue(childBgBottom)},
        {"$ChildWinPadLeft", number(childPads.left)},
        {"$ChildWinPadRight", number(childPads.right)},
        {"$ChildWinPadTop", number(childPads.top)},
        {"$ChildWinPadBottom", number(childPads.bottom)},
        {"$ChildBorderType", text(childBorder)},
        {"$LabelBgColor", text(labelBgText)},
        {"$DevBgColor1", text(devBgTop)},
        {"$DevBgColor2", text(devBgBottom)},
        {"$DevPadY", number(devPadY)},
        {"$DevWinWidth", number(devWidth)},
        {"$LabelDivType", DividerName(labelDivider)},
        {"$LabelDivColor", ColorValue(labelDivColor)},
        {"$LabelIgnoreSection", labelPlace == QuickFormLabelPlace::None ? "True" : "False"},
        {"$DevIgnoreSection", style == QuickFormStyle::Plain ? "True" : "False"},
        {"$DevEdgeLeft", EdgeName(devEdges.left)},
        {"$DevEdgeRight", EdgeName(devEdges.right)},
        {"$DevEdgeTop", EdgeName(devEdges.top)},
        {"$DevEdgeBottom", EdgeName(devEdges.bottom)},
        {"$LabelEdgeLeft", EdgeName(labelEdges.left)},
        {"$LabelEdgeRight", EdgeName(labelEdges.right)},
        {"$LabelEdgeTop", EdgeName(labelEdges.top)},
        {"$LabelEdgeBottom", EdgeName(labelEdges.bottom)},
        {"$ChildEdgeLeft", EdgeName(childEdges.left)},
        {"$ChildEdgeRight", EdgeName(childEdges.right)},
        {"$ChildEdgeTop", EdgeName(childEdges.top)},
        {"$ChildEdgeBottom", EdgeName(childEdges.bottom)},
    };
}

// Needs DefineSymbols first, because the symbol map is empty until then.
std::string QuickFormBuilder::StyleText() const {
    return QuickFormStyleText::ReplaceSymbols(QuickFormBuiltInStyle(), symbols);
}

}  // namespace Corv

// QuickFormBuilder: the temporary record of QuickFormEngine::Create. It reads a caller's options
// text and keywords, chooses a form style and a colour scheme, lays out the label strip, and turns
// the results into the values of the `$`-symbols of the built-in style text
// (QuickFormBuiltInStyle), which QuickFormEngine::Build then makes into windows.
//
// Made and used on one thread for one call; the icon passes to the form.
#pragma once

#include <cstdint>
#include <string>

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/Keyword.h"
#include "tools/quickform/QuickFormStyleText.h"
#include "tools/quickform/QuickFormTypes.h"

namespace Corv {

// The form's look: a panel with inset drawing window, panel and drawing window filling the form,
// or the drawing window alone.
enum class QuickFormStyle : int32_t { Borders = 0, Filled = 1, Plain = 2 };

// The colours of a scheme: the main window's gradient and the drawing window's colour.
struct QuickFormScheme {
    RgbColor main1{0, 0, 0};
    RgbColor main2{0, 0, 0};
    RgbColor child{0, 0, 0};
};

// The scheme of that name (an unknown or null name gives the all-black scheme and false).
bool FindQuickFormScheme(const char* name, QuickFormScheme& out);
// The scheme names in ascending order, null-terminated.
extern const char* const kQuickFormSchemeNames[];
// The label placement of a "_Just" code: justification code (3 Right, 4 Left, 5 Center, 0 none)
// and mode (2 bottom, anything else top).
struct QuickFormLabelPlacement {
    int32_t justification;
    int32_t mode;
};
QuickFormLabelPlacement LabelPlacementOf(int32_t code);
// The icon alignment code of an alignment (0 for one not in the table).
int32_t IconAlignmentCodeOf(int32_t alignment);
// The built-in style text, with its `$`-symbols in place.
const char* QuickFormBuiltInStyle();

class QuickFormBuilder {
public:
    // The four edges of one window of the form.
    struct Edges {
        QuickFormEdgeType left = QuickFormEdgeType::Static, right = QuickFormEdgeType::Static;
        QuickFormEdgeType top = QuickFormEdgeType::Static, bottom = QuickFormEdgeType::Static;
    };
    // Pads of the drawing window.
    struct Pads {
        int32_t right = 0, top = 0, bottom = 0, left = 0;
    };

    // Reads every option of the options text and the keywords, steps 1 to 15 of Create: what is
    // read, the style applied and the label laid out.
    void ReadOptions(const char* options, int32_t width, int32_t height, const kwTable& keywords);
    // The style's and scheme's defaults.
    void ApplyStyle();
    // The label strip from "_Just", the label text and font and the icon.
    void LayoutLabel();
    // Every `$`-symbol from the builder's values.
    void DefineSymbols();
    // The built-in style with the symbols replaced.
    std::string StyleText() const;

    // ---- Options read ----
    const char* options = nullptr;  // the caller's options text (borrowed)
    QuickFormStyle style = QuickFormStyle::Filled;
    bool withPanel = false, withoutPanel = false;
    bool noPadding = false, debug = false;
    bool realTime = false, directDraw = false, resizeOk = false, hidden = false, noAutoUpdate = false;
    CTextString title;
    bool titleGiven = false;
    CTextString fontText;
    CTextString schemeName;
    QuickFormScheme scheme;
    bool hasGivenBg = false, hasGivenBg2 = false;
    RgbColor givenBg, givenBg2;
    int32_t devBaseWidth = 275, widthAdjustment = 0;
    int32_t requestedWidth = 1200, requestedHeight = 700;
    bool hasMaxSize = false;
    int32_t maxWidth = 0, maxHeight = 0;
    CBitmap icon;
    int32_t iconAlignmentCode = 5;

    // ---- Layout ----
    Edges devEdges, labelEdges, childEdges;
    // The vertical gradients of the main window's and the sections' backgrounds, top to bottom.
    RgbColor mainBgTop, mainBgBottom, childBgTop, childBgBottom;
    CTextString childBorder, devBgTop, devBgBottom, labelBgText;
    int32_t devWidth = 0, devPadY = 0, devWinPadTop = 0;
    int32_t childStartX = 0, childStartY = 0;
    Pads childPads;
    int32_t minWidth = 200, minHeight = 200;

    // ---- The label strip ----
    QuickFormLabelPlace labelPlace = QuickFormLabelPlace::None;
    CTextString labelText, labelFont;
    RgbColor labelColor, defaultLabelColor;
    QuickFormLabelJust labelJust = QuickFormLabelJust::Center;
    QuickFormLabelDivider labelDivider = QuickFormLabelDivider::None;
    RgbColor labelDivColor;
    int32_t labelStartX = 0, labelStartY = 0, labelBoxHeight = 100, labelPadTop = 0, labelPadRight = 15;

    QuickFormStyleText::SymbolMap symbols;

private:
    void ReadIcon(const kwTable& keywords);
    void ReadSizes(const kwTable& keywords);
    void ReadTextOptions();
    void ReadStyleOptions();
    void ReadLabelKeywords(const kwTable& keywords);
    void FinishLayout();
};

}  // namespace Corv

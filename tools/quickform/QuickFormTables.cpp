// The quick form's fixed data: colour schemes, the label placement and icon alignment tables and
// the built-in style text.
#include <cstring>
#include <iterator>

#include "tools/quickform/QuickFormBuilder.h"

namespace Corv {

namespace {

// Ties a scheme's name to its three colours for FindQuickFormScheme.
struct NamedScheme {
    const char* name;
    QuickFormScheme scheme;
};

// This scheme and the two below are named constants because each is listed under two names:
// "Black" equals "BlueBlack", "Gray" equals "BlueGray" and "Blue" equals "BlueBlue".
constexpr QuickFormScheme kBlueBlack{{24, 56, 129}, {24, 131, 240}, {0, 0, 0}};
constexpr QuickFormScheme kBlueGray{{24, 56, 129}, {24, 131, 240}, {64, 64, 64}};
constexpr QuickFormScheme kBlueBlue{{24, 80, 166}, {24, 80, 166}, {24, 80, 166}};

// Holds the same names in the same order as kQuickFormSchemeNames, which is kept by hand; a new
// scheme has to go into both.
constexpr NamedScheme kSchemes[] = {
    {"Black", kBlueBlack},
    {"BlackBlack", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {"BlackBlue", {{0, 0, 0}, {0, 0, 0}, {27, 83, 156}}},
    {"BlackGray", {{0, 0, 0}, {0, 0, 0}, {83, 83, 83}}},
    {"Blue", kBlueBlue},
    {"BlueBlack", kBlueBlack},
    {"BlueBlue", kBlueBlue},
    {"BlueGray", kBlueGray},
    {"Gray", kBlueGray},
    {"GrayBlack", {{85, 85, 85}, {115, 115, 115}, {0, 0, 0}}},
    {"GrayBlue", {{58, 58, 58}, {80, 80, 80}, {15, 58, 115}}},
    {"GrayGray", {{67, 67, 67}, {90, 90, 90}, {117, 117, 117}}},
};

// The position is the code, so an entry inserted in the middle would shift the meaning of all
// later codes. Code 5 gives {5, 1} and code 10 gives {4, 2}.
constexpr QuickFormLabelPlacement kPlacements[] = {{3, 1}, {3, 1}, {3, 2}, {3, 1}, {4, 1}, {5, 1},
                                                   {3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}};
// Also indexed by position: 6 to 8 give 1 and 9 to 11 give 2, the two codes for which PaintLabel
// moves the text off centre when it is lower than the icon.
constexpr int32_t kIconAlignments[] = {5, 1, 2, 3, 5, 5, 1, 1, 1, 2, 2, 2};

// Four lines: the main window, the dev panel, the label strip, the drawing window. Every value is
// followed by a blank before its ";" (a ";" does not end a value).
constexpr const char kBuiltInStyle[] =
    "Style = KelsStyle ; comment = 'Main Window Definition' ; ; WinType = Main ; "
    "Defaults.Size = 1200,800 ; Defaults.MinSize = 50,50 ; Defaults.MaxSize = DesktopSize ; "
    "Visible = False ; Title = $MainTitle ; bgColor1 = $MainBgColor1 ; bgColor2 = $MainBgColor2 ;\n"
    " ; comment = 'Dev Window Defintion' ; ; WinType = Dev ; IgnoreSection = $DevIgnoreSection ; "
    "Size = $DevWinWidth,DesktopHeight ; bgColor1 = $DevBgColor1 ; bgColor2 = $DevBgColor2 ; PadY = 0 ; "
    "PadTop = $DevWinPadTop ; PadX = 0 ; DevPadY = $DevPadY ; DevPadX = 15 ; "
    "RightEdgeType = $DevEdgeRight ; LeftEdgeType = $DevEdgeLeft ; TopEdgeType = $DevEdgeTop ; "
    "BottomEdgeType = $DevEdgeBottom ;\n"
    " ; comment = 'Label Defintion' ; ; WinType = Label ; IgnoreSection = $LabelIgnoreSection ; "
    "LabelText = $LabelText ; LabelFont = $LabelFont ; LabelJust = $LabelJust ; LabelColor = $LabelColor ; "
    "LabelDivider = $LabelDivType ; LabelDivColor = $LabelDivColor ; bgColor = $LabelBgColor ; "
    "Location = $LabelStartX,$LabelStartY ; BorderType = Inset ; PadX = 15 ; PadRight = $LabelPadRight ; "
    "PadBottom = 0 ; PadTop = $LabelPadTop ; Defaults.Size = 800,$LabelBoxHeight ; Just = Top,Right ; "
    "RightEdgeType = $LabelEdgeRight ; LeftEdgeType = $LabelEdgeLeft ; TopEdgeType = $LabelEdgeTop ; "
    "BottomEdgeType = $LabelEdgeBottom ;\n"
    "comment = 'Child Window #2 Defintion' ; ; WinType = Child ; Location = $ChildStartX,$ChildStartY ; "
    "BorderType = $ChildBorderType ; PadTop = $ChildWinPadTop ; PadRight = $ChildWinPadRight ; "
    "PadLeft = $ChildWinPadLeft ; PadBottom = $ChildWinPadBottom ; Defaults.Size = 800,600 ; "
    "BgColor1 = $ChildBgColor1 ; BgColor2 = $ChildBgColor2 ; Just = Right,Bottom ; "
    "RightEdgeType = $ChildEdgeRight ; LeftEdgeType = $ChildEdgeLeft ; TopEdgeType = $ChildEdgeTop ; "
    "BottomEdgeType = $ChildEdgeBottom ;\n";

}  // namespace

// The closing null marks the end for code that walks the list without a count.
const char* const kQuickFormSchemeNames[] = {"Black",     "BlackBlack", "BlackBlue", "BlackGray", "Blue",
                                             "BlueBlack", "BlueBlue",   "BlueGray",  "Gray",      "GrayBlack",
                                             "GrayBlue",  "GrayGray",   nullptr};

bool FindQuickFormScheme(const char* name, QuickFormScheme& out) {
    // Cleared before the search, so after a failed lookup the caller holds an empty scheme and not
    // the colours of an earlier one. Letter case counts: "blue" is not found.
    out = QuickFormScheme{};
    if (name == nullptr) return false;
    for (const NamedScheme& entry : kSchemes) {
        if (std::strcmp(entry.name, name) == 0) {
            out = entry.scheme;
            return true;
        }
    }
    return false;
}

QuickFormLabelPlacement LabelPlacementOf(int32_t code) {
    // Both ends are checked because the code is used directly as an index, and the upper limit
    // follows the table's size. Code 12 or -1 gives {0, 1}, a pair that is not in the table.
    if (code < 0 || code >= static_cast<int32_t>(std::size(kPlacements))) return {0, 1};
    return kPlacements[code];
}

int32_t IconAlignmentCodeOf(int32_t alignment) {
    // The 0 for an alignment outside the table is no code of the table itself; PaintLabel centres
    // the text for it, as for 3 and 5.
    if (alignment < 0 || alignment >= static_cast<int32_t>(std::size(kIconAlignments))) return 0;
    return kIconAlignments[alignment];
}

const char* QuickFormBuiltInStyle() {
    // The text is static, so the pointer stays valid and the caller must not free it. It still
    // holds names such as $MainTitle, which have to be replaced line by line before the sections
    // are read.
    return kBuiltInStyle;
}

}  // namespace Corv

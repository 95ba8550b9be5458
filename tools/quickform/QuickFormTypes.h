// The records of a quick form: the enumerations of its style text, one section (a window of the
// form as its style line describes it) and what a built form hands back to its caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/RgbColor.h"
#include "core/TextString.h"

namespace Corv {

class CWindow;
class CDevControls;
class QuickFormEngine;

// Values of "WinType"; an absent or unlisted name is None.
enum class QuickFormWinType : int32_t { None = 0, Main = 1, Child = 2, Dev = 3, Label = 4 };
// Values of the four edge keys; absent or unlisted: Static.
enum class QuickFormEdgeType : int32_t { Static = 0, Docked = 1, Scale = 2 };
// Values of "BorderType": "Default" and "None" are 0, "Inset" 1; absent or unlisted: Unset (no
// border either).
enum class QuickFormBorderType : int32_t { Default = 0, Inset = 1, Unset = 2 };
// Values of "LabelDivider"; absent or unlisted: None.
enum class QuickFormLabelDivider : int32_t { None = 0, Top = 1, Bottom = 2 };
// Values of "LabelJust"; absent: Center; an unlisted name: Left.
enum class QuickFormLabelJust : int32_t { Left = 0, Right = 1, Center = 2 };
// Where the form's label strip goes: no strip, above the sections or below them.
enum class QuickFormLabelPlace : int32_t { None = 0, Top = 1, Bottom = 2 };

// One side of a section window: how the relayout places it, its distance from the main window's
// matching side, and its place as a share of the design size (for Scale).
struct QuickFormEdge {
    QuickFormEdgeType type = QuickFormEdgeType::Static;
    int32_t pad = 10;
    double proportion = 0.0;
};

// One sub-section of a style text and the window made for it.
struct QuickFormSection {
    QuickFormWinType type = QuickFormWinType::None;
    int32_t width = 100, height = 100;  // "Size"
    int32_t x = 0, y = 0;               // "Location", in the main window's client area
    CTextString labelText;
    CTextString labelFont{"40"};
    QuickFormLabelJust labelJust = QuickFormLabelJust::Center;
    RgbColor labelColor;
    RgbColor bgColor1;
    RgbColor bgColor2;
    QuickFormEdge left, right, top, bottom;
    QuickFormLabelDivider divider = QuickFormLabelDivider::None;
    RgbColor dividerColor{255, 255, 255};
    int32_t devPadX = -1, devPadY = -1;
    bool hasGivenBgColor = false;
    RgbColor givenBgColor;
    bool transparent = false;   // the background word "Transparent"
    bool defaultColor = false;  // the background word "DefaultColor"
    QuickFormBorderType border = QuickFormBorderType::Unset;

    // Made by the form: the window of a Child or Label section, the panel of a Dev section. Owned
    // by the window engine; the token tells whether the window still exists.
    CWindow* window = nullptr;
    CDevControls* panel = nullptr;
    std::shared_ptr<const std::atomic<bool>> windowAlive;
};

// What a form hands back: the form, its main window, its drawing window (the first Child section)
// and its dev-controls panel (the first Dev section). A missing window is the shared empty window;
// a missing panel is the panel maker's empty panel (tools/quickform/QuickFormPanels.h).
struct QuickFormWindows {
    QuickFormEngine* engine = nullptr;
    CWindow* main = nullptr;
    CWindow* child = nullptr;
    CDevControls* dev = nullptr;
};

}  // namespace Corv

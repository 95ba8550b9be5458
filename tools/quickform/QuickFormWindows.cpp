// Making the windows of a quick form's sections, inside the main window. Every section window is
// drawn while the main window is still hidden, so each asks the engine to leave its first paint
// alone (that paint would fill it with the plain background brush and lose the gradient).
#include <algorithm>
#include <climits>
#include <cstdint>

#include "options/KeywordConstructors.h"
#include "tools/quickform/QuickFormEngine.h"
#include "tools/quickform/QuickFormPanels.h"
#include "window/Window.h"

namespace Corv {

namespace {

// A place as a share of the design size; 0 for a design side that is not positive.
double Proportion(int32_t place, int32_t designSide) {
    return designSide > 0 ? static_cast<double>(place) / designSide : 0.0;
}

}  // namespace

void QuickFormEngine::CreateWindows() {
    if (m_mainWindow == nullptr) return;
    const int32_t designWidth = m_main.width, designHeight = m_main.height;
    for (QuickFormSection& s : m_sections) {
        // 64-bit sums: pads and places come from the style text and may be any int.
        const int64_t left = s.left.type == QuickFormEdgeType::Docked ? s.left.pad : s.x;
        const int64_t top = s.top.type == QuickFormEdgeType::Docked ? s.top.pad : s.y;
        const int64_t right =
            s.right.type == QuickFormEdgeType::Docked ? int64_t{designWidth} - s.right.pad : left + s.width;
        const int64_t bottom = s.bottom.type == QuickFormEdgeType::Docked
                                   ? int64_t{designHeight} - s.bottom.pad
                                   : top + s.height;
        s.left.proportion = Proportion(static_cast<int32_t>(left), designWidth);
        s.right.proportion =
            Proportion(static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), designWidth);
        s.top.proportion = Proportion(static_cast<int32_t>(top), designHeight);
        s.bottom.proportion =
            Proportion(static_cast<int32_t>(std::clamp<int64_t>(bottom, INT32_MIN, INT32_MAX)), designHeight);
        // At least 1 a side: the engine cannot give a window of no size a drawing surface, and
        // such a window would stay unusable when a later relayout gives it room.
        const auto side = [](int64_t from, int64_t to) {
            return static_cast<int32_t>(std::clamp<int64_t>(to - from, 1, INT32_MAX));
        };
        const int32_t x = static_cast<int32_t>(left), y = static_cast<int32_t>(top);
        switch (s.type) {
            case QuickFormWinType::Child:
                CreateChild(s, x, y, side(left, right), side(top, bottom));
                break;
            case QuickFormWinType::Dev:
                CreateDev(s, x, y, side(left, right), side(top, bottom));
                break;
            case QuickFormWinType::Label:
                CreateLabel(s, x, y, side(left, right), side(top, bottom));
                break;
            default:
                break;  // Main or unnamed in a sub-section: no window
        }
        if (s.window != nullptr) s.windowAlive = s.window->GetLiveToken();
    }
}

void QuickFormEngine::CreateChild(QuickFormSection& s, int32_t left, int32_t top, int32_t width,
                                  int32_t height) {
    ckwList<2> options;
    options.Add(kw::Keyword203(true));
    if (s.border == QuickFormBorderType::Inset) options.Add(kw::Border(true));
    CWindow* w = m_mainWindow->ChildWindow(left, top, width, height, options);
    s.window = w;
    w->SetClientSize(m_desktop.width, m_desktop.height, false);
    if (m_debug)
        w->ClsFrame(RgbColor{95, 158, 160});
    else
        w->ClsFrame(s.bgColor1, s.bgColor2);
    w->Update();
    w->BringToTop();
}

void QuickFormEngine::CreateDev(QuickFormSection& s, int32_t left, int32_t top, int32_t width,
                                int32_t height) {
    IQuickFormPanelMaker* maker = GetQuickFormPanelMaker();
    if (maker == nullptr) return;
    ckwList<6> options;
    options.Add(kw::Keyword204(true)).Add(kw::PadX(s.devPadX)).Add(kw::PadY(s.devPadY));
    if (s.transparent && !m_debug) options.Add(kw::Transparent(true));
    if (s.defaultColor) options.Add(kw::bgColor(RgbColor{64, 64, 64}));
    if (s.hasGivenBgColor) options.Add(kw::bgColor(s.givenBgColor));
    CDevControls* panel = maker->NewDevWindow(*m_mainWindow, left, top, options);
    if (panel == nullptr) return;
    s.panel = panel;
    CWindow* w = maker->GetWindow(*panel);
    s.window = w;
    w->SetWindowSize(width, height, true);
    if (m_debug)
        w->Cls(RgbColor{34, 139, 34});
    else if (!s.transparent)
        w->Cls(s.bgColor1, s.bgColor2);
    w->Update();
    maker->RedrawBackground(*panel);
    maker->SetTopmost(*panel, false);
    // The relayout leaves the panel where it was made.
    s.left.type = s.right.type = s.top.type = s.bottom.type = QuickFormEdgeType::Static;
}

void QuickFormEngine::CreateLabel(QuickFormSection& s, int32_t left, int32_t top, int32_t width,
                                  int32_t height) {
    ckwList<2> options;
    options.Add(kw::Keyword203(true));
    if (s.transparent) options.Add(kw::Transparent(true));
    CWindow* w = m_mainWindow->ChildWindow(left, top, width, height, options);
    s.window = w;
    w->SetClientSize(m_desktop.width, m_desktop.height, false);
    if (s.hasGivenBgColor) w->SetBgColor(s.givenBgColor);
    w->ClsFrame(-1, -1);
    if (m_debug) w->ClsFrame(RgbColor{128, 0, 128});
    w->SendToBottom();
    w->SetNoTextScroll(true);
    w->SetFgColor(s.labelColor);
    w->SetFont(s.labelFont.GetText());
}

}  // namespace Corv

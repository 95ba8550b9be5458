// The panel itself: construction, the layout cursor, showing and placing, the close mark and close
// button, and the panel's part in ending the event loop.
#include "tools/devpanel/DevControls.h"

#include <algorithm>

#include "core/PackedPair.h"
#include "engine/records/ControlIds.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/StaticObjects.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "tools/devpanel/DevPanelServices.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The client width the first control of a top-level panel is fitted to; the panel takes its column
// width with that control.
constexpr int32_t kFirstFitWidth = 1000;
// The client height of a new top-level panel: about its bar. It is hidden until its first control,
// and a panel grows with its rows, so a larger start would only hold pixels nobody sees.
constexpr int32_t kFirstClientHeight = 40;
// Where the toolkit puts a top-level panel, before keeping it on the desktop.
constexpr int32_t kPlaceX = 1000;
constexpr int32_t kPlaceY = 100;

// Takes the place ClampToDesktop found for a top-level panel (screen coordinates) and moves it
// there, its top-left corner kept on the desktop: a panel larger than the desktop keeps its bar and
// left edge in view and runs off at the right and bottom, where the user can drag it from.
class DesktopPlacer final : public CWindow::IPositionReceiver {
public:
    explicit DesktopPlacer(CWindow& window) : m_window(window) {}
    bool SetLocation(int32_t x, int32_t y) override {
        return m_window.SetPos(std::max(x, int32_t{0}), std::max(y, int32_t{0}));
    }

private:
    CWindow& m_window;
};

// Linked in with the panel: the static empty panel joins the load-time objects, and windows and the
// singleton learn how to make panels.
struct RegisterPanel {
    RegisterPanel() {
        RegisterStaticObject(StaticObjectRank::EmptyDevControls, [] { EmptyDevControls(); });
        InstallDevPanelServices();
    }
} registerPanel;

// The background colour of the construction keywords: a valid colour record, else colour text that
// names a valid colour.
RgbColor KeywordBackground(const kwTable& table) {
    if (const auto* record = table.Get<kwValue::BgColor>(kwId::bgColor);
        record != nullptr && record->first.isValid())
        return record->first;
    if (const auto* text = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
        text != nullptr && text->first)
        if (RgbColor colour = CCorvane::GetColor(text->first); colour.isValid()) return colour;
    return RgbColor{};
}

}  // namespace

CDevControls& EmptyDevControls() {
    static CDevControls empty;
    return empty;
}

CDevControls::CDevControls() {
    m_handler.panel = this;
    m_title = kDefaultTitle;
}

CDevControls::CDevControls(CWindow* parent, const char* title, const ckw& keywords) : CDevControls() {
    if (parent == nullptr) return;
    m_parent = parent;
    m_accent = RgbColor::FromName("Cyan");
    kwTable table;
    kwTable::Fill(keywords, table);
    const int32_t width = KwInt(table, kwId::Width).value_or(0);
    const int32_t height = KwInt(table, kwId::Height).value_or(0);
    const std::optional<int32_t> padX = KwPlace(table, kwId::PadX);
    const std::optional<int32_t> padY = KwPlace(table, kwId::PadY);
    m_childMode = KwFlag(table, kwId::Keyword204);
    m_transparent = KwFlag(table, kwId::Transparent);
    const RgbColor background = KeywordBackground(table);

    bool showMarkNow = false;
    if (const bool* given = table.Get<bool>(kwId::Keyword201))
        showMarkNow = *given;
    else if (CEngineCore* engine = parent->GetEngine())
        showMarkNow = engine->Windows().CloseTallies().VisiblePrimary() <= 0;
    if (title != nullptr && *title != 0) m_title = title;

    m_layout.padX = padX.has_value() && *padX >= 0 ? *padX : 10;
    m_layout.padY = padY.has_value() && *padY >= 0 ? *padY : 10;
    m_layout.x = m_layout.padX;
    m_layout.nextY = m_layout.padY;
    m_layout.columnWidth = width > 0 ? std::clamp(width, 100, 1000) : m_layout.padX + 400;

    MakeWindow(width, height, padX, padY, background);
    if (!HasWindow()) return;
    m_window->SetWindowHandler(&m_handler, this);
    m_window->SetAutoUpdate(3);
    m_parentIsMain = parent->IsMainWindow() || parent == CCorvane::GetMainWindow();
    if (CEngineCore* engine = m_window->GetEngine())
        engine->Windows().MarkDevWindow(ControlNumber(m_window->GetWindowIndex()).Id(), m_parentIsMain);

    UpdateHold hold(*this);
    m_window->SetNoTextScroll(true);
    m_window->SetClientDrag(TopLevel());
    if (TopLevel()) {
        m_window->SetPos(kPlaceX, kPlaceY);
        m_toolkitPlace = m_window->GetWindowPos();
        KeepOnDesktop();
        DrawTopBar();
        m_layout.nextY = m_titleHeight + 12;
    }
    m_window->RegisterCleanup(this, Release);
    m_firstShowPending = m_showOnFirstAdd = true;
    if (showMarkNow) ShowMarkOnce(true);
}

void CDevControls::MakeWindow(int32_t width, int32_t height, std::optional<int32_t> padX,
                              std::optional<int32_t> padY, const RgbColor& background) {
    CWindow* window = nullptr;
    if (m_childMode) {
        ckwList<4> words;
        if (m_transparent) words.Add(kw::Transparent(true));
        if (background.isValid()) words.Add(kw::bgColor(background));
        words.Add(kw::Hidden(true));
        window = m_parent->ChildWindow(padX.value_or(0), padY.value_or(0), width > 0 ? width : 250,
                                       height > 0 ? height : 700, words);
    } else {
        // Made at its column's width and about its bar's height: the window's pixels only ever
        // grow, so a panel made larger than it is shown would keep the difference for its life.
        const int32_t column = m_layout.columnWidth;
        window = m_parent->NewChildWindow(1000, 100, column, kFirstClientHeight, m_title.GetText(),
                                          kw::Hidden(true) + kw::Opts(",nosizing,nocaption"));
        // A window with a frame has a smaller client: the client is what must have that size.
        if (window != nullptr && window->isValid()) window->SetWindowSize(column, kFirstClientHeight, true);
    }
    m_window = window != nullptr && window->isValid() ? window : nullptr;
}

CDevControls::~CDevControls() = default;

void CDevControls::Release(void* object) {
    auto* panel = static_cast<CDevControls*>(object);
    if (panel == nullptr || panel == &EmptyDevControls()) return;
    // The window is going: its clean-up list is being walked and it must not be drawn on again.
    if (panel->m_window != nullptr) panel->m_window->UnregisterCleanup(panel);
    panel->m_window = nullptr;
    delete panel;
}

int32_t CDevControls::ClientWidth() const {
    return HasWindow() ? PackedLow(m_window->GetWindowSize()) : 0;
}

int32_t CDevControls::FitWidth() const {
    return TopLevel() && m_records.empty() && HasWindow() ? kFirstFitWidth : ClientWidth();
}

// ---- Updates -----------------------------------------------------------------------------------------

// The outermost hold turns the window's updates off and, when it ends, back to what they were: a
// program that had turned them off on the panel's window keeps them off (and no update is made).
CDevControls::UpdateHold::UpdateHold(CDevControls& panel) : m_panel(panel) {
    if (!m_panel.HasWindow() || m_panel.m_updateHolds++ != 0) return;
    CEngineWindow* data = m_panel.m_window->GetWindowData();
    m_panel.m_updatesOnBeforeHold = data == nullptr || data->Updates().Enabled();
    m_panel.m_window->DontUpdate(true);
}

CDevControls::UpdateHold::~UpdateHold() {
    if (!m_panel.HasWindow() || --m_panel.m_updateHolds != 0 || !m_panel.m_updatesOnBeforeHold) return;
    m_panel.m_window->DontUpdate(false);
    m_panel.m_window->Update();
}

void CDevControls::Refresh() {
    if (HasWindow() && m_updateHolds.load() == 0) m_window->Update();
}

// ---- Layout ------------------------------------------------------------------------------------------

void CDevControls::AddRecord(void* control, DevControlKind kind, int32_t width, int32_t height, int32_t gap) {
    m_records.push_back(DevControlRecord{m_layout.x, m_layout.nextY, width, height, kind, control, false});
    ++m_addedCount;
    m_layout.nextY = LayoutY(int64_t{m_layout.nextY} + height + gap);
}

int32_t CDevControls::RowHeight(int64_t height) {
    return static_cast<int32_t>(std::clamp<int64_t>(height, 0, kMaxRowHeight));
}

int32_t CDevControls::LayoutY(int64_t y) {
    return static_cast<int32_t>(std::clamp<int64_t>(y, -kMaxLayoutY, kMaxLayoutY));
}

void CDevControls::UpdateLayout() {
    if (!HasWindow() || m_records.empty()) return;
    // The rows the window grows into hold no background yet, and they can start above the new
    // control (the gap the last one left): the background is painted from the higher of the two.
    int32_t paintFrom = m_records.back().y;
    if (TopLevel()) {
        paintFrom = std::min(paintFrom, PackedHigh(m_window->GetWindowSize()));
        // The window grows by a row with each control: its pixels grow ahead of it in doubling
        // steps, so fifty controls cost a few copies of them rather than one each.
        if (CEngineWindow* data = m_window->GetWindowData()) data->ReservePixelRows(m_layout.nextY);
        m_window->SetWindowSize(m_layout.columnWidth, m_layout.nextY, true);
        KeepOnDesktop();
    }
    PaintBackground(paintFrom, false);
    InvalidateRect(m_window->GetWindowHandle(), nullptr, TopLevel() ? TRUE : FALSE);
    if (m_showOnFirstAdd && m_firstShowPending) {
        m_firstShowPending = false;
        m_window->Show(true);
    }
    if (m_topmost)
        m_window->SetTopMost(true);
    else
        RaiseUnlessOnTop();
}

// Raising a window that is already above its siblings and active changes nothing (a child window
// or a hidden one is not activated by it): the panel then spares the GUI thread the round trip it
// would cost on every add.
void CDevControls::RaiseUnlessOnTop() {
    HWND hwnd = m_window->GetWindowHandle();
    const bool onTop = ::GetWindow(hwnd, GW_HWNDPREV) == nullptr;
    const bool child = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    const bool active = child || !IsWindowVisible(hwnd) || GetForegroundWindow() == hwnd;
    if (!onTop || !active) m_window->BringToTop();
}

bool CDevControls::SetNextY(int32_t y) {
    if (!HasWindow()) return false;
    m_layout.nextY = LayoutY(int64_t{y} + (BarOffset() ? m_iconHeight : 0));
    return true;
}

// ---- Showing and placing -----------------------------------------------------------------------------

bool CDevControls::Show(bool show) {
    if (!HasWindow()) return false;
    m_firstShowPending = false;
    // Shown before its first control, a top-level panel is its bar alone.
    if (show && TopLevel() && m_records.empty()) {
        m_window->SetWindowSize(m_layout.columnWidth, m_layout.nextY, true);
        KeepOnDesktop();
    }
    m_window->Show(show);
    if (show) m_closed = m_closedLatch = false;
    return true;
}

bool CDevControls::SetTopmost(bool topmost) {
    if (!HasWindow()) return false;
    m_topmost = topmost;
    if (topmost)
        m_window->SetTopMost(true);
    else
        m_window->BringToTop();
    return true;
}

// The program's place is kept as given, also when the panel grows past the desktop's edge.
bool CDevControls::SetLocation(int32_t x, int32_t y) {
    if (!HasWindow()) return false;
    m_toolkitPlace.reset();
    m_window->SetPos(x, y);
    return true;
}

// The toolkit's place (1000, 100) is off the right of a desktop narrower than about 1400 pixels, and
// a panel that grows with its controls can grow past the bottom: while the panel stands where the
// toolkit put it, it is moved left and up as far as it must to stay on the desktop. Once the user
// has dragged it elsewhere it stays where they put it.
void CDevControls::KeepOnDesktop() {
    if (!HasWindow() || !TopLevel() || !m_toolkitPlace.has_value()) return;
    if (m_window->GetWindowPos() != *m_toolkitPlace) {
        m_toolkitPlace.reset();
        return;
    }
    DesktopPlacer placer(*m_window);
    m_window->ClampToDesktop(nullptr, 0, 0, 1, &placer);
    m_toolkitPlace = m_window->GetWindowPos();
}

}  // namespace Corv

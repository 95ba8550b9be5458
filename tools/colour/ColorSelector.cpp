// The colour selector: building the panel or popup, and the program's calls. The handler slots
// (keeping the parts in step, moving) are in ColorSelectorEvents.cpp.
#include "tools/colour/ColorSelector.h"

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "options/KeywordValues.h"
#include "toolkit/Corvane.h"
#include "tools/colour/ColorWheel.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Only a provisional size for creating the window; Build sets the real one once the wheel's size
// is known.
constexpr int32_t kStartSize = 500;
const RgbColor kPopupTop{0, 30, 128};
const RgbColor kPopupBottom{75, 165, 255};

// The fallback applies only when the keyword is absent; a keyword given as false overrides a
// fallback of true, as Transparent needs.
bool Flag(const kwTable& table, kwId id, bool fallback = false) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr ? *value : fallback;
}

}  // namespace

// Lives only during Build: at is a pointer obtained from Build's local keyword table, so whatever
// is needed later must be copied into members.
struct ColorSelector::Options {
    bool popup = false;
    bool noClose = false;
    bool hidden = false;
    bool border = false;
    bool transparent = false;
    bool topmost = false;
    const kwValue::IntPair* at = nullptr;
    const char* title = "Corvane Color Selector";
    RgbColor background1, background2;
};

ColorSelector::ColorSelector(CWindow* parent, int32_t x, int32_t y, const ckw& options) {
    if (parent == nullptr || parent == &EmptyWindow()) return;
    Build(parent, x, y, options);
}

ColorSelector::ColorSelector(int32_t x, int32_t y, const ckw& options) {
    CWindow* main = CCorvane::GetMainWindow();
    if (main == nullptr) return;
    Build(main, x, y, options);
}

ColorSelector::~ColorSelector() {
    StopListening();
    // Set before CloseWindow, so that a ReleaseCallback running during the close returns at its
    // check instead of deleting the object a second time.
    m_deleting = true;
    // Off the release list first: closing may free the window object before CloseWindow returns.
    if (m_window != nullptr) {
        m_window->UnregisterCleanup(this);
        if (m_window->isValid()) m_window->CloseWindow();
    }
}

// Runs when the selector's window is released (GUI thread): the window goes with it, so only the
// object is freed.
void ColorSelector::ReleaseCallback(void* selector) {
    auto* self = static_cast<ColorSelector*>(selector);
    if (self->m_deleting) return;
    self->StopListening();  // the release gives the window's pixels back next
    // With m_window null, the destructor started by delete skips UnregisterCleanup and CloseWindow
    // on a window that is already being released. It does call StopListening again, so that method
    // must tolerate a second call.
    self->m_window = nullptr;
    // The selector must therefore have been created with new, and a pointer the program still
    // holds is invalid after its window has been released.
    delete self;
}

// The order matters: the options decide the window's kind, the window must exist before its
// controls, and the wheel's size sets the layout of everything else. Finish comes last and shows
// the completed selector.
void ColorSelector::Build(CWindow* parent, int32_t x, int32_t y, const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    Options o;
    // A selector directly on the main window is always a popup, whatever the option says.
    // Transparency is on by default for a panel and always off for a popup.
    o.popup = Flag(table, kwId::Popup) || parent->IsMainWindow();
    o.transparent = !o.popup && Flag(table, kwId::Transparent, true);
    o.noClose = Flag(table, kwId::NoClose);
    o.hidden = Flag(table, kwId::Hidden);
    o.border = Flag(table, kwId::Border);
    o.topmost = Flag(table, kwId::Keyword220);
    o.at = table.Get<kwValue::IntPair>(kwId::At);
    if (const char* const* title = table.Get<const char*>(kwId::Title); title != nullptr && *title != nullptr)
        o.title = *title;
    o.background1 = o.popup ? kPopupTop : parent->GetBkColor();
    o.background2 = o.popup ? kPopupBottom : RgbColor{};
    const auto* record = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* names = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    // A valid bgColor wins and the colour names are then not looked at. The two forms differ when
    // the second colour is missing: bgColor leaves it as RgbColor{}, while names repeat the first,
    // so "Red" alone gives red twice. If the first name is not found, both defaults stay.
    if (record != nullptr && record->first.isValid()) {
        o.background1 = record->first;
        o.background2 = record->second.isValid() ? record->second : RgbColor{};
    } else if (names != nullptr && names->first != nullptr) {
        bool found = false;
        const RgbColor first = CCorvane::GetColor(names->first, &found);
        if (found && first.isValid()) {
            bool secondFound = false;
            const RgbColor second =
                names->second != nullptr ? CCorvane::GetColor(names->second, &secondFound) : RgbColor{};
            o.background1 = first;
            o.background2 = secondFound && second.isValid() ? second : first;
        }
    }
    m_popup = o.popup;
    m_transparent = o.transparent;
    m_background1 = o.background1;
    m_background2 = o.background2;
    m_closeDisabled = o.noClose;
    m_parent = parent;
    m_parentLink = WindowLink(parent);
    // On failure m_window is null, m_invalid has not been cleared and no handler or cleanup has
    // been registered.
    if (!MakeWindow(parent, x, y, o)) return;
    m_invalid = false;

    m_wheel = new CColorWheelWidget(m_window, 20, 20, kw::bgColor("Red") + kw::Transparent(true));
    // The token is kept apart from the wheel so that later calls can test whether the wheel still
    // exists before using m_wheel.
    m_wheelAlive = m_wheel->GetLiveToken();
    const PackedPair wheelSize = m_wheel->GetSize();
    const int32_t w = PackedLow(wheelSize), h = PackedHigh(wheelSize);
    m_swatchX = w + 20;
    m_swatchY = 20;
    MakeInputBoxes(w);
    if (m_popup) MakeButtons(w, h);
    // For a wheel of 200 by 200 a panel becomes 350 by 240 and a popup 350 by 270; the extra 30
    // make room for the buttons.
    m_window->SetWindowSize(w + 150, h + (m_popup ? 70 : 40), true);
    if (o.at != nullptr) {
        m_pendingX = o.at->x;
        m_pendingY = o.at->y;
        Move();  // not registered as the handler yet: moved here rather than through kMove
    }
    Finish(o);
}

bool ColorSelector::MakeWindow(CWindow* parent, int32_t x, int32_t y, const Options& o) {
    ckwList<8> words;
    // Created hidden so that the unfinished window is not seen; Finish shows it unless the caller
    // asked for Hidden.
    words.Add(kw::Hidden(true)).Add(kw::NoAutoUpdate(true));
    if (m_popup) {
        // Given to a popup regardless of the caller's own NoClose option, which is kept separately
        // in m_closeDisabled.
        words.Add(kw::NoClose(true));
        m_window = parent->NewChildWindow(x, y, kStartSize, kStartSize, o.title, words);
    } else {
        if (o.transparent) words.Add(kw::Transparent(true));
        if (o.border) words.Add(kw::Border(true));
        m_window = parent->ChildWindow(x, y, kStartSize, kStartSize, words);
    }
    if (m_window == nullptr || m_window == &EmptyWindow() || !m_window->isValid()) {
        m_window = nullptr;
        return false;
    }
    m_window->Cls(o.background1, o.background2);
    return true;
}

void ColorSelector::MakeInputBoxes(int32_t wheelWidth) {
    static const char* const kLabels[3] = {" Red", " Green", " Blue"};
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] =
            m_window->NewInputBox(wheelWidth + 35, 120 + 30 * i, 40, 0,
                                  kw::Label(kLabels[i]) + kw::LabelRight(true) + kw::Font("arial,12") +
                                      kw::LabelFont("Arial,12") + kw::ArrowBox(true));
        // A box that could not be made stays null and the others are still set up, so users of
        // m_boxes must check each entry.
        if (m_boxes[i] == nullptr) continue;
        m_boxes[i]->SetMouseWheel(1, 1, 0, 255);
        m_boxes[i]->BindValueBuffer(m_editBuffer);
    }
}

void ColorSelector::MakeButtons(int32_t wheelWidth, int32_t wheelHeight) {
    // Measured from the wheel: at 200 by 200 the buttons start at x 130 and 240, and end at y 260,
    // inside the popup's 270. A panel gets no buttons, hence the null checks in OkPressed and
    // CancelPressed.
    m_ok = m_window->NewButton(wheelWidth - 70, wheelHeight + 38, 100, 22, "Ok",
                               kw::Style("Windows") + kw::Font("arial,12"));
    m_cancel = m_window->NewButton(wheelWidth + 40, wheelHeight + 38, 100, 22, "Cancel",
                                   kw::Style("Windows") + kw::Font("arial,12"));
}

void ColorSelector::Finish(const Options& o) {
    // Runs before Show so that the contents are up to date when the window appears.
    Refresh();
    m_window->SetWindowHandler(this, this);
    if (!o.hidden) Show(true);
    m_window->RegisterCleanup(this, &ColorSelector::ReleaseCallback);
    ListenToPixels();
    if (m_popup) m_window->SetClientDrag(true);
    m_window->ShareData(nullptr);
    if (o.topmost) {
        // Once this is set, Show and Hide no longer call BringToTop.
        m_topmost = true;
        m_window->SetTopMost(true);
    }
}

// ---- The program's calls ---------------------------------------------------------------------------

bool ColorSelector::WindowUsable() const {
    // isValid has to come first, because the next test dereferences m_window, which is null after
    // a failed build.
    return isValid() && m_window->isValid() && m_parentLink.IsOpen();
}

RgbColor ColorSelector::GetRGBValue() {
    // Black is also the answer when the selector cannot be used, so a caller who must tell the two
    // apart has to check validity first.
    if (!WindowUsable() || m_wheel == nullptr || !m_wheelAlive->load()) return RgbColor{0, 0, 0};
    return m_wheel->GetRGBValue();
}

bool ColorSelector::SetRGBValue(const RgbColor& colour) {
    if (!WindowUsable() || m_wheel == nullptr || !m_wheelAlive->load()) return false;
    RgbColor copy = colour;
    m_wheel->SetRGBValue(copy);
    // Addressed with this object's pointer, the same one Finish gave to SetWindowHandler.
    m_window->SendNotify(m_window, reinterpret_cast<CWindow*>(this), kRefresh);
    return true;
}

bool ColorSelector::ValueChanged(bool peek) {
    if (!WindowUsable()) return false;
    // With peek the flag stays set; otherwise exchange reads and clears it in one step, so a
    // change arriving in between is not lost. After one change, a call without peek returns true
    // once and then false.
    return peek ? m_valueChanged.load() : m_valueChanged.exchange(false);
}

bool ColorSelector::OkPressed(bool peek) {
    return WindowUsable() && m_ok != nullptr && m_ok->Pressed(peek);
}

bool ColorSelector::CancelPressed(bool peek) {
    return WindowUsable() && m_cancel != nullptr && m_cancel->Pressed(peek);
}

bool ColorSelector::WindowClosed(bool peek) {
    if (!WindowUsable()) return false;
    return peek ? m_windowClosed.load() : m_windowClosed.exchange(false);
}

bool ColorSelector::DisableClose(bool disable) {
    if (!WindowUsable()) return false;
    m_closeDisabled = disable;
    return true;
}

bool ColorSelector::SetLocation(int32_t x, int32_t y) {
    if (!WindowUsable()) return false;
    // The target must be stored before the message is sent, since kMove carries no coordinates. A
    // true result means that the move was requested.
    m_pendingX = x;
    m_pendingY = y;
    m_window->SendNotify(m_window, reinterpret_cast<CWindow*>(this), kMove);
    return true;
}

bool ColorSelector::Show(bool show) {
    if (!WindowUsable()) return false;
    m_window->Show(show);
    if (show && !m_topmost) m_window->BringToTop();
    return true;
}

bool ColorSelector::Hide(bool hide) {
    if (!WindowUsable()) return false;
    m_window->Hide(hide);
    // Hide(false) shows the window, so it raises it just as Show(true) does.
    if (!hide && !m_topmost) m_window->BringToTop();
    return true;
}

// ---- The widget face -------------------------------------------------------------------------------

Corv::CWindow* ColorSelector::CWidget::GetWindow() {
    return m_owner->GetWindow();
}

bool ColorSelector::CWidget::isValid() {
    return m_owner->WindowUsable();
}

int32_t ColorSelector::CWidget::GetID() {
    // Tests only m_window, not WindowUsable, so the ID does not depend on the parent still being
    // open; -1 means there is no window.
    return m_owner->m_window != nullptr ? m_owner->m_window->GetControlID() : -1;
}

const char* ColorSelector::CWidget::GetName() {
    return m_owner->m_window != nullptr ? m_owner->m_window->GetName() : "";
}

}  // namespace Corv

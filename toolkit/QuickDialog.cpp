// CQuickDialog: creation, showing and placing, the handlers, the wait and destruction. Items and
// the layout are in QuickDialogLayout.cpp.
#include "toolkit/QuickDialog.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "controls/kinds/Button.h"
#include "engine/host/EngineCore.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "toolkit/internal/QuickDialogItem.h"
#include "window/ColorChoice.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Carries a dialog from creation to deletion: makes a hidden pop-up under the parent, shows and
// places it, turns button presses and list choices into result flags, and blocks a caller until a
// flag or a closing window ends the wait. Create registers the dialog, and Show and the handlers
// refuse one that is not registered. Callers add items, call Show, which lays them out the first
// time, then WaitDone, which stays in the parent's event wait until End sets m_done and wakes it.
constexpr const char* kCreateOptions = "ToolWindow";

std::atomic<int32_t> dialogCount{0};

// The live dialogs; a handler or Show finds its dialog here before using it.
std::mutex registryLock;
// The returned reference carries no protection of its own, so callers hold registryLock for as
// long as they use it.
std::set<const CQuickDialog*>& Registry() {
    static auto* registry =
        new std::set<const CQuickDialog*>;  // never destroyed: the GUI thread may use it during exit
    return *registry;
}

bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

}  // namespace

int32_t CQuickDialog::Count() {
    return dialogCount.load();
}

// Compares the address only and never reads through it, so a pointer to a deleted dialog may be
// passed.
bool CQuickDialog::IsRegistered(const CQuickDialog* dialog) {
    std::lock_guard<std::mutex> lock(registryLock);
    return Registry().count(dialog) != 0;
}

// Without a valid parent Create does not run: the dialog stays windowless and unregistered, so
// Show and the Add methods answer false.
CQuickDialog::CQuickDialog(CWindow* parent, const ckw& options) : m_parent(parent) {
    ++dialogCount;
    if (parent != nullptr && parent->isValid()) Create(options);
}

void CQuickDialog::Create(const ckw& options) {
    m_centreOnParent = true;
    m_centreOnDesktop = false;
    kwTable table;
    kwTable::Fill(options, table);
    ckwList<8> windowOptions;
    windowOptions.Add(kw::Popup(true))
        .Add(kw::bgColor(m_background))
        .Add(kw::NoSizing(true))
        .Add(kw::AllowDrag(true))
        .Add(kw::Hidden(true))
        .Add(kw::Opts(kCreateOptions));
    CWindow* window = m_parent->NewChildWindow(150, 150, 100, 500, "Test Dialog", windowOptions);
    if (window == nullptr || !window->isValid()) return;
    m_dialogWindow = window;
    // The token lets Window() and WaitDone learn that the window has gone without touching the
    // CWindow itself.
    m_windowAlive = window->GetLiveToken();
    m_dialogHandle = window->GetWindowHandle();
    m_parentHandle = m_parent->GetWindowHandle();

    m_keepOpen = Flag(table, kwId::NoClose);
    // NoCancel implies NoClose, and m_keepOpen also stops End from hiding the window.
    if (Flag(table, kwId::NoCancel)) m_noCancel = m_keepOpen = true;
    const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    const char* const text = bgText != nullptr ? bgText->first : nullptr;
    RgbColor colour;
    if (GetColorOrName(bg != nullptr ? &bg->first : nullptr, text != nullptr ? &text : nullptr, colour))
        m_background = m_gradientTop = m_gradientBottom = colour;
    const char* const* title = table.Get<const char*>(kwId::Title);
    m_title = title != nullptr && *title != nullptr && **title != 0 ? *title : "Dialog Window";
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) {
        m_x = at->x;
        m_y = at->y;
        m_centreOnParent = m_centreOnDesktop = false;
    }

    window->Cls(m_gradientTop, m_gradientBottom);
    window->KeepOpenOnClose(m_keepOpen);
    window->RegisterCleanup(this, CleanupCallback);
    {
        std::lock_guard<std::mutex> lock(registryLock);
        Registry().insert(this);
    }
    window->SetWindowTitle(m_title.GetText());
}

// Leaves the registry first, so a handler that looks from here on finds nothing and does not call
// End.
CQuickDialog::~CQuickDialog() {
    {
        std::lock_guard<std::mutex> lock(registryLock);
        Registry().erase(this);
    }
    CWindow* window = Window();
    if (m_parent != nullptr && window != nullptr) {
        if (m_disableParent && m_parent->isValid()) m_parent->Enable(true);
        if (!m_inCleanup) {
            // Unregistered before the close; otherwise the window's clean-up would delete this
            // dialog a second time.
            window->UnregisterCleanup(this);
            // Held by its holder, the dialog takes its window with it.
            window->CloseWindow();
        }
    }
    m_items.clear();
}

// The window's clean-up: the window goes, and the dialog with it.
void CQuickDialog::CleanupCallback(void* object) {
    auto* dialog = static_cast<CQuickDialog*>(object);
    dialog->m_inCleanup = true;
    delete dialog;
}

CWindow* CQuickDialog::Window() const {
    return m_dialogWindow != nullptr && m_windowAlive && m_windowAlive->load() ? m_dialogWindow : nullptr;
}

bool CQuickDialog::Show(bool show) {
    CWindow* window = Window();
    if (!IsRegistered(this) || m_parent == nullptr || !m_enabled || window == nullptr) return false;
    window->SetTopMost(true);
    // Layout comes before Position, which needs the final m_width and m_height. Layout clears
    // m_needsLayout, so a later Show neither rebuilds the items nor moves the window.
    if (show && m_needsLayout) {
        window->UpdateAll();
        Layout();
        Position();
    }
    if (m_parent->isValid()) m_parent->Enable(!(show && m_disableParent));
    return show ? window->Show(true) : window->Hide(true);
}

// Centred on the desktop (or when the parent is hidden) or over the parent, a little above the
// middle; otherwise at the stored position.
void CQuickDialog::Position() {
    CWindow* window = Window();
    if (window == nullptr) return;
    if (!m_centreOnParent && !m_centreOnDesktop) {
        window->SetPos(m_x, m_y);
        return;
    }
    const PackedPair outer = window->GetWindowSize(true);
    const int32_t w = PackedLow(outer), h = PackedHigh(outer);
    const PackedPair desktop = window->GetDesktopSize();
    int32_t x = (PackedLow(desktop) - w) / 2, y = (PackedHigh(desktop) - h) / 2;
    // A parent at 100,100 with a client area of 800 by 600 and a dialog of 400 by 300 give x 300
    // and y 250, which the 9/10 below lifts to 225.
    if (!m_centreOnDesktop && m_parent->isVisible()) {
        const PackedPair at = m_parent->GetWindowPos(), client = m_parent->GetWindowSize();
        x = PackedLow(at) + (PackedLow(client) - w) / 2;
        y = PackedHigh(at) + (PackedHigh(client) - h) / 2;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // dialog larger than the desktop lands at 0.
    x = std::clamp(x, 0, std::max(0, PackedLow(desktop) - m_width));
    y = std::clamp(y * 9 / 10, 0, std::max(0, PackedHigh(desktop) - m_height));
    window->SetPos(x, y);
    window->ClampToDesktop();
}

// The result flags and the hiding come before m_done, because WaitDone reads m_accepted once it
// sees m_done. Without the wake the waiter would stay in its event wait until something else ended
// it.
void CQuickDialog::End(bool accepted, bool cancelled) {
    if (accepted) m_accepted = true;
    if (cancelled) m_cancelled = true;
    if (!m_keepOpen && !m_stayAfterSelect) Show(false);
    m_done = true;
    if (m_parent != nullptr && m_parent->isValid()) m_parent->WakeEventLoop();
}

int CQuickDialog::DialogButtonHandler::OnPressed() {
    if (CQuickDialog::IsRegistered(m_dialog)) m_dialog->End(m_ok, !m_ok);
    return kHandlerHandled;
}

int CQuickDialog::DialogListBoxHandler::OnSelect(int /*selection*/) {
    if (CQuickDialog::IsRegistered(m_dialog) && m_dialog->m_listMode == 1) m_dialog->End(true, false);
    return kHandlerNormal;
}

bool CQuickDialog::WaitDone() {
    CWindow* window = Window();
    if (window == nullptr || m_parent == nullptr) return false;
    // Both tokens are copied to locals, so they outlive the dialog if it is deleted during the
    // wait.
    const std::shared_ptr<const std::atomic<bool>> parentAlive = m_parent->GetLiveToken();
    const std::shared_ptr<const std::atomic<bool>> dialogAlive = m_windowAlive;
    // The window's clean-up deletes the dialog: the tokens are looked at before any member.
    for (;;) {
        if (!parentAlive->load() || !dialogAlive->load()) return false;
        // m_done stays set until Reset, so a second wait without a Reset returns at once with the
        // earlier answer.
        if (m_done.load()) break;
        if (m_parent->WindowClosing() || window->CloseButtonPressed(true)) break;
        const int32_t answer = m_parent->WaitforEvent();
        if (answer != 0 && answer != 5) break;  // no wait possible (the GUI thread, a dead window)
    }
    return m_accepted.load();
}

}  // namespace Corv

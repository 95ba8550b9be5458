// CDialogLayout: painting the dialog, the modal run and the keys of its controls.
#include <algorithm>

#include "controls/skins/SkinComposer.h"
#include "engine/windows/EngineWindows.h"
#include "platform/user/UserWaits.h"
#include "platform/win32.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/DialogResponder.h"
#include "toolkit/DialogRuns.h"
#include "toolkit/internal/DialogDc.h"
#include "window/Window.h"

namespace Corv {

namespace {

COLORREF ColorRefOf(const RgbColor& colour) {
    return RGB(std::clamp(colour.r, 0, 255), std::clamp(colour.g, 0, 255), std::clamp(colour.b, 0, 255));
}

}  // namespace

// ---- Painting -------------------------------------------------------------------------------------

bool CDialogLayout::Draw(CEngineCore* engine, bool show) {
    CWindow* window = Window();
    if (window == nullptr || window->GetHDC() == nullptr) return false;
    window->UpdateAll();
    window->Cls(m_settings.backgroundTop, m_settings.backgroundBottom);
    window->FillRectangleFast(0, 0, m_settings.width, m_settings.topMargin,
                              RgbColor2::FromRgb(m_settings.stripColour), RgbColor2(), 0);
    window->SetBkOpaque(false);
    window->AddShadow();
    PaintItems();
    PaintIcons(engine);
    window->Update(0);
    if (m_settings.centreOnParent && m_parent != nullptr && m_parent->isVisible()) CentreOnParent();
    if (show) {
        window->Show(true);
        FocusFirst();
    }
    return true;
}

// Texts and the caption straight into the dialog's drawing DC (under its drawing lock), then the
// controls moved to their places and shown.
void CDialogLayout::PaintItems() {
    CWindow* window = Window();
    {
        CDialogDc dc(window, nullptr);
        dc.SetTransparentText();
        for (const DialogItem& item : m_items) {
            if (item.IsText()) {
                const int32_t fontClass = item.kind >= 4 ? 1 : item.kind;
                dc.Select(item.font != nullptr ? item.font : m_settings.fontClass[fontClass]);
                const RgbColor colour =
                    item.colour.isValid() ? item.colour : m_settings.textColour[fontClass];
                dc.SetTextColour(ColorRefOf(colour));
                RECT box{item.x, item.y, item.x + item.width, item.y + item.height};
                DrawTextA(dc.Get(), item.shownText.c_str(), -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
            } else if (item.kind == kDialogCaption) {
                dc.Select(m_settings.captionFont);
                dc.SetTextColour(ColorRefOf(m_settings.captionColour));
                // Cut at the dialog's right edge: a caption never runs under the frame.
                RECT box{item.x, item.y, m_settings.width - 3, item.y + item.height};
                DrawTextA(dc.Get(), item.text.c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX);
            }
        }
    }

    for (DialogItem& item : m_items) {
        if (item.kind == kDialogEditBox && item.edit) {
            item.edit->SetLocation(item.x, item.y);
            item.edit->SetText(item.text.c_str());
            item.edit->Show(true);
        } else if (item.kind == kDialogButton && item.button) {
            item.button->SetLocation(item.x, item.y);
            item.button->SetText(item.text.c_str());
            item.button->Show(true);
        }
    }
}

// Each icon composed over the dialog's pixels beneath it, so that its soft edge blends with the
// strip, and shown at (1, 0).
void CDialogLayout::PaintIcons(CEngineCore* engine) {
    CWindow* window = Window();
    for (const DialogItem& item : m_items) {
        if (item.kind != kDialogIcon || item.icon == nullptr) continue;
        SkinComposer composer(engine != nullptr ? engine : m_dialogEngine);
        CBitmap picture;
        if (composer.RenderStaticBitmap(window->GetWindowData(), *item.icon, picture, 1, 0))
            window->DisplayBitmap(1, 0, picture);
        picture.Free();
    }
}

void CDialogLayout::CentreOnParent() {
    CWindow* window = Window();
    const PackedPair parentPos = m_parent->GetWindowPos();
    const PackedPair parentSize = m_parent->GetWindowSize();
    const PackedPair desktop = window->GetDesktopSize();
    const int32_t x = PackedLow(parentPos) + (PackedLow(parentSize) - m_settings.width) / 2;
    const int32_t y = PackedHigh(parentPos) + (PackedHigh(parentSize) - m_settings.height) / 2;
    m_settings.x = std::clamp(x, 0, std::max(0, PackedLow(desktop) - m_settings.width));
    m_settings.y = std::clamp(y, 0, std::max(0, PackedHigh(desktop) - m_settings.height));
    window->SetPos(m_settings.x, m_settings.y);
    window->ClampToDesktop();
}

// ---- The modal run --------------------------------------------------------------------------------

bool CDialogLayout::TakeCloseRequests(bool* dialog, bool* parent) {
    CWindow* window = Window();
    *dialog = window != nullptr && window->CloseRequested();
    *parent = m_parent != nullptr && m_parent->CloseRequested();
    return *dialog || *parent;
}

// The engine's event wait on the parent: any engine window's event wakes it. On the GUI thread
// (a callback showing a dialog) nothing may suspend the thread, so it serves its own messages.
void CDialogLayout::WaitForEvent() {
    if (!CEngineCore::OnGuiThread()) {
        CWindow* waiter = m_parent != nullptr && m_parent->isValid() ? m_parent : Window();
        if (waiter != nullptr) waiter->WaitforEvent();
        return;
    }
    MSG message;
    bool served = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        served = true;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (!served) Sleep(10);
}

void CDialogLayout::Apply(const CDialogAnswer& answer) {
    CDialogEditBox* edit = nullptr;
    CDialogButton* first = nullptr;
    for (const DialogItem& item : m_items) {
        if (item.kind == kDialogEditBox && item.edit && edit == nullptr) edit = item.edit.get();
        if (item.kind == kDialogButton && item.button && first == nullptr) first = item.button.get();
    }
    if (answer.typeText && edit != nullptr) edit->SetText(answer.text.c_str());
    CWindow* window = Window();
    switch (answer.kind) {
        case CDialogAnswer::kButton: {
            CDialogButton* button = FindButton(answer.button);
            if (button == nullptr) button = first;
            if (button != nullptr) {
                button->Press();
                return;
            }
            break;
        }
        case CDialogAnswer::kEnter:
            if (edit != nullptr) {
                edit->Enter();
                return;
            }
            if (first != nullptr) {
                first->Press();
                return;
            }
            break;
        case CDialogAnswer::kClose:
            break;
    }
    if (window != nullptr) SendMessageW(window->GetWindowHandle(), WM_CLOSE, 0, 0);
}

bool CDialogLayout::RunModal() {
    CWindow* window = Window();
    if (window == nullptr) return false;
    if (m_parent != nullptr)
        if (CEngineCore* engine = m_parent->GetEngine()) engine->Windows().UpdateAllWindows();
    m_resultId = kDialogNoButton;
    m_closed = false;
    if (m_settings.disableParent && m_parent != nullptr) m_parent->Enable(false);

    bool hasEdit = false;
    for (DialogItem& item : m_items) {
        if (item.kind == kDialogButton && item.button) item.button->Pressed(false);
        if (item.kind == kDialogEditBox) hasEdit = true;
    }
    std::optional<CDialogAnswer> answer = CDialogResponder::BeginRun(Describe(), DefaultAnswer(), m_recordId);
    m_endedByExit = false;
    const CDialogRuns::CRun run(window->GetWindowHandle());
    // The run waits for its user: an event callback that opened the dialog is entered again by the
    // events of the other windows that come meanwhile, as in a message box.
    const Platform::CUserWait waiting(window->GetWindowHandle());

    for (;;) {
        bool dialogClose = false, parentClose = false;
        TakeCloseRequests(&dialogClose, &parentClose);
        // The responder answers once the requests pending before the run are taken, so that its
        // own close counts as one that arrived while waiting. An answer acts at once (its sends
        // return once the GUI thread handled them), so the cycle does not wait for an event: a
        // refused one raises none.
        const bool answered = answer.has_value();
        if (answered) {
            Apply(*answer);
            answer.reset();
        } else if (!CDialogRuns::Ending()) {
            WaitForEvent();
        }
        if (CDialogRuns::Ending()) {
            EndForExit();
            break;
        }
        bool ended = false;
        for (DialogItem& item : m_items) {
            if (item.kind == kDialogEditBox && item.edit && item.edit->ReturnPressed(false)) ended = true;
            if (item.kind == kDialogButton && item.button && item.button->Pressed(true)) {
                m_resultId = item.buttonId;
                ended = true;
            }
        }
        window = Window();
        if (!hasEdit) {
            if (dialogClose && window != nullptr) window->SetCloseRequest(true);
            if (parentClose && m_parent != nullptr) m_parent->SetCloseRequest(true);
        }
        const bool closing = window == nullptr || window->WindowClosing();
        if (closing || (m_parent != nullptr && m_parent->WindowClosing()) || ended) break;
        if (answered) answer = CDialogResponder::AnswerAgain(m_recordId);
    }

    window = Window();
    m_closed = m_endedByExit || window == nullptr || window->WindowClosing();
    if (m_settings.disableParent && m_parent != nullptr) m_parent->Enable(true);
    std::string entry;
    for (DialogItem& item : m_items)
        if (item.kind == kDialogEditBox && item.edit) {
            entry = item.edit->GetText();
            break;
        }
    CDialogResponder::EndRun(m_recordId, m_resultId, m_closed, entry);
    return true;
}

// The program ends: the dialog is closed as by its close button, and a button pressed meanwhile
// does not count, so it gives its close value.
void CDialogLayout::EndForExit() {
    m_endedByExit = true;
    m_resultId = kDialogNoButton;
    for (DialogItem& item : m_items)
        if (item.kind == kDialogButton && item.button) item.button->Pressed(false);
    Apply(CDialogAnswer::Close());
}

void CDialogLayout::NoteShown() {
    CDialogResponder::NoteShown(Describe(), m_recordId);
}

// ---- The dialog's record ------------------------------------------------------------------------------

CDialogRecord CDialogLayout::Describe() const {
    CDialogRecord record;
    CWindow* window = Window();
    record.window = window != nullptr ? window->GetWindowHandle() : nullptr;
    RECT placed{};
    if (record.window != nullptr && GetWindowRect(record.window, &placed)) {
        record.x = placed.left;
        record.y = placed.top;
    }
    record.width = m_settings.width;
    record.height = m_settings.height;
    record.texts = Texts();
    for (const DialogItem& item : m_items) {
        CDialogItemRecord entry;
        entry.kind = item.kind;
        entry.text = item.kind == kDialogEditBox || item.kind == kDialogIcon ? item.name : item.text;
        entry.rect = RECT{item.x, item.y, item.x + item.width, item.y + item.height};
        if (item.kind == kDialogButton) {
            entry.buttonId = item.buttonId;
            if (item.button) entry.control = item.button->Handle();
        } else if (item.kind == kDialogEditBox && item.edit) {
            entry.control = item.edit->Handle();
        } else if (item.kind == kDialogCaption) {
            record.caption = item.text;
        }
        record.items.push_back(std::move(entry));
    }
    return record;
}

CDialogAnswer CDialogLayout::DefaultAnswer() const {
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogEditBox) return CDialogAnswer::Enter();
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogButton) return CDialogAnswer::Button(item.buttonId);
    return CDialogAnswer::Close();
}

// ---- Keys -----------------------------------------------------------------------------------------

void CDialogLayout::OnEscape() {
    CDialogButton* cancel = FindButton(kDialogCancel);
    int32_t buttons = 0;
    for (const DialogItem& item : m_items) buttons += item.kind == kDialogButton ? 1 : 0;
    if (cancel == nullptr && buttons == 1) cancel = FindButton(kDialogOk);
    if (cancel != nullptr) cancel->Press();
}

void CDialogLayout::OnTab(HWND from, bool backwards) {
    std::vector<HWND> order;
    for (const DialogItem& item : m_items) {
        HWND control = item.kind == kDialogEditBox && item.edit    ? item.edit->Handle()
                       : item.kind == kDialogButton && item.button ? item.button->Handle()
                                                                   : nullptr;
        if (control != nullptr) order.push_back(control);
    }
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), from);
    size_t index = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    index = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    SetFocus(order[index]);
}

// The first edit box, else the first button, takes the keys: Enter then answers the dialog. The
// edit box's start text (an entry dialog's default) is selected, so that typing replaces it.
void CDialogLayout::FocusFirst() {
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogEditBox && item.edit) {
            item.edit->Focus();
            item.edit->SelectAll();
            return;
        }
    for (const DialogItem& item : m_items)
        if (item.kind == kDialogButton && item.button) {
            item.button->Focus();
            return;
        }
}

}  // namespace Corv

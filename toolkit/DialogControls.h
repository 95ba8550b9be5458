// The buttons and edit boxes of the toolkit's dialogs (CDialogLayout): a button or input box of the
// dialog window (CWindow::NewButton, CWindow::NewInputBox) held by a dialog item, with the dialog's
// key handler in front of the control's own character handling.
//
// Each control is made hidden. The objects belong to the dialog layout's items and are used on the
// caller's thread; the key handler is called on the GUI thread. Every operation fails softly
// (false, empty) once the control is gone with its window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Types.h"

namespace Corv {

class CButtonHandler;
class CEditBoxHandler;
class CWindow;

class CDialogButton {
public:
    CDialogButton();
    ~CDialogButton();
    CDialogButton(const CDialogButton&) = delete;
    CDialogButton& operator=(const CDialogButton&) = delete;

    // A push button `width` wide, as high as its label needs, in `font`; a press is accepted only
    // while the edit boxes of `validateGroup` (when given) accept their texts. `keys`, when given,
    // hears the button's characters first (Escape, Tab). False when the window refuses.
    bool Create(CWindow& dialog, int32_t width, const char* label, HFONT font, const char* validateGroup,
                CButtonHandler* keys);
    bool IsMade() const;
    HWND Handle() const;

    // The pressed flag: set by a press since the flag was last cleared; cleared unless peeking.
    bool Pressed(bool peek);
    // The press a user's click makes, validation included (a refused press leaves the flag clear).
    bool Press();
    SIZE GetSize() const;
    bool SetLocation(int32_t x, int32_t y);
    bool SetText(const char* label);
    bool Show(bool show);
    // The dialog comes to the foreground and the button takes the keys.
    bool Focus();
    // The key handler hears no more of the button (a call already running finishes).
    void DetachKeys();
    // Removes the control and destroys its window (a kept dialog window outlives its controls).
    bool Delete();

private:
    class CKeyedButton;
    std::unique_ptr<CKeyedButton> m_button;
    HWND m_dialog = nullptr;
};

// What an edit box of a dialog accepts: its input kind and its range.
struct DialogEditRules {
    int32_t kind = 0;  // 0 text, 1 integer, 2 floating point
    bool hasMin = false, hasMax = false;
    double min = 0, max = 0;
    bool centred = false;
    bool autoScroll = false;
};

class CDialogEditBox {
public:
    CDialogEditBox();
    ~CDialogEditBox();
    CDialogEditBox(const CDialogEditBox&) = delete;
    CDialogEditBox& operator=(const CDialogEditBox&) = delete;

    // An input box `width` wide and as high as `font` needs, black on white with a border, holding
    // `text`, in the edit-box group `group` (the Ok button validates that group). A number box with
    // a range refuses Enter, and the Ok press, for a value outside it (the box says why); an empty
    // box is left to the dialog. `keys`, when given, hears the box's characters first.
    bool Create(CWindow& dialog, int32_t width, HFONT font, const char* text, const char* group,
                const DialogEditRules& rules, CEditBoxHandler* keys);
    bool IsMade() const;
    HWND Handle() const;

    std::string GetText() const;
    bool SetText(const char* text);
    // Enter was pressed in the box and its text accepted; cleared unless peeking.
    bool ReturnPressed(bool peek);
    // The Enter a user types: validation, then the flag.
    bool Enter();
    SIZE GetSize() const;
    bool SetLocation(int32_t x, int32_t y);
    bool Show(bool show);
    bool Focus();
    // Selects the whole text: what is typed next replaces it.
    bool SelectAll();
    void DetachKeys();
    bool Delete();

private:
    class CKeyedEditBox;
    std::unique_ptr<CKeyedEditBox> m_box;
    HWND m_dialog = nullptr;
};

}  // namespace Corv

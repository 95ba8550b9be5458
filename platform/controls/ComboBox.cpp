// The "ComboBox" class procedure: the selection field of a drop-down list; the list itself is a
// "ComboLBox" pop-up (ListBox.cpp) that the combo box creates, shows and destroys.
#include "platform/controls/ComboBox.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>

#include "platform/base/LastError.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/internal/ComboList.h"
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/controls/internal/Registration.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

constexpr int kFieldPadding = 8;  // added to the font height for the field's client height
// Bounds both the rows Open shows and the Page Up and Page Down step in KeyDown. With 100 items
// the list opens 30 rows high and a page moves 29 items.
constexpr int kMaxVisibleItems = 30;
constexpr int kTextIndent = 4;
constexpr WPARAM kKeyF4 = 0x73;  // VK_F4

// Sent messages and notifications run the parent's code before they return, and that code may
// destroy the combo box. A handler that still needs the state after such a call fetches it again
// with ControlState and stops when it is gone.
struct CComboState : CControlState {
    static constexpr uint32_t kTag = 7;
    CComboState() : CControlState(kTag) {}
    HWND list = nullptr;
    // Zero-based index of the choice, -1 for none. While the list is open its own highlight may
    // differ from this; Close copies the highlight here only when it accepts.
    int sel = -1;
    bool dropped = false;
    bool resizing = false;  // the combo box sizes itself: keep the given height untouched
    int givenHeight = 0;    // the height a program gave: the room the list may take
    std::wstring cue;
    int wheelRemainder = 0;
    // Null for the other kinds, so testing this pointer is how the rest of the code tells an
    // editable combo box apart.
    HWND edit = nullptr;       // CBS_DROPDOWN: the edit field the user types into
    bool settingEdit = false;  // the combo box writes its choice into the field: no CBN_EDITCHANGE
};

constexpr UINT kEditId = 1001;

// CBS_DROPDOWNLIST (3) serves as the mask because it covers both type bits. Testing the
// CBS_DROPDOWN bit (2) alone would also accept a plain drop-down list, since 3 & 2 is 2.
bool Editable(HWND hwnd) {
    return (StyleOf(hwnd) & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
}

int FieldClientHeight(const CComboState& s) {
    return FontHeight(s.UsedFont()) + kFieldPadding;
}

// The window height whose client area is the field height (the frame stays what it is).
int FieldWindowHeight(HWND hwnd, const CComboState& s) {
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // The frame is what the window has beyond its client area. A window 28 high with a client area
    // of 24 has a frame of 4, so a 20-pixel font gives 20 + 8 + 4 = 32.
    int frame = (window.bottom - window.top) - (client.bottom - client.top);
    return FieldClientHeight(s) + std::max(0, frame);
}

void FitHeight(HWND hwnd, CComboState& s) {
    RECT window;
    GetWindowRect(hwnd, &window);
    // SetWindowPos sends WM_WINDOWPOSCHANGING before it returns. The flag keeps that handler from
    // recording this height as the one a program gave.
    s.resizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, FieldWindowHeight(hwnd, s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (CComboState* now = ControlState<CComboState>(hwnd)) now->resizing = false;
}

int Count(const CComboState& s) {
    return s.list ? static_cast<int>(SendMessageW(s.list, LB_GETCOUNT, 0, 0)) : 0;
}

// LB_GETTEXTLEN leaves out the terminating null and LB_GETTEXT writes it, hence the extra
// character. For "Red" the buffer holds 4 and is cut back to the 3 that LB_GETTEXT reports. An
// index the list rejects gives an empty string.
std::wstring ItemText(const CComboState& s, int index) {
    LRESULT length = SendMessageW(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got =
        SendMessageW(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
    return text;
}

// In client coordinates, at the right edge and as wide as a scroll bar. In a client area 100 wide
// with a 17-pixel scroll bar it spans 83 to 100; a control narrower than that is all button.
RECT ButtonRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
    return RECT{client.right - width, client.top, client.right, client.bottom};
}

RECT FieldRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT button = ButtonRect(hwnd);
    // For a client area of 100 by 24 with the button at 83 this is 1, 1, 83, 23. The maximum keeps
    // the right edge from falling left of the left edge when the button fills the control.
    return RECT{client.left + 1, client.top + 1, std::max(client.left + 1, button.left), client.bottom - 1};
}

// The edit field sits in the selection field, inside its frame.
void PlaceEdit(HWND hwnd, const CComboState& s) {
    if (!s.edit) return;
    RECT field = FieldRect(hwnd);
    // A field of 1, 1, 83, 23 puts the edit at 3, 2 with a size of 79 by 20, which ends one pixel
    // short of the button. The minimum of 1 keeps the size positive in a tiny control.
    SetWindowPos(s.edit, nullptr, field.left + 2, field.top + 1,
                 std::max<LONG>(1, field.right - field.left - 3),
                 std::max<LONG>(1, field.bottom - field.top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
}

// A choice of the list shows in the edit field.
void ShowChoiceInEdit(CComboState& s, const std::wstring& text) {
    if (!s.edit) return;
    // The edit reports EN_CHANGE while SetWindowTextW is still running, so the flag only has to be
    // set around that call for HandleEditField to tell this write from the user's typing.
    s.settingEdit = true;
    SetWindowTextW(s.edit, text.c_str());
    s.settingEdit = false;
}

// ---- Painting --------------------------------------------------------------------------------

void Paint(HWND hwnd, HDC dc, CComboState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsEnabled(hwnd), focused = HasFocus(hwnd);
    CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLOREDIT, dc, hwnd,
                                         GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT),
                                         GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (ControlState<CComboState>(hwnd) != &s) return;  // the parent may have acted while asked
    FillBackground(dc, client, colours);
    RECT button = ButtonRect(hwnd);
    if (s.dropped)
        FillSolid(dc, RECT{button.left, button.top + 1, button.right - 1, button.bottom - 1},
                  CFlatLook::AccentLight());
    DrawArrowGlyph(dc, button, ArrowDirection::Down,
                   enabled ? CFlatLook::Glyph() : CFlatLook::DisabledBorder());
    // Disabled wins over focused and open. The frame is drawn after the background and the button
    // so that neither covers it.
    COLORREF border = !enabled                 ? CFlatLook::DisabledBorder()
                      : (focused || s.dropped) ? CFlatLook::Accent()
                                               : CFlatLook::Border();
    FrameSolid(dc, client, border);
    if (s.edit) return;  // the edit field draws the text
    RECT field = FieldRect(hwnd);
    std::wstring text;
    COLORREF textColour = colours.text;
    if (s.sel >= 0) {
        text = ItemText(s, s.sel);
        // The highlight marks the choice only while the closed control has the focus; once the
        // list is open, the highlight is shown there instead.
        if (focused && !s.dropped && enabled) {
            FillSolid(dc, RECT{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1},
                      GetSysColor(COLOR_HIGHLIGHT));
            textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
    } else if (!s.cue.empty()) {
        text = s.cue;
        textColour = GetSysColor(COLOR_GRAYTEXT);
    }
    if (text.empty()) return;
    SetTextColor(dc, textColour);
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    RECT textRect{field.left + kTextIndent, field.top, field.right - 2, field.bottom};
    // DrawTextW takes its length as an int, hence the clamp. DT_NOPREFIX draws an ampersand in an
    // item as it is instead of underlining the next letter.
    DrawTextW(dc, text.c_str(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// ---- The drop-down list ----------------------------------------------------------------------

void Open(HWND hwnd, CComboState& s) {
    if (s.dropped || !s.list || !IsWindow(s.list)) return;
    // Sent before the rows are counted, so a parent that fills the list in answer to CBN_DROPDOWN
    // gets a list sized for the new items. The parent may also destroy the combo box or open it
    // itself, which the next two lines check.
    SendCommand(hwnd, CBN_DROPDOWN);
    CComboState* now = ControlState<CComboState>(hwnd);
    if (!now || now->dropped) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    int itemHeight = std::max(1, static_cast<int>(SendMessageW(now->list, LB_GETITEMHEIGHT, 0, 0)));
    // An empty list still opens one row high. Five items of 16 pixels need a client height of 80,
    // to which AdjustWindowRectEx adds the list's border.
    int rows = std::clamp(Count(*now), 1, kMaxVisibleItems);
    RECT frame{0, 0, 0, rows * itemHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(now->list, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(now->list, GWL_EXSTYLE)));
    int height = frame.bottom - frame.top;
    int y = window.bottom;
    int screen = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1080 high, a combo box from 1000 to 1024 with a list of 200 would end at 1224,
    // so the list goes to 800. If it fits neither below nor above, it stays below.
    if (y + height > screen && window.top - height >= 0) y = window.top - height;  // no room below: above
    now->dropped = true;
    // The list is shown without being activated, so the focus stays with the combo box and keys
    // keep arriving here. Losing the focus is one of the things that close the list.
    SetWindowPos(now->list, HWND_TOPMOST, window.left, y, window.right - window.left, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Sized first, so the highlighted choice scrolls into the view the list really has.
    SendMessageW(now->list, LB_SETTOPINDEX, 0, 0);
    // The highlight starts at the current choice; a selection of -1 clears whatever highlight an
    // earlier opening left.
    SendMessageW(now->list, LB_SETCURSEL, static_cast<WPARAM>(now->sel), 0);
    // With the capture, the list also receives mouse input from outside its own window while it is
    // open.
    SetCapture(now->list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Closes the list; `accept` takes the item highlighted in it as the choice. CBN_CLOSEUP, then
// CBN_SELCHANGE when the selection changed.
void Close(HWND hwnd, CComboState& s, bool accept) {
    // Does nothing on a closed list, so the focus, enable, show and key handlers can call it
    // without checking first.
    if (!s.dropped) return;
    s.dropped = false;  // first, so the capture change below reads as nothing to cancel
    // -1 when the choice is not accepted or nothing is highlighted; either way the current
    // selection stays.
    int chosen = accept ? static_cast<int>(SendMessageW(s.list, LB_GETCURSEL, 0, 0)) : -1;
    ShowWindow(s.list, SW_HIDE);
    if (GetCapture() == s.list) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    bool changed = accept && chosen >= 0 && chosen != s.sel;
    if (changed) s.sel = chosen;
    // Written even when the same item is chosen again, because the user may have typed something
    // else into the field since.
    if (accept && chosen >= 0) ShowChoiceInEdit(s, ItemText(s, chosen));
    SendCommand(hwnd, CBN_CLOSEUP);
    // CBN_CLOSEUP may have destroyed the combo box, so the state is looked up again and only the
    // local flag is read. Choosing the item that was already selected sends CBN_CLOSEUP alone.
    if (changed && ControlState<CComboState>(hwnd)) SendCommand(hwnd, CBN_SELCHANGE);
}

// A selection made by the user with the keys or the wheel: CBN_SELCHANGE when it changed.
void UserSelect(HWND hwnd, CComboState& s, long long index) {
    int count = Count(s);
    if (count == 0) return;
    // Callers may pass an index beyond either end: with 10 items, a page of 9 down from item 7
    // asks for 16 and gets 9. A key pressed at the end of the list therefore changes nothing and
    // sends nothing.
    int item = static_cast<int>(std::clamp<long long>(index, 0, count - 1));
    if (item == s.sel) return;
    s.sel = item;
    if (s.dropped) SendMessageW(s.list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ShowChoiceInEdit(s, ItemText(s, item));
    InvalidateRect(hwnd, nullptr, FALSE);
    // Sent last, since the parent may destroy the combo box in answer and the state must not be
    // touched after that.
    SendCommand(hwnd, CBN_SELCHANGE);
}

int FindByLetter(const CComboState& s, wchar_t c) {
    int count = Count(s);
    wint_t wanted = std::towlower(static_cast<wint_t>(c));
    for (int step = 1; step <= count; ++step) {
        // The search starts after the selection, wraps round and tests the selected item last:
        // with 5 items and item 3 selected the order is 4, 0, 1, 2, 3. Without a selection it
        // starts at 0. Typing a letter repeatedly thus steps through the items that begin with it.
        int i = ((s.sel < 0 ? -1 : s.sel) + step) % count;
        std::wstring item = ItemText(s, i);
        if (!item.empty() && std::towlower(static_cast<wint_t>(item[0])) == wanted) return i;
    }
    return -1;
}

void KeyDown(HWND hwnd, CComboState& s, WPARAM key) {
    long long sel = s.sel;
    // One less than the rows in view, so a neighbour of the old page stays visible: 50 items give
    // 29, 5 items give 4. The outer maximum keeps the step at 1 for a list of one item or none.
    int page = std::max(1, std::min(Count(s), kMaxVisibleItems) - 1);
    switch (key) {
        case kKeyF4:
            if (s.dropped)
                Close(hwnd, s, true);
            else
                Open(hwnd, s);
            break;
        case VK_UP:
        case VK_LEFT:
            // With nothing selected, Up picks the first item. Down needs no such case, because -1
            // + 1 is already 0.
            UserSelect(hwnd, s, sel < 0 ? 0 : sel - 1);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            UserSelect(hwnd, s, sel + 1);
            break;
        case VK_PRIOR:
            UserSelect(hwnd, s, sel - page);
            break;
        case VK_NEXT:
            UserSelect(hwnd, s, (sel < 0 ? 0 : sel) + page);
            break;
        case VK_HOME:
            UserSelect(hwnd, s, 0);
            break;
        case VK_END:
            UserSelect(hwnd, s, Count(s) - 1);
            break;
        case VK_RETURN:
            Close(hwnd, s, true);
            break;
        case VK_ESCAPE:
            Close(hwnd, s, false);
            break;
        default:
            break;
    }
}

// ---- Items -----------------------------------------------------------------------------------

LRESULT AddItem(HWND hwnd, CComboState& s, UINT listMessage, WPARAM wParam, LPARAM lParam) {
    if (!s.list) return CB_ERR;
    LRESULT at = SendMessageW(s.list, listMessage, wParam, lParam);
    // An item that lands at or before the selected one pushes it down: with item 2 selected, an
    // insertion at 1 makes it 3. A sorted list may place an added string anywhere, so the index
    // the list returns is used. Errors are negative and move nothing.
    if (at >= 0 && s.sel >= 0 && at <= s.sel) ++s.sel;
    InvalidateRect(hwnd, nullptr, FALSE);
    return at;
}

LRESULT SetSelection(HWND hwnd, CComboState& s, WPARAM wParam) {
    int count = Count(s);
    InvalidateRect(hwnd, nullptr, FALSE);
    // The comparison is unsigned, so -1 becomes the largest value and fails like any index past
    // the end. Without a list the count is 0 and this branch is taken too, so the code below can
    // rely on the list.
    if (wParam >= static_cast<WPARAM>(count)) {  // -1 and every index past the end
        s.sel = -1;
        if (s.list) SendMessageW(s.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return CB_ERR;
    }
    s.sel = static_cast<int>(wParam);
    SendMessageW(s.list, LB_SETCURSEL, wParam, 0);
    // A selection set by a program sends no CBN_SELCHANGE; only UserSelect and Close report one.
    ShowChoiceInEdit(s, ItemText(s, s.sel));
    return s.sel;
}

LRESULT Info(HWND hwnd, const CComboState& s, LPARAM lParam) {
    auto info = reinterpret_cast<PCOMBOBOXINFO>(lParam);
    // The caller must fill in cbSize first; a null pointer or another size is refused before
    // anything is written. Both rectangles are in the combo box's client coordinates.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    info->rcItem = FieldRect(hwnd);
    info->rcButton = ButtonRect(hwnd);
    info->stateButton = s.dropped ? STATE_SYSTEM_PRESSED : 0;
    info->hwndCombo = hwnd;
    info->hwndItem = s.edit ? s.edit : hwnd;
    info->hwndList = s.list;
    return TRUE;
}

LRESULT Create(HWND hwnd, CComboState& s, const CREATESTRUCTW* cs) {
    DWORD style = StyleOf(hwnd);
    DWORD listStyle =
        WS_POPUP | WS_BORDER | LBS_COMBOBOX | (style & WS_VSCROLL) | ((style & CBS_SORT) ? LBS_SORT : 0);
    s.givenHeight = cs ? cs->cy : 0;
    // Created hidden and 1 by 1, since Open sets its place and size each time. The combo box is
    // its owner, not its parent window, so the list can reach beyond the combo box.
    s.list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"ComboLBox", L"",
                             listStyle, 0, 0, 1, 1, hwnd, nullptr, cs ? cs->hInstance : nullptr, hwnd);
    // Answering -1 to WM_CREATE makes the creation of the whole combo box fail.
    if (!s.list) return -1;
    if (Editable(hwnd)) {
        s.edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 1, 1, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)),
                                 cs ? cs->hInstance : nullptr, nullptr);
        if (!s.edit) return -1;
    }
    // The height comes first, because PlaceEdit measures the client area that FitHeight leaves.
    FitHeight(hwnd, s);
    PlaceEdit(hwnd, s);
    return 0;
}

// What the edit field of an editable combo box tells it, and what the combo box's text messages
// read and write there. True when the message was one of them.
bool HandleEditField(HWND hwnd, CComboState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // HandleCombo calls this before its own switch, so for an editable combo box the cases here,
    // such as WM_SETFOCUS, replace the ones there. Without an edit field each message falls
    // through to that switch.
    if (!s.edit) return false;
    switch (message) {
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) != s.edit) return false;
            if (HIWORD(wParam) == EN_CHANGE && !s.settingEdit) SendCommand(hwnd, CBN_EDITCHANGE);
            *result = 0;
            return true;
        case WM_CTLCOLOREDIT:
            // The field's colours are the combo box's: asked of its parent with the combo box.
            *result =
                SendMessageW(NotifyTarget(hwnd), WM_CTLCOLOREDIT, wParam, reinterpret_cast<LPARAM>(hwnd));
            return true;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            *result = SendMessageW(s.edit, message, wParam, lParam);
            return true;
        case CB_GETEDITSEL:
            *result = SendMessageW(s.edit, EM_GETSEL, wParam, lParam);
            return true;
        case CB_SETEDITSEL:
            // The low word is the start and the high word the end. Going through int16_t turns
            // 0xFFFF into -1, which EM_SETSEL treats specially (an end of -1 means the end of the
            // text), where plain widening would give 65535.
            SendMessageW(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int16_t>(LOWORD(lParam))),
                         static_cast<LPARAM>(static_cast<int16_t>(HIWORD(lParam))));
            *result = TRUE;
            return true;
        case CB_LIMITTEXT:
            SendMessageW(s.edit, EM_LIMITTEXT, wParam, 0);
            *result = TRUE;
            return true;
        case WM_SETFOCUS:
            // The combo box hands the focus on to its edit field and selects the whole text, so
            // that typing replaces it.
            SetFocus(s.edit);
            SendMessageW(s.edit, EM_SETSEL, 0, -1);
            InvalidateRect(hwnd, nullptr, FALSE);
            *result = 0;
            return true;
        case WM_SIZE:
            PlaceEdit(hwnd, s);
            *result = 0;
            return true;
        default:
            return false;
    }
}

LRESULT HandleCombo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The last message a window receives, so the state can be freed here; messages that find no
    // state go to the default procedure.
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CComboState* s = ControlState<CComboState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        // Handled ahead of HandleCommonMessage because the list and the edit need the font too.
        // The font is stored before FitHeight, which derives the new height from it: going from 16
        // to 20 pixels raises the client height from 24 to 28.
        case WM_SETFONT:
            if (s->list) SendMessageW(s->list, WM_SETFONT, wParam, FALSE);
            if (s->edit) SendMessageW(s->edit, WM_SETFONT, wParam, FALSE);
            s->font = reinterpret_cast<HFONT>(wParam);
            FitHeight(hwnd, *s);
            PlaceEdit(hwnd, *s);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ENABLE:
            if (!wParam) Close(hwnd, *s, false);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            break;
    }
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    if (HandleEditField(hwnd, *s, message, wParam, lParam, &result)) return result;
    switch (message) {
        case WM_CREATE:
            return Create(hwnd, *s, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        case WM_DESTROY:
            // Cleared first, so that a Close caused by destroying the list finds nothing to do.
            s->dropped = false;
            s->edit = nullptr;  // a child: destroyed with the combo box
            if (s->list && IsWindow(s->list)) DestroyWindow(s->list);
            if (CComboState* now = ControlState<CComboState>(hwnd)) now->list = nullptr;
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pos && !(pos->flags & SWP_NOSIZE)) {
                if (!s->resizing) s->givenHeight = pos->cy;
                // Whatever height is asked for, the window gets the height of its field: a request
                // for 200 records 200 and yields 28 with a 16-pixel font and a frame of 4. The
                // width is left as asked.
                pos->cy = FieldWindowHeight(hwnd, *s);
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        case WM_SHOWWINDOW:
            // The list is an owned pop-up and would stay on the screen when its owner is hidden.
            if (!wParam) Close(hwnd, *s, false);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE:
            // While the list is open, Enter and Escape must reach KeyDown instead of pressing the
            // dialog's default or cancel button.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
        case CB_ADDSTRING:
            return AddItem(hwnd, *s, LB_ADDSTRING, 0, lParam);
        case CB_INSERTSTRING:
            return AddItem(hwnd, *s, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            if (!s->list) return CB_ERR;
            LRESULT left = SendMessageW(s->list, LB_DELETESTRING, wParam, 0);
            if (left >= 0) {
                int at = static_cast<int>(wParam);
                // Deleting the selected item leaves no selection; deleting one before it moves the
                // index down with its item, so with 4 selected, deleting 1 makes it 3. Neither
                // sends CBN_SELCHANGE.
                if (at == s->sel)
                    s->sel = -1;
                else if (at < s->sel)
                    --s->sel;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return left;
        }
        case CB_RESETCONTENT:
            if (s->list) SendMessageW(s->list, LB_RESETCONTENT, 0, 0);
            s->sel = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
            return CB_OKAY;
        case CB_GETCOUNT:
            return Count(*s);
        case CB_GETCURSEL:
            return s->sel;
        case CB_SETCURSEL:
            return SetSelection(hwnd, *s, wParam);
        case CB_GETLBTEXT:
            return s->list ? SendMessageW(s->list, LB_GETTEXT, wParam, lParam) : CB_ERR;
        case CB_GETLBTEXTLEN:
            return s->list ? SendMessageW(s->list, LB_GETTEXTLEN, wParam, lParam) : CB_ERR;
        case CB_SHOWDROPDOWN:
            if (wParam)
                Open(hwnd, *s);
            else
                Close(hwnd, *s, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return s->dropped ? TRUE : FALSE;
        case CB_GETITEMHEIGHT:
            // An index of -1 asks for the height of the selection field; other values get the row
            // height of the list.
            if (static_cast<int>(wParam) == -1) return FieldClientHeight(*s);
            return s->list ? SendMessageW(s->list, LB_GETITEMHEIGHT, 0, 0) : CB_ERR;
        case CB_SETCUEBANNER:
            s->cue = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            InvalidateRect(hwnd, nullptr, FALSE);
            return 1;
        case CB_GETCUEBANNER: {
            auto buffer = reinterpret_cast<wchar_t*>(wParam);
            if (!buffer || lParam <= 0) return CB_ERR;
            // lParam counts the terminating null, so a buffer of 5 takes at most 4 characters of
            // the cue and is always terminated.
            size_t count = std::min<size_t>(s->cue.size(), static_cast<size_t>(lParam) - 1);
            s->cue.copy(buffer, count);
            buffer[count] = 0;
            return s->cue.empty() ? 0 : 1;
        }
        case CB_GETCOMBOBOXINFO:
            return Info(hwnd, *s, lParam);
        case CBLM_CHOOSE:
            // The item is highlighted first because Close takes the choice from the list's
            // highlight.
            if (s->list) SendMessageW(s->list, LB_SETCURSEL, wParam, 0);
            Close(hwnd, *s, true);
            return 0;
        case CBLM_CANCEL:
            Close(hwnd, *s, false);
            return 0;
        // Reports the background as erased; Paint fills the whole client area itself, and erasing
        // first would flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
            return 0;
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            Close(hwnd, *s, false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (s->edit) {
                // The field belongs to the edit; only the button opens the list.
                const RECT button = ButtonRect(hwnd);
                const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                SetFocus(s->edit);
                // Moving the focus sends messages to other windows, whose handlers may destroy the
                // combo box, so the state is fetched again before it is used.
                if (!(s = ControlState<CComboState>(hwnd))) return 0;
                if (pt.x < button.left) return 0;
            } else if (GetFocus() != hwnd) {
                SetFocus(hwnd);
            }
            if (!(s = ControlState<CComboState>(hwnd))) return 0;
            if (s->dropped)
                Close(hwnd, *s, false);
            else
                Open(hwnd, *s);
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, *s, wParam);
            return 0;
        // Alt with Up or Down arrives as a system key. It opens the list or closes it, and closing
        // accepts the highlighted item, as F4 does.
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                if (s->dropped)
                    Close(hwnd, *s, true);
                else
                    Open(hwnd, *s);
                return 0;
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_CHAR: {
            auto c = static_cast<wchar_t>(wParam);
            // Enter, Escape, Tab and Backspace also arrive as characters below 32 and must not
            // start a search.
            if (c < 32) return 0;
            int item = FindByLetter(*s, c);
            if (item >= 0) UserSelect(hwnd, *s, item);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            if (s->dropped) return SendMessageW(s->list, message, wParam, lParam);
            int notches = WheelNotches(s->wheelRemainder, wParam);
            if (notches == 0 || Count(*s) == 0) return 0;
            // A notch away from the user goes up the list.
            UserSelect(hwnd, *s, s->sel < 0 ? 0 : static_cast<long long>(s->sel) - notches);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleCombo(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(combo)) return FALSE;
    // Asked by message, so the combo box's own procedure reads its state and Info fills the
    // structure; an answer of 0 becomes FALSE.
    return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

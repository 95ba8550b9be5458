// The "ComboBox" class: a drop-down list (CBS_DROPDOWNLIST), or with CBS_DROPDOWN an edit field
// the user types into beside the drop button (CBS_SIMPLE behaves as CBS_DROPDOWNLIST).
//
// The control is the selection field with a drop button; its height follows its font whatever
// height it is given (that height is the room the drop-down list may use). A click on it, F4 or
// Alt+Down opens the list: a pop-up "ComboLBox" window of its own (GetComboBoxInfo gives its
// handle), which takes the mouse while it is open. Choosing an item there with a click or Enter
// selects it; Escape, a click outside or losing the focus closes it without a choice. The arrow
// keys, Page Up/Down, Home, End, an item's first letter and the wheel over the closed field
// change the selection at once. Every change by the user sends CBN_SELCHANGE (after the list has
// closed when it was open); opening sends CBN_DROPDOWN, closing CBN_CLOSEUP.
//
// Items are wide text. CB_SETCURSEL with an index outside the list (or -1) leaves no selection and
// answers CB_ERR; a cue banner (CB_SETCUEBANNER) shows in grey while nothing is selected.
// Colours: WM_CTLCOLOREDIT (lParam the combo box) for the field, WM_CTLCOLORLISTBOX (lParam the
// list window) for the list, both sent to the combo box's parent.
//
// Editable combo boxes (CBS_DROPDOWN): the field is an "Edit" child (GetComboBoxInfo's hwndItem)
// that takes the focus and the keys; a click on the field puts the caret there, the drop button
// opens the list. Every change the user types sends CBN_EDITCHANGE; a choice from the list (or
// CB_SETCURSEL) writes the item's text into the field without it. WM_GETTEXT, WM_SETTEXT and
// WM_GETTEXTLENGTH of the combo box read and write the field; CB_GETEDITSEL, CB_SETEDITSEL and
// CB_LIMITTEXT reach the field's selection and limit.
#pragma once

#include "platform/base/Types.h"

#define WC_COMBOBOXW L"ComboBox"

#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0003
#define CBS_SORT 0x0100
#define CBS_HASSTRINGS 0x0200

#define CB_GETEDITSEL 0x0140u
#define CB_LIMITTEXT 0x0141u
#define CB_SETEDITSEL 0x0142u
#define CB_ADDSTRING 0x0143u
#define CB_DELETESTRING 0x0144u
#define CB_GETCOUNT 0x0146u
#define CB_GETCURSEL 0x0147u
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
#define CB_SETCURSEL 0x014Eu
#define CB_SHOWDROPDOWN 0x014Fu
#define CB_GETITEMHEIGHT 0x0154u
#define CB_GETDROPPEDSTATE 0x0157u
#define CB_GETCOMBOBOXINFO 0x0164u
#define CB_SETCUEBANNER 0x1703u
#define CB_GETCUEBANNER 0x1704u

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_SELCHANGE 1
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

#define STATE_SYSTEM_PRESSED 0x00000008u
#define STATE_SYSTEM_INVISIBLE 0x00008000u

struct COMBOBOXINFO {
    DWORD cbSize;
    RECT rcItem;    // the selection field, client coordinates
    RECT rcButton;  // the drop button, client coordinates
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;  // the combo box itself (there is no edit field)
    HWND hwndList;  // the drop-down list window
};
using PCOMBOBOXINFO = COMBOBOXINFO*;

// cbSize must be sizeof(COMBOBOXINFO). FALSE for a window that is not a combo box. Any thread.
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);

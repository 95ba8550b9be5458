// The "ListBox" class: a single-selection list of text items.
//
// Items: LB_ADDSTRING appends (in order with LBS_SORT), LB_INSERTSTRING inserts, LB_DELETESTRING and
// LB_RESETCONTENT remove. Indexes outside the list give LB_ERR and change nothing; LB_SETCURSEL(-1)
// removes the selection (and answers LB_ERR, as documented); LB_GETTEXT copies the item and its
// terminating zero. Item text is wide ("W") text.
//
// The user selects with a click or by dragging, with the arrow keys, Page Up/Down, Home, End and
// the first letter of an item; each change by the user sends LBN_SELCHANGE, a double click on an
// item LBN_DBLCLK (both only with LBS_NOTIFY). Changes by messages send nothing. With WS_VSCROLL a
// scroll bar appears inside the client area on the right while the items do not fit; the wheel
// scrolls three items per notch. WM_NCPAINT repaints the box with its scroll bar. Colours:
// WM_CTLCOLORLISTBOX; the selected item is drawn in the highlight colours.
#pragma once

#define WC_LISTBOXW L"ListBox"

#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LBS_COMBOBOX 0x8000

#define LB_ADDSTRING 0x0180u
#define LB_INSERTSTRING 0x0181u
#define LB_DELETESTRING 0x0182u
#define LB_RESETCONTENT 0x0184u
#define LB_SETCURSEL 0x0186u
#define LB_GETCURSEL 0x0188u
#define LB_GETTEXT 0x0189u
#define LB_GETTEXTLEN 0x018Au
#define LB_GETCOUNT 0x018Bu
#define LB_GETTOPINDEX 0x018Eu
#define LB_SETTOPINDEX 0x0197u
#define LB_GETITEMRECT 0x0198u
#define LB_GETITEMHEIGHT 0x01A1u
// LB_ITEMFROMPOINT(0, MAKELPARAM(x, y)): the nearest item in the low word, 1 in the high word
// when the point is outside the items.
#define LB_ITEMFROMPOINT 0x01A9u

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

// The "ListBox" class: a list of text items, single-selection unless LBS_MULTIPLESEL or
// LBS_EXTENDEDSEL makes it multi-selection.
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
//
// Multi-selection: each item is selected or not on its own. With LBS_MULTIPLESEL a click or Space
// toggles the item under the pointer or the caret (the arrow keys only move the caret). With
// LBS_EXTENDEDSEL a click selects that item alone, Ctrl+click toggles it, Shift+click (and a drag)
// selects the run from the anchor (the last item clicked without Shift) to it, and the arrow keys
// move the selection (extending it with Shift). LB_SETSEL, LB_SELITEMRANGE(EX), LB_GETSEL,
// LB_GETSELCOUNT and LB_GETSELITEMS set and read it; LB_GETCURSEL answers the caret, LB_SETCURSEL
// is refused (LB_ERR), and a single-selection box refuses the multi-selection messages.
#pragma once

#define WC_LISTBOXW L"ListBox"

#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_MULTIPLESEL 0x0008
#define LBS_EXTENDEDSEL 0x0800
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LBS_COMBOBOX 0x8000

#define LB_ADDSTRING 0x0180u
#define LB_INSERTSTRING 0x0181u
#define LB_DELETESTRING 0x0182u
#define LB_SELITEMRANGEEX 0x0183u
#define LB_RESETCONTENT 0x0184u
#define LB_SETSEL 0x0185u
#define LB_SETCURSEL 0x0186u
#define LB_GETSEL 0x0187u
#define LB_GETCURSEL 0x0188u
#define LB_GETTEXT 0x0189u
#define LB_GETTEXTLEN 0x018Au
#define LB_GETCOUNT 0x018Bu
#define LB_GETTOPINDEX 0x018Eu
#define LB_GETSELCOUNT 0x0190u
#define LB_GETSELITEMS 0x0191u
#define LB_SETTOPINDEX 0x0197u
#define LB_GETITEMRECT 0x0198u
#define LB_SELITEMRANGE 0x019Bu
#define LB_SETANCHORINDEX 0x019Cu
#define LB_GETANCHORINDEX 0x019Du
#define LB_SETCARETINDEX 0x019Eu
#define LB_GETCARETINDEX 0x019Fu
#define LB_GETITEMHEIGHT 0x01A1u
// LB_ITEMFROMPOINT(0, MAKELPARAM(x, y)): the nearest item in the low word, 1 in the high word
// when the point is outside the items.
#define LB_ITEMFROMPOINT 0x01A9u

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

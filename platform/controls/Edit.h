// The "Edit" class: single-line and multi-line text boxes.
//
// Text: the whole text is the window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH); a multi-line
// box breaks lines at "\r\n" (what Enter inserts), "\n" and "\r". WM_SETTEXT puts the caret at the
// start and is not limited by EM_LIMITTEXT; typing and pasting are (default 32767 characters).
//
// Layout: ES_LEFT, ES_CENTER, ES_RIGHT align each line. A single-line box without ES_AUTOHSCROLL
// takes no character that would not fit its width; with it the text scrolls to keep the caret in
// view. A multi-line box wraps its lines at the width unless ES_AUTOHSCROLL (then it scrolls
// sideways); without ES_AUTOVSCROLL or WS_VSCROLL it takes no line beyond its height.
// WS_VSCROLL / WS_HSCROLL give a multi-line box scroll bars inside its client area. ES_PASSWORD
// shows a bullet for every character and never copies to the clipboard.
//
// Keyboard: characters replace the selection; Backspace and Delete; Left, Right, Home, End (with
// Ctrl: by word, to the ends of the text), Up, Down, Page Up, Page Down in multi-line boxes; Shift
// with any of them extends the selection; Ctrl+A selects all (on the key, so also in a box whose
// subclass filters the characters); Ctrl+C / Ctrl+Insert copy, Ctrl+X / Shift+Delete cut, Ctrl+V /
// Shift+Insert paste through the layer's own in-process clipboard. ES_READONLY refuses every
// change. Mouse: a press places the caret (Shift+press extends), dragging selects, a double click
// selects a word; a multi-line box that can scroll takes the wheel, otherwise the wheel goes to the
// parent.
//
// Notifications: EN_CHANGE after each change by the user, after EM_REPLACESEL and after WM_SETTEXT
// of a single-line box. Colours: WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when the box is disabled or
// read-only. The selection is shown while the box has the focus, with the caret, a one-pixel bar.
#pragma once

#define WC_EDITW L"Edit"

#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_PASSWORD 0x0020
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_NOHIDESEL 0x0100
#define ES_READONLY 0x0800
#define ES_WANTRETURN 0x1000

// EM_GETSEL: wParam and lParam may point to DWORDs receiving the start and end; the result packs
// them in its low and high words (-1 when either exceeds 65535).
#define EM_GETSEL 0x00B0u
// EM_SETSEL(start, end): the caret goes to `end`; (0, -1) selects everything; start -1 removes the
// selection; positions beyond the text mean its end.
#define EM_SETSEL 0x00B1u
#define EM_GETLINECOUNT 0x00BAu
#define EM_REPLACESEL 0x00C2u
// EM_LIMITTEXT(limit): 0 means the largest limit; the text already there is kept.
#define EM_LIMITTEXT 0x00C5u
#define EM_SETLIMITTEXT EM_LIMITTEXT
// Single-line: the index of the first visible character; multi-line: of the first visible line.
#define EM_GETFIRSTVISIBLELINE 0x00CEu
#define EM_SETREADONLY 0x00CFu
#define EM_GETLIMITTEXT 0x00D5u
// EM_POSFROMCHAR(index): the client position of the character's cell (x low, y high, signed);
// -1 for an index beyond the text. EM_CHARFROMPOS(0, point): the nearest character index in the
// low word, its line in the high word.
#define EM_POSFROMCHAR 0x00D6u
#define EM_CHARFROMPOS 0x00D7u

#define EN_CHANGE 0x0300

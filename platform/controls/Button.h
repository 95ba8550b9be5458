// The "Button" class: push buttons (plain and default), check boxes, radio buttons and owner-drawn
// buttons.
//
// Mouse: a press (WM_LBUTTONDOWN or WM_LBUTTONDBLCLK, also sent by a program) takes the focus and
// the capture and pushes the button; moving off un-pushes it, moving back pushes it again; the
// release un-pushes it and, when over the button, clicks it. Losing the capture un-pushes without
// a click. Keyboard: Space pushes on its key-down and clicks on its key-up. A click toggles the
// automatic kinds (BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, which also unchecks the automatic radio
// buttons of its group) and then sends BN_CLICKED to the parent. The plain kinds (BS_CHECKBOX,
// BS_RADIOBUTTON) only report; their program sets the check with BM_SETCHECK.
//
// Owner-drawn buttons (BS_OWNERDRAW) send WM_DRAWITEM (ODT_BUTTON) to the parent: ODA_DRAWENTIRE
// on every paint, ODA_SELECT when pushed or released, ODA_FOCUS when they gain or lose the focus,
// with ODS_SELECTED, ODS_FOCUS, ODS_DISABLED and ODS_NOFOCUSRECT in the item state. Their
// background is erased with the brush the parent answers to WM_CTLCOLORBTN.
//
// Group boxes (BS_GROUPBOX) only frame a group of controls: a one-pixel frame whose top edge runs
// through the middle of the text line, the text in that edge 8 pixels from the left, painted with
// the WM_CTLCOLORSTATIC colours. The pointer goes through them (HTTRANSPARENT); they take no
// presses, keys or check state.
//
// Colours: push buttons ask WM_CTLCOLORBTN (an answered brush fills the face), check boxes and radio
// buttons WM_CTLCOLORSTATIC (the brush fills the whole control).
#pragma once

#include "platform/base/Types.h"

#define WC_BUTTONW L"Button"

#define BS_PUSHBUTTON 0x00000000
#define BS_DEFPUSHBUTTON 0x00000001
#define BS_CHECKBOX 0x00000002
#define BS_AUTOCHECKBOX 0x00000003
#define BS_RADIOBUTTON 0x00000004
#define BS_3STATE 0x00000005
#define BS_AUTO3STATE 0x00000006
#define BS_GROUPBOX 0x00000007
#define BS_USERBUTTON 0x00000008
#define BS_AUTORADIOBUTTON 0x00000009
#define BS_PUSHBOX 0x0000000A
#define BS_OWNERDRAW 0x0000000B
#define BS_TYPEMASK 0x0000000F
#define BS_LEFTTEXT 0x00000020
#define BS_TEXT 0x00000000
#define BS_LEFT 0x00000100
#define BS_RIGHT 0x00000200
#define BS_CENTER 0x00000300
#define BS_TOP 0x00000400
#define BS_BOTTOM 0x00000800
#define BS_VCENTER 0x00000C00
#define BS_PUSHLIKE 0x00001000
#define BS_MULTILINE 0x00002000
#define BS_NOTIFY 0x00004000
#define BS_FLAT 0x00008000

#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_GETSTATE 0x00F2u
#define BM_SETSTATE 0x00F3u
#define BM_SETSTYLE 0x00F4u
#define BM_CLICK 0x00F5u

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0

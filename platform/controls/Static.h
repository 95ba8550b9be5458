// The "Static" class: a text label. The text is drawn with the alignment of its style (SS_LEFT and
// SS_CENTER and SS_RIGHT wrap at words; SS_LEFTNOWORDWRAP and SS_SIMPLE keep one line;
// SS_CENTERIMAGE centres one line vertically) on the brush the parent answers to
// WM_CTLCOLORSTATIC, grey when disabled. Without SS_NOTIFY the pointer goes through it (HTTRANSPARENT).
#pragma once

#define WC_STATICW L"Static"

#define SS_LEFT 0x00000000
#define SS_CENTER 0x00000001
#define SS_RIGHT 0x00000002
#define SS_SIMPLE 0x0000000B
#define SS_LEFTNOWORDWRAP 0x0000000C
#define SS_TYPEMASK 0x0000001F
#define SS_NOPREFIX 0x00000080
#define SS_NOTIFY 0x00000100
#define SS_CENTERIMAGE 0x00000200

// The standard control classes of the platform layer, registered the first time any window class
// is looked up: "Button", "Edit", "Static", "ListBox", "ComboBox" (with its "ComboLBox" drop-down
// list), "ScrollBar" and the trackbar "msctls_trackbar32". Class names are case-insensitive and
// found by GetClassInfoW whatever the instance, so a program can superclass them (forwarding to
// the class procedure with CallWindowProcW) or subclass their windows.
//
// Every control keeps its state in its first window extra bytes (a superclass must keep the base
// class's cbWndExtra), notifies its parent (WM_COMMAND with MAKEWPARAM(id, code) and the control
// as lParam, WM_NOTIFY, WM_HSCROLL / WM_VSCROLL, WM_DRAWITEM), asks it for colours
// (WM_CTLCOLOR*), and takes WM_SETFONT (lParam: redraw) and WM_GETFONT (NULL until a font was set:
// the control then uses DEFAULT_GUI_FONT). Messages from other threads are handled on the thread
// that created the control, as for every window.
#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/Trackbar.h"

// The engine's private message 1046 (WM_USER + 22): wParam is a sub-code, lParam a value or a
// pointer to one of the request records below. Sent to the status window for engine-wide work or to
// one engine window for per-window work.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CWindow;

inline constexpr UINT kEngineMessage = 0x0400 + 22;

// The command id of the GUI thread's break (Ctrl+C) accelerator.
inline constexpr WORD kBreakCommand = 6021;

// Sub-codes on the status window.
enum StatusSubCode : WPARAM {
    kSubCreate = 0,
    kSubRunFunction = 3,
    kSubEventWait = 4,
    kSubDestroyWindow = 7,
    kSubStartTimer = 11,
    kSubCreateDc = 17,
    kSubCreateBitmap = 18,
    kSubCallWithDc = 38,
    kSubCreateSection = 44,
    kSubRunFunctionObject = 46,
};

// Sub-codes on an engine window.
enum WindowSubCode : WPARAM {
    kSubHoldPaint = 5,
    kSubRaiseEvent = 6,
    kSubAddShadow = 10,
    kSubSetBkColor = 14,
    kSubSetTextColor = 15,
    kSubSetFocus = 16,
    kSubSetForeground = 19,
    kSubCapture = 20,
    kSubReleaseCapture = 21,
    kSubNotify = 22,
    kSubEvent = 23,
    kSubMove = 24,
    kSubResize = 25,
    kSubPacedUpdate = 26,
    kSubToTop = 27,
    kSubGrowCanvas = 28,
    kSubBkMode = 29,
    kSubTopmost = 30,
    kSubInvalidate = 31,
    kSubReleaseLink = 33,
    kSubAutoUpdateTick = 34,
    kSubSelectBitmap = 35,
    kSubDwmFlush = 36,
    kSubNotTopmost = 39,
    kSubMaximize = 40,
    kSubMinimize = 41,
    kSubToBottom = 42,
    kSubBroadcast = 43,
    kSubMoveChild = 45,
};

struct BitmapRequest {
    HDC dc;
    int32_t width;
    int32_t height;
};

struct SectionRequest {
    HDC dc;
    int32_t width;
    int32_t height;
    uint8_t topDown;
};

struct PositionRequest {
    int32_t x;
    int32_t y;
};

struct SizeRequest {
    int32_t width;
    int32_t height;  // negative: tell the handlers (the absolute value is used)
};

struct ChildMoveRequest {
    HWND window;
    int32_t x;
    int32_t y;
};

struct DcCallRequest {
    HDC dc;
    void (*function)(HDC dc);
};

// Sub-code 22: a notification from one toolkit window to another. A sent block lives on the
// sender's stack; a posted one is a heap copy of its own, which the target's thread deletes once
// handled.
struct Notification {
    CWindow* sender;
    int32_t value;
    uint8_t fromOtherWindow;
    uint8_t posted;
};

// Sub-code 33: the first field is a control's window handle.
struct ControlLink {
    HWND window;
};

}  // namespace Corv

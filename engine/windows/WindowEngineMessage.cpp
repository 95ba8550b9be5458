// Message 1046 on an engine window: per-window services run on the thread that owns the window,
// inside its message lock.
#include "engine/base/EngineMessage.h"
#include "engine/windows/DispatchContext.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/GlobalCallbackRuns.h"
#include "engine/windows/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr UINT kNoZ = SWP_NOMOVE | SWP_NOSIZE;

}  // namespace

// A case that returns true has set result as the sender's answer. Depending on wParam, lParam is a
// number, a handle or a pointer to a request. WindowMove, WindowResize and WindowResizeCanvas keep
// their request on their own stack, so those sub-codes must be sent and not posted: the pointer is
// good only while the sender waits.
bool DispatchContext::OnEngineMessage() {
    CEngineWindow* w = window;
    auto handleArg = reinterpret_cast<HWND>(lParam);
    auto value = static_cast<int32_t>(lParam);
    switch (wParam) {
        case kSubHoldPaint:
            w->Updates().SetPaintHeld(true);
            return false;
        case kSubRaiseEvent:
            // The marker is compared with the whole lParam, not the narrowed value, and stands for
            // event 15. The echo object lives just for this one raise, so a plain event number is
            // raised without it.
            if (lParam == kRaiseFromEventCallback) {
                const CGlobalCallbackEcho echo;
                engine->Windows().RaiseEvent(15, hwnd, record);
            } else {
                engine->Windows().RaiseEvent(value, hwnd, record);
            }
            return false;
        case kSubAddShadow:
            w->AddShadow(value);
            return false;
        // Acts on the current DC alone, whereas CEngineWindow::SetBkColor hands the colour to the
        // surface. The answer is 1 whatever GDI returns.
        case kSubSetBkColor:
            SetBkColor(w->Surface().CurrentDc(), static_cast<COLORREF>(value));
            result = 1;
            return true;
        case kSubSetTextColor:
            ::SetTextColor(w->Surface().CurrentDc(), static_cast<COLORREF>(value));
            result = 1;
            return true;
        case kSubSetFocus:
            SetFocus(handleArg);
            return false;
        case kSubCreateDc: {
            int32_t start = Platform::ClockMs();
            HDC dc = nullptr;
            // Retries until a DC is made, 10000 tries are used up or a try fails more than 200 ms
            // after the start. The clock is read only after a failure: one at 150 ms is tried
            // again, one at 201 ms ends the loop and the sender gets null.
            for (int tries = 0; tries < 10000 && dc == nullptr; ++tries) {
                dc = CreateCompatibleDC(reinterpret_cast<HDC>(lParam));
                if (dc == nullptr && Platform::ClockMs() - start > 200) break;
            }
            result = reinterpret_cast<LRESULT>(dc);
            return true;
        }
        case kSubCreateBitmap: {
            auto* request = reinterpret_cast<BitmapRequest*>(lParam);
            result = reinterpret_cast<LRESULT>(
                CreateCompatibleBitmap(request->dc, request->width, request->height));
            return true;
        }
        case kSubSetForeground:
            SetForegroundWindow(handleArg);
            return false;
        case kSubCapture:
            // The window is brought to the foreground first because Windows gives full mouse
            // capture only to a foreground window. SetCapture returns the previous owner and not
            // success, so GetCapture is asked whether the capture took hold.
            if (GetForegroundWindow() != hwnd) SetForegroundWindow(hwnd);
            SetCapture(handleArg);
            result = GetCapture() == handleArg ? 1 : 0;
            return true;
        case kSubReleaseCapture:
            ReleaseCapture();
            return false;
        case kSubNotify: {
            auto* note = reinterpret_cast<Notification*>(lParam);
            if (note == nullptr) return false;
            // Copied before the block is freed, because the event and the handler call below still
            // use its fields.
            const Notification block = *note;
            // A posted block was handed to this window, which frees it; a sent one lives on the
            // sender's stack (CEngineWindow::PostUserMessage / SendUserMessage).
            if (block.posted) delete note;
            if (block.fromOtherWindow) engine->Windows().RaiseEvent(22, hwnd, record);
            record->DispatchEvent(17, reinterpret_cast<intptr_t>(block.sender), block.value);
            return false;
        }
        case kSubEvent:
            RunWindowEventCallbacks(engine->Windows(), *record);
            return false;
        case kSubMove: {
            auto* p = reinterpret_cast<PositionRequest*>(lParam);
            SetWindowPos(hwnd, nullptr, p->x, p->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
            return false;
        }
        case kSubResize: {
            auto* size = reinterpret_cast<SizeRequest*>(lParam);
            // The sign of the height carries the notify flag: WindowResize with negate sends 600
            // as -600, which becomes height 600 with notify on. Zero could not carry a sign, and
            // WindowResize refuses heights below 1.
            bool notify = size->height < 0;
            return OnResizeRequest(size->width, notify ? -size->height : size->height, notify);
        }
        case kSubPacedUpdate:
            w->Updates().MarkDrawn();
            w->PacedUpdate(0, true, false);
            result = 1;
            return true;
        case kSubToTop:
            SetWindowPos(handleArg, HWND_TOP, 0, 0, 0, 0, kNoZ);
            return false;
        case kSubGrowCanvas: {
            // A surface that cannot grow (a size no bitmap can have) leaves the window as it was.
            auto* size = reinterpret_cast<SizeRequest*>(lParam);
            // The text rows are recomputed and the client cleared only once the canvas has grown.
            // On failure the 0 goes back to WindowResizeCanvas, which returns false.
            result = w->GrowBackBuffer(size->width, size->height) ? 1 : 0;
            if (result == 0) return true;
            w->RecomputeTextRows();
            w->ClearClient(-1, -1);
            return true;
        }
        case kSubBkMode:
            w->Surface().SetBkMode(value);
            return false;
        case kSubTopmost:
            SetWindowPos(handleArg, HWND_TOPMOST, 0, 0, 0, 0, kNoZ);
            return false;
        case kSubInvalidate:
            InvalidateRect(handleArg, nullptr, TRUE);
            return false;
        case kSubReleaseLink:
            OnReleaseLink();
            return false;
        case kSubAutoUpdateTick:
            // The tick never waits for the drawing lock, so a long drawing step cannot stall the
            // window's thread here. When the lock is busy the drawn mark stays set; it is cleared
            // only after a flush, under the same lock.
            if (CDrawLock lock(*w, kLockAutoUpdateTick, std::try_to_lock); lock) {
                w->FlushToWindow();
                w->Updates().ClearDrawn();
            }
            return false;
        case kSubSelectBitmap: {
            // A null handle means the surface's own back buffer is selected again, and the flag
            // below records which of the two is in use. SelectObject returns null on failure,
            // which gives the answer 0.
            HBITMAP bitmap = reinterpret_cast<HBITMAP>(lParam);
            CDrawingSurface& surface = w->Surface();
            HGDIOBJ previous =
                SelectObject(surface.CurrentDc(), bitmap != nullptr ? bitmap : surface.BackBuffer());
            surface.SetOwnBufferSelected(bitmap == nullptr);
            result = previous != nullptr ? 1 : 0;
            return true;
        }
        case kSubDwmFlush:
            // Blocks until the desktop compositor has presented the queued changes, so a sender
            // waits that long too.
            DwmFlush();
            result = 1;
            return true;
        case kSubNotTopmost:
            SetWindowPos(handleArg, HWND_NOTOPMOST, 0, 0, 0, 0, kNoZ);
            return false;
        case kSubMaximize:
            ShowWindow(handleArg, SW_MAXIMIZE);
            // Counted after ShowWindow, so that the tally is taken from the window's new state.
            engine->Windows().CountVisibleWindows(false);
            return false;
        case kSubMinimize:
            ShowWindow(handleArg, SW_MINIMIZE);
            engine->Windows().CountVisibleWindows(false);
            return false;
        case kSubToBottom:
            SetWindowPos(handleArg, HWND_BOTTOM, 0, 0, 0, 0, kNoZ);
            return false;
        case kSubBroadcast:
            record->DispatchEvent(26, value);
            return false;
        case kSubMoveChild: {
            auto* move = reinterpret_cast<ChildMoveRequest*>(lParam);
            SetWindowPos(move->window, nullptr, move->x, move->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return false;
        }
        default:
            return false;
    }
}

// Sub-code 25: resize the window (width and height are its rectangle's) and its canvas; with notify
// the handlers hear of it. The canvas of a window the user may resize never shrinks.
bool DispatchContext::OnResizeRequest(int32_t width, int32_t height, bool notify) {
    CEngineWindow* w = window;
    CWindowSize& size = w->Size();
    // A drawing area beyond the size limit is refused: the window stays as it is. The canvas grows
    // to the window's rectangle, or to the drawing area where the rectangle is past the limit.
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    // Takes the frame's share off the requested size. With an outer width of 816 and a client
    // width of 800 the frame is 16, so a request for 1016 leaves 1000 to draw on. The client
    // rectangle starts at 0, so its right edge is its width. The 64-bit sums keep extreme requests
    // from overflowing before the limit check.
    const int64_t clientWidth = int64_t{width} - (int64_t{outer.right} - outer.left - client.right);
    const int64_t clientHeight = int64_t{height} - (int64_t{outer.bottom} - outer.top - client.bottom);
    if (!CWindowSize::WithinLimit(clientWidth, clientHeight)) {
        result = 0;
        return true;
    }
    SIZE canvas{width, height};
    if (!CWindowSize::WithinLimit(width, height))
        canvas = SIZE{static_cast<int32_t>(clientWidth), static_cast<int32_t>(clientHeight)};
    // The flag is forced on while the canvas and window change, then put back on the failure path
    // and again before any handler runs. FitCanvas gets the saved value as an argument, since the
    // flag itself reads true by then.
    const bool savedResizable = size.UserResizable();
    size.SetUserResizable(true);
    if (!w->GrowBackBuffer(canvas.cx, canvas.cy)) {
        // No memory for the pixels the window shows: the window stays as it is.
        size.SetUserResizable(savedResizable);
        result = 0;
        return true;
    }
    // Set before SetWindowPos, which sends its size messages before it returns, so code run by
    // those messages can already see the flag.
    if (notify) size.SetEngineResize(true);
    size.FitCanvas(canvas.cx, canvas.cy, savedResizable);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    w->RecomputeTextRows();
    result = 1;
    size.SetUserResizable(savedResizable);
    if (notify) {
        // The handlers hear of the size when the window already has it, so no answer undoes the
        // change. A skip answer leaves before the resize is counted and event 13 is raised.
        int answer = record->DispatchEvent(25, width, height);
        if (answer == kHandlerSkip) {
            result = 0;
            return false;
        }
        size.CountResize();
        engine->Windows().RaiseEvent(13, hwnd, record);
        Repeat(answer, 25, width, height);
    }
    size.SetEngineResize(false);
    return true;
}

}  // namespace Corv

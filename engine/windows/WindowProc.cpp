// The engine window procedure: registration at WM_CREATE, the message lock, and the main handler
// that turns Windows messages into engine events for the handler objects.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/base/EngineMessage.h"
#include "engine/base/WindowDc.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/DispatchContext.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "engine/windows/WndShadow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Edge codes that WM_SIZING passes in wParam. The right, top and top-right edges have no constant
// here: OnSizing reaches them through its else branches.
constexpr UINT kSizeLeft = 1, kSizeTopLeft = 4, kSizeBottom = 6, kSizeBottomLeft = 7, kSizeBottomRight = 8;

// Groups a virtual key into the small number that OnKeyDown hands to the handler. Keys outside the
// list, letters and digits included, all come out as 13, so a handler that must tell them apart
// cannot use this value.
int KeyClass(WPARAM vk) {
    switch (vk) {
        case VK_SHIFT:
            return 0;
        case VK_CONTROL:
            return 1;
        case VK_MENU:
            return 2;
        case VK_PAUSE:
            return 3;
        case VK_CAPITAL:
            return 4;
        case VK_END:
            return 5;
        case VK_HOME:
            return 6;
        case VK_LEFT:
            return 7;
        case VK_UP:
            return 8;
        case VK_RIGHT:
            return 9;
        case VK_DOWN:
            return 10;
        case VK_INSERT:
            return 11;
        case VK_DELETE:
            return 12;
        default:
            return 13;
    }
}

// The cast to 16 bits keeps the sign, which matters for positions left of or above the primary
// monitor: 0xFFF6 comes out as -10, not 65526.
int16_t Low16(LPARAM v) {
    return static_cast<int16_t>(v & 0xFFFF);
}
int16_t High16(LPARAM v) {
    return static_cast<int16_t>((v >> 16) & 0xFFFF);
}

// Measures what the border and caption add around the client area. A client rectangle starts at
// 0,0, so its right and bottom are already its size: a window of 816 by 639 with a client area of
// 800 by 600 gives 16 and 39.
void FrameSize(HWND hwnd, int* width, int* height) {
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    *width = (window.right - window.left) - client.right;
    *height = (window.bottom - window.top) - client.bottom;
}

// A colour counts as unset when all three parts are negative, and is then returned as 0xFFFFFFFF,
// the value RegisterWindow tests for. One negative part alone does not make it unset.
COLORREF ColourOf(const RgbColor& c) {
    return c.r < 0 && c.g < 0 && c.b < 0 ? 0xFFFFFFFFu : c.ToColorRef();
}

}  // namespace

// Entry point that Windows calls. While the global engine pointer is null, messages get default
// handling and touch no engine state.
LRESULT CEngineWindows::UserWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CEngineCore* engine = GetEngineGlobals().engine.load();
    if (engine == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return engine->Windows().UserWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CEngineWindows::UserWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* stored = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pin must last for the whole message: OnDestroy removes the record from the engine while
    // this call still uses the record and its engine window.
    CRecordPin record = PinRecord(stored);
    const bool deleted = record && record->IsDeleted();
    // A deleted record is accepted for WM_DESTROY alone, so the teardown still runs while other
    // late messages get default handling. Messages that arrive before RegisterWindow has stored
    // the record in the user data also fail this test.
    bool usable = record && (record->InUse() || deleted) && !(deleted && message != WM_DESTROY) &&
                  record->win.engineWindow != nullptr;
    if (!usable) {
        switch (message) {
            case WM_CREATE: {
                auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
                auto* request =
                    create != nullptr ? static_cast<ControlRecord*>(create->lpCreateParams) : nullptr;
                // The creation request travels through lpCreateParams. Returning -1 from WM_CREATE
                // makes Windows destroy the new window and the create call return null, so a
                // failed registration leaves no half-built window behind.
                if (request != nullptr && request->type == kControlWindow &&
                    request->win.engineWindow != nullptr && !RegisterWindow(hwnd, *request))
                    return -1;  // creation fails
                break;
            }
            case WM_MOVE:
                m_lastPositionX = Low16(lParam);
                m_lastPositionY = High16(lParam);
                break;
            case WM_PAINT: {
                // Windows keeps generating WM_PAINT while an update region remains, so the region
                // has to be cleared even though there is nothing to draw.
                if (GetUpdateRect(hwnd, nullptr, FALSE)) CPaintDc validated(hwnd);
                return 0;
            }
            default:
                break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CEngineWindow* w = record->win.engineWindow;
    // Destruction skips HandleMessageLocked, so the message lock of the window is not taken here:
    // OnDestroy ends by calling Destroy on the very object that lock belongs to.
    if (message == WM_DESTROY) {
        DispatchContext context;
        context.Init(record->engine, record.get());
        return context.HandleMessage(record.get(), hwnd, message, wParam, lParam);
    }
    // A paint holds the drawing lock around the message lock: drawing steps of other threads wait.
    std::optional<CDrawLock> paintLock;
    // Gives up its time slice until the drawing lock is free, then takes it. The optional is
    // declared outside this block so that the lock lasts until HandleMessageLocked has returned,
    // and is let go after the message lock.
    if (message == WM_PAINT) {
        while (w->DrawLockHeld()) Sleep(0);
        paintLock.emplace(*w, kLockPaint);
    }
    return w->HandleMessageLocked(this, record.get(), hwnd, message, wParam, lParam);
}

LRESULT CEngineWindow::HandleMessageLocked(CEngineCore* engine, ControlRecord* record, HWND hwnd,
                                           UINT message, WPARAM wParam, LPARAM lParam) {
    // Handling a message can send another to the same window, as ShowWindow does in OnSize, so
    // this lock is entered again on the same thread and must allow it. Each message has its own
    // context, which keeps a nested one from overwriting the outer result and parameters.
    CMessageLock messageLock(*this);
    DispatchContext context;
    context.Init(engine, record);
    return context.HandleMessage(record, hwnd, message, wParam, lParam);
}

// WM_CREATE of a window built from a creation request, on the thread that creates it. False, with
// the request marked out of memory, when the window's drawing surface cannot be made.
bool CEngineWindows::RegisterWindow(HWND hwnd, ControlRecord& request) {
    CEngineWindow* w = request.win.engineWindow;
    CUpdateState& updates = w->Updates();
    m_lastCreatedWindow = hwnd;
    w->AttachHandle(hwnd);
    request.handle = hwnd;
    request.win.handle = hwnd;
    if (!w->InitDrawing(request.win.canvasWidth, request.win.canvasHeight)) {
        // The mark goes on the request because no record exists yet; the creator still holds the
        // request after the creation has failed.
        request.win.outOfMemory = 1;
        return false;
    }
    w->CloseState().SetKeepOpen(request.win.noClose);
    w->Size().SetUserResizable(request.win.resizable && !request.win.noSizing);
    // OnClose reads this later: of the windows it hides, those that count as primary and are not
    // kept open give their pixels back.
    w->CloseState().SetCountsAsPrimary(request.win.parentNumber <= 1 && !request.win.child &&
                                       request.id != -2);
    m_records.AddWindow(w);

    // From here on the record holds the window's state, not the request. The new id is copied back
    // so that the creator can read it from its request.
    ControlRecord* record = AddControlRecord(request, nullptr);
    request.id = record->id;
    switch (record->win.autoUpdate) {
        case 0:
            if (updates.Enabled()) {
                updates.SetImmediate(false);
                updates.SetMode(0);
                RemoveAutoUpdate(w);
            }
            break;
        case 2:
            w->SetAutoUpdate(true, true);
            break;
        case 3:
            w->SetAutoUpdate(true, false);
            updates.SetImmediate(true);
            updates.SetMode(2);
            break;
        // Any other value, 1 included, lands here. SetEnabled comes after RemoveAutoUpdate so that
        // updates end up enabled whatever the removal changed, and the flush then runs under the
        // drawing lock.
        default:
            if (updates.Enabled()) {
                updates.SetImmediate(false);
                updates.SetInterval(10);
                updates.SetMode(2);
                RemoveAutoUpdate(w);
                updates.SetEnabled(true);
                CDrawLock lock(*w, kLockAutoUpdateSwitch);
                w->FlushToWindow();
            }
            break;
    }
    record->win.handle = hwnd;
    record->win.self = record;
    w->AttachRecord(record);
    // This store switches the window over to DispatchContext. Messages sent to it earlier in this
    // function still take the default path in UserWindowProc, so the record must have its handle
    // and engine window attached before this line.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));

    COLORREF background = ColourOf(record->win.bgColor);
    // With two colours both go to ClearCanvas and SetBgColor is not called. With one, -1 stands
    // for the absent second colour, the same bits as the unset value of ColourOf.
    if (background != 0xFFFFFFFFu) {
        COLORREF second = ColourOf(record->win.bgColor2);
        if (second != 0xFFFFFFFFu) {
            w->ClearCanvas(static_cast<int32_t>(background), static_cast<int32_t>(second));
        } else {
            w->ClearCanvas(static_cast<int32_t>(background), -1);
            w->SetBgColor(background);
        }
    }
    // Overrides the autoUpdate choice made above: a request with autoUpdate 2 and noAutoUpdate set
    // ends with updates removed. Being placed after ClearCanvas, it lets the first clear run under
    // the earlier choice.
    if (record->win.noAutoUpdate && updates.Enabled()) {
        updates.SetImmediate(false);
        updates.SetMode(0);
        RemoveAutoUpdate(w);
    }
    COLORREF text = ColourOf(record->win.textColor);
    if (text != 0xFFFFFFFFu) w->SetTextColor(text);
    return true;
}

// ---- DispatchContext ---------------------------------------------------------------------------

void DispatchContext::Init(CEngineCore* owner, ControlRecord* forRecord) {
    engine = owner;
    record = forRecord;
    result = 0;
    hookSuppressed = false;
}

// Offers the message to the record's hook first, then to Handle, and last to DefWindowProcW. A
// hook answer of 1 or 2 ends the message at once; 3 asks for a second hook call, made when Handle
// has declined the message.
LRESULT DispatchContext::HandleMessage(ControlRecord* forRecord, HWND target, UINT msg, WPARAM wp,
                                       LPARAM lp) {
    record = forRecord;
    hwnd = target;
    message = msg;
    wParam = wp;
    lParam = lp;
    window = record->win.engineWindow;
    record->PrepareWindowHandler();
    record->PrepareSecondaryHandler();
    int hook = 0;
    if (!hookSuppressed) {
        LRESULT hookResult = 0;
        hook = record->CallMessageHook(message, wParam, lParam, &hookResult);
        if (hook == 2) return DefWindowProcW(hwnd, message, wParam, lParam);
        // The hook's result is cut to 32 bits and then sign-extended, so 0xFFFFFFFF from a hook
        // reaches Windows as -1 in a 64-bit process too.
        if (hook == 1) return static_cast<LRESULT>(static_cast<int32_t>(hookResult));
    }
    // True from Handle means that result is the final answer. On false any result already set is
    // dropped and the default procedure decides, as when OnSize sets 0 and the handler then
    // answers skip.
    if (Handle()) return result;
    if (!hookSuppressed && message != WM_DESTROY && message != WM_NCDESTROY && hook == 3) {
        LRESULT ignored = 0;
        record->CallMessageHook(message, wParam, lParam, &ignored);
    }
    hookSuppressed = false;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int DispatchContext::Deliver(int code, intptr_t a, intptr_t b, intptr_t c) {
    return record->DispatchEvent(code, a, b, c);
}

// Second half of a handler call: a handler that answered Deliver with kHandlerCallAgain gets the
// same event once more after the engine has done its own work. The answer to this second call is
// ignored.
void DispatchContext::Repeat(int answer, int code, intptr_t a, intptr_t b, intptr_t c) {
    if (answer != kHandlerCallAgain || !record->SetPrimarySecondCall()) return;
    record->DispatchEvent(code, a, b, c);
}

bool DispatchContext::Handle() {
    CEngineWindow* w = window;
    switch (message) {
        case WM_DESTROY:
            return OnDestroy();
        case WM_SIZE:
            return OnSize();
        case WM_PAINT:
            // The show request is cleared before the painting, so one raised by another thread
            // during the paint is not lost. When painting is held or updates are off, the update
            // region still has to be cleared or WM_PAINT would come again without end.
            if (!w->Updates().PaintHeld() && w->Updates().Enabled()) {
                w->Updates().SetShowRequest(false);
                w->PaintFromBuffer();
            } else {
                CPaintDc validated(hwnd);
            }
            result = 0;
            return true;
        case WM_CLOSE:
            return OnClose();
        // Tells Windows that the background is already erased. Otherwise the class brush could
        // fill the client area just before the buffer is copied over it, which shows as flicker.
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SHOWWINDOW:
            // Windows sends this message before the window becomes visible, so the pixels are back
            // by the time the first paint needs them.
            if (wParam != 0 && w->PixelsReleased()) engine->Windows().RestoreShownPixels(hwnd);
            if (CWndShadow* shadow = w->Shadow(); wParam != 0 && shadow != nullptr)
                shadow->ShowForOwner(hwnd);
            return false;
        case WM_DRAWITEM:
            return w->DrawControlItem(message, wParam, reinterpret_cast<DRAWITEMSTRUCT*>(lParam), &result);
        case WM_NOTIFY:
            return OnNotify();
        case WM_HSCROLL:
        case WM_VSCROLL:
            return OnSliderScroll();
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return OnControlColor();
        case WM_WINDOWPOSCHANGING:
            KeepClientInDrawableArea();
            return false;
        case WM_NCHITTEST:
            if (w->Input().DragByClient()) {
                result = DefWindowProcW(hwnd, message, wParam, lParam);
                // Reporting the client area as caption lets Windows move the window when it is
                // dragged there. Presses then arrive as WM_NCLBUTTONDOWN, which is why that case
                // delivers the button event itself.
                if (result == HTCLIENT) result = HTCAPTION;
                return true;
            }
            // The system's move loop can swallow the button release, so WM_NCLBUTTONUP may not
            // arrive. A hit test with the flag still set is taken as the end of the drag.
            if (w->Input().CaptionDrag()) {
                w->Input().SetCaptionDrag(false);
                engine->Windows().RestoreStatusWindow();
            }
            return false;
        case WM_NCMOUSEMOVE: {
            POINT p{Low16(lParam), High16(lParam)};
            ScreenToClient(hwnd, &p);
            Repeat(Deliver(6, p.x, p.y), 6, p.x, p.y);
            return false;
        }
        case WM_NCLBUTTONDOWN: {
            int answer = kHandlerNormal;
            if (w->Input().DragByClient()) {
                answer = Deliver(11, Low16(lParam), High16(lParam));
                if (answer == kHandlerSkip) return false;
            }
            // Must come before the default procedure runs: for a press on the caption it enters a
            // move loop that does not return until the button is released.
            engine->Windows().FlushBackBuffer();
            w->Input().SetCaptionDrag(true);
            Repeat(answer, 11, Low16(lParam), High16(lParam));
            return false;
        }
        case WM_NCLBUTTONUP:
            w->Input().SetCaptionDrag(false);
            engine->Windows().RestoreStatusWindow();
            return false;
        case WM_NCLBUTTONDBLCLK:
            // Claiming the message stops the default procedure from maximising or restoring the
            // window.
            if (!w->Input().AllowTitleDoubleClick()) {
                result = 0;
                return true;
            }
            return false;
        case WM_KEYDOWN:
            return OnKeyDown();
        case WM_CHAR:
            return OnChar();
        case WM_COMMAND:
            return OnCommand();
        case WM_SYSCOMMAND:
            return OnSysCommand();
        case WM_SIZING:
            return OnSizing();
        case WM_MOVING: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            POINT p{static_cast<int16_t>(r->left), static_cast<int16_t>(r->top)};
            HWND parent = GetParent(hwnd);
            // The handler gets parent client coordinates for a child window and screen coordinates
            // for others. The style test is needed because GetParent also returns the owner of a
            // popup, which is not a coordinate parent.
            if (parent != nullptr && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
            Repeat(Deliver(22, p.x, p.y), 22, p.x, p.y);
            return false;
        }
        case WM_ENTERSIZEMOVE:
            w->Size().SetInSizeMove(true);
            return false;
        case WM_EXITSIZEMOVE:
            w->Size().SetInSizeMove(false);
            // A whole drag counts as one resize, here at its end, while OnSize has already counted
            // each step as a size change.
            if (w->Size().SizeChangedInMove()) {
                w->Size().SetSizeChangedInMove(false);
                w->Size().CountResize();
                w->RecomputeTextRows();
                engine->Windows().RaiseEvent(13, hwnd, record);
            }
            return false;
        case WM_CAPTURECHANGED:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
            return OnMouse();
        case kEngineMessage:
            return OnEngineMessage();
        default:
            return false;
    }
}

bool DispatchContext::OnDestroy() {
    // Taken under the record lock: the program's thread may be removing the window meanwhile.
    const DataCallback<void> destroyed = engine->Windows().TakeDestroyCallback(*record);
    CEngineWindow* w = window;
    // The record goes before the callback runs and the engine window is destroyed last. Both
    // pointers stay valid after the removal through the pin held in UserWindowProc.
    engine->Windows().RemoveRecord(record);
    destroyed();
    if (destroyed.function != nullptr) engine->Windows().EndDestroyCallback(destroyed.data);
    // The memory of w is freed with the record, once no thread holds a pin on it.
    if (w != nullptr) w->Destroy();
    result = 0;
    return true;
}

// A window with a close control (its default button) answers a close by pressing that button, as
// a left button down and up through the button's own path, instead of closing: the close flags,
// the tallies and the close event stay untouched, so the program sees only the press. False when
// there is no control to press (none set, its record gone), or when the press itself asks to close
// the window (a button that closes its window): that close is an ordinary one.
bool DispatchContext::PressCloseControl(CCloseState& close) {
    if (close.Control() == nullptr || close.PressingControl()) return false;
    CRecordPin control = engine->PinRecord(close.Control());
    if (!control || control->handle == nullptr || control->IsDeleted()) return false;
    // SendMessageW returns after the button has handled the message, so the flag covers the whole
    // press. A WM_CLOSE sent from inside it finds the flag set and is not turned into another
    // press.
    close.SetPressingControl(true);
    SendMessageW(control->handle, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(control->handle, WM_LBUTTONUP, 0, 0);
    close.SetPressingControl(false);
    return true;
}

bool DispatchContext::OnClose() {
    CEngineWindow* w = window;
    int answer = Deliver(4);
    if (answer == kHandlerSkip) return false;  // DefWindowProcW destroys the window
    CCloseState& close = w->CloseState();
    result = 0;
    if (answer != kHandlerHandled && PressCloseControl(close)) return true;
    // Read before the flags below change, so both tallies go by the state the window had when the
    // close arrived.
    bool counts = close.Counted();
    close.RaiseExternalFlag();
    if (answer == kHandlerHandled) return true;
    if (!close.KeepOpen()) {
        close.SetRequested(true);
        if (counts) {
            engine->Windows().CloseTallies().CountCloseRequest();
        }
    }
    close.SetButtonPressed(true);
    if (counts) {
        engine->Windows().CloseTallies().CountCloseButton();
    }
    // A window that is kept open is hidden only if it counts as secondary. Hiding comes before the
    // release so that the window is off the screen when its buffer shrinks.
    if (close.AutoHide() && (!close.KeepOpen() || close.CountsAsSecondary())) {
        CEngineWindow::ShowWindowZ(w, false);
        // A program's window closed by its button is done with: its pixels go back to the system.
        if (!close.KeepOpen() && close.CountsAsPrimary()) engine->Windows().ReleaseClosedPixels(hwnd);
    }
    engine->Windows().CountVisibleWindows(true);
    if (CRecordPin own = engine->FindControlByHwnd(hwnd, false)) {
        engine->Windows().RaiseEvent(14, hwnd, own.get());
    } else if (CRecordPin first = engine->FindControl(0); first && first->type == kControlWindow) {
        engine->Windows().RaiseEvent(14, first->handle, first.get());
    }
    // True keeps WM_CLOSE from the default procedure, which would destroy the window. On this path
    // a close sets flags, raises an event and may hide the window, but its handle lives on.
    Repeat(answer, 4);
    return true;
}

bool DispatchContext::OnCommand() {
    CEngineWindow* w = window;
    int id = static_cast<int>(wParam & 0xFFFF);
    int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
    EngineServices& services = GetEngineServices();
    // Notification 1 marks a keyboard accelerator. TerminateProcess ends the program at once, with
    // no destructors or exit handlers run.
    if (notification == 1 && id == kBreakCommand && !engine->BreakDisabled() &&
        services.controlBreakEnabled != nullptr && services.controlBreakEnabled())
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    CRecordPin control = engine->FindControlByHwnd(reinterpret_cast<HWND>(lParam), false);
    if (control && control->type != kControlWindow) return OnControlCommand(*control.get(), notification);
    // What is left comes from menus, which send 0; accelerators and notifications without a
    // control record go to the default procedure.
    if (notification != 0) return false;
    int answer = Deliver(18, id);
    if (answer == kHandlerSkip) return false;
    result = 0;
    if (answer == kHandlerHandled) return true;
    w->MenuSelection().Select(id);
    engine->Windows().RaiseEvent(12, hwnd, record);
    Repeat(answer, 18, id);
    // Zero means that no menu item closes the window, so an item with id 0 cannot do so. The event
    // is raised a second time because the first went out before the close request was set.
    if (w->CloseState().MenuItem() != 0 && id == w->CloseState().MenuItem()) {
        w->SetCloseRequested();
        engine->Windows().RaiseEvent(12, hwnd, record);
    }
    return true;
}

bool DispatchContext::OnSysCommand() {
    int id = static_cast<int>(wParam);
    int answer = Deliver(19, id);
    if (answer == kHandlerSkip) return false;
    bool userItem = id >= 64 && id <= 114;
    int itemAnswer = kHandlerNormal;
    // Ids 64 to 114 are reported twice, under code 19 and then 20: an id of 70 gives both events,
    // an id of 32 just the first.
    if (userItem) {
        itemAnswer = Deliver(20, id);
        if (itemAnswer == kHandlerSkip) return false;
    }
    EngineServices& services = GetEngineServices();
    if (id == 32) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    if (id == 48 && services.showProcessWindow != nullptr) services.showProcessWindow();
    if (id == 16 && services.openInformationWindow != nullptr) services.openInformationWindow();
    if (answer == kHandlerCallAgain) {
        Repeat(answer, 19, id);
        if (userItem) Repeat(kHandlerCallAgain, 20, id);
    }
    return false;
}

bool DispatchContext::OnSize() {
    CEngineWindow* w = window;
    int width = static_cast<int>(lParam & 0xFFFF), height = static_cast<int>((lParam >> 16) & 0xFFFF);
    result = 0;
    if (wParam == SIZE_MINIMIZED) {
        engine->Windows().CountVisibleWindows(false);
    } else if (wParam == SIZE_MAXIMIZED) {
        RECT desktop{};
        GetClientRect(GetDesktopWindow(), &desktop);
        const CWindowSize& size = w->Size();
        // A desktop smaller than the buffer or canvas in either direction undoes the maximising: a
        // canvas 2560 wide on a desktop of 1920 goes back to normal size. ShowWindow sends a
        // WM_SIZE of its own, and that nested message does the remaining work.
        if (desktop.right < size.BackWidth() || desktop.bottom < size.BackHeight() ||
            desktop.right < size.CanvasWidth() || desktop.bottom < size.CanvasHeight()) {
            ShowWindow(hwnd, SW_SHOWNORMAL);
            engine->Windows().CountVisibleWindows(false);
            return true;
        }
        engine->Windows().CountVisibleWindows(false);
    }
    if (wParam != SIZE_MINIMIZED) {
        // The back buffer's pixels follow the window as it grows (the 16-bit sizes of the message
        // may be cut: the client rectangle is read again).
        RECT client{};
        GetClientRect(hwnd, &client);
        w->FitPixelsToClient(client.right, client.bottom);
    }
    int answer = Deliver(25, width, height);
    if (answer == kHandlerSkip) return false;
    // Outside a drag one message is one complete resize. The EngineResize flag keeps the engine's
    // own size changes out of the counts and is used up here, while the event is raised either
    // way.
    if (!w->Size().InSizeMove()) {
        if ((wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) && !record->beingBuilt &&
            answer != kHandlerHandled) {
            w->RecomputeTextRows();
            if (!w->Size().EngineResize()) {
                w->Size().CountResize();
                w->Size().CountSizeChange();
            }
            w->Size().SetEngineResize(false);
            engine->Windows().RaiseEvent(13, hwnd, record);
        }
    } else {
        w->RecomputeTextRows();
        // Leaves the resize count to WM_EXITSIZEMOVE: a drag with five WM_SIZE messages gives five
        // size changes and one resize.
        w->Size().SetSizeChangedInMove(true);
        w->Size().CountSizeChange();
        engine->Windows().RaiseEvent(13, hwnd, record);
    }
    Repeat(answer, 25, width, height);
    return true;
}

bool DispatchContext::OnSizing() {
    CEngineWindow* w = window;
    auto* r = reinterpret_cast<RECT*>(lParam);
    int width = static_cast<int16_t>(r->right) - r->left;
    int height = static_cast<int16_t>(r->bottom) - r->top;
    int answer = Deliver(24, width, height);
    if (answer == kHandlerSkip) return false;
    int frameW = 0, frameH = 0;
    FrameSize(hwnd, &frameW, &frameH);
    UINT edge = static_cast<UINT>(wParam);
    if (const CWindowSize& size = w->Size(); size.UserResizable()) {
        // In 64 bits: a program's largest and smallest sizes may be any int.
        const int64_t maxW = int64_t{size.CanvasWidth()} + frameW, minW = int64_t{size.MinWidth()} + frameW;
        const int64_t maxH = int64_t{size.CanvasHeight()} + frameH, minH = int64_t{size.MinHeight()} + frameH;
        // The limits are client sizes, so the frame was added to compare them with the outer
        // rectangle. With a canvas width of 800 and a frame of 16 the maximum is 816, and a drag
        // to 900 is cut to that.
        const int64_t clampedW = width > maxW ? maxW : width < minW ? minW : width;
        const int64_t clampedH = height > maxH ? maxH : height < minH ? minH : height;
        auto edgeAt = [](int64_t v) {
            return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        // The edge being dragged is the one corrected, so the opposite side stays put: dragging
        // the left edge with the right at 1000 and a width cut to 816 puts the left at 184.
        if (clampedW != width) {
            if (edge == kSizeLeft || edge == kSizeTopLeft || edge == kSizeBottomLeft)
                r->left = edgeAt(r->right - clampedW);
            else
                r->right = edgeAt(r->left + clampedW);
        }
        if (clampedH != height) {
            if (edge == kSizeBottom || edge == kSizeBottomLeft || edge == kSizeBottomRight)
                r->bottom = edgeAt(r->top + clampedH);
            else
                r->top = edgeAt(r->bottom - clampedH);
        }
    } else {
        // A window the user may not resize gets its current outer size back, measured from the
        // left and top of the proposed rectangle.
        RECT client{};
        GetClientRect(hwnd, &client);
        r->right = r->left + client.right + frameW;
        r->bottom = r->top + client.bottom + frameH;
    }
    Repeat(answer, 24, width, height);
    // TRUE tells Windows that the rectangle was processed, so the corrected edges are used.
    result = TRUE;
    return true;
}

bool DispatchContext::OnKeyDown() {
    int keyClass = KeyClass(wParam);
    int repeat = static_cast<int>(lParam & 15);
    int answer = Deliver(14, keyClass, repeat);
    // Skip keeps the key out of the input state and nothing more: the message still goes to the
    // default procedure, as it does after any other answer.
    if (answer != kHandlerSkip) {
        window->Input().NoteKey(wParam, lParam);
    }
    Repeat(answer, 14, keyClass, repeat);
    return false;
}

bool DispatchContext::OnChar() {
    int character = static_cast<int>(wParam & 0xFF);
    int repeat = static_cast<int>(lParam & 15);
    int answer = Deliver(3, character, repeat);
    // Stricter than OnKeyDown: an answer of handled also keeps the character from being noted and
    // its event from being raised.
    if (answer == kHandlerNormal || answer == kHandlerCallAgain) {
        window->Input().NoteCharacter(wParam, lParam);
        engine->Windows().RaiseEvent(21, hwnd, record);
    }
    Repeat(answer, 3, character, repeat);
    return false;
}

// DispatchContext::OnMouse is in windows/MouseInput.cpp.

void DispatchContext::KeepClientInDrawableArea() {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (pos == nullptr || (pos->flags & SWP_NOSIZE)) return;
    int frameW = 0, frameH = 0;
    FrameSize(hwnd, &frameW, &frameH);
    RECT current{};
    GetWindowRect(hwnd, &current);
    bool resizes = pos->cx != 0 || pos->cy != current.bottom - current.top;
    int drawableW = window->Size().DrawableWidth();
    int drawableH = window->Size().DrawableHeight();
    // An oversized request is refused whole, position included, not trimmed to fit. With a
    // drawable width of 1920 and a frame of 16, an outer width of 1936 passes and 1940 does not.
    // The 64-bit subtraction cannot overflow for extreme sizes.
    if (resizes && (int64_t{pos->cx} - frameW > drawableW || int64_t{pos->cy} - frameH > drawableH))
        pos->flags |= SWP_NOSIZE | SWP_NOMOVE;
}

}  // namespace Corv

// The status window: the hidden label window that takes engine-wide requests (message 1046 on the
// status window), its procedure, and the auto-update timer it runs. Its state: StatusWindow.h.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Runs the status window's side of the engine: a hidden label window whose procedure turns engine
// messages into work done on its own thread. CreateStatusWindow makes the label first, then the
// first engine window, and attaches the two through m_status. Messages enter by the static thunk,
// which finds the engine and passes them to StatusWindowProc; engine requests go on to
// OnStatusEngineMessage, where the sub-code decides how lParam is read. The auto-update timer is
// tied to the same window, so m_status must hold it before the timer can start, and each tick
// posts messages to the listed windows that are due.
char statusOptionText[512];

}  // namespace

CEngineWindow* CEngineWindows::CreateStatusWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  const char* title, const char* options) {
    // No WS_VISIBLE in the style, so the label stays hidden. It is owned by m_hiddenWindow and is
    // destroyed along with it.
    HWND label =
        CreateWindowExA(0, "ce_LabTevWin", title,
                        WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, x,
                        y, width, height, m_hiddenWindow, nullptr, m_instance, nullptr);
    if (label == nullptr) return nullptr;
    // Options too long for the buffer are cut at 511 characters. Null options become the text
    // "(null)", as a null pointer must not reach %s.
    snprintf(statusOptionText, sizeof statusOptionText, "initial border hide hidden title,%s",
             options != nullptr ? options : "(null)");
    CreateWindowFromOptions(0, x, y, width, height, title, statusOptionText);
    CRecordPin first = FindControl(0);
    CEngineWindow* result = first ? first->win.engineWindow : nullptr;
    CEngineWindow* listed = m_records.FirstWindow();
    // The first window in the record list is preferred; the window found under number 0 is
    // attached only when the list gives none. The return value is the latter in both cases.
    m_status.Attach(label, listed != nullptr ? listed : result);
    return result;
}

LRESULT CEngineWindows::StatusWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CEngineCore* engine = GetEngineGlobals().engine.load();
    // The pointer is loaded once, so the test and the call see the same engine. Messages that
    // arrive while no engine is set get default handling.
    if (engine == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return engine->Windows().StatusWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CEngineWindows::StatusWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            m_status.OnCreate(hwnd);
            break;
        // Returns without DefWindowProcW, so Paint itself has to validate the window, or Windows
        // would keep sending WM_PAINT.
        case WM_PAINT:
            m_status.Paint(hwnd);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            m_status.NoteMouse(lParam);
            break;
        // Nonzero tells Windows the background is already erased, so it is not filled before Paint
        // draws.
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            if (wParam == static_cast<WPARAM>(kAutoUpdateTimerId)) OnAutoUpdateTimer();
            break;
        case kEngineMessage:
            return OnStatusEngineMessage(hwnd, wParam, lParam);
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

// Sub-code 17: a compatible memory DC, retried until it succeeds, for at most 10000 tries or 200 ms.
HDC CreateDcRetried(HDC dc) {
    int32_t start = Platform::ClockMs();
    for (int tries = 0; tries < 10000; ++tries) {
        if (HDC created = CreateCompatibleDC(dc)) return created;
        // Checked only after a failed try, so at least one attempt is made however slow the clock
        // or the call.
        if (Platform::ClockMs() - start > 200) break;
        Sleep(0);
    }
    return nullptr;
}

}  // namespace

// A pointer passed in lParam must stay valid until its case has run. Cases that break end in
// DefWindowProcW, so their sender learns nothing from the result; the others return a handle or
// value of their own.
LRESULT CEngineWindows::OnStatusEngineMessage(HWND hwnd, WPARAM subCode, LPARAM lParam) {
    switch (subCode) {
        case kSubCreate:
            CreateStagedControl(reinterpret_cast<ControlRecord*>(lParam));
            break;
        case kSubRunFunction:
            RunCallOnGuiThread(reinterpret_cast<CrossThreadCall*>(lParam), false);
            break;
        case kSubEventWait:
            SuspendWaiterOnGuiThread(lParam);
            break;
        case kSubDestroyWindow:
            DestroyWindow(reinterpret_cast<HWND>(lParam));
            break;
        case kSubStartTimer:
            StartAutoUpdateTimer();
            break;
        case kSubCreateDc:
            return reinterpret_cast<LRESULT>(CreateDcRetried(reinterpret_cast<HDC>(lParam)));
        case kSubCreateBitmap: {
            auto* request = reinterpret_cast<BitmapRequest*>(lParam);
            return reinterpret_cast<LRESULT>(
                CreateCompatibleBitmap(request->dc, request->width, request->height));
        }
        // Answers 1 even when a null field kept the function from being called.
        case kSubCallWithDc: {
            auto* request = reinterpret_cast<DcCallRequest*>(lParam);
            if (request != nullptr && request->dc != nullptr && request->function != nullptr)
                request->function(request->dc);
            return 1;
        }
        case kSubCreateSection: {
            auto* request = reinterpret_cast<SectionRequest*>(lParam);
            BITMAPINFO info{};
            info.bmiHeader.biSize = 40;
            info.bmiHeader.biWidth = request->width;
            // A negative height makes the rows run from the top down: height 100 with topDown set
            // gives -100.
            info.bmiHeader.biHeight = request->topDown ? -request->height : request->height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            // Four bytes per pixel and no row padding at 32 bits: 64 x 100 gives 25600. The
            // absolute height keeps a negative one from wrapping the size.
            info.bmiHeader.biSizeImage =
                static_cast<DWORD>(request->width) * static_cast<DWORD>(std::abs(request->height)) * 4;
            info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 1000;
            void* bits = nullptr;
            // Only the bitmap handle goes back; the pixel address in bits is dropped here.
            return reinterpret_cast<LRESULT>(
                CreateDIBSection(request->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        }
        case kSubRunFunctionObject:
            RunCallOnGuiThread(reinterpret_cast<CrossThreadCall*>(lParam), true);
            // The result is read from the call record after the run, so the record must outlive
            // it.
            return reinterpret_cast<CrossThreadCall*>(lParam)->result;
        default:
            break;
    }
    return DefWindowProcW(hwnd, kEngineMessage, subCode, lParam);
}

// ---- Auto-update list and timer -----------------------------------------------------------------

bool CEngineWindows::AddAutoUpdate(CEngineWindow* window) {
    // Destroy marks the window before it removes it under the list's lock, so a window marked here
    // is never added back after its removal.
    return m_autoUpdates.Add(window, [window] { return window->IsDestroyed(); });
}

void CEngineWindows::RemoveAutoUpdate(CEngineWindow* window) {
    // The order matters: TakeTimerRunning is reached only when Remove returns true, so otherwise
    // the running flag is left as it was.
    if (m_autoUpdates.Remove(window) && m_autoUpdates.TakeTimerRunning())
        KillTimer(m_status.Window(), kAutoUpdateTimerId);
}

void CEngineWindows::StartAutoUpdateTimer() {
    if (m_autoUpdates.TimerRunning()) return;
    EngineServices& services = GetEngineServices();
    int32_t period = services.autoUpdatePeriod != nullptr ? services.autoUpdatePeriod() : 22;
    // The flag follows SetTimer's result, so after a failure the next request tries again. With no
    // callback given, ticks arrive as WM_TIMER in StatusWindowProc.
    m_autoUpdates.SetTimerRunning(
        SetTimer(m_status.Window(), kAutoUpdateTimerId, static_cast<UINT>(period), nullptr) != 0);
}

// Runs on the GUI thread. The windows due are posted their tick under the list's lock, so a window
// removed meanwhile is not touched.
void CEngineWindows::OnAutoUpdateTimer() {
    const int32_t now = Platform::ClockMs();
    m_autoUpdates.ForEach([now](CEngineWindow* w) {
        if (w == nullptr || !w->Updates().Drawn()) return;
        CUpdateState& updates = w->Updates();
        // With an interval of 50 and a last request at 1000, a tick at 1049 is skipped and one at
        // 1050 is due.
        if (now - updates.LastRequest() < updates.Interval()) return;
        // Stamped before the readiness checks, so a window that is due but not ready waits a whole
        // interval again.
        updates.Stamp(now);
        // Posted rather than sent, so the window's procedure does not run while the list's lock is
        // held.
        if (updates.BackBufferReady() && updates.Enabled() && w->Handle() != nullptr)
            PostMessageW(w->Handle(), kEngineMessage, kSubAutoUpdateTick, 0);
    });
}

// ---- Status drawing ------------------------------------------------------------------------------

void CEngineWindows::FlushBackBuffer() {
    m_status.Save();
}

void CEngineWindows::RestoreStatusWindow() {
    // The attached engine window, if there is one, is updated before the restore; the restore runs
    // either way.
    if (CEngineWindow* status = m_status.EngineWindow()) status->UpdateNow();
    m_status.Restore();
}

}  // namespace Corv

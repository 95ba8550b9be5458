// The status window: the hidden label window that takes engine-wide requests (message 1046 on the
// status window), its own procedure, the auto-update timer, and the hidden status engine window
// (record 0, window number 1), the default parent of every top-level window.
#include <cstdio>

#include "engine/EngineMessage.h"
#include "engine/EngineServices.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// CreateStatusWindow overwrites this buffer on each call; a list that does not fit in 511
// characters is cut there by snprintf.
char statusOptionText[512];

}  // namespace

// Needs the constructor to have run, since that registers the label's class and sets hiddenWindow
// and currentFont. The label comes first, so a failure there returns null before any window record
// is requested. A null result can also mean that record 0 or its engine window was not found,
// although the label exists.
CEngineWindow* CWinEngine::CreateStatusWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                              const char* title, const char* options) {
    // WM_CREATE reaches StatusWindowProc before this call returns, so with the global engine
    // pointer already set the memory DC and line height are ready afterwards. WS_VISIBLE is left
    // out, which keeps the label hidden.
    HWND label =
        CreateWindowExA(0, "ce_LabTevWin", title,
                        WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, x,
                        y, width, height, hiddenWindow, nullptr, instance, nullptr);
    if (label == nullptr) return nullptr;
    // The fixed words come before the caller's options: "abc" gives "initial border hide hidden
    // title,abc", and null options give the text "(null)" after the comma.
    snprintf(statusOptionText, sizeof statusOptionText, "initial border hide hidden title,%s",
             options != nullptr ? options : "(null)");
    CreateWindowFromOptions(0, x, y, width, height, title, statusOptionText);
    // Look-up ids are 0-based, so 0 is window number 1. The pin keeps the record's memory valid
    // while the engine window pointer is read.
    CRecordPin first = FindControl(0);
    CEngineWindow* result = first ? first->win.engineWindow : nullptr;
    statusFlag1 = 1;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        // The head of the window list is preferred; the window of record 0 only stands in when the
        // list is empty. The list may be read only under recordMutex.
        statusEngineWindow = windowList != nullptr ? windowList->window : result;
    }
    statusWindow = label;
    statusFlag2 = 1;
    statusWindowDc = GetDC(label);
    // The previous font is kept because a DC should get its original object back before it is
    // given up.
    statusOldFont = SelectObject(statusWindowDc, currentFont);
    ::SetTextColor(statusWindowDc, statusTextColor);
    ::SetBkColor(statusWindowDc, statusBgColor);
    // Status drawing goes straight to the label until FlushBackBuffer points statusDc at the
    // memory DC.
    statusDc = statusWindowDc;
    return result;
}

// A window procedure must be a plain function, so the engine object is fetched from the globals.
// While that pointer is null, messages, WM_CREATE included, get only the default handling.
LRESULT CWinEngine::StatusWindowProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWinEngine* engine = GetEngineGlobals().engine.load();
    if (engine == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return engine->StatusWindowProc(hwnd, message, wParam, lParam);
}

// Cases that break still pass through DefWindowProcW; painting, erasing and the engine message
// return their own result.
LRESULT CWinEngine::StatusWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // Stored here as well because later code in this procedure's time, before
            // CreateWindowExA returns, would otherwise find no handle; CreateStatusWindow then
            // stores the same one.
            statusWindow = hwnd;
            HDC dc = GetDC(hwnd);
            // The bitmap is made from the window's DC, not the memory DC: a new memory DC holds a
            // monochrome bitmap, and one made to match it would have no colours.
            statusBitmap = CreateCompatibleBitmap(dc, 10, 10);
            statusMemoryDc = CreateCompatibleDC(dc);
            statusOldBitmap = SelectObject(statusMemoryDc, statusBitmap);
            statusOldMemFont = SelectObject(statusMemoryDc, currentFont);
            RECT all{0, 0, 10, 10};
            FillRect(statusMemoryDc, &all, statusBrush);
            ::SetTextColor(statusMemoryDc, statusTextColor);
            ::SetBkColor(statusMemoryDc, statusBgColor);
            SIZE extent{};
            // The height depends on the font selected into the DC, so this has to follow the
            // selection of currentFont.
            GetTextExtentPoint32A(statusMemoryDc, "gH", 2, &extent);
            statusLineHeight = extent.cy;
            GetClientRect(hwnd, &statusClientRect);
            ReleaseDC(hwnd, dc);
            statusDrawn = 0;
            break;
        }
        case WM_PAINT: {
            // With no update region there is nothing to validate, so BeginPaint is not needed.
            if (!GetUpdateRect(hwnd, nullptr, FALSE)) return 0;
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client{};
            GetClientRect(hwnd, &client);
            // The first paint fills the client area with the background brush. Later paints copy
            // the memory DC, but only once statusDrawn is set; otherwise they draw nothing.
            // BeginPaint and EndPaint run in each case, since an area left invalid would bring
            // WM_PAINT back again and again.
            if (statusFirstPaint == 0) {
                FillRect(dc, &client, statusBrush);
                ++statusFirstPaint;
            } else if (statusDrawn.load()) {
                BitBlt(dc, 0, 0, client.right, client.bottom, statusMemoryDc, 0, 0, SRCCOPY);
            }
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            (message == WM_MOUSEMOVE ? statusMouseMoved : statusMousePressed) = 1;
            statusMouseEvent = 1;
            // The low word is x and the high word is y: an lParam of 0x00140032 gives x 50 and y
            // 20.
            statusMouseX = static_cast<int32_t>(lParam & 0xFFFF);
            statusMouseY = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
            break;
        case WM_ERASEBKGND:
            // Non-zero tells Windows the background is dealt with, so nothing is erased before
            // WM_PAINT draws.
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
    // The time is checked only after a failed try, so a DC that is obtained late is still
    // returned.
    int32_t start = Platform::ClockMs();
    for (int tries = 0; tries < 10000; ++tries) {
        if (HDC created = CreateCompatibleDC(dc)) return created;
        if (Platform::ClockMs() - start > 200) break;
        // Gives up the rest of the time slice, so other threads can run and perhaps release GDI
        // objects before the next try.
        Sleep(0);
    }
    return nullptr;
}

}  // namespace

// The sub-code decides what lParam is: a pointer to a request, a handle or a plain value. Requests
// are read in place, so they must stay valid until the message has been handled. Sub-codes that
// return a handle or a result need a sent message, because a posted one has no way to give it
// back. Those that break end in DefWindowProcW.
LRESULT CWinEngine::OnStatusEngineMessage(HWND hwnd, WPARAM subCode, LPARAM lParam) {
    switch (subCode) {
        case kSubCreate:
            // The outcome is not in the message result; for controls other than windows it is left
            // in the request's handle and creationFailed.
            CreateStagedControl(reinterpret_cast<ControlRecord*>(lParam));
            break;
        case kSubRunFunction:
            RunCallOnGuiThread(reinterpret_cast<CrossThreadCall*>(lParam), false);
            break;
        case kSubEventWait:
            SuspendWaiterOnGuiThread(lParam);
            break;
        case kSubDestroyWindow:
            // Windows lets only the thread that created a window destroy it, which is why other
            // threads have to ask through this message.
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
        case kSubCallWithDc: {
            auto* request = reinterpret_cast<DcCallRequest*>(lParam);
            if (request != nullptr && request->dc != nullptr && request->function != nullptr)
                request->function(request->dc);
            // The result is 1 even when the request, its DC or its function was null and nothing
            // was called.
            return 1;
        }
        case kSubCreateSection: {
            auto* request = reinterpret_cast<SectionRequest*>(lParam);
            BITMAPINFO info{};
            // 40 is the size in bytes of a BITMAPINFOHEADER.
            info.bmiHeader.biSize = 40;
            info.bmiHeader.biWidth = request->width;
            // In a DIB header a negative height means that the first row in memory is the top one;
            // a positive height means bottom-up.
            info.bmiHeader.biHeight = request->topDown ? -request->height : request->height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            // Four bytes per pixel keep each row aligned to 32 bits without padding: 100 by 50
            // gives 100 * 50 * 4 = 20000. The absolute height is used so that the size does not
            // turn negative.
            info.bmiHeader.biSizeImage =
                static_cast<DWORD>(request->width) * static_cast<DWORD>(std::abs(request->height)) * 4;
            info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 1000;
            void* bits = nullptr;
            return reinterpret_cast<LRESULT>(
                CreateDIBSection(request->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        }
        case kSubRunFunctionObject:
            RunCallOnGuiThread(reinterpret_cast<CrossThreadCall*>(lParam), true);
            // The result is read from the call structure after the function has run, so the sender
            // must keep that structure alive until its send returns.
            return reinterpret_cast<CrossThreadCall*>(lParam)->result;
        default:
            break;
    }
    return DefWindowProcW(hwnd, kEngineMessage, subCode, lParam);
}

// ---- Auto-update list and timer -----------------------------------------------------------------

bool CWinEngine::AddAutoUpdate(CEngineWindow* window) {
    std::lock_guard<std::mutex> lock(autoUpdateMutex);
    // Destroy marks the window before it removes it under this lock, so a window marked here is
    // never added back after its removal.
    if (window->IsDestroyed()) return false;
    // Adding a window twice succeeds and leaves one entry, so a single RemoveAutoUpdate is enough
    // to take it out.
    for (CEngineWindow* w : autoUpdateList)
        if (w == window) return true;
    if (autoUpdateList.size() >= kAutoUpdateMax) return false;
    // Room grows in fixed steps of kAutoUpdateStep: the constructor reserves 100, and adding the
    // 101st window reserves 200.
    if (autoUpdateList.size() == autoUpdateList.capacity())
        autoUpdateList.reserve(autoUpdateList.size() + kAutoUpdateStep);
    autoUpdateList.push_back(window);
    return true;
}

// Taking out the last window also stops the timer. For a window that is not in the list, empty
// stays false and the timer is left alone.
void CWinEngine::RemoveAutoUpdate(CEngineWindow* window) {
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(autoUpdateMutex);
        for (size_t i = 0; i < autoUpdateList.size(); ++i) {
            if (autoUpdateList[i] != window) continue;
            autoUpdateList.erase(autoUpdateList.begin() + static_cast<ptrdiff_t>(i));
            empty = autoUpdateList.empty();
            break;
        }
    }
    // The exchange lets just one caller see the running flag, so the timer is killed once even if
    // two threads get here together. autoUpdateMutex is already released at this point.
    if (empty && timerRunning.exchange(0)) KillTimer(statusWindow, kAutoUpdateTimerId);
}

// The answer holds only for the moment of the look-up; another thread can change the list as soon
// as the lock is released.
bool CWinEngine::InAutoUpdateList(CEngineWindow* window) {
    std::lock_guard<std::mutex> lock(autoUpdateMutex);
    for (CEngineWindow* w : autoUpdateList)
        if (w == window) return true;
    return false;
}

size_t CWinEngine::AutoUpdateCount() {
    std::lock_guard<std::mutex> lock(autoUpdateMutex);
    return autoUpdateList.size();
}

// OnStatusEngineMessage calls this on the status window's thread, as Windows requires for a timer
// tied to a window.
void CWinEngine::StartAutoUpdateTimer() {
    if (timerRunning.load()) return;
    EngineServices& services = GetEngineServices();
    // Without a period service the timer runs every 22 ms. This is only how often the list is
    // checked; each window's own interval is tested on the tick.
    int32_t period = services.autoUpdatePeriod != nullptr ? services.autoUpdatePeriod() : 22;
    // The flag stays 0 when SetTimer fails, so a later start request tries again.
    timerRunning = SetTimer(statusWindow, kAutoUpdateTimerId, static_cast<UINT>(period), nullptr) != 0;
}

// Runs on the GUI thread. The list is copied under its lock; a window removed meanwhile is skipped
// when its turn comes, because it is no longer in the list.
void CWinEngine::OnAutoUpdateTimer() {
    std::vector<CEngineWindow*> due;
    {
        std::lock_guard<std::mutex> lock(autoUpdateMutex);
        // One reading serves the whole pass, so the windows updated on this tick get the same time
        // stamp.
        int32_t now = Platform::ClockMs();
        for (CEngineWindow* w : autoUpdateList) {
            if (w == nullptr || !w->drawnSinceUpdate.load()) continue;
            // With an interval of 10 and a last request at 1000, a tick at 1008 skips the window
            // and one at 1010 lets it through.
            if (now - w->lastUpdateRequest.load() < w->autoUpdateInterval.load()) continue;
            // The times move on before the readiness test below, so a window that is not ready
            // gets no message now and waits a full interval before it is looked at again.
            w->lastUpdate = now;
            w->lastUpdateRequest = now;
            if (w->backBufferReady.load() && w->updateEnabled.load() && w->handle != nullptr)
                due.push_back(w);
        }
        // Posting only queues the message and does not run a window's procedure, so it can be done
        // under the lock. Holding the lock also means RemoveAutoUpdate cannot take a window out
        // between its selection and its message.
        for (CEngineWindow* w : due) PostMessageW(w->handle, kEngineMessage, kSubAutoUpdateTick, 0);
    }
}

// ---- Status drawing ------------------------------------------------------------------------------

void CWinEngine::FlushBackBuffer() {
    // GDI may hold back a thread's drawing in a batch; flushing first makes sure it has reached
    // the label before the copy reads it.
    GdiFlush();
    // The exchange comes last, so statusSaved is set only when both DCs exist. Further calls skip
    // the copy until RestoreStatusWindow clears the flag.
    if (statusWindowDc != nullptr && statusMemoryDc != nullptr && !statusSaved.exchange(1)) {
        RECT client{};
        GetClientRect(statusWindow, &client);
        BitBlt(statusMemoryDc, 0, 0, client.right, client.bottom, statusWindowDc, 0, 0, SRCCOPY);
        statusDc = statusMemoryDc;
    }
    GdiFlush();
}

void CWinEngine::RestoreStatusWindow() {
    // Only the drawing target is switched back; the memory DC's pixels are not copied to the label
    // here.
    if (statusSaved.exchange(0) && statusWindowDc != nullptr) statusDc = statusWindowDc;
}

int CWinEngine::WindowUseMemoryDC(int32_t windowNumber) {
    // Window numbers start at 1 and record ids at 0, so window 1 is record 0.
    CRecordPin record = FindControl(windowNumber - 1);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    CEngineWindow* w = record->win.engineWindow;
    // The mode is set even when there is no memory DC yet; the current DC changes only if one
    // exists.
    w->bufferMode = 2;
    if (w->memoryDc != nullptr) w->currentDc = w->memoryDc;
    return 1;
}

bool CWinEngine::SetWindowResizable(int32_t id, bool resizable) {
    CRecordPin record = FindControl(id);
    if (!record || record->win.engineWindow == nullptr) return false;
    HWND hwnd = record->handle;
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    // Only the sizing-frame bit changes; the other style bits are written back as they were read.
    SetWindowLongW(hwnd, GWL_STYLE, resizable ? style | WS_THICKFRAME : style & ~WS_THICKFRAME);
    record->win.engineWindow->userResizable = resizable ? 1 : 0;
    return true;
}

// Handles are gathered under recordMutex and the messages sent after it is released. A send waits
// for the receiving procedure, which could need the same lock and would then block for good.
void CWinEngine::BroadcastEvent(int32_t value) {
    std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        for (ControlRecord* r = recordHead; r != nullptr; r = r->next)
            if (r->IsLive() && r->type == kControlWindow && r->handle != nullptr)
                windows.push_back(r->handle);
    }
    for (HWND h : windows) SendMessageW(h, kEngineMessage, kSubBroadcast, value);
}

// A window can count as primary, secondary, both or neither. Minimised windows still count, since
// IsWindowVisible looks at the visible style and not at what is on the screen.
int CWinEngine::CountVisibleWindows(bool markAllClosed) {
    int32_t primary = 0, secondary = 0;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        for (EngineWindowNode* node = windowList; node != nullptr; node = node->next) {
            CEngineWindow* w = node->window;
            if (w == nullptr || w->handle == nullptr || !IsWindowVisible(w->handle)) continue;
            if (w->countsAsPrimary) ++primary;
            if (w->countsAsSecondary) ++secondary;
        }
    }
    visiblePrimary = primary;
    visibleSecondary = secondary;
    // allClosed is only ever set here, not cleared: a later call that finds a primary window
    // leaves it at 1.
    if (markAllClosed && primary == 0) allClosed = 1;
    return primary;
}

}  // namespace Corv

/*
 * Draws into a window through currentDc, normally a memory DC holding a 32-bit back buffer, and
 * copies that buffer to the screen. The constructor picks colours and font, InitDrawing then needs
 * a valid handle to build the DCs and buffer, and Destroy marks the window before releasing them.
 * A drawing step takes the drawing lock, draws, releases it and sets drawnSinceUpdate;
 * AutoUpdateTick then decides whether to flush. That lock is not re-entrant, so the tick and the
 * update methods that lock must be called without it.
 */
#include "engine/EngineWindow.h"

#include <sched.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/NamedColors.h"
#include "engine/EngineMessage.h"
#include "engine/WinEngine.h"
#include "engine/WndShadow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Arial 17 normal: the font of new windows (the default font of the engine's font list).
HFONT DefaultWindowFont() {
    // Created once and shared by all windows that fall back to it, so no single window may delete
    // it.
    static HFONT font =
        CreateFontA(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    return font;
}

// Tries 64 times at full speed for short holds, then yields the processor after each failed try. A
// thread that already holds the word would spin forever.
void SpinAcquire(std::atomic<int64_t>& word) {
    for (int tries = 0;; ++tries) {
        int64_t expected = 0;
        if (word.compare_exchange_weak(expected, 1, std::memory_order_acquire)) return;
        if (tries >= 64) sched_yield();
    }
}

}  // namespace

CEngineWindow::CEngineWindow(const ControlRecord& record, HWND parentWindow, CWinEngine* engine)
    : parentHandle(parentWindow), engine(engine) {
    scratch.assign(1001, 0);
    textBuffer.Reserve(2000, true);
    if (engine != nullptr) autoUpdateInterval = engine->defaultAutoUpdateInterval;
    int32_t now = Platform::ClockMs();
    lastUpdate = now;
    lastUpdateRequest = now;
    // Dialogs and windows asking for default colours follow the system button colours; the others
    // use the engine's named defaults.
    if (record.win.useDefaultColors || record.win.asDialog) {
        bgColor = GetSysColor(COLOR_BTNFACE);
        textColor = GetSysColor(COLOR_BTNTEXT);
        usingDefaultColors = 1;
    } else {
        bgColor = NamedColors::GetRgb("DefaultBgColor", nullptr);
        textColor = NamedColors::GetRgb("DefaultFgColor", nullptr);
    }
    // Owned by the window: whoever replaces it deletes the old one, and ReleaseSurfaces deletes
    // the last.
    bgBrush = CreateSolidBrush(bgColor);
    FontRecord* first = engine != nullptr ? engine->fonts.EnsureDefaultRecord() : nullptr;
    currentFont = first != nullptr ? first->normal : DefaultWindowFont();
    fontRecord = first;
    fontStackBase = currentFont;
    if (engine != nullptr) fontList = &engine->fontList;
}

CEngineWindow::~CEngineWindow() {
    // Does nothing if Destroy was already called, since the mark lets its body run once.
    Destroy();
    textBuffer.Free();
    textBuffer2.Free();
}

void CEngineWindow::Destroy() {
    // Marked first: drawing steps that take the drawing lock from now on return at once, and the
    // auto-update list refuses the window (AddAutoUpdate checks the mark under its own lock).
    if (destroyed.exchange(true)) return;  // already released
    if (engine == nullptr) return;
    if (handle != nullptr) engine->RemoveWindowEntries(handle);
    // The shadow's own hook on the window has let go of it at WM_DESTROY, before this runs.
    delete shadow.exchange(nullptr);
    // Automatic updates are switched off before the wait for a running paint, so that no new flush
    // is started by them while the surfaces go away.
    immediateUpdate = 0;
    autoUpdateMode = 0;
    engine->RemoveAutoUpdate(this);
    if (handle != nullptr) ShowWindow(handle, SW_HIDE);
    while (paintInProgress.load() != 0) Sleep(1);
    ReleaseSurfaces();
    {
        // UpdateNow walks this list under the same lock, so a node cannot be freed beneath it.
        std::lock_guard<std::mutex> lock(engine->RecordLock());
        for (EngineWindowNode* node = engine->windowList; node != nullptr; node = node->next) {
            if (node->window != this) continue;
            if (node->previous != nullptr) node->previous->next = node->next;
            if (node->next != nullptr) node->next->previous = node->previous;
            if (engine->windowList == node) engine->windowList = node->next;
            delete node;
            break;
        }
        for (ControlGroup* group = groups; group != nullptr;) {
            // Read before the delete, as the group's memory is gone afterwards.
            ControlGroup* next = group->next;
            delete group;
            group = next;
        }
        groups = nullptr;
    }
}

// Under the drawing lock, after a step that started before the mark has finished with them.
void CEngineWindow::ReleaseSurfaces() {
    CDrawLock lock(*this, kLockPaint);
    if (windowDc != nullptr) {
        // Stock objects take the place of the window's own font, brush and pen, because GDI
        // objects must not be deleted while selected into a DC.
        SelectObject(windowDc, GetStockObject(SYSTEM_FONT));
        SelectObject(windowDc, GetStockObject(BLACK_BRUSH));
        SelectObject(windowDc, GetStockObject(NULL_PEN));
    }
    if (memoryDc != nullptr && memoryDc != windowDc) {
        SelectObject(memoryDc, GetStockObject(SYSTEM_FONT));
        SelectObject(memoryDc, GetStockObject(BLACK_BRUSH));
        SelectObject(memoryDc, GetStockObject(NULL_PEN));
        // Frees the back buffer from its DC so that DeleteObject below can succeed.
        if (previousBitmap != nullptr) SelectObject(memoryDc, previousBitmap);
        DeleteDC(memoryDc);
    }
    if (backBuffer != nullptr) DeleteObject(backBuffer);
    if (bgBrush != nullptr) DeleteObject(bgBrush);
    if (windowDc != nullptr) ReleaseDC(handle, windowDc);
    // With the handles null, a later FlushToWindow finds nothing to copy and a second release has
    // nothing to free.
    memoryDc = windowDc = currentDc = nullptr;
    backBuffer = nullptr;
    bgBrush = nullptr;
    backBufferReady = 0;
}

// ---- Locks -----------------------------------------------------------------------------------

void CEngineWindow::AcquireDrawLock(int32_t owner) {
    // The tags are written before the lock is won, so drawLockOwner names the latest caller to
    // ask, who may still be waiting. Exclusion rests on drawLock alone.
    if (drawLock.load(std::memory_order_relaxed) != 0)
        drawLockPrevOwner.store(drawLockOwner.load(std::memory_order_relaxed), std::memory_order_relaxed);
    drawLockOwner.store(owner, std::memory_order_relaxed);
    SpinAcquire(drawLock);
}

bool CEngineWindow::TryAcquireDrawLock(int32_t owner) {
    int64_t expected = 0;
    // Here the tags change after success, so a failed try leaves them alone.
    if (!drawLock.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return false;
    drawLockPrevOwner.store(drawLockOwner.load(std::memory_order_relaxed), std::memory_order_relaxed);
    drawLockOwner.store(owner, std::memory_order_relaxed);
    return true;
}

// Re-entrant per thread through the owner id. A nested call gets took = false, which makes its
// ReleaseMessageLock do nothing, so the outermost call is the one that frees the lock.
void CEngineWindow::AcquireMessageLock(bool* took) {
    DWORD self = GetCurrentThreadId();
    *took = false;
    if (messageLockOwner.load(std::memory_order_acquire) == self) return;  // nested on this thread
    int32_t start = Platform::ClockMs();
    for (int iterations = 0;; ++iterations) {
        int64_t expected = 0;
        if (messageLock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) break;
        if (iterations % 1000 == 999) start = Platform::ClockMs();
        // Counts passes, not waits: once 50 ms have gone by since start, every further pass adds
        // one. The clock restarts after each 1000 passes.
        if (Platform::ClockMs() - start > 50) lockContention.fetch_add(1);
        if (iterations >= 64) sched_yield();
    }
    messageLockOwner.store(self, std::memory_order_release);
    *took = true;
}

void CEngineWindow::ReleaseMessageLock(bool took) {
    if (!took) return;
    // The owner is cleared before the lock is freed. In the other order, this store could wipe out
    // the id of a thread that had just taken the lock.
    messageLockOwner.store(0, std::memory_order_release);
    messageLock.store(0, std::memory_order_release);
}

// ---- Position and lines ----------------------------------------------------------------------

bool CEngineWindow::MoveTo(int32_t x, int32_t y, int32_t colour) {
    // A negative colour keeps the present pen colour. INT32_MIN in either coordinate means no
    // move, so such a call can change the colour alone.
    if (colour >= 0) penColor = static_cast<COLORREF>(colour);
    if (x == INT32_MIN || y == INT32_MIN) return true;
    posX = x;
    posY = y;
    posXf = static_cast<float>(x);
    posYf = static_cast<float>(y);
    CDrawLock lock(*this, kLockMoveTo);
    if (!lock) return false;
    // The origin is added for the DC only; posX and posY stay relative to it.
    MoveToEx(currentDc, x + originX, y + originY, nullptr);
    return true;
}

bool CEngineWindow::MoveToF(float x, float y, int32_t colour) {
    auto truncate = [](float v) -> int32_t {
        // Written as a negated range test so that NaN also fails it. Such values become INT32_MIN,
        // which MoveTo takes as no move.
        if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
        return static_cast<int32_t>(v);
    };
    MoveTo(truncate(x), truncate(y), colour);
    // MoveTo has stored whole numbers, so the fractions are put back afterwards. For x = 12.7 the
    // DC and posX get 12 while posXf keeps 12.7.
    if (x != -2147483648.0f && y != -2147483648.0f && truncate(x) != INT32_MIN && truncate(y) != INT32_MIN) {
        posXf = x;
        posYf = y;
    }
    return true;
}

namespace {

// Repeats a failed GDI call up to lineAttempts times with a pause after each failure, then gives
// up silently. The caller holds the drawing lock, so long pauses hold up other drawing too.
void RetriedLineTo(CEngineWindow& w, int32_t x, int32_t y) {
    for (int attempt = 0; attempt < w.lineAttempts; ++attempt) {
        if (::LineTo(w.currentDc, x + w.originX, y + w.originY)) return;
        Sleep(static_cast<DWORD>(w.linePauseMs));
    }
}

}  // namespace

bool CEngineWindow::LineTo(int32_t x, int32_t y, int32_t colour) {
    {
        CDrawLock lock(*this, kLockLineTo);
        if (!lock) return false;
        COLORREF c = colour < 0 ? penColor : static_cast<COLORREF>(colour);
        HPEN pen = CreatePen(PS_SOLID, penWidth, c);
        HGDIOBJ old = SelectObject(currentDc, pen);
        RetriedLineTo(*this, x, y);
        // The old pen goes back first, since a pen still selected cannot be deleted properly.
        SelectObject(currentDc, old);
        DeleteObject(pen);
    }
    drawnSinceUpdate = 1;
    // Called after the block has released the drawing lock, because Update takes that lock again.
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    while (DrawLockHeld()) Sleep(0);
    {
        CDrawLock lock(*this, kLockDrawLine);
        if (!lock) return false;
        COLORREF c = colour < 0 ? penColor : static_cast<COLORREF>(colour);
        HPEN pen = CreatePen(PS_SOLID, penWidth, c);
        HGDIOBJ old = SelectObject(currentDc, pen);
        // The start point is set under the same lock as the line, so another thread cannot move
        // the DC's position between the two.
        MoveToEx(currentDc, x1 + originX, y1 + originY, nullptr);
        RetriedLineTo(*this, x2, y2);
        SelectObject(currentDc, old);
        DeleteObject(pen);
    }
    drawnSinceUpdate = 1;
    AutoUpdateTick();
    return true;
}

// Takes no lock itself; ClearArea calls it with the drawing lock held. It returns false when the
// gradient function is not available.
bool CEngineWindow::FillVerticalGradient(COLORREF top, COLORREF bottom, bool useStoredSize) {
    if (engine == nullptr || engine->pGradientFill == nullptr) return false;
    RECT client{};
    GetClientRect(handle, &client);
    int32_t width = useStoredSize ? canvasWidth : client.right;
    int32_t height = useStoredSize ? canvasHeight : client.bottom;
    // Widens an 8-bit channel to the 16 bits TRIVERTEX wants: 0x80 becomes 0x8000. Red is in the
    // low byte of a COLORREF, hence the shifts 0, 8 and 16.
    auto channel = [](COLORREF c, int shift) { return static_cast<USHORT>(((c >> shift) & 0xFF) << 8); };
    TRIVERTEX vertices[2] = {
        {0, 0, channel(top, 0), channel(top, 8), channel(top, 16), 0},
        {width, height, channel(bottom, 0), channel(bottom, 8), channel(bottom, 16), 0},
    };
    GRADIENT_RECT rect{0, 1};
    return engine->pGradientFill(currentDc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V) != 0;
}

void CEngineWindow::SetOpaqueText(bool opaque) {
    SendMessageW(handle, kEngineMessage, kSubBkMode, opaque ? 2 : 1);
}

// ---- Updates ---------------------------------------------------------------------------------

bool CEngineWindow::FlushToWindow() {
    // Having no separate buffer counts as success, so FlushRetried stops at once instead of using
    // up its tries. The caller must hold the drawing lock.
    if (windowDc == nullptr || memoryDc == nullptr || memoryDc == windowDc) return true;
    RECT client{};
    GetClientRect(handle, &client);
    return BitBlt(windowDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY) != 0;
}

namespace {

// Yields between tries and gives up silently after 100 failures; needs the drawing lock.
void FlushRetried(CEngineWindow& w) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (w.FlushToWindow()) break;
        Sleep(0);
    }
}

}  // namespace

bool CEngineWindow::PacedUpdate(int32_t interval, bool pending, bool keepLock) {
    if (pending) drawnSinceUpdate = 1;
    int32_t now = Platform::ClockMs();
    lastUpdateRequest = now;
    // With an interval of 10 and the last update at 1000, a call at 1008 returns false and one at
    // 1010 goes on. The request time is recorded in both cases.
    if (now - lastUpdate.load() < interval) return false;
    if (!updateEnabled.load() || !backBufferReady.load()) return false;
    lastUpdate = now;
    if (keepLock) {
        // The caller holds the drawing lock and has checked the window.
        FlushRetried(*this);
    } else {
        // Taken here only when the caller does not hold it; locking twice on one thread would
        // hang.
        CDrawLock lock(*this, kLockUpdate);
        if (!lock) return false;
        FlushRetried(*this);
    }
    drawnSinceUpdate = 0;
    return true;
}

void CEngineWindow::AutoUpdateTick() {
    // Immediate mode comes first and ignores the interval. The skip flag is cleared even if no
    // update follows, so it covers exactly one tick.
    if (immediateUpdate.load()) {
        bool skip = skipNextUpdate != 0;
        skipNextUpdate = 0;
        if (!skip && updateEnabled.load() && backBufferReady.load()) Update(true, true);
        return;
    }
    int32_t interval = autoUpdateInterval.load();
    // Interval 0 is what SetAutoUpdate stores for timer-driven windows, so drawing steps leave
    // those to the timer.
    if (autoUpdateMode.load() != 0 && interval > 0 && Platform::ClockMs() - lastUpdate.load() >= interval &&
        updateEnabled.load() && backBufferReady.load())
        Update(true, true);
}

// True does not mean that something was copied: it is also returned when updates are off or not
// yet due. False means the window is destroyed or the lock was refused.
bool CEngineWindow::Update(bool ifDrawn, bool force) {
    if (IsDestroyed()) return false;
    if (autoUpdateMode.load() == 0 && !force) return true;
    // Fresh drawing is flushed at once whatever the interval; otherwise PacedUpdate applies it. If
    // updates are disabled, the drawn flag stays set for a later call.
    if (ifDrawn && drawnSinceUpdate.load()) {
        if (updateEnabled.load() && backBufferReady.load()) {
            int32_t now = Platform::ClockMs();
            lastUpdate = now;
            lastUpdateRequest = now;
            CDrawLock lock(*this, kLockUpdate);
            if (!lock) return false;
            FlushRetried(*this);
            drawnSinceUpdate = 0;
        }
        return true;
    }
    PacedUpdate(autoUpdateInterval.load(), false, false);
    return true;
}

int CEngineWindow::SetAutoUpdate(bool on, bool timerDriven) {
    // Returns 1 for a refused request as well, so the result does not tell whether the mode
    // changed.
    if (!updateEnabled.load() || engine == nullptr || IsDestroyed()) return 1;
    immediateUpdate = 0;
    if (!on) {
        autoUpdateMode = 0;
        engine->RemoveAutoUpdate(this);
        return 1;
    }
    autoUpdateInterval = 10;
    autoUpdateMode = 2;
    if (timerDriven) {
        if (engine->AddAutoUpdate(this)) {
            if (!engine->AutoUpdateTimerRunning())
                SendMessageW(engine->statusWindow, kEngineMessage, kSubStartTimer, 0);
        }
        // Replaces the 10 set above, which stays in force for windows updated from their own
        // drawing calls.
        autoUpdateInterval = 0;
    } else {
        engine->RemoveAutoUpdate(this);
    }
    updateEnabled = 1;
    CDrawLock lock(*this, kLockAutoUpdateSwitch);
    // Copies what was drawn before the switch, so the screen does not wait for the first automatic
    // update.
    if (lock) FlushToWindow();
    return 1;
}

// BeginPaint and EndPaint are called even with nothing to copy, because BeginPaint validates the
// update region and Windows would otherwise keep sending WM_PAINT.
void CEngineWindow::PaintFromBuffer() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle, &paint);
    if (dc != nullptr && memoryDc != nullptr && memoryDc != windowDc) {
        RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc, r.left, r.top, SRCCOPY);
    }
    EndPaint(handle, &paint);
}

// ---- Showing ---------------------------------------------------------------------------------

bool CEngineWindow::ShowWindowZ(CEngineWindow* window, bool show) {
    if (window == nullptr || window->handle == nullptr) return false;
    HWND self = window->handle;
    // Nothing is sent or recounted when the window is already in the wanted state.
    if ((IsWindowVisible(self) != 0) == show) return true;
    window->showRequest = 1;
    ShowWindow(self, show ? SW_SHOW : SW_HIDE);
    CWinEngine* engine = window->engine;
    if (engine == nullptr) return true;
    engine->CountVisibleWindows(false);
    HWND foreground = GetForegroundWindow();
    // Goes through the top-level windows from the top down and skips those that are not engine
    // windows. When showing, it stops at the window itself or at the first visible unmarked one
    // above it. When hiding, the first other visible unmarked window is told to take the focus.
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        CRecordPin record = engine->FindControlByHwnd(h, false);
        if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) continue;
        CEngineWindow* other = record->win.engineWindow;
        bool visible = IsWindowVisible(h) != 0;
        if (show) {
            if (h == self) {
                if (foreground != self)
                    SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(self));
                break;
            }
            if (!visible || other->marker) continue;
            if (h == foreground) break;
            SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(self));
            break;
        }
        if (visible && !other->marker && h != self) {
            SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(h));
            break;
        }
    }
    // The shadow waits until the window has been shown, and is requested only if none exists yet.
    if (window->shadowRequest > 0 && window->shadow == nullptr)
        SendMessageW(self, kEngineMessage, kSubAddShadow, window->shadowRequest > 1 ? 1 : 0);
    return true;
}

// ---- Drawing set-up ----------------------------------------------------------------------------

HBITMAP CEngineWindow::CreateDibSection(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    // Sizes below 1 are raised to 1, so a window with an empty client still gets a bitmap. The
    // negative height below makes the rows run from top to bottom.
    info.bmiHeader.biWidth = width < 1 ? 1 : width;
    info.bmiHeader.biHeight = -(height < 1 ? 1 : height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

bool CEngineWindow::InitDrawing(int32_t width, int32_t height) {
    windowDc = GetDC(handle);
    GetClientRect(handle, &clientRect);
    clientWidth = clientRect.right;
    clientHeight = clientRect.bottom;
    // One zero is enough to take both sizes from the client area.
    if (width == 0 || height == 0) {
        width = clientRect.right;
        height = clientRect.bottom;
    }
    backBuffer = CreateDibSection(width, height);
    backWidth = canvasWidth = width;
    backHeight = canvasHeight = height;
    minWidth = minHeight = 0;
    // SendMessage waits for the reply, so the DC is made on the status window's thread before this
    // goes on. The status window itself, or a window without an engine, creates it directly.
    if (engine != nullptr && engine->statusWindow != nullptr && engine->statusWindow != handle)
        memoryDc = reinterpret_cast<HDC>(SendMessageW(engine->statusWindow, kEngineMessage, kSubCreateDc,
                                                      reinterpret_cast<LPARAM>(windowDc)));
    else
        memoryDc = CreateCompatibleDC(windowDc);
    // Whatever was created stays in the members, where ReleaseSurfaces finds it.
    if (memoryDc == nullptr || backBuffer == nullptr) return false;
    previousBitmap = SelectObject(memoryDc, backBuffer);
    previousMemFont = SelectObject(memoryDc, currentFont);
    previousWinFont = SelectObject(windowDc, currentFont);
    RECT all{0, 0, width, height};
    // A new DIB section starts out black, so it is filled before anything can copy it to the
    // screen.
    FillRect(memoryDc, &all, bgBrush);
    for (HDC dc : {memoryDc, windowDc}) {
        ::SetTextColor(dc, textColor);
        ::SetBkColor(dc, bgColor);
        SetBkMode(dc, TRANSPARENT);
    }
    // The engine's default fonts, registered by name in its font list on first use.
    GetFont("Arial,15", "Default", 1);
    sliderTextFont = GetFont("Arial,13", "DefaultSliderText", 1);
    buttonTextFont = GetFont("Arial,13", "DefaultButtonText", 1);
    UpdateTextMetrics(memoryDc, false);
    currentDc = memoryDc;
    // Set once the DCs, bitmap and fonts are in place, because the update methods take it as leave
    // to copy.
    backBufferReady = 1;
    bufferMode = 2;
    text.cursorX = text.cursorY = 0;
    return true;
}

bool CEngineWindow::GrowBackBuffer(int32_t width, int32_t height) {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock || !ownBufferSelected || memoryDc == nullptr) return false;
    if (width <= backWidth && height <= backHeight) return true;
    // Each side keeps the larger value, so the buffer never shrinks: 800 x 600 asked for 1000 x
    // 500 becomes 1000 x 600.
    int32_t newWidth = width > backWidth ? width : backWidth;
    int32_t newHeight = height > backHeight ? height : backHeight;
    HBITMAP bigger = CreateDibSection(newWidth, newHeight);
    if (bigger == nullptr) return false;
    HDC scratchDc = CreateCompatibleDC(windowDc);
    HGDIOBJ old = SelectObject(scratchDc, bigger);
    RECT all{0, 0, newWidth, newHeight};
    FillRect(scratchDc, &all, bgBrush);
    BitBlt(scratchDc, 0, 0, backWidth, backHeight, memoryDc, 0, 0, SRCCOPY);
    // A bitmap can be selected into one DC at a time, so it leaves the scratch DC before entering
    // memoryDc. The old buffer is deleted after it has been replaced there.
    SelectObject(scratchDc, old);
    DeleteDC(scratchDc);
    SelectObject(memoryDc, bigger);
    DeleteObject(backBuffer);
    backBuffer = bigger;
    backWidth = newWidth;
    backHeight = newHeight;
    return true;
}

void CEngineWindow::UpdateTextMetrics(HDC dc, bool keepClientRect) {
    // A null dc means borrow the window's own and give it back below.
    bool own = dc == nullptr;
    if (own) dc = GetDC(handle);
    HGDIOBJ old = SelectObject(dc, currentFont);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"gH", 2, &extent);
    text.lineHeight = extent.cy;
    text.halfCharWidth = extent.cx / 2;
    SelectObject(dc, old);
    if (own) ReleaseDC(handle, dc);
    if (!keepClientRect) {
        GetClientRect(handle, &clientRect);
        clientWidth = clientRect.right;
        clientHeight = clientRect.bottom;
    }
    text.textArea = text.clipOn ? text.clipRect : clientRect;
    // These values stand when the line height is 0, which avoids a division by zero. With a text
    // area bottom of 300 and a line height of 17 there are 17 rows and a remainder of 11.
    text.rows = 1;
    text.remainder = 1;
    if (text.lineHeight > 0) {
        text.rows = text.textArea.bottom / text.lineHeight;
        text.remainder = text.textArea.bottom % text.lineHeight;
    }
}

void CEngineWindow::RecomputeTextRows() {
    GetClientRect(handle, &clientRect);
    clientWidth = clientRect.right;
    clientHeight = clientRect.bottom;
    // Passes true because the client size has just been read.
    UpdateTextMetrics(nullptr, true);
}

namespace {

// Chooses among four cases: a new solid colour, a new gradient, the stored gradient again, or the
// stored solid colour. A non-negative colour2 selects a gradient. It does not flush;
// drawnSinceUpdate leaves that to a later update.
void ClearArea(CEngineWindow& w, int32_t owner, const RECT& area, int32_t colour, int32_t colour2,
               bool canvas) {
    CDrawLock lock(w, owner);
    if (!lock) return;
    w.text.cursorX = w.text.cursorY = 0;
    if (colour >= 0 && colour2 < 0) {
        w.bgColor = static_cast<COLORREF>(colour);
        HBRUSH brush = CreateSolidBrush(w.bgColor);
        for (HDC dc : {w.memoryDc, w.windowDc}) {
            if (dc == nullptr) continue;
            // The new brush is selected into both DCs before the old one is deleted, since that
            // may still be selected there.
            SelectObject(dc, brush);
            SetBkColor(dc, w.bgColor);
        }
        if (w.bgBrush != nullptr) DeleteObject(w.bgBrush);
        w.bgBrush = brush;
        FillRect(w.currentDc, &area, brush);
        w.gradientBackground = 0;
    } else if (colour2 >= 0) {
        // A missing top colour counts as 0, which is black.
        w.gradientTop = static_cast<COLORREF>(colour < 0 ? 0 : colour);
        w.gradientBottom = static_cast<COLORREF>(colour2);
        w.gradientBackground = 1;
        w.FillVerticalGradient(w.gradientTop, w.gradientBottom, canvas);
    } else if (w.gradientBackground) {
        w.FillVerticalGradient(w.gradientTop, w.gradientBottom, canvas);
        // Areas such as the band cleared by NextLine need one solid brush, so the two ends are
        // averaged per channel: 0 and 255 give 127. Each mean stays within a byte and cannot spill
        // into the next channel.
        auto mean = [&](int shift) {
            return (((w.gradientTop >> shift) & 0xFF) + ((w.gradientBottom >> shift) & 0xFF)) / 2;
        };
        if (w.bgBrush != nullptr) DeleteObject(w.bgBrush);
        w.bgBrush = CreateSolidBrush(mean(0) | mean(8) << 8 | mean(16) << 16);
    } else {
        if (w.bgBrush != nullptr) DeleteObject(w.bgBrush);
        // Rebuilt from bgColor because SetBgColor changes the colour without touching the brush.
        w.bgBrush = CreateSolidBrush(w.bgColor);
        FillRect(w.currentDc, &area, w.bgBrush);
    }
    w.text.pendingText = 0;
    w.text.currentLineHeight = 0;
    w.text.cursorX = w.text.cursorY = 0;
    w.drawnSinceUpdate = 1;
}

}  // namespace

void CEngineWindow::ClearClient(int32_t colour, int32_t colour2) {
    RECT client{};
    GetClientRect(handle, &client);
    ClearArea(*this, kLockClearClient, client, colour, colour2, false);
}

void CEngineWindow::ClearCanvas(int32_t colour, int32_t colour2) {
    // Covers the whole back buffer, which may be larger than the client area that ClearClient
    // uses.
    RECT all{0, 0, backWidth, backHeight};
    ClearArea(*this, kLockClearCanvas, all, colour, colour2, true);
}

void CEngineWindow::SetBgColor(COLORREF colour) {
    // Text backgrounds change at once, but bgBrush keeps the old colour until the next clear.
    bgColor = colour;
    for (HDC dc : {memoryDc, windowDc})
        if (dc != nullptr) ::SetBkColor(dc, colour);
}

void CEngineWindow::SetTextColor(COLORREF colour) {
    textColor = colour;
    for (HDC dc : {memoryDc, windowDc})
        if (dc != nullptr) ::SetTextColor(dc, colour);
}

void CEngineWindow::SetCloseRequested() {
    // Sets a mark for IsClosing to report; the window is not closed here.
    closeRequested = 1;
}

bool CEngineWindow::EventPending(CEngineWindow* window, bool peek) {
    if (window == nullptr || window->engine == nullptr) return false;
    if (peek) return window->engine->eventPending.load() != 0;
    // The flag belongs to the engine, so taking it through one window consumes the event for the
    // others and for WaitForWindowEvent.
    return window->engine->eventPending.exchange(0) != 0;
}

int CEngineWindow::NextLine(CEngineWindow* w) {
    if (w == nullptr) return 0;
    TextState& t = w->text;
    // A line with taller content than the current font moves the cursor by that greater height.
    // The return value is still the plain line height, not the step.
    int32_t tallest = t.lineHeight > t.currentLineHeight ? t.lineHeight : t.currentLineHeight;
    int32_t step = t.lineGap + tallest;
    // With a clip region and no scrolling inside it, the cursor stays where it is.
    if (t.clipRegion != nullptr && !t.scrollInside) return t.lineHeight;
    int32_t bottom = w->originY + t.cursorY + step;
    // With a client bottom of 100, origin 0 and a step of 20, a cursor at 70 gives 90, which fits,
    // so it moves to 90.
    if (bottom <= w->clientRect.bottom || t.noScroll) {
        t.cursorY += step;
        t.currentLineHeight = 0;
        return t.lineHeight;
    }
    // Continuing that example, the cursor at 90 gives 110 and an overflow of 10. The picture moves
    // up by 10, the cursor goes to 80, and the band from 80 to 100 is cleared for the new line.
    int32_t overflow = bottom - w->clientRect.bottom;
    // A cursor far below the client would otherwise scroll away more than one line.
    if (overflow > step) overflow = step;
    ScrollDC(w->currentDc, 0, -overflow, &w->clientRect, &w->clientRect, nullptr, nullptr);
    t.cursorY = w->clientRect.bottom - w->originY - step;
    // Takes effect when originY is negative, which would put the cursor lower than one step above
    // the client bottom.
    if (t.clipRegion == nullptr && t.cursorY > w->clientRect.bottom - step)
        t.cursorY = w->clientRect.bottom - step;
    RECT band{w->clientRect.left, w->originY + t.cursorY, w->clientRect.right, w->clientRect.bottom};
    FillRect(w->currentDc, &band, w->bgBrush);
    t.pendingText = 0;
    t.currentLineHeight = 0;
    w->textBuffer.Init();
    return t.lineHeight;
}

}  // namespace Corv

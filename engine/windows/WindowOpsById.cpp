// The engine's operations on windows named by id or number: geometry and the limits of user sizing,
// the drawing surface and its buffering mode, window flags, showing, enabling and shadows, the
// drawing front ends, the paint hold, the tallies, capture release and updating every window.
//
// Every operation runs on the caller's thread. It finds the live window record first (pinned, so
// the engine window stays valid memory while it is used) and gives false, 0 or a zero pair without
// one. Work that belongs to the GUI thread goes there with message 1046; the sends wait for it and
// are never made with a list lock or a drawing lock held.
#include <cstring>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// The live window record of the id with its engine window; empty otherwise.
CRecordPin LiveWindow(CEngineCore& engine, RecordId id) {
    CRecordPin record = engine.FindControl(id.value);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return CRecordPin();
    return record;
}

CRecordPin LiveWindow(CEngineCore& engine, ControlNumber number) {
    CRecordPin record = engine.FindControlOfType(number, kControlWindow);
    if (!record || record->win.engineWindow == nullptr) return CRecordPin();
    return record;
}

// The engine window that owns a live record of any type: a window's own, a control's window.
CEngineWindow* OwningWindow(const ControlRecord& record) {
    return record.type == kControlWindow ? record.win.engineWindow : record.window;
}

}  // namespace

// ---- Geometry and sizing -------------------------------------------------------------------------

bool CEngineWindows::WindowMove(RecordId id, int32_t x, int32_t y) {
    CRecordPin record = FindControl(id.value);
    if (!record) return false;
    record->win.movePoint = POINT{x, y};
    PositionRequest point{x, y};
    SendMessageW(record->handle, kEngineMessage, kSubMove, reinterpret_cast<LPARAM>(&point));
    if (!record->win.redrawSuppressed) {
        record->UpdateRect(false);
        SendMessageW(record->handle, kEngineMessage, kSubInvalidate,
                     reinterpret_cast<LPARAM>(record->handle));
    }
    return true;
}

bool CEngineWindows::WindowSetMaxSize(RecordId id, SIZE size) {
    if (size.cx < 0 || size.cy < 0) return false;
    CRecordPin record = FindControl(id.value);
    CEngineWindow* w = record ? OwningWindow(*record.get()) : nullptr;
    if (w == nullptr) return false;
    w->Size().SetCanvas(size.cx, size.cy);
    return true;
}

bool CEngineWindows::WindowSetMinSize(RecordId id, SIZE size) {
    if (size.cx < 0 || size.cy < 0) return false;
    CRecordPin record = FindControl(id.value);
    CEngineWindow* w = record ? OwningWindow(*record.get()) : nullptr;
    if (w == nullptr) return false;
    w->Size().SetMin(size.cx, size.cy);
    return true;
}

SIZE CEngineWindows::WindowGetCanvasSize(RecordId id) {
    CRecordPin record = LiveWindow(*this, id);
    return record ? record->win.engineWindow->GetBackBufferSize() : SIZE{0, 0};
}

bool CEngineWindows::WindowResizeCanvas(RecordId id, int32_t width, int32_t height) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    // Staged on this stack: the send returns once the GUI thread has read it.
    SizeRequest request{width, height};
    return SendMessageW(record->handle, kEngineMessage, kSubGrowCanvas, reinterpret_cast<LPARAM>(&request)) !=
           0;
}

bool CEngineWindows::WindowResize(RecordId id, int32_t width, int32_t height, bool negate) {
    if (width < 1 || height < 1) return false;
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    SizeRequest request{width, negate ? -height : height};
    return SendMessageW(record->handle, kEngineMessage, kSubResize, reinterpret_cast<LPARAM>(&request)) != 0;
}

// ---- Drawing surface and buffering ---------------------------------------------------------------

namespace {

int UseBufferMode(CRecordPin record, int32_t mode) {
    if (!record) return 0;
    CEngineWindow* w = record->win.engineWindow;
    w->Updates().SetBufferMode(mode);
    w->SwitchToMemoryDC();
    w->UpdateNow();
    return 1;
}

}  // namespace

int CEngineWindows::WindowUseMemoryDC(ControlNumber number) {
    return UseBufferMode(LiveWindow(*this, number), 2);
}

int CEngineWindows::WindowUseDirectDC(ControlNumber number) {
    return UseBufferMode(LiveWindow(*this, number), 1);
}

// ---- Flags ---------------------------------------------------------------------------------------

bool CEngineWindows::WindowSetNoScroll(RecordId id, bool on) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    record->win.engineWindow->Text().State().noScroll = on ? 1 : 0;
    return true;
}

bool CEngineWindows::WindowSetAutoHide(RecordId id, bool on) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    if (record->win.engineWindow->Handle() != nullptr) record->win.engineWindow->CloseState().SetAutoHide(on);
    return true;
}

bool CEngineWindows::WindowSetClientDrag(RecordId id, bool on) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    record->win.engineWindow->Input().SetDragByClient(on);
    return true;
}

bool CEngineWindows::WindowSetKeepOpen(RecordId id, bool on) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    record->win.engineWindow->CloseState().SetKeepOpen(on);
    return true;
}

// ---- Show, enable, shadow, text --------------------------------------------------------------------

int CEngineWindows::WindowShow(RecordId id, bool show) {
    CRecordPin record = LiveWindow(*this, id);
    return record ? (CEngineWindow::ShowWindowZ(record->win.engineWindow, show) ? 1 : 0) : 0;
}

bool CEngineWindows::WindowEnable(RecordId id, bool enable) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    EnableWindow(record->handle, enable ? TRUE : FALSE);
    return true;
}

bool CEngineWindows::WindowAddShadow(RecordId id, bool keepWithComposition) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    if (record->win.engineWindow->Shadow() == nullptr)
        SendMessageW(record->handle, kEngineMessage, kSubAddShadow, keepWithComposition ? 1 : 0);
    return true;
}

namespace {

template <typename Measure>
bool MeasureText(CRecordPin record, SIZE* size, Measure measure) {
    if (size != nullptr) *size = SIZE{0, 0};
    if (!record) return false;
    CEngineWindow* w = record->win.engineWindow;
    CDrawLock lock(*w, kLockShape);
    HDC dc = w->GetDrawingDc();
    if (lock && dc != nullptr && size != nullptr) {
        HGDIOBJ old = SelectObject(dc, w->GetCurrentFont());
        measure(dc, size);
        SelectObject(dc, old);
    }
    return true;
}

}  // namespace

bool CEngineWindows::WindowGetTextExtent(RecordId id, const char* text, SIZE* size) {
    return MeasureText(LiveWindow(*this, id), size, [text](HDC dc, SIZE* out) {
        if (text != nullptr) GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), out);
    });
}

bool CEngineWindows::WindowGetTextExtent(RecordId id, const wchar_t* text, SIZE* size) {
    return MeasureText(LiveWindow(*this, id), size, [text](HDC dc, SIZE* out) {
        if (text != nullptr) GetTextExtentPoint32W(dc, text, lstrlenW(text), out);
    });
}

// ---- Drawing front ends ----------------------------------------------------------------------------

bool CEngineWindows::WindowCls(RecordId id, int32_t colour, int32_t colour2) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    record->win.engineWindow->ClearClient(colour, colour2);
    return true;
}

bool CEngineWindows::WindowClsFrame(RecordId id, int32_t colour, int32_t colour2) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return false;
    record->win.engineWindow->ClearCanvas(colour, colour2);
    return true;
}

bool CEngineWindows::WindowDrawBitmap(ControlNumber number, int32_t x, int32_t y, const CBitmap& bitmap) {
    CRecordPin record = LiveWindow(*this, number);
    return record && record->win.engineWindow->DrawBitmap(x, y, bitmap);
}

bool CEngineWindows::WindowFillRectangle(ControlNumber number, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t fill, int32_t outline, bool hollow) {
    CRecordPin record = LiveWindow(*this, number);
    return record && record->win.engineWindow->FillRectangle(x, y, width, height, fill, outline, hollow);
}

// ---- Paint hold, tallies, capture ------------------------------------------------------------------

int CEngineWindows::WindowReleasePaint(ControlNumber number, bool release) {
    CRecordPin record = LiveWindow(*this, number);
    if (!record) return 0;
    if (!release && record->win.engineWindow->Updates().HoldRefused()) return 0;
    return HoldWindowPaint(number, !release) ? 1 : 0;
}

bool CEngineWindows::WindowMakeSecondary(RecordId id, bool value) {
    CRecordPin record = LiveWindow(*this, id);
    if (!record) return true;
    CCloseState& close = record->win.engineWindow->CloseState();
    close.SetCountsAsPrimary(false);
    close.SetTallied(true);
    close.SetCountsAsSecondary(value);
    CountVisibleWindows(false);
    return true;
}

bool CEngineWindows::SetDevWindowCounted(CEngineWindow* window, bool value) {
    if (window == nullptr || window->Handle() == nullptr || !window->CloseState().Tallied()) return false;
    window->CloseState().SetCountsAsSecondary(value);
    CountVisibleWindows(false);
    return true;
}

bool CEngineWindows::WindowReleaseCapture(RecordId id) {
    CRecordPin record = FindControl(id.value);
    CEngineWindow* w = record ? OwningWindow(*record.get()) : nullptr;
    if (w == nullptr) return false;
    if (w->Input().Mouse().captured.exchange(0) != 0)
        SendMessageW(w->Handle(), kEngineMessage, kSubReleaseCapture, reinterpret_cast<LPARAM>(w->Handle()));
    return true;
}

// ---- Every window ----------------------------------------------------------------------------------

namespace {

// Only open windows: a closed one has no pixels to show until it is shown again, when it is
// repainted whole, and a program keeps every window the user closed.
void UpdateEvery(CRecordList& records, bool forced) {
    for (const CRecordPin& record : records.PinOpenWindows([](const ControlRecord& r) {
             return r.inUse && r.type == kControlWindow && r.win.engineWindow != nullptr;
         }))
        record->win.engineWindow->Update(true, forced);
}

}  // namespace

void CEngineWindows::UpdateAllWindows() {
    UpdateEvery(m_records, false);
}

void CEngineWindows::UpdateAllWindowsForced() {
    UpdateEvery(m_records, true);
}

// ---- The pause ---------------------------------------------------------------------------------------

void CEngineWindows::ResumeWaiter(int32_t value) {
    if (m_pause.paused.exchange(0) == 0) return;
    m_pause.resumeValue = value;
    if (HANDLE thread = m_pause.thread.exchange(nullptr)) {
        ResumeThread(thread);
        CloseHandle(thread);
    }
}

}  // namespace Corv

// The drawing state of an engine window that drawing steps set: colours with their ring, fonts with
// their ring, the text write position, the pen width, the background mode, the update mode, the clip
// region, the blit mode, the source-window link and the text-output switch.
//
// Runs on the thread that draws. Everything that touches a device context does so under the drawing
// lock (CDrawLock) and does nothing on a destroyed window; the rings and the write position are
// changed by the drawing thread alone.
#include <algorithm>
#include <climits>
#include <mutex>

#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

// ---- Colours -----------------------------------------------------------------------------------

bool CEngineWindow::SetBkColor(COLORREF colour) {
    CDrawLock lock(*this, kLockBgColor);
    if (!lock) return true;
    m_surface.SetBgColor(colour);
    return true;
}

bool CEngineWindow::SetTextColor(COLORREF colour) {
    CDrawLock lock(*this, kLockTextColor);
    if (!lock) return true;
    m_surface.SetTextColor(colour);
    return true;
}

bool CEngineWindow::PushColors(CEngineWindow* window, int32_t text, int32_t background) {
    if (window == nullptr) return false;
    CDrawingSurface& s = window->m_surface;
    const ColourPair current{static_cast<int32_t>(s.BgColor()), static_cast<int32_t>(s.TextColor())};
    if (!window->m_rings.Colours().Push(current)) return false;
    if (text != -1) window->SetTextColor(static_cast<COLORREF>(text));
    if (background != -1) window->SetBkColor(static_cast<COLORREF>(background));
    return true;
}

bool CEngineWindow::PopColors(CEngineWindow* window, int32_t count) {
    if (window == nullptr) return false;
    CDrawingSurface& s = window->m_surface;
    const ColourPair pair = window->m_rings.Colours().Pop(count).value_or(
        ColourPair{static_cast<int32_t>(s.BgColor()), static_cast<int32_t>(s.TextColor())});
    if (pair.text != -1) window->SetTextColor(static_cast<COLORREF>(pair.text));
    if (pair.background != -1) window->SetBkColor(static_cast<COLORREF>(pair.background));
    return true;
}

// ---- Fonts -------------------------------------------------------------------------------------

HFONT CEngineWindow::SetFont(HFONT font) {
    if (font == nullptr) return nullptr;
    {
        CDrawLock lock(*this, kLockSelectFont);
        if (!lock) return font;
        m_surface.SelectFont(font);  // into each of the surface's DCs, the current one too
        m_fonts.KeepCurrent(font);
        UpdateTextMetrics(m_surface.CurrentDc(), true, true);
    }
    return font;
}

HFONT CEngineWindow::PushFont(HFONT font) {
    const HFONT current = m_fonts.Current();
    if (font != nullptr) SetFont(font);
    if (!m_rings.Fonts().Push(current)) return m_fonts.Current();
    return font;
}

HFONT CEngineWindow::PopFont(int32_t count) {
    const std::optional<HFONT> popped = m_rings.Fonts().Pop(count);
    const HFONT font = popped.value_or(m_fonts.Current());
    SetFont(font);
    return font;
}

// ---- Write position, pen, modes ------------------------------------------------------------------

void CEngineWindow::SetWritePos(int32_t x, int32_t y) {
    TextState& t = m_text.State();
    if (x != INT32_MIN) t.cursorX = TextPosition(x);
    if (y != INT32_MIN) t.cursorY = TextPosition(y);
}

void CEngineWindow::SetWritePosDirect(int32_t x, int32_t y) {
    m_text.State().cursorX = TextPosition(x);
    m_text.State().cursorY = TextPosition(y);
}

void CEngineWindow::SetWritePosX(int32_t x) {
    m_text.State().cursorX = TextPosition(x);
}

void CEngineWindow::SetWriteColumn(int32_t column) {
    // The character width is twice the half width the text metrics keep.
    m_text.State().cursorX = TextPosition(int64_t{column} * m_text.State().halfCharWidth * 2);
}

bool CEngineWindow::SetPenSize(CEngineWindow* window, int32_t width) {
    if (window == nullptr) return false;
    window->m_surface.SetPenWidth(width < 0 ? 0 : width);
    return true;
}

int32_t CEngineWindow::GetPenSize(const CEngineWindow* window) {
    return window != nullptr ? window->m_surface.PenWidth() : 0;
}

COLORREF CEngineWindow::GetDrawColor(const CEngineWindow* window) {
    return window != nullptr ? window->m_surface.PenColor() : 0;
}

int CEngineWindow::SetBkMode(int mode) {
    CDrawLock lock(*this, kLockBgColor);
    return lock ? ::SetBkMode(m_surface.CurrentDc(), mode) : 0;
}

int CEngineWindow::GetBkMode() {
    CDrawLock lock(*this, kLockBgColor);
    return lock ? ::GetBkMode(m_surface.CurrentDc()) : 0;
}

void CEngineWindow::SetUpdateMode(uint8_t mode) {
    m_updates.SetImmediate(mode != 0);
    m_updates.SetMode(2 * mode);
}

bool CEngineWindow::SetBlitMode(CEngineWindow* window, bool on) {
    if (window == nullptr) return false;
    window->m_updates.SetBlitMode(on);
    return true;
}

bool CEngineWindow::SetTextOutputFlag(CEngineWindow* window, uint8_t flag) {
    if (window == nullptr) return false;
    CDrawLock lock(*window, kLockShape);  // the text writers read it under the drawing lock
    if (lock) window->m_text.State().wrapSwitch = flag;
    return true;
}

// ---- Clip region -------------------------------------------------------------------------------

bool CEngineWindow::SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom, bool flag) {
    CDrawLock lock(*this, kLockShape);
    if (!lock) return false;
    TextState& t = m_text.State();
    if (t.clipRegion != nullptr) return false;
    HRGN region = CreateRectRgn(left, top, right, bottom);
    GdiFlush();
    if (region == nullptr) return false;
    t.scrollInside = flag ? 1 : 0;
    for (HDC dc : {m_surface.WindowDc(), m_surface.MemoryDc()})
        if (dc != nullptr) SelectClipRgn(dc, region);
    t.clipRegion = region;
    t.clipOn = 1;
    t.cursorX = t.cursorY = 0;
    t.clipRect = RECT{left, top, right, bottom};
    UpdateTextMetrics(m_surface.CurrentDc(), true);
    return true;
}

bool CEngineWindow::ClearClipRegion() {
    GdiFlush();
    CDrawLock lock(*this, kLockShape);
    if (!lock) return true;
    TextState& t = m_text.State();
    if (t.clipRegion == nullptr) return true;
    for (HDC dc : {m_surface.WindowDc(), m_surface.MemoryDc()})
        if (dc != nullptr) SelectClipRgn(dc, nullptr);
    DeleteObject(t.clipRegion);
    t.clipRegion = nullptr;
    t.clipOn = 0;
    m_surface.SetOrigin(0, 0);
    UpdateTextMetrics(m_surface.CurrentDc(), true);
    return true;
}

// ---- The source-window link ----------------------------------------------------------------------

bool CEngineWindow::SetSourceWindow(CEngineWindow* source) {
    if (m_engine == nullptr || m_record == nullptr) return false;
    CRecordPin own = m_engine->PinRecord(m_record);
    if (!own) return false;
    CRecordPin linked = source != nullptr && source->m_record != nullptr
                            ? m_engine->PinRecord(source->m_record)
                            : CRecordPin();
    // The event raise reads the link under the record lock (RaiseEvent pins the linked record).
    std::lock_guard<std::mutex> lock(m_engine->RecordLock());
    if (linked && linked->inUse) {
        own->eventLink = EventLink{linked.get(), 2};
    } else {
        own->eventLink = EventLink{nullptr, 0};
    }
    return true;
}

}  // namespace Corv

/*
 * Draws into a back buffer behind a memory DC and copies it to the window's DC in Flush.
 * OpenWindowDc has to run before Attach and before a section is made, since both use the window
 * DC; Release undoes it all. The buffer has two sizes: the pixels in use and the room allocated,
 * so Grow can often extend the picture without a new bitmap. A solid background is not painted in
 * Attach but owed through m_fillPending, and code that reads or draws on the buffer has it put in
 * first.
 */
#include "engine/windows/DrawingSurface.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32.h"

namespace Corv {

void CDrawingSurface::Lock(int32_t owner) {
    // A nonzero lock word moves the recorded owner to the previous-owner field before the caller's
    // number overwrites it. Both fields are records only and do not decide who gets the lock.
    if (m_lock.word.load(std::memory_order_relaxed) != 0)
        m_lockPreviousOwner.store(m_lockOwner.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_lockOwner.store(owner, std::memory_order_relaxed);
    m_lock.Lock();
}

bool CDrawingSurface::TryLock(int32_t owner) {
    if (m_lock.word.load(std::memory_order_relaxed) != 0)
        m_lockPreviousOwner.store(m_lockOwner.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_lockOwner.store(owner, std::memory_order_relaxed);
    return m_lock.TryLock();
}

// Returns only with the lock held. Sleep(0) gives up the rest of the time slice between tries, so
// the holder can run.
void CDrawingSurface::LockBlit() {
    while (!m_blitLock.TryLock()) Sleep(0);
}

// ---- Set-up and teardown ----------------------------------------------------------------------

void CDrawingSurface::OpenWindowDc(HWND window) {
    m_windowDc = GetDC(window);
}

HBITMAP CDrawingSurface::MakeSection(int32_t width, int32_t height, bool toWrite) {
    // A failed section leaves the DIB surface as it was (the back buffer stays).
    uint32_t* const bits = m_dibBits;
    // Sizes below 1 are raised to 1 because MakeDibSurface refuses them. It also clears m_dibBits
    // before trying, while the other DIB fields change only on success, so the pointer alone needs
    // restoring.
    HBITMAP made = MakeDibSurface(width < 1 ? 1 : width, height < 1 ? 1 : height, m_windowDc, toWrite);
    if (made == nullptr) m_dibBits = bits;
    return made;
}

// The caller owns the returned bitmap; m_dibBitmap and m_dibBits only refer to it and go stale
// when it is deleted. With toWrite the caller undertakes to write every pixel it will use.
HBITMAP CDrawingSurface::MakeDibSurface(int32_t width, int32_t height, HDC dc, bool toWrite) {
    m_dibBits = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row 0 is the top line and a row's address
    // is simply y times the stride.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 1000;
    void* bits = nullptr;
    HBITMAP bitmap = toWrite ? Platform::CreateDIBSectionToWrite(dc, &info, &bits)
                             : CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return nullptr;
    m_dibBitmap = bitmap;
    m_dibBits = static_cast<uint32_t*>(bits);
    m_dibWidth = width;
    m_dibHeight = height;
    // Rows of 32-bit pixels are always DWORD aligned and need no padding: a width of 100 gives 400
    // bytes.
    m_dibStride = width * 4;
    return bitmap;
}

bool CDrawingSurface::Attach(HDC memoryDc, HBITMAP backBuffer, HFONT font, int32_t width, int32_t height) {
    // Kept even when the other is missing: Release frees what was made.
    m_memoryDc = memoryDc;
    m_backBuffer = backBuffer;
    if (m_memoryDc == nullptr || m_backBuffer == nullptr) return false;
    m_pixelWidth = m_roomWidth = width;
    m_pixelHeight = m_roomHeight = height;
    // The bitmap that was in the DC is kept so that Release can select it back; a bitmap still
    // selected in a DC cannot be deleted.
    m_previousBitmap = SelectObject(m_memoryDc, m_backBuffer);
    m_previousMemoryFont = SelectObject(m_memoryDc, font);
    m_previousWindowFont = SelectObject(m_windowDc, font);
    LOGBRUSH brush{};
    if (m_brush != nullptr && GetObjectW(m_brush, sizeof brush, &brush) == sizeof brush &&
        brush.lbStyle == BS_SOLID) {
        // A solid brush comes down to one colour, so the fill can wait. Colour and size are
        // written before the flag's release store, so a thread that sees the flag set through an
        // acquire load sees them too. Other brushes, such as patterns, are painted at once below.
        m_fillColor = brush.lbColor;
        m_fillWidth = width;
        m_fillHeight = height;
        m_fillPending.store(true, std::memory_order_release);
    } else {
        RECT all{0, 0, width, height};
        FillRect(m_memoryDc, &all, m_brush);
    }
    for (HDC dc : {m_memoryDc, m_windowDc}) {
        ::SetTextColor(dc, m_textColor);
        ::SetBkColor(dc, m_bgColor);
        ::SetBkMode(dc, TRANSPARENT);
    }
    return true;
}

// Paints the background owed since Attach. The flag is tested again under the lock, so of two
// threads arriving together the second finds the work done.
void CDrawingSurface::FillBackground() const {
    std::lock_guard guard(m_fillLock);
    if (!m_fillPending.load(std::memory_order_relaxed)) return;
    // The brush is made from the stored colour rather than taken from m_brush, which MakeBrush or
    // SelectBrush may have replaced since.
    HBRUSH brush = CreateSolidBrush(m_fillColor);
    RECT all{0, 0, m_fillWidth, m_fillHeight};
    FillRect(m_memoryDc, &all, brush);
    DeleteObject(brush);
    // Cleared only after the fill: a thread that found it false earlier could draw on pixels about
    // to be painted over.
    m_fillPending.store(false, std::memory_order_release);
}

void CDrawingSurface::Release(HWND window) {
    m_fillPending.store(false, std::memory_order_relaxed);
    if (m_windowDc != nullptr) {
        // Stock objects take the place of the surface's own, so that the brush is no longer
        // selected when it is deleted below. The font is only deselected, not deleted.
        SelectObject(m_windowDc, GetStockObject(SYSTEM_FONT));
        SelectObject(m_windowDc, GetStockObject(BLACK_BRUSH));
        SelectObject(m_windowDc, GetStockObject(NULL_PEN));
    }
    // When both handles are the same DC it must not reach DeleteDC, as a DC from GetDC is given
    // back with ReleaseDC.
    if (m_memoryDc != nullptr && m_memoryDc != m_windowDc) {
        SelectObject(m_memoryDc, GetStockObject(SYSTEM_FONT));
        SelectObject(m_memoryDc, GetStockObject(BLACK_BRUSH));
        SelectObject(m_memoryDc, GetStockObject(NULL_PEN));
        if (m_previousBitmap != nullptr) SelectObject(m_memoryDc, m_previousBitmap);
        DeleteDC(m_memoryDc);
    }
    if (m_backBuffer != nullptr) DeleteObject(m_backBuffer);
    if (m_brush != nullptr) DeleteObject(m_brush);
    if (m_windowDc != nullptr) ReleaseDC(window, m_windowDc);
    // A move still waiting is dropped, or it would be applied to the next DC drawn on.
    m_dcMove.store(kNoMove, std::memory_order_relaxed);
    m_memoryDc = m_windowDc = m_currentDc = nullptr;
    m_backBuffer = nullptr;
    m_pixelWidth = m_pixelHeight = m_roomWidth = m_roomHeight = 0;
    m_brush = nullptr;
    m_dibBitmap = nullptr;
    m_dibBits = nullptr;
    m_dibWidth = m_dibHeight = m_dibStride = 0;
}

bool CDrawingSurface::ReleasePixels() {
    if (m_memoryDc == nullptr || m_backBuffer == nullptr) return false;
    // A 1 by 1 section stands in for the buffer, keeping the memory DC and m_backBuffer usable for
    // a later Grow. It is made first, so a failure leaves the old pixels untouched.
    HBITMAP one = MakeSection(1, 1);
    if (one == nullptr) return false;
    m_fillPending.store(false, std::memory_order_relaxed);  // the pixels it was for are given back
    if (OwnBufferSelected()) SelectObject(m_memoryDc, one);
    DeleteObject(m_backBuffer);
    m_backBuffer = one;
    // With no pixels in use, the next Replace has nothing to keep and fills the whole new area.
    m_pixelWidth = m_pixelHeight = 0;
    m_roomWidth = m_roomHeight = 1;
    return true;
}

bool CDrawingSurface::Grow(int32_t width, int32_t height, BackgroundPainter painter, void* context,
                           int32_t roomHeight) {
    const int32_t room = std::max(height, roomHeight);
    // The quick way needs no painter, enough room and a buffer FillNewStrips can write directly;
    // otherwise a new bitmap is made. The pixel size changes only afterwards, because
    // FillNewStrips compares with the old one.
    if (painter == nullptr && width <= m_roomWidth && room <= m_roomHeight && FillNewStrips(width, height)) {
        m_pixelWidth = width;
        m_pixelHeight = height;
        return true;
    }
    return Replace(width, height, room, painter, context, true);
}

bool CDrawingSurface::Remake(int32_t width, int32_t height, BackgroundPainter painter, void* context) {
    return Replace(width, height, height, painter, context, false);
}

bool CDrawingSurface::Replace(int32_t width, int32_t height, int32_t room, BackgroundPainter painter,
                              void* context, bool keep) {
    // Every pixel of the held part is written below: the old ones copied, the rest filled with the
    // brush (a painter may leave some, so its buffer comes cleared); the room past it is filled when
    // grown into.
    const int32_t oldWidth = keep ? m_pixelWidth : 0, oldHeight = keep ? m_pixelHeight : 0;
    // The owed background must be in the old pixels before they are copied, or the copy would
    // carry unpainted ones.
    if (keep) EnsureBackground();
    HBITMAP made = MakeSection(width, room, painter == nullptr && HasBrush());
    if (made == nullptr) return false;
    // The background still to be put in was for the old pixels, which are dropped.
    if (!keep) m_fillPending.store(false, std::memory_order_relaxed);
    // A second DC lets the new bitmap be painted while the old one stays selected in m_memoryDc as
    // the source of the copy.
    HDC scratchDc = CreateCompatibleDC(m_windowDc);
    HGDIOBJ old = SelectObject(scratchDc, made);
    // The old pixels are copied over the top-left part: with the brush only the strips right of
    // and below it need the background (a full fill would write the whole canvas twice).
    if (painter != nullptr) {
        painter(scratchDc, context);
    } else {
        // Growing from 800x600 to 1000x700 gives a right strip of x 800 to 1000, y 0 to 600, and a
        // lower one of x 0 to 1000, y 600 to 700. When nothing is kept the right strip is empty
        // and the lower one covers everything.
        const RECT right{oldWidth, 0, width, oldHeight}, below{0, oldHeight, width, height};
        if (right.left < right.right && right.top < right.bottom) FillRect(scratchDc, &right, m_brush);
        if (below.top < below.bottom) FillRect(scratchDc, &below, m_brush);
    }
    if (keep) BitBlt(scratchDc, 0, 0, oldWidth, oldHeight, m_memoryDc, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so it leaves the scratch DC before
    // entering m_memoryDc. That in turn frees the old buffer for deletion.
    SelectObject(scratchDc, old);
    DeleteDC(scratchDc);
    SelectObject(m_memoryDc, made);
    DeleteObject(m_backBuffer);
    m_backBuffer = made;
    m_pixelWidth = m_roomWidth = width;
    m_pixelHeight = height;
    m_roomHeight = room;
    return true;
}

// Writes the background straight into the bitmap's memory, for the newly used pixels only. False
// means the brush is not solid or the buffer is not a section, and nothing was written to the
// strips.
bool CDrawingSurface::FillNewStrips(int32_t width, int32_t height) {
    if (width == m_pixelWidth && height == m_pixelHeight) return true;
    EnsureBackground();
    DIBSECTION section{};
    LOGBRUSH brush{};
    if (m_brush == nullptr || GetObjectW(m_brush, sizeof brush, &brush) != sizeof brush ||
        brush.lbStyle != BS_SOLID ||
        GetObjectW(m_backBuffer, sizeof section, &section) != static_cast<int>(sizeof section) ||
        section.dsBm.bmBits == nullptr)
        return false;
    const COLORREF c = brush.lbColor;
    // COLORREF keeps red in the low byte, the bitmap keeps blue there, so the two swap: 0x00332211
    // becomes 0xFF112233.
    const uint32_t pixel = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    auto* bits = static_cast<uint8_t*>(section.dsBm.bmBits);
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * section.dsBm.bmWidthBytes);
        // Old rows start at the old right edge, new rows at 0. Going from 800x600 to 800x700 skips
        // rows 0 to 599 and fills 600 to 699 whole.
        const int32_t from = y < m_pixelHeight ? m_pixelWidth : 0;
        if (from < width) std::fill(row + from, row + width, pixel);
    }
    return true;
}

// ---- DCs --------------------------------------------------------------------------------------

bool CDrawingSurface::Flush(HWND window) const {
    if (!HasBackBuffer()) return true;
    EnsureBackground();
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height to copy.
    return BitBlt(m_windowDc, 0, 0, client.right, client.bottom, m_memoryDc, 0, 0, SRCCOPY) != 0;
}

void CDrawingSurface::SelectFont(HFONT font) {
    if (m_windowDc != nullptr) SelectObject(m_windowDc, font);
    if (m_memoryDc != nullptr && m_memoryDc != m_windowDc) SelectObject(m_memoryDc, font);
}

void CDrawingSurface::SetBkMode(int mode) {
    for (HDC dc : {m_windowDc, m_memoryDc})
        if (dc != nullptr) ::SetBkMode(dc, mode);
}

// ---- Colours and the background ---------------------------------------------------------------

void CDrawingSurface::SetBgColor(COLORREF colour) {
    // Changes the colour behind text only; the brush and the pixels already painted stay as they
    // are.
    m_bgColor = colour;
    for (HDC dc : {m_memoryDc, m_windowDc})
        if (dc != nullptr) ::SetBkColor(dc, colour);
}

void CDrawingSurface::SetTextColor(COLORREF colour) {
    m_textColor = colour;
    for (HDC dc : {m_memoryDc, m_windowDc})
        if (dc != nullptr) ::SetTextColor(dc, colour);
}

// Only stores the colours. Attach puts them into the DCs, so DCs already attached keep theirs
// until one of the single setters is called.
void CDrawingSurface::SetColors(COLORREF background, COLORREF text, bool defaults) {
    m_bgColor = background;
    m_textColor = text;
    m_usingDefaultColors = defaults ? 1 : 0;
}

// The surface owns the brush, deleting it here on the next call or in Release. It is not selected
// into a DC; the fills take it as an argument.
HBRUSH CDrawingSurface::MakeBrush(COLORREF colour) {
    if (m_brush != nullptr) DeleteObject(m_brush);
    m_brush = CreateSolidBrush(colour);
    return m_brush;
}

void CDrawingSurface::SelectBrush(COLORREF colour) {
    m_bgColor = colour;
    HBRUSH brush = CreateSolidBrush(m_bgColor);
    for (HDC dc : {m_memoryDc, m_windowDc}) {
        if (dc == nullptr) continue;
        SelectObject(dc, brush);
        ::SetBkColor(dc, m_bgColor);
    }
    // The old brush goes once the new one is selected in its place.
    if (m_brush != nullptr) DeleteObject(m_brush);
    m_brush = brush;
}

void CDrawingSurface::SetGradient(COLORREF top, COLORREF bottom) {
    m_gradientTop = top;
    m_gradientBottom = bottom;
    m_gradient = 1;
}

// ---- Pen, position and origin -----------------------------------------------------------------

void CDrawingSurface::SetOrigin(int32_t x, int32_t y) {
    m_originX = x;
    m_originY = y;
}

void CDrawingSurface::ApplyDcMove() const {
    // The exchange takes the waiting move exactly once, and it is used up even when there is no
    // current DC.
    const uint64_t move = m_dcMove.exchange(kNoMove, std::memory_order_acq_rel);
    if (move == kNoMove || m_currentDc == nullptr) return;
    // The high half holds x and the low half y. Going through uint32_t keeps the sign: a low half
    // of 0xFFFFFFFE is y = -2.
    MoveToEx(m_currentDc, static_cast<int32_t>(static_cast<uint32_t>(move >> 32)),
             static_cast<int32_t>(static_cast<uint32_t>(move)), nullptr);
}

void CDrawingSurface::LineTo(int32_t x, int32_t y, int32_t colour) {
    const COLORREF c = colour < 0 ? m_penColor : static_cast<COLORREF>(colour);
    HPEN pen = CreatePen(PS_SOLID, m_penWidth, c);
    // An owed background painted after the line would erase it. Drawing straight to the window DC
    // does not touch the buffer and needs no fill.
    if (m_currentDc == m_memoryDc) EnsureBackground();
    // GDI draws from the DC's current position, so a waiting move has to be applied before the
    // line.
    ApplyDcMove();
    HGDIOBJ old = SelectObject(m_currentDc, pen);
    // The first try always happens; an attempt count of 0 (debug mode) means no retries.
    for (int attempt = 1; !::LineTo(m_currentDc, x + m_originX, y + m_originY); ++attempt) {
        // With 3 attempts the line is tried at most three times with two pauses between; after the
        // last failure it is given up without report.
        if (attempt >= m_lineAttempts) break;
        Sleep(static_cast<DWORD>(m_linePauseMs));
    }
    SelectObject(m_currentDc, old);
    DeleteObject(pen);
}

}  // namespace Corv

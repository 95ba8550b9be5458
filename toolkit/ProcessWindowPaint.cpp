// The process window's picture: the backdrop, the overlay, the buttons and the text area, composed
// in a memory device context and copied to the window. Window thread only.
#include <algorithm>

#include "platform/win32.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

bool Usable(const CBitmap& bitmap) {
    return bitmap.pixels != nullptr && !bitmap.isInvalid();
}

// A CBitmap keeps its rows bottom-up, as a device-independent bitmap with a positive height does.
void DrawBitmap(HDC dc, const CBitmap& bitmap, int x, int y) {
    if (dc == nullptr || !Usable(bitmap)) return;
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, bitmap.width, bitmap.height);
    SetDIBitsToDevice(dc, x, y, bitmap.width, bitmap.height, 0, 0, 0, bitmap.height, bitmap.pixels, &info,
                      DIB_RGB_COLORS);
}

// A memory device context with a bitmap of the given size selected.
HDC MemoryContext(HDC reference, int width, int height, HBITMAP* bitmap, HGDIOBJ* old) {
    HDC dc = CreateCompatibleDC(reference);
    if (dc == nullptr) return nullptr;
    *bitmap = CreateCompatibleBitmap(reference, std::max(width, 1), std::max(height, 1));
    if (*bitmap == nullptr) {
        DeleteDC(dc);
        return nullptr;
    }
    *old = SelectObject(dc, *bitmap);
    return dc;
}

void FreeMemoryContext(HDC& dc, HBITMAP& bitmap, HGDIOBJ old) {
    if (dc != nullptr) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
}

}  // namespace

void CProcessWindow::CreateSurfaces() {
    HWND hwnd = m_window.load();
    HDC windowDc = GetDC(hwnd);
    m_memoryDc = MemoryContext(windowDc, m_look->backdrop.width, m_look->backdrop.height, &m_memoryBitmap,
                               &m_memoryBitmapOld);
    if (Usable(m_look->debugWindow))
        m_debugBackgroundBrush = CreateSolidBrush(m_look->debugBackground.ToColorRef());
    ReleaseDC(hwnd, windowDc);
}

bool CProcessWindow::EnsureTextSurface() {
    if (m_textDc != nullptr || m_textSurfaceTried) return m_textDc != nullptr;
    m_textSurfaceTried = true;
    if (!Usable(m_look->debugWindow)) return false;
    HWND hwnd = m_window.load();
    HDC windowDc = GetDC(hwnd);
    m_textDc = MemoryContext(windowDc, m_look->debugWindow.width, m_look->debugWindow.height, &m_textBitmap,
                             &m_textBitmapOld);
    ReleaseDC(hwnd, windowDc);
    DrawBitmap(m_textDc, m_look->debugWindow, 0, 0);
    return m_textDc != nullptr;
}

// At the end of the window thread, once the window is gone.
void CProcessWindow::FreeSurfaces() {
    FreeMemoryContext(m_memoryDc, m_memoryBitmap, m_memoryBitmapOld);
    FreeMemoryContext(m_textDc, m_textBitmap, m_textBitmapOld);
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(m_debugBackgroundBrush), static_cast<HGDIOBJ>(m_lineNumberBrush)})
        if (object != nullptr) DeleteObject(object);
    m_debugBackgroundBrush = nullptr;
    m_lineNumberBrush = nullptr;
    for (ProcessFont& font : m_fonts) {
        if (font.font != nullptr) DeleteObject(font.font);
        font.font = nullptr;
    }
}

void CProcessWindow::DrawButton(HDC dc, const ProcessButton& button, bool pressed) const {
    if (!button.show || !button.Usable()) return;
    DrawBitmap(dc, pressed ? button.pressed : button.normal, button.location.x, button.location.y);
}

// The picture is composed whole on every paint, and only as far down as the window reaches: rows
// below its client area would be copied nowhere (a window made taller is painted again).
void CProcessWindow::PaintAll(HDC target) {
    if (m_memoryDc == nullptr) return;
    const bool expanded = m_expanded.load();
    RECT client{};
    GetClientRect(m_window.load(), &client);
    const int rows = std::min(static_cast<int>(client.bottom), m_look->backdrop.height);
    HRGN shown = CreateRectRgn(0, 0, m_look->backdrop.width, rows);
    SelectClipRgn(m_memoryDc, shown);
    DeleteObject(shown);
    DrawBitmap(m_memoryDc, m_look->backdrop, 0, 0);
    DrawBitmap(m_memoryDc, m_look->overlay, 0, 0);
    DrawButton(m_memoryDc, m_look->buttons[kTerminate], m_terminateDrawnPressed);
    if (expanded && EnsureTextSurface()) {
        DrawLines();
        BitBlt(m_memoryDc, m_look->debugWindowAt.x, m_look->debugWindowAt.y, m_look->debugWindow.width,
               m_look->debugWindow.height, m_textDc, 0, 0, SRCCOPY);
    }
    DrawButton(m_memoryDc, StateButton(kShowLinesTop), m_lineNumbers.load());
    DrawButton(m_memoryDc, StateButton(kShowDebugTop), expanded);
    DrawButton(m_memoryDc, StateButton(kHelpTop), m_helpRequested);
    SelectClipRgn(m_memoryDc, nullptr);
    BitBlt(target, 0, 0, m_look->backdrop.width, rows, m_memoryDc, 0, 0, SRCCOPY);
}

void CProcessWindow::PaintAll() {
    HWND hwnd = m_window.load();
    if (hwnd == nullptr) return;
    HDC dc = GetDC(hwnd);
    PaintAll(dc);
    ReleaseDC(hwnd, dc);
}

}  // namespace Corv

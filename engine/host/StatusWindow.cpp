/*
 * Keeps the label window's drawing resources and switches its drawing between the window and an
 * off-screen copy. MakeDefaults has to run before OnCreate and Attach, which select its font and
 * colours into the memory DC and the window DC. Save then redirects m_dc to the memory DC, and
 * Restore copies the picture back and returns m_dc to the window.
 */
#include "engine/host/StatusWindow.h"

#include "engine/base/WindowDc.h"
#include "platform/win32.h"

namespace Corv {

void CStatusWindow::MakeDefaults() {
    m_brush = CreateSolidBrush(0);
    m_bgColor = 0;
    m_textColor = 0xFFFFFF;
    m_defaultFont =
        CreateFontW(18, 7, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    m_currentFont = m_defaultFont;
}

void CStatusWindow::OnCreate(HWND hwnd) {
    m_window = hwnd;
    {
        CWindowDc dc(hwnd);
        // The bitmap is made from the window's DC because a new memory DC holds a monochrome
        // bitmap, and one compatible with that would have no colours.
        m_bitmap = CreateCompatibleBitmap(dc.Get(), 10, 10);
        m_memoryDc = CreateCompatibleDC(dc.Get());
    }
    m_oldBitmap = SelectObject(m_memoryDc, m_bitmap);
    m_oldMemoryFont = SelectObject(m_memoryDc, m_currentFont);
    RECT all{0, 0, 10, 10};
    FillRect(m_memoryDc, &all, m_brush);
    ::SetTextColor(m_memoryDc, m_textColor);
    ::SetBkColor(m_memoryDc, m_bgColor);
    SIZE extent{};
    GetTextExtentPoint32A(m_memoryDc, "gH", 2, &extent);
    m_lineHeight = extent.cy;
    GetClientRect(hwnd, &m_clientRect);
    m_drawn = 0;
}

void CStatusWindow::Paint(HWND hwnd) {
    if (!GetUpdateRect(hwnd, nullptr, FALSE)) return;
    CPaintDc paint(hwnd);
    HDC dc = paint.Get();
    RECT client{};
    GetClientRect(hwnd, &client);
    if (m_firstPaint == 0) {
        FillRect(dc, &client, m_brush);
        ++m_firstPaint;
    } else if (m_drawn.load()) {
        BitBlt(dc, 0, 0, client.right, client.bottom, m_memoryDc, 0, 0, SRCCOPY);
    }
}

void CStatusWindow::Attach(HWND label, CEngineWindow* engineWindow) {
    m_engineWindow = engineWindow;
    m_window = label;
    m_windowDc = GetDC(label);
    m_oldFont = SelectObject(m_windowDc, m_currentFont);
    ::SetTextColor(m_windowDc, m_textColor);
    ::SetBkColor(m_windowDc, m_bgColor);
    m_dc = m_windowDc;
}

void CStatusWindow::NoteMouse(LPARAM position) {
    // The low word is x and the next word y: 0x00140005 gives x 5 and y 20.
    m_mouseX = static_cast<int32_t>(position & 0xFFFF);
    m_mouseY = static_cast<int32_t>((position >> 16) & 0xFFFF);
}

void CStatusWindow::Save() {
    GdiFlush();
    // The exchange comes last, so the flag is set only when both DCs exist. A second Save before
    // Restore finds it set and keeps the first picture.
    if (m_windowDc != nullptr && m_memoryDc != nullptr && !m_saved.exchange(1)) {
        RECT client{};
        GetClientRect(m_window, &client);
        BitBlt(m_memoryDc, 0, 0, client.right, client.bottom, m_windowDc, 0, 0, SRCCOPY);
        m_dc = m_memoryDc;
    }
    GdiFlush();
}

bool CStatusWindow::PartlyCovered() const {
    if (m_windowDc == nullptr) return false;
    RECT box{};
    int kind = ERROR;
    // A failed query is repeated up to 100 times, yielding between tries. If all fail, the zero
    // box differs from a non-empty client area and counts as covered.
    for (int attempt = 0; attempt < 100 && kind == ERROR; ++attempt) {
        kind = GetClipBox(m_windowDc, &box);
        if (kind == ERROR) Sleep(0);
    }
    RECT client{};
    GetClientRect(m_window, &client);
    // A window over the middle leaves the bounding box unchanged, so the region kind is tested
    // too. With a 200 wide client, a covered right edge of 50 gives box.right 150.
    return kind == COMPLEXREGION || box.left != client.left || box.top != client.top ||
           box.right != client.right || box.bottom != client.bottom;
}

bool CStatusWindow::Restore() {
    if (m_restoreHold.load() || !m_saved.load() || m_windowDc == nullptr || m_memoryDc == nullptr)
        return false;
    // Refusing here leaves m_saved and m_dc untouched, so a later call can still restore.
    if (PartlyCovered()) return false;
    RECT client{};
    GetClientRect(m_window, &client);
    BitBlt(m_windowDc, 0, 0, client.right, client.bottom, m_memoryDc, 0, 0, SRCCOPY | CAPTUREBLT);
    m_dc = m_windowDc;
    m_saved = 0;
    return true;
}

}  // namespace Corv

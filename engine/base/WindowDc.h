// Device contexts of a window held for one scope: CWindowDc pairs GetDC with ReleaseDC (a null
// window: the screen), CPaintDc pairs BeginPaint with EndPaint inside WM_PAINT. Either may hold a
// null DC when the window has none; callers check Get() where they draw. CDcSelection selects a
// font or other object into a DC and puts the previous one back at the end of the scope (a null
// object selects nothing); declared after the DC's own guard, it ends first.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"

namespace Corv {

class CWindowDc {
public:
    explicit CWindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~CWindowDc() {
        if (m_dc != nullptr) ReleaseDC(m_window, m_dc);
    }
    CWindowDc(const CWindowDc&) = delete;
    CWindowDc& operator=(const CWindowDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

class CPaintDc {
public:
    explicit CPaintDc(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {}
    ~CPaintDc() { EndPaint(m_window, &m_paint); }
    CPaintDc(const CPaintDc&) = delete;
    CPaintDc& operator=(const CPaintDc&) = delete;
    HDC Get() const { return m_dc; }
    const PAINTSTRUCT& Paint() const { return m_paint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

class CDcSelection {
public:
    CDcSelection(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~CDcSelection() {
        if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    }
    CDcSelection(const CDcSelection&) = delete;
    CDcSelection& operator=(const CDcSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace Corv

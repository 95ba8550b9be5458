// CStatusWindow: the status window's state. The status window is the hidden label window
// ("ce_LabTevWin") that takes the engine-wide requests of message 1046, with its DCs, its
// default and current font, brush and colours, and the status engine window (record 0, window
// number 1) that is the default parent of every top-level window. A part of the engine
// (CEngineCore; CEngineWindows::StatusWindowProc runs the window).
//
// Threads: made and painted on the GUI thread; other threads read the window handle and the status
// engine window once the engine is built.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;

class CStatusWindow {
public:
    // The brush, the colours (white on black) and the default font (Arial bold 18 x 7); the
    // default font is the current one.
    void MakeDefaults();
    // WM_CREATE of the label window: its memory DC with a 10 x 10 bitmap, filled with the brush.
    void OnCreate(HWND hwnd);
    // WM_PAINT: the brush the first time, the saved picture once something was drawn.
    void Paint(HWND hwnd);
    // The label window made, and the status engine window: the label's DC takes the current font
    // and the colours, and becomes the status drawing DC.
    void Attach(HWND label, CEngineWindow* engineWindow);
    void NoteMouse(LPARAM position);
    // Whether the label's clip box differs from its client area (another window lies over it).
    bool PartlyCovered() const;
    // Copies the label's pixels into its memory DC, which then takes the drawing (once, until
    // Restore). Restore, unless held or nothing was saved or the label is partly covered, copies the
    // saved pixels back onto the label and gives the drawing back to the label's DC; whether it did.
    void Save();
    bool Restore();
    bool Saved() const { return m_saved.load() != 0; }
    // While set, Restore leaves the saved content where it is.
    void SetRestoreHold(bool hold) { m_restoreHold = hold ? 1 : 0; }

    HWND Window() const { return m_window; }
    CEngineWindow* EngineWindow() const { return m_engineWindow; }
    HFONT DefaultFont() const { return m_defaultFont; }

private:
    CEngineWindow* m_engineWindow = nullptr;
    HWND m_window = nullptr;
    HDC m_dc = nullptr;        // the status drawing DC
    HDC m_windowDc = nullptr;  // the label window's DC
    HDC m_memoryDc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    HGDIOBJ m_oldMemoryFont = nullptr;
    HFONT m_defaultFont = nullptr;
    HFONT m_currentFont = nullptr;
    HBRUSH m_brush = nullptr;
    COLORREF m_bgColor = 0;
    COLORREF m_textColor = 0xFFFFFF;
    std::atomic<uint8_t> m_saved{0};
    std::atomic<uint8_t> m_restoreHold{0};
    int32_t m_firstPaint = 0;
    std::atomic<uint8_t> m_drawn{0};
    std::atomic<int32_t> m_mouseX{0}, m_mouseY{0};
    int32_t m_lineHeight = 0;
    RECT m_clientRect{};
};

}  // namespace Corv

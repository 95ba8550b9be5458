// CProcessWindow: the small always-on-top window at the top right corner of the screen that collects
// the program's debug output and offers a Terminate button that ends a program that no longer
// responds.
//
// It runs on a thread of its own with its own message loop, so it keeps working while the program's
// threads are busy or blocked. Its look comes from the built-in containers "ProcessWindow" and
// "ProcessOverlay": backdrop, text-area frame, buttons with their places, colours and sizes.
//
// Three sizes: collapsed it shows only the title bar; while the mouse rests on it, it grows to the
// row of buttons; expanded it shows the text area with the last 2000 lines of output
// (CProcessLineRing), optional line numbers, a scroll bar and wheel scrolling. Moving the mouse into
// the top right corner of the screen shows or hides it. The first output expands it at the corner
// and shows it, unless it was hidden before.
//
// Threads: Start, Write, Show, SetLineNumbers and the queries are called from any thread. Everything
// else (the window, its drawing, its state) belongs to the window thread. The ring has its own lock;
// the state other threads read is atomic. Text written from other threads reaches the screen through
// a posted repaint, one at a time: a burst of writes costs one repaint per round of the window's
// loop, not one per line, and the window stays responsive meanwhile.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "platform/base/Types.h"
#include "toolkit/ProcessLineRing.h"

namespace Corv {

class CProcessWindow {
public:
    // The window's private messages (WM_USER + 22 ...).
    static constexpr UINT kMsgReady = 1046;        // posted to itself at the end of its creation
    static constexpr UINT kMsgRepaintText = 1047;  // repaint the text area
    static constexpr UINT kMsgFirstOutput = 1048;  // expand, place and show for the first output
    static constexpr UINT kMsgShow = 1050;         // wParam show, lParam expand
    static constexpr UINT kMsgLineNumbers = 1052;  // wParam on
    static constexpr UINT kMsgClose = 1060;        // destroys the window (the destructor's request)
    static constexpr UINT_PTR kTimerId = 4660;
    static constexpr UINT kTimerMs = 250;
    static constexpr int kScrollBarWidth = 12;
    static constexpr int kStartTimeoutMs = 10000;

    CProcessWindow();
    // Destroys the window and waits for its thread to end. The toolkit's own window lives until the
    // process ends; tests make and destroy their own.
    ~CProcessWindow();
    CProcessWindow(const CProcessWindow&) = delete;
    CProcessWindow& operator=(const CProcessWindow&) = delete;

    // Reads the window's look out of its built-in containers, once per process: any thread, ahead of
    // the first Start (which reads it otherwise, or waits for a reading under way), so that a start
    // can read it while other work goes on. The look is kept until the process ends.
    static void PrepareLook();
    // Builds what the fonts of the text area are drawn with (the platform keeps it for every font of
    // the same description), so that a start finds it made: any thread, any time.
    static void PrepareTextFonts();
    // Starts the window thread and waits until the window exists. Mode 1 creates the window hidden,
    // any other mode visible. False when it was marked failed or the instance is null; called once.
    bool Start(HINSTANCE instance, int mode);
    // Appends a text to the ring and brings it to the screen. False when not started or failed;
    // true for a null or empty text, which changes nothing.
    bool Write(const char* text);
    // Shows or hides the window (expanding it on the first show when asked); false without a window.
    bool Show(bool show, bool expand);
    void SetLineNumbers(bool on);
    bool IsVisible() const;

    bool IsStarted() const { return m_started.load(); }
    bool IsFailed() const { return m_failed.load(); }
    HWND Window() const { return m_window.load(); }
    bool IsExpanded() const { return m_expanded.load(); }
    bool LineNumbersOn() const { return m_lineNumbers.load(); }
    int32_t ScrollOffset() const { return m_scrollOffset.load(); }
    int32_t LinesPerPage() const { return m_linesPerPage.load(); }
    // Lines drawn at once: the lines per page and a partly shown one when the region leaves room.
    int32_t VisibleLines() const;
    // The text area in client coordinates (its scroll bar at the right edge).
    RECT TextRegion() const;
    const CProcessLineRing& Lines() const { return m_ring; }

private:
    enum ButtonId {
        kTerminate,
        kShowDebugTop,
        kShowDebugBottom,
        kShowLinesTop,
        kShowLinesBottom,
        kHelpTop,
        kHelpBottom,
        kButtonCount
    };

    struct ProcessButton {
        CBitmap normal;
        CBitmap pressed;
        POINT location{};
        bool show = false;

        bool Usable() const;
        bool Hit(int x, int y) const;
    };

    struct ProcessFont {
        HFONT font = nullptr;
        int averageWidth = 0;
        int height = 0;
        // Codes 1..127 (other bytes are measured as runs): measured when text is first drawn in the
        // font (MeasureAdvances), not when the window is made.
        bool measured = false;
        int advance[256] = {};
        int linesPerRegion = 0;
        int remainder = 0;
    };
    enum FontId { kNormal, kBold, kItalic, kBoldItalic, kNumbers, kFontCount };

    // What the containers give: read once per process (PrepareLook), then only read.
    struct Look {
        CBitmap backdrop, debugWindow, overlay;
        ProcessButton buttons[kButtonCount];
        POINT closeBox{};
        POINT debugWindowAt{};
        POINT regionAt{}, regionSize{};
        RgbColor debugText, debugBackground;
        RgbColor lineNumberBackground{73, 73, 73};
        RgbColor lineNumberText{190, 190, 190};
        int linePostSpace = 3;
        int titleBarHeight = 10;
        int normalHeight = 20;
        SIZE collapsed{}, expanded{}, titleBar{};
    };

    // ---- The look (ProcessWindowLook.cpp) ----
    static const Look& SharedLook();
    static Look* ReadLook();

    // ---- Start and the window thread (ProcessWindow.cpp) ----
    // Window thread: the window exists (or could not be made); Start's wait ends.
    void SetReady();
    bool ReadHelpBitmap();
    static DWORD WINAPI ThreadProc(void* self);
    void ThreadMain();
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK HelpWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnFirstOutput();
    void OnShow(bool show, bool expand);
    void SetVisible(bool show);
    void Layout(bool move);
    // The window's size in its present state: expanded, the row of buttons, or the title bar.
    SIZE LayoutSize() const;
    int DesktopWidth() const;
    void RequestTextRepaint();
    // Appends the text to the line ring (markup, line ends and the line budget: CProcessLineRing), on
    // the caller's thread, outside the window's lock.
    void AppendText(const char* text) { m_ring.Append(text); }

    // ---- Mouse, buttons, hot corner and help (ProcessWindowInput.cpp) ----
    void OnLeftButtonDown(int x, int y);
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnCaptureChanged();
    void OnTimer();
    void OpenHelp();
    const ProcessButton& StateButton(ButtonId top) const;

    // ---- Drawing (ProcessWindowPaint.cpp) ----
    void CreateSurfaces();
    // The text area's surface, made when the window first shows its text; false when its bitmap is
    // missing.
    bool EnsureTextSurface();
    void FreeSurfaces();
    void PaintAll(HDC target);
    void PaintAll();
    void DrawButton(HDC dc, const ProcessButton& button, bool pressed) const;

    // ---- Text area (ProcessWindowText.cpp) ----
    void CreateFonts();
    void MeasureAdvances(ProcessFont& font);
    void DrawLines();
    void DrawLine(const ProcessLine& line, int top, int textStart);
    void DrawLineNumber(int32_t number, int digits, int top);
    void RepaintText();
    void SetScroll(int32_t value);
    void UpdateScrollBar();
    void SetScrollBarShown(bool show);
    int32_t MaxScroll() const;
    void OnVScroll(int code, int thumb);
    void OnMouseWheel(int delta);

    CProcessLineRing m_ring;
    const Look* m_look;  // the shared look from Start on; an empty one before
    CBitmap m_help;      // the help picture, read when help opens (window thread)

    // Read by other threads.
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_visible{false};
    std::atomic<bool> m_expanded{false};
    std::atomic<bool> m_lineNumbers{false};
    std::atomic<bool> m_written{false};         // something was written before
    std::atomic<bool> m_repaintPending{false};  // a kMsgRepaintText is on its way
    std::atomic<int32_t> m_scrollOffset{0};
    std::atomic<int32_t> m_linesPerPage{0};
    std::atomic<HWND> m_window{nullptr};

    // Set by Start before the thread runs.
    bool m_startVisible = true;
    HINSTANCE m_instance = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_readyEvent = nullptr;  // set with m_ready

    // Window thread only.
    bool m_hotCornerLatch = false;
    bool m_terminating = false;
    bool m_shownBefore = false;
    bool m_wasHidden = false;
    bool m_helpRequested = false;
    bool m_helpOpen = false;
    bool m_timerRunning = false;
    bool m_hoverCaptured = false;
    bool m_dragging = false;
    bool m_dragCaptured = false;  // the drag took the capture itself
    bool m_terminateDrawnPressed = false;
    bool m_scrollBarShown = false;
    bool m_textSurfaceTried = false;
    int32_t m_countAtScrollUpdate = 0;
    POINT m_dragWindowStart{};
    POINT m_dragCursorStart{};
    HWND m_scrollBar = nullptr;
    HWND m_helpWindow = nullptr;
    ProcessFont m_fonts[kFontCount];
    HDC m_textDc = nullptr;
    HBITMAP m_textBitmap = nullptr;
    HGDIOBJ m_textBitmapOld = nullptr;
    HDC m_memoryDc = nullptr;
    HBITMAP m_memoryBitmap = nullptr;
    HGDIOBJ m_memoryBitmapOld = nullptr;
    HBRUSH m_debugBackgroundBrush = nullptr;
    HBRUSH m_lineNumberBrush = nullptr;
    CProcessLineRing::View m_view;  // the lines being drawn, copied out of the ring
};

}  // namespace Corv

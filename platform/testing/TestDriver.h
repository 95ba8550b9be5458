// The test driver: what tests (and the test-only Python module) use to act as the user and to see
// what a user would see. Part of the testing library (corv_platform_testing), which only tests and
// benchmarks link; not part of the layer's public header.
//
// Input goes through the same routing as real input (hit testing, capture, focus, hooks, double
// clicks, hover and leave), so it reaches windows of any thread. WaitIdle lets the queues drain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/dialogs/FileDialogLog.h"
#include "platform/display/Compositor.h"
#include "platform/display/DisplayBackend.h"
#include "platform/input/InputInjection.h"
#include "platform/shared/MessageBoxLog.h"

namespace Corv::Platform {

// One item of a menu as a person would see it.
struct CMenuItemState {
    UINT_PTR id = 0;    // the command id; a popup's is its submenu's handle
    std::wstring text;  // as given (with "&" marks)
    bool separator = false;
    bool popup = false;
    bool enabled = true;
    bool checked = false;
    HMENU submenu = nullptr;
    ULONG_PTR menuData = 0;             // the submenu's MIM_MENUDATA
    std::vector<CMenuItemState> items;  // the submenu's items
};

// One window as the window manager sees it.
struct CWindowInfo {
    HWND hwnd = nullptr;
    std::wstring className;
    std::wstring title;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{};         // screen
    RECT client{};         // screen
    bool visible = false;  // IsWindowVisible
    bool enabled = false;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    int depth = 0;          // 0 for top-level windows, 1 for their children...
    int zOrder = 0;         // 0 = top among its siblings (top-level: topmost band first)
    DWORD threadId = 0;
    bool focus = false;   // its thread's focus window
    bool active = false;  // its thread's active window
    bool foreground = false;
    bool capture = false;
    bool layeredAttributes = false;  // SetLayeredWindowAttributes was called: the next three hold
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
    bool layeredPicture = false;  // UpdateLayeredWindow gave it a picture
    HMENU menu = nullptr;         // its menu bar
    HMENU systemMenu = nullptr;   // its system menu, once made
};

class CTestDriver {
public:
    // ---- Mouse (screen coordinates unless the call takes a window) ----
    static void MoveMouse(int x, int y);
    static void MoveMouseTo(HWND hwnd, int clientX, int clientY);
    static void MouseDown(MouseButton button = MouseButton::Left);
    static void MouseUp(MouseButton button = MouseButton::Left);
    // Move, press and release at a client point of hwnd.
    static void Click(HWND hwnd, int clientX, int clientY, MouseButton button = MouseButton::Left);
    static void DoubleClick(HWND hwnd, int clientX, int clientY, MouseButton button = MouseButton::Left);
    static void Wheel(int delta, bool horizontal = false);

    // ---- Keyboard (to the focus window of the foreground window) ----
    static void KeyDown(UINT vk);
    static void KeyUp(UINT vk);
    static void PressKey(UINT vk);
    // Each character as a VK_PACKET key press (TranslateMessage turns it into WM_CHAR).
    static void TypeText(const std::wstring& text);
    static void PressCtrlC();
    // Sends SIGINT to this process, as Ctrl+C in the terminal would.
    static void RaiseSigint();

    // ---- The frame: each action waits until the queues are idle; false when the window is not
    // the one the user would reach at that point (hidden, covered, no such part) ----
    // The screen point at the middle of a frame part: HTCAPTION, HTCLOSE, HTMINBUTTON,
    // HTMAXBUTTON, HTSYSMENU, HTMENU, or an edge or corner HTLEFT..HTBOTTOMRIGHT.
    static bool FramePoint(HWND hwnd, int hitCode, POINT* screen);
    // Press and release on the close, minimise or maximise box (the last restores when maximised).
    static bool ClickFrameButton(HWND hwnd, int hitCode);
    static bool DoubleClickCaption(HWND hwnd);
    // Drags from a frame part (HTCAPTION or an edge) by (dx, dy) in `steps` pointer moves.
    static bool DragFrame(HWND hwnd, int hitCode, int dx, int dy, int steps = 4);
    // Drags from a client point; a window whose procedure answers WM_NCHITTEST with HTCAPTION there
    // is moved.
    static bool DragClient(HWND hwnd, int clientX, int clientY, int dx, int dy, int steps = 4);

    // ---- Menus: a choice is posted to the window (WM_COMMAND or WM_SYSCOMMAND) and the queues
    // run until idle. Disabled items, items under a disabled popup and popups themselves are
    // refused (false). Paths compare item texts without case, "&" marks and shortcut text. ----
    static bool ChooseMenuItem(HWND hwnd, UINT id);
    static bool ChooseMenuPath(HWND hwnd, const std::vector<std::wstring>& path);
    static bool ChooseSystemMenuItem(HWND hwnd, UINT id);
    static bool ChooseSystemMenuPath(HWND hwnd, const std::vector<std::wstring>& path);
    // The items of a menu with their states (empty for a bad handle); a system menu's default
    // items as the window's state allows them.
    static std::vector<CMenuItemState> ListMenu(HMENU menu);

    // ---- Windows ----
    // Every window: top-level windows in z-order, each followed by its children (depth first).
    static std::vector<CWindowInfo> ListWindows();
    // Another program takes the pointer: the capture window gets WM_CAPTURECHANGED and loses it.
    static void StealCapture();
    // Another program becomes the foreground window: the active window is deactivated and its
    // thread's focus window loses the focus (WM_KILLFOCUS). Keys go to that program until a
    // window of ours is activated again.
    static void StealFocus();

    // ---- Queues ----
    // Until no thread has a sent, posted or paint message waiting and none is handling one (the
    // caller's own messages are dispatched meanwhile). False on timeout.
    static bool WaitIdle(int timeoutMs = 5000);
    // How many messages the posted-message ring of a thread (GetCurrentThreadId) has room for
    // before it must grow: its memory, which comes back once a burst has drained. 0 for a thread
    // that has no queue.
    static size_t PostedQueueCapacity(DWORD threadId);

    // ---- GDI ----
    // Pens, brushes, fonts, bitmaps, regions and DCs of the process whose handles are live; stock
    // objects are not counted, and an object whose DeleteObject waits for a DC to let go of it
    // counts until it is really freed.
    static size_t LiveGdiObjects();

    // ---- Pixels ----
    static bool ReadWindow(HWND hwnd, CPixelImage* image);
    // COLORREF (RGB) of a client pixel; CLR_INVALID (0xFFFFFFFF) outside or for a bad window.
    static COLORREF WindowPixel(HWND hwnd, int x, int y);
    static bool SaveWindowPng(HWND hwnd, const std::string& path);
    static void ReadScreen(const RECT& area, CPixelImage* image);

    // ---- Message boxes ----
    static void ScriptMessageBoxAnswers(const std::vector<int>& answers);
    static std::vector<CMessageBoxRecord> MessageBoxes();
    // Forgets shown boxes and pending answers.
    static void ResetMessageBoxes();
    static void SetMessageBoxRepeatLimit(int limit);
    // Held boxes stay up (their thread runs the box's modal loop, the owner disabled) until
    // answered; turning the hold off closes them with their default buttons.
    static void SetMessageBoxHold(bool hold);
    // The boxes up at the moment.
    static std::vector<CMessageBoxRecord> OpenMessageBoxes();
    static bool WaitForHeldMessageBox(int timeoutMs = 5000);
    // Closes the oldest held box with `answer` (IDOK...); false when none is held.
    static bool AnswerMessageBox(int answer);

    // ---- File dialogs (GetOpenFileNameW, GetSaveFileNameW) ----
    // Answers for the next dialogs in order: a path, or CFileDialogAnswer::Cancel(). A dialog with
    // an answer waiting never shows a window, also on a display.
    static void ScriptFileDialogAnswers(const std::vector<CFileDialogAnswer>& answers);
    static std::vector<CFileDialogRecord> FileDialogs();
    // Forgets shown dialogs and pending answers.
    static void ResetFileDialogs();
    // Held dialogs stay up (their thread runs the dialog's modal loop, the owner disabled) until
    // answered; turning the hold off cancels them.
    static void SetFileDialogHold(bool hold);
    static bool WaitForHeldFileDialog(int timeoutMs = 5000);
    // Answers the oldest held dialog; false when none is held.
    static bool AnswerFileDialog(const CFileDialogAnswer& answer);

    // ---- Run-time libraries ----
    static void SetLibraryMissing(const std::string& library, bool missing);
    static void SetLibraryEntryMissing(const std::string& library, const std::string& entry, bool missing);
    static void ResetLibraries();

    // ---- Failure injection: the next `count` calls fail, then calls work again ----
    static void FailThreadCreation(int count);
    static void FailWindowCreation(int count);
    static void FailCompatibleDcCreation(int count);
    static void FailCompatibleBitmapCreation(int count);
    // The Python module's registry taking an entry for a new object (MemoryError in Python).
    static void FailObjectRegistration(int count);

    // ---- Desktop ----
    static void SetScreenSize(int width, int height);

    // ---- The display ("headless", or "sdl" with windows on a real display) ----
    static std::string DisplayName();
    // Brings the display up to date with the windows now (shown, placed, stacked, drawn) and waits
    // until the display server has it all; with `stats`, what presenting hwnd sent since the last
    // flush that asked about it (all 0 when nothing changed). False headless, or when hwnd is not
    // shown.
    static bool FlushDisplay(HWND hwnd = nullptr, CPresentStats* stats = nullptr);
    // The display's window (an X window id) showing a top-level window; 0 when none.
    static uint64_t DisplayWindow(HWND hwnd);
};

}  // namespace Corv::Platform

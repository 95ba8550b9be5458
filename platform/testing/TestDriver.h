// The test driver: what tests (and the test-only Python module) use to act as the user and to see
// what a user would see. Not part of the layer's public header; include it from tests only.
//
// Input goes through the same routing as real input (hit testing, capture, focus, hooks, double
// clicks, hover and leave), so it reaches windows of any thread. WaitIdle lets the queues drain.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/display/Compositor.h"
#include "platform/input/InputInjection.h"
#include "platform/user/internal/MessageBoxLog.h"

namespace Corv::Platform {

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

    // ---- Queues ----
    // Until no thread has a sent, posted or paint message waiting and none is handling one (the
    // caller's own messages are dispatched meanwhile). False on timeout.
    static bool WaitIdle(int timeoutMs = 5000);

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

    // ---- Run-time libraries ----
    static void SetLibraryMissing(const std::string& library, bool missing);
    static void SetLibraryEntryMissing(const std::string& library, const std::string& entry, bool missing);
    static void ResetLibraries();

    // ---- Failure injection: the next `count` calls fail, then calls work again ----
    static void FailThreadCreation(int count);
    static void FailWindowCreation(int count);

    // ---- Desktop ----
    static void SetScreenSize(int width, int height);
};

}  // namespace Corv::Platform

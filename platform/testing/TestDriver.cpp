/*
 * Turns test calls into injected input, queue waits, composed pixels and switches for message
 * boxes, libraries and failure points. The input calls here do not wait for windows to handle what
 * they inject, so a test calls WaitIdle before it looks at the result. Both waits serve the
 * calling thread's own messages through PumpOwnMessages, which keeps windows made on that thread
 * alive meanwhile. The class has no data of its own: scripted answers, records and failure counts
 * live behind the functions it forwards to, and outlast a single call.
 */
#include "platform/testing/TestDriver.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/display/Desktop.h"
#include "platform/display/DisplayBackend.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/input/Input.h"
#include "platform/runtime/RuntimeLibraries.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/testing/FailureInjection.h"

namespace Corv::Platform {
namespace {

// Empties the calling thread's queue without blocking. It has to return at a quit message: going
// on would take the re-posted one again and again, and the loop would never end.
void PumpOwnMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the caller's own loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

void CTestDriver::MoveMouse(int x, int y) {
    InjectMouseMove(POINT{x, y});
}

void CTestDriver::MoveMouseTo(HWND hwnd, int clientX, int clientY) {
    POINT pt{clientX, clientY};
    ClientToScreen(hwnd, &pt);
    InjectMouseMove(pt);
}

void CTestDriver::MouseDown(MouseButton button) {
    InjectMouseButton(button, true);
}
void CTestDriver::MouseUp(MouseButton button) {
    InjectMouseButton(button, false);
}

void CTestDriver::Click(HWND hwnd, int clientX, int clientY, MouseButton button) {
    MoveMouseTo(hwnd, clientX, clientY);
    MouseDown(button);
    MouseUp(button);
}

// The second press comes without a move, so both land on the same point and the input routing can
// pair them.
void CTestDriver::DoubleClick(HWND hwnd, int clientX, int clientY, MouseButton button) {
    Click(hwnd, clientX, clientY, button);
    MouseDown(button);
    MouseUp(button);
}

void CTestDriver::Wheel(int delta, bool horizontal) {
    InjectMouseWheel(delta, horizontal);
}

void CTestDriver::KeyDown(UINT vk) {
    InjectKey(vk, true);
}
void CTestDriver::KeyUp(UINT vk) {
    InjectKey(vk, false);
}

void CTestDriver::PressKey(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
}

void CTestDriver::TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        InjectKey(VK_PACKET, true, c);
        InjectKey(VK_PACKET, false, c);
    }
}

// Control goes down first and up last, so C is both pressed and released while Control is held.
void CTestDriver::PressCtrlC() {
    InjectKey(VK_CONTROL, true);
    InjectKey('C', true);
    InjectKey('C', false);
    InjectKey(VK_CONTROL, false);
}

void CTestDriver::RaiseSigint() {
    // kill with the process id signals the process as a whole; raise would signal the calling
    // thread only.
    kill(getpid(), SIGINT);
}

bool CTestDriver::WaitIdle(int timeoutMs) {
    return WaitForQueuesToSettle(timeoutMs, PumpOwnMessages);
}

size_t CTestDriver::PostedQueueCapacity(DWORD threadId) {
    auto info = FindThread(static_cast<pid_t>(threadId));
    if (!info || !info->Extension()) return 0;
    auto& queue = *static_cast<CThreadQueue*>(info->Extension());
    // Other threads can post and make the ring grow, so its capacity is read under the queue's own
    // lock.
    std::lock_guard guard(queue.Info().Lock());
    return queue.ring.Capacity();
}

size_t CTestDriver::LiveGdiObjects() {
    return LiveGdiObjectCount();
}

bool CTestDriver::ReadWindow(HWND hwnd, CPixelImage* image) {
    return ComposeWindow(hwnd, image);
}

COLORREF CTestDriver::WindowPixel(HWND hwnd, int x, int y) {
    CPixelImage image;
    // The size is known only once the window is composed, so the bounds are tested after that
    // call.
    if (!ComposeWindow(hwnd, &image) || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0xFFFFFFFF;
    uint32_t pixel = image.At(x, y);
    // The image keeps red in bits 16 to 23, a COLORREF in its lowest byte: pixel 0x00FF8000 gives
    // red 0xFF, green 0x80, blue 0, which is COLORREF 0x000080FF. The top byte is dropped.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool CTestDriver::SaveWindowPng(HWND hwnd, const std::string& path) {
    CPixelImage image;
    // When composing fails, SavePng is not called.
    return ComposeWindow(hwnd, &image) && SavePng(image, path);
}

void CTestDriver::ReadScreen(const RECT& area, CPixelImage* image) {
    ComposeScreen(area, image);
}

void CTestDriver::ScriptMessageBoxAnswers(const std::vector<int>& answers) {
    Corv::Platform::ScriptMessageBoxAnswers(answers);
}

std::vector<CMessageBoxRecord> CTestDriver::MessageBoxes() {
    return MessageBoxRecords();
}

void CTestDriver::ResetMessageBoxes() {
    ClearMessageBoxRecords();
    ClearMessageBoxAnswers();
}

void CTestDriver::SetMessageBoxRepeatLimit(int limit) {
    Corv::Platform::SetMessageBoxRepeatLimit(limit);
}

void CTestDriver::SetMessageBoxHold(bool hold) {
    Corv::Platform::SetMessageBoxHold(hold);
}

std::vector<CMessageBoxRecord> CTestDriver::OpenMessageBoxes() {
    std::vector<CMessageBoxRecord> open;
    for (auto& r : MessageBoxRecords()) {
        if (r.open) open.push_back(r);
    }
    return open;
}

// Needs a box that is both open and held; one that is merely open does not end the wait. A quit
// message does not end it either: it stays queued while the loop runs on to a held box or the
// deadline.
bool CTestDriver::WaitForHeldMessageBox(int timeoutMs) {
    int64_t deadline = ClockMs64() + timeoutMs;
    for (;;) {
        for (auto& r : MessageBoxRecords()) {
            if (r.open && r.held) return true;
        }
        if (ClockMs64() > deadline) return false;
        // A box whose opening depends on this thread's messages would never come if they were not
        // served here.
        PumpOwnMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

bool CTestDriver::AnswerMessageBox(int answer) {
    return AnswerHeldMessageBox(answer);
}

void CTestDriver::SetLibraryMissing(const std::string& library, bool missing) {
    SetRuntimeLibraryMissing(library, "", missing);
}

void CTestDriver::SetLibraryEntryMissing(const std::string& library, const std::string& entry, bool missing) {
    SetRuntimeLibraryMissing(library, entry, missing);
}

void CTestDriver::ResetLibraries() {
    ClearRuntimeLibrarySwitches();
}

// InjectFailures stores the count instead of adding to it: 3 followed by 1 leaves one failure to
// come. An unused count stays for later tests until it is set to 0.
void CTestDriver::FailThreadCreation(int count) {
    InjectFailures(FailurePoint::CreateThread, count);
}
void CTestDriver::FailWindowCreation(int count) {
    InjectFailures(FailurePoint::CreateWindow, count);
}
void CTestDriver::FailObjectRegistration(int count) {
    InjectFailures(FailurePoint::RegisterObject, count);
}

void CTestDriver::SetScreenSize(int width, int height) {
    // Qualified, like the message box setters above, since the bare name would find this member
    // and call itself.
    Corv::Platform::SetScreenSize(width, height);
}

std::string CTestDriver::DisplayName() {
    return DisplayBackend().Name();
}

bool CTestDriver::FlushDisplay(HWND hwnd, CPresentStats* stats) {
    return DisplayBackend().Flush(hwnd, stats);
}

uint64_t CTestDriver::DisplayWindow(HWND hwnd) {
    return DisplayBackend().NativeWindow(hwnd);
}

}  // namespace Corv::Platform

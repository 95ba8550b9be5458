// The failure seam: each failure point makes its own call fail, and nothing fails without a hook.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/FailureHook.h"
#include "platform/win32.h"

namespace {

using Corv::Platform::FailurePoint;

// The hook receives just the failure point, so the choice of what to fail has to live outside it.
std::atomic<int> g_failing{-1};  // the FailurePoint the hook fails, -1 none

bool FailOnePoint(FailurePoint point) {
    return static_cast<int>(point) == g_failing.load();
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Each of the four calls that can be made to fail, made once; true when it worked.
struct CCalls {
    // Made with the object, which the test builds before it installs the hook. Under a hook that
    // fails CreateCompatibleDC this would be null, and Bitmap would no longer test its own call
    // alone.
    HDC reference = CreateCompatibleDC(nullptr);

    bool Thread() {
        HANDLE thread = CreateThread(
            nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
        if (!thread) return false;
        // Closing the handle does not end the thread, so the wait makes sure it has finished
        // before the next call is tried.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return true;
    }
    bool Window() {
        // Needs the window class that the test registers first; without it creation would fail
        // with no hook involved.
        HWND hwnd = CreateWindowExW(0, L"FailureHookTest", L"", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr,
                                    nullptr, nullptr);
        return hwnd && DestroyWindow(hwnd);
    }
    bool Dc() {
        HDC dc = CreateCompatibleDC(nullptr);
        return dc && DeleteDC(dc);
    }
    bool Bitmap() {
        HBITMAP bitmap = CreateCompatibleBitmap(reference, 4, 4);
        return bitmap && DeleteObject(bitmap);
    }
    // Maps a point to the call it should affect. A point without a call here gives false.
    bool Works(FailurePoint point) {
        switch (point) {
            case FailurePoint::CreateThread:
                return Thread();
            case FailurePoint::CreateWindow:
                return Window();
            case FailurePoint::CreateCompatibleDC:
                return Dc();
            case FailurePoint::CreateCompatibleBitmap:
                return Bitmap();
            case FailurePoint::RegisterObject:  // the Python module's point, not a platform call
                break;
        }
        return false;
    }
    ~CCalls() { DeleteDC(reference); }
};

TEST(FailureHook, EachPointFailsItsOwnCallOnlyAndNothingFailsWithoutAHook) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"FailureHookTest";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    const FailurePoint points[] = {FailurePoint::CreateThread, FailurePoint::CreateWindow,
                                   FailurePoint::CreateCompatibleDC, FailurePoint::CreateCompatibleBitmap};
    // Built while no hook is set, so its reference DC is real.
    CCalls calls;
    ASSERT_NE(calls.reference, nullptr);

    Corv::Platform::SetFailureHook(&FailOnePoint);
    for (FailurePoint failing : points) {
        g_failing = static_cast<int>(failing);
        // Every call is tried under every failing point, 4 by 4, so a hook that hits a
        // neighbouring call shows up too.
        for (FailurePoint point : points) {
            // Cleared so that an error code left by an earlier round cannot satisfy the check
            // below.
            SetLastError(0);
            bool works = calls.Works(point);
            EXPECT_EQ(works, point != failing)
                << "failing point " << static_cast<int>(failing) << ", call " << static_cast<int>(point);
            if (!works) {
                EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
            }
        }
    }

    // -1 matches no point, and the hook is then removed, so the last loop runs the calls with none
    // installed.
    g_failing = -1;
    Corv::Platform::SetFailureHook(nullptr);
    for (FailurePoint point : points) EXPECT_TRUE(calls.Works(point)) << static_cast<int>(point);
}

}  // namespace

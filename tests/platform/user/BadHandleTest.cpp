// Every call given a null, destroyed, foreign-kind or made-up handle fails the documented way and
// sets the last error, without crashing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;

namespace {

// One row of the table of window calls. The test runs each row against each bad handle; the lambda
// hides the call's own arguments and its kind of failure value, so one loop can check BOOL,
// pointer and count results alike.
struct Call {
    const char* name;
    std::function<bool(HWND)> fails;  // true when the call gave its failure value
    DWORD error;                      // expected last error (0: not checked)
};

TEST(BadHandles, WindowCallsFailWithInvalidWindowHandle) {
    // The handle value is kept after the window is gone, to stand for a stale handle.
    HWND destroyed = MakeWindow(WS_POPUP);
    ASSERT_TRUE(DestroyWindow(destroyed));
    ACCEL entry{FVIRTKEY, 'A', 1};
    // A live handle of another kind: the window calls must reject it for its kind, not because it
    // is unknown. It has to stay alive until the loop has ended.
    HACCEL accelerator = CreateAcceleratorTableW(&entry, 1);
    const HWND bad[] = {nullptr, destroyed, reinterpret_cast<HWND>(accelerator),
                        reinterpret_cast<HWND>(0x12345), reinterpret_cast<HWND>(static_cast<intptr_t>(-7))};
    const DWORD E = ERROR_INVALID_WINDOW_HANDLE;
    // Scratch outputs and arguments which the lambdas capture by reference, so they are declared
    // before the table and shared by its rows.
    RECT r{};
    POINT p{};
    wchar_t text[8];
    PAINTSTRUCT ps;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, nullptr, 0};
    const Call calls[] = {
        {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_USER, 0, 0) == 0; }, E},
        {"SendMessageA", [](HWND h) { return SendMessageA(h, WM_SETTEXT, 0, 0) == 0; }, E},
        {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }, E},
        {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }, E},
        {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 1, 1, 0); }, E},
        {"MoveWindow", [](HWND h) { return !MoveWindow(h, 0, 0, 1, 1, TRUE); }, E},
        {"GetWindowRect", [&](HWND h) { return !GetWindowRect(h, &r); }, E},
        {"GetClientRect", [&](HWND h) { return !GetClientRect(h, &r); }, E},
        {"ClientToScreen", [&](HWND h) { return !ClientToScreen(h, &p); }, E},
        {"ScreenToClient", [&](HWND h) { return !ScreenToClient(h, &p); }, E},
        {"SetWindowTextW", [](HWND h) { return !SetWindowTextW(h, L"x"); }, E},
        {"GetWindowTextW", [&](HWND h) { return GetWindowTextW(h, text, 8) == 0; }, E},
        {"GetWindowTextLengthW", [](HWND h) { return GetWindowTextLengthW(h) == 0; }, E},
        {"GetWindowLongPtrW", [](HWND h) { return GetWindowLongPtrW(h, GWLP_USERDATA) == 0; }, E},
        {"SetWindowLongPtrW", [](HWND h) { return SetWindowLongPtrW(h, GWL_STYLE, 0) == 0; }, E},
        {"InvalidateRect", [](HWND h) { return !InvalidateRect(h, nullptr, TRUE); }, E},
        {"ValidateRect", [](HWND h) { return !ValidateRect(h, nullptr); }, E},
        {"GetUpdateRect", [&](HWND h) { return !GetUpdateRect(h, &r, FALSE); }, E},
        {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) == nullptr; }, E},
        {"KillTimer", [](HWND h) { return !KillTimer(h, 1); }, 0},
        {"SetCapture", [](HWND h) { return SetCapture(h) == nullptr; }, E},
        {"SetForegroundWindow", [](HWND h) { return !SetForegroundWindow(h); }, E},
        {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE); }, E},
        {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }, E},
        {"GetWindow", [](HWND h) { return GetWindow(h, GW_HWNDNEXT) == nullptr; }, E},
        {"GetClassNameW", [&](HWND h) { return GetClassNameW(h, text, 8) == 0; }, E},
        {"GetWindowThreadProcessId", [](HWND h) { return GetWindowThreadProcessId(h, nullptr) == 0; }, E},
        {"TrackMouseEvent",
         [&](HWND h) {
             // The window to track travels inside the structure, so the handle under test is put
             // there before each call.
             tme.hwndTrack = h;
             return !TrackMouseEvent(&tme);
         },
         E},
        {"IsWindow", [](HWND h) { return !IsWindow(h); }, 0},
        {"IsWindowVisible", [](HWND h) { return !IsWindowVisible(h); }, 0},
        {"IsWindowEnabled", [](HWND h) { return !IsWindowEnabled(h); }, 0},
        {"DefWindowProcW", [](HWND h) { return DefWindowProcW(h, WM_GETTEXTLENGTH, 0, 0) == 0; }, 0},
    };
    for (HWND h : bad) {
        for (const Call& c : calls) {
            // Cleared before each call, so that an error left by the previous row can't pass for
            // this one's.
            SetLastError(0);
            EXPECT_TRUE(c.fails(h)) << c.name << " " << h;
            // For several rows the return value alone proves little: ShowWindow also returns 0 for
            // a window that was hidden, and EnableWindow for one that was enabled. The last error
            // tells a refusal from such a result.
            if (c.error) {
                EXPECT_EQ(GetLastError(), c.error) << c.name << " " << h;
            }
        }
        // These accept NULL as a real argument; only the others must fail.
        if (h) {
            SetLastError(0);
            EXPECT_FALSE(PostMessageW(h, WM_USER, 0, 0)) << h;
            EXPECT_EQ(GetLastError(), E);
            EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u) << h;
            EXPECT_EQ(SetFocus(h), nullptr) << h;
            // Cleared again because the calls since the last check may have left the same error.
            // MapWindowPoints needs the error check, as 0 is also its result when the two windows
            // share an origin.
            SetLastError(0);
            EXPECT_EQ(MapWindowPoints(h, GetDesktopWindow(), &p, 1), 0) << h;
            EXPECT_EQ(GetLastError(), E);
        }
    }
    DestroyAcceleratorTable(accelerator);
}

TEST(BadHandles, TheDesktopWindowRefusesWhatItCannotDo) {
    // Unlike the handles above, this one is valid: queries on it succeed, while attempts to
    // change, destroy, focus or post to it give their failure values. The last error is not
    // checked here.
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(SendMessageW(desktop, WM_USER, 0, 0), 0);
    EXPECT_TRUE(SetWindowTextW(desktop, L"x") == FALSE);
    EXPECT_FALSE(PostMessageW(desktop, WM_USER, 0, 0));
    EXPECT_EQ(SetTimer(desktop, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(desktop, 1));
    EXPECT_FALSE(DestroyWindow(desktop));
    EXPECT_FALSE(ShowWindow(desktop, SW_HIDE));
    EXPECT_FALSE(SetWindowPos(desktop, nullptr, 0, 0, 1, 1, 0));
    EXPECT_EQ(SetFocus(desktop), nullptr);
    EXPECT_EQ(SetCapture(desktop), nullptr);
    // Asked after the DestroyWindow above, so it also shows that the desktop survived the attempt.
    EXPECT_TRUE(IsWindow(desktop));
    RECT r;
    EXPECT_TRUE(GetWindowRect(desktop, &r));
    // The desktop's right edge equals the screen width.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST(BadHandles, KernelAndTableCallsFailWithTheirErrors) {
    // Closed at once, so its value stands for a stale kernel handle.
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // A live window serves as the handle of the wrong kind here, the reverse of the accelerator
    // table in the window test. It is also the valid window that TranslateAcceleratorW needs.
    HWND window = MakeWindow(WS_POPUP);
    const HANDLE bad[] = {nullptr, closed, reinterpret_cast<HANDLE>(window),
                          reinterpret_cast<HANDLE>(0x54321)};
    const DWORD H = ERROR_INVALID_HANDLE;
    // Like Call, but for HANDLE, and the error is checked for each row, so 0 has no special
    // meaning here.
    struct KernelCall {
        const char* name;
        std::function<bool(HANDLE)> fails;
        DWORD error;
    };
    // These outputs are never read; they just give the calls a valid place to write, so the handle
    // is the one bad argument.
    DWORD code;
    HANDLE copy;
    MSG msg{};
    const KernelCall calls[] = {
        {"SuspendThread", [](HANDLE h) { return SuspendThread(h) == static_cast<DWORD>(-1); }, H},
        {"ResumeThread", [](HANDLE h) { return ResumeThread(h) == static_cast<DWORD>(-1); }, H},
        {"GetExitCodeThread", [&](HANDLE h) { return !GetExitCodeThread(h, &code); }, H},
        {"WaitForSingleObject", [](HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_FAILED; }, H},
        {"SetEvent", [](HANDLE h) { return !SetEvent(h); }, H},
        {"ResetEvent", [](HANDLE h) { return !ResetEvent(h); }, H},
        {"CloseHandle", [](HANDLE h) { return !CloseHandle(h); }, H},
        {"DuplicateHandle",
         [&](HANDLE h) {
             // Both process arguments are the current process, which leaves h as the only reason
             // to fail.
             return !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, 0, 0);
         },
         H},
        {"TerminateProcess", [](HANDLE h) { return !TerminateProcess(h, 1); }, H},
        {"TranslateAcceleratorW",
         [&](HANDLE h) { return TranslateAcceleratorW(window, static_cast<HACCEL>(h), &msg) == 0; },
         ERROR_INVALID_ACCEL_HANDLE},
        {"DestroyAcceleratorTable", [](HANDLE h) { return !DestroyAcceleratorTable(static_cast<HACCEL>(h)); },
         ERROR_INVALID_ACCEL_HANDLE},
        {"UnhookWindowsHookEx", [](HANDLE h) { return !UnhookWindowsHookEx(static_cast<HHOOK>(h)); },
         ERROR_INVALID_HOOK_HANDLE},
        {"GetProcAddress",
         [](HANDLE h) { return GetProcAddress(static_cast<HMODULE>(h), "SendMessageW") == nullptr; }, H},
        {"FreeLibrary", [](HANDLE h) { return !FreeLibrary(static_cast<HMODULE>(h)); }, H},
    };
    // The same four values go to each row, and the expected error depends on the kind of handle
    // the call takes: a null handle gives ERROR_INVALID_HANDLE from SetEvent but
    // ERROR_INVALID_ACCEL_HANDLE from DestroyAcceleratorTable.
    for (HANDLE h : bad) {
        for (const KernelCall& c : calls) {
            SetLastError(0);
            EXPECT_TRUE(c.fails(h)) << c.name << " " << h;
            EXPECT_EQ(GetLastError(), c.error) << c.name << " " << h;
        }
    }
    EXPECT_TRUE(IsWindow(window));  // CloseHandle refused it
    DestroyWindow(window);
}

}  // namespace

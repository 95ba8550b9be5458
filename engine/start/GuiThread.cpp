/*
 * Runs the thread that owns the engine's hidden window. GuiThreadProc resolves the module and
 * enters RunGuiThread, which creates that window and then pumps messages until WM_QUIT. Creating
 * the window posts a private message to it, and handling that message in the loop builds the
 * engine host and marks the engine ready. Ctrl+C is caught in two ways, by a keyboard hook that
 * ends the process and by an accelerator table consulted in the loop.
 */
#include "engine/start/GuiThread.h"

#include <cstdio>
#include <mutex>

#include "engine/base/WindowDc.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "platform/win32.h"

namespace Corv {

DWORD GuiThreadProc(LPVOID path) {
    HINSTANCE instance = GetModuleHandleW(static_cast<LPCWSTR>(path));
    return static_cast<DWORD>(RunGuiThread(instance));
}

int RunGuiThread(HINSTANCE instance) {
    EngineGlobals& globals = GetEngineGlobals();
    // Stored before the window is created, because WM_CREATE runs inside CreateWindowExW and reads
    // the instance for its hook.
    globals.instance = instance;
    globals.guiThreadId = GetCurrentThreadId();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HiddenWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = L"WINTREL";
    RegisterClassExW(&wc);
    HWND hidden =
        CreateWindowExW(0, L"WINTREL", L"Wintrel", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (hidden == nullptr) return 0;
    globals.hiddenWindow = hidden;
    MSG msg;
    for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) continue;
        // Loaded afresh for each message, so a table created after the loop started still takes
        // effect.
        HACCEL table = globals.breakAccelerator.load();
        if (table != nullptr && TranslateAcceleratorW(msg.hwnd, table, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

LRESULT HiddenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EngineGlobals& globals = GetEngineGlobals();
    switch (message) {
        case WM_CREATE:
            if (globals.keyboardHookSwitch.load())
                globals.keyboardHook =
                    SetWindowsHookExA(WH_KEYBOARD_LL, BreakKeyHook, globals.instance.load(), 0);
            // Posted, not sent: the host is built from the message loop, after CreateWindowExW has
            // returned and globals.hiddenWindow is set.
            PostMessageW(hwnd, kEngineMessageHidden, 0, 0);
            break;
        case WM_DESTROY:
            if (globals.keyboardHookSwitch.load() && globals.keyboardHook.load() != nullptr)
                UnhookWindowsHookEx(globals.keyboardHook.exchange(nullptr));
            PostQuitMessage(0);
            break;
        case WM_PAINT: {
            CPaintDc validated(hwnd);  // nothing to draw: the update region is only validated
            return 0;
        }
        case kEngineMessageHidden:
            // A repeated message finds the host and builds no second one.
            if (globals.host.load() == nullptr) {
                globals.host = new CWinEngineHost(hwnd, globals.instance.load(), 0, 0, 500, 500,
                                                  CWinEngineHost::kStatusTitle, nullptr);
                MarkEngineReady();
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT BreakKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* event = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
    // A negative code has to be passed on without processing; 0x43 is the virtual key of C.
    if (code >= 0 && event != nullptr && event->vkCode == 0x43 && GetAsyncKeyState(VK_CONTROL) != 0) {
        printf("%s", kBreakMessage);
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void EnsureBreakAccelerator() {
    EngineGlobals& globals = GetEngineGlobals();
    static std::once_flag once;
    std::call_once(once, [&] {
        // Without FVIRTKEY the key is a character code, and 3 is the control character Ctrl+C
        // produces.
        ACCEL entry{FCONTROL | FNOINVERT, 3, kBreakCommand};
        globals.breakAccelerator = CreateAcceleratorTableA(&entry, 1);
    });
}

}  // namespace Corv

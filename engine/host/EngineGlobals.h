// Process-wide state of the engine, shared by the GUI thread, the toolkit's start-up and the class
// procedures of engine windows and controls (which find the engine and the saved standard procedures
// here). Every field another thread reads is atomic; the saved procedures are written once, while
// the engine registers its classes on the GUI thread, before any engine control exists.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/user/User.h"

namespace Corv {

class CEngineCore;
class CWinEngineHost;

struct EngineGlobals {
    std::atomic<HINSTANCE> instance{nullptr};
    std::atomic<HWND> hiddenWindow{nullptr};
    std::atomic<HHOOK> keyboardHook{nullptr};
    std::atomic<bool> keyboardHookSwitch{false};
    std::atomic<CWinEngineHost*> host{nullptr};
    std::atomic<CEngineCore*> engine{nullptr};
    std::atomic<uint8_t> ready{0};
    std::atomic<HACCEL> breakAccelerator{nullptr};
    std::atomic<DWORD> guiThreadId{0};
    std::atomic<HINSTANCE> sliderInstance{nullptr};
    std::atomic<HWND*> hiddenWindowCell{nullptr};
    WNDPROC savedProcs[6] = {};  // Button, STATIC, msctls_trackbar32, edit, ComboBox, ListBox
};
EngineGlobals& GetEngineGlobals();
// The engine's start is over: `ready` is set (by the GUI thread) and any thread waiting for it in
// WaitForEngineReady is woken.
void MarkEngineReady();
// Waits until `ready` is set or `timeoutMs` pass; whether it is set.
bool WaitForEngineReady(int32_t timeoutMs);

}  // namespace Corv

// The engine as the engine tests share it: the toolkit is started once per test process and
// never torn down.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace CorvTest {

// Create runs on each call, so whichever helper a test uses first brings the toolkit up and no
// setup step is needed.
inline Corv::CEngineCore* Engine() {
    Corv::CCorvane::Create();
    return Corv::CCorvane::Current()->engine;
}

// A top-level engine window (parent: the status window) with the given options.
inline int32_t NewWindow(const char* options, int width = 200, int height = 100) {
    // The 1 is the parent's window number. The result is a number of the same kind, ready for
    // HandleOf, WindowOf and DestroyEngineWindow.
    return Engine()->Windows().CreateWindowFromOptions(1, 20, 20, width, height, "test", options);
}

inline HWND HandleOf(int32_t number) {
    // Window numbers start at 1 but FindControl counts from 0, so window 1 is looked up as 0.
    Corv::CRecordPin record = Engine()->FindControl(number - 1);
    return record ? record->handle : nullptr;
}

inline Corv::CEngineWindow* WindowOf(int32_t number) {
    Corv::CRecordPin record = Engine()->FindControl(number - 1);
    // The pin ends on return and no longer covers the raw pointer, so use it only while the window
    // exists.
    return record ? record->win.engineWindow : nullptr;
}

// Destroys an engine window on the thread that owns it (the GUI thread).
inline void DestroyEngineWindow(int32_t number) {
    HWND hwnd = HandleOf(number);
    // An unknown number does nothing. Win32 lets only the owning thread destroy a window, so the
    // request goes to the status window, and SendMessageW returns once it has been handled.
    if (hwnd != nullptr)
        SendMessageW(Engine()->Status().Window(), Corv::kEngineMessage, Corv::kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
}

struct SlotCall {
    int code;
    // The slot's arguments, whose meaning depends on code; 0 where the slot has none.
    int a, b;
    bool secondCall;
    int handler;  // the tag of the handler that was called
};

// Records every slot call and answers what the test asks for, per event code.
class CRecordingHandler : public Corv::CWindowHandler {
public:
    explicit CRecordingHandler(int tag = 1) : tag(tag) {
        for (int& a : answers) a = Corv::kHandlerNormal;
    }
    // Indexed by the codes passed to Record, the highest being 26. Record reads it outside the
    // mutex, so set answers before events can arrive.
    int answers[32];  // the answer per event code
    std::vector<SlotCall> calls;
    // Guards calls only.
    std::mutex mutex;
    std::atomic<int> hookMessages{0};
    // Set both hook fields before the message is sent: OnMessage compares them without a lock.
    UINT hookMessage = 0;
    WPARAM hookWParam = 0;

    // Returns a copy, so a test can walk it while further slots are being recorded.
    std::vector<SlotCall> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // Leaves answers and hookMessages as they are.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }

    int OnClose() override { return Record(4); }
    int OnCaptureChanged() override { return Record(15); }
    int OnLButtonDown(int x, int y) override { return Record(10, x, y); }
    int OnNcLButtonDown(int x, int y) override { return Record(11, x, y); }
    int OnLButtonUp(int x, int y) override { return Record(9, x, y); }
    int OnRButtonDown(int x, int y) override { return Record(13, x, y); }
    int OnRButtonUp(int x, int y) override { return Record(12, x, y); }
    int OnMouseMove(int x, int y) override { return Record(5, x, y); }
    int OnNcMouseMove(int x, int y) override { return Record(6, x, y); }
    int OnKeyDown(int keyClass, int repeat) override { return Record(14, keyClass, repeat); }
    int OnChar(int character, int repeat) override { return Record(3, character, repeat); }
    // The y position is dropped: a holds the steps and b the x.
    int OnMouseWheel(int steps, int x, int) override { return Record(16, steps, x); }
    int OnNotify(Corv::CWindow*, int value) override { return Record(17, value); }
    int OnEvent() override { return Record(21); }
    int OnBroadcast(int value) override { return Record(26, value); }
    int OnMoving(int x, int y) override { return Record(22, x, y); }
    int OnSizing(int w, int h) override { return Record(24, w, h); }
    int OnSysCommand(int id) override { return Record(19, id); }
    int OnSysMenuItem(int id) override { return Record(20, id); }
    int OnSize(int w, int h) override { return Record(25, w, h); }
    int OnMenuItem(int id) override { return Record(18, id); }
    // Counts matches in hookMessages only; nothing is added to calls.
    int OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT*) override {
        if (message == hookMessage && wParam == hookWParam) hookMessages.fetch_add(1);
        return 0;
    }

private:
    int tag;
    int Record(int code, int a = 0, int b = 0) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back({code, a, b, info.secondCall, tag});
        }
        // With answers[4] changed, for example, OnClose returns that value while the other slots
        // still answer kHandlerNormal.
        return answers[code];
    }
};

}  // namespace CorvTest

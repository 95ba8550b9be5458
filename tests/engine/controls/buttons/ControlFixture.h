// Engine controls as the toolkit's creators make them: a standard control of an engine class in an
// engine window, with its record added, stored in the control's user data and its messages going
// through the engine's control step. The parent's handler routes WM_DRAWITEM and a slider's
// WM_NOTIFY to the engine the way the engine window's procedure does, and counts the events raised
// on the window. The engine is started once per test executable and never torn down.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "../../EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/controls/ButtonProc.h"
#include "engine/controls/ComboProc.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/controls/ListProc.h"
#include "engine/controls/SliderProc.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace CorvTest {

using namespace Corv;
using Corv::Platform::CTestDriver;

inline void OnGui(std::function<void()> work) {
    Engine()->Windows().RunFunctionOnGuiThread([](void* p) { (*static_cast<std::function<void()>*>(p))(); },
                                               &work);
}

// The window that has the keyboard focus, as the GUI thread sees it.
inline HWND GuiFocus() {
    HWND focus = nullptr;
    OnGui([&focus] { focus = GetFocus(); });
    return focus;
}

// The parent engine window's handler.
class CParentHandler : public CWindowHandler {
public:
    std::atomic<int> events{0};
    CEngineWindow* window = nullptr;

    int OnEvent() override {
        events.fetch_add(1);
        return kHandlerNormal;
    }
    int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_DRAWITEM && window != nullptr &&
            window->DrawControlItem(message, wParam, reinterpret_cast<DRAWITEMSTRUCT*>(lParam), result))
            return 1;
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            CRecordPin slider = Engine()->FindControlByHwnd(header->hwndFrom, false);
            if (slider && slider->type == kControlSlider) {
                *result = SliderForwardNotify(*slider.get(), wParam, lParam);
                return 1;
            }
        }
        return 0;
    }
};

// A visible top-level engine window at (60, 60) with a 400 x 300 client area.
struct ParentWindow {
    int32_t number = 0;
    HWND hwnd = nullptr;
    CEngineWindow* window = nullptr;
    CParentHandler handler;

    ParentWindow() {
        number = Engine()->Windows().CreateWindowFromOptions(1, 60, 60, 400, 300, "controls", "");
        CRecordPin record = Engine()->FindControl(number - 1);
        hwnd = record->handle;
        window = record->win.engineWindow;
        handler.window = window;
        Engine()->Windows().AttachHandler(number - 1, &handler, nullptr);
        CTestDriver::WaitIdle();
    }
    ~ParentWindow() {
        Engine()->Windows().AttachHandler(number - 1, nullptr, nullptr);
        SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }
    int Events() const { return handler.events.load(); }
};

// Creates a control of an engine class on the GUI thread; `fill` completes the creation template.
// Returns the control's 1-based number.
inline int32_t AddControl(ParentWindow& parent, int32_t type, const wchar_t* className, DWORD style, RECT box,
                          const wchar_t* text, std::function<void(ControlRecord&)> fill = nullptr) {
    static int nextId = 100;
    int32_t number = 0;
    OnGui([&] {
        WNDPROC proc = type == kControlButton    ? ButtonSubclassProc
                       : type == kControlEditBox ? EditBoxSubclassProc
                       : type == kControlSlider  ? TrackbarSubclassProc
                       : type == kControlListBox ? ListBoxSubclassProc
                                                 : ComboBoxSubclassProc;
        HWND hwnd = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                    box.right - box.left, box.bottom - box.top, parent.hwnd,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(nextId++)),
                                    GetEngineGlobals().instance.load(), nullptr);
        ControlRecord t{};
        t.SetType(type);
        t.handle = hwnd;
        t.parentHandle = parent.hwnd;
        t.x = box.left;
        t.y = box.top;
        t.width = box.right - box.left;
        t.height = box.bottom - box.top;
        t.ctl.handle = hwnd;
        t.ctl.text.AssignWide(text);
        t.ctl.textColor = 0x000000;
        t.ctl.bgColor = 0xE0E0E0;
        if (fill) fill(t);
        ControlRecord* record = Engine()->Windows().AddControlRecord(t, parent.window);
        t.FreeTexts();  // the record holds copies of every text
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        number = record->id + 1;
    });
    CTestDriver::WaitIdle();
    return number;
}

// The record of a live control (pinned for as long as the holder lives).
inline CRecordPin Record(int32_t number) {
    return Engine()->FindControl(number - 1);
}

// Adds a named group of the kind with the given members (0-based ids of live controls) to the parent
// window; returns its id.
inline int32_t AddGroup(ParentWindow& parent, const char* name, int32_t kind, std::vector<int32_t> members) {
    const int32_t group = parent.window->GetGroupID(name, kind, 0);
    for (int32_t id : members)
        if (CRecordPin member = Engine()->FindControl(id))
            parent.window->AddToGroup(group, member.get(), kind);
    return group;
}

}  // namespace CorvTest

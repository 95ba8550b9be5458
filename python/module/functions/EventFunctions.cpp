// The module functions of a program's event loop: waiting for the next event of any window (with
// the refresh of the Python lists bound to dev-window sliders), testing for a pending event,
// waiting until windows close, and pacing on the display's vertical refresh.
//
// Every toolkit call that waits runs with the interpreter lock released, so the event callback
// (GUI thread) and other Python threads run meanwhile; Python objects are touched only with the
// lock held.
#include "python/module/PythonApi.h"

#include <cxxabi.h>

#include <cstdio>
#include <optional>

#include "controls/kinds/Slider.h"
#include "engine/host/EngineCore.h"
#include "python/methods/SliderRecord.h"
#include "python/module/BoundSliders.h"
#include "python/module/CallFrame.h"
#include "python/module/DispatchCall.h"
#include "python/module/InterpreterLock.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"
#include "python/module/ObjectRegistry.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

namespace {

using CorvPycorv::stSliderClass_t;

constexpr const char* kGetEventDoc = "Wait until an event occurs.  Returns false when window/program closed.";
constexpr const char* kCommentDoc = "--comment--";

void PrintLine(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Item 0 of the bound list gets the slider's position when it moved, or when a write is pending.
// A bound object that is not a non-empty list gets nothing. The interpreter lock goes while the
// slider is asked, so the binding is read again after: another thread may have changed it.
void RefreshBoundSlider(stSliderClass_t& record) {
    if (record.execCount == 0) return;
    PrintLine("Found active count in slider exec\n");
    if (record.posValue == nullptr || record.slider == nullptr) return;
    std::optional<int32_t> position = Unlocked([&] { return record.slider->Moved(false); });
    if (!position) {
        if (!record.pending) return;
        position = Unlocked([&] { return record.slider->GetPos(); });
    }
    PyObject* list = record.posValue;
    if (list == nullptr || !PyList_Check(list) || PyList_GET_SIZE(list) == 0) return;
    PyObject* value = PyFloat_FromDouble(*position);
    if (value == nullptr) {
        PyErr_Clear();
        return;
    }
    PrintLine("Setting slider position\n");
    PyList_SetItem(list, 0, value);
    record.pending = false;
}

// Every bound list brought up to date; only the bound sliders are looked at. The event flag is
// neither read nor cleared: the wait that follows (or just ended) owns it, so a pending event still
// ends that wait at once.
void RefreshBoundSliders() {
    if (BoundSliderCount() <= 0) return;
    std::printf("Looking for exec event -- num controls = %d\n", RegistryIdCounter());
    std::fflush(stdout);
    ForEachBoundSlider(RefreshBoundSlider);
}

// The entries without dispatch: no name is recorded and the arguments are ignored.
template <class Body>
PyObject* RunUndispatched(Body&& body) {
    bool answer = false;
    try {
        answer = body();
    } catch (abi::__forced_unwind&) {
        throw;  // the thread is being ended: never swallowed
    } catch (...) {
        // Nothing the toolkit throws reaches Python; the event loop ends as when windows closed.
        answer = false;
    }
    if (PyErr_Occurred()) PyErr_Clear();
    return PyBool_FromLong(answer ? 1 : 0);
}

// The bound lists are refreshed before the wait (a slider the user moved while the program was
// busy) and again once an event ended it (the move that woke it), so a loop around GetEvent always
// sees the slider's position. Called from the event callback (on the GUI thread, inside an event),
// the toolkit's event wait answers false at once, so a wait loop there ends; no refresh there.
PyObject* GetEvent(PyObject*, PyObject*) {
    return RunUndispatched([] {
        if (CEngineCore::OnGuiThread()) return false;
        RefreshBoundSliders();
        const bool event = Unlocked([] { return CCorvane::GetEvent(true); });
        if (event) RefreshBoundSliders();
        return event;
    });
}

PyObject* GetEventTrue(PyObject*, PyObject*) {
    return RunUndispatched([] { return Unlocked([] { return CCorvane::GetEvent(false); }); });
}

PyObject* EventPending(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"EventPending", "(id)", 0};
    return DispatchCall(kSpec, args,
                        [](PyObject** slots) { return CCorvane::EventPending(IsPyTrue(slots[0])); });
}

PyObject* WaitPending(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"WaitPending", "()", 0};
    return DispatchCall(kSpec, args,
                        [](PyObject**) { return Unlocked([] { return CCorvane::WaitPending(0); }); });
}

PyObject* WaitCloseAny(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"WaitCloseAny", "()", 0};
    return DispatchCall(kSpec, args,
                        [](PyObject**) { return Unlocked([] { return CCorvane::WaitCloseAny(0); }); });
}

// ---- Vertical refresh ----

PyObject* VSyncWait(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncWait", "()", 0};
    return DispatchCall(kSpec, args,
                        [](PyObject**) { return Unlocked([] { return CCorvane::VsyncWait(false); }); });
}

// The main window's vsync operation; false before the toolkit has a main window.
template <class Operation>
PyObject* MainWindowVsync(const CallSpec& spec, PyObject* args, Operation&& operation) {
    return DispatchCall(spec, args, [&](PyObject**) {
        return Unlocked([&] {
            CWindow* main = CCorvane::GetMainWindow();
            return main != nullptr && operation(*main);
        });
    });
}

PyObject* VSyncReady(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncReady", "()", 0};
    return MainWindowVsync(kSpec, args, [](CWindow& main) { return main.VsyncReady(false); });
}

PyObject* VSyncStartThread(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncStartThread", "()", 0};
    return MainWindowVsync(kSpec, args, [](CWindow& main) { return main.VsyncStartThread(); });
}

PyObject* VSyncEndThread(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncEndThread", "()", 0};
    return MainWindowVsync(kSpec, args, [](CWindow& main) { return main.VsyncEndThread(); });
}

}  // namespace

std::span<const PyMethodDef> EventFunctionRows() {
    static const PyMethodDef rows[] = {
        {"GetEvent", GetEvent, METH_VARARGS, kGetEventDoc},
        {"GetEventTrue", GetEventTrue, METH_VARARGS, kGetEventDoc},
        {"EventPending", EventPending, METH_VARARGS, kGetEventDoc},
        {"WaitPending", WaitPending, METH_VARARGS, nullptr},
        {"WaitCloseAny", WaitCloseAny, METH_VARARGS, nullptr},
        {"VSyncWait", VSyncWait, METH_VARARGS, kCommentDoc},
        {"VSyncReady", VSyncReady, METH_VARARGS, kCommentDoc},
        {"VSyncStartThread", VSyncStartThread, METH_VARARGS, kCommentDoc},
        {"VSyncEndThread", VSyncEndThread, METH_VARARGS, kCommentDoc},
    };
    return rows;
}

}  // namespace Corv

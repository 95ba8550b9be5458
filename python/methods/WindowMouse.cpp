// The mouse state of a window read from Python, and the mouse capture: moves, clicks, buttons held
// down, drags, positions and the wheel. The GUI thread records the mouse events of every window;
// these functions read, and mostly clear, what it recorded.
//
// Peek: a read that clears its flag keeps it when peeked. Functions that take a peek look through
// their arguments for a bool (its value) or the companion package's peek object (recognised by the
// name of its type).
#include "python/module/PythonApi.h"

#include <cstring>

#include "python/methods/WindowCall.h"
#include "python/module/DispatchCall.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The match is made on the text of the type's name, so this code needs no import of the companion
// package and holds no reference to its type. Renaming that Python class would make its objects
// pass unnoticed, and reads meant as peeks would be sent on as ordinary ones.
constexpr const char* kPeekTypeName = "__typePeekEvent";

bool IsPeekObject(PyObject* value) {
    // Only the object's own type counts: a subclass has its own name and does not match. The value
    // must not be null, because Py_TYPE reads through the pointer; both callers stop at the first
    // empty slot before they get here.
    return std::strcmp(Py_TYPE(value)->tp_name, kPeekTypeName) == 0;
}

// The first object from slot `first` on, up to the first empty slot, that is exactly a bool (its
// value) or, when peek objects count, a peek object (true); false when there is none.
bool FindFlag(PyObject** slots, int first, bool peekObjects) {
    // The bound is tested before the slot is read, so a full argument array ends the loop without
    // reading past it. Callers starting at slot 0 also look at the id, which is passed over when
    // it is an int.
    for (int i = first; i < kArgumentSlots && slots[i] != nullptr; ++i) {
        // The leftmost flag decides, and False ends the search just as True does: with (id, False,
        // peek object) the result is false and the peek object is never reached.
        if (IsPyBool(slots[i])) return IsPyTrue(slots[i]);
        if (peekObjects && IsPeekObject(slots[i])) return true;
    }
    return false;
}

bool HasPeekObject(PyObject** slots, int first) {
    // Unlike FindFlag, bools are stepped over here and do not end the search: (id, True) gives
    // false, (id, True, peek object) gives true.
    for (int i = first; i < kArgumentSlots && slots[i] != nullptr; ++i)
        if (IsPeekObject(slots[i])) return true;
    return false;
}

// ---- Direct functions: (id, [optional] flags) ----

PyObject* WindowMouseMoved(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowMouseMoved() - Parse returned fail. --> Need WindowMouseMoved(id)",
        "Not Enough Parameters. Need WindowMouseMoved(id)"};
    // The slots go unused and the peek value is fixed at 0, so extra arguments from the script
    // cannot turn this read into a peek.
    return RunWindowDirect(kSpec, args,
                           [](CWindow& window, PyObject**, PyObject*&) { return window.MouseMoved(0); });
}

PyObject* WindowMouseClicked(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "MouseClicked", 1,
        "WindowMouseClicked() - Parse returned fail. --> Need WindowMouseClickedNeed WindowMouseClicked(id)",
        "Not Enough Parameters. Pycorv::WindowMouseClickedNeed WindowMouseClicked(id)."};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        // Both kinds of flag count here: (id) passes 0, while (id, True) and (id, peek object)
        // pass 1.
        return window.MouseClicked(FindFlag(slots, 0, true) ? 1 : 0);
    });
}

PyObject* WindowMouseButtonDown(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowMouseButtonDown() - Parse returned fail. --> Need WindowMouseButtonDown(id)",
        "Not Enough Parameters. Need WindowMouseButtonDown(id)"};
    // The held state has no peek value to pass, so extra arguments make no difference.
    return RunWindowDirect(kSpec, args,
                           [](CWindow& window, PyObject**, PyObject*&) { return window.MouseButtonDown(); });
}

// A drag start, or with a true bool argument also a pending click; always cleared.
PyObject* WindowMouseDragEvent(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1,
        "WindowMouseDragEvent() - Parse returned fail. --> WindowMouseDragEvent(id,[optional] bIncludeClick,"
        "[optional] PeekType.peek)",
        "Error: need WindowMouseDragEvent(id,[optional] bIncludeClick,[optional] PeekType.peek)"};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        // The search starts after the id and, with peek objects switched off, steps over them:
        // (id, peek object, True) still finds True. The second value stays 0 whatever the script
        // passes.
        return window.MouseDragEvent(FindFlag(slots, 1, false), 0);
    });
}

PyObject* WindowMouseDragEnded(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1,
        "WindowMouseDragEnded() - Parse returned fail. --> WindowMouseDragEnded(id,[optional] pycorv.peek())",
        "Error: need WindowMouseDragEnded(id,[optional] pycorv.peek())"};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        // Only a peek object asks for a peek here. A bool does not: (id, True) passes 0, where the
        // same arguments to WindowMouseClicked pass 1.
        return window.MouseDragEnded(HasPeekObject(slots, 1) ? 1 : 0);
    });
}

PyObject* WindowMouseDragPrev(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowMouseDragPrev() - Parse returned fail. --> WindowMouseDragPrev(id)",
        "Error: need WindowMouseDragPrev(id)"};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject**, PyObject*&) {
        // The position goes through PairList first, whereas the flag reads hand their result
        // straight to RunWindowDirect for conversion.
        return PairList(window.MouseDragPrev());
    });
}

PyObject* WindowMouseDragPos(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowMouseDragLast() - Parse returned fail. --> WindowMouseDragLast(id)",
        "Error: need WindowMouseDragLast(id)"};
    return RunWindowDirect(
        kSpec, args, [](CWindow& window, PyObject**, PyObject*&) { return PairList(window.MouseDragPos()); });
}

// ---- Capture ----

PyObject* WindowCaptureMouse(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "Window::CaptureMouse", 1,
        "Window::CaptureMouse() - Parse returned fail. --> Window::CaptureMouse(id)",
        "Error: need Window::CaptureMouse(id)."};
    return RunWindowDirect(kSpec, args,
                           [](CWindow& window, PyObject**, PyObject*&) { return window.CaptureMouse(true); });
}

PyObject* WindowCaptureRelease(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "Window::CaptureRelease", 1,
        "Window::CaptureRelease() - Parse returned fail. --> Window::CaptureRelease(id)",
        "Error: need Window::CaptureRelease(id)."};
    return RunWindowDirect(kSpec, args,
                           [](CWindow& window, PyObject**, PyObject*&) { return window.CaptureRelease(); });
}

PyObject* WindowCaptureReleased(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{"Window::CaptureReleased", 1,
                                            "Window::CaptureReleased() - Parse returned fail. --> "
                                            "Window::CaptureReleased([optional] pycorv.Peek)",
                                            "Error: need Window::CaptureReleased([optional] pycorv.Peek)."};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        // As in WindowMouseClicked, either True or a peek object passes 1. A False placed before a
        // peek object wins and passes 0.
        return window.CaptureReleased(FindFlag(slots, 0, true) ? 1 : 0);
    });
}

// ---- Single-argument functions: (id) ----

PyObject* WindowMouseRClicked(PyObject*, PyObject* id) {
    // Python hands a METH_O function exactly one object, so there is no slot array to search for a
    // flag. The peek value is therefore fixed at 0, and a script cannot peek at a right click as
    // it can with WindowMouseClicked.
    return DispatchSingle<CWindow>("MouseRClicked", kWindowLookup, id,
                                   [](CWindow& window) { return window.MouseRClicked(0); });
}

PyObject* WindowMouseRButtonDown(PyObject*, PyObject* id) {
    return DispatchSingle<CWindow>("MouseRButtonDown", kWindowLookup, id,
                                   [](CWindow& window) { return window.MouseRButtonDown(); });
}

PyObject* WindowGetMousePos(PyObject*, PyObject* id) {
    return RunWindowSingle(id, [](CWindow& window) { return PairList(window.GetMousePos()); });
}

PyObject* WindowGetMouseClickPos(PyObject*, PyObject* id) {
    return DispatchSingle<CWindow>("GetMouseClickPos", kWindowLookup, id,
                                   [](CWindow& window) { return PairList(window.GetMouseClickPos()); });
}

PyObject* WindowMouseWheelMoved(PyObject*, PyObject* id) {
    // Ask this before WindowGetMouseWheelMove, because taking the wheel value also clears the
    // moved flag.
    return DispatchSingle<CWindow>("MouseWheelMoved", kWindowLookup, id,
                                   [](CWindow& window) { return window.MouseWheelMoved(nullptr, 0); });
}

// The wheel steps of the last wheel message (positive toward the user); the value and the moved
// flag are cleared.
PyObject* WindowGetMouseWheelMove(PyObject*, PyObject* id) {
    return DispatchSingle<CWindow>("GetMouseWheelMove", kWindowLookup, id,
                                   [](CWindow& window) { return window.TakeMouseWheelValue(); });
}

}  // namespace

std::span<const PyMethodDef> WindowMouseRows() {
    // The array is static because Python's function objects keep pointers to their PyMethodDef
    // rows, and the returned span points into it too. Each flag must fit its function:
    // METH_VARARGS passes a tuple, METH_O the bare argument. Both kinds share one C signature, so
    // the compiler accepts a wrong flag, and the function would then take a tuple for an id or an
    // id for a tuple.
    static const PyMethodDef rows[] = {
        {"WindowMouseMoved", WindowMouseMoved, METH_VARARGS, nullptr},
        {"WindowMouseClicked", WindowMouseClicked, METH_VARARGS, nullptr},
        {"WindowMouseRClicked", WindowMouseRClicked, METH_O, nullptr},
        {"WindowMouseRButtonDown", WindowMouseRButtonDown, METH_O, nullptr},
        {"WindowMouseButtonDown", WindowMouseButtonDown, METH_VARARGS, nullptr},
        {"WindowMouseDragEvent", WindowMouseDragEvent, METH_VARARGS, nullptr},
        {"WindowMouseDragEnded", WindowMouseDragEnded, METH_VARARGS, nullptr},
        {"WindowMouseDragPrev", WindowMouseDragPrev, METH_VARARGS, nullptr},
        {"WindowMouseDragPos", WindowMouseDragPos, METH_VARARGS, nullptr},
        {"WindowGetMousePos", WindowGetMousePos, METH_O, nullptr},
        {"WindowGetMouseClickPos", WindowGetMouseClickPos, METH_O, nullptr},
        {"WindowMouseWheelMoved", WindowMouseWheelMoved, METH_O, nullptr},
        {"WindowGetMouseWheelMove", WindowGetMouseWheelMove, METH_O, nullptr},
        {"WindowCaptureMouse", WindowCaptureMouse, METH_VARARGS, nullptr},
        {"WindowCaptureRelease", WindowCaptureRelease, METH_VARARGS, nullptr},
        {"WindowCaptureReleased", WindowCaptureReleased, METH_VARARGS, nullptr},
    };
    // The array has no closing null row, so its length travels only in the span; a reader must not
    // walk it looking for an end marker.
    return rows;
}

}  // namespace Corv

// Waiting for, asking about and closing the image views and before/after views a program opened.
// The waits block the calling thread; the platform's wait hooks release the interpreter lock while
// they block, so event callbacks and other Python threads run meanwhile.
#include "python/methods/WindowCall.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/MethodFamilies.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"

namespace Corv {

namespace {

// An id from Python goes through OnView or OnBeforeAfter to DispatchSingle, which finds the handle
// with the lookup for its kind and runs a small lambda on it; what the lambda returns becomes the
// Python result. OnAllViews has no id to resolve and runs its lambda directly inside a call frame.
// The waits go through Traced, which drops the wait's own result and gives true.
// ImgViewCloseWindow is the one entry that takes an argument tuple and goes through DispatchCall.
// ImageViewWaitRows hands the entries to the module as a method table.
constexpr LookupSpec kViewLookup{ObjectKind::ImageView, "Could not find Image View Object."};
constexpr LookupSpec kBeforeAfterLookup{ObjectKind::BeforeAfterView,
                                        "Could not find Image Before & After Object."};
// The same object kind as kViewLookup but with another error text; ImgViewCloseWindow uses it, so
// a bad id there reads differently from a bad id in a wait.
constexpr LookupSpec kViewControlLookup{ObjectKind::ImageView, kNoControlObjectText};

template <class Body>
PyObject* OnView(const char* name, PyObject* id, Body&& body) {
    return DispatchSingle<CImageWin>(name, kViewLookup, id, body);
}
// The handle type, the lookup and the id must belong together: DispatchSingle hands the lambda a
// reference of the type named here, so the lookup has to be the one for before/after views.
template <class Body>
PyObject* OnBeforeAfter(const char* name, PyObject* id, Body&& body) {
    return DispatchSingle<ImgBeforeAfterHandle>(name, kBeforeAfterLookup, id, body);
}
// The functions that act on every view: one argument of any kind, unused.
template <class Body>
PyObject* OnAllViews(const char* name, Body&& body) {
    CCallFrame frame(name);
    // Run passes its body a PyObject*& that these functions have no use for. The lambda drops it,
    // so the bodies can be written without parameters.
    return DispatchDetail::Run(frame, [&](PyObject*&) { return body(); });
}

// A wait between its trace lines "Waiting for close<what>." and "End Waiting for close<what>.".
template <class Wait>
bool Traced(const char* what, Wait&& wait) {
    // The text of what follows "close" directly, so it carries its own leading space: " all" gives
    // "Waiting for close all." and "" gives "Waiting for close." If wait throws, the End line is
    // not written.
    Report(kDebugTrace, "Waiting for close%s.", what);
    wait();
    Report(kDebugTrace, "End Waiting for close%s.", what);
    return true;
}

PyObject* ImgViewWaitforClose(PyObject*, PyObject* id) {
    return OnView("WaitforClose", id,
                  [](CImageWin& view) { return Traced("", [&] { ImgView::WaitforClose(view); }); });
}

// METH_O makes the interpreter insist on exactly one argument, so a script must pass something
// even though it is ignored; a call with none raises TypeError before this code runs.
PyObject* ImgViewWaitforCloseAll(PyObject*, PyObject*) {
    return OnAllViews("WaitforCloseAll", [] { return Traced(" all", ImgView::WaitforCloseAll); });
}

PyObject* ImgViewWaitforCloseAny(PyObject*, PyObject*) {
    return OnAllViews("WaitforCloseAny", [] { return Traced(" any", ImgView::WaitforCloseAny); });
}

PyObject* ImgViewCloseWindow(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"CloseWindow", "(image view window id)", 1};
    // The result is what ImgView::CloseWindow returns, while ImgBeforeAfterCloseWindow below gives
    // true whatever the toolkit did.
    return DispatchCall<CImageWin>(kSpec, kViewControlLookup, args,
                                   [](CImageWin& view) { return ImgView::CloseWindow(view); });
}

PyObject* ImgViewCloseAll(PyObject*, PyObject*) {
    return OnAllViews("CloseAll", [] {
        Report(kDebugTrace, "Deleting all Image View Windows.");
        ImgView::CloseAll();
        return true;
    });
}

PyObject* ImgViewWindowClosed(PyObject*, PyObject* id) {
    return OnView("WindowClosed", id, [](CImageWin& view) { return ImgView::WindowClosed(view); });
}

PyObject* ImgViewWindowCloseEvent(PyObject*, PyObject* id) {
    return OnView("WindowCloseEvent", id, [](CImageWin& view) { return ImgView::WindowCloseEvent(view); });
}

PyObject* ImgViewWindowWindowCount(PyObject*, PyObject*) {
    // The call frame is named "WindowCount", while scripts reach the function by the longer name
    // in the table below.
    return OnAllViews("WindowCount", [] { return ImgView::WindowCount(); });
}

PyObject* ImgBeforeAfterWaitforClose(PyObject*, PyObject* id) {
    return OnBeforeAfter("WaitforClose", id, [](ImgBeforeAfterHandle& view) {
        return Traced("", [&] { ImgBeforeAfter::WaitforClose(view); });
    });
}

PyObject* ImgBeforeAfterWindowClosed(PyObject*, PyObject* id) {
    return OnBeforeAfter("WindowClosed", id,
                         [](ImgBeforeAfterHandle& view) { return ImgBeforeAfter::WindowClosed(view); });
}

PyObject* ImgBeforeAfterWindowCloseEvent(PyObject*, PyObject* id) {
    return OnBeforeAfter("WindowCloseEvent", id,
                         [](ImgBeforeAfterHandle& view) { return ImgBeforeAfter::WindowCloseEvent(view); });
}

PyObject* ImgBeforeAfterCloseWindow(PyObject*, PyObject* id) {
    return OnBeforeAfter("CloseWindow", id, [](ImgBeforeAfterHandle& view) {
        ImgBeforeAfter::CloseWindow(view);
        return true;
    });
}

constexpr const char* kDoc =
    "Returns true of the button is pressed (returns false afterwards until pressed again)";

}  // namespace

std::span<const PyMethodDef> ImageViewWaitRows() {
    // The array is static because the returned span only points at it. Its length travels with the
    // span, so there is no null row at the end. Each flag must match what its function expects:
    // METH_O passes the object itself, METH_VARARGS passes a tuple, which is what
    // ImgViewCloseWindow unpacks.
    static const PyMethodDef rows[] = {
        {"ImgViewWaitforClose", ImgViewWaitforClose, METH_O, kDoc},
        {"ImgViewWaitforCloseAll", ImgViewWaitforCloseAll, METH_O, kDoc},
        {"ImgViewWaitforCloseAny", ImgViewWaitforCloseAny, METH_O, kDoc},
        {"ImgViewCloseWindow", ImgViewCloseWindow, METH_VARARGS, kDoc},
        {"ImgViewCloseAll", ImgViewCloseAll, METH_O, kDoc},
        {"ImgViewWindowClosed", ImgViewWindowClosed, METH_O, kDoc},
        {"ImgViewWindowCloseEvent", ImgViewWindowCloseEvent, METH_O, kDoc},
        {"ImgViewWindowWindowCount", ImgViewWindowWindowCount, METH_O, kDoc},
        {"ImgBeforeAfterWaitforClose", ImgBeforeAfterWaitforClose, METH_O, kDoc},
        {"ImgBeforeAfterWindowClosed", ImgBeforeAfterWindowClosed, METH_O, kDoc},
        {"ImgBeforeAfterWindowCloseEvent", ImgBeforeAfterWindowCloseEvent, METH_O, kDoc},
        {"ImgBeforeAfterCloseWindow", ImgBeforeAfterCloseWindow, METH_O, kDoc},
    };
    return rows;
}

}  // namespace Corv

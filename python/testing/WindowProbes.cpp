// What Python tests need to see of the windows their programs made: the native handle and state
// of a window id, its pixels as a person would see them, and closing it as a user does.
#include "python/module/PythonApi.h"

#include <cstdint>
#include <string>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "python/module/ObjectRegistry.h"
#include "python/testing/CorvTest.h"
#include "window/Window.h"

namespace Corv::Testing {

namespace {

using Platform::CTestDriver;

// The window of a registry id, or null (no exception) when the id names no window.
CWindow* WindowOf(PyObject* id) {
    void* object = Utils::GetScriptControl(id, static_cast<int>(ObjectKind::Window), nullptr);
    return static_cast<CWindow*>(object);
}

PyObject* WindowHandle(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_NONE;
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(window->GetWindowHandle()));
}

// The window object's address as two ints (low, high), as the module hands window pointers out.
PyObject* WindowPointerHalves(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr) Py_RETURN_NONE;
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window));
    return Py_BuildValue("(ii)", static_cast<int32_t>(address & 0xFFFFFFFFu),
                         static_cast<int32_t>(address >> 32));
}

// {x, y, width, height (client), outerWidth, visible, title, cursor} of a window id; None when it
// names no usable window.
PyObject* WindowState(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_NONE;
    HWND hwnd = window->GetWindowHandle();
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT client{};
    GetClientRect(hwnd, &client);
    wchar_t title[256] = {};
    GetWindowTextW(hwnd, title, 255);
    const std::wstring wide(title);
    PyObject* titleText = PyUnicode_FromWideChar(wide.c_str(), static_cast<Py_ssize_t>(wide.size()));
    const PackedPair cursor = window->GetWritePos();
    return Py_BuildValue("{s:i,s:i,s:i,s:i,s:i,s:O,s:N,s:(ii)}", "x", outer.left, "y", outer.top, "width",
                         client.right, "height", client.bottom, "outerWidth", outer.right - outer.left,
                         "visible", IsWindowVisible(hwnd) ? Py_True : Py_False, "title", titleText, "cursor",
                         PackedLow(cursor), PackedHigh(cursor));
}

// The window's pixel as a person sees it after the window's pending output is shown: (r, g, b).
PyObject* Pixel(PyObject*, PyObject* args) {
    PyObject* id = nullptr;
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "Oii", &id, &x, &y)) return nullptr;
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_NONE;
    window->Update();
    const COLORREF pixel = CTestDriver::WindowPixel(window->GetWindowHandle(), x, y);
    if (pixel == CLR_INVALID) Py_RETURN_NONE;
    return Py_BuildValue("(iii)", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
}

// The whole client area as (width, height, bytes of r, g, b per pixel, row by row).
PyObject* Pixels(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_NONE;
    window->Update();
    Platform::CPixelImage image;
    if (!CTestDriver::ReadWindow(window->GetWindowHandle(), &image)) Py_RETURN_NONE;
    std::string bytes;
    bytes.reserve(image.pixels.size() * 3);
    for (const uint32_t value : image.pixels) {
        bytes.push_back(static_cast<char>((value >> 16) & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    return Py_BuildValue("(iiy#)", image.width, image.height, bytes.data(),
                         static_cast<Py_ssize_t>(bytes.size()));
}

PyObject* SavePng(PyObject*, PyObject* args) {
    PyObject* id = nullptr;
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "Os", &id, &path)) return nullptr;
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_FALSE;
    window->Update();
    return PyBool_FromLong(CTestDriver::SaveWindowPng(window->GetWindowHandle(), path) ? 1 : 0);
}

// Presses the window's close button, as a user does; whether the press reached it.
PyObject* PressClose(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_FALSE;
    const HWND hwnd = window->GetWindowHandle();
    bool pressed = false;
    // Without the interpreter lock: the event callback the press raises runs while it is waited for.
    Py_BEGIN_ALLOW_THREADS pressed = CTestDriver::ClickFrameButton(hwnd, HTCLOSE);
    CTestDriver::WaitIdle(5000);
    Py_END_ALLOW_THREADS return PyBool_FromLong(pressed ? 1 : 0);
}

// Presses the close button of a window handle (a tool's own top-level window).
PyObject* PressCloseHandle(PyObject*, PyObject* handle) {
    const auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(PyLong_AsUnsignedLongLong(handle)));
    if (PyErr_Occurred()) return nullptr;
    bool pressed = false;
    Py_BEGIN_ALLOW_THREADS pressed = CTestDriver::ClickFrameButton(hwnd, HTCLOSE);
    CTestDriver::WaitIdle(5000);
    Py_END_ALLOW_THREADS return PyBool_FromLong(pressed ? 1 : 0);
}

// Closes (destroys) the window through the toolkit, so its id outlives the object.
PyObject* DestroyWindow(PyObject*, PyObject* id) {
    CWindow* window = WindowOf(id);
    if (window == nullptr || !window->isValid()) Py_RETURN_FALSE;
    bool closed = false;
    Py_BEGIN_ALLOW_THREADS closed = window->CloseWindow();
    CTestDriver::WaitIdle(5000);
    Py_END_ALLOW_THREADS return PyBool_FromLong(closed ? 1 : 0);
}

// The outer rectangle (x, y, width, height) of a window handle as ListWindows gives it; None for
// a handle that names no window.
PyObject* HandleRect(PyObject*, PyObject* handle) {
    const auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(PyLong_AsUnsignedLongLong(handle)));
    if (PyErr_Occurred()) return nullptr;
    RECT outer{};
    if (!GetWindowRect(hwnd, &outer)) Py_RETURN_NONE;
    return Py_BuildValue("(iiii)", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
}

PyMethodDef kWindowProbes[] = {
    {"HandleRect", HandleRect, METH_O, "HandleRect(hwnd): (x, y, width, height) of a window handle, or None"},
    {"WindowHandle", WindowHandle, METH_O, "WindowHandle(id): the HWND of a window id, or None"},
    {"WindowPointerHalves", WindowPointerHalves, METH_O,
     "WindowPointerHalves(id): (low, high) of the object"},
    {"WindowState", WindowState, METH_O, "WindowState(id): geometry, visibility, title, text cursor"},
    {"Pixel", Pixel, METH_VARARGS, "Pixel(id, x, y): (r, g, b) of the window after its update"},
    {"Pixels", Pixels, METH_O, "Pixels(id): (width, height, RGB bytes) of the client area after its update"},
    {"SavePng", SavePng, METH_VARARGS, "SavePng(id, path): the window's pixels as a PNG"},
    {"PressClose", PressClose, METH_O, "PressClose(id): a click on the window's close button"},
    {"PressCloseHandle", PressCloseHandle, METH_O, "PressCloseHandle(hwnd): a click on its close button"},
    {"DestroyWindow", DestroyWindow, METH_O, "DestroyWindow(id): CloseWindow through the toolkit"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* WindowProbeMethods() {
    return kWindowProbes;
}

}  // namespace Corv::Testing

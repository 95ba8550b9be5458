// The person at a real screen, for Python programs that run on a display (CORV_DISPLAY=sdl on the
// X server named by DISPLAY; tests/python/xdisplay.py starts one and runs such programs): pointer
// moves, clicks, keys and typed text sent through the X server's XTEST extension, pixels read back
// from the server's screen, and the close a window manager sends. This input goes through the
// display backend, its focus and timing, as a user's does; the test driver's input does not.
//
// One connection for the process, made on first use and kept; every call takes it under one lock
// and runs without the interpreter lock (each waits until the server has taken the request).
// Coordinates are screen coordinates: HandleRect gives where a window is.
#include "python/module/PythonApi.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/testing/TestDriver.h"
#include "platform/testing/XServer.h"
#include "platform/win32.h"
#include "python/testing/CorvTest.h"

namespace Corv::Testing {

namespace {

using Platform::CTestDriver;
using Platform::CXServer;

std::mutex serverLock;
CXServer* server = nullptr;  // server lock; never deleted: the connection lives with the process
std::string attachError;     // server lock; why the last attach failed

// The connection to $DISPLAY, made on the first call; null (with the reason kept) when there is
// none. Server lock held.
CXServer* Server() {
    if (server != nullptr) return server;
    const char* display = std::getenv("DISPLAY");
    auto* attached = new CXServer;
    if (!attached->Attach(display != nullptr ? display : "", &attachError)) {
        delete attached;
        return nullptr;
    }
    return server = attached;
}

// Runs action(server) without the interpreter lock. False, with RuntimeError set (and the reason),
// when there is no X server to talk to.
template <class Action>
bool WithServer(Action&& action) {
    bool attached = false;
    std::string why;
    Py_BEGIN_ALLOW_THREADS {
        std::lock_guard<std::mutex> guard(serverLock);
        if (CXServer* x = Server()) {
            attached = true;
            action(*x);
        } else {
            why = attachError;
        }
    }
    Py_END_ALLOW_THREADS if (!attached) PyErr_Format(PyExc_RuntimeError, "no X server: %s", why.c_str());
    return attached;
}

// A yes/no request: its answer as a bool.
template <class Request>
PyObject* Ask(Request&& request) {
    bool ok = false;
    if (!WithServer([&](CXServer& s) { ok = request(s); })) return nullptr;
    return PyBool_FromLong(ok ? 1 : 0);
}

HWND HwndOf(unsigned long long value) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

PyObject* XMovePointer(PyObject*, PyObject* args) {
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
    return Ask([&](CXServer& s) { return s.MovePointer(x, y); });
}

PyObject* XButton(PyObject*, PyObject* args) {
    int button = 1, down = 0;
    if (!PyArg_ParseTuple(args, "ip", &button, &down)) return nullptr;
    return Ask([&](CXServer& s) { return s.Button(button, down != 0); });
}

PyObject* XClick(PyObject*, PyObject* args) {
    int x = 0, y = 0, button = 1;
    if (!PyArg_ParseTuple(args, "ii|i", &x, &y, &button)) return nullptr;
    return Ask([&](CXServer& s) { return s.Click(x, y, button); });
}

PyObject* XPressKey(PyObject*, PyObject* args) {
    const char* keysym = nullptr;
    if (!PyArg_ParseTuple(args, "s", &keysym)) return nullptr;
    const std::string name = keysym;
    return Ask([&](CXServer& s) { return s.PressKey(name); });
}

PyObject* XTypeText(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) return nullptr;
    const std::string typed = text;
    return Ask([&](CXServer& s) { return s.TypeText(typed); });
}

// (r, g, b) of a screen pixel as the server shows it; None when it cannot be read.
PyObject* XScreenPixel(PyObject*, PyObject* args) {
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
    uint32_t pixel = 0xFFFFFFFF;
    if (!WithServer([&](CXServer& s) { pixel = s.ScreenPixel(x, y); })) return nullptr;
    if (pixel == 0xFFFFFFFF) Py_RETURN_NONE;
    return Py_BuildValue("(iii)", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// (width, height, bytes of r, g, b per pixel row by row) of a screen area; None when it cannot be
// read.
PyObject* XReadScreen(PyObject*, PyObject* args) {
    int x = 0, y = 0, width = 0, height = 0;
    if (!PyArg_ParseTuple(args, "iiii", &x, &y, &width, &height)) return nullptr;
    Platform::CPixelImage image;
    bool read = false;
    if (!WithServer([&](CXServer& s) { read = s.ReadScreen(RECT{x, y, x + width, y + height}, &image); }))
        return nullptr;
    if (!read) Py_RETURN_NONE;
    std::string bytes;
    bytes.reserve(image.pixels.size() * 3);
    for (uint32_t pixel : image.pixels) {
        bytes += static_cast<char>((pixel >> 16) & 0xFF);
        bytes += static_cast<char>((pixel >> 8) & 0xFF);
        bytes += static_cast<char>(pixel & 0xFF);
    }
    return Py_BuildValue("(iiy#)", image.width, image.height, bytes.data(),
                         static_cast<Py_ssize_t>(bytes.size()));
}

// The close a window manager sends to the display window showing a top-level window handle.
PyObject* XCloseWindow(PyObject*, PyObject* args) {
    unsigned long long hwnd = 0;
    if (!PyArg_ParseTuple(args, "K", &hwnd)) return nullptr;
    return Ask([&](CXServer& s) {
        const uint64_t window = CTestDriver::DisplayWindow(HwndOf(hwnd));
        return window != 0 && s.CloseWindow(window);
    });
}

// The screen point of a client point of a window handle: where to aim the pointer.
PyObject* XClientPoint(PyObject*, PyObject* args) {
    unsigned long long hwnd = 0;
    int x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "Kii", &hwnd, &x, &y)) return nullptr;
    POINT point{x, y};
    if (!ClientToScreen(HwndOf(hwnd), &point)) Py_RETURN_NONE;
    return Py_BuildValue("(ii)", point.x, point.y);
}

// Brings the display up to date with the windows (one top-level window handle, or all) and waits
// until the server has it; False headless or for a window that is not shown.
PyObject* XFlush(PyObject*, PyObject* args) {
    unsigned long long hwnd = 0;
    if (!PyArg_ParseTuple(args, "|K", &hwnd)) return nullptr;
    bool flushed = false;
    Py_BEGIN_ALLOW_THREADS flushed = CTestDriver::FlushDisplay(HwndOf(hwnd));
    Py_END_ALLOW_THREADS return PyBool_FromLong(flushed ? 1 : 0);
}

// Whether the keys a user types now reach the window of a handle: the server sends them to its
// display window and the window tree has it in front. A test types only once this holds.
PyObject* XHasKeyboard(PyObject*, PyObject* args) {
    unsigned long long hwnd = 0;
    if (!PyArg_ParseTuple(args, "K", &hwnd)) return nullptr;
    const HWND root = GetAncestor(HwndOf(hwnd), GA_ROOT);
    return Ask([&](CXServer& s) {
        const uint64_t window = root ? CTestDriver::DisplayWindow(root) : 0;
        return window != 0 && s.KeyboardWindow() == window && GetForegroundWindow() == root;
    });
}

PyMethodDef kXServerProbes[] = {
    {"XMovePointer", XMovePointer, METH_VARARGS, "XMovePointer(x, y): the pointer to a screen point"},
    {"XButton", XButton, METH_VARARGS,
     "XButton(button, down): 1 left, 2 middle, 3 right pressed or released"},
    {"XClick", XClick, METH_VARARGS, "XClick(x, y[, button]): move, press and release at a screen point"},
    {"XPressKey", XPressKey, METH_VARARGS,
     "XPressKey(keysym): a key by its X name ('Return', 'Escape', 'a')"},
    {"XTypeText", XTypeText, METH_VARARGS, "XTypeText(text): the key presses that type an ASCII text"},
    {"XScreenPixel", XScreenPixel, METH_VARARGS, "XScreenPixel(x, y): (r, g, b) on the screen, or None"},
    {"XReadScreen", XReadScreen, METH_VARARGS,
     "XReadScreen(x, y, width, height): (width, height, RGB bytes) of a screen area, or None"},
    {"XCloseWindow", XCloseWindow, METH_VARARGS,
     "XCloseWindow(hwnd): the window manager's close of a top-level window's display window"},
    {"XClientPoint", XClientPoint, METH_VARARGS,
     "XClientPoint(hwnd, x, y): the screen point of a client point, or None"},
    {"XHasKeyboard", XHasKeyboard, METH_VARARGS,
     "XHasKeyboard(hwnd): whether typed keys go to that window (server focus, window in front)"},
    {"XFlush", XFlush, METH_VARARGS, "XFlush([hwnd]): the display brought up to date with the windows"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* XServerProbeMethods() {
    return kXServerProbes;
}

}  // namespace Corv::Testing

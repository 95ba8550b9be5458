// A window's size and centre from Python, its object address as a debugging aid, and the two
// number prompts that take a window id (the prompt is the toolkit's number-entry dialog; the id
// only has to name a window).
#include "python/module/PythonApi.h"

#include <cinttypes>
#include <cstdio>

#include "python/methods/WindowCall.h"
#include "python/methods/settings/NumberPrompt.h"
#include "python/module/Convert.h"
#include "python/module/MethodFamilies.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

PyObject* WindowGetWindowSize(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "GetWindowSize", 1,
        "GetWindowSize() - Parse returned fail. --> Need GetWindowSize(id,bool bFrameSize)",
        "Not Enough Parameters. Pycorv::GetWindowSize(id,bool bFrameSize)."};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** s, PyObject*&) {
        // Only a whole number that is not 0 asks for the outer size: 1.0 does not.
        const PyNumberArg flag = ReadNumber(s[1]);
        const bool outer = flag.IsWhole() && flag.whole != 0;
        return PairList(window.GetWindowSize(outer));
    });
}

// The flag reads the other way round from WindowGetWindowSize: True (the default) sizes the canvas.
// False when the size is refused (beyond what a window's drawing area may be): the window stays.
PyObject* WindowSetWindowSize(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetWindowSize", "(id,width,height,bFrameSize)", 4};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const int32_t width = GetPyInt(s[1], 0);
        const int32_t height = GetPyInt(s[2], 0);
        if (width <= 0 || height <= 0) return false;
        return window.SetWindowSize(width, height, !IsPyFalse(s[3]));
    });
}

PyObject* WindowGetWindowCenter(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "GetWindowCenter", 0, "GetWindowCenter() - Parse returned fail. --> Need GetWindowCenter(id)", ""};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject**, PyObject*&) {
        return PairList(window.GetWindowCenter());
    });
}

PyObject* WindowGetWindowPointer(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "GetWindowPointer", 0, "GetWindowPointer() - Parse returned fail. --> Need GetWindowPointer(id)", ""};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject**, PyObject*&) {
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&window));
        const auto low = static_cast<int32_t>(static_cast<uint32_t>(address & 0xFFFFFFFFu));
        const auto high = static_cast<int32_t>(static_cast<uint32_t>(address >> 32));
        std::printf("get_pointer(): i1 = %d,i2 = %d\n", low, high);
        std::printf("get_pointer(): i1 = %x,i2 = %x\n", static_cast<uint32_t>(low),
                    static_cast<uint32_t>(high));
        std::printf("get_pointer(): pointer = %" PRIx64 "\n", address);
        std::fflush(stdout);
        return Py_BuildValue("[ii]", low, high);
    });
}

PyObject* WindowGetInteger(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetInteger", "(id,msg,options)", 0};
    return AskNumber(kSpec, args, kwargs, PromptPlace::Dialog,
                     [](CWindow&, const char* text, const ckw& options) {
                         return CCorvane::GetInteger(text != nullptr ? text : "", options);
                     });
}

PyObject* WindowGetFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetFloat", "(id,msg,options)", 0};
    return AskNumber(kSpec, args, kwargs, PromptPlace::Dialog,
                     [](CWindow&, const char* text, const ckw& options) {
                         return CCorvane::GetFloat(text != nullptr ? text : "", options);
                     });
}

}  // namespace

std::span<const PyMethodDef> WindowSizeRows() {
    static const PyMethodDef rows[] = {
        {"WindowGetWindowSize", WindowGetWindowSize, METH_VARARGS, nullptr},
        {"WindowSetWindowSize", WindowSetWindowSize, METH_VARARGS, nullptr},
        {"WindowGetWindowCenter", WindowGetWindowCenter, METH_VARARGS, nullptr},
        {"WindowGetWindowPointer", WindowGetWindowPointer, METH_VARARGS, nullptr},
        {"WindowGetInteger", KeywordEntry(WindowGetInteger), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowGetFloat", KeywordEntry(WindowGetFloat), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv

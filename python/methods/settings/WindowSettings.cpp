// Window settings from Python: where and how text is written (indent, padding, position), the
// real-time mode, waits on the display's vertical refresh, the window's width and height, the
// button bar that ends a program and numbers typed into the window. The waits, the button bar and
// the number input block the caller; the platform's waits release the interpreter lock meanwhile.
#include "python/module/PythonApi.h"

#include "python/methods/WindowCall.h"
#include "python/methods/settings/NumberPrompt.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

// The indent goes to the window as GetPyInt converts it. No sign or range check happens here,
// unlike WindowSetPenSize, which raises a negative size to 0, so any limit has to be kept by the
// window.
PyObject* WindowSetWriteIndent(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetWriteIndent", "(id,indent)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        window.SetWriteIndent(GetPyInt(s[1], 0));
        // True says that the setter was called; it carries no result from the window.
        return true;
    });
}

PyObject* WindowSetWritePadding(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetWritePadding", "(id,Padding)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        window.SetWritePadding(GetPyInt(s[1], 0));
        return true;
    });
}

PyObject* WindowSetWritePos(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetWritePos", "(id,PosX,PosY)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // Both coordinates go over in a single call, so the window is not asked to move to a new x
        // with an old y.
        window.SetWritePos(GetPyInt(s[1], 0), GetPyInt(s[2], 0));
        return true;
    });
}

// Function id 0 is the real-time mode; the value slot changes nothing.
PyObject* WindowSetBool(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"WindowSetBool", "(id,function_id,value)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const PyNumberArg function = ReadNumber(s[1]);
        // IsWhole is tested first, so whole is read only for a whole number. A float 0.0 fails the
        // test just as id 1 does, and the call returns False with the window untouched.
        if (!function.IsWhole() || function.whole != 0) return false;
        // SetFastUpdate takes no argument, so (id, 0, False) turns the mode on just as (id, 0,
        // True) does.
        window.SetFastUpdate();
        Report(kDebugTrace, "Set Window as RealTime Window.");
        return true;
    });
}

PyObject* WindowVSyncWait(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncWait", "(id)", 1};
    // The 0 is fixed here, so a script has no say in it; the window's own result goes back to the
    // caller.
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args,
                                 [](CWindow& window, PyObject**) { return window.VsyncWait(0); });
}

PyObject* WindowVsyncReady(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"VsyncReady", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args,
                                 [](CWindow& window, PyObject**) { return window.VsyncReady(false); });
}

PyObject* WindowGetWindowWidth(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetWindowWidth", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // The flag in slot 1 is optional: the spec's usage text and its count of 1 cover only the
        // id.
        return window.GetWindowWidth(IsPyTrue(s[1]));
    });
}

PyObject* WindowGetWindowHeight(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetWindowHeight", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        return window.GetWindowHeight(IsPyTrue(s[1]));
    });
}

PyObject* WindowExitButton(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ExitButton", "(id,text)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // PyTextUtf8 gives null for a text that is not a str, and that null is passed on as it is.
        return window.ExitButton(PyTextUtf8(s[1]));
    });
}

PyObject* WinConsoleGetNumber(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"ConsoleGetNumber", "(id,text)", 2};
    // With Console, AskNumber sets up no dialog option scope, so the options reach the prompt
    // through the chain alone.
    return AskNumber(kSpec, args, kwargs, PromptPlace::Console,
                     [](CWindow& window, const char* text, const ckw& options) {
                         // The text may be null here, whereas WindowGetInteger swaps null for an
                         // empty string. The options come from a KeywordArgs local to AskNumber,
                         // so they must not be kept after the prompt returns.
                         return window.ConsoleGetInteger(text, options);
                     });
}

// Takes the same path as WinConsoleGetNumber and differs in the window call, which asks for a
// float.
PyObject* WinConsoleGetFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"ConsoleGetFloat", "(id,text)", 2};
    return AskNumber(kSpec, args, kwargs, PromptPlace::Console,
                     [](CWindow& window, const char* text, const ckw& options) {
                         return window.ConsoleGetFloat(text, options);
                     });
}

}  // namespace

std::span<const PyMethodDef> WindowSettingRows() {
    // The array is static because the returned span only points at it, and Python function objects
    // keep pointers to their rows. The flags must match each signature: the two prompts take
    // kwargs, so they need METH_KEYWORDS and the KeywordEntry wrapper.
    static const PyMethodDef rows[] = {
        {"WindowSetWriteIndent", WindowSetWriteIndent, METH_VARARGS, nullptr},
        {"WindowSetWritePadding", WindowSetWritePadding, METH_VARARGS, nullptr},
        {"WindowSetWritePos", WindowSetWritePos, METH_VARARGS, nullptr},
        {"WindowSetBool", WindowSetBool, METH_VARARGS, nullptr},
        {"WindowVSyncWait", WindowVSyncWait, METH_VARARGS, nullptr},
        {"WindowVsyncReady", WindowVsyncReady, METH_VARARGS, nullptr},
        {"WindowGetWindowWidth", WindowGetWindowWidth, METH_VARARGS, nullptr},
        {"WindowGetWindowHeight", WindowGetWindowHeight, METH_VARARGS, nullptr},
        {"WindowExitButton", WindowExitButton, METH_VARARGS, nullptr},
        {"WinConsoleGetNumber", KeywordEntry(WinConsoleGetNumber), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WinConsoleGetFloat", KeywordEntry(WinConsoleGetFloat), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    // There is no null end row; the span's length, 11 here, marks the end.
    return rows;
}

}  // namespace Corv

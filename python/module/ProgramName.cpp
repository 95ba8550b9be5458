/*
 * Derives a display name for the running Python program from the sys module and hands it to the
 * engine host. The script's file name is preferred and the interpreter's is the fallback; the host
 * is written only when it exists, has no name yet and the result is not empty.
 */
#include "python/module/ProgramName.h"

#include "python/module/PythonApi.h"

#include <string>

#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"

namespace Corv {

namespace {

std::string FileName(const char* path) {
    const std::string text = path != nullptr ? path : "";
    // "/home/u/app.py" gives "app.py" and "app.py" stays whole; a null path or one ending in a
    // slash gives an empty name.
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The str attribute of the sys module as UTF-8, or null (no error left pending).
const char* SysText(const char* name) {
    PyObject* value = PySys_GetObject(name);  // borrowed
    const char* text = value != nullptr && PyUnicode_Check(value) ? PyUnicode_AsUTF8(value) : nullptr;
    // PyUnicode_AsUTF8 sets an exception when the str cannot be encoded, such as one with a lone
    // surrogate.
    if (text == nullptr) PyErr_Clear();
    return text;
}

// sys.argv[0] when it names a program file: not "-c", "-" or empty.
std::string ScriptName() {
    PyObject* argv = PySys_GetObject("argv");  // borrowed
    if (argv == nullptr || !PyList_Check(argv) || PyList_GET_SIZE(argv) == 0) return {};
    PyObject* first = PyList_GET_ITEM(argv, 0);
    const char* text = PyUnicode_Check(first) ? PyUnicode_AsUTF8(first) : nullptr;
    if (text == nullptr) {
        PyErr_Clear();
        return {};
    }
    const std::string name = FileName(text);
    return name == "-c" || name == "-" ? std::string() : name;
}

}  // namespace

std::string PythonProgramName() {
    const std::string name = ScriptName();
    return name.empty() ? FileName(SysText("executable")) : name;
}

void AssignProgramName() {
    CWinEngineHost* host = GetEngineGlobals().host.load();
    if (host == nullptr || host->programName.GetTextOrNull() != nullptr) return;
    const std::string name = PythonProgramName();
    if (!name.empty()) host->programName.Assign(name.c_str());
}

}  // namespace Corv

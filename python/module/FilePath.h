// File paths handed to the module: the file-reading entries (image files, the defaults file) take
// their path here, so every one refuses the same paths and reads with the interpreter lock released.
//
// A path is a str. One with a NUL inside it fails the call with ValueError, as Python's own file
// calls do: the C text would end at the NUL and name another file. Anything else that is not a
// str gives no path (an empty, absent text), which each entry treats as it always has.
// Python thread only.
#pragma once

#include "python/module/PythonApi.h"

#include "core/TextString.h"

namespace Corv {

class CBitmap;

// The path's UTF-8 text (present only for a str); fails the call with ValueError when the str
// holds a NUL. Must run inside a call's dispatch (it throws the call's failure).
OptionalText GetPyPath(PyObject* value);

// The toolkit's image-file reader run with the interpreter lock released: opening a FIFO or a file
// on a slow disk may wait for as long as it likes without stopping other Python threads.
CBitmap ReadImageFileUnlocked(const char* path, int* error);

}  // namespace Corv

// The program's name as the toolkit shows it (the default title of new windows, the caption of
// dialogs without a title): the Python program being run.
#pragma once

#include <string>

namespace Corv {

// The file name of the running program (sys.argv[0] without its folder); for code given with -c,
// from standard input or typed interactively, the interpreter's file name. Empty when neither is
// known. Needs the interpreter lock.
std::string PythonProgramName();

// Gives the toolkit's engine host that name, unless it already holds one. Called by module start,
// after the toolkit has started and before any window exists.
void AssignProgramName();

}  // namespace Corv

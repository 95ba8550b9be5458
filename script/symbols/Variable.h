// The variable record: one declared name of a scope, with where its value lives.
#pragma once

#include <string>

namespace Corv {

class Scope;

struct VariableRecord {
    std::string name;         // upper case
    std::string displayName;  // as written
    int pointerLevel = 0;
    // An undeclared name met in an expression, waiting for FixupPhantoms; `phantomScope` is the
    // scope it will be declared in. A phantom belongs to no scope's list.
    int phantom = 0;
    int sourceValue = 0;  // the line of an automatic declaration, else 0
    int local = 0;        // 1 when the scope has a parent
    int offset = 0;       // in the scope's storage or frame
    int typeIndex = 0;
    int size = 0;  // bytes
    // Non-zero for a parameter passed by reference (the number of @ marks in a script routine's
    // declaration, -1 in a built-in prototype); -2 for a string constant.
    int reference = 0;
    Scope* phantomScope = nullptr;
};

}  // namespace Corv

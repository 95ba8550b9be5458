// The function list: built-in prototypes and script routines in declaration order. Overloads are
// several records of one name; a name is found at its oldest record, so the order of declaration
// decides which overload a call tries first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/symbols/Scope.h"

namespace Corv {

struct FunctionRecord {
    // The variable named like the routine in its own scope that holds its result (script routines
    // with a result type only).
    VariableRecord* returnVar = nullptr;
    std::string name;       // as written
    std::string upperName;  // upper case
    // Parameters (the first paramCount variables) and, for a script routine, its locals; null for
    // a built-in without parameters.
    std::unique_ptr<Scope> params;
    int paramCount = 0;
    // A built-in's (negative) call code, or where a script routine's code starts (bytes).
    int code = 0;
    // 4 plus the bytes a call pushes for each parameter: its size rounded up to 4, or 4 for a
    // built-in's by-reference parameter (an address).
    int argBlockSize = 0;
    int localsSize = 0;
    int returnType = -1;  // -1: none
    int returnPointerLevel = 0;
    int thread = 0;  // declared with THREAD
    int order = 0;   // position in the function list

    // The i-th parameter (0-based), or null.
    VariableRecord* Param(int i) const {
        return params != nullptr && i >= 0 && i < paramCount && i < params->VarCount() ? &params->Var(i)
                                                                                       : nullptr;
    }
};

class FunctionList {
public:
    // Appends a record with the name, its upper-case copy and `code`, everything else cleared.
    FunctionRecord& AddPartialFunc(std::string_view name, int code);

    // The oldest record of that name (compared without case), or null.
    FunctionRecord* Find(std::string_view name) const;

    // Gives a built-in's record its (negative) call code; the machine finds it by that code.
    void SetBuiltinCode(FunctionRecord& record, int code);
    // The oldest built-in of that call code, or null.
    const FunctionRecord* FindBuiltin(int code) const;
    // Every record of that upper-case name, oldest first (empty when none).
    const std::vector<FunctionRecord*>& Overloads(const std::string& upperName) const;

    int Count() const { return static_cast<int>(records.size()); }
    FunctionRecord& At(int i) const { return *records[i]; }
    FunctionRecord* Newest() const { return records.empty() ? nullptr : records.back().get(); }

private:
    std::vector<std::unique_ptr<FunctionRecord>> records;
    std::unordered_map<std::string, std::vector<FunctionRecord*>> byName;
    std::unordered_map<int, const FunctionRecord*> byCode;
};

}  // namespace Corv

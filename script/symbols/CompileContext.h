// CompileContext: one compiled program. It owns the code area, the type list, the global scope
// with the program's data area, the function list and the class names; the code generator and the
// machine read it, and the host keeps it for the program's life.
#pragma once

#include <memory>
#include <vector>

#include "script/code/CodeArea.h"
#include "script/symbols/ClassNames.h"
#include "script/symbols/FunctionList.h"
#include "script/symbols/Scope.h"
#include "script/symbols/TypeList.h"
#include "script/tokens/ScriptSymbols.h"
#include "script/tree/CTree.h"

namespace Corv {

class CompileContext : public IScriptCompiler {
public:
    CompileContext();
    ~CompileContext() override;

    // IScriptCompiler (the tokenizer's view).
    void* FindFunction(const char* name) override { return functions.Find(name); }
    void* FindClassName(const char* name) override { return classNames.FindSymbol(name); }
    bool HasClassNames() override { return classNames.Count() > 0; }

    CodeArea code;
    TypeList types;
    std::unique_ptr<Scope> globalScope;
    Scope* currentScope = nullptr;  // where the statement being compiled declares and looks up
    FunctionList functions;
    FunctionRecord* currentFunction = nullptr;  // the routine whose header or body is being read
    bool inFunction = false;
    // Where the main block starts (bytes): its global initializers, then its statements; -1 while
    // the program has no main block.
    int entryOffset = -1;
    ClassNameList classNames;

    // Initial values of global variables (Var sections and automatic globals), in source order:
    // assignment trees generated at the start of the main block.
    std::vector<std::unique_ptr<CTree>> globalInitializers;
    // Initial values of the current routine's locals, generated after its entry sequence.
    std::vector<std::unique_ptr<CTree>> localInitializers;
};

}  // namespace Corv

// What the tokenizer asks of the compiler's symbols while it scans: names come back bound to their
// records, constants carry their type. The compiler's scopes and lists implement these; the
// tokenizer works without either (prototype parsing has no scope, font descriptions have neither).
#pragma once

namespace Corv {

// The variable scope in which names are resolved.
class IScriptScope {
public:
    virtual ~IScriptScope() = default;
    // The variable of that name in the scope chain (compared without case), or null.
    virtual void* FindVar(const char* name) = 0;
    // The index of a type in the scope's type list ("int", "float", "char"), or -1.
    virtual int FindTypeId(const char* typeName) = 0;
    // Declares a string literal as a global string constant and returns its variable. May raise
    // through the engine's error frames.
    virtual void* DeclareGlobalString(const char* text) = 0;
};

// The compile context's function list and class-name list.
class IScriptCompiler {
public:
    virtual ~IScriptCompiler() = default;
    // The oldest function of that name (compared without case), or null.
    virtual void* FindFunction(const char* name) = 0;
    // The class-name record of that name, or null; never asked while the list is empty.
    virtual void* FindClassName(const char* name) = 0;
    virtual bool HasClassNames() = 0;
};

}  // namespace Corv

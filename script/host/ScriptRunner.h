// The chain through which the script engine is reached: a holder, the host inside it, the runner
// the host makes, and the engine (CWebDriver) the runner makes. Building a holder builds the whole
// chain, which compiles and runs the fixed program "Begin;End;" once; destroying it tears the chain
// down in the same order. The runner also keeps the named parameters (and a name with a value)
// that the option built-ins record while a script runs.
//
// Everything here runs on one thread at a time (the engine's state is process-wide).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedText.h"

namespace Corv {

class CWebDriver;

struct ScriptParam {
    enum Kind : int { kInteger = 0, kText = 1 };
    CFixedText name;
    CFixedText value;
    int kind = kText;
    int intValue = 0;  // meaningful for kInteger
};

class CScriptRunner {
public:
    static constexpr int kNameSize = 100;

    CScriptRunner();
    ~CScriptRunner();
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    // Nothing when either text is null or empty.
    void AddParam(const char* name, const char* text);
    // The value's decimal text with kind integer; nothing for an empty or null name.
    void AddParamInt(const char* name, int value);
    // Copies at most 99 characters of a non-empty text as the name and keeps the value.
    void SetName(const char* text, uintptr_t word);
    void SetName(const char* text, int value);

    int Count() const { return count; }
    const std::vector<ScriptParam>& Params() const { return params; }
    const char* Name() const { return name; }
    uintptr_t Value() const { return value; }
    CWebDriver& Engine() { return *engine; }

private:
    int count = 0;
    std::vector<ScriptParam> params;
    std::unique_ptr<CWebDriver> engine;
    uintptr_t value = 0;
    char name[kNameSize] = {};
};

class CScriptHost {
public:
    CScriptHost();
    ~CScriptHost();
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;

    CScriptRunner& Runner() { return *runner; }

private:
    std::unique_ptr<CScriptRunner> runner;
};

// The owner a holder is registered with for clean-up (a window); it forgets the holder when the
// holder goes first.
class IScriptHolderOwner {
public:
    virtual bool UnregisterCleanup(void* object) = 0;

protected:
    ~IScriptHolderOwner() = default;
};

class CScriptHolder {
public:
    explicit CScriptHolder(IScriptHolderOwner* window = nullptr, intptr_t value = 0);
    ~CScriptHolder();
    CScriptHolder(const CScriptHolder&) = delete;
    CScriptHolder& operator=(const CScriptHolder&) = delete;

    // Marks the holder as registered for clean-up with its window.
    void SetRegistered() { self = this; }
    CScriptHost& Host() { return host; }

private:
    CScriptHost host;
    IScriptHolderOwner* window = nullptr;
    intptr_t value = 0;
    CScriptHolder* self = nullptr;
};

}  // namespace Corv

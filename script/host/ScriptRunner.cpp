/*
 * Builds and tears down the objects around the script engine and stores what a script records
 * through them. The runner's constructor initialises the engine before compiling with it, and its
 * destructor empties the stacks before deleting it. Inputs with a null or empty name are dropped
 * without an error.
 */
#include "script/host/ScriptRunner.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "script/host/WebDriver.h"

namespace Corv {

CScriptRunner::CScriptRunner() : engine(std::make_unique<CWebDriver>(this)) {
    engine->Init(1);
    engine->CompileText(1, "Begin;End;");
}

CScriptRunner::~CScriptRunner() {
    engine->Teardown();
    engine.reset();
}

void CScriptRunner::AddParam(const char* paramName, const char* text) {
    if (paramName == nullptr || text == nullptr || paramName[0] == 0 || text[0] == 0) return;
    ScriptParam& param = params.emplace_back();
    param.name.Assign(paramName);
    param.value.Assign(text);
    param.kind = ScriptParam::kText;
    ++count;
}

void CScriptRunner::AddParamInt(const char* paramName, int number) {
    if (paramName == nullptr || paramName[0] == 0) return;
    ScriptParam& param = params.emplace_back();
    param.name.Assign(paramName);
    param.value.Assign(std::to_string(number).c_str());
    param.kind = ScriptParam::kInteger;
    param.intValue = number;
    ++count;
}

void CScriptRunner::SetName(const char* text, uintptr_t word) {
    if (text == nullptr || text[0] == 0) return;
    // One byte is kept for the terminator: a 120-character text is cut to 99 and the 0 lands in
    // name[99].
    size_t length = strnlen(text, kNameSize - 1);
    std::memcpy(name, text, length);
    name[length] = 0;
    value = word;
}

void CScriptRunner::SetName(const char* text, int number) {
    // Widening through intptr_t keeps the sign, so -1 sets all bits of the word.
    SetName(text, static_cast<uintptr_t>(static_cast<intptr_t>(number)));
}

CScriptHost::CScriptHost() : runner(std::make_unique<CScriptRunner>()) {}

CScriptHost::~CScriptHost() = default;

CScriptHolder::CScriptHolder(IScriptHolderOwner* owner, intptr_t ownerValue) {
    if (owner != nullptr) {
        window = owner;
        value = ownerValue;
    }
}

CScriptHolder::~CScriptHolder() {
    // Runs before the host member is destroyed, so the owner forgets the holder while it is still
    // whole.
    if (self != nullptr && window != nullptr) window->UnregisterCleanup(this);
}

}  // namespace Corv

// A variable scope: the global scope with the program's data area, a script routine's frame of
// parameters and locals, or a built-in prototype's parameters. Records keep their addresses for the
// scope's life (tokens and trees point at them).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/symbols/Variable.h"
#include "script/tokens/ScriptSymbols.h"

namespace Corv {

class TypeList;

class Scope : public IScriptScope {
public:
    static constexpr int kGlobalStorage = 1 << 20;  // the global data area
    static constexpr int kMaxFrame = 1 << 20;       // the largest frame a routine may declare

    // The global scope: offsets from 0 upwards inside the zeroed data area; its own root.
    static std::unique_ptr<Scope> MakeGlobal(TypeList& types);
    // A script routine's parameters and locals: offsets from 0 downwards, inside `parent`.
    static std::unique_ptr<Scope> MakeFrame(Scope& parent);
    // A built-in prototype's parameters: offsets from `start` upwards (never used for storage).
    static std::unique_ptr<Scope> MakePrototype(TypeList& types, int start);

    // IScriptScope (the tokenizer's view).
    void* FindVar(const char* name) override { return Lookup(name); }
    int FindTypeId(const char* typeName) override;
    void* DeclareGlobalString(const char* text) override;

    // The variable of that name in this scope, then its parent and so on to the global scope.
    VariableRecord* Lookup(std::string_view name) const;
    // The variable of that upper-case name in this scope alone.
    VariableRecord* FindHere(std::string_view upperName) const;

    // Appends a variable with type 0, pointer level 0 and no storage yet (4123 when no memory).
    VariableRecord& AddVar(std::string_view name, std::string_view displayName);
    // Completes a variable of this scope: flags = reference flag x 256 + pointer level. Storage
    // that does not fit the data area (or a frame beyond kMaxFrame) raises 4112.
    void SetVarType(VariableRecord& variable, int typeIndex, int flags, int sourceValue);
    // The same for the scope's last variable.
    void SetVarType(int typeIndex, int flags, int sourceValue);
    // Removes the last n variables (fewer when the scope holds fewer).
    void RemoveLastVars(int n);
    // Removes one variable, which must be among this scope's.
    void RemoveVar(const VariableRecord& variable);

    int VarCount() const { return static_cast<int>(vars.size()); }
    VariableRecord& Var(int i) const { return *vars[i]; }
    VariableRecord* LastVar() const { return vars.empty() ? nullptr : vars.back().get(); }

    Scope* Parent() const { return parent; }
    Scope& Root() { return root != nullptr ? *root : *this; }
    TypeList& Types() const { return *types; }
    bool GrowsDown() const { return direction != 0; }
    int NextOffset() const { return nextOffset; }
    void SetNextOffset(int offset) { nextOffset = offset; }
    // The global data area (empty in every other scope).
    std::span<const uint8_t> Storage() const {
        return {storage.get(), storage ? static_cast<size_t>(storageSize) : 0u};
    }
    // The same area as the machine writes it while the program runs.
    std::span<uint8_t> Storage() { return {storage.get(), storage ? static_cast<size_t>(storageSize) : 0u}; }
    int StringCounter() const { return stringCounter; }

private:
    Scope() = default;
    void Index(VariableRecord& variable);
    void Unindex(const VariableRecord& variable);

    int stringCounter = 0;  // global scope: the next string constant's number
    int storageSize = 0;
    int nextOffset = 0;
    int direction = 0;  // non-zero: offsets grow downwards
    // Taken zeroed from the system: its pages cost nothing until the program writes them, which
    // keeps making a program (the module makes one at load) cheap.
    struct FreeStorage {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t[], FreeStorage> storage;
    Scope* parent = nullptr;
    Scope* root = nullptr;  // null: this scope is its own root
    TypeList* types = nullptr;
    std::vector<std::unique_ptr<VariableRecord>> vars;
    // The first variable of each upper-case name, so look-ups cost the same in a long program.
    std::unordered_map<std::string, VariableRecord*> byName;
};

// Checks a new variable name: a leading digit raises 4117, a character of code 32 or less 4118, an
// operator character 4119. 1 when accepted; 0 when such an error stopped here (tentative caller).
int CheckVarCriteria(std::string_view name);

}  // namespace Corv

/*
 * Keeps the variables of one scope and hands out their offsets. AddVar creates and indexes a
 * record without storage; SetVarType then gives it a size and offset and moves nextOffset, upwards
 * in the global data area and in prototypes, downwards in a routine's frame. Lookup goes from a
 * scope through its parents. String literals are placed in the root scope's data area, whichever
 * scope asks for them. byName holds raw pointers to records owned by vars, so a record must leave
 * the index before it is destroyed.
 */
#include "script/symbols/Scope.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/symbols/Names.h"
#include "script/symbols/TypeList.h"
#include "script/tokens/TokenScanner.h"

namespace Corv {

std::unique_ptr<Scope> Scope::MakeGlobal(TypeList& types) {
    std::unique_ptr<Scope> scope(new Scope());
    scope->types = &types;
    scope->storageSize = kGlobalStorage;
    // The zero fill matters beyond start values: DeclareGlobalString writes no terminating zero
    // and relies on the bytes after its text being 0. Memory from calloc also needs the matching
    // free in FreeStorage.
    scope->storage.reset(static_cast<uint8_t*>(std::calloc(kGlobalStorage, 1)));
    if (scope->storage == nullptr) throw std::bad_alloc();
    return scope;
}

void Scope::FreeStorage::operator()(uint8_t* bytes) const {
    std::free(bytes);
}

std::unique_ptr<Scope> Scope::MakeFrame(Scope& parent) {
    std::unique_ptr<Scope> scope(new Scope());
    scope->types = parent.types;
    scope->parent = &parent;
    scope->root = &parent.Root();
    // Makes offsets run downwards. A frame has no storage of its own, so kMaxFrame bounds it
    // instead of storageSize.
    scope->direction = 1;
    return scope;
}

std::unique_ptr<Scope> Scope::MakePrototype(TypeList& types, int start) {
    std::unique_ptr<Scope> scope(new Scope());
    scope->types = &types;
    scope->nextOffset = start;
    return scope;
}

int Scope::FindTypeId(const char* typeName) {
    return types->FindType(typeName);
}

VariableRecord* Scope::FindHere(std::string_view upperName) const {
    auto it = byName.find(std::string(upperName));
    return it != byName.end() ? it->second : nullptr;
}

VariableRecord* Scope::Lookup(std::string_view name) const {
    std::string upper = UpperName(name);
    // The innermost scope is asked first, so a routine's parameter or local hides a global of the
    // same name.
    for (const Scope* scope = this; scope != nullptr; scope = scope->parent) {
        if (VariableRecord* variable = scope->FindHere(upper)) return variable;
    }
    return nullptr;
}

void Scope::Index(VariableRecord& variable) {
    byName.emplace(variable.name, &variable);  // keeps the first of a name
}

void Scope::Unindex(const VariableRecord& variable) {
    auto it = byName.find(variable.name);
    // A later duplicate was never indexed, so removing it must leave the entry of the visible
    // variable alone.
    if (it == byName.end() || it->second != &variable) return;
    byName.erase(it);
    // An older variable of the same name becomes visible again.
    for (const auto& other : vars) {
        if (other.get() != &variable && other->name == variable.name) {
            byName.emplace(other->name, other.get());
            break;
        }
    }
}

VariableRecord& Scope::AddVar(std::string_view name, std::string_view displayName) {
    return *Guarded<VariableRecord*>("AddVar", nullptr, [&](cError& frame) -> VariableRecord* {
        try {
            auto variable = std::make_unique<VariableRecord>();
            variable->name = UpperName(name);
            variable->displayName = displayName;
            vars.push_back(std::move(variable));
        } catch (const std::bad_alloc&) {
            frame.Raise(kErrVarRecordAlloc);
        }
        Index(*vars.back());
        return vars.back().get();
    });
}

void Scope::SetVarType(VariableRecord& variable, int typeIndex, int flags, int sourceValue) {
    cError frame("SetVarType");
    try {
        variable.pointerLevel = flags & 0xFF;
        variable.reference = flags / 256;
        variable.sourceValue = sourceValue;
        variable.phantom = 0;
        variable.typeIndex = typeIndex;
        const TypeRecord* type = types->Get(typeIndex);
        int size = variable.pointerLevel != 0 ? 4 : (type != nullptr ? type->size : 0);
        // Storage is taken in steps of 4: size 1 takes 4 bytes, 6 takes 8, and 0 (an unknown type
        // without pointer marks) takes none.
        int rounded = (size + 3) / 4 * 4;
        // The data area and a routine's frame are bounded; a declaration beyond them is refused.
        if (storage != nullptr && static_cast<long long>(nextOffset) + rounded > storageSize) {
            frame.Raise(kErrVarAlloc);
        }
        if (direction != 0 && static_cast<long long>(nextOffset) - rounded < -kMaxFrame)
            frame.Raise(kErrVarAlloc);
        // In a frame, nextOffset is the lowest byte of the next free 4-byte slot, and the value
        // ends at that slot's top. At nextOffset -8, size 1 gives offset -5 and size 4 gives -8;
        // both move nextOffset to -12.
        variable.offset = direction != 0 ? nextOffset - size + 4 : nextOffset;
        nextOffset += direction != 0 ? -rounded : rounded;
        variable.size = size;
        variable.local = parent != nullptr ? 1 : 0;
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    }
}

void Scope::SetVarType(int typeIndex, int flags, int sourceValue) {
    if (!vars.empty()) SetVarType(*vars.back(), typeIndex, flags, sourceValue);
}

void Scope::RemoveLastVars(int n) {
    for (; n > 0 && !vars.empty(); --n) {
        Unindex(*vars.back());
        vars.pop_back();
    }
}

void Scope::RemoveVar(const VariableRecord& variable) {
    auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return v.get() == &variable; });
    if (it == vars.end()) return;
    // Comes before the erase because Unindex still reads the record's name. nextOffset stays as it
    // is, so storage already assigned is not reused.
    Unindex(variable);
    vars.erase(it);
}

void* Scope::DeclareGlobalString(const char* text) {
    return Guarded<void*>("DeclareGlobalString", nullptr, [&](cError& frame) -> void* {
        Scope& global = Root();
        char name[40];
        // The counter belongs to the root scope, so names stay distinct across routines; a count
        // of 7 ends in 0007.
        snprintf(name, sizeof name, "__$$global_charstring_%.4d", global.stringCounter++);
        VariableRecord& variable = global.AddVar(name, name);
        variable.typeIndex = kTypeChar;
        std::string_view source = text != nullptr ? text : "";
        // The text, its terminating zero and the step past it must fit the data area.
        long long advance = static_cast<long long>(source.size()) / 4 * 4 + 4;
        // The advance always exceeds the text length, which leaves room for the zero: 3 characters
        // take 4 bytes, 4 take 8.
        if (global.storage == nullptr || global.nextOffset + advance > global.storageSize) {
            global.RemoveVar(variable);
            frame.Raise(kErrVarAlloc);
        }
        uint8_t* out = global.storage.get() + global.nextOffset;
        for (size_t i = 0; i < source.size(); ++i) {
            // Backslash and n become one newline byte, so the output can only be shorter than the
            // source and the spare bytes remain 0. Other backslashes are copied unchanged.
            if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'n') {
                *out++ = '\n';
                ++i;
            } else {
                *out++ = static_cast<uint8_t>(source[i]);
            }
        }
        variable.offset = global.nextOffset;
        variable.pointerLevel = 1;
        variable.reference = -2;
        global.nextOffset += static_cast<int>(advance);
        return &variable;
    });
}

int CheckVarCriteria(std::string_view name) {
    return Guarded<int>("CheckVarCriteria", 0, [&](cError& frame) {
        if (!name.empty() && name[0] >= '0' && name[0] <= '9') frame.Raise(kErrVarNumStart);
        for (char c : name) {
            // Without the cast, bytes from 128 up would be negative where char is signed and would
            // count as hidden characters.
            if (static_cast<unsigned char>(c) <= 32) frame.Raise(kErrVarHiddenChar);
        }
        for (char c : name) {
            if (IsOperatorChar(static_cast<unsigned char>(c))) frame.Raise(kErrVarOpInVarname);
        }
        return 1;
    });
}

}  // namespace Corv

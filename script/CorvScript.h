// CCorvScript: the script engine. It holds what lives from one compilation to the next: the VM's
// two stacks, the default source text, the four overload rewriters that the type records point to,
// and the code generator that turns checked trees into instructions.
//
// One engine activity at a time: the engine's error frames, token counters and message text are
// process-wide, and the engine that ran Init last is the current engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corv {

class ICodeGenerator;

class CCorvScript {
public:
    // Thrown by RaiseScriptError on an engine frame (cError); the value is the error code.
    enum class ErrType : int {};

    // The rewriters of operator and conversion overloads (script/parser/Overloads.h).
    class COverload;
    class CStringOverload;
    class CCharOverloads;
    class CIntOverloads;
    class CFloatOverloads;

    // The overload handler slots, in the order the overload records use them.
    enum OverloadSlot { kStringSlot, kCharSlot, kIntSlot, kFloatSlot, kSlotCount };

    static constexpr int kStackSize = 102400;
    static constexpr const char* kDefaultSource = "i2 = 10; Begin End;\n";

    CCorvScript();
    virtual ~CCorvScript();
    CCorvScript(const CCorvScript&) = delete;
    CCorvScript& operator=(const CCorvScript&) = delete;

    // Prepares the engine: stores the mode, makes this the current engine and allocates the two
    // stacks. False when everything was allocated, true when an allocation failed (the error is
    // recorded in the engine's message text and stops here).
    bool Init(int mode);

    // The generator that compiled statements hand their trees to. Without one, a compilation still
    // reads, checks and types the whole program but writes only the statements' own jump words.
    void SetCodeGenerator(ICodeGenerator* generator) { codeGenerator = generator; }
    ICodeGenerator* CodeGenerator() const { return codeGenerator; }

    int Mode() const { return mode; }
    const std::string& DefaultSource() const { return defaultSource; }
    std::vector<uint8_t>& Stack() { return stack; }
    std::vector<uint8_t>& RegisterStack() { return registerStack; }
    std::array<std::unique_ptr<COverload>, kSlotCount>& OverloadSlots() { return overloadSlots; }

private:
    int mode = 0;
    std::string defaultSource;
    std::vector<uint8_t> stack;          // the main script thread's machine stack
    std::vector<uint8_t> registerStack;  // allocated with the stack; the machine does not use it
    std::array<std::unique_ptr<COverload>, kSlotCount> overloadSlots;
    ICodeGenerator* codeGenerator = nullptr;
};

// The engine that ran Init last, or null.
CCorvScript* CurrentEngine();

// Thrown on the trace frames of the lenient tokenizer copy (TraceFrame); the value is the error code.
enum class ErrType : int {};

}  // namespace Corv

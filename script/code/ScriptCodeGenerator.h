// CScriptCodeGenerator: turns the compiler's typed trees into machine instructions (Opcode.h) and
// appends them to the program's code area; it also writes the entry, end and return sequences of
// routines. Expression code keeps two register stacks: J, the next free data register, and G, the
// next free address register; a subexpression leaves its value in d(J), or its address in a(G)
// when the tree asks for one.
//
// With a listing switched on, every instruction written (by the generator or the statement parser)
// is rendered as text into `Listing()`; nothing else reads it.
#pragma once

#include <string>
#include <vector>

#include "script/code/CodeGenerator.h"

namespace Corv {

class CErrorFrame;

class CScriptCodeGenerator : public ICodeGenerator {
public:
    int GenerateCode(CompileContext& program, CTree& root) override;
    void EmitFunctionEntry(CompileContext& program, FunctionRecord& function) override;
    void EmitFunctionEnd(CompileContext& program, FunctionRecord* function) override;
    void EmitReturn(CompileContext& program, FunctionRecord* function, bool hasValue) override;
    void ListInstructions(CompileContext& program, int words) override;

    void SetListing(bool on) { listing = on; }
    const std::vector<std::string>& Listing() const { return listed; }

private:
    friend class CodeEmitter;
    bool listing = false;
    std::vector<std::string> listed;
};

// Renders the instructions in the byte range [from, to) of the program's code, one text each, as
// "mnemonic operand, operand". Registers read d<n>, a<n>, SP and BP; immediates, global offsets and
// targets "0<hex>h"; frame offsets "bp<signed>". A call target names its routine in parentheses.
std::vector<std::string> RenderInstructions(const CompileContext& program, int from, int to);

}  // namespace Corv

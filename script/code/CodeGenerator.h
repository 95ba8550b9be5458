// ICodeGenerator: what the statement parser asks of the code generator. The parser reads and checks
// every statement into typed trees (script/tree/CTree.h) and hands them over here; the generator
// appends the instructions to the program's code area (CompileContext::code). The parser writes the
// test and jump words of If, For and Repeat itself (script/code/Opcode.h) and patches their targets.
//
// Contract, for every call:
// - Trees come straight from the expression parser: every node is typed (type id, pointer level,
//   pointer adjustment), assignment targets carry the lvalue flag, overloads are already rewritten
//   into helper calls or floating-point node types, and the root carries the ended flag. Variables
//   are the records of script/symbols (local flag, offset, size, type, reference); call tokens hold
//   their FunctionRecord and argument chain. The tree still belongs to the parser.
// - `function` is the routine being compiled, or null in the main block.
// - An error is raised through the engine's frames (script/diagnostics/ErrorFrame.h) or, for
//   GenerateCode, reported by returning -1; the parser then ends the compilation.
#pragma once

namespace Corv {

class CompileContext;
struct CTree;
struct FunctionRecord;

class ICodeGenerator {
public:
    virtual ~ICodeGenerator() = default;

    // The code of a whole expression with J = 0 and G = 0, so its value ends in d(0). 1 when done,
    // -1 when an error stopped in the generator's frame.
    virtual int GenerateCode(CompileContext& program, CTree& root) = 0;

    // The entry sequence of a routine body. The parser then generates the initial values of the
    // routine's local variables (their trees), so they run inside the routine's frame.
    virtual void EmitFunctionEntry(CompileContext& program, FunctionRecord& function) = 0;

    // The end sequence of a routine body, or of the main block when `function` is null.
    virtual void EmitFunctionEnd(CompileContext& program, FunctionRecord* function) = 0;

    // The return sequence of a Return statement, after its value's code when `hasValue` (the value
    // is in d(0)). Inside a routine it leaves the routine in both cases.
    virtual void EmitReturn(CompileContext& program, FunctionRecord* function, bool hasValue) = 0;

    // The listing step for the last `words` words written (by the parser or the generator).
    virtual void ListInstructions(CompileContext& program, int words) = 0;
};

}  // namespace Corv

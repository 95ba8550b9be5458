// CodeEmitter: the code generator's working state for one tree or routine sequence: the program it
// writes into, the generator (for the listing) and the error frame that reports a failure.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "script/code/Opcode.h"

namespace Corv {

class CErrorFrame;
class CScriptCodeGenerator;
class CompileContext;
struct CTree;
struct FunctionRecord;

class CodeEmitter {
public:
    CodeEmitter(CScriptCodeGenerator& generator, CompileContext& program)
        : generator(generator), program(program) {}

    // Writes one instruction; returns the byte offset of its first operand word (or of the opcode
    // word when it has none), which a forward jump patches later.
    int Emit(Opcode opcode, std::initializer_list<uint32_t> operands = {});

    // The code of a subtree with the register stacks J and G. Forward jumps of logical operators
    // join `patches`; a node that carries the ended flag owns a list of its own and patches it.
    void Generate(CTree& node, int J, int G, std::vector<int>* patches);

    void LoadConstant(int J, uint32_t value) { Emit(kOpMovr, {DataRegister(J), value}); }
    void LoadVariable(const CTree& node, int G, int J);
    void EmitCall(const CTree& node, int G, int J, CErrorFrame& frame);

    // The end sequence of a routine (its locals dropped, its result in RS, the caller's BP back)
    // followed by ret.
    void LeaveRoutine(const FunctionRecord& function, bool loadResult);

    CompileContext& Program() { return program; }

private:
    // Loads a value-class operand into d(J) (or its address into a(G)), or generates a subtree.
    void Operand(CTree& node, int J, int G, std::vector<int>* patches, bool right, CErrorFrame& frame);
    void Operator(const CTree& node, int J, int G, CErrorFrame& frame);
    void Assign(const CTree& node, int J, int G);

    CScriptCodeGenerator& generator;
    CompileContext& program;
};

}  // namespace Corv

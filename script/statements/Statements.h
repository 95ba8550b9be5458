// The grammar of a script program: the top-level items (Var sections, automatic globals, Function,
// Procedure and Thread declarations, Include, the main block), variable declarations, type
// descriptions, statement blocks and the statements If, For, Repeat/Until and Return.
//
// Each statement's expressions are read by the expression parser and handed to the code generator
// (ICodeGenerator); the control statements write their own test and jump words around them.
#pragma once

#include <memory>

namespace Corv {

class CErrorFrame;
class cError;
class CToken;
class Scope;
class TypeList;
struct CompilerState;
struct CTree;
struct FunctionRecord;

// The top-level loop: reads items until the main block ends (or the text ends, which raises -2
// with the one-character message "*" on `frame`, the driver's sign of a normal end).
void RunProgram(CompilerState& state, cError& frame);

// One declaration of a Var section or a parameter list: names, ':', a type, optionally '=' and a
// value, and one of `terminators`. 0 when a section keyword ends the section (it is pushed back),
// 1 after one declaration.
int HandleVarDecl(CompilerState& state, Scope& scope, const int* terminators, bool initializersAllowed);

// One type description of a prototype or a result: pointer marks before or after a type keyword
// or type name. Returns the type index (-1 for a lone UNSIGNED) and the number of marks.
int GetTypeString(const TypeList& types, CToken& tokens, int& pointerCount);

// The header of a Function, Procedure or Thread.
void HandleNewFunctionDecl(CompilerState& state);

// A block of statements up to End, or one statement when `single` is set.
void HandleNewFunctionBlock(CompilerState& state, bool nested, bool single);

void HandleIf(CompilerState& state);
void HandleFor(CompilerState& state);
void HandleRepeat(CompilerState& state);
void HandleReturn(CompilerState& state);

// Hands a whole tree to the code generator (when there is one); a failure raises -2 with
// `failure` on `frame`.
void GenerateTree(CompilerState& state, CTree& root, CErrorFrame& frame, const char* failure);

// Writes an instruction of the parser's own (Opcode.h) with its operand; returns the operand's
// byte offset, which a forward jump patches later.
int EmitInstruction(CompilerState& state, unsigned opcode, unsigned operand);

// The current code size: where the next instruction goes.
int CodePosition(const CompilerState& state);
void PatchTarget(CompilerState& state, int operandOffset, int target);

}  // namespace Corv

// The overload rewriters: where a String, char *, int or Float operand meets an operator or a
// conversion registered for its type, the node is rewritten into a call of a built-in helper
// ("AddStringandChar(x,y)") or, for Float arithmetic, into a floating-point node type. The compile
// driver makes one rewriter of each class per compilation and keeps them in the engine's slots.
#pragma once

#include <memory>

#include "script/CorvScript.h"

namespace Corv {

class CompileContext;
struct CTree;
struct FunctionRecord;
struct TokenRecord;

class CCorvScript::COverload {
public:
    explicit COverload(CompileContext& program) : program(program) {}
    virtual ~COverload() = default;

    // Rewrites `node` by the overload record `id` of the rewriter's type. A conversion returns a new
    // call node that owns `node` as its argument; every other rewrite changes `node` in place and
    // returns it. Nothing changes when an error is raised.
    virtual CTree* OverloadFunction(CTree* node, int id) = 0;

protected:
    // The shared text rewrite: `rewrite` names the helper and marks the arguments passed by address
    // with & ("ConvertStringtoInt(&x,y)"). A conversion (oneArgument) wraps the node in the call;
    // otherwise the node becomes the call of its two operands.
    CTree* OverloadNode(CTree* node, const char* rewrite, bool oneArgument);

    CompileContext& program;
};

class CCorvScript::CStringOverload : public COverload {
public:
    using COverload::COverload;
    CTree* OverloadFunction(CTree* node, int id) override;
};

class CCorvScript::CCharOverloads : public COverload {
public:
    using COverload::COverload;
    CTree* OverloadFunction(CTree* node, int id) override;
};

class CCorvScript::CIntOverloads : public COverload {
public:
    using COverload::COverload;
    CTree* OverloadFunction(CTree* node, int id) override;
};

class CCorvScript::CFloatOverloads : public COverload {
public:
    using COverload::COverload;
    CTree* OverloadFunction(CTree* node, int id) override;
};

// Registers an overload record in the list of type `typeIndex`; the right operand and the result
// are type texts ("char *", "String"; result null for none). Returns the record's id.
int AddOverload(CompileContext& program, int typeIndex, int leftLevel, int operation, const char* rightText,
                const char* resultText, const std::unique_ptr<CCorvScript::COverload>* handler);

// Registers the 22 operator and conversion overloads and makes the four rewriters in the engine's
// slots.
void AddBuiltinOverloads(CompileContext& program, CCorvScript& engine);

// A call node of `function` without arguments yet, typed by its result; line and column from `at`.
std::unique_ptr<CTree> MakeCallNode(FunctionRecord& function, const TokenRecord& at);

// A call of the built-in `name` (its oldest record) whose only argument is `operand`; the call owns
// the operand. Returns the operand itself when no such built-in exists.
CTree* WrapInBuiltinCall(CompileContext& program, CTree* operand, const char* name);

// Recomputes the first-leaf links from `node` up to its root after a subtree was replaced.
void RefreshFirstLeaf(CTree& node);

}  // namespace Corv

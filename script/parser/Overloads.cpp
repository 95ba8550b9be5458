/*
 * Turns operators on certain operand types into function calls or other node types, and registers
 * which operators are handled that way. AddBuiltinOverloads creates one handler per slot and adds
 * a record per table row to the left operand's type; the typing pass finds a record and passes its
 * id to the handler, which picks the rewrite by that id. The table's row order and the handlers'
 * lists must therefore stay in step. OverloadNode reads the rewrite text with a tokenizer of its
 * own and restores the token counters afterwards.
 */
#include "script/parser/Overloads.h"

#include <vector>

#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

// The argument positions that a rewrite text marks with & ("ConvertStringtoInt(&x,y)").
std::vector<int> AddressArguments(CToken& tokens) {
    // For (&x,y) the '&' comes before any comma, so position 0 is marked and the result is {0};
    // the names x and y play no part.
    std::vector<int> marked;
    int position = 0;
    for (TokenRecord* token = &tokens.GetToken(); token->kind != tEOF && token->kind != tRParen;
         token = &tokens.GetToken()) {
        if (token->kind == tAnd) marked.push_back(position);
        if (token->kind == tComma) ++position;
    }
    return marked;
}

// A type text of an overload: the type name and its pointer marks.
void ReadTypeText(CompileContext& program, const char* text, int& type, int& level, cError& frame,
                  const char* missing) {
    // "char *" gives the type char with level 1, "String" gives level 0; reading stops at the
    // first token that is not a pointer mark.
    CToken tokens;
    tokens.Init(text, nullptr, &program);
    tokens.GetToken();
    type = program.types.FindType(tokens.Text());
    if (type < 0) RaiseScriptText(frame, missing);
    level = 0;
    for (TokenRecord* token = &tokens.GetToken(); token->kind == tStar || token->kind == tCaret;
         token = &tokens.GetToken()) {
        ++level;
    }
}

}  // namespace

std::unique_ptr<CTree> MakeCallNode(FunctionRecord& function, const TokenRecord& at) {
    auto token = std::make_unique<TokenRecord>();
    token->kind = tFuncName;
    token->nodeType = nFunc;
    token->value.record = &function;
    // The return type is set at once, because the typing pass leaves nFunc leaves as they are.
    // These nodes bypass MakeNode and do not count towards the expression's bound.
    token->typeId = function.returnType;
    token->pointerLevel = function.returnPointerLevel;
    token->line = at.line;
    token->column = at.column;
    return std::make_unique<CTree>(std::move(token));
}

CTree* WrapInBuiltinCall(CompileContext& program, CTree* operand, const char* name) {
    FunctionRecord* function = program.functions.Find(name);
    // Getting the same pointer back tells the caller that nothing was wrapped. Otherwise the call
    // holds the operand in its arguments, and the caller must link the call into the tree, as
    // release() leaves it unowned.
    if (function == nullptr || operand == nullptr) return operand;
    std::unique_ptr<CTree> call = MakeCallNode(*function, *operand->token);
    operand->parent = nullptr;
    call->token->arguments = new ExpressionHolder(operand);
    return call.release();
}

void RefreshFirstLeaf(CTree& node) {
    // Walks up to the root because ancestors may have kept a leaf that has since moved. An
    // argument's root has no parent, so the walk does not leave its own tree.
    for (CTree* at = &node; at != nullptr; at = at->parent) {
        at->firstLeaf = at->left != nullptr ? at->left->firstLeaf : at;
    }
}

CTree* CCorvScript::COverload::OverloadNode(CTree* node, const char* rewrite, bool oneArgument) {
    TokenCounters saved = ScriptTokenCounters();
    CTree* result = Guarded<CTree*>("Overload Node", nullptr, [&](cError& frame) -> CTree* {
        CToken tokens;
        tokens.Init(rewrite, nullptr, &program);
        TokenRecord& name = tokens.GetToken();
        if (name.kind != tFuncName) RaiseScriptText(frame, "Overload Function not Found.");
        auto& function = *static_cast<FunctionRecord*>(name.value.record);
        tokens.GetToken();  // (
        std::vector<int> byAddress = AddressArguments(tokens);
        std::unique_ptr<CTree> call = MakeCallNode(function, *node->token);
        std::vector<CTree*> arguments;
        if (oneArgument) {
            arguments.push_back(node);
        } else {
            arguments.push_back(node->left);
            arguments.push_back(node->right);
        }
        // From here on nothing raises: the tree changes hands.
        ExpressionHolder* first = nullptr;
        // link is the place for the next holder's address, so the list keeps the order x, y
        // without a special case for its head.
        ExpressionHolder** link = &first;
        for (size_t i = 0; i < arguments.size(); ++i) {
            CTree* argument = arguments[i];
            if (argument == nullptr) continue;
            argument->parent = nullptr;
            // An assignment such as n = s has become a call, so n is an argument now and no longer
            // a target.
            if (i == 0) argument->token->lvalue = 0;
            for (int marked : byAddress) {
                // The same step down that typing gives the operand of an address operator.
                if (marked == static_cast<int>(i)) --argument->token->pointerAdjust;
            }
            *link = new ExpressionHolder(argument);
            link = &(*link)->next;
        }
        call->token->arguments = first;
        if (oneArgument) return call.release();
        // The node itself becomes the call.
        node->left = node->right = nullptr;
        // The node's own address stays, so the parent's pointer and TypeBinary's reference remain
        // valid. Its token is replaced, and call->token is cleared so that destroying call does
        // not take the token with it.
        delete node->token;
        node->token = call->token;
        call->token = nullptr;
        RefreshFirstLeaf(*node);
        return node;
    });
    ScriptTokenCounters() = saved;
    // A null result falls back to node, which is unchanged, since the raising steps come before
    // the tree is touched.
    return result != nullptr ? result : node;
}

CTree* CCorvScript::CStringOverload::OverloadFunction(CTree* node, int id) {
    static constexpr const char* kRewrites[] = {
        "AddStringandChar(x,y)",      "AddStringandInt(x,y)",    "AddStringtoString(x,y",
        "ConvertChartoString(x,y)",   "ReturnCharasString(x,y)", "ReturnIntasString(x,y)",
        "ReturnlitCharasString(x,y)", "AddStringandFloat(x,y)",
    };
    if (id < 0 || id >= 8) {
        cError frame("CStringOverload");
        RaiseScriptText(frame, "Not ready to handle other String overloads");
        return node;
    }
    // Ids 4 to 6 are the conversions with operation 0 in the table; they pass node itself as the
    // single argument.
    return OverloadNode(node, kRewrites[id], id >= 4 && id <= 6);
}

CTree* CCorvScript::CCharOverloads::OverloadFunction(CTree* node, int id) {
    static constexpr const char* kRewrites[] = {"AddCharPtrandInt(x,y)", "AddCharandString(x,y)",
                                                "AddCharpandCharp(x,y)", "AddCharPtrandFloat(x,y)"};
    if (id < 0 || id >= 4) {
        SetScriptMessage("HardExit: ");
        AppendScriptMessage("Found unhandled char overload");
        return node;
    }
    return OverloadNode(node, kRewrites[id], false);
}

CTree* CCorvScript::CIntOverloads::OverloadFunction(CTree* node, int id) {
    static constexpr const char* kRewrites[] = {"ConvertStringtoInt(&x,y)", "AddIntandCharp(x,y)",
                                                "AddIntandString(x,y)"};
    if (id < 0 || id >= 3) return node;
    return OverloadNode(node, kRewrites[id], false);
}

CTree* CCorvScript::CFloatOverloads::OverloadFunction(CTree* node, int id) {
    // Starts at id 2: Float minus Float has id 3 and becomes entry 1, nFSub. No call is made; the
    // node keeps its operands and only changes its type.
    static constexpr int kNodeTypes[] = {nFAdd, nFSub, nFMul, nFDiv, nFGreaterThan, nFNeg};
    if (id == 0) return OverloadNode(node, "AddFloatandString(x,y)", false);
    if (id == 1) return OverloadNode(node, "AddFloatandCharp(x,y)", false);
    if (id < 2 || id > 7) return node;
    node->token->nodeType = kNodeTypes[id - 2];
    if (node->left != nullptr) node->token->typeId = node->left->token->typeId;
    // A comparison yields a truth value (1 or 0), not a Float: typed as one, it would be converted
    // when assigned to an integer.
    if (node->token->nodeType == nFGreaterThan) node->token->typeId = kTypeInt;
    return node;
}

int AddOverload(CompileContext& program, int typeIndex, int leftLevel, int operation, const char* rightText,
                const char* resultText, const std::unique_ptr<CCorvScript::COverload>* handler) {
    TokenCounters saved = ScriptTokenCounters();
    int id = Guarded<int>("AddOverload", -1, [&](cError& frame) {
        OverloadRecord record;
        record.leftPointerLevel = leftLevel;
        record.operation = operation;
        record.handler = handler;
        ReadTypeText(program, rightText, record.rightType, record.rightPointerLevel, frame,
                     "iAddOverload() -- Type was not found");
        if (resultText != nullptr) {
            ReadTypeText(program, resultText, record.resultType, record.resultPointerLevel, frame,
                         "iAddOverload() -- type was not found");
        }
        TypeRecord* type = program.types.Get(typeIndex);
        if (type == nullptr) RaiseScriptText(frame, "iAddOverload() -- Type was not found");
        // The size before the push is the new record's index, so ids run from 0 for each type in
        // order of registration.
        record.id = static_cast<int>(type->overloads.size());
        type->overloads.push_back(record);
        return record.id;
    });
    ScriptTokenCounters() = saved;
    return id;
}

void AddBuiltinOverloads(CompileContext& program, CCorvScript& engine) {
    auto& slots = engine.OverloadSlots();
    slots[CCorvScript::kStringSlot] = std::make_unique<CCorvScript::CStringOverload>(program);
    slots[CCorvScript::kCharSlot] = std::make_unique<CCorvScript::CCharOverloads>(program);
    slots[CCorvScript::kIntSlot] = std::make_unique<CCorvScript::CIntOverloads>(program);
    slots[CCorvScript::kFloatSlot] = std::make_unique<CCorvScript::CFloatOverloads>(program);
    struct Row {
        int type;
        int leftLevel;
        int operation;
        const char* right;
        const char* result;
        CCorvScript::OverloadSlot slot;
    };
    // The order of rows within one type decides its ids. String's rows give 0 to 7, so its Float
    // row, the eighth, gets 7 and selects AddStringandFloat. A row put in between would shift the
    // later ids away from their rewrite texts.
    static constexpr Row kRows[] = {
        {kTypeString, 0, nAdd, "char *", "String", CCorvScript::kStringSlot},
        {kTypeString, 0, nAdd, "int", "String", CCorvScript::kStringSlot},
        {kTypeString, 0, nAdd, "String", "String", CCorvScript::kStringSlot},
        {kTypeString, 0, nAssign, "char *", "String", CCorvScript::kStringSlot},
        {kTypeString, 0, 0, "char *", nullptr, CCorvScript::kStringSlot},
        {kTypeString, 0, 0, "int", nullptr, CCorvScript::kStringSlot},
        {kTypeString, 0, 0, "char", nullptr, CCorvScript::kStringSlot},
        {kTypeString, 0, nAdd, "Float", "String", CCorvScript::kStringSlot},
        {kTypeChar, 1, nAdd, "int", "String", CCorvScript::kCharSlot},
        {kTypeChar, 1, nAdd, "String", "String", CCorvScript::kCharSlot},
        {kTypeChar, 1, nAdd, "char *", "String", CCorvScript::kCharSlot},
        {kTypeChar, 1, nAdd, "Float", "String", CCorvScript::kCharSlot},
        {kTypeInt, 0, nAssign, "String", "int", CCorvScript::kIntSlot},
        {kTypeInt, 0, nAdd, "char *", "String", CCorvScript::kIntSlot},
        {kTypeInt, 0, nAdd, "String", "String", CCorvScript::kIntSlot},
        {kTypeFloat, 0, nAdd, "String", "String", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nAdd, "char *", "String", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nAdd, "Float", "Float", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nSub, "Float", "Float", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nMul, "Float", "Float", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nDiv, "Float", "Float", CCorvScript::kFloatSlot},
        {kTypeFloat, 0, nGreaterThan, "Float", "Float", CCorvScript::kFloatSlot},
    };
    for (const Row& row : kRows) {
        // Records keep the address of the slot, not of the handler in it, so the slots must stay
        // where they are for as long as the types are used.
        AddOverload(program, row.type, row.leftLevel, row.operation, row.right, row.result, &slots[row.slot]);
    }
}

}  // namespace Corv

// Variable declarations (Var sections, parameter lists) and type descriptions.
#include <vector>

#include "script/diagnostics/Guarded.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Expressions.h"
#include "script/parser/Fixups.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

// What ends a Var section (@ marks a reference instead).
const int kVarSectionEnd[] = {tAt, tVar, tBegin, 44, tFunction, tThread, tOverload, 0};
// The closing 0 ends the list, and FindTokenInList also answers 0 for a token that is not listed,
// so every list in this file ends that way.
const int kPointerMarks[] = {tPointer, 0};

// Reads one token too many to see where the marks stop and pushes it back, so the caller's next
// GetToken returns the first token that is not a mark. No marks gives 0.
int CountPointerMarks(CToken& tokens) {
    int marks = 0;
    while (FindTokenInList(kPointerMarks, tokens.GetToken()) != 0) ++marks;
    tokens.PushBack();
    return marks;
}

// A type keyword or type name after its pointer marks; `unsignedAlone` is what a lone UNSIGNED
// (before ';' or '=') gives.
int ReadTypeName(const TypeList& types, CToken& tokens, cError& frame, const char* unknown) {
    TokenRecord& token = tokens.GetToken();
    switch (token.kind) {
        case tInteger:
            return kTypeInt;
        case tLong:
            return kTypeLong;
        case tChar:
            return kTypeChar;
        case tShort:
            return kTypeShort;
        default:
            break;
    }
    // Not a keyword, so the text is looked up among the named types, where a negative index means
    // no match. `unknown` is the message for that case; each caller passes its own.
    int type = types.FindType(tokens.Text());
    if (type < 0) RaiseScriptText(frame, unknown);
    return type;
}

// Takes a token kind but returns a type index. Callers treat -1 differently: ReadVarType raises an
// error, GetTypeString pushes the token back and reports no type.
int UnsignedTwin(int kind) {
    switch (kind) {
        case tInteger:
            return kTypeUInt;
        case tLong:
            return kTypeULong;
        case tChar:
            return kTypeUChar;
        case tShort:
            return kTypeUShort;
        default:
            return -1;
    }
}

// A Var declaration's type: pointer marks only before it.
int ReadVarType(const TypeList& types, CToken& tokens, int& level, cError& frame) {
    level = CountPointerMarks(tokens);
    if (tokens.GetToken().kind != tUnsigned) {
        // ReadTypeName reads the type token itself, so the token tested here has to go back first.
        tokens.PushBack();
        return ReadTypeName(types, tokens, frame,
                            "@ Looking for user-type, i.e. String.. Not implemented... bailing...");
    }
    int kind = tokens.GetToken().kind;
    // UNSIGNED directly before ';' or '=' stands for the unsigned integer type. The delimiter goes
    // back because Declare reads it next to decide whether a value follows.
    if (kind == tSemicolon || kind == tAssign) {
        tokens.PushBack();
        return kTypeUInt;
    }
    int type = UnsignedTwin(kind);
    if (type < 0) frame.Raise(kErrVarExpectedType);
    return type;
}

// The names of a declaration, up to the ':' after them. False when a section keyword comes first.
bool ReadNames(CompilerState& state, Scope& scope, std::vector<VariableRecord*>& declared, int& references,
               cError& frame) {
    CToken& tokens = *state.tokenizer;
    for (;;) {
        TokenRecord& token = tokens.GetToken();
        int listed = FindTokenInList(kVarSectionEnd, token);
        // A section keyword or the end of the text ends the section only while no name has been
        // read. It is pushed back so that RunProgram's loop meets it as the next top-level item.
        // The reference mark is in the list too, but it opens a name and so is exempt.
        if (declared.empty() && (token.kind == tEOF || (listed != 0 && listed != tAt))) {
            tokens.PushBack();
            return false;
        }
        if (listed == tAt) {
            ++references;
            // Moves on to the name after the mark, so that Text() below yields the name and not
            // the mark.
            int kind = tokens.GetToken().kind;
            if (kind != tUnknown && kind != tVarName) {
                RaiseScriptText(frame, "Expected variable name after Reference declaration. (i.e. &<var>).");
            }
        }
        std::string name = tokens.Text();
        CheckVarCriteria(name);
        // The record enters the caller's list at once, before its type is known, so HandleVarDecl
        // can take it back when a later part of the declaration fails.
        declared.push_back(&scope.AddVar(name, name));
        int next = tokens.GetToken().kind;
        if (next == tComma) continue;
        if (next != tColon) frame.Raise(kErrVarExpectedVdelim);
        return true;
    }
}

// name1 = (name2 = ... (nameN = value)), typed node by node.
std::unique_ptr<CTree> BuildInitializer(CompilerState& state, const std::vector<VariableRecord*>& names,
                                        std::unique_ptr<CTree> value) {
    // Works from the last name outwards. For a, b = 5 the first pass builds b = 5 and the second
    // wraps it as a = (b = 5).
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // Read before the call below, because std::move(value) hands the tree over and leaves
        // nothing to read the line from.
        int line = value->token->line;
        std::unique_ptr<CTree> target = MakeVariableNode(state, *it, ScriptTokenCounters().line, 0, true);
        value = MakeTypedBinary(state, tAssign, nAssign, std::move(target), std::move(value), line);
    }
    // Set on the outermost assignment only, since the inner ones are operands of it.
    value->ended = 1;
    return value;
}

// Reads names, type and optional value in source order, and only then gives the names storage and
// queues the value. Returns 0 when ReadNames finds the end of the section, 1 after a full
// declaration.
int Declare(CompilerState& state, Scope& scope, const int* terminators, bool initializersAllowed,
            std::vector<VariableRecord*>& declared, cError& frame) {
    CToken& tokens = *state.tokenizer;
    int references = 0;
    if (!ReadNames(state, scope, declared, references, frame)) return 0;
    int level = 0;
    frame.SetOverride(kErrVarExpectedType, false);
    int type = ReadVarType(scope.Types(), tokens, level, frame);
    frame.SetOverride(kErrExpectedSemicolon, true);
    TokenRecord& next = tokens.GetToken();
    std::unique_ptr<ExpressionHolder> value;
    if (next.kind == tAssign) {
        if (!initializersAllowed) {
            RaiseScriptText(
                frame, "Cannot initalize this variables in function/procedure initalizers or prototypes");
        }
        // The value stops at the same terminators that would end a declaration without one.
        // ReadParameters depends on this terminator being the last token read.
        ParserContext context;
        context.terminators = terminators;
        value = ParseExpression(state, context);
        if (value == nullptr) RaiseScriptText(frame, "Expected value");
    } else if (FindTokenInList(terminators, next) == 0) {
        RaiseScriptText(frame, "Expected delimiter on var declaration");
    }
    // The last name gets its storage first. With a, b of a four-byte type and the global scope's
    // next offset at 0, b lands at 0 and a at 4.
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
        // SetVarType splits this number again: the pointer level is the low byte and the
        // references are the part above it, so one reference to a single pointer is 1 * 256 + 1 =
        // 257.
        scope.SetVarType(**it, type, references * 256 + level, 0);
    }
    if (value == nullptr) return 1;
    std::unique_ptr<CTree> initializer =
        BuildInitializer(state, declared, std::unique_ptr<CTree>(value->ReleaseRoot()));
    // Global values are set when the main block starts, a routine's locals after its entry sequence.
    auto& queue = scope.GrowsDown() ? state.program->localInitializers : state.program->globalInitializers;
    // Queued as the last step: the tree refers to the variable records, which HandleVarDecl would
    // remove if anything after this failed.
    queue.push_back(std::move(initializer));
    return 1;
}

}  // namespace

int HandleVarDecl(CompilerState& state, Scope& scope, const int* terminators, bool initializersAllowed) {
    cError frame("HandleVarDecl");
    // Declared outside the try block so that the handler still sees the names added before the
    // failure.
    std::vector<VariableRecord*> declared;
    try {
        return Declare(state, scope, terminators, initializersAllowed, declared, frame);
    } catch (const CCorvScript::ErrType&) {
        // A declaration that fails takes its names back; one whose error stops here still fails.
        for (auto it = declared.rbegin(); it != declared.rend(); ++it) scope.RemoveVar(**it);
        frame.PassUp();
        PassedDelete();
    }
    return 0;
}

int GetTypeString(const TypeList& types, CToken& tokens, int& pointerCount) {
    return Guarded<int>("GetTypeString", -1, [&](cError& frame) {
        int before = CountPointerMarks(tokens);
        int type = -1;
        if (tokens.GetToken().kind == tUnsigned) {
            int kind = tokens.GetToken().kind;
            if (kind == tUnsigned) RaiseScriptText(frame, "Can't have type 'unsigned unsigned'.");
            type = UnsignedTwin(kind);
            // The token after UNSIGNED is not part of the type, so it goes back for the caller and
            // the type stays -1. ReadVarType differs here and gives a lone UNSIGNED a real type.
            if (type < 0) tokens.PushBack();
        } else {
            tokens.PushBack();
            type = ReadTypeName(types, tokens, frame, "Couldn't find type");
        }
        int after = CountPointerMarks(tokens);
        if (before != 0 && after != 0) {
            RaiseScriptText(frame, "Pointer specifiers can only be made before or after type, but not both.");
        }
        // At most one side is nonzero by now, so the sum is that side's count: two marks after the
        // type give 0 + 2 = 2. The output is written only on success, so a caller should set it
        // beforehand.
        pointerCount = before + after;
        return type;
    });
}

}  // namespace Corv

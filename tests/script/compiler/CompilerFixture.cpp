/*
 * Compiles script text with a generator that records instead of producing real code, and turns the
 * outcome into strings that tests can compare. CompileScript installs the generator, runs the
 * compiler and copies trees, messages and the line number into the result. For each tree, function
 * entry, end and return the generator emits one word, with a marker in the top byte and a number
 * below it; Listing decodes these words together with the jumps between them. Engine, message
 * texts and line counter are shared by successive compiles, so the texts are cleared before each
 * run.
 */
#include "CompilerFixture.h"

#include <cstdio>
#include <cstring>

#include "script/code/Opcode.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/driver/Compile.h"
#include "script/tree/NodeTypes.h"

namespace Corv {
namespace {

std::string TypeSuffix(const CompileContext& program, const TokenRecord& token) {
    const TypeRecord* type = program.types.Get(token.typeId);
    if (type == nullptr) return "";
    std::string suffix = ":" + type->name;
    // One star is added per pointer level, so level 2 of a type named int prints as ":int**".
    for (int i = 0; i < token.pointerLevel; ++i) suffix += "*";
    return suffix;
}

std::string Leaf(const CompileContext& program, const CTree& node) {
    const TokenRecord& token = *node.token;
    switch (node.NodeType()) {
        case nNum:
            return std::to_string(token.value.integer);
        case nFloat: {
            char text[32];
            snprintf(text, sizeof text, "%g", token.value.real);
            return text;
        }
        case nVar: {
            auto* variable = static_cast<const VariableRecord*>(token.value.record);
            // A reference of -2 marks a string literal. Its characters lie in the global storage
            // at the variable's offset and are printed in quotes up to their terminating zero.
            if (variable->reference != -2) return variable->displayName;
            const auto& data = program.globalScope->Storage();
            return "\"" + std::string(reinterpret_cast<const char*>(data.data() + variable->offset)) + "\"";
        }
        case nFunc: {
            auto* function = static_cast<const FunctionRecord*>(token.value.record);
            std::string text = function->name;
            // A negative code is printed as part of the name: f with code -3 starts as "f@-3(".
            if (function->code < 0) text += "@" + std::to_string(function->code);
            text += "(";
            // Arguments form a linked list of separate trees. Each goes through PrintTree again,
            // so nested calls appear in full with their own types.
            for (const ExpressionHolder* argument = token.arguments; argument != nullptr;
                 argument = argument->next) {
                if (argument != token.arguments) text += ",";
                text += PrintTree(program, *argument->root);
            }
            return text + ")";
        }
        default:
            return "?";
    }
}

}  // namespace

// Prints inner nodes as name(left,right) and leaves out the right part when there is none. An
// inner node must have a left child, and each node needs a token, because both are read without a
// check.
std::string PrintTree(const CompileContext& program, const CTree& node) {
    std::string text;
    if (node.IsLeaf()) {
        text = Leaf(program, node);
    } else {
        const NodeTypeInfo* info = NodeInfo(node.NodeType());
        text = info != nullptr ? info->name : "?";
        text += "(" + PrintTree(program, *node.left);
        if (node.right != nullptr) text += "," + PrintTree(program, *node.right);
        text += ")";
    }
    return text + TypeSuffix(program, *node.token);
}

int RecordingGenerator::GenerateCode(CompileContext& program, CTree& root) {
    // The marker is emitted before the tree is added, so the size of the list is the index the
    // tree is about to get: the first tree becomes T0.
    program.code.Emit(kTreeMarker | static_cast<uint32_t>(trees.size()));
    trees.push_back(PrintTree(program, root));
    if (root.ended == 0) unmarked.push_back(trees.back());
    return 1;
}

void RecordingGenerator::EmitFunctionEntry(CompileContext& program, FunctionRecord& function) {
    // Listing uses this number as an index into the program's functions to print the name, so it
    // has to fit in the lower 24 bits.
    program.code.Emit(kEntryMarker | static_cast<uint32_t>(function.order));
}

void RecordingGenerator::EmitFunctionEnd(CompileContext& program, FunctionRecord*) {
    program.code.Emit(kEndMarker);
}

void RecordingGenerator::EmitReturn(CompileContext& program, FunctionRecord*, bool hasValue) {
    program.code.Emit(kReturnMarker | (hasValue ? 1u : 0u));
}

std::string CompileResult::Tree(int index) const {
    if (index < 0) index += static_cast<int>(trees.size());
    if (index < 0 || index >= static_cast<int>(trees.size())) return "<none>";
    return trees[index];
}

std::string CompileResult::Listing() const {
    std::string text;
    const auto& words = program->code.Words();
    for (size_t i = 0; i < words.size(); ++i) {
        // The offset is in bytes, four to a word, and is taken before an operand advances i, so it
        // names the instruction itself and can be compared with jump targets.
        size_t start = i * 4;
        uint32_t word = words[i];
        std::string item;
        switch (word & 0xFF000000) {
            case RecordingGenerator::kTreeMarker:
                item = "T" + std::to_string(word & 0xFFFFFF);
                break;
            case RecordingGenerator::kEntryMarker:
                item = "ENTER " + program->functions.At(static_cast<int>(word & 0xFFFFFF)).name;
                break;
            case RecordingGenerator::kEndMarker:
                item = "END";
                break;
            case RecordingGenerator::kReturnMarker:
                item = (word & 1) != 0 ? "RETV" : "RET";
                break;
            default: {
                // A word without a marker is taken as an opcode followed by one operand. The words
                // for T0, a jz and 16 print as "0:T0; 4:jz @16"; an operand missing at the end
                // shows as 4294967295.
                uint32_t operand = i + 1 < words.size() ? words[++i] : 0xFFFFFFFF;
                if (word == kOpCmpBool) item = "cmpbool d" + std::to_string(operand);
                if (word == kOpJz) item = "jz @" + std::to_string(operand);
                if (word == kOpJmp) item = "jmp @" + std::to_string(operand);
                if (item.empty()) item = "?" + std::to_string(word);
            }
        }
        if (!text.empty()) text += "; ";
        text += std::to_string(start) + ":" + item;
    }
    return text;
}

int CompileResult::ErrorCode() const {
    // Code -2 writes no report (one error, a missing operand, writes its text in both places).
    if (message.empty() || message == custom) return kErrCustom;
    // Recovers the code by looking for each table text, from behind its first ']', inside the
    // message. The lowest code that matches wins, and 0 means that none did.
    for (int code = 1; code < 4200; ++code) {
        const char* text = ScriptErrorTableText(code);
        const char* close = text != nullptr ? strchr(text, ']') : nullptr;
        if (close != nullptr && message.find(close + 1) != std::string::npos) return code;
    }
    return 0;
}

CCorvScript& TestEngine() {
    // Built on the first call and kept until the program ends, so the compiles share one engine.
    static CCorvScript* engine = [] {
        auto* made = new CCorvScript();
        made->Init(1);
        return made;
    }();
    return *engine;
}

CompileResult CompileScript(const std::string& text, int mode, std::unique_ptr<CompileContext> program) {
    CCorvScript& engine = TestEngine();
    RecordingGenerator generator;
    engine.SetCodeGenerator(&generator);
    ClearScriptMessage();
    SetCustomMessage("");
    CompileResult result;
    result.program = Compile(engine, mode, std::move(program), text.c_str());
    // The generator is a local object, so the engine must let go of its address before this
    // function returns.
    engine.SetCodeGenerator(nullptr);
    result.trees = generator.trees;
    result.unmarked = generator.unmarked;
    result.message = ScriptMessageText();
    result.custom = CustomMessage();
    result.line = ScriptTokenCounters().line;
    return result;
}

}  // namespace Corv

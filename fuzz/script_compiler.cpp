// Script programs of any content through the whole compiler front half: every input compiles or
// fails with an error, leaves the engine's frame stack empty, and every tree handed to the code
// generator is well formed (children point back at their parents, every variable is declared).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/CorvScript.h"
#include "script/code/CodeGenerator.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/driver/Compile.h"
#include "script/symbols/CompileContext.h"

namespace {

using namespace Corv;

void Check(bool condition) {
    if (!condition) abort();
}

// Walks the left child, the right child and the argument trees of a node. The depth limit stops
// the run before a runaway or cyclic tree can exhaust the stack.
void CheckTree(const CTree& node, int depth) {
    Check(depth < 4000);
    Check(node.token != nullptr);
    if (node.left != nullptr) {
        Check(node.left->parent == &node);
        CheckTree(*node.left, depth + 1);
    }
    if (node.right != nullptr) {
        Check(node.right->parent == &node);
        // A node with a single child must keep it on the left.
        Check(node.left != nullptr);
        CheckTree(*node.right, depth + 1);
    }
    // For a leaf of kind 7 the token's record is read as a VariableRecord, which must be present
    // and have phantom 0.
    if (node.IsLeaf() && node.token->kind == 7) {
        auto* variable = static_cast<const VariableRecord*>(node.token->value.record);
        Check(variable != nullptr && variable->phantom == 0);
    }
    // Arguments hang off the token instead of the node. Each is a tree of its own whose root has
    // no parent, and its depth continues from the node that holds it.
    for (const ExpressionHolder* argument = node.token->arguments; argument != nullptr;
         argument = argument->next) {
        Check(argument->root != nullptr && argument->root->parent == nullptr);
        CheckTree(*argument->root, depth + 1);
    }
}

// Takes the place of a real generator: trees are checked as they arrive, and a single 0 is emitted
// where instructions would go.
class CheckingGenerator : public ICodeGenerator {
public:
    int GenerateCode(CompileContext& program, CTree& root) override {
        Check(root.parent == nullptr && root.ended != 0);
        CheckTree(root, 0);
        program.code.Emit(0);
        return 1;
    }
    void EmitFunctionEntry(CompileContext& program, FunctionRecord&) override { program.code.Emit(0); }
    void EmitFunctionEnd(CompileContext& program, FunctionRecord*) override { program.code.Emit(0); }
    void EmitReturn(CompileContext& program, FunctionRecord*, bool) override { program.code.Emit(0); }
    void ListInstructions(CompileContext&, int) override {}
};

// The engine is built and initialised on the first call, then reused by later inputs.
CCorvScript& Engine() {
    static CCorvScript* engine = [] {
        auto* made = new CCorvScript();
        made->Init(1);
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckingGenerator generator;
    CCorvScript& engine = Engine();
    // The engine outlives this call and receives the generator's address, so the generator is
    // static too.
    engine.SetCodeGenerator(&generator);
    std::string text(reinterpret_cast<const char*>(data), size);
    Compile(engine, 0, nullptr, text.c_str());
    // The result of Compile is not looked at; the frame stack must be empty after success and
    // failure alike.
    Check(EngineErrorStack().head == nullptr);
    return 0;
}

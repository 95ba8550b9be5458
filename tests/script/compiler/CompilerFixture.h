// Compiles script texts for the tests with a recording code generator: every tree the statement
// parser hands over is printed in a compact typed form, and the generator writes one marker word
// for it, so the parser's own jump words can be read around the markers.
//
// Compact form: a variable is its name as written (a string constant its text in quotes), a
// number its value, a call Name(arguments) with @code for a built-in, an operator
// NodeName(left,right); each is followed by :type, with one * per pointer level, unless untyped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/CorvScript.h"
#include "script/code/CodeGenerator.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

std::string PrintTree(const CompileContext& program, const CTree& node);

class RecordingGenerator : public ICodeGenerator {
public:
    static constexpr uint32_t kTreeMarker = 0x7E000000;
    static constexpr uint32_t kEntryMarker = 0x7D000000;
    static constexpr uint32_t kEndMarker = 0x7C000000;
    static constexpr uint32_t kReturnMarker = 0x7B000000;

    int GenerateCode(CompileContext& program, CTree& root) override;
    void EmitFunctionEntry(CompileContext& program, FunctionRecord& function) override;
    void EmitFunctionEnd(CompileContext& program, FunctionRecord* function) override;
    void EmitReturn(CompileContext& program, FunctionRecord* function, bool hasValue) override;
    void ListInstructions(CompileContext&, int words) override { listed += words; }

    std::vector<std::string> trees;
    // The trees handed over without the mark that ends a statement's expression (the generator
    // patches the expression's forward jumps at that mark).
    std::vector<std::string> unmarked;
    int listed = 0;
};

struct CompileResult {
    std::unique_ptr<CompileContext> program;
    std::vector<std::string> trees;     // in the order they were generated
    std::vector<std::string> unmarked;  // those of them handed over without the ended mark
    std::string message;                // the engine's message text
    std::string custom;                 // the current custom message
    int line = 0;                       // the tokenizer's line when the compilation ended

    bool ok() const { return program != nullptr; }
    // The tree at `index` (negative: from the end), or "<none>".
    std::string Tree(int index) const;
    // The code as text: markers as T0, T1 ..., ENTER name, END, RET, RETV, and the parser's own
    // words as cmpbool, jz @offset, jmp @offset.
    std::string Listing() const;
    // The error's code: -2 when no coded report was written, else the code whose text it holds.
    int ErrorCode() const;
};

// One engine for every test (the engine is process-wide state); `mode` and `program` as Compile.
CCorvScript& TestEngine();
CompileResult CompileScript(const std::string& text, int mode = 0,
                            std::unique_ptr<CompileContext> program = nullptr);

}  // namespace Corv

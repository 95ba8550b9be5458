/*
 * Compiles one source text into a program, either a new one with the built-ins registered or the
 * one passed in. Compile prepares the text, points a tokenizer and a parser state at it and hands
 * control to RunProgram. Script errors come back as exceptions, and the handlers turn them into a
 * finished program, a null result or an error for the caller's frame.
 */
#include "script/driver/Compile.h"

#include <cstring>
#include <exception>
#include <string>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/driver/Prototypes.h"
#include "script/parser/CompilerState.h"
#include "script/parser/Overloads.h"
#include "script/statements/Statements.h"
#include "script/symbols/CompileContext.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

// The text the tokenizer reads: a bounded copy in which every tab is a blank, except a tab right
// after a CR.
std::string PrepareSource(const char* text, size_t length) {
    std::string source(text, length);
    for (size_t i = 0; i < source.size(); ++i) {
        // "a\tb" becomes "a b", while the tab in "\r\t" stays. The length never changes, so
        // columns still match the original text.
        if (source[i] == '\t' && (i == 0 || source[i - 1] != '\r')) source[i] = ' ';
    }
    return source;
}

std::unique_ptr<CompileContext> NewProgram(CCorvScript& engine, cError& frame) {
    auto program = std::make_unique<CompileContext>();
    AddBuiltinTypes(program->types);
    for (const char* name : {"String", "Char", "int", "float"}) {
        // The frame is active at this point, so a missing type ends the compilation here, before
        // functions and overloads are added.
        if (program->types.FindType(name) < 0) RaiseScriptText(frame, "oops");
    }
    AddBuiltinFunctions(*program);
    AddBuiltinOverloads(*program, engine);
    return program;
}

void ResetCounters() {
    ScriptTokenCounters() = TokenCounters{};
}

}  // namespace

// The program is taken over by value: when null is returned or an error is thrown on, a program
// passed in is destroyed with it.
std::unique_ptr<CompileContext> Compile(CCorvScript& engine, int mode,
                                        std::unique_ptr<CompileContext> program, const char* text) {
    cError frame("Compile");
    try {
        try {
            if (mode == 0 || program == nullptr) program = NewProgram(engine, frame);
            // Scanning one character past the limit is enough to tell a text of exactly
            // kMaxSourceSize, which is accepted, from a longer one.
            size_t length = text != nullptr ? strnlen(text, kMaxSourceSize + 1) : 0;
            if (length > kMaxSourceSize) RaiseScriptText(frame, "Source text is too long.");
            std::string source = PrepareSource(text != nullptr ? text : "", length);
            if (source.empty() && mode != 0)
                source = PrepareSource(engine.DefaultSource().c_str(), engine.DefaultSource().size());
            CToken tokens;
            // The counters are process-wide, so without the reset reports would go on from the
            // previous compilation's line.
            ResetCounters();
            tokens.Init(source.c_str(), program->currentScope, program.get());
            CompilerState state;
            state.tokenizer = &tokens;
            state.engine = &engine;
            state.program = program.get();
            state.generator = engine.CodeGenerator();
            RunProgram(state, frame);
            return program;
        } catch (const CCorvScript::ErrType&) {
            // The end of the text is raised as -2 with the one-character message "*".
            if (frame.code == kErrCustom && strlen(CustomMessage()) == 1) return program;
            // An outermost frame has nobody to hand the error to, and PassUp would still throw a
            // fatal one; null is returned instead.
            if (frame.parent != nullptr) frame.PassUp();
            return nullptr;
        }
    } catch (const CCorvScript::ErrType&) {
        // PassUp throws from inside the inner handler, so its exception arrives at this outer try.
        throw;  // an error that a caller's frame takes over
    } catch (const std::exception& error) {
        // Other failures, such as running out of memory, do not go through Raise, so the message
        // text is set here.
        std::string message = "Main Error: ";
        message += error.what();
        SetScriptMessage(message.c_str());
        return nullptr;
    }
}

}  // namespace Corv

// Compile: one script text into a program (a CompileContext), or null when it has an error; the
// report of a coded error is then in the engine's message text (script/diagnostics/ErrorFrame.h)
// and a code -2 error leaves its text as the current custom message.
#pragma once

#include <memory>

namespace Corv {

class CCorvScript;
class CompileContext;

// Mode 0 builds a new program with the built-in types, class names, prototypes and overloads; an
// empty or missing text then compiles to an empty program (no main block). A non-zero mode
// continues `program` (its scopes, types and code are reused) and compiles the engine's default
// source in place of an empty text. Never throws.
std::unique_ptr<CompileContext> Compile(CCorvScript& engine, int mode,
                                        std::unique_ptr<CompileContext> program, const char* text);

// The longest source text accepted (bytes); a longer one is refused, not cut.
constexpr size_t kMaxSourceSize = 16u << 20;

}  // namespace Corv

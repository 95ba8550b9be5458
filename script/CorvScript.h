// CCorvScript: the script engine. Only what the tokenizer and the error frames need is here so far:
// the exception type that the engine's error frames throw.
#pragma once

namespace Corv {

class CCorvScript {
public:
    // Thrown by RaiseScriptError on an engine frame (cError); the value is the error code.
    enum class ErrType : int {};
};

// Thrown on the trace frames of the lenient tokenizer copy (TraceFrame); the value is the error code.
enum class ErrType : int {};

}  // namespace Corv

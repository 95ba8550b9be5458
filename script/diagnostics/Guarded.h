// Guarded: the frame protocol of an engine routine in one place. The body runs inside a new frame
// of the routine's name; an error that stops in that frame (see ErrorFrame.h) makes the routine
// return its failure value, and one that must travel further is thrown on. What the body owns is
// freed by its destructors on the way out.
#pragma once

#include <utility>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"

namespace Corv {

template <class Result, class Body>
Result Guarded(const char* name, Result failure, Body&& body) {
    cError frame(name);
    try {
        return std::forward<Body>(body)(frame);
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
        return failure;
    }
}

}  // namespace Corv

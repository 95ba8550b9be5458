// The body the window's number prompts share: the prompt text of slot 1 (null when it is not a
// str) and the option chain of the later slots and the keywords, handed to the prompt that asks.
#pragma once

#include "python/module/PythonApi.h"

#include "python/module/Convert.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"

namespace Corv {

// ask(window, text, options) asks and returns the number; the call blocks until it is answered.
template <class Ask>
PyObject* AskNumber(const CallSpec& spec, PyObject* args, PyObject* kwargs, Ask ask) {
    return DispatchCall<CWindow>(spec, kWindowLookup, args, [&](CWindow& window, PyObject** s) {
        KeywordArgs keywords;
        ProcessKeywords(s, keywords, kwargs);
        return ask(window, PyTextUtf8(s[1]), keywords.Chain());
    });
}

}  // namespace Corv

// The body the window's number prompts share: the prompt text of slot 1 (null when it is not a
// str) and the option chain of the later slots and the keywords, handed to the prompt that asks.
#pragma once

#include "python/module/PythonApi.h"

#include <optional>

#include "python/module/Convert.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/functions/internal/DialogCall.h"

namespace Corv {

// Where a prompt asks: in the window's console, or in the toolkit's entry dialog, which reads some
// options (the float dialog its range, default and no-cancel setting) from the call's option text
// rather than the chain: that text is then the dialog owner's option source while it asks.
enum class PromptPlace { Console, Dialog };

// ask(window, text, options) asks and returns the number; the call blocks until it is answered.
template <class Ask>
PyObject* AskNumber(const CallSpec& spec, PyObject* args, PyObject* kwargs, PromptPlace place, Ask ask) {
    return DispatchCall<CWindow>(spec, kWindowLookup, args, [&](CWindow& window, PyObject** s) {
        KeywordArgs keywords;
        ProcessKeywords(s, keywords, kwargs);
        std::optional<CDialogOptionScope> dialogOptions;
        if (place == PromptPlace::Dialog) dialogOptions.emplace(keywords.optText);
        return ask(window, PyTextUtf8(s[1]), keywords.Chain());
    });
}

}  // namespace Corv

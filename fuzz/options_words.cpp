// Option words built from arbitrary caller text: the text reads back unchanged and never adds
// option words of its own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "options/OptionString.h"
#include "options/OptionText.h"
#include "options/OptionWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    value = value.c_str();  // up to the first NUL

    Corv::COptionText text;
    text.Add(Corv::opt::Title(Corv::COptionTextPool::Next(), value.c_str()));
    text.Add(Corv::opt::Raw(Corv::COptionTextPool::Next(), "Extra", value.c_str()));
    text.Add(Corv::opt::Label(Corv::COptionTextPool::Next(), value.c_str(), 2));
    const char* options = text.GetText();

    using namespace Corv::OptionString;
    // Both keywords stand with a value, never bare.
    if (HasOption(options, "Extra") || HasOption(options, "Title")) __builtin_trap();
    const char* title = GetOptionValue(options, "Title");
    const char* extra = GetOptionValueAny(options, "Extra");
    if (value.empty()) {
        if (title || extra) __builtin_trap();
    } else if (value.size() <= kMaxValueLength) {
        if (!title || value != title || !extra || value != extra) __builtin_trap();
    }
    const char* just = GetOptionValue(options, "_Just");
    if (!just || std::strcmp(just, "2") != 0) __builtin_trap();
    // Words inside the caller's text are never seen.
    for (const char* word : {"localwindow", "hidden", "Font"})
        if (HasOption(options, word) || GetOptionValue(options, word) ||
            FindAnyText(options, word, nullptr, nullptr))
            __builtin_trap();
    return 0;
}

// The name-table readers on arbitrary words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "options/NameTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy supplies the terminating NUL that the raw input lacks.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* text = input.c_str();
    int32_t a = -1, b = -1;
    Corv::ReadUpdateMode(text, a);
    Corv::ReadLineCaps(text, a, b);
    Corv::ReadLabelLineCaps(text, a, b);
    Corv::ReadLineJoin(text, a);
    Corv::ReadTextSize(text, a);
    Corv::ReadLabelOrientations(text, [](int32_t value) {
        // An orientation handed to the callback must be 0, 1 or 2; a 3 or a -1 stops the run here.
        if (value < 0 || value > 2) __builtin_trap();
    });
    Corv::QfLookup(Corv::QfWindowKinds(), text, 0);
    Corv::QfLabelJust(text);
    Corv::QfFirstFlagWord(Corv::QfStyles(), text);
    Corv::QfSelectColorScheme(text);
    Corv::QfGetColorScheme(text);
    // The same four bytes also begin the text, so the code is not independent of the name. Shorter
    // input skips both code look-ups.
    if (size >= 4) {
        int32_t code = 0;
        __builtin_memcpy(&code, data, 4);
        Corv::QfLabelLayout(code);
        Corv::QfCode(code);
    }
    return 0;
}

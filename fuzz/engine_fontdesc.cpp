// Font descriptions of any content through the engine's description parser: it must stay inside the
// text and its fields, keep its texts terminated and within their sizes, and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/fonts/FontDescription.h"
#include "script/diagnostics/ErrorFrame.h"

namespace {

void Check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser reads up to the first NUL, as a description from C text would be.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Corv::FontDescription d;
    const bool read = Corv::ParseFontDescription(text.c_str(), d);
    Check(Corv::TraceErrorStack().head == nullptr);
    if (!read) return 0;
    Check(std::memchr(d.name, 0, sizeof d.name) != nullptr);
    Check(std::memchr(d.key, 0, sizeof d.key) != nullptr);
    if (d.nameGiven) {
        // The name is the start of the text itself.
        Check(std::strncmp(d.name, text.c_str(), std::strlen(d.name)) == 0);
    } else {
        Check(std::strcmp(d.name, "arial") == 0);
    }
    for (const char* k = d.key; *k; ++k) Check(!(*k >= 'a' && *k <= 'z'));
    return 0;
}

// Console text of any content through the console writer's markup compiler: the compiled stream
// stays inside its budget, and compiling the same text twice gives the same stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/ConsoleOutput.h"

namespace {

void Check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Corv::CConsoleOutput writer;
    std::string text(reinterpret_cast<const char*>(data), size);  // the writer reads up to a NUL
    const Corv::ConsoleMarkupRecord* first = writer.CompileMarkup(text.c_str());
    if (first == nullptr) return 0;
    Check(first->streamLength >= 0 && first->streamLength <= Corv::ConsoleMarkupRecord::kBudget);
    std::string stream(reinterpret_cast<const char*>(first->items), static_cast<size_t>(first->streamLength));
    const Corv::ConsoleMarkupRecord* second = writer.CompileMarkup(text.c_str());
    Check(second != nullptr && second->streamLength == first->streamLength);
    Check(std::memcmp(second->items, stream.data(), stream.size()) == 0);
    return 0;
}

// The process window's line compiler on arbitrary text, fed in pieces: every stored line is a
// well-formed item stream within its 300-byte budget (only the item codes the compiler writes,
// each with its operand bytes), and the line count only grows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ProcessLineRing.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckLine(const Corv::ProcessLine& line) {
    Check(line.length >= 0 && line.length <= Corv::ProcessLine::kBudget);
    const int end = Corv::ProcessLine::kBudget + 1;
    int p = 0;
    while (p < end && line.items[p] != Corv::kLineEnd) {
        uint8_t code = line.items[p];
        int size = 1;
        if (code == Corv::kLineColor) size = 4;
        if (code == Corv::kLineColumn || code == Corv::kLineTabStop) {
            size = 3;
            int value = line.items[p + 1] | (line.items[p + 2] << 8);
            Check(value >= 1 && value <= 65534);
        }
        if (code < 32)
            Check(code == Corv::kLineColor || code == Corv::kLineColumn || code == Corv::kLineTabStop ||
                  code == Corv::kLineBold || code == Corv::kLineItalic || code == Corv::kLineBoldItalic ||
                  code == Corv::kLineTab || code == Corv::kLineRestore);
        p += size;
        Check(p <= Corv::ProcessLine::kBudget);
    }
    Check(p < end);  // a line ends inside its stream
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Corv::CProcessLineRing* ring = [] {
        auto* r = new Corv::CProcessLineRing();
        r->Allocate();
        return r;
    }();
    // The first byte picks where the text is cut into two writes.
    size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    int32_t before = ring->Count();
    ring->Append(text.substr(0, cut).c_str());
    ring->Append(text.substr(cut).c_str());
    Check(ring->Count() >= before);
    Corv::CProcessLineRing::View view;
    ring->Copy(40, 0, view);
    for (const Corv::ProcessLine& line : view.lines) CheckLine(line);
    return 0;
}

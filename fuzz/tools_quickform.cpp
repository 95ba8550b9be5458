// The quick-form style reader on arbitrary text: lines, symbol replacement, the main section and
// every sub-section; and a caller's text quoted into a style line reads back unchanged and adds no
// keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "options/OptionString.h"
#include "tools/quickform/QuickFormStyleText.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Quotes the text into a line with a WinType key behind it. If the text broke out of its quotes,
// it could disturb that key, so the type must still read as Dev.
void CheckQuotedRoundTrip(const std::string& text) {
    using namespace Corv;
    const std::string line =
        "LabelText = " + QuickFormStyleText::Quote(text.c_str()) + " ; WinType = Dev ;\n";
    QuickFormSection section;
    Check(QuickFormStyleText::ReadSection(line.c_str(), {}, section));
    Check(section.type == QuickFormWinType::Dev);
    // Longer texts are checked only for the type. A null label counts as empty, so empty input
    // passes either way.
    if (text.size() <= OptionString::kMaxValueLength)
        Check(std::string(section.labelText.GetText() != nullptr ? section.labelText.GetText() : "") == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Corv;
    std::string input(reinterpret_cast<const char*>(data), size);
    // With the NULs gone, c_str() shows the whole input, which the final round trip compares in
    // full.
    input.erase(std::remove(input.begin(), input.end(), '\0'), input.end());
    // "$" is also the start of "$Text", so the names overlap, and one replacement contains quotes.
    const QuickFormStyleText::SymbolMap symbols = {
        {"DesktopSize", "1920,1080"}, {"DesktopWidth", "1920"}, {"$Text", "\"a\"\"b\""}, {"$", "x"}};
    const QuickFormStyleText::DefaultColors defaults{{255, 255, 255}, {0, 0, 0}};
    std::vector<std::string> lines;
    for (const std::string& piece : QuickFormStyleText::SplitLines(input.c_str())) {
        Check(!piece.empty());
        lines.push_back(QuickFormStyleText::ReplaceSymbols(piece, symbols));
        // Without symbols a piece must come back unchanged.
        Check(QuickFormStyleText::ReplaceSymbols(piece, {}) == piece);
    }
    // The first line is read as the main section and the rest as sub-sections.
    if (!lines.empty()) QuickFormStyleText::ReadMainSection(lines[0].c_str(), defaults);
    for (size_t i = 1; i < lines.size(); ++i) {
        QuickFormSection section;
        QuickFormStyleText::ReadSection(lines[i].c_str(), defaults, section);
    }
    CheckQuotedRoundTrip(input);
    return 0;
}

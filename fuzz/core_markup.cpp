// Text of any content through the markup parser and its line layout, with a fixed-width window: the
// layout must stay inside the text and its record array, and its lines must lie inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ParseText.h"

namespace {

class FixedWidthWindow : public Corv::IMarkupWindow {
public:
    HFONT GetFont(const char* description) override {
        const int size = std::atoi(description);
        return size > 0 && size < 500 ? reinterpret_cast<HFONT>(static_cast<uintptr_t>(size)) : nullptr;
    }
    HFONT FindRegisteredFont(const char* name) override {
        return std::strcmp(name, "BIG") == 0 ? reinterpret_cast<HFONT>(uintptr_t{40}) : nullptr;
    }
    HFONT GetCurrentFont() override { return current; }
    void SelectFont(HFONT font) override {
        if (font) current = font;
    }
    SIZE GetTextExtent(const char* text) override {
        const LONG size = static_cast<LONG>(reinterpret_cast<uintptr_t>(current));
        return {static_cast<LONG>(std::strlen(text)) * size / 2, size};
    }
    HFONT current = reinterpret_cast<HFONT>(uintptr_t{10});
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FixedWidthWindow window;
    Corv::CMemClass<Corv::CParseText::TextData> records;
    Corv::CParseText parser(records, &window);
    Corv::CParseText::ParseResult result = parser.Parse(text.c_str());
    parser.LayoutLines(text.c_str(), result);
    const int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
    for (int i = 0; i < result.lineRecords; ++i) {
        const Corv::CParseText::TextData& line = records[i];
        if (line.lineStart < 0 || line.lineStart > length || line.lineLength < 0) abort();
        if (!line.isBreak && int64_t{line.lineStart} + line.lineLength > length) abort();
    }
    if (window.current != reinterpret_cast<HFONT>(uintptr_t{10})) abort();  // the window's font restored
    return 0;
}

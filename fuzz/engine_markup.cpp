// Window text of any content through the markup converter of the text writer: the output must hold
// only well-formed escapes (byte 1, a code the writer knows, all its operands), and a font escape
// only a position the font source handed out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/windows/MarkupConverter.h"

namespace {

void Check(bool condition) {
    if (!condition) abort();
}

class Fonts : public Corv::IMarkupFonts {
public:
    int FindFont(const char* name) override { return std::strlen(name) % 3 == 0 ? 4 : -1; }
    int SizeFont(int size) override {
        Check(size >= 1 && size <= 999);
        return size;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fonts fonts;
    std::string out;
    Corv::ConvertMarkupText(reinterpret_cast<const char*>(data), size, &fonts, out);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != Corv::kEscapeByte) continue;
        Check(i + 1 < out.size());
        const auto code = static_cast<unsigned char>(out[i + 1]);
        Check(code >= Corv::kEscTextColour && code <= Corv::kEscClose && code != Corv::kEscNothing);
        const size_t operands = static_cast<size_t>(Corv::EscapeOperandSize(code));
        Check(i + 2 + operands <= out.size());
        if (code == Corv::kEscFont) {
            uint32_t position = 0;
            for (int k = 3; k >= 0; --k)
                position = position << 8 | static_cast<unsigned char>(out[i + 6 + k]);
            Check(out.compare(i + 2, 4, std::string(4, '\0')) == 0);
            Check(position == 4 || (position >= 1 && position <= 999));  // what the source handed out
        }
        i += 1 + operands;
    }
    return 0;
}

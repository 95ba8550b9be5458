// Font descriptions and script text of any content through both tokenizer builds: the reader must
// stay inside the text and its areas and always reach the end; the compiler's tokenizer must end
// with tEOF or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/tokens/Token.h"
#include "script/tokens/TokenReader.h"

namespace {

using namespace Corv;

const KeywordRow kFontWords[] = {
    {"!BOLD", 11},   {"!ITALIC", 12}, {"!UNDERLINE", 13}, {"!SEMIBOLD", 14}, {"!STRIKEOUT", 15},
    {"!NORMAL", 16}, {"!N", 19},      {"!NAME", 19},      {nullptr, 0},
};
const OperatorRow kFontSymbols[] = {{",", 17}, {"+", 18}, {"=", 20}};

void Check(bool condition) {
    if (!condition) abort();
}

void ReadFont(const char* text, size_t size, bool fontTables) {
    TraceFrame fontTest("FontTest", false);
    TokenInput reader;
    TokenInput::Init(reader, text, size);
    if (fontTables) TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    // Every token but the last consumes at least one byte, so size + 2 reads must reach the end.
    for (size_t i = 0; i <= size + 2; ++i) {
        TokenRecord& token = TokenReader::GetToken(reader);
        Check(reader.Position() >= reader.Start() && reader.Position() <= reader.End());
        Check(strlen(reader.UpperText()) < 200 && strlen(reader.Text()) < 200);
        if (token.kind == tEOF) {
            Check(TokenReader::GetToken(reader).kind == tEOF);
            fontTest.Pop();
            Check(TraceErrorStack().head == nullptr);
            return;
        }
        if (i % 7 == 3) {
            reader.PushBack();
            Check(TokenReader::GetToken(reader).kind == token.kind);
        }
    }
    Check(false);
}

void ReadScript(const std::string& text) {
    cError compile("Compile");
    CToken token;
    token.Init(text.c_str());
    try {
        for (size_t i = 0; i <= text.size() + 2; ++i) {
            if (token.GetToken().kind == tEOF) return;
            Check(strlen(token.UpperText()) < 200);
        }
    } catch (CCorvScript::ErrType) {
        return;
    }
    Check(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    ReadFont(text, size, true);
    ReadFont(text, size, false);
    ReadScript(std::string(text, size));
    return 0;
}

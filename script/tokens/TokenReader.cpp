/*
 * Sets up the lenient build of the scanner over a text the caller owns and hands out its tokens.
 * Init puts a reader back to a known state, so one reader can serve many texts; SetSource has to
 * follow Init, which drops custom tables. Reads then go through ReadInto to the shared ReadToken.
 */
#include "script/tokens/TokenReader.h"

#include <new>
#include <string>

namespace Corv {

TokenInput::TokenInput() : CTokenScanner(Build::kLenient, nullptr) {}

TokenInput& TokenInput::Init(TokenInput& reader, const char* text, IScriptScope* scope) {
    return Init(reader, text, text != nullptr ? std::string::traits_type::length(text) : 0, scope);
}

TokenInput& TokenInput::Init(TokenInput& reader, const char* text, size_t size, IScriptScope* scope) {
    reader.ClearIncludes();
    reader.SetText(text, size);
    reader.scope = scope;
    reader.compiler = nullptr;
    reader.pushBack = false;
    reader.rawString = false;
    reader.keywords = nullptr;
    reader.operators = nullptr;
    reader.operatorCount = 0;
    // The constructor passed no shared counters, so this assignment reaches the reader's own set
    // and leaves other tokenizers' positions alone.
    reader.counters = TokenCounters{};
    reader.lastError = 0;
    reader.failed = false;
    reader.lastMessage = nullptr;
    return reader;
}

void TokenInput::SetSource(TokenInput& reader, const KeywordRow* words, const OperatorRow* symbols,
                           int count) {
    reader.keywords = words;
    reader.operators = symbols;
    reader.operatorCount = count;
}

namespace TokenReader {

TokenRecord& GetToken(TokenInput& reader) {
    TokenRecord& record = reader.Token();
    reader.ReadInto(record);
    return record;
}

std::unique_ptr<TokenRecord> GetFreshToken(TokenInput& reader) {
    std::unique_ptr<TokenRecord> record(new (std::nothrow) TokenRecord());
    if (record) reader.ReadInto(*record);
    return record;
}

}  // namespace TokenReader

}  // namespace Corv

// The lenient copy of the script tokenizer that reads font descriptions ("Arial,17",
// "arial,10,bold", "Arial,13,+bold,name=Heading").
//
// TokenInput is the reader's state; TokenReader::GetToken reads one token. Differences from CToken:
// ":=" assigns in the default operator table; 'c' is a character constant (tNumber); numbers are
// not validated (digits accumulate and wrap); an operator that matches no row, an unterminated
// string or comment and a character of no class give kind 0; bytes of 128 and above belong to
// words, so UTF-8 face names read as one plain word. No error leaves GetToken: each one is stopped
// there on the per-thread TraceFrame stack and logged in the reader. A token too long for the
// reader's bounds (a word of more than 199 bytes, a number or a floating-point text of more than 99,
// a string of more than 9,999) comes back with kind 0 and marks the reader Failed(): the parse of
// that text must fail.
//
// The counters and all other state belong to the reader object; the text is not copied and must
// outlive the reads. At the end of the text every call returns tEOF (36).
#pragma once

#include <cstddef>
#include <memory>

#include "script/tokens/TokenScanner.h"

namespace Corv {

class TokenInput : public CTokenScanner {
public:
    TokenInput();

    // Points the reader at a text (not copied) that ends at its first NUL or after `size` bytes,
    // with an optional scope, and clears the push-back flag, the raw-string flag, both custom tables,
    // the compiler, the include stack, the counters and the error log. Returns the reader.
    static TokenInput& Init(TokenInput& reader, const char* text, IScriptScope* scope = nullptr);
    static TokenInput& Init(TokenInput& reader, const char* text, size_t size, IScriptScope* scope = nullptr);

    // Installs the word table (ended by a null name), the symbol (operator) table and its row count.
    static void SetSource(TokenInput& reader, const KeywordRow* words, const OperatorRow* symbols, int count);

    // TokenReader::GetToken's body.
    void ReadInto(TokenRecord& record) { ReadToken(record); }

    bool Failed() const { return failed; }       // a token was too long to read
    int LastError() const { return lastError; }  // last code stopped in the reader, 0 for none
    const char* LastMessage() const { return lastMessage; }
};

namespace TokenReader {

// The next token in the reader's own record (which keeps its value when the new token has none).
TokenRecord& GetToken(TokenInput& reader);
// The next token in a new record that the caller owns; null when no memory is left.
std::unique_ptr<TokenRecord> GetFreshToken(TokenInput& reader);

}  // namespace TokenReader

}  // namespace Corv

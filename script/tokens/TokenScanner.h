// The script tokenizer's scanner, shared by its two builds: CToken, which the compiler pulls tokens
// from, and the lenient TokenInput/TokenReader copy that reads font descriptions.
//
// The source is a text bounded by an end pointer (its first NUL, or a given length): every read
// checks the end, so no text can make the scanner read outside it, and every token area is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/diagnostics/ScriptErrors.h"
#include "script/tokens/TokenKind.h"
#include "script/tokens/TokenRecord.h"

namespace Corv {

class CErrorFrame;
struct ErrorStack;
class IScriptScope;
class IScriptCompiler;

// True for the characters that form operator tokens (the double quote, #, $, %, &, ... ~).
bool IsOperatorChar(unsigned char c);

// One open include file: the included text and where the including text goes on.
struct TokenInsert_t {
    std::unique_ptr<TokenInsert_t> next;  // the outer include, or null
    int savedLine = 0;
    int savedColumn = 0;
    std::string text;
    int flag = 1;
    const char* savedPosition = nullptr;
    const char* savedEnd = nullptr;
    // The file's identity (device and inode), so that a file cannot include itself again.
    uint64_t device = 0;
    uint64_t inode = 0;
};

class CTokenScanner {
public:
    static constexpr int kTextSize = 200;     // token text areas: 199 characters and a NUL
    static constexpr int kMaxRun = 199;       // longest raw token
    static constexpr int kMaxNumber = 99;     // longest number token, longest floating-point text
    static constexpr int kMaxLiteral = 9999;  // longest string literal
    static constexpr int kMaxDotted = 99;     // longest class.member name

    CTokenScanner(const CTokenScanner&) = delete;
    CTokenScanner& operator=(const CTokenScanner&) = delete;

    // Reads one raw token (comments and blanks before it skipped) into the token text areas and
    // returns its length; 0 at the end of the text.
    int GetString();
    // Converts the raw token just read (a run starting with a digit) into a 32-bit value; returns 0.
    int GetNumber(int32_t& value);
    // Moves past blanks (codes below 33); 0 at the end of the text, else 1.
    int SkipBlanks();

    // The next GetToken returns the last token again.
    void PushBack() { pushBack = true; }
    bool PushBackPending() const { return pushBack; }

    const char* Start() const { return start; }
    const char* Position() const { return position; }
    const char* End() const { return end; }
    const char* ScanStart() const { return scanStart; }
    const char* Text() const { return text; }            // raw text of the last raw token
    const char* UpperText() const { return upperText; }  // upper-cased when GetToken returns
    int Length() const { return length; }
    TokenRecord& Token() { return current; }
    const TokenRecord& LastToken() const { return last; }
    int IncludeDepth() const { return includeDepth; }
    const TokenCounters& Counters() const { return counters; }

protected:
    enum class Build { kStrict, kLenient };

    // shared: the family's process-wide counters, or null for counters of this scanner's own.
    CTokenScanner(Build build, TokenCounters* shared);
    ~CTokenScanner();

    // Points the scanner at a text (not copied): it ends at its first NUL or after `size` bytes.
    void SetText(const char* text, size_t size);
    void ClearIncludes();
    void ReadToken(TokenRecord& result);  // GetToken into a given record
    void PushInclude(std::string text, uint64_t device = 0, uint64_t inode = 0);
    // True when the file of that identity is one of the open include files.
    bool IncludeIsOpen(uint64_t device, uint64_t inode) const;

    ErrorStack& Errors() const;
    // The lenient build's error log: the last code raised inside it, and whether a token was too
    // long to read (a font description with such a token must not be used).
    void NoteError(int code, bool overLong);

    Build build;
    TokenCounters ownCounters;
    TokenCounters& counters;
    TokenRecord current;
    TokenRecord last;
    bool pushBack = false;
    const KeywordRow* keywords = nullptr;  // null: the default table
    const OperatorRow* operators = nullptr;
    int operatorCount = 0;
    bool rawString = false;
    IScriptScope* scope = nullptr;
    IScriptCompiler* compiler = nullptr;
    int lastError = 0;
    bool failed = false;
    const char* lastMessage = nullptr;

private:
    void Scan(TokenRecord& result, CErrorFrame& frame);
    void ScanNumber(TokenRecord& result, CErrorFrame& frame);
    void ScanName(TokenRecord& result);
    void ScanClassMember(TokenRecord& result);
    void ScanOperator(TokenRecord& result, CErrorFrame& frame);
    void ScanString(TokenRecord& result, CErrorFrame& frame);
    void ScanCharConstant(TokenRecord& result);
    void CheckSuffix(TokenRecord& result);
    void OnScanError(CErrorFrame& frame, TokenRecord& result);
    bool SkipComment(CErrorFrame& frame);
    void SetTokenText(const char* from, size_t n);
    void PopInclude();
    bool IsWordByte(unsigned char c) const;
    int TypeIdOf(const char* typeName, int without) const;
    void Advance(size_t n);  // moves the position forward n bytes on one line

    const char* start = nullptr;
    const char* position = nullptr;
    const char* end = nullptr;
    const char* scanStart = nullptr;
    const char* runStart = nullptr;  // where the last raw token began
    int runColumn = 0;
    char text[kTextSize] = {};
    char upperText[kTextSize] = {};
    int length = 0;
    std::unique_ptr<TokenInsert_t> includes;
    int includeDepth = 0;
    std::string literal;  // the string literal being read; released at the end of every GetToken
};

}  // namespace Corv

// CToken: the tokenizer the script compiler pulls tokens from, one per text being compiled.
//
// Names come back already bound: a declared variable (tVarName), a function (tFuncName) or a class
// name (tClassName, or the member's tVarName/tFuncName for Class.Member), found through the scope
// and compiler given to Init. Errors are raised on the engine's error frames and reach the compiler
// as CCorvScript::ErrType. The line and column counters are process-wide (ScriptTokenCounters): one
// compilation at a time.
#pragma once

#include <memory>

#include "script/tokens/TokenScanner.h"

namespace Corv {

class CToken : public CTokenScanner {
public:
    static constexpr int kMaxIncludeDepth = 64;
    static constexpr long kMaxIncludeSize = 16L << 20;  // bytes; a larger file is not opened

    CToken();

    // Sets the source (not copied), the scope and the compiler (either may be null), clears the
    // push-back flag and the include stack, and sets the column counter to 0.
    void Init(const char* source, IScriptScope* scope = nullptr, IScriptCompiler* compiler = nullptr);

    // Installs a custom keyword table (ended by a null name) and operator table with its row count;
    // null tables select the defaults.
    void SetTables(const KeywordRow* keywordTable, const OperatorRow* operatorTable, int rowCount);

    // The scope that names are resolved in from the next token on (null: none).
    void SetScope(IScriptScope* scopeToUse) { scope = scopeToUse; }

    // While set, a string literal comes back as text (tRawString) instead of being declared.
    void SetRawString(bool on) { rawString = on; }

    // The next token in the tokenizer's own record, valid until the next call.
    TokenRecord& GetToken();
    // The next token in a new record that the caller owns (no memory raises 4107).
    std::unique_ptr<TokenRecord> GetNewToken();

    // Makes the named file's text the current input until its end (line 1, column 0); returns 1.
    // A file that cannot be read raises -2 "Could not open include file."; a file that is open
    // already (a file that includes itself, directly or through others) raises -2 "Include file
    // includes itself.", and more than kMaxIncludeDepth open files -2 "Include files nested too
    // deeply.".
    int InsertFile(const char* fileName);
};

}  // namespace Corv

/*
 * Sets up the strict build of the scanner for the script compiler and lets it read included files.
 * Init binds a text, a scope and a compiler; a read then runs the base class's ReadToken, either
 * into the tokenizer's own record or into a fresh one. InsertFile loads a whole file into memory
 * and puts it on the include stack, so the next read continues there and returns to the outer text
 * at its end.
 */
#include "script/tokens/Token.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"

namespace Corv {

CToken::CToken() : CTokenScanner(Build::kStrict, &ScriptTokenCounters()) {}

void CToken::Init(const char* source, IScriptScope* scopeToUse, IScriptCompiler* compilerToUse) {
    // Included texts left from an earlier source must go first, or the end of the new text would
    // pop back into the old one. The line counter, the tables and the raw-string flag keep their
    // values.
    ClearIncludes();
    SetText(source, source != nullptr ? std::string::traits_type::length(source) : 0);
    scope = scopeToUse;
    compiler = compilerToUse;
    pushBack = false;
    counters.column = 0;
}

void CToken::SetTables(const KeywordRow* keywordTable, const OperatorRow* operatorTable, int rowCount) {
    keywords = keywordTable;
    operators = operatorTable;
    operatorCount = rowCount;
}

TokenRecord& CToken::GetToken() {
    ReadToken(current);
    return current;
}

std::unique_ptr<TokenRecord> CToken::GetNewToken() {
    std::unique_ptr<TokenRecord> record;
    {
        // This frame covers the allocation alone and is closed before ReadToken opens its own.
        cError frame("GetToken");
        try {
            try {
                record = std::make_unique<TokenRecord>();
            } catch (const std::bad_alloc&) {
                frame.Raise(kErrTokenCouldntAllocate);
            }
        } catch (const CCorvScript::ErrType&) {
            frame.PassUp();
            return nullptr;
        }
    }
    ReadToken(*record);
    return record;
}

int CToken::InsertFile(const char* fileName) {
    cError frame("InsertFile");
    // A raise on an inactive frame returns: the routine then fails with 0 itself.
    auto fail = [&](const char* text) {
        RaiseScriptText(frame, text);
        return 0;
    };
    try {
        std::unique_ptr<FILE, int (*)(FILE*)> file(fileName != nullptr ? fopen(fileName, "rb") : nullptr,
                                                   fclose);
        if (file == nullptr) return fail("Could not open include file.");
        struct stat identity {};
        // Only a regular file of bounded size is read: a device or pipe could give text forever.
        if (fstat(fileno(file.get()), &identity) != 0 || !S_ISREG(identity.st_mode) ||
            identity.st_size > kMaxIncludeSize)
            return fail("Could not open include file.");
        // Device and inode identify the file, so another path or a link to it is recognised too.
        if (IncludeIsOpen(static_cast<uint64_t>(identity.st_dev), static_cast<uint64_t>(identity.st_ino)))
            return fail("Include file includes itself.");
        if (IncludeDepth() >= kMaxIncludeDepth) return fail("Include files nested too deeply.");
        std::string contents;
        char chunk[4096];
        size_t n = 0;
        try {
            // The size is checked again here because the file may grow after fstat; at most one
            // 4096-byte chunk goes past the limit.
            while ((n = fread(chunk, 1, sizeof chunk, file.get())) > 0 &&
                   contents.size() <= kMaxIncludeSize) {
                contents.append(chunk, n);
            }
        } catch (const std::bad_alloc&) {
            return fail("Could not allocate memory to read file");
        }
        file.reset();
        PushInclude(std::move(contents), static_cast<uint64_t>(identity.st_dev),
                    static_cast<uint64_t>(identity.st_ino));
        return 1;
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    }
    return 0;
}

}  // namespace Corv

#include "script/tokens/Token.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <string>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"

namespace Corv {

CToken::CToken() : CTokenScanner(Build::kStrict, &ScriptTokenCounters()) {}

void CToken::Init(const char* source, IScriptScope* scopeToUse, IScriptCompiler* compilerToUse) {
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
    try {
        FILE* file = fileName != nullptr ? fopen(fileName, "rb") : nullptr;
        if (file == nullptr) {
            SetCustomMessage("Could not open include file.");
            frame.Raise(kErrCustom);
            return 0;
        }
        struct stat identity {};
        // Only a regular file of bounded size is read: a device or pipe could give text forever.
        if (fstat(fileno(file), &identity) != 0 || !S_ISREG(identity.st_mode) ||
            identity.st_size > kMaxIncludeSize) {
            fclose(file);
            SetCustomMessage("Could not open include file.");
            frame.Raise(kErrCustom);
            return 0;
        }
        if (IncludeIsOpen(static_cast<uint64_t>(identity.st_dev), static_cast<uint64_t>(identity.st_ino))) {
            fclose(file);
            SetCustomMessage("Include file includes itself.");
            frame.Raise(kErrCustom);
            return 0;
        }
        if (IncludeDepth() >= kMaxIncludeDepth) {
            fclose(file);
            SetCustomMessage("Include files nested too deeply.");
            frame.Raise(kErrCustom);
            return 0;
        }
        std::string contents;
        char chunk[4096];
        size_t n = 0;
        try {
            while ((n = fread(chunk, 1, sizeof chunk, file)) > 0 && contents.size() <= kMaxIncludeSize) {
                contents.append(chunk, n);
            }
        } catch (const std::bad_alloc&) {
            fclose(file);
            SetCustomMessage("Could not allocate memory to read file");
            frame.Raise(kErrCustom);
            return 0;
        }
        fclose(file);
        PushInclude(std::move(contents), static_cast<uint64_t>(identity.st_dev),
                    static_cast<uint64_t>(identity.st_ino));
        return 1;
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    }
    return 0;
}

}  // namespace Corv

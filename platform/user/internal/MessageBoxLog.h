// The record of every message box and the queue of scripted answers. Internal to the platform
// layer; the test driver exposes it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CMessageBoxRecord {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    UINT type = 0;
    DWORD threadId = 0;
    int answer = 0;
    bool scripted = false;
};

std::vector<CMessageBoxRecord> MessageBoxRecords();
void ClearMessageBoxRecords();
// Appends answers (IDOK...) used by the next boxes in order; an answer that is not one of a box's
// buttons gives that box its default button.
void ScriptMessageBoxAnswers(const std::vector<int>& answers);
void ClearMessageBoxAnswers();
// "ok", "cancel", "abort", "retry", "ignore", "yes", "no", "close", "help", "tryagain", "continue"
// or a number; 0 when not understood.
int ParseMessageBoxAnswer(const std::string& word);
// When set (> 0), the same unscripted box shown more than `limit` times in a row ends the process
// with a message (a retry loop that would never end in a test).
void SetMessageBoxRepeatLimit(int limit);

}  // namespace Corv::Platform

// Message boxes: the record, scripted answers and the hand-over to the display backend.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/base/Kernel.h"
#include "platform/base/Text.h"
#include "platform/display/DisplayBackend.h"
#include "platform/user/User.h"
#include "platform/user/internal/MessageBoxLog.h"

namespace Corv::Platform {
namespace {

struct Log {
    std::mutex lock;
    std::vector<CMessageBoxRecord> records;
    std::deque<int> answers;
    bool environmentRead = false;
    int repeatLimit = 0;
    int repeats = 0;
};

Log& TheLog() {
    static Log* log = new Log;
    return *log;
}

// Under the log lock: CORV_MSGBOX_ANSWERS, once.
void ReadEnvironment(Log& log) {
    if (log.environmentRead) return;
    log.environmentRead = true;
    const char* value = getenv("CORV_MSGBOX_ANSWERS");
    if (!value) return;
    std::string list = value;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (int answer = ParseMessageBoxAnswer(word)) log.answers.push_back(answer);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE:
            return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default:
            return {IDOK};
    }
}

int DefaultButton(UINT type) {
    std::vector<int> buttons = ButtonsOf(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

}  // namespace

std::vector<CMessageBoxRecord> MessageBoxRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.records;
}

void ClearMessageBoxRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.records.clear();
    log.repeats = 0;
}

void ScriptMessageBoxAnswers(const std::vector<int>& answers) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    ReadEnvironment(log);
    log.answers.insert(log.answers.end(), answers.begin(), answers.end());
}

void ClearMessageBoxAnswers() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.environmentRead = true;
    log.answers.clear();
}

void SetMessageBoxRepeatLimit(int limit) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.repeatLimit = limit;
    log.repeats = 0;
}

int ParseMessageBoxAnswer(const std::string& word) {
    static const struct {
        const char* name;
        int id;
    } kNames[] = {{"ok", IDOK},
                  {"cancel", IDCANCEL},
                  {"abort", IDABORT},
                  {"retry", IDRETRY},
                  {"ignore", IDIGNORE},
                  {"yes", IDYES},
                  {"no", IDNO},
                  {"close", IDCLOSE},
                  {"help", IDHELP},
                  {"tryagain", IDTRYAGAIN},
                  {"continue", IDCONTINUE}};
    std::string lower;
    for (char c : word) {
        if (c != ' ') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    for (auto& n : kNames) {
        if (lower == n.name) return n.id;
    }
    char* end = nullptr;
    long number = strtol(lower.c_str(), &end, 10);
    return (!lower.empty() && *end == 0 && number > 0 && number <= IDCONTINUE) ? static_cast<int>(number) : 0;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    CMessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : L"";
    request.caption = caption ? caption : L"Error";
    request.type = type;
    request.defaultAnswer = DefaultButton(type);
    Log& log = TheLog();
    {
        std::lock_guard guard(log.lock);
        ReadEnvironment(log);
        if (!log.answers.empty()) {
            int answer = log.answers.front();
            log.answers.pop_front();
            std::vector<int> buttons = ButtonsOf(type);
            bool valid = std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
            request.scriptedAnswer = valid ? answer : request.defaultAnswer;
            log.repeats = 0;
        } else if (log.repeatLimit > 0) {
            bool same = !log.records.empty() && log.records.back().caption == request.caption &&
                        log.records.back().text == request.text && !log.records.back().scripted;
            log.repeats = same ? log.repeats + 1 : 1;
            if (log.repeats > log.repeatLimit) {
                std::string line = "message box \"" + WideToUtf8(request.caption) + ": " +
                                   WideToUtf8(request.text) + "\" repeated without a scripted answer\n";
                fflush(stdout);
                fputs(line.c_str(), stderr);
                fflush(stderr);
                _exit(3);
            }
        }
    }
    int answer = DisplayBackend().ShowMessageBox(request);
    std::lock_guard guard(log.lock);
    log.records.push_back(CMessageBoxRecord{owner, request.caption, request.text, type, GetCurrentThreadId(),
                                            answer, request.scriptedAnswer != 0});
    return answer;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::wstring wideText = text ? Utf8ToWide(text) : std::wstring();
    std::wstring wideCaption = caption ? Utf8ToWide(caption) : std::wstring();
    return MessageBoxW(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, type);
}

// Message boxes: the record, scripted answers, the owner disabled while a box is up, the
// hand-over to the display backend, and the end of every box when the program ends.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/base/Kernel.h"
#include "platform/base/Text.h"
#include "platform/base/ThreadInfo.h"
#include "platform/display/DisplayBackend.h"
#include "platform/shared/MessageBoxLog.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/user/MessageBoxEnd.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

struct Log {
    std::mutex lock;
    std::vector<CMessageBoxRecord> records;
    std::deque<int> answers;
    bool environmentRead = false;
    int repeatLimit = 0;
    int repeats = 0;
    bool hold = false;
    bool ending = false;  // EndMessageBoxes
    uint64_t nextId = 1;
    std::map<uint64_t, int> given;  // answers for held boxes, until their loops take them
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

int DefaultButton(UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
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

int MessageBoxCloseAnswer(UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    for (int answer : {IDCANCEL, IDNO, IDABORT}) {
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) return answer;
    }
    return IDOK;
}

std::vector<CMessageBoxRecord> MessageBoxRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.records;
}

void ClearMessageBoxRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    std::erase_if(log.records, [](const CMessageBoxRecord& r) { return !r.open; });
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

namespace {

// Under the log lock.
CMessageBoxRecord* RecordOf(Log& log, uint64_t id) {
    for (auto& r : log.records) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Under the log lock: hands `answer` to a held box and wakes its thread.
void Give(Log& log, CMessageBoxRecord& record, int answer) {
    log.given[record.id] = answer;
    record.held = false;
    if (auto thread = FindThread(static_cast<pid_t>(record.threadId))) thread->Wake();
}

}  // namespace

void SetMessageBoxHold(bool hold) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.hold = hold;
    if (hold) return;
    for (auto& r : log.records) {
        if (r.open && r.held) Give(log, r, 0);
    }
}

bool MessageBoxHold() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.hold;
}

void EndMessageBoxes(bool on) {
    Log& log = TheLog();
    {
        std::lock_guard guard(log.lock);
        log.ending = on;
        if (!on) return;
        for (auto& r : log.records) {
            if (r.open && r.held) Give(log, r, MessageBoxCloseAnswer(r.type));
        }
    }
    // A box window registered after this looks at the flag first (MessageBoxesEnding).
    EndMessageBoxWindows();
}

bool MessageBoxesEnding() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.ending;
}

bool AnswerHeldMessageBox(int answer) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    for (auto& r : log.records) {
        if (r.open && r.held) {
            Give(log, r, answer);
            return true;
        }
    }
    return false;
}

int RunHeldMessageBox(uint64_t id) {
    Log& log = TheLog();
    UINT type = 0;
    {
        std::lock_guard guard(log.lock);
        CMessageBoxRecord* record = RecordOf(log, id);
        if (!record) return 0;
        record->held = true;
        type = record->type;
        // Shown just before EndMessageBoxes, held just after it: ends as the others did.
        if (log.ending) Give(log, *record, MessageBoxCloseAnswer(type));
    }
    auto answered = [&] {
        std::lock_guard guard(log.lock);
        return log.given.count(id) != 0;
    };
    // The box's own loop: the thread's windows keep being served (the owner is disabled, so no
    // input reaches it); no accelerators are translated here. A WM_QUIT ends it unanswered.
    RunModalLoop(nullptr, answered, nullptr);
    int answer = 0;
    {
        std::lock_guard guard(log.lock);
        if (auto it = log.given.find(id); it != log.given.end()) {
            answer = it->second;
            log.given.erase(it);
        }
        if (CMessageBoxRecord* record = RecordOf(log, id)) record->held = false;
    }
    std::vector<int> buttons = MessageBoxButtons(type);
    return std::find(buttons.begin(), buttons.end(), answer) != buttons.end() ? answer : DefaultButton(type);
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

namespace {

// Disables the owner's top-level window for the box (any thread); returns it when it was enabled.
HWND DisableOwner(HWND owner) {
    HWND root = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (!root || !IsWindowEnabled(root)) return nullptr;
    EnableWindow(root, FALSE);
    return root;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    CMessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : L"";
    request.caption = caption ? caption : L"Error";
    request.type = type;
    request.defaultAnswer = DefaultButton(type);
    Log& log = TheLog();
    bool ending = false;
    {
        std::lock_guard guard(log.lock);
        ReadEnvironment(log);
        if (log.ending) {
            // Closed as soon as shown; the scripted answers are kept for the boxes after the end.
            request.scriptedAnswer = MessageBoxCloseAnswer(type);
            ending = true;
        } else if (!log.answers.empty()) {
            int answer = log.answers.front();
            log.answers.pop_front();
            std::vector<int> buttons = MessageBoxButtons(type);
            bool valid = std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
            request.scriptedAnswer = valid ? answer : request.defaultAnswer;
            log.repeats = 0;
        } else if (log.repeatLimit > 0) {
            const CMessageBoxRecord* last = log.records.empty() ? nullptr : &log.records.back();
            bool same =
                last && last->caption == request.caption && last->text == request.text && !last->scripted;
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
        request.record = log.nextId++;
        CMessageBoxRecord record;
        record.id = request.record;
        record.owner = owner;
        record.caption = request.caption;
        record.text = request.text;
        record.type = type;
        record.threadId = GetCurrentThreadId();
        record.scripted = request.scriptedAnswer != 0;
        record.open = true;
        log.records.push_back(record);
    }
    // A box opened while the program ends its boxes closes as soon as it opens. Headless it is
    // written to stderr as every box is; on a display a box is a window, never a line on stderr, so
    // this one takes its close answer without showing anything.
    const bool unseen = ending && std::string_view(DisplayBackend().Name()) != "headless";
    HWND disabled = unseen ? nullptr : DisableOwner(owner);
    int answer = unseen ? request.scriptedAnswer : DisplayBackend().ShowMessageBox(request);
    {
        std::lock_guard guard(log.lock);
        if (CMessageBoxRecord* record = RecordOf(log, request.record)) {
            record->answer = answer;
            record->open = false;
            record->held = false;
        }
    }
    if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
    return answer;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::wstring wideText = text ? Utf8ToWide(text) : std::wstring();
    std::wstring wideCaption = caption ? Utf8ToWide(caption) : std::wstring();
    return MessageBoxW(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, type);
}

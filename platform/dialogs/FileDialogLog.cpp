// The file dialogs' record, scripted answers and held dialogs (see FileDialogLog.h).
#include "platform/dialogs/FileDialogLog.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/base/Kernel.h"
#include "platform/base/ThreadInfo.h"
#include "platform/shared/ThreadQueue.h"

namespace Corv::Platform {
namespace {

struct Log {
    std::mutex lock;
    std::vector<CFileDialogRecord> records;
    std::deque<CFileDialogAnswer> answers;
    bool hold = false;
    bool ending = false;  // SetFileDialogsEnding
    uint64_t nextId = 1;
    std::map<uint64_t, CFileDialogAnswer> given;  // answers for held dialogs, until their loops take them
};

Log& TheLog() {
    static Log* log = new Log;  // never freed: dialogs may still be up while the process ends
    return *log;
}

// Under the log lock.
CFileDialogRecord* RecordOf(Log& log, uint64_t id) {
    for (auto& r : log.records) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Under the log lock: hands `answer` to a held dialog and wakes its thread.
void Give(Log& log, CFileDialogRecord& record, const CFileDialogAnswer& answer) {
    log.given[record.id] = answer;
    record.held = false;
    if (auto thread = FindThread(static_cast<pid_t>(record.threadId))) thread->Wake();
}

}  // namespace

std::vector<CFileDialogRecord> FileDialogRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.records;
}

void ClearFileDialogRecords() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    std::erase_if(log.records, [](const CFileDialogRecord& r) { return !r.open; });
}

void ScriptFileDialogAnswers(const std::vector<CFileDialogAnswer>& answers) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.answers.insert(log.answers.end(), answers.begin(), answers.end());
}

void ClearFileDialogAnswers() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.answers.clear();
}

void SetFileDialogHold(bool hold) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.hold = hold;
    if (hold) return;
    for (auto& r : log.records) {
        if (r.open && r.held) Give(log, r, CFileDialogAnswer::Cancel());
    }
}

bool FileDialogHold() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.hold;
}

bool AnswerHeldFileDialog(const CFileDialogAnswer& answer) {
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

bool FileDialogAnswersWaiting() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return !log.answers.empty() || log.hold;
}

void SetFileDialogsEnding(bool on) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    log.ending = on;
    if (!on) return;
    for (auto& r : log.records) {
        if (r.open && r.held) Give(log, r, CFileDialogAnswer::Cancel());
    }
}

bool FileDialogsEnding() {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    return log.ending;
}

uint64_t OpenFileDialogRecord(CFileDialogRecord record) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    record.id = log.nextId++;
    record.threadId = GetCurrentThreadId();
    record.open = true;
    log.records.push_back(std::move(record));
    return log.records.back().id;
}

std::optional<CFileDialogAnswer> NextFileDialogAnswer(uint64_t id) {
    Log& log = TheLog();
    {
        std::lock_guard guard(log.lock);
        CFileDialogRecord* record = RecordOf(log, id);
        if (!record) return std::nullopt;
        // Under the lock that SetFileDialogsEnding takes: a dialog is either held before the end
        // (and given its cancel there) or finds the end here.
        if (log.ending) return CFileDialogAnswer::Cancel();
        if (!log.answers.empty()) {
            CFileDialogAnswer answer = std::move(log.answers.front());
            log.answers.pop_front();
            record->scripted = true;
            return answer;
        }
        if (!log.hold) return std::nullopt;
        record->held = true;
    }
    auto answered = [&] {
        std::lock_guard guard(log.lock);
        return log.given.count(id) != 0;
    };
    // The dialog's own loop: the thread's windows keep being served (the owner is disabled, so no
    // input reaches it). A WM_QUIT ends it unanswered.
    RunModalLoop(nullptr, answered, nullptr);
    std::lock_guard guard(log.lock);
    if (CFileDialogRecord* record = RecordOf(log, id)) record->held = false;
    auto it = log.given.find(id);
    if (it == log.given.end()) return std::nullopt;
    CFileDialogAnswer answer = std::move(it->second);
    log.given.erase(it);
    return answer;
}

void NoteFileDialogRefusal(uint64_t id, const CFileDialogRefusal& refusal) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    if (CFileDialogRecord* record = RecordOf(log, id)) record->refused.push_back(refusal);
}

void CloseFileDialogRecord(uint64_t id, bool chosen, const std::wstring& path, DWORD error) {
    Log& log = TheLog();
    std::lock_guard guard(log.lock);
    CFileDialogRecord* record = RecordOf(log, id);
    if (!record) return;
    record->open = false;
    record->held = false;
    record->chosen = chosen;
    record->path = path;
    record->error = error;
}

}  // namespace Corv::Platform

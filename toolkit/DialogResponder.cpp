/*
 * Keeps, for the whole process, the list of dialog records and the queue of scripted answers, and
 * decides for each dialog run whether an answer is supplied or the dialog waits. A run passes
 * through BeginRun, then AnswerAgain when its answer did not end it, then EndRun; DialogClosed
 * marks the window as gone. The id that BeginRun or NoteShown writes into recordId ties these
 * calls to one record. A run left without an answer puts its id in waitingId, which
 * WaitForWaitingDialog polls from another thread. Each entry point takes the one lock itself, so
 * none may call another while holding it.
 */
#include "toolkit/DialogResponder.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/display/DisplayBackend.h"
#include "platform/win32.h"

namespace Corv {

namespace {

struct ResponderState {
    std::mutex lock;
    // Lock: everything below.
    std::deque<CDialogAnswer> answers;
    bool hold = false;
    // Starts at 1 so that 0 can mean "no record yet" in recordId and "nobody waits" in waitingId.
    uint64_t nextId = 1;
    std::deque<CDialogRecord> records;
    uint64_t waitingId = 0;  // the dialog now waiting for input in a run; 0 none
};

ResponderState& State() {
    // Built on first use, which the language makes thread-safe, so callers need no set-up order.
    static ResponderState state;
    return state;
}

// The pointer is good only while the caller holds the lock: Trim and Reset erase records. An id
// whose record was trimmed gives null, so callers must check.
CDialogRecord* FindRecord(ResponderState& state, uint64_t id) {
    for (CDialogRecord& record : state.records)
        if (record.id == id) return &record;
    return nullptr;
}

// Makes room for one more record: the oldest closed record goes, else the oldest.
void Trim(ResponderState& state) {
    // Runs before a push, so the list never passes the limit: at 1000 records one goes, leaving
    // 999 and room for the new one.
    while (state.records.size() >= CDialogResponder::kMaxRecords) {
        auto oldest = state.records.begin();
        // New records are pushed at the back, so the first closed one met is the oldest. With
        // record 1 open and record 2 closed, record 2 goes.
        for (auto it = state.records.begin(); it != state.records.end(); ++it)
            if (!it->open) {
                oldest = it;
                break;
            }
        state.records.erase(oldest);
    }
}

bool Headless() {
    return std::strcmp(Platform::DisplayBackend().Name(), "headless") == 0;
}

}  // namespace

void CDialogResponder::Script(const std::vector<CDialogAnswer>& answers) {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Appends, so a second script is played after what is left of the first.
    state.answers.insert(state.answers.end(), answers.begin(), answers.end());
}

size_t CDialogResponder::PendingAnswers() {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.answers.size();
}

void CDialogResponder::SetHold(bool hold) {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.hold = hold;
}

bool CDialogResponder::Hold() {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.hold;
}

std::vector<CDialogRecord> CDialogResponder::Records() {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return std::vector<CDialogRecord>(state.records.begin(), state.records.end());
}

bool CDialogResponder::WaitForWaitingDialog(CDialogRecord* record, int timeoutMs) {
    ResponderState& state = State();
    const int32_t start = Platform::ClockMs();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(state.lock);
            // Looks before checking the time, so a dialog already waiting is found even with a
            // timeout of 0. A waitingId whose record was trimmed counts as none.
            if (state.waitingId != 0)
                if (const CDialogRecord* found = FindRecord(state, state.waitingId)) {
                    if (record != nullptr) *record = *found;
                    return true;
                }
        }
        if (Platform::ClockMs() - start > timeoutMs) return false;
        // Sleeps with the lock released; BeginRun needs it to announce a waiting dialog.
        Sleep(5);
    }
}

void CDialogResponder::Reset() {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.clear();
    // Open dialogs keep their records because their later EndRun and DialogClosed calls look them
    // up by id. The hold setting and the id counter stay as they are.
    std::erase_if(state.records, [](const CDialogRecord& record) { return !record.open; });
}

std::optional<CDialogAnswer> CDialogResponder::BeginRun(const CDialogRecord& description,
                                                        const CDialogAnswer& defaultAnswer,
                                                        uint64_t& recordId) {
    CDialogRecord described = description;
    const bool headless = Headless();
    ResponderState& state = State();
    std::optional<CDialogAnswer> answer;
    std::string note;  // what a headless default answer prints
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // A known recordId can still find nothing once its record was trimmed; the dialog then
        // gets a new record and a new id.
        CDialogRecord* record = recordId != 0 ? FindRecord(state, recordId) : nullptr;
        if (record == nullptr) {
            Trim(state);
            described.id = state.nextId++;
            state.records.push_back(std::move(described));
            record = &state.records.back();
            recordId = record->id;
        } else {
            // Laid out again meanwhile: keep what the dialog shows now.
            described.id = record->id;
            // The run count and the two flags are history across runs and are carried over; the
            // other fields, such as result and entry, start again from the description.
            described.runs = record->runs;
            described.scripted = record->scripted;
            described.defaulted = record->defaulted;
            *record = std::move(described);
        }
        ++record->runs;
        // A script comes ahead of both hold and headless, so scripted answers work in every mode.
        if (!state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
            record->scripted = true;
        } else if (!state.hold && headless) {
            // A dialog the default answer did not end asks again: it is closed this time.
            answer = record->defaulted ? CDialogAnswer::Close() : defaultAnswer;
            record->defaulted = true;
            // The caption and every text the dialog shows, one a line, so a message of several
            // lines is printed whole.
            note = record->caption + ":";
            const char* gap = " ";
            for (const std::string& text : record->texts) {
                if (text.empty()) continue;
                note += gap + text;
                gap = "\n";
            }
        }
        // Set under the same lock as the record, so a waiter that sees the id sees this run's
        // layout too.
        if (!answer) state.waitingId = record->id;
    }
    // Printed after the lock is released, so slow output does not hold up other threads. The note
    // is never empty when a default was taken, since it has at least the colon.
    if (!note.empty()) fprintf(stderr, "%s\n", note.c_str());
    return answer;
}

std::optional<CDialogAnswer> CDialogResponder::AnswerAgain(uint64_t recordId) {
    const bool headless = Headless();
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    CDialogRecord* record = FindRecord(state, recordId);
    // The answer does not depend on the record: if that was trimmed, the script still advances and
    // only the flag is skipped.
    std::optional<CDialogAnswer> answer;
    if (!state.answers.empty()) {
        answer = state.answers.front();
        state.answers.pop_front();
        if (record != nullptr) record->scripted = true;
    } else if (!state.hold && headless) {
        answer = CDialogAnswer::Close();
        if (record != nullptr) record->defaulted = true;
    }
    // Without an answer the dialog counts as waiting from now on; with one, nobody is announced.
    state.waitingId = answer ? 0 : recordId;
    return answer;
}

void CDialogResponder::NoteShown(const CDialogRecord& description, uint64_t& recordId) {
    CDialogRecord described = description;
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (CDialogRecord* record = recordId != 0 ? FindRecord(state, recordId) : nullptr) {
        described.id = record->id;
        *record = std::move(described);
        return;
    }
    Trim(state);
    described.id = state.nextId++;
    recordId = described.id;
    state.records.push_back(std::move(described));
}

void CDialogResponder::EndRun(uint64_t recordId, int32_t result, bool closed, const std::string& entry) {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Cleared only if this run is the one announced, so the end of one dialog does not hide
    // another that waits.
    if (state.waitingId == recordId) state.waitingId = 0;
    if (CDialogRecord* record = FindRecord(state, recordId)) {
        record->result = result;
        record->closed = closed;
        record->entry = entry;
    }
}

void CDialogResponder::DialogClosed(uint64_t recordId) {
    ResponderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.waitingId == recordId) state.waitingId = 0;
    // From here on Trim prefers this record and Reset drops it.
    if (CDialogRecord* record = FindRecord(state, recordId)) record->open = false;
}

}  // namespace Corv

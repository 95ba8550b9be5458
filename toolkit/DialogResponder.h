// CDialogResponder: the record of every toolkit dialog that ran, and who answers a dialog when no
// person is there.
//
// Every modal run of a dialog (CDialogLayout::RunModal) asks the responder first. It answers with:
//   - the next scripted answer, when one waits (Script): a button pressed, Enter in the edit box or
//     a close of the dialog window, each optionally after typing a text into the edit box; the
//     answer goes through the same paths as a user's (a refused value is refused the same way);
//   - nothing while held (SetHold): the dialog waits for input, which a test injects through the
//     test driver (the record tells where the dialog and its controls are);
//   - nothing on a real display: the user answers;
//   - headless, without script or hold: "caption: heading" on stderr and the default answer, the
//     first button (Enter in an edit box). A dialog that asks again after that answer (an entry it
//     refused) is closed instead, so a retry loop ends.
//
// Threads: any. The lists are guarded by one lock; records are handed out as copies. At most
// kMaxRecords records are kept, the oldest closed ones going first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace Corv {

struct CDialogAnswer {
    enum Kind { kButton, kEnter, kClose };
    Kind kind = kButton;
    int32_t button = 0;  // DialogButtonId, for kButton
    bool typeText = false;
    std::string text;  // typed into the (first) edit box first when typeText

    static CDialogAnswer Button(int32_t id) { return {kButton, id, false, {}}; }
    static CDialogAnswer Enter() { return {kEnter, 0, false, {}}; }
    static CDialogAnswer Enter(std::string text) { return {kEnter, 0, true, std::move(text)}; }
    static CDialogAnswer TypeAndPress(std::string text, int32_t id) {
        return {kButton, id, true, std::move(text)};
    }
    static CDialogAnswer Close() { return {kClose, 0, false, {}}; }
};

// One item as laid out: kind (DialogItemKind), its text (a caption's or button's label, an edit
// box's name, an icon's style name), button id, and its rectangle in the dialog's client area.
struct CDialogItemRecord {
    int32_t kind = 0;
    std::string text;
    int32_t buttonId = -1;
    RECT rect{};
    HWND control = nullptr;  // a button's or edit box's window
};

struct CDialogRecord {
    uint64_t id = 0;  // in the order the dialogs first ran
    HWND window = nullptr;
    std::string caption;
    std::vector<std::string> texts;  // heading, body, hint ... as laid out
    std::vector<CDialogItemRecord> items;
    int32_t x = 0, y = 0;           // the dialog window's screen position when the run began
    int32_t width = 0, height = 0;  // client size as laid out
    int runs = 0;                   // modal runs (a retry loop runs a dialog again)
    bool scripted = false;          // some run took a scripted answer
    bool defaulted = false;         // some run took the headless default answer
    int32_t result = -1;            // resultId of the last run (DialogButtonId)
    bool closed = false;            // the last run ended with the dialog window closed
    std::string entry;              // the edit box's text after the last run
    bool open = true;               // the dialog window is still up
};

class CDialogResponder {
public:
    static constexpr size_t kMaxRecords = 1000;

    // ---- For tests and scripts ----
    static void Script(const std::vector<CDialogAnswer>& answers);
    static size_t PendingAnswers();
    // While set, dialogs without a scripted answer wait for (injected) input.
    static void SetHold(bool hold);
    static bool Hold();
    static std::vector<CDialogRecord> Records();
    // The newest dialog that is up and waiting in a run, within the time; false when none came.
    static bool WaitForWaitingDialog(CDialogRecord* record, int timeoutMs = 5000);
    // Forgets the records of closed dialogs and the pending answers.
    static void Reset();

    // ---- For the dialog layout ----
    // A run begins: the dialog's record (made from `described` on its first run; `recordId` 0 until
    // then, kept up to date afterwards) and what to do for the user now: a scripted answer, the
    // headless `defaultAnswer`, or nothing (wait for input).
    static std::optional<CDialogAnswer> BeginRun(const CDialogRecord& described,
                                                 const CDialogAnswer& defaultAnswer, uint64_t& recordId);
    // The answer given in this run did not end it (a refused value): the next scripted answer;
    // headless without one, a close; while held or on a display, nothing (the user goes on).
    static std::optional<CDialogAnswer> AnswerAgain(uint64_t recordId);
    static void EndRun(uint64_t recordId, int32_t result, bool closed, const std::string& entry);
    // A dialog shown without a modal run (the please-wait window): recorded, never answered.
    static void NoteShown(const CDialogRecord& described, uint64_t& recordId);
    static void DialogClosed(uint64_t recordId);
};

}  // namespace Corv

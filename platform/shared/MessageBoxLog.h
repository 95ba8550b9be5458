// The record of every message box, the queue of scripted answers, and boxes held up until the test
// driver answers them. Implemented in user/MessageBox.cpp; the headless backend runs held boxes and
// the test driver exposes the log. Private to the platform layer (platform/shared/ holds what
// several of its folders share; the toolkit never includes it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CMessageBoxRecord {
    uint64_t id = 0;  // in the order the boxes were shown
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    UINT type = 0;
    DWORD threadId = 0;
    int answer = 0;         // 0 while the box is up
    bool scripted = false;  // answered at once: a scripted answer, or shown while EndMessageBoxes is on
    bool open = false;      // still up
    bool held = false;      // up until the driver answers it
};

std::vector<CMessageBoxRecord> MessageBoxRecords();
// Forgets the boxes that are closed (boxes still up stay).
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

// While set, boxes without a scripted answer stay up, each running its modal loop on its own
// thread, until AnswerHeldMessageBox. Clearing it closes every held box with its default button.
void SetMessageBoxHold(bool hold);
bool MessageBoxHold();
// Closes the oldest held box with `answer` (its default button when the answer is not one of its
// buttons). False when no box is held.
bool AnswerHeldMessageBox(int answer);
// The modal loop of a held box (the record `id`): serves the calling thread's messages until the
// box is answered; returns the answer. The headless backend calls it.
int RunHeldMessageBox(uint64_t id);

// The buttons of a box of `type` (MB_OK...), left to right.
std::vector<int> MessageBoxButtons(UINT type);
// What a box of `type` gives when it is closed rather than answered: Cancel, else No, else
// Abort, else OK.
int MessageBoxCloseAnswer(UINT type);
// Whether EndMessageBoxes is on (MessageBoxEnd.h): a box then ends at its next look as if closed.
bool MessageBoxesEnding();

}  // namespace Corv::Platform

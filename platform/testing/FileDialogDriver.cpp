// The test driver's file-dialog calls: scripted answers, the record and held dialogs.
#include <chrono>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/testing/TestDriver.h"
#include "platform/user/User.h"

namespace Corv::Platform {

void CTestDriver::ScriptFileDialogAnswers(const std::vector<CFileDialogAnswer>& answers) {
    // The qualification matters: inside the class the bare name finds this member first, and the
    // call would recurse without end. The same holds for SetFileDialogHold below.
    Corv::Platform::ScriptFileDialogAnswers(answers);
}

std::vector<CFileDialogRecord> CTestDriver::FileDialogs() {
    return FileDialogRecords();
}

void CTestDriver::ResetFileDialogs() {
    ClearFileDialogRecords();
    ClearFileDialogAnswers();
}

void CTestDriver::SetFileDialogHold(bool hold) {
    Corv::Platform::SetFileDialogHold(hold);
}

// The records are looked at before the clock, so a dialog already held is found even with a
// timeout of 0.
bool CTestDriver::WaitForHeldFileDialog(int timeoutMs) {
    int64_t deadline = ClockMs64() + timeoutMs;
    for (;;) {
        for (auto& r : FileDialogRecords()) {
            if (r.open && r.held) return true;
        }
        if (ClockMs64() > deadline) return false;
        // The caller's own windows are served meanwhile.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PM_REMOVE has taken the quit message out of the queue, so it is posted again
                // with its exit code for the caller's own loop; the wait then ends as false before
                // its deadline.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

bool CTestDriver::AnswerFileDialog(const CFileDialogAnswer& answer) {
    return AnswerHeldFileDialog(answer);
}

}  // namespace Corv::Platform

#include "toolkit/DialogRuns.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/dialogs/FileDialogEnd.h"
#include "platform/user/MessageBoxEnd.h"
#include "platform/win32.h"

namespace Corv {

namespace {

std::atomic<bool> ending{false};
std::mutex runsLock;
// Runs lock: the dialog windows of the runs under way (a window twice when two runs share it).
// Never destroyed: a run may end while the process exits.
std::vector<HWND>& runs = *new std::vector<HWND>;

}  // namespace

CDialogRuns::CRun::CRun(HWND window) : m_window(window) {
    std::lock_guard<std::mutex> guard(runsLock);
    runs.push_back(window);
}

CDialogRuns::CRun::~CRun() {
    std::lock_guard<std::mutex> guard(runsLock);
    auto at = std::find(runs.begin(), runs.end(), m_window);
    if (at != runs.end()) runs.erase(at);
}

void CDialogRuns::EndAll(bool on) {
    ending.store(on);
    // The platform's message boxes the dialogs and the toolkit open (a range or retry box over an
    // entry dialog, a file dialog's or a wait's box) end with their close answers too; the dialog
    // under such a box then finds the end at its next look.
    Platform::EndMessageBoxes(on);
    // So do the platform's file dialogs (GetOpenFile, GetSaveFile), each giving a cancel.
    Platform::EndFileDialogs(on);
    if (!on) return;
    std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> guard(runsLock);
        windows = runs;
    }
    // Posted, never sent: the thread running a dialog may be waiting for this one. The close wakes
    // a run waiting for an event; a run on the GUI thread finds it in its own message loop.
    for (HWND window : windows) PostMessageW(window, WM_CLOSE, 0, 0);
}

bool CDialogRuns::Ending() {
    return ending.load();
}

}  // namespace Corv

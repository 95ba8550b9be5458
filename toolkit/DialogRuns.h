// CDialogRuns: the modal runs of the toolkit's dialogs under way, and the end of them all when the
// program ends.
//
// A dialog shown from the event callback waits for its user on the GUI thread, and the program's
// exit waits for the callback: without a user that wait would only end at its time limit. So the
// exit first ends every run as if its dialog's close button were pressed (EndAll(true)); while that
// lasts, a run that begins (the callback asking again) ends at once too. Each dialog then returns
// what its close gives (its cancel value). The platform's message boxes (over a dialog or alone)
// end the same way, each with the answer its close box gives, and so do its file dialogs (a
// cancel: the open and save calls return no path).
//
// Threads: any. The list is guarded by one lock, never held while a window is sent to.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

class CDialogRuns {
public:
    // One run, registered for its life (RunModal's scope) with its dialog window.
    class CRun {
    public:
        explicit CRun(HWND window);
        ~CRun();
        CRun(const CRun&) = delete;
        CRun& operator=(const CRun&) = delete;

    private:
        HWND m_window;
    };

    // On: every run under way is woken with its window's close, and every run ends at its next
    // look (Ending). Off: runs wait for their users again.
    static void EndAll(bool on);
    static bool Ending();
};

}  // namespace Corv

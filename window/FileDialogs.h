// The file dialogs of a window: the open and save dialogs through which the toolkit asks the user
// for a file path (the platform's GetOpenFileNameW and GetSaveFileNameW).
//
// The save dialog runs its modal loop on the calling thread. The open dialog runs on the GUI
// thread for the window's engine record while the caller waits (CEngineWindows::RunOnGuiThread); the
// engine's windows keep being served by the dialog's own loop meanwhile.
//
// CWindow::GetOpenFile and CWindow::GetSaveFile run FileDialog with one filter. The window's save flag (which
// selects the save dialog for its next file dialog and is cleared when that dialog ends) is the
// `save` argument here: set for exactly one dialog.
#pragma once

#include <vector>

#include "core/TextString.h"
#include "core/WideTextString.h"

namespace Corv {

class CWindow;

struct FileDialogFilter {
    CWideTextString description;
    CWideTextString pattern;  // ";"-separated wildcards, as the user would type them
};

// The description of one dialog. Owns its texts and filters; they go with it.
class FileDialogSpec {
public:
    // Appends a filter when both texts are non-empty (both converted to wide text); otherwise
    // nothing.
    void AddFilter(const char* description, const char* pattern);

    CWideTextString title;             // empty: "Save File" or "Open File"
    CWideTextString defaultExtension;  // appended when the user types none; empty: none
    CWideTextString initialDirectory;  // empty: the system's choice
    std::vector<FileDialogFilter> filters;
};

// Runs the dialog the spec describes: the save dialog when `save`, else the open dialog. Empty for
// a cancel, a failure (a path longer than the buffer's 255 characters), an unusable window, or an
// open dialog whose window's engine record is not a live window.
CTextString FileDialog(CWindow& window, const FileDialogSpec& spec, bool save);

// What the open dialog's worker reads: the zero-separated filter list (null: none) and the other
// texts (null: none).
struct OpenFileDialogBlock {
    const wchar_t* filterList = nullptr;
    const wchar_t* title = nullptr;  // null or empty: "Open File"
    const wchar_t* defaultExtension = nullptr;
    const wchar_t* initialDirectory = nullptr;
};
// The open dialog's body, run on the GUI thread: `block` is an OpenFileDialogBlock, `output` the
// CTextString that receives the chosen path (left as it is when nothing was chosen).
void OpenFileDialogWorker(void* block, void* output);

}  // namespace Corv

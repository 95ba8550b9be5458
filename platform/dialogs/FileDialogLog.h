// The record of every file dialog, the queue of scripted answers, and dialogs held up until the
// test driver answers them. Implemented in dialogs/FileDialogLog.cpp; the file dialogs fill it and
// the test driver exposes it. Private to the platform layer (the toolkit never includes it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace Corv::Platform {

// One answer to a file dialog: a path (absolute, or relative to the folder the dialog shows) or
// a cancel.
struct CFileDialogAnswer {
    bool cancel = false;
    std::wstring path;

    static CFileDialogAnswer Path(std::wstring path) { return CFileDialogAnswer{false, std::move(path)}; }
    static CFileDialogAnswer Cancel() { return CFileDialogAnswer{true, {}}; }
};

// One file type of a dialog's list, as the program gave it.
struct CFileFilter {
    std::wstring description;
    std::wstring pattern;  // ";"-separated wildcards
};

// Why an answer did not end the dialog (the next answer is taken, or the user goes on).
enum class FileRefusal {
    InvalidName,        // empty, or holds a zero character
    PathMissing,        // OFN_PATHMUSTEXIST and its folder does not exist
    OverwriteDeclined,  // OFN_OVERWRITEPROMPT and the user said No
    Folder,             // a folder: the dialog went into it
    Pattern,            // a wildcard: the dialog lists the names matching it
};

struct CFileDialogRefusal {
    std::wstring path;  // as answered
    FileRefusal reason;
};

struct CFileDialogRecord {
    uint64_t id = 0;  // in the order the dialogs were shown
    bool save = false;
    HWND owner = nullptr;
    std::wstring title;
    std::vector<CFileFilter> filters;
    DWORD filterIndex = 0;  // nFilterIndex as given
    bool initialDirectoryGiven = false;
    std::wstring initialDirectory;  // lpstrInitialDir as given
    std::wstring directory;         // the folder the dialog opened in
    std::wstring initialName;       // lpstrFile's text as given
    std::wstring defaultExtension;
    DWORD flags = 0;
    DWORD threadId = 0;
    bool scripted = false;  // some answer came from the script
    bool open = false;      // still up
    bool held = false;      // waiting for the driver's answer
    std::vector<CFileDialogRefusal> refused;
    bool chosen = false;  // ended with a path (which may still not have fitted the buffer)
    std::wstring path;    // the path chosen; empty when cancelled
    DWORD error = 0;      // what CommDlgExtendedError gave
};

std::vector<CFileDialogRecord> FileDialogRecords();
// Forgets the dialogs that are closed (dialogs still up stay).
void ClearFileDialogRecords();
// Appends answers used by the next dialogs in order (a refused answer is followed by the next).
void ScriptFileDialogAnswers(const std::vector<CFileDialogAnswer>& answers);
void ClearFileDialogAnswers();
// While set, dialogs without a scripted answer stay up, each running its modal loop on its own
// thread, until AnswerHeldFileDialog. Clearing it cancels every held dialog.
void SetFileDialogHold(bool hold);
bool FileDialogHold();
// Gives the oldest held dialog an answer; false when none is held.
bool AnswerHeldFileDialog(const CFileDialogAnswer& answer);

// ---- For the file dialogs (dialogs/FileDialogs.cpp) ----
// Whether the next dialog would take a scripted answer or be held, rather than ask a person.
bool FileDialogAnswersWaiting();
// The program's end (FileDialogEnd.h). On: every held dialog is given a cancel, and the next
// answer of any dialog is a cancel (the scripted answers wait for the dialogs after).
void SetFileDialogsEnding(bool on);
bool FileDialogsEnding();
// Adds the record of a dialog going up (open, this thread); its id.
uint64_t OpenFileDialogRecord(CFileDialogRecord record);
// The dialog's next answer: a cancel while the program ends, else a scripted one, else (while
// held) the driver's, running the thread's modal loop until it comes; none when there is neither
// (or a WM_QUIT ended the wait).
std::optional<CFileDialogAnswer> NextFileDialogAnswer(uint64_t id);
void NoteFileDialogRefusal(uint64_t id, const CFileDialogRefusal& refusal);
void CloseFileDialogRecord(uint64_t id, bool chosen, const std::wstring& path, DWORD error);

}  // namespace Corv::Platform

// What both faces of the file dialogs share (the window on a display and the scripted answers
// headless): the request read from OPENFILENAMEW, file-type patterns, folder listings, paths and
// the checks a chosen name goes through. Paths are wide text; the file system sees them as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"
#include "platform/dialogs/FileDialogLog.h"

namespace Corv::Platform {

// One dialog's request, copied out of the caller's OPENFILENAMEW.
struct CFileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::wstring title;
    std::vector<CFileFilter> filters;
    size_t filterIndex = 0;  // 0-based; below filters.size() unless there are none
    std::wstring initialName;
    std::wstring directory;  // where the dialog starts: absolute and normalised
    std::wstring defaultExtension;
    DWORD flags = 0;
    uint64_t record = 0;  // FileDialogLog.h
};

// How a dialog ended.
struct CFileDialogOutcome {
    bool chosen = false;
    std::wstring path;
    size_t filterIndex = 0;
};

// The pairs of a zero-separated list ended by an empty string; a description without its pattern
// ends the list. Null gives none.
std::vector<CFileFilter> ParseFilterList(LPCWSTR list);
// Whether the name matches one of the ";"-separated wildcards ("*" any run, "?" one character;
// ASCII letters without regard to case; blanks around a wildcard ignored; "*.*" every name). An
// empty pattern matches every name.
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);
bool HasWildcard(std::wstring_view text);

// ---- Paths ----
std::string PathBytes(const std::wstring& path);
// `name` taken from `directory` (absolute names stand alone, "~" is the home folder), with "."
// and ".." resolved in the text and repeated "/" dropped; never ends in "/" (except "/").
std::wstring ResolvePath(const std::wstring& directory, const std::wstring& name);
// The folder a path is in ("/" for "/" itself).
std::wstring ParentOf(const std::wstring& path);
// The last part of a path.
std::wstring NameOf(const std::wstring& path);
bool IsFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);
// The current folder (normalised), or "/" when it cannot be read (it was removed).
std::wstring CurrentFolder();

// ---- Folder listings ----
struct CFolderEntry {
    std::wstring name;
    bool folder = false;
};
struct CFolderListing {
    std::vector<CFolderEntry> entries;  // folders first, then files; each by name without regard to case
    int error = 0;                      // errno when the folder could not be read (entries empty)
};
// The folder's sub-folders and the files matching `pattern`; names starting with "." are left out.
CFolderListing ListFolder(const std::wstring& folder, std::wstring_view pattern);

// ---- Weighing a name the user typed (or the script answered) ----
enum class ChoiceKind { Accepted, Refused };
struct CChoice {
    ChoiceKind kind = ChoiceKind::Refused;
    // Accepted: the full path. Refused as a folder: the folder; as a wildcard: the wildcard;
    // otherwise the name as weighed.
    std::wstring path;
    FileRefusal reason{};  // when refused
};
// `text` in the folder `directory`: a folder or a wildcard is refused as such (the dialog then
// goes into it or lists by it); otherwise the default extension is added when the name has none,
// and OFN_PATHMUSTEXIST and OFN_OVERWRITEPROMPT are checked. Refusals a person must be told of
// (an invalid name, a missing folder) and the overwrite question are message boxes owned by
// `boxOwner`, shown on the calling thread.
CChoice WeighChoice(const CFileDialogRequest& request, const std::wstring& directory,
                    const std::wstring& text, HWND boxOwner);

// The dialog as a window on the display (dialogs/FileDialogWindow.cpp): modal on the calling
// thread until the user chooses, cancels or closes it, the display goes away or the program ends
// (FileDialogsEnding; each a cancel).
CFileDialogOutcome RunFileDialogWindow(const CFileDialogRequest& request);
// Closes every dialog window up now as its close box would (any thread; EndFileDialogs). A window
// that comes up later looks at FileDialogsEnding itself.
void EndFileDialogWindows();

}  // namespace Corv::Platform

// GetOpenFileNameW, GetSaveFileNameW and CommDlgExtendedError: the request read and checked, the
// record, the owner disabled, the dialog run (scripted answers or the window on the display) and
// the result written into the caller's buffers without passing their ends; and the end of every
// dialog when the program ends (FileDialogEnd.h).
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/Text.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/FileDialogEnd.h"
#include "platform/dialogs/FileDialogLog.h"
#include "platform/dialogs/internal/FileChoice.h"
#include "platform/display/DisplayBackend.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

// What CommDlgExtendedError reports to this thread.
thread_local DWORD t_lastError = 0;

static_assert(sizeof(void*) != 8 || sizeof(OPENFILENAMEW) == 152, "the request's layout on 64-bit systems");

// The size the structure had before its last three fields.
constexpr DWORD kShortStructSize = offsetof(OPENFILENAMEW, pvReserved);

// The text of a caller's buffer up to its zero, never reading past `capacity` characters.
std::wstring BoundedText(const wchar_t* buffer, DWORD capacity) {
    if (!buffer) return {};
    const wchar_t* end = std::find(buffer, buffer + capacity, L'\0');
    return std::wstring(buffer, end);
}

// Where the dialog starts: the folder of a path given as the first name, else the initial folder,
// else (also when the one given is not a folder) the current folder.
void ChooseStart(const OPENFILENAMEW& request, CFileDialogRequest* out) {
    std::wstring current = CurrentFolder();
    std::wstring candidate;
    size_t slash = out->initialName.rfind(L'/');
    if (slash != std::wstring::npos) {
        candidate = ResolvePath(current, out->initialName.substr(0, slash + 1));
        out->initialName.erase(0, slash + 1);
    } else if (request.lpstrInitialDir && *request.lpstrInitialDir) {
        candidate = ResolvePath(current, request.lpstrInitialDir);
    }
    out->directory = !candidate.empty() && IsFolder(candidate) ? candidate : current;
}

CFileDialogRequest ReadRequest(const OPENFILENAMEW& request, bool save) {
    CFileDialogRequest out;
    out.save = save;
    out.owner = request.hwndOwner;
    bool titled = request.lpstrTitle && *request.lpstrTitle;
    out.title = titled ? request.lpstrTitle : (save ? L"Save As" : L"Open");
    out.filters = ParseFilterList(request.lpstrFilter);
    DWORD index = request.nFilterIndex;
    out.filterIndex = index >= 1 && index <= out.filters.size() ? index - 1 : 0;
    out.initialName = BoundedText(request.lpstrFile, request.nMaxFile);
    out.defaultExtension = request.lpstrDefExt ? request.lpstrDefExt : L"";
    out.flags = request.Flags;
    ChooseStart(request, &out);
    return out;
}

CFileDialogRecord RecordFor(const CFileDialogRequest& request, const OPENFILENAMEW& given) {
    CFileDialogRecord record;
    record.save = request.save;
    record.owner = request.owner;
    record.title = request.title;
    record.filters = request.filters;
    record.filterIndex = given.nFilterIndex;
    record.initialDirectoryGiven = given.lpstrInitialDir != nullptr;
    record.initialDirectory = given.lpstrInitialDir ? given.lpstrInitialDir : L"";
    record.directory = request.directory;
    record.initialName = BoundedText(given.lpstrFile, given.nMaxFile);
    record.defaultExtension = request.defaultExtension;
    record.flags = request.flags;
    return record;
}

// The scripted (or held) answers, one after another until one is taken, a cancel comes or they
// run out; each answer not taken is noted in the record.
CFileDialogOutcome RunWithAnswers(const CFileDialogRequest& request) {
    std::wstring directory = request.directory;
    bool answered = false;
    for (;;) {
        std::optional<CFileDialogAnswer> answer = NextFileDialogAnswer(request.record);
        if (!answer) {
            if (!answered) {
                std::string line = WideToUtf8(request.title) + ": no file chosen (no display to ask)\n";
                fflush(stdout);
                fputs(line.c_str(), stderr);
                fflush(stderr);
            }
            return {};
        }
        answered = true;
        if (answer->cancel) return {};
        CChoice choice = WeighChoice(request, directory, answer->path, request.owner);
        if (choice.kind == ChoiceKind::Accepted)
            return CFileDialogOutcome{true, choice.path, request.filterIndex};
        if (choice.reason == FileRefusal::Folder) directory = choice.path;
        NoteFileDialogRefusal(request.record, CFileDialogRefusal{answer->path, choice.reason});
    }
}

WORD Offset(size_t value) {
    return static_cast<WORD>(std::min<size_t>(value, 0xFFFF));
}

// Fills the caller's buffers; the error (0 when it all fitted).
DWORD WriteResult(OPENFILENAMEW& request, const CFileDialogOutcome& outcome) {
    const std::wstring& path = outcome.path;
    if (path.size() + 1 > request.nMaxFile) {
        // The size needed goes into the buffer's first character, as much as there is room for.
        request.lpstrFile[0] = static_cast<wchar_t>(std::min<size_t>(path.size() + 1, 0x7FFFFFFF));
        return FNERR_BUFFERTOOSMALL;
    }
    std::wmemcpy(request.lpstrFile, path.c_str(), path.size() + 1);
    size_t nameAt = path.rfind(L'/') + 1;
    std::wstring name = path.substr(nameAt);
    if (request.lpstrFileTitle && request.nMaxFileTitle > 0) {
        size_t count = std::min<size_t>(name.size(), request.nMaxFileTitle - 1);
        std::wmemcpy(request.lpstrFileTitle, name.c_str(), count);
        request.lpstrFileTitle[count] = L'\0';
    }
    size_t dot = name.rfind(L'.');
    request.nFileOffset = Offset(nameAt);
    if (dot == std::wstring::npos) {
        request.nFileExtension = Offset(path.size());
    } else {
        request.nFileExtension = dot + 1 == name.size() ? 0 : Offset(nameAt + dot + 1);
    }
    request.nFilterIndex = static_cast<DWORD>(outcome.filterIndex + 1);
    return 0;
}

// Disables the owner's top-level window while the dialog is up (any thread); returns it when it
// was enabled.
HWND DisableOwner(HWND owner) {
    HWND root = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (!root || !IsWindowEnabled(root)) return nullptr;
    EnableWindow(root, FALSE);
    return root;
}

BOOL RunFileDialog(LPOPENFILENAMEW request, bool save) {
    t_lastError = 0;
    if (!request ||
        (request->lStructSize != sizeof(OPENFILENAMEW) && request->lStructSize != kShortStructSize)) {
        t_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!request->lpstrFile || request->nMaxFile == 0) {
        t_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    CFileDialogRequest dialog = ReadRequest(*request, save);
    // Decided before the record goes up: a person answers only when nothing is scripted or held,
    // a display is there to show the dialog and the program is not ending (the answers then give
    // the end's cancel at once).
    bool ask = !FileDialogsEnding() && !FileDialogAnswersWaiting() &&
               std::string_view(DisplayBackend().Name()) == "sdl";
    dialog.record = OpenFileDialogRecord(RecordFor(dialog, *request));
    HWND disabled = DisableOwner(dialog.owner);
    CFileDialogOutcome outcome = ask ? RunFileDialogWindow(dialog) : RunWithAnswers(dialog);
    if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
    DWORD error = outcome.chosen ? WriteResult(*request, outcome) : 0;
    CloseFileDialogRecord(dialog.record, outcome.chosen, outcome.path, error);
    t_lastError = error;
    return outcome.chosen && error == 0 ? TRUE : FALSE;
}

}  // namespace

void EndFileDialogs(bool on) {
    SetFileDialogsEnding(on);
    if (on) EndFileDialogWindows();
}

}  // namespace Corv::Platform

BOOL GetOpenFileNameW(LPOPENFILENAMEW request) {
    return Corv::Platform::RunFileDialog(request, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW request) {
    return Corv::Platform::RunFileDialog(request, true);
}

DWORD CommDlgExtendedError() {
    return Corv::Platform::t_lastError;
}

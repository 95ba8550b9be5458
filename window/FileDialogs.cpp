// The open and save dialogs of a window (see FileDialogs.h).
#include "window/FileDialogs.h"

#include <cwchar>

#include "engine/windows/EngineWindows.h"
#include "platform/dialogs/CommonDialogs.h"
#include "window/Window.h"

namespace Corv {
namespace {

// Room for the chosen path and for the chosen file's name, terminator included.
constexpr DWORD kPathRoom = 256;

const wchar_t* NonEmptyOrNull(const CWideTextString& text) {
    return text.Length() > 0 ? text.GetText() : nullptr;
}

// Each filter's description, a zero, its pattern and a zero; one more zero ends the list. Empty
// when there are no filters (the dialog then gets no list at all).
std::vector<wchar_t> FilterList(const FileDialogSpec& spec) {
    std::vector<wchar_t> list;
    for (const FileDialogFilter& filter : spec.filters) {
        list.insert(list.end(), filter.description.GetText(),
                    filter.description.GetText() + filter.description.Length());
        list.push_back(L'\0');
        list.insert(list.end(), filter.pattern.GetText(), filter.pattern.GetText() + filter.pattern.Length());
        list.push_back(L'\0');
    }
    if (!list.empty()) list.push_back(L'\0');
    return list;
}

// The request both dialogs fill: no owner, the first filter, empty buffers, and the folder must
// exist and an existing file is asked about before it is replaced.
struct FileNameRequest {
    OPENFILENAMEW request{};
    wchar_t path[kPathRoom] = {};
    wchar_t name[kPathRoom] = {};

    FileNameRequest(const wchar_t* filterList, const wchar_t* title, const wchar_t* defaultExtension,
                    const wchar_t* initialDirectory) {
        request.lStructSize = sizeof(OPENFILENAMEW);
        request.hwndOwner = nullptr;
        request.lpstrFilter = filterList;
        request.lpstrCustomFilter = nullptr;
        request.nFilterIndex = 0;
        request.lpstrFile = path;
        request.nMaxFile = kPathRoom;
        request.lpstrFileTitle = name;
        request.nMaxFileTitle = kPathRoom;
        request.lpstrInitialDir = initialDirectory;
        request.lpstrTitle = title;
        request.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        request.lpstrDefExt = defaultExtension;
    }
};

// The one filter of GetOpenFile and GetSaveFile.
FileDialogSpec OneFilter(const char* filter) {
    FileDialogSpec spec;
    if (filter != nullptr) {
        spec.AddFilter(filter, filter);
    } else {
        spec.AddFilter("All Files", "*.*");
    }
    return spec;
}

}  // namespace

void FileDialogSpec::AddFilter(const char* description, const char* pattern) {
    if (description == nullptr || *description == 0 || pattern == nullptr || *pattern == 0) return;
    filters.push_back(FileDialogFilter{CWideTextString(description), CWideTextString(pattern)});
}

void OpenFileDialogWorker(void* block, void* output) {
    const auto& texts = *static_cast<const OpenFileDialogBlock*>(block);
    const wchar_t* title = texts.title != nullptr && *texts.title != 0 ? texts.title : L"Open File";
    FileNameRequest file(texts.filterList, title, texts.defaultExtension, texts.initialDirectory);
    if (GetOpenFileNameW(&file.request)) static_cast<CTextString*>(output)->AppendWide(file.path);
}

CTextString FileDialog(CWindow& window, const FileDialogSpec& spec, bool save) {
    CTextString result;
    CEngineCore* engine = window.GetEngine();
    if (engine == nullptr) return result;
    std::vector<wchar_t> filterList = FilterList(spec);
    const wchar_t* filters = filterList.empty() ? nullptr : filterList.data();
    const wchar_t* title = NonEmptyOrNull(spec.title);
    if (title == nullptr) title = save ? L"Save File" : L"Open File";
    const wchar_t* extension = NonEmptyOrNull(spec.defaultExtension);
    const wchar_t* folder = NonEmptyOrNull(spec.initialDirectory);
    if (save) {
        FileNameRequest file(filters, title, extension, folder);
        if (GetSaveFileNameW(&file.request)) result.AppendWide(file.path);
        return result;
    }
    // The GUI thread runs the dialog while this thread waits; the block and the result stay on
    // this stack until then. A record that is not a live window runs nothing.
    OpenFileDialogBlock block{filters, title, extension, folder};
    engine->Windows().RunOnGuiThread(window.GetWindowIndex() - 1, OpenFileDialogWorker, &block, &result);
    return result;
}

CTextString CWindow::GetOpenFile(const char* filter) {
    return FileDialog(*this, OneFilter(filter), false);
}

CTextString CWindow::GetSaveFile(const char* filter) {
    return FileDialog(*this, OneFilter(filter), true);
}

}  // namespace Corv

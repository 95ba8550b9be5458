// The file dialog a person sees on a display: a window of the layer with the folder's path and
// Up on top, the folder's list (sub-folders first, marked with "/", then the files of the chosen
// type), a status line for a folder that cannot be read, the name box with OK, and the type list
// with Cancel. It runs modally on the calling thread, like the message box beside it
// (user/MessageBoxWindow.cpp).
//
// Keys are the dialog's in its own loop: Enter chooses (the selected list item when the list has
// the focus: a folder is entered, a file chosen), Escape cancels, Tab and Shift+Tab move through
// list, name, type, OK, Cancel and Up, Backspace in the list goes up a folder. While the type
// list is dropped down it takes its own keys. A name typed with "*" or "?" lists by that wildcard
// until another type is chosen.
//
// The program's end closes every dialog window as its close box would (EndFileDialogWindows).
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/controls/Controls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/internal/FileChoice.h"
#include "platform/display/DisplayBackend.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

constexpr wchar_t kClassName[] = L"CorvFileDialog";
enum ControlId : int {
    kOk = IDOK,
    kCancel = IDCANCEL,
    kLookInLabel = 100,
    kFolderText,
    kUp,
    kList,
    kStatus,
    kNameLabel,
    kNameBox,
    kTypeLabel,
    kTypeList,
};

// Layout of the client area, in pixels.
constexpr int kMargin = 12, kGap = 8, kRow = 23, kRowGap = 8;
constexpr int kClientWidth = 580, kLabelWidth = 86, kButtonWidth = 75, kListHeight = 262, kStatusHeight = 18;
constexpr COLORREF kWarningText = RGB(170, 30, 30);

// The dialog windows up now, for EndFileDialogWindows.
std::mutex g_openLock;
std::set<HWND>& g_open = *new std::set<HWND>;  // g_openLock; never destroyed: used during exit

struct CDialogState {
    const CFileDialogRequest* request = nullptr;
    HWND dialog = nullptr;
    HWND folderText = nullptr, up = nullptr, list = nullptr, status = nullptr;
    HWND nameBox = nullptr, typeList = nullptr, ok = nullptr, cancel = nullptr;
    HBRUSH face = nullptr, field = nullptr;  // freed when the dialog ends
    std::wstring directory;
    size_t filterIndex = 0;
    std::wstring typedPattern;  // a wildcard typed in the name box; empty: the type's pattern
    std::vector<CFolderEntry> entries;
    bool done = false;
    bool chosen = false;
    std::wstring path;
};

CDialogState* StateOf(HWND dialog) {
    return reinterpret_cast<CDialogState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

std::wstring TextOf(HWND control) {
    int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    int copied = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

std::wstring CurrentPattern(const CDialogState& s) {
    if (!s.typedPattern.empty()) return s.typedPattern;
    const auto& filters = s.request->filters;
    return s.filterIndex < filters.size() ? filters[s.filterIndex].pattern : std::wstring();
}

// The path as it fits `width` pixels in the control's font: leading folders give way to "…".
std::wstring FittedPath(HWND control, const std::wstring& path, int width) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    auto fits = [&](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx <= width;
    };
    std::wstring shown = path;
    for (size_t cut = 1; !fits(shown);) {
        size_t slash = path.find(L'/', cut);
        if (slash == std::wstring::npos) break;
        shown = L"\u2026" + path.substr(slash);
        cut = slash + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return shown;
}

const wchar_t* FolderProblem(int error) {
    switch (error) {
        case 0:
            return L"";
        case ENOENT:
            return L"This folder no longer exists.";
        case EACCES:
        case EPERM:
            return L"You are not allowed to read this folder.";
        case ENOTDIR:
            return L"This is not a folder.";
        default:
            return L"This folder cannot be read.";
    }
}

// Lists the folder (it need not exist: the list is then empty and the status line says why).
void ShowFolder(CDialogState& s, const std::wstring& folder) {
    s.directory = folder;
    CFolderListing listing = ListFolder(folder, CurrentPattern(s));
    s.entries = std::move(listing.entries);
    SendMessageW(s.list, LB_RESETCONTENT, 0, 0);
    for (const CFolderEntry& entry : s.entries) {
        std::wstring item = entry.folder ? entry.name + L"/" : entry.name;
        SendMessageW(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    const wchar_t* problem = FolderProblem(listing.error);
    if (!*problem && s.entries.empty()) problem = L"Nothing here matches the type chosen.";
    SetWindowTextW(s.status, problem);
    RECT box;
    GetClientRect(s.folderText, &box);
    SetWindowTextW(s.folderText, (L" " + FittedPath(s.folderText, folder, box.right - 8)).c_str());
    EnableWindow(s.up, folder != L"/");
}

void SelectEntry(CDialogState& s, const std::wstring& name, bool folder) {
    for (size_t i = 0; i < s.entries.size(); ++i) {
        if (s.entries[i].folder == folder && s.entries[i].name == name) {
            SendMessageW(s.list, LB_SETCURSEL, i, 0);
            return;
        }
    }
}

void GoUp(CDialogState& s) {
    if (s.directory == L"/") return;
    std::wstring from = NameOf(s.directory);
    ShowFolder(s, ParentOf(s.directory));
    SelectEntry(s, from, true);
}

// A name typed or picked: chosen, or the dialog goes into a folder or lists by a wildcard, or
// (refused with a message box) stays as it is.
void TryName(CDialogState& s, const std::wstring& text) {
    CChoice choice = WeighChoice(*s.request, s.directory, text, s.dialog);
    if (choice.kind == ChoiceKind::Accepted) {
        s.path = choice.path;
        s.chosen = true;
        s.done = true;
        return;
    }
    NoteFileDialogRefusal(s.request->record, CFileDialogRefusal{text, choice.reason});
    if (choice.reason == FileRefusal::Folder) {
        ShowFolder(s, choice.path);
        SetWindowTextW(s.nameBox, L"");
    } else if (choice.reason == FileRefusal::Pattern) {
        s.typedPattern = choice.path;
        ShowFolder(s, s.directory);
    } else {
        // Back from the message box that said why: the dialog takes the keys again.
        SetForegroundWindow(s.dialog);
        SetFocus(s.nameBox);
        SendMessageW(s.nameBox, EM_SETSEL, 0, -1);
    }
}

// The list's selected item: a folder is entered, a file chosen. False when nothing is selected.
bool OpenSelected(CDialogState& s) {
    LRESULT index = SendMessageW(s.list, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= s.entries.size()) return false;
    CFolderEntry entry = s.entries[static_cast<size_t>(index)];
    if (entry.folder) {
        ShowFolder(s, ResolvePath(s.directory, entry.name));
        if (!s.entries.empty()) SendMessageW(s.list, LB_SETCURSEL, 0, 0);
    } else {
        TryName(s, entry.name);
    }
    return true;
}

void PressOk(CDialogState& s) {
    std::wstring text = TextOf(s.nameBox);
    if (!text.empty()) TryName(s, text);
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialogState* s = StateOf(dialog);
    if (!s) return DefWindowProcW(dialog, message, wParam, lParam);
    switch (message) {
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == kList && code == LBN_SELCHANGE) {
                LRESULT index = SendMessageW(s->list, LB_GETCURSEL, 0, 0);
                if (index >= 0 && static_cast<size_t>(index) < s->entries.size() &&
                    !s->entries[static_cast<size_t>(index)].folder)
                    SetWindowTextW(s->nameBox, s->entries[static_cast<size_t>(index)].name.c_str());
            } else if (id == kList && code == LBN_DBLCLK) {
                OpenSelected(*s);
            } else if (id == kTypeList && code == CBN_SELCHANGE) {
                LRESULT index = SendMessageW(s->typeList, CB_GETCURSEL, 0, 0);
                if (index >= 0) s->filterIndex = static_cast<size_t>(index);
                s->typedPattern.clear();
                ShowFolder(*s, s->directory);
            } else if (code == BN_CLICKED && id == kUp) {
                GoUp(*s);
            } else if (code == BN_CLICKED && id == kOk) {
                PressOk(*s);
            } else if (code == BN_CLICKED && id == kCancel) {
                s->done = true;
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            if (control == s->folderText) {
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(s->field);
            }
            if (control == s->status) SetTextColor(dc, kWarningText);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(s->face);
        }
        case WM_CLOSE:
            s->done = true;
            return 0;
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

void RegisterDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DialogProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    });
}

HWND Control(CDialogState& s, const wchar_t* kind, const wchar_t* text, DWORD style, int id, int x, int y,
             int width, int height, DWORD exStyle = 0) {
    HWND control =
        CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, s.dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

// Centred on the owner, else on the screen, and on the screen either way.
POINT PlaceDialog(HWND owner, SIZE size) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT around = screen;
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
    LONG x = (around.left + around.right - size.cx) / 2, y = (around.top + around.bottom - size.cy) / 2;
    x = std::max(screen.left, std::min(x, screen.right - size.cx));
    y = std::max(screen.top, std::min(y, screen.bottom - size.cy));
    return POINT{x, y};
}

// Builds the dialog's window and controls; false when the window cannot be made.
bool MakeDialog(CDialogState& s, HWND owner) {
    const int listTop = kMargin + kRow + kRowGap;
    const int statusTop = listTop + kListHeight + 4;
    const int nameTop = statusTop + kStatusHeight + kRowGap;
    const int typeTop = nameTop + kRow + kRowGap;
    const int clientHeight = typeTop + kRow + kMargin;
    const int buttonX = kClientWidth - kMargin - kButtonWidth;
    const int fieldX = kMargin + kLabelWidth, fieldWidth = buttonX - kGap - fieldX;
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT frame{0, 0, kClientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    POINT at = PlaceDialog(owner, size);
    s.dialog = CreateWindowExW(exStyle, kClassName, s.request->title.c_str(), style, at.x, at.y, size.cx,
                               size.cy, owner, nullptr, nullptr, nullptr);
    if (!s.dialog) return false;
    SetWindowLongPtrW(s.dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    const DWORD label = SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX;
    const DWORD push = WS_TABSTOP | BS_PUSHBUTTON;
    Control(s, WC_STATICW, L"Look in:", label, kLookInLabel, kMargin, kMargin, kLabelWidth, kRow);
    s.folderText =
        Control(s, WC_STATICW, L"", label | WS_BORDER, kFolderText, fieldX, kMargin, fieldWidth, kRow);
    s.up = Control(s, WC_BUTTONW, L"Up", push, kUp, buttonX, kMargin, kButtonWidth, kRow);
    s.list =
        Control(s, WC_LISTBOXW, L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                kList, kMargin, listTop, kClientWidth - 2 * kMargin, kListHeight);
    s.status = Control(s, WC_STATICW, L"", label, kStatus, kMargin, statusTop, kClientWidth - 2 * kMargin,
                       kStatusHeight);
    Control(s, WC_STATICW, L"File name:", label, kNameLabel, kMargin, nameTop, kLabelWidth, kRow);
    s.nameBox = Control(s, WC_EDITW, s.request->initialName.c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                        kNameBox, fieldX, nameTop, fieldWidth, kRow);
    s.ok = Control(s, WC_BUTTONW, s.request->save ? L"Save" : L"Open", WS_TABSTOP | BS_DEFPUSHBUTTON, kOk,
                   buttonX, nameTop, kButtonWidth, kRow);
    HWND typeLabel =
        Control(s, WC_STATICW, L"Files of type:", label, kTypeLabel, kMargin, typeTop, kLabelWidth, kRow);
    s.typeList = Control(s, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kTypeList, fieldX,
                         typeTop, fieldWidth, 200);
    s.cancel = Control(s, WC_BUTTONW, L"Cancel", push, kCancel, buttonX, typeTop, kButtonWidth, kRow);
    for (const CFileFilter& filter : s.request->filters)
        SendMessageW(s.typeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    SendMessageW(s.typeList, CB_SETCURSEL, s.filterIndex, 0);
    if (s.request->filters.empty()) {  // no types given: every file is listed and there is no type list
        ShowWindow(s.typeList, SW_HIDE);
        ShowWindow(typeLabel, SW_HIDE);
    }
    return true;
}

void FocusControl(HWND control) {
    SetFocus(control);
    if (GetWindowLongW(control, GWL_ID) == kNameBox) SendMessageW(control, EM_SETSEL, 0, -1);
}

void MoveFocus(CDialogState& s, bool back) {
    std::vector<HWND> order;
    for (HWND control : {s.list, s.nameBox, s.typeList, s.ok, s.cancel, s.up}) {
        if (IsWindowVisible(control) && IsWindowEnabled(control)) order.push_back(control);
    }
    auto at = std::find(order.begin(), order.end(), GetFocus());
    size_t index = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    index = (index + (back ? order.size() - 1 : 1)) % order.size();
    FocusControl(order[index]);
}

// The dialog's keys; true when the message was one of them.
bool DialogKey(CDialogState& s, MSG& msg) {
    bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    if (!key || (msg.hwnd != s.dialog && !IsChild(s.dialog, msg.hwnd))) return false;
    if (SendMessageW(s.typeList, CB_GETDROPPEDSTATE, 0, 0)) return false;
    // A key goes to the control focused when the dialog takes it, not to the one focused when it
    // was typed: an earlier Tab may still have been on its way.
    HWND focus = GetFocus();
    if (focus && focus != msg.hwnd && IsChild(s.dialog, focus)) msg.hwnd = focus;
    if (msg.message != WM_KEYDOWN) return false;
    switch (msg.wParam) {
        case VK_RETURN:
            if (focus == s.cancel) {
                s.done = true;
            } else if (focus == s.up) {
                GoUp(s);
            } else if (focus != s.list || !OpenSelected(s)) {
                PressOk(s);
            }
            return true;
        case VK_ESCAPE:
            s.done = true;
            return true;
        case VK_TAB:
            MoveFocus(s, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        case VK_BACK:
            if (focus != s.list) return false;
            GoUp(s);
            return true;
        default:
            return false;
    }
}

}  // namespace

CFileDialogOutcome RunFileDialogWindow(const CFileDialogRequest& request) {
    RegisterDialogClass();
    CDialogState s;
    s.request = &request;
    s.filterIndex = request.filterIndex;
    s.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    s.field = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HWND owner = request.owner && IsWindow(request.owner) ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    if (MakeDialog(s, owner)) {
        {
            std::lock_guard guard(g_openLock);
            g_open.insert(s.dialog);
        }
        ShowFolder(s, request.directory);
        ShowWindow(s.dialog, SW_SHOW);
        SetForegroundWindow(s.dialog);
        FocusControl(s.nameBox);
        // The display going away ends the dialog as a cancel: nobody is left to answer it. So does
        // the program's end: a window registered after EndFileDialogWindows went through the open
        // ones gets no close, and finds the end here instead.
        RunModalLoop([&](MSG& msg) { return DialogKey(s, msg); },
                     [&] { return s.done || !IsWindow(s.dialog) || FileDialogsEnding(); },
                     [] { return std::string_view(DisplayBackend().Name()) != "sdl"; });
        {
            std::lock_guard guard(g_openLock);
            g_open.erase(s.dialog);
        }
        if (IsWindow(s.dialog)) {
            SetWindowLongPtrW(s.dialog, GWLP_USERDATA, 0);
            DestroyWindow(s.dialog);
        }
    }
    DeleteObject(s.face);
    DeleteObject(s.field);
    return CFileDialogOutcome{s.chosen, s.path, s.filterIndex};
}

void EndFileDialogWindows() {
    std::lock_guard guard(g_openLock);
    for (HWND dialog : g_open) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

}  // namespace Corv::Platform

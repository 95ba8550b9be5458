// The message box a person sees on a display: a window of the layer with a static control for
// the text, a push button per answer and the icon painted by the box itself, run modally on the
// calling thread. Keys are the box's in its own loop: Enter presses the focused button (else the
// default one), Escape answers Cancel (or OK when OK is the only button), Tab and Shift+Tab move
// between the buttons, Space presses the focused button.
#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/DisplayBackend.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"
#include "platform/shared/MessageBoxLog.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

constexpr wchar_t kClassName[] = L"CorvMessageBox";
// Posted by CloseMessageBoxWindows (wParam 0: the default button) and EndMessageBoxWindows
// (kAsClosed: the close answer).
constexpr UINT kEndBox = WM_USER + 0x4D42;
constexpr WPARAM kAsClosed = 1;
constexpr int kMargin = 12, kIcon = 32, kGap = 10;
constexpr int kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;
constexpr int kTextWidest = 420;

struct CBoxState {
    std::vector<int> buttons;
    std::vector<HWND> buttonWindows;  // in the order of `buttons`
    int defaultButton = IDOK;
    UINT icon = 0;           // MB_ICON*
    int closeAnswer = IDOK;  // when the program's end closes the box (MessageBoxCloseAnswer)
    int answer = 0;
};

// The boxes up now, for CloseMessageBoxWindows and EndMessageBoxWindows.
std::mutex g_openLock;
std::set<HWND>& g_open = *new std::set<HWND>;  // g_openLock; never destroyed: used during exit

const wchar_t* LabelOf(int id) {
    switch (id) {
        case IDOK:
            return L"OK";
        case IDCANCEL:
            return L"Cancel";
        case IDABORT:
            return L"&Abort";
        case IDRETRY:
            return L"&Retry";
        case IDIGNORE:
            return L"&Ignore";
        case IDYES:
            return L"&Yes";
        case IDNO:
            return L"&No";
        case IDTRYAGAIN:
            return L"&Try Again";
        case IDCONTINUE:
            return L"&Continue";
        default:
            return L"?";
    }
}

CBoxState* StateOf(HWND box) {
    return reinterpret_cast<CBoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

// The answer Escape (and the close box) gives, or 0 when the box has none.
int CancelAnswer(const CBoxState& state) {
    if (std::count(state.buttons.begin(), state.buttons.end(), IDCANCEL)) return IDCANCEL;
    return state.buttons.size() == 1 && state.buttons[0] == IDOK ? IDOK : 0;
}

void PaintIcon(HDC dc, UINT icon) {
    if (!icon) return;
    COLORREF colour = icon == MB_ICONHAND          ? RGB(200, 40, 40)
                      : icon == MB_ICONEXCLAMATION ? RGB(230, 180, 20)
                                                   : RGB(40, 100, 200);
    const wchar_t* mark = icon == MB_ICONHAND          ? L"X"
                          : icon == MB_ICONEXCLAMATION ? L"!"
                          : icon == MB_ICONQUESTION    ? L"?"
                                                       : L"i";
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, kMargin, kMargin, kMargin + kIcon, kMargin + kIcon);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT box{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
    DrawTextW(dc, mark, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    CBoxState* state = StateOf(box);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(box, &paint);
            if (state) PaintIcon(dc, state->icon);
            EndPaint(box, &paint);
            return 0;
        }
        case WM_COMMAND:
            if (state && HIWORD(wParam) == BN_CLICKED &&
                std::count(state->buttons.begin(), state->buttons.end(), static_cast<int>(LOWORD(wParam))))
                state->answer = LOWORD(wParam);
            return 0;
        case WM_CLOSE:
            if (state && CancelAnswer(*state)) state->answer = CancelAnswer(*state);
            return 0;
        case kEndBox:
            if (state) state->answer = wParam == kAsClosed ? state->closeAnswer : state->defaultButton;
            return 0;
        default:
            return DefWindowProcW(box, message, wParam, lParam);
    }
}

void RegisterBoxClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BoxProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    });
}

// The size the text takes in the box's font, wrapped at kTextWidest.
SIZE MeasureText(const std::wstring& text, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, kTextWidest, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 1)};
}

// Where the box goes: centred on its owner, else on the screen, and on the screen either way.
POINT PlaceBox(HWND owner, SIZE size) {
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT screen = around;
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
    LONG x = (around.left + around.right - size.cx) / 2, y = (around.top + around.bottom - size.cy) / 2;
    x = std::max(screen.left, std::min(x, screen.right - size.cx));
    y = std::max(screen.top, std::min(y, screen.bottom - size.cy));
    return POINT{x, y};
}

// Builds the box's window and controls; null when the window cannot be made.
HWND MakeBox(const CMessageBoxRequest& request, HWND owner, CBoxState* state) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SIZE text = MeasureText(request.text, font);
    int iconSpace = state->icon ? kIcon + kGap : 0;
    int count = static_cast<int>(state->buttons.size());
    int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int clientWidth = std::max(kMargin + iconSpace + text.cx + kMargin, kMargin + buttonsWidth + kMargin);
    int textTop = kMargin + std::max(0, (state->icon ? kIcon : 0) - static_cast<int>(text.cy)) / 2;
    int buttonsTop =
        std::max(textTop + static_cast<int>(text.cy), state->icon ? kMargin + kIcon : 0) + kMargin;
    int clientHeight = buttonsTop + kButtonHeight + kMargin;
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    POINT at = PlaceBox(owner, size);
    HWND box = CreateWindowExW(exStyle, kClassName, request.caption.c_str(), style, at.x, at.y, size.cx,
                               size.cy, owner, nullptr, nullptr, nullptr);
    if (!box) return nullptr;
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    HWND label =
        CreateWindowExW(0, L"Static", request.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                        kMargin + iconSpace, textTop, text.cx, text.cy, box, nullptr, nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int x = (clientWidth - buttonsWidth) / 2;
    for (int id : state->buttons) {
        DWORD kind = id == state->defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND button = CreateWindowExW(0, L"Button", LabelOf(id), WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                                      buttonsTop, kButtonWidth, kButtonHeight, box,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        state->buttonWindows.push_back(button);
        x += kButtonWidth + kButtonGap;
    }
    return box;
}

// The button of the box that has the focus, or 0.
int FocusedButton(const CBoxState& state) {
    HWND focus = GetFocus();
    for (size_t i = 0; i < state.buttonWindows.size(); ++i) {
        if (focus && state.buttonWindows[i] == focus) return state.buttons[i];
    }
    return 0;
}

HWND ButtonWindow(const CBoxState& state, int id) {
    for (size_t i = 0; i < state.buttonWindows.size(); ++i) {
        if (state.buttons[i] == id) return state.buttonWindows[i];
    }
    return nullptr;
}

// The box's keys; true when the message was one.
bool BoxKey(HWND box, CBoxState& state, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.hwnd != box && GetParent(msg.hwnd) != box)) return false;
    switch (msg.wParam) {
        case VK_RETURN: {
            int focused = FocusedButton(state);
            state.answer = focused ? focused : state.defaultButton;
            return true;
        }
        case VK_SPACE:
            // The box presses the button focused when the key is taken, not the one focused when
            // the key was typed (an earlier Tab may still have been on its way).
            if (int focused = FocusedButton(state)) state.answer = focused;
            return true;
        case VK_ESCAPE:
            if (int cancel = CancelAnswer(state)) state.answer = cancel;
            return true;
        case VK_TAB: {
            auto at = std::find(state.buttons.begin(), state.buttons.end(), FocusedButton(state));
            int index = at == state.buttons.end() ? 0 : static_cast<int>(at - state.buttons.begin());
            int count = static_cast<int>(state.buttons.size());
            bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            index = (index + (back ? count - 1 : 1)) % count;
            SetFocus(state.buttonWindows[static_cast<size_t>(index)]);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

int RunMessageBoxWindow(const CMessageBoxRequest& request) {
    RegisterBoxClass();
    CBoxState state;
    state.buttons = MessageBoxButtons(request.type);
    state.closeAnswer = MessageBoxCloseAnswer(request.type);
    state.defaultButton = request.defaultAnswer ? request.defaultAnswer : state.buttons[0];
    state.icon = request.type & MB_ICONMASK;
    HWND owner = request.owner && IsWindow(request.owner) ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    HWND box = MakeBox(request, owner, &state);
    if (!box) return state.defaultButton;
    {
        std::lock_guard guard(g_openLock);
        g_open.insert(box);
    }
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    SetFocus(ButtonWindow(state, state.defaultButton));
    // A box registered after EndMessageBoxWindows went through the open ones gets no post: it
    // finds the program's end here instead.
    auto done = [&] {
        if (!state.answer && MessageBoxesEnding()) state.answer = state.closeAnswer;
        return state.answer != 0 || !IsWindow(box);
    };
    RunModalLoop([&](MSG& msg) { return BoxKey(box, state, msg); }, done, nullptr);
    {
        std::lock_guard guard(g_openLock);
        g_open.erase(box);
    }
    if (IsWindow(box)) {
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
        DestroyWindow(box);
    }
    return state.answer ? state.answer : state.defaultButton;
}

void CloseMessageBoxWindows() {
    std::lock_guard guard(g_openLock);
    for (HWND box : g_open) PostMessageW(box, kEndBox, 0, 0);
}

void EndMessageBoxWindows() {
    std::lock_guard guard(g_openLock);
    for (HWND box : g_open) PostMessageW(box, kEndBox, kAsClosed, 0);
}

}  // namespace Corv::Platform

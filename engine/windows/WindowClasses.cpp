// The engine's window classes (the status window's, the control kinds' superclasses, the user
// window classes) and the creation of a staged control by the creator of its type.
#include "engine/host/EngineGlobals.h"
#include "engine/records/ControlKind.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// "ce_MirStatic": every message goes to the saved STATIC procedure.
LRESULT StaticSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // RegisterClasses fills this slot when it superclasses STATIC; it stays null if that class
    // could not be read, and messages then get default handling. CallWindowProcW is used because a
    // saved procedure may be a handle that only this call can resolve.
    WNDPROC base = GetEngineGlobals().savedProcs[kStandardStatic];
    return base != nullptr ? CallWindowProcW(base, hwnd, message, wParam, lParam)
                           : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

CEngineWindows::CEngineWindows(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance)
    : CEngineCore(ownerWindow, ownerWindow2, instance, FreeRecord) {}

// Clones a system class under a new name: the copied WNDCLASSW keeps the base's extra window
// bytes, which the base procedure relies on, while the new procedure takes the messages and can
// forward them through savedProcs[slot].
void CEngineWindows::RegisterSuperclass(const wchar_t* base, const wchar_t* name, WNDPROC proc, UINT addStyle,
                                        UINT removeStyle, int slot) {
    WNDCLASSW wc{};
    if (!GetClassInfoW(m_instance, base, &wc)) return;  // the standard controls are not there
    // Saved before lpfnWndProc is replaced below, or the base procedure would be lost.
    GetEngineGlobals().savedProcs[slot] = wc.lpfnWndProc;
    // Removal is applied last, so a bit in both masks ends up clear. For STATIC, adding 0 and
    // removing CS_DBLCLKS makes a fast second click arrive as another button-down message.
    wc.style = (wc.style | addStyle) & ~removeStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = m_instance;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// The m_userClass member is refilled on each call, so it describes the last class registered; the
// system keeps its own copy of each.
void CEngineWindows::RegisterUserClass(const wchar_t* name, UINT style, bool cursor) {
    m_userClass = WNDCLASSEXW{};
    m_userClass.cbSize = sizeof(WNDCLASSEXW);
    m_userClass.style = style;
    m_userClass.lpfnWndProc = UserWindowProcThunk;
    m_userClass.hInstance = m_instance;
    m_userClass.hIcon =
        static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 32, 32, 0));
    m_userClass.hIconSm =
        static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 16, 16, 0));
    // With a null class cursor the system sets no pointer shape over the window, leaving that to
    // the window's own code.
    m_userClass.hCursor = cursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    m_userClass.lpszClassName = name;
    RegisterClassExW(&m_userClass);
}

void CEngineWindows::RegisterClasses() {
    m_statusClass = WNDCLASSEXW{};
    m_statusClass.cbSize = sizeof(WNDCLASSEXW);
    m_statusClass.style = CS_HREDRAW | CS_VREDRAW;
    m_statusClass.lpfnWndProc = StatusWindowProcThunk;
    m_statusClass.hInstance = m_instance;
    m_statusClass.hIcon = LoadIconW(m_instance, MAKEINTRESOURCEW(7));
    m_statusClass.hIconSm = m_statusClass.hIcon;
    m_statusClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    m_statusClass.lpszClassName = L"ce_LabTevWin";
    RegisterClassExW(&m_statusClass);

    // The control kinds the host registered before it built the engine (controls/ControlKinds.h).
    for (const ControlKind& kind : RegisteredControlKinds())
        RegisterSuperclass(kind.baseClass, kind.className, kind.classProcedure, kind.addStyle,
                           kind.removeStyle, kind.slot);
    RegisterSuperclass(L"STATIC", L"ce_MirStatic", StaticSubclassProc, 0, CS_DBLCLKS, kStandardStatic);
    WNDCLASSW staticClass{};
    // Takes STATIC's class data but sends messages straight to DefWindowProcW, so no STATIC
    // behaviour runs and no saved procedure is needed.
    if (GetClassInfoW(m_instance, L"STATIC", &staticClass)) {
        staticClass.style = 0;
        staticClass.lpfnWndProc = DefWindowProcW;
        staticClass.hIcon =
            static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 32, 32, 0));
        staticClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        staticClass.hbrBackground = nullptr;
        staticClass.lpszMenuName = nullptr;
        staticClass.lpszClassName = L"ce_MirUserWindow";
        RegisterClassW(&staticClass);
    }

    RegisterUserClass(L"ce_UserWin", CS_HREDRAW | CS_VREDRAW, true);
    RegisterUserClass(L"ce_UserWinDS", CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW, true);
    RegisterUserClass(L"ce_UserWinDblClk", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, true);
    // Double clicks are enabled here too, because BuildEngineWindow tests noCursor before
    // doubleClick and dropShadow: "nocursor doubleclick" still gets double clicks, while "nocursor
    // dropshadow" gets no shadow.
    RegisterUserClass(L"ce_UserWinNoCursor", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, false);
}

// Returns its outcome in the request: the handle and creationFailed. A window request goes to
// CreateEngineWindow, which fills win.handle instead and turns exhausted memory into a failure
// flag.
void CEngineWindows::CreateStagedControl(ControlRecord* request) {
    if (request == nullptr) return;
    if (request->type == kControlWindow) {
        CreateEngineWindow(*request);
        return;
    }
    // A control no window could show is held to its window (its pixels are made at its size).
    if (request->window != nullptr) {
        const SIZE held = request->window->Size().HeldInside(request->width, request->height);
        request->width = held.cx;
        request->height = held.cy;
    }
    request->FitKindPart();  // a template typed without SetType gets its kind's part here
    // A type without a creator fails the request and leaves its handle as it was.
    ControlCreator creator = FindControlCreator(request->type);
    if (creator != nullptr) {
        request->handle = creator(this, *request);
        request->creationFailed = request->handle == nullptr;
    } else {
        request->creationFailed = 1;
    }
}

}  // namespace Corv

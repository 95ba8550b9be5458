// Engine start-up: run-time libraries, window classes, default font, pens, brush, engine colours.
#include "engine/WinEngine.h"

#include "core/EngineColors.h"
#include "core/NamedColors.h"
#include "engine/ControlEventPaths.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Indexed by control type and shared by the whole process. A null entry makes CreateStagedControl
// report failure for that type.
ControlCreator creators[16];

// "ce_MirStatic": every message goes to the saved STATIC procedure.
LRESULT StaticClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // RegisterSuperclass fills this slot before it registers the class, so the saved procedure is
    // there when the first message arrives.
    WNDPROC base = GetEngineGlobals().savedProcs[kStandardStatic];
    return base != nullptr ? CallWindowProcW(base, hwnd, message, wParam, lParam)
                           : DefWindowProcW(hwnd, message, wParam, lParam);
}

// A run-time library entry as its own function type (null when the library lacks it).
template <typename Function>
Function Entry(HMODULE module, const char* name) {
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

// Types outside 0 to 15 are ignored without a report. A second call for a type replaces its
// creator.
void CWinEngine::SetControlCreator(int32_t type, ControlCreator creator) {
    if (type >= 0 && type < 16) creators[type] = creator;
}

// The order matters: instance must be set before RegisterClasses, which registers the classes
// under it and loads icons from it. The status brush, colours and font have to exist before
// CreateStatusWindow, because WM_CREATE and the code after it select them into DCs.
CWinEngine::CWinEngine(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instanceHandle) {
    EngineGlobals& globals = GetEngineGlobals();
    self = this;
    // Each facet gets the way back to this engine, so a class that holds only a facet can reach
    // it.
    for (ControlFacet* facet :
         {&listBoxFacet, &comboBoxFacet, &sliderFacet, &buttonFacet, &windowFacet, &editBoxFacet})
        facet->engine = this;
    autoUpdateList.reserve(kAutoUpdateStep);
    instance = instanceHandle;
    globals.instance = instanceHandle;
    LoadLibraries();
    globals.sliderInstance = instanceHandle;
    hiddenWindow = ownerWindow;
    // The cell is on the heap, so its address stays valid after the constructor returns.
    globals.hiddenWindowCell = new HWND(ownerWindow2);
    RegisterClasses();
    RegisterRecordCreators();
    // The brush is black like statusBgColor, so text backgrounds match the filled area.
    statusBrush = CreateSolidBrush(0);
    statusBgColor = 0;
    statusTextColor = 0xFFFFFF;
    // A positive height asks for a cell height of 18, internal leading included; a negative one
    // would mean the character height. 7 is the average character width.
    defaultFont = CreateFontW(18, 7, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    currentFont = defaultFont;
    whitePen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    darkGreyPen = CreatePen(PS_SOLID, 1, 0x404040);
    midGreyPen = CreatePen(PS_SOLID, 1, 0x808080);
    AddEngineColors();
    NamedColors::Build();
}

// Entry points are looked up at run time, so the engine still starts when a library or a function
// is absent. A complete flag stays 0 if its library does not load.
void CWinEngine::LoadLibraries() {
    dwmModule = LoadLibraryW(L"dwmapi.dll");
    if (dwmModule != nullptr) {
        auto isEnabled = Entry<decltype(pDwmIsCompositionEnabled)>(dwmModule, "DwmIsCompositionEnabled");
        auto enable = Entry<decltype(pDwmEnableComposition)>(dwmModule, "DwmEnableComposition");
        auto setAttr = Entry<decltype(pDwmSetWindowAttribute)>(dwmModule, "DwmSetWindowAttribute");
        auto getAttr = Entry<decltype(pDwmGetWindowAttribute)>(dwmModule, "DwmGetWindowAttribute");
        // Each pair is stored only when both functions were found, so testing one pointer of a
        // pair is enough. The library stays loaded even when incomplete, since one pair may still
        // be in use.
        if (isEnabled != nullptr && enable != nullptr)
            pDwmIsCompositionEnabled = isEnabled, pDwmEnableComposition = enable;
        if (setAttr != nullptr && getAttr != nullptr)
            pDwmSetWindowAttribute = setAttr, pDwmGetWindowAttribute = getAttr;
        dwmComplete = isEnabled != nullptr && enable != nullptr && setAttr != nullptr && getAttr != nullptr;
    }

    HMODULE theme = LoadLibraryW(L"uxTheme.dll");
    if (theme != nullptr) {
        auto open = Entry<decltype(pOpenThemeData)>(theme, "OpenThemeData");
        auto background = Entry<decltype(pDrawThemeBackground)>(theme, "DrawThemeBackground");
        auto text = Entry<decltype(pDrawThemeText)>(theme, "DrawThemeText");
        auto textEx = Entry<decltype(pDrawThemeTextEx)>(theme, "DrawThemeTextEx");
        auto metric = Entry<decltype(pGetThemeMetric)>(theme, "GetThemeMetric");
        auto partSize = Entry<decltype(pGetThemePartSize)>(theme, "GetThemePartSize");
        // Complete means all six functions, but the next test keeps the library with just the
        // first three. If only DrawThemeTextEx is absent, themeComplete is 0 while the other theme
        // pointers are set, so callers must test the last three pointers one by one.
        themeComplete = open && background && text && textEx && metric && partSize;
        if (open == nullptr || background == nullptr || text == nullptr) {
            FreeLibrary(theme);
        } else {
            themeModule = theme;
            pOpenThemeData = open;
            pDrawThemeBackground = background;
            pDrawThemeText = text;
            pDrawThemeTextEx = textEx;
            pGetThemeMetric = metric;
            pGetThemePartSize = partSize;
        }
    }

    HMODULE blend = LoadLibraryW(L"Msimg32.dll");
    if (blend != nullptr) {
        auto alpha = Entry<decltype(pAlphaBlend)>(blend, "AlphaBlend");
        auto gradient = Entry<decltype(pGradientFill)>(blend, "GradientFill");
        blendComplete = alpha != nullptr && gradient != nullptr;
        // Here it is all or nothing: with one function absent, both pointers stay null and the
        // library is released.
        if (blendComplete) {
            blendModule = blend;
            pAlphaBlend = alpha;
            pGradientFill = gradient;
        } else {
            FreeLibrary(blend);
        }
    }
    someLibraryMissing = !(dwmComplete && themeComplete && blendComplete);
}

// The four flags are written whatever the result, so a caller can see which group is incomplete
// when this returns false.
bool CWinEngine::CheckLibraries(uint8_t flags[4]) const {
    flags[0] = dwmComplete;
    flags[1] = themeComplete;
    flags[2] = blendComplete;
    flags[3] = someLibraryMissing;
    return !someLibraryMissing;
}

// Starts from the standard class's own data, so its extra window bytes, which the original
// procedure relies on, keep their size. Only the fields set below differ.
void CWinEngine::RegisterSuperclass(const wchar_t* base, const wchar_t* name, WNDPROC proc, UINT addStyle,
                                    UINT removeStyle, int slot) {
    WNDCLASSW wc{};
    if (!GetClassInfoW(instance, base, &wc)) return;  // the standard controls are not there
    // Saved before the new class exists, because its procedure passes messages on to the one in
    // this slot.
    GetEngineGlobals().savedProcs[slot] = wc.lpfnWndProc;
    // Removal comes after adding, so a style bit named in both arguments ends up off.
    wc.style = (wc.style | addStyle) & ~removeStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    // Without a class brush the default erase paints nothing, which leaves the background to the
    // class procedure.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// userClass is a working copy that each call clears and refills, so after start-up it describes
// the last class registered.
void CWinEngine::RegisterUserClass(const wchar_t* name, UINT style, bool cursor) {
    userClass = WNDCLASSEXW{};
    userClass.cbSize = sizeof(WNDCLASSEXW);
    userClass.style = style;
    userClass.lpfnWndProc = UserWindowProcThunk;
    userClass.hInstance = instance;
    userClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 32, 32, 0));
    userClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 16, 16, 0));
    // With no class cursor Windows does not set one when the mouse moves over the window, so the
    // window has to set its own.
    userClass.hCursor = cursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    userClass.lpszClassName = name;
    RegisterClassExW(&userClass);
}

void CWinEngine::RegisterClasses() {
    statusClass = WNDCLASSEXW{};
    statusClass.cbSize = sizeof(WNDCLASSEXW);
    statusClass.style = CS_HREDRAW | CS_VREDRAW;
    statusClass.lpfnWndProc = StatusWindowProcThunk;
    statusClass.hInstance = instance;
    statusClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(7));
    statusClass.hIconSm = statusClass.hIcon;
    statusClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Must stay the same as the class name in CreateStatusWindow. As the class is registered
    // through the wide function, its windows get text messages in wide form even though the label
    // is created with CreateWindowExA.
    statusClass.lpszClassName = L"ce_LabTevWin";
    RegisterClassExW(&statusClass);

    RegisterSuperclass(L"Button", L"ce_MirButton", ButtonClassProc, 0, 0, kStandardButton);
    // Without CS_DBLCLKS a double click arrives as two ordinary button presses.
    RegisterSuperclass(L"STATIC", L"ce_MirStatic", StaticClassProc, 0, CS_DBLCLKS, kStandardStatic);
    WNDCLASSW staticClass{};
    // This class takes only the remaining class data from STATIC; its procedure is DefWindowProcW,
    // so its windows do not behave as static controls.
    if (GetClassInfoW(instance, L"STATIC", &staticClass)) {
        staticClass.style = 0;
        staticClass.lpfnWndProc = DefWindowProcW;
        staticClass.hIcon =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(7), IMAGE_ICON, 32, 32, 0));
        staticClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        staticClass.hbrBackground = nullptr;
        staticClass.lpszMenuName = nullptr;
        staticClass.lpszClassName = L"ce_MirUserWindow";
        RegisterClassW(&staticClass);
    }
    // This class exists only once the common controls are loaded; if they are not,
    // RegisterSuperclass returns early and ce_MirTrackbar is not registered.
    RegisterSuperclass(L"msctls_trackbar32", L"ce_MirTrackbar", TrackbarClassProc, CS_DBLCLKS, 0,
                       kStandardTrackbar);
    RegisterSuperclass(L"edit", L"ce_MirEditBox", EditBoxClassProc, 0, 0, kStandardEdit);
    RegisterSuperclass(L"ComboBox", L"ce_MirComboBox", ComboBoxClassProc, 0, 0, kStandardComboBox);
    RegisterSuperclass(L"ListBox", L"ce_MirListBox", ListBoxClassProc, 0, 0, kStandardListBox);

    // The four classes share one procedure and differ only in drop shadow, double clicks and
    // cursor, which belong to the class and not to a single window.
    RegisterUserClass(L"ce_UserWin", CS_HREDRAW | CS_VREDRAW, true);
    RegisterUserClass(L"ce_UserWinDS", CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW, true);
    RegisterUserClass(L"ce_UserWinDblClk", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, true);
    RegisterUserClass(L"ce_UserWinNoCursor", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, false);
}

int CWinEngine::AddEngineColor(const char* name, COLORREF colour) {
    return CEngineColors::Add(name, colour);
}

void CWinEngine::AddEngineColors() {
    for (size_t i = 0; i < kEngineColorTableSize; ++i) {
        const EngineColorEntry& e = kEngineColorTable[i];
        // A COLORREF has red in the lowest byte: r 1, g 2, b 3 gives 1 | 512 | 196608, which is
        // 0x030201.
        AddEngineColor(e.name, e.r | e.g << 8 | e.b << 16);
    }
}

// The kSubCreate message brings requests here, so the control is created on the status window's
// thread. The request is filled in place, and the sender reads the outcome from it.
void CWinEngine::CreateStagedControl(ControlRecord* request) {
    if (request == nullptr) return;
    if (request->type == kControlWindow) {
        CreateEngineWindow(*request);
        return;
    }
    // The range test comes before the index, so an unknown type ends as a failed creation and not
    // as a read outside the table.
    ControlCreator creator = request->type >= 0 && request->type < 16 ? creators[request->type] : nullptr;
    if (creator != nullptr) {
        request->handle = creator(this, *request);
        // Written on success too, so a value left from before does not survive.
        request->creationFailed = request->handle == nullptr;
    } else {
        request->creationFailed = 1;
    }
}

}  // namespace Corv

// Window creation from option text: the request is read on the caller's thread into a creation
// template on the caller's stack and built on the GUI thread through message 1046 sub-code 0 (or on
// the calling thread for "localwindow"). Each request has its own template, so requests of several
// threads (and of the GUI thread itself, from inside a callback) never overwrite each other.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/RgbColor.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/OptionString.h"
#include "platform/win32.h"

namespace Corv {

namespace {

char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// p points at an opening quote: the position after the matching closing quote (a doubled quote
// inside stands for one), or the end of the text.
const char* AfterQuoted(const char* p) {
    const char quote = *p++;
    for (; *p != 0; ++p) {
        if (*p != quote) continue;
        if (p[1] != quote) return p + 1;
        ++p;
    }
    return p;
}

// Plain flag words: one left-to-right scan of the option text, ASCII letters compared without case.
// After a mismatch the word starts again at the next character, without trying the mismatching one
// as the word's first letter. So "hide" is found inside "hidden" and "border" inside "noborder",
// but not in "hhide". A quoted value (after "=") is skipped whole: it never holds a word.
bool HasWord(const char* options, const char* word) {
    if (options == nullptr || word == nullptr || *word == 0) return false;
    size_t matched = 0;
    for (const char* p = options; *p != 0;) {
        if (*p == '=') {
            const char* q = p + 1;
            while (*q == ' ' || *q == '\t') ++q;
            if (*q == '"' || *q == '\'') {
                p = AfterQuoted(q);
                matched = 0;
                continue;
            }
        }
        if (FoldAscii(*p) == FoldAscii(word[matched])) {
            if (word[++matched] == 0) return true;
        } else {
            matched = 0;
        }
        ++p;
    }
    return false;
}

bool ReadColor(const std::string& text, RgbColor* out) {
    int32_t packed = 0;
    if (text.empty() || !OptionString::ParseColorValue(text.c_str(), packed)) return false;
    *out = RgbColor::FromColorRef(static_cast<uint32_t>(packed));
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// The raw text of a colour value: a quoted value, or the text up to "/", "|", a tab or the end,
// stopping at a blank or comma that is followed by the next keyword=value word. Commas stay inside:
// "20,40,121" is one colour and "Red, Blue" two.
std::string RawColourValue(const char* options, const char* keyword) {
    const char* p = OptionString::FindOptionValue(options, keyword);
    if (p == nullptr) return {};
    if (*p == '"' || *p == '\'') {
        const char* v = OptionString::GetOptionValue(options, keyword);
        return v != nullptr ? v : "";
    }
    std::string value;
    for (; *p != 0 && *p != '/' && *p != '|' && *p != '\t'; ++p) {
        if (*p == ' ' || *p == ',') {
            const char* q = p + 1;
            while (*q == ' ' || *q == ',') ++q;
            const char* word = q;
            while (*q != 0 && *q != ' ' && *q != ',' && *q != '=') ++q;
            if (*q == '=' && q > word) break;
        }
        value += *p;
        if (value.size() > OptionString::kMaxValueLength) break;
    }
    return value;
}

// A colour text cut after its first item: a brace group or a word (with an opacity or factor).
std::string FirstItem(const std::string& text) {
    std::string t = Trim(text);
    size_t end = 0;
    if (!t.empty() && t[0] == '{') {
        end = t.find('}');
        end = end == std::string::npos ? t.size() : end + 1;
    }
    while (end < t.size() && t[end] != ',' && t[end] != ' ') ++end;
    return t.substr(0, end);
}

// "bgColor": one colour when the value starts with a digit (a bare triple); otherwise a comma
// after the first colour (after its brace group) starts a second colour. Returns the colours read
// (bit 0 the first, bit 1 the second).
int ReadBackground(const std::string& raw, RgbColor* first, RgbColor* second) {
    std::string v = Trim(raw);
    if (v.empty()) return 0;
    if (std::isdigit(static_cast<unsigned char>(v[0]))) {
        size_t end = 0;
        for (int commas = 0; end < v.size(); ++end) {
            char c = v[end];
            if (c == ',' && ++commas == 3) break;
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != ' ') break;
        }
        return ReadColor(Trim(v.substr(0, end)), first) ? 1 : 0;
    }
    size_t searchFrom = 0;
    if (v[0] == '{') {
        size_t close = v.find('}');
        searchFrom = close == std::string::npos ? v.size() : close;
    }
    size_t comma = v.find(',', searchFrom);
    if (comma == std::string::npos) return ReadColor(FirstItem(v), first) ? 1 : 0;
    int read = ReadColor(Trim(v.substr(0, comma)), first) ? 1 : 0;
    if (ReadColor(FirstItem(v.substr(comma + 1)), second)) read |= 2;
    return read;
}

void ReadValueWords(ControlRecord& t, const char* options) {
    using namespace OptionString;
    if (const char* name = GetOptionValue(options, "Name")) t.name.Assign(name);
    const char* id = GetOptionValue(options, "ControlID");
    if (id == nullptr) id = GetOptionValue(options, "ID");
    if (id != nullptr) {
        t.userId = static_cast<int32_t>(atol(id));
        t.hasUserId = 1;
    }
    if (const char* font = GetOptionValue(options, "Font")) t.win.fontText.Assign(font);
    int backgrounds = 0;
    backgrounds = ReadBackground(RawColourValue(options, "bgColor"), &t.win.bgColor, &t.win.bgColor2);
    // A second background written as its own word counts when "bgColor" gave one colour only.
    if ((backgrounds & 2) == 0) {
        ReadColor(FirstItem(RawColourValue(options, "bgColor2")), &t.win.bgColor2);
    }
    ReadColor(Trim(RawColourValue(options, "fgColor")), &t.win.textColor);
    ReadColor(Trim(RawColourValue(options, "TextColor")), &t.win.textColor);
    t.win.noborderWord = HasOption(options, "noborder");
}

void ReadFlagWords(WindowCreationPart& w, const char* options, bool parentHasWindow) {
    w.innerSize = !HasWord(options, "FrameSize");
    w.child = HasWord(options, "child");
    const struct {
        const char* word;
        int32_t style;
    } borders[] = {{"border", 1}, {"raised", 2},   {"recessed", 3}, {"depressed", 3},
                   {"sunken", 4}, {"noborder", 5}, {"noborder2", 6}};
    for (const auto& b : borders)
        if (HasWord(options, b.word)) w.borderStyle = b.style;
    w.hidden = HasWord(options, "hidden") || HasWord(options, "hide");
    w.useDefaultColors = HasWord(options, "usedefaultcolors") || HasWord(options, "defaultColors");
    w.useDefaultFont = HasWord(options, "usedefaultfont") || HasWord(options, "defaultfont");
    w.autoCapture = HasWord(options, "autocapture");
    w.noSysMenu = HasWord(options, "nosysmenu");
    w.noCaption = HasWord(options, "nocaption");
    w.toolWindow = HasWord(options, "toolwindow");
    w.doubleClick = HasWord(options, "doubleclick");
    w.notTaskbar = HasWord(options, "notaskbar");
    w.noOwner = HasWord(options, "noowner");
    w.noCursor = HasWord(options, "nocursor");
    w.maximize = HasWord(options, "maximize");
    w.resizable = HasWord(options, "resizeable");
    w.noSizing = HasWord(options, "nosizing");
    w.noClose = HasWord(options, "noclose");
    w.layered = HasWord(options, "xransparent");
    w.dropShadow = HasWord(options, "dropshadow");
    w.noAutoUpdate = HasWord(options, "noautoupdate");
    w.transparent = HasWord(options, "transparent");
    w.usingSysMenu = OptionString::IsOptionOn(options, "UsingSysMenu");
    w.notitle = HasWord(options, "notitle");
    w.titled = !w.notitle;
    w.notitleOrChild = w.notitle ? 1 : w.child;
    // On by default: without a word a window follows its drawing (mode 1); AutoUpdate=0 or
    // "noautoupdate" switches its updates off.
    w.autoUpdate = 1;
    if (parentHasWindow) {
        if (const char* value = OptionString::GetOptionValue(options, "AutoUpdate"))
            w.autoUpdate = static_cast<int32_t>(atol(value));
    }
    if (w.noAutoUpdate) w.autoUpdate = 0;
    if (HasWord(options, "notresizeable") || HasWord(options, "notresizable")) w.resizable = 0;
    w.localWindow = HasWord(options, "localwindow");
    w.noScrollbar = HasWord(options, "noscrollbar");
    w.asDialog = HasWord(options, "asdialog");
}

void ApplyWordRules(WindowCreationPart& w) {
    if ((w.toolWindow || w.notitle || w.noborderWord) && !w.resizable) w.noSizing = 1;
    if (!w.child && w.noborderWord) {
        w.noCaption = 1;
        w.borderStyle = 1;
    }
    if (w.noborderWord) w.noSizing = 1;
}

// Frees the request's own texts when it goes out of scope (the new record has copies).
struct RequestTexts {
    ControlRecord& request;
    ~RequestTexts() { request.FreeTexts(); }
};

}  // namespace

int32_t CEngineWindows::CreateWindowFromOptions(int32_t parentNumber, int32_t x, int32_t y, int32_t width,
                                                int32_t height, const char* title, const char* options) {
    ControlRecord request{};
    RequestTexts texts{request};
    WindowCreationPart& w = request.win;
    if (title == nullptr) title = "";

    CEngineWindow* parentWindow = nullptr;
    if (parentNumber != 0) {
        CRecordPin parent = FindRecordInUse(parentNumber - 1);
        if (!parent || parent->IsDeleted() || parent->type != kControlWindow) return 0;
    }
    w.bgColor.SetNone();
    w.bgColor2.SetNone();
    w.textColor.SetNone();
    if (m_status.EngineWindow() != nullptr && options != nullptr) ReadValueWords(request, options);

    w.borderStyle = 1;
    if (options != nullptr) {
        bool parentHasWindow = false;
        if (parentNumber != 0) {
            CRecordPin parent = FindControl(parentNumber - 1);
            parentHasWindow = parent && parent->win.engineWindow != nullptr;
        }
        ReadFlagWords(w, options, parentHasWindow);
    } else {
        w.innerSize = 1;
        w.autoUpdate = 1;
    }
    ApplyWordRules(w);

    // The size is held to the size limit: a window of its own is made at the limit, a child window
    // takes its parent's canvas for a side past it.
    SIZE size = CWindowSize::AtLimit(width, height);
    if (parentNumber != 0) {
        CRecordPin parent = FindControl(parentNumber - 1);
        if (!parent || parent->type != kControlWindow || parent->win.engineWindow == nullptr) return 0;
        parentWindow = parent->win.engineWindow;
        w.parentHandle = parentWindow->Handle();
        w.parentRecord = parent.get();
        w.parentNumber = parentNumber;
        if (w.child || w.notitle) size = parentWindow->Size().HeldInside(width, height);
    } else {
        w.parentHandle = m_status.Window();
    }

    FlushBackBuffer();
    request.x = x;
    request.y = y;
    request.width = size.cx;
    request.height = size.cy;
    request.parentHandle = w.parentHandle;
    request.type = kControlWindow;
    request.headerWord = 4096;
    request.id = -1;
    w.title.Assign(title);
    w.options.Assign(options);

    if (w.localWindow || OnGuiThread())
        CreateEngineWindow(request);
    else
        SendMessageW(m_status.Window(), kEngineMessage, kSubCreate, reinterpret_cast<LPARAM>(&request));

    // Raised on the caller's thread, where the module turns it into MemoryError.
    if (w.outOfMemory) throw std::bad_alloc();
    HWND created = request.creationFailed ? nullptr : w.handle;
    if (created != nullptr && request.id >= 0) {
        // A maximized window is shown in that state (the window is created without WS_VISIBLE, and
        // the display layer applies the maximized state when a window is shown).
        if (!w.hidden) ShowWindow(created, w.maximize ? SW_SHOWMAXIMIZED : SW_SHOW);
        InvalidateRect(created, nullptr, FALSE);
        if (w.notitle) SetWindowPos(created, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return request.id + 1;
    }
    if (!w.hidden && m_status.EngineWindow() != nullptr) {
        SendMessageW(m_status.EngineWindow()->Handle(), WM_SETFOCUS, 0, 0);
        RestoreStatusWindow();
    }
    return 0;
}

// On the GUI thread (or the caller's, for a local window): memory that runs out while the window
// is built fails the creation, marked for the caller to raise, and leaves the thread running.
void CEngineWindows::CreateEngineWindow(ControlRecord& request) {
    try {
        BuildEngineWindow(request);
    } catch (const std::bad_alloc&) {
        request.win.engineWindow = nullptr;  // a window left half-made is not freed: memory is short
        request.win.handle = nullptr;
        request.win.outOfMemory = 1;
        request.creationFailed = 1;
    }
}

void CEngineWindows::BuildEngineWindow(ControlRecord& request) {
    WindowCreationPart& w = request.win;
    request.type = kControlWindow;
    w.initial = w.options.GetText() != nullptr && HasWord(w.options.GetText(), "Initial");

    auto* window = new CEngineWindow(request, w.parentHandle, this);
    window->Input().SetAutoCapture(w.autoCapture);
    w.engineWindow = window;
    request.creationFailed = 0;

    DWORD remove = 0;
    if (w.noSizing) remove |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (w.noSysMenu) remove |= WS_SYSMENU;
    if (w.noCaption) remove |= WS_CAPTION;
    DWORD style = w.titled ? WS_OVERLAPPEDWINDOW : 0;
    DWORD exStyle = 0;
    switch (w.borderStyle) {
        case 1:
            style |= WS_DLGFRAME;
            break;
        case 2:
            style |= WS_DLGFRAME, exStyle |= WS_EX_WINDOWEDGE;
            break;
        case 3:
            style |= WS_BORDER, exStyle |= WS_EX_CLIENTEDGE;
            break;
        case 4:
            style |= WS_DLGFRAME, exStyle |= WS_EX_STATICEDGE;
            break;
        case 5:
            style &= ~WS_THICKFRAME;
            if (w.titled) style |= WS_CAPTION;
            break;
        default:
            break;
    }
    if (w.toolWindow) exStyle |= WS_EX_TOOLWINDOW;
    if (w.maximize) style |= WS_MAXIMIZE;
    if (w.notitle) w.child = 1;
    DWORD kind = w.child ? WS_CHILD : WS_POPUP;
    if (w.borderStyle == 4 && w.child) {
        style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU | WS_DLGFRAME | WS_BORDER);
        style |= WS_THICKFRAME;
        exStyle = WS_EX_CLIENTEDGE;
    }
    if (w.noSizing || w.borderStyle != 0) remove |= WS_THICKFRAME;
    if (w.hidden) remove |= WS_VISIBLE;
    if (w.resizable && !w.noSizing) {
        remove &= ~WS_THICKFRAME;
        style |= WS_THICKFRAME;
    }
    style = (kind | style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) & ~remove;

    int32_t x = request.x, y = request.y, width = request.width, height = request.height;
    if (w.borderStyle == 5) x = y = 0;
    if (w.innerSize) {
        RECT frame{0, 0, 0, 0};
        if (AdjustWindowRectEx(&frame, style, FALSE, exStyle)) {
            // Saturated: a size held to the limit never comes near it, any other size cannot wrap.
            auto outer = [](int32_t inner, LONG low, LONG high) {
                return static_cast<int32_t>(std::min<int64_t>(int64_t{inner} + high - low, INT32_MAX));
            };
            width = outer(width, frame.left, frame.right);
            height = outer(height, frame.top, frame.bottom);
            w.insetTop = -frame.top;
            w.insetLeft = -frame.left;
        }
    }
    if (w.layered) exStyle |= WS_EX_LAYERED;
    request.beingBuilt = 1;

    const char* className = w.noCursor      ? "ce_UserWinNoCursor"
                            : w.doubleClick ? "ce_UserWinDblClk"
                            : w.dropShadow  ? "ce_UserWinDS"
                                            : "ce_UserWin";
    HWND owner = w.noOwner ? nullptr : window->ParentHandle();
    HWND hwnd = CreateWindowExA(exStyle, className, w.title.GetText() ? w.title.GetText() : "", style, x, y,
                                width, height, owner, nullptr, m_instance, &request);

    request.beingBuilt = 0;
    w.transparent = 0;
    if (CRecordPin record = FindControlByHwnd(hwnd, false)) {
        record->beingBuilt = 0;
        record->win.transparent = 0;
        const char* font = record->win.fontText.GetTextOrNull();
        if (font != nullptr && record->win.engineWindow != nullptr)
            record->win.engineWindow->GetFont(font, nullptr, 0);
    }
    if (hwnd != nullptr) {
        w.handle = hwnd;
        return;
    }
    // Creation failed: no record refers to the engine window yet.
    window->Destroy();
    delete window;
    w.engineWindow = nullptr;
    request.creationFailed = 1;
}

}  // namespace Corv

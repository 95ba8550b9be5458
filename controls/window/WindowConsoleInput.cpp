// The console input line of a window: an edit box shown at the text cursor, the entry tested and
// echoed into the text flow; the integer and floating-point readers built on it.
//
// Runs on the caller's thread and waits in the engine's event wait. The engine deletes a window
// object (and the boxes it made) on the GUI thread when its Win32 window is destroyed; the waits
// therefore hold the window's live token and touch nothing of the window once it has died.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "controls/kinds/EditBox.h"
#include "core/FloatNarrowing.h"
#include "core/NumberText.h"
#include "engine/base/EngineMessage.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/FloatEntry.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "window/ConsoleInputSettings.h"
#include "window/Window.h"
#include "window/internal/WakeOnDestroy.h"

namespace Corv {

namespace {

constexpr const char* kInputTitle = "Get Console Input";
constexpr int32_t kTextWidth = 200;
constexpr int32_t kIntegerChars = 10;
constexpr int32_t kFloatChars = 15;
constexpr int32_t kCreateWidth = 500;

bool Alive(const std::shared_ptr<const std::atomic<bool>>& token) {
    return token && token->load();
}

bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// The C library's integer reading, saturated to 32 bits.
int32_t ReadInteger(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool Blank(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// The edit box's creation options for the kind, in their order.
ckwList<8> BoxOptions(const kwTable& table, int32_t kind) {
    ckwList<8> options;
    options.Add(kw::Hidden(true));
    if (!Flag(table, kwId::NoBlanks)) options.Add(kw::TempEmptyOk(true));
    options.Add(kw::NoExdent(true));
    if (kind == ConsoleInputState::kFloat)
        options.Add(kw::FloatsOnly(true));
    else if (kind == ConsoleInputState::kInteger)
        options.Add(kw::NumbersOnly(true));
    else
        options.Add(kw::AutoScroll(true));
    options.Add(Flag(table, kwId::NoBorder) ? kw::NoBorder(true) : kw::Border(true));
    return options;
}

std::string FormatLimit(double value, int32_t kind) {
    char text[64];
    if (kind == ConsoleInputState::kInteger)
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(value));
    else
        std::snprintf(text, sizeof text, "%.8g", value);
    return text;
}

// The message of a refused entry.
std::string RefusalText(int32_t kind, const ConsoleInputSettings& s) {
    std::string text = "Please Enter a ";
    text += kind == ConsoleInputState::kInteger ? "valid integer value"
            : kind == ConsoleInputState::kFloat ? "valid floating-point value"
                                                : "String";
    if (kind != ConsoleInputState::kText && s.minSet && s.maxSet) {
        const bool integer = kind == ConsoleInputState::kInteger;
        text += " between " + FormatLimit(integer ? s.intMin : s.floatMin, kind);
        text += " and " + FormatLimit(integer ? s.intMax : s.floatMax, kind);
    }
    return text + " and then press RETURN to continue.";
}

// Whether the entry passes. A float entry must be a number, range or not. Floating-point limits
// arrive in single precision, so a float entry is compared at that precision: the entry 0.1 is
// inside the limit 0.1.
bool Accepts(std::string& entry, const std::string& startText, int32_t kind, const ConsoleInputSettings& s) {
    if (entry.empty() && !startText.empty()) entry = startText;
    if (entry.empty()) return s.allowEmpty;
    if (kind == ConsoleInputState::kFloat) {
        const std::optional<double> value = ReadFloatEntry(entry);
        if (!value) return false;
        if (!(s.minSet && s.maxSet)) return true;
        const float x = NarrowToFloat(*value);
        return x >= static_cast<float>(s.floatMin) && x <= static_cast<float>(s.floatMax);
    }
    if (!(s.minSet && s.maxSet)) return true;
    if (kind == ConsoleInputState::kInteger) {
        const int32_t n = ReadInteger(entry.c_str());
        return n >= s.intMin && n <= s.intMax;
    }
    return true;
}

}  // namespace

ConsoleInputState& CWindow::ConsoleInputData() {
    if (!m_consoleInput) m_consoleInput = std::make_shared<ConsoleInputState>();
    return *m_consoleInput;
}

CTextString CWindow::ConsoleInput(const ckw& options, const char* startText) {
    CTextString result;
    if (!Usable()) return result;
    CHold hold(*this);  // the window may be destroyed while the caller waits
    const std::shared_ptr<const std::atomic<bool>> alive = GetLiveToken();
    m_engine->Windows().UpdateAllWindowsForced();
    kwTable table;
    kwTable::Fill(options, table);
    ConsoleInputState& state = ConsoleInputData();
    const int32_t kind = state.nextKind;
    state.nextKind = ConsoleInputState::kText;
    const std::string start = startText != nullptr ? startText : "";
    const bool borderless = Flag(table, kwId::NoBorder);

    // The box, made for this call and deleted at its end. This call owns the handle (the engine
    // does not free it with the window), so a window destroyed meanwhile leaves a handle whose
    // operations answer "not usable" instead of a freed one.
    std::unique_ptr<CEditBox> owned = std::make_unique<CEditBox>();
    owned->Binding().keptByCaller = true;
    CEditBox* box = NewInputBox(owned.get(), 0, 0, kCreateWidth, 0, nullptr, BoxOptions(table, kind));
    if (box != owned.get() || !box->IsAttached()) return result;
    state.editBox = box;
    struct ForgetBox {
        ConsoleInputState& state;
        ~ForgetBox() { state.editBox = nullptr; }
    } forgetBox{state};
    const std::shared_ptr<const std::atomic<bool>> boxAlive = box->GetLiveToken();

    // The settings: the box's colours from the window, the window's input colours and border, the
    // options, then the stored settings with the options again.
    ConsoleInputSettings s;
    s.CopyFrom(state.storedInput);
    s.useStored = false;
    box->UseWindowColors(&s.background, &s.text);
    if (state.inputBackground >= 0) s.background = state.inputBackground;
    if (state.inputText >= 0) s.text = state.inputText;
    s.borderStyle1 = state.borderStyle == 1;
    s.borderStyle2 = state.borderStyle == 2;
    GetConsoleInputOptions(s, table);
    s.allowEmpty = !Flag(table, kwId::NoBlanks);
    if (s.useStored) {
        s.CopyFrom(state.storedInput);
        GetConsoleInputOptions(s, table);
        s.allowEmpty = !Flag(table, kwId::NoBlanks);
    }

    const int32_t charWidth = GetCharWidth();
    int32_t width = kind == ConsoleInputState::kText      ? kTextWidth
                    : kind == ConsoleInputState::kInteger ? kIntegerChars * charWidth
                                                          : kFloatChars * charWidth;
    if (s.widthChars > 0) width = s.widthChars * charWidth;
    if (s.width > width) width = s.width;
    int32_t pad = 1;
    if (!borderless && (s.borderStyle1 || s.borderStyle2))
        pad = GetSystemMetrics(s.borderStyle1 ? SM_CXBORDER : SM_CXEDGE) / 2;

    // The label, then the place of the box; the text scrolls up when the box would not fit.
    if (s.label[0] != 0) Write(s.label);
    const POINT cursor = Cursor();
    const int32_t x = s.xPixels != 0 ? s.xPixels : s.column != 0 ? s.column * charWidth : cursor.x;
    int32_t y = cursor.y - (borderless ? 0 : pad / 2 + 1);
    const int32_t height = GetFontHeight() + 2 + 2 * pad;
    const int32_t windowHeight = GetWindowHeight();
    if (y >= windowHeight - height) {
        CEngineWindow::ScrollText(m_data, y + height - windowHeight + 3, true);
        y = windowHeight - height - 3;
    }
    const int32_t lineY = Cursor().y;

    box->SetLocation(x, y);
    state.storedInput.CopyFrom(s);
    COLORREF background = RGB(255, 255, 255), text = RGB(0, 0, 0);
    if (s.useColours) {
        if (s.background >= 0) background = static_cast<COLORREF>(s.background);
        if (s.text >= 0) text = static_cast<COLORREF>(s.text);
    }
    if (s.whiteOnBlack) background = RGB(255, 255, 255), text = RGB(0, 0, 0);
    box->SetBgColor(background);
    box->SetTextColor(text);
    const RecordId boxId = box->Binding().RecordIdOf();
    m_engine->Controls().EditBoxSetBorder(boxId, s.borderStyle1 && !borderless);
    m_engine->Controls().EditBoxSetNumbersOnly(boxId, kind != ConsoleInputState::kText);
    m_engine->Controls().EditBoxSetAutoHScroll(boxId, s.autoScroll || kind == ConsoleInputState::kText);
    box->ClearText();
    box->SetFont(GetCurrentFont());
    box->SetSize(width, height);
    box->Redraw();
    if (!start.empty()) box->SetText(start.c_str());
    box->Show(true);

    std::string entry;
    bool tested = false;
    bool destroyed = false;
    {
        CWakeOnDestroy wake(*this);
        tested = RunInputCycle(*box, alive, boxAlive, kind, s, start, entry);
        destroyed = wake.Destroyed();
    }
    if (destroyed || !Alive(alive)) return CTextString(entry.c_str());
    if (!tested && Alive(boxAlive)) entry = box->GetText();
    result = entry.c_str();
    state.editBox = nullptr;
    owned.reset();  // the control goes with its handle
    EchoInput(x, lineY, width, entry.c_str());
    EndInputLine(x, width, s);
    return result;
}

bool CWindow::WaitInputEvent(const LiveToken& alive) {
    if (!Alive(alive) || !Usable()) return false;
    m_data->Updates().MarkDrawn();
    m_data->PacedUpdate(0, false, false);
    // The window object may be deleted (on the GUI thread) while this waits: only the token is
    // looked at afterwards.
    const int answer = m_engine->Windows().WaitForWindowEvent(m_windowNumber);
    return answer == 0 && Alive(alive);
}

// Step 9: focus, wait for Return, test; a refused entry says why and asks again. True with a tested
// entry; false when the window closed, its close button was pressed or it was hidden.
bool CWindow::RunInputCycle(CEditBox& box, const LiveToken& alive, const LiveToken& boxAlive, int32_t kind,
                            const ConsoleInputSettings& s, const std::string& start, std::string& entry) {
    for (;;) {
        ClearCloseRequest();
        SendMessageW(m_hwnd, kEngineMessage, kSubSetForeground, reinterpret_cast<LPARAM>(m_hwnd));
        SendMessageW(m_hwnd, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(box.GetWindowHandle()));
        for (;;) {
            if (WindowClosing() || CloseButtonPressed(false) || !isVisible() || !Alive(boxAlive))
                return false;
            if (box.ReturnPressed(false)) break;
            if (!WaitInputEvent(alive)) return false;
        }
        entry = box.GetText();
        if (Accepts(entry, start, kind, s)) return true;
        MessageBoxA(m_hwnd, RefusalText(kind, s).c_str(), kInputTitle, MB_OK | MB_ICONINFORMATION);
        if (!Alive(alive)) return false;
        // The refused entry is selected whole, so that what is typed next replaces it.
        if (Alive(boxAlive)) SendMessageW(box.GetWindowHandle(), EM_SETSEL, 0, -1);
    }
}

// Step 11: the entry written where the box stood, in the input colours when they differ from the
// window's background.
void CWindow::EchoInput(int32_t x, int32_t y, int32_t width, const char* text) {
    if (!Usable()) return;
    SetCursor(x, y);
    const ConsoleInputState& state = ConsoleInputData();
    const RgbColor windowBackground = GetBkColor();
    if (state.inputBackground >= 0 &&
        static_cast<uint32_t>(state.inputBackground) != windowBackground.ToColorRef()) {
        const RgbColor background = RgbColor::FromColorRef(static_cast<uint32_t>(state.inputBackground));
        const RgbColor2 fill = RgbColor2::FromRgb(background);
        FillRectangleFast(x, y, width, GetFontHeight(), fill, fill);
        ckwList<2> colours;
        colours.Add(kw::bgColor(background));
        if (state.inputText >= 0)
            colours.Add(kw::fgColor(RgbColor::FromColorRef(static_cast<uint32_t>(state.inputText))));
        Write(text, colours);
    } else {
        Write(text);
    }
}

// Step 12: the line feeds after the entry; -1 keeps the cursor on the line after the box.
void CWindow::EndInputLine(int32_t x, int32_t width, const ConsoleInputSettings& s) {
    if (!Usable()) return;
    if (s.lineFeeds >= 0) {
        const int32_t feeds = (s.lineFeeds == 0 && s.extraLine ? 1 : s.lineFeeds) + 1;
        for (int32_t i = 0; i < feeds; ++i) WriteNewline();
    } else if (s.lineFeeds == -1) {
        SetCursor(x + width, kUnsetCoordinate);
    }
    Update();
}

int32_t CWindow::ConsoleGetInteger(const char* prompt, const ckw& options) {
    if (!Usable()) return 0;
    CHold hold(*this);  // the window may be destroyed while the caller waits
    if (prompt != nullptr && *prompt != 0) Write(prompt);
    kwTable table;
    kwTable::Fill(options, table);
    std::string start;
    bool hasDefault = true;
    int32_t fallback = 0;
    if (const int32_t* value = table.Get<int32_t>(kwId::Default))
        fallback = *value;
    else if (const float* valueF = table.Get<float>(kwId::DefaultF);
             valueF != nullptr && std::isfinite(*valueF))
        fallback = ReadInteger(std::to_string(*valueF).c_str());
    else
        hasDefault = false;
    if (hasDefault) start = std::to_string(fallback);
    ConsoleInputData().nextKind = ConsoleInputState::kInteger;
    const CTextString entry = ConsoleInput(options, hasDefault ? start.c_str() : nullptr);
    const char* text = entry.GetText();
    return !Blank(text) ? ReadInteger(text) : fallback;
}

double CWindow::ConsoleGetFloat(const char* prompt, const ckw& options) {
    if (!Usable()) return 0;
    CHold hold(*this);  // the window may be destroyed while the caller waits
    if (prompt != nullptr && *prompt != 0) Write(prompt);
    kwTable table;
    kwTable::Fill(options, table);
    // The default as given, shown in the box as the number it is.
    bool hasDefault = true;
    double fallback = 0;
    if (const auto* given = table.Get<kwValue::GivenReal>(kwId::DefaultF))
        fallback = given->given;
    else if (const int32_t* value = table.Get<int32_t>(kwId::Default))
        fallback = *value;
    else
        hasDefault = false;
    const std::string start = hasDefault ? ShortestNumberText(fallback) : std::string();
    ConsoleInputData().nextKind = ConsoleInputState::kFloat;
    const CTextString entry = ConsoleInput(options, hasDefault ? start.c_str() : nullptr);
    const char* text = entry.GetText();
    if (Blank(text)) return fallback;
    // The tested entry is a number; the text of a window closed meanwhile may be none.
    return ReadFloatEntry(text).value_or(fallback);
}

}  // namespace Corv

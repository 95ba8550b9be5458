// The continue button of a window: a push button in the text flow (or at a placement) that holds
// the caller until it is pressed or the window closes; the exit button built on it.
//
// Runs on the caller's thread and waits in the engine's event wait, holding the window's live
// token like the console input line (WindowConsoleInput.cpp).
#include <memory>
#include <string>

#include "controls/creation/ControlCreation.h"
#include "controls/kinds/Button.h"
#include "core/SmallText.h"
#include "engine/records/StyleTable.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/Placement.h"
#include "platform/base/Text.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/ConsoleInputSettings.h"
#include "window/Window.h"
#include "window/internal/WakeOnDestroy.h"

namespace Corv {

namespace {

constexpr const char* kContinueText = "   Continue   ";
constexpr const char* kExitText = "  Program Finished. Press Button to Continue  ";
constexpr const char* kDefaultStyle = "DefaultSmall";
constexpr const char* kButtonName = "Sys Button";

// Where the button goes: vertical 0 top, 1 bottom, 3 at the cursor; horizontal 0 left, 1 right,
// 2 centre, 3 at the cursor.
struct ButtonPlacement {
    int32_t vertical = 3;
    int32_t horizontal = 3;
};

ButtonPlacement PlacementModes(int32_t placement) {
    switch (placement) {
        case Placement::Center:
            return {3, 2};
        case Placement::TopLeft:
            return {0, 0};
        case Placement::TopCenter:
            return {0, 2};
        case Placement::TopRight:
            return {0, 1};
        case Placement::RightCenter:
            return {3, 1};
        case Placement::BottomCenter:
            return {1, 2};
        case Placement::LeftCenter:
            return {3, 0};
        case Placement::CenterX:
            return {3, 2};
        default:
            return {3, 3};
    }
}

// Whether a user's close has taken the window out of sight: hidden, with its close request pending
// or its close button pressed (a window kept open on close records only the press). Nobody can
// press a button in it any more, so a wait for one would never end.
bool ClosedOutOfSight(CEngineWindow* target) {
    if (target == nullptr || IsWindowVisible(target->Handle())) return false;
    return CEngineWindow::IsClosing(target) || CEngineWindow::CloseButtonPressed(target, true);
}

}  // namespace

bool CWindow::ContinueButton(int32_t x, int32_t y, const char* text, const ckw& options) {
    if (!Usable()) return false;
    CHold hold(*this);  // the window may be destroyed while the caller waits
    const std::shared_ptr<const std::atomic<bool>> alive = GetLiveToken();
    m_engine->Windows().UpdateAllWindowsForced();
    if (WindowClosing() || ClosedOutOfSight(CloseTargetData())) return false;
    kwTable table;
    kwTable::Fill(options, table);
    ConsoleInputState& state = ConsoleInputData();
    ConsoleInputSettings s;
    GetConsoleInputOptions(s, table);
    if (text == nullptr || *text == 0) text = kContinueText;
    const ButtonPlacement modes = PlacementModes(
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false));

    // The style: a style the engine knows by that name, else a colour for the button's face.
    const char* style = kDefaultStyle;
    RgbColor face;
    bool faceGiven = false;
    const char* styleText = s.style.GetText();
    if (*styleText != 0) {
        CSmallText buttonStyle;
        LookupStyleValue(m_engine->Styles(), styleText, 0, buttonStyle);
        if (buttonStyle.GetText() != nullptr)
            style = styleText;
        else
            faceGiven = GetColorOrName(nullptr, &styleText, face);
    }

    ckwList<4> buttonOptions;
    buttonOptions.Add(kw::Hidden(true)).Add(kw::Style(style)).Add(kw::Name(kButtonName));
    if (faceGiven) buttonOptions.Add(kw::bgColor(face));
    // This call owns the handle (the engine does not free it with the window): a window destroyed
    // meanwhile leaves a handle that answers "not usable" instead of a freed one.
    std::unique_ptr<CButton> owned = std::make_unique<CButton>();
    owned->Binding().keptByCaller = true;
    const std::wstring wide = Platform::Utf8ToWide(text);
    CButton* button =
        NewButton(owned.get(), kCreatePushButton, 0, 0, 0, GetFontHeight() + 4, wide.c_str(), buttonOptions);
    if (button != owned.get() || !button->IsAttached()) return false;
    state.systemButton = button;
    struct ForgetButton {
        ConsoleInputState& state;
        ~ForgetButton() { state.systemButton = nullptr; }
    } forgetButton{state};
    const std::shared_ptr<const std::atomic<bool>> buttonAlive = button->GetLiveToken();
    button->SetFont(GetCurrentFont());
    if (s.useStored) s.CopyFrom(state.storedButton);
    state.storedButton.CopyFrom(s);

    COLORREF textColour = GetSysColor(COLOR_BTNTEXT), faceColour = GetSysColor(COLOR_BTNFACE);
    if (s.useColours) {
        textColour = GetBkColor().ToColorRef();
        faceColour = GetFgColor().ToColorRef();
    }
    button->SetTextColor(textColour);
    if (!faceGiven) button->SetBgColor(faceColour);
    if (s.width > 20) button->SetSize(s.width, 0);
    // Placed before it is shown, so it never appears at the corner first.
    const PackedPair size = button->GetSize();
    const POINT place = PlaceContinueButton(SIZE{PackedLow(size), PackedHigh(size)}, x, y, modes.vertical,
                                            modes.horizontal, s);
    button->SetLocation(place.x, place.y);
    button->Show(true);
    if (s.label[0] != 0) Write(s.label);
    Update();
    button->SetFocus();

    // Until pressed (the press consumed) or the window (or its form's window) closes or is hidden by
    // its close button.
    {
        CWakeOnDestroy wake(*this);
        while (!wake.Destroyed() && !WindowClosing() && !ClosedOutOfSight(CloseTargetData()) &&
               buttonAlive->load() && !button->Pressed(false))
            if (!WaitInputEvent(alive) || wake.Destroyed()) break;
        if (wake.Destroyed()) return true;
    }
    if (!alive->load()) return true;

    const int32_t feeds = s.lineFeeds > 0 ? s.lineFeeds : (s.lineFeeds == 0 && s.extraLine ? 1 : 0);
    for (int32_t i = 0; i < feeds; ++i) WriteNewline();
    state.systemButton = nullptr;
    owned.reset();
    Update();
    return true;
}

// Step 8: the button's place from the position, the placement modes and the settings; the text
// scrolls up when the button would not fit.
POINT CWindow::PlaceContinueButton(SIZE button, int32_t x, int32_t y, int32_t vertical, int32_t horizontal,
                                   const ConsoleInputSettings& s) {
    const int32_t w = button.cx, h = button.cy;
    const int32_t clientWidth = GetWindowWidth(), clientHeight = GetWindowHeight();
    const POINT cursor = Cursor();
    if (x == kAtCursor) x = cursor.x;
    if (x != 0) x += 5;
    if (s.centreX || s.centreX2) x = (clientWidth - w) / 2;
    if (horizontal == 0) x = 0;
    if (horizontal == 1) x = clientWidth - w - 10;
    if (horizontal == 2) x = (clientWidth - w) / 2;
    if (s.atBottom) {
        y = clientHeight - h - 3;
    } else {
        y = (y == kAtCursor ? cursor.y : y) - 2;
    }
    if (vertical == 0) y = 0;
    if (vertical == 1) y = clientHeight - h - 3;
    if (y >= clientHeight - h) {
        CEngineWindow::ScrollText(m_data, y - (clientHeight - h) + 3, true);
        y = clientHeight - h - 3;
    }
    return POINT{x, y};
}

int32_t CWindow::ExitButton(const char* text) {
    if (!Usable()) return 0;
    // The close request is cleared so that a window still on screen after a close shows the button
    // and waits for it; one the close took out of sight ends the call at once, as a destroyed one.
    if (ClosedOutOfSight(CloseTargetData())) return 0;
    ClearCloseRequest();
    ContinueButton(kAtCursor, kAtCursor, text != nullptr && *text != 0 ? text : kExitText,
                   kw::JustBottomCenter(true));
    return 0;
}

}  // namespace Corv

// CDialogHelper: message splitting, the common frame of the modal message dialogs, Info, OkCancel,
// YesNo, YesNoCancel and the please-wait window. The entry dialogs are in EntryDialogs.cpp.
#include "toolkit/DialogHelper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/host/EngineCore.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "options/OptionString.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "toolkit/DialogLayout.h"
#include "window/ClampedPosition.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Shows modal message dialogs built on a CDialogLayout and keeps one long-lived please-wait
// window. A modal call goes through Prepare, adds its buttons, lays out, draws and runs the
// dialog, and reads the pressed button before Free discards the items. The please-wait calls share
// one PleaseWaitState that outlives the window's closing; they enter through OnGuiThread, and the
// steps behind it assume that thread. Both kinds split their message with SplitDialogMessage.
// Attach has to come first: without an owner and an engine no dialog opens and the calls return
// their fallback values.
constexpr int32_t kBarHeight = 15;
constexpr RgbColor kBarBackground{21, 57, 142};
constexpr RgbColor kBarFill{70, 140, 250};
constexpr size_t kProgressTextLimit = 98;

// An option that is absent counts the same as one given as false.
bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte left out; while it is a continuation byte the cut would fall
    // inside a character, so the end moves back. With limit 98 and a two-byte character at bytes
    // 97 and 98, end goes from 98 to 97 and the whole character is dropped.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

// The first line of text (without a CR before its line end) and what follows the line end; no rest
// when there is no line end.
std::pair<std::string_view, std::string_view> FirstLine(std::string_view text, bool* broken) {
    const size_t end = text.find('\n');
    *broken = end != std::string_view::npos;
    // Text that ends right at its line end also has an empty rest, so `broken` is what tells the
    // two cases apart.
    if (!*broken) return {text, {}};
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return {line, text.substr(end + 1)};
}

// An absent option and a null text both become "", so callers can build a std::string from the
// result without a check.
const char* TextOf(const kwTable& table, kwId id) {
    const char* const* text = table.Get<const char*>(id);
    return text != nullptr && *text != nullptr ? *text : "";
}

}  // namespace

// "+Save\nDone\nTwo files written" gives the title "Save", the heading "Done" and the body "Two
// files written". A null message gives three empty parts.
DialogMessage SplitDialogMessage(const char* message) {
    DialogMessage split;
    std::string_view text = message != nullptr ? message : "";
    if (!text.empty() && text.front() == '+') {
        bool broken = false;
        auto [line, rest] = FirstLine(text.substr(1), &broken);
        // A "+" line counts as a title only when something follows it. "+Save" or "+Save\n" alone
        // stays whole, so the heading becomes "+Save" with its plus sign and the dialog still has
        // a text.
        if (broken && !rest.empty()) {
            split.title = Cut(line, CDialogHelper::kBodyLimit);
            text = rest;
        }
    }
    bool broken = false;
    auto [heading, body] = FirstLine(text, &broken);
    split.heading = Cut(heading, CDialogHelper::kHeadingLimit);
    split.body = Cut(body, CDialogHelper::kBodyLimit);
    return split;
}

// ---- The please-wait window's state ----------------------------------------------------------------

struct CDialogHelper::PleaseWaitState {
    CDialogLayout layout;
    bool templated = false;  // the host's template was copied in (before the first window)
    // The progress bar, made once and kept hidden between the windows that have one, so a program
    // that opens and closes the window in a loop does not pile up bars.
    CWindow* bar = nullptr;
    // The bar is a plain pointer to a window that can go away by itself; this token tells whether
    // it may still be used.
    std::shared_ptr<const std::atomic<bool>> barAlive;
    bool barShown = false;  // the window now open has the bar
    // In pixels. OpenPleaseWait sets it before the first drawing, because SetProgressOnGui scales
    // the percentage and centres the text by it.
    int32_t barWidth = 0;
    // Borrowed: the layout's item owns the button, and clearing the items destroys it.
    CDialogButton* cancel = nullptr;  // the layout's Cancel button; null when none

    // KeptBar finds a bar that can be used again even while hidden, whereas Bar answers only for
    // the window now open. Drawing and closing go through Bar, reopening through KeptBar.
    CWindow* KeptBar() const { return bar != nullptr && barAlive && barAlive->load() ? bar : nullptr; }
    CWindow* Bar() const { return barShown ? KeptBar() : nullptr; }
};

// ---- The helper -----------------------------------------------------------------------------------

CDialogHelper::CDialogHelper() = default;
CDialogHelper::~CDialogHelper() = default;

void CDialogHelper::Attach(CWindow* owner, CEngineCore* engine) {
    m_owner = owner;
    m_engine = engine;
}

bool CDialogHelper::Usable() const {
    return m_owner != nullptr && m_engine != nullptr && m_owner->isValid();
}

// Keeps the address of the caller's pointer, not the text. OptionText follows it at each read, so
// a text exchanged later is seen, and the holder has to stay valid as long as the helper may read
// it.
void CDialogHelper::SetOptionString(const char* const* holder) {
    m_optionText = holder;
    if (Usable()) m_owner->SetOptionString(holder);
}

const char* CDialogHelper::OptionText() const {
    return m_optionText != nullptr ? *m_optionText : nullptr;
}

const char* CDialogHelper::ProgramName() const {
    CWinEngineHost* host = m_owner != nullptr ? m_owner->GetEngineHost() : nullptr;
    const char* name = host != nullptr ? host->programName.GetTextOrNull() : nullptr;
    return name != nullptr ? name : "";
}

// An owner that cannot be used counts as closing. The test also comes first because the lines
// after it dereference m_owner.
bool CDialogHelper::OwnerClosing() const {
    if (!Usable()) return true;
    CWindow* parent = m_owner->GetParentWindow();
    return m_owner->WindowClosing() || (parent != nullptr && parent->WindowClosing());
}

// Open runs before the items are added, since it clears the layout's items and AddIcon needs the
// engine that Open takes from the window.
void CDialogHelper::PrepareLayout(CDialogLayout& layout, const char* message, const ckw& options,
                                  int32_t defaultIcon) {
    layout.Open(m_owner, false);
    kwTable table;
    kwTable::Fill(options, table);
    const DialogMessage split = SplitDialogMessage(message);

    DialogLayoutSettings& settings = layout.Settings();
    settings.textSideMargin = 15;
    if (Usable()) {
        settings.fontClass[1] = m_owner->GetFont("arial,17");
        settings.fontClass[2] = m_owner->GetFont("arial,13");
    }
    layout.AddText(1, split.heading.c_str(), 2);
    if (!split.body.empty()) layout.AddText(2, split.body.c_str(), 2);

    int32_t icon = defaultIcon;
    // The tests run in rising priority: with several icon options set, IconInfo beats IconStop,
    // which beats IconWarning, and each of them beats the caller's default.
    if (Flag(table, kwId::IconWarning)) icon = kDialogIconWarning;
    if (Flag(table, kwId::IconStop)) icon = kDialogIconStop;
    if (Flag(table, kwId::IconInfo)) icon = kDialogIconInfo;
    if (icon != kDialogIconNone) layout.AddIcon(icon);

    // The first candidate that is not empty becomes the caption: the Title option, then the
    // message's "+" title, then WinTitle, then the program name. If all four are empty no caption
    // item is added.
    for (std::string candidate : {std::string(TextOf(table, kwId::Title)), split.title,
                                  std::string(TextOf(table, kwId::WinTitle)), std::string(ProgramName())}) {
        candidate = Cut(candidate, kCaptionLimit);
        if (!candidate.empty()) {
            layout.AddCaption(candidate.c_str());
            break;
        }
    }
}

bool CDialogHelper::Prepare(CDialogLayout& layout, const char* message, const ckw& options, const char* title,
                            int32_t icon) {
    // A null or empty message opens nothing, and the callers turn this false into their own "no"
    // result.
    if (!Usable() || message == nullptr || *message == 0) return false;
    // The template replaces the whole settings, so it has to come before PrepareLayout, which
    // opens the window with the template's creation size and then sets its own margin and two
    // fonts.
    layout.Settings() = CDialogLayout::Template(m_owner->GetEngineHost());
    ckwList<20> chain;
    chain.Add(kw::WinTitle(title)).Add(options);
    PrepareLayout(layout, message, chain, icon);
    return true;
}

void CDialogHelper::Info(const char* message, const ckw& options) {
    CDialogLayout layout;
    if (!Prepare(layout, message, options, "Info Window Dialog", kDialogIconInfo)) return;
    layout.AddButton(kDialogOk);
    layout.Layout();

    kwTable table;
    kwTable::Fill(options, table);
    const int32_t* padX = table.Get<int32_t>(kwId::PadX);
    const int32_t* padY = table.Get<int32_t>(kwId::PadY);
    const int32_t offsetX = padX != nullptr ? *padX : 0;
    const int32_t offsetY = padY != nullptr ? *padY : 0;
    int32_t placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    // Centring on one axis counts as no placement, as Layout has already centred the window
    // horizontally and put it a little above the middle.
    if (placement == Placement::CenterX || placement == Placement::CenterY) placement = Placement::None;
    const bool placed = offsetX != 0 || offsetY != 0 || placement >= 2;

    // Draw gets the opposite of `placed`; a placed dialog is moved and then shown by the branch
    // below.
    layout.Draw(m_engine, !placed);
    CWindow* window = layout.Window();
    if (window != nullptr) window->SetTopMost(true);
    if (placed && window != nullptr) {
        const PackedPair desktop = window->GetDesktopSize();
        const PackedPair outer = window->GetWindowSize(true);
        const int32_t W = PackedLow(desktop), H = PackedHigh(desktop);
        const int32_t w = PackedLow(outer), h = PackedHigh(outer);
        // Starts from the position Layout computed, so an axis that a placement does not set keeps
        // it: TopCenter changes y and leaves x centred.
        int32_t x = layout.Settings().x, y = layout.Settings().y;
        switch (placement) {
            case Placement::TopLeft:
                x = 200, y = 200;
                break;
            case Placement::TopCenter:
                y = 200;
                break;
            case Placement::TopRight:
            case Placement::RightCenter:
                x = W - w - 201;
                break;
            case Placement::BottomRight:
                // On a 1920 x 1080 desktop a 330 x 125 window goes to x = 1920 - 330 - 201 = 1389
                // and y = 1080 - 125 - 201 = 754.
                x = W - w - 201, y = H - h - 201;
                break;
            case Placement::BottomCenter:
                y = H - h - 201;
                break;
            case Placement::BottomLeft:
                x = 200, y = H - h - 201;
                break;
            case Placement::LeftCenter:
                x = 200;
                break;
            default:
                break;
        }
        window->SetPos(ClampedPosition(x, offsetX), ClampedPosition(y, offsetY));
        window->Show(true);
        if (CDialogButton* ok = layout.FindButton(kDialogOk)) ok->Focus();
    }
    layout.RunModal();
    layout.Free();
}

bool CDialogHelper::OkCancel(const char* message, const ckw& options) {
    CDialogLayout layout;
    if (!Prepare(layout, message, options, "Window Dialog", kDialogIconInfo)) return false;
    layout.AddButton(kDialogOk);
    layout.AddButton(kDialogCancel);
    layout.Layout();
    layout.Draw(m_engine, true);
    layout.RunModal();
    // Has to be read before Free, which destroys the buttons and with them the answer. A dialog
    // ended without Ok gives false.
    const bool ok = layout.ButtonPressed(kDialogOk);
    layout.Free();
    return ok;
}

bool CDialogHelper::YesNo(const char* message, const ckw& options) {
    if (!Usable()) return false;
    // Cleared before Prepare can fail, so a call that opens no dialog does not leave the answer of
    // an earlier one behind.
    m_cancelled = false;
    CDialogLayout layout;
    if (!Prepare(layout, message, options, "Info Window Dialog", kDialogIconQuestion)) return false;
    kwTable table;
    kwTable::Fill(options, table);
    const bool withCancel = Flag(table, kwId::Keyword225);
    layout.AddButton(kDialogYes);
    layout.AddButton(kDialogNo);
    if (withCancel) {
        layout.SetButtonGap(0);
        layout.AddButton(kDialogCancel);
    }
    layout.Layout();
    layout.Draw(m_engine, true);
    layout.RunModal();
    // Without the Cancel button ButtonPressed finds no such item and returns false, so the flag
    // stays clear.
    m_cancelled = layout.ButtonPressed(kDialogCancel);
    const bool yes = layout.ButtonPressed(kDialogYes);
    layout.Free();
    return yes;
}

int32_t CDialogHelper::YesNoCancel(const char* message, const ckw& options) {
    // Checked here as well because YesNo returns on an unusable owner before it resets
    // m_cancelled; the flag read below would then belong to an earlier dialog.
    if (!Usable()) return 2;
    ckwList<20> chain;
    chain.Add(kw::Keyword225(true)).Add(options);
    const bool yes = YesNo(message, chain);
    if (m_cancelled.load()) return 2;
    return yes ? 1 : 0;
}

// ---- The please-wait window -------------------------------------------------------------------------

// The window's state is used on the GUI thread only: each call runs there, directly when made on it;
// a caller on another thread waits in the engine's send and holds nothing of the helper meanwhile.
// A lock held across the window's own sends would stop the GUI thread (or a caller waiting to take
// the interpreter lock back) for good when a second thread asked for it.
template <class F>
auto CDialogHelper::OnGuiThread(F call) const -> decltype(call()) {
    using Result = decltype(call());
    // The value-initialised result, false or null, is what the caller gets when there is no engine
    // or when the call is dropped as nested.
    Result result{};
    // A call made while one is under way on the GUI thread (from a handler its sends ran) finds
    // the state half made: it does nothing.
    auto run = [&] {
        if (m_pleaseWaitRunning) return;
        m_pleaseWaitRunning = true;
        result = call();
        m_pleaseWaitRunning = false;
    };
    if (m_engine == nullptr) return result;
    // Sending by reference to `run` and `result` on this stack works because the send returns
    // after the function has run.
    if (CEngineCore::OnGuiThread())
        run();
    else
        m_engine->Windows().RunFunctionOnGuiThread([](void* data) { (*static_cast<decltype(run)*>(data))(); },
                                                   &run);
    return result;
}

void CDialogHelper::PleaseWait(const char* message, const ckw& options) {
    if (!Usable()) return;
    OnGuiThread([&] {
        OpenPleaseWait(message, options);
        // A dummy value: OnGuiThread stores the call's result in a variable, so the call cannot
        // return void.
        return true;
    });
}

void CDialogHelper::OpenPleaseWait(const char* message, const ckw& options) {
    // Closing first hides an old bar and clears barShown, so a window reopened without a progress
    // bar does not count as having one.
    ClosePleaseWaitOnGui();
    kwTable table;
    kwTable::Fill(options, table);
    if (!m_pleaseWait) m_pleaseWait = std::make_unique<PleaseWaitState>();
    PleaseWaitState& state = *m_pleaseWait;
    CDialogLayout& layout = state.layout;
    // While the window from the last time still lives its settings are kept; the template is
    // copied again once a new window has to be made.
    if (layout.Window() == nullptr) layout.Settings() = CDialogLayout::Template(m_owner->GetEngineHost());

    const bool withCancel = Flag(table, kwId::CancelOk);
    const bool withBar = Flag(table, kwId::ProgressBar);
    const char* titleOption = OptionString::GetOptionValue(OptionText(), "Title");
    const DialogMessage split = SplitDialogMessage(message);

    DialogLayoutSettings& settings = layout.Settings();
    settings.textSideMargin = 10;
    static constexpr int32_t kPlain[4] = {300, 600, 700, 800};
    static constexpr int32_t kWithBar[4] = {450, 750, 850, 950};
    // Windows with a bar start at 450 pixels instead of 300, which leaves the bar room for its
    // text.
    std::copy_n(withBar ? kWithBar : kPlain, 4, settings.presetWidth);
    settings.fontClass[0] = m_owner->GetFont("Arial,15");
    settings.fontClass[2] = m_owner->GetFont("Arial,12");
    if (!layout.Open(m_owner, false)) return;

    // The "Title" entry of the option text wins over the message's "+" title, then comes the
    // program name, and the fixed text makes sure there is a caption.
    std::string caption = titleOption != nullptr ? std::string(titleOption) : std::string();
    if (caption.empty()) caption = Cut(split.title, kCaptionLimit);
    if (caption.empty()) caption = Cut(ProgramName(), kCaptionLimit);
    if (caption.empty()) caption = "Please Wait";
    layout.AddCaption(caption.c_str());
    layout.AddIcon(kDialogIconInfo);
    layout.AddText(0, split.heading.empty() ? "Please Wait..." : split.heading.c_str(), 2);
    if (!split.body.empty()) layout.AddText(2, split.body.c_str(), 2);
    // The bar sits 10 pixels below the spacer's top and is 15 high, so it ends exactly at the
    // spacer's 25 pixels.
    if (withBar) layout.AddSpacer(25, "ProgressBar");
    if (withCancel) layout.AddButton(kDialogCancel);
    layout.Layout();

    // settings.width is the preset Layout just chose, so this cannot move above it. A width of 450
    // gives margins of 40 and a bar of 450 - 80 = 370 pixels.
    const int32_t margin = settings.width < 400 ? 20 : 40;
    state.barWidth = settings.width - 2 * margin;
    CWindow* dialog = layout.Window();
    if (withBar && dialog != nullptr) {
        const POINT spacer = layout.GetSpacerPos("ProgressBar");
        CWindow* bar = state.KeptBar();
        if (bar == nullptr) {
            bar = dialog->NewChildWindow(margin, spacer.y + 10, state.barWidth, kBarHeight, "",
                                         kw::NoSizing(true) + kw::Sunken(true) + kw::Child(true) +
                                             kw::Hidden(true) + kw::Keyword203(true));
            if (bar != nullptr && bar->isValid()) {
                state.bar = bar;
                state.barAlive = bar->GetLiveToken();
                bar->SetFont("Arial,13,bold");
                bar->SetNoTextScroll(true);
            }
        } else {
            bar->SetPos(margin, spacer.y + 10);
            bar->SetWindowSize(state.barWidth, kBarHeight, true);
        }
        // barShown is set before the drawing because SetProgressOnGui reaches the bar through
        // Bar(), which is null until then. The bar is drawn at 0% while hidden, so it does not
        // appear with its old contents.
        if (state.KeptBar() != nullptr) {
            state.barShown = true;
            SetProgressOnGui(0, nullptr);
            state.bar->Show(true);
        }
    }
    // Valid after Layout, which creates the control; null when the window has no Cancel button.
    state.cancel = layout.FindButton(kDialogCancel);
    settings.centreOnParent = true;
    layout.Draw(m_engine, false);
    if (state.cancel != nullptr) state.cancel->Show(true);
    if (dialog != nullptr) {
        dialog->SetTopMost(true);
        dialog->Show(true);
    }
    layout.NoteShown();
}

bool CDialogHelper::PleaseWaitCancelled(bool peek) {
    if (!Usable()) return false;
    return OnGuiThread([&] {
        return m_pleaseWait && m_pleaseWait->cancel != nullptr && m_pleaseWait->cancel->Pressed(peek);
    });
}

bool CDialogHelper::ClosePleaseWait() {
    return OnGuiThread([&] { return ClosePleaseWaitOnGui(); });
}

// Hides the window; with a progress bar the Cancel button goes with it and the bar is hidden until
// the next window with one (without a bar the button stays until the next PleaseWait clears the
// items).
bool CDialogHelper::ClosePleaseWaitOnGui() {
    if (!m_pleaseWait) return false;
    PleaseWaitState& state = *m_pleaseWait;
    // Only hides: the layout keeps its window, and the next OpenPleaseWait uses it again. False is
    // also returned when there is no window left to hide.
    const bool hidden = state.layout.Hide();
    if (CWindow* bar = state.Bar()) {
        if (state.cancel != nullptr) state.cancel->Delete();
        bar->Show(false);
        state.barShown = false;
        state.cancel = nullptr;
    }
    return hidden;
}

bool CDialogHelper::SetProgress(int32_t percent, const char* text) {
    return OnGuiThread([&] { return SetProgressOnGui(percent, text); });
}

bool CDialogHelper::SetProgressOnGui(int32_t percent, const char* text) {
    CWindow* bar = m_pleaseWait ? m_pleaseWait->Bar() : nullptr;
    if (bar == nullptr) return false;
    percent = std::clamp(percent, 0, 100);
    const int32_t width = m_pleaseWait->barWidth;
    bar->Cls(kBarBackground);
    // 50% of a 370 pixel bar fills 50 * 370 / 100 = 185 pixels. Multiplying first keeps the
    // precision, and the clamp above keeps the fill within the bar.
    const int32_t filled = percent * width / 100;
    if (filled > 0)
        bar->FillRectangleFast(0, 0, filled, kBarHeight, RgbColor2::FromRgb(kBarFill), RgbColor2(), 0);
    char number[16];
    snprintf(number, sizeof number, "%d%%", percent);
    // Null and "" differ: null shows the percentage, while an empty text shows the bar with no
    // text at all.
    const std::string shown = text != nullptr ? Cut(text, kProgressTextLimit) : std::string(number);
    if (!shown.empty()) {
        const PackedPair size = bar->GetTextSize(static_cast<HFONT>(nullptr), shown.c_str());
        // A text of 30 x 13 pixels in a 370 x 15 bar starts at x = 170, y = 1.
        const int32_t x = (width - PackedLow(size)) / 2, y = (kBarHeight - PackedHigh(size)) / 2;
        bar->SetBkOpaque(false);
        // A dark shadow one pixel down and right keeps the white text legible over the fill.
        bar->SetFgColor(RgbColor{64, 64, 64});
        bar->WriteXY(x + 1, y + 1, shown.c_str());
        bar->SetFgColor(RgbColor{255, 255, 255});
        bar->WriteXY(x, y, shown.c_str());
    }
    bar->Update(0);
    return true;
}

// Also null when called from within another please-wait step, because OnGuiThread drops nested
// calls.
CWindow* CDialogHelper::PleaseWaitWindow() const {
    return OnGuiThread([&] { return m_pleaseWait ? m_pleaseWait->layout.Window() : nullptr; });
}

CWindow* CDialogHelper::ProgressBarWindow() const {
    return OnGuiThread([&] { return m_pleaseWait ? m_pleaseWait->Bar() : nullptr; });
}

}  // namespace Corv

// Making windows: top-level windows of the engine host, child windows of a window and framed child
// windows with a captured background. Each creator asks the engine for the window (the GUI thread
// makes it), binds a CWindow to it and applies the keywords that are not part of the engine's option
// text. Runs on the caller's thread; failures give the shared empty window, never null.
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/OptionText.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"

namespace Corv {

namespace {

// A keyword that was not given and one given as false both answer false.
bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// The engine's window option text of the keywords ("" when they give none). A top-level window
// asked to be maximised is made in that state, so it is shown maximised when it is first shown.
void TopLevelOptionText(const ckw& options, COptionText& text) {
    kwTable table;
    kwTable::Fill(options, table);
    table.WindowOptions(text);
    if (Flag(table, kwId::Maximize)) text.Append(" maximize,");
}

// A window that fails to attach is deleted here, and the caller gets the shared empty window
// instead. That object belongs to no single caller, so test for it by address or with Usable()
// before changing anything on the result.
CWindow* BindNewWindow(int32_t number, CEngineCore* engine, CCorvane* toolkit, CWinEngineHost* host) {
    auto* window = new CWindow();
    if (!window->Attach(number, engine, toolkit, host)) {
        delete window;
        return &EmptyWindow();
    }
    return window;
}

}  // namespace

CWindow* NewWindowFromText(CWinEngineHost* host, int32_t x, int32_t y, int32_t width, int32_t height,
                           const char* title, const char* options) {
    // A null host gives a null engine and ends at the next test, which is why host can be
    // dereferenced further down.
    CEngineCore* engine = host != nullptr ? host->GetEngine() : nullptr;
    if (engine == nullptr) return &EmptyWindow();
    const int32_t number = engine->Windows().CreateWindowFromOptions(1, x, y, width, height, title,
                                                                     options != nullptr ? options : "");
    if (number == 0) return &EmptyWindow();
    engine->Windows().WindowUseMemoryDC(ControlNumber(number));
    return BindNewWindow(number, engine, static_cast<CCorvane*>(host->toolkit), host);
}

CWindow* NewWindow(CWinEngineHost* host, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* title, const ckw& options) {
    COptionText text;
    TopLevelOptionText(options, text);
    return NewWindowFromText(host, x, y, width, height, title, text.GetText());
}

// Binds to a window number the caller already has; no engine window is made here.
CWindow* MakeMainWindow(CWinEngineHost* host, int32_t number) {
    CEngineCore* engine = host != nullptr ? host->GetEngine() : nullptr;
    CWindow* window = BindNewWindow(number, engine,
                                    host != nullptr ? static_cast<CCorvane*>(host->toolkit) : nullptr, host);
    // The empty window is shared by every failed creation, so the flag must not be set on it.
    if (window != &EmptyWindow()) window->SetMainWindowFlag();
    return window;
}

// With a target the result is that same object even when Attach fails, so the caller has to test
// Usable(). Without one, a failure gives the shared empty window.
CWindow* CWindow::BindNew(CWindow* target, int32_t number, CEngineCore* engine, CCorvane* toolkit,
                          CWinEngineHost* host) {
    if (target == nullptr) return BindNewWindow(number, engine, toolkit, host);
    target->Attach(number, engine, toolkit, host);
    return target;
}

// Makes the engine window as a child of this one and returns its number, 0 on failure. It uses
// m_engine unchecked, so the caller must have tested Usable() first.
int32_t CWindow::CreateChildWindowFromOptions(int32_t x, int32_t y, int32_t width, int32_t height,
                                              const char* title, const kwTable& table) {
    COptionText text;
    table.WindowOptions(text);
    return m_engine->Windows().CreateWindowFromOptions(m_windowNumber, x, y, width, height, title,
                                                       text.GetText());
}

// Creates the engine window, binds it to target or to a new CWindow, then applies the keywords
// that need engine calls on an existing window. If this window is unusable or the engine makes no
// window, the result is the shared empty window and target is left untouched, so callers should
// use the returned pointer rather than target.
CWindow* CWindow::NewChildWindow(CWindow* target, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const char* title, const ckw& options) {
    if (!Usable()) return &EmptyWindow();
    // The parent's own drawing is dealt with before the child is made, by the same pair of calls
    // WaitforEvent makes before it blocks.
    m_data->Updates().MarkDrawn();
    m_data->PacedUpdate(0, false, false);

    kwTable table;
    kwTable::Fill(options, table);
    const bool allowDrag = Flag(table, kwId::AllowDrag);
    const bool resizeOk = Flag(table, kwId::ResizeOk);
    const bool directDraw = Flag(table, kwId::DirectDraw);
    const bool realTime = Flag(table, kwId::RealTime);
    const bool nonPrimary = Flag(table, kwId::Keyword37);
    if (Flag(table, kwId::Keyword35) || Flag(table, kwId::Keyword36)) {
        if (WindowServices& services = GetWindowServices(); services.debugWindowSwitch != nullptr)
            services.debugWindowSwitch();
    }

    const int32_t number = CreateChildWindowFromOptions(x, y, width, height, title, table);
    if (number == 0) return &EmptyWindow();
    m_engine->Windows().WindowUseMemoryDC(ControlNumber(number));
    CWindow* child = BindNew(target, number, m_engine, m_toolkit, m_host);
    // The child is either the empty window or a target that did not attach; the steps below use
    // its m_data and must not run on it.
    if (!child->Usable()) return child;
    child->m_data->SetSourceWindow(m_data);

    const RecordId id = ControlNumber(number).Id();
    if (allowDrag) m_engine->Windows().WindowSetClientDrag(id, true);
    // Children of the main window are counted as open unless Keyword37 is given; children of other
    // windows are left as they are.
    if (m_isMainWindow && !nonPrimary) child->m_data->SetCountsAsOpen(true);
    // Called for every child, so one without ResizeOk is explicitly set to not resizable.
    m_engine->Windows().SetWindowResizable(id.value, resizeOk);
    m_engine->Windows().WindowSetAutoHide(id, true);
    // Settles the DC kind: DirectDraw replaces the memory DC chosen right after creation.
    if (directDraw)
        m_engine->Windows().WindowUseDirectDC(ControlNumber(number));
    else
        m_engine->Windows().WindowUseMemoryDC(ControlNumber(number));
    if (directDraw || realTime) child->SetFastUpdate();
    return child;
}

// Builds on NewChildWindow: it works out colours, frame and position from the keywords, has the
// child made hidden, fills its background, and then shows it and attaches the label. The order
// matters, since the centred position is needed both for creation and for the background capture.
CWindow* CWindow::ChildWindow(CWindow* target, int32_t x, int32_t y, int32_t width, int32_t height,
                              const ckw& options) {
    if (!Usable()) return &EmptyWindow();
    kwTable table;
    kwTable::Fill(options, table);

    // The parent's colours are the starting values; the colour keywords read below may replace
    // them.
    RgbColor background = RgbColor::FromColorRef(m_data->Surface().BgColor());
    RgbColor textColour = RgbColor::FromColorRef(m_data->Surface().TextColor());
    const bool framed = Flag(table, kwId::Border) || Flag(table, kwId::ThickBorder);
    const bool hidden = Flag(table, kwId::Hidden);
    const bool transparent = Flag(table, kwId::Transparent);
    const bool realTime = Flag(table, kwId::RealTime);
    const bool directDraw = Flag(table, kwId::DirectDraw);
    const bool allowDrag = Flag(table, kwId::AllowDrag);
    const auto* labelText = table.Get<const char*>(kwId::Label);
    RgbColor labelColour;
    GetColorOrName(table.Get<RgbColor>(kwId::LabelColor), table.Get<const char*>(kwId::LabelColorText),
                   labelColour);
    CTextString labelFont;
    GetKwLabelFontText(labelFont, table);
    // A null pointer means PadX was not given, which counts as no padding.
    const auto* padGiven = table.Get<int32_t>(kwId::PadX);
    const int32_t pad = padGiven != nullptr ? *padGiven : 0;
    const int32_t placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    const auto* fgText = table.Get<const char*>(kwId::fgColorText);
    GetColorOrName(table.Get<RgbColor>(kwId::fgColor), fgText, textColour);
    // Both background keywords carry two values; just the first is used for the child.
    const auto* bgRecord = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    GetColorOrName(bgRecord != nullptr ? &bgRecord->first : nullptr,
                   bgText != nullptr ? &bgText->first : nullptr, background);

    // The frame words first, the caller's keywords after them (later keywords win).
    ckwList<20> words;
    // Hidden keeps the child off the screen while it is moved, cleared and filled below;
    // WindowShow brings it up afterwards unless the caller asked for Hidden.
    words.Add(kw::Child(true)).Add(kw::NoTitle(true)).Add(kw::NoTaskbar(true)).Add(kw::Hidden(true));
    words.Add(kw::NotResizable(true));
    if (framed)
        words.Add(kw::Sunken(true)).Add(kw::Keyword203(true));
    else
        words.Add(kw::NoBorder(true));
    words.Add(options);

    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Centring replaces the caller's coordinate on that axis. A child 200 wide in a client area
    // 800 wide gets x = 300; one 1000 wide gets x = -100 and sticks out equally on both sides.
    if (placement == Placement::CenterX || placement == Placement::Center) x = (client.right - width) / 2;
    if (placement == Placement::CenterY || placement == Placement::Center) y = (client.bottom - height) / 2;

    CWindow* child = NewChildWindow(target, x, y, width, height, "", words);
    if (!child->Usable()) return child;
    const RecordId id = ControlNumber(child->m_windowNumber).Id();
    m_engine->Windows().WindowMove(id, x, y);
    if (child->m_record->win.noAutoUpdate) child->m_data->SetAutoUpdate(false, false);

    // clsStored makes a Cls without colours repeat the stored background, so it is dropped before
    // the child is cleared to its own colour.
    if (child->m_extras) child->m_extras->clsStored = false;
    child->Cls(background);
    child->SetFgColor(textColour);

    if (transparent) {
        // Taken from the parent, at the position and size the child covers, so x and y must
        // already be centred. If the capture fails, the child keeps the plain background from the
        // Cls above.
        CBitmap under = GetWindowBitmap(PackPair(x, y), PackPair(width, height));
        if (under.isValid()) {
            child->m_bgCaptured = true;
            child->DisplayBitmap(0, 0, under);
            child->SetClsBitmap(under, true);
        }
    }
    // Takes the same steps as WaitforClose does to show a window: the shown mark, the label if
    // there is one, then the window itself.
    if (!hidden) {
        child->m_shownOnce = true;
        if (child->m_extras && child->m_extras->label) child->m_extras->label->ShowLabel(true);
        m_engine->Windows().WindowShow(id, true);
    }
    // Guards three cases in turn: keyword not given, null string, empty string. None of them makes
    // a label.
    if (labelText != nullptr && *labelText != nullptr && **labelText != 0) {
        ckwList<10> labelWords;
        // A hidden child gets a hidden label, so the label doesn't appear without its window.
        if (hidden) labelWords.Add(kw::Hidden(true));
        if (labelColour.isValid()) labelWords.Add(kw::fgColor(labelColour));
        if (labelFont.GetText()[0] != 0) labelWords.Add(kw::Font(labelFont.GetText()));
        // The one PadX value is used for both directions.
        if (pad != 0) labelWords.Add(kw::PadX(pad)).Add(kw::PadY(pad));
        child->SetTitleLabel(*labelText, labelWords);
    }

    // These steps repeat the end of NewChildWindow, now after the background, showing and label
    // work, with the flags read from the caller's own options.
    child->m_data->SetSourceWindow(m_data);
    if (allowDrag) m_engine->Windows().WindowSetClientDrag(id, true);
    if (directDraw)
        m_engine->Windows().WindowUseDirectDC(ControlNumber(child->m_windowNumber));
    else
        m_engine->Windows().WindowUseMemoryDC(ControlNumber(child->m_windowNumber));
    if (realTime || directDraw) child->SetFastUpdate();
    return child;
}

}  // namespace Corv

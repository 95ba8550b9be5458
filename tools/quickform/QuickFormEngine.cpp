// Building a quick form: symbols, lines, sections, the result slots and the handler; the form's
// lifetime with its main window.
#include "tools/quickform/QuickFormEngine.h"

#include <string>

#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/quickform/QuickFormPanels.h"
#include "tools/quickform/internal/QuickFormMark.h"
#include "window/Window.h"
#include "window/WindowServices.h"

namespace Corv {

namespace {

// Borrowed, never deleted here. Null selects the dev-controls maker.
IQuickFormPanelMaker* g_panelMaker = nullptr;

// What the window class asks of quick forms: deleting a form a window owns, and the main window of
// the form a window's mark names.
struct InstallFormServices {
    // Runs during static initialisation, so the services are filled in without any explicit call.
    InstallFormServices() {
        WindowServices& services = GetWindowServices();
        // The cast is valid only for a pointer that was a QuickFormEngine when it became void*.
        services.deleteQuickForm = [](void* form) { delete static_cast<QuickFormEngine*>(form); };
        services.quickFormMainWindow = [](void* mark) { return MarkedQuickFormMainWindow(mark); };
    }
} installFormServices;

// A missing token counts as dead, so a form whose main window was never made takes the same path
// as one whose window is gone.
bool IsLive(const std::shared_ptr<const std::atomic<bool>>& token) {
    return token != nullptr && token->load();
}

}  // namespace

// The maker must stay alive for as long as it is installed; passing null goes back to the default
// one.
void SetQuickFormPanelMaker(IQuickFormPanelMaker* maker) {
    g_panelMaker = maker;
}

IQuickFormPanelMaker* GetQuickFormPanelMaker() {
    return g_panelMaker != nullptr ? g_panelMaker : &DevPanelMaker();
}

QuickFormEngine::QuickFormEngine() = default;

// The handler member retires itself from the main window's record when it is destroyed.
QuickFormEngine::~QuickFormEngine() = default;

// Lays the form out again only when a client side has changed. The seen flags make the first
// positive size count even if it equals the stored initial value. If both sides change in one
// event, Relayout runs twice.
int QuickFormEngine::WindowHandler::OnEvent() {
    QuickFormEngine* form = m_form;
    // The token is tested before m_mainWindow is used, since that plain pointer does not show that
    // its window has gone.
    if (form == nullptr || !IsLive(form->m_mainAlive)) return kHandlerNormal;
    // The main window's last client size; a side of 0 is not set yet.
    const PackedPair size = form->m_mainWindow->GetLastClientSize();
    const int32_t width = PackedLow(size), height = PackedHigh(size);
    if (width > 0 && (!form->m_widthSeen || width != form->m_lastWidth)) {
        form->m_lastWidth = width;
        form->m_widthSeen = true;
        form->Relayout();
    }
    if (height > 0 && (!form->m_heightSeen || height != form->m_lastHeight)) {
        form->m_lastHeight = height;
        form->m_heightSeen = true;
        form->Relayout();
    }
    return kHandlerNormal;
}

// Defining a name again replaces its value. Build substitutes symbols once, so a definition made
// after it has no effect.
void QuickFormEngine::DefineSymbol(const char* name, const std::string& value) {
    m_symbols[name] = value;
}

// Works only once per form: a later call ignores its text and returns the first outcome. The main
// window comes first, then the sections and their windows, and only then can FillSlots pick the
// results.
bool QuickFormEngine::Build(const char* styleText) {
    if (m_built) return !m_failed;
    m_built = true;
    // The window slots start at the shared empty window instead of null, so GetWindows can hand
    // out m_child1 even when the style has no drawing window.
    m_child1 = m_child2 = m_label = &EmptyWindow();
    m_dev1 = m_dev2 = nullptr;
    const PackedPair desktop = CCorvane::GetDesktopSize();
    m_desktop = {PackedLow(desktop), PackedHigh(desktop)};
    m_defaults = {CCorvane::GetDefaultFgColor(), CCorvane::GetDefaultBgColor()};
    // Create raises the debug flag just before Build; this call takes it over into the form and
    // lowers it again.
    m_debug = SetDebugFlag(false);
    if (styleText != nullptr && *styleText != '\0') {
        DefineSymbol("DesktopSize", std::to_string(m_desktop.width) + "," + std::to_string(m_desktop.height));
        DefineSymbol("DesktopHeight", std::to_string(m_desktop.height));
        DefineSymbol("DesktopWidth", std::to_string(m_desktop.width));
    }
    for (const std::string& piece : QuickFormStyleText::SplitLines(styleText))
        m_lines.push_back(QuickFormStyleText::ReplaceSymbols(piece, m_symbols));
    ReadMainSection();
    ReadSections();
    CreateWindows();
    FillSlots();
    // A handler that cannot be attached does not fail the build; only a missing main window does.
    if (!m_failed) m_handlerAttached = m_mainWindow->SetSecondaryHandler(&m_handler, this);
    Relayout();
    return !m_failed;
}

void QuickFormEngine::ReadMainSection() {
    m_main = QuickFormStyleText::ReadMainSection(m_lines.empty() ? "" : m_lines[0].c_str(), m_defaults);
    // The window is created hidden, and Create shows it after sizing it. If creation fails,
    // m_mainWindow stays null and FillSlots turns that into a failed build.
    CWindow* main =
        CCorvane::NewWindow(50, 50, m_main.width, m_main.height,
                            kw::Title(m_main.title.GetText()) + kw::Keyword203(true) + kw::Hidden(true));
    if (main == nullptr || !main->isValid()) return;
    m_mainWindow = main;
    m_mainAlive = main->GetLiveToken();
    // Gives the window a client area as large as the desktop before the background is drawn.
    // Create sets the requested size later.
    main->SetClientSize(m_desktop.width, m_desktop.height, true);
    if (m_debug)
        main->ClsFrame(RgbColor{255, 0, 0});
    else
        main->ClsFrame(m_main.bgColor1, m_main.bgColor2);
    main->Update();
}

void QuickFormEngine::ReadSections() {
    for (size_t i = 1; i < m_lines.size(); ++i) {
        QuickFormSection section;
        if (QuickFormStyleText::ReadSection(m_lines[i].c_str(), m_defaults, section))
            m_sections.push_back(std::move(section));
    }
}

void QuickFormEngine::FillSlots() {
    if (m_mainWindow == nullptr) {
        m_failed = true;
        return;
    }
    int children = 0, panels = 0;
    bool labelFound = false;
    for (QuickFormSection& section : m_sections) {
        // The count before the increment picks the slot: the first drawing window goes to
        // m_child1, the second to m_child2, and further ones are left out. Panels work the same
        // way.
        if (section.type == QuickFormWinType::Child && section.window != nullptr && children < 2)
            (children++ == 0 ? m_child1 : m_child2) = section.window;
        else if (section.type == QuickFormWinType::Dev && section.panel != nullptr && panels < 2)
            (panels++ == 0 ? m_dev1 : m_dev2) = section.panel;
        else if (section.type == QuickFormWinType::Label && section.window != nullptr && !labelFound) {
            m_label = section.window;
            labelFound = true;
        }
    }
    // A lone panel or drawing window fills both of its slots. Without a panel both stay null;
    // without a drawing window both stay the empty window.
    if (m_dev2 == nullptr) m_dev2 = m_dev1;
    if (children < 2) m_child2 = m_child1;
}

QuickFormWindows QuickFormEngine::GetWindows(const QuickFormEngine* engine) {
    IQuickFormPanelMaker* maker = GetQuickFormPanelMaker();
    CDevControls* emptyPanel = maker != nullptr ? maker->EmptyPanel() : nullptr;
    QuickFormWindows windows{nullptr, &EmptyWindow(), &EmptyWindow(), emptyPanel};
    if (engine == nullptr) return windows;
    windows.engine = const_cast<QuickFormEngine*>(engine);
    // A failed, unbuilt or orphaned form still returns its engine pointer, but with the empty
    // windows and the empty panel.
    if (engine->m_failed || !engine->m_built || !IsLive(engine->m_mainAlive)) return windows;
    windows.main = engine->m_mainWindow;
    windows.child = engine->m_child1;
    if (engine->m_dev1 != nullptr) windows.dev = engine->m_dev1;
    return windows;
}

void QuickFormEngine::SetIcon(CBitmap icon, int32_t alignmentCode) {
    m_icon = std::move(icon);
    m_iconAlignment = alignmentCode;
}

// Passes ownership to the main window, whose cleanup then deletes the form. The form must have
// been made with new. A false result means it has already deleted itself, so the pointer is dead
// to the caller.
bool QuickFormEngine::AdoptByMainWindow() {
    if (IsLive(m_mainAlive) &&
        m_mainWindow->RegisterCleanup(this, [](void* form) { delete static_cast<QuickFormEngine*>(form); }))
        return true;
    delete this;
    return false;
}

}  // namespace Corv

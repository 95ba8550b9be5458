// QuickFormEngine: a quick form, a ready-made arrangement of windows built from a style text
// (tools/quickform/QuickFormStyleText.h): one top-level main window and, inside it, drawing windows
// (Child), dev-controls panels (Dev) and label strips (Label), each kept in place by its edges when
// the main window changes size.
//
// Build runs on the caller's thread; the window operations it calls reach the GUI thread through
// the engine. The relayouts after a size change run on the GUI thread in the main window's
// secondary handler. A form made by Create belongs to its main window and is deleted on the GUI
// thread when that window is destroyed; a form the caller builds itself is the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"
#include "tools/quickform/QuickFormStyleText.h"
#include "tools/quickform/QuickFormTypes.h"

namespace Corv {

class QuickFormBuilder;

// The window's client size as the platform has it now.
SIZE ClientSizeOf(CWindow& window);

class QuickFormEngine {
public:
    // The main window's secondary handler: relays the form out when the main window's size changed.
    class WindowHandler : public CWindowHandler {
    public:
        void Init(void* userData) override { m_form = static_cast<QuickFormEngine*>(userData); }
        int OnEvent() override;

    private:
        QuickFormEngine* m_form = nullptr;
    };

    QuickFormEngine();
    ~QuickFormEngine();
    QuickFormEngine(const QuickFormEngine&) = delete;
    QuickFormEngine& operator=(const QuickFormEngine&) = delete;

    // Builds the form from the style text (once per engine). Whether a main window was made.
    bool Build(const char* styleText);
    // The form's windows; the empty objects for a null or failed form.
    static QuickFormWindows GetWindows(const QuickFormEngine* engine);
    // Places and sizes every section window for the main window's current size and repaints the
    // label strips.
    void Relayout();
    // The icon of the label strips (the form owns it from now on) and its alignment code: 1 text at
    // the top, 2 text bottoms on the icon's, anything else centred.
    void SetIcon(CBitmap icon, int32_t alignmentCode);

    // Makes a form from an options text (tools/quickform/QuickFormBuilder.h): the size is used when
    // both sides are above 0. The form belongs to its main window; out receives its windows.
    static void Create(QuickFormBuilder& builder, QuickFormWindows& out, const char* options,
                       int32_t width = 0, int32_t height = 0, const ckw& keywords = kwNone);

    // ---- What the form holds ----
    bool Failed() const { return m_failed; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    int32_t SectionCount() const { return static_cast<int32_t>(m_sections.size()); }
    const QuickFormSection& Section(int32_t index) const { return m_sections[static_cast<size_t>(index)]; }
    const QuickFormStyleText::MainSection& Main() const { return m_main; }
    CWindow* Child2() const { return m_child2; }
    CDevControls* Dev2() const { return m_dev2; }
    CWindow* LabelWindow() const { return m_label; }
    int32_t RelayoutCount() const { return m_relayouts; }

private:
    void DefineSymbol(const char* name, const std::string& value);
    void ReadMainSection();
    void ReadSections();
    void CreateWindows();
    void CreateChild(QuickFormSection& section, int32_t left, int32_t top, int32_t width, int32_t height);
    void CreateDev(QuickFormSection& section, int32_t left, int32_t top, int32_t width, int32_t height);
    void CreateLabel(QuickFormSection& section, int32_t left, int32_t top, int32_t width, int32_t height);
    void FillSlots();
    CWindow* SectionWindow(const QuickFormSection& section) const;
    void PlaceSection(QuickFormSection& section, int32_t mainWidth, int32_t mainHeight);
    void PaintLabel(QuickFormSection& section, CWindow& window, int32_t width, int32_t height,
                    int32_t mainWidth, int32_t x);
    // Hands the form to its main window, which deletes it when destroyed; false (form deleted) when
    // there is no main window to take it.
    bool AdoptByMainWindow();

    struct DesktopSize {
        int32_t width = 0, height = 0;
    } m_desktop;
    QuickFormStyleText::SymbolMap m_symbols;
    std::vector<std::string> m_lines;
    std::vector<QuickFormSection> m_sections;
    CBitmap m_icon;
    int32_t m_iconAlignment = 5;
    QuickFormStyleText::MainSection m_main;
    QuickFormStyleText::DefaultColors m_defaults;
    bool m_debug = false;
    bool m_failed = false;
    bool m_built = false;

    // The main window and what the relayout last saw of its size (GUI thread after Build).
    CWindow* m_mainWindow = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_mainAlive;
    int32_t m_lastWidth = 0, m_lastHeight = 0;
    bool m_widthSeen = false, m_heightSeen = false;
    int32_t m_relayouts = 0;

    // Result slots.
    CWindow* m_child1 = nullptr;
    CWindow* m_child2 = nullptr;
    CDevControls* m_dev1 = nullptr;
    CDevControls* m_dev2 = nullptr;
    CWindow* m_label = nullptr;

    WindowHandler m_handler;
    bool m_handlerAttached = false;
};

}  // namespace Corv

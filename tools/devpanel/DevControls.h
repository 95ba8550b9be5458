// CDevControls: a panel of quick controls stacked in one column with no layout work by the caller.
//
// A panel owns one window. Top-level (the default): a borderless window dragged by its body, with a
// blue title bar (icon, title) and a close mark at its right end, hidden until the first control is
// added and then grown to fit its column. Child mode (kw::Keyword204): a child window of the parent
// (250 x 700 unless kw::Width / kw::Height), with no bar, no mark and no automatic sizing.
//
// Every add operation places its control at the layout cursor, records it (AddRecord), puts the
// cursor's x back and calls UpdateLayout, so the panel grows downward. Label prefixes put a control
// on the row of the previous one, pull it closer or lay check boxes out in columns.
//
// Lifetime: the engine owns the window; the panel registers itself in the window's clean-up list and
// is deleted (Release) when the window goes. The records only grow. The static empty panel
// (EmptyDevControls) has no window: every operation on it fails.
//
// Threads: the operations run on the caller's thread, except AddCheckbox, AddRadioButtons,
// AddComboBox and AddBitmap, which do their work on the GUI thread while the caller waits. One
// thread at a time adds controls to a panel; nothing locks the panel. The handler runs on the GUI
// thread; the close flags it sets are atomics that WindowClosed polls.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controls/kinds/Button.h"
#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/windows/WindowHandler.h"
#include "options/Keyword.h"
#include "tools/devpanel/DevBackgroundRows.h"
#include "tools/devpanel/DevControlTypes.h"

namespace Corv {

class CComboBox;
class CEditBox;
class CSlider;
class CTextWidget;
class CWindow;

// The layout cursor and the column every add operation fits its control to.
struct DevLayout {
    int32_t x = 0;
    int32_t nextY = 0;
    int32_t columnWidth = 0;
    int32_t padX = 10;
    int32_t padY = 10;
    int32_t rightMargin = 10;
};

// The close mark's rectangle in the panel window's client coordinates.
struct DevMarkRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The numbers of the default labels ("Slider 1", "Button 2", ...) and of the button groups.
struct DevLabelCounters {
    int32_t sliders = 0;
    int32_t buttons = 0;
    int32_t checkboxes = 0;
    int32_t inputBoxes = 0;
    int32_t windows = 0;
    int32_t groups = 0;       // raised for "Button Group %d" titles
    int32_t groupNumber = 0;  // names the groups "__Corv_DevControls__<n>", from 0
};

class CDevControls final {
public:
    static constexpr const char* kDefaultTitle = "Dev Controls Window";
    // The tallest row a text, text widget or window row takes (taller asks are cut to it), and the
    // farthest the layout cursor goes either way: a panel is never taller than a window can be.
    static constexpr int32_t kMaxRowHeight = 2000;
    static constexpr int32_t kMaxLayoutY = 32767;
    static constexpr int32_t kBarColour[3] = {14, 101, 198};

    // The panel window's primary handler: close-mark hits, the close message (Alt+F4, the window
    // manager's close), the close button, the event loop's last-window broadcast. Runs on the GUI
    // thread.
    class CDevWinHandler final : public CWindowHandler {
    public:
        void Init(void*) override {}
        int OnClose() override;
        int OnNcLButtonDown(int screenX, int screenY) override;
        int OnEvent() override;
        int OnBroadcast(int value) override;
        CDevControls* panel = nullptr;
    };

    // The static empty panel's form: defaults, no window.
    CDevControls();
    // A panel on the parent window; a null parent gives a panel like the static empty one.
    CDevControls(CWindow* parent, const char* title, const ckw& keywords);
    ~CDevControls();
    CDevControls(const CDevControls&) = delete;
    CDevControls& operator=(const CDevControls&) = delete;

    // ---- The panel (DevControls.cpp) ----
    CWindow* GetWindow() const { return m_window; }
    bool Show(bool show);
    bool SetTopmost(bool topmost);
    // Moves the panel there and leaves it there: a top-level panel the toolkit placed is kept on
    // the desktop as it grows, one placed by the program is not.
    bool SetLocation(int32_t x, int32_t y);
    // next y = y, plus the icon height on a top-level panel with its bar shown.
    bool SetNextY(int32_t y);
    bool ShowCloseButton(bool showMark, bool addButton);
    // Shows the mark (top-level), with addButton adds the close button once; whether the panel was
    // closed (or its close button pressed; the press is not cleared).
    bool WindowClosed(bool addButton);
    bool CloseShown() const { return m_window != nullptr && m_markShown.load(); }
    bool SetAutoClose(bool autoClose);
    bool AllowAutoClose(bool allow);

    // ---- Backgrounds (DevPanelLook.cpp) ----
    bool SetBgColor(const RgbColor& colour, bool showBar);
    bool SetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool showBar);
    // "name" or "name1,name2"; a second text names the second colour.
    bool SetBgColorByName(const char* colours, const char* second, bool showBar);
    bool SetBgBitmap(const CBitmap& bitmap, bool showBar, const ckw& keywords = kwNone);
    bool RedrawBackground();

    // ---- Buttons, check boxes, radio groups (DevPanelButtons.cpp) ----
    CButton* AddButton(const char* label, const ckw& keywords = kwNone);
    CButton* AddCheckbox(const char* label, const ckw& keywords = kwNone);
    ButtonGroup AddRadioButtons(const char* labels, const ckw& keywords = kwNone);

    // ---- Combo boxes, input boxes, sliders (DevPanelInputs.cpp) ----
    CComboBox* AddComboBox(const char* items, const ckw& keywords = kwNone);
    CEditBox* AddInputBox(const char* label, const ckw& keywords = kwNone);
    CSlider* AddSlider(const char* label, const ckw& keywords = kwNone);

    // ---- Texts, windows, bitmaps (DevPanelWindows.cpp) ----
    CWindow* AddText(int32_t height, const char* text, const ckw& keywords = kwNone);
    CWindow* AddTextWidget(const char* text, const ckw& keywords = kwNone) {
        return AddText(0, text, keywords);
    }
    CTextWidget* AddTextWidgetEx(const char* text, int32_t height, const ckw& keywords = kwNone);
    CWindow* AddWindow(const char* title, int32_t lines, const ckw& keywords = kwNone);
    bool AddBitmap(const CBitmap& bitmap, const char* title, const ckw& keywords = kwNone);

    // ---- What the add operations and tests read ----
    const std::vector<DevControlRecord>& Records() const { return m_records; }
    const DevLayout& Layout() const { return m_layout; }
    const DevLabelCounters& Counters() const { return m_counters; }
    const char* Title() const { return m_title.GetText(); }
    bool IsChildMode() const { return m_childMode; }
    bool TitleBarShown() const { return m_titleBarShown; }
    int32_t IconHeight() const { return m_iconHeight; }
    bool Closed() const { return m_closed.load(); }
    bool BroadcastSeen() const { return m_broadcastSeen.load(); }
    DevMarkRect CloseMarkRect() const { return m_markRect; }
    CButton* GetCloseButton() const { return m_closeButton; }

    // The host's clean-up callback: deletes the panel when its window is released.
    static void Release(void* panel);

private:
    // Holds the panel window's screen updates while an add runs: its window is in the immediate
    // mode, which copies the whole window to the screen after every drawing call. The outermost hold
    // shows everything with one update when it ends.
    class UpdateHold {
    public:
        explicit UpdateHold(CDevControls& panel);
        ~UpdateHold();
        UpdateHold(const UpdateHold&) = delete;
        UpdateHold& operator=(const UpdateHold&) = delete;

    private:
        CDevControls& m_panel;
    };
    // Updates the window now, or leaves it to the hold that is in force.
    void Refresh();

    void MakeWindow(int32_t width, int32_t height, std::optional<int32_t> padX, std::optional<int32_t> padY,
                    const RgbColor& background);
    bool HasWindow() const { return m_window != nullptr; }
    bool TopLevel() const { return !m_childMode; }
    bool BarOffset() const { return TopLevel() && m_titleBarShown; }
    const DevControlRecord* Last() const { return m_records.empty() ? nullptr : &m_records.back(); }
    int32_t ClientWidth() const;
    // The width an add fits its control to: the client width, except for the first control of a
    // top-level panel, which is fitted to a wide client before the panel takes its column width.
    int32_t FitWidth() const;
    void AddRecord(void* control, DevControlKind kind, int32_t width, int32_t height, int32_t gap = 10);
    static int32_t RowHeight(int64_t height);
    static int32_t LayoutY(int64_t y);
    void UpdateLayout();
    void RaiseUnlessOnTop();
    void KeepOnDesktop();
    void CloseAndHide();
    void CloseByUser();
    void WakeWaits();
    // Sets and draws the close mark on a top-level panel that does not show it yet.
    void ShowMarkOnce(bool update);
    void HideMarkAndButton();
    void EnsureCloseButton();

    // Drawing (DevPanelLook.cpp).
    void DrawTopBar();
    void PaintBackground(int32_t top, bool force);
    bool DrawCloseMark(bool update);
    void ApplyBarChange(bool barWasShown);

    // Steps of the add operations.
    CButton* AddCheckboxOnGui(const char* label, const kwTable& table, const ckw& keywords);
    ButtonGroup AddRadioButtonsOnGui(const char* labels, const kwTable& table);
    CComboBox* AddComboBoxOnGui(const char* items, const kwTable& table);
    bool AddBitmapOnGui(const CBitmap& bitmap, const char* title, const kwTable& table);
    void DrawGroupBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* title);
    int32_t MeasureTextRow(const char* text, const char* fontText);

    // ---- State ----
    std::vector<DevControlRecord> m_records;
    std::vector<std::unique_ptr<CBitmap>> m_bitmapCopies;  // the controls of bitmap records
    int32_t m_addedCount = 0;
    DevLayout m_layout;
    DevLabelCounters m_counters;

    // Written by the handler on the GUI thread, polled by the caller.
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_closedLatch{false};
    std::atomic<bool> m_markShown{false};
    std::atomic<bool> m_broadcastSeen{false};
    DevMarkRect m_markRect;
    CButton* m_closeButton = nullptr;

    // Look.
    RgbColor m_windowGrey{92, 92, 92};
    RgbColor m_accent{0, 255, 255};
    RgbColor m_background1{72, 72, 72};
    RgbColor m_background2{32, 32, 32};
    DevBackgroundRows m_bgRows;  // the background rows last painted, for the repaints of adds
    bool m_titleBarShown = true;
    CBitmap m_bgBitmap;
    int32_t m_iconWidth = 15;
    int32_t m_iconHeight = 17;
    CTextString m_title;
    int32_t m_titleWidth = 0;
    int32_t m_titleHeight = 0;

    CWindow* m_parent = nullptr;
    CWindow* m_window = nullptr;  // owned by the engine
    // Where the toolkit last put a top-level panel; none once the program (SetLocation) or the
    // user (a drag) has placed it.
    std::optional<PackedPair> m_toolkitPlace;
    bool m_parentIsMain = false;
    bool m_childMode = false;
    bool m_transparent = false;
    bool m_topmost = false;
    bool m_firstShowPending = true;
    bool m_showOnFirstAdd = true;
    CDevWinHandler m_handler;
    std::atomic<int32_t> m_updateHolds{0};
    bool m_updatesOnBeforeHold = true;  // what the outermost hold gives back
};

// The static empty panel: built once, never bound to a window.
CDevControls& EmptyDevControls();

}  // namespace Corv

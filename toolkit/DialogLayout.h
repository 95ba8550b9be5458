// CDialogLayout: the small layout engine behind the toolkit's ready-made dialogs.
//
// A caller fills it with items (texts in four size classes, a caption, an icon, edit boxes,
// buttons, named spacers); the layout makes the dialog window, picks a width among a few presets so
// that the dialog comes out close to a target shape (width / height near 4), stacks the items from
// the top, makes and places the controls, paints the dialog and runs it modally until a button or
// Enter is pressed or a window closes.
//
//   CDialogLayout layout(CDialogLayout::Template(host));
//   layout.Open(owner, false); layout.AddText(1, "Heading", 2); layout.AddButton(kDialogOk);
//   layout.Layout(); layout.Draw(engine, true); layout.RunModal();
//   bool ok = layout.ButtonPressed(kDialogOk); layout.Free();
//
// The engine host keeps the dialog look (engine/host/DialogLook.h and its dialog fonts); Template
// turns it into the settings every dialog copies, so no dialog ever changes another's look.
//
// Threads: a layout is used on one caller's thread. The dialog window, its controls and their
// painting live on the GUI thread, which RunModal waits on; the controls' key handlers run there and
// read only the items, which do not change while a dialog runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RgbColor.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"
#include "toolkit/DialogControls.h"

namespace Corv {

class CEngineCore;
class CWinEngineHost;
class CWindow;
struct CDialogAnswer;
struct CDialogRecord;
struct CStaticBitmapSkin;

enum DialogItemKind : int32_t {
    kDialogText0 = 0,  // kinds 0-4: texts of size classes 0-4
    kDialogText4 = 4,
    kDialogCaption = 5,
    kDialogIcon = 6,
    kDialogEditBox = 7,
    kDialogButton = 8,
    kDialogSpacer = 9,
};

// Button ids; kDialogNoButton is the result of a run that no button ended (Enter, a close).
enum DialogButtonId : int32_t {
    kDialogOk = 0,
    kDialogCancel = 1,
    kDialogYes = 2,
    kDialogNo = 3,
    kDialogRetry = 4,
    kDialogNoButton = 5,
};

enum DialogIconKind : int32_t {
    kDialogIconInfo = 0,
    kDialogIconEnterData = 1,
    kDialogIconQuestion = 2,
    kDialogIconWarning = 3,
    kDialogIconStop = 4,
    kDialogIconUser = 5,
    kDialogIconNone = 6,
};

// The look and the sizes a dialog starts from (the host's template, copied whole).
struct DialogLayoutSettings {
    DialogLayoutSettings() { SetDefaults(); }
    // The look's start values: position 150, 150; size 330 x 125; a window made 800 x 500; top margin
    // 15; a light grey strip; no top background colour; black texts and caption; no fonts.
    void SetDefaults();

    int32_t presetCount = 4;
    int32_t presetWidth[4] = {380, 480, 580, 680};
    double targetAspect = 4.0;
    int32_t captionIconGap = 3;
    std::string editGroupName = "CCorvEditBox_EditboxGroup";
    int32_t x, y;           // the dialog's position; set by Layout
    int32_t width, height;  // its client size; set by Layout
    int32_t createWidth, createHeight;
    int32_t buttonGap = 26;
    int32_t textSideMargin = 10;
    int32_t topMargin;
    RgbColor stripColour;
    HFONT fontClass[4];  // text size classes 0-3 (class 4 uses class 1's)
    HFONT captionFont;
    int32_t buttonWidth = 100;
    int32_t editWidth = 250;
    HFONT editFont;
    RgbColor backgroundTop;
    RgbColor backgroundBottom;
    RgbColor textColour[4];
    RgbColor captionColour;
    bool disableParent = false;
    bool centreOnParent = false;
};

// One item of a dialog. The fields a kind does not use stay at their start values.
struct DialogItem {
    int32_t kind = kDialogText0;
    std::string text;  // text, caption or button label; the spacer's or edit box's name in `name`
    std::string name;
    // Texts: alignment (0 left, 1 right, 2 centre, other right), the font and colour (unset: the
    // class's), the measured line height and block, and the text as drawn (long words broken).
    int32_t alignment = 2;
    HFONT font = nullptr;
    RgbColor colour;
    int32_t lineHeight = 0;
    std::string shownText;
    // Where the item lies in the dialog's client area (texts: the measured block; buttons and edit
    // boxes: their controls; spacers: y and height).
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Icons.
    const CStaticBitmapSkin* icon = nullptr;
    // Edit boxes: input kind (0 text, 1 integer, 2 floating point), the start text, the text read
    // last, what the box accepts (its options' range, replaced by the caller's SetMin and SetMax,
    // which keep a bound in double precision) and the values the caller stored on the item.
    int32_t inputKind = 0;
    std::string resultText;
    DialogEditRules rules;
    bool defaultSet = false, noCancel = false;
    double defaultValue = 0;
    std::unique_ptr<CDialogEditBox> edit;
    // Buttons.
    int32_t buttonId = kDialogOk;
    std::unique_ptr<CDialogButton> button;

    bool IsText() const { return kind >= kDialogText0 && kind <= kDialogText4; }
    void SetMin(double value) { rules.min = value, rules.hasMin = true; }
    void SetMax(double value) { rules.max = value, rules.hasMax = true; }
    void SetDefault(double value) { defaultValue = value, defaultSet = true; }
    void SetNoCancel(bool on) { noCancel = on; }
};

class CDialogLayout {
public:
    static constexpr int32_t kMaxItems = 1000;
    static constexpr const char* kOpenOptions = "nosizing,nosysmenu,notaskbar,innersize,nocaption,hidden";

    // The host's template: its dialog look and fonts over the layout's start values (the start
    // values alone without a host).
    static DialogLayoutSettings Template(const CWinEngineHost* host);
    // "Ok", "Cancel", "Yes", "No", "Retry"; "<<NoText>>" for any other id.
    static const char* DefaultButtonLabel(int32_t id);

    CDialogLayout();
    explicit CDialogLayout(const DialogLayoutSettings& settings);
    ~CDialogLayout();
    CDialogLayout(const CDialogLayout&) = delete;
    CDialogLayout& operator=(const CDialogLayout&) = delete;

    DialogLayoutSettings& Settings() { return m_settings; }
    const DialogLayoutSettings& Settings() const { return m_settings; }

    // Deletes every item. Without a dialog window: needs a parent, stores it and the flag, and
    // makes the window (hidden popup of the parent, createWidth x createHeight at x, y, dragged by
    // its client area). An existing window is reused as it is. False without a window.
    bool Open(CWindow* parent, bool disableParent);

    // Each refuses (false) once kMaxItems items are held.
    bool AddText(int32_t sizeClass, const char* text, int32_t alignment);  // false for an empty text
    bool AddCaption(const char* text);
    // Adds the icon item only when the engine has the style bitmap; the icon size is noted whenever
    // the style exists.
    bool AddIcon(int32_t kind);
    // The box's options: MinValue, MaxValue and Range (int and floating-point forms; Range wins),
    // kw::Center (centred text) and kw::AutoScroll.
    bool AddEditBox(int32_t inputKind, const char* name, const char* defaultText,
                    const ckw& options = kwNone);
    bool AddButton(int32_t id, const char* label = nullptr);
    bool AddSpacer(int32_t height, const char* name);

    // The two passes over the presets, the controls made and placed, the window sized and placed.
    bool Layout();
    // Paints the dialog (icons composed with `engine`'s styles) and shows it when asked.
    bool Draw(CEngineCore* engine, bool show);
    // Runs until a button or Enter in an edit box is pressed, or the dialog window or its parent
    // closes, or the program ends (CDialogRuns: then closed as by its close button); the dialog's
    // answer source (CDialogResponder) may press for a user.
    bool RunModal();
    // Records a dialog shown without a modal run (CDialogResponder::NoteShown).
    void NoteShown();

    bool ButtonPressed(int32_t id) const;
    CDialogButton* FindButton(int32_t id) const;
    DialogItem* FindEditItem(const char* name);
    // The box's current text, also kept in the item; "" when there is none.
    std::string GetEditText(const char* name);
    // (0, y) of the first spacer of that name; (0, 0) when none.
    POINT GetSpacerPos(const char* name) const;
    bool Hide();
    // Hide under the name the window layer uses: false when there is no dialog window.
    bool HideWindow() { return Hide(); }
    void SetButtonGap(int32_t gap) { m_settings.buttonGap = gap; }

    // Releases the items (their controls deleted while their records live).
    void ClearItems();
    // ClearItems, then closes the dialog window.
    void Free();

    // The dialog window while it lives; null before Open and once it is gone.
    CWindow* Window() const;
    CWindow* Parent() const { return m_parent; }
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
    const DialogItem& Item(int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    int32_t ResultId() const { return m_resultId; }
    bool Closed() const { return m_closed; }
    // The last run was ended by the program's end (CDialogRuns), not by its user.
    bool EndedByExit() const { return m_endedByExit; }
    bool IconShown() const { return m_iconShown; }
    int32_t ButtonRowWidth() const { return m_buttonRowWidth; }
    SIZE PresetResult(int32_t k) const { return m_presetResult[k & 3]; }
    // The texts of the dialog's text items, first to last (for its record).
    std::vector<std::string> Texts() const;

private:
    class CButtonKeys;
    class CEditKeys;

    bool AddItem(DialogItem&& item);
    // One pass for a preset width: the items stacked, the controls made the first time; the height.
    int32_t LayoutPass(int32_t width);
    void LayoutText(DialogItem& item, int32_t width, int32_t& y, int32_t& previous);
    void LayoutCaption(DialogItem& item);
    void LayoutEditBox(DialogItem& item, int32_t width, int32_t& y, int32_t& previous);
    void LayoutButton(DialogItem& item, int32_t& y, int32_t& previous, int32_t& buttons);
    int32_t ChoosePreset() const;
    void PlaceButtons();
    void PaintItems();
    void PaintIcons(CEngineCore* engine);
    void CentreOnParent();
    // Takes (reads and clears) the close requests of the dialog window and the parent.
    bool TakeCloseRequests(bool* dialog, bool* parent);
    void WaitForEvent();
    // The dialog as its record shows it, and the answer a headless run takes without a script (the
    // first button; Enter with an edit box).
    CDialogRecord Describe() const;
    CDialogAnswer DefaultAnswer() const;
    // Gives the dialog what the responder answered for the user: a text typed, a press, Enter or a
    // close, each through the control's own path.
    void Apply(const CDialogAnswer& answer);
    // What the keys of the dialog's controls do: Escape presses Cancel (or Ok when it is the only
    // button), Tab moves the focus to the next control. GUI thread.
    void OnEscape();
    void EndForExit();
    void OnTab(HWND from, bool backwards);
    void FocusFirst();

    DialogLayoutSettings m_settings;
    SIZE m_presetResult[4] = {};
    int32_t m_resultId = kDialogNoButton;
    bool m_iconShown = false;
    int32_t m_iconWidth = 0, m_iconHeight = 0;
    int32_t m_buttonRowWidth = 0;
    CWindow* m_window = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_windowAlive;  // cleared when the window object goes
    CWindow* m_parent = nullptr;
    CEngineCore* m_dialogEngine = nullptr;
    bool m_closed = false;
    bool m_endedByExit = false;
    uint64_t m_recordId = 0;  // the dialog's record in CDialogResponder; 0 before its first run
    // The handlers outlive the controls that call them: the items (declared after) go first.
    std::unique_ptr<CButtonKeys> m_buttonKeys;
    std::unique_ptr<CEditKeys> m_editKeys;
    std::vector<DialogItem> m_items;  // room for kMaxItems + 1 made on the first add
};

}  // namespace Corv

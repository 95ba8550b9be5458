// CQuickDialog: a tool window that collects a column of items (text lines, labelled input boxes,
// sliders, button groups, list boxes, combo boxes) above an Ok/Cancel row, shows itself centred
// over its parent and reports which button ended it.
//
// Ownership: a dialog made with a parent window owns a hidden pop-up window of that parent; the
// window's clean-up deletes the dialog when the window goes, so such a dialog is made with `new`.
// Deleting it first closes its window. A dialog without a parent (the module's static one) has no
// window and every operation on it answers false.
//
// Threads: made, filled and shown on the caller's thread; its button and list handlers run on the
// GUI thread and only set the result flags, hide the window and wake the parent's event wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "engine/controls/ButtonProc.h"
#include "engine/controls/ListProc.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"

namespace Corv {

class CButton;
class CWindow;

class CQuickDialog {
public:
    // A press of Ok or Cancel (one handler per button, so each knows which it is).
    class DialogButtonHandler : public CButtonHandler {
    public:
        DialogButtonHandler(CQuickDialog* dialog, bool ok) : m_dialog(dialog), m_ok(ok) {}
        int OnPressed() override;
        int OnButtonUp() override { return kHandlerHandled; }

    private:
        CQuickDialog* m_dialog;
        bool m_ok;
    };
    // A list-box choice; in list mode it ends the dialog.
    class DialogListBoxHandler : public CListBoxHandler {
    public:
        explicit DialogListBoxHandler(CQuickDialog* dialog) : m_dialog(dialog) {}
        int OnSelect(int selection) override;

    private:
        CQuickDialog* m_dialog;
    };

    enum ItemKind : int32_t {
        kText = 0,  // 0-4: text lines
        kInputBox = 6,
        kSlider = 8,
        kButtonGroup = 9,
        kListBox = 10,
        kComboBox = 11,
    };
    static constexpr int32_t kCentred = INT32_MIN;   // x of a centred text line
    static constexpr int32_t kLeft = INT32_MIN + 1;  // x 20

    // With a parent the dialog window is created at once (hidden). Options: kw::NoClose,
    // kw::NoCancel, kw::bgColor (record or text), kw::Title, kw::At.
    explicit CQuickDialog(CWindow* parent, const ckw& options = kwNone);
    ~CQuickDialog();
    CQuickDialog(const CQuickDialog&) = delete;
    CQuickDialog& operator=(const CQuickDialog&) = delete;

    // Items, laid out on the first Show in the order added. False once laid out or without a window.
    bool AddText(const char* text, int32_t pointSize = 12, const RgbColor& colour = RgbColor(),
                 int32_t x = kCentred);
    bool AddInputBox(const char* label, int32_t width = 200, const char* startText = nullptr,
                     const ckw& options = kwNone);
    bool AddSlider(const char* title, int32_t width = 250, const ckw& options = kwNone);
    bool AddButtonGroup(const char* labels, const ckw& options = kwNone);  // one label a line
    bool AddListBox(const char* title, const char* items, int32_t width = 250, int32_t height = 120);
    bool AddComboBox(const char* title, const char* items, int32_t width = 250);

    // Lays out on first use, places, and shows or hides the window. False when the dialog is not
    // registered any more, has no parent or window, or is disabled.
    bool Show(bool show = true);
    // Waits in the engine's event wait until a button or (list mode) a list choice ended the dialog,
    // or the parent or dialog window closes; whether it was accepted.
    bool WaitDone();

    // The item's value after the dialog was shown: an input box's text, a slider's position, the
    // checked value of a button group, a list or combo box's selection ("" / -1 otherwise).
    std::string ItemText(size_t index) const;
    int32_t ItemValue(size_t index) const;

    bool Accepted() const { return m_accepted.load(); }
    bool Cancelled() const { return m_cancelled.load(); }
    bool Done() const { return m_done.load(); }
    void Reset() { m_accepted = m_cancelled = m_done = false; }
    void SetListMode(int32_t mode) { m_listMode = mode; }
    void SetStayAfterSelect(bool on) { m_stayAfterSelect = on; }
    void SetDisableParent(bool on) { m_disableParent = on; }
    void SetValidate(bool on) { m_validate = on; }
    void SetFlatBackground(bool on) { m_flatBackground = on; }
    void Enable(bool on) { m_enabled = on; }
    CWindow* Window() const;
    PackedPair LaidOutSize() const { return PackPair(m_width, m_height); }
    CButton* OkButton() const { return m_okButton; }
    CButton* CancelButton() const { return m_cancelButton; }
    static int32_t Count();
    static bool IsRegistered(const CQuickDialog* dialog);

    // One item (toolkit/internal/QuickDialogItem.h).
    struct Item;

private:
    void Create(const ckw& options);
    bool CanAdd() const;
    void Layout();
    void MakeButtons();
    void PlaceItems();
    void Position();
    // Called on the GUI thread by the handlers.
    void End(bool accepted, bool cancelled);
    static void CleanupCallback(void* dialog);

    DialogButtonHandler m_okHandler{this, true};
    DialogButtonHandler m_cancelHandler{this, false};
    DialogListBoxHandler m_listHandler{this};
    RgbColor m_background{32, 73, 137};
    RgbColor m_gradientTop{16, 65, 175};
    RgbColor m_gradientBottom{26, 62, 115};
    bool m_centreOnParent = true;
    bool m_centreOnDesktop = true;
    int32_t m_x = 0;
    int32_t m_y = 0;
    std::vector<std::unique_ptr<Item>> m_items;
    CTextString m_title;
    CWindow* m_parent = nullptr;
    CWindow* m_dialogWindow = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_windowAlive;
    HWND m_dialogHandle = nullptr;
    HWND m_parentHandle = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_buttonCount = 2;
    int32_t m_buttonWidth = 125;
    int32_t m_sideMargin = 20;
    int32_t m_gapBeforeButtons = 15;
    int32_t m_buttonGap = 20;
    bool m_flatBackground = false;
    bool m_validate = false;
    bool m_enabled = true;
    int32_t m_listMode = 0;
    std::atomic<bool> m_accepted{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancelled{false};
    bool m_needsLayout = true;
    bool m_keepOpen = false;
    bool m_noCancel = false;
    bool m_stayAfterSelect = false;
    bool m_disableParent = false;
    bool m_inCleanup = false;
    CButton* m_okButton = nullptr;
    CButton* m_cancelButton = nullptr;
};

}  // namespace Corv

// CDialogHelper: the toolkit's ready-made dialogs on top of the dialog layout (CDialogLayout): the
// information dialog, Ok/Cancel, Yes/No, Yes/No/Cancel, the please-wait window with its progress
// bar and Cancel button, and the entry dialogs for a floating-point number, an integer and a text.
//
// A helper belongs to an owner window (the singleton's to its hidden main window); the dialogs are
// pop-ups of it. Every dialog but the please-wait window is modal for the calling thread: the call
// returns once the dialog has ended, and each copies the host's dialog template.
//
// A message is one 8-bit text: "+Title\nHeading\nBody" gives a title (the caption), a heading (large
// text) and a body; without a "+" line the first line is the heading and the rest the body. Headings
// are cut to 199 characters, bodies and titles to 207, captions to 79.
//
// Threads: the modal dialogs may run on any thread but the GUI thread waits for them (a dialog shown
// from a callback on the GUI thread serves that thread's messages while it waits). The please-wait
// window's calls run on the GUI thread (a caller on another thread waits for them there), which
// alone uses its state: no lock of the helper is held while a caller waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/TextString.h"
#include "options/Keyword.h"

namespace Corv {

class CDialogLayout;
class CEngineCore;
class CWindow;

// A dialog message split into its title line, heading and body (cut to their lengths).
struct DialogMessage {
    std::string title;
    std::string heading;
    std::string body;
};
DialogMessage SplitDialogMessage(const char* message);

class CDialogHelper {
public:
    static constexpr size_t kHeadingLimit = 199;
    static constexpr size_t kBodyLimit = 207;
    static constexpr size_t kCaptionLimit = 79;

    CDialogHelper();
    ~CDialogHelper();
    CDialogHelper(const CDialogHelper&) = delete;
    CDialogHelper& operator=(const CDialogHelper&) = delete;

    // The owner window and its engine (the singleton's start-up, a window's binding).
    void Attach(CWindow* owner, CEngineCore* engine);
    CWindow* Owner() const { return m_owner; }
    // Owner and engine set and the owner usable.
    bool Usable() const;
    // The owner's option text, which the floating-point dialog and the please-wait window read
    // ("MinValue", "MaxValue", "Default", "NoCancel", "Title"); also stored in the owner window.
    void SetOptionString(const char* const* holder);

    // Opens the layout's dialog window for the owner and fills it: caption, icon, heading, body.
    void PrepareLayout(CDialogLayout& layout, const char* message, const ckw& options, int32_t defaultIcon);

    void Info(const char* message, const ckw& options = kwNone);
    bool OkCancel(const char* message, const ckw& options = kwNone);
    // True for Yes; the cancelled flag tells whether Cancel ended it (with kw::Keyword225).
    bool YesNo(const char* message, const ckw& options = kwNone);
    // 1 Yes, 0 No (also when the dialog was closed), 2 Cancel or an unusable owner.
    int32_t YesNoCancel(const char* message, const ckw& options = kwNone);
    bool Cancelled() const { return m_cancelled.load(); }

    // Opens (or re-opens) the please-wait window and returns at once.
    void PleaseWait(const char* message, const ckw& options = kwNone);
    void PleaseWait(const ckw& options) { PleaseWait(nullptr, options); }
    bool PleaseWaitCancelled(bool peek = false);
    bool ClosePleaseWait();
    // The progress bar's percentage (0..100) with the text, or "n%" without one.
    bool SetProgress(int32_t percent, const char* text = nullptr);
    // The please-wait window, while it exists (null otherwise).
    CWindow* PleaseWaitWindow() const;
    CWindow* ProgressBarWindow() const;

    // Entry dialogs; cancelled (when given) receives whether the user cancelled.
    double GetFloat(const char* message, bool* cancelled, const ckw& options = kwNone);
    double GetFloat(const char* message, const ckw& options = kwNone) {
        return GetFloat(message, nullptr, options);
    }
    int32_t GetInteger(const char* message, bool* cancelled, const ckw& options = kwNone);
    int32_t GetInteger(const char* message, const ckw& options = kwNone) {
        return GetInteger(message, nullptr, options);
    }
    CTextString GetString(const char* message, bool* cancelled, const ckw& options = kwNone);

private:
    struct PleaseWaitState;
    struct EntryRequest;

    // The modal frame of Info, OkCancel and YesNo: the layout prepared, the buttons added, laid out.
    bool Prepare(CDialogLayout& layout, const char* message, const ckw& options, const char* title,
                 int32_t icon);
    const char* OptionText() const;
    const char* ProgramName() const;
    // The retry loop of the entry dialogs: runs until an entry is given, cancelling is allowed, or
    // a window closed; the entry and whether the owner is closing.
    std::string RunEntry(CDialogLayout& layout, const EntryRequest& request, bool* ownerClosing);
    bool OwnerClosing() const;
    // The please-wait window's steps, on the GUI thread.
    template <class F>
    auto OnGuiThread(F call) const -> decltype(call());
    void OpenPleaseWait(const char* message, const ckw& options);
    bool ClosePleaseWaitOnGui();
    bool SetProgressOnGui(int32_t percent, const char* text);

    CWindow* m_owner = nullptr;
    CEngineCore* m_engine = nullptr;
    std::atomic<bool> m_cancelled{false};
    const char* const* m_optionText = nullptr;
    // GUI thread only.
    std::unique_ptr<PleaseWaitState> m_pleaseWait;
    mutable bool m_pleaseWaitRunning = false;  // a please-wait step is under way
};

}  // namespace Corv

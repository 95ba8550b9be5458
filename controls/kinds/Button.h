// CButton: the toolkit's handle of one engine button (push button, check box or radio button,
// plain or drawn from a style), and ButtonGroup, a small value handle naming a group of buttons in
// a window.
//
// A button handle is its button's primary handler (it keeps the base answers, so the engine does
// its default handling); attachment, the validity guard, the delete callback and destruction follow
// ControlBinding.h. Every operation runs on the caller's thread and answers false, 0, an empty text
// or (0, 0) when the handle is not usable: not attached, or its parent window is closed. The
// pressed, released and checked flags live in the record and are set by the GUI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/handles/ControlBinding.h"
#include "controls/handles/ControlStateLink.h"
#include "core/PackedPair.h"
#include "engine/controls/ButtonProc.h"
#include "engine/ui/Widget.h"
#include "platform/base/Types.h"

namespace Corv {

class CWindow;
class CEngineCore;
class CWinEngineHost;
struct ButtonDrawPart;

class CButton : public CButtonHandler {
public:
    // The button's generic widget face.
    class CWidget final : public Corv::CWidget {
    public:
        explicit CWidget(CButton* owner) : m_owner(owner) {}
        bool SetLocation(int32_t x, int32_t y) override;
        bool isValid() override;
        bool Show(bool show) override;
        bool Hide(bool hide) override;
        int32_t GetID() override;
        const char* GetName() override;

    private:
        CButton* m_owner;
    };

    CButton();
    ~CButton() override;
    // The operation after the handler's slots; it does nothing.
    virtual void SpareOperation() {}

    // Binds the handle to the button record with the 1-based id (a record of another type leaves
    // it unattached).
    void Attach(int32_t id, CWindow* parent, CEngineCore* engine);

    // The pressed flag; unless peek it is cleared, together with the Return of the edit box whose
    // default button this is (the two count once).
    bool Pressed(bool peek = false);
    bool SetPressed();
    bool MarkPressed() { return SetPressed(); }
    // The released flag (the mouse button went up over the button), cleared unless peek.
    bool Unpressed(bool peek = false);
    bool Checked();
    // "" when unattached; null when the record is gone or is not a button. Valid until the next
    // GetText on this handle.
    const char* GetText();
    bool SetText(const char* text);
    bool Show(bool show = true);
    bool Hide(bool hide = true);
    bool SetLocation(int32_t x, int32_t y);
    PackedPair GetLocation();
    PackedPair GetSize();
    // 0 keeps the current request, a negative value refuses the call.
    bool SetSize(int32_t width, int32_t height);
    bool SetFont(HFONT font);
    bool SetTextColor(COLORREF colour);
    bool SetBgColor(COLORREF colour);
    bool SetFocus();
    bool SetHoverTracking(int32_t unused, int32_t hoverTime);
    bool Redraw();
    void UpdateBg(int32_t unused = 0);
    // Another primary handler in place of the button itself.
    bool SetHandler(CButtonHandler* handler, void* userData);
    // byte 0: the changed flag, byte 1: the state.
    bool BindStateBuffer(char* buffer);
    // The group of edit boxes (1 to 200 characters, known to some window) that must validate before
    // a press counts.
    bool SetValidateGroup(const char* groupName);
    HWND GetWindowHandle();
    int32_t GetControlID() const { return m_binding.Id(); }
    bool IsAttached() const { return m_binding.Attached(); }
    // Detaches the handler, hides the button and marks its record deleted; the handle stays.
    bool DeleteControl();

    CWidget* GetWidget() const { return m_widget; }
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_binding.alive; }
    ControlBinding& Binding() { return m_binding; }
    ControlRecord* GetRecord() const { return m_binding.Record(); }

    // The engine's delete callback: frees a created handle, makes any other one forget its control.
    static void DeleteCallback(void* handle);

private:
    bool Usable() const;
    // Usable and the engine still has the button's live record.
    bool LiveButton() const;

    CWidget* m_widget;
    ButtonDrawPart* m_part = nullptr;
    ControlBinding m_binding;
    ControlStateLink m_link;
    std::string m_text;
};

// The shared empty button: never attached, so every operation on it fails.
CButton& EmptyButton();

class ButtonGroup {
public:
    ButtonGroup() = default;
    ButtonGroup(int32_t groupId, CWindow* window, CWinEngineHost* host)
        : m_groupId(groupId), m_window(window), m_host(host) {}

    void Clear();
    // The handle that owns the member at the index when it is a live button (null when no handle
    // owns it); the shared empty button otherwise.
    CButton* GetButton(int32_t index) const;
    // The group value of the first checked member; none checked: -1 when some value is 0 or below,
    // else 0; 0 without a window.
    int32_t GetChecked() const;
    // The value of the last pressed member (remembered as the group's last value); unless peek the
    // pressed flags are cleared.
    std::optional<int32_t> Pressed(bool peek = false) const;
    // Members whose value is `value` become checked, the others not; whether one matched.
    bool SetChecked(int32_t value) const;

    int32_t GetGroupId() const { return m_groupId; }
    CWindow* GetWindow() const { return m_window; }

private:
    int32_t m_groupId = 0;
    CWindow* m_window = nullptr;
    CWinEngineHost* m_host = nullptr;
};

}  // namespace Corv

// CSlider: the toolkit's handle of one engine slider (a trackbar with an integer or floating-point
// range, an optional value display beside the thumb, a hover text and a wrap-around mode).
//
// The handle is its slider's primary handler and keeps the base answers, so the engine does its
// default handling; attachment, the validity guard (engine and record set, the parent window still
// open), the delete callback and destruction follow ControlBinding.h. Operations run on the caller's
// thread and answer false, 0, 0.0, (0, 0) or an empty optional when the handle is not usable. The
// moved and double-click flags are set by the GUI thread and read and cleared here.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/handles/ControlBinding.h"
#include "controls/handles/ControlStateLink.h"
#include "core/PackedPair.h"
#include "engine/controls/SliderProc.h"
#include "engine/ui/Widget.h"
#include "platform/base/Types.h"

namespace Corv {

class CWindow;
class CEngineCore;

class CSlider : public CSliderHandler {
public:
    // The slider's generic widget face.
    class CWidget final : public Corv::CWidget {
    public:
        explicit CWidget(CSlider* owner) : m_owner(owner) {}
        bool SetLocation(int32_t x, int32_t y) override;
        bool isValid() override;
        bool Show(bool show) override;
        bool Hide(bool hide) override;
        int32_t GetID() override;
        const char* GetName() override;

    private:
        CSlider* m_owner;
    };

    CSlider();
    ~CSlider() override;

    // Binds the handle to the slider record with the 1-based id (only a slider record is taken),
    // refreshes the background captured behind the slider and binds the state link.
    void Attach(int32_t id, CWindow* parent, CEngineCore* engine);

    // A floating slider's value truncated toward zero, else the trackbar's position.
    int32_t GetPos();
    double GetPosf();
    // With wrap on, a value past either end comes back in from the other (a value more than one
    // span below the minimum stays below it).
    bool SetPos(int32_t value);
    bool SetPosf(double value);
    bool SetWrap(bool on);
    // The position (read afresh) when the slider moved since the last read; the flag is cleared
    // unless peek.
    std::optional<int32_t> Moved(bool peek = false);
    bool MovedPos(int32_t* position, bool peek = false);
    bool HandleDoubleClicked(bool peek = false);
    // prefix + number + suffix beside the thumb (scale 1, offset 0).
    bool SetValueText(const char* prefix, const char* suffix);
    bool SetHoverMessage(const char* text);
    // byte 0: the changed flag, the int32 at byte 4: the value.
    bool BindValueBuffer(void* buffer);
    bool SetLocation(int32_t x, int32_t y);
    PackedPair GetSize();
    HWND GetWindowHandle();
    bool Show(bool show = true);
    bool UpdateBg();
    bool Redraw();

    CWidget* GetWidget() const { return m_widget; }
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_binding.alive; }
    ControlBinding& Binding() { return m_binding; }
    bool IsAttached() const { return m_binding.HasRecord(); }

    static void DeleteCallback(void* handle);

private:
    bool Usable() const;
    bool Live() const { return m_binding.IsLive(); }

    CWidget* m_widget;
    ControlBinding m_binding;
    bool m_wrap = false;
    ControlStateLink m_link;
};

// The shared empty slider: never attached.
CSlider& EmptySlider();

}  // namespace Corv

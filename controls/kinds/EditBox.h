// CEditBox: the toolkit's handle of an engine edit box (the input box): its text, an integer or
// floating-point range with validation boxes, mouse-wheel stepping, the Return flag, colours,
// geometry, and a label drawn beside it in the parent window.
//
// The handle is its box's primary handler (it keeps the base answers: OnChar and OnMouseWheel 1,
// ValidateText "no verdict", so the engine's own checks run); attachment, the guard (engine and
// record set, the parent window still open), the delete callback and destruction follow
// ControlBinding.h. Operations run on the caller's thread; the box's text copies are refreshed on
// the box's own thread, and GetText hands out the handle's own copy, valid until its next GetText.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/handles/ControlBinding.h"
#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/ui/WriteOptions.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"

namespace Corv {

class CArrowBox;
class CWindow;
class CEngineCore;

class CEditBox : public CEditBoxHandler {
public:
    static constexpr int32_t kNoLabelOffset = INT32_MIN;
    static constexpr int32_t kBoundTextCapacity = 40;

    CEditBox();
    ~CEditBox() override;
    // The operation after the handler's slots; it does nothing.
    virtual void SpareOperation() {}

    void Attach(int32_t id, CWindow* parent, CEngineCore* engine);

    // "" when unattached or not an edit box.
    const char* GetText();
    // A null or empty text changes nothing and answers false.
    bool SetText(const char* text);
    bool SetTextInt(int32_t value);
    bool ClearText();
    // The text as a number; ok only when the box is attached, its text is not blank and it passes
    // a silent validation.
    int32_t GetInteger(bool* ok = nullptr);
    double GetFloat(bool* ok = nullptr);
    // The bound setters and wheel setters choose the number mode; the last one wins.
    bool SetMin(int32_t value);
    bool SetMax(int32_t value);
    bool SetMinf(double value);
    bool SetMaxf(double value);
    bool SetMouseWheel(int32_t add, int32_t sub, int32_t min, int32_t max);
    bool SetMouseWheelf(double add, double sub, double min, double max);
    bool MouseWheelMoved(bool peek = false);
    // The Return flag; unless peek, clears it with the box's event flag and the pressed flag of the
    // default button it pressed (the two count once).
    bool ReturnPressed(bool peek = false);
    // Placement 1 above, 2 below, 3 right, 4 left, 12 at the offset (kNoLabelOffset: none); drawn by
    // the next Show or UpdateBg. False without a placement or text.
    bool SetLabel(int32_t placement, int32_t offset, const char* text, const char* font = nullptr,
                  const RgbColor* colour = nullptr);
    // Writes the label again where it is, for a window whose pixels under it were cleared; false
    // without a label, or while the label waits for the box's first show (it is drawn then).
    bool RedrawLabel();
    bool Show(bool show = true);
    bool Hide(bool hide = true);
    bool UpdateBg(bool unused = false);
    bool Enable(bool enable = true);
    bool Disable(bool disable = true);
    void SetAutoUpdate(bool on, bool redrawNow);
    bool SetLocation(int32_t x, int32_t y);
    void SetSize(int32_t width, int32_t height);
    PackedPair GetLocation(bool boxOnly = false);
    PackedPair GetSize();
    int32_t GetTotalWidth();
    int32_t GetTotalHeight();
    void SetBgColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void UseWindowColors(int32_t* background, int32_t* text);
    bool SetFont(HFONT font);
    bool SetFocus();
    bool Redraw();
    HWND GetWindowHandle();
    int32_t GetID();
    // byte 0 the entered flag, bytes 1..40 the text (at most 39 characters and a zero).
    bool BindValueBuffer(char* buffer);
    // Detaches the handler, hides the box and marks its record deleted; the handle stays.
    bool DeleteControl();
    // Up and down arrows beside the box in `window` (null: the box's parent), made once and, unless
    // show is false, shown (Show shows them with the box); false when the box is not usable or none
    // could be made.
    bool AddArrowBox(CWindow* window = nullptr, bool show = true);
    CArrowBox* GetArrowBox() const { return m_arrowBox.get(); }

    bool IsAttached() const { return m_binding.Engine() != nullptr && !m_binding.Forgotten(); }
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_binding.alive; }
    ControlBinding& Binding() { return m_binding; }
    const ControlLabel& GetLabelRect() const { return m_labelRect; }

    static void DeleteCallback(void* handle);

private:
    bool Usable() const { return m_binding.Usable(); }
    RecordId Id() const { return m_binding.RecordIdOf(); }
    void DrawLabel();
    // The label's keywords: its font, its colour and its offset, each when set; none while no label
    // is set.
    ckwList<20> BuildLabelOptions() const;
    void DrawPendingLabel();

    bool m_labelPending = false;
    bool m_labelValid = false;
    std::string m_labelFont;
    std::string m_labelText;
    RgbColor m_labelColor{-1, -1, -1};
    int32_t m_labelOffset = kNoLabelOffset;
    int32_t m_labelPlacement = 0;
    ControlLabel m_labelRect;
    ControlBinding m_binding;
    std::string m_text;
    std::unique_ptr<CArrowBox> m_arrowBox;
};

// The shared empty edit box: never attached.
CEditBox& EmptyEditBox();

}  // namespace Corv

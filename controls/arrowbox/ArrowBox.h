// CArrowBox: a pair of small up and down buttons against the right edge of an edit box. A press
// sends the edit box one mouse-wheel notch (+120 up, -120 down), so the box's own wheel stepping
// changes its value. The arrows are white shapes blended through masks read from the built-in
// "ArrowBox" container, registered as the button styles "CArrowBox_ButtonUp" and
// "CArrowBox_ButtonDn" (a second arrow box finds them registered and uses them as they are).
//
// Owned by its CEditBox (CEditBox::AddArrowBox). The child window holding the buttons, and the
// buttons, belong to the owner window and stay until it is destroyed; deleting the arrow box only
// removes the handlers, so the buttons then step nothing.
//
// Threads: Create, Show and Redraw run on the caller's thread; the handlers' OnPressed runs on the
// GUI thread inside the button's press handling and sends the wheel message to the edit box, a
// window of the same thread, so the step is done before the press handling returns.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "engine/controls/ButtonProc.h"
#include "platform/base/Types.h"

namespace Corv {

class CButton;
class CEditBox;
class CWindow;

class CArrowBox {
public:
    static constexpr const char* kUpStyle = "CArrowBox_ButtonUp";
    static constexpr const char* kDownStyle = "CArrowBox_ButtonDn";
    static constexpr int32_t kNotch = 120;

    // Turns a press into a wheel notch for the target window (direction 0 up, 1 down). Always
    // answers 1, so the engine goes on with its own press handling.
    class CArrowHandler : public CButtonHandler {
    public:
        CArrowHandler(int32_t direction, HWND target) : m_direction(direction), m_target(target) {}
        int OnPressed() override;

    private:
        int32_t m_direction;
        HWND m_target;
    };

    CArrowBox(CWindow* window, CEditBox* target);
    ~CArrowBox();
    CArrowBox(const CArrowBox&) = delete;
    CArrowBox& operator=(const CArrowBox&) = delete;

    // Shows the child window; false when failed or without one.
    bool Show();
    // Recaptures the owner's pixels behind the child window and redraws both buttons.
    bool Redraw();
    // (x, y) in the owner window; (0, 0) when failed or without child window.
    PackedPair GetLocation() const;
    PackedPair GetSize() const;
    bool Failed() const { return m_failed; }
    CWindow* ChildWindow() const { return m_child; }
    CButton* UpButton() const { return m_upButton; }
    CButton* DownButton() const { return m_downButton; }

private:
    enum Image { kUp, kDown, kUpPressed, kDownPressed, kImageCount };

    void Create(CWindow* window, CEditBox* target);
    void LoadMasks();
    void ComposeBitmaps();
    void RegisterStyles();
    void PlaceFromTarget();
    void MakeButtons();

    std::unique_ptr<CArrowHandler> m_upHandler;
    std::unique_ptr<CArrowHandler> m_downHandler;
    bool m_failed = true;
    CWindow* m_child = nullptr;
    CWindow* m_owner = nullptr;
    CEditBox* m_target = nullptr;
    CButton* m_upButton = nullptr;
    CButton* m_downButton = nullptr;
    CBitmap m_masks[kImageCount];
    CBitmap m_images[kImageCount];  // 24-bit white with an 8-bit mask each
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int32_t m_arrowWidth = 0, m_arrowHeight = 0;
    int32_t m_parity = 0;
};

}  // namespace Corv

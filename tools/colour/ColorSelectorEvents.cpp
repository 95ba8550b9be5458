// The colour selector's handler slots (GUI thread): keeping the wheel, the input boxes and the
// swatch in step, reporting to the parent, and the refresh and move asked for by the program.
#include <algorithm>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "platform/win32.h"
#include "tools/colour/ColorSelector.h"
#include "tools/colour/ColorWheel.h"
#include "window/ClampedPosition.h"
#include "window/Window.h"

namespace Corv {

namespace {

int32_t ClampedChannel(CEditBox* box) {
    if (box == nullptr) return 0;
    return std::clamp(box->GetInteger(), 0, 255);
}

}  // namespace

int ColorSelector::OnNotify(Corv::CWindow* sender, int code) {
    if (sender != reinterpret_cast<Corv::CWindow*>(this)) return kHandlerNormal;
    // Also once the parent is closed for good: its pixels went with it.
    if (code == kPixels) {
        FollowPixels();
        return kHandlerNormal;
    }
    if (!WindowUsable()) return kHandlerNormal;
    switch (code) {
        case kRedraw:
            if (m_transparent && !PixelsGone()) Repaint();
            break;
        case kRefresh:
            Refresh();
            break;
        case kMove:
            Move();
            break;
        default:
            break;
    }
    return kHandlerNormal;
}

int ColorSelector::OnEvent() {
    if (!WindowUsable()) return kHandlerNormal;
    if (m_editBuffer[0] != 0) {
        m_editBuffer[0] = 0;
        RgbColor colour{ClampedChannel(m_boxes[0]), ClampedChannel(m_boxes[1]), ClampedChannel(m_boxes[2])};
        if (m_wheel != nullptr && m_wheelAlive->load()) m_wheel->SetRGBValue(colour);
        Refresh();
        m_valueChanged = true;
        NotifyParent();
    }
    if (m_wheel != nullptr && m_wheelAlive->load() && m_wheel->ValueChanged(false)) {
        Refresh();
        m_valueChanged = true;
        NotifyParent();
    }
    if (m_window->CloseButtonPressed(false)) {
        if (!m_closeDisabled) m_window->Hide(true);
        m_windowClosed = true;
        if (m_cancel != nullptr) m_cancel->MarkPressed();
        NotifyParent();
    }
    if (m_cancel != nullptr && m_cancel->Pressed(true)) NotifyParent();
    if (m_ok != nullptr && m_ok->Pressed(true)) NotifyParent();
    return kHandlerNormal;
}

void ColorSelector::NotifyParent() {
    m_window->SendNotify(m_parent, m_window, 0);
}

void ColorSelector::Refresh() {
    if (!WindowUsable()) return;
    const RgbColor colour = GetRGBValue();
    for (CEditBox* box : m_boxes) {
        if (box == nullptr) continue;
        const int channel = box == m_boxes[0] ? colour.r : box == m_boxes[1] ? colour.g : colour.b;
        box->SetTextInt(channel);
    }
    const RgbColor2 none = RgbColor2::FromRgb(RgbColor{});
    m_window->FillRectangleFast(m_swatchX + 15, m_swatchY, 80, 80, RgbColor2::Init(255, 255, 255), none);
    m_window->FillRectangleFast(m_swatchX + 17, m_swatchY + 2, 76, 76, RgbColor2::FromRgb(colour), none);
    m_window->Update();
}

void ColorSelector::RedrawAll() {
    if (m_wheel != nullptr && m_wheelAlive->load()) m_wheel->UpdateBg(true);
    for (CEditBox* box : m_boxes)
        if (box != nullptr) box->UpdateBg(true);
    Refresh();
}

// kMove: a transparent panel takes the parent's pixels at the new place as its background, draws
// itself on it again (the clear took the input boxes' labels with it), then the window moves there
// (a popup's position is turned from the parent's client area into screen coordinates). While its
// window has no pixels it only moves: it captures its background when shown again.
void ColorSelector::Move() {
    int32_t x = m_pendingX, y = m_pendingY;
    const bool repaint = m_transparent && !PixelsGone() && TakeBackground(PackPair(x, y));
    if (repaint) {
        if (m_wheel != nullptr && m_wheelAlive->load()) m_wheel->UpdateBg(true);
        for (CEditBox* box : m_boxes)
            if (box != nullptr) box->RedrawLabel();
        Refresh();
    }
    if (m_popup) {
        POINT origin{0, 0};
        ClientToScreen(m_parent->GetWindowHandle(), &origin);
        x = ClampedPosition(x, origin.x);
        y = ClampedPosition(y, origin.y);
    }
    m_window->SetPos(x, y);
    if (m_transparent) m_window->Update();
}

}  // namespace Corv

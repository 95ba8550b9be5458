// The colour selector's window giving its pixels back and getting them again. A panel's background
// is the parent's pixels it captured, a picture the size of the panel kept by its window: it goes
// with the pixels, and shown again the panel captures it anew and draws itself on it again.
#include "controls/arrowbox/ArrowBox.h"
#include "controls/kinds/EditBox.h"
#include "core/Bitmap.h"
#include "engine/windows/EngineWindow.h"
#include "tools/colour/ColorSelector.h"
#include "tools/colour/ColorWheel.h"
#include "window/Window.h"

namespace Corv {

// After the handler is registered: a notification posted from here finds it.
void ColorSelector::ListenToPixels() {
    m_pixelsSource = m_window->GetWindowData();
    if (m_pixelsSource == nullptr) return;
    m_pixelsSource->SetPixelsListener({&ColorSelector::OnPixels, this});
    // A parent closed while the selector was being built went before anyone listened.
    if (PixelsGone()) OnPixels(this, true);
}

// Takes the listener back under the window's drawing lock: a call under way ends first.
void ColorSelector::StopListening() {
    if (m_pixelsSource != nullptr) m_pixelsSource->SetPixelsListener({});
    m_pixelsSource = nullptr;
}

// Under the window's drawing lock, on the thread that closes or shows the window: only a post, the
// GUI thread does the rest (FollowPixels).
void ColorSelector::OnPixels(void* selector, bool) {
    auto* self = static_cast<ColorSelector*>(selector);
    self->m_window->PostNotify(self->m_window->GetWindowHandle(), reinterpret_cast<CWindow*>(self), kPixels);
}

// Every change of the pixels posts one notification after it: the last one handled sees the state
// the window was left in.
void ColorSelector::FollowPixels() {
    if (!isValid() || !m_window->isValid()) return;
    if (PixelsGone()) {
        m_window->SetClsBitmap(CBitmap{}, false);
        // The boxes' arrows lie on windows of their own, cleared with this window's pixels under
        // them: those go too, and the boxes' UpdateBg takes them again.
        for (CEditBox* box : m_boxes) {
            CArrowBox* arrows = box != nullptr ? box->GetArrowBox() : nullptr;
            if (arrows != nullptr && arrows->ChildWindow() != nullptr)
                arrows->ChildWindow()->SetClsBitmap(CBitmap{}, false);
        }
        return;
    }
    if (WindowUsable()) Repaint();
}

void ColorSelector::Repaint() {
    if (!m_transparent || !TakeBackground(m_window->GetWindowPos())) m_window->Cls(m_background1, m_background2);
    for (CEditBox* box : m_boxes)
        if (box != nullptr) box->RedrawLabel();
    RedrawAll();
}

bool ColorSelector::TakeBackground(PackedPair at) {
    // A closed parent would give its one-pixel stand-in.
    if (ParentPixelsGone()) return false;
    CBitmap under = m_parent->GetWindowBitmap(at, m_window->GetWindowSize());
    if (under.isValid() && !under.isInvalid()) {
        m_window->SetClsBitmap(under, true);
        return true;
    }
    if (ParentPixelsGone()) return false;
    m_transparent = false;
    m_window->SetClsBitmap(CBitmap{}, false);  // from now on the background colours clear it
    return false;
}

bool ColorSelector::PixelsGone() const {
    return m_pixelsSource != nullptr && m_pixelsSource->PixelsReleased();
}

bool ColorSelector::ParentPixelsGone() const {
    return !m_parentLink.IsOpen() || !m_parent->HoldsPixels();
}

}  // namespace Corv

// The colour wheel's pictures: the triangle picture for a hue, the working pictures made from the
// parent's pixels and let go with the wheel's window, and the compose that shows them.
#include <cmath>
#include <utility>

#include "core/ColorSpaces.h"
#include "engine/windows/EngineWindow.h"
#include "tools/colour/ColorWheel.h"

namespace Corv {

// The triangle's bounding box is measured from its mask once, when the geometry is read: it is the
// same for every hue. Saturation grows up the box's rows and lightness along its columns; the mask
// later cuts the triangle out of the box, so its bottom-left corner is black, its bottom-right
// corner white and its apex the pure hue.
void CColorWheelWidget::BuildTriangleImage(const ColorWheelGeometry& geometry, CBitmap& triangle,
                                           double hue) {
    if (triangle.width != geometry.Width() || triangle.height != geometry.Height()) return;
    triangle.Fill(RgbColor::FromName(nullptr));
    const int left = geometry.TriangleLeft(), firstRow = geometry.TriangleFirstRow();
    const int width = geometry.TriangleWidth(), height = geometry.TriangleHeight();
    for (int r = 0; r < height; ++r) {
        uint8_t* p = triangle.pixels + int64_t{firstRow + r} * triangle.stride + int64_t{left} * 3;
        const double s = double(r) / height;
        for (int c = 0; c < width; ++c, p += 3) {
            int red = 0, green = 0, blue = 0;
            HslToRgb(hue, s, double(c) / width, red, green, blue);
            p[0] = uint8_t(blue), p[1] = uint8_t(green), p[2] = uint8_t(red);
        }
    }
}

// ---- The working pictures ------------------------------------------------------------------------

std::shared_ptr<CColorWheelWidget::Pictures> CColorWheelWidget::NewPictures(int width, int height) {
    auto pictures = std::make_shared<Pictures>();
    pictures->triangle = CBitmap::Create(width, height);
    pictures->background = CBitmap::Create(width, height);
    pictures->buffer = CBitmap::Create(width, height);
    if (pictures->triangle.isInvalid() || pictures->background.isInvalid() || pictures->buffer.isInvalid())
        return nullptr;
    return pictures;
}

std::shared_ptr<CColorWheelWidget::Pictures> CColorWheelWidget::HeldPictures() const {
    std::lock_guard lock(m_picturesLock);
    return m_pictures;
}

bool CColorWheelWidget::HoldsPictures() const {
    return HeldPictures() != nullptr;
}

std::shared_ptr<CColorWheelWidget::Pictures> CColorWheelWidget::PicturesToCompose() {
    if (std::shared_ptr<Pictures> held = HeldPictures()) return held;
    if (!Live() || PixelsGone() || ParentPixelsGone()) return nullptr;
    std::shared_ptr<Pictures> made = NewPictures(m_geometry->Width(), m_geometry->Height());
    if (made == nullptr) return nullptr;
    {
        // The pixels went before the listener is called, and the listener takes the same lock: a
        // set kept here just before a release is dropped by the listener after.
        std::lock_guard lock(m_picturesLock);
        if (PixelsGone()) return nullptr;
        if (m_pictures != nullptr) return m_pictures;
        m_pictures = made;
    }
    // Kept first, then captured: a move made meanwhile either finds this set and captures into it,
    // or came before and is read here.
    CaptureInto(*made);
    return made;
}

bool CColorWheelWidget::PixelsGone() const {
    return m_pixelsSource != nullptr && m_pixelsSource->PixelsReleased();
}

bool CColorWheelWidget::ParentPixelsGone() const {
    return !m_parentLink.IsOpen() || !m_parentWindow->HoldsPixels();
}

// Under the wheel window's drawing lock, on the thread that closes or shows the window: the set
// held goes (a compose under way keeps its own until it ends); shown again, the GUI thread is asked
// to compose, which makes a new set from the parent's new pixels.
void CColorWheelWidget::OnPixels(void* wheel, bool released) {
    auto* self = static_cast<CColorWheelWidget*>(wheel);
    if (!released) {
        self->PostNotify(self->GetWindowHandle(), self, 0);
        return;
    }
    std::shared_ptr<Pictures> gone;
    std::lock_guard lock(self->m_picturesLock);
    gone = std::exchange(self->m_pictures, nullptr);
}

// ---- Composing -------------------------------------------------------------------------------------

// A closed window's wheel composes nothing: its pictures are made again when it is shown.
void CColorWheelWidget::Compose() {
    if (!m_created) return;
    const std::shared_ptr<Pictures> pictures = PicturesToCompose();  // may read the parent's pixels
    if (pictures == nullptr) return;
    {
        std::lock_guard lock(m_lock);
        ComposeLocked(*pictures);
        DisplayBitmap(0, 0, pictures->buffer);
    }
    Update();
}

void CColorWheelWidget::ComposeLocked(Pictures& pictures) {
    const ColorWheelGeometry& g = *m_geometry;
    CBitmap& buffer = pictures.buffer;
    BuildTriangleImage(g, pictures.triangle, m_hueAngle / (2 * M_PI));
    buffer.CopyFrom(pictures.background);
    buffer.BlendMaskColor(RgbColor{0, 0, 0}, g.ShadowMask());
    g.WheelMask().BlendMaskCopy(g.HueRing(), buffer, buffer);
    g.TriangleMask().BlendMaskCopy(pictures.triangle, buffer, buffer);
    const WheelPoint c = g.Centre(), hot = g.BigHotSpot();
    const double r = g.Radius();
    buffer.BlendMaskAt(m_markerColor, g.BigRing(m_hoverMode == kRing),
                       static_cast<int>(std::trunc(c.x + r * std::cos(m_hueAngle) - hot.x)),
                       static_cast<int>(std::trunc(c.y + r * std::sin(m_hueAngle) - hot.y)));
    DrawTriangleMarker(buffer);
}

void CColorWheelWidget::DrawTriangleMarker(CBitmap& buffer) {
    m_geometry->DrawnMarker(m_marker.x, m_marker.y, m_drawn);  // no crossing: the last one stays
    const WheelPoint hot = m_geometry->SmallHotSpot();
    buffer.BlendMaskAt(m_markerColor, m_geometry->SmallRing(m_hoverMode == kTriangle),
                       static_cast<int>(std::trunc(m_drawn.x - hot.x)),
                       static_cast<int>(std::trunc(m_drawn.y - hot.y)));
}

}  // namespace Corv

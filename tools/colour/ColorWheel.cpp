// The colour wheel: creation, placement, the background it takes from its parent, the program's
// calls and reading the value. Its pictures and composing are in ColorWheelPictures.cpp, the mouse
// slots in ColorWheelMouse.cpp.
#include "tools/colour/ColorWheel.h"

#include <algorithm>
#include <cmath>

#include "core/ColorSpaces.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "toolkit/Corvane.h"
#include "window/ClampedPosition.h"

namespace Corv {

namespace {

// Hands the place ClampToDesktop found to the wheel's SetLocation.
class WheelPlacer final : public CWindow::IPositionReceiver {
public:
    explicit WheelPlacer(CColorWheelWidget& wheel) : m_wheel(wheel) {}
    // Going through the wheel's own SetLocation keeps m_x and m_y current and captures the
    // background at the new place, which moving the window alone would not do.
    bool SetLocation(int32_t x, int32_t y) override { return m_wheel.SetLocation(x, y); }

private:
    CColorWheelWidget& m_wheel;
};

}  // namespace

CColorWheelWidget::CColorWheelWidget(CWindow* parent, int32_t x, int32_t y, const ckw& options) {
    Create(parent, x, y, options);
}

CColorWheelWidget::~CColorWheelWidget() {
    // Cleared first, so Live() answers false from here on; the listener is then taken back because
    // it holds a raw pointer to this object.
    m_created = false;
    if (m_pixelsSource != nullptr) m_pixelsSource->SetPixelsListener({});
}

// An early return leaves m_created false, so Live() stays false and the program's calls do
// nothing. The steps depend on their order: the pictures exist before the window, the window
// before it is placed, and the background before the first compose.
void CColorWheelWidget::Create(CWindow* parent, int32_t x, int32_t y, const ckw& options) {
    if (parent == nullptr || !parent->isValid()) return;
    m_parentWindow = parent;
    m_parentLink = WindowLink(parent);
    m_x = x, m_y = y;
    m_background = parent->GetBkColor();
    ReadOptions(options);
    m_geometry = ColorWheelGeometry::Shared();
    if (m_geometry == nullptr) return;
    std::shared_ptr<Pictures> pictures = NewPictures(m_geometry->Width(), m_geometry->Height());
    if (pictures == nullptr) return;
    m_pictures = pictures;
    // Before the first compose: the marker stands on the apex, where red is shown.
    m_marker = {static_cast<LONG>(m_geometry->CornerC().x), static_cast<LONG>(m_geometry->CornerC().y)};
    if (!CreateChildWindow(x, y, options)) return;
    m_pixelsSource = GetWindowData();
    if (m_pixelsSource != nullptr) m_pixelsSource->SetPixelsListener({&CColorWheelWidget::OnPixels, this});
    Place(x, y);
    DisplayBitmap(0, 0, pictures->background);
    Compose();
    {
        // Reads m_drawn, so it follows a compose. It replaces the starting -1 values in m_last
        // without reporting a change. The lock ends with this block because the placer's
        // SetLocation takes m_lock again, and a std::mutex cannot be taken twice by one thread.
        std::lock_guard lock(m_lock);
        UpdateValue(false);
    }
    WheelPlacer placer(*this);
    ClampToDesktop(parent, 20, 20, 1, &placer);
    {
        std::lock_guard lock(m_lock);
        SetColorLocked(RgbColor{255, 0, 0});
    }
    // Sent after the lock is let go; it asks the GUI thread to compose with the red just set.
    SendNotify(this, this, 0);
    Show(true);
}

void CColorWheelWidget::ReadOptions(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    if (const bool* transparent = table.Get<bool>(kwId::Transparent)) m_transparent = *transparent;
    const auto* record = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* names = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    // A valid colour record wins over a colour name. An invalid record falls through to the name,
    // and a name that is not found leaves the parent's background colour from Create.
    if (record != nullptr && record->first.isValid()) {
        m_background = record->first;
    } else if (names != nullptr && names->first != nullptr) {
        bool found = false;
        const RgbColor named = CCorvane::GetColor(names->first, &found);
        if (found && named.isValid()) m_background = named;
    }
    m_placement = Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    if (const int32_t* pad = table.Get<int32_t>(kwId::PadX)) m_padX = *pad;
    if (const int32_t* pad = table.Get<int32_t>(kwId::PadY)) m_padY = *pad;
}

bool CColorWheelWidget::CreateChildWindow(int32_t x, int32_t y, const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    // The caller's id and name go on to the child window.
    ckwList<3> words;
    // The words are built afresh rather than passing the caller's options on, so placement, pads
    // and colours stay with the wheel.
    if (const int32_t* id = table.Get<int32_t>(kwId::ID)) words.Add(kw::ID(*id));
    if (const char* const* name = table.Get<const char*>(kwId::Name)) words.Add(kw::Name(*name));
    words.Add(kw::Opts("child,notitle,noborder,hide,hidden"));
    m_parentWindow->NewChildWindow(this, x, y, m_geometry->Width(), m_geometry->Height(), "", words);
    if (!isValid()) return false;
    SetUpdateMode(false);
    SetPos(x, y);
    // Set last, once the window exists: Place moves the wheel through SetLocation, which refuses
    // while Live() is false.
    m_created = true;
    return true;
}

// Moves the wheel by its placement and pads against the parent's canvas, then takes its background.
void CColorWheelWidget::Place(int32_t x, int32_t y) {
    const PackedPair canvas = m_parentWindow->GetWindowSize();
    const int32_t w = m_geometry->Width();
    int32_t newX = ClampedPosition(x, m_padX), newY = ClampedPosition(y, m_padY);
    // With a canvas 800 wide, a wheel 200 wide and a pad of 10, the two values passed are 10 and
    // 600. The subtraction is done in 64 bits so that it cannot overflow before ClampedPosition
    // sees it.
    if (m_placement == Placement::RightCenter || m_placement == Placement::TopRight)
        newX = ClampedPosition(m_padX, int64_t{PackedLow(canvas)} - w);
    if (m_placement == Placement::LeftCenter) newX = m_padX;
    if (m_placement == Placement::TopLeft || m_placement == Placement::TopRight) newY = m_padY;
    // SetLocation captures the background itself, hence the return. An unchanged position needs
    // only the capture, as CreateChildWindow has already put the window there.
    if (newX != x || newY != y) {
        SetLocation(newX, newY);
        return;
    }
    CaptureBackground();
}

void CColorWheelWidget::CaptureBackground() {
    // The shared pointer keeps this set alive through the capture even if the wheel lets go of it
    // meanwhile.
    if (std::shared_ptr<Pictures> pictures = HeldPictures()) CaptureInto(*pictures);
}

// Reading the parent's pixels asks the GUI thread, which may be composing: m_lock is taken only to
// read the position and to write the background. A capture overtaken by a move writes nothing; the
// move's own capture follows.
void CColorWheelWidget::CaptureInto(Pictures& pictures) {
    int32_t x = 0, y = 0;
    bool transparent = false;
    {
        std::lock_guard lock(m_lock);
        x = m_x, y = m_y;
        transparent = m_transparent;
    }
    const int w = m_geometry->Width(), h = m_geometry->Height();
    CBitmap under;
    if (transparent) under = m_parentWindow->GetWindowBitmap(PackPair(x, y), PackPair(w, h));
    // A bitmap of any other size counts as a failed read, so the background is either a full copy
    // or a plain fill.
    const bool usable = under.isValid() && !under.isInvalid() && under.width == w && under.height == h;
    // A failed read turns transparency off for good, unless the parent was closed meanwhile (the
    // wheel's own pixels, and this set with them, go just after the parent's).
    const bool giveUp = transparent && !usable && !ParentPixelsGone();
    std::lock_guard lock(m_lock);
    if (x != m_x || y != m_y) return;
    if (usable) {
        pictures.background.CopyFrom(under);
        return;
    }
    if (giveUp) m_transparent = false;
    // Also reached when the parent's pixels are gone; m_transparent then stays set and the next
    // capture tries the read again.
    pictures.background.Fill(m_background);
}

// ---- The program's calls ---------------------------------------------------------------------------

RgbColor CColorWheelWidget::GetRGBValue() {
    if (!Live()) return RgbColor{};
    std::lock_guard lock(m_lock);
    // A colour set by the program comes back exactly as given, not recomputed from hue, saturation
    // and lightness.
    if (m_override.isValid()) return m_override;
    RgbColor colour;
    HslToRgb(m_last.h, m_last.s, m_last.l, colour.r, colour.g, colour.b);
    return colour;
}

bool CColorWheelWidget::SetRGBValue(RgbColor& colour) {
    // Done before the Live() test, so the caller's colour is clamped even when the call returns
    // false: (300, -5, 40) becomes (255, 0, 40).
    colour = {std::clamp(colour.r, 0, 255), std::clamp(colour.g, 0, 255), std::clamp(colour.b, 0, 255)};
    if (!Live()) return false;
    {
        std::lock_guard lock(m_lock);
        SetColorLocked(colour);
    }
    SendNotify(this, this, 0);
    return true;
}

// Call with m_lock held. PlaceColor starts from the present hue angle and marker and updates them
// through references; the local ints are there because POINT holds LONGs.
void CColorWheelWidget::SetColorLocked(const RgbColor& colour) {
    int x = m_marker.x, y = m_marker.y;
    m_geometry->PlaceColor(colour, m_hueAngle, x, y);
    m_marker = {x, y};
    m_override = colour;
}

bool CColorWheelWidget::ValueChanged(bool peek) {
    if (!Live()) return false;
    // The exchange reads and clears in one step, so a change reported by the GUI thread in between
    // is not lost.
    return peek ? m_valueChanged.load() : m_valueChanged.exchange(false);
}

bool CColorWheelWidget::SetLocation(int32_t x, int32_t y) {
    if (!Live()) return false;
    {
        std::lock_guard lock(m_lock);
        // Stored before the capture, which reads its position from here and drops its result if
        // these values change meanwhile.
        m_x = x, m_y = y;
    }
    CaptureBackground();
    return SetPos(x, y);
}

bool CColorWheelWidget::Show(bool show) {
    return Live() && CWindow::Show(show);
}

bool CColorWheelWidget::Hide(bool hide) {
    return Live() && CWindow::Hide(hide);
}

bool CColorWheelWidget::Live() const {
    // m_created alone is not enough: the wheel can outlast its parent's closing, and the calls
    // must then be refused.
    return m_created && m_parentLink.IsOpen();
}

PackedPair CColorWheelWidget::GetSize() const {
    return m_created ? PackPair(m_geometry->Width(), m_geometry->Height()) : PackPair(0, 0);
}

bool CColorWheelWidget::UpdateBg(bool redraw) {
    if (!Live()) return false;
    // Without redraw only the stored background changes; the picture on screen waits for the next
    // compose.
    CaptureBackground();
    if (redraw) SendNotify(this, this, 0);
    return true;
}

double CColorWheelWidget::HueAngle() {
    std::lock_guard lock(m_lock);
    return m_hueAngle;
}

POINT CColorWheelWidget::TriangleMarker() {
    std::lock_guard lock(m_lock);
    return m_marker;
}

WheelPoint CColorWheelWidget::DrawnMarker() {
    std::lock_guard lock(m_lock);
    return m_drawn;
}

int32_t CColorWheelWidget::HoverMode() {
    std::lock_guard lock(m_lock);
    return m_hoverMode;
}

int32_t CColorWheelWidget::DragMode() {
    std::lock_guard lock(m_lock);
    return m_dragMode;
}

// ---- Reading the value ---------------------------------------------------------------------------------

bool CColorWheelWidget::UpdateValue(bool notify) {
    WheelHsl now;
    now.h = m_hueAngle / (2 * M_PI);
    m_geometry->ReadMarker(m_drawn, now.s, now.l);
    const bool changed = !m_override.isValid() && !(now == m_last);
    m_last = now;
    if (!notify || !changed) return false;
    // Raised before the parent is notified, so a parent that answers by polling ValueChanged finds
    // it set.
    m_valueChanged = true;
    OnValueChanged();
    return true;
}

void CColorWheelWidget::NotifyParent() {
    // Call without m_lock: a parent reacting with GetRGBValue needs that lock.
    SendNotify(m_parentWindow, this, 0);
}

}  // namespace Corv

/*
 * Runs a small tool window that shows a thumbnail with a marker rectangle and a slider, and turns
 * input on them into flags for an owner to collect. Layout derives the sizes from the bitmap and
 * has CreateWindows make the windows once, then reuse them. The handler's events go through Update
 * to PollBox, which stores each input as a value with a flag; the Get methods hand them out and
 * clear them. Resampling waits until the box is shown, so drawing has to cope with an empty
 * thumbnail.
 */
#include "tools/imageview/ZoomBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/kinds/Slider.h"
#include "core/Resample.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ViewWindows.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr const char* kSliderHover =
    "Set Zoom. Use Control-Key + MouseWheel for fine control.  Double-click on handle to set to 100% zoom.  "
    "Right-Click on image to reset to original zoom.";

// One pixel of a bottom-up bitmap, y counted from the top; nothing outside.
void PutPixel(CBitmap& bitmap, int32_t x, int32_t y, const RgbColor& colour) {
    // Clipping here lets Outline pass coordinates beyond the bitmap, as it does when a rectangle
    // reaches over an edge.
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    // Rows are padded to a multiple of four bytes: 150 pixels take 450 bytes, rounded up to 452.
    const int32_t stride = (bitmap.width * 3 + 3) & ~3;
    uint8_t* p = bitmap.pixels + static_cast<size_t>(bitmap.height - 1 - y) * stride + x * 3;
    p[0] = static_cast<uint8_t>(colour.b), p[1] = static_cast<uint8_t>(colour.g),
    p[2] = static_cast<uint8_t>(colour.r);
}

// The outline from (x, y) to (x + width, y + height), both corners included.
void Outline(CBitmap& bitmap, const ZoomRect& r, int32_t offset, const RgbColor& colour) {
    // The far edges lie at x + width and y + height, so a rectangle of width 40 covers 41 columns.
    // TrackDrag allows for the extra one.
    const int32_t x0 = r.x + offset, y0 = r.y + offset, x1 = x0 + r.width, y1 = y0 + r.height;
    for (int32_t x = x0; x <= x1; ++x) PutPixel(bitmap, x, y0, colour), PutPixel(bitmap, x, y1, colour);
    for (int32_t y = y0; y <= y1; ++y) PutPixel(bitmap, x0, y, colour), PutPixel(bitmap, x1, y, colour);
}

bool Usable(const CBitmap* bitmap) {
    return bitmap != nullptr && bitmap->isValid() && !bitmap->isInvalid();
}

}  // namespace

void ThumbnailSize(int32_t width, int32_t height, int32_t& thumbWidth, int32_t& thumbHeight) {
    // The tighter of the two limits decides: 3000 x 2000 gives min(0.05, 0.1) and so 150 x 100. A
    // smaller bitmap is enlarged by the same rule. Both sizes are divisors and must be above zero.
    const double scale =
        std::min(double(CZoomBox::kMaxThumbWidth) / width, double(CZoomBox::kMaxThumbHeight) / height);
    // The small allowance keeps an exact fit (3000 x 0.05) from truncating one pixel short.
    thumbWidth = std::max(1, static_cast<int32_t>(std::trunc(width * scale + 1e-6)));
    // A very flat bitmap would otherwise truncate to nothing: 10000 x 20 scales by 0.015 to a
    // height of 0.3, which becomes 1.
    thumbHeight = std::max(1, static_cast<int32_t>(std::trunc(height * scale + 1e-6)));
}

CZoomBox::CZoomBox(const CBitmap* bitmap, const ckw& options, bool paneBox)
    : m_paneBox(paneBox), m_handler(std::make_unique<WindowHandler>()), m_bitmap(bitmap) {
    kwTable table;
    kwTable::Fill(options, table);
    const bool* hidden = table.Get<bool>(kwId::Hidden);
    m_startHidden = !paneBox && hidden != nullptr && *hidden;
    // An unusable bitmap leaves the box invalid and without windows; a later SetBitmap with a
    // usable one builds them.
    if (!Usable(bitmap)) return;
    m_invalid = false;
    Layout();
    m_startHidden = false;
    m_rect = ZoomRect{0, 0, bitmap->width, bitmap->height};
    RefreshPreview(true);
}

CZoomBox::~CZoomBox() {
    // The windows go with the box; their handler registrations go first.
    if (m_preview != nullptr && m_preview->isValid()) m_preview->SetSecondaryHandler(nullptr, nullptr);
    // CloseViewWindow only posts the destruction, so the window outlives this object for a moment.
    // Its handler holds a raw pointer back to the box and must be detached before that.
    if (m_window != nullptr && m_window->isValid()) {
        m_window->SetWindowHandler2(nullptr, nullptr);
        CloseViewWindow(m_window);  // the preview and the slider go with it
    }
}

bool CZoomBox::SetBitmap(const CBitmap* bitmap) {
    // Only the pointer is kept. MakeThumbnail may read the pixels as late as the next Show, so the
    // bitmap must stay alive until it is replaced here or the box is gone.
    m_bitmap = bitmap;
    m_invalid = !Usable(bitmap);
    if (m_invalid) return false;
    Layout();
    m_rect = ZoomRect{0, 0, bitmap->width, bitmap->height};
    RefreshPreview(true);
    return true;
}

// False means there is no box window at all. A preview or slider that could not be made leaves a
// null member instead, which is why their users test for null. `created` is true only when this
// call made the window.
bool CZoomBox::CreateWindows(bool& created) {
    created = false;
    if (m_window == nullptr) {
        m_window =
            CCorvane::NewWindow(PackPair(60, 60), PackPair(m_boxWidth, m_boxHeight),
                                kw::Title(m_title.GetText()) + kw::Hidden(true) + kw::Keyword203(true) +
                                    kw::NoAutoUpdate(true) + kw::ToolWindow(true));
        if (m_window == nullptr || !m_window->isValid()) {
            // Back to null, so that the next Layout tries again instead of using a dead window.
            m_window = nullptr;
            return false;
        }
        m_window->SetPrimaryWindow(false);
        m_window->SetResizeable(false);
        m_window->SetUpdateMode(false);
        created = true;
    }
    m_window->SetWindowSize(m_boxWidth, m_boxHeight, true);
    m_window->Cls(RgbColor{40, 145, 255}, RgbColor{0, 30, 128});
    if (m_preview == nullptr) {
        m_preview = m_window->ChildWindow(kThumbX, kThumbY, m_thumbWidth, m_thumbHeight,
                                          kw::Border(true) + kw::NoAutoUpdate(true));
        if (m_preview == nullptr || !m_preview->isValid()) m_preview = nullptr;
        if (m_preview != nullptr) m_preview->SetUpdateMode(false);
    } else {
        m_preview->SetWindowSize(m_thumbWidth, m_thumbHeight, true);
    }
    // The slider sits 10 pixels below the thumbnail: a thumbnail 100 high puts it at y 133 in a
    // box 180 high.
    const int32_t sliderY = m_thumbHeight + kThumbY + 10;
    if (m_slider != nullptr) {
        m_slider->SetLocation(10, sliderY);
    } else {
        m_slider = m_window->NewSlider(10, sliderY, m_boxWidth - 20, "Zoom",
                                       kw::Range(10, 1500) + kw::Style("small"));
        if (m_slider != nullptr) m_slider->SetValueText("", "%");
    }
    return true;
}

void CZoomBox::Layout() {
    ThumbnailSize(m_bitmap->width, m_bitmap->height, m_thumbWidth, m_thumbHeight);
    // Resampling a large picture costs more than the rest of opening a view, and a hidden box
    // shows nothing: the thumbnail is made when the box is shown.
    m_thumbnail = CBitmap();
    m_thumbnailStale = true;
    // Made in the thumbnail's size because DrawRect copies the thumbnail's bytes straight into it.
    m_composed = CBitmap::Create(m_thumbWidth, m_thumbHeight);
    // Both box sizes must be set before CreateWindows, which reads them for a new window and for a
    // resize alike.
    m_boxWidth = m_thumbWidth + kPadWidth;
    m_boxHeight = m_thumbHeight + kPadHeight;
    bool created = false;
    if (!CreateWindows(created)) return;
    if (created || m_paneBox) {
        if (m_slider != nullptr) m_slider->SetHoverMessage(kSliderHover);
        m_window->SetTopMost(true);
        m_window->SetClientDrag(true);
    }
    // Thumbnail pixels per bitmap pixel: 150 for a bitmap 3000 wide gives 0.05.
    m_thumbScale = double(m_thumbWidth) / m_bitmap->width;
    m_window->Update();
    if (m_paneBox || (!m_hidden && !m_startHidden)) {
        m_hidden = false;
        MakeThumbnail();
        m_window->Show(true);
    }
}

void CZoomBox::MakeThumbnail() {
    // The stale flag makes repeated shows cheap: the resampling runs once for each Layout, however
    // often the box is hidden and shown.
    if (!m_thumbnailStale || m_invalid || !Usable(m_bitmap)) return;
    m_thumbnail = ResampleBitmap(*m_bitmap, m_thumbWidth, m_thumbHeight);
    m_thumbnailStale = false;
    RefreshPreview(true);
}

bool CZoomBox::Show(bool on) {
    if (m_window == nullptr) return false;
    m_hidden = !on;
    // Made before the window appears, so the box does not open with an empty preview.
    if (on) MakeThumbnail();
    return m_window->Show(on);
}

bool CZoomBox::Hide(bool on) {
    if (m_window == nullptr) return false;
    if (!m_paneBox) m_hidden = on;
    return m_window->Show(!on);
}

bool CZoomBox::RefreshPreview(bool update) {
    if (m_invalid || m_preview == nullptr) return false;
    DrawRect();
    if (update) m_preview->Update();
    return true;
}

// The thumbnail is drawn again under the rectangle every time, so no earlier rectangle stays.
void CZoomBox::DrawRect(const ZoomRect* rect) {
    if (m_invalid || m_preview == nullptr) return;
    // Stored before the thumbnail is checked, so a rectangle set while the box is hidden appears
    // once MakeThumbnail redraws the preview.
    if (rect != nullptr) m_rect = *rect;
    if (m_composed.isInvalid() || m_thumbnail.isInvalid()) return;
    std::memcpy(m_composed.pixels, m_thumbnail.pixels, static_cast<size_t>(m_thumbnail.size));
    // The black outline goes first, one pixel right and down, and the coloured one over it; the
    // black left showing sets the marker off from a picture of similar colour.
    Outline(m_composed, m_rect, 1, RgbColor{0, 0, 0});
    Outline(m_composed, m_rect, 0, m_rectColor);
    m_preview->DisplayBitmap(0, 0, m_composed);
}

bool CZoomBox::SetSliderPos(int32_t position) {
    if (m_invalid || m_slider == nullptr || position < 0) return false;
    return m_slider->SetPos(position);
}

bool CZoomBox::SetTitle(const char* text) {
    if (m_invalid || m_window == nullptr || text == nullptr || *text == 0) return false;
    return m_window->SetWindowTitle(text);
}

void CZoomBox::EnableHandler(bool on) {
    // Without a window the flag stays unset, so a later call can still register the handler. Once
    // it is set, further calls with true do nothing.
    if (on == m_handlerAttached || m_window == nullptr) return;
    m_handlerAttached = on;
    if (!on) return;
    m_window->SetWindowHandler(m_handler.get(), this);
    // The preview's events (drags and the wheel over the thumbnail) reach the same handler.
    if (m_preview != nullptr) m_preview->SetSecondaryHandler(m_handler.get(), this);
}

bool CZoomBox::Update(bool /*force*/) {
    return PollBox();
}

// A press or drag in the preview centres the rectangle on the mouse, kept inside the thumbnail.
void CZoomBox::TrackDrag() {
    // With the mouse captured, a drag goes on when the pointer leaves the small preview.
    m_preview->CaptureMouse();
    const PackedPair mouse = m_preview->GetMousePos();
    const int32_t mx = PackedLow(mouse), my = PackedHigh(mouse);
    m_rect.x = std::max(0, mx - m_rect.width / 2);
    m_rect.y = std::max(0, my - m_rect.height / 2);
    // The extra one is for the far edge that Outline draws. In a thumbnail 150 wide, a rectangle
    // 40 wide with the mouse at 149 starts at 129 and is moved to 109, so its right edge falls on
    // column 149.
    if (m_rect.x + m_rect.width >= m_thumbWidth) m_rect.x = m_thumbWidth - m_rect.width - 1;
    if (m_rect.y + m_rect.height >= m_thumbHeight) m_rect.y = m_thumbHeight - m_rect.height - 1;
    m_dragPending = true;
    // The request carries the mouse position as read, not the corrected corner of the rectangle.
    m_dragX = mx, m_dragY = my;
}

bool CZoomBox::PollBox() {
    if (m_window == nullptr) return false;
    if (m_paneBox) {
        // Latched, so that CPaneZoomBox::IsClosing can report the close later.
        if (m_window->WindowClosing()) m_closing = true;
    } else if (m_window->CloseButtonPressed() && !m_hidden) {
        m_hidden = true;
        m_window->Show(false);
        m_window->ClearCloseRequest();  // closing the box only hides it
    }
    bool result = m_window->WindowClosing();
    int32_t wheel = 0;
    // Only the preview's own wheel: the same wheel message is passed on to the box window too.
    if (m_preview != nullptr && m_preview->MouseWheelMoved(&wheel)) {
        // Each kind of input has a single slot: a wheel value of 1 followed by 2 before the owner
        // reads leaves 2, not 3.
        m_wheelValue = wheel;
        m_wheelPending = result = true;
    }
    if (m_preview != nullptr && m_preview->MouseDragEvent(true, 0)) {
        TrackDrag();
        result = true;
    }
    int32_t position = 0;
    if (m_slider != nullptr && m_slider->MovedPos(&position)) {
        m_sliderPos = position;
        m_sliderPending = result = true;
    }
    if (m_slider != nullptr && m_slider->HandleDoubleClicked()) m_doubleClickPending = result = true;
    DrawRect();
    return result;
}

namespace {

// Returns the flag as it was; without peek the request counts as consumed. The Get methods must
// therefore copy their values out first.
bool Take(bool& flag, bool peek) {
    const bool value = flag;
    if (!peek) flag = false;
    return value;
}

}  // namespace

bool CZoomBox::GetDrag(int32_t* x, int32_t* y, bool peek) {
    // The outputs are left untouched when no drag is pending. Both pointers are needed to receive
    // the position, but the request is cleared even without them.
    if (m_dragPending && x != nullptr && y != nullptr) *x = m_dragX, *y = m_dragY;
    return Take(m_dragPending, peek);
}

bool CZoomBox::GetWheel(int32_t* value, bool peek) {
    if (m_wheelPending && value != nullptr) *value = m_wheelValue;
    return Take(m_wheelPending, peek);
}

bool CZoomBox::GetSliderMove(int32_t* position, bool peek) {
    if (m_sliderPending && position != nullptr) *position = m_sliderPos;
    return Take(m_sliderPending, peek);
}

bool CZoomBox::GetDoubleClick(bool peek) {
    return Take(m_doubleClickPending, peek);
}

int CZoomBox::WindowHandler::OnEvent() {
    // Update is virtual, so a derived box can poll in its own way. Its result can be dropped
    // because the requests stay pending until they are read.
    if (owner != nullptr) owner->Update(false);
    return kHandlerNormal;
}

bool CPaneZoomBox::IsClosing(bool peek) {
    const bool requested = Window() != nullptr && Window()->WindowClosing();
    const bool result = m_closing || requested;
    // The flag and the window's request are cleared together; if the request stayed, the next
    // PollBox would latch the same close again.
    if (!peek) {
        m_closing = false;
        if (requested) Window()->ClearCloseRequest();
    }
    return result;
}

}  // namespace Corv

/*
 * Couples a zoom box to one IZoomTarget at a time: the view's zoom and pan become the box's
 * rectangle, slider position and title, and the box's wheel, drag, slider and double-click go back
 * into the view's ZoomState. Attach picks the view and makes or reuses the box; Update then runs
 * the round trip, polling the view first and the box second. The ZoomState belongs to the view and
 * is changed in place, so box input is followed by PollMouse or ApplyViewState before the
 * rectangle is worked out again.
 */
#include "tools/imageview/ImageZoomer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win32.h"
#include "tools/imageview/ViewWork.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Truncates, so a zoom of 0.756 shows as 75 on the slider and in the title.
int32_t Percent(double zoom) {
    return static_cast<int32_t>(std::trunc(zoom * 100));
}

}  // namespace

// The box's handler runs this for the box's events: a step of view work (ViewWork.h), as the view
// it updates must outlive it.
bool CImageZoomer::CSubZoomBox::Update(bool force) {
    const ImgViewState::CViewWork work;
    // The force argument is not passed on: once the handler is attached, the owner polls unforced.
    if (m_handlerAttached && owner != nullptr) return owner->Update(false);
    return CZoomBox::Update(force);
}

CImageZoomer::CImageZoomer(IZoomTarget* view, const ckw& options, bool paneBox) : m_paneBox(paneBox) {
    Attach(view, options);
}

CImageZoomer::~CImageZoomer() = default;

bool CImageZoomer::Attach(IZoomTarget* view, const ckw& options) {
    m_target = view;
    m_bitmap = view != nullptr ? view->TargetBitmap() : nullptr;
    // The target and bitmap are recorded even for an invalid view; m_invalid keeps ComputeRect and
    // UpdateTitle from using them.
    m_invalid = view == nullptr || !view->TargetValid();
    if (m_invalid) return false;
    // An existing box is kept and given the new bitmap, so the options count only when a
    // CSubZoomBox is first made.
    if (m_box) {
        m_box->SetBitmap(m_bitmap);
    } else if (m_paneBox) {
        m_box = std::make_unique<CPaneZoomBox>(m_bitmap);
    } else {
        m_box = std::make_unique<CSubZoomBox>(this, m_bitmap, options);
    }
    m_rect = ZoomRect{0, 0, m_bitmap->width, m_bitmap->height};
    if (ComputeRect()) m_box->RefreshPreview(true);
    m_box->SetSliderPos(Percent(view->Zoom().zoom));
    m_sliderZoom = view->Zoom().zoom;
    return true;
}

void CImageZoomer::SetTarget(IZoomTarget* view, bool force) {
    if (view == nullptr) {
        // The box makes its thumbnail when next shown: it must not keep the view's bitmap.
        if (m_box) {
            m_box->Hide(true);
            m_box->SetBitmap(nullptr);
        }
        m_target = nullptr;
        m_invalid = true;
        return;
    }
    if (!force && m_target != nullptr) {
        CWindow* current = m_target->TargetWindow();
        if (current != nullptr && current->GetWindowHandle() == GetFocus()) return;
    }
    Attach(view, kwNone);
    UpdateTitle();
}

bool CImageZoomer::Update(bool force) {
    if (m_target == nullptr || !m_box) return false;
    IZoomTarget& view = *m_target;
    ZoomState& zoom = view.Zoom();
    // Read and cleared before the polls: a change flagged since the last call is reported once,
    // and one flagged by the polls below is left for the next call.
    const bool changed = std::exchange(zoom.changed, false);
    double before = zoom.zoom;
    const bool polled = view.PollMouse(force);
    const bool boxInput = m_box->PollBox();
    int32_t value = 0, x = 0, y = 0;
    if (m_box->GetWheel(&value)) {
        // A wheel value of 1 asks for 0.1 more zoom, such as 0.6 after 0.5.
        zoom.SetZoomAtCentre(zoom.zoom + value / 10.0);
        view.PollMouse(true);
    }
    if (m_box->GetDrag(&x, &y) && m_box->ThumbWidth() > 0 && m_box->ThumbHeight() > 0) {
        // The bitmap point under the mouse in the thumbnail goes to the window's centre.
        ZoomState state = zoom;
        // With a scaled width of 1000 and a thumbnail 200 wide, x 50 is image point 250 and gives
        // panX 250; the middle, x 100, gives 0.
        state.panX = -(x * zoom.scaledWidth / m_box->ThumbWidth() - zoom.scaledWidth * 0.5);
        state.panY = -(y * zoom.scaledHeight / m_box->ThumbHeight() - zoom.scaledHeight * 0.5);
        ApplyViewState(state);
    }
    if (m_box->GetSliderMove(&value)) {
        zoom.SetZoomAtCentre(value / 100.0);
        view.PollMouse(true);
        before = m_sliderZoom = zoom.zoom;  // the slider keeps its own position
    }
    if (m_box->GetDoubleClick()) {
        zoom.SetZoomAtCentre(1.0);
        view.PollMouse(true);
    }
    // Also a zoom that came from elsewhere (the other pane of a before/after view) moves the slider.
    if (zoom.zoom != before || zoom.zoom != m_sliderZoom) m_box->SetSliderPos(Percent(zoom.zoom));
    m_sliderZoom = zoom.zoom;
    const bool any = changed || polled || boxInput;
    if (any) {
        if (ComputeRect()) m_box->RefreshPreview(true);
        UpdateTitle();
    }
    return any;
}

void CImageZoomer::ApplyViewState(const ZoomState& state) {
    if (m_target == nullptr) return;
    ZoomState& zoom = m_target->Zoom();
    zoom.originX = state.originX, zoom.originY = state.originY;
    zoom.zoom = state.zoom;
    zoom.scaledWidth = state.scaledWidth, zoom.scaledHeight = state.scaledHeight;
    zoom.panX = state.panX, zoom.panY = state.panY;
    zoom.dragX = state.dragX, zoom.dragY = state.dragY;
    zoom.moving = state.moving;
    if (state.moving) zoom.interactive = false;
    m_target->Redraw(state.moving, false);
    // Cleared a second time because a target's Redraw may set it again: CQuickZoomer::Redraw ends
    // by copying moving into it.
    if (state.moving) zoom.interactive = false;
}

bool CImageZoomer::ComputeRect() {
    if (m_invalid || m_target == nullptr || !m_box || m_bitmap == nullptr) return false;
    const ZoomState& z = m_target->Zoom();
    if (z.scaledWidth <= 0 || z.scaledHeight <= 0) return false;
    const double left = z.Left(), top = z.Top();
    const int32_t thumbWidth = m_box->ThumbWidth(), thumbHeight = m_box->ThumbHeight();
    // The visible share of the image: a 500 wide window on a scaled width of 1000 gives 0.5, and
    // an image smaller than the window counts as wholly visible.
    const double fx = std::min(1.0, z.windowWidth / z.scaledWidth);
    const double fy = std::min(1.0, z.windowHeight / z.scaledHeight);
    ZoomRect r;
    r.width = static_cast<int32_t>(std::trunc(m_bitmap->width * fx * m_box->ThumbScale()));
    r.height = static_cast<int32_t>(std::trunc(m_bitmap->height * fy * m_box->ThumbScale()));
    r.x = static_cast<int32_t>(
        std::trunc(std::min<double>(thumbWidth, std::max(0.0, -left / z.scaledWidth * thumbWidth))));
    r.y = static_cast<int32_t>(
        std::trunc(std::min<double>(thumbHeight, std::max(0.0, -top / z.scaledHeight * thumbHeight))));
    // Keeps the right edge inside the thumbnail: x 100 with width 100 in a thumbnail 200 wide is
    // cut to 99.
    if (r.x + r.width >= thumbWidth) r.width = thumbWidth - r.x - 1;
    if (r.y + r.height >= thumbHeight) r.height = thumbHeight - r.y - 1;
    m_rect = r;
    m_box->DrawRect(&m_rect);
    return true;
}

bool CImageZoomer::UpdateTitle() {
    if (m_invalid || !m_box || m_target == nullptr) return false;
    CTextString title;
    title.Printf("%s (%d%%)", m_name.GetText(), Percent(m_target->Zoom().zoom));
    return m_box->SetTitle(title.GetText());
}

void CImageZoomer::EnableBoxHandler() {
    if (m_box) m_box->EnableHandler(true);
}

}  // namespace Corv

/*
 * Keeps a scroll bar's range and position, converts between positions and pixels, and turns mouse
 * input into scroll codes. Layout is the one place that computes the geometry; painting, hit
 * testing and dragging all use it, so what is drawn is what is hit. The tracker never changes the
 * bar's position itself: it reports a code, and the owner applies it through SetPos or SetInfo. A
 * press starts the interaction, moves and timer ticks continue it, and Release ends it; the
 * tracker holds a plain pointer to the bar meanwhile, so the bar must outlive the interaction.
 */
#include "platform/controls/internal/ScrollBarPart.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/internal/FlatLook.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

constexpr int kMinThumb = 8;
// The delay before the first repeat, then the shorter interval that Timer switches to.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool CScrollBarPart::SetInfo(const SCROLLINFO& info) {
    int oldMin = m_min, oldMax = m_max, oldPos = m_pos;
    UINT oldPage = m_page;
    if (info.fMask & SIF_RANGE) {
        m_min = info.nMin;
        // A maximum below the minimum collapses to the minimum, which keeps the span at least 1
        // and the clamp bounds below in order.
        m_max = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE) m_page = info.nPage;
    // Computed in 64 bits, since the full int range holds 2^32 positions.
    int64_t span = int64_t{m_max} - m_min + 1;
    if (static_cast<int64_t>(m_page) > span) m_page = static_cast<UINT>(span);
    if (info.fMask & SIF_POS) m_pos = info.nPos;
    // Runs whatever the mask holds, because a new range or page can strand the old position: with
    // range 0 to 100 and page 11, position 95 becomes 90.
    m_pos = std::clamp(m_pos, m_min, MaxPos());
    return oldMin != m_min || oldMax != m_max || oldPage != m_page || oldPos != m_pos;
}

void CScrollBarPart::GetInfo(SCROLLINFO* info) const {
    if (info->fMask & SIF_RANGE) {
        info->nMin = m_min;
        info->nMax = m_max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = m_page;
    if (info->fMask & SIF_POS) info->nPos = m_pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = TrackPos();
}

bool CScrollBarPart::SetPos(int pos) {
    int clamped = std::clamp(pos, m_min, MaxPos());
    if (clamped == m_pos) return false;
    m_pos = clamped;
    return true;
}

int CScrollBarPart::MaxPos() const {
    int64_t top = int64_t{m_max} - (m_page > 0 ? int64_t{m_page} - 1 : 0);
    return ClampToInt(std::max<int64_t>(top, m_min));
}

bool CScrollBarPart::Contains(POINT pt) const {
    return pt.x >= m_rect.left && pt.x < m_rect.right && pt.y >= m_rect.top && pt.y < m_rect.bottom;
}

int CScrollBarPart::Along(POINT pt) const {
    return m_vertical ? pt.y - m_rect.top : pt.x - m_rect.left;
}

RECT CScrollBarPart::Span(int from, int to) const {
    if (m_vertical) return RECT{m_rect.left, m_rect.top + from, m_rect.right, m_rect.top + to};
    return RECT{m_rect.left + from, m_rect.top, m_rect.left + to, m_rect.bottom};
}

CScrollBarPart::Geometry CScrollBarPart::Layout(int pos) const {
    Geometry g{};
    int length = m_vertical ? m_rect.bottom - m_rect.top : m_rect.right - m_rect.left;
    int thickness = m_vertical ? m_rect.right - m_rect.left : m_rect.bottom - m_rect.top;
    g.length = std::max(length, 0);
    // Arrow buttons are square until the bar is too short for two: at thickness 16 and length 20
    // each gets 10 and no track is left.
    g.arrow = std::max(0, std::min(thickness, g.length / 2));
    int track = g.length - 2 * g.arrow;
    // Leaves thumbSize at 0, which the other methods read as "no thumb".
    if (!Scrollable() || track <= 0) return g;
    int64_t span = int64_t{m_max} - m_min + 1;
    // The thumb covers the page's share of the track: range 0 to 199 with page 40 on a 100-pixel
    // track gives 20 pixels. Without a page it is as long as the bar is thick.
    int64_t size = m_page > 0 ? int64_t{track} * m_page / span : thickness;
    // The lower bound shrinks with the track, since clamp needs its bounds in order even when the
    // track is under kMinThumb.
    g.thumbSize = static_cast<int>(std::clamp<int64_t>(size, std::min(kMinThumb, track), track));
    int64_t range = int64_t{MaxPos()} - m_min;
    // Continuing that example, MaxPos is 160 and 80 pixels are free, so position 40 puts the thumb
    // 20 pixels into the track.
    int64_t offset = range > 0 ? (int64_t{track} - g.thumbSize) * (int64_t{pos} - m_min) / range : 0;
    g.thumbStart = g.arrow + static_cast<int>(offset);
    return g;
}

// The inverse of Layout, used while dragging. The thumb's size does not depend on the position, so
// laying out at m_pos gives the right free length even in mid-drag.
int CScrollBarPart::PosFromThumbStart(int thumbStart) const {
    Geometry g = Layout(m_pos);
    int free = g.length - 2 * g.arrow - g.thumbSize;
    if (free <= 0 || g.thumbSize == 0) return m_pos;
    int64_t range = int64_t{MaxPos()} - m_min;
    int64_t offset = std::clamp(thumbStart - g.arrow, 0, free);
    // Adding half of free rounds to the nearest position; an offset equal to free still gives
    // exactly MaxPos.
    return ClampToInt(m_min + (offset * range + free / 2) / free);
}

CScrollBarPart::Zone CScrollBarPart::HitTest(POINT pt) const {
    if (!Contains(pt) || !Scrollable()) return Zone::None;
    // Uses the track position, so during a drag the zones match the thumb as drawn.
    Geometry g = Layout(TrackPos());
    int a = Along(pt);
    if (a < g.arrow) return Zone::LineUp;
    if (a >= g.length - g.arrow) return Zone::LineDown;
    if (g.thumbSize == 0) return Zone::None;
    if (a < g.thumbStart) return Zone::PageUp;
    if (a < g.thumbStart + g.thumbSize) return Zone::Thumb;
    return Zone::PageDown;
}

RECT CScrollBarPart::ThumbRect() const {
    Geometry g = Layout(TrackPos());
    if (g.thumbSize == 0) return RECT{0, 0, 0, 0};
    return Span(g.thumbStart, g.thumbStart + g.thumbSize);
}

void CScrollBarPart::Paint(HDC dc, HBRUSH track, bool enabled) const {
    if (track)
        FillRect(dc, &m_rect, track);
    else
        FillSolid(dc, m_rect, CFlatLook::Track());
    Geometry g = Layout(TrackPos());
    bool active = enabled && Scrollable();
    COLORREF glyph = active ? CFlatLook::Glyph() : CFlatLook::DisabledBorder();
    RECT first = Span(0, g.arrow), last = Span(g.length - g.arrow, g.length);
    if (m_pressed == Zone::LineUp) FillSolid(dc, first, CFlatLook::Thumb());
    if (m_pressed == Zone::LineDown) FillSolid(dc, last, CFlatLook::Thumb());
    DrawArrowGlyph(dc, first, m_vertical ? ArrowDirection::Up : ArrowDirection::Left, glyph);
    DrawArrowGlyph(dc, last, m_vertical ? ArrowDirection::Down : ArrowDirection::Right, glyph);
    // A disabled bar shows its arrows but no thumb, even when it has a range.
    if (g.thumbSize == 0 || !enabled) return;
    RECT thumb = Span(g.thumbStart, g.thumbStart + g.thumbSize);
    int thickness = m_vertical ? thumb.right - thumb.left : thumb.bottom - thumb.top;
    // A bar 17 pixels thick gets a thumb 11 pixels across; at 8 or less the thumb takes the full
    // thickness.
    int inset = thickness > 8 ? 3 : 0;  // a slim thumb, centred across the bar
    if (m_vertical) {
        thumb.left += inset;
        thumb.right -= inset;
    } else {
        thumb.top += inset;
        thumb.bottom -= inset;
    }
    FillSolid(dc, thumb, m_pressed == Zone::Thumb ? CFlatLook::Glyph() : CFlatLook::Thumb());
}

// ---- CScrollTracker --------------------------------------------------------------------------

bool CScrollTracker::Press(HWND owner, CScrollBarPart& bar, POINT pt, const Report& report) {
    if (!bar.Contains(pt)) return false;
    CScrollBarPart::Zone zone = bar.HitTest(pt);
    if (zone == CScrollBarPart::Zone::None) return true;  // a bar with nowhere to go: the press ends here
    m_owner = owner;
    m_bar = &bar;
    m_point = pt;
    m_zone = zone;
    m_repeating = false;
    bar.m_pressed = m_zone;
    SetCapture(owner);
    if (m_zone == CScrollBarPart::Zone::Thumb) {
        bar.m_tracking = true;
        bar.m_trackPos = bar.m_pos;
        // Remembers where on the thumb the pointer took hold; without it the thumb's start would
        // jump to the pointer at the first move.
        m_grab = bar.Along(pt) - bar.Layout(bar.m_pos).thumbStart;
    } else {
        // The first step happens at once, so a short click scrolls even if no timer tick ever
        // arrives.
        Step(report);
        SetTimer(owner, kTimerId, kFirstRepeatMs, nullptr);
    }
    return true;
}

void CScrollTracker::Move(POINT pt, const Report& report) {
    if (!m_bar) return;
    // Stored for arrow and page presses too, because Step tests this point at each repeat.
    m_point = pt;
    if (m_zone != CScrollBarPart::Zone::Thumb) return;
    int pos = m_bar->PosFromThumbStart(m_bar->Along(pt) - m_grab);
    // Pointer movement that maps to the same position is not reported again.
    if (pos == m_bar->m_trackPos) return;
    m_bar->m_trackPos = pos;
    report(SB_THUMBTRACK, pos);
}

void CScrollTracker::Timer(const Report& report) {
    if (!m_bar || m_zone == CScrollBarPart::Zone::Thumb || m_zone == CScrollBarPart::Zone::None) return;
    if (!m_repeating) {
        m_repeating = true;
        // Setting a timer with the same id replaces the first one, so the long delay applies only
        // once.
        SetTimer(m_owner, kTimerId, kRepeatMs, nullptr);
    }
    Step(report);
}

// Reports nothing while the pointer is outside the pressed zone, but the timer keeps running, so
// repeating resumes when the pointer returns. The position is 0 for these codes; the owner works
// out the target.
void CScrollTracker::Step(const Report& report) {
    // The page areas shrink as the thumb moves: stop once the thumb has reached the pointer.
    if (m_bar->HitTest(m_point) != m_zone) return;
    switch (m_zone) {
        case CScrollBarPart::Zone::LineUp:
            report(SB_LINEUP, 0);
            break;
        case CScrollBarPart::Zone::LineDown:
            report(SB_LINEDOWN, 0);
            break;
        case CScrollBarPart::Zone::PageUp:
            report(SB_PAGEUP, 0);
            break;
        case CScrollBarPart::Zone::PageDown:
            report(SB_PAGEDOWN, 0);
            break;
        default:
            break;
    }
}

void CScrollTracker::Release(const Report& report, bool releaseCapture) {
    if (!m_bar) return;
    // Inactive before anything is reported or released, so the WM_CAPTURECHANGED that follows
    // finds nothing to end.
    CScrollBarPart* bar = m_bar;
    CScrollBarPart::Zone zone = m_zone;
    HWND owner = m_owner;
    m_bar = nullptr;
    KillTimer(owner, kTimerId);
    bar->m_pressed = CScrollBarPart::Zone::None;
    if (zone == CScrollBarPart::Zone::Thumb) {
        // From here TrackPos returns m_pos again, so the thumb falls back to the old position
        // unless the owner applies the one reported next.
        bar->m_tracking = false;
        report(SB_THUMBPOSITION, bar->m_trackPos);
    }
    report(SB_ENDSCROLL, 0);
    // ReleaseCapture frees whichever window of the thread holds the capture, so check that it is
    // still the owner.
    if (releaseCapture && GetCapture() == owner) ReleaseCapture();
}

}  // namespace Corv::Platform

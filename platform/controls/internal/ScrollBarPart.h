// A scroll bar drawn inside some window's client area: the "ScrollBar" control itself, and the
// scroll bars of list boxes and multi-line edit boxes. It keeps the range, page and position (with
// the clamping rules of SetScrollInfo), lays out arrows, track and thumb, paints them, and turns
// the mouse into scroll codes (with repeat while a button is held) through CScrollTracker.
// Internal to the controls; used on the owner window's thread only.
#pragma once

#include <functional>

#include "platform/base/Types.h"
#include "platform/controls/ScrollBar.h"

namespace Corv::Platform {

class CScrollBarPart {
public:
    enum class Zone { None, LineUp, PageUp, Thumb, PageDown, LineDown };

    explicit CScrollBarPart(bool vertical) : m_vertical(vertical) {}

    // The rules of SetScrollInfo: fields chosen by fMask; max >= min, page <= range, position
    // clamped. True when anything changed.
    bool SetInfo(const SCROLLINFO& info);
    void GetInfo(SCROLLINFO* info) const;
    bool SetPos(int pos);
    int Pos() const { return m_pos; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    UINT Page() const { return m_page; }
    // The largest position: max - max(page - 1, 0).
    int MaxPos() const;
    // There is somewhere to scroll to.
    bool Scrollable() const { return MaxPos() > m_min; }

    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool Vertical() const { return m_vertical; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& Rect() const { return m_rect; }
    bool Contains(POINT pt) const;

    Zone HitTest(POINT pt) const;
    // The thumb as drawn (at the track position while dragging); empty when not scrollable.
    RECT ThumbRect() const;
    // Track position while dragging (otherwise the position).
    int TrackPos() const { return m_tracking ? m_trackPos : m_pos; }

    // `track` (may be null) fills the track; `enabled` greys the glyphs.
    void Paint(HDC dc, HBRUSH track, bool enabled) const;

private:
    friend class CScrollTracker;
    struct Geometry {
        int start, length;          // along the bar, relative to its rect
        int arrow;                  // size of each arrow button
        int thumbStart, thumbSize;  // thumbSize 0: no thumb
    };
    Geometry Layout(int pos) const;
    int PosFromThumbStart(int thumbStart) const;
    int Along(POINT pt) const;
    RECT Span(int from, int to) const;  // a piece of the bar between two offsets along it

    bool m_vertical;
    RECT m_rect{};
    int m_min = 0;
    int m_max = 0;
    UINT m_page = 0;
    int m_pos = 0;
    bool m_tracking = false;
    int m_trackPos = 0;
    Zone m_pressed = Zone::None;  // for painting the pressed part
};

// The mouse on a scroll bar part. `report(code, pos)` is called for each scroll code (SB_*); the
// owner applies it (moves its content, or tells its parent). Repeats run on a timer of the owner
// window with the id kTimerId, which the owner forwards to Timer().
class CScrollTracker {
public:
    using Report = std::function<void(int code, int pos)>;
    static constexpr UINT_PTR kTimerId = 0x5C01;

    // A button press at pt; false when pt is not on the bar. On a bar that can scroll it takes the
    // capture and starts; on one that cannot, nothing happens.
    bool Press(HWND owner, CScrollBarPart& bar, POINT pt, const Report& report);
    void Move(POINT pt, const Report& report);
    // Ends the interaction (button up or capture lost): SB_THUMBPOSITION after a drag, then
    // SB_ENDSCROLL. Releases the capture when `releaseCapture`.
    void Release(const Report& report, bool releaseCapture);
    void Timer(const Report& report);
    bool Active() const { return m_bar != nullptr; }

private:
    void Step(const Report& report);
    HWND m_owner = nullptr;
    CScrollBarPart* m_bar = nullptr;
    CScrollBarPart::Zone m_zone = CScrollBarPart::Zone::None;
    POINT m_point{};
    int m_grab = 0;  // pointer offset from the thumb start while dragging
    bool m_repeating = false;
};

}  // namespace Corv::Platform

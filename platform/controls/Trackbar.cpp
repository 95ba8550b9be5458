// The trackbar class procedure ("msctls_trackbar32").
#include "platform/controls/Trackbar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/controls/internal/Registration.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

constexpr int kThumbWidth = 11;   // along the channel
constexpr int kChannelInset = 9;  // from each end of the control to the channel's ends
constexpr int kChannelThickness = 4;
constexpr int kMargin = 2;    // between the control's edge and the thumb (or ticks)
constexpr int kTickZone = 4;  // a tick is 3 pixels long with one pixel of gap
constexpr int kMaxThumbLength = 21;
constexpr UINT_PTR kPageTimer = 0x7B01;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// Between messages min <= max and min <= pos <= max hold: each range message moves the other bound
// if needed and then clamps pos again through SetPosition. Layout, CentreOf and PosAt rely on
// this.
struct CTrackbarState : CControlState {
    static constexpr uint32_t kTag = 4;
    CTrackbarState() : CControlState(kTag) {}
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    int ticFrequency = 1;
    // Layout fills in a default and keeps it here; WM_SIZE sets it back to 0 unless
    // TBS_FIXEDLENGTH is set, so the next layout follows the new size.
    int thumbLength = 0;  // 0 until first laid out
    int endMargin = 0;    // along, at the far end: left to the parent (TBM_SETENDMARGIN)
    bool dragging = false;
    int grab = 0;    // pointer offset from the thumb centre while dragging
    int paging = 0;  // -1 paging toward the minimum, +1 toward the maximum
    bool repeating = false;
    POINT pointer{};
    bool keyStep = false;  // a key moved the thumb: TB_ENDTRACK on its release
    int wheelRemainder = 0;
};

enum class TickSide { Before, After, Both, None };  // Before = top / left

// Saturates where a plain cast would drop high bits: with a 64-bit LPARAM, 0x100000000 becomes
// INT32_MAX, not 0.
int ClampToInt(LPARAM value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Distances are kept along and across the channel, not as x and y, so both orientations share the
// arithmetic; Oriented turns them into client coordinates. Callers lay out afresh when they need
// it, since size, style and state can change between messages.
struct Geometry {
    bool vertical;
    int length;                    // along
    int thickness;                 // across
    int channelStart, channelEnd;  // along, [start, end)
    int crossStart;                // thumb start across
    int thumbLength;
    int tip;            // pointer tip length toward the ticks (0: a plain rectangle)
    int channelCentre;  // across
    TickSide ticks;
};

// When styles are combined, TBS_NOTICKS wins over TBS_BOTH, which wins over TBS_TOP.
TickSide TicksOf(DWORD style) {
    if (style & TBS_NOTICKS) return TickSide::None;
    if (style & TBS_BOTH) return TickSide::Both;
    return (style & TBS_TOP) ? TickSide::Before : TickSide::After;
}

// A control 30 pixels thick gives 30 - 4 = 26, cut to 21; one 8 pixels thick gives 4, raised to 6.
int DefaultThumbLength(int thickness) {
    return std::clamp(thickness - 2 * kMargin, 6, kMaxThumbLength);
}

// Not a pure query: it may store the default thumb length in the state. A horizontal 200 x 30
// control with default styles gets a thumb 21 long starting at 2, a channel over [9, 191), a tip
// of 21 * 3 / 8 = 7, and a channel centre of 2 + 14 / 2 = 9.
Geometry Layout(HWND hwnd, CTrackbarState& s) {
    DWORD style = StyleOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    Geometry g{};
    g.vertical = (style & TBS_VERT) != 0;
    g.length = std::max(0, static_cast<int>(g.vertical ? client.bottom : client.right) - s.endMargin);
    g.thickness = g.vertical ? client.right : client.bottom;
    if (s.thumbLength <= 0) s.thumbLength = DefaultThumbLength(g.thickness);
    g.thumbLength = s.thumbLength;
    g.ticks = TicksOf(style);
    g.channelStart = kChannelInset;
    // Keeps at least one pixel of channel however short the control is: a length of 10 gives
    // max(10, 1) = 10, so the channel is [9, 10) and not inverted.
    g.channelEnd = std::max(g.channelStart + 1, g.length - kChannelInset);
    switch (g.ticks) {
        case TickSide::After:
            g.crossStart = kMargin;
            break;
        case TickSide::Before:
        case TickSide::Both:
            // Ticks on the top or left need their zone first, which pushes the thumb to 2 + 4 = 6.
            g.crossStart = kMargin + kTickZone;
            break;
        case TickSide::None:
            g.crossStart = std::max(0, (g.thickness - g.thumbLength) / 2);
            break;
    }
    bool pointer = g.ticks == TickSide::After || g.ticks == TickSide::Before;
    g.tip = pointer ? g.thumbLength * 3 / 8 : 0;
    int body = g.thumbLength - g.tip;
    // The channel is centred on the thumb's rectangular body, leaving the tip out; with ticks
    // before the thumb the tip comes first, so the body starts after it.
    int bodyStart = g.ticks == TickSide::Before ? g.crossStart + g.tip : g.crossStart;
    g.channelCentre = bodyStart + body / 2;
    return g;
}

// Travel is the channel length less one, so the maximum lands on the last channel pixel. With the
// channel [9, 191) and a range of 0..100, travel is 181: position 50 gives 9 + 90 = 99 and
// position 100 gives 190. The span is 64-bit because a full int range does not fit in an int.
int CentreOf(const Geometry& g, const CTrackbarState& s, int pos) {
    int64_t span = int64_t{s.max} - s.min;
    int travel = g.channelEnd - g.channelStart - 1;
    // An empty range or a one-pixel channel has nowhere to travel; for the range this also avoids
    // a division by zero.
    if (span <= 0 || travel <= 0) return g.channelStart;
    return g.channelStart + static_cast<int>((int64_t{pos} - s.min) * travel / span);
}

// The inverse of CentreOf. Adding half the travel rounds to the nearest position: pixel 99 gives
// (90 * 100 + 90) / 181 = 50, where plain truncation would give 49 and a thumb grabbed and held
// still would slip back.
int PosAt(const Geometry& g, const CTrackbarState& s, int along) {
    int64_t span = int64_t{s.max} - s.min;
    int travel = g.channelEnd - g.channelStart - 1;
    if (span <= 0 || travel <= 0) return s.min;
    // A pointer dragged past either end counts as being at that end.
    int64_t offset = std::clamp(along - g.channelStart, 0, travel);
    return static_cast<int>(s.min + (offset * span + travel / 2) / travel);
}

// A rectangle from coordinates along and across the channel.
RECT Oriented(const Geometry& g, int alongStart, int alongEnd, int crossStart, int crossEnd) {
    if (g.vertical) return RECT{crossStart, alongStart, crossEnd, alongEnd};
    return RECT{alongStart, crossStart, alongEnd, crossEnd};
}

RECT ThumbRect(const Geometry& g, const CTrackbarState& s) {
    int centre = CentreOf(g, s, s.pos);
    // Eleven pixels around the centre, five on each side: centre 99 gives the half-open span [94,
    // 105).
    int start = centre - kThumbWidth / 2;
    return Oriented(g, start, start + kThumbWidth, g.crossStart, g.crossStart + g.thumbLength);
}

RECT ChannelRect(const Geometry& g) {
    int top = g.channelCentre - kChannelThickness / 2;
    return Oriented(g, g.channelStart, g.channelEnd, top, top + kChannelThickness);
}

// ---- Painting --------------------------------------------------------------------------------

void DrawTicks(HDC dc, const Geometry& g, const CTrackbarState& s, DWORD style) {
    if (g.ticks == TickSide::None) return;
    HPEN pen = CreatePen(PS_SOLID, 1, CFlatLook::Border());
    HGDIOBJ oldPen = SelectObject(dc, pen);
    auto tick = [&](int pos) {
        int at = CentreOf(g, s, pos);
        // LineTo leaves out its end point, so `from` to `from + 3` draws exactly three pixels.
        auto mark = [&](int from) {
            POINT a = g.vertical ? POINT{from, at} : POINT{at, from};
            POINT b = g.vertical ? POINT{from + 3, at} : POINT{at, from + 3};
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
        };
        // With a thumb over [2, 23) the mark covers 24 to 26, leaving pixel 23 as the gap. On the
        // other side a thumb starting at 6 has its mark at 2 to 4 and its gap at 5.
        if (g.ticks == TickSide::After || g.ticks == TickSide::Both) mark(g.crossStart + g.thumbLength + 1);
        if (g.ticks == TickSide::Before || g.ticks == TickSide::Both) mark(g.crossStart - kTickZone);
    };
    // Both ends are ticked whatever the frequency, so the loop below covers only the positions
    // strictly between them.
    tick(s.min);
    if (style & TBS_AUTOTICKS) {
        // One tick per `ticFrequency` positions, but never more than one per pixel of channel.
        int64_t span = int64_t{s.max} - s.min;
        int64_t step = std::max<int64_t>(s.ticFrequency, 1);
        int travel = std::max(1, g.channelEnd - g.channelStart);
        // The span divided by the channel length, rounded up, is the smallest step allowed: 10000
        // positions over 182 pixels give (10000 + 181) / 182 = 55, even with a frequency of 1.
        step = std::max<int64_t>(step, (span + travel - 1) / travel);
        // The counter is 64-bit so that adding the step near INT32_MAX cannot overflow before the
        // comparison ends the loop.
        for (int64_t p = int64_t{s.min} + step; p < s.max; p += step) tick(static_cast<int>(p));
    }
    tick(s.max);
    // The pen must leave the DC before it is deleted, because GDI does not free an object that is
    // still selected.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawChannel(HDC dc, const Geometry& g, const CTrackbarState& s, bool enabled) {
    RECT channel = ChannelRect(g);
    FillSolid(dc, channel, CFlatLook::Track());
    FrameSolid(dc, channel, CFlatLook::DisabledBorder());
    // A disabled control shows only the empty channel; otherwise the part from the minimum up to
    // the thumb's centre is filled over the frame.
    if (!enabled) return;
    int centre = CentreOf(g, s, s.pos);
    RECT done = g.vertical ? RECT{channel.left, channel.top, channel.right, centre}
                           : RECT{channel.left, channel.top, centre, channel.bottom};
    FillSolid(dc, done, CFlatLook::Accent());
}

void DrawThumb(HDC dc, const Geometry& g, const CTrackbarState& s, bool enabled) {
    COLORREF colour = !enabled     ? CFlatLook::DisabledBorder()
                      : s.dragging ? CFlatLook::AccentDark()
                                   : CFlatLook::Accent();
    int centre = CentreOf(g, s, s.pos);
    // Corners are inclusive, unlike ThumbRect's half-open edges, because Polygon draws its outline
    // through the vertices: centre 99 gives 94 to 104.
    int a0 = centre - kThumbWidth / 2, a1 = a0 + kThumbWidth - 1;  // inclusive along
    int c0 = g.crossStart, c1 = g.crossStart + g.thumbLength - 1;  // inclusive across
    // Corners along/across; the pointer tip sits on the tick side.
    POINT shape[5];
    int count = 4;
    auto at = [&](int along, int across) { return g.vertical ? POINT{across, along} : POINT{along, across}; };
    if (g.ticks == TickSide::After && g.tip > 0) {
        int bodyEnd = c1 - g.tip;
        shape[0] = at(a0, c0);
        shape[1] = at(a1, c0);
        shape[2] = at(a1, bodyEnd);
        // The fifth corner is the tip, in line with the pixel CentreOf gives, so it points at the
        // tick of the current position.
        shape[3] = at(centre, c1);
        shape[4] = at(a0, bodyEnd);
        count = 5;
    } else if (g.ticks == TickSide::Before && g.tip > 0) {
        int bodyStart = c0 + g.tip;
        shape[0] = at(centre, c0);
        shape[1] = at(a1, bodyStart);
        shape[2] = at(a1, c1);
        shape[3] = at(a0, c1);
        shape[4] = at(a0, bodyStart);
        count = 5;
    } else {
        shape[0] = at(a0, c0);
        shape[1] = at(a1, c0);
        shape[2] = at(a1, c1);
        shape[3] = at(a0, c1);
    }
    // Pen and brush share one colour, so the outline merges with the fill and the shape reaches
    // its inclusive corners.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Polygon(dc, shape, count);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Sends synchronously and returns the parent's CDRF_ flags. The parent's handler can change or
// destroy the control before this returns, so a state pointer fetched earlier may no longer be
// valid.
LRESULT CustomDraw(HWND hwnd, HDC dc, DWORD stage, DWORD_PTR item, const RECT& rect, UINT state) {
    HWND parent = NotifyTarget(hwnd);
    if (!parent) return CDRF_DODEFAULT;
    NMCUSTOMDRAW draw{};
    draw.hdr.hwndFrom = hwnd;
    draw.hdr.idFrom = ControlId(hwnd);
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = stage;
    draw.hdc = dc;
    draw.rc = rect;
    draw.dwItemSpec = item;
    draw.uItemState = state;
    return SendMessageW(parent, WM_NOTIFY, draw.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
}

void Paint(HWND hwnd, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORSTATIC, dc, hwnd,
                                         GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    FillBackground(dc, client, colours);
    CTrackbarState* s = ControlState<CTrackbarState>(hwnd);
    if (!s) return;
    bool enabled = IsEnabled(hwnd), focused = HasFocus(hwnd);
    DWORD style = StyleOf(hwnd);
    UINT state = (focused ? CDIS_FOCUS : 0) | (enabled ? 0 : CDIS_DISABLED);
    LRESULT pre = CustomDraw(hwnd, dc, CDDS_PREPAINT, 0, client, state);
    // CDRF_SKIPDEFAULT at this stage ends the painting: no parts, no focus frame and no
    // CDDS_POSTPAINT, even if the parent asked for it. The background is already filled.
    if (pre & CDRF_SKIPDEFAULT) return;
    const DWORD_PTR items[] = {TBCD_TICS, TBCD_CHANNEL, TBCD_THUMB};
    for (DWORD_PTR item : items) {
        if (!(s = ControlState<CTrackbarState>(hwnd))) return;  // the parent may act while it draws
        if (item == TBCD_THUMB && (style & TBS_NOTHUMB)) continue;
        // Laid out again for each part, since the parent may have changed the thumb length or the
        // end margin while handling the previous one.
        Geometry g = Layout(hwnd, *s);
        RECT rect = item == TBCD_TICS ? client : item == TBCD_CHANNEL ? ChannelRect(g) : ThumbRect(g, *s);
        UINT itemState = state | (item == TBCD_THUMB && s->dragging ? CDIS_SELECTED : 0);
        LRESULT answer = (pre & CDRF_NOTIFYITEMDRAW)
                             ? CustomDraw(hwnd, dc, CDDS_ITEMPREPAINT, item, rect, itemState)
                             : CDRF_DODEFAULT;
        // The answer came from parent code, so the state is looked up again before anything is
        // drawn from it.
        if (!(s = ControlState<CTrackbarState>(hwnd))) return;
        if (!(answer & CDRF_SKIPDEFAULT)) {
            if (item == TBCD_TICS) DrawTicks(dc, g, *s, style);
            if (item == TBCD_CHANNEL) DrawChannel(dc, g, *s, enabled);
            if (item == TBCD_THUMB) DrawThumb(dc, g, *s, enabled);
        }
        // Tested apart from CDRF_SKIPDEFAULT, so a parent that draws a part itself can still get
        // the notification after it.
        if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, dc, CDDS_ITEMPOSTPAINT, item, rect, itemState);
    }
    if (focused && s && !s->hideFocus) DrawFocusFrame(dc, client, colours.text);
    if (pre & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, dc, CDDS_POSTPAINT, 0, client, state);
}

// ---- Behaviour -------------------------------------------------------------------------------

void Notify(HWND hwnd, int code, int pos) {
    SendScroll(hwnd, (StyleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, code, pos);
}

// Clamps and stores a position; `redraw` repaints when it changed (a message may ask not to).
bool SetPosition(HWND hwnd, CTrackbarState& s, int64_t pos, bool redraw = true) {
    // The position arrives as 64 bits so that a step from near INT32_MAX reaches the clamp without
    // wrapping. The result tells whether the position changed; dragging uses it to stay quiet
    // while the thumb rests.
    int clamped = static_cast<int>(std::clamp<int64_t>(pos, s.min, s.max));
    if (clamped == s.pos) return false;
    s.pos = clamped;
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

// A user step: moves, then reports the code (the parent reads the new position).
void Step(HWND hwnd, CTrackbarState& s, int code) {
    int64_t target = s.pos;
    switch (code) {
        case TB_LINEUP:
            target -= s.line;
            break;
        case TB_LINEDOWN:
            target += s.line;
            break;
        case TB_PAGEUP:
            target -= s.page;
            break;
        case TB_PAGEDOWN:
            target += s.page;
            break;
        case TB_TOP:
            target = s.min;
            break;
        case TB_BOTTOM:
            target = s.max;
            break;
        default:
            break;
    }
    SetPosition(hwnd, s, target);
    // Sent even when the position was already at its limit. It comes last because the parent may
    // destroy the control in its handler, so `s` must not be used after it.
    Notify(hwnd, code, 0);
}

// Other keys give -1; 0 could not mean "none" because it is TB_LINEUP. Up and left go toward the
// minimum in both orientations.
int KeyCode(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            return TB_LINEUP;
        case VK_RIGHT:
        case VK_DOWN:
            return TB_LINEDOWN;
        case VK_PRIOR:
            return TB_PAGEUP;
        case VK_NEXT:
            return TB_PAGEDOWN;
        case VK_HOME:
            return TB_TOP;
        case VK_END:
            return TB_BOTTOM;
        default:
            return -1;
    }
}

int AlongOf(const Geometry& g, POINT pt) {
    return g.vertical ? pt.y : pt.x;
}

// Pages toward the pointer while it is still beyond the thumb.
void PageStep(HWND hwnd, CTrackbarState& s) {
    Geometry g = Layout(hwnd, s);
    int centre = CentreOf(g, s, s.pos);
    int along = AlongOf(g, s.pointer);
    // With the centre at 99 the thumb covers 94 to 104, so paging goes on below 94 or above 104.
    // It pauses once the thumb reaches the pointer, and resumes if the pointer moves further the
    // same way.
    bool beyond = s.paging < 0 ? along < centre - kThumbWidth / 2 : along > centre + kThumbWidth / 2;
    if (beyond) Step(hwnd, s, s.paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

void Press(HWND hwnd, CTrackbarState& s, POINT pt) {
    Geometry g = Layout(hwnd, s);
    RECT thumb = ThumbRect(g, s);
    s.pointer = pt;
    // Capture keeps the moves and the button release coming when the pointer leaves the control.
    SetCapture(hwnd);
    if (!(StyleOf(hwnd) & TBS_NOTHUMB) && pt.x >= thumb.left && pt.x < thumb.right && pt.y >= thumb.top &&
        pt.y < thumb.bottom) {
        s.dragging = true;
        // Keeps the thumb from jumping to the pointer: pressed at 102 with the centre at 99, grab
        // is 3, and a move to 112 then asks for the position at 109.
        s.grab = AlongOf(g, pt) - CentreOf(g, s, s.pos);
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    // The direction is fixed for the whole press. A pointer level with the centre but off the
    // thumb pages toward the maximum.
    s.paging = AlongOf(g, pt) < CentreOf(g, s, s.pos) ? -1 : 1;
    s.repeating = false;
    // Started before the first step because Step runs parent code, after which this function
    // touches nothing.
    SetTimer(hwnd, kPageTimer, kFirstRepeatMs, nullptr);
    Step(hwnd, s, s.paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

// Ends a drag or paging: the final position after a drag, then TB_ENDTRACK.
void EndInteraction(HWND hwnd, CTrackbarState& s, bool releaseCapture) {
    bool dragged = s.dragging, paged = s.paging != 0;
    if (!dragged && !paged) return;
    // The flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
    // function; the nested call then returns at the test above and the parent is not told twice.
    s.dragging = false;
    s.paging = 0;
    KillTimer(hwnd, kPageTimer);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (releaseCapture && GetCapture() == hwnd) ReleaseCapture();
    if (dragged) Notify(hwnd, TB_THUMBPOSITION, s.pos);
    Notify(hwnd, TB_ENDTRACK, 0);
}

LRESULT HandleTrackbar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the state lookup; once the state is gone, later messages fall through to
    // DefWindowProcW.
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CTrackbarState* s = ControlState<CTrackbarState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto redraw = [&](WPARAM flag) {
        if (flag) InvalidateRect(hwnd, nullptr, FALSE);
    };
    switch (message) {
        case WM_GETDLGCODE:
            // Stops a dialog from using the arrow keys to move the focus between controls.
            return DLGC_WANTARROWS;
        case TBM_GETPOS:
            return s->pos;
        case TBM_GETRANGEMIN:
            return s->min;
        case TBM_GETRANGEMAX:
            return s->max;
        case TBM_SETPOS:
            // Passes false so that only the flag in wParam decides about repainting, as in the
            // range messages below.
            SetPosition(hwnd, *s, ClampToInt(lParam), false);
            redraw(wParam);
            return 0;
        case TBM_SETRANGE:
            // Both bounds are signed 16-bit halves: a low word of 0xFFF6 means -10. A maximum
            // below the minimum collapses the range, so 50 with 20 becomes 50..50.
            s->min = static_cast<SHORT>(LOWORD(lParam));
            s->max = std::max(s->min, static_cast<int>(static_cast<SHORT>(HIWORD(lParam))));
            SetPosition(hwnd, *s, s->pos, false);
            redraw(wParam);
            return 0;
        case TBM_SETRANGEMIN:
            s->min = ClampToInt(lParam);
            // Setting a minimum of 150 on 0..100 gives 150..150, and the clamp then moves the
            // position to 150.
            s->max = std::max(s->max, s->min);
            SetPosition(hwnd, *s, s->pos, false);
            redraw(wParam);
            return 0;
        case TBM_SETRANGEMAX:
            s->max = ClampToInt(lParam);
            s->min = std::min(s->min, s->max);
            SetPosition(hwnd, *s, s->pos, false);
            redraw(wParam);
            return 0;
        case TBM_SETPAGESIZE: {
            int old = s->page;
            s->page = ClampToInt(lParam);
            return old;
        }
        case TBM_GETPAGESIZE:
            return s->page;
        case TBM_SETLINESIZE: {
            int old = s->line;
            s->line = ClampToInt(lParam);
            return old;
        }
        case TBM_GETLINESIZE:
            return s->line;
        case TBM_SETTICFREQ:
            s->ticFrequency = std::max(1, static_cast<int>(std::min<WPARAM>(wParam, INT32_MAX)));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TBM_GETTHUMBRECT:
        case TBM_GETCHANNELRECT: {
            auto rect = reinterpret_cast<LPRECT>(lParam);
            if (!rect) return 0;
            Geometry g = Layout(hwnd, *s);
            *rect = message == TBM_GETTHUMBRECT ? ThumbRect(g, *s) : ChannelRect(g);
            return 0;
        }
        case TBM_SETTHUMBLENGTH:
            if (StyleOf(hwnd) & TBS_FIXEDLENGTH) {
                // At least 1, since 0 would make Layout put the default back.
                s->thumbLength = static_cast<int>(std::clamp<WPARAM>(wParam, 1, 32767));
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case TBM_GETTHUMBLENGTH:
            // Asks Layout, so the answer is a real length even before the first painting.
            return Layout(hwnd, *s).thumbLength;
        case TBM_SETENDMARGIN:
            s->endMargin = static_cast<int>(std::min<WPARAM>(wParam, 32767));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TBM_GETENDMARGIN:
            return s->endMargin;
        case TBM_CLEARSEL:
            redraw(wParam);
            return 0;
        case WM_SIZE:
            if (!(StyleOf(hwnd) & TBS_FIXEDLENGTH)) s->thumbLength = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because Paint fills it itself; erasing here as
            // well would flicker.
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) { Paint(hwnd, dc); });
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as a double click and has to page like any
        // other.
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // SetFocus sends messages that may run program code, so the state is fetched again. A
            // press during a drag or paging is ignored.
            if (!(s = ControlState<CTrackbarState>(hwnd)) || s->dragging || s->paging) return 0;
            Press(hwnd, *s, pt);
            return 0;
        case WM_MOUSEMOVE:
            // Recorded even when nothing is dragged, because PageStep compares the thumb with it
            // on each timer tick.
            s->pointer = pt;
            if (s->dragging) {
                Geometry g = Layout(hwnd, *s);
                if (SetPosition(hwnd, *s, PosAt(g, *s, AlongOf(g, pt) - s->grab)))
                    Notify(hwnd, TB_THUMBTRACK, s->pos);
            }
            return 0;
        case WM_LBUTTONUP:
            EndInteraction(hwnd, *s, true);
            return 0;
        case WM_CAPTURECHANGED:
            // The capture has already gone elsewhere, so it must not be released here.
            EndInteraction(hwnd, *s, false);
            return 0;
        case WM_TIMER:
            if (wParam != kPageTimer) return DefWindowProcW(hwnd, message, wParam, lParam);
            // A tick already under way can arrive after paging has ended.
            if (!s->paging) {
                KillTimer(hwnd, kPageTimer);
                return 0;
            }
            if (!s->repeating) {
                // The first tick comes after the longer delay; setting the same timer again
                // switches it to the shorter repeat interval.
                s->repeating = true;
                SetTimer(hwnd, kPageTimer, kRepeatMs, nullptr);
            }
            PageStep(hwnd, *s);
            return 0;
        case WM_KEYDOWN: {
            int code = KeyCode(wParam);
            if (code < 0) return 0;
            s->keyStep = true;
            Step(hwnd, *s, code);
            return 0;
        }
        case WM_KEYUP:
            // A held key repeats WM_KEYDOWN but is released once, so the parent gets one
            // TB_ENDTRACK. A release whose press went to another window finds keyStep false and
            // sends nothing.
            if (KeyCode(wParam) >= 0 && s->keyStep) {
                s->keyStep = false;
                Notify(hwnd, TB_ENDTRACK, 0);
            }
            return 0;
        case WM_MOUSEWHEEL: {
            int notches = WheelNotches(s->wheelRemainder, wParam);
            if (notches == 0) return 0;
            for (int i = 0; i < std::abs(notches); ++i) {
                // Each step notifies the parent, which may destroy the control between two
                // notches.
                if (!(s = ControlState<CTrackbarState>(hwnd))) return 0;
                Step(hwnd, *s, notches > 0 ? TB_LINEUP : TB_LINEDOWN);
            }
            Notify(hwnd, TB_ENDTRACK, 0);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleTrackbar(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform

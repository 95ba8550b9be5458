// The "ListBox" class procedure, also behind "ComboLBox", the drop-down list of combo boxes.
#include "platform/controls/ListBox.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/controls/ScrollBar.h"
#include "platform/controls/internal/ComboList.h"
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/controls/internal/Registration.h"
#include "platform/controls/internal/ScrollBarPart.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

constexpr int kItemPadding = 2;  // added to the font height
constexpr int kTextIndent = 3;
// Items scrolled per wheel notch: two notches move `top` by six, before SetTop clamps it.
constexpr int kWheelItems = 3;

// `items` and `picked` run in parallel: picked[i] is the flag of items[i], so whatever adds,
// removes or clears an item must do the same to its flag. Multi-selection boxes keep their
// selection in `picked`, the other lists in `sel`; IsSelected hides the difference.
struct CListState : CControlState {
    static constexpr uint32_t kTag = 6;
    CListState() : CControlState(kTag) {}
    std::vector<std::wstring> items;
    int sel = -1;   // the selected item (in a drop-down list: the highlighted one)
    int caret = 0;  // the item with the focus rectangle
    int top = 0;    // first visible item
    // Height of one row in pixels; 0 means it has to be measured again. Read it through
    // ItemHeight, which fills it in.
    int itemHeight = 0;
    HFONT measuredFont = nullptr;
    bool dragging = false;
    // Handed to WheelNotches on each wheel message, so it has to live as long as the list.
    int wheelRemainder = 0;
    CScrollBarPart bar{true};
    CScrollTracker tracker;
    int reportedPos = 0;
    HWND combo = nullptr;         // set for a combo box's drop-down list
    std::vector<uint8_t> picked;  // multi-selection: one flag per item
    int anchor = 0;               // extended selection: where a Shift+click run starts

    // Indexes are int throughout, hence the cap; Insert refuses new items before the cap could
    // hide one.
    int Count() const { return static_cast<int>(std::min<size_t>(items.size(), INT_MAX)); }
};

// Measures the font only when the cached height is 0 or the font handle has changed. Other
// functions divide by the result, and the padding keeps it above zero.
int ItemHeight(CListState& s) {
    HFONT font = s.UsedFont();
    if (s.itemHeight <= 0 || s.measuredFont != font) {
        s.itemHeight = FontHeight(font) + kItemPadding;
        s.measuredFont = font;
    }
    return s.itemHeight;
}

RECT Client(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

// Counts whole rows only: a client height of 100 with rows of 18 gives 5, although part of a sixth
// shows. The minimum of 1 keeps paging and scrolling working in a window lower than one row. It
// must measure Client and not ItemArea, because ItemArea asks BarShown, which asks this function.
int VisibleCount(HWND hwnd, CListState& s) {
    return std::max(1, static_cast<int>(Client(hwnd).bottom) / ItemHeight(s));
}

// The largest `top` that still fills the window: 20 items with 5 visible give 15. It is 0 when
// everything fits.
int MaxTop(HWND hwnd, CListState& s) {
    return std::max(0, s.Count() - VisibleCount(hwnd, s));
}

// The style alone does not show the bar; the items must also outnumber the visible rows. Adding,
// deleting or resizing can therefore make it appear or vanish and change the width of the rows.
bool BarShown(HWND hwnd, CListState& s) {
    return (StyleOf(hwnd) & WS_VSCROLL) && s.Count() > VisibleCount(hwnd, s);
}

// The items' area: the client area less the scroll bar when it shows.
RECT ItemArea(HWND hwnd, CListState& s) {
    RECT area = Client(hwnd);
    // In a window narrower than the bar the area shrinks to zero width instead of turning inside
    // out.
    if (BarShown(hwnd, s)) area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
    return area;
}

// Brings the bar's place, range and position in line with the list. While the bar is hidden,
// area.right equals client.right and its rectangle has no width.
void SyncBar(HWND hwnd, CListState& s) {
    RECT client = Client(hwnd);
    RECT area = ItemArea(hwnd, s);
    s.bar.SetRect(RECT{area.right, client.top, client.right, client.bottom});
    // With a page set, the last reachable position is the maximum less page plus 1: 20 items and a
    // page of 5 give 19 - 5 + 1 = 15, the same as MaxTop.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, s.Count() - 1),
                    static_cast<UINT>(VisibleCount(hwnd, s)),
                    s.top,
                    0};
    s.bar.SetInfo(info);
}

// Scrolling goes through here, so `top` is clamped in one place and callers may pass values beyond
// either end. The 64-bit parameter lets them add or subtract a page without overflow. Passing the
// present `top` is useful too: it clamps again after the item count or the window size has
// changed.
void SetTop(HWND hwnd, CListState& s, long long top) {
    int clamped = static_cast<int>(std::clamp<long long>(top, 0, MaxTop(hwnd, s)));
    if (clamped != s.top) {
        s.top = clamped;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    // Needed even when `top` stays the same, since the range or page may have changed.
    SyncBar(hwnd, s);
}

// Scrolls no further than needed. With `top` 4 and 5 rows visible, index 10 gives 10 - 5 + 1 = 6,
// so rows 6 to 10 show; index 2 gives `top` 2. An index already in view only gets `top` clamped
// again.
void EnsureVisible(HWND hwnd, CListState& s, int index) {
    if (index < 0) return;
    int visible = VisibleCount(hwnd, s);
    if (index < s.top)
        SetTop(hwnd, s, index);
    else if (index >= s.top + visible)
        SetTop(hwnd, s, static_cast<long long>(index) - visible + 1);
    else
        SetTop(hwnd, s, s.top);
}

// The index is not checked. Rows above `top` get a negative y: with `top` 4 and rows of 18, item 7
// starts at 54 and item 3 at -18.
RECT ItemRect(HWND hwnd, CListState& s, int index) {
    RECT area = ItemArea(hwnd, s);
    int height = ItemHeight(s);
    long long top = (static_cast<long long>(index) - s.top) * height;
    // Limiting y to half the int range leaves room to add the height without overflow for items
    // far from `top`.
    int y = static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2));
    return RECT{area.left, y, area.right, y + height};
}

// The item under a client y (may be outside the list), as a 64-bit value.
long long RowAt(CListState& s, int y) {
    int height = ItemHeight(s);
    // Rounds down for negative y, where plain division would round towards zero. With rows of 18,
    // y -1 and -18 give row -1 and y -19 gives -2; plain division would put -1 in row 0, and a
    // drag above the list would never scroll it.
    long long row = y >= 0 ? y / height : -1 - (-1LL - y) / height;
    return s.top + row;
}

bool Notifies(HWND hwnd) {
    return (StyleOf(hwnd) & LBS_NOTIFY) != 0;
}

// Multi-selection (never for a combo box's list): each item selected on its own.
bool Multi(HWND hwnd, const CListState& s) {
    return !s.combo && (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
bool Extended(HWND hwnd) {
    return (StyleOf(hwnd) & LBS_EXTENDEDSEL) != 0;
}
bool IsSelected(HWND hwnd, const CListState& s, int index) {
    // The index must be valid here, as `picked` is read without a check.
    if (Multi(hwnd, s)) return s.picked[static_cast<size_t>(index)] != 0;
    return index == s.sel;
}
// Selects (or clears) the items first..last (either order, clamped to the list).
void PickRange(CListState& s, long long first, long long last, bool on) {
    // An empty list would make the upper bound of the clamps below -1, less than the lower one,
    // which std::clamp does not allow.
    if (s.Count() == 0) return;
    if (first > last) std::swap(first, last);
    // Clamping pulls a range that lies wholly outside onto the nearest end: in a list of 3, the
    // range 7 to 9 touches item 2.
    first = std::clamp<long long>(first, 0, s.Count() - 1);
    last = std::clamp<long long>(last, 0, s.Count() - 1);
    for (long long i = first; i <= last; ++i) s.picked[static_cast<size_t>(i)] = on ? 1 : 0;
}
int PickedCount(const CListState& s) {
    int count = 0;
    // The flags are only ever 0 or 1, so their sum is the number of selected items.
    for (uint8_t p : s.picked) count += p;
    return count;
}

// ---- Painting --------------------------------------------------------------------------------

void Paint(HWND hwnd, HDC dc, CListState& s) {
    RECT client = Client(hwnd);
    bool enabled = IsEnabled(hwnd);
    // A drop-down list asks for its colours where its combo box sends notifications, not at its
    // own target.
    HWND target = s.combo ? NotifyTarget(s.combo) : NotifyTarget(hwnd);
    CControlColours colours =
        AskColours(target, WM_CTLCOLORLISTBOX, dc, hwnd,
                   GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOW));
    if (ControlState<CListState>(hwnd) != &s) return;  // the parent may have acted while asked
    FillBackground(dc, client, colours);
    // Clamps `top` and updates the bar before rows are laid out, as the font or the size may have
    // changed since the last scroll.
    SetTop(hwnd, s, s.top);
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    // One row more than the whole ones, so that a partly visible row at the bottom is drawn: `top`
    // 4 with 5 visible draws items 4 to 9.
    int last = std::min(s.Count(), s.top + VisibleCount(hwnd, s) + 1);
    for (int i = s.top; i < last; ++i) {
        RECT rect = ItemRect(hwnd, s, i);
        bool selected = IsSelected(hwnd, s, i);
        if (selected) FillSolid(dc, rect, GetSysColor(enabled ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text;
        SetTextColor(dc, text);
        RECT textRect{rect.left + kTextIndent, rect.top, rect.right - kTextIndent, rect.bottom};
        const std::wstring& item = s.items[static_cast<size_t>(i)];
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        DrawTextW(dc, item.c_str(), static_cast<int>(std::min<size_t>(item.size(), INT_MAX)), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The frame follows the caret and not the selection, as the two can differ in a
        // multi-selection box.
        if (i == s.caret && HasFocus(hwnd) && !s.hideFocus && !s.combo) DrawFocusFrame(dc, rect, text);
    }
    SelectObject(dc, oldFont);
    if (BarShown(hwnd, s)) {
        SyncBar(hwnd, s);
        s.bar.Paint(dc, nullptr, enabled);
    }
}

// ---- Items -----------------------------------------------------------------------------------

bool LessNoCase(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

// Returns the index where the item landed. A sorted insert ignores the index passed in; otherwise
// a negative index appends and one beyond the count is refused. A null text becomes an empty item.
LRESULT Insert(HWND hwnd, CListState& s, long long index, LPCWSTR text, bool sorted) {
    if (s.items.size() >= static_cast<size_t>(INT_MAX - 1)) return LB_ERRSPACE;
    std::wstring item = text ? text : L"";
    if (sorted) {
        // Lands after items that compare equal: "b" added to "a", "B", "c" gets index 2. The
        // binary search counts on the items being in this order already.
        index = std::upper_bound(s.items.begin(), s.items.end(), item, LessNoCase) - s.items.begin();
    } else if (index < 0) {
        index = s.Count();
    } else if (index > s.Count()) {
        return LB_ERR;
    }
    try {
        // The new item starts unselected, and its flag goes in at the same index so that later
        // flags stay with their items.
        s.picked.insert(s.picked.begin() + static_cast<long>(index), 0);
        s.items.insert(s.items.begin() + static_cast<long>(index), std::move(item));
    } catch (...) {
        s.picked.resize(s.items.size());
        return LB_ERRSPACE;
    }
    int at = static_cast<int>(index);
    // Keeps the same item selected: inserting at 2 while item 2 is selected moves `sel` to 3. A
    // `sel` of -1 is below any index and stays.
    if (s.sel >= at) ++s.sel;
    // The first item of an empty list must leave the caret at 0; without the count test it would
    // move to 1, past the end.
    if (s.caret >= at && s.Count() > 1) ++s.caret;
    SetTop(hwnd, s, s.top);
    InvalidateRect(hwnd, nullptr, FALSE);
    return at;
}

LRESULT Delete(HWND hwnd, CListState& s, WPARAM wParam) {
    // The comparison is unsigned, so an index of -1 becomes a huge number and is refused as well.
    if (wParam >= static_cast<WPARAM>(s.Count())) return LB_ERR;
    int at = static_cast<int>(wParam);
    s.items.erase(s.items.begin() + at);
    s.picked.erase(s.picked.begin() + at);
    if (s.anchor >= s.Count()) s.anchor = std::max(0, s.Count() - 1);
    if (s.sel == at)
        s.sel = -1;
    else if (s.sel > at)
        --s.sel;
    // The caret stays with its item when an earlier one goes. If its own item goes, it rests on
    // the one that follows, or steps back when that was the last; an emptied list leaves it at 0.
    if (s.caret > at || s.caret >= s.Count()) s.caret = std::max(0, s.caret - 1);
    // A shorter list may no longer reach down to the old `top`.
    SetTop(hwnd, s, s.top);
    InvalidateRect(hwnd, nullptr, FALSE);
    return s.Count();
}

// ---- Selection by the user -------------------------------------------------------------------

// Selects an item as the user did: LBN_SELCHANGE (with LBS_NOTIFY) when it changed. Notifying is
// the last thing done: the parent may do anything meanwhile.
void UserSelect(HWND hwnd, CListState& s, long long index) {
    if (s.Count() == 0) return;
    // Key handlers rely on this clamp: Up on the first item or Page Down near the end simply lands
    // on the end item.
    int item = static_cast<int>(std::clamp<long long>(index, 0, s.Count() - 1));
    bool changed = item != s.sel;
    s.sel = item;
    s.caret = item;
    EnsureVisible(hwnd, s, item);
    InvalidateRect(hwnd, nullptr, FALSE);
    // A drop-down list sends no notification from here; its combo box hears of a choice through
    // CBLM_CHOOSE.
    if (changed && !s.combo && Notifies(hwnd)) SendCommand(hwnd, LBN_SELCHANGE);
}

// A click (or a key) of the user in a multi-selection box: toggle (multiple, or Ctrl in extended),
// a run from the anchor (Shift in extended), or that item alone. LBN_SELCHANGE last.
void UserPick(HWND hwnd, CListState& s, long long index, bool toggle, bool run) {
    if (s.Count() == 0) return;
    int item = static_cast<int>(std::clamp<long long>(index, 0, s.Count() - 1));
    // Kept for comparison at the end, so that picking what is already selected sends nothing.
    const std::vector<uint8_t> before = s.picked;
    if (!Extended(hwnd)) {
        // Without `toggle`, a multiple box moves only its caret and anchor and leaves the flags
        // alone.
        if (toggle) s.picked[static_cast<size_t>(item)] ^= 1;
        s.anchor = item;
    } else if (run) {
        // Shift replaces the old selection with the run, Ctrl+Shift adds the run to it. The anchor
        // stays where it is, so with anchor 2 a Shift+click on 5 selects 2 to 5 and a following
        // one on 3 selects 2 to 3.
        if (!toggle) PickRange(s, 0, s.Count() - 1, false);
        PickRange(s, s.anchor, item, true);
    } else if (toggle) {
        s.picked[static_cast<size_t>(item)] ^= 1;
        s.anchor = item;
    } else {
        PickRange(s, 0, s.Count() - 1, false);
        s.picked[static_cast<size_t>(item)] = 1;
        s.anchor = item;
    }
    s.caret = item;
    EnsureVisible(hwnd, s, item);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (s.picked != before && Notifies(hwnd)) SendCommand(hwnd, LBN_SELCHANGE);
}

bool KeyHeld(int key) {
    // GetKeyState sets the high bit of its short result while the key is down, which makes the
    // value negative.
    return GetKeyState(key) < 0;
}

// Searches from the item after `sel`, wraps round and tries `sel` itself last, so repeated presses
// of a letter cycle through its items. With 5 items and `sel` 3 the order is 4, 0, 1, 2, 3; with
// no selection it starts at 0.
int FindByLetter(const CListState& s, wchar_t c) {
    int count = s.Count();
    wint_t wanted = std::towlower(static_cast<wint_t>(c));
    for (int step = 1; step <= count; ++step) {
        int i = ((s.sel < 0 ? -1 : s.sel) + step) % count;
        const std::wstring& item = s.items[static_cast<size_t>(i)];
        if (!item.empty() && std::towlower(static_cast<wint_t>(item[0])) == wanted) return i;
    }
    return -1;
}

// The keys of a multi-selection box: the caret moves; an extended box selects where it lands (a
// run from the anchor with Shift), Space toggles the caret's item in a multiple box.
void MultiKeyDown(HWND hwnd, CListState& s, WPARAM key) {
    long long to = s.caret;
    // One row less than fits, so a row of the old page stays in view; at least 1, so the key still
    // moves.
    int page = std::max(1, VisibleCount(hwnd, s) - 1);
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            to = s.caret - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            to = s.caret + 1;
            break;
        case VK_PRIOR:
            to = s.caret - page;
            break;
        case VK_NEXT:
            to = s.caret + page;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = s.Count() - 1;
            break;
        case VK_SPACE:
            if (!Extended(hwnd)) UserPick(hwnd, s, s.caret, true, false);
            return;
        default:
            return;
    }
    if (Extended(hwnd)) {
        // `to` may lie outside the list here; UserPick clamps it.
        UserPick(hwnd, s, to, false, KeyHeld(VK_SHIFT));
        return;
    }
    // The clamp needs at least one item, which KeyDown has made sure of. The selection does not
    // change in a multiple box, so nothing is sent.
    s.caret = static_cast<int>(std::clamp<long long>(to, 0, s.Count() - 1));
    EnsureVisible(hwnd, s, s.caret);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void KeyDown(HWND hwnd, CListState& s, WPARAM key) {
    if (s.Count() == 0) return;
    if (Multi(hwnd, s)) return MultiKeyDown(hwnd, s, key);
    // With nothing selected, the page keys count from the caret.
    long long from = s.sel >= 0 ? s.sel : s.caret;
    int page = std::max(1, VisibleCount(hwnd, s) - 1);
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            // With nothing selected, the first arrow key selects the caret's item instead of
            // passing it: with `sel` -1 and the caret at 0, Down selects item 0 and the next Down
            // item 1.
            UserSelect(hwnd, s, s.sel < 0 ? from : from - 1);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            UserSelect(hwnd, s, s.sel < 0 ? from : from + 1);
            break;
        case VK_PRIOR:
            UserSelect(hwnd, s, from - page);
            break;
        case VK_NEXT:
            UserSelect(hwnd, s, from + page);
            break;
        case VK_HOME:
            UserSelect(hwnd, s, 0);
            break;
        case VK_END:
            UserSelect(hwnd, s, s.Count() - 1);
            break;
        default:
            break;
    }
}

// ---- Scrolling and the mouse -----------------------------------------------------------------

void Scroll(HWND hwnd, CListState& s, int code, int pos) {
    int page = std::max(1, VisibleCount(hwnd, s) - 1);
    switch (code) {
        case SB_LINEUP:
            SetTop(hwnd, s, s.top - 1LL);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, s, s.top + 1LL);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, s, static_cast<long long>(s.top) - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, s, static_cast<long long>(s.top) + page);
            break;
        case SB_TOP:
            SetTop(hwnd, s, 0);
            break;
        case SB_BOTTOM:
            SetTop(hwnd, s, MaxTop(hwnd, s));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // `pos` must be the full position, which WM_VSCROLL gets from `reportedPos` for the
            // list's own bar.
            SetTop(hwnd, s, pos);
            break;
        default:
            break;
    }
}

// The list's own scroll bar reports to the list itself (WM_VSCROLL, lParam 0); the message holds
// 16 bits of position, the full one waits in the state.
CScrollTracker::Report BarReport(HWND hwnd) {
    return [hwnd](int code, int pos) {
        // The lambda holds the window handle and looks the state up on each report, so it does not
        // depend on a state pointer that may be gone by then.
        if (CListState* s = ControlState<CListState>(hwnd)) s->reportedPos = pos;
        // Sent and not posted, so `reportedPos` is read before another report can overwrite it.
        SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(code, pos), 0);
    };
}

bool InsideWindow(HWND hwnd, POINT pt) {
    RECT client = Client(hwnd);
    return pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom;
}

// The item under a point inside the items' area, or -1.
int ItemAt(HWND hwnd, CListState& s, POINT pt) {
    RECT area = ItemArea(hwnd, s);
    // The area ends where the scroll bar begins, so a point on the bar hits no item.
    if (pt.x < area.left || pt.x >= area.right || pt.y < area.top || pt.y >= area.bottom) return -1;
    long long row = RowAt(s, pt.y);
    // Empty space below the last item also gives -1.
    return row >= 0 && row < s.Count() ? static_cast<int>(row) : -1;
}

LRESULT Mouse(HWND hwnd, CListState& s, UINT message, POINT pt) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A drop-down list does not take the focus. A press outside its window tells the combo
            // box to cancel.
            if (s.combo) {
                if (!InsideWindow(hwnd, pt)) {
                    SendMessageW(s.combo, CBLM_CANCEL, 0, 0);
                    return 0;
                }
            } else if (GetFocus() != hwnd) {
                SetFocus(hwnd);
            }
            // SetFocus runs other handlers before it returns, and these may destroy the list, so
            // the state is looked up again and `s` is not used from here on.
            CListState* now = ControlState<CListState>(hwnd);
            if (!now || now->tracker.Active()) return 0;
            // The bar must have its current rectangle before Press tests the point against it.
            SyncBar(hwnd, *now);
            if (BarShown(hwnd, *now) && now->tracker.Press(hwnd, now->bar, pt, BarReport(hwnd))) {
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            }
            int item = ItemAt(hwnd, *now, pt);
            if (item < 0) return 0;
            if (Multi(hwnd, *now)) {
                const bool extended = Extended(hwnd);
                // Only an extended box selects by dragging; in a multiple box each press toggles
                // one item.
                now->dragging = extended;
                if (extended) SetCapture(hwnd);
                // The first press of the double click has already changed the selection. The
                // second only reports, otherwise it would toggle the item back in a multiple box.
                if (message == WM_LBUTTONDBLCLK) {
                    if (Notifies(hwnd)) SendCommand(hwnd, LBN_DBLCLK);
                    return 0;
                }
                // A multiple box toggles on every press; an extended one only with Ctrl, and Shift
                // makes a run.
                UserPick(hwnd, *now, item, !extended || KeyHeld(VK_CONTROL), extended && KeyHeld(VK_SHIFT));
                return 0;
            }
            if (!now->combo) {
                now->dragging = true;
                SetCapture(hwnd);
            }
            UserSelect(hwnd, *now, item);
            // UserSelect may have notified the parent, which may have destroyed the list; without
            // a state there is nothing left to report for.
            if (message == WM_LBUTTONDBLCLK && !now->combo && (now = ControlState<CListState>(hwnd)) &&
                Notifies(hwnd)) {
                SendCommand(hwnd, LBN_DBLCLK);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.tracker.Active()) {
                s.tracker.Move(pt, BarReport(hwnd));
                InvalidateRect(hwnd, nullptr, FALSE);
            } else if (s.combo) {
                int item = ItemAt(hwnd, s, pt);
                if (item >= 0 && item != s.sel) {
                    // Set directly, without UserSelect: its EnsureVisible would scroll the list
                    // when the pointer is over the partly visible bottom row.
                    s.sel = s.caret = item;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            } else if (s.dragging) {
                // Dragging past the ends scrolls one item at a time.
                RECT area = ItemArea(hwnd, s);
                // Limits the pointer to one pixel outside either end, however far it is: at the
                // top that is row `top` - 1, and at the bottom of a 100-pixel area with rows of 18
                // it is `top` + 5, the first row not wholly visible.
                long long row = RowAt(s, std::clamp<int>(pt.y, area.top - 1, area.bottom));
                if (Multi(hwnd, s))
                    UserPick(hwnd, s, row, KeyHeld(VK_CONTROL), true);
                else
                    UserSelect(hwnd, s, row);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.tracker.Active()) {
                s.tracker.Release(BarReport(hwnd), !s.combo);
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            }
            if (s.combo) {
                // A release outside the items (the end of the press that opened the list) keeps
                // the list open.
                int item = ItemAt(hwnd, s, pt);
                // The combo box acts on the choice; the list does not change its own state here.
                if (item >= 0) SendMessageW(s.combo, CBLM_CHOOSE, static_cast<WPARAM>(item), 0);
                return 0;
            }
            if (s.dragging) {
                // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this
                // window before it returns.
                s.dragging = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (s.tracker.Active()) s.tracker.Release(BarReport(hwnd), false);
            s.dragging = false;
            // A drop-down list that loses the capture can no longer see presses outside itself, so
            // the combo box is told to cancel.
            if (s.combo) SendMessageW(s.combo, CBLM_CANCEL, 0, 0);
            return 0;
        default:
            return 0;
    }
}

// The buffer must hold the text and a terminating null, one character more than LB_GETTEXTLEN
// reports. The result is the length without the null.
LRESULT CopyItem(const CListState& s, WPARAM index, LPARAM buffer) {
    if (index >= static_cast<WPARAM>(s.Count()) || !buffer) return LB_ERR;
    const std::wstring& item = s.items[index];
    auto out = reinterpret_cast<wchar_t*>(buffer);
    item.copy(out, item.size());
    out[item.size()] = 0;
    return static_cast<LRESULT>(item.size());
}

LRESULT HandleListBox(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Dealt with before the state is looked up, since the state ends here and must not be used
    // after.
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CListState* s = ControlState<CListState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Comes before HandleCommonMessage, which may finish the message. Zeroing the height forces a
    // new measurement even if the same font handle is set again.
    if (message == WM_SETFONT) s->itemHeight = 0;
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_NCCREATE: {
            auto cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // For a drop-down list the creation parameter carries the combo box's window.
            if (cs && (cs->style & LBS_COMBOBOX)) s->combo = static_cast<HWND>(cs->lpCreateParams);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        case WM_GETDLGCODE:
            // Keeps a dialog from using the arrow keys and characters for its own navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            return Insert(hwnd, *s, -1, reinterpret_cast<LPCWSTR>(lParam), (StyleOf(hwnd) & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            // The cast turns -1 back into a negative index, which appends. The given position is
            // used even with LBS_SORT.
            return Insert(hwnd, *s, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false);
        case LB_DELETESTRING:
            return Delete(hwnd, *s, wParam);
        case LB_RESETCONTENT:
            s->items.clear();
            s->items.shrink_to_fit();
            s->picked.clear();
            s->picked.shrink_to_fit();
            s->anchor = 0;
            s->sel = -1;
            s->caret = 0;
            SetTop(hwnd, *s, 0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case LB_SETSEL:
            if (!Multi(hwnd, *s)) return LB_ERR;
            // -1 stands for all items and leaves caret and anchor alone; a single index moves both
            // to that item.
            if (static_cast<int>(lParam) == -1) {
                PickRange(*s, 0, s->Count() - 1, wParam != 0);
            } else {
                if (static_cast<WPARAM>(lParam) >= static_cast<WPARAM>(s->Count())) return LB_ERR;
                s->picked[static_cast<size_t>(lParam)] = wParam != 0 ? 1 : 0;
                s->caret = s->anchor = static_cast<int>(lParam);
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return LB_OKAY;
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX: {
            if (!Multi(hwnd, *s) || s->Count() == 0) return LB_ERR;
            // LB_SELITEMRANGE packs both indexes into 16-bit words; the other message has a full
            // parameter for each.
            long long first = message == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<long long>(wParam);
            long long last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<long long>(lParam);
            // LB_SELITEMRANGEEX clears the run when its first index is the larger one.
            bool on = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
            // For LB_SELITEMRANGEEX, 2 and 5 select items 2 to 5, while 5 and 2 clear them;
            // PickRange puts the ends in order.
            PickRange(*s, first, last, on);
            InvalidateRect(hwnd, nullptr, FALSE);
            return LB_OKAY;
        }
        case LB_GETSEL:
            if (wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            return IsSelected(hwnd, *s, static_cast<int>(wParam)) ? 1 : 0;
        case LB_GETSELCOUNT:
            return Multi(hwnd, *s) ? PickedCount(*s) : LB_ERR;
        case LB_GETSELITEMS: {
            auto out = reinterpret_cast<int*>(lParam);
            if (!Multi(hwnd, *s) || out == nullptr) return LB_ERR;
            int stored = 0;
            // Writes indexes in ascending order and stops when the caller's wParam entries are
            // full, so the result can be less than LB_GETSELCOUNT.
            for (int i = 0; i < s->Count() && static_cast<WPARAM>(stored) < wParam; ++i)
                if (s->picked[static_cast<size_t>(i)]) out[stored++] = i;
            return stored;
        }
        case LB_GETCARETINDEX:
            return s->caret;
        case LB_SETCARETINDEX:
            if (wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            s->caret = static_cast<int>(wParam);
            EnsureVisible(hwnd, *s, s->caret);
            InvalidateRect(hwnd, nullptr, FALSE);
            return LB_OKAY;
        case LB_GETANCHORINDEX:
            return s->anchor;
        case LB_SETANCHORINDEX:
            if (wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            s->anchor = static_cast<int>(wParam);
            return LB_OKAY;
        case LB_SETCURSEL:
            if (Multi(hwnd, *s)) return LB_ERR;
            if (static_cast<int>(wParam) == -1) {
                if (s->sel != -1) InvalidateRect(hwnd, nullptr, FALSE);
                s->sel = -1;
                // Clearing the selection gives LB_ERR although it worked, so callers cannot read
                // it as a failure.
                return LB_ERR;
            }
            if (wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            s->sel = s->caret = static_cast<int>(wParam);
            EnsureVisible(hwnd, *s, s->sel);
            InvalidateRect(hwnd, nullptr, FALSE);
            return s->sel;
        case LB_GETCURSEL:
            // A multi-selection box has no single selected item and answers with its caret.
            if (Multi(hwnd, *s)) return s->Count() > 0 ? s->caret : LB_ERR;
            return s->sel >= 0 ? s->sel : LB_ERR;
        case LB_GETCOUNT:
            return s->Count();
        case LB_GETTEXT:
            return CopyItem(*s, wParam, lParam);
        case LB_GETTEXTLEN:
            if (wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            return static_cast<LRESULT>(s->items[wParam].size());
        case LB_GETTOPINDEX:
            return s->top;
        case LB_SETTOPINDEX:
            // The minimum of 1 lets index 0 pass in an empty list.
            if (wParam >= static_cast<WPARAM>(std::max(1, s->Count()))) return LB_ERR;
            SetTop(hwnd, *s, static_cast<long long>(wParam));
            return LB_OKAY;
        case LB_GETITEMHEIGHT:
            return ItemHeight(*s);
        case LB_GETITEMRECT: {
            auto rect = reinterpret_cast<LPRECT>(lParam);
            if (!rect || wParam >= static_cast<WPARAM>(s->Count())) return LB_ERR;
            *rect = ItemRect(hwnd, *s, static_cast<int>(wParam));
            return LB_OKAY;
        }
        case LB_ITEMFROMPOINT: {
            RECT area = ItemArea(hwnd, *s);
            long long row = RowAt(*s, pt.y);
            bool outside = pt.x < area.left || pt.x >= area.right || pt.y < area.top || pt.y >= area.bottom ||
                           row < 0 || row >= s->Count();
            // The nearest item is returned even when the point is outside: below the last of 10
            // items the result is 9 in the low word and 1 in the high word.
            int item = static_cast<int>(std::clamp<long long>(row, 0, std::max(0, s->Count() - 1)));
            return MAKELRESULT(item, outside ? 1 : 0);
        }
        case WM_SIZE:
            // A taller window lowers the largest `top`: with 20 items, growing from 5 to 8 visible
            // rows pulls a `top` of 15 back to 12, so no gap is left below the last item.
            SetTop(hwnd, *s, s->top);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_NCPAINT:
            // The frame is the compositor's; the scroll bar is part of the client area.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area itself, so erasing is reported as done.
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, *s, wParam);
            return 0;
        case WM_CHAR: {
            auto c = static_cast<wchar_t>(wParam);
            // Control characters such as Enter, Tab and Backspace also arrive as WM_CHAR and do
            // not search.
            if (c < 32 || s->Count() == 0) return 0;
            if (Multi(hwnd, *s)) {
                if (c == L' ') return 0;  // Space was the key's (MultiKeyDown)
                const int saved = s->sel;
                s->sel = s->caret;  // the search starts after the caret
                const int item = FindByLetter(*s, c);
                // Put back before UserPick, as the borrowed value was only meant for FindByLetter.
                s->sel = saved;
                // An extended box selects the found item alone; a multiple box only moves its
                // caret there.
                if (item >= 0) UserPick(hwnd, *s, item, false, false);
                return 0;
            }
            int item = FindByLetter(*s, c);
            if (item >= 0) UserSelect(hwnd, *s, item);
            return 0;
        }
        case WM_VSCROLL:
            Scroll(hwnd, *s, LOWORD(wParam), lParam == 0 ? s->reportedPos : static_cast<int>(HIWORD(wParam)));
            return 0;
        case WM_MOUSEWHEEL: {
            int notches = WheelNotches(s->wheelRemainder, wParam);
            // Positive notches lower `top`, which scrolls towards the start of the list. Selection
            // and caret stay where they are.
            SetTop(hwnd, *s, static_cast<long long>(s->top) - static_cast<long long>(notches) * kWheelItems);
            return 0;
        }
        case WM_TIMER:
            // Other timers on this window are not the scroll bar's and get the default handling.
            if (wParam != CScrollTracker::kTimerId) return DefWindowProcW(hwnd, message, wParam, lParam);
            SyncBar(hwnd, *s);
            s->tracker.Timer(BarReport(hwnd));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            return Mouse(hwnd, *s, message, pt);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleListBox(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform

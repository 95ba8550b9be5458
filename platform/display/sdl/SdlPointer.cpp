// The pointer on the display: its moves and buttons become the layer's input (queued in order to
// the input thread), or go to the open menus and the menu strip while a menu is open. Display
// thread.
//
// The buttons are taken from the X server's own events, which SDL hands on raw (SDL_SYSWMEVENT)
// ahead of its own. While a button is held the server reports every move and release to the
// window it was pressed on, wherever the pointer is, as a pointer grab would: a release outside
// every window of ours still names that window, with a point outside it. SDL's events lose that:
// with its mouse capture off it gives such a release no window and drops the moves outside, and
// it keeps its own record of the buttons held, dropping a press or release that doesn't change it
// (a window destroyed with a button down on it leaves that button down for good there).
// The moves are SDL's, and the server's own where SDL drops one: outside the window, and inside it
// after such a release, while SDL still has the pointer at the window's edge. (Outside a grab the
// server reports moves through its input extension, whose raw events SDL frees before handing
// them on: those only come as SDL's.)
#include "platform/display/sdl/SdlBackend.h"

#include <utility>

#include "platform/display/sdl/XDisplay.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/shared/MenuTracking.h"

namespace Corv::Platform {
namespace {

bool ButtonOf(int xButton, MouseButton* button) {
    switch (xButton) {
        case 1:
            *button = MouseButton::Left;
            return true;
        case 2:
            *button = MouseButton::Middle;
            return true;
        case 3:
            *button = MouseButton::Right;
            return true;
        default:
            return false;
    }
}

int KeyOf(MouseButton button) {
    return button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// Input thread: the pointer to `pt` first when it is not there yet.
void PointerTo(POINT pt) {
    POINT now;
    GetCursorPos(&now);
    if (now.x != pt.x || now.y != pt.y) InjectMouseMove(pt);
}

}  // namespace

uint32_t CSdlBackend::IdOfNative(uint64_t native) const {
    for (const auto& [hwnd, shown] : m_shown)
        if (shown.native == native) return shown.id;
    return m_popups.IdOfNative(native);
}

POINT CSdlBackend::ScreenPoint(const CShownWindow& shown, int x, int y) const {
    return POINT{shown.origin.x + x, shown.origin.y + y};
}

bool CSdlBackend::ScreenPoint(uint32_t windowId, int x, int y, POINT* screen) {
    if (m_popups.Owns(windowId)) {
        *screen = m_popups.ScreenPoint(windowId, x, y);
        return true;
    }
    CShownWindow* shown = ShownById(windowId);
    if (!shown) return false;
    *screen = ScreenPoint(*shown, x, y);
    return true;
}

// SDL queues its own event for a raw one right behind it, before the next raw event.
bool CSdlBackend::SdlMoveFollows() const {
    SDL_Event queued[16];
    int count = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count && queued[i].type != SDL_SYSWMEVENT; ++i)
        if (queued[i].type == SDL_MOUSEMOTION) return true;
    return false;
}

void CSdlBackend::HandleRawPointer(const SDL_SysWMmsg& message) {
    XDisplay::RawPointer raw;
    if (!XDisplay::PointerOf(message, &raw)) return;
    uint32_t id = IdOfNative(raw.window);
    if (!id) return;
    if (raw.kind == XDisplay::RawPointer::Kind::Motion) {
        POINT pt;
        if (!SdlMoveFollows() && ScreenPoint(id, raw.x, raw.y, &pt)) PointerMoved(pt);
        return;
    }
    MouseButton button;
    if (!ButtonOf(raw.button, &button)) return;  // the wheel comes as SDL's wheel events
    m_held = raw.held;
    if (raw.kind == XDisplay::RawPointer::Kind::Press) {
        m_pressedId = id;
        m_holdPointer = true;
    } else if (!m_held) {
        XDisplay::ReleasePointer(SDL_GetWindowFromID(id));
    }
    POINT screen;
    if (!ScreenPoint(id, raw.x, raw.y, &screen)) return;
    if (raw.kind == XDisplay::RawPointer::Kind::Press)
        Press(id, screen, button);
    else
        Release(screen, button);
}

// While a button is down the pointer's events stay with the window pressed on, as the X server
// keeps them with it from the press until SDL lets go of the pointer (it does whenever the
// keyboard focus moves: a click that activates a window, a menu shown). Taken again after each
// round of events that may have let it go; a release that came in between went to no window of
// ours, and is made here where the pointer is. One that came to a window of ours and waits among
// the events read (the server answered late, the pointer has moved on) comes as it was made.
void CSdlBackend::KeepPointerHeld() {
    if (!m_holdPointer) return;
    m_holdPointer = false;
    SDL_Window* window = m_held ? SDL_GetWindowFromID(m_pressedId) : nullptr;
    XDisplay::PointerNow now;
    if (!window || !XDisplay::HoldPointer(window, &now)) return;
    unsigned released = m_held & ~now.held & ~now.releasing;
    m_held = now.held | (m_held & now.releasing);
    for (int bit = 0; bit < 3; ++bit) {
        MouseButton button;
        if ((released & (1u << bit)) && ButtonOf(bit + 1, &button)) Release(POINT{now.x, now.y}, button);
    }
}

bool CSdlBackend::MenusTakePointer() const {
    return m_popups.Open() || AnyMenuOpen();
}

void CSdlBackend::PointerMoved(POINT pt) {
    // A window appearing under the resting pointer reports it too: only a move lights an item.
    bool moved = pt.x != m_pointer.x || pt.y != m_pointer.y;
    m_pointer = pt;
    if (MenusTakePointer()) {
        if (moved) {
            SlideAlongStrip(pt);
            m_popups.Pointer(pt);
        }
        FollowMenus();
        return;
    }
    m_input.Queue([pt] { InjectMouseMove(pt); });
}

void CSdlBackend::Press(uint32_t windowId, POINT screen, MouseButton button) {
    if (MenusTakePointer()) {
        // The open menus take the pointer: a press on the owner's bar opens the menu pressed on, a
        // press anywhere else outside them closes them, and neither is passed on.
        PressWhileMenusOpen(screen, button);
        FollowMenus();
        return;
    }
    CShownWindow* shown = ShownById(windowId);
    if (!shown) return;
    CStripHit hit;
    if (StripHitAt(shown->hwnd, screen, &hit)) {
        // The strip's presses are its own: one on the system-menu button or a bar item opens it.
        if (button == MouseButton::Left && (hit.system || hit.item >= 0)) OpenFromStrip(shown->hwnd, hit);
        return;
    }
    m_input.Queue([screen, button] {
        PointerTo(screen);
        InjectMouseButton(button, true);
    });
}

void CSdlBackend::Release(POINT screen, MouseButton button) {
    if (MenusTakePointer()) {
        m_popups.Release(screen);  // over an item: chooses it
        FollowMenus();
    }
    QueueRelease(screen, button);
}

// A release reaches the layer wherever it happened (a window holding the capture gets it, in
// client coordinates that may be negative), so a drag always ends. One whose press the layer never
// had (a press the menus or the strip took) goes no further: the layer's button is up already.
void CSdlBackend::QueueRelease(POINT screen, MouseButton button) {
    m_input.Queue([screen, button] {
        if (!(GetAsyncKeyState(KeyOf(button)) & 0x8000)) return;
        PointerTo(screen);
        InjectMouseButton(button, false);
    });
}

bool CSdlBackend::StripHitAt(HWND hwnd, POINT screen, CStripHit* hit) const {
    auto it = m_shown.find(hwnd);
    if (it == m_shown.end() || it->second.minimized) return false;
    const CShownWindow& shown = it->second;
    int x = screen.x - shown.origin.x, y = screen.y - shown.origin.y;
    if (y < 0 || y >= shown.strip || x < 0 || x >= shown.size.cx) return false;
    *hit = CStripHit{};
    hit->system = shown.button && x < kMenuStripHeight;
    for (const CMenuStripItem& item : shown.stripItems) {
        if (x >= item.left && x < item.right) hit->item = item.index;
    }
    return true;
}

void CSdlBackend::OpenFromStrip(HWND hwnd, const CStripHit& hit) {
    bool opened = hit.system ? OpenSystemMenuOf(hwnd) : hit.item >= 0 && OpenMenuBarItem(hwnd, hit.item);
    if (!opened) return;
    // A window whose menu is opened is the one the keys go to (they drive the menu).
    m_input.Queue([hwnd] {
        if (GetForegroundWindow() != hwnd) InjectActivation(hwnd);
    });
    FollowMenus();
}

// As along a menu bar: the pointer moving onto another item of the open menus' bar (or onto the
// system-menu button) opens that one in their place.
void CSdlBackend::SlideAlongStrip(POINT screen) {
    CMenuTrack open = OpenMenus();
    CStripHit hit;
    if (!open.owner || !StripHitAt(open.owner, screen, &hit)) return;
    bool slid = false;
    if (hit.system && !open.system)
        slid = OpenSystemMenuOf(open.owner);
    else if (!hit.system && hit.item >= 0)
        slid = SlideToMenuBarItem(open.owner, hit.item);
    if (slid) m_slidOnto = CSlide{open.owner, hit};
}

// A press on the open menus' bar opens the item pressed on, or closes the menus when it is the
// one open already (unless the pointer only just slid onto it: the press that follows keeps it); a
// press anywhere else outside the menus closes them.
void CSdlBackend::PressWhileMenusOpen(POINT screen, MouseButton button) {
    CMenuTrack open = OpenMenus();
    CSlide slid = std::exchange(m_slidOnto, CSlide{});
    CStripHit hit;
    if (button == MouseButton::Left && open.owner && StripHitAt(open.owner, screen, &hit) &&
        (hit.system || hit.item >= 0)) {
        bool openAlready = hit.system ? open.system : !open.system && hit.item == open.barItem;
        bool justSlid =
            slid.owner == open.owner && slid.onto.system == hit.system && slid.onto.item == hit.item;
        if (!openAlready)
            OpenFromStrip(open.owner, hit);
        else if (!justSlid)
            CloseMenus();
        return;
    }
    m_popups.Press(screen);
}

}  // namespace Corv::Platform

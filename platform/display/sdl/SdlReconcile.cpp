// The display windows follow the window tree: shown, hidden, placed, sized, titled and stacked
// as it says, once per frame. Display thread.
#include "platform/display/sdl/SdlBackend.h"

#include <algorithm>
#include <utility>

#include "platform/base/Text.h"
#include "platform/display/sdl/XDisplay.h"
#include "platform/shared/UserState.h"
#include "platform/user/LayeredWindows.h"

namespace Corv::Platform {
namespace {

// A move or resize made on the display that the window tree has not taken after this long is
// given up (the program refused it); the tree's placement is shown again.
constexpr int64_t kUserPlacementMs = 1000;

uint64_t Mix(uint64_t digest, uint64_t value) {
    return (digest ^ value) * 0x100000001b3ull;
}

// User lock. The visible descendants of `w`, bottom to top, with their client areas in the
// top-level's client coordinates clipped by their ancestors'; the digest covers their placement
// and frames.
void CollectChildren(CWindowObject& w, POINT origin, const RECT& clip, std::vector<CChildLayer>* out,
                     uint64_t* digest) {
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        CWindowObject& child = **it;
        if (!(child.style & WS_VISIBLE)) continue;
        RECT client = ClientRectInParent(child);
        RECT placed{origin.x + client.left, origin.y + client.top, origin.x + client.right,
                    origin.y + client.bottom};
        RECT clipped{std::max(placed.left, clip.left), std::max(placed.top, clip.top),
                     std::min(placed.right, clip.right), std::min(placed.bottom, clip.bottom)};
        *digest = Mix(*digest, reinterpret_cast<uintptr_t>(child.hwnd));
        for (LONG v : {child.rect.left, child.rect.top, child.rect.right, child.rect.bottom})
            *digest = Mix(*digest, static_cast<uint32_t>(v));
        *digest = Mix(*digest, child.style);
        *digest = Mix(*digest, child.exStyle);
        if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) continue;
        if (child.surface) out->push_back(CChildLayer{child.surface, placed});
        CollectChildren(child, POINT{placed.left, placed.top}, clipped, out, digest);
    }
}

// User lock. What the display should show of the top-level window `w`; false for nothing.
bool Want(CWindowObject& w, SIZE screen, CWantedWindow* out) {
    DWORD style = w.style, ex = w.exStyle;
    out->surface = w.surface;
    out->hwnd = w.hwnd;
    out->minimized = (style & WS_MINIMIZE) != 0;
    out->topmost = (ex & WS_EX_TOPMOST) != 0;
    out->resizable = (style & WS_THICKFRAME) != 0;
    out->toolWindow = (ex & WS_EX_TOOLWINDOW) != 0;
    out->title = w.text;
    out->windowRect = w.rect;
    const CLayeredState& layered = w.layered;
    bool layeredShown = (ex & WS_EX_LAYERED) && (layered.attributes || layered.picture);
    bool framed = (style & WS_CAPTION) == WS_CAPTION;
    if (layeredShown) {
        out->kind = ShowKind::Layered;
        out->from = ComposeFrom::Screen;
        // Alpha alone, without a colour key or a picture, is what a compositor shows for us.
        if (layered.attributes && !layered.picture && !(layered.flags & LWA_COLORKEY)) {
            out->opacity = (layered.flags & LWA_ALPHA) ? layered.alpha : 255;
        }
        out->takesKeyboard = false;
    } else if (framed) {
        out->kind = ShowKind::Framed;
        out->from = ComposeFrom::Client;
    } else {
        bool helper = (ex & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) != 0;
        out->kind = helper ? ShowKind::Helper : ShowKind::Frameless;
        RECT insets = FrameInsetsOf(w);
        bool bordered = insets.left || insets.top || insets.right || insets.bottom;
        out->from = bordered ? ComposeFrom::Whole : ComposeFrom::Client;
        out->takesKeyboard = !helper;
    }
    POINT client = ClientOriginOnScreen(w);
    int clientWidth = ClientWidth(w), clientHeight = ClientHeight(w);
    if (out->kind == ShowKind::Framed) {
        bool menu = w.menu != nullptr;
        out->button = (style & WS_SYSMENU) != 0;
        out->strip = (menu || out->button) ? kMenuStripHeight : 0;
        out->origin = POINT{client.x, client.y - out->strip};
        out->size = SIZE{clientWidth, clientHeight + out->strip};
    } else {
        out->origin = POINT{w.rect.left, w.rect.top};
        out->size = SIZE{w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    }
    // Beyond the screen nothing shows: a larger window is shown as large as the screen.
    out->size.cx = std::min(out->size.cx, screen.cx);
    out->size.cy = std::min(out->size.cy, screen.cy);
    if (out->size.cx <= 0 || out->size.cy <= 0) return false;
    uint64_t digest = 0xcbf29ce484222325ull;
    RECT clip{0, 0, clientWidth, clientHeight};
    CollectChildren(w, POINT{0, 0}, clip, &out->children, &digest);
    out->layout = digest;
    return true;
}

}  // namespace

void CSdlBackend::Reconcile() {
    m_wanted.clear();
    HWND foreground;
    {
        std::lock_guard guard(UserLock());
        for (auto& top : UserState().topLevels) {
            if (!(top->style & WS_VISIBLE) || top->isDesktop || !top->linked) continue;
            CWantedWindow wanted;
            if (Want(*top, m_screen, &wanted)) m_wanted.push_back(std::move(wanted));
        }
        foreground = UserState().foreground;
    }
    // Gone, hidden or emptied windows leave the display.
    std::vector<HWND> gone;
    for (const auto& entry : m_shown) {
        const HWND hwnd = entry.first;
        bool still = std::any_of(m_wanted.begin(), m_wanted.end(), [&](auto& w) { return w.hwnd == hwnd; });
        if (!still) gone.push_back(hwnd);
    }
    for (HWND hwnd : gone) Destroy(hwnd);
    for (const CWantedWindow& wanted : m_wanted) {
        auto it = m_shown.find(wanted.hwnd);
        if (it == m_shown.end())
            Create(wanted);
        else
            Update(it->second, wanted);
    }
    Restack(m_wanted);
    // A window shown that the window tree did not bring to the front (shown without activation)
    // took the keyboard with it: it is asked back for the window in front. A window in front that
    // is not on the display yet (a dialog activated as the program's first window is shown) is
    // asked for once it is; until then the report of the keyboard taken is not followed.
    const HWND tookKeyboard = std::exchange(m_shownWithKeyboard, nullptr);
    if (m_foregroundToShow &&
        (m_foregroundToShow != foreground || SDL_GetTicks64() - m_focusAskedAt > kFocusAskMs))
        m_foregroundToShow = nullptr;
    if (foreground != m_appliedForeground || (tookKeyboard && tookKeyboard != foreground) ||
        m_foregroundToShow) {
        m_appliedForeground = foreground;
        auto it = m_shown.find(foreground);
        auto wanted =
            std::find_if(m_wanted.begin(), m_wanted.end(), [&](auto& w) { return w.hwnd == foreground; });
        const bool onDisplay = it != m_shown.end() && wanted != m_wanted.end();
        if (onDisplay) m_foregroundToShow = nullptr;
        // Asked also when the display already reports the keyboard there: that report can be an
        // old one, from before the keyboard's last ask went to another window.
        if (onDisplay && wanted->takesKeyboard && !it->second.minimized) {
            AskKeyboardFocus(it->second.window);
        } else if (!onDisplay && foreground && tookKeyboard && tookKeyboard != foreground) {
            m_foregroundToShow = foreground;
            m_focusAskedAt = SDL_GetTicks64();
        }
    }
    FollowMenus();
}

// The open menus shown below their bar item (or the system-menu button) of the owner's strip.
void CSdlBackend::FollowMenus() {
    CMenuTrack open = OpenMenus();
    if (open.version == m_menuVersion && m_menusPlaced) return;
    bool anchored = false;
    POINT anchor{};
    auto it = m_shown.find(open.owner);
    if (open.owner && it != m_shown.end() && it->second.strip > 0 && !it->second.minimized) {
        const CShownWindow& shown = it->second;
        if (open.system) {
            anchored = shown.button;
            anchor = ScreenPoint(shown, 0, shown.strip);
        }
        for (const CMenuStripItem& item : shown.stripItems) {
            if (open.system || item.index != open.barItem) continue;
            anchored = true;
            anchor = ScreenPoint(shown, item.left, shown.strip);
        }
    }
    m_popups.Follow(open, anchored, anchor);
    m_menuVersion = open.version;
    // An owner whose strip is not drawn yet is looked at again next time.
    m_menusPlaced = anchored || !open.owner;
}

void CSdlBackend::Create(const CWantedWindow& wanted) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (wanted.kind) {
        case ShowKind::Framed:
            if (wanted.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (wanted.toolWindow) flags |= SDL_WINDOW_UTILITY;
            break;
        case ShowKind::Frameless:
            flags |= SDL_WINDOW_BORDERLESS;
            break;
        case ShowKind::Helper:
        case ShowKind::Layered:
            // Unmanaged: the window manager neither places, decorates nor focuses it.
            flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
            break;
    }
    if (wanted.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* window = SDL_CreateWindow(WideToUtf8(wanted.title).c_str(), wanted.origin.x, wanted.origin.y,
                                          wanted.size.cx, wanted.size.cy, flags);
    if (!window) return;  // the display is out of room for it: the window stays in memory only
    CShownWindow shown;
    shown.hwnd = wanted.hwnd;
    shown.window = window;
    shown.id = SDL_GetWindowID(window);
    shown.native = XDisplay::WindowOf(window);
    shown.kind = wanted.kind;
    shown.from = wanted.from;
    shown.origin = wanted.origin;
    shown.size = wanted.size;
    shown.strip = wanted.strip;
    shown.button = wanted.button;
    shown.topmost = wanted.topmost;
    shown.resizable = wanted.resizable;
    shown.title = wanted.title;
    shown.layout = wanted.layout;
    shown.opacity = wanted.opacity;
    if (wanted.kind == ShowKind::Layered && wanted.opacity < 255 && XDisplay::HasCompositor(window)) {
        SDL_SetWindowOpacity(window, wanted.opacity / 255.0f);
        shown.from = ComposeFrom::Whole;
    }
    // A window shown without activation never takes the keyboard, also not for a moment. SDL gives
    // the keyboard to a window it shows when no window manager runs (Reconcile takes it back
    // for the window in front).
    if (wanted.takesKeyboard) {
        SDL_ShowWindow(window);
        m_shownWithKeyboard = wanted.hwnd;
    } else
        XDisplay::ShowWithoutFocus(window);
    if (wanted.minimized) SDL_MinimizeWindow(window);
    shown.minimized = wanted.minimized;
    m_byId[shown.id] = shown.hwnd;
    {
        std::lock_guard guard(m_lock);
        m_native[shown.hwnd] = shown.native;
    }
    m_shown.emplace(shown.hwnd, std::move(shown));
    m_stack.clear();  // restack with the newcomer
}

void CSdlBackend::Update(CShownWindow& shown, const CWantedWindow& wanted) {
    bool rebuild =
        shown.kind != wanted.kind || (shown.kind == ShowKind::Layered && shown.opacity != wanted.opacity);
    if (rebuild) {
        Destroy(shown.hwnd);
        Create(wanted);
        return;
    }
    if (shown.title != wanted.title) {
        SDL_SetWindowTitle(shown.window, WideToUtf8(wanted.title).c_str());
        shown.title = wanted.title;
    }
    if (shown.resizable != wanted.resizable) {
        SDL_SetWindowResizable(shown.window, wanted.resizable ? SDL_TRUE : SDL_FALSE);
        shown.resizable = wanted.resizable;
    }
    if (shown.topmost != wanted.topmost) {
        SDL_SetWindowAlwaysOnTop(shown.window, wanted.topmost ? SDL_TRUE : SDL_FALSE);
        shown.topmost = wanted.topmost;
    }
    if (shown.strip != wanted.strip || shown.button != wanted.button) {
        shown.strip = wanted.strip;
        shown.button = wanted.button;
        shown.copyAll = true;
    }
    int64_t now = SdlNowUs();
    if (shown.userSized) {
        bool taken = wanted.size.cx == shown.userSize.cx && wanted.size.cy == shown.userSize.cy;
        if (taken || now - shown.userSizedAt > kUserPlacementMs * 1000) shown.userSized = false;
    }
    if (shown.userMoved) {
        bool taken = wanted.origin.x == shown.userOrigin.x && wanted.origin.y == shown.userOrigin.y;
        if (taken || now - shown.userMovedAt > kUserPlacementMs * 1000) shown.userMoved = false;
    }
    if (!shown.userSized && (shown.size.cx != wanted.size.cx || shown.size.cy != wanted.size.cy)) {
        SDL_SetWindowSize(shown.window, wanted.size.cx, wanted.size.cy);
        shown.size = wanted.size;
        shown.copyAll = true;
    }
    if (!shown.userMoved && (shown.origin.x != wanted.origin.x || shown.origin.y != wanted.origin.y)) {
        SDL_SetWindowPosition(shown.window, wanted.origin.x, wanted.origin.y);
        shown.origin = wanted.origin;
    }
    if (shown.minimized != wanted.minimized) {
        if (wanted.minimized)
            SDL_MinimizeWindow(shown.window);
        else
            SDL_RestoreWindow(shown.window);
        shown.minimized = wanted.minimized;
    }
}

void CSdlBackend::Destroy(HWND hwnd) {
    auto it = m_shown.find(hwnd);
    if (it == m_shown.end()) return;
    if (m_keyboardFocus == it->second.window) m_keyboardFocus = nullptr;
    if (m_focusAsked == it->second.window) m_focusAsked = nullptr;
    m_byId.erase(it->second.id);
    SDL_DestroyWindow(it->second.window);
    m_shown.erase(it);
    std::lock_guard guard(m_lock);
    m_native.erase(hwnd);
}

// The display's stacking follows the window tree's z-order: the windows above the part that is
// already in order are raised, the lowest first.
void CSdlBackend::Restack(const std::vector<CWantedWindow>& wanted) {
    std::vector<HWND> order;
    for (const CWantedWindow& w : wanted) {
        if (m_shown.count(w.hwnd) && !w.minimized) order.push_back(w.hwnd);
    }
    if (order == m_stack) return;
    size_t same = 0;
    while (same < order.size() && same < m_stack.size() &&
           order[order.size() - 1 - same] == m_stack[m_stack.size() - 1 - same])
        ++same;
    for (size_t i = order.size() - same; i-- > 0;) XDisplay::Raise(m_shown[order[i]].window);
    m_stack = std::move(order);
    m_popups.Raise();
}

}  // namespace Corv::Platform

#include "engine/windows/WndShadow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/WindowDc.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// The run-time entries: looked up, not linked, as the shadow works without them.
using UpdateLayeredWindowFunction = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                             DWORD);
using CompositionEnabledFunction = HRESULT (*)(BOOL*);
constexpr DWORD kUpdateAlpha = 0x2;  // ULW_ALPHA
constexpr const wchar_t* kShadowClass = L"OstraShadowWnd";

struct ShadowGlobals {
    std::mutex lock;  // the entries and the map
    UpdateLayeredWindowFunction updateLayeredWindow = nullptr;
    CompositionEnabledFunction compositionEnabled = nullptr;
    HINSTANCE instance = nullptr;
    std::map<HWND, CWndShadow*>* owners = nullptr;  // made by the first attachment, gone with the last owner
};

ShadowGlobals& Globals() {
    static ShadowGlobals globals;
    return globals;
}

UpdateLayeredWindowFunction UpdateEntry() {
    ShadowGlobals& g = Globals();
    std::lock_guard guard(g.lock);
    return g.updateLayeredWindow;
}

bool CompositionOn() {
    CompositionEnabledFunction enabled;
    {
        ShadowGlobals& g = Globals();
        std::lock_guard guard(g.lock);
        enabled = g.compositionEnabled;
    }
    BOOL on = FALSE;
    return enabled != nullptr && SUCCEEDED(enabled(&on)) && on;
}

CWndShadow* ShadowOf(HWND owner) {
    ShadowGlobals& g = Globals();
    std::lock_guard guard(g.lock);
    if (g.owners == nullptr) return nullptr;
    auto it = g.owners->find(owner);
    return it == g.owners->end() ? nullptr : it->second;
}

void ForgetOwner(HWND owner) {
    ShadowGlobals& g = Globals();
    std::lock_guard guard(g.lock);
    if (g.owners == nullptr) return;
    g.owners->erase(owner);
    if (g.owners->empty()) {
        delete g.owners;
        g.owners = nullptr;
    }
}

struct Span {
    int start, end;
};

// The first and one-past-last column of each owner row inside the owner's region (its window
// region, or its rectangle when it has none); (width, 0) for a row with none.
std::vector<Span> OwnerSpans(HWND owner, int width, int height) {
    HRGN region = CreateRectRgn(0, 0, width, height);
    if (region != nullptr && owner != nullptr) GetWindowRgn(owner, region);
    std::vector<Span> spans(std::max(height, 0), Span{width, 0});
    for (int r = 0; r < height && region != nullptr; ++r) {
        int start = 0;
        while (start < width && !PtInRegion(region, start, r)) ++start;
        if (start == width) continue;
        int last = width - 1;
        while (last > start && !PtInRegion(region, last, r)) --last;
        spans[r] = {start, last + 1};
    }
    if (region != nullptr) DeleteObject(region);
    return spans;
}

}  // namespace

CWndShadow::CWndShadow() : shadowWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {}

bool CWndShadow::Available() {
    return UpdateEntry() != nullptr;
}

bool CWndShadow::RegisterShadowClass(HINSTANCE instance) {
    ShadowGlobals& g = Globals();
    {
        std::lock_guard guard(g.lock);
        if (g.updateLayeredWindow != nullptr) return false;
    }
    HMODULE user = LoadLibraryW(L"USER32.DLL");
    auto update = user != nullptr ? reinterpret_cast<UpdateLayeredWindowFunction>(
                                        reinterpret_cast<void*>(GetProcAddress(user, "UpdateLayeredWindow")))
                                  : nullptr;
    if (update == nullptr) return false;
    CompositionEnabledFunction composition = nullptr;
    if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll"))
        composition = reinterpret_cast<CompositionEnabledFunction>(
            reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    {
        std::lock_guard guard(g.lock);
        if (g.updateLayeredWindow != nullptr) return false;  // another thread was first
        g.updateLayeredWindow = update;
        g.compositionEnabled = composition;
        g.instance = instance;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kShadowClass;
    RegisterClassExW(&wc);
    return true;
}

CWndShadow* CWndShadow::CreateFor(HWND owner, HINSTANCE instance, int keepWithComposition) {
    auto* shadow = new CWndShadow();
    RegisterShadowClass(instance);
    shadow->AttachToWindow(owner, keepWithComposition);
    return shadow;
}

void CWndShadow::AttachToWindow(HWND owner, int keepWithComposition) {
    if (!Available()) return;
    HINSTANCE instance;
    {
        ShadowGlobals& g = Globals();
        std::lock_guard guard(g.lock);
        if (g.owners == nullptr) g.owners = new std::map<HWND, CWndShadow*>();
        (*g.owners)[owner] = this;
        instance = g.instance;
    }
    shadowWindow = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr, WS_POPUPWINDOW,
                                   CW_USEDEFAULT, 0, 0, 0, owner, nullptr, instance, nullptr);
    state = kEnabled;
    if (keepWithComposition == 0 && CompositionOn()) state |= kCompositionOff;
    if (IsWindowVisible(owner)) ShowForOwner(owner);
    previousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC));
    SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndShadow::OwnerWindowProc));
}

void CWndShadow::ShowForOwner(HWND owner) {
    state &= ~kShown;
    LONG style = GetWindowLongW(owner, GWL_STYLE);
    if ((state & kEnabled) && !(state & kCompositionOff) && !(style & (WS_MINIMIZE | WS_MAXIMIZE)))
        state |= kShown;
    if (state & kShown) {
        ShowWindow(shadowWindow, SW_SHOWNA);
        Redraw(owner);
    } else {
        ShowWindow(shadowWindow, SW_HIDE);
    }
}

void CWndShadow::MoveToOwner(HWND owner, UINT flags) {
    RECT r{};
    GetWindowRect(owner, &r);
    SetWindowPos(shadowWindow, nullptr, r.left + offsetX - size, r.top + offsetY - size, 0, 0, flags);
}

uint32_t CWndShadow::PremultipliedPixel(int alpha) const {
    uint32_t red = (colour & 0xFF) * alpha / 255, green = ((colour >> 8) & 0xFF) * alpha / 255,
             blue = ((colour >> 16) & 0xFF) * alpha / 255;
    return static_cast<uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
}

void CWndShadow::Redraw(HWND owner) {
    UpdateLayeredWindowFunction update = UpdateEntry();
    RECT r{};
    GetWindowRect(owner, &r);
    int sw = r.right - r.left + 2 * size, sh = r.bottom - r.top + 2 * size;
    if (update == nullptr || sw <= 0 || sh <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = sw;
    info.bmiHeader.biHeight = sh;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(sw) * sh * 4;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr || bits == nullptr) {
        if (picture != nullptr) DeleteObject(picture);
        return;
    }
    std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(sw) * sh, 0u);
    RenderShadow(static_cast<uint32_t*>(bits), owner, r);
    HDC memory = CreateCompatibleDC(CWindowDc(nullptr).Get());
    HGDIOBJ old = SelectObject(memory, picture);
    POINT position{r.left + offsetX - size, r.top + offsetY - size}, origin{0, 0};
    SIZE extent{sw, sh};
    MoveWindow(shadowWindow, position.x, position.y, sw, sh, FALSE);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    update(shadowWindow, nullptr, &position, &extent, memory, &origin, 0, &blend, kUpdateAlpha);
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
}

void CWndShadow::RenderShadow(uint32_t* pixels, HWND owner, const RECT& ownerRect) const {
    const int pw = ownerRect.right - ownerRect.left, ph = ownerRect.bottom - ownerRect.top;
    const int s = size, h = sharpness, ox = offsetX, oy = offsetY;
    const int sw = pw + 2 * s, sh = ph + 2 * s;
    if (pixels == nullptr || pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0) return;
    auto pixel = [&](int x, int y) -> uint32_t& { return pixels[static_cast<size_t>(sh - 1 - y) * sw + x]; };

    std::vector<Span> owners = OwnerSpans(owner, pw, ph);
    // Table rows 0 and n + 1 stay empty; row s + 1 + r holds owner row r moved right by s.
    const int n = std::max(ph, sh);
    std::vector<Span> table(n + 2, Span{pw, 0}), next(n + 2, Span{pw, 0});
    for (int r = 0; r < ph; ++r)
        if (owners[r].start < owners[r].end && s + 1 + r <= n)
            table[s + 1 + r] = {owners[r].start + s, owners[r].end + s};
    for (int pass = 0; pass < h - s; ++pass) {
        for (int j = 1; j <= n; ++j) {
            next[j].start = std::max({table[j - 1].start, table[j].start, table[j + 1].start}) + 1;
            next[j].end = std::min({table[j - 1].end, table[j].end, table[j + 1].end}) - 1;
        }
        std::swap(table, next);
    }
    // From here shadow row y uses table row y + 1.
    auto span = [&](int y) { return y + 1 >= 0 && y + 1 <= n + 1 ? table[y + 1] : Span{pw, 0}; };

    const int k = std::max(s, h), c = std::max(s - h, 0);
    const int side = 2 * k + 1;
    std::vector<uint32_t> kernel(static_cast<size_t>(side) * side, 0);
    for (int dy = -k; dy <= k; ++dy)
        for (int dx = -k; dx <= k; ++dx) {
            double t = std::sqrt(double(dx * dx + dy * dy));
            int alpha = 0;
            if (t < c)
                alpha = darkness;
            else if (t <= k)
                alpha = static_cast<int>((1.0 - (t - c) / (h + 1)) * darkness);
            kernel[static_cast<size_t>(dy + k) * side + dx + k] = PremultipliedPixel(std::max(alpha, 0));
        }
    auto lay = [&](int x, int y) {
        for (int dy = -k; dy <= k; ++dy) {
            int py = y + dy;
            if (py < 0 || py >= sh) continue;
            for (int dx = -k; dx <= k; ++dx) {
                int px = x + dx;
                if (px < 0 || px >= sw) continue;
                uint32_t value = kernel[static_cast<size_t>(dy + k) * side + dx + k];
                uint32_t& target = pixel(px, py);
                if (value > target) target = value;
            }
        }
    };

    // Soft edges: the kernel along the parts of each row not covered by both neighbours.
    for (int y = k; y <= sh - k - 1; ++y) {
        Span row = span(y), above = span(y - 1), below = span(y + 1);
        if (row.start >= row.end) continue;
        int x = row.start;
        for (; x < std::min(std::max(above.start, below.start) + 1, row.end); ++x) lay(x, y);
        for (x = std::max(x, std::min(above.end, below.end) - 1); x < row.end; ++x) lay(x, y);
    }

    // The core, and the owner's own area cut out.
    const uint32_t core = PremultipliedPixel(darkness);
    auto fill = [&](int from, int to, int y, uint32_t value) {
        for (int x = std::max(from, 0); x < std::min(to, sw); ++x) pixel(x, y) = value;
    };
    for (int y = std::min(k, std::max(s - oy, 0)); y < std::max(sh - k, std::min(ph + s - oy, ph + 2 * s));
         ++y) {
        if (y < 0 || y >= sh) continue;
        Span row = span(y);
        int r = y - s + oy;
        if (r < 0 || r >= ph) {
            fill(row.start, row.end, y, core);
            continue;
        }
        int os = owners[r].start + s - ox, oe = owners[r].end + s - ox;
        fill(row.start, std::min(os, row.end), y, core);
        fill(std::max(os, 0), std::min(oe, sw), y, 0);
        fill(std::max(oe, row.start), row.end, y, core);
    }
}

void CWndShadow::HandleSize(HWND owner, WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
        ShowWindow(shadowWindow, SW_HIDE);
        state &= ~kShown;
    } else if (GetWindowLongW(owner, GWL_STYLE) & WS_VISIBLE) {
        uint16_t width = static_cast<uint16_t>(lParam & 0xFFFF),
                 height = static_cast<uint16_t>((lParam >> 16) & 0xFFFF);
        if (!(state & kShown)) {
            state |= kShown;
            Redraw(owner);
            ShowWindow(shadowWindow, SW_SHOWNA);
            redrawPending = true;
        } else if (width > lastWidth || height > lastHeight) {
            redrawPending = true;  // the owner paints its grown area first; the shadow follows at WM_PAINT
        } else {
            Redraw(owner);
        }
    }
    lastWidth = static_cast<uint16_t>(lParam & 0xFFFF);
    lastHeight = static_cast<uint16_t>((lParam >> 16) & 0xFFFF);
}

LRESULT CWndShadow::OwnerWindowProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
    CWndShadow* shadow = ShadowOf(owner);
    if (shadow == nullptr) return DefWindowProcW(owner, message, wParam, lParam);
    WNDPROC previous = shadow->previousProc;
    const bool active = (shadow->state & kEnabled) && !(shadow->state & kCompositionOff);
    switch (message) {
        case WM_DESTROY:
            DestroyWindow(shadow->shadowWindow);
            ForgetOwner(owner);
            SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            break;
        case WM_MOVE:
            if (shadow->state & kShown) shadow->MoveToOwner(owner, SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case WM_SIZE:
            if (active) shadow->HandleSize(owner, wParam, lParam);
            break;
        case WM_PAINT:
            if (shadow->redrawPending) {
                shadow->Redraw(owner);
                shadow->redrawPending = false;
            }
            break;
        case WM_SHOWWINDOW:
            if (active) {
                LRESULT result = CallWindowProcW(previous, owner, message, wParam, lParam);
                if (wParam != 0) {
                    shadow->redrawPending = true;
                    shadow->ShowForOwner(owner);
                } else {
                    ShowWindow(shadow->shadowWindow, SW_HIDE);
                    shadow->state &= ~kShown;
                }
                return result;
            }
            break;
        case WM_EXITSIZEMOVE:
            if (shadow->state & kShown) shadow->Redraw(owner);
            break;
        case WM_DWMCOMPOSITIONCHANGED:
            if (CompositionOn())
                shadow->state |= kCompositionOff;
            else
                shadow->state &= ~kCompositionOff;
            shadow->ShowForOwner(owner);
            break;
        default:
            break;
    }
    return CallWindowProcW(previous, owner, message, wParam, lParam);
}

void ScreenToClientRect(HWND window, RECT* rect) {
    if (window == nullptr || rect == nullptr) return;
    POINT origin{0, 0};
    ScreenToClient(window, &origin);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
}

}  // namespace Corv

/*
 * Opens a window for one bitmap and lets the user zoom and pan in it. The constructor reads the
 * options, works out the opening size and fit zoom, creates the window hidden, draws it, attaches
 * the handler and only then shows it. From there the handler passes events to the owner: polls
 * change the shared ZoomState, size events go through Refit, and both end in Redraw, which paints
 * image, title and label from that state. Methods that touch the window first check that it is
 * still open, as it can go away before the zoomer does.
 */
#include "tools/imageview/QuickZoomer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <utility>

#include "core/Bitmap.h"
#include "options/FontText.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ViewWindows.h"
#include "tools/imageview/ViewWork.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Smallest side of the opening image area; Refit also leaves the zoom alone when a side is below
// it.
constexpr int32_t kMinSide = 25;

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Applies the size rules: both sides within 20..5000; a lone side within 21..4999 gives the other
// from the bitmap's aspect. False: no size.
bool NormaliseSize(double bw, double bh, int32_t& w, int32_t& h) {
    const bool hasW = w > 0, hasH = h > 0;
    if (hasW && hasH) {
        if (!InRange(w, 20, 5000) || !InRange(h, 20, 5000)) return false;
    } else if (hasW && InRange(w, 21, 4999)) {
        h = static_cast<int32_t>(std::trunc(bh * w / bw));
    } else if (hasH && InRange(h, 21, 4999)) {
        w = static_cast<int32_t>(std::trunc(bw * h / bh));
    } else {
        return false;
    }
    // A derived side has to pass too: a width of 400 for a 4000 by 100 bitmap gives height 10, so
    // the request is dropped.
    return InRange(w, 20, 5000) && InRange(h, 20, 5000);
}

// Zero means no percentage was asked for. Other values below 25, negative ones included, count as
// 25, and 100 or more maximizes, with 0.9 left as the size before maximizing.
double DesktopFraction(int32_t percent, bool& maximize) {
    if (percent == 0) return 0.9;
    if (percent < 25) return 0.25;
    if (percent < 100) return percent / 100.0;
    maximize = true;
    return 0.9;
}

// A flag option: present and true.
bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// Windows without a position cascade down and to the right, so none hides the one before it.
PackedPair DefaultPosition() {
    // Ten places, from 50, 50 to 320, 320; the eleventh window starts at the first again. The
    // counter is atomic, so two callers at once get different steps.
    static std::atomic<int32_t> opened{0};
    const int32_t step = opened.fetch_add(1) % 10;
    return PackPair(50 + step * 30, 50 + step * 30);
}

const char* TextOption(const kwTable& table, kwId id) {
    const char* const* value = table.Get<const char*>(id);
    return value != nullptr ? *value : nullptr;
}

}  // namespace

ZoomerGeometry ZoomerOpeningGeometry(double bw, double bh, PackedPair desktop,
                                     const ZoomerSizeRequest& request) {
    ZoomerGeometry g;
    const double fraction = DesktopFraction(request.percent, g.maximize);
    int32_t w = request.width, h = request.height;
    if (!NormaliseSize(bw, bh, w, h)) {
        // The smaller scale fits both sides: a 4000 by 2000 bitmap on a 1920 by 1080 desktop at
        // 0.9 gives 0.432 and 0.486, so the image opens at 1728 by 864. The limits below stop a
        // small bitmap from being enlarged.
        const double scale =
            std::min(PackedLow(desktop) * fraction / bw, PackedHigh(desktop) * fraction / bh);
        w = static_cast<int32_t>(std::min(std::trunc(bw * scale), bw));
        h = static_cast<int32_t>(std::min(std::trunc(bh * scale), bh));
    }
    // A very flat or narrow bitmap would otherwise give a sliver: 4000 by 10 scales to a height of
    // 4, which is raised to 25.
    w = std::max(w, kMinSide);
    h = std::max(h, kMinSide);
    // The larger ratio, so the image fills the inner area; never above 1.
    g.fitZoom = std::min(1.0, std::max(w / bw, h / bh));
    // Added after the fit zoom is worked out, so the border does not enlarge the image.
    const int32_t border = request.border ? 100 : 0;
    g.width = w + border;
    g.height = h + border;
    return g;
}

CQuickZoomer::CQuickZoomer(const CBitmap* bitmap, PackedPair position, PackedPair size, const ckw& options)
    : m_handler(std::make_unique<WindowHandler>()), m_bitmap(bitmap) {
    if (bitmap == nullptr || !bitmap->isValid() || bitmap->isInvalid() || bitmap->width < 1) return;
    ZoomerSizeRequest request;
    // INT32_MIN in either half means that side was not given; it becomes 0, which NormaliseSize
    // reads as no request.
    request.width = PackedLow(size) == INT32_MIN ? 0 : PackedLow(size);
    request.height = PackedHigh(size) == INT32_MIN ? 0 : PackedHigh(size);
    if (!ReadOptions(options, request, position)) return;
    m_zoom.bitmapWidth = bitmap->width;
    m_zoom.bitmapHeight = bitmap->height;
    const ZoomerGeometry g =
        ZoomerOpeningGeometry(m_zoom.bitmapWidth, m_zoom.bitmapHeight, CCorvane::GetDesktopSize(), request);
    m_maximize = m_maximize || g.maximize;

    ckwList<5> windowOptions;
    if (m_usingSysMenu) windowOptions.Add(kw::UsingSysMenu(true));
    windowOptions.Add(kw::Hidden(true)).Add(kw::ResizeOk(true)).Add(kw::Title(m_title.GetText()));
    // Both halves are needed; with one missing the given position is dropped as a whole and the
    // window cascades.
    const bool placed = PackedLow(position) != INT32_MIN && PackedHigh(position) != INT32_MIN;
    CWindow* window = CCorvane::NewWindow(placed ? position : DefaultPosition(), PackPair(g.width, g.height),
                                          windowOptions);
    if (window == nullptr || !window->isValid()) return;
    m_window = window;
    // Lets WindowOpen find out that the window has gone without touching the window itself.
    m_windowAlive = window->GetLiveToken();
    window->SetUpdateMode(false);
    window->SetClientDrag(false);
    window->SetFontSize(30);
    window->SetFgColor(RgbColor{220, 220, 220});
    // The drawing area as large as the desktop, so the window can be enlarged up to it. The sizing
    // frame this turns on takes room from the client area, so the client size is set afterwards.
    window->SetClientSize(CCorvane::GetDesktopSize(), true);
    if (m_notResizable) window->SetResizeable(false);
    window->SetWindowSize(g.width, g.height, true);
    // Read back, since the client area actually obtained is what the image has to be placed in.
    const PackedPair client = window->GetWindowSize();
    m_zoom.SetWindowSize(PackedLow(client), PackedHigh(client));
    m_zoom.fitZoom = g.fitZoom;
    m_zoom.zoom = g.fitZoom;
    m_zoom.ClearPanAndDrag();
    m_zoom.Rescale();
    // Redraw returns at once while the zoomer is invalid, so this comes before the first drawing.
    m_invalid = false;
    Redraw(false, false);
    // Attached after the first drawing but before Maximize, so that a size event caused by
    // maximizing reaches Refit.
    window->SetWindowHandler(m_handler.get(), this);
    if (m_maximize) window->Maximize();
    window->Show(true);
}

CQuickZoomer::~CQuickZoomer() {
    CloseZoomerWindow();
}

// Values found in the options replace those passed to the constructor; whatever is absent keeps
// its earlier value.
bool CQuickZoomer::ReadOptions(const ckw& options, ZoomerSizeRequest& request, PackedPair& position) {
    kwTable table;
    kwTable::Fill(options, table);
    imageViewMode = Flag(table, kwId::Keyword232);
    m_maximize = Flag(table, kwId::Maximize);
    m_label = TextOption(table, kwId::Label);
    CTextString font;
    GetKwLabelFontText(font, table);
    if (!font.IsEmpty()) m_labelFont = font.GetText();
    if (const int32_t* percent = table.Get<int32_t>(kwId::Percent)) request.percent = *percent;
    m_title = TextOption(table, kwId::Title);
    // The title falls back to the label and then to a fixed text, so the label has to be read
    // first.
    if (m_title.IsEmpty()) m_title = m_label.GetText();
    if (m_title.IsEmpty()) m_title = "Image Window";
    if (const auto* given = table.Get<kwValue::Size>(kwId::Size)) {
        // Each side is taken separately, and a whole number wins over a fractional one. The finite
        // check and the clamp are needed because converting a NaN or a float beyond the range of
        // int32_t is undefined.
        if (given->hasWidth)
            request.width = given->width;
        else if (given->hasWidthF && std::isfinite(given->widthF))
            request.width = static_cast<int32_t>(std::clamp(given->widthF, -1.0e6f, 1.0e6f));
        if (given->hasHeight)
            request.height = given->height;
        else if (given->hasHeightF && std::isfinite(given->heightF))
            request.height = static_cast<int32_t>(std::clamp(given->heightF, -1.0e6f, 1.0e6f));
    }
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) position = PackPair(at->x, at->y);
    request.border = Flag(table, kwId::Border);
    if (request.border) m_labelColor = RgbColor{210, 210, 210};
    m_notResizable = Flag(table, kwId::NotResizable);
    m_usingSysMenu = Flag(table, kwId::UsingSysMenu);
    return true;
}

// The token is tested before callers use m_window, which may point to a window that no longer
// exists.
bool CQuickZoomer::WindowOpen() const {
    return m_window != nullptr && !m_windowClosed && m_windowAlive && m_windowAlive->load();
}

// Never null: without a usable window the caller gets the shared empty one, whereas
// GetWindowHandle returns null.
CWindow* CQuickZoomer::GetWindow() {
    return isValid() ? m_window : &EmptyWindow();
}

bool CQuickZoomer::isValid() {
    return !m_invalid && WindowOpen();
}

HWND CQuickZoomer::GetWindowHandle() {
    return WindowOpen() ? m_window->GetWindowHandle() : nullptr;
}

void CQuickZoomer::CloseZoomerWindow() {
    if (!WindowOpen()) return;
    // The handler is detached first, so events raised by the close do not come back here. The
    // closed flag is set before the window goes, so a nested call returns at once.
    m_window->SetWindowHandler2(nullptr, nullptr);
    m_windowClosed = true;
    CloseViewWindow(m_window);  // made for this view alone: nothing of it stays
}

bool CQuickZoomer::PollMouse(bool force) {
    if (!isValid()) return false;
    const ZoomInput input = PollZoomInput(*m_window, m_zoom, force);
    // A refit has already redrawn the window without setting changed, so the next poll reports it
    // once. CImageZoomer::Update relies on that result to refresh the zoom box after a resize.
    if (!input.redraw) return std::exchange(m_refitted, false);
    m_zoom.moving = input.moving;
    m_zoom.changed = true;
    Redraw(input.moving, false);
    m_refitted = false;
    return true;
}

void CQuickZoomer::Redraw(bool moving, bool /*forceUpdate*/) {
    if (!isValid()) return;
    // Above the fit zoom the label turns white, and a later zoom out does not turn it back here.
    if (m_zoom.zoom > m_zoom.fitZoom) m_labelColor = RgbColor{255, 255, 255};
    const ZoomPlacement placement = PlaceImage(m_zoom, moving, true);
    if (placement.dragEnded) m_window->ResetMouseState();
    DrawZoomedImage(*m_window, *m_bitmap, m_zoom, placement);
    // The title is rewritten only when the zoom differs from the one it shows, so panning leaves
    // it alone.
    if (m_zoom.zoom != m_titleZoom && !m_title.IsEmpty()) {
        m_titleZoom = m_zoom.zoom;
        CTextString title;
        title.Printf("%s (%d%%)", m_title.GetText(), static_cast<int>(std::trunc(m_zoom.zoom * 100)));
        m_window->SetWindowTitle(title.GetText());
    }
    DrawLabel();
    m_window->Update();
    m_zoom.interactive = moving;
}

// Runs after the image is drawn, so the text lies on top. In a window 600 high, text 30 high
// starts at y 560. Font and colours are pushed and popped in matching pairs, which leaves the
// window's own settings as they were.
void CQuickZoomer::DrawLabel() {
    if (m_label.IsEmpty()) return;
    m_window->PushFont(m_labelFont.GetText());
    const PackedPair size = m_window->GetTextSize(m_window->GetCurrentFont(), m_label.GetText());
    m_window->PushColors(m_labelColor, RgbColor{});
    m_window->WriteXY(0, m_zoom.windowHeight - PackedHigh(size) - 10, m_label.GetText(), kw::CenterX(true));
    m_window->PopColors();
    m_window->PopFont();
}

void CQuickZoomer::Refit(int32_t width, int32_t height) {
    if (!isValid()) return;
    m_zoom.SetWindowSize(width, height);
    // A window made very small only records its new size; zoom and pan stay for when it grows
    // again.
    if (width >= kMinSide && height >= kMinSide) {
        m_zoom.ClearPanAndDrag();
        const double rx = width / m_zoom.bitmapWidth, ry = height / m_zoom.bitmapHeight;
        // The smaller ratio shows the whole image; the larger becomes the fit zoom.
        const bool widthLimits = m_zoom.bitmapHeight * rx >= height;
        m_zoom.fitZoom = widthLimits ? rx : ry;
        m_zoom.Rescale();
        m_zoom.SetZoomAtCentre(widthLimits ? ry : rx);
        m_refitted = true;
    }
    Redraw(false, true);
}

// ---- Handler ------------------------------------------------------------------------------------

// Every slot is a step of view work (ViewWork.h): a close made inside it, by the view or by an event
// callback run midway, frees the zoomer and this handler only as the slot returns, after the last
// use of either.

int CQuickZoomer::WindowHandler::OnClose() {
    const ImgViewState::CViewWork work;
    // A view that closes handles the close itself: the engine's own handling would only hide it.
    return owner != nullptr && owner->OnClose() ? kHandlerHandled : kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnMouseWheel(int, int, int) {
    const ImgViewState::CViewWork work;
    // Only activates the view; the zooming itself is left to the polls.
    if (owner != nullptr) owner->Activate(owner);
    return kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnNotify(CWindow*, int code) {
    const ImgViewState::CViewWork work;
    if (owner == nullptr) return kHandlerNormal;
    // Code 101 takes the same path as OnClose; other codes lead to a forced poll, in image view
    // mode only.
    if (code == 101) return owner->OnClose() ? kHandlerHandled : kHandlerNormal;
    if (owner->imageViewMode) owner->PollMouse(true);
    return kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnEvent() {
    const ImgViewState::CViewWork work;
    if (owner == nullptr) return kHandlerNormal;
    // A true result from the owner's OnEvent ends the matter, so no poll follows for that event.
    if (!owner->OnEvent() && owner->imageViewMode) owner->PollMouse(false);
    return kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnSysMenuItem(int id) {
    const ImgViewState::CViewWork work;
    if (owner != nullptr) owner->OnMenuCommand(id);
    return kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnSize(int width, int height) {
    const ImgViewState::CViewWork work;
    if (owner != nullptr) owner->Refit(width, height);
    return kHandlerNormal;
}

int CQuickZoomer::WindowHandler::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
    const ImgViewState::CViewWork work;
    // Gaining the keyboard focus activates the view just as the wheel does; the result is 0 for
    // every message.
    if (message == WM_SETFOCUS && owner != nullptr) owner->Activate(owner);
    return 0;
}

}  // namespace Corv

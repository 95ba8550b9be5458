#include "engine/windows/EngineWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/NamedColors.h"
#include "engine/base/EngineMessage.h"
#include "engine/base/WindowDc.h"
#include "engine/fonts/FontRecord.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowDebugDefaults.h"
#include "engine/windows/WndShadow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Arial 17 normal: the font of new windows (the default font of the engine's font list).
HFONT DefaultWindowFont() {
    static HFONT font =
        CreateFontA(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    return font;
}

}  // namespace

CEngineWindow::CEngineWindow(const ControlRecord& record, HWND parentWindow, CEngineCore* engine)
    : m_engine(engine), m_parentHandle(parentWindow) {
    if (engine != nullptr) m_updates.SetInterval(engine->DefaultAutoUpdateInterval());
    m_updates.Stamp(Platform::ClockMs());
    if (record.win.useDefaultColors || record.win.asDialog)
        m_surface.SetColors(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), true);
    else
        m_surface.SetColors(NamedColors::GetRgb("DefaultBgColor", nullptr),
                            NamedColors::GetRgb("DefaultFgColor", nullptr), false);
    m_surface.MakeBrush(m_surface.BgColor());
    m_surface.SetLineRetry(WindowDebugDefaults::LineAttempts(), WindowDebugDefaults::LinePauseMs());
    FontRecord* first = engine != nullptr ? engine->Fonts().EnsureDefaultRecord() : nullptr;
    m_fonts.SetCurrent(first != nullptr ? first->normal : DefaultWindowFont());
    m_fonts.SetRecord(first);
}

CEngineWindow::~CEngineWindow() {
    Destroy();
}

void CEngineWindow::Destroy() {
    // Marked first: drawing steps that take the drawing lock from now on return at once, and the
    // auto-update list refuses the window (AddAutoUpdate checks the mark under its own lock).
    if (m_destroyed.exchange(true)) return;  // already released
    if (m_engine == nullptr) return;
    if (m_handle != nullptr) m_engine->RemoveWindowEntries(m_handle);
    // The shadow's own hook on the window has let go of it at WM_DESTROY, before this runs.
    delete m_shadow.exchange(nullptr);
    m_updates.SetImmediate(false);
    m_updates.SetMode(0);
    m_engine->Windows().RemoveAutoUpdate(this);
    if (m_handle != nullptr) ShowWindow(m_handle, SW_HIDE);
    ReleaseSurfaces();
    std::lock_guard<std::mutex> lock(m_engine->RecordLock());
    m_engine->Records().RemoveWindowLocked(this);
    // The window owns its control groups (a list linked through `next`, read under the record lock).
    for (ControlGroup* group = m_groups; group != nullptr;) {
        ControlGroup* next = group->next;
        delete group;
        group = next;
    }
    m_groups = nullptr;
}

// Under the drawing lock, after a step that started before the mark has finished with them.
void CEngineWindow::ReleaseSurfaces() {
    CDrawLock lock(*this, kLockPaint);
    m_surface.Release(m_handle);
    m_updates.SetBackBufferReady(false);
}

// ---- The message lock ------------------------------------------------------------------------

bool CEngineWindow::TakeMessageLock() {
    DWORD self = GetCurrentThreadId();
    if (m_messageLockOwner.load(std::memory_order_acquire) == self) return false;  // nested on this thread
    m_messageLock.Lock();
    m_messageLockOwner.store(self, std::memory_order_release);
    return true;
}

void CEngineWindow::ReleaseMessageLock() {
    m_messageLockOwner.store(0, std::memory_order_release);
    m_messageLock.Unlock();
}

// ---- Position and lines ----------------------------------------------------------------------

bool CEngineWindow::MoveTo(int32_t x, int32_t y, int32_t colour) {
    if (colour >= 0) m_surface.SetPenColor(static_cast<COLORREF>(colour));
    if (x == INT32_MIN || y == INT32_MIN) return true;
    m_surface.SetPosition(x, y);
    CDrawLock lock(*this, kLockMoveTo);
    if (!lock) return false;
    m_surface.MoveDcTo(x, y);
    return true;
}

namespace {

// A coordinate of a move: its truncation, or INT32_MIN for one outside the int range or no number.
int32_t TruncatePosition(double v) {
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

bool CEngineWindow::MoveToF(double x, double y, int32_t colour) {
    if (x == -2147483648.0 || y == -2147483648.0) return MoveTo(INT32_MIN, INT32_MIN, colour);
    const int32_t ix = TruncatePosition(x), iy = TruncatePosition(y);
    if (ix != INT32_MIN && iy != INT32_MIN)
        MoveTo(ix, iy, colour);
    else if (colour >= 0)
        m_surface.SetPenColor(static_cast<COLORREF>(colour));
    m_surface.SetPositionF(x, y);
    return true;
}

void CEngineWindow::MoveToHeld(int32_t x, int32_t y) {
    if (x == INT32_MIN || y == INT32_MIN) return;
    m_surface.SetPosition(x, y);
    m_surface.MoveDcTo(x, y);
}

void CEngineWindow::MoveToHeldF(double x, double y) {
    if (x == -2147483648.0 || y == -2147483648.0) return;  // no move, as MoveToHeld
    const int32_t ix = TruncatePosition(x), iy = TruncatePosition(y);
    if (ix != INT32_MIN && iy != INT32_MIN) MoveToHeld(ix, iy);
    m_surface.SetPositionF(x, y);
}

bool CEngineWindow::LineTo(int32_t x, int32_t y, int32_t colour) {
    {
        CDrawLock lock(*this, kLockLineTo);
        if (!lock) return false;
        POINT from{};
        GetCurrentPositionEx(m_surface.CurrentDc(), &from);
        CoverDrawing(ReachBetween(from.x, from.y, int64_t{x} + m_surface.OriginX(),
                                  int64_t{y} + m_surface.OriginY(), int64_t{m_surface.PenWidth()} + 1));
        m_surface.LineTo(x, y, colour);
    }
    m_updates.MarkDrawn();
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    while (DrawLockHeld()) Sleep(0);
    {
        CDrawLock lock(*this, kLockDrawLine);
        if (!lock) return false;
        CoverDrawing(ReachBetween(int64_t{x1} + m_surface.OriginX(), int64_t{y1} + m_surface.OriginY(),
                                  int64_t{x2} + m_surface.OriginX(), int64_t{y2} + m_surface.OriginY(),
                                  int64_t{m_surface.PenWidth()} + 1));
        m_surface.MoveDcTo(x1, y1);
        m_surface.LineTo(x2, y2, colour);
    }
    m_updates.MarkDrawn();
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::FillVerticalGradient(COLORREF top, COLORREF bottom, bool useStoredSize) {
    RECT client{};
    GetClientRect(m_handle, &client);
    const int32_t width = useStoredSize ? m_size.CanvasWidth() : client.right;
    const int32_t height = useStoredSize ? m_size.CanvasHeight() : client.bottom;
    return FillVerticalGradientOn(m_surface.CurrentDc(), top, bottom, width, height);
}

bool CEngineWindow::FillVerticalGradientOn(HDC dc, COLORREF top, COLORREF bottom, int32_t width,
                                           int32_t height) {
    auto gradientFill = m_engine != nullptr ? m_engine->Libraries().GradientFill() : nullptr;
    if (gradientFill == nullptr) return false;
    auto channel = [](COLORREF c, int shift) { return static_cast<USHORT>(((c >> shift) & 0xFF) << 8); };
    TRIVERTEX vertices[2] = {
        {0, 0, channel(top, 0), channel(top, 8), channel(top, 16), 0},
        {width, height, channel(bottom, 0), channel(bottom, 8), channel(bottom, 16), 0},
    };
    GRADIENT_RECT rect{0, 1};
    return gradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V) != 0;
}

void CEngineWindow::SetOpaqueText(bool opaque) {
    SendMessageW(m_handle, kEngineMessage, kSubBkMode, opaque ? 2 : 1);
}

// ---- Showing ---------------------------------------------------------------------------------

bool CEngineWindow::ShowWindowZ(CEngineWindow* window, bool show) {
    if (window == nullptr || window->m_handle == nullptr) return false;
    HWND self = window->m_handle;
    // The window's own flag, not whether it can be seen: a child hidden while its parent is hidden
    // must lose the flag, or it comes back with the parent.
    const bool shown = (GetWindowLongW(self, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown == show) return true;
    window->m_updates.SetShowRequest(true);
    ShowWindow(self, show ? SW_SHOW : SW_HIDE);
    // A hidden window goes below the others, where the windows the user closed wait (hidden, for
    // as long as the program runs): the walk below, and every walk down the windows from the top,
    // meets the windows on the screen before them. Shown again, it is raised as it is activated.
    if (!show)
        SetWindowPos(self, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    CEngineCore* engine = window->m_engine;
    if (engine == nullptr) return true;
    engine->Windows().CountVisibleWindows(false);
    HWND foreground = GetForegroundWindow();
    // With no other window on the screen, a hidden one has none to hand the focus to.
    const bool walk = show || engine->Windows().AnyOtherWindowVisible(self);
    for (HWND h = walk ? GetTopWindow(nullptr) : nullptr; h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        // Hidden windows other than this one play no part: passed over before their records are
        // looked for (closed windows stay, hidden, as long as the program runs).
        const bool visible = IsWindowVisible(h) != 0;
        if (!visible && h != self) continue;
        CRecordPin record = engine->FindControlByHwnd(h, false);
        if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) continue;
        if (show) {
            if (h == self) {
                if (foreground != self)
                    SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(self));
                break;
            }
            if (h == foreground) break;
            SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(self));
            break;
        }
        if (visible && h != self) {
            SendMessageW(h, kEngineMessage, kSubSetFocus, reinterpret_cast<LPARAM>(h));
            break;
        }
    }
    if (window->m_shadowRequest > 0 && window->Shadow() == nullptr)
        SendMessageW(self, kEngineMessage, kSubAddShadow, window->m_shadowRequest > 1 ? 1 : 0);
    return true;
}

void CEngineWindow::AddShadow(int keepWithComposition) {
    if (m_shadow == nullptr && m_engine != nullptr)
        m_shadow = CWndShadow::CreateFor(m_handle, m_engine->Instance(), keepWithComposition);
}

// ---- Drawing set-up ----------------------------------------------------------------------------

// The back buffer a program draws into may be far larger than the window (a new window's canvas
// is the desktop): its pixels are kept only for the part the window shows, and grow with the
// window up to the canvas, or as far as a drawing call reaches into it, so a small window costs a
// small buffer. kMaxPixelSide caps them as the window surfaces are capped: a window larger than
// that keeps its size, not its pixels.
SIZE CEngineWindow::PixelsWanted(int32_t width, int32_t height) const {
    auto side = [](int32_t wanted, int32_t back) {
        return std::clamp(std::min(wanted, back), int32_t{1}, kMaxPixelSide);
    };
    return SIZE{side(width, m_size.BackWidth()), side(height, m_size.BackHeight())};
}

bool CEngineWindow::InitDrawing(int32_t width, int32_t height) {
    m_surface.OpenWindowDc(m_handle);
    m_size.ReadClient(m_handle);
    if (width == 0 || height == 0) {
        width = m_size.ClientRect().right;
        height = m_size.ClientRect().bottom;
    }
    m_size.SetBack(width, height);
    m_size.SetCanvas(width, height);
    m_size.SetMin(0, 0);
    const SIZE pixels = PixelsWanted(m_size.ClientRect().right, m_size.ClientRect().bottom);
    // Filled with the background brush when attached below.
    HBITMAP backBuffer = m_surface.MakeSection(pixels.cx, pixels.cy, m_surface.HasBrush());
    HDC memoryDc = nullptr;
    HWND status = m_engine != nullptr ? m_engine->Status().Window() : nullptr;
    if (status != nullptr && status != m_handle)
        memoryDc = reinterpret_cast<HDC>(SendMessageW(status, kEngineMessage, kSubCreateDc,
                                                      reinterpret_cast<LPARAM>(m_surface.WindowDc())));
    else
        memoryDc = CreateCompatibleDC(m_surface.WindowDc());
    if (!m_surface.Attach(memoryDc, backBuffer, m_fonts.Current(), pixels.cx, pixels.cy)) return false;
    // The engine's default fonts, registered by name in its font list on first use.
    GetFont("Arial,15", "Default", 1);
    HFONT sliderText = GetFont("Arial,13", "DefaultSliderText", 1);
    HFONT buttonText = GetFont("Arial,13", "DefaultButtonText", 1);
    m_fonts.SetControlFonts(sliderText, buttonText);
    UpdateTextMetrics(m_surface.MeasuringDc(), true);  // over the client area read above
    m_surface.UseMemoryDc();
    m_updates.SetBackBufferReady(true);
    m_updates.SetBufferMode(2);
    m_text.State().cursorX = m_text.State().cursorY = 0;
    return true;
}

HBITMAP CEngineWindow::CreateDibSection(int32_t width, int32_t height, HDC dc) {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock) return nullptr;
    return m_surface.MakeDibSurface(width, height, dc);
}

bool CEngineWindow::GrowBackBuffer(int32_t width, int32_t height) {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock || !m_surface.HasMemoryDc()) return false;
    if (!m_surface.OwnBufferSelected()) return true;  // a bitmap of the program's: nothing to grow
    // A canvas beyond a window's size limit is refused, as it was when its pixels were made at once.
    if (!CWindowSize::WithinLimit(width, height)) return false;
    const int32_t backWidth = m_size.BackWidth(), backHeight = m_size.BackHeight();
    if (width <= backWidth && height <= backHeight) return true;
    const int32_t grownWidth = std::max(width, backWidth), grownHeight = std::max(height, backHeight);
    // The buffer grows to hold the old canvas and the new; where that would pass the limit (a tall
    // canvas, then a wide one), a buffer of the new size alone takes its place and the drawing is
    // dropped, as a window made at that size would start.
    const bool remake = !CWindowSize::WithinLimit(grownWidth, grownHeight);
    if (remake)
        m_size.SetBack(width, height);
    else
        m_size.SetBack(grownWidth, grownHeight);
    RECT client{};
    GetClientRect(m_handle, &client);
    if (GrowPixelsLocked(client.right, client.bottom, remake)) return true;
    m_size.SetBack(backWidth, backHeight);  // no memory for the pixels the window shows
    return false;
}

bool CEngineWindow::FitPixelsToClient(int32_t clientWidth, int32_t clientHeight) {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock || !m_surface.HasMemoryDc()) return false;
    return GrowPixelsLocked(clientWidth, clientHeight);
}

bool CEngineWindow::ReservePixelRows(int32_t clientHeight) {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock || !m_surface.HasMemoryDc()) return false;
    if (!m_surface.OwnBufferSelected() || PixelsReleased() || clientHeight <= m_surface.RoomHeight())
        return true;
    // Only the room grows: the pixels the window holds follow its client as ever (WM_SIZE).
    const int32_t room = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{m_surface.RoomHeight()} * 2, clientHeight, kMaxPixelSide));
    return m_surface.Grow(m_surface.PixelWidth(), m_surface.PixelHeight(), nullptr, nullptr, room);
}

RECT CEngineWindow::ReachBetween(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t pad) {
    auto whole = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    pad = std::clamp<int64_t>(pad, 0, INT32_MAX);
    return RECT{whole(std::min(x1, x2) - pad), whole(std::min(y1, y2) - pad), whole(std::max(x1, x2) + pad),
                whole(std::max(y1, y2) + pad)};
}

bool CEngineWindow::GrowPixelsToReach(const RECT& reach) {
    if (PixelsReleased()) return false;  // a closed window draws nothing
    if (reach.left >= m_size.BackWidth() || reach.top >= m_size.BackHeight() || reach.right <= 0 ||
        reach.bottom <= 0)
        return true;
    if (!m_surface.MemoryDcCurrent()) return true;
    return GrowPixelsLocked(reach.right, reach.bottom);
}

bool CEngineWindow::GrowPixelsLocked(int32_t width, int32_t height, bool remake) {
    if (!m_surface.OwnBufferSelected()) return true;  // grown when the window's own buffer is back
    if (PixelsReleased()) return true;                // a closed window gets pixels when shown again
    const SIZE wanted = PixelsWanted(width, height);
    const int32_t newWidth = remake ? wanted.cx : std::max<int32_t>(wanted.cx, m_surface.PixelWidth());
    const int32_t newHeight = remake ? wanted.cy : std::max<int32_t>(wanted.cy, m_surface.PixelHeight());
    if (!remake && newWidth == m_surface.PixelWidth() && newHeight == m_surface.PixelHeight()) return true;
    // The new pixels get the background a clear of the whole canvas would have given them.
    CDrawingSurface::BackgroundPainter paint = nullptr;
    if (m_surface.HasGradient())
        paint = [](HDC dc, void* context) {
            auto* self = static_cast<CEngineWindow*>(context);
            const CDrawingSurface& s = self->m_surface;
            self->FillVerticalGradientOn(dc, s.GradientTop(), s.GradientBottom(), self->m_size.CanvasWidth(),
                                         self->m_size.CanvasHeight());
        };
    return remake ? m_surface.Remake(newWidth, newHeight, paint, this)
                  : m_surface.Grow(newWidth, newHeight, paint, this);
}

void CEngineWindow::UpdateTextMetrics(HDC dc, bool keepClientRect, bool fontSelected) {
    SIZE extent{};
    if (m_fonts.KnownExtent(m_fonts.Current(), &extent)) {
        // Measured before in this font.
    } else if (dc != nullptr && fontSelected) {
        GetTextExtentPoint32W(dc, L"gH", 2, &extent);
        m_fonts.NoteExtent(m_fonts.Current(), extent);
    } else {
        std::optional<CWindowDc> own;
        if (dc == nullptr) dc = own.emplace(m_handle).Get();
        CDcSelection font(dc, m_fonts.Current());
        GetTextExtentPoint32W(dc, L"gH", 2, &extent);
        m_fonts.NoteExtent(m_fonts.Current(), extent);
    }
    TextState& text = m_text.State();
    text.lineHeight = extent.cy;
    text.halfCharWidth = extent.cx / 2;
    RECT client = m_size.ClientRect();
    if (!keepClientRect) GetClientRect(m_handle, &client);
    text.textArea = text.clipOn ? text.clipRect : client;
    text.rows = 1;
    text.remainder = 1;
    if (text.lineHeight > 0) {
        text.rows = text.textArea.bottom / text.lineHeight;
        text.remainder = text.textArea.bottom % text.lineHeight;
    }
}

void CEngineWindow::RecomputeTextRows() {
    CDrawLock lock(*this, kLockUpdate);
    if (!lock) return;
    m_size.ReadClient(m_handle);
    UpdateTextMetrics(nullptr, true);
}

namespace {

void ClearArea(CEngineWindow& w, int32_t owner, const RECT& area, int32_t colour, int32_t colour2,
               bool canvas) {
    CDrawLock lock(w, owner);
    if (!lock) return;
    CDrawingSurface& s = w.Surface();
    TextState& text = w.Text().State();
    text.cursorX = text.cursorY = 0;
    if (colour >= 0 && colour2 < 0) {
        s.SelectBrush(static_cast<COLORREF>(colour));
        FillRect(s.CurrentDc(), &area, s.Brush());
        s.ClearGradient();
    } else if (colour2 >= 0) {
        s.SetGradient(static_cast<COLORREF>(colour < 0 ? 0 : colour), static_cast<COLORREF>(colour2));
        w.FillVerticalGradient(s.GradientTop(), s.GradientBottom(), canvas);
    } else if (s.HasGradient()) {
        w.FillVerticalGradient(s.GradientTop(), s.GradientBottom(), canvas);
        auto mean = [&](int shift) {
            return (((s.GradientTop() >> shift) & 0xFF) + ((s.GradientBottom() >> shift) & 0xFF)) / 2;
        };
        s.MakeBrush(mean(0) | mean(8) << 8 | mean(16) << 16);
    } else {
        FillRect(s.CurrentDc(), &area, s.MakeBrush(s.BgColor()));
    }
    text.pendingText = 0;
    text.currentLineHeight = 0;
    text.cursorX = text.cursorY = 0;
    w.Updates().MarkDrawn();
}

}  // namespace

void CEngineWindow::ClearClient(int32_t colour, int32_t colour2) {
    RECT client{};
    GetClientRect(m_handle, &client);
    ClearArea(*this, kLockClearClient, client, colour, colour2, false);
}

void CEngineWindow::ClearCanvas(int32_t colour, int32_t colour2) {
    RECT all{0, 0, m_size.BackWidth(), m_size.BackHeight()};
    ClearArea(*this, kLockClearCanvas, all, colour, colour2, true);
}

bool CEngineWindow::EventPending(CEngineWindow* window, bool peek) {
    if (window == nullptr || window->m_engine == nullptr) return false;
    if (peek) return window->m_engine->Windows().Events().Pending();
    return window->m_engine->Windows().Events().TakePending();
}

int CEngineWindow::NextLine(CEngineWindow* w) {
    if (w == nullptr) return 0;
    TextState& t = w->m_text.State();
    CDrawingSurface& s = w->m_surface;
    const RECT& client = w->m_size.ClientRect();
    int32_t tallest = t.lineHeight > t.currentLineHeight ? t.lineHeight : t.currentLineHeight;
    // Within the text position limit, as the writer's own steps (a program's gap may be any int).
    const int32_t step = TextPosition(int64_t{t.lineGap} + tallest);
    if (t.clipRegion != nullptr && !t.scrollInside) return t.lineHeight;
    const int64_t bottom = int64_t{s.OriginY()} + t.cursorY + step;
    if (bottom <= client.bottom || t.noScroll) {
        t.cursorY = TextPosition(int64_t{t.cursorY} + step);
        t.currentLineHeight = 0;
        return t.lineHeight;
    }
    const int32_t overflow = static_cast<int32_t>(std::min<int64_t>(bottom - client.bottom, step));
    ScrollDC(s.CurrentDc(), 0, -overflow, &client, &client, nullptr, nullptr);
    t.cursorY = TextPosition(int64_t{client.bottom} - s.OriginY() - step);
    if (t.clipRegion == nullptr) t.cursorY = std::min(t.cursorY, TextPosition(int64_t{client.bottom} - step));
    RECT band{client.left, TextPosition(int64_t{s.OriginY()} + t.cursorY), client.right, client.bottom};
    FillRect(s.CurrentDc(), &band, s.Brush());
    t.pendingText = 0;
    t.currentLineHeight = 0;
    w->m_text.Line().Init();
    return t.lineHeight;
}

}  // namespace Corv

// The engine's own GDI drawing on an engine window: pixel copies, gradient rectangles, polygons and
// ellipses, the background captured behind a control, and fitting an edit box to its font. Each
// runs on the caller's thread, draws into the window's current drawing DC under the drawing lock and
// ends with the window's auto-update tick.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/Bitmap.h"
#include "engine/base/WindowDc.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Retries a failing GDI step: after each failure the window's retry pause, at most `attempts` calls.
template <typename Step>
void Retried(int attempts, int pauseMs, Step step) {
    for (int i = 0; i < attempts; ++i) {
        if (step()) return;
        Sleep(static_cast<DWORD>(pauseMs < 0 ? 0 : pauseMs));
    }
}

TRIVERTEX Vertex(int32_t x, int32_t y, COLORREF colour) {
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>((colour & 0xFF) << 8);
    v.Green = static_cast<COLOR16>(((colour >> 8) & 0xFF) << 8);
    v.Blue = static_cast<COLOR16>(((colour >> 16) & 0xFF) << 8);
    v.Alpha = 0;
    return v;
}

// Selects a pen of the window's pen width in the outline colour and a brush of the fill colour
// (the null brush when hollow); puts the old objects back and deletes the new ones when it ends.
class ShapeTools {
public:
    ShapeTools(const CDrawingSurface& surface, int32_t fill, int32_t outline, bool hollow)
        : m_dc(surface.CurrentDc()) {
        const COLORREF fillColour = fill < 0 ? surface.PenColor() : static_cast<COLORREF>(fill);
        const COLORREF outlineColour = outline < 0 ? fillColour : static_cast<COLORREF>(outline);
        m_pen = CreatePen(PS_SOLID, surface.PenWidth(), outlineColour);
        m_brush = hollow ? nullptr : CreateSolidBrush(fillColour);
        m_oldPen = SelectObject(m_dc, m_pen);
        m_oldBrush = SelectObject(m_dc, hollow ? GetStockObject(NULL_BRUSH) : static_cast<HGDIOBJ>(m_brush));
    }
    ~ShapeTools() {
        SelectObject(m_dc, m_oldPen);
        SelectObject(m_dc, m_oldBrush);
        DeleteObject(m_pen);
        if (m_brush != nullptr) DeleteObject(m_brush);
    }
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HBRUSH m_brush;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};

// A coordinate sum kept inside int32 (sizes of any value never overflow into a wrapped rectangle).
int32_t ClampedSum(int64_t a, int64_t b, int64_t c = 0) {
    const int64_t sum = a + b + c;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The reach of a polygon's points, `pad` wider all round.
RECT PolygonReach(const POINT* points, int count, int64_t pad) {
    int32_t left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x), right = std::max(right, points[i].x);
        top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
    }
    return CEngineWindow::ReachBetween(left, top, right, bottom, pad);
}

}  // namespace

bool CEngineWindow::DrawBitmap(int32_t x, int32_t y, const CBitmap& bitmap) {
    return BlitDIB(x, y, bitmap.width, bitmap.height, bitmap.pixels);
}

bool CEngineWindow::BlitDIB(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                            int bitsPerPixel, bool redFirst) {
    if (pixels == nullptr || width < 1 || height == 0 || height == INT32_MIN) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // The header, then the colour masks a red-first picture is described by.
    struct {
        BITMAPINFO info;
        DWORD masks[3];
    } described{};
    BITMAPINFO& info = described.info;
    MakeDibHeader(info.bmiHeader, width, height);  // negative: top-down rows
    if (bitsPerPixel == 32) {
        // 32-bit rows are copied into the canvas as they are, with no widening.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(int64_t{width} * 4 * std::abs(int64_t{height}));
    } else if (redFirst) {
        // Widened and turned to blue first in one pass, straight into the canvas.
        info.bmiHeader.biCompression = BI_BITFIELDS;
        const DWORD masks[3] = {0x0000FF, 0x00FF00, 0xFF0000};
        std::memcpy(reinterpret_cast<uint8_t*>(&described) + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    }
    const DWORD rows = static_cast<DWORD>(std::abs(height));
    bool shown = false;
    {
        CDrawLock lock(*this, kLockBlit);
        HDC currentDc = m_surface.CurrentDc();
        if (!lock || currentDc == nullptr) return false;
        CoverDrawing(ReachBetween(x, y, int64_t{x} + width, int64_t{y} + rows));
        // With nothing else waiting to be shown and the window to be updated straight after, the
        // picture goes into the back buffer and onto the window in one pass over its rows (a frame
        // of video costs one read of its pixels), and the update has nothing left to copy.
        if (!m_updates.Drawn() && !m_updates.BlitMode() && m_surface.MemoryDcCurrent() &&
            m_surface.HasBackBuffer() && !IsDestroyed() && UpdateFollowsDrawing()) {
            CBlitLock blit(m_surface);
            shown = Platform::SetDIBitsToDeviceTwice(currentDc, m_surface.WindowDc(), x, y,
                                                     static_cast<DWORD>(width), rows, 0, 0, 0, rows, pixels,
                                                     &info, DIB_RGB_COLORS) != 0;
        }
        if (!shown)
            Retried(m_surface.LineAttempts(), m_surface.LinePauseMs(), [&] {
                return SetDIBitsToDevice(currentDc, x, y, static_cast<DWORD>(width), rows, 0, 0, 0, rows,
                                         pixels, &info, DIB_RGB_COLORS) != 0;
            });
    }
    if (shown)
        ShownWithDrawing();
    else
        AutoUpdateTick();  // marks the window drawn, then updates it as its auto-update mode says
    return true;
}

bool CEngineWindow::GradientFillRect(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour1,
                                     COLORREF colour2, bool horizontal) {
    if (width < 1 || height < 1) return false;
    auto gradientFill = m_engine != nullptr ? m_engine->Libraries().GradientFill() : nullptr;
    if (gradientFill == nullptr) return true;
    TRIVERTEX vertices[2] = {Vertex(x, y, colour1),
                             Vertex(ClampedSum(x, width), ClampedSum(y, height), colour2)};
    GRADIENT_RECT rect{0, 1};
    {
        CDrawLock lock(*this, kLockShape);
        if (!lock) return false;
        HDC currentDc = m_surface.CurrentDc();
        if (currentDc == nullptr) return true;
        CoverDrawing(ReachBetween(x, y, int64_t{x} + width, int64_t{y} + height));
        Retried(m_surface.LineAttempts(), m_surface.LinePauseMs(), [&] {
            return gradientFill(currentDc, vertices, 2, &rect, 1,
                                horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V) != 0;
        });
    }
    m_updates.MarkDrawn();
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::DrawPolygon(const POINT* points, int count, int32_t fillColour, int32_t outlineColour,
                                bool hollow) {
    if (points == nullptr || count < 2) return false;
    {
        CDrawLock lock(*this, kLockShape);
        HDC currentDc = m_surface.CurrentDc();
        if (!lock || currentDc == nullptr) return false;
        ShapeTools tools(m_surface, fillColour, outlineColour, hollow);
        // The polygon is drawn where its points say: the drawing origin is not added.
        CoverDrawing(PolygonReach(points, count, int64_t{m_surface.PenWidth()} + 1));
        for (int call = 0; call < 10; ++call) {
            if (Polygon(currentDc, points, count)) break;
            if (call == 0) Sleep(1);
        }
    }
    m_updates.MarkDrawn();
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::DrawEllipse(int64_t x, int64_t y, int64_t width, int64_t height, int32_t fillColour,
                                int32_t outlineColour, bool hollow) {
    {
        CDrawLock lock(*this, kLockShape);
        HDC currentDc = m_surface.CurrentDc();
        if (!lock || currentDc == nullptr) return false;
        ShapeTools tools(m_surface, fillColour, outlineColour, hollow);
        // Boxes from int coordinates and sizes stay far inside 64 bits.
        const int64_t left = x + m_surface.OriginX(), top = y + m_surface.OriginY();
        const int64_t right = left + width, bottom = top + height;
        CoverDrawing(ReachBetween(left, top, right, bottom, int64_t{m_surface.PenWidth()} + 1));
        for (int call = 0; call < 100; ++call) {
            if (Ellipse64(currentDc, left, top, right, bottom)) break;
            Sleep(1);
        }
    }
    m_updates.MarkDrawn();
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t fill,
                                  int32_t outline, bool hollow) {
    {
        CDrawLock lock(*this, kLockShape);
        HDC currentDc = m_surface.CurrentDc();
        if (!lock || currentDc == nullptr) return false;
        ShapeTools tools(m_surface, fill, outline, hollow);
        const int32_t left = ClampedSum(x, m_surface.OriginX()), top = ClampedSum(y, m_surface.OriginY());
        const int32_t right = ClampedSum(x, m_surface.OriginX(), width);
        const int32_t bottom = ClampedSum(y, m_surface.OriginY(), height);
        CoverDrawing(ReachBetween(left, top, right, bottom, int64_t{m_surface.PenWidth()} + 1));
        for (int call = 0; call < 10; ++call) {
            if (Rectangle(currentDc, left, top, right, bottom)) break;
            Sleep(1);
        }
    }
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::DrawQuad(const POINT points[4], int32_t colour, int32_t outline, bool fill) {
    return DrawPolygon(points, 4, colour, outline, !fill);
}

bool CEngineWindow::DrawTriangle(const POINT points[3], int32_t colour, int32_t outline, bool fill) {
    return DrawPolygon(points, 3, colour, outline, !fill);
}

bool CEngineWindow::SetPixel(int32_t x, int32_t y, COLORREF colour) {
    {
        CDrawLock lock(*this, kLockPixel);
        if (!lock) return false;
        CoverDrawing(ReachBetween(x, y, int64_t{x} + 1, int64_t{y} + 1));
        if (uint32_t* bits = m_surface.DibBits()) {
            if (x < 0 || y < 0 || x >= m_surface.DibWidth() || y >= m_surface.DibHeight()) return false;
            // The bits bypass the DC's clip region; a clip box holds the pixel back as it does GDI.
            const TextState& text = m_text.State();
            if (text.clipOn && !PtInRect(&text.clipRect, POINT{x, y})) return false;
            GdiFlush();  // drawing queued on the surface lands before the pixel is written over it
            const uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
            bits[static_cast<size_t>(y) * static_cast<size_t>(m_surface.DibStride() / 4) +
                 static_cast<size_t>(x)] = pixel;
        } else {
            RECT client{};
            GetClientRect(m_handle, &client);
            const POINT point{x, y};
            HDC currentDc = m_surface.CurrentDc();
            for (int attempt = 0; attempt < m_surface.LineAttempts(); ++attempt) {
                if (!PtInRect(&client, point) ||
                    ::SetPixel(currentDc, x, y, colour) != static_cast<COLORREF>(-1))
                    break;
                Sleep(static_cast<DWORD>(m_surface.LinePauseMs()));
            }
        }
    }
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::StretchBlitDIB(POINT destination, SIZE destinationSize, POINT source, SIZE sourceSize,
                                   const void* bits, SIZE bitmapSize) {
    if (bits == nullptr) return false;
    const int32_t width = bitmapSize.cx != 0 ? bitmapSize.cx : sourceSize.cx;
    const int32_t height = bitmapSize.cy != 0 ? bitmapSize.cy : sourceSize.cy;
    // A picture whose rows cannot be sized (no width, or more bytes than a DIB holds) is refused.
    if (width <= 0 || height == INT32_MIN || sourceSize.cy == INT32_MIN) return false;
    const int64_t rowBytes = (static_cast<int64_t>(width) * 3 + 3) & ~int64_t{3};
    if (rowBytes > INT32_MAX || rowBytes * std::abs(static_cast<int64_t>(height)) > INT32_MAX) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = 44;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // negative: rows stored top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(rowBytes * std::abs(static_cast<int64_t>(height)));
    const int32_t rows = std::abs(sourceSize.cy);
    for (int attempt = 0; attempt < m_surface.LineAttempts(); ++attempt) {
        CDrawLock lock(*this, kLockStretchBlit);
        HDC currentDc = m_surface.CurrentDc();
        if (!lock || currentDc == nullptr) return false;
        CoverDrawing(ReachBetween(destination.x, destination.y, int64_t{destination.x} + destinationSize.cx,
                                  int64_t{destination.y} + destinationSize.cy));
        SetStretchBltMode(currentDc, COLORONCOLOR);
        if (StretchDIBits(currentDc, destination.x, destination.y, destinationSize.cx, destinationSize.cy,
                          source.x, source.y, sourceSize.cx, rows, bits, &info, DIB_RGB_COLORS, SRCCOPY) != 0)
            break;
        Sleep(static_cast<DWORD>(m_surface.LinePauseMs()));
    }
    AutoUpdateTick();
    return true;
}

bool CEngineWindow::ScrollText(CEngineWindow* window, int32_t dy, bool move) {
    if (window == nullptr) return false;
    dy = std::clamp(dy, -(INT32_MAX / 2), INT32_MAX / 2);  // keeps the strip's edges inside int32
    {
        CDrawLock lock(*window, kLockShape);
        CDrawingSurface& s = window->m_surface;
        if (!lock || s.CurrentDc() == nullptr) return false;
        const RECT& client = window->m_size.ClientRect();
        ScrollDC(s.CurrentDc(), 0, -dy, nullptr, nullptr, nullptr, nullptr);
        if (move) window->m_text.State().cursorY = TextPosition(int64_t{window->m_text.State().cursorY} - dy);
        RECT strip{client.left, client.bottom - dy, client.right, client.bottom};
        FillRect(s.CurrentDc(), &strip, s.Brush());
    }
    window->AutoUpdateTick();
    return true;
}

int CEngineWindow::BlitSurface(CEngineWindow& other) {
    if (&other == this) return 1;
    POINT at{0, 0};
    if (m_engine != nullptr)
        if (CRecordPin record = m_engine->PinRecord(other.m_record)) at = POINT{record->x, record->y};
    {
        // Both drawing locks, taken in address order so two opposite copies never wait for each other.
        CEngineWindow& first = this < &other ? *this : other;
        CEngineWindow& second = this < &other ? other : *this;
        CDrawLock firstLock(first, kLockBlit);
        CDrawLock secondLock(second, kLockBlit);
        HDC target = m_surface.CurrentDc(), source = other.m_surface.MemoryDc();
        if (!firstLock || !secondLock || target == nullptr || source == nullptr) return 1;
        CoverDrawing(ReachBetween(at.x, at.y, int64_t{at.x} + other.m_size.BackWidth(),
                                  int64_t{at.y} + other.m_size.BackHeight()));
        BitBlt(target, at.x, at.y, other.m_size.BackWidth(), other.m_size.BackHeight(), source, 0, 0,
               SRCCOPY);
    }
    return 1;
}

bool CaptureControlBackground(ControlRecord& control) {
    ControlPart& part = control.ctl;
    if (!part.captureBackground) return false;
    delete part.background;
    part.background = nullptr;
    CEngineWindow* w = control.window;
    // A closed window's control keeps no background: it is captured again when the window is shown.
    if (w == nullptr || w->IsDestroyed() || w->PixelsReleased() || control.width < 1 || control.height < 1)
        return false;

    auto bitmap = std::make_unique<CBitmap>(CBitmap::Create(control.width, control.height));
    if (!bitmap->isValid()) return false;
    // The window's pixels under the control, read through a top-down 32-bit section.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = control.width;
    info.bmiHeader.biHeight = -control.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    uint8_t* bits = nullptr;
    HBITMAP section = dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS,
                                                       reinterpret_cast<void**>(&bits), nullptr, 0)
                                    : nullptr;
    bool captured = false;
    if (section != nullptr) {
        HGDIOBJ old = SelectObject(dc, section);
        {
            CDrawLock lock(*w, kLockBlit);
            HDC currentDc = w->Surface().CurrentDc();
            if (lock && currentDc != nullptr)
                BitBlt(dc, 0, 0, control.width, control.height, currentDc, control.x, control.y, SRCCOPY);
        }
        GdiFlush();
        for (int y = 0; y < control.height; ++y) {
            // CBitmap rows are bottom-up.
            uint8_t* row = bitmap->pixels + static_cast<size_t>(control.height - 1 - y) * bitmap->stride;
            const uint8_t* from = bits + static_cast<size_t>(y) * control.width * 4;
            for (int x = 0; x < control.width; ++x) std::memcpy(row + x * 3, from + x * 4, 3);
        }
        SelectObject(dc, old);
        DeleteObject(section);
        captured = true;
    }
    if (dc != nullptr) DeleteDC(dc);
    if (!captured) return false;
    part.background = bitmap.release();  // the record's from here (freed with its removal)
    return true;
}

bool ControlRecord::DrawBackgroundBitmap(HDC dc, const RECT& rect) const {
    const CBitmap* bitmap = ctl.background;
    if (bitmap == nullptr || !bitmap->isValid() || bitmap->pixels == nullptr || dc == nullptr) return false;
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, bitmap->width, bitmap->height);
    int left = 0, width = bitmap->width;
    if (rect.top < rect.bottom) {
        left = rect.left < 0 ? 0 : rect.left;
        width = (rect.right > bitmap->width ? bitmap->width : rect.right) - left;
        if (width <= 0) return false;
    }
    const DWORD rows = static_cast<DWORD>(bitmap->height);
    return SetDIBitsToDevice(dc, left, 0, static_cast<DWORD>(width), rows, left, 0, 0, rows, bitmap->pixels,
                             &info, DIB_RGB_COLORS) != 0;
}

void CEngineWindows::FitEditBoxToFont(ControlRecord* record, HDC dc) {
    if (record == nullptr || record->handle == nullptr) return;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (record->ctl.fixedHeight > 0) {
        SetWindowPos(record->handle, nullptr, 0, 0, record->width, record->ctl.fixedHeight, flags);
        return;
    }
    std::optional<CWindowDc> own;
    if (dc == nullptr) dc = own.emplace(record->handle).Get();
    if (dc == nullptr) return;
    TEXTMETRICW metrics{};
    {
        CDcSelection font(dc, record->ctl.font);
        GetTextMetricsW(dc, &metrics);
    }
    own.reset();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(record->handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(record->handle, GWL_EXSTYLE)));
    int frameHeight = frame.bottom - frame.top;
    if (frameHeight < 0) frameHeight = 0;
    const int height = metrics.tmHeight + frameHeight + record->ctl.extraHeight + 2;
    record->height = height;
    SetWindowPos(record->handle, nullptr, 0, 0, record->width, height, flags);
}

}  // namespace Corv

// CDrawingSurface: where an engine window draws: the window's DC, the memory DC with the back
// buffer (a 32-bit top-down DIB section), the current drawing DC (one of the two), the background
// brush, the text and background colours, an optional vertical gradient background, the pen, the
// drawing position and origin, and the drawing lock with the codes of its last two takers. A part of
// CEngineWindow.
//
// Threads: drawing steps run on callers' threads and use the DCs only under the drawing lock (taken
// through CDrawLock, EngineWindow.h, which also checks that the window is not destroyed); the thread
// that owns the window sets the surface up (Attach) and tears it down (Release) under the same lock.
// The background of a new back buffer is put in by whichever thread first asks for the buffer, under
// a lock of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/FloatNarrowing.h"
#include "engine/base/SpinLock.h"
#include "platform/base/Types.h"

namespace Corv {

class CDrawingSurface {
    friend class CBlitLock;

public:
    // ---- The drawing lock (its owner codes are kept for diagnosis only) ----
    void Lock(int32_t owner);
    // One try; the owner code is written whether or not the lock is taken.
    bool TryLock(int32_t owner);
    void Unlock() { m_lock.Unlock(); }
    bool IsLocked() const { return m_lock.word.load(std::memory_order_acquire) != 0; }
    int32_t LockOwner() const { return m_lockOwner.load(std::memory_order_relaxed); }
    int32_t PreviousLockOwner() const { return m_lockPreviousOwner.load(std::memory_order_relaxed); }

    // ---- Set-up and teardown ----
    void OpenWindowDc(HWND window);
    // A 32-bit top-down DIB section of at least 1 x 1 pixels, compatible with the window's DC. Its
    // pixels are black, or unspecified when `toWrite` (the caller writes every one straight after).
    HBITMAP MakeSection(int32_t width, int32_t height, bool toWrite = false);
    // A 32-bit top-down DIB section (40-byte header, 1000 pixels per metre) for the DC, kept as the
    // DIB surface; null, and no DIB surface, for a size of 0 or less.
    HBITMAP MakeDibSurface(int32_t width, int32_t height, HDC dc, bool toWrite = false);
    // Whether a background brush is there to fill new pixels with.
    bool HasBrush() const { return m_brush != nullptr; }
    // Fills the strips a growth to width x height adds, within the room, with the brush; false
    // when its colour or the buffer's pixels cannot be read.
    bool FillNewStrips(int32_t width, int32_t height);
    // Takes the memory DC and the back buffer of width x height pixels (false when either is
    // missing): the buffer goes into the memory DC, `font` into both DCs, the buffer is filled with
    // the brush and both DCs take the colours and transparent text. The fill of a solid brush's
    // colour is put in when the buffer is first handed out (the memory DC, the current DC while it is
    // that one, the buffer or its bits), so a window that is never drawn into costs no pixel memory
    // for it.
    bool Attach(HDC memoryDc, HBITMAP backBuffer, HFONT font, int32_t width, int32_t height);
    // Gives every object back, deletes the memory DC, the back buffer and the brush and releases the
    // window's DC. Under the drawing lock, on the thread that owns the window.
    void Release(HWND window);
    // Paints the background of a whole new back buffer through `dc` (a gradient, say).
    using BackgroundPainter = void (*)(HDC dc, void* context);
    // Grows the back buffer's pixels to width x height: the new area is filled with the brush, or
    // with what `painter` paints when one is given. Within the buffer's room the brush fills the new
    // strips in place; beyond it (or with a painter) the buffer is replaced by a larger copy, with
    // room for at least `roomHeight` rows. False (the buffer stays) when the copy cannot be made.
    // Under the drawing lock.
    bool Grow(int32_t width, int32_t height, BackgroundPainter painter = nullptr, void* context = nullptr,
              int32_t roomHeight = 0);
    // Replaces the back buffer by one of exactly width x height pixels holding only the background
    // (the brush, or what `painter` paints): the old pixels are dropped, so it may be smaller. False
    // (the buffer stays) when the new one cannot be made. Under the drawing lock.
    bool Remake(int32_t width, int32_t height, BackgroundPainter painter = nullptr, void* context = nullptr);
    // Gives the back buffer's pixels back (a window that closed): a 1 x 1 buffer takes its place
    // (in the memory DC unless a bitmap of the program's is selected there), and the buffer holds no
    // pixels (PixelWidth and PixelHeight 0) until it grows again. False, the buffer kept, without a
    // back buffer or when the 1 x 1 one cannot be made. Under the drawing lock.
    bool ReleasePixels();
    // The size of the back buffer's pixels (0 x 0 without one): what the window holds of its
    // drawing. The buffer may have room for more rows (RoomHeight), which hold nothing until grown
    // into.
    int32_t PixelWidth() const { return m_pixelWidth; }
    // Whether the background Attach fills the back buffer with is still to be put in: nothing has
    // been handed the buffer yet.
    bool BackgroundPending() const { return m_fillPending.load(std::memory_order_acquire); }
    int32_t PixelHeight() const { return m_pixelHeight; }
    int32_t RoomHeight() const { return m_roomHeight; }

    // ---- DCs ----
    // Each hands out the DC with the pen position MoveDcTo last asked for already in it, and the
    // back buffer with its background in it (Attach).
    HDC WindowDc() const { return WithPosition(m_windowDc); }
    HDC MemoryDc() const { return WithPosition(Filled(m_memoryDc)); }
    HDC CurrentDc() const {
        return WithPosition(m_currentDc == m_memoryDc ? Filled(m_currentDc) : m_currentDc);
    }
    bool HasMemoryDc() const { return m_memoryDc != nullptr; }
    // The memory DC for measuring text only: no pixel is read or written through it, so the
    // background need not be in the back buffer yet.
    HDC MeasuringDc() const { return WithPosition(m_memoryDc); }
    HBITMAP BackBuffer() const { return Filled(m_backBuffer); }
    // The DIB surface: the back buffer's pixels (32-bit rows, top-down), null before it exists and
    // after the teardown. Written under the drawing lock.
    uint32_t* DibBits() const { return Filled(m_dibBits); }
    int32_t DibWidth() const { return m_dibWidth; }
    int32_t DibHeight() const { return m_dibHeight; }
    int32_t DibStride() const { return m_dibStride; }
    // Whether the window has a back buffer of its own to copy to the screen.
    bool HasBackBuffer() const {
        return m_windowDc != nullptr && m_memoryDc != nullptr && m_memoryDc != m_windowDc;
    }
    // Whether the current DC is the memory DC (without putting a kept move into it).
    bool MemoryDcCurrent() const { return m_currentDc != nullptr && m_currentDc == m_memoryDc; }
    void UseMemoryDc() { m_currentDc = WithPosition(m_memoryDc); }
    void UseWindowDc() { m_currentDc = WithPosition(m_windowDc); }
    // Whether the back buffer is the memory DC's bitmap (a program may select its own).
    bool OwnBufferSelected() const { return m_ownBufferSelected != 0; }
    void SetOwnBufferSelected(bool own) { m_ownBufferSelected = own ? 1 : 0; }
    // Copies the back buffer to the window DC over the window's client area; false when the copy
    // failed (true without a back buffer of its own).
    bool Flush(HWND window) const;
    // Selects the font into the window DC and, when it is another DC, into the memory DC.
    void SelectFont(HFONT font);
    void SetBkMode(int mode);

    // ---- Colours and the background ----
    COLORREF BgColor() const { return m_bgColor; }
    COLORREF TextColor() const { return m_textColor; }
    // The colour and the DCs' background colour.
    void SetBgColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetColors(COLORREF background, COLORREF text, bool defaults);
    bool UsesDefaultColors() const { return m_usingDefaultColors != 0; }
    HBRUSH Brush() const { return m_brush; }
    // Makes the brush of `colour` the background brush (the old one is deleted) and returns it.
    HBRUSH MakeBrush(COLORREF colour);
    // Makes the brush of `colour` the background brush, selects it into both DCs and sets their
    // background colour to it.
    void SelectBrush(COLORREF colour);
    bool HasGradient() const { return m_gradient != 0; }
    COLORREF GradientTop() const { return m_gradientTop; }
    COLORREF GradientBottom() const { return m_gradientBottom; }
    void SetGradient(COLORREF top, COLORREF bottom);
    void ClearGradient() { m_gradient = 0; }

    // ---- Pen, position and origin ----
    COLORREF PenColor() const { return m_penColor; }
    void SetPenColor(COLORREF colour) { m_penColor = colour; }
    int32_t PenWidth() const { return m_penWidth; }
    void SetPenWidth(int32_t width) { m_penWidth = width; }
    // The pen position: whole (the int one) and as the last move gave it (the double one, which
    // may lie past the int range or be no number: a line broken there). The int one follows the
    // double one while that is a number within the int range (it is its truncation).
    int32_t PosX() const { return m_posX; }
    int32_t PosY() const { return m_posY; }
    float PosXf() const { return NarrowToFloat(m_posXd); }
    float PosYf() const { return NarrowToFloat(m_posYd); }
    double PosXd() const { return m_posXd; }
    double PosYd() const { return m_posYd; }
    // Whether the int position is where the pen is (the double one a number within the int range).
    bool PosWhole() const {
        return m_posXd >= -2147483648.0 && m_posXd < 2147483648.0 && m_posYd >= -2147483648.0 &&
               m_posYd < 2147483648.0;
    }
    void SetPosition(int32_t x, int32_t y) {
        m_posX = x;
        m_posY = y;
        m_posXd = x;
        m_posYd = y;
    }
    void SetPositionF(double x, double y) {
        m_posXd = x;
        m_posYd = y;
    }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    void SetOrigin(int32_t x, int32_t y);
    // A failing GDI step is tried this often (at least once), with this pause after each failure.
    int32_t LineAttempts() const { return m_lineAttempts; }
    int32_t LinePauseMs() const { return m_linePauseMs; }
    void SetLineRetry(int32_t attempts, int32_t pauseMs) {
        m_lineAttempts = attempts;
        m_linePauseMs = pauseMs;
    }
    // Moves the current DC's position to (x, y) plus the origin. Under the drawing lock. The move
    // is kept here and reaches the DC when the DC is next handed out (or another becomes the
    // current one): a line that only moves the position on costs no platform call.
    void MoveDcTo(int32_t x, int32_t y) {
        // The DC's coordinates wrap as the platform's 32-bit ones do.
        const uint32_t dx = static_cast<uint32_t>(x) + static_cast<uint32_t>(m_originX);
        const uint32_t dy = static_cast<uint32_t>(y) + static_cast<uint32_t>(m_originY);
        m_dcMove.store(uint64_t{dx} << 32 | dy, std::memory_order_release);
    }
    // A line from the DC's position to (x, y) (plus the origin) with a pen of the pen width in the
    // colour (the pen colour when negative); retried. Under the drawing lock.
    void LineTo(int32_t x, int32_t y, int32_t colour);

private:
    // The blit lock: taken around each copy of the back buffer to the window (CBlitLock), yielding
    // between tries.
    void LockBlit();
    // Puts a kept move into the current DC; returns `dc`.
    HDC WithPosition(HDC dc) const {
        if (m_dcMove.load(std::memory_order_acquire) != kNoMove) ApplyDcMove();
        return dc;
    }
    void ApplyDcMove() const;
    // Puts the background Attach left in the back buffer, when it is still to be put in.
    void EnsureBackground() const {
        if (m_fillPending.load(std::memory_order_acquire)) FillBackground();
    }
    template <class T>
    T Filled(T value) const {
        EnsureBackground();
        return value;
    }
    // Puts the background in (once, whichever thread asks first; the others wait for it).
    void FillBackground() const;
    // Grow's and Remake's new buffer of width x room pixels: the old pixels copied to its top-left
    // when `keep`, the rest filled as they say.
    bool Replace(int32_t width, int32_t height, int32_t room, BackgroundPainter painter, void* context,
                 bool keep);
    void UnlockBlit() { m_blitLock.Unlock(); }

    alignas(128) SpinLock m_lock;
    alignas(128) SpinLock m_blitLock;
    std::atomic<int32_t> m_lockOwner{-1};  // written before the lock is held
    std::atomic<int32_t> m_lockPreviousOwner{-1};
    HDC m_windowDc = nullptr;
    HDC m_memoryDc = nullptr;
    HDC m_currentDc = nullptr;
    // A move of the current DC's position not yet made: x in the high half, y in the low one, or
    // kNoMove. Set under the drawing lock, taken by whichever thread next asks for a DC.
    static constexpr uint64_t kNoMove = ~uint64_t{0};
    mutable std::atomic<uint64_t> m_dcMove{kNoMove};
    HBITMAP m_backBuffer = nullptr;
    // The background Attach left to put in: its colour and the pixels it covers.
    mutable std::atomic<bool> m_fillPending{false};
    mutable std::mutex m_fillLock;
    COLORREF m_fillColor = 0;
    int32_t m_fillWidth = 0, m_fillHeight = 0;
    HGDIOBJ m_previousBitmap = nullptr;
    int32_t m_pixelWidth = 0, m_pixelHeight = 0;
    int32_t m_roomWidth = 0, m_roomHeight = 0;  // the back buffer's own size
    HBITMAP m_dibBitmap = nullptr;
    uint32_t* m_dibBits = nullptr;
    int32_t m_dibWidth = 0, m_dibHeight = 0, m_dibStride = 0;
    HGDIOBJ m_previousMemoryFont = nullptr;
    HGDIOBJ m_previousWindowFont = nullptr;
    uint8_t m_ownBufferSelected = 1;
    HBRUSH m_brush = nullptr;
    COLORREF m_bgColor = 0;
    COLORREF m_textColor = 0xFFFFFF;
    uint8_t m_usingDefaultColors = 0;
    uint8_t m_gradient = 0;
    COLORREF m_gradientTop = 0, m_gradientBottom = 0;
    COLORREF m_penColor = 0xFFFFFF;
    int32_t m_penWidth = 1;
    int32_t m_posX = 0, m_posY = 0;
    double m_posXd = 0, m_posYd = 0;
    int32_t m_originX = 0, m_originY = 0;
    int32_t m_lineAttempts = 250;
    int32_t m_linePauseMs = 0;
};

// Holds a surface's blit lock for one copy of the back buffer to the window.
class CBlitLock {
public:
    explicit CBlitLock(CDrawingSurface& surface) : m_surface(surface) { surface.LockBlit(); }
    ~CBlitLock() { m_surface.UnlockBlit(); }
    CBlitLock(const CBlitLock&) = delete;
    CBlitLock& operator=(const CBlitLock&) = delete;

private:
    CDrawingSurface& m_surface;
};

}  // namespace Corv

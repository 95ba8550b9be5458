// The device-context object behind an HDC. Internal to the platform layer's GDI and its text
// code (TextOut, DrawText), which reads the selected font, the colours and the background mode
// here and draws through AcquireDcTarget (DcTarget.h) or FillDcRect.
//
// Threads: a DC may be used from any thread; its state is guarded by its own lock, which is held
// only to read or change the state, never while drawing (drawing copies what it needs first).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/base/Types.h"

typedef struct _cairo_region cairo_region_t;

namespace Corv::Platform {

class CBitmapObject;
class CBrushObject;
class CLogicalFont;
class CPenObject;
class CWindowSurface;

enum class DcType : uint8_t {
    Memory,  // draws into its selected bitmap
    Window,  // draws into a window's client surface (GetDC, paint DCs)
    Screen,  // GetDC(NULL): reads the composited screen, drawing on it is discarded
};

// What a DC draws with. Copied whole by Snapshot; the objects are shared, never copied.
struct CDcState {
    std::shared_ptr<CPenObject> pen;        // never null (BLACK_PEN at start)
    std::shared_ptr<CBrushObject> brush;    // never null (WHITE_BRUSH at start)
    std::shared_ptr<CLogicalFont> font;     // never null (SYSTEM_FONT at start)
    std::shared_ptr<CBitmapObject> bitmap;  // memory DCs: never null (a 1 x 1 stock bitmap at start)
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;       // OPAQUE
    int stretchMode = 1;  // BLACKONWHITE
    POINT position{0, 0};
    // Clip region selected by SelectClipRgn (device coordinates), null for none.
    std::shared_ptr<const cairo_region_t> clip;
};

// What text calls read of a DC's state (a snapshot lighter than CDcState).
struct CDcTextState {
    std::shared_ptr<CLogicalFont> font;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
};

class CDcObject : public CHandleObject {
public:
    CDcObject(DcType type, HWND hwnd, std::shared_ptr<CWindowSurface> surface);
    ~CDcObject() override;

    static std::shared_ptr<CDcObject> Find(HDC dc);
    HDC Handle() const { return reinterpret_cast<HDC>(HandleValue()); }

    DcType Type() const { return m_type; }
    HWND Window() const { return m_hwnd; }
    // Window DCs: the surface drawn on; null for other DCs.
    const std::shared_ptr<CWindowSurface>& Surface() const { return m_surface; }
    // Paint DCs: the update rectangle in client coordinates (drawing outside it is dropped).
    void SetPaintClip(const RECT& rect);
    bool PaintClip(RECT* rect) const;

    CDcState Snapshot() const;
    CDcTextState TextSnapshot() const;
    // Counts the changes of what the DC draws into (its bitmap or its clip region), without the
    // lock: read it before a Snapshot, and the DC still draws into what the snapshot holds while
    // the count stays the same.
    uint32_t TargetChanges() const { return m_targetChanges.load(std::memory_order_acquire); }
    // Runs `change` on the state under the DC's lock.
    template <class F>
    auto Update(F&& change) {
        std::lock_guard guard(m_lock);
        const TargetMark mark{*this};
        return change(m_state);
    }

private:
    // Counts a change of the bitmap or clip region made while it lives (under the DC's lock).
    struct TargetMark {
        explicit TargetMark(CDcObject& dc)
            : dc(dc), bitmap(dc.m_state.bitmap.get()), clip(dc.m_state.clip.get()) {}
        ~TargetMark() {
            if (dc.m_state.bitmap.get() != bitmap || dc.m_state.clip.get() != clip)
                dc.m_targetChanges.fetch_add(1, std::memory_order_release);
        }
        CDcObject& dc;
        const CBitmapObject* bitmap;
        const cairo_region_t* clip;
    };

    const DcType m_type;
    const HWND m_hwnd;
    const std::shared_ptr<CWindowSurface> m_surface;
    mutable std::mutex m_lock;
    CDcState m_state;
    std::atomic<uint32_t> m_targetChanges{0};
    bool m_hasPaintClip = false;
    RECT m_paintClip{};
};

// Fills a rectangle (logical coordinates, right and bottom exclusive) with a colour, through the
// DC's clip. For the text code's opaque backgrounds and underlines. False for a bad DC.
bool FillDcRect(HDC dc, const RECT& rect, COLORREF color);

}  // namespace Corv::Platform

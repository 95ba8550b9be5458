// Direct access to the pixels a DC draws into, for a drawer that draws through the same DC again
// and again (a GDI+ graphics). What the DC draws into (its selected bitmap or its window's surface)
// and its clip are looked up once and kept while the DC keeps them, so that a call only checks the
// DC's count of target changes and takes the pixels' lock: no handle look-up, no copy of the DC's
// state, no allocation. The view of the pixels is kept too while they stay where they are (a
// bitmap's for good, a window's until it is resized), and an unlock marks only what was drawn as
// changed. Internal to the platform layer.
//
// Threads: one CDcPixels belongs to one drawer, used by one thread at a time. Between Lock and
// Unlock the pixels' lock is held (as a CCanvas holds it): no sends, no waits, no other DC locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/TargetView.h"

typedef struct _cairo_region cairo_region_t;

namespace Corv::Platform {

class CBitmapObject;
class CDcObject;
class CWindowSurface;

class CDcPixels {
public:
    explicit CDcPixels(HDC dc) : m_handle(dc) {}
    ~CDcPixels();
    CDcPixels(const CDcPixels&) = delete;
    CDcPixels& operator=(const CDcPixels&) = delete;

    // Locks the pixels; false (nothing held) when the DC is gone or draws on nothing it can show.
    bool Lock();
    // Marks the pixels of `drawn` (top-down picture coordinates, clipped here) changed when given,
    // and unlocks.
    void Unlock(const RECT* drawn);

    // Under Lock: the picture top-down (FirstRow is its top row wherever that lies in memory).
    uint8_t* FirstRow() const { return m_view.firstRow; }
    ptrdiff_t RowStep() const { return m_view.rowStep; }
    int Width() const { return m_view.width; }
    int Height() const { return m_view.height; }
    // The DC's clip as one rectangle within the picture; false when it is several.
    bool ClipRect(RECT* rect) const {
        *rect = m_clipRect;
        return m_clipOne;
    }

private:
    bool Refresh();
    // Under the lock: whether the kept view still shows the pixels, and the view made anew with
    // what follows from it.
    bool ViewCurrent() const;
    void MakeView();
    bool OneClipRect(RECT* rect) const;

    HDC m_handle;
    // What the DC drew into when last looked at; kept alive here so that a pointer compared with
    // the DC's own can never be a new object at an old address. A bitmap is held only from Lock
    // to Unlock: between calls the DC holds it while it keeps it selected (its count of target
    // changes tells), and one it let go of is freed with its pixels, not kept for a drawer that
    // may never draw again (a closed window's graphics).
    std::shared_ptr<CDcObject> m_dc;
    std::shared_ptr<CBitmapObject> m_bitmap;
    std::weak_ptr<CBitmapObject> m_keptBitmap;
    std::shared_ptr<CWindowSurface> m_window;
    std::shared_ptr<const cairo_region_t> m_clipRegion;
    std::vector<RECT> m_clip;  // the DC's clip and paint clip, unlimited by the picture's size
    bool m_clipAll = true;     // no clip at all

    uint32_t m_targetChanges = 0;  // the DC's count when last looked at

    std::mutex* m_mutex = nullptr;  // set only while m_dc is
    bool m_locked = false;
    bool m_viewKept = false;  // m_view was made for what is kept above
    CTargetView m_view;
    // Made with the view: whether it shows any pixels, and ClipRect's answer.
    bool m_viewUsable = false;
    bool m_clipOne = false;
    RECT m_clipRect{};
};

}  // namespace Corv::Platform

// What GDI's text calls need of a device context: its text state with the selected font resolved,
// and a Cairo context on its target for one drawing call. Internal to the platform layer's GDI.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/DcObject.h"
#include "platform/gdi/DcTarget.h"
#include "platform/gdi/FontInstance.h"

typedef struct _cairo cairo_t;

namespace Corv::Platform {

// Longest text a measuring or drawing call accepts (in characters or bytes): longer counts are
// refused before anything is read or allocated, and the extents of what is accepted fit in 32 bits.
constexpr int kMaxTextCount = 1 << 19;

// A rectangle from 64-bit edges, clamped so that it fits LONG with room to spare.
RECT TextBox(int64_t left, int64_t top, int64_t right, int64_t bottom);

struct CTextDc {
    CDcTextState state;
    std::shared_ptr<const CFontInstance> font;
};

// False (with the last error set) for a null, deleted or non-DC handle, or when no face exists.
bool OpenTextDc(HDC dc, CTextDc* out);

// A Cairo context on the DC's target for the length of one call, in the DC's logical coordinates
// and through its clip. Holds the target's lock: no sends or waits while it lives.
class CTextCanvas {
public:
    explicit CTextCanvas(HDC dc);
    ~CTextCanvas();
    CTextCanvas(const CTextCanvas&) = delete;
    CTextCanvas& operator=(const CTextCanvas&) = delete;

    // Null when the DC has nothing to draw on.
    cairo_t* Context() const { return m_cr; }
    // Limits further drawing to a logical rectangle as well.
    void ClipTo(const RECT& rect);
    // Adds a logical rectangle to what is reported as changed.
    void MarkDrawn(const RECT& rect);

private:
    HDC m_dc;
    CDcTarget m_target;
    cairo_t* m_cr = nullptr;
    RECT m_drawn{0, 0, 0, 0};
};

}  // namespace Corv::Platform

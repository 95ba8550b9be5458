// The graphics object: world transform, clip, containers and quality settings over a drawing
// target, and the Cairo context it draws with.
//
// Threads: one lock per graphics (CGpLock) serialises its state changes and drawing; the target's
// own lock (taken while acquired) serialises against other drawers of the same pixels. Lock order:
// graphics, then target; a pen's lock is taken under the graphics' for a copy of its state only.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/DcTarget.h"
#include "platform/gdiplus/PrecisePath.h"
#include "platform/gdiplus/internal/FastShape.h"
#include "platform/gdiplus/internal/GpLock.h"
#include "platform/gdiplus/internal/GpObject.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {

class CPathData;
class CBrushFill;
class CShapeRaster;
class CGpPen;
struct CPenState;

// A target's pixels, locked for drawing on them directly: 32-bit premultiplied, seen top-down.
struct CGpPixels {
    uint8_t* firstRow = nullptr;
    ptrdiff_t rowStep = 0;
    int width = 0, height = 0;
    int originX = 0, originY = 0;  // where the DC's (0, 0) lies
    RECT clip{};                   // the target's own clip, one rectangle within the pixels
};

// What a graphics draws into: pinned for the length of one drawing call.
class CGpTarget {
public:
    virtual ~CGpTarget() = default;
    virtual bool Acquire(CDcTarget* target) = 0;
    virtual void Release(CDcTarget* target) = 0;
    // The pixels for direct drawing; false (nothing held) when they cannot be had that way (a
    // clip of several rectangles, another pixel format): the caller draws through Cairo.
    virtual bool LockPixels(CGpPixels*) { return false; }
    // `drawn`: what was drawn, in the pixels' coordinates (null for nothing).
    virtual void UnlockPixels(const RECT* /*drawn*/) {}
};

// A DC's target, acquired through GDI for every call (follows bitmap changes of the DC).
std::unique_ptr<CGpTarget> MakeDcGpTarget(HDC dc);

class CGpGraphics : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Graphics;
    explicit CGpGraphics(std::unique_ptr<CGpTarget> target);
    ~CGpGraphics() override;

    // After the handle is deleted: lets go of the target (the DC's pixels and surface), the Cairo
    // context and the raster's memory at once, since a thread that drew with this graphics last
    // keeps the object (GpLookupKept) until it looks up another. Drawing calls that still reach it
    // find it gone (InvalidParameter).
    void Retire();

    GpStatus SetSmoothingMode(Gdiplus::SmoothingMode mode);
    GpStatus SetTextRenderingHint(Gdiplus::TextRenderingHint hint);
    Gdiplus::TextRenderingHint TextHint();
    GpStatus BeginContainer(Gdiplus::GraphicsContainer* id);
    GpStatus EndContainer(Gdiplus::GraphicsContainer id);
    GpStatus Translate(double dx, double dy, Gdiplus::MatrixOrder order);
    GpStatus Rotate(double degrees, Gdiplus::MatrixOrder order);
    GpStatus ResetTransform();
    GpStatus SetClipRect(double x, double y, double width, double height, Gdiplus::CombineMode mode);
    GpStatus ResetClip();

    GpStatus Fill(const CPathData& path, Gdiplus::FillMode mode, const CBrushFill& fill);
    GpStatus Stroke(const CPathData& path, const CPenState& pen);
    // The same for paths of double points: always cut to a box around the target first.
    GpStatus FillPrecise(const CPrecisePath& path, Gdiplus::FillMode mode, const CBrushFill& fill);
    GpStatus StrokePrecise(const CPrecisePath& path, const CPenState& pen);
    // Draws the shape with the coverage rasteriser when the graphics allows it (anti-aliased, a
    // world that is moved, turned or scaled alike in all directions and keeps the shape's kind,
    // clips that are one rectangle, pixels it can reach) and the shape
    // is one it draws exactly as Cairo would; *status is then the call's result. False, with
    // nothing drawn, when the shape must go through Fill or Stroke instead.
    bool DrawFast(const CFastShape& shape, const CFastPaint& paint, GpStatus* status);
    // DrawFast for a stroke with the pen of flat pointer `pen`, when it is a standard solid pen;
    // true with *status InvalidParameter when there is no such pen. The graphics keeps the pen it
    // stroked with last (pinned) and the paint its state makes while the pen's stamp is the same.
    bool StrokeFast(const CFastShape& shape, const void* pen, GpStatus* status);

    // Runs `paint` with a Cairo context whose user space is world space (for text). `paint`
    // returns a status; the range of what it draws is its own concern.
    template <class F>
    GpStatus Paint(F&& paint) {
        std::lock_guard guard(m_lock);
        if (!m_target) return Gdiplus::InvalidParameter;
        cairo_t* cr = BeginDraw();
        if (!cr) return Gdiplus::Win32Error;
        GpStatus status = paint(cr);
        EndDraw();
        return status;
    }

private:
    // A clip shape in GDI+ device space (pixel centres on integers).
    struct ClipShape {
        bool axisAligned;
        double left, top, right, bottom;  // when axis-aligned
        CPointD corners[4];               // otherwise
    };
    struct State {
        cairo_matrix_t base;   // from the enclosing containers to device
        cairo_matrix_t world;  // within the current container
        size_t baseClipCount;  // clips[0, baseClipCount) come from the enclosing containers
        std::vector<ClipShape> clips;
        Gdiplus::SmoothingMode smoothing;
        Gdiplus::TextRenderingHint textHint;
    };
    struct Container {
        Gdiplus::GraphicsContainer id;
        State saved;
    };

    // Under m_lock. BeginDraw acquires the target and readies m_cr (null when there is nothing to
    // draw on); EndDraw releases the target.
    cairo_t* BeginDraw();
    void EndDraw();
    bool AntiAliased() const {
        return m_state.smoothing == Gdiplus::SmoothingModeHighQuality ||
               m_state.smoothing == Gdiplus::SmoothingModeAntiAlias ||
               m_state.smoothing == Gdiplus::SmoothingModeAntiAlias8x8;
    }
    // What the rasteriser needs of the state: whether transform and clips let it draw, with the
    // world's transform to device space (a similarity) and its length scale.
    struct FastPlan {
        uint64_t stateVersion = 0;  // of the state it was made for (versions start at 1)
        bool usable = false;
        cairo_matrix_t total;
        double scale = 0;
    };

    // Under m_lock: the state for changing; every change of it goes through here, so that what is
    // kept from it (the fast plan) is made again.
    State& EditState() {
        ++m_stateVersion;
        return m_state;
    }
    // The solid pen last stroked with fast, and its paint for the state its stamp names.
    struct FastPen {
        uintptr_t handle = 0;
        std::shared_ptr<CGpPen> pen;
        uint64_t stamp = 0;  // pen stamps start at 1
        CFastPaint paint;
    };

    // Under m_lock: the plan for the current state, made when the state changed since last asked.
    const FastPlan& CurrentFastPlan() {
        if (m_fastPlan.stateVersion != m_stateVersion) MakeFastPlan();
        return m_fastPlan;
    }
    void MakeFastPlan();
    bool DrawFastLocked(const CFastShape& shape, const CFastPaint& paint, GpStatus* status);
    bool FastState(cairo_matrix_t* total, double* scale) const;
    RECT FastClip(const CGpPixels& pixels) const;
    void ApplyClip();
    GpStatus SetWorld(const cairo_matrix_t& world);
    template <class Path>
    GpStatus FillPath(const Path& path, Gdiplus::FillMode mode, const CBrushFill& fill);
    cairo_matrix_t Total() const;

    CGpLock m_lock;
    std::unique_ptr<CGpTarget> m_target;     // null once retired
    std::unique_ptr<CShapeRaster> m_raster;  // made by the first call that draws fast
    State m_state;                           // changed through EditState() only
    uint64_t m_stateVersion = 1;
    FastPlan m_fastPlan;
    FastPen m_fastPen;
    std::vector<Container> m_containers;
    Gdiplus::GraphicsContainer m_nextContainer = 1;
    uint64_t m_clipVersion = 1;

    // Drawing context, kept between calls while the target surface stays the same.
    CDcTarget m_acquired;
    cairo_t* m_cr = nullptr;
    cairo_matrix_t m_device;  // GDI+ device space -> surface (half-pixel shift, DC origin, flip)
    cairo_matrix_t m_total;   // world -> surface of the current call
    // What the clip of m_cr was built from.
    uint64_t m_appliedClipVersion = 0;
    cairo_region_t* m_appliedDcClip = nullptr;
    int m_appliedOriginX = 0, m_appliedOriginY = 0, m_appliedHeight = 0;
    bool m_appliedFlip = false;
};

// A graphics drawing straight onto a Cairo image surface (tests and benchmarks only; the surface
// must outlive the graphics).
GpStatus CreateGraphicsOnSurface(cairo_surface_t* surface, GpGraphics** graphics);

}  // namespace Corv::Platform

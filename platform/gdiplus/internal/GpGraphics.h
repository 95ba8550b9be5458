// The graphics object: world transform, clip, containers and quality settings over a drawing
// target, and the Cairo context it draws with.
//
// Threads: one mutex per graphics serialises its state changes and drawing; the target's own
// lock (taken while acquired) serialises against other drawers of the same pixels. Lock order:
// graphics, then target.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/DcTarget.h"
#include "platform/gdiplus/internal/GpObject.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {

class CPathData;
class CBrushFill;
struct CPenState;

// What a graphics draws into: pinned for the length of one drawing call.
class CGpTarget {
public:
    virtual ~CGpTarget() = default;
    virtual bool Acquire(CDcTarget* target) = 0;
    virtual void Release(CDcTarget* target) = 0;
};

// A DC's target, acquired through GDI for every call (follows bitmap changes of the DC).
std::unique_ptr<CGpTarget> MakeDcGpTarget(HDC dc);

class CGpGraphics : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Graphics;
    explicit CGpGraphics(std::unique_ptr<CGpTarget> target);
    ~CGpGraphics() override;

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

    // Runs `paint` with a Cairo context whose user space is world space (for text). `paint`
    // returns a status; the range of what it draws is its own concern.
    template <class F>
    GpStatus Paint(F&& paint) {
        std::lock_guard guard(m_lock);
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
    void ApplyClip();
    GpStatus SetWorld(const cairo_matrix_t& world);
    cairo_matrix_t Total() const;

    std::mutex m_lock;
    std::unique_ptr<CGpTarget> m_target;
    State m_state;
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

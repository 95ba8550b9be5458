/*
 * Keeps the drawing state of a graphics object (transform, clip, quality, nested containers) and
 * runs each fill and stroke on a Cairo context. State calls change this state under the object's
 * lock and leave the context alone. A draw call takes the same lock, and BeginDraw acquires the
 * target, brings clip and matrix up to date on the cached context and hands it out; EndDraw
 * releases the target again. A version number tells BeginDraw when the clip must be rebuilt. The
 * flat functions at the end look up the handle first, and the reference they get keeps the object
 * alive for the whole call.
 */
#include "platform/gdiplus/internal/GpGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/FarClip.h"
#include "platform/gdiplus/internal/GpBrush.h"
#include "platform/gdiplus/internal/GpPen.h"
#include "platform/gdiplus/internal/PathData.h"
#include "platform/gdiplus/internal/Stroker.h"
#include "platform/gdiplus/raster/ShapeRaster.h"

namespace Corv::Platform {
namespace {

using namespace Gdiplus;

constexpr double kPi = 3.14159265358979323846;

// A zero determinant cannot be inverted, and Cairo puts a context into a lasting error state when
// it is given such a matrix. The determinant is tested for overflow as well, since finite entries
// can still multiply to infinity.
bool MatrixUsable(const cairo_matrix_t& m) {
    double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
           std::isfinite(m.x0) && std::isfinite(m.y0) && std::isfinite(det) && det != 0;
}

// Draws straight into an image surface, with no DC behind it. It holds its own reference, so the
// surface outlives the caller's. Acquire fills in the surface alone; origin, flip and clip stay as
// BeginDraw reset them.
class CSurfaceTarget : public CGpTarget {
public:
    explicit CSurfaceTarget(cairo_surface_t* surface) : m_surface(cairo_surface_reference(surface)) {}
    ~CSurfaceTarget() override { cairo_surface_destroy(m_surface); }
    bool Acquire(CDcTarget* target) override {
        target->surface = m_surface;
        return true;
    }
    void Release(CDcTarget*) override {}
    // Both accepted formats use 32 bits per pixel. The flush must come before the data pointer is
    // used, so that drawing still pending in Cairo reaches the memory first.
    bool LockPixels(CGpPixels* pixels) override {
        const cairo_format_t format = cairo_image_surface_get_format(m_surface);
        if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
        cairo_surface_flush(m_surface);
        pixels->firstRow = cairo_image_surface_get_data(m_surface);
        pixels->rowStep = cairo_image_surface_get_stride(m_surface);
        pixels->width = cairo_image_surface_get_width(m_surface);
        pixels->height = cairo_image_surface_get_height(m_surface);
        pixels->clip = RECT{0, 0, pixels->width, pixels->height};
        // Cairo gives a null data pointer for a surface that has been finished, and the lock then
        // fails.
        return pixels->firstRow != nullptr;
    }
    // Cairo must be told which pixels were written behind its back. A null rectangle marks
    // nothing.
    void UnlockPixels(const RECT* drawn) override {
        if (drawn)
            cairo_surface_mark_dirty_rectangle(m_surface, drawn->left, drawn->top, drawn->right - drawn->left,
                                               drawn->bottom - drawn->top);
    }

private:
    cairo_surface_t* m_surface;
};

std::shared_ptr<CGpGraphics> FindGraphics(GpGraphics* graphics) {
    return GpLookup<CGpGraphics>(graphics);
}

}  // namespace

CGpGraphics::CGpGraphics(std::unique_ptr<CGpTarget> target) : CGpObject(kType), m_target(std::move(target)) {
    cairo_matrix_init_identity(&m_state.base);
    cairo_matrix_init_identity(&m_state.world);
    m_state.baseClipCount = 0;
    m_state.smoothing = SmoothingModeDefault;
    m_state.textHint = TextRenderingHintSystemDefault;
    cairo_matrix_init_identity(&m_device);
    cairo_matrix_init_identity(&m_total);
}

CGpGraphics::~CGpGraphics() {
    if (m_cr) cairo_destroy(m_cr);
    if (m_appliedDcClip) cairo_region_destroy(m_appliedDcClip);
}

// Lets go of the target and the Cairo objects once the handle is gone. The lock makes it wait for
// a drawing call in progress. A thread that looked the object up earlier may still call in
// afterwards; the drawing methods then find m_target null and return InvalidParameter.
void CGpGraphics::Retire() {
    std::lock_guard guard(m_lock);
    m_target.reset();
    m_raster.reset();
    m_fastPen = FastPen{};
    if (m_cr) cairo_destroy(m_cr);
    // Cleared because the destructor runs later and would otherwise destroy the same context
    // twice.
    m_cr = nullptr;
    if (m_appliedDcClip) cairo_region_destroy(m_appliedDcClip);
    m_appliedDcClip = nullptr;
}

GpStatus CGpGraphics::SetSmoothingMode(SmoothingMode mode) {
    // The valid modes run without gaps from 0 to 5, so two comparisons are enough;
    // SmoothingModeInvalid (-1) is refused.
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return InvalidParameter;
    std::lock_guard guard(m_lock);
    EditState().smoothing = mode;
    return Ok;
}

GpStatus CGpGraphics::SetTextRenderingHint(TextRenderingHint hint) {
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return InvalidParameter;
    std::lock_guard guard(m_lock);
    EditState().textHint = hint;
    return Ok;
}

TextRenderingHint CGpGraphics::TextHint() {
    std::lock_guard guard(m_lock);
    return m_state.textHint;
}

// Maps world units to target pixels before BeginDraw's device matrix. cairo_matrix_multiply
// applies its second argument to points first, so world comes before base. The caller must hold
// the lock.
cairo_matrix_t CGpGraphics::Total() const {
    cairo_matrix_t total;
    cairo_matrix_multiply(&total, &m_state.world, &m_state.base);
    return total;
}

// The id must not be null; the flat function checks that. The clips themselves do not change here,
// so the clip version stays as it is.
GpStatus CGpGraphics::BeginContainer(GraphicsContainer* id) {
    std::lock_guard guard(m_lock);
    *id = m_nextContainer++;
    m_containers.push_back({*id, m_state});
    // Taken before base is overwritten. Moving the whole transform into base and resetting world
    // leaves the mapping unchanged, while later resets can go back no further than this point.
    const cairo_matrix_t total = Total();
    State& state = EditState();
    state.base = total;
    cairo_matrix_init_identity(&state.world);
    // Clips below this count belong to the enclosing levels; Replace and ResetClip cut the list
    // back to it and no further.
    state.baseClipCount = state.clips.size();
    return Ok;
}

GpStatus CGpGraphics::EndContainer(GraphicsContainer id) {
    std::lock_guard guard(m_lock);
    // Searches from the innermost container outwards. With containers 1, 2 and 3 open, ending 2
    // restores the state saved when 2 began and shrinks the list to container 1, so 3 ends too. An
    // unknown or already ended id changes nothing.
    for (size_t i = m_containers.size(); i-- > 0;) {
        if (m_containers[i].id != id) continue;
        EditState() = m_containers[i].saved;
        m_containers.resize(i);
        // The version moves forward even though an older clip list returns, because the context
        // may still carry the container's clip.
        ++m_clipVersion;
        return Ok;
    }
    return InvalidParameter;
}

// The caller holds the lock. The new world is checked alone and combined with base, since two
// usable matrices can overflow when multiplied. On failure the old transform stays in force.
GpStatus CGpGraphics::SetWorld(const cairo_matrix_t& world) {
    cairo_matrix_t total;
    cairo_matrix_multiply(&total, &world, &m_state.base);
    if (!MatrixUsable(world) || !MatrixUsable(total)) return ValueOverflow;
    EditState().world = world;
    return Ok;
}

// The order matters once the world is rotated. With a world of 90 degrees, prepending (10, 0)
// sends the origin to (10, 0) and then to (0, 10); appending it sends the origin to (10, 0).
GpStatus CGpGraphics::Translate(double dx, double dy, MatrixOrder order) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return InvalidParameter;
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return InvalidParameter;
    std::lock_guard guard(m_lock);
    cairo_matrix_t op, result;
    cairo_matrix_init_translate(&op, dx, dy);
    // Prepend: the new operation applies to points before the existing transform.
    if (order == MatrixOrderPrepend)
        cairo_matrix_multiply(&result, &op, &m_state.world);
    else
        cairo_matrix_multiply(&result, &m_state.world, &op);
    return SetWorld(result);
}

// The angle is reduced to less than one full turn before the conversion to radians, which keeps
// large angles accurate: 450 becomes 90, and -450 becomes -90.
GpStatus CGpGraphics::Rotate(double degrees, MatrixOrder order) {
    if (!std::isfinite(degrees)) return InvalidParameter;
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return InvalidParameter;
    std::lock_guard guard(m_lock);
    cairo_matrix_t op, result;
    // y grows downwards, so a positive angle turns clockwise on the screen.
    cairo_matrix_init_rotate(&op, std::fmod(degrees, 360.0) * kPi / 180.0);
    if (order == MatrixOrderPrepend)
        cairo_matrix_multiply(&result, &op, &m_state.world);
    else
        cairo_matrix_multiply(&result, &m_state.world, &op);
    return SetWorld(result);
}

// Only world is reset. Inside a container the transform goes back to the one in force when the
// container began, because base stays.
GpStatus CGpGraphics::ResetTransform() {
    std::lock_guard guard(m_lock);
    cairo_matrix_init_identity(&EditState().world);
    return Ok;
}

// Corners are stored already transformed by the current total, so later transforms do not move the
// clip. The device matrix is left out and applied in ApplyClip, so the clip still follows a change
// of origin or flip.
GpStatus CGpGraphics::SetClipRect(double x, double y, double width, double height, CombineMode mode) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return InvalidParameter;
    if (mode != CombineModeReplace && mode != CombineModeIntersect) return NotImplemented;
    std::lock_guard guard(m_lock);
    cairo_matrix_t total = Total();
    ClipShape clip{};
    double xs[4] = {x, x + width, x + width, x};
    double ys[4] = {y, y, y + height, y + height};
    for (int i = 0; i < 4; ++i) {
        clip.corners[i] = {xs[i], ys[i]};
        cairo_matrix_transform_point(&total, &clip.corners[i].x, &clip.corners[i].y);
        // A corner beyond the drawable range is pulled in to its edge (still outside every surface),
        // where Cairo's fixed-point coordinates would wrap: a huge clip keeps everything, not nothing.
        clip.corners[i].x = std::clamp(clip.corners[i].x, -kGpDrawableRange, kGpDrawableRange);
        clip.corners[i].y = std::clamp(clip.corners[i].y, -kGpDrawableRange, kGpDrawableRange);
    }
    // True for scaling, mirroring and translation only. A quarter turn also gives an upright
    // rectangle but has nonzero xy and yx, so it takes the polygon route in ApplyClip.
    clip.axisAligned = total.xy == 0 && total.yx == 0;
    // Corners 0 and 2 are opposite each other. Min and max put them in order when the size is
    // negative or the transform mirrors: x 10 with width -4 gives left 6 and right 10.
    clip.left = std::min(clip.corners[0].x, clip.corners[2].x);
    clip.right = std::max(clip.corners[0].x, clip.corners[2].x);
    clip.top = std::min(clip.corners[0].y, clip.corners[2].y);
    clip.bottom = std::max(clip.corners[0].y, clip.corners[2].y);
    State& state = EditState();
    // Drops only the clips set at this container level. Those of the enclosing levels stay and
    // keep limiting the new one.
    if (mode == CombineModeReplace) state.clips.resize(state.baseClipCount);
    state.clips.push_back(clip);
    ++m_clipVersion;
    return Ok;
}

GpStatus CGpGraphics::ResetClip() {
    std::lock_guard guard(m_lock);
    State& state = EditState();
    state.clips.resize(state.baseClipCount);
    ++m_clipVersion;
    return Ok;
}

// Call with the lock held and m_target set. A non-null result must be followed by EndDraw; after a
// null result nothing is left acquired.
cairo_t* CGpGraphics::BeginDraw() {
    m_acquired = CDcTarget{};
    if (!m_target->Acquire(&m_acquired)) return nullptr;
    cairo_surface_t* surface = m_acquired.surface;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        // Acquire has succeeded by now, so the target must be released before giving up.
        EndDraw();
        return nullptr;
    }
    // A context that hit an error stays in error: start a new one.
    if (!m_cr || cairo_get_target(m_cr) != surface || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        if (m_cr) cairo_destroy(m_cr);
        m_cr = cairo_create(surface);
        // A new context starts without any clip, so the record of what was applied to the old one
        // no longer holds.
        m_appliedClipVersion = 0;
    }
    int height = cairo_image_surface_get_height(surface);
    // GDI+ puts pixel centres on integer coordinates; Cairo on the halves.
    bool flip = m_acquired.flipY;
    // Without a flip and with origin 3, coordinate 0 maps to 3.5, the centre of pixel 3. With a
    // flip, height 100 and origin 0, y = 0 maps to 99.5, the centre of the bottom row, and y = 1
    // to 98.5, one row up.
    cairo_matrix_init(&m_device, 1, 0, 0, flip ? -1 : 1, m_acquired.originX + 0.5,
                      flip ? height - m_acquired.originY - 0.5 : m_acquired.originY + 0.5);
    // Everything ApplyClip depends on is compared here, so repeated drawing does not rebuild the
    // clip. The height counts because the flipped device matrix is built from it. A new input to
    // ApplyClip must be added to this test and to the values recorded below.
    bool clipCurrent = m_appliedClipVersion == m_clipVersion && m_appliedOriginX == m_acquired.originX &&
                       m_appliedOriginY == m_acquired.originY && m_appliedFlip == flip &&
                       m_appliedHeight == height && cairo_region_equal(m_appliedDcClip, m_acquired.clip);
    if (!clipCurrent) {
        ApplyClip();
        m_appliedClipVersion = m_clipVersion;
        m_appliedOriginX = m_acquired.originX;
        m_appliedOriginY = m_acquired.originY;
        m_appliedFlip = flip;
        m_appliedHeight = height;
        if (m_appliedDcClip) cairo_region_destroy(m_appliedDcClip);
        // A copy is kept because EndDraw clears m_acquired, and the next draw needs this region to
        // compare with.
        m_appliedDcClip = m_acquired.clip ? cairo_region_copy(m_acquired.clip) : nullptr;
    }
    cairo_matrix_t total = Total();
    cairo_matrix_multiply(&m_total, &total, &m_device);
    // Matrix and antialiasing are set after the clip step on purpose: ApplyClip leaves the device
    // matrix and CAIRO_ANTIALIAS_NONE behind.
    cairo_set_matrix(m_cr, &m_total);
    cairo_set_antialias(m_cr, AntiAliased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    return m_cr;
}

void CGpGraphics::EndDraw() {
    m_target->Release(&m_acquired);
    m_acquired = CDcTarget{};
}

// Rebuilds the whole clip from nothing, since cairo_clip can only narrow the current one. The DC
// region comes first, then each stored shape cuts it further. It changes the matrix and
// antialiasing of the context, which BeginDraw sets again afterwards.
void CGpGraphics::ApplyClip() {
    cairo_reset_clip(m_cr);
    // Clips are regions: a pixel is in when its centre is, with no partial coverage.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    // The DC region is in surface pixels, so it is added without any transform.
    cairo_identity_matrix(m_cr);
    if (m_acquired.clip) {
        cairo_new_path(m_cr);
        int n = cairo_region_num_rectangles(m_acquired.clip);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(m_acquired.clip, i, &r);
            cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
        }
        // An empty region adds no rectangles, and clipping to the empty path then hides
        // everything, as it should.
        cairo_clip(m_cr);
    }
    // The stored shapes have the world transform in them already and need only origin, flip and
    // the half-pixel shift.
    cairo_set_matrix(m_cr, &m_device);
    for (const ClipShape& clip : m_state.clips) {
        cairo_new_path(m_cr);
        if (clip.axisAligned) {
            // Pixels whose centres lie in [left, right) x [top, bottom).
            double l = std::ceil(clip.left), r = std::ceil(clip.right);
            // For example, top 2.3 and bottom 5 round up to 3 and 5, which keeps rows 3 and 4. The
            // rectangle then runs from 2.5 to 4.5, and the half-pixel shift of the device matrix
            // puts its edges exactly on pixel borders.
            double t = std::ceil(clip.top), b = std::ceil(clip.bottom);
            // When no pixel centre lies inside, no rectangle is added, and the clip below hides
            // everything.
            if (r > l && b > t) cairo_rectangle(m_cr, l - 0.5, t - 0.5, r - l, b - t);
        } else {
            cairo_move_to(m_cr, clip.corners[0].x, clip.corners[0].y);
            for (int i = 1; i < 4; ++i) cairo_line_to(m_cr, clip.corners[i].x, clip.corners[i].y);
            cairo_close_path(m_cr);
        }
        cairo_clip(m_cr);
    }
}

namespace {

// Cuts `path` to a box around the surface of `cr` and makes it Cairo's path, made in the clipped
// path's own space (the world moved by its origin), the matrix of `cr` put back to `total` for the
// brush; false when the cut is refused.
template <class Path>
bool EmitClipped(cairo_t* cr, const Path& path, const cairo_matrix_t& total) {
    CClipBox box;
    CClippedPath clipped;
    // The path is cut using `total`, so the matrix of `cr` must still equal it when the
    // translation below is added.
    if (!FarClipBox(cr, kGpFarClipMargin, &box) || !ClipFarPath(path, total, box, FarClipUse::Fill, &clipped))
        return false;
    cairo_translate(cr, clipped.origin.x, clipped.origin.y);
    clipped.path.Emit(cr);
    // Cairo stores path points already transformed, so changing the matrix now does not move the
    // path.
    cairo_set_matrix(cr, &total);
    return true;
}

// Makes the path Cairo's: as it is while it lies within the drawable range, else cut (precise
// paths always are). False when the cut is refused.
bool EmitPath(cairo_t* cr, const CPathData& path, const cairo_matrix_t& total) {
    if (!path.WithinRange(total, kGpDrawableRange)) return EmitClipped(cr, path, total);
    path.Emit(cr);
    return true;
}
bool EmitPath(cairo_t* cr, const CPrecisePath& path, const cairo_matrix_t& total) {
    return EmitClipped(cr, path, total);
}

}  // namespace

template <class Path>
GpStatus CGpGraphics::FillPath(const Path& path, FillMode mode, const CBrushFill& fill) {
    if (mode != FillModeAlternate && mode != FillModeWinding) return InvalidParameter;
    std::lock_guard guard(m_lock);
    // The target is null once Retire has run, which can happen between the caller's look-up and
    // this lock.
    if (!m_target) return InvalidParameter;
    cairo_t* cr = BeginDraw();
    if (!cr) return Win32Error;
    const GpStatus status = EmitPath(cr, path, m_total) ? Ok : ValueOverflow;
    if (status == Ok) {
        cairo_set_fill_rule(cr,
                            mode == FillModeAlternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        fill.Apply(cr);
        cairo_fill(cr);
    }
    EndDraw();
    return status;
}

GpStatus CGpGraphics::Fill(const CPathData& path, FillMode mode, const CBrushFill& fill) {
    return FillPath(path, mode, fill);
}

GpStatus CGpGraphics::FillPrecise(const CPrecisePath& path, FillMode mode, const CBrushFill& fill) {
    return FillPath(path, mode, fill);
}

// Follows the same cycle as FillPath, with the stroker doing both path and paint. Its status is
// returned only after EndDraw, so a failed stroke also releases the target.
GpStatus CGpGraphics::Stroke(const CPathData& path, const CPenState& pen) {
    std::lock_guard guard(m_lock);
    if (!m_target) return InvalidParameter;
    cairo_t* cr = BeginDraw();
    if (!cr) return Win32Error;
    GpStatus status = StrokeOnCairo(cr, path, pen, m_total);
    EndDraw();
    return status;
}

GpStatus CGpGraphics::StrokePrecise(const CPrecisePath& path, const CPenState& pen) {
    std::lock_guard guard(m_lock);
    if (!m_target) return InvalidParameter;
    cairo_t* cr = BeginDraw();
    if (!cr) return Win32Error;
    GpStatus status = StrokePreciseOnCairo(cr, path, pen, m_total);
    EndDraw();
    return status;
}

// The output is cleared before the other checks, so a refused surface or a library that is not
// started leaves the caller with null. Only image surfaces are taken, because BeginDraw refuses to
// draw on anything else. The caller keeps its own reference to the surface.
GpStatus CreateGraphicsOnSurface(cairo_surface_t* surface, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return GpRegister(std::make_shared<CGpGraphics>(std::make_unique<CSurfaceTarget>(surface)), graphics);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;
using namespace Gdiplus;

// The reference in `g` keeps the object alive after its handle is removed, so it can still be
// retired. If two threads delete the same graphics, both may find it, but the second removal fails
// and returns InvalidParameter.
GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    auto g = FindGraphics(graphics);
    if (!g) return InvalidParameter;
    // Only the call that removed the handle retires the graphics.
    const GpStatus status = GpDeleteObject(graphics, GpObjectType::Graphics);
    if (status == Ok) g->Retire();
    return status;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    auto g = FindGraphics(graphics);
    return g ? g->SetSmoothingMode(mode) : InvalidParameter;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
    auto g = FindGraphics(graphics);
    return g ? g->SetTextRenderingHint(hint) : InvalidParameter;
}

// The null check belongs here because BeginContainer writes the id without testing the pointer.
GpStatus GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state) {
    auto g = FindGraphics(graphics);
    if (!g || !state) return InvalidParameter;
    return g->BeginContainer(state);
}

GpStatus GdipEndContainer(GpGraphics* graphics, GraphicsContainer state) {
    auto g = FindGraphics(graphics);
    return g ? g->EndContainer(state) : InvalidParameter;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
    auto g = FindGraphics(graphics);
    return g ? g->Translate(dx, dy, order) : InvalidParameter;
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
    auto g = FindGraphics(graphics);
    return g ? g->Rotate(angle, order) : InvalidParameter;
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
    auto g = FindGraphics(graphics);
    return g ? g->ResetTransform() : InvalidParameter;
}

// Coordinates widen from REAL to double here, so adding two finite values, such as x + width,
// cannot overflow in SetClipRect.
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
    auto g = FindGraphics(graphics);
    return g ? g->SetClipRect(x, y, width, height, mode) : InvalidParameter;
}

GpStatus GdipResetClip(GpGraphics* graphics) {
    auto g = FindGraphics(graphics);
    return g ? g->ResetClip() : InvalidParameter;
}

// DrawOptions: the per-call record of every anti-aliased shape: its geometry, the options read
// from the caller's keyword chain and the colour argument, and the GDI+ state of the call (the
// rotation container). Built on the caller's stack right after the option chain is flattened, read
// once (Read), then used by the shape's worker (draw/ShapePainter.h) to place its gradients and
// make its pen and brush.
#pragma once

#include <cstdint>

#include "core/Point.h"
#include "core/RgbColor.h"
#include "draw/GradientGeometry.h"
#include "draw/LineStyles.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"

namespace Corv {

struct DrawTarget;
struct GraphicsHolder;

// How the colour argument of a shape call is used: the fill (an outline only when the options ask
// for one) or the pen (stroked only).
enum class ShapeMode : int32_t { Filled = 1, Outline = 2 };

class DrawOptions {
public:
    struct Quadrangle {
        CfPointf corners[4];
    };
    struct Triangle {
        CfPointf corners[3];
    };

    DrawOptions(const DrawTarget* target, const Quadrangle& shape, ShapeMode mode);
    DrawOptions(const DrawTarget* target, const Triangle& shape, ShapeMode mode);
    DrawOptions(const DrawTarget* target, int32_t x, int32_t y, int32_t width, int32_t height,
                ShapeMode mode);
    DrawOptions(const DrawTarget* target, float x, float y, float width, float height, ShapeMode mode);
    DrawOptions(const DrawTarget* target, CfPointf* points, int32_t count, ShapeMode mode);
    // Ends the rotation container when one is still open.
    ~DrawOptions() { EndContainer(); }
    DrawOptions(const DrawOptions&) = delete;
    DrawOptions& operator=(const DrawOptions&) = delete;

    // Fills every option field from the flattened options and the colour argument. Called once,
    // right after construction, before any lock is taken.
    void Read(const kwTable& options, const RgbColor2& colour);

    // Box shapes, when rotated: the centre, and drawOrigin (and intOrigin) made relative to it.
    void BeginRotation();
    // Box shapes, when rotated: a GDI+ container turned by the angle about the centre. Opened by the
    // painter under the window's drawing lock, so that no other drawing thread of the window draws
    // in the turned world.
    void OpenContainer();
    // Corners and point lists, when rotated: every point turned in place about the explicit centre
    // or the mean of the points (no container).
    void RotatePoints(CfPointf* points, int count);
    // The same in double precision (the shapes past the drawable range).
    void RotatePoints(PointD* points, int count);
    // Ends the rotation container opened by BeginRotation (a failure goes to the holder).
    void EndContainer();

    // The geometry of the shape.
    bool integerGeometry = false;    // intOrigin moves together with drawOrigin
    bool reachesEverywhere = false;  // a shape past the drawable range: it may reach any pixel
    bool centreKnown = false;
    bool containerOpen = false;
    CfPointf origin;
    int32_t pointCount = 0;
    CfPointf* points = nullptr;  // the caller's list (rotation rewrites it in place)
    CfPointf centre;             // rotation centre: setCentre when given, else boxCentre
    CfPointf boxCentre;          // middle of the box, or mean of the points
    ShapeMode mode;
    const DrawTarget* window = nullptr;
    GraphicsHolder* graphics = nullptr;

    // The options.
    int32_t startCap = kCapNotSet, endCap = kCapNotSet;
    float angleRad = 0;
    float angleDeg = 0;
    CfPointf setCentre;
    bool hasSetCentre = false;
    float penWidth = 1;
    bool rotated = false;
    bool fillGradient = false;
    bool penGradient = false;
    bool outlineOnFill = false;
    Gdiplus::ARGB fillColor1 = 0xFF000000, fillColor2 = 0xFF000000;
    Gdiplus::ARGB penColor1 = 0xFF000000, penColor2 = 0xFF000000;
    CfPointf size;
    int32_t intOrigin[2] = {0, 0};
    CfPointf drawOrigin;
    float fillGradientAngle = 0;  // radians; 0 runs from top to bottom
    float penGradientAngle = 0;
    float fillWindowGradientAngle = 0;  // radians, already turned by +90 degrees for GDI+
    float penWindowGradientAngle = 0;
    bool fillWindowGradient = false;
    bool penWindowGradient = false;
    CfPointf corners[4];
    int32_t cornerCount = 0;  // the corners given (triangles and quadrangles)
    GradientLine fillGradientLine;
    float fillWindowRect[4] = {0, 0, 0, 0};  // x, y, width, height
    GradientLine penGradientLine;
    float penWindowRect[4] = {0, 0, 0, 0};
    int32_t join = kJoinNotSet;
    uint32_t containerState = 0;

    // Whether the fill or the pen needs a gradient line of the shape (a gradient that is not laid
    // over a window rectangle).
    bool NeedsFillLine() const { return fillGradient && !fillWindowGradient; }
    bool NeedsPenLine() const { return penGradient && !penWindowGradient; }
    // Whether the rotation can be applied: no rotation, or a finite angle and centre.
    bool RotationFinite() const;
    // The canvas pixels the shape can reach, pen, joins and curves included (generously: it only
    // decides how far the back buffer must reach). turnedWorld: the box is drawn in the rotation
    // container, which turns it about the centre.
    RECT Reach(bool turnedWorld) const;

private:
    DrawOptions(const DrawTarget* target, ShapeMode shapeMode);
};

// Whether an outline call's options ask for the filled shape instead (kw::Filled, read through its
// low byte; DrawOptions::Read does not read it).
bool FilledAsked(const kwTable& options);

}  // namespace Corv

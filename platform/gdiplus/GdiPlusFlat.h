// The GDI+ flat functions of the platform layer, drawn with Cairo.
//
// Conventions kept from the original interface: world units are pixels; angles are degrees,
// clockwise on the screen from the +x axis (arc angles are polar: the ray at that angle); pixel
// centres lie on integer coordinates; "Prepend" transform operations apply to points first; a
// cardinal spline with tension t has the Bezier controls P[i] +- t * (P[i+1] - P[i-1]) / 3, and the
// calls without a tension use 0.5.
//
// Every function returns a status and never throws. Null, deleted or foreign objects give
// InvalidParameter; non-finite coordinates, sizes, angles or tensions give InvalidParameter and
// draw nothing. Shapes reaching past the drawable range (about 4 million pixels from the origin
// after the transform) are cut to a box around the target first and draw what lies in it; those
// with a curve reaching past 2^40 pixels, and pens too wide to hide the cut ends, give
// ValueOverflow and draw nothing. Objects may be used from any thread; one graphics object draws
// for one thread at a time (others wait).
#pragma once

#include <cstddef>

#include "platform/gdiplus/GdiPlusTypes.h"

struct LOGFONTW;

namespace Gdiplus {
// Starts the library (version 1; counted). Objects can only be created while it is started.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
}  // namespace Gdiplus

void* GdipAlloc(size_t size);
void GdipFree(void* ptr);

// ---- Graphics -------------------------------------------------------------------------------
// Draws into whatever the DC draws into at the time of each call (its selected bitmap or its
// window), through the DC's clip region. The DC must outlive the graphics.
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint hint);
// A container saves the transform, clip and quality settings; inside it, the transform and clip
// start from the enclosing ones. Ending a container also ends the containers begun inside it.
GpStatus GdipBeginContainer2(GpGraphics* graphics, Gdiplus::GraphicsContainer* state);
GpStatus GdipEndContainer(GpGraphics* graphics, Gdiplus::GraphicsContainer state);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, Gdiplus::REAL dx, Gdiplus::REAL dy,
                                     GpMatrixOrder order);
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, Gdiplus::REAL angle, GpMatrixOrder order);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
// The rectangle is in world coordinates and is fixed on the device when set (later transforms do
// not move it). Replace and Intersect are supported.
GpStatus GdipSetClipRect(GpGraphics* graphics, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                         Gdiplus::REAL height, Gdiplus::CombineMode mode);
GpStatus GdipResetClip(GpGraphics* graphics);

// ---- Pens -----------------------------------------------------------------------------------
// Units: UnitWorld (scaled by the transform) or UnitPixel. Widths below one device pixel draw one
// pixel wide. Defaults: flat caps, miter join, miter limit 10.
GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, Gdiplus::REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
// A solid colour in place of whatever the pen painted with; a width as GdipCreatePen1 takes it.
GpStatus GdipSetPenColor(GpPen* pen, Gdiplus::ARGB color);
GpStatus GdipSetPenWidth(GpPen* pen, Gdiplus::REAL width);
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join);
GpStatus GdipSetPenMiterLimit(GpPen* pen, Gdiplus::REAL miterLimit);
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap);
// The pen keeps its own copy of the cap.
GpStatus GdipSetPenCustomStartCap(GpPen* pen, GpCustomLineCap* cap);
GpStatus GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap);

// ---- Line caps ------------------------------------------------------------------------------
// Cap shapes are in pen widths: y points outward along the line, the end point is the origin.
GpStatus GdipCreateAdjustableArrowCap(Gdiplus::REAL height, Gdiplus::REAL width, BOOL isFilled,
                                      GpAdjustableArrowCap** cap);
GpStatus GdipCreateCustomLineCap(GpPath* fillPath, GpPath* strokePath, GpLineCap baseCap,
                                 Gdiplus::REAL baseInset, GpCustomLineCap** cap);
GpStatus GdipDeleteCustomLineCap(GpCustomLineCap* cap);

// ---- Brushes --------------------------------------------------------------------------------
GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, Gdiplus::ARGB color1,
                             Gdiplus::ARGB color2, GpWrapMode wrapMode, GpLineGradient** brush);
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, Gdiplus::ARGB color1,
                              Gdiplus::ARGB color2, GpWrapMode wrapMode, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, Gdiplus::ARGB color1, Gdiplus::ARGB color2,
                                              Gdiplus::REAL angle, BOOL isAngleScalable, GpWrapMode wrapMode,
                                              GpLineGradient** brush);
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapMode);
// Colours run along rays from the centre point (centre colour) to the path's outline (surround
// colour); outside the path the brush paints nothing. One surround colour is supported.
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, Gdiplus::ARGB color);
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const Gdiplus::ARGB* colors,
                                                    INT* count);
GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
GpStatus GdipDeleteBrush(GpBrush* brush);

// ---- Paths ----------------------------------------------------------------------------------
// Lines, arcs, Beziers and curves join the current figure (a line connects them to its last
// point); ellipses, rectangles and polygons are closed figures of their own.
GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipResetPath(GpPath* path);
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2,
                         Gdiplus::REAL y2);
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathArc(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                        Gdiplus::REAL height, Gdiplus::REAL startAngle, Gdiplus::REAL sweepAngle);
GpStatus GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathEllipse(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                            Gdiplus::REAL height);
GpStatus GdipAddPathRectangle(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                              Gdiplus::REAL height);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);

// ---- Drawing --------------------------------------------------------------------------------
// Point counts: lines >= 2, polygons >= 3, Bezier chains 1 + 3k (k >= 1), open curves >= 2,
// closed curves >= 3; other counts give InvalidParameter and draw nothing.
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2,
                      Gdiplus::REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                           Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                           Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode fillMode);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                         Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                         Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                     Gdiplus::REAL height, Gdiplus::REAL startAngle, Gdiplus::REAL sweepAngle);
GpStatus GdipDrawPie(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                     Gdiplus::REAL height, Gdiplus::REAL startAngle, Gdiplus::REAL sweepAngle);
GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                     Gdiplus::REAL width, Gdiplus::REAL height, Gdiplus::REAL startAngle,
                     Gdiplus::REAL sweepAngle);
GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                        Gdiplus::REAL tension);
GpStatus GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                              Gdiplus::REAL tension);
GpStatus GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
GpStatus GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                              Gdiplus::REAL tension, GpFillMode fillMode);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// ---- Text -----------------------------------------------------------------------------------
// Fonts are sized in pixels as the LOGFONT or the DC's selected font says. A layout box with a
// zero width or height is unlimited that way (no wrapping, no clipping); otherwise lines wrap at
// blanks and drawing is clipped to the box unless the format says otherwise. The text box has a
// sixth of the em of padding on either side of each line. A null format means the defaults.
GpStatus GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font);
GpStatus GdipCreateFontFromDC(HDC hdc, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipCreateStringFormat(INT formatAttributes, Gdiplus::LANGID language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush);
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                           GpRectF* boundingBox, INT* codepointsFitted, INT* linesFilled);

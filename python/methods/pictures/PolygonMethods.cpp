// Figures of many points on windows: the twelve point-list figures of WindowDrawPolygon (polygons,
// cubic and quadratic Bézier chains, open and closed curves, connected lines; outlined or filled)
// from a list of points or a numpy array, and WindowDrawLineSegments, a polyline from a numpy array
// of locations with one colour per segment from a second array.
//
// The message of a call (a reader's refusal, the point-count warnings) is kept in the call's own
// frame, so a call that waits in the toolkit never sees another call's text.
#include "python/module/NumpyApi.h"

#include <algorithm>
#include <string>

#include "options/KeywordConstructors.h"
#include "python/methods/ShapeArgs.h"
#include "python/methods/pictures/ArrayElements.h"
#include "python/methods/pictures/PointArrays.h"
#include "python/module/Convert.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

using namespace ShapeArgs;

using PointCall = bool (CWindow::*)(const CfPointf*, int32_t, const RgbColor2&, const ckw&);
using DoublePointCall = bool (CWindow::*)(const CWindow::DoublePoint*, int32_t, const RgbColor2&, const ckw&);

// The straight figures take the points in double precision (the window draws them as floats unless
// a point lies past the drawable range); the curves take them as floats.
struct Figure {
    const char* name;
    PointCall draw;
    DoublePointCall straight;
};

constexpr Figure kFigures[12] = {
    {"Polygon", nullptr, &CWindow::DrawPolygon},
    {"Polygon", nullptr, &CWindow::FillPolygon},
    {"Beziers", &CWindow::DrawBeziers, nullptr},
    {"Beziers", &CWindow::FillBeziers, nullptr},
    {"Quad Beziers", &CWindow::DrawQuadBeziers, nullptr},
    {"Quad Beziers", &CWindow::FillQuadBeziers, nullptr},
    {"Curve", &CWindow::DrawCurve, nullptr},
    {"Curve", &CWindow::FillCurve, nullptr},
    {"Closed Curve", &CWindow::DrawClosedCurve, nullptr},
    {"Closed Curve", &CWindow::FillClosedCurve, nullptr},
    {"Draw Lines", nullptr, &CWindow::DrawLines},
    {"Fill Lines", nullptr, &CWindow::FillLines},
};

// A curve figure through the points narrowed to floats (nothing without the memory for them).
void DrawCurveFigure(CWindow& window, const Figure& figure, const PyPointBuffer& points, int count,
                     const RgbColor2& colour, const ckw& options) {
    PyFloatPointBuffer narrowed;
    narrowed.Reserve(count);
    if (!narrowed.Usable()) return;
    for (int i = 0; i < count; ++i) narrowed.data[i] = Narrowed(points.data[i]);
    (window.*figure.draw)(narrowed.data, count, colour, options);
}

// The figure's point-count rule; the warnings joined, empty when the count is right.
std::string CountWarnings(int type, int count) {
    const std::string given = std::to_string(count) + " points were given.";
    std::string text;
    switch (type / 2) {
        case 0:
            if (count < 3) text += "Polygons require at least 3 points. " + given;
            break;
        case 1:
            if (count < 4) text += "Beziers require at least 4 points. " + given;
            if ((count - 1) % 3 != 0)
                text +=
                    "Beziers require two control points for each point that is not the last point. " + given;
            break;
        case 2:
            if (count < 3) text += "Quadratic Beziers require at least 3 points. " + given;
            if (count % 2 == 0)
                text +=
                    "Beziers require one control point for each point that is not the last point. " + given;
            break;
        case 3:
            if (count == 0) text = "No Points were given for Curve function";
            break;
        case 4:
            if (count == 0) text = "No Points were given for Closed Curve function";
            break;
        default:
            if (count == 0) text = "No Points were given for Draw Lines or Fill Lines) function";
            break;
    }
    return text;
}

PyObject* WindowDrawPolygon(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawPolygon", "(id,Array,color,filled)", 4};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** s) {
        KeywordArgs keywords;
        ProcessKeywords(s, keywords, kwargs);
        PyPointBuffer buffer;
        const int type = std::clamp(GetPyInt(s[3], 0), 0, 11);
        const Figure& figure = kFigures[type];
        int count = 0;
        const CTextString workerMessage = ReadPointArray(buffer, s[1], figure.name, count);
        if (!workerMessage.IsEmpty()) FailCall(PyExc_AttributeError, kDebugFatal, workerMessage.GetText());
        const std::string warnings = CountWarnings(type, count);
        if (!warnings.empty()) {
            Report(kDebugWarning, "%s", warnings.c_str());
            FuncWarning(PyExc_AttributeError, "%s", warnings.c_str());
            return true;
        }
        const RgbColor2 colour = GetPyDrawColor(s[2], White(), nullptr);
        if (figure.straight != nullptr)
            (window.*figure.straight)(buffer.data, count, colour, keywords.Chain());
        else
            DrawCurveFigure(window, figure, buffer, count, colour, keywords.Chain());
        return true;
    });
}

// ---- Line segments ----

// Rows are read at the first element of any further axis: one without elements is too narrow.
void CheckLocations(PyArrayObject* array) {
    if (PyArray_NDIM(array) < 2 || PyArray_DIM(array, 1) < 2 || !AxesHoldFrom(array, 2))
        BadValue("Location array must have at least two entries (X and Y values) for each member.");
    if (PyArray_DATA(array) == nullptr) BadValue("Input Locaiton array was empty.");
}

void CheckLocationKind(PyArrayObject* array) {
    if (!ArrayReadable(array))
        BadValue(
            "Non-Standard Type: Location Array must be ganeral C-type array of float or integer values.");
    if (!IsLocationType(PyArray_TYPE(array)))
        BadValue(
            "Location array must be of type integer or float (specifically one of "
            "float32,float64,int,unsigned "
            "int, long, or unsigned long).");
}

void CheckColors(PyArrayObject* array) {
    if (PyArray_NDIM(array) < 2 || PyArray_DIM(array, 1) < 3 || !AxesHoldFrom(array, 2))
        BadValue("Location array must have at least 3 entries (Red,Green, and Blue) for each member.");
    if (PyArray_DATA(array) == nullptr) BadValue("Input Location array was empty.");
    if (!ArrayReadable(array))
        BadValue(
            "Non-Standard Type: Location Array must be ganeral C-type array of float or integer values.");
    if (!IsColorType(PyArray_TYPE(array)))
        BadValue(
            "Color array must be of type byte, integer or float (specifically one of float32,float64,int,"
            "unsigned int, long, or unsigned long,byte, or unsigned byte).");
}

// The number of end points to draw (negative: none) from the array size and the row counts.
int64_t EndPoints(int32_t arraySize, npy_intp locations, PyArrayObject* colors) {
    if (arraySize > 0) {
        if (colors != nullptr && PyArray_DIM(colors, 0) < arraySize)
            BadValue("Color Array is smaller than the specified array size ('ArraySize').");
        if (locations < arraySize)
            BadValue("Location Array is smaller than the specified array size ('ArraySize').");
        return arraySize;
    }
    if (arraySize == 0) {
        if (colors != nullptr && PyArray_DIM(colors, 0) != locations)
            BadValue(
                "When the Array Size is not specified, the Location and Color data must be the same size.");
        return locations;
    }
    return arraySize;
}

PyObject* WindowDrawLineSegments(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawLineSegments", "(id)", 5};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        if (s[1] == nullptr || !NumpyReadyFor(s[1]) || !PyArray_Check(s[1]))
            BadValue("Location value must be an array of (x,y) values (float or integer).");
        auto* locations = reinterpret_cast<PyArrayObject*>(s[1]);
        PyArrayObject* colors =
            s[2] != nullptr && PyArray_Check(s[2]) ? reinterpret_cast<PyArrayObject*>(s[2]) : nullptr;
        const int32_t arraySize = GetPyInt(s[3], 0);
        const int32_t penSize = GetPyInt(s[4], 0);
        const RgbColor2 base = GetPyDrawColor(s[5], White(), nullptr);
        CheckLocations(locations);
        if (PyArray_DIM(locations, 0) < 2) return true;
        CheckLocationKind(locations);
        if (colors != nullptr) CheckColors(colors);
        const int64_t n = EndPoints(arraySize, PyArray_DIM(locations, 0), colors);
        const ArrayColumns points(locations);
        const bool floats = IsFloatType(PyArray_TYPE(locations));
        ckwList<1> options;
        options.Add(kw::PenSize(penSize));
        for (int64_t i = 0; i < n; ++i) {
            RgbColor2 colour = base;
            if (colors != nullptr) {
                const ArrayColumns rgb(colors);
                colour = RgbColor2::FromRgb(RgbColor{TruncateToLowByte(rgb.At(i, 0)),
                                                     TruncateToLowByte(rgb.At(i, 1)),
                                                     TruncateToLowByte(rgb.At(i, 2))});
            }
            // Rows as given: a row that is no number breaks the line (nothing to it or from it).
            const double x = points.At(i, 0), y = points.At(i, 1);
            if (IsFarNumber(x) || IsFarNumber(y))
                window.DrawLineToEx(i == 0, CWindow::DoublePoint{x, y}, colour, options.Head());
            else if (floats)
                window.DrawLineToEx(i == 0, NarrowToFloat(x), NarrowToFloat(y), colour, options.Head());
            else
                window.DrawLineToEx(i == 0, static_cast<int32_t>(x), static_cast<int32_t>(y), colour,
                                    options.Head());
        }
        return false;
    });
}

}  // namespace

std::span<const PyMethodDef> PolygonRows() {
    static const PyMethodDef rows[] = {
        {"WindowDrawPolygon", KeywordEntry(WindowDrawPolygon), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDrawLineSegments", WindowDrawLineSegments, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv

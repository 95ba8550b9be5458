// Lines, curves, arcs, pixels, vectors and grids on windows, anti-aliased. As with the other
// shapes, a bad value raises AttributeError and draws nothing; lines, pixels, vectors and arcs
// return False after drawing, the curves True and the grid its drawing call's answer.
#include "python/module/PythonApi.h"

#include <algorithm>
#include <optional>

#include "python/methods/ShapeArgs.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"

namespace Corv {

namespace {

using namespace ShapeArgs;

// Draws line-like shapes for Python. Each entry point passes its spec and a worker to
// DrawOnWindow, which has the window looked up and the worker run with the argument slots, slot 0
// being the window id. A worker converts its slots, tests them, and only then makes its drawing
// call, since BadValue throws and must come before any drawing. The line functions also choose
// between int, float and double forms of that call; the test for far numbers has to come first.
constexpr const char* kXYText = "X and Y values must be either integer or float values.";

// Fixes the window type and its lookup in one place, so that the workers receive a CWindow
// reference and never handle ids. The cast forwards the worker as std::forward would.
template <class Worker>
PyObject* DrawOnWindow(const CallSpec& spec, const CallArgs& call, Worker&& worker) {
    return DispatchCall<CWindow>(spec, kWindowLookup, call, static_cast<Worker&&>(worker));
}

PyObject* WindowDrawArc(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawArc",
                                    "(id,iX,iY,radiusX,radiusY,startAngle,sweepAngle,color,draw_type", 9};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        std::optional<float> v[6];
        // Slots 1 to 6 land in v[0] to v[5]: centre, radii, start angle, sweep angle. Failures are
        // only noted here; the tests below run in a fixed order, so with several bad values the
        // message is about the first pair or angle at fault.
        for (int i = 0; i < 6; ++i) v[i] = GetPyFloat(s[i + 1]);
        const RgbColor2 colour = GetPyDrawColor(s[7], NoColour(), nullptr);
        // The clamp keeps the table index below in range: 7 acts as 3 and draws a filled pie, -1
        // acts as 0 and draws an open arc.
        const int32_t type = std::clamp(GetPyInt(s[8], 0), 0, 3);
        if (!v[0] || !v[1]) BadValue("X and Y values must both be integer or float values.");
        if (!v[2] || !v[3]) BadValue("Radius values must be an integer or float value.");
        if (!v[4]) BadValue("start_angle value must be an integer or float value.");
        if (!v[5]) BadValue("sweep_angle value must be an integer or float value.");
        using Arc = bool (CWindow::*)(float, float, float, float, float, float, const RgbColor2&, const ckw&);
        // The order of the entries gives draw_type its meaning: 0 arc, 1 filled arc, 2 pie, 3
        // filled pie. The clamp's upper bound is the last index, so the two must change together.
        static constexpr Arc kByType[] = {&CWindow::DrawArc, &CWindow::FillArc, &CWindow::DrawPie,
                                          &CWindow::FillPie};
        (window.*kByType[type])(*v[0], *v[1], *v[2], *v[3], *v[4], *v[5], colour, keywords.Chain());
        // The drawing call's own answer is dropped; Python gets False either way.
        return false;
    });
}

constexpr const char* kQuadBezierText =
    "p1,p2,p3, need to be (x,y) list or tuple values (may be float or int vlaues).";
constexpr const char* kBezierText =
    "p1,p2,p3,p4 need to be (x,y) list or tuple values (may be float or int vlaues).";

PyObject* WindowDrawBezier(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawBezier", "(id,p1,p2,p3,p4,color1,bOpen)", 7};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        // Takes slots 1 to 4 and throws unless all four are points, so the colour and the outline
        // flag are read only for a valid curve.
        const auto p = ReadPoints<4>(s, 1, kBezierText);
        const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
        // Only a true bool selects the outline. An int 1 is not one, so it fills the curve.
        if (Outline(s[6]))
            window.DrawBezier(p[0], p[1], p[2], p[3], colour, keywords.Chain());
        else
            window.FillBezier(p[0], p[1], p[2], p[3], colour, keywords.Chain());
        return true;
    });
}

PyObject* WindowDrawQuadBezier(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawQuadBezier", "(id,p1,p2,p3,color1,bOpen)", 6};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        // One point fewer than the cubic curve, so the colour moves to slot 4 and the flag to slot
        // 5.
        const auto p = ReadPoints<3>(s, 1, kQuadBezierText);
        const RgbColor2 colour = GetPyDrawColor(s[4], NoColour(), nullptr);
        if (Outline(s[5]))
            window.DrawQuadBezier(p[0], p[1], p[2], colour, keywords.Chain());
        else
            window.FillQuadBezier(p[0], p[1], p[2], colour, keywords.Chain());
        return true;
    });
}

// Lines read their numbers and colour before the keywords.
PyObject* WindowDrawLine(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawLine", "(id,x1,y1,x2,y2,color,**kwargs)", 6};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        // Conversion does not raise for a wrong type; it clears ok, which AllOk tests once for all
        // four numbers.
        const PyNumberValue x1 = GetPyNumber(s[1]), y1 = GetPyNumber(s[2]);
        const PyNumberValue x2 = GetPyNumber(s[3]), y2 = GetPyNumber(s[4]);
        const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
        // Built before the number test, so a failure in the keywords is raised ahead of a bad
        // coordinate.
        const ShapeKeywords keywords(call.keywords);
        // Must precede the choice of form: AsInt and AsFloat do not look at ok and would hand on a
        // number that was never read.
        if (!AllOk({x1, y1, x2, y2})) BadValue(kXYText);
        // Far numbers are tested first because an int beyond int32 is not held by ivalue, which
        // the other two forms read. The last argument tells the double form whether all four were
        // ints. Otherwise one float is enough: (0, 0, 50, 20.5) goes to the float form with the
        // ints converted, while (0, 0, 50, 20) stays int.
        if (AnyFar({x1, y1, x2, y2}))
            window.DrawLine(AsPoint(x1, y1), AsPoint(x2, y2), colour,
                            keywords.Chain(), !AnyFloat({x1, y1, x2, y2}));
        else if (AnyFloat({x1, y1, x2, y2}))
            window.DrawLine(AsFloat(x1), AsFloat(y1), AsFloat(x2), AsFloat(y2), colour, keywords.Chain());
        else
            window.DrawLine(AsInt(x1), AsInt(y1), AsInt(x2), AsInt(y2), colour, keywords.Chain());
        return false;
    });
}

PyObject* WindowDrawLineTo(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawLineTo", "(id,x1,y1,color)", 4};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]);
        // White is the fallback handed to the colour conversion here, where WindowDrawLine hands
        // over NoColour.
        const RgbColor2 colour = GetPyDrawColor(s[3], White(), nullptr);
        const ShapeKeywords keywords(call.keywords);
        if (!AllOk({x, y})) BadValue(kXYText);
        // The same choice as in WindowDrawLine, over two numbers. The double form takes no flag
        // for ints here.
        if (AnyFar({x, y}))
            window.DrawLineTo(AsPoint(x, y), colour, keywords.Chain());
        else if (AnyFloat({x, y}))
            window.DrawLineTo(AsFloat(x), AsFloat(y), colour, keywords.Chain());
        else
            window.DrawLineTo(AsInt(x), AsInt(y), colour, keywords.Chain());
        return false;
    });
}

// The first flag of DrawLineToEx: a number that is not 0 (a real one truncated first).
bool FirstFlag(PyObject* value) {
    // Truncation decides small fractions: 0.7 becomes 0 and counts as false, 1.5 becomes 1 and
    // counts as true, and so does -1. Anything that is not a number is false and raises nothing.
    const PyNumberArg number = ReadNumber(value);
    return number.IsNumber() && number.AsInt() != 0;
}

PyObject* WindowDrawLineToEx(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawLineToEx", "(id,bFirst,x1,y1,color)", 4};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        // The flag takes slot 1, so the coordinates and the colour sit one slot later than in
        // WindowDrawLineTo.
        const bool first = FirstFlag(s[1]);
        const PyNumberValue x = GetPyNumber(s[2]), y = GetPyNumber(s[3]);
        const RgbColor2 colour = GetPyDrawColor(s[4], White(), nullptr);
        const ShapeKeywords keywords(call.keywords);
        if (!AllOk({x, y})) BadValue(kXYText);
        if (AnyFar({x, y}))
            window.DrawLineToEx(first, AsPoint(x, y), colour, keywords.Chain());
        else if (AnyFloat({x, y}))
            window.DrawLineToEx(first, AsFloat(x), AsFloat(y), colour, keywords.Chain());
        else
            window.DrawLineToEx(first, AsInt(x), AsInt(y), colour, keywords.Chain());
        return false;
    });
}

// Keyword arguments are accepted and dropped: a pixel has no options.
PyObject* WindowDrawPixel(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawPixel", "(id,x1,y1,color,**kwargs)", 4};
    return DrawOnWindow(kSpec, call, [](CWindow& window, PyObject** s) {
        // Read as doubles and truncated at the call, so 10.9 draws at 10. There is no float or
        // double form to choose here.
        const std::optional<double> x = GetPyReal(s[1]), y = GetPyReal(s[2]);
        const RgbColor2 colour = GetPyDrawColor(s[3], White(), nullptr);
        if (!x || !y) BadValue("x and y values must consist of either integer or float values.");
        // Only the first colour of the pair is used, since the call takes a single one.
        window.DrawPixel(TruncateToInt(*x), TruncateToInt(*y), colour.colour1);
        return false;
    });
}

PyObject* WindowDrawVector(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawVector", "(id,x1,y1,x2,y2,linesize,color,**kwargs)", 7};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        // Kept in double from slot to drawing call, so no separate path for far numbers is needed.
        std::optional<double> v[4];
        for (int i = 0; i < 4; ++i) v[i] = GetPyReal(s[i + 1]);
        // A line size that is not a number is not an error: 3 is used.
        const double lineSize = GetPyReal(s[5]).value_or(3);
        const RgbColor2 colour = GetPyDrawColor(s[6], White(), nullptr);
        // Vectors have a keyword record and node type of their own, so ShapeKeywords does not
        // serve here. The slots are passed to the conversion as well.
        LineLabelArgs keywords;
        ProcessVectorKeywords(s, keywords, call.keywords);
        if (!v[0] || !v[1] || !v[2] || !v[3])
            BadValue("p1 and p2 values must consist of either integer or float values.");
        // Stands in for an empty chain, because Head is used only when the record has nodes. It is
        // a named local so that it outlives the drawing call.
        const vkwType::ckw none;
        window.DrawVector({*v[0], *v[1]}, {*v[2], *v[3]}, lineSize, colour,
                          keywords.Count() > 0 ? keywords.Head() : none);
        return false;
    });
}

PyObject* WindowDrawGrid(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawGrid", "(id,spacing)", 2};
    return DrawOnWindow(kSpec, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        // Spacing goes through an int before it becomes a float. There is no BadValue test: a
        // value that GetPyInt cannot convert goes to DrawGrid as the fallback 0.
        return window.DrawGrid(static_cast<float>(GetPyInt(s[1], 0)), keywords.Chain());
    });
}

}  // namespace

// Each row names its function as a template argument, from which VectorRow builds the table entry.
// A new drawing function can be reached from Python only once it has a row. The array is static
// because the returned span does not own it.
std::span<const PyMethodDef> WindowLineRows() {
    static const PyMethodDef rows[] = {
        VectorRow<WindowDrawArc>("WindowDrawArc"),
        VectorRow<WindowDrawBezier>("WindowDrawBezier"),
        VectorRow<WindowDrawQuadBezier>("WindowDrawQuadBezier"),
        VectorRow<WindowDrawLine>("WindowDrawLine"),
        VectorRow<WindowDrawLineTo>("WindowDrawLineTo"),
        VectorRow<WindowDrawLineToEx>("WindowDrawLineToEx"),
        VectorRow<WindowDrawPixel>("WindowDrawPixel"),
        VectorRow<WindowDrawVector>("WindowDrawVector"),
        VectorRow<WindowDrawGrid>("WindowDrawGrid"),
    };
    return rows;
}

}  // namespace Corv

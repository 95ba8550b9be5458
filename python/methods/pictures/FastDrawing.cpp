// Fast drawing on windows: lines, circles, rectangles, triangles, quadrangles and ellipses drawn
// with integer coordinates and without anti-aliasing, a pen size argument in place of keyword
// options, and for the filled forms a second colour for the outline. Every function returns True
// after drawing; a bad value raises AttributeError and draws nothing.
//
// Nine functions perform the call steps themselves, each checking its values in its own order
// (some before the window is looked up) and recording no function name of their own; the
// quadrangle and the ellipse go through DispatchCall.
#include "python/module/PythonApi.h"

#include <array>
#include <optional>

#include "python/methods/ShapeArgs.h"
#include "python/methods/pictures/PointArrays.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"

namespace Corv {

namespace {

using namespace ShapeArgs;

// The minimum counts the window id as well: the 7 of WindowDrawLineFast is the id, four
// coordinates, the colour and the pen size. The two texts belong to the two failures RunFast
// reports before a body runs: arguments that cannot be unpacked, and too few of them.
struct FastSpec {
    int minimum;
    const char* parseText;
    const char* notEnoughText;
};

// The direct steps; body(slots, window) where window() looks the id up when the body asks.
template <class Body>
PyObject* RunFast(const FastSpec& spec, PyObject* args, Body&& body) {
    CCallFrame frame(nullptr);
    // Every slot starts null, so a body may read past the arguments that were given. CircleFast
    // depends on this: it asks for 5 arguments but reads s[5] and s[6] too.
    PyObject* slots[kArgumentSlots] = {};
    const int count = UnpackArgs(args, slots);
    // A negative count is a failed unpack. It has to be tested first, because it is also below
    // every minimum and would otherwise be reported as too few arguments.
    if (count < 0) return frame.ParseFailureText(spec.parseText);
    if (count < spec.minimum) return frame.TooFewArgumentsText(spec.notEnoughText);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        // Each call of window() does a fresh lookup, so a body calls it once and keeps the
        // reference. Where a body places that call decides which error the caller sees when both
        // the id and another argument are bad.
        auto window = [&]() -> CWindow& {
            return DispatchDetail::LookUp<CWindow>(slots[0], kWindowLookup, slot);
        };
        body(slots, window);
        // Reached only when the body returns normally. Bodies return nothing, so a refused value
        // has to leave through BadValue and never gets here.
        return true;
    });
}

// A number as an int (a real one truncated toward zero); nothing for anything else.
std::optional<int32_t> Coordinate(PyObject* value) {
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return std::nullopt;
    // Truncation goes toward zero on both sides: 3.9 becomes 3 and -2.7 becomes -2, not -3.
    return number.AsInt();
}

// Slots first .. first+count-1 as whole numbers (ints only: a real number is refused too).
template <int Count>
std::optional<std::array<int32_t, Count>> WholeNumbers(PyObject** s, int first) {
    std::array<int32_t, Count> values{};
    // With Count 4 and first 1 this reads s[1] to s[4]. The first refused slot ends the loop, and
    // the values gathered so far are dropped with the empty result.
    for (int i = 0; i < Count; ++i) {
        const PyNumberArg number = ReadNumber(s[first + i]);
        if (!number.IsWhole()) return std::nullopt;
        values[i] = number.whole;
    }
    return values;
}

// A list or tuple of two or more items whose first two are numbers (floats truncated).
std::optional<POINT> Vertex(PyObject* value) {
    int32_t xy[2];
    // The null test must stay in front, since ItemInts looks at the object's type straight away.
    // ItemInts may fill xy[0] and then fail on the second member, so xy counts only when it
    // returns true. Members after the second are ignored: (3.7, 8, 99) gives the point (3, 8).
    if (value == nullptr || !ItemInts(value, 2, xy)) return std::nullopt;
    return POINT{xy[0], xy[1]};
}

// Used for the line or inside colour, while Colour2 serves the outline of the filled forms. The
// two differ only in the colour they hand to GetPyDrawColor beside the value.
RgbColor2 Colour1(PyObject* value) {
    return GetPyDrawColor(value, White(), nullptr);
}
RgbColor2 Colour2(PyObject* value) {
    return GetPyDrawColor(value, NoColour(), nullptr);
}

constexpr const char* kBadFormatText = "<bad format.  See function description>";

PyObject* WindowDrawLineFast(PyObject*, PyObject* args) {
    static constexpr FastSpec kSpec{
        7, "WindowDrawCircle() - Parse returned fail. --> Need WindowDrawLine(id,x1,y1,x2,y2,color,PenSize).",
        "Not Enough Parameters. Need WindowDrawLine(id,x1,y1,x2,y2,color,PenSize)."};
    return RunFast(kSpec, args, [](PyObject** s, auto window) {
        const RgbColor2 colour = Colour1(s[5]);
        // Looked up before the coordinates are tested, so a bad id is reported ahead of a bad
        // coordinate.
        CWindow& target = window();
        const auto x1 = Coordinate(s[1]), y1 = Coordinate(s[2]), x2 = Coordinate(s[3]), y2 = Coordinate(s[4]);
        const int32_t pen = GetPyInt(s[6], 0);
        // One text covers all four values. The test must come before the drawing call, which
        // dereferences the optionals.
        if (!x1 || !y1 || !x2 || !y2) BadValue("x1,y2, x2, and y2 must be integer or float values.");
        target.DrawLineFast(POINT{*x1, *y1}, POINT{*x2, *y2}, colour, pen);
    });
}

PyObject* WindowDrawLine2(PyObject*, PyObject* args) {
    static constexpr FastSpec kSpec{
        6, "WindowDrawCircle() - Parse returned fail. --> Need WindowDrawLine(id,x1,y1,x2,y2,color).",
        "Not Enough Parameters. Need WindowDrawLine(id,x1,y1,x2,y2,color)."};
    return RunFast(kSpec, args, [](PyObject** s, auto window) {
        const RgbColor2 colour = Colour1(s[5]);
        // Stricter than WindowDrawLineFast: a coordinate of 1.5 is refused here, where that
        // function would draw at 1. The test also runs before the lookup, so a bad coordinate is
        // reported ahead of a bad id.
        const auto v = WholeNumbers<4>(s, 1);
        if (!v) BadValue(kBadFormatText);
        window().DrawLine2(POINT{(*v)[0], (*v)[1]}, POINT{(*v)[2], (*v)[3]}, colour);
    });
}

PyObject* WindowDrawLineToFast(PyObject*, PyObject* args) {
    static constexpr FastSpec kSpec{
        5, "WindowDrawCircle() - Parse returned fail. --> Need WindowDrawLineto(id,x1,y1,color,PenSize).",
        "Not Enough Parameters. Need WindowDrawLineto(id,x1,y1,color,PenSize)."};
    return RunFast(kSpec, args, [](PyObject** s, auto window) {
        const RgbColor2 colour = Colour1(s[3]);
        const auto v = WholeNumbers<2>(s, 1);
        if (!v) BadValue(kBadFormatText);
        CWindow& target = window();
        // Only one point is passed, so the slots sit lower than in the other line calls: the
        // colour is s[3] and the pen size s[4].
        target.DrawLineToFast(POINT{(*v)[0], (*v)[1]}, colour, GetPyInt(s[4], 0));
    });
}

PyObject* CircleFast(PyObject* args, bool filled) {
    static constexpr FastSpec kSpec{
        5, "WindowDrawCircle() - Parse returned fail. --> Need WindowDrawCircle(id,x,y,radius,color).",
        "Not Enough Parameters. Need WindowDrawCircle(id,x,y,radius,color)."};
    return RunFast(kSpec, args, [filled](PyObject** s, auto window) {
        // The lookup comes first here, so a bad id is reported before any other argument is looked
        // at.
        CWindow& target = window();
        const RgbColor2 colour1 = Colour1(s[4]), colour2 = Colour2(s[5]);
        const int32_t pen = GetPyInt(s[6], 0);
        // Traced before the coordinates are checked, so the line also appears for calls that are
        // then refused, and for the outline form, which does not use this colour.
        Report(kDebugTrace, "rgbColor2 = %d,%d,%d", colour2.colour1.r, colour2.colour1.g, colour2.colour1.b);
        // Each value is read and tested by itself, so the error names the first bad one in the
        // order x, y, radius.
        const auto x = Coordinate(s[1]);
        if (!x) BadValue("<bad format. X value is not int or float. See function description>");
        const auto y = Coordinate(s[2]);
        if (!y) BadValue("<bad format. Y value is not int or float. See function description>");
        const auto radius = Coordinate(s[3]);
        if (!radius) BadValue("<bad format. Radius value is not int or float. See function description>");
        if (filled)
            target.FillCircleFast(*x, *y, *radius, colour1, colour2, pen);
        else
            target.DrawCircleFast(*x, *y, *radius, colour1, pen);
    });
}

PyObject* WindowDrawCircleFast(PyObject*, PyObject* args) {
    return CircleFast(args, false);
}
PyObject* WindowDrawFilledCircleFast(PyObject*, PyObject* args) {
    return CircleFast(args, true);
}

PyObject* RectangleFast(PyObject* args, bool filled) {
    // The 8 are the id, x, y, width, height, two colours and the pen size. Both forms share this
    // layout, so the outline form needs the second colour's slot filled although it does not draw
    // with it.
    static constexpr FastSpec kSpec{
        8,
        "WindowDrawRectangle() - Parse returned fail. --> Need "
        "WindowDrawRectangle(id,x,y,width,height,color).",
        "Not Enough Parameters. Need WindowDrawRectangle(id,x,y,width,height,color)."};
    return RunFast(kSpec, args, [filled](PyObject** s, auto window) {
        const RgbColor2 colour1 = Colour1(s[5]), colour2 = Colour2(s[6]);
        CWindow& target = window();
        const auto x = Coordinate(s[1]), y = Coordinate(s[2]), w = Coordinate(s[3]), h = Coordinate(s[4]);
        const int32_t pen = GetPyInt(s[7], 0);
        if (!x || !y || !w || !h) BadValue("x,y, width and height must be integer or float values.");
        // The third and fourth values are passed on as a width and a height, not as an opposite
        // corner.
        if (filled)
            target.FillRectangleFast(*x, *y, *w, *h, colour1, colour2, pen);
        else
            target.DrawRectangleFast(*x, *y, *w, *h, colour1, pen);
    });
}

PyObject* WindowDrawRectangleFast(PyObject*, PyObject* args) {
    return RectangleFast(args, false);
}
PyObject* WindowDrawFilledRectangleFast(PyObject*, PyObject* args) {
    return RectangleFast(args, true);
}

PyObject* TriangleFast(PyObject* args, bool filled) {
    static constexpr FastSpec kSpec{
        7,
        "WindowDrawTriangle() - Parse returned fail. --> Need "
        "WindowDrawRectangle(id,[list],[list],[list],color,"
        "Pensize).",
        "Not Enough Parameters. Need WindowDrawRectangle(id,p1,p2,p3,color1,color2,Pensize)."};
    return RunFast(kSpec, args, [filled](PyObject** s, auto window) {
        // All three corners are read and tested before the window is looked up, so a bad corner is
        // reported ahead of a bad id, the reverse of RectangleFast.
        const auto p1 = Vertex(s[1]), p2 = Vertex(s[2]), p3 = Vertex(s[3]);
        const int32_t pen = GetPyInt(s[6], 0);
        const RgbColor2 colour1 = Colour1(s[4]), colour2 = Colour2(s[5]);
        if (!p1 || !p2 || !p3) BadValue("Bad Format. p1,p2,p3 must be (x,y) list or tuple vertex values.");
        CWindow& target = window();
        if (filled)
            target.FillTriangleFast(*p1, *p2, *p3, colour1, colour2, pen);
        else
            target.DrawTriangleFast(*p1, *p2, *p3, colour1, pen);
    });
}

PyObject* WindowDrawTriangleFast(PyObject*, PyObject* args) {
    return TriangleFast(args, false);
}
PyObject* WindowDrawFilledTriangleFast(PyObject*, PyObject* args) {
    return TriangleFast(args, true);
}

PyObject* WindowDrawQuadrangleFast(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawQuadrangleFast", "(id,p1,p2,p3,p4,color1,color2,Pensize,bOpen)", 9};
    // DispatchCall hands the body a window already found, so here a bad id is always reported
    // before a bad point.
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        PyPointValue p[4];
        for (int i = 0; i < 4; ++i) p[i] = GetPyPoint(s[1 + i]);
        const int32_t pen = GetPyInt(s[7], 0);
        // One Python function serves both forms: the last argument picks outline or filled, where
        // circles, rectangles and triangles have a function for each.
        const bool outline = Outline(s[8]);
        const RgbColor2 colour1 = Colour1(s[5]), colour2 = Colour2(s[6]);
        if (!p[0].valid || !p[1].valid || !p[2].valid)
            BadValue("p1,p2,p3 need to be (x,y) list or tuple values (may be float or int vlaues).");
        POINT q[4];
        for (int i = 0; i < 4; ++i) q[i] = POINT{p[i].x, p[i].y};  // an invalid p4 is (0, 0)
        if (outline)
            window.DrawQuadrangleFast(q[0], q[1], q[2], q[3], colour1, pen);
        else
            window.FillQuadrangleFast(q[0], q[1], q[2], q[3], colour1, colour2, pen);
        return true;
    });
}

// Only the red, green and blue of the colours count; the outline form draws in the inside colour.
PyObject* WindowDrawEllipseFast(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DrawEllipseFast",
                                    "(id,x,y,radiusx,radiusy,InsideColor,OutsideColor,PenSize,bOpen)", 9};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const int32_t x = GetPyInt(s[1], 0), y = GetPyInt(s[2], 0), rx = GetPyInt(s[3], 0),
                      ry = GetPyInt(s[4], 0);
        // The helper's result holds more than one plain colour; rebuilding it from its colour1
        // member alone drops the rest. The same is done for the outside colour, which only the
        // filled form uses.
        const RgbColor2 inside = RgbColor2::FromRgb(Colour1(s[5]).colour1);
        const RgbColor2 outside = RgbColor2::FromRgb(Colour2(s[6]).colour1);
        const int32_t pen = GetPyInt(s[7], 0);
        if (Outline(s[8]))
            window.DrawEllipseFast(x, y, rx, ry, inside, pen);
        else
            window.FillEllipseFast(x, y, rx, ry, inside, outside, pen);
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> FastDrawingRows() {
    // Static because the returned span only points at the rows, which must outlive the call. There
    // is no closing null row, so the span's size is the only mark of the end. The rows carry
    // METH_VARARGS alone, so Python itself refuses keyword arguments. A new function needs a row
    // here to be callable.
    static const PyMethodDef rows[] = {
        {"WindowDrawLineFast", WindowDrawLineFast, METH_VARARGS, nullptr},
        {"WindowDrawLine2", WindowDrawLine2, METH_VARARGS, nullptr},
        {"WindowDrawLineToFast", WindowDrawLineToFast, METH_VARARGS, nullptr},
        {"WindowDrawCircleFast", WindowDrawCircleFast, METH_VARARGS, nullptr},
        {"WindowDrawFilledCircleFast", WindowDrawFilledCircleFast, METH_VARARGS, nullptr},
        {"WindowDrawRectangleFast", WindowDrawRectangleFast, METH_VARARGS, nullptr},
        {"WindowDrawFilledRectangleFast", WindowDrawFilledRectangleFast, METH_VARARGS, nullptr},
        {"WindowDrawTriangleFast", WindowDrawTriangleFast, METH_VARARGS, nullptr},
        {"WindowDrawFilledTriangleFast", WindowDrawFilledTriangleFast, METH_VARARGS, nullptr},
        {"WindowDrawQuadrangleFast", WindowDrawQuadrangleFast, METH_VARARGS, nullptr},
        {"WindowDrawEllipseFast", WindowDrawEllipseFast, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv

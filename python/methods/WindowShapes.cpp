// Shape drawing on windows: circles, ellipses, rectangles, triangles and quadrangles, anti-aliased.
// Each worker reads its numbers, points and colour, then draws the outline (outline flag exactly
// True) or the filled shape with the keyword options as one chain; a bad value raises
// AttributeError and draws nothing. Circles, ellipses and rectangles return False after drawing,
// the point shapes True.
#include "python/module/PythonApi.h"

#include <array>
#include <cstdint>

#include "python/methods/ShapeArgs.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ObjectRegistry.h"

namespace Corv {

namespace {

using namespace ShapeArgs;

constexpr const char* kXYText = "X and Y values must be either integer or float values.";

// The box shapes (circle, ellipse, rectangle): x, y, one size (a circle's radius, drawn as an ellipse
// of equal radii) or two, the colour and the outline flag; drawn by the window's outline or filled
// call in the int or the floating-point form.
struct BoxShape {
    using FloatCall = bool (CWindow::*)(float, float, float, float, const RgbColor2&, const ckw&);
    using IntCall = bool (CWindow::*)(int32_t, int32_t, int32_t, int32_t, const RgbColor2&, const ckw&);
    using DoubleCall = bool (CWindow::*)(double, double, double, double, const RgbColor2&, const ckw&);

    int sizes;             // 1 or 2 size slots after x and y
    const char* sizeText;  // the bad-value text of the sizes
    RgbColor2 (*defaultColour)();
    FloatCall outlineFloat, filledFloat;
    IntCall outlineInt, filledInt;
    DoubleCall outlineDouble, filledDouble;  // a box reaching past the drawable range
    bool centred;                            // (x, y) is the centre and the sizes are radii
};

// Whether the box of the numbers may reach past the drawable range (its sides, in double).
bool MaybeFarBox(const BoxShape& shape, const PyNumberValue (&n)[4]) {
    const auto value = [](const PyNumberValue& v) { return v.hasInt ? double(v.ivalue) : double(v.fvalue); };
    const double x = value(n[0]), y = value(n[1]), a = value(n[2]), b = value(n[3]);
    if (shape.centred)
        return IsFarNumber(x - a) || IsFarNumber(x + a) || IsFarNumber(y - b) || IsFarNumber(y + b);
    return IsFarNumber(x) || IsFarNumber(y) || IsFarNumber(x + a) || IsFarNumber(y + b);
}

bool DrawBoxShape(const BoxShape& shape, CWindow& window, PyObject** s, const CallKeywords& given) {
    const ShapeKeywords keywords(given);
    const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]), a = GetPyNumber(s[3]);
    const PyNumberValue b = shape.sizes == 2 ? GetPyNumber(s[4]) : a;
    const int colourSlot = 3 + shape.sizes;
    const RgbColor2 colour = GetPyDrawColor(s[colourSlot], shape.defaultColour(), nullptr);
    const bool outline = Outline(s[colourSlot + 1]);
    if (!AllOk({x, y})) BadValue(kXYText);
    if (!AllOk({a, b})) BadValue(shape.sizeText);
    const PyNumberValue numbers[4] = {x, y, a, b};
    if (AnyFar({x, y, a, b}) || MaybeFarBox(shape, numbers))
        (window.*(outline ? shape.outlineDouble : shape.filledDouble))(
            x.value, y.value, a.value, b.value,
            colour, keywords.Chain());
    else if (AnyFloat({x, y, a, b}))
        (window.*(outline ? shape.outlineFloat : shape.filledFloat))(AsFloat(x), AsFloat(y), AsFloat(a),
                                                                     AsFloat(b), colour, keywords.Chain());
    else
        (window.*(outline ? shape.outlineInt : shape.filledInt))(AsInt(x), AsInt(y), AsInt(a), AsInt(b),
                                                                 colour, keywords.Chain());
    return false;
}

constexpr BoxShape EllipseCalls(int sizes, const char* sizeText) {
    return {sizes,
            sizeText,
            NoColour,
            &CWindow::DrawEllipse,
            &CWindow::FillEllipse,
            &CWindow::DrawEllipse,
            &CWindow::FillEllipse,
            &CWindow::DrawEllipse,
            &CWindow::FillEllipse,
            true};
}

template <const BoxShape& Shape>
PyObject* WindowDrawBox(const CallSpec& spec, const CallArgs& call) {
    return DispatchCall<CWindow>(spec, kWindowLookup, call, [&](CWindow& window, PyObject** s) {
        return DrawBoxShape(Shape, window, s, call.keywords);
    });
}

constexpr BoxShape kCircle = EllipseCalls(1, "Radius value must be an integer or float value.");
constexpr BoxShape kEllipse = EllipseCalls(2, "Radius values must be an integer or float value.");
constexpr BoxShape kRectangle{2,
                              "Width and Height values must be an integer or float value.",
                              White,
                              &CWindow::DrawRectangle,
                              &CWindow::FillRectangle,
                              &CWindow::DrawRectangle,
                              &CWindow::FillRectangle,
                              &CWindow::DrawRectangle,
                              &CWindow::FillRectangle,
                              false};

PyObject* WindowDrawCircle(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawCircle", "(id,iX,iY,radius,color,open/closed)", 6};
    return WindowDrawBox<kCircle>(kSpec, call);
}

PyObject* WindowDrawEllipse(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawEllipse", "(id,iX,iY,radiusX,radiusY,color,open/closed)", 7};
    return WindowDrawBox<kEllipse>(kSpec, call);
}

PyObject* WindowDrawRectangle(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawRectangle", "(id,iX,iY,width,height,color,open/closed)", 7};
    return WindowDrawBox<kRectangle>(kSpec, call);
}

// ---- Point shapes ----

constexpr const char* kThreePointsText =
    "p1,p2,p3 need to be (x,y) list or tuple values (may be float or int vlaues).";
constexpr const char* kFourPointsText =
    "p1,p2,p3,p4 need to be (x,y) list or tuple values (may be float or int vlaues).";

// Triangles and quadrangles past the drawable range take the window's double forms.
bool DrawTriangleAt(CWindow& window, PyObject** s, int first, const ckw& options) {
    const auto p = ReadDoublePoints<3>(s, first, kThreePointsText);
    const RgbColor2 colour = GetPyDrawColor(s[first + 3], NoColour(), nullptr);
    const bool outline = Outline(s[first + 4]);
    if (AnyFarPoint(p.data(), 3)) {
        if (outline)
            window.DrawTriangle(p[0], p[1], p[2], colour, options);
        else
            window.FillTriangle(p[0], p[1], p[2], colour, options);
    } else if (outline) {
        window.DrawTriangle(Narrowed(p[0]), Narrowed(p[1]), Narrowed(p[2]), colour, options);
    } else {
        window.FillTriangle(Narrowed(p[0]), Narrowed(p[1]), Narrowed(p[2]), colour, options);
    }
    return true;
}

PyObject* WindowDrawTriangle(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawTriangle", "(id,p1,p2,p3,color1,bOpen)", 6};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        return DrawTriangleAt(window, s, 1, keywords.Chain());
    });
}

POINT Truncated(const CfPointf& point) {
    return POINT{TruncateToInt(point.x), TruncateToInt(point.y)};
}

// The window whose handle halves are slots 0 (low) and 1 (high): accepted only when it is the
// object of a live registered window, so a made-up value is never used as a pointer.
CWindow& WindowFromHalves(PyObject** s, PyObject*& slot) {
    if (s[0] != nullptr && s[1] != nullptr && IsPyInt(s[0]) && IsPyInt(s[1])) {
        const uint64_t low = static_cast<uint32_t>(PyIntValue(s[0]));
        const uint64_t high = static_cast<uint32_t>(PyIntValue(s[1]));
        const auto* candidate = reinterpret_cast<const void*>(static_cast<uintptr_t>((high << 32) | low));
        if (void* window = FindRegisteredObject(static_cast<int>(ObjectKind::Window), candidate))
            return *static_cast<CWindow*>(window);
    }
    // Fails exactly as the lookup of a value that is no window id.
    return DispatchDetail::LookUp<CWindow>(Py_None, kWindowLookup, slot);
}

PyObject* WindowDrawTriangle_Test(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawTriangle_Test", "(ptr1,ptr2,p1,p2,p3,color1,bOpen)", 7};
    return DispatchCall(kSpec, call, [&](PyObject** s, PyObject*& slot) {
        CWindow& window = WindowFromHalves(s, slot);
        const ShapeKeywords keywords(call.keywords);
        const auto p = ReadPoints<3>(s, 2, kThreePointsText);
        const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
        const POINT p1 = Truncated(p[0]), p2 = Truncated(p[1]), p3 = Truncated(p[2]);
        if (Outline(s[6]))
            window.DrawTriangle(p1, p2, p3, colour, keywords.Chain());
        else
            window.FillTriangle(p1, p2, p3, colour, keywords.Chain());
        return true;
    });
}

PyObject* WindowDrawQuadrangle(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"DrawQuadrangle", "(id,p1,p2,p3,p4,color1,bOpen)", 7};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, call, [&](CWindow& window, PyObject** s) {
        const ShapeKeywords keywords(call.keywords);
        const auto d = ReadDoublePoints<4>(s, 1, kFourPointsText);
        const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
        const bool outline = Outline(s[6]);
        if (AnyFarPoint(d.data(), 4)) {
            if (outline)
                window.DrawQuadrangle(d[0], d[1], d[2], d[3], colour, keywords.Chain());
            else
                window.FillQuadrangle(d[0], d[1], d[2], d[3], colour, keywords.Chain());
            return true;
        }
        const CfPointf p[4] = {Narrowed(d[0]), Narrowed(d[1]), Narrowed(d[2]), Narrowed(d[3])};
        if (outline)
            window.DrawQuadrangle(p[0], p[1], p[2], p[3], colour, keywords.Chain());
        else
            window.FillQuadrangle(p[0], p[1], p[2], p[3], colour, keywords.Chain());
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> WindowShapeRows() {
    static const PyMethodDef rows[] = {
        VectorRow<WindowDrawCircle>("WindowDrawCircle"),
        VectorRow<WindowDrawEllipse>("WindowDrawEllipse"),
        VectorRow<WindowDrawRectangle>("WindowDrawRectangle"),
        VectorRow<WindowDrawTriangle>("WindowDrawTriangle"),
        VectorRow<WindowDrawTriangle_Test>("WindowDrawTriangle_Test"),
        VectorRow<WindowDrawQuadrangle>("WindowDrawQuadrangle"),
    };
    return rows;
}

}  // namespace Corv

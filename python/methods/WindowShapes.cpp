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

PyObject* WindowDrawCircle(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawCircle", "(id,iX,iY,radius,color,open/closed)", 6};
    return DispatchCall<CWindow>(
        kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** s, PyObject*& slot) {
            KeywordArgs keywords;
            ProcessKeywords(s, keywords, kwargs);
            const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]), r = GetPyNumber(s[3]);
            const RgbColor2 colour = GetPyDrawColor(s[4], NoColour(), nullptr);
            const bool outline = Outline(s[5]);
            if (!AllOk({x, y})) BadValue(slot, kXYText);
            if (!r.ok) BadValue(slot, "Radius value must be an integer or float value.");
            const ckw& options = keywords.Chain();
            if (AnyFloat({x, y, r})) {
                if (outline)
                    window.DrawCircle(AsFloat(x), AsFloat(y), AsFloat(r), colour, options);
                else
                    window.FillCircle(AsFloat(x), AsFloat(y), AsFloat(r), colour, options);
            } else if (outline) {
                window.DrawCircle(AsInt(x), AsInt(y), AsInt(r), colour, options);
            } else {
                window.FillCircle(AsInt(x), AsInt(y), AsInt(r), colour, options);
            }
            return false;
        });
}

PyObject* WindowDrawEllipse(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawEllipse", "(id,iX,iY,radiusX,radiusY,color,open/closed)", 7};
    return DispatchCall<CWindow>(
        kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** s, PyObject*& slot) {
            KeywordArgs keywords;
            ProcessKeywords(s, keywords, kwargs);
            const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]);
            const PyNumberValue rx = GetPyNumber(s[3]), ry = GetPyNumber(s[4]);
            const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
            const bool outline = Outline(s[6]);
            if (!AllOk({x, y})) BadValue(slot, kXYText);
            if (!AllOk({rx, ry})) BadValue(slot, "Radius values must be an integer or float value.");
            const ckw& options = keywords.Chain();
            if (AnyFloat({x, y, rx, ry})) {
                if (outline)
                    window.DrawEllipse(AsFloat(x), AsFloat(y), AsFloat(rx), AsFloat(ry), colour, options);
                else
                    window.FillEllipse(AsFloat(x), AsFloat(y), AsFloat(rx), AsFloat(ry), colour, options);
            } else if (outline) {
                window.DrawEllipse(AsInt(x), AsInt(y), AsInt(rx), AsInt(ry), colour, options);
            } else {
                window.FillEllipse(AsInt(x), AsInt(y), AsInt(rx), AsInt(ry), colour, options);
            }
            return false;
        });
}

PyObject* WindowDrawRectangle(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawRectangle", "(id,iX,iY,width,height,color,open/closed)", 7};
    return DispatchCall<CWindow>(
        kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** s, PyObject*& slot) {
            KeywordArgs keywords;
            ProcessKeywords(s, keywords, kwargs);
            const PyNumberValue x = GetPyNumber(s[1]), y = GetPyNumber(s[2]);
            const PyNumberValue w = GetPyNumber(s[3]), h = GetPyNumber(s[4]);
            const RgbColor2 colour = GetPyDrawColor(s[5], White(), nullptr);
            const bool outline = Outline(s[6]);
            if (!AllOk({x, y})) BadValue(slot, kXYText);
            if (!AllOk({w, h})) BadValue(slot, "Width and Height values must be an integer or float value.");
            const ckw& options = keywords.Chain();
            if (AnyFloat({x, y, w, h})) {
                if (outline)
                    window.DrawRectangle(AsFloat(x), AsFloat(y), AsFloat(w), AsFloat(h), colour, options);
                else
                    window.FillRectangle(AsFloat(x), AsFloat(y), AsFloat(w), AsFloat(h), colour, options);
            } else if (outline) {
                window.DrawRectangle(AsInt(x), AsInt(y), AsInt(w), AsInt(h), colour, options);
            } else {
                window.FillRectangle(AsInt(x), AsInt(y), AsInt(w), AsInt(h), colour, options);
            }
            return false;
        });
}

// ---- Point shapes ----

constexpr const char* kThreePointsText =
    "p1,p2,p3 need to be (x,y) list or tuple values (may be float or int vlaues).";
constexpr const char* kFourPointsText =
    "p1,p2,p3,p4 need to be (x,y) list or tuple values (may be float or int vlaues).";

bool DrawTriangleAt(CWindow& window, PyObject** s, int first, PyObject*& slot, const ckw& options) {
    const auto p = ReadPoints<3>(s, first, slot, kThreePointsText);
    const RgbColor2 colour = GetPyDrawColor(s[first + 3], NoColour(), nullptr);
    if (Outline(s[first + 4]))
        window.DrawTriangle(p[0], p[1], p[2], colour, options);
    else
        window.FillTriangle(p[0], p[1], p[2], colour, options);
    return true;
}

PyObject* WindowDrawTriangle(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawTriangle", "(id,p1,p2,p3,color1,bOpen)", 6};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args,
                                 [&](CWindow& window, PyObject** s, PyObject*& slot) {
                                     KeywordArgs keywords;
                                     ProcessKeywords(s, keywords, kwargs);
                                     return DrawTriangleAt(window, s, 1, slot, keywords.Chain());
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

PyObject* WindowDrawTriangle_Test(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawTriangle_Test", "(ptr1,ptr2,p1,p2,p3,color1,bOpen)", 7};
    return DispatchCall(kSpec, args, [&](PyObject** s, PyObject*& slot) {
        CWindow& window = WindowFromHalves(s, slot);
        KeywordArgs keywords;
        ProcessKeywords(s, keywords, kwargs);
        const auto p = ReadPoints<3>(s, 2, slot, kThreePointsText);
        const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
        const POINT p1 = Truncated(p[0]), p2 = Truncated(p[1]), p3 = Truncated(p[2]);
        if (Outline(s[6]))
            window.DrawTriangle(p1, p2, p3, colour, keywords.Chain());
        else
            window.FillTriangle(p1, p2, p3, colour, keywords.Chain());
        return true;
    });
}

PyObject* WindowDrawQuadrangle(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DrawQuadrangle", "(id,p1,p2,p3,p4,color1,bOpen)", 7};
    return DispatchCall<CWindow>(
        kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** s, PyObject*& slot) {
            KeywordArgs keywords;
            ProcessKeywords(s, keywords, kwargs);
            const auto p = ReadPoints<4>(s, 1, slot, kFourPointsText);
            const RgbColor2 colour = GetPyDrawColor(s[5], NoColour(), nullptr);
            if (Outline(s[6]))
                window.DrawQuadrangle(p[0], p[1], p[2], p[3], colour, keywords.Chain());
            else
                window.FillQuadrangle(p[0], p[1], p[2], p[3], colour, keywords.Chain());
            return true;
        });
}

}  // namespace

std::span<const PyMethodDef> WindowShapeRows() {
    static const PyMethodDef rows[] = {
        {"WindowDrawCircle", KeywordEntry(WindowDrawCircle), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDrawEllipse", KeywordEntry(WindowDrawEllipse), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDrawRectangle", KeywordEntry(WindowDrawRectangle), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDrawTriangle", KeywordEntry(WindowDrawTriangle), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowDrawTriangle_Test", KeywordEntry(WindowDrawTriangle_Test), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"WindowDrawQuadrangle", KeywordEntry(WindowDrawQuadrangle), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv

// What the shape-drawing workers share: the keyword options, the number rule that picks the int or
// the floating-point form of a drawing call, the default colours, the outline flag and the bad-value
// failure.
#pragma once

#include "python/module/PythonApi.h"

#include <array>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "core/FloatNarrowing.h"
#include "draw/FarShapes.h"
#include "python/methods/WindowCall.h"
#include "python/module/Convert.h"
#include "python/module/KeywordArgs.h"

namespace Corv::ShapeArgs {

// The keyword options of a shape call. A shape takes only the keyword nodes, never the option text,
// so the positional arguments are not searched for option objects; a call without keywords (the
// common case) converts nothing and builds no keyword record at all, and a call whose one keyword is
// a number (a pen size, an opacity) makes that one node directly. Otherwise the record is built by
// default-initialisation: it is several kilobytes that its conversion fills as far as it needs, and
// value-initialisation (as std::optional's emplace does) would clear all of it on every call.
class ShapeKeywords {
public:
    explicit ShapeKeywords(const CallKeywords& keywords) {
        const Py_ssize_t count = keywords.Count();
        if (count == 0) return;
        if (count == 1) {
            PyObject* key = nullptr;
            PyObject* value = nullptr;
            keywords.First(key, value);
            ::new (static_cast<void*>(&m_single)) ckw;
            if (SingleNumberKeyword(key, value, m_single)) {
                m_held = Held::Single;
                return;
            }
        }
        ::new (static_cast<void*>(&m_args)) KeywordArgs;
        try {
            ProcessKeywords(nullptr, m_args, keywords);
        } catch (...) {
            m_args.~KeywordArgs();  // no destructor runs for an object whose construction failed
            throw;
        }
        m_held = Held::Record;
    }
    ~ShapeKeywords() {
        if (m_held == Held::Record) m_args.~KeywordArgs();
    }
    ShapeKeywords(const ShapeKeywords&) = delete;
    ShapeKeywords& operator=(const ShapeKeywords&) = delete;

    const ckw& Chain() const {
        switch (m_held) {
            case Held::Single:
                return m_single;
            case Held::Record:
                return m_args.Chain();
            default:
                return kwNone;
        }
    }

private:
    static_assert(std::is_trivially_destructible_v<ckw>);
    union {
        KeywordArgs m_args;  // built only for Held::Record
        ckw m_single;        // a node is left as it is: it owns nothing
    };
    enum class Held { Nothing, Single, Record } m_held = Held::Nothing;
};

inline RgbColor2 NoColour() {
    return RgbColor2::FromRgb(RgbColor{});
}
inline RgbColor2 White() {
    return RgbColor2::FromRgb(RgbColor{255, 255, 255});
}

// One float among a call's numbers makes the whole call floating-point.
inline bool AnyFloat(std::initializer_list<PyNumberValue> numbers) {
    for (const PyNumberValue& number : numbers)
        if (number.hasFloat) return true;
    return false;
}
inline bool AllOk(std::initializer_list<PyNumberValue> numbers) {
    for (const PyNumberValue& number : numbers)
        if (!number.ok) return false;
    return true;
}
inline float AsFloat(const PyNumberValue& number) {
    return number.hasFloat ? number.fvalue : static_cast<float>(number.ivalue);
}
inline int32_t AsInt(const PyNumberValue& number) {
    return number.hasInt ? number.ivalue : TruncateToInt(number.fvalue);
}

// ---- Numbers past the drawable range ----
// A call with such a number draws through the window's double forms, which keep the numbers as the
// caller gave them (draw/FarShapes.h); the others take the int or float forms as before.

// Whether a number may lie past the range: an int past it (past the int32 range too), a float past
// it or past float's range (its double is in value).
inline bool MaybeFar(const PyNumberValue& number) {
    if (number.hasInt) return number.wide || IsFarNumber(number.ivalue);
    return number.hasFloat && IsFarNumber(number.fvalue);
}
inline bool AnyFar(std::initializer_list<PyNumberValue> numbers) {
    for (const PyNumberValue& number : numbers)
        if (MaybeFar(number)) return true;
    return false;
}
inline CWindow::DoublePoint AsPoint(const PyNumberValue& x, const PyNumberValue& y) {
    return {x.value, y.value};
}

// The outline flag: only a true bool (True, or a numpy bool holding true) draws the outline.
inline bool Outline(PyObject* value) {
    return IsPyTrue(value);
}

// A bad value: AttributeError with the text, reported Fatal; nothing is drawn.
[[noreturn]] inline void BadValue(const char* text) {
    FailCall(PyExc_AttributeError, kDebugFatal, text);
}

// The points of slots first .. first+count-1 in double precision; the bad-value failure unless
// every one is valid.
template <int Count>
inline std::array<CWindow::DoublePoint, Count> ReadDoublePoints(PyObject** s, int first, const char* text) {
    std::array<CWindow::DoublePoint, Count> points{};
    bool valid = true;
    for (int i = 0; i < Count; ++i) {
        const PyPointDValue point = GetPyPointD(s[first + i]);
        points[i] = {point.xy[0], point.xy[1]};
        valid = valid && point.valid;
    }
    if (!valid) BadValue(text);
    return points;
}

inline CfPointf Narrowed(const CWindow::DoublePoint& p) {
    return {NarrowToFloat(p.x), NarrowToFloat(p.y)};
}

// The points of slots first .. first+count-1; the bad-value failure unless every one is valid.
template <int Count>
inline std::array<CfPointf, Count> ReadPoints(PyObject** s, int first, const char* text) {
    std::array<CfPointf, Count> points{};
    bool valid = true;
    for (int i = 0; i < Count; ++i) {
        const PyPointfValue point = GetPyPointf(s[first + i]);
        points[i] = point.point;
        valid = valid && point.valid;
    }
    if (!valid) BadValue(text);
    return points;
}

}  // namespace Corv::ShapeArgs

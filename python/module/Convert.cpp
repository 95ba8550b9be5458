/*
 * Turns Python values into the C++ numbers, points, rectangles, colours and texts that calls work
 * with. Plain numbers go through ReadNumber and numpy elements through ReadElement; the public
 * readers add the rules for which containers and element types they accept. Failure shows in the
 * returned value, as a flag, an empty optional or the caller's default, and GetCorvPyColor can
 * also fill an exception slot. The number converter and the peek type are shared state, replaced
 * by the setters at the end. Converter calls and attribute reads may run Python code.
 */
#include "python/module/Convert.h"

#include "python/module/NumpyApi.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/NamedColors.h"
#include "python/module/CallFrame.h"
#include "python/module/DebugOutput.h"
#include "python/module/PythonReads.h"
#include "python/module/internal/ByteOrder.h"
#include "python/module/internal/HalfFloat.h"
#include "toolkit/Corvane.h"

namespace Corv {

// The companion package's number sample type and its converter (held references).
PyObject* NumberSampleType = nullptr;

namespace {

// Null until SetNumberConverter is called; GetPyNumberOfAnyType uses it only when the sample type
// is set as well.
PyObject* numberConverter = nullptr;
// The type of the companion package's peek sample (a held reference).
PyObject* peekSampleType = nullptr;

// Clamps instead of wrapping: 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
int32_t SaturateToInt32(long long value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Subclasses of list count too.
bool IsList(PyObject* value) {
    return PyList_Check(value) != 0;
}
// Subclasses count, so a named tuple is read like a plain one.
bool IsTuple(PyObject* value) {
    return PyTuple_Check(value) != 0;
}
bool IsListOrTuple(PyObject* value) {
    return IsList(value) || IsTuple(value);
}
// Items of a list or tuple (borrowed).
Py_ssize_t ItemCount(PyObject* sequence) {
    // The size macros do not check the type, and whatever is not a list is taken for a tuple.
    // Callers must have tested IsListOrTuple, or one of its halves, first.
    return IsList(sequence) ? PyList_GET_SIZE(sequence) : PyTuple_GET_SIZE(sequence);
}
// The index is not checked either, so it must be below ItemCount. The reference belongs to the
// sequence and lasts only while the sequence keeps the item.
PyObject* Item(PyObject* sequence, Py_ssize_t index) {
    return IsList(sequence) ? PyList_GET_ITEM(sequence, index) : PyTuple_GET_ITEM(sequence, index);
}

// A number as an int (a real one truncated); false for anything else.
inline bool IntOrTruncatedFloat(PyObject* value, int32_t& out) {
    // out stays untouched when the value is no number. Several callers rely on this: they preset
    // out with a default and ignore the result.
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return false;
    out = number.AsInt();
    return true;
}
// A whole number by the int32 rule; false for anything else (a real number included).
inline bool WholeNumber(PyObject* value, int32_t& out) {
    // As above, out keeps its value on failure. A real number is refused even when it has no
    // fraction, so 2.0 fails where 2 succeeds.
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsWhole()) return false;
    out = number.whole;
    return true;
}

// ---- numpy arrays ----

bool IsArray(PyObject* value) {
    // The order matters: PyArray_Check looks up the array type in numpy's function table, which is
    // usable only after numpy has been imported, so the readiness test must come first.
    return value != nullptr && NumpyReadyFor(value) && PyArray_Check(value);
}

// One element of an array along its first axis, as the element type number says.
struct Element {
    // Only the field that kind names holds the value. None means nothing was read, and then both
    // numbers are 0.
    enum Class { None, Integer, Real } kind = None;
    long long integer = 0;
    double real = 0;
};

// Arrays need not be aligned, nor in the machine's byte order.
template <class T>
T ReadAt(const char* data, npy_intp offset, bool swapped) {
    // The offset counts bytes, not elements, because numpy strides do.
    return LoadElement<T>(data + offset, swapped);
}

// Does no bounds check: callers make sure that index lies within the first axis and that the other
// axes are not empty.
Element ReadElement(PyArrayObject* array, npy_intp index) {
    Element element;
    const char* data = static_cast<const char*>(PyArray_DATA(array));
    if (data == nullptr) return element;
    // The stride is the byte distance along the first axis and need not equal the element size. In
    // a C-ordered int32 array with 4 columns it is 16, so index 2 is found at byte 32; in a
    // reversed view it is negative, and the data pointer already stands at the first element.
    const npy_intp offset = index * PyArray_STRIDE(array, 0);
    // The size is needed because a type number does not fix the width: a C long has 4 bytes on
    // Windows and 8 on 64-bit Linux.
    const int size = static_cast<int>(PyArray_ITEMSIZE(array));
    const bool swapped = PyArray_ISBYTESWAPPED(array);
    switch (PyArray_TYPE(array)) {
        case NPY_BYTE:
        case NPY_UBYTE:
            element = {Element::Integer, ReadAt<uint8_t>(data, offset, swapped), 0};
            break;
        case NPY_SHORT:
        case NPY_USHORT:
            element = {Element::Integer, ReadAt<uint16_t>(data, offset, swapped), 0};
            break;
        case NPY_INT:
        case NPY_LONG:
            element.kind = Element::Integer;
            element.integer =
                size == 8 ? ReadAt<int64_t>(data, offset, swapped) : ReadAt<int32_t>(data, offset, swapped);
            break;
        case NPY_UINT:
        case NPY_ULONG:
            element.kind = Element::Integer;
            // An unsigned 64-bit value above the signed maximum is cut to 9223372036854775807; a
            // bare cast would make it negative.
            element.integer =
                size == 8 ? static_cast<long long>(std::min<uint64_t>(ReadAt<uint64_t>(data, offset, swapped),
                                                                      std::numeric_limits<int64_t>::max()))
                          : ReadAt<uint32_t>(data, offset, swapped);
            break;
        case NPY_LONGLONG:
            element = {Element::Integer, ReadAt<long long>(data, offset, swapped), 0};
            break;
        case NPY_ULONGLONG:
            // The same cut as for the 8-byte unsigned long: 18446744073709551615 becomes
            // 9223372036854775807.
            element = {Element::Integer,
                       static_cast<long long>(std::min<uint64_t>(ReadAt<uint64_t>(data, offset, swapped),
                                                                 std::numeric_limits<int64_t>::max())),
                       0};
            break;
        case NPY_HALF:
            // C++ has no matching built-in type here, so the 16 raw bits are loaded, put in order
            // and expanded; 0x3C00 gives 1.0.
            element = {Element::Real, 0, HalfToFloat(ReadAt<uint16_t>(data, offset, swapped))};
            break;
        case NPY_FLOAT:
            element = {Element::Real, 0, ReadAt<float>(data, offset, swapped)};
            break;
        case NPY_DOUBLE:
            element = {Element::Real, 0, ReadAt<double>(data, offset, swapped)};
            break;
        case NPY_LONGDOUBLE:
            // Read only when numpy's long double is as wide as the compiler's; otherwise the
            // element stays None.
            if (size == static_cast<int>(sizeof(long double)))
                element = {Element::Real, 0, static_cast<double>(ReadAt<long double>(data, offset, swapped))};
            break;
        default:
            // Booleans, complex numbers, strings and Python objects end here and stay None.
            break;
    }
    return element;
}

// The range ends before the two long long types, and booleans lie below it.
bool IsSmallIntType(int type) {
    return type >= NPY_BYTE && type <= NPY_ULONG;  // 1..8
}
// Half and long double are left out, so points and number pairs refuse them although the colour
// readers take them.
bool IsRealType(int type) {
    return type == NPY_FLOAT || type == NPY_DOUBLE;
}
// The element types of a colour array: every integer and floating type.
bool IsColorElementType(int type) {
    // Numpy's macros count neither booleans as integers nor complex numbers as floating.
    return PyTypeNum_ISINTEGER(type) || PyTypeNum_ISFLOAT(type);
}

// Whether the array holds count elements along its first axis, in memory: the readers take element
// i of the first axis and the first element of every other.
bool HoldsAlongFirstAxis(PyArrayObject* array, npy_intp count) {
    // The dimension count comes first because a zero-dimensional array has no axis 0 to ask about.
    // The other axes are tested because a shape such as (3,0) has three entries along the first
    // axis but no element in memory.
    return PyArray_NDIM(array) >= 1 && PyArray_DIM(array, 0) >= count && AxesHoldFrom(array, 1) &&
           PyArray_DATA(array) != nullptr;
}

// The colour readers' test: count elements along the first axis and any of the three flags.
bool UsableColorArray(PyArrayObject* array, npy_intp count) {
    // An array is turned away only when it has none of the three flags, such as a read-only,
    // misaligned view with gaps.
    return HoldsAlongFirstAxis(array, count) &&
           (PyArray_FLAGS(array) & (NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED | NPY_ARRAY_WRITEABLE)) != 0;
}

// First count elements as ints (the floating types truncated); false for a type that is no
// colour element type.
bool ReadColorElements(PyArrayObject* array, int count, int32_t* out) {
    // Tested before the loop, so out is untouched when this returns false.
    if (!IsColorElementType(PyArray_TYPE(array))) return false;
    for (int i = 0; i < count; ++i) {
        const Element element = ReadElement(array, i);
        // Reals go through TruncateToInt and integers are clamped, so 254.9 gives 254 and an
        // unsigned 3000000000 gives 2147483647. An element that stayed None gives 0.
        out[i] =
            element.kind == Element::Real ? TruncateToInt(element.real) : SaturateToInt32(element.integer);
    }
    return true;
}

// A colour object's component: 0 when the object lacks it or it is no number.
int32_t AttributeInt(PyObject* object, const char* name) {
    bool failed = false;
    // The failed flag is not looked at here: a getter that raised and a missing attribute both
    // leave the value at 0. GetCorvPyColor, which has to tell them apart, reads the attributes
    // itself.
    const CHeldRef attribute = ReadAttribute(object, name, failed);
    int32_t value = 0;
    if (attribute) IntOrTruncatedFloat(attribute.Get(), value);
    return value;
}

RgbColor ColorObjectValue(PyObject* object) {
    // Braced initialisers are evaluated left to right, so the getters run in the order red, green,
    // blue.
    return {AttributeInt(object, "red"), AttributeInt(object, "green"), AttributeInt(object, "blue")};
}

void TraceColorType(const char* text) {
    // The level is tested first so that the message is not built when nobody would see it.
    if (WouldReport(kDebugTrace)) ReportLine(kDebugTrace, FuncSubMessage("GetCorvPyColor", "%s", text));
}

PyColorValue FailColor(PyObject** exceptionType, PyObject* type, const char* text, bool report) {
    // Without a slot the caller wants no exception, and then nothing is reported either. With one,
    // the slot and Python's error state are set together, so they name the same type.
    if (exceptionType != nullptr) {
        *exceptionType = type;
        PyErr_SetString(type, text);
        if (report && WouldReport(kDebugFatal)) ReportLine(kDebugFatal, FuncMessage("%s", text));
    }
    // A fresh value, so components that were read before the failure do not reach the caller.
    return {};
}

}  // namespace

// ---- The common rules ----

bool IsRgbColorObject(PyObject* value) {
    // Compares only the last part of the type's name: "package.module.RgbColor" matches, and so
    // does a bare "RgbColor". The module is not checked, and a subclass under another name is not
    // recognised.
    if (value == nullptr) return false;
    const char* name = Py_TYPE(value)->tp_name;
    const char* dot = std::strrchr(name, '.');
    return std::strcmp(dot != nullptr ? dot + 1 : name, "RgbColor") == 0;
}

// The pointer refers to the text cached inside the str object, so it is valid only as long as that
// object lives.
const char* PyTextUtf8(PyObject* value) {
    if (value == nullptr || !PyUnicode_Check(value)) return nullptr;
    const char* text = PyUnicode_AsUTF8(value);
    // Encoding fails for a str with a lone surrogate. The error is cleared so that the caller sees
    // just null and no exception stays pending.
    if (text == nullptr) PyErr_Clear();
    return text;
}

// ---- Numbers ----

PyNumberValue GetPyNumberOfAnyType(PyObject* value) {
    PyNumberValue number;
    if (value == nullptr) return number;
    // The type must match exactly; an instance of a subclass goes on to ReadNumber below. Both
    // held references must be set.
    if (NumberSampleType != nullptr && numberConverter != nullptr &&
        reinterpret_cast<PyObject*>(Py_TYPE(value)) == NumberSampleType) {
        // The converter is Python code, so where the call frame does not allow that, the sample
        // counts as no number.
        if (!CCallFrame::MayRunPython()) return number;
        // Held while it runs: it may replace itself as the converter.
        const CHeldRef converter(Py_NewRef(numberConverter));
        const CHeldRef result(PyObject_CallOneArg(converter.Get(), value));
        if (!result) {
            // The returned value can say only that there is no number, so the failure itself is
            // handed to the call frame.
            CCallFrame::StopAtFailedRead();
            return number;
        }
        // Only an int is accepted from the converter; with any other result, a float included, ok
        // stays false.
        if (IsPyInt(result.Get())) {
            number.ok = number.hasInt = true;
            number.ivalue = PyIntValue(result.Get());
            number.value = number.ivalue;
        }
        return number;
    }
    const PyNumberArg read = ReadNumber(value);
    if (read.IsWhole()) {
        number.ok = number.hasInt = true;
        number.ivalue = read.whole;
        // Marks a whole number that int32 cannot hold. For 3000000000, ivalue cannot be exact, so
        // wide is true and value still carries 3000000000.0.
        number.wide = read.value != static_cast<double>(read.whole);
        number.value = read.value;
    } else if (read.IsReal()) {
        number.ok = number.hasFloat = true;
        // fvalue is the float form, while value keeps the full double; the two differ for a number
        // such as 0.1.
        number.fvalue = NarrowToFloat(read.value);
        number.value = read.value;
    }
    return number;
}

int32_t GetPyIntOfAnyType(PyObject* value, int32_t defaultValue) {
    // Preset with the default, which survives when the value is no number: 2.9 gives 2, a text
    // gives defaultValue.
    int32_t result = defaultValue;
    IntOrTruncatedFloat(value, result);
    return result;
}

double GetPyDouble(PyObject* value, double defaultValue) {
    const PyNumberArg number = ReadNumber(value);
    return number.IsNumber() ? number.AsDouble() : defaultValue;
}

// An empty result separates "no number" from a real 0, which a default value could not do.
std::optional<double> GetPyReal(PyObject* value) {
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return std::nullopt;
    return number.AsDouble();
}

std::optional<float> GetPyFloat(PyObject* value) {
    if (const std::optional<double> real = GetPyReal(value)) return NarrowToFloat(*real);
    return std::nullopt;
}

// ---- Points and rectangles ----

PyPointDValue GetPyPointD(PyObject* value) {
    PyPointDValue result;
    if (value == nullptr) return result;
    // Longer sequences are accepted and only the first two items are read.
    if (IsListOrTuple(value) && ItemCount(value) >= 2) {
        // A whole number past the int32 range keeps its value: a point is where its numbers say.
        for (int i = 0; i < 2; ++i) {
            // An item that is no number leaves its coordinate at the default, and the point still
            // counts as valid: ("a", 7) sets only the second coordinate.
            if (const PyNumberArg coordinate = ReadNumber(Item(value, i)); coordinate.IsNumber())
                result.xy[i] = coordinate.value;
        }
        result.valid = true;
        return result;
    }
    if (IsArray(value)) {
        auto* array = reinterpret_cast<PyArrayObject*>(value);
        const int type = PyArray_TYPE(array);
        if (!HoldsAlongFirstAxis(array, 2)) return result;
        // Long long, half and long double arrays are refused here, and the result stays invalid.
        if (!IsSmallIntType(type) && !IsRealType(type)) return result;
        for (int i = 0; i < 2; ++i) {
            // For an array of shape (2,3) these are the elements [0][0] and [1][0].
            const Element element = ReadElement(array, i);
            result.xy[i] = element.kind == Element::Real ? element.real : static_cast<double>(element.integer);
        }
        result.valid = true;
    }
    return result;
}

PyPointfValue GetPyPointf(PyObject* value) {
    // Shares the acceptance rules of GetPyPointD and only narrows the coordinates; valid is
    // carried over.
    const PyPointDValue point = GetPyPointD(value);
    PyPointfValue result;
    result.point = {NarrowToFloat(point.xy[0]), NarrowToFloat(point.xy[1])};
    result.valid = point.valid;
    return result;
}

PyPointValue GetPyPoint(PyObject* value) {
    PyPointValue result;
    // Arrays are not accepted here, unlike in GetPyPointD.
    if (value == nullptr || !IsListOrTuple(value) || ItemCount(value) < 2) return result;
    PyObject* x = Item(value, 0);
    PyObject* y = Item(value, 1);
    // A coordinate that is not a whole number becomes 0 without making the point invalid: (3.7, 5)
    // gives (0, 5).
    if (!WholeNumber(x, result.x)) result.x = 0;
    if (!WholeNumber(y, result.y)) result.y = 0;
    result.valid = true;
    return result;
}

PyRectValue GetPyRect(PyObject* value) {
    PyRectValue result;
    if (value == nullptr || !IsListOrTuple(value) || ItemCount(value) < 4) return result;
    // Collected apart from the result, so one bad item yields an invalid rectangle with no sides
    // filled in.
    int32_t parts[4];
    for (int i = 0; i < 4; ++i)
        if (!WholeNumber(Item(value, i), parts[i])) return result;
    return {parts[0], parts[1], parts[2], parts[3], true};
}

PyRectExValue GetPyRectEx(PyObject* value, bool& extraGiven) {
    PyRectExValue result;
    extraGiven = false;
    if (value == nullptr) return result;
    // valid means only that a value was given. One with the wrong shape returns with valid set and
    // the sides at their defaults, so callers cannot use the flag to tell whether the rectangle
    // was read.
    result.valid = true;
    if (!IsListOrTuple(value) || ItemCount(value) < 4) return result;
    int32_t parts[4];
    for (int i = 0; i < 4; ++i) {
        if (!IntOrTruncatedFloat(Item(value, i), parts[i])) return result;
    }
    result.x = parts[0];
    result.y = parts[1];
    result.w = parts[2];
    result.h = parts[3];
    // The fifth item is optional: (1,2,3,4,5.5) gives extra 5 and sets extraGiven, whereas a text
    // there leaves both alone and the rectangle stands.
    if (ItemCount(value) >= 5 && IntOrTruncatedFloat(Item(value, 4), result.extra)) extraGiven = true;
    return result;
}

PyNumberPairValue GetPyNumberPair(PyObject* value) {
    PyNumberPairValue result;
    if (value == nullptr) return result;
    if (IsListOrTuple(value)) {
        if (ItemCount(value) < 2) return result;
        // A double holds every int32 exactly, so whole numbers survive the trip through this array
        // and the cast back.
        double values[2];
        bool isFloat[2];
        for (int i = 0; i < 2; ++i) {
            const PyNumberArg item = ReadNumber(Item(value, i));
            if (item.IsWhole()) {
                values[i] = item.whole;
                isFloat[i] = false;
            } else if (item.IsReal()) {
                // Rounded to float precision first, so 0.1 arrives as about 0.100000001.
                values[i] = NarrowToFloat(item.value);
                isFloat[i] = true;
            } else {
                return result;
            }
        }
        result.valid = true;
        // The pair is whole only if both items are. A mixed pair such as (1, 2.5) comes back as
        // the doubles 1.0 and 2.5.
        if (!isFloat[0] && !isFloat[1]) {
            result.hasInt = true;
            result.ix = static_cast<int32_t>(values[0]);
            result.iy = static_cast<int32_t>(values[1]);
        } else {
            result.hasDouble = true;
            result.dx = values[0];
            result.dy = values[1];
        }
        return result;
    }
    if (!IsArray(value)) return result;
    auto* array = reinterpret_cast<PyArrayObject*>(value);
    // Exactly one dimension is required, which is stricter than the point reader.
    if (PyArray_NDIM(array) != 1 || PyArray_DIM(array, 0) < 2 || PyArray_DATA(array) == nullptr)
        return result;
    const int type = PyArray_TYPE(array);
    const Element first = ReadElement(array, 0);
    const Element second = ReadElement(array, 1);
    // Covers int, unsigned int, long and unsigned long. The 8- and 16-bit types match no branch
    // and leave the result invalid. Where long has 8 bytes, an int64 array usually comes through
    // here and is clamped; where it has 4, it is a long long array and takes the next branch.
    if (type >= NPY_INT && type <= NPY_ULONG) {
        result = {true, 0, 0, false, SaturateToInt32(first.integer), SaturateToInt32(second.integer), true};
    } else if (type == NPY_LONGLONG || type == NPY_ULONGLONG) {
        // the low 32 bits of each, as two's complement
        result = {true,
                  0,
                  0,
                  false,
                  static_cast<int32_t>(static_cast<uint32_t>(first.integer)),
                  static_cast<int32_t>(static_cast<uint32_t>(second.integer)),
                  true};
    } else if (IsRealType(type)) {
        // Array elements keep their full double precision, unlike the items of a list or tuple
        // above.
        result = {true, first.real, second.real, true, 0, 0, false};
    }
    return result;
}

// ---- Colours ----

bool GetPyRgbTriple(PyObject* red, PyObject* green, PyObject* blue, RgbColor& out) {
    // Counting instead of joining with && makes sure all three parts are read. On false, the parts
    // that were numbers have already been written to out.
    int set = 0;
    set += IntOrTruncatedFloat(red, out.r) ? 1 : 0;
    set += IntOrTruncatedFloat(green, out.g) ? 1 : 0;
    set += IntOrTruncatedFloat(blue, out.b) ? 1 : 0;
    return set == 3;
}

RgbColor LookupColorName(const char* name) {
    if (name == nullptr || !CCorvane::IsReady()) return RgbColor{};
    // A separate flag is needed because 0 is a real colour, black, and cannot stand for "not
    // found".
    bool found = false;
    const uint32_t packed = NamedColors::GetRgb(name, &found);
    return found ? RgbColor::FromColorRef(packed) : RgbColor{};
}

RgbColor GetPyRgbColor(PyObject* value, const RgbColor& defaultColor) {
    RgbColor color = defaultColor;
    if (value == nullptr) return color;
    if (IsArray(value)) {
        auto* array = reinterpret_cast<PyArrayObject*>(value);
        int32_t parts[3];
        // An array that does not fit leaves the default colour in place.
        if (UsableColorArray(array, 3) && ReadColorElements(array, 3, parts))
            color = {parts[0], parts[1], parts[2]};
        return color;
    }
    if (IsTuple(value)) {
        if (ItemCount(value) >= 3) {
            // Each part is replaced on its own: with the default (1,2,3), the tuple (10,"x",30)
            // gives (10,2,30).
            IntOrTruncatedFloat(Item(value, 0), color.r);
            IntOrTruncatedFloat(Item(value, 1), color.g);
            IntOrTruncatedFloat(Item(value, 2), color.b);
        }
        return color;
    }
    if (IsList(value)) {
        int32_t parts[3];
        // A list is all or nothing and takes whole numbers only: [10, 2.5, 30] gives the default,
        // though the same values in a tuple would be used.
        if (ItemCount(value) >= 3 && WholeNumber(Item(value, 0), parts[0]) &&
            WholeNumber(Item(value, 1), parts[1]) && WholeNumber(Item(value, 2), parts[2]))
            color = {parts[0], parts[1], parts[2]};
        return color;
    }
    if (PyUnicode_Check(value)) {
        const char* text = PyTextUtf8(value);
        // A text that names no colour gives the empty RgbColor, not defaultColor.
        return text != nullptr ? LookupColorName(text) : RgbColor{};
    }
    if (IsRgbColorObject(value)) return ColorObjectValue(value);
    return color;
}

RgbColor2 GetPyDrawColor(PyObject* value, const RgbColor2& defaultColor, CTextString* colorName) {
    RgbColor2 color = defaultColor;
    if (value == nullptr) return color;
    // A tuple first: the common case, and no numpy object.
    if (IsTuple(value)) {
        const Py_ssize_t count = ItemCount(value);
        if (count == 3) {
            // Starts from the empty colour, not the default, so a part that is no number does not
            // inherit from defaultColor.
            color = RgbColor2::FromRgb(RgbColor{});
            IntOrTruncatedFloat(Item(value, 0), color.colour1.r);
            IntOrTruncatedFloat(Item(value, 1), color.colour1.g);
            IntOrTruncatedFloat(Item(value, 2), color.colour1.b);
        } else if (count >= 4) {
            // 128 is the opacity that remains when the fourth item is no number.
            color = RgbColor2::FromRgba(-1, -1, -1, 128);
            IntOrTruncatedFloat(Item(value, 0), color.colour1.r);
            IntOrTruncatedFloat(Item(value, 1), color.colour1.g);
            IntOrTruncatedFloat(Item(value, 2), color.colour1.b);
            IntOrTruncatedFloat(Item(value, 3), color.opacity1);
        }
        return color;
    }
    if (IsArray(value)) {
        auto* array = reinterpret_cast<PyArrayObject*>(value);
        if (!UsableColorArray(array, 3)) return color;
        // The length decides the meaning: exactly 3 is a plain colour, and from 4 on the fourth
        // element is the opacity.
        const npy_intp count = PyArray_DIM(array, 0);
        int32_t parts[4];
        if (count == 3 && ReadColorElements(array, 3, parts))
            color = RgbColor2::FromRgb({parts[0], parts[1], parts[2]});
        else if (count >= 4 && ReadColorElements(array, 4, parts))
            color = RgbColor2::FromRgba(parts[0], parts[1], parts[2], parts[3]);
        return color;
    }
    if (IsList(value)) {
        if (ItemCount(value) >= 3) {
            // The default is dropped as soon as the list has three items, so a list with a part
            // that is not whole gives the empty colour. A fourth item is ignored.
            color = RgbColor2::FromRgb(RgbColor{});
            int32_t parts[3];
            if (WholeNumber(Item(value, 0), parts[0]) && WholeNumber(Item(value, 1), parts[1]) &&
                WholeNumber(Item(value, 2), parts[2]))
                color.colour1 = {parts[0], parts[1], parts[2]};
        }
        return color;
    }
    if (PyUnicode_Check(value)) {
        const char* text = PyTextUtf8(value);
        if (text == nullptr) return color;
        color = RgbColor2::FromText(text);
        // An empty text leaves the caller's colorName as it was.
        if (text[0] != 0 && colorName != nullptr) *colorName = text;
        return color;
    }
    // Only the first colour is replaced; the rest of defaultColor, its opacity included, stays.
    if (IsRgbColorObject(value)) color.colour1 = ColorObjectValue(value);
    return color;
}

PyColorValue GetCorvPyColor(PyObject* value, PyObject** exceptionType) {
    PyColorValue result;
    if (value == nullptr)
        return FailColor(exceptionType, PyExc_AttributeError, "Invalid (nullptr) color value.", false);
    if (IsTuple(value)) {
        TraceColorType("Type is tuple.");
        if (ItemCount(value) >= 3 &&
            GetPyRgbTriple(Item(value, 0), Item(value, 1), Item(value, 2), result.color)) {
            result.valid = true;
            return result;
        }
        return FailColor(exceptionType, PyExc_AttributeError,
                         "Tuple is not correct (R,G,B) format for RGB color.", false);
    }
    if (IsList(value)) {
        TraceColorType("Type is list.");
        if (ItemCount(value) >= 3 &&
            GetPyRgbTriple(Item(value, 0), Item(value, 1), Item(value, 2), result.color)) {
            result.valid = true;
            return result;
        }
        return FailColor(exceptionType, PyExc_AttributeError,
                         "List is not correct (R,G,B) format for RGB color.", false);
    }
    if (IsRgbColorObject(value)) {
        TraceColorType("Type is RgbColor.");
        // A getter that raises ends the call (ReadAttribute); a missing part is a malformed colour.
        bool failed[3] = {};
        // The references are held because a getter may return a new object that nothing else keeps
        // alive until its number has been read.
        const CHeldRef parts[3] = {ReadAttribute(value, "red", failed[0]),
                                   ReadAttribute(value, "green", failed[1]),
                                   ReadAttribute(value, "blue", failed[2])};
        // Returns without FailColor so that the error a getter raised is not replaced by the
        // general format message.
        if (failed[0] || failed[1] || failed[2]) return result;
        const bool ok = parts[0] && parts[1] && parts[2] &&
                        GetPyRgbTriple(parts[0].Get(), parts[1].Get(), parts[2].Get(), result.color);
        if (ok) {
            result.valid = true;
            return result;
        }
        return FailColor(exceptionType, PyExc_AttributeError,
                         "RgbColor object is not correct (R,G,B) format for RGB color.", true);
    }
    if (IsArray(value)) {
        auto* array = reinterpret_cast<PyArrayObject*>(value);
        // A stride of zero or below is refused, so a reversed view, which the other colour readers
        // would take, fails here.
        if (PyArray_NDIM(array) != 1 || PyArray_DIM(array, 0) < 3 || PyArray_STRIDE(array, 0) <= 0)
            return FailColor(exceptionType, PyExc_AttributeError,
                             "Array is not correct (R,G,B) format for RGB color.", true);
        if (!IsColorElementType(PyArray_TYPE(array)))
            return FailColor(exceptionType, PyExc_AttributeError,
                             "Array is must be LONG or FLOAT for Rgb Value.", true);
        if (PyArray_DATA(array) == nullptr)
            return FailColor(exceptionType, PyExc_MemoryError, "Could not get array memory.", true);
        int32_t parts[3];
        // The result can be ignored because the element type was tested above, and that is the
        // only thing that makes it false.
        ReadColorElements(array, 3, parts);
        result.color = {parts[0], parts[1], parts[2]};
        result.valid = true;
        return result;
    }
    // Any other type, a text included, comes back invalid with no exception set, so the caller has
    // to handle that case itself.
    return result;
}

bool GetColorPair(PyObject* value, RgbColor& color1, RgbColor& color2) {
    const char* text = PyTextUtf8(value);
    if (text == nullptr) return false;
    // The two colours part at the first comma outside braces: "{10,20,30},{200,50,60}".
    const char* comma = text;
    // depth counts open braces. In "{10,20,30},{200,50,60}" the commas at positions 3 and 6 are
    // passed at depth 1, and the loop stops at position 10, where depth is back to 0.
    for (int depth = 0; *comma != 0 && (*comma != ',' || depth > 0); ++comma)
        depth += *comma == '{' ? 1 : *comma == '}' ? -1 : 0;
    // Refuses a text with no separating comma and one whose first or second half is empty.
    if (*comma == 0 || comma == text || comma[1] == 0) return false;
    // The first half does not end in a null character, so it is copied; the temporary string lives
    // until the look-up has returned.
    const RgbColor first = LookupColorName(std::string(text, static_cast<size_t>(comma - text)).c_str());
    const RgbColor second = LookupColorName(comma + 1);
    // One colour whose text holds commas ("40,40,60", "{40,40,60}") is no pair.
    if (!first.isValid() && LookupColorName(text).isValid()) return false;
    // The outputs are written only here, so a false result leaves them alone. The second colour is
    // not tested: a pair with an unknown second name still returns true.
    color1 = first;
    color2 = second;
    return true;
}

// ---- Texts ----

OptionalText GetPyText(PyObject* value) {
    OptionalText result;
    // present tells an empty text from a value that is no text.
    if (const char* text = PyTextUtf8(value)) {
        result.text = text;
        result.present = true;
    }
    return result;
}

// The new references are taken before the old ones are dropped, so passing the objects already
// held does not free them. Null for both turns the converter off.
void SetNumberConverter(PyObject* sampleType, PyObject* converter) {
    Py_XINCREF(sampleType);
    Py_XINCREF(converter);
    // Py_XSETREF stores the new pointer before releasing the old object, so code run by that
    // release does not find a dead pointer here.
    Py_XSETREF(NumberSampleType, sampleType);
    Py_XSETREF(numberConverter, converter);
}

void SetPeekSampleType(PyObject* sampleType) {
    Py_XINCREF(sampleType);
    Py_XSETREF(peekSampleType, sampleType);
}

// Compares the exact type, so a subclass instance is no match, and the answer is false until
// SetPeekSampleType has been given a type.
bool IsSubmittedPeek(PyObject* value) {
    return value != nullptr && peekSampleType != nullptr &&
           reinterpret_cast<PyObject*>(Py_TYPE(value)) == peekSampleType;
}

}  // namespace Corv

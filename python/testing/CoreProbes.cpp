// Probes of the module core for Python tests: the converters, the option-text translator, the
// keyword conversions (with their nodes decoded), the dispatch template and the direct call form
// with scripted workers, the registry, the debug reports and the package block. Only tests use
// them; _pycorv itself offers none of this.
#include "python/module/PythonApi.h"

#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/EngineGlobals.h"
#include "options/KeywordValues.h"
#include "options/OptionReader.h"
#include "python/module/CallFrame.h"
#include "python/module/ControlCalls.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/ModuleState.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/OptionText.h"
#include "python/module/PackageBlock.h"
#include "python/module/functions/ModuleFunctions.h"
#include "python/testing/CorvTest.h"
#include "toolkit/Corvane.h"

namespace Corv::Testing {

namespace {

// ---- Small helpers ----

PyObject* Arg(PyObject* args, Py_ssize_t index) {
    // The result is a borrowed reference, or null when the tuple is shorter than the index. The
    // converter probes pass that null straight on, so calling a probe with too few arguments is
    // how a test exercises an absent value, as distinct from None. PyTuple_GET_SIZE does no type
    // check, so args has to be a tuple or null.
    return args != nullptr && PyTuple_GET_SIZE(args) > index ? PyTuple_GET_ITEM(args, index) : nullptr;
}

// Gives a new reference. Callers hand it to Py_BuildValue under the "N" code, which takes the
// reference over; "O" there would leak one tuple per call.
PyObject* Rgb(const RgbColor& color) {
    return Py_BuildValue("(iii)", color.r, color.g, color.b);
}

// Returns a new reference to True or False, for the same "N" use as Rgb.
PyObject* Bool(bool value) {
    return PyBool_FromLong(value ? 1 : 0);
}

// Null becomes None, while an empty text stays an empty str. The "replace" handler turns bytes
// that are not valid UTF-8 into U+FFFD, so a damaged text can still be compared and does not raise
// while being decoded.
PyObject* TextOrNone(const char* text) {
    if (text == nullptr) Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(strlen(text)), "replace");
}

// A probe leaves an exception a converter left pending in place, so tests see it.
PyObject* Checked(PyObject* result) {
    // Takes ownership of result. The interpreter raises SystemError when a function returns a
    // value with an exception set, so a pending exception means the value is released and null
    // returned. The converter has already run at this point, because its call is part of the
    // argument expression. Py_XDECREF is needed since result may itself be null.
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    return result;
}

// ---- Converters ----

PyObject* ConvertNumber(PyObject*, PyObject* args) {
    // With no argument Arg gives null, so ConvertNumber() and ConvertNumber(None) reach the
    // converter as two different inputs.
    const PyNumberValue n = GetPyNumber(Arg(args, 0));
    // The hasFloat and hasInt flags travel next to their values, so a test can tell a real 0 from
    // a field that was not filled in.
    return Checked(Py_BuildValue("(NdNiN)", Bool(n.ok), static_cast<double>(n.fvalue), Bool(n.hasFloat),
                                 n.ivalue, Bool(n.hasInt)));
}

// The fallback comes first so that the value can be left out: ConvertInt(5) hands GetPyInt a null
// object with fallback 5, and ConvertInt(5, None) hands it None with the same fallback.
PyObject* ConvertInt(PyObject*, PyObject* args) {
    const int32_t fallback = static_cast<int32_t>(PyLong_AsLong(Arg(args, 0)));
    return Checked(PyLong_FromLong(GetPyInt(Arg(args, 1), fallback)));
}

// Takes the fallback first for the same reason as ConvertInt.
PyObject* ConvertDouble(PyObject*, PyObject* args) {
    const double fallback = PyFloat_AsDouble(Arg(args, 0));
    return Checked(PyFloat_FromDouble(GetPyDouble(Arg(args, 1), fallback)));
}

PyObject* ConvertFloat(PyObject*, PyObject* args) {
    const std::optional<float> value = GetPyFloat(Arg(args, 0));
    // An empty optional is reported as None, which keeps it apart from a converted 0.0. The None
    // also goes through Checked, so an exception left by the converter wins over it.
    if (!value) return Checked(Py_NewRef(Py_None));
    return Checked(PyFloat_FromDouble(*value));
}

PyObject* ConvertPointf(PyObject*, PyObject* args) {
    const PyPointfValue p = GetPyPointf(Arg(args, 0));
    return Checked(Py_BuildValue("((dd)N)", static_cast<double>(p.point.x), static_cast<double>(p.point.y),
                                 Bool(p.valid)));
}

PyObject* ConvertPoint(PyObject*, PyObject* args) {
    const PyPointValue p = GetPyPoint(Arg(args, 0));
    return Checked(Py_BuildValue("((ii)N)", p.x, p.y, Bool(p.valid)));
}

PyObject* ConvertRect(PyObject*, PyObject* args) {
    const PyRectValue r = GetPyRect(Arg(args, 0));
    return Checked(Py_BuildValue("((iiii)N)", r.x, r.y, r.w, r.h, Bool(r.valid)));
}

PyObject* ConvertRectEx(PyObject*, PyObject* args) {
    // Starts as false, so True in the last place of the result can only come from the converter
    // having set it.
    bool extraGiven = false;
    const PyRectExValue r = GetPyRectEx(Arg(args, 0), extraGiven);
    return Checked(
        Py_BuildValue("((iiii)iNN)", r.x, r.y, r.w, r.h, r.extra, Bool(r.valid), Bool(extraGiven)));
}

PyObject* ConvertNumberPair(PyObject*, PyObject* args) {
    // The result is a dict because it carries both a double and an int form of the pair, each with
    // its own flag; the names keep dx, dy and ix, iy from being mixed up in a test.
    const PyNumberPairValue p = GetPyNumberPair(Arg(args, 0));
    return Checked(Py_BuildValue("{s:N,s:d,s:d,s:N,s:i,s:i,s:N}", "valid", Bool(p.valid), "dx", p.dx, "dy",
                                 p.dy, "hasDouble", Bool(p.hasDouble), "ix", p.ix, "iy", p.iy, "hasInt",
                                 Bool(p.hasInt)));
}

PyObject* ConvertRgbColor(PyObject*, PyObject* args) {
    RgbColor fallback;
    // The first argument must itself be a tuple of three ints, the fallback colour. Only the
    // second one goes to the converter, and it may be left out.
    if (!PyArg_ParseTuple(Arg(args, 0), "iii", &fallback.r, &fallback.g, &fallback.b)) return nullptr;
    return Checked(Rgb(GetPyRgbColor(Arg(args, 1), fallback)));
}

PyObject* ConvertDrawColor(PyObject*, PyObject* args) {
    CTextString name;
    // The fallback has three different channels, so (1, 2, 3) in a result points to the default,
    // and swapped channels would show as well. The name is a separate output and comes back as the
    // last item.
    const RgbColor2 c = GetPyDrawColor(Arg(args, 0), RgbColor2::FromRgb({1, 2, 3}), &name);
    return Checked(Py_BuildValue("(NiNNiNs)", Rgb(c.colour1), c.opacity1, Bool(c.hasOpacity1), Rgb(c.colour2),
                                 c.opacity2, Bool(c.hasOpacity2), name.GetText()));
}

// The validating colour reader inside a dispatched call, so its exceptions reach Python.
PyObject* ConvertCorvColor(PyObject*, PyObject* args) {
    // Static storage keeps the name alive after the call returns, which matters because the
    // current function name goes on pointing at it.
    static constexpr CallSpec kSpec{"CorvColor", "(color)", 0};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*& slot) -> PyObject* {
        // The reader reports an error through the slot. There are three outcomes: slot filled,
        // where null is returned so that the dispatch ends the call with the exception; slot empty
        // but colour not valid, which gives None; and a valid colour, which gives its tuple. The
        // slot has to be tested first, or an error would be reported as a plain None.
        const PyColorValue color = GetCorvPyColor(slots[0], &slot);
        if (slot != nullptr) return nullptr;
        if (!color.valid) Py_RETURN_NONE;
        return Rgb(color.color);
    });
}

PyObject* ConvertRgbTriple(PyObject*, PyObject* args) {
    RgbColor color;
    // Takes the channels as three separate arguments, any of which may be absent. The colour is
    // returned even when ok is false, so a test also sees what a failed read left in it.
    const bool ok = GetPyRgbTriple(Arg(args, 0), Arg(args, 1), Arg(args, 2), color);
    return Checked(Py_BuildValue("(NN)", Rgb(color), Bool(ok)));
}

PyObject* ColorPair(PyObject*, PyObject* args) {
    // Both colours start at (7, 7, 7), so a colour that GetColorPair accepts without writing to it
    // shows up in the result as that marker.
    RgbColor first{7, 7, 7};
    RgbColor second{7, 7, 7};
    if (!GetColorPair(Arg(args, 0), first, second)) return Checked(Py_NewRef(Py_None));
    return Checked(Py_BuildValue("(NN)", Rgb(first), Rgb(second)));
}

PyObject* ConvertText(PyObject*, PyObject* args) {
    const OptionalText text = GetPyText(Arg(args, 0));
    // The present flag decides first: an absent text gives None without its content being looked
    // at.
    return Checked(text.present ? TextOrNone(text.text.GetText()) : Py_NewRef(Py_None));
}

// ---- Option text ----

PyObject* TranslateOptTextProbe(PyObject*, PyObject* args) {
    const char* text = nullptr;
    // The "z" code accepts None as well as str and turns it into a null pointer, which lets a test
    // pass a null text to the translator.
    if (!PyArg_ParseTuple(args, "z", &text)) return nullptr;
    // The translator returns only success or failure; its output is fetched by a second call,
    // which therefore has to follow directly, before another translation can run.
    if (!TranslateOptText(text)) Py_RETURN_NONE;
    return TextOrNone(TranslatedOptText());
}

// Registered with METH_O, so the second parameter is the argument itself and not a tuple.
PyObject* RemoveUnderscoresProbe(PyObject*, PyObject* text) {
    const char* utf8 = PyUnicode_AsUTF8(text);
    if (utf8 == nullptr) return nullptr;
    // The temporary returned by RemoveUnderscores lives until the end of this full expression, and
    // TextOrNone has copied its characters into a str by then.
    return TextOrNone(RemoveUnderscores(utf8).c_str());
}

PyObject* CollectOptTextProbe(PyObject*, PyObject* args) {
    // Zeroed so that slots beyond the given arguments are null. CollectOptText gets the whole
    // array and its size, not the number of arguments.
    PyObject* slots[kArgumentSlots] = {};
    // UnpackArgs signals a tuple it cannot unpack with a negative result. PyErr_Format returns
    // null, so it can set the error and end the probe in one step.
    if (UnpackArgs(args, slots) < 0) return PyErr_Format(PyExc_ValueError, "at most 19 arguments");
    return Checked(TextOrNone(CollectOptText(slots, kArgumentSlots).GetText()));
}

PyObject* ForEachKeywordProbe(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* names = Arg(args, 0);
    // The names are copied because PyUnicode_AsUTF8 returns a buffer owned by the str, and the
    // reference to that str is dropped in the same pass of the loop.
    std::vector<std::string> texts;
    for (Py_ssize_t i = 0; names != nullptr && i < PySequence_Size(names); ++i) {
        PyObject* item = PySequence_GetItem(names, i);
        texts.push_back(PyUnicode_AsUTF8(item));
        Py_DECREF(item);
    }
    // The pointers are gathered in a second loop, once texts has stopped growing. Taking c_str()
    // while still appending would leave dangling pointers, since a reallocation moves the strings
    // and short ones hold their characters inside the object.
    std::vector<const char*> list;
    for (const std::string& text : texts) list.push_back(text.c_str());
    // The null entry marks the end of the name list; ForEachKeyword is given no length.
    list.push_back(nullptr);
    PyObject* calls = PyList_New(0);
    ForEachKeyword(kwargs, list.data(), [&](int index, const char* key, PyObject*) {
        // Records which name matched and the key reported for it, in callback order. PyList_Append
        // takes its own reference, so the one from Py_BuildValue must be dropped.
        PyObject* call = Py_BuildValue("(is)", index, key);
        PyList_Append(calls, call);
        Py_DECREF(call);
    });
    return calls;
}

// ---- Keyword nodes, decoded for comparison ----

enum class NodeValue {
    // Each enumerator selects one case of DecodeValue and with it the C++ type that a node's
    // untyped value pointer is read as. Nothing checks the choice at run time, so a wrong kind in
    // a table reads memory as the wrong type.
    Bool,
    Int,
    Float,
    Double,
    Text,
    // Only the first text of the pair is decoded. Background and CapPair likewise show just the
    // first colour.
    TextPair,
    Rgb,
    Background,
    Pen,
    // The node stores a pointer to the colour and not the colour itself, so decoding takes one
    // more dereference than Rgb does.
    Rgb2Pointer,
    Rect,
    Region,
    Gradient,
    IntPair,
    FloatPair,
    Size,
    CapPair,
    CenterPoint,
};

// One table row: the numeric node id, the name shown to Python and the way to read the value.
struct NodeName {
    int id;
    const char* name;
    NodeValue value;
};

// The #id operator makes the reported name equal to the enumerator's spelling, so the two cannot
// drift apart. CORV_NODE(PadX, Int), for example, becomes { static_cast<int>(kwId::PadX), "PadX",
// NodeValue::Int }.
#define CORV_NODE(id, value) \
    { static_cast<int>(kwId::id), #id, NodeValue::value }
// A new node needs a row here whose kind matches the type the option stores; without one it is
// reported as "<undecoded>". Options that can arrive as a colour or number and also as text have
// one row per form, such as LabelColor and LabelColorText, so a test can see which form was
// chosen.
constexpr NodeName kMainNodes[] = {
    CORV_NODE(ResizeOk, Bool),
    CORV_NODE(Horz, Bool),
    CORV_NODE(Vert, Bool),
    CORV_NODE(WinColors, Bool),
    CORV_NODE(Password, Bool),
    CORV_NODE(ReadOnly, Bool),
    CORV_NODE(MultiLine, Bool),
    CORV_NODE(NumbersOnly, Bool),
    CORV_NODE(WantReturn, Bool),
    CORV_NODE(RealTime, Bool),
    CORV_NODE(DirectDraw, Bool),
    CORV_NODE(LabelLeft, Bool),
    CORV_NODE(LabelRight, Bool),
    CORV_NODE(LabelTop, Bool),
    CORV_NODE(LabelBottom, Bool),
    CORV_NODE(Reversed, Bool),
    CORV_NODE(NoCancel, Bool),
    CORV_NODE(NoClose, Bool),
    CORV_NODE(NoAutoUpdate, Bool),
    CORV_NODE(ProgressBar, Bool),
    CORV_NODE(WaitforClose, Bool),
    CORV_NODE(Border, Bool),
    CORV_NODE(NoBorder, Bool),
    CORV_NODE(ThickBorder, Bool),
    CORV_NODE(Recessed, Bool),
    CORV_NODE(VScroll, Bool),
    CORV_NODE(HScroll, Bool),
    CORV_NODE(IconInfo, Bool),
    CORV_NODE(IconStop, Bool),
    CORV_NODE(IconWarning, Bool),
    CORV_NODE(ZoomBox, Bool),
    CORV_NODE(ArrowBox, Bool),
    CORV_NODE(NoBlanks, Bool),
    CORV_NODE(CancelOk, Bool),
    CORV_NODE(Maximize, Bool),
    CORV_NODE(Hidden, Bool),
    CORV_NODE(FullScreen, Bool),
    CORV_NODE(AutoCapture, Bool),
    CORV_NODE(Popup, Bool),
    CORV_NODE(AsFloat, Bool),
    CORV_NODE(AllowRollover, Bool),
    CORV_NODE(UpdateNow, Bool),
    CORV_NODE(Filled, Bool),
    CORV_NODE(DontPromote, Bool),
    CORV_NODE(CenterXY, Bool),
    CORV_NODE(Just, Int),
    CORV_NODE(TextJust, Int),
    CORV_NODE(PadX, Int),
    CORV_NODE(PadY, Int),
    CORV_NODE(Font, Int),
    CORV_NODE(LabelFont, Int),
    CORV_NODE(Percent, Int),
    CORV_NODE(Width, Int),
    CORV_NODE(Height, Int),
    CORV_NODE(PenSize, Int),
    CORV_NODE(AngleDeg, Int),
    CORV_NODE(Opacity, Int),
    CORV_NODE(ID, Int),
    CORV_NODE(Angle, Float),
    CORV_NODE(FontF, Float),
    CORV_NODE(LabelFontF, Float),
    CORV_NODE(DefaultF, Float),
    CORV_NODE(PenSizeF, Float),
    CORV_NODE(GradientAngle, Float),
    CORV_NODE(PenGradientAngle, Float),
    CORV_NODE(PenGradientAngleRad, Float),
    CORV_NODE(Tension, Float),
    CORV_NODE(WidthF, Float),
    CORV_NODE(HeightF, Float),
    CORV_NODE(Opts, Text),
    CORV_NODE(AfterTitle, Text),
    CORV_NODE(BeforeTitle, Text),
    CORV_NODE(LabelColorText, Text),
    CORV_NODE(ValueColorText, Text),
    CORV_NODE(TitleCell, Text),
    CORV_NODE(Title, Text),
    CORV_NODE(fgColorText, Text),
    CORV_NODE(FontText, Text),
    CORV_NODE(LabelFontText, Text),
    CORV_NODE(Label, Text),
    CORV_NODE(DefaultText, Text),
    CORV_NODE(Style, Text),
    CORV_NODE(SetCenterText, Text),
    CORV_NODE(JustText, Text),
    CORV_NODE(TextJustText, Text),
    CORV_NODE(LineCaps, Text),
    CORV_NODE(JoinType, Text),
    CORV_NODE(bgColorText, TextPair),
    CORV_NODE(LabelColor, Rgb),
    CORV_NODE(ValueColor, Rgb),
    CORV_NODE(fgColor, Rgb),
    CORV_NODE(bgColor, Background),
    CORV_NODE(PenColor, Pen),
    CORV_NODE(BorderColor, Rgb2Pointer),
    CORV_NODE(GradientColor, Rgb2Pointer),
    CORV_NODE(PenGradientColor, Rgb2Pointer),
    CORV_NODE(BoundBox, Rect),
    CORV_NODE(SetRegion, Region),
    CORV_NODE(WinGradient, Gradient),
    CORV_NODE(WinPenGradient, Gradient),
    CORV_NODE(Range, IntPair),
    CORV_NODE(At, IntPair),
    CORV_NODE(RangeF, FloatPair),
    CORV_NODE(Size, Size),
};
#undef CORV_NODE

// The macro is defined again over vkwId. The line label nodes have an id enumeration of their own,
// so an id has a meaning only together with its table.
#define CORV_NODE(id, value) \
    { static_cast<int>(vkwId::id), #id, NodeValue::value }
// Names shared with the main table need not share a kind: Angle is an Int here and a Float there.
// Do not copy rows between the tables without checking the stored type.
constexpr NodeName kLineLabelNodes[] = {
    CORV_NODE(BegCap, Text),           CORV_NODE(EndCap, Text),         CORV_NODE(BegCapColorText, Text),
    CORV_NODE(EndCapColorText, Text),  CORV_NODE(ColorText, Text),      CORV_NODE(Title, Text),
    CORV_NODE(LabelFontText, Text),    CORV_NODE(LabelJust, Text),      CORV_NODE(TextSize, Text),
    CORV_NODE(LabelColorText, Text),   CORV_NODE(LabelAngle, Text),     CORV_NODE(ShowCenterText, Text),
    CORV_NODE(LineCaps, Text),         CORV_NODE(Color, Rgb),           CORV_NODE(LabelColor, Rgb),
    CORV_NODE(ShowCenter, Rgb),        CORV_NODE(BegCapColor, CapPair), CORV_NODE(EndCapColor, CapPair),
    CORV_NODE(BegCapSize, Double),     CORV_NODE(EndCapSize, Double),   CORV_NODE(CapSize, Double),
    CORV_NODE(Opacity, Int),           CORV_NODE(Angle, Int),           CORV_NODE(LabelPadX, Int),
    CORV_NODE(LabelPadY, Int),         CORV_NODE(LabelOpacity, Int),    CORV_NODE(LabelFont, Int),
    CORV_NODE(AngleF, Float),          CORV_NODE(AngleRad, Float),      CORV_NODE(LabelUp, Bool),
    CORV_NODE(SetCenter, CenterPoint),
};
#undef CORV_NODE

// An unchecked cast: the pointer must be non-null and really point at a T. The result is a
// reference into the node's storage and is valid only as long as that is.
template <class T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

// Builds new Python objects from the value, so the result no longer depends on the node once this
// returns. The node must still be alive during the call.
PyObject* DecodeValue(NodeValue kind, const void* v) {
    switch (kind) {
        case NodeValue::Bool:
            return Bool(As<bool>(v));
        case NodeValue::Int:
            return PyLong_FromLong(As<int32_t>(v));
        case NodeValue::Float:
            return PyFloat_FromDouble(As<float>(v));
        case NodeValue::Double:
            return PyFloat_FromDouble(As<double>(v));
        case NodeValue::Text:
            // The storage holds a const char*, so v is a pointer to that pointer. Casting v itself
            // to const char* would read the pointer's bytes as text.
            return TextOrNone(As<const char*>(v));
        case NodeValue::TextPair:
            return TextOrNone(As<kwValue::ColorTextPair>(v).first);
        case NodeValue::Rgb:
            return Rgb(As<RgbColor>(v));
        case NodeValue::Background:
            return Rgb(As<kwValue::BgColor>(v).first);
        case NodeValue::Pen: {
            // Shows the first colour, its opacity and the pen width; the second colour of the pen
            // is not part of the result.
            const kwValue::PenColor& pen = As<kwValue::PenColor>(v);
            return Py_BuildValue("(NiNi)", Rgb(pen.color.colour1), pen.color.opacity1,
                                 Bool(pen.color.hasOpacity1), pen.width);
        }
        case NodeValue::Rgb2Pointer: {
            // Two steps: v points at the stored pointer, and that points at the colour. The stored
            // pointer must be non-null and its colour still alive.
            const RgbColor2* color = As<const RgbColor2*>(v);
            return Py_BuildValue("(NiNN)", Rgb(color->colour1), color->opacity1, Bool(color->hasOpacity1),
                                 Rgb(color->colour2));
        }
        case NodeValue::Rect: {
            const kwValue::Rect& r = As<kwValue::Rect>(v);
            return Py_BuildValue("(iiii)", r.x, r.y, r.width, r.height);
        }
        case NodeValue::Region: {
            const kwValue::Region& region = As<kwValue::Region>(v);
            return Py_BuildValue("((iiii)N)", region.rect.x, region.rect.y, region.rect.width,
                                 region.rect.height, Bool(region.clip));
        }
        case NodeValue::Gradient: {
            const kwValue::GradientArea& g = As<kwValue::GradientArea>(v);
            return Py_BuildValue("((iiii)d)", g.rect.x, g.rect.y, g.rect.width, g.rect.height,
                                 static_cast<double>(g.angle));
        }
        case NodeValue::IntPair: {
            const kwValue::IntPair& p = As<kwValue::IntPair>(v);
            return Py_BuildValue("(ii)", p.x, p.y);
        }
        case NodeValue::FloatPair: {
            const kwValue::FloatPair& p = As<kwValue::FloatPair>(v);
            return Py_BuildValue("(dd)", static_cast<double>(p.x), static_cast<double>(p.y));
        }
        case NodeValue::Size: {
            const kwValue::Size& s = As<kwValue::Size>(v);
            return Py_BuildValue("(ii)", s.width, s.height);
        }
        case NodeValue::CapPair:
            return Rgb(As<vkwValue::CapColorPair>(v).first);
        case NodeValue::CenterPoint: {
            const vkwValue::CenterPoint& c = As<vkwValue::CenterPoint>(v);
            return Py_BuildValue("(dd)", c.x, c.y);
        }
    }
    // Reached only by a kind that has no case. The switch has no default label, so a compiler that
    // checks enum switches can report an enumerator added without its decoding.
    Py_RETURN_NONE;
}

// The array size is deduced, so one function serves both tables. The first row with a matching id
// wins, which makes row order irrelevant as long as the ids within a table differ.
template <size_t N>
PyObject* DecodeNode(const NodeName (&names)[N], int id, const void* value) {
    for (const NodeName& name : names)
        if (name.id == id) return Py_BuildValue("(sN)", name.name, DecodeValue(name.value, value));
    // An unknown id is returned as a number where the name would be, so a test fails with the id
    // in view and the value is never read with a guessed type.
    return Py_BuildValue("(is)", id, "<undecoded>");
}

// The keyword conversions run as a dispatched call's would, so a failed read ends them as it does a
// call.
PyObject* KeywordsProbe(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"Keywords", "(at most 19)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        // The decoding happens inside the worker because out is local to it: nodes and the values
        // they refer to must be read before it goes out of scope.
        KeywordArgs out;
        ProcessKeywords(slots, out, kwargs);
        PyObject* nodes = PyList_New(0);
        // Reads the nodes by position in the list. The walk along the links further down is a
        // separate path to the same nodes.
        for (int i = 0; i < out.list.count; ++i) {
            PyObject* node = DecodeNode(kMainNodes, out.list.nodes[i].Id(), out.list.nodes[i].Value());
            PyList_Append(nodes, node);
            Py_DECREF(node);
        }
        // The chain must reach every node from the head, in order.
        int chained = 0;
        // The walk ends at a null link or at an empty node. The count is returned and not checked
        // here: if a link broke after the second of three nodes, the result would hold three pairs
        // but a count of 2.
        for (const ckw* node = &out.Chain(); node != nullptr && !node->IsEmpty(); node = node->Next())
            ++chained;
        // "N" hands both the text and the list over to the tuple, so neither is released here.
        return Py_BuildValue("(NNi)", TextOrNone(out.optText.GetText()), nodes, chained);
    });
}

PyObject* LineLabelKeywordsProbe(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"LineLabelKeywords", "(at most 19)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        // Same steps as KeywordsProbe, but over the line label types: the count comes from
        // Count(), the first link from Head(), and the nodes are vkwType::ckw, decoded with the
        // line label table.
        LineLabelArgs out;
        ProcessVectorKeywords(slots, out, kwargs);
        PyObject* nodes = PyList_New(0);
        for (int i = 0; i < out.Count(); ++i) {
            PyObject* node = DecodeNode(kLineLabelNodes, out.nodes[i].Id(), out.nodes[i].Value());
            PyList_Append(nodes, node);
            Py_DECREF(node);
        }
        int chained = 0;
        for (const vkwType::ckw* node = &out.Head(); node != nullptr && !node->IsEmpty(); node = node->Next())
            ++chained;
        return Py_BuildValue("(NNi)", TextOrNone(out.optText.GetText()), nodes, chained);
    });
}

// ---- Registry ----

// Stand-in objects: the registry never looks inside what it holds.
char standInObjects[1 << 16];

// Maps a token to the address of the byte with that index, so each token from 1 to 65535 is a
// distinct non-null pointer. Token 5 becomes &standInObjects[5], and TokenOf turns that back into
// 5. Zero, None, negative and larger tokens all give null, which is how a test asks for a null
// object.
void* StandIn(PyObject* token) {
    const long index = token == nullptr || token == Py_None ? 0 : PyLong_AsLong(token);
    if (index <= 0 || index >= static_cast<long>(sizeof standInObjects)) return nullptr;
    return &standInObjects[index];
}

// The inverse of StandIn. The subtraction is defined only for pointers into standInObjects, so it
// must not be given null or an object registered by other code.
long TokenOf(const void* object) {
    return static_cast<long>(static_cast<const char*>(object) - standInObjects);
}

PyObject* Register(PyObject*, PyObject* args) {
    int kind = 0;
    PyObject* token = nullptr;
    // The token is taken as a plain object, so None is accepted and reaches the registry as a null
    // pointer.
    if (!PyArg_ParseTuple(args, "iO", &kind, &token)) return nullptr;
    return PyLong_FromLong(RegisterScriptControl(kind, StandIn(token), nullptr, false));
}

// A lookup without an exception slot: the token, or None (nothing raised).
PyObject* LookupQuiet(PyObject*, PyObject* args) {
    int kind = 0;
    PyObject* id = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &kind, &id)) return nullptr;
    // The id is passed on as whatever Python object the test gave, so ids of a wrong type can be
    // tried too. The last argument is the exception slot, left null here.
    void* object = Utils::GetScriptControl(id, kind, nullptr);
    // Checked before the object, so an exception raised despite the null slot surfaces in the test
    // and is not hidden behind None.
    if (PyErr_Occurred()) return nullptr;
    if (object == nullptr) Py_RETURN_NONE;
    return PyLong_FromLong(TokenOf(object));
}

PyObject* RegisterControlTypeProbe(PyObject*, PyObject* name) {
    // None is passed as a null name, which lets a test register a control type without one.
    return PyLong_FromLong(RegisterControlType(name == Py_None ? nullptr : PyUnicode_AsUTF8(name)));
}

PyObject* ControlTypeName(PyObject*, PyObject* kind) {
    return TextOrNone(GetControlTypeName(static_cast<int>(PyLong_AsLong(kind))));
}

// ---- The dispatch template and the direct form, with scripted workers ----

struct StandInObject {};

// What a scripted worker does; its result is converted to the instance's result type R.
template <class R>
R ScriptedWorker(const std::string& action, PyObject** args, PyObject*& slot, const void* object) {
    // Builds the normal result for the type R: 1.5, true or 7, all different from the zero values
    // that "nothing" returns. For PyObject* it is a tuple of what the worker received, with the
    // object's token first if there is one. Object 5 with slots a and b gives (5, a, b).
    auto value = [&]() -> R {
        // This has to be if constexpr: the branches return different types, and only the one that
        // fits R may be compiled.
        if constexpr (std::is_same_v<R, PyObject*>) {
            PyObject* given = PyList_New(0);
            if (object != nullptr) {
                PyObject* token = PyLong_FromLong(TokenOf(object));
                PyList_Append(given, token);
                Py_DECREF(token);
            }
            // Stops at the first null slot, so the tuple's length shows how many leading slots
            // were filled.
            for (int i = 0; args != nullptr && i < kArgumentSlots && args[i] != nullptr; ++i)
                PyList_Append(given, args[i]);
            PyObject* tuple = PyList_AsTuple(given);
            Py_DECREF(given);
            return tuple;
        } else if constexpr (std::is_same_v<R, double>) {
            return 1.5;
        } else if constexpr (std::is_same_v<R, bool>) {
            return true;
        } else {
            return 7;
        }
    };
    if (action == "echo") return value();
    if (action == "throw") {
        throw CCallFailure(PyExc_AttributeError, "X and Y values must be either integer or float values.");
    }
    // The exception set first and the one thrown differ in both type and text, so a test can tell
    // which of them reaches Python.
    if (action == "own") {
        PyErr_SetString(PyExc_ValueError, "set by the worker");
        throw CCallFailure(PyExc_AttributeError, "a different text");
    }
    // Sets an exception, fills the slot and still returns a value, so the caller has to settle an
    // error and a result that arrive together.
    if (action == "slot_value") {
        PyErr_SetString(PyExc_KeyError, "stored, then a value returned");
        slot = PyExc_KeyError;
        return value();
    }
    if (action == "throw_untyped") throw CCallFailure(nullptr, "no type stored");
    if (action == "cpp") throw std::runtime_error("broken invariant");
    if (action == "bad_alloc") throw std::bad_alloc();
    // Differs from "slot_value" in leaving the slot empty: only the interpreter's error indicator
    // says that something went wrong.
    if (action == "pending") {
        PyErr_SetString(PyExc_ValueError, "left pending by a conversion");
        return value();
    }
    if (action == "warn") {
        FuncWarning(PyExc_AttributeError, "careful with %s", "this");
        return value();
    }
    // R{} is a null pointer for object workers, returned with no exception set. For the other
    // types it is an ordinary 0, 0.0 or false.
    if (action == "nothing") return R{};
    // A misspelt action throws here and so cannot pass for one of the scripted behaviours.
    throw std::invalid_argument("unknown probe action");
}

// Anything but a str gives an empty action, and the conversion error is cleared so that it does
// not leak into the call under test. No action matches the empty text, so a worker that does run
// with it throws.
std::string ActionArg(PyObject* value) {
    const char* text = value != nullptr ? PyUnicode_AsUTF8(value) : nullptr;
    if (text == nullptr) PyErr_Clear();
    return text != nullptr ? text : "";
}

// DispatchProbe((name, usage, minimum, kind), action, args): kind None for a module instance.
PyObject* DispatchProbe(PyObject*, PyObject* args) {
    const char* name = nullptr;
    const char* usage = nullptr;
    int minimum = 0;
    PyObject* kind = nullptr;
    PyObject* action = nullptr;
    PyObject* callArgs = nullptr;
    // The nested group unpacks the spec tuple. "O!" requires callArgs to be a real tuple, as the
    // dispatch template takes it in place of a method's own argument tuple.
    if (!PyArg_ParseTuple(args, "(ssiO)OO!", &name, &usage, &minimum, &kind, &action, &PyTuple_Type,
                          &callArgs))
        return nullptr;
    const std::string what = ActionArg(action);
    // The names must outlive the call: the current function name keeps pointing at them.
    static std::atomic<int> nameIndex{0};
    // The strings are used in rotation: a name stays intact through the next 63 DispatchProbe
    // calls and is overwritten by the 64th. The atomic index gives concurrent calls different
    // entries.
    static std::string names[64];
    std::string& kept = names[nameIndex++ % 64];
    kept = name;
    // Only the name is copied. The usage text points into a str held by args, which the caller
    // keeps alive for the length of this call.
    const CallSpec spec{kept.c_str(), usage, minimum};
    // The module form involves no object, so the worker gets null and its echoed tuple starts
    // directly with the arguments.
    if (kind == Py_None) {
        return DispatchCall(spec, callArgs, [&](PyObject** slots, PyObject*& slot) {
            return ScriptedWorker<PyObject*>(what, slots, slot, nullptr);
        });
    }
    const LookupSpec lookup{static_cast<ObjectKind>(PyLong_AsLong(kind)), kNotValidWindowText};
    // StandInObject has no members, so nothing is ever read through the reference; only its
    // address is used, which TokenOf turns back into the token. An echoed tuple therefore shows
    // which object the lookup delivered.
    return DispatchCall<StandInObject>(spec, lookup, callArgs,
                                       [&](StandInObject& object, PyObject** slots, PyObject*& slot) {
                                           return ScriptedWorker<PyObject*>(what, slots, slot, &object);
                                       });
}

// ControlCall(pythonName, action, args): the row's name, usage, minimum, kind and lookup text, with
// a scripted worker of the row's result type.
PyObject* ControlCallProbe(PyObject*, PyObject* args) {
    const char* pythonName = nullptr;
    PyObject* action = nullptr;
    PyObject* callArgs = nullptr;
    if (!PyArg_ParseTuple(args, "sOO!", &pythonName, &action, &PyTuple_Type, &callArgs)) return nullptr;
    const std::string what = ActionArg(action);
    for (const ControlCall* row : ControlCalls::kAll) {
        // Wrapped in std::string so that the characters are compared and not the two pointers.
        if (std::string(row->pythonName) != pythonName) continue;
        // The row's result kind is known only at run time, while DispatchCall needs the worker's
        // return type at compile time. The lambda is therefore a template on R, and the switch
        // below picks the instance. R appears in no parameter and cannot be deduced, which is why
        // each call names it through operator().
        auto run = [&]<class R>() {
            return DispatchCall<StandInObject>(row->call, row->lookup, callArgs,
                                               [&](StandInObject& object, PyObject** slots, PyObject*& slot) {
                                                   return ScriptedWorker<R>(what, slots, slot, &object);
                                               });
        };
        // With "echo" the worker returns its argument tuple, true, 7 or 1.5, depending on the case
        // taken.
        switch (row->result) {
            case WorkerResult::Object:
                return run.template operator()<PyObject*>();
            case WorkerResult::Bool:
                return run.template operator()<bool>();
            case WorkerResult::Int:
                return run.template operator()<int>();
            case WorkerResult::Double:
                return run.template operator()<double>();
        }
    }
    // Reached when no row has the given name.
    return PyErr_Format(PyExc_KeyError, "no control call %s", pythonName);
}

// The compile-time checked form, for rows of each worker shape.
PyObject* TypedControlCall(PyObject*, PyObject* args) {
    const char* pythonName = nullptr;
    PyObject* callArgs = nullptr;
    if (!PyArg_ParseTuple(args, "sO!", &pythonName, &PyTuple_Type, &callArgs)) return nullptr;
    // Copied into a std::string so that the comparisons below compare text and not addresses.
    const std::string name = pythonName;
    // The row is a template argument here, so it is fixed at compile time, unlike in
    // ControlCallProbe. The four rows cover workers that return double, int, bool and PyObject*,
    // each with a fixed result.
    if (name == "InputBoxGetFloat")
        return DispatchControlCall<ControlCalls::InputBoxGetFloat, StandInObject>(
            callArgs, [](StandInObject&, PyObject**) { return 2.5; });
    if (name == "ListboxGetNumItems")
        return DispatchControlCall<ControlCalls::ListboxGetNumItems, StandInObject>(
            callArgs, [](StandInObject&, PyObject**) { return 3; });
    if (name == "_ButtonGroupPressed")
        return DispatchControlCall<ControlCalls::_ButtonGroupPressed, StandInObject>(
            callArgs, [](StandInObject&, PyObject**) { return true; });
    // The worker returns a new reference to its second slot, because the result is handed over as
    // owned. Py_NewRef does not accept null, so that slot must be filled.
    if (name == "SliderSetPosf")
        return DispatchControlCall<ControlCalls::SliderSetPosf, StandInObject>(
            callArgs, [](StandInObject&, PyObject** slots) { return Py_NewRef(slots[1]); });
    return PyErr_Format(PyExc_KeyError, "no typed probe for %s", pythonName);
}

// Noop(*args): a module call through the dispatch template that does nothing (for timing).
PyObject* Noop(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"Noop", "()", 0};
    // Arguments are accepted and ignored, so the time measured is that of the dispatch itself.
    return DispatchCall(kSpec, args, [](PyObject**) { return Py_NewRef(Py_None); });
}

// SingleProbe(name, kind, argument): the single-argument form with a bool worker.
PyObject* SingleProbe(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int kind = 0;
    PyObject* argument = nullptr;
    if (!PyArg_ParseTuple(args, "siO", &name, &kind, &argument)) return nullptr;
    // Static because the current function name may still point at the text after the call. There
    // is one string, so the next SingleProbe call replaces it.
    static std::string keptName;
    keptName = name;
    const LookupSpec lookup{static_cast<ObjectKind>(kind), kNotValidWindowText};
    // The worker ignores its object and returns true, so True in Python means that the lookup
    // succeeded and the worker ran.
    return DispatchSingle<StandInObject>(keptName.c_str(), lookup, argument,
                                         [](StandInObject&) { return true; });
}

// DirectProbe((name, parseText, usage, minimum), action, args).
PyObject* DirectProbe(PyObject*, PyObject* args) {
    const char* name = nullptr;
    const char* parseText = nullptr;
    const char* usage = nullptr;
    int minimum = 0;
    PyObject* action = nullptr;
    PyObject* callArgs = nullptr;
    if (!PyArg_ParseTuple(args, "(sssi)OO!", &name, &parseText, &usage, &minimum, &action, &PyTuple_Type,
                          &callArgs))
        return nullptr;
    // Kept for the same reason as in SingleProbe, in a string of its own.
    static std::string keptName;
    keptName = name;
    const std::string what = ActionArg(action);
    const DirectSpec spec{keptName.c_str(), parseText, usage, minimum};
    // The direct form takes two callables: the scripted worker, which gets no object, and a source
    // for the default result. Its fixed text cannot be confused with the tuple a worker echoes.
    return RunDirect(
        spec, callArgs,
        [&](PyObject** slots, PyObject*& slot) {
            return ScriptedWorker<PyObject*>(what, slots, slot, nullptr);
        },
        [] { return PyUnicode_FromString("default result"); });
}

// ---- Debug output ----

PyObject* ReportProbe(PyObject*, PyObject* args) {
    int level = 0;
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "is", &level, &text)) return nullptr;
    // The frame must be open before Report runs, and the result leaves through Finish, so the
    // report is made under the function name "Report".
    CCallFrame frame("Report");
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in it is
    // printed as it stands.
    Report(level, "%s", text);
    return frame.Finish(Py_NewRef(Py_None));
}

PyObject* CurrentName(PyObject*, PyObject*) {
    return TextOrNone(CurrentFunctionName.load());
}

PyObject* DebugLevel(PyObject*, PyObject*) {
    DebugContext* context = GetDebugContext();
    // The level is read only if a context exists; -1 stands for none.
    return PyLong_FromLong(context != nullptr ? context->level.load() : -1);
}

// ---- Module start ----

PyObject* ProcessFlags(PyObject*, PyObject*) {
    // Each flag is loaded separately, so the tuple is not one common snapshot if another thread
    // changes a flag meanwhile.
    return Py_BuildValue("(NNN)", Bool(PythonMode.load()), Bool(GetEngineGlobals().keyboardHookSwitch.load()),
                         Bool(NoneMeansAbsent.load()));
}

PyObject* PackageBlockProbe(PyObject*, PyObject*) {
    const PackageBlockHolder& holder = GetPackageBlock();
    // The addresses are returned as integers, so a test can compare them with what the package
    // block publishes. "K" reads an unsigned long long, hence the cast from uintptr_t. The
    // functionName entry is the address of the variable, not of the name it currently points at.
    return Py_BuildValue(
        "{s:s,s:s,s:K,s:K,s:K,s:K}", "name", holder.Name().c_str(), "error", holder.ErrorText().c_str(),
        "lookup", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&Utils::GetScriptControl)),
        "register", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&RegisterPublishedObject)),
        "functionName", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&CurrentFunctionName)),
        "singleton", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(CCorvane::Current())));
}

PyObject* RepublishPackageBlock(PyObject*, PyObject*) {
    return Bool(GetPackageBlock().spTestMem());
}

PyObject* SubmitNumberSample(PyObject*, PyObject* args) {
    PyObject* type = nullptr;
    PyObject* converter = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &type, &converter)) return nullptr;
    // None becomes null for either argument separately, so a test can submit a type without a
    // converter or the reverse. Both pointers are borrowed from args.
    SetNumberConverter(type == Py_None ? nullptr : type, converter == Py_None ? nullptr : converter);
    Py_RETURN_NONE;
}

// The flags must agree with each function's signature. The three keyword probes take a third
// parameter, so they are cast to PyCFunction through void (*)(), which avoids a function type
// warning, and METH_KEYWORDS makes the interpreter call them with all three. METH_O passes the
// bare argument, so such a probe must not use Arg. The null row ends the table.
PyMethodDef kProbeMethods[] = {
    {"ConvertNumber", ConvertNumber, METH_VARARGS,
     "GetPyNumber([v]): (ok, fvalue, hasFloat, ivalue, hasInt)"},
    {"ConvertInt", ConvertInt, METH_VARARGS, "GetPyInt(default[, v])"},
    {"ConvertDouble", ConvertDouble, METH_VARARGS, "GetPyDouble(default[, v])"},
    {"ConvertFloat", ConvertFloat, METH_VARARGS, "GetPyFloat([v]): float or None"},
    {"ConvertPointf", ConvertPointf, METH_VARARGS, "GetPyPointf([v]): ((x, y), valid)"},
    {"ConvertPoint", ConvertPoint, METH_VARARGS, "GetPyPoint([v]): ((x, y), valid)"},
    {"ConvertRect", ConvertRect, METH_VARARGS, "GetPyRect([v]): ((x, y, w, h), valid)"},
    {"ConvertRectEx", ConvertRectEx, METH_VARARGS, "GetPyRectEx([v]): (rect, extra, valid, extraGiven)"},
    {"ConvertNumberPair", ConvertNumberPair, METH_VARARGS, "GetPyNumberPair([v]): dict"},
    {"ConvertRgbColor", ConvertRgbColor, METH_VARARGS, "GetPyRgbColor(default[, v]): (r, g, b)"},
    {"ConvertDrawColor", ConvertDrawColor, METH_VARARGS, "GetPyDrawColor([v]) over the default (1,2,3)"},
    {"ConvertCorvColor", ConvertCorvColor, METH_VARARGS,
     "GetCorvPyColor([v]) with a slot: (r, g, b), None or raises"},
    {"ConvertRgbTriple", ConvertRgbTriple, METH_VARARGS, "GetPyRgbTriple(r, g, b): ((r, g, b), ok)"},
    {"ColorPair", ColorPair, METH_VARARGS, "GetColorPair([v]): (first, second) or None"},
    {"ConvertText", ConvertText, METH_VARARGS, "GetPyText([v]): str or None"},
    {"TranslateOptText", TranslateOptTextProbe, METH_VARARGS, "TranslateOptText(text): str or None (false)"},
    {"RemoveUnderscores", RemoveUnderscoresProbe, METH_O, "underscores outside quotes removed"},
    {"CollectOptText", CollectOptTextProbe, METH_VARARGS, "the option text of the positional arguments"},
    {"ForEachKeyword", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(ForEachKeywordProbe)),
     METH_VARARGS | METH_KEYWORDS, "ForEachKeyword(names, **kw): [(index, key)]"},
    {"Keywords", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(KeywordsProbe)),
     METH_VARARGS | METH_KEYWORDS, "ProcessKeywords(*args, **kw): (optText, [(node, value)], chained)"},
    {"LineLabelKeywords", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(LineLabelKeywordsProbe)),
     METH_VARARGS | METH_KEYWORDS, "ProcessVectorKeywords(*args, **kw): (optText, [(node, value)], chained)"},
    {"Register", Register, METH_VARARGS,
     "Register(kind, token): an id for a stand-in object (token 0/None: null)"},
    {"LookupQuiet", LookupQuiet, METH_VARARGS, "LookupQuiet(kind, id): token or None, never raises"},
    {"RegisterControlType", RegisterControlTypeProbe, METH_O, "RegisterControlType(name or None)"},
    {"ControlTypeName", ControlTypeName, METH_O, "GetControlTypeName(kind)"},
    {"DispatchProbe", DispatchProbe, METH_VARARGS,
     "DispatchProbe((name, usage, minimum, kind), action, args)"},
    {"ControlCall", ControlCallProbe, METH_VARARGS, "ControlCall(pythonName, action, args)"},
    {"TypedControlCall", TypedControlCall, METH_VARARGS, "TypedControlCall(pythonName, args)"},
    {"Noop", Noop, METH_VARARGS, "a dispatched call that does nothing"},
    {"SingleProbe", SingleProbe, METH_VARARGS, "SingleProbe(name, kind, argument): True or raises"},
    {"DirectProbe", DirectProbe, METH_VARARGS,
     "DirectProbe((name, parseText, usage, minimum), action, args)"},
    {"Report", ReportProbe, METH_VARARGS, "Report(level, text) through the module's reporting pattern"},
    {"CurrentFunctionName", CurrentName, METH_NOARGS, "the current function name or None"},
    {"DebugLevel", DebugLevel, METH_NOARGS, "the debug level (-1 before module start)"},
    {"ProcessFlags", ProcessFlags, METH_NOARGS, "(Python mode, keyboard hook, none means absent)"},
    {"PackageBlock", PackageBlockProbe, METH_NOARGS,
     "the package block's name, error and expected addresses"},
    {"RepublishPackageBlock", RepublishPackageBlock, METH_NOARGS, "runs spTestMem again"},
    {"SubmitNumberSample", SubmitNumberSample, METH_VARARGS, "SubmitNumberSample(type, converter)"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Returns the table itself, not a copy. It has static storage, which is required because Python
// function objects keep pointing at their rows.
PyMethodDef* ProbeMethods() {
    return kProbeMethods;
}

}  // namespace Corv::Testing

// Window text, update and close methods: the first functions a program needs after creating a
// window. Each converts its arguments, makes one CWindow call and converts the result back.
#include "python/module/PythonApi.h"

#include <optional>

#include "options/KeywordIds.h"
#include "python/methods/WindowCall.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionText.h"
#include "python/module/OptionTextSource.h"

namespace Corv {

namespace {

// ---- Text output ----

const char* TextArgument(PyObject* value) {
    // The code below relies on FailCall not returning: past this check the value is a non-null str
    // or an instance of a str subclass, which PyUnicode_AsUTF8 requires.
    if (value == nullptr || !PyUnicode_Check(value))
        FailCall(PyExc_AttributeError, kDebugError, "Incoming Parameter was not a string.");
    // The buffer belongs to the str object, so it must not be freed and is valid only as long as
    // that object lives. The call's arguments keep it alive while the window call runs.
    const char* text = PyUnicode_AsUTF8(value);
    if (text == nullptr) {
        // A str holding a lone surrogate such as U+D800 cannot be encoded, and Python has then
        // already set its own exception. It is cleared so that the AttributeError raised next is
        // the one the script sees.
        PyErr_Clear();
        FailCall(PyExc_AttributeError, kDebugError, "Incoming Parameter was not a UTF8 compatible string.");
    }
    return text;
}

bool WriteBody(CWindow& window, PyObject** slots, const CallKeywords& given, bool newline) {
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, given);
    kwTable table;
    // The table is only for looking up the position here; the window calls below still get the
    // whole keyword chain.
    kwTable::Fill(keywords.Chain(), table);
    const char* text = TextArgument(slots[1]);
    // Empty text succeeds without a window call, and for WindowWriteln too, so no empty line is
    // written. The test reads the first byte, so text that begins with a NUL character counts as
    // empty as well.
    if (*text == 0) return true;
    // The pointer is null when the script gave no such keyword, and that alone chooses between the
    // positioned and the plain calls.
    const auto* at = table.Get<kwValue::IntPair>(kwId::At);
    if (at != nullptr && newline)
        window.WritelnAt(PackPair(at->x, at->y), text, keywords.Chain());
    else if (at != nullptr)
        window.WriteAt(PackPair(at->x, at->y), text, keywords.Chain());
    else if (newline)
        window.Writeln(text, keywords.Chain());
    else
        window.Write(text, keywords.Chain());
    return true;
}

// WindowWrite and WindowWriteln share this spec, so a failed call reports the same text for both.
constexpr WindowDirectSpec kWriteSpec{
    "LocalWrite", 2, "Window::Write() - Parse returned fail. --> Need Window::Writeid,string",
    "Not Enough Parameters. Pycorv::Window::Writeid,string."};

PyObject* WindowWrite(PyObject*, const CallArgs& call) {
    return RunWindowDirect(kWriteSpec, call, [&](CWindow& window, PyObject** slots) {
        return WriteBody(window, slots, call.keywords, false);
    });
}

PyObject* WindowWriteln(PyObject*, const CallArgs& call) {
    return RunWindowDirect(kWriteSpec, call, [&](CWindow& window, PyObject** slots) {
        return WriteBody(window, slots, call.keywords, true);
    });
}

// A number as the window functions take it: an int, or a float truncated toward zero.
std::optional<int32_t> IntCoordinate(PyObject* value) {
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok) return std::nullopt;
    // A float of 12.9 becomes 12 and -3.7 becomes -3. A value that is no number has already left
    // as nullopt, which keeps it distinct from a real 0.
    return number.hasInt ? number.ivalue : TruncateToInt(number.fvalue);
}

PyObject* WindowWriteXY(PyObject*, const CallArgs& call) {
    static constexpr CallSpec kSpec{"WriteXY", "(id,x,y,text,options)", 4};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, call, [&](CWindow& window, PyObject** slots) {
        // Conversion only records a failure; the checks follow once the keywords are processed. If
        // a coordinate and the text are both bad, the coordinate error is the one raised.
        const std::optional<int32_t> x = IntCoordinate(slots[1]);
        const std::optional<int32_t> y = IntCoordinate(slots[2]);
        const char* text = PyTextUtf8(slots[3]);
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, call.keywords);
        // Both optionals must be tested before they are dereferenced in the WriteXY call below.
        if (!x || !y)
            FailCall(PyExc_AttributeError, kDebugFatal,
                     "(x,y) values must be valid integer or float values.");
        if (text == nullptr)
            FailCall(PyExc_AttributeError, kDebugFatal, "text value must be a valid string.");
        window.WriteXY(*x, *y, text, keywords.Chain());
        return true;
    });
}

// ---- Font and updates ----

PyObject* WindowSetFont(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "SetFont", 2, "Window::SetFont() - Parse returned fail. --> Need Window::SetFontid,opt",
        "Not Enough Parameters. Pycorv::Window::SetFontid,opt."};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        const CTextString optText = CollectOptText(slots, kArgumentSlots);
        const CCallOptions options(optText);
        // Without option text the reader is not asked, and the font stays empty just as when the
        // text names none.
        const CTextString font = optText.IsEmpty() ? CTextString() : options.Reader().GetString("Font");
        if (font.IsEmpty()) {
            // An empty font is only a warning: the window keeps its font and the script still gets
            // True.
            Report(kDebugWarning, "Input font was an empty string.");
            return true;
        }
        Report(kDebugTrace, "Font String = %s", font.GetText());
        window.SetFont(font.GetText());
        return true;
    });
}

PyObject* WindowUpdate(PyObject*, PyObject* id) {
    return RunWindowSingle(id, [](CWindow& window) {
        // True means that the window was found and the call made; it says nothing about the
        // outcome of the update.
        window.Update();
        return true;
    });
}

PyObject* WindowDontUpdate(PyObject*, PyObject* id) {
    return RunWindowSingle(id, [](CWindow& window) {
        window.DontUpdate(true, false);
        return true;
    });
}

PyObject* WindowSetAutoUpdate(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "SetAutoUpdate", 0, "WindowSetAutoUpdate() - Parse returned fail. --> Need WindowSetAutoUpdate(id)",
        ""};
    // A call without arguments is answered here with a warning and False, before any window
    // lookup. RunWindowDirect is not reached on this path, so the call frame is opened by hand and
    // the result leaves through its Finish.
    if (args != nullptr && PyTuple_Check(args) && PyTuple_GET_SIZE(args) == 0) {
        CCallFrame frame(kSpec.records);
        Report(kDebugWarning, "Not Enough Parameters. WindowSetAutoUpdate(id,updateType)");
        return frame.Finish(PyBool_FromLong(0));
    }
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        const char* mode = PyTextUtf8(slots[1]);
        // With only an id given the mode is null, and a null must not reach a %s, so both this
        // line and the last warning substitute a text.
        Report(kDebugTrace, "Auto Update Type = %s\n", mode != nullptr ? mode : "<not defined>");
        // The null test comes first, so SetAutoUpdate sees only real text. A missing mode and one
        // the window refuses both end in the warning and False.
        if (mode != nullptr && window.SetAutoUpdate(mode)) {
            Report(kDebugInfo, "Window Auto Update Set to \"{c}%s{}\".", mode);
            return true;
        }
        Report(kDebugWarning, "Auto Update String \"{y}%s{}\" not recognized.", mode != nullptr ? mode : "");
        return false;
    });
}

// ---- Close requests and events ----

PyObject* WindowClosing(PyObject*, PyObject* id) {
    return RunWindowSingle(id, [](CWindow& window) { return window.WindowClosing(); });
}

PyObject* WindowCloseButtonPressed(PyObject*, PyObject* id) {
    return RunWindowSingle(id, [](CWindow& window) { return window.CloseButtonPressed(false); });
}

PyObject* WindowGetEvent(PyObject*, PyObject* id) {
    return DispatchSingle<CWindow>("GetEvent", kWindowLookup, id,
                                   [](CWindow& window) { return window.GetEvent(); });
}

// ---- Clearing ----

void WarnColor(const char* text) {
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in it
    // would print as it is. Callers carry on afterwards, so a bad colour does not stop the clear.
    Report(kDebugWarning, "%s", text);
    FuncWarning(PyExc_AttributeError, "%s", text);
}

PyObject* WindowCls(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowCls() - Parse returned fail. --> Need WindowCls(id)",
        "Not Enough Parameters. Need WindowCls(id,[optional] color1,[optional] color2)"};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        // A default RgbColor is not valid, and that is how the code below tells a colour that was
        // not given or not recognised from a real one.
        const RgbColor none;
        RgbColor colour1;
        RgbColor colour2;
        const bool keep = IsPyTrue(slots[3]);
        // One string may name both colours. The null and type tests must come first, since the
        // slot is empty when only an id was passed.
        if (slots[1] != nullptr && PyUnicode_Check(slots[1]) && GetColorPair(slots[1], colour1, colour2)) {
            if (!colour1.isValid())
                WarnColor("Color was not set because the first color was not recognized as a color.");
            if (!colour2.isValid()) WarnColor("The second color specified was not recognized as a color.");
        }
        // This second attempt serves a first argument that is not a string, or a string that gave
        // no valid first colour. None counts as not given and draws no warning.
        if (!colour1.isValid()) {
            colour1 = GetPyRgbColor(slots[1], none);
            if (slots[1] != nullptr && slots[1] != Py_None && !colour1.isValid())
                WarnColor("Color not set because the first color was not recognized as a color.");
        }
        // A second colour already taken from the string wins; the third argument is read only when
        // there is none.
        if (!colour2.isValid()) colour2 = GetPyRgbColor(slots[2], none);
        // Unrecognised colours count as not given, so a call whose only colour is bad warns and
        // then clears as if it had none.
        const bool given = colour1.isValid() || colour2.isValid();
        // With colours as the second and third arguments and True as the fourth, ClsGradient runs;
        // True without a valid colour runs ClsStored. Without True, valid colours go to Cls as
        // they are, and a bare (id) takes the -1 form.
        if (keep && !given) {
            window.ClsStored();
        } else if (keep) {
            RgbColor2 colours = RgbColor2::FromRgb(colour1);
            colours.colour2 = colour2;
            window.ClsGradient(colours);
        } else if (!given) {
            window.Cls(-1, -1);
        } else {
            window.Cls(colour1, colour2);
        }
        return true;
    });
}

PyObject* WindowClsHold(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        nullptr, 1, "WindowClsHold() - Parse returned fail. --> Need WindowCls(id)",
        "Not Enough Parameters. Need WindowCls(id,[optional] color1,[optional] color2)"};
    return RunWindowDirect(kSpec, args, [](CWindow& window, PyObject** slots, PyObject*&) {
        const RgbColor none;
        // There is no splitting of a two-colour string and no warning here, unlike WindowCls: a
        // colour that is not recognised is passed on as the invalid default.
        window.ClsHold(GetPyRgbColor(slots[1], none), GetPyRgbColor(slots[2], none));
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> WindowTextRows() {
    // The first three rows use VectorRow because their functions take a CallArgs, which carries
    // the keywords. The METH_VARARGS and METH_O rows accept no keyword arguments, so a function
    // that needs them must move to the other form.
    static const PyMethodDef rows[] = {
        VectorRow<WindowWrite>("WindowWrite"),
        VectorRow<WindowWriteln>("WindowWriteln"),
        VectorRow<WindowWriteXY>("WindowWriteXY"),
        {"WindowSetFont", WindowSetFont, METH_VARARGS, nullptr},
        {"WindowUpdate", WindowUpdate, METH_O, nullptr},
        {"WindowDontUpdate", WindowDontUpdate, METH_O, nullptr},
        {"WindowSetAutoUpdate", WindowSetAutoUpdate, METH_VARARGS, nullptr},
        {"WindowClosing", WindowClosing, METH_O, nullptr},
        {"WindowCloseButtonPressed", WindowCloseButtonPressed, METH_O, nullptr},
        {"WindowGetEvent", WindowGetEvent, METH_O, nullptr},
        {"WindowCls", WindowCls, METH_VARARGS, nullptr},
        {"WindowClsHold", WindowClsHold, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv

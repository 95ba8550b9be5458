// Turtles from Python: WindowNewTurtleShell makes a turtle on a window and registers it; the
// WinTurtle* functions take its id and a command id that picks the operation, so a few entries
// serve the whole turtle vocabulary. A turtle program calls them thousands of times in a row: they
// take the interpreter's argument vector (no argument tuple per call). The registry holds the turtle itself;
// turtles are never freed (their windows outlive them as long as the program runs).
#include "python/methods/ShapeArgs.h"
#include "python/methods/WindowCall.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "toolkit/Corvane.h"
#include "tools/turtle/TurtleShell.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

namespace Corv {

namespace {

// Two ids steer each turtle call: the first finds the CTurtleShell in the registry through
// kTurtleLookup, the second picks the operation, from a table of member pointers, a switch or a
// single test against 0. WindowNewTurtleShell has to come first, as it creates the turtle and
// returns the id the others need. Numbers pass through GetPyNumber and WholeNumber, which mark a
// bad value instead of raising. The callers turn that mark, or an unknown command, into an error
// with Fail; it does not return, so the lines after a check may use the value freely.
[[noreturn]] void Fail(const char* text) {
    FailCall(PyExc_AttributeError, kDebugFatal, text);
}

// The entry of a command table the id names; null for an id out of range.
template <class Command, size_t count>
const Command* Find(const Command (&table)[count], int32_t id) {
    // The count comes from the array's type, so the range follows the table when an entry is
    // added. With the four entries of kSteps, id 3 gives EndFill, while 4 and -1 give null.
    return id >= 0 && static_cast<size_t>(id) < count ? &table[id] : nullptr;
}

using TurtleStep = void (CTurtleShell::*)();
// The position in the table is the command id a script sends: 0 is PenUp, 1 PenDown, 2
// SetSolidFill, 3 EndFill. Reordering or inserting changes what existing scripts do.
constexpr TurtleStep kSteps[] = {&CTurtleShell::PenUp, &CTurtleShell::PenDown, &CTurtleShell::SetSolidFill,
                                 &CTurtleShell::EndFill};

// The commands that take their value as a float; the next id, Forward, takes a whole number.
using TurtleSetting = void (CTurtleShell::*)(float);
// Here too the position is the id, from 0 for Left to 4 for SetSpeed.
constexpr TurtleSetting kSettings[] = {&CTurtleShell::Left, &CTurtleShell::Right, &CTurtleShell::SetPenSize,
                                       &CTurtleShell::SetHeading, &CTurtleShell::SetSpeed};
// With five settings this is 5. A setting added to the table would push Forward to 6, and callers
// that send 5 would then reach the new setting.
constexpr int32_t kForward = std::size(kSettings);

// A number as an int by the number rule (a float truncated toward zero, NaN 0, past the int range
// its nearest end); nothing only for a missing argument or one that is no number.
std::optional<int32_t> WholeNumber(const PyNumberValue& number) {
    if (!number.ok) return std::nullopt;
    // An integer is taken as it is and does not pass through the float, which could round a large
    // one. A float goes through TruncateToInt: 2.9 gives 2 and -2.9 gives -2.
    return number.hasInt ? number.ivalue : TruncateToInt(number.fvalue);
}
std::optional<int32_t> WholeNumber(PyObject* value) {
    return WholeNumber(GetPyNumber(value));
}

// Unlike the WinTurtle functions, this one takes an argument tuple and keywords, and its first
// argument is a window id, looked up with kWindowLookup.
PyObject* WindowNewTurtleShell(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"NewTurtleShell", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** slots) {
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        std::unique_ptr<CTurtleShell> turtle(new (std::nothrow) CTurtleShell(&window));
        // A failed allocation and a refused registration both end as id 0, so one test handles
        // both. The registry is given get(), not release(): if it refuses, the unique_ptr still
        // owns the turtle and frees it.
        const int id = turtle != nullptr
                           ? RegisterScriptControl(static_cast<int>(ObjectKind::Turtle), turtle.get(),
                                                   CCorvane::GetMainWindow(), false)
                           : 0;
        if (id == 0) Fail("Could not add Turtle Shell Control (memory error).");
        turtle.release();  // the registry holds it from now on
        return PyLong_FromLong(id);
    });
}

PyObject* WinTurtleGenBool(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleGenBool", "(id,function_id)", 2};
    return DispatchRequired<CTurtleShell, 2>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<2> given) {
            // An id that cannot be read as an integer falls back to -1, which Find turns into
            // null, so it ends in the same error as an unknown command.
            const TurtleStep* step = Find(kSteps, GetPyInt(given.At<1>(), -1));
            if (step == nullptr) Fail("Could not find command in Window::WinTurtleGenBool().");
            (turtle.*(*step))();
            return true;
        });
}

PyObject* WinTurtleGenMixedValue(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleGenMixedValue", "(id,function_id,function_value)", 3};
    return DispatchRequired<CTurtleShell, 3>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<3> given) {
            const int32_t command = GetPyInt(given.At<1>(), -1);
            constexpr const char* kNotNumber = "Input value must be a float or integer value.";
            // The value is checked before the command, so a call with both wrong reports the
            // value.
            const PyNumberValue value = GetPyNumber(given.At<2>());
            if (!value.ok) Fail(kNotNumber);
            // Command 3 with value 90 calls SetHeading with 90.0; command 5 with 12.7 misses the
            // table and goes on to Forward with 12; command 6 fails.
            if (const TurtleSetting* setting = Find(kSettings, command)) {
                (turtle.*(*setting))(ShapeArgs::AsFloat(value));
            } else if (command == kForward) {
                // The optional can be dereferenced untested because WholeNumber is empty only when
                // value.ok is false, and that case has already failed above.
                turtle.Forward(*WholeNumber(value));
            } else {
                Fail("Could not find command in Window::WinTurtleGenMixedValue().");
            }
            return true;
        });
}

PyObject* WinTurtleGenColorValue(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleGenColorValue", "(id,function_id,function_value,opacity)", 4};
    return DispatchRequired<CTurtleShell, 4>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<4> given) {
            const int32_t command = GetPyInt(given.At<1>(), -1);
            CTextString name;
            // Opaque white is handed in as the fallback colour. name is filled for the trace line
            // below and has no other use.
            const RgbColor2 colour =
                GetPyDrawColor(given.At<2>(), RgbColor2::FromRgba(255, 255, 255, 255), &name);
            // An opacity that is no number is no error here, unlike the coordinates in
            // WinTurtleSetPos; it only means the colour keeps its own alpha.
            const std::optional<int32_t> opacity = WholeNumber(given.At<3>());
            Report(kDebugTrace, "iIndex = %d", command);
            Report(kDebugTrace, "csColor = %s", name.GetText());
            // A traced -1 can mean either a missing number or a real -1; both are treated alike
            // below.
            Report(kDebugTrace, "iOpacity = %d", opacity.value_or(-1));
            switch (command) {
                case 0:
                    // An opacity of zero or more replaces the colour's alpha, capped at 255: 128
                    // stays 128 and 300 becomes 255. A negative or absent one leaves the colour
                    // untouched.
                    turtle.BeginFill(opacity && *opacity >= 0
                                         ? RgbColor2::FromRgba(colour.colour1.r, colour.colour1.g,
                                                               colour.colour1.b, std::min(*opacity, 255))
                                         : colour);
                    break;
                case 1:
                    // The line colour keeps its own alpha; the opacity argument must still be
                    // passed, as the call requires four, but it has no effect here.
                    turtle.SetLineColor(colour);
                    break;
                default:
                    Fail("Could not find command in Window::WinTurtleGenColorValue().");
            }
            return true;
        });
}

PyObject* WinTurtleSetPos(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleSetPos", "(id,x,y)", 3};
    return DispatchRequired<CTurtleShell, 3>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<3> given) {
            // Both coordinates are converted before either is tested, so one text serves for both.
            // Fractions are dropped: (10.8, -3.5) moves to (10, -3).
            const std::optional<int32_t> x = WholeNumber(given.At<1>()), y = WholeNumber(given.At<2>());
            if (!x || !y)
                Fail(
                    "x and y must be valid integers or float values (or come from a list as float/integer "
                    "values).");
            turtle.LineTo(*x, *y);
            return true;
        });
}

PyObject* WinTurtleCircle(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleCircle", "(id,radius,sweep_angle,steps)", 4};
    return DispatchRequired<CTurtleShell, 4>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<4> given) {
            const std::optional<int32_t> radius = WholeNumber(given.At<1>()),
                                         sweep = WholeNumber(given.At<2>()),
                                         steps = WholeNumber(given.At<3>());
            // Only the kind of value is checked; zero and negative numbers pass on to Circle as
            // they are.
            if (!radius || !sweep || !steps)
                Fail("radius, sweep_angle, and steps values integers or float values.");
            Report(kDebugTrace, "Radius       = %d", *radius);
            Report(kDebugTrace, "sweep_angle  = %d", *sweep);
            Report(kDebugTrace, "steps        = %d", *steps);
            turtle.Circle(*radius, *sweep, *steps);
            return true;
        });
}

PyObject* WinTurtleGetFloat(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleGetFloat", "(id,function_id)", 2};
    return DispatchRequired<CTurtleShell, 2>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<2> given) {
            // 0 is the one id known here. The fallback of -1 makes an unreadable id fail the same
            // test.
            if (GetPyInt(given.At<1>(), -1) != 0)
                Fail("Could not find function id in Window::WinTurtleGetFloat().");
            return static_cast<double>(turtle.GetHeading());
        });
}

PyObject* WinTurtleGetFloatList(PyObject*, const CallArgs& args) {
    static constexpr CallSpec kSpec{"WinTurtleGetFloatList", "(id,function_id)", 2};
    return DispatchRequired<CTurtleShell, 2>(
        kSpec, kTurtleLookup, args, [](CTurtleShell& turtle, RequiredArgs<2> given) -> PyObject* {
            if (GetPyInt(given.At<1>(), -1) != 0)
                Fail("Could not find function id in Window::WinTurtleGetFloatList().");
            const CfPointf position = turtle.GetPos();
            // Builds a new Python list, not a tuple, of two floats. The f format fits because C
            // passes float arguments to a variadic function as double.
            return Py_BuildValue("[ff]", position.x, position.y);
        });
}

}  // namespace

std::span<const PyMethodDef> TurtleRows() {
    // WindowNewTurtleShell takes a tuple and keywords, so it is entered by hand with both flags.
    // The others have the CallArgs signature and must go through PositionalRow, which receives the
    // function as a template argument.
    static const PyMethodDef rows[] = {
        {"WindowNewTurtleShell", KeywordEntry(WindowNewTurtleShell), METH_VARARGS | METH_KEYWORDS, nullptr},
        PositionalRow<WinTurtleGenBool>("WinTurtleGenBool"),
        PositionalRow<WinTurtleGenMixedValue>("WinTurtleGenMixedValue"),
        PositionalRow<WinTurtleGenColorValue>("WinTurtleGenColorValue"),
        PositionalRow<WinTurtleSetPos>("WinTurtleSetPos"),
        PositionalRow<WinTurtleCircle>("WinTurtleCircle"),
        PositionalRow<WinTurtleGetFloat>("WinTurtleGetFloat"),
        PositionalRow<WinTurtleGetFloatList>("WinTurtleGetFloatList"),
    };
    return rows;
}

}  // namespace Corv

// The module functions that set up the toolkit's own dev-controls panel: its background colours or
// bitmap, its place, where the next control goes, closing by itself or by the user, and several of
// these at once from keywords. Bad values are warnings and a False or ignored result; only a bad
// position raises.
#include "python/module/PythonApi.h"

#include "core/Bitmap.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/WindowCall.h"
#include "python/methods/devcontrols/DevArguments.h"
#include "python/methods/devcontrols/DevPanelAccess.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

using DevArgs::BoolOr;
using DevArgs::IsTrue;

// The toolkit's own panel.
const CDevPanelRef kPanel;

PyObject* DevSetBgColor(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevSetBgColor", "(color1,color2,display_bar)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*&) {
        // Colours are read here, with the interpreter lock held, so that the job below handles
        // only plain values.
        const DevArgs::BgColours colours = DevArgs::ReadBgColours(
            slots[0], slots[1],
            "Dev bgColor was not set because the first color was not recognized as a color.",
            DevArgs::WarnLine::Bare);
        // The bar is shown unless the caller says otherwise; DevSetBgBitmap has the opposite
        // default.
        const bool showBar = BoolOr(slots[2], true);
        // Only the first colour decides. If it is not valid, the panel is left as it was and the
        // function still returns True; the second is passed on without a test here.
        if (colours.first.isValid())
            OnPanelThread([&] { return kPanel.SetBgGradient(colours.first, colours.second, showBar); });
        return true;
    });
}

PyObject* DevSetBgBitmap(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevSetBgBitmap", "(bitmap,displaybar,opts = None,*args)", 1};
    return DispatchCall(kSpec, args, [&](PyObject** slots, PyObject*&) {
        const bool showBar = BoolOr(slots[1], false);
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        CBitmap bitmap;
        // Returns before any panel call, so after a bad bitmap the old background stays.
        if (!DevArgs::ReadBitmapOrWarn(slots[0], bitmap, DevArgs::WarnLine::Bare)) return false;
        // The job uses the bitmap and the keyword chain by reference; both live in this frame
        // until it is done.
        OnPanelThread([&] { return kPanel.SetBgBitmap(bitmap, showBar, keywords.Chain()); });
        return true;
    });
}

PyObject* DevSetLocation(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevSetLocation", "(x,y)", 2};
    return DispatchCall(kSpec, args, [](PyObject** slots) {
        const std::optional<int32_t> x = NumberArgument(slots[0]);
        const std::optional<int32_t> y = NumberArgument(slots[1]);
        // Tests whether a number was given, not its value, so 0 is a good coordinate. Both are
        // checked before the panel is touched: a bad y does not leave x applied. FailCall must not
        // return, as the next statement reads both optionals.
        if (!x || !y)
            FailCall(PyExc_AttributeError, kDebugFatal, "X and Y values must be float or integer values.");
        OnPanelThread([&] { return kPanel.SetLocation(*x, *y); });
        return true;
    });
}

PyObject* DevSetNextY(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevSetNextY", "(y value)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*&) {
        const std::optional<int32_t> y = DevArgs::ReadNextY(slots[0]);
        // A value that cannot be used gives False, not an exception as in DevSetLocation. Here too
        // 0 is accepted, because the optional is tested and not the number.
        if (!y) return false;
        OnPanelThread([&] { return kPanel.SetNextY(*y); });
        return true;
    });
}

PyObject* DevSetConfig(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"DevSetConfig", "(y value)", 0};
    return DispatchCall(kSpec, args, [&](PyObject**, PyObject*&) {
        // Called outside OnPanelThread because it reads the Python dictionary, which a job running
        // without the interpreter lock may not do. Positional arguments are ignored, and the
        // result is True whatever the keywords held.
        DevArgs::ApplyConfigKeywords(kPanel, kwargs);
        return true;
    });
}

PyObject* DevAutoClose(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevAutoClose", "()", 0};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*&) {
        // The flag is taken from the Python object before the job starts; the job then captures
        // only a bool.
        const bool on = IsTrue(slots[0]);
        OnPanelThread([&] { return kPanel.SetAutoClose(on); });
        return true;
    });
}

PyObject* DevAllowAutoClose(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevAllowAutoClose", "()", 0};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*&) {
        const bool allow = IsTrue(slots[0]);
        // A different switch from the one DevAutoClose sets, on the same panel; neither function
        // changes the other's setting itself.
        OnPanelThread([&] { return kPanel.AllowAutoClose(allow); });
        return true;
    });
}

// False while no panel exists: asking does not make one.
PyObject* DevWindowClosed(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DevWindowClosed", "(addbutton)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots, PyObject*&) {
        const bool addButton = IsTrue(slots[0]);
        // Unlike the setters above, this returns the job's own answer. It is also False when the
        // GUI thread cannot run the job, since OnPanelThread then gives a default result.
        return OnPanelThread([&] { return CCorvane::DevWindowClosed(addButton); });
    });
}

}  // namespace

std::span<const PyMethodDef> DevWindowSettingRows() {
    // Static for the span returned below, which does not own the rows. Rows with METH_VARARGS
    // alone make Python itself refuse keyword arguments with a TypeError; a function that is to
    // take them needs the third parameter, KeywordEntry and METH_KEYWORDS together.
    static const PyMethodDef rows[] = {
        {"DevSetBgColor", DevSetBgColor, METH_VARARGS, nullptr},
        {"DevSetBgBitmap", KeywordEntry(DevSetBgBitmap), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevSetLocation", DevSetLocation, METH_VARARGS, nullptr},
        {"DevSetNextY", DevSetNextY, METH_VARARGS, nullptr},
        {"DevSetConfig", KeywordEntry(DevSetConfig), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"DevAutoClose", DevAutoClose, METH_VARARGS, nullptr},
        {"DevAllowAutoClose", DevAllowAutoClose, METH_VARARGS, nullptr},
        {"DevWindowClosed", DevWindowClosed, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv

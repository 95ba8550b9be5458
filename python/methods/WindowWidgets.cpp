// Composite widgets created on windows from Python: text widgets, colour selectors and colour
// wheels. Like the controls (WindowControls.cpp) each returns the registry id of the new object.
#include "python/module/PythonApi.h"

#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/WindowCall.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionTextSource.h"
#include "tools/colour/ColorSelector.h"
#include "tools/colour/ColorWheel.h"
#include "window/TextWidget.h"

namespace Corv {

namespace {

// A background colour counts when the colour slot holds a valid colour, or, without that slot,
// when the name slot names a colour the toolkit knows.
bool HasBackground(const kwTable& table) {
    // The colour slot decides alone when it is present: an invalid colour there answers false at
    // once, and the name slot is not tried.
    if (const auto* colour = table.Get<RgbColor>(kwId::bgColor)) return colour->isValid();
    const char* const* name = table.Get<const char*>(kwId::bgColorText);
    if (name == nullptr || *name == nullptr || **name == 0) return false;
    bool found = false;
    const RgbColor colour = CCorvane::GetColor(*name, &found);
    return found && colour.isValid();
}

// Slots follow the usage text, with the window id in slot 0: the text sits in slot 3, between the
// position (1, 2) and the size (4, 5).
PyObject* WindowTextWidget(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "NewTextWidget", 6,
        "NewTextWidget() - Parse returned fail. --> Need NewTextWidget(window "
        "id,X,Y,text,width,height,[options])",
        "Not Enough Parameters. Pycorv::NewTextWidget(window id,X,Y,text,width,height,[options])."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots, PyObject*&) {
        const int32_t x = GetPyInt(slots[1], 0);
        const int32_t y = GetPyInt(slots[2], 0);
        const int32_t width = GetPyInt(slots[4], 0);
        const int32_t height = GetPyInt(slots[5], 0);
        const char* text = PyTextUtf8(slots[3]);
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        kwTable table;
        kwTable::Fill(keywords.Chain(), table);
        const bool background = HasBackground(table);
        Report(kDebugTrace, "csOpt = %s", keywords.optText.GetText());
        Report(kDebugTrace, "bgColor = %s", background ? "True" : "False");
        // Without a usable background the widget gets the Transparent option, so an unknown colour
        // name has the same effect as none. The option has to join the list before
        // keywords.Chain() is taken for the widget below.
        if (!background) keywords.list.Add(kw::Transparent(true));
        // A window that takes no controls gives id 0, and the check comes before the widget is
        // made, so nothing has to be undone.
        if (!TakesControls(window)) return 0;
        return RegisterControl(ObjectKind::TextWidget,
                               window.TextWidget(x, y, width, height, text, keywords.Chain()));
    });
}

// The starting place (50, 50) stands when no option names another, and when the keywords could not
// be processed.
struct WidgetPlace {
    int32_t x = 50;
    int32_t y = 50;
};

// Popup (whatever its value) moves the widget to (1400, 50); LocX and LocY, then at, override.
WidgetPlace ReadWidgetPlace(const KeywordArgs& keywords) {
    WidgetPlace place;
    kwTable table;
    kwTable::Fill(keywords.Chain(), table);
    if (table.Has(kwId::Popup)) place = {1400, 50};
    // LocX and LocY are read separately, and a missing one leaves its coordinate alone: Popup with
    // LocX 200 and no LocY gives (200, 50).
    const CCallOptions options(keywords.optText);
    options.Reader().GetInt("LocX", place.x);
    options.Reader().GetInt("LocY", place.y);
    // Unlike LocX and LocY, at replaces both coordinates together, and it has to come last to win
    // over them.
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) place = {at->x, at->y};
    Report(kDebugTrace, "Location = %d,%d", place.x, place.y);
    return place;
}

PyObject* WindowColorSelector(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "ColorSelector", 2,
        "ColorSelector() - Parse returned fail. --> Need ColorSelector(window id,options)",
        "Not Enough Parameters. Pycorv::ColorSelector(window id,options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots, PyObject*&) {
        KeywordArgs keywords;
        const bool processed = ProcessKeywords(slots, keywords, kwargs) != nullptr;
        // When ProcessKeywords returns null the options are not asked for a place and the selector
        // goes to (50, 50); the chain, as it stands, is still passed to the constructor.
        const WidgetPlace place = processed ? ReadWidgetPlace(keywords) : WidgetPlace{};
        if (!TakesControls(window)) return 0;
        // Nothing is allocated until the window check has passed, so the early return has no
        // selector to free.
        auto* selector = new ColorSelector(&window, place.x, place.y, keywords.Chain());
        // The selector is deleted with its window: the window's token says whether it still exists.
        LiveToken alive = selector->GetWindow() != nullptr ? selector->GetWindow()->GetLiveToken() : nullptr;
        return RegisterScriptControl(static_cast<int>(ObjectKind::ColorSelector), selector,
                                     CCorvane::GetMainWindow(), false, std::move(alive));
    });
}

PyObject* WindowColorWheel(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "ColorWheel", 2, "ColorWheel() - Parse returned fail. --> Need ColorWheel(window id,options)",
        "Not Enough Parameters. Pycorv::ColorWheel(window id,options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots, PyObject*&) {
        KeywordArgs keywords;
        const bool processed = ProcessKeywords(slots, keywords, kwargs) != nullptr;
        const WidgetPlace place = processed ? ReadWidgetPlace(keywords) : WidgetPlace{};
        if (!TakesControls(window)) return 0;
        return RegisterControl(ObjectKind::ColorWheel,
                               new CColorWheelWidget(&window, place.x, place.y, keywords.Chain()));
    });
}

}  // namespace

// The table is static because the returned span, and the function objects CPython builds from such
// rows, point into it. KeywordEntry fits the three-argument functions to the two-argument pointer
// type of PyMethodDef, so METH_KEYWORDS must stay beside it: without the flag Python would call
// them with no kwargs argument.
std::span<const PyMethodDef> WindowWidgetRows() {
    static const PyMethodDef rows[] = {
        {"WindowTextWidget", KeywordEntry(WindowTextWidget), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowColorSelector", KeywordEntry(WindowColorSelector), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowColorWheel", KeywordEntry(WindowColorWheel), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv

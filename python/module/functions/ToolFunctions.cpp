// The module functions that open the toolkit's ready-made tools: a quick form (its main window,
// drawing window and dev-controls window), a colour selector on the toolkit's main window, and the
// help window of the image views.
#include "python/module/PythonApi.h"

#include <new>
#include <utility>

#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/OptionText.h"
#include "python/module/OptionTextSource.h"
#include "python/module/functions/ModuleFunctions.h"
#include "toolkit/Corvane.h"
#include "tools/colour/ColorSelector.h"
#include "tools/devpanel/DevControls.h"
#include "tools/quickform/QuickFormTypes.h"
#include "window/Window.h"

namespace Corv {

namespace {

void AddKeyword(KeywordArgs& keywords, const ckw& node) {
    if (keywords.list.count < kKeywordNodeCapacity) keywords.list.Add(node);
}

// The option words of a quick form that only a keyword node carries: CorvIcon in the option text
// asks for the built-in icon; the keyword nopadding=True drops the gap beside the drawing window.
void AddQuickFormKeywords(KeywordArgs& keywords, PyObject* kwargs) {
    if (!keywords.optText.IsEmpty()) {
        const CCallOptions options(keywords.optText);
        if (options.Reader().GetBool("CorvIcon", false)) AddKeyword(keywords, kw::Keyword223(0, 0));
    }
    static const char* const kNames[] = {"nopadding", nullptr};
    ForEachKeyword(kwargs, kNames, [&](int, const char*, PyObject* value) {
        if (IsPyTrue(value)) AddKeyword(keywords, kw::Keyword226(true));
    });
}

int RegisterDevControls(CDevControls* dev, CWindow* parent) {
    CWindow* window = dev != nullptr ? dev->GetWindow() : nullptr;
    LiveToken alive = window != nullptr ? window->GetLiveToken() : nullptr;
    return RegisterScriptControl(static_cast<int>(ObjectKind::DevControls), dev, parent, true,
                                 std::move(alive));
}

PyObject* QuickForm(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"QuickForm", "([optional] ButtonName,[optional] options)", 0};
    return DispatchCall(kSpec, args, [&](PyObject** slots) -> PyObject* {
        CTextString text = GetPyText(slots[0]).text;
        RemoveUnderscores(text);
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        AddQuickFormKeywords(keywords, kwargs);
        const QuickFormWindows form = CCorvane::QuickForm(text.GetText(), keywords.Chain());
        if (form.child != nullptr && !form.child->isFastUpdate()) form.child->SetAutoUpdate(2);
        CWindow* parent = CCorvane::GetMainWindow();
        const int main = RegisterWindow(form.main, parent, true);
        const int window = RegisterWindow(form.child, parent, true);
        const int dev = RegisterDevControls(form.dev, parent);
        Report(kDebugTrace, "Returning Main = %d, Win = %d, Dev = %d\n", main, window, dev);
        return Py_BuildValue("[iii]", main, window, dev);
    });
}

struct SelectorPlace {
    int32_t x = 50;
    int32_t y = 50;
    bool popupGiven = false;
};

// Popup given (whatever its value) opens the selector at 1400, 50; LocX and LocY of the option
// text, then the at keyword, place it. Read only when there is option text. An option object makes
// no keyword node, so Popup is also read as a word of the option text.
SelectorPlace ReadSelectorPlace(const KeywordArgs& keywords) {
    SelectorPlace place;
    if (keywords.optText.IsEmpty()) return place;
    kwTable table;
    kwTable::Fill(keywords.Chain(), table);
    const CCallOptions options(keywords.optText);
    if (table.Has(kwId::Popup))
        place = {1400, 50, true};
    else if (options.Reader().GetBool("Popup", false))
        place = {1400, 50, false};  // still no node
    options.Reader().GetInt("LocX", place.x);
    options.Reader().GetInt("LocY", place.y);
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) place.x = at->x, place.y = at->y;
    return place;
}

PyObject* ColorSelectorEntry(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{"ColorSelector",
                                      "ColorSelector() - Parse returned fail. --> Need ColorSelectorlocation "
                                      "option string,optional keywords",
                                      "location option string,optional keywords", 1};
    CanceledFlag.store(false);
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            KeywordArgs keywords;
            ProcessKeywords(slots, keywords, kwargs);
            const SelectorPlace place = ReadSelectorPlace(keywords);
            if (!place.popupGiven) AddKeyword(keywords, kw::Popup(true));
            Report(kDebugTrace, "Location = %d,%d", place.x, place.y);
            auto* selector = new (std::nothrow) ColorSelector(place.x, place.y, keywords.Chain());
            if (selector == nullptr) return PyLong_FromLong(0);
            // The selector is deleted with its window: the window's token says whether it still exists.
            LiveToken alive =
                selector->GetWindow() != nullptr ? selector->GetWindow()->GetLiveToken() : nullptr;
            return PyLong_FromLong(RegisterScriptControl(static_cast<int>(ObjectKind::ColorSelector),
                                                         selector, CCorvane::GetMainWindow(), false,
                                                         std::move(alive)));
        },
        [] { return PyLong_FromLong(0); });
}

PyObject* ShowImgViewInstructions(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ShowImgViewInstructions", "()", 0};
    return DispatchCall(kSpec, args, [](PyObject**) -> PyObject* {
        CCorvane::ShowImgViewInstructions();
        Py_RETURN_TRUE;
    });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

constexpr const char* kComment = "--comment--";

}  // namespace

std::span<const PyMethodDef> ToolFunctionRows() {
    static const PyMethodDef rows[] = {
        {"QuickForm", Entry(QuickForm), METH_VARARGS | METH_KEYWORDS, kComment},
        {"ColorSelector", Entry(ColorSelectorEntry), METH_VARARGS | METH_KEYWORDS, kComment},
        {"ShowImgViewInstructions", ShowImgViewInstructions, METH_VARARGS, kComment},
    };
    return rows;
}

}  // namespace Corv

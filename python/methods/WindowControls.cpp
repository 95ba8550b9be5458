// Controls created on windows from Python: push buttons, combo boxes, list boxes, input boxes and
// sliders. Each converts its arguments, builds the keyword chain, asks the window to create the
// control and hands back the registry id of the new object (0 when the engine refused or the
// window has been closed).
#include "python/module/PythonApi.h"

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/SliderRecord.h"
#include "python/methods/WindowCall.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/OptionTextSource.h"

namespace Corv {

// Creates controls for Python and turns each into a registry id. The creators share one path:
// RunWindowDirect finds the window, the body converts its slots and flattens the options through
// ProcessedOptions, the values are logged, and only then is TakesControls asked and the control
// made and registered. Bad positions therefore raise even on a closed window, and before anything
// exists. Sliders go through RegisterSlider, which wraps them in a record with no list bound yet;
// the live token passed along is what stops the id resolving once the slider is gone.
int RegisterSlider(CSlider* slider) {
    if (slider == nullptr || !slider->IsAttached()) return 0;
    // Never freed: the registry keeps the record for the life of the process.
    auto* record = new CorvPycorv::stSliderClass_t{};
    record->slider = slider;
    return RegisterScriptControl(static_cast<int>(ObjectKind::Slider), record, CCorvane::GetMainWindow(),
                                 false, slider->GetLiveToken());
}

namespace {

// A position after conversion, so both fields are whole numbers already.
struct Position {
    int32_t x;
    int32_t y;
};

// Converts both values before testing either, so one message covers a fault in x, y or both.
// FailCall throws, so the dereferences below run only with both present. Floats lose their
// fraction toward zero: (10.9, -10.9) becomes (10, -10).
Position RequiredPosition(PyObject* x, PyObject* y) {
    const std::optional<int32_t> px = NumberArgument(x);
    const std::optional<int32_t> py = NumberArgument(y);
    if (!px || !py)
        FailCall(PyExc_AttributeError, kDebugError, "X and or Y values were not integer or float values.");
    return {*px, *py};
}

// The int or float form of a size keyword, when either is present.
std::optional<int32_t> SizeKeyword(const kwTable& table, kwId intId, kwId floatId) {
    // The int form wins when the table has both. A size given as 0 is still present and comes back
    // as 0, so a caller's value_or default applies only when neither form was given. A float 120.7
    // gives 120.
    if (const auto* value = table.Get<int32_t>(intId)) return *value;
    if (const auto* value = table.Get<float>(floatId)) return TruncateToInt(*value);
    return std::nullopt;
}

// The options of a call, flattened: only when ProcessKeywords found the toolkit ready with options.
struct ProcessedOptions {
    // The creators hand this chain to the toolkit whether or not processed is set; only reads of
    // the table depend on the flag.
    KeywordArgs keywords;
    kwTable table;
    bool processed = false;

    ProcessedOptions(PyObject** slots, PyObject* kwargs) {
        // A null result leaves the table unfilled and processed false, and the creators then keep
        // their default sizes. The table is filled from the finished chain, so a node added to
        // keywords.list later, as the slider creator does, will not show up in it.
        processed = ProcessKeywords(slots, keywords, kwargs) != nullptr;
        if (processed) kwTable::Fill(keywords.Chain(), table);
    }
};

// ---- Buttons ----

PyObject* WindowNewButton(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "NewButton", 4,
        "GetWindowSize() - Parse returned fail. --> Need GetWindowSize(window id,Title,X,Y,[optional] "
        "options)",
        "Not Enough Parameters. Pycorv::GetWindowSize(window id,Title,X,Y,[optional] options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) {
        // A title that is not a str is no error: it becomes the empty text, and the empty text
        // becomes the placeholder. Passing 5 and passing an empty str thus give the same button
        // title.
        const char* title = TextOr(slots[1], "");
        if (*title == 0) title = "<invalid title>";
        const Position at = RequiredPosition(slots[2], slots[3]);
        ProcessedOptions options(slots, kwargs);
        // Without a width the button is asked for with 0, unlike the boxes below, which have
        // default sizes of their own. Height follows the same rule.
        const int32_t width =
            options.processed ? SizeKeyword(options.table, kwId::Width, kwId::WidthF).value_or(0) : 0;
        const int32_t height =
            options.processed ? SizeKeyword(options.table, kwId::Height, kwId::HeightF).value_or(0) : 0;
        Report(kDebugInfo, "Name = %s", title);
        Report(kDebugInfo, "Size = %d,%d", width, height);
        Report(kDebugInfo, "Loc = %d,%d", at.x, at.y);
        // Asked after all conversions, so the log lines appear and argument errors raise even when
        // the window has gone. The 0 is the id Python receives.
        if (!TakesControls(window)) return 0;
        return RegisterControl(ObjectKind::Button,
                               window.NewButton(at.x, at.y, width, height, title, options.keywords.Chain()));
    });
}

// ---- Combo and list boxes ----

PyObject* WindowNewCombobox(PyObject*, PyObject* args) {
    static constexpr WindowDirectSpec kSpec{
        "NewCombobox", 4,
        "NewCombobox() - Parse returned fail. --> Need NewCombobox(window id,Title,X,Y,[optional] options)",
        "Not Enough Parameters. Pycorv::NewCombobox(window id,Title,X,Y,[optional] options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) {
        // The items text sits in slot 3 and the position in slots 1 and 2, whereas the button has
        // its title in slot 1 and its position in slots 2 and 3. Items that are not a str count as
        // an empty text.
        const char* items = TextOr(slots[3], "");
        const Position at = RequiredPosition(slots[1], slots[2]);
        ProcessedOptions options(slots, nullptr);
        int32_t width = 200;
        // Gathered before creation but applied afterwards through SetTitleCell, because the box
        // has to exist first.
        CTextString titleCell;
        if (options.processed) {
            // The call takes no keywords: its options come as option objects, whose text makes no
            // nodes. What the chain lacks is read from that text.
            const CCallOptions text(options.keywords.optText);
            // The width is settled in order: a node in the chain, then the Width word of the
            // option text, then 200. With 150 in the text and no node the box gets 150; with a
            // node of 180 as well it gets 180.
            std::optional<int32_t> chainWidth = SizeKeyword(options.table, kwId::Width, kwId::WidthF);
            bool found = false;
            // The found flag tells a missing Width from one written as 0, which the returned
            // number alone could not do.
            const int32_t textWidth = text.Reader().GetIntEx("Width", found);
            width = chainWidth ? *chainWidth : found ? textWidth : 200;
            // Get returns a pointer to the stored pointer, so both levels are tested: the node may
            // be absent, or present with a null text.
            if (const char* const* cell = options.table.Get<const char*>(kwId::TitleCell); cell && *cell)
                titleCell = *cell;
            // The text is searched only while no title cell is known, so the chain comes before
            // cbTitleCell, and cbTitleCell before TitleCell.
            if (titleCell.IsEmpty()) titleCell = text.Reader().GetString("cbTitleCell");
            if (titleCell.IsEmpty()) titleCell = text.Reader().GetString("TitleCell");
            // The first byte is printed as a number too. The cast keeps bytes above 127 positive
            // where char is signed: 0xC3 prints as 195, not -61.
            std::printf("Title Cell = -%s- -- %d \n", titleCell.GetText(),
                        static_cast<unsigned char>(titleCell.GetText()[0]));
            // Pushes the line out at once, since stdout may be buffered when it is not a terminal.
            std::fflush(stdout);
        }
        Report(kDebugInfo, "Name  = %s", items);
        Report(kDebugInfo, "Width = %d", width);
        Report(kDebugInfo, "Loc   = %d,%d", at.x, at.y);
        if (!TakesControls(window)) return 0;
        CComboBox* box = window.NewComboBox(at.x, at.y, width, items, options.keywords.Chain());
        // The engine may refuse the box, hence the null test; RegisterControl then turns the null
        // into id 0.
        if (box != nullptr && !titleCell.IsEmpty()) box->SetTitleCell(titleCell.GetText());
        return RegisterControl(ObjectKind::ComboBox, box);
    });
}

PyObject* WindowNewListbox(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "NewListbox", 4,
        "NewListbox() - Parse returned fail. --> Need NewListbox(window id,Title,X,Y,[optional] options)",
        "Not Enough Parameters. Pycorv::NewListbox(window id,Title,X,Y,[optional] options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) {
        const char* items = TextOr(slots[3], "");
        const Position at = RequiredPosition(slots[1], slots[2]);
        ProcessedOptions options(slots, kwargs);
        int32_t width = 200;
        int32_t height = 400;
        // Width and height fall back separately: a call giving only a height of 250 gets a box of
        // 200 by 250. Only the flattened table is read here, not the option text as the combo box
        // does for its width.
        if (options.processed) {
            width = SizeKeyword(options.table, kwId::Width, kwId::WidthF).value_or(200);
            height = SizeKeyword(options.table, kwId::Height, kwId::HeightF).value_or(400);
        }
        Report(kDebugInfo, "Name  = %s", items);
        Report(kDebugInfo, "Width = %d", width);
        Report(kDebugInfo, "Height = %d", height);
        Report(kDebugInfo, "Loc   = %d,%d", at.x, at.y);
        Report(kDebugInfo, "csOpt   = %s", options.keywords.optText.GetText());
        if (!TakesControls(window)) return 0;
        return RegisterControl(ObjectKind::ListBox,
                               window.NewListBox(at.x, at.y, width, height, items, options.keywords.Chain()));
    });
}

// ---- Input boxes ----

PyObject* WindowNewInputBox(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "NewInputBox", 3,
        "NewInputBox() - Parse returned fail. --> Need NewInputBox(window id,X,Y,[optional] width, "
        "[optional] "
        "height, [optional] default text, [optional] opts, [optional] pycorv options)",
        "Not Enough Parameters. Pycorv::NewInputBox(window id,X,Y,[optional] width, [optional] height, "
        "[optional] default text, [optional] opts, [optional] pycorv options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) {
        Position at = RequiredPosition(slots[1], slots[2]);
        // Positional width and height are optional, and a value that is not a number counts as
        // missing. They are starting values: a size keyword replaces them below, so a positional
        // 150 with a keyword of 180 gives 180.
        int32_t width = NumberArgument(slots[3]).value_or(200);
        int32_t height = NumberArgument(slots[4]).value_or(0);
        // Null for a missing argument or one that is not a str; no default node is made then.
        const char* defaultText = PyTextUtf8(slots[5]);
        ProcessedOptions options(slots, kwargs);
        bool arrowBox = false, arrowWord = false;
        if (options.processed) {
            Report(kDebugTrace, "opts = %s", options.keywords.optText.GetText());
            width = SizeKeyword(options.table, kwId::Width, kwId::WidthF).value_or(width);
            height = SizeKeyword(options.table, kwId::Height, kwId::HeightF).value_or(height);
            // Replaces both coordinates together. Slots 1 and 2 must still hold numbers, because
            // RequiredPosition has already run.
            if (const auto* place = options.table.Get<kwValue::IntPair>(kwId::At)) at = {place->x, place->y};
            // A keyword settles the matter even when it is false; the option text is searched only
            // when the chain has no such node. arrowWord records that the answer came from the
            // text.
            if (const bool* arrow = options.table.Get<bool>(kwId::ArrowBox)) arrowBox = *arrow;
            // An option object makes no node: its ArrowBox word becomes one here.
            else if (CCallOptions(options.keywords.optText).Reader().GetBool("ArrowBox", false))
                arrowBox = arrowWord = true;
        }
        Report(kDebugInfo, "Width = %d", width);
        Report(kDebugInfo, "Height = %d", height);
        Report(kDebugInfo, "Loc   = %d,%d", at.x, at.y);
        // Holds at most four entries: the style, the arrow node, the default text and the caller's
        // own chain. It must stay alive until NewInputBox returns, because chain below refers to
        // it.
        ckwList<10> creation;
        if (arrowBox) creation.Add(kw::Style("ArrowBox"));
        // Added only for the word from the option text. When the keyword was used, its node is
        // already in the caller's chain, which is added below.
        if (arrowWord) creation.Add(kw::ArrowBox(true));
        if (defaultText != nullptr && *defaultText != 0) creation.Add(kw::Default(defaultText));
        if (options.keywords.list.count > 0) creation.Add(options.keywords.Chain());
        // Head is taken only from a list that has entries; a plain call with no options passes
        // kwNone.
        const ckw& chain = creation.count > 0 ? creation.Head() : kwNone;
        if (!TakesControls(window)) return 0;
        return RegisterControl(ObjectKind::InputBox, window.NewInputBox(at.x, at.y, width, height, chain));
    });
}

// ---- Sliders ----

PyObject* WindowNewSlider(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr WindowDirectSpec kSpec{
        "NewSlider", 5,
        "NewSlider() - Parse returned fail. --> Need NewSlider(window id,X,Y,title,width,[optional] options)",
        "Not Enough Parameters. Pycorv::NewSlider(window id,X,Y,title,width,[optional] options)."};
    return RunWindowDirect(kSpec, args, [&](CWindow& window, PyObject** slots) {
        const char* title = TextOr(slots[1], "");
        // The slot has to be filled, but a value that is not a number is accepted and means 200.
        const int32_t width = NumberArgument(slots[4]).value_or(200);
        ProcessedOptions options(slots, kwargs);
        Report(kDebugTrace, "csOpt = %s", options.keywords.optText.GetText());
        // Read after the options here, so a failure in the keywords is raised before one in the
        // position, and the option text is logged even when the position is bad.
        const Position at = RequiredPosition(slots[2], slots[3]);
        // A slider shows the window's drawing behind it unless the options say otherwise.
        options.keywords.list.Add(kw::Transparent(true));
        if (!TakesControls(window)) return 0;
        // RegisterControl would register the slider itself; the slider functions expect the id to
        // lead to a stSliderClass_t record.
        return RegisterSlider(window.NewSlider(at.x, at.y, width, title, options.keywords.Chain()));
    });
}

}  // namespace

// The array is static because the returned span only points into it. A function wrapped in
// KeywordEntry takes three arguments, so its row must carry METH_KEYWORDS or Python would call it
// with two. The combo box row has no such flag, and Python itself rejects keywords there with a
// TypeError.
std::span<const PyMethodDef> WindowControlRows() {
    static const PyMethodDef rows[] = {
        {"WindowNewButton", KeywordEntry(WindowNewButton), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowNewCombobox", WindowNewCombobox, METH_VARARGS, nullptr},
        {"WindowNewListbox", KeywordEntry(WindowNewListbox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowNewInputBox", KeywordEntry(WindowNewInputBox), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"WindowNewSlider", KeywordEntry(WindowNewSlider), METH_VARARGS | METH_KEYWORDS, nullptr},
    };
    return rows;
}

}  // namespace Corv

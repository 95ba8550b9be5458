// The control and tool calls that run through DispatchCall: for each Python function of the
// slider, bitmap, text-widget, colour-selector, colour-wheel, dev-controls, button-group,
// combo-box, input-box, list-box and image-view families, the name, usage and minimum it hands
// the template, the kind it looks its id up as with the text reported when that fails, and the
// shape of its worker (its result and whether it takes the exception-type slot).
//
// The entries themselves come with their families: each writes
//     return DispatchControlCall<ControlCalls::ComboboxGetSelection, CComboBox>(args, worker);
// and the template checks at compile time that the worker has the row's shape.
#pragma once

#include <type_traits>

#include "python/module/DispatchCall.h"

namespace Corv {

// The four C++ result shapes a worker may have. ResultMatches ties each to real types at compile
// time: Int stands for every integral type except bool, while Object, Bool and Double each accept
// exactly one type.
enum class WorkerResult { Object, Bool, Int, Double };

// One row of the table. Rows are passed to DispatchControlCall as reference template arguments,
// which needs objects with static storage and linkage; declaring them inline constexpr gives that,
// with one address per row across the whole program, and lets the compiler read result and
// takesSlot inside static_assert.
struct ControlCall {
    // The full name, equal to the row's own identifier. The shorter name in call is not unique:
    // SetLocation, for instance, occurs in the colour-selector, colour-wheel, combo-box and
    // list-box rows. DispatchControlCall does not read this field.
    const char* pythonName;
    // Name, usage and minimum, passed on unchanged. The minimum counts the id too:
    // ComboboxGetSelection takes only the id and has 1, ComboboxAddItem needs id and text and has
    // 2.
    CallSpec call;
    // The kind to look up and the text for a failed look-up. The C++ type of the object is a
    // separate template argument of DispatchControlCall, and nothing in this header compares the
    // two, so an entry must name the type that belongs to its row's kind.
    LookupSpec lookup;
    // Compared with the worker's return type once references and const are removed. It is used
    // only while compiling and does not reach DispatchCall.
    WorkerResult result;
    // True when the worker takes a third parameter, a PyObject*& for the exception type. Changing
    // it means changing the worker's signature in the same step, or the entry no longer compiles.
    bool takesSlot;
};

namespace ControlCalls {

using K = ObjectKind;
using R = WorkerResult;
// The text is chosen row by row, not by family: ComboboxSetLocation fails with kButton but
// ComboboxGetSelection with kControl. Copying a neighbouring row can therefore change what a
// script sees when its id is not found.
inline constexpr const char* kControl = kNoControlObjectText;
inline constexpr const char* kButton = kNoButtonObjectText;

// clang-format off
inline constexpr ControlCall SliderSetPosf{"SliderSetPosf", {"SetPosf", "(id)", 2}, {K::Slider, kControl}, R::Object, false};
// The id alone meets the minimum here, whereas the setter above needs a second argument for the
// position.
inline constexpr ControlCall SliderGetPosf{"SliderGetPosf", {"GetPosf", "(id)", 1}, {K::Slider, kControl}, R::Object, false};
inline constexpr ControlCall isEmpty{"isEmpty", {"isEmpty", "(bitmap id)", 1}, {K::Bitmap, kControl}, R::Object, false};
inline constexpr ControlCall isValid{"isValid", {"isValid", "(bitmap id)", 1}, {K::Bitmap, kControl}, R::Object, false};
inline constexpr ControlCall TextWidgetWrite{"TextWidgetWrite", {"Write", "(text string,[optional] options", 2}, {K::TextWidget, kControl}, R::Object, false};
// The colour-selector rows from here to ColorSelector_DisableClose have workers that take the
// exception-type slot; the last two of the family, ValueChanged and GetRGBValue, do not.
inline constexpr ControlCall ColorSelector_SetRGBValue{"ColorSelector_SetRGBValue", {"SetRGBValue", "(none)", 1}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_SetLocation{"ColorSelector_SetLocation", {"SetLocation", "(at)", 2}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_Show{"ColorSelector_Show", {"Show", "bShow", 2}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_Hide{"ColorSelector_Hide", {"Hide", "bHide", 2}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_OkPressed{"ColorSelector_OkPressed", {"OkPressed", "()", 1}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_CancelPressed{"ColorSelector_CancelPressed", {"CancelPressed", "()", 1}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_WindowClosed{"ColorSelector_WindowClosed", {"WindowClosed", "()", 1}, {K::ColorSelector, kControl}, R::Object, true};
inline constexpr ControlCall ColorSelector_DisableClose{"ColorSelector_DisableClose", {"DisableClose", "(bDisableClose)", 2}, {K::ColorSelector, kControl}, R::Object, true};
// No slot from here on in this family: a worker that could be called with the third argument would
// fail the slot check in DispatchControlCall.
inline constexpr ControlCall ColorSelector_ValueChanged{"ColorSelector_ValueChanged", {"ValueChanged", "[optional] keywords", 1}, {K::ColorSelector, kControl}, R::Object, false};
inline constexpr ControlCall ColorSelector_GetRGBValue{"ColorSelector_GetRGBValue", {"GetRGBValue", "(none)", 1}, {K::ColorSelector, kControl}, R::Object, false};
// The colour wheel splits the same way as the colour selector: the setters, Show and Hide take the
// slot, ValueChanged and GetRGBValue do not.
inline constexpr ControlCall ColorWheel_SetRGBValue{"ColorWheel_SetRGBValue", {"SetRGBValue", "(none)", 1}, {K::ColorWheel, kControl}, R::Object, true};
inline constexpr ControlCall ColorWheel_SetLocation{"ColorWheel_SetLocation", {"SetLocation", "(at)", 2}, {K::ColorWheel, kControl}, R::Object, true};
inline constexpr ControlCall ColorWheel_Show{"ColorWheel_Show", {"Show", "bShow", 2}, {K::ColorWheel, kControl}, R::Object, true};
inline constexpr ControlCall ColorWheel_Hide{"ColorWheel_Hide", {"Hide", "bHide", 2}, {K::ColorWheel, kControl}, R::Object, true};
inline constexpr ControlCall ColorWheel_ValueChanged{"ColorWheel_ValueChanged", {"ValueChanged", "[optional] keywords", 1}, {K::ColorWheel, kControl}, R::Object, false};
inline constexpr ControlCall ColorWheel_GetRGBValue{"ColorWheel_GetRGBValue", {"GetRGBValue", "(none)", 1}, {K::ColorWheel, kControl}, R::Object, false};
// The dev-controls rows share one shape: an Object result, no slot and the kControl text. They
// differ only in names, usage and minimum.
inline constexpr ControlCall DevControlButton{"DevControlButton", {"Button", "([optional] ButtonName,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlTextWidget{"DevControlTextWidget", {"TextWidget", "(id,[optional] Text,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlInputBox{"DevControlInputBox", {"InputBox", "(id,[optional] title,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlWindow{"DevControlWindow", {"Window", "(id,[optional] title,[optional] numlines,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlRadioButtons{"DevControlRadioButtons", {"RadioButtons", "(id,[optional] RadioButtonNames,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlSetBgColor{"DevControlSetBgColor", {"SetBgColor", "(id,color1,color2,display_bar)", 2}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlSetBgBitmap{"DevControlSetBgBitmap", {"SetBgBitmap", "(id,bitmap,displaybar,opts = None,*args)", 2}, {K::DevControls, kControl}, R::Object, false};
// The name handed to the template is NewBitmap although the Python function is DevControlBitmap,
// so the one cannot be derived from the other by cutting off a prefix.
inline constexpr ControlCall DevControlBitmap{"DevControlBitmap", {"NewBitmap", "(id,bitmap,displaybar,opts = None,*args)", 2}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlSetNextY{"DevControlSetNextY", {"SetNextY", "(id, y value)", 2}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlWindowClosed{"DevControlWindowClosed", {"WindowClosed", "(id, y value)", 2}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlSetConfig{"DevControlSetConfig", {"SetConfig", "(id, y value)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlSlider{"DevControlSlider", {"Slider", "(id,SliderName,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlCombobox{"DevControlCombobox", {"Combobox", "(id,[optional] Text Items,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
inline constexpr ControlCall DevControlCheckbox{"DevControlCheckbox", {"Checkbox", "(id,[optional] options)", 1}, {K::DevControls, kControl}, R::Object, false};
// The two button-group rows differ in both result and failure text: Bool with kButton here, Int
// with kControl in the next one.
inline constexpr ControlCall _ButtonGroupPressed{"_ButtonGroupPressed", {"Pressed", "(buttongroup id,peek)", 1}, {K::ButtonGroup, kButton}, R::Bool, false};
inline constexpr ControlCall _ButtonGroupGetChecked{"_ButtonGroupGetChecked", {"GetChecked", "(buttongroup id)", 1}, {K::ButtonGroup, kControl}, R::Int, false};
// Of the combo-box rows, those that act or test return Bool with kButton, and the two getters at
// the end return Int with kControl. The minimum of 1 covers only the id, so the worker has to cope
// with X and Y being absent.
inline constexpr ControlCall ComboboxSetLocation{"ComboboxSetLocation", {"SetLocation", "(combobox id,X,Y)", 1}, {K::ComboBox, kButton}, R::Bool, false};
inline constexpr ControlCall ComboboxAddItem{"ComboboxAddItem", {"AddItem", "(combobox id,text)", 2}, {K::ComboBox, kButton}, R::Bool, false};
// Peek is optional, so the minimum stays at 1 and the worker must supply its own default.
inline constexpr ControlCall ComboboxItemSelected{"ComboboxItemSelected", {"ItemSelected", "(combobox id,[optional] Peek)", 1}, {K::ComboBox, kButton}, R::Bool, false};
inline constexpr ControlCall ComboboxSetSelection{"ComboboxSetSelection", {"SetSelection", "(combobox id,selection)", 2}, {K::ComboBox, kButton}, R::Bool, false};
inline constexpr ControlCall ComboboxClearList{"ComboboxClearList", {"ClearList", "(combobox id)", 1}, {K::ComboBox, kButton}, R::Bool, false};
// The text changes to kControl for this row and the next, unlike the combo-box rows before them.
inline constexpr ControlCall ComboboxGetSelection{"ComboboxGetSelection", {"GetSelection", "(combobox id)", 1}, {K::ComboBox, kControl}, R::Int, false};
inline constexpr ControlCall ComboboxGetNumItems{"ComboboxGetNumItems", {"GetNumItems", "(combobox id)", 1}, {K::ComboBox, kControl}, R::Int, false};
// Most input-box rows have a Bool result, no slot and the kButton text; the exceptions are
// InputBoxGetText, InputBoxSetMouseWheel and the numeric getters.
inline constexpr ControlCall InputBoxReturnPressed{"InputBoxReturnPressed", {"ReturnPressed", "(Input Box ID, Peek)", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxSetText{"InputBoxSetText", {"SetText", "(Input Box ID,text)", 2}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxClearText{"InputBoxClearText", {"ClearText", "(Input Box ID)", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxMouseWheelMoved{"InputBoxMouseWheelMoved", {"MouseWheelMoved", "(Input Box ID,[optional] bPeek, [optional] Peek)", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxAddArrowBox{"InputBoxAddArrowBox", {"AddArrowBox", "(Input Box ID)", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxSetMin{"InputBoxSetMin", {"SetMin", "(Input Box ID,,min)", 2}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxSetMax{"InputBoxSetMax", {"SetMax", "(Input Box ID,,min)", 2}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxShow{"InputBoxShow", {"Show", "Input Box ID,[optional] bShow", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxHide{"InputBoxHide", {"Hide", "Input Box ID,[optional] bHide", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxEnable{"InputBoxEnable", {"Enable", "Input Box ID,[optional] bEnable", 1}, {K::InputBox, kButton}, R::Bool, false};
inline constexpr ControlCall InputBoxDisable{"InputBoxDisable", {"Disable", "Input Box ID,[optional] bDisable", 1}, {K::InputBox, kButton}, R::Bool, false};
// The one input-box row with an Object result, so its worker builds the Python object itself; it
// is also the one in this family that reports kControl.
inline constexpr ControlCall InputBoxGetText{"InputBoxGetText", {"GetText", "(Input Box ID)", 1}, {K::InputBox, kControl}, R::Object, false};
inline constexpr ControlCall InputBoxSetRange{"InputBoxSetRange", {"SetRange", "(Input Box ID,[optional] min, [optional max)", 1}, {K::InputBox, kButton}, R::Bool, false};
// The only row outside the two colour families whose worker takes the exception-type slot, and the
// only one that pairs the slot with an Int result. A worker with bool as its result would not
// match, even though bool converts to int.
inline constexpr ControlCall InputBoxSetMouseWheel{"InputBoxSetMouseWheel", {"SetMouseWheel", "Input Box ID,add,[optional] sub, [optional] min, [optional] max", 1}, {K::InputBox, kButton}, R::Int, true};
inline constexpr ControlCall InputBoxGetMouseWheelValue{"InputBoxGetMouseWheelValue", {"GetMouseWheelValue", "(Input Box ID)", 1}, {K::InputBox, kButton}, R::Int, false};
inline constexpr ControlCall InputBoxGetInteger{"InputBoxGetInteger", {"GetInteger", "(Input Box ID)", 1}, {K::InputBox, kButton}, R::Int, false};
// The only Double row. Its worker must return double itself: a float result fails the check, as
// ResultMatches does no widening.
inline constexpr ControlCall InputBoxGetFloat{"InputBoxGetFloat", {"GetFloat", "(Input Box ID)", 1}, {K::InputBox, kButton}, R::Double, false};
// The list-box rows all report kButton, the getters included, which is where they part from the
// combo-box rows they otherwise resemble.
inline constexpr ControlCall ListboxSetLocation{"ListboxSetLocation", {"SetLocation", "(listbox id,X,Y)", 1}, {K::ListBox, kButton}, R::Bool, false};
inline constexpr ControlCall ListboxAddItem{"ListboxAddItem", {"AddItem", "(List Box ID)", 1}, {K::ListBox, kButton}, R::Bool, false};
inline constexpr ControlCall ListboxItemSelected{"ListboxItemSelected", {"ItemSelected", "(listbox id,[optional] Peek)", 1}, {K::ListBox, kButton}, R::Bool, false};
inline constexpr ControlCall ListboxSetSelection{"ListboxSetSelection", {"SetSelection", "(listbox id,selection)", 2}, {K::ListBox, kButton}, R::Bool, false};
inline constexpr ControlCall ListboxClearList{"ListboxClearList", {"ClearList", "(listbox id)", 1}, {K::ListBox, kButton}, R::Bool, false};
inline constexpr ControlCall ListboxGetSelection{"ListboxGetSelection", {"GetSelection", "(listbox id)", 1}, {K::ListBox, kButton}, R::Int, false};
inline constexpr ControlCall ListboxGetNumItems{"ListboxGetNumItems", {"GetNumItems", "(listbox id,selection)", 1}, {K::ListBox, kButton}, R::Int, false};
// The last row. The kAll array below lists the rows by address in this same order, and nothing
// ties the two together: a new row that is not added there would still dispatch but would be
// missing for code that walks kAll.
inline constexpr ControlCall ImgViewCloseWindow{"ImgViewCloseWindow", {"CloseWindow", "(image view window id)", 1}, {K::ImageView, kControl}, R::Object, false};
// clang-format on

inline constexpr const ControlCall* kAll[] = {
    &SliderSetPosf,
    &SliderGetPosf,
    &isEmpty,
    &isValid,
    &TextWidgetWrite,
    &ColorSelector_SetRGBValue,
    &ColorSelector_SetLocation,
    &ColorSelector_Show,
    &ColorSelector_Hide,
    &ColorSelector_OkPressed,
    &ColorSelector_CancelPressed,
    &ColorSelector_WindowClosed,
    &ColorSelector_DisableClose,
    &ColorSelector_ValueChanged,
    &ColorSelector_GetRGBValue,
    &ColorWheel_SetRGBValue,
    &ColorWheel_SetLocation,
    &ColorWheel_Show,
    &ColorWheel_Hide,
    &ColorWheel_ValueChanged,
    &ColorWheel_GetRGBValue,
    &DevControlButton,
    &DevControlTextWidget,
    &DevControlInputBox,
    &DevControlWindow,
    &DevControlRadioButtons,
    &DevControlSetBgColor,
    &DevControlSetBgBitmap,
    &DevControlBitmap,
    &DevControlSetNextY,
    &DevControlWindowClosed,
    &DevControlSetConfig,
    &DevControlSlider,
    &DevControlCombobox,
    &DevControlCheckbox,
    &_ButtonGroupPressed,
    &_ButtonGroupGetChecked,
    &ComboboxSetLocation,
    &ComboboxAddItem,
    &ComboboxItemSelected,
    &ComboboxSetSelection,
    &ComboboxClearList,
    &ComboboxGetSelection,
    &ComboboxGetNumItems,
    &InputBoxReturnPressed,
    &InputBoxSetText,
    &InputBoxClearText,
    &InputBoxMouseWheelMoved,
    &InputBoxAddArrowBox,
    &InputBoxSetMin,
    &InputBoxSetMax,
    &InputBoxShow,
    &InputBoxHide,
    &InputBoxEnable,
    &InputBoxDisable,
    &InputBoxGetText,
    &InputBoxSetRange,
    &InputBoxSetMouseWheel,
    &InputBoxGetMouseWheelValue,
    &InputBoxGetInteger,
    &InputBoxGetFloat,
    &ListboxSetLocation,
    &ListboxAddItem,
    &ListboxItemSelected,
    &ListboxSetSelection,
    &ListboxClearList,
    &ListboxGetSelection,
    &ListboxGetNumItems,
    &ImgViewCloseWindow,
};

}  // namespace ControlCalls

namespace DispatchDetail {

// Expects T without references or const. The conditions exclude one another, so for a given T at
// most one test is compiled in, and its return decides the answer before the final one is reached.
template <class T>
constexpr bool ResultMatches(WorkerResult result) {
    // The match is exact: a pointer to a more specific Python struct, such as PyArrayObject*, does
    // not count as Object.
    if constexpr (std::is_same_v<T, PyObject*>) return result == WorkerResult::Object;
    // bool needs its own test because std::is_integral also holds for it; the Int test below
    // leaves it out for that reason, so a bool worker cannot pass as Int.
    if constexpr (std::is_same_v<T, bool>) return result == WorkerResult::Bool;
    if constexpr (std::is_same_v<T, double>) return result == WorkerResult::Double;
    // Width and sign do not matter: int, int32_t and long long all count as Int.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return result == WorkerResult::Int;
    // Reached for types with no row shape, such as void or float, which makes the caller's
    // static_assert fail.
    return false;
}

}  // namespace DispatchDetail

// Runs one of the rows above; the worker must have the row's shape.
template <const ControlCall& Row, class Object, class Worker>
PyObject* DispatchControlCall(PyObject* args, Worker&& worker) {
    using WithSlot = std::is_invocable<Worker&, Object&, PyObject**, PyObject*&>;
    // WithSlot asks whether the worker can be called with the slot as third argument, so both
    // directions are caught: a slot the row does not announce, and an announced slot the worker
    // does not take.
    static_assert(WithSlot::value == Row.takesSlot, "the worker's exception-type slot differs from the row");
    using Result =
        std::conditional_t<WithSlot::value, std::invoke_result<Worker&, Object&, PyObject**, PyObject*&>,
                           std::invoke_result<Worker&, Object&, PyObject**>>;
    // conditional_t picks one invoke_result without asking for its type; only this line does, so
    // the call form that was not chosen cannot cause an error. A worker that can be called in
    // neither form has no type here and stops the compile.
    static_assert(DispatchDetail::ResultMatches<std::remove_cvref_t<typename Result::type>>(Row.result),
                  "the worker's result differs from the row");
    // The cast does what std::forward does: a temporary lambda goes on as an rvalue, a named
    // worker as an lvalue. Only the call and lookup parts of the row travel further.
    return DispatchCall<Object>(Row.call, Row.lookup, args, static_cast<Worker&&>(worker));
}

}  // namespace Corv

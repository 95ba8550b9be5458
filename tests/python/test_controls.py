"""Controls created on windows from Python and used through injected input: buttons and check
boxes, sliders, input boxes, list and combo boxes, text widgets, colour tools, button groups."""

import threading

import pytest

import _corvtest
import _pycorv
from pycorv_standin import Options
from windows import new_window

VK_RETURN = 0x0D


@pytest.fixture
def window():
    return new_window("controls", width=480, height=360)


def click(control_id, x=5, y=5):
    hwnd = _corvtest.ControlHandle(control_id)
    assert hwnd is not None
    _corvtest.Click(hwnd, x, y)
    _corvtest.WaitIdle()


def test_each_creator_returns_a_new_id_of_its_kind(window):
    ids = [
        _pycorv.WindowNewButton(window, "Go", 10, 10),
        _pycorv.WindowNewCombobox(window, 10, 50, "one\ntwo"),
        _pycorv.WindowNewListbox(window, 220, 10, "a\nb\nc", width=100, height=80),
        _pycorv.WindowNewInputBox(window, 10, 100),
        _pycorv.WindowNewSlider(window, "level", 10, 150, 200),
        _pycorv.WindowTextWidget(window, 10, 200, "hello", 0, 0),
        _pycorv.WindowColorWheel(window, None, at=(300, 200)),
    ]
    assert all(isinstance(i, int) and i > 0 for i in ids)
    assert len(set(ids)) == len(ids)
    for control in ids[:6]:
        assert _corvtest.ControlHandle(control) is not None
    # A slider id names its record: nothing bound, nothing pending.
    assert _corvtest.SliderRecord(ids[4]) == (0, False, False)


@pytest.mark.parametrize("call, text", [
    (lambda w: _pycorv.WindowNewButton(w, "t", "x", 5), "X and or Y values were not integer or float values."),
    (lambda w: _pycorv.WindowNewButton(w, "t", 5), "Not Enough Parameters. Pycorv::GetWindowSize(window id,Title,X,Y,[optional] options)."),
    (lambda w: _pycorv.WindowNewSlider(w, "t", 5, None, 100), "X and or Y values were not integer or float values."),
    (lambda w: _pycorv.WindowColorSelector(w), "Not Enough Parameters. Pycorv::ColorSelector(window id,options)."),
    (lambda w: _pycorv.WindowNewInputBox(w, 1.5, "y", at=(5, 5)), "X and or Y values were not integer or float values."),
])
def test_creators_refuse_bad_positions_and_missing_arguments(window, call, text):
    with pytest.raises(AttributeError) as error:
        call(window)
    assert text in str(error.value)


def test_combobox_takes_no_keywords(window):
    with pytest.raises(TypeError):
        _pycorv.WindowNewCombobox(window, 1, 2, "a", width=5)


def test_button_press_and_release_are_read_once_each(window):
    button = _pycorv.WindowNewButton(window, "Press me", 20, 20, width=120, height=30)
    assert not _pycorv.ButtonPressed(button)
    click(button, 10, 10)
    assert _pycorv.ButtonPressed(button) is True
    assert _pycorv.ButtonPressed(button) is False
    assert _pycorv.ButtonUnpressed(button) is True
    assert _pycorv.ButtonUnpressed(button) is False


def test_button_caption_location_and_visibility(window):
    button = _pycorv.WindowNewButton(window, "", 10.7, 20)  # empty title, fractional x
    hwnd = _corvtest.ControlHandle(button)
    assert _corvtest.ControlText(button) == "<invalid title>"
    assert _pycorv.ButtonSetText(button, 42) is True
    assert _corvtest.ControlText(button) == "<invalid string>"
    with pytest.raises(AttributeError, match="X and/or Y values are not integer or float values."):
        _pycorv.ButtonSetLocation(button, 5)
    assert _pycorv.ButtonSetLocation(button, 30.9, 40) is True
    # Only a bool hides: 0 shows.
    assert _pycorv.ButtonShow(button, False) is True
    _corvtest.WaitIdle()
    assert not {w["hwnd"]: w for w in _corvtest.ListWindows()}[hwnd]["visible"]
    _pycorv.ButtonShow(button, 0)
    _corvtest.WaitIdle()
    assert {w["hwnd"]: w for w in _corvtest.ListWindows()}[hwnd]["visible"]


def test_checkbox_state_follows_clicks(window):
    box = _corvtest.Checkbox(window, "Check", 20, 60)
    assert _pycorv.ButtonChecked(box) is False
    click(box)
    assert _pycorv.ButtonChecked(box) is True
    click(box)
    assert _pycorv.ButtonChecked(box) is False


def test_checkbox_from_the_button_option_text(window):
    # The keyword map has no check-box keyword: the option word "checkbox" makes one.
    box = _pycorv.WindowNewButton(window, "Check", 20, 60, opts="checkbox")
    assert _pycorv.ButtonChecked(box) is False
    click(box)
    assert _pycorv.ButtonChecked(box) is True
    click(box)
    assert _pycorv.ButtonChecked(box) is False


@pytest.mark.parametrize("function", [_pycorv.ButtonChecked, _pycorv.ButtonPressed, _pycorv.ButtonUnpressed])
def test_button_functions_refuse_other_ids(window, function):
    slider = _pycorv.WindowNewSlider(window, "s", 10, 10, 100)
    with pytest.raises(IndexError):
        function(slider)


@pytest.mark.parametrize("keywords, background", [
    ({"bgcolor": (255, 0, 0)}, (255, 0, 0)),
    ({"bgcolor": "red"}, (255, 0, 0)),
    ({"opts": "BgColor=red"}, (255, 0, 0)),
    ({}, (0, 128, 0)),  # the window's pixels under it
], ids=["colour", "colour name", "option word", "none"])
def test_a_slider_paints_its_background_colour_or_shows_the_window_under_it(window, keywords, background):
    _pycorv.WindowCls(window, (0, 128, 0))
    slider = _pycorv.WindowNewSlider(window, "L", 20, 40, 200, **keywords)
    _corvtest.WaitIdle()
    height = _corvtest.HandleRect(_corvtest.ControlHandle(slider))[3]
    for x, y in [(21, 41), (120, 40 + height - 2)]:  # a corner, and the bottom row away from the texts
        assert _corvtest.Pixel(window, x, y) == background, (x, y)


def test_slider_integer_position_moved_flag_and_silent_failures(window):
    slider = _pycorv.WindowNewSlider(window, "level", 20, 100, 200, range=(0, 100))
    assert _pycorv.SliderSetPos(slider, 40) is True
    assert _pycorv.SliderGetPos(slider) == 40
    assert _pycorv.SliderSetPos(slider, 2.5) is False
    assert _pycorv.SliderSetPos(slider) is False
    assert _pycorv.SliderGetPos(slider) == 40
    assert _pycorv.SliderGetPos("1") == 0
    assert _pycorv.SliderMoved(1.0) is False
    button = _pycorv.WindowNewButton(window, "b", 300, 10)
    assert _pycorv.SliderGetPos(button) == 0 and _pycorv.SliderSetPos(button, 3) is False
    # A user's drag moves it: Moved answers True once.
    hwnd = _corvtest.ControlHandle(slider)
    _pycorv.SliderMoved(slider)
    before = _pycorv.SliderGetPos(slider)
    width = 200
    assert _corvtest.DragClient(hwnd, 10, 10, width - 20, 0)
    _corvtest.WaitIdle()
    assert _pycorv.SliderMoved(slider) is True
    assert _pycorv.SliderMoved(slider) is False
    assert _pycorv.SliderGetPos(slider) != before


def test_slider_float_positions_are_clamped_and_checked(window):
    slider = _pycorv.WindowNewSlider(window, "f", 20, 100, 200, range=(0.0, 100.0), asfloat=True)
    assert _pycorv.SliderSetPosf(slider, 25.5) == pytest.approx(25.5, abs=0.5)
    assert _pycorv.SliderGetPosf(slider) == pytest.approx(25.5, abs=0.5)
    assert _pycorv.SliderSetPosf(slider, 1000) == pytest.approx(100.0)
    with pytest.raises(AttributeError, match="Set Pos value must be a valid integer or floating-point value."):
        _pycorv.SliderSetPosf(slider, "3")
    with pytest.raises(AttributeError, match=r"Not Enough Parameters\. .*SetPosf\(id\)"):
        _pycorv.SliderSetPosf(slider)


def test_input_box_receives_typed_text(window):
    box = _pycorv.WindowNewInputBox(window, 20, 20, 200, 0, "start")
    click(box)
    _corvtest.TypeText("xyz")
    _corvtest.WaitIdle()
    # The click put the caret before the default text.
    assert _corvtest.ControlText(box) == "xyzstart"


def test_button_group_checked_and_texts(window):
    group = _corvtest.RadioGroup(window, "choices", ["red", "green", "blue"])
    assert _pycorv._ButtonGroupPressed(group) is False
    green = next(w["hwnd"] for w in _corvtest.ListWindows() if w["title"] == "green")
    _corvtest.Click(green, 5, 5)
    _corvtest.WaitIdle()
    assert _pycorv._ButtonGroupGetChecked(group) == 1
    assert _pycorv._ButtonGroupGetCheckedText(group) == "green"
    assert _pycorv._ButtonGroupPressed(group, True) is True
    assert _pycorv._ButtonGroupPressed(group) is True
    assert _pycorv._ButtonGroupPressed(group) is False
    assert _pycorv._ButtonGroupGetText(group, 1) == "green"
    assert "7" in _pycorv._ButtonGroupGetText(group, 7) and "invalid button value" in _pycorv._ButtonGroupGetText(group, 7)
    with pytest.raises(AttributeError, match="<bad format.  See function description>"):
        _pycorv._ButtonGroupGetText(group, 1.0)
    button = _pycorv.WindowNewButton(window, "b", 300, 300)
    with pytest.raises(IndexError):
        _pycorv._ButtonGroupGetText(button, 0)
    assert _pycorv._ButtonGroupGetCheckedText(button) == "<empty button text>"


def test_controls_after_their_window_closed_let_go_and_nothing_new_is_made():
    window = new_window("short-lived")
    button = _pycorv.WindowNewButton(window, "b", 10, 10)
    slider = _pycorv.WindowNewSlider(window, "s", 10, 50, 100)
    assert _pycorv.SliderSetPos(slider, 5) is True
    assert _corvtest.DestroyWindow(window)
    # The old controls answer as no control: nothing is set, read or pressed.
    assert _pycorv.SliderSetPos(slider, 7) is False
    assert (_pycorv.SliderGetPos(slider), _pycorv.SliderGetPosf(slider)) == (0, 0.0)
    assert _pycorv.SliderMoved(slider) is False
    assert _pycorv.ButtonPressed(button) is False
    assert _corvtest.ControlHandle(button) is None and _corvtest.ControlHandle(slider) is None
    # Every creator gives 0 on the closed window: no id stands for a control that is not there.
    creators = [
        lambda: _pycorv.WindowNewButton(window, "b", 10, 10),
        lambda: _pycorv.WindowNewCombobox(window, 10, 10, "a\nb"),
        lambda: _pycorv.WindowNewListbox(window, 10, 10, "a\nb"),
        lambda: _pycorv.WindowNewInputBox(window, 10, 10),
        lambda: _pycorv.WindowNewSlider(window, "s", 10, 10, 100),
        lambda: _pycorv.WindowTextWidget(window, 10, 10, "hi", 50, 20),
        lambda: _pycorv.WindowColorSelector(window, None),
        lambda: _pycorv.WindowColorWheel(window, None),
    ]
    assert [create() for create in creators] == [0] * len(creators)
    assert _pycorv.SliderSetPos(0, 5) is False
    # Argument errors still raise on a closed window.
    with pytest.raises(AttributeError, match="X and or Y values"):
        _pycorv.WindowNewButton(window, "b", "x", 10)


def call(name, *args, **keywords):
    return name, lambda control: getattr(_pycorv, name)(control, *args, **keywords)


# Every control kind, its maker and its main functions with the answer each gives for a control of a
# window the toolkit closed: the answer for a control that is not there (the Parts fix True for some
# setters, which then change nothing). Setters come first, so the getters after them show that nothing
# was set.
CLOSED_ANSWERS = [
    ("button", lambda w: _pycorv.WindowNewButton(w, "b", 10, 10), [
        (call("ButtonSetText", "x"), False), (call("ButtonSetLocation", 1, 2), False),
        (call("ButtonShow", True), False), (call("ButtonPressed"), False), (call("ButtonUnpressed"), False),
        (call("ButtonChecked"), False)]),
    ("slider", lambda w: _pycorv.WindowNewSlider(w, "s", 10, 10, 100), [
        (call("SliderSetPos", 3), False), (call("SliderSetPosf", 3.0), 0.0), (call("SliderGetPos"), 0),
        (call("SliderGetPosf"), 0.0), (call("SliderMoved"), False)]),
    ("list box", lambda w: _pycorv.WindowNewListbox(w, 10, 10, "a\nb[1]"), [
        (call("ListboxAddItem", "c"), True), (call("ListboxSetSelection", 1), False),
        (call("ListboxSetLocation", 1, 2), False), (call("ListboxClearList"), False),
        (call("ListboxGetNumItems"), 0), (call("ListboxGetSelection"), 0), (call("ListboxItemSelected"), False)]),
    ("combo box", lambda w: _pycorv.WindowNewCombobox(w, 10, 10, "a\nb[1]"), [
        (call("ComboboxAddItem", "c"), True), (call("ComboboxSetSelection", 1), False),
        (call("ComboboxSetLocation", 1, 2), False), (call("ComboboxClearList"), False),
        (call("ComboboxGetNumItems"), 0), (call("ComboboxGetSelection"), 0),
        (call("ComboboxItemSelected", True), False)]),
    ("input box", lambda w: _pycorv.WindowNewInputBox(w, 10, 10, 100, 0, "12"), [
        (call("InputBoxSetText", "34"), True), (call("InputBoxClearText"), False),
        (call("InputBoxSetRange", 1, 5), True), (call("InputBoxSetMin", 1), True), (call("InputBoxSetMax", 5), True),
        (call("InputBoxSetMouseWheel", 1), 1), (call("InputBoxAddArrowBox"), False),
        (call("InputBoxShow"), False), (call("InputBoxHide"), False), (call("InputBoxEnable"), False),
        (call("InputBoxDisable"), False), (call("InputBoxGetText"), ""), (call("InputBoxGetInteger"), 0),
        (call("InputBoxGetFloat"), 0.0), (call("InputBoxReturnPressed"), False),
        (call("InputBoxMouseWheelMoved"), False), (call("InputBoxGetMouseWheelValue"), 0)]),
    ("text widget", lambda w: _pycorv.WindowTextWidget(w, 10, 10, "hi", 50, 20), [
        (call("TextWidgetWrite", "new"), True)]),
    ("colour selector", lambda w: _pycorv.WindowColorSelector(w, None, at=(10, 10)), [
        (call("ColorSelector_SetRGBValue", (1, 2, 3)), True), (call("ColorSelector_SetLocation", None, at=(5, 5)), True),
        (call("ColorSelector_Show", 1), True), (call("ColorSelector_Hide", 1), True),
        (call("ColorSelector_DisableClose", True), False), (call("ColorSelector_GetRGBValue"), [0, 0, 0]),
        (call("ColorSelector_ValueChanged"), False), (call("ColorSelector_OkPressed"), False),
        (call("ColorSelector_CancelPressed"), False), (call("ColorSelector_WindowClosed"), False)]),
    ("colour wheel", lambda w: _pycorv.WindowColorWheel(w, None, at=(10, 10)), [
        (call("ColorWheel_SetRGBValue", (1, 2, 3)), True), (call("ColorWheel_SetLocation", None, at=(5, 5)), True),
        (call("ColorWheel_Show", 1), True), (call("ColorWheel_Hide", 1), True),
        (call("ColorWheel_GetRGBValue"), [-1, -1, -1]), (call("ColorWheel_ValueChanged"), False)]),
    ("button group", lambda w: _corvtest.RadioGroup(w, "choices", ["red", "green"]), [
        (call("_ButtonGroupPressed"), False), (call("_ButtonGroupGetChecked"), 0),
        (call("_ButtonGroupGetCheckedText"), "<empty button text>"),
        (call("_ButtonGroupGetText", 1), "<invalid button value '1' received>")]),
]


def answers(control, calls):
    return [(name, function(control)) for (name, function), _ in calls]


def typed(values):
    return [(name, type(value).__name__, value) for name, value in values]


def answers_on(control, calls, from_thread):
    """answers(control, calls), made on the caller's thread or on a second one."""
    if not from_thread:
        return answers(control, calls)
    got = []
    worker = threading.Thread(target=lambda: got.append(answers(control, calls)))
    worker.start()
    worker.join(30)
    return got[0]


@pytest.mark.parametrize("from_thread", [False, True], ids=["caller", "second thread"])
@pytest.mark.parametrize("kind, make, calls", CLOSED_ANSWERS, ids=[row[0] for row in CLOSED_ANSWERS])
def test_every_control_of_a_closed_window_answers_as_no_control(kind, make, calls, from_thread):
    window = new_window(kind, width=600, height=500)
    control = make(window)
    assert isinstance(control, int) and control > 0
    open_answers = answers(control, calls)
    assert _corvtest.DestroyWindow(window)
    closed = answers_on(control, calls, from_thread)
    # Compared with their types: True is no 1, and 0 no False.
    assert typed(closed) == typed([(name, answer) for (name, _), answer in calls])
    # On the open window the same calls answered otherwise (a text widget's only function answers True
    # either way; the toolkit's tests show that its writing no longer reaches it).
    assert open_answers != closed or kind == "text widget"


def test_a_closed_windows_list_box_takes_no_items():
    window = new_window("closed", width=400, height=300)
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "a\nb", width=100, height=80)
    hwnd = _corvtest.ControlHandle(listbox)
    assert _corvtest.DestroyWindow(window)
    assert _pycorv.ListboxAddItem(listbox, "c\nd") is True
    _corvtest.WaitIdle()
    assert _corvtest.ListItemRect(hwnd, 1) is not None and _corvtest.ListItemRect(hwnd, 2) is None


# A window closed by its close button gives its pixels back, and its controls the pictures they paint
# from; the controls stay, and every call on them answers as it did while they kept those pictures:
# getters give the last values, setters still set. Each row: the kind, its maker, what is done while
# the window is open, and the calls after the close with their answers (compared with their types).
CLOSED_BY_BUTTON = [
    ("button", lambda w: _pycorv.WindowNewButton(w, "b", 10, 10), [], [
        (call("ButtonSetText", "x"), True), (call("ButtonSetLocation", 20, 30), True),
        (call("ButtonShow", True), True), (call("ButtonPressed"), False), (call("ButtonChecked"), False)]),
    ("check box", lambda w: _pycorv.WindowNewButton(w, "c", 10, 40, opts="checkbox"), [click], [
        (call("ButtonChecked"), True), (call("ButtonPressed"), True), (call("ButtonSetText", "y"), True),
        (call("ButtonChecked"), True)]),
    ("slider", lambda w: _pycorv.WindowNewSlider(w, "s", 10, 70, 200), [lambda s: _pycorv.SliderSetPos(s, 30)], [
        (call("SliderGetPos"), 30), (call("SliderGetPosf"), 30.0), (call("SliderMoved"), False),
        (call("SliderSetPos", 40), True), (call("SliderGetPos"), 40)]),
    ("input box", lambda w: _pycorv.WindowNewInputBox(w, 10, 120, 100, 0, "12"), [], [
        (call("InputBoxGetText"), "12"), (call("InputBoxGetInteger"), 12), (call("InputBoxSetText", "34"), True),
        (call("InputBoxGetText"), "34"), (call("InputBoxClearText"), True), (call("InputBoxGetFloat"), 0.0)]),
    ("list box", lambda w: _pycorv.WindowNewListbox(w, 220, 10, "a\nb\nc", width=100, height=80), [], [
        (call("ListboxGetNumItems"), 3), (call("ListboxAddItem", "d"), True), (call("ListboxGetNumItems"), 4)]),
    ("combo box", lambda w: _pycorv.WindowNewCombobox(w, 10, 150, "one\ntwo"),
     [lambda c: _pycorv.ComboboxSetSelection(c, 1)], [
        (call("ComboboxGetSelection"), 1), (call("ComboboxGetNumItems"), 2), (call("ComboboxAddItem", "three"), True),
        (call("ComboboxSetSelection", 2), True), (call("ComboboxGetSelection"), 2)]),
    ("text widget", lambda w: _pycorv.WindowTextWidget(w, 10, 200, "hello", 0, 0), [], [
        (call("TextWidgetWrite", "new"), True), (call("TextWidgetWrite", ""), True)]),
]


@pytest.mark.parametrize("from_thread", [False, True], ids=["caller", "second thread"])
@pytest.mark.parametrize("kind, make, before, calls", CLOSED_BY_BUTTON, ids=[row[0] for row in CLOSED_BY_BUTTON])
def test_controls_of_a_window_closed_by_its_button_answer_as_before(kind, make, before, calls, from_thread):
    window = new_window(kind, width=400, height=300)
    control = make(window)
    for step in before:
        step(control)
    _corvtest.WaitIdle()
    assert _corvtest.PressClose(window)
    closed = answers_on(control, calls, from_thread)
    assert typed(closed) == typed([(name, answer) for (name, _), answer in calls])


END = 2**31 - 1


# The other places combined with offsets (pads, an arrow box beside its box) are swept under the
# sanitizers by test_bad_input.py.
@pytest.mark.parametrize("make", [
    lambda w: _pycorv.ColorSelector(Options("x"), at=(END, END)),
    lambda w: _pycorv.WindowColorSelector(w, None, at=(END, END), popup=True),
], ids=["selector", "popup on a window"])
def test_a_popup_selector_placed_at_the_end_of_the_int_range_stays_at_that_end(make):
    # Other windows are open: the place is added to a parent's screen origin that is not 0.
    window = new_window("origin", width=300, height=200)
    before = {w["hwnd"] for w in _corvtest.ListWindows()}
    assert make(window) > 0
    _corvtest.WaitIdle()
    made = [_corvtest.HandleRect(w["hwnd"]) for w in _corvtest.ListWindows() if w["hwnd"] not in before]
    assert made and all(x > 0 and y > 0 for x, y, _, _ in made), made

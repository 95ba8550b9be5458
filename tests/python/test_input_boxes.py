"""Input boxes used from Python and typed into as a user types: text and numbers, the Return and
wheel flags with peek, integer and floating-point ranges and wheel stepping, visibility."""

import pytest

from pycorv_standin import Options, PeekEvent
from windows import attribute_warnings, new_window

import _corvtest
import _pycorv

VK_RETURN = 0x0D
MIN_TEXT = "Min value not set.  Input was not an integer or float value."
MIXED_TEXT = "Integer and Float values are mixed.  Setting Input Box to float type."


@pytest.fixture
def window():
    return new_window("input boxes", width=480, height=300)


@pytest.fixture
def box(window):
    return _pycorv.WindowNewInputBox(window, 20, 20, 200)


def type_into(box, text, clear=True, x=5):
    if clear:
        _pycorv.InputBoxClearText(box)
    _corvtest.Click(_corvtest.ControlHandle(box), x, 5)
    _corvtest.WaitIdle()
    _corvtest.TypeText(text)
    _corvtest.WaitIdle()


def visible(box):
    hwnd = _corvtest.ControlHandle(box)
    return next(w["visible"] for w in _corvtest.ListWindows() if w["hwnd"] == hwnd)


def test_typed_numbers_and_the_return_flag(box):
    _pycorv.InputBoxSetRange(box, -100, 100)
    type_into(box, "-42")
    assert _pycorv.InputBoxGetText(box) == "-42"
    assert _pycorv.InputBoxGetInteger(box) == -42 and _pycorv.InputBoxGetFloat(box) == -42.0
    assert _pycorv.InputBoxReturnPressed(box) is False
    _corvtest.PressKey(VK_RETURN)
    _corvtest.WaitIdle()
    for peek in [(True,), (None, True), (PeekEvent(),), (None, PeekEvent())]:
        assert _pycorv.InputBoxReturnPressed(box, *peek) is True
    assert _pycorv.InputBoxReturnPressed(box) is True
    assert _pycorv.InputBoxReturnPressed(box) is False


def test_the_range_refuses_numbers_outside_it(box):
    _pycorv.InputBoxSetRange(box, 0, 10)
    type_into(box, "50")
    assert _pycorv.InputBoxGetInteger(box) == 0
    type_into(box, "7")
    assert _pycorv.InputBoxGetInteger(box) == 7


def test_pasted_text(window, box):
    def then_idle(step):
        step()
        _corvtest.WaitIdle()

    source = _pycorv.WindowNewInputBox(window, 20, 80, 200, 0, "12.5 apples")
    then_idle(lambda: _corvtest.Click(_corvtest.ControlHandle(source), 5, 5))
    then_idle(lambda: _corvtest.PressCtrl("A"))
    then_idle(lambda: _corvtest.PressCtrl("X"))  # cut: Ctrl+C is the toolkit's break key
    assert _pycorv.InputBoxGetText(source) == ""
    _pycorv.InputBoxSetText(box, "-")
    then_idle(lambda: _corvtest.Click(_corvtest.ControlHandle(box), 150, 5))  # after the minus
    then_idle(lambda: _corvtest.PressCtrl("V"))
    assert _pycorv.InputBoxGetText(box) == "-12.5 apples"
    assert _pycorv.InputBoxGetInteger(box) == -12 and _pycorv.InputBoxGetFloat(box) == -12.5


@pytest.mark.parametrize("kind", ["plain", "numbers only", "integer range", "float range"])
def test_ctrl_a_selects_everything_in_every_box(window, kind):
    # Number and range boxes take only some characters; Ctrl+A still selects all, and typing
    # replaces it.
    keywords = {"numbersonly": True} if kind == "numbers only" else {}
    box = _pycorv.WindowNewInputBox(window, 20, 80, 200, 0, "123", **keywords)
    if kind == "integer range":
        _pycorv.InputBoxSetRange(box, 0, 1000)
    elif kind == "float range":
        _pycorv.InputBoxSetRange(box, 0.0, 1000.0)
    _corvtest.Click(_corvtest.ControlHandle(box), 5, 5)  # the caret at the start
    _corvtest.WaitIdle()
    _corvtest.PressCtrl("A")
    _corvtest.WaitIdle()
    _corvtest.TypeText("45")
    _corvtest.WaitIdle()
    assert _pycorv.InputBoxGetText(box) == "45"


@pytest.mark.parametrize("low, high, typed, as_float", [
    (0, 10, "10.5", 10.5),     # integer mode compares the whole part only
    (0, 10.0, "10.5", 0.0),    # a float makes the range floating-point: 10.5 is outside
    (0.0, 10, "10.5", 0.0),
    (0, 10.5, "10.25", 10.25),
])
def test_range_mode_follows_the_python_types(box, low, high, typed, as_float):
    assert _pycorv.InputBoxSetRange(box, low, high) is True
    type_into(box, typed)
    assert _pycorv.InputBoxGetFloat(box) == as_float


def test_set_range_needs_a_number(box):
    for args in [(), (None, "x"), ("1", "2"), (float("nan"),)]:
        with pytest.raises(AttributeError, match="No Parameters. Min or Max must be set."):
            _pycorv.InputBoxSetRange(box, *args)


def test_min_and_max_alone(box):
    assert _pycorv.InputBoxSetMin(box, 5) is True
    assert _pycorv.InputBoxSetMax(box, 9) is True
    type_into(box, "7")
    assert _pycorv.InputBoxGetInteger(box) == 7
    type_into(box, "3")
    assert _pycorv.InputBoxGetInteger(box) == 0
    for function in (_pycorv.InputBoxSetMin, _pycorv.InputBoxSetMax):
        result, texts = attribute_warnings(lambda: function(box, "ten"))
        assert result is False and any(MIN_TEXT in t for t in texts)


def wheel_over(box, notches):
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
    for _ in range(abs(notches)):
        _corvtest.Wheel(-120 if notches > 0 else 120)
    _corvtest.WaitIdle()


def test_wheel_steps_within_the_range(box):
    _pycorv.InputBoxSetRange(box, 0, 10)
    assert _pycorv.InputBoxSetMouseWheel(box, 3) == 1
    _pycorv.InputBoxSetText(box, "4")
    # A notch toward the user steps up; a step inside the range counts as an entry (Return).
    wheel_over(box, 1)
    assert _pycorv.InputBoxGetText(box) == "7" and _pycorv.InputBoxGetMouseWheelValue(box) == 1
    assert _pycorv.InputBoxReturnPressed(box) is True
    assert _pycorv.InputBoxMouseWheelMoved(box) is False
    # Steps past the end stop at it and are reported as wheel moves.
    wheel_over(box, 2)
    assert _pycorv.InputBoxGetText(box) == "10"
    assert _pycorv.InputBoxMouseWheelMoved(box, True) is True
    assert _pycorv.InputBoxMouseWheelMoved(box, None, True) is True
    assert _pycorv.InputBoxMouseWheelMoved(box, PeekEvent()) is True  # only True peeks here
    assert _pycorv.InputBoxMouseWheelMoved(box) is False
    wheel_over(box, -1)
    assert _pycorv.InputBoxGetText(box) == "7" and _pycorv.InputBoxGetMouseWheelValue(box) == -1


def test_float_wheel_with_its_own_maximum(box):
    assert _pycorv.InputBoxSetMouseWheel(box, 0.5, None, None, 1.0) == 1
    _pycorv.InputBoxSetText(box, "0")
    wheel_over(box, 1)
    assert _pycorv.InputBoxGetFloat(box) == 0.5
    wheel_over(box, 3)
    assert _pycorv.InputBoxGetFloat(box) == 1.0 and _pycorv.InputBoxMouseWheelMoved(box)
    # No minimum of its own: the most negative double.
    _pycorv.InputBoxSetText(box, "-1e300")
    wheel_over(box, -1)
    assert _pycorv.InputBoxGetFloat(box) == -1e300


@pytest.mark.parametrize("set_up, low, high", [
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetRange(b, 1, 9)), 1, 9),
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetMax(b, 6)), None, 6),
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetMin(b, 3)), 3, None),
    (lambda b: (_pycorv.InputBoxSetRange(b, 1, 9), _pycorv.InputBoxSetMouseWheel(b, 1)), 1, 9),
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 0.5), _pycorv.InputBoxSetRange(b, 1.0, 4.0)), 1.0, 4.0),
    # Float bounds and a whole-number step: the whole numbers inside the bounds, in either order.
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetRange(b, 1.5, 8.5)), 2, 8),
    (lambda b: (_pycorv.InputBoxSetRange(b, 1.5, 8.5), _pycorv.InputBoxSetMouseWheel(b, 1)), 2, 8),
    (lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetRange(b, -8.5, -1.5)), -8, -2),
    (lambda b: (_pycorv.InputBoxSetRange(b, -8.5, -1.5), _pycorv.InputBoxSetMouseWheel(b, 1)), -8, -2),
    (lambda b: (_pycorv.InputBoxSetMin(b, 1.5), _pycorv.InputBoxSetMouseWheel(b, 1),
                _pycorv.InputBoxSetMax(b, 8.5)), 2, 8),
    (lambda b: (_pycorv.InputBoxSetMax(b, -1.5), _pycorv.InputBoxSetMin(b, -9),
                _pycorv.InputBoxSetMouseWheel(b, 1)), -9, -2),
    (lambda b: (_pycorv.InputBoxSetRange(b, 1.5, 8.5), _pycorv.InputBoxSetMouseWheel(b, 1, -1, 0, 7)), 2, 7),
], ids=["wheel then range", "wheel then max", "wheel then min", "range then wheel", "float wheel then range",
        "wheel then float range", "float range then wheel", "wheel then negative float range",
        "negative float range then wheel", "float min, wheel, float max", "float max, int min, wheel",
        "float range then wheel with its own max"])
def test_the_wheel_stops_at_the_bounds_whichever_setter_came_last(box, set_up, low, high):
    set_up(box)
    step = 0.5 if isinstance(low, float) else 1
    _pycorv.InputBoxSetText(box, "5")
    expected = 5
    seen = []
    for notches in [1] * 8 + [-1] * 16:
        wheel_over(box, notches)
        expected += notches * step
        expected = max(expected, low) if low is not None else expected
        expected = min(expected, high) if high is not None else expected
        # What the wheel writes the box itself takes (its own range check passes it).
        seen.append((float(_pycorv.InputBoxGetText(box)), _pycorv.InputBoxGetFloat(box), expected))
    assert all(text == taken == want for text, taken, want in seen), seen


@pytest.mark.parametrize("set_up", [
    lambda b: (_pycorv.InputBoxSetMouseWheel(b, 1), _pycorv.InputBoxSetRange(b, 2.2, 2.8)),
    lambda b: (_pycorv.InputBoxSetRange(b, 2.2, 2.8), _pycorv.InputBoxSetMouseWheel(b, 1)),
], ids=["wheel then range", "range then wheel"])
def test_a_whole_number_step_with_no_whole_number_inside_float_bounds_writes_nothing(box, set_up):
    set_up(box)
    _pycorv.InputBoxSetText(box, "5")
    for notches in [1, -1, -3]:
        wheel_over(box, notches)
        assert _pycorv.InputBoxGetText(box) == "5"
        assert _pycorv.InputBoxMouseWheelMoved(box) is True
        assert _pycorv.InputBoxReturnPressed(box) is False


@pytest.mark.parametrize("args, result, warned", [
    ((), 0, False),
    (("x",), 0, False),
    ((5,), 1, False),
    ((2, None, None, 100), 1, False),
    ((1, 0.5), 1, True),
    ((0.5, 1, 0, 10), 1, True),
    ((-2**31,), 1, False),
])
def test_wheel_setter_results_and_warnings(box, args, result, warned):
    value, texts = attribute_warnings(lambda: _pycorv.InputBoxSetMouseWheel(box, *args))
    assert value == result and type(value) is int
    assert any(MIXED_TEXT in t for t in texts) is warned


def test_text_set_and_cleared(box):
    assert _pycorv.InputBoxSetText(box, "hello") is True
    assert _pycorv.InputBoxSetText(box, "") is True
    assert _pycorv.InputBoxSetText(box, 5) is True
    assert _pycorv.InputBoxGetText(box) == "hello"
    assert _pycorv.InputBoxGetInteger(box) == 0
    assert _pycorv.InputBoxClearText(box) is True
    assert _pycorv.InputBoxGetText(box) == ""
    assert (_pycorv.InputBoxGetInteger(box), _pycorv.InputBoxGetFloat(box)) == (0, 0.0)
    _pycorv.InputBoxSetText(box, "x" * 100000)
    assert _pycorv.InputBoxGetText(box).startswith("xxx")


def test_show_hide_enable_disable_with_their_flags(box):
    assert _pycorv.InputBoxHide(box) is True
    assert not visible(box)
    _pycorv.InputBoxHide(box, False)  # a false flag reverses
    assert visible(box)
    _pycorv.InputBoxShow(box, False)
    assert not visible(box)
    _pycorv.InputBoxShow(box, 0)  # only a bool counts
    assert visible(box)
    # Clicks land apart so that no two make a double click.
    _pycorv.InputBoxSetText(box, "1")
    assert _pycorv.InputBoxDisable(box) is True
    type_into(box, "9", clear=False, x=5)
    assert _pycorv.InputBoxGetText(box) == "1"
    assert _pycorv.InputBoxDisable(box, False) is True
    type_into(box, "9", clear=False, x=150)
    assert _pycorv.InputBoxGetText(box) == "19"
    assert _pycorv.InputBoxEnable(box, False) is True
    type_into(box, "8", clear=False, x=100)
    assert _pycorv.InputBoxGetText(box) == "19"
    assert _pycorv.InputBoxEnable(box, "yes") is True


def test_arrow_box(window, box):
    before = len(_corvtest.ListWindows())
    assert _pycorv.InputBoxAddArrowBox(box) is True
    made = len(_corvtest.ListWindows())
    assert made > before
    assert _pycorv.InputBoxAddArrowBox(box) is True
    assert len(_corvtest.ListWindows()) == made  # made once


def made_windows(call):
    before = {w["hwnd"] for w in _corvtest.ListWindows()}
    result = call()
    _corvtest.WaitIdle()
    return result, [w for w in _corvtest.ListWindows() if w["hwnd"] not in before]


@pytest.mark.parametrize("options, keywords", [
    ((), {"arrowbox": True}),
    ((Options("arrowbox"),), {}),
    ((), {"opts": "ArrowBox"}),
])
def test_a_box_made_with_the_arrow_box_flag_has_its_arrows(window, options, keywords):
    box, made = made_windows(lambda: _pycorv.WindowNewInputBox(window, 20, 60, 100, 0, "5", *options, **keywords))
    hwnd = _corvtest.ControlHandle(box)
    arrows = [w for w in made if w["className"] == "ce_UserWin"]
    assert len(arrows) == 1 and arrows[0]["visible"]
    buttons = sorted((w for w in made if w["parent"] == arrows[0]["hwnd"]),
                     key=lambda w: _corvtest.HandleRect(w["hwnd"])[1])
    assert len(buttons) == 2
    # Against the box's right edge.
    box_x, box_y, box_width, box_height = _corvtest.HandleRect(hwnd)
    arrow_x, arrow_y, _, arrow_height = _corvtest.HandleRect(arrows[0]["hwnd"])
    assert arrow_x == box_x + box_width and box_y <= arrow_y and arrow_y + arrow_height <= box_y + box_height
    # Each arrow steps the box through its wheel stepping: up takes the step down, down the step up.
    assert _pycorv.InputBoxSetMouseWheel(box, 1, -1, 0, 10) == 1
    up, down = (b["hwnd"] for b in buttons)
    _corvtest.Click(up, 3, 3)
    _corvtest.WaitIdle()
    after_up = _pycorv.InputBoxGetInteger(box)
    assert after_up < 5
    _corvtest.Click(down, 3, 3)
    _corvtest.WaitIdle()
    assert _pycorv.InputBoxGetInteger(box) > after_up
    # The wheel over the box steps it as before.
    _pycorv.InputBoxSetText(box, "5")
    _corvtest.MoveMouseTo(hwnd, 5, 5)
    _corvtest.Wheel(120)
    _corvtest.WaitIdle()
    assert _pycorv.InputBoxGetInteger(box) == 4
    # The flag made it: asking again makes no second one.
    assert made_windows(lambda: _pycorv.InputBoxAddArrowBox(box)) == (True, [])


def test_a_box_without_the_flag_or_with_it_false_has_no_arrows(window):
    for keywords in ({}, {"arrowbox": False}):
        box, made = made_windows(lambda: _pycorv.WindowNewInputBox(window, 20, 60, **keywords))
        assert [w["className"] for w in made] == ["ce_MirEditBox"]


def test_wrong_ids_and_closed_windows(window, box):
    listbox = _pycorv.WindowNewListbox(window, 250, 20, "a")
    for wrong in (window, listbox, 0, 2**70, "x", None):
        with pytest.raises(IndexError):
            _pycorv.InputBoxGetText(wrong)
    _pycorv.InputBoxSetText(box, "12")
    assert _corvtest.DestroyWindow(window)
    # The box went with its window: it answers as no box (the setters whose result is fixed answer it
    # and set nothing).
    results = [_pycorv.InputBoxSetText(box, "x"), _pycorv.InputBoxGetText(box),
               _pycorv.InputBoxSetRange(box, 1, 2), _pycorv.InputBoxSetMouseWheel(box, 1),
               _pycorv.InputBoxGetMouseWheelValue(box), _pycorv.InputBoxAddArrowBox(box), _pycorv.InputBoxShow(box)]
    assert [(type(r), r) for r in results] == [(bool, True), (str, ""), (bool, True), (int, 1), (int, 0),
                                               (bool, False), (bool, False)]

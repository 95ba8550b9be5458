"""Peek arguments of every function that takes one, each given the four ways a program gives them:
True, an instance of the peek type the companion package submitted, False and nothing. After one
event the call answers True whatever the argument; a call that peeks leaves the event for the next
read, every other call clears it. Which ways peek is each function's own rule."""

import pytest

import _corvtest
import _pycorv
from pycorv_standin import PeekEvent, RgbColor
from windows import new_window

VK_RETURN, VK_DOWN = 0x0D, 0x28


@pytest.fixture(scope="module")
def sample():
    """The package submits its peek sample once per process (a later submission keeps the first)."""
    peek = PeekEvent()
    assert _pycorv.SysSubmitTypes(RgbColor, peek) is True
    return peek


@pytest.fixture
def window():
    return new_window("peek", width=480, height=320)


def idle():
    _corvtest.WaitIdle()


def hwnd(window):
    return _corvtest.WindowHandle(window)


def child(window, title):
    return next(w["hwnd"] for w in _corvtest.ListWindows()
                if w["parent"] == hwnd(window) and w["title"] == title)


# Each set-up makes what the function reads and returns (read, raise one event).

def mouse_clicked(window):
    return (lambda *peek: _pycorv.WindowMouseClicked(window, *peek),
            lambda: (_corvtest.Click(hwnd(window), 30, 40), idle()))


def mouse_moved(window):
    def move():
        _corvtest.MoveMouseTo(hwnd(window), 20, 20)
        _corvtest.MoveMouseTo(hwnd(window), 25, 22)
        idle()
    return lambda *peek: _pycorv.WindowMouseMoved(window, *peek), move


def drag(window):
    assert _corvtest.DragClient(hwnd(window), 20, 30, 60, 40)
    idle()


def mouse_drag_event(window):
    return lambda *peek: _pycorv.WindowMouseDragEvent(window, *peek), lambda: drag(window)


def mouse_drag_ended(window):
    return lambda *peek: _pycorv.WindowMouseDragEnded(window, *peek), lambda: drag(window)


def capture_released(window):
    other = new_window("takes the capture", width=100, height=80)
    def lose_capture():
        _pycorv.WindowCaptureRelease(other)
        assert _pycorv.WindowCaptureMouse(window) is True
        assert _pycorv.WindowCaptureMouse(other) is True
        idle()
    return lambda *peek: _pycorv.WindowCaptureReleased(window, *peek), lose_capture


def button_group_pressed(window):
    labels = ["red", "green", "blue"]
    group = _corvtest.RadioGroup(window, "choices", labels)
    presses = iter(labels[1:] * 4)  # each press changes the checked button
    return (lambda *peek: _pycorv._ButtonGroupPressed(group, *peek),
            lambda: (_corvtest.Click(child(window, next(presses)), 5, 5), idle()))


def combobox_item_selected(window):
    combo = _pycorv.WindowNewCombobox(window, 10, 10, "a\nb\nc\nd\ne")
    def pick():
        _pycorv.ComboboxSetSelection(combo, 0)
        _pycorv.ComboboxItemSelected(combo)
        _corvtest.Click(_corvtest.ControlHandle(combo), 5, 5)
        idle()
        _corvtest.PressKey(VK_DOWN)
        idle()
    return lambda *peek: _pycorv.ComboboxItemSelected(combo, *peek), pick


def listbox_item_selected(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "red\ngreen\nblue", width=150, height=200)
    picks = iter([0, 1, 2, 0])
    def pick():
        box = _corvtest.ControlHandle(listbox)
        left, top, right, bottom = _corvtest.ListItemRect(box, next(picks))
        _corvtest.DoubleClick(box, (left + right) // 2, (top + bottom) // 2)
        idle()
    return lambda *peek: _pycorv.ListboxItemSelected(listbox, *peek), pick


def input_box_return_pressed(window):
    box = _pycorv.WindowNewInputBox(window, 20, 20, 200)
    def press_return():
        _pycorv.InputBoxSetText(box, "5")  # an empty box refuses the entry
        _corvtest.Click(_corvtest.ControlHandle(box), 5, 5)
        idle()
        _corvtest.PressKey(VK_RETURN)
        idle()
    return lambda *peek: _pycorv.InputBoxReturnPressed(box, *peek), press_return


def input_box_mouse_wheel_moved(window):
    box = _pycorv.WindowNewInputBox(window, 20, 20, 200)
    _pycorv.InputBoxSetRange(box, 0, 10)
    assert _pycorv.InputBoxSetMouseWheel(box, 3) == 1
    def step_past_the_end():
        _pycorv.InputBoxSetText(box, "10")
        _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
        _corvtest.Wheel(-120)
        idle()
    return lambda *peek: _pycorv.InputBoxMouseWheelMoved(box, *peek), step_past_the_end


def event_pending(window):
    return (lambda *peek: _pycorv.EventPending(*peek),
            lambda: (_corvtest.Click(hwnd(window), 10, 10), idle()))


# The function, its set-up, and the ways of giving peek that peek.
CASES = [
    ("WindowMouseClicked", mouse_clicked, {"True", "sample"}),
    ("WindowMouseMoved", mouse_moved, set()),               # always cleared
    ("WindowMouseDragEvent", mouse_drag_event, set()),      # True is its include-click flag
    ("WindowMouseDragEnded", mouse_drag_ended, {"sample"}),  # the peek object only
    ("WindowCaptureReleased", capture_released, {"True", "sample"}),
    ("_ButtonGroupPressed", button_group_pressed, {"True", "sample"}),
    ("ComboboxItemSelected", combobox_item_selected, {"True", "sample"}),
    ("ListboxItemSelected", listbox_item_selected, {"True", "sample"}),
    ("InputBoxReturnPressed", input_box_return_pressed, {"True", "sample"}),
    ("InputBoxMouseWheelMoved", input_box_mouse_wheel_moved, {"True"}),
    ("EventPending", event_pending, {"True"}),
]


@pytest.mark.parametrize("name, set_up, peeking", CASES, ids=[case[0] for case in CASES])
def test_each_way_of_giving_peek(window, sample, name, set_up, peeking):
    read, raise_event = set_up(window)
    forms = {"True": (True,), "sample": (sample,), "False": (False,), "nothing": ()}
    answers = {}
    for form, peek in forms.items():
        read()  # whatever an earlier step left
        raise_event()
        answers[form] = (read(*peek), read(), read())
    assert answers == {form: (True, form in peeking, False) for form in forms}

"""The mouse state of a window read from Python: moves, clicks, buttons, drags, positions, the
wheel and the capture, with their peek arguments and their answers to bad input."""

import pytest

import _corvtest
import _pycorv
from pycorv_standin import PeekEvent
from windows import new_window

LEFT, RIGHT = 0, 1


@pytest.fixture
def window():
    w = new_window("mouse", width=240, height=180)
    for read in (lambda: _pycorv.WindowMouseClicked(w), lambda: _pycorv.WindowMouseRClicked(w),
                 lambda: _pycorv.WindowMouseMoved(w), lambda: _pycorv.WindowMouseDragEvent(w),
                 lambda: _pycorv.WindowMouseDragEnded(w), lambda: _pycorv.WindowGetMouseWheelMove(w)):
        read()
    return w


def hwnd(window):
    return _corvtest.WindowHandle(window)


def click(window, x, y, button=LEFT):
    _corvtest.Click(hwnd(window), x, y, button)
    _corvtest.WaitIdle()


def test_click_is_reported_once_unless_peeked(window):
    click(window, 30, 40)
    peek = PeekEvent()
    assert _pycorv.WindowMouseClicked(window, peek) is True
    assert _pycorv.WindowMouseClicked(window, True) is True   # a bool peeks by its value
    assert _pycorv.WindowMouseClicked(window, False) is True  # False clears
    assert _pycorv.WindowMouseClicked(window, peek) is False
    click(window, 30, 40)
    assert _pycorv.WindowMouseClicked(window) is True
    assert _pycorv.WindowMouseClicked(window) is False
    assert _pycorv.WindowGetMouseClickPos(window) == [30, 40]


def test_right_press_moves_the_click_position_and_is_read_once(window):
    _corvtest.MoveMouseTo(hwnd(window), 100, 60)
    _corvtest.MouseDown(RIGHT)
    _corvtest.WaitIdle()
    try:
        assert _pycorv.WindowMouseRButtonDown(window) is True
        assert _pycorv.WindowMouseRClicked(window) is True
        assert _pycorv.WindowMouseRClicked(window) is False
    finally:
        _corvtest.MouseUp(RIGHT)
        _corvtest.WaitIdle()
    assert _pycorv.WindowMouseClicked(window) is False
    assert _pycorv.WindowGetMouseClickPos(window) == [100, 60]
    assert _pycorv.WindowMouseRButtonDown(window) is False
    assert _pycorv.WindowMouseButtonDown(window) is False


def test_button_down_while_held(window):
    _corvtest.MoveMouseTo(hwnd(window), 50, 50)
    _corvtest.MouseDown()
    _corvtest.WaitIdle()
    try:
        assert _pycorv.WindowMouseButtonDown(window) is True
    finally:
        _corvtest.MouseUp()
        _corvtest.WaitIdle()
    assert _pycorv.WindowMouseButtonDown(window) is False


def test_moved_ignores_peek(window):
    _corvtest.MoveMouseTo(hwnd(window), 20, 20)
    _corvtest.MoveMouseTo(hwnd(window), 25, 22)
    _corvtest.WaitIdle()
    assert _pycorv.WindowMouseMoved(window, PeekEvent()) is True
    assert _pycorv.WindowMouseMoved(window, True) is False


def test_drag_start_end_and_positions(window):
    assert _corvtest.DragClient(hwnd(window), 20, 30, 60, 40)
    _corvtest.WaitIdle()
    # A peek object is ignored here: the flag is cleared.
    assert _pycorv.WindowMouseDragEvent(window, PeekEvent()) is True
    assert _pycorv.WindowMouseDragEvent(window) is False
    assert _pycorv.WindowMouseDragEnded(window, PeekEvent()) is True
    assert _pycorv.WindowMouseDragEnded(window, True) is True   # a bool is no peek here
    assert _pycorv.WindowMouseDragEnded(window) is False
    assert _pycorv.WindowMouseDragPos(window) == [80, 70]
    older = _pycorv.WindowMouseDragPrev(window)
    assert older != [80, 70]
    assert _pycorv.WindowMouseDragPrev(window) == [80, 70]
    assert _pycorv.WindowMouseDragPos(window) == [80, 70]


def test_drag_event_can_include_a_pending_click(window):
    click(window, 40, 40)
    assert _pycorv.WindowMouseDragEvent(window, 1, True) is True   # the first bool counts
    click(window, 40, 40)
    assert _pycorv.WindowMouseDragEvent(window) is False          # clears the pending click
    assert _pycorv.WindowMouseDragEvent(window, True) is False


def test_wheel_value_and_flag(window):
    _corvtest.MoveMouseTo(hwnd(window), 60, 60)
    _corvtest.Wheel(-120)   # one notch toward the user
    _corvtest.WaitIdle()
    assert _pycorv.WindowGetMouseWheelMove(window) == 1
    assert _pycorv.WindowGetMouseWheelMove(window) == 0
    assert _pycorv.WindowMouseWheelMoved(window) is False
    _corvtest.Wheel(240)
    _corvtest.WaitIdle()
    assert _pycorv.WindowMouseWheelMoved(window) is True
    assert _pycorv.WindowMouseWheelMoved(window) is False
    # The flag read leaves the value: it is still there until taken.
    assert _pycorv.WindowGetMouseWheelMove(window) == -2
    assert _pycorv.WindowGetMouseWheelMove(window) == 0


def test_mouse_position_is_relative_to_the_client_area_even_outside(window):
    for point in [(12, 34), (-15, 20), (500, 400)]:
        _corvtest.MoveMouseTo(hwnd(window), *point)
        assert _pycorv.WindowGetMousePos(window) == list(point)


def test_capture_twice_release_and_capture_again(window):
    assert _pycorv.WindowCaptureMouse(window) is True
    assert _pycorv.WindowCaptureMouse(window) is False
    assert _pycorv.WindowCaptureRelease(window) is True
    assert _pycorv.WindowCaptureReleased(window, PeekEvent()) in (True, False)
    assert _pycorv.WindowCaptureMouse(window) is True
    assert _pycorv.WindowCaptureRelease(window) is True
    assert _pycorv.WindowCaptureRelease(window) is True  # holding none is fine


def test_capture_lost_to_another_window_is_reported(window):
    other = new_window("other", width=100, height=80)
    assert _pycorv.WindowCaptureMouse(window) is True
    assert _pycorv.WindowCaptureMouse(other) is True
    _corvtest.WaitIdle()
    assert _pycorv.WindowCaptureReleased(window, True) is True
    assert _pycorv.WindowCaptureReleased(window) is True
    assert _pycorv.WindowCaptureReleased(window) is False
    _pycorv.WindowCaptureRelease(other)


DIRECT = ["WindowMouseMoved", "WindowMouseClicked", "WindowMouseButtonDown", "WindowMouseDragEvent",
          "WindowMouseDragEnded", "WindowMouseDragPrev", "WindowMouseDragPos", "WindowCaptureMouse",
          "WindowCaptureRelease", "WindowCaptureReleased"]
SINGLE = ["WindowMouseRClicked", "WindowMouseRButtonDown", "WindowGetMousePos", "WindowGetMouseClickPos",
          "WindowMouseWheelMoved", "WindowGetMouseWheelMove"]


@pytest.mark.parametrize("name", DIRECT)
def test_direct_functions_refuse_bad_calls(window, name):
    function = getattr(_pycorv, name)
    with pytest.raises(LookupError, match="Parse returned fail"):
        function(*range(20))
    with pytest.raises(AttributeError, match="[Nn]eed"):
        function()
    with pytest.raises(IndexError, match="Bad Control Type"):
        function(10**9)
    with pytest.raises(IndexError):
        function("window")


@pytest.mark.parametrize("name", SINGLE)
def test_single_argument_functions_refuse_bad_ids(name):
    with pytest.raises(IndexError, match="Bad Control Type"):
        getattr(_pycorv, name)(10**9)
    with pytest.raises(TypeError):
        getattr(_pycorv, name)()


def test_parse_and_not_enough_texts():
    with pytest.raises(AttributeError) as error:
        _pycorv.WindowMouseClicked()
    assert str(error.value) == "Not Enough Parameters. Pycorv::WindowMouseClickedNeed WindowMouseClicked(id)."
    with pytest.raises(LookupError) as error:
        _pycorv.WindowMouseDragPos(*range(20))
    assert str(error.value) == "WindowMouseDragLast() - Parse returned fail. --> WindowMouseDragLast(id)"


def test_a_destroyed_window_answers_false_zero_and_origin():
    w = new_window("gone", width=100, height=80)
    click(w, 10, 10)
    _corvtest.DestroyWindow(w)
    _corvtest.WaitIdle()
    assert _pycorv.WindowMouseClicked(w) is False
    assert _pycorv.WindowCaptureMouse(w) is False
    assert _pycorv.WindowGetMousePos(w) == [0, 0]
    assert _pycorv.WindowMouseDragPos(w) == [0, 0]
    assert _pycorv.WindowGetMouseWheelMove(w) == 0

"""A dev-panel slider's bound list follows the slider while the program waits in GetEvent, the
normal loop: it is brought up to date before each wait and again once an event ends the wait,
and a pending event still ends the wait at once. Headless through the test driver, and on a
display with a real pointer: examples/dev_panel.py's circle follows its slider."""

import os
import threading
import time

import pytest

import _corvtest
import _pycorv
from conftest import ROOT
from windows import new_window
from xdisplay import x_display  # noqa: F401  (the fixture)

THUMB = (0, 120, 215)


def thumb_x(hwnd):
    """The middle of the slider's thumb: the blue run on a row above the channel."""
    _corvtest.WaitIdle()
    width = _corvtest.HandleRect(hwnd)[2]
    blue = [x for x in range(width) if _corvtest.WindowPixel(hwnd, x, 4) == THUMB]
    assert blue, "no thumb drawn"
    return (blue[0] + blue[-1]) // 2


@pytest.fixture
def bound():
    """A panel slider at 50 of 0..100 bound to a list as the toolkit panel's sliders are, and a
    window whose clicks are events. A panel of the test's own: it goes with the test. It opens
    apart from the toolkit's panel, which sits on top at the right of the screen once a test of
    any file made it, and from the window, which opens at the top left."""
    panel = _pycorv.NewDevWindow(at=(500, 100))
    slider = _pycorv.DevControlSlider(panel, range=(0, 100), default=50)
    values = [float(_pycorv.SliderGetPos(slider))]
    assert values == [50.0] and _corvtest.BindSliderList(slider, values)
    window = new_window("clicked")
    clicked = _corvtest.WindowHandle(window)
    settle(clicked)
    yield slider, values, clicked
    _corvtest.UnbindSliderList(slider)
    _corvtest.DestroyWindow(window)
    _corvtest.DestroyDevPanel(panel)


def settle(clicked):
    """Leaves no event pending: the next GetEvent waits for one."""
    _corvtest.Click(clicked, 5, 5)
    _corvtest.WaitIdle()
    _pycorv.GetEventTrue()  # takes the click (a program's first wait returns at once instead)
    _corvtest.WaitIdle()
    _pycorv.EventPending()


def later(action, delay=0.2):
    """Runs action on a thread after delay (the main thread is then waiting in GetEvent)."""
    thread = threading.Thread(target=lambda: (time.sleep(delay), action()), daemon=True)
    thread.start()
    return thread


def test_a_slider_the_user_moved_is_in_the_list_while_the_program_waits(bound):
    slider, values, clicked = bound
    hwnd = _corvtest.ControlHandle(slider)
    assert _corvtest.DragClient(hwnd, thumb_x(hwnd), 10, -80, 0)
    # The events of the move ended an earlier wait (which took them) before the program came back
    # to GetEvent: nothing is pending, yet the list must show where the user left the slider.
    _corvtest.WaitIdle()
    assert _pycorv.GetEventTrue() is True
    during = []
    later(lambda: (during.append(values[0]), _corvtest.Click(clicked, 5, 5)))
    assert _pycorv.GetEvent() is True
    moved = float(_pycorv.SliderGetPos(slider))
    assert moved < 40
    assert during == [moved] and values == [moved]


def test_the_move_that_ends_the_wait_is_in_the_list_when_get_event_returns(bound):
    slider, values, _ = bound
    later(lambda: _pycorv.SliderSetPos(slider, 80))  # wakes the wait, as a move does
    assert _pycorv.GetEvent() is True
    assert values == [80.0]


def test_a_pending_event_still_ends_the_wait_at_once(bound):
    _, values, clicked = bound
    _corvtest.Click(clicked, 5, 5)
    _corvtest.WaitIdle()
    rescue = later(lambda: _corvtest.Click(clicked, 5, 5), delay=3)  # ends a wait that blocked
    start = time.monotonic()
    assert _pycorv.GetEvent() is True
    assert time.monotonic() - start < 1.5
    assert values == [50.0]
    rescue.join()


DEV_PANEL_USER = """
    import os, threading, time
    import _corvtest
    from xdisplay import drag

    EXAMPLE = os.environ["CORV_EXAMPLE"]
    INSIDE = (300, 200)  # a point of the circle of radius 120 only

    def windows(class_name):
        return [w["hwnd"] for w in _corvtest.ListWindows() if w["className"] == class_name and w["visible"]]

    def drawing_pixel(drawing):
        return _corvtest.XScreenPixel(*_corvtest.XClientPoint(drawing, *INSIDE))

    def user(program):
        while "colour" not in program:  # the panel is up and the first circle drawn
            time.sleep(0.05)
        time.sleep(0.5)
        drawing = _corvtest.WindowHandle(program["window"])
        slider = windows("ce_MirTrackbar")[0]
        _corvtest.XFlush()
        print("before", drawing_pixel(drawing), flush=True)
        left, top = _corvtest.XClientPoint(slider, 0, 4)
        width, _, row = _corvtest.XReadScreen(left, top, 250, 1)
        blue = [x for x in range(width) if tuple(row[3 * x:3 * x + 3]) == (0, 120, 215)]
        thumb = (left + (blue[0] + blue[-1]) // 2, top + 6)
        drag(_corvtest, thumb, (thumb[0] - 150, thumb[1]))  # down toward the smallest radius
        time.sleep(1)
        _corvtest.XFlush()
        print("after", drawing_pixel(drawing), "radius", program["radius"][0], flush=True)
        _corvtest.XCloseWindow(drawing)

    program = {"__name__": "__main__"}
    threading.Thread(target=user, args=(program,), daemon=True).start()
    with open(EXAMPLE) as source:
        exec(compile(source.read(), EXAMPLE, "exec"), program)
    print("ended", flush=True)
"""


def test_the_dev_panel_examples_circle_follows_its_slider_on_a_display(x_display):
    example = os.path.join(ROOT, "examples", "dev_panel.py")
    done = x_display.run(DEV_PANEL_USER, timeout=60, env={"CORV_EXAMPLE": example})
    assert done.returncode == 0 and "ended" in done.stdout, done.report()
    lines = dict(line.split(" ", 1) for line in done.stdout.splitlines() if line.startswith(("before", "after")))
    background = "(15, 23, 42)"
    assert lines["before"] != background, done.report()  # inside the circle
    after, radius = lines["after"].split(" radius ")
    assert after == background and float(radius) < 100, done.report()  # outside the smaller one

"""The event callback and the events its own calls raise: a callback that opens (or opens and
closes) windows on every event is not entered again from inside itself, nor called for the event a
view it opened raises once it is ready, so it neither nests until the stack runs out (the process
died about 250 levels deep) nor runs on for ever; a dialog it waits in still lets the user's events
on other windows in, but not the dialog's own (no deeper than 8 dialogs, a bound the engine's own
tests hold to). Each program runs in a process of its own, as a fault ends the process."""

import textwrap

import pytest

from conftest import run_python

START = """
    import time
    import numpy as np
    import _pycorv as C, _corvtest

    def picture():
        return np.zeros((10, 12, 3), np.uint8)

    depth = [0]
    entries = []  # the depth of every entry

    def counted(action):
        def on_event():
            depth[0] += 1
            entries.append(depth[0])
            try:
                action(depth[0])
            finally:
                depth[0] -= 1
        return on_event
"""

PROGRAMS = {
    # The sweep's program: the dev panel's events start it. Its calls stop with the events of the
    # panel; a second look finds no more.
    "a view opened on every event": ("""
        C.SetEventCallback(counted(lambda depth: C.ImgViewR(picture())))
        C.DevTextWidget('x')
        time.sleep(1)
        first = len(entries)
        time.sleep(0.5)
        print("entries", max(entries), first == len(entries) < 10, C.ImgViewWindowWindowCount(0) == first)
    """, "entries 1 True True"),
    "views opened and closed on every event": ("""
        def open_and_close(depth):
            C.ImgViewR(picture(), zoombox=True)
            C.ImgViewCloseAll(0)
        C.SetEventCallback(counted(open_and_close))
        for _ in range(5):
            C.ImgViewR(picture(), zoombox=True)
            C.ImgViewCloseAll(0)
        _corvtest.WaitIdle()
        print("entries", max(entries), 0 < len(entries) < 50, C.ImgViewWindowWindowCount(0))
    """, "entries 1 True 0"),
    # Waiting in a dialog, the callback is entered by the user's click on the window behind it; the
    # view that entry opens enters it no third time, and the dialog's own answer none at all.
    "a view opened from inside a dialog's wait": ("""
        _corvtest.SetDialogHold(True)  # headless: up until a user answers (on a display they are)
        window = C.NewWindow("main", width=200, height=120)
        hwnd = _corvtest.WindowHandle(window)
        def ask_then_open(depth):
            if len(entries) == 1:
                C.YesNoWindow("Proceed?")
            elif depth == 2:
                C.ImgViewR(picture())
        C.SetEventCallback(counted(ask_then_open))
        _corvtest.Click(hwnd, 5, 5)
        dialog = _corvtest.WaitForDialog(5000)
        _corvtest.Click(hwnd, 5, 5)
        _corvtest.WaitIdle()
        time.sleep(0.3)
        inside = list(entries)
        yes = next(item for item in dialog["items"] if item["button"] == 2)  # Yes
        left, top, right, bottom = yes["rect"]
        _corvtest.Click(yes["control"], (right - left) // 2, (bottom - top) // 2)
        _corvtest.WaitIdle()
        time.sleep(0.3)
        print("entries", max(inside), C.ImgViewWindowWindowCount(0) == inside.count(2) > 0, entries == inside)
    """, "entries 2 True True"),
    # Headless each dialog answers at once; its window's events, which came while it waited, entered
    # the callback again, which showed the next dialog: 8 deep (unbounded, until the GUI thread's
    # stack ran out, some 400 deep), two or three more at each level, minutes of dialogs for one
    # click. They are the dialog's own and call it no more.
    "a dialog shown on every event": ("""
        C.SetEventCallback(counted(lambda depth: C.InfoWindow("hello")))
        window = C.NewWindow("main", width=200, height=120)
        C.WindowCls(window, "black")
        _corvtest.Click(_corvtest.WindowHandle(window), 5, 5)
        _corvtest.WaitIdle()
        time.sleep(0.3)
        print("entries", max(entries), 0 < len(entries) < 10)
    """, "entries 1 True"),
}


@pytest.mark.parametrize("name", PROGRAMS)
def test_the_callback_is_not_entered_by_its_own_events(name):
    body, expected = PROGRAMS[name]
    done = run_python(textwrap.dedent(START) + textwrap.dedent(body), timeout=60)
    report = f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}"
    assert done.returncode == 0, report
    assert done.stdout.splitlines()[-1:] == [expected], report

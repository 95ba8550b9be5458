"""Image views closed from the event callback while something else closes them or opens the
windows whose events run the callback: each view is closed once and the process lives on (the
callback's closes used to free a view in the middle of another close, and the process died). The
other ways a close starts, and before/after views: tests/tools/imageview. Each program runs in a
process of its own, as a fault ends the process."""

import textwrap

import pytest

from conftest import run_python

START = """
    import numpy as np
    import _pycorv as C, _corvtest

    def picture(height=10, width=12):
        return np.zeros((height, width, 3), np.uint8)

    def opened(call):
        # call()'s view and the handle of its window: the largest top-level window it opened.
        def shown():
            return {w["hwnd"] for w in _corvtest.ListWindows() if w["depth"] == 0 and w["visible"]}
        before = shown()
        view = call()
        _corvtest.WaitIdle()
        area = lambda hwnd: _corvtest.HandleRect(hwnd)[2] * _corvtest.HandleRect(hwnd)[3]
        return view, max(shown() - before, key=area)

    def report(views, closed=C.ImgViewWindowClosed):
        print("closed", [closed(v) for v in views], "count", C.ImgViewWindowWindowCount(0), flush=True)
"""

PROGRAMS = {
    # The first sweep's program: the dev panel's events run the callback, which closes every view.
    "the callback closes all as the dev panel opens": """
        views = [C.ImgViewR(np.zeros((3, 10, 10))), C.ImgViewR(picture())]
        C.SetEventCallback(lambda: C.ImgViewCloseAll(0))
        C.DevTextWidget('x')
        _corvtest.WaitIdle()
        report(views)
    """,
    # The user's close box: the close runs in the view's own handler, where the callback closes it
    # (and the others) again.
    "the callback closes all inside the user's close": """
        views = [C.ImgViewR(picture(), zoombox=True) for _ in range(2)]
        view, hwnd = opened(lambda: C.ImgViewR(picture(200, 300), zoombox=True))
        views.append(view)
        C.SetEventCallback(lambda: C.ImgViewCloseAll(0))
        _corvtest.PressCloseHandle(hwnd)
        _corvtest.WaitIdle()
        report(views)
    """,
}


@pytest.mark.parametrize("name", PROGRAMS)
def test_views_closed_from_the_callback_close_once(name):
    program = textwrap.dedent(START) + textwrap.dedent(PROGRAMS[name]) + "print('survived', flush=True)\n"
    done = run_python(program, timeout=60)
    report = f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}"
    assert done.returncode == 0, report
    lines = done.stdout.splitlines()
    assert lines[-1] == "survived", report
    closed = next(line for line in lines if line.startswith("closed"))
    assert "False" not in closed and closed.endswith("count 0"), report


def test_close_all_ends_while_the_callback_opens_a_view_at_every_event():
    # Each close raises an event, at which the callback opens a view: the close-all closes the views
    # open when it began and returns, leaving those opened meanwhile open (it used to close each new
    # one in turn, for ever).
    program = textwrap.dedent(START) + textwrap.dedent("""
        views = [C.ImgView(picture()) for _ in range(3)]
        opening = []
        def open_one():
            if not opening:
                opening.append(1)
                views.append(C.ImgViewR(picture(4, 4)))
                opening.pop()
        C.SetEventCallback(open_one)
        C.ImgViewCloseAll(0)
        C.SetEventCallback(None)
        _corvtest.WaitIdle()
        opened = views[3:]
        print([C.ImgViewWindowClosed(v) for v in views[:3]], len(opened) > 0,
              not any(C.ImgViewWindowClosed(v) for v in opened),
              C.ImgViewWindowWindowCount(0) == len(opened), flush=True)
    """)
    done = run_python(program, timeout=60)
    report = f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}"
    assert done.returncode == 0, report
    assert done.stdout.splitlines()[-1:] == ["[True, True, True] True True True"], report

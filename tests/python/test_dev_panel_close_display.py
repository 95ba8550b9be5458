"""The toolkit's dev panel closed by the user on a display, while a program window is open and the
program waits for the panel to be closed: a click on the panel's close mark, Alt+F4 typed on the
panel, and the window manager's close. Each closes the panel as its Close button does:
DevWindowClosed answers True from then on, the panel leaves the screen, and the waiting loop ends."""

import pytest

from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import os, threading, time
    import _corvtest, _pycorv

    HOW = os.environ["CORV_CLOSE_BY"]
    window = _pycorv.NewWindow("program", width=300, height=200)
    _pycorv.DevButton("Work")
    (panel,) = [w["hwnd"] for w in _corvtest.ListWindows() if w["title"] == "Dev Controls Window"]

    def user():
        time.sleep(0.5)
        _corvtest.XFlush()
        _corvtest.XClick(*_corvtest.XClientPoint(panel, 100, 6))  # on its bar: the panel takes the keys
        deadline = time.monotonic() + 10
        while not _corvtest.XHasKeyboard(panel) and time.monotonic() < deadline:
            time.sleep(0.02)
        if HOW == "keys":
            _corvtest.XPressKey("Alt_L+F4")
        elif HOW == "mark":  # the middle of the mark at the bar's right end (the panel is 410 wide)
            _corvtest.XClick(*_corvtest.XClientPoint(panel, 402, 8))
        else:
            _corvtest.XCloseWindow(panel)
        time.sleep(5)
        for _ in range(20):  # a loop that missed the close comes round to report it
            _corvtest.XClick(*_corvtest.XClientPoint(_corvtest.WindowHandle(window), 20, 20))
            time.sleep(0.5)

    threading.Thread(target=user, daemon=True).start()
    deadline = time.monotonic() + 8
    while not _pycorv.DevWindowClosed(False) and time.monotonic() < deadline:
        _pycorv.GetEvent()
    visible = [w["visible"] for w in _corvtest.ListWindows() if w["hwnd"] == panel]
    print("closed", _pycorv.DevWindowClosed(False), "visible", visible, flush=True)
"""


@pytest.mark.parametrize("how", ["mark", "keys", "window manager"])
def test_a_panel_closed_by_the_user_reads_as_closed_and_ends_the_wait(x_display, how):
    done = x_display.run(PROGRAM, timeout=40, env={"CORV_CLOSE_BY": how})
    assert done.returncode == 0, done.report()
    assert "closed True visible [False]" in done.stdout, done.report()

"""A program whose event callback waits in a dialog when the script ends: the exit ends every
dialog still up as if its close button were pressed, each callback gets its dialog's cancel value
and returns, and the process ends at once instead of waiting out its time limit. The callback is
entered again while its first dialog comes up (each event of any window enters it), so the
dialogs are nested. A message box over a dialog (the range box of an entry dialog) ends too, as
its close box would, and the dialog under it then gives its cancel value; a box opened after the
exit ended the boxes closes at once, and on a display says nothing on stderr. Headless with the
dialogs and boxes held up for a user, and on a display where they are real windows and the clicks
and keys come through the X server."""

import time


from conftest import run_python
from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import os, time
    import _pycorv, _corvtest

    ASKS = [
        ("YesNoWindow", lambda: _pycorv.YesNoWindow("Proceed?")),
        ("OkCancelWindow", lambda: _pycorv.OkCancelWindow("Go on?")),
        ("YesNoCancelWindow", lambda: _pycorv.YesNoCancelWindow("Save the file?", title="Q3")),
        ("GetFloat", lambda: (_pycorv.GetFloat("Rate?", default=2.5), _pycorv.Canceled())),
        ("GetInteger", lambda: (_pycorv.GetInteger("Rows?", default=9), _pycorv.Canceled())),
        ("GetString", lambda: (_pycorv.GetString("Name?"), _pycorv.Canceled())),
    ]
    on_display = os.environ["CORV_DISPLAY"] == "sdl"
    _corvtest.SetDialogHold(True)  # headless: up until a user answers (on a display they are)
    window = _pycorv.NewWindow("main", width=200, height=120)
    hwnd = _corvtest.WindowHandle(window)
    asked = []

    def on_event():
        if len(asked) < len(ASKS):
            name, ask = ASKS[len(asked)]
            asked.append(name)
            print(name, "gave", ask(), flush=True)

    def click():
        if on_display:
            _corvtest.XFlush()
            _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 5, 5))
        else:
            _corvtest.Click(hwnd, 5, 5)

    _pycorv.SetEventCallback(on_event)
    deadline = time.monotonic() + 10
    while len(asked) < len(ASKS) and time.monotonic() < deadline:
        click()
        time.sleep(0.1)
    print("asked", len(asked), "waiting", _corvtest.WaitForDialog(5000) is not None, flush=True)
    print("script ends at", time.time(), flush=True)
"""

CANCEL_VALUES = ["YesNoWindow gave False", "OkCancelWindow gave False", "YesNoCancelWindow gave 0",
                 "GetFloat gave (2.5, True)", "GetInteger gave (9, True)", "GetString gave ('', True)"]


def assert_ended_promptly(lines, returncode, ended_at, report):
    """The program ended within 4 s of its script's end (the time limit is 10 s), with status 0."""
    script_end = float(next(line for line in lines if line.startswith("script ends at")).split()[-1])
    assert ended_at - script_end < 4, report
    assert returncode == 0, report


def check_ended_promptly(stdout, returncode, ended_at, report):
    lines = stdout.splitlines()
    assert "asked 6 waiting True" in lines, report
    assert_ended_promptly(lines, returncode, ended_at, report)
    assert sorted(line for line in lines if " gave " in line) == sorted(CANCEL_VALUES), report
    # The innermost dialog ends first, then each callback below it returns in turn.
    gave = [line.split()[0] for line in lines if " gave " in line]
    assert gave == [name.split()[0] for name in reversed(CANCEL_VALUES)], report


def test_the_exit_ends_held_dialogs_of_nested_callbacks_headless():
    done = run_python(PROGRAM, env={"CORV_DISPLAY": "headless"}, timeout=60)
    ended_at = time.time()
    check_ended_promptly(done.stdout, done.returncode, ended_at,
                         f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}")


def test_the_exit_ends_dialogs_of_nested_callbacks_on_a_display(x_display):
    done = x_display.run(PROGRAM, timeout=60)
    ended_at = time.time()
    check_ended_promptly(done.stdout, done.returncode, ended_at, done.report())


RANGE_BOX_PROGRAM = """
    import os, time
    import _pycorv, _corvtest

    on_display = os.environ["CORV_DISPLAY"] == "sdl"
    _corvtest.SetDialogHold(True)  # headless: up until a user answers (on a display they are)
    if not on_display:
        _corvtest.SetMessageBoxHold(True)  # (on a display a held box would not be a window)
    else:  # the pointer away from where the window shows: it arrives there with the click
        _corvtest.XMovePointer(1200, 1000)
    window = _pycorv.NewWindow("main", width=200, height=120)
    hwnd = _corvtest.WindowHandle(window)
    asked = []

    def on_event():
        if not asked:
            asked.append(True)
            print("GetInteger gave", (_pycorv.GetInteger("Rows?", range=(1, 10)), _pycorv.Canceled()), flush=True)
            print("boxes", _corvtest.MessageBoxes(), flush=True)

    def box_up():
        if not on_display:
            return _corvtest.WaitForMessageBox(5000)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            boxes = [w for w in _corvtest.ListWindows() if w["className"] == "CorvMessageBox" and w["visible"]]
            if boxes:
                return boxes[0]["title"]
            time.sleep(0.05)

    _pycorv.SetEventCallback(on_event)
    deadline = time.monotonic() + 10
    while not asked and time.monotonic() < deadline:
        if on_display:
            _corvtest.XFlush()
            _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 5, 5))
        else:
            _corvtest.Click(hwnd, 5, 5)
        time.sleep(0.1)
    dialog = _corvtest.WaitForDialog(5000)
    # The user types 99 and Return: the range box comes up over the dialog.
    _corvtest.WaitIdle()
    if on_display:
        _corvtest.XFlush(dialog["window"])
        _corvtest.XTypeText("99")
        _corvtest.XPressKey("Return")
    else:
        _corvtest.TypeText("99")
        _corvtest.PressKey(0x0D)
    print("box up", box_up(), flush=True)
    print("script ends at", time.time(), flush=True)
"""


def check_range_box_ended(stdout, returncode, ended_at, report):
    lines = stdout.splitlines()
    assert any(line.startswith("box up") and "Value out of Range" in line for line in lines), report
    assert_ended_promptly(lines, returncode, ended_at, report)
    assert "GetInteger gave (0, True)" in lines, report
    boxes = next(line for line in lines if line.startswith("boxes"))
    assert "'Value out of Range'" in boxes and boxes.endswith(", 1)]"), report  # closed: OK


def test_the_exit_ends_a_held_range_box_over_the_callbacks_dialog_headless():
    done = run_python(RANGE_BOX_PROGRAM, env={"CORV_DISPLAY": "headless"}, timeout=60)
    ended_at = time.time()
    check_range_box_ended(done.stdout, done.returncode, ended_at,
                          f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}")


def test_the_exit_ends_the_range_box_over_the_callbacks_dialog_on_a_display(x_display):
    done = x_display.run(RANGE_BOX_PROGRAM, timeout=60)
    ended_at = time.time()
    check_range_box_ended(done.stdout, done.returncode, ended_at, done.report())


FILE_DIALOG_PROGRAM = """
    import time
    import _pycorv, _corvtest

    ASKS = [("GetSaveFile", lambda: _pycorv.GetSaveFile("*.txt")),
            ("GetOpenFile", lambda: _pycorv.GetOpenFile("*.png"))]
    window = _pycorv.NewWindow("main", width=200, height=120)
    hwnd = _corvtest.WindowHandle(window)
    asked = []

    def on_event():
        if len(asked) < len(ASKS):
            name, ask = ASKS[len(asked)]
            asked.append(name)
            print(name, "gave", (ask(), _pycorv.Canceled()), flush=True)

    def dialogs_up():
        return sum(w["className"] == "CorvFileDialog" and w["visible"] for w in _corvtest.ListWindows())

    _pycorv.SetEventCallback(on_event)
    deadline = time.monotonic() + 10
    while (len(asked) < len(ASKS) or dialogs_up() < len(ASKS)) and time.monotonic() < deadline:
        _corvtest.XFlush()
        _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 5, 5))
        time.sleep(0.1)
    print("dialogs up", dialogs_up(), flush=True)
    print("script ends at", time.time(), flush=True)
"""


def test_the_exit_cancels_the_file_dialogs_of_nested_callbacks_on_a_display(x_display):
    done = x_display.run(FILE_DIALOG_PROGRAM, timeout=60)
    ended_at = time.time()
    report = done.report()
    lines = done.stdout.splitlines()
    assert "dialogs up 2" in lines, report
    assert_ended_promptly(lines, done.returncode, ended_at, report)
    # Each gives what a cancel gives, the inner dialog first.
    gave = [line for line in lines if " gave " in line]
    assert gave == ["GetOpenFile gave ('', True)", "GetSaveFile gave ('', True)"], report


# ---- A box opened while the program ends its boxes ----

LATE_BOX_PROGRAM = """
    import time
    import _pycorv, _corvtest

    window = _pycorv.NewWindow("main", width=300, height=160)
    hwnd = _corvtest.WindowHandle(window)
    entry = _corvtest.ControlHandle(_pycorv.WindowNewInputBox(window, 20, 100, 120))
    asked = []

    def on_event():
        if not asked:
            asked.append(True)
            print("asked gave", _pycorv.YesNoWindow("Proceed?"), flush=True)
            # The program is ending its boxes now. Return in the empty input box opens its "Entry
            # Blank" box, which closes as soon as it is opened.
            # (This thread is the one that serves the windows: each wait lets it take the input.)
            _corvtest.Click(entry, 5, 5)
            _corvtest.WaitIdle(2000)
            _corvtest.PressKey(0x0D)
            _corvtest.WaitIdle(2000)
            print("boxes", _corvtest.MessageBoxes(), flush=True)

    _pycorv.SetEventCallback(on_event)
    deadline = time.monotonic() + 10
    while not asked and time.monotonic() < deadline:
        _corvtest.XFlush()
        _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 5, 5))
        time.sleep(0.1)
    print("asked", bool(asked), "waiting", _corvtest.WaitForDialog(5000) is not None, flush=True)
    print("script ends at", time.time(), flush=True)
"""


def test_a_box_opened_while_the_exit_ends_boxes_says_nothing_on_stderr_on_a_display(x_display):
    done = x_display.run(LATE_BOX_PROGRAM, timeout=60)
    ended_at = time.time()
    report = done.report()
    lines = done.stdout.splitlines()
    assert "asked True waiting True" in lines, report
    assert_ended_promptly(lines, done.returncode, ended_at, report)
    assert "asked gave False" in lines, report
    boxes = next(line for line in lines if line.startswith("boxes"))
    assert "('Entry Blank', " in boxes and boxes.endswith(", 1)]"), report  # closed: OK
    assert "Entry Blank" not in done.stderr, report


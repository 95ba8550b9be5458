"""An entry dialog that an event callback opens when the user clicks a window takes the keys typed
next, as one opened from the program's own thread does. The callback is entered by the pointer's
arrival over the window, before the press of the same click is handled: the press still reaches
the window but leaves the keyboard with the dialog. Headless with the test driver's clicks and
keys, and on a display with the X server's."""

from conftest import run_python
from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import os, time
    import _pycorv, _corvtest

    ASKS = [("GetInteger", lambda: _pycorv.GetInteger("Rows?", default=9), "42"),
            ("GetString", lambda: _pycorv.GetString("Name?"), "Ada"),
            ("GetFloat", lambda: _pycorv.GetFloat("Rate?"), "2.5")]
    on_display = os.environ["CORV_DISPLAY"] == "sdl"
    _corvtest.SetDialogHold(True)  # headless: up until a user answers (on a display they are)
    if on_display:  # the pointer away from where the window shows: it arrives there with a click
        _corvtest.XMovePointer(1200, 1000)
    window = _pycorv.NewWindow("main", width=240, height=160)
    hwnd = _corvtest.WindowHandle(window)
    asking = []  # the ask the next event opens
    answered = []
    presses = []

    def on_event():
        if _pycorv.WindowMouseClicked(window):
            presses.append(True)
        if asking:
            name, ask, _ = asking.pop()
            print(name, "gave", (ask(), _pycorv.Canceled()), flush=True)
            answered.append(name)

    def click(x, y):
        if on_display:
            _corvtest.XFlush()
            _corvtest.XClick(*_corvtest.XClientPoint(hwnd, x, y))
        else:
            _corvtest.Click(hwnd, x, y)

    def type_and_enter(text):
        if on_display:
            _corvtest.XTypeText(text)
            _corvtest.XPressKey("Return")
        else:
            _corvtest.TypeText(text)
            _corvtest.PressKey(0x0D)

    _pycorv.SetEventCallback(on_event)
    for number, case in enumerate(ASKS):
        _corvtest.WaitIdle()
        asking.append(case)
        # Each click somewhere else: the pointer arrives there first, and that opens the dialog.
        click(20 + 60 * number, 30 + 40 * number)
        dialog = _corvtest.WaitForDialog(5000)
        if dialog is None:
            print("no dialog for", case[0], flush=True)
            break
        _corvtest.WaitIdle()
        if on_display:
            _corvtest.XFlush(dialog["window"])
        # The user types at once, without clicking into the dialog.
        type_and_enter(case[2])
        deadline = time.monotonic() + 5
        while len(answered) <= number and time.monotonic() < deadline:
            time.sleep(0.05)
        if len(answered) <= number:
            print("no answer to", case[0], flush=True)
            break
    print("presses", len(presses), flush=True)
"""

EXPECTED = ["GetInteger gave (42, False)", "GetString gave ('Ada', False)", "GetFloat gave (2.5, False)"]


def check_typed_into_the_dialogs(stdout, returncode, report):
    lines = stdout.splitlines()
    assert [line for line in lines if " gave " in line] == EXPECTED, report
    assert "presses 3" in lines, report  # each click's press still reached the window
    assert returncode == 0, report


def test_a_dialog_opened_by_a_click_takes_the_keys_typed_next_headless():
    done = run_python(PROGRAM, env={"CORV_DISPLAY": "headless"}, timeout=60)
    check_typed_into_the_dialogs(done.stdout, done.returncode,
                                 f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}")


def test_a_dialog_opened_by_a_click_takes_the_keys_typed_next_on_a_display(x_display):
    done = x_display.run(PROGRAM, timeout=60)
    check_typed_into_the_dialogs(done.stdout, done.returncode, done.report())

"""A dialog opened as soon as the program's first window is made gets the keyboard on a real
display: the first window's showing takes the keyboard for a moment before the dialog is on the
screen, and that moment is not taken for the user moving the keyboard back to the first window. What
the user types goes into the dialog, in every run of many run at once."""

import concurrent.futures

import pytest

from xdisplay import XDisplay, start_xvfb

PROGRAM = """
    import threading, time
    import _corvtest, _pycorv

    window = _pycorv.NewWindow("first", width=400, height=200)
    answers = []
    threading.Thread(target=lambda: answers.append(_pycorv.GetFloat("Ratio?")), daemon=True).start()
    dialog = _corvtest.WaitForDialog(10000)["window"]
    deadline = time.monotonic() + 5
    while not _corvtest.XHasKeyboard(dialog) and time.monotonic() < deadline:
        time.sleep(0.02)
    print("keyboard", _corvtest.XHasKeyboard(dialog), flush=True)
    _corvtest.XTypeText("2.5")
    _corvtest.XPressKey("Return")
    deadline = time.monotonic() + 5
    while not answers and time.monotonic() < deadline:
        time.sleep(0.02)
    print("answer", answers, flush=True)
"""

RUNS, AT_ONCE = 32, 8


def run_on_a_display_of_its_own(index):
    server, name = start_xvfb()
    if server is None:
        return None
    try:
        return XDisplay(name).run(PROGRAM, timeout=60)
    finally:
        server.terminate()
        server.wait()


def test_a_dialog_opened_right_after_the_first_window_gets_the_keyboard():
    with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
        runs = list(pool.map(run_on_a_display_of_its_own, range(RUNS)))
    if runs[0] is None:
        pytest.skip("display tests skipped: Xvfb does not start")
    for done in runs:
        assert done.returncode == 0, done.report()
        assert done.stdout.splitlines() == ["keyboard True", "answer [2.5]"], done.report()

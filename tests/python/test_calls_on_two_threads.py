"""Toolkit calls made at the same time from two threads end: no lock of the toolkit is held while a
call waits for the GUI thread or takes the interpreter lock back, so a second call (from another
Python thread, or from the GUI thread running Python as the event callback does) never waits for a
first that waits for it.

Each program runs in a child process with a time limit: a deadlock turns into a timeout. The second
call is made again and again for as long as the first thread runs, so a lock held across the first
thread's waits is met on the first rounds of every run."""

import subprocess

import pytest

from conftest import run_python

ROUNDS = 200


def run_until_done(code):
    try:
        result = run_python(code, env={"CORV_DISPLAY": "headless"}, timeout=60)
    except subprocess.TimeoutExpired:
        pytest.fail("the calls did not end (deadlock)")
    assert result.returncode == 0, result.stderr
    return result.stdout.split()


# The other thread opens the please-wait window again and again; this call runs meanwhile on the
# main thread, or on the GUI thread (as from the event callback).
PLEASE_WAIT_CALLS = {
    "close": "_pycorv.ClosePleaseWait()",
    "open": "_pycorv.PleaseWaitWindow('main', progressbar=True, cancelok=True)",
    "progress": "_pycorv.PleaseWaitSetProgress(50)",
    "cancelled": "_pycorv.PleaseWaitCanceled()",
}


@pytest.mark.parametrize("on_gui_thread", [False, True], ids=["main-thread", "gui-thread"])
@pytest.mark.parametrize("call", sorted(PLEASE_WAIT_CALLS))
def test_please_wait_calls_on_two_threads_end(call, on_gui_thread):
    statement = PLEASE_WAIT_CALLS[call]
    if on_gui_thread:
        statement = f"_corvtest.RunOnGuiThread(lambda: {statement})"
    output = run_until_done(f"""
        import threading, _pycorv, _corvtest

        def opener():
            for _ in range({ROUNDS}):
                _pycorv.PleaseWaitWindow("working", progressbar=True)
            print("opener")

        thread = threading.Thread(target=opener)
        thread.start()
        while thread.is_alive():
            {statement}
        thread.join()
        _pycorv.PleaseWaitWindow("last", progressbar=True)
        _pycorv.PleaseWaitSetProgress(40)
        shown = _corvtest.PleaseWait()
        print(shown["visible"], shown["bar"] is not None)
    """)
    # The window still works after the race: the last open shows it with its bar.
    assert output == ["opener", "True", "True"]

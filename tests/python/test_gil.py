"""The interpreter lock is released while a call waits in the toolkit: other Python threads keep
running, and the GUI thread can run Python code meanwhile (as the event callback does)."""

import threading
import time

import pytest

from conftest import run_python


def moments_another_thread_ran_during(wait):
    """Times at which a second Python thread ran while wait() was in progress."""
    stop = threading.Event()
    stamps = []

    def tick():
        while not stop.is_set():
            stamps.append(time.monotonic())  # needs the interpreter lock
            time.sleep(0.002)

    ticker = threading.Thread(target=tick)
    ticker.start()
    time.sleep(0.05)
    started = time.monotonic()
    wait()
    ended = time.monotonic()
    stop.set()
    ticker.join()
    return [t for t in stamps if started + 0.05 < t < ended - 0.05], ended - started


@pytest.mark.parametrize("wait_name", ["Sleep", "GuiSleep"])
def test_another_thread_keeps_running_while_a_call_waits(corvtest, wait_name):
    wait = getattr(corvtest, wait_name)
    moments, elapsed = moments_another_thread_ran_during(lambda: wait(300))
    assert elapsed >= 0.29
    # A lock held through the wait leaves no moment inside it.
    assert len(moments) > 10


def test_the_gui_thread_runs_python_while_the_caller_waits_for_it():
    # In a child process: a lock held through the wait deadlocks, which the timeout turns into a failure.
    result = run_python("""
        import threading, _pycorv, _corvtest
        main = threading.get_ident()
        on_gui = _corvtest.RunOnGuiThread(threading.get_ident)
        print(on_gui != main)
        print(_corvtest.RunOnGuiThread(lambda: _pycorv.SetDebug("x")))
        print(_corvtest.RunOnGuiThread(lambda: _corvtest.RunOnGuiThread(lambda: 42)))
        try:
            _corvtest.RunOnGuiThread(lambda: 1 / 0)
        except ZeroDivisionError:
            print("raised")
    """, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == ["True", "False", "42", "raised"]


def test_two_python_threads_wait_for_the_gui_thread_at_once(corvtest):
    finished = []

    def waiter():
        corvtest.GuiSleep(100)
        finished.append(True)

    threads = [threading.Thread(target=waiter) for _ in range(3)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(10)
    assert finished == [True] * 3


# ---- Interpreter exit while threads wait ----

# Each daemon thread sits in one of the waits that let go of the lock when the program ends. The
# main thread runs for {delay} s first, so the end meets the waits at varied points.
WAITING_AT_EXIT = """
    import os, threading, time, _pycorv, _corvtest
    read_end, write_end = os.pipe()
    os.dup2(read_end, 0)  # the console reads wait on a pipe that never gets a line
    _corvtest.SetDialogHold(True)  # a dialog waits for a user who never answers
    window = _pycorv.NewWindow("waits", width=120, height=90)
    slider = _pycorv.WindowNewSlider(window, "bound", 10, 40, 100, range=(0, 100))
    _corvtest.BindSliderList(slider, [0])

    def bound_slider_pass():  # GetEvent's slider refresh runs when an event is pending
        _pycorv.SliderSetPos(slider, 30)
        _corvtest.Click(_corvtest.WindowHandle(window), 5, 5)
        _pycorv.GetEvent()

    waits = [_pycorv.GetEvent, _pycorv.GetEventTrue, _pycorv.WaitPending, _pycorv.WaitCloseAny,
             _pycorv.VSyncWait, bound_slider_pass, lambda: _pycorv.ConsoleGetNumber("n? "),
             lambda: _pycorv.ConsoleGetFloat("x? "), lambda: _pycorv.GetString("name?")]

    def forever(wait):
        while True:
            wait()

    for wait in waits:
        threading.Thread(target=forever, args=(wait,), daemon=True).start()
    time.sleep({delay})
    print("ending", flush=True)
"""


def test_threads_waiting_in_the_toolkit_let_the_program_end_quietly():
    from concurrent.futures import ThreadPoolExecutor

    def run(index):
        return run_python(WAITING_AT_EXIT.replace("{delay}", str(0.05 + 0.01 * (index % 20))))

    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(run, range(50)))
    for result in results:
        # The slider refresh writes its own lines (from C) meanwhile, around and into "ending"'s line.
        assert (result.returncode, "ending" in result.stdout) == (0, True), result.stderr
        assert "terminate" not in result.stderr

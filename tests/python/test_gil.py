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

"""Events from Python: waiting for them (GetEvent, EventPending, the close waits), the event
callback on the GUI thread (its errors, the module calls it makes, interpreter exit), the objects
the companion package submits, bound slider lists, and the vertical-refresh waits."""

import sys
import threading
import time

import pytest

import _corvtest
import _pycorv
from conftest import run_python
from windows import Kicker, new_window


@pytest.fixture
def window():
    return new_window("events", width=200, height=150)


@pytest.fixture
def callback():
    """Installs a callback for one test and removes it afterwards."""
    yield _pycorv.SetEventCallback
    _pycorv.RemoveEventCallback()


def click(window, x=10, y=10):
    _corvtest.Click(_corvtest.WindowHandle(window), x, y)
    _corvtest.WaitIdle()



# ---- Waiting and pending events ----

def test_event_pending_peeks_then_clears(window):
    click(window)
    _pycorv.EventPending()  # whatever the click left
    click(window)
    assert _pycorv.EventPending(True) is True
    assert _pycorv.EventPending(True) is True
    assert _pycorv.EventPending() is True
    assert _pycorv.EventPending() is False
    assert _pycorv.EventPending(1) is False  # only the value True peeks


def test_get_event_returns_true_for_each_event(window):
    with Kicker(window):
        assert [_pycorv.GetEvent() for _ in range(3)] == [True] * 3
        assert _pycorv.GetEventTrue() is True
        # Arguments are ignored.
        assert _pycorv.GetEvent(1, "x", None) is True


def test_waits_return_zero_at_once_without_windows():
    result = run_python("""
        import time, _pycorv
        start = time.monotonic()
        print(_pycorv.WaitCloseAny(), _pycorv.WaitPending(), _pycorv.GetEvent())
        print(time.monotonic() - start < 1.0)
    """, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["0", "0", "False", "True"]


def test_wait_close_any_returns_when_a_window_closes():
    result = run_python("""
        import threading, time, _pycorv, _corvtest
        a = _pycorv.NewWindow("a", width=100, height=80)
        b = _pycorv.NewWindow("b", width=100, height=80)
        threading.Timer(0.3, lambda: _corvtest.PressClose(b)).start()
        start = time.monotonic()
        waited = _pycorv.WaitCloseAny()   # a close request ends the wait with 0
        print(waited, time.monotonic() - start > 0.25, _pycorv.WindowClosing(b), _pycorv.WindowClosing(a))
    """, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["0", "True", "True", "False"]


# ---- The event callback ----

def test_callback_runs_on_the_gui_thread_while_the_caller_waits(window, callback):
    threads = []
    callback(lambda: threads.append(threading.get_ident()))
    with Kicker(window):
        _pycorv.GetEvent()
        _pycorv.GetEvent()
    assert threads
    assert threading.get_ident() not in threads
    assert len(set(threads)) == 1  # one Python thread state kept for the GUI thread


def test_callback_replaced_removed_and_refused(window, callback, capfd, debug_level):
    calls = []
    callback(lambda: calls.append("first"))
    click(window)
    assert "first" in calls
    assert _pycorv.RemoveEventCallback() is True
    calls.clear()
    click(window)
    assert calls == []
    callback(lambda: calls.append("second"))
    debug_level("Warning")
    capfd.readouterr()
    assert _pycorv.SetEventCallback(5) == 0  # refused: the second stays
    assert "Event callback parameter was not a valid function." in capfd.readouterr().out
    click(window)
    assert calls and set(calls) == {"second"}
    assert _pycorv.SetEventCallback(print) == 0
    with pytest.raises(AttributeError, match="Not Enough Parameters"):
        _pycorv.SetEventCallback()


def test_callback_errors_are_reported_as_unraisable_and_the_program_goes_on(window, callback):
    seen = []
    calls = []
    previous = sys.unraisablehook
    sys.unraisablehook = lambda info: seen.append(info.exc_type)

    def failing():
        calls.append(1)
        if len(calls) == 1:
            raise ValueError("from the callback")
        if len(calls) == 2:
            sys.exit(3)

    try:
        callback(failing)
        for _ in range(3):
            click(window)
    finally:
        sys.unraisablehook = previous
    assert seen[:2] == [ValueError, SystemExit]
    assert len(calls) >= 3
    assert _pycorv.EventPending(True) in (True, False)  # the module still answers


def test_callback_calls_module_functions_without_deadlock():
    # In a child process: a deadlock ends in the timeout.
    result = run_python("""
        import _pycorv, _corvtest
        from windows import from_event_callback
        w = _pycorv.NewWindow("cb", width=200, height=150)
        print(from_event_callback(w, lambda: (
            _pycorv.WindowWrite(w, "from the callback"),   # draws, sends to the GUI thread
            _pycorv.WindowGetMousePos(w) is not None,
            _pycorv.WindowCaptureMouse(w) in (True, False),
            _pycorv.WindowCaptureRelease(w),
            _pycorv.EventPending(True) in (True, False),
            _pycorv.VSyncWait() in (True, False),
            _corvtest.RunOnGuiThread(lambda: 7),
        )))
    """, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "(True, True, True, True, True, True, 7)"
    assert "WaitforEvent" not in result.stderr


def test_waits_on_the_gui_thread_return_at_once():
    # With a window open, each wait would block on another thread. Called from the event callback
    # (and directly on the GUI thread) it answers at once; in a child process, so that a wait that
    # blocks ends in the timeout.
    result = run_python("""
        import time, _pycorv, _corvtest
        from windows import from_event_callback
        w = _pycorv.NewWindow("gui waits", width=200, height=150)
        waits = lambda: (_pycorv.GetEvent(), _pycorv.GetEventTrue(), _pycorv.WaitPending(),
                         _pycorv.WaitCloseAny())
        start = time.monotonic()
        print(_corvtest.RunOnGuiThread(waits))
        print(from_event_callback(w, waits), time.monotonic() - start < 5)
    """, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == ["(False, False, 0, 0)", "(False, False, 0, 0) True"]


def test_a_slow_callback_delays_events_but_blocks_nothing():
    result = run_python("""
        import threading, time, _pycorv, _corvtest
        w = _pycorv.NewWindow("slow", width=100, height=80)
        hwnd = _corvtest.WindowHandle(w)
        calls = []
        def slow():
            calls.append(1)
            time.sleep(0.05)   # three frames
        _pycorv.SetEventCallback(slow)
        stop = threading.Event()
        def kick():
            while not stop.wait(0.01):
                _corvtest.Click(hwnd, 5, 5)
        threading.Thread(target=kick, daemon=True).start()
        start = time.monotonic()
        waits = [_pycorv.VSyncWait() for _ in range(10)] + [_pycorv.GetEvent() for _ in range(3)]
        stop.set()
        print(all(waits), time.monotonic() - start < 10, len(calls) >= 3)
    """, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["True", "True", "True"]


def test_test_callback_results():
    assert _pycorv.TestCallback(lambda a, b: a + b) == 15
    assert _pycorv.TestCallback(lambda a, b: (a, b)) == (5, 10)
    assert _pycorv.TestCallback(42) == 0
    with pytest.raises(ZeroDivisionError):
        _pycorv.TestCallback(lambda a, b: a / 0)
    with pytest.raises(TypeError):
        _pycorv.TestCallback(lambda: None)  # wrong arity: the call's own error
    with pytest.raises(AttributeError, match="Not Enough Parameters"):
        _pycorv.TestCallback()


# ---- Interpreter exit ----

EXIT_PROGRAM = """
    import atexit, os, sys, time, _pycorv
    late = []
    def after_the_gate():  # registered first, so it runs after the module's exit function
        before = len(calls)
        time.sleep(0.05)
        os.write(1, b"late %d\\n" % (len(calls) - before))
    atexit.register(after_the_gate)
    calls = []
    def on_event():
        calls.append(1)
        {body}
    _pycorv.NewWindow("exit", width=100, height=80)
    _pycorv.SetEventCallback(on_event)
    _pycorv.VSyncStartThread()   # an event every frame, up to the end
    while len(calls) < 3:
        time.sleep(0.005)
    print("ending")
"""


def run_exit_program(body="pass", timeout=30):
    return run_python(EXIT_PROGRAM.replace("{body}", body), timeout=timeout)


def test_events_stop_reaching_python_at_exit_and_the_process_ends_cleanly():
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda _: run_exit_program(), range(50)))
    for result in results:
        assert result.returncode == 0, result.stderr
        assert result.stdout.split() == ["ending", "late", "0"]
        assert "Traceback" not in result.stderr


def test_a_callback_that_never_returns_is_interrupted_at_exit():
    start = time.monotonic()
    result = run_exit_program("while len(calls) > 2: pass", timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["ending", "late", "0"]
    assert "SystemExit" in result.stderr  # reported as unraisable
    assert time.monotonic() - start < 30


# ---- Submitted objects ----

def test_submitted_types_keep_the_first_objects():
    result = run_python("""
        import numpy as np, _pycorv, _corvtest
        print(_pycorv.SysSetEventCallback(lambda v: int(v) * 10))
        print(_pycorv.SysSubmitTypes(object, object(), np.int16(1)))
        print(_pycorv.SysSubmitTypes(object, object(), np.int8(1)))   # ignored: the first stay
        print(_corvtest.ConvertNumber(np.int16(4))[3], _corvtest.ConvertNumber(np.int8(4))[3])
        print(_pycorv.SysSetEventCallback(3))                         # refused: the converter stays
        print(_corvtest.ConvertNumber(np.int16(5))[3])
        try:
            _pycorv.SysSubmitTypes(object)
        except AttributeError as error:
            print("Not Enough Parameters" in str(error))
    """, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["0", "True", "True", "40", "4", "0", "50", "True"]


# ---- Bound slider lists ----

def test_get_event_writes_a_bound_slider_position_into_its_list(window, capfd):
    slider = _pycorv.WindowNewSlider(window, "bound", 10, 40, 150, range=(0, 100))
    with Kicker(window):
        capfd.readouterr()
        _pycorv.GetEvent()
        assert "exec" not in capfd.readouterr().out  # nothing bound: nothing written
        values = [None]
        assert _corvtest.BindSliderList(slider, values)
        _pycorv.SliderSetPos(slider, 30)   # a bound slider: written at the next event pass
        _pycorv.GetEvent()
        _pycorv.GetEvent()
    assert values == [30.0]
    out = capfd.readouterr().out
    assert "Looking for exec event -- num controls = " in out
    assert "Found active count in slider exec" in out and "Setting slider position" in out
    assert _corvtest.SliderRecord(slider) == (1, True, False)


def test_an_empty_bound_list_is_skipped(window):
    slider = _pycorv.WindowNewSlider(window, "empty", 10, 40, 150, range=(0, 100))
    values = []
    assert _corvtest.BindSliderList(slider, values)
    with Kicker(window):
        _pycorv.SliderSetPos(slider, 20)
        assert _pycorv.GetEvent() is True
        assert _pycorv.GetEvent() is True
    assert values == []


# ---- Vertical refresh ----

def test_vsync_wait_paces_on_the_frame_clock(window):
    _pycorv.VSyncWait()
    start = time.monotonic()
    assert all(_pycorv.VSyncWait() for _ in range(6))
    elapsed = time.monotonic() - start
    assert 0.05 < elapsed < 1.0  # six frames of a 60 Hz clock


def test_vsync_thread_ticks_reach_the_callback(window, callback):
    ticks = []
    callback(lambda: ticks.append(time.monotonic()))
    assert _pycorv.VSyncStartThread() is True
    assert _pycorv.VSyncStartThread() is True  # already serving the main window
    deadline = time.monotonic() + 2
    ready = False
    while not ready and time.monotonic() < deadline:
        ready = _pycorv.VSyncReady()
        time.sleep(0.005)
    time.sleep(0.2)
    assert _pycorv.VSyncEndThread() is True
    assert ready
    assert len(ticks) >= 5

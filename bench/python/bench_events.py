#!/usr/bin/python3.11
"""Timing of events from Python: an injected event to the Python callback running, and a GetEvent
loop over 10,000 events.

Run after a build: /usr/bin/python3.11 bench/python/bench_events.py [build-dir]
(default: $CORV_BUILD_DIR or build). Reports medians, each beside a reference measured in the same
run. Goals: event to callback under 100 us; 10,000 GetEvent rounds under 0.5 s.
"""

import os
import statistics
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.join(ROOT, sys.argv[1] if len(sys.argv) > 1 else os.environ.get("CORV_BUILD_DIR", "build"))
MODULE_DIR = os.path.join(BUILD_DIR, "python")
os.environ.setdefault("CORV_DISPLAY", "headless")
sys.path.insert(0, MODULE_DIR)

import _corvtest  # noqa: E402
import _pycorv  # noqa: E402


def callback_latency_us(window, samples=400):
    """Time from just before a click is injected to the callback's first line, per click."""
    hwnd = _corvtest.WindowHandle(window)
    arrived = []
    latencies = []
    _pycorv.SetEventCallback(lambda: arrived.append(time.perf_counter()))
    for _ in range(samples):
        arrived.clear()
        start = time.perf_counter()
        _corvtest.Click(hwnd, 5, 5)
        _corvtest.WaitIdle()
        if arrived:
            latencies.append((arrived[0] - start) * 1e6)
    _pycorv.RemoveEventCallback()
    return statistics.median(latencies)


def thread_handoff_us(samples=400):
    """Reference: one Python thread waking another through a threading.Event."""
    go, seen = threading.Event(), []

    def waiter():
        for _ in range(samples):
            go.wait()
            go.clear()
            seen.append(time.perf_counter())

    thread = threading.Thread(target=waiter)
    thread.start()
    latencies = []
    for _ in range(samples):
        count = len(seen)
        start = time.perf_counter()
        go.set()
        while len(seen) == count:
            time.sleep(0)
        latencies.append((seen[-1] - start) * 1e6)
    thread.join()
    return statistics.median(latencies)


def get_event_loop_s(window, events=10_000):
    """A GetEvent loop handling `events` events: each round injects one click and waits for it.
    (A feeding Python thread would hold the interpreter lock between its clicks and make the loop
    wait for the lock's switch interval instead of for the event.)"""
    hwnd = _corvtest.WindowHandle(window)
    start = time.perf_counter()
    for _ in range(events):
        _corvtest.Click(hwnd, 5, 5)
        _pycorv.GetEvent()
    return time.perf_counter() - start


def inject_only_s(window, events=10_000):
    """Reference: the same rounds with the click injected and no wait for it."""
    hwnd = _corvtest.WindowHandle(window)
    start = time.perf_counter()
    for _ in range(events):
        _corvtest.Click(hwnd, 5, 5)
        _pycorv.EventPending()
    elapsed = time.perf_counter() - start
    _corvtest.WaitIdle()
    return elapsed


def main():
    window = _pycorv.NewWindow("bench events", width=200, height=150)
    callback_latency_us(window, 20)  # warm-up
    latency = statistics.median(callback_latency_us(window) for _ in range(5))
    handoff = statistics.median(thread_handoff_us() for _ in range(5))
    print("Injected event to the Python callback running (median of 5 x 400; goal < 100 us):")
    print(f"  click injected -> callback's first line        {latency:8.1f} us")
    print(f"  reference: threading.Event hand-off             {handoff:8.1f} us")

    loops = [get_event_loop_s(window) for _ in range(5)]
    reference = statistics.median(inject_only_s(window) for _ in range(5))
    print("GetEvent loop over 10,000 events (median of 5; goal < 0.5 s):")
    print(f"  GetEvent x 10,000                               {statistics.median(loops):8.3f} s")
    print(f"  reference: click injected, no wait x 10,000     {reference:8.3f} s")


if __name__ == "__main__":
    main()

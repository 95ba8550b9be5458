#!/usr/bin/python3.11
"""Timing of registrations late in a program's life: every object made for Python (a bitmap, an
image view, a control) gets an id from the object registry, whose entries are never removed, so
what a registration costs after 40,000 objects shows whether the registry's work grows with them.

Run after a build: /usr/bin/python3.11 bench/python/bench_registry.py [build-dir]
(default: $CORV_BUILD_DIR or build). Each series runs in a fresh interpreter (an empty registry) and
times batches of calls; it reports the median cost of a call over the batches up to the 500th
registration, the run's own reference, and over those up to the 40,000th. Goal: the 40,000th
registration costs at most 1.5 x the first ones. Image views are opened (and closed) 50 times
before and after 40,000 bitmaps.

An event wait with a dev slider bound to a list brings the list up to date before and after it
waits, looking at the bound sliders only. A round moves the slider (so the wait writes its new
position into the list), injects a click and takes it with GetEvent. It is timed in two
interpreters at once, one among no other objects (the run's reference) and one among 40,000
bitmaps, in turns of SPELL rounds each, so that both meet the same load of the machine; each turn
gives the median cost of a round over its batches, and each interpreter the median of its turns.
Goal: among 40,000 objects at most 1.5 x among none.
"""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench_module  # noqa: E402,F401  (puts the build's module folder on sys.path, headless display)

OBJECTS = 40_000
BATCH = 10
SPAN = 500  # the calls of each mark: the first 500, and the 500 up to the 40,000th
SPELL = 200  # the rounds of each turn of an event-wait timing
TURNS = 15


def batch_costs_us(call, batches):
    """Cost of one call (µs) in each batch of BATCH calls; call(i) makes the i-th object."""
    costs = []
    for first in range(0, batches * BATCH, BATCH):
        start = time.perf_counter()
        for i in range(first, first + BATCH):
            call(i)
        costs.append((time.perf_counter() - start) / BATCH * 1e6)
    return costs


def marks(call):
    """Median cost of a call (µs) over the first SPAN calls and over the SPAN up to the OBJECTS-th."""
    costs = batch_costs_us(call, OBJECTS // BATCH)
    return statistics.median(costs[:SPAN // BATCH]), statistics.median(costs[-(SPAN // BATCH):])


def view_opens_us(array, count=50):
    """Median cost (µs) of opening an image view of the array; each view is closed after its timing."""
    import _pycorv
    costs = []
    for _ in range(count):
        start = time.perf_counter()
        view = _pycorv.ImgView(array)
        costs.append((time.perf_counter() - start) * 1e6)
        _pycorv.ImgViewCloseWindow(view)
    return statistics.median(costs)


def wait_rounds_us(hwnd, slider, bound, rounds):
    """Median cost (µs) over batches of BATCH rounds of one round: the slider moved, a click
    injected on the window and GetEvent taking it, the bound list brought up to date with the new
    position before and after the wait."""
    import _corvtest
    import _pycorv

    def round_(i):
        _pycorv.SliderSetPos(slider, i % 100)
        _corvtest.Click(hwnd, 5, 5)
        _pycorv.GetEvent()
    costs = batch_costs_us(round_, rounds // BATCH)
    last = rounds - 1
    assert bound[0] == last % 100, f"the bound list reads {bound[0]}, the slider was put at {last % 100}"
    return statistics.median(costs)


def slider_wait_turns(objects):
    """In a child: a window and a dev slider bound to a list among `objects` bitmaps; a turn of SPELL
    rounds for each line read, its figure written back. The lines each wait prints for the bound list
    go to /dev/null."""
    import _corvtest
    import _pycorv
    figures = os.fdopen(os.dup(1), "w")
    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
    hwnd = _corvtest.WindowHandle(_pycorv.NewWindow("bench wait", width=200, height=150))
    bound = [0.0]
    slider = _pycorv.DevSlider("bound", range=(0, 100), posvalue=bound)
    for _ in range(objects):
        _pycorv.CreateBitmap(16, 16)
    _corvtest.WaitIdle()
    wait_rounds_us(hwnd, slider, bound, SPELL)  # warm-up
    print("ready", file=figures, flush=True)
    for _ in sys.stdin:
        print(f"{wait_rounds_us(hwnd, slider, bound, SPELL):.3f}", file=figures, flush=True)


def slider_wait_figures():
    """(among none, among OBJECTS): the median of each child's turns, the turns taken alternately."""
    children = [subprocess.Popen([sys.executable, os.path.abspath(__file__), bench_module.BUILD_DIR,
                                  "slider wait", str(objects)], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                for objects in (0, OBJECTS)]
    for child in children:
        assert child.stdout.readline().strip() == "ready"
    turns = [[], []]
    for turn in range(TURNS):
        for which in ((0, 1) if turn % 2 == 0 else (1, 0)):  # each goes first as often
            children[which].stdin.write("go\n")
            children[which].stdin.flush()
            turns[which].append(float(children[which].stdout.readline()))
    for child in children:
        child.stdin.close()
        child.wait()
    return statistics.median(turns[0]), statistics.median(turns[1])


def series(kind, objects=None):
    if kind == "slider wait":
        slider_wait_turns(int(objects))
        return
    import numpy as np

    import _corvtest
    import _pycorv
    _corvtest.WaitIdle()
    if kind == "register":
        first, last = marks(lambda i: _corvtest.Register(3, i + 1))  # stand-in objects 1 .. 40,000
        print(f"{first:8.2f} {last:8.2f}")
        return
    array = np.zeros((64, 64, 3), np.uint8)
    view_opens_us(array, 5)  # warm-up: the view window's class, fonts, first allocations
    views_first = view_opens_us(array)
    first, last = marks(lambda i: _pycorv.CreateBitmap(16, 16))
    views_last = view_opens_us(array)
    print(f"{first:8.2f} {last:8.2f} {views_first:8.2f} {views_last:8.2f}")


def row(label, first, last, unit="µs"):
    print(f"  {label:44s} first {first:8.2f} {unit}   40,000th {last:8.2f} {unit}   ratio {last / first:5.2f}")


def main():
    print(f"Registration cost with the registry empty and after {OBJECTS:,} objects "
          f"(median over batches of {BATCH} calls; goal: 40,000th <= 1.5 x first):")
    figures = {}
    for kind in ("register", "bitmaps"):
        out = subprocess.run([sys.executable, os.path.abspath(__file__), bench_module.BUILD_DIR, kind],
                             capture_output=True, text=True, check=True)
        figures[kind] = [float(value) for value in out.stdout.split()]
    row("registration alone (test module's Register)", *figures["register"])
    row("CreateBitmap(16, 16)", *figures["bitmaps"][:2])
    print("  image view of a 64 x 64 array opened (median of 50, before and after the bitmaps):")
    row("ImgView(array)", *figures["bitmaps"][2:])
    print(f"Event wait with a dev slider bound to a list among none and among {OBJECTS:,} bitmaps "
          f"(median over batches of {BATCH} rounds and turns; goal: among {OBJECTS:,} <= 1.5 x among none):")
    none, many = slider_wait_figures()
    print(f"  {'slider moved, click, GetEvent taking it':44s} none  {none:8.2f} µs   40,000   {many:8.2f} µs   "
          f"ratio {many / none:5.2f}")


if __name__ == "__main__":
    if len(sys.argv) > 2:
        series(*sys.argv[2:])
    else:
        main()

#!/usr/bin/python3.11
"""Timing of a long-running program's window cycle: a window is made (with a button, a slider and an
input box, or plain), then closed by the user's click on its close button, 2,000 times over. A
closed window keeps its id and its record for the life of the program, so what each cycle costs
shows whether the engine's work grows with the windows closed before.

Run after a build: /usr/bin/python3.11 bench/python/bench_window_cycles.py [build-dir]
(default: $CORV_BUILD_DIR or build). Reports the median cost of the 50 cycles up to the 100th and
up to the 2,000th; the cost at the 100th is the run's own reference. Goal: the 2,000th cycle
costs at most 1.5 x the 100th. Also reports the growth of the resident size per cycle between them.
"""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.join(ROOT, sys.argv[1] if len(sys.argv) > 1 else os.environ.get("CORV_BUILD_DIR", "build"))
MODULE_DIR = os.path.join(BUILD_DIR, "python")
os.environ.setdefault("CORV_DISPLAY", "headless")
sys.path.insert(0, MODULE_DIR)

import _corvtest  # noqa: E402
import _pycorv  # noqa: E402

CYCLES = 2000
MARKS = (100, 2000)  # the cycles whose cost is reported (median of the 50 cycles ending there)
SPAN = 50


def rss_kb():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def cycle(with_controls):
    window = _pycorv.NewWindow("cycle", width=320, height=200)
    if with_controls:
        _pycorv.WindowNewButton(window, "OK", 10, 10)
        _pycorv.WindowNewSlider(window, "Size", 10, 50, 150)
        _pycorv.WindowNewInputBox(window, 10, 100, 100)
    _corvtest.PressClose(window)


def run(with_controls):
    """Cost per cycle (ms) at each mark, and the resident size's growth per cycle (KB) between them."""
    costs, sizes = [], {}
    for n in range(1, CYCLES + 1):
        start = time.perf_counter()
        cycle(with_controls)
        costs.append((time.perf_counter() - start) * 1000)
        if n in MARKS:
            sizes[n] = rss_kb()
    at = {n: statistics.median(costs[n - SPAN:n]) for n in MARKS}
    growth = (sizes[MARKS[1]] - sizes[MARKS[0]]) / (MARKS[1] - MARKS[0])
    return at, growth


def series(with_controls):
    """One series in this interpreter, after a warm-up window (fonts, classes, first allocations)."""
    _corvtest.WaitIdle()
    window = _pycorv.NewWindow("warm-up", width=320, height=200)
    _pycorv.WindowNewButton(window, "OK", 10, 10)
    _corvtest.PressClose(window)
    at, growth = run(with_controls)
    first, last = at[MARKS[0]], at[MARKS[1]]
    print(f"100th {first:7.2f} ms   2,000th {last:7.2f} ms   ratio {last / first:5.2f}   "
          f"memory {growth:6.1f} KB a cycle")


def main():
    # Each series starts from a fresh engine (its own interpreter), so the first marks are not
    # already behind the other series' closed windows.
    print(f"Window made and closed by the user, {CYCLES:,} cycles "
          "(median of the 50 cycles ending at each mark; goal: 2,000th <= 1.5 x 100th):")
    for label, kind in (("button, slider and input box", "controls"), ("plain window", "plain")):
        out = subprocess.run([sys.executable, os.path.abspath(__file__), BUILD_DIR, kind],
                             capture_output=True, text=True, check=True)
        print(f"  {label:30s} {out.stdout.strip()}")


if __name__ == "__main__":
    if len(sys.argv) > 2:
        series(sys.argv[2] == "controls")
    else:
        main()

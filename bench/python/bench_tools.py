#!/usr/bin/python3.11
"""The Python tools against what users would do instead, in one run: 10,000 turtle steps of 5 px
with a turn after each, drawn by a turtle on a window against Python's own turtle module with
tracer(0) drawing the same path (left out when tkinter or a display is missing: run under
xvfb-run); an image view of a 4000 x 3000 RGB array opened until its first frame is drawn; the hit
test of a mouse region of 1,000 points after a mouse move.

Run after a build: xvfb-run -a /usr/bin/python3.11 bench/python/bench_tools.py [build-dir]
(default: $CORV_BUILD_DIR or build). Medians; the goals: the turtle at least 20x faster than
Python's turtle, the image view open in under 50 ms, the hit test in under 20 µs.
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "python"))
import bench_module  # noqa: E402,F401  (puts the build's module folder on sys.path, headless display)

import numpy as np  # noqa: E402

import _corvtest  # noqa: E402
import _pycorv as corv  # noqa: E402

STEPS, STEP, TURN = 10_000, 5, 7
ROUNDS = 7


def corv_turtle_path(window):
    def run():
        corv.WindowCls(window, "black")
        turtle = corv.WindowNewTurtleShell(window)
        corv.WinTurtleGenMixedValue(turtle, 4, 0)  # speed 0: no delay between steps
        for _ in range(STEPS):
            corv.WinTurtleGenMixedValue(turtle, 5, STEP)  # forward
            corv.WinTurtleGenMixedValue(turtle, 1, TURN)  # right
        # Each step is in the window's pixels when its call returns; one update shows them all, as
        # Python's turtle ends with one screen update. (The test driver's idle wait would add its
        # own polling pause of half a millisecond or more.)
        corv.WindowUpdate(window)
    return run


def tk_turtle_path():
    """Python's turtle drawing the same path with tracer(0), updated once at the end; None when
    tkinter or a display is missing."""
    try:
        import turtle
        screen = turtle.Screen()
    except Exception as error:  # no tkinter, or no display
        print(f"Python's turtle left out: {error}")
        return None
    screen.tracer(0)
    pen = turtle.Turtle()

    def run():
        pen.clear()
        pen.penup()
        pen.home()
        pen.pendown()
        for _ in range(STEPS):
            pen.forward(STEP)
            pen.right(TURN)
        screen.update()
    return run


def median_seconds(cases):
    """{case: median seconds of one run}; each round runs every case in turn, so a change of
    machine load reaches every case alike."""
    samples = {case: [] for case in cases}
    for _ in range(ROUNDS):
        for case, run in cases.items():
            start = time.perf_counter()
            run()
            samples[case].append(time.perf_counter() - start)
    return {case: statistics.median(times) for case, times in samples.items()}


def image_view_open(array):
    """Opens a view of the array and waits until its first frame is drawn; closes it after."""
    def run():
        view = corv.ImgView(array)
        _corvtest.WaitIdle()
        corv.ImgViewCloseWindow(view)
    return run


def region_hit_test():
    """Median seconds of the region's update after a mouse move it has not seen yet, from Python:
    the update call (the hit test) and the read of the highlight. 1,000 point entries in a grid;
    the mouse moves between the back-most two, so each hit test walks (nearly) every entry. A
    program's GetEvent runs the same update after the move's event; the median of the full round
    (the move delivered by the GUI thread, the update and the read) is given beside it."""
    window = corv.NewWindow("regions bench", width=820, height=520)
    region = corv.WindowGetMouseRegion(window)
    grid = np.array([[i % 40 * 20 + 10, i // 40 * 20 + 10, 8, 8] for i in range(1000)])
    assert corv.MouseRegionAddPoints(region, grid, True)
    hwnd = _corvtest.WindowHandle(window)
    update, highlight = corv.MouseRegionUpdatePoints, corv.MouseRegionGetCurrentHighlight
    hit_tests, rounds = [], []
    for i in range(2000):
        entry = i % 2
        _corvtest.MoveMouseTo(hwnd, 10 + 20 * entry, 10)
        _corvtest.WaitIdle()
        assert highlight(region, 0) != entry  # the region has not seen the move yet
        start = time.perf_counter()
        update(region, 0)
        hit = highlight(region, 0)
        hit_tests.append(time.perf_counter() - start)
        assert hit == entry
    for i in range(200):
        start = time.perf_counter()
        _corvtest.MoveMouseTo(hwnd, 10 + 20 * (i % 2), 10)
        _corvtest.WaitIdle()
        update(region, 0)
        hit = highlight(region, 0)
        rounds.append(time.perf_counter() - start)
        assert hit == i % 2
    return statistics.median(hit_tests), statistics.median(rounds)


def main():
    window = corv.NewWindow("turtle bench", width=800, height=800)
    cases = {"_pycorv turtle": corv_turtle_path(window)}
    tk = tk_turtle_path()
    if tk is not None:
        cases["Python's turtle, tracer(0)"] = tk
    turtle_times = median_seconds(cases)
    print(f"{STEPS} turtle steps of {STEP} px with turns (median of {ROUNDS}):")
    for case, seconds in turtle_times.items():
        print(f"  {case:32s} {seconds * 1000:9.1f} ms")
    if tk is not None:
        ratio = turtle_times["Python's turtle, tracer(0)"] / turtle_times["_pycorv turtle"]
        print(f"  ratio: {ratio:.1f}x faster (goal: at least 20x)")

    array = np.random.default_rng(1).integers(0, 256, (3000, 4000, 3), dtype=np.uint8)
    view_times = median_seconds({"ImgView 4000x3000": image_view_open(array)})
    print(f"image view of a 4000 x 3000 array to its first frame: "
          f"{view_times['ImgView 4000x3000'] * 1000:.1f} ms (goal: under 50 ms)")

    hit_test, full_round = region_hit_test()
    print(f"mouse region of 1,000 points, hit test after a mouse move: {hit_test * 1e6:.1f} µs "
          f"(goal: under 20 µs); move, GUI-thread update and read: {full_round * 1e6:.1f} µs")


if __name__ == "__main__":
    main()

#!/usr/bin/python3.11
"""The Python tools against what users would do instead, in one run: 10,000 turtle steps of 5 px
with a turn after each, drawn by a turtle on a window against Python's own turtle module with
tracer(0) drawing the same path (left out when tkinter or a display is missing: run under
xvfb-run); an image view of a 4000 x 3000 RGB array opened until its first frame is drawn.

Run after a build: xvfb-run -a /usr/bin/python3.11 bench/python/bench_tools.py [build-dir]
(default: $CORV_BUILD_DIR or build). Medians; the goals: the turtle at least 20x faster than
Python's turtle, the image view open in under 50 ms.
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
        _corvtest.WaitIdle()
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


if __name__ == "__main__":
    main()

#!/usr/bin/python3.11
"""Pictures from Python side by side with what users would do instead, in one run: a 1920 x 1080
RGB uint8 numpy array shown in a window until it is on the screen, against a numpy copy of it
(arr.copy()) and pygame's surfarray.blit_array onto a surface; BitmapGetMemory of a 1920 x 1080
bitmap; a filled polygon of 1,000 points against pycairo filling the same path. Libraries that are
not installed are left out.

The array is shown two ways, each call a new frame (two arrays in turn, so every pixel changes):
in a window that updates after every drawing call (auto-update "immediate": the call returns with
the frame on the screen), and in a window with auto-update off followed by WindowUpdate. The copy
copies the same frames. (In the updating window a whole large frame goes into the back buffer and
onto the screen in one pass shared by two threads, the caller and one helper; numpy's copy uses
one thread.)

The polygon is given to each library in the form that is fastest for it, made before the timing: to
_pycorv as an (n, 2) float64 array and as a list of (x, y) tuples, to pycairo as the list of tuples
(pycairo takes points one call at a time).

Run after a build: /usr/bin/python3.11 bench/python/bench_pictures.py [build-dir]
(default: $CORV_BUILD_DIR or build), headless; on a display (an X server of at least 1920 x 1080):
CORV_DISPLAY=sdl xvfb-run -a -s "-screen 0 1920x1200x24" /usr/bin/python3.11 bench/python/bench_pictures.py
Medians in microseconds per call, ratios as the median of each round's ratio, and the goals: the
array on the screen at most 2x the copy and no slower than pygame; BitmapGetMemory under 2 us; the
polygon at most 1.1x pycairo from the array and 1.3x from the list.
"""

import math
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

WIDTH, HEIGHT = 1920, 1080
ROUNDS = 9
SHOWN = "_pycorv WindowDisplayBitmap, updating window"
UPDATED = "_pycorv the same + WindowUpdate, auto-update off"


class Timings:
    """Microseconds per call of each case, round by round. Each round times every case in turn, so a
    change of machine load reaches every case of a round alike: a ratio is the median of the
    rounds' ratios."""

    def __init__(self, cases, calls):
        self.rounds = {case: [] for case in cases}
        for _ in range(ROUNDS):
            for case, call in cases.items():
                start = time.perf_counter()
                for _ in range(calls):
                    call()
                self.rounds[case].append((time.perf_counter() - start) / calls * 1e6)

    def __contains__(self, case):
        return case in self.rounds

    def us(self, case):
        return statistics.median(self.rounds[case])

    def ratio(self, case, reference):
        return statistics.median(a / b for a, b in zip(self.rounds[case], self.rounds[reference]))


def alternating(call, frames):
    """call(frame) with the frames in turn, one per call."""
    turn = [0]

    def next_frame():
        turn[0] ^= 1
        return call(frames[turn[0]])
    return next_frame


def picture_cases(frames):
    shown = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(shown, "immediate")
    held = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(held, "off")

    def show_then_update(frame):
        corv.WindowDisplayBitmap(held, frame)
        corv.WindowUpdate(held)
    # The same pixels as registered bitmaps: the blit to the screen without the array's conversion.
    from pycorv_standin import Bitmap
    bitmaps = [Bitmap(_corvtest.NewBitmap(WIDTH, HEIGHT, colour)) for colour in ((10, 20, 30), (200, 100, 0))]
    cases = {"numpy arr.copy()": alternating(lambda frame: frame.copy(), frames),
             SHOWN: alternating(lambda frame: corv.WindowDisplayBitmap(shown, frame), frames),
             UPDATED: alternating(show_then_update, frames),
             "  (registered bitmaps: no conversion)": alternating(
                 lambda bitmap: corv.WindowDisplayBitmap(shown, bitmap), bitmaps)}
    try:
        os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
        import pygame
        import pygame.surfarray
        surface = pygame.Surface((WIDTH, HEIGHT))
        columns = [np.ascontiguousarray(frame.transpose(1, 0, 2)) for frame in frames]  # (width, height, 3)
        cases["pygame surfarray.blit_array"] = alternating(
            lambda frame: pygame.surfarray.blit_array(surface, frame), columns)
    except ImportError:
        pass
    return cases


def polygon_cases(points):
    window = corv.NewWindow("bench", width=800, height=600)
    corv.WindowSetAutoUpdate(window, "off")
    as_list = [tuple(p) for p in points.tolist()]
    cases = {"_pycorv polygon from array": lambda: corv.WindowDrawPolygon(window, points, "red", 1),
             "_pycorv polygon from list": lambda: corv.WindowDrawPolygon(window, as_list, "red", 1)}
    try:
        import cairo
        surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 800, 600)
        ctx = cairo.Context(surface)
        first, rest = as_list[0], as_list[1:]

        def fill():
            ctx.set_source_rgb(1, 0, 0)
            ctx.move_to(*first)
            for x, y in rest:
                ctx.line_to(x, y)
            ctx.close_path()
            ctx.fill()
        cases["pycairo fill from the list"] = fill
    except ImportError:
        pass
    return cases


def report(title, timings, reference, goals):
    print(title)
    for case in timings.rounds:
        ratio = f"{timings.ratio(case, reference):7.2f}x" if reference in timings else ""
        print(f"  {case:50s}{timings.us(case):12.1f} us {ratio}")
    for text, value in goals:
        print(f"  {text}: {value}")
    print()


def main():
    rng = np.random.default_rng(1)
    frames = [rng.integers(0, 256, (HEIGHT, WIDTH, 3), dtype=np.uint8) for _ in range(2)]
    shown = Timings(picture_cases(frames), 20)
    copy = "numpy arr.copy()"
    goals = [("on the screen (updating window) / copy (goal at most 2x)", f"{shown.ratio(SHOWN, copy):.2f}x"),
             ("on the screen (auto-update off, WindowUpdate) / copy (goal at most 2x)", f"{shown.ratio(UPDATED, copy):.2f}x")]
    if "pygame surfarray.blit_array" in shown:
        goals.append(("on the screen (updating window) / pygame blit_array (goal at most 1x)",
                      f"{shown.ratio(SHOWN, 'pygame surfarray.blit_array'):.2f}x"))
    report(f"A {WIDTH} x {HEIGHT} RGB uint8 array, a new frame each call, median of {ROUNDS} rounds:", shown,
           copy, goals)

    bitmap = _corvtest.NewBitmap(WIDTH, HEIGHT)
    memory = Timings({"BitmapGetMemory": lambda: corv.BitmapGetMemory(bitmap)}, 20000)
    report(f"BitmapGetMemory of a {WIDTH} x {HEIGHT} bitmap:", memory, "BitmapGetMemory",
           [("goal under 2 us", f"{memory.us('BitmapGetMemory'):.2f} us")])

    angles = np.linspace(0, 2 * math.pi, 1000, endpoint=False)
    radii = 150 + 100 * np.sin(angles * 7)
    points = np.column_stack([400 + radii * np.cos(angles), 300 + radii * np.sin(angles)])
    polygons = Timings(polygon_cases(points), 200)
    goals = []
    cairo_case = "pycairo fill from the list"
    if cairo_case in polygons:
        goals = [("from array / pycairo (goal at most 1.1x)",
                  f"{polygons.ratio('_pycorv polygon from array', cairo_case):.2f}x"),
                 ("from list / pycairo (goal at most 1.3x)",
                  f"{polygons.ratio('_pycorv polygon from list', cairo_case):.2f}x")]
    report("A filled polygon of 1,000 points in 800 x 600:", polygons, cairo_case, goals)


if __name__ == "__main__":
    main()

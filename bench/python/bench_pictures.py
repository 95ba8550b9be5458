#!/usr/bin/python3.11
"""Pictures from Python side by side with what users would do instead, in one run: a 1920 x 1080
RGB uint8 numpy array shown in a window against a numpy copy of it (arr.copy()) and pygame's
surfarray.blit_array onto a surface; BitmapGetMemory of a 1920 x 1080 bitmap; a filled polygon of
1,000 points from an (n, 2) float64 array and from a list of tuples against pycairo filling the same
path built from the same array. Libraries that are not installed are left out.

Run after a build: /usr/bin/python3.11 bench/python/bench_pictures.py [build-dir]
(default: $CORV_BUILD_DIR or build). Medians in microseconds per call, and the ratios of the goals:
showing the array at most 2x the copy and no slower than pygame; BitmapGetMemory under 2 us; the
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


def median_us(cases, calls):
    """{case: median microseconds per call}; cases: {case: call}. Each round times every case in
    turn, so a change of machine load reaches every case alike."""
    samples = {case: [] for case in cases}
    for _ in range(ROUNDS):
        for case, call in cases.items():
            start = time.perf_counter()
            for _ in range(calls):
                call()
            samples[case].append((time.perf_counter() - start) / calls * 1e6)
    return {case: statistics.median(times) for case, times in samples.items()}


def picture_cases(array):
    window = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(window, "off")
    # The same pixels as a registered bitmap: the blit alone, without the array's conversion.
    from pycorv_standin import Bitmap
    bitmap = Bitmap(_corvtest.NewBitmap(WIDTH, HEIGHT))
    cases = {"numpy arr.copy()": array.copy,
             "_pycorv WindowDisplayBitmap": lambda: corv.WindowDisplayBitmap(window, array),
             "  (of a registered bitmap: blit only)": lambda: corv.WindowDisplayBitmap(window, bitmap)}
    try:
        os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
        import pygame
        import pygame.surfarray
        surface = pygame.Surface((WIDTH, HEIGHT))
        columns = np.ascontiguousarray(array.transpose(1, 0, 2))  # surfarray takes (width, height, 3)
        cases["pygame surfarray.blit_array"] = lambda: pygame.surfarray.blit_array(surface, columns)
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

        def fill():
            ctx.set_source_rgb(1, 0, 0)
            ctx.move_to(*points[0])
            for x, y in points[1:]:
                ctx.line_to(x, y)
            ctx.close_path()
            ctx.fill()
        cases["pycairo fill of the same path"] = fill
    except ImportError:
        pass
    return cases


def report(title, results, reference, goals):
    print(title)
    for case, us in results.items():
        ratio = f"{us / results[reference]:7.2f}x" if reference in results else ""
        print(f"  {case:36s}{us:12.1f} us {ratio}")
    for text, value in goals:
        print(f"  {text}: {value}")
    print()


def main():
    rng = np.random.default_rng(1)
    array = rng.integers(0, 256, (HEIGHT, WIDTH, 3), dtype=np.uint8)
    shown = median_us(picture_cases(array), 20)
    copy, show = shown["numpy arr.copy()"], shown["_pycorv WindowDisplayBitmap"]
    goals = [("show / copy (goal at most 2x)", f"{show / copy:.2f}x")]
    if "pygame surfarray.blit_array" in shown:
        goals.append(("show / pygame blit_array (goal at most 1x)",
                      f"{show / shown['pygame surfarray.blit_array']:.2f}x"))
    report(f"A {WIDTH} x {HEIGHT} RGB uint8 array, median of {ROUNDS} rounds:", shown, "numpy arr.copy()", goals)

    bitmap = _corvtest.NewBitmap(WIDTH, HEIGHT)
    memory = median_us({"BitmapGetMemory": lambda: corv.BitmapGetMemory(bitmap)}, 20000)
    report(f"BitmapGetMemory of a {WIDTH} x {HEIGHT} bitmap:", memory, "BitmapGetMemory",
           [("goal under 2 us", f"{memory['BitmapGetMemory']:.2f} us")])

    angles = np.linspace(0, 2 * math.pi, 1000, endpoint=False)
    radii = 150 + 100 * np.sin(angles * 7)
    points = np.column_stack([400 + radii * np.cos(angles), 300 + radii * np.sin(angles)])
    polygons = median_us(polygon_cases(points), 200)
    goals = []
    if "pycairo fill of the same path" in polygons:
        cairo_us = polygons["pycairo fill of the same path"]
        goals = [("from array / pycairo (goal at most 1.1x)", f"{polygons['_pycorv polygon from array'] / cairo_us:.2f}x"),
                 ("from list / pycairo (goal at most 1.3x)", f"{polygons['_pycorv polygon from list'] / cairo_us:.2f}x")]
    report("A filled polygon of 1,000 points in 800 x 600:", polygons, "pycairo fill of the same path", goals)


if __name__ == "__main__":
    main()

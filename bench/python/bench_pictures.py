#!/usr/bin/python3.11
"""Pictures from Python side by side with what users would do instead, in one run: a 1920 x 1080
RGB uint8 numpy array shown in a window, against a numpy copy of it (arr.copy()) and against what a
pygame program writes to show it (pygame.image.frombuffer and a blit, then display.flip on a
display); BitmapGetMemory of a 1920 x 1080 bitmap; a filled polygon of 1,000 points against pycairo
filling the same path. Libraries that are not installed are left out.

Each call shows a new frame (two arrays in turn, so every pixel changes). What each figure times:
- "until the call returns", in a window that updates after every drawing call (auto-update
  "immediate"): the frame goes into the window's back buffer and its surface (one pass shared by
  two threads, the caller and one helper; numpy's copy uses one thread). Headless that is all there
  is; on a display the display thread sends the surface to the X server later, at its next frame
  (at the display's pace), while the program goes on.
- the same in a window with auto-update off followed by WindowUpdate.
- on a display only, "until the X window shows it": the same call, then the X server asked for the
  frame's last pixel until it has it; and pygame's frombuffer + blit + display.flip timed the same
  way (its flip sends the frame to the X server before it returns).
- pygame's frombuffer + blit (onto a surface headless, onto the display surface without a flip on a
  display): the frame in pygame's surface, the counterpart of "until the call returns".

The polygon is given to each library in the form that is fastest for it, made before the timing: to
_pycorv as an (n, 2) float64 array and as a list of (x, y) tuples, to pycairo as the list of tuples
(pycairo takes points one call at a time).

Run after a build: /usr/bin/python3.11 bench/python/bench_pictures.py [build-dir]
(default: $CORV_BUILD_DIR or build), headless; on a display (an X server of at least 3840 x 2400,
so that the windows whose pixels are read lie side by side on the screen):
CORV_DISPLAY=sdl xvfb-run -a -s "-screen 0 3840x2400x24" /usr/bin/python3.11 bench/python/bench_pictures.py
Medians in microseconds per call, ratios as the median of each round's ratio, and the goals: the
array in the window (until the call returns) at most 2x the copy and no slower than pygame's
frombuffer + blit; BitmapGetMemory under 2 us; the polygon at most 1.1x pycairo from the array and
1.3x from the list.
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
import x_pixels  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
ROUNDS = 9
COPY = "numpy arr.copy()"
SHOWN = "_pycorv WindowDisplayBitmap, updating window: until the call returns"
UPDATED = "_pycorv the same + WindowUpdate, auto-update off"
PRESENTED = "_pycorv updating window: until the X window shows it"
PYGAME_BLIT = "pygame image.frombuffer + blit"
PYGAME_FLIP = "pygame frombuffer + blit + display.flip: until X shows it"
# Where the windows lie on a display: those whose pixels are read must not overlap anything.
PLACES = {PRESENTED: (0, 0), PYGAME_FLIP: (0, 1200), SHOWN: (1920, 0), UPDATED: (1920, 1200)}
SCREEN = (3840, 2400)
# The pixel each frame has at the right end of its first and last rows: the screen's bottom-right
# pixel of it whichever row the window shows at the bottom (the plain form shows row 0 there).
MARKS = [(1, 2, 3), (250, 251, 252)]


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


def presented(x_server, title, show, frames):
    """frame -> show(frame), then waits until the X window titled `title` shows the frame's last pixel
    (its mark at the bottom right); None when the window is not found."""
    window = 0
    give_up = time.perf_counter() + 10
    while not window and time.perf_counter() < give_up:
        window = x_server.window_titled(title)
        time.sleep(0.05)
    if not window:
        return None
    values = [x_pixels.rgb(mark) for mark in MARKS]
    # The client area is at the bottom, a strip of ours above it. A new window can still change its
    # size on the server after it is found: its size is read once the first frame shows at the
    # bottom right.
    show(frames[0])
    give_up = time.perf_counter() + 10
    while True:
        width, height = x_server.size(window)
        if x_server.pixel(window, width - 1, height - 1) == values[0]:
            break
        if time.perf_counter() > give_up:
            raise SystemExit(f"the X window titled {title!r} does not show the frame")
        time.sleep(0.05)

    def call(frame):
        show(frame)
        x_server.wait_for_pixel(window, width - 1, height - 1, values[0 if frame is frames[0] else 1])
    return call


def window(title, place, mode):
    """A window of the frame's size at `place` (None: where windows open)."""
    w = corv.NewWindow(title, width=WIDTH, height=HEIGHT, **({"at": place} if place else {}))
    corv.WindowSetAutoUpdate(w, mode)
    return w


def picture_cases(frames, x_server):
    places = PLACES if x_server else {}
    shown = window("bench shown", places.get(SHOWN), "immediate")
    held = window("bench held", places.get(UPDATED), "off")

    def show_then_update(frame):
        corv.WindowDisplayBitmap(held, frame)
        corv.WindowUpdate(held)
    # The same pixels as registered bitmaps: the blit to the screen without the array's conversion.
    from pycorv_standin import Bitmap
    bitmaps = [Bitmap(_corvtest.NewBitmap(WIDTH, HEIGHT, colour)) for colour in ((10, 20, 30), (200, 100, 0))]
    cases = {COPY: alternating(lambda frame: frame.copy(), frames),
             SHOWN: alternating(lambda frame: corv.WindowDisplayBitmap(shown, frame), frames),
             UPDATED: alternating(show_then_update, frames),
             "  the same with registered bitmaps (no conversion)": alternating(
                 lambda bitmap: corv.WindowDisplayBitmap(shown, bitmap), bitmaps)}
    if x_server:
        on_screen = window("bench presented", PLACES[PRESENTED], "immediate")
        call = presented(x_server, "bench presented", lambda frame: corv.WindowDisplayBitmap(on_screen, frame),
                         frames)
        if call is None:
            raise SystemExit("the window of the module is not on the X server: is CORV_DISPLAY=sdl set?")
        cases[PRESENTED] = alternating(call, frames)
    try:
        os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
        import pygame
    except ImportError:
        return cases

    def blit_onto(surface):
        return lambda frame: surface.blit(pygame.image.frombuffer(frame, (WIDTH, HEIGHT), "RGB"), (0, 0))
    if x_server:
        os.environ["SDL_VIDEO_WINDOW_POS"] = "%d,%d" % PLACES[PYGAME_FLIP]
        pygame.display.init()
        screen = pygame.display.set_mode((WIDTH, HEIGHT))
        pygame.display.set_caption("bench pygame")
        cases[PYGAME_BLIT] = alternating(blit_onto(screen), frames)

        def flip(frame):
            blit_onto(screen)(frame)
            pygame.display.flip()
        call = presented(x_server, "bench pygame", flip, frames)
        if call is not None:
            cases[PYGAME_FLIP] = alternating(call, frames)
    else:
        cases[PYGAME_BLIT] = alternating(blit_onto(pygame.Surface((WIDTH, HEIGHT))), frames)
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
        print(f"  {case:70s}{timings.us(case):10.1f} us {ratio}")
    for text, value in goals:
        print(f"  {text}: {value}")
    print()


def open_x_server():
    """The X server the module's windows are on, or None when it runs headless."""
    if os.environ.get("CORV_DISPLAY") == "headless" or not os.environ.get("DISPLAY"):
        return None
    x_server = x_pixels.XServer.open()
    if x_server is None:
        raise SystemExit("cannot reach the X server of $DISPLAY")
    return x_server


def main():
    x_server = open_x_server()
    if x_server and x_server.screen_size() < SCREEN:
        raise SystemExit(f"the windows read back need a screen of at least {SCREEN[0]} x {SCREEN[1]}")
    rng = np.random.default_rng(1)
    frames = [rng.integers(0, 256, (HEIGHT, WIDTH, 3), dtype=np.uint8) for _ in range(2)]
    for frame, mark in zip(frames, MARKS):
        frame[0, -1] = frame[-1, -1] = mark
    shown = Timings(picture_cases(frames, x_server), 20)
    goals = [("until the call returns (updating window) / copy (goal at most 2x)", f"{shown.ratio(SHOWN, COPY):.2f}x"),
             ("until the call returns (auto-update off, WindowUpdate) / copy (goal at most 2x)",
              f"{shown.ratio(UPDATED, COPY):.2f}x")]
    if PYGAME_BLIT in shown:
        goals.append(("until the call returns (updating window) / pygame frombuffer + blit (goal at most 1x)",
                      f"{shown.ratio(SHOWN, PYGAME_BLIT):.2f}x"))
    if PRESENTED in shown and PYGAME_FLIP in shown:
        goals.append(("until the X window shows it / pygame's the same (no goal: ours is sent at the "
                      "display thread's next frame)", f"{shown.ratio(PRESENTED, PYGAME_FLIP):.2f}x"))
    where = "on the X server of $DISPLAY" if x_server else "headless"
    report(f"A {WIDTH} x {HEIGHT} RGB uint8 array, a new frame each call, {where}, median of {ROUNDS} rounds:",
           shown, COPY, goals)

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

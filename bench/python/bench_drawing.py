#!/usr/bin/python3.11
"""The same drawing calls through _pycorv and through the libraries Python users would pick instead
(pycairo, pygame; Debian's python3-cairo and python3-pygame; a library that is missing is skipped),
into an 800 x 600 target, in one run: microseconds per call (median of several rounds, the
libraries taking turns within each round) and the ratio of _pycorv to each. Every case says the
geometry each library draws (caps, pen width, where the shape lies against the pixel grid), so a
ratio never mixes geometry with overhead. Then the module's call cost and import time
(bench_module.py).

Lines are drawn three ways: horizontal (the axis-aligned path of each library), slanted (80 across
and 60 down) and in random directions (a fixed seed: every library draws the same lines). Text is
the same face and size on each side, "Arial" at 16 pixels (_pycorv's `font="Arial,16"`, pycairo's
select_font_face and set_font_size, pygame's SysFont); before the timing each library writes the
text once onto black and the ink (the sum of the pixels' values) is compared with pycairo's: the
rows compare only while it agrees within 5%.

Run after a build: /usr/bin/python3.11 bench/python/bench_drawing.py [build-dir]
(default: $CORV_BUILD_DIR or build). Goals: a filled circle of radius 3 at most 0.8x pycairo and
1.0x pygame; radius 50 at most 0.6x pygame; each round-capped line at most 0.8x pycairo's
round-capped line; shown too: the horizontal line against pycairo's butt-capped line at whole
coordinates (its fastest case), goal 1.1x; the text at most 1.0x pycairo.
"""

import math
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench_module  # noqa: E402  (puts the build's module folder on sys.path, headless display)

import _pycorv as corv  # noqa: E402

WIDTH, HEIGHT = 800, 600
TEXT = "Twenty characters ok"  # 20 characters
FACE, SIZE = "Arial", 16  # pixels
CALLS, ROUNDS = 2000, 7
INK_TOLERANCE = 0.05


def per_call_us(libraries):
    """Microseconds per call, {library: {case: median over rounds}}; libraries: [(name, {case: draw})],
    draw(i) makes call i. Each round times every library's cases in turn, so a change of machine load
    during the run reaches every library alike."""
    samples = {name: {case: [] for case in cases} for name, cases in libraries}
    for _ in range(ROUNDS):
        for name, cases in libraries:
            for case, draw in cases.items():
                start = time.perf_counter()
                for i in range(CALLS):
                    draw(i)
                samples[name][case].append((time.perf_counter() - start) / CALLS * 1e6)
    return {name: {case: statistics.median(times) for case, times in cases.items()}
            for name, cases in samples.items()}


def x_of(i):
    return 60 + (i * 37) % (WIDTH - 120)


def y_of(i):
    return 60 + (i * 53) % (HEIGHT - 120)


def random_lines(count=4093, length=100):
    """Ends of lines of one length in random directions (a fixed seed), every line inside the target."""
    rng = random.Random(12345)
    lines = []
    for i in range(count):
        angle = rng.uniform(0, 2 * math.pi)
        x, y = 100 + (i * 37) % (WIDTH - 200), 100 + (i * 53) % (HEIGHT - 200)
        lines.append((x, y, x + round(length * math.cos(angle)), y + round(length * math.sin(angle))))
    return lines


# Line i of each course, (x0, y0, x1, y1) in whole pixels: horizontal, slanted, random directions.
RANDOM_LINES = random_lines()
LINES = {
    "horizontal": lambda i: (x_of(i), y_of(i), x_of(i) + 100, y_of(i)),
    "slanted": lambda i: (x_of(i) - 40, y_of(i) - 30, x_of(i) + 40, y_of(i) + 30),
    "random directions": lambda i: RANDOM_LINES[i % len(RANDOM_LINES)],
}


# _pycorv's whole coordinates are pixel centres; pycairo's and pygame's pixel corners, so pycairo
# draws the same geometry half a pixel further on.
CENTRE = 0.5

# case: {library: geometry it draws}
GEOMETRY = {
    "circle r=3": {"_pycorv": "centre on a pixel centre", "pycairo": "centre on a pixel centre (+0.5)",
                   "pygame": "gfxdraw filled + anti-aliased outline"},
    "circle r=50": {"_pycorv": "centre on a pixel centre", "pycairo": "centre on a pixel centre (+0.5)",
                    "pygame": "gfxdraw filled + anti-aliased outline"},
    "circle r=50, 50% opacity": {"_pycorv": "as above", "pycairo": "as above", "pygame": "as above, alpha 128"},
    "line, round caps": {"_pycorv": "100 px horizontal, width 2, round caps, on pixel centres",
                         "pycairo": "100 px horizontal, width 2, round caps, on pixel centres (+0.5)"},
    "line, butt caps at whole coordinates": {
        "_pycorv": "the same round-capped line as above",
        "pycairo": "100 px horizontal, width 2, butt caps, on pixel corners (rows filled exactly)",
        "pygame": "100 px horizontal, width 2, no anti-aliasing"},
    "line slanted, round caps": {"_pycorv": "100 px (80 across, 60 down), width 2, round caps",
                                 "pycairo": "the same, round caps (+0.5)",
                                 "pygame": "the same, width 2, no anti-aliasing"},
    "lines in random directions, round caps": {
        "_pycorv": "100 px, whole-pixel ends, width 2, round caps", "pycairo": "the same, round caps (+0.5)",
        "pygame": "the same, width 2, no anti-aliasing"},
    "text, 20 characters": {"_pycorv": f'font="{FACE},{SIZE}"',
                            "pycairo": f'select_font_face("{FACE}"), set_font_size({SIZE})',
                            "pygame": f'SysFont("{FACE}", {SIZE}), render anti-aliased + blit'},
}
LINE_CASES = {"horizontal": "line, round caps", "slanted": "line slanted, round caps",
              "random directions": "lines in random directions, round caps"}
TEXT_CASE = "text, 20 characters"


def pycorv_cases():
    w = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(w, "off")  # drawing only: no copy to the screen per call
    corv.WindowCls(w, "black")
    red = (220, 40, 40)

    def line(ends):
        def draw(i):
            x0, y0, x1, y1 = ends(i)
            corv.WindowDrawLine(w, x0, y0, x1, y1, red, pensize=2)
        return draw

    font = f"{FACE},{SIZE}"
    cases = {
        "circle r=3": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 3, red, False),
        "circle r=50": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False),
        "circle r=50, 50% opacity": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False,
                                                                     opacity=50),
        # The window's lines have round caps: one call stands against both of pycairo's lines.
        "line, butt caps at whole coordinates": line(LINES["horizontal"]),
        TEXT_CASE: lambda i: corv.WindowWriteXY(w, x_of(i), y_of(i), TEXT, font=font),
    }
    cases.update({case: line(LINES[course]) for course, case in LINE_CASES.items()})
    return cases


def pycorv_ink():
    """The ink of the text written once in white on black."""
    import _corvtest
    w = corv.NewWindow("ink", width=400, height=60)
    corv.WindowCls(w, "black")
    corv.WindowWriteXY(w, 10, 10, TEXT, font=f"{FACE},{SIZE}")
    _, _, pixels = _corvtest.Pixels(w)
    _corvtest.DestroyWindow(w)
    return sum(pixels)


def pycairo_cases():
    try:
        import cairo
    except ImportError:
        return {}
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    ctx.select_font_face(FACE)
    ctx.set_font_size(SIZE)

    def circle(r, alpha):
        def draw(i):
            ctx.set_source_rgba(220 / 255, 40 / 255, 40 / 255, alpha)
            ctx.arc(x_of(i) + CENTRE, y_of(i) + CENTRE, r, 0, 6.283185307179586)
            ctx.fill()
        return draw

    def line(ends, cap, offset):
        def draw(i):
            x0, y0, x1, y1 = ends(i)
            ctx.set_source_rgb(220 / 255, 40 / 255, 40 / 255)
            ctx.set_line_width(2)
            ctx.set_line_cap(cap)
            ctx.move_to(x0 + offset, y0 + offset)
            ctx.line_to(x1 + offset, y1 + offset)
            ctx.stroke()
        return draw

    def text(i):
        ctx.set_source_rgb(1, 1, 1)
        ctx.move_to(x_of(i), y_of(i))
        ctx.show_text(TEXT)

    cases = {"circle r=3": circle(3, 1.0), "circle r=50": circle(50, 1.0),
             "circle r=50, 50% opacity": circle(50, 0.5),
             "line, butt caps at whole coordinates": line(LINES["horizontal"], cairo.LINE_CAP_BUTT, 0),
             TEXT_CASE: text}
    cases.update({case: line(LINES[course], cairo.LINE_CAP_ROUND, CENTRE) for course, case in LINE_CASES.items()})
    return cases


def pycairo_ink():
    import cairo
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 400, 60)
    ctx = cairo.Context(surface)
    ctx.select_font_face(FACE)
    ctx.set_font_size(SIZE)
    ctx.set_source_rgb(1, 1, 1)
    ctx.move_to(10, 30)
    ctx.show_text(TEXT)
    surface.flush()
    data = surface.get_data()
    return sum(data) - sum(data[3::4])  # the colour bytes, not the unused fourth


def pygame_cases():
    try:
        os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
        import pygame
        import pygame.gfxdraw
    except ImportError:
        return {}
    pygame.font.init()
    surface = pygame.Surface((WIDTH, HEIGHT))
    font = pygame.font.SysFont(FACE, SIZE)

    def aa_circle(r, alpha):
        colour = (220, 40, 40, alpha)
        def draw(i):
            pygame.gfxdraw.filled_circle(surface, x_of(i), y_of(i), r, colour)
            pygame.gfxdraw.aacircle(surface, x_of(i), y_of(i), r, colour)
        return draw

    def line(ends):
        def draw(i):
            x0, y0, x1, y1 = ends(i)
            pygame.draw.line(surface, (220, 40, 40), (x0, y0), (x1, y1), 2)
        return draw

    def text(i):
        surface.blit(font.render(TEXT, True, (255, 255, 255)), (x_of(i), y_of(i)))

    return {"circle r=3": aa_circle(3, 255), "circle r=50": aa_circle(50, 255),
            "circle r=50, 50% opacity": aa_circle(50, 128),
            "line, butt caps at whole coordinates": line(LINES["horizontal"]),
            "line slanted, round caps": line(LINES["slanted"]),
            "lines in random directions, round caps": line(LINES["random directions"]),
            TEXT_CASE: text}


def pygame_ink():
    import pygame
    rendered = pygame.font.SysFont(FACE, SIZE).render(TEXT, True, (255, 255, 255), (0, 0, 0))
    return sum(pygame.image.tostring(rendered, "RGB"))


def text_ink(names):
    """{library: ink of the text / pycairo's}, for the libraries given besides pycairo."""
    if "pycairo" not in names:
        return {}
    reference = pycairo_ink()
    inks = {"_pycorv": pycorv_ink}
    if "pygame" in names:
        inks["pygame"] = pygame_ink
    return {name: ink() / reference for name, ink in inks.items()}


def main():
    libraries = [("_pycorv", pycorv_cases()), ("pycairo", pycairo_cases()), ("pygame", pygame_cases())]
    libraries = [(name, cases) for name, cases in libraries if cases]
    results = per_call_us(libraries)
    names = [name for name, _ in libraries]
    print(f"Drawing into {WIDTH} x {HEIGHT}, us per call (median of {ROUNDS} x {CALLS} calls, "
          "the libraries in turn within each round):")
    print(f"  {'call':38s}" + "".join(f"{name:>10s}" for name in names) +
          "".join(f"{'/' + name:>10s}" for name in names[1:]))
    for case in GEOMETRY:
        row = [results[name].get(case) for name in names]
        if row[0] is None:
            continue
        cells = "".join(f"{v:10.2f}" if v is not None else f"{'n/a':>10s}" for v in row)
        ratios = "".join(f"{row[0] / v:9.2f}x" if v else f"{'n/a':>10s}" for v in row[1:])
        print(f"  {case:38s}{cells}{ratios}")
        for name in names:
            if results[name].get(case) is not None:
                print(f"      {name}: {GEOMETRY[case][name]}")
    inks = text_ink(names)
    if inks:
        print(f"  Ink of the text against pycairo's (the text rows compare within {INK_TOLERANCE:.0%}):")
        for name, ratio in inks.items():
            verdict = "agrees" if abs(ratio - 1) <= INK_TOLERANCE else "DIFFERS: the text row does not compare"
            print(f"      {name}: {ratio:.3f}x, {verdict}")
    missing = [name for name in ("pycairo", "pygame") if name not in names]
    if missing:
        print(f"  (not installed, skipped: {', '.join(missing)})")
    print()
    bench_module.main()


if __name__ == "__main__":
    main()

#!/usr/bin/python3.11
"""The same drawing calls through _pycorv and through the libraries Python users would pick instead
(pycairo, pygame; Debian's python3-cairo and python3-pygame; a library that is missing is skipped),
into an 800 x 600 target, in one run: microseconds per call (median of several rounds, the
libraries taking turns within each round) and the ratio of _pycorv to each. Every case says the
geometry each library draws (caps, pen width, where the shape lies against the pixel grid), so a
ratio never mixes geometry with overhead. Then the module's call cost and import time
(bench_module.py).

Run after a build: /usr/bin/python3.11 bench/python/bench_drawing.py [build-dir]
(default: $CORV_BUILD_DIR or build). Goals: a filled circle of radius 3 at most 0.8x pycairo and
1.0x pygame; radius 50 at most 0.6x pygame; the round-capped line at most 0.8x pycairo's
round-capped line; shown too: the same line against pycairo's butt-capped line at whole
coordinates (its fastest case), goal 1.1x.
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench_module  # noqa: E402  (puts the build's module folder on sys.path, headless display)

import _pycorv as corv  # noqa: E402

WIDTH, HEIGHT = 800, 600
TEXT = "Twenty characters ok"  # 20 characters
CALLS, ROUNDS = 2000, 7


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
    "line, round caps": {"_pycorv": "100 px, width 2, round caps, on pixel centres",
                         "pycairo": "100 px, width 2, round caps, on pixel centres (+0.5)"},
    "line, butt caps at whole coordinates": {
        "_pycorv": "the same round-capped line as above",
        "pycairo": "100 px, width 2, butt caps, on pixel corners (rows filled exactly)",
        "pygame": "100 px, width 2, no anti-aliasing"},
    "text, 20 characters": {"_pycorv": "Arial 16", "pycairo": "Arial 16", "pygame": "default font 22"},
}


def pycorv_cases():
    w = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(w, "off")  # drawing only: no copy to the screen per call
    corv.WindowCls(w, "black")
    red = (220, 40, 40)

    def line(i):
        corv.WindowDrawLine(w, x_of(i), y_of(i), x_of(i) + 100, y_of(i), red, pensize=2)

    return {
        "circle r=3": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 3, red, False),
        "circle r=50": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False),
        "circle r=50, 50% opacity": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False,
                                                                     opacity=50),
        # The window's lines have round caps: one call stands against both of pycairo's lines.
        "line, round caps": line,
        "line, butt caps at whole coordinates": line,
        "text, 20 characters": lambda i: corv.WindowWriteXY(w, x_of(i), y_of(i), TEXT),
    }


def pycairo_cases():
    try:
        import cairo
    except ImportError:
        return {}
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    ctx.select_font_face("Arial")
    ctx.set_font_size(16)

    def circle(r, alpha):
        def draw(i):
            ctx.set_source_rgba(220 / 255, 40 / 255, 40 / 255, alpha)
            ctx.arc(x_of(i) + CENTRE, y_of(i) + CENTRE, r, 0, 6.283185307179586)
            ctx.fill()
        return draw

    def line(cap, offset):
        def draw(i):
            ctx.set_source_rgb(220 / 255, 40 / 255, 40 / 255)
            ctx.set_line_width(2)
            ctx.set_line_cap(cap)
            ctx.move_to(x_of(i) + offset, y_of(i) + offset)
            ctx.line_to(x_of(i) + 100 + offset, y_of(i) + offset)
            ctx.stroke()
        return draw

    def text(i):
        ctx.set_source_rgb(1, 1, 1)
        ctx.move_to(x_of(i), y_of(i))
        ctx.show_text(TEXT)

    return {"circle r=3": circle(3, 1.0), "circle r=50": circle(50, 1.0),
            "circle r=50, 50% opacity": circle(50, 0.5),
            "line, round caps": line(cairo.LINE_CAP_ROUND, CENTRE),
            "line, butt caps at whole coordinates": line(cairo.LINE_CAP_BUTT, 0),
            "text, 20 characters": text}


def pygame_cases():
    try:
        os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
        import pygame
        import pygame.gfxdraw
    except ImportError:
        return {}
    pygame.font.init()
    surface = pygame.Surface((WIDTH, HEIGHT))
    font = pygame.font.Font(None, 22)

    def aa_circle(r, alpha):
        colour = (220, 40, 40, alpha)
        def draw(i):
            pygame.gfxdraw.filled_circle(surface, x_of(i), y_of(i), r, colour)
            pygame.gfxdraw.aacircle(surface, x_of(i), y_of(i), r, colour)
        return draw

    def line(i):
        pygame.draw.line(surface, (220, 40, 40), (x_of(i), y_of(i)), (x_of(i) + 100, y_of(i)), 2)

    def text(i):
        surface.blit(font.render(TEXT, True, (255, 255, 255)), (x_of(i), y_of(i)))

    return {"circle r=3": aa_circle(3, 255), "circle r=50": aa_circle(50, 255),
            "circle r=50, 50% opacity": aa_circle(50, 128), "line, butt caps at whole coordinates": line,
            "text, 20 characters": text}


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
    missing = [name for name in ("pycairo", "pygame") if name not in names]
    if missing:
        print(f"  (not installed, skipped: {', '.join(missing)})")
    print()
    bench_module.main()


if __name__ == "__main__":
    main()

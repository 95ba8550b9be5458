#!/usr/bin/python3.11
"""The same drawing calls through _pycorv and through the libraries Python users would pick instead
(pycairo, pygame; Debian's python3-cairo and python3-pygame), into an 800 x 600 target, in one run:
microseconds per call (median of several rounds, the libraries taking turns within each round) and
the ratio of _pycorv to each. Then the module's call cost and import time (bench_module.py).

Run after a build: /usr/bin/python3.11 bench/python/bench_drawing.py [build-dir]
(default: $CORV_BUILD_DIR or build). Goals: _pycorv at most 1.5x pycairo for a filled circle of
radius 3 and 1.1x for radius 50 and for lines; stretch: radius 50 no slower than pygame's
anti-aliased circle.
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


def pycorv_cases():
    w = corv.NewWindow("bench", width=WIDTH, height=HEIGHT)
    corv.WindowSetAutoUpdate(w, "off")  # drawing only: no copy to the screen per call
    corv.WindowCls(w, "black")
    red = (220, 40, 40)
    cases = {
        "circle r=3": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 3, red, False),
        "circle r=50": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False),
        "circle r=50, 50% opacity": lambda i: corv.WindowDrawCircle(w, x_of(i), y_of(i), 50, red, False,
                                                                     opacity=50),
        "text, 20 characters": lambda i: corv.WindowWriteXY(w, x_of(i), y_of(i), TEXT),
    }
    if hasattr(corv, "WindowDrawLine"):
        def line(i):
            corv.WindowDrawLine(w, x_of(i), y_of(i), x_of(i) + 100, y_of(i), red, pensize=2)
        # The window's lines always have round caps: pycairo draws the same line both ways.
        cases["line 100 px, 2 px wide"] = line
        cases["line, round caps"] = line
    return cases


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
            ctx.arc(x_of(i), y_of(i), r, 0, 6.283185307179586)
            ctx.fill()
        return draw

    def line(cap):
        def draw(i):
            ctx.set_source_rgb(220 / 255, 40 / 255, 40 / 255)
            ctx.set_line_width(2)
            ctx.set_line_cap(cap)
            ctx.move_to(x_of(i), y_of(i))
            ctx.line_to(x_of(i) + 100, y_of(i))
            ctx.stroke()
        return draw

    def text(i):
        ctx.set_source_rgb(1, 1, 1)
        ctx.move_to(x_of(i), y_of(i))
        ctx.show_text(TEXT)

    return {"circle r=3": circle(3, 1.0), "circle r=50": circle(50, 1.0),
            "circle r=50, 50% opacity": circle(50, 0.5),
            "line 100 px, 2 px wide": line(cairo.LINE_CAP_BUTT),
            "line, round caps": line(cairo.LINE_CAP_ROUND),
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
            "circle r=50, 50% opacity": aa_circle(50, 128), "line 100 px, 2 px wide": line,
            "text, 20 characters": text}


def main():
    libraries = [("_pycorv", pycorv_cases()), ("pycairo", pycairo_cases()), ("pygame", pygame_cases())]
    results = per_call_us(libraries)
    cases = list(pycairo_cases() or pycorv_cases())
    print(f"Drawing into {WIDTH} x {HEIGHT}, us per call (median of {ROUNDS} x {CALLS} calls; "
          "pygame: gfxdraw anti-aliased circle, 2 px line without anti-aliasing; "
          "pycairo's first line with butt caps, its second with round caps as _pycorv draws both):")
    print(f"  {'call':28s}" + "".join(f"{name:>10s}" for name, _ in libraries) +
          f"{'/pycairo':>10s}{'/pygame':>10s}")
    for case in cases:
        row = [results[name].get(case) for name, _ in libraries]
        cells = "".join(f"{v:10.2f}" if v is not None else f"{'n/a':>10s}" for v in row)
        ratios = "".join(f"{row[0] / v:9.2f}x" if row[0] is not None and v else f"{'n/a':>10s}" for v in row[1:])
        print(f"  {case:28s}{cells}{ratios}")
    print()
    bench_module.main()


if __name__ == "__main__":
    main()

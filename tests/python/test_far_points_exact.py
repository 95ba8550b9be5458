"""Straight shapes at any finite coordinates: a shape with a point past the drawable range is cut in
double precision before its numbers are narrowed, so what shows in the window is what the exact
shape (the one the caller's numbers give) shows there: past the float range, past the int range in
a list, and with far ends whose floats would miss the line by pixels. Each far shape is compared
with its twin, the same shape cut by hand (exactly, with fractions) a few thousand pixels out.
Rotation and gradients take the uncut shape's centre and ends; the miter point of a vertex just
outside the window still shows; huge circles are placed by their doubles, fast ones too."""

import math
import os
import re
from fractions import Fraction

import numpy as np
import pytest

import _corvtest
import _pycorv
from conftest import ROOT
from windows import Image, drawn, near, new_window

BLACK, RED, BLUE = (0, 0, 0), (255, 0, 0), (0, 0, 255)
CENTRE = (25, 25)
OUT = 5000  # where the twins are cut: past every cap and join, well inside the drawable range


@pytest.fixture(scope="module")
def small_window():
    return new_window("far points, exact", width=50, height=50)


@pytest.fixture
def s(small_window):
    _pycorv.WindowCls(small_window, "black")
    return small_window


def alike(a, b, tolerance=24):
    """Two images the same up to anti-aliasing: a near line goes through the coverage rasteriser, a
    far one through Cairo, whose edge pixels differ by a few levels (an edge 0.1 pixel off differs by
    about 25)."""
    return all(abs(p - q) <= tolerance for p, q in zip(a.data, b.data))


def cut(a, b, out=OUT, centre=CENTRE):
    """The part of the exact line from a to b (points of doubles) within `out` pixels of the window's
    centre along the line: its ends moved in where they lie further."""
    (ax, ay), (bx, by) = [(Fraction(x), Fraction(y)) for x, y in (a, b)]
    dx, dy = bx - ax, by - ay
    largest = max(abs(dx), abs(dy))
    ux, uy = float(dx / largest), float(dy / largest)
    ux, uy = Fraction(ux / math.hypot(ux, uy)), Fraction(uy / math.hypot(ux, uy))
    # The foot of the centre on the line, exactly.
    t = ((centre[0] - ax) * dx + (centre[1] - ay) * dy) / (dx * dx + dy * dy)
    fx, fy = ax + t * dx, ay + t * dy
    def at(point):
        along = max(-out, min(out, (point[0] - fx) * ux + (point[1] - fy) * uy))
        return float(fx + along * ux), float(fy + along * uy)
    return at((ax, ay)), at((bx, by))


def cut_polygon(points):
    """A closed polygon with each edge cut as `cut` does, joined where the cut moved a corner."""
    result = []
    for a, b in zip(points, points[1:] + points[:1]):
        start, end = cut(a, b)
        result += [start, end]
    return result


def floats(points):
    return np.array(points, np.float64)


def tilted(r, slope=0.41, through=(25.5, 25.25)):
    """The ends of a line through `through` of the given slope, r out on each side."""
    x, y = through
    return (x - r, y - slope * r), (x + r, y + slope * r)


# Each far shape with its twin: (far drawing, twin drawing, a pixel the twin covers).
def line(a, b, **keywords):
    return lambda w: _pycorv.WindowDrawLine(w, a[0], a[1], b[0], b[1], "red", **keywords)


def twin_line(a, b, **keywords):
    return line(*cut(a, b), **keywords)


def polygon(points, kind, **keywords):
    return lambda w: _pycorv.WindowDrawPolygon(w, points, "red", kind, **keywords)


def turned(draw):
    """draw in a world moved to the window's centre and turned by 30 degrees."""
    def in_turned_world(w):
        _pycorv.DrawTranslateTransform(w, *CENTRE)
        _pycorv.DrawRotateTransform(w, 30)
        try:
            draw(w)
        finally:
            _pycorv.DrawResetTransform(w)
    return in_turned_world


EXP_SAMPLE = ((10, 60), (30, -4.8e43))  # the next sample of a scaled exp plot
LEVEL_1E308 = ((-1e308, 25), (1e308, 25))
TILTED_1E9 = tilted(1e9)
TILTED_2_52 = tilted(2.0 ** 52)
TILTED_1E300 = tilted(1e300, slope=0.5, through=(0, 0))
LIST_CORNERS = [(0, 0), (0, 10), (4e9, 2e9)]
WHOLE_CORNERS = [(0, 0), (0, 10), (4_000_000_000, 2_000_000_000)]  # ints past the int32 range
WHOLE_TILTED = ((25 - 10**12, 25 - 41 * 10**10), (25 + 10**12, 25 + 41 * 10**10))
HIGH_CORNER = [(0, 0), (50, 0), (25, 1e39)]
TALL_TRIANGLE = [(10, 10), (40, 10), (25.5, 3e40)]
BAND = [(25 - 1e12, 20), (25 + 1e12, 20), (25 + 1e12, 30), (25 - 1e12, 30)]

TWINS = {
    "line to a point past the float range": (
        line(*EXP_SAMPLE, pensize=3), twin_line(*EXP_SAMPLE, pensize=3), (10, 40)),
    "level line from -1e308 to 1e308": (
        line(*LEVEL_1E308, pensize=3), twin_line(*LEVEL_1E308, pensize=3), (40, 25)),
    "slanted line with ends 1e9 out": (
        line(*TILTED_1E9, pensize=3), twin_line(*TILTED_1E9, pensize=3), (25, 25)),
    "slanted line with ends 2^52 out": (
        line(*TILTED_2_52, pensize=3), twin_line(*TILTED_2_52, pensize=3), (25, 25)),
    "slanted line with ends 1e300 out": (
        line(*TILTED_1E300, pensize=3), twin_line(*TILTED_1E300, pensize=3), (40, 20)),
    "filled polygon with a corner past the float range": (
        polygon(floats(HIGH_CORNER), 1), polygon(floats(cut_polygon(HIGH_CORNER)), 1), (25, 40)),
    "list polygon with a corner past the int range": (
        polygon(LIST_CORNERS, 1), polygon(floats(cut_polygon(LIST_CORNERS)), 1), (40, 22)),
    "list polygon with whole-number corners past the int range": (
        polygon(WHOLE_CORNERS, 1), polygon(floats(cut_polygon(WHOLE_CORNERS)), 1), (40, 22)),
    "line with whole-number ends past the int range": (
        line(*WHOLE_TILTED, pensize=3), twin_line(*WHOLE_TILTED, pensize=3), (25, 25)),
    "triangle with whole-number and int64 corners past the int range": (
        lambda w: _pycorv.WindowDrawTriangle(w, (25, 10), (10**12, 10**12), np.array([-10**12, 10**12]),
                                             "red", False),
        polygon(floats(cut_polygon([(25, 10), (10**12, 10**12), (-10**12, 10**12)])), 1), (25, 40)),
    "rectangle whose whole-number size is past the int range": (
        lambda w: _pycorv.WindowDrawRectangle(w, 10, 20, 3_000_000_000, 3_000_000_000, "red", False),
        lambda w: _pycorv.WindowDrawRectangle(w, 10, 20, OUT, OUT, "red", False), (40, 40)),
    "rectangle of int sides past what floats hold": (
        lambda w: _pycorv.WindowDrawRectangle(w, -2_000_000_000, 10, 2_000_000_025, 30, "red", False),
        lambda w: _pycorv.WindowDrawRectangle(w, -500, 10, 525, 30, "red", False), (20, 20)),
    "triangle outline with a corner past the float range": (
        lambda w: _pycorv.WindowDrawTriangle(w, *TALL_TRIANGLE, "red", True, pensize=3),
        polygon(floats(cut_polygon(TALL_TRIANGLE)), 0, pensize=3), (25, 10)),
    "band turned about its centre": (
        polygon(floats(BAND), 1, angle=30), polygon(floats(cut_polygon(BAND)), 1, angle=30), (25, 25)),
    "line in a moved and turned world": (
        turned(line((-1e300, 0), (1e300, 0), pensize=3)), turned(line((-OUT, 0), (OUT, 0), pensize=3)),
        (25, 25)),
}


@pytest.mark.parametrize("shape", TWINS)
def test_far_shapes_land_where_their_exact_shape_does(s, shape):
    far_draw, twin_draw, covered = TWINS[shape]
    far, twin = drawn(s, far_draw), drawn(s, twin_draw)
    assert near(twin.at(*covered), RED)
    assert alike(far, twin)


def test_miter_point_of_a_vertex_just_outside_shows_with_far_ends(s):
    # A pen 20 wide mitred at a 14-degree vertex 50 pixels above the window, its arms going up: the
    # join's point reaches some 30 pixels down into the window, and nothing else shows there.
    def spike(r):
        half = math.radians(7)
        points = [(25 - r * math.sin(half), -50 - r * math.cos(half)), (25, -50),
                  (25 + r * math.sin(half), -50 - r * math.cos(half))]
        return polygon(floats(points), 10, pensize=20)
    far, twin = drawn(s, spike(1e8)), drawn(s, spike(1000))
    assert near(twin.at(25, 20), RED) and near(twin.at(25, 40), BLACK) and twin.count(RED) > 100
    assert alike(far, twin)


def test_gradient_is_laid_from_the_ends_of_the_whole_shape(s):
    # A box from y = -1e12 to 3e9, red at its top and blue at its bottom: the window, near the bottom,
    # is nearly all blue (its gradient runs from 2 pixels above the box to 2 below).
    _pycorv.WindowDrawRectangle(s, 0, -1e12, 50, 1e12 + 3e9, "red,blue", False)
    t = (25 + 1e12 + 2) / (1e12 + 3e9 + 4)
    assert near(Image(s).at(25, 25), (255 * (1 - t), 0, 255 * t), 3)


def circle_bezier_midpoint(cx, cy, r):
    """The middle of the first quarter of a circle drawn as four quarter Béziers (from the rightmost
    point, clockwise), from the control points as the drawing computes them in doubles."""
    k = 4.0 / 3.0 * (math.sqrt(2.0) - 1)
    kr = k * r
    p = [(cx + r, cy), (cx + r, cy + kr), (cx + kr, cy + r), (cx, cy + r)]
    x = sum(Fraction(c) * Fraction(px) for c, (px, _) in zip((1, 3, 3, 1), p)) / 8
    y = sum(Fraction(c) * Fraction(py) for c, (_, py) in zip((1, 3, 3, 1), p)) / 8
    return float(x), float(y)


@pytest.mark.parametrize("radius", [1e9, 1e11])
def test_huge_circles_are_placed_by_their_doubles(s, radius):
    # The leftmost point at x = 25: the circle fills the window from there on, as a box does.
    circle = drawn(s, lambda w: _pycorv.WindowDrawCircle(w, 25 + radius, 25, radius, "red", False))
    box = drawn(s, lambda w: _pycorv.WindowDrawRectangle(w, 25, -OUT, 2 * OUT, 2 * OUT, "red", False))
    assert near(box.at(30, 25), RED) and alike(circle, box)
    # A quarter's middle, where the Bézier strays from the true circle, at (25, 25): the edge there
    # runs at 45 degrees, the inside up and to the left.
    mx, my = circle_bezier_midpoint(0, 0, radius)
    cx, cy = 25 - mx, 25 - my
    x, y = circle_bezier_midpoint(cx, cy, radius)
    image = drawn(s, lambda w: _pycorv.WindowDrawCircle(w, cx, cy, radius, "red", False))
    assert abs(x - 25) < 1e-3 and abs(y - 25) < 1e-3
    for py in range(50):
        for px in range(50):
            if abs(px + py - 50) > 1:
                assert near(image.at(px, py), RED if px + py < 50 else BLACK), (px, py)


def test_fast_circle_wider_than_the_int_range_draws_its_visible_part(s):
    # A radius of 1.5e9 makes a box of 3e9 pixels; its leftmost column is x = 25.
    radius = 1_500_000_000
    _pycorv.WindowDrawCircleFast(s, 24 + radius, 24, radius, "red", 1)
    image = Image(s)
    assert [image.at(x, 25) for x in (24, 25, 26)] == [BLACK, RED, BLACK]
    _pycorv.WindowCls(s, "black")
    _pycorv.WindowDrawFilledCircleFast(s, 24 + radius, 24, radius, "red", "red", 1)
    assert Image(s).count(RED, box=(25, 0, 25, 50), tolerance=0) == 25 * 50
    assert Image(s).count(BLACK, box=(0, 0, 25, 50), tolerance=0) == 25 * 50


def reference_plot():
    """The code of the reference's plotting example (exp, tan with NaN gaps, a line from far ends)."""
    with open(os.path.join(ROOT, "docs", "python.md"), encoding="utf-8") as f:
        blocks = re.findall(r"^```python\n(.*?)^```", f.read(), re.MULTILINE | re.DOTALL)
    return next(block for block in blocks if "WindowDrawLineSegments(w, rows" in block)


def inked(image):
    """The pixels a stroke darkened, at (x, y)."""
    return {(x, y) for y in range(image.height) for x in range(image.width)
            if min(image.at(x, y)) < 160}


def test_the_reference_plot_draws_the_exact_curves():
    # The twin draws each segment of the plot between rows that are numbers, cut by hand near the
    # window, and the grey line the same way; the strokes of the two are the same to a pixel. A
    # stroke across a gap of tan, or a line narrowed from its far ends, misses by far more.
    code = reference_plot()
    plotted = {}
    exec(code, plotted)
    window, centre = plotted["w"], (200, 150)
    plot = Image(window)
    _pycorv.WindowCls(window, "white")
    def segments(rows, colour):
        for a, b in zip(rows, rows[1:]):
            if all(map(math.isfinite, (*a, *b))):
                (ax, ay), (bx, by) = cut(a, b, centre=centre)
                _pycorv.WindowDrawLine(window, ax, ay, bx, by, colour, 2)
    for f, colour in [(lambda x: math.exp(40 * x), "tomato"),
                      (lambda x: math.tan(x) if abs(math.cos(x)) > 1e-3 else math.nan, "royalblue")]:
        segments([(200 + 50 * x, 150 - 50 * f(x)) for x in np.linspace(-4, 4, 801)], colour)
    (ax, ay), (bx, by) = cut((200 - 1e12, 150 - 0.3e12), (200 + 1e12, 150 + 0.3e12), centre=centre)
    _pycorv.WindowDrawLine(window, ax, ay, bx, by, "gray")
    twin = Image(window)
    _corvtest.DestroyWindow(window)
    drawn_plot, drawn_twin = inked(plot), inked(twin)
    assert len(drawn_twin) > 1500
    def strays(these, those):
        return sorted(p for p in these
                      if not any((p[0] + dx, p[1] + dy) in those for dx in (-1, 0, 1) for dy in (-1, 0, 1)))
    assert strays(drawn_plot, drawn_twin) == [] and strays(drawn_twin, drawn_plot) == []

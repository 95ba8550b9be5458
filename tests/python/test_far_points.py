"""Shapes with points far outside the window (past the 4,194,304 pixels the drawing can take as
they are): straight shapes draw their visible part as their near twins do, with the same pen, caps
and joins and no cap at a cut end; far polygons fill exactly what they cover in the window; far
curves draw up to their limit; points that are not finite still draw nothing."""

import math

import numpy as np
import pytest

import _pycorv
from windows import Image, drawn, near, new_window

BLACK, RED = (0, 0, 0), (255, 0, 0)
FAR = 1e8


@pytest.fixture(scope="module")
def small_window():
    return new_window("far points", width=50, height=50)


@pytest.fixture
def s(small_window):
    """A 50 x 50 window, cleared to black for each test."""
    _pycorv.WindowCls(small_window, "black")
    return small_window


def toward(near_point, far_point, length=500):
    """The point `length` pixels from near_point on its way to far_point: a near twin's end."""
    (x0, y0), (x1, y1) = near_point, far_point
    d = math.hypot(x1 - x0, y1 - y0)
    return (x0 + (x1 - x0) * length / d, y0 + (y1 - y0) * length / d)


def alike(a, b, tolerance=12):
    """Two images the same up to anti-aliasing: the rasteriser samples a pixel row holding a
    corner (such as where a far edge is cut) more finely than one without."""
    return all(abs(p - q) <= tolerance for p, q in zip(a.data, b.data))


def points(*xy):
    return np.array(xy, np.float64)  # a float array keeps fractions (a list would truncate them)


# Each far shape and its near twin: the same edges in the window, ends and far corners a few hundred
# pixels out (past every cap) instead of 10^8. Every one covers the window's centre.
TWINS = {
    "line down to 1e8": (
        lambda w, r: _pycorv.WindowDrawLine(w, 25, 0, 25, r, "red"), FAR),
    "line across from -3e7 to 3e7": (
        lambda w, r: _pycorv.WindowDrawLine(w, -r, 25, r, 25, "red"), 3e7),
    "filled rectangle 1e7 wide": (
        lambda w, r: _pycorv.WindowDrawRectangle(w, 0, 0, r, r, "red", False), 1e7),
    "rectangle outline with its corner in the window": (
        lambda w, r: _pycorv.WindowDrawRectangle(w, 25, 25, r, r, "red", True, pensize=5), 1e7),
    "thick line with round caps, one end far": (
        lambda w, r: _pycorv.WindowDrawLine(w, 25, 25, 25, r, "red", pensize=11, linecaps="round"), FAR),
    "thick line with arrow caps, both ends far": (
        lambda w, r: _pycorv.WindowDrawLine(w, -r, 25, r, 25, "red", pensize=7, linecaps="arrow"), FAR),
    # Through (24, 24): its ends are exact floats.
    "slanted line with diamond caps": (
        lambda w, r: _pycorv.WindowDrawLine(w, 24 - r, 24 - r / 2, 24 + r, 24 + r / 2, "red", pensize=5,
                                            linecaps="diamondanchor"), FAR),
}


@pytest.mark.parametrize("shape", TWINS)
def test_far_shapes_draw_as_their_near_twins(s, shape):
    draw, reach = TWINS[shape]
    far = drawn(s, lambda w: draw(w, reach))
    twin = drawn(s, lambda w: draw(w, 400))
    assert near(twin.at(25, 25), RED)
    assert alike(far, twin)


# Polygons and polylines with far corners, and their twins cut by hand: each far corner moved in
# along its edges (a closed polygon's far corner becomes two points, one on each edge).
SLANTED = [(-3e7, -1e7), (60, 10), (10, 45)]
POLYGON_TWINS = {
    "triangle with a vertex at y = 1e8": (
        1, [(0, 0), (50, 0), (25, FAR)], [(0, 0), (50, 0), toward((50, 0), (25, FAR)), toward((0, 0), (25, FAR))],
        {}),
    "slanted polygon": (
        1, SLANTED, [toward(SLANTED[2], SLANTED[0]), toward(SLANTED[1], SLANTED[0]), SLANTED[1], SLANTED[2]], {}),
    "polyline with a join in the window": (
        10, [(25, -FAR), (25, 25), (FAR, 40)], [(25, -500), (25, 25), toward((25, 25), (FAR, 40))],
        {"pensize": 7}),
}


@pytest.mark.parametrize("shape", POLYGON_TWINS)
def test_far_polygons_draw_as_polygons_cut_by_hand(s, shape):
    figure, corners, cut, keywords = POLYGON_TWINS[shape]
    far = drawn(s, lambda w: _pycorv.WindowDrawPolygon(w, points(*corners), "red", figure, **keywords))
    twin = drawn(s, lambda w: _pycorv.WindowDrawPolygon(w, points(*cut), "red", figure, **keywords))
    assert near(twin.at(25, 25), RED)
    assert alike(far, twin)


def winding(polygon, x, y):
    total = 0
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        if (ay <= y) != (by <= y) and ax + (y - ay) * (bx - ax) / (by - ay) > x:
            total += 1 if by > ay else -1
    return total


def distance_to_edge(polygon, x, y):
    best = math.inf
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
    return best


def test_far_star_fills_exactly_its_odd_regions_in_the_window(s):
    # A five-pointed star of radius 1e8 crossing itself, placed so that two of its edges cross in
    # the window: regions of winding numbers 0, 1 and 2 meet there; the filled polygon fills the
    # odd ones (pixel centres lie on whole coordinates).
    tips = [(FAR * math.sin(i * 4 * math.pi / 5), -FAR * math.cos(i * 4 * math.pi / 5)) for i in range(5)]
    (x0, y0), (x1, y1), (x3, y3), (x4, y4) = tips[0], tips[1], tips[3], tips[4]
    t = ((x3 - x0) * (y4 - y3) - (y3 - y0) * (x4 - x3)) / ((x1 - x0) * (y4 - y3) - (y1 - y0) * (x4 - x3))
    cx, cy = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
    star = np.array([(x - cx + 21.3, y - cy + 27.6) for x, y in tips], np.float32)
    polygon = [(float(x), float(y)) for x, y in star]  # what the drawing receives
    _pycorv.WindowDrawPolygon(s, star, "red", 1)
    image = Image(s)
    seen = set()
    for y in range(50):
        for x in range(50):
            if distance_to_edge(polygon, x, y) < 1:
                continue
            number = winding(polygon, x, y)
            seen.add(number)
            assert near(image.at(x, y), RED if number % 2 else BLACK), (x, y)
    assert {0, 1, 2} <= seen


def test_steep_plot_keeps_its_segments_next_to_the_pole(s):
    # y = -0.25 / x around x = 0 (25 pixels a unit), with samples 1e-9 from the pole: the segments
    # there run 2.5e8 pixels down on the left and up on the right, through the window.
    xs = [-1.0, -0.5, -0.2, -0.1, -1e-9]
    left = [(25 + 25 * x, 25 - 0.25 / x) for x in xs]
    right = [(50 - x, 50 - y) for x, y in left]
    for branch in (left, right):
        _pycorv.WindowDrawPolygon(s, points(*branch), "red", 10, pensize=3)
    image = Image(s)
    assert near(image.at(22, 45), RED) and near(image.at(28, 5), RED)
    assert near(image.at(28, 45), BLACK) and near(image.at(22, 5), BLACK)


def test_far_circle_draws_its_edge_up_to_the_limit_of_curves(s):
    radius = 2 ** 26  # the top of the circle lies at y = 24 exactly
    _pycorv.WindowDrawCircle(s, 25, 24 + radius, radius, "red", False)
    image = Image(s)
    assert all(near(image.at(x, 26), RED) and near(image.at(x, 22), BLACK) for x in range(50))
    _pycorv.WindowCls(s, "black")
    _pycorv.WindowDrawCircle(s, 25, 24 + radius, radius, "red", True)
    image = Image(s)
    assert near(image.at(25, 24), RED, 100) and near(image.at(25, 30), BLACK) and near(image.at(25, 18), BLACK)
    # Past 2^40 pixels a curve is left out, as a shape with a point that is not finite is.
    _pycorv.WindowCls(s, "black")
    _pycorv.WindowDrawCircle(s, 25, 24 + 2e12, 2e12, "red", False)
    assert Image(s).count(BLACK, tolerance=0) == 2500


@pytest.mark.parametrize("draw", [
    lambda w: _pycorv.WindowDrawLine(w, 25, 0, 25, math.inf, "red"),
    lambda w: _pycorv.WindowDrawLine(w, 25, 0, math.nan, 50, "red"),
    lambda w: _pycorv.WindowDrawPolygon(w, points((0, 0), (50, 0), (25, math.inf)), "red", 1),
], ids=["line to infinity", "line to NaN", "polygon with an infinite corner"])
def test_points_that_are_not_finite_still_draw_nothing(s, draw):
    draw(s)
    assert Image(s).count(BLACK, tolerance=0) == 2500


# The fast (GDI) shapes take whole pixels up to the ends of the int range.
FAST_TWINS = {
    "diagonal line": (lambda w, r: _pycorv.WindowDrawLineFast(w, -r, -r, r, r, "red", 1)),
    "level line": (lambda w, r: _pycorv.WindowDrawLineFast(w, -r, 25, r, 25, "red", 1)),
    "wide diagonal line": (lambda w, r: _pycorv.WindowDrawLineFast(w, -r, -r, r, r, "red", 3)),
}


@pytest.mark.parametrize("shape", FAST_TWINS)
def test_fast_lines_from_the_ends_of_the_int_range_draw_as_their_near_twins(s, shape):
    draw = FAST_TWINS[shape]
    far = drawn(s, lambda w: draw(w, 2_000_000_000))
    twin = drawn(s, lambda w: draw(w, 400))
    assert twin.at(25, 25) == RED
    assert far.data == twin.data


def test_fast_triangle_with_a_far_corner_fills_the_window(s):
    _pycorv.WindowDrawFilledTriangleFast(s, (0, 0), (50, 0), (25, 2_000_000_000), "red", "red", 1)
    assert Image(s).count(RED, tolerance=0) == 2500

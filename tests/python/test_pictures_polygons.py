"""Figures of many points: the twelve point-list figures from lists and numpy arrays, their
point-count warnings and reader errors, and polylines with a colour per segment."""

import math

import numpy as np
import pytest

import _pycorv
from windows import Image, attribute_warnings, near

BLACK, RED, GREEN, BLUE, WHITE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)


def drawn(window, points, figure, **keywords):
    _pycorv.WindowCls(window, "black")
    result = _pycorv.WindowDrawPolygon(window, points, "yellow", figure, **keywords)
    return result, Image(window).data


SEVEN = [(40, 40), (120, 30), (200, 60), (220, 150), (150, 200), (60, 190), (30, 120)]
ROUND = [(160 + 90 * math.cos(a), 120 + 90 * math.sin(a)) for a in np.linspace(0, 2 * math.pi, 250, endpoint=False)]


@pytest.mark.parametrize("figure", range(12))
def test_every_figure_gives_the_same_pixels_from_a_list_and_from_arrays(w, figure):
    result, from_list = drawn(w, SEVEN, figure)
    assert result is True
    assert any(from_list)  # something was drawn
    for array in (np.array(SEVEN, np.float64), np.array(SEVEN, np.int32), np.array(SEVEN, np.int64),
                  np.array(SEVEN, np.float32), np.asfortranarray(np.array(SEVEN, np.float64)),
                  np.array([[x, y, 99] for x, y in SEVEN], np.uint32)[:, :2]):
        assert drawn(w, array, figure) == (True, from_list)


def test_heap_sized_point_lists_draw_like_arrays(w):
    integral = [(int(x), int(y)) for x, y in ROUND]
    assert drawn(w, integral, 1) == drawn(w, np.array(integral, np.float64), 1)
    assert drawn(w, ROUND, 1) == drawn(w, np.trunc(np.array(ROUND)), 1)  # list floats are truncated
    assert drawn(w, ROUND[:150], 0) == drawn(w, np.trunc(np.array(ROUND[:150])), 0)


def test_filled_polygon_covers_its_inside(w):
    _pycorv.WindowDrawPolygon(w, np.array([(20, 20), (120, 20), (120, 100), (20, 100)], float), "red", 1)
    image = Image(w)
    assert image.at(70, 60) == RED and image.at(150, 60) == BLACK


# (figure, points, warning): nothing is drawn and the call returns True.
COUNT_WARNINGS = [
    (0, 2, "Polygons require at least 3 points. 2 points were given."),
    (-3, 1, "Polygons require at least 3 points. 1 points were given."),
    (1, 0, "Polygons require at least 3 points. 0 points were given."),
    (2, 5, "Beziers require two control points for each point that is not the last point. 5 points were given."),
    (3, 2, "Beziers require at least 4 points. 2 points were given.Beziers require two control points for each "
           "point that is not the last point. 2 points were given."),
    (4, 4, "Beziers require one control point for each point that is not the last point. 4 points were given."),
    (5, 1, "Quadratic Beziers require at least 3 points. 1 points were given."),
    (6, 0, "No Points were given for Curve function"),
    (9, 0, "No Points were given for Closed Curve function"),
    (14, 0, "No Points were given for Draw Lines or Fill Lines) function"),
]


@pytest.mark.parametrize("figure,count,text", COUNT_WARNINGS)
def test_point_counts_outside_the_rule_warn_and_draw_nothing(w, figure, count, text):
    for points in (SEVEN[:count], np.array(SEVEN[:count], float).reshape(count, 2)):
        result, warnings = attribute_warnings(lambda: _pycorv.WindowDrawPolygon(w, points, "red", figure))
        assert (result, warnings) == (True, [f"DrawPolygon(): {text}"])
        assert Image(w).ink_box(BLACK) is None


READER_ERRORS = [
    (tuple(SEVEN), 0, "Location values for Polygonmust be an (x,y) list or array of integer or float values."),
    ("points", 2, "Location values for Beziersmust be an (x,y) list or array of integer or float values."),
    (SEVEN[:2] + [5], 0, "Polygon location value inside of a list must be an (x,y) location list or tuple."),
    ([(1, 2), (3,), (4, 5)], 10, "Draw Lines location value inside of a list must be an (x,y) location list or "
                                 "tuple."),
    ([(1, 2), ("a", 3), (4, 5)], 0, "Polygon location value inside of a list must be an (x,y) location list or "
                                    "tuple."),
    (np.zeros((3, 1)), 0, "Polygon location array must have at least two entries (X and Y values) for each "
                          "member."),
    (np.zeros(6), 11, "Fill Lines location array must have at least two entries (X and Y values) for each member."),
    (np.zeros((3, 2), np.int16), 4, "Quad Beziers Location array must be of type integer or float (specifically "
                                    "one of float32,float64,int,unsigned int, long, or unsigned long)."),
    (np.zeros((3, 2), object), 0, "Polygon Location array must be of type integer or float (specifically one of "
                                  "float32,float64,int,unsigned int, long, or unsigned long)."),
    (np.zeros((3, 2), np.float16), 6, "Curve Location array must be of type integer or float (specifically one of "
                                      "float32,float64,int,unsigned int, long, or unsigned long)."),
]


@pytest.mark.parametrize("points,figure,text", READER_ERRORS)
def test_unreadable_points_raise_and_draw_nothing(w, points, figure, text):
    with pytest.raises(AttributeError) as raised:
        _pycorv.WindowDrawPolygon(w, points, "red", figure)
    assert str(raised.value) == text
    assert Image(w).ink_box(BLACK) is None


def test_non_finite_points(w):
    # A list's coordinates are ints (NaN 0, infinities saturated); an array's stay floats, and a
    # figure with a non-finite point is not drawn.
    with_nan = [(math.nan, 20), (100, 20), (100, 100)]
    assert drawn(w, with_nan, 1) == drawn(w, [(0, 20), (100, 20), (100, 100)], 1)
    for bad in (math.nan, math.inf, -math.inf):
        result, pixels = drawn(w, np.array([(bad, 20), (100, 20), (100, 100)]), 1)
        assert result is True and not any(pixels)
    assert drawn(w, [(math.inf, 20), (100, 20), (100, 100)], 1)[0] is True


class Emptying:
    """An integer-like coordinate whose index empties the lists it was told of: Python code that runs
    in the middle of reading the points."""

    def __init__(self, value, *lists):
        self.value, self.lists = value, lists

    def __index__(self):
        for emptied in self.lists:
            emptied.clear()
        return self.value


def test_points_whose_reading_empties_the_lists_raise_and_never_read_freed_items(w):
    # The outer list and the point itself are emptied by the first coordinate: the reader must not
    # read the items it had counted before, for the polygons and for the fast triangle's vertices.
    for figure in (0, 1, 10):
        points = [[10, 10], [100, 10], [100, 100]] + [(i, i) for i in range(300)]
        points[0][0] = Emptying(10, points, points[0])
        with pytest.raises(AttributeError, match="location value inside of a list"):
            _pycorv.WindowDrawPolygon(w, points, "red", figure)
    vertex = [0, 0]
    vertex[0] = Emptying(5, vertex)
    with pytest.raises(AttributeError, match="^Bad Format"):
        _pycorv.WindowDrawTriangleFast(w, vertex, (50, 5), (5, 50), "red", None, 1)
    assert Image(w).ink_box(BLACK) is None
    # An index that changes nothing reads as its value.
    triangle = [(20, 20), (100, 20), (100, 100)]
    assert drawn(w, [(Emptying(20), 20)] + triangle[1:], 1) == drawn(w, triangle, 1)


def test_polygon_keywords_and_argument_checks(w):
    _pycorv.WindowDrawPolygon(w, [(20, 20), (120, 20), (70, 100)], "red", 0, pensize=9)
    assert near(Image(w).at(70, 20), RED, 40)
    with pytest.raises(AttributeError, match=r"Not Enough Parameters"):
        _pycorv.WindowDrawPolygon(w, SEVEN, "red")
    with pytest.raises(IndexError):
        _pycorv.WindowDrawPolygon(10**6, SEVEN, "red", 0)


# ---- Line segments ----

STEPS = np.array([(10, 40), (60, 40), (110, 40), (160, 40), (210, 40)], np.float64)
COLOURS = np.array([WHITE, RED, GREEN, BLUE, WHITE], np.uint8)


def colour_at(window, x, y=40):
    return Image(window).at(x, y)


@pytest.mark.parametrize("locations", [STEPS, STEPS.astype(np.int32), STEPS.astype(np.int64),
                                       STEPS.astype(np.float32)], ids=["float64", "int32", "int64", "float32"])
@pytest.mark.parametrize("colours", [COLOURS, COLOURS.astype(np.float64), COLOURS.astype(np.int64),
                                     COLOURS.astype(np.uint16), COLOURS.astype(np.int8)],
                         ids=["uint8", "float64", "int64", "uint16", "int8"])
def test_each_segment_takes_the_colour_of_its_end_point(w, locations, colours):
    assert _pycorv.WindowDrawLineSegments(w, locations, colours, 0, 5) is False
    assert [colour_at(w, x) for x in (35, 85, 135, 185)] == [RED, GREEN, BLUE, WHITE]
    assert colour_at(w, 5) == BLACK and colour_at(w, 235) == BLACK


def test_without_a_colour_array_every_segment_takes_the_base_colour(w):
    _pycorv.WindowDrawLineSegments(w, STEPS, None, 0, 5, "red")
    assert [colour_at(w, x) for x in (35, 185)] == [RED, RED]
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawLineSegments(w, STEPS, [1, 2, 3], 0, 5)  # not an array: no colours per segment
    assert colour_at(w, 85) == WHITE


def test_array_size_limits_the_segments(w):
    ten = np.array([(10 + 20 * i, 40) for i in range(10)], float)
    eight = np.tile(np.array([[0, 255, 0]], np.uint8), (8, 1))
    with pytest.raises(AttributeError, match=r"^When the Array Size is not specified, the Location and Color data "
                                             r"must be the same size\.$"):
        _pycorv.WindowDrawLineSegments(w, ten, eight, 0, 5)
    assert Image(w).ink_box(BLACK) is None
    _pycorv.WindowDrawLineSegments(w, ten, eight, 8.7, 5)
    assert colour_at(w, 145) == GREEN and colour_at(w, 165) == BLACK  # seven segments: up to x = 150
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawLineSegments(w, ten, eight, -4, 5) is False
    assert Image(w).ink_box(BLACK) is None


SEGMENT_ERRORS = [
    ([(1, 2), (3, 4)], None, 0, "Location value must be an array of (x,y) values (float or integer)."),
    (np.zeros(4), None, 0, "Location array must have at least two entries (X and Y values) for each member."),
    (np.zeros((3, 2), np.int16), None, 0, "Location array must be of type integer or float (specifically one of "
                                          "float32,float64,int,unsigned int, long, or unsigned long)."),
    (STEPS, COLOURS[:, :2], 0, "Location array must have at least 3 entries (Red,Green, and Blue) for each "
                               "member."),
    (STEPS, COLOURS.astype(bool), 0, "Color array must be of type byte, integer or float (specifically one "
                                            "of float32,float64,int,unsigned int, long, or unsigned long,byte, or "
                                            "unsigned byte)."),
    (STEPS, COLOURS.astype(object), 0, "Color array must be of type byte, integer or float (specifically one of "
                                       "float32,float64,int,unsigned int, long, or unsigned long,byte, or unsigned "
                                       "byte)."),
    (STEPS, COLOURS[:3], 4, "Color Array is smaller than the specified array size ('ArraySize')."),
    (STEPS, None, 6, "Location Array is smaller than the specified array size ('ArraySize')."),
]


@pytest.mark.parametrize("locations,colours,size,text", SEGMENT_ERRORS)
def test_segment_checks_raise_their_texts(w, locations, colours, size, text):
    with pytest.raises(AttributeError) as raised:
        _pycorv.WindowDrawLineSegments(w, locations, colours, size, 1)
    assert str(raised.value) == text
    assert Image(w).ink_box(BLACK) is None


def test_a_single_location_draws_nothing_and_checks_no_colours(w):
    assert _pycorv.WindowDrawLineSegments(w, STEPS[:1], np.zeros(2, object), 0, 1) is True
    assert _pycorv.WindowDrawLineSegments(w, STEPS[:0], None, 0, 1) is True
    assert Image(w).ink_box(BLACK) is None

"""Shape drawing on windows, as a person sees it: each shape filled and outlined at its place, in
its colour given in each form, with keyword options; bad values raise their exact texts and draw
nothing."""

import functools
import math
import time
import warnings

import numpy as np
import pytest

from pycorv_standin import RgbColor
from windows import Image, attribute_warnings, near, new_window

import _corvtest
import _pycorv

BLACK, WHITE, RED, GREEN, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255)


# Each shape drawn filled around (100, 100): a point inside, a point outside, the point at the
# middle that an outline leaves empty, and the result the function returns.
SHAPES = {
    "circle": (lambda w, c, o: _pycorv.WindowDrawCircle(w, 100, 100, 40, c, o), False),
    "ellipse": (lambda w, c, o: _pycorv.WindowDrawEllipse(w, 100, 100, 60, 30, c, o), False),
    "rectangle": (lambda w, c, o: _pycorv.WindowDrawRectangle(w, 60, 60, 80, 80, c, o), False),
    "triangle": (lambda w, c, o: _pycorv.WindowDrawTriangle(w, (60, 140), (140, 140), (100, 50), c, o), True),
    "quadrangle": (lambda w, c, o: _pycorv.WindowDrawQuadrangle(w, [60, 60], [140, 60], [150, 140], [50, 140],
                                                                c, o), True),
    "bezier": (lambda w, c, o: _pycorv.WindowDrawBezier(w, (40, 140), (60, 20), (140, 20), (160, 140), c, o),
               True),
    "quad bezier": (lambda w, c, o: _pycorv.WindowDrawQuadBezier(w, (40, 140), (100, 0), (160, 140), c, o),
                    True),
}
INSIDE, OUTSIDE, MIDDLE = (100, 115), (250, 200), (100, 110)


@pytest.mark.parametrize("shape", SHAPES)
def test_filled_and_outlined_shapes(w, shape):
    draw, result = SHAPES[shape]
    assert draw(w, "red", False) is result
    image = Image(w)
    assert near(image.at(*INSIDE), RED) and near(image.at(*OUTSIDE), BLACK)
    _pycorv.WindowCls(w, "black")
    assert draw(w, (0, 255, 0), True) is result
    image = Image(w)
    assert near(image.at(*MIDDLE), BLACK) and image.count(GREEN, tolerance=60) > 40


@pytest.mark.parametrize("outline", [False, 1, None, "yes"])
def test_only_exactly_true_draws_the_outline(w, outline):
    _pycorv.WindowDrawCircle(w, 100, 100, 40, "red", outline)
    assert near(Image(w).at(100, 100), RED)


@pytest.mark.parametrize("colour", [
    "blue", (0, 0, 255), [0, 0, 255], np.array([0, 0, 255], dtype=np.uint8), np.array([0, 0, 255]),
    RgbColor(0, 0, 255),
])
def test_colour_forms(w, colour):
    _pycorv.WindowDrawCircle(w, 100, 100, 30, colour, False)
    assert near(Image(w).at(100, 100), BLUE)


def test_rectangle_defaults_to_white(w):
    _pycorv.WindowDrawRectangle(w, 10, 10, 50, 50, None, False)
    assert near(Image(w).at(30, 30), WHITE)


def left_edge_ink(w):
    """How much of the row through the centre is covered left of the middle, in pixels."""
    image = Image(w)
    return sum(image.at(x, 100)[0] for x in range(50, 100)) / 255


def test_float_coordinates_draw_at_sub_pixel_places(w):
    # Half a pixel to the right leaves half a pixel less ink on the left half of the row.
    _pycorv.WindowDrawCircle(w, 100, 100, 40, "white", False)
    whole = left_edge_ink(w)
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawCircle(w, 100.5, 100, 40.0, "white", False)
    shifted = left_edge_ink(w)
    assert abs((whole - shifted) - 0.5) < 0.25


def test_opacity_pensize_rotation_and_gradients(w):
    _pycorv.WindowCls(w, "white")
    _pycorv.WindowDrawRectangle(w, 20, 20, 60, 60, "blue", False, opacity=128)
    r, g, b = Image(w).at(50, 50)
    assert 100 < r < 160 and b > 240  # blue at opacity 128 of 255 over white

    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawCircle(w, 100, 100, 50, "red", True, pensize=1)
    thin = Image(w).count(RED, tolerance=80)
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawCircle(w, 100, 100, 50, "red", True, pensize=9)
    assert Image(w).count(RED, tolerance=80) > 4 * thin

    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawRectangle(w, 60, 60, 80, 80, "red", False, angle=45)
    image = Image(w)
    assert near(image.at(100, 100), RED)
    assert near(image.at(63, 63), BLACK)    # a corner of the unrotated square is empty now
    assert near(image.at(100, 48), RED)     # and a corner of the diamond sticks out above it

    _pycorv.WindowCls(w, "black")
    for colour, keywords in [("red", {"gradientcolor": (0, 0, 255)}), ("red,blue", {})]:
        _pycorv.WindowCls(w, "black")
        _pycorv.WindowDrawRectangle(w, 0, 0, 200, 100, colour, False, **keywords)
        image = Image(w)
        ends = {image.at(2, 50), image.at(197, 50), image.at(100, 2), image.at(100, 97)}
        assert any(near(c, RED, 40) for c in ends) and any(near(c, BLUE, 40) for c in ends)


@pytest.mark.parametrize("call, text", [
    (lambda w: _pycorv.WindowDrawCircle(w, 1, 2, 3, "red"), "Not Enough Parameters. Pycorv::DrawCircle"
     "(id,iX,iY,radius,color,open/closed)."),
    (lambda w: _pycorv.WindowDrawCircle(w, "1", 2, 3, "red", False), "X and Y values must be either integer or "
     "float values."),
    (lambda w: _pycorv.WindowDrawCircle(w, 1, 2, None, "red", False), "Radius value must be an integer or "
     "float value."),
    (lambda w: _pycorv.WindowDrawEllipse(w, 1, 2, 3, [], "red", False), "Radius values must be an integer or "
     "float value."),
    (lambda w: _pycorv.WindowDrawRectangle(w, 1, 2, 3, "4", "red", False), "Width and Height values must be "
     "an integer or float value."),
    (lambda w: _pycorv.WindowDrawTriangle(w, (1, 2), (3, 4), 5, "red", False), "p1,p2,p3 need to be (x,y) "
     "list or tuple values (may be float or int vlaues)."),
    (lambda w: _pycorv.WindowDrawQuadrangle(w, (1, 2), (3, 4), (5, 6), (7,), "red", False), "p1,p2,p3,p4 need "
     "to be (x,y) list or tuple values (may be float or int vlaues)."),
])
def test_bad_values_raise_and_draw_nothing(w, call, text):
    with pytest.raises(AttributeError) as error:
        call(w)
    assert str(error.value) == text
    assert Image(w).ink_box(BLACK) is None


def test_numpy_and_bool_numbers(w):
    _pycorv.WindowDrawCircle(w, np.int32(100), np.int64(100), 30, "red", False)
    _pycorv.WindowDrawCircle(w, True, 1, 1, "blue", False)  # bools count as ints
    assert near(Image(w).at(100, 100), RED)


def test_non_finite_values_draw_nothing_and_never_crash(w):
    for value in (math.nan, math.inf, -math.inf, 1e300):
        _pycorv.WindowDrawCircle(w, value, 100, 40, "red", False)
        _pycorv.WindowDrawTriangle(w, (value, 1), (3, 4), (5, 6), "red", False)
    assert near(Image(w).at(100, 100), BLACK)


def test_triangle_test_accepts_only_the_halves_of_a_registered_window(w):
    with pytest.raises(IndexError):
        _pycorv.WindowDrawTriangle_Test(1, 2, (60, 140), (140, 140), (100, 50), "red", False)
    with pytest.raises(IndexError):
        _pycorv.WindowDrawTriangle_Test(w, 0, (60, 140), (140, 140), (100, 50), "red", False)
    assert Image(w).ink_box(BLACK) is None


def test_triangle_test_draws_through_the_window_pointer(w):
    low, high = _corvtest.WindowPointerHalves(w)
    assert _pycorv.WindowDrawTriangle_Test(low, high, (60.9, 140), (140, 140), (100, 50), "red", False) is True
    assert near(Image(w).at(*INSIDE), RED)


@pytest.mark.parametrize("draw_type, centre_filled, rim_drawn", [
    (-1, False, True),   # clamped to 0: the arc's outline
    (1, False, True),    # the area between the arc and its chord, away from the centre
    (2, False, True),    # the pie's outline
    (7, True, True),     # clamped to 3: the filled pie
])
def test_arc_draw_types(w, draw_type, centre_filled, rim_drawn):
    # A quarter from 0 to 90 degrees (clockwise on the screen): the lower right.
    assert _pycorv.WindowDrawArc(w, 100, 100, 60, 60, 0, 90, "red", draw_type) is False
    image = Image(w)
    assert near(image.at(110, 110), RED) is centre_filled
    assert (image.count(RED, (140, 140, 30, 30), tolerance=80) > 0) is rim_drawn
    assert near(image.at(60, 60), BLACK)


def test_lines_and_the_pen_position(w):
    assert _pycorv.WindowDrawLine(w, 10, 20, 200, 20, "red", pensize=3) is False
    assert _pycorv.WindowDrawLineToEx(w, True, 10, 60, "red") is False   # moves only
    assert _pycorv.WindowDrawLineTo(w, 200, 60, (0, 255, 0)) is False
    image = Image(w)
    assert near(image.at(100, 20), RED, 60) and near(image.at(100, 60), GREEN, 60)
    assert near(image.at(5, 40), BLACK) and image.count(GREEN, (0, 25, 320, 30), tolerance=80) == 0
    assert _pycorv.WindowDrawPixel(w, 300.7, 200.2, "blue", pensize=9) is False  # keywords ignored
    image = Image(w)
    assert near(image.at(300, 200), BLUE, 4) and near(image.at(301, 200), BLACK)


def test_vector_and_grid(w):
    assert _pycorv.WindowDrawVector(w, 20, 150, 280, 150, 4, "red", endcap="arrow") is False
    image = Image(w)
    assert near(image.at(150, 150), RED, 60)
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawGrid(w, 20) is True
    assert Image(w).ink_box(BLACK) is not None


@pytest.mark.parametrize("pensize", [100, 1e300])
def test_a_long_label_costs_what_it_shows(w, pensize):
    # A label of 100,000 characters without a blank, in a font as large as the pen makes it, is
    # broken into lines of a character or two: each break once searched back over the whole text.
    started = time.monotonic()
    assert _pycorv.WindowDrawVector(w, 0, 0, 100, 100, pensize, "red", title="x" * 100000) is False
    assert time.monotonic() - started < 3


@pytest.mark.parametrize("call, text", [
    (lambda w: _pycorv.WindowDrawArc(w, 1, 2, 3, 4, "5", 6, "red", 0), "start_angle value must be an integer or "
     "float value."),
    (lambda w: _pycorv.WindowDrawArc(w, 1, 2, 3, 4, 5, None, "red", 0), "sweep_angle value must be an integer "
     "or float value."),
    (lambda w: _pycorv.WindowDrawLine(w, 1, 2, 3, "4", "red"), "X and Y values must be either integer or float "
     "values."),
    (lambda w: _pycorv.WindowDrawPixel(w, [], 2, "red"), "x and y values must consist of either integer or float "
     "values."),
    (lambda w: _pycorv.WindowDrawVector(w, 1, 2, 3, None, 2, "red"), "p1 and p2 values must consist of either "
     "integer or float values."),
    (lambda w: _pycorv.WindowDrawQuadBezier(w, (1, 2), (3, 4), None, "red", False), "p1,p2,p3, need to be (x,y) "
     "list or tuple values (may be float or int vlaues)."),
])
def test_bad_line_values_raise_and_draw_nothing(w, call, text):
    with pytest.raises(AttributeError) as error:
        call(w)
    assert str(error.value) == text
    assert Image(w).ink_box(BLACK) is None


def test_calls_that_alternate_between_windows_draw_on_the_window_named():
    # A program's calls usually name the window of the call before; these switch on every call.
    first, second = new_window("first"), new_window("second")
    for x in (40, 120, 200):
        assert _pycorv.WindowDrawCircle(first, x, 100, 10, "red", False) is False
        assert _pycorv.WindowDrawRectangle(second, x - 10, 90, 20, 20, "blue", False) is False
    for x in (40, 120, 200):
        assert near(Image(first).at(x, 100), RED) and near(Image(second).at(x, 100), BLUE)
    _corvtest.DestroyWindow(first)
    _corvtest.DestroyWindow(second)



def drawn(w, draw):
    """The window's pixels after draw(w) on a cleared window."""
    _pycorv.WindowCls(w, "black")
    draw(w)
    return Image(w).data


# A call's one number keyword is made into its option without the general keyword conversion; it
# must draw exactly what the general conversion draws (forced here by a second, unknown keyword,
# which only warns).
@pytest.mark.parametrize("draw, keyword, value", [
    (lambda w, **k: _pycorv.WindowDrawLine(w, 20, 40, 280, 90, "red", **k), "pensize", 7),
    (lambda w, **k: _pycorv.WindowDrawLine(w, 20, 40, 280, 90, "red", **k), "pen_size", 2.5),
    (lambda w, **k: _pycorv.WindowDrawCircle(w, 100, 100, 50, "red", True, **k), "PenSize", 9),
    (lambda w, **k: _pycorv.WindowDrawCircle(w, 100, 100, 50, "red", False, **k), "opacity", 100),
    (lambda w, **k: _pycorv.WindowDrawCircle(w, 100, 100, 50, "red", False, **k), "opacity", 100.7),
    (lambda w, **k: _pycorv.WindowDrawRectangle(w, 60, 60, 80, 50, "red", False, **k), "angle", 30),
    (lambda w, **k: _pycorv.WindowDrawRectangle(w, 60, 60, 80, 50, "red", False, **k), "angledeg", 30.5),
])
def test_a_single_number_keyword_draws_as_the_general_conversion_does(w, draw, keyword, value):
    alone = drawn(w, lambda w: draw(w, **{keyword: value}))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", AttributeError)  # the category of the module's warnings
        general = drawn(w, lambda w: draw(w, **{keyword: value, "not_a_keyword": 1}))
    plain = drawn(w, draw)
    assert alone == general and alone != plain


@pytest.mark.parametrize("keywords, warned", [
    ({"pensize": "thick"}, ['DrawCircle(): Keyword "pensize" must be a valid number (integer or float).']),
    ({"pensise": 3}, ['DrawCircle(): Do not recognize keyword "pensise"']),
])
def test_a_single_keyword_that_is_no_number_option_still_warns(w, keywords, warned):
    result, warnings_given = attribute_warnings(
        lambda: _pycorv.WindowDrawCircle(w, 100, 100, 20, "red", False, **keywords))
    assert result is False and warnings_given == warned
    assert near(Image(w).at(100, 100), RED)


def test_keywords_reach_the_entries_whichever_way_they_are_passed(w):
    # A keyword dictionary (as a C caller or functools.partial passes it) and keywords in the call
    # draw alike; more than 19 positional arguments are refused as before.
    line = _pycorv.WindowDrawLine
    by_call = drawn(w, lambda w: line(w, 20, 40, 280, 90, "red", pensize=6))
    by_dict = drawn(w, lambda w: line(*(w, 20, 40, 280, 90, "red"), **{"pensize": 6}))
    by_partial = drawn(w, lambda w: functools.partial(line, pensize=6)(w, 20, 40, 280, 90, "red"))
    assert by_call == by_dict == by_partial
    with pytest.raises(LookupError) as error:
        _pycorv.WindowDrawCircle(w, *range(19))
    assert str(error.value).startswith("DrawCircle() - Parse returned fail.")

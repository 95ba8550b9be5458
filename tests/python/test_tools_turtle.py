"""Turtles on windows from Python: figures as a person sees them (matched against the same figure
drawn with the window's own lines), the turtle's state after each command, and bad commands."""

import math

import numpy as np
import pytest

import _corvtest
import _pycorv
from windows import new_window

WHITE = (255, 255, 255)
BOOL, MIXED, COLOUR = _pycorv.WinTurtleGenBool, _pycorv.WinTurtleGenMixedValue, _pycorv.WinTurtleGenColorValue
PEN_UP, PEN_DOWN, SOLID_FILL, END_FILL = 0, 1, 2, 3
LEFT, RIGHT, PEN_SIZE, HEADING, SPEED, FORWARD = range(6)
BEGIN_FILL, LINE_COLOUR = 0, 1


@pytest.fixture
def canvas():
    window = new_window("turtle", width=240, height=240)
    _pycorv.WindowCls(window, "black")
    return window


def fast_turtle_at(window, x, y):
    """A turtle at full speed moved to (x, y) without drawing, its pen down again."""
    turtle = _pycorv.WindowNewTurtleShell(window)
    MIXED(turtle, SPEED, 0)
    BOOL(turtle, PEN_UP)
    _pycorv.WinTurtleSetPos(turtle, x, y)
    BOOL(turtle, PEN_DOWN)
    return turtle


def pixels(window):
    _corvtest.WaitIdle()
    width, height, data = _corvtest.Pixels(window)
    return np.frombuffer(data, np.uint8).reshape(height, width, 3).astype(int)


def lit(image, colour=WHITE, tolerance=100):
    return np.all(np.abs(image - colour) <= tolerance, axis=2)


def grown(mask, by):
    out = mask.copy()
    for dy in range(-by, by + 1):
        for dx in range(-by, by + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def assert_same_figure(turtle_image, reference_image, within=2):
    """Every lit pixel of each lies within a few pixels of a lit pixel of the other (anti-aliased
    edges differ), and both light about as many pixels."""
    a, b = lit(turtle_image), lit(reference_image)
    assert a.sum() > 50 and b.sum() > 50
    assert not (a & ~grown(b, within)).any() and not (b & ~grown(a, within)).any()
    assert 0.5 < a.sum() / b.sum() < 2


def test_a_new_turtle_turns_moves_and_reports_its_state(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    other = _pycorv.WindowNewTurtleShell(canvas)
    assert turtle > 0 and other != turtle
    assert _pycorv.WinTurtleGetFloat(turtle, 0) == 0.0
    assert MIXED(turtle, RIGHT, 90) is True
    assert _pycorv.WinTurtleGetFloat(turtle, 0) == 90.0
    assert MIXED(turtle, LEFT, 45.5) is True
    assert _pycorv.WinTurtleGetFloat(turtle, 0) == pytest.approx(44.5)
    MIXED(turtle, HEADING, 90)
    MIXED(turtle, FORWARD, 100.9)  # the distance is truncated
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == pytest.approx([0.0, 100.0])
    assert _pycorv.WinTurtleSetPos(turtle, -20, 30.7) is True
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == pytest.approx([-20.0, 30.0])
    # The second turtle is independent.
    assert _pycorv.WinTurtleGetFloat(other, 0) == 0.0
    assert _pycorv.WinTurtleGetFloatList(other, 0) == [0.0, 0.0]


def test_square_matches_the_same_square_drawn_with_lines(canvas):
    turtle = fast_turtle_at(canvas, -50, -50)
    for _ in range(4):
        MIXED(turtle, FORWARD, 100)
        MIXED(turtle, RIGHT, 90)
    drawn = pixels(canvas)
    # Nothing was drawn while the pen was up: the centre stays black.
    assert not lit(drawn)[drawn.shape[0] // 2, drawn.shape[1] // 2]

    _pycorv.WindowCls(canvas, "black")
    cx, cy = drawn.shape[1] / 2, drawn.shape[0] / 2  # the turtle's origin: the window's centre
    corners = [(cx + x, cy + y) for x, y in [(-50, -50), (50, -50), (50, 50), (-50, 50), (-50, -50)]]
    for (x1, y1), (x2, y2) in zip(corners, corners[1:]):
        _pycorv.WindowDrawLine(canvas, x1, y1, x2, y2, "white", pensize=2)
    assert_same_figure(drawn, pixels(canvas))


def test_circle_matches_a_drawn_circle(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    MIXED(turtle, SPEED, 0)
    assert _pycorv.WinTurtleCircle(turtle, 60, 360, 0) is True
    image = pixels(canvas)
    drawn = lit(image)
    # Clockwise with the centre to the turtle's right: heading 0 puts it 60 below the start.
    ys, xs = np.nonzero(drawn)
    radii = np.hypot(xs - image.shape[1] / 2, ys - (image.shape[0] / 2 + 60))
    assert drawn.sum() > 200 and np.all(np.abs(radii - 60) < 4)


def test_filled_star_fills_its_inside(canvas):
    turtle = fast_turtle_at(canvas, -80, -20)
    assert COLOUR(turtle, BEGIN_FILL, (0, 0, 255), 255) is True
    for _ in range(5):
        MIXED(turtle, FORWARD, 160)
        MIXED(turtle, RIGHT, 144)
    assert BOOL(turtle, END_FILL) is True
    image = pixels(canvas)
    blue = np.all(np.abs(image - (0, 0, 255)) <= 60, axis=2)
    # The pentagon in the middle of the star is filled; a corner of the window is not.
    cy, cx = image.shape[0] // 2, image.shape[1] // 2
    # The five points are filled (the pentagon in the middle is crossed twice and stays empty),
    # nothing outside the star's reach is.
    ys, xs = np.nonzero(blue)
    assert blue.sum() > 3000 and not blue[5, 5]
    assert xs.min() >= cx - 82 and xs.max() <= cx + 82 and ys.max() - ys.min() < 160


def test_line_colour_and_pen_size(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    MIXED(turtle, SPEED, 0)
    assert COLOUR(turtle, LINE_COLOUR, (255, 0, 0), None) is True
    assert MIXED(turtle, PEN_SIZE, 9) is True
    MIXED(turtle, FORWARD, 80)
    image = pixels(canvas)
    red = np.all(np.abs(image - (255, 0, 0)) <= 60, axis=2)
    cy, cx = image.shape[0] // 2, image.shape[1] // 2
    assert red[cy, cx + 40] and red[cy - 3, cx + 40] and red[cy + 3, cx + 40] and not red[cy + 10, cx + 40]


@pytest.mark.parametrize("call, text", [
    (lambda t: MIXED(t, 6, 1), "Could not find command in Window::WinTurtleGenMixedValue()."),
    (lambda t: MIXED(t, 6, "x"), "Input value must be a float or integer value."),
    (lambda t: BOOL(t, 4), "Could not find command in Window::WinTurtleGenBool()."),
    (lambda t: BOOL(t, -1), "Could not find command in Window::WinTurtleGenBool()."),
    (lambda t: BOOL(t, "pen"), "Could not find command in Window::WinTurtleGenBool()."),
    (lambda t: COLOUR(t, 2, "red", 1), "Could not find command in Window::WinTurtleGenColorValue()."),
    (lambda t: _pycorv.WinTurtleGetFloat(t, 1), "Could not find function id in Window::WinTurtleGetFloat()."),
    (lambda t: _pycorv.WinTurtleGetFloatList(t, 2 ** 40),
     "Could not find function id in Window::WinTurtleGetFloatList()."),
    (lambda t: _pycorv.WinTurtleSetPos(t, 0, None), "x and y must be valid integers or float values"),
    (lambda t: _pycorv.WinTurtleSetPos(t, "1", 0), "x and y must be valid integers or float values"),
    (lambda t: MIXED(t, FORWARD, None), "Input value must be a float or integer value."),
    (lambda t: MIXED(t, LEFT, "90"), "Input value must be a float or integer value."),
    (lambda t: _pycorv.WinTurtleCircle(t, 10, 90, "3"), "radius, sweep_angle, and steps values"),
    (lambda t: _pycorv.WinTurtleCircle(t, 10, [90], 3), "radius, sweep_angle, and steps values"),
    (lambda t: _pycorv.WinTurtleCircle(t, 10, 90), "Not Enough Parameters."),
])
def test_bad_commands_raise_attribute_error_and_leave_the_turtle(canvas, call, text):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    with pytest.raises(AttributeError) as raised:
        call(turtle)
    assert text in str(raised.value)
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == [0.0, 0.0]
    assert _pycorv.WinTurtleGetFloat(turtle, 0) == 0.0


INT_MAX_AS_FLOAT = 2147483648.0  # the turtle keeps its place in single precision
# A value where an int is needed, as the number rule reads it: a float cut toward zero, NaN 0, past
# the int range its nearest end; an int outside the int range -1.
WHOLE = [(math.inf, INT_MAX_AS_FLOAT), (-math.inf, -INT_MAX_AS_FLOAT), (math.nan, 0.0), (3e9, INT_MAX_AS_FLOAT),
         (-1e12, -INT_MAX_AS_FLOAT), (1e12, INT_MAX_AS_FLOAT), (np.float64(-2.5e9), -INT_MAX_AS_FLOAT),
         (2 ** 40, -1.0), (-7.9, -7.0)]


@pytest.mark.parametrize("value, whole", WHOLE)
def test_forward_and_set_pos_take_any_number_held_to_the_int_range(canvas, value, whole):
    turtle = fast_turtle_at(canvas, 0, 0)
    assert MIXED(turtle, FORWARD, value) is True
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == [whole, 0.0]
    assert _pycorv.WinTurtleSetPos(turtle, 3, value) is True
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == [3.0, whole]


@pytest.mark.parametrize("value, whole", WHOLE)
@pytest.mark.parametrize("place", ["radius", "sweep", "steps"])
def test_circle_takes_any_number_and_returns(canvas, value, whole, place):
    """Every circle argument takes any number, and a huge radius, sweep or step count draws within a
    few seconds (one chord per step would take hours)."""
    turtle = fast_turtle_at(canvas, 0, 0)
    args = {"radius": 40, "sweep": 90, "steps": 8}
    args[place] = value
    assert _pycorv.WinTurtleCircle(turtle, args["radius"], args["sweep"], args["steps"]) is True
    x, y = _pycorv.WinTurtleGetFloatList(turtle, 0)
    assert math.isfinite(x) and math.isfinite(y)
    if place == "steps":  # the quarter circle of radius 40 ends where it always does
        assert (x, y) == pytest.approx((40, 40), abs=1e-3)
    if place == "radius" and abs(whole) < 1e6:
        assert (x, y) == pytest.approx((whole, whole), abs=1e-3)


@pytest.mark.parametrize("radius, sweep, steps", [
    (1e12, 90, 1e12), (1e12, 1e12, 1e12), (-1e12, -1e12, 1e12), (50, 1e12, 1e12), (10, 6e6, 2e6),
    (1e12, 720, 1e12), (math.inf, -math.inf, math.inf),
])
def test_huge_circles_return_promptly(canvas, radius, sweep, steps):
    turtle = fast_turtle_at(canvas, 0, 0)
    assert _pycorv.WinTurtleCircle(turtle, radius, sweep, steps) is True


def test_a_huge_stepped_arc_draws_its_visible_part(canvas):
    """A quarter circle of a radius far past the window, in as many chords as asked: near the turtle
    the arc is the straight line to the window's right edge (within the couple of pixels the
    turtle's single precision gives at that radius); above and below it stays dark."""
    turtle = fast_turtle_at(canvas, 0, 0)
    _pycorv.WinTurtleCircle(turtle, 1e12, 90, 1e12)
    image = lit(pixels(canvas))
    assert image[116:124, 125:240].any(axis=0).all()
    assert not image[:116, :].any() and not image[124:, :].any() and not image[:, :118].any()


def test_forward_past_the_int_range_draws_to_the_window_edge(canvas):
    turtle = fast_turtle_at(canvas, 0, 0)
    MIXED(turtle, HEADING, 90)
    MIXED(turtle, FORWARD, 3e9)
    BOOL(turtle, PEN_UP)
    _pycorv.WinTurtleSetPos(turtle, 0, 0)
    BOOL(turtle, PEN_DOWN)
    _pycorv.WinTurtleSetPos(turtle, -math.inf, 0)
    image = lit(pixels(canvas))
    assert image[125:239, 120].all() and image[120, 0:115].all()
    assert not image[0:110, 120].any() and not image[120, 130:].any()


@pytest.mark.parametrize("command", [LEFT, RIGHT, PEN_SIZE, HEADING, SPEED])
@pytest.mark.parametrize("value", [math.inf, -math.inf, math.nan, 1e12, -1e12, 2 ** 40])
def test_the_float_commands_take_any_number(canvas, command, value):
    turtle = fast_turtle_at(canvas, 0, 0)
    assert MIXED(turtle, command, value) is True
    heading = _pycorv.WinTurtleGetFloat(turtle, 0)
    if not math.isfinite(value) or command not in (LEFT, RIGHT, HEADING):
        assert heading == 0.0  # a turn or heading that is not finite is left out


def test_the_step_entries_take_positional_arguments_only(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    with pytest.raises(TypeError, match="keyword"):
        MIXED(turtle, FORWARD, 10, value=3)
    with pytest.raises(TypeError, match="keyword"):
        _pycorv.WinTurtleGetFloat(turtle, function_id=0)
    with pytest.raises(LookupError):
        MIXED(turtle, FORWARD, *range(30))
    assert _pycorv.WinTurtleGetFloatList(turtle, 0) == [0.0, 0.0]


def test_the_step_entries_take_up_to_19_arguments_and_ignore_the_extra_ones(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    assert MIXED(turtle, FORWARD, 10, *range(16)) is True
    assert _pycorv.WinTurtleGetFloatList(turtle, 0, *range(17)) == [10.0, 0.0]
    with pytest.raises(LookupError) as raised:
        MIXED(turtle, FORWARD, 10, *range(17))
    assert str(raised.value) == ("WinTurtleGenMixedValue() - Parse returned fail. --> Need "
                                 "WinTurtleGenMixedValue(id,function_id,function_value)")
    with pytest.raises(AttributeError) as raised:
        MIXED(turtle, FORWARD)
    assert str(raised.value) == "Not Enough Parameters. Pycorv::WinTurtleGenMixedValue(id,function_id,function_value)."


def test_ids_of_the_wrong_kind(canvas):
    turtle = _pycorv.WindowNewTurtleShell(canvas)
    with pytest.raises(IndexError, match="Bad Control Type"):
        _pycorv.WinTurtleGenBool(canvas, 0)
    with pytest.raises(IndexError, match="Bad Control Type"):
        _pycorv.WindowNewTurtleShell(turtle)
    with pytest.raises(IndexError):
        _pycorv.WinTurtleGetFloat(10 ** 9, 0)

"""numpy numbers read as Python numbers: every number argument and keyword value takes a numpy
integer scalar as the int of its value and a numpy floating scalar as the float of its value, flags
take np.bool_ as a bool, and colours take arrays of 3 or 4 items of any integer or floating dtype.
Each row does one thing with its numbers made by a converter (int or float for the reference, a numpy
type for the case) and the effect of the two must be the same: the pixels drawn or the value read
back. Values that are no numbers keep their errors and warnings."""

import warnings

import numpy as np
import pytest

import _corvtest
import _pycorv as corv
from windows import attribute_warnings, new_window

INTS = [np.int8, np.int16, np.int32, np.int64, np.longlong, np.uint8, np.uint16, np.uint32, np.uint64,
        np.ulonglong]
FLOATS = [np.float16, np.float32, np.float64]


@pytest.fixture(scope="module")
def canvas():
    return new_window("numpy numbers", width=240, height=160)


@pytest.fixture(scope="module")
def controls():
    """A window for the controls (kept off the canvas, whose pixels the drawing rows compare)."""
    return new_window("numpy controls", width=400, height=300)


@pytest.fixture(scope="module")
def selector(controls):
    return corv.WindowColorSelector(controls, None, at=(10, 10))


def drawn(window, draw):
    """The window's pixels after draw() on a black canvas with the drawing state reset."""
    corv.WindowResetClip(window)
    corv.DrawResetTransform(window)
    corv.DrawSetDrawOpacity(window, 255)
    corv.WindowSetPenSize(window, 1)
    corv.WindowCls(window, "black")
    corv.WindowDrawLineToFast(window, 0, 0, "black", 1)  # the pen position back at the corner
    draw()
    corv.WindowUpdate(window)
    return _corvtest.Pixels(window)[2]


def blank(window):
    return drawn(window, lambda: None)


def tri(n):
    return (n(20), n(10)), (n(120), n(20)), (n(60), n(100))


# (name, families, draw(window, n)): n makes each number of the call. "int" rows are compared with
# the numpy integer types, "float" rows (whose numbers hold fractions) with the floating types; every
# number fits int8 and float16.
DRAWING = [
    ("WindowDrawCircle", "int float", lambda w, n: corv.WindowDrawCircle(w, n(100), n(80), n(40.5), "red", False)),
    ("WindowDrawEllipse", "int float",
     lambda w, n: corv.WindowDrawEllipse(w, n(100), n(80), n(60), n(30.5), "red", False)),
    ("WindowDrawRectangle", "int float",
     lambda w, n: corv.WindowDrawRectangle(w, n(20.5), n(30), n(90), n(60), "red", False)),
    ("WindowDrawArc and its kind", "int float",
     lambda w, n: corv.WindowDrawArc(w, n(100), n(80), n(50), n(40.5), n(0), n(90), "red", n(3))),
    ("WindowDrawLine", "int float", lambda w, n: corv.WindowDrawLine(w, n(10), n(20.5), n(120), n(90), "red")),
    ("WindowDrawLineToEx and WindowDrawLineTo", "int float",
     lambda w, n: (corv.WindowDrawLineToEx(w, True, n(10), n(10.5)), corv.WindowDrawLineTo(w, n(100), n(60), "red"))),
    ("WindowDrawPixel", "int float", lambda w, n: corv.WindowDrawPixel(w, n(10), n(20.5), "red")),
    ("WindowDrawVector", "int float",
     lambda w, n: corv.WindowDrawVector(w, n(20), n(20), n(120.5), n(80), n(5), "red")),
    ("WindowDrawGrid", "int float", lambda w, n: corv.WindowDrawGrid(w, n(40))),
    ("WindowDrawTriangle", "int float", lambda w, n: corv.WindowDrawTriangle(w, *tri(n), "red", False)),
    ("WindowDrawBezier", "int float",
     lambda w, n: corv.WindowDrawBezier(w, *tri(n), (n(110.5), n(120)), "red", True)),
    ("WindowDrawPolygon's points and kind", "int float",
     lambda w, n: corv.WindowDrawPolygon(w, list(tri(n)), "red", n(0))),
    ("WindowDrawLineSegments' count and pen size", "int float",
     lambda w, n: corv.WindowDrawLineSegments(w, np.array([[10, 10], [200, 10], [200, 100], [10, 100]], float),
                                              None, n(3), n(4), "red")),
    ("WindowDrawLineFast", "int float",
     lambda w, n: corv.WindowDrawLineFast(w, n(10), n(10.5), n(100), n(60), "red", n(3))),
    ("WindowDrawLine2", "int", lambda w, n: corv.WindowDrawLine2(w, n(10), n(10), n(50), n(30), "red")),
    ("WindowDrawLineToFast", "int", lambda w, n: corv.WindowDrawLineToFast(w, n(100), n(100), "red", n(2))),
    ("WindowDrawCircleFast", "int float",
     lambda w, n: corv.WindowDrawCircleFast(w, n(100), n(80), n(30.5), "red", None, n(2))),
    ("WindowDrawFilledCircleFast", "int float",
     lambda w, n: corv.WindowDrawFilledCircleFast(w, n(100.5), n(80), n(30), "red", "blue", n(2))),
    ("WindowDrawRectangleFast", "int float",
     lambda w, n: corv.WindowDrawRectangleFast(w, n(10), n(20.5), n(80), n(50), "red", None, n(2))),
    ("WindowDrawFilledRectangleFast", "int float",
     lambda w, n: corv.WindowDrawFilledRectangleFast(w, n(10), n(20), n(80.5), n(50), "red", "blue", n(2))),
    ("WindowDrawTriangleFast", "int float",
     lambda w, n: corv.WindowDrawTriangleFast(w, *tri(n), "red", None, n(2))),
    ("WindowDrawFilledTriangleFast", "int float",
     lambda w, n: corv.WindowDrawFilledTriangleFast(w, *tri(n), "red", "blue", n(2))),
    ("WindowDrawQuadrangleFast", "int float",
     lambda w, n: corv.WindowDrawQuadrangleFast(w, *tri(n), (n(10), n(90)), "red", "blue", n(2), False)),
    ("WindowDrawEllipseFast", "int float",
     lambda w, n: corv.WindowDrawEllipseFast(w, n(100), n(80), n(40.5), n(20), "red", "blue", n(2), False)),
    ("WindowSetPenSize", "int float",
     lambda w, n: (corv.WindowSetPenSize(w, n(5)), corv.WindowDrawLine(w, 10, 50, 200, 50, "white"))),
    ("DrawRotateTransform", "int float",
     lambda w, n: (corv.DrawRotateTransform(w, n(30.5)), corv.WindowDrawRectangle(w, 100, 10, 80, 20, "red", False))),
    ("DrawTranslateTransform", "int float",
     lambda w, n: (corv.DrawTranslateTransform(w, n(30.5), n(20)), corv.WindowDrawCircle(w, 50, 50, 20, "red", False))),
    ("DrawSetDrawOpacity", "int float",
     lambda w, n: (corv.DrawSetDrawOpacity(w, n(100.5)), corv.WindowDrawCircle(w, 50, 50, 20, "red", False))),
    ("WindowClipWindow", "int float",
     lambda w, n: (corv.WindowClipWindow(w, n(10), n(20.5), n(100), n(60)),
                   corv.WindowDrawFilledRectangleFast(w, 0, 0, 200, 150, "red", None, 1))),
    ("WindowSetWritePos", "int float",
     lambda w, n: (corv.WindowSetWritePos(w, n(40), n(60.5)), corv.WindowWrite(w, "Hi"))),
    ("WindowWriteXY", "int float", lambda w, n: corv.WindowWriteXY(w, n(40), n(60.5), "Hi")),
    # Keyword values.
    ("at=", "int float", lambda w, n: corv.WindowWrite(w, "Hi", at=(n(40), n(60.5)))),
    ("x= and y=", "int float", lambda w, n: corv.WindowWrite(w, "Hi", x=n(40), y=n(60.5))),
    ("font=", "int float", lambda w, n: corv.WindowWrite(w, "Hi", at=(10, 10), font=n(30))),
    ("opacity=", "int float", lambda w, n: corv.WindowDrawCircle(w, 50, 50, 20, "red", False, opacity=n(100.5))),
    ("pensize=", "int float", lambda w, n: corv.WindowDrawLine(w, 10, 50, 200, 50, "white", pensize=n(9))),
    ("angle=", "int float", lambda w, n: corv.WindowDrawRectangle(w, 100, 10, 80, 20, "red", False, angle=n(30.5))),
    ("the vector's capsize=", "int float",
     lambda w, n: corv.WindowDrawVector(w, 20, 80, 200, 80, 3, "red", endcap="arrow", capsize=n(12.5))),
]


def numpy_cases(table):
    """Each row of a (name, families, call) table with each numpy type of its families ("int",
    "float"), beside the Python type it is compared with."""
    for name, families, call in table:
        for family, reference, types in (("int", int, INTS), ("float", float, FLOATS)):
            if family in families.split():
                for numpy_type in types:
                    yield pytest.param(call, reference, numpy_type, id=f"{name}-{numpy_type.__name__}")


@pytest.mark.parametrize("draw, reference, numpy_type", numpy_cases(DRAWING))
def test_numpy_numbers_draw_what_python_numbers_draw(canvas, draw, reference, numpy_type):
    expected = drawn(canvas, lambda: draw(canvas, reference))
    assert expected != blank(canvas)  # the row draws something to compare
    assert drawn(canvas, lambda: draw(canvas, numpy_type)) == expected


def slider_set(window, n, **keywords):
    slider = corv.WindowNewSlider(window, "S", 10, 10, 150, **keywords)
    return corv.SliderSetPos(slider, n(37)), corv.SliderGetPos(slider)


def float_slider_set(window, n):
    # A value on one of the slider's steps (one a pixel): the value read back does not depend on
    # whether the thumb has been placed on a step yet.
    slider = corv.WindowNewSlider(window, "F", 10, 60, 150, asfloat=True, range=(0, 149))
    return corv.SliderSetPosf(slider, n(40))


def input_box_numbers(window, n):
    """(the wheel step's answer, the number read inside a range, outside one, under a minimum)."""
    box = corv.WindowNewInputBox(window, 10, 110, 100, 0, "50")
    answers = [corv.InputBoxSetMouseWheel(box, n(2)), corv.InputBoxGetInteger(box)]
    corv.InputBoxSetRange(box, n(1), n(9.5))
    answers.append(corv.InputBoxGetInteger(box))
    other = corv.WindowNewInputBox(window, 10, 140, 100, 0, "50")
    corv.InputBoxSetMin(other, n(60.5))
    return answers + [corv.InputBoxGetInteger(other)]


def combo_selection(window, n):
    box = corv.WindowNewCombobox(window, 200, 10, "a\nb\nc\nd")
    corv.ComboboxSetSelection(box, n(2))
    return corv.ComboboxGetSelection(box)


def window_size(n):
    window = corv.NewWindow("sized", width=200, height=150)
    corv.WindowSetWindowSize(window, n(120), n(100.5), True)
    return corv.WindowGetWindowSize(window), corv.WindowGetWindowSize(window, n(1))


# (name, families, effect(controls window, n)): the values read back.
READ_BACK = [
    ("SliderSetPos", "int float", lambda c, n: slider_set(c, n)),
    ("SliderSetPosf", "int float", float_slider_set),
    ("the input box's wheel, range and minimum", "int float", input_box_numbers),
    ("ComboboxSetSelection", "int float", combo_selection),
    ("DrawSetDrawOpacity read back", "int float",
     lambda c, n: (corv.DrawSetDrawOpacity(c, n(100.5)), corv.DrawGetDrawOpacity(c), corv.DrawSetDrawOpacity(c, 255))),
    ("FromHSL", "int float", lambda c, n: corv.FromHSL(n(120.5))),
    ("CreateBitmap", "int float", lambda c, n: corv.BitmapGetSize(corv.CreateBitmap(n(30), n(20.5)))),
    ("WindowSetWindowSize and WindowGetWindowSize's flag", "int float", lambda c, n: window_size(n)),
    ("SetWinTimerUpdateMs", "int float", lambda c, n: corv.SetWinTimerUpdateMs(n(30))),
    # Keyword values.
    ("width= and height=", "int float",
     lambda c, n: corv.WindowGetWindowSize(corv.NewWindow("k", width=n(120), height=n(100.5)))),
    ("size=", "int float", lambda c, n: corv.WindowGetWindowSize(corv.NewWindow("k", size=(n(110), n(90.5))))),
    ("a slider's range= and default=", "int float",
     lambda c, n: (slider_set(c, n, range=(n(0), n(30))),
                   corv.SliderGetPos(corv.WindowNewSlider(c, "D", 10, 200, 150, default=n(20))))),
]


@pytest.mark.parametrize("effect, reference, numpy_type", numpy_cases(READ_BACK))
def test_numpy_numbers_set_what_python_numbers_set(controls, effect, reference, numpy_type):
    with warnings.catch_warnings():
        warnings.simplefilter("error", AttributeError)  # a skipped keyword fails the row
        expected = effect(controls, reference)
        assert effect(controls, numpy_type) == expected


def test_the_whole_value_of_a_large_numpy_int_is_read_as_a_python_int_is(controls):
    slider = corv.WindowNewSlider(controls, "L", 10, 250, 150, asfloat=True, range=(0, 100))
    for value in (2**40, -2**40, 2**63 + 5):
        numpy_value = np.uint64(value) if value > 0 else np.int64(value)
        assert corv.SliderSetPosf(slider, numpy_value) == corv.SliderSetPosf(slider, value)
        assert corv.FromHSL(numpy_value) == corv.FromHSL(value)


# (name, draw(window, b)): b makes each flag of the call.
FLAGS = [
    ("the outline flag", lambda w, b: corv.WindowDrawCircle(w, 100, 80, 40, "red", b(True))),
    ("WindowDrawLineToEx's first flag",
     lambda w, b: (corv.WindowDrawLineToEx(w, b(True), 10, 10, "red"), corv.WindowDrawLineToEx(w, b(False), 90, 90))),
    ("showcenter=", lambda w, b: corv.WindowDrawVector(w, 20, 80, 200, 80, 3, "red", showcenter=b(True))),
    ("WindowTransformBitmap's reverse flag",
     lambda w, b: corv.WindowTransformBitmap(w, 10, 10, np.arange(30 * 20 * 3, dtype=np.uint8).reshape(20, 30, 3),
                                             0, 1, b(True))),
]


@pytest.mark.parametrize("draw", [row[1] for row in FLAGS], ids=[row[0] for row in FLAGS])
def test_numpy_bools_are_flags_as_python_bools_are(canvas, draw):
    expected = drawn(canvas, lambda: draw(canvas, bool))
    assert drawn(canvas, lambda: draw(canvas, np.bool_)) == expected
    flipped = drawn(canvas, lambda: draw(canvas, lambda value: not value))
    assert flipped != expected  # the flag changes the drawing
    assert drawn(canvas, lambda: draw(canvas, lambda value: np.bool_(not value))) == flipped


def test_numpy_bools_in_window_flags_and_keywords(controls):
    window = corv.NewWindow("flags", width=200, height=100)
    for flag in (np.bool_(True), np.bool_(False)):
        assert corv.WindowGetWindowWidth(window, flag) == corv.WindowGetWindowWidth(window, bool(flag))
        corv.WindowSetWindowSize(window, 250, 150, flag)
        numpy_size = corv.WindowGetWindowSize(window, 1)
        corv.WindowSetWindowSize(window, 250, 150, bool(flag))
        assert numpy_size == corv.WindowGetWindowSize(window, 1)
    for hidden in (np.bool_(True), np.bool_(False)):
        _, said = attribute_warnings(lambda: corv.WindowNewSlider(controls, "H", 10, 10, 100, hidden=hidden))
        assert said == []


COLOUR_DTYPES = [np.uint8, np.int8, np.int16, np.uint16, np.int32, np.uint32, np.int64, np.uint64,
                 np.longlong, np.float16, np.float32, np.float64]
COLOUR = (120, 30, 90, 100)


@pytest.mark.parametrize("items", [3, 4])
@pytest.mark.parametrize("dtype", COLOUR_DTYPES, ids=[t.__name__ for t in COLOUR_DTYPES])
def test_colour_arrays_of_every_number_dtype(canvas, selector, dtype, items):
    array = np.array(COLOUR[:items], dtype)
    values = COLOUR[:items]
    for draw in (lambda colour: corv.WindowDrawCircle(canvas, 100, 80, 40, colour, False),
                 lambda colour: corv.WindowDrawFilledRectangleFast(canvas, 10, 10, 80, 50, "red", colour, 3),
                 lambda colour: corv.WindowWrite(canvas, "Hi", at=(10, 10), font=30, textcolor=colour)):
        assert drawn(canvas, lambda: draw(array)) == drawn(canvas, lambda: draw(values))
    corv.ColorSelector_SetRGBValue(selector, (1, 2, 3))
    assert corv.ColorSelector_SetRGBValue(selector, array) is True
    assert corv.ColorSelector_GetRGBValue(selector) == list(COLOUR[:3])


@pytest.mark.parametrize("dtype", COLOUR_DTYPES, ids=[t.__name__ for t in COLOUR_DTYPES])
def test_line_segment_colour_arrays_of_every_number_dtype(canvas, dtype):
    points = np.array([[10, 10], [200, 10], [200, 100], [10, 100]], float)
    colours = np.array([COLOUR[:3], COLOUR[1:], COLOUR[:3], COLOUR[1:]])
    def draw(array):
        return drawn(canvas, lambda: corv.WindowDrawLineSegments(canvas, points, array, 0, 3))
    assert draw(colours.astype(dtype)) == draw(colours.astype(np.int32))


def test_a_uint8_colour_array_over_the_byte_range_sets_the_selector(selector):
    assert corv.ColorSelector_SetRGBValue(selector, np.array([11, 12, 13], np.uint8)) is True
    assert corv.ColorSelector_GetRGBValue(selector) == [11, 12, 13]
    assert corv.ColorSelector_SetRGBValue(selector, np.array([250, 128, 255], np.uint8)) is True
    assert corv.ColorSelector_GetRGBValue(selector) == [250, 128, 255]


# Values that are no numbers, with the error each call gave before numpy numbers were taken.
NOT_NUMBERS = [np.str_("30"), np.complex128(30), np.datetime64("2020-01-01"), "30"]


@pytest.mark.parametrize("value", NOT_NUMBERS, ids=lambda v: type(v).__name__)
def test_values_that_are_no_numbers_keep_their_errors(canvas, controls, value):
    cases = [
        (lambda: corv.WindowDrawCircle(canvas, value, 80, 40, "red", False), "X and Y values must be either integer or float values."),
        (lambda: corv.DrawRotateTransform(canvas, value), "Angle value must be an integer or floating point value."),
        (lambda: corv.WindowDrawFilledTriangleFast(canvas, (value, 2), (3, 4), (5, 6), "red", None, 1),
         "Bad Format. p1,p2,p3 must be (x,y) list or tuple vertex values."),
        (lambda: corv.WindowDrawCircleFast(canvas, 10, 10, value, "red"),
         "<bad format. Radius value is not int or float. See function description>"),
        (lambda: corv.WindowDrawLine2(canvas, 10, value, 5, 5, "red"), "<bad format.  See function description>"),
    ]
    before = blank(canvas)
    for call, text in cases:
        with pytest.raises(AttributeError) as error:
            call()
        assert str(error.value).endswith(text)
    corv.WindowUpdate(canvas)
    assert _corvtest.Pixels(canvas)[2] == before
    _, said = attribute_warnings(lambda: corv.WindowDrawLine(canvas, 1, 2, 3, 4, "red", pensize=value, width=value))
    assert said == ['DrawLine(): Keyword "pensize" must be a valid number (integer or float).',
                    'DrawLine(): Keyword "width" must be a valid number (integer or float).']
    assert corv.SliderSetPos(corv.WindowNewSlider(controls, "S", 10, 10, 100), value) is False


@pytest.mark.parametrize("array", [np.array([True, False, True]), np.array(["a", "b", "c"]),
                                   np.array([1 + 1j, 2, 3])], ids=["bool", "str", "complex"])
def test_colour_arrays_of_other_dtypes_are_refused_as_before(canvas, selector, array):
    corv.ColorSelector_SetRGBValue(selector, (1, 2, 3))
    with pytest.raises(AttributeError, match="Array is must be LONG or FLOAT for Rgb Value."):
        corv.ColorSelector_SetRGBValue(selector, array)
    assert corv.ColorSelector_GetRGBValue(selector) == [1, 2, 3]
    # A drawing colour it cannot read keeps the call's default (no colour for a circle: nothing drawn).
    assert drawn(canvas, lambda: corv.WindowDrawCircle(canvas, 100, 80, 40, array, False)) == \
        drawn(canvas, lambda: corv.WindowDrawCircle(canvas, 100, 80, 40, None, False))

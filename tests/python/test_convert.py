"""Argument conversion: Python values against the converted results, or the exact exception text of
the validating colour reader."""

import math

import numpy as np
import pytest

from pycorv_standin import RgbColor

MISSING = object()  # the argument is not given at all (a null slot)
NAN = float("nan")


def call(function, *leading, value=MISSING):
    return function(*leading) if value is MISSING else function(*leading, value)


class NotAColour:
    """Named RgbColor but without blue."""

    def __init__(self):
        self.red, self.green = 1, 2


NotAColour.__name__ = "RgbColor"


# ---- Numbers ----

NUMBER_CASES = [
    (True, (True, 0.0, False, 1, True)),
    (7, (True, 0.0, False, 7, True)),
    (False, (True, 0.0, False, 0, True)),
    (0, (True, 0.0, False, 0, True)),
    (-1, (True, 0.0, False, -1, True)),
    # Either side of the largest int held in one digit, which is read straight from the object.
    (2**30 - 1, (True, 0.0, False, 2**30 - 1, True)),
    (-(2**30 - 1), (True, 0.0, False, -(2**30 - 1), True)),
    (2**30, (True, 0.0, False, 2**30, True)),
    (-2**30 - 5, (True, 0.0, False, -2**30 - 5, True)),
    (2.5, (True, 2.5, True, 0, False)),
    (2**31, (True, 0.0, False, -1, True)),           # outside int32: -1, nothing pending
    (-2**31, (True, 0.0, False, -2**31, True)),
    (1e40, (True, math.inf, True, 0, False)),
    ("3", (False, 0.0, False, 0, False)),
    (None, (False, 0.0, False, 0, False)),
    ([1], (False, 0.0, False, 0, False)),
    (MISSING, (False, 0.0, False, 0, False)),
]


@pytest.mark.parametrize("value, expected", NUMBER_CASES)
def test_number(corvtest, value, expected):
    assert call(corvtest.ConvertNumber, value=value) == expected


@pytest.mark.parametrize("dtype", [np.int8, np.int16, np.int32, np.int64, np.longlong, np.uint8, np.uint16,
                                   np.uint32, np.uint64, np.ulonglong])
def test_number_accepts_numpy_integer_scalars_of_every_width(corvtest, dtype):
    assert corvtest.ConvertNumber(dtype(100)) == (True, 0.0, False, 100, True)


@pytest.mark.parametrize("value, expected", [
    (np.int64(2**40), (True, 0.0, False, -1, True)),
    (np.uint64(2**63), (True, 0.0, False, -1, True)),
    (np.float64(1.5), (True, 1.5, True, 0, False)),   # a float subclass
    (np.float32(1.5), (True, 1.5, True, 0, False)),
    (np.float16(1.5), (True, 1.5, True, 0, False)),
    (np.longdouble(1.5), (True, 1.5, True, 0, False)),
    (np.bool_(True), (True, 0.0, False, 1, True)),    # as True is
    (np.complex64(1), (False, 0.0, False, 0, False)),
    (np.str_("1"), (False, 0.0, False, 0, False)),
])
def test_number_with_other_numpy_scalars(corvtest, value, expected):
    assert corvtest.ConvertNumber(value) == expected


def test_number_nan_stays_nan(corvtest):
    ok, value, has_float, _, _ = corvtest.ConvertNumber(NAN)
    assert ok and has_float and math.isnan(value)


def test_number_through_the_submitted_converter(corvtest):
    try:
        corvtest.SubmitNumberSample(np.int16, lambda v: int(v) * 10)
        assert corvtest.ConvertNumber(np.int16(4)) == (True, 0.0, False, 40, True)
        assert corvtest.ConvertNumber(np.int32(4)) == (True, 0.0, False, 4, True)  # not the sample type
        corvtest.SubmitNumberSample(np.int16, lambda v: "forty")
        assert corvtest.ConvertNumber(np.int16(4))[0] is False
        corvtest.SubmitNumberSample(np.int16, lambda v: 1 / 0)
        with pytest.raises(ZeroDivisionError):  # the converter's error stays pending
            corvtest.ConvertNumber(np.int16(4))
    finally:
        corvtest.SubmitNumberSample(None, None)


@pytest.mark.parametrize("value, expected", [
    (-2.7, -2), (2.7, 2), (True, 1), (None, 5), (MISSING, 5), ("1", 5), (NAN, 0), (1e20, 2147483647),
    (-1e20, -2147483648), (2**40, -1), (np.int64(3), 3), (np.float64(2.9), 2), (np.float32(-2.5), -2),
    (np.uint8(200), 200), (np.complex64(1), 5),
])
def test_int(corvtest, value, expected):
    assert call(corvtest.ConvertInt, 5, value=value) == expected


@pytest.mark.parametrize("value, expected", [(3, 3.0), (2.25, 2.25), ("x", 0.5), (MISSING, 0.5), (2**40, -1.0)])
def test_double(corvtest, value, expected):
    assert call(corvtest.ConvertDouble, 0.5, value=value) == expected


@pytest.mark.parametrize("value, expected", [(3, 3.0), (0.1, float(np.float32(0.1))), (None, None), ("1", None),
                                             (MISSING, None)])
def test_float(corvtest, value, expected):
    assert call(corvtest.ConvertFloat, value=value) == expected


# ---- Points and rectangles ----

@pytest.mark.parametrize("value, expected", [
    ([1.5, 2], ((1.5, 2.0), True)),
    (("a", 3), ((0.0, 3.0), True)),
    ((1,), ((0.0, 0.0), False)),
    (np.array([3, 4]), ((3.0, 4.0), True)),                       # int64, the default
    (np.array([3, 4], dtype=np.int32), ((3.0, 4.0), True)),
    (np.array([1.5, 2.5], dtype=np.float32), ((1.5, 2.5), True)),
    (np.array([200, 250], dtype=np.uint8), ((200.0, 250.0), True)),
    (np.array([[1, 2], [3, 4]]), ((1.0, 3.0), True)),             # along the first axis
    (np.array([1, 2], dtype=np.longlong), ((0.0, 0.0), False)),
    (np.array([5]), ((0.0, 0.0), False)),
    ("xy", ((0.0, 0.0), False)),
    (MISSING, ((0.0, 0.0), False)),
])
def test_pointf(corvtest, value, expected):
    assert call(corvtest.ConvertPointf, value=value) == expected


@pytest.mark.parametrize("value, expected", [
    ([1.5, 2], ((0, 2), True)), ((3, 4, 5), ((3, 4), True)), ([1], ((0, 0), False)), ("ab", ((0, 0), False)),
])
def test_point(corvtest, value, expected):
    assert corvtest.ConvertPoint(value) == expected


@pytest.mark.parametrize("value, expected", [
    ((1, 2, 3, 4.0), ((0, 0, 0, 0), False)), ([1, 2, 3, 4], ((1, 2, 3, 4), True)),
    ((1, 2, 3), ((0, 0, 0, 0), False)), ([1, 2, 3, 4, 5], ((1, 2, 3, 4), True)),
])
def test_rect(corvtest, value, expected):
    assert corvtest.ConvertRect(value) == expected


@pytest.mark.parametrize("value, expected", [
    ("x", ((0, 0, 0, 0), 0, True, False)),
    ([1, 2.9, 3, 4, 5.5], ((1, 2, 3, 4), 5, True, True)),
    ((1, 2, 3, 4), ((1, 2, 3, 4), 0, True, False)),
    ([1, 2, "a", 4], ((0, 0, 0, 0), 0, True, False)),
    ([1, 2, 3, 4, "e"], ((1, 2, 3, 4), 0, True, False)),
    (MISSING, ((0, 0, 0, 0), 0, False, False)),
])
def test_rect_with_extra(corvtest, value, expected):
    assert call(corvtest.ConvertRectEx, value=value) == expected


def pair(valid=True, dx=0.0, dy=0.0, has_double=False, ix=0, iy=0, has_int=False):
    return {"valid": valid, "dx": dx, "dy": dy, "hasDouble": has_double, "ix": ix, "iy": iy, "hasInt": has_int}


@pytest.mark.parametrize("value, expected", [
    ([3, 4], pair(ix=3, iy=4, has_int=True)),
    ((1.5, 2), pair(dx=1.5, dy=2.0, has_double=True)),
    ((0.1, 2), pair(dx=float(np.float32(0.1)), dy=2.0, has_double=True)),
    ([1, "a"], pair(valid=False)),
    ([1], pair(valid=False)),
    (np.array([5, 6]), pair(ix=5, iy=6, has_int=True)),
    (np.array([5, 6], dtype=np.uint32), pair(ix=5, iy=6, has_int=True)),
    (np.array([2**33 + 5, -1], dtype=np.longlong), pair(ix=5, iy=-1, has_int=True)),  # low 32 bits
    (np.array([2**33, 1]), pair(ix=2**31 - 1, iy=1, has_int=True)),                   # saturated
    (np.array([0.5, 1.5]), pair(dx=0.5, dy=1.5, has_double=True)),
    (np.array([[1, 2]]), pair(valid=False)),
    (np.array([True, False]), pair(valid=False)),
])
def test_number_pair(corvtest, value, expected):
    assert corvtest.ConvertNumberPair(value) == expected


# ---- Colours ----

DEFAULT = (9, 9, 9)


@pytest.mark.parametrize("value, expected", [
    ((255, 0.5, 0), (255, 0, 0)),
    (("a", 5, 6), (9, 5, 6)),
    ([255, 0.5, 0], DEFAULT),
    ([255, 128, 0], (255, 128, 0)),
    ("nosuchcolour", (-1, -1, -1)),
    ("red", (255, 0, 0)),
    (np.array([1, 2, 3], dtype=np.uint8), (1, 2, 3)),
    (np.array([1, 2, 3]), (1, 2, 3)),
    (np.array([1.9, 2, 3]), (1, 2, 3)),
    (np.array([2**40, 0, 0]), (2**31 - 1, 0, 0)),
    (np.array([1, 2]), DEFAULT),
    (np.array([1, 2, 3], dtype=np.longlong), (1, 2, 3)),   # every integer and floating dtype
    (np.array([1.5, 2, 3], dtype=np.float16), (1, 2, 3)),
    (np.array([True, False, True]), DEFAULT),
    ([np.uint8(1), np.int64(2), np.int16(3)], (1, 2, 3)),
    ([1, np.float32(2), 3], DEFAULT),                       # a list takes whole numbers only
    (RgbColor(1, 2, 3), (1, 2, 3)),
    (NotAColour(), (1, 2, 0)),
    (None, DEFAULT),
    (5, DEFAULT),
    (MISSING, DEFAULT),
])
def test_rgb_color(corvtest, value, expected):
    assert call(corvtest.ConvertRgbColor, DEFAULT, value=value) == expected


NONE = (-1, -1, -1)


def draw(colour=(1, 2, 3), opacity=255, has_opacity=False, name=""):
    return (colour, opacity, has_opacity, NONE, 255, False, name)


@pytest.mark.parametrize("value, expected", [
    ((10, 20, 30, 40), draw((10, 20, 30), 40, True)),
    ((10, 20, 30, "x"), draw((10, 20, 30), 128, True)),
    ((10, 20, "x"), draw((10, 20, -1))),
    ((10.9, 20, 30), draw((10, 20, 30))),
    ((1, 2), draw()),
    ([4, 5, 6], draw((4, 5, 6))),
    ([4, 5.0, 6], draw(NONE)),
    (np.array([10, 20, 30], dtype=np.uint8), draw((10, 20, 30))),
    (np.array([10, 20, 30, 40]), draw((10, 20, 30), 40, True)),
    ("red", draw((255, 0, 0), name="red")),
    (RgbColor(4, 5, 6), draw((4, 5, 6))),
    (5, draw()),
    (MISSING, draw()),
])
def test_draw_color(corvtest, value, expected):
    assert call(corvtest.ConvertDrawColor, value=value) == expected


@pytest.mark.parametrize("value, outcome", [
    ((1.9, 2, 3), (1, 2, 3)),
    ([1, 2, True], (1, 2, 1)),
    (np.array([1.9, 2, 3]), (1, 2, 3)),
    (np.array([1, 2, 3]), (1, 2, 3)),                       # int64: accepted on this platform
    (np.array([1, 2, 3], dtype=np.int32), (1, 2, 3)),
    (RgbColor(7, 8, 9), (7, 8, 9)),
    ("red", None),                                          # not a form it reads: no error
    (5, None),
    ((1, 2), AttributeError("Tuple is not correct (R,G,B) format for RGB color.")),
    ([1, 2, "a"], AttributeError("List is not correct (R,G,B) format for RGB color.")),
    (NotAColour(), AttributeError("RgbColor object is not correct (R,G,B) format for RGB color.")),
    (np.array([[1, 2, 3]]), AttributeError("Array is not correct (R,G,B) format for RGB color.")),
    (np.array([1.0, 2, 3])[::-1], AttributeError("Array is not correct (R,G,B) format for RGB color.")),
    (np.array([1, 2]), AttributeError("Array is not correct (R,G,B) format for RGB color.")),
    (np.array([1, 2, 3], dtype=np.uint8), (1, 2, 3)),      # every integer and floating dtype
    (np.array([1, 2, 3, 4], dtype=np.longlong), (1, 2, 3)),
    (np.array([1.5, 2, 3], dtype=np.float16), (1, 2, 3)),
    ((np.int8(1), np.float32(2.5), np.uint64(3)), (1, 2, 3)),
    (np.array([1, 2, 3], dtype=bool), AttributeError("Array is must be LONG or FLOAT for Rgb Value.")),
    (MISSING, AttributeError("Invalid (nullptr) color value.")),
])
def test_validated_color(corvtest, value, outcome):
    args = () if value is MISSING else (value,)
    if isinstance(outcome, Exception):
        with pytest.raises(type(outcome)) as raised:
            corvtest.ConvertCorvColor(*args)
        assert str(raised.value) == str(outcome)
    else:
        assert corvtest.ConvertCorvColor(*args) == outcome


def test_validated_color_traces_the_form_at_debug_level(corvtest, capfd, debug_level):
    debug_level("_debug")
    capfd.readouterr()
    corvtest.ConvertCorvColor((1, 2, 3))
    assert "CorvColor()->GetCorvPyColor(): Type is tuple." in capfd.readouterr().out


@pytest.mark.parametrize("values, expected", [((1, 2.7, True), ((1, 2, 1), True)), ((1, "a", 3), ((1, -1, 3), False))])
def test_rgb_triple(corvtest, values, expected):
    assert corvtest.ConvertRgbTriple(*values) == expected


@pytest.mark.parametrize("value, expected", [
    ("red,blue", ((255, 0, 0), (0, 0, 255))),
    ("red,nosuch", ((255, 0, 0), NONE)),
    (",blue", None), ("red,", None), ("red", None), (5, None),
    ("40,40,60", None), ("{40,40,60}", None),
    ("{10,20,30},{200,50,60}", ((10, 20, 30), (200, 50, 60))), ("navy,{0,0,0}", ((0, 0, 128), (0, 0, 0))),
])
def test_color_pair(corvtest, value, expected):
    assert corvtest.ColorPair(value) == expected


# ---- Texts ----

@pytest.mark.parametrize("value, expected", [("héllo", "héllo"), ("", ""), (5, None), (b"x", None),
                                             ("\ud800", None), (MISSING, None)])
def test_text(corvtest, value, expected):
    assert call(corvtest.ConvertText, value=value) == expected

"""Odd numpy arrays through every reader of arrays: points, colours, number pairs, point and rectangle
lists, line segments and pictures. An array that holds fewer numbers than a reader takes (0 in any
dimension, one element, a 0-d array), whatever its shape and strides, is refused as a list of the
wrong length is; other odd arrays (more dimensions than the reader reads, reversed and strided
views, broadcast rows) are read through their own strides, and object and bool arrays are refused.
Run under the sanitized module too (scripts/asan-python), where a read past an array stops the run."""

import numpy as np
import pytest

import _corvtest
import _pycorv

# Fewer than two numbers along the first axis, each in a shape of its own.
TOO_FEW = {
    "3x0x0": np.zeros((3, 0, 0)),
    "3x0": np.zeros((3, 0), np.int32),
    "2x3x0": np.zeros((2, 3, 0), np.uint8),
    "0": np.zeros(0),
    "0x3": np.zeros((0, 3)),
    "1": np.ones(1),
    "1x1": np.ones((1, 1), np.int64),
    "0-d": np.array(7.0),
    "reversed 3x0": np.zeros((3, 0))[::-1],
    "empty column": np.zeros((4, 0))[:, ::-1],
}

# Arrays read along their first axis through their own strides: the numbers a reader of three takes.
ALONG_THE_FIRST_AXIS = {
    "reversed": (np.array([1.0, 2, 3, 4])[::-1], (4, 3, 2)),
    "every other": (np.arange(10.0)[::2], (0, 2, 4)),
    "a column": (np.arange(8).reshape(4, 2)[:, 1], (1, 3, 5)),
    "3-D": (np.arange(12.0).reshape(3, 2, 2), (0, 4, 8)),
    "3x1": (np.array([[5], [6], [7]], np.int32), (5, 6, 7)),
    "broadcast rows": (np.broadcast_to(np.array([[1.0], [2.0], [3.0]]), (3, 4)), (1, 2, 3)),
}

REFUSED_TYPES = {"object": np.array([1, 2, 3], object), "bool": np.array([True, False, True])}


def refused_like_a_short_list(probe, array, short):
    assert probe(array) == probe(short)


@pytest.mark.parametrize("array", TOO_FEW.values(), ids=TOO_FEW.keys())
def test_arrays_of_too_few_numbers_are_refused_by_the_value_readers(array):
    assert _corvtest.ConvertPointf(array) == ((0.0, 0.0), False)
    assert _corvtest.ConvertNumberPair(array)["valid"] is False
    assert _corvtest.ConvertRgbColor((9, 9, 9), array) == (9, 9, 9)
    assert _corvtest.ConvertDrawColor(array) == _corvtest.ConvertDrawColor([1, 2])
    with pytest.raises(AttributeError, match=r"Array is not correct \(R,G,B\) format"):
        _corvtest.ConvertCorvColor(array)


@pytest.mark.parametrize("array, numbers", ALONG_THE_FIRST_AXIS.values(), ids=ALONG_THE_FIRST_AXIS.keys())
def test_odd_views_are_read_along_their_first_axis(array, numbers):
    assert _corvtest.ConvertPointf(array) == (numbers[:2], True)
    assert _corvtest.ConvertRgbColor((9, 9, 9), array) == numbers
    assert _corvtest.ConvertDrawColor(array)[0] == numbers


@pytest.mark.parametrize("array", REFUSED_TYPES.values(), ids=REFUSED_TYPES.keys())
def test_object_and_bool_arrays_are_no_points_or_colours(array):
    assert _corvtest.ConvertPointf(array)[1] is False
    assert _corvtest.ConvertRgbColor((9, 9, 9), array) == (9, 9, 9)


def pixels(window):
    _pycorv.WindowUpdate(window)
    return _corvtest.Pixels(window)[2]


def written_in(w, colour):
    """The window after writing in the text colour set by WindowSetFgColor(w, colour)."""
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowSetFgColor(w, colour)
    _pycorv.WindowWriteXY(w, 10, 10, "MM", font="Arial,40")
    return pixels(w)


@pytest.mark.parametrize("array", TOO_FEW.values(), ids=TOO_FEW.keys())
def test_the_drawing_calls_refuse_them_as_a_short_point_or_colour(w, array):
    def error(call):
        with pytest.raises(AttributeError) as raised:
            call()
        return str(raised.value)
    quad = lambda point: _pycorv.WindowDrawQuadBezier(w, (1, 2), point, (30, 40), "red", False)
    assert error(lambda: quad(array)) == error(lambda: quad((5,)))
    assert written_in(w, array) == written_in(w, [1, 2])


# Row readers: an array whose rows hold fewer numbers than an item takes is refused as a narrow one.
ROWS_TOO_NARROW = {"2 columns of none": np.zeros((3, 2, 0)), "reversed": np.zeros((5, 4, 0))[::-1],
                   "4 columns of none": np.zeros((4, 4, 0), np.int32), "none of 2": np.zeros((3, 0, 2))}


@pytest.mark.parametrize("array", ROWS_TOO_NARROW.values(), ids=ROWS_TOO_NARROW.keys())
def test_row_readers_refuse_rows_without_numbers(w, array):
    def error(call):
        with pytest.raises(AttributeError) as raised:
            call()
        return str(raised.value)
    narrow = np.zeros((3, 1))
    assert error(lambda: _pycorv.WindowDrawPolygon(w, array, "red", 0)) == \
        error(lambda: _pycorv.WindowDrawPolygon(w, narrow, "red", 0))
    region = _pycorv.WindowGetMouseRegion(w)
    assert error(lambda: _pycorv.MouseRegionAddPoints(region, array, False)) == \
        error(lambda: _pycorv.MouseRegionAddPoints(region, narrow, False))
    points = np.array([[10, 10], [50, 50], [90, 10]])
    assert error(lambda: _pycorv.WindowDrawLineSegments(w, array, None, 0, 1)) == \
        error(lambda: _pycorv.WindowDrawLineSegments(w, narrow, None, 0, 1))
    assert error(lambda: _pycorv.WindowDrawLineSegments(w, points, array, 0, 1)) == \
        error(lambda: _pycorv.WindowDrawLineSegments(w, points, narrow, 0, 1))


# A view is drawn as the same numbers copied into a plain array are.
VIEWS = {
    "reversed rows": np.array([[10.0, 10], [100, 20], [60, 90], [20, 60]])[::-1],
    "every other column": np.array([[10, 0, 10], [100, 0, 20], [60, 0, 90]], np.int32)[:, ::2],
    "a third dimension": np.array([[10, 10], [100, 20], [60, 90]], np.int64)[:, :, np.newaxis],
    "broadcast": np.broadcast_to(np.array([[10.0, 10], [100, 20], [60, 90]])[:, :, np.newaxis], (3, 2, 5)),
}


@pytest.mark.parametrize("view", VIEWS.values(), ids=VIEWS.keys())
def test_point_list_views_draw_their_own_numbers(w, view):
    plain = np.ascontiguousarray(view[:, :, 0] if view.ndim == 3 else view)
    _pycorv.WindowDrawPolygon(w, plain, "red", 1)
    _pycorv.WindowDrawLineSegments(w, plain, None, 0, 1, "blue")
    expected = pixels(w)
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawPolygon(w, view, "red", 1)
    _pycorv.WindowDrawLineSegments(w, view, None, 0, 1, "blue")
    assert pixels(w) == expected


@pytest.mark.parametrize("array", [np.zeros((3, 0, 0)), np.zeros((0, 0, 3), np.uint8), np.zeros((2, 2, 0), np.uint8),
                                   np.zeros((3, 2, 0)), np.zeros((2, 0)), np.array(1.0), np.zeros((2, 2, 3))[:, ::-1],
                                   np.zeros((2, 2, 3), bool)[:, :, :0]],
                         ids=["planes of nothing", "rgb of nothing", "pixels of no samples", "3x2x0", "2x0",
                              "0-d", "reversed columns", "no channels"])
def test_pictures_of_no_pixels_are_refused(w, array):
    with pytest.raises(AttributeError, match="Could not find Bitmap"):
        _pycorv.WindowDisplayBitmap(w, array)

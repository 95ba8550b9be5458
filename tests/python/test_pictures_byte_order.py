"""Arrays stored in the other byte order than the machine's (big-endian data as image and table file
readers hand it over) are read by their values: every array reader gives with such an array exactly
what it gives with the same values in native order."""

import numpy as np
import pytest

import _corvtest
import _pycorv
from windows import Image

SEVEN = np.array([(40, 40), (120, 30), (200, 60), (220, 150), (150, 200), (60, 190), (30, 120)])
STEPS = np.array([(10, 40), (60, 40), (110, 40), (160, 40), (210, 40)])
COLOURS = np.array([(255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (200, 100, 50)])
RNG = np.random.default_rng(5)
RGB = RNG.integers(0, 256, (4, 5, 3))
GREY = RNG.integers(0, 256, (4, 5))


def swapped(array):
    """The same values stored in the other byte order."""
    other = array.astype(array.dtype.newbyteorder())
    assert not other.dtype.isnative and np.array_equal(other, array)
    return other


def drawn(window, draw):
    _pycorv.WindowCls(window, "black")
    result = draw()
    return result, Image(window).data


def polygon(window, points):
    return drawn(window, lambda: _pycorv.WindowDrawPolygon(window, points, "yellow", 1))


def segments(window, locations, colours):
    return drawn(window, lambda: _pycorv.WindowDrawLineSegments(window, locations, colours, 0, 5))


def region_entries(window, rows):
    region = _pycorv.WindowGetMouseRegion(window)
    _pycorv.MouseRegionResetPoints(region, 0)
    added = _pycorv.MouseRegionAddPoints(region, rows, False)
    return added, [_pycorv.MouseRegionGetRegion(region, i)[:5] for i in range(len(rows))]


def bitmap(image, normalized=False):
    return _corvtest.ConvertBitmap(image, normalized)


# (name, reader: (window, array) -> what the module gives, the array in native order)
CASES = [
    ("polygon float64", polygon, SEVEN.astype(np.float64)),
    ("polygon int32", polygon, SEVEN.astype(np.int32)),
    ("segment locations float32", lambda w, a: segments(w, a, None), STEPS.astype(np.float32)),
    ("segment colours int32", lambda w, a: segments(w, STEPS.astype(np.float64), a), COLOURS.astype(np.int32)),
    ("segment colours uint16", lambda w, a: segments(w, STEPS.astype(np.float64), a), COLOURS.astype(np.uint16)),
    ("segment colours float64", lambda w, a: segments(w, STEPS.astype(np.float64), a), COLOURS.astype(np.float64)),
    ("single point float64", lambda w, a: _corvtest.ConvertPointf(a), np.array([12.5, 40.25])),
    ("single point int32", lambda w, a: _corvtest.ConvertPointf(a), np.array([12, 40], np.int32)),
    ("number pair int64", lambda w, a: _corvtest.ConvertNumberPair(a), np.array([7, -3])),
    ("number pair float64", lambda w, a: _corvtest.ConvertNumberPair(a), np.array([0.5, 1.5])),
    ("colour int64", lambda w, a: _corvtest.ConvertRgbColor((9, 9, 9), a), np.array([10, 20, 30])),
    ("colour with opacity float32", lambda w, a: _corvtest.ConvertDrawColor(a),
     np.array([10, 20, 30, 40], np.float32)),
    ("checked colour uint16", lambda w, a: _corvtest.ConvertCorvColor(a), np.array([1, 200, 3], np.uint16)),
    ("region rectangles float64", region_entries, np.array([(20, 20, 5, 5), (80.7, 40.2, 6, 4)])),
    ("region rectangles int32", region_entries, np.array([(20, 20, 5, 5), (80, 40, 6, 4)], np.int32)),
    ("image mono float64", lambda w, a: bitmap(a), GREY.astype(np.float64)),
    ("image mono float64 normalized", lambda w, a: bitmap(a, True), GREY / 255.0),
    ("image mono int32", lambda w, a: bitmap(a), GREY.astype(np.int32) + 256),
    ("image mono int64", lambda w, a: bitmap(a), GREY.astype(np.int64)),
    ("image rgb int32", lambda w, a: bitmap(a), RGB.astype(np.int32)),
    ("image rgb float64", lambda w, a: bitmap(a), RGB.astype(np.float64)),
    ("image rgb float32", lambda w, a: bitmap(a), RGB.astype(np.float32)),
    ("image planes float64", lambda w, a: bitmap(a), np.ascontiguousarray(RGB.transpose(2, 0, 1), np.float64)),
    ("image mono float16", lambda w, a: bitmap(a), GREY.astype(np.float16)),
]


@pytest.mark.parametrize("name,read,native", CASES, ids=[c[0] for c in CASES])
def test_a_swapped_array_reads_like_its_native_twin(w, name, read, native):
    expected = read(w, native)
    assert read(w, swapped(native)) == expected


def test_a_swapped_image_is_shown_like_its_native_twin(w):
    image = np.kron(RGB, np.ones((10, 10, 1))).astype(np.float32)
    shown = [drawn(w, lambda: _pycorv.WindowDisplayBitmapR(w, a)) for a in (image, swapped(image))]
    assert shown[0] == shown[1]
    assert Image(w).at(5, 5) == tuple(int(v) for v in RGB[0, 0])

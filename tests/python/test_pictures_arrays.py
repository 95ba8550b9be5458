"""numpy arrays as pictures: how each array is classified, and the pixels its conversion gives
(colour order, scaling, grey expansion), read back from the converted bitmap's memory."""

import math

import numpy as np
import pytest
from numpy.lib.stride_tricks import as_strided

import _corvtest
from pycorv_standin import Bitmap

MONO_F64, MONO8, MONO_INT, MONO_HALF, RGB24, RGB_INT, RGB_F64, RGB_F32, PLANAR = range(1, 10)


def converted(value, normalized=False):
    """The converted bitmap as an (h, w, 3) array of red, green, blue in memory row order."""
    result = _corvtest.ConvertBitmap(value, normalized)
    if result is None:
        return None
    width, height, stride, data = result
    rows = np.frombuffer(data, np.uint8).reshape(height, stride)[:, :width * 3]
    return rows.reshape(height, width, 3)[..., ::-1]


def source(value, allow_unpadded=True):
    return _corvtest.BitmapSource(value, allow_unpadded)


RNG = np.random.default_rng(7)
RGB = RNG.integers(0, 256, (4, 5, 3), dtype=np.uint8)
GREY = RNG.integers(0, 256, (4, 5), dtype=np.uint8)


def grey3(values):
    return np.repeat(np.asarray(values, np.uint8)[..., None], 3, axis=2)


def padded_rgb():
    """A (4, 5, 3) byte view whose rows are 16 bytes apart, as a toolkit bitmap's."""
    memory = np.zeros(4 * 16, np.uint8)
    view = as_strided(memory, shape=(4, 5, 3), strides=(16, 3, 1))
    view[...] = RGB
    return view


# (name, array, layout, rows padded, expected red/green/blue of the conversion)
ACCEPTED = [
    ("uint8 rgb, unpadded rows", RGB, RGB24, False, RGB),
    ("uint8 rgb, padded rows", padded_rgb(), RGB24, True, RGB),
    ("uint8 rgb 4 wide (padding is none)", RGB[:, :4].copy(), RGB24, True, RGB[:, :4]),
    ("1x1", RGB[:1, :1].copy(), RGB24, False, RGB[:1, :1]),
    ("bool rgb as bytes", RGB > 127, RGB24, False, (RGB > 127).astype(np.uint8)),
    ("uint8 grey", GREY, MONO8, True, grey3(GREY)),
    ("int8 grey", GREY.astype(np.int8), MONO8, True, grey3(GREY)),
    ("int32 grey keeps the low byte", GREY.astype(np.int32) + 256, MONO_INT, True, grey3(GREY)),
    ("int64 grey (numpy's default int)", GREY.astype(np.int64), MONO_INT, True, grey3(GREY)),
    ("uint32 grey", GREY.astype(np.uint32), MONO_INT, True, grey3(GREY)),
    ("int32 rgb", RGB.astype(np.int32), RGB_INT, True, RGB),
    ("int64 rgb", RGB.astype(np.int64), RGB_INT, True, RGB),
    ("float64 grey 0..255", GREY.astype(np.float64), MONO_F64, True, grey3(GREY)),
    ("float64 grey, every second row", np.repeat(GREY.astype(np.float64), 2, axis=0)[::2], MONO_F64, True,
     grey3(GREY)),
    ("float16 grey", GREY.astype(np.float16), MONO_HALF, True, grey3(GREY)),
    ("float64 rgb", RGB.astype(np.float64), RGB_F64, True, RGB),
    ("float32 rgb", RGB.astype(np.float32), RGB_F32, True, RGB),
    ("float64 planes", np.ascontiguousarray(RGB.transpose(2, 0, 1)).astype(np.float64), PLANAR, True, RGB),
]


@pytest.mark.parametrize("name,array,layout,padded,expected", ACCEPTED, ids=[c[0] for c in ACCEPTED])
def test_accepted_arrays_convert_to_their_pixels(name, array, layout, padded, expected):
    described = source(array)
    assert (described["layout"], described["valid"], described["fromArray"], described["rowsPadded"]) == \
        (layout, True, True, padded)
    height, width = expected.shape[:2]
    assert (described["width"], described["height"]) == (width, height)
    assert np.array_equal(converted(array), expected)


def test_unpadded_rows_are_refused_unless_allowed():
    wide = np.zeros((480, 641, 3), np.uint8)
    assert source(wide, False)["rejected"] and not source(wide, False)["valid"]
    assert source(wide, True)["valid"] and not source(wide, True)["rowsPadded"]
    assert source(np.zeros((480, 640, 3), np.uint8), False)["rowsPadded"]


def test_planes_are_red_green_blue_and_rgb_float64_is_not_taken_for_planes():
    planes = np.zeros((3, 2, 4))
    planes[0] = 10
    planes[2] = 30
    assert converted(planes)[0, 0].tolist() == [10, 0, 30]
    interleaved = np.zeros((480, 640, 3))
    assert source(interleaved)["layout"] == RGB_F64 and not source(interleaved)["rejected"]


def test_samples_are_truncated_and_wrap_without_clamping():
    assert converted(np.full((1, 1, 3), 300, np.int32))[0, 0].tolist() == [44, 44, 44]
    assert converted(np.full((1, 1), 1.2), normalized=True)[0, 0].tolist() == [50, 50, 50]
    assert converted(np.full((1, 1), 200.9))[0, 0].tolist() == [200, 200, 200]
    odd = np.array([[math.nan, math.inf, -math.inf, -1.0]])
    assert converted(odd)[0, :, 0].tolist() == [0, 255, 0, 255]


def test_normalized_scales_floats_and_leaves_integers():
    ramp = np.linspace(0, 1, 6).reshape(1, 6)
    assert converted(ramp, normalized=True)[0, :, 0].tolist() == [0, 51, 102, 153, 204, 255]  # 153.00000000000003
    assert converted(ramp)[0, :, 0].tolist() == [0, 0, 0, 0, 0, 1]
    assert np.array_equal(converted(RGB, normalized=True), RGB)


def test_half_rows_convert_every_pixel():
    row = np.arange(641, dtype=np.float16).reshape(1, 641) / np.float16(1000)
    assert np.array_equal(converted(np.repeat(row, 3, axis=0), normalized=True)[:, :, 0],
                          np.repeat((row.astype(np.float64) * 255).astype(np.int64).astype(np.uint8), 3, axis=0))


ZEROED, REJECTED = "zeroed", "rejected"
# Arrays that cannot be pictures: a zeroed descriptor (not a picture at all) or rejected (a picture
# shape that cannot be used). Neither converts.
REFUSED = [
    ("rgba uint8", np.zeros((4, 5, 4), np.uint8), REJECTED),
    ("one dimension", np.zeros(12, np.uint8), ZEROED),
    ("five dimensions", np.zeros((1, 2, 3, 4, 5), np.uint8), ZEROED),
    ("zero rows", np.zeros((0, 5, 3), np.uint8), REJECTED),
    ("zero-size grey", np.zeros((3, 0)), ZEROED),
    ("empty array", np.array([]), ZEROED),
    ("object rgb", np.empty((2, 2, 3), object), REJECTED),
    ("object grey", np.empty((2, 2), object), ZEROED),
    ("bool grey", np.zeros((2, 2), bool), ZEROED),
    ("fortran rgb", np.asfortranarray(RGB), REJECTED),
    ("fortran float grey", np.asfortranarray(GREY.astype(np.float64)), ZEROED),
    ("reversed float grey", GREY.astype(np.float64)[::-1], ZEROED),
    ("reversed rgb", RGB[::-1], REJECTED),
    ("mirrored rgb", RGB[:, ::-1], REJECTED),
    ("every second pixel", RGB[:, ::2], REJECTED),
    ("last channel only (would read past the array)", RGB[:, :, 2:], REJECTED),
    ("two channels", RGB[:, :, :2], REJECTED),
    ("int16 rgb", RGB.astype(np.int16), REJECTED),
    ("complex grey", np.zeros((2, 2), complex), ZEROED),
]


@pytest.mark.parametrize("name,array,kind", REFUSED, ids=[c[0] for c in REFUSED])
def test_refused_arrays_give_no_bitmap(name, array, kind):
    described = source(array)
    assert not described["valid"]
    assert described["rejected"] == (kind == REJECTED)
    assert converted(array) is None


def test_huge_shapes_are_refused_before_any_pixel_is_read():
    # Views over a few bytes that claim far more: reading any pixel beyond the first would fault.
    byte = np.zeros(3, np.uint8)
    wide = as_strided(np.zeros(1), shape=(2, 2**31), strides=(2**34, 8))
    tall = as_strided(byte, shape=(2**32, 1, 3), strides=(4, 3, 1))
    for array in (wide, tall):
        assert source(array)["rejected"] and converted(array) is None
    overflowing = as_strided(byte, shape=(50000, 50000, 3), strides=(150000, 3, 1))
    assert source(overflowing)["valid"]  # its pixels would take more than 2 GB as a bitmap
    assert converted(overflowing) is None


def test_read_only_arrays_are_read():
    frozen = RGB.copy()
    frozen.flags.writeable = False
    assert np.array_equal(converted(frozen), RGB)


def test_bitmap_objects_name_registered_bitmaps_only(new_token):
    bitmap_id = _corvtest.NewBitmap(6, 2, (255, 128, 0))
    described = source(Bitmap(bitmap_id))
    assert (described["layout"], described["bitmap"], described["fromArray"]) == (RGB24, True, False)
    assert converted(Bitmap(bitmap_id))[1, 5].tolist() == [255, 128, 0]
    empty = source(Bitmap(_corvtest.NewBitmap(0, 0)))
    assert empty["bitmap"] and not empty["valid"]
    other_kind = _corvtest.Register(0, new_token())
    for id_value in (10**9, other_kind, "x", None):
        assert source(Bitmap(id_value)) == source(None)
    assert not source(None)["valid"] and source(None)["layout"] == 0

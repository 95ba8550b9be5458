"""Bitmaps and arrays shown in windows: the pixels a person sees, placement and scaling options,
the reversed forms, turned bitmaps and clear-screen backgrounds."""

import time

import numpy as np
import pytest

import _corvtest
import _pycorv
from pycorv_standin import Bitmap, Options
from windows import Image, attribute_warnings, new_window

RED, BLUE, GREEN, WHITE = (255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 255)


def halves(height=20, width=30, top=RED, bottom=BLUE):
    """Array row 0 onwards: the first half top, the second bottom."""
    array = np.zeros((height, width, 3), np.uint8)
    array[:height // 2] = top
    array[height // 2:] = bottom
    return array


def shown(array_rows_in_view_order, window, x=0, y=0):
    """Whether the window shows these rows at (x, y) exactly."""
    image = Image(window)
    height, width = array_rows_in_view_order.shape[:2]
    for row in range(height):
        for col in range(width):
            if image.at(x + col, y + row) != tuple(array_rows_in_view_order[row, col]):
                return False
    return True


ARRAYS = {
    "uint8 rgb": lambda a: a,
    "uint8 rgb, unpadded rows": lambda a: np.ascontiguousarray(a[:, :29]),
    "float64 rgb 0..255": lambda a: a.astype(np.float64),
    "float32 rgb": lambda a: a.astype(np.float32),
    "int64 rgb": lambda a: a.astype(np.int64),
    "float64 planes": lambda a: np.ascontiguousarray(a.transpose(2, 0, 1)).astype(np.float64),
}


@pytest.mark.parametrize("name", ARRAYS)
def test_plain_form_shows_memory_rows_bottom_up_and_r_form_top_down(name):
    # A bitmap's first memory row is its bottom row: the plain form shows array row 0 at the bottom,
    # the R form shows the array as it reads.
    array = ARRAYS[name](halves())
    expected = halves()[:, :array.shape[-1] if name == "float64 planes" else array.shape[1]]
    window = new_window()
    assert _pycorv.WindowDisplayBitmap(window, array) is True
    assert shown(expected[::-1], window)
    assert _pycorv.WindowDisplayBitmapR(window, array) is True
    assert shown(expected, window)


def random_rgb(height, width):
    return np.random.default_rng(height * 1000 + width).integers(0, 256, (height, width, 3), np.uint8)


def padded_rows(array):
    """The same pixels in rows padded to 4 bytes, as a bitmap's are."""
    height, width = array.shape[:2]
    stride = (width * 3 + 3) & ~3
    view = np.lib.stride_tricks.as_strided(np.full((height, stride), 0xEE, np.uint8), (height, width, 3),
                                           (stride, 3, 1))
    view[...] = array
    return view


RGB_ROWS = {"rows of whole words": random_rgb(12, 40), "padded rows": padded_rows(random_rgb(9, 30)),
            "one column": padded_rows(random_rgb(5, 1))}


@pytest.mark.parametrize("at", [(0, 0), (7, 5), (-3, -2)])
@pytest.mark.parametrize("name", RGB_ROWS)
def test_every_pixel_of_an_rgb_array_keeps_its_colour_and_place(name, at):
    # Arrays whose rows are laid out like a bitmap's go to the window without a conversion bitmap:
    # red stays red at every pixel, both row orders, clipped at the window's edge.
    array = RGB_ROWS[name]
    x, y = at
    window = new_window()
    for display, rows in ((_pycorv.WindowDisplayBitmap, array[::-1]), (_pycorv.WindowDisplayBitmapR, array)):
        assert display(window, array, Options(f"LocX={x},LocY={y}")) is True
        assert shown(rows[max(-y, 0):, max(-x, 0):], window, max(x, 0), max(y, 0)), display.__name__


@pytest.mark.parametrize("mode", ["immediate", "on"])
def test_a_picture_shown_by_an_updating_window_is_on_it_and_in_its_back_buffer(mode):
    # A window that updates straight after the picture (at once, or paced and due) takes it on the
    # screen and in its back buffer in one pass: what was drawn before stays on both, and a later
    # update of the whole window (from the back buffer) shows the same pixels.
    window = new_window(width=64, height=48)
    _pycorv.WindowSetAutoUpdate(window, mode)
    array = random_rgb(30, 40)
    for x, y in ((5, 4), (-7, -5), (40, 30)):
        _pycorv.WindowDrawFilledRectangleFast(window, 0, 0, 64, 48, "green", None, 1)
        time.sleep(0.02)  # a paced window's update is due again: nothing is left waiting
        _pycorv.WindowDrawFilledRectangleFast(window, 60, 0, 4, 4, "red", None, 1)
        time.sleep(0.02)
        assert _pycorv.WindowDisplayBitmapR(window, array, Options(f"LocX={x},LocY={y}")) is True
        visible = array[max(-y, 0):48 - y, max(-x, 0):64 - x]
        for check in ("shown", "from the back buffer"):
            if check == "from the back buffer":
                _pycorv.WindowSetAutoUpdate(window, "off")
                _pycorv.WindowDrawFilledRectangleFast(window, 0, 47, 1, 1, "green", None, 1)
                _pycorv.WindowUpdate(window)
                _pycorv.WindowSetAutoUpdate(window, mode)
            assert shown(visible, window, max(x, 0), max(y, 0)), (x, y, check)
            image = Image(window)
            assert image.at(62, 2) == RED, (x, y, check)
            left_of = (max(x, 0) - 1, max(y, 0))
            if left_of[0] >= 0 and not (60 <= left_of[0] and left_of[1] < 4):
                assert image.at(*left_of) == GREEN, (x, y, check)


def test_a_large_frame_shown_by_an_updating_window_is_exact_on_it_and_in_its_back_buffer():
    # A frame this large is moved by two threads at once: every pixel lands, on the screen and in
    # the back buffer, frame after frame.
    window = new_window(width=1280, height=720)
    _pycorv.WindowSetAutoUpdate(window, "immediate")
    rng = np.random.default_rng(7)
    for _ in range(3):
        frame = rng.integers(0, 256, (720, 1280, 3), np.uint8)
        assert _pycorv.WindowDisplayBitmapR(window, frame) is True
        width, height, data = _corvtest.Pixels(window)
        seen = np.frombuffer(data, np.uint8).reshape(height, width, 3)
        assert np.array_equal(seen[:720, :1280], frame[:height, :width])
    _pycorv.WindowSetAutoUpdate(window, "off")
    _pycorv.WindowDrawFilledRectangleFast(window, 0, 0, 1, 1, "red", None, 1)
    _pycorv.WindowUpdate(window)  # the whole window again, from the back buffer
    width, height, data = _corvtest.Pixels(window)
    seen = np.frombuffer(data, np.uint8).reshape(height, width, 3)
    assert tuple(seen[0, 0]) == RED
    assert np.array_equal(seen[:720, :1280].reshape(-1, 3)[1:], frame[:height, :width].reshape(-1, 3)[1:])


def test_grey_arrays_show_grey_and_normalization_is_off():
    window = new_window()
    grey = np.tile(np.arange(0, 250, 10, dtype=np.uint8), (6, 1))
    _pycorv.WindowDisplayBitmapR(window, grey)
    assert [Image(window).at(x, 0) for x in (0, 3, 24)] == [(0, 0, 0), (30, 30, 30), (240, 240, 240)]
    _pycorv.WindowDisplayBitmapR(window, np.full((4, 4), 0.9))
    assert Image(window).at(1, 1) == (0, 0, 0)


def test_registered_bitmaps_show_like_arrays():
    window = new_window()
    bitmap = _corvtest.NewBitmap(8, 6, GREEN)
    assert _pycorv.WindowDisplayBitmap(window, Bitmap(bitmap), Options("LocX=5,LocY=7")) is True
    assert shown(np.full((6, 8, 3), GREEN, np.uint8), window, 5, 7)


def ink(window, background=(0, 0, 0)):
    return Image(window).ink_box(background)


# (options, keywords, expected ink box of a 200 x 100 bitmap)
PLACES = [
    ((), {}, (0, 0, 200, 100)),
    ((Options("SizeX=100"),), {}, (0, 0, 100, 50)),
    ((Options("SizeY=50"),), {}, (0, 0, 100, 50)),
    ((Options("SizeX=100,SizeY=20"),), {}, (0, 0, 100, 20)),
    ((Options("SizeX=-100,SizeY=20"),), {}, (0, 0, 200, 100)),
    ((), {"percent": 50}, (0, 0, 100, 50)),
    ((Options("SizeX=100,SizeY=20"),), {"percent": 200}, (0, 0, 200, 40)),
    ((), {"percent": 20000}, (0, 0, 200, 100)),
    ((Options("LocX=10"),), {}, (0, 0, 200, 100)),
    ((Options("LocX=10,LocY=20"),), {}, (10, 20, 210, 120)),
]


@pytest.mark.parametrize("options,keywords,box", PLACES)
def test_size_percentage_and_location_options(options, keywords, box):
    window = new_window(width=320, height=240)
    _pycorv.WindowCls(window, "black")
    _pycorv.WindowDisplayBitmap(window, np.full((100, 200, 3), 200, np.uint8), *options, **keywords)
    assert ink(window) == box


def test_reversed_option_turns_the_plain_form_over():
    window = new_window()
    _pycorv.WindowDisplayBitmap(window, halves(), Options("Reversed"))
    assert shown(halves(), window)


def test_transform_turns_the_bitmap_about_its_centre():
    window = new_window()
    _pycorv.WindowCls(window, "black")
    array = np.zeros((20, 40, 3), np.uint8)
    array[:, :20] = RED
    array[:, 20:] = BLUE
    assert _pycorv.WindowTransformBitmap(window, 100, 100, array, 0, 1, False) is True
    assert ink(window) in ((80, 90, 120, 110), (79, 89, 120, 110), (80, 90, 121, 111))
    image = Image(window)
    assert (image.at(85, 100), image.at(115, 100)) == (RED, BLUE)
    _pycorv.WindowCls(window, "black")
    _pycorv.WindowTransformBitmap(window, 100, 100, array, np.pi / 2, 1, False)
    left, top, right, bottom = ink(window)
    assert abs((right - left) - 20) <= 1 and abs((bottom - top) - 40) <= 1
    image = Image(window)
    assert {image.at(100, 85), image.at(100, 115)} == {RED, BLUE}
    assert image.at(100, 85) == RED  # clockwise: the left half goes to the top
    _pycorv.WindowCls(window, "black")
    # Past the reach of int coordinates either way (a negative zoom mirrors): nothing, and no
    # overflowing size on the way (the sanitized run stops at one).
    for zoom in (0, float("nan"), float("inf"), 1e300, float("-inf"), -1e300, -1e10):
        assert _pycorv.WindowTransformBitmap(window, 100, 100, array, 0, zoom, False) is True
    assert ink(window) is None


def test_bad_bitmaps_raise_the_texts_of_each_function():
    window = new_window()
    display = "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap."
    for bad in ([1, 2, 3], np.zeros((4, 4, 4), np.uint8), np.zeros((0, 3, 3), np.uint8), Bitmap(10**6),
                np.empty((2, 2, 3), object), np.zeros((3, 3, 3), np.uint8)[:, :, 2:],
                # bitmap-shaped rows, but more than a bitmap may hold (its pages are never touched)
                np.zeros((30000, 24000, 3), np.uint8)):
        with pytest.raises(AttributeError, match=rf"^{display}$".replace(".", r"\.")):
            _pycorv.WindowDisplayBitmap(window, bad)
        with pytest.raises(AttributeError, match="^Bitmap was not a recognized Corvane or array-based 24-bit"):
            _pycorv.WindowTransformBitmap(window, 0, 0, bad, 0, 1, False)
    with pytest.raises(AttributeError, match=r"^Error: need WindowDisplayBitmap\(id,Bitmap,"):
        _pycorv.WindowDisplayBitmap(window)
    with pytest.raises(IndexError):
        _pycorv.WindowDisplayBitmapR(10**6, halves())


def test_cls_bitmap_becomes_the_background_and_bad_ones_only_warn(tmp_path):
    window = new_window(width=60, height=40)
    assert _pycorv.WindowSetClsBitmap(window, np.full((40, 60, 3), GREEN, np.uint8), True) is True
    assert Image(window).at(30, 20) == GREEN
    _pycorv.WindowCls(window)
    assert Image(window).at(5, 5) == GREEN
    missing = str(tmp_path / "missing.png")
    cases = [(missing, f'Bitmap "{missing}" was not found or could not be loaded.'),
             ("", "Bitmap path was an empty string."),
             ([1], "Could not find Bitmap: Not a pycorv Bitmap, valid text string path, or supported Array that "
                   "can be converted to a bitmap.")]
    for value, text in cases:
        result, warnings = attribute_warnings(lambda: _pycorv.WindowSetClsBitmap(window, value, True))
        assert result is True and warnings == [f"SetClsBitmap(): {text}"]
    _pycorv.WindowCls(window)
    assert Image(window).at(5, 5) == GREEN


def test_window_picture_as_background():
    window = new_window(width=60, height=40)
    _pycorv.WindowDisplayBitmap(window, np.full((40, 60, 3), BLUE, np.uint8))
    assert _pycorv.WindowUseWinasCls(window, True) is True
    _pycorv.WindowDrawRectangle(window, 0, 0, 60, 40, "red", False)
    _pycorv.WindowCls(window)
    assert Image(window).at(30, 20) == BLUE
    _pycorv.WindowUseWinasCls(window, False)
    _pycorv.WindowCls(window, "white")
    assert Image(window).at(30, 20) == WHITE

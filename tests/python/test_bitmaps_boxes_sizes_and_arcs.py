"""A bitmap the registry cannot take is freed with its pixels; a window takes any size within the
limit whatever sizes it had before; the anti-aliased arc, pixel, vector and point readers take numpy
scalars."""

import numpy as np
import pytest

import _corvtest
import _pycorv
from process_size import rss_mb
from test_new_window import write_png
from windows import Image, near, new_window

RED = (255, 0, 0)


# ---- A bitmap the registry cannot take ----

def create_bitmap(_):
    return _pycorv.CreateBitmap(4000, 4000)  # 48 MB of red pixels


def read_image_file(path):
    return _pycorv.ReadImageFile(str(path))


@pytest.mark.parametrize("make", [create_bitmap, read_image_file])
def test_a_bitmap_the_registry_cannot_take_raises_memory_error_and_is_freed(tmp_path, make):
    path = tmp_path / "big.png"
    write_png(path, 4000, 4000, (0, 90, 200))

    def refused():
        _corvtest.FailObjectRegistration(1)
        try:
            with pytest.raises(MemoryError):
                make(path)
        finally:
            _corvtest.FailObjectRegistration(0)

    refused()
    before = rss_mb()
    for _ in range(4):
        refused()
    assert rss_mb() - before < 40  # each kept bitmap would hold 48 MB
    assert make(path) > 0  # the registry takes the next one


# ---- Window sizes within the limit after larger ones ----

def test_a_window_takes_every_size_within_the_limit_whatever_it_had_before():
    window = new_window("sizes", width=300, height=200, bgcolor="black")
    # Each is within 2**28 pixels; a buffer for two of them together would not be.
    for size in [(16384, 16384), (100, 100), (32767, 10), (16384, 16384), (32767, 8192), (200, 150)]:
        assert _pycorv.WindowSetWindowSize(window, *size, True) is True, size
        assert _pycorv.WindowGetWindowSize(window) == list(size)
    assert _pycorv.WindowSetWindowSize(window, 32767, 10, True) is True
    _pycorv.WindowDrawCircle(window, 50, 5, 4, "red", False)
    assert near(Image(window).at(50, 5), RED)
    # A size past the limit itself is still refused.
    assert _pycorv.WindowSetWindowSize(window, 32767, 8193, True) is False
    assert _pycorv.WindowGetWindowSize(window) == [32767, 10]


# ---- numpy scalars in the anti-aliased shapes' floating-point numbers ----

DRAWINGS = {
    "arc": lambda w, n: _pycorv.WindowDrawArc(w, n(100), n(75), n(50), n(40), n(30), n(240), "red", 3),
    "pixel": lambda w, n: _pycorv.WindowDrawPixel(w, n(100), n(75), "red"),
    "vector": lambda w, n: _pycorv.WindowDrawVector(w, n(20), n(20), n(170), n(120), n(6), "red"),
    "triangle": lambda w, n: _pycorv.WindowDrawTriangle(w, (n(20), n(20)), (n(170), n(40)), (n(60), n(130)),
                                                        "red", False),
    "bezier": lambda w, n: _pycorv.WindowDrawBezier(w, (n(10), n(140)), (n(60), n(0)), (n(140), n(0)),
                                                    (n(190), n(140)), "red", True),
}
SCALARS = [np.int64, np.int32, np.uint16, np.float32, np.float64]


def pixels_drawn(draw):
    window = new_window("numpy scalars", width=200, height=150, bgcolor="black")
    draw(window)
    return Image(window)


@pytest.mark.parametrize("kind", SCALARS, ids=[k.__name__ for k in SCALARS])
@pytest.mark.parametrize("name", list(DRAWINGS))
def test_numpy_scalars_draw_what_the_same_python_numbers_draw(name, kind):
    plain = int if issubclass(kind, np.integer) else float
    expected = pixels_drawn(lambda w: DRAWINGS[name](w, lambda v: plain(kind(v))))
    assert expected.count(RED) > 0
    assert pixels_drawn(lambda w: DRAWINGS[name](w, kind)).data == expected.data

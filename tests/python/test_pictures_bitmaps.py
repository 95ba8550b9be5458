"""Registered bitmaps from Python: size, validity, the pixel memory as a numpy view that outlives
its bitmap safely, and writing into text widgets."""

import gc

import numpy as np
import pytest

import _corvtest
import _pycorv
from windows import new_window


@pytest.mark.parametrize("name", ["BitmapGetSize", "BitmapWidth", "BitmapHeight"])
def test_size_functions_give_width_and_height(name):
    function = getattr(_pycorv, name)
    assert function(_corvtest.NewBitmap(10, 4)) == [10, 4]
    assert function(_corvtest.NewBitmap(0, 0)) == [0, 0]
    with pytest.raises(IndexError, match=rf"^{name}\(\)"):
        function(10**6)
    with pytest.raises(IndexError):
        function(new_window())


def test_memory_is_a_view_of_the_bitmap_in_memory_order():
    bitmap = _corvtest.NewBitmap(10, 4, (1, 2, 3))
    view = _pycorv.BitmapGetMemory(bitmap)
    assert (view.shape, view.strides, view.dtype) == ((4, 10, 3), (32, 3, 1), np.uint8)
    assert view.flags.writeable and not view.flags.owndata
    assert view[0, 0].tolist() == [3, 2, 1]  # blue, green, red as the bitmap holds them
    view[0, 0, 0] = 255
    view[3, 9] = (7, 8, 9)
    width, height, stride, data = _corvtest.BitmapMemory(bitmap)
    assert data[0] == 255 and data[3 * stride + 27:3 * stride + 30] == bytes([7, 8, 9])


def test_memory_kept_after_the_bitmap_lets_go_stays_readable_and_writable():
    bitmap = _corvtest.NewBitmap(64, 64, (9, 9, 9))
    view = _pycorv.BitmapGetMemory(bitmap)
    assert _corvtest.FreeBitmap(bitmap)
    assert _pycorv.BitmapGetSize(bitmap) == [0, 0]
    junk = [np.ones(64 * 64 * 3, np.uint8) for _ in range(50)]  # reuse of freed memory would show
    assert int(view.sum()) == 9 * 64 * 64 * 3
    view[:] = 1
    del junk, view
    gc.collect()


def test_a_bitmap_without_pixels_gives_none_and_is_empty():
    empty = _corvtest.NewBitmap(0, 0)
    assert _pycorv.BitmapGetMemory(empty) is None
    assert (_pycorv.isEmpty(empty), _pycorv.isValid(empty)) == (True, False)
    full = _corvtest.NewBitmap(3, 3)
    assert (_pycorv.isEmpty(full), _pycorv.isValid(full)) == (False, True)
    with pytest.raises(IndexError):
        _pycorv.BitmapGetMemory(10**6)
    with pytest.raises(IndexError):
        _pycorv.isValid(new_window())


def test_text_widget_write_replaces_the_text():
    window = new_window()
    widget = _pycorv.WindowTextWidget(window, 10, 10, "first", 120, 30)
    assert _pycorv.TextWidgetWrite(widget, "second") is True
    assert _corvtest.ControlText(widget) == "second"
    for bad in (5, ""):
        assert _pycorv.TextWidgetWrite(widget, bad) is True
        assert _corvtest.ControlText(widget) == "<invalid text>"
    with pytest.raises(AttributeError, match=r"Not Enough Parameters\. .*Write\(text string,\[optional\] options"):
        _pycorv.TextWidgetWrite(widget)
    with pytest.raises(IndexError):
        _pycorv.TextWidgetWrite(window, "x")

"""Arrays of every wrong kind handed to the picture functions raise ordinary Python exceptions, and a
long run of such failing calls keeps the process size flat."""

import os

import pytest

from conftest import run_python

FAILING_PICTURE_CALLS = """
import warnings
import numpy as np
from numpy.lib.stride_tricks import as_strided
import _pycorv, _corvtest
from pycorv_standin import Bitmap
from process_size import growth_kb

warnings.simplefilter("ignore", AttributeError)
window = _pycorv.NewWindow("leaks", width=200, height=150)
empty = _corvtest.NewBitmap(0, 0)
byte = np.zeros(3, np.uint8)
bad_arrays = [np.empty((4, 4, 3), object), np.zeros((1, 2, 3, 4, 5)), np.zeros((8, 8, 3), np.uint8)[::-1],
              np.zeros((8, 8, 4), np.uint8), np.zeros((0, 4, 3), np.uint8), np.zeros((4, 4), complex),
              as_strided(byte, shape=(50000, 50000, 3), strides=(150000, 3, 1)),
              np.zeros((8, 8, 3), np.uint8)[:, :, 2:], np.zeros((3, 1)), np.zeros((3, 2), np.int16)]
calls = []
for bad in bad_arrays:
    calls += [lambda bad=bad: _pycorv.WindowDisplayBitmap(window, bad, percent=50),
              lambda bad=bad: _pycorv.WindowDisplayBitmapR(window, bad),
              lambda bad=bad: _pycorv.WindowTransformBitmap(window, 10, 10, bad, 1.0, 2.0, True),
              lambda bad=bad: _pycorv.WindowSetClsBitmap(window, bad, True),
              lambda bad=bad: _pycorv.WindowDrawPolygon(window, bad, "red", 1),
              lambda bad=bad: _pycorv.WindowDrawLineSegments(window, bad, bad, 0, 1)]
calls += [lambda: _pycorv.WindowDrawPolygon(window, [(1, 2), (3, 4)], "red", 0),
          lambda: _pycorv.WindowDrawPolygon(window, [(1, 2)] * 300 + [5], "red", 0),
          lambda: _pycorv.WindowSetClsBitmap(window, "/no/such/file.png", False),
          lambda: _pycorv.BitmapGetMemory(empty),
          lambda: _pycorv.BitmapGetMemory(10**6),
          lambda: _pycorv.WindowDisplayBitmap(window, Bitmap(empty)),
          lambda: _pycorv.WindowDrawTriangleFast(10**6, 5, (1, 2), (3, 4), "red", None, 1),
          lambda: _pycorv.WindowDrawCircleFast(window, 1, 2, "r", "red"),
          lambda: _pycorv.TextWidgetWrite(window, "x")]

print(growth_kb(calls))
"""


@pytest.mark.skipif("CORV_SANITIZED" in os.environ,
                    reason="the address checker keeps freed memory in quarantine: the size grows by design")
def test_failing_picture_calls_keep_the_process_size_flat():
    result = run_python(FAILING_PICTURE_CALLS, timeout=600)
    assert result.returncode == 0, result.stderr
    growth_kb = int(result.stdout.strip().splitlines()[-1])
    assert growth_kb < 1024

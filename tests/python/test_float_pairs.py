"""A size or a place given as a pair of floats gives what the same numbers give as single keywords
or as an int pair: the pair's text in the option text, read back by the integer readers, must not
turn 1e10 into 1, infinity into nothing, or 99999.97 into 100000. A window's SizeX, SizeY, LocX or
LocY in the option text wins over such a pair (or a single keyword) whichever comes first."""

import math

import numpy as np
import pytest

import _corvtest
import _pycorv
from windows import Image, new_window


def window_made(**keywords):
    window = _pycorv.NewWindow("pair", **keywords)
    s = _corvtest.WindowState(window)
    return _pycorv.WindowGetWindowSize(window), (s["x"], s["y"])


def picture_shown(**keywords):
    window = new_window(width=320, height=240)
    _pycorv.WindowCls(window, "black")
    _pycorv.WindowDisplayBitmap(window, np.full((100, 200, 3), 200, np.uint8), **keywords)
    return Image(window).ink_box((0, 0, 0))


def wheel_moved(**keywords):
    window = new_window(width=400, height=300)
    before = {w["hwnd"] for w in _corvtest.ListWindows()}
    wheel = _pycorv.WindowColorWheel(window, None, at=(10, 10))
    _corvtest.WaitIdle()
    disc = next(w["hwnd"] for w in _corvtest.ListWindows() if w["hwnd"] not in before)
    assert _pycorv.ColorWheel_SetLocation(wheel, None, **keywords) is True
    _corvtest.WaitIdle()
    return _corvtest.HandleRect(disc)


def button_made(**keywords):
    window = new_window(width=320, height=240)
    button = _pycorv.WindowNewButton(window, "b", 5, 5, **keywords)
    return _corvtest.HandleRect(_corvtest.ControlHandle(button))[2:]


# (what is made, a float pair, the same numbers as an int pair or single keywords)
CASES = [
    (window_made, {"size": (1e10, 100)}, {"width": 1e10, "height": 100}),
    (window_made, {"size": (1e6, 100.5)}, {"width": 1e6, "height": 100}),
    (window_made, {"size": (math.inf, math.inf)}, {"width": math.inf, "height": math.inf}),
    (window_made, {"size": (math.nan, 100.0)}, {"width": math.nan, "height": 100}),
    (window_made, {"size": (1e-5, 100.0)}, {"width": 1e-5, "height": 100}),
    (window_made, {"size": (640.5, 480.9)}, {"width": 640, "height": 480}),
    (window_made, {"at": (-1e7, 20.5), "width": 300, "height": 200}, {"at": (-10000000, 20), "width": 300,
                                                                      "height": 200}),
    (window_made, {"at": (99999.97, 20.0), "width": 300, "height": 200}, {"at": (99999, 20), "width": 300,
                                                                          "height": 200}),
    (window_made, {"at": (math.nan, 20.0), "width": 300, "height": 200}, {"at": (0, 20), "width": 300,
                                                                          "height": 200}),
    (window_made, {"size": (300, 200), "opts": "SizeX=500"}, {"width": 500, "height": 200}),
    (window_made, {"opts": "SizeX=500", "size": (300, 200)}, {"width": 500, "height": 200}),
    (window_made, {"opts": "SizeY=250", "size": (300.5, 200.0)}, {"width": 300, "height": 250}),
    (window_made, {"width": 300, "opts": "SizeX=500"}, {"width": 500}),
    (window_made, {"opts": "SizeX=500", "width": 300}, {"width": 500}),
    (window_made, {"at": (10, 20), "opts": "LocX=70"}, {"at": (70, 20)}),
    (window_made, {"opts": "LocX=70", "at": (10, 20)}, {"at": (70, 20)}),
    (window_made, {"opts": "LocY=90", "at": (10.5, 20.5)}, {"at": (10, 90)}),
    (window_made, {"x": 10, "opts": "LocX=70"}, {"at": (70, 50)}),
    (picture_shown, {"size": (1e-5, 50.0)}, {"size": (0, 50)}),
    (picture_shown, {"at": (-1e7, 10.0)}, {"at": (-10000000, 10)}),
    (wheel_moved, {"at": (1e6, 5.5)}, {"at": (1000000, 5)}),
    (button_made, {"size": (1e10, 30.5)}, {"width": 1e10, "height": 30}),
]


@pytest.mark.parametrize("make, pair, same", CASES,
                         ids=[f"{make.__name__}-{list(pair.values())[0]}" for make, pair, _ in CASES])
def test_a_float_pair_gives_what_the_same_numbers_give(make, pair, same):
    assert make(**pair) == make(**same)


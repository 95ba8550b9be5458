"""A float slider keeps the value the program gave it: SliderSetPosf returns it exactly and
SliderGetPosf reads it after the slider painted, for every new slider of a loop, though the
value lies between two steps of the slider's track (the paints run on the GUI thread meanwhile)."""

import pytest

import _corvtest
import _pycorv
from windows import new_window

# A 180-pixel slider from 0.2 to 1.0 has 180 steps: none of these values is the value of a step
# (0.3 lies in step 22, whose value is 0.2 + 0.8 * 22 / 179 = 0.29832...).
BETWEEN_STEPS = [0.3, 0.45, 0.7777, 1 / 3]


@pytest.fixture
def window():
    return new_window("sizes", width=420, height=300)


def size_slider(window):
    return _pycorv.WindowNewSlider(window, "Size", 20, 110, 180, asfloat=True, range=(0.2, 1.0),
                                   default=0.6)


def test_each_new_slider_returns_and_keeps_the_value_it_was_given(window):
    set_back = []
    sliders = []
    for i in range(60):
        slider = size_slider(window)
        value = BETWEEN_STEPS[i % len(BETWEEN_STEPS)]
        set_back.append((i, _pycorv.SliderSetPosf(slider, value), value))
        sliders.append((slider, value))
    assert [s for s in set_back if s[1] != s[2]] == []
    _pycorv.WindowUpdate(window)
    _corvtest.WaitIdle()
    assert [(i, _pycorv.SliderGetPosf(s), v) for i, (s, v) in enumerate(sliders)
            if _pycorv.SliderGetPosf(s) != v] == []


def test_a_value_set_again_and_again_is_read_back_through_repaints(window):
    slider = size_slider(window)
    for value in BETWEEN_STEPS * 3:
        assert _pycorv.SliderSetPosf(slider, value) == value
        _pycorv.WindowUpdate(window)
        _corvtest.WaitIdle()
        assert _pycorv.SliderGetPosf(slider) == value
        assert _pycorv.SliderGetPos(slider) == int(value)

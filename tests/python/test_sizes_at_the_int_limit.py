"""Sizes and places at the ends of the int range: what the toolkit adds to a caller's size or place
(a quick form's panel and frame, a dialog's place on the screen, a button's padding) is added
without wrapping round. scripts/asan-python runs this file under the sanitizers, where any
overflow stops the run; the results are checked in every build."""

import math

import pytest

import _corvtest
import _pycorv as corv

BIG = 2**31 - 1
SMALLEST = -2**31


@pytest.mark.parametrize("size", [(math.inf, math.inf), (BIG, 100), (100, BIG), (BIG, BIG), (40000, 700)])
def test_a_quick_form_past_the_size_limit_keeps_the_size_it_was_made_at(size):
    main, drawing, _ = corv.QuickForm("", size=size)
    assert corv.WindowGetWindowSize(main) == [1200, 800]
    assert corv.WindowGetWindowSize(drawing) == [920, 800]


def test_the_widest_quick_form_is_at_the_size_limit():
    main, drawing, _ = corv.QuickForm("", size=(32767 - 280, 700))
    assert corv.WindowGetWindowSize(main) == [32767, 700]
    assert corv.WindowGetWindowSize(drawing) == [32487, 700]


def dialog_place(**keywords):
    corv.InfoWindow("placed", **keywords)  # headless: answered at once
    x, y, _, _ = _corvtest.HandleRect(_corvtest.Dialogs()[-1]["window"])
    return x, y


@pytest.mark.parametrize("just", [None, "topleft", "bottomright", "bottomleft", "topright"])
def test_a_dialog_offset_by_the_int_ends_goes_to_that_end(just):
    placement = {"just": just} if just else {}
    far_x, far_y = dialog_place(padx=BIG, pady=BIG, **placement)
    near_x, near_y = dialog_place(padx=SMALLEST, pady=SMALLEST, **placement)
    assert far_x > 10**6 and far_y > 10**6
    assert near_x < -10**6 and near_y < -10**6


def test_a_check_box_given_the_smallest_size_is_padded_as_for_the_next_one():
    window = corv.NewWindow("buttons", width=300, height=200)

    def rect(size):
        button = corv.WindowNewButton(window, "b", 5, 5, width=size, height=size, opts="checkbox")
        return _corvtest.HandleRect(_corvtest.ControlHandle(button))

    assert rect(SMALLEST) == rect(SMALLEST + 1)

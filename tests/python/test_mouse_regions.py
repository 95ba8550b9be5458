"""Mouse regions from Python: entries added from numbers, lists and arrays and read back; hover,
press, drag inside a bound box and release through the test driver, with the region's answers at
each step; the entries drawn; and bad input answered with the region's exceptions, never a crash."""

import math

import numpy as np
import pytest

import _corvtest
import _pycorv as corv
from windows import Image, near, new_window

BLACK = (0, 0, 0)


@pytest.fixture
def window():
    w = new_window("regions", width=240, height=180)
    corv.WindowCls(w, "black")
    return w


@pytest.fixture
def region(window):
    return corv.WindowGetMouseRegion(window)


def hwnd(window):
    return _corvtest.WindowHandle(window)


def step(region):
    """The region's update step after the driver's input, as a program's GetEvent runs it."""
    _corvtest.WaitIdle()
    if region is not None:
        assert corv.MouseRegionUpdatePoints(region, 0) is True


def move(window, x, y, region=None):
    _corvtest.MoveMouseTo(hwnd(window), x, y)
    step(region)


def press(region):
    _corvtest.MouseDown()
    step(region)


def release(region):
    _corvtest.MouseUp()
    step(region)


def count(region):
    return corv.MouseRegionGetNumIndexes(region, 0)


def test_two_ids_of_one_window_reach_one_region(window):
    first, second = corv.WindowGetMouseRegion(window), corv.WindowGetMouseRegion(window)
    assert first != second
    assert corv.MouseRegionAddPoint(first, 30, 30, 5, 5, True) is True
    assert count(second) == 1
    assert corv.GetMouseRegionWindowControlID(second, None) == window
    with pytest.raises(AttributeError):
        corv.GetMouseRegionWindowControlID(second)  # the ignored second argument is required


def test_entries_read_back_as_points_and_rectangles(window, region):
    move(window, 230, 170)  # away from the entries
    assert corv.MouseRegionAddPoint(region, 100, 50, 10, 10, True) is True
    assert corv.MouseRegionAddPoint(region, 100.9, 50.2, 10, 10, False) is True  # floats truncated
    # A new entry's requested position is where it was put.
    assert corv.MouseRegionGetRegion(region, 0) == [0, 90, 40, 20, 20, 90, 40, True]
    assert corv.MouseRegionGetPoint(region, 0) == [0, 100, 50, 100, 50, True]
    assert corv.MouseRegionGetRegion(region, 1) == [1, 100, 50, 10, 10, 100, 50, True]
    assert corv.MouseRegionGetPoint(region, 1) == [1, 100, 50, 100, 50, True]
    assert corv.MouseRegionGetPoint(region, 2) == [0, 0, 0, 0, 0, False]
    assert corv.MouseRegionGetRegion(region, -1) == [0, 0, 0, 0, 0, 0, 0, False]

    assert corv.MouseRegionSetPos(region, 0, 60, 70) is True  # a point moves by its centre
    assert corv.MouseRegionGetPoint(region, 0)[:3] == [0, 60, 70]
    assert corv.MouseRegionSetPoint(region, 1, 20, 20, 4, 6, False) is True  # becomes a 4 x 6 rectangle
    assert corv.MouseRegionGetRegion(region, 1)[:5] == [1, 20, 20, 4, 6]
    assert corv.MouseRegionSetPoint(region, 1, 20, 20, 4, 6, True) is True  # a point, half sizes 4, 6
    assert corv.MouseRegionGetRegion(region, 1)[:5] == [1, 16, 14, 8, 12]
    assert corv.MouseRegionSetPos(region, 2, 0, 0) is False
    assert corv.MouseRegionSetBoundBox(region, 1, 0, 0, 50, 50) is True
    assert corv.MouseRegionSetBoundBox(region, 2, 0, 0, 50, 50) is False
    assert corv.MouseRegionRemoveBoundBox(region, 1) is True
    assert corv.MouseRegionRemoveBoundBox(region, 2) is False


def test_points_from_lists_and_arrays_with_user_values(window, region):
    move(window, 230, 170, region)
    rows = [(20, 20, 5, 5), [40, 20, 5, 5]]
    assert corv.MouseRegionAddPoints(region, rows, True, id=7) is True
    array = np.array([[60, 20, 5, 5, 99], [80.7, 20.2, 6, 4, 99]])  # extra columns are ignored
    assert corv.MouseRegionAddPoints(region, array, False) is True
    assert corv.MouseRegionAddPoints(region, [], True) is True  # nothing to add
    assert corv.MouseRegionAddPoints(region, np.zeros((0, 4)), True) is True
    assert count(region) == 4
    assert corv.MouseRegionGetRegion(region, 1)[:5] == [1, 35, 15, 10, 10]
    assert corv.MouseRegionGetRegion(region, 3)[:5] == [3, 80, 20, 6, 4]
    # The keyword id is every added entry's user value.
    assert corv.MouseRegionGetUserIDIndex(region, 7, True) == 0
    assert corv.MouseRegionGetUserIDIndex(region, 1, False) == 7
    assert corv.MouseRegionGetUserIDIndex(region, 2, False) == 0
    assert corv.MouseRegionGetUserIDIndex(region, 8, True) == -1
    assert corv.MouseRegionGetUserIDIndex(region, 9, False) == -1


def test_the_drawing_order_is_walked_back_to_front(window, region):
    move(window, 230, 170, region)
    corv.MouseRegionAddPoints(region, [(20 * i + 20, 20, 5, 5) for i in range(3)], True)
    walk, index = [], -1
    while True:
        index = corv.MouseRegionGetDisplayIndex(region, index)
        if index < 0:
            break
        walk.append(index)
    assert walk == [0, 1, 2]
    assert corv.MouseRegionGetDisplayIndex(region, 3) == -1  # out of range
    # A pressed entry comes to the front, so it is walked last.
    move(window, 20, 20, region)
    press(region)
    release(region)
    assert corv.MouseRegionGetDisplayIndex(region, 2) == 0
    assert corv.MouseRegionGetDisplayIndex(region, 0) == -1


def test_a_region_holds_at_most_a_thousand_entries(window, region):
    move(window, 230, 170, region)
    grid = np.array([[i % 40 * 6, i // 40 * 6, 2, 2] for i in range(1000)])
    assert corv.MouseRegionAddPoints(region, grid, True) is True
    assert count(region) == 1000
    assert corv.MouseRegionAddPoint(region, 10, 10, 2, 2, True) is False
    # A huge array (broadcast: no memory behind its rows) adds nothing more and reports it.
    huge = np.broadcast_to(np.array([1.0, 2.0, 3.0, 4.0]), (10**9, 4))
    assert corv.MouseRegionAddPoints(region, huge, True) is False
    assert corv.MouseRegionAddPoints(region, [(1, 2, 3, 4)] * 5000, False) is False
    assert count(region) == 1000
    assert corv.MouseRegionResetPoints(region, 0) is True
    assert count(region) == 0
    assert corv.MouseRegionAddPoint(region, 10, 10, 2, 2, True) is True
    assert corv.MouseRegionGetPoint(region, 0)[:3] == [0, 10, 10]


@pytest.mark.parametrize("source", [list, np.array], ids=["list", "array"])
def test_rows_past_the_thousandth_answer_false_from_a_list_or_an_array(window, region, source):
    move(window, 230, 170, region)
    rows = [[i % 50 * 4, i // 50 * 4, 2, 2] for i in range(1500)]
    assert corv.MouseRegionAddPoints(region, source(rows), False) is False
    assert count(region) == 1000
    assert corv.MouseRegionGetRegion(region, 999)[:5] == [999, 196, 76, 2, 2]


def test_hover_press_drag_in_a_bound_box_and_release(window, region):
    move(window, 230, 170, region)
    corv.MouseRegionAddPoint(region, 60, 60, 10, 10, True, boundbox=(0, 0, 100, 100))
    corv.MouseRegionEventReady(region, 0)
    corv.MouseRegionHighlightChanged(region, 0)

    move(window, 62, 58, region)  # onto the entry
    assert corv.MouseRegionEventReady(region, 0) is True
    assert corv.MouseRegionEventReady(region, 0) is False
    assert corv.MouseRegionHighlightChanged(region, 0) is True
    assert corv.MouseRegionHighlightChanged(region, 0) is False
    assert corv.MouseRegionGetCurrentHighlight(region, 0) == 0
    assert corv.MouseRegionGetCurrentSelection(region, 0) == -1

    press(region)
    try:
        assert corv.MouseRegionSelectionChanged(region, 0) is True
        assert corv.MouseRegionGetCurrentSelection(region, 0) == 0
        assert corv.MouseRegionGetCurrentHighlight(region, 0) == -1
        assert corv.MouseRegionGetLastSelected(region, 0) == 0
        corv.MouseRegionMouseDragEvent(region, 0)
        move(window, 92, 58, region)  # the centre follows the mouse: (90, 60)
        assert corv.MouseRegionMouseDragEvent(region, 0) is True
        assert corv.MouseRegionMouseDragEvent(region, 0) is False
        assert corv.MouseRegionGetPoint(region, 0) == [0, 90, 60, 90, 60, True]
        move(window, 202, 58, region)  # past the box: the centre stops one pixel inside it
        assert corv.MouseRegionGetPoint(region, 0) == [0, 99, 60, 200, 60, True]
        assert corv.MouseRegionMouseDragEnded(region, 0) is False
    finally:
        release(region)
    assert corv.MouseRegionMouseDragEnded(region, 0) is True
    assert corv.MouseRegionGetCurrentSelection(region, 0) == -1
    assert corv.MouseRegionGetLastSelected(region, 0) == 0
    assert corv.MouseRegionGetPoint(region, 0)[:3] == [0, 99, 60]
    assert corv.MouseRegionResetSelected(region, 0) is True
    assert corv.MouseRegionGetLastSelected(region, 0) == -1

    move(window, 230, 170, region)  # off every entry
    assert corv.MouseRegionGetCurrentHighlight(region, 0) == -1
    assert corv.MouseRegionGetLastHighlight(region, 0) == 0
    corv.MouseRegionResetPoints(region, 0)
    assert corv.MouseRegionGetLastHighlight(region, 0) == -1  # names no entry any more


def test_a_reset_during_a_drag_ends_it(window, region):
    move(window, 40, 40, region)
    corv.MouseRegionAddPoint(region, 40, 40, 10, 10, True)
    press(region)
    try:
        assert corv.MouseRegionGetCurrentSelection(region, 0) == 0
        assert corv.MouseRegionResetPoints(region, 0) is True
        move(window, 60, 40, region)
        assert corv.MouseRegionGetCurrentSelection(region, 0) == -1
        assert corv.MouseRegionMouseDragEvent(region, 0) is False
    finally:
        release(region)
    assert count(region) == 0


@pytest.mark.parametrize("flag, window_sees_click", [(True, False), (1, True), (False, True)])
def test_only_true_keeps_the_regions_clicks_from_the_window(window, region, flag, window_sees_click):
    corv.MouseRegionAddPoint(region, 50, 50, 10, 10, True)
    assert corv.MouseRegionKillPassedEvents(region, flag) is True
    corv.WindowMouseClicked(window)
    _corvtest.MoveMouseTo(hwnd(window), 50, 50)
    press(region)
    release(region)
    assert corv.WindowMouseClicked(window) is window_sees_click


def test_entries_are_drawn_in_their_styles(window, region):
    move(window, 230, 170, region)
    corv.MouseRegionAddPoint(region, 40, 40, 15, 15, True)
    corv.MouseRegionAddPoint(region, 120, 40, 15, 15, True, autodraw="circle, color=red")
    assert corv.MouseRegionAutoDraw(region, 1) is True  # only the entry of display index 1
    _corvtest.WaitIdle()
    image = Image(window)
    assert image.at(40, 40) == BLACK
    assert near(image.at(120, 40), (255, 0, 0), 40)
    assert image.at(107, 27) == BLACK  # outside the circle, inside its box
    assert corv.MouseRegionAutoDraw(region, None) is True  # every entry
    _corvtest.WaitIdle()
    image = Image(window)
    assert near(image.at(40, 40), (0, 170, 170), 30)  # the built-in cyan at opacity 170 over black
    assert near(image.at(27, 27), (0, 170, 170), 30)  # a square
    assert image.count((0, 170, 170), (0, 0, 240, 180)) == pytest.approx(30 * 30, abs=62)

    # Display options: one entry's, then the defaults of every entry, then the built-in ones back.
    assert corv.MouseRegionSetAutoDraw(region, -5, "") is False
    assert corv.MouseRegionSetAutoDraw(region, 0, "color=blue") is True
    corv.WindowCls(window, "black")
    corv.MouseRegionAutoDraw(region, None)
    _corvtest.WaitIdle()
    assert near(Image(window).at(40, 40), (0, 0, 255), 40)
    try:
        assert corv.MouseRegionSetAutoDraw(region, -10000, "color=green") is True
        corv.WindowCls(window, "black")
        corv.MouseRegionAutoDraw(region, None)
        _corvtest.WaitIdle()
        image = Image(window)
        assert near(image.at(40, 40), (0, 255, 0), 40) and near(image.at(120, 40), (0, 255, 0), 40)
    finally:
        assert corv.MouseRegionSetAutoDraw(region, "not an index", "") is True  # the built-in style
    corv.WindowCls(window, "black")
    corv.MouseRegionAutoDraw(region, "all")
    _corvtest.WaitIdle()
    assert near(Image(window).at(120, 40), (0, 170, 170), 30)


def test_options_of_the_region_reach_new_entries(window):
    move(window, 230, 170)
    region = corv.WindowGetMouseRegion(window, boundbox=(0, 0, 60, 60))
    corv.MouseRegionAddPoint(region, 30, 30, 5, 5, True)
    move(window, 30, 30, region)
    press(region)
    try:
        move(window, 200, 30, region)
        assert corv.MouseRegionGetPoint(region, 0)[1] == 59  # held by the region-wide box
    finally:
        release(region)
    # Looking the region up again applies no options: the box holds for the next entry too.
    corv.MouseRegionAddPoint(region, 30, 50, 5, 5, True)
    move(window, 30, 50, region)
    press(region)
    try:
        move(window, 30, 170, region)
        assert corv.MouseRegionGetPoint(region, 1)[2] == 59
    finally:
        release(region)
    assert corv.MouseRegionSetOptions(region) is True  # empty options: no region-wide box
    corv.MouseRegionAddPoint(region, 100, 100, 5, 5, True)
    move(window, 100, 100, region)
    press(region)
    try:
        move(window, 150, 100, region)
        assert corv.MouseRegionGetPoint(region, 2)[1] == 150
    finally:
        release(region)


def test_dontpromote_and_bindtowindow_keywords_reach_their_entries(window, region):
    move(window, 230, 170, region)
    corv.MouseRegionAddPoint(region, 30, 30, 10, 10, True, dontpromote=True, bindtowindow=True)
    corv.MouseRegionAddPoint(region, 60, 30, 10, 10, True)
    move(window, 30, 30, region)
    press(region)
    try:
        assert corv.MouseRegionGetDisplayIndex(region, -1) == 0  # still the back-most
        move(window, 300, 30, region)  # captured: the window still hears the mouse beyond its edge
        # The window is 240 wide: the centre stops one pixel inside it.
        assert corv.MouseRegionGetPoint(region, 0)[1:4] == [239, 30, 300]
    finally:
        release(region)
    corv.MouseRegionAddPoint(region, 100, 100, 10, 10, True)
    move(window, 100, 100, region)
    press(region)
    try:
        move(window, 300, 100, region)
        assert corv.MouseRegionGetPoint(region, 2)[1] == 300  # no keyword: not held
    finally:
        release(region)


NAN, INF = math.nan, math.inf


@pytest.mark.parametrize("call, message", [
    (lambda r: corv.MouseRegionAddPoint(r, NAN, 1, 1, 1, True),
     "One or more input values (x,y,width,height) were not integer or float values."),
    (lambda r: corv.MouseRegionAddPoint(r, 1, 1, "5", 1, True),
     "One or more input values (x,y,width,height) were not integer or float values."),
    (lambda r: corv.MouseRegionGetPoint(r, 0.0), "Index was not a valid integer."),
    (lambda r: corv.MouseRegionGetRegion(r, None), "Index was not a valid integer."),
    (lambda r: corv.MouseRegionSetPos(r, 0, INF, 1), "X or Y value was not a valid integer or float value."),
    (lambda r: corv.MouseRegionSetPoint(r, 0, 1, 1, -INF, 1, True),
     "Width or Height value was not a valid integer or float value."),
    (lambda r: corv.MouseRegionSetPoint(r, 0, NAN, 1, NAN, 1, True),
     "X or Y value was not a valid integer or float value."),  # the first failing check decides
    (lambda r: corv.MouseRegionSetBoundBox(r, NAN, 0, 0, 1, 1),
     "Mouse Region index is not an integer or float values."),
    (lambda r: corv.MouseRegionSetBoundBox(r, 0, 0, 0, [], 1),
     "One or more input values (x,y,width,height) were not integer or float values."),
    (lambda r: corv.MouseRegionRemoveBoundBox(r, "0"),
     "Could not find index for MouseRegion::remove_bound_box.  Value must be a valid integer index."),
    (lambda r: corv.MouseRegionGetDisplayIndex(r, "0"), "Index was not a valid integer."),
    (lambda r: corv.MouseRegionGetUserIDIndex(r, "x", True), "Index value was not a valid integer."),
    (lambda r: corv.MouseRegionAddPoints(r, [(1, 2, 3)], True),
     "add_point() size rect value inside of a list must be a size rect (x,y,w,h) location list or tuple."),
    (lambda r: corv.MouseRegionAddPoints(r, np.zeros((3, 3)), False),
     "add_regions() location array must have at least four entries (x,y,w,h) for each member."),
    (lambda r: corv.MouseRegionAddPoints(r, np.zeros(5000), False),
     "add_regions() location array must have at least four entries (x,y,w,h) for each member."),
])
def test_bad_arguments_raise_the_regions_messages(region, call, message):
    with pytest.raises(AttributeError) as raised:
        call(region)
    assert str(raised.value) == message
    assert count(region) == 0


def test_ids_of_other_kinds_and_regions_of_closed_windows():
    window = new_window("closing", width=120, height=90)
    region = corv.WindowGetMouseRegion(window)
    turtle = corv.WindowNewTurtleShell(window)
    for wrong in (window, turtle, 10**9, -1, None, 1.5):
        with pytest.raises(IndexError, match="Should be a WindowMouseRegion"):
            corv.MouseRegionAddPoint(wrong, 1, 1, 1, 1, True)
    with pytest.raises(IndexError, match="Should be a Window"):
        corv.WindowGetMouseRegion(region)
    assert _corvtest.DestroyWindow(window)
    for call in (lambda: corv.MouseRegionGetNumIndexes(region, 0),
                 lambda: corv.MouseRegionAddPoint(region, 1, 1, 1, 1, True),
                 lambda: corv.MouseRegionAutoDraw(region, None),
                 lambda: corv.MouseRegionGetCurrentHighlight(region, 0)):
        with pytest.raises(AttributeError, match="^Could not find Window attached to Mouse Region.$"):
            call()
    assert corv.GetMouseRegionWindowControlID(region, 0) == window  # the record outlives its window
    with pytest.raises(AttributeError, match="^Could not find Window to retreive Mouse Region object.$"):
        corv.WindowGetMouseRegion(window)


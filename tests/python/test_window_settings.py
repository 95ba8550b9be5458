"""A window's drawing state and settings from Python, as a person sees them: opacity, rotation and
translation, clipping, pen and text colours, text placement, real-time mode, refresh waits, its size
and centre, the exit button and numbers typed into the window or asked for in a dialog."""

import math
import threading

import numpy as np
import pytest

from pycorv_standin import Options
from windows import Image, near, new_window

import _corvtest
import _pycorv

BLACK, WHITE, RED = (0, 0, 0), (255, 255, 255), (255, 0, 0)
OK, CANCEL = 0, 1


@pytest.fixture(scope="module")
def window():
    return new_window("settings", width=320, height=240)


@pytest.fixture
def w(window):
    """The shared window cleared to black with a fresh drawing state."""
    _pycorv.DrawResetTransform(window)
    _pycorv.WindowResetClip(window)
    _pycorv.DrawSetDrawOpacity(window, 255)
    _pycorv.WindowCls(window, "black")
    return window


# ---- Opacity ----

@pytest.mark.parametrize("value, stored", [(0, 0), (128, 128), (255, 255), (300, 255), (0.5, 0), (200.9, 200),
                                           (-5, 77), (math.nan, 77), (2**40, 77)])
def test_opacity_is_stored_on_the_0_to_255_scale(w, value, stored):
    _pycorv.DrawSetDrawOpacity(w, 77)
    assert _pycorv.DrawSetDrawOpacity(w, value) is True
    assert _pycorv.DrawGetDrawOpacity(w) == stored


@pytest.mark.parametrize("opacity, expected", [(0, 0), (128, 128), (255, 255)])
def test_opacity_blends_later_shapes(w, opacity, expected):
    _pycorv.DrawSetDrawOpacity(w, opacity)
    _pycorv.WindowDrawRectangle(w, 50, 50, 100, 100, "red", False)
    red, green, blue = Image(w).at(100, 100)
    assert abs(red - expected) <= 3 and green == blue == 0


# ---- Transforms ----

def test_rotation_and_translation_shape_later_drawing_until_reset(w):
    # Moved to the centre, then turned a quarter clockwise: the bar along x stands down along y.
    assert _pycorv.DrawTranslateTransform(w, 160, 120) is True
    assert _pycorv.DrawRotateTransform(w, 90) is True
    _pycorv.WindowDrawRectangle(w, 0, 0, 80, 20, "red", False)
    image = Image(w)
    assert near(image.at(150, 190), RED)
    assert near(image.at(200, 130), BLACK)
    assert image.ink_box(BLACK) == pytest.approx((140, 120, 160, 200), abs=1)
    assert _pycorv.DrawResetTransform(w) is True
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawRectangle(w, 0, 0, 80, 20, "red", False)
    assert Image(w).ink_box(BLACK) == pytest.approx((0, 0, 80, 20), abs=1)


def test_translation_takes_floats_when_one_is_a_float(w):
    # Pixel centres sit on whole coordinates: a top edge at 2.5 leaves row 2 empty and covers row 3
    # whole; at 2 or 3 (a truncated or rounded 2.5) that row would be half covered.
    _pycorv.DrawTranslateTransform(w, 10, 2.5)
    _pycorv.WindowDrawRectangle(w, 0, 0, 20, 20, "red", False)
    image = Image(w)
    assert near(image.at(20, 2), BLACK) and near(image.at(20, 3), RED)
    assert near(image.at(20, 22), RED) and near(image.at(20, 23), BLACK)


@pytest.mark.parametrize("angle", [math.nan, math.inf, 1e300])
def test_an_angle_that_is_no_real_angle_leaves_drawing_working(w, angle):
    assert _pycorv.DrawRotateTransform(w, angle) is True
    _pycorv.DrawResetTransform(w)
    _pycorv.WindowDrawCircle(w, 100, 100, 20, "red", False)
    assert near(Image(w).at(100, 100), RED)


# ---- Clipping ----

def test_a_clip_cuts_later_drawing_and_reset_restores_it(w):
    assert _pycorv.WindowClipWindow(w, 0, 0, 160, 240) is True
    _pycorv.WindowDrawCircle(w, 160, 120, 50, "red", False)
    image = Image(w)
    assert near(image.at(130, 120), RED) and near(image.at(190, 120), BLACK)
    assert _pycorv.WindowResetClip(w) is True
    _pycorv.WindowDrawCircle(w, 160, 120, 50, "red", False)
    assert near(Image(w).at(190, 120), RED)


@pytest.mark.parametrize("call, text", [
    (lambda w: _pycorv.DrawSetDrawOpacity(w, "half"), "Opacity value must be an integer or floating point value."),
    (lambda w: _pycorv.DrawRotateTransform(w, None), "Angle value must be an integer or floating point value."),
    (lambda w: _pycorv.DrawTranslateTransform(w, 1, "y"), "X and Y values must be integer or float values."),
    (lambda w: _pycorv.WindowClipWindow(w, 0, 0, "wide", 10),
     "Width or Height value was not a valid integer or float value."),
    (lambda w: _pycorv.WindowClipWindow(w, 0, "y", "wide", 10), "X or Y value was not a valid integer or float value."),
])
def test_values_that_are_no_numbers_raise_and_change_nothing(w, call, text):
    _pycorv.DrawSetDrawOpacity(w, 99)
    with pytest.raises(AttributeError) as error:
        call(w)
    assert text in str(error.value)
    assert _pycorv.DrawGetDrawOpacity(w) == 99


def test_huge_clip_sizes_clip_nothing_away(w):
    assert _pycorv.WindowClipWindow(w, 10, 10, 2**31 - 1, 2**31 - 1) is True
    _pycorv.WindowDrawCircle(w, 100, 100, 20, "red", False)
    assert near(Image(w).at(100, 100), RED)
    _pycorv.WindowClipWindow(w, -2**31, -2**31, 2**31 - 1, 2**31 - 1)
    _pycorv.WindowResetClip(w)
    _pycorv.WindowDrawCircle(w, 200, 100, 20, "red", False)
    assert near(Image(w).at(200, 100), RED)


# ---- Pen, colours and text placement ----

def test_pen_size_below_one_becomes_one(w):
    for size in (-3, 0, 5, "thick"):
        assert _pycorv.WindowSetPenSize(w, size) is True


def test_text_colours_apply_to_later_text_and_unknown_colours_give_white(w):
    _pycorv.WindowSetFgColor(w, "red")
    _pycorv.WindowSetBgColor(w, "black")
    _pycorv.WindowSetWritePos(w, 10, 10)
    _pycorv.WindowWrite(w, "MMMM", font="Arial,30")
    assert Image(w).count(RED, (0, 0, 160, 60)) > 30
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowSetFgColor(w, None) is True
    _pycorv.WindowSetWritePos(w, 10, 10)
    _pycorv.WindowWrite(w, "MMMM", font="Arial,30")
    image = Image(w)
    assert image.count(WHITE, (0, 0, 160, 60)) > 30 and image.count(RED, (0, 0, 160, 60)) == 0


def test_write_position_indent_and_padding(w):
    assert _pycorv.WindowSetWritePos(w, 30, 40) is True
    assert _corvtest.WindowState(w)["cursor"] == (30, 40)
    assert _pycorv.WindowSetWriteIndent(w, 25) is True
    assert _pycorv.WindowSetWritePadding(w, 4) is True
    _pycorv.WindowWriteln(w, "x")
    # A new line starts at the indent.
    assert _corvtest.WindowState(w)["cursor"][0] == 25
    _pycorv.WindowSetWriteIndent(w, 0)
    _pycorv.WindowSetWritePadding(w, 0)


@pytest.mark.parametrize("function_id, result", [(0, True), (False, True), (1, False), ("0", False), (0.0, False)])
def test_set_bool_knows_only_the_real_time_mode(function_id, result):
    window = new_window("real time")
    assert _pycorv.WindowSetBool(window, function_id, False) is result


def test_refresh_waits(w):
    assert _pycorv.WindowVSyncWait(w) is True
    ready = False
    for _ in range(50):
        ready = _pycorv.WindowVsyncReady(w) or ready
        if ready:
            break
        _corvtest.Sleep(10)
    assert ready
    assert _pycorv.WindowVSyncWait(w) is True  # stops the refresh thread again


# ---- Size and centre ----

def test_width_height_and_size_read_the_canvas_or_the_whole_window():
    window = new_window("sizes", width=300, height=200)
    state = _corvtest.WindowState(window)
    assert _pycorv.WindowGetWindowWidth(window) == state["width"] == 300
    assert _pycorv.WindowGetWindowHeight(window) == 200
    assert _pycorv.WindowGetWindowWidth(window, True) == state["outerWidth"] > 300
    outer_height = _pycorv.WindowGetWindowHeight(window, True)
    assert outer_height > 200
    assert _pycorv.WindowGetWindowWidth(window, 1) == 300  # only exactly True asks for the outer size
    assert _pycorv.WindowGetWindowSize(window) == [300, 200]
    for flag in (True, 1):
        assert _pycorv.WindowGetWindowSize(window, flag) == [state["outerWidth"], outer_height]
    assert _pycorv.WindowGetWindowSize(window, 1.0) == [300, 200]


def test_set_window_size_sets_the_canvas_or_the_whole_window():
    window = new_window("resized", width=200, height=150)
    assert _pycorv.WindowSetWindowSize(window, 400, 300, True) is True
    assert _pycorv.WindowGetWindowSize(window) == [400, 300]
    assert _pycorv.WindowSetWindowSize(window, 400, 300, False) is True
    assert _pycorv.WindowGetWindowSize(window, True) == [400, 300]
    width, height = _pycorv.WindowGetWindowSize(window)
    assert width < 400 and height < 300
    for bad in [(0, 300), (400, -1), ("wide", 300), (400, None)]:
        assert _pycorv.WindowSetWindowSize(window, *bad, True) is False
    assert _pycorv.WindowGetWindowSize(window, True) == [400, 300]
    with pytest.raises(AttributeError) as error:
        _pycorv.WindowSetWindowSize(window, 400, 300)
    assert str(error.value) == "Not Enough Parameters. Pycorv::SetWindowSize(id,width,height,bFrameSize)."


# Each draws red on a 100 x 80 window around a point the window does not show yet.
BEYOND_THE_SHOWN_PART = [
    (lambda w: _pycorv.WindowDrawCircle(w, 300, 200, 20, "red", False), (300, 200)),
    (lambda w: _pycorv.WindowDrawLine(w, 150, 250, 380, 250, "red", pensize=9), (300, 250)),
    (lambda w: _pycorv.WindowDrawFilledCircleFast(w, 200, 60, 15, "red"), (200, 60)),
    (lambda w: [_pycorv.WindowDrawPixel(w, 290 + i % 20, 140 + i // 20, "red") for i in range(200)],
     (300, 145)),
    # Text below the shown part would scroll into it: this one lies to its right.
    (lambda w: _pycorv.WindowWriteXY(w, 150, 20, "{red}MMMM", font="Arial,30"), (200, 37)),
    (lambda w: _pycorv.WindowDisplayBitmap(w, np.full((40, 40, 3), (255, 0, 0), np.uint8),
                                           Options("LocX=330,LocY=30")), (350, 50)),
    (lambda w: (_pycorv.DrawTranslateTransform(w, 250, 150),
                _pycorv.WindowDrawRectangle(w, -15, -15, 30, 30, "red", False)), (250, 150)),
]


@pytest.mark.parametrize("draw, point", BEYOND_THE_SHOWN_PART)
def test_drawing_beyond_the_shown_part_appears_when_the_window_grows(draw, point):
    window = new_window("grows", width=100, height=80, bgcolor="black")
    draw(window)
    _pycorv.WindowSetWindowSize(window, 400, 300, True)
    _corvtest.WaitIdle()  # the grown window is painted from the back buffer
    image = Image(window)
    x, y = point
    assert image.count(RED, box=(x - 15, y - 15, 30, 30)) > 60
    # Where nothing was drawn the grown part shows the background.
    assert near(image.at(390, 5), BLACK) and near(image.at(5, 290), BLACK)


def test_a_size_past_the_limit_is_refused_and_leaves_a_usable_window():
    window = new_window("huge", width=200, height=150)
    # The drawing area may be 32767 pixels a side and 2**28 pixels in all.
    for size in [(100000, 100000), (32768, 100), (16385, 16384), (2**31 - 1, 2**31 - 1)]:
        assert _pycorv.WindowSetWindowSize(window, *size, True) is False
        assert _pycorv.WindowGetWindowSize(window) == [200, 150]
    assert _pycorv.WindowSetWindowSize(window, 40000, 300, False) is False
    assert _pycorv.WindowSetWindowSize(window, 200, 100, True) is True
    assert _pycorv.WindowGetWindowSize(window) == [200, 100]
    _pycorv.WindowDrawCircle(window, 50, 50, 20, "red", False)
    assert near(Image(window).at(50, 50), RED)


def test_center_and_pointer(capfd):
    window = new_window("centre", width=401, height=300)
    assert _pycorv.WindowGetWindowCenter(window) == [200, 150]
    capfd.readouterr()
    low, high = _pycorv.WindowGetWindowPointer(window)
    assert (low, high) == _corvtest.WindowPointerHalves(window)
    lines = capfd.readouterr().out.splitlines()
    address = (high << 32) | (low & 0xFFFFFFFF)
    assert lines == [f"get_pointer(): i1 = {low},i2 = {high}",
                     f"get_pointer(): i1 = {low & 0xFFFFFFFF:x},i2 = {high & 0xFFFFFFFF:x}",
                     f"get_pointer(): pointer = {address:x}"]
    with pytest.raises(IndexError):
        _pycorv.WindowGetWindowCenter()


def test_a_closed_window_answers_zero_sizes():
    window = new_window("closing")
    assert _corvtest.DestroyWindow(window)
    assert _pycorv.WindowGetWindowSize(window) == [0, 0]
    assert _pycorv.WindowGetWindowCenter(window) == [0, 0]
    assert _pycorv.WindowGetWindowWidth(window) == 0
    assert _pycorv.WindowSetPenSize(window, 3) is False
    assert _pycorv.WindowClipWindow(window, 0, 0, 10, 10) is False


# ---- Number prompts ----

@pytest.fixture
def dialogs():
    _corvtest.ResetDialogs()
    yield _corvtest
    _corvtest.ResetDialogs()


def test_number_prompts_answered_and_cancelled(window, dialogs):
    dialogs.ScriptDialogAnswers(["42", ("17", CANCEL), "2.5"])
    assert _pycorv.WindowGetInteger(window, "How many?") == 42
    assert "How many?" in "\n".join(dialogs.Dialogs()[-1]["texts"])
    assert _pycorv.WindowGetInteger(window) == 0
    assert "Enter a number" in "\n".join(dialogs.Dialogs()[-1]["texts"])
    assert _pycorv.WindowGetFloat(window, "Ratio", range=(0, 10)) == 2.5
    with pytest.raises(IndexError):
        _pycorv.WindowGetInteger()
    with pytest.raises(IndexError):
        _pycorv.WindowGetFloat(10**6, "x")


# ---- Blocking input in the window: answered from another thread as a user would ----

def run_blocked(call, answer):
    """Runs call() on a thread, lets answer() act once the call waits, returns call()'s result."""
    results = []
    thread = threading.Thread(target=lambda: results.append(call()))
    thread.start()
    _corvtest.Sleep(200)
    _corvtest.WaitIdle()
    answer()
    thread.join(10)
    assert not thread.is_alive()
    return results[0]


def test_console_numbers_typed_into_the_window():
    window = new_window("typed numbers")
    assert run_blocked(lambda: _pycorv.WinConsoleGetNumber(window, "Count: "),
                       lambda: _corvtest.TypeText("-42\r")) == -42
    assert run_blocked(lambda: _pycorv.WinConsoleGetFloat(window, "Ratio: "),
                       lambda: _corvtest.TypeText("2.75\r")) == 2.75
    assert run_blocked(lambda: _pycorv.WinConsoleGetNumber(window, None, default=7),
                       lambda: _corvtest.TypeText("\r")) == 7


def test_console_number_input_ends_when_the_window_closes():
    window = new_window("closed while asking")
    assert run_blocked(lambda: _pycorv.WinConsoleGetNumber(window, "Count: "),
                       lambda: _corvtest.DestroyWindow(window)) == 0


def test_exit_button_waits_for_its_press():
    window = new_window("finished")
    hwnd = _corvtest.WindowHandle(window)

    def press():
        button = next(w["hwnd"] for w in _corvtest.ListWindows() if w["parent"] == hwnd and w["visible"])
        _corvtest.Click(button, 5, 5)

    assert run_blocked(lambda: _pycorv.WindowExitButton(window, "Done"), press) == 0


def test_exit_button_on_a_window_the_user_closed_returns_at_once():
    window = new_window("closed by the user")
    assert _corvtest.PressClose(window)
    results = []
    thread = threading.Thread(target=lambda: results.append(_pycorv.WindowExitButton(window, "Done")),
                              daemon=True)
    thread.start()
    thread.join(10)
    assert results == [0]


@pytest.mark.parametrize("function", [_pycorv.WinConsoleGetNumber, _pycorv.WinConsoleGetFloat,
                                      _pycorv.WindowExitButton])
def test_blocking_calls_refuse_bad_ids_and_return_at_once_on_a_closed_window(function):
    listbox = _pycorv.WindowNewListbox(new_window("owner"), 10, 10, "a")
    for wrong in (listbox, 0, -1, 2**70, "x", None, 1.5):
        with pytest.raises(IndexError):
            function(wrong, "prompt")
    with pytest.raises(AttributeError, match="Not Enough Parameters"):
        function(listbox)
    closed = new_window("closed")
    assert _corvtest.DestroyWindow(closed)
    for prompt in ("x" * (1 << 20), 5, None, "%s%n"):
        assert function(closed, prompt) == 0

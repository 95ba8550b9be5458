"""The claims of docs/python.md that a program can check, each called as the reference shows and
compared with what the reference says it gives: one row per claim."""

import os
import tempfile
import threading
import time
import warnings

import numpy as np
import pytest

import _corvtest
import _pycorv as corv
from conftest import ROOT, run_python
from windows import attribute_warnings, new_window
from claim_helpers import black_window, drawn_at, error_of, in_own_program, in_own_program_on_screen, on_a_display
from reference_claims import (control_looks, keys_and_frames, kinds_bounds_and_names, peeks_and_regions,
                              waits_and_turtle)


# ---- Colours ----

def bare_and_web_names():
    names = ["Green", "DarkGreen", "LightGreen", "DarkBlue", "LightBlue", "SkyBlue", "DarkCyan", "LightCyan",
             "LightYellow", "Purple", "MediumPurple", "LightGray", "DarkGray", "Orange", "DarkOrange"]
    return [name for name in names if corv.GetColor(name) == corv.GetColor("ZalColor:" + name)]


def opacity_and_factor():
    window = black_window()
    corv.WindowDrawRectangle(window, 0, 0, 40, 40, "255,128,0(128)", False)
    corv.WindowDrawRectangle(window, 40, 0, 40, 40, "{255,128,0}(128)", False)
    return drawn_at(window, 20, 20), drawn_at(window, 60, 20), corv.GetColor("{255,128,0}*0.5")


def cleared_with_colour_texts():
    """WindowCls with a braced triple (no warning), then with two braced triples (a gradient)."""
    window = new_window("cls", height=100)
    _, said = attribute_warnings(lambda: corv.WindowCls(window, "{40,40,60}"))
    one = drawn_at(window, 5, 95)
    corv.WindowCls(window, "{0,0,0},{0,200,0}")
    return said, one, drawn_at(window, 5, 0), drawn_at(window, 5, 99)[1] > 150


# ---- Text markup ----

def colour_after_closing_tag():
    """The colours of the last letters of "{red}AAAA{blue}BBBB{}CCCC": the colour before the latest tag."""
    window = black_window(width=400, height=80)
    corv.WindowWriteXY(window, 10, 10, "{red}AAAA{blue}BBBB{}CCCC", font="Arial,30")
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    strong = {}
    for y in range(height):
        for x in range(width):
            r, g, b = data[(y * width + x) * 3:(y * width + x) * 3 + 3]
            if max(r, g, b) > 200:
                strong[x] = "red" if r > 200 else "blue" if b > 200 else "other"
    last = max(strong)
    return {strong[x] for x in range(last - 30, last + 1) if x in strong}


# ---- Lines ----

def line2_ends_at_offset():
    window = black_window()
    corv.WindowDrawLine2(window, 10, 10, 50, 0, "red")
    return drawn_at(window, 55, 10), drawn_at(window, 65, 10)


# ---- Pictures ----

def picture_accepted(array):
    window = new_window("picture")
    try:
        return corv.WindowDisplayBitmap(window, array)
    except AttributeError:
        return "refused"


PICTURE = np.zeros((20, 30, 3), np.uint8)


def refusal_text(array):
    try:
        corv.WindowDisplayBitmapR(new_window("picture"), array)
    except AttributeError as error:
        return str(error)
    return "taken"


def computed_from_fortran_planes():
    """Arrays numpy makes anew from column-ordered inputs, not views, and what a program sees."""
    plane = np.asfortranarray(np.zeros((20, 30), np.uint8))
    stacked = np.dstack([plane, plane, plane])
    along_columns = np.apply_along_axis(lambda column: column, 0, np.zeros((20, 30)))
    return (picture_accepted(stacked), picture_accepted(along_columns), stacked.flags["C_CONTIGUOUS"],
            picture_accepted(np.ascontiguousarray(stacked)))


# ---- Keywords that warn or are not read ----

QUICK_FORM_TITLES = """
warnings.simplefilter("ignore", AttributeError)
def title(*args, **keywords):
    return _corvtest.WindowState(corv.QuickForm(*args, **keywords)[0])["title"]
print((title('Title="My title"'), title(title="T2"), title(label="L3")))
"""

POSVALUE = """
from windows import attribute_warnings
bound = [0]
result, texts = attribute_warnings(lambda: corv.DevSlider("Radius", range=(10, 140), default=90, posvalue=bound))
print((texts, bound))
"""

BEFORE_AFTER_PLACES = """
def rects():
    return {w["title"]: _corvtest.HandleRect(w["hwnd"]) for w in _corvtest.ListWindows()
            if w["visible"] and w["depth"] == 0}
picture = np.zeros((40, 60, 3), np.uint8)
plain = corv.ImgBeforeAfter(picture, picture, title="Plain")
plain_rect = rects()["Plain (100%)"]
corv.ImgBeforeAfterCloseWindow(plain)
placed = corv.ImgBeforeAfter(picture, picture, at=(300, 200), size=(500, 400), zoombox=False, title="Placed")
print((rects()["Placed (100%)"] == plain_rect, "Zoom Box" in rects()))
"""


IMAGE_VIEW_COUNTS = """
picture = np.zeros((40, 60, 3), np.uint8)
pair = corv.ImgBeforeAfterR(picture, picture)
view = corv.ImgViewR(picture)
count = corv.ImgViewWindowWindowCount(0)
corv.ImgViewCloseAll(0)
print((count, corv.ImgViewWindowClosed(view), corv.ImgBeforeAfterWindowClosed(pair)))
"""

IMAGE_VIEW_PERCENT = """
picture = np.zeros((40, 60, 3), np.uint8)
corv.ImgViewR(picture, title="Small", percent=50)
corv.ImgViewR(picture, title="Big", percent=150)
titles = {w["title"].split(" ")[0]: w["title"] for w in _corvtest.ListWindows() if w["visible"] and w["depth"] == 0}
print((titles["Small"], int(titles["Big"].split("(")[1].rstrip("%)")) > 100))
"""


IMAGE_VIEW_SIZE = """
big = np.zeros((600, 800, 3), np.uint8)
big[:, :20] = (255, 0, 0)                               # a red left edge
big[:20] = (0, 255, 0)                                  # a green top edge
small = np.zeros((120, 160, 3), np.uint8)
corv.ImgViewR(big, title="Big", size=(500, 400))
corv.ImgViewR(big, title="Whole", percent=50)
corv.ImgViewR(small, title="Small", size=(480, 360))
views = {w["title"].split(" ")[0]: w for w in _corvtest.ListWindows() if w["visible"] and w["depth"] == 0}
def edges(name):
    hwnd = views[name]["hwnd"]
    width, height = _corvtest.HandleRect(hwnd)[2:]
    across = {_corvtest.WindowPixel(hwnd, x, height // 2) for x in range(width)}
    down = {_corvtest.WindowPixel(hwnd, width // 2, y) for y in range(height)}
    return (255, 0, 0) in across, (0, 255, 0) in down
print((views["Big"]["title"], edges("Big"), edges("Whole"), views["Small"]["title"]))
"""


# ---- Controls ----

def region_follows_in_its_step():
    """The highlight of an entry under the mouse, before and after the region's per-event step."""
    window = new_window("region")
    region = corv.WindowGetMouseRegion(window)
    corv.MouseRegionAddPoint(region, 60, 60, 10, 10, True)
    _corvtest.MoveMouseTo(_corvtest.WindowHandle(window), 60, 60)
    _corvtest.WaitIdle()
    before = corv.MouseRegionGetCurrentHighlight(region, 0)
    corv.MouseRegionUpdatePoints(region, 0)
    return before, corv.MouseRegionGetCurrentHighlight(region, 0)


def region_selection_while_pressed():
    """(current selection, last selected) while pressed on an entry, then after the release."""
    window = new_window("region")
    region = corv.WindowGetMouseRegion(window)
    corv.MouseRegionAddPoint(region, 60, 60, 10, 10, True)
    _corvtest.MoveMouseTo(_corvtest.WindowHandle(window), 60, 60)
    seen = []
    for step in (_corvtest.MouseDown, _corvtest.MouseUp):
        step(0)
        _corvtest.WaitIdle()
        corv.MouseRegionUpdatePoints(region, 0)
        seen.append((corv.MouseRegionGetCurrentSelection(region, 0), corv.MouseRegionGetLastSelected(region, 0)))
    return seen


def combo_item_ink(**keywords):
    """Whether the chosen item of a combo box on a window cleared to white shows dark, and the
    colour of its field."""
    window = new_window("combo", bgcolor="navy", **keywords)
    corv.WindowCls(window, "white")
    box = corv.WindowNewCombobox(window, 10, 10, "black\nred[1]\nblue")
    _corvtest.WaitIdle()                     # the field paints on the GUI thread
    field = _corvtest.ControlHandle(box)
    samples = [_corvtest.WindowPixel(field, x, y) for x in range(2, 60) for y in range(2, 20)]
    return any(sum(colour) < 300 for colour in samples), samples[0]


def combo_selections():
    box = corv.WindowNewCombobox(new_window("combo"), 10, 80, "a\nb\nc")
    read = []
    for index in (5, -5, -1):
        corv.ComboboxSetSelection(box, index)
        read.append(corv.ComboboxGetSelection(box))
    return read


def closed_dev_panel():
    """The toolkit's panel, closed by its Close button: hidden, still working, still closed. In a
    program of its own: the panel is one per process, and other tests use it."""
    result = run_python("""
        import _pycorv as corv, _corvtest
        first = corv.DevButton("A")
        corv.DevWindowClosed(True)  # gives the panel its Close button
        handle = _corvtest.ControlHandle(first)
        panel = [w for w in _corvtest.ListWindows() if w["hwnd"] == handle][0]["parent"]
        _corvtest.WaitIdle()
        (close,) = [w["hwnd"] for w in _corvtest.ListWindows()
                    if w["parent"] == panel and w["title"].strip() == "Close"]
        _corvtest.Click(close, 5, 5)
        _corvtest.WaitIdle()
        visible = [w["visible"] for w in _corvtest.ListWindows() if w["hwnd"] == panel][0]
        added = corv.DevButton("B")
        print((corv.DevWindowClosed(False), visible, added > 0, corv.ButtonSetText(first, "AA"),
               _corvtest.ControlText(first), corv.DevWindowClosed(False)))
    """)
    assert result.returncode == 0, result.stderr
    return result.stdout.strip().splitlines()[-1]


def headless_dialog_notes():
    """What headless dialogs print on the terminal: the caption and every line of the message."""
    result = run_python("""
        import _pycorv as corv
        corv.InfoWindow("First line\\nSecond line", "About")
        corv.YesNoWindow("Keep going?", title="Ask")
    """, env={"CORV_DISPLAY": "headless"})
    assert result.returncode == 0, result.stderr
    return result.stderr.splitlines()


def right_clicked_while_held():
    window = new_window("mouse")
    _corvtest.MoveMouseTo(_corvtest.WindowHandle(window), 50, 50)
    _corvtest.MouseDown(1)
    _corvtest.WaitIdle()
    held = corv.WindowMouseRClicked(window)
    _corvtest.MouseUp(1)
    _corvtest.WaitIdle()
    return held, corv.WindowMouseRClicked(window)


def wheel_flags():
    """(text, ReturnPressed, MouseWheelMoved) after each notch toward the user, up to the bound 6."""
    box = corv.WindowNewInputBox(new_window("wheel"), 20, 20, 100, 0, "5")
    corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6)
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
    seen = []
    for _ in range(2):
        _corvtest.Wheel(-120)
        _corvtest.WaitIdle()
        seen.append((corv.InputBoxGetText(box), corv.InputBoxReturnPressed(box), corv.InputBoxMouseWheelMoved(box)))
    return seen


def slider_hidden():
    window = new_window("sliders")
    by_word = corv.WindowNewSlider(window, "S", 10, 20, 100, opts="Hidden")
    by_keyword = corv.WindowNewSlider(window, "S", 10, 80, 100, hidden=True)
    visible = {w["hwnd"]: w["visible"] for w in _corvtest.ListWindows()}
    return visible[_corvtest.ControlHandle(by_word)], visible[_corvtest.ControlHandle(by_keyword)]


def float_slider_steps():
    """The values a 50-pixel float slider takes at every position the program can give it."""
    slider = corv.WindowNewSlider(new_window("float slider"), "F", 10, 20, 50, asfloat=True)
    values = set()
    for position in range(70):
        corv.SliderSetPos(slider, position)
        _corvtest.WaitIdle()
        values.add(corv.SliderGetPosf(slider))
    return len(values), min(values), max(values)


def wantreturn_box():
    box = corv.WindowNewInputBox(new_window("wantreturn"), 10, 10, 200, 60, "", multiline=True, wantreturn=True)
    _corvtest.Click(_corvtest.ControlHandle(box), 5, 5)
    _corvtest.TypeText("ab")
    _corvtest.PressKey(0x0D)
    _corvtest.WaitIdle()
    return corv.InputBoxReturnPressed(box), corv.InputBoxGetText(box)


# ---- Dialogs ----

def entry_dialog_captions():
    _corvtest.ResetDialogs()
    corv.GetFloat("f?", title="Mine", default=2.5)
    corv.GetInteger("i?", title="Mine", default=3)
    captions = [d["caption"] for d in _corvtest.Dialogs()]
    _corvtest.ResetDialogs()
    return captions


def get_float_reads_range():
    _corvtest.ResetDialogs()
    _corvtest.ScriptDialogAnswers(["9", "3"])
    value = corv.GetFloat("f?", range=(1, 5))
    _corvtest.ResetDialogs()
    return value


def exit_button_on_a_closed_window():
    window = new_window("closed")
    _corvtest.PressClose(window)
    _corvtest.WaitIdle()
    result = corv.WindowExitButton(window, "Done")
    return result, type(result)


class Opt:
    def __init__(self, text):
        self._opt__text = text


def combo_title_cell():
    box = corv.WindowNewCombobox(new_window("combo"), 10, 80, "a\nb", Opt('titlecell="Pick one",Width=120'))
    return (_corvtest.ComboboxCue(box), _corvtest.HandleRect(_corvtest.ControlHandle(box))[2],
            corv.ComboboxGetSelection(box))


def sizes_past_the_limit():
    made = corv.NewWindow("wide", width=2**31 - 1, height=80, hidden=True)
    window = new_window("resized")
    return corv.WindowGetWindowSize(made), corv.WindowSetWindowSize(window, 100000, 100000, True)


def nul_path():
    try:
        corv.ReadImageFile("ok.png\x00.bmp")
    except ValueError as error:
        return str(error)


# ---- Numbers from numpy ----

def numpy_ints_taken():
    n = np.int64
    window = black_window()
    corv.WindowDrawCircle(window, n(50), n(50), n(20), "red", False)
    box = corv.WindowNewCombobox(window, 150, 10, "a\nb\nc")
    corv.ComboboxSetSelection(box, n(2))
    corv.DrawSetDrawOpacity(window, n(100))
    opacity = corv.DrawGetDrawOpacity(window)
    corv.DrawSetDrawOpacity(window, 255)
    return drawn_at(window, 50, 50), corv.ComboboxGetSelection(box), opacity


def numpy_ints_taken_by_the_other_numbers():
    window = new_window("numbers")
    slider = corv.WindowNewSlider(window, "S", 10, 20, 100)
    box = corv.WindowNewInputBox(window, 10, 100, 100, 0, "5")
    return [corv.SliderSetPos(slider, np.int64(5)), corv.InputBoxSetMouseWheel(box, np.int64(1)),
            corv.InputBoxSetRange(box, np.int64(1), np.int64(9)), corv.InputBoxSetMin(box, np.int64(1)),
            corv.WindowDrawLineFast(window, np.int64(0), 0, 9, 9, "red", 1)]


def line_segments_wide_and_nan():
    window = black_window()
    points = np.array([[10, 10, 0], [100, 10, 0]], float)
    corv.WindowDrawLineSegments(window, points, None, 0, 2, "blue")
    with_nan = np.array([[10, 30], [100, 30], [np.nan, 50]], float)
    corv.WindowDrawLineSegments(window, with_nan, None, 0, 2, "red")
    return drawn_at(window, 50, 10), drawn_at(window, 50, 30)


# ---- Text layout, menus and the turtle ----

def first_ink_row(window):
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    return next((y for y in range(height) if any(data[(y * width + x) * 3] > 128 for x in range(width))), None)


def rows_after_writeln(blank):
    """The first row with ink after WindowWriteln(blank) and a word: an empty text adds no line."""
    window = black_window(width=200, height=100)
    if blank is not None:
        corv.WindowWriteln(window, blank, font="Arial,20")
    corv.WindowWrite(window, "W", font="Arial,20")
    return first_ink_row(window)


def ink_columns(window, rows):
    """The first and last columns with ink in the given rows."""
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    columns = [x for x in range(width) if any(data[(y * width + x) * 3] > 128 for y in rows)]
    return columns[0], columns[-1]


def centred_across_the_window():
    """centerx=True centres the text across the window at its y, whatever its x."""
    window = black_window(width=400, height=100)
    corv.WindowWriteXY(window, 0, 30, "Centred title", font="Arial,20", centerx=True)
    left, right = ink_columns(window, range(100))
    return abs((left + right) / 2 - 200) <= 3 and left > 50, first_ink_row(window) in range(30, 45)


def arrow_caps_both_ends():
    """linecaps="arrow": a head at each end, wider than the line between them."""
    window = black_window(width=300, height=100)
    corv.WindowDrawLine(window, 40, 50, 260, 50, "red", pensize=6, linecaps="arrow")
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)

    def thickness(x):
        return sum(data[(y * width + x) * 3] > 128 for y in range(height))
    return thickness(48) > thickness(150), thickness(252) > thickness(150)


def blank_writeln_lines():
    return rows_after_writeln("") == rows_after_writeln(None), rows_after_writeln(" ") > rows_after_writeln(None)


def bold_is_bolder(set_font):
    def ink(text):
        window = black_window(width=300, height=60)
        if set_font:
            corv.WindowSetFont(window, Opt('font="Arial,20"'))
        corv.WindowWrite(window, text)
        corv.WindowUpdate(window)
        width, height, data = _corvtest.Pixels(window)
        return sum(data[i] > 128 for i in range(0, width * height * 3, 3))
    return ink("{bold}WWWW") > ink("WWWW")


def turtle_whole_pixels():
    turtle = corv.WindowNewTurtleShell(new_window("turtle"))
    corv.WinTurtleGenMixedValue(turtle, 4, 0)
    corv.WinTurtleGenMixedValue(turtle, 3, 45)
    corv.WinTurtleGenMixedValue(turtle, 5, 10)
    walked = corv.WinTurtleGetFloatList(turtle, 0)
    corv.WinTurtleSetPos(turtle, 3.7, -2.9)
    return walked, corv.WinTurtleGetFloatList(turtle, 0)


def rectangle_edges(x, y, fast=False):
    """The red of the pixels across the left and right edges of a white 20 x 20 rectangle on black."""
    window = black_window()
    if fast:
        corv.WindowDrawFilledRectangleFast(window, x, y, 20, 20, "white", None, 0)
    else:
        corv.WindowDrawRectangle(window, x, y, 20, 20, "white", False)
    corv.WindowUpdate(window)
    return [_corvtest.Pixel(window, column, 20)[0] for column in (9, 10, 11, 29, 30)]



# ---- Non-numbers, points and point counts ----

def raises_for_a_str(call):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", AttributeError)
        try:
            call()
        except AttributeError:
            return True
    return False


def which_calls_raise_for_a_str():
    """(the calls that raised for "x" in a number's place, the calls that read it and went on)."""
    window = new_window("strs")
    slider = corv.WindowNewSlider(window, "S", 10, 100, 100)
    box = corv.WindowNewInputBox(window, 10, 150, 50)
    x = "x"
    calls = {
        "WindowDrawCircle": lambda: corv.WindowDrawCircle(window, x, 10, 10, "red", False),
        "WindowWriteXY": lambda: corv.WindowWriteXY(window, x, 1, "t"),
        "WindowNewButton": lambda: corv.WindowNewButton(window, "b", x, 1),
        "WindowDrawLineFast": lambda: corv.WindowDrawLineFast(window, x, 1, 2, 3, "red", 1),
        "DrawSetDrawOpacity": lambda: corv.DrawSetDrawOpacity(window, x),
        "DrawRotateTransform": lambda: corv.DrawRotateTransform(window, x),
        "WindowClipWindow": lambda: corv.WindowClipWindow(window, x, 1, 2, 3),
        "FromHSL": lambda: corv.FromHSL(x),
        "SliderSetPosf": lambda: corv.SliderSetPosf(slider, x),
        "SetWinTimerUpdateMs": lambda: corv.SetWinTimerUpdateMs(x),
        "WindowSetWritePos": lambda: corv.WindowSetWritePos(window, x, x),
        "WindowSetWriteIndent": lambda: corv.WindowSetWriteIndent(window, x),
        "WindowSetWritePadding": lambda: corv.WindowSetWritePadding(window, x),
        "WindowSetPenSize": lambda: corv.WindowSetPenSize(window, x),
        "WindowDrawGrid": lambda: corv.WindowDrawGrid(window, x),
        "WindowDrawPolygon": lambda: corv.WindowDrawPolygon(window, [(1, 1), (20, 1), (10, 20)], "red", x),
        "WindowDrawEllipseFast": lambda: corv.WindowDrawEllipseFast(window, x, x, x, x, "red", None, 1, False),
        "WindowTextWidget": lambda: corv.WindowTextWidget(window, x, x, "t", x, x),
        "WindowTransformBitmap": lambda: corv.WindowTransformBitmap(window, x, x, PICTURE, x, x, False),
        "WindowNewSlider": lambda: corv.WindowNewSlider(window, "S", 10, 10, x),
        "WindowNewInputBox": lambda: corv.WindowNewInputBox(window, 10, 10, x, x),
        "SliderSetPos": lambda: corv.SliderSetPos(slider, x),
        "InputBoxSetMin": lambda: corv.InputBoxSetMin(box, x),
    }
    raised = [name for name, call in calls.items() if raises_for_a_str(call)]
    return raised, [name for name in calls if name not in raised]


def ink(window, threshold=128):
    """The points whose red is above the threshold."""
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    return [(x, y) for y in range(height) for x in range(width) if data[(y * width + x) * 3] > threshold]


def non_numbers_read_as_defaults():
    """What a non-number becomes: the write place, a pen, a grid spacing, the polygon kind, the Fast
    ellipse's place, a slider's and an input box's width, a combo box's selection."""
    window = black_window(width=200, height=200)
    corv.WindowSetWritePos(window, "10", 20)
    cursor = _corvtest.WindowState(window)["cursor"]
    corv.WindowSetPenSize(window, 5)
    corv.WindowSetPenSize(window, "x")
    corv.WindowDrawLine(window, 20, 100, 180, 100, "white")
    pen = len({y for x, y in ink(window) if x == 100})
    grid_window = black_window(width=200, height=200)
    corv.WindowDrawGrid(grid_window, "x")
    grid = sorted({x for x, y in ink(grid_window, 20) if y == 13})
    kind_window = black_window(width=200, height=200)
    corv.WindowDrawPolygon(kind_window, [(20, 20), (180, 20), (100, 180)], "white", "x")
    outline_only = drawn_at(kind_window, 100, 60) == (0, 0, 0)
    fast_window = black_window(width=200, height=200)
    corv.WindowDrawEllipseFast(fast_window, "x", "y", 10, 10, "white", None, 1, False)
    around_origin = max(max(point) for point in ink(fast_window)) <= 10
    slider = corv.WindowNewSlider(window, "S", 10, 10, "x")
    box = corv.WindowNewInputBox(window, 10, 100, "x")
    widths = [_corvtest.HandleRect(_corvtest.ControlHandle(control))[2] for control in (slider, box)]
    combo = corv.WindowNewCombobox(window, 10, 150, "a\nb\nc")
    corv.ComboboxSetSelection(combo, 2)
    corv.ComboboxSetSelection(combo, "x")
    return cursor, pen, grid, outline_only, around_origin, widths, corv.ComboboxGetSelection(combo)


def transform_with_non_numbers():
    """A 20-pixel white square drawn by WindowTransformBitmap with "x" for its angle and zoom."""
    window = black_window(width=200, height=200)
    corv.WindowTransformBitmap(window, 100, 100, np.full((20, 20, 3), 255, np.uint8), "x", "x", False)
    points = ink(window)
    return min(points), max(points), len(points)


def points_read():
    """(a str item counts as 0, a third item is ignored, a 1-item point raises, the Fast triangle
    refuses a str item, the Fast quadrangle takes a bad fourth point as (0, 0))."""
    def shape(call):
        window = black_window(width=200, height=200)
        try:
            call(window)
        except AttributeError:
            return "raises"
        return drawn_at(window, 5, 100)[0] > 0, drawn_at(window, 140, 100)[0] > 0
    return [shape(lambda w: corv.WindowDrawTriangle(w, ("x", 100), (150, 60), (150, 140), "white", False)),
            shape(lambda w: corv.WindowDrawTriangle(w, (0, 100, 7), (150, 60), (150, 140), "white", False)),
            shape(lambda w: corv.WindowDrawTriangle(w, (0,), (150, 60), (150, 140), "white", False)),
            shape(lambda w: corv.WindowDrawFilledTriangleFast(w, ("x", 100), (150, 60), (150, 140), "white",
                                                              None, 1)),
            shape(lambda w: corv.WindowDrawQuadrangleFast(w, (150, 60), (150, 140), (0, 200), None, "white",
                                                          None, 1, False))]


def ring(count):
    return [(100 + 80 * np.cos(2 * np.pi * i / count), 100 + 80 * np.sin(2 * np.pi * i / count))
            for i in range(count)]


def polygon_drawn(kind, count):
    """(result, warnings, whether the middle of the filled ring was drawn)."""
    window = black_window(width=200, height=200)
    points = ring(count)
    result, said = attribute_warnings(lambda: corv.WindowDrawPolygon(window, points, "white", kind))
    return result, said, drawn_at(window, 100, 100) == (255, 255, 255)


def cls_unknown_second_colour():
    window = black_window(height=100)
    result, said = attribute_warnings(lambda: corv.WindowCls(window, "red", "nosuchcolour"))
    cleared = drawn_at(window, 5, 2), drawn_at(window, 5, 97)
    _, said_first = attribute_warnings(lambda: corv.WindowCls(window, "nosuchcolour"))
    return result, said, cleared, len(said_first), drawn_at(window, 5, 2)


def one_byte_arrays():
    """The pixel shown for arrays of 1-byte types: bool True is 1, int8 -56 is the byte 200."""
    shown = []
    for array in (np.ones((20, 20, 3), np.bool_), np.full((20, 20, 3), -56, np.int8)):
        window = black_window()
        corv.WindowDisplayBitmapR(window, array)
        shown.append(drawn_at(window, 5, 5))
    return shown


def short_line_segments():
    window = black_window()
    return [corv.WindowDrawLineSegments(window, rows, None, 0, 1, "white")
            for rows in (np.zeros((1, 2)), np.zeros((0, 2)), np.zeros((2, 2)))]


def colour_required():
    """The colour of WindowDrawLineTo and WindowDrawPixel, and WindowDrawVector's last two arguments,
    may not be left out."""
    window = new_window("required")
    calls = [lambda: corv.WindowDrawLineTo(window, 10, 10), lambda: corv.WindowDrawPixel(window, 10, 10),
             lambda: corv.WindowDrawVector(window, 1, 1, 50, 50)]
    given = [corv.WindowDrawLineTo(window, 10, 10, "red"), corv.WindowDrawPixel(window, 10, 10, "red"),
             corv.WindowDrawVector(window, 1, 1, 50, 50, 3, "red")]
    return [raises_for_a_str(call) for call in calls], given


# ---- Dialogs and Canceled ----

OK, CANCEL = 0, 1


def canceled_after(answers, call, start):
    """Canceled() after a call, with the flag set (start True) or cleared before it."""
    _corvtest.ResetDialogs()
    _corvtest.ScriptDialogAnswers([("1", CANCEL if start else OK)] + answers)
    corv.GetInteger("set the flag")
    result = call()
    _corvtest.ResetDialogs()
    return result, corv.Canceled()


def dialogs_that_leave_canceled():
    window = new_window("dialogs")
    rows = []
    for start in (True, False):
        rows += [canceled_after([("5", OK) if start else ("5", CANCEL)],
                                lambda: corv.WindowGetInteger(window, "n?", default=3), start),
                 canceled_after([("2.5", OK) if start else ("2.5", CANCEL)],
                                lambda: corv.WindowGetFloat(window, "f?", default=1.5), start),
                 canceled_after([OK], lambda: corv.YesNoWindow("Go on?"), start),
                 canceled_after([OK], lambda: corv.InfoWindow("Done"), start)]
    return rows


def yes_no_cancel_closed():
    return [canceled_after([None], lambda: corv.YesNoCancelWindow("Save?"), start) for start in (True, False)]


def get_integer_str_default():
    _corvtest.ResetDialogs()
    _corvtest.ScriptDialogAnswers([OK])
    with_str = corv.GetInteger("n?", default="7")
    _corvtest.ScriptDialogAnswers([OK])
    with_int = corv.GetInteger("n?", default=7)
    entries = [d["entry"] for d in _corvtest.Dialogs()]
    _corvtest.ResetDialogs()
    return with_str, with_int, entries[0], entries[-1]


def please_wait_buttons():
    """The Cancel buttons of please-wait windows made three ways, and what closing one gives."""
    seen = []
    for keywords in ({}, {"nocancel": True}, {"cancelok": True}):
        _corvtest.ResetDialogs()
        corv.PleaseWaitWindow("Working", progressbar=True, **keywords)
        seen.append([item["button"] for item in _corvtest.Dialogs()[-1]["items"] if item["button"] == CANCEL])
        if keywords.get("cancelok"):
            _corvtest.PressCloseHandle(_corvtest.PleaseWait()["window"])
            _corvtest.WaitIdle()
            seen.append((corv.PleaseWaitCanceled(), corv.Canceled()))
        corv.ClosePleaseWait()
    _corvtest.ResetDialogs()
    return seen


# ---- Mouse regions ----

def region_drawn_only_by_autodraw():
    """The middle of an entry before and after MouseRegionAutoDraw, and after a drag moved it."""
    window = black_window()
    region = corv.WindowGetMouseRegion(window, autodraw="circle;color=red")
    try:
        return drawn_and_dragged(window, region)
    finally:
        # The style given is every region's default from now on: the built-in one comes back.
        corv.MouseRegionSetAutoDraw(region, "not an index", "")


def drawn_and_dragged(window, region):
    corv.MouseRegionAddPoint(region, 60, 60, 12, 12, True)
    corv.WindowUpdate(window)
    before = drawn_at(window, 60, 60)
    corv.MouseRegionAutoDraw(region, None)
    drawn = drawn_at(window, 60, 60)
    hwnd = _corvtest.WindowHandle(window)
    _corvtest.MoveMouseTo(hwnd, 60, 60)
    _corvtest.MouseDown(0)
    _corvtest.WaitIdle()
    corv.MouseRegionUpdatePoints(region, 0)
    for x in range(60, 161, 20):
        _corvtest.MoveMouseTo(hwnd, x, 60)
        _corvtest.WaitIdle()
        corv.MouseRegionUpdatePoints(region, 0)
    _corvtest.MouseUp(0)
    _corvtest.WaitIdle()
    corv.MouseRegionUpdatePoints(region, 0)
    moved = corv.MouseRegionGetPoint(region, 0)[1:3]
    return before, drawn, moved, drawn_at(window, 60, 60), drawn_at(window, 160, 60)


# ---- Input boxes and buttons ----

VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE = 0x08, 0x09, 0x0D, 0x1B, 0x20
VK_END, VK_HOME, VK_LEFT, VK_DELETE = 0x23, 0x24, 0x25, 0x2E


def focus(control):
    _corvtest.Click(_corvtest.ControlHandle(control), 5, 5)
    _corvtest.WaitIdle()


def boxes_after_return(box):
    """The titles of the message boxes Return in the box opens."""
    focus(box)
    _corvtest.ResetMessageBoxes()
    _corvtest.PressKey(VK_RETURN)
    _corvtest.WaitIdle()
    shown = [title for title, *_ in _corvtest.MessageBoxes()]
    _corvtest.ResetMessageBoxes()
    return shown


def typed_into(**keywords):
    box = corv.WindowNewInputBox(black_window(), 10, 10, 60, **keywords)
    focus(box)
    _corvtest.TypeText("abcdefghijklmnopqrstuvwxyz")
    _corvtest.WaitIdle()
    return corv.InputBoxGetText(box)


def ink_sides(**keywords):
    """Whether the left and the right half of a 100-pixel input box holding "18" have dark ink."""
    box = corv.WindowNewInputBox(black_window(), 10, 10, 100, 0, "18", **keywords)
    _corvtest.WaitIdle()
    handle = _corvtest.ControlHandle(box)
    dark = [x for x in range(2, 98) for y in range(3, 15) if sum(_corvtest.WindowPixel(handle, x, y)) < 200]
    return any(x < 50 for x in dark), any(x >= 50 for x in dark)


def input_box_defaults():
    window = black_window()
    return [corv.InputBoxGetText(corv.WindowNewInputBox(window, 10, 10 + 30 * i, 100, default=value))
            for i, value in enumerate((30, 2.5, "30"))]


def keys_that_raise_events():
    """Whether an event is pending after each key in a box holding "hello", and the text after it."""
    window = black_window()
    box = corv.WindowNewInputBox(window, 10, 10, 150, 0, "hello")
    focus(box)
    seen = []
    for key in (VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_BACK):
        corv.EventPending()
        _corvtest.PressKey(key)
        _corvtest.WaitIdle()
        seen.append((corv.EventPending(), corv.InputBoxGetText(box)))
    corv.EventPending()
    _corvtest.TypeText("z")
    _corvtest.WaitIdle()
    seen.append((corv.EventPending(), corv.InputBoxGetText(box)))
    return seen


def escape_then_return():
    """Escape empties a box; Return in the empty box shows the "Entry Blank" box."""
    box = corv.WindowNewInputBox(black_window(), 10, 10, 150, 0, "hello")
    focus(box)
    _corvtest.ResetMessageBoxes()
    _corvtest.PressKey(VK_ESCAPE)
    _corvtest.WaitIdle()
    emptied = corv.InputBoxGetText(box)
    _corvtest.PressKey(VK_RETURN)
    _corvtest.WaitIdle()
    shown = [title for title, *_ in _corvtest.MessageBoxes()]
    _corvtest.ResetMessageBoxes()
    return emptied, shown


def button_looks():
    """(the default button's colour with bgcolor="red", the Style=Windows button's, the heights of
    the two with font="Arial,30")."""
    window = black_window(width=400, height=300)
    plain = corv.WindowNewButton(window, "Plain", 10, 10, bgcolor="red")
    styled = corv.WindowNewButton(window, "Win", 10, 60, bgcolor="red", opts="Style=Windows")
    big = corv.WindowNewButton(window, "Big", 10, 110, font="Arial,30")
    big_styled = corv.WindowNewButton(window, "Big", 150, 110, font="Arial,30", opts="Style=Windows")
    _corvtest.WaitIdle()
    colours = [_corvtest.WindowPixel(_corvtest.ControlHandle(b), 4, 12) for b in (plain, styled)]
    heights = [_corvtest.HandleRect(_corvtest.ControlHandle(b))[3] for b in (big, big_styled)]
    return colours[0] == (255, 0, 0), colours[1] == (255, 0, 0), heights[0] == 25, heights[1] > 40


def button_keys():
    """(pressed, released) after Space and after Return on a focused button, then whether Tab and
    Space pressed the next button."""
    window = black_window()
    first = corv.WindowNewButton(window, "First", 10, 10)
    second = corv.WindowNewButton(window, "Second", 10, 60)
    focus(first)
    corv.ButtonPressed(first)
    corv.ButtonUnpressed(first)
    seen = []
    for key in (VK_SPACE, VK_RETURN):
        _corvtest.PressKey(key)
        _corvtest.WaitIdle()
        seen.append((corv.ButtonPressed(first), corv.ButtonUnpressed(first)))
    _corvtest.PressKey(VK_TAB)
    _corvtest.PressKey(VK_SPACE)
    _corvtest.WaitIdle()
    seen.append(corv.ButtonPressed(second))
    return seen


# ---- Windows, text widgets, menus ----

def canvas_below_the_corner():
    window = corv.NewWindow("placed", width=300, height=200, at=(100, 100))
    button = corv.WindowNewButton(window, "B", 0, 0)
    return _corvtest.HandleRect(_corvtest.ControlHandle(button))[:2]


def maximized_sizes():
    """The canvas of windows made maximized, with and without resizeok=True, against the desktop's."""
    desktop = _corvtest.WindowState(corv.NewWindow("desktop", fullscreen=True))
    sizes = []
    for keywords in ({"resizeok": True}, {}):
        window = corv.NewWindow("max", width=300, height=200, maximize=True, **keywords)
        state = _corvtest.WindowState(window)
        sizes.append((state["outerWidth"] == desktop["width"], corv.WindowGetWindowSize(window)[0] > 300))
    return sizes


def text_widget_rows():
    """The first and last rows with ink in a 60-pixel text widget of four lines of Arial 20: the first
    line in the middle, the others below it down to the bottom."""
    window = black_window()
    widget = corv.WindowTextWidget(window, 10, 100, "AAAA\nBBBB\nCCCC\nDDDD", 200, 60, font="Arial,20")
    _corvtest.WaitIdle()
    handle = _corvtest.ControlHandle(widget)
    rows = [y for y in range(60) if any(sum(_corvtest.WindowPixel(handle, x, y)) > 300 for x in range(0, 200, 2))]
    return 15 <= rows[0] <= 25, rows[-1] >= 55


def menu_path_case():
    window = new_window("menu")
    corv.WindowCreateMenuString(window, "Fichier[Énregistrer,Ouvrir]")
    found = []
    for path in ("FICHIER:OUVRIR", "fichier:Énregistrer", "fichier:énregistrer"):
        try:
            found.append(corv.WindowGetMenuItemID(window, path))
        except AttributeError:
            found.append("not found")
    return found


# ---- Programs of their own ----

CONSOLE_TAGS = """
import sys
corv.ConsoleWrite('A{nosuch}abc}def}XYZ\\n')
corv.ConsoleWrite('B{nosuch}' + 'x' * 34 + 'shown\\n')
corv.ConsoleWrite('{{a}}\\n')
sys.stdout.flush()
print()
"""

CTRL_C_IN_A_BOX = """
import _pycorv as corv, _corvtest
window = corv.NewWindow("box", width=300, height=200)
box = corv.WindowNewInputBox(window, 10, 10, 100, 0, "text")
_corvtest.Click(_corvtest.ControlHandle(box), 5, 5)
_corvtest.WaitIdle()
_corvtest.PressCtrl("C")
_corvtest.WaitIdle()
print("still running")
"""


def ctrl_c_in_an_input_box():
    result = run_python(CTRL_C_IN_A_BOX)
    return result.returncode, "Program Break (Control-C Pressed).  Program Terminated." in result.stdout, \
        "still running" in result.stdout


BOUND_SLIDER_PRINTS = """
import threading, time
window = corv.NewWindow("events", width=200, height=100)
with warnings.catch_warnings():
    warnings.simplefilter("ignore", AttributeError)
    corv.DevSlider("Size", range=(0, 10), default=5, posvalue=[0])
def kick():
    time.sleep(0.3)
    _corvtest.Click(_corvtest.WindowHandle(window), 5, 5)
threading.Thread(target=kick).start()
corv.GetEvent()
print()
"""

DEV_TEXT_PRINTS = """
corv.DevText("a", 30)
corv.DevText("b", "x")
print()
"""

DEFAULTS_FILE = """
import os, tempfile
path = os.path.join(tempfile.mkdtemp(), "mine.ini")
with open(path, "w") as f:
    f.write('// my defaults\\nFileType = Defaults\\nCls = "red,blue"\\nWindowTitle = "My  App"\\n')
before = corv.NewWindow("Before", width=100, height=100)
loaded = corv.SetDefaultsFile(path)
after = corv.NewWindow("Given", width=100, height=100)
corv.WindowUpdate(after)
top, bottom = _corvtest.Pixel(after, 50, 1), _corvtest.Pixel(after, 50, 98)
print((loaded, _corvtest.WindowState(after)["title"], _corvtest.WindowState(before)["title"],
       top[0] > 200 and top[2] < 50, bottom[2] > 200 and bottom[0] < 50))
"""


def printed_lines(code):
    result = run_python("import warnings, _pycorv as corv, _corvtest\n" + code)
    assert result.returncode == 0, result.stderr
    return [line for line in result.stdout.splitlines() if line]

PRINT_MENU_ITEMS = """
def shown():
    return [w["visible"] for w in _corvtest.ListWindows() if w["className"] == "RUNLETDEBUG"]
window = corv.NewWindow("menu", width=200, height=100)
corv.WindowCreateMenuString(window, "File[Open]")
before = shown()
corv.WindowPrintMenuItems(window)
print((before, shown()))
"""


# ---- Dev panel, image views, turtle, console and debug, module set-up ----

DEV_LABELS = """
corv.DevSetBgColor("black")                             # a plain background: the labels' pixels compare
panel = corv.NewDevWindow()
corv.DevControlSetBgColor(panel, "black")
def label(slider):
    _corvtest.WaitIdle()
    handle = _corvtest.ControlHandle(slider)
    width, height = _corvtest.HandleRect(handle)[2:]
    return [_corvtest.WindowPixel(handle, x, y) for y in range(height // 2, height) for x in range(width // 2)]
unlabelled, invalid, named = corv.DevSlider(), corv.DevSlider("<invalid text>"), corv.DevSlider("Radius")
default, numbered = corv.DevControlSlider(panel), corv.DevControlSlider(panel, "Slider 1")
print((_corvtest.ControlText(corv.DevButton()), _corvtest.ControlText(corv.DevCheckbox("")),
       corv._ButtonGroupGetCheckedText(corv.DevRadioButtons()), _corvtest.ControlText(corv.DevControlButton(panel)),
       label(unlabelled) == label(invalid), label(unlabelled) == label(named), label(default) == label(numbered)))
"""

DEV_ROW_HEIGHTS = """
texts = [corv.DevText("a", 30), corv.DevText("b", height=30), corv.DevText("c")]
def height(row):
    return corv.WindowGetWindowSize(row)[1]
one, ten, unsized = height(corv.DevWindow("W", 1)), height(corv.DevWindow("W", 10)), height(corv.DevWindow("W"))
print(([height(row) for row in texts[:2]], height(texts[2]) < 30,
       (ten == 10 * one, unsized == ten, corv.DevWindow("W", -1), height(corv.DevWindow("W", 3, height=100)))))
"""

DEV_CHECKBOX_DEFAULTS = """
panel = corv.NewDevWindow()
boxes = [corv.DevCheckbox("a", default=1), corv.DevCheckbox("b", default=True),
         corv.DevControlCheckbox(panel, "c", default=True), corv.DevControlCheckbox(panel, "d", default=1)]
print([corv.ButtonChecked(box) for box in boxes])
"""

QUICK_FORM_PADDING = """
from windows import attribute_warnings
def drawing_x(*args, **keywords):
    form, said = attribute_warnings(lambda: corv.QuickForm(*args, **keywords))
    return _corvtest.HandleRect(_corvtest.WindowHandle(form[1]))[0], said
(plain, _), (keyword, said), (word, quiet) = drawing_x(), drawing_x(nopadding=True), drawing_x("NoPadding")
print((keyword == word < plain, said, quiet))
"""

DEV_CONFIG_ORDER = """
button = corv.DevButton("A")
panel = [w for w in _corvtest.ListWindows() if w["hwnd"] == _corvtest.ControlHandle(button)][0]["parent"]
def bar():
    _corvtest.WaitIdle()
    return _corvtest.WindowPixel(panel, 200, 8)
corv.DevSetConfig(topbar=False, bgcolor="navy")
hidden = bar()
corv.DevSetConfig(bgcolor="navy", topbar=False)
print((hidden, bar() != hidden))
"""

GIVE_UP = """
import os, threading, time
def give_up():
    time.sleep(1)
    print("still waiting", flush=True)
    os._exit(0)
threading.Thread(target=give_up, daemon=True).start()
"""

LAST_WINDOW_CLOSED = """
window = corv.NewWindow("last", width=100, height=100)
corv.GetEvent()
_corvtest.PressClose(window)
_corvtest.WaitIdle()
"""


def event_wait_with_panel(setup):
    """Whether a GetEvent loop ends with the toolkit's panel shown, after setup."""
    return in_own_program('corv.DevButton("A")\n' + setup + GIVE_UP +
                          "while corv.GetEvent():\n    pass\nprint('ended')\n")


def dev_settings_refused():
    results = []
    for call in (lambda: corv.DevSetNextY("x"), lambda: corv.DevSetBgColor("nosuchcolour"),
                 lambda: corv.DevSetBgBitmap("nosuch.png")):
        result, said = attribute_warnings(call)
        results.append((result, len(said)))
    return results


BEFORE_AFTER_NOCLOSE = """
def shown(title):
    return [w["visible"] for w in _corvtest.ListWindows() if w["depth"] == 0 and w["title"].startswith(title)]
picture = np.zeros((40, 60, 3), np.uint8)
seen = []
for title, keywords in (("Kept", {"noclose": True}), ("Plain", {})):
    view = corv.ImgBeforeAfterR(picture, picture, title=title, **keywords)
    _corvtest.PressCloseHandle(next(w["hwnd"] for w in _corvtest.ListWindows() if w["title"].startswith(title)))
    _corvtest.WaitIdle()
    seen.append((shown(title), corv.ImgBeforeAfterWindowClosed(view), corv.ImgBeforeAfterWindowCloseEvent(view),
                 corv.ImgBeforeAfterWindowCloseEvent(view)))
    if title == "Kept":
        corv.ImgBeforeAfterCloseWindow(view)
        seen.append(True in shown(title))
print(seen)
"""

IMAGE_VIEW_PATHS = """
import os, tempfile
path = os.path.join(tempfile.mkdtemp(), "picture.png")
_corvtest.SavePng(corv.NewWindow("source", width=40, height=30), path)
view = corv.ImgViewR(path)
try:
    pair = corv.ImgBeforeAfterR(path, path)
except AttributeError:
    pair = "raises"
print((view > 0, pair, corv.ImgViewCloseWindow(view), corv.ImgViewCloseWindow(view)))
"""

HEADLESS_WAITS = ["window = corv.NewWindow('asks', width=200, height=100)\n" + GIVE_UP +
                  "print(corv.WinConsoleGetNumber(window, 'n? '))\n",
                  GIVE_UP + "print(corv.ImgViewR(np.zeros((40, 60, 3), np.uint8), waitforclose=True))\n"]


def console_prompt_typed(keywords, *typed):
    """What WinConsoleGetNumber gave for texts typed one after another, and the message boxes shown."""
    window = new_window("console prompt")
    _corvtest.ResetMessageBoxes()
    results = []
    asking = threading.Thread(target=lambda: results.append(corv.WinConsoleGetNumber(window, "n? ", **keywords)),
                              daemon=True)
    asking.start()
    for text in typed:
        _corvtest.Sleep(200)
        _corvtest.WaitIdle()
        _corvtest.TypeText(text)
    asking.join(10)
    boxes = [title for title, *_ in _corvtest.MessageBoxes()]
    _corvtest.ResetMessageBoxes()
    return results, boxes


CONSOLE_NUMBERS = """
print((corv.ConsoleGetNumber("a? "), corv.ConsoleGetNumber("b? ", range=(1, 10)),
       corv.ConsoleGetNumber("c? ", range=(-5, 10)), corv.Canceled(), corv.ConsoleGetNumber("d? ", default=7),
       corv.Canceled()))
"""


def console_numbers_without_a_prompt():
    """What ConsoleGetNumber(default=7) and ConsoleGetFloat(range=(0, 1)) print and give, no prompt
    given, for an empty line and then 5 and 0.5."""
    with tempfile.TemporaryFile("w+") as keyboard:
        keyboard.write("\n5\n0.5\n")
        keyboard.seek(0)
        result = run_python("import _pycorv as corv\nprint((corv.ConsoleGetNumber(default=7), "
                            "corv.ConsoleGetFloat(range=(0, 1))))", stdin=keyboard)
    assert result.returncode == 0, result.stderr
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def console_numbers_read(typed):
    """The lines a program reading numbers printed, its standard input holding typed."""
    with tempfile.TemporaryFile("w+") as keyboard:
        keyboard.write(typed)
        keyboard.seek(0)
        result = run_python("import _pycorv as corv\n" + CONSOLE_NUMBERS, stdin=keyboard)
    assert result.returncode == 0, result.stderr
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def console_float_with_exponents():
    """ConsoleGetFloat given "1e-8" (outside its range), then "1e-3": the hint's bounds, the value."""
    with tempfile.TemporaryFile("w+") as keyboard:
        keyboard.write("1e-8\n1e-3\n")
        keyboard.seek(0)
        result = run_python('import _pycorv as corv\nprint(corv.ConsoleGetFloat("F? ", range=(1e-7, 1)))',
                            stdin=keyboard)
    assert result.returncode == 0, result.stderr
    return "between 1e-07 and 1" in result.stdout, result.stdout.strip().splitlines()[-1].split()[-1]

def console_refusals():
    return [raises_for_a_str(lambda: corv.ConsoleBox(5)), raises_for_a_str(lambda: corv.ConsoleSetFgColor(5))]


def debug_levels():
    """(result, level) after SetDebug and SetDebugStr with numbers, other values and other spellings."""
    seen = [(corv.SetDebug(value), _corvtest.DebugLevel()) for value in (1, 7, 2.5)]
    seen += [(corv.SetDebugStr(name), _corvtest.DebugLevel()) for name in (" Errors", "WARN", 5)]
    corv.SetDebugStr("off")
    return seen


def turtle_circles():
    """(position, heading) after an arc from the middle at heading 0, for (radius, sweep)."""
    window = new_window("turtle")
    ends = []
    for radius, sweep in ((50, 90), (-50, 90), (-50, -90), (50, 45)):
        turtle = corv.WindowNewTurtleShell(window)
        corv.WinTurtleGenMixedValue(turtle, 4, 0)
        corv.WinTurtleCircle(turtle, radius, sweep, 1)
        position = [round(v, 2) for v in corv.WinTurtleGetFloatList(turtle, 0)]
        ends.append((position, corv.WinTurtleGetFloat(turtle, 0)))
    return ends


def turtle_pen():
    """(the default pen's line against a white line of pen size 2, the pause of 20 steps at the default
    speed, a red line with opacity 128 given apart, a blue fill with it)."""
    def column(window):
        return [drawn_at(window, 130, y) for y in range(95, 106)]
    walked, drawn = black_window(width=200, height=200), black_window(width=200, height=200)
    corv.WindowDrawLine(drawn, 100, 100, 160, 100, "white", pensize=2)
    corv.WinTurtleGenMixedValue(corv.WindowNewTurtleShell(walked), 5, 60)
    turtle = corv.WindowNewTurtleShell(new_window("paused"))
    started = time.monotonic()
    for _ in range(20):
        corv.WinTurtleGenMixedValue(turtle, 5, 3)
    paused = time.monotonic() - started >= 0.45
    window = black_window(width=200, height=200)
    turtle = corv.WindowNewTurtleShell(window)
    corv.WinTurtleGenMixedValue(turtle, 4, 0)
    corv.WinTurtleGenColorValue(turtle, 1, "red", 128)
    corv.WinTurtleGenColorValue(turtle, 0, "blue", 128)
    for _ in range(4):
        corv.WinTurtleGenMixedValue(turtle, 5, 60)
        corv.WinTurtleGenMixedValue(turtle, 1, 90)
    corv.WinTurtleGenBool(turtle, 3)
    return column(walked) == column(drawn), paused, drawn_at(window, 130, 100), drawn_at(window, 130, 130)


DEFAULTS_AGAIN = """
import os, tempfile
path = os.path.join(tempfile.mkdtemp(), "red.ini")
with open(path, "w") as f:
    f.write('FileType = Defaults\\nCls = "red"\\n')
def cleared():
    window = corv.NewWindow("w", width=50, height=50)
    corv.WindowUpdate(window)
    return _corvtest.Pixel(window, 5, 5)
corv.SetDefaultsFile(path)
corv.DisableDefaults()
off = cleared()
print((corv.SetDefaultsFile(5), off != (255, 0, 0), corv.SetDefaultsFile(path), cleared()))
"""


# ---- Pictures and numpy, Drawing state and colours, Controls and their methods ----

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
HALF_WHITE = np.zeros((20, 40, 3), np.uint8)
HALF_WHITE[:10] = 255                        # rows 0 to 9 white


def image_file():
    """The path, a str, of a PNG file saved from a 40 x 20 window."""
    import tempfile
    window = black_window(width=40, height=20)
    corv.WindowUpdate(window)
    path = tempfile.mkdtemp() + "/picture.png"
    assert _corvtest.SavePng(window, path)
    return path


def image_paths_read():
    """Whether ReadImageFile made a bitmap of one existing file given as a str, a Path and bytes."""
    import pathlib
    path = image_file()
    return [corv.ReadImageFile(given) > 0 for given in (path, pathlib.Path(path), path.encode())]


def canceled_after_reads():
    path = image_file()
    return [canceled_after([], lambda: corv.ReadImageFile(path) > 0, True),
            canceled_after([], lambda: corv.ReadImageFile(path + ".missing", noerror=True), True),
            canceled_after([], lambda: corv.ReadImageFile(""), True)]


def top_and_bottom(draw, x=0, y=0):
    """Whether the top and the bottom rows of the 40 x 20 place at (x, y) show white after draw."""
    window = black_window()
    draw(window)
    return drawn_at(window, x + 5, y + 2) == WHITE, drawn_at(window, x + 5, y + 17) == WHITE


def cls_picture():
    """With a 40 x 20 background picture set: a pixel of it and one beside it after WindowCls(red),
    the first after WindowUseWinasCls(False) and WindowCls(red); then the answer and the warnings
    of WindowSetClsBitmap given a pathlib.Path."""
    import pathlib
    window = black_window(width=100, height=50)
    corv.WindowSetClsBitmap(window, HALF_WHITE, False)
    corv.WindowCls(window, "red")
    inside, beside = drawn_at(window, 5, 17), drawn_at(window, 60, 10)
    corv.WindowUseWinasCls(window, False)
    corv.WindowCls(window, "red")
    result, said = attribute_warnings(lambda: corv.WindowSetClsBitmap(window, pathlib.Path(image_file()), False))
    return inside, beside, drawn_at(window, 5, 17), result, len(said)


def moved_by_transforms(draw):
    """Whether draw(window) lands elsewhere after a move to (100, 100) and a quarter turn."""
    boxes = []
    for transformed in (False, True):
        window = black_window(width=300, height=300)
        if transformed:
            corv.DrawTranslateTransform(window, 100, 100)
            corv.DrawRotateTransform(window, 90)
        draw(window)
        boxes.append(ink_box(window))
    return boxes[0] != boxes[1]


def square_after_transforms():
    """A 10 x 10 square drawn after a move to (150, 20), two turns of 45 degrees, a move of
    (100, 0) and WindowCls: the turns add up, the second move goes down the turned x axis, and the
    clear keeps the transform."""
    window = black_window(width=300, height=300)
    corv.DrawTranslateTransform(window, 150, 20)
    corv.DrawRotateTransform(window, 45)
    corv.DrawRotateTransform(window, 45)
    corv.DrawTranslateTransform(window, 100, 0)
    corv.WindowCls(window, "black")
    corv.WindowDrawRectangle(window, 0, 0, 10, 10, "white", False)
    return ink_box(window)


def draw_opacity_reach():
    """Under DrawSetDrawOpacity(100): rectangles in colours of opacity 200 and 50, a Fast
    rectangle, whether text shows at full strength; then the opacity after 300."""
    window = black_window()
    corv.DrawSetDrawOpacity(window, 100)
    corv.WindowDrawRectangle(window, 0, 0, 20, 20, (255, 255, 255, 200), False)
    corv.WindowDrawRectangle(window, 30, 0, 20, 20, "white(50)", False)
    corv.WindowDrawFilledRectangleFast(window, 60, 0, 20, 20, "white", None, 0)
    corv.WindowWriteXY(window, 0, 40, "MMMM", font="Arial,40")
    shown = [drawn_at(window, x, 10) for x in (10, 40, 70)]
    text = any(y >= 40 for _, y in ink(window, 250))
    corv.DrawSetDrawOpacity(window, 300)
    return shown, text, corv.DrawGetDrawOpacity(window)


def clip_reach():
    """(the clip's answer, the write position after it, a wider second clip's answer), then whether
    WindowCls, a shape, a Fast rectangle and text left the right half alone."""
    window = black_window(width=200, height=100)
    corv.WindowWrite(window, "a\nb\n")
    corv.WindowUpdate(window)
    answers = corv.WindowClipWindow(window, 0, 0, 100, 100), _corvtest.WindowState(window)["cursor"], \
        corv.WindowClipWindow(window, 0, 0, 200, 100)
    corv.WindowCls(window, "red")
    corv.WindowDrawRectangle(window, 0, 0, 200, 20, "white", False)
    corv.WindowDrawFilledRectangleFast(window, 0, 20, 200, 20, "white", None, 0)
    corv.WindowWriteXY(window, 0, 50, "MMMMMMMMMMMM", font="Arial,30")
    right_alone = not [x for x, _ in ink(window, 20) if x >= 100]
    corv.WindowResetClip(window)
    return answers, right_alone


def bg_and_colour_texts():
    window = black_window()
    corv.WindowSetBgColor(window, "nosuchcolour")
    corv.WindowCls(window)
    return drawn_at(window, 5, 5), [corv.GetColor(value) for value in ("255,128,0", "red*0.5", 5)]


def button_captions():
    window = new_window("captions")
    made = [_corvtest.ControlText(corv.WindowNewButton(window, caption, 10, 10)) for caption in ("", 5)]
    button = corv.WindowNewButton(window, "B", 10, 60)
    corv.ButtonSetText(button, "")
    return made, _corvtest.ControlText(button)


GROUP_TEXTS = """
group = corv.DevRadioButtons("One\\nTwo\\nThree")
try:
    corv._ButtonGroupGetText(group, 1.0)
    raised = False
except AttributeError:
    raised = True
print((corv._ButtonGroupGetText(group, 1), corv._ButtonGroupGetText(group, 7), raised))
"""


def slider_positions():
    """On a 200-pixel slider made without range=: SliderSetPosf(50.0) and the position after it,
    then the position and SliderGetPosf after SliderSetPos(500); on a float slider of 0.0..10.0:
    SliderGetPos and SliderGetPosf after SliderSetPos(100)."""
    window = new_window("sliders")
    plain = corv.WindowNewSlider(window, "S", 10, 20, 200)
    answered = corv.SliderSetPosf(plain, 50.0), corv.SliderGetPos(plain)
    corv.SliderSetPos(plain, 500)
    as_set = corv.SliderGetPos(plain), corv.SliderGetPosf(plain)
    floating = corv.WindowNewSlider(window, "F", 10, 100, 200, asfloat=True, range=(0.0, 10.0))
    corv.SliderSetPos(floating, 100)
    return answered, as_set, (corv.SliderGetPos(floating), round(corv.SliderGetPosf(floating), 3))


def input_box_numbers():
    """The text after InputBoxSetText with an int, then the numbers read from "12abc" and "3.7"."""
    box = corv.WindowNewInputBox(new_window("numbers"), 10, 10, 100, 0, "keep")
    corv.InputBoxSetText(box, 5)
    kept = corv.InputBoxGetText(box)
    read = []
    for text in ("12abc", "3.7"):
        corv.InputBoxSetText(box, text)
        read.append((corv.InputBoxGetInteger(box), corv.InputBoxGetFloat(box)))
    return kept, read


def wheel_values():
    """InputBoxGetMouseWheelValue after a notch toward the user, then two away, on a box with no step;
    the text of a box of 1..9 holding 8 after three notches of a step of 1."""
    box = corv.WindowNewInputBox(new_window("wheel"), 20, 20, 100, 0, "5")
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
    seen = []
    for delta in (-120, 240):
        _corvtest.Wheel(delta)
        _corvtest.WaitIdle()
        seen.append(corv.InputBoxGetMouseWheelValue(box))
    ranged = corv.WindowNewInputBox(new_window("range"), 20, 20, 100, 0, "8")
    corv.InputBoxSetRange(ranged, 1, 9)
    corv.InputBoxSetMouseWheel(ranged, 1)
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(ranged), 5, 5)
    for _ in range(3):
        _corvtest.Wheel(-120)
        _corvtest.WaitIdle()
    return seen, corv.InputBoxGetText(ranged)


def range_boxes():
    """(message boxes shown, ReturnPressed) after Return on 9, 10 and "abc" in a box of 1..9, and
    on 100 in a box whose maximum InputBoxSetMax made 50."""
    seen = []
    for text, bound in [("9", lambda box: corv.InputBoxSetRange(box, 1, 9)),
                        ("10", lambda box: corv.InputBoxSetRange(box, 1, 9)),
                        ("abc", lambda box: corv.InputBoxSetRange(box, 1, 9)),
                        ("100", lambda box: corv.InputBoxSetMax(box, 50))]:
        box = corv.WindowNewInputBox(black_window(), 10, 10, 100, 0, text)
        bound(box)
        focus(box)
        _corvtest.ResetMessageBoxes()
        _corvtest.PressKey(VK_RETURN)
        _corvtest.WaitIdle()
        seen.append(([title for title, *_ in _corvtest.MessageBoxes()], corv.InputBoxReturnPressed(box)))
    _corvtest.ResetMessageBoxes()
    return seen


def closing_while_range_box_up():
    """The box that Return on 50 in a box of 1..9 holds up, and whether the window's close button
    closed the window meanwhile."""
    window = black_window()
    box = corv.WindowNewInputBox(window, 10, 10, 100, 0, "50")
    corv.InputBoxSetRange(box, 1, 9)
    focus(box)
    _corvtest.SetMessageBoxHold(True)
    try:
        _corvtest.PressKey(VK_RETURN)
        held = _corvtest.WaitForMessageBox(5000)
        _corvtest.PressClose(window)
        _corvtest.WaitIdle()
        closing = corv.WindowClosing(window)
    finally:
        _corvtest.SetMessageBoxHold(False)  # closes the held box
    _corvtest.WaitIdle()
    _corvtest.ResetMessageBoxes()
    return held[0], closing


def escape_raises_no_event():
    box = corv.WindowNewInputBox(black_window(), 10, 10, 150, 0, "hello")
    focus(box)
    corv.EventPending()
    _corvtest.PressKey(VK_ESCAPE)
    _corvtest.WaitIdle()
    return corv.EventPending(), corv.InputBoxGetText(box)


def combo_cleared():
    box = corv.WindowNewCombobox(new_window("combo"), 10, 10, "a\nb\nc")
    corv.ComboboxSetSelection(box, 2)
    corv.ComboboxClearList(box)
    return corv.ComboboxGetNumItems(box), corv.ComboboxGetSelection(box)


COMBO_WIDTH_PRINTS = """
class Opt:
    def __init__(self, text):
        self._opt__text = text
corv.WindowNewCombobox(corv.NewWindow("combo", width=300, height=200), 10, 10, "a\\nb", Opt("Width=120"))
print()
"""


def text_widget_invalid():
    widget = corv.WindowTextWidget(new_window("widget"), 10, 10, "start", 200, 40)
    written = []
    for text in ("", 5):
        corv.TextWidgetWrite(widget, text)
        written.append(_corvtest.ControlText(widget))
    return written
# ---- Menus, dialogs, events and the mouse ----

def menu_ids(definition, paths):
    """The id WindowGetMenuItemID gives for each path of a bar made from the definition, or "raises"."""
    window = new_window("menu")
    corv.WindowCreateMenuString(window, definition)
    found = []
    for path in paths:
        try:
            found.append(corv.WindowGetMenuItemID(window, path))
        except AttributeError:
            found.append("raises")
    return found


def dialogs_closed():
    """(value, Canceled()) of each dialog closed by its close box, the flag set and then cleared before."""
    calls = [lambda: corv.GetInteger("n?", default=7), lambda: corv.GetFloat("f?", default=2.5),
             lambda: corv.GetString("s?", default="abc"), lambda: corv.QuickButton("Hello"),
             lambda: corv.OkCancelWindow("Go on?")]
    return [canceled_after([None], call, start) for call in calls for start in (True, False)]


def entries_given():
    """(value, Canceled()) of entry dialogs given an empty entry (then a second answer, used only when
    asked again), a text that is no number, and GetString a number as its default."""
    asks = [([""], lambda: corv.GetInteger("n?", default=3)), ([""], lambda: corv.GetFloat("f?")),
            (["", "5"], lambda: corv.GetInteger("n?", nocancel=True)),
            (["", "x"], lambda: corv.GetString("s?", nocancel=True)),
            (["12abc"], lambda: corv.GetInteger("n?")), ([OK], lambda: corv.GetString("s?", default=7))]
    return [canceled_after(answers, call, True) for answers, call in asks]


def dialog_options_outside_keywords():
    """(caption, value) of each dialog given a title and a default in opts= text, then in an option object."""
    words = 'title="Mine",default=7'
    seen = []
    for call in (corv.InfoWindow, corv.YesNoWindow, corv.YesNoCancelWindow, corv.OkCancelWindow,
                 corv.GetInteger, corv.GetFloat, corv.GetString):
        for args, keywords in (((), {"opts": words}), ((Opt(words),), {})):
            _corvtest.ResetDialogs()
            value = call("Message", *args, **keywords)
            seen.append((_corvtest.Dialogs()[-1]["caption"], value))
    _corvtest.ResetDialogs()
    return seen


CANCELED_SET_CLEARED_OR_LEFT = """
import os, tempfile
picture = os.path.join(tempfile.mkdtemp(), "picture.png")
_corvtest.SavePng(corv.NewWindow("picture", width=40, height=30), picture)
bitmap = corv.CreateBitmap(8, 8)
def after(call, start):
    _corvtest.ScriptDialogAnswers([("1", 1 if start else 0)])   # Cancel sets the flag, OK clears it
    corv.GetInteger("set or clear the flag")
    try:
        call()
    except AttributeError:
        pass
    return corv.Canceled()
calls = [lambda: corv.QuickButton("Hello"), lambda: corv.QuickButton(""), lambda: corv.ReadImageFile(picture),
         lambda: corv.ReadImageFile(picture + ".gone", noerror=True), lambda: corv.CreateBitmap(8, 8),
         lambda: corv.CreateBitmap(0, 8), lambda: corv.CopyBitmap(bitmap), lambda: corv.PleaseWaitCanceled(),
         lambda: corv.ColorSelector(None), lambda: corv.ConsoleGetNumber(), lambda: corv.ExitButton("Bye")]
print([(after(call, True), after(call, False)) for call in calls])
"""

WAITS_IN_THE_CALLBACK = """
from windows import from_event_callback
window = corv.NewWindow("callback", width=200, height=150)
corv.WindowGetEvent(window)  # the window's first call, which returns at once
at_once = from_event_callback(window, lambda: (
    corv.GetEvent(), corv.GetEventTrue(), corv.WaitPending(), corv.WaitCloseAny(),
    corv.WindowExitButton(window, "Done"), corv.WinConsoleGetNumber(window, "n?", default=5)))
_corvtest.ResetMessageBoxes()
again = from_event_callback(window, lambda: corv.WindowGetEvent(window))
print((at_once, again, sorted({title for title, *_ in _corvtest.MessageBoxes()})))
"""

EVENTS_OF_ANY_WINDOW = """
import threading, time
first, second = (corv.NewWindow(t, width=200, height=120, at=(20 + 260 * i, 20)) for i, t in enumerate("ab"))
peek = type("__typePeekEvent", (), {})()
peeks = []
for argument in (True, peek):
    corv.EventPending()
    _corvtest.Click(_corvtest.WindowHandle(first), 5, 5)
    _corvtest.WaitIdle()
    peeks.append((corv.EventPending(argument), corv.EventPending()))
corv.WindowGetEvent(first)
time.sleep(0.3)
_corvtest.WaitIdle()
def click_second():
    time.sleep(0.5)
    _corvtest.Click(_corvtest.WindowHandle(second), 5, 5)
threading.Thread(target=click_second, daemon=True).start()
start = time.monotonic()
returned = corv.WindowGetEvent(first)
print((peeks, returned, 0.3 < time.monotonic() - start < 5))
"""

CLOSE_WAITS = """
import threading, time
first, second = (corv.NewWindow(t, width=200, height=120, at=(20 + 260 * i, 20)) for i, t in enumerate("ab"))
corv.DevButton("panel")  # the dev panel counts for none of the waits
later = []
steps = []
def user():
    actions = [("open", lambda: later.append(corv.NewWindow("c", width=200, height=120, at=(20, 300)))),
               ("click a", lambda: _corvtest.Click(_corvtest.WindowHandle(first), 5, 5)),
               ("key", lambda: _corvtest.PressKey(0x41)), ("close a", lambda: _corvtest.PressClose(first)),
               ("click b", lambda: _corvtest.Click(_corvtest.WindowHandle(second), 5, 5)),
               ("close b", lambda: _corvtest.PressClose(second)), ("close c", lambda: _corvtest.PressClose(later[0]))]
    for name, act in actions:
        time.sleep(0.5)
        steps.append(name)
        act()
threading.Thread(target=user, daemon=True).start()
opened = corv.WaitCloseAny()
after_open = list(steps)
closed = corv.WaitCloseAny()
after_close = list(steps)
waited = corv.WaitPending()
print((after_open, opened > 300, after_close, closed, len(steps), waited > 1000, corv.GetEvent()))
"""

PANEL_ALONE_WAIT = """
import threading, time
corv.DevButton("panel")
panel = next(w["hwnd"] for w in _corvtest.ListWindows() if w["title"] == "Dev Controls Window")
def user():
    time.sleep(0.6)
    _corvtest.Click(panel, 5, 40)  # a click on the panel, not its mark
    time.sleep(0.6)
    width = _corvtest.HandleRect(panel)[2]
    for x in range(width - 3, width - 40, -4):  # the close mark, near the right end of the bar
        _corvtest.Click(panel, x, 8)
threading.Thread(target=user, daemon=True).start()
waited = corv.WaitPending()
print((waited > 1000, corv.DevWindowClosed(False), corv.WaitPending()))
"""

VSYNC_AFTER_THE_LAST_CLOSE = """
seen = []
for panel in (False, True):
    window = corv.NewWindow("frames", width=100, height=80)
    if panel:
        corv.DevButton("panel")
    _corvtest.PressClose(window)
    _corvtest.WaitIdle()
    seen.append([corv.VSyncWait() for _ in range(3)])
print((seen, [corv.WindowVSyncWait(window) for _ in range(2)]))
"""


def error_through_test_callback():
    def fails(a, b):
        raise ValueError("from the function")
    try:
        corv.TestCallback(fails)
    except ValueError as error:
        return str(error)


def mouse_answers():
    """The click position after a left and a right click and DragEnded after them; DragPrev twice
    after a drag; the wheel flag once the value was read; the capture's answers."""
    other = new_window("other")
    window = new_window("mouse")  # on top of the other, where the clicks land
    hwnd = _corvtest.WindowHandle(window)
    corv.WindowMouseDragEnded(window)
    _corvtest.Click(hwnd, 30, 40)
    _corvtest.Click(hwnd, 70, 80, 1)
    _corvtest.WaitIdle()
    clicks = corv.WindowGetMouseClickPos(window), corv.WindowMouseDragEnded(window)
    _corvtest.MoveMouseTo(hwnd, 20, 20)
    _corvtest.MouseDown(0)
    for x in (40, 60):
        _corvtest.MoveMouseTo(hwnd, x, 20)
    _corvtest.MouseUp(0)
    _corvtest.WaitIdle()
    drag = [corv.WindowMouseDragPrev(window), corv.WindowMouseDragPrev(window)]
    _corvtest.Wheel(-120)
    _corvtest.WaitIdle()
    wheel = corv.WindowGetMouseWheelMove(window), corv.WindowMouseWheelMoved(window)
    capture = [corv.WindowCaptureMouse(window), corv.WindowCaptureMouse(window), corv.WindowCaptureRelease(window)]
    _corvtest.WaitIdle()
    capture.append(corv.WindowCaptureReleased(window))
    capture += [corv.WindowCaptureMouse(window), corv.WindowCaptureMouse(other)]
    _corvtest.WaitIdle()
    capture.append(corv.WindowCaptureReleased(window))
    corv.WindowCaptureRelease(other)
    return clicks, drag, wheel, capture


REGION_LOOKS = """
def drawn(window, region, x):
    corv.WindowCls(window, "black")
    corv.MouseRegionAutoDraw(region, None)
    return _corvtest.Pixel(window, x, 50)
first, second = (corv.NewWindow(t, width=200, height=100, at=(20 + 260 * i, 20)) for i, t in enumerate("ab"))
other = corv.WindowGetMouseRegion(second)
corv.MouseRegionAddPoint(other, 30, 50, 10, 10, True)
region = corv.WindowGetMouseRegion(first, autodraw="color=red")
corv.MouseRegionAddPoint(other, 80, 50, 10, 10, True)
looks = [drawn(second, other, x) for x in (30, 80)]
corv.MouseRegionSetAutoDraw(other, -10000, "color=lime")
corv.MouseRegionAddPoint(region, 130, 50, 10, 10, True)
print((corv.WindowGetMouseRegion(first) != region, looks, drawn(first, region, 130),
       corv.MouseRegionSetAutoDraw(other, 5, "blue")))
"""


# ---- Conventions, Windows and text, Shapes and lines ----

SIGNATURE_CALLS = """
import ast, os, re, threading
warnings.simplefilter("ignore")
ENTRY = re.compile(r"^- `([A-Za-z_]\\w*)\\(([^`]*)\\)`", re.MULTILINE)
SIGNATURE = re.compile(r"`([A-Za-z_]\\w*)\\(([^`]*)\\)`(?=\\s*(?:→|,|and\\b|or\\b|:|$))", re.MULTILINE)
with open(REFERENCE, encoding="utf-8") as f:
    text = f.read()
signatures = []
for item in re.split(r"\\n(?=- |\\n|#)", text):
    if ENTRY.match(item):
        for match in [ENTRY.match(item), *SIGNATURE.finditer(item)]:
            if "..." not in match.group(2) and match.groups() not in signatures:
                signatures.append(match.groups())

def required(shown):
    '''The arguments a signature shows without a default (none after the first with one).'''
    names, depth, current = [], 0, ""
    for c in shown + ",":
        depth += (c in "([") - (c in ")]")
        if c == "," and depth == 0:
            names.append(current.strip())
            current = ""
        else:
            current += c
    names = [n for n in names if n and not n.startswith("**")]
    plain = [n.startswith("(") or "=" not in n for n in names]
    return names[:plain.index(False)] if False in plain else names

window = corv.NewWindow("signatures", width=300, height=200)
corv.WindowCreateMenuString(window, "File[Open]")
picture = np.zeros((8, 8, 3), np.uint8)
low, high = corv.WindowGetWindowPointer(window)
MAKERS = {
    "Combobox": lambda: corv.WindowNewCombobox(window, 10, 10, "a\\nb"),
    "Listbox": lambda: corv.WindowNewListbox(window, 10, 40, "a\\nb"),
    "InputBox": lambda: corv.WindowNewInputBox(window, 10, 100, 100),
    "ImgBeforeAfter": lambda: corv.ImgBeforeAfterR(picture, picture),
    "button": lambda: corv.WindowNewButton(window, "b", 150, 10),
    "slider": lambda: corv.WindowNewSlider(window, "s", 150, 40, 100),
    "group": lambda: corv.DevRadioButtons("a\\nb"),
    "widget": lambda: corv.WindowTextWidget(window, 150, 80, "t", 100, 30),
    "sel": lambda: corv.WindowColorSelector(window, None),
    "wheel": lambda: corv.WindowColorWheel(window, None),
    "panel": lambda: corv.NewDevWindow(),
    "region": lambda: corv.WindowGetMouseRegion(window),
    "turtle": lambda: corv.WindowNewTurtleShell(window),
    "view": lambda: corv.ImgViewR(picture),
    "bitmap": lambda: corv.CreateBitmap(8, 8),
}
made = {}
def made_once(kind):
    if kind not in made:
        made[kind] = MAKERS[kind]()
    return made[kind]
FIXED = {"win": window, "low": low, "high": high, "points": [(1, 1), (20, 1), (10, 20)],
         "data": [(1, 1, 5, 5)], "colours": None, "function": lambda *a: 0, "converter": lambda *a: 0,
         "path": "", "opts": None, "level": "off", "mode": "on", "colour_type": tuple,
         "peek_sample": object(), "picture": picture, "before": picture, "after": picture,
         "show": False, "hide": True}

def argument(function, name):
    '''A value for an argument of that name: an id of the right kind, a point, a colour, a text...'''
    for kind in ("Combobox", "Listbox", "InputBox", "ImgBeforeAfter"):
        if function.startswith(kind) and name in ("box", "view"):
            return made_once(kind)
    if name in MAKERS:
        return made_once(name)
    if function.startswith("WinTurtle") and name == "command":
        return 0
    if function.startswith(("ColorSelector", "ColorWheel")) and name == "colour":
        return (255, 0, 0)
    if function == "WindowDrawLineSegments" and name == "points":
        return np.zeros((3, 2))
    if function == "WindowCreateMenuString" and name == "text":
        return "File[Open]"
    if function.startswith("Window") and name in ("path", "item"):
        return "File:Open"
    if name in FIXED:
        return FIXED[name]
    try:
        return ast.literal_eval(name)
    except (ValueError, SyntaxError):
        pass
    if "colour" in name or name == "unused":
        return "red"
    if re.fullmatch(r"p[0-9]", name):
        return (5, 5)
    if name in ("text", "caption", "label", "title", "message", "prompt", "name", "names", "items", "item"):
        return "a"
    return 1

refused = set()
def call(function, args):
    try:
        getattr(corv, function)(*args)
    except BaseException:
        refused.add(function)
for function, shown in signatures:
    caller = threading.Thread(target=call, args=(function, [argument(function, n) for n in required(shown)]),
                              daemon=True)
    caller.start()
    caller.join(1)  # a call still waiting (for a click, a close) took its arguments
print(sorted(refused), flush=True)
os._exit(0)
"""

def signature_calls():
    reference = os.path.join(ROOT, "docs", "python.md")
    return in_own_program(f"REFERENCE = {reference!r}\n" + SIGNATURE_CALLS)


ONE_ARGUMENT_CALLS = [
    "BitmapGetMemory", "BitmapGetSize", "BitmapHeight", "BitmapWidth", "ButtonChecked", "ButtonPressed",
    "ButtonUnpressed", "ConsoleWrite", "debugwrite", "ImgBeforeAfterCloseWindow", "ImgBeforeAfterWaitforClose",
    "ImgBeforeAfterWindowCloseEvent", "ImgBeforeAfterWindowClosed", "ImgViewCloseAll", "ImgViewWaitforClose",
    "ImgViewWaitforCloseAll", "ImgViewWaitforCloseAny", "ImgViewWindowCloseEvent", "ImgViewWindowClosed",
    "ImgViewWindowWindowCount", "SetDebug", "SetDebugStr", "SliderGetPos", "SliderMoved",
    "WindowCloseButtonPressed", "WindowClosing", "WindowDontUpdate", "WindowGetEvent", "WindowGetMouseClickPos",
    "WindowGetMousePos", "WindowGetMouseWheelMove", "WindowMouseRButtonDown", "WindowMouseRClicked",
    "WindowMouseWheelMoved", "WindowResetClip", "WindowUpdate", "_ButtonGroupGetCheckedText"]


def calls_without_arguments():
    """(the one-argument calls given none or two that do not raise TypeError, what SliderSetPos and
    _ButtonGroupGetText raise given none, the errors of the four that raise IndexError)."""
    wrong = [name for name in ONE_ARGUMENT_CALLS for args in ((), (1, 2))
             if (error_of(lambda: getattr(corv, name)(*args)) or ("",))[0] != "TypeError"]
    unpacking = [error_of(getattr(corv, name)) for name in ("SliderSetPos", "_ButtonGroupGetText")]
    no_window = {error_of(getattr(corv, name))[0] for name in
                 ("WindowGetInteger", "WindowGetFloat", "WindowGetWindowCenter", "WindowGetWindowPointer")}
    return wrong, unpacking, no_window


def ids_answered_without_raising():
    """What the calls that take any value as their id answer for a window id."""
    window = new_window("not a control")
    return (corv.SliderGetPos(window), corv.SliderSetPos(window, 3), corv.SliderMoved(window),
            corv.CopyBitmap(window), corv._ButtonGroupGetCheckedText(window))


def gone_window():
    """A window the toolkit destroyed: what it and its button answer."""
    window = new_window("gone")
    button = corv.WindowNewButton(window, "B", 10, 10)
    _corvtest.DestroyWindow(window)
    _corvtest.WaitIdle()
    return (corv.WindowClosing(window), corv.WindowGetWindowSize(window), corv.ButtonPressed(button),
            corv.WindowNewButton(window, "C", 10, 40), corv.WindowUpdate(window))


def numpy_ints_in_keywords_and_kinds():
    """(the warnings of width= and at= given numpy ints, the rows of a line drawn with pensize= one,
    whether an arc of numpy kind 3 filled its pie)."""
    n = np.int64
    window, said = attribute_warnings(lambda: new_window("numbers", width=n(300), height=200))
    _, said_at = attribute_warnings(lambda: corv.WindowWrite(window, "a", at=(n(5), n(6))))
    corv.WindowCls(window, "black")
    corv.WindowDrawLine(window, 10, 50, 90, 50, "white", pensize=n(9))
    corv.WindowDrawArc(window, 200, 100, 50, 50, 0, 90, "white", n(3))
    corv.WindowUpdate(window)
    return (len(said), corv.WindowGetWindowWidth(window), len(said_at),
            sum(_corvtest.Pixel(window, 50, y)[0] > 100 for y in range(100)), drawn_at(window, 210, 110))


def dialog_settings_from_opts():
    """Captions and values of dialogs given a title and a default as opts= text, then as keywords."""
    def asked(call):
        _corvtest.ResetDialogs()
        value = call()
        shown = _corvtest.Dialogs()[0]["caption"]
        _corvtest.ResetDialogs()
        _corvtest.ResetMessageBoxes()
        return shown, value
    return [asked(lambda: corv.YesNoWindow("Go on?", opts='title="Mine"'))[0],
            asked(lambda: corv.OkCancelWindow("Go on?", opts='title="Mine"'))[0],
            asked(lambda: corv.GetInteger("n?", opts="default=4"))[1],
            asked(lambda: corv.YesNoWindow("Go on?", title="Mine"))[0],
            asked(lambda: corv.GetInteger("n?", default=4))[1]]


HEADLESS_USER_WAITS = """
import os, threading
window = corv.NewWindow("waits", width=200, height=100)
still_waiting = []
for call in (lambda: corv.WindowExitButton(window, "Done"),
             lambda: corv.WinConsoleGetNumber(window, "n?", default=3), corv.WaitCloseAny):
    waiter = threading.Thread(target=call, daemon=True)
    waiter.start()
    waiter.join(1.5)
    still_waiting.append(waiter.is_alive())
print(still_waiting, corv.ExitButton(), flush=True)
os._exit(0)
"""


def ink_box(window):
    """(left, top, right, bottom) of the pixels brighter than half, or None."""
    width, height, data = _corvtest.Pixels(window)
    points = [(i // 3 % width, i // 3 // width) for i in range(0, len(data), 3) if max(data[i:i + 3]) > 128]
    if not points:
        return None
    return (min(x for x, _ in points), min(y for _, y in points), max(x for x, _ in points),
            max(y for _, y in points))


def text_and_transforms():
    """(text after a translation and a turn lies where plain text lies; angle= turns it: taller)."""
    boxes = []
    for transformed, keywords in ((False, {}), (True, {}), (False, {"angle": 45})):
        window = black_window(width=400, height=300)
        if transformed:
            corv.DrawTranslateTransform(window, 100, 100)
            corv.DrawRotateTransform(window, 45)
        corv.WindowWriteXY(window, 50, 50, "Hello", font="Arial,30", **keywords)
        boxes.append(ink_box(window))
    plain, transformed, turned = boxes
    return transformed == plain, turned[3] - turned[1] > 2 * (plain[3] - plain[1])


def markup_with_angle_or_opacity():
    """Whether "{yellow}Hi" shows yellow, written plain, with angle= and with opacity=, and whether
    the text cursor stayed put with angle=."""
    def yellow(**keywords):
        window = black_window(width=300, height=100)
        corv.WindowWriteXY(window, 10, 10, "{yellow}Hi", font="Arial,30", **keywords)
        width, height, data = _corvtest.Pixels(window)
        return any(data[i] > 200 and data[i + 1] > 200 and data[i + 2] < 80 for i in range(0, len(data), 3))
    window = new_window("cursor")
    corv.WindowSetWritePos(window, 20, 40)
    corv.WindowWrite(window, "Hello", angle=30)
    return yellow(), yellow(angle=10), yellow(opacity=255), _corvtest.WindowState(window)["cursor"]


def writeln_heights():
    """(a 28-point Writeln at the top moves further than a plain one, as far as the new line inside
    one WindowWrite, and as far as a Writeln one pixel lower)."""
    def moved(first_y, write):
        window = new_window("lines")
        corv.WindowSetWritePos(window, 0, first_y)
        write(window)
        return _corvtest.WindowState(window)["cursor"][1] - first_y
    top = moved(0, lambda w: corv.WindowWriteln(w, "{28}Title"))
    plain = moved(0, lambda w: corv.WindowWriteln(w, "Title"))
    one_call = moved(0, lambda w: corv.WindowWrite(w, "{28}Title\n"))
    lower = moved(1, lambda w: corv.WindowWriteln(w, "{28}Title"))
    return top > plain, top == one_call, top == lower


def line_segments_counts_and_colours():
    """(what a count above the rows raises, whether a count below 0 drew, the colour of the first
    segment, whether mismatched colour rows raise with count 0, whether int16 points are refused)."""
    points = np.array([[10, 10], [100, 10], [100, 100]], float)
    colours = np.array([[255, 0, 0], [0, 255, 0], [0, 0, 255]], np.uint8)
    window = black_window()
    said = error_of(lambda: corv.WindowDrawLineSegments(window, points, None, 5, 2, "red"))
    corv.WindowDrawLineSegments(window, points, None, -1, 3, "red")
    drew_below_zero = drawn_at(window, 55, 10) != (0, 0, 0)
    corv.WindowDrawLineSegments(window, points, colours, 0, 3)
    mismatched = error_of(lambda: corv.WindowDrawLineSegments(window, points, colours[:2], 0, 2))
    narrow = error_of(lambda: corv.WindowDrawLineSegments(window, points.astype(np.int16), None, 0, 2))
    return said, drew_below_zero, drawn_at(window, 55, 10), mismatched[0], narrow[0]


def clipped_clears():
    """(first clip, second clip, inside and outside after a clear, the second clip after a reset)."""
    window = black_window(width=300, height=200)
    corv.WindowUpdate(window)
    first = corv.WindowClipWindow(window, 0, 0, 100, 100)
    second = corv.WindowClipWindow(window, 150, 0, 100, 100)
    corv.WindowCls(window, "blue")
    inside, outside = drawn_at(window, 50, 50), drawn_at(window, 200, 150)
    corv.WindowResetClip(window)
    return first, second, inside, outside, corv.WindowClipWindow(window, 150, 0, 100, 100)


def clears_remembered():
    """A keep clear is radial (middle, corner) and repeats; any clear with colours repeats without it."""
    window = new_window("radial", width=300, height=200)
    corv.WindowCls(window, "red", "blue", True)
    radial = drawn_at(window, 150, 100), drawn_at(window, 0, 0)
    half_way = all(abs(value - 128) <= 3 for value in (radial[1][0], radial[1][2]))
    corv.WindowDrawRectangle(window, 0, 0, 300, 200, "white", False)
    corv.WindowCls(window)
    repeated = (drawn_at(window, 150, 100), drawn_at(window, 0, 0)) == radial
    corv.WindowCls(window, "green", "yellow")
    corv.WindowDrawRectangle(window, 0, 0, 300, 200, "white", False)
    corv.WindowCls(window)
    return radial[0], half_way, repeated, drawn_at(window, 150, 0)[0] < 20, drawn_at(window, 150, 199)[0] > 200


def cls_hold_colours():
    """WindowClsHold with a colour pair text, then with an unknown name after a green clear."""
    window = new_window("hold", height=100)
    corv.WindowClsHold(window, "red,blue")
    pair = drawn_at(window, 5, 2), drawn_at(window, 5, 97)
    corv.WindowCls(window, "green")
    corv.WindowDrawRectangle(window, 0, 0, 320, 100, "white", False)
    _, said = attribute_warnings(lambda: corv.WindowClsHold(window, "nosuchcolour"))
    return pair, drawn_at(window, 5, 50), said


def shown_before_update(window):
    """Whether a red fill reaches the screen before WindowUpdate, and after it (drawn more than
    10 ms after the last copy, so that the "on" mode copies it too)."""
    handle = _corvtest.WindowHandle(window)
    corv.WindowCls(window, "black")
    corv.WindowUpdate(window)
    time.sleep(0.05)
    corv.WindowDrawRectangle(window, 0, 0, 100, 100, "red", False)
    _corvtest.WaitIdle()
    before = _corvtest.WindowPixel(handle, 50, 50)
    corv.WindowUpdate(window)
    return before == (255, 0, 0), _corvtest.WindowPixel(handle, 50, 50) == (255, 0, 0)


def update_modes():
    real_time = new_window("set bool")
    corv.WindowSetBool(real_time, 0, True)
    return [shown_before_update(window) for window in
            (new_window("plain"), new_window("realtime", realtime=True),
             new_window("noautoupdate", noautoupdate=True), real_time)]


def no_close_window():
    """A noclose window after a press of its close button; the size of a window asked 0 x -5."""
    window = new_window("noclose", noclose=True)
    _corvtest.PressClose(window)
    _corvtest.WaitIdle()
    return (corv.WindowClosing(window), corv.WindowCloseButtonPressed(window),
            _corvtest.WindowState(window)["visible"],
            corv.WindowGetWindowSize(corv.NewWindow("none", width=0, height=-5, hidden=True)))


def text_settings():
    """WindowSetWriteIndent moves the cursor on its line; WindowGetWindowWidth's outer needs True."""
    window = new_window("text settings")
    corv.WindowSetWritePos(window, 50, 30)
    corv.WindowSetWriteIndent(window, 20)
    moved = _corvtest.WindowState(window)["cursor"]
    corv.WindowWriteln(window, "line")
    return (moved, _corvtest.WindowState(window)["cursor"][0], corv.WindowGetWindowWidth(window, 1),
            corv.WindowGetWindowWidth(window, True) > 320)


def gradient_colour_texts():
    """The top and bottom of a red rectangle with gradientcolor= a name and a tuple."""
    seen = []
    for second in ("blue", (0, 0, 255)):
        window = black_window(width=200, height=200)
        corv.WindowDrawRectangle(window, 0, 0, 200, 200, "red", False, gradientcolor=second)
        seen.append((drawn_at(window, 100, 2)[2] > 200, drawn_at(window, 100, 197)[2] > 200))
    return seen


MAXIMIZE_AGAIN = """
import time
def pick(window, letter, tries=15):
    # The system-menu button left of the strip over the client area, then the item's letter.
    size = corv.WindowGetWindowSize(window)
    hwnd = _corvtest.WindowHandle(window)
    _corvtest.XFlush(hwnd)
    _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 8, -10))
    for _ in range(tries):  # a letter pressed before the menu is up goes to the window: again
        time.sleep(0.2)
        _corvtest.XPressKey(letter)
        if corv.WindowGetWindowSize(window) != size:
            break
    _corvtest.XPressKey("Escape")
    time.sleep(0.3)  # the new size may come in more than one step
    return corv.WindowGetWindowSize(window)
seen = []
for keywords in ({}, {"resizeok": True}):
    window = corv.NewWindow("max", maximize=True, width=300, height=200, **keywords)
    _corvtest.XFlush(_corvtest.WindowHandle(window))
    maximized = corv.WindowGetWindowSize(window)
    restored = pick(window, "r")
    seen.append((restored[0] < 400, pick(window, "x") == maximized))
plain = corv.NewWindow("plain", width=300, height=200)
seen.append(pick(plain, "x", tries=5))
print(seen)
"""


# ---- Input box bounds and marked items ----

def input_box_range_keyword():
    """Return on 7.9 and on 5.5 in boxes made with range=(2.5, 7.5) and range=(1, 9): the boxes shown,
    and what InputBoxGetFloat reads from each text."""
    results = []
    for text, bounds in (("7.9", (2.5, 7.5)), ("5.5", (2.5, 7.5)), ("12", (1, 9)), ("5.5", (1, 9))):
        box = corv.WindowNewInputBox(black_window(), 10, 10, 100, 0, text, range=bounds)
        results.append((boxes_after_return(box), corv.InputBoxGetFloat(box)))
    return results


def marked_items_added():
    """The selection after adding "f\ng[1]\nh" to a combo box holding a..e."""
    combo = corv.WindowNewCombobox(new_window("marked"), 10, 10, "a\nb\nc\nd\ne")
    corv.ComboboxAddItem(combo, "f\ng[1]\nh")
    return corv.ComboboxGetSelection(combo)


# ---- Programs from the reference ----

def canvas_corners():
    """Where the canvas of a window made at (100, 100) starts on the screen: plain, with a menu bar,
    with a sizing frame, without a border."""
    corners = []
    for menu, keywords in ((False, {}), (True, {}), (False, {"resizeok": True}), (False, {"noborder": True})):
        window = corv.NewWindow("placed", width=300, height=200, at=(100, 100), **keywords)
        if menu:
            corv.WindowCreateMenuString(window, "&File[&Open]")
        button = corv.WindowNewButton(window, "B", 0, 0)
        corners.append(_corvtest.HandleRect(_corvtest.ControlHandle(button))[:2])
    return corners


MENU_ITEM_LETTERS = """
import time
window = corv.NewWindow("menu", width=300, height=200)
corv.WindowCreateMenuString(window, "&Tools[Alpha,B&ox,Beta],&Edit[Cut]")
hwnd = _corvtest.WindowHandle(window)
_corvtest.XFlush(hwnd)
_corvtest.XClick(*_corvtest.XClientPoint(hwnd, 150, 100))
picked = []
for letter in ("o", "a"):
    _corvtest.XPressKey("F10")
    time.sleep(0.3)
    _corvtest.XPressKey(letter)
    for _ in range(40):
        if corv.WindowMenuItemSelected(window):
            break
        time.sleep(0.05)
    picked.append(corv.WindowGetSelectedMenuItem(window))
print(picked)
"""


# ---- Input box bounds, gone windows, region options, Fast points, colours of four ----

def whole_number_bounds():
    """(InputBoxGetInteger, InputBoxGetFloat) of "9.5" and "0.5" in a box of 1..9, of "9.5" in a box
    of 1.0..9.0, and the boxes Return on "9.5" shows in a box of 1..9."""
    def read(bounds, text):
        box = corv.WindowNewInputBox(black_window(), 10, 10, 100, 0, text)
        corv.InputBoxSetRange(box, *bounds)
        return box, (corv.InputBoxGetInteger(box), corv.InputBoxGetFloat(box))
    box, nine_and_a_half = read((1, 9), "9.5")
    shown = boxes_after_return(box)
    return [nine_and_a_half, read((1, 9), "0.5")[1]], read((1.0, 9.0), "9.5")[1], shown


WINDOW_CREATORS = {
    "WindowNewButton": lambda w: corv.WindowNewButton(w, "B", 10, 10),
    "WindowNewSlider": lambda w: corv.WindowNewSlider(w, "S", 10, 40, 100),
    "WindowNewInputBox": lambda w: corv.WindowNewInputBox(w, 10, 80, 100),
    "WindowNewListbox": lambda w: corv.WindowNewListbox(w, 10, 110, "a\nb"),
    "WindowNewCombobox": lambda w: corv.WindowNewCombobox(w, 10, 200, "a\nb"),
    "WindowTextWidget": lambda w: corv.WindowTextWidget(w, 10, 240, "t", 100, 30),
    "WindowColorSelector": lambda w: corv.WindowColorSelector(w, None),
    "WindowColorWheel": lambda w: corv.WindowColorWheel(w, None),
    "WindowGetMouseRegion": lambda w: corv.WindowGetMouseRegion(w),
    "WindowNewTurtleShell": lambda w: corv.WindowNewTurtleShell(w),
}


def creators_on_closed_and_gone_windows():
    """What each creator that takes a window gives on a window the user closed (whether an id) and on
    one the toolkit destroyed (the value, or the exception's name); then what the turtle made on the
    destroyed one answers: a step forward, and its position before and after it."""
    def made(window):
        answers = {}
        for name, create in WINDOW_CREATORS.items():
            try:
                answers[name] = create(window)
            except AttributeError:
                answers[name] = "AttributeError"
        return answers
    closed = new_window("closed")
    _corvtest.PressClose(closed)
    gone = new_window("gone")
    _corvtest.DestroyWindow(gone)
    _corvtest.WaitIdle()
    on_closed = {name: isinstance(value, int) and value > 0 for name, value in made(closed).items()}
    on_gone = made(gone)
    turtle = on_gone["WindowNewTurtleShell"]
    start = corv.WinTurtleGetFloatList(turtle, 0)
    turtle_answers = (corv.WinTurtleGenMixedValue(turtle, 5, 10), start, corv.WinTurtleGetFloatList(turtle, 0))
    on_gone["WindowNewTurtleShell"] = isinstance(turtle, int) and turtle > 0
    return on_closed, on_gone, turtle_answers


DEV_CONTROLS_ON_A_GONE_PANEL = """
panel = corv.NewDevWindow(title="gone")
corv.DevControlButton(panel, "first")
_corvtest.DestroyDevPanel(panel)
print([corv.DevControlButton(panel, "b"), corv.DevControlCheckbox(panel, "c"), corv.DevControlSlider(panel, "s"),
       corv.DevControlCombobox(panel, "a"), corv.DevControlInputBox(panel, "i"),
       corv.DevControlRadioButtons(panel, "a"), corv.DevControlTextWidget(panel, "t"),
       corv.DevControlWindow(panel, "w", 3), corv.DevControlBitmap(panel, np.zeros((8, 8, 3), np.uint8))])
"""


def dragged(window, region, start, end):
    """Presses at start, moves to end and releases, each followed by the region's step."""
    hwnd = _corvtest.WindowHandle(window)
    for act in (lambda: _corvtest.MoveMouseTo(hwnd, *start), lambda: _corvtest.MouseDown(0),
                lambda: _corvtest.MoveMouseTo(hwnd, *end), lambda: _corvtest.MouseUp(0)):
        act()
        _corvtest.WaitIdle()
        corv.MouseRegionUpdatePoints(region, 0)


def region_bound_boxes():
    """The x each entry reaches when dragged to x = 280, each added after the call named: boundbox
    (0, 0, 100, 100) from WindowGetMouseRegion, boundbox (0, 0, 50, 50) from MouseRegionSetOptions,
    MouseRegionSetOptions with autodraw= only, boundbox (0, 0, 70, 70) followed by another region call,
    and WindowGetMouseRegion without keywords; where MouseRegionSetPos puts the first; then the y
    entries reach when dragged below a 200-pixel window, added after bindtowindow=True, after a call
    without it and after bindtowindow=False."""
    window = black_window(width=300, height=200)
    region = corv.WindowGetMouseRegion(window, boundbox=(0, 0, 100, 100))
    steps = [lambda: None, lambda: corv.MouseRegionSetOptions(region, boundbox=(0, 0, 50, 50)),
             lambda: corv.MouseRegionSetOptions(region, autodraw="square"),
             lambda: (corv.MouseRegionSetOptions(region, boundbox=(0, 0, 70, 70)),
                      corv.MouseRegionGetNumIndexes(region, 0)),
             lambda: corv.WindowGetMouseRegion(window)]
    try:
        for i, step in enumerate(steps):
            step()
            corv.MouseRegionAddPoint(region, 20, 10 + 8 * i, 3, 3, True)
        reached = []
        for i in range(len(steps)):
            dragged(window, region, (20, 10 + 8 * i), (280, 10 + 8 * i))
            reached.append(corv.MouseRegionGetPoint(region, i)[1])
        corv.MouseRegionSetPos(region, 0, 250, 150)
        set_at = corv.MouseRegionGetPoint(region, 0)[1:3]

        bound = black_window(width=300, height=200)
        kept = corv.WindowGetMouseRegion(bound, bindtowindow=True)
        for i, step in enumerate([lambda: None, lambda: corv.MouseRegionSetOptions(kept),
                                  lambda: corv.MouseRegionSetOptions(kept, bindtowindow=False)]):
            step()
            corv.MouseRegionAddPoint(kept, 20 + 40 * i, 20, 5, 5, True)
        below = []
        for i in range(3):
            dragged(bound, kept, (20 + 40 * i, 20), (20 + 40 * i, 260))
            below.append(corv.MouseRegionGetPoint(kept, i)[2])
        return reached, set_at, below
    finally:
        # The style given is every region's default from now on: the built-in one comes back.
        corv.MouseRegionSetAutoDraw(region, "not an index", "")


def region_restyled():
    """The middle and a corner of an entry in the built-in look, after MouseRegionSetOptions with
    autodraw=, after one without it; then the middle of an entry of another region added later."""
    window = black_window(width=300, height=200)
    region = corv.WindowGetMouseRegion(window)
    try:
        corv.MouseRegionAddPoint(region, 50, 50, 10, 10, True)
        seen = []
        for step in (lambda: None, lambda: corv.MouseRegionSetOptions(region, autodraw="circle;color=red"),
                     lambda: corv.MouseRegionSetOptions(region, boundbox=(0, 0, 10, 10))):
            step()
            corv.WindowCls(window, "black")
            corv.MouseRegionAutoDraw(region, None)
            seen.append((drawn_at(window, 50, 50), drawn_at(window, 42, 42)))
        other = black_window(width=100, height=100)
        later = corv.WindowGetMouseRegion(other)
        corv.MouseRegionAddPoint(later, 50, 50, 10, 10, True)
        corv.MouseRegionAutoDraw(later, None)
        return seen, drawn_at(other, 50, 50)
    finally:
        corv.MouseRegionSetAutoDraw(region, "not an index", "")


def fast_points_and_ring():
    """The Fast filled triangle given the rows of an array, the rows as lists and tuples; then a pixel
    of the ring and the middle of WindowDrawEllipseFast drawn with outline=True in yellow with blue as
    the outline colour, and whether any blue was drawn."""
    window = black_window(width=300, height=200)
    rows = np.array([[10, 60], [70, 60], [40, 10]])

    def triangle(points):
        try:
            return corv.WindowDrawFilledTriangleFast(window, *points, "red", None, 0)
        except AttributeError:
            return "AttributeError"
    answers = [triangle(list(rows)), triangle(rows.tolist()), triangle([(10, 60), (70, 60), (40, 10)])]
    corv.WindowCls(window, "black")
    corv.WindowDrawEllipseFast(window, 100, 100, 40, 25, "yellow", "blue", 3, True)
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    pixels = np.frombuffer(data, np.uint8).reshape(height, width, 3)
    blue = bool(((pixels[..., 2] > 128) & (pixels[..., 0] < 128)).any())
    return answers, _corvtest.Pixel(window, 61, 100), _corvtest.Pixel(window, 100, 100), blue


HEADLESS_FIRST_BUTTONS = """
print((corv.InfoWindow("i"), corv.OkCancelWindow("o"), corv.YesNoWindow("y"), corv.YesNoCancelWindow("c")))
"""


def colours_of_four():
    """A red of opacity 128 drawn on black as a list, a tuple, an int and a float array, FromHSL's list
    with an item added, and the tuple form; then a Fast rectangle given the tuple."""
    window = black_window(width=100, height=100)
    seen = []
    for colour in ([255, 0, 0, 128], (255, 0, 0, 128), np.array([255, 0, 0, 128]),
                   np.array([255.0, 0, 0, 128.0]), corv.FromHSL(0) + [128], tuple(corv.FromHSL(0)) + (128,)):
        corv.WindowCls(window, "black")
        corv.WindowDrawRectangle(window, 10, 10, 50, 50, colour, False)
        seen.append(drawn_at(window, 30, 30))
    corv.WindowCls(window, "black")
    corv.WindowDrawFilledRectangleFast(window, 10, 10, 50, 50, (255, 0, 0, 128), None, 0)
    return seen, drawn_at(window, 30, 30)


# ---- Vector labels ----

def label_ink(line=(150, 200, 350, 200), size=3, **keywords):
    """The pixels of a vector's label "FLg" (white, Arial 20 unless the keywords say; labelfont=None
    gives none) drawn on black beside a red line: a boolean mask of the window."""
    window = black_window(width=500, height=400)
    keywords.setdefault("labelcolor", "white")
    if keywords.get("labelfont", "") is None:
        del keywords["labelfont"]
    else:
        keywords.setdefault("labelfont", "Arial,20")
    corv.WindowDrawVector(window, *line, size, "red", title="FLg", **keywords)
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    pixels = np.frombuffer(data, np.uint8).reshape(height, width, 3)
    return (pixels[..., 1] > 120) & (pixels[..., 2] > 120)


def box_of(mask):
    ys, xs = np.nonzero(mask)
    return int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())


def across(mask, y=200):
    """Where the middle of a label lies across a level line at y."""
    _, top, _, bottom = box_of(mask)
    middle = (top + bottom) / 2
    return "above" if middle < y - 5 else "below" if middle > y + 5 else "on"


def reading(mask):
    """Whether a label reads as the label of a line drawn left to right does, or turned half round."""
    plain = label_ink()
    x0, y0, x1, y1 = box_of(plain)
    plain = plain[y0:y1 + 1, x0:x1 + 1]
    x0, y0, x1, y1 = box_of(mask)
    seen = mask[y0:y1 + 1, x0:x1 + 1]
    if seen.shape != plain.shape:
        return "other"
    return "upright" if (seen == plain).mean() > (seen == plain[::-1, ::-1]).mean() else "upside down"


def label_places():
    """Where vector labels go, and in what size and colour, for the keywords the reference names."""
    default = box_of(label_ink())
    middle = lambda mask: (box_of(mask)[0] + box_of(mask)[2]) / 2
    height = lambda mask: box_of(mask)[3] - box_of(mask)[1]
    width = lambda mask: box_of(mask)[2] - box_of(mask)[0]
    along = {words: middle(label_ink(labeljust=words))
             for words in ("left", "left center", "center", "right center", "right")}
    leftward = dict(line=(350, 200, 150, 200))
    upward, downward = dict(line=(250, 300, 250, 100)), dict(line=(250, 100, 250, 300))
    slanted = dict(line=(150, 300, 350, 100))
    colourless = black_window(width=300, height=100)
    corv.WindowDrawVector(colourless, 20, 60, 280, 60, 3, "red", title="MMMM", labelfont="Arial,30")
    corv.WindowUpdate(colourless)
    w, h, data = _corvtest.Pixels(colourless)
    label_colour = tuple(int(c) for c in np.frombuffer(data, np.uint8).reshape(h, w, 3)[5:55].reshape(-1, 3).max(axis=0))
    return {
        "default": (abs(middle(label_ink()) - 250) < 15, across(label_ink()), reading(label_ink())),
        "along": sorted(along, key=along.get),
        "across": [across(label_ink(labeljust=words)) for words in ("top", "middle", "bottom", "Right-Bottom")],
        "just=": box_of(label_ink(just="left bottom")) == box_of(label_ink(labeljust="left bottom")),
        "pads": [tuple(a - b for a, b in zip(box_of(label_ink(**{key: value})), default))
                 for key, value in (("labelpad", 20), ("labelpadx", 20), ("padx", 20), ("labelpady", 20),
                                    ("pady", -10))],
        "leftward": (across(label_ink(**leftward)), reading(label_ink(**leftward)),
                     across(label_ink(labelup=True, **leftward)), reading(label_ink(labelup=True, **leftward))),
        "upright lines": (box_of(label_ink(**upward))[2] < 250, box_of(label_ink(**downward))[0] > 250,
                          height(label_ink(**upward)) > width(label_ink(**upward)),
                          np.array_equal(label_ink(**upward), label_ink(labelup=True, **upward))),
        "labelangle": (height(label_ink(labelangle="vertical")) > width(label_ink(labelangle="vertical")),
                       height(label_ink(labelangle="vert180")) > width(label_ink(labelangle="vert180")),
                       height(label_ink(labelangle="horizontal,static", **slanted)) == height(label_ink()),
                       height(label_ink(**slanted)) > height(label_ink()) + 10),
        "sizes": (height(label_ink(labelfont=None, textsize="xxsmall")) < height(label_ink(labelfont=None))
                  < height(label_ink(labelfont=None, textsize="xxlarge")),
                  box_of(label_ink(labelfont=None)) == box_of(label_ink(labelfont="Arial,16")),
                  box_of(label_ink(labelfont=None, size=10)) == box_of(label_ink(labelfont="Arial,21", size=10)),
                  box_of(label_ink(labelfont=20)) == default,
                  box_of(label_ink(textsize="xxlarge")) == default),
        "colour": label_colour,
    }


def vector_caps_and_line():
    """Of a 6-wide red vector from (100, 100) to (300, 100): the ink's left end and the red's height at
    x = 200 and near the end (a round start, an arrow's tip), plain, with flat caps named per end and
    by linecaps=, and with linecaps="flat" and endcap="arrow"; then the middle with color=, opacity=,
    turned 90 degrees and moved by setcenter, and the middle's colour with showcenter=True."""
    window = black_window(width=400, height=200)

    def drawn(**keywords):
        corv.WindowCls(window, "black")
        corv.WindowDrawVector(window, 100, 100, 300, 100, 6, "red", **keywords)
        corv.WindowUpdate(window)
        width, height, data = _corvtest.Pixels(window)
        red = np.frombuffer(data, np.uint8).reshape(height, width, 3)[..., 0] > 100
        return int(np.nonzero(red.any(axis=0))[0].min()), int(red[:, 200].sum()), int(red[:, 297].sum())

    def middle(**keywords):
        corv.WindowCls(window, "black")
        corv.WindowDrawVector(window, 100, 100, 300, 100, 6, "red", **keywords)
        return drawn_at(window, 200, 100), drawn_at(window, 200, 20)
    return ([drawn(), drawn(begcap="flat", endcap="flat"), drawn(linecaps="flat"),
             drawn(linecaps="flat", endcap="arrow")],
            [middle(color="blue"), middle(opacity=128), middle(angle=90), middle(setcenter=(200, 20)),
             middle(showcenter=True)])


# ---- Snapshots, and what the programs written from the reference led to ----

SNAPSHOT_NAMES = """
import os, subprocess, sys, tempfile
folder = tempfile.mkdtemp()
program = "\\n".join([
    "import _pycorv as corv",
    "corv.NewWindow('top', width=60, height=40, opts='Interactive')",
    "corv.NewWindow('My plot: 2', width=60, height=40)",
    "corv.NewWindow('Caf\\u00e9', width=60, height=40)",
    "corv.NewWindow('A' * 45, width=60, height=40)",
    "corv.NewWindow('hidden', width=60, height=40, hidden=True)"])
subprocess.run([sys.executable, "-c", program], check=True, capture_output=True,
               env=dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=folder))
print(sorted(os.listdir(folder)))
"""


def grid_lines():
    """The columns and rows a spacing-40 grid draws on a 200 x 120 canvas cleared black and white, on a
    window whose text colour is red, and their colour."""
    seen = []
    for background in ("black", "white"):
        window = black_window(width=200, height=120, fgcolor="red")
        corv.WindowCls(window, background)
        corv.WindowDrawGrid(window, 40)
        corv.WindowUpdate(window)
        clear = _corvtest.Pixel(window, 5, 5)
        columns = [x for x in range(200) if _corvtest.Pixel(window, x, 10) != clear]
        rows = [y for y in range(120) if _corvtest.Pixel(window, 10, y) != clear]
        seen.append((columns, rows, _corvtest.Pixel(window, columns[0], 10)))
    return seen


QUICK_FORM_SIZES = """
sizes = []
for keywords in ({}, {"size": (600, 400)}, {"width": 600, "height": 400}):
    main, drawing, panel = corv.QuickForm('Title="form"', **keywords)
    sizes.append((corv.WindowGetWindowSize(main), corv.WindowGetWindowSize(drawing)))
print(sizes)
"""


def gradient_directions():
    """The sides of a red-to-blue rectangle that are red, for gradientangle 0, 90 and 180."""
    window = black_window(width=200, height=200)
    sides = {"top": (100, 3), "bottom": (100, 196), "left": (3, 100), "right": (196, 100)}
    seen = []
    for angle in (0, 90, 180):
        corv.WindowCls(window, "black")
        corv.WindowDrawRectangle(window, 0, 0, 200, 200, "red", False, gradientcolor=(0, 0, 255),
                                 gradientangle=angle)
        seen.append([side for side, (x, y) in sides.items() if drawn_at(window, x, y)[0] > 200])
    return seen


def console_boxes():
    """(value, box colour or width) of WinConsoleGetNumber with bgcolor= yellow, without and with
    wincolors=True, and with width=40 and width=200: another thread finds the box (a child of the
    window) and reads it, then types 7 and Return."""
    window = black_window(width=400, height=120)
    parent = _corvtest.WindowHandle(window)
    seen = []
    for keywords in ({"bgcolor": "yellow"}, {"bgcolor": "yellow", "wincolors": True}, {"width": 40},
                     {"width": 200}):
        corv.WindowCls(window, "black")
        found = []

        def answer():
            for _ in range(100):
                time.sleep(0.05)
                _corvtest.WaitIdle()
                boxes = [w["hwnd"] for w in _corvtest.ListWindows()
                         if w["parent"] == parent and w["visible"] and "Edit" in w["className"]]
                if boxes:
                    found.append((_corvtest.WindowPixel(boxes[-1], 40, 5), _corvtest.HandleRect(boxes[-1])[2]))
                    break
            _corvtest.TypeText("7")
            _corvtest.PressKey(VK_RETURN)
        helper = threading.Thread(target=answer)
        helper.start()
        value = corv.WinConsoleGetNumber(window, "N? ", **keywords)
        helper.join()
        seen.append((value, found[0][0] if "bgcolor" in keywords else found[0][1]))
    return seen


def new_window_defaults():
    """Two pixels of a new window's canvas; a fullscreen window's outer size and its place's middle."""
    plain = new_window("plain")
    full = new_window("full", fullscreen=True, width=300, height=200)
    x, y, w, h = _corvtest.HandleRect(_corvtest.WindowHandle(full))
    return (_corvtest.Pixel(plain, 5, 5), _corvtest.Pixel(plain, 160, 120), corv.WindowGetWindowSize(full, 1),
            (w, h))


def control_defaults():
    """The start of a slider of range (20, 80) given no default=, and the text of an input box given
    both a text and default=."""
    window = black_window()
    slider = corv.WindowNewSlider(window, "s", 10, 10, 100, range=(20, 80))
    box = corv.WindowNewInputBox(window, 10, 60, 100, 0, "text", default="keyword")
    return corv.SliderGetPos(slider), corv.InputBoxGetText(box)


# ---- Float sliders, placed text, line feeds and the panel's place ----

def float_slider_values():
    """What a float slider reads back: default= and range= through single precision, a value set
    between two steps kept exactly through paints, the step's value after SliderSetPos."""
    window = new_window("float values")
    slider = corv.WindowNewSlider(window, "F", 10, 20, 180, asfloat=True, range=(0.2, 0.7), default=0.6)
    start = corv.SliderGetPosf(slider)
    kept = corv.SliderSetPosf(slider, 0.3)
    corv.WindowUpdate(window)
    _corvtest.WaitIdle()
    after_paint = corv.SliderGetPosf(slider)
    top = corv.SliderSetPosf(slider, 5.0)
    corv.SliderSetPos(slider, 0)
    return start, kept, after_paint, top, corv.SliderGetPosf(slider)


def placed_with_colour_tags():
    """The middle of the ink of texts placed with centerx=True, led by a colour tag of each kind."""
    middles = []
    for text in ["{128,0,0}Centre me", "{255,0,0}A longer line of text to be centred here", "{maroon}Centre me"]:
        window = new_window("placed", width=700, height=100, bgcolor="white")
        corv.WindowWriteXY(window, 0, 45, text, font="Arial,20", centerx=True)
        corv.WindowUpdate(window)
        width, height, data = _corvtest.Pixels(window)
        pixels = np.frombuffer(data, np.uint8).reshape(height, width, 3).astype(int)
        columns = np.where((pixels.sum(axis=2) < 500).any(axis=0))[0]
        middles.append(bool(len(columns)) and abs((columns[0] + columns[-1]) / 2 - 350) <= 4)
    return middles


def line_feed_after_a_large_middle_write():
    """Rows of BIG's ink (written with font= by a middle call) and of the next line's, on the
    second line of the window: the next line starts below BIG."""
    window = new_window("line feed", width=300, height=160, bgcolor="white", textcolor="black")
    corv.WindowWrite(window, "first\n", font="Arial,10")
    corv.WindowWrite(window, "small ", font="Arial,10")
    corv.WindowWrite(window, "{red}BIG", font="Arial,32")
    corv.WindowWrite(window, " end\n", font="Arial,10")
    corv.WindowWrite(window, "{blue}NEXT\n")
    corv.WindowUpdate(window)
    width, height, data = _corvtest.Pixels(window)
    pixels = np.frombuffer(data, np.uint8).reshape(height, width, 3).astype(int)
    red = np.where(((pixels[:, :, 0] > 180) & (pixels[:, :, 1] < 90)).any(axis=1))[0]
    blue = np.where(((pixels[:, :, 2] > 180) & (pixels[:, :, 0] < 90)).any(axis=1))[0]
    return bool(len(red) and len(blue)) and blue[0] > red[-1]


PANEL_ON_A_SMALL_SCREEN = """
corv.DevButton("Work")
(panel,) = [w for w in _corvtest.ListWindows() if w["title"] == "Dev Controls Window"]
x, y, width, height = _corvtest.HandleRect(panel["hwnd"])
right = x + width
corv.DevSetLocation(1100, 50)
given = _corvtest.HandleRect(panel["hwnd"])[:2]
print((right <= 1280, x < 1000, y, tuple(given)))
"""


CLAIMS = [
    ("a bare name is the toolkit's colour", lambda: corv.GetColor("purple"), [255, 0, 255]),
    ("ZalColor: gives the web colour", lambda: corv.GetColor("ZalColor:Purple"), [128, 0, 128]),
    ("the listed bare names all differ from the web", bare_and_web_names, []),
    ("only a braced triple takes opacity and factor", opacity_and_factor, ((255, 128, 0), (128, 64, 0), [127, 64, 0])),
    ("WindowCls takes a braced triple without warning, and two in one text as a gradient",
     cleared_with_colour_texts, ([], (40, 40, 60), (0, 0, 0), True)),
    ("{} goes back to the colour before the latest tag", colour_after_closing_tag, {"red"}),
    ("WindowDrawLine2 takes offsets", line2_ends_at_offset, ((255, 0, 0), (0, 0, 0))),
    ("a 4-channel array is refused", lambda: picture_accepted(np.zeros((20, 30, 4), np.uint8)), "refused"),
    ("a reversed view is refused", lambda: picture_accepted(PICTURE[..., ::-1]), "refused"),
    ("a uint8 view that skips rows is refused", lambda: picture_accepted(PICTURE[::2]), "refused"),
    ("a transposed array is refused", lambda: picture_accepted(PICTURE.transpose(1, 0, 2)), "refused"),
    ("a Fortran array is refused", lambda: picture_accepted(np.asfortranarray(PICTURE)), "refused"),
    ("a refused array says so in these words", lambda: refusal_text(PICTURE[..., ::-1]),
     "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap."),
    ("new arrays computed from column-ordered ones are refused until made contiguous",
     computed_from_fortran_planes, ("refused", "refused", False, True)),
    ("np.ascontiguousarray makes a view usable",
     lambda: picture_accepted(np.ascontiguousarray(PICTURE[..., ::-1])), True),
    ("int64 colour arrays are taken", lambda: picture_accepted(np.zeros((20, 30, 3), np.int64)), True),
    ("uint32 colour arrays are taken", lambda: picture_accepted(np.zeros((20, 30, 3), np.uint32)), True),
    ("int8 grey is taken", lambda: picture_accepted(np.zeros((20, 30), np.int8)), True),
    ("int64 grey is taken", lambda: picture_accepted(np.zeros((20, 30), np.int64)), True),
    ("uint16 is refused", lambda: picture_accepted(np.zeros((20, 30, 3), np.uint16)), "refused"),
    ("posvalue= warns and still binds", lambda: in_own_program(POSVALUE),
     """(['DevSlider(): Do not recognize keyword "posvalue"'], [90.0])"""),
    ("QuickForm reads option words, label=, not title=", lambda: in_own_program(QUICK_FORM_TITLES),
     "('My title', 'Pycorv Quickform Window', 'L3')"),
    ("a before/after view ignores at, size and zoombox", lambda: in_own_program(BEFORE_AFTER_PLACES),
     "(True, True)"),
    ("image view counts and CloseAll leave before/after views out", lambda: in_own_program(IMAGE_VIEW_COUNTS),
     "(1, True, False)"),
    ("an image view's percent= is its share of the screen; 100 or more maximizes",
     lambda: in_own_program(IMAGE_VIEW_PERCENT), "('Small (100%)', True)"),
    ("an image view's size= fills the window at the larger ratio, cutting the sides, and leaves a smaller "
     "picture at 100%; percent= shows it whole",
     lambda: in_own_program(IMAGE_VIEW_SIZE), "('Big (66%)', (False, True), (True, True), 'Small (100%)')"),
    ("a mouse region follows the mouse only in its per-event step", region_follows_in_its_step, (-1, 0)),
    ("a region's selection lasts while pressed; the last selection stays", region_selection_while_pressed,
     [(0, 0), (-1, 0)]),
    ("ComboboxSetSelection past the end, below -1, -1", combo_selections, [3, 0, -1]),
    ("a combo box shows the pixels under it and its item in the window's text colour",
     lambda: (combo_item_ink(), combo_item_ink(fgcolor="black")),
     ((False, (255, 255, 255)), (True, (255, 255, 255)))),
    ("a dev panel closed by the user is hidden and keeps working", closed_dev_panel,
     "(True, False, True, True, 'AA', True)"),
    ("WindowMouseRClicked is true while held, cleared by the release", right_clicked_while_held, (True, False)),
    ("a wheel step in range sets ReturnPressed, one held at a bound WheelMoved", wheel_flags,
     [("6", True, False), ("6", False, True)]),
    ("the option word Hidden does not hide a slider; hidden=True does", slider_hidden, (True, False)),
    ("a float slider has width steps", float_slider_steps, (50, 0.0, 1.0)),
    ("wantreturn: Return sets ReturnPressed", wantreturn_box, (True, "ab")),
    ("GetFloat does not read title=, GetInteger does", entry_dialog_captions, ["Get Float Dialog", "Mine"]),
    ("GetFloat reads range=", get_float_reads_range, 3.0),
    ("a headless GetInteger returns a default outside its range",
     lambda: corv.GetInteger("n?", default=500, range=(1, 5)), 500),
    ("headless dialogs print their caption and whole message", headless_dialog_notes,
     ["About: First line", "Second line", "Ask: Keep going?"]),
    ("WindowExitButton on a closed window: 0 at once", exit_button_on_a_closed_window, (0, int)),
    ("an option object gives a combo box its title cell and width; it then starts with none selected",
     combo_title_cell, ("Pick one", 120, -1)),
    ("a path with a NUL raises ValueError", nul_path, "embedded null byte"),
    ("a window past the size limit is made at it; a resize past it is refused", sizes_past_the_limit,
     ([32767, 80], False)),
    ("numpy ints are taken by shapes, combo selection and opacity", numpy_ints_taken, ((255, 0, 0), 2, 100)),
    ("numpy ints are taken by SliderSetPos, the input box numbers and Fast drawing too",
     numpy_ints_taken_by_the_other_numbers, [True, 1, True, True, True]),
    ("line segments take wider arrays; NaN is no bad coordinate", line_segments_wide_and_nan,
     ((0, 0, 255), (255, 0, 0))),
    ("an empty WindowWriteln starts no new line; a blank one does", blank_writeln_lines, (True, True)),
    ("WindowWriteXY with centerx=True centres the text across the window", centred_across_the_window,
     (True, True)),
    ("linecaps='arrow' puts a head at both ends of a line", arrow_caps_both_ends, (True, True)),
    ("{bold} is bold in the default font, not after WindowSetFont",
     lambda: (bold_is_bolder(False), bold_is_bolder(True)), (True, False)),
    ("the turtle keeps its position in whole pixels", turtle_whole_pixels, ([7.0, 7.0], [3.0, -2.0])),
    ("whole-number corners are pixel middles; half a pixel up-left, or the Fast form, fills exact pixels",
     lambda: (rectangle_edges(10, 10), rectangle_edges(9.5, 9.5), rectangle_edges(10, 10, fast=True)),
     ([0, 128, 255, 255, 128], [0, 255, 255, 255, 0], [0, 255, 255, 255, 0])),
    ("a str raises where a place or size is needed and is read as 0 or a default elsewhere",
     which_calls_raise_for_a_str,
     (["WindowDrawCircle", "WindowWriteXY", "WindowNewButton", "WindowDrawLineFast", "DrawSetDrawOpacity",
       "DrawRotateTransform", "WindowClipWindow", "FromHSL", "SliderSetPosf", "SetWinTimerUpdateMs"],
      ["WindowSetWritePos", "WindowSetWriteIndent", "WindowSetWritePadding", "WindowSetPenSize", "WindowDrawGrid",
       "WindowDrawPolygon", "WindowDrawEllipseFast", "WindowTextWidget", "WindowTransformBitmap", "WindowNewSlider",
       "WindowNewInputBox", "SliderSetPos", "InputBoxSetMin"])),
    ("non-numbers read as 0, a pen of 1, a spacing of 25, kind 0, width 200, item 0", non_numbers_read_as_defaults,
     ((0, 20), 1, [0, 25, 50, 75, 100, 125, 150, 175], True, True, [200, 200], 0)),
    ("WindowTransformBitmap reads a non-number angle as 0 and zoom as 1", transform_with_non_numbers,
     ((90, 90), (109, 109), 400)),
    ("a point's str item is 0 and a third item ignored; the Fast triangle raises; a bad fourth Fast "
     "quadrangle point is (0, 0)", points_read,
     [(True, True), (True, True), "raises", "raises", (True, True)]),
    ("polygons take up to 10,000 points, quadratic chains up to 6,667; past that nothing, silently",
     lambda: [polygon_drawn(kind, count) for kind, count in
              [(1, 10000), (1, 10001), (5, 6667), (5, 6669), (7, 10000), (7, 10001), (7, 2)]],
     [(True, [], True), (True, [], False), (True, [], True), (True, [], False), (True, [], True),
      (True, [], False), (True, [], False)]),
    ("WindowCls drops an unknown second colour without a warning; an unknown first one warns and clears "
     "nothing", cls_unknown_second_colour, (True, [], ((255, 0, 0), (255, 0, 0)), 1, (255, 0, 0))),
    ("(h, w, 3) arrays of bool and int8 are shown byte for byte", one_byte_arrays, [(1, 1, 1), (200, 200, 200)]),
    ("WindowDrawLineSegments returns True for fewer than 2 rows", short_line_segments, [True, True, False]),
    ("WindowDrawLineTo and WindowDrawPixel need their colour, WindowDrawVector all seven arguments",
     colour_required, ([True, True, True], [False, False, False])),
    ("WindowGetInteger, WindowGetFloat, YesNoWindow and InfoWindow neither set nor clear Canceled",
     dialogs_that_leave_canceled,
     [(5, True), (2.5, True), (True, True), (True, True), (3, False), (1.5, False), (True, False), (True, False)]),
    ("YesNoCancelWindow closed by its close box is 0 with Canceled False", yes_no_cancel_closed,
     [(0, False), (0, False)]),
    ("GetInteger's default= is a number: a str starts the field empty", get_integer_str_default,
     (0, 7, "", "7")),
    ("a please-wait window has Cancel only with cancelok=True; closing it is no cancel", please_wait_buttons,
     [[], [], [CANCEL], (False, False)]),
    ("a mouse region is drawn only by MouseRegionAutoDraw; a drag moves it without a redraw",
     region_drawn_only_by_autodraw, ((0, 0, 0), (255, 0, 0), [160, 60], (255, 0, 0), (0, 0, 0))),
    ("typed text stops at an input box's width unless autohscroll", lambda: (typed_into(), typed_into(opts="autohscroll")),
     ("abcdefgh", "abcdefghijklmnopqrstuvwxyz")),
    ("a numbersonly input box right-aligns its text", lambda: (ink_sides(), ink_sides(numbersonly=True)),
     ((True, False), (False, True))),
    ("a number as an input box's default= is written with 8 decimals", input_box_defaults,
     ["30.00000000", "2.50000000", "30"]),
    ("Delete, Home, End and the arrows raise no event; Backspace and typed characters do", keys_that_raise_events,
     [(False, "ello"), (False, "ello"), (False, "ello"), (False, "ello"), (True, "elo"), (True, "elzo")]),
    ("Escape empties an input box; Return in an empty one shows Entry Blank", escape_then_return,
     ("", ["Entry Blank"])),
    ("bgcolor= and a large font= apply to a button with Style=Windows, not to the default one", button_looks,
     (False, True, True, True)),
    ("Space and Return press a focused button without a release; Tab does not move on", button_keys,
     [(True, False), (True, False), False]),
    ("at=(x, y) is the window's outer corner; the canvas starts at (x + 3, y + 26)", canvas_below_the_corner,
     (103, 126)),
    ("maximize=True opens the window at the size of the screen, with or without resizeok=True", maximized_sizes,
     [(True, True), (True, True)]),
    ("a text widget centres its first line; further lines go below it down to its bottom", text_widget_rows,
     (True, True)),
    ("a combo box without a marked item starts with item 0",
     lambda: corv.ComboboxGetSelection(corv.WindowNewCombobox(new_window("combo"), 10, 10, "a\nb")), 0),
    ("menu paths ignore the case of ASCII letters only", menu_path_case, [5002, 5001, "not found"]),
    ("an unknown console tag swallows the text until its name is 40 characters long; }} writes two",
     lambda: printed_lines(CONSOLE_TAGS), ["ABshown", "{a}}"]),
    ("Ctrl+C in an input box ends the program with the break message and status 255", ctrl_c_in_an_input_box,
     (255, True, False)),
    ("a slider bound to a list prints its two lines before and after each event wait",
     lambda: [line.split(" --")[0] for line in printed_lines(BOUND_SLIDER_PRINTS)],
     ["Looking for exec event", "Found active count in slider exec"] * 2),
    ("DevText prints its height line", lambda: printed_lines(DEV_TEXT_PRINTS), ["opHeight = 30", "no Height found."]),
    ("the defaults file's Cls and WindowTitle apply to later windows, the title over the program's",
     lambda: in_own_program(DEFAULTS_FILE), "(1, 'My App', 'Before', True, True)"),
    ("WindowPrintMenuItems shows the process window", lambda: in_own_program(PRINT_MENU_ITEMS),
     "([False], [True])"),
    # Dev panel, image views, turtle, console and debug, module set-up
    ("a dev button, check box, slider or radio group without a label reads <invalid text>; a panel's "
     "slider gets Slider N", lambda: in_own_program(DEV_LABELS),
     "('<invalid text>', '<invalid text>', '<invalid text>', '<invalid text>', True, False, True)"),
    ("DevText's height is its second argument; height= sizes the row and prints no Height found; DevWindow "
     "counts lines of its font", lambda: printed_lines(DEV_ROW_HEIGHTS),
     ["opHeight = 30", "no Height found.", "no Height found.", "([30, 30], True, (True, True, 0, 100))"]),
    ("DevCheckbox takes default=1, not default=True; a panel's check box takes both",
     lambda: in_own_program(DEV_CHECKBOX_DEFAULTS), "[True, False, True, True]"),
    ("QuickForm's nopadding=True works and warns; the option word NoPadding does not warn",
     lambda: in_own_program(QUICK_FORM_PADDING),
     """(True, ['QuickForm(): Do not recognize keyword "nopadding"'], [])"""),
    ("DevSetConfig applies its keywords in order: topbar=False hides the bar for a bgcolor after it",
     lambda: in_own_program(DEV_CONFIG_ORDER), "((0, 0, 128), True)"),
    ("GetEvent ends with the last window though the panel shows, keeps waiting after DevAllowAutoClose(False), "
     "and ends at once with only an auto-closing panel",
     lambda: [event_wait_with_panel(setup) for setup in (LAST_WINDOW_CLOSED,
                                                         "corv.DevAllowAutoClose(False)\n" + LAST_WINDOW_CLOSED,
                                                         "corv.DevAutoClose(True)\n")],
     ["ended", "still waiting", "ended"]),
    ("DevSetNextY, DevSetBgColor and DevSetBgBitmap warn about a bad value", dev_settings_refused,
     [(False, 1), (True, 1), (False, 1)]),
    ("a before/after view with noclose=True stays shown after its close box, answering closed",
     lambda: in_own_program(BEFORE_AFTER_NOCLOSE),
     "[([True], True, True, False), False, ([False], True, True, False)]"),
    ("ImgViewR takes a file path, a before/after view does not; ImgViewCloseWindow is always True",
     lambda: in_own_program(IMAGE_VIEW_PATHS), "(True, 'raises', True, True)"),
    ("headless, WinConsoleGetNumber and waitforclose=True wait for ever",
     lambda: [in_own_program(code) for code in HEADLESS_WAITS], ["still waiting", "still waiting"]),
    ("Return on an empty console prompt gives 0 after Entry Blank; with noblanks=True it asks again",
     lambda: [console_prompt_typed({}, "\r"), console_prompt_typed({"noblanks": True}, "\r", "3\r")],
     [([0], ["Entry Blank"]), ([3], ["Entry Blank"])]),
    ("ConsoleGetNumber cuts floats, asks again out of range, gives the range's low end for an empty line "
     "and the default with Canceled at the end of input",
     lambda: console_numbers_read("3.7\n42\n5\n\n"),
     ["a? b?", "Please enter a value between 1 and 10", "b? c? d? (3, 5, -5, False, 7, True)"]),
    ("without a prompt the console number readers keep their keywords and print no prompt",
     console_numbers_without_a_prompt, ["Please enter a value between 0 and 1", "(7, 0.5)"]),
    ("ConsoleBox and ConsoleSetFgColor raise for a non-str", console_refusals, [True, True]),
    ("SetDebug takes ints only, other numbers turn it off; SetDebugStr takes any case and short names",
     debug_levels, [(True, 4), (True, 0), (False, 0), (True, 5), (True, 4), (False, 4)]),
    ("a turtle's arc turns right around a centre on its right; negative radius and sweep curve left; "
     "the arc's end is not cut to whole pixels", turtle_circles,
     [([50.0, 50.0], 90.0), ([-50.0, -50.0], 90.0), ([50.0, -50.0], 270.0), ([35.36, 14.64], 45.0)]),
    ("a turtle's pen starts white and 2 wide, pauses after each step, and takes its line opacity from the "
     "colour only", turtle_pen, (True, True, (255, 0, 0), (0, 0, 128))),
    ("SetDefaultsFile refuses a non-str and loads again after DisableDefaults",
     lambda: in_own_program(DEFAULTS_AGAIN), "(0, True, 1, (255, 0, 0))"),
    # Pictures and numpy, Drawing state and colours, Controls and their methods
    ("ReadImageFile reads a str path; a Path or bytes path of the same file gives 0", image_paths_read,
     [True, False, False]),
    ("a successful ReadImageFile clears Canceled; one that gives 0 leaves it", canceled_after_reads,
     [(True, False), (0, True), (0, True)]),
    ("reversed=True shows row 0 at the top; LocX without LocY places at (0, 0)",
     lambda: (top_and_bottom(lambda w: corv.WindowDisplayBitmap(w, HALF_WHITE, reversed=True)),
              top_and_bottom(lambda w: corv.WindowDisplayBitmap(w, HALF_WHITE, Opt("LocX=200")))),
     ((True, False), (False, True))),
    ("WindowTransformBitmap shows the bottom row first; reversed shows row 0 at the top",
     lambda: [top_and_bottom(lambda w: corv.WindowTransformBitmap(w, 100, 100, HALF_WHITE, 0, 1, flag), 80, 90)
              for flag in (False, True)],
     [(False, True), (True, False)]),
    ("a background picture is drawn by WindowCls whatever its colour, at its size, until dropped; "
     "a Path warns", cls_picture, (WHITE, BLACK, (255, 0, 0), True, 1)),
    ("transforms move shapes, not text (angle= and opacity= too), Fast calls or pictures",
     lambda: [moved_by_transforms(draw) for draw in (
         lambda w: corv.WindowDrawRectangle(w, 0, 0, 40, 10, "white", False),
         lambda w: corv.WindowWriteXY(w, 10, 10, "Hello", font="Arial,20"),
         lambda w: corv.WindowWriteXY(w, 10, 10, "Hello", font="Arial,20", angle=10),
         lambda w: corv.WindowWriteXY(w, 10, 10, "Hello", font="Arial,20", opacity=255),
         lambda w: corv.WindowWrite(w, "Hello"),
         lambda w: corv.WindowDrawFilledRectangleFast(w, 0, 0, 40, 10, "white", None, 0),
         lambda w: corv.WindowDisplayBitmap(w, HALF_WHITE))],
     [True, False, False, False, False, False, False]),
    ("turns add up clockwise, a move after a turn goes along the turned axes, WindowCls keeps them",
     square_after_transforms, (141, 121, 149, 129)),
    ("the draw opacity replaces a colour's opacity, leaves Fast calls and text, and stops at 255",
     draw_opacity_reach, ([(100, 100, 100), (100, 100, 100), WHITE], True, 255)),
    ("a clip cuts WindowCls, shapes, Fast calls and text and resets the write position; a second clip is "
     "False and does not replace it", clip_reach, ((True, (0, 0), False), True)),
    ("WindowSetBgColor takes white for no colour; GetColor reads colour texts, white for a non-str",
     bg_and_colour_texts, (WHITE, [[255, 128, 0], [127, 0, 0], [255, 255, 255]])),
    ("an empty or non-str caption shows <invalid title>; ButtonSetText('') <invalid string>", button_captions,
     (["<invalid title>", "<invalid title>"], "<invalid string>")),
    ("_ButtonGroupGetText past the end names the index; a float index raises", lambda: in_own_program(GROUP_TEXTS),
     """('Two', "<invalid button value '7' received>", True)"""),
    ("SliderSetPosf on an integer slider sets a step; SliderGetPosf reads the position as set; "
     "SliderSetPos on a float slider sets a step", slider_positions, ((199.0, 100), (100, 500.0), (5, 5.025))),
    ("InputBoxSetText ignores a non-str; the numbers are those the text starts with", input_box_numbers,
     ("keep", [(12, 12.0), (3, 3.7)])),
    ("InputBoxGetMouseWheelValue is the last turn in notches; the wheel keeps to InputBoxSetRange", wheel_values,
     ([1, -2], "9")),
    ("Return outside the range, or on no number, shows Value out of Range and no ReturnPressed", range_boxes,
     [([], True), (["Value out of Range"], False), (["Value out of Range"], False),
      (["Value out of Range"], False)]),
    ("while the range box is up the window cannot be closed", closing_while_range_box_up,
     ("Value out of Range", False)),
    ("Escape in an input box raises no event", escape_raises_no_event, (False, "")),
    ("ComboboxClearList leaves ComboboxGetSelection as it was", combo_cleared, (0, 2)),
    ("any option object makes WindowNewCombobox print its title cell line", lambda: printed_lines(COMBO_WIDTH_PRINTS),
     ["Title Cell = -- -- 0 "]),
    ("TextWidgetWrite writes <invalid text> for an empty or non-str text", text_widget_invalid,
     ["<invalid text>", "<invalid text>"]),
    # Menus, dialogs, events and the mouse
    ("a menu path keeps the & of each item's text; WindowGetMenuItemID takes no id",
     lambda: menu_ids("&File[&New,Open]", ["&file:&new", "&FILE:open", "file:new", "&file:new", 5001]),
     [5001, 5002, "raises", "raises", "raises"]),
    ("entry dialogs and QuickButton closed by the close box answer with Canceled False; OK/Cancel sets it",
     dialogs_closed, [(7, False)] * 2 + [(2.5, False)] * 2 + [("abc", False)] * 2 + [(True, False)] * 2
     + [(False, True)] * 2),
    ("an empty entry gives the default unless nocancel; a text gives its leading number; GetString's default is a str",
     entries_given, [(3, False), (0.0, False), (5, False), ("", False), (12, False), ("", False)]),
    ("the message boxes, GetInteger and GetString read no opts= or option object; GetFloat reads its default there",
     dialog_options_outside_keywords,
     [row for row in [("Info Window Dialog", True), ("Info Window Dialog", True), ("Info Window Dialog", 1),
                      ("Window Dialog", True), ("Get Integer Dialog", 0), ("Get Float Dialog", 7.0),
                      ("Get String Dialog", "")] for _ in range(2)]),
    ("what sets, clears or leaves Canceled besides the dialogs", lambda: in_own_program(CANCELED_SET_CLEARED_OR_LEFT),
     str([(False, False), (True, True), (False, False), (True, False), (False, False), (True, False), (False, False),
          (False, False), (False, False), (True, True), (True, False)])),
    ("waits called from the event callback return at once; WindowGetEvent after its first call opens the box",
     lambda: in_own_program(WAITS_IN_THE_CALLBACK),
     "((False, False, 0, 0, 0, 5), True, ['CCorvWin -- WaitforEvent Error'])"),
    ("EventPending peeks only for True; WindowGetEvent ends on an event of another window",
     lambda: in_own_program(EVENTS_OF_ANY_WINDOW), "([(True, True), (True, False)], True, True)"),
    ("WaitCloseAny ends on a new window or a close (0); WaitPending and GetEvent when none is left but the panel",
     lambda: in_own_program(CLOSE_WAITS), "(['open'], True, ['open', 'click a', 'key', 'close a'], 0, 7, True, False)"),
    ("WaitPending with the dev panel alone waits until the user closes the panel by its close mark",
     lambda: in_own_program(PANEL_ALONE_WAIT), "(True, True, 0)"),
    ("VSyncWait is False once after the last window closed, the dev panel counting as one; WindowVSyncWait "
     "of a closed window always", lambda: in_own_program(VSYNC_AFTER_THE_LAST_CLOSE),
     "([[False, True, True], [True, True, True]], [False, False])"),
    ("TestCallback lets the function's exception through", error_through_test_callback, "from the function"),
    ("the click position of a right click; a click ends a drag; DragPrev; the wheel flag; the capture's answers",
     mouse_answers, (([70, 80], True), [[20, 20], [60, 20]], (1, False), [True, False, True, False, True, True, True])),
    ("a region's autodraw= and an every-entry style become the look of later entries of every region",
     lambda: in_own_program(REGION_LOOKS), "(True, [(0, 170, 170), (255, 0, 0)], (0, 255, 0), False)"),
    # Conventions, Windows and text, Shapes and lines
    ("every signature can be called with only the arguments it shows as required", signature_calls, "[]"),
    ("the one-argument calls raise TypeError for another count; SliderSetPos and _ButtonGroupGetText name "
     "an unrelated unpacking; four window calls raise IndexError given nothing", calls_without_arguments,
     ([], [("TypeError", "kelfibonacci_init expected at least 1 argument, got 0")] * 2, {"IndexError"})),
    ("slider, CopyBitmap and _ButtonGroupGetCheckedText calls answer for a wrong id without raising",
     ids_answered_without_raising, (0, False, False, 0, "<empty button text>")),
    ("a window that is gone: WindowClosing False, size [0, 0], its controls False, creators 0", gone_window,
     (False, [0, 0], False, 0, True)),
    ("numpy ints are taken by width=, at=, pensize= and as an arc's kind",
     numpy_ints_in_keywords_and_kinds, (0, 300, 0, 9, (255, 255, 255))),
    ("dialogs read a title and a default from keywords, not from opts= text", dialog_settings_from_opts,
     ["Info Window Dialog", "Window Dialog", 0, "Mine", 4]),
    ("headless, the calls that wait for the user wait for ever; ExitButton returns",
     lambda: in_own_program(HEADLESS_USER_WAITS), "[True, True, True] 0"),
    ("the drawing transforms leave text where it is; angle= turns it", text_and_transforms, (True, True)),
    ("text written with angle= or opacity= reads no markup and leaves the cursor", markup_with_angle_or_opacity,
     (True, False, False, (20, 40))),
    ("a line feed moves past the tallest text of its line, on the top line as on any other", writeln_heights,
     (True, True, True)),
    ("line segments: a count above the rows raises, below 0 draws nothing; a segment takes its end row's "
     "colour; colour rows must match; int16 points are refused", line_segments_counts_and_colours,
     (("AttributeError", "Location Array is smaller than the specified array size ('ArraySize')."), False,
      (0, 255, 0), "AttributeError", "AttributeError")),
    ("a second clip is refused until WindowResetClip; a clear is clipped", clipped_clears,
     (True, False, (0, 0, 255), (0, 0, 0), True)),
    ("WindowCls with keep True is radial and repeats; a clear's colours repeat without keep", clears_remembered,
     ((255, 0, 0), True, True, True, True)),
    ("WindowClsHold reads no colour pair text and no unknown name, without a warning", cls_hold_colours,
     (((255, 0, 0), (255, 0, 0)), (0, 255, 0), [])),
    ("realtime=, noautoupdate= and WindowSetBool show nothing until WindowUpdate; a new window shows drawing",
     update_modes, [(True, True), (False, True), (False, True), (False, True)]),
    ("noclose= keeps the window and WindowClosing False; a size below 1 is not given", no_close_window,
     (False, True, True, [1200, 800])),
    ("WindowSetWriteIndent moves the cursor on its line; WindowGetWindowWidth's outer must be True",
     text_settings, ((20, 30), 20, 320, True)),
    ("gradientcolor= ignores a colour name", gradient_colour_texts, [(False, False), (False, True)]),
    ("after a Restore the system menu maximizes a maximize= window again, with or without resizeok=",
     lambda: on_a_display(MAXIMIZE_AGAIN), "[(True, True), (True, True), [300, 200]]"),
    # Input box bounds and marked items
    ("an input box's range= compares float bounds as floats; a number outside the range reads 0",
     input_box_range_keyword,
     [(["Value out of Range"], 0.0), ([], 5.5), (["Value out of Range"], 0.0), ([], 5.5)]),
    ("an item marked [1] in added lines is selected by its place in the box", marked_items_added, 6),
    ("the canvas starts 5 pixels further with resizeok=True, 20 lower with a menu bar, at the corner "
     "with noborder=True", canvas_corners, [(103, 126), (103, 146), (108, 131), (100, 100)]),
    ("in an open menu a letter picks the item whose mnemonic it is, else its first letter",
     lambda: on_a_display(MENU_ITEM_LETTERS), "[5002, 5001]"),
    # Input box bounds, gone windows, region options, Fast points, headless buttons, colours of four
    ("with whole-number bounds an input box compares the whole part: 9.5 reads 9.5 in 1..9, 0.5 reads 0; "
     "float bounds refuse 9.5", whole_number_bounds, ([(9, 9.5), (0, 0.0)], (0, 0.0), [])),
    ("the creators on a window the user closed make their controls; on one that is gone they give 0, "
     "WindowGetMouseRegion raises and WindowNewTurtleShell gives a turtle that moves",
     creators_on_closed_and_gone_windows,
     ({name: True for name in WINDOW_CREATORS},
      dict({name: 0 for name in WINDOW_CREATORS}, WindowGetMouseRegion="AttributeError", WindowNewTurtleShell=True),
      (True, [0.0, 0.0], [10.0, 0.0]))),
    ("the DevControl creators on a panel that is gone give 0, DevControlBitmap True",
     lambda: in_own_program(DEV_CONTROLS_ON_A_GONE_PANEL), "[0, 0, 0, 0, 0, 0, 0, 0, True]"),
    ("boundbox= holds for the entries added after it until a call without it; bindtowindow= stays as given; "
     "MouseRegionSetPos ignores the box", region_bound_boxes, ([99, 49, 280, 69, 280], [250, 150], [199, 199, 260])),
    ("autodraw= of MouseRegionSetOptions restyles the entries there and later ones; a call without it keeps "
     "the look", region_restyled,
     ([((0, 170, 170), (0, 170, 170)), ((255, 0, 0), (0, 0, 0)), ((255, 0, 0), (0, 0, 0))], (255, 0, 0))),
    ("a Fast triangle's point is a list or tuple, not an array row; the Fast ellipse's ring is drawn in the "
     "colour", fast_points_and_ring, (["AttributeError", True, True], (255, 255, 0), (0, 0, 0), False)),
    ("headless, the message boxes answer with their first button",
     lambda: in_own_program(HEADLESS_FIRST_BUTTONS), "(True, True, True, 1)"),
    ("an opacity comes as a tuple or an array of four; a list of four and the Fast calls draw opaque",
     colours_of_four, ([(255, 0, 0), (128, 0, 0), (128, 0, 0), (128, 0, 0), (255, 0, 0), (128, 0, 0)], (255, 0, 0))),
    # Vector labels and caps
    ("a vector's label: its places along and across, pads, upside-down labels and labelup, labelangle, "
     "sizes and its white colour", label_places,
     {"default": (True, "above", "upright"),
      "along": ["left", "left center", "center", "right center", "right"],
      "across": ["above", "on", "below", "below"],
      "just=": True,
      "pads": [(20, 0, 20, 0)] * 3 + [(0, 20, 0, 20), (0, -10, 0, -10)],
      "leftward": ("below", "upside down", "below", "upright"),
      "upright lines": (True, True, True, True),
      "labelangle": (True, True, True, True),
      "sizes": (True, True, True, True, True),
      "colour": (255, 255, 255)}),
    ("a vector starts round and ends in an arrow; color=, opacity=, angle=, setcenter= and showcenter=",
     vector_caps_and_line,
     ([(97, 7, 3), (100, 7, 7), (100, 7, 7), (100, 7, 3)],
      [((0, 0, 255), (0, 0, 0)), ((128, 0, 0), (0, 0, 0)), ((255, 0, 0), (255, 0, 0)), ((0, 0, 0), (255, 0, 0)),
       ((0, 255, 255), (0, 0, 0))])),
    # Snapshots, and the programs written from the reference
    ("snapshots are named by number and title with other characters as _, cut to 40, back to front",
     lambda: in_own_program(SNAPSHOT_NAMES),
     str(["01-My_plot__2.png", "02-Caf__.png", "03-" + "A" * 40 + ".png", "04-top.png"])),
    ("WindowDrawGrid draws dark grey lines through the middle whatever the colours", grid_lines,
     [([20, 60, 100, 140, 180], [20, 60, 100], (42, 42, 42))] * 2),
    ("QuickForm's size= is its drawing window's; width= and height= are not read", lambda: in_own_program(QUICK_FORM_SIZES),
     str([([1480, 700], [1200, 700]), ([880, 400], [600, 400]), ([1480, 700], [1200, 700])])),
    ("gradientangle= turns the gradient clockwise from top to bottom", gradient_directions,
     [["top"], ["right"], ["bottom"]]),
    ("WinConsoleGetNumber's colours need wincolors=True; its width= counts above 90", console_boxes,
     [(7, (255, 255, 255)), (7, (255, 255, 0)), (7, 90), (7, 200)]),
    ("a new window's canvas is dark blue; fullscreen=True has no frame", new_window_defaults,
     ((20, 40, 121), (20, 40, 121), [300, 200], (300, 200))),
    ("a slider of range (20, 80) starts at 20; default= wins over an input box's text", control_defaults, (20, "keyword")),
    ("a float slider keeps the double given; default= and range= pass through single precision",
     float_slider_values, (0.60000002, 0.3, 0.3, 0.69999999, 0.2)),
    ("placed text reads colour tags as colours: centred whatever the tag", placed_with_colour_tags,
     [True, True, True]),
    ("a line feed moves past the tallest text of its line, a middle call's font= included",
     line_feed_after_a_large_middle_write, True),
    ("the toolkit's dev panel is kept inside a 1280-wide screen; DevSetLocation is kept as given",
     lambda: in_own_program_on_screen(PANEL_ON_A_SMALL_SCREEN, "1280x1024"), str((True, True, 100, (1100, 50)))),
    ("ConsoleGetFloat reads exponents and names its bounds as written", console_float_with_exponents,
     (True, "0.001")),
]


# The claims of later topics, each table in a module of its own.
CLAIMS += (keys_and_frames.ROWS + peeks_and_regions.ROWS + control_looks.ROWS + waits_and_turtle.ROWS
           + kinds_bounds_and_names.ROWS)


@pytest.mark.parametrize("claim, call, expected", CLAIMS, ids=[row[0] for row in CLAIMS])
def test_the_reference_says_what_the_module_does(claim, call, expected):
    assert call() == expected

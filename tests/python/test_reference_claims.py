"""The claims of docs/python.md that a program can check, each called as the reference shows and
compared with what the reference says it gives: one row per claim."""

import warnings

import numpy as np
import pytest

import _corvtest
import _pycorv as corv
from conftest import run_python
from windows import attribute_warnings, new_window


def drawn_at(window, x, y):
    corv.WindowUpdate(window)
    return _corvtest.Pixel(window, x, y)


def black_window(**keywords):
    window = new_window("reference", **keywords)
    corv.WindowCls(window, "black")
    return window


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

def in_own_program(code):
    """The last line a program of its own printed: for calls that leave top-level windows (forms,
    views and their zoom boxes, the toolkit's panel) which would cover the windows of later tests."""
    result = run_python("import warnings, numpy as np, _pycorv as corv, _corvtest\n" + code)
    assert result.returncode == 0, result.stderr
    return result.stdout.strip().splitlines()[-1]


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
small = np.zeros((120, 160, 3), np.uint8)
corv.ImgViewR(big, title="Big", size=(400, 300))
corv.ImgViewR(small, title="Small", size=(480, 360))
titles = {w["title"].split(" ")[0]: w["title"] for w in _corvtest.ListWindows() if w["visible"] and w["depth"] == 0}
print((titles["Big"], titles["Small"]))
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


def numpy_ints_refused():
    window = new_window("numbers")
    slider = corv.WindowNewSlider(window, "S", 10, 20, 100)
    box = corv.WindowNewInputBox(window, 10, 100, 100, 0, "5")
    results = [corv.SliderSetPos(slider, np.int64(5)), corv.InputBoxSetMouseWheel(box, np.int64(1))]
    for call in (lambda: corv.InputBoxSetRange(box, np.int64(1), np.int64(9)),
                 lambda: corv.InputBoxSetMin(box, np.int64(1)),
                 lambda: corv.WindowDrawLineFast(window, np.int64(0), 0, 9, 9, "red", 1)):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", AttributeError)
            try:
                results.append(call())
            except AttributeError:
                results.append("raises")
    return results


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


class Opt:
    def __init__(self, text):
        self._opt__text = text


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
    ("an image view's size= fits a larger picture and leaves a smaller one at 100%",
     lambda: in_own_program(IMAGE_VIEW_SIZE), "('Big (50%)', 'Small (100%)')"),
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
    ("numpy ints are refused by SliderSetPos, the input box numbers and Fast drawing", numpy_ints_refused,
     [False, 0, "raises", False, "raises"]),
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
]


@pytest.mark.parametrize("claim, call, expected", CLAIMS, ids=[row[0] for row in CLAIMS])
def test_the_reference_says_what_the_module_does(claim, call, expected):
    assert call() == expected

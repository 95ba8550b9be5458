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
    return _corvtest.ComboboxCue(box), _corvtest.HandleRect(_corvtest.ControlHandle(box))[2]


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
    ("an option object gives a combo box its title cell and width", combo_title_cell, ("Pick one", 120)),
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
    ("WindowPrintMenuItems shows the process window", lambda: in_own_program(PRINT_MENU_ITEMS),
     "([False], [True])"),
]


@pytest.mark.parametrize("claim, call, expected", CLAIMS, ids=[row[0] for row in CLAIMS])
def test_the_reference_says_what_the_module_does(claim, call, expected):
    assert call() == expected

"""Claims of docs/python.md on the words of the wrong-kind error, where a slider starts and the ends it
keeps to, the bounds an input box's wheel keeps to, number defaults, console colours in a pipe and
on a terminal, a quick form past the size limit, the names of snapshot files and shapes with far
points, each called as the reference shows and compared with what the reference says it gives."""

import os
import pty
import re
import subprocess
import sys

import numpy as np

import _corvtest
import _pycorv as corv
from claim_helpers import black_window, drawn_at, in_own_program, on_a_display
from conftest import MODULE_DIR, TEST_DIR, run_python
from windows import attribute_warnings


# ---- The wrong-kind error ----

def kind_words():
    """The kind each family's error names, given a button's id (a window's for the button call)."""
    window = black_window(width=200, height=100)
    button = corv.WindowNewButton(window, "B", 10, 10)
    calls = {
        "window": lambda x: corv.WindowCls(x, "black"),
        "image view": corv.ImgViewCloseWindow,
        "before/after view": corv.ImgBeforeAfterCloseWindow,
        "button": lambda x: corv.ButtonPressed(window),
        "button group": corv._ButtonGroupGetChecked,
        "text widget": lambda x: corv.TextWidgetWrite(x, "a"),
        "slider": corv.SliderGetPosf,
        "mouse region": lambda x: corv.MouseRegionGetLastSelected(x, 0),
        "combo box": corv.ComboboxGetSelection,
        "input box": corv.InputBoxGetText,
        "bitmap": corv.BitmapWidth,
        "list box": corv.ListboxGetSelection,
        "dev panel": lambda x: corv.DevControlButton(x, "B"),
        "colour selector": corv.ColorSelector_GetRGBValue,
        "colour wheel": corv.ColorWheel_GetRGBValue,
        "turtle": lambda x: corv.WinTurtleSetPos(x, 1, 1),
    }
    words = {}
    for family, call in calls.items():
        try:
            call(button)
            words[family] = None
        except IndexError as error:
            found = re.fullmatch(r"\w+\(\) --> Bad Control Type\.  Should be a (.+), but is something else\.",
                                 str(error))
            words[family] = found and found.group(1)
    return words


# ---- A quick form past the size limit ----

QUICK_FORMS_PAST_THE_LIMIT = """
import math
sizes = []
for size in [(math.inf, math.inf), (2**31 - 1, 100), (32488, 700), (32487, 700)]:
    main, drawing, panel = corv.QuickForm("", size=size)
    sizes.append((corv.WindowGetWindowSize(main), corv.WindowGetWindowSize(drawing)))
print(sizes)
"""


# ---- Where a slider starts ----

RANGES = [(-40, 100), (10, 20), (-20, -5), (-4.0, -1.0), (2.0, 5.0)]


def window_slider_starts():
    window = black_window(width=300, height=100)
    starts = []
    for low, high in RANGES:
        floats = isinstance(low, float)
        slider = corv.WindowNewSlider(window, "s", 10, 10, 200, range=(low, high), asfloat=floats)
        starts.append(corv.SliderGetPosf(slider) if floats else corv.SliderGetPos(slider))
    return starts


DEV_SLIDER_STARTS = f"""
starts = []
for low, high in {RANGES!r}:
    slider = corv.DevSlider("s", range=(low, high))
    starts.append(corv.SliderGetPosf(slider) if isinstance(low, float) else corv.SliderGetPos(slider))
print(starts)
"""
SLIDER_STARTS = [0, 10, -5, -1.0, 2.0]


# ---- The ends a slider keeps to ----

def reversed_and_float_ends():
    """An int slider ranged (100, 0): where it starts and what SliderSetPos answers and leaves for 50,
    100 and 120 (and SliderGetPosf), and whether its thumb is then at the left; a float slider ranged (1.0, 0.0): the values SliderSetPosf keeps
    and whether its thumb is drawn three quarters along the track for 0.25; an int slider ranged
    (2.5, 7.5) and (-7.5, -2.5): where it starts and how far SliderSetPos takes it each way."""
    window = black_window(width=300, height=200)
    reversed_int = corv.WindowNewSlider(window, "", 10, 10, 200, range=(100, 0))
    sets = [(corv.SliderSetPos(reversed_int, n), corv.SliderGetPos(reversed_int), corv.SliderGetPosf(reversed_int))
            for n in (50, 100, 120)]
    left = [x for x in range(10, 210) if drawn_at(window, x, 10 + 12)[2] > 200]
    thumb_at_the_left = max(left) < 40
    reversed_float = corv.WindowNewSlider(window, "", 10, 50, 200, range=(1.0, 0.0), asfloat=True)
    kept = [corv.SliderSetPosf(reversed_float, x) for x in (1.5, -1.0, 0.25)]
    thumb = [x for x in range(10, 210) if drawn_at(window, x, 50 + 12)[2] > 200]
    near_three_quarters = abs((sum(thumb) / len(thumb) - 19) / 182 - 0.75) < 0.05
    cut = []
    for ends in ((2.5, 7.5), (-7.5, -2.5)):
        slider = corv.WindowNewSlider(window, "", 10, 90, 200, range=ends)
        start = corv.SliderGetPos(slider)
        corv.SliderSetPos(slider, -100)
        low = corv.SliderGetPos(slider)
        corv.SliderSetPos(slider, 100)
        cut.append((start, low, corv.SliderGetPos(slider)))
    return (corv.SliderGetPos(reversed_int), thumb_at_the_left), sets, kept, near_three_quarters, cut


# ---- Console colours ----

CONSOLE_PROGRAM = """
import _pycorv as corv
corv.ConsoleWrite("{r}red{} plain\\n")
corv.ConsoleSetFgColor("green")
corv.ConsoleBox("boxed", "yellow", "blue")
"""


def console_in_a_pipe_and_on_a_terminal():
    """What a program writing in red, setting the colour and writing a box sends into a pipe, and
    whether on a terminal its red comes as a colour code."""
    piped = run_python(CONSOLE_PROGRAM).stdout
    main, side = pty.openpty()
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    program = subprocess.Popen([sys.executable, "-c", CONSOLE_PROGRAM], stdin=subprocess.DEVNULL, stdout=side,
                               stderr=subprocess.DEVNULL, env=environment)
    os.close(side)
    shown = b""
    while True:
        try:
            chunk = os.read(main, 4096)
        except OSError:  # the terminal's last writer is gone
            break
        if not chunk:
            break
        shown += chunk
    os.close(main)
    program.wait(60)
    return piped, b"\x1b[0;91;49mred" in shown


# ---- The wheel's bounds ----

def wheel_then_range(low, high, range_first=False, start="5"):
    """InputBoxSetMouseWheel(b, 1), then InputBoxSetRange(b, low, high) (or the other way round): the
    texts 8 notches up and 16 down from the start go through, one notch at a time."""
    window = black_window(width=300, height=100)
    box = corv.WindowNewInputBox(window, 20, 20, 200)
    if range_first:
        corv.InputBoxSetRange(box, low, high)
    corv.InputBoxSetMouseWheel(box, 1)
    if not range_first:
        corv.InputBoxSetRange(box, low, high)
    corv.InputBoxSetText(box, start)
    texts = []
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
    for delta in [-120] * 8 + [120] * 16:  # a notch toward the user steps up
        _corvtest.Wheel(delta)
        _corvtest.WaitIdle()
        texts.append(corv.InputBoxGetText(box))
    return texts


# ---- Number defaults ----

NUMBER_DEFAULTS = [30, 12.6, 1e-9, 1.23456789]


def number_default_texts():
    """The text of an input box and a dev input box given each number as default=, what GetFloat and
    WindowGetFloat show and answer (headless: OK on the text shown), and what ConsoleGetFloat returns
    for an empty line."""
    window = black_window(width=300, height=100)
    boxes = [corv.InputBoxGetText(corv.WindowNewInputBox(window, 20, 20, 200, default=value))
             for value in NUMBER_DEFAULTS]
    dialogs = []
    for value in NUMBER_DEFAULTS:
        answer = corv.GetFloat("?", default=value)
        dialogs.append((_corvtest.Dialogs()[-1]["entry"], answer, corv.WindowGetFloat(window, "?", default=value)))
    return boxes, dialogs


# Standard input is at its end here: ConsoleGetFloat returns its default at once.
DEV_AND_CONSOLE_DEFAULTS = f"""
texts = [corv.InputBoxGetText(corv.DevInputBox("n", default=value)) for value in {NUMBER_DEFAULTS!r}]
read = [corv.ConsoleGetFloat("n? ", default=value) for value in (0.1, 12.6)]
print()  # the prompts end no line
print([texts, read])
"""


def input_box_start_texts():
    """The start text of a box given it by position, then by a `text=` keyword (and its warnings)."""
    window = black_window(width=300, height=100)
    by_position = corv.WindowNewInputBox(window, 20, 20, 200, 0, "5")
    by_keyword, said = attribute_warnings(lambda: corv.WindowNewInputBox(window, 20, 50, 200, text="5"))
    return corv.InputBoxGetText(by_position), corv.InputBoxGetText(by_keyword), said


# ---- Snapshot names ----

def snapshot_names(lines):
    """A program of the lines given, run with a snapshot folder: it prints the files' names sorted."""
    return f"""
import os, subprocess, sys, tempfile
folder = tempfile.mkdtemp()
program = {chr(10).join(["import _pycorv as corv, _corvtest", *lines])!r}
subprocess.run([sys.executable, "-c", program], check=True, capture_output=True,
               env=dict(os.environ, CORV_SNAPSHOT_DIR=folder))
names = sorted(os.listdir(folder))
print(names if len(names) < 10 else [len(names), names[0], names[-1]])
"""


HUNDRED_WINDOWS = snapshot_names(["for i in range(100): corv.NewWindow('w%d' % i, width=60, height=40)"])
# On a display: the first of three windows brought to the front by a click before the program ends.
CLICKED_FORWARD = snapshot_names([
    "import time",
    "first = corv.NewWindow('first', width=200, height=150, at=(400, 400))",
    "corv.NewWindow('second', width=200, height=150, at=(300, 300))",
    "corv.NewWindow('third', width=200, height=150, at=(200, 200))",
    "(hwnd,) = [w['hwnd'] for w in _corvtest.ListWindows() if w['title'] == 'first']",
    "front = lambda: [w['title'] for w in _corvtest.ListWindows() if w['depth'] == 0 and w['visible']][0]",
    "for attempt in range(50):  # until the display has the window and takes the click",
    "    _corvtest.XFlush(hwnd); time.sleep(0.1)",
    "    _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 150, 120))",
    "    _corvtest.XFlush(hwnd); time.sleep(0.1)",
    "    if front() == 'first': break",
    "assert front() == 'first'",
])

# ---- Far points ----

def far_shapes():
    """The colour at the centre of a 50 x 50 window of: a line down to 1e8, a rectangle 1e7 wide, a
    triangle with a corner at y = 1e8, the edge of a circle of radius 1e8 through the centre, the same
    of radius 2e12 (past 2^40: left out), and a fast line from x = -2e9 to 2e9."""
    window = black_window(width=50, height=50)
    shapes = [
        lambda: corv.WindowDrawLine(window, 25, 0, 25, 1e8, "red"),
        lambda: corv.WindowDrawRectangle(window, 0, 0, 1e7, 1e7, "red", False),
        lambda: corv.WindowDrawTriangle(window, (0, 0), (50, 0), (25, 1e8), "red", False),
        lambda: corv.WindowDrawCircle(window, 25, 25 + 1e8, 1e8, "red", True, pensize=3),
        lambda: corv.WindowDrawCircle(window, 25, 25 + 2e12, 2e12, "red", True, pensize=3),
        lambda: corv.WindowDrawLineFast(window, -2 * 10**9, 25, 2 * 10**9, 25, "red", 1),
    ]
    seen = []
    for draw in shapes:
        corv.WindowCls(window, "black")
        draw()
        seen.append(drawn_at(window, 25, 25))
    return seen


def exact_far_shapes():
    """Which of these show in a 50 x 50 window where their exact shapes do: a line to y = -4.8e43 (past
    3.4e38) at x = 25; a list triangle (0, 0), (0, 10), (4e9, 2e9) across x = 25 between y = 12.5 and
    22.5, and the same with ints past the 32-bit range; a line y = x / 2 from ends 1e300 out; a circle of radius 1e9 whose edge is x = 25; a fast
    circle of radius 1.5e9 whose edge is x = 25; a mitred 14-degree vertex 50 pixels above the window
    (pen 20, far ends), whose point reaches y = 32; a box from y = -1e12 to 3e9, red to blue (blue at
    the window)."""
    window = black_window(width=50, height=50)
    far = 1e8 * np.array([(-np.sin(np.radians(7)), -np.cos(np.radians(7))), (0, 0),
                          (np.sin(np.radians(7)), -np.cos(np.radians(7)))]) + (25, -50)
    shapes = [
        (lambda: corv.WindowDrawLine(window, 25, 60, 45, -4.8e43, "red", pensize=3), [(25, 25)],
         [(29, 25)]),
        (lambda: corv.WindowDrawPolygon(window, [(0, 0), (0, 10), (4e9, 2e9)], "red", 1), [(25, 17)],
         [(25, 26)]),
        (lambda: corv.WindowDrawPolygon(window, [(0, 0), (0, 10), (4_000_000_000, 2_000_000_000)], "red", 1),
         [(25, 17)], [(25, 26)]),
        (lambda: corv.WindowDrawLine(window, -1e300, -0.5e300, 1e300, 0.5e300, "red", pensize=3), [(40, 20)],
         [(40, 26)]),
        (lambda: corv.WindowDrawCircle(window, 25 + 1e9, 25, 1e9, "red", False), [(27, 25)], [(23, 25)]),
        (lambda: corv.WindowDrawCircleFast(window, 24 + 1_500_000_000, 24, 1_500_000_000, "red", 1),
         [(25, 25)], [(26, 25)]),
        (lambda: corv.WindowDrawPolygon(window, far, "red", 10, pensize=20), [(25, 20)], [(25, 40)]),
    ]
    seen = []
    for draw, red, black in shapes:
        corv.WindowCls(window, "black")
        draw()
        seen.append([drawn_at(window, x, y) for x, y in red + black])
    corv.WindowCls(window, "black")
    corv.WindowDrawRectangle(window, 0, -1e12, 50, 1e12 + 3e9, "red,blue", False)
    r, g, b = drawn_at(window, 25, 25)
    seen.append(r < 5 and b > 250)
    return seen


def line_gaps():
    """What a 160 x 150 window shows on the first segment of rows (20, 20), (60, 75), (100, NaN),
    (20, 130) and on the segment from (60, 75) to (20, 130) the data does not hold: drawn by
    WindowDrawLineSegments, by WindowDrawLineTo point by point, and as WindowDrawPolygon's connected
    lines (left out whole)."""
    window = black_window(width=160, height=150)
    rows = [(20, 20), (60, 75), (100, np.nan), (20, 130)]
    def by_lines():
        corv.WindowDrawLineToEx(window, True, *rows[0])
        for x, y in rows[1:]:
            corv.WindowDrawLineTo(window, x, y, "red", pensize=3)
    calls = [lambda: corv.WindowDrawLineSegments(window, np.array(rows), None, 0, 3, "red"), by_lines,
             lambda: corv.WindowDrawPolygon(window, np.array(rows), "red", 10, pensize=3)]
    seen = []
    for draw in calls:
        corv.WindowCls(window, "black")
        draw()
        seen.append((drawn_at(window, 40, 47), drawn_at(window, 40, 102)))
    return seen


ROWS = [
    ("the wrong-kind error names windows, views, buttons, groups, text widgets, sliders and regions; the "
     "other kinds say <<Unknown>>", kind_words, {
         "window": "Window", "image view": "ImageView", "before/after view": "BeforeAfterImage",
         "button": "Button", "button group": "ButtonGroup", "text widget": "TextWidget", "slider": "Slider",
         "mouse region": "WindowMouseRegion", "combo box": "<<Unknown>>", "input box": "<<Unknown>>",
         "bitmap": "<<Unknown>>", "list box": "<<Unknown>>", "dev panel": "<<Unknown>>",
         "colour selector": "<<Unknown>>", "colour wheel": "<<Unknown>>", "turtle": "<<Unknown>>"}),
    ("a slider without default= starts at 0 held inside its range", window_slider_starts, SLIDER_STARTS),
    ("a dev slider without default= starts at 0 held inside its range",
     lambda: in_own_program(DEV_SLIDER_STARTS), str(SLIDER_STARTS)),
    ("a quick form past the size limit keeps the 1200 x 800 it is made at",
     lambda: in_own_program(QUICK_FORMS_PAST_THE_LIMIT),
     str([([1200, 800], [920, 800])] * 3 + [([32767, 700], [32487, 700])])),
    ("the wheel keeps to a range set after it", lambda: wheel_then_range(1, 9),
     [str(n) for n in [6, 7, 8, 9, 9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1]]),
    ("an input box's text is given by position; text= is an unknown keyword", input_box_start_texts,
     ("5", "", ['NewInputBox(): Do not recognize keyword "text"'])),
    ("a whole-number step keeps to the whole numbers inside float bounds", lambda: wheel_then_range(1.5, 8.5),
     [str(n) for n in [6, 7, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]]),
    ("a whole-number step keeps to the whole numbers inside float bounds set before the wheel",
     lambda: (wheel_then_range(1.5, 8.5, range_first=True), wheel_then_range(-8.5, -1.5, True, "-5")),
     ([str(n) for n in [6, 7, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]],
      [str(n) for n in [-4, -3, -2, -2, -2, -2, -2, -2, -3, -4, -5, -6, -7, -8, -8, -8, -8, -8, -8, -8, -8, -8,
                        -8, -8]])),
    ("with no whole number inside float bounds a whole-number notch leaves the text",
     lambda: (wheel_then_range(2.2, 2.8), wheel_then_range(2.2, 2.8, range_first=True)), (["5"] * 24, ["5"] * 24)),
    ("a number default= is the number given: a box writes it with 8 decimals or more, the float dialogs "
     "show and answer it as given", number_default_texts,
     (["30.00000000", "12.60000000", "0.000000001", "1.23456789"],
      [("30", 30.0, 30.0), ("12.6", 12.6, 12.6), ("1e-09", 1e-9, 1e-9), ("1.23456789", 1.23456789, 1.23456789)])),
    ("a dev input box writes a number default as an input box does; ConsoleGetFloat returns it as given",
     lambda: in_own_program(DEV_AND_CONSOLE_DEFAULTS),
     str([["30.00000000", "12.60000000", "0.000000001", "1.23456789"], [0.1, 12.6]])),
    ("an int slider ranged (100, 0) stays at 0 while SliderSetPos answers True; a float slider takes its "
     "ends in either order; an int slider cuts float bounds toward zero", reversed_and_float_ends,
     ((0, True), [(True, 0, 50.0), (True, 0, 100.0), (True, 0, 120.0)], [1.0, 0.0, 0.25], True,
      [(2, 2, 7), (-2, -7, -2)])),
    ("console colours reach a terminal; a pipe gets the text without them", console_in_a_pipe_and_on_a_terminal,
     ("red plain\n boxed \n", True)),
    ("snapshot numbers have three digits from 100 windows", lambda: in_own_program(HUNDRED_WINDOWS),
     str([100, "001-w0.png", "100-w99.png"])),
    ("snapshot numbers follow the order made when a click brought another window forward",
     lambda: on_a_display(CLICKED_FORWARD), str(["01-first.png", "02-second.png", "03-third.png"])),
    ("straight shapes are cut in double precision: past the float range, past the int range in a list, "
     "from ends 1e300 out, a miter's point, a gradient over the whole shape; circles, fast ones too, "
     "placed by their doubles", exact_far_shapes, [[(255, 0, 0), (0, 0, 0)]] * 7 + [True]),
    ("a row or point that is no number breaks a line drawn one by one; connected lines are left out whole",
     line_gaps, [((255, 0, 0), (0, 0, 0))] * 2 + [((0, 0, 0), (0, 0, 0))]),
    ("straight shapes past the range and curves within 2^40 draw the part in the window", far_shapes,
     [(255, 0, 0)] * 4 + [(0, 0, 0), (255, 0, 0)]),
]


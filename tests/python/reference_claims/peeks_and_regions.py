"""Claims of docs/python.md on peek arguments, SysSubmitTypes, ColorSelector_DisableClose,
MouseRegionAutoDraw, the entry numbers of a mouse region and ListboxSetSelection: one row per claim."""

import _corvtest
import _pycorv as corv
from claim_helpers import error_of, in_own_program
from windows import new_window


# ---- Peek arguments ----

PEEK_SET_UP = """
from pycorv_standin import RgbColor
window = corv.NewWindow("peek", width=480, height=320)
handle = _corvtest.WindowHandle(window)
idle = _corvtest.WaitIdle
def child(title):
    return next(w["hwnd"] for w in _corvtest.ListWindows() if w["parent"] == handle and w["title"] == title)
group = _corvtest.RadioGroup(window, "choices", ["red", "green", "blue"])
presses = iter(["green", "blue"] * 10)                  # each press changes the checked button
listbox = corv.WindowNewListbox(window, 250, 10, "red\\ngreen\\nblue", width=150, height=200)
picks = iter([0, 1, 2] * 10)
def double_click():
    box = _corvtest.ControlHandle(listbox)
    left, top, right, bottom = _corvtest.ListItemRect(box, next(picks))
    _corvtest.DoubleClick(box, (left + right) // 2, (top + bottom) // 2)
    idle()
box = corv.WindowNewInputBox(window, 20, 280, 150)
def press_return():
    corv.InputBoxSetText(box, "5")
    _corvtest.Click(_corvtest.ControlHandle(box), 5, 5)
    idle()
    _corvtest.PressKey(0x0D)
    idle()
combo = corv.WindowNewCombobox(window, 250, 230, "a\\nb\\nc\\nd\\ne")
def pick_in_combo():
    corv.ComboboxSetSelection(combo, 0)
    _corvtest.Click(_corvtest.ControlHandle(combo), 5, 5)
    idle()
    _corvtest.PressKey(0x28)
    idle()
other = corv.NewWindow("takes the capture", width=100, height=80, at=(600, 50))
def lose_capture():
    corv.WindowCaptureRelease(other)
    corv.WindowCaptureMouse(window)
    corv.WindowCaptureMouse(other)
    idle()
CALLS = {
    "_ButtonGroupPressed": (lambda *a: corv._ButtonGroupPressed(group, *a),
                            lambda: (_corvtest.Click(child(next(presses)), 5, 5), idle())),
    "ListboxItemSelected": (lambda *a: corv.ListboxItemSelected(listbox, *a), double_click),
    "InputBoxReturnPressed": (lambda *a: corv.InputBoxReturnPressed(box, *a), press_return),
    "ComboboxItemSelected": (lambda *a: corv.ComboboxItemSelected(combo, *a), pick_in_combo),
    "WindowMouseClicked": (lambda *a: corv.WindowMouseClicked(window, *a),
                           lambda: (_corvtest.Click(handle, 200, 250), idle())),
    "WindowMouseDragEnded": (lambda *a: corv.WindowMouseDragEnded(window, *a),
                             lambda: (_corvtest.DragClient(handle, 20, 250, 60, 20), idle())),
    "WindowCaptureReleased": (lambda *a: corv.WindowCaptureReleased(window, *a), lose_capture),
}
def kept(name, argument):
    '''Whether the flag is still set after a read given the argument.'''
    read, raise_event = CALLS[name]
    read()
    raise_event()
    assert read(argument) is True
    return read()
"""

PEEK_BY_SAMPLE_OR_NAME = PEEK_SET_UP + """
Named = type("__typePeekEvent", (), {})
class Sample:
    pass
class Derived(Sample):
    pass
before = kept("_ButtonGroupPressed", Named())
assert corv.SysSubmitTypes(RgbColor, Sample()) is True
print(({name: (kept(name, Sample()), kept(name, Named())) for name in CALLS},
       kept("_ButtonGroupPressed", Derived()), before))
"""


def peeks_by_sample_or_by_name():
    """({call: (a submitted sample of a class with another name peeks, an unsubmitted object of a class
    named __typePeekEvent peeks)}, an object of a subclass of the sample's peeks _ButtonGroupPressed,
    a peek object peeked it before any sample was submitted)."""
    return in_own_program(PEEK_BY_SAMPLE_OR_NAME)


NONE_SUBMITTED = PEEK_SET_UP + """
class Sample:
    pass
with warnings.catch_warnings(record=True) as said:
    warnings.simplefilter("always")
    answers = (corv.SysSubmitTypes(RgbColor, None, None), corv.SysSubmitTypes(RgbColor, Sample(), 5))
corv.SysSetEventCallback(lambda value: 2)
corv.ComboboxSetSelection(combo, None)
print((answers, len(said), kept("_ButtonGroupPressed", None), kept("_ButtonGroupPressed", Sample()),
       kept("ListboxItemSelected", None), corv.ComboboxGetSelection(combo)))
"""


def none_submitted():
    """(both SysSubmitTypes answers, warnings, None then peeks _ButtonGroupPressed, the later sample
    does not, None does not peek the list box, None read as a number through the converter)."""
    return in_own_program(NONE_SUBMITTED)


FAILING_CONVERTER = """
window = corv.NewWindow("converter", width=120, height=80)
corv.WindowCls(window, "black")
read = []
def converter(value):
    read.append(value)
    raise ValueError("not a number I know")
corv.SysSubmitTypes(None, None, -1)
corv.SysSetEventCallback(converter)
try:
    corv.WindowDrawLine(window, 10.5, 10.5, 100, 70, "red")
    error = None
except ValueError as e:
    error = str(e)
corv.WindowUpdate(window)
print((error, read, max(_corvtest.Pixels(window)[2])))
"""


def failing_converter():
    """(the error WindowDrawLine raised, the numbers the converter was given, the brightest byte of
    the window): its last two numbers go through a converter that raises."""
    return in_own_program(FAILING_CONVERTER)


def failing_getters():
    """The errors of a colour object whose red raises, of a point list whose item's __index__ raises,
    and the colour read from a colour object that lacks red."""
    class Raising:
        def __index__(self):
            return 1 // 0
    colour = type("RgbColor", (), {"red": property(lambda self: 1 // 0), "green": 2, "blue": 3})
    lacking = type("RgbColor", (), {"green": 2, "blue": 3})
    window = new_window("getters")
    return (error_of(lambda: corv.WindowSetFgColor(window, colour())),
            error_of(lambda: corv.WindowDrawPolygon(window, [(1, 2), (Raising(), 5), (9, 9)], "red", 0)),
            _corvtest.ConvertRgbColor((9, 9, 9), lacking()))


# ---- Colour selectors ----

DISABLE_CLOSE = """
def made(make):
    before = {w["hwnd"] for w in _corvtest.ListWindows()}
    tool = make()
    _corvtest.WaitIdle()
    return tool, [w for w in _corvtest.ListWindows() if w["hwnd"] not in before]
def visible(hwnd):
    return next(w for w in _corvtest.ListWindows() if w["hwnd"] == hwnd)["visible"]
def closed_with(*flags, **keywords):
    '''A selector of its own window given each flag in turn, then its close box: (the last answer,
    the window still shown, WindowClosed, CancelPressed, WindowClosed again).'''
    selector, windows = made(lambda: corv.ColorSelector(None, **keywords))
    dialog = next(w["hwnd"] for w in windows if w["depth"] == 0)
    answer = None
    for flag in flags:
        answer = corv.ColorSelector_DisableClose(selector, flag)
    _corvtest.PressCloseHandle(dialog)
    _corvtest.WaitIdle()
    return (answer, visible(dialog), corv.ColorSelector_WindowClosed(selector),
            corv.ColorSelector_CancelPressed(selector), corv.ColorSelector_WindowClosed(selector))
flags = {"none": (), "True": (True,), "1": (1,), "-1": (-1,), "None": (None,), "no": ("no",),
         "0.0": (0.0,), "0": (0,), "False": (False,), "np0": (np.int64(0),), "True, 0": (True, 0)}
closes = {name: closed_with(*given) for name, given in flags.items()}
closes["noclose=True"] = closed_with(noclose=True)
user_closed = corv.NewWindow("user closed", width=400, height=300)
on_closed, _ = made(lambda: corv.WindowColorSelector(user_closed, None, at=(10, 10)))
_corvtest.PressClose(user_closed)
_corvtest.WaitIdle()
gone = corv.NewWindow("gone", width=400, height=300)
on_gone, _ = made(lambda: corv.WindowColorSelector(gone, None, at=(10, 10)))
_corvtest.DestroyWindow(gone)
_corvtest.WaitIdle()
print((closes, corv.WindowClosing(user_closed), corv.ColorSelector_DisableClose(on_closed, True),
       corv.ColorSelector_DisableClose(on_gone, True)))
"""


def disable_close():
    return in_own_program(DISABLE_CLOSE)


LEFT_UP, CLOSES = (True, True, True, True, False), (True, False, True, True, False)


# ---- Mouse regions ----

def region_of_three(window, **keywords):
    region = corv.WindowGetMouseRegion(window, **keywords)
    for x in (50, 150, 250):
        corv.MouseRegionAddPoint(region, x, 60, 10, 10, True)
    return region


def builtin_look_again(region):
    """A style given to a region is every region's default from then on: the built-in one comes
    back, for the regions of later tests."""
    corv.MouseRegionSetAutoDraw(region, "not an index", "")


def autodrawn(index):
    """(MouseRegionAutoDraw's answer, which of three red entries show on a black canvas)."""
    window = new_window("autodraw", width=300, height=120)
    corv.WindowCls(window, "black")
    region = region_of_three(window, autodraw="color=red")
    try:
        answer = corv.MouseRegionAutoDraw(region, index)
        corv.WindowUpdate(window)
        return answer, [_corvtest.Pixel(window, x, 60) == (255, 0, 0) for x in (50, 150, 250)]
    finally:
        builtin_look_again(region)


def autodraw_indexes():
    return {repr(index): autodrawn(index) for index in (None, 1.0, -1, -7, 0, 2, 3, 100)}


def autodraw_skips_hidden():
    window = new_window("autodraw", width=300, height=120)
    corv.WindowCls(window, "black")
    region = region_of_three(window, autodraw="color=red")
    try:
        corv.MouseRegionSetAutoDraw(region, 1, "hide")
        corv.MouseRegionAutoDraw(region, -1)
        corv.WindowUpdate(window)
        return [_corvtest.Pixel(window, x, 60) == (255, 0, 0) for x in (50, 150, 250)]
    finally:
        builtin_look_again(region)


def autodraw_after_the_window():
    """(AutoDraw on a region whose window the user closed, the errors once the window is gone)."""
    closed = new_window("closed by the user")
    region = region_of_three(closed)
    _corvtest.PressClose(closed)
    _corvtest.WaitIdle()
    after_close = (corv.WindowClosing(closed), corv.MouseRegionAutoDraw(region, None))
    gone = new_window("gone")
    region = region_of_three(gone)
    _corvtest.DestroyWindow(gone)
    return after_close, error_of(lambda: corv.MouseRegionAutoDraw(region, None)), \
        error_of(lambda: corv.MouseRegionAutoDraw(region, 0))


def press(window, region, x, y):
    handle = _corvtest.WindowHandle(window)
    _corvtest.MoveMouseTo(handle, x, y)
    _corvtest.MouseDown()
    _corvtest.WaitIdle()
    corv.MouseRegionUpdatePoints(region, 0)
    _corvtest.MouseUp()
    _corvtest.WaitIdle()
    corv.MouseRegionUpdatePoints(region, 0)


def entry_numbers_and_reset():
    """(first items of GetPoint after a press drew entry 0 on top, the drawing order then, the
    reset's answer, count and last selection after it, GetPoint of a point and of a rectangle added
    after it, GetRegion's first item for the rectangle)."""
    window = new_window("numbers", width=300, height=120)
    region = region_of_three(window)
    press(window, region, 50, 60)
    numbers = [corv.MouseRegionGetPoint(region, i)[0] for i in range(3)]
    order = [corv.MouseRegionGetDisplayIndex(region, i) for i in (-1, 1, 2, 0)]
    reset = (corv.MouseRegionResetPoints(region, 0), corv.MouseRegionGetNumIndexes(region, 0),
             corv.MouseRegionGetLastSelected(region, 0))
    corv.MouseRegionAddPoint(region, 20, 20, 5, 5, True)
    corv.MouseRegionAddPoint(region, 80, 30, 10, 8, False)
    return (numbers, order, reset, corv.MouseRegionGetPoint(region, 0), corv.MouseRegionGetPoint(region, 1),
            corv.MouseRegionGetRegion(region, 1)[0])


# ---- List boxes ----

def highlighted(listbox):
    """The item shown highlighted (None: none), told from the box's empty part below its items."""
    _corvtest.WaitIdle()
    handle = _corvtest.ControlHandle(listbox)
    rects = [_corvtest.ListItemRect(handle, i) for i in range(3)]
    plain = _corvtest.WindowPixel(handle, rects[0][2] - 5, rects[2][3] + 20)
    lit = [i for i, (left, top, right, bottom) in enumerate(rects)
           if _corvtest.WindowPixel(handle, right - 5, (top + bottom) // 2) != plain]
    return lit[0] if len(lit) == 1 else lit or None


def set_selection_steps():
    """(index, answer, item highlighted) after each index in turn from item 1 highlighted, and
    ListboxGetSelection then (the user double-clicked item 2 first)."""
    window = new_window("lists", width=300, height=260)
    listbox = corv.WindowNewListbox(window, 10, 10, "red\ngreen\nblue", width=150, height=200)
    handle = _corvtest.ControlHandle(listbox)
    left, top, right, bottom = _corvtest.ListItemRect(handle, 2)
    _corvtest.DoubleClick(handle, (left + right) // 2, (top + bottom) // 2)  # the user picks item 2
    _corvtest.WaitIdle()
    corv.ListboxSetSelection(listbox, 1)
    steps = []
    for index in (-1, 2, 3, 99, -2, -5, "x", 1.9, None, 1):  # each from the highlight the one before left
        steps.append((index, corv.ListboxSetSelection(listbox, index), highlighted(listbox)))
    return steps, corv.ListboxGetSelection(listbox)


def set_selection_answers():
    """(an empty box, a box on a window the user closed, on a window that is gone)."""
    empty = corv.WindowNewListbox(new_window("empty"), 10, 10, "")
    closed = new_window("closed")
    on_closed = corv.WindowNewListbox(closed, 10, 10, "a\nb")
    _corvtest.PressClose(closed)
    _corvtest.WaitIdle()
    gone = new_window("gone")
    on_gone = corv.WindowNewListbox(gone, 10, 10, "a\nb")
    _corvtest.DestroyWindow(gone)
    return (corv.ListboxSetSelection(empty, 0), corv.ListboxSetSelection(empty, -1),
            corv.ListboxSetSelection(on_closed, 1), corv.ListboxSetSelection(on_gone, 1),
            corv.ListboxSetSelection(on_gone, -1))


ROWS = [
    ("_ButtonGroupPressed peeks for the submitted sample's type alone; the list, combo and input boxes' "
     "and the mouse calls for an object whose class is named __typePeekEvent",
     peeks_by_sample_or_by_name,
     str(({"_ButtonGroupPressed": (True, False), "ListboxItemSelected": (False, True),
           "InputBoxReturnPressed": (False, True), "ComboboxItemSelected": (False, True),
           "WindowMouseClicked": (False, True), "WindowMouseDragEnded": (False, True),
           "WindowCaptureReleased": (False, True)}, False, False))),
    ("None given to SysSubmitTypes takes the slot: None then peeks _ButtonGroupPressed and reads through "
     "the converter; a later sample is refused without a word",
     none_submitted, str(((True, True), 0, True, False, False, 2))),
    ("A converter that raises ends the call at that number: the call raises its exception, no later "
     "number is read and nothing is drawn",
     failing_converter, str(("not a number I know", [100], 0))),
    ("A getter or __index__ that raises while an argument is read ends the call with its exception; an "
     "attribute the object lacks is only absent",
     failing_getters,
     (("ZeroDivisionError", "integer division or modulo by zero"),
      ("ZeroDivisionError", "integer division or modulo by zero"), (0, 2, 3))),
    ("ColorSelector_DisableClose: the close box then leaves the window up and still sets WindowClosed and "
     "CancelPressed; an int's truth value, anything else True; False once the window is gone",
     disable_close,
     str(({"none": (None, False, True, True, False), "True": LEFT_UP, "1": LEFT_UP, "-1": LEFT_UP,
           "None": LEFT_UP, "no": LEFT_UP, "0.0": LEFT_UP, "0": CLOSES, "False": CLOSES, "np0": CLOSES,
           "True, 0": CLOSES, "noclose=True": (None, True, True, True, False)}, True, True, False))),
    ("MouseRegionAutoDraw draws every entry for a negative index or a non-int, one entry for its index, "
     "nothing (and True) for an index that names none",
     autodraw_indexes,
     {"None": (True, [True] * 3), "1.0": (True, [True] * 3), "-1": (True, [True] * 3),
      "-7": (True, [True] * 3), "0": (True, [True, False, False]), "2": (True, [False, False, True]),
      "3": (True, [False] * 3), "100": (True, [False] * 3)}),
    ("MouseRegionAutoDraw skips the entries styled hide", autodraw_skips_hidden, [True, False, True]),
    ("MouseRegionAutoDraw works after the user closed the window and raises AttributeError once it is gone",
     autodraw_after_the_window,
     ((True, True), ("AttributeError", "Could not find Window attached to Mouse Region."),
      ("AttributeError", "Could not find Window attached to Mouse Region."))),
    ("an entry's display index is its number whatever the drawing order; after MouseRegionResetPoints "
     "entries are numbered from 0 again; GetPoint gives a point's centre, a rectangle's corner",
     entry_numbers_and_reset,
     ([0, 1, 2], [1, 2, 0, -1], (True, 0, -1), [0, 20, 20, 20, 20, True], [1, 80, 30, 80, 30, True], 1)),
    ("ListboxSetSelection: -1 clears the highlight, past the end or below -1 leaves it, a float is cut, "
     "not a number: item 0; True for a live box; the user's pick is kept",
     set_selection_steps,
     ([(-1, True, None), (2, True, 2), (3, True, 2), (99, True, 2), (-2, True, 2), (-5, True, 2),
       ("x", True, 0), (1.9, True, 1), (None, True, 0), (1, True, 1)], 2)),
    ("ListboxSetSelection answers True for an empty box and on a window the user closed, False once the "
     "window is gone",
     set_selection_answers, (True, True, True, False, False)),
]

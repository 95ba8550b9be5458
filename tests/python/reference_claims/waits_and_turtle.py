"""Claims of docs/python.md on the please-wait window's Cancel press, the close button's flag, the wheel
flags of input boxes and windows, and the turtle's fills and numbers: one row per claim."""

import time

import _corvtest
import _pycorv as corv
from claim_helpers import black_window, drawn_at, error_of, in_own_program
from windows import new_window


# ---- Dialogs: the please-wait window ----

# Run in a program of its own: a please-wait window with a progress bar, once closed, leaves its bar
# over the Cancel button of the next one without a bar, so the cases without a bar come first.
PLEASE_WAIT_PRESS_AND_CLOSE = """
def press():
    cancel = [item for item in _corvtest.Dialogs()[-1]["items"] if item["text"] == "Cancel"][0]["control"]
    _corvtest.Click(cancel, 50, 12)
    _corvtest.WaitIdle()
corv.PleaseWaitWindow("Working", cancelok=True)
press()
press()
left = corv.Canceled()
corv.ClosePleaseWait()
kept = (left, corv.PleaseWaitCanceled(), corv.Canceled(), corv.PleaseWaitCanceled())
corv.PleaseWaitWindow("Working", cancelok=True)
press()
corv.ClosePleaseWait()
corv.PleaseWaitWindow("Again", cancelok=True)
reopened = corv.PleaseWaitCanceled()
corv.ClosePleaseWait()
corv.PleaseWaitWindow("Working", cancelok=True, progressbar=True)
press()
read_open = corv.PleaseWaitCanceled()
press()
corv.ClosePleaseWait()
print((kept, reopened, (read_open, corv.PleaseWaitCanceled(), corv.Canceled())))
"""


# ---- Windows: the close button ----

def press_close_apart(window):
    """A press of the close button, later than a double click with the one before."""
    time.sleep(0.55)
    _corvtest.PressClose(window)
    _corvtest.WaitIdle()


def close_button_presses():
    """Three presses of a noclose window's close button, then two reads, a fourth press and a read;
    one press of a plain window's (which closes it), then two reads."""
    kept = new_window("noclose", noclose=True)
    for _ in range(3):
        press_close_apart(kept)
    reads = [corv.WindowCloseButtonPressed(kept), corv.WindowCloseButtonPressed(kept)]
    press_close_apart(kept)
    reads.append(corv.WindowCloseButtonPressed(kept))
    plain = new_window("plain")
    _corvtest.PressClose(plain)
    _corvtest.WaitIdle()
    return reads, (corv.WindowClosing(plain), corv.WindowCloseButtonPressed(plain),
                   corv.WindowCloseButtonPressed(plain))


# ---- Controls: the wheel flags of an input box ----

WHEEL_CASES = {
    # name: (text, set-up, wheel deltas; a negative delta is a notch toward the user)
    "no step": ("5", lambda box: None, [-120, 120]),
    "add 0": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 0), [-120]),
    "sub 0": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 1, 0), [-120, 120]),
    "bounds 0..6": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6), [-120, -120, 120]),
    "three notches at once": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6), [-360]),
    "from outside the bounds": ("10", lambda box: corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6), [120]),
    "float bounds": ("5.5", lambda box: corv.InputBoxSetMouseWheel(box, 0.5, -0.5, 0.0, 6.0), [-120, -120]),
    "no bounds": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 1), [120, 120]),
    "InputBoxSetRange's bound": ("8", lambda box: (corv.InputBoxSetRange(box, 1, 9),
                                                    corv.InputBoxSetMouseWheel(box, 1)), [-120, -120]),
    "half a notch, a step set": ("5", lambda box: corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6), [-60]),
    "half a notch, no step": ("5", lambda box: None, [-60]),
}


def wheel_moved_cases():
    """(text, ReturnPressed, MouseWheelMoved, GetMouseWheelValue) after each wheel turn over a box."""
    window = new_window("wheel")
    seen = {}
    for name, (text, set_up, deltas) in WHEEL_CASES.items():
        box = corv.WindowNewInputBox(window, 20, 20, 100, 0, text)
        set_up(box)
        _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
        seen[name] = []
        for delta in deltas:
            _corvtest.Wheel(delta)
            _corvtest.WaitIdle()
            seen[name].append((corv.InputBoxGetText(box), corv.InputBoxReturnPressed(box),
                               corv.InputBoxMouseWheelMoved(box), corv.InputBoxGetMouseWheelValue(box)))
        corv.InputBoxHide(box)
    return seen


def arrow_clicks():
    """(text, ReturnPressed, MouseWheelMoved, GetMouseWheelValue) after clicks on the down, down and up
    arrows of a box without a step and of one stepping by 1 in 0..6, both at 5."""
    window = new_window("arrows")
    seen = []
    for set_up in (lambda box: None, lambda box: corv.InputBoxSetMouseWheel(box, 1, -1, 0, 6)):
        box = corv.WindowNewInputBox(window, 20, 20, 100, 0, "5")
        set_up(box)
        before = {w["hwnd"] for w in _corvtest.ListWindows()}
        corv.InputBoxAddArrowBox(box)
        _corvtest.WaitIdle()
        buttons = [w["hwnd"] for w in _corvtest.ListWindows()
                   if w["hwnd"] not in before and w["className"] == "ce_MirButton"]
        up, down = sorted(buttons, key=lambda hwnd: _corvtest.HandleRect(hwnd)[1])
        clicks = []
        for arrow in (down, down, up):
            _corvtest.Click(arrow, 3, 3)
            _corvtest.WaitIdle()
            clicks.append((corv.InputBoxGetText(box), corv.InputBoxReturnPressed(box),
                           corv.InputBoxMouseWheelMoved(box), corv.InputBoxGetMouseWheelValue(box)))
        seen.append(clicks)
        corv.InputBoxHide(box)
    return seen


def window_wheel_over_box():
    """The window's wheel flag and steps after turns over an input box on it, then beside it."""
    window = new_window("wheel window")
    box = corv.WindowNewInputBox(window, 20, 20, 100, 0, "5")
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(box), 5, 5)
    _corvtest.Wheel(-240)
    _corvtest.WaitIdle()
    over_box = (corv.InputBoxMouseWheelMoved(box), corv.WindowMouseWheelMoved(window),
                corv.WindowGetMouseWheelMove(window))
    _corvtest.MoveMouseTo(_corvtest.WindowHandle(window), 250, 200)
    _corvtest.Wheel(120)
    _corvtest.WaitIdle()
    return over_box, (corv.InputBoxMouseWheelMoved(box), corv.WindowMouseWheelMoved(window),
                      corv.WindowGetMouseWheelMove(window))


# ---- Turtle: fills ----

RIGHT, SPEED, FORWARD = 1, 4, 5


def walked_square(turtle):
    """A 60-pixel square from the middle of a 200 x 200 window: its top edge through (130, 100), its
    inside around (130, 130)."""
    for _ in range(4):
        corv.WinTurtleGenMixedValue(turtle, FORWARD, 60)
        corv.WinTurtleGenMixedValue(turtle, RIGHT, 90)


def filling_turtle(speed, pen_down=True):
    window = black_window(width=200, height=200)
    turtle = corv.WindowNewTurtleShell(window)
    corv.WinTurtleGenMixedValue(turtle, SPEED, speed)
    corv.WinTurtleGenColorValue(turtle, 1, "red", None)
    corv.WinTurtleGenColorValue(turtle, 0, "blue", 255)
    corv.WinTurtleGenBool(turtle, 1 if pen_down else 0)
    return window, turtle


def edge_and_inside(window):
    return drawn_at(window, 130, 100), drawn_at(window, 130, 130)


def fill_at_speed_0():
    """(edge, inside) of a square walked at speed 0 during a fill, before and after its end; of one whose
    fill was never ended, and after a second fill begun elsewhere ended; the inside of a square walked
    with the pen up; of one ended without a fill begun."""
    window, turtle = filling_turtle(0)
    walked_square(turtle)
    before = edge_and_inside(window)
    corv.WinTurtleGenBool(turtle, 3)
    ended = edge_and_inside(window)
    window, turtle = filling_turtle(0)
    walked_square(turtle)
    never_ended = edge_and_inside(window)
    corv.WinTurtleGenBool(turtle, 0)
    corv.WinTurtleSetPos(turtle, -80, -80)
    corv.WinTurtleGenBool(turtle, 1)
    corv.WinTurtleGenColorValue(turtle, 0, "yellow", 255)
    walked_square(turtle)
    corv.WinTurtleGenBool(turtle, 3)
    after_a_new_fill = edge_and_inside(window), drawn_at(window, 50, 20), drawn_at(window, 50, 50)
    window, turtle = filling_turtle(0, pen_down=False)
    walked_square(turtle)
    corv.WinTurtleGenBool(turtle, 3)
    pen_up = drawn_at(window, 130, 130)
    window = black_window(width=200, height=200)
    turtle = corv.WindowNewTurtleShell(window)
    corv.WinTurtleGenMixedValue(turtle, SPEED, 0)
    walked_square(turtle)
    corv.WinTurtleGenBool(turtle, 3)
    return before, ended, never_ended, after_a_new_fill, pen_up, drawn_at(window, 130, 130)


def arcs_during_a_fill():
    """A point on a full circle of radius 50, smooth (steps 1) and in 36 pieces, walked at speed 0
    during a fill: before and after its end."""
    seen = []
    for steps in (1, 36):
        window, turtle = filling_turtle(0)
        corv.WinTurtleCircle(turtle, 50, 360, steps)
        before = drawn_at(window, 150, 150)
        corv.WinTurtleGenBool(turtle, 3)
        seen.append((before, drawn_at(window, 150, 150), drawn_at(window, 100, 150)))
    return seen


def fill_with_a_pause():
    """At speed 1: (edge, inside) during the fill, then after its end with a green line drawn by
    WindowDrawLine meanwhile; that line at speed 0."""
    seen = []
    for speed in (1, 0):
        window, turtle = filling_turtle(speed)
        corv.WindowDrawLine(window, 0, 10, 200, 10, "green")
        walked_square(turtle)
        during = edge_and_inside(window)
        corv.WinTurtleGenBool(turtle, 3)
        seen.append((during, edge_and_inside(window), drawn_at(window, 50, 10)))
    return seen


# ---- Turtle: numbers ----

def turtle_numbers():
    """Where forward 3e9, WinTurtleSetPos(t, nan, 0) and -1e12 leave the turtle; whether huge circles
    return True; the heading after turns and headings that are not finite; the errors of non-numbers."""
    window = black_window(width=200, height=200)
    turtle = corv.WindowNewTurtleShell(window)
    corv.WinTurtleGenMixedValue(turtle, SPEED, 0)
    places = [corv.WinTurtleGenMixedValue(turtle, FORWARD, 3e9), corv.WinTurtleGetFloatList(turtle, 0)]
    corv.WinTurtleSetPos(turtle, float("nan"), 0)
    places.append(corv.WinTurtleGetFloatList(turtle, 0))
    corv.WinTurtleSetPos(turtle, -1e12, 2 ** 40)
    places.append(corv.WinTurtleGetFloatList(turtle, 0))
    circles = [corv.WinTurtleCircle(turtle, *args) for args in [(1e12, 90, 1), (1e12, 1e12, 1e12),
                                                              (float("nan"), float("inf"), float("-inf"))]]
    corv.WinTurtleGenMixedValue(turtle, 3, 0)
    headings = []
    for command, value in [(0, float("nan")), (1, float("inf")), (3, float("-inf"))]:
        corv.WinTurtleGenMixedValue(turtle, command, value)
        headings.append(corv.WinTurtleGetFloat(turtle, 0))
    errors = [error_of(lambda: corv.WinTurtleGenMixedValue(turtle, FORWARD, "10")),
              error_of(lambda: corv.WinTurtleSetPos(turtle, None, 0)),
              error_of(lambda: corv.WinTurtleCircle(turtle, 10, "90", 1))]
    return places, circles, headings, errors


def far_arc_smooth_and_in_pieces():
    """The row of the turtle, right of it, after a quarter circle of radius 1e12, smooth and in 1e12
    pieces."""
    seen = []
    for steps in (1, 1e12):
        window = black_window(width=200, height=200)
        turtle = corv.WindowNewTurtleShell(window)
        corv.WinTurtleGenMixedValue(turtle, SPEED, 0)
        corv.WinTurtleCircle(turtle, 1e12, 90, steps)
        seen.append(any(drawn_at(window, 150, y) != (0, 0, 0) for y in range(97, 104)))
    return seen


BLACK, RED, BLUE, GREEN, YELLOW = (0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 0)

ROWS = [
    ("an unread Cancel press outlives ClosePleaseWait without a progress bar, goes with one, and a new "
     "please-wait window drops it; presses before a read count as one; the press alone leaves Canceled()",
     lambda: in_own_program(PLEASE_WAIT_PRESS_AND_CLOSE),
     str(((False, True, True, False), False, (True, False, False)))),
    ("WindowCloseButtonPressed: presses before a read give one True; a closed window's press reads once",
     close_button_presses, ([True, False, True], (True, True, False))),
    ("InputBoxMouseWheelMoved: set by every turn on a box without a step, and by a step that passes a bound"
     " (the bound is put in the box); a step inside or onto a bound, or less than a notch, sets "
     "ReturnPressed instead", wheel_moved_cases,
     {"no step": [("5", False, True, 1), ("5", False, True, -1)],
      "add 0": [("5", False, True, 1)],
      "sub 0": [("5", False, True, 1), ("5", False, True, -1)],
      "bounds 0..6": [("6", True, False, 1), ("6", False, True, 1), ("5", True, False, -1)],
      "three notches at once": [("6", False, True, 3)],
      "from outside the bounds": [("6", False, True, -1)],
      "float bounds": [("6", True, False, 1), ("6", False, True, 1)],
      "no bounds": [("4", True, False, -1), ("3", True, False, -1)],
      "InputBoxSetRange's bound": [("9", True, False, 1), ("9", False, True, 1)],
      "half a notch, a step set": [("5", True, False, 0)],
      "half a notch, no step": [("5", False, True, 0)]}),
    ("an input box's arrows are wheel notches: without a step they leave the text and set "
     "InputBoxMouseWheelMoved", arrow_clicks,
     [[("5", False, True, 1), ("5", False, True, 1), ("5", False, True, -1)],
      [("6", True, False, 1), ("6", False, True, 1), ("5", True, False, -1)]]),
    ("WindowMouseWheelMoved is set by a turn over an input box on the window too; the box's flag is not"
     " set by a turn beside it", window_wheel_over_box, ((True, True, 2), (False, True, -1))),
    ("at speed 0 a fill shows nothing before its end, then the shape and its lines; a fill never ended "
     "never shows, and a new fill drops its lines; pen-up moves count in the shape; an end without a fill "
     "fills nothing",
     fill_at_speed_0,
     ((BLACK, BLACK), (RED, BLUE), (BLACK, BLACK), ((BLACK, BLACK), RED, YELLOW), BLUE, BLACK)),
    ("at speed 0 a smooth arc walked during a fill waits for its end; an arc in pieces shows at once",
     arcs_during_a_fill, [(BLACK, RED, BLUE), (RED, RED, BLUE)]),
    ("with a pause the lines of a fill show as walked, and its end puts back the window as it was when "
     "the fill began", fill_with_a_pause,
     [((RED, BLACK), (RED, BLUE), BLACK), ((BLACK, BLACK), (RED, BLUE), GREEN)]),
    ("the turtle takes any number: NaN as 0, floats past the int range at its ends, big ints as -1, turns "
     "and headings that are not finite left out; only non-numbers raise", turtle_numbers,
     ([True, [2147483648.0, 0.0], [0.0, 0.0], [-2147483648.0, -1.0]], [True] * 3, [0.0, 0.0, 0.0],
      [("AttributeError", "Input value must be a float or integer value."),
       ("AttributeError", "x and y must be valid integers or float values (or come from a list as "
                          "float/integer values)."),
       ("AttributeError", "radius, sweep_angle, and steps values integers or float values.")])),
    ("a smooth arc of a radius far past the window misses it; the same arc in pieces shows",
     far_arc_smooth_and_in_pieces, [False, True]),
]

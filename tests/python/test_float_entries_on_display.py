"""Floating-point entries on a real display, typed into with the X server's keys as a user types:
the float dialogs with a range and a window's console input take a number with an exponent (5e9,
1e-3) whole; after the box that refuses a value is closed, the refused text is selected, so the
next number typed replaces it instead of being appended; and a float dialog with a range shows its
value at the right of the box, as an integer dialog with a range does."""

import ast
import re

from xdisplay import x_display  # noqa: F401  (the fixture)

# Helpers of the child programs: the user's side of an entry run on a thread of its own.
USER = """
    import threading, time
    import _corvtest, _pycorv

    def ask_in_thread(ask):
        # A daemon: a dialog that never gets its answer leaves the program free to end and report.
        answers = []
        thread = threading.Thread(target=lambda: answers.append(ask()), daemon=True)
        thread.start()
        return thread, answers

    def type_and_enter(text):
        _corvtest.XTypeText(text)
        _corvtest.XPressKey("Return")

    def wait_for_window(title, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for w in _corvtest.ListWindows():
                if w["title"] == title and w["visible"]:
                    return w["hwnd"]
            time.sleep(0.05)
        return None

    def wait_for_keyboard(hwnd, what, timeout=10):
        # The user types once the window has the keyboard: the server sends it the keys and it is
        # in front. A window that never gets it is said, for the test to report.
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if _corvtest.XHasKeyboard(hwnd):
                return True
            time.sleep(0.02)
        print("no keyboard for", what, flush=True)
        return False

    def close_box(title):
        # The user reads the refusal and presses Return on the box.
        box = wait_for_window(title)
        if box is None:
            print("no box", title, flush=True)
            return False
        _corvtest.XFlush(box)
        wait_for_keyboard(box, title)
        _corvtest.XPressKey("Return")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if not any(w["hwnd"] == box and w["visible"] for w in _corvtest.ListWindows()):
                return True
            time.sleep(0.05)
        return False

    def dialog_shown():
        dialog = _corvtest.WaitForDialog(10000)
        if dialog is not None:
            _corvtest.WaitIdle()
            _corvtest.XFlush(dialog["window"])
            wait_for_keyboard(dialog["window"], "the dialog")
        return dialog

    def console_shown(window):
        # The input line is up (an edit box in the window), then the window has the keyboard.
        hwnd = _corvtest.WindowHandle(window)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not any(
                w["parent"] == hwnd and w["visible"] and "Edit" in w["className"] for w in _corvtest.ListWindows()):
            time.sleep(0.02)
        _corvtest.WaitIdle()
        _corvtest.XFlush(hwnd)
        wait_for_keyboard(hwnd, "the console window")
"""

TYPING = USER + """
    window = _pycorv.NewWindow("console", width=400, height=200)
    for typed, bounds in [("5e9", (1, 1e10)), ("1e-3", (1e-7, 1.0))]:
        thread, answers = ask_in_thread(lambda: _pycorv.GetFloat("Ratio?", range=bounds))
        dialog_shown()
        type_and_enter(typed)
        thread.join(10)
        print("dialog", typed, answers, flush=True)

        thread, answers = ask_in_thread(lambda: _pycorv.WinConsoleGetFloat(window, "Ratio: ", range=bounds))
        console_shown(window)
        type_and_enter(typed)
        thread.join(10)
        print("console", typed, answers, flush=True)
"""

REFUSED = USER + """
    window = _pycorv.NewWindow("console", width=400, height=200)
    asks = [("dialog", lambda: _pycorv.GetFloat("Ratio?", range=(2.5, 7.5)), "Value out of Range"),
            ("console", lambda: _pycorv.WinConsoleGetFloat(window, "Ratio: ", range=(2.5, 7.5)),
             "Get Console Input")]
    for name, ask, title in asks:
        thread, answers = ask_in_thread(ask)
        if name == "dialog":
            entry = dialog_shown()["window"]
        else:
            console_shown(window)
            entry = _corvtest.WindowHandle(window)
        type_and_enter("7.9")
        closed = close_box(title)
        wait_for_keyboard(entry, name + " after the box")
        type_and_enter("6")
        thread.join(10)
        print(name, "closed", closed, "gave", answers, flush=True)
"""

# The ink of the value typed into each dialog's box: its distances from the box's left and right
# edges, read from the screen. The box's frame and the caret are left out.
ALIGNMENT = USER + """
    import os

    SHOTS = os.environ.get("CORV_SHOT_DIR")  # where to keep each box's picture, when asked

    def ink_gaps(name, control):
        width, height = _corvtest.HandleRect(control)[2:]
        origin = _corvtest.XClientPoint(control, 0, 0)
        _, _, rgb = _corvtest.XReadScreen(origin[0], origin[1], width, height)
        def dark(x, y):
            return max(rgb[3 * (y * width + x):3 * (y * width + x) + 3]) < 100
        columns = [x for x in range(3, width - 3) if sum(dark(x, y) for y in range(3, height - 3)) >= 3]
        if SHOTS:
            _corvtest.SaveHandlePng(control, os.path.join(SHOTS, name + ".png"))
        return (columns[0], width - 1 - columns[-1]) if columns else None

    asks = [("float-range", lambda: _pycorv.GetFloat("Ratio?", range=(1, 1000)), "8.25"),
            ("integer-range", lambda: _pycorv.GetInteger("Rows?", range=(1, 1000)), "825"),
            ("float-plain", lambda: _pycorv.GetFloat("Ratio?"), "8.25")]
    for name, ask, typed in asks:
        thread, answers = ask_in_thread(ask)
        dialog = dialog_shown()
        _corvtest.XTypeText(typed)
        time.sleep(0.5)
        _corvtest.XFlush(dialog["window"])
        edit = next(item for item in dialog["items"] if item["kind"] == 7)
        print(name, "gaps", ink_gaps(name, edit["control"]), flush=True)
        _corvtest.XPressKey("Return")
        thread.join(10)
        print(name, "gave", answers, flush=True)
"""


def run(x_display, program):
    done = x_display.run(program, timeout=90)
    assert done.returncode == 0, done.report()
    return done


def test_numbers_with_an_exponent_are_typed_whole(x_display):
    done = run(x_display, TYPING)
    lines = done.stdout.splitlines()
    for where in ["dialog", "console"]:
        assert f"{where} 5e9 [5000000000.0]" in lines, done.report()
        assert f"{where} 1e-3 [0.001]" in lines, done.report()


def test_a_refused_value_is_replaced_by_the_next_one_typed(x_display):
    done = run(x_display, REFUSED)
    lines = done.stdout.splitlines()
    assert "dialog closed True gave [6.0]" in lines, done.report()
    assert "console closed True gave [6.0]" in lines, done.report()


def test_a_float_dialog_with_a_range_shows_its_value_at_the_right_as_an_integer_dialog_does(x_display):
    done = run(x_display, ALIGNMENT)
    gaps = dict(re.findall(r"^(\S+) gaps (.*)$", done.stdout, re.MULTILINE))
    assert set(gaps) == {"float-range", "integer-range", "float-plain"}, done.report()
    gaps = {name: ast.literal_eval(value) for name, value in gaps.items()}
    assert None not in gaps.values(), gaps  # the value typed shows in every box
    for answer in ["float-range gave [8.25]", "integer-range gave [825]", "float-plain gave [8.25]"]:
        assert answer in done.stdout.splitlines(), done.report()
    # (left, right): the ink's distance from each edge of the box.
    for name in ["float-range", "integer-range"]:
        left, right = gaps[name]
        assert right <= 8 and left > 3 * right, (name, gaps)
    left, right = gaps["float-plain"]
    assert left <= 8 and right > 3 * left, gaps

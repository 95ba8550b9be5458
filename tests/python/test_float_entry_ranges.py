"""Entries that ask for a floating-point number within a range compare the typed value with the
bounds as floating-point numbers and name them as written ("%.8g") in the box that refuses a
value; integer entries keep comparing integers. A float entry reads a number as Python's float()
does (sign, decimals, an exponent with its sign) and refuses text that is no number, nan and inf
included. Answers are typed as a user would, and the boxes shown are read back."""

import threading

import pytest

import _corvtest
import _pycorv
from windows import new_window

RANGE_TITLE = "Value out of Range"
VK_RETURN = 0x0D
ESCAPE = "\x1b"  # empties an input box


def between(low, high):
    return f"Please enter a value between {low} and {high} on selected Edit Box."


@pytest.fixture
def boxes():
    """Dialog answers and shown boxes start and end empty; returns a reader of the boxes shown."""
    def reset():
        _corvtest.ResetDialogs()
        _corvtest.ResetMessageBoxes()
    reset()
    yield lambda: [(caption, text) for caption, text, _ in _corvtest.MessageBoxes()]
    reset()


@pytest.fixture(scope="module")
def window():
    return new_window("float entries")


# range, the answers typed in turn (each refused one is followed by the next), the value returned,
# and the text of the box each refused answer brought up
DIALOG_CASES = [
    ((2.5, 7.5), ["7.9", "2.1", "7.5"], 7.5, [between("2.5", "7.5")] * 2),
    ((2.5, 7.5), ["2.5"], 2.5, []),
    ((0.1, 1e10), ["5000000000"], 5e9, []),
    ((0.1, 1e10), ["0.09", "0.1"], 0.1, [between("0.1", "1e+10")]),
    ((1e-7, 1.0), ["0.00000005", "0.0000001"], 1e-7, [between("1e-07", "1")]),
    ((1, 5), ["5.5", "5"], 5.0, [between("1", "5")]),  # whole bounds of a float entry: 5.5 is above 5
    ((1, 1e10), ["5e9"], 5e9, []),
    ((1e-7, 1.0), ["-1.5E+3", "1e", "1e-3"], 1e-3, [between("1e-07", "1")] * 2),
    ((2.5, 7.5), ["nan", "inf", "+5"], 5.0, [between("2.5", "7.5")] * 2),  # no number is in a range
]


@pytest.mark.parametrize("entry", ["GetFloat", "WindowGetFloat"])
@pytest.mark.parametrize("bounds, typed, result, shown", DIALOG_CASES)
def test_float_dialog_checks_its_range_as_floats(boxes, window, entry, bounds, typed, result, shown):
    _corvtest.ScriptDialogAnswers(typed)
    if entry == "GetFloat":
        value = _pycorv.GetFloat("Ratio?", range=bounds)
    else:
        value = _pycorv.WindowGetFloat(window, "Ratio?", range=bounds)
    assert value == result
    assert boxes() == [(RANGE_TITLE, text) for text in shown]


def test_integer_dialog_still_checks_whole_numbers(boxes):
    # The float bounds are cut to whole ones: 8 is refused, 7 taken.
    _corvtest.ScriptDialogAnswers(["8", "7"])
    assert _pycorv.GetInteger("Rows?", range=(2.5, 7.5)) == 7
    assert boxes() == [(RANGE_TITLE, between("2", "7"))]


# range, the text entered, whether Return is accepted, the box it brings up (None: none)
INPUT_BOX_CASES = [
    ((2.5, 7.5), "7.9", False, between("2.5", "7.5")),
    ((2.5, 7.5), "2.1", False, between("2.5", "7.5")),
    ((2.5, 7.5), "7.5", True, None),
    ((0.1, 1.0), "0.1", True, None),  # the bound as written, not its single-precision neighbour
    ((1e-7, 1.0), "0.00000005", False, between("1e-07", "1")),
    ((1, 5), "5.5", True, None),  # whole bounds: an integer range, which reads 5.5 as 5
    ((1, 5), "6", False, between("1", "5")),
    ((1e-7, 1.0), "1e-3", True, None),
    ((1e-7, 1.0), "1e", False, between("1e-07", "1")),
]


@pytest.mark.parametrize("bounds, text, accepted, shown", INPUT_BOX_CASES)
def test_input_box_with_float_bounds_checks_floats(boxes, bounds, text, accepted, shown):
    box = _pycorv.WindowNewInputBox(new_window("input box"), 10, 10, 200, 0, "", range=bounds)
    _pycorv.InputBoxSetText(box, text)
    _corvtest.Click(_corvtest.ControlHandle(box), 5, 5)
    _corvtest.PressKey(VK_RETURN)
    _corvtest.WaitIdle()
    assert _pycorv.InputBoxReturnPressed(box) is accepted
    assert boxes() == ([] if shown is None else [(RANGE_TITLE, shown)])


def test_console_window_checks_float_bounds(boxes, window):
    values = []
    thread = threading.Thread(target=lambda: values.append(
        _pycorv.WinConsoleGetFloat(window, "Ratio: ", range=(2.5, 7.5))))
    thread.start()
    for typed in ["7.9\r", ESCAPE + "2.1\r", ESCAPE + "7.5\r"]:
        _corvtest.Sleep(200)
        _corvtest.WaitIdle()
        _corvtest.TypeText(typed)
    thread.join(10)
    assert not thread.is_alive() and values == [7.5]
    refusal = "Please Enter a valid floating-point value between 2.5 and 7.5 and then press RETURN to continue."
    assert boxes() == [("Get Console Input", refusal)] * 2


# range (None: none), the lines typed in turn, the value returned, the refusals shown
CONSOLE_CASES = [
    ((1, 1e10), ["5e9"], 5e9, 0),
    ((1e-7, 1.0), ["1e-3"], 1e-3, 0),
    ((2.5, 7.5), ["7.9", "6"], 6.0, 1),  # the refused text is selected: 6 replaces it
    (None, ["1e", "--1", "-1.5E+3"], -1500.0, 2),  # no number is refused, range or not
]


@pytest.mark.parametrize("bounds, lines, result, refusals", CONSOLE_CASES)
def test_console_window_reads_floats_with_exponents(boxes, bounds, lines, result, refusals):
    window = new_window("console floats")  # a window keeps the range of its last input
    keywords = {} if bounds is None else {"range": bounds}
    values = []
    thread = threading.Thread(target=lambda: values.append(
        _pycorv.WinConsoleGetFloat(window, "Ratio: ", **keywords)))
    thread.start()
    for line in lines:
        _corvtest.Sleep(200)
        _corvtest.WaitIdle()
        _corvtest.TypeText(line + "\r")
    thread.join(10)
    assert not thread.is_alive() and values == [result]
    refusal = "Please Enter a valid floating-point value"
    if bounds is not None:
        refusal += f" between {bounds[0]:.8g} and {bounds[1]:.8g}"
    assert boxes() == [("Get Console Input", refusal + " and then press RETURN to continue.")] * refusals

"""A number given as `default=` is the number the program gave, wherever it is shown or returned: in
an input box and a dev input box (written with eight decimals, more where the number needs them),
in the float dialogs and the window's console entry (written as the number reads), and as what the
console entry returns for an empty line. It used to pass through single precision first (12.6
showed 12.60000038) or lose digits to "%g" (1.23456789 came back 1.23457)."""

import threading

import pytest

import _corvtest
import _pycorv
from test_console import read_numbers
from windows import new_window

VK_RETURN = 0x0D

# value, its text in an input box
BOX_TEXTS = [
    (12.6, "12.60000000"),
    (0.1, "0.10000000"),
    (1e-9, "0.000000001"),
    (-0.0, "-0.00000000"),
    (1e20, "100000000000000000000.00000000"),
    (1.23456789, "1.23456789"),
    (-2.5, "-2.50000000"),
    (7, "7.00000000"),
]
VALUES = [value for value, _ in BOX_TEXTS]


@pytest.fixture(scope="module")
def window():
    return new_window("number defaults", width=400, height=200)


@pytest.mark.parametrize("value, text", BOX_TEXTS)
def test_an_input_box_shows_the_default_given(window, value, text):
    box = _pycorv.WindowNewInputBox(window, 10, 10, 300, 0, "", default=value)
    assert _pycorv.InputBoxGetText(box) == text
    assert _pycorv.InputBoxGetFloat(box) == value


@pytest.mark.parametrize("value, text", BOX_TEXTS)
def test_a_dev_input_box_shows_the_default_given(value, text):
    box = _pycorv.DevInputBox("value", default=value)
    assert _pycorv.InputBoxGetText(box) == text


def test_a_huge_or_tiny_default_is_written_whole(window):
    box = _pycorv.WindowNewInputBox(window, 10, 10, 300, 0, "", default=1e300)
    assert float(_pycorv.InputBoxGetText(box)) == 1e300
    box = _pycorv.WindowNewInputBox(window, 10, 40, 300, 0, "", default=5e-324)
    assert float(_pycorv.InputBoxGetText(box)) == 5e-324


@pytest.mark.parametrize("dialog", ["GetFloat", "WindowGetFloat"])
@pytest.mark.parametrize("value", VALUES)
def test_a_float_dialog_shows_and_returns_the_default_given(window, dialog, value):
    """Headless the dialog answers OK on the text it shows."""
    _corvtest.ResetDialogs()
    if dialog == "GetFloat":
        answer = _pycorv.GetFloat("Ratio?", default=value)
    else:
        answer = _pycorv.WindowGetFloat(window, "Ratio?", default=value)
    assert answer == value and repr(answer) == repr(float(value))
    assert float(_corvtest.Dialogs()[-1]["entry"]) == value


@pytest.mark.parametrize("value", VALUES)
def test_the_window_console_entry_shows_the_default_given(value):
    """Return on the untouched box takes the text it shows."""
    window = new_window("console default")
    answers = []
    thread = threading.Thread(target=lambda: answers.append(
        _pycorv.WinConsoleGetFloat(window, "Ratio: ", default=value)))
    thread.start()
    _corvtest.Sleep(200)
    _corvtest.WaitIdle()
    _corvtest.PressKey(VK_RETURN)
    thread.join(10)
    assert not thread.is_alive() and answers == [value]
    assert repr(answers[0]) == repr(float(value))


@pytest.mark.parametrize("value", VALUES)
@pytest.mark.parametrize("typed", ["\n", ""], ids=["empty line", "end of input"])
def test_the_console_returns_the_default_given(value, typed):
    output = read_numbers(f"print(repr(_pycorv.ConsoleGetFloat('F? ', default={value!r})))", typed)
    assert output.endswith(repr(float(value)) + "\n")

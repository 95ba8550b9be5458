"""The colour selector and the colour wheel used from Python: colours set show in their windows and
read back, a drag on the wheel moves its value, the event queries with the Peek option, places,
visibility, the selector dialog answered and opened again, and bad colours and places."""

import warnings

import pytest

from png_pixels import read_png
from pycorv_standin import Options, RgbColor
from windows import Image, near, new_window

import _corvtest
import _pycorv

NOT_A_COLOUR = "Could not find color (color must be RGB, list, tuple, etc. in RGB format, i.e. (255,0,0) for red)."


@pytest.fixture
def window():
    return new_window("colour tools", width=600, height=400)


def new_children(make):
    before = {w["hwnd"] for w in _corvtest.ListWindows()}
    made = make()
    _corvtest.WaitIdle()
    return made, [w for w in _corvtest.ListWindows() if w["hwnd"] not in before]


def test_selector_colour_set_shows_and_reads_back(window):
    selector = _pycorv.WindowColorSelector(window, None, at=(10, 10))
    for colour, form in [((0, 200, 0), (0, 200, 0)), ((0, 0, 255), [0, 0, 255]), ((200, 0, 200), RgbColor(200, 0, 200))]:
        assert _pycorv.ColorSelector_SetRGBValue(selector, form) is True
        _corvtest.WaitIdle()
        assert _pycorv.ColorSelector_GetRGBValue(selector) == list(colour)
        # The swatch shows the colour.
        assert Image(window).count(colour, (10, 10, 330, 300), tolerance=8) > 100


def test_wheel_colour_set_reads_back_and_a_drag_moves_it(window):
    wheel, made = new_children(lambda: _pycorv.WindowColorWheel(window, None, at=(300, 40)))
    hwnd = made[0]["hwnd"]
    assert _pycorv.ColorWheel_SetRGBValue(wheel, (0, 0, 255)) is True
    _corvtest.WaitIdle()
    assert _pycorv.ColorWheel_GetRGBValue(wheel) == [0, 0, 255]
    _pycorv.ColorWheel_ValueChanged(wheel)
    x, y, width, height = _corvtest.HandleRect(hwnd)
    # From the ring at the right (red) a quarter turn down along the ring.
    _corvtest.DragClient(hwnd, width - 6, height // 2, -(width // 2 - 6), height // 2 - 6)
    _corvtest.WaitIdle()
    assert _pycorv.ColorWheel_ValueChanged(wheel, peek=True) is True
    assert _pycorv.ColorWheel_ValueChanged(wheel, Options("Peek")) is True
    assert _pycorv.ColorWheel_ValueChanged(wheel) is True
    assert _pycorv.ColorWheel_ValueChanged(wheel) is False
    assert _pycorv.ColorWheel_GetRGBValue(wheel) != [0, 0, 255]


@pytest.mark.parametrize("value, text", [
    (None, NOT_A_COLOUR),
    ("nothing", NOT_A_COLOUR),
    ((1, 2), None),
    (RgbColor("r", None, []), None),
])
def test_bad_colours_raise_and_change_nothing(window, value, text):
    selector = _pycorv.WindowColorSelector(window, None, at=(10, 10))
    wheel = _pycorv.WindowColorWheel(window, None, at=(350, 40))
    _pycorv.ColorSelector_SetRGBValue(selector, (1, 2, 3))
    _pycorv.ColorWheel_SetRGBValue(wheel, (4, 5, 6))
    for function in (_pycorv.ColorSelector_SetRGBValue, _pycorv.ColorWheel_SetRGBValue):
        with pytest.raises(AttributeError) as error:
            function(selector if function is _pycorv.ColorSelector_SetRGBValue else wheel, value)
        if text:
            assert text in str(error.value)
    with pytest.raises(AttributeError, match="Could not find color"):
        _pycorv.ColorSelector_SetRGBValue(selector)
    assert _pycorv.ColorSelector_GetRGBValue(selector) == [1, 2, 3]
    assert _pycorv.ColorWheel_GetRGBValue(wheel) == [4, 5, 6]


def test_selector_buttons_report_once_and_peek_keeps_them():
    selector, made = new_children(lambda: _pycorv.ColorSelector(Options("popup")))
    ok = next(w["hwnd"] for w in made if w["title"] == "Ok")
    cancel = next(w["hwnd"] for w in made if w["title"] == "Cancel")
    assert _pycorv.ColorSelector_OkPressed(selector) is False
    _corvtest.Click(ok, 5, 5)
    _corvtest.WaitIdle()
    assert _pycorv.ColorSelector_OkPressed(selector, peek=True) is True
    assert _pycorv.ColorSelector_OkPressed(selector, Options("Peek")) is True
    assert _pycorv.ColorSelector_OkPressed(selector) is True
    assert _pycorv.ColorSelector_OkPressed(selector) is False
    _corvtest.Click(cancel, 5, 5)
    _corvtest.WaitIdle()
    assert _pycorv.ColorSelector_CancelPressed(selector) is True
    assert _pycorv.ColorSelector_CancelPressed(selector) is False
    assert _pycorv.ColorSelector_WindowClosed(selector) is False
    assert _pycorv.ColorSelector_DisableClose(selector, True) is True


def test_the_selector_dialog_answered_and_opened_again_looks_the_same_and_still_picks(tmp_path):
    # Answered by Ok (the program then hides it) or by its close box, then shown again: a click on
    # the wheel's ring still picks a colour, and set back to the same colour the wheel and the
    # swatch look as before (the boxes and buttons show where the focus went).
    selector, made = new_children(lambda: _pycorv.ColorSelector(Options("popup")))
    dialog = next(w["hwnd"] for w in made if w["depth"] == 0)
    ok = next(w["hwnd"] for w in made if w["title"] == "Ok")
    wheel = max((w["hwnd"] for w in made if w["depth"] == 1 and w["className"] == "ce_UserWin"),
                key=lambda hwnd: _corvtest.HandleRect(hwnd)[2])
    width, height = _corvtest.HandleRect(wheel)[2:]

    def showing(colour):
        _pycorv.ColorSelector_SetRGBValue(selector, colour)
        _corvtest.MoveMouseTo(wheel, 2, 2)  # off the ring: its marker no longer hovered
        _corvtest.MoveMouseTo(dialog, 2, 2)
        _corvtest.WaitIdle()
        path = str(tmp_path / "dialog.png")
        assert _corvtest.SaveHandlePng(dialog, path)
        image = read_png(path)
        return image[20:20 + height, 20:20 + width], image[20:100, width + 35:width + 115]

    def visible():
        return next(w for w in _corvtest.ListWindows() if w["hwnd"] == dialog)["visible"]

    for answer in ("Ok", "close box"):
        before = showing((200, 40, 40))
        _corvtest.Click(wheel, 6, height // 2)  # the ring at 9 o'clock: cyan's hue
        _corvtest.WaitIdle()
        r, g, b = _pycorv.ColorSelector_GetRGBValue(selector)
        assert abs(g - b) <= 3 and r < g, answer
        assert _pycorv.ColorSelector_ValueChanged(selector) is True
        if answer == "Ok":
            _corvtest.Click(ok, 5, 5)
            _corvtest.WaitIdle()
            assert _pycorv.ColorSelector_OkPressed(selector) is True
            assert _pycorv.ColorSelector_Hide(selector, True) is True
        else:
            _corvtest.PressCloseHandle(dialog)
            assert _pycorv.ColorSelector_WindowClosed(selector) is True
            assert _pycorv.ColorSelector_CancelPressed(selector) is True
        _corvtest.WaitIdle()
        assert not visible(), answer
        assert _pycorv.ColorSelector_Show(selector, True) is True
        _corvtest.WaitIdle()
        assert visible(), answer
        for part, was in zip(showing((200, 40, 40)), before):
            assert (part == was).all(), answer


def test_places_and_visibility(window):
    selector, made = new_children(lambda: _pycorv.WindowColorSelector(window, None, at=(10, 10)))
    panel = next(w["hwnd"] for w in made if w["parent"] == _corvtest.WindowHandle(window))
    wheel, made = new_children(lambda: _pycorv.WindowColorWheel(window, None, at=(350, 40)))
    disc = made[0]["hwnd"]
    for function, tool, hwnd in [(_pycorv.ColorSelector_SetLocation, selector, panel),
                                 (_pycorv.ColorWheel_SetLocation, wheel, disc)]:
        start = _corvtest.HandleRect(hwnd)
        assert function(tool, None, at=(40, 60)) is True
        _corvtest.WaitIdle()
        moved = _corvtest.HandleRect(hwnd)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            assert function(tool, "nowhere") is True
        assert any(issubclass(w.category, SyntaxWarning) and "Incoming Location is malformed. Setting to (0,0)"
                   in str(w.message) for w in caught)
        _corvtest.WaitIdle()
        origin = _corvtest.HandleRect(hwnd)
        assert (moved[0] - origin[0], moved[1] - origin[1]) == (40, 60)
        assert start != moved
    for hide, show, tool, hwnd in [(_pycorv.ColorSelector_Hide, _pycorv.ColorSelector_Show, selector, panel),
                                   (_pycorv.ColorWheel_Hide, _pycorv.ColorWheel_Show, wheel, disc)]:
        with pytest.raises(AttributeError, match="Not Enough Parameters"):
            show(tool)
        assert hide(tool, True) is True
        _corvtest.WaitIdle()
        assert not next(w for w in _corvtest.ListWindows() if w["hwnd"] == hwnd)["visible"]
        assert show(tool, "yes") is True
        _corvtest.WaitIdle()
        assert next(w for w in _corvtest.ListWindows() if w["hwnd"] == hwnd)["visible"]
        assert show(tool, 0) is True  # an int gives its truth value: 0 hides
        _corvtest.WaitIdle()
        assert not next(w for w in _corvtest.ListWindows() if w["hwnd"] == hwnd)["visible"]


def test_wrong_ids_and_closed_windows(window):
    selector = _pycorv.WindowColorSelector(window, None, at=(10, 10))
    wheel = _pycorv.WindowColorWheel(window, None, at=(350, 40))
    for function, wrong in [(_pycorv.ColorSelector_GetRGBValue, wheel), (_pycorv.ColorWheel_GetRGBValue, selector),
                            (_pycorv.ColorWheel_ValueChanged, window), (_pycorv.ColorSelector_OkPressed, 0)]:
        with pytest.raises(IndexError):
            function(wrong)
    assert _corvtest.DestroyWindow(window)
    # The tools went with their window: a selector without window and a wheel never made, as their
    # functions answer them (setting and showing answer True and change nothing).
    assert _pycorv.ColorWheel_SetRGBValue(wheel, (1, 2, 3)) is True
    assert _pycorv.ColorSelector_GetRGBValue(selector) == [0, 0, 0]
    assert _pycorv.ColorWheel_GetRGBValue(wheel) == [-1, -1, -1]
    assert _pycorv.ColorSelector_OkPressed(selector) is False
    assert _pycorv.ColorWheel_Show(wheel, 1) is True

"""Window text, update and close methods: markup text as a person sees it, the exact failures,
auto-update words, clearing with colour texts and close requests."""

import pytest

from pycorv_standin import Options, RgbColor
from windows import Image, attribute_warnings, near, new_window, pixel

import _corvtest
import _pycorv

BLACK, WHITE, RED, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)


@pytest.fixture(scope="module")
def window():
    return new_window("text")


@pytest.fixture
def clear(window):
    _pycorv.WindowCls(window, "white")
    return window


def test_markup_text_shows_its_colours_and_fonts(clear):
    w = clear
    assert _pycorv.WindowWriteXY(w, 10, 10, "{red}RRRR{}") is True
    assert _pycorv.WindowWriteXY(w, 10, 60, "{blue}BBBB{}", font="Arial,30") is True
    image = Image(w)
    assert image.count(RED, (0, 0, 200, 50)) > 10
    assert image.count(BLUE, (0, 50, 200, 100)) > 10
    assert image.count(RED, (0, 50, 320, 190)) == 0
    red_rows = [y for y in range(0, 50) if image.count(RED, (0, y, 200, 1))]
    blue_rows = [y for y in range(50, 150) if image.count(BLUE, (0, y, 200, 1))]
    assert len(blue_rows) > 1.5 * len(red_rows)  # the 30-point font is taller


def test_write_and_writeln_move_the_text_cursor(clear):
    w = clear
    assert _pycorv.WindowWriteln(w, "first", at=(10, 20)) is True
    x, y = _corvtest.WindowState(w)["cursor"]
    assert x == 0 and y > 20  # the line after the text, at the margin
    assert _pycorv.WindowWrite(w, "") is True  # nothing written, nothing moved
    assert _corvtest.WindowState(w)["cursor"] == (x, y)
    assert _pycorv.WindowWrite(w, "{red}abc") is True
    assert _corvtest.WindowState(w)["cursor"][0] > 0
    assert Image(w).count(RED, (0, y, 100, 40)) > 5


@pytest.mark.parametrize("call, error, text", [
    (lambda w: _pycorv.WindowWrite(w, 5), AttributeError, "Incoming Parameter was not a string."),
    (lambda w: _pycorv.WindowWriteln(w, "\ud800"), AttributeError,
     "Incoming Parameter was not a UTF8 compatible string."),
    (lambda w: _pycorv.WindowWrite(w), AttributeError, "Not Enough Parameters. Pycorv::Window::Writeid,string."),
    (lambda w: _pycorv.WindowWrite(w, *range(19)), LookupError,
     "Window::Write() - Parse returned fail. --> Need Window::Writeid,string"),
    (lambda w: _pycorv.WindowWriteXY(w, 10, 10, 7), AttributeError, "text value must be a valid string."),
    (lambda w: _pycorv.WindowWriteXY(w, "10", 10, "x"), AttributeError,
     "(x,y) values must be valid integer or float values."),
    (lambda w: _pycorv.WindowWriteXY(w, 10, 10), AttributeError,
     "Not Enough Parameters. Pycorv::WriteXY(id,x,y,text,options)."),
    (lambda w: _pycorv.WindowSetFont(w), AttributeError, "Not Enough Parameters. Pycorv::Window::SetFontid,opt."),
    (lambda w: _pycorv.WindowCls(), AttributeError,
     "Not Enough Parameters. Need WindowCls(id,[optional] color1,[optional] color2)"),
    (lambda w: _pycorv.WindowClsHold(*range(20)), LookupError,
     "WindowClsHold() - Parse returned fail. --> Need WindowCls(id)"),
    (lambda w: _pycorv.WindowSetAutoUpdate(*range(20)), LookupError,
     "WindowSetAutoUpdate() - Parse returned fail. --> Need WindowSetAutoUpdate(id)"),
])
def test_failures_raise_their_exact_texts(window, call, error, text):
    with pytest.raises(error) as raised:
        call(window)
    assert str(raised.value) == text


def test_write_xy_truncates_float_positions(clear):
    w = clear
    _pycorv.WindowWriteXY(w, 40.9, 30.9, "{red}H")
    _pycorv.WindowWriteXY(w, 40, 80, "{red}H")
    _pycorv.WindowWriteXY(w, 41, 130, "{red}H")
    image = Image(w)
    lefts = [min(x for x in range(320) if image.count(RED, (x, top, 1, 40), tolerance=100)) for top in (30, 80, 130)]
    assert lefts[0] == lefts[1] == lefts[2] - 1


def test_set_font_from_an_option_object(clear, capfd, debug_level):
    w = clear
    debug_level("warning")
    assert _pycorv.WindowSetFont(w, "Arial,20") is True  # a plain text names no font
    assert "Input font was an empty string." in capfd.readouterr().out
    assert _pycorv.WindowSetFont(w, Options('Font("Arial,40")')) is True
    _pycorv.WindowWriteXY(w, 10, 10, "{red}I")
    assert "Input font was an empty string." not in capfd.readouterr().out
    box = Image(w).ink_box(WHITE)
    assert box is not None and box[3] - box[1] > 20  # drawn in the 40-point font


@pytest.mark.parametrize("mode, result", [
    (" Imme Diate ", True), ("off", True), ("TIMER", True), ("on", True), ("fast", False), (None, False),
])
def test_set_auto_update_words(window, mode, result):
    assert _pycorv.WindowSetAutoUpdate(window, mode) is result


def test_set_auto_update_without_arguments_only_reports():
    assert _pycorv.WindowSetAutoUpdate() is False


def band_colours(w):
    image = Image(w)
    return image.at(160, 2), image.at(160, image.height // 2), image.at(160, image.height - 3)


def test_cls_with_colour_texts_values_and_warnings(window):
    w = window
    result, texts = attribute_warnings(lambda: _pycorv.WindowCls(w, "red,blue"))
    assert result is True and texts == []
    top, middle, bottom = band_colours(w)
    assert near(top, RED, 20) and near(bottom, BLUE, 20) and not near(middle, RED, 40)

    result, texts = attribute_warnings(lambda: _pycorv.WindowCls(w, "red,bleu"))
    assert len(texts) == 1 and texts[0].endswith("The second color specified was not recognized as a color.")
    assert all(near(c, RED, 20) for c in band_colours(w))

    for value in [(0, 0, 255), [0, 0, 255], RgbColor(0, 0, 255)]:
        _pycorv.WindowCls(w, value)
        assert near(pixel(w, 5, 5), BLUE)

    _, texts = attribute_warnings(lambda: _pycorv.WindowCls(w, "nothing"))
    assert any("Color not set because the first color was not recognized as a color." in t for t in texts)
    _, texts = attribute_warnings(lambda: _pycorv.WindowCls(w, None))
    assert texts == []


def test_cls_keep_stores_the_background_for_the_next_plain_clear(window):
    w = window
    _pycorv.WindowCls(w, "red", "blue", True)
    kept = band_colours(w)
    _pycorv.WindowDrawRectangle(w, 0, 0, 320, 240, "white", False)
    _pycorv.WindowCls(w)
    assert all(near(a, b, 4) for a, b in zip(band_colours(w), kept))
    assert not all(near(c, WHITE) for c in kept)


def test_cls_hold_clears_and_holds_updates(window):
    w = window
    _pycorv.WindowCls(w, "white")
    assert _pycorv.WindowClsHold(w, "green") is True
    assert _pycorv.WindowDontUpdate(w) is True
    assert _pycorv.WindowUpdate(w) is True
    assert near(pixel(w, 5, 5), tuple(_pycorv.GetColor("green")), 4)
    _pycorv.WindowSetAutoUpdate(w, "on")


def test_events_and_close_requests():
    w = new_window("closing")
    assert _pycorv.WindowGetEvent(w) is True  # the first call returns at once
    assert _pycorv.WindowClosing(w) is False
    assert _pycorv.WindowCloseButtonPressed(w) is False
    assert _corvtest.PressClose(w)
    assert _pycorv.WindowCloseButtonPressed(w) is True
    assert _pycorv.WindowCloseButtonPressed(w) is False
    assert _pycorv.WindowClosing(w) is True
    assert _pycorv.WindowClosing(w) is True
    assert _pycorv.WindowGetEvent(w) is False  # closing: no wait


def test_window_functions_refuse_ids_that_are_no_window(window):
    for call in (_pycorv.WindowUpdate, _pycorv.WindowClosing, _pycorv.WindowGetEvent):
        with pytest.raises(IndexError, match="Bad Control Type.  Should be a Window, but is something else."):
            call(10**9)
    with pytest.raises(IndexError):
        _pycorv.WindowUpdate("not an id")


def test_a_destroyed_window_answers_softly_and_never_crashes():
    w = new_window("destroyed")
    assert _corvtest.DestroyWindow(w)
    assert _pycorv.WindowClosing(w) is False
    assert _pycorv.WindowCloseButtonPressed(w) is False
    assert _pycorv.WindowWrite(w, "text") is True
    assert _pycorv.WindowDrawCircle(w, 10, 10, 5, "red", False) is False
    assert _pycorv.WindowUpdate(w) is True

"""Window text as a person sees it: a line written by several calls in several sizes, and text placed
in the window or a region (centred, justified) with colour and size tags in it."""

import numpy
import pytest

import _corvtest
import _pycorv

WIDTH, HEIGHT = 700, 300


@pytest.fixture(scope="module")
def window():
    return _pycorv.NewWindow("lines and placement", width=WIDTH, height=HEIGHT)


@pytest.fixture
def black(window):
    _pycorv.WindowCls(window, "black")
    return window


def pixels(window):
    width, height, data = _corvtest.Pixels(window)
    return numpy.frombuffer(bytes(data), numpy.uint8).reshape(height, width, 3).astype(int)


def rows(mask):
    """The rows where the mask holds anywhere."""
    return set(numpy.flatnonzero(mask.any(axis=1)))


def ink_box(window, area=None):
    """(left, top, right, bottom) of what is drawn on the black background, within area (x, y, w, h)."""
    ink = pixels(window).sum(axis=2) > 90
    if area is not None:
        x, y, w, h = area
        outside = numpy.ones_like(ink)
        outside[y:y + h, x:x + w] = False
        ink[outside] = False
    ys, xs = numpy.nonzero(ink)
    if len(xs) == 0:
        return None
    return xs.min(), ys.min(), xs.max() + 1, ys.max() + 1


# How the middle write of the line gets its size.
BIG_WRITES = {
    "font keyword": lambda w: _pycorv.WindowWrite(w, "{red}BIG", font="Arial,32"),
    "size tag": lambda w: _pycorv.WindowWrite(w, "{red}{32}BIG"),
    "closed size tag": lambda w: _pycorv.WindowWrite(w, "{red}{32}BIG{}{}"),
}


@pytest.mark.parametrize("top_line", [True, False], ids=["top line", "second line"])
@pytest.mark.parametrize("big", BIG_WRITES.values(), ids=BIG_WRITES.keys())
def test_a_line_feed_clears_the_tallest_text_of_its_line(black, big, top_line):
    w = black
    if not top_line:
        _pycorv.WindowWrite(w, "first line\n")
    _pycorv.WindowWrite(w, "small ", font="Arial,10")
    big(w)
    _pycorv.WindowWrite(w, " end\n", font="Arial,10")
    _pycorv.WindowWrite(w, "{0,255,0}NEXT\n")
    image = pixels(w)
    red = rows((image[:, :, 0] > 120) & (image[:, :, 1] < 80))
    green = rows((image[:, :, 1] > 120) & (image[:, :, 0] < 80))
    assert red and green
    assert min(green) > max(red)  # NEXT lies wholly below BIG
    assert min(green) - max(red) < 20  # and on the next line, not further down


def test_the_line_feed_after_one_size_moves_one_line(black):
    w = black
    _pycorv.WindowWrite(w, "first line\n")
    _pycorv.WindowWrite(w, "small ", font="Arial,10")
    top = _corvtest.WindowState(w)["cursor"][1]
    _pycorv.WindowWrite(w, "words\n", font="Arial,10")
    small_line = _corvtest.WindowState(w)["cursor"][1] - top
    assert 8 <= small_line <= 16  # a line of the 10-pixel font, nothing taller carried


PLACED_TEXTS = {
    "{128,0,0}": "{128,0,0}Centre me",
    "{255,0,0}": "{255,0,0}A longer line of text to be centred here",
    "{maroon}": "{maroon}Centre me",
    "{28}": "{28}Centre me",
}
REGION = (400, 150, 280, 120)

# Each placement: its write, the area the text is placed in, and which of its edges the ink must meet
# ("mid" for the middle).
PLACEMENTS = {
    "centerx": (lambda w, text: _pycorv.WindowWriteXY(w, 0, 45, text, font="Arial,20", centerx=True),
                (0, 0, WIDTH, HEIGHT), "mid", None),
    "centery": (lambda w, text: _pycorv.WindowWriteXY(w, 10, 0, text, font="Arial,20", centery=True),
                (0, 0, WIDTH, HEIGHT), None, "mid"),
    "center": (lambda w, text: _pycorv.WindowWrite(w, text, font="Arial,20", center=True),
               (0, 0, WIDTH, HEIGHT), "mid", "mid"),
    "just=bottomcenter": (lambda w, text: _pycorv.WindowWrite(w, text, font="Arial,20", just="bottomcenter"),
                          (0, 0, WIDTH, HEIGHT), "mid", "bottom"),
    "region": (lambda w, text: _pycorv.WindowWrite(w, text, font="Arial,12", center=True, setregion=REGION),
               REGION, "mid", "mid"),
}


@pytest.mark.parametrize("text", PLACED_TEXTS.values(), ids=PLACED_TEXTS.keys())
@pytest.mark.parametrize("placement", PLACEMENTS.values(), ids=PLACEMENTS.keys())
def test_placed_text_lands_where_it_is_measured(black, placement, text):
    write, area, horizontal, vertical = placement
    w = black
    write(w, text)
    box = ink_box(w)
    assert box is not None, "nothing drawn"
    left, top, right, bottom = box
    x, y, width, height = area
    assert x <= left and right <= x + width and y <= top and bottom <= y + height
    if horizontal == "mid":
        assert abs((left + right) / 2 - (x + width / 2)) <= 3
    if vertical == "mid":
        assert abs((top + bottom) / 2 - (y + height / 2)) <= 4
    if vertical == "bottom":
        assert 0 <= y + height - bottom <= 12  # the font's descent below the letters

"""Claims of docs/python.md on the dev panel's text widgets, sliders, image view labels and button sizes
and colours, each called as the reference shows and compared with what the reference says it gives."""

import time

import _corvtest
import _pycorv as corv
from claim_helpers import black_window, in_own_program


# ---- Dev panel text widgets ----

DEV_TEXT_WIDGET_ROWS = """
def row(widget):
    hwnd = _corvtest.ControlHandle(widget)
    x, y, width, height = _corvtest.HandleRect(hwnd)
    ink = frozenset((c, r) for r in range(height) for c in range(60)
                    if sum(_corvtest.WindowPixel(hwnd, c, r)) > 450)
    return y, height, ink
def rows_of(make, button):
    first, dash, two_dashes, plus = (row(make(t)) for t in ("AB", "-AB", "--AB", "{+3}AB"))
    below = _corvtest.HandleRect(_corvtest.ControlHandle(button()))
    after_button = row(make("-AB"))
    steps = (dash[0] - first[0], two_dashes[0] - dash[0], plus[0] - two_dashes[0],
             after_button[0] - (below[1] + below[3]))
    texts = (dash[2] == first[2], two_dashes[2] == first[2], plus[2] == first[2], after_button[2] == first[2])
    return first[1], steps, texts
panel = corv.NewDevWindow()
own = rows_of(lambda t: corv.DevControlTextWidget(panel, t), lambda: corv.DevControlButton(panel, "B"))
toolkit = rows_of(corv.DevTextWidget, lambda: corv.DevButton("B"))
print((own, toolkit == own))
"""

DEV_TEXT_WIDGET_KEYWORDS = """
from windows import attribute_warnings
panel = corv.NewDevWindow()
def made(text, **keywords):
    widget, said = attribute_warnings(lambda: corv.DevControlTextWidget(panel, text, **keywords))
    hwnd = _corvtest.ControlHandle(widget)
    x, y, width, height = _corvtest.HandleRect(hwnd)
    colours = {_corvtest.WindowPixel(hwnd, c, r) for r in range(height) for c in range(80)}
    shown = {w["hwnd"]: w["visible"] for w in _corvtest.ListWindows()}[hwnd]
    return x, width, height, colours, shown, said
plain = made("AB")
big = made("AB", font="Arial,30")
red = made("AB", textcolor="red")
moved = made("AB", padX=30)
hidden = made("AB", hidden=True)
green = made("AB", bgcolor="green")
sized = made("AB", width=100, height=40)
two = made("AB\\nCD")
unknown = made("AB", bogus=3)
reddish = lambda colours: any(r > 200 and g < 60 and b < 60 for r, g, b in colours)
print((plain[1:3], max(map(sum, plain[3])) > 700, big[2], reddish(red[3]), moved[0] - plain[0], hidden[4],
       any(g > 100 and r < 60 and b < 60 for r, g, b in green[3]), sized[1:3], sized[5], two[2], unknown[5]))
"""


# ---- Sliders ----

def ink_below_thumb(slider):
    """Whether anything light is drawn in the slider's window below its thumb (rows 24 on): its label or value."""
    hwnd = _corvtest.ControlHandle(slider)
    width, height = _corvtest.HandleRect(hwnd)[2:]
    return any(sum(_corvtest.WindowPixel(hwnd, x, y)) > 450 for y in range(24, height) for x in range(width))


def slider_texts():
    """(height, label or value drawn) of sliders labelled "", "" with ShowValue, and "Vol"."""
    window = black_window(width=300, height=240)
    made = [corv.WindowNewSlider(window, "", 10, 10, 200, default=50),
            corv.WindowNewSlider(window, "", 10, 80, 200, default=50, opts="ShowValue"),
            corv.WindowNewSlider(window, "Vol", 10, 150, 200, default=50)]
    _corvtest.WaitIdle()
    return [(_corvtest.HandleRect(_corvtest.ControlHandle(s))[3], ink_below_thumb(s)) for s in made]


def thumb_left(hwnd):
    """The first column of the thumb, in a row above the track that only the thumb reaches."""
    width = _corvtest.HandleRect(hwnd)[2]
    for x in range(width):
        r, g, b = _corvtest.WindowPixel(hwnd, x, 3)
        if b > 150 and r < 100:
            return x
    return None


def lit_columns(hwnd, y):
    return [x for x in range(_corvtest.HandleRect(hwnd)[2]) if sum(_corvtest.WindowPixel(hwnd, x, y)) > 0]


def float_slider_track():
    """On a 200-pixel float slider: the thumb places of its 200 positions, then the track's first
    column (thumb at the far end) and last column (thumb at the start), on the track's middle row."""
    slider = corv.WindowNewSlider(black_window(width=300), "F", 10, 20, 200, asfloat=True)
    hwnd = _corvtest.ControlHandle(slider)
    places = []
    for position in range(200):
        corv.SliderSetPos(slider, position)
        _corvtest.WaitIdle()
        places.append(thumb_left(hwnd))
    first_column = lit_columns(hwnd, 8)[0]
    corv.SliderSetPos(slider, 0)
    _corvtest.WaitIdle()
    last_column = lit_columns(hwnd, 8)[-1]
    return len(set(places)), places[0] + 5, places[-1] + 5, first_column, last_column


def slider_clicks():
    """Positions after clicks on the track: twice right of the thumb then once left of it on a 0..100
    slider, once right on a 0..1000 one started at 500, once right on a 200-pixel float slider; the
    position after the button was held for 1.5 s at x=120 of a 0..100 slider (about 61 there), and
    after the thumb of a 0..100 slider was dragged 90 pixels right."""
    window = black_window(width=300, height=400)
    plain = corv.WindowNewSlider(window, "I", 10, 10, 200)
    wide = corv.WindowNewSlider(window, "K", 10, 70, 200, range=(0, 1000), default=500)
    floating = corv.WindowNewSlider(window, "F", 10, 130, 200, asfloat=True)
    held = corv.WindowNewSlider(window, "H", 10, 190, 200)
    dragged = corv.WindowNewSlider(window, "D", 10, 250, 200)
    _corvtest.WaitIdle()

    def click(slider, x):
        _corvtest.Click(_corvtest.ControlHandle(slider), x, 8)
        _corvtest.WaitIdle()
        return corv.SliderGetPos(slider)

    clicks = [click(plain, 180), click(plain, 180), click(plain, 10)]
    click(wide, 180)
    click(floating, 180)
    _corvtest.MoveMouseTo(_corvtest.ControlHandle(held), 120, 8)
    _corvtest.MouseDown()
    time.sleep(1.5)
    _corvtest.MouseUp()
    _corvtest.DragClient(_corvtest.ControlHandle(dragged), 9, 8, 90, 0)
    _corvtest.WaitIdle()
    return (clicks, corv.SliderGetPos(wide), round(corv.SliderGetPosf(floating) * 199, 6),
            corv.SliderGetPos(held), corv.SliderGetPos(dragged))


# ---- Image view labels ----

IMAGE_VIEW_LABEL = """
picture = np.zeros((120, 200, 3), np.uint8)
picture[:] = (0, 0, 255)
def view(title, **keywords):
    corv.ImgViewR(picture, title=title, **keywords)
    _corvtest.WaitIdle()
    hwnd = [w["hwnd"] for w in _corvtest.ListWindows() if w["visible"] and w["title"].startswith(title + " (")][0]
    width, height = _corvtest.HandleRect(hwnd)[2:]
    lit = [(x, y) for y in range(height) for x in range(width)
           if (_corvtest.WindowPixel(hwnd, x, y) or (0, 0, 0))[0] > 200]
    rows = [y for x, y in lit]
    columns = [x for x, y in lit]
    client_height = next(y for y in range(height) if _corvtest.WindowPixel(hwnd, 0, y) is None)
    return _corvtest.HandleRect(hwnd)[2:], client_height, (min(rows), max(rows)) if lit else None, \\
        (min(columns) + max(columns)) // 2 if lit else None
bare = view("Bare")
labelled = view("Labelled", label="Hello label")
small = view("Small", label="Hello label", labelfont="Arial,12")
larger = view("Larger", label="Hello label", size=(400, 300))
picture_bottom = (300 - 120) // 2 + 120
print((labelled[0] == bare[0], bare[2], labelled[1] - 30 <= labelled[2][0] and labelled[2][1] < labelled[1] - 10,
       abs(labelled[3] - 100) <= 2, small[2][1] - small[2][0] < labelled[2][1] - labelled[2][0],
       larger[2][0] > picture_bottom and larger[2][1] < larger[1] - 10))
"""


# ---- Buttons ----

BUTTON_STYLES = {"default": None, "Windows": "Style=Windows", "Panel": "Style=Panel", "Panel3": "Style=Panel3",
                 "checkbox": "checkbox", "radiobutton": "radiobutton"}


def reddish(colour):
    r, g, b = colour
    return r > 200 and g < 60 and b < 60


def button_of_each_style(**keywords):
    """For each style, a button "Caption" made with the keywords: its size and its pixels."""
    window = black_window(width=400, height=600)
    made = {}
    y = 10
    for name, words in BUTTON_STYLES.items():
        button = corv.WindowNewButton(window, "Caption", 10, y, **keywords, **({"opts": words} if words else {}))
        _corvtest.WaitIdle()
        hwnd = _corvtest.ControlHandle(button)
        width, height = _corvtest.HandleRect(hwnd)[2:]
        pixels = [_corvtest.WindowPixel(hwnd, x, row) for row in range(height) for x in range(width)]
        made[name] = (width, height), pixels
        y += height + 10
    return made


def button_sizes():
    """(the sizes with width=150, height=50; with width=5, height=10) for each style."""
    large = button_of_each_style(width=150, height=50)
    small = button_of_each_style(width=5, height=10)
    return {name: (large[name][0], small[name][0]) for name in BUTTON_STYLES}


def button_colours():
    """(bgcolor="red" fills the button's background, textcolor="red" colours its caption) for each
    style: the red pixels are more than half of it, then a few (the letters)."""
    filled = button_of_each_style(bgcolor="red")
    written = button_of_each_style(textcolor="red")
    def share(pixels):
        return sum(map(reddish, pixels)) / len(pixels)
    return {name: (share(filled[name][1]) > 0.5, 0.02 < share(written[name][1]) < 0.5) for name in BUTTON_STYLES}


def button_fonts():
    """For each style: (the height with font="Arial,30" above the height without it, the width too),
    then the default button's height with font="Arial,30" and height=60."""
    plain = button_of_each_style()
    large = button_of_each_style(font="Arial,30")
    taller = button_of_each_style(font="Arial,30", height=60)
    grown = {name: (large[name][0][1] > plain[name][0][1], large[name][0][0] > plain[name][0][0])
             for name in BUTTON_STYLES}
    return grown, plain["default"][0][1], taller["default"][0][1]


# A dev input box's default= and a new colour wheel's colour, as the reference's new programs read
# them.
DEV_INPUT_AND_WHEEL = """
panel = corv.NewDevWindow()
texts = [corv.InputBoxGetText(corv.DevControlInputBox(panel, "Name", **keywords))
         for keywords in ({"default": "Ada"}, {"default": 36}, {})]
window = corv.NewWindow("wheel", width=300, height=300)
print((texts, corv.ColorWheel_GetRGBValue(corv.WindowColorWheel(window, None, at=(20, 20)))))
"""


ROWS = [
    ("a dev text widget row: a leading - is dropped and tucks the row under a text widget above, -- gives -, "
     "{+n} is dropped and tucks too; not under another control; the same on the toolkit's panel",
     lambda: in_own_program(DEV_TEXT_WIDGET_ROWS),
     str(((14, (14, 24, 14, 10), (True, False, True, True)), True))),
    ("a dev text widget reads font (Arial,12), textcolor (white), padX, hidden; not bgcolor, width, height; "
     "warns of unknown keywords",
     lambda: in_own_program(DEV_TEXT_WIDGET_KEYWORDS),
     str(((380, 14), True, 33, True, 30, False, False, (380, 14), [], 28,
          ['TextWidget(): Do not recognize keyword "bogus"']))),
    ("a slider with an empty label shows no value either; ShowValue brings it back", slider_texts,
     [(25, False), (41, True), (41, True)]),
    ("a float slider's width steps share the places of a track width - 18 pixels long", float_slider_track,
     (182, 9, 190, 9, 190)),
    ("a click on a slider's track moves one page of 20 positions; held, it pages up to the pointer; "
     "the thumb drags to any place", slider_clicks, ([20, 40, 20], 520, 20.0, 60, 50)),
    ("an image view's label is written over the window's bottom rows, centred; labelfont= is its font",
     lambda: in_own_program(IMAGE_VIEW_LABEL), "(True, None, True, True, True, True)"),
    ("width= and height= size a button of every style, within a default button's and a check box's least size",
     button_sizes,
     {"default": ((150, 50), (31, 10)), "Windows": ((150, 50), (5, 10)), "Panel": ((150, 50), (5, 10)),
      "Panel3": ((150, 50), (5, 10)), "checkbox": ((150, 50), (26, 22)), "radiobutton": ((150, 50), (5, 10))}),
    ("bgcolor= colours Windows, Panel and radio buttons; textcolor= all but the default button", button_colours,
     {"default": (False, False), "Windows": (True, True), "Panel": (True, True), "Panel3": (True, True),
      "checkbox": (False, True), "radiobutton": (True, True)}),
    ("a large font= makes every button wider, and taller but for the default one (25; height= still applies)",
     button_fonts,
     ({"default": (False, True), "Windows": (True, True), "Panel": (True, True), "Panel3": (True, True),
       "checkbox": (True, True), "radiobutton": (True, True)}, 25, 60)),
    ("a dev input box starts with default= (a number with 8 decimals); a new colour wheel is red",
     lambda: in_own_program(DEV_INPUT_AND_WHEEL), str((["Ada", "36.00000000", ""], [255, 0, 0]))),
]

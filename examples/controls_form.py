"""A form with every kind of control, whose values are read back: radio buttons pick a shape, a check
box fills it, a slider sizes it, an input box with arrows says how many, a combo box colours them, a
list box picks the backdrop (double-click an item), and a text widget shows what was read. Press
Apply (or change a control) to draw again; Quit or close the window to end.

Headless (CORV_DISPLAY=headless, or no display) the program sets a few controls itself, reads them
all back, draws once and ends, leaving a PNG of the window in demo-output/ (or in
$CORV_SNAPSHOT_DIR).
    /usr/bin/python3.11 examples/controls_form.py
"""

import os

HAS_DISPLAY = os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")
HEADLESS = os.environ.get("CORV_DISPLAY", "sdl" if HAS_DISPLAY else "headless") == "headless"
if HEADLESS:
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

NIGHT, SLATE = (15, 23, 42), (30, 41, 59)
INK, MUTED = (226, 232, 240), (148, 163, 184)
SHAPES = ["Circle", "Square", "Diamond"]
COLOURS = {"Sky": (56, 189, 248), "Rose": (244, 114, 182), "Gold": (250, 204, 21), "Mint": (52, 211, 153)}
BACKDROPS = {"Paper": (248, 250, 252), "Dusk": (51, 65, 85), "Ink": (2, 6, 23)}
PREVIEW = (384, 72, 304, 256)  # x, y, width, height of the drawing on the right

window = corv.NewWindow("Controls form", width=720, height=480, bgcolor=SLATE)
# Controls take the window's pixels under them when they are made: clear first, then make them.
corv.WindowCls(window, NIGHT, SLATE)


def label(x, y, text):
    corv.WindowWriteXY(window, x, y, "{148,163,184}" + text, font="Arial,13")


corv.WindowWriteXY(window, 32, 18, "{226,232,240}Badge maker", font="Arial,22")
label(32, 48, "Every control kind, read back into the drawing on the right")

label(32, 76, "Shape")
# Radio buttons that share a Group are one choice; the group's first button starts checked.
shapes = [corv.WindowNewButton(window, name, 32 + 100 * i, 96, opts="radiobutton,Group=shape")
          for i, name in enumerate(SHAPES)]
filled = corv.WindowNewButton(window, "Filled", 32, 132, opts="checkbox,Checked")

size = corv.WindowNewSlider(window, "Size", 32, 170, 300, range=(20, 80), default=48)

label(32, 232, "Copies")
copies = corv.WindowNewInputBox(window, 32, 252, 60, 0, "3")
corv.InputBoxAddArrowBox(copies)  # the arrows step the number by the box's wheel step
corv.InputBoxSetRange(copies, 1, 5)
corv.InputBoxSetMouseWheel(copies, 1)

label(160, 232, "Colour")
colour = corv.WindowNewCombobox(window, 160, 252, "\n".join(COLOURS))
corv.ComboboxSetSelection(colour, 0)

label(32, 292, "Backdrop (double-click one)")
backdrop = corv.WindowNewListbox(window, 32, 312, "\n".join(BACKDROPS), width=300, height=64)

apply = corv.WindowNewButton(window, "Apply", 32, 404, width=96)
quit_button = corv.WindowNewButton(window, "Quit", 144, 404, width=96)

summary = corv.WindowTextWidget(window, PREVIEW[0], 346, "", PREVIEW[2], 100)


def read_form():
    """Every control's value, read back through its own functions."""
    checked = [corv.ButtonChecked(button) for button in shapes]
    picked = corv.ListboxGetSelection(backdrop)  # the item last double-clicked; -1 before the first
    return {
        "shape": SHAPES[checked.index(True)] if True in checked else SHAPES[0],
        "filled": corv.ButtonChecked(filled),
        "size": corv.SliderGetPos(size),
        "copies": max(1, min(5, corv.InputBoxGetInteger(copies))),
        "colour": list(COLOURS)[max(corv.ComboboxGetSelection(colour), 0)],
        "backdrop": list(BACKDROPS)[max(picked, 0)],
    }


def draw_shape(shape, x, y, r, rgb, filled_in):
    outline = not filled_in  # the shape calls draw an outline only for exactly True
    pen = {} if filled_in else {"pensize": 4}  # a pen size on a filled shape would add an outline
    if shape == "Circle":
        corv.WindowDrawCircle(window, x, y, r, rgb, outline, **pen)
    elif shape == "Square":
        corv.WindowDrawRectangle(window, x - r, y - r, 2 * r, 2 * r, rgb, outline, **pen)
    else:
        corv.WindowDrawQuadrangle(window, (x, y - r), (x + r, y), (x, y + r), (x - r, y), rgb, outline, **pen)


def draw(values):
    x0, y0, width, height = PREVIEW
    corv.WindowDrawRectangle(window, x0, y0, width, height, BACKDROPS[values["backdrop"]], False)
    corv.WindowDrawRectangle(window, x0, y0, width, height, (71, 85, 105), True, pensize=2)
    n = values["copies"]
    columns, rows = min(n, 3), (n + 2) // 3  # at most three to a row
    for i in range(n):
        row, column = divmod(i, 3)
        in_row = min(columns, n - row * 3)
        x = x0 + width * (column + 0.5) / in_row
        y = y0 + height * (row + 0.5) / rows
        draw_shape(values["shape"], x, y, values["size"] / 2, COLOURS[values["colour"]], values["filled"])
    corv.TextWidgetWrite(summary, "{148,163,184}Read back:{}\nshape {226,232,240}%s{}, filled {226,232,240}%s{}, size "
                         "{226,232,240}%d{}\ncopies {226,232,240}%d{}, colour {226,232,240}%s{}, backdrop "
                         "{226,232,240}%s{}" % (values["shape"], "yes" if values["filled"] else "no", values["size"], n,
                                               values["colour"], values["backdrop"]))
    corv.WindowUpdate(window)


if HEADLESS:
    # No one to click: set some controls from the program, as a user would have.
    corv.SliderSetPos(size, 64)
    corv.InputBoxSetText(copies, "4")
    corv.ComboboxSetSelection(colour, 2)

values = read_form()
draw(values)

while not HEADLESS and not corv.WindowClosing(window) and not corv.ButtonPressed(quit_button):
    corv.GetEvent()
    now = read_form()
    if now != values or corv.ButtonPressed(apply):
        values = now
        draw(values)

"""Dev panel: a small panel of controls beside a drawing. Move the slider to change the size of the
circle, tick the box to fill it and pick its colour from the list; close the window to end.

The slider is bound to a list: GetEvent keeps its first item at the slider's position.

Headless (CORV_DISPLAY=headless, or no display) it draws once and leaves a PNG snapshot of each
window in demo-output/ (or in $CORV_SNAPSHOT_DIR).
    /usr/bin/python3.11 examples/dev_panel.py
"""

import os
import warnings


def headless():
    choice = os.environ.get("CORV_DISPLAY", "")
    if choice:
        return choice == "headless"
    return not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


if headless():
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

COLOURS = ["orange", "cyan", "magenta"]

window = corv.NewWindow("Dev panel drawing", width=400, height=400)
radius = [0]  # the slider writes its position here
with warnings.catch_warnings():  # posvalue= works, and warns that it is an unknown keyword
    warnings.simplefilter("ignore", AttributeError)
    corv.DevSlider("Radius", range=(10, 180), default=120, posvalue=radius)
filled = corv.DevCheckbox("Filled", default=1)
colour = corv.DevCombobox("\n".join(COLOURS), title="Colour", default=0)


def draw():
    corv.WindowCls(window, (15, 23, 42))
    chosen = COLOURS[max(corv.ComboboxGetSelection(colour), 0)]
    outline_only = not corv.ButtonChecked(filled)
    corv.WindowDrawCircle(window, 200, 200, int(radius[0]), chosen, outline_only, pensize=6)
    corv.WindowUpdate(window)


draw()
if not headless():
    while not corv.WindowClosing(window):
        corv.GetEvent()
        draw()

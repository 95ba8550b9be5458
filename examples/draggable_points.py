"""Draggable points: five dots on a window with a smooth curve drawn through them. Drag a dot with
the mouse and the curve follows it. The dots are a mouse region: the toolkit finds the dot under
the mouse, lets you drag it (never out of the window) and draws it; the program only redraws.

Headless (CORV_DISPLAY=headless, or no display) it draws once and leaves a PNG snapshot of the
window in demo-output/ (or in $CORV_SNAPSHOT_DIR).
    /usr/bin/python3.11 examples/draggable_points.py
"""

import os


def headless():
    choice = os.environ.get("CORV_DISPLAY", "")
    if choice:
        return choice == "headless"
    return not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


if headless():
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

START = [(80, 300), (200, 120), (320, 260), (440, 110), (560, 250)]
CURVE = 6  # WindowDrawPolygon's figure: an open curve through the points


def draw(window, dots):
    corv.WindowCls(window, (15, 23, 42))
    corv.WindowWriteXY(window, 20, 14, "{226,232,240}Drag the dots: the curve follows them{}", font="Arial,18")
    centres = [corv.MouseRegionGetPoint(dots, i)[1:3] for i in range(len(START))]
    corv.WindowDrawPolygon(window, centres, (56, 189, 248), CURVE, pensize=4)
    corv.MouseRegionAutoDraw(dots, None)  # the dots, each in the look of its state
    corv.WindowUpdate(window)


window = corv.NewWindow("Draggable points", width=640, height=400)
# Round dots: orange; yellow under the mouse and while dragged. bindtowindow keeps them inside.
dots = corv.WindowGetMouseRegion(window, autodraw="circle; color=orange,yellow", bindtowindow=True)
for x, y in START:
    corv.MouseRegionAddPoint(dots, x, y, 10, 10, True)
draw(window, dots)

if not headless():
    while not corv.WindowClosing(window):
        corv.GetEvent()
        if corv.MouseRegionEventReady(dots, 0):
            draw(window, dots)

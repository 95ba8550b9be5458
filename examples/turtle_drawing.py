"""Turtle graphics: a turtle walks a square spiral in four colours, then draws a filled gold star.

The turtle starts in the middle of its window looking right; positions are measured from there, with
y growing downwards. Headless (CORV_DISPLAY=headless, or no display) the program ends by itself and
leaves a PNG of the window in demo-output/ (or in $CORV_SNAPSHOT_DIR); on a display close the window.
"""

import os

# Without a display the windows live in memory and are saved as pictures when the program ends.
HAS_DISPLAY = os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")
HEADLESS = os.environ.get("CORV_DISPLAY", "sdl" if HAS_DISPLAY else "headless") == "headless"
if HEADLESS:
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

# A turtle obeys three functions; the number after the turtle says which command a call means:
# corv.WinTurtleGenBool(turtle, command), corv.WinTurtleGenMixedValue(turtle, command, value) and
# corv.WinTurtleGenColorValue(turtle, command, colour, opacity).
PEN_UP, PEN_DOWN, END_FILL = 0, 1, 3  # WinTurtleGenBool
LEFT, RIGHT, PEN_SIZE, HEADING, SPEED, FORWARD = range(6)  # WinTurtleGenMixedValue
BEGIN_FILL, LINE_COLOUR = 0, 1  # WinTurtleGenColorValue

window = corv.NewWindow("Turtle drawing", width=640, height=400)
corv.WindowCls(window, (15, 23, 42))
turtle = corv.WindowNewTurtleShell(window)
corv.WinTurtleGenMixedValue(turtle, SPEED, 0)  # no pause after each step (try 10 to watch it walk)

# The spiral, left of the middle: every side a little longer than the last, every turn a little more
# than a right angle, so the square slowly twists as it grows.
corv.WinTurtleGenBool(turtle, PEN_UP)
corv.WinTurtleSetPos(turtle, -160, 0)
corv.WinTurtleGenBool(turtle, PEN_DOWN)
colours = [(56, 189, 248), (167, 139, 250), (244, 114, 182), (250, 204, 21)]
for side in range(80):
    corv.WinTurtleGenColorValue(turtle, LINE_COLOUR, colours[side % 4], None)
    corv.WinTurtleGenMixedValue(turtle, FORWARD, 4 + side * 2.4)
    corv.WinTurtleGenMixedValue(turtle, RIGHT, 91)

# The star, right of the middle: five sides of 200 with a turn of 144 degrees after each. Everything
# drawn between BEGIN_FILL and END_FILL is filled when END_FILL comes.
corv.WinTurtleGenBool(turtle, PEN_UP)
corv.WinTurtleSetPos(turtle, 70, -33)
corv.WinTurtleGenMixedValue(turtle, HEADING, 0)  # look right again (0 degrees; 90 looks down)
corv.WinTurtleGenBool(turtle, PEN_DOWN)
corv.WinTurtleGenMixedValue(turtle, PEN_SIZE, 3)
corv.WinTurtleGenColorValue(turtle, LINE_COLOUR, (251, 146, 60), None)
corv.WinTurtleGenColorValue(turtle, BEGIN_FILL, (250, 204, 21), 255)
for _ in range(5):
    corv.WinTurtleGenMixedValue(turtle, FORWARD, 200)
    corv.WinTurtleGenMixedValue(turtle, RIGHT, 144)
corv.WinTurtleGenBool(turtle, END_FILL)

corv.WindowUpdate(window)
while not HEADLESS and not corv.WindowClosing(window):
    corv.WindowGetEvent(window)  # wait until the window is closed

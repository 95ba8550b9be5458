"""A short tour of _pycorv: windows with coloured markup text in several fonts, anti-aliased shapes
(filled, outlined, translucent, rotated, with gradients), and controls: a button that opens a
dialog, a check box, a slider that sizes a circle, and an event callback counting what happens.

On a display the windows stay until you close them. Headless (CORV_DISPLAY=headless, or no display
to be found) the tour ends by itself and leaves a PNG snapshot of each window in demo-output/ (or
in $CORV_SNAPSHOT_DIR).

Run it with Debian's interpreter once the module is built and installed (see the README):
    /usr/bin/python3.11 examples/tour.py
"""

import math
import os
import sys


def headless():
    choice = os.environ.get("CORV_DISPLAY", "")
    if choice:
        return choice == "headless"
    return not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


if headless():
    # The headless display writes every visible window as a PNG into this folder when the program ends.
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

INK = (226, 232, 240)
MUTED = (148, 163, 184)


def text_window():
    w = corv.NewWindow("Tour: text", at=(40, 40), width=640, height=420)
    corv.WindowCls(w, (15, 23, 42), (30, 41, 59))
    corv.WindowWriteXY(w, 32, 26, "{240,244,248}Hello from {56,189,248}_pycorv{}", font="Arial,34")
    corv.WindowWriteXY(w, 34, 84, "{148,163,184}Windows, markup text and anti-aliased shapes from Python{}",
                       font="Arial,15")
    lines = [
        ("Arial,22", "Markup picks {251,113,133}colours{}, {250,204,21}word by word{} and {74,222,128}back{}."),
        ("Times New Roman,22", "{196,181,253}Serif{} from font=, and {125,211,252}{28}Arial 28{}{} from a size in the markup."),
        ("Courier New,18", "{134,239,172}mono>{} print('fixed width')"),
        ("DejaVu Sans,18", "{251,146,60}UTF-8 text{} as it stands: café, naïve, {56,189,248}Ωμέγα{}, ±½ °C"),
    ]
    y = 140
    for font, line in lines:
        corv.WindowWriteXY(w, 34, y, "{226,232,240}" + line, font=font)
        y += 50
    corv.WindowDrawRectangle(w, 34, 352, 572, 2, (51, 65, 85), False)
    corv.WindowWriteXY(w, 34, 366, "{100,116,139}Close the windows to end the tour.{}", font="Arial,13")
    return w


def shapes_window():
    w = corv.NewWindow("Tour: shapes", at=(700, 40), width=640, height=420)
    corv.WindowCls(w, (248, 250, 252))
    corv.WindowWriteXY(w, 24, 16, "{30,41,59}Anti-aliased shapes{100,116,139}  filled, outlined, translucent, "
                       "rotated, with gradients{}", font="Arial,18")

    # Filled shapes, then the same outlined with a wider pen.
    corv.WindowDrawCircle(w, 90, 120, 46, (14, 165, 233), False)
    corv.WindowDrawEllipse(w, 215, 120, 62, 38, (244, 63, 94), False)
    corv.WindowDrawRectangle(w, 300, 78, 90, 84, (34, 197, 94), False)
    corv.WindowDrawTriangle(w, (420, 162), (520, 162), (470, 76), (234, 179, 8), False)
    corv.WindowDrawQuadrangle(w, (545, 82), (615, 94), (600, 162), (540, 150), (168, 85, 247), False)

    corv.WindowDrawCircle(w, 90, 240, 40, (14, 165, 233), True, pensize=6)
    corv.WindowDrawEllipse(w, 215, 240, 58, 34, (244, 63, 94), True, pensize=4)
    corv.WindowDrawRectangle(w, 302, 200, 86, 80, (34, 197, 94), True, pensize=5)
    corv.WindowDrawTriangle(w, (422, 282), (518, 282), (470, 198), (234, 179, 8), True, pensize=4)
    corv.WindowDrawQuadrangle(w, (547, 202), (613, 214), (598, 280), (542, 270), (168, 85, 247), True,
                              pensize=4)

    # Translucent circles over each other, a fan of rotated squares and gradient fills.
    for i, colour in enumerate([(239, 68, 68), (34, 197, 94), (59, 130, 246)]):
        angle = math.radians(90 + 120 * i)
        corv.WindowDrawCircle(w, 90 + 24 * math.cos(angle), 350 - 24 * math.sin(angle), 34, colour, False, opacity=150)
    for i in range(6):
        corv.WindowDrawRectangle(w, 195, 320, 60, 60, (99, 102, 241), True, angle=15 * i, pensize=2,
                                 opacity=90 + 30 * i)
    corv.WindowDrawRectangle(w, 300, 316, 150, 70, "{14,165,233},{168,85,247}", False)
    corv.WindowDrawCircle(w, 540, 350, 40, (250, 204, 21), False, gradientcolor=(244, 63, 94))
    return w


class Controls:
    """A window of controls. The event callback runs on the toolkit's GUI thread for every event;
    the main loop reads the controls and draws."""

    def __init__(self):
        self.events = 0
        self.w = corv.NewWindow("Tour: controls", at=(370, 500), width=640, height=300, fgcolor=(30, 41, 59))
        corv.WindowCls(self.w, (241, 245, 249))
        corv.WindowWriteXY(self.w, 24, 16, "{30,41,59}Controls and events{100,116,139}  "
                           "press, tick and slide{}", font="Arial,18")
        self.hello = corv.WindowNewButton(self.w, "Say hello", 24, 64)
        self.grid = corv.WindowNewButton(self.w, "Show a grid", 24, 110, opts="checkbox")
        self.size = corv.WindowNewSlider(self.w, "Size", 24, 160, 240, range=(10, 110))
        corv.SliderSetPos(self.size, 60)
        corv.SetEventCallback(self.on_event)
        self.draw()

    def on_event(self):
        self.events += 1

    def draw(self):
        corv.WindowDrawRectangle(self.w, 330, 56, 290, 224, (255, 255, 255), False)
        if corv.ButtonChecked(self.grid):
            for x in range(350, 620, 30):
                corv.WindowDrawLine(self.w, x, 56, x, 280, (226, 232, 240))
        radius = corv.SliderGetPos(self.size)
        corv.WindowDrawCircle(self.w, 475, 168, radius, (56, 189, 248), False, gradientcolor=(99, 102, 241),
                              opacity=220)
        corv.WindowDrawRectangle(self.w, 24, 230, 290, 40, (241, 245, 249), False)
        corv.WindowWriteXY(self.w, 24, 236, "{100,116,139}events seen by the callback: {30,41,59}%d{}"
                           % self.events, font="Arial,14")
        corv.WindowUpdate(self.w)

    def handle(self):
        if corv.ButtonPressed(self.hello):
            corv.InfoWindow("Hello from the tour: the callback has seen %d events." % self.events, "Hello")
        self.draw()


def wait_until_closed(windows, controls):
    open_windows = list(windows)
    while open_windows:
        open_windows = [w for w in open_windows if not corv.WindowClosing(w)]
        if open_windows:
            corv.GetEvent()
            controls.handle()


def main():
    windows = [text_window(), shapes_window()]
    for w in windows:
        corv.WindowUpdate(w)
    controls = Controls()
    windows.append(controls.w)
    if headless():
        print("tour: headless, snapshots go to", os.environ["CORV_SNAPSHOT_DIR"])
        return 0
    wait_until_closed(windows, controls)
    return 0


if __name__ == "__main__":
    sys.exit(main())

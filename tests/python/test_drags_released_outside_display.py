"""Drags on a display that a person ends away from the window's client area: a slider's thumb, a
mouse-region point and an image view's pan, each pressed inside and released outside every window
of the program, or over the window's own menu strip. The drag follows the pointer out and ends at
the release: moving the pointer back with no button held moves nothing, and the next drag is
another one's. Child programs on Xvfb, driven by real pointer input through the X server."""

import pytest

from xdisplay import x_display  # noqa: F401  (the fixture)

# Shared by the child programs: waits with deadlines, and a hand's drag that ends where it is told.
HELPERS = """
    import time
    import _corvtest
    import _pycorv as corv

    def until(check, seconds=5, step=None):
        deadline = time.monotonic() + seconds
        while True:
            if step:
                step()
            value = check()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.01)

    def drag(start, end, steps=12, step=None):
        _corvtest.XMovePointer(*start)
        _corvtest.XButton(1, True)
        for i in range(1, steps + 1):
            until(lambda: False, 0.03, step)
            _corvtest.XMovePointer(start[0] + (end[0] - start[0]) * i // steps,
                                   start[1] + (end[1] - start[1]) * i // steps)
        until(lambda: False, 0.03, step)
        _corvtest.XButton(1, False)

    def window_point(window, x, y):
        return _corvtest.XClientPoint(_corvtest.WindowHandle(window), x, y)
"""

SLIDERS = HELPERS + """
    window = corv.NewWindow("sliders", width=400, height=300)
    first = corv.WindowNewSlider(window, "first", 100, 40, 200, default=100)
    second = corv.WindowNewSlider(window, "second", 100, 160, 200, default=50)

    def thumb(slider):
        hwnd = _corvtest.ControlHandle(slider)
        left, top = _corvtest.XClientPoint(hwnd, 0, 4)
        def blue():
            _corvtest.XFlush()
            width, _, row = _corvtest.XReadScreen(left, top, 250, 1)
            return [x for x in range(width) if tuple(row[3 * x:3 * x + 3]) == (0, 120, 215)]
        run = until(blue)
        return (left + (run[0] + run[-1]) // 2, top + 6)

    drag(thumb(first), window_point(window, *RELEASE))
    # Back over the first slider's channel, near its right end, with no button held; then a drag
    # of the second slider: once the second has moved, the move before it has been handled too.
    _corvtest.XMovePointer(*window_point(window, 280, 50))
    start = thumb(second)
    drag(start, (start[0] + 60, start[1]))
    until(lambda: corv.SliderGetPos(second) != 50)
    print("after", corv.SliderGetPos(first), corv.SliderGetPos(second), flush=True)
"""


# Where the first slider's thumb is let go (a client point of its window), and the values it may
# end with: outside the window to the left it followed the pointer to the slider's left end; over
# the strip it stays about where the pointer left the channel.
RELEASES = {"outside every window": ((-80, 40), (0, 0)), "over the menu strip": ((180, -10), (20, 60))}


@pytest.mark.parametrize("where", RELEASES)
def test_a_slider_released_away_from_the_window_stops_following_the_pointer(x_display, where):
    point, (low, high) = RELEASES[where]
    done = x_display.run(f"    RELEASE = {point!r}\n" + SLIDERS, timeout=60)
    assert done.returncode == 0, done.report()
    first, second = map(int, dict(line.split(" ", 1) for line in done.stdout.splitlines())["after"].split())
    assert low <= first <= high, "the first slider followed the pointer after its release: " + done.report()
    assert second > 50, "the second slider's drag did not move it: " + done.report()


REGION = HELPERS + """
    window = corv.NewWindow("region", width=400, height=300)
    corv.WindowCls(window, "black")
    region = corv.WindowGetMouseRegion(window, autodraw="circle;color=orange,gold")
    corv.MouseRegionAddPoint(region, 200, 150, 12, 12, True)
    corv.MouseRegionAutoDraw(region, None)
    corv.WindowUpdate(window)
    follow = lambda: corv.MouseRegionUpdatePoints(region, 0)  # the program's per-frame step
    until(lambda: False, 0.3, follow)

    drag(window_point(window, 200, 150), window_point(window, -60, 150), step=follow)
    print("ended", until(lambda: corv.MouseRegionMouseDragEnded(region, 0), 5, follow), flush=True)
    print("released", corv.MouseRegionGetPoint(region, 0)[1:3], flush=True)
    # Back over the window with no button held, then a click away from the point: once the click
    # is in, the move before it has been handled too.
    _corvtest.XMovePointer(*window_point(window, 300, 220))
    until(lambda: False, 0.1, follow)
    corv.WindowMouseClicked(window)
    _corvtest.XClick(*window_point(window, 350, 260))
    print("clicked", until(lambda: corv.WindowMouseClicked(window), 5, follow), flush=True)
    follow()
    print("after", corv.MouseRegionGetPoint(region, 0)[1:3], flush=True)
"""


def test_a_mouse_region_point_dragged_out_ends_its_drag_at_the_release(x_display):
    done = x_display.run(REGION, timeout=60)
    assert done.returncode == 0, done.report()
    lines = dict(line.split(" ", 1) for line in done.stdout.splitlines())
    assert lines["ended"] == "True", "the drag never ended: " + done.report()
    assert lines["released"] != "[200, 150]", "the point did not follow the drag: " + done.report()
    assert lines["clicked"] == "True", done.report()
    assert lines["after"] == lines["released"], "the point moved after its release: " + done.report()


IMAGE_VIEW = HELPERS + """
    import numpy as np

    picture = np.zeros((240, 240, 3), np.uint8)
    picture[::8] = (255, 0, 0)  # red lines: any pan shows
    picture[:, ::8] = (0, 0, 255)
    windows = lambda: {w["hwnd"] for w in _corvtest.ListWindows() if w["depth"] == 0 and w["visible"]}
    before = windows()
    view = corv.ImgViewR(picture)
    hwnd = until(lambda: max(windows() - before,
                             key=lambda h: _corvtest.HandleRect(h)[2] * _corvtest.HandleRect(h)[3], default=None))
    width, height = _corvtest.HandleRect(hwnd)[2:]
    centre = _corvtest.XClientPoint(hwnd, 120, 120)
    corner = _corvtest.XClientPoint(hwnd, 0, 0)

    def shown():
        _corvtest.XFlush()
        return _corvtest.XReadScreen(corner[0], corner[1], 200, 200)[2]

    def settled():  # the same picture twice in a row: nothing is moving
        first = shown()
        time.sleep(0.15)
        return shown() == first and first

    fitted = until(settled)
    _corvtest.XMovePointer(*centre)
    for _ in range(4):  # the wheel toward the user zooms in: the picture is larger than the window
        _corvtest.XButton(5, True)
        _corvtest.XButton(5, False)
    zoomed = until(lambda: (lambda now: now != fitted and now)(settled()))
    drag(centre, (corner[0] - 150, centre[1]))
    released = until(lambda: (lambda now: now != zoomed and now)(settled()))
    # Back over the view with no button held: a drag still on would pan the picture with it. No
    # event of the view marks the move as handled, so the view is given a moment.
    _corvtest.XMovePointer(centre[0] + 40, centre[1] + 40)
    until(lambda: False, 0.6)
    print("zoomed", zoomed is not False, flush=True)
    print("panned", released is not False, flush=True)
    print("still", shown() == released, flush=True)
"""


def test_an_image_views_pan_dragged_out_of_the_view_ends_at_the_release(x_display):
    done = x_display.run(IMAGE_VIEW, timeout=60)
    assert done.returncode == 0, done.report()
    lines = dict(line.split(" ", 1) for line in done.stdout.splitlines())
    assert lines["zoomed"] == "True", "the wheel did not zoom the view in: " + done.report()
    assert lines["panned"] == "True", "the drag did not pan the picture: " + done.report()
    assert lines["still"] == "True", "the picture moved after the release: " + done.report()

"""The toolkit's dev panel on the 1280 x 1024 display of the test X server, narrower than the place
the toolkit gives the panel (x 1000) and its 410 pixels: the panel is moved left onto the screen,
its close mark in view, and up as it grows past the bottom; a place the program gives with
DevSetLocation is kept as given."""

from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import time
    import _corvtest, _pycorv

    window = _pycorv.NewWindow("program", width=300, height=200)
    _pycorv.DevButton("Work")
    (panel,) = [w["hwnd"] for w in _corvtest.ListWindows() if w["title"] == "Dev Controls Window"]
    _pycorv.DevWindowClosed(False)  # shows the close mark
    _corvtest.XFlush(panel)
    time.sleep(0.3)
    x, y, width, height = _corvtest.HandleRect(panel)
    print("placed", x, y, width, height, flush=True)
    # The mark's white X crosses its middle, at the bar's right end, on the screen.
    mark = _corvtest.XClientPoint(panel, width - 8, 8)
    if 0 <= mark[0] < 1280 and 0 <= mark[1] < 1024:
        print("mark", *_corvtest.XScreenPixel(*mark), flush=True)
    else:
        print("mark off the screen at", *mark, flush=True)

    for i in range(60):  # rows until it reaches below the screen's bottom from y 100
        if _corvtest.HandleRect(panel)[3] > 1024 - 100:
            break
        _pycorv.DevButton("Row %d" % i)
    x, y, width, height = _corvtest.HandleRect(panel)
    print("grown", x, y, width, height, flush=True)

    _pycorv.DevSetLocation(1100, 50)
    for i in range(3):
        _pycorv.DevButton("More %d" % i)
    print("given", *_corvtest.HandleRect(panel)[:2], flush=True)
"""


def numbers(stdout, word):
    (line,) = [line for line in stdout.splitlines() if line.startswith(word + " ")]
    return [int(n) for n in line.split()[1:]]


def test_the_toolkits_panel_stays_on_a_narrow_screen_and_a_given_place_is_kept(x_display):
    done = x_display.run(PROGRAM, timeout=60)
    assert done.returncode == 0, done.report()
    x, y, width, height = numbers(done.stdout, "placed")
    assert (x + width, y) == (1280, 100), done.report()
    assert min(numbers(done.stdout, "mark")) > 200, done.report()
    x, y, width, height = numbers(done.stdout, "grown")
    assert height > 1024 - 100, done.report()  # it grew past the bottom of its first place
    assert x + width == 1280 and 0 <= y < 100 and y + height <= 1024, done.report()
    assert numbers(done.stdout, "given") == [1100, 50], done.report()

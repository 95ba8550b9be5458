"""Message boxes on a real display, closed as a user closes them: ten boxes in a row, closed
alternately by the window manager's close and by a click on Yes, each show their caption strip,
caption and message on the screen as soon as they are up (a box shown after one closed by its
close used to show only its buttons on the gradient for its first seconds)."""

from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import threading
    import _pycorv, _corvtest

    STRIP, CAPTION, TEXT, YES = (240, 240, 240), (0, 0, 0), (240, 240, 240), 2

    def near(pixel, colour):
        return all(abs(a - b) <= 40 for a, b in zip(pixel, colour))

    def ink(shot, origin, rect, colour):
        width, _, rgb = shot
        left, top, right, bottom = rect
        return sum(near(rgb[3 * (y * width + x):3 * (y * width + x) + 3], colour)
                   for y in range(top, bottom) for x in range(left, right))

    _pycorv.NewWindow("main", width=300, height=200)
    for i in range(10):
        answers = []
        ask = (lambda: _pycorv.YesNoWindow("Proceed?")) if i % 2 == 0 else \\
              (lambda: _pycorv.YesNoCancelWindow("Save the file?", title="Q3"))
        thread = threading.Thread(target=lambda: answers.append(ask()))
        thread.start()
        record = _corvtest.WaitForDialog(10000)
        _corvtest.XFlush(record["window"])
        origin = _corvtest.XClientPoint(record["window"], 0, 0)
        width, height = _corvtest.HandleRect(record["window"])[2:]
        shot = _corvtest.XReadScreen(origin[0], origin[1], width, height)
        caption = next(item for item in record["items"] if item["kind"] == 5)
        heading = next(item for item in record["items"] if item["kind"] == 1)
        strip = tuple(shot[2][3 * (2 * width + width - 4):3 * (2 * width + width - 4) + 3])
        print("box", i, "strip", near(strip, STRIP), "caption", ink(shot, origin, caption["rect"], CAPTION) > 10,
              "message", ink(shot, origin, heading["rect"], TEXT) > 20, flush=True)
        if i % 2 == 0:
            _corvtest.XCloseWindow(record["window"])
        else:
            yes = next(item for item in record["items"] if item["button"] == YES)
            left, top, right, bottom = yes["rect"]
            _corvtest.XClick(*_corvtest.XClientPoint(record["window"], (left + right) // 2, (top + bottom) // 2))
        thread.join(10)
        print("box", i, "gave", answers, flush=True)
"""


def test_ten_boxes_closed_alternately_by_their_close_and_a_button_each_show_their_text(x_display):
    done = x_display.run(PROGRAM, timeout=90)
    assert done.returncode == 0, done.report()
    lines = done.stdout.splitlines()
    for i in range(10):
        assert f"box {i} strip True caption True message True" in lines, done.report()
        assert f"box {i} gave {[False] if i % 2 == 0 else [1]}" in lines, done.report()

"""Snapshot files are numbered in the order the program made its windows, the windows kept on top
last, whatever order a click or the display's activation timing left them in, so a program can open
its pictures by number; past 99 windows the numbers grow a digit for all, so the names still sort in
that order."""

import concurrent.futures
import os
import subprocess
import sys
import textwrap

from conftest import MODULE_DIR, TEST_DIR
from xdisplay import x_display  # noqa: F401  (the fixture)

# Four windows made one after another; then a click brings the first one to the front, on a spot
# of the screen no other copy of the program uses.
FOUR_WINDOWS = """
    import os, time
    import numpy as np
    import _corvtest
    from _pycorv import *
    w = NewWindow("Snap", size=(300, 200), at=tuple(int(v) for v in os.environ["AT"].split(",")))
    WindowNewButton(w, "Press", 10, 10)
    ImgView(np.zeros((60, 80, 3), np.uint8))
    ColorSelector("")
    DevSlider("Speed", range=(0, 10))
    (snap,) = [x["hwnd"] for x in _corvtest.ListWindows() if x["title"] == "Snap"]
    front = lambda: [w["title"] for w in _corvtest.ListWindows() if w["depth"] == 0 and w["visible"]]
    for attempt in range(50):  # until the display has the window and takes the click
        _corvtest.XFlush(snap)
        time.sleep(0.1)
        _corvtest.XClick(*_corvtest.XClientPoint(snap, 250, 150))
        _corvtest.XFlush(snap)
        time.sleep(0.1)
        if front().index("Snap") < front().index("Corvane Color Selector"):
            break
    print("stacked", front())
"""
MADE_ORDER = ["01-Snap.png", "02-Image_Window__100__.png", "03-Corvane_Color_Selector.png",
              "04-Dev_Controls_Window.png"]
SPOTS = [(420, 380), (800, 380), (420, 680), (800, 680)]  # apart on the 1280 x 1024 screen


def test_files_follow_the_order_the_windows_were_made_on_a_display(x_display, tmp_path):
    def run(index):
        folder = tmp_path / str(index)
        done = x_display.run(FOUR_WINDOWS, timeout=60, env={
            "CORV_SNAPSHOT_DIR": str(folder), "AT": "%d,%d" % SPOTS[index % len(SPOTS)]})
        assert done.returncode == 0, done.report()
        # The click brought the first window in front of later ones (the dev panel stays on top).
        assert "stacked ['Dev Controls Window', 'Snap'," in done.stdout, done.report()
        return sorted(os.listdir(folder))
    with concurrent.futures.ThreadPoolExecutor(len(SPOTS)) as pool:
        names = list(pool.map(run, range(2 * len(SPOTS))))
    assert names == [MADE_ORDER] * len(names)


def test_past_99_windows_every_number_has_three_digits(tmp_path):
    code = textwrap.dedent("""
        from _pycorv import *
        for i in range(101):
            NewWindow("W%d" % i, size=(40, 30))
    """)
    env = dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=str(tmp_path),
               PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120,
                          stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    assert sorted(os.listdir(tmp_path)) == ["%03d-W%d.png" % (i + 1, i) for i in range(101)]

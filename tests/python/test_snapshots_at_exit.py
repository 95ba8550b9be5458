"""Snapshots show every window as painted: the picture is taken after every paint the program's
calls asked for (its controls, the dev panel, colour tools and image views alike), so many copies of
one program run at once on a busy machine all write the same pictures."""

import concurrent.futures
import hashlib
import os
import subprocess
import sys
import textwrap

import pytest

from conftest import MODULE_DIR, TEST_DIR
from png_pixels import read_png

CONTROLS = """
    from _pycorv import *
    w = NewWindow("Snap", size=(420, 300))
    WindowNewButton(w, "Press", 10, 10); WindowNewInputBox(w, 10, 60, 150)
    WindowNewSlider(w, "Level", 10, 110, 200)
    WindowNewListbox(w, 250, 10, "Ann\\nBob\\nCid", width=140, height=70)
    WindowNewCombobox(w, 250, 150, "apple\\npear[1]\\nplum")
"""

TOOLS = """
    import numpy as np
    from _pycorv import *
    DevSlider("Speed", range=(0, 10), default=3)
    DevButton("Go")
    DevCombobox("red\\ngreen\\nblue")
    DevInputBox("Name")
    w = NewWindow("Wheel", size=(420, 420))
    WindowColorWheel(w, "", at=(20, 20))
    y, x = np.mgrid[0:120, 0:160]
    ImgView(np.dstack([x * 255 // 160, y * 255 // 120, np.full_like(x, 128)]).astype(np.uint8),
            title="Gradient", label="A label")
"""

RUNS = 40
AT_ONCE = 8


def run_many(code, folder):
    """Runs the program RUNS times, AT_ONCE at a time; returns each run's {file name: digest}."""
    def run(index):
        snapshots = folder / str(index)
        env = dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=str(snapshots),
                   PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
        done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env, capture_output=True,
                              text=True, timeout=120, stdin=subprocess.DEVNULL)
        assert done.returncode == 0, done.stderr
        return {name: hashlib.sha256((snapshots / name).read_bytes()).hexdigest()
                for name in sorted(os.listdir(snapshots))}
    with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
        return list(pool.map(run, range(RUNS)))


# Boxes (left, top, right, bottom) inside the controls and tools of each picture: each shows more
# than the plain white of a window that has not painted yet.
CONTROL_BOXES = {"01-Snap.png": {"button": (10, 10, 70, 30), "input box": (10, 60, 160, 80),
                                 "slider": (10, 110, 210, 140), "list box": (250, 10, 390, 80),
                                 "combo box": (250, 150, 420, 170)}}
TOOL_BOXES = {"01-Wheel.png": {"wheel": (20, 20, 220, 220)},
              "02-Gradient__100__.png": {"picture": (0, 0, 160, 100)},
              "03-Dev_Controls_Window.png": {"panel": (0, 0, 100, 100)}}


@pytest.mark.parametrize("code, boxes", [(CONTROLS, CONTROL_BOXES), (TOOLS, TOOL_BOXES)],
                         ids=["controls", "dev panel, colour wheel, image view"])
def test_every_run_of_a_program_writes_the_same_painted_pictures(tmp_path, code, boxes):
    runs = run_many(code, tmp_path)
    names = sorted(boxes)
    assert all(sorted(run) == names for run in runs), runs
    for name in names:
        digests = [run[name] for run in runs]
        odd = [i for i, digest in enumerate(digests) if digest != digests[0]]
        assert not odd, f"{name}: {len(odd)} of {RUNS} runs wrote another picture than run 0 (runs {odd})"
        pixels = read_png(tmp_path / "0" / name)
        for part, (left, top, right, bottom) in boxes[name].items():
            assert (pixels[top:bottom, left:right, :3] != 255).any(), f"{name}: the {part} is plain white"

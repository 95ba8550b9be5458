"""The tour a newcomer runs first: headless it ends by itself and leaves a snapshot of each window."""

import os
import subprocess
import sys

from conftest import MODULE_DIR, ROOT


def test_the_tour_runs_headless_and_leaves_its_three_windows(tmp_path):
    environment = dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=str(tmp_path),
                       PYTHONPATH=MODULE_DIR)
    result = subprocess.run([sys.executable, os.path.join(ROOT, "examples", "tour.py")], env=environment,
                            capture_output=True, text=True, timeout=120, cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    assert "Traceback" not in result.stderr
    shots = sorted(os.listdir(tmp_path))
    assert shots == ["01-Tour__text.png", "02-Tour__shapes.png", "03-Tour__controls.png"]
    assert all(os.path.getsize(tmp_path / name) > 5000 for name in shots)


def test_the_tour_looks_as_its_pictures_in_the_docs(tmp_path):
    """Every pixel of each window within 40/255 of the committed picture (anti-aliased edges may
    move by a fraction of a pixel; a shape drawn elsewhere or in another colour may not)."""
    from png_pixels import read_png

    environment = dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=str(tmp_path),
                       PYTHONPATH=MODULE_DIR)
    result = subprocess.run([sys.executable, os.path.join(ROOT, "examples", "tour.py")], env=environment,
                            capture_output=True, text=True, timeout=120, cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    for shot, picture in [("01-Tour__text.png", "tour-text.png"), ("02-Tour__shapes.png", "tour-shapes.png"),
                          ("03-Tour__controls.png", "tour-controls.png")]:
        drawn = read_png(tmp_path / shot)[:, :, :3].astype(int)
        expected = read_png(os.path.join(ROOT, "docs", picture))[:, :, :3].astype(int)
        assert drawn.shape == expected.shape, picture
        worst = abs(drawn - expected).max()
        assert worst <= 40, f"{picture}: a pixel differs by {worst}"

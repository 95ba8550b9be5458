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

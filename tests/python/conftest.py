"""Shared set-up of the Python tests: the built modules, headless display, helpers.

The modules are found in <CORV_BUILD_DIR>/python (scripts/test passes CORV_BUILD_DIR; default
build/). Run with Debian's interpreter: /usr/bin/python3.11 -m pytest tests/python.
"""

import itertools
import os
import subprocess
import sys
import textwrap

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.join(ROOT, os.environ.get("CORV_BUILD_DIR", "build"))
MODULE_DIR = os.path.join(BUILD_DIR, "python")
TEST_DIR = os.path.dirname(os.path.abspath(__file__))

os.environ.setdefault("CORV_DISPLAY", "headless")
sys.path.insert(0, MODULE_DIR)
sys.path.insert(0, TEST_DIR)

import _pycorv  # noqa: E402  (starts the toolkit once for the whole session)
import _corvtest  # noqa: E402


@pytest.fixture(autouse=True)
def close_what_the_test_left_open():
    """Every test runs in the one process: a window it left on the screen would lie where a later
    test clicks, in this file or another. The windows it opened are closed after it by their close
    boxes; those made before it (its module's shared windows, made first) stay, and so does the
    toolkit's dev panel, which has none."""
    from windows import close_shown_since, shown_top_levels
    before = shown_top_levels()
    yield
    close_shown_since(before)


@pytest.fixture
def pycorv():
    return _pycorv


@pytest.fixture
def corvtest():
    return _corvtest


@pytest.fixture(scope="module")
def drawing_window():
    """A 320 x 240 window shared by the drawing tests of one module."""
    from windows import new_window
    return new_window("drawing")


@pytest.fixture
def w(drawing_window):
    """The module's drawing window, cleared to black for each test."""
    _pycorv.WindowCls(drawing_window, "black")
    return drawing_window


_tokens = itertools.count(1)


@pytest.fixture
def new_token():
    """Distinct stand-in objects for the registry (it never reuses an object's first id)."""
    return lambda: next(_tokens)


@pytest.fixture
def debug_level():
    """Sets a debug level for one test (by SetDebugStr name) and turns the output off after it."""
    def set_level(name):
        _pycorv.SetDebugStr(name)
    yield set_level
    _pycorv.SetDebugStr("off")


def run_python(code, *, env=None, timeout=60, stdin=subprocess.DEVNULL):
    """Runs code in a fresh interpreter with the modules importable; returns the CompletedProcess."""
    environment = dict(os.environ)
    environment.update(env or {})
    environment["PYTHONPATH"] = os.pathsep.join([MODULE_DIR, TEST_DIR])
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=environment, stdin=stdin,
                          capture_output=True, text=True, timeout=timeout)

"""Helpers of the reference's claims (test_reference_claims.py and the claim tables of
reference_claims/): windows drawn on and read back, programs of their own, headless or on an X server
of their own, and the error a call raises."""

import pytest

import _corvtest
import _pycorv as corv
import xdisplay
from conftest import run_python
from windows import new_window


def drawn_at(window, x, y):
    corv.WindowUpdate(window)
    return _corvtest.Pixel(window, x, y)


def black_window(**keywords):
    window = new_window("reference", **keywords)
    corv.WindowCls(window, "black")
    return window


def in_own_program(code):
    """The last line a program of its own printed: for calls that leave top-level windows (forms,
    views and their zoom boxes, the toolkit's panel) which would cover the windows of later tests."""
    return in_own_program_on_screen(code, None)


def in_own_program_on_screen(code, screen):
    """As in_own_program, on a headless screen of the size given ("1280x1024"; None: the default)."""
    result = run_python("import warnings, numpy as np, _pycorv as corv, _corvtest\n" + code,
                        env={"CORV_SCREEN": screen} if screen else None)
    assert result.returncode == 0, result.stderr
    return result.stdout.strip().splitlines()[-1]


def on_a_display(code):
    """The last line a program printed on an X server of its own (skipped without Xvfb)."""
    server, name = xdisplay.start_xvfb()
    if server is None:
        pytest.skip(name)
    try:
        done = xdisplay.XDisplay(name).run("import _pycorv as corv, _corvtest\n" + code, timeout=90)
    finally:
        server.terminate()
        server.wait()
    assert done.returncode == 0, done.report()
    return done.stdout.strip().splitlines()[-1]


def error_of(call):
    try:
        call()
    except Exception as error:
        return type(error).__name__, str(error)
    return None

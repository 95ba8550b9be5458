"""Python programs on a real display, for tests of what only shows there (focus, timing, the
display backend's input): an Xvfb server of the test module's own, and child programs run on it.

The pytest process itself stays headless (the display back end is chosen once per process), so
each display check runs as a child program with DISPLAY set and CORV_DISPLAY=sdl. The child acts
as the person at the screen through _corvtest's X server probes (input through the server's XTEST
extension, pixels read from its screen, the window manager's close):

    _corvtest.XClientPoint(hwnd, x, y) -> (sx, sy)     where a client point is on the screen
    _corvtest.XMovePointer(sx, sy), XButton(1, True/False), XClick(sx, sy[, button])
    _corvtest.XPressKey("Return"), XTypeText("abc")
    _corvtest.XScreenPixel(sx, sy) -> (r, g, b), XReadScreen(sx, sy, w, h) -> (w, h, rgb bytes)
    _corvtest.XCloseWindow(hwnd)                        the window manager's close
    _corvtest.XFlush([hwnd])                            the display brought up to date
    _corvtest.XHasKeyboard(hwnd)                        whether typed keys go to that window now

Use in a test module:

    from xdisplay import x_display  # noqa: F401  (the fixture)

    def test_something(x_display):
        done = x_display.run('''
            import _pycorv, _corvtest
            ...
            print("seen", value)
        ''', timeout=30)
        assert done.returncode == 0, done.report()
        assert "seen 3" in done.stdout

The fixture skips the test, with the reason, only where Xvfb is missing or does not start. A child
that outlives its deadline is killed; its result then has timed_out set. drag() below is a helper
for the child programs (they import this module too: the test folder is on their path).
"""

import os
import shutil
import subprocess
import sys
import textwrap
import time

import pytest

SCREEN = "1280x1024x24"


class ChildResult:
    """What a child program did: returncode (None when killed at its deadline), stdout, stderr,
    elapsed seconds, timed_out."""

    def __init__(self, returncode, stdout, stderr, elapsed, timed_out):
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.elapsed = elapsed
        self.timed_out = timed_out

    def report(self):
        state = "killed at its deadline" if self.timed_out else f"exit status {self.returncode}"
        return f"{state} after {self.elapsed:.1f} s\n--- stdout\n{self.stdout}--- stderr\n{self.stderr}"


class XDisplay:
    """A running Xvfb server (name ":N") and the programs run on it."""

    def __init__(self, name):
        self.name = name

    def run(self, code, timeout=60, env=None):
        """Runs code (dedented) in a fresh interpreter on this display; a ChildResult."""
        from conftest import MODULE_DIR, TEST_DIR
        environment = dict(os.environ)
        environment.update(env or {})
        environment.update(DISPLAY=self.name, CORV_DISPLAY="sdl",
                           PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
        start = time.monotonic()
        child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], env=environment,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 text=True)
        try:
            out, err = child.communicate(timeout=timeout)
            return ChildResult(child.returncode, out, err, time.monotonic() - start, False)
        except subprocess.TimeoutExpired:
            child.kill()
            out, err = child.communicate()
            return ChildResult(None, out, err, time.monotonic() - start, True)


def start_xvfb():
    """(server process, ":N"), or (None, why it did not start)."""
    if shutil.which("Xvfb") is None:
        return None, "Xvfb is not installed (package xvfb)"
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                   "-nolisten", "tcp", "-noreset"],
                                  pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError as error:
        os.close(read_end)
        os.close(write_end)
        return None, f"Xvfb did not start: {error}"
    os.close(write_end)
    with os.fdopen(read_end) as numbers:  # Xvfb writes its display number once it is ready
        number = numbers.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None, "Xvfb did not start (it gave no display number)"
    return server, ":" + number


@pytest.fixture(scope="module")
def x_display():
    """An Xvfb server for the test module; an XDisplay to run programs on it."""
    server, name = start_xvfb()
    if server is None:
        pytest.skip(f"display tests skipped: {name}")
    yield XDisplay(name)
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def drag(corvtest, start, end, steps=10, pause=0.02):
    """In a child program: presses the left button at the screen point start, moves to end in
    steps and releases it there, pausing between steps as a hand would."""
    corvtest.XMovePointer(*start)
    corvtest.XButton(1, True)
    for i in range(1, steps + 1):
        time.sleep(pause)
        corvtest.XMovePointer(start[0] + (end[0] - start[0]) * i // steps,
                              start[1] + (end[1] - start[1]) * i // steps)
    time.sleep(pause)
    corvtest.XButton(1, False)

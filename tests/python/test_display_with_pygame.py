"""Programs that use pygame beside the module on a real display (an Xvfb server of this test's own,
CORV_DISPLAY=sdl) end as any program does: exit status 0, nothing aborted. pygame shuts its SDL
down when it quits (explicitly or at interpreter exit, initialised or not) while the display
thread still shows the module's windows. Each program runs several times: what went wrong showed
in some runs only. The module installed elsewhere with its display library opens the display
from there. Skipped without Xvfb or pygame (scripts/setup installs both)."""

import importlib.util
import os
import shutil
import subprocess
import sys
import textwrap
from concurrent.futures import ThreadPoolExecutor

import pytest

from conftest import MODULE_DIR, TEST_DIR

RUNS = 4  # runs of each program

pytestmark = [
    pytest.mark.skipif(shutil.which("Xvfb") is None, reason="Xvfb is not installed (package xvfb)"),
    pytest.mark.skipif(importlib.util.find_spec("pygame") is None,
                       reason="pygame is not installed (package python3-pygame)"),
]


@pytest.fixture(scope="module")
def x_display():
    """An Xvfb server on a free display number, for the whole module; its name (":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        server.wait()
        pytest.fail("Xvfb did not start")
    yield ":" + number
    server.terminate()
    server.wait(timeout=10)


def program(pygame_first, init, pygame_window, quit_at_end):
    """A program with a window of the module (drawn, on the display) and pygame as asked."""
    corv = "import _pycorv"
    pygame = "import pygame"
    if pygame_first == "initialised":
        lines = [pygame, "pygame.init()", corv]
    else:
        lines = [pygame, corv] if pygame_first else [corv, pygame]
        if init:
            lines.append("pygame.init()")
    if pygame_window:
        lines.append("screen = pygame.display.set_mode((200, 150)); screen.fill((0, 160, 0)); "
                     "pygame.display.flip()")
    lines += ["window = _pycorv.NewWindow('beside pygame', width=300, height=200)",
              "_pycorv.WindowDrawLineFast(window, 10, 10, 290, 10, 'red', 1)",
              "_pycorv.WindowUpdate(window)",
              "import time",
              "time.sleep(0.2)"]
    if pygame_window:
        lines.append("pygame.event.pump()")
    if quit_at_end:
        lines.append("pygame.quit()")
    lines.append("print('end of program', flush=True)")
    return "\n".join(lines)


PROGRAMS = {
    "pygame imported first": program(True, False, False, False),
    "pygame imported first, quit": program(True, False, False, True),
    "pygame imported first, init": program(True, True, False, False),
    "pygame imported first, init, quit": program(True, True, False, True),
    "pygame imported first, init, its window": program(True, True, True, False),
    "pygame imported first, init, its window, quit": program(True, True, True, True),
    "pygame imported after": program(False, False, False, False),
    "pygame imported after, quit": program(False, False, False, True),
    "pygame imported after, init": program(False, True, False, False),
    "pygame imported after, init, quit": program(False, True, False, True),
    "pygame imported after, init, its window": program(False, True, True, False),
    "pygame imported after, init, its window, quit": program(False, True, True, True),
    "pygame initialised before the import": program("initialised", True, False, False),
    "pygame initialised before the import, its window, quit": program("initialised", True, True, True),
}


def run(code, display):
    environment = dict(os.environ, DISPLAY=display, CORV_DISPLAY="sdl", PYGAME_HIDE_SUPPORT_PROMPT="1",
                       SDL_AUDIODRIVER="dummy", PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    try:
        done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=environment,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "did not end within 60 s"
    # A display line means the module did not get (or lost) the display: not the case under test.
    trouble = [line for line in done.stderr.splitlines()
               if line.startswith("display:") or "Fatal Python error" in line or "abort" in line.lower()
               or "corrupt" in line or "free()" in line or "malloc" in line]
    if done.returncode == 0 and "end of program" in done.stdout and not trouble:
        return None
    return f"exit status {done.returncode}: " + " | ".join(trouble or done.stderr.splitlines()[-3:])


def test_programs_using_pygame_beside_the_module_end_cleanly(x_display):
    names = list(PROGRAMS)
    if "CORV_SANITIZED" in os.environ:
        # pygame reads a freed file name when it sets its window's icon: the address checker ends
        # those programs (it does so without this module too).
        names = [name for name in names if "its window" not in name]
    jobs = [(name, attempt) for name in names for attempt in range(RUNS)]
    with ThreadPoolExecutor(max_workers=4) as pool:
        outcomes = list(pool.map(lambda job: run(PROGRAMS[job[0]], x_display), jobs))
    failed = {}
    for (name, _), outcome in zip(jobs, outcomes):
        if outcome is not None:
            failed.setdefault(name, []).append(outcome)
    assert not failed, "\n".join(f"{name}: {len(why)} of {RUNS} runs: {why[0]}" for name, why in failed.items())


def test_program_without_pygame_ends_cleanly_on_the_display(x_display):
    code = """
        import _pycorv
        window = _pycorv.NewWindow('alone', width=300, height=200)
        _pycorv.WindowDrawLineFast(window, 10, 10, 290, 10, 'red', 1)
        _pycorv.WindowUpdate(window)
        import time
        time.sleep(0.2)
        print('end of program', flush=True)
    """
    with ThreadPoolExecutor(max_workers=4) as pool:
        outcomes = [outcome for outcome in pool.map(lambda _: run(code, x_display), range(8)) if outcome]
    assert not outcomes, f"{len(outcomes)} of 8 runs: {outcomes[0]}"


def test_the_module_installed_elsewhere_opens_the_display_with_the_library_beside_it(x_display, tmp_path):
    # As an install lays them out: the module and the display backend's library, nothing else.
    for name in os.listdir(MODULE_DIR):
        if name.startswith("_pycorv.") or name == "libcorv_display_sdl.so":
            shutil.copy(os.path.join(MODULE_DIR, name), tmp_path / name)
    code = """
        import _pycorv
        window = _pycorv.NewWindow('installed', width=300, height=200)
        _pycorv.WindowUpdate(window)
        print(*sorted({l.split()[-1] for l in open('/proc/self/maps') if 'libcorv_display_sdl' in l}))
    """
    environment = dict(os.environ, DISPLAY=x_display, CORV_DISPLAY="sdl", PYTHONPATH=str(tmp_path))
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert "display:" not in done.stderr  # it opened the display
    assert done.stdout.split() == [str(tmp_path / "libcorv_display_sdl.so")]

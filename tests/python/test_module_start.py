"""Importing _pycorv: the toolkit starts once, numpy loads only when a call needs it, the banner shows only
on a terminal, the package block is published safely, and the module exports its sequence
generator."""

import ctypes
import os
import pty
import stat
import struct
import subprocess
import sys

import pytest

from conftest import MODULE_DIR, TEST_DIR, run_python

BANNER = "Corvane Console Mode Started."


def test_import_starts_the_toolkit_once_even_when_imported_again():
    result = run_python("""
        import sys, _pycorv, _corvtest
        def gui_windows():
            return [w for w in _corvtest.ListWindows() if w["className"] == "WINTREL"]
        first = gui_windows()
        del sys.modules["_pycorv"]
        import _pycorv as again
        print(len(first), len(gui_windows()), again.SetDebugStr("warn"), _corvtest.MessageBoxes())
    """)
    assert result.returncode == 0, result.stderr
    assert "1 1 True []" in result.stdout.splitlines()


def test_module_start_sets_the_process_flags_before_the_toolkit_starts(corvtest):
    python_mode, keyboard_hook, none_means_absent = corvtest.ProcessFlags()
    assert (python_mode, keyboard_hook, none_means_absent) == (True, True, True)
    # The hidden main window "__" exists: the toolkit is ready.
    titles = [w["title"] for w in corvtest.ListWindows() if not w["visible"]]
    assert "__" in titles and "Wintrel" in titles


def test_import_prepares_the_debug_window_hidden():
    result = run_python("""
        import _pycorv, _corvtest
        window = _corvtest.DebugWindow()
        print(window["started"], window["visible"])
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["True", "False"]


def test_ctrl_c_ends_the_process_through_the_keyboard_hook():
    result = run_python("""
        import os, time, _pycorv, _corvtest
        print(os.getpid(), flush=True)
        _corvtest.RaiseSigint()
        time.sleep(10)
        print("still running")
    """)
    # The process ends at once, without its exit handlers: its package block is left behind.
    leftover = shared_block_path(result.stdout.split()[0])
    if os.path.exists(leftover):
        os.unlink(leftover)
    assert result.returncode == 255
    assert "Program Break (Control-C Pressed).  Program Terminated." in result.stdout
    assert "still running" not in result.stdout


def test_banner_is_printed_on_a_terminal_only():
    piped = run_python("import _pycorv; print('ready')")
    assert piped.returncode == 0 and "ready" in piped.stdout
    assert BANNER not in piped.stdout

    env = dict(os.environ, PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(sys.executable, [sys.executable, "-c", "import _pycorv; print('ready')"], env)
    output = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    _, status = os.waitpid(pid, 0)
    assert os.WEXITSTATUS(status) == 0
    text = output.decode(errors="replace")
    assert BANNER in text and "ready" in text
    assert text.index(BANNER) < text.index("ready")


def test_numpy_loads_only_when_a_call_meets_a_numpy_value():
    result = run_python("""
        import sys, _pycorv, _corvtest
        w = _pycorv.NewWindow("plain", width=60, height=40)
        _pycorv.WindowDrawCircle(w, 20, 20, 5, "red", False)
        _pycorv.WindowDrawLine(w, 1, 1, 30, 30, (1, 2, 3), pensize=2)
        print("numpy" in sys.modules, _corvtest.ConvertNumber(None)[0])
        import numpy as np
        print(_corvtest.ConvertNumber(np.int16(7)), _corvtest.ConvertRgbColor((1, 2, 3), np.array([9, 8, 7])))
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == ["False False", "(True, 0.0, False, 7, True) (9, 8, 7)"]


def test_a_numpy_value_raises_import_error_where_numpy_cannot_load():
    # A stand-in whose type carries a numpy type name reaches the import as a real one would.
    result = run_python("""
        import sys
        sys.modules["numpy"] = None
        import _pycorv
        w = _pycorv.NewWindow("no numpy", width=60, height=40)
        fake = type("numpy.int64", (), {})()
        for attempt in range(2):
            try:
                _pycorv.WindowDrawCircle(w, fake, 20, 5, "red", False)
            except ImportError as error:
                print("ImportError:", error)
        print(_pycorv.WindowDrawCircle(w, 20, 20, 5, "red", False))
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == ["ImportError: numpy.core.multiarray failed to import"] * 2 + ["False"]
    assert "No module named 'numpy.core'" in result.stderr  # the underlying failure, printed first


# Libraries that only the display backend needs (its SDL2 and what SDL2 loads: sound, X input and
# extensions, the direct-rendering and Wayland stacks); X11 itself and its render and shared-memory
# extensions come with cairo, as they do for pycairo.
DISPLAY_ONLY_LIBRARIES = ("libcorv_display_sdl", "libSDL2", "libpulse", "libasound", "libsndfile", "libXi.",
                          "libXcursor", "libXrandr", "libXss", "libXfixes", "libdrm", "libgbm", "libwayland",
                          "libxkbcommon", "libdecor", "libdbus", "libsystemd")


def loaded_libraries(code, env):
    """The file names of the shared objects mapped once `code` ran (its last line of output)."""
    result = run_python(code + "\nprint(sorted({l.split('/')[-1].strip() for l in open('/proc/self/maps') if '.so' in l}))",
                        env=env)
    assert result.returncode == 0, result.stderr
    return result, eval(result.stdout.splitlines()[-1])


def test_a_headless_start_loads_none_of_the_libraries_a_display_needs():
    _, libraries = loaded_libraries("import _pycorv\nw = _pycorv.NewWindow('plain', width=60, height=40)",
                                    {"CORV_DISPLAY": "headless"})
    assert [name for name in libraries if name.startswith(DISPLAY_ONLY_LIBRARIES)] == []


@pytest.mark.parametrize("library, why", [
    (None, "the display library is missing (no {dir}/libcorv_display_sdl.so)"),
    (b"not a shared object", "the display library does not load ({dir}/libcorv_display_sdl.so: "),
])
@pytest.mark.parametrize("env", [{"CORV_DISPLAY": "sdl"}, {"CORV_DISPLAY": "", "DISPLAY": ":4321"}])
def test_a_module_whose_display_library_is_missing_or_broken_says_so_and_goes_on_headless(tmp_path, library, why,
                                                                                          env):
    # The module alone in a folder of its own, as an install that left the library out would be.
    module = [name for name in os.listdir(MODULE_DIR) if name.startswith("_pycorv.")][0]
    with open(os.path.join(MODULE_DIR, module), "rb") as source, open(tmp_path / module, "wb") as copy:
        copy.write(source.read())
    if library is not None:
        (tmp_path / "libcorv_display_sdl.so").write_bytes(library)
    result = subprocess.run(
        [sys.executable, "-c", "import _pycorv\nw = _pycorv.NewWindow('plain', width=60, height=40)\nprint('ok')"],
        env=dict(os.environ, PYTHONPATH=str(tmp_path), **env), capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["ok"]
    lines = [line for line in result.stderr.splitlines() if line.startswith("display:")]
    assert len(lines) == 1, result.stderr
    assert lines[0].startswith("display: " + why.format(dir=tmp_path)), lines[0]
    assert lines[0].endswith("; windows stay in memory (headless)")


def test_module_object_and_its_method_table(pycorv):
    assert pycorv.__doc__ == "Python pycorv main DLL module"
    doc = "Returns true of the button is pressed (returns false afterwards until pressed again)"
    assert pycorv.SetDebug.__doc__ == doc and pycorv.SetDebugStr.__doc__ == doc
    assert pycorv.Canceled.__doc__ is None


def test_canceled_reads_the_flag_and_ignores_its_arguments():
    # In a fresh process: dialogs cancelled by other tests leave the module-wide flag set.
    result = run_python("""
        import _pycorv
        print(_pycorv.Canceled(), _pycorv.Canceled(1, "two", None))
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["False", "False"]


@pytest.fixture
def fibonacci(pycorv):
    library = ctypes.CDLL(pycorv.__file__)
    library.fibonacci_init.argtypes = [ctypes.c_ulonglong, ctypes.c_ulonglong]
    library.fibonacci_next.restype = ctypes.c_bool
    library.fibonacci_current.restype = ctypes.c_ulonglong
    library.fibonacci_index.restype = ctypes.c_uint
    return library


def test_sequence_generator(fibonacci):
    fibonacci.fibonacci_init(0, 1)
    steps = []
    for _ in range(6):
        assert fibonacci.fibonacci_next()
        steps.append((fibonacci.fibonacci_current(), fibonacci.fibonacci_index()))
    assert steps == [(1, 1), (1, 2), (2, 3), (3, 4), (5, 5), (8, 6)]

    fibonacci.fibonacci_init(1, 0)
    assert fibonacci.fibonacci_next()
    assert (fibonacci.fibonacci_current(), fibonacci.fibonacci_index()) == (0, 1)


def test_sequence_generator_refuses_an_overflow_and_changes_nothing(fibonacci):
    fibonacci.fibonacci_init(1, 2**64 - 1)
    assert not fibonacci.fibonacci_next()
    assert (fibonacci.fibonacci_current(), fibonacci.fibonacci_index()) == (1, 0)
    fibonacci.fibonacci_init(2**63, 2**63 - 1)
    assert fibonacci.fibonacci_next()  # index 0: the previous value becomes current
    assert fibonacci.fibonacci_next()  # 2**63 - 1 + 2**63 still fits
    assert not fibonacci.fibonacci_next()
    assert fibonacci.fibonacci_current() == 2**64 - 1 and fibonacci.fibonacci_index() == 2


def shared_block_path(pid):
    return f"/dev/shm/_CorvMap_{pid}_Map_"


def test_package_block_is_published_with_its_layout(corvtest):
    expected = corvtest.PackageBlock()
    path = shared_block_path(os.getpid())
    assert expected["name"] == os.path.basename(path)
    info = os.stat(path)
    assert info.st_size == 1384
    assert stat.S_IMODE(info.st_mode) == 0o600
    with open(path, "rb") as block:
        data = block.read()
    version, padding, singleton = struct.unpack_from("<iiQ", data, 0)
    assert (version, padding) == (1, 0) and singleton == expected["singleton"]
    assert data[36:36 + 31] == b"This is a static memory test\n.\0"
    lookup, register = struct.unpack_from("<QQ", data, 1080)
    assert (lookup, register) == (expected["lookup"], expected["register"])
    assert struct.unpack_from("<Q", data, 1120)[0] == expected["functionName"]
    assert data[1136:] == bytes(248)


def test_package_block_print_callback_shows_its_text_in_the_information_window(corvtest):
    with open(shared_block_path(os.getpid()), "rb") as block:
        address = struct.unpack_from("<Q", block.read(), 1072)[0]
    assert address != 0
    show = ctypes.CFUNCTYPE(None, ctypes.c_char_p)(address)
    corvtest.ResetDialogs()
    corvtest.ScriptDialogAnswers([0])  # Ok
    try:
        show("Printed through the block.".encode())
        shown = corvtest.Dialogs()
    finally:
        corvtest.ResetDialogs()
    assert len(shown) == 1
    assert "Printed through the block." in "\n".join(shown[0]["texts"]) and shown[0]["scripted"]


def test_package_block_is_removed_when_the_process_ends_and_a_stale_one_is_replaced():
    result = run_python("""
        import os
        path = f"/dev/shm/_CorvMap_{os.getpid()}_Map_"
        with open(path, "wb") as stale:       # a leftover of an earlier process with this id
            stale.write(b"x" * 10)
        import _pycorv
        print(os.getpid(), os.path.getsize(path))
    """)
    assert result.returncode == 0, result.stderr
    pid, size = result.stdout.split()
    assert size == "1384"
    assert not os.path.exists(shared_block_path(pid))


def dead_pid():
    process = subprocess.Popen(["true"])
    process.wait()
    return process.pid


def test_module_start_removes_blocks_this_user_left_behind_in_processes_that_are_gone():
    # A process that ends without its exit handlers leaves its block behind.
    ended = run_python("""
        import os, _pycorv
        print(os.getpid(), flush=True)
        os._exit(0)
    """)
    left = shared_block_path(ended.stdout.split()[0])
    assert os.path.exists(left)
    # What stays: the block of a process that runs (this one), names that only look like a block,
    # and, when the test may give files away, a dead process's block of another user.
    kept = [shared_block_path(os.getpid()), f"/dev/shm/_CorvMap_{dead_pid()}_Map_x", "/dev/shm/_CorvMap_1x_Map_"]
    for path in kept[1:]:
        open(path, "wb").close()
    if os.geteuid() == 0:
        kept.append(shared_block_path(dead_pid()))
        open(kept[-1], "wb").close()
        os.chown(kept[-1], 65534, 65534)
    try:
        result = run_python("import _pycorv")
        assert result.returncode == 0, result.stderr
        assert not os.path.exists(left)
        assert [path for path in kept if not os.path.exists(path)] == []
    finally:
        for path in kept[1:]:
            if os.path.exists(path):
                os.unlink(path)


def test_package_block_failure_shows_only_at_the_trace_level():
    result = run_python("""
        import os
        path = f"/dev/shm/_CorvMap_{os.getpid()}_Map_"
        os.mkdir(path)                        # a name that cannot become the block
        try:
            import _pycorv, _corvtest
            print("imported:", repr(_corvtest.PackageBlock()["error"]))
            print("--- level 7")
            _pycorv.SetDebug(3)
            _corvtest.RepublishPackageBlock()
        finally:
            os.rmdir(path)
    """)
    assert result.returncode == 0, result.stderr
    before, after = result.stdout.split("--- level 7")
    assert "imported: 'Could not create file mapping object (11).\\n'" in before
    assert "pycorv debug" not in before
    assert "Error = Could not create file mapping object (11)." in after
    assert "Returning from CreateFileMap" in after

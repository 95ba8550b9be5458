"""File paths handed to the module: the functions that read a file by path refuse a path with a NUL
in it (as Python's own file calls do) and let other Python threads run while the file is opened
and read."""

import struct

import pytest

from conftest import run_python

import _pycorv


def tiny_bmp():
    """A black 2 x 2 picture, 24-bit BMP."""
    rows = bytes(8 * 2)
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 0, 0, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54) + info + rows


# Every function that reads a file named by the caller, as (name, source of a call on `path`).
READERS = [
    ("ReadImageFile", "_pycorv.ReadImageFile(path)"),
    ("ImgView", "_pycorv.ImgView(path)"),
    ("WindowSetClsBitmap", "_pycorv.WindowSetClsBitmap(window, path, False)"),
    ("DevSetBgBitmap", "_pycorv.DevSetBgBitmap(path)"),
    ("SetDefaultsFile", "_pycorv.SetDefaultsFile(path)"),
]


@pytest.mark.parametrize("name, call", READERS, ids=[name for name, _ in READERS])
def test_a_path_with_a_nul_in_it_is_refused(tmp_path, monkeypatch, name, call):
    # The part before the NUL names a real picture: a path cut at the NUL would read it.
    (tmp_path / "ok.bmp").write_bytes(tiny_bmp())
    monkeypatch.chdir(tmp_path)
    window = _pycorv.NewWindow("nul path", width=60, height=40)  # noqa: F841 (the calls' window)
    for path in ("ok.bmp\x00.png", "\x00ok.bmp"):
        with pytest.raises(ValueError, match="^embedded null byte$"):
            eval(call)


# In a child process: each call opens a FIFO, which waits until another Python thread of the
# program opens its other end, once it has run a while after the call began. A call holding the
# interpreter lock never lets that thread run, and the child never ends. (What the call then reads
# of the FIFO does not matter here.)
OPEN_FIFOS = """
    import os, sys, threading, time, warnings, _pycorv
    warnings.simplefilter("ignore")
    folder = sys.argv[1]
    window = _pycorv.NewWindow("fifo", width=60, height=40)
    for index, (name, call) in enumerate({readers}):
        path = os.path.join(folder, "pipe%d" % index)
        os.mkfifo(path)
        calling = threading.Event()

        def open_other_end():
            calling.wait()
            for _ in range(20):  # ticks that need the interpreter lock while the call waits
                time.sleep(0.002)
            open(path, "wb").close()

        opener = threading.Thread(target=open_other_end)
        opener.start()
        calling.set()
        try:
            eval(call)
        except AttributeError:  # nothing readable came
            pass
        opener.join()
        print(name, flush=True)
"""


def test_opening_a_file_lets_other_python_threads_run(tmp_path):
    code = OPEN_FIFOS.replace("{readers}", repr(READERS)).replace("sys.argv[1]", repr(str(tmp_path)))
    result = run_python(code, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == [name for name, _ in READERS]

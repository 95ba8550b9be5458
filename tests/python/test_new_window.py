"""The module functions that make windows and bitmaps, convert colours and set the toolkit's
defaults and update timer."""

import math
import os
import struct
import time
import zlib

import pytest

from pycorv_standin import Options
from windows import attribute_warnings
from xdisplay import SCREEN, x_display  # noqa: F401  (the fixture)

import _corvtest
import _pycorv


def state(window):
    return _corvtest.WindowState(window)


def test_new_window_without_arguments_is_the_default_size_and_place():
    window = _pycorv.NewWindow()
    assert isinstance(window, int) and window > 0
    s = state(window)
    assert (s["x"], s["y"]) == (50, 50)
    assert (s["outerWidth"], s["width"]) in ((1200, s["width"]), (s["outerWidth"], 1200))


@pytest.mark.parametrize("args, keywords, place", [
    (("Titled",), {"at": (30, 40), "width": 300, "height": 200}, (30, 40, 300, 200)),
    (("Float size",), {"width": 310.9, "height": 210.2}, (50, 50, 310, 210)),
    # An option object's LocX and SizeX win over the keywords.
    (("Options", Options("LocX=70,SizeX=333")), {"at": (30, 40), "width": 300, "height": 200},
     (70, 40, 333, 200)),
])
def test_new_window_place_from_keywords_and_options(args, keywords, place):
    window = _pycorv.NewWindow(*args, **keywords)
    s = state(window)
    x, y, width, height = place
    assert (s["x"], s["y"]) == (x, y)
    # The size is the window's: its outer or its client width matches, as the toolkit defines it.
    assert width in (s["width"], s["outerWidth"])
    assert s["title"] == args[0]


@pytest.mark.parametrize("keywords", [{"width": 640, "height": 480}, {"size": (640, 480)}])
def test_an_option_objects_size_wins_over_the_size_keywords(keywords):
    s = state(_pycorv.NewWindow("sized", Options("SizeX=300"), **keywords))
    assert (s["width"], s["height"]) == (300, 480)


# A window's drawing area may be 32767 pixels a side: a larger window is made at the limit and reads
# back as made. An int past the int range is no size (it reads as -1): the default width.
@pytest.mark.parametrize("args, keywords, size", [
    ((), {"width": 32768, "height": 300}, [32767, 300]),
    ((), {"width": 2**31 - 1, "height": 80}, [32767, 80]),
    ((), {"width": 1e10, "height": 80}, [32767, 80]),
    ((), {"width": math.inf, "height": 80}, [32767, 80]),
    ((), {"width": 300, "height": 2**31 - 1}, [300, 32767]),
    ((Options("SizeX=2147483648,SizeY=90"),), {}, [32767, 90]),
    ((), {"width": 2**31, "height": 80}, [1200, 80]),
    ((), {"size": (1e10, 80)}, [32767, 80]),
    ((), {"size": (1e6, 80)}, [32767, 80]),
    ((), {"size": (math.inf, math.inf)}, [32767, 8192]),
    ((), {"size": (math.nan, 80)}, [1200, 80]),
], ids=["32768", "int max", "float", "inf", "height", "option", "past int", "float pair", "million pair",
        "inf pair", "nan pair"])
def test_a_window_past_the_size_limit_is_made_at_the_limit(args, keywords, size):
    window = _pycorv.NewWindow("limit", *args, **keywords)
    assert _pycorv.WindowGetWindowSize(window) == size
    # The window takes the size it was made at again.
    assert _pycorv.WindowSetWindowSize(window, *size, True) is True
    assert _pycorv.WindowGetWindowSize(window) == size


def test_new_window_fullscreen_covers_the_desktop():
    window = _pycorv.NewWindow("full", fullscreen=True)
    probe = _pycorv.NewWindow("probe", interactive=True, width=200, height=100)
    s, p = state(window), state(probe)
    # The interactive window sits 10 pixels from the desktop's right edge, shown.
    desktop_width = p["x"] + p["outerWidth"] + 10
    assert s["width"] == desktop_width
    assert p["visible"]


def test_a_window_made_maximized_opens_over_the_desktop():
    desktop = state(_pycorv.NewWindow("full", fullscreen=True))
    window = _pycorv.NewWindow("max", maximize=True, resizeok=True, width=300, height=200)
    s = state(window)
    assert (s["x"], s["y"], s["outerWidth"]) == (0, 0, desktop["width"])
    assert s["visible"]
    assert _pycorv.WindowGetWindowSize(window) == [s["width"], s["height"]]
    assert s["width"] > 300 and s["height"] > 200


MAXIMIZED_ON_THE_DISPLAY = """
    import time
    import _pycorv, _corvtest
    window = _pycorv.NewWindow("max", maximize=True, resizeok=True, width=300, height=200, bgcolor=(200, 30, 30))
    hwnd = _corvtest.WindowHandle(window)
    _corvtest.XFlush(hwnd)
    width, height = _pycorv.WindowGetWindowSize(window)
    far = _corvtest.XClientPoint(hwnd, width - 1, height - 1)
    print("far", *far, "shows", *_corvtest.XScreenPixel(*far), flush=True)
    # Restore, as a person does: the system-menu button left of the strip over the client area,
    # then the menu's Restore by its letter.
    _corvtest.XClick(*_corvtest.XClientPoint(hwnd, 8, -10))
    for _ in range(25):  # a letter pressed before the menu is up goes to the window: pressed again
        time.sleep(0.2)
        _corvtest.XPressKey("r")
        if _pycorv.WindowGetWindowSize(window) != [width, height]:
            break
    print("restored", *_pycorv.WindowGetWindowSize(window), flush=True)
"""


def test_a_window_made_maximized_fills_the_screen_of_a_display(x_display):
    # The client area's far corner lies within the frame's width of the screen's corner, and the
    # screen shows the window's colour there; restored, the window has the size asked for.
    done = x_display.run(MAXIMIZED_ON_THE_DISPLAY, timeout=60)
    assert done.returncode == 0, done.report()
    screen_width, screen_height = (int(n) for n in SCREEN.split("x")[:2])
    words = next(line.split() for line in done.stdout.splitlines() if line.startswith("far "))
    x, y, colour = int(words[1]), int(words[2]), [int(n) for n in words[4:7]]
    assert screen_width - 16 <= x < screen_width and screen_height - 16 <= y < screen_height, done.report()
    assert colour == [200, 30, 30], done.report()
    assert "restored 300 200" in done.stdout.splitlines(), done.report()


def test_new_window_parse_failure_and_unknown_keyword():
    with pytest.raises(LookupError) as error:
        _pycorv.NewWindow(*range(20))
    assert str(error.value) == "Corvane::NewWindow()() - Parse returned fail. --> Unknown Error."
    window, texts = attribute_warnings(lambda: _pycorv.NewWindow("kw", width=200, height=100, nosuch=1))
    assert window > 0
    assert any('Do not recognize keyword "nosuch"' in text for text in texts)


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                chunk(b"IEND", b""))


def test_read_image_file(tmp_path):
    path = tmp_path / "red.png"
    write_png(path, 7, 5, (255, 0, 0))
    bitmap = _pycorv.ReadImageFile(str(path))
    assert isinstance(bitmap, int) and bitmap > 0
    assert _pycorv.Canceled() is False
    assert _pycorv.ReadImageFile("") == 0
    missing = str(tmp_path / "missing.png")
    with pytest.raises(AttributeError) as error:
        _pycorv.ReadImageFile(missing)
    assert str(error.value).startswith("Could not find Bitmap: ")
    assert _pycorv.ReadImageFile(missing, Options("NoError")) == 0
    assert _pycorv.ReadImageFile(missing, noerror=True) == 0


def png_declaring(width, height):
    """An 8-bit RGB PNG of black rows; only the first row is there for a large picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    rows = height if width * height <= 64 else 1
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes((1 + 3 * width) * rows))) +
            chunk(b"IEND", b""))


def jpeg_declaring(width, height):
    """A grey baseline JPEG whose every block is flat mid-grey (one-bit codes for DC 0 and end of block),
    its data cut short: the decoder supplies the rest."""
    def segment(marker, payload):
        return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload
    one_code = bytes([1] + [0] * 15)
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([1]) * 64) +
            segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, 0x11, 0])) +
            segment(0xC4, bytes([0x00]) + one_code + bytes([0]) + bytes([0x10]) + one_code + bytes([0])) +
            segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0])) + bytes(16) + b"\xff\xd9")


def bmp_declaring(width, height):
    """A 24-bit BMP header; the rows are there only for a small picture."""
    rows = bytes(((width * 3 + 3) & ~3) * height) if width * height <= 64 else b""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 0, 0, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54) + info + rows


def peak_kb():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))


@pytest.mark.parametrize("make", [png_declaring, jpeg_declaring, bmp_declaring], ids=["PNG", "JPEG", "BMP"])
def test_a_picture_file_declaring_a_huge_size_is_refused_at_once(tmp_path, make):
    # A file of under 1 KB may declare 26000 x 26000 pixels (2 GB): it is refused before anything is
    # allocated, as an unreadable picture. The same file declaring 8 x 8 reads.
    small, huge = tmp_path / "small", tmp_path / "huge"
    small.write_bytes(make(8, 8))
    huge.write_bytes(make(26000, 26000))
    assert huge.stat().st_size < 1024
    assert _pycorv.ReadImageFile(str(small)) > 0
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")  # the peak resident size starts again from the current one
    before, start = peak_kb(), time.monotonic()
    with pytest.raises(AttributeError, match="^Could not find Bitmap: "):
        _pycorv.ReadImageFile(str(huge))
    assert time.monotonic() - start < 1.0
    assert peak_kb() - before < 64 * 1024


@pytest.mark.parametrize("name, expected", [
    ("red", [255, 0, 0]), ("no such colour", [255, 255, 255]), ("", [255, 255, 255]), (5, [255, 255, 255]),
])
def test_get_color(name, expected):
    assert _pycorv.GetColor(name) == expected


@pytest.mark.parametrize("degrees, expected", [
    (0, [255, 0, 0]), (120, [0, 255, 0]), (240.9, [0, 0, 255]), (360 + 120, [0, 255, 0]),
])
def test_from_hsl(degrees, expected):
    assert _pycorv.FromHSL(degrees) == expected


def test_from_hsl_refuses_a_non_number():
    with pytest.raises(AttributeError, match="degrees value must be an integer or float value."):
        _pycorv.FromHSL("red")


def test_win_timer_update_ms():
    assert _pycorv.SetWinTimerUpdateMs(5) is False      # raised to 22
    assert _pycorv.SetWinTimerUpdateMs(100.7) is True
    assert _pycorv.SetWinTimerUpdateMs(20000) is False  # refused
    with pytest.raises(AttributeError, match=r"^Incoming value was not a number\.$"):
        _pycorv.SetWinTimerUpdateMs("fast")
    assert _pycorv.SetWinTimerUpdateMs(30) is True


def test_defaults_file_functions(tmp_path, capfd):
    assert _pycorv.SetDefaultsFile("") == 0
    assert _pycorv.SetDefaultsFile(str(tmp_path / "none.ini")) == 1
    assert _pycorv.DisplayDefaultPaths() is True
    assert str(tmp_path / "none.ini") in capfd.readouterr().out
    assert _pycorv.DisableDefaults() is True

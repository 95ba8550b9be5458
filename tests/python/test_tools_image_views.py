"""Image views, before/after views and bitmap windows opened from Python: what they show, their
waits, close queries and count, new and copied bitmaps, and the errors of bad arguments."""

import math
import struct
import threading
import time

import numpy as np
import pytest

import _corvtest
import _pycorv
from conftest import run_python
from pycorv_standin import Bitmap
from windows import new_window, pixel

RED, BLUE = (255, 0, 0), (0, 0, 255)


@pytest.fixture(autouse=True)
def no_views_left():
    yield
    _pycorv.ImgViewCloseAll(None)
    _corvtest.WaitIdle()


def halves(height=40, width=60, top=RED, bottom=BLUE):
    array = np.zeros((height, width, 3), np.uint8)
    array[:height // 2] = top
    array[height // 2:] = bottom
    return array


def top_levels():
    return {w["hwnd"]: w for w in _corvtest.ListWindows() if w["depth"] == 0 and w["visible"]}


def opened_by(call):
    """(call's result, the hwnd of the largest new visible top-level window it opened: the view,
    not the zoom box that may come with it)."""
    before = set(top_levels())
    result = call()
    _corvtest.WaitIdle()
    opened = set(top_levels()) - before
    assert opened
    return result, max(opened, key=lambda hwnd: _corvtest.HandleRect(hwnd)[2] * _corvtest.HandleRect(hwnd)[3])


def handle_pixels(hwnd, tmp_path):
    """A window handle's pixels as an (h, w, 3) array of red, green, blue, top row first."""
    path = str(tmp_path / f"view{hwnd}.png")
    assert _corvtest.SaveHandlePng(hwnd, path)
    shown = _pycorv.ReadImageFile(path)
    window = _pycorv.BitmapWindow(Bitmap(shown))
    _corvtest.WaitIdle()
    width, height, data = _corvtest.Pixels(window)
    # Bitmap windows open in a cascade: left open, this one could cover the view a test drives next.
    assert _corvtest.DestroyWindow(window)
    return np.frombuffer(data, np.uint8).reshape(height, width, 3)


def mean_row(image, colour):
    rows = np.nonzero(np.all(np.abs(image.astype(int) - colour) <= 12, axis=2))[0]
    return rows.mean() if rows.size else None


def write_bmp(path, array):
    """A 24-bit BMP of an (h, w, 3) red-green-blue array, rows stored bottom up."""
    height, width = array.shape[:2]
    stride = (width * 3 + 3) & ~3
    rows = b"".join(array[y, :, ::-1].tobytes().ljust(stride, b"\0") for y in range(height - 1, -1, -1))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    path.write_bytes(header + info + rows)


# --- image views -------------------------------------------------------------------------------

def test_image_view_shows_the_array_and_the_reversed_form_turns_it_over(tmp_path):
    # Like the toolkit's bitmaps, the plain view shows array row 0 at the bottom; the R form at
    # the top.
    count = _pycorv.ImgViewWindowWindowCount(None)
    plain, plain_hwnd = opened_by(lambda: _pycorv.ImgView(halves()))
    assert isinstance(plain, int) and plain > 0
    assert _corvtest.LookupQuiet(1, plain) is not None
    assert _pycorv.ImgViewWindowWindowCount(None) == count + 1
    image = handle_pixels(plain_hwnd, tmp_path)
    red, blue = mean_row(image, RED), mean_row(image, BLUE)
    assert red is not None and blue is not None and red > blue

    reversed_view, reversed_hwnd = opened_by(lambda: _pycorv.ImgViewR(halves()))
    image = handle_pixels(reversed_hwnd, tmp_path)
    assert mean_row(image, RED) < mean_row(image, BLUE)


def test_image_view_of_a_file_and_of_a_float_array_normalized(tmp_path):
    path = tmp_path / "halves.bmp"
    write_bmp(path, halves())
    _, hwnd = opened_by(lambda: _pycorv.ImgView(str(path)))
    image = handle_pixels(hwnd, tmp_path)
    assert mean_row(image, RED) < mean_row(image, BLUE)
    # The R form flips the file's image and also asks the view for reversed rows: the file shows
    # upright either way.
    _, hwnd = opened_by(lambda: _pycorv.ImgViewR(str(path)))
    image = handle_pixels(hwnd, tmp_path)
    assert mean_row(image, RED) < mean_row(image, BLUE)

    # Samples 0..1 are scaled by 255 when normalized; without it they stay almost black.
    unit = halves().astype(np.float64) / 255.0
    _, hwnd = opened_by(lambda: _pycorv.ImgView(unit, normalize=True))
    assert mean_row(handle_pixels(hwnd, tmp_path), RED) is not None
    _, hwnd = opened_by(lambda: _pycorv.ImgView(unit))
    assert mean_row(handle_pixels(hwnd, tmp_path), RED) is None


def test_the_users_close_is_reported_once_and_counted():
    view, hwnd = opened_by(lambda: _pycorv.ImgView(halves()))
    count = _pycorv.ImgViewWindowWindowCount(None)
    assert _pycorv.ImgViewWindowClosed(view) is False
    assert _pycorv.ImgViewWindowCloseEvent(view) is False
    assert _corvtest.PressCloseHandle(hwnd)
    assert _pycorv.ImgViewWindowClosed(view) is True
    assert [_pycorv.ImgViewWindowCloseEvent(view) for _ in range(3)] == [True, False, False]
    assert _pycorv.ImgViewWindowWindowCount(None) == count - 1
    # Waiting for a view that is gone returns at once.
    assert _pycorv.ImgViewWaitforClose(view) is True


def test_close_window_closes_once_and_is_harmless_after():
    view = _pycorv.ImgView(halves())
    assert _pycorv.ImgViewCloseWindow(view) is True
    assert _pycorv.ImgViewCloseWindow(view) is True
    assert _pycorv.ImgViewWindowClosed(view) is True
    assert [_pycorv.ImgViewWindowCloseEvent(view) for _ in range(2)] == [True, False]


def test_close_all_has_closed_every_view_when_it_returns():
    # The views used to be freed later, when their windows handled the close they were sent: read
    # straight after the call, a view could still be open and counted.
    for _ in range(15):
        views = [_pycorv.ImgView(halves()) for _ in range(3)]
        _pycorv.ImgViewCloseAll(None)
        assert [_pycorv.ImgViewWindowClosed(view) for view in views] == [True] * 3
        assert _pycorv.ImgViewWindowWindowCount(None) == 0


def test_wheel_zooms_the_view(tmp_path):
    big = np.zeros((200, 200, 3), np.uint8)
    big[::2, ::2] = RED  # a fine grid: zooming in changes what a pixel shows
    _, hwnd = opened_by(lambda: _pycorv.ImgView(big))
    before = handle_pixels(hwnd, tmp_path)
    x, y, width, height = _corvtest.HandleRect(hwnd)
    _corvtest.MoveMouseTo(hwnd, width // 3, height // 3)
    for _ in range(3):
        _corvtest.Wheel(120)
    _corvtest.WaitIdle()
    after = handle_pixels(hwnd, tmp_path)
    assert before.shape == after.shape and not np.array_equal(before, after)


def test_waits_with_nothing_open_return_at_once():
    _pycorv.ImgViewCloseAll(None)
    started = time.monotonic()
    assert _pycorv.ImgViewWaitforCloseAll(None) is True
    assert _pycorv.ImgViewWaitforCloseAny("anything") is True
    assert time.monotonic() - started < 1.0


def test_wait_for_any_returns_after_one_of_three_closes():
    views = [opened_by(lambda: _pycorv.ImgView(halves())) for _ in range(3)]
    timer = threading.Timer(0.3, lambda: _corvtest.PressCloseHandle(views[1][1]))
    timer.start()
    assert _pycorv.ImgViewWaitforCloseAny(None) is True
    timer.join()
    assert _pycorv.ImgViewWindowWindowCount(None) == 2
    assert _pycorv.ImgViewWindowClosed(views[1][0]) and not _pycorv.ImgViewWindowClosed(views[0][0])


def test_close_all_from_another_thread_ends_the_wait_for_all():
    for _ in range(2):
        _pycorv.ImgView(halves())
    closer = threading.Timer(0.3, lambda: _pycorv.ImgViewCloseAll(None))
    closer.start()
    assert _pycorv.ImgViewWaitforCloseAll(None) is True
    closer.join()
    assert _pycorv.ImgViewWindowWindowCount(None) == 0


CLOSE_ALL_DURING_WAIT_CLOSE_ANY = """
    import threading
    import numpy as np
    import _pycorv, _corvtest
    stays = _pycorv.NewWindow("stays open", width=100, height=80)
    for _ in range(2):
        _pycorv.ImgView(np.zeros((40, 60, 3), np.uint8))
    _corvtest.WaitIdle()
    closer = threading.Timer(0.3, lambda: _pycorv.ImgViewCloseAll(None))
    # A wait that missed the close ends (with 0) when the user closes the window that stays.
    rescue = threading.Timer(6, lambda: _corvtest.PressClose(stays))
    closer.start()
    rescue.start()
    waited = _pycorv.WaitCloseAny()
    rescue.cancel()
    closer.join()
    print(waited)
"""


def test_close_all_from_another_thread_ends_wait_close_any():
    # The wait used to go on (only a new window ended it): the views closed by the program lower
    # the count of shown primary windows, not the secondary one it looked at. In a program of its
    # own: a close box pressed before the wait (as the tests before this one do) ends it at once.
    done = run_python(CLOSE_ALL_DURING_WAIT_CLOSE_ANY, timeout=60)
    assert done.returncode == 0, done.stderr
    assert 200 <= int(done.stdout.split()[-1]) < 3000, done.stdout


def test_wait_for_close_returns_when_the_user_closes_the_view():
    view, hwnd = opened_by(lambda: _pycorv.ImgView(halves()))
    closer = threading.Timer(0.3, lambda: _corvtest.PressCloseHandle(hwnd))
    closer.start()
    assert _pycorv.ImgViewWaitforClose(view) is True
    closer.join()
    assert _pycorv.ImgViewWindowClosed(view)


@pytest.mark.parametrize("open_view, wait, close", [
    (lambda: _pycorv.ImgView(halves()), _pycorv.ImgViewWaitforClose, _pycorv.ImgViewCloseWindow),
    (lambda: _pycorv.ImgBeforeAfter(halves(), halves()), _pycorv.ImgBeforeAfterWaitforClose,
     _pycorv.ImgBeforeAfterCloseWindow),
])
def test_wait_for_close_returns_when_another_thread_closes_the_view(open_view, wait, close):
    new_window("stays open", width=100, height=80)  # the last window's close would wake any wait
    view = open_view()
    _corvtest.WaitIdle()
    waiter = threading.Thread(target=wait, args=(view,), daemon=True)
    waiter.start()
    time.sleep(0.2)
    assert waiter.is_alive()
    assert close(view) is True
    waiter.join(3)
    assert not waiter.is_alive()


# --- before/after views ------------------------------------------------------------------------

def test_before_after_view_of_two_arrays_closes_and_reports_once():
    view, hwnd = opened_by(lambda: _pycorv.ImgBeforeAfter(halves(), halves(top=BLUE, bottom=RED)))
    assert _corvtest.LookupQuiet(2, view) is not None
    assert _pycorv.ImgBeforeAfterWindowClosed(view) is False
    assert _pycorv.ImgBeforeAfterWindowCloseEvent(view) is False
    assert _pycorv.ImgBeforeAfterCloseWindow(view) is True
    _corvtest.WaitIdle()
    assert hwnd not in top_levels()
    assert _pycorv.ImgBeforeAfterWindowClosed(view) is True
    assert [_pycorv.ImgBeforeAfterWindowCloseEvent(view) for _ in range(2)] == [True, False]
    assert _pycorv.ImgBeforeAfterCloseWindow(view) is True
    assert _pycorv.ImgBeforeAfterWaitforClose(view) is True


def test_before_after_wait_ends_when_the_user_closes_it():
    view, hwnd = opened_by(lambda: _pycorv.ImgBeforeAfterR(halves(), halves()))
    timer = threading.Timer(0.3, lambda: _corvtest.PressCloseHandle(hwnd))
    timer.start()
    assert _pycorv.ImgBeforeAfterWaitforClose(view) is True
    timer.join()
    assert _pycorv.ImgBeforeAfterWindowClosed(view) is True


# --- bitmap windows and registered bitmaps -----------------------------------------------------

def test_bitmap_window_shows_the_array_and_the_r_form_the_other_way_up():
    plain = _pycorv.BitmapWindow(halves())
    flipped = _pycorv.BitmapWindowR(halves())
    _corvtest.WaitIdle()
    assert _corvtest.WindowHandle(plain) is not None
    top, bottom = pixel(plain, 30, 5), pixel(plain, 30, 35)
    assert {top, bottom} == {RED, BLUE}
    assert (pixel(flipped, 30, 5), pixel(flipped, 30, 35)) == (bottom, top)


@pytest.mark.parametrize("args", [(640, 480), ((640, 480),), ([640, 480],), (640.9, 480), ((640.2, 480.7),)])
def test_create_bitmap_makes_a_red_bitmap_of_the_size(args):
    bitmap = _pycorv.CreateBitmap(*args)
    assert bitmap > 0 and not _pycorv.Canceled()
    assert _pycorv.BitmapGetSize(bitmap) == [640, 480]
    window = _pycorv.BitmapWindow(Bitmap(bitmap))
    _corvtest.WaitIdle()
    assert pixel(window, 10, 10) == RED


@pytest.mark.parametrize("args", [(0, 10), (10000, 10), (10, -5), (640,), ("a", "b"), ((640,),),
                                  (math.nan, 10), (math.inf, 10), (10, 2 ** 80)])
def test_create_bitmap_refusals_return_zero_without_an_exception(args):
    assert _pycorv.CreateBitmap(*args) == 0


def test_copy_bitmap_copies_registered_bitmaps_only():
    source = _pycorv.CreateBitmap(32, 16)
    copy = _pycorv.CopyBitmap(source)
    assert copy > 0 and copy != source and not _pycorv.Canceled()
    assert _pycorv.BitmapGetSize(copy) == [32, 16]
    assert np.array_equal(_pycorv.BitmapGetMemory(copy), _pycorv.BitmapGetMemory(source))
    # Its own pixels: writing the copy leaves the source alone.
    _pycorv.BitmapGetMemory(copy)[:] = 0
    assert _pycorv.BitmapGetMemory(source).any()
    for not_a_bitmap_id in (Bitmap(source), halves(), _pycorv.ImgView(halves()), 10 ** 9, "x"):
        assert _pycorv.CopyBitmap(not_a_bitmap_id) == 0


# --- bad input -----------------------------------------------------------------------------------

MANY = (1,) * 20


@pytest.mark.parametrize("call, error, text", [
    (lambda: _pycorv.ImgView(), AttributeError, "Error: need Global::ImgView_Local("),
    (lambda: _pycorv.ImgView(*MANY), LookupError, "Global::ImgView_Local() - Parse returned fail."),
    (lambda: _pycorv.ImgView(""), AttributeError, 'Could open image file "".'),
    (lambda: _pycorv.ImgView("/no/such/image.png"), AttributeError, 'Could open image file "/no/such/image.png".'),
    (lambda: _pycorv.ImgView(object()), AttributeError, "Could not find Bitmap: Not a pycorv Bitmap"),
    (lambda: _pycorv.ImgView(np.zeros((0, 5, 3), np.uint8)), AttributeError, "Could not find Bitmap"),
    (lambda: _pycorv.ImgViewR(None), AttributeError, "Could not find Bitmap"),
    (lambda: _pycorv.ImgBeforeAfter(halves()), AttributeError, "Error: need Global::ImgBeforeAfter_Local("),
    (lambda: _pycorv.ImgBeforeAfter(halves(480, 640), halves(481, 640)), AttributeError,
     "Before and After Bitmaps must be of the same width and height."),
    (lambda: _pycorv.ImgBeforeAfter(None, halves()), AttributeError, "Bitmap 1 is not a valid bitmap/memory array."),
    (lambda: _pycorv.ImgBeforeAfter(halves(), "x"), AttributeError, "Bitmap 2 is not a valid bitmap/memory array."),
    (lambda: _pycorv.BitmapWindow(), AttributeError, "Error: need Global::BitmapWindow("),
    (lambda: _pycorv.BitmapWindow(3.5), AttributeError, "Could not find Bitmap"),
    (lambda: _pycorv.BitmapWindow(halves(), title="x"), TypeError, ""),
    (lambda: _pycorv.CreateBitmap(), AttributeError, "Error: need Global::CreateBitmap("),
    (lambda: _pycorv.CopyBitmap(*MANY), LookupError, "Global::CopyBitmap() - Parse returned fail."),
    (lambda: _pycorv.ImgViewWaitforClose(_pycorv.ImgBeforeAfter(halves(), halves())), IndexError, "Bad Control Type"),
    (lambda: _pycorv.ImgBeforeAfterWaitforClose(_pycorv.ImgView(halves())), IndexError, "Bad Control Type"),
    (lambda: _pycorv.ImgViewWindowClosed(10 ** 9), IndexError, ""),
    (lambda: _pycorv.ImgViewCloseWindow(), AttributeError, "Not Enough Parameters."),
    (lambda: _pycorv.ImgViewCloseWindow("x"), IndexError, ""),
    (lambda: _pycorv.ImgViewWindowWindowCount(), TypeError, ""),
])
def test_bad_arguments_raise_the_functions_errors(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)
    _pycorv.ImgViewCloseAll(None)
    _corvtest.WaitIdle()

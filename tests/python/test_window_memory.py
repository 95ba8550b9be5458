"""What windows cost in memory, what happens when memory runs out, and what the exit snapshots
show. Each case runs in its own interpreter: it measures or limits the whole process, or ends it."""

import os

import pytest

from conftest import run_python
from png_pixels import read_png


def pixels(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of a snapshot."""
    image = read_png(path)
    return image.shape[1], image.shape[0], lambda x, y: tuple(int(v) for v in image[y, x, :3])


def test_small_windows_created_and_closed_cost_little_memory():
    # A 100 x 80 window used to cost a desktop-sized back buffer (about 8 MB), kept after the close;
    # later its back buffer, window surface and format buffer (about 96 KB), until the program ended.
    # A closed window gives its pixels back.
    result = run_python("""
        import _pycorv, _corvtest
        from process_size import rss_mb
        _corvtest.WaitIdle()
        _pycorv.NewWindow('warm-up', width=100, height=80)
        before = rss_mb()
        for i in range(1000):
            window = _pycorv.NewWindow('w', width=100, height=80)
            _pycorv.WindowDrawCircle(window, 50, 40, 30, 'red', False)
            _corvtest.PressClose(window)
        print('added', round(rss_mb() - before))
    """, timeout=300)
    assert result.returncode == 0, result.stderr
    added = int(result.stdout.split("added")[1])
    assert added <= 20, result.stdout


def test_closed_forms_keep_their_records_but_not_their_controls_pictures():
    # A small form of seven controls made and closed 1,000 times. Its controls' pictures (a slider's
    # captured background, the styled looks of the button and check box, the text widget's captured
    # background) used to stay with every closed window: 136 KB in all. A closed window now gives
    # them back with its own pixels and keeps what its ids need, its records and windows (about
    # 30 KB: eight records, each carrying only its own kind's part, two engine windows, nine system
    # windows and the handles; no system menu nobody opened, no drawing rings never pushed).
    result = run_python("""
        import _pycorv, _corvtest
        from process_size import rss_mb
        def form():
            window = _pycorv.NewWindow('form', width=400, height=300)
            _pycorv.WindowNewButton(window, 'Go', 10, 10)
            _pycorv.WindowNewButton(window, 'Check', 10, 40, opts='checkbox')
            _pycorv.WindowNewSlider(window, 'level', 10, 70, 250)
            _pycorv.WindowNewInputBox(window, 10, 120)
            _pycorv.WindowNewCombobox(window, 10, 150, 'one\\ntwo')
            _pycorv.WindowNewListbox(window, 220, 10, 'a\\nb\\nc', width=100, height=80)
            _pycorv.WindowTextWidget(window, 10, 200, 'hello there', 0, 0)
            _corvtest.PressClose(window)
        _corvtest.WaitIdle()
        form()
        before = rss_mb()
        for i in range(1000):
            form()
        print('added', round(rss_mb() - before))
    """, timeout=600)
    assert result.returncode == 0, result.stderr
    added = int(result.stdout.split("added")[1])
    assert added <= 40, result.stdout


# What a closed window with a colour tool keeps, per window, in KB: the tool's maker, the window's
# size, the windows made and closed, and the bound.
# A colour wheel used to keep its four working pictures and its own copies of the seven masks it
# composes from after its window closed: about 850 KB per window. The pictures now go with the
# window's pixels and the masks are shared by every wheel.
# A colour selector's panel kept the parent's pixels it was cleared with (351 x 241, about 250 KB)
# after its window closed, and the boxes' arrows theirs: about 330 KB per window. They now go with
# the window's pixels. What stays is about 90 KB, some 75 KB above a bare window: the records of the
# panel's fifteen windows and controls (each box's arrows are a window and two buttons) and the
# arrows' own small pictures.
COLOUR_TOOLS = [
    ("WindowColorWheel", (400, 300), 300, 40),
    ("WindowColorSelector", (500, 400), 200, 140),
]


@pytest.mark.parametrize("maker, size, count, bound", COLOUR_TOOLS)
def test_a_closed_window_with_a_colour_tool_keeps_its_records_but_not_its_pictures(
        maker, size, count, bound):
    result = run_python(f"""
        import _pycorv, _corvtest
        from process_size import rss_kb
        def made_and_closed():
            window = _pycorv.NewWindow('colour', width={size[0]}, height={size[1]})
            _pycorv.{maker}(window, '', at=(10, 10))
            _corvtest.PressClose(window)
        _corvtest.WaitIdle()
        made_and_closed()
        before = rss_kb()
        for i in range({count}):
            made_and_closed()
        print('per window', round((rss_kb() - before) / {count}))
    """, timeout=300)
    assert result.returncode == 0, result.stderr
    per_window = int(result.stdout.split("per window")[1])
    assert per_window <= bound, result.stdout


def test_running_out_of_memory_raises_memory_error_and_the_program_goes_on():
    # Windows are made under an address-space limit until one cannot be had: MemoryError, not an
    # abort, and the interpreter carries on (status 0, the line after the loop printed).
    result = run_python("""
        import resource, _pycorv, _corvtest
        _corvtest.WaitIdle()
        size = int(open('/proc/self/statm').read().split()[0]) * resource.getpagesize()
        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        limit = size + (400 << 20)
        resource.setrlimit(resource.RLIMIT_AS, (limit if hard < 0 else min(limit, hard), hard))
        made = 0
        try:
            for made in range(10000):
                _pycorv.NewWindow('big', width=1500, height=1200, hidden=True)
        except MemoryError as error:
            print('MemoryError after', made, error)
        resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
        window = _pycorv.NewWindow('after', width=120, height=90)
        print('still running', window > 0)
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    assert "MemoryError after" in result.stdout
    assert "still running True" in result.stdout


def test_a_window_larger_than_any_screen_neither_aborts_nor_breaks_the_snapshot(tmp_path):
    result = run_python("""
        import _pycorv
        window = _pycorv.NewWindow('huge', width=100000, height=100000)
        _pycorv.WindowDrawCircle(window, 50, 50, 30, 'red', False)
        print('made', window > 0)
    """, env={"CORV_SNAPSHOT_DIR": str(tmp_path)}, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    assert "made True" in result.stdout
    shots = [name for name in os.listdir(tmp_path) if "huge" in name]
    assert len(shots) == 1
    width, height, pixel = pixels(tmp_path / shots[0])
    assert width <= 8192 and height <= 8192 + 40
    assert pixel(50, height - 8192 + 50)[0] > 200  # the circle, below the menu bar if any


def test_exit_snapshot_shows_the_last_shapes_whatever_the_update_mode(tmp_path):
    # Drawn just before the end, never updated to the screen: the snapshot takes the back buffer.
    result = run_python("""
        import _pycorv
        held = _pycorv.NewWindow('held', width=200, height=150, bgcolor='black')
        _pycorv.WindowDrawCircle(held, 20, 20, 8, 'blue', False)
        _pycorv.WindowUpdate(held)
        _pycorv.WindowDontUpdate(held)
        _pycorv.WindowDrawCircle(held, 100, 75, 30, 'red', False)
        plain = _pycorv.NewWindow('plain', width=200, height=150, bgcolor='black')
        for i in range(20):
            _pycorv.WindowDrawCircle(plain, 100, 75, 30 + i, 'green', False)
    """, env={"CORV_SNAPSHOT_DIR": str(tmp_path)})
    assert result.returncode == 0, result.stderr[-2000:]
    shots = {name.split("-", 1)[1]: name for name in os.listdir(tmp_path)}
    def near(found, expected):
        return all(abs(a - b) < 40 for a, b in zip(found, expected))

    width, height, pixel = pixels(tmp_path / shots["held.png"])
    top = height - 150  # below the menu bar, if any
    assert near(pixel(100, top + 75), (255, 0, 0))
    assert near(pixel(20, top + 20), (0, 0, 255))  # what was shown before stays
    width, height, pixel = pixels(tmp_path / shots["plain.png"])
    top = height - 150
    assert near(pixel(100, top + 75 - 45), (0, 255, 0))  # only the last circles reach this far

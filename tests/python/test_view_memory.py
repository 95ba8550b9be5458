"""What image views cost in memory once closed. Each case runs in its own interpreter: it measures
the whole process."""

from conftest import run_python


def test_before_after_views_opened_and_closed_give_their_memory_back():
    # A before/after view held about 29 MB of pixels (its window, two panes and their surfaces) and
    # kept them when closed: 500 views of a small picture ended the process out of memory. The loop
    # stops as soon as the bound is passed, so a fault costs little memory here.
    result = run_python("""
        import numpy as np, _pycorv, _corvtest
        from process_size import rss_mb
        picture = np.zeros((100, 80, 3), np.uint8)
        picture[:50] = (255, 0, 0)
        _corvtest.WaitIdle()
        before = rss_mb()
        for i in range(500):
            view = _pycorv.ImgBeforeAfter(picture, picture)
            assert _pycorv.ImgBeforeAfterCloseWindow(view)
            _corvtest.WaitIdle()
            if i % 5 == 4 and rss_mb() - before > 50:
                break
        print('cycles', i + 1, 'added', round(rss_mb() - before))
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    cycles, added = result.stdout.split()[1::2]
    assert int(cycles) == 500 and int(added) <= 50, result.stdout

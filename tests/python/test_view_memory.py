"""What image views cost in memory once closed. Each case runs in its own interpreter: it measures
the whole process."""

import pytest

from conftest import run_python


# A before/after view held about 29 MB of pixels (its window, two panes and their surfaces) and kept
# them when closed: 500 views of a small picture ended the process out of memory. An image view kept
# its closed window's records, about 15 KB a view. The loop stops as soon as the bound is passed, so
# a fault costs little memory here.
@pytest.mark.parametrize("open_view, close_view, bound", [
    ("ImgBeforeAfter(picture, picture)", "ImgBeforeAfterCloseWindow", 50),
    ("ImgView(picture)", "ImgViewCloseWindow", 3),
])
def test_views_opened_and_closed_give_their_memory_back(open_view, close_view, bound):
    result = run_python(f"""
        import numpy as np, _pycorv, _corvtest
        from process_size import rss_mb
        picture = np.zeros((100, 80, 3), np.uint8)
        picture[:50] = (255, 0, 0)
        _corvtest.WaitIdle()
        before = rss_mb()
        for i in range(500):
            view = _pycorv.{open_view}
            assert _pycorv.{close_view}(view)
            _corvtest.WaitIdle()
            if i % 5 == 4 and rss_mb() - before > {bound}:
                break
        print('cycles', i + 1, 'added', round(rss_mb() - before))
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    cycles, added = result.stdout.split()[1::2]
    assert int(cycles) == 500 and int(added) <= bound, result.stdout

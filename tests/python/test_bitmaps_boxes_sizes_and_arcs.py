"""A bitmap the registry cannot take is freed with its pixels."""

import pytest

import _corvtest
import _pycorv
from process_size import rss_mb
from test_new_window import write_png


# ---- A bitmap the registry cannot take ----

def create_bitmap(_):
    return _pycorv.CreateBitmap(4000, 4000)  # 48 MB of red pixels


def read_image_file(path):
    return _pycorv.ReadImageFile(str(path))


@pytest.mark.parametrize("make", [create_bitmap, read_image_file])
def test_a_bitmap_the_registry_cannot_take_raises_memory_error_and_is_freed(tmp_path, make):
    path = tmp_path / "big.png"
    write_png(path, 4000, 4000, (0, 90, 200))

    def refused():
        _corvtest.FailObjectRegistration(1)
        try:
            with pytest.raises(MemoryError):
                make(path)
        finally:
            _corvtest.FailObjectRegistration(0)

    refused()
    before = rss_mb()
    for _ in range(4):
        refused()
    assert rss_mb() - before < 40  # each kept bitmap would hold 48 MB
    assert make(path) > 0  # the registry takes the next one

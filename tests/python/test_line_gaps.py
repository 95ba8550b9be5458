"""A row or point that is no number (NaN, an infinity) breaks a line drawn through rows or points one
by one: WindowDrawLineSegments and WindowDrawLineTo draw no segment to it or from it, and none
joining its neighbours; the rest draws, as the pieces between the gaps drawn on their own do. A
figure drawn whole (connected lines of WindowDrawPolygon) with such a point is still left out."""

import math

import numpy as np
import pytest

import _pycorv
from windows import Image, near, new_window

BLACK, RED = (0, 0, 0), (255, 0, 0)
NAN, INF = math.nan, math.inf


@pytest.fixture(scope="module")
def gap_window():
    return new_window("line gaps", width=160, height=150)


@pytest.fixture
def g(gap_window):
    _pycorv.WindowCls(gap_window, "black")
    return gap_window


def drawn(window, draw):
    """The window after draw, with the pen starting at (140, 140) (a bridge from there shows)."""
    _pycorv.WindowCls(window, "black")
    _pycorv.WindowDrawLineToEx(window, True, 140, 140)
    draw(window)
    return Image(window)


def segments(rows):
    return lambda w: _pycorv.WindowDrawLineSegments(w, np.array(rows, np.float64), None, 0, 3, "red")


def line_to(rows):
    def draw(w):
        _pycorv.WindowDrawLineToEx(w, True, *rows[0], "red", pensize=3)
        for x, y in rows[1:]:
            _pycorv.WindowDrawLineTo(w, x, y, "red", pensize=3)
    return draw


def pieces(rows):
    """The rows split at the rows that are no number, each piece of two rows or more drawn alone."""
    def draw(w):
        piece = []
        for row in rows + [(NAN, NAN)]:
            if all(math.isfinite(v) for v in row):
                piece.append(row)
                continue
            if len(piece) >= 2:
                _pycorv.WindowDrawLineSegments(w, np.array(piece, np.float64), None, 0, 3, "red")
            piece = []
    return draw


# Each case: the rows, and a pixel the bridge across a gap would cover (black when the line breaks).
GAPS = {
    "a NaN y between two rows": ([(20, 20), (60, 75), (100, NAN), (20, 130)], (40, 102)),
    "a NaN row first": ([(NAN, NAN), (20, 20), (60, 75), (140, 75)], (80, 80)),
    "two gaps in a row": ([(20, 20), (60, 75), (NAN, 5), (INF, 5), (100, 20), (140, 75)], (80, 47)),
    "an infinite x last": ([(20, 20), (60, 75), (100, 20), (-INF, 20)], (60, 20)),
    "the asymptote of tan": ([(20, 130), (40, 100), (60, 20), (NAN, NAN), (100, 130), (120, 100), (140, 20)],
                             (80, 75)),
}


@pytest.mark.parametrize("draw", [segments, line_to], ids=["WindowDrawLineSegments", "WindowDrawLineTo"])
@pytest.mark.parametrize("case", GAPS)
def test_a_row_that_is_no_number_breaks_the_line(g, case, draw):
    rows, bridge = GAPS[case]
    broken, alone = drawn(g, draw(rows)), drawn(g, pieces(rows))
    assert near(alone.at(*bridge), BLACK)
    assert alone.count(RED) > 100
    assert broken.data == alone.data


def test_segment_colours_stay_with_their_rows_across_a_gap(g):
    # The segment to row i is in the colour of row i: red, then (green and blue touch the gap) yellow.
    rows = np.array([(20, 20), (60, 75), (NAN, 0), (100, 20), (140, 75)], np.float64)
    colours = np.array([(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)], np.uint8)
    _pycorv.WindowDrawLineSegments(g, rows, colours, 0, 3)
    image = Image(g)
    assert near(image.at(40, 47), RED) and near(image.at(120, 47), (255, 255, 0))
    assert image.count((0, 0, 255)) == 0 and image.count((0, 255, 0)) == 0


def test_connected_lines_with_a_point_that_is_no_number_are_left_out_whole(g):
    _pycorv.WindowDrawPolygon(g, np.array([(20, 20), (60, 75), (100, NAN), (20, 130)]), "red", 10, pensize=3)
    assert Image(g).count(BLACK, tolerance=0) == 160 * 150

"""Fast drawing: integer pixels without anti-aliasing (right and bottom edges exclusive, a line's
last pixel left out), the pen position, second colours for outlines, and each function's texts."""

import numpy as np
import pytest

import _pycorv
from windows import Image

BLACK, RED, GREEN, BLUE, WHITE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)


def lit(window):
    """{(x, y): colour} of every pixel that is not black."""
    image = Image(window)
    return {(x, y): image.at(x, y) for y in range(image.height) for x in range(image.width)
            if image.at(x, y) != BLACK}


def test_lines_are_whole_pixels_without_their_last_one(w):
    assert _pycorv.WindowDrawLineFast(w, 10, 10, 50, 10, "red", 1) is True
    assert lit(w) == {(x, 10): RED for x in range(10, 50)}
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawLineFast(w, 10.9, 10.2, 50.7, 10.99, "red", 1)  # floats are truncated
    assert lit(w) == {(x, 10): RED for x in range(10, 50)}
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawLine2(w, 10, 10, 5, -5, "green") is True
    assert lit(w) == {(10 + i, 10 - i): GREEN for i in range(5)}


def test_line_to_starts_at_the_pen_position(w):
    _pycorv.WindowDrawLineToFast(w, 40, 40, "blue", 1)
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawLineToFast(w, 80, 40, "blue", 1) is True
    assert lit(w) == {(x, 40): BLUE for x in range(40, 80)}


def test_filled_rectangle_covers_its_cells_exactly(w):
    assert _pycorv.WindowDrawFilledRectangleFast(w, 10, 20, 30, 15, "green", None, 1) is True
    assert lit(w) == {(x, y): GREEN for x in range(10, 40) for y in range(20, 35)}
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawRectangleFast(w, 10, 20, 30, 15, "red", "blue", 1) is True
    pixels = lit(w)
    assert set(pixels.values()) == {RED} and (25, 27) not in pixels and (10, 20) in pixels


def test_filled_circle_outline_takes_the_second_colour_only_when_given(w):
    def rightmost(row=100):
        image = Image(w)
        return next(image.at(x, row) for x in range(image.width - 1, -1, -1) if image.at(x, row) != BLACK)

    _pycorv.WindowDrawFilledCircleFast(w, 100, 100, 30, "red")
    assert Image(w).at(100, 100) == RED and rightmost() == RED
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawFilledCircleFast(w, 100, 100, 30, "red", "blue")
    assert Image(w).at(100, 100) == RED and rightmost() == BLUE
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawCircleFast(w, 100, 100, 30, "red") is True
    assert Image(w).at(100, 100) == BLACK and rightmost() == RED
    assert set(lit(w).values()) == {RED}  # no anti-aliased edge


def test_triangles_quadrangles_and_ellipses(w):
    assert _pycorv.WindowDrawFilledTriangleFast(w, (10, 10), [100, 10], (10.9, 100.2), "green", None, 1) is True
    assert Image(w).at(30, 30) == GREEN and Image(w).at(90, 90) == BLACK
    _pycorv.WindowCls(w, "black")
    # An int as p4 is the corner (0, 0).
    assert _pycorv.WindowDrawQuadrangleFast(w, (60, 10), (100, 10), (100, 60), 5, "red", None, 1, False) is True
    assert Image(w).at(20, 8) == RED
    _pycorv.WindowCls(w, "black")
    # Floats inside a point count as 0: every corner is (0, 0).
    _pycorv.WindowDrawQuadrangleFast(w, (60.5, 10.5), (99.1, 10.5), (99.1, 59.9), (1.5, 1.5), "red", None, 1, False)
    assert lit(w) == {} or set(lit(w)) <= {(0, 0)}
    _pycorv.WindowCls(w, "black")
    assert _pycorv.WindowDrawEllipseFast(w, None, 50, 40, 20, "blue", None, 1, False) is True
    left, top, right, bottom = Image(w).ink_box(BLACK)
    assert left == 0 and abs(right - 40) <= 1 and abs(top - 30) <= 1 and abs(bottom - 70) <= 1
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawEllipseFast(w, 100, 50, 40, 20, "blue", "red", 1, True)
    assert set(lit(w).values()) == {BLUE} and Image(w).at(100, 50) == BLACK


# (function, arguments after the window id, exception, text); nothing is drawn.
ERRORS = [
    ("WindowDrawCircleFast", (10, 10, "big", "red"), AttributeError,
     "<bad format. Radius value is not int or float. See function description>"),
    ("WindowDrawCircleFast", (np.str_("10"), 10, 5, "red"), AttributeError,
     "<bad format. X value is not int or float. See function description>"),
    ("WindowDrawFilledCircleFast", (10, None, 5, "red"), AttributeError,
     "<bad format. Y value is not int or float. See function description>"),
    ("WindowDrawCircleFast", (10, 10, 5), AttributeError,
     "Not Enough Parameters. Need WindowDrawCircle(id,x,y,radius,color)."),
    ("WindowDrawRectangleFast", (10, 10, 20, 20, "red"), AttributeError,
     "Not Enough Parameters. Need WindowDrawRectangle(id,x,y,width,height,color)."),
    ("WindowDrawFilledRectangleFast", (10, "y", 20, 20, "red", None, 1), AttributeError,
     "x,y, width and height must be integer or float values."),
    ("WindowDrawLine2", (10, 10.5, 5, 5, "red"), AttributeError, "<bad format.  See function description>"),
    ("WindowDrawLineToFast", (10, "y", "red", 1), AttributeError, "<bad format.  See function description>"),
    ("WindowDrawLineFast", (10, 10, [5], 5, "red", 1), AttributeError,
     "x1,y2, x2, and y2 must be integer or float values."),
    ("WindowDrawLineFast", (10, 10, 5), AttributeError,
     "Not Enough Parameters. Need WindowDrawLine(id,x1,y1,x2,y2,color,PenSize)."),
    ("WindowDrawTriangleFast", (5, (1, 2), (3, 4), "red", None, 1), AttributeError,
     "Bad Format. p1,p2,p3 must be (x,y) list or tuple vertex values."),
    ("WindowDrawFilledTriangleFast", ((1, 2), (3,), (3, 4), "red", None, 1), AttributeError,
     "Bad Format. p1,p2,p3 must be (x,y) list or tuple vertex values."),
    ("WindowDrawQuadrangleFast", ((1, 2), 7, (3, 4), (5, 6), "red", None, 1, True), AttributeError,
     "p1,p2,p3 need to be (x,y) list or tuple values (may be float or int vlaues)."),
    ("WindowDrawTriangleFast", tuple(range(20)), LookupError,
     "WindowDrawTriangle() - Parse returned fail. --> Need WindowDrawRectangle(id,[list],[list],[list],color,"
     "Pensize)."),
]


@pytest.mark.parametrize("name,args,error,text", ERRORS, ids=[f"{e[0]}-{i}" for i, e in enumerate(ERRORS)])
def test_bad_arguments_raise_their_texts(w, name, args, error, text):
    with pytest.raises(error) as raised:
        getattr(_pycorv, name)(w, *args)
    assert str(raised.value) == text
    assert lit(w) == {}


def test_window_lookup_order(w):
    # The triangles check their vertices before the window; the circles look the window up first.
    with pytest.raises(AttributeError, match="^Bad Format"):
        _pycorv.WindowDrawTriangleFast(10**6, 5, (1, 2), (3, 4), "red", None, 1)
    with pytest.raises(IndexError):
        _pycorv.WindowDrawCircleFast(10**6, 10, 10, "big", "red")
    with pytest.raises(IndexError):
        _pycorv.WindowDrawRectangleFast(10**6, 10, 10, 5, 5, "red", None, 1)

"""Keyword arguments: each keyword becomes option text and keyword nodes by the kind of its row;
unknown keywords and values of the wrong kind are warned about (category AttributeError) and the
call goes on."""

import time
import warnings

import numpy as np
import pytest

from pycorv_standin import Options


def convert(probe, *args, **kwargs):
    """Runs a keyword conversion; returns (option text, nodes, warning texts)."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", AttributeError)
        text, nodes, chained = probe(*args, **kwargs)
    assert chained == len(nodes), "every node must hang in the chain"
    assert all(w.category is AttributeError for w in caught)
    return text, nodes, [str(w.message) for w in caught]


NO_WARNING = []


def warned(text):
    return [f"Keywords(): {text}"]


CASES = [
    # kind Font
    ({"font": "Arial,20"}, ',font="Arial,20",', [("FontText", "Arial,20")], NO_WARNING),
    ({"font": 12}, ",font=12,", [("Font", 12)], NO_WARNING),
    ({"font": 12.5}, ",font=12.5,", [("FontF", 12.5)], NO_WARNING),
    ({"font": [1]}, ",", [], warned('For keyword "font" a valid font type was not found.  A valid font type is a '
                                    "string name of the font or a number specifying the font size.")),
    # kind Color: packed colour words as the option readers take them (blue, green, red)
    ({"color": (255, 0, 0)}, ",color=\\x0000ff ,", [("fgColor", (255, 0, 0))], NO_WARNING),
    ({"color": "red"}, ',color="red",', [("fgColorText", "red")], NO_WARNING),
    ({"title": 'say "hi"'}, ',title="say ""hi""",', [("Title", 'say "hi"')], NO_WARNING),
    ({"bgcolor": np.array([1, 2, 3])}, ",bgcolor=\\x030201 ,", [("bgColor", (1, 2, 3))], NO_WARNING),
    ({"bgcolor": "blue"}, ',bgcolor="blue",', [("bgColorText", "blue")], NO_WARNING),
    ({"pencolor": (1, 2, 3)}, ",pencolor=\\x030201 ,", [("PenColor", ((1, 2, 3), 255, False, -1))], NO_WARNING),
    ({"gradientcolor": (1, 2, 3)}, ",gradientcolor=\\x030201 ,",
     [("GradientColor", ((1, 2, 3), 255, False, (-1, -1, -1)))], NO_WARNING),
    ({"gradientcolor": "red"}, ',gradientcolor="red",', [], NO_WARNING),  # colour values only
    ({"color": (1, 2)}, ",", [], warned('Color value for keyword "color" was not a valid color.  A color should '
                                        "be a list, tuple, array of RGB values or a color name string.")),
    # kind Range
    ({"range": (0, 100)}, ",MinValue=0,MaxValue=100,", [("Range", (0, 100))], NO_WARNING),
    ({"range": (0.5, 1)}, ",MinValue=0.5,MaxValue=1,", [("RangeF", (0.5, 1.0))], NO_WARNING),
    ({"Range": 5}, ",", [], warned('Keyword "Range" should be a range pair of integers, floats in a tuple, list '
                                   "or an array, i.e. range=(50,10)")),
    # kinds Int and Number
    ({"width": 300}, ",width=300,", [("Width", 300)], NO_WARNING),
    ({"width": 300.9}, ",width=300,", [("Width", 300)], NO_WARNING),
    ({"interact": True}, ",interact=1,", [], NO_WARNING),
    ({"pad_x": "a"}, ",", [], warned('Keyword "pad_x" must be a valid number (integer or float).')),
    ({"pensize": 3}, ",", [("PenSize", 3)], NO_WARNING),
    ({"pensize": 2.5}, ",", [("PenSizeF", 2.5)], NO_WARNING),
    ({"pensize": np.int64(4)}, ",", [("PenSize", 4)], NO_WARNING),
    ({"pengradientanglerad": 1.5, "pengradientangle": 2}, ",",
     [("PenGradientAngleRad", 1.5), ("PenGradientAngle", 2.0)], NO_WARNING),
    ({"pensize": "x"}, ",", [], warned('Keyword "pensize" must be a valid number (integer or float).')),
    # kind OptText
    ({"opts": 'a_b,"c_d"'}, ',ab,"c_d",', [("Opts", 'ab,"c_d"')], NO_WARNING),
    ({"kw": Options("Title(X)")}, ",Title=X,", [], NO_WARNING),
    ({"opts": 5}, ",", [], warned('Option keyword "opts" should be a text string.')),
    # kinds Flag and TextOnlyFlag
    ({"hidden": True}, ",hidden,", [("Hidden", True)], NO_WARNING),
    ({"hide": False}, ",", [("Hidden", False)], NO_WARNING),
    ({"reverse": True}, ",Reversed,", [("Reversed", True)], NO_WARNING),
    ({"resizeok": True, "labelLeft": True}, ",resizeok,labelleft,", [("ResizeOk", True), ("LabelLeft", True)],
     NO_WARNING),
    ({"wantreturn": True}, ",wantreturn,", [("WantReturn", True)], NO_WARNING),
    ({"peek": True, "normalized": True}, ",peek,normalized,", [], NO_WARNING),
    ({"corvicon": True}, ",corvicon,", [], NO_WARNING),
    ({"hidden": 1}, ",", [], warned('Keyword "hidden" should be a boolean value (True or False).')),
    ({"center": True, "justcenter": False}, ",center,", [("Just", 1), ("Just", 0)], NO_WARNING),
    # kinds Location, Size, X and Y
    ({"pos": (10, 20)}, ",LocX=10,LocY=20,", [("At", (10, 20))], NO_WARNING),
    ({"at": (10.7, 20.2)}, ",LocX=10.7,LocY=20.2,", [("At", (10, 20))], NO_WARNING),
    ({"at": "x"}, ",", [], warned('Keyword "at" should be a  pair of integers, floats in a tuple, list or an '
                                  "array, i.e. at=(50,10)")),
    ({"size": (640, 480)}, ",SizeX=640,SizeY=480,", [("Size", (640, 480)), ("Width", 640), ("Height", 480)],
     NO_WARNING),
    ({"resize": (640.5, 480.9)}, ",SizeX =640.5,SizeY=480.9,",
     [("Size", (640, 480)), ("Width", 640), ("Height", 480)], NO_WARNING),
    # floats whose own text the integer readers would take for another number: written truncated
    ({"size": (1e10, 1e-5)}, ",SizeX =2147483647,SizeY=0,",
     [("Size", (2147483647, 0)), ("Width", 2147483647), ("Height", 0)], NO_WARNING),
    ({"at": (float("nan"), -99999.97)}, ",LocX=0,LocY=-99999,", [("At", (0, -99999))], NO_WARNING),
    ({"x": 10}, ",LocX=10,,", [], NO_WARNING),
    ({"y": 20}, ",LocY=20,,", [], NO_WARNING),
    ({"x": 10, "y": 20.5}, ",LocX=10,LocY=20,,", [("At", (10, 20))], NO_WARNING),
    ({"x": "left"}, ",", [], NO_WARNING),
    # kind Rect
    ({"Bound_Box": (1, 2, 3, 4)}, ",", [("BoundBox", (1, 2, 3, 4))], NO_WARNING),
    ({"CLIPREGION": [1, 2, 3, 4]}, ",", [("SetRegion", ((1, 2, 3, 4), True))], NO_WARNING),
    ({"boundbox": (1, 2, 3, 4.5)}, ",", [], warned(
        'Keyword "boundbox" should be a set of 4 integers (representing x,y,w,h), floats in a tuple, list or an '
        "array, i.e. bound_bpx=(50,10,300,400)")),
    # kinds CenterName and JustName
    ({"setcenter": "Bottom_Left"}, ',setcenter="Bottom_Left",', [("SetCenterText", "Bottom_Left")], NO_WARNING),
    ({"just": "centerx"}, ',just="centerx",', [("JustText", "centerx")], NO_WARNING),
    ({"setcenter": "centerx"}, ',setcenter="centerx",', [], warned(
        'keyword: "setcenter="centerx"" --> String for keyword SetCenter should be something like '
        '"bottom","top","topcenter","center","bottom_left", etc.')),
    ({"textjust": "nowhere"}, ',textjust="nowhere",', [], warned(
        'keyword: "textjust="nowhere"" --> String for keyword should be something like '
        '"bottom","top","topcenter","center","bottom_left", etc.')),
    ({"setcenter": 5}, ",", [], warned('Option keyword for "setcenter" should be a text string.')),
    # kind Any
    ({"default": True}, ",default=T,", [], NO_WARNING),
    ({"default": "abc"}, ',default="abc",', [("DefaultText", "abc")], NO_WARNING),
    ({"default": 3}, ",default=3,", [("DefaultF", 3.0)], NO_WARNING),
    ({"default": [1]}, ",", [], warned('Keyword "default" should be an integer or float value.')),
    # kind NumberOrRect
    ({"wingradient": 0.5}, ",", [("WinGradient", ((-1, -1, -1, -1), 0.5))], NO_WARNING),
    ({"wingradient": (1, 2, 3, 4)}, ",", [("WinGradient", ((1, 2, 3, 4), 0.0))], NO_WARNING),
    ({"winpengradient": [1, 2.5, 3, 4, 45.9]}, ",", [("WinPenGradient", ((1, 2, 3, 4), 45.0))], NO_WARNING),
    ({"wingradient": [1, 2, "a", 4]}, ",", [], warned(
        'Keyword "wingradient" should be a either a int/float value, or a set of 4 integers (representing '
        "x,y,w,h), floats in a tuple, list or an array, i.e. bound_bpx=(50,10,300,400)")),
    # other spellings of a keyword: its node, and the word written for it
    ({"yoffset": 3}, ",offsety=3,", [("PadY", 3)], NO_WARNING),
    ({"justtextcenter": True}, ",textcenterx,", [("TextJust", 1)], NO_WARNING),
    ({"horizontal": True}, ",horz,", [("Horz", True)], NO_WARNING),
    ({"titlecell": "T"}, ',cbtitlecell="T",', [("TitleCell", "T")], NO_WARNING),
    ({"recessedborder": True}, ",recessed,", [("Recessed", True)], NO_WARNING),
    ({"winsize": (1, 2)}, ",SizeX=1,SizeY=2,", [("Size", (1, 2)), ("Width", 1), ("Height", 2)], NO_WARNING),
    ({"interactive": True, "update": True}, ",interactive,update,", [("UpdateNow", True)], NO_WARNING),
    ({"bordersize": 3}, ",", [("PenSize", 3)], NO_WARNING),
    # names
    ({"my_'a_b'": 1}, ",", [], warned("Do not recognize keyword \"my_'a_b'\"")),
    ({"zzz": 1, "TiTLe": "T"}, ',title="T",', [("Title", "T")], warned('Do not recognize keyword "zzz"')),
]


@pytest.mark.parametrize("kwargs, text, nodes, warnings_expected", CASES)
def test_keyword_conversion(corvtest, kwargs, text, nodes, warnings_expected):
    assert convert(corvtest.Keywords, **kwargs) == (text, nodes, warnings_expected)


def test_repeated_calls_convert_each_keyword_by_its_own_row(corvtest):
    # Keyword rows are remembered by key object between calls: more names than are remembered,
    # spellings of one row, and an unknown keyword must convert the same on every round.
    rows = CASES[:20]
    for _ in range(3):
        for kwargs, text, nodes, warnings_expected in rows:
            assert convert(corvtest.Keywords, **kwargs) == (text, nodes, warnings_expected)
        for spelling in ("pensize", "Pen_Size", "PENSIZE"):
            assert convert(corvtest.Keywords, **{spelling: 3}) == (",", [("PenSize", 3)], [])
        assert convert(corvtest.Keywords, nosuch=1)[2] == warned('Do not recognize keyword "nosuch"')


def test_positional_option_objects_come_first(corvtest):
    assert corvtest.Keywords(Options("Title(A)"), 5) == ("Title=A", [], 0)  # no keyword dictionary
    assert corvtest.Keywords(Options("Title(A)"), 5, **{}) == ("Title=A,", [], 0)  # an empty one
    assert convert(corvtest.Keywords, Options("Title(A)"), width=300) == ("Title=A,width=300,", [("Width", 300)], [])
    assert corvtest.Keywords() == ("", [], 0)


def test_at_most_50_nodes_and_20_texts_per_call(corvtest):
    flags = ["center", "horz", "vert", "wincolors", "password", "readonly", "multiline", "numbersonly",
             "wantreturn", "realtime", "directdraw", "labelleft", "labelright", "labeltop", "labelbottom",
             "justbottomcenter", "justbottomleft", "justbottomright", "justtopcenter", "justtopleft",
             "justtopright", "reversed", "nocancel", "noclose", "noautoupdate", "progressbar", "waitforclose",
             "border", "noborder", "thickborder", "recessed", "vscroll", "hscroll", "iconinfo", "iconstop",
             "iconwarning", "zoombox", "arrowbox", "noblanks", "cancelok", "maximize", "hidden", "fullscreen",
             "autocapture", "popup", "asfloat", "allowrollover", "updatenow", "filled", "dontpromote",
             "resizeok"]
    assert len(flags) == 51
    text, nodes, _ = convert(corvtest.Keywords, **{name: True for name in flags})
    assert len(nodes) == 50 and text.endswith("dontpromote,resizeok,")

    texts = ["title", "label", "style", "aftertitle", "beforetitle", "cbtitlecell", "linecaps", "autodraw",
             "jointype", "opts", "font", "labelfont", "default", "textcolor", "bgcolor", "fgcolor", "color",
             "labelcolor", "valuecolor", "setcenter", "just", "textjust"]
    text, nodes, _ = convert(corvtest.Keywords, **{name: "center" for name in texts})
    assert len(nodes) == 20
    assert [name for name, _ in nodes][:3] == ["Title", "Label", "Style"]
    assert text.count('"center"') == len(texts) - 1  # opts is written bare


def best_time(call, rounds=5):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def test_a_long_keyword_text_costs_about_what_the_same_positional_text_does(corvtest):
    # 1 MB with quotes in it: the keyword's value is quoted (quotes doubled) into the option text;
    # the option object carries the same text already quoted. A value written a character at a
    # time costs the square of its length, hundreds of times the positional text here.
    value = 'say "hi" ' * 111_112
    quoted = value.replace('"', '""')
    assert corvtest.Keywords(title=value)[0] == f',title="{quoted}",'
    keyword = best_time(lambda: corvtest.Keywords(title=value))
    positional = best_time(lambda: corvtest.Keywords(Options(f'title="{quoted}"')))
    assert keyword < 4 * positional, (keyword, positional)


def test_unknown_keyword_is_reported_at_the_warning_level(corvtest, capfd, debug_level):
    debug_level("warning")
    capfd.readouterr()
    convert(corvtest.Keywords, nosuch=1, range="x")
    lines = capfd.readouterr().out.splitlines()
    assert lines[0] == 'pycorv debug: pycorv[Warning] Keywords(): Do not recognize keyword "nosuch"'
    assert lines[1].startswith('pycorv debug: pycorv[Warning] Keywords(): Keyword "range" should be a range pair')


def test_option_text_is_traced_at_the_debug_level(corvtest, capfd, debug_level):
    debug_level("_debug")
    capfd.readouterr()
    convert(corvtest.Keywords, title="T", interact=2)
    out = capfd.readouterr().out
    assert 'Keyword output opt string = title="T",interact=2,' in out
    assert 'Entire opt string = ,title="T",interact=2,' in out
    assert "Could not find keyword function in AddIntKeyWord(): keyword = interact" in out


def test_a_keyword_warning_made_an_error_raises_after_the_conversion(corvtest):
    with warnings.catch_warnings():
        warnings.simplefilter("error", AttributeError)
        with pytest.raises(AttributeError, match=r'^Keywords\(\): Do not recognize keyword "nosuch"$'):
            corvtest.Keywords(nosuch=1, title="T")


LINE_LABEL_CASES = [
    ({"anglerad": 0.5, "angleRad": 0.25}, ",", [("AngleRad", 0.5), ("AngleRad", 0.25)], NO_WARNING),
    ({"angleDeg": 30, "angle": 1.5}, ",", [("Angle", 30), ("AngleF", 1.5)], NO_WARNING),
    ({"showcenter": True}, ",showcenter,", [("ShowCenter", (0, 255, 255))], NO_WARNING),
    ({"showcenter": False}, ",", [], NO_WARNING),
    ({"showcenter": "red"}, ',showcenter="red",', [("ShowCenterText", "red")], NO_WARNING),
    ({"showcenter": (255, 0, 0)}, ",showcenter=\\x0000ff ,", [("ShowCenter", (255, 0, 0))], NO_WARNING),
    ({"showcenter": 5}, ",", [], ['LineLabelKeywords(): For keyword "showcenter": Could not find True/False or '
                                  "valid color. A color should be a list, tuple, array of RGB values or a color "
                                  "name string."]),
    ({"setcenter": (10, 20)}, ",", [("SetCenter", (10.0, 20.0))], NO_WARNING),
    ({"setcenter": (10.5, 20)}, ",", [("SetCenter", (10.5, 20.0))], NO_WARNING),
    ({"setcenter": 5}, ",", [], ['LineLabelKeywords(): Keyword "setcenter" should be a range pair of integers, '
                                 "floats in a tuple, list or an array."]),
    ({"begcap": "arrow", "end_cap": "round"}, ',begcap="arrow",endcap="round",',
     [("BegCap", "arrow"), ("EndCap", "round")], NO_WARNING),
    ({"labeljust": 3}, ",labeljust=3,", [], NO_WARNING),
    ({"labeljust": "left", "just": "right"}, ',labeljust="left",just="right",',
     [("LabelJust", "left"), ("LabelJust", "right")], NO_WARNING),
    ({"font": 12.7, "labelfont": "Sans,9"}, ',font=12.7,labelfont="Sans,9",',
     [("LabelFont", 12), ("LabelFontText", "Sans,9")], NO_WARNING),
    ({"capsize": 3, "opacity": 2.9}, ",opacity=2,", [("CapSize", 3.0), ("Opacity", 2)], NO_WARNING),
    ({"color": (1, 2, 3), "textcolor": "blue"}, ',color=\\x030201 ,textcolor="blue",',
     [("Color", (1, 2, 3)), ("LabelColorText", "blue")], NO_WARNING),
    ({"linecolor": "red", "endcaptype": "bar"}, ',linecolor="red",endcaptype="bar",',
     [("ColorText", "red"), ("EndCap", "bar")], NO_WARNING),
    ({"pady": 3, "textopacity": 4}, ",pady=3,textopacity=4,", [("LabelPadY", 3), ("LabelOpacity", 4)], NO_WARNING),
    ({"x": 5}, ",", [], ['LineLabelKeywords(): Do not recognize keyword "x"']),
]


@pytest.mark.parametrize("kwargs, text, nodes, warnings_expected", LINE_LABEL_CASES)
def test_line_label_keyword_conversion(corvtest, kwargs, text, nodes, warnings_expected):
    assert convert(corvtest.LineLabelKeywords, **kwargs) == (text, nodes, warnings_expected)


def test_a_failing_number_converter_ends_the_conversion_with_its_own_error(corvtest):
    try:
        corvtest.SubmitNumberSample(np.int16, lambda v: 1 / 0)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always", AttributeError)
            with pytest.raises(ZeroDivisionError):
                corvtest.Keywords(pensize=np.int16(3), width=2)
        assert caught == []   # nothing read after it, and no "must be a valid number" warning
    finally:
        corvtest.SubmitNumberSample(None, None)

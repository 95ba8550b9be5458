"""Option text from Python: the translator of function-like option words, underscore removal, the
option objects among positional arguments, and the walk over keyword arguments by name."""

import pytest

from pycorv_standin import Options


@pytest.mark.parametrize("text, expected", [
    ("Title(Hello), range(0,100)", "Title=Hello, MinValue=0,MaxValue=100"),
    ("Title('Hi')", "Title='Hi',"),
    ("Font (Arial,12)", "Font=Arial,12"),                    # one argument runs to the parenthesis
    ("F o n t(Arial)", "Font=Arial"),                        # separators inside the word are skipped
    ("TextColor(red) bgcolor(blue)", "fgColor=red bgColor=blue"),
    ("range(5)", "MinValue=5"),
    ("range(0, 100)", "MinValue=0,MaxValue=100"),
    ("range('a', 'b')", "MinValue='a',MaxValue='b',"),
    ("Color()", "Color()"),                                  # an empty first argument: unchanged
    ("  ,Title(x) rest", "Title=x rest"),
    ("Fontsize(3)", "Fontsize(3)"),
    ("no parentheses here", "no parentheses here"),
    ("Title(" + "a" * 250 + ") after", " after"),            # an over-long argument replaces the word
    ("", None),
])
def test_translate_option_text(corvtest, text, expected):
    assert corvtest.TranslateOptText(text) == expected


# A quoted argument ends at a quote of its kind followed, after separators, by ")" (taken with it)
# or by the same quote (the next quoted argument); other quotes are part of its text.
@pytest.mark.parametrize("text, expected", [
    ("Title('it's here') x", "Title='it's here', x"),
    ('Title("say "hi" now")', 'Title="say "hi" now",'),
    ("Title(\"it's\") Font('Arial')", "Title=\"it's\", Font='Arial',"),  # the other kind is text
    ("Title( 'a b' ,  ) rest", "Title='a b', rest"),           # separators before the ")"
    ("range('a', 'b')", "MinValue='a',MaxValue='b',"),
    ("range('a' 'b')", "MinValue='a',MaxValue='b',"),
    ("range('1),2', '3')", "MinValue='1),2',MaxValue='3',"),  # ")" inside the quotes
    ("Title('it''s')", "Title='it''s',"),                     # a doubled quote, as the reader takes it
    ("Title('')", "Title='',"),
    ("Title('open", "Title='open,"),                          # no closing quote: to the end
    ("Title('" + "a" * 250 + "') after", " after"),            # over-long, quoted too
])
def test_translate_quoted_arguments(corvtest, text, expected):
    assert corvtest.TranslateOptText(text) == expected


def test_translation_is_bounded(corvtest):
    assert len(corvtest.TranslateOptText("x" * 5000)) == 999
    out = corvtest.TranslateOptText("range(" + "1" * 150 + "," + "2" * 150 + ")")
    assert out == ("MinValue=" + "1" * 150 + ",MaxValue=" + "2" * 150)[:255]


@pytest.mark.parametrize("text, expected", [
    ("font_size('a_b')", "fontsize('a_b')"),
    ('x_"y_z', 'x"y_z'),                                     # an open quote runs to the end
    ("a_b_c", "abc"),
    ("'a_b'_\"c_d\"", "'a_b'\"c_d\""),
])
def test_remove_underscores(corvtest, text, expected):
    assert corvtest.RemoveUnderscores(text) == expected


class Raising:
    @property
    def _opt__text(self):
        raise RuntimeError("not readable")


class NotText:
    _opt__text = 5


def test_collect_option_text_from_positional_arguments(corvtest):
    assert corvtest.CollectOptText(Options("font_size('a_b')")) == "fontsize('a_b')"
    assert corvtest.CollectOptText(1, Options("Title(Hello)"), "x", Options(",range(1,2)")) == \
        "Title=Hello,MinValue=1,MaxValue=2"
    assert corvtest.CollectOptText(NotText(), object(), 3.5, None) == ""


def test_a_raising_option_text_getter_ends_the_collection_with_its_error(corvtest):
    with pytest.raises(RuntimeError, match="not readable"):
        corvtest.CollectOptText(Options("Title(Hello)"), Raising(), Options(",range(1,2)"))


def test_for_each_keyword_matches_names_without_case_and_underscores(corvtest):
    assert corvtest.ForEachKeyword(["posvalue", "eventfunc"], Pos_Value=1) == [(0, "PosValue")]
    assert corvtest.ForEachKeyword(["posvalue", "eventfunc"], EVENTFUNC=1, other=2, posvalue=3) == \
        [(1, "EVENTFUNC"), (0, "posvalue")]
    assert corvtest.ForEachKeyword([], posvalue=1) == []

"""Window functions whose toolkit call reads options from the call's option text rather than its
keyword nodes: the float prompt of a window (its dialog reads range, default and no-cancel from
the text of the call's keywords and option objects) and a window's combo box (an option object
makes text, never nodes, so its title cell and width are read from that text)."""

import pytest

import _corvtest
import _pycorv
from pycorv_standin import Options
from windows import new_window

OK, CANCEL = 0, 1


@pytest.fixture(scope="module")
def window():
    return new_window("options")


@pytest.fixture
def dialogs():
    _corvtest.ResetDialogs()
    yield _corvtest
    _corvtest.ResetDialogs()


def buttons(record):
    return [item["button"] for item in record["items"] if item["button"] >= 0]


@pytest.mark.parametrize("options, answers, value, entry, shown_buttons", [
    ({"default": 2.25}, [OK], 2.25, "2.25", [OK, CANCEL]),  # shown at the start
    ({"default": 2.25}, [("", OK)], 2.25, "", [OK, CANCEL]),  # and given for an empty entry
    ({"range": (0, 1)}, ["7.5", "0.25"], 0.25, "0.25", [OK, CANCEL]),  # 7.5 is refused
    ({"nocancel": True}, ["3.5"], 3.5, "3.5", [OK]),
    ({"opts": Options("Default=2.25")}, [OK], 2.25, "2.25", [OK, CANCEL]),
], ids=["default", "default for an empty entry", "range", "no cancel", "option object"])
def test_a_windows_float_prompt_takes_its_options(window, dialogs, options, answers, value, entry,
                                                  shown_buttons):
    options = dict(options)
    opts = options.pop("opts", None)
    dialogs.ScriptDialogAnswers(answers)
    args = (window, "f?") + ((opts,) if opts is not None else ())
    assert _pycorv.WindowGetFloat(*args, **options) == value
    record = dialogs.Dialogs()[-1]
    assert record["entry"] == entry and buttons(record) == shown_buttons


@pytest.mark.parametrize("options, line, cue, width", [
    (Options('titlecell="Pick one"'), "Title Cell = -Pick one- -- 80 ", "Pick one", 200),
    (Options('cbTitleCell="First",TitleCell="Second"'), "Title Cell = -First- -- 70 ", "First", 200),
    (Options("Width=300"), "Title Cell = -- -- 0 ", "", 300),
    (None, None, "", 200),
], ids=["title cell", "cbTitleCell first", "width", "no options"])
def test_a_combo_box_reads_its_title_cell_and_width_from_an_option_object(window, capfd, options, line, cue,
                                                                          width):
    capfd.readouterr()
    args = (window, 10, 80, "a,b,c") + ((options,) if options is not None else ())
    combo = _pycorv.WindowNewCombobox(*args)
    assert combo > 0
    printed = [text for text in capfd.readouterr().out.splitlines() if text.startswith("Title Cell")]
    assert printed == ([line] if line else [])
    assert _corvtest.ComboboxCue(combo) == cue
    assert _corvtest.HandleRect(_corvtest.ControlHandle(combo))[2] == width

"""The module functions that open the toolkit's tools (the quick form, the colour selector, the
image-view help window), and the program's name as the default title of new windows."""

import os
import subprocess
import sys

import pytest

from conftest import MODULE_DIR, TEST_DIR
from pycorv_standin import Options
from windows import attribute_warnings

import _corvtest
import _pycorv

WINDOW, DEV_CONTROLS = 0, 11


def top_level_handles():
    return {w["hwnd"] for w in _corvtest.ListWindows() if w["depth"] == 0}


def new_top_level_window(call):
    """Runs call() and returns (its result, the rectangle of the one top-level window it opened)."""
    before = top_level_handles()
    result = call()
    _corvtest.WaitIdle()
    opened = top_level_handles() - before
    assert len(opened) == 1, opened
    return result, _corvtest.HandleRect(opened.pop())


def test_quick_form_returns_its_main_drawing_and_dev_windows():
    ids = _pycorv.QuickForm()
    assert isinstance(ids, list) and len(ids) == 3 and all(isinstance(i, int) and i > 0 for i in ids)
    main, window, dev = ids
    assert _corvtest.WindowState(main) is not None and _corvtest.WindowState(window) is not None
    assert _corvtest.LookupQuiet(WINDOW, window) is not None
    assert _corvtest.LookupQuiet(DEV_CONTROLS, dev) is not None


def test_quick_form_nopadding_moves_the_drawing_window_and_warns():
    def drawing_window_offset(**keywords):
        main, window, _ = _pycorv.QuickForm(**keywords)
        return _corvtest.WindowState(window)["x"] - _corvtest.WindowState(main)["x"]

    padded = drawing_window_offset()
    unpadded, texts = attribute_warnings(lambda: drawing_window_offset(nopadding=True))
    assert padded - unpadded == 5
    assert any('Do not recognize keyword "nopadding"' in text for text in texts)
    # Only True asks for it.
    assert attribute_warnings(lambda: drawing_window_offset(no_padding=1))[0] == padded


@pytest.mark.parametrize("args, keywords, place", [
    # Without options the selector opens at 50, 50 as a popup.
    ((None,), {}, (50, 50)),
    ((None,), {"popup": True}, (1400, 50)),
    # at places the selector within the toolkit's hidden main window: offset by that window's frame.
    ((None,), {"popup": True, "at": (200, 120)}, (200, 120, "frame")),
    ((Options("LocX=300,LocY=210"),), {}, (300, 210)),
    # An option object's Popup word counts as the keyword does; a location given wins.
    ((Options("Popup"),), {}, (1400, 50)),
    ((Options("popup=1"),), {}, (1400, 50)),
    ((Options("Popup,LocX=300,LocY=210"),), {}, (300, 210)),
    ((Options("Popup=false"),), {}, (50, 50)),
])
def test_color_selector_opens_where_its_options_say(args, keywords, place):
    selector, rect = new_top_level_window(lambda: _pycorv.ColorSelector(*args, **keywords))
    assert isinstance(selector, int) and selector > 0
    if place[-1] == "frame":
        assert 0 <= rect[0] - place[0] <= 10 and 0 <= rect[1] - place[1] <= 40, rect
    else:
        assert rect[:2] == place


def test_color_selector_needs_an_argument():
    with pytest.raises(AttributeError) as error:
        _pycorv.ColorSelector()
    assert str(error.value) == ("Not Enough Parameters. "
                                "Pycorv::ColorSelectorlocation option string,optional keywords.")
    with pytest.raises(LookupError) as error:
        _pycorv.ColorSelector(*range(20))
    assert str(error.value) == ("ColorSelector() - Parse returned fail. --> "
                                "Need ColorSelectorlocation option string,optional keywords")


def test_show_img_view_instructions_opens_the_help_window():
    shown, rect = new_top_level_window(_pycorv.ShowImgViewInstructions)
    assert shown is True and rect is not None
    with pytest.raises(LookupError):
        _pycorv.ShowImgViewInstructions(*range(20))


def run_program(*arguments):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    result = subprocess.run([sys.executable, *arguments], env=environment, capture_output=True, text=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    return result.stdout.splitlines()[-3:]


PROGRAM = """
import _corvtest, _pycorv
for window in (_pycorv.NewWindow(), _pycorv.NewWindow("Given"), _pycorv.NewWindow(title="Keyword")):
    print(repr(_corvtest.WindowState(window)["title"]))
"""


def test_new_window_without_a_title_is_titled_with_the_program_name(tmp_path):
    program = tmp_path / "my_program.py"
    program.write_text(PROGRAM)
    assert run_program(str(program)) == ["'my_program.py'", "'Given'", "'Keyword'"]
    # Code given with -c has no file: the interpreter's name stands in.
    assert run_program("-c", PROGRAM)[0] == repr(os.path.basename(sys.executable))

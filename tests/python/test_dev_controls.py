"""The dev-controls panels from Python: the controls added to the toolkit's own panel and to panel
objects (their ids work with the control functions), a slider bound to a list, the panels'
settings as their pixels show them, the warnings and errors of bad arguments, and calls from
other threads, the event callback and the end of a program."""

import math
import os

import numpy as np
import pytest

import _corvtest
import _pycorv
from conftest import run_python
from pycorv_standin import Bitmap, Options
from windows import Kicker, attribute_warnings

WINDOW, BUTTON, COMBO, INPUT, GROUP, WIDGET, SLIDER, DEV = 0, 3, 4, 5, 6, 7, 8, 11
BAR = (14, 101, 198)


class Panel:
    opened = []

    def __init__(self, **keywords):
        self.id = _pycorv.NewDevWindow(**keywords)
        _corvtest.WaitIdle()
        self.hwnd = _corvtest.DevPanelHandle(self.id)
        assert self.hwnd is not None
        Panel.opened.append(self.id)

    def pixel(self, x, y):
        _corvtest.WaitIdle()
        return _corvtest.WindowPixel(self.hwnd, x, y)

    def size(self):
        _corvtest.WaitIdle()
        return _corvtest.HandleRect(self.hwnd)[2:]


@pytest.fixture(autouse=True)
def close_panels():
    """Each test's panels go with it: left open, they would cover the windows of later tests."""
    yield
    while Panel.opened:
        _corvtest.DestroyDevPanel(Panel.opened.pop())
    _corvtest.WaitIdle()


@pytest.fixture
def panel():
    p = Panel()
    _pycorv.DevControlButton(p.id, "first")  # a panel is sized to its controls
    return p


def near(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def close_mark_shown(panel):
    width, _ = panel.size()
    return any(not near(panel.pixel(x, 8), BAR, 30) for x in range(width - 25, width))



# ---- Controls on panel objects ----

def test_controls_added_to_a_panel_work_with_the_control_functions(panel):
    button = _pycorv.DevControlButton(panel.id)
    assert _corvtest.ControlText(button) == "<invalid text>"
    _corvtest.Click(_corvtest.ControlHandle(button), 5, 5)
    _corvtest.WaitIdle()
    assert _pycorv.ButtonPressed(button) is True

    slider = _pycorv.DevControlSlider(panel.id, range=(0, 100))
    assert _pycorv.SliderSetPos(slider, 30) is True and _pycorv.SliderGetPos(slider) == 30
    _pycorv.SliderMoved(slider)
    assert _corvtest.DragClient(_corvtest.ControlHandle(slider), 10, 10, 150, 0)
    assert _pycorv.SliderMoved(slider) is True and _pycorv.SliderGetPos(slider) != 30

    box = _pycorv.DevControlInputBox(panel.id, "Name")
    assert _pycorv.InputBoxSetText(box, "abc") is True and _pycorv.InputBoxGetText(box) == "abc"
    combo = _pycorv.DevControlCombobox(panel.id, "a\nb\nc")
    assert _pycorv.ComboboxGetNumItems(combo) == 3
    group = _pycorv.DevControlRadioButtons(panel.id, "one\ntwo")
    assert _corvtest.LookupQuiet(GROUP, group) is not None
    widget = _pycorv.DevControlTextWidget(panel.id, "hello")
    assert _corvtest.ControlText(widget) == "hello"
    window = _pycorv.DevControlWindow(panel.id, "Output", 3)
    assert _pycorv.WindowWrite(window, "text") is True

    ids = [button, slider, box, combo, group, widget, window]
    assert len(set(ids)) == len(ids) and all(isinstance(i, int) and i > 0 for i in ids)
    assert [_corvtest.LookupQuiet(kind, i) is not None for kind, i in
            zip([BUTTON, SLIDER, INPUT, COMBO, GROUP, WIDGET, WINDOW], ids)] == [True] * len(ids)


def test_a_checkbox_with_the_default_option_starts_checked(panel):
    checked = _pycorv.DevControlCheckbox(panel.id, "on", Options("Default"))
    plain = _pycorv.DevControlCheckbox(panel.id)
    assert _pycorv.ButtonChecked(checked) is True
    assert _pycorv.ButtonChecked(plain) is False
    assert _corvtest.ControlText(plain) == "<invalid text>"


@pytest.mark.parametrize("function, args", [
    (_pycorv.DevControlButton, ()),
    (_pycorv.DevControlSetBgColor, ("red",)),
    (_pycorv.DevControlWindowClosed, (True,)),
    (_pycorv.DevControlSetConfig, ()),
])
def test_panel_functions_refuse_ids_of_other_kinds(function, args):
    window = _pycorv.NewWindow("not a panel", width=100, height=100)
    with pytest.raises(IndexError, match=r"Bad Control Type"):
        function(window, *args)


def test_panel_functions_check_their_argument_count(panel):
    with pytest.raises(AttributeError, match=r"Not Enough Parameters\. Pycorv::SetBgColor\(id,color1,color2,"
                                             r"display_bar\)\."):
        _pycorv.DevControlSetBgColor(panel.id)
    with pytest.raises(AttributeError, match=r"Not Enough Parameters\. Pycorv::Button"):
        _pycorv.DevControlButton()


def test_a_destroyed_panel_takes_nothing_and_nothing_fails():
    panel = Panel()
    assert _pycorv.DevControlButton(panel.id, "b") > 0
    assert _corvtest.DestroyDevPanel(panel.id)
    # The id stays a panel id; a panel without a window makes no control (0) and ignores settings.
    assert _pycorv.DevControlButton(panel.id, "late") == 0
    assert _pycorv.DevControlSlider(panel.id) == 0
    assert _pycorv.DevControlSetNextY(panel.id, 5) is True
    assert _pycorv.DevControlWindowClosed(panel.id, True) is False
    assert _pycorv.DevControlSetConfig(panel.id, loc=(1, 2), bgcolor="red") is True


# ---- Panel settings, as the pixels show them ----

def test_a_colour_pair_sets_a_gradient_and_the_bar_stays(panel):
    assert _pycorv.DevControlSetBgColor(panel.id, "red,blue") is True
    _, height = panel.size()
    top, bottom = panel.pixel(3, 25), panel.pixel(3, height - 2)
    assert panel.pixel(3, 3) == BAR
    assert top[0] > 200 and top[1] < 30
    assert bottom[0] < top[0] and bottom[2] > top[2]  # turning towards blue further down


def test_an_unknown_second_colour_warns_and_the_first_is_used_alone(panel):
    result, texts = attribute_warnings(lambda: _pycorv.DevControlSetBgColor(panel.id, "red,nosuch"))
    assert result is True
    assert texts == ["SetBgColor(): The second color specified was not recognized as a color."]
    _, height = panel.size()
    assert near(panel.pixel(3, 25), (255, 0, 0)) and near(panel.pixel(3, height - 2), (255, 0, 0))


def test_a_colour_with_false_hides_the_bar(panel):
    assert _pycorv.DevControlSetBgColor(panel.id, (0, 0, 200), None, False) is True
    assert near(panel.pixel(3, 3), (0, 0, 200))


GREEN = (0, 128, 0)


@pytest.mark.parametrize("keywords, bar_shown, colour", [
    ({"Top_Bar": False, "BgColor": GREEN}, False, GREEN),
    ({"BgColor": GREEN, "Top_Bar": False}, True, GREEN),      # topbar counts for the keys after it
    ({"topbar": False, "bgcolor": "navy"}, False, (0, 0, 128)),  # a colour name too
    ({"bgcolor": GREEN, "nosuch": 1}, True, GREEN),           # unknown keys are ignored
])
def test_set_config_applies_its_keys_in_the_order_written(panel, keywords, bar_shown, colour):
    assert _pycorv.DevControlSetConfig(panel.id, **keywords) is True
    assert (panel.pixel(3, 3) == BAR) is bar_shown
    assert near(panel.pixel(3, 40), colour, 40)


def test_set_config_moves_the_panel_and_switches_auto_close(panel):
    assert _pycorv.DevControlSetConfig(panel.id, location=[120, 130]) is True
    assert _corvtest.HandleRect(panel.hwnd)[:2] == (120, 130)
    assert close_mark_shown(panel)
    _pycorv.DevControlSetConfig(panel.id, autoclose=False)
    assert not close_mark_shown(panel)
    _pycorv.DevControlSetConfig(panel.id, autoclose=1)  # not a bool: on
    assert close_mark_shown(panel)


def test_a_bitmap_background_and_a_bitmap_row(panel):
    orange = np.zeros((60, 60, 3), np.uint8)
    orange[:] = (255, 160, 0)
    assert _pycorv.DevControlSetBgBitmap(panel.id, orange) is True
    assert near(panel.pixel(3, 3), (255, 160, 0))  # no bar unless asked for
    _, before = panel.size()
    assert _pycorv.DevControlBitmap(panel.id, Bitmap(_pycorv.CreateBitmap(40, 30)), "red bitmap") is True
    _, after = panel.size()
    assert after >= before + 30


REJECTED = np.zeros((4, 4, 3), np.uint8)[:, :, 2:]


@pytest.mark.parametrize("call, result, text", [
    (lambda p: _pycorv.DevControlSetBgColor(p, "nosuch"), True,
     "SetBgColor(): Dev bgColor was set because the first color was not recognized as a color."),
    (lambda p: _pycorv.DevControlSetBgBitmap(p, "/no/such/file.png"), False,
     "SetBgBitmap(): Bitmap was not valid.  Either it was not found, was empty, or was corrupted."),
    (lambda p: _pycorv.DevControlSetBgBitmap(p, 5), False,
     "SetBgBitmap(): Bitmap must be a valid bitmap or path to a bitmap image (.bmp,.png,.jpg, etc.)"),
    (lambda p: _pycorv.DevControlBitmap(p, REJECTED), False,
     "NewBitmap(): Bitmap file (.jpg,.png, etc.) could not be loaded.  It either was not found or was corrupted."),
    (lambda p: _pycorv.DevControlSetNextY(p, "a"), False,
     "SetNextY(): Y Value needs to be an integer or float value."),
    (lambda p: _pycorv.DevControlSetConfig(p, loc="x"), True,
     "SetConfig(): Location value must be an x,y pair of type list, tuple, array, etc."),
    (lambda p: _pycorv.DevControlSetConfig(p, bgbitmap="/no/such/file.png"), True,
     "SetConfig(): Bitmap was not valid.  Either it was not found, was empty, or was corrupted."),
])
def test_bad_panel_settings_warn_and_change_nothing(panel, call, result, text):
    assert panel.pixel(3, 3) == BAR
    assert attribute_warnings(lambda: call(panel.id)) == (result, [text])
    assert panel.pixel(3, 3) == BAR


def test_window_closed_stays_true_once_its_close_button_was_pressed(panel):
    assert _pycorv.DevControlWindowClosed(panel.id, True) is False
    _corvtest.WaitIdle()
    (close,) = [w["hwnd"] for w in _corvtest.ListWindows()
                if w["parent"] == panel.hwnd and w["title"].strip() == "Close"]
    _corvtest.Click(close, 5, 5)
    _corvtest.WaitIdle()
    assert [_pycorv.DevControlWindowClosed(panel.id, False) for _ in range(3)] == [True] * 3


def test_new_panels_open_where_asked_each_with_a_new_id():
    first, second = Panel(at=(30, 40)), Panel()
    assert first.id != second.id and first.hwnd != second.hwnd
    assert _corvtest.HandleRect(first.hwnd)[:2] == (30, 40)
    # Empty, a panel shows its bar alone, not the canvas its first control will be laid out on.
    assert _corvtest.HandleRect(second.hwnd)[2] == 410 and _corvtest.HandleRect(second.hwnd)[3] < 60
    assert _corvtest.LookupQuiet(DEV, first.id) is not None


# ---- The toolkit's own panel ----

def test_the_toolkits_panel_takes_each_kind_of_control(capfd):
    ids = {
        BUTTON: _pycorv.DevButton(),
        COMBO: _pycorv.DevCombobox(),
        INPUT: _pycorv.DevInputBox("Name"),
        GROUP: _pycorv.DevRadioButtons("a\nb"),
        WIDGET: _pycorv.DevTextWidget("widget"),
        WINDOW: _pycorv.DevWindow("Output", 2.9),
        SLIDER: _pycorv.DevSlider(),
    }
    assert all(_corvtest.LookupQuiet(kind, i) is not None for kind, i in ids.items())
    assert _corvtest.ControlText(ids[BUTTON]) == "<invalid text>"
    assert _pycorv.ComboboxGetNumItems(ids[COMBO]) == 0
    checkbox = _pycorv.DevCheckbox("tick")
    assert _pycorv.ButtonChecked(checkbox) is False
    assert _pycorv.DevWindowClosed(False) is False


@pytest.mark.parametrize("args, line", [
    (("row", 2.5), "opHeight = 2.5"),
    (("row", -4), "opHeight = -4"),
    (("row", 30), "opHeight = 30"),
    (("row",), "no Height found."),
])
def test_text_rows_report_their_height(capfd, args, line):
    assert _pycorv.DevText(*args) > 0
    assert capfd.readouterr().out.splitlines()[-1] == line


def test_text_row_heights_are_used_truncated_never_negative_and_never_absurd():
    def row_height(*args):
        return _corvtest.WindowState(_pycorv.DevText(*args))["height"]
    assert row_height("", 30.9) == row_height("", 30)
    assert row_height("", -4) == row_height("")
    # A row is never taller than a panel lays out: an endless height is cut, not made.
    assert row_height("", math.inf) == row_height("", 10**6) == 2000


def test_a_bound_list_follows_its_slider(capfd):
    values = [None]
    slider, texts = attribute_warnings(lambda: _pycorv.DevSlider("bound", range=(0, 100), posvalue=values,
                                                                 eventfunc=print, move_value=1))
    # Its own keys are unknown to the keyword conversion, which warns, and the binding takes them.
    assert texts == [f'DevSlider(): Do not recognize keyword "{key}"' for key in ("posvalue", "eventfunc",
                                                                                "move_value")]
    assert values == [float(_pycorv.SliderGetPos(slider))]  # from the start, not only once it moves
    assert _corvtest.SliderRecord(slider) == (1, True, False)
    with Kicker():
        _pycorv.SliderSetPos(slider, 40)
        _pycorv.GetEvent()
        _pycorv.GetEvent()
        assert values == [40.0]
        assert _corvtest.DragClient(_corvtest.ControlHandle(slider), 10, 10, 200, 0)
        _pycorv.GetEvent()
        _pycorv.GetEvent()
    assert values == [float(_pycorv.SliderGetPos(slider))] and values != [40.0]
    assert "Setting slider position" in capfd.readouterr().out
    assert _corvtest.UnbindSliderList(slider)  # later tests' event passes find nothing bound


@pytest.mark.parametrize("value, text", [
    ([], 'DevSlider(): Keyword "posvalue": list was found but it does not contain any items.  One item is '
         'required.'),
    (5, 'DevSlider(): Keyword "posvalue" requires a list with at least one value. or NoneType to disable '
        'reference.'),
    ((1,), 'DevSlider(): Keyword "posvalue" requires a list with at least one value. or NoneType to disable '
           'reference.'),
])
def test_a_slider_refuses_what_it_cannot_bind(value, text):
    slider, texts = attribute_warnings(lambda: _pycorv.DevSlider("unbound", posvalue=value))
    assert texts == ['DevSlider(): Do not recognize keyword "posvalue"', text]
    assert slider > 0 and _corvtest.SliderRecord(slider) == (0, False, False)


@pytest.mark.parametrize("key", ["posvalue", "eventfunc", "movefunc", "eventvalue", "movevalue", "Pos_Value"])
def test_each_slider_key_is_warned_about_as_unknown_and_still_taken(capfd, debug_level, key):
    debug_level("warning")
    capfd.readouterr()
    values = [None]
    slider, texts = attribute_warnings(lambda: _pycorv.DevSlider("keys", **{key: values}))
    assert texts == [f'DevSlider(): Do not recognize keyword "{key}"']
    assert f'pycorv debug: pycorv[Warning] DevSlider(): Do not recognize keyword "{key}"' in \
        capfd.readouterr().out.splitlines()
    if key.replace("_", "").lower() == "posvalue":
        assert _corvtest.SliderRecord(slider) == (1, True, False)
        assert values == [float(_pycorv.SliderGetPos(slider))]
        assert _corvtest.UnbindSliderList(slider)
    else:
        assert _corvtest.SliderRecord(slider) == (0, False, False) and values == [None]


def test_a_slider_with_none_binds_nothing(capfd):
    slider, texts = attribute_warnings(lambda: _pycorv.DevSlider("none", posvalue=None))
    assert texts == ['DevSlider(): Do not recognize keyword "posvalue"']
    assert "Found none type" in capfd.readouterr().out
    assert _corvtest.SliderRecord(slider) == (0, False, False)


def test_a_bitmap_on_the_toolkits_panel(tmp_path):
    assert _pycorv.DevBitmap(np.full((20, 30, 3), 200, np.uint8), "grey") is True
    result, texts = attribute_warnings(lambda: _pycorv.DevBitmap(str(tmp_path / "missing.png")))
    assert (result, texts) == (False, ["DevBitmap(): Bitmap was not valid.  Either it was not found, was empty, "
                                       "or was corrupted."])


def toolkit_panel_hwnd():
    """The window of the toolkit's own panel: the parent of a button added to it."""
    button = _corvtest.ControlHandle(_pycorv.DevButton("find the panel"))
    (parent,) = [w["parent"] for w in _corvtest.ListWindows() if w["hwnd"] == button]
    return parent


def test_the_toolkits_panel_place_and_next_row():
    hwnd = toolkit_panel_hwnd()
    with pytest.raises(AttributeError, match=r"^X and Y values must be float or integer values\.$"):
        _pycorv.DevSetLocation("a", 1)
    try:
        assert _pycorv.DevSetLocation(10.7, 20) is True
        _corvtest.WaitIdle()
        assert _corvtest.HandleRect(hwnd)[:2] == (10, 20)
    finally:
        # Back out of the corner where later tests open their windows: the panel stays on top.
        _pycorv.DevSetLocation(1000, 100)
    assert attribute_warnings(lambda: _pycorv.DevSetNextY("a")) == (
        False, ["DevSetNextY(): Y Value needs to be an integer or float value."])
    assert _pycorv.DevSetNextY(12.5) is True


def test_the_toolkits_panel_background_and_bar():
    hwnd = toolkit_panel_hwnd()

    def top_left():
        _corvtest.WaitIdle()
        return _corvtest.WindowPixel(hwnd, 3, 3)

    assert attribute_warnings(lambda: _pycorv.DevSetBgColor("nosuch")) == (
        True, ["DevSetBgColor(): Dev bgColor was not set because the first color was not recognized as a color."])
    assert top_left() == BAR
    assert attribute_warnings(lambda: _pycorv.DevSetBgColor("red", [0, 0, 255], False)) == (True, [])
    assert near(top_left(), (255, 0, 0), 30)
    assert _pycorv.DevSetConfig(bgcolor="navy", topbar=False) is True
    assert top_left() == BAR
    assert _pycorv.DevSetConfig(topbar=False, bgcolor="navy", ypos=3.5, autoclose=1, closeable=False) is True
    assert near(top_left(), (0, 0, 128), 30)
    assert attribute_warnings(lambda: _pycorv.DevSetBgBitmap(7)) == (
        False, ["DevSetBgBitmap(): Bitmap must be a valid bitmap or path to a bitmap image (.bmp,.png,.jpg, etc.)"])
    assert _pycorv.DevSetBgBitmap(np.full((40, 40, 3), (0, 200, 0), np.uint8), True) is True
    assert top_left() == BAR
    assert [_pycorv.DevAutoClose(), _pycorv.DevAllowAutoClose(True), _pycorv.DevAllowAutoClose()] == [True] * 3


FIRST_NOT_SET = "Dev bgColor was not set because the first color was not recognized as a color."
FIRST_SET = "Dev bgColor was set because the first color was not recognized as a color."
SECOND = "The second color specified was not recognized as a color."
MISSING = "Bitmap was not valid.  Either it was not found, was empty, or was corrupted."
NOT_A_BITMAP = "Bitmap must be a valid bitmap or path to a bitmap image (.bmp,.png,.jpg, etc.)"


# The warnings as Python warnings (behind the function's name) and as debug lines: those of the
# toolkit panel's background and bitmap functions are the bare text, the others carry the name.
# An unknown first name of a pair gives the pair's warning, then the outcome's.
@pytest.mark.parametrize("call, name, texts, bare", [
    (lambda p: _pycorv.DevSetBgColor("nosuch,blue"), "DevSetBgColor", [FIRST_NOT_SET, FIRST_NOT_SET], True),
    (lambda p: _pycorv.DevSetBgColor("red,nosuch"), "DevSetBgColor", [SECOND], True),
    (lambda p: _pycorv.DevSetBgColor(5), "DevSetBgColor", [FIRST_NOT_SET], True),
    (lambda p: _pycorv.DevBitmap("/no/such/file.png"), "DevBitmap", [MISSING], True),
    (lambda p: _pycorv.DevSetBgBitmap(7), "DevSetBgBitmap", [NOT_A_BITMAP], True),
    (lambda p: _pycorv.DevControlSetBgColor(p, "bleu,red"), "SetBgColor", [FIRST_NOT_SET, FIRST_SET], False),
    (lambda p: _pycorv.DevControlSetBgBitmap(p, 5), "SetBgBitmap", [NOT_A_BITMAP], False),
    (lambda p: _pycorv.DevSetConfig(bgbitmap="/no/such/file.png"), "DevSetConfig", [MISSING], False),
])
def test_warning_texts_and_their_debug_lines(panel, capfd, debug_level, call, name, texts, bare):
    debug_level("error")
    capfd.readouterr()
    _, warned = attribute_warnings(lambda: call(panel.id))
    assert warned == [f"{name}(): {text}" for text in texts]
    level = "Error" if name == "DevSetConfig" else "Warning"
    prefix = "" if bare else f"{name}(): "
    lines = [line for line in capfd.readouterr().out.splitlines() if line.startswith("pycorv debug:")]
    assert lines == [f"pycorv debug: pycorv[{level}] {prefix}{text}" for text in texts]


# ---- Other threads, the event callback, the end of a program ----

EVERY_FUNCTION = """
import threading, warnings
import numpy as np
import _pycorv, _corvtest
warnings.simplefilter("ignore")
picture = np.zeros((8, 8, 3), np.uint8)

def every_function():
    panel = _pycorv.NewDevWindow()
    made = [_pycorv.DevButton("b"), _pycorv.DevCheckbox("c"), _pycorv.DevCombobox("a\\nb"),
            _pycorv.DevInputBox("i"), _pycorv.DevRadioButtons("x\\ny"), _pycorv.DevSlider("s", posvalue=[0]),
            _pycorv.DevText("t", 20), _pycorv.DevTextWidget("w"), _pycorv.DevWindow("win", 2), panel,
            _pycorv.DevControlButton(panel), _pycorv.DevControlTextWidget(panel, "w"),
            _pycorv.DevControlInputBox(panel), _pycorv.DevControlWindow(panel, "win", 2),
            _pycorv.DevControlRadioButtons(panel, "x\\ny"), _pycorv.DevControlSlider(panel),
            _pycorv.DevControlCombobox(panel, "a\\nb"), _pycorv.DevControlCheckbox(panel)]
    done = [_pycorv.DevBitmap(picture), _pycorv.DevSetBgColor("red,blue"), _pycorv.DevSetBgBitmap(picture),
            _pycorv.DevSetLocation(700, 5), _pycorv.DevSetNextY(5), _pycorv.DevSetConfig(ypos=3),
            _pycorv.DevAutoClose(), _pycorv.DevAllowAutoClose(True),
            _pycorv.DevControlSetBgColor(panel, "red"), _pycorv.DevControlSetBgBitmap(panel, picture),
            _pycorv.DevControlBitmap(panel, picture), _pycorv.DevControlSetNextY(panel, 5),
            _pycorv.DevControlSetConfig(panel, ypos=3)]
    closed = [_pycorv.DevWindowClosed(False), _pycorv.DevControlWindowClosed(panel, False)]
    return all(isinstance(i, int) and i > 0 for i in made) and all(done) and closed == [False, False]
"""
# (The panels stay clear of the kicker window below, whose clicks raise the events.)


def test_every_function_from_a_second_thread_the_callback_and_at_exit():
    # In a child process: a hang ends in the timeout, an abort in the exit status.
    result = run_python(EVERY_FUNCTION + """
results = []
def worker():
    for _ in range(3):
        results.append(("thread", every_function()))
thread = threading.Thread(target=worker)
thread.start()
for _ in range(3):
    results.append(("main", every_function()))
thread.join()

kicker = _corvtest.WindowHandle(_pycorv.NewWindow("kicker", width=100, height=100))
started = []
def on_event():
    # Events raised by the calls themselves come back here while they run: one pass only.
    if not started:
        started.append(True)
        results.append(("callback", every_function()))
_pycorv.SetEventCallback(on_event)
stop = threading.Event()
def kick():
    while not stop.wait(0.01):
        _corvtest.Click(kicker, 5, 5)
threading.Thread(target=kick, daemon=True).start()
while not any(place == "callback" for place, _ in results):
    _pycorv.GetEvent()
stop.set()
_pycorv.RemoveEventCallback()
print(sorted(set(results)))
print("last", every_function())
""", timeout=120)
    assert result.returncode == 0, result.stderr[-2000:]
    lines = [line for line in result.stdout.splitlines() if line.startswith(("[(", "last"))]
    assert lines == ["[('callback', True), ('main', True), ('thread', True)]", "last True"]


def test_the_toolkits_panel_before_any_control_is_closed_false_and_a_snapshot_looks_right(tmp_path):
    result = run_python("""
        import warnings, numpy as np, _pycorv, _corvtest
        warnings.simplefilter("ignore")
        print(_pycorv.DevWindowClosed(False), _pycorv.DevWindowClosed(True))
        _pycorv.DevButton("Start")
        _pycorv.DevButton("+Stop")
        _pycorv.DevCheckbox("Show grid")
        _pycorv.DevSlider("Speed", range=(0, 100), posvalue=[0])
        _pycorv.DevInputBox("Name")
        _pycorv.DevCombobox("Red\\nGreen\\nBlue", title="Colour")
        _pycorv.DevRadioButtons("Small\\nMedium\\nLarge", title="Size")
        _pycorv.DevText("A text row")
        _pycorv.DevTextWidget("A text widget")
        _pycorv.WindowWrite(_pycorv.DevWindow("Output", 3), "written into the window")
        bitmap = np.zeros((30, 120, 3), np.uint8)
        bitmap[:, :60] = (255, 160, 0)
        bitmap[:, 60:] = (0, 160, 255)
        _pycorv.DevBitmap(bitmap, "Bitmap")
        _corvtest.WaitIdle()
    """, env={"CORV_SNAPSHOT_DIR": str(tmp_path)})
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[0] == "False False"  # no panel: nothing to have closed
    (snapshot,) = os.listdir(tmp_path)
    assert snapshot.endswith("Dev_Controls_Window.png")
    shown = _pycorv.ReadImageFile(str(tmp_path / snapshot))
    view = _pycorv.BitmapWindow(Bitmap(shown))
    _corvtest.WaitIdle()
    width, height, data = _corvtest.Pixels(view)
    image = np.frombuffer(data, np.uint8).reshape(height, width, 3)
    assert tuple(image[3, 40]) == BAR                      # the title bar
    assert 300 < height < 600 and width >= 380             # every control, in one column
    bottom = image[-20:]                                   # the bitmap row, both halves
    assert np.any(np.all(bottom == (255, 160, 0), axis=2)) and np.any(np.all(bottom == (0, 160, 255), axis=2))

"""A window's menu bar from a text definition, used from Python and picked as a user picks: ids
given and counted, items found by path in any case, enabling, checking, hiding, the user's choice
read back, and bad definitions reported while the window keeps working."""

import pytest

from windows import Image, near, new_window

import _corvtest
import _pycorv

MENU = "File[Open,Save,Recent[One=300,Two]],Exit=200,Quit"


@pytest.fixture
def window():
    w = new_window("menus", width=300, height=200)
    assert _pycorv.WindowCreateMenuString(w, MENU) is True
    return w


def bar_items(window):
    return {item["text"]: item for item in _corvtest.MenuBar(window)}


def find(items, path):
    item = None
    for name in path.split(":"):
        item = next(i for i in items if i["text"] == name)
        items = item["items"]
    return item


@pytest.mark.parametrize("path, expected", [
    ("File", 5000), ("File:Open", 5001), ("file:save", 5002), ("FILE:RECENT", 5003),
    ("File:Recent:One", 300), ("file:recent:two", 301), ("Exit", 200), ("quit", 201),
])
def test_ids_given_and_counted_found_by_path_in_any_case(window, path, expected):
    assert _pycorv.WindowGetMenuItemID(window, path) == expected


def test_the_bar_shows_the_definition_and_keeps_the_canvas_size():
    w = new_window("canvas kept", width=300, height=200)
    outer = _pycorv.WindowGetWindowSize(w, True)
    _pycorv.WindowCreateMenuString(w, MENU)
    assert _pycorv.WindowGetWindowSize(w) == [300, 200]
    assert _pycorv.WindowGetWindowSize(w, True)[1] > outer[1]
    items = _corvtest.MenuBar(w)
    assert [i["text"] for i in items] == ["File", "Exit", "Quit"]
    assert [i["text"] for i in items[0]["items"]] == ["Open", "Save", "Recent"]


def test_a_pick_is_reported_once_and_stays_the_last_choice(window):
    assert _pycorv.WindowMenuItemSelected(window) is False
    assert _pycorv.WindowGetSelectedMenuItem(window) == 0
    assert _corvtest.ChooseMenu(window, "File:Recent:Two") is True
    _corvtest.WaitIdle()
    assert _pycorv.WindowMenuItemSelected(window) is True
    assert _pycorv.WindowMenuItemSelected(window) is False
    assert _pycorv.WindowGetSelectedMenuItem(window) == 301
    for item in (301, 301.9, "file:recent:two", "File:Recent:Two"):
        assert _pycorv.WindowisMenuIDSelected(window, item) is True
    assert _pycorv.WindowisMenuIDSelected(window, "File:Open") is False
    assert _pycorv.WindowisMenuIDSelected(window, 200) is False


def test_disable_enable_and_check(window):
    assert _pycorv.WindowDisableMenuItem(window, "File:Save", True) is True
    assert find(_corvtest.MenuBar(window), "File:Save")["enabled"] is False
    assert _corvtest.ChooseMenu(window, "File:Save") is False
    assert _pycorv.WindowDisableMenuItem(window, "File:Save", False) is True
    assert find(_corvtest.MenuBar(window), "File:Save")["enabled"] is True
    assert _pycorv.WindowEnableMenuItem(window, 300, False) is True
    assert find(_corvtest.MenuBar(window), "File:Recent:One")["enabled"] is False
    assert _pycorv.WindowEnableMenuItem(window, 300, 0) is True  # only the bool False disables
    assert find(_corvtest.MenuBar(window), "File:Recent:One")["enabled"] is True
    assert _pycorv.WindowSetMenuItemCheck(window, "exit", True) is True
    assert bar_items(window)["Exit"]["checked"] is True
    assert _pycorv.WindowSetMenuItemCheck(window, 200, False) is True
    assert bar_items(window)["Exit"]["checked"] is False
    # An id no item has is reported as not found, at any depth.
    assert _pycorv.WindowEnableMenuItem(window, 4242, True) is False
    assert _pycorv.WindowSetMenuItemCheck(window, 4242, True) is False


def test_hide_and_show_the_bar(window):
    assert _pycorv.WindowHideMenu(window, True) is True
    assert _corvtest.MenuBar(window) is None
    assert _pycorv.WindowHideMenu(window, False) is True
    assert _corvtest.MenuBar(window) is not None
    assert _pycorv.WindowShowMenu(window, False) is True
    assert _corvtest.MenuBar(window) is None
    assert _pycorv.WindowShowMenu(window, "yes") is True
    assert _corvtest.MenuBar(window) is not None


@pytest.mark.parametrize("call, text", [
    (lambda w: _pycorv.WindowGetMenuItemID(w, "File:Nothing"),
     "Menu String Item not found (does not exist as a menu item)."),
    (lambda w: _pycorv.WindowGetMenuItemID(w, ""),
     "First parameter must be a menu string ID (i.e. \"File\", \"File:Save\", etc.)"),
    (lambda w: _pycorv.WindowGetMenuItemID(w, 5001),
     "First parameter must be a menu string ID (i.e. \"File\", \"File:Save\", etc.)"),
    (lambda w: _pycorv.WindowEnableMenuItem(w, "File:Nothing", True), "String-based Menu ID name not found."),
    (lambda w: _pycorv.WindowisMenuIDSelected(w, ""),
     "Menu item must be a string (i.e. \"File:Save\" or an ID number for a menu item."),
    (lambda w: _pycorv.WindowSetMenuItemCheck(w, None, True),
     "Menu item must be a string (i.e. \"File:Save\" or an ID number for a menu item."),
])
def test_item_errors(window, call, text):
    with pytest.raises(AttributeError) as error:
        call(window)
    assert text in str(error.value)


@pytest.mark.parametrize("definition, message", [
    ("File[Open,Save", None),
    ("File]Open[", None),
    ("Exit=0", "Menu Not processed: Menu values must be non-zero"),
    ("Exit=", "Menu Not processed: Value was not found after '='"),
])
def test_a_bad_definition_is_reported_and_the_window_keeps_working(capfd, definition, message):
    w = new_window("bad menu", width=200, height=150)
    capfd.readouterr()
    assert _pycorv.WindowCreateMenuString(w, definition) is True
    out = capfd.readouterr().out
    if message:
        assert message in out
    _pycorv.WindowCls(w, "black")
    _pycorv.WindowDrawCircle(w, 100, 75, 20, "red", False)
    assert near(Image(w).at(100, 75), (255, 0, 0))
    assert _pycorv.WindowCreateMenuString(w, "Edit[Undo]") is True
    assert _pycorv.WindowGetMenuItemID(w, "edit:undo") == 5001


def test_menu_calls_without_a_menu_and_with_odd_texts(capfd):
    w = new_window("no menu")
    assert _pycorv.WindowCreateMenuString(w, 5) is False
    assert _pycorv.WindowCreateMenuString(w, "") is False
    assert _pycorv.WindowMenuItemSelected(w) is False and _pycorv.WindowGetSelectedMenuItem(w) == 0
    assert _pycorv.WindowEnableMenuItem(w, 5, True) is False
    assert _pycorv.WindowShowMenu(w, True) is False
    assert _pycorv.WindowPrintMenuItems(w) is True
    # A huge definition and a huge name are taken or refused, never a crash.
    _pycorv.WindowCreateMenuString(w, ",".join(f"Item{i}" for i in range(10000)))
    assert _pycorv.WindowGetMenuItemID(w, "item9999") == 5000 + 9999
    _pycorv.WindowCreateMenuString(w, "N" * (1 << 20))
    with pytest.raises(AttributeError):
        _pycorv.WindowGetMenuItemID(w, "M" * (1 << 20))
    _pycorv.WindowCreateMenuString(w, "[" * 5000 + "]" * 5000)
    _pycorv.WindowCreateMenuString(w, "A[" * 2000)
    capfd.readouterr()


def test_print_menu_items(window, capfd):
    capfd.readouterr()
    assert _pycorv.WindowPrintMenuItems(window) is True
    out = capfd.readouterr().out
    for text in ("File", "Open", "Recent", "Two", "Quit"):
        assert text in out


def test_a_closed_window_and_wrong_ids(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "a")
    with pytest.raises(IndexError):
        _pycorv.WindowMenuItemSelected(listbox)
    with pytest.raises(IndexError):
        _pycorv.WindowGetMenuItemID(0, "File")
    assert _corvtest.DestroyWindow(window)
    assert _pycorv.WindowMenuItemSelected(window) is False
    assert _pycorv.WindowCreateMenuString(window, MENU) is True
    with pytest.raises(AttributeError):
        _pycorv.WindowGetMenuItemID(window, "File")

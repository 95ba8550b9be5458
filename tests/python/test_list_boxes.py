"""List and combo boxes filled from Python and picked as a user picks: items from one text, the
user's selection and its event flag (peek keeps it), the program's selection, counts and places."""

import time

import pytest

from pycorv_standin import PeekEvent
from windows import new_window

import _corvtest
import _pycorv

VK_DOWN = 0x28


@pytest.fixture
def window():
    return new_window("lists", width=480, height=400)


def double_click_item(listbox, index):
    hwnd = _corvtest.ControlHandle(listbox)
    left, top, right, bottom = _corvtest.ListItemRect(hwnd, index)
    _corvtest.DoubleClick(hwnd, (left + right) // 2, (top + bottom) // 2)
    _corvtest.WaitIdle()


def pick_next_in_combo(combo):
    hwnd = _corvtest.ControlHandle(combo)
    _corvtest.Click(hwnd, 5, 5)
    _corvtest.WaitIdle()
    _corvtest.PressKey(VK_DOWN)
    _corvtest.WaitIdle()


def test_items_from_lines_with_a_selection_marker(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "", width=150, height=200)
    combo = _pycorv.WindowNewCombobox(window, 200, 10, "")
    for box, add, count in [(listbox, _pycorv.ListboxAddItem, _pycorv.ListboxGetNumItems),
                            (combo, _pycorv.ComboboxAddItem, _pycorv.ComboboxGetNumItems)]:
        assert add(box, "one\ntwo[1]\nthree") is True
        assert count(box) == 3
        assert add(box, "") is True and add(box, 42) is True and add(box, None) is True
        assert count(box) == 3
    assert _pycorv.ComboboxGetSelection(combo) == 1
    assert _pycorv.ListboxAddItem(listbox) is True  # the list box needs no text
    with pytest.raises(AttributeError, match="Not Enough Parameters. "):
        _pycorv.ComboboxAddItem(combo)


def test_list_box_pick_is_reported_once_and_peek_keeps_it(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "red\ngreen\nblue", width=150, height=200)
    assert _pycorv.ListboxItemSelected(listbox) is False
    double_click_item(listbox, 2)
    assert _pycorv.ListboxGetSelection(listbox) == 2
    for peek in (True, PeekEvent()):
        assert _pycorv.ListboxItemSelected(listbox, peek) is True
    assert _pycorv.ListboxItemSelected(listbox, False) is True
    assert _pycorv.ListboxItemSelected(listbox) is False
    # The program's selection shows in the box; the user's last pick stays the stored one.
    assert _pycorv.ListboxSetSelection(listbox, 0) is True
    assert _pycorv.ListboxGetSelection(listbox) == 2


def test_combo_box_pick_and_the_programs_selection(window):
    combo = _pycorv.WindowNewCombobox(window, 10, 10, "a\nb\nc\nd\ne")
    _pycorv.ComboboxSetSelection(combo, 0)
    _pycorv.ComboboxItemSelected(combo)
    pick_next_in_combo(combo)
    assert _pycorv.ComboboxItemSelected(combo, True) is True
    assert _pycorv.ComboboxItemSelected(combo, PeekEvent()) is True
    assert _pycorv.ComboboxItemSelected(combo) is True
    assert _pycorv.ComboboxItemSelected(combo) is False
    assert _pycorv.ComboboxGetSelection(combo) == 1
    for value, selected in [(2, 2), (3.9, 3), (-5, 0), (99, 5), ("two", 0)]:
        _pycorv.ComboboxSetSelection(combo, value)
        assert _pycorv.ComboboxGetSelection(combo) == selected, value
    assert _pycorv.ComboboxSetSelection(combo, -1) is True
    assert _pycorv.ComboboxGetSelection(combo) == -1


def test_clearing_and_moving(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "a\nb", width=150, height=100)
    combo = _pycorv.WindowNewCombobox(window, 200, 10, "a\nb")
    assert _pycorv.ListboxClearList(listbox) is False
    assert _pycorv.ListboxGetNumItems(listbox) == 2
    assert _pycorv.ComboboxClearList(combo) is True
    assert _pycorv.ComboboxGetNumItems(combo) == 0
    for box, move in [(listbox, _pycorv.ListboxSetLocation), (combo, _pycorv.ComboboxSetLocation)]:
        hwnd = _corvtest.ControlHandle(box)
        assert move(box, 100.7, 250) is True
        before = _corvtest.HandleRect(hwnd)
        assert move(box, 110, 270.2) is True
        after = _corvtest.HandleRect(hwnd)
        assert (after[0] - before[0], after[1] - before[1]) == (10, 20)
        for bad in [(), (5,), ("x", 5), (5, None)]:
            with pytest.raises(AttributeError, match="X and/or Y values are not integer or float values."):
                move(box, *bad)


def test_empty_boxes(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "")
    combo = _pycorv.WindowNewCombobox(window, 200, 10, "")
    assert _pycorv.ListboxGetNumItems(listbox) == 0 and _pycorv.ComboboxGetNumItems(combo) == 0
    assert _pycorv.ListboxItemSelected(listbox) is False and _pycorv.ComboboxItemSelected(combo) is False
    assert _pycorv.ListboxSetSelection(listbox, 3) is True
    assert _pycorv.ComboboxSetSelection(combo, 3) is True
    assert _pycorv.ComboboxGetSelection(combo) == 0


def test_ten_thousand_items(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "", width=200, height=300)
    combo = _pycorv.WindowNewCombobox(window, 250, 10, "")
    text = "\n".join(f"item {i}" for i in range(10000))
    start = time.perf_counter()
    _pycorv.ListboxAddItem(listbox, text)
    elapsed = time.perf_counter() - start
    _pycorv.ComboboxAddItem(combo, text)
    assert _pycorv.ListboxGetNumItems(listbox) == 10000 and _pycorv.ComboboxGetNumItems(combo) == 10000
    assert elapsed < 1.0  # the benchmark holds the real goal; this catches a per-item round trip gone wild
    hwnd = _corvtest.ControlHandle(listbox)
    _pycorv.ListboxSetSelection(listbox, 9999)
    _corvtest.WaitIdle()
    assert _corvtest.ListItemRect(hwnd, 9999) is not None


def test_wrong_ids_and_closed_windows_never_crash(window):
    listbox = _pycorv.WindowNewListbox(window, 10, 10, "a\nb")
    combo = _pycorv.WindowNewCombobox(window, 200, 10, "a\nb")
    for function in (_pycorv.ListboxGetNumItems, _pycorv.ListboxItemSelected, _pycorv.ComboboxGetNumItems):
        for wrong in (window, 0, -1, 2**70, "x", None):
            with pytest.raises(IndexError):
                function(wrong)
    with pytest.raises(IndexError):
        _pycorv.ListboxGetNumItems(combo)
    with pytest.raises(IndexError):
        _pycorv.ComboboxGetNumItems(listbox)
    assert _corvtest.DestroyWindow(window)
    # The controls went with their window: they answer as no control (adding answers True whatever
    # happens, and adds nothing), and raise nothing else.
    results = [_pycorv.ListboxAddItem(listbox, "c"), _pycorv.ListboxGetNumItems(listbox),
               _pycorv.ComboboxSetSelection(combo, 1), _pycorv.ComboboxGetSelection(combo),
               _pycorv.ListboxSetLocation(listbox, 1, 2), _pycorv.ComboboxItemSelected(combo, True)]
    assert [(type(r), r) for r in results] == [(bool, True), (int, 0), (bool, False), (int, 0), (bool, False),
                                               (bool, False)]
    assert _pycorv.ListboxGetNumItems(_pycorv.WindowNewListbox(new_window("after"), 1, 1, "a")) == 1

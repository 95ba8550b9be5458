"""The object registry: ids for toolkit objects, lookups by kind, and run-time kinds."""

import pytest

import _pycorv
from conftest import run_python
from windows import new_window

WINDOW, BUTTON, COMBOBOX, SLIDER, MOUSE_REGION = 0, 3, 4, 8, 16


def lookup(corvtest, name, kind, object_id):
    """A lookup as a dispatched call named `name` makes it; returns the object's token."""
    return corvtest.DispatchProbe((name, "(id)", 1, kind), "echo", (object_id,))[0]


def bad_type_text(name, kind_name):
    return f"{name}() --> Bad Control Type.  Should be a {kind_name}, but is something else."


def test_ids_count_up_and_an_object_keeps_its_first_id(corvtest, new_token):
    first_token, second_token = new_token(), new_token()
    first = corvtest.Register(BUTTON, first_token)
    second = corvtest.Register(BUTTON, second_token)
    assert second == first + 1
    assert corvtest.Register(SLIDER, first_token) == first  # same object, another kind: the first id
    assert lookup(corvtest, "GetPos", BUTTON, first) == first_token
    with pytest.raises(IndexError, match="Should be a Slider,"):
        lookup(corvtest, "GetPos", SLIDER, first)


def test_first_ids_of_a_process_are_1_and_2():
    result = run_python("""
        import _pycorv, _corvtest
        print(_corvtest.Register(3, 5), _corvtest.Register(3, 6), _corvtest.RegisterControlType(None),
              _corvtest.RegisterControlType("Gauge"))
    """)
    assert result.stdout.split() == ["1", "2", "18", "19"]


@pytest.mark.parametrize("registered_kind, wanted_kind, kind_name", [
    (BUTTON, WINDOW, "Window"),
    (COMBOBOX, SLIDER, "Slider"),
    (WINDOW, MOUSE_REGION, "WindowMouseRegion"),
    (WINDOW, COMBOBOX, "<<Unknown>>"),
])
def test_lookup_of_another_kind_raises_index_error(corvtest, new_token, registered_kind, wanted_kind, kind_name):
    object_id = corvtest.Register(registered_kind, new_token())
    with pytest.raises(IndexError) as raised:
        lookup(corvtest, "SetPenSize", wanted_kind, object_id)
    assert str(raised.value) == bad_type_text("SetPenSize", kind_name)


@pytest.mark.parametrize("bad_id", ["id", None, 2.0, 0, -1, 10**9, 2**32 + 1, -(2**70), [1]])
def test_ids_that_are_not_registered_ints_raise_index_error(corvtest, new_token, bad_id):
    corvtest.Register(WINDOW, new_token())
    with pytest.raises(IndexError) as raised:
        lookup(corvtest, "DrawCircle", WINDOW, bad_id)
    assert str(raised.value) == bad_type_text("DrawCircle", "Window")


def test_an_id_beyond_32_bits_never_matches_a_small_id(corvtest, new_token):
    object_id = corvtest.Register(WINDOW, new_token())
    assert corvtest.LookupQuiet(WINDOW, object_id) is not None
    assert corvtest.LookupQuiet(WINDOW, object_id + 2**32) is None
    assert corvtest.LookupQuiet(WINDOW, 2**70) is None


def test_entry_without_object_raises_memory_error_and_is_reused(corvtest, new_token):
    empty_id = corvtest.Register(BUTTON, None)
    assert corvtest.Register(SLIDER, None) == empty_id  # no object again: the same entry and id
    with pytest.raises(MemoryError) as raised:
        lookup(corvtest, "SetText", BUTTON, empty_id)
    assert str(raised.value) == bad_type_text("SetText", "Button")

    token = new_token()
    reused_id = corvtest.Register(BUTTON, token)
    assert reused_id > empty_id
    assert lookup(corvtest, "SetText", BUTTON, reused_id) == token
    with pytest.raises(IndexError):  # the old id of the reused entry no longer resolves
        lookup(corvtest, "SetText", BUTTON, empty_id)


def test_kind_names(corvtest):
    names = {kind: corvtest.ControlTypeName(kind) for kind in list(range(-1, 18))}
    assert names == {-1: "<<Unknown>>", 0: "Window", 1: "ImageView", 2: "BeforeAfterImage", 3: "Button",
                     4: "<<Unknown>>", 5: "<<Unknown>>", 6: "ButtonGroup", 7: "TextWidget", 8: "Slider",
                     9: "<<Unknown>>", 10: "<<Unknown>>", 11: "<<Unknown>>", 12: "<<Unknown>>",
                     13: "<<Unknown>>", 14: "<<Unknown>>", 15: "<<Unknown>>", 16: "WindowMouseRegion",
                     17: "<<Unknown>>"}


def test_run_time_kinds_are_named_and_looked_up(corvtest, new_token):
    unnamed = corvtest.RegisterControlType(None)
    named = corvtest.RegisterControlType("Gauge")
    empty = corvtest.RegisterControlType("")
    assert unnamed >= 18 and named == unnamed + 1 and empty == named + 1
    assert corvtest.ControlTypeName(unnamed) == "<<Undefined>>"
    assert corvtest.ControlTypeName(named) == "Gauge"
    assert corvtest.ControlTypeName(empty) == "<<Undefined>>"
    with pytest.raises(IndexError, match="Should be a Gauge,"):
        lookup(corvtest, "Probe", named, corvtest.Register(WINDOW, new_token()))



def test_the_window_a_thread_found_last_answers_as_closed_once_destroyed(corvtest):
    window = new_window("found last")
    assert _pycorv.WindowGetWindowWidth(window) > 0  # now the entry this thread found last
    assert corvtest.DestroyWindow(window)
    assert _pycorv.WindowGetWindowWidth(window) == 0
    assert _pycorv.WindowSetPenSize(window, 3) is False


def test_late_registrations_cost_what_early_ones_do():
    """Registering finds an object by its address and a free entry without walking the entries
    before it: after 40,000 objects a registration costs what one of the first did."""
    result = run_python("""
        import statistics, time
        import _pycorv, _corvtest

        BATCH = 100
        costs = []
        for first in range(1, 40_001, BATCH):
            start = time.perf_counter()
            for token in range(first, first + BATCH):
                _corvtest.Register(3, token)
            costs.append(time.perf_counter() - start)
        # Every object is found again by its address (whatever kind is asked), under ids handed
        # out one after the other.
        assert _corvtest.Register(8, 40_000) - _corvtest.Register(8, 1) == 39_999
        # Medians of batches: a busy machine slows a few batches, not the median.
        early, late = statistics.median(costs[:20]), statistics.median(costs[-20:])
        print(early * 1e6 / BATCH, late * 1e6 / BATCH)
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    early_us, late_us = (float(value) for value in result.stdout.split())
    assert late_us <= 3 * early_us, result.stdout


def test_other_code_registers_through_the_published_address_with_four_arguments():
    """The package block publishes the registration for other code of the process, which calls it
    with the interface's four arguments (kind, object, parent window, value)."""
    result = run_python("""
        import ctypes, os, struct
        import _pycorv, _corvtest
        with open(f"/dev/shm/_CorvMap_{os.getpid()}_Map_", "rb") as block:
            address = struct.unpack_from("<Q", block.read(), 1088)[0]
        register = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p,
                                    ctypes.c_bool)(address)
        gauge = ctypes.create_string_buffer(8)
        first = register(3, ctypes.addressof(gauge), None, False)
        print(first, register(8, ctypes.addressof(gauge), None, True), _corvtest.LookupQuiet(3, first) is not None)
    """)
    assert result.returncode == 0, result.stderr[-2000:]
    first, again, found = result.stdout.split()
    assert int(first) > 0 and again == first and found == "True"

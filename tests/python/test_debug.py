"""Debug lines: the level filter, the message prefix and its limits, SetDebug and SetDebugStr."""

import pytest

LEVEL_NAMES = {0: "off", 1: "info", 4: "warning", 5: "error", 7: "_debug"}
LABELS = {1: "Info", 4: "Warning", 5: "Error", 6: "Fatal", 7: "_debug", 8: "*Info"}


def printed(debug_level, message_level):
    if message_level == 8:
        return True
    if debug_level == 0:
        return False
    return message_level <= debug_level or message_level == 6


@pytest.mark.parametrize("debug_level", sorted(LEVEL_NAMES))
def test_filter_prints_by_message_and_debug_level(pycorv, corvtest, capfd, debug_level):
    pycorv.SetDebugStr(LEVEL_NAMES[debug_level])
    capfd.readouterr()
    try:
        for message_level in sorted(LABELS):
            corvtest.Report(message_level, f"message at {message_level}")
        lines = capfd.readouterr().out.splitlines()
    finally:
        pycorv.SetDebugStr("off")
    expected = [f"pycorv debug: pycorv[{LABELS[m]}] Report(): message at {m}"
                for m in sorted(LABELS) if printed(debug_level, m)]
    assert lines == expected


def test_message_text_is_used_as_it_stands_and_cut_to_299_characters(corvtest, capfd, debug_level):
    debug_level("info")
    capfd.readouterr()
    corvtest.Report(6, "100% done %s %d {{")
    corvtest.Report(6, "x" * 600)
    corvtest.Report(6, "é" * 400)
    lines = capfd.readouterr().out.splitlines()
    assert lines[0] == "pycorv debug: pycorv[Fatal] Report(): 100% done %s %d {"
    # "{w}Report():{/} " takes 16 of the 299 characters.
    assert lines[1] == "pycorv debug: pycorv[Fatal] Report(): " + "x" * 283
    assert lines[2] == "pycorv debug: pycorv[Fatal] Report(): " + "é" * 141  # no character split


def test_set_debug_maps_numbers_to_levels_and_reports(pycorv, corvtest, capfd, debug_level):
    debug_level("off")
    pycorv.GetColor("red")  # SetDebug records no name of its own: its line carries this call's
    capfd.readouterr()
    assert pycorv.SetDebug(2) is True
    out = capfd.readouterr().out
    assert out == "pycorv debug: pycorv[Info] GetColor(): Debug level set to Error\n\n"
    assert corvtest.DebugLevel() == 5
    for number, level in [(1, 4), (3, 7), (True, 4), (99, 0), (2, 5), (2**70, 0), (-1, 0)]:
        assert pycorv.SetDebug(number) is True
        assert corvtest.DebugLevel() == level


def test_set_debug_to_off(pycorv, corvtest, capfd, debug_level):
    debug_level("off")
    capfd.readouterr()
    assert pycorv.SetDebug(0) is True
    assert capfd.readouterr().out == ""  # already off: nothing to say
    pycorv.SetDebug(2)
    capfd.readouterr()
    assert pycorv.SetDebug(0) is True
    assert capfd.readouterr().out.endswith("Debug level set to Off\n\n")
    assert corvtest.DebugLevel() == 0


@pytest.mark.parametrize("value", ["2", 2.0, None, [2]])
def test_set_debug_refuses_what_is_not_an_int(pycorv, corvtest, debug_level, value):
    debug_level("error")
    assert pycorv.SetDebug(value) is False
    assert corvtest.DebugLevel() == 5


@pytest.mark.parametrize("name, level", [(" Warn ", 4), ("Warnings", 4), ("ERRORS", 5), ("_Debug", 7),
                                         ("\tfatal\n", 6), ("Verbose", 2), ("debug", 3), ("info", 1)])
def test_set_debug_str_accepts_level_names(pycorv, corvtest, capfd, debug_level, name, level):
    debug_level("off")
    pycorv.GetColor("red")  # SetDebugStr records no name of its own: its lines carry this call's
    capfd.readouterr()
    assert pycorv.SetDebugStr(name) is True
    assert corvtest.DebugLevel() == level
    cleaned = "".join(c for c in name.lower() if ord(c) > 32)
    assert capfd.readouterr().out == f'pycorv debug: pycorv[*Info] GetColor(): Set Debug Output to "{cleaned}".\n'
    assert pycorv.SetDebugStr(name) is False  # unchanged: nothing printed
    assert capfd.readouterr().out == ""


def test_set_debug_str_refusals(pycorv, corvtest, capfd, debug_level):
    debug_level("error")
    capfd.readouterr()
    for value in ["", "   ", 5, None, b"warn"]:
        assert pycorv.SetDebugStr(value) is False
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("name, cleaned", [(" Lo ud", "loud"), ("\tNO SUCH\n", "nosuch"), ("Wärn 100%", "wärn100%")])
def test_set_debug_str_names_an_unknown_level_cleaned(pycorv, corvtest, capfd, debug_level, name, cleaned):
    debug_level("off")
    pycorv.GetColor("red")  # the line carries the name of the call before SetDebugStr
    capfd.readouterr()
    assert pycorv.SetDebugStr(name) is False  # printed even at Off
    assert capfd.readouterr().out == (
        f'pycorv debug: pycorv[*Info] GetColor(): Could not set debug type: "{cleaned}".\n')
    assert corvtest.DebugLevel() == 0

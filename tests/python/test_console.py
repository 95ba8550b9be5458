"""Console and debug-window functions: coloured text on a terminal and plain text when redirected, the
framed line, the text colour, number input from standard input, and the debug window's text and
visibility."""

import os
import pty
import re
import select
import subprocess

import pytest

from conftest import MODULE_DIR, TEST_DIR, run_python
WRITER = """
import _pycorv
assert _pycorv.ConsoleWrite("{r}red{/} plain\\n") is True
assert _pycorv.ConsoleBox("boxed", "g", "b") is True
assert _pycorv.ConsoleSetFgColor("green") is True
assert _pycorv.ConsoleWrite("after\\n") is True
"""

SGR_RED = r"\x1b\[0;(31|91);\d+m"


def run_on_terminal(code):
    """Runs code in a fresh interpreter whose standard output is a pseudo-terminal; its output."""
    master, slave = pty.openpty()
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    process = subprocess.Popen(["/usr/bin/python3.11", "-c", code], stdout=slave, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, env=environment)
    os.close(slave)
    output = b""
    while True:
        ready, _, _ = select.select([master], [], [], 60)
        if not ready:
            break
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the terminal's other side closed
            break
        if not chunk:
            break
        output += chunk
    os.close(master)
    assert process.wait(timeout=60) == 0, process.stderr.read()
    return output.decode("utf-8", "replace")


def test_console_output_is_plain_when_redirected():
    result = run_python(WRITER)
    assert result.returncode == 0, result.stderr
    assert "\x1b" not in result.stdout
    assert "red plain\n" in result.stdout
    assert re.search(r"boxed.*\n", result.stdout)
    assert result.stdout.endswith("after\n")


def test_console_output_is_coloured_on_a_terminal():
    output = run_on_terminal(WRITER)
    assert re.search(SGR_RED + "red", output), repr(output)
    assert re.search(r"\x1b\[0;(32|92);\d+mafter", output), repr(output)  # the colour set stays
    # The box: green on blue around the text.
    assert re.search(r"\x1b\[0;(32|92);(44|104)[;\d]*mboxed", output), repr(output)


def test_console_write_results(pycorv, capfd):
    capfd.readouterr()
    assert pycorv.ConsoleWrite("") is True
    assert pycorv.ConsoleWrite(5) is False
    assert pycorv.ConsoleWrite("\ud800") is False  # cannot be encoded
    assert pycorv.ConsoleWrite(None) is False
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("call, error, text", [
    (lambda p: p.ConsoleBox(""), AttributeError, "'text' parameter was not a valid string."),
    (lambda p: p.ConsoleBox(5), AttributeError, "'text' parameter was not a valid string."),
    (lambda p: p.ConsoleBox(), AttributeError,
     "Not Enough Parameters. Pycorv::ConsoleBox(text,[optional] fg string, [optional] bg string)."),
    (lambda p: p.ConsoleSetFgColor(5), AttributeError, "Did not find text string as color."),
    (lambda p: p.ConsoleSetFgColor(), AttributeError, "Not Enough Parameters. Pycorv::ConsoleSetFgColor(string)."),
    (lambda p: p.ConsoleSetFgColor(*range(20)), LookupError,
     "ConsoleSetFgColor() - Parse returned fail. --> Need ConsoleSetFgColor(string)"),
    (lambda p: p.ConsoleGetNumber(*range(20)), LookupError,
     "ConsoleGetNumber() - Parse returned fail. --> Need ConsoleGetNumber([optional] string, [optional] opts, "
     "[optional] pycorv options)"),
    (lambda p: p.ConsoleGetFloat(*range(20)), LookupError,
     "ConsoleGetFloat() - Parse returned fail. --> Need ConsoleGetFloat([optional] string, [optional] opts, "
     "[optional] pycorv options)"),
    (lambda p: p.DebugWrite(), AttributeError, "Not Enough Parameters. Pycorv::DebugWrite()."),
    (lambda p: p.DebugShow(), AttributeError, "Not Enough Parameters. Pycorv::DebugShow(bShow)."),
])
def test_console_and_debug_errors(pycorv, call, error, text):
    with pytest.raises(error) as raised:
        call(pycorv)
    assert type(raised.value) is error
    assert str(raised.value) == text


def test_an_unknown_colour_name_keeps_the_colour(pycorv):
    assert pycorv.ConsoleSetFgColor("no such colour") is True


def read_numbers(code, typed):
    """Runs code after importing the module, with the typed text as its standard input; its output."""
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))
    result = subprocess.run(["/usr/bin/python3.11", "-c", "import _pycorv\n" + code], input=typed,
                            capture_output=True, text=True, timeout=60, env=environment)
    assert result.returncode == 0, result.stderr
    return result.stdout


NUMBER_CASES = [
    # code printing repr of (value, Canceled()), typed input, expected result, texts the user saw
    ('_pycorv.ConsoleGetNumber("Count? ")', "abc\n7\n", (7, False),
     ["Count? ", "Please Enter a valid number.", "Count? "]),
    ('_pycorv.ConsoleGetNumber("N? ", range=(1, 10))', "50\n0\n5\n", (5, False),
     ["Please enter a value between 1 and 10"]),
    ('_pycorv.ConsoleGetNumber("N? ", default=4)', "", (4, True), ["N? "]),  # end of input
    ('_pycorv.ConsoleGetNumber("N? ", default=4)', "\n", (4, False), []),  # an empty line: the default
    ('_pycorv.ConsoleGetNumber("Big? ")', "5000000000\n", (5000000000, False), []),
    ('_pycorv.ConsoleGetNumber()', "12\n", (12, False), []),
    ('_pycorv.ConsoleGetFloat("F? ")', "2.5\n", (2.5, False), ["F? "]),
    ('_pycorv.ConsoleGetFloat("F? ", range=(0, 1))', "1.5\n0.25\n", (0.25, False),
     ["Please enter a value between 0 and 1"]),
    ('_pycorv.ConsoleGetFloat("F? ", range=(1e-7, 1))', "1e-8\n1e-3\n", (0.001, False),
     ["Please enter a value between 1e-07 and 1"]),  # the bounds as written, the exponent read
]


@pytest.mark.parametrize("call, typed, expected, shown", NUMBER_CASES)
def test_console_number_input_from_standard_input(call, typed, expected, shown):
    output = read_numbers(f"value = {call}\nprint(repr((value, _pycorv.Canceled())))", typed)
    assert output.endswith(repr(expected) + "\n")  # the repr tells an int from a float
    position = 0
    for part in shown:  # in the order the user saw them
        position = output.index(part, position) + len(part)


def test_console_number_input_with_an_empty_prompt_prints_no_prompt():
    output = read_numbers('print(repr(_pycorv.ConsoleGetNumber("")))', "3\n")
    assert output == "3\n"


@pytest.mark.parametrize("call, typed, expected", [
    ('_pycorv.ConsoleGetNumber(default=4)', "\n", 4),
    ('_pycorv.ConsoleGetFloat(default=0.1)', "\n", 0.1),
    ('_pycorv.ConsoleGetFloat("", range=(0, 1))', "5\n0.5\n", 0.5),
    ('_pycorv.ConsoleGetNumber(Options("Title(Count)"), default=7)', "\n", 7),
])
def test_console_number_input_without_a_prompt_keeps_its_keywords(call, typed, expected):
    # The keywords count without a prompt too, and no prompt is printed (their option text was
    # printed as the prompt, and the keywords dropped).
    output = read_numbers(f"from pycorv_standin import Options\nprint('|' + repr({call}))", typed)
    assert output.endswith("|" + repr(expected) + "\n")
    assert "default" not in output and "Title" not in output


def test_console_number_input_lets_other_threads_run_while_it_waits():
    # Standard input is a pipe that only another Python thread of the same program writes to: the
    # read must release the interpreter lock, or the program never ends.
    code = """
import os, threading, time
read_end, write_end = os.pipe()
os.dup2(read_end, 0)
import _pycorv
def type_later():
    time.sleep(0.2)
    os.write(write_end, b"42\\n")
threading.Thread(target=type_later).start()
print(repr(_pycorv.ConsoleGetNumber("N? ")))
"""
    result = run_python(code, timeout=30)
    assert result.returncode == 0, result.stderr
    assert result.stdout.endswith("42\n")


# ---- The debug window ----

def test_debug_write_and_debugwrite_write_the_same_line(pycorv, corvtest):
    assert pycorv.DebugWrite("first {r}line{/}\n") is True
    assert pycorv.debugwrite("first {r}line{/}\n") is True
    for value in (5, None, "", b"bytes", "\ud800"):  # write nothing, still True
        assert pycorv.DebugWrite(value) is True
        assert pycorv.debugwrite(value) is True
    lines = [line for line in corvtest.DebugWindow()["lines"] if line]
    assert lines[-2:] == ["first line", "first line"]


def test_debug_show_shows_only_for_true(pycorv, corvtest):
    for flag, visible in [(True, True), (1, False), (True, True), (False, False), ("yes", False)]:
        assert pycorv.DebugShow(flag) is True
        corvtest.WaitIdle()
        assert corvtest.DebugWindow()["visible"] is visible, flag


def test_debug_window_keeps_text_of_any_bytes(pycorv, corvtest):
    texts = ["\x00\x01\x1b[31m", "é" * 400, "{{", "{x=99999}{tp=-5}{lbg=}", "\r\r\n\t", "{" * 1000]
    for text in texts:
        assert pycorv.DebugWrite(text) is True
        assert pycorv.debugwrite(text) is True
    # A full line drops the rest of its text up to the next line break.
    assert pycorv.DebugWrite("\nend of bytes\n") is True
    assert "end of bytes" in corvtest.DebugWindow()["lines"]

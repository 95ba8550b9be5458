"""The Python reference, docs/python.md: an entry for every function of the module's method table,
no entry for a function the module does not have, and every code example in it runs headless."""

import os
import re
import types

import pytest

import _pycorv
from conftest import ROOT, run_python

REFERENCE = os.path.join(ROOT, "docs", "python.md")

# An entry is a list item that starts with the function's name and its arguments: - `Name(
ENTRY = re.compile(r"^- `([A-Za-z_]\w*)\(", re.MULTILINE)
# Every function an entry describes: its whole signature in backticks, followed by its result (→), by
# the next signature (, and or) or by a colon; a name merely mentioned in the text is no entry.
SIGNATURE = re.compile(r"`([A-Za-z_]\w*)\([^`]*\)`(?=\s*(?:→|,|and\b|or\b|:|$))", re.MULTILINE)
EXAMPLE = re.compile(r"^```python\n(.*?)^```", re.MULTILINE | re.DOTALL)


def reference_text():
    with open(REFERENCE, encoding="utf-8") as f:
        return f.read()


def documented_names(text):
    """The functions the entries describe: the one an entry starts with, and the further signatures
    of the same list item (an entry may describe a pair such as InputBoxShow and InputBoxHide)."""
    names = set()
    for item in re.split(r"\n(?=- |\n|#)", text):
        if ENTRY.match(item):
            names.add(ENTRY.match(item).group(1))
            names.update(SIGNATURE.findall(item))
    return names


def table_names():
    return {name for name, value in vars(_pycorv).items() if isinstance(value, types.BuiltinFunctionType)}


def test_every_function_of_the_method_table_has_an_entry_and_every_entry_a_function():
    documented, table = documented_names(reference_text()), table_names()
    assert sorted(table - documented) == [], "functions without an entry in docs/python.md"
    assert sorted(documented - table) == [], "entries for functions the module does not have"


def examples():
    """(line, code) of each fenced python block."""
    text = reference_text()
    return [(text.count("\n", 0, match.start()) + 1, match.group(1)) for match in EXAMPLE.finditer(text)]


def test_every_family_shows_an_example():
    families = re.split(r"^## ", reference_text(), flags=re.MULTILINE)[1:]
    without = [family.splitlines()[0] for family in families
               if not family.startswith("Conventions") and EXAMPLE.search(family) is None]
    assert without == []


EXAMPLES = examples()


@pytest.mark.parametrize("line, code", EXAMPLES, ids=[f"line{line}" for line, _ in EXAMPLES])
def test_the_example_runs_headless_and_ends_by_itself(line, code):
    result = run_python(code, env={"CORV_DISPLAY": "headless"}, timeout=60)
    assert result.returncode == 0, f"docs/python.md line {line}:\n{result.stderr}"
    assert "Traceback" not in result.stderr and "Warning" not in result.stderr, result.stderr

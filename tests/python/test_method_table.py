"""The module's method table against the full list of the module's names (data/module_names.txt,
family by family): nothing missing, nothing extra, every name spelt as the list spells it."""

import os
import types

import _pycorv

NAMES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "module_names.txt")

# Names of the list that are still being built, so not yet in the table. Whoever adds them removes
# them here; the last test fails as soon as a name below is in the table.
PENDING = set()


def listed_names():
    """The names of the data file; a name listed twice is an error of the file."""
    with open(NAMES_FILE) as f:
        names = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    repeated = sorted({name for name in names if names.count(name) > 1})
    assert not repeated, f"listed more than once: {repeated}"
    return set(names)


def table_names():
    """The functions of the module's method table, by the name each is registered under."""
    functions = {name: value for name, value in vars(_pycorv).items()
                 if isinstance(value, types.BuiltinFunctionType)}
    assert all(value.__name__ == name for name, value in functions.items())
    return set(functions)


def test_the_method_table_holds_every_listed_name_and_no_other():
    listed, table = listed_names(), table_names()
    assert sorted(listed - table - PENDING) == [], "missing from the method table"
    assert sorted(table - listed) == [], "in the method table but not in the list"


def test_every_pending_name_is_listed_and_still_missing():
    listed, table = listed_names(), table_names()
    assert sorted(PENDING - listed) == [], "pending but not in the list"
    assert sorted(PENDING & table) == [], "now in the method table: remove from PENDING"

"""Python code that a call runs to read its arguments (the number converter of the companion package,
an item's __index__, a property or __getattr__ of a colour, bitmap or option object) can raise. The
first read that fails ends the call there: the call raises that code's own exception, no later read
runs Python code (with that exception pending it would turn into SystemError) and nothing is drawn or
moved. A sweep calls every function of the method table with such objects and a raising converter."""

import json

import numpy as np
import pytest

import _corvtest
import _pycorv
from conftest import run_python
from test_bad_input import SWEEP_SKIP, WAITS_ON_A_LIVE_WINDOW


class Planted(Exception):
    """What every planted hook raises."""


RUNS = []


def planted(what):
    RUNS.append(what)
    raise Planted(what)


class Index:
    """An integer-like object whose index fails."""

    def __index__(self):
        return planted("index")


# Recognised as colour objects by the name of their class.
RaisingColour = type("RgbColor", (), {part: property(lambda self, part=part: planted(part))
                                      for part in ("red", "green", "blue")})


class RaisingBitmap:
    @property
    def _Bitmap__id(self):
        return planted("_Bitmap__id")


class RaisingOptions:
    @property
    def _opt__text(self):
        return planted("_opt__text")


def all_black(window):
    _pycorv.WindowUpdate(window)
    _, _, data = _corvtest.Pixels(window)
    return max(data) == 0


@pytest.mark.parametrize("call, what", [
    (lambda w: _pycorv.WindowDrawPolygon(w, [(10, 10), (Index(), 50), (50, 50)], "red", 1), "index"),
    (lambda w: _pycorv.WindowDrawTriangleFast(w, (Index(), 1), (50, 3), (4, 50), "red", None, 1), "index"),
    (lambda w: _pycorv.WindowSetFgColor(w, RaisingColour()), "red"),
    (lambda w: _pycorv.WindowDrawCircle(w, 50, 50, 20, RaisingColour(), False), "red"),
    (lambda w: _pycorv.WindowDrawCircle(w, 50, 50, 20, "red", False, gradientcolor=RaisingColour()), "red"),
    (lambda w: _corvtest.ConvertCorvColor(RaisingColour()), "red"),   # the colour tools' reader
    (lambda w: _pycorv.WindowDisplayBitmap(w, RaisingBitmap()), "_Bitmap__id"),
    (lambda w: _pycorv.WindowDisplayBitmap(w, np.full((4, 4, 3), 255, np.uint8), RaisingOptions()),
     "_opt__text"),
    (lambda w: _pycorv.NewWindow("not made", RaisingOptions()), "_opt__text"),
], ids=["index in a point list", "index in a Fast point", "colour object", "drawing colour object",
        "keyword colour object", "validated colour object", "bitmap id", "option object of a picture",
        "option object of a new window"])
def test_a_failing_read_ends_the_call_with_its_own_exception(w, call, what):
    RUNS.clear()
    windows_before = _corvtest.ListWindows()
    with pytest.raises(Planted) as raised:
        call(w)
    assert str(raised.value) == what
    assert RUNS == [what]                  # no read ran Python code after the first one failed
    assert all_black(w)                    # nothing drawn
    assert _corvtest.ListWindows() == windows_before


def test_an_attribute_an_object_lacks_is_still_only_absent(w):
    class NoColour:
        pass
    NoColour.__name__ = "RgbColor"
    _pycorv.WindowDrawCircle(w, 50, 50, 20, NoColour(), False)   # components read as 0: drawn black
    assert _corvtest.ConvertRgbColor((9, 9, 9), NoColour()) == (0, 0, 0)
    with pytest.raises(AttributeError, match="Could not find Bitmap"):
        _pycorv.WindowDisplayBitmap(w, object())


CONVERTER = """
import json, _pycorv, _corvtest
w = _pycorv.NewWindow("converter", width=200, height=150)
_pycorv.WindowCls(w, "black")
runs = []
def conv(value):
    runs.append(value)
    raise ValueError("conv")
_pycorv.SysSubmitTypes(None, None, -1)      # every int is a number of the sample's type
_pycorv.SysSetEventCallback(conv)
def outcome(call):
    runs.clear()
    try:
        call()
        error = None
    except Exception as e:
        error = f"{type(e).__name__}: {e}"
    _pycorv.WindowUpdate(w)
    _, _, data = _corvtest.Pixels(w)
    return [error, len(runs), max(data) == 0]
print(json.dumps({
    "DevSetLocation": outcome(lambda: _pycorv.DevSetLocation(5, 5)),
    "radius": outcome(lambda: _pycorv.WindowDrawCircle(w, 100.5, 75.5, 30, "red", False)),
    "line end": outcome(lambda: _pycorv.WindowDrawLine(w, 10.5, 10.5, 100, 100, "red")),
    "pen size keyword": outcome(lambda: _pycorv.WindowDrawCircle(w, 100.5, 75.5, 30.5, "red", False,
                                                                 pensize=3)),
    "two keywords": outcome(lambda: _pycorv.WindowDrawCircle(w, 100.5, 75.5, 30.5, "red", False,
                                                             pensize=3, opacity=100)),
}))
"""


def test_a_raising_converter_ends_the_call_at_the_first_number():
    result = run_python(CONVERTER, timeout=60)
    assert result.returncode == 0, result.stderr
    outcomes = json.loads(result.stdout.strip().splitlines()[-1])
    assert outcomes == {name: ["ValueError: conv", 1, True] for name in outcomes}


# Every function, called with numbers that go through a raising converter and with objects whose
# reads raise, in the places where functions take numbers, points, colours, bitmaps and option objects.
SWEEP = """
import json, sys, warnings
import numpy as np
import _pycorv, _corvtest

warnings.simplefilter("ignore")
skip = set(json.loads(sys.argv[1]))
waits = set(json.loads(sys.argv[2]))

class Planted(Exception):
    pass

runs = []
def planted(what):
    error = Planted(what)
    runs.append(error)
    raise error

class Index:
    def __index__(self):
        return planted("index")
    def __float__(self):
        return planted("float")

class Attributes:
    def __getattr__(self, name):
        return planted("attribute " + name)

Colour = type("RgbColor", (), {part: property(lambda self, part=part: planted(part))
                               for part in ("red", "green", "blue")})

live = _pycorv.NewWindow("sweep", width=200, height=150)
_pycorv.SysSubmitTypes(None, None, -1)
_pycorv.SysSetEventCallback(lambda value: planted("converter"))

functions = sorted(name for name in dir(_pycorv)
                   if type(getattr(_pycorv, name)).__name__ == "builtin_function_or_method" and name not in skip)
values = [5, Index(), Attributes(), Colour(), [Index(), Index()], (Index(), 2), [(1, 2), (Index(), 3), (4, 5)],
          np.array([Index()] * 3, dtype=object)]
calls = []
for v in values:
    calls += [((v,) * n, {}) for n in (1, 2, 4)]
    calls += [((live,) + (v,) * n, {}) for n in (1, 3, 8)]
    calls += [((live, 1.5, 1.5) + (v,) * n, {}) for n in (1, 4)]
    calls += [((live, "text", 1.5, 1.5, 1.5), {"pensize": v, "at": (1.5, v), "bgcolor": v})]
problems = []
for name in functions:
    function = getattr(_pycorv, name)
    for args, keywords in calls:
        if name in waits and args and args[0] is live:
            continue
        sys.stderr.write(f"{name}{args!r:.80}\\n")
        sys.stderr.flush()
        before = len(runs)
        try:
            function(*args, **keywords)
            failure = None
        except Exception as error:
            failure = error
        call = f"{name}{args!r:.60}"
        if isinstance(failure, SystemError):
            problems.append(f"{call}: SystemError {failure}")
        elif len(runs) > before + 1:
            problems.append(f"{call}: {len(runs) - before} reads ran Python code after one failed")
        elif len(runs) > before and failure is not runs[before]:
            problems.append(f"{call}: a failed read gave {type(failure).__name__}: {failure}")
print(json.dumps({"functions": len(functions), "problems": problems}))
"""

# Functions that install the converter or the event callback: the sweep keeps its own.
SWEEP_SKIP_HERE = {"SysSubmitTypes", "SysSetEventCallback", "SetEventCallback", "RemoveEventCallback"}


def test_no_function_runs_python_code_after_a_failed_read():
    code = (SWEEP.replace("sys.argv[1]", repr(json.dumps(sorted(set(SWEEP_SKIP) | SWEEP_SKIP_HERE))))
            .replace("sys.argv[2]", repr(json.dumps(sorted(WAITS_ON_A_LIVE_WINDOW)))))
    result = run_python(code, timeout=900)
    last_call = result.stderr.strip().splitlines()[-1:] if result.stderr else []
    assert result.returncode == 0, f"the sweep ended with {result.returncode} at {last_call}"
    report = json.loads(result.stdout.strip().splitlines()[-1])
    assert report["functions"] > 250
    assert report["problems"] == []

"""Bad input never crashes the module: every function of its method table, called with no arguments,
too many, wrong types, None, huge ints and NaN, with the ids of nothing, of a live window and of a
destroyed window, and places at the ends of the int range, returns a value or raises an ordinary
Python exception. The sweep reads the method table itself, so functions added later are covered too.
A long run of failing calls keeps the process size flat."""

import json

from conftest import run_python

# Functions that wait for a person (console input, modal dialogs without scripted answers) cannot
# be swept with arbitrary input; a family that adds such a function lists it here with the reason.
SWEEP_SKIP = {
    "GetEvent": "waits for the next event of any window; nothing raises one in the sweep",
    "GetEventTrue": "waits for the next event of any window; nothing raises one in the sweep",
    "WaitCloseAny": "waits until one of the open windows closes",
    "WaitPending": "waits until the open windows close",
    # True and 1 name the sweep's live window, where these wait for typed input or a press; their
    # bad input is covered in test_window_settings.py.
    "WinConsoleGetNumber": "waits for a number typed into the window",
    "WinConsoleGetFloat": "waits for a number typed into the window",
    "WindowExitButton": "waits until its button is pressed",
    "ImgViewWaitforCloseAll": "waits until the image views the sweep opened close",
    "ImgViewWaitforCloseAny": "waits until one of the image views the sweep opened closes",
}

# Functions that take any arguments and ignore them.
IGNORES_ARGUMENTS = {"Canceled"}

# Functions that wait for the next event when given a live window (nothing raises one in the sweep).
WAITS_ON_A_LIVE_WINDOW = {"WindowGetEvent"}

SWEEP = """
import json, math, sys
import numpy as np
import _pycorv, _corvtest
from pycorv_standin import Bitmap, Options, PeekEvent, RgbColor

skip = set(json.loads(sys.argv[1]))
ignores = set(json.loads(sys.argv[2]))
waits = set(json.loads(sys.argv[3]))
live = _pycorv.NewWindow("sweep", width=200, height=150)
closed = _pycorv.NewWindow("closed", width=200, height=150)
assert _corvtest.DestroyWindow(closed)
functions = sorted(name for name in dir(_pycorv)
                   if type(getattr(_pycorv, name)).__name__ == "builtin_function_or_method" and name not in skip)
values = [None, 2**70, -2**70, 2**31, -1, 0, math.nan, math.inf, "", "x" * 5000, "\\ud800", b"x", [], (),
          [1, 2, 3], (1.5, "a"), {}, object(), Options("Title(x)"), Options(5), RgbColor(1, 2, 3),
          RgbColor("r", None, []), Bitmap(1), PeekEvent(), np.array([]), np.array([[1, 2], [3, 4]]),
          np.int64(5), np.float32(math.nan), True]
calls = [()] + [(v,) for v in values] + [(v, v) for v in values] + [(10**6, v, v, v) for v in values]
calls += [(closed,) + (v,) * n for v in values for n in (0, 3, 8)]
live_calls = [(live,)] + [(live,) + (v,) * n for v in values for n in (1, 3, 8)]
problems = []
for name in functions:
    function = getattr(_pycorv, name)
    for args in calls + (live_calls if name not in waits else []) + [tuple(range(25))]:
        sys.stderr.write(f"{name}{args!r:.80}\\n")
        sys.stderr.flush()
        try:
            function(*args)
        except SystemError as error:
            problems.append(f"{name}: SystemError {error}")
        except Exception as error:
            if len(args) == 25 and name not in ignores:
                ok = (isinstance(error, LookupError) and "() - Parse returned fail. --> " in str(error)) or \\
                     (isinstance(error, TypeError) and "takes exactly one argument" in str(error)) or \\
                     (isinstance(error, TypeError) and "expected at most" in str(error))
                if not ok:
                    problems.append(f"{name}: too many arguments gave {type(error).__name__}: {error}")
        else:
            if len(args) == 25 and name not in ignores:
                problems.append(f"{name}: accepted 25 arguments")
    try:
        function(x=1)  # keywords where none are taken: CPython's TypeError, or a warning
    except SystemError as error:
        problems.append(f"{name}: SystemError {error}")
    except Exception:
        pass
# Places near either end of the int range, as numbers and as the place keywords, with windows open
# (so a parent's screen origin is not 0): a place combined with an origin, a pad or a neighbour's
# size stays in range. (This sweep is too long for the sanitized module; the sums the engine makes
# with numbers at the ends of the range are checked there by the test below.)
for name in functions:
    if name in waits:
        continue
    function = getattr(_pycorv, name)
    for v in (2**31 - 1, -2**31):
        for args in ((live, v, v, v, v), (live, "t", v, v, 100), (Options("x"),), ()):
            sys.stderr.write(f"{name}{args!r:.80} at {v}\\n")
            sys.stderr.flush()
            try:
                function(*args, at=(v, v), padx=v, pady=v, arrowbox=True, label="x")
            except SystemError as error:
                problems.append(f"{name}: SystemError {error}")
            except Exception:
                pass
print(json.dumps({"functions": functions, "problems": problems}))
"""


def test_every_function_survives_bad_input():
    result = run_python(SWEEP.replace("sys.argv[1]", repr(json.dumps(sorted(SWEEP_SKIP))))
                        .replace("sys.argv[2]", repr(json.dumps(sorted(IGNORES_ARGUMENTS))))
                        .replace("sys.argv[3]", repr(json.dumps(sorted(WAITS_ON_A_LIVE_WINDOW)))), timeout=900)
    last_call = result.stderr.strip().splitlines()[-1:] if result.stderr else []
    assert result.returncode == 0, f"the sweep ended with {result.returncode} at {last_call}"
    report = json.loads(result.stdout.strip().splitlines()[-1])
    assert {"SetDebug", "SetDebugStr", "Canceled", "NewWindow", "WindowWrite", "WindowDrawCircle"} <= \
        set(report["functions"])
    assert report["problems"] == []


# Numbers at the ends of the int range where the engine adds to them: a window's size plus its frame,
# a pen width plus one, a line gap, an indent or the write position plus a line. Each sum stays in
# range (the sanitized run stops at any overflow), a window beyond the size limit is made at the
# limit, and the text cursor moves on from where it was instead of wrapping round.
EXTREME_NUMBERS = """
import json, math
import _pycorv, _corvtest
from pycorv_standin import Options

big = 2**31 - 1
problems = []
for title, args, keywords in [("int", (), {"width": big, "height": 80}),
                              ("float", (), {"width": 1e10, "height": 80}),
                              ("inf", (), {"width": math.inf, "height": 80}),
                              ("option", (Options("SizeX=2147483648"),), {})]:
    size = _pycorv.WindowGetWindowSize(_pycorv.NewWindow(title, *args, **keywords))
    if size[0] != 32767:
        problems.append(f"{title}: a window of {size}")
w = _pycorv.NewWindow("extremes", width=200, height=150)
_pycorv.WindowDrawLineFast(w, 0, 0, 50, 50, "red", big)
_pycorv.WindowDrawFilledCircleFast(w, 50, 40, 10, "red", "blue", big)
_pycorv.WindowDrawFilledRectangleFast(w, 5, 5, 10, 10, "red", "blue", big)
_pycorv.WindowSetPenSize(w, 1)

def cursor_after(text, setting, value, start=(0, 0)):
    _pycorv.WindowCls(w)
    _pycorv.WindowSetWritePos(w, *start)
    setting(w, value)
    _pycorv.WindowWrite(w, text)
    at = _corvtest.WindowState(w)["cursor"]
    setting(w, 0)
    return at

# The write position is kept within a range far past any window; writing never takes it further.
_pycorv.WindowSetWritePos(w, big, big)
reach = _corvtest.WindowState(w)["cursor"][0]
cases = [("a\\nb", _pycorv.WindowSetWritePadding, big, (0, 0)),
         ("a\\nb\\nc", _pycorv.WindowSetWriteIndent, big, (0, 0))]
cases += [(text, _pycorv.WindowSetWriteIndent, 0, start) for text in ("a\\nb", "a" * 50, "\\n" * 5)
          for start in [(big, big), (-big - 1, -big - 1), (big, 0), (0, big)]]
for text, setting, value, start in cases:
    x, y = cursor_after(text, setting, value, start)
    if not (abs(x) <= reach and abs(y) <= reach):
        problems.append(f"{setting.__name__}({value}) from {start}: {text!r} took the cursor to {x, y}")
print(json.dumps(problems))
"""


def test_numbers_at_the_ends_of_the_int_range_stay_in_range():
    result = run_python(EXTREME_NUMBERS, timeout=300)
    assert result.returncode == 0, result.stderr[-3000:]
    assert json.loads(result.stdout.strip().splitlines()[-1]) == []


FAILING_CALLS = """
import warnings
import _pycorv, _corvtest
from process_size import growth_kb

warnings.simplefilter("ignore", AttributeError)
window = _pycorv.NewWindow("leaks", width=200, height=150)
circle = ("DrawCircle", "(id,iX,iY,radius,color,open/closed)", 6, None)
calls = [
    lambda: _corvtest.DispatchProbe(circle, "echo", ()),
    lambda: _corvtest.DispatchProbe(circle, "echo", tuple(range(20))),
    lambda: _corvtest.DispatchProbe(("SetPenSize", "(id)", 1, 0), "echo", (10**6,)),
    lambda: _corvtest.DispatchProbe(("Worker", "()", 0, None), "throw", ()),
    lambda: _corvtest.DispatchProbe(("Worker", "()", 0, None), "cpp", ()),
    lambda: _corvtest.ControlCall("InputBoxSetMin", "echo", (1,)),
    lambda: _corvtest.ConvertCorvColor((1, 2)),
    lambda: _corvtest.Keywords(nosuch=1, font=[1], title="x" * 400, size="big"),
    lambda: _corvtest.DirectProbe(("GetColor", "parse", "(color string)", 1), "echo", ()),
    lambda: _pycorv.WindowDrawCircle(window, "x", 1, 2, "red", False, opacity=50, nosuch=1),
    lambda: _pycorv.WindowWrite(window, 5, font="Arial,20"),
    lambda: _pycorv.WindowCls(window, "nothing,nowhere"),
    lambda: _pycorv.WindowUpdate(10**6),
]

def escalated():
    with warnings.catch_warnings():
        warnings.simplefilter("error", AttributeError)
        _corvtest.Keywords(nosuch=1)

calls.append(escalated)

def bad_debug_levels():
    _pycorv.SetDebug("not a level")
    _pycorv.SetDebugStr(5)

print(growth_kb(calls, after_each=bad_debug_levels))
"""


def test_failing_calls_keep_the_process_size_flat():
    result = run_python(FAILING_CALLS, timeout=300)
    assert result.returncode == 0, result.stderr
    growth_kb = int(result.stdout.strip().splitlines()[-1])
    assert growth_kb < 1024

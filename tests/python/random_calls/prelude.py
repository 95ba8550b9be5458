# ---- The run-time of a random-call replay script: its source is copied to the head of each script,
# so a script runs by hand with only the built modules on the path:
#   PYTHONPATH=build/python CORV_DISPLAY=headless /usr/bin/python3.11 replay.py
# Every call goes through call() (or wait(), for the calls that wait for a close or an event), which
# writes "[call N]" on standard error before it, swallows ordinary exceptions, and reports a
# SystemError as "RANDOM-CALLS SystemError". A wait gets a helper thread that does what ends it (the
# documented way: closes the view, destroys the window, starts the frame events...) until it
# returns; one still waiting after STUCK_S seconds of that is reported as "RANDOM-CALLS STUCK" and
# the process ends. Everything done ends with "RANDOM-CALLS DONE".
import faulthandler, math, os, signal, struct, sys, tempfile, threading, time, warnings, zlib
import numpy as np
import _pycorv as C
import _corvtest as T

faulthandler.enable(all_threads=True)
faulthandler.register(signal.SIGUSR1, all_threads=True)
nan, inf = math.nan, math.inf
STUCK_S = float(os.environ.get("RANDOM_CALLS_STUCK_S", "20"))
warnings.simplefilter("ignore", SyntaxWarning)
_threads = []


def say(text):
    sys.stderr.write(text + "\n")
    sys.stderr.flush()


def _report_system_error(where, error):
    say(f"RANDOM-CALLS SystemError at call {where}: {error!r}")


def _unraisable(info, _default=sys.unraisablehook):
    if info.exc_type is not None and issubclass(info.exc_type, SystemError):
        say(f"RANDOM-CALLS SystemError in a callback: {info.exc_value!r}")
    _default(info)


sys.unraisablehook = _unraisable


def call(n, function):
    say(f"[call {n}]")
    began = time.monotonic()
    try:
        return function()
    except SystemError as error:
        _report_system_error(n, error)
    except BaseException:  # anything else a hostile call can raise is an answer
        pass
    finally:
        if time.monotonic() - began > 5 and type(n) is int:
            say(f"[call {n} took {time.monotonic() - began:.1f} s]")
    return None


def wait(n, function, wake, what):
    """call() for a call that waits; wake() runs every 20 ms on a helper thread until it returns."""
    done = threading.Event()

    def waker():
        end = time.monotonic() + STUCK_S
        while not done.wait(0.02):
            if time.monotonic() > end:
                say(f"RANDOM-CALLS STUCK at call {n}: still waiting {STUCK_S:.0f} s after {what} began")
                try:
                    every = T.ListWindows()
                    shown = [(w["title"], w["className"], T.HandleRect(w["hwnd"]),
                              [c["title"] for c in every if c["parent"] == w["hwnd"]][:6])
                             for w in every if w["depth"] == 0 and w["visible"]]
                    say(f"windows shown: {shown}")
                except BaseException:
                    pass
                faulthandler.dump_traceback(all_threads=True)
                os._exit(70)
            try:
                wake()
            except BaseException:
                pass

    helper = threading.Thread(target=waker, daemon=True)
    helper.start()
    try:
        return call(n, function)
    finally:
        done.set()
        helper.join()


def single(function):
    """A callback that is not entered again while it runs (as the reference advises for callbacks
    that open windows): a nested event skips it."""
    running = threading.local()

    def guarded(*args):
        if getattr(running, "on", False):
            return None
        running.on = True
        try:
            return function(*args)
        finally:
            running.on = False
    return guarded


if os.environ.get("RANDOM_CALLS_SINGLE_CALLBACKS"):
    # For telling faults apart: every event callback is kept from being entered again, as a module
    # that never re-enters its callback would do, without changing the sequence.
    _set_event_callback = C.SetEventCallback
    C.SetEventCallback = lambda *args: _set_event_callback(*[single(a) if callable(a) else a for a in args])


# A turtle's speed (command 4) is a pause after each step, in milliseconds: a sequence that asks for
# days would wait days, as a program would. Pauses are kept short.
_turtle_value = C.WinTurtleGenMixedValue


def _turtle_value_with_short_pauses(*args, **keywords):
    numbers = (int, float, np.integer, np.floating)
    if (len(args) >= 3 and isinstance(args[1], numbers) and not isinstance(args[1], bool) and args[1] == 4
            and isinstance(args[2], numbers) and math.isfinite(args[2]) and args[2] > 20):
        args = (args[0], args[1], 20) + args[3:]
    return _turtle_value(*args, **keywords)


C.WinTurtleGenMixedValue = _turtle_value_with_short_pauses


# A number converter whose calls read numbers is called again by each of them, at every level: a
# recursion of the program's own that branches without end. It is kept from being entered again,
# as a program's converter would be.
_set_converter = C.SysSetEventCallback
C.SysSetEventCallback = lambda *args, **keywords: _set_converter(
    *[single(a) if callable(a) else a for a in args], **keywords)


if os.environ.get("RANDOM_CALLS_NO_CONVERTER"):
    # For telling faults apart: no number converter is handed over (the calls still run).
    C.SysSetEventCallback = lambda *args, **keywords: 0


def gui():
    """Whether this runs on the toolkit's GUI thread (a thread Python did not start)."""
    return isinstance(threading.current_thread(), threading._DummyThread)


def start(n, body):
    say(f"[call {n}] thread")
    thread = threading.Thread(target=body, daemon=True)
    _threads.append(thread)
    thread.start()


def finish():
    for thread in _threads:
        thread.join()
    say("RANDOM-CALLS DONE")


def handle(window):
    """The handle of a window id, for the test driver's clicks and keys (LookupError for none)."""
    if type(window) is bool:  # True and False are the ids 1 and 0 to the module
        window = int(window)
    found = T.WindowHandle(window) if type(window) is int else None
    if found is None:
        raise LookupError(window)
    return found


def press_close(window):
    handle(window)
    return T.PressClose(int(window))


def destroy(window):
    handle(window)
    return T.DestroyWindow(int(window))


def item(value, index):
    try:
        return value[index]
    except BaseException:
        return None


def halves(window):
    return item(call("halves", lambda: C.WindowGetWindowPointer(window)), slice(0, 2)) or [0, 0]


def wake_events():
    C.VSyncStartThread()


def wake_close_any():
    # A closed image view ends the wait, and so does a new window (made only while none is open).
    # No number is passed: a converter handed over by SysSubmitTypes may refuse every number.
    if C.ImgViewWindowWindowCount("wake") > 0:
        C.ImgViewCloseAll("wake")
    else:
        C.NewWindow("wake")


def wake_views_closed():
    # Every image view closed. The event callback goes first, as for wake_all_closed: one that opens
    # a view at every event answers each close with a new view.
    C.RemoveEventCallback()
    C.ImgViewCloseAll("wake")


def wake_all_closed(count=[0]):
    # Every window of the program closed: by its close box, and past a second by the toolkit (the
    # windows, the further dev panels, which have no close box; the debug window, the please-wait
    # window and the colour selectors of their own hidden, the image views closed; the dev panel,
    # which a wait begun with no window but it waits for, by a click on its close mark). The event
    # callback goes first: one that opens a window at every event would keep the wait going for ever.
    count[0] += 1
    C.RemoveEventCallback()
    for window in T.ListWindows():
        if window["depth"] == 0 and window["visible"]:
            T.PressCloseHandle(window["hwnd"])
    if count[0] > 50:
        C.DebugShow(False)
        C.ClosePleaseWait()
        C.ImgViewCloseAll("wake")
        for ident in range(1, 2000):
            if T.WindowHandle(ident) is not None:
                T.DestroyWindow(ident)
            if T.DevPanelHandle(ident) is not None:
                T.DestroyDevPanel(ident)
            for close in (lambda: C.ColorSelector_Hide(ident, True), lambda: C.ImgBeforeAfterCloseWindow(ident)):
                try:
                    close()
                except BaseException:
                    pass
        try:
            C.DevSetLocation(0, 0)  # a panel the program put off the screen takes no click
        except BaseException:
            pass
        for window in T.ListWindows():
            if window["depth"] == 0 and window["visible"] and window["title"] == "Dev Controls Window":
                _, _, width, height = T.HandleRect(window["hwnd"])
                for x in range(width - 3, max(width - 40, 0), -4):  # the mark is near the bar's right end
                    T.Click(window["hwnd"], x, min(8, height - 1))  # a panel can be made 1 pixel high


class Opt:  # an option object of the companion package
    def __init__(self, text):
        self._opt__text = text


class RgbColor:  # a colour object of the companion package
    def __init__(self, red, green, blue):
        self.red, self.green, self.blue = red, green, blue


class Bitmap:  # a bitmap object of the companion package (its id is kept as _Bitmap__id)
    def __init__(self, ident):
        self.__id = ident


Peek = type("__typePeekEvent", (), {})


class Bad:
    """Every conversion raises."""
    def __index__(self): raise ValueError("index")
    def __int__(self): raise ValueError("int")
    def __float__(self): raise ValueError("float")
    def __len__(self): raise ValueError("len")
    def __getitem__(self, i): raise ValueError("item")
    def __iter__(self): raise ValueError("iter")
    def __bool__(self): raise ValueError("bool")
    def __str__(self): raise ValueError("str")


class Hook:
    """Every conversion first calls back into the module, then answers 3."""
    def __init__(self, action): self.action = action
    def _run(self):
        try:
            self.action()
        except Exception:
            pass
    def __index__(self): self._run(); return 3
    def __float__(self): self._run(); return 3.0
    def __len__(self): self._run(); return 3
    def __getitem__(self, i):
        self._run()
        if i >= 3: raise IndexError(i)
        return 3
    def __bool__(self): self._run(); return True


class Liar:
    """A sequence whose length promises more items than it has."""
    def __len__(self): return 10**6
    def __getitem__(self, i):
        if i >= 2: raise IndexError(i)
        return 7


class IntSub(int): pass
class FloatSub(float): pass
class StrSub(str): pass


def _png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def _bmp(width, height):
    stride = (width * 3 + 3) & ~3
    size = 54 + stride * height
    return (b"BM" + struct.pack("<IHHI", size, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, width, height,
            1, 24, 0, stride * height, 2835, 2835, 0, 0) + bytes([40, 90, 200] * width + [0] * (stride - 3 * width)) * height)


def _files():
    folder = tempfile.mkdtemp(prefix="random-calls-")
    contents = {
        "png": _png(8, 6, [bytes([200, 30, 30] * 8)] * 6),
        "bmp": _bmp(7, 5),
        "huge.png": _png(70000, 70000, [])[:33] + b"\0" * 8,
        "short.bmp": _bmp(40, 40)[:80],
        "fake.jpg": b"\xff\xd8\xff\xe0\0\x10JFIF\0" + b"\xff" * 40,
        "empty.png": b"",
        "text.png": b"not a picture at all\n" * 3,
        "defaults.ini": b"FileType=Defaults\nCls=\"navy,black\"\nWindowTitle=\"x\"\nWinUpdateTimerMs=1\n"
                        b"WinGradient=1,2,-3,99999999999\nDevWindowYOffset=-2147483648\n/* open",
    }
    paths = {}
    for name, data in contents.items():
        paths[name] = os.path.join(folder, name)
        with open(paths[name], "wb") as file:
            file.write(data)
    paths["folder"] = folder
    paths["missing"] = os.path.join(folder, "missing.png")
    return paths


F = _files()
# ---- end of the run-time; the calls follow.

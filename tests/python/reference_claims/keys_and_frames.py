"""Claims of docs/python.md on keys, pictures read back or saved, the banner at import, the frame
flag of the vsync calls, the events the event callback is not called for and the closes that end
WaitCloseAny: one row per claim, as in test_reference_claims.py."""

import os
import pty
import re
import subprocess
import sys
import tempfile

import _pycorv as corv
from conftest import MODULE_DIR, TEST_DIR, run_python
from claim_helpers import in_own_program, on_a_display


# ---- Keys ----

# Each key pressed on the canvas of a window that has the keyboard: the events it raised (the
# event callback's calls) and EventPending after it.
KEYS_IN_A_WINDOW = """
import re, time
VK = {"Left": 0x25, "Up": 0x26, "Right": 0x27, "Down": 0x28, "F1": 0x70, "F10": 0x79, "Home": 0x24,
      "End": 0x23, "Page_Up": 0x21, "Page_Down": 0x22, "Insert": 0x2D, "Delete": 0x2E, "Shift": 0x10,
      "Control": 0x11, "a": 0x41, "7": 0x37, "space": 0x20, "Return": 0x0D, "Tab": 0x09, "Escape": 0x1B}
w = corv.NewWindow("keys", width=300, height=200)
seen = []
corv.SetEventCallback(lambda: seen.append(1))
_corvtest.Click(_corvtest.WindowHandle(w), 150, 100)
_corvtest.WaitIdle()
time.sleep(0.2)
corv.EventPending()
raised = {}
for name, vk in VK.items():
    before = len(seen)
    _corvtest.PressKey(vk)
    _corvtest.WaitIdle()
    time.sleep(0.1)
    raised[name] = (len(seen) - before, corv.EventPending())
names = [n for n in dir(corv) if re.search("key|char|typed", n, re.I)]
print((names, sorted(n for n, r in raised.items() if r == (0, False)),
       sorted(n for n, r in raised.items() if r == (1, True))))
"""

NOT_A_CHARACTER = ["Control", "Delete", "Down", "End", "F1", "F10", "Home", "Insert", "Left", "Page_Down",
                   "Page_Up", "Right", "Shift", "Up"]
CHARACTERS = ["7", "Escape", "Return", "Tab", "a", "space"]


# The same on an X server, with the keys as the server sends them, and Alt+F4 at the end.
KEYS_ON_A_DISPLAY = """
import time
w = corv.NewWindow("keys", width=300, height=200)
corv.WindowCls(w, "black")
corv.WindowUpdate(w)
hwnd = _corvtest.WindowHandle(w)
seen = []
corv.SetEventCallback(lambda: seen.append(1))
_corvtest.XFlush(hwnd)
_corvtest.XClick(*_corvtest.XClientPoint(hwnd, 150, 100))
for _ in range(100):
    if _corvtest.XHasKeyboard(hwnd):
        break
    time.sleep(0.05)
time.sleep(0.3)
corv.EventPending()
quiet, raising = [], []
for key in ("Left", "Up", "Right", "Down", "F1", "Home", "Page_Up", "Delete", "Shift_L", "a", "space",
            "Return", "Escape"):
    before = len(seen)
    _corvtest.XPressKey(key)
    time.sleep(0.3)
    (quiet if (len(seen) - before, corv.EventPending()) == (0, False) else raising).append(key)
_corvtest.XPressKey("Alt_L+F4")
for _ in range(40):
    if corv.WindowClosing(w):
        break
    time.sleep(0.05)
print((quiet, raising, corv.WindowClosing(w)))
"""


# Where keys reach the program: a slider, a button and a combo box with the focus, an input box.
KEYS_TO_CONTROLS = """
import time
w = corv.NewWindow("controls", width=600, height=400)
corv.WindowCls(w, "black")
def focus(control, x=2, y=2):
    _corvtest.Click(_corvtest.ControlHandle(control), x, y)
    _corvtest.WaitIdle()
def press(vk):
    _corvtest.PressKey(vk)
    _corvtest.WaitIdle()
slider = corv.WindowNewSlider(w, "s", 10, 10, 200, range=(0, 1000))
focus(slider)
corv.SliderSetPos(slider, 500)
corv.SliderMoved(slider)
steps = []
for vk in (0x27, 0x28, 0x25, 0x26, 0x21, 0x22, 0x24, 0x23):   # Right Down Left Up PgUp PgDn Home End
    press(vk)
    steps.append((corv.SliderGetPos(slider), corv.SliderMoved(slider)))
button = corv.WindowNewButton(w, "Go", 10, 300)
focus(button, 5, 5)
corv.ButtonPressed(button), corv.ButtonUnpressed(button)
presses = []
for vk in (0x20, 0x0D, 0x25):                                  # Space Return Left
    press(vk)
    presses.append((corv.ButtonPressed(button), corv.ButtonUnpressed(button)))
combo = corv.WindowNewCombobox(w, 300, 10, "a\\nb\\nc")
focus(combo, 5, 5)
press(0x1B)
corv.ComboboxItemSelected(combo)
picks = []
for vk in (0x28, 0x28, 0x26):                                  # Down Down Up
    press(vk)
    picks.append((corv.ComboboxGetSelection(combo), corv.ComboboxItemSelected(combo)))
box = corv.WindowNewInputBox(w, 300, 300, 200)
focus(box, 5, 5)
_corvtest.TypeText("hi 7")
_corvtest.WaitIdle()
print((steps, presses, picks, corv.InputBoxGetText(box)))
"""


def console_readers():
    """ConsoleGetNumber and Python's input() read lines from the standard input (here a file)."""
    with tempfile.TemporaryFile("w+") as typed:
        typed.write("7\nhello\n")
        typed.seek(0)
        done = run_python("import _pycorv as corv\nn = corv.ConsoleGetNumber()\n"
                          "print((n, input(), corv.Canceled()))", stdin=typed)
    assert done.returncode == 0, done.stderr
    return done.stdout.strip().splitlines()[-1]


# ---- Pictures ----

def picture_read_and_save_calls():
    """The module's names that would save or read back a picture, and BitmapGetMemory given a
    window id."""
    names = [n for n in dir(corv) if callable(getattr(corv, n))]
    saving = [n for n in names if re.search("save|snapshot|screenshot|export|png|jpe?g|tofile", n, re.I)]
    reading = [n for n in names
               if re.search("pixel|memory|capture|grab|readback|getbitmap|getimage|copywindow", n, re.I)]
    window = corv.NewWindow("read back", width=40, height=30)
    try:
        corv.BitmapGetMemory(window)
        refused = "taken"
    except IndexError:
        refused = "IndexError"
    return saving, reading, refused


def bitmap_memory_to_rgb_rows():
    """A PNG read with ReadImageFile: BitmapGetMemory(b)[::-1, :, ::-1] is the picture as written
    (top row first, red-green-blue)."""
    import struct
    import zlib
    import numpy as np
    picture = np.zeros((4, 6, 3), np.uint8)
    picture[0, 0] = (255, 0, 0)
    picture[1, 2] = (10, 20, 30)
    picture[3, 5] = (0, 0, 255)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + picture[y].tobytes() for y in range(4))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "p.png")
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 6, 4, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
        bitmap = corv.ReadImageFile(path)
    return bool(np.array_equal(corv.BitmapGetMemory(bitmap)[::-1, :, ::-1], picture))


# ---- The banner at import ----

PRINTS_AFTER_IMPORT = "import _pycorv as corv\nprint('MINE', flush=True)\n"

QUIET_IMPORT = """
import os, sys
sys.stdout.flush()
saved = os.dup(1)
null = os.open(os.devnull, os.O_WRONLY)
os.dup2(null, 1)
os.close(null)
import _pycorv as corv
os.dup2(saved, 1)
os.close(saved)
print("MINE", flush=True)
corv.ConsoleWrite("{cyan}Hi{}\\n")
"""


def child_environment():
    return dict(os.environ, CORV_DISPLAY="headless", PYTHONPATH=os.pathsep.join([MODULE_DIR, TEST_DIR]))


def on_a_terminal(code, stdout_too=True):
    """What a program writes with its standard input (and output, unless stdout_too is False: then a
    pipe) on a pseudo-terminal: the raw bytes as text."""
    main, side = pty.openpty()
    try:
        child = subprocess.Popen([sys.executable, "-c", code], env=child_environment(), stdin=side,
                                 stdout=side if stdout_too else subprocess.PIPE, stderr=subprocess.DEVNULL)
    finally:
        os.close(side)
    if not stdout_too:
        out = child.communicate(timeout=60)[0]
        os.close(main)
        return out.decode()
    out = b""
    while True:
        try:
            chunk = os.read(main, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.close(main)
    child.wait(timeout=60)
    return out.decode()


def plain(text):
    """Text without the title and colour sequences, with the terminal's line ends as \\n."""
    text = re.sub("\x1b\\][^\x07]*\x07", "", text)
    return re.sub("\x1b\\[[0-9;]*m", "", text).replace("\r\n", "\n")


BANNER = "Corvane Console Mode Started. Corvane Library version 1.24 (64-bit).\n\n"


def banner_at_import():
    """On a terminal: the title set, the banner's text, its first sentence bright green. With stdin
    alone a terminal: the banner in the pipe. Neither: nothing. Stdout sent to /dev/null while
    importing: nothing, and the console colours still work afterwards."""
    terminal = on_a_terminal(PRINTS_AFTER_IMPORT)
    title = re.findall("\x1b\\]0;([^\x07]*)\x07", terminal)
    green = "\x1b[0;92;49mCorvane Console Mode Started. \x1b[0;39;49mCorvane Library" in terminal
    input_only = on_a_terminal(PRINTS_AFTER_IMPORT, stdout_too=False)
    neither = run_python(PRINTS_AFTER_IMPORT).stdout
    quiet = on_a_terminal(QUIET_IMPORT)
    return (title, plain(terminal), green, input_only, neither,
            plain(quiet), "\x1b]0;" not in quiet and "\x1b[0;96;49mHi" in quiet)


# ---- The frame flag ----

FIRST_CALLS = """
import time
w = corv.NewWindow("a", width=100, height=100)
first = corv.{call}
hits = 0
for _ in range(10):                          # a frame read is taken: the next call answers False
    time.sleep(0.03)
    hits += (corv.{call}, corv.{call}) == (True, False)
print((first, hits >= 7))
"""


def first_frame_calls():
    """The first call of a program, and whether (nearly) every frame is read True once and then
    False: VSyncReady and WindowVsyncReady, each in a program of its own."""
    return (in_own_program(FIRST_CALLS.format(call="VSyncReady()")),
            in_own_program(FIRST_CALLS.format(call="WindowVsyncReady(w)")))


SHARED_FLAG = """
import time
a = corv.NewWindow("a", width=100, height=100)
b = corv.NewWindow("b", width=100, height=100)
corv.WindowVsyncReady(a)
def taken(first, second):
    '''A frame the first call read is gone for the second (nearly always: a new frame may come
    between the two).'''
    hits = 0
    for _ in range(10):
        time.sleep(0.03)
        hits += (first(), second()) == (True, False)
    return hits >= 7
between = (taken(lambda: corv.WindowVsyncReady(b), lambda: corv.WindowVsyncReady(a)),
           taken(corv.VSyncReady, lambda: corv.WindowVsyncReady(a)),
           taken(lambda: corv.WindowVsyncReady(b), corv.VSyncReady))
alone = 0
end = time.monotonic() + 1
while time.monotonic() < end:
    alone += corv.WindowVsyncReady(a)
    time.sleep(0.001)
seen_a = seen_b = 0
end = time.monotonic() + 1
while time.monotonic() < end:                 # both windows paced on it, a asked first
    seen_a += corv.WindowVsyncReady(a)
    seen_b += corv.WindowVsyncReady(b)
    time.sleep(0.001)
print((between, alone >= 40, seen_a + seen_b <= alone + 5, seen_a >= 40, seen_b <= 5))
"""


EVERY_FRAME = """
import threading, time
w = corv.NewWindow("a", width=100, height=100)
seen = []
corv.SetEventCallback(lambda: seen.append(1))
def events(seconds=0.5):
    time.sleep(0.05)
    before = len(seen)
    time.sleep(seconds)
    return len(seen) - before
counts = {"none": events()}
corv.WindowVsyncReady(w)
counts["ready"] = events()
corv.VSyncEndThread()
counts["ended"] = events()
corv.VSyncReady()
counts["again"] = events()
corv.VSyncWait()
counts["VSyncWait"] = events()
corv.WindowVsyncReady(w)
corv.WindowVSyncWait(w)
counts["WindowVSyncWait"] = events()
started = corv.VSyncStartThread()
counts["started"] = events()
corv.RemoveEventCallback()
returns = []
def wait():
    while True:
        returns.append(corv.GetEvent())
threading.Thread(target=wait, daemon=True).start()
time.sleep(0.5)
ended = (corv.VSyncEndThread(), corv.VSyncEndThread())
time.sleep(0.05)
before = len(returns)
time.sleep(0.5)
busy = {name: count >= 15 for name, count in counts.items()}
print((busy, started, ended, len([r for r in returns[:before] if r]) >= 15, len(returns) - before))
"""


# ---- The event callback's own events; the closes that end WaitCloseAny ----

# The callback opens a view on every event and records how deep it runs; each click on the window
# raises events of its own. Then the callback waits in a dialog (held up for a user) and a click on
# the window enters it again, where it opens a view too; the answer to the dialog enters it no more.
OWN_EVENTS = """
import time
_corvtest.SetDialogHold(True)
window = corv.NewWindow("main", width=200, height=120)
hwnd = _corvtest.WindowHandle(window)
depth, entries, ask = [0], [], [False]
def on_event():
    depth[0] += 1
    entries.append(depth[0])
    if ask[0] and depth[0] == 1:
        corv.YesNoWindow("Proceed?")
    else:
        corv.ImgViewR(np.zeros((10, 12, 3), np.uint8))
    depth[0] -= 1
corv.SetEventCallback(on_event)
for _ in range(3):
    _corvtest.Click(hwnd, 5, 5)
    _corvtest.WaitIdle()
time.sleep(0.3)
alone = (max(entries), len(entries) == corv.ImgViewWindowWindowCount(0), len(entries) < 20)
entries.clear()
ask[0] = True
_corvtest.Click(hwnd, 5, 5)
_corvtest.WaitForDialog(5000)
_corvtest.Click(hwnd, 5, 5)
_corvtest.WaitIdle()
inside = list(entries)
answer_held_dialogs()
print((alone, max(inside), entries == inside))
"""

# Answers the held dialogs, the last shown first, by a click on a button of each.
ANSWER_HELD_DIALOGS = """
def answer_held_dialogs():
    answered = 0
    while True:
        shown = [d for d in _corvtest.Dialogs() if d["open"]]
        if not shown:
            return answered
        button = next(item for item in shown[-1]["items"] if item.get("control"))
        left, top, right, bottom = button["rect"]
        _corvtest.Click(button["control"], (right - left) // 2, (bottom - top) // 2)
        _corvtest.WaitIdle()
        answered += 1
"""

# A dialog shown at every click, held up for a user, and a click on the window behind each time:
# the click enters the callback again, which shows the next dialog, 8 deep at most; the dialogs'
# own answers enter it no more.
DIALOG_EVERY_CLICK = """
_corvtest.SetDialogHold(True)
window = corv.NewWindow("main", width=200, height=120)
hwnd = _corvtest.WindowHandle(window)
depth, deepest = [0], [0]
def on_event():
    depth[0] += 1
    deepest[0] = max(deepest[0], depth[0])
    if corv.WindowMouseClicked(window):
        corv.InfoWindow("hello")
    depth[0] -= 1
corv.SetEventCallback(on_event)
for _ in range(12):
    _corvtest.Click(hwnd, 5, 5)
    _corvtest.WaitForDialog(2000)
    _corvtest.WaitIdle()
held = deepest[0]
print((held, answer_held_dialogs(), depth[0], deepest[0]))
"""

# ImgViewCloseAll with a callback that opens a view at every event: the views open at the call close,
# the ones opened meanwhile stay open.
CLOSE_ALL_LEAVES_NEW_VIEWS = """
views = [corv.ImgView(np.zeros((10, 12, 3), np.uint8)) for _ in range(2)]
opening = []
def open_one():
    if not opening:
        opening.append(1)
        views.append(corv.ImgViewR(np.zeros((4, 4, 3), np.uint8)))
        opening.pop()
corv.SetEventCallback(open_one)
corv.ImgViewCloseAll(0)
corv.SetEventCallback(None)
print([corv.ImgViewWindowClosed(v) for v in views[:2]], len(views) > 2 and
      not any(corv.ImgViewWindowClosed(v) for v in views[2:]))
"""

# Another thread closes one view, then all of them; a window that stays keeps the wait from ending
# for want of windows (a wait that missed the close ends when the user closes that one: 0).
PROGRAM_CLOSES = """
import threading
stays = corv.NewWindow("stays", width=200, height=120)
views = [corv.ImgView(np.zeros((10, 12, 3), np.uint8)) for _ in range(3)]
waited = []
for close in (lambda: corv.ImgViewCloseWindow(views[1]), lambda: corv.ImgViewCloseAll(0)):
    _corvtest.WaitIdle()
    closer, rescue = threading.Timer(0.3, close), threading.Timer(5, lambda: _corvtest.PressClose(stays))
    closer.start()
    rescue.start()
    waited.append(200 <= corv.WaitCloseAny() < 3000)
    rescue.cancel()
    closer.join()
print(waited)
"""


ROWS = [
    ("no call reports a key pressed in a window: arrows, function keys and the like raise no event, "
     "a key that types a character raises one", lambda: in_own_program(KEYS_IN_A_WINDOW),
     str(([], NOT_A_CHARACTER, CHARACTERS))),
    ("keys on a display: the same, and Alt+F4 closes the window", lambda: on_a_display(KEYS_ON_A_DISPLAY),
     str((["Left", "Up", "Right", "Down", "F1", "Home", "Page_Up", "Delete", "Shift_L"],
          ["a", "space", "Return", "Escape"], True))),
    ("keys reach a slider, a button and a combo box with the focus, and an input box",
     lambda: in_own_program(KEYS_TO_CONTROLS),
     str(([(501, True), (502, True), (501, True), (500, True), (480, True), (500, True), (0, True),
           (1000, True)],
          [(True, False), (True, False), (False, False)],
          [(1, True), (2, True), (1, True)], "hi 7"))),
    ("ConsoleGetNumber and input() read the lines typed in the terminal", console_readers,
     "(7, 'hello', False)"),
    ("no call saves a picture or reads a window's pixels: BitmapGetMemory reads bitmaps only",
     picture_read_and_save_calls,
     (["GetSaveFile"], ["BitmapGetMemory", "WindowCaptureMouse", "WindowCaptureRelease",
                        "WindowCaptureReleased", "WindowDrawPixel"], "IndexError")),
    ("BitmapGetMemory(b)[::-1, :, ::-1] is the picture top row first, red-green-blue",
     bitmap_memory_to_rgb_rows, True),
    ("the banner at import: on a terminal, with stdin alone a terminal, neither, stdout sent elsewhere",
     banner_at_import,
     (["Corvane Console Mode Program."], BANNER + "MINE\n", True, BANNER + "MINE\n", "MINE\n",
      "MINE\nHi\n", True)),
    ("the first VSyncReady or WindowVsyncReady of a program answers False; a True is taken",
     first_frame_calls, ("(False, True)", "(False, True)")),
    ("one frame flag for the whole program: two windows paced on it share the frames",
     lambda: in_own_program(SHARED_FLAG),
     "((True, True, True), True, True, True, True)"),
    ("from the first VsyncReady on, an event every frame until VSyncEndThread or a vsync wait",
     lambda: in_own_program(EVERY_FRAME),
     str(({"none": False, "ready": True, "ended": False, "again": True, "VSyncWait": False,
           "WindowVSyncWait": False, "started": True}, True, (True, True), True, 0))),
    ("the event callback never runs inside itself: the events its own calls raise do not call it, "
     "then or later (one view per event); waiting in a dialog it is entered again by a click on the "
     "window, not by the answer",
     lambda: in_own_program(ANSWER_HELD_DIALOGS + OWN_EVENTS), "((1, True, True), 2, True)"),
    ("ImgViewCloseAll closes the views open when it is called, not those the callback opens meanwhile",
     lambda: in_own_program(CLOSE_ALL_LEAVES_NEW_VIEWS), "[True, True] True"),
    ("a dialog the event callback waits in lets the other windows' events in again, 8 deep at most, "
     "not its own", lambda: in_own_program(ANSWER_HELD_DIALOGS + DIALOG_EVERY_CLICK), "(8, 8, 0, 8)"),
    ("WaitCloseAny ends when the program closes a window from another thread, with the milliseconds "
     "waited", lambda: in_own_program(PROGRAM_CLOSES), "[True, True]"),
]

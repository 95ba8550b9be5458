"""Helpers of the window and drawing tests: a window made for a test, colours read back through
_corvtest, the warnings of category AttributeError that the module issues, a call made from the
event callback, a thread that keeps clicking so that waits for events end, and the closing of the
windows a test left on the screen."""

import threading
import warnings

import _corvtest
import _pycorv


def new_window(title="test window", **keywords):
    keywords.setdefault("width", 320)
    keywords.setdefault("height", 240)
    window = _pycorv.NewWindow(title, **keywords)
    assert _corvtest.WindowHandle(window) is not None
    return window


def drawn(window, draw):
    """The window as a person sees it after draw(window) on a canvas cleared to black."""
    _pycorv.WindowCls(window, "black")
    draw(window)
    return Image(window)


def shown_top_levels():
    """The handles of the top-level windows on the screen."""
    return {w["hwnd"] for w in _corvtest.ListWindows() if w["depth"] == 0 and w["visible"]}


def close_shown_since(before):
    """Closes by their close boxes the top-level windows on the screen that are not in before, in
    rounds: a close box under another window cannot be reached until that one is gone. Those with
    no close box, or that stay open when it is pressed, stay."""
    _corvtest.WaitIdle()
    left = shown_top_levels() - before
    while left:
        for hwnd in left:
            _corvtest.PressCloseHandle(hwnd)
        still = shown_top_levels() & left
        if still == left:
            break
        left = still


def pixel(window, x, y):
    return _corvtest.Pixel(window, x, y)


def near(colour, expected, tolerance=12):
    return colour is not None and all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def from_event_callback(window, call):
    """Returns what call() gave when the event callback ran it, the first time: the window is
    clicked from a helper thread while this thread waits for events."""
    done = []
    def on_event():
        if not done:
            done.append(call())
    _pycorv.SetEventCallback(on_event)
    hwnd = _corvtest.WindowHandle(window)
    stop = threading.Event()
    def kick():
        while not stop.wait(0.01):
            _corvtest.Click(hwnd, 5, 5)
    threading.Thread(target=kick, daemon=True).start()
    while not done:
        _pycorv.GetEvent()
    stop.set()
    return done[0]


def attribute_warnings(call):
    """Runs call() and returns (its result, the texts of the AttributeError warnings it issued)."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        # The category is no Warning subclass, so only a filter of its own keeps a repeated text.
        warnings.simplefilter("always", AttributeError)
        result = call()
    return result, [str(w.message) for w in caught if issubclass(w.category, AttributeError)]


class Image:
    """The client area of a window as a person sees it, read once."""

    def __init__(self, window):
        self.width, self.height, self.data = _corvtest.Pixels(window)

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def count(self, colour, box=None, tolerance=40):
        """Pixels within tolerance of colour inside box (x, y, w, h; default: everything)."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        total = 0
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                if near(self.at(x, y), colour, tolerance):
                    total += 1
        return total

    def ink_box(self, background, tolerance=40):
        """(left, top, right, bottom) of the pixels that differ from the background, or None."""
        xs, ys = [], []
        for y in range(self.height):
            for x in range(self.width):
                if not near(self.at(x, y), background, tolerance):
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


class Kicker:
    """Clicks a window from another thread every few milliseconds until stopped, so that every wait
    for the next event ends. Without a window it clicks one of its own."""

    def __init__(self, window=None):
        if window is None:
            window = _pycorv.NewWindow("kicker", width=100, height=100)
        self.hwnd = _corvtest.WindowHandle(window)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        while not self.stop.wait(0.01):
            _corvtest.Click(self.hwnd, 5, 5)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join(5)

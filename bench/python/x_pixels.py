"""What an X server shows, for benchmarks that time a frame until it is on the screen: a connection of
its own to the X server of $DISPLAY (through Xlib, with ctypes), windows found by title, and one
pixel of a window read back from the server. The server handles requests in order, so a pixel it
answers with has been drawn by every request it took before ours."""

import ctypes
import ctypes.util
import time

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
_XA_WM_NAME = 39


class _TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.POINTER(ctypes.c_ubyte)), ("encoding", ctypes.c_ulong),
                ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


class XServer:
    """A connection to the X server of $DISPLAY; None from open() when there is none."""

    @classmethod
    def open(cls):
        name = ctypes.util.find_library("X11")
        if not name:
            return None
        xlib = ctypes.CDLL(name)
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        display = xlib.XOpenDisplay(None)
        return cls(xlib, display) if display else None

    def __init__(self, xlib, display):
        self._x = xlib
        self._display = display
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                    ctypes.POINTER(ctypes.c_uint)]
        xlib.XGetTextProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_TextProperty),
                                          ctypes.c_ulong]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        xlib.XGetImage.restype = ctypes.c_void_p
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XGetPixel.restype = ctypes.c_ulong
        xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
        # A request the server refuses (a window that went away, a pixel off the screen) must not end
        # the program, as Xlib's own handler would: XGetImage then answers nothing.
        self._on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        xlib.XSetErrorHandler(self._on_error)

    def close(self):
        if self._display:
            self._x.XCloseDisplay(ctypes.c_void_p(self._display))
            self._display = None

    def window_titled(self, title):
        """The X window with this title (the first found, children of the root first), or 0."""
        pending = [self._x.XDefaultRootWindow(self._display)]
        while pending:
            window = pending.pop(0)
            if self.title(window) == title:
                return window
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if self._x.XQueryTree(self._display, window, ctypes.byref(root), ctypes.byref(parent),
                                  ctypes.byref(children), ctypes.byref(count)):
                pending.extend(children[i] for i in range(count.value))
                if children:
                    self._x.XFree(children)
        return 0

    def title(self, window):
        """The window's title (WM_NAME, in Latin-1 or UTF-8 as windows set it), or None."""
        prop = _TextProperty()
        if not self._x.XGetTextProperty(self._display, window, ctypes.byref(prop), _XA_WM_NAME) or not prop.value:
            return None
        text = bytes(prop.value[:prop.nitems]).decode(errors="replace")
        self._x.XFree(prop.value)
        return text

    def screen_size(self):
        """(width, height) of the screen."""
        return self.size(self._x.XDefaultRootWindow(self._display))

    def size(self, window):
        """(width, height) of a window."""
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        self._x.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                             ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        return width.value, height.value

    def pixel(self, window, x, y):
        """The pixel at (x, y) of the window as 0xRRGGBB (a 24-bit true-colour screen), None when the
        server gives none."""
        image = self._x.XGetImage(self._display, window, x, y, 1, 1, _ALL_PLANES, _ZPIXMAP)
        if not image:
            return None
        value = self._x.XGetPixel(image, 0, 0) & 0xFFFFFF
        self._x.XDestroyImage(image)
        return value

    def wait_for_pixel(self, window, x, y, value, timeout=5.0):
        """Asks the server for the pixel until it is `value`; raises TimeoutError after `timeout` s."""
        give_up = time.perf_counter() + timeout
        while self.pixel(window, x, y) != value:
            if time.perf_counter() > give_up:
                raise TimeoutError(f"the X window does not show 0x{value:06x} at ({x}, {y})")


def rgb(triple):
    """0xRRGGBB of an (r, g, b) of ints."""
    r, g, b = (int(v) for v in triple)
    return r << 16 | g << 8 | b

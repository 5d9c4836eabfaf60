# SPDX-License-Identifier: GPL-3.0-or-later
"""One pixel of an X screen and real clicks, straight through libX11 and
libXtst: a pixel is read back in well under a millisecond, where a
screenshot by a tool takes tens, so a benchmark can poll for the moment a
window paints."""

import ctypes
import ctypes.util
import time


class _Image(ctypes.Structure):
    # The head of Xlib's XImage, up to the pixel data.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ALL_PLANES = ctypes.c_ulong(-1).value
_Z_PIXMAP = 2
_LSB_FIRST = 0


def _library(name):
    path = ctypes.util.find_library(name)
    if not path:
        raise OSError(f"lib{name} is not installed")
    return ctypes.CDLL(path)


class Screen:
    """A connection to the X server of `display` (":N")."""

    def __init__(self, display):
        self.x = _library("X11")
        self.xtst = _library("Xtst")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_Image)
        x.XGetImage.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_ulong,
            ctypes.c_int,
        ]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [
            ctypes.c_void_p,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_ulong,
        ]
        self.xtst.XTestFakeButtonEvent.argtypes = [
            ctypes.c_void_p,
            ctypes.c_uint,
            ctypes.c_int,
            ctypes.c_ulong,
        ]
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise OSError(f"cannot open X display {display}")
        self.root = x.XDefaultRootWindow(self.display)

    def close(self):
        if self.display:
            self.x.XCloseDisplay(self.display)
            self.display = None

    def grab(self, x, y, width, height):
        """The screen rectangle's pixels as the server holds them now: rows
        of (red, green, blue) bytes, top to bottom."""
        image = self.x.XGetImage(
            self.display, self.root, x, y, width, height, _ALL_PLANES, _Z_PIXMAP
        )
        if not image:
            raise OSError(f"cannot read the screen at {x},{y} {width}x{height}")
        head = image.contents
        if head.bits_per_pixel != 32 or head.byte_order != _LSB_FIRST:
            raise OSError(
                f"unexpected screen format: {head.bits_per_pixel} bits, order {head.byte_order}"
            )
        raw = ctypes.string_at(head.data, head.bytes_per_line * height)
        self.x.XFree(head.data)
        self.x.XFree(image)
        rgb = bytearray()
        for row in range(height):
            line = raw[row * head.bytes_per_line : row * head.bytes_per_line + 4 * width]
            for blue, green, red in zip(line[0::4], line[1::4], line[2::4]):
                rgb += bytes((red, green, blue))
        return bytes(rgb)

    def pixel(self, x, y):
        """The (red, green, blue) of the screen point, as the server holds it now."""
        return tuple(self.grab(x, y, 1, 1))

    def wait_pixel(self, x, y, wanted, timeout, poll=0.0005):
        """Polls the screen point until its colour is (or, with a callable
        `wanted`, satisfies) `wanted`; returns the monotonic time in seconds
        it was first seen so, or None after `timeout` seconds."""
        test = wanted if callable(wanted) else (lambda colour: colour == wanted)
        deadline = time.monotonic() + timeout
        while True:
            now = time.monotonic()
            if test(self.pixel(x, y)):
                return now
            if now > deadline:
                return None
            time.sleep(poll)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XSync(self.display, 0)

    def click(self):
        """Presses and releases the left button where the pointer is; returns
        the monotonic time just before the press went out."""
        start = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x.XFlush(self.display)
        return start

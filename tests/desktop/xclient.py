# SPDX-License-Identifier: GPL-3.0-or-later
"""An X client of the test's own beside the program: it gives input in
order with its own requests, holds a selection that it never answers for,
as a hung program would, and asks a window whether its program answers
(_NET_WM_PING), as a window manager does."""

import select
import sys
import time

try:
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent
except ImportError:
    # python3-xlib is installed for the system's interpreter, and is pure
    # Python: another python3 first on the PATH can use it from there.
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent


class XClient:
    def __init__(self, display):
        self.display = xdisplay.Display(f":{display}")
        self.root = self.display.screen().root
        # Answers to a ping come to the root window, as a change of its
        # structure.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.owner = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.display.intern_atom("_NET_WM_PING")
        self.pings = 0

    def close(self):
        self.display.close()

    def hang(self, selection):
        """Takes the selection ("CLIPBOARD" or "PRIMARY") and never answers
        a request for it."""
        atom = self.display.intern_atom(selection)
        self.owner.set_selection_owner(atom, X.CurrentTime)
        self.display.sync()
        if self.display.get_selection_owner(atom) != self.owner:
            raise AssertionError(f"the test's client did not take {selection}")

    def keys(self, *names):
        """Presses the keys named (X keysyms) in order, and lets them go in
        the reverse order."""
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(n)) for n in names]
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.flush()

    def click(self, x, y, button):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, button)
        xtest.fake_input(self.display, X.ButtonRelease, button)
        self.display.flush()

    def answer_time(self, window, timeout):
        """Pings `window` after whatever input this client gave before, and
        returns when its program has handled that input and answers, as
        time.monotonic() gives it, or None after `timeout` seconds. Qt
        answers a ping as it reads it, and handles the input it read with
        it after: a second ping, sent once the first is answered, waits for
        that input, and a third for what it set off."""
        deadline = time.monotonic() + timeout
        for _ in range(3):
            if not self.ping(window, deadline):
                return None
        return time.monotonic()

    def ping(self, window, deadline):
        self.pings += 1
        serial = self.pings
        ping = xevent.ClientMessage(
            window=window,
            client_type=self.protocols,
            data=(32, [self.ping_atom, serial, window, 0, 0]),
        )
        self.display.send_event(window, ping, event_mask=0)
        self.display.flush()
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                if (
                    event.type == X.ClientMessage
                    and event.client_type == self.protocols
                    and list(event.data[1][:2]) == [self.ping_atom, serial]
                ):
                    return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([self.display.fileno()], [], [], left)

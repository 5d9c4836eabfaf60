#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random use of the real program on a desktop of its own: clicks on every
window, keys, typed and pasted text of every sort (markup, "&", control
characters, NUL, bidirectional controls, non-Latin text, up to 1 MB),
middle clicks, minimising, restoring and closing windows. The program is
started again whenever it ends as it should (ESCI, or its window closed).

It fails on a crash (any other end: an exit code or a signal), a sanitizer
report in the program's output, a window that answers no _NET_WM_PING
within 5 s, a window of the program off the screen, a modal box left
minimised while the exercise window is up (the program then takes no
input), and a minimised window that stays minimised when it is shown.

    ADDENDI_LAYOUT=BUILD/tests/desktop/layout.json \
        python3 monkey.py --program PATH [--seed N] [--events N] [--seconds S]
                          [--workdir DIR] [--log] [--avoid KIND,...]

Each event is drawn from the seed alone before it is aimed at what is on
screen, and the next one waits until the program has handled it, so a seed
gives the same run again, as far as the timing of the program and openbox
allows: a failure is replayed with its seed (--events stops the replay
there). On a failure the event log is written to
monkey-seed-N.log in the working folder, with a screenshot.

--avoid leaves out events that run into faults known and being fixed, for
working on something else meanwhile; the test runs with every event.
"""

import argparse
import os
import random
import re
import select
import signal
import subprocess
import sys
import time

# The harness modules sit next to this file; no bytecode in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    from Xlib import X, XK, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent, request as xrequest
except ImportError:
    # python3-xlib is installed for the system's interpreter, and is pure
    # Python: another python3 first on the PATH can use it from there.
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, XK, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent, request as xrequest

from desktop import OPENBOX_CONFIG, Desktop, DesktopError, stop_all, wait_for  # noqa: E402
from desktop_test import (  # noqa: E402
    ABOUT_BUTTON,
    CANCELLA,
    CHIUDI,
    ESCI,
    FIRST,
    GIRL,
    MAIN,
    MEMO,
    MINUS,
    PLUS,
    RESULT,
    RESULT_BUTTON,
    SECOND,
    TARGET,
    VAI,
    VERDICT,
)

DEFAULT_SEED = 20240601
PING_TIMEOUT = 5.0
# A new window may be placed after it is mapped; off the screen for this
# long, it stays there.
OFF_SCREEN_GRACE = 1.0
# A fixed program may minimise the exercise window with its box a moment later.
LOST_BOX_GRACE = 1.0
SHOW_TIMEOUT = 5.0
MEGABYTE = 1 << 20

# How often each kind of event comes.
KINDS = {
    "click": 30,
    "key": 24,
    "type": 10,
    "paste": 12,
    "middle-click": 4,
    "right-click": 3,
    "clear-clipboard": 2,
    "minimise": 3,
    "restore": 3,
    "close": 1,
    "pause": 2,
}

# Events that hit faults seen before, for working on something else while
# they are being fixed. Every run that counts includes them.
KNOWN_FAULTS = {
    "memo-paste": "no paste with an empty selection while the about window is up",
    "memo-long": "no paste over 2,000 bytes into the about window",
    "box-minimise": "no minimising of a message or error box",
    "minimised-show": "no minimising of the result or the about window",
    "long-paste": "no paste over 20,000 bytes into the exercise window",
    "long-box": "no paste over 20 bytes into the exercise window, so that no box tells of a long text",
}
LONG_IN_MEMO = 2000
LONG = 20000
LONG_IN_BOX = 20

# The places a click aims at, in each window's client area, with weights: a
# random point elsewhere is chosen as often as all of them together.
CONTROLS = {
    "main": [
        ("+", PLUS, 1),
        ("-", MINUS, 1),
        ("first box", FIRST, 2),
        ("second box", SECOND, 2),
        ("VAI", VAI, 2),
        ("Cancella", CANCELLA, 1),
        ("ESCI", ESCI, 0.15),
        ("A proposito", ABOUT_BUTTON, 1),
        ("target", TARGET, 0.3),
    ],
    "result": [("button", RESULT_BUTTON, 2), ("verdict", VERDICT, 0.5)],
    "about": [("memo", MEMO, 3), ("Chiudi", CHIUDI, 1), ("picture", GIRL, 0.5)],
    # A box's size follows its text: its button is bottom right or centred.
    "box": [],
}
ROLES = ("main", "result", "about", "box")

KEYS = (
    [
        "Tab",
        "shift+Tab",
        "Return",
        "KP_Enter",
        "Escape",
        "space",
        "Left",
        "Right",
        "Up",
        "Down",
        "Home",
        "End",
        "shift+Home",
        "shift+End",
        "shift+Left",
        "BackSpace",
        "Delete",
        "Insert",
        "Page_Up",
        "Page_Down",
        "ctrl+a",
        "ctrl+c",
        "ctrl+x",
        "ctrl+v",
        "shift+Insert",
        "ctrl+Insert",
        "shift+Delete",
        "ctrl+z",
        "ctrl+shift+z",
        "ctrl+y",
        "ctrl+Return",
        "ctrl+BackSpace",
        "alt+c",
        "alt+C",
        "alt+e",
        "alt+a",
        "alt+v",
        "alt+Tab",
        "alt+F4",
        "F1",
        "F10",
        "Menu",
        "plus",
        "minus",
        "KP_Add",
        "KP_Subtract",
        "KP_5",
        "question",
        "ampersand",
        "less",
        "egrave",
        "agrave",
    ]
    + list("abcdeiostvxz")
    + list("0123456789") * 2
)
PASTE_KEYS = ("ctrl+v", "shift+Insert")
TYPED = (
    list("0123456789") * 6
    + list("abcxyzESCIVA?+-&<>/ =.,'\"")
    + ["à", "è", "ì", "é"]
    + ["<b>x</b>", "<img src=x>", "&amp;", "&", "  "]
)

# What pasted text is made of. Bytes, so that text which is no UTF-8 comes too.
PIECES = [
    b"0",
    b"7",
    b"12",
    b"49",
    b"00005",
    b"-3",
    b"+4",
    b"?",
    b" ",
    b"  ",
    b"\t",
    b"<b>x</b>",
    b"<img src=x>",
    b"<a href='x'>y</a>",
    b"<font color=red>r</font>",
    b"<br>",
    b"<h1>H</h1>",
    b"<table><tr><td>1</td></tr></table>",
    b"&",
    b"&amp;",
    b"&lt;b&gt;",
    b"&#x41;",
    b"&nbsp;",
    b"\x00",
    b"\n",
    b"\r\n",
    b"\r",
    b"\x1b[31m",
    b"\x7f",
    b"\x08",
    b"\x0c",
    "\u202e".encode(),
    "\u202d".encode(),
    "\u2066".encode(),
    "\u2068".encode(),
    "\u2069".encode(),
    "\u200f".encode(),
    "\u200b".encode(),
    "\ufeff".encode(),
    "\u2028".encode(),
    "αβγ Ωμέγα".encode(),
    "مرحبا ١٢٣".encode(),
    "שלום".encode(),
    "数字三十四".encode(),
    "かな".encode(),
    "한글".encode(),
    "😀".encode(),
    "👍🏽".encode(),
    "👨‍👩‍👧".encode(),
    "e\u0301\u0308".encode(),
    "１２".encode(),
    "٣٤".encode(),
    "²".encode(),
    "𝟕".encode(),
    b"\xff",
    b"\xc0\x80",
    b"\xed\xa0\x80",
    b"\xe2\x82",
]
ALPHABETS = ["0123456789", "abcdefghijklmnopqrstuvwxyz", "αβγδεζηθ", "数字三十四五", "<>&;/=\"'"]

SANITIZER = re.compile(
    rb"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer"
)


class MonkeyFailure(Exception):
    pass


def short(data, room=48):
    """A byte string for the log: its length and its start."""
    text = repr(data[:room])
    return f"{len(data)} bytes {text}{'...' if len(data) > room else ''}"


# -- the events ----------------------------------------------------------------


class Event:
    def __init__(self, kind, **fields):
        self.kind = kind
        self.__dict__.update(fields)

    def __str__(self):
        fields = ", ".join(
            f"{k}={short(v) if isinstance(v, bytes) else v}"
            for k, v in self.__dict__.items()
            if k != "kind"
        )
        return f"{self.kind}({fields})"


def draw_text(rng):
    """Text to paste: mostly a few pieces, now and then long, up to 1 MB."""
    size = rng.random()
    if size < 0.02:
        return b""
    if size < 0.80:
        return b"".join(rng.choice(PIECES) for _ in range(rng.randint(1, 6)))
    # Long: 1 KB to 1 MB, log-uniform, a whole megabyte now and then.
    length = MEGABYTE if size > 0.97 else int(2 ** rng.uniform(10, 20))
    form = rng.randrange(3)
    if form == 0:
        # One unbroken number: zeros, then a digit.
        return b"0" * (length - 1) + rng.choice(b"123456789").to_bytes(1, "big")
    if form == 1:
        alphabet = rng.choice(ALPHABETS)
        return "".join(rng.choices(alphabet, k=length)).encode()[:length]
    unit = b"".join(rng.choice(PIECES) for _ in range(rng.randint(2, 30)))
    return (unit * (length // len(unit) + 1))[:length]


def draw_point(rng, role):
    """A click's place: a control of the window, or anywhere in it, as
    fractions of its client area; and one in the exercise window, for when
    the window of that role is not up."""
    return dict(role=role, at=draw_place(rng, role), or_main=draw_place(rng, "main"))


def draw_place(rng, role):
    controls = CONTROLS[role]
    total = sum(weight for _, _, weight in controls)
    pick = rng.uniform(0, 2 * total) if controls else total
    fx, fy = round(rng.random(), 3), round(rng.random(), 3)
    for name, bounds, weight in controls:
        if pick < weight:
            return name, bounds, fx, fy
        pick -= weight
    return None, None, fx, fy


def draw_event(rng):
    kind = rng.choices(list(KINDS), weights=list(KINDS.values()))[0]
    role = rng.choice(ROLES)
    if kind in ("click", "middle-click", "right-click"):
        button = {"click": 1, "middle-click": 2, "right-click": 3}[kind]
        repeat = 2 if kind == "click" and rng.random() < 0.15 else 1
        return Event(kind, **draw_point(rng, role), button=button, repeat=repeat)
    if kind == "key":
        return Event(kind, key=rng.choice(KEYS))
    if kind == "type":
        return Event(kind, text="".join(rng.choice(TYPED) for _ in range(rng.randint(1, 12))))
    if kind == "paste":
        gesture = rng.choice(PASTE_KEYS + ("middle",))
        text = draw_text(rng)
        if gesture == "middle":
            # Where the text can go, mostly.
            role = rng.choice(("main", "about", "main", "about", "result", "box"))
            return Event(kind, gesture=gesture, text=text, **draw_point(rng, role))
        return Event(kind, gesture=gesture, text=text)
    if kind == "clear-clipboard":
        return Event(kind, which=rng.choice(("CLIPBOARD", "PRIMARY", "both")))
    if kind == "pause":
        return Event(kind, seconds=round(rng.uniform(0.05, 0.5), 2))
    # minimise, restore, close
    return Event(kind, role=role)


# -- the X side --------------------------------------------------------------------


class Win:
    """A managed window of the program, as it stands now."""

    def __init__(self, xid, caption, modal, iconic, viewable, client, frame):
        self.id = xid
        self.caption = caption
        self.modal = modal
        self.iconic = iconic
        self.viewable = viewable
        self.client = client
        self.frame = frame
        if modal:
            self.role = "box"
        elif caption == MAIN:
            self.role = "main"
        elif caption == RESULT:
            self.role = "result"
        else:
            self.role = "about"

    def __str__(self):
        state = "iconic" if self.iconic else "shown" if self.viewable else "unmapped"
        return f"{self.role} 0x{self.id:x} {state} {self.frame}"


class X11:
    """A connection of our own to the desktop's display: the program's
    windows, input, pings, pixels and selections. In-process, as an X
    client started per event would cost more than the event."""

    def __init__(self, display):
        self.d = xdisplay.Display(f":{display}")
        if not self.d.has_extension("XTEST"):
            raise DesktopError("the X server has no XTEST extension")
        # Requests to windows that went meanwhile fail harmlessly.
        self.d.set_error_handler(lambda error, request: None)
        self.root = self.d.screen().root
        self.width = self.d.screen().width_in_pixels
        self.height = self.d.screen().height_in_pixels
        # The program answers a ping at the root window, to the window manager.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.atoms = {}
        self.serial = 1000
        self.pongs = set()
        # Ours, for the window manager to answer on.
        self.own = self.root.create_window(
            -10, -10, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask
        )
        self.wm_answered = False
        self.d.sync()

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def window(self, xid):
        return self.d.create_resource_object("window", xid)

    def prop(self, window, name, kind=X.AnyPropertyType):
        try:
            value = window.get_full_property(self.atom(name), kind)
        except xerror.XError:
            return None
        return value.value if value is not None else None

    def program_windows(self, pid):
        """The program's managed windows, bottom-most first."""
        found = []
        for xid in self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or []:
            window = self.window(xid)
            pids = self.prop(window, "_NET_WM_PID")
            if not pids or pids[0] != pid:
                continue
            try:
                found.append(self.describe(window))
            except xerror.XError:
                # Gone between the list and now.
                continue
        return found

    def describe(self, window):
        name = self.prop(window, "_NET_WM_NAME") or b""
        caption = name.decode(errors="replace") if isinstance(name, bytes) else str(name)
        states = self.prop(window, "_NET_WM_STATE") or []
        wm_state = self.prop(window, "WM_STATE") or [0]
        attributes = window.get_attributes()
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        client = (origin.x, origin.y, geometry.width, geometry.height)
        left, right, top, bottom = (
            list(self.prop(window, "_NET_FRAME_EXTENTS") or []) + [0, 0, 0, 0]
        )[:4]
        frame = (
            client[0] - left,
            client[1] - top,
            client[2] + left + right,
            client[3] + top + bottom,
        )
        return Win(
            window.id,
            caption,
            self.atom("_NET_WM_STATE_MODAL") in states,
            wm_state[0] == 3,
            attributes.map_state == X.IsViewable,
            client,
            frame,
        )

    def send(self, xid, message_type, data, to_root=False):
        """A client message to the window, or about it to the window manager."""
        window = self.window(xid)
        message = xevent.ClientMessage(
            window=window,
            client_type=self.atom(message_type),
            data=(32, (list(data) + [0] * 5)[:5]),
        )
        if to_root:
            self.root.send_event(
                message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
            )
        else:
            window.send_event(message, event_mask=0)
        self.d.flush()

    def ping(self, xid):
        self.serial += 1
        self.send(xid, "WM_PROTOCOLS", [self.atom("_NET_WM_PING"), self.serial, xid])
        return self.serial

    def close(self, xid):
        """As the frame's close button does."""
        self.send(xid, "WM_PROTOCOLS", [self.atom("WM_DELETE_WINDOW"), X.CurrentTime])

    def minimise(self, xid):
        self.send(xid, "WM_CHANGE_STATE", [3], to_root=True)

    def activate(self, xid):
        """As a taskbar does: a minimised window comes back."""
        self.send(xid, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime], to_root=True)

    def click(self, x, y, button, repeat=1):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        for _ in range(repeat):
            xtest.fake_input(self.d, X.ButtonPress, button)
            xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}

    def keycode(self, keysym):
        """The key and whether it takes Shift, or None where the keyboard
        has no key for it."""
        for code, index in self.d.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return code, index == 1
        return None

    def strokes(self, chord):
        """The keys to press for "ctrl+shift+z", or None."""
        *mods, name = chord.split("+")
        key = self.keycode(XK.string_to_keysym(name))
        if key is None:
            return None
        code, shift = key
        held = [self.keycode(XK.string_to_keysym(self.MODIFIERS[m]))[0] for m in mods]
        if shift and "shift" not in mods:
            held.append(self.keycode(XK.string_to_keysym("Shift_L"))[0])
        return held, code

    def press(self, strokes):
        for held, code in strokes:
            for m in held:
                xtest.fake_input(self.d, X.KeyPress, m)
            xtest.fake_input(self.d, X.KeyPress, code)
            xtest.fake_input(self.d, X.KeyRelease, code)
            for m in reversed(held):
                xtest.fake_input(self.d, X.KeyRelease, m)
        self.d.sync()

    def text_strokes(self, text):
        """The keys that type `text`, or None where one has no key."""
        strokes = []
        for c in text:
            keysym = ord(c) if ord(c) < 0x100 else 0x01000000 + ord(c)
            key = self.keycode(keysym)
            if key is None:
                return None
            code, shift = key
            strokes.append(
                ([self.keycode(XK.string_to_keysym("Shift_L"))[0]] if shift else [], code)
            )
        return strokes

    def read_events(self, timeout):
        """Collects the pongs, and the window manager's answer, that come
        within `timeout`."""
        if not self.d.pending_events():
            select.select([self.d], [], [], timeout)
        while self.d.pending_events():
            event = self.d.next_event()
            if (
                event.type == X.ClientMessage
                and event.client_type == self.atom("WM_PROTOCOLS")
                and event.data[1][0] == self.atom("_NET_WM_PING")
            ):
                self.pongs.add((event.data[1][2], event.data[1][1]))
            elif (
                event.type == X.PropertyNotify
                and event.window.id == self.own.id
                and event.atom == self.atom("_NET_FRAME_EXTENTS")
                and event.state == X.PropertyNewValue
            ):
                self.wm_answered = True

    def sync_wm(self, timeout=5.0):
        """Waits until the window manager has handled what came before: it
        answers a request for frame extents in turn with the rest."""
        self.own.delete_property(self.atom("_NET_FRAME_EXTENTS"))
        self.wm_answered = False
        self.send(self.own.id, "_NET_REQUEST_FRAME_EXTENTS", [], to_root=True)
        deadline = time.monotonic() + timeout
        while not self.wm_answered:
            if time.monotonic() > deadline:
                raise DesktopError(f"openbox did not answer within {timeout:g} s")
            self.read_events(0.05)

    def selection_owner(self, which):
        owner = self.d.get_selection_owner(self.atom(which))
        # None comes as 0, a window as an object.
        return owner if isinstance(owner, int) else owner.id

    def clear_selection(self, which):
        xrequest.SetSelectionOwner(
            display=self.d.display, window=X.NONE, selection=self.atom(which), time=X.CurrentTime
        )
        self.d.sync()

    def top_at(self, x, y):
        """The top-most window on the screen at (x, y): a frame, a popup."""
        top = None
        for child in self.root.query_tree().children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                g = child.get_geometry()
            except xerror.XError:
                continue
            if (
                g.x <= x < g.x + g.width + 2 * g.border_width
                and g.y <= y < g.y + g.height + 2 * g.border_width
            ):
                top = child
        return top

    def popups(self, pid):
        """The program's menus and other override-redirect windows on the
        screen."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
            except xerror.XError:
                continue
            if attributes.map_state == X.IsViewable and attributes.override_redirect:
                pids = self.prop(child, "_NET_WM_PID")
                if pids and pids[0] == pid:
                    found.append(child.id)
        return found

    def frame_of(self, xid):
        window = self.window(xid)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                return window.id
            window = parent

    def yellow_share(self, rect):
        x, y, w, h = rect
        data = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        pixels = len(data) // 4
        # Blue, green, red, pad.
        yellow = sum(
            1
            for i in range(0, len(data), 4)
            if data[i] == 0 and data[i + 1] == 255 and data[i + 2] == 255
        )
        return yellow / pixels if pixels else 0.0


# -- the run -------------------------------------------------------------------------


class Monkey:
    def __init__(self, program, seed, events, seconds, avoid, workdir):
        self.program = program
        self.seed = seed
        self.rng = random.Random(seed)
        self.max_events = events
        self.seconds = seconds
        self.avoid = avoid
        self.workdir = workdir
        self.desktop = Desktop(program, workdir, f"monkey-{seed}")
        self.x = None
        self.log = []
        self.keep_log = False
        self.runs = 0
        self.restarts = 0
        self.events = 0
        self.xclips = []
        self.log_read = 0
        # The program's windows as the last check found them.
        self.current = []
        self.off_screen = {}
        self.lost_box_since = None
        self.expect = None
        self.start = time.monotonic()

    # -- log ---------------------------------------------------------------

    def note(self, line):
        self.log.append(f"{time.monotonic() - self.start:8.3f} {line}")

    def write_log(self):
        path = os.path.join(self.workdir, f"monkey-seed-{self.seed}.log")
        with open(path, "w") as f:
            f.write("\n".join(self.log) + "\n")
        return path

    def state(self):
        """The program's windows, briefly, for the log."""
        return " ".join(
            w.role + ("" if w.viewable else "(iconic)" if w.iconic else "(unmapped)")
            for w in self.current
        )

    # -- the program -----------------------------------------------------

    def app_log(self):
        return os.path.join(self.workdir, f"{self.desktop.name}.run{self.runs}.log")

    def windows(self):
        return self.x.program_windows(self.desktop.app.pid)

    def launch(self):
        self.runs += 1
        self.log_read = 0
        self.expect = None
        proc = self.desktop.spawn(f"run{self.runs}", self.program)
        # Desktop.stop ends it.
        self.desktop.procs["app"] = proc
        self.desktop.app = proc
        self.note(f"started the program, run {self.runs}, pid {proc.pid}")

        def main_up():
            if proc.poll() is not None:
                raise MonkeyFailure(
                    f"the program ended at start-up with {describe_end(proc.returncode)}"
                )
            return [w for w in self.windows() if w.role == "main" and w.viewable]

        self.current = wait_for(main_up, "the exercise window", timeout=30)
        self.ping_all(self.current)

    def check_output(self):
        """Fails on a sanitizer report in the output so far."""
        path = self.app_log()
        try:
            with open(path, "rb") as f:
                # A report cut by the last read is read whole again.
                start = max(0, self.log_read - 200)
                f.seek(start)
                text = f.read()
        except OSError:
            return
        self.log_read = start + len(text)
        found = SANITIZER.search(text)
        if found:
            lines = (
                text[text.rfind(b"\n", 0, found.start()) + 1 :]
                .decode(errors="replace")
                .splitlines()
            )
            frame = next((line.strip() for line in lines if line.strip().startswith("#0")), "")
            raise MonkeyFailure(
                f"a sanitizer report in the program's output, {path}:\n    {lines[0]}\n    {frame}"
            )

    def check_alive(self, windows):
        """Fails unless the program runs, or ended as it should; then starts
        it again and says so."""
        proc = self.desktop.app
        code = proc.poll()
        if code is None and not windows:
            # Its last window closed: it is on its way out.
            try:
                code = proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                raise MonkeyFailure("the program has no window left, and does not end") from None
        if code is None:
            return True
        self.log_read = 0
        self.check_output()
        if code != 0:
            raise MonkeyFailure(
                f"the program crashed: {describe_end(code)}; its output is in {self.app_log()}"
            )
        self.note("the program ended as it should")
        os.remove(self.app_log())
        # The next program gets the same window ids: until openbox has let
        # go of the old windows, it takes the new ones for them.
        wait_for(
            lambda: not self.x.prop(self.x.root, "_NET_CLIENT_LIST"),
            "openbox to let go of the windows",
            10,
        )
        self.restarts += 1
        self.launch()
        return False

    # -- checks after every event ----------------------------------------------

    def ping_all(self, windows):
        """Every window must answer a ping within PING_TIMEOUT: one that
        does not is frozen. The program reads its events in order, so an
        answer also means it has got to the events sent before."""
        sent = {w.id: (self.x.ping(w.id), time.monotonic(), w) for w in windows}
        looked = time.monotonic()
        while sent and self.desktop.app.poll() is None:
            self.x.read_events(0.05)
            now = time.monotonic()
            if now - looked > 0.25:
                # A window closed meanwhile has nothing to answer for.
                looked = now
                listed = {w.id for w in self.windows()}
                sent = {xid: ping for xid, ping in sent.items() if xid in listed}
            for xid, (serial, when, w) in list(sent.items()):
                if (xid, serial) in self.x.pongs:
                    self.x.pongs.discard((xid, serial))
                    del sent[xid]
                elif now - when > PING_TIMEOUT and self.desktop.app.poll() is None:
                    if xid not in {v.id for v in self.windows()}:
                        del sent[xid]
                        continue
                    raise MonkeyFailure(
                        f"the program is frozen: its {w.role} window 0x{xid:x} answered no "
                        f"_NET_WM_PING within {PING_TIMEOUT:g} s"
                    )

    def settle(self):
        """Waits for the program to get to the event, then checks it."""
        wm = self.desktop.procs["openbox"].poll()
        if wm is not None:
            raise DesktopError(f"openbox ended, with {describe_end(wm)}")
        while True:
            # Qt answers a ping as it reads it, and hands the input read
            # with it to the widgets after: the second answer comes once
            # the event has been handled.
            self.ping_all(self.current)
            self.ping_all(self.current)
            # The windows the program has just shown are managed by now.
            self.x.sync_wm()
            windows = self.windows()
            if not self.check_alive(windows):
                return
            self.check_output()
            self.current = windows
            now = time.monotonic()
            self.check_screen(windows, now)
            self.check_boxes(windows, now)
            if self.expect is None or self.shown(windows, now):
                return
            time.sleep(0.05)

    def check_screen(self, windows, now):
        for w in windows:
            x, y, width, height = w.frame
            out = w.viewable and (
                x < 0 or y < 0 or x + width > self.x.width or y + height > self.x.height
            )
            if not out:
                self.off_screen.pop(w.id, None)
                continue
            since = self.off_screen.setdefault(w.id, now)
            if now - since > OFF_SCREEN_GRACE:
                raise MonkeyFailure(
                    f"the {w.role} window is off the screen "
                    f"({self.x.width} x {self.x.height}): {w}"
                )

    def check_boxes(self, windows, now):
        """A modal box blocks every other window: minimised while the
        exercise window is up, it leaves the child a program that takes no
        input."""
        main_up = any(w.role == "main" and w.viewable for w in windows)
        lost = [w for w in windows if w.role == "box" and w.iconic]
        if not (main_up and lost):
            self.lost_box_since = None
            return
        if self.lost_box_since is None:
            self.lost_box_since = now
        elif now - self.lost_box_since > LOST_BOX_GRACE:
            raise MonkeyFailure(
                f"a modal box is minimised while the exercise window is up, and the program "
                f"takes no input: {lost[0]}"
            )

    def shown(self, windows, now):
        """Whether the window a click was to show is up: a window that is
        shown comes up, minimised before or not."""
        what, deadline = self.expect
        if what == "about":
            shown = any(w.role == "about" and w.viewable for w in windows)
        else:
            # VAI shows the result, or a box saying why not.
            shown = any((w.role == "result" and w.viewable) or w.role == "box" for w in windows)
        if shown:
            self.expect = None
        elif now > deadline:
            raise MonkeyFailure(
                f"the {what} window stayed minimised when shown: " + "; ".join(map(str, windows))
            )
        return shown

    # -- applying the events ------------------------------------------------------

    def find(self, role, shown_only=True):
        windows = [w for w in self.current if w.viewable or not shown_only]
        chosen = [w for w in windows if w.role == role]
        if chosen:
            return chosen[-1]
        # The top-most one, where the role has no window.
        return windows[-1] if windows else None

    def point(self, event):
        """The window and the screen point a click goes to, and the control
        aimed at."""
        window = self.find(event.role)
        if window is None:
            return None, None, None, None
        control, bounds, fx, fy = event.at if window.role == event.role else event.or_main
        if window.role not in (event.role, "main"):
            # Only a box or the result window is up: anywhere in it.
            control = bounds = None
        cx, cy, width, height = window.client
        if bounds is not None:
            left, top, w, h = bounds
            where = cx + left + w // 2, cy + top + h // 2
        else:
            where = cx + int(fx * (width - 1)), cy + int(fy * (height - 1))
        return window, where, control, bounds

    def xdotool(self, *args):
        self.desktop.run("xdotool", *args, check=False)

    def key(self, chord):
        strokes = self.x.strokes(chord)
        if strokes is None:
            # xdotool lends a spare key the symbol.
            self.xdotool("key", "--delay", "1", chord)
        else:
            self.x.press([strokes])

    def type(self, text):
        strokes = self.x.text_strokes(text)
        if strokes is None:
            self.xdotool("type", "--delay", "8", text)
        else:
            self.x.press(strokes)

    def about_up(self):
        return any(w.role == "about" and w.viewable for w in self.current)

    def guard_paste(self, which):
        """With memo-paste avoided, a paste never finds the selection empty."""
        if (
            "memo-paste" in self.avoid
            and self.x.selection_owner(which) == X.NONE
            and self.about_up()
        ):
            self.own_selection(which, b"x")

    def own_selection(self, which, data):
        """Puts `data` in the selection, served by xclip until another
        owner takes the selection."""
        before = self.x.selection_owner(which)
        proc = subprocess.Popen(
            ["xclip", "-selection", which.lower(), "-quiet", "-i"],
            env=self.desktop.env(),
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.xclips.append(proc)
        proc.stdin.write(data)
        proc.stdin.close()
        deadline = time.monotonic() + 10
        while self.x.selection_owner(which) in (before, X.NONE) and proc.poll() is None:
            if time.monotonic() > deadline:
                raise DesktopError(f"xclip did not take {which}")
            time.sleep(0.002)

    def reap_xclips(self):
        self.xclips = [p for p in self.xclips if p.poll() is None]

    def clean_click(self, window, where):
        """Whether a click on a button of the exercise window surely reaches
        it: nothing over it, no box blocking it, no menu open."""
        if any(w.role == "box" for w in self.windows()) or self.x.popups(self.desktop.app.pid):
            return False
        top = self.x.top_at(*where)
        return top is not None and top.id == self.x.frame_of(window.id)

    def expectation(self, event, window, where, control, bounds):
        """What a click on A proposito or VAI must bring up, when that
        window is minimised now and the click surely reaches the button."""
        if event.kind != "click" or event.repeat != 1 or window.role != "main":
            return None
        what = {"A proposito": "about", "VAI": "result"}.get(control)
        if what is None:
            return None
        if not any(w.role == what and w.iconic for w in self.windows()):
            return None
        if not self.clean_click(window, where):
            return None
        # The button is on: not the window's yellow.
        if self.x.yellow_share(window_rect(window, bounds)) > 0.5:
            return None
        return what

    def apply(self, event):
        """Sends the event; returns what it came to, for the log."""
        kind = event.kind
        if kind in self.avoid:
            return "avoided"
        if kind in ("click", "middle-click", "right-click"):
            window, where, control, bounds = self.point(event)
            if window is None:
                return self.restore_main()
            if kind == "middle-click":
                self.guard_paste("PRIMARY")
            what = self.expectation(event, window, where, control, bounds)
            self.x.click(*where, event.button, event.repeat)
            if what:
                self.note(f"  the {what} window is minimised: it must come up")
                self.expect = (what, time.monotonic() + SHOW_TIMEOUT)
            return f"on {window.role} {control or ''} at {where}"
        if kind == "key":
            if event.key in PASTE_KEYS:
                self.guard_paste("CLIPBOARD")
            self.key(event.key)
            return None
        if kind == "type":
            self.type(event.text)
            return None
        if kind == "paste":
            return self.paste(event)
        if kind == "clear-clipboard":
            for which in ("CLIPBOARD", "PRIMARY") if event.which == "both" else (event.which,):
                self.x.clear_selection(which)
            return None
        if kind == "pause":
            time.sleep(event.seconds)
            return None
        if kind == "restore":
            window = self.find(event.role, shown_only=False)
            if window is None:
                return "no window"
            self.x.activate(window.id)
            return f"{window}"
        if kind == "close":
            # The window of that role alone: a close that fell through to the
            # exercise window would end the program too often.
            window = self.find(event.role)
            if window is None or window.role != event.role:
                return "no window"
            self.x.close(window.id)
            return f"{window}"
        window = self.find(event.role)
        if window is None:
            return self.restore_main()
        if kind == "minimise":
            if window.role == "box" and "box-minimise" in self.avoid:
                return "avoided"
            if window.role in ("result", "about") and "minimised-show" in self.avoid:
                return "avoided"
            self.x.minimise(window.id)
            return f"{window}"
        raise AssertionError(kind)

    def paste(self, event):
        which = "PRIMARY" if event.gesture == "middle" else "CLIPBOARD"
        text = event.text
        # Where it goes: the window clicked, or the one with the focus.
        if event.gesture == "middle":
            target = self.point(event)[0]
        else:
            active = (self.x.prop(self.x.root, "_NET_ACTIVE_WINDOW") or [0])[0]
            target = next((w for w in self.current if w.id == active), None)
        target = target.role if target else None
        if target == "about" and "memo-long" in self.avoid:
            text = text[:LONG_IN_MEMO]
        if target == "main" and "long-paste" in self.avoid:
            text = text[:LONG]
        if target == "main" and "long-box" in self.avoid:
            text = text[:LONG_IN_BOX]
        if not text and "memo-paste" in self.avoid and self.about_up():
            text = b"x"
        if text:
            self.own_selection(which, text)
        else:
            self.x.clear_selection(which)
        if event.gesture == "middle":
            window, where, control, _ = self.point(event)
            if window is None:
                return self.restore_main()
            self.x.click(*where, 2)
            return f"{len(text)} bytes on {window.role} {control or ''} at {where}"
        self.key(event.gesture)
        return f"{len(text)} bytes"

    def restore_main(self):
        """Every window is minimised: the child brings the program back."""
        window = self.find("main", shown_only=False)
        if window is not None:
            self.x.activate(window.id)
        return "every window minimised: restored the exercise window"

    # -- the whole run --------------------------------------------------------------

    def run(self):
        print(
            f"monkey: seed {self.seed} (replay with --seed {self.seed}), up to {self.max_events} events "
            f"in {self.seconds:g} s{', avoiding ' + ','.join(sorted(self.avoid)) if self.avoid else ''}",
            flush=True,
        )
        self.note(f"seed {self.seed}, avoiding {sorted(self.avoid)}")
        try:
            self.desktop.start_server()
            self.desktop.start_window_manager(self.openbox_config())
            self.x = X11(self.desktop.display)
            self.launch()
            deadline = self.start + self.seconds
            while self.events < self.max_events and time.monotonic() < deadline:
                event = draw_event(self.rng)
                self.events += 1
                self.note(f"#{self.events} {event} [{self.state()}]")
                done = self.apply(event)
                if done:
                    self.note(f"  {done}")
                self.settle()
                self.reap_xclips()
            self.finish()
        except (MonkeyFailure, DesktopError) as failure:
            self.note(f"FAILED: {failure}")
            self.fail(failure)
            return False
        finally:
            for proc in self.xclips:
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
            self.desktop.stop()
        elapsed = time.monotonic() - self.start
        if self.keep_log:
            print(f"  event log: {self.write_log()}")
        print(
            f"monkey: passed: {self.events} events, {self.restarts} restarts, {elapsed:.0f} s, seed {self.seed}"
        )
        return True

    def finish(self):
        """Ends the program as a child would, so that its exit is checked
        too: the boxes closed, then the exercise window."""
        self.note("closing the program")
        for _ in range(10):
            windows = self.windows()
            boxes = [w for w in windows if w.role == "box"]
            for w in boxes or [w for w in windows if w.role == "main"]:
                self.x.close(w.id)
            try:
                wait_for(lambda: self.desktop.app.poll() is not None, "the program to end", 1.0)
                break
            except DesktopError:
                self.key("Escape")
        code = self.desktop.wait_exit(10)
        self.log_read = 0
        self.check_output()
        if code != 0:
            raise MonkeyFailure(
                f"closing the exercise window ended the program with {describe_end(code)}"
            )
        os.remove(self.app_log())

    def openbox_config(self):
        """The tests' openbox configuration without the iconify animation: a
        restore that comes while it runs can leave the frame halfway, and
        the monkey restores at once where a child takes a second."""
        with open(OPENBOX_CONFIG) as f:
            config = f.read()
        config, found = re.subn(
            r"<animateIconify>yes</animateIconify>", "<animateIconify>no</animateIconify>", config
        )
        if not found:
            raise DesktopError(f"{OPENBOX_CONFIG} has no animateIconify")
        path = os.path.join(self.workdir, f"{self.desktop.name}.openbox.xml")
        with open(path, "w") as f:
            f.write(config)
        return path

    def fail(self, failure):
        elapsed = time.monotonic() - self.start
        path = self.write_log()
        try:
            self.desktop.shots.clear()
            self.desktop.shot("at the failure")
            shots = self.desktop.save_shots()
        except Exception:  # noqa: BLE001 - a screenshot is a help, not a must
            shots = []
        print(
            f"monkey: FAILED after {self.events} events, {self.restarts} restarts, {elapsed:.0f} s: {failure}\n"
            f"  replay: {sys.argv[0]} --program {self.program} --seed {self.seed} --events {self.events} "
            f"--workdir {self.workdir}\n"
            f"  event log: {path}",
            *[f"  screenshot: {s}" for s in shots],
            sep="\n",
            file=sys.stderr,
        )
        print("  last events:", *self.log[-12:], sep="\n    ", file=sys.stderr)


def describe_end(code):
    if code < 0:
        return f"signal {signal.Signals(-code).name}"
    return f"exit code {code}"


def window_rect(window, bounds):
    left, top, width, height = bounds
    return window.client[0] + left, window.client[1] + top, width, height


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--program", required=True)
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--events", type=int, default=3000)
    parser.add_argument(
        "--seconds", type=float, default=90.0, help="stop drawing events after this long"
    )
    parser.add_argument("--log", action="store_true", help="write the event log when passing too")
    parser.add_argument("--workdir", default=".", help="where the logs go")
    parser.add_argument(
        "--avoid",
        default="",
        help="for development only: event kinds to leave out, of "
        + ", ".join(KINDS)
        + "; or known faults: "
        + "; ".join(f"{k} ({v})" for k, v in KNOWN_FAULTS.items()),
    )
    args = parser.parse_args()
    avoid = set(filter(None, args.avoid.split(",")))
    unknown = avoid - set(KINDS) - set(KNOWN_FAULTS)
    if unknown:
        parser.error(f"unknown kinds to avoid: {', '.join(sorted(unknown))}")
    # As the sanitizer build's tests run it, when run by hand.
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    os.environ.setdefault("LSAN_OPTIONS", f"suppressions={HERE}/lsan.supp:print_suppressions=0")

    def interrupt(*_):
        raise KeyboardInterrupt("terminated")

    signal.signal(signal.SIGTERM, interrupt)
    os.makedirs(args.workdir, exist_ok=True)
    monkey = Monkey(
        os.path.abspath(args.program),
        args.seed,
        args.events,
        args.seconds,
        avoid,
        os.path.abspath(args.workdir),
    )
    monkey.keep_log = args.log
    try:
        ok = monkey.run()
    finally:
        stop_all()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

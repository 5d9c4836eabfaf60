# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X desktop (Xvfb and openbox) with the program on it, driven by
real input through xdotool and read back through screenshots.

Every process is started here and ended here by its own id: desktop tests
run side by side with each other and with other suites on the same machine.
"""

import argparse
import atexit
import datetime
import functools
import glob
import json
import os
import random
import re
import shutil
import signal
import socket
import sys
import subprocess
import tempfile
import time
import unittest

POLL = 0.05
TIMEOUT = 20.0
HERE = os.path.dirname(os.path.abspath(__file__))
# The tests' own openbox configuration.
OPENBOX_CONFIG = os.path.join(HERE, "openbox.xml")


class DesktopError(AssertionError):
    pass


# Desktops not yet stopped, for a test that is ended from outside.
LIVE = set()


def stop_all():
    for desktop in list(LIVE):
        desktop.stop()


def program_and_arguments():
    """The program a test script is given by `--program PATH`, made
    absolute, and the arguments left for unittest."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    args, rest = parser.parse_known_args()
    return os.path.abspath(args.program), rest


def run_tests(arguments):
    """Runs unittest's main with `arguments`. Ended from outside, the tests
    still end what they started: an interrupt is the one exception
    unittest lets through at once."""

    def interrupt(*_):
        raise KeyboardInterrupt("terminated")

    signal.signal(signal.SIGTERM, interrupt)
    try:
        unittest.main(module="__main__", argv=[sys.argv[0]] + arguments, verbosity=2)
    finally:
        stop_all()


def wait_for(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it returns something truthy, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL)


@functools.lru_cache(maxsize=None)
def font_file(pattern):
    """The file fontconfig picks for `pattern`: the one Qt draws with."""
    return subprocess.run(
        ["fc-match", "-f", "%{file}", pattern],
        capture_output=True,
        text=True,
        check=True,
        timeout=TIMEOUT,
    ).stdout


# -- the environment --------------------------------------------------------

# What of the environment a test runs in is passed on to what it starts:
# the tools' paths, the sanitizers' options, the suite's own variables.
# Nothing else of the person who runs it: not their HOME, where openbox,
# qt6ct, fontconfig and Qt read settings, nor their desktop session, Qt or
# fontconfig variables, locale or session bus. A test that wants any of
# them sets it itself.
KEPT = {"PATH", "TMPDIR", "TZ", "USER", "LOGNAME", "TERM", "LD_LIBRARY_PATH", "LD_PRELOAD"}
KEPT_PREFIXES = ("ADDENDI_", "ASAN_", "LSAN_", "UBSAN_", "PYTHON", "CTEST_")


def isolate():
    """Replaces the environment in place with what a test may pass on and
    a home of the suite's own, empty, removed at exit."""
    home = tempfile.mkdtemp(prefix="addendi-home-")
    atexit.register(shutil.rmtree, home, ignore_errors=True)
    kept = {
        name: value
        for name, value in os.environ.items()
        if name in KEPT or name.startswith(KEPT_PREFIXES)
    }
    os.environ.clear()
    os.environ.update(kept)
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    os.environ.update(
        HOME=home,
        XDG_CONFIG_HOME=os.path.join(home, ".config"),
        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
        XDG_CACHE_HOME=os.path.join(home, ".cache"),
        XDG_STATE_HOME=os.path.join(home, ".local", "state"),
        XDG_CONFIG_DIRS="/etc/xdg",
        XDG_DATA_DIRS="/usr/local/share:/usr/share",
        XDG_RUNTIME_DIR=runtime,
        LANG="C.UTF-8",
    )


isolate()


# -- the layout ------------------------------------------------------------

LAYOUT_VARIABLE = "ADDENDI_LAYOUT"


@functools.lru_cache(maxsize=None)
def layout():
    """Where the program's windows lay out their controls, as the build
    wrote it from the forms themselves (layout_json.cpp): each form by name
    with its "bounds", its "font" (a fontconfig pattern) and its "controls"
    by name, each with its "bounds", whether it is "visible" when the form
    is first shown, and how it is dressed ("kind", "text", "font", ...)."""
    path = os.environ.get(LAYOUT_VARIABLE)
    if not path:
        raise DesktopError(
            f"{LAYOUT_VARIABLE} is not set: it names the layout.json that the build "
            f"writes into its tests/desktop folder"
        )
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def laid_out(form, control=None):
    """The place (left, top, width, height) the layout gives the form, on
    the screen with its frame, or its control, in its client area."""
    forms = layout()
    if form not in forms:
        raise DesktopError(f"the layout has no form {form}: it has {sorted(forms)}")
    if control is None:
        return tuple(forms[form]["bounds"])
    controls = forms[form]["controls"]
    if control not in controls:
        raise DesktopError(
            f"the layout has no control {control} in {form}: it has {sorted(controls)}"
        )
    return tuple(controls[control]["bounds"])


def max_length(form, control):
    """How long the text of the form's text box may grow, in UTF-16 code
    units, as the program's toolkit says."""
    laid_out(form, control)
    return layout()[form]["controls"][control]["maxLength"]


def key_of(form, control):
    """The key that presses the control, as xdotool names it ("alt+a"),
    or None: a speed button takes one of its own."""
    laid_out(form, control)
    key = layout()[form]["controls"][control].get("key")
    return key.lower() if key else None


def reading_order(form):
    """The names of the form's controls in the order a screen reader meets
    them, as the program orders them."""
    laid_out(form)
    return layout()[form]["readingOrder"]


def largest_target():
    """The targets run from 0 to this."""
    return layout()["largestTarget"]


def edge_targets():
    """The ends of the range of targets, where a scenario that adds to the
    target types the smallest and the largest numbers."""
    return 0, largest_target()


def middle_target():
    """A target that is neither end of the range."""
    return largest_target() // 2


def time_drawing(target):
    """A UTC time of day, in milliseconds, at which choosing a sign draws
    `target`."""
    times = layout()["targetTimes"]
    if not 0 <= target < len(times):
        raise DesktopError(f"no target {target}: they run from 0 to {len(times) - 1}")
    return times[target]


# -- the clock ---------------------------------------------------------------
#
# A desktop started with a target runs the program under libfaketime, its
# wall clock stopped at a time of day that draws the target: the program
# reads the time of day to choose a target, and has no hook of its own for
# tests. Its monotonic clock, on which Qt's timers and event loop run, goes
# on as ever.

# Where Debian puts it; the dynamic linker puts the program's own library
# folder for $LIB, as Debian's faketime does.
FAKETIME = "/usr/$LIB/faketime/libfaketimeMT.so.1"


def faketime_environment(clock):
    """What the program's environment takes to read its wall clock from
    the file `clock`, which pin() writes."""
    if not glob.glob("/usr/lib*/faketime/libfaketimeMT.so.1") + glob.glob(
        "/usr/lib/*/faketime/libfaketimeMT.so.1"
    ):
        raise DesktopError("no libfaketime to pin the target: install it (scripts/deps test)")
    return {
        "LD_PRELOAD": " ".join(filter(None, [FAKETIME, os.environ.get("LD_PRELOAD")])),
        # The file is read at every look at the clock, so a new pin holds
        # from the next choice of a sign on.
        "FAKETIME": None,
        "FAKETIME_TIMESTAMP_FILE": clock,
        "FAKETIME_NO_CACHE": "1",
        "FAKETIME_FMT": "%s",
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        # The sanitizers' run-time is then not the first library loaded,
        # and would refuse to start.
        "ASAN_OPTIONS": ":".join(
            filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])
        ),
    }


def pin(clock, target):
    """Stops the clock of the file `clock` at a time of day, today, that
    draws `target`."""
    today = datetime.datetime.now(datetime.timezone.utc).replace(
        hour=0, minute=0, second=0, microsecond=0
    )
    at = int(today.timestamp()) * 1000 + time_drawing(target)
    # Seconds since 1970, half a millisecond into the one that draws the
    # target: libfaketime reads them as a floating-point number.
    with open(clock + ".new", "w") as f:
        f.write(f"{at // 1000}.{at % 1000:03d}5\n")
    os.replace(clock + ".new", clock)


# -- screenshots -------------------------------------------------------------


class Image:
    """An RGB screenshot, read from binary PPM."""

    def __init__(self, ppm):
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos : pos + 1].isspace():
                pos += 1
            if ppm[pos : pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            end = pos
            while not ppm[end : end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise DesktopError(f"unexpected screenshot format {fields}")
        self.ppm = ppm
        self.width = int(fields[1])
        self.height = int(fields[2])
        self.data = memoryview(ppm)[pos + 1 :]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise DesktopError(f"pixel {x},{y} is off the screen")
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def pixels(self, rect):
        left, top, width, height = rect
        return [
            self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)
        ]

    def share(self, rect, colour):
        """The share of the rectangle's pixels that have exactly `colour`."""
        pixels = self.pixels(rect)
        return sum(1 for p in pixels if p == colour) / len(pixels)

    def colours(self, rect):
        """Pixel counts per colour in the rectangle, commonest first."""
        counts = {}
        for p in self.pixels(rect):
            counts[p] = counts.get(p, 0) + 1
        return sorted(counts.items(), key=lambda item: -item[1])

    def differences(self, other):
        """The screen rectangle (x, y, width, height) holding every pixel that
        differs from `other`, or None."""
        a, b = self.data, other.data
        row = self.width * 3
        rows = [
            y
            for y in range(self.height)
            if a[y * row : (y + 1) * row] != b[y * row : (y + 1) * row]
        ]
        if not rows:
            return None
        xs = [
            x
            for y in rows
            for x in range(self.width)
            if a[y * row + 3 * x : y * row + 3 * x + 3] != b[y * row + 3 * x : y * row + 3 * x + 3]
        ]
        return min(xs), rows[0], max(xs) - min(xs) + 1, rows[-1] - rows[0] + 1


def luminance(colour):
    """The relative luminance of WCAG 2 of an (r, g, b) colour."""

    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    darker, lighter = sorted((luminance(a), luminance(b)))
    return (lighter + 0.05) / (darker + 0.05)


def text_contrast(image, rect):
    """(ink, ground, contrast) of the text drawn in the screen rectangle
    `rect`. The ground is the commonest colour along the rectangle's edges,
    which a text seldom reaches; the ink the colour that stands out from it
    the most, of those that cover a share of the rectangle: stray pixels of
    antialiasing or of a caret aside."""
    left, top, width, height = rect
    edges = {}
    for strip in (
        (left, top, width, 1),
        (left, top + height - 1, width, 1),
        (left, top, 1, height),
        (left + width - 1, top, 1, height),
    ):
        for colour, count in image.colours(strip):
            edges[colour] = edges.get(colour, 0) + count
    ground = max(edges, key=edges.get)
    share = max(3, width * height // 1000)
    inks = [c for c, n in image.colours(rect) if n >= share]
    ink = max(inks, key=lambda c: contrast(c, ground))
    return ink, ground, contrast(ink, ground)


def inside(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


# -- windows -----------------------------------------------------------------


class Window:
    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.id = wid

    def __repr__(self):
        return f"window 0x{self.id:x}"

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    def client(self):
        """Screen rectangle (x, y, width, height) of the client area."""
        info = self.desktop.run("xwininfo", "-id", str(self.id))
        values = []
        for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(rf"^\s*{name}:\s*(-?\d+)", info, re.M)
            if not m:
                raise DesktopError(f"xwininfo gave no {name} for {self}:\n{info}")
            values.append(int(m.group(1)))
        return tuple(values)

    def frame(self):
        """Screen rectangle of the window with the window manager's frame:
        the parent window, which must agree with _NET_FRAME_EXTENTS."""
        tree = self.desktop.run("xwininfo", "-tree", "-id", str(self.id))
        m = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
        if not m:
            raise DesktopError(f"no parent window for {self}:\n{tree}")
        parent = Window(self.desktop, int(m.group(1), 16)).client()
        x, y, w, h = self.client()
        extents = self.desktop.run("xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS")
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
        if not m:
            raise DesktopError(f"{self} has no frame extents: {extents}")
        left, right, top, bottom = map(int, m.groups())
        framed = (x - left, y - top, w + left + right, h + top + bottom)
        if framed != parent:
            raise DesktopError(
                f"{self}: the frame extents give {framed}, the parent window is {parent}"
            )
        return framed

    def property(self, name):
        """A text property, as xprop prints it, or None when unset."""
        out = self.desktop.run("xprop", "-id", str(self.id), name, check=False)
        m = re.match(rf"^{name}\([A-Z0-9_]+\) = (.*)$", out.strip(), re.S)
        return m.group(1) if m else None

    def caption(self):
        """The caption the window manager shows: _NET_WM_NAME, else WM_NAME."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            value = self.property(name)
            if value is not None:
                m = re.match(r'^"(.*)"$', value, re.S)
                return m.group(1) if m else value
        return None

    def at(self, x, y):
        """Screen point of the client-area point (x, y)."""
        cx, cy, _, _ = self.client()
        return cx + x, cy + y

    def rect(self, bounds):
        """Screen rectangle of a rectangle in the client area."""
        x, y = self.at(bounds[0], bounds[1])
        return x, y, bounds[2], bounds[3]

    def click(self, x, y, button=1):
        sx, sy = self.at(x, y)
        # Not mousemove --sync: it waits for a motion that never comes when
        # the pointer is there already. The server keeps motion and click in order.
        self.desktop.xdotool("mousemove", str(sx), str(sy), "click", str(button))

    def click_centre(self, bounds, button=1):
        left, top, width, height = bounds
        self.click(left + width // 2, top + height // 2, button)

    def has_focus(self):
        out = self.desktop.run("xdotool", "getwindowfocus", "-f", check=False).strip()
        return out.isdigit() and int(out) == self.id

    def wait_focus(self):
        """Keys go to the focused window: wait until that is this one."""
        wait_for(self.has_focus, f"the keyboard focus on {self} ({self.caption()!r})")


# -- the desktop ----------------------------------------------------------------

DISPLAYS_VARIABLE = "ADDENDI_TEST_DISPLAYS"


def displays():
    """The numbers of the X displays that desktops may take: those that
    ADDENDI_TEST_DISPLAYS gives as FIRST-LAST, else 200 to 999. Suites that
    run side by side on one machine keep out of each other's way by taking
    ranges apart."""
    given = os.environ.get(DISPLAYS_VARIABLE, "").strip()
    if not given:
        return range(200, 1000)
    m = re.fullmatch(r"(\d+)-(\d+)", given)
    if not m or int(m.group(1)) > int(m.group(2)):
        raise DesktopError(
            f"{DISPLAYS_VARIABLE}={given!r}: give the displays as FIRST-LAST, such as 500-549"
        )
    return range(int(m.group(1)), int(m.group(2)) + 1)


class Desktop:
    def __init__(
        self,
        program,
        workdir,
        name,
        screen=(1024, 768),
        environment=None,
        arguments=(),
        keyboard=None,
        target=None,
    ):
        self.program = program
        self.screen = screen
        # The keyboard layout, as setxkbmap names it; the server's own when None.
        self.keyboard = keyboard
        # For the program alone.
        self.environment = environment or {}
        self.arguments = list(arguments)
        self.workdir = workdir
        self.name = name
        self.display = None
        self.procs = {}
        self.shots = []
        self.app = None
        # The target the program draws at every choice of a sign, or None
        # for the target of the time of day.
        self.target = None
        self.clock = None
        if target is not None:
            self.clock = os.path.join(workdir, f"{name}.clock")
            self.pin(target)

    def pin(self, target):
        """From the next choice of a sign on, the program draws `target`."""
        if self.clock is None:
            raise DesktopError("this desktop's program runs on the real clock: give it a target")
        pin(self.clock, target)
        self.target = target

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = f":{self.display}"
        env.pop("WAYLAND_DISPLAY", None)
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def run(self, *args, check=True):
        done = subprocess.run(args, env=self.env(), capture_output=True, timeout=TIMEOUT)
        if check and done.returncode != 0:
            raise DesktopError(
                f"{' '.join(args)} failed ({done.returncode}): "
                f"{done.stderr.decode(errors='replace').strip()}"
            )
        return done.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def key(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        # A text may start with "-": it is no option of xdotool's.
        self.xdotool("type", "--delay", "20", "--", text)

    def spawn(self, key, *args, environment=None):
        """Starts a process with the desktop's environment and
        `environment` over it, where None takes a variable out."""
        env = self.env()
        for variable, value in (environment or {}).items():
            if value is None:
                env.pop(variable, None)
            else:
                env[variable] = value
        with open(os.path.join(self.workdir, f"{self.name}.{key}.log"), "wb") as log:
            # In the test's process group: should the test itself be killed
            # (a timeout of ctest), the group goes with it.
            self.procs[key] = subprocess.Popen(
                args, env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL
            )
        return self.procs[key]

    def start(self):
        LIVE.add(self)
        # Screenshots left from an earlier failure would pass for this run's.
        shutil.rmtree(os.path.join(self.workdir, f"{self.name}.shots"), ignore_errors=True)
        self.start_server()
        if self.keyboard:
            self.run("setxkbmap", self.keyboard)
        self.start_window_manager()
        self.start_program()

    def start_window_manager(self, config=OPENBOX_CONFIG):
        """Openbox on the display, with the tests' own configuration, or
        `config`, and none of the user's."""
        self.spawn("openbox", "openbox", "--config-file", config)
        wait_for(self.wm_running, "openbox to manage the display")

    def start_program(self):
        environment = dict(self.environment)
        if self.clock is not None:
            environment.update(faketime_environment(self.clock))
        self.app = self.spawn("app", self.program, *self.arguments, environment=environment)

    def start_server(self):
        numbers = displays()
        for n in random.sample(numbers, len(numbers)):
            lock = f"/tmp/.X{n}-lock"
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(lock):
                continue
            self.display = n
            server = self.spawn(
                "xvfb",
                "Xvfb",
                f":{n}",
                "-screen",
                "0",
                f"{self.screen[0]}x{self.screen[1]}x24",
                "-noreset",
                "-nolisten",
                "tcp",
            )
            # A server that lost the race for the number exits; the lock
            # names the one that won, so a neighbour's server is never taken
            # for this one.
            wait_for(
                lambda: server.poll() is not None
                or (self.server_answers() and self.lock_owner(lock)),
                f"Xvfb on :{n}",
            )
            if server.poll() is None and self.lock_owner(lock) == server.pid:
                return
            if server.poll() is None:
                server.kill()
            server.wait()
            del self.procs["xvfb"]
        raise DesktopError(
            f"found no free display for Xvfb from {numbers[0]} to {numbers[-1]} "
            f"({DISPLAYS_VARIABLE})"
        )

    @staticmethod
    def lock_owner(lock):
        try:
            with open(lock) as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return None

    def server_answers(self):
        return (
            subprocess.run(
                ["xdpyinfo", "-display", f":{self.display}"], capture_output=True, timeout=TIMEOUT
            ).returncode
            == 0
        )

    def wm_running(self):
        if self.procs["openbox"].poll() is not None:
            raise DesktopError("openbox exited at start-up")
        out = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        if not m:
            return False
        if "Openbox" not in self.run("xprop", "-id", m.group(1), "_NET_WM_NAME", check=False):
            return False
        # Openbox names itself before it takes windows in, and a window
        # mapped in between may stay unmanaged and unmapped; it lists its
        # clients, none yet, once it takes them.
        clients = self.run("xprop", "-root", "_NET_CLIENT_LIST", check=False)
        return clients.startswith("_NET_CLIENT_LIST(WINDOW)")

    # What stop() ends, in this order.
    ENDED = ("app", "openbox", "xvfb")

    def stop(self):
        """Ends what this desktop started, program first and server last,
        each by its id."""
        LIVE.discard(self)
        # What else it started (a clipboard's owner) after the program.
        others = [key for key in self.procs if key not in self.ENDED]
        for key in [self.ENDED[0], *others, *self.ENDED[1:]]:
            proc = self.procs.get(key)
            if proc is None or proc.poll() is not None:
                continue
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=5)

    def log(self, key="app"):
        """What the process started as `key` (by default the program) has
        written so far, on either output."""
        with open(os.path.join(self.workdir, f"{self.name}.{key}.log"), "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, timeout=TIMEOUT):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DesktopError(f"the program did not end within {timeout:g} s") from None

    def own_selection(self, which, text):
        """Puts `text` in the X selection `which` ("clipboard" or "primary"),
        served by xclip until another client takes it."""
        key = f"xclip-{which}"
        with open(os.path.join(self.workdir, f"{self.name}.{key}.log"), "wb") as log:
            proc = subprocess.Popen(
                ["xclip", "-selection", which, "-quiet", "-i"],
                env=self.env(),
                stdin=subprocess.PIPE,
                stdout=log,
                stderr=subprocess.STDOUT,
            )
        self.procs[key] = proc
        proc.stdin.write(text.encode())
        proc.stdin.close()
        wait_for(
            lambda: self.run("xclip", "-selection", which, "-o", check=False) == text,
            f"xclip serving the {which} selection",
        )

    def check_running(self):
        if self.app.poll() is not None:
            raise DesktopError(f"the program ended unexpectedly with code {self.app.returncode}")

    # -- windows -----------------------------------------------------------

    def windows(self, proc=None):
        """The program's top-level windows that are on screen, or those of
        `proc`, another program this desktop started."""
        if proc is None:
            self.check_running()
        out = self.run(
            "xdotool",
            "search",
            "--all",
            "--onlyvisible",
            "--pid",
            str((proc or self.app).pid),
            "--name",
            "",
            check=False,
        )
        return [Window(self, int(line)) for line in out.split()]

    def stacking(self):
        """The program's managed windows, bottom-most first, as the window
        manager stacks them."""
        out = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        ours = set(w.id for w in self.windows())
        return [
            Window(self, int(i, 16)) for i in re.findall(r"0x[0-9a-f]+", out) if int(i, 16) in ours
        ]

    def active(self):
        """The window the window manager calls active (_NET_ACTIVE_WINDOW), or None."""
        out = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return Window(self, int(m.group(1), 16)) if m and int(m.group(1), 16) else None

    def captioned(self, caption):
        return [w for w in self.windows() if w.caption() == caption]

    def wait_window(self, caption, timeout=TIMEOUT):
        found = wait_for(
            lambda: self.captioned(caption), f"a window captioned {caption!r}", timeout
        )
        if len(found) != 1:
            raise DesktopError(f"{len(found)} windows captioned {caption!r}")
        return found[0]

    def wait_new_window(self, before, what, timeout=TIMEOUT):
        """Waits for a window that is not among `before`."""
        found = wait_for(lambda: [w for w in self.windows() if w not in before], what, timeout)
        if len(found) != 1:
            raise DesktopError(f"{len(found)} new windows for {what}")
        return found[0]

    def wait_gone(self, window, timeout=TIMEOUT):
        wait_for(lambda: window not in self.windows(), f"{window} to leave the screen", timeout)

    # -- screen ------------------------------------------------------------

    def shot(self, label):
        ppm = subprocess.run(
            ["import", "-display", f":{self.display}", "-window", "root", "-depth", "8", "ppm:-"],
            capture_output=True,
            timeout=TIMEOUT,
            check=True,
        ).stdout
        image = Image(ppm)
        self.shots.append((label, image))
        return image

    def wait_shot(self, condition, what, timeout=TIMEOUT):
        """Takes screenshots until `condition(image)` holds; returns that image."""

        def attempt():
            image = self.shot(what)
            return image if condition(image) else None

        return wait_for(attempt, what, timeout)

    def save_shots(self):
        """Writes this run's screenshots as PNG files; returns their paths.
        Of a wait's many alike shots only its last is kept."""
        folder = os.path.join(self.workdir, f"{self.name}.shots")
        os.makedirs(folder, exist_ok=True)
        paths = []
        for i, (label, image) in enumerate(self.shots):
            if i + 1 < len(self.shots) and self.shots[i + 1][0] == label:
                continue
            slug = re.sub(r"[^A-Za-z0-9]+", "-", label).strip("-")[:60]
            path = os.path.join(folder, f"{i:03d}-{slug}.png")
            subprocess.run(["convert", "ppm:-", path], input=image.ppm, check=True, timeout=TIMEOUT)
            paths.append(path)
        return paths


class WaylandDesktop(Desktop):
    """A Wayland desktop: weston on its headless backend, and with `x11`
    also an X server under openbox beside it, as XWayland stands beside
    GNOME's and KDE's compositors. The program is told of both, as a user's
    session tells it, and has a QT_QPA_PLATFORM only if `environment`
    gives one."""

    SOCKET = "wayland-addendi"
    ENDED = Desktop.ENDED + ("weston",)

    def __init__(self, program, workdir, name, x11=True, environment=None, screenshots=False):
        super().__init__(program, workdir, name, environment=environment)
        self.x11 = x11
        # The headless backend draws nothing unless told to, and weston lets
        # a client of its own take screenshots only in its debugging mode.
        self.screenshots = screenshots
        self.wayland_runtime = None

    def env(self):
        env = super().env()
        env.pop("QT_QPA_PLATFORM")
        if not self.x11:
            env.pop("DISPLAY")
        if self.wayland_runtime:
            env.update(
                XDG_RUNTIME_DIR=self.wayland_runtime,
                WAYLAND_DISPLAY=self.SOCKET,
                XDG_SESSION_TYPE="wayland",
            )
        return env

    def start(self):
        LIVE.add(self)
        # The compositor's socket goes in a folder of this test's own.
        self.wayland_runtime = tempfile.mkdtemp(prefix="addendi-wayland-")
        weston = self.spawn(
            "weston",
            "weston",
            "--backend=headless-backend.so",
            f"--socket={self.SOCKET}",
            "--idle-time=0",
            *(("--use-pixman", "--debug") if self.screenshots else ()),
        )
        wait_for(lambda: self.compositor_answers(weston), "weston to take clients on its socket")
        if self.x11:
            self.start_server()
            self.start_window_manager()
        self.start_program()

    def shot(self, label):
        """The compositor's output, as weston-screenshooter takes it."""
        if not self.screenshots:
            return super().shot(label)
        folder = tempfile.mkdtemp(prefix="addendi-shot-", dir=self.wayland_runtime)
        try:
            subprocess.run(
                ["weston-screenshooter"], cwd=folder, env=self.env(), timeout=TIMEOUT, check=True
            )
            (png,) = os.listdir(folder)
            ppm = subprocess.run(
                ["convert", os.path.join(folder, png), "-depth", "8", "ppm:-"],
                capture_output=True,
                timeout=TIMEOUT,
                check=True,
            ).stdout
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        image = Image(ppm)
        self.shots.append((label, image))
        return image

    def compositor_answers(self, weston):
        if weston.poll() is not None:
            raise DesktopError(
                f"weston exited with {weston.returncode} at start-up: see {self.name}.weston.log"
            )
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(os.path.join(self.wayland_runtime, self.SOCKET))
            except OSError:
                return False
        return True

    def stop(self):
        super().stop()
        if self.wayland_runtime:
            shutil.rmtree(self.wayland_runtime, ignore_errors=True)
            self.wayland_runtime = None


# -- reading text back ------------------------------------------------------
#
# The program writes nothing but pixels, so its text is read by comparing
# what is on screen with candidate texts drawn by ImageMagick in the font the
# program uses. Both sides become ink masks (pixels at least half way from
# the paper's colour to the ink's), which absorbs the renderers' different
# antialiasing.


class Mask:
    """Ink pixels cropped to the ink, so two masks compare without knowing
    where either text starts. Each row is an int with bit x set where
    column x has ink."""

    def __init__(self, rows):
        self.rows = []
        # Where the ink starts among the columns given.
        self.width = self.height = self.ink = self.left = 0
        ys = [y for y, r in enumerate(rows) if any(r)]
        if not ys:
            return
        xs = [x for r in rows for x, v in enumerate(r) if v]
        left, right = min(xs), max(xs)
        self.left = left
        for r in rows[ys[0] : ys[-1] + 1]:
            self.rows.append(sum(1 << (x - left) for x in range(left, right + 1) if r[x]))
        self.width = right - left + 1
        self.height = len(self.rows)
        self.ink = sum(r.bit_count() for r in self.rows)

    def distance(self, other, slack=1):
        """Share of both masks' ink that the other lacks, at the best of the
        shifts up to `slack` pixels: 0 is equal, 1 is nothing in common."""
        if not self.ink or not other.ink:
            return 0.0 if self.ink == other.ink else 1.0
        best = None
        for dy in range(-slack, slack + 1):
            for dx in range(-slack, slack + 1):
                wrong = 0
                for y in range(min(0, dy), max(self.height, other.height + dy)):
                    a = self.rows[y] if 0 <= y < self.height else 0
                    b = other.rows[y - dy] if 0 <= y - dy < other.height else 0
                    if dx >= 0:
                        b <<= dx
                    else:
                        # Ink shifted off the left edge is missing too.
                        wrong += (b & ((1 << -dx) - 1)).bit_count()
                        b >>= -dx
                    wrong += (a ^ b).bit_count()
                best = wrong if best is None else min(best, wrong)
        return best / (self.ink + other.ink)

    def runs(self):
        """The (left, right) column ranges with ink, right exclusive."""
        columns = [any(r >> x & 1 for r in self.rows) for x in range(self.width)]
        found = []
        x = 0
        while x < self.width:
            if columns[x]:
                left = x
                while x < self.width and columns[x]:
                    x += 1
                found.append((left, x))
            else:
                x += 1
        return found

    def columns(self, left, right):
        """The mask of the columns from `left` to `right`, right exclusive."""
        return Mask([[r >> x & 1 for x in range(left, right)] for r in self.rows])

    def line_distance(self, drawn, drift=5):
        """Like distance, for a line of text that `drawn` renders by another
        renderer: their letters agree but come a pixel apart here and there,
        which adds up along the line. So each letter of `drawn` (each run of
        columns with ink) is placed where it fits best near where it belongs;
        ink of this mask that no letter is placed over counts as wrong."""
        if not self.ink or not drawn.ink:
            return 0.0 if self.ink == drawn.ink else 1.0
        scale = self.width / drawn.width
        wrong = 0
        covered = 0
        for left, right in drawn.runs():
            width = right - left
            keep = (1 << width) - 1
            letter = [(r >> left) & keep for r in drawn.rows]
            home = round(left * scale)
            best = None
            for x in range(home - drift, home + drift + 1):
                for dy in (-1, 0, 1):
                    miss = 0
                    for y in range(-1, drawn.height + 1):
                        a = self.rows[y + dy] if 0 <= y + dy < self.height else 0
                        a = (a >> x if x >= 0 else a << -x) & keep
                        b = letter[y] if 0 <= y < drawn.height else 0
                        miss += (a ^ b).bit_count()
                    if best is None or miss < best[0]:
                        best = (miss, x)
            wrong += best[0]
            if best[1] >= 0:
                covered |= keep << best[1]
            else:
                covered |= keep >> -best[1]
        wrong += sum((r & ~covered).bit_count() for r in self.rows)
        return wrong / (self.ink + drawn.ink)

    def without_thin_runs(self, widest=2):
        """The mask without runs of ink columns at most `widest` wide: a
        text box's caret is one, no digit is."""
        columns = [any(r >> x & 1 for r in self.rows) for x in range(self.width)]
        keep = [False] * self.width
        x = 0
        while x < self.width:
            start = x
            while x < self.width and columns[x] == columns[start]:
                x += 1
            if columns[start] and x - start > widest:
                keep[start:x] = [True] * (x - start)
        thinned = Mask(
            [[1 if keep[x] and r >> x & 1 else 0 for x in range(self.width)] for r in self.rows]
        )
        thinned.left += self.left
        return thinned

    def __str__(self):
        return "\n".join(
            "".join("#" if r >> x & 1 else "." for x in range(self.width)) for r in self.rows
        )


def is_ink(pixel, ink, paper, others=()):
    # Projection onto the line from the paper's colour to the ink's; a
    # pixel nearer another colour of the picture (a neighbouring text of
    # another colour) is not this ink.
    num = sum((p - b) * (f - b) for p, f, b in zip(pixel, ink, paper))
    den = sum((f - b) ** 2 for f, b in zip(ink, paper))
    if 2 * num < den:
        return False
    near = sum((p - f) ** 2 for p, f in zip(pixel, ink))
    return all(near <= sum((p - o) ** 2 for p, o in zip(pixel, other)) for other in others)


def mask_of(image, rect, ink, paper, others=()):
    left, top, width, height = rect
    return Mask(
        [
            [
                1 if is_ink(image.pixel(x, y), ink, paper, others) else 0
                for x in range(left, left + width)
            ]
            for y in range(top, top + height)
        ]
    )


def widest_text(inked):
    """The widest run of columns with ink, of `inked` (a flag for each
    column), through gaps as narrow as those between letters."""
    widest, start, gap = 0, None, 0
    for x, ink in enumerate(inked):
        if ink:
            start = x if start is None else start
            widest, gap = max(widest, x + 1 - start), 0
        elif start is not None:
            gap += 1
            if gap > 4:
                start = None
    return widest


def render_masks(texts, font, pixels):
    """Masks of each of `texts` drawn by ImageMagick `pixels` px high."""
    return _render_masks(tuple(texts), font, pixels)


@functools.lru_cache(maxsize=None)
def _render_masks(texts, font, pixels):
    cell_w = int(pixels * 0.8 * max(len(t) for t in texts)) + 2 * pixels
    cell_h = 2 * pixels
    args = [
        "convert",
        "-size",
        f"{cell_w}x{cell_h * len(texts)}",
        "xc:white",
        "-font",
        font,
        "-density",
        "72",
        "-pointsize",
        str(pixels),
        "-fill",
        "black",
    ]
    for i, text in enumerate(texts):
        # -annotate expands '%' escapes.
        args += [
            "-annotate",
            f"+{pixels // 2}+{i * cell_h + pixels * 3 // 2}",
            text.replace("%", "%%"),
        ]
    args += ["-colorspace", "gray", "-depth", "8", "pgm:-"]
    pgm = subprocess.run(args, capture_output=True, check=True, timeout=TIMEOUT).stdout
    start = len(pgm) - cell_w * cell_h * len(texts)
    # Black on white: half way is grey 128, as in is_ink.
    rows = [
        [1 if b < 128 else 0 for b in pgm[start + y * cell_w : start + (y + 1) * cell_w]]
        for y in range(cell_h * len(texts))
    ]
    return [Mask(rows[i * cell_h : (i + 1) * cell_h]) for i in range(len(texts))]


def rank(seen, candidates, font, pixels, line=False):
    """Ranks the texts `candidates` by how near their rendering comes to the
    Mask `seen`: a list of (distance, text), nearest first. A rendering of
    another size than `seen` is at distance 1. With `line`, the letters
    are placed one by one (see Mask.line_distance)."""
    ranked = []
    for text, mask in zip(candidates, render_masks(candidates, font, pixels)):
        if (
            abs(mask.width - seen.width) > max(4, mask.width // 25)
            or abs(mask.height - seen.height) > 3
        ):
            ranked.append((1.0, text))
        elif line:
            ranked.append((seen.line_distance(mask), text))
        else:
            ranked.append((seen.distance(mask), text))
    return sorted(ranked)


def read_number(image, rect, ink, paper, font, pixels, others=(), thin=False):
    """The whole number written in the screen rectangle `rect` in `font`
    (a fontconfig pattern) `pixels` high, of any length, with its sign: each
    letter, a run of columns with ink, is read as the digit or minus that
    it is drawn nearest to, and the number so read must match what is seen
    as a whole; else an error that shows what was seen. With `thin`, the
    runs of a caret are left out."""
    seen = mask_of(image, rect, ink, paper, others)
    if thin:
        seen = seen.without_thin_runs()
    if seen.ink and (seen.left == 0 or seen.left + seen.width == rect[2]):
        raise DesktopError(f"the number in {rect} may run on past its edge:\n{seen}")
    path = font_file(font)
    text = ""
    # Read right, a letter comes within 0.075 of its digit and 0.08 nearer
    # it than any other, and the whole number within 0.07.
    for left, right in seen.runs():
        letter = seen.columns(left, right)
        ranked = rank(letter, list("0123456789-"), path, pixels)
        (best, character), (second, _) = ranked[0], ranked[1]
        if best > 0.12 or second - best < 0.05:
            raise DesktopError(
                f"cannot read letter {len(text) + 1} of a number in {rect} after "
                f"{text!r}: nearest {ranked[:3]}\n{letter}\nof\n{seen}"
            )
        text += character
    if not re.fullmatch(r"-?[0-9]+", text):
        raise DesktopError(f"no number in {rect}: read {text!r}\n{seen}")
    ((distance, _),) = rank(seen, [text], path, pixels, line=True)
    if distance > 0.12:
        raise DesktopError(
            f"the number in {rect} does not look like {text!r} as a whole ({distance:.3f})\n{seen}"
        )
    return int(text)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as Orca speaks it while a child plays with keys alone: Orca,
in Italian, on an accessibility bus of the test's own, speaking through
speech-dispatcher and espeak-ng into ALSA's null device. What it says is
read from its debug file as it writes it, and each step waits until Orca
has said what that step is for.

    ADDENDI_LAYOUT=BUILD/tests/desktop/layout.json \
        python3 orca_test.py --program PATH [unittest arguments]

At the end, passed or not, it prints what Orca said at each step as a
table.
"""

import json
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import (  # noqa: E402
    DesktopError,
    middle_target,
    program_and_arguments,
    run_tests,
    wait_for,
)
from accessibility_test import (  # noqa: E402
    Reader,
    ReaderDesktop,
    connect,
    end,
    meets,
    plain,
    polled,
    states,
)

# The program under test, from --program.
PROGRAM = None

MAIN = "Addendi-Minuendo-Sottraendo"
ABOUT = "A proposito"

ORCA = "/usr/bin/orca"
SPEECHD_MODULES = "/etc/speech-dispatcher/modules"
# Orca's start-up takes some seconds more on a loaded machine.
ORCA_TIMEOUT = 60


def start_orca(desktop):
    """Starts speech-dispatcher and Orca on `desktop`'s buses, each in a
    private home, and waits until Orca listens; returns the path of Orca's
    debug file. Orca speaks Italian without echoing keys, so that what it
    says of a step is what the program tells; it runs from a copy of its
    launcher that writes the debug file a line at a time, as it speaks."""
    for needed in (ORCA, SPEECHD_MODULES):
        if not os.path.exists(needed):
            raise DesktopError(
                f"no {needed}: install Orca and speech-dispatcher (scripts/deps test)"
            )
    home = tempfile.mkdtemp(prefix="addendi-orca-")
    desktop.orca_home = home
    runtime = os.path.join(home, "run")
    speechd = os.path.join(home, "speech-dispatcher")
    prefs = os.path.join(home, "orca")
    for folder in (runtime, os.path.join(speechd, "modules"), prefs):
        os.makedirs(folder, mode=0o700)
    socket = os.path.join(runtime, "speechd.sock")
    environment = {
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "SPEECHD_ADDRESS": f"unix_socket:{socket}",
        # Orca's messages and role names; the voice's language is in its settings.
        "LANGUAGE": "it",
    }

    with open(os.path.join(speechd, "speechd.conf"), "w") as f:
        f.write(
            f'LogDir "{home}"\n'
            'AudioOutputMethod "alsa"\n'
            'AudioALSADevice "null"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            'DefaultModule "espeak-ng"\n'
            'DefaultLanguage "it"\n'
        )
    shutil.copy(os.path.join(SPEECHD_MODULES, "espeak-ng.conf"), os.path.join(speechd, "modules"))
    server = desktop.spawn(
        "speech-dispatcher",
        "speech-dispatcher",
        "--run-single",
        "--timeout",
        "0",
        "--communication-method",
        "unix_socket",
        "--socket-path",
        socket,
        "--config-dir",
        speechd,
        "--pid-file",
        os.path.join(runtime, "speechd.pid"),
        environment=environment,
    )

    def listening():
        if server.poll() is not None:
            raise DesktopError(f"speech-dispatcher exited with {server.returncode}")
        return os.path.exists(socket)

    wait_for(listening, "speech-dispatcher on its socket")

    voice = {"established": False, "family": {"name": "", "lang": "it", "dialect": ""}}
    profile = {
        "profile": ["Default", "default"],
        "voices": {"default": voice},
        "enableKeyEcho": False,
        "enableBraille": False,
    }
    with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
        json.dump(
            {
                "general": {},
                "profiles": {"default": profile},
                "pronunciations": {},
                "keybindings": {},
            },
            f,
        )

    # The launcher opens its debug file block-buffered. It also refuses to
    # start beside another Orca of the same user, another test's or the
    # desktop's own, which it finds by the process name "orca", the name
    # that "orca --replace" kills: the copy takes a name of its own.
    with open(ORCA, encoding="utf-8") as f:
        launcher = f.read()
    for was, now in (
        ("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)"),
        ("setProcessName('orca')", "setProcessName('orca-addendi')"),
        ("if otherOrcas():", "if False:"),
    ):
        if launcher.count(was) != 1:
            raise DesktopError(f"{ORCA} has changed: it has no {was!r} to replace")
        launcher = launcher.replace(was, now)
    copy = os.path.join(home, "orca-launcher")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(launcher)

    debug = os.path.join(desktop.workdir, f"{desktop.name}.orca-debug.log")
    if os.path.exists(debug):
        os.remove(debug)
    orca = desktop.spawn(
        "orca",
        "/usr/bin/python3",
        copy,
        "--user-prefs",
        prefs,
        "--debug-file",
        debug,
        environment=environment,
    )

    def listens():
        if orca.poll() is not None:
            raise DesktopError(f"Orca exited with {orca.returncode}: see {desktop.name}.orca.log")
        if not os.path.exists(debug):
            return False
        with open(debug, encoding="utf-8", errors="replace") as f:
            return "ORCA: Starting registry" in f.read()

    wait_for(listens, "Orca listening on the accessibility bus", ORCA_TIMEOUT)
    return debug


class OrcaDesktop(ReaderDesktop):
    """A desktop where Orca runs before the program starts, as it does for
    a child who cannot see the screen."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.orca_home = None
        self.debug_file = None

    def start_buses(self):
        super().start_buses()
        self.debug_file = start_orca(self)

    def stop(self):
        # Orca says goodbye over the buses, so before they go.
        end(self.procs.get("orca"))
        end(self.procs.get("speech-dispatcher"))
        super().stop()
        if self.orca_home:
            shutil.rmtree(self.orca_home, ignore_errors=True)
            self.orca_home = None


# A record of Orca's debug file: its text, then maybe a voice, then the
# voice's settings or None. A text of several lines goes on in lines
# indented by 18 spaces.
UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?(?: ?(?:None|\{'.*\}))$", re.S)
CONTINUED = " " * 18


class OrcaLog:
    """What Orca says, and whether it has events waiting, read from its
    debug file as it is written."""

    def __init__(self, path):
        self.path = path
        self.read = 0
        # A record begun, whose lines may go on.
        self.pending = None
        # Events Orca took in, and those it has handled or dropped.
        self.queued = 0
        self.handled = 0

    def idle(self):
        """Whether Orca has handled every event it took in, as of the
        last call of new(): one handled late meets the program as it is
        by then, and may be taken for another."""
        return self.queued == self.handled

    def new(self):
        """The utterances written since the last call."""
        with open(self.path, "rb") as f:
            f.seek(self.read)
            data = f.read()
        # A line is whole once its newline is written.
        whole = data[: data.rfind(b"\n") + 1]
        self.read += len(whole)
        said = []
        for line in whole.decode(errors="replace").splitlines():
            if self.pending is not None:
                if not line.startswith(CONTINUED):
                    raise DesktopError(f"cannot read Orca's record {self.pending!r}")
                self.pending += "\n" + line[len(CONTINUED) :]
            elif " - SPEECH OUTPUT: '" in line:
                self.pending = line
            else:
                self.queued += " - EVENT MANAGER: Queueing " in line
                self.handled += " - EVENT MANAGER: Dequeued " in line
                self.handled += " - EVENT MANAGER: Pruning " in line
                continue
            m = UTTERANCE.search(self.pending)
            if m:
                said.append(m.group(1))
                self.pending = None
        return said


def mentions(text, number):
    """Whether `text` has `number` in it, not as part of another number."""
    return re.search(rf"(?<![\d-]){number}(?!\d)", text) is not None


class OrcaTest(Reader, unittest.TestCase):
    def setUp(self):
        name = self.id().rsplit(".", 1)[-1]
        self.desktop = OrcaDesktop(PROGRAM, os.getcwd(), name, target=middle_target())
        self.addCleanup(self.desktop.stop)
        self.transcript = []
        self.addCleanup(self.print_transcript)
        self.desktop.start()
        self.orca = OrcaLog(self.desktop.debug_file)
        # The test reads the program over the bus too, for what it states:
        # its keys and its texts.
        connect(self.desktop.a11y_bus)
        self.app = wait_for(polled(self.application), "the program on the accessibility bus")
        self.main = self.wait_frame(MAIN)

    def print_transcript(self):
        print("\n| step | what Orca said |\n| --- | --- |")
        for step, said in self.transcript:
            cell = " / ".join(plain(u).replace("|", "\\|") for u in said)
            print(f"| {step} | {cell} |")

    def step(self, name, action, until=None, what=None):
        """Does `action` and, with `until`, waits until Orca says something
        for which it holds and has handled every event it took in; returns
        the step's utterances so far. What Orca goes on to say before the
        next step is put down to this one."""
        if self.transcript:
            self.transcript[-1][1].extend(self.orca.new())
        said = []
        self.transcript.append((name, said))
        action()

        def heard():
            orca = self.desktop.procs["orca"]
            if orca.poll() is not None:
                raise DesktopError(f"Orca ended with {orca.returncode} after {name!r}")
            said.extend(self.orca.new())
            return any(until(u) for u in said) and self.orca.idle()

        if until is not None:
            wait_for(heard, f"Orca to say {what} after {name!r}")
        return said

    def press(self, *keys):
        """The step's action of pressing `keys`, as xdotool names them."""
        return lambda: self.desktop.key(*keys)

    def key_of(self, button, window=None):
        """The key that presses `button` of `window`, by default the
        exercise window, as the program tells a reader ("Alt+A"), and as
        xdotool names it."""
        key = self.key_binding(self.control(window or self.main, "push button", button))
        self.assertRegex(key, r"^Alt\+[A-Z]$", f"the key of {button!r}")
        return key, key.lower()

    def assert_named(self, button, said, where):
        key, _ = self.key_of(button)
        self.assertTrue(any(key in u for u in said), f"{key} of {button!r} unsaid {where}: {said}")

    def sign(self, button, target):
        """Chooses a sign by its key with `target` pinned; Orca speaks the
        first box, the target and the key of VAI."""
        self.desktop.pin(target)
        key, keys = self.key_of(button)
        said = self.step(key, self.press(keys), lambda u: mentions(u, target), "the target")
        self.assert_named("VAI", said, "in the box")

    def fill(self, target, first, second):
        """Types `first` in the first box, where a sign leaves the focus,
        and `second` in the second, two Tabs on past "A proposito", where
        Orca speaks the task again."""
        self.type_in_box(str(first))
        self.step("Tab, Tab", self.press("Tab", "Tab"), lambda u: mentions(u, target), "the task")
        self.type_in_box(str(second))

    def type_in_box(self, text):
        """Types `text` over the "?" selected in the focused box. What Orca
        says of it depends on how far it has come with the box's events,
        so the step waits on the box itself."""
        self.step(text, lambda: self.desktop.type(text))

        def holds():
            boxes = [c for c in meets(self.main) if c.getRoleName() == "text"]
            return any(
                "focused" in states(box) and box.queryText().getText(0, -1) == text for box in boxes
            )

        wait_for(polled(holds), f"{text!r} in the focused box")

    def submit(self, verdict, button):
        """VAI by its key: Orca speaks the result window's `button`, which
        takes the focus, and the verdict told in it."""
        key, keys = self.key_of("VAI")
        said = self.step(key, self.press(keys), lambda u: verdict in u, "the verdict")
        self.assertTrue(any(u.startswith(button) for u in said), f"no {button!r} in {said}")

    def tab_to(self, name):
        """Tabs until Orca speaks the control named `name`."""
        for _ in range(8):
            said = self.step("Tab", self.press("Tab"), lambda u: True, "the next control")
            if any(u.startswith(name) for u in said):
                return
        raise DesktopError(f"eight Tabs never reached {name!r}")

    def test_keyboard_only_exercise(self):
        """From start-up to ESCI with keys alone, as a child who cannot
        see the screen plays: a right addition, a wrong one, a right
        subtraction, the about window; Orca names the keys, the target,
        each verdict and the about window's text."""
        target = middle_target()
        said = self.step("avvio", lambda: None, lambda u: u.startswith("ESCI"), "the focused ESCI")
        for sign in ("+", "-"):
            self.assert_named(sign, said, "at start-up")

        self.sign("+", target)
        self.fill(target, target, 0)
        self.submit("ESATTO", "ESCI")
        self.step("Invio", self.press("Return"), lambda u: u.startswith("ESCI"), "ESCI")

        self.sign("+", target)
        self.fill(target, target + 1, 1)
        self.submit("ATTENZIONE", "RIPROVA")
        self.step("Invio", self.press("Return"), lambda u: mentions(u, target), "the box again")

        target = 7
        self.sign("-", target)
        self.fill(target, target + 5, 5)
        self.submit("ESATTO", "ESCI")
        self.step("Invio", self.press("Return"), lambda u: u.startswith("ESCI"), "ESCI")

        self.tab_to("A proposito")
        said = self.step("Spazio", self.press("space"), lambda u: "presentazione" in u, "the memo")
        about = self.wait_frame(ABOUT)
        memo = self.control(about, "text", "presentazione").queryText()
        line = memo.getText(0, -1).split("\n")[0]
        self.assertTrue(any(line in u for u in said), f"{line!r} unsaid in the about window")
        key, keys = self.key_of("Chiudi", about)
        self.step(key, self.press(keys), lambda u: u.startswith("A proposito"), "the button")

        self.tab_to("ESCI")
        self.step("Invio", self.press("Return"))
        self.desktop.wait_exit()
        self.transcript[-1][1].extend(self.orca.new())


if __name__ == "__main__":
    PROGRAM, arguments = program_and_arguments()
    run_tests(arguments)

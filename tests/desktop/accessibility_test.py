#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a screen reader meets it: its accessibility tree read from
outside the process over a real AT-SPI bus, as Orca reads it, while the
child plays with the keyboard and the screen reader's own "press".

    python3 accessibility_test.py --program PATH [unittest arguments]

One test a process: libatspi keeps the first accessibility bus it reaches
for the life of the process, and every test brings up a bus of its own.
"""

import os
import shutil
import signal
import sys
import tempfile
import unittest
import warnings

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import (  # noqa: E402
    TIMEOUT,
    Desktop,
    DesktopError,
    edge_targets,
    key_of,
    layout,
    max_length,
    middle_target,
    program_and_arguments,
    reading_order,
    run_tests,
    wait_for,
)

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# The program under test, from --program.
PROGRAM = None

MAIN = "Addendi-Minuendo-Sottraendo"
RESULT = "Risultato"
ABOUT = "A proposito"

EDGES = edge_targets()
MIDDLE = middle_target()

# Where Debian and its derivatives put the launcher of the accessibility bus.
LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


def end(proc):
    """Ends a process this test started, by its id."""
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except Exception:
        proc.kill()
        proc.wait(timeout=5)


def end_pid(pid):
    """Ends a process that the accessibility bus started for this test; it
    is no child of ours, so it is gone once it is a zombie or reaped."""

    def gone():
        try:
            with open(f"/proc/{pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "Z"
        except OSError:
            return True

    if gone():
        return
    os.kill(pid, signal.SIGTERM)
    try:
        wait_for(gone, f"process {pid} to end", 5)
    except DesktopError:
        os.kill(pid, signal.SIGKILL)


def bus_call(address, name, path, interface, method, args, reply):
    connection = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )
    try:
        return connection.call_sync(
            name,
            path,
            interface,
            method,
            args,
            GLib.VariantType(reply) if reply else None,
            Gio.DBusCallFlags.NONE,
            int(TIMEOUT * 1000),
            None,
        )
    finally:
        connection.close_sync(None)


class ReaderDesktop(Desktop):
    """A desktop whose session runs the accessibility bus with screen
    reading turned on, as where Orca runs: the buses come up before the
    program, so the program joins them."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.session_bus = None
        self.a11y_bus = None
        self.runtime = None

    def env(self):
        env = super().env()
        if self.session_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.session_bus
        return env

    def spawn(self, key, *args, environment=None):
        if key == "app":
            self.start_buses()
        return super().spawn(key, *args, environment=environment)

    def start_buses(self):
        launcher = next((path for path in LAUNCHERS if os.access(path, os.X_OK)), None)
        if launcher is None:
            raise DesktopError(
                f"no at-spi-bus-launcher at {' or '.join(LAUNCHERS)}: install at-spi2-core"
            )
        bus = self.spawn(
            "session-bus",
            "dbus-daemon",
            "--session",
            "--nofork",
            "--nopidfile",
            "--print-address=1",
        )
        log = os.path.join(self.workdir, f"{self.name}.session-bus.log")

        def address():
            if bus.poll() is not None:
                raise DesktopError(f"dbus-daemon exited with {bus.returncode}")
            with open(log) as f:
                line = f.readline()
            return line.strip() if line.endswith("\n") else None

        self.session_bus = wait_for(address, "the session bus's address")

        # The accessibility bus's socket goes in a folder of this test's own.
        self.runtime = tempfile.mkdtemp(prefix="addendi-a11y-")
        self.spawn(
            "a11y-launcher",
            launcher,
            "--launch-immediately",
            environment={"XDG_RUNTIME_DIR": self.runtime},
        )

        def a11y_address():
            if self.procs["a11y-launcher"].poll() is not None:
                raise DesktopError("at-spi-bus-launcher exited at start-up")
            try:
                reply = bus_call(
                    self.session_bus,
                    "org.a11y.Bus",
                    "/org/a11y/bus",
                    "org.a11y.Bus",
                    "GetAddress",
                    None,
                    "(s)",
                )
            except GLib.Error:
                return None
            return reply.unpack()[0]

        self.a11y_bus = wait_for(a11y_address, "the accessibility bus")
        # What a screen reader does when it starts.
        bus_call(
            self.session_bus,
            "org.a11y.Bus",
            "/org/a11y/bus",
            "org.freedesktop.DBus.Properties",
            "Set",
            GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
            None,
        )

    def registry_pid(self):
        """The id of the registry daemon that the accessibility bus started
        for this desktop, or None."""
        if not self.a11y_bus:
            return None
        try:
            reply = bus_call(
                self.a11y_bus,
                "org.freedesktop.DBus",
                "/org/freedesktop/DBus",
                "org.freedesktop.DBus",
                "GetConnectionUnixProcessID",
                GLib.Variant("(s)", ("org.a11y.atspi.Registry",)),
                "(u)",
            )
        except GLib.Error:
            return None
        return reply.unpack()[0]

    def stop(self):
        registry = self.registry_pid()
        end(self.procs.get("clipboard"))
        end(self.procs.get("app"))
        # The launcher ends the accessibility bus it started.
        end(self.procs.get("a11y-launcher"))
        if registry:
            end_pid(registry)
        end(self.procs.get("session-bus"))
        super().stop()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None


# -- the tree as a reader walks it --------------------------------------------

atspi = None


def connect(a11y_bus):
    global atspi
    if atspi is not None:
        raise DesktopError("one test a process: libatspi stays on the first bus it reached")
    os.environ["AT_SPI_BUS_ADDRESS"] = a11y_bus
    # pyatspi's own calls into libatspi are reported as deprecated.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    warnings.filterwarnings("ignore", category=ImportWarning)
    import pyatspi

    atspi = pyatspi


def pump():
    """Hands the events that came in to their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def states(node):
    return {atspi.stateToString(s) for s in node.getState().getStates()}


def children(node):
    # A child that went away while it was asked for comes back as None.
    return [
        child
        for child in (node.getChildAtIndex(i) for i in range(node.childCount))
        if child is not None
    ]


def meets(node):
    """What a reader meets under `node` in reading order, showing only,
    through the unnamed fillers that hold the controls."""
    found = []
    for child in children(node):
        if "showing" not in states(child):
            continue
        if child.getRoleName() == "filler" and not child.name:
            found.extend(meets(child))
        else:
            found.append(child)
    return found


def polled(condition):
    """`condition` for wait_for: an object that goes away while it is read
    (a box that closes) means not yet."""

    def attempt():
        try:
            return condition()
        except GLib.Error:
            return None

    return attempt


def plain(text):
    """A text without the marks that isolate what the child typed."""
    return text.replace("\u2068", "").replace("\u2069", "")


def entry(node):
    return node.getRoleName(), node.name, node.description


class Reader:
    """What a screen reader finds of the program that the test case's
    `desktop`, a ReaderDesktop, runs: `app`, the program on the bus."""

    def application(self):
        pump()
        desktop = atspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.desktop.app.pid:
                return app
        return None

    def frames(self):
        pump()
        self.app.clear_cache()
        return [w for w in children(self.app) if "showing" in states(w)]

    def wait_frame(self, name, role="frame"):
        def found():
            named = [w for w in self.frames() if w.name == name and w.getRoleName() == role]
            return named[0] if named else None

        return wait_for(polled(found), f"a {role} named {name!r}")

    def control(self, window, role, name):
        found = [c for c in meets(window) if c.getRoleName() == role and c.name == name]
        self.assertEqual(len(found), 1, f"{len(found)} {role}s named {name!r} in {window.name!r}")
        return found[0]

    def wait_frame_gone(self, name, what):
        wait_for(polled(lambda: name not in [w.name for w in self.frames()]), what)

    def press_action(self, node):
        """The node's actions, and which of them is its press."""
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        self.assertIn("Press", names, f"{entry(node)} has no press action")
        return actions, names.index("Press")

    def press(self, node):
        actions, press = self.press_action(node)
        actions.doAction(press)

    def key_binding(self, node):
        """The key that presses `node`, as a reader is told it: "Alt+C"."""
        actions, press = self.press_action(node)
        return actions.getKeyBinding(press)


class ReaderTest(Reader, unittest.TestCase):
    def setUp(self):
        name = self.id().rsplit(".", 1)[-1]
        self.desktop = ReaderDesktop(PROGRAM, os.getcwd(), name, target=MIDDLE)
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        self.main_window = self.desktop.wait_window(MAIN)
        connect(self.desktop.a11y_bus)
        self.events = []

        def listener(event):
            self.events.append((event.type, event.source, event.any_data))

        for kind in (
            "object:property-change:accessible-name",
            "object:property-change:accessible-description",
        ):
            atspi.Registry.registerEventListener(listener, kind)
        self.app = wait_for(polled(self.application), "the program on the accessibility bus")
        self.main = self.wait_frame(MAIN)

    def focused(self):
        """The control that has the keyboard focus, in the active window."""

        def walk(node):
            for child in children(node):
                if "focused" in states(child):
                    return child
                deeper = walk(child)
                if deeper:
                    return deeper
            return None

        for window in self.frames():
            if "active" in states(window):
                return walk(window)
        return None

    def wait_focus(self, role, name):
        def landed():
            node = self.focused()
            return node if node is not None and entry(node)[:2] == (role, name) else None

        try:
            return wait_for(polled(landed), f"the focus on the {role} {name!r}")
        except DesktopError as failure:
            node = polled(self.focused)()
            raise DesktopError(f"{failure}; it is on {entry(node) if node else None}") from None

    def wait_text(self, name, text):
        """Typed keys come by the X server and a reader's press by the bus:
        wait until the box holds what was typed before pressing."""
        box = self.control(self.main, "text", name)
        wait_for(polled(lambda: box.queryText().getText(0, -1) == text), f"{text!r} in the {name}")

    def paste(self, text):
        """Pastes `text` with Ctrl+V, as served by a program that copied it:
        what no key types, a NUL among it."""
        self.desktop.own_selection("clipboard", text)
        self.desktop.key("ctrl+v")

    # -- scenarios ------------------------------------------------------------

    def choose_by_press(self, sign, first, second, target):
        """Presses the sign's button as a reader does, with `target` pinned,
        and checks what the reader then hears of the boxes and the target:
        the names of the boxes under the sign, `first` and `second`."""
        self.desktop.pin(target)
        pump()
        self.events.clear()
        self.press(self.control(self.main, "push button", sign))
        box = self.wait_focus("text", first)
        self.assertIn("editable", states(box))
        shown = [c for c in meets(self.main) if c.description == "risultato"]
        self.assertEqual(len(shown), 1, "no label described as the result")
        self.assertEqual(shown[0].name, str(target))
        vai = self.key_binding(self.control(self.main, "push button", "VAI"))
        task = f"scrivi due numeri che danno {target}, poi premi {vai}"
        self.assertEqual(box.description, task)
        self.assertEqual(self.control(self.main, "text", second).description, task)

        def heard():
            pump()
            return any(
                kind.endswith("accessible-name") and source.description == "risultato"
                for kind, source, _ in self.events
            )

        wait_for(polled(heard), "the change of the target's name raised")

    def test_one_exercise_by_press_alone(self):
        """The speed buttons take no focus: "+", "-" and "VAI" pressed by
        the reader's own action, the numbers typed; the verdict is heard
        from the button that takes the focus. Each choice changes the
        target, which a reader is told; a subtraction is played at each
        end of the range of targets."""
        self.assertEqual(entry(self.main)[:2], ("frame", MAIN))
        self.choose_by_press("+", "primo addendo", "secondo addendo", MIDDLE)
        for target in EDGES:
            with self.subTest(target=target):
                self.choose_by_press("-", "minuendo", "sottraendo", target)
                # A wrong pair, then a right one typed over it.
                verdicts = (
                    ((target + 2, 1), "ATTENZIONE", "non è corretto!", "RIPROVA"),
                    ((target + 3, 3), "ESATTO", "è il risultato giusto !", "ESCI"),
                )
                for (a, b), word, sentence, button in verdicts:
                    self.main_window.wait_focus()
                    self.desktop.type(str(a))
                    self.desktop.key("Tab", "Tab")
                    self.desktop.type(str(b))
                    self.wait_text("sottraendo", str(b))
                    self.press(self.control(self.main, "push button", "VAI"))
                    self.wait_frame(RESULT)
                    heard = self.wait_focus("push button", button)
                    self.assertEqual(
                        heard.description, f"{word}: \u2068{a}\u2069 e \u2068{b}\u2069, {sentence}"
                    )
                    self.press(heard)
                    self.wait_frame_gone(RESULT, "the result window hidden")
                    if word == "ATTENZIONE":
                        # Back in the second box; back again, past "A proposito",
                        # to the first, which comes selected.
                        self.wait_focus("text", "sottraendo")
                        self.desktop.key("shift+Tab", "shift+Tab")
                        self.wait_focus("text", "minuendo")
        self.assertEqual(self.desktop.windows(), [self.main_window])

    def test_the_keys_of_the_speed_buttons_told_and_played(self):
        """ "+", "-" and "VAI" take no focus, so a reader would never speak
        their keys: the window tells the signs' keys as it comes to the
        front, each box VAI's, still after the child has typed into it.
        Each key as told presses its button, the about window's Alt+C in
        the same form."""
        keys = {
            sign: self.key_binding(self.control(self.main, "push button", sign))
            for sign in ("+", "-")
        }
        self.assertTrue(self.main.description.startswith("Scegli il segno: "))
        for sign, key in keys.items():
            self.assertRegex(key, r"^Alt\+[A-Z]$")
            word = self.control(self.main, "push button", sign).description.lower()
            self.assertIn(f"{key} {word}", self.main.description)

        self.desktop.key(keys["+"].lower())
        self.wait_focus("text", "primo addendo")
        vai = self.key_binding(self.control(self.main, "push button", "VAI"))
        self.assertRegex(vai, r"^Alt\+[A-Z]$")
        task = f"scrivi due numeri che danno {MIDDLE}, poi premi {vai}"
        self.desktop.type(str(MIDDLE - 4))
        self.desktop.key("Tab", "Tab")
        self.desktop.type("4")
        self.wait_text("secondo addendo", "4")
        for name in ("primo addendo", "secondo addendo"):
            self.assertEqual(self.control(self.main, "text", name).description, task)

        self.desktop.key(vai.lower())
        self.wait_frame(RESULT)
        heard = self.wait_focus("push button", "ESCI")
        self.assertTrue(heard.description.startswith("ESATTO"), heard.description)
        self.desktop.key("Return")
        self.wait_frame_gone(RESULT, "the result window hidden")

        # The about window, by Tab from ESCI, past Cancella, and Space.
        self.wait_focus("push button", "ESCI")
        self.desktop.key("Tab", "Tab", "space")
        about = self.wait_frame(ABOUT)
        chiudi = self.key_binding(self.control(about, "push button", "Chiudi"))
        self.assertRegex(chiudi, r"^Alt\+[A-Z]$")
        self.desktop.key(chiudi.lower())
        self.wait_frame_gone(ABOUT, "the about window hidden")
        self.desktop.key(keys["-"].lower())
        self.wait_focus("text", "minuendo")

    def test_a_sign_chosen_again_from_a_box_moves_the_focus_first(self):
        """A reader takes a move of the caret in a box that it finds focused
        when it reads the move for the focus arriving there, and then says
        nothing of the box when its focus event comes: the first box tells
        of the focus before it tells of its new text and caret. (Qt tells
        of the selection a box makes as it takes the focus before it tells
        of the focus, even on a Tab: a reader waits for the focus then.)"""
        self.desktop.key(key_of("Formesercizio", "SpeedButton1"))
        self.wait_focus("text", "primo addendo")
        self.desktop.type("20")
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_text("secondo addendo", "3")
        seen = []

        def listener(event):
            seen.append((event.type, event.source, event.detail1))

        kinds = (
            "object:state-changed:focused",
            "object:text-caret-moved",
            "object:text-changed",
            "object:text-selection-changed",
        )
        for kind in kinds:
            atspi.Registry.registerEventListener(listener, kind)
        pump()
        seen.clear()
        self.desktop.key(key_of("Formesercizio", "SpeedButton2"))
        first = self.wait_focus("text", "minuendo")
        wait_for(
            polled(lambda: pump() or any(source == first for _, source, _ in seen)),
            "the first box's events",
        )
        heard = [(kind, detail) for kind, source, detail in seen if source == first]
        focused = heard.index(("object:state-changed:focused", 1))
        before = [kind for kind, _ in heard[:focused] if kind != "object:text-selection-changed"]
        self.assertEqual(before, [], f"told before the focus: {heard}")

    def assert_runs_cover_each_character(self, node):
        text = node.queryText()
        shown = text.getText(0, -1)
        self.assertTrue(shown)
        for i in range(text.characterCount):
            for way, (_, start, end) in (
                ("attribute run", text.getAttributeRun(i, True)),
                ("attributes", text.getAttributes(i)),
            ):
                self.assertTrue(
                    start <= i < end, f"the {way} of {shown!r} at {i} is [{start}, {end})"
                )

    def test_every_character_is_in_an_attribute_run(self):
        """A reader speaks a text run by run: a run that leaves a character
        out leaves it unsaid, as the last one of a box was."""
        self.press(self.control(self.main, "push button", "+"))
        box = self.wait_focus("text", "primo addendo")
        for typed in ("abc", "25", "3", "?"):
            with self.subTest(typed=typed):
                self.desktop.key("ctrl+a")
                self.desktop.type(typed)
                self.wait_text("primo addendo", typed)
                self.assert_runs_cover_each_character(box)

        self.press(self.control(self.main, "push button", "A proposito"))
        self.wait_frame(ABOUT)
        self.assert_runs_cover_each_character(self.wait_focus("text", "presentazione"))

    def enter(self, name, text):
        """Puts `text` in place of what the box named `name` holds: typed,
        or pasted where no key types it."""
        node = self.focused()
        if node.name != name:
            # The other box is two steps away, past "A proposito".
            first = name in ("primo addendo", "minuendo")
            self.desktop.key(*(["shift+Tab"] * 2 if first else ["Tab"] * 2))
            self.wait_focus("text", name)
        self.desktop.key("ctrl+a")
        if text.isprintable():
            self.desktop.type(text)
        else:
            self.paste(text)

    def test_a_control_character_is_read_as_shown_and_nothing_after_it_lost(self):
        """A D-Bus string ends at a NUL: every text a reader gets from a
        typed one shows its control characters by their pictures, one for
        one, so that offsets and the caret stay where they are."""
        nul, escape = "\u2400", "\u241b"
        self.press(self.control(self.main, "push button", "+"))
        self.wait_focus("text", "primo addendo")
        rows = (
            (
                ("secondo addendo", "1"),
                ("primo addendo", "7\0abc"),
                f"'\u20687{nul}abc\u2069' is not a valid integer value.",
            ),
            (
                ("primo addendo", "1"),
                ("secondo addendo", "2\0\x1b"),
                f" \u20682{nul}{escape}\u2069  non è un numero!",
            ),
        )
        for (other, typed), (name, pasted), told in rows:
            with self.subTest(pasted=pasted):
                self.enter(other, typed)
                self.wait_text(other, typed)
                self.enter(name, pasted)
                shown = pasted.replace("\0", nul).replace("\x1b", escape)
                self.wait_text(name, shown)
                text = self.control(self.main, "text", name).queryText()
                self.assertEqual(text.characterCount, len(pasted))
                self.assertEqual(text.caretOffset, len(pasted))
                self.assertEqual(text.getTextAtOffset(1, atspi.TEXT_BOUNDARY_CHAR)[0], nul)

                self.press(self.control(self.main, "push button", "VAI"))
                dialog = self.wait_frame("Addendi", role="alert")
                # Once, and whole.
                self.assertEqual([c.name for c in meets(dialog)].count(told), 1)
                self.press(self.control(dialog, "push button", "OK"))
                self.wait_focus("text", name)

        self.press(self.control(self.main, "push button", "A proposito"))
        self.wait_frame(ABOUT)
        memo = self.wait_focus("text", "presentazione")
        before = memo.queryText().getText(0, -1)
        self.desktop.key("ctrl+End")
        self.paste("\0z")
        wait_for(
            polled(lambda: memo.queryText().getText(0, -1) == before + nul + "z"),
            "the memo's text with the NUL's picture",
        )

    def test_a_text_set_over_the_bus_obeys_the_limits(self):
        """A dictation tool or a reader sets a box's text, or puts some in,
        over the editable text interface: what does not fit is refused
        whole, and VAI finds the box as it was; what fits is one step of
        undo, and a refusal leaves the undo as it was."""
        self.press(self.control(self.main, "push button", "+"))
        first = self.wait_focus("text", "primo addendo")
        second = self.control(self.main, "text", "secondo addendo")
        box_most = max_length("Formesercizio", "Edit1")

        def text(node):
            return node.queryText().getText(0, -1)

        def insert(node, added, length=None):
            # Qt's bridge takes the length in UTF-16 code units.
            node.queryEditableText().insertText(
                node.queryText().caretOffset,
                added,
                len(added.encode("utf-16-le")) // 2 if length is None else length,
            )

        second.queryEditableText().setTextContents("3")
        self.wait_text("secondo addendo", "3")
        before = text(first)
        first.queryEditableText().setTextContents("0" * box_most + "7")
        self.assertEqual(text(first), before, "ten thousand zeros and a 7 are no 0")
        self.press(self.control(self.main, "push button", "VAI"))
        dialog = self.wait_frame("Addendi", role="alert")
        told = [plain(c.name) for c in meets(dialog)]
        self.assertIn(f"'{before}' is not a valid integer value.", told)
        self.press(self.control(dialog, "push button", "OK"))
        self.wait_focus("text", "primo addendo")

        first.queryEditableText().setTextContents("")
        self.assertEqual(text(first), "")
        insert(first, "1" * (box_most - 1) + "\U0001f600")
        self.assertEqual(text(first), "", "half an emoji came in")
        # Its length given in characters, as a tool may count it: Qt's
        # bridge keeps half the emoji.
        insert(first, "7\U0001f600", length=2)
        self.assertEqual(text(first), "", "half an emoji came in")
        self.desktop.key("ctrl+z")
        wait_for(polled(lambda: text(first) == before), f"{before!r} back in the first box")

        self.press(self.control(self.main, "push button", "A proposito"))
        self.wait_frame(ABOUT)
        memo = self.wait_focus("text", "presentazione")
        before = text(memo)
        memo_most = max_length("Formabout", "Memo1")
        for way, too_long in (
            (lambda: memo.queryEditableText().setTextContents("x" * (memo_most + 1)), "set"),
            (lambda: insert(memo, "x" * 200_000), "inserted"),
        ):
            way()
            self.assertEqual(text(memo), before, f"a text too long {too_long}")

    def read(self, window, form=None):
        """The window and what a reader meets in it, as table rows; with
        `form`, the layout's name of that window, checked to be met in the
        order the program gives its controls."""
        nodes = meets(window)
        if form is not None:
            self.assert_met_in_order(nodes, form)
        for node in nodes:
            if node.getRoleName() == "image":
                self.assertNotIn(
                    "focusable", states(node), f"the picture {node.name!r} takes the focus"
                )
            self.assertTrue(
                node.name.strip(), f"a {node.getRoleName()} without a name in {window.name!r}"
            )
        rows = [entry(window)] + [entry(node) for node in nodes]
        self.table.append(rows)
        return rows

    def assert_met_in_order(self, nodes, form):
        """Checks that `nodes`, the controls met in a window, come in the
        order the program reads the form's controls in. A reader is told no
        control's name, so each node is taken for the next control in that
        order at its top-left corner, which every control keeps as laid
        out: two that share a place, never shown together, are each found."""
        controls = layout()[form]["controls"]

        def corner(node):
            x, y, _, _ = node.queryComponent().getExtents(atspi.DESKTOP_COORDS)
            left, top, _, _ = node.parent.queryComponent().getExtents(atspi.DESKTOP_COORDS)
            return x - left, y - top

        order = reading_order(form)
        at = 0
        for node in nodes:
            place = corner(node)
            found = next(
                (
                    i
                    for i in range(at, len(order))
                    if tuple(controls[order[i]]["bounds"][:2]) == place
                ),
                None,
            )
            self.assertIsNotNone(
                found,
                f"{entry(node)} at {place} comes out of the order of {form}: "
                f"{[entry(n) for n in nodes]} against {order}",
            )
            at = found + 1

    def read_box(self, box):
        """The box's rows, without the marks that isolate what was typed."""
        return [tuple(plain(text) for text in row) for row in self.read(box)]

    def test_every_window_and_box_as_read(self):
        """Every control of the three windows, met in the order the program
        reads them in, and of the two boxes, named in Italian; printed as a
        table."""
        self.table = []
        self.read(self.main, "Formesercizio")

        self.press(self.control(self.main, "push button", "+"))
        self.wait_focus("text", "primo addendo")
        rows = self.read(self.main, "Formesercizio")
        target = next(name for _, name, description in rows if description == "risultato")
        self.assertEqual(target, str(MIDDLE))

        before = self.desktop.windows()
        self.press(self.control(self.main, "push button", "A proposito"))
        about = self.wait_frame(ABOUT)
        self.assertEqual(
            self.desktop.wait_new_window(before, "the about window").caption().strip(),
            "",
            "the about window's title bar is not blank",
        )
        self.wait_focus("text", "presentazione")
        self.read(about, "Formabout")
        self.press(self.control(about, "push button", "Chiudi"))
        self.wait_focus("text", "primo addendo")

        # "?" left in the second box: the message box, an alert whose text
        # is there once, as a reader speaks it when the box opens.
        self.press(self.control(self.main, "push button", "VAI"))
        box = self.wait_frame("Addendi", role="alert")
        self.assertEqual(
            self.read_box(box),
            [
                ("alert", "Addendi", ""),
                ("label", " ?  non è un numero!", ""),
                ("push button", "OK", ""),
            ],
        )
        self.wait_focus("push button", "OK")
        self.press(self.control(box, "push button", "OK"))
        self.wait_focus("text", "primo addendo")

        # "?" left in the first box: the error box.
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_text("secondo addendo", "3")
        self.press(self.control(self.main, "push button", "VAI"))
        box = self.wait_frame("Addendi", role="alert")
        self.assertEqual(
            self.read_box(box),
            [
                ("alert", "Addendi", ""),
                ("image", "Errore", ""),
                ("label", "'?' is not a valid integer value.", ""),
                ("push button", "OK", ""),
            ],
        )
        self.press(self.control(box, "push button", "OK"))
        self.wait_focus("text", "secondo addendo")

        self.desktop.key("shift+Tab", "shift+Tab")
        self.wait_focus("text", "primo addendo")
        self.desktop.type(target)
        self.desktop.key("Tab", "Tab")
        self.wait_focus("text", "secondo addendo")
        self.desktop.type("0")
        self.wait_text("secondo addendo", "0")
        self.press(self.control(self.main, "push button", "VAI"))
        result = self.wait_frame(RESULT)
        self.wait_focus("push button", "ESCI")
        names = {name for _, name, _ in self.read(result, "Formrisultato")}
        self.assertLessEqual(
            {"ESATTO", target, "e", "0", "è il risultato giusto !", "ESCI"},
            names,
            "the verdict as a reader meets it",
        )

        print("\n| window | role | name | description |\n| --- | --- | --- | --- |")
        for rows in self.table:
            for role, name, description in rows:
                print(plain(f"| {rows[0][1]} | {role} | {name} | {description} |"))


if __name__ == "__main__":
    PROGRAM, arguments = program_and_arguments()
    run_tests(arguments)

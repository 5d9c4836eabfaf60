#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a Wayland desktop: weston on its headless backend, with an
X server beside it as GNOME and KDE have XWayland, or alone. There is no
input to send to a headless compositor, so the program is driven as a
screen reader drives it, over AT-SPI, and what it asks of the compositor
is read back from its own log of the protocol (WAYLAND_DEBUG); what it
shows, from weston's screenshots, where weston is told to draw.

    python3 wayland_test.py --program PATH [unittest arguments]

One test a process, as for the accessibility tests.
"""

import os
import re
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_test import (  # noqa: E402
    ABOUT,
    MAIN,
    Reader,
    ReaderDesktop,
    connect,
    meets,
    polled,
)
from desktop import (  # noqa: E402
    TIMEOUT,
    WaylandDesktop,
    font_file,
    is_ink,
    layout,
    program_and_arguments,
    render_masks,
    run_tests,
    wait_for,
    widest_text,
)

# The program under test, from --program.
PROGRAM = None

BOX = "Addendi"
YELLOW = (255, 255, 0)

# A line of WAYLAND_DEBUG: "[1234.567]  -> xdg_toplevel@14.set_title(...)".
PROTOCOL = re.compile(r"^\[\s*\d+\.\d+\]")
REQUEST = re.compile(r"-> (\w+)@(\d+)\.(\w+)\((.*)\)$")


class Toplevel:
    """A window as the program made it on the compositor: its last title
    and parent, whether the compositor let it show and whether the program
    drew it."""

    def __init__(self):
        self.title = None
        self.parent = None
        self.configured = False
        self.drawn = False

    def __repr__(self):
        parent = self.parent.title if self.parent else None
        return f"toplevel {self.title!r} (parent {parent!r})"


def toplevels(log):
    """The toplevels of the log in the order they were made. Qt makes a new
    one at every showing, and the compositor hands the number of one that
    is gone to the next."""
    surface_of = {}
    by_toplevel, by_xdg_surface, by_surface = {}, {}, {}
    made = []
    for line in log.splitlines():
        request = REQUEST.search(line)
        if not request:
            continue
        interface, number, name, arguments = request.groups()
        numbers = re.findall(r"@(\d+)", arguments)
        if name == "get_xdg_surface":
            surface_of[numbers[0]] = numbers[1]
        elif name == "get_toplevel":
            toplevel = Toplevel()
            made.append(toplevel)
            by_toplevel[numbers[0]] = by_xdg_surface[number] = toplevel
            by_surface[surface_of.get(number)] = toplevel
        elif interface == "xdg_toplevel" and number in by_toplevel:
            if name == "set_title":
                by_toplevel[number].title = arguments[1:-1]
            elif name == "set_parent":
                by_toplevel[number].parent = by_toplevel.get(numbers[0]) if numbers else None
        elif (interface, name) == ("xdg_surface", "ack_configure") and number in by_xdg_surface:
            by_xdg_surface[number].configured = True
        elif (interface, name) == ("wl_surface", "attach") and numbers and number in by_surface:
            by_surface[number].drawn = True
    return made


def changed_patch(before, after):
    """The bounds (left, top, width, height) of the largest patch of
    touching pixels that differ between two screenshots."""
    stride = 3 * before.width
    changed = set()
    for y in range(before.height):
        row = slice(y * stride, (y + 1) * stride)
        if before.data[row] != after.data[row]:
            changed.update(
                (x, y) for x in range(before.width) if before.pixel(x, y) != after.pixel(x, y)
            )
    largest = []
    while changed:
        patch = [changed.pop()]
        for x, y in patch:
            for near in [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]:
                if near in changed:
                    changed.remove(near)
                    patch.append(near)
        largest = max(largest, patch, key=len)
    xs, ys = [x for x, _ in largest], [y for _, y in largest]
    return min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys)


def caption_width(image, bounds):
    """How wide the caption in the title bar of the window at `bounds` is
    drawn: the title bar is the first band of rows with anything on the
    window's colour (the icon, the caption, the buttons), the caption the
    widest run of columns there in the colour most used after the paper's,
    the icon and the buttons being narrower. The corners, which the bar
    rounds, are left out."""
    left, top, width, height = bounds
    left, width = left + 4, width - 8
    rows = [image.pixels((left, y, width, 1)) for y in range(top, top + height)]
    paper = max(set(rows[0]), key=rows[0].count)
    marked = [y for y, row in enumerate(rows) if any(p != paper for p in row)]
    band = [marked[0]]
    while band[-1] + 1 in marked:
        band.append(band[-1] + 1)
    pixels = [p for y in band for p in rows[y] if p != paper]
    ink = max(set(pixels), key=pixels.count)
    inked = [any(is_ink(rows[y][x], ink, paper) for y in band) for x in range(width)]
    return widest_text(inked)


def printed(log):
    """What the program printed besides its log of the protocol."""
    return [line for line in log.splitlines() if not PROTOCOL.match(line)]


class WaylandReaderDesktop(ReaderDesktop, WaylandDesktop):
    pass


class WaylandTest(Reader, unittest.TestCase):
    def start(self, x11, screenshots=False, **environment):
        name = self.id().rsplit(".", 1)[-1]
        self.desktop = WaylandReaderDesktop(
            PROGRAM, os.getcwd(), name, x11=x11, environment=environment, screenshots=screenshots
        )
        self.addCleanup(self.desktop.stop)
        self.desktop.start()

    def join(self):
        """The program on the accessibility bus, and its exercise window."""
        connect(self.desktop.a11y_bus)
        self.app = wait_for(polled(self.application), "the program on the accessibility bus")
        return self.wait_frame(MAIN)

    def wait_control(self, window, role, name):
        """The control once it shows: after a press, the program shows it
        in an event of its own."""
        return wait_for(
            polled(lambda: [c for c in meets(window) if (c.getRoleName(), c.name) == (role, name)]),
            f"the {role} {name!r}",
        )[0]

    def wait_shown(self, title):
        """The last toplevel titled `title`, once it is on the compositor's
        screen and drawn."""

        def shown():
            made = [t for t in toplevels(self.desktop.log()) if t.title == title]
            return made[-1] if made and made[-1].configured and made[-1].drawn else None

        return wait_for(shown, f"a toplevel titled {title!r} shown")

    def test_x11_first_beside_a_compositor(self):
        """Where an X server answers, the program opens its windows there
        and says nothing: not a word of Qt's Wayland plugin, which it does
        not ask for, whether it is installed or not."""
        self.start(x11=True)
        main = self.desktop.wait_window(MAIN, timeout=3 * TIMEOUT)
        self.desktop.wait_shot(
            lambda image: image.pixel(*main.at(4, 4)) == YELLOW, "the exercise window drawn"
        )
        self.assertEqual(self.desktop.log(), "")

    def test_wayland_where_no_x_server_answers(self):
        """Without one, Qt's own choice: the compositor."""
        self.start(x11=False, WAYLAND_DEBUG="1")
        self.join()
        self.wait_shown(MAIN)
        self.assertEqual(printed(self.desktop.log()), [])

    def test_on_wayland_when_asked(self):
        """QT_QPA_PLATFORM=wayland is obeyed even where an X server answers;
        there the boxes belong to their window and the about window's title
        is blank, and the program says nothing."""
        self.start(x11=True, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1")
        main = self.join()
        self.wait_shown(MAIN)
        self.assertEqual(self.desktop.windows(), [], "windows on the X server")

        # "?" left in the second box: the message box.
        self.press(self.control(main, "push button", "+"))
        self.press(self.wait_control(main, "push button", "VAI"))
        box = self.wait_frame(BOX, role="alert")
        toplevel = self.wait_shown(BOX)
        self.assertIsNotNone(toplevel.parent, "the box has no parent")
        self.assertEqual(toplevel.parent.title, MAIN)
        self.press(self.control(box, "push button", "OK"))
        self.wait_frame_gone(BOX, "the box closed")

        self.press(self.wait_control(main, "push button", "A proposito"))
        self.wait_frame(ABOUT)
        toplevel = wait_for(
            lambda: [
                t for t in toplevels(self.desktop.log()) if t.title not in (MAIN, BOX) and t.drawn
            ],
            "the about window shown",
        )[-1]
        self.assertEqual(toplevel.title, " ", "the about window's title is not blank")
        self.assertEqual(printed(self.desktop.log()), [])

    def settled_shot(self, what):
        """A screenshot once two in a row agree: what the program drew is
        all on the screen."""
        shots = []

        def settled(image):
            shots.append(image)
            return len(shots) > 1 and shots[-2].ppm == image.ppm

        return self.desktop.wait_shot(settled, what)

    def test_a_box_shows_its_caption_whole(self):
        """Qt draws the title bars itself on a compositor that leaves them to
        it, as weston does, in the program's font at 14 px: a box with a short
        text is still as wide as its caption needs there."""
        self.start(x11=False, screenshots=True, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1")
        main = self.join()
        self.wait_shown(MAIN)
        # "?" left in the second box: the message box.
        self.press(self.control(main, "push button", "+"))
        vai = self.wait_control(main, "push button", "VAI")
        before = self.settled_shot("the exercise window before the box")
        self.press(vai)
        self.wait_frame(BOX, role="alert")
        self.wait_shown(BOX)
        image = self.settled_shot("the box")
        font = font_file(layout()["Formesercizio"]["font"])
        whole = render_masks([BOX], font, 14)[0].width
        drawn = caption_width(image, changed_patch(before, image))
        self.assertGreaterEqual(drawn, 0.9 * whole, f"the caption is {drawn} px of {whole}")

    def test_an_unknown_platform_where_displays_answer(self):
        """Qt's own reason, in the program's words: the plugin asked for, and
        those Qt has."""
        self.start(x11=True, QT_QPA_PLATFORM="bogus")
        self.assertEqual(self.desktop.wait_exit(), 1)
        lines = self.desktop.log().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(
            lines[0],
            r"^addendi: impossibile aprire una finestra: "
            r'manca il plugin di piattaforma Qt "bogus" \(Qt ha: .*\bxcb\b.*\)$',
        )


if __name__ == "__main__":
    PROGRAM, arguments = program_and_arguments()
    run_tests(arguments)

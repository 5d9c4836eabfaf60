#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a desktop of its own, used as a child would: with the
mouse and the keyboard, and checked by what comes on screen.

    ADDENDI_LAYOUT=BUILD/tests/desktop/layout.json \
        python3 desktop_test.py --program PATH [unittest arguments]

The layout, where the build wrote the windows' rectangles, is how the
tests find each control on screen.
"""

import os
import sys
import unittest

# The harness module sits next to this file; no bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import (  # noqa: E402
    TIMEOUT,
    Desktop,
    DesktopError,
    font_file,
    inside,
    is_ink,
    laid_out,
    mask_of,
    program_and_arguments,
    rank,
    render_masks,
    run_tests,
    wait_for,
)

# The program under test, from --program.
PROGRAM = None

YELLOW = (255, 255, 0)
NAVY = (0, 0, 128)
AQUA = (0, 255, 255)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
PURPLE = (128, 0, 128)
LIME = (0, 255, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# Places are (left, top, width, height) as the program lays them out; of
# windows on the screen with their frame, of controls in their window's
# client area.
MAIN = "Addendi-Minuendo-Sottraendo"
MAIN_FRAME = laid_out("Formesercizio")
PLUS = laid_out("Formesercizio", "SpeedButton1")
MINUS = laid_out("Formesercizio", "SpeedButton2")
FIRST = laid_out("Formesercizio", "Edit2")
SECOND = laid_out("Formesercizio", "Edit1")
SIGN = laid_out("Formesercizio", "Label7")
TARGET = laid_out("Formesercizio", "Label8")
VAI = laid_out("Formesercizio", "SpeedButton7")
CANCELLA = laid_out("Formesercizio", "Button2")
ESCI = laid_out("Formesercizio", "Button1")
ABOUT_BUTTON = laid_out("Formesercizio", "Btn1")

RESULT = "Risultato"
RESULT_FRAME = laid_out("Formrisultato")
VERDICT = laid_out("Formrisultato", "Label1")
LEFT_NUMBER = laid_out("Formrisultato", "Label5")
RIGHT_NUMBER = laid_out("Formrisultato", "Label2")
SENTENCE = laid_out("Formrisultato", "Label3")
RESULT_BUTTON = laid_out("Formrisultato", "Button1")

BOX = "Addendi"
SCREEN = (0, 0, 1024, 768)
ABOUT_FRAME = laid_out("Formabout")
GIRL = laid_out("Formabout", "Image1")
MEMO = laid_out("Formabout", "Memo1")
CHIUDI = laid_out("Formabout", "BitBtn1")

# What Qt draws for the program's "Arial" and "MS Sans Serif".
SANS_BOLD = "Liberation Sans:bold"


def ms_sans_serif(pixels):
    """The pixel size Liberation Sans is drawn at for "MS Sans Serif"
    `pixels` high: a little larger, to take the laid-out room. "Arial" is
    drawn at its own size."""
    return int(pixels * 1.09 + 0.5)


def grow(rect, by):
    x, y, w, h = rect
    return x - by, y - by, w + 2 * by, h + 2 * by


def near(actual, expected, slack=1):
    return all(abs(a - e) <= slack for a, e in zip(actual, expected))


def reddish(image, rect):
    return sum(1 for r, g, b in image.pixels(rect) if r > 180 and g < 80 and b < 80)


def settled_frame(window, expected, timeout=2.0):
    """The window's frame once it is `expected`, or as it still is after
    `timeout`: Qt fits the client area to the frame only after the window
    manager has framed the window, so the first frame may be passing."""
    seen = []

    def settled():
        seen.append(window.frame())
        return near(seen[-1], expected)

    try:
        wait_for(settled, f"{window} framed at {expected}", timeout)
    except DesktopError:
        pass
    return seen[-1]


class DesktopTest(unittest.TestCase):
    """Each test starts its own X server, window manager and program."""

    def run(self, result=None):
        result = result if result is not None else self.defaultTestResult()
        failed = len(result.failures) + len(result.errors)
        super().run(result)
        desktop = getattr(self, "desktop", None)
        if (
            desktop is not None
            and len(result.failures) + len(result.errors) > failed
            and desktop.shots
        ):
            paths = desktop.save_shots()
            print(f"\nscreenshots of {self.id()}:", *paths, sep="\n  ", file=sys.stderr)
        return result

    # Scenarios on another screen than 1024 x 768 at scale 1: the screen's
    # size in pixels and the scale factor the program runs at.
    SCREENS = {"test_small_screen_at_scale_2": ((1280, 1024), 2)}

    def setUp(self):
        name = self.id().rsplit(".", 1)[-1]
        screen, self.scale = self.SCREENS.get(name, ((1024, 768), 1))
        self.desktop = Desktop(
            PROGRAM,
            os.getcwd(),
            name,
            screen,
            {"QT_SCALE_FACTOR": str(self.scale)} if self.scale != 1 else None,
        )
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        # A loaded machine, running many desktops at once, may take a while.
        self.main = self.desktop.wait_window(MAIN, timeout=3 * TIMEOUT)
        # Drawn, not only mapped: clicks before the first paint can be lost.
        self.desktop.wait_shot(
            lambda image: image.pixel(*self.main.at(4, 4)) == YELLOW, "the exercise window drawn"
        )

    # -- steps shared by the scenarios --------------------------------------

    def shot(self, label):
        return self.desktop.shot(label)

    def navy_share(self, image, box):
        return image.share(self.main.rect(grow(box, -4)), NAVY)

    def choose(self, sign):
        self.main.click_centre(sign)
        # The first box's "?" comes selected, and the selection covers
        # nearly half of the box.
        image = self.desktop.wait_shot(
            lambda im: self.navy_share(im, FIRST) > 0.4, "the operand boxes after choosing a sign"
        )
        self.main.wait_focus()
        return image

    def read_number(self, image, window, bounds, ink, paper, pixels, others=(), thin=False):
        """The whole number 0..99 written in `bounds`, or an error saying
        what came nearest."""
        seen = mask_of(image, window.rect(bounds), ink, paper, others)
        if thin:
            seen = seen.without_thin_runs()
        ranked = rank(seen, [str(n) for n in range(100)], font_file(SANS_BOLD), pixels)
        (best, text), (second, _) = ranked[0], ranked[1]
        if best > 0.06 or second - best < 0.025:
            raise DesktopError(f"cannot read the number in {bounds}: nearest {ranked[:3]}\n{seen}")
        return int(text)

    def read_target(self):
        """The target, read from two screenshots that must agree."""
        area = (TARGET[0] - 4, TARGET[1] - 4, 72, TARGET[3] + 8)
        pixels = ms_sans_serif(32)
        first = self.read_number(self.shot("target"), self.main, area, NAVY, YELLOW, pixels)
        again = self.read_number(self.shot("target again"), self.main, area, NAVY, YELLOW, pixels)
        self.assertEqual(first, again, "the target read differently from two screenshots")
        self.assertIn(first, range(50))
        return first

    def read_box(self, image, box):
        # The caret blinks in the box with the focus: it is left out.
        return self.read_number(
            image, self.main, grow(box, -2), YELLOW, NAVY, ms_sans_serif(32), thin=True
        )

    def enter(self, first, second):
        """Types the operands, starting with the focus in the first box
        and its "?" selected, as after choosing a sign."""
        self.desktop.type(str(first))
        # Tab passes over "A proposito" and selects all of the second box.
        self.desktop.key("Tab", "Tab")
        self.desktop.type(str(second))

    def wait_boxes(self, first, second):
        """Waits until the boxes show `first` and `second` (or any text, for None)."""

        def shown(image):
            try:
                return (first is None or self.read_box(image, FIRST) == first) and (
                    second is None or self.read_box(image, SECOND) == second
                )
            except DesktopError:
                return False

        return self.desktop.wait_shot(shown, f"the boxes showing {first} and {second}")

    def press_vai(self):
        self.main.click_centre(VAI)

    def result_window(self):
        result = self.desktop.wait_window(RESULT)
        self.desktop.wait_shot(
            lambda im: im.pixel(*result.at(4, 4)) == AQUA, "the result window drawn"
        )
        return result

    def verdict(self, image, result):
        """The verdict word, sentence and button caption of the result window."""
        area = (VERDICT[0] - 4, VERDICT[1] - 4, 340, VERDICT[3] + 8)
        seen = mask_of(image, result.rect(area), BLUE, AQUA)
        word = rank(seen, ["ESATTO", "ATTENZIONE"], font_file(SANS_BOLD), 48, line=True)
        self.assertLess(word[0][0], 0.1, f"the verdict is neither word: {word}")
        # Starts below the second number, which has the same purple.
        area = (SENTENCE[0] - 4, SENTENCE[1] - 5, 300, SENTENCE[3] + 8)
        seen = mask_of(image, result.rect(area), PURPLE, AQUA)
        sentence = rank(
            seen,
            ["è il risultato giusto !", "non è corretto!"],
            font_file(SANS_BOLD),
            21,
            line=True,
        )
        self.assertLess(sentence[0][0], 0.15, f"the sentence is neither one: {sentence}")
        button = result.rect(grow(RESULT_BUTTON, -3))
        seen = mask_of(image, button, BLACK, image.pixel(button[0] + 2, button[1] + button[3] // 2))
        caption = rank(
            seen, ["ESCI", "RIPROVA"], font_file(SANS_BOLD), ms_sans_serif(13), line=True
        )
        self.assertLess(caption[0][0], 0.2, f"the button says neither: {caption}")
        return word[0][1], sentence[0][1], caption[0][1]

    def shown_numbers(self, image, result):
        # The yellow "e" stands between the two numbers.
        left = self.read_number(
            image,
            result,
            (LEFT_NUMBER[0] - 4, LEFT_NUMBER[1], 104, 66),
            FUCHSIA,
            AQUA,
            64,
            others=(YELLOW, PURPLE),
        )
        right = self.read_number(
            image,
            result,
            (RIGHT_NUMBER[0] - 4, RIGHT_NUMBER[1], 230, 66),
            PURPLE,
            AQUA,
            64,
            others=(YELLOW, FUCHSIA),
        )
        return left, right

    def close_with_return(self, window):
        window.wait_focus()
        self.desktop.key("Return")
        self.desktop.wait_gone(window)

    def quit_with_esci(self):
        self.main.click_centre(ESCI)
        self.assertEqual(self.desktop.wait_exit(), 0, "ESCI must end the program with 0")

    def box_text(self, image, box, left, expected):
        """The mask of the box's line of text, from `left` in its client area,
        checked to be about as wide as `expected` drawn in the box's font."""
        x, y, w, h = box.client()
        paper = image.pixel(x + 3, y + 3)
        seen = mask_of(image, (x + left, y + 8, w - left - 8, 32), BLACK, paper)
        drawn = render_masks([expected], font_file("sans-serif"), 12)[0]
        self.assertLessEqual(
            abs(seen.width - drawn.width),
            4,
            f"the box's text is {seen.width} px wide, {expected!r} {drawn.width} px",
        )
        return seen

    # -- scenarios ------------------------------------------------------------

    def test_start_up_plus_and_esci(self):
        self.assertEqual(self.main.caption(), MAIN)
        frame = settled_frame(self.main, MAIN_FRAME)
        self.assertTrue(near(frame, MAIN_FRAME), f"frame {frame}, not {MAIN_FRAME}")
        image = self.shot("start-up")
        _, _, width, height = self.main.client()
        # Left of the buttons, below the pictures: nothing but the window's
        # colour until a sign is chosen; "A proposito" is not there yet either.
        for area in ((0, 125, 460, height - 125), ABOUT_BUTTON, (width - 6, 0, 6, height)):
            self.assertEqual(
                image.share(self.main.rect(area), YELLOW),
                1.0,
                f"not all yellow at start-up: {area} has {image.colours(self.main.rect(area))[:4]}",
            )

        image = self.choose(PLUS)
        self.assertGreater(self.navy_share(image, SECOND), 0.5)
        self.assertLess(
            image.share(self.main.rect(ABOUT_BUTTON), YELLOW), 0.5, "no A proposito after +"
        )
        self.desktop.type("7")
        # The digit takes the place of the selected "?".
        self.wait_boxes(7, None)
        self.quit_with_esci()

    def test_enter_right_after_start_up_ends_the_program(self):
        """The first key, as soon as the window is drawn, before the program
        has made its other windows: "ESCI" has the focus and Enter presses it."""
        self.desktop.key("Return")
        self.assertEqual(self.desktop.wait_exit(), 0, "Enter on ESCI must end the program with 0")

    def test_right_answer(self):
        # The first click as soon as the window is drawn: the result window
        # is made for its handler.
        self.choose(PLUS)
        target = self.read_target()
        first, second = (target - 1, 1) if target else (0, 0)
        self.enter(first, second)
        self.wait_boxes(first, second)
        self.press_vai()
        result = self.result_window()
        frame = settled_frame(result, RESULT_FRAME)
        self.assertTrue(near(frame, RESULT_FRAME), f"frame {frame}, not {RESULT_FRAME}")
        image = self.shot("right answer")
        self.assertEqual(self.verdict(image, result), ("ESATTO", "è il risultato giusto !", "ESCI"))
        self.assertEqual(self.shown_numbers(image, result), (first, second))
        self.assertEqual(image.share(result.rect((4, 248, 380, 26)), AQUA), 1.0)
        # The exercise is cleared at once: VAI, which the result window
        # does not cover, is gone.
        self.assertEqual(
            image.share(self.main.rect(VAI), YELLOW), 1.0, "VAI still there after a right answer"
        )

        self.close_with_return(result)
        image = self.shot("after closing the result")
        for box in (FIRST, SECOND):
            self.assertEqual(self.navy_share(image, box), 0.0, f"the box at {box} is still there")
        self.quit_with_esci()

    def test_right_subtraction(self):
        self.choose(MINUS)
        image = self.shot("subtraction")
        # The sign stands left of the second box, which covers the rest of its label.
        seen = mask_of(
            image, self.main.rect((SIGN[0] - 4, SIGN[1] - 4, 50, SIGN[3] + 8)), BLUE, YELLOW
        )
        self.assertEqual(rank(seen, ["+", "-"], font_file(SANS_BOLD), ms_sans_serif(32))[0][1], "-")
        target = self.read_target()
        self.enter(target + 5, 5)
        self.wait_boxes(target + 5, 5)
        self.press_vai()
        result = self.result_window()
        image = self.shot("right subtraction")
        self.assertEqual(self.verdict(image, result)[0], "ESATTO")
        self.assertEqual(self.shown_numbers(image, result), (target + 5, 5))

    def wrong_answer(self):
        """Chooses "+" and answers T + 1 and 1, never T whatever T; returns
        the target and the result window."""
        self.choose(PLUS)
        target = self.read_target()
        self.enter(target + 1, 1)
        self.wait_boxes(target + 1, 1)
        self.press_vai()
        return target, self.result_window()

    def test_wrong_answer_then_right(self):
        target, result = self.wrong_answer()
        image = self.shot("wrong answer")
        self.assertEqual(self.verdict(image, result), ("ATTENZIONE", "non è corretto!", "RIPROVA"))
        self.assertEqual(self.shown_numbers(image, result), (target + 1, 1))
        # "ATTENZIONE" runs well past the end of "ESATTO".
        self.assertGreater(
            image.share(result.rect((VERDICT[0] + 230, VERDICT[1], 60, VERDICT[3])), BLUE), 0.05
        )
        # The child's numbers stay, to be put right.
        self.assertLess(
            image.share(self.main.rect(VAI), YELLOW), 0.5, "VAI gone after a wrong answer"
        )
        self.close_with_return(result)
        image = self.shot("after closing the result")
        self.assertEqual(
            (self.read_box(image, FIRST), self.read_box(image, SECOND)), (target + 1, 1)
        )

        # Put right: the first box again, all of it selected.
        self.main.click_centre(FIRST)
        self.desktop.key("ctrl+a")
        self.desktop.type(str(target))
        self.desktop.key("Tab", "Tab")
        self.desktop.type("0")
        self.wait_boxes(target, 0)
        self.press_vai()
        result = self.result_window()
        image = self.shot("put right")
        self.assertEqual(self.verdict(image, result)[0], "ESATTO")
        self.close_with_return(result)
        self.quit_with_esci()

    def test_windows_in_place_when_shown_again(self):
        # Seen going wrong from the second, third or a later showing on, and
        # then staying wrong: several showings of each, up to the first
        # that is out of place.
        with self.subTest(window=RESULT):
            frames = []
            ids = set()
            for attempt in range(4):
                self.choose(PLUS)
                target = self.read_target()
                pair = (target, 0) if attempt % 2 == 0 else (target + 1, 1)
                self.enter(*pair)
                self.wait_boxes(*pair)
                self.press_vai()
                result = self.result_window()
                ids.add(result.id)
                frames.append(settled_frame(result, RESULT_FRAME))
                self.close_with_return(result)
                self.main.wait_focus()
                if not near(frames[-1], RESULT_FRAME):
                    break
            self.assertTrue(
                all(near(f, RESULT_FRAME) for f in frames),
                f"result window frames {frames}, each should be {RESULT_FRAME}",
            )
            self.assertEqual(
                len(ids), 1, f"a new X window at each showing: {sorted(map(hex, ids))}"
            )
        with self.subTest(window="about"):
            self.choose(PLUS)
            frames = []
            for attempt in range(8):
                about = self.open_about()
                frames.append(settled_frame(about, ABOUT_FRAME))
                about.click_centre(CHIUDI)
                self.desktop.wait_gone(about)
                self.main.wait_focus()
                if not near(frames[-1], ABOUT_FRAME):
                    break
            self.assertTrue(
                all(near(f, ABOUT_FRAME) for f in frames),
                f"about window frames {frames}, each should be {ABOUT_FRAME}",
            )

    def test_second_operand_not_a_number(self):
        self.choose(PLUS)
        self.desktop.key("Tab", "Tab")
        self.desktop.type("abc")
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*box.at(3, 3)) != BLACK, "the message box drawn"
        )
        self.assertIn("_NET_WM_STATE_MODAL", box.property("_NET_WM_STATE") or "")
        self.assertEqual(reddish(image, box.client()), 0, "a message box has no stop icon")
        text = self.box_text(image, box, 8, " abc  non è un numero!")
        runs = text.runs()
        # What was typed, two spaces, then the words: the gap after "abc"
        # is wider than the one after "non"; the line ends with a tall "!".
        gap = [runs[i + 1][0] - runs[i][1] for i in range(len(runs) - 1)]
        self.assertGreaterEqual(gap[2], gap[5] + 3, f"no double space after abc: gaps {gap}")
        self.assertLessEqual(runs[-1][1] - runs[-1][0], 3, "the text does not end with '!'")
        self.close_with_return(box)
        self.assertEqual(self.desktop.captioned(RESULT), [])

        # Still usable: a new exercise goes through to its result.
        self.main.wait_focus()
        self.choose(PLUS)
        target = self.read_target()
        self.enter(0, target)
        self.wait_boxes(0, target)
        self.press_vai()
        result = self.result_window()
        self.assertEqual(self.verdict(self.shot("result"), result)[0], "ESATTO")

    def test_first_operand_not_a_number(self):
        self.choose(PLUS)
        # The "?" stays in the first box.
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_boxes(None, 3)
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*box.at(3, 3)) != BLACK, "the error box drawn"
        )
        self.assertIn("_NET_WM_STATE_MODAL", box.property("_NET_WM_STATE") or "")
        x, y, _, _ = box.client()
        self.assertGreater(reddish(image, (x + 10, y + 8, 48, 48)), 100, "no red stop icon")
        text = self.box_text(image, box, 62, "'?' is not a valid integer value.")
        # The full stop: a last letter no more than a dot, on the line.
        left, right = text.runs()[-1]
        dot = [y for y, r in enumerate(text.rows) if r >> left]
        self.assertTrue(
            right - left <= 3 and len(dot) <= 3, f"the text does not end with a full stop:\n{text}"
        )
        self.close_with_return(box)

        # Cancella goes through the event queue after anything the closed
        # box could have let loose: then there is surely no result window.
        self.main.wait_focus()
        self.main.click_centre(CANCELLA)
        self.desktop.wait_shot(
            lambda im: self.navy_share(im, FIRST) == 0.0, "Cancella clearing the boxes"
        )
        self.assertEqual(self.desktop.captioned(RESULT), [])

    def move(self, window, x, y):
        self.desktop.xdotool("windowmove", str(window.id), str(x), str(y))
        wait_for(lambda: near(window.frame()[:2], (x, y), 30), f"{window} moved to {x}, {y}")

    def test_restoring_the_main_window(self):
        """Minimised and restored: the same windows come back, the exercise
        window in front and active, nothing judged again, one taskbar entry."""
        target, result = self.wrong_answer()
        # Out from under the exercise window, so its right number stays in sight.
        self.move(result, 600, 380)
        about = self.open_about()
        self.move(about, 640, 20)

        # Back in the exercise window: the second box, right this time, and
        # no VAI; a verdict now would show it.
        self.main.click(4, 4)
        self.main.wait_focus()
        # From "A proposito", which the click on it focused, to the second box.
        self.desktop.key("Tab")
        self.desktop.type(str(target + 2))
        self.wait_boxes(target + 1, target + 2)
        sight = result.rect((150, 100, 230, 100))
        before = self.shot("before minimising").pixels(sight)
        stacking = self.desktop.stacking()
        self.assertEqual(stacking[-1], self.main, "the exercise window was in front")

        self.desktop.xdotool("windowminimize", str(self.main.id))
        wait_for(lambda: not self.desktop.windows(), "every window gone with the exercise window")
        # As a taskbar restores it.
        self.desktop.xdotool("windowactivate", str(self.main.id))
        wait_for(
            lambda: set(self.desktop.windows()) == {self.main, result, about},
            "the same three windows back",
        )
        self.main.wait_focus()
        self.assertEqual(self.desktop.stacking(), stacking, "the stacking order changed")
        for window in (result, about):
            self.assertIn(
                "_NET_WM_STATE_SKIP_TASKBAR",
                window.property("_NET_WM_STATE") or "",
                f"{window} is on the taskbar after the restore",
            )
        self.assertEqual(
            self.desktop.shot("after restoring").pixels(sight),
            before,
            "the result window changed: it judged again",
        )
        # The focus comes back to the box it was in, its caret at the end.
        self.desktop.key("BackSpace")
        self.desktop.type("7")
        self.wait_boxes(target + 1, int(str(target + 2)[:-1] + "7"))

    def test_pasting_an_empty_clipboard_into_the_memo(self):
        """A fresh X server has no clipboard owner: each way of pasting
        into the memo leaves it as it was, and the program running."""
        self.choose(PLUS)
        about = self.open_about()
        about.click(MEMO[0] + 20, MEMO[1] + 20)
        about.wait_focus()

        def memo_ink(image):
            x, y, w, h = about.rect(grow(MEMO, -3))
            paper = image.pixel(x + w - 2, y + 1)
            return {
                (px, py)
                for py in range(y, y + h)
                for px in range(x, x + w)
                if is_ink(image.pixel(px, py), BLACK, paper)
            }

        def changed(a, b):
            # The caret, which blinks, is a line one pixel wide.
            return len(a ^ b) > MEMO[3] // 3

        before = memo_ink(self.shot("the memo before pasting"))
        for paste in (
            lambda: self.desktop.key("ctrl+v"),
            lambda: self.desktop.key("shift+Insert"),
            lambda: self.desktop.xdotool("click", "2"),
        ):
            paste()
            # Typed after the paste, so once it shows the paste has been handled.
            self.desktop.key("End", "W")
            self.desktop.wait_shot(
                lambda im: changed(memo_ink(im), before), "the memo taking a key"
            )
            self.desktop.key("BackSpace")
            self.desktop.wait_shot(
                lambda im: not changed(memo_ink(im), before), "the memo as it was"
            )
            self.desktop.check_running()

    def test_minimised_windows_come_back_when_shown(self):
        self.choose(PLUS)
        self.enter(1, 1)
        self.press_vai()
        result = self.result_window()
        about = self.open_about()
        for window, button in ((result, VAI), (about, ABOUT_BUTTON)):
            self.desktop.xdotool("windowminimize", str(window.id))
            self.desktop.wait_gone(window)
            self.main.click_centre(button)
            wait_for(lambda: window in self.desktop.windows(), f"{window} shown again")
            self.assertNotIn("_NET_WM_STATE_HIDDEN", window.property("_NET_WM_STATE") or "")
            window.wait_focus()

    def test_small_screen_at_scale_2(self):
        """640 x 512 logical pixels: every window opens wholly on the screen,
        so every button can be reached."""

        def on_screen(window):
            x, y, w, h = window.frame()
            return x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 1024

        def click(window, bounds):
            left, top, width, height = bounds
            window.click((left + width // 2) * self.scale, (top + height // 2) * self.scale)

        self.assertTrue(
            wait_for(lambda: on_screen(self.main), "the exercise window on the screen", 3)
        )
        click(self.main, PLUS)
        self.desktop.wait_shot(
            lambda im: im.share(
                self.main.rect(tuple(v * self.scale for v in grow(SECOND, -4))), NAVY
            )
            > 0.5,
            "the boxes after +",
        )
        self.enter(1, 1)
        click(self.main, VAI)
        result = self.desktop.wait_window(RESULT)
        self.assertTrue(
            wait_for(lambda: on_screen(result), "the result window on the screen", 3),
            f"the result window at {result.frame()}",
        )
        click(result, RESULT_BUTTON)
        self.desktop.wait_gone(result)
        click(self.main, ABOUT_BUTTON)
        about = self.desktop.wait_window(" ")
        self.assertTrue(wait_for(lambda: on_screen(about), "the about window on the screen", 3))
        click(about, CHIUDI)
        self.desktop.wait_gone(about)
        click(self.main, ESCI)
        self.assertEqual(self.desktop.wait_exit(), 0, "ESCI must end the program with 0")

    def box_on_screen(self, box, what):
        """Checks that the box lies wholly on the screen and shows its text
        on several lines; returns the screenshot."""
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*box.at(3, 3)) != BLACK, f"the {what} drawn"
        )
        frame = box.frame()
        self.assertTrue(
            inside(frame, SCREEN), f"the {what} at {frame} reaches off the {SCREEN} screen"
        )
        # Wrapped to half the screen, with room for the icon and the margins.
        self.assertLessEqual(frame[2], SCREEN[2] // 2 + 100, f"the {what} at {frame} is too wide")
        x, y, w, h = box.client()
        paper = image.pixel(x + 3, y + 3)
        ink_rows = [
            any(is_ink(image.pixel(c, r), BLACK, paper) for c in range(x + 60, x + w - 20))
            for r in range(y, y + h)
        ]
        lines = sum(1 for r in range(1, len(ink_rows)) if ink_rows[r] and not ink_rows[r - 1])
        # The lines of text and the caption of "OK".
        self.assertGreaterEqual(lines, 6, f"the {what}'s text is not wrapped onto several lines")
        return image

    def click_ok(self, image, box):
        """Clicks the box's "OK", found at the bottom of its client area in
        the middle: the first thing there that is not the box's paper."""
        x, y, w, h = box.client()
        paper = image.pixel(x + 3, y + 3)
        bottom = next(r for r in range(h - 1, 0, -1) if image.pixel(x + w // 2, y + r) != paper)
        box.click(w // 2, bottom - 8)
        self.desktop.wait_gone(box)

    def test_a_minimised_box_is_not_lost(self):
        """The box is modal: minimised alone, or with the exercise window,
        it comes back in front, where a key closes it."""
        self.choose(PLUS)
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        box.wait_focus()
        self.desktop.xdotool("windowminimize", str(box.id))
        box.wait_focus()
        self.assertNotIn("_NET_WM_STATE_HIDDEN", box.property("_NET_WM_STATE") or "")

        self.desktop.xdotool("windowminimize", str(self.main.id))
        wait_for(lambda: self.main not in self.desktop.windows(), "the exercise window minimised")
        self.desktop.xdotool("windowactivate", str(self.main.id))
        wait_for(lambda: self.main in self.desktop.windows(), "the exercise window back")
        box.wait_focus()
        self.assertEqual(self.desktop.stacking()[-1], box, "the box is not in front")
        self.close_with_return(box)
        self.main.wait_focus()
        # And the program takes input again.
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_boxes(None, 3)

    def test_long_numbers_keep_the_boxes_on_screen(self):
        digits = "".join(str(i % 10) for i in range(1, 401))
        self.choose(PLUS)
        self.desktop.key("Tab", "Tab")
        self.desktop.type(digits)
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.box_on_screen(box, "message box")
        self.assertEqual(reddish(image, box.client()), 0, "a message box has no stop icon")
        self.click_ok(image, box)

        self.main.wait_focus()
        self.choose(PLUS)
        self.desktop.type(digits + "x")
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.box_on_screen(box, "error box")
        x, y, _, _ = box.client()
        self.assertGreater(reddish(image, (x + 10, y + 8, 48, 48)), 100, "no red stop icon")
        self.click_ok(image, box)
        self.main.wait_focus()
        self.assertEqual(self.desktop.captioned(RESULT), [])

    def open_about(self):
        before = self.desktop.windows()
        self.main.click_centre(ABOUT_BUTTON)
        return self.desktop.wait_new_window(before, "the about window")

    def test_about_window(self):
        self.choose(PLUS)
        about = self.open_about()
        frame = settled_frame(about, ABOUT_FRAME)
        self.assertTrue(near(frame, ABOUT_FRAME), f"frame {frame}, not {ABOUT_FRAME}")
        # Qt and openbox would each put a name of their own there.
        self.assertEqual(about.caption().strip(), "", "the about window's title bar is not empty")
        memo = about.rect(MEMO)
        sample = about.at(MEMO[0] + MEMO[2] - 8, MEMO[1] + 4)

        def memo_colour(image):
            colour = image.pixel(*sample)
            return colour if colour in (WHITE, LIME) else None

        first = self.desktop.wait_shot(memo_colour, "the memo white or lime")
        face = first.pixel(*about.at(8, about.client()[3] - 8))
        self.assertTrue(
            face[0] == face[1] == face[2] and face[0] >= 192, f"background {face} is no button face"
        )
        self.assertEqual(first.pixel(*about.at(GIRL[0] + 1, GIRL[1] + 1)), YELLOW, "no picture")

        second = self.desktop.wait_shot(
            lambda im: memo_colour(im) not in (None, memo_colour(first)),
            "the memo changing colour",
            timeout=10,
        )
        changed = second.differences(first)
        self.assertTrue(inside(changed, memo), f"changed {changed}, beyond the memo {memo}")
        # And back: the timer's interval is the window tests' business, as
        # screenshots come too unevenly to time it here.
        third = self.desktop.wait_shot(
            lambda im: memo_colour(im) == memo_colour(first),
            "the memo changing colour back",
            timeout=10,
        )
        changed = third.differences(second)
        self.assertTrue(inside(changed, memo), f"changed {changed}, beyond the memo {memo}")

        about.click_centre(CHIUDI)
        self.desktop.wait_gone(about)
        self.main.wait_focus()


if __name__ == "__main__":
    PROGRAM, arguments = program_and_arguments()
    run_tests(arguments)

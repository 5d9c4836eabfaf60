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
import shutil
import subprocess
import sys
import unittest
from unittest import mock

# The harness module sits next to this file; no bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import (  # noqa: E402
    TIMEOUT,
    Desktop,
    DesktopError,
    Image,
    Window,
    edge_targets,
    font_file,
    inside,
    is_ink,
    key_of,
    laid_out,
    mask_of,
    middle_target,
    program_and_arguments,
    rank,
    read_number,
    render_masks,
    run_tests,
    text_contrast,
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
MAROON = (128, 0, 0)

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
# The keys that press "+", "-" and "VAI", which never take the focus.
PLUS_KEY = key_of("Formesercizio", "SpeedButton1")
MINUS_KEY = key_of("Formesercizio", "SpeedButton2")
VAI_KEY = key_of("Formesercizio", "SpeedButton7")
CANCELLA = laid_out("Formesercizio", "Button2")
ESCI = laid_out("Formesercizio", "Button1")
ABOUT_BUTTON = laid_out("Formesercizio", "Btn1")
PROMPT = laid_out("Formesercizio", "Label5")
THINKING = laid_out("Formesercizio", "Image2")
THINKING_ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../assets/thinking.png")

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

EDGES = edge_targets()
MIDDLE = middle_target()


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


def qt6ct(folder, scheme, style):
    """Writes a qt6ct set-up into `folder`, a desktop's colour `scheme`
    (one of those qt6ct ships) and its widget `style`, in the way qt6ct
    saves it, so a program using it sees the change; returns the program's
    environment for it, with qt6ct saying what it does."""
    os.makedirs(os.path.join(folder, "qt6ct"), exist_ok=True)
    path = os.path.join(folder, "qt6ct", "qt6ct.conf")
    with open(path + ".new", "w", encoding="utf-8") as f:
        f.write(
            "[Appearance]\n"
            f"color_scheme_path=/usr/share/qt6ct/colors/{scheme}.conf\n"
            "custom_palette=true\n"
            f"style={style}\n"
        )
    os.replace(path + ".new", path)
    return {
        "QT_QPA_PLATFORMTHEME": "qt6ct",
        "XDG_CONFIG_HOME": folder,
        "QT_LOGGING_RULES": "qt6ct.debug=true",
    }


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
    # Scenarios that run the program under another file name, which gives
    # it its title.
    FILE_NAMES = {"test_a_short_box_shows_a_long_title_whole": "addizioniesottrazioni"}
    # Scenarios on another keyboard layout than the server's own.
    KEYBOARDS = {"test_alt_chords_on_an_italian_keyboard": "it"}

    # Scenarios started with arguments and an environment of their own.
    STARTS = {
        "test_as_laid_out_whatever_qts_options_or_the_language": (
            ["-reverse", "-qwindowtitle", "Pippo"],
            {"LANG": "he_IL.UTF-8", "LANGUAGE": "he"},
        )
    }

    # Scenarios on a desktop whose qt6ct gives the programs a colour scheme
    # and a style of its own.
    QT6CT = {"test_dark_desktop_scheme": ("darker", "Fusion")}

    # The target that a scenario's program draws from its start, where it
    # is not MIDDLE; a scenario may pin others as it goes.
    TARGETS = {
        "test_as_laid_out_whatever_qts_options_or_the_language": EDGES[1],
        "test_restoring_the_main_window": EDGES[1],
        "test_restoring_the_result_window_in_front": EDGES[0],
    }

    def setUp(self):
        name = self.id().rsplit(".", 1)[-1]
        screen, self.scale = self.SCREENS.get(name, ((1024, 768), 1))
        program = PROGRAM
        if name in self.FILE_NAMES:
            folder = os.path.join(os.getcwd(), f"{name}.program")
            os.makedirs(folder, exist_ok=True)
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
            program = shutil.copy2(PROGRAM, os.path.join(folder, self.FILE_NAMES[name]))
        arguments, environment = self.STARTS.get(name, ((), {}))
        if self.scale != 1:
            environment = dict(environment, QT_SCALE_FACTOR=str(self.scale))
        if name in self.QT6CT:
            self.qt6ct_folder = os.path.join(os.getcwd(), f"{name}.config")
            environment = dict(environment, **qt6ct(self.qt6ct_folder, *self.QT6CT[name]))
        self.desktop = Desktop(
            program,
            os.getcwd(),
            name,
            screen,
            environment,
            arguments=arguments,
            keyboard=self.KEYBOARDS.get(name),
            target=self.TARGETS.get(name, MIDDLE),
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

    def choose_by_key(self, key):
        self.desktop.key(key)
        self.desktop.wait_shot(
            lambda im: self.navy_share(im, FIRST) > 0.4, "the operand boxes after the sign's key"
        )

    def answer_by_keys(self, first, second, verdict):
        """Types the operands from the first box and presses VAI by its key;
        closes the result window, which must give `verdict`, with Enter."""
        self.enter(first, second)
        self.wait_boxes(first, second)
        self.desktop.key(VAI_KEY)
        result = self.result_window()
        image = self.shot(f"{first} and {second} by keys")
        self.assertEqual(self.verdict(image, result)[0], verdict)
        self.assertEqual(self.shown_numbers(image, result), (first, second))
        self.close_with_return(result)
        self.main.wait_focus()

    def read_text(self, image, window, bounds, ink, paper, pixels, texts, others=(), thin=False):
        """Which of `texts` is written in `bounds`, or an error saying what
        came nearest."""
        seen = mask_of(image, window.rect(bounds), ink, paper, others)
        if thin:
            seen = seen.without_thin_runs()
        ranked = rank(seen, texts, font_file(SANS_BOLD), pixels)
        (best, text), (second, _) = ranked[0], ranked[1]
        if best > 0.06 or second - best < 0.025:
            raise DesktopError(f"cannot read the text in {bounds}: nearest {ranked[:3]}\n{seen}")
        return text

    def read_number(self, image, window, bounds, ink, paper, pixels, others=(), thin=False):
        """The whole number written in `bounds` of the window."""
        rect = window.rect(bounds)
        return read_number(image, rect, ink, paper, SANS_BOLD, pixels, others, thin)

    def read_target(self):
        """The target shown, read from two screenshots that must agree: the
        one the desktop pinned."""
        # As far as VAI: a target of any length.
        area = (TARGET[0] - 4, TARGET[1] - 4, VAI[0] - TARGET[0], TARGET[3] + 8)
        pixels = ms_sans_serif(32)
        first = self.read_number(self.shot("target"), self.main, area, NAVY, YELLOW, pixels)
        again = self.read_number(self.shot("target again"), self.main, area, NAVY, YELLOW, pixels)
        self.assertEqual(first, again, "the target read differently from two screenshots")
        self.assertEqual(first, self.desktop.target, "the target shown is not the one pinned")
        return first

    def read_box(self, image, box, texts=None):
        """The number in an operand box, or which of `texts` it holds."""
        # The caret blinks in the box with the focus: it is left out.
        area = (self.main, grow(box, -2), YELLOW, NAVY, ms_sans_serif(32))
        if texts is None:
            return self.read_number(image, *area, thin=True)
        return self.read_text(image, *area, texts, thin=True)

    def enter(self, first, second):
        """Types the operands, starting with the focus in the first box
        and its "?" selected, as after choosing a sign."""
        self.desktop.type(str(first))
        # Tab passes over "A proposito" and selects all of the second box.
        self.desktop.key("Tab", "Tab")
        self.desktop.type(str(second))

    def wait_boxes(self, first, second):
        """Waits until the boxes show `first` and `second` (or any text, for None)."""
        seen = []

        def shown(image):
            try:
                seen.append(
                    (
                        first if first is None else self.read_box(image, FIRST),
                        second if second is None else self.read_box(image, SECOND),
                    )
                )
            except DesktopError as failure:
                seen.append(str(failure))
            return seen[-1] == (first, second)

        try:
            return self.desktop.wait_shot(shown, f"the boxes showing {first} and {second}")
        except DesktopError as failure:
            raise DesktopError(f"{failure}; last seen: {seen[-1]}") from None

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
        # The yellow "e" stands between the two numbers, and the left one
        # paints over the right one where it is long.
        right_end = RIGHT_NUMBER[0] - 4 + 230
        left = self.read_number(
            image,
            result,
            (LEFT_NUMBER[0] - 4, LEFT_NUMBER[1], right_end - LEFT_NUMBER[0] + 4, 66),
            FUCHSIA,
            AQUA,
            64,
            others=(YELLOW, PURPLE),
        )
        right = self.read_number(
            image,
            result,
            (RIGHT_NUMBER[0] - 4, RIGHT_NUMBER[1], right_end - RIGHT_NUMBER[0] + 4, 66),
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

    def test_whole_exercises_by_keys_alone(self):
        """From start-up to ESCI without a mouse event: "+" right, "+" wrong
        and put right from the box RIPROVA goes back to, "-" right at the
        top of the range, the about window by Tab and Space, closed with
        Alt+C; "+", "-" and "VAI" by the keys the layout gives them."""
        with mock.patch.object(Window, "click", side_effect=DesktopError("a click, by keys alone")):
            self.main.wait_focus()
            self.choose_by_key(PLUS_KEY)
            target = self.read_target()
            self.answer_by_keys(target, 0, "ESATTO")

            self.choose_by_key(PLUS_KEY)
            self.enter(target + 1, 1)
            self.wait_boxes(target + 1, 1)
            self.desktop.key(VAI_KEY)
            result = self.result_window()
            self.assertEqual(self.verdict(self.shot("wrong by keys"), result)[2], "RIPROVA")
            self.close_with_return(result)
            # Back in the second box, its "1" as typed and not selected; then
            # put right from the first.
            self.main.wait_focus()
            self.desktop.type("2")
            self.wait_boxes(target + 1, 12)
            self.desktop.key("shift+Tab", "shift+Tab")
            self.answer_by_keys(target, 0, "ESATTO")

            self.desktop.pin(EDGES[1])
            self.choose_by_key(MINUS_KEY)
            target = self.read_target()
            self.answer_by_keys(target + 5, 5, "ESATTO")

            # ESCI has the focus after a right answer; past Cancella to
            # "A proposito".
            before = self.desktop.windows()
            self.desktop.key("Tab", "Tab", "space")
            about = self.desktop.wait_new_window(before, "the about window")
            about.wait_focus()
            self.desktop.key("alt+c")
            self.desktop.wait_gone(about)
            # Back on "A proposito"; ESCI comes next.
            self.main.wait_focus()
            self.desktop.key("Tab", "Return")
            self.assertEqual(self.desktop.wait_exit(), 0, "ESCI must end the program with 0")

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
        for target in EDGES:
            with self.subTest(target=target):
                self.desktop.pin(target)
                self.choose(MINUS)
                image = self.shot("subtraction")
                # The sign stands left of the second box, which covers the rest of its label.
                seen = mask_of(
                    image,
                    self.main.rect((SIGN[0] - 4, SIGN[1] - 4, 50, SIGN[3] + 8)),
                    BLUE,
                    YELLOW,
                )
                self.assertEqual(
                    rank(seen, ["+", "-"], font_file(SANS_BOLD), ms_sans_serif(32))[0][1], "-"
                )
                self.read_target()
                self.enter(target + 5, 5)
                self.wait_boxes(target + 5, 5)
                self.press_vai()
                result = self.result_window()
                image = self.shot("right subtraction")
                self.assertEqual(self.verdict(image, result)[0], "ESATTO")
                self.assertEqual(self.shown_numbers(image, result), (target + 5, 5))
                self.close_with_return(result)
                self.main.wait_focus()

    def wrong_answer(self):
        """Chooses "+" and answers T + 1 and 1, never T whatever T; returns
        the target and the result window."""
        self.choose(PLUS)
        target = self.read_target()
        self.enter(target + 1, 1)
        self.wait_boxes(target + 1, 1)
        self.press_vai()
        return target, self.result_window()

    def test_a_long_negative_number_shown_whole(self):
        """A number longer than the boxes hold comes whole into the result
        window, its minus first."""
        self.choose(PLUS)
        self.enter(1, -98765)
        self.press_vai()
        result = self.result_window()
        image = self.shot("a long negative number")
        self.assertEqual(self.verdict(image, result)[0], "ATTENZIONE")
        self.assertEqual(self.shown_numbers(image, result), (1, -98765))

    def test_wrong_answer_then_right(self):
        for target in EDGES:
            with self.subTest(target=target):
                self.desktop.pin(target)
                self.wrong_answer_put_right()
        self.quit_with_esci()

    def wrong_answer_put_right(self):
        """A wrong answer, then the same exercise put right."""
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
        self.main.wait_focus()

    def test_windows_in_place_when_shown_again(self):
        # Seen going wrong from the second, third or a later showing on, and
        # then staying wrong: several showings of each, up to the first
        # that is out of place.
        with self.subTest(window=RESULT):
            frames = []
            ids = set()
            for attempt in range(4):
                # A right answer and a wrong one at each end of the range.
                self.desktop.pin(EDGES[attempt // 2])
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

    def minimise_and_restore(self, active):
        """Minimises the exercise window and restores it as a taskbar does;
        waits until the same windows are back in the same stacking order,
        `active` the active window, and checks that the others stay off the
        taskbar."""
        windows = self.desktop.windows()
        stacking = self.desktop.stacking()
        self.assertEqual(self.desktop.active(), active)
        self.desktop.xdotool("windowminimize", str(self.main.id))
        wait_for(lambda: not self.desktop.windows(), "every window gone with the exercise window")
        # As a taskbar restores it.
        self.desktop.xdotool("windowactivate", str(self.main.id))
        wait_for(lambda: set(self.desktop.windows()) == set(windows), "the same windows back")
        try:
            wait_for(
                lambda: self.desktop.stacking() == stacking and self.desktop.active() == active,
                "the windows back as they were",
            )
        except DesktopError:
            self.fail(
                f"after the restore the stacking is {self.desktop.stacking()}, bottom-most "
                f"first, and {self.desktop.active()} is active; before, {stacking} and {active}"
            )
        active.wait_focus()
        for window in windows:
            if window != self.main:
                self.assertIn(
                    "_NET_WM_STATE_SKIP_TASKBAR",
                    window.property("_NET_WM_STATE") or "",
                    f"{window} is on the taskbar after the restore",
                )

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
        self.assertEqual(self.desktop.stacking()[-1], self.main, "the exercise window was in front")

        self.minimise_and_restore(self.main)
        self.assertEqual(
            self.desktop.shot("after restoring").pixels(sight),
            before,
            "the result window changed: it judged again",
        )
        # The focus comes back to the box it was in, its caret at the end.
        self.desktop.key("BackSpace")
        self.desktop.type("7")
        self.wait_boxes(target + 1, int(str(target + 2)[:-1] + "7"))

    def test_restoring_the_result_window_in_front(self):
        """Minimised with the result window active: restored, all three come
        back stacked as they were, the result window in front and active,
        with the same verdict."""
        self.choose(PLUS)
        target = self.read_target()
        self.enter(target + 1, 1)
        self.wait_boxes(target + 1, 1)
        about = self.open_about()
        # In sight, and below the exercise window once that is clicked.
        self.move(about, 640, 20)
        self.main.click(4, 4)
        self.main.wait_focus()
        self.press_vai()
        result = self.result_window()
        image = self.shot("the verdict")
        verdict = self.verdict(image, result)
        self.assertEqual(verdict, ("ATTENZIONE", "non è corretto!", "RIPROVA"))
        self.assertEqual(self.desktop.stacking(), [about, self.main, result])

        self.minimise_and_restore(result)
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*result.at(4, 4)) == AQUA, "the result window drawn again"
        )
        self.assertEqual(self.verdict(image, result), verdict)
        self.assertEqual(self.shown_numbers(image, result), (target + 1, 1))
        # Its button has the focus, as at every activation.
        self.close_with_return(result)
        self.main.wait_focus()

    @staticmethod
    def memo_ink(about, image):
        """The memo's ink pixels, on whichever colour it blinks."""
        x, y, w, h = about.rect(grow(MEMO, -3))
        paper = image.pixel(x + w - 2, y + 1)
        return {
            (px, py)
            for py in range(y, y + h)
            for px in range(x, x + w)
            if is_ink(image.pixel(px, py), BLACK, paper)
        }

    @staticmethod
    def changed(a, b):
        # The caret, which blinks, is a line one pixel wide.
        return len(a ^ b) > MEMO[3] // 3

    def focus_memo(self):
        """The about window, opened, with the focus in its memo."""
        about = self.open_about()
        about.click(MEMO[0] + 20, MEMO[1] + 20)
        about.wait_focus()
        return about

    def test_pasting_an_empty_clipboard_into_the_memo(self):
        """A fresh X server has no clipboard owner: each way of pasting
        into the memo leaves it as it was, and the program running."""
        self.choose(PLUS)
        about = self.focus_memo()
        before = self.memo_ink(about, self.shot("the memo before pasting"))
        for paste in (
            lambda: self.desktop.key("ctrl+v"),
            lambda: self.desktop.key("shift+Insert"),
            lambda: self.desktop.xdotool("click", "2"),
        ):
            paste()
            # Typed after the paste, so once it shows the paste has been handled.
            self.desktop.key("End", "W")
            self.desktop.wait_shot(
                lambda im: self.changed(self.memo_ink(about, im), before), "the memo taking a key"
            )
            self.desktop.key("BackSpace")
            self.desktop.wait_shot(
                lambda im: not self.changed(self.memo_ink(about, im), before), "the memo as it was"
            )
            self.desktop.check_running()

    def test_a_paste_that_does_not_fit_is_refused(self):
        """Ten thousand zeros and a 7 are no 0: pasted into the first box,
        by the keyboard in place of its "?" or by the middle button, they
        leave it as it was, and VAI finds the "?"."""
        self.choose(PLUS)
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_boxes(None, 3)
        self.desktop.key("shift+Tab", "shift+Tab")
        long = "0" * 10000 + "7"
        self.desktop.own_selection("clipboard", long)
        self.desktop.key("ctrl+v")
        self.desktop.own_selection("primary", long)
        self.main.click_centre(FIRST, button=2)
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*box.at(3, 3)) != BLACK, "the error box drawn"
        )
        self.box_text(image, box, 62, "'?' is not a valid integer value.")
        self.close_with_return(box)
        self.assertEqual(self.desktop.captioned(RESULT), [])

    def test_alt_chords_on_an_italian_keyboard(self):
        """Alt with a letter or a digit is a command, never text; AltGr is
        no Alt, and types the third character of its key."""
        self.choose(PLUS)
        # Typed, "c5" would take the place of the selected "?", and the "@"
        # would follow it.
        self.desktop.key("alt+c", "alt+5")
        shown = ["@", "[", "#", "?", "ò", "è", "à", "c", "5"]
        for keys, typed in (
            (["ISO_Level3_Shift+ograve"], "@"),
            (["ctrl+a", "ISO_Level3_Shift+egrave"], "["),
            (["ctrl+a", "ISO_Level3_Shift+agrave"], "#"),
        ):
            self.desktop.key(*keys)
            seen = []

            def holds(image):
                try:
                    seen.append(self.read_box(image, FIRST, shown))
                except DesktopError as failure:
                    seen.append(str(failure))
                return seen[-1] == typed

            try:
                self.desktop.wait_shot(holds, f"{typed!r} in the first box")
            except DesktopError as failure:
                raise DesktopError(f"{failure}; it holds {seen[-1]}") from None

        about = self.focus_memo()
        before = self.memo_ink(about, self.shot("the memo before Alt"))
        # An "@" to see the keys handled, taken back: then the memo is as it
        # was only if Alt typed nothing.
        self.desktop.key("alt+x", "alt+x", "alt+5", "ISO_Level3_Shift+ograve")
        self.desktop.wait_shot(
            lambda im: self.changed(self.memo_ink(about, im), before), "AltGr typing in the memo"
        )
        self.desktop.key("BackSpace")
        self.desktop.wait_shot(
            lambda im: not self.changed(self.memo_ink(about, im), before), "the memo as it was"
        )
        # And Alt with the accelerator still presses the button.
        self.desktop.key("alt+c")
        self.desktop.wait_gone(about)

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

    def ok_rows(self, image, box):
        """The top and bottom rows of the box's "OK" in its client area, found
        at the bottom in the middle: the first thing there that is not the
        box's paper."""
        x, y, w, h = box.client()
        paper = image.pixel(x + 3, y + 3)
        bottom = next(r for r in range(h - 1, 0, -1) if image.pixel(x + w // 2, y + r) != paper)
        top = next(r for r in range(bottom, 0, -1) if image.pixel(x + w // 2, y + r - 1) == paper)
        return top, bottom

    def click_ok(self, image, box):
        box.click(box.client()[2] // 2, self.ok_rows(image, box)[1] - 8)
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

    def ends_of_lines(self, image, box):
        """Where each line of ink above the box's "OK" ends on the right, top
        to bottom."""
        x, y, w, _ = box.client()
        paper = image.pixel(x + 3, y + 3)
        above_ok = self.ok_rows(image, box)[0] - 4
        ends = []
        inside_line = False
        for row in mask_of(image, (x + 8, y + 4, w - 16, above_ok - 4), BLACK, paper).rows:
            if row and inside_line:
                ends[-1] = max(ends[-1], row.bit_length())
            elif row:
                ends.append(row.bit_length())
            inside_line = bool(row)
        return ends

    def test_pasted_texts_show_whole_or_fill_the_screen_height(self):
        """A pasted text the screen's height holds shows whole, with no
        scroll bar; a longer one fills that height and scrolls, "OK" in
        reach below it."""
        self.choose(PLUS)
        self.desktop.key("Tab", "Tab")
        self.desktop.own_selection("clipboard", "x" * 2000)
        self.desktop.key("ctrl+v")
        self.press_vai()
        box = self.desktop.wait_window(BOX)

        def whole(image):
            # Lines of "x" as wide as the text, and the shorter end of the
            # message; a scroll bar beside them would join them all in one.
            ends = self.ends_of_lines(image, box)
            return len(ends) > 2 and ends[-1] < max(ends) - 20

        image = self.desktop.wait_shot(whole, "the message box with the end of its text")
        self.assertTrue(inside(box.frame(), SCREEN), f"the message box at {box.frame()}")
        self.click_ok(image, box)

        self.main.wait_focus()
        self.choose(PLUS)
        self.desktop.own_selection("clipboard", "x" * 5000)
        self.desktop.key("ctrl+v")
        self.desktop.key("Tab", "Tab")
        self.desktop.type("3")
        self.wait_boxes(None, 3)
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        _, top, _, height = SCREEN
        wait_for(
            lambda: box.frame()[1::2] == (top, height),
            f"the error box as tall as the screen, not at {box.frame()}",
        )
        image = self.box_on_screen(box, "error box")
        self.click_ok(image, box)
        self.main.wait_focus()

    def title_width(self, image, window):
        """How wide the caption in the window's title bar is drawn: the
        widest run of columns with white ink there, the icon and the
        buttons being narrower."""
        fx, fy, fw, _ = window.frame()
        _, cy, _, _ = window.client()
        inked = [False] * fw
        for y in range(fy, cy):
            row = image.pixels((fx, y, fw, 1))
            # The bar's colour changes from top to bottom.
            paper = max(set(row), key=row.count)
            inked = [seen or is_ink(p, WHITE, paper) for seen, p in zip(inked, row)]
        widest, start, gap = 0, None, 0
        for x, ink in enumerate(inked):
            if ink:
                start = x if start is None else start
                widest, gap = max(widest, x + 1 - start), 0
            elif start is not None:
                gap += 1
                # Wider than a gap between letters.
                if gap > 4:
                    start = None
        return widest

    def test_a_short_box_shows_a_long_title_whole(self):
        """The program's title comes from its file name: under a long one,
        a box with a short text is still as wide as its title needs, and
        openbox draws it whole."""
        title = "Addizioniesottrazioni"
        self.choose(PLUS)
        self.desktop.key("Tab", "Tab")
        self.desktop.type("a")
        self.press_vai()
        box = self.desktop.wait_window(title)
        # Openbox draws titles in sans bold at 8 points: 11 px at 96 dpi.
        whole = render_masks([title], font_file("sans:bold"), 11)[0].width
        self.desktop.wait_shot(
            lambda image: self.title_width(image, box) >= 0.9 * whole,
            f"the title of the box drawn {whole} px wide, not cut",
        )
        self.close_with_return(box)

    def test_as_laid_out_whatever_qts_options_or_the_language(self):
        """Started with Qt's -reverse and -qwindowtitle in a right-to-left
        language, the windows stay as laid out: the exercise window keeps
        its title, the thinking boy is whole at the left, the question mark
        comes after the prompt and the minus before the number."""
        self.choose(PLUS)
        image = self.shot("after +")
        # The picture runs off the client area's left edge by its layout.
        left, top, width, height = THINKING
        shown = image.pixels(self.main.rect((0, top, left + width, height)))
        art = Image(
            subprocess.run(
                ["convert", THINKING_ART, "-background", "yellow", "-flatten", "ppm:-"],
                capture_output=True,
                check=True,
                timeout=TIMEOUT,
            ).stdout
        ).pixels((-left, 0, left + width, height))
        same = sum(1 for a, b in zip(shown, art) if a == b) / len(art)
        self.assertGreater(same, 0.99, "the thinking boy is not drawn whole at his place")
        prompt = mask_of(image, self.main.rect(grow(PROMPT, 4)), MAROON, YELLOW)
        self.assertEqual(
            rank(
                prompt,
                ["quali sono gli addendi?", "?quali sono gli addendi"],
                font_file("Liberation Sans:bold:italic"),
                ms_sans_serif(19),
                line=True,
            )[0][1],
            "quali sono gli addendi?",
        )

        target = self.read_target()
        self.enter(target + 7, "-7")
        self.press_vai()
        result = self.result_window()
        image = self.shot("the result")
        self.assertEqual(self.verdict(image, result)[0], "ESATTO")
        seen = mask_of(
            image,
            result.rect((RIGHT_NUMBER[0] - 4, RIGHT_NUMBER[1], 230, 66)),
            PURPLE,
            AQUA,
            (YELLOW, FUCHSIA),
        )
        self.assertEqual(rank(seen, ["-7", "7-"], font_file(SANS_BOLD), 64)[0][1], "-7")

    def open_about(self):
        before = self.desktop.windows()
        self.main.click_centre(ABOUT_BUTTON)
        return self.desktop.wait_new_window(before, "the about window")

    def assert_readable(self, image, texts):
        """Each of `texts`, a name and the screen rectangle it is drawn in,
        at least 4.5 : 1 against its ground."""
        for name, rect in texts:
            ink, ground, ratio = text_contrast(image, rect)
            self.assertGreaterEqual(ratio, 4.5, f"{name}: {ink} on {ground}, {ratio:.2f} : 1")

    def main_texts(self):
        """The exercise window's texts in system colours, or on their grounds."""
        return [
            ("Scegli il segno", self.main.rect(laid_out("Formesercizio", "Label3"))),
            ("=", self.main.rect(laid_out("Formesercizio", "Label9"))),
            ("+", self.main.rect(grow(PLUS, -4))),
            ("VAI", self.main.rect(grow(VAI, -4))),
            ("Cancella", self.main.rect(grow(CANCELLA, -4))),
            ("ESCI", self.main.rect(grow(ESCI, -4))),
        ]

    def assert_memo_readable(self, about):
        """The memo's text on each of the two colours it blinks between."""
        sample = about.at(MEMO[0] + MEMO[2] - 8, MEMO[1] + 4)
        memo = about.rect(grow(MEMO, -3))
        first = self.shot("the memo")
        self.assert_readable(first, [("the memo", memo)])
        second = self.desktop.wait_shot(
            lambda im: im.pixel(*sample) != first.pixel(*sample), "the memo blinking", timeout=10
        )
        self.assert_readable(second, [("the memo blinking", memo)])

    def assert_box_readable(self):
        """The message box's text, "?" not being a number."""
        self.press_vai()
        box = self.desktop.wait_window(BOX)
        image = self.desktop.wait_shot(
            lambda im: im.pixel(*box.at(3, 3)) != BLACK, "the message box drawn"
        )
        _, _, width, _ = box.client()
        self.assert_readable(image, [("the message box", box.rect((10, 10, width - 20, 26)))])
        self.close_with_return(box)
        self.main.wait_focus()

    def test_dark_desktop_scheme(self):
        """Under qt6ct's "darker" colour scheme every text reads as on a light
        desktop, and still once the desktop has changed its scheme and its
        style while the program runs."""
        wait_for(lambda: "using qt6ct plugin" in self.desktop.log("app"), "qt6ct in the program")
        self.choose(PLUS)
        about = self.open_about()
        # Clear of the exercise window.
        self.move(about, 640, 560)
        self.assert_readable(self.shot("the texts under darker"), self.main_texts())
        self.assert_memo_readable(about)
        self.main.click(4, 4)
        self.main.wait_focus()
        self.assert_box_readable()

        esci = self.main.rect(ESCI)
        before = self.shot("before the change").pixels(esci)
        qt6ct(self.qt6ct_folder, "waves", "Windows")
        wait_for(
            lambda: "updating settings" in self.desktop.log("app"),
            "qt6ct to see the new scheme",
            timeout=2 * TIMEOUT,
        )
        image = self.desktop.wait_shot(
            lambda im: im.pixels(esci) != before, "the buttons in the new style"
        )
        self.assertEqual(image.pixel(*self.main.at(4, 4)), YELLOW, "the window's own colour")
        self.assert_readable(image, self.main_texts())
        self.assert_memo_readable(about)
        self.assert_box_readable()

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

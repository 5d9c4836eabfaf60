#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Screenshots of each window of the real program, framed as a desktop
shows it, for the README and the AppStream metadata: an exercise answered
right, its verdict, and the about window.

    ADDENDI_LAYOUT=BUILD/tests/desktop/layout.json \
        python3 screenshots.py --program PATH [--into FOLDER] [unittest arguments]

Without --into they go to screenshots/ in the current folder; the ones the
repository keeps are refreshed with --into packaging/screenshots.
"""

import argparse
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, os.pardir, "desktop"))

import desktop_test  # noqa: E402
from desktop import run_tests  # noqa: E402
from desktop_test import (  # noqa: E402
    ABOUT_FRAME,
    MAIN_FRAME,
    MEMO,
    PLUS,
    RESULT_FRAME,
    WHITE,
    near,
    settled_frame,
)
from layout import png_size  # noqa: E402

INTO = None


class Screenshots(desktop_test.DesktopTest):
    def save(self, image, window, name):
        x, y, width, height = window.frame()
        screen_width, screen_height = self.desktop.screen
        self.assertTrue(
            x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height,
            f"{name}: the window is not wholly on the screen",
        )
        path = os.path.join(INTO, f"{name}.png")
        # Without the time chunks, the same pixels give the same file.
        subprocess.run(
            [
                "convert",
                "ppm:-",
                "-crop",
                f"{width}x{height}+{x}+{y}",
                "+repage",
                "-strip",
                "-define",
                "png:exclude-chunks=date,time",
                path,
            ],
            input=image.ppm,
            check=True,
            timeout=60,
        )
        self.assertEqual(png_size(path), (width, height))

    def test_each_window(self):
        self.assertTrue(near(settled_frame(self.main, MAIN_FRAME), MAIN_FRAME))
        self.choose(PLUS)
        target = self.read_target()
        first, second = (target + 1) // 2, target // 2
        self.enter(first, second)
        self.save(self.wait_boxes(first, second), self.main, "esercizio")

        self.press_vai()
        result = self.result_window()
        self.assertTrue(near(settled_frame(result, RESULT_FRAME), RESULT_FRAME))
        image = self.shot("the verdict")
        self.assertEqual(self.verdict(image, result)[0], "ESATTO")
        self.assertEqual(self.shown_numbers(image, result), (first, second))
        self.save(image, result, "risultato")
        self.close_with_return(result)

        self.choose(PLUS)
        about = self.open_about()
        self.assertTrue(near(settled_frame(about, ABOUT_FRAME), ABOUT_FRAME))
        # The box blinks: taken white, as it first comes.
        sample = about.at(MEMO[0] + MEMO[2] - 8, MEMO[1] + 4)
        self.save(
            self.desktop.wait_shot(lambda im: im.pixel(*sample) == WHITE, "the memo white"),
            about,
            "about",
        )


def load_tests(loader, tests, pattern):
    # Only this scenario: the inherited ones are the desktop tests' own.
    return unittest.TestSuite([Screenshots("test_each_window")])


def main():
    global INTO
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--into", default="screenshots")
    args, rest = parser.parse_known_args()
    desktop_test.PROGRAM = os.path.abspath(args.program)
    INTO = os.path.abspath(args.into)
    os.makedirs(INTO, exist_ok=True)

    run_tests(rest)


if __name__ == "__main__":
    main()

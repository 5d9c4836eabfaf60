#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program installed from a build tree into a folder of its own, as
`cmake --install` puts it on a system, and checked with the tools the
desktop itself uses to read what is installed.

    python3 install_test.py --build BUILD_DIR --source SOURCE_DIR --version VERSION [unittest arguments]
"""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from layout import (  # noqa: E402
    APP_ID,
    FILES,
    ICON_SIZES,
    MANUAL_PAGES,
    desktop_entry,
    dynamic_section,
    files_under,
    png_size,
    run,
)

BUILD = SOURCE = VERSION = None

# By language: the headings a reader finds in the manual page, and the
# start of the line that names it in whatis and apropos.
MANUAL = {
    "en": (
        ("NAME", "SYNOPSIS", "DESCRIPTION", "PLAYING", "KEYBOARD", "FILES"),
        "addendi - addition and subtraction exercises",
    ),
    "it": (
        ("NOME", "SINTASSI", "DESCRIZIONE", "COME SI GIOCA", "TASTIERA", "FILE"),
        "addendi - esercizi di addizione e sottrazione",
    ),
}


def rgba(path):
    """The picture's pixels, 8 bits for each of red, green, blue and alpha."""
    return subprocess.run(
        ["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True, timeout=60
    ).stdout


def validator_complaints(output):
    """The errors and warnings among a validator's lines, leaving out its
    notes and hints."""
    return [line for line in output.splitlines() if re.match(r"^\s*[EW]:", line)]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.mkdtemp(prefix="addendi-install-")
        run(
            "cmake",
            "--install",
            BUILD,
            "--prefix",
            "/usr",
            env=dict(os.environ, DESTDIR=cls.destdir),
        )
        cls.root = os.path.join(cls.destdir, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_exactly_the_expected_files(self):
        self.assertEqual(files_under(self.destdir), [os.path.join("usr", f) for f in FILES])

    def test_no_runpath(self):
        tags = dynamic_section(self.path("bin/addendi"))
        self.assertIn("NEEDED", tags, "readelf read no dynamic section")
        self.assertNotIn("RUNPATH", tags)
        self.assertNotIn("RPATH", tags)

    def test_icons_the_size_of_their_folder(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                self.assertEqual(
                    png_size(self.path(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")),
                    (size, size),
                )
        svg = ElementTree.parse(
            self.path(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
        ).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = svg.get("viewBox").split()
        self.assertEqual(width, height, "a scalable icon is square")

    def test_icons_rendered_from_the_svg(self):
        """Each size is the SVG drawn at that size, as librsvg draws it: the
        same picture, and as sharp, not a smaller size scaled up."""
        svg = self.path(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
        with tempfile.TemporaryDirectory() as scratch:
            for size in ICON_SIZES:
                with self.subTest(size=size):
                    rendered = os.path.join(scratch, f"{size}.png")
                    run(
                        "rsvg-convert",
                        "--width",
                        str(size),
                        "--height",
                        str(size),
                        svg,
                        "--output",
                        rendered,
                    )
                    ours = rgba(self.path(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"))
                    theirs = rgba(rendered)
                    self.assertEqual(len(ours), len(theirs))
                    diffs = [abs(a - b) for a, b in zip(ours, theirs)]
                    # Two renderers' antialiasing differs by a few levels at an edge.
                    self.assertLess(sum(diffs) / len(diffs), 0.015 * 255)
                    far = [i // 4 for i, d in enumerate(diffs) if d > 64]
                    self.assertEqual(far[:5], [], f"pixels far from librsvg's ({size} px to a row)")

    def test_desktop_entry_valid(self):
        entry = self.path(f"share/applications/{APP_ID}.desktop")
        status, out = run("desktop-file-validate", entry, check=False)
        self.assertEqual((status, out), (0, ""))
        keys = desktop_entry(entry)
        self.assertEqual(keys["Type"], "Application")
        self.assertEqual(keys["Name"], "Addendi")
        self.assertEqual(keys["GenericName[it]"], "Esercizi di addizione e sottrazione")
        for key in ("Name[it]", "Comment", "Comment[it]", "Keywords", "Keywords[it]"):
            self.assertTrue(keys.get(key), f"no {key}")
        self.assertIn("Education", keys["Categories"].split(";"))
        self.assertEqual(keys["Terminal"], "false")
        # Started by the name it is installed under.
        self.assertEqual(keys["Exec"], "addendi")
        self.assertTrue(os.access(self.path("bin/" + keys["Exec"]), os.X_OK))

    def test_metainfo_valid(self):
        status, out = run(
            "appstreamcli",
            "validate",
            "--no-net",
            "--explain",
            self.path(f"share/metainfo/{APP_ID}.metainfo.xml"),
            check=False,
        )
        self.assertEqual((status, validator_complaints(out)), (0, []), out)
        # The component with its desktop entry and icons, as a software centre reads them.
        status, out = run(
            "appstreamcli", "validate-tree", "--no-net", "--explain", self.root, check=False
        )
        self.assertEqual((status, validator_complaints(out)), (0, []), out)
        self.assertNotIn("dir-no-metadata-found", out)

    def test_metainfo_claims_only_the_controls_that_play_it(self):
        """The mouse, and the keyboard alone: Alt+A, Alt+S and Alt+V press
        "+", "-" and VAI, which take no keyboard focus. Not touch, which no
        touch screen here could try."""
        component = ElementTree.parse(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        claimed = [
            control.text
            for relation in ("requires", "recommends", "supports")
            for control in component.iterfind(f"{relation}/control")
        ]
        self.assertEqual(claimed, ["pointing", "keyboard"])

    def test_one_id_everywhere(self):
        component = ElementTree.parse(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"), APP_ID + ".desktop")
        self.assertTrue(os.path.exists(self.path(f"share/applications/{APP_ID}.desktop")))
        self.assertEqual(
            desktop_entry(self.path(f"share/applications/{APP_ID}.desktop"))["Icon"], APP_ID
        )
        self.assertEqual(component.findtext("provides/binary"), "addendi")
        # The program tells the desktop its entry's name (a QString: UTF-16).
        with open(self.path("bin/addendi"), "rb") as f:
            self.assertIn(APP_ID.encode("utf-16-le"), f.read())

    def test_one_version_everywhere(self):
        """The build's version is the newest release that the metainfo, the
        change log and each manual page name, all of the same day."""
        component = ElementTree.parse(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        release = component.find("releases/release")
        self.assertEqual(release.get("version"), VERSION)
        _, changelog = run(
            "dpkg-parsechangelog", "--file", os.path.join(SOURCE, "debian/changelog")
        )
        fields = dict(re.findall(r"^(\w+): (.*)$", changelog, re.M))
        self.assertEqual(fields["Version"], VERSION)
        day = datetime.datetime.fromtimestamp(int(fields["Timestamp"]), datetime.timezone.utc)
        self.assertEqual(release.get("date"), day.date().isoformat())
        for language, page in MANUAL_PAGES.items():
            with self.subTest(language=language):
                with open(self.path(f"share/man/{page}"), encoding="utf-8") as f:
                    header = next(line for line in f if line.startswith(".TH "))
                self.assertRegex(
                    header,
                    rf'^\.TH ADDENDI 6 {release.get("date")} "Addendi {re.escape(VERSION)}" ',
                )

    def test_screenshots_kept_in_the_repository(self):
        """The metainfo's screenshots are the ones the repository holds, at
        the address the repository is published under."""
        component = ElementTree.parse(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        images = [image.text.strip() for image in component.iter("image")]
        self.assertGreaterEqual(len(images), 1)
        prefix = "https://raw.githubusercontent.com/addendi/addendi/main/"
        for image in images:
            with self.subTest(image=image):
                self.assertTrue(image.startswith(prefix))
                width, height = png_size(os.path.join(SOURCE, image[len(prefix) :]))
                self.assertGreater(width * height, 0)

    def test_manual_page_in_each_language(self):
        """man finds the page of the reader's language, as it finds it on a
        system, and reads it without a warning."""
        for language, (headings, name) in MANUAL.items():
            with self.subTest(language=language):
                env = dict(
                    os.environ,
                    LC_ALL="C.UTF-8",
                    MANWIDTH="80",
                    MANPATH=self.path("share/man"),
                )
                _, found = run("man", "-L", language, "--where", "6", "addendi", env=env)
                page = self.path(f"share/man/{MANUAL_PAGES[language]}")
                self.assertEqual(found.strip(), page)
                done = subprocess.run(
                    ["man", "-L", language, "--warnings", "-E", "UTF-8", "6", "addendi"],
                    capture_output=True,
                    text=True,
                    env=env,
                    timeout=60,
                )
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertRegex(done.stdout, r"(?m)^ADDENDI\(6\)")
                for heading in headings:
                    self.assertRegex(done.stdout, rf"(?m)^{heading}$")
                _, out = run("lexgrog", page)
                self.assertIn(f'"{name}', out)


def main():
    global BUILD, SOURCE, VERSION
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE, VERSION = os.path.abspath(args.build), os.path.abspath(args.source), args.version
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()

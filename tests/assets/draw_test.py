#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""assets/draw_assets.py run again into a folder of its own: it draws each
picture and icon that the repository keeps, and nothing else, each byte for
byte as kept.

    python3 draw_test.py --source SOURCE_DIR [unittest arguments]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
# On a loaded machine; it takes half a minute on an idle one.
TIMEOUT = 240


def files_under(root, folder):
    """The files under `folder` of `root`, as paths relative to `root`."""
    found = []
    for parent, _, names in os.walk(os.path.join(root, folder)):
        found += [os.path.relpath(os.path.join(parent, name), root) for name in names]
    return found


def contents(path):
    with open(path, "rb") as f:
        return f.read()


class DrawTest(unittest.TestCase):
    def test_drawn_again_byte_for_byte(self):
        kept = sorted(
            [name for name in files_under(SOURCE, "assets") if name.endswith(".png")]
            + files_under(SOURCE, os.path.join("packaging", "icons"))
        )
        with tempfile.TemporaryDirectory(prefix="addendi-assets-") as into:
            subprocess.run(
                [sys.executable, os.path.join(SOURCE, "assets", "draw_assets.py"), "--into", into],
                check=True,
                timeout=TIMEOUT,
            )
            drawn = sorted(files_under(into, "assets") + files_under(into, "packaging"))
            self.assertEqual(drawn, kept, "the script draws other files than the repository keeps")
            differ = [
                name
                for name in drawn
                if contents(os.path.join(into, name)) != contents(os.path.join(SOURCE, name))
            ]
            self.assertEqual(differ, [], "drawn again, these files differ from the ones kept")


def main():
    global SOURCE
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(args.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()

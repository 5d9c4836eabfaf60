#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the test methods of a test case class, one a line, in the order
they are written: the ones unittest runs, whose names start with "test".

    python3 scenarios.py FILE CLASS

The file is read, not imported: what its tests import (pyatspi, the layout
of a build) need not be there when the build is configured.
"""

import ast
import sys


def main():
    path, name = sys.argv[1:]
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    classes = [node for node in tree.body if isinstance(node, ast.ClassDef) and node.name == name]
    if len(classes) != 1:
        sys.exit(f"{path}: {len(classes)} classes named {name}")
    for node in classes[0].body:
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)) and node.name.startswith(
            "test"
        ):
            print(node.name)


if __name__ == "__main__":
    main()

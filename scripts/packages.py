#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The packages that debian/ lists beside the Build-Depends, which apt-get
build-dep reads itself: with "run", the Depends of the binary packages (what
the program opens at run time); with "test", the Depends of the tests in
debian/tests/control. Printed as one relation for `apt-get satisfy`, without
the fields' substitutions (${shlibs:Depends}) and autopkgtest's own names
(@ for the package itself, @builddeps@).

    python3 scripts/packages.py run|test...
"""

import os
import sys

DEBIAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "debian")


def stanzas(path):
    """The stanzas of a control file, each a dict of its fields, with the
    lines of a field joined and the comment lines left out."""
    found, fields, name = [], {}, None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            if not line.strip():
                if fields:
                    found.append(fields)
                fields, name = {}, None
            elif line[0] in " \t":
                if name is None:
                    raise SystemExit(f"{path}: a continuation line outside a field: {line!r}")
                fields[name] += " " + line.strip()
            else:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = value.strip()
    if fields:
        found.append(fields)
    return found


def relations(field):
    """The comma-separated relations of a field, as written."""
    return [relation.strip() for relation in field.split(",") if relation.strip()]


# The control file under debian/ whose Depends each list is: the binary
# packages' (the source stanza has none) and the tests'.
LISTS = {"run": ("control",), "test": ("tests", "control")}


def depends(name):
    """The relations of the Depends fields of list `name`'s control file."""
    return [
        relation
        for stanza in stanzas(os.path.join(DEBIAN, *LISTS[name]))
        for relation in relations(stanza.get("depends", ""))
        if not relation.startswith(("${", "@"))
    ]


def main():
    if not sys.argv[1:] or any(name not in LISTS for name in sys.argv[1:]):
        raise SystemExit(f"usage: {sys.argv[0]} {'|'.join(LISTS)}...")
    print(", ".join(relation for name in sys.argv[1:] for relation in depends(name)))


if __name__ == "__main__":
    main()

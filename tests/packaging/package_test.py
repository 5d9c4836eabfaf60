#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package that dpkg-buildpackage made from debian/, read with
dpkg's own tools, checked with lintian, built a second time to the same
bytes, and its program started from the unpacked package on a private
desktop as the menu starts it; and the project configured as debian/rules
configures it.

    python3 package_test.py --packages FOLDER --version VERSION --source SOURCE_DIR
        [unittest arguments]

FOLDER holds the two builds, each in a folder of its own: first/ and again/.
"""

import argparse
import glob
import hashlib
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, os.pardir, "desktop"))

from build_package import copy_project  # noqa: E402
from desktop import Desktop, run_tests, wait_for  # noqa: E402
from layout import (  # noqa: E402
    APP_ID,
    PACKAGED,
    desktop_entry,
    files_under,
    run,
    section_headers,
    sections,
)

try:
    from Xlib import X, display as xdisplay
except ImportError:
    # python3-xlib is installed for the system's interpreter, and is pure
    # Python: another python3 first on the PATH can use it from there.
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, display as xdisplay

PACKAGES = VERSION = SOURCE = None
BUILDS = ("first", "again")

MAIN = "Addendi-Minuendo-Sottraendo"
YELLOW = (255, 255, 0)
ESCI = (472, 304, 57, 25)

# What the program opens at run time, which no library dependency brings:
# Qt's platform plugins, Qt's Italian texts, the fonts of its layouts and
# the one with the control characters' pictures.
RUN_TIME = (
    "qt6-qpa-plugins",
    "qt6-translations-l10n",
    "fonts-comic-neue",
    "fonts-liberation2",
    "fonts-symbola",
)


def package_names(relation):
    """The package names in a Depends field, alternatives included."""
    return {
        re.match(r"\s*([a-z0-9][a-z0-9+.-]*)", part).group(1)
        for part in re.split(r"[,|]", relation)
        if part.strip()
    }


def elf_sections(path):
    """An ELF file's sections, each name with the digest of its bytes; None
    for a file that is not ELF."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x7fELF"):
        return None
    found = {}
    for name, kind, offset, size in section_headers(path):
        chunk = b"" if kind == "NOBITS" else data[offset : offset + size]
        found[name] = hashlib.sha256(chunk).hexdigest()
    return found


class StartupListener:
    """The startup notification messages sent on an X display, each whole:
    a client sends one in pieces of 20 bytes, the first of type
    _NET_STARTUP_INFO_BEGIN, the others _NET_STARTUP_INFO, until a NUL."""

    def __init__(self, name):
        self.connection = xdisplay.Display(name)
        # Sent to the root window for every client that listens there.
        self.connection.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        self.begin = self.connection.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.connection.intern_atom("_NET_STARTUP_INFO")
        self.connection.sync()
        self.pieces = {}
        self.messages = []

    def read(self):
        """The messages received so far."""
        while self.connection.pending_events():
            event = self.connection.next_event()
            if event.type != X.ClientMessage or event.client_type not in (self.begin, self.more):
                continue
            sender = event.window.id
            if event.client_type == self.begin:
                self.pieces[sender] = b""
            self.pieces[sender] = self.pieces.get(sender, b"") + bytes(event.data[1])
            if b"\0" in self.pieces[sender]:
                self.messages.append(self.pieces.pop(sender).split(b"\0")[0].decode())
        return self.messages

    def close(self):
        self.connection.close()


class LaunchedDesktop(Desktop):
    """A desktop whose program is started as a launcher starts what a
    desktop entry with StartupNotify=true names: with a startup id in its
    environment, and the display watched for the message that ends the
    startup from before the program runs."""

    STARTUP_ID = f"addendi-package-test-{os.getpid()}"

    def __init__(self, program, workdir, name):
        super().__init__(
            program, workdir, name, environment={"DESKTOP_STARTUP_ID": self.STARTUP_ID}
        )
        self.startup = None

    def spawn(self, key, *args, environment=None):
        if key == "app":
            self.startup = StartupListener(f":{self.display}")
        return super().spawn(key, *args, environment=environment)

    def stop(self):
        if self.startup:
            self.startup.close()
            self.startup = None
        super().stop()


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.debs = {}
        for build in BUILDS:
            found = sorted(glob.glob(os.path.join(PACKAGES, build, "*.deb")))
            if not found:
                raise AssertionError(
                    f"no package in {os.path.join(PACKAGES, build)}: "
                    "build them with cmake --build --preset deb"
                )
            cls.debs[build] = found
        main = os.path.join(PACKAGES, BUILDS[0], f"addendi_{VERSION}_{cls.architecture()}.deb")
        if main not in cls.debs[BUILDS[0]]:
            raise AssertionError(f"no {main} among {cls.debs[BUILDS[0]]}")
        cls.deb = main
        cls.changes = main.removesuffix(".deb") + ".changes"

    @staticmethod
    def architecture():
        _, arch = run("dpkg", "--print-architecture")
        return arch.strip()

    def fields(self):
        _, out = run("dpkg-deb", "--field", self.deb)
        fields = {}
        for line in out.splitlines():
            if line.startswith(" "):
                fields[key] += "\n" + line[1:]
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        return fields

    def unpacked(self):
        folder = tempfile.mkdtemp(prefix="addendi-deb-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        run("dpkg-deb", "--extract", self.deb, folder)
        return folder

    def test_contents(self):
        _, out = run("dpkg-deb", "--contents", self.deb)
        entries = {}
        for line in out.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path.removeprefix("./").rstrip("/")] = (mode, owner)
        files = sorted(p for p, (mode, _) in entries.items() if not mode.startswith("d"))
        self.assertEqual(files, [os.path.join("usr", f) for f in PACKAGED])
        # No folder of its own that holds none of its files.
        folders = {p for p, (mode, _) in entries.items() if mode.startswith("d") and p}
        self.assertEqual(folders, {folder for f in files for folder in self.folders_above(f)})
        for path, (mode, owner) in entries.items():
            with self.subTest(path=path):
                self.assertEqual(owner, "root/root")
                expected = (
                    "drwxr-xr-x"
                    if path in folders or not path
                    else "-rwxr-xr-x"
                    if path == "usr/bin/addendi"
                    else "-rw-r--r--"
                )
                self.assertEqual(mode, expected)

    @staticmethod
    def folders_above(path):
        path = os.path.dirname(path)
        while path:
            yield path
            path = os.path.dirname(path)

    def test_fields(self):
        fields = self.fields()
        self.assertEqual(fields["Package"], "addendi")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Architecture"], self.architecture())
        self.assertIn(fields["Section"], ("education", "games"))
        self.assertEqual(fields["Priority"], "optional")
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        summary, _, extended = fields["Description"].partition("\n")
        self.assertLessEqual(len(summary), 80)
        self.assertGreaterEqual(len(extended.splitlines()), 2, "no extended description")
        self.assertTrue(fields["Installed-Size"].isdigit())

    def test_depends_on_each_library_it_links_and_what_it_opens(self):
        depends = package_names(self.fields()["Depends"])
        for name in RUN_TIME:
            self.assertIn(name, depends)
        binary = os.path.join(self.unpacked(), "usr/bin/addendi")
        _, ldd = run("ldd", binary)
        paths = dict(re.findall(r"^\s*(\S+) => (/\S+)", ldd, re.M))
        _, dynamic = run("readelf", "--dynamic", binary)
        needed = re.findall(r"\(NEEDED\).*\[(.+)\]", dynamic)
        self.assertIn("libQt6Widgets.so.6", needed)
        # The window manager requests made through xcb: built in only where
        # its headers were there to build with.
        self.assertIn("libxcb.so.1", needed)
        for soname in needed:
            with self.subTest(library=soname):
                path = paths[soname]
                status, owner = run("dpkg", "--search", path, check=False)
                if status != 0:
                    _, owner = run("dpkg", "--search", os.path.realpath(path))
                self.assertIn(owner.split(":")[0], depends)

    def test_stripped(self):
        names = sections(os.path.join(self.unpacked(), "usr/bin/addendi"))
        self.assertIn(".text", names)
        self.assertNotIn(".symtab", names)
        self.assertEqual([n for n in names if n.startswith(".debug")], [])

    def test_lintian(self):
        """Nothing lintian reports, down to its pedantic and experimental
        notes, on the packages and the build's .changes; what cannot be
        helped would be overridden, with its reason, in debian/."""
        status, out = run(
            "lintian",
            "-EI",
            "--pedantic",
            "--fail-on",
            "error,warning,info,pedantic",
            self.changes,
            check=False,
        )
        print(out, file=sys.stderr)
        complaints = [line for line in out.splitlines() if re.match(r"^[EWIPX]: ", line)]
        self.assertEqual((status, complaints), (0, []))

    def test_built_again_to_the_same_bytes(self):
        """The second build, from another folder, at another time, in another
        time zone and without running the tests, gives the same packages."""
        names = {build: [os.path.basename(deb) for deb in self.debs[build]] for build in BUILDS}
        self.assertEqual(names[BUILDS[0]], names[BUILDS[1]])
        sums = {build: [self.sha256(deb) for deb in self.debs[build]] for build in BUILDS}
        for name, first, again in zip(names[BUILDS[0]], *sums.values()):
            print(f"{first}  {BUILDS[0]}/{name}\n{again}  {BUILDS[1]}/{name}", file=sys.stderr)
        if sums[BUILDS[0]] != sums[BUILDS[1]]:
            # A build machine's run may be the only one that differs: what
            # differs is told here, where diffoscope may not be installed.
            where = [
                line
                for first, again, first_sum, again_sum in zip(*self.debs.values(), *sums.values())
                if first_sum != again_sum
                for line in self.differences(first, again)
            ]
            self.fail("the packages differ:\n" + "\n".join(where))

    def differences(self, first, again):
        """Where two packages differ: each file, control files included,
        that differs, and of an ELF file, each section that does."""
        trees = []
        for deb in (first, again):
            tree = tempfile.mkdtemp(prefix="addendi-again-")
            self.addCleanup(shutil.rmtree, tree, ignore_errors=True)
            run("dpkg-deb", "--raw-extract", deb, tree)
            trees.append(tree)
        name = os.path.basename(first)
        listed = [set(files_under(tree)) for tree in trees]
        found = [f"{name}: only in one build: {path}" for path in sorted(listed[0] ^ listed[1])]
        for path in sorted(listed[0] & listed[1]):
            paths = [os.path.join(tree, path) for tree in trees]
            links = [os.readlink(p) if os.path.islink(p) else None for p in paths]
            if links != [None, None]:
                if links[0] != links[1]:
                    found.append(f"{name}: {path}: link")
                continue
            if self.sha256(paths[0]) == self.sha256(paths[1]):
                continue
            parts = [elf_sections(p) for p in paths]
            if parts[0] is None or parts[1] is None:
                found.append(f"{name}: {path}")
                continue
            changed = sorted(
                section
                for section in parts[0].keys() | parts[1].keys()
                if parts[0].get(section) != parts[1].get(section)
            )
            found.append(f"{name}: {path}: sections {' '.join(changed) or '(headers alone)'}")
        contents = [
            set(run("dpkg-deb", "--contents", deb)[1].splitlines()) for deb in (first, again)
        ]
        found += [f"{name}: {BUILDS[1]}: {entry}" for entry in sorted(contents[1] - contents[0])]
        return found or [f"{name}: the same files and entries, in another archive"]

    @staticmethod
    def sha256(path):
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def test_unpacked_program_started_from_the_menu(self):
        """Started as the menu starts it, the program shows the exercise
        window, of the class its desktop entry names, and ends the startup
        notification that the entry asks for."""
        root = self.unpacked()
        self.desktop = LaunchedDesktop(
            os.path.join(root, "usr/bin/addendi"), os.getcwd(), "unpacked_package"
        )
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        main = self.desktop.wait_window(MAIN)
        self.desktop.wait_shot(
            lambda image: image.pixel(*main.at(4, 4)) == YELLOW, "the exercise window drawn"
        )
        entry = desktop_entry(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"))
        # On X11 a dock tells the program's windows from others' by their
        # class, which the desktop entry names.
        self.assertIn(f'"{entry["StartupWMClass"]}"', main.property("WM_CLASS").split(", "))
        # The launcher's busy cursor goes when the program says it has started.
        self.assertEqual(entry.get("StartupNotify"), "true")
        remove = f"remove: ID={LaunchedDesktop.STARTUP_ID}"
        wait_for(lambda: remove in self.desktop.startup.read(), f"the message {remove!r}")
        main.click(ESCI[0] + ESCI[2] // 2, ESCI[1] + ESCI[3] // 2)
        self.assertEqual(self.desktop.wait_exit(), 0)

    def test_configured_with_only_the_tests_it_runs(self):
        """Configured as debian/rules configures it with the suite on, the
        project has no test that brings up a desktop, which a build machine
        need not have, and CMake warns of nothing those tests need."""
        tree = tempfile.mkdtemp(prefix="addendi-configure-")
        self.addCleanup(shutil.rmtree, tree, ignore_errors=True)
        copy_project(SOURCE, tree)
        env = {k: v for k, v in os.environ.items() if k != "DEB_BUILD_OPTIONS"}
        _, out = run(
            "make", "-C", tree, "-f", "debian/rules", "override_dh_auto_configure", env=env
        )
        self.assertNotIn("CMake Warning at", out)
        (build,) = glob.glob(os.path.join(tree, "obj-*"))
        _, listed = run("ctest", "--test-dir", build, "--show-only", "--label-regex", "desktop")
        self.assertIn("Total Tests: 0", listed)


def main():
    global PACKAGES, VERSION, SOURCE
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--packages", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    PACKAGES, VERSION = os.path.abspath(args.packages), args.version
    SOURCE = os.path.abspath(args.source)

    run_tests(rest)


if __name__ == "__main__":
    main()

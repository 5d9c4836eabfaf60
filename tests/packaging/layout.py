# SPDX-License-Identifier: GPL-3.0-or-later
"""What an installation of the program holds, under its prefix, and the
tools both the install and the package tests use."""

import os
import re
import struct
import subprocess

APP_ID = "io.github.addendi.Addendi"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The manual page in each of its languages, by the folder it is installed
# in under share/man.
MANUAL_PAGES = {"en": "man6/addendi.6", "it": "it/man6/addendi.6"}

FILES = sorted(
    [
        "bin/addendi",
        f"share/applications/{APP_ID}.desktop",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        *(f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES),
        f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
        *(f"share/man/{page}" for page in MANUAL_PAGES.values()),
    ]
)

# The package adds the copyright and the change log, and compresses the
# manual pages and the change log as Debian ships them.
PACKAGED = sorted(
    [f + ".gz" if f.startswith("share/man/") else f for f in FILES]
    + ["share/doc/addendi/copyright", "share/doc/addendi/changelog.gz"]
)

TIMEOUT = 120


def run(*args, check=True, env=None):
    """Runs a tool; returns (exit status, stdout and stderr together)."""
    done = subprocess.run(
        args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=TIMEOUT, env=env
    )
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed with {done.returncode}:\n{done.stdout}")
    return done.returncode, done.stdout


def files_under(root):
    """Every file and symbolic link under `root`, relative to it, sorted."""
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def dynamic_section(binary):
    """The tags of the ELF file's dynamic section, as readelf names them."""
    _, out = run("readelf", "--dynamic", "--wide", binary)
    return re.findall(r"^\s*0x[0-9a-f]+\s+\((\w+)\)", out, re.M)


def section_headers(binary):
    """The ELF file's sections as readelf lists them: each one's name,
    type, offset in the file and size."""
    _, out = run("readelf", "--sections", "--wide", binary)
    return [
        (name, kind, int(offset, 16), int(size, 16))
        for name, kind, offset, size in re.findall(
            r"^\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+([0-9a-f]+)", out, re.M
        )
    ]


def sections(binary):
    return [name for name, _, _, _ in section_headers(binary)]


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                keys[key] = value
    return keys

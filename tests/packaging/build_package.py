#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Debian package as a distribution builds it, with
`dpkg-buildpackage -us -uc -b`, from a copy of the project: the files git
keeps and the new ones it does not ignore, as they are in the working tree.
dpkg-buildpackage writes the packages beside the tree it builds, so beside
the copy, in INTO, and never beside the clone.

    python3 build_package.py --source SOURCE_DIR --into INTO [DEB_BUILD_OPTIONS words]
"""

import argparse
import os
import shutil
import subprocess


def project_files(source):
    listed = subprocess.run(
        ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        capture_output=True,
        check=True,
    ).stdout
    names = sorted({name.decode() for name in listed.split(b"\0") if name})
    # Deleted in the working tree, not yet in git.
    return [name for name in names if os.path.lexists(os.path.join(source, name))]


def copy_project(source, tree):
    """The project's files from `source`, copied into `tree`."""
    for name in project_files(source):
        target = os.path.join(tree, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(source, name), target, follow_symlinks=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--into", required=True)
    parser.add_argument("options", nargs="*", help="added to DEB_BUILD_OPTIONS")
    args = parser.parse_args()

    shutil.rmtree(args.into, ignore_errors=True)
    tree = os.path.join(args.into, "addendi")
    copy_project(args.source, tree)

    env = dict(os.environ)
    options = env.get("DEB_BUILD_OPTIONS", "").split() + args.options
    # dpkg-buildpackage counts the machine's processors, not those this
    # process may run on, which taskset or a container may make fewer.
    if not any(option.startswith("parallel=") for option in options):
        options.append(f"parallel={len(os.sched_getaffinity(0))}")
    env["DEB_BUILD_OPTIONS"] = " ".join(options)
    subprocess.run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=tree, env=env, check=True)


if __name__ == "__main__":
    main()

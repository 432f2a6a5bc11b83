#!/usr/bin/python3
"""The Python reader of how release files are named (release-files.tsv, read through its one
reader, tools/release-files), with the Debian package's name from its changelog: every release
file, its placeholders filled for each Linux target (targets.tsv, through tools/targets) and each
Windows program. For tools/write-from-targets (the README's and the guide's tables),
tools/release (what it must make) and the tests.

  tools/release_files.py [--version VERSION] [KIND...]

prints the name of every file of the KINDs (all, in the table's order), at VERSION (by default
the placeholder VERSION, as the README names them)."""
import functools
import pathlib
import sys

from tables import read

root = pathlib.Path(__file__).resolve().parent.parent


@functools.cache
def debian_package():
    """The Debian package's name: its changelog's, in the top line."""
    return (root / "packaging/debian/changelog").read_text().split(" ", 1)[0]


def files(version="VERSION"):
    """Every release file, in the table's order, a row of targets.tsv or a Windows program at a
    time within a kind: dicts of its kind, whom it is for (each: linux, windows or -), the
    README's name for the kind (what), the target's or program's name for the README (label: the
    kind's what for a file of its own) and the file's name."""
    targets = read("targets", "debian", "name", "archive", "rpm_arch")
    found = []
    for kind, each, what, pattern in read("release-files", "kind", "each", "what", "name"):
        if each == "linux":
            labelled = [(name, {"package": debian_package(), "debian": debian,
                                "archive": archive, "rpm_arch": rpm_arch})
                        for debian, name, archive, rpm_arch in targets]
        elif each == "-":
            labelled = [(what, {})]
        else:
            labelled = [(windows, {"windows": windows}) for windows in each.split()]
        group = each if each in ("linux", "-") else "windows"
        found += [{"kind": kind, "each": group, "what": what, "label": label,
                   "name": pattern.format(version=version, **values)}
                  for label, values in labelled]
    return found


def main(arguments):
    version = "VERSION"
    if arguments[:1] == ["--version"] and len(arguments) >= 2:
        version, arguments = arguments[1], arguments[2:]
    if any(argument.startswith("-") for argument in arguments):
        print("usage: tools/release_files.py [--version VERSION] [KIND...]", file=sys.stderr)
        return 2
    for file in files(version):
        if not arguments or file["kind"] in arguments:
            print(file["name"])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""The Debian package's metadata read back as Debian's own tools read it: the copyright file as a
machine-readable copyright file (it must parse, and name the project, its authors and the Expat
licence with the LICENSE file's text), and the changelog's top entry (its version must be the
package's, and its name the package's, never Debian's own `delay`, its distribution a real one).
Prints one line per check; exits 1 on any failure.

Usage: deb_metadata.py COPYRIGHT CHANGELOG PACKAGE_VERSION LICENSE_FILE PACKAGE_NAME
"""
import os
import sys

from debian.changelog import Changelog
from debian.copyright import Copyright, NotMachineReadableError

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

copyright_path, changelog_path, package_version, license_path, package_name = sys.argv[1:6]


def words(text):
    return " ".join(text.replace("\n.\n", "\n").split())


try:
    with open(copyright_path, encoding="utf-8") as file:
        copyright = Copyright(file, strict=True)
    check(True, "copyright is machine-readable")
    header = copyright.header
    check(header.upstream_name == "delay", "copyright Upstream-Name", repr(header.upstream_name))
    paragraphs = list(copyright.all_files_paragraphs())
    check(len(paragraphs) == 1 and paragraphs[0].files == ("*",), "copyright covers every file",
          repr([p.files for p in paragraphs]))
    if paragraphs:
        files = paragraphs[0]
        check("The delay authors" in (files.copyright or ""), "copyright names the authors",
              repr(files.copyright))
        license = files.license
        check(license is not None and license.synopsis == "Expat", "copyright licence is Expat",
              repr(license and license.synopsis))
        # The licence text is LICENSE's, from its permission notice on.
        with open(license_path, encoding="utf-8") as file:
            notice = file.read().split("Permission is hereby granted", 1)[-1]
        check(license is not None and words(license.text).endswith(words(notice)),
              "copyright carries the LICENSE text")
except NotMachineReadableError as error:
    check(False, "copyright is machine-readable", str(error))
except ValueError as error:
    check(False, "copyright parses", str(error))

with open(changelog_path, encoding="utf-8") as file:
    changelog = Changelog(file, strict=True)
top = changelog[0] if len(changelog) else None
check(top is not None and top.package == package_name != "delay", "changelog names the package",
      repr(top and top.package))
check(top is not None and str(top.version) == package_version, "changelog version is the package's",
      f"{top and top.version} against {package_version}")
check(top is not None and top.distributions in ("unstable", "experimental"),
      "changelog distribution", repr(top and top.distributions))
finish()

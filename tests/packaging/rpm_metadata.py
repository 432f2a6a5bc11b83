"""The RPM package's header, read with rpm's own library from the package file, held to what the
Debian package says (its control fields and changelog, read by dpkg-deb and python3-debian) and
to what an RPM of ours must be: its name, version, release 1 and architecture; no requirement but
rpm's own features, and no provision of another name; not relocatable; no scriptlet; exactly the
program (0755), the man page gzipped and the licence (marked as the licence) with the package's
own folder; every file's time and the build time the release date, the build host fixed; the
licence by its SPDX name; the summary, description, packager and changelog the Debian package's.
Prints one line per check; exits 1 on any failure.

Usage: rpm_metadata.py RPM DEB_FIELDS DEB_CHANGELOG NAME VERSION ARCH SOURCE_DATE_EPOCH
  DEB_FIELDS: the Debian package's control file (dpkg-deb --field DEB)
"""
import email.utils
import os
import stat
import sys

import rpm
from debian.changelog import Changelog
from debian.deb822 import Deb822

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

path, fields_path, changelog_path, name, version, arch, epoch = sys.argv[1:8]
epoch = int(epoch)

transactions = rpm.TransactionSet()
# Unsigned on purpose (SHA256SUMS is the trust): read it without a key to check against.
transactions.setVSFlags(rpm._RPMVSF_NOSIGNATURES)
with open(path, "rb") as file:
    header = transactions.hdrFromFdno(file.fileno())


def tag(name_of_tag):
    value = header[getattr(rpm, "RPMTAG_" + name_of_tag)]
    return value.decode() if isinstance(value, bytes) else value


check(tag("NAME") == name, "name", tag("NAME"))
check(tag("VERSION") == version and tag("RELEASE") == "1", "version %s, release 1" % version,
      (tag("VERSION"), tag("RELEASE")))
check(tag("ARCH") == arch, "architecture %s" % arch, tag("ARCH"))
check(os.path.basename(path) == "%s-%s-1.%s.rpm" % (name, version, arch),
      "named as the RPM family names files", os.path.basename(path))
requires = [r.decode() if isinstance(r, bytes) else r for r in tag("REQUIRENAME")]
check(requires and all(r.startswith("rpmlib(") for r in requires),
      "requires nothing but rpm's own features", requires)
provides = {p.decode() if isinstance(p, bytes) else p for p in tag("PROVIDENAME")}
# Its own name, and rpm's own form of it qualified by the architecture's instruction set.
check(all(p == name or (p.startswith(name + "(") and p.endswith(")")) for p in provides),
      "provides only itself", provides)
check(not tag("PREFIXES"), "not relocatable", tag("PREFIXES"))
scriptlets = [s for s in ("PREIN", "POSTIN", "PREUN", "POSTUN", "PRETRANS", "POSTTRANS")
              if tag(s)]
check(not scriptlets, "no scriptlet", scriptlets)

files = {f.name: f for f in rpm.files(header)}
licence = "/usr/share/licenses/%s/LICENSE" % name
want = {"/usr/bin/delay": 0o100755, "/usr/share/man/man1/delay.1.gz": 0o100644,
        licence: 0o100644, os.path.dirname(licence): 0o040755}
check({n: f.mode for n, f in files.items()} == want, "exactly the program, the man page and the "
      "licence, with their modes", {n: oct(f.mode) for n, f in files.items()})
check(licence in files and files[licence].fflags & rpm.RPMFILE_LICENSE, "the licence as %license",
      licence in files and files[licence].fflags)
check(all(f.mtime == epoch for f in files.values()) and tag("BUILDTIME") == epoch,
      "every file's time and the build time the release date",
      {n: f.mtime for n, f in files.items()} | {"build": tag("BUILDTIME")})
check(tag("BUILDHOST") == "reproducible", "the build host fixed", tag("BUILDHOST"))
check(tag("LICENSE") == "MIT", "licence MIT, the SPDX name of the copyright file's Expat",
      tag("LICENSE"))

with open(fields_path, encoding="utf-8") as file:
    control = Deb822(file)
summary, _, long_description = control["Description"].partition("\n")
debian_text = "\n".join("" if line.strip() == "." else line[1:]
                        for line in long_description.split("\n"))
check(tag("SUMMARY") == summary, "the Debian package's summary", tag("SUMMARY"))
check(tag("DESCRIPTION") == debian_text, "the Debian package's description", tag("DESCRIPTION"))
check(tag("PACKAGER") == control["Maintainer"], "the Debian package's maintainer as packager",
      tag("PACKAGER"))

with open(changelog_path, encoding="utf-8") as file:
    top = Changelog(file)[0]
items = [line.strip() for line in top.changes() if line.strip()]
rpm_items = [tag("CHANGELOGTEXT")[0]] if tag("CHANGELOGTEXT") else [""]
rpm_words = " ".join(rpm_items[0].replace("\n", " ").split())
debian_words = " ".join(" ".join(items).replace("* ", "- ", 1).split())
check(rpm_words == debian_words, "the changelog's top entry's items", (rpm_words, debian_words))
names = tag("CHANGELOGNAME")
check(bool(names) and names[0] == "%s - %s-1" % (top.author, version),
      "the changelog's author and version", names)
times = tag("CHANGELOGTIME")
day = email.utils.parsedate_to_datetime(top.date).replace(hour=12, minute=0, second=0)
check(bool(times) and times[0] == int(day.timestamp()), "the changelog's day", times)
finish()

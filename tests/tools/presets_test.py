"""What the presets mean, read from CMakePresets.json with CMake's own inheritance rules (a preset's
own value first, then each parent's in the order it names them), and not from the writer that
made it (tools/write-from-targets), whose own check only compares the file with its output:

- every configure preset but the hidden ones has a workflow that configures, builds and tests it;
- every test preset writes CTest's JUnit record (junit.xml) and fails when it finds no test;
- every developers' preset that compiles builds with warnings as errors, with tests; the images
  preset, which compiles nothing and always has its tests, sets neither; the user's preset has
  no test and no -Werror (user_build reads the plain build's cache);
- each libc preset is built on the C library, each row's own preset and release on our start-up;
- each Windows preset's description names as its Wine hosts those that hosts.tsv's reader
  answers wine for;
- the README's tables of release files name every file that tools/release_files.py reads from
  release-files.tsv, each in its target's or program's row, and the guide's table every row of
  targets.tsv with its files;
- tools/presets: each host tests every workflow but its own row's, and releases its own row
  from the native release, each other row from its own preset, one Windows zip per
  architecture and the images;
- write-from-targets --check fails, naming the file, on each written file left stale, and on a
  release file's name in the README that release-files.tsv does not make;
- a kind of release file renamed in release-files.tsv alone: write-from-targets changes its name
  wherever the README names it, and leaves the README's other text as it was.

  presets_test.py SOURCE_DIR
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, ".."), os.path.join(here, "../../tools")]
from checks import check, finish  # noqa: E402
from marked_parts import part  # noqa: E402
from release_files import files  # noqa: E402

source = pathlib.Path(sys.argv[1])
presets = json.loads((source / "CMakePresets.json").read_text())


def by_name(kind):
    return {preset["name"]: preset for preset in presets[kind]}


def resolved(kind, name, field):
    """FIELD of preset NAME as CMake resolves it: a dict merged over the parents, or a value."""
    preset = by_name(kind)[name]
    parents = preset.get("inherits", [])
    parents = [parents] if isinstance(parents, str) else parents
    inherited = [resolved(kind, parent, field) for parent in parents]
    own = preset.get(field)
    if isinstance(own, dict) or any(isinstance(value, dict) for value in inherited):
        merged = {}
        for value in reversed(inherited):
            merged.update(value or {})
        merged.update(own or {})
        return merged
    return own if own is not None else next((v for v in inherited if v is not None), None)


def targets(*columns):
    read = subprocess.run([source / "tools/targets", *columns], stdout=subprocess.PIPE, text=True,
                          check=True)
    return [line.split("\t") for line in read.stdout.splitlines()]


configure = [name for name, preset in by_name("configurePresets").items()
             if not preset.get("hidden")]
developers = [name for name in configure if name != "delay"]
workflows = by_name("workflowPresets")
tests = by_name("testPresets")

for name in developers:
    steps = [(step["type"], step["name"]) for step in workflows.get(name, {}).get("steps", [])]
    check(steps == [("configure", name), ("build", name), ("test", name)],
          "%s: its workflow configures, builds and tests it" % name, steps)
    check(name in tests and by_name("buildPresets").get(name, {}).get("configurePreset") == name,
          "%s: a build and a test preset of its own" % name)
    if name in tests:
        output = resolved("testPresets", name, "output")
        execution = resolved("testPresets", name, "execution")
        check(output.get("outputJUnitFile") == "junit.xml" and
              output.get("outputOnFailure") is True and
              execution.get("noTestsAction") == "error",
              "%s: its tests write junit.xml, show a failed test's output and fail when none "
              "is found" % name, (output, execution))
    variables = resolved("configurePresets", name, "cacheVariables")
    if variables.get("DELAY_IMAGES") == "ON":
        check(name == "images" and "DELAY_WERROR" not in variables and
              "DELAY_TESTS" not in variables, "%s: the images, with nothing it does not use" % name,
              variables)
    else:
        check(variables.get("DELAY_WERROR") == "ON" and variables.get("DELAY_TESTS") == "ON",
              "%s: tests, and warnings as errors" % name, variables)

user = resolved("configurePresets", "delay", "cacheVariables")
check(user.get("DELAY_TESTS") == "OFF" and user.get("DELAY_WERROR", "OFF") == "OFF"
      and user.get("CMAKE_BUILD_TYPE") == "Release",
      "delay: the user's preset builds the release, with no test and no -Werror", user)
check("delay" not in workflows, "delay: no workflow, since it has no test")

rows = targets("preset", "libc_preset", "debian", "archive")
libc = {"release-libc"} | {row[1] for row in rows if row[1] != "-"}
own_startup = {"release", "release-clang"} | {row[0] for row in rows}
for name in sorted(libc | own_startup):
    chosen = resolved("configurePresets", name, "cacheVariables").get("DELAY_OWN_STARTUP")
    want = "OFF" if name in libc else "ON"
    check(chosen == want, "%s: built on %s" % (
        name, "the C library" if name in libc else "our own start-up"), chosen)
check(not [name for name in developers if name.endswith("-libc") and name not in libc],
      "every -libc preset is a libc preset")

# What each preset builds: a row's presets cross-build that row, and a compiler its name gives
# is the one it builds with.
for preset, libc_preset, debian, _ in rows:
    for name in {preset, libc_preset} - {"-"}:
        toolchain = resolved("configurePresets", name, "toolchainFile") or ""
        target = resolved("configurePresets", name, "cacheVariables").get("DELAY_TARGET")
        check(toolchain.endswith("/cmake/toolchain-linux.cmake") and target == debian,
              "%s: cross-builds the %s row" % (name, debian), (toolchain, target))
for name in developers:
    variables = resolved("configurePresets", name, "cacheVariables")
    compiler = variables.get("DELAY_WINDOWS_COMPILER", variables.get("CMAKE_CXX_COMPILER"))
    # clang-tidy is a check, not the compiler.
    named = re.search(r"clang(?!-tidy)",
                      by_name("configurePresets")[name].get("displayName", "").lower()) is not None
    check(named == (compiler in ("clang", "clang++")),
          "%s: built with clang exactly where its name says so" % name, compiler)
# "As OTHER, ...": the same build as OTHER but for what the rest of its name says (and the code
# checks, which build nothing).
differences = {"built with clang": {"CMAKE_CXX_COMPILER", "DELAY_WINDOWS_COMPILER"},
               "on the c library's start-up": {"DELAY_OWN_STARTUP"}}
checks_only = {"DELAY_CODE_CHECKS", "DELAY_TIDY"}
for name in developers:
    display = by_name("configurePresets")[name].get("displayName", "")
    if not display.startswith("As "):
        continue
    other, _, rest = display[3:].partition(", ")
    allowed = next((keys for words, keys in differences.items()
                    if rest.lower().startswith(words)), None)
    mine = resolved("configurePresets", name, "cacheVariables")
    theirs = resolved("configurePresets", other, "cacheVariables") if other in configure else {}
    differ = {key for key in set(mine) | set(theirs)
              if mine.get(key) != theirs.get(key)} - checks_only
    same_toolchain = (resolved("configurePresets", name, "toolchainFile") ==
                      resolved("configurePresets", other, "toolchainFile")
                      if other in configure else False)
    check(allowed is not None and differ and differ <= allowed and same_toolchain,
          "%s: as %s, differing only as its name says" % (name, other), sorted(differ))

# Each Windows preset's description names, as the hosts it runs under Wine on, exactly the
# hosts for which the reader of hosts.tsv answers wine, every Debian architecture asked.
debian_hosts = [row[2] for row in rows] + ["i386"]
for name in developers:
    display = by_name("configurePresets")[name].get("displayName", "")
    named = re.search(r"under Wine on (.*) hosts$", display)
    if not named:
        continue
    said = set(named.group(1).split(" and ")) - {"no"}
    wine = {host for host in debian_hosts if subprocess.run(
        [source / "tools/hosts", "--preset", name, "--host", host, "runs"],
        stdout=subprocess.PIPE, text=True, check=True).stdout.strip() == "wine"}
    check(said == wine, "%s: under Wine on the hosts hosts.tsv gives" % name, (said, wine))

readme = (source / "README.md").read_text()
release_files = part(readme, "release files")
targets_table = part((source / "doc/developing.md").read_text(), "targets")
names = dict(targets("debian", "name"))
for file in files():
    cells = ("| %s |" % file["label"], "`%s`" % file["name"])
    check(any(all(cell in line for cell in cells) for line in release_files.splitlines()),
          "README's release files: %s in %s's row" % cells[::-1])
for preset, libc_preset, debian, archive in rows:
    own = ["`%s`" % file["name"] for file in files()
           if file["each"] == "linux" and file["label"] == names[debian]]
    check(len(own) > 1 and any("`%s`" % preset in line and all(name in line for name in own)
                               for line in targets_table.splitlines()),
          "guide's targets: %s's preset and files" % debian, own)

# tools/presets, the one reader of what each host tests and releases, for two kinds of host. On
# a target's own host the native presets build it: its row's presets are not run, and the native
# release makes its files.
workflow_order = [workflow["name"] for workflow in presets["workflowPresets"]]
windows_arches = {resolved("configurePresets", name, "cacheVariables").get("DELAY_WINDOWS_ARCH")
                  for name in developers} - {None}
zips = [file["name"] for file in files() if file["kind"] == "zip"]
for host in ("amd64", "arm64"):
    def read(what):
        run = subprocess.run([source / "tools/presets", what], stdout=subprocess.PIPE, text=True,
                             check=True, env={**os.environ, "DELAY_HOST_ARCH": host})
        return run.stdout.splitlines()

    own_row = {name for name in developers
               if resolved("configurePresets", name, "cacheVariables").get("DELAY_TARGET") == host}
    check(own_row and read("test") == [name for name in workflow_order if name not in own_row],
          "%s host: every workflow but its own row's, in order" % host, read("test"))
    check(read("test")[-1:] == ["images"], "%s host: the images last" % host)
    released = [line.split("\t") for line in read("release")]
    linux = {(name, debian) for name, kind, debian in released if kind == "linux"}
    want = {("release", host)} | {(row[0], row[2]) for row in rows if row[2] != host}
    check(linux == want, "%s host: the Linux files from the native release and each other row's "
          "own preset" % host, sorted(linux ^ want))
    windows = [name for name, kind, _ in released if kind == "windows"]
    arches = sorted(resolved("configurePresets", name, "cacheVariables")["DELAY_WINDOWS_ARCH"]
                    for name in windows)
    check(arches == sorted(windows_arches) and len(windows) == len(zips),
          "%s host: one Windows release per architecture, as many as the zips" % host,
          (windows, sorted(zips)))
    check([name for name, kind, _ in released if kind == "images"] == ["images"],
          "%s host: the images released" % host)

# write-from-targets --check in a copy: fresh, then each written file made stale by hand.
work = pathlib.Path(tempfile.mkdtemp())
try:
    for part in ("tools", "targets.tsv", "hosts.tsv", "release-files.tsv",
                 "packaging/debian/changelog", "README.md", "doc/developing.md",
                 "CMakePresets.json"):
        (work / part).parent.mkdir(parents=True, exist_ok=True)
        copy = shutil.copytree if (source / part).is_dir() else shutil.copy
        copy(source / part, work / part)

    def checked():
        return subprocess.run([sys.executable, work / "tools/write-from-targets", "--check"],
                              stdout=subprocess.PIPE, text=True, check=False)

    check(checked().returncode == 0, "write-from-targets --check: a fresh copy passes")
    for part, old, new in (("README.md", "| riscv64 |", "| RISC-V |"),
                           ("doc/developing.md", "| Linux riscv64 |", "| Linux RISC-V |"),
                           ("CMakePresets.json", '"junit.xml"', '"record.xml"')):
        path = work / part
        fresh = path.read_text()
        path.write_text(fresh.replace(old, new, 1))
        run = checked()
        check(fresh != path.read_text() and run.returncode != 0 and part in run.stdout,
              "write-from-targets --check: a hand edit of %s fails, naming it" % part,
              "status %d: %r" % (run.returncode, run.stdout))
        path.write_text(fresh)

    # A name in the README's prose that no row makes.
    readme_copy = work / "README.md"
    fresh = readme_copy.read_text()
    readme_copy.write_text(fresh.replace("`delay-VERSION-oci.tar` is", "`delay-VERSION-oci.tgz` is"))
    run = checked()
    check(readme_copy.read_text() != fresh and run.returncode != 0
          and "delay-VERSION-oci.tgz, which no row" in run.stdout,
          "write-from-targets --check: a release file the README names and no row makes fails",
          run.stdout)
    readme_copy.write_text(fresh)

    # The zips renamed in the one place: every place the README named one follows.
    table = work / "release-files.tsv"
    table.write_text("".join(
        line.rsplit("\t", 1)[0] + "\tdelay-{version}-renamed-{windows}.zip\n"
        if line.startswith("zip\t") else line for line in table.read_text().splitlines(True)))
    zip_files = [file for file in files() if file["kind"] == "zip"]
    renamed = {file["name"]: "delay-VERSION-renamed-%s.zip" % file["label"] for file in zip_files}
    written = subprocess.run([sys.executable, work / "tools/write-from-targets"], check=False)
    after = readme_copy.read_text()
    counts = {new: after.count(new) for new in renamed.values()}
    wanted = {new: fresh.count(old) for old, new in renamed.items()}
    check(written.returncode == 0 and min(wanted.values()) > 0 and counts == wanted
          and not any(old in after for old in renamed) and checked().returncode == 0,
          "release-files.tsv's zips renamed: the README names each new zip where it named the old",
          (counts, wanted))
    unchanged = after
    for old, new in renamed.items():
        unchanged = unchanged.replace(new, old)
    check(unchanged == fresh, "release-files.tsv's zips renamed: nothing else in the README changed")
finally:
    shutil.rmtree(work)
finish()

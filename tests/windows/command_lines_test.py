"""delay.exe under Wine, started with exact command lines by the test launcher (launcher.cpp).

  command_lines_test.py table WINE LAUNCHER DELAY_EXE README
      For each command line of the table, and the README's example of a quoted program name:
      the calls that delay.exe's own image makes, as Wine's relay trace shows them, are
      GetCommandLineA, then the one Sleep with the count the line must give (none without
      argument 1), then ExitProcess(0); a long wait is stopped once its call shows. Its only
      imports are those three (pe_headers), so it cannot write.
  command_lines_test.py documented WINE LAUNCHER DELAY_EXE
      The same for each case in DELAY_DOC_CASES (NAME, Sleep count or none, then each argument
      in hex, tab-separated), each argument quoted on the line by the C runtime's rules.
  command_lines_test.py oracle WINE LAUNCHER ORACLE_EXE
      For some hundreds of random command lines, our start-up's splitting gives the same wait,
      count and argument 1 as the C runtime's own argv (command_line_oracle.cpp).
  command_lines_test.py refused WINE LAUNCHER MISSING_EXE
      A start that Wine refuses for another reason than its internal error (a program that is
      not there) fails the launcher at once, naming the error, and is not tried again.

WINEPREFIX comes from the environment. Prints one line per check; exits 1 on any failure.
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

import command_line_cases  # noqa: E402

mode, wine, launcher, program = sys.argv[1:5]
readme = sys.argv[5] if len(sys.argv) > 5 else None


def windows_path(path):
    # Wine's prefix maps the drive Z: to the root of this machine's file system.
    return "Z:" + path.replace("/", "\\")


class Run:
    """The launcher running PROGRAM once for each command line, at most LIMIT at a time."""

    def __init__(self, command_lines, limit, trace):
        # Removed with the run, when the test ends.
        self.folder = tempfile.TemporaryDirectory()
        self.work = self.folder.name
        with open(os.path.join(self.work, "cases"), "wb") as file:
            file.write(b"".join(record + b"\0" for record in
                                [windows_path(os.path.abspath(program)).encode(), b"%d" % limit]
                                + command_lines))
        environment = dict(os.environ, WINEDEBUG="-all")
        if trace:
            environment["DELAY_CHILD_WINEDEBUG"] = "+pid,+loaddll,+relay"
        self.report_path = os.path.join(self.work, "launcher")
        self.trace_path = os.path.join(self.work, "trace")
        with open(self.report_path, "wb") as report, open(self.trace_path, "wb") as trace_file:
            self.process = subprocess.Popen(
                [wine, launcher, windows_path(self.work)],
                stdout=report, stderr=trace_file, env=environment)

    def report(self):
        """{index: {"pid": ..., "exit": (status, lifetime ms), "stopped": lifetime ms}}"""
        children = {}
        with open(self.report_path, "rb") as file:
            for line in file.read().decode().splitlines():
                word = line.split()
                if word[0] == "start":
                    children.setdefault(int(word[1]), {})["pid"] = word[2]
                elif word[0] == "exit":
                    children[int(word[1])]["exit"] = (int(word[2]), int(word[3]))
                elif word[0] == "stopped":
                    children[int(word[1])]["stopped"] = int(word[2])
        return children

    def output(self, index):
        path = os.path.join(self.work, "%d.out" % index)
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as file:
            return file.read()

    def stop(self):
        open(os.path.join(self.work, "stop"), "w").close()
        self.process.wait(timeout=120)
        # The launcher's own word on a failure goes to its stderr, with Wine's.
        with open(self.trace_path, "rb") as file:
            said = [line for line in file.read().decode(errors="replace").splitlines()
                    if line.startswith("launcher:")]
        # Shown on a pass too: a start that Wine refused and the launcher tried again.
        for line in said:
            print("# " + line, flush=True)
        check(self.process.returncode == 0, "launcher ends with status 0",
              "status %s %s" % (self.process.returncode, said))


def image_size(path):
    """SizeOfImage from the PE optional header: the program's own addresses are below it."""
    with open(path, "rb") as file:
        data = file.read(4096)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<I", data, header + 24 + 56)[0]


LOADED = re.compile(rb'^([0-9a-f]+):[0-9a-f]+:trace:loaddll:\S+ Loaded L"[^"]*\\'
                    + re.escape(os.path.basename(program).encode()) + rb'" at ([0-9a-f]+):',
                    re.MULTILINE)
CALL = re.compile(rb"^([0-9a-f]+):[0-9a-f]+:Call ([\w.]+)\(([^)]*)\) ret=([0-9a-f]+)$",
                  re.MULTILINE)


def image_calls(trace, size):
    """{pid: [(function, first argument), ...]}: the calls that return into the program's image."""
    bases = {pid.decode(): int(base, 16) for pid, base in LOADED.findall(trace)}
    calls = {}
    for pid, function, arguments, returns in CALL.findall(trace):
        pid = pid.decode()
        if pid in bases and bases[pid] <= int(returns, 16) < bases[pid] + size:
            first = arguments.split(b",")[0]
            calls.setdefault(pid, []).append((function.decode(), int(first, 16) if first else None))
    return calls


# A wait this long or shorter runs its course; a longer one is stopped once its call shows.
RUNS_ITS_COURSE = 2000


def expect_calls(cases):
    """For each (name, command line, Sleep count or None): the image's calls are GetCommandLineA,
    the one Sleep with that count (none without argument 1), then ExitProcess(0)."""
    size = image_size(program)
    run = Run([line for _, line, _ in cases], len(cases), trace=True)
    # Until each has ended by itself, or has made a wait that is not to run its course.
    deadline = time.monotonic() + 120
    while run.process.poll() is None and time.monotonic() < deadline:
        children = run.report()
        with open(run.trace_path, "rb") as file:
            calls = image_calls(file.read(), size)
        if len(children) == len(cases) and all(
                "exit" in child or any(function == "KERNEL32.Sleep" and count > RUNS_ITS_COURSE
                                       for function, count in calls.get(child["pid"], []))
                for child in children.values()):
            break
        time.sleep(0.2)
    run.stop()
    children = run.report()
    with open(run.trace_path, "rb") as file:
        calls = image_calls(file.read(), size)

    for index, (name, line, sleeps) in enumerate(cases):
        child = children.get(index, {})
        got = calls.get(child.get("pid"), [])
        # A long wait is stopped once its call shows; but a slow host may not stop it before it
        # has run its course, and its end is then right once its whole time has passed (the
        # launcher's lifetime of the child). A child stopped after that may have made its
        # ExitProcess or not yet: the stop can come while it is ending by itself.
        expected = command_line_cases.expected_calls
        if sleeps is None or sleeps <= RUNS_ITS_COURSE:
            wants = [expected(sleeps, True)]
        elif child.get("stopped", 0) >= sleeps:
            wants = [expected(sleeps, False), expected(sleeps, True)]
        elif "exit" in child and child["exit"][1] >= sleeps:
            wants = [expected(sleeps, True)]
        else:
            wants = [expected(sleeps, False)]
        check(got in wants, name, "%r, want %s (line %r)"
              % (got, " or ".join(map(repr, wants)), line[:60]))


def table():
    expect_calls(command_line_cases.table(readme))


def documented():
    """The docs' rules (tests/docs/doc_rules.py writes them to DELAY_DOC_CASES)."""
    expect_calls(command_line_cases.documented(os.environ["DELAY_DOC_CASES"]))


def oracle():
    # The bytes that decide a split and a number, backslashes and quotes often enough to meet in
    # runs; a fixed seed, so every run checks the same lines.
    alphabet = b'\\\\\\"""  \t+-a\x0b0123456789'
    generator = random.Random(23)
    # After a program name of each form that Windows passes: Wine's C runtime takes a backslash
    # before a quote in the name as an escape, where Microsoft's documents it as a plain character;
    # no file name holds a quote, so no real name meets that difference.
    names = [b"delay", b"C:\\delay\\delay.exe", b'"C:\\Program Files\\delay.exe"',
             b'C:\\a"b c"\\delay.exe']
    lines = [generator.choice(names) + generator.choice([b" ", b"\t"]) +
             bytes(generator.choice(alphabet) for _ in range(generator.randint(0, 24)))
             for _ in range(300)]
    run = Run(lines, 8, trace=False)
    run.process.wait(timeout=600)
    run.stop()
    children = run.report()
    mismatches = []
    for index, line in enumerate(lines):
        output = run.output(index).decode(errors="replace").split()
        if len(output) != 6 or children.get(index, {}).get("exit", (None,))[0] != 0:
            mismatches.append("%r: %r %r" % (line, output, children.get(index)))
        elif output[0::2] != output[1::2]:
            mismatches.append("%r: C runtime's wait, count and argument 1 %s, ours %s"
                              % (line, output[0::2], output[1::2]))
    check(not mismatches, "%d random command lines split as the C runtime does" % len(lines),
          "; ".join(mismatches[:10]))


def refused():
    run = Run([b"delay 1"], 1, trace=False)
    run.process.wait(timeout=120)
    with open(run.trace_path, "rb") as file:
        said = [line for line in file.read().decode(errors="replace").splitlines()
                if line.startswith("launcher:")]
    # ERROR_FILE_NOT_FOUND (2) or ERROR_PATH_NOT_FOUND (3), as Wine answers for a missing file.
    check(run.process.returncode == 2 and len(said) == 1 and
          re.fullmatch(r"launcher: CreateProcessA failed \(error [23]\)", said[0]) is not None,
          "a start refused for a missing program fails at once, naming its error, untried again",
          "status %s %s" % (run.process.returncode, said))


{"table": table, "documented": documented, "oracle": oracle, "refused": refused}[mode]()
finish()

"""The command lines that delay.exe's start-up is checked with, written once for every way of
running it (under Wine, command_lines_test.py; in the emulator, pe_emulator_test.py): each a
(name, command line, Sleep count or None for no call). The scripts that import it put tests/ on
the path, for checks.py."""
import pathlib
import re

from checks import check

# What the start-up adds to the conversion, which the unit tests check natively: the count, the
# program name and the buffer. The docs' rules, a wrapped count among them, are the documented
# cases.
TABLE = [
    ("no argument", b"delay", None),
    ("trailing spaces and tabs make no argument", b"delay \t \t", None),
    ("empty quotes are an empty argument", b'delay ""', 0),
    ("only argument 1 counts", b"delay 1 9", 1000),
    ("leading space: an empty program name", b" 1", 1000),
    ("leading tab: an empty program name", b"\t1", 1000),
    ("quoted program name with spaces", b'"C:\\Program Files\\delay\\delay.exe" 5', 5000),
    ("quotes in the program name group", b'C:\\a"b c"\\delay.exe 5', 5000),
    ("an unterminated quote in the program name ends with the line", b'"C:\\delay 5', None),
    ("an unterminated quote in argument 1 ends with the line", b'delay "5', 5000),
    # Where the emulator is a program's only runner, the splitting's escapes show in the count:
    # a start-up that dropped the escaped quote, or took "" in quotes as a close and an open,
    # would read 5.
    ("a backslash before a quote is a literal quote", b'delay \\"5', 0),
    ("a doubled quote in quotes is a literal quote", b'delay """ 5', 0),
    ("32,000-character argument", b"delay 7" + b"x" * 31999, 7000),
    ("32,000-character quoted argument", b'delay "' + b" " * 31990 + b'9"', 9000),
]


def buffer_limit():
    """The start-up's buffer for argument 1, as src/windows/command_line.h sets it."""
    header = pathlib.Path(__file__).resolve().parents[2] / "src/windows/command_line.h"
    found = re.search(r"windows_command_line_limit = ([\d']+);", header.read_text())
    return int(found.group(1).replace("'", "")) if found else 0


def table(readme):
    """TABLE, and the README's own example: a quoted name ends at the space after it, not at its
    quote. A README that no longer gives it fails a check, and so does a table whose longest line
    is not near the buffer's size, which a smaller buffer would then pass."""
    limit = buffer_limit()
    longest = max(len(line) for _, line, _ in TABLE)
    check(limit and limit - 1024 <= longest <= limit,
          "the table's longest line, %d bytes, near the start-up's buffer of %d" % (longest, limit))
    with open(readme, encoding="utf-8") as file:
        example = re.search(r"so `([^`]+)`\s+waits \d+ s there and (\d+) s here",
                            " ".join(file.read().split()))
    check(example is not None, "the README's example of a quoted program name")
    if not example:
        return list(TABLE)
    return TABLE + [("the README's " + example.group(1), example.group(1).encode(),
                     int(example.group(2)) * 1000)]


def expected_calls(sleeps, exits=True):
    """The calls of delay.exe's own image for a case: GetCommandLineA, the one Sleep of SLEEPS
    (none without argument 1), then, where it EXITS, ExitProcess(0)."""
    calls = [("KERNEL32.GetCommandLineA", None)]
    if sleeps is not None:
        calls.append(("KERNEL32.Sleep", sleeps))
    if exits:
        calls.append(("KERNEL32.ExitProcess", 0))
    return calls


def quoted(argument):
    """ARGUMENT on a command line by the C runtime's rules: in quotes where it is empty or holds a
    space or tab, a quote escaped with a backslash, and backslashes before a quote doubled."""
    if argument and not re.search(rb'[ \t"]', argument):
        return argument
    escaped = re.sub(rb'(\\*)"', lambda m: m.group(1) * 2 + b'\\"', argument)
    return b'"' + re.sub(rb'(\\+)$', lambda m: m.group(1) * 2, escaped) + b'"'


def documented(path):
    """The docs' rules, from the file that tests/docs/doc_rules.py writes (NAME, Sleep count or
    none, then each argument in hex, tab-separated), each argument quoted on the line. A file of
    no case fails a check."""
    cases = []
    with open(path, "rb") as file:
        for row in file.read().decode().splitlines():
            name, milliseconds, *arguments = row.split("\t")
            line = b"delay" + b"".join(b" " + quoted(bytes.fromhex(a)) for a in arguments)
            cases.append((name, line, None if milliseconds == "none" else int(milliseconds)))
    check(bool(cases), "the docs give cases", "none in " + path)
    return cases

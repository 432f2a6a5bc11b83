"""The rules that the README's argument table and the man page's table state, as cases for the
built program: each row's arguments, read from the row, and the wait it says they give; and the
rules that the man page's prose states under "Reading the number" (which bytes are white space,
which are not, and what a second sign or white space after the sign does), each with its own
example.

  doc_rules.py README MAN_PAGE -- COMMAND...
  doc_rules.py --white-space MAN_PAGE   prints the white space it names, as C escapes

Writes every case to a file, one a line (NAME, the wait in milliseconds or "none" for no Sleep
call at all, then each argument in hex; tab-separated), and runs COMMAND with DELAY_DOC_CASES
naming it: the unit tests' entry and the trace of the Sleep count, natively, under qemu-user or under Wine.
A row that cannot be read fails, naming it, so that no row goes unchecked. The white space that
the README's words and the man page's prose name is judged at every byte: a statement that
cannot be read fails, and so do two documents that give one argument different waits.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

WRAP = 1 << 32
# The white space the README's words name, by the names they give it (or "byte 0xNN").
WHITE_SPACE = {"tab": 0x09, "LF": 0x0A, "VT": 0x0B, "FF": 0x0C, "CR": 0x0D, "space": 0x20}
# A document's white space is judged at every byte that may stand in an argument (NUL ends it)
# but the digits and the signs, which the number's other rules read: before a 7, a byte of white
# space gives 7 s, and any other ends the number first, 0 s.
JUDGED = [byte for byte in range(1, 256) if not chr(byte).isdigit() and chr(byte) not in "+-"]


class Unreadable(Exception):
    pass


def wait_in_milliseconds(text):
    """The README's Wait cell: "none" (no call), "N s" or "N ms"."""
    if text.startswith("none"):
        return None
    found = re.match(r"(\d+) (s|ms)\b", text)
    if not found:
        raise Unreadable("no wait in %r" % text)
    number = int(found.group(1))
    return number * 1000 % WRAP if found.group(2) == "s" else number


def readme_arguments(cell):
    """Each argument vector that the README's first cell names: backticked text as a shell reads
    it, "none" (no argument), "empty", "byte 0xNN then `TEXT`"."""
    vectors = []
    # Items are separated by commas outside backticks.
    items, quoted, current = [], False, ""
    for character in cell:
        if character == "`":
            quoted = not quoted
        if character == "," and not quoted:
            items.append(current)
            current = ""
        else:
            current += character
    for item in items + [current]:
        item = item.strip()
        byte = re.fullmatch(r"byte 0x([0-9A-Fa-f]{2}) then `([^`]*)`", item)
        code = re.fullmatch(r"`([^`]*)`", item)
        if item == "none":
            vectors.append([])
        elif item == "empty":
            vectors.append([""])
        elif byte:
            vectors.append([chr(int(byte.group(1), 16)) + byte.group(2)])
        elif code:
            vectors.append(shlex.split(code.group(1)))
        else:
            raise Unreadable("no argument in %r" % item)
    return vectors


def readme_white_space(text):
    """The bytes that the README's table states are skipped ("leading X, Y and Z are skipped",
    each a name of WHITE_SPACE or "byte 0xNN"), from the one row that states it."""
    stated = [re.search(r"leading (.*?) are skipped", cells[1]) for cells in readme_table(text)]
    stated = [found.group(1) for found in stated if found]
    if len(stated) != 1:
        raise Unreadable("README: %d rows state which leading bytes are skipped, not one"
                         % len(stated))
    white = set()
    for name in re.split(r", | and ", stated[0]):
        byte = re.fullmatch(r"byte 0x([0-9A-Fa-f]{2})", name)
        if name not in WHITE_SPACE and not byte:
            raise Unreadable("README: no byte in %r, of the leading bytes skipped" % name)
        white.add(WHITE_SPACE[name] if name in WHITE_SPACE else int(byte.group(1), 16))
    return white


def white_space_cases(document, white):
    """DOCUMENT's rule of white space, judged at every byte of JUDGED."""
    for byte in JUDGED:
        yield ("%s_white_space_0x%02X" % (document, byte), 7000 if byte in white else 0,
               [chr(byte) + "7"])


def readme_table(text):
    """The README's argument table: its rows, each its two cells (the header not among them)."""
    table = re.search(r"^\| Argument 1 \| Wait \|\n\|---\|---\|\n((?:\|.*\n)+)", text, re.M)
    if not table:
        raise Unreadable("README: no table headed | Argument 1 | Wait |")
    rows = []
    for number, row in enumerate(table.group(1).splitlines(), 1):
        cells = [cell.strip() for cell in row.strip("|").split(" | ")]
        if len(cells) != 2:
            raise Unreadable("README row %d: %r" % (number, row))
        rows.append(cells)
    return rows


def readme_cases(text):
    for number, cells in enumerate(readme_table(text), 1):
        for vector in readme_arguments(cells[0]):
            yield "readme_%d" % number, wait_in_milliseconds(cells[1]), vector
    yield from white_space_cases("readme", readme_white_space(text))


def man_text(cell):
    return cell.replace("\\-", "-").replace("\\e", "\\")


def man_cases(text):
    table = re.search(r"^\.TS\n[^\n]*\.\n([^\n]*)\n(.*?)^\.TE$", text, re.M | re.S)
    if not table or table.group(1).split("\t")[0] != "Argument":
        raise Unreadable("man page: no table headed Argument")
    for number, row in enumerate(table.group(2).splitlines(), 1):
        cells = row.split("\t")
        if len(cells) != 3 or not re.fullmatch(r"-?\d+", man_text(cells[1])):
            raise Unreadable("man page row %d: %r" % (number, row))
        found = re.match(r"\d+", cells[2])
        if not found:
            raise Unreadable("man page row %d: no wait in %r" % (number, cells[2]))
        milliseconds = int(found.group(0))
        # The row's own arithmetic: the wait is its seconds times 1000, modulo 2^32.
        if int(man_text(cells[1])) * 1000 % WRAP != milliseconds:
            raise Unreadable("man page row %d: %s s is not %d ms" % (number, cells[1], milliseconds))
        yield "man_%d" % number, milliseconds, [man_text(cells[0])]


def reading_the_number(text):
    """The words of the man page's "Reading the number", on one line."""
    section = re.search(r"^\.SS Reading the number\n(.*?)^\.SS ", text, re.M | re.S)
    return " ".join(man_text(section.group(1)).split()) if section else ""


def man_white_space(text):
    """The bytes that the man page's "Reading the number" names as white space, in hex."""
    spaces = re.search(r"white space is skipped: exactly the bytes (.*?)\. No other byte",
                       reading_the_number(text))
    named = re.findall(r"\(0x([0-9A-F]{2})\)", spaces.group(1)) if spaces else []
    if not named:
        raise Unreadable("man page: no bytes named as white space under Reading the number")
    return named


def man_prose_cases(text):
    """The rules in the words of the man page's "Reading the number": its white space judged at
    every byte (the bytes it names, and "no other byte"), and each sign it names before a 7."""
    words = reading_the_number(text)
    white = {int(byte, 16) for byte in man_white_space(text)}
    other = re.search(r"No other byte counts as white space, in particular none of "
                      r"0x([0-9A-F]{2}) to 0x([0-9A-F]{2}) \(such as 0x([0-9A-F]{2})\)", words)
    if not other:
        raise Unreadable("man page: no bytes named as not white space")
    first, last, example = (int(other.group(n), 16) for n in (1, 2, 3))
    named = {example} | set(range(first, last + 1))
    if named & white:
        raise Unreadable("man page: bytes both white space and not: %r" % sorted(named & white))
    yield from white_space_cases("man_prose", white)
    if "A second sign, or white space after the sign, ends the number before it starts." \
            not in words:
        raise Unreadable("man page: no rule for a second sign")
    for argument in ("+-7", "-+7", "--7", "+ 7", "-\t7"):
        yield "man_prose_sign_%s" % argument.encode().hex(), 0, [argument]


def merged(cases):
    """CASES with each argument vector once: two documents that give it the same wait make one
    case, and two that give it different waits are a document left stale."""
    by_vector = {}
    for case in cases:
        row, milliseconds, vector = case
        key = tuple(vector)
        if key in by_vector and by_vector[key][1] != milliseconds:
            raise Unreadable("%s and %s differ on %r: %s and %s" % (
                by_vector[key][0], row, vector, by_vector[key][1], milliseconds))
        by_vector.setdefault(key, case)
    return list(by_vector.values())


def main():
    if sys.argv[1:2] == ["--white-space"]:
        # For the fuzzer's model of the conversion: the white space as a C string's escapes.
        try:
            with open(sys.argv[2], encoding="utf-8") as file:
                print("".join("\\x" + byte for byte in man_white_space(file.read())))
        except Unreadable as fault:
            sys.exit("doc_rules: %s" % fault)
        return 0
    readme, man_page, separator, *command = sys.argv[1:]
    assert separator == "--" and command, __doc__
    cases = []
    try:
        for source, reader in ((readme, readme_cases), (man_page, man_cases),
                               (man_page, man_prose_cases)):
            with open(source, encoding="utf-8") as file:
                cases += list(reader(file.read()))
        cases = merged(cases)
    except Unreadable as fault:
        sys.exit("doc_rules: %s" % fault)
    lines = []
    for index, (row, milliseconds, vector) in enumerate(cases):
        fields = ["%s_%d" % (row, index), "none" if milliseconds is None else str(milliseconds)]
        fields += [argument.encode("latin-1").hex() for argument in vector]
        lines.append("\t".join(fields))
    with tempfile.NamedTemporaryFile("w", suffix=".cases", delete=False) as file:
        file.write("\n".join(lines) + "\n")
    try:
        print("doc_rules: %d cases from %d rows" % (len(cases), len({c[0] for c in cases})),
              flush=True)
        return subprocess.call(command, env=dict(os.environ, DELAY_DOC_CASES=file.name))
    finally:
        os.unlink(file.name)


if __name__ == "__main__":
    sys.exit(main())

"""A release archive's README and LICENSE as packed, read as plain text.

  user_readme_check.py README_MD PARTS CRLF|LF PACKED_README PACKED_LICENSE [ZIP]

PARTS names, comma-separated, the README.md parts ("about", "status linux"...) that this
archive's README must hold, and with a leading '!' those it must not; "!windows *" stands for
every Windows part not named (another Windows's floor). Every line is at most 80 columns and
both files end their lines with CRLF (Windows, for Notepad) or LF; no Markdown is left; the
synopsis and every row of the argument table are there; each part's text is there, word for
word. A Windows zip's (ZIP, its file name) names that zip where the README's example names the
x86 one, and holds no placeholder VERSION. Prints one line per check; exits 1 on any failure.
"""
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, ".."), os.path.join(here, "../docs"),
                os.path.join(here, "../../tools")]
from checks import check, finish  # noqa: E402
from doc_rules import readme_table  # noqa: E402
from marked_parts import names, part  # noqa: E402
from release_files import files  # noqa: E402

readme_md, parts, newline, packed_readme, packed_licence = sys.argv[1:6]
zip_name = sys.argv[6] if len(sys.argv) > 6 else None
EXAMPLE_ZIP = next(file["name"] for file in files() if file["kind"] == "zip" and file["label"] == "x86")


def words(text):
    """Text as a reader sees it: no backticks or bold, white space as one space."""
    return " ".join(text.replace("`", "").replace("**", "").split())


source = open(readme_md, encoding="utf-8").read()
text = {}
for name, path in (("README", packed_readme), ("LICENSE", packed_licence)):
    data = open(path, "rb").read()
    text[name] = data.decode("utf-8")
    lines = data.split(b"\n")[:-1] if data.endswith(b"\n") else data.split(b"\n")
    bad_ends = [n for n, line in enumerate(lines, 1) if line.endswith(b"\r") != (newline == "CRLF")]
    check(bool(lines) and not bad_ends, "%s ends every line with %s" % (name, newline),
          "lines %s" % bad_ends[:5])
    long_lines = [(n, len(line.rstrip(b"\r").decode())) for n, line in enumerate(lines, 1)
                  if len(line.rstrip(b"\r").decode()) > 80]
    check(not long_lines, "%s: 80 columns at most" % name, long_lines[:5])

plain = text["README"].replace("\r\n", "\n")
markdown = [line for line in plain.splitlines()
            if re.search(r"`|\*\*|<!--|^\||^#|^```|\]\(", line)]
check(not markdown, "no Markdown left", markdown[:3])
check("\n    delay [SECONDS] [IGNORED...]\n" in plain, "the synopsis")
flat = words(plain)
table = readme_table(source)
check(len(table) > 1, "README.md's argument table has rows", table)
for cells in [["Argument 1", "Wait"]] + table:
    check(all(words(cell) in flat for cell in cells), "table row: " + words(cells[0]),
          "not in the packed README")
wanted_parts = parts.split(",")
# "!windows *": every Windows part but this zip's own.
if "!windows *" in wanted_parts:
    wanted_parts.remove("!windows *")
    wanted_parts += ["!" + name for name in names(source)
                     if name.startswith("windows ") and name not in wanted_parts]
for marker in wanted_parts:
    wanted = not marker.startswith("!")
    try:
        body = part(source, marker.lstrip("!"))
    except LookupError as error:
        sys.exit("user_readme_check: README.md: %s" % error)
    if zip_name:
        body = body.replace(EXAMPLE_ZIP, zip_name)
    # Its paragraphs of prose: headings, the synopsis and the table are checked above.
    prose = "\n".join(line for line in body.splitlines() if not line.startswith(("#", "    ", "|")))
    paragraphs = [words(p) for p in re.split(r"\n\s*\n", prose) if p.strip()]
    present = [p in flat for p in paragraphs]
    if wanted:
        check(all(present), "holds the part '%s'" % marker,
              [p[:60] for p, ok in zip(paragraphs, present) if not ok])
    else:
        check(not any(present), "holds nothing of the part '%s'" % marker[1:])
if zip_name:
    check(zip_name in flat and "VERSION" not in flat,
          "names its own zip, %s, and no placeholder VERSION" % zip_name)
licence = open(os.path.join(os.path.dirname(readme_md), "LICENSE"), encoding="utf-8").read()
check(text["LICENSE"].replace("\r\n", "\n") == licence, "LICENSE is the licence, line ends apart")
finish()

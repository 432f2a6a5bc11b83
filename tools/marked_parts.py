"""The Python reader of the marked parts of README.md and doc/developing.md: the lines between
"<!-- NAME: what the part is for -->" and "<!-- end of NAME -->". The shell's reader is
tools/readme-commands, CMake's delay_readme_part in cmake/user_readme.cmake."""
import re


def _found(text, name):
    found = re.search(r"^(<!-- %s:.*?-->\n)(.*?)^(<!-- end of %s -->)$"
                      % (re.escape(name), re.escape(name)), text, re.M | re.S)
    if not found:
        raise LookupError("no part between '<!-- %s: ...' and '<!-- end of %s -->'" % (name, name))
    return found


def part(text, name):
    """Part NAME's lines, without its markers; LookupError where there is none."""
    return _found(text, name).group(2)


def names(text):
    """Every part's name, in order."""
    return re.findall(r"^<!-- (?!end of )([^:\n]+):", text, re.M)


def replaced(text, name, marker, lines):
    """TEXT with part NAME's opening marker line and lines replaced by MARKER and LINES."""
    found = _found(text, name)
    body = "".join(line + "\n" for line in [marker] + lines)
    return text[:found.start()] + body + found.group(3) + text[found.end():]

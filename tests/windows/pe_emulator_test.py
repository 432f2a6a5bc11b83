"""delay.exe run in the processor emulator (pe_emulator.py), on every host and for every Windows
architecture: each case at the image's own ImageBase and again relocated, its calls GetCommandLineA,
then the one Sleep with the case's count (none without argument 1), then ExitProcess(0).

  pe_emulator_test.py table DELAY_EXE README    the start-up's table (command_line_cases.py)
  pe_emulator_test.py documented DELAY_EXE      the docs' cases in DELAY_DOC_CASES (doc_rules.py)

Prints one line per check; exits 1 on any failure.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

import command_line_cases  # noqa: E402
import pe_emulator  # noqa: E402


def expect_calls(image, cases):
    for base, where in ((None, ""), (pe_emulator.relocated_base(image), ", relocated")):
        for name, line, sleeps in cases:
            want = command_line_cases.expected_calls(sleeps)
            run = pe_emulator.run(image, line, base)
            check(run.error is None and run.calls == want, name + where,
                  "%r%s, want %r (line %r)" % (run.calls, run.error and "; " + run.error or "",
                                               want, line[:60]))


def main():
    mode, program = sys.argv[1:3]
    image = pe_emulator.load(program)
    if mode == "table":
        expect_calls(image, command_line_cases.table(sys.argv[3]))
    else:
        expect_calls(image, command_line_cases.documented(os.environ["DELAY_DOC_CASES"]))
    finish()


main()

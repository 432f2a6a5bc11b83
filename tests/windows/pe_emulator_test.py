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
            want = [("KERNEL32.GetCommandLineA", None)]
            if sleeps is not None:
                want.append(("KERNEL32.Sleep", sleeps))
            want.append(("KERNEL32.ExitProcess", 0))
            run = pe_emulator.run(image, line, base)
            check(run.error is None and run.calls == want, name + where,
                  "%r%s, want %r (line %r)" % (run.calls, run.error and "; " + run.error or "",
                                               want, line[:60]))


def main():
    mode, program = sys.argv[1:3]
    image = pe_emulator.load(program)
    if mode == "table":
        cases = list(command_line_cases.TABLE)
        example = command_line_cases.readme_example(sys.argv[3])
        check(example is not None, "the README's example of a quoted program name")
        expect_calls(image, cases + [example] if example else cases)
    else:
        cases = command_line_cases.documented(os.environ["DELAY_DOC_CASES"])
        check(bool(cases), "the docs give cases", "none in " + os.environ["DELAY_DOC_CASES"])
        expect_calls(image, cases)
    finish()


main()

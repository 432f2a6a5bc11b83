"""Each rule that the processor emulator (pe_emulator.py) holds every call of a stub to, broken by a
program of its own (tests/windows/conventions/ARCH.cpp, built once per fixture), so that no rule
can vanish: the run of a fixture that breaks a rule fails, naming it, or, where the rule is a
value of the emulator's own in what the callee may change, waits other than the 5000 ms it waits
undisturbed. "keeps" breaks none, and runs as a program of ours does.

  convention_rules_test.py --fixtures ARCH      the fixtures' names for ARCH (x86, x64, arm64)
  convention_rules_test.py ARCH FOLDER          runs each FOLDER/NAME.exe
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

import pe_emulator  # noqa: E402

WANT = [("KERNEL32.GetCommandLineA", None), ("KERNEL32.Sleep", 5000), ("KERNEL32.ExitProcess", 0)]
CHANGED = "changed"  # the wait is not 5000 ms: the emulator changed what the fixture kept
RUN_FAULTS = ("ran the stubs' trap", "processor exception")
# Per fixture: the words of the error its run ends with (and the call it names, where not the
# first), CHANGED, or None (it runs as WANT).
COMMON = {
    "keeps": None,
    "misaligned": "wants it",
    "kept_volatile": CHANGED,
    "kept_flags": CHANGED,
    "trap": "ran the stubs' trap",
}
FIXTURES = {
    "x86": COMMON,
    "x64": {**COMMON, "kept_last_volatile": CHANGED, "kept_vector": CHANGED,
            "kept_home_space": CHANGED, "kept_home_space_top": CHANGED,
            "unwound_wrong": "unwind", "no_unwind": "no unwind data"},
    "arm64": {**COMMON, "kept_last_volatile": CHANGED, "kept_vector": CHANGED,
              "teb_changed": "not the TEB", "teb_changed_later": ("not the TEB", WANT[1][0]),
              "unwound_wrong": "unwind", "no_unwind": "no unwind data", "packed": None,
              "packed_wrong": "unwind", "undefined": "processor exception"},
}


def main():
    if sys.argv[1] == "--fixtures":
        print(";".join(FIXTURES[sys.argv[2]]))
        return
    arch, folder = sys.argv[1:3]
    for name, want in FIXTURES[arch].items():
        run = pe_emulator.run(pe_emulator.load(os.path.join(folder, name + ".exe")), b"fixture")
        shown = "%r%s" % (run.calls, "; " + run.error if run.error else "")
        if want is None:
            check(run.error is None and run.calls == WANT, "%s: runs as a program of ours" % name,
                  shown)
        elif want == CHANGED:
            check(run.error is None and run.calls[:1] == WANT[:1] and run.calls[1:2] != WANT[1:2],
                  "%s: what the callee may change is changed" % name, shown)
        else:
            # A broken rule of a call names the call; a fault of the run itself, where it was.
            words, call = want if isinstance(want, tuple) else (want, WANT[0][0])
            check(run.error is not None and words in run.error and
                  run.error.startswith("" if words in RUN_FAULTS else call),
                  "%s: fails, naming the rule (%s)" % (name, words), shown)
    finish()


main()

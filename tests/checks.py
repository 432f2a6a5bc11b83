"""The Python tests' shared reporting, as tests/checks.sh is the shell tests': one "ok"/"not ok"
line per check; finish() exits non-zero when any check failed."""
import sys

failures = 0


def check(ok, name, detail=""):
    global failures
    failures += not ok
    print(("ok - " if ok else "not ok - ") + name + ("" if ok or detail == "" else ": %s" % (detail,)),
          flush=True)
    return ok


def finish():
    sys.exit(1 if failures else 0)

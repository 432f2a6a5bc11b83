"""Holds one run of the checker to its plan (plan.tsv): TAP lines "ok - GROUP: ..." and
"not ok - GROUP: ...", a skipped group as "ok - GROUP # SKIP REASON", and the plan line "1..N".

  plan_check.py PLAN WAY BUILD -- COMMAND...

COMMAND is the checker, or the test boot whose console shows its lines (kernel/boot_test.sh).

WAY is a column of the plan (native, qemu-user, own-kernel); BUILD is "own start-up" or "libc".
Fails on a failed check, and on a run whose checks differ from the plan in number or name: a
group with more or fewer checks than planned, a group skipped where it should run or run where it
should be skipped, a check of no group, no plan line or one that miscounts, no output at all.
"""
import re
import subprocess
import sys

LINE = re.compile(r"^(ok|not ok) - ([^:#]+?)(?:: | # SKIP (.*)$)")


def planned(path, way, build):
    """{group: checks or the reason it is skipped}, for this way and build."""
    with open(path, encoding="utf-8") as file:
        rows = [line.rstrip("\n").split("\t") for line in file if not line.startswith("#")]
    header = ["group", "checks", "builds", "native", "qemu-user", "own-kernel"]
    plan = {}
    for row in rows:
        fields = dict(zip(header, row))
        if len(row) != len(header):
            sys.exit("plan_check: malformed row %r in %s" % (row, path))
        if fields["builds"] not in ("all", build):
            continue
        plan[fields["group"]] = int(fields["checks"]) if fields[way] == "run" else fields[way]
    return plan


def main():
    path, way, build, separator, *command = sys.argv[1:]
    if (way not in ("native", "qemu-user", "own-kernel") or build not in ("own start-up", "libc")
            or separator != "--" or not command):
        sys.exit(__doc__)
    process = subprocess.run(command, stdout=subprocess.PIPE, check=False)
    output = process.stdout.decode(errors="replace").replace("\r", "")
    print(output, end="", flush=True)
    status = process.returncode
    plan = planned(path, way, build)
    lines = output.splitlines()
    points = [line for line in lines if re.match(r"^(ok|not ok) - ", line)]
    faults = []
    ran, skipped = {}, {}
    for point in points:
        found = LINE.match(point)
        group = found.group(2) if found else None
        if group not in plan:
            faults.append("a check of no planned group: %r" % point)
        elif found.group(3) is not None:
            skipped[group] = found.group(3)
        else:
            ran[group] = ran.get(group, 0) + 1
        if point.startswith("not ok"):
            faults.append("failed: %r" % point)
    for group, want in plan.items():
        if isinstance(want, int) and ran.get(group, 0) != want:
            faults.append("%s: %d checks, planned %d" % (group, ran.get(group, 0), want))
        if isinstance(want, int) and group in skipped:
            faults.append("%s: skipped (%s), planned to run" % (group, skipped[group]))
        if isinstance(want, str) and (group in ran or skipped.get(group) != want):
            faults.append("%s: planned as skipped (%s)" % (group, want))
    plan_lines = [line for line in lines if re.fullmatch(r"1\.\.\d+", line)]
    if len(plan_lines) != 1:
        faults.append("%d plan lines, want one" % len(plan_lines))
    elif int(plan_lines[0][3:]) != len(points):
        faults.append("plan %s, %d checks reported" % (plan_lines[0], len(points)))
    if not points:
        faults.append("no check reported")
    if status != 0 and not faults:
        faults.append("the checker ended with status %d" % status)
    for fault in faults:
        print("plan_check: " + fault)
    print("plan_check: %s, %s: %s" % (way, build, "as planned" if not faults else "NOT as planned"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

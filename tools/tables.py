"""Python's way to ask the tables' one readers (tools/targets, tools/hosts, tools/release-files):
the fields of each line a reader prints. A fault the reader names stops the caller with its
status. Each question is asked once a run: the tables do not change while a tool runs."""
import functools
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent


@functools.cache
def read(reader, *arguments):
    run = subprocess.run([root / "tools" / reader, *arguments], stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(run.returncode)
    return [line.split("\t") for line in run.stdout.splitlines()]

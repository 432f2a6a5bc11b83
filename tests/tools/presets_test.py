"""The presets themselves, as CMake reads them (CMakePresets.json and the files it includes): every
workflow preset configures, builds and tests, each step of its own name, so that no workflow
passes having run no test; every configure preset that builds the tests has such a workflow, and
a test preset that fails when it finds no test and writes CTest's JUnit record (junit.xml, which
tools/test and tools/release read); and the user's preset (`delay`, tools/build's)
builds the program as released, with no tests and without turning warnings into errors.
Prints one line per check; exits 1 on any failure.

Usage: presets_test.py SOURCE_DIR
"""
import json
import pathlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402


def load(path, kinds):
    document = json.loads(path.read_text())
    for included in document.get("include", []):
        load(path.parent / included, kinds)
    for kind in kinds:
        kinds[kind].update({preset["name"]: preset for preset in document.get(kind, [])})


kinds = {"configurePresets": {}, "testPresets": {}, "workflowPresets": {}}
load(pathlib.Path(sys.argv[1]) / "CMakePresets.json", kinds)
configure, test, workflow = (kinds[kind] for kind in kinds)


def resolved(presets, name):
    """A preset's fields with those it inherits, nearest first, as CMake resolves them."""
    preset = presets[name]
    merged = {}
    parents = preset.get("inherits", [])
    for parent in reversed([parents] if isinstance(parents, str) else parents):
        parent_fields = resolved(presets, parent)
        for key, value in parent_fields.items():
            if key in ("name", "hidden", "inherits", "displayName", "description"):
                continue  # never inherited
            merged[key] = {**merged.get(key, {}), **value} if isinstance(value, dict) else value
    for key, value in preset.items():
        merged[key] = {**merged.get(key, {}), **value} if isinstance(value, dict) else value
    return merged


for name, preset in sorted(workflow.items()):
    steps = [(step["type"], step["name"]) for step in preset.get("steps", [])]
    check(steps == [("configure", name), ("build", name), ("test", name)],
          f"workflow {name}: configure, build and test {name}", repr(steps))

for name in sorted(configure):
    fields = resolved(configure, name)
    if fields.get("hidden") or fields.get("cacheVariables", {}).get("DELAY_TESTS") != "ON":
        continue
    check(name in workflow, f"{name}: has a workflow")
    tests = resolved(test, name) if name in test else {}
    check(tests.get("execution", {}).get("noTestsAction") == "error",
          f"{name}: its test preset fails when it finds no test", repr(tests.get("execution")))
    # tools/test and tools/release read CTest's own record of each test from there.
    check(tests.get("output", {}).get("outputJUnitFile") == "junit.xml",
          f"{name}: its test preset writes build/{name}/junit.xml", repr(tests.get("output")))

user = resolved(configure, "delay").get("cacheVariables", {})
for variable, value in {"CMAKE_BUILD_TYPE": "Release", "DELAY_TESTS": "OFF"}.items():
    check(user.get(variable) == value, f"delay: {variable} is {value}", repr(user.get(variable)))
check(user.get("DELAY_WERROR", "OFF") == "OFF", "delay: warnings are not errors",
      repr(user.get("DELAY_WERROR")))
finish()

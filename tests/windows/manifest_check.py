"""The embedded application manifest read as Windows reads it: well-formed XML whose elements each
sit in their own namespace (an element in the wrong one is ignored by Windows, and a manifest that
does not parse stops the program from starting). Reads the manifest on standard input, prints one
line per check and exits 1 on any failure.

Usage: manifest_check.py VERSION < MANIFEST
"""
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
# Vista, 7, 8, 8.1, and 10 and 11 (one identifier for both).
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}

version = sys.argv[1]


def tag(namespace, name):
    return "{%s}%s" % (namespace, name)


text = sys.stdin.buffer.read()
try:
    root = ElementTree.fromstring(text)
except ElementTree.ParseError as error:
    check(False, "manifest parses as XML", str(error))
    sys.exit(1)
check(True, "manifest parses as XML")
check(b"@" not in text, "manifest has no placeholder left")

check(root.tag == tag(ASM_V1, "assembly") and root.get("manifestVersion") == "1.0",
      "assembly element, asm.v1, manifestVersion 1.0", f"{root.tag} {root.attrib}")
identity = root.find(tag(ASM_V1, "assemblyIdentity"))
check(identity is not None and identity.attrib == {"type": "win32", "name": "delay",
                                                   "version": version + ".0"},
      "assemblyIdentity: win32, delay, " + version + ".0",
      repr(identity.attrib if identity is not None else None))

level = root.find("/".join(tag(ASM_V3, name) for name in
                           ("trustInfo", "security", "requestedPrivileges",
                            "requestedExecutionLevel")))
check(level is not None and level.attrib == {"level": "asInvoker", "uiAccess": "false"},
      "trustInfo (asm.v3) asks for asInvoker, no UI access",
      repr(level.attrib if level is not None else None))

application = root.find(tag(COMPATIBILITY, "compatibility") + "/" +
                        tag(COMPATIBILITY, "application"))
ids = set() if application is None else {
    os.get("Id") for os in application.findall(tag(COMPATIBILITY, "supportedOS"))}
check(ids == SUPPORTED_OS, "compatibility (compatibility.v1) names each supported Windows",
      repr(sorted(ids)))
finish()

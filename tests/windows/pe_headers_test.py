"""The Windows executable's headers, read from the file's own format (pefile).

  pe_headers_test.py DELAY_EXE x86|x64|arm64 README MAN_PAGE
  pe_headers_test.py --imports DELAY_EXE     prints DLL!NAME for every import, sorted

x86: PE32, console subsystem and OS version 4.0 (Windows 95 and NT 4.0); x64: PE32+ with 5.2, the
lowest its loader takes; arm64: PE32+ with 6.2, the lowest that Microsoft's linker writes for it;
both 64-bit ones with the unwind data that their ABIs ask of every function that calls (a
non-empty exception directory). No link time; imports of exactly
the three KERNEL32 functions that every Win32 KERNEL32 has; nothing an old loader lacks (no TLS,
load configuration, bound or delay-load imports); the classic alignments; a checksum that is
none or right; relocations with
the ASLR and NX bits, which old loaders ignore; the systems the version resource names; and the
version that the README (its part for this architecture) and the man page (its "(version N.M)"
on Windows, in the order x86, x64, arm64) name as the floor is the image's own.
Prints one line per check; exits 1 on a failure.
"""
import os
import re
import sys

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

DIRECTORY = pefile.DIRECTORY_ENTRY


def imports(image):
    image.parse_data_directories(directories=[DIRECTORY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    return sorted("%s!%s" % (library.dll.decode(), function.name.decode())
                  for library in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])
                  for function in library.imports)


def directory_size(image, name):
    return image.OPTIONAL_HEADER.DATA_DIRECTORY[DIRECTORY["IMAGE_DIRECTORY_ENTRY_" + name]].Size


def main():
    if sys.argv[1] == "--imports":
        print("\n".join(imports(pefile.PE(sys.argv[2], fast_load=True))))
        return
    path, kind, readme, man_page = sys.argv[1:5]
    image = pefile.PE(path, fast_load=True)
    header = image.OPTIONAL_HEADER
    wide = kind != "x86"
    (major, minor), machine_name, order = {"x86": ((4, 0), "I386", 0), "x64": ((5, 2), "AMD64", 1),
                                           "arm64": ((6, 2), "ARM64", 2)}[kind]
    magic = pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS if wide else pefile.OPTIONAL_HEADER_MAGIC_PE
    machine = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_" + machine_name]
    flags = pefile.DLL_CHARACTERISTICS
    imported = imports(image)
    checks = [
        ("magic " + ("PE32+" if wide else "PE32"), header.Magic == magic, hex(header.Magic)),
        ("machine", image.FILE_HEADER.Machine == machine, hex(image.FILE_HEADER.Machine)),
        ("console subsystem", header.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"],
         header.Subsystem),
        ("subsystem version %d.%d" % (major, minor),
         (header.MajorSubsystemVersion, header.MinorSubsystemVersion) == (major, minor),
         (header.MajorSubsystemVersion, header.MinorSubsystemVersion)),
        ("OS version %d.%d" % (major, minor),
         (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion) == (major, minor),
         (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)),
        # A number, not a date: the same in every time zone.
        ("no link time", image.FILE_HEADER.TimeDateStamp == 0, image.FILE_HEADER.TimeDateStamp),
        ("section alignment 4096", header.SectionAlignment == 4096, header.SectionAlignment),
        ("file alignment 512", header.FileAlignment == 512, header.FileAlignment),
        # Windows checks it only for drivers and system DLLs, and lld writes none; a stale one
        # (the file changed after the link) is a fault.
        ("checksum none or the file's own", header.CheckSum in (0, image.generate_checksum()),
         hex(header.CheckSum)),
        ("relocations", directory_size(image, "BASERELOC") > 0, "the image could not move"),
        ("ASLR and NX", header.DllCharacteristics & flags["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"]
         and header.DllCharacteristics & flags["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"],
         hex(header.DllCharacteristics)),
        ("imports", imported == ["KERNEL32.dll!ExitProcess", "KERNEL32.dll!GetCommandLineA",
                                 "KERNEL32.dll!Sleep"], imported),
    ]
    for name in ("TLS", "LOAD_CONFIG", "BOUND_IMPORT", "DELAY_IMPORT"):
        checks.append(("no %s directory" % name, directory_size(image, name) == 0,
                       directory_size(image, name)))
    # The version resource's FILEOS: VOS__WINDOWS32 is every 32-bit Windows, VOS_NT_WINDOWS32 NT only.
    image.parse_data_directories(directories=[DIRECTORY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    file_os = [info.FileOS for info in getattr(image, "VS_FIXEDFILEINFO", [])]
    want_os = 0x40004 if wide else 0x4
    checks.append(("version resource's FILEOS 0x%x" % want_os, file_os == [want_os],
                   [hex(value) for value in file_os]))
    image_version = [(header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
                     (header.MajorSubsystemVersion, header.MinorSubsystemVersion)]
    with open(readme, encoding="utf-8") as file:
        part = re.search(r"^<!-- windows %s:.*?^<!-- end of " % kind, file.read(), re.M | re.S)
    with open(man_page, encoding="utf-8") as file:
        windows = file.read().partition(".SS On Windows")[2].partition(".SH ")[0]
    for where, text, index in (("README", part.group(0) if part else "", 0),
                               ("man page", windows, order)):
        stated = re.findall(r"\(version\s+(\d+)\.(\d+)\)", text)
        named = tuple(map(int, stated[index])) if len(stated) > index else None
        checks.append(("the %s's floor is the image's version" % where,
                       image_version == [named, named], "%s names %s" % (where, named)))
    if wide:
        checks.append(("unwind data (exception directory)", directory_size(image, "EXCEPTION") > 0,
                       "empty: no stack walk through the program"))
    for name, ok, detail in checks:
        check(ok, name, detail)
    finish()


main()

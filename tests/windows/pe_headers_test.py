"""The Windows executable's headers, read from the file's own format (pefile).

  pe_headers_test.py DELAY_EXE NAME MACHINE README MAN_PAGE
  pe_headers_test.py --imports DELAY_EXE     prints DLL!NAME for every import, sorted

NAME (x86, x64 or arm64) and MACHINE (IMAGE_FILE_MACHINE_'s name) are the architecture's facts as
cmake/toolchain-windows.cmake states them; the floor is the docs'. Its format, PE32 or PE32+, and
where its ABI asks for unwind data of every function that calls (x64's and ARM64's), a non-empty
exception directory, are ARCHITECTURES'; the console subsystem. No link time; imports of exactly
the three KERNEL32 functions that every Win32 KERNEL32 has; nothing an old loader lacks (no TLS,
load configuration, bound or delay-load imports); the classic alignments; a checksum that is
none or right; relocations with the ASLR and NX bits, which old loaders ignore; the version that
the README (its part for this architecture) and the man page (its "(version N.M)" on Windows,
in ARCHITECTURES' order) name as the floor is the image's subsystem and OS version; and the
version resource's FILEOS names the systems that README part does (any 32-bit Windows where it
names Windows 95, else NT only).
Prints one line per check; exits 1 on a failure.
"""
import os
import re
import sys

import pefile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, ".."), os.path.join(here, "../../tools")]
from checks import check, finish  # noqa: E402
from marked_parts import part as marked_part  # noqa: E402

DIRECTORY = pefile.DIRECTORY_ENTRY
# Each architecture by its name: whether its image is PE32+, and whether its ABI asks for unwind
# data; in the order the man page names their floors.
ARCHITECTURES = {"x86": {"wide": False, "unwind": False},
                 "x64": {"wide": True, "unwind": True},
                 "arm64": {"wide": True, "unwind": True}}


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
    path, kind, machine_name, readme, man_page = sys.argv[1:6]
    image = pefile.PE(path, fast_load=True)
    header = image.OPTIONAL_HEADER
    wide = ARCHITECTURES[kind]["wide"]
    order = list(ARCHITECTURES).index(kind)
    magic = pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS if wide else pefile.OPTIONAL_HEADER_MAGIC_PE
    machine = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_" + machine_name]
    flags = pefile.DLL_CHARACTERISTICS
    imported = imports(image)
    checks = [
        ("magic " + ("PE32+" if wide else "PE32"), header.Magic == magic, hex(header.Magic)),
        ("machine", image.FILE_HEADER.Machine == machine, hex(image.FILE_HEADER.Machine)),
        ("console subsystem", header.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"],
         header.Subsystem),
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
    image_version = [(header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
                     (header.MajorSubsystemVersion, header.MinorSubsystemVersion)]
    with open(readme, encoding="utf-8") as file:
        try:
            part = marked_part(file.read(), "windows " + kind)
        except LookupError:
            part = ""
    # The version resource's FILEOS (winver.h's values): VOS__WINDOWS32 any 32-bit Windows, as a
    # README part that names Windows 95 says, VOS_NT_WINDOWS32 NT only.
    image.parse_data_directories(directories=[DIRECTORY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    file_os = [info.FileOS for info in getattr(image, "VS_FIXEDFILEINFO", [])]
    any_windows = "Windows 95" in " ".join(part.split())
    want_os = 0x4 if any_windows else 0x40004
    checks.append(("version resource's FILEOS 0x%x, as the README says" % want_os,
                   file_os == [want_os], [hex(value) for value in file_os]))
    with open(man_page, encoding="utf-8") as file:
        windows = file.read().partition(".SS On Windows")[2].partition(".SH ")[0]
    for where, text, index in (("README", part, 0),
                               ("man page", windows, order)):
        stated = re.findall(r"\(version\s+(\d+)\.(\d+)\)", text)
        named = tuple(map(int, stated[index])) if len(stated) > index else None
        checks.append(("the %s's floor is the image's version" % where,
                       image_version == [named, named], "%s names %s" % (where, named)))
    if ARCHITECTURES[kind]["unwind"]:
        checks.append(("unwind data (exception directory)", directory_size(image, "EXCEPTION") > 0,
                       "empty: no stack walk through the program"))
    for name, ok, detail in checks:
        check(ok, name, detail)
    finish()


main()

"""The Linux executable's headers, read from the file's own format (pyelftools).

  elf_headers_test.py DELAY [--own-startup] [--arm-baseline "CPU [FP]"]
                      [--identity BITS ENDIAN MACHINE ABI]

It needs no shared library at all (no interpreter, nothing needed), it is position independent
with a stack that is not executable, and on our own start-up (--own-startup: no C library)
there is no relocation left to apply at start but those the start-up applies itself (MIPS's
local GOT entries; ELFv1's relative ones, of its function descriptors and TOC entries). On ARM
its build attributes stay within the Debian architecture's baseline (targets.tsv's
arm_baseline): the processor architecture at most CPU (v5TE, v7-A), floating point at most FP
(none without one, VFPv3-D16), and never NEON, which that baseline lacks. The attributes are what a kernel that runs the program natively (armel and
armhf on arm64) never checks. With --identity, the binary is of that class, byte order, ELF
machine and float ABI. Prints one line per check; exits 1 on any failure.
"""
import os
import sys

from elftools.common.exceptions import ELFError
from elftools.elf.elffile import ELFFile
from elftools.elf.descriptions import describe_reloc_type

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

# Tag_CPU_arch and Tag_FP_arch, as the ARM ABI's build attributes number them.
CPU_ARCH = {"v4": 1, "v4T": 2, "v5T": 3, "v5TE": 4, "v5TEJ": 5, "v6": 6, "v6KZ": 7, "v6T2": 8,
            "v6K": 9, "v7": 10}
# Each floating-point architecture, and what it holds: a binary may ask for any of them.
FP_ARCH = {"VFPv2": {1, 2}, "VFPv3-D16": {1, 2, 4}, "VFPv3": {1, 2, 3, 4}}
# The relocations that an ABI's start-up (its arch file) applies itself, by machine and the ABI's
# number in e_flags: ELFv1's function descriptors and TOC entries hold link-time addresses,
# which its `_start` moves by the load bias.
APPLIED_BY_START_UP = {("EM_PPC64", 1): {"R_PPC64_RELATIVE"}}
# The minimal frame that the ABI has a caller leave above the call frame for the callee (POWER's
# by its ABI's number in e_flags: ELFv1's 112 bytes, ELFv2's 32), which the row's call_frame
# states for the arch contract: the binary's own ABI says which it must be. No other ABI of ours
# has one.
MINIMAL_FRAME = {("EM_PPC64", 1): 112, ("EM_PPC64", 2): 32}



def arm_attributes(elf):
    section = elf.get_section_by_name(".ARM.attributes")
    if section is None:
        return {}
    return {attribute.tag: attribute.value for subsection in section.iter_subsections()
            for subsubsection in subsection.iter_subsubsections()
            for attribute in subsubsection.iter_attributes()}


def check_arm_baseline(elf, baseline):
    cpu, _, fp = baseline.partition(" ")
    arch, _, profile = cpu.partition("-")
    attributes = arm_attributes(elf)
    check(bool(attributes), "ARM build attributes", "no .ARM.attributes section")
    got = attributes.get("TAG_CPU_ARCH")
    check(got is not None and got <= CPU_ARCH[arch], "processor architecture at most " + cpu,
          "Tag_CPU_arch %s, %s is %d" % (got, arch, CPU_ARCH[arch]))
    if profile:
        got_profile = attributes.get("TAG_CPU_ARCH_PROFILE")
        check(got_profile in (None, 0, ord(profile)), "profile " + profile,
              "Tag_CPU_arch_profile %r" % got_profile)
    allowed = FP_ARCH[fp] if fp else set()
    got_fp = attributes.get("TAG_FP_ARCH", 0)
    check(got_fp == 0 or got_fp in allowed, "floating point at most " + (fp or "none"),
          "Tag_FP_arch %d" % got_fp)
    check(attributes.get("TAG_ADVANCED_SIMD_ARCH", 0) == 0, "no NEON",
          "Tag_Advanced_SIMD_arch %s" % attributes.get("TAG_ADVANCED_SIMD_ARCH"))


def check_identity(elf, bits, endian, machine, abi):
    """What Debian's description of an architecture (dpkg-architecture's bits, endianness and
    ABI) and the row's ELF machine say of its binaries; on ARM, eabihf passes floats in VFP
    registers (Tag_ABI_VFP_args) and eabi does not."""
    check(elf.elfclass == int(bits), "ELF class %s" % bits, elf.elfclass)
    check(elf.little_endian == (endian == "little"), "%s endian" % endian)
    check(elf["e_machine"] == machine, "machine " + machine, elf["e_machine"])
    if machine == "EM_ARM":
        hard = arm_attributes(elf).get("TAG_ABI_VFP_ARGS") == 1
        check(hard == (abi == "eabihf"), "float ABI " + abi, "Tag_ABI_VFP_args: %s" % hard)


def check_relocations(elf, entries):
    applied = APPLIED_BY_START_UP.get((elf["e_machine"], elf["e_flags"] & 3), set())
    tables = [section for section in elf.iter_sections()
              if section["sh_type"] in ("SHT_REL", "SHT_RELA", "SHT_RELR")]
    # RELR holds relative relocations alone, packed; no start-up of ours reads it.
    left = [(section.name, section.num_relocations()) for section in tables
            if section["sh_type"] == "SHT_RELR" and section.num_relocations()]
    left += [(section.name, describe_reloc_type(relocation["r_info_type"], elf))
             for section in tables if section["sh_type"] != "SHT_RELR"
             for relocation in section.iter_relocations()
             if describe_reloc_type(relocation["r_info_type"], elf) not in applied]
    # A linker may keep the dynamic tags of an empty table: its size is what counts. A start-up
    # that applies relocations reads DT_RELA's table alone.
    sizes = {tag: entries[tag] for tag in ("DT_RELSZ", "DT_RELASZ", "DT_RELRSZ")
             if entries.get(tag) and not (applied and tag == "DT_RELASZ")}
    if applied:
        check(not left and not sizes, "no relocations but %s, which the start-up applies"
              % " ".join(sorted(applied)), (left, sizes))
    else:
        check(not left and not sizes, "no relocations", (left, sizes))


def main():
    path, options = sys.argv[1], sys.argv[2:]
    try:
        elf = ELFFile(open(path, "rb"))
    except ELFError as error:
        # Each check for something absent would pass for a file that is not ELF.
        check(False, "is ELF", error)
        finish()
    segments = list(elf.iter_segments())
    stack = [s for s in segments if s["p_type"] == "PT_GNU_STACK"]
    check(elf["e_type"] == "ET_DYN", "position independent", elf["e_type"])
    check(not any(s["p_type"] == "PT_INTERP" for s in segments), "no interpreter")
    dynamic = elf.get_section_by_name(".dynamic")
    entries = {tag.entry.d_tag: tag.entry.d_val for tag in dynamic.iter_tags()} if dynamic else {}
    check("DT_NEEDED" not in entries, "no shared library", list(entries))
    # PF_X is 1, PF_W 2, PF_R 4.
    check(len(stack) == 1 and stack[0]["p_flags"] & 7 == 6, "stack not executable",
          [s["p_flags"] for s in stack])
    if "--own-startup" in options:
        check_relocations(elf, entries)
        if elf["e_machine"] == "EM_MIPS":
            # MIPS's GOT is moved without relocations: its local entries by the start-up itself
            # (as many as DT_MIPS_LOCAL_GOTNO), and a global one only by a loader, which it lacks.
            local = entries.get("DT_MIPS_LOCAL_GOTNO")
            global_entries = entries.get("DT_MIPS_SYMTABNO", 0) - entries.get("DT_MIPS_GOTSYM", 0)
            check(local is not None and global_entries == 0,
                  "MIPS: %s local GOT entries, which the start-up moves, and no global one"
                  % local, {tag: value for tag, value in entries.items() if "MIPS" in tag})
    if "--call-frame" in options:
        stated = int(options[options.index("--call-frame") + 1])
        abi = (elf["e_machine"], elf["e_flags"] & 3)
        check(stated == MINIMAL_FRAME.get(abi, 0),
              "the row's call frame, %d bytes, is the minimal frame of %s, ABI %d"
              % (stated, *abi), MINIMAL_FRAME.get(abi, 0))
    if "--arm-baseline" in options:
        check_arm_baseline(elf, options[options.index("--arm-baseline") + 1])
    if "--identity" in options:
        check_identity(elf, *options[options.index("--identity") + 1:][:4])
    finish()


main()

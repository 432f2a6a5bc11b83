"""Every instruction in a Windows image's code runs on the oldest processor its systems ran on.

  instruction_set_test.py DELAY_EXE 386|x86-64|armv8.0

386: the 32-bit image runs on Windows 95, whose floor is the 386 with a 387: only the 386's
integer instructions and the 387's, no register of MMX or SSE. A long NOP or a CMOV, which
Debian's compiler emits by default, stops a 386, 486 or Pentium on the first run.
x86-64: the 64-bit image keeps to the x86-64 baseline: SSE2 at most.
armv8.0: the ARM64 image keeps to ARMv8.0-A, the first Windows on ARM machines' processor (the
Snapdragon 835): none of the later versions' instructions (atomics, pointer authentication,
branch targets and the rest), none of the optional CRC32 and cryptography, no SVE register.

The code is read from the image's executable sections (pefile) and disassembled (capstone).
Prints one line per check; exits 1 on any failure.
"""
import os
import sys

import re

import capstone
import capstone.x86 as x86
import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

path, floor = sys.argv[1:3]

# The 386's integer instructions, as capstone names them in Intel syntax.
I386 = set("""
aaa aad aam aas adc add and arpl bound bsf bsr bt btc btr bts call cbw cdq clc cld cli clts cmc
cmp cmpsb cmpsd cmpsw cwd cwde daa das dec div enter hlt idiv imul in inc insb insd insw int int3
into iret iretd ja jae jb jbe jcxz je jecxz jg jge jl jle jmp jne jno jnp jns jo jp js lahf lar lds
lea leave les lfs lgdt lgs lidt lldt lmsw lodsb lodsd lodsw loop loope loopne lsl lss ltr mov movsb
movsd movsw movsx movzx mul neg nop not or out outsb outsd outsw pop popal popaw popfd popfw push
pushal pushaw pushfd pushfw rcl rcr ret retf rol ror sahf sal sar sbb scasb scasd scasw seta setae
setb setbe sete setg setge setl setle setne setno setnp setns seto setp sets sgdt shl shld shr
shrd sidt sldt smsw stc std sti stosb stosd stosw str sub test verr verw wait xchg xlatb xor
""".split())
# The 387's instructions that the Pentium Pro or later added.
NEWER_X87 = {"fcmovb", "fcmovbe", "fcmove", "fcmovnb", "fcmovnbe", "fcmovne", "fcmovnu", "fcmovu",
             "fcomi", "fcomip", "fucomi", "fucomip", "fisttp", "fxsave", "fxrstor", "femms"}
PREFIXES = {"rep", "repe", "repne", "lock"}
# Beyond the x86-64 baseline (SSE2): capstone's groups of later extensions, and the instructions
# it puts in no group.
NEWER_THAN_X86_64 = {getattr(x86, "X86_GRP_" + name) for name in (
    "SSE3", "SSSE3", "SSE41", "SSE42", "SSE4A", "AVX", "AVX2", "AVX512", "BWI", "CDI", "DQI", "ERI",
    "PFI", "VLX", "FMA", "FMA4", "XOP", "BMI", "BMI2", "F16C", "ADX", "SHA", "AES", "PCLMUL", "TBM",
    "3DNOW", "FSGSBASE", "RTM", "HLE", "SGX") if hasattr(x86, "X86_GRP_" + name)}
NEWER_THAN_X86_64_MNEMONICS = {"popcnt", "lzcnt", "tzcnt", "cmpxchg16b", "movbe", "crc32", "rdrand",
                               "rdseed", "lahf", "sahf", "prefetchw"}


# ARMv8.1-A and later, and ARMv8.0's options, by their mnemonics as capstone gives them.
NEWER_THAN_ARMV8_0 = re.compile(
    r"(cas|casp|ldadd|ldclr|ldeor|ldset|ldsmax|ldsmin|ldumax|ldumin|swp|stadd|stclr|steor|stset|"
    r"stsmax|stsmin|stumax|stumin)(a|l|al)?(b|h)?$"  # 8.1 atomics
    r"|sqrdml[as]h|[su]dot|usdot|[su]mmla|ummla|bf\w+"  # 8.1 RDMA, 8.2 dot product, 8.6
    r"|pac\w*|aut\w*|xpac\w*|(ret|br|blr|eret)a[ab]z?|ldra[ab]|fjcvtzs|fcmla|fcadd"  # 8.3
    r"|ldapr\w*|ldapur\w*|stlur\w*"  # 8.3 and 8.4 RCpc
    r"|bti|rndr\w*|irg|gmi|subp\w*|st2?z?g|ldg\w*|cfinv|axflag|xaflag|rmif|setf(8|16)|sb"
    r"|frint(32|64)[xz]|wfet|wfit|ld64b|st64b\w*"  # 8.5 to 8.7
    r"|crc32\w*|aes\w+|sha\d\w*|pmull2?$")  # ARMv8.0's options


def newer_than_armv8_0(instruction):
    return bool(NEWER_THAN_ARMV8_0.match(instruction.mnemonic)) or any(
        re.fullmatch(r"[zp]\d+(\.\w+)?", word) for word in
        instruction.op_str.replace(",", " ").replace("{", " ").replace("}", " ").split())


def newer_than_386(instruction):
    words = [w for w in instruction.mnemonic.split() if w not in PREFIXES]
    mnemonic = words[0] if words else instruction.mnemonic
    if mnemonic.startswith("f"):
        return mnemonic in NEWER_X87
    if mnemonic not in I386:
        return True
    # The Pentium Pro's long NOP (0F 1F) takes an operand; the 386's is the one byte 90.
    if mnemonic == "nop" and instruction.op_str:
        return True
    # MMX and SSE registers, whatever the instruction.
    return any(word.startswith(("mm", "xmm", "ymm", "zmm")) for word in
               instruction.op_str.replace(",", " ").split())


def newer_than_x86_64(instruction):
    return (instruction.mnemonic in NEWER_THAN_X86_64_MNEMONICS
            or any(group in NEWER_THAN_X86_64 for group in instruction.groups))


# Each floor: how capstone decodes its code, and what is newer than it.
FLOORS = {"386": (capstone.CS_ARCH_X86, capstone.CS_MODE_32, newer_than_386),
          "x86-64": (capstone.CS_ARCH_X86, capstone.CS_MODE_64, newer_than_x86_64),
          "armv8.0": (capstone.CS_ARCH_ARM64, capstone.CS_MODE_ARM, newer_than_armv8_0)}
if floor not in FLOORS:
    # Read as another floor's code, every instruction would be judged by the wrong rules.
    sys.exit("instruction_set_test.py: no floor %r, only %s" % (floor, ", ".join(FLOORS)))
architecture, mode, newer = FLOORS[floor]
disassembler = capstone.Cs(architecture, mode)
disassembler.detail = True
image = pefile.PE(path, fast_load=True)
# The linker's lists below are of pointers, the image's own size.
word = 8 if image.OPTIONAL_HEADER.Magic == pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS else 4

found, count, undecoded = [], 0, []
for section in image.sections:
    if not section.Characteristics & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]:
        continue
    code = section.get_data()[:section.Misc_VirtualSize]
    address = image.OPTIONAL_HEADER.ImageBase + section.VirtualAddress
    end = address
    for instruction in disassembler.disasm(code, address):
        count += 1
        end = instruction.address + instruction.size
        if newer(instruction):
            found.append("0x%x %s %s" % (instruction.address, instruction.mnemonic,
                                         instruction.op_str))
    # After the code, the linker puts its empty lists of constructors and destructors: words of
    # all ones (the start) and of zeros (the end), never an instruction.
    rest = code[end - address:]
    if len(rest) % word or any(rest[i:i + word] not in (b"\0" * word, b"\xff" * word)
                               for i in range(0, len(rest), word)):
        undecoded.append("%s at 0x%x: %s" % (section.Name.rstrip(b"\0").decode(), end,
                                             rest[:16].hex()))

check(count > 0, "the image has code", "no executable section")
check(not undecoded, "every byte of code decodes", "; ".join(undecoded))
check(not found, "no instruction newer than the " + floor, "; ".join(found[:20]))
finish()

"""A Windows image run in a processor emulator (Unicorn), with KERNEL32 as stubs of our own: for
the architectures that no Wine on this host runs, and for what Wine hides (its memory past the
command line is readable; here nothing is mapped after it; it forgives a call that breaks the
calling convention, which Windows' own KERNEL32 code may rely on).

The image is mapped as a loader maps it: each section with its own rights, its base relocations
applied where it is not at its ImageBase, its imports bound to stubs. GetCommandLineA gives the
line, whose terminating NUL is the last mapped byte; Sleep records its count and returns at once;
ExitProcess records its status and ends the run. Any other import, a return from the entry, a
fault or a run that does not end is the run's error.

At every call of a stub the caller is held to its architecture's Windows calling convention (the
table in conventions(), from Microsoft's documents): the stack aligned as the call requires, the
TEB's register unchanged, and its frames unwound by the image's own unwind data (unwind.py) back
to the entry's caller, at the stack pointer the entry was started with. On return every register
the callee may change, and the flags, hold a value of the emulator's own, and x64's home space is
overwritten, as Windows' code may leave them. The stubs' own bytes trap: a jump into them, or past
a stub's first instruction, ends the run.
"""
import struct

import pefile
from unicorn import (UC_ARCH_ARM64, UC_ARCH_X86, UC_HOOK_CODE, UC_HOOK_INTR, UC_MODE_32,
                     UC_MODE_64, UC_MODE_ARM, UC_PROT_EXEC, UC_PROT_READ, UC_PROT_WRITE, Uc,
                     UcError)
from unicorn import arm64_const as arm64
from unicorn import x86_const as x86

import unwind

PAGE = 0x1000
STUBS = 0x10000
STUB_SIZE = 16
STACK_TOP = 0x200000
STACK_SIZE = 0x40000
TEB = 0x300000
# Nothing is mapped above it (x86 images start at 0x400000).
COMMAND_LINE_END = 0x380000
# Far above any of our programs' own instructions and calls: a run past them is a loop.
INSTRUCTION_LIMIT = 1_000_000
CALL_LIMIT = 16
KNOWN = ("KERNEL32.GetCommandLineA", "KERNEL32.Sleep", "KERNEL32.ExitProcess")
I386 = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]
AMD64 = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]
ARM64 = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_ARM64"]


def pages(size):
    return (size + PAGE - 1) // PAGE * PAGE


def conventions():
    """Per machine, what a call into KERNEL32 may rely on: the stack pointer's remainder at the
    callee's first instruction (modulus, remainder), the registers (beside the result's), vector
    registers and flags the callee may change, and the bytes that trap if a stub's code is ever run, with the number of
    the exception they raise: int3's 3, and brk's, which Unicorn numbers 7."""
    return {
        # __stdcall: the stack 4-aligned; EAX, ECX, EDX and the flags the callee's.
        I386: {"name": "x86", "stack": (4, 0), "result": x86.UC_X86_REG_EAX,
               "volatile": [x86.UC_X86_REG_ECX, x86.UC_X86_REG_EDX], "vectors": [],
               "flags": (x86.UC_X86_REG_EFLAGS, 0x8D5), "trap": (b"\xcc", 3)},
        # RSP 16-aligned before the call, so 8 off 16 at the callee; RAX, RCX, RDX, R8 to R11,
        # XMM0 to XMM5 and the flags the callee's, and the 32 bytes of home space above the
        # return address.
        AMD64: {"name": "x64", "stack": (16, 8), "result": x86.UC_X86_REG_RAX,
                "volatile": [x86.UC_X86_REG_RCX, x86.UC_X86_REG_RDX, x86.UC_X86_REG_R8,
                             x86.UC_X86_REG_R9, x86.UC_X86_REG_R10, x86.UC_X86_REG_R11],
                "vectors": [getattr(x86, "UC_X86_REG_XMM%d" % n) for n in range(6)],
                "flags": (x86.UC_X86_REG_EFLAGS, 0x8D5), "trap": (b"\xcc", 3), "home": 32},
        # SP 16-aligned always; x0 to x17, v0 to v7, v16 to v31 and the flags the callee's;
        # x18 the TEB, which no code may change. brk #0xf000, as Windows' own debug break.
        ARM64: {"name": "ARM64", "stack": (16, 0), "result": arm64.UC_ARM64_REG_X0,
                "volatile": [getattr(arm64, "UC_ARM64_REG_X%d" % n) for n in range(1, 18)],
                "vectors": [getattr(arm64, "UC_ARM64_REG_Q%d" % n)
                            for n in list(range(8)) + list(range(16, 32))],
                "flags": (arm64.UC_ARM64_REG_NZCV, 0xF0000000),
                "trap": (struct.pack("<I", 0xD43E0000), 7), "teb": arm64.UC_ARM64_REG_X18},
    }


class Architecture:
    """How a call reaches a stub and how it returns, per machine, and the convention it keeps."""

    def __init__(self, machine):
        self.machine = machine
        if machine == I386:
            self.uc, self.pointer = Uc(UC_ARCH_X86, UC_MODE_32), 4
            self.pc, self.sp = x86.UC_X86_REG_EIP, x86.UC_X86_REG_ESP
        elif machine == AMD64:
            self.uc, self.pointer = Uc(UC_ARCH_X86, UC_MODE_64), 8
            self.pc, self.sp = x86.UC_X86_REG_RIP, x86.UC_X86_REG_RSP
        elif machine == ARM64:
            self.uc, self.pointer = Uc(UC_ARCH_ARM64, UC_MODE_ARM), 8
            self.pc, self.sp = arm64.UC_ARM64_REG_PC, arm64.UC_ARM64_REG_SP
        else:
            raise ValueError("machine 0x%x" % machine)
        self.convention = conventions()[machine]
        self.entry_sp = None
        self.unwinder = None

    def read_pointer(self, address):
        return struct.unpack("<Q" if self.pointer == 8 else "<I",
                             self.uc.mem_read(address, self.pointer))[0]

    def start(self, returns_to):
        """The stack and registers at the entry, as if called from RETURNS_TO."""
        uc = self.uc
        self.returns_to = returns_to
        if self.machine == ARM64:
            uc.reg_write(arm64.UC_ARM64_REG_SP, STACK_TOP)
            uc.reg_write(arm64.UC_ARM64_REG_LR, returns_to)
            # The thread's TEB, which Windows keeps in x18.
            uc.reg_write(arm64.UC_ARM64_REG_X18, TEB)
            self.entry_sp = STACK_TOP
            return
        if self.pointer == 8:
            # As if by a call: RSP is 8 off 16; GS holds the TEB.
            sp = STACK_TOP - 8
            uc.reg_write(x86.UC_X86_REG_GS_BASE, TEB)
        else:
            # 4 bytes off 16, as Windows may leave it, so that the entry's realignment is needed.
            sp = STACK_TOP - 4 - 4
        uc.mem_write(sp, struct.pack("<Q" if self.pointer == 8 else "<I", returns_to))
        uc.reg_write(self.sp, sp)
        # Where the entry's caller goes on, once the entry has returned.
        self.entry_sp = sp + self.pointer

    def argument(self):
        uc = self.uc
        if self.machine == ARM64:
            return uc.reg_read(arm64.UC_ARM64_REG_X0) & 0xFFFFFFFF
        if self.pointer == 8:
            return uc.reg_read(x86.UC_X86_REG_RCX) & 0xFFFFFFFF
        return self.read_pointer(uc.reg_read(x86.UC_X86_REG_ESP) + 4)

    def broken_rule(self, name):
        """The convention's rule that the call of stub NAME breaks, or None."""
        uc, rules = self.uc, self.convention
        sp = uc.reg_read(self.sp)
        modulus, remainder = rules["stack"]
        if sp % modulus != remainder:
            return ("%s called with the stack pointer at 0x%x: %s wants it %d off %d at the "
                    "callee" % (name, sp, rules["name"], remainder, modulus))
        if "teb" in rules and uc.reg_read(rules["teb"]) != TEB:
            return ("%s called with x18 at 0x%x, not the TEB: no ARM64 code may change it"
                    % (name, uc.reg_read(rules["teb"])))
        if self.unwinder is None:
            return None
        try:
            if self.machine == ARM64:
                registers = {unwind.FP: uc.reg_read(arm64.UC_ARM64_REG_X29)}
                reached = unwind.walk(self.unwinder, uc.reg_read(arm64.UC_ARM64_REG_LR), sp,
                                      registers, self.returns_to)
            else:
                # RAX to R15 by their numbers in the unwind codes.
                names = ("RAX RCX RDX RBX RSP RBP RSI RDI R8 R9 R10 R11 R12 R13 R14 R15").split()
                registers = {n: uc.reg_read(getattr(x86, "UC_X86_REG_" + r))
                             for n, r in enumerate(names)}
                # The stub's own frame holds nothing but the return address.
                reached = unwind.walk(self.unwinder, self.read_pointer(sp), sp + 8, registers,
                                      self.returns_to)
        except (unwind.UnwindError, UcError) as fault:
            return "%s called from a frame its unwind data does not describe: %s" % (name, fault)
        if reached != self.entry_sp:
            return ("%s called from frames that unwind to the entry's caller at stack pointer "
                    "0x%x, where the entry started at 0x%x" % (name, reached, self.entry_sp))
        return None

    def returned(self, result, argument_bytes):
        """Where the stub's caller goes on, after the stub has returned RESULT (None: no value),
        with every register and flag it may change given a value of the emulator's own."""
        uc, rules = self.uc, self.convention
        changed = [(register, 8 * self.pointer) for register in
                   rules["volatile"] + ([rules["result"]] if result is None else [])]
        for register, width in changed + [(register, 128) for register in rules["vectors"]]:
            uc.reg_write(register, (uc.reg_read(register) ^ 0x5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A)
                         & ((1 << width) - 1))
        flags, mask = rules["flags"]
        uc.reg_write(flags, uc.reg_read(flags) ^ mask)
        if result is not None:
            uc.reg_write(rules["result"], result)
        sp = uc.reg_read(self.sp)
        if self.machine == ARM64:
            return uc.reg_read(arm64.UC_ARM64_REG_LR)
        back = self.read_pointer(sp)
        if "home" in rules:
            home = bytes(b ^ 0xA5 for b in uc.mem_read(sp + 8, rules["home"]))
            uc.mem_write(sp + 8, home)
        # x86's KERNEL32 is __stdcall: the callee pops its arguments; x64's caller does.
        uc.reg_write(self.sp, sp + self.pointer + (argument_bytes if self.pointer == 4 else 0))
        return back


class Run:
    """The calls of one run, in order: [(name, first argument or None)], and its error or None."""

    def __init__(self, calls, error):
        self.calls = calls
        self.error = error


def load(path):
    with open(path, "rb") as file:
        return file.read()


def run(image, command_line, base=None):
    """IMAGE (a PE file's bytes) run once with COMMAND_LINE (bytes), at BASE or its ImageBase."""
    pe = pefile.PE(data=image)
    base = pe.OPTIONAL_HEADER.ImageBase if base is None else base
    machine = Architecture(pe.FILE_HEADER.Machine)
    uc = machine.uc
    # Laid out by section, with the base relocations applied where BASE is not its own.
    size = pages(pe.OPTIONAL_HEADER.SizeOfImage)
    memory = bytearray(pe.get_memory_mapped_image(ImageBase=base)[:size])
    memory += bytes(size - len(memory))

    # Every import gets a stub address of its own, written into its slot as the loader would.
    stubs = {}
    for library in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        for imported in library.imports:
            address = STUBS + STUB_SIZE * len(stubs)
            name = imported.name.decode() if imported.name else "#%d" % imported.ordinal
            # Named as Wine's relay trace names them: KERNEL32.Sleep.
            stubs[address] = "%s.%s" % (library.dll.decode().upper().removesuffix(".DLL"), name)
            slot = imported.address - pe.OPTIONAL_HEADER.ImageBase
            memory[slot:slot + machine.pointer] = address.to_bytes(machine.pointer, "little")
    returned_from_entry = STUBS + STUB_SIZE * len(stubs)

    # The headers read-only, each section with its own rights.
    uc.mem_map(base, len(memory), UC_PROT_READ)
    uc.mem_write(base, bytes(memory))
    for section in pe.sections:
        rights = UC_PROT_READ if section.IMAGE_SCN_MEM_READ else 0
        rights |= UC_PROT_WRITE if section.IMAGE_SCN_MEM_WRITE else 0
        rights |= UC_PROT_EXEC if section.IMAGE_SCN_MEM_EXECUTE else 0
        size = pages(max(section.Misc_VirtualSize, section.SizeOfRawData))
        uc.mem_protect(base + section.VirtualAddress, size, rights)
    # The stubs' pages hold only traps: the hooks stop at each stub's first byte, so no stub's code
    # ever runs, and a jump anywhere else into them ends the run.
    stub_pages = pages(returned_from_entry + STUB_SIZE - STUBS)
    trap, trap_number = machine.convention["trap"]
    uc.mem_map(STUBS, stub_pages, UC_PROT_READ | UC_PROT_EXEC)
    uc.mem_write(STUBS, trap * (stub_pages // len(trap)))
    uc.mem_map(STACK_TOP - STACK_SIZE, STACK_SIZE, UC_PROT_READ | UC_PROT_WRITE)
    uc.mem_map(TEB, PAGE, UC_PROT_READ | UC_PROT_WRITE)
    # The line's NUL is the last mapped byte: a read past it faults.
    line = command_line + b"\0"
    line_at = COMMAND_LINE_END - len(line)
    uc.mem_map(COMMAND_LINE_END - pages(len(line)), pages(len(line)), UC_PROT_READ)
    uc.mem_write(line_at, line)
    # x64 and ARM64 images describe every frame that calls, for Windows to walk the stack.
    if machine.machine == AMD64:
        machine.unwinder = unwind.X64(pe, base, lambda at, n: bytes(uc.mem_read(at, n)))
    elif machine.machine == ARM64:
        machine.unwinder = unwind.Arm64(pe, base, lambda at, n: bytes(uc.mem_read(at, n)))

    calls = []
    state = {"resume": None, "error": None, "ended": False}

    def stub(uc, address, size, user_data):
        uc.emu_stop()
        if address == returned_from_entry:
            state["error"] = "returned from the entry"
            return
        name = stubs[address]
        if name not in KNOWN:
            state["error"] = "called %s" % name
            return
        state["error"] = machine.broken_rule(name)
        if state["error"]:
            return
        if name == "KERNEL32.GetCommandLineA":
            calls.append((name, None))
            state["resume"] = machine.returned(line_at, 0)
        elif name == "KERNEL32.Sleep":
            calls.append((name, machine.argument()))
            state["resume"] = machine.returned(None, 4)
        else:
            calls.append((name, machine.argument()))
            state["ended"] = True

    def trapped(uc, number, user_data):
        uc.emu_stop()
        if number == trap_number:
            state["error"] = ("ran the stubs' trap at 0x%x: no KERNEL32 code is there"
                              % uc.reg_read(machine.pc))
        else:
            state["error"] = "processor exception %d at 0x%x" % (number, uc.reg_read(machine.pc))

    for address in list(stubs) + [returned_from_entry]:
        uc.hook_add(UC_HOOK_CODE, stub, begin=address, end=address)
    uc.hook_add(UC_HOOK_INTR, trapped)
    machine.start(returned_from_entry)
    at = base + pe.OPTIONAL_HEADER.AddressOfEntryPoint
    for _ in range(CALL_LIMIT):
        state["resume"] = None
        try:
            uc.emu_start(at, 0, count=INSTRUCTION_LIMIT)
        except UcError as fault:
            return Run(calls, state["error"] or "%s at 0x%x" % (fault, uc.reg_read(machine.pc)))
        if state["error"] or state["ended"]:
            return Run(calls, state["error"])
        if state["resume"] is None:
            return Run(calls, "no ExitProcess within %d instructions" % INSTRUCTION_LIMIT)
        at = state["resume"]
    return Run(calls, "no ExitProcess within %d calls" % CALL_LIMIT)


def relocated_base(image):
    """A base other than the image's own, as a loader takes when that one is in use."""
    pe = pefile.PE(data=image, fast_load=True)
    return pe.OPTIONAL_HEADER.ImageBase + 0x10000000

"""A Windows image run in a processor emulator (Unicorn), with KERNEL32 as stubs of our own: for
the architectures that no Wine on this host runs, and for what Wine hides (its memory past the
command line is readable; here nothing is mapped after it).

The image is mapped as a loader maps it: each section with its own rights, its base relocations
applied where it is not at its ImageBase, its imports bound to stubs. GetCommandLineA gives the
line, whose terminating NUL is the last mapped byte; Sleep records its count and returns at once;
ExitProcess records its status and ends the run. Any other import, a return from the entry, a
fault or a run that does not end is the run's error.
"""
import struct

import pefile
from unicorn import (UC_ARCH_ARM64, UC_ARCH_X86, UC_HOOK_CODE, UC_MODE_32, UC_MODE_64,
                     UC_MODE_ARM, UC_PROT_EXEC, UC_PROT_READ, UC_PROT_WRITE, Uc, UcError)
from unicorn import arm64_const as arm64
from unicorn import x86_const as x86

PAGE = 0x1000
STUBS = 0x10000
STACK_TOP = 0x200000
STACK_SIZE = 0x40000
TEB = 0x300000
# Nothing is mapped above it (x86 images start at 0x400000).
COMMAND_LINE_END = 0x380000
# Far above any of our programs' own instructions and calls: a run past them is a loop.
INSTRUCTION_LIMIT = 1_000_000
CALL_LIMIT = 16
KNOWN = ("KERNEL32.GetCommandLineA", "KERNEL32.Sleep", "KERNEL32.ExitProcess")


def pages(size):
    return (size + PAGE - 1) // PAGE * PAGE


class Architecture:
    """How a call reaches a stub and how it returns, per machine."""

    def __init__(self, machine):
        self.machine = machine
        if machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]:
            self.uc, self.pointer = Uc(UC_ARCH_X86, UC_MODE_32), 4
            self.pc, self.sp, self.result = x86.UC_X86_REG_EIP, x86.UC_X86_REG_ESP, x86.UC_X86_REG_EAX
        elif machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
            self.uc, self.pointer = Uc(UC_ARCH_X86, UC_MODE_64), 8
            self.pc, self.sp, self.result = x86.UC_X86_REG_RIP, x86.UC_X86_REG_RSP, x86.UC_X86_REG_RAX
        elif machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_ARM64"]:
            self.uc, self.pointer = Uc(UC_ARCH_ARM64, UC_MODE_ARM), 8
            self.pc, self.sp, self.result = (arm64.UC_ARM64_REG_PC, arm64.UC_ARM64_REG_SP,
                                             arm64.UC_ARM64_REG_X0)
        else:
            raise ValueError("machine 0x%x" % machine)

    def read_pointer(self, address):
        return struct.unpack("<Q" if self.pointer == 8 else "<I",
                             self.uc.mem_read(address, self.pointer))[0]

    def start(self, returns_to):
        """The stack and registers at the entry, as if called from RETURNS_TO."""
        uc = self.uc
        if self.machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_ARM64"]:
            uc.reg_write(arm64.UC_ARM64_REG_SP, STACK_TOP)
            uc.reg_write(arm64.UC_ARM64_REG_LR, returns_to)
            # The thread's TEB, which Windows keeps in x18.
            uc.reg_write(arm64.UC_ARM64_REG_X18, TEB)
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

    def argument(self):
        uc = self.uc
        if self.machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_ARM64"]:
            return uc.reg_read(arm64.UC_ARM64_REG_X0) & 0xFFFFFFFF
        if self.pointer == 8:
            return uc.reg_read(x86.UC_X86_REG_RCX) & 0xFFFFFFFF
        return self.read_pointer(uc.reg_read(x86.UC_X86_REG_ESP) + 4)

    def returned(self, result, argument_bytes):
        """Where the stub's caller goes on, after the stub has returned RESULT."""
        uc = self.uc
        uc.reg_write(self.result, result)
        if self.machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_ARM64"]:
            return uc.reg_read(arm64.UC_ARM64_REG_LR)
        sp = uc.reg_read(self.sp)
        back = self.read_pointer(sp)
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
            address = STUBS + 16 * len(stubs)
            name = imported.name.decode() if imported.name else "#%d" % imported.ordinal
            # Named as Wine's relay trace names them: KERNEL32.Sleep.
            stubs[address] = "%s.%s" % (library.dll.decode().upper().removesuffix(".DLL"), name)
            slot = imported.address - pe.OPTIONAL_HEADER.ImageBase
            memory[slot:slot + machine.pointer] = address.to_bytes(machine.pointer, "little")
    returned_from_entry = STUBS + 16 * len(stubs)

    # The headers read-only, each section with its own rights.
    uc.mem_map(base, len(memory), UC_PROT_READ)
    uc.mem_write(base, bytes(memory))
    for section in pe.sections:
        rights = UC_PROT_READ if section.IMAGE_SCN_MEM_READ else 0
        rights |= UC_PROT_WRITE if section.IMAGE_SCN_MEM_WRITE else 0
        rights |= UC_PROT_EXEC if section.IMAGE_SCN_MEM_EXECUTE else 0
        size = pages(max(section.Misc_VirtualSize, section.SizeOfRawData))
        uc.mem_protect(base + section.VirtualAddress, size, rights)
    uc.mem_map(STUBS, pages(returned_from_entry + 16 - STUBS), UC_PROT_READ | UC_PROT_EXEC)
    uc.mem_map(STACK_TOP - STACK_SIZE, STACK_SIZE, UC_PROT_READ | UC_PROT_WRITE)
    uc.mem_map(TEB, PAGE, UC_PROT_READ | UC_PROT_WRITE)
    # The line's NUL is the last mapped byte: a read past it faults.
    line = command_line + b"\0"
    line_at = COMMAND_LINE_END - len(line)
    uc.mem_map(COMMAND_LINE_END - pages(len(line)), pages(len(line)), UC_PROT_READ)
    uc.mem_write(line_at, line)

    calls = []
    state = {"resume": None, "error": None, "ended": False}

    def stub(uc, address, size, user_data):
        uc.emu_stop()
        if address == returned_from_entry:
            state["error"] = "returned from the entry"
            return
        name = stubs.get(address)
        if name not in KNOWN:
            state["error"] = "called %s" % (name or "address 0x%x" % address)
            return
        if name == "KERNEL32.GetCommandLineA":
            calls.append((name, None))
            state["resume"] = machine.returned(line_at, 0)
        elif name == "KERNEL32.Sleep":
            calls.append((name, machine.argument()))
            state["resume"] = machine.returned(0, 4)
        else:
            calls.append((name, machine.argument()))
            state["ended"] = True

    uc.hook_add(UC_HOOK_CODE, stub, begin=STUBS, end=returned_from_entry + 15)
    machine.start(returned_from_entry)
    at = base + pe.OPTIONAL_HEADER.AddressOfEntryPoint
    for _ in range(CALL_LIMIT):
        state["resume"] = None
        try:
            uc.emu_start(at, 0, count=INSTRUCTION_LIMIT)
        except UcError as fault:
            return Run(calls, "%s at 0x%x" % (fault, uc.reg_read(machine.pc)))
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

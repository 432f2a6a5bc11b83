"""A stack walked as Windows walks it, by the image's own unwind data (.pdata, and the records it
points to): the x64 UNWIND_INFO prolog codes, and ARM64's packed unwind data or .xdata codes. Each
frame's caller is found from the function's record alone, as a debugger, an exception or a crash
report finds it; a frame that the record does not describe leads elsewhere.

Only frames stopped at a call are walked (never in a prolog or an epilog): every prolog code has
run. Written from Microsoft's "x64 exception handling" and "ARM64 exception handling" documents.
"""
import struct


class UnwindError(Exception):
    pass


class Image:
    """The loaded image's unwind records: READ(address, size) reads its memory at run time."""

    def __init__(self, pe, base, read):
        self.base = base
        self.read = read
        directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[3]  # IMAGE_DIRECTORY_ENTRY_EXCEPTION
        self.table = pe.get_data(directory.VirtualAddress, directory.Size) if directory.Size else b""

    def u8(self, address):
        return self.read(address, 1)[0]

    def u16(self, address):
        return struct.unpack("<H", self.read(address, 2))[0]

    def u32(self, address):
        return struct.unpack("<I", self.read(address, 4))[0]

    def u64(self, address):
        return struct.unpack("<Q", self.read(address, 8))[0]


class X64(Image):
    """RUNTIME_FUNCTION: BeginAddress, EndAddress, UnwindInfoAddress (RVAs)."""

    def function(self, pc):
        rva = pc - self.base
        for at in range(0, len(self.table) - 11, 12):
            begin, end, info = struct.unpack_from("<III", self.table, at)
            if begin <= rva < end:
                return begin, info
        return None

    def caller(self, pc, sp, registers):
        """The return address and stack pointer of the frame stopped at PC with SP."""
        found = self.function(pc)
        if found is None:
            raise UnwindError("no unwind data for the caller at 0x%x" % pc)
        info = found[1]
        while True:
            sp, chained = self.undo_prolog(self.base + info, sp, registers)
            if chained is None:
                break
            info = chained[2]
        return self.u64(sp), sp + 8

    def undo_prolog(self, info, sp, registers):
        """SP before the prolog of the UNWIND_INFO at INFO, and its chained RUNTIME_FUNCTION."""
        version_flags, _, count, frame = self.read(info, 4)
        version, flags = version_flags & 7, version_flags >> 3
        if version not in (1, 2):
            raise UnwindError("UNWIND_INFO version %d at 0x%x" % (version, info))
        codes = [self.u16(info + 4 + 2 * i) for i in range(count)]
        i = 0
        while i < count:
            operation, operand = (codes[i] >> 8) & 0xF, codes[i] >> 12
            if operation == 0:  # UWOP_PUSH_NONVOL
                registers[operand] = self.u64(sp)
                sp += 8
                i += 1
            elif operation == 2:  # UWOP_ALLOC_SMALL
                sp += operand * 8 + 8
                i += 1
            elif operation == 3:  # UWOP_SET_FPREG: the frame's base was the frame register
                if frame & 0xF not in registers:
                    raise UnwindError("frame register %d unknown" % (frame & 0xF))
                sp = registers[frame & 0xF] - (frame >> 4) * 16
                i += 1
            elif operation == 5:  # UWOP_SAVE_NONVOL_FAR
                registers[operand] = self.u64(sp + (codes[i + 1] | codes[i + 2] << 16))
                i += 3
            elif operation == 6:  # version 2: UWOP_EPILOG; version 1: UWOP_SAVE_XMM
                i += 1 if version == 2 else 2
            elif operation in (7, 9):  # UWOP_SAVE_XMM_FAR, UWOP_SAVE_XMM128_FAR
                i += 3
            elif operation == 8:  # UWOP_SAVE_XMM128
                i += 2
            else:
                # Among them UWOP_ALLOC_LARGE and UWOP_SAVE_NONVOL, which no image or fixture of
                # ours has: a code is read only where a fixture shows it read right.
                raise UnwindError("unwind code %d at 0x%x, for no frame stopped at a call"
                                  % (operation, info))
        if flags & 4:  # UNW_FLAG_CHAININFO: a RUNTIME_FUNCTION follows the (even) codes
            at = info + 4 + 2 * (count + (count & 1))
            return sp, struct.unpack("<III", self.read(at, 12))
        return sp, None


# ARM64's registers as its unwind codes number them: x19 + X, x29 the frame pointer, x30 (lr).
FP, LR = 29, 30


class Arm64(Image):
    """.pdata entries: BeginAddress, then .xdata's RVA (Flag 0) or the packed unwind data."""

    def function(self, pc):
        rva = pc - self.base
        for at in range(0, len(self.table) - 7, 8):
            begin, data = struct.unpack_from("<II", self.table, at)
            flag = data & 3
            if flag == 0:
                length = (self.u32(self.base + data) & 0x3FFFF) * 4
            else:
                length = ((data >> 2) & 0x7FF) * 4
            if begin <= rva < begin + length:
                return data
        return None

    def caller(self, pc, sp, registers):
        data = self.function(pc)
        if data is None:
            raise UnwindError("no unwind data for the caller at 0x%x" % pc)
        if data & 3 == 0:
            sp = self.undo_codes(self.xdata_codes(self.base + data), sp, registers)
        elif data & 3 in (1, 2):
            sp = self.undo_packed(data, sp, registers)
        else:
            raise UnwindError("reserved .pdata flag 3 for 0x%x" % pc)
        if LR not in registers:
            raise UnwindError("the frame at 0x%x saves no return address" % pc)
        return registers.pop(LR), sp

    def xdata_codes(self, at):
        header = self.u32(at)
        epilogs, words = (header >> 22) & 0x1F, (header >> 27) & 0x1F
        at += 4
        if epilogs == 0 and words == 0:
            extended = self.u32(at)
            epilogs, words = extended & 0xFFFF, (extended >> 16) & 0xFF
            at += 4
        if not header >> 21 & 1:  # E: one scope word per epilog before the codes
            at += 4 * epilogs
        return self.read(at, 4 * words)

    def undo_codes(self, codes, sp, registers):
        """SP before the prolog that CODES (in reverse prolog order) describe."""
        i = 0
        while i < len(codes):
            b = codes[i]
            c = codes[i + 1] if i + 1 < len(codes) else 0
            if b < 0x20:  # alloc_s
                sp += (b & 0x1F) * 16
                i += 1
            elif b < 0x40:  # save_r19r20_x
                self.restore(registers, sp, 19, 20)
                sp += (b & 0x1F) * 8
                i += 1
            elif b < 0x80:  # save_fplr
                self.restore(registers, sp + (b & 0x3F) * 8, FP, LR)
                i += 1
            elif b < 0xC0:  # save_fplr_x
                self.restore(registers, sp, FP, LR)
                sp += ((b & 0x3F) + 1) * 8
                i += 1
            elif b < 0xC8:  # alloc_m
                sp += ((b & 7) << 8 | c) * 16
                i += 2
            elif b < 0xCC:  # save_regp
                x = 19 + ((b & 3) << 2 | c >> 6)
                self.restore(registers, sp + (c & 0x3F) * 8, x, x + 1)
                i += 2
            elif b < 0xD0:  # save_regp_x
                x = 19 + ((b & 3) << 2 | c >> 6)
                self.restore(registers, sp, x, x + 1)
                sp += ((c & 0x3F) + 1) * 8
                i += 2
            elif b < 0xD4:  # save_reg
                self.restore(registers, sp + (c & 0x3F) * 8, 19 + ((b & 3) << 2 | c >> 6))
                i += 2
            elif b < 0xD6:  # save_reg_x
                self.restore(registers, sp, 19 + ((b & 1) << 3 | c >> 5))
                sp += ((c & 0x1F) + 1) * 8
                i += 2
            elif b < 0xD8:  # save_lrpair
                self.restore(registers, sp + (c & 0x3F) * 8, 19 + 2 * ((b & 1) << 2 | c >> 6), LR)
                i += 2
            elif b in (0xD8, 0xD9, 0xDC, 0xDD):  # save_fregp, save_freg: no stack pointer moved
                i += 2
            elif b in (0xDA, 0xDB):  # save_fregp_x
                sp += ((c & 0x3F) + 1) * 8
                i += 2
            elif b == 0xDE:  # save_freg_x
                sp += ((c & 0x1F) + 1) * 8
                i += 2
            elif b == 0xE0:  # alloc_l
                sp += (c << 16 | codes[i + 2] << 8 | codes[i + 3]) * 16
                i += 4
            elif b == 0xE1:  # set_fp: the frame's stack pointer was x29
                sp = self.known(registers, FP)
                i += 1
            elif b == 0xE2:  # add_fp
                sp = self.known(registers, FP) - c * 8
                i += 2
            elif b in (0xE3, 0xE6, 0xFC):  # nop, save_next (registers only), pac_sign_lr
                i += 1
            elif b in (0xE4, 0xE5):  # end, end_c
                break
            else:
                raise UnwindError("unwind code 0x%02x, for no frame of ours" % b)
        return sp

    def undo_packed(self, data, sp, registers):
        """The canonical prolog that packed unwind data stands for, undone from its body."""
        reg_f, reg_i = (data >> 13) & 7, (data >> 16) & 0xF
        homes, chained, frame = (data >> 20) & 1, (data >> 21) & 3, ((data >> 23) & 0x1FF) * 16
        # Saved floating registers, homed arguments and a signed return address (CR 2): no image
        # or fixture of ours has them, so none is read until a fixture shows it read right.
        if reg_f or homes or chained == 2:
            raise UnwindError("packed unwind data 0x%08x: RegF %d, H %d, CR %d, for no frame of ours"
                              % (data, reg_f, homes, chained))
        saved = (reg_i * 8 + (8 if chained == 1 else 0) + 15) & ~15
        caller_sp = sp + frame
        area = caller_sp - saved
        for n in range(reg_i):
            self.restore(registers, area + 8 * n, 19 + n)
        if chained == 1:  # lr saved after the integer registers
            self.restore(registers, area + 8 * reg_i, LR)
        elif chained == 3:  # fp and lr saved at the bottom of the frame
            self.restore(registers, sp, FP, LR)
        return caller_sp

    def restore(self, registers, at, *numbers):
        for n, number in enumerate(numbers):
            registers[number] = self.u64(at + 8 * n)

    @staticmethod
    def known(registers, number):
        if number not in registers:
            raise UnwindError("x%d unknown" % number)
        return registers[number]


def walk(image, pc, sp, registers, stop, limit=16):
    """The stack pointer with which the walk from the frame at PC and SP reaches STOP (the
    return address that the entry was started with); fails where a frame does not lead there."""
    for _ in range(limit):
        if pc == stop:
            return sp
        pc, sp = image.caller(pc, sp, registers)
    raise UnwindError("the walk did not reach the entry's caller in %d frames" % limit)

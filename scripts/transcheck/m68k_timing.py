"""Published MC68000 instruction timings (clock periods), by mnemonic and operand modes.

Operand modes are the short names that `parse_operand` in operands.py gives:
  dn an ind postinc predec disp index absw absl pcdisp pcindex imm sr ccr usp reglist

cost() returns an int, a Formula for a data-dependent time (shifts by a register
count), or raises TimingError for a form the 68000 does not have.

The translation's own rules where the published time depends on the data:
  - Bcc (.S and .W) and DBcc are charged their taken time, 10, whether or not they
    branch;
  - MULU/MULS: 38 plus the operand here; the kit and the interpreter add the 2n cycles
    that the source word gives (n its 1 bits, for MULS the bit changes, a 0 below bit 0);
  - DIVU/DIVS their longest time, 140/158 plus the operand (DIVS #imm is 162);
  - Scc on a data register 6 (the time with the condition true).
"""

from __future__ import annotations

from dataclasses import dataclass


class TimingError(Exception):
    pass


@dataclass(frozen=True)
class Formula:
    """base + 2n, n = the count register's value modulo 64."""
    base: int
    count_reg: str

    def __str__(self) -> str:
        return f"{self.base}+2n (n = {self.count_reg.upper()} mod 64)"


MEMORY = {"ind", "postinc", "predec", "disp", "index", "absw", "absl", "pcdisp", "pcindex"}
ALTERABLE_MEMORY = {"ind", "postinc", "predec", "disp", "index", "absw", "absl"}

# Effective-address calculation time: (byte/word, long).
_EA = {
    "dn": (0, 0), "an": (0, 0),
    "ind": (4, 8), "postinc": (4, 8), "predec": (6, 10),
    "disp": (8, 12), "index": (10, 14),
    "absw": (8, 12), "absl": (12, 16),
    "pcdisp": (8, 12), "pcindex": (10, 14),
    "imm": (4, 8),
}

# MOVE destination time (the write): (byte/word, long).
_MOVE_DEST = {
    "dn": (0, 0), "an": (0, 0),
    "ind": (4, 8), "postinc": (4, 8), "predec": (4, 8),
    "disp": (8, 12), "index": (10, 14),
    "absw": (8, 12), "absl": (12, 16),
}

# Control addressing modes: LEA, PEA, JMP, JSR.
_LEA = {"ind": 4, "disp": 8, "index": 12, "absw": 8, "absl": 12, "pcdisp": 8, "pcindex": 12}
_PEA = {"ind": 12, "disp": 16, "index": 20, "absw": 16, "absl": 20, "pcdisp": 16, "pcindex": 20}
_JMP = {"ind": 8, "disp": 10, "index": 14, "absw": 10, "absl": 12, "pcdisp": 10, "pcindex": 14}
_JSR = {"ind": 16, "disp": 18, "index": 22, "absw": 18, "absl": 20, "pcdisp": 18, "pcindex": 22}

# MOVEM base times (the 4n or 8n is added): register to memory / memory to register.
_MOVEM_R2M = {"ind": 8, "predec": 8, "disp": 12, "index": 14, "absw": 12, "absl": 16}
_MOVEM_M2R = {"ind": 12, "postinc": 12, "disp": 16, "index": 18, "absw": 16, "absl": 20,
              "pcdisp": 16, "pcindex": 18}

BRANCH = 10     # Bcc, BRA: taken time, charged whether or not the branch is taken
DBCC = 10       # DBcc: charged the same whether it loops or falls through

CONDITIONS = {"t", "f", "hi", "ls", "cc", "cs", "hs", "lo", "ne", "eq", "vc", "vs",
              "pl", "mi", "ge", "lt", "gt", "le"}


def ea(mode: str, size: str) -> int:
    if mode not in _EA:
        raise TimingError(f"no effective-address time for {mode}")
    return _EA[mode][1 if size == "l" else 0]


def _long(size: str) -> bool:
    return size == "l"


def _bin(name: str, size: str, src: str, dst: str) -> int:
    """ADD, SUB, AND, OR, EOR, CMP (and their A forms) with the operand modes."""
    lng = _long(size)
    if dst == "an":
        if name not in ("add", "sub", "cmp"):
            raise TimingError(f"{name.upper()} to an address register")
        if size == "b":
            raise TimingError("byte operation on an address register")
        if name == "cmp":
            return 6 + ea(src, size)
        if not lng:
            return 8 + ea(src, size)
        return 6 + ea(src, size) + (2 if src in ("dn", "an", "imm") else 0)
    if dst == "dn":
        if name == "eor" and src != "dn":
            raise TimingError("EOR needs a data register source")
        if name == "cmp":
            return (6 if lng else 4) + ea(src, size)
        if not lng:
            return 4 + ea(src, size)
        return 6 + ea(src, size) + (2 if src in ("dn", "an", "imm") else 0)
    if dst in ALTERABLE_MEMORY and src == "dn" and name != "cmp":
        return (12 if lng else 8) + ea(dst, size)
    raise TimingError(f"{name.upper()} {src},{dst}")


def _immediate(name: str, size: str, dst: str) -> int:
    """ADDI, SUBI, ANDI, ORI, EORI, CMPI."""
    lng = _long(size)
    if dst == "dn":
        if name == "cmp":
            return 14 if lng else 8
        return 16 if lng else 8
    if dst in ALTERABLE_MEMORY:
        if name == "cmp":
            return (12 if lng else 8) + ea(dst, size)
        return (20 if lng else 12) + ea(dst, size)
    raise TimingError(f"{name.upper()}I to {dst}")


def _quick(size: str, dst: str) -> int:
    """ADDQ, SUBQ."""
    if dst == "dn":
        return 8 if _long(size) else 4
    if dst == "an":
        if size == "b":
            raise TimingError("ADDQ.B to an address register")
        return 8
    if dst in ALTERABLE_MEMORY:
        return (12 if _long(size) else 8) + ea(dst, size)
    raise TimingError(f"quick operation on {dst}")


def _single(name: str, size: str, dst: str) -> int:
    """CLR, NEG, NEGX, NOT, TST."""
    lng = _long(size)
    if name == "tst":
        if dst in ("dn", "an"):
            return 4
        return 4 + ea(dst, size)
    if dst == "dn":
        return 6 if lng else 4
    if dst in ALTERABLE_MEMORY:
        return (12 if lng else 8) + ea(dst, size)
    raise TimingError(f"{name.upper()} {dst}")


def _bit(name: str, bitsrc: str, dst: str) -> int:
    static = bitsrc == "imm"
    if dst == "dn":
        table = {"btst": (6, 10), "bchg": (8, 12), "bset": (8, 12), "bclr": (10, 14)}
        return table[name][1 if static else 0]
    if dst in MEMORY and (name == "btst" or dst in ALTERABLE_MEMORY):
        if name == "btst":
            return (8 if static else 4) + ea(dst, "b")
        return (12 if static else 8) + ea(dst, "b")
    raise TimingError(f"{name.upper()} on {dst}")


def cost(mn: str, size: str, ops: list[tuple[str, object]]) -> int | Formula:
    """mn: the instruction's root, lower case (move, addi, bne, dbf, ...); size 'b', 'w',
    'l', 's' (short branch) or ''; ops: (mode, detail) per operand, in source order.
    detail is the register name for dn/an, the register count for reglist, the
    immediate's value (or None) for imm."""
    modes = [m for m, _ in ops]

    if mn in ("move", "movea"):
        if len(modes) != 2:
            raise TimingError("MOVE needs two operands")
        src, dst = modes
        if dst == "sr" or dst == "ccr":
            return 12 + ea(src, "w")
        if src == "sr":
            return 6 if dst == "dn" else 8 + ea(dst, "w")
        if src == "usp" or dst == "usp":
            return 4
        if dst not in _MOVE_DEST:
            raise TimingError(f"MOVE to {dst}")
        if dst == "an" and size == "b":
            raise TimingError("MOVEA.B")
        i = 1 if _long(size) else 0
        return 4 + ea(src, size) + _MOVE_DEST[dst][i]
    if mn == "moveq":
        return 4
    if mn == "movem":
        if modes[0] == "reglist":
            n, mem = ops[0][1], modes[1]
            table = _MOVEM_R2M
        else:
            n, mem = ops[1][1], modes[0]
            table = _MOVEM_M2R
        if mem not in table:
            raise TimingError(f"MOVEM with {mem}")
        return table[mem] + (8 if _long(size) else 4) * int(n)
    if mn == "movep":
        return 24 if _long(size) else 16
    if mn == "lea":
        if modes[0] not in _LEA:
            raise TimingError(f"LEA {modes[0]}")
        return _LEA[modes[0]]
    if mn == "pea":
        if modes[0] not in _PEA:
            raise TimingError(f"PEA {modes[0]}")
        return _PEA[modes[0]]
    if mn == "jmp":
        if modes[0] not in _JMP:
            raise TimingError(f"JMP {modes[0]}")
        return _JMP[modes[0]]
    if mn == "jsr":
        if modes[0] not in _JSR:
            raise TimingError(f"JSR {modes[0]}")
        return _JSR[modes[0]]
    if mn == "bsr":
        return 18
    if mn == "bra":
        return BRANCH
    if mn.startswith("b") and mn[1:] in CONDITIONS - {"t", "f"}:
        return BRANCH
    if mn.startswith("db") and (mn[2:] in CONDITIONS or mn == "dbra"):
        return DBCC
    if mn in ("rts",):
        return 16
    if mn in ("rte", "rtr"):
        return 20
    if mn in ("nop", "ext", "swap", "trapv"):
        return 4
    if mn == "exg":
        return 6
    if mn == "link":
        return 16
    if mn == "unlk":
        return 12
    if mn in ("add", "sub", "and", "or", "eor", "cmp", "adda", "suba", "cmpa"):
        base = mn.rstrip("a") if mn.endswith("a") and mn != "cmpa" else mn
        if mn == "cmpa":
            base = "cmp"
        src, dst = modes
        if src == "imm" and dst != "an":
            return _immediate(base, size, dst)
        return _bin(base, size, src, dst)
    if mn in ("addi", "subi", "andi", "ori", "eori", "cmpi"):
        src, dst = modes
        if dst in ("sr", "ccr"):
            return 20
        return _immediate(mn[:-1], size, dst)
    if mn in ("addq", "subq"):
        return _quick(size, modes[1])
    if mn in ("addx", "subx"):
        if modes[0] == "dn":
            return 8 if _long(size) else 4
        return 30 if _long(size) else 18
    if mn in ("abcd", "sbcd"):
        return 6 if modes[0] == "dn" else 18
    if mn == "cmpm":
        return 20 if _long(size) else 12
    if mn in ("clr", "neg", "negx", "not", "tst"):
        return _single(mn, size, modes[0])
    if mn == "nbcd":
        return 6 if modes[0] == "dn" else 8 + ea(modes[0], "b")
    if mn == "tas":
        return 4 if modes[0] == "dn" else 10 + ea(modes[0], "b")
    if mn.startswith("s") and mn[1:] in CONDITIONS:
        return 6 if modes[0] == "dn" else 8 + ea(modes[0], "b")
    if mn in ("asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"):
        if len(modes) == 1:  # memory form: one bit, word only
            if modes[0] not in ALTERABLE_MEMORY:
                raise TimingError(f"memory shift of {modes[0]}")
            return 8 + ea(modes[0], "w")
        base = 8 if _long(size) else 6
        if modes[0] == "imm":
            n = ops[0][1]
            if not isinstance(n, int) or not 1 <= n <= 8:
                raise TimingError("shift count out of 1-8")
            return base + 2 * n
        if modes[0] == "dn":
            return Formula(base, str(ops[0][1]))
        raise TimingError("shift count operand")
    if mn in ("btst", "bset", "bclr", "bchg"):
        return _bit(mn, modes[0], modes[1])
    if mn in ("mulu", "muls"):
        return 38 + ea(modes[0], "w")   # + 2n, the kit's and the interpreter's
    if mn == "divu":
        return 140 + ea(modes[0], "w")
    if mn == "divs":
        return 158 + ea(modes[0], "w")
    if mn == "chk":
        return 10 + ea(modes[0], "w")
    if mn == "trap":
        return 34
    raise TimingError(f"no timing for {mn.upper()}")

"""Assembling routines with binutils' m68k assembler, many a run."""

from __future__ import annotations

import bisect
import os
import re
import struct
import subprocess
import tempfile
from typing import NamedTuple


def _read_elf(path: str) -> tuple[dict[str, int], dict[str, bytes]]:
    """The object's symbols and the bytes of each of its sections, by name."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:4] != b"\x7fELF":
        return {}, {}

    def name_at(table: int, off: int) -> str:
        return data[table + off:data.index(b"\0", table + off)].decode()

    shoff, = struct.unpack_from(">I", data, 0x20)
    shentsize, shnum, shstrndx = struct.unpack_from(">HHH", data, 0x2E)
    secs = [struct.unpack_from(">IIIIIIIIII", data, shoff + i * shentsize) for i in range(shnum)]
    names = secs[shstrndx][4] if shstrndx < len(secs) else 0
    sections = {name_at(names, s[0]): data[s[4]:s[4] + s[5]] for s in secs}
    symbols = {}
    for s in secs:
        if s[1] == 2:   # SHT_SYMTAB
            strtab = secs[s[6]][4]
            for k in range(s[5] // 16):
                name_off, value = struct.unpack_from(">II", data, s[4] + k * 16)
                symbols[name_at(strtab, name_off)] = value
    return symbols, sections


class Assembled(NamedTuple):
    symbols: dict[str, int]            # by the piece's own names; empty: no object
    messages: list[tuple[int, str]]    # (the piece's own line number, message)
    code: bytes                        # the piece's bytes, from its start


# A piece's symbols are the checker's own names, all `__x` (__base, __i3, __L_l_loop, ...);
# in a run they are `__<k>_x`.
_OWN_SYMBOL = re.compile(r"\b__(?=\w)")
_PIECE_SYMBOL = re.compile(r"__(\d+)_(\w*)")


class Assembler:
    """binutils' m68k assembler, run over many pieces of source at once (a piece is one
    routine's code). Each piece goes in a section of its own, so that its addresses, and
    its `.org`, count from its own start; in the run its symbols `__x` are named
    `__<k>_x`, k the piece's number, so that pieces cannot clash, and they come back
    under their own names. The assembler's error and warning lines come back to the
    piece they are in, by its own line numbers (its first line is 1)."""

    def __init__(self, exe: str):
        self.exe = exe

    def run(self, pieces: list[str]) -> list[Assembled]:
        if not pieces:
            return []
        parts, starts, line = [], [], 1
        for k, piece in enumerate(pieces):
            assert piece.endswith("\n")
            starts.append(line)   # the line of the piece's .section; its own line 1 is next
            parts.append(f'.section .text.{k},"ax"\n' + _OWN_SYMBOL.sub(f"__{k}_", piece))
            line += 1 + piece.count("\n")
        with tempfile.TemporaryDirectory(prefix="transcheck-") as tmp:
            src, obj = os.path.join(tmp, "batch.s"), os.path.join(tmp, "batch.o")
            with open(src, "w") as fh:
                fh.write("".join(parts))
            p = subprocess.run([self.exe, "-Z", "-m68000", "--register-prefix-optional",
                                "--disp-size-default-16", "-o", obj, src],
                               capture_output=True, text=True)
            symbols, sections = _read_elf(obj) if os.path.exists(obj) else ({}, {})
        out = [Assembled({}, [], sections.get(f".text.{k}", b"")) for k in range(len(pieces))]
        for name, value in symbols.items():
            m = _PIECE_SYMBOL.fullmatch(name)
            if m:
                out[int(m.group(1))].symbols["__" + m.group(2)] = value
        for text in p.stderr.splitlines():
            m = re.match(r"^.*?\.s:(\d+): (Error|Warning): (.*)$", text)
            if m:
                ln = int(m.group(1))
                k = bisect.bisect_right(starts, ln) - 1
                what = re.sub(rf"\b__{k}_", "__", m.group(3))   # a statement it quotes
                out[k].messages.append((ln - starts[k], m.group(2) + ": " + what))
        return out


# Routine entries a run of the assembler takes. Starting the assembler costs about as much
# as assembling a few dozen routines: the game's 1,930 take eight runs (and asmimage.py
# has about as many batches to spread over its jobs).
BATCH = 250

"""The cycle rules: each kit call's cycles are its instruction's published 68000 time, and
a `charge(n)` of the port's own is the time of the instructions it stands for."""

from __future__ import annotations

import re

import m68k_timing as timing
import pins
from expr import Unresolved
from operands import Emitted, Resolver, cpp_value, emit, shift_formula_base
from report import Finding
from sources import BRANCHES, Function, Item, parse_insn


def charge_faults(ck, funcs: list[Function]) -> list[Finding]:
    """A `charge(n);` of the port's own stands for instructions of the game that it
    leaves out and says which, beside it: `// stands for: CLR.B $3D(A0); ...`; n is
    their published time."""
    out = []
    for f in funcs:
        addr = f.addrs[0] if f.addrs else None
        for st in f.body:
            m = re.fullmatch(r"charge\((.*)\);", st.code or "")
            if not m:
                continue
            said = next((re.sub(r"\s*\((?:native|widened) only, not in the game:.*$", "",
                                mm.group(1)) for c in st.comments
                         for mm in [re.search(r"stands for:\s*(.+)$", c)] if mm), None)
            if said is None:
                out.append(Finding(f.file, st.line, f.name, addr,
                                   f"`{st.code}` says nothing of what it charges for: "
                                   "`// stands for: <the game's instructions>; ...`"))
                continue
            total, why = 0, None
            for text in (t.strip() for t in said.split(";") if t.strip()):
                ins = parse_insn(text)
                if ins is None:
                    why = f"`{text}` is no instruction"
                    break
                res = Resolver(ck.syms, set(), "__c")
                try:
                    em = emit(ins, res, [], None)
                    cost = timing.cost(em.mn, em.size, [(o.mode, o.detail) for o in em.ops
                                                        if o.mode != "branch"]
                                       if em.mn not in BRANCHES else [])
                except (Unresolved, timing.TimingError) as e:
                    why = f"`{text}`: {e}"
                    break
                if res.unresolved:
                    why = f"`{text}`: cannot resolve '{res.unresolved[0]}'"
                    break
                if not isinstance(cost, int):
                    why = f"`{text}` has no fixed time ({cost})"
                    break
                ck.uses += [pins.Use(f.file, st.line, f.name, addr, n) for n in res.used]
                total += cost
            if why is None:
                try:
                    got = cpp_value(m.group(1), ck.syms, None)
                except Unresolved:
                    why = f"`{m.group(1)}` is no constant"
                else:
                    if got != total:
                        why = (f"charges {got}, the published time of what it stands for "
                               f"is {total}")
            if why:
                out.append(Finding(f.file, st.line, f.name, addr, f"`{st.code}`: {why}"))
    return out


def cycle_faults(ck, f, entry, it: Item, em: Emitted, file_text) -> None:
    if it.cycles is None:
        return
    try:
        want = timing.cost(em.mn, em.size,
                           [(o.mode, o.detail) for o in em.ops if o.mode != "branch"]
                           if em.mn not in BRANCHES else [])
    except timing.TimingError as e:
        ck.report(f, it.line, entry, f"{it.insn.text.split()[0]}: {e}")
        return
    label = " ".join(it.insn.text.split()[:2])
    if isinstance(want, timing.Formula):
        got = shift_formula_base(str(it.cycles), file_text)
        if got is None:
            ck.report(f, it.line, entry,
                      f"{label}: cycles expected {want}, found '{it.cycles}'")
        elif got != (want.base, want.count_reg):
            ck.report(f, it.line, entry,
                      f"{label}: cycles expected {want}, found {got[0]}+2n "
                      f"(n = {got[1].upper()})")
        return
    try:
        got = cpp_value(str(it.cycles), ck.syms, it.binding)
    except Unresolved:
        ck.report(f, it.line, entry, f"{label}: cycles '{it.cycles}' not a constant")
        return
    if got != want:
        ck.report(f, it.line, entry, f"{label}: cycles expected {want}, found {got}")

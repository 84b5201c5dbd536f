"""The layout rules: labels land at their addresses, calls name their site and return,
branches reach their targets and go where the C++ goes, hooks stand where they say, and
a routine ends where the next entry or its marker says."""

from __future__ import annotations

import re

from expr import Unresolved
from operands import Emitted, cpp_value
from sources import BRANCHES, Item


def return_target_faults(ck, f, entry, items, emitted, addr_of) -> None:
    """`if (beq()) return rts();` stands for a branch to that return only: the
    comment's target holds the same instruction."""
    at = {addr_of.get(f"__i{i}"): items[i] for i in emitted}
    for idx, em in emitted.items():
        it = items[idx]
        if not (it.native and it.native[0] == "return"):
            continue
        tgt = None
        for o in em.ops:
            if o.target and o.target[0] == "label":
                tgt = addr_of.get(f"__L_{o.target[1]}")
            elif o.target and o.target[0] == "addr":
                tgt = o.target[1]
        there = at.get(tgt)
        if tgt is not None and (there is None or there.fn != it.native[1]):
            ck.report(f, it.line, entry,
                      f"{it.insn.text.split()[0]}: the code returns ({it.native[1]}()), the "
                      f"comment branches to ${tgt:06X}, which holds no "
                      f"{it.native[1].upper()}")


def target_faults(ck, f, entry, it: Item, em: Emitted, here, addr_of) -> None:
    targets = [o for o in em.ops if o.target is not None]
    if not targets:
        return
    op = targets[-1]
    kind, v = op.target
    tgt = None
    if kind == "addr":
        tgt = v
    elif kind == "label":
        tgt = addr_of.get(f"__L_{v}")
    elif kind == "here":
        tgt = here
    if tgt is None:
        return
    name = it.insn.text.split()[0]
    if em.mn in BRANCHES or em.mn.startswith("db"):
        disp = tgt - (here + 2)
        short = em.mn in BRANCHES and it.insn.size == "s"
        if short and (disp < -128 or disp > 127):
            ck.report(f, it.line, entry,
                      f"{name} to ${tgt:06X}: out of a short branch's reach "
                      f"(displacement {disp}); the form needs .W")
        elif short and disp == 0:
            ck.report(f, it.line, entry,
                      f"{name} to the next instruction: a short branch cannot do that")
        elif disp < -32768 or disp > 32767:
            ck.report(f, it.line, entry, f"{name} to ${tgt:06X}: out of reach")
    elif op.mode == "pcindex":
        disp = tgt - (here + 2)
        if disp < -128 or disp > 127:
            ck.report(f, it.line, entry,
                      f"{name}: ${tgt:06X} out of reach of d8(PC,Xn) (displacement {disp})")
    elif op.mode == "pcdisp":
        disp = tgt - (here + 2)
        if disp < -32768 or disp > 32767:
            ck.report(f, it.line, entry, f"{name}: ${tgt:06X} out of reach of d16(PC)")
    # The C++ control flow must go where the comment says.
    native = it.native
    cpp = None
    if native and native[0] == "label":
        cpp = addr_of.get(f"__L_{native[1]}")
    elif native and native[0] == "addr":
        try:
            cpp = cpp_value(native[1], ck.syms, it.binding)
        except Unresolved:
            ck.report(f, it.line, entry, f"target '{native[1]}' does not resolve")
    elif it.call:
        try:
            cpp = cpp_value(it.call[0], ck.syms, it.binding)
        except Unresolved:
            cpp = None
    if cpp is not None and cpp != tgt and not (em.mn in ("jsr", "jmp") and
                                                op.mode == "pcindex"):
        ck.report(f, it.line, entry,
                  f"{name}: the comment's target is ${tgt:06X}, the code goes to ${cpp:06X}")


def end_faults(ck, f, entry, items, end, inside) -> None:
    nxt, nxt_name = ck.next_boundary(entry, inside)
    # A short tail (a marker in the header or after the closing brace) starts where
    # the code ends.
    for ln, first in f.short_from.items():
        if (ln < f.line or ln > max([f.line] + [b.line for b in f.body])) and first != end:
            ck.report(f, ln, entry,
                      f"the code ends at ${end:06X}, its short-by marker names ${first:06X}")
    end += f.short_by
    # A fall-through must reach the end.
    for it in items:
        if it.kind == "fallthrough":
            try:
                v = cpp_value(it.native[1], ck.syms, it.binding)
            except Unresolved:
                ck.report(f, it.line, entry, f"tail target '{it.native[1]}' does not resolve")
                continue
            if v != end:
                ck.report(f, it.line, entry,
                          f"falls into ${v:06X}, but the code ends at ${end:06X}")
    markers = f.end_markers
    # With several entries, the marker's address belongs to the nearest one below it.
    exact = sorted(a for _k, a, _l in markers if a is not None and entry < a)
    if exact:
        if end != exact[0]:
            ck.report(f, f.line, entry,
                      f"ends at ${end:06X}, its comment says ${exact[0]:06X}")
        return
    loose = [k for k, a, _l in markers if a is None]
    if nxt is None:
        return
    if end > nxt:
        ck.report(f, f.line, entry,
                  f"runs {end - nxt} bytes past the next entry {nxt_name} at ${nxt:06X} "
                  f"(ends at ${end:06X})")
    elif end < nxt and not loose:
        ck.report(f, f.line, entry,
                  f"ends at ${end:06X}, {nxt - end} bytes short of the next entry "
                  f"{nxt_name} at ${nxt:06X}")


def gap_faults(ck, f, entry, gaps, addr_of) -> None:
    """Where the code before a gap (`followed by:` inside the routine, `short by N bytes`
    between two instructions) ends: where its comment says, and N bytes before the label
    after it."""
    for g, gidx, lab in gaps:
        start = addr_of.get(f"__G{gidx}")
        if g.label_addr is not None and start != g.label_addr:
            ck.report(f, g.line, entry,
                      f"code before the {g.name} ends at ${start:06X}, its comment "
                      f"says ${g.label_addr:06X}")
        short = re.fullmatch(r"short by (\d+) bytes", g.name)
        named = f.short_from.get(g.line)
        if short and named is not None and start is not None and named != start:
            ck.report(f, g.line, entry,
                      f"code before the {g.name} ends at ${start:06X}, its comment "
                      f"names ${named:06X}")
        if short and lab.label_addr is not None and start is not None and \
                start + int(short.group(1)) != lab.label_addr:
            ck.report(f, g.line, entry,
                      f"code before the {g.name} ends at ${start:06X}, "
                      f"{lab.name} is at ${lab.label_addr:06X}")
        if lab.label_addr is not None and start is not None and start > lab.label_addr:
            ck.report(f, g.line, entry,
                      f"code before the {g.name} runs to ${start:06X}, past "
                      f"{lab.name} at ${lab.label_addr:06X}")


def label_faults(ck, f, entry, items, addr_of) -> None:
    """Each label lands at its address, a helper's at its bytes from the helper's start."""
    for it in items:
        if it.kind == "label" and it.helper_start and it.helper_offset is not None:
            a, b = addr_of.get(f"__L_{it.name}"), addr_of.get(f"__L_{it.helper_start}")
            if a is not None and b is not None and a - b != it.helper_offset:
                ck.report(f, it.line, entry,
                          f"label {it.name.split('_', 1)[1]}: expected at +${it.helper_offset:X} "
                          f"in its helper, the instructions put it at +${a - b:X}")
        if it.kind == "label" and it.label_addr is not None:
            a = addr_of.get(f"__L_{it.name}")
            if a != it.label_addr:
                ck.report(f, it.line, entry,
                          f"label {it.name}: expected at ${it.label_addr:06X}, "
                          f"the instructions put it at ${a:06X}")


def call_faults(ck, f, entry, it, here, after) -> None:
    """A call's `site` is the call instruction's address and `ret` the next one's."""
    if it.call:
        for what, expr, want in (("site", it.call[1], here),
                                 ("ret", it.call[2], after)):
            try:
                v = cpp_value(expr, ck.syms, it.binding)
            except Unresolved:
                ck.report(f, it.line, entry, f"call {what} '{expr}' does not resolve")
                continue
            if v != want:
                ck.report(f, it.line, entry,
                          f"{it.insn.text.split()[0]}: call {what} expected ${want:06X}, "
                          f"found ${v:06X}")


def hook_faults(ck, f, entry, items, order, at, end) -> None:
    """A hook point is the address of the instruction right after the hook (the end,
    after the last one)."""
    for k, it in enumerate(items):
        if it.kind == "hook" and it.args:
            after = next((i for i in order if i > k), None)
            want = at(after) if after is not None else end
            try:
                v = cpp_value(it.args[0], ck.syms, it.binding)
            except Unresolved:
                ck.report(f, it.line, entry, f"hook point '{it.args[0]}' does not resolve")
                continue
            if v != want:
                ck.report(f, it.line, entry,
                          f"hook point ${v:06X} is not where the hook stands: the "
                          f"instruction after it is at ${want:06X}")

"""Checking one routine entry: its items written out, assembled, and the rules run on the
result."""

from __future__ import annotations

import bisect
import os
import re
from dataclasses import dataclass

import pins
from assemble import Assembled, Assembler
from expr import Unresolved
from items import expand, function_items
from operands import Emitted, Resolver, cpp_value, emit
from report import Finding
from rules_cycles import cycle_faults
from rules_departures import marked_operands, unwidened, width_names
from rules_forms import FormCheck, argument_faults
from rules_helpers import with_faults
from rules_layout import (
    call_faults, end_faults, gap_faults, hook_faults, label_faults, return_target_faults,
    target_faults)
from rules_statements import dynamic_target_fault, label_fault, statement_rule_faults, target_fault
from sources import BRANCHES, Function, Item, KitFn
from symbols import Symbols


@dataclass
class Job:
    """One entry of a routine to check, with its file's helpers and text."""
    f: Function
    entry: int
    helpers: dict[str, Function]
    file_text: str


def file_jobs(funcs: list[Function], file_text: str) -> list[Job]:
    """Every entry of a file's routines; its functions without an address are helpers."""
    helpers = {f.name: f for f in funcs if not f.addrs}
    return [Job(f, entry, helpers, file_text) for f in funcs for entry in f.addrs]


@dataclass
class Checked:
    findings: list[Finding]   # the entry's own
    # Once the layout is checked: the code's bytes from the entry, and (start, end, item)
    # per instruction, by 68000 address (the code image, asmimage.py).
    code: tuple[bytes, list[tuple[int, int, Item]]] | None


@dataclass
class _Prepared:
    """A routine entry written out for the assembler, with what its checks need after."""
    job: Job
    items: list[Item]
    source: str
    line_item: dict[int, int]    # source line -> index in items
    emitted: dict[int, Emitted]
    gaps: list[tuple[Item, int, Item]]
    bad_layout: bool
    findings: list[Finding]      # found while writing the source
    skipped: str | None = None   # why the routine has nothing to check


_STOPS = {"rts", "rte", "rtr", "jmp", "jmp_dyn", "tail", "bra"}


def _on_native_path(items: list[Item], k: int) -> bool:
    """Whether item k stands where the game's code does not run: after labels that no
    instruction names, behind code that does not run on."""
    named = {o for it in items if it.insn is not None for o in it.insn.operands}
    j = k - 1
    labels = []
    while j >= 0 and items[j].kind == "label":
        labels.append(items[j])
        j -= 1
    if not labels or any(lab.name in named or lab.label_addr is not None for lab in labels):
        return False
    prev = items[j] if j >= 0 else None
    return prev is not None and (prev.kind in ("return", "goto", "fallthrough", "routine_jump")
                                 or prev.kind == "insn" and prev.fn in _STOPS)


class Checker:
    def __init__(self, kit: dict[str, KitFn], syms: Symbols, assembler: Assembler):
        self.kit = kit
        self.syms = syms
        self.asm = assembler
        self.findings: list[Finding] = []
        self._entry_addrs = sorted(syms.entries)
        self.checked = 0   # routine entries
        self.skipped: list[tuple[Function | None, int, str]] = []   # (routine, entry, why)
        self.uses: list[pins.Use] = []   # each name an instruction comment takes a value from

    def report(self, f: Function, line: int, addr, what: str) -> None:
        self.findings.append(Finding(f.file, line, f.name, addr, what))

    def check_routines(self, jobs: list[Job]) -> list[Checked]:
        """Checks the jobs with one assembler run. Each job's findings are added, and
        given back, in the order a job-by-job check gives them."""
        prepared = [self._prepare(job) for job in jobs]
        out = []
        for p, got in zip(prepared, self.asm.run([p.source for p in prepared])):
            if p.skipped:
                self.skipped.append((p.job.f, p.job.entry, p.skipped))
            else:
                self.checked += 1
            start = len(self.findings)
            self.findings += p.findings
            code = self._finish(p, got)
            out.append(Checked(self.findings[start:], code))
        return out

    def next_boundary(self, entry: int, inside: set[int]) -> tuple[int | None, str]:
        for a in self._entry_addrs[bisect.bisect_right(self._entry_addrs, entry):]:
            if a not in inside:
                return a, self.syms.entries[a]
        return None, ""

    def _prepare(self, job: Job) -> _Prepared:
        f, entry, helpers = job.f, job.entry, job.helpers
        found: list[Finding] = []

        def report(line: int, what: str) -> None:
            found.append(Finding(f.file, line, f.name, entry, what))

        items = function_items(f, self.kit, helpers)
        if entry == f.addrs[0]:
            for ln, why in self._statement_faults(f, items, helpers):
                report(ln, why)
        items, _ = expand(items, self.kit, helpers, self.syms)
        self._item_faults(items)
        skipped = None
        if any(it.kind == "native_body" for it in items) and not any(
                it.kind == "insn" for it in items):
            items = []
            skipped = "its body is the kit's wait_for_vint(): no 68000 instruction to compare"
        for ln, why in (f.marker_errors if entry == f.addrs[0] else []):
            report(ln, why)
        labels = {it.name for it in items if it.kind == "label"}
        widths = width_names(f).union(*(width_names(h) for h in helpers.values()))
        # Labels a branch comment names but no C++ label defines stay unresolved.
        imm: list[int] = []
        lines: list[str] = ["__base:"]
        line_item: dict[int, int] = {}
        emitted: dict[int, Emitted] = {}
        bad_layout = False
        gap = None
        gaps = []
        for idx, it in enumerate(items):
            for e in it.errors:
                report(it.line, e)
            if it.kind == "gap":
                if any(x.kind == "insn" for x in items[idx + 1:]):
                    gap = it
                    lines.append(f"__G{idx}:")
                continue
            if it.kind == "departure":
                lines.append(f"__D{idx}:")
                continue
            if it.kind == "label":
                if gap is not None:
                    if it.label_addr is None:
                        report(it.line, f"label {it.name} after '{gap.name}' needs its address "
                                        f"(`{it.name}:  // $XXXXXX`)")
                        bad_layout = True
                    elif it.label_addr < entry:
                        bad_layout = True
                    else:
                        lines.append(f"\t.org {it.label_addr - entry}")
                    gaps.append((gap, items.index(gap), it))
                    gap = None
                lines.append(f"__L_{it.name}:")
                continue
            if it.kind != "insn" or it.insn is None:
                continue
            prefer = None
            for src in ([it.native[1]] if it.native and it.native[0] == "addr" else []) + \
                    ([it.call[0]] if it.call else []):
                try:
                    prefer = cpp_value(src, self.syms, it.binding)
                except Unresolved:
                    pass
            res = Resolver(self.syms, labels, f"__i{idx}", prefer)
            res.values = it.comment_binding
            call_target = None
            if it.call:
                try:
                    call_target = cpp_value(it.call[0], self.syms, it.binding)
                except Unresolved:
                    call_target = None
            kf = self.kit.get(it.fn)
            if kf is not None and it.fn:
                widened = it.marked and it.marker.startswith("widened only")
                form = FormCheck(self.syms, unwidened(it, widths) if widened else it,
                                 job.file_text)
                why = form.check(kf)
                if why and widened:   # the game's operands when the screen is not widened
                    why += " when the screen is not widened (width 0)"
                elif why and it.marked:
                    why = marked_operands(it, form.bad_operands, why, form.addresses)
                if why:
                    report(it.line, f"{it.insn.text.split()[0]}: {why}")
            try:
                em = emit(it.insn, res, imm, call_target)
            except Unresolved as u:
                res.unresolved.append(u.name)
                em = None
            for name in dict.fromkeys(res.unresolved):
                report(it.line, f"{it.insn.text.split()[0]}: cannot resolve '{name}'")
            self.uses += [pins.Use(f.file, it.line, f.name, entry, n) for n in res.used]
            if em is None:
                bad_layout = True
                continue
            lines.append(f"__i{idx}:")
            line_item[len(lines) + 1] = idx
            lines.append("\t" + em.asm)
            lines.append(f"__e{idx}:")
            emitted[idx] = em
        lines.append("__end:")
        addr_syms = set()
        for em in emitted.values():
            for o in em.ops:
                if o.target and o.target[0] == "addr":
                    addr_syms.add(o.target[1])
        for a in sorted(addr_syms):
            lines.append(f"\t.set __a_{a:06X}, __base + ({a} - {entry})")
        for k, v in enumerate(imm):
            lines.append(f"\t.set __v{k}, {v}")
        return _Prepared(job, items, "\n".join(lines) + "\n", line_item, emitted, gaps,
                         bad_layout, found, skipped)

    def _statement_faults(self, f: Function, items: list[Item], helpers) -> list[tuple[int, str]]:
        """The statement rules of a routine and of the helpers it calls (once each), and
        what the helper calls' arguments hold."""
        out = statement_rule_faults(f)
        seen = {f.name}
        todo = [items]
        while todo:
            for it in todo.pop():
                if it.kind != "helper":
                    continue
                out += [(it.line, w) for w in argument_faults(it.helper.name, it.args,
                                                              self.syms.functions)]
                out += [(it.line, w) for w in with_faults(self.syms, it)]
                if it.helper.name not in seen:
                    seen.add(it.helper.name)
                    out += statement_rule_faults(it.helper)
                    todo.append(function_items(it.helper, self.kit, helpers))
        return out

    def _item_faults(self, items: list[Item]) -> None:
        """Adds to the items' errors what a kit call's arguments hold that the check cannot
        read, a branch or call without its target, and a label without its address."""
        waits = any(it.kind == "insn" for it in items)
        for k, it in enumerate(items):
            if it.kind == "native_body" and waits:   # a helper's wait_for_vint(), inlined
                it.errors.append("wait_for_vint() stands only as the whole body of the wait routine")
            if it.kind == "insn" and it.fn in self.kit:
                kf = self.kit[it.fn]
                it.errors += argument_faults(it.fn, it.args, self.syms.functions,
                                             kf.has_cycles and len(it.args) == kf.arity,
                                             it.marked)
            if it.kind == "insn":
                for why in (target_fault(it), dynamic_target_fault(it)):
                    if why:
                        it.errors.append(why)
            if it.kind == "label" and it.binding is None and not re.match(r"h\d+_", it.name):
                nxt = next((j for j in range(k, len(items)) if items[j].kind != "label"),
                           len(items))
                why = label_fault(it) if not _on_native_path(items, nxt) else None
                if why:
                    it.errors.append(why)
            if it.kind == "label" and it.helper_start and it.helper_offset is None:
                it.errors.append(f"label {it.name.split('_', 1)[1]} of a helper has no offset: "
                                 f"`{it.name.split('_', 1)[1]}:  // +$N` (its bytes from the "
                                 "helper's first instruction)")

    def _finish(self, p: _Prepared, got: Assembled) -> tuple[bytes, list] | None:
        f, entry, items, emitted = p.job.f, p.job.entry, p.items, p.emitted
        syms, source, bad_layout = got.symbols, p.source, p.bad_layout
        if os.environ.get("TRANSCHECK_DUMP") == f.name:   # a debugging aid: the listing
            base = syms.get("__base", 0)
            for ln in source.split("\n"):
                lab = ln.rstrip(":")
                if ln.endswith(":") and lab in syms:
                    print(f"${entry + syms[lab] - base:06X} {lab}")
                else:
                    print("        " + ln)
        if not syms:
            self.report(f, f.line, entry, "the assembler produced no object")
            return None
        addr_of = {}
        for name, v in syms.items():
            addr_of[name] = entry + v - syms.get("__base", 0)
        branch_lines = set()
        for idx, em in emitted.items():
            if em.mn in BRANCHES or em.mn.startswith("db") or \
                    any(o.mode in ("pcdisp", "pcindex") for o in em.ops):
                branch_lines.add(idx)
        for ln, msg in got.messages:
            idx = p.line_item.get(ln)
            if idx is not None and idx in branch_lines and ("out of range" in msg or
                                                            "too large" in msg or
                                                            "invalid byte branch" in msg):
                continue   # reach is checked below with the addresses
            it = items[idx] if idx is not None else None
            self.report(f, it.line if it else f.line, entry,
                        f"{(it.insn.text if it and it.insn else 'assembly')}: {msg}")
            if "ignored" in msg:
                bad_layout = True
        if not bad_layout:
            gap_faults(self, f, entry, p.gaps, addr_of)
        self._checks(f, entry, items, emitted, addr_of, bad_layout, p.job.file_text)
        if bad_layout:
            return None
        spans = [(addr_of[f"__i{i}"], addr_of[f"__e{i}"], items[i]) for i in sorted(emitted)]
        # A departure from the game's code stands where the next instruction starts; one on
        # a path of the port's own (after the code stopped, behind a label that only a
        # departure's goto reaches) is part of that departure and has no place of its own.
        spans += [(addr_of[f"__D{i}"], addr_of[f"__D{i}"], it) for i, it in enumerate(items)
                  if it.kind == "departure" and f"__D{i}" in addr_of
                  and not _on_native_path(items, i)]
        return got.code, spans

    def _checks(self, f, entry, items, emitted, addr_of, bad_layout, file_text) -> None:
        def at(idx):
            return addr_of.get(f"__i{idx}")

        order = sorted(emitted)
        end = addr_of.get("__end")
        next_addr = {}
        for k, idx in enumerate(order):
            next_addr[idx] = at(order[k + 1]) if k + 1 < len(order) else end

        inside = {entry}
        for it in items:
            if it.kind in ("label", "gap") and it.label_addr is not None and \
                    (it.kind == "gap" or end is None or it.label_addr < end):
                inside.add(it.label_addr)   # a table inside the routine is no boundary
            if it.kind == "hook" and it.args:
                try:
                    inside.add(cpp_value(it.args[0], self.syms, it.binding))
                except Unresolved:
                    pass
        # Cycles (independent of the layout).
        for idx, em in emitted.items():
            cycle_faults(self, f, entry, items[idx], em, file_text)
        if bad_layout:
            self.report(f, f.line, entry, "layout not checked: an instruction did not assemble")
            return
        label_faults(self, f, entry, items, addr_of)
        for idx, em in emitted.items():   # calls, branch reach, comment and C++ targets
            it = items[idx]
            call_faults(self, f, entry, it, at(idx), next_addr[idx])
            target_faults(self, f, entry, it, em, at(idx), addr_of)
        return_target_faults(self, f, entry, items, emitted, addr_of)
        hook_faults(self, f, entry, items, order, at, end)
        end_faults(self, f, entry, items, end, inside)

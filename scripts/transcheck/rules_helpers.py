"""Helpers read as routines are: one whose instructions no unmarked statement reads is
refused, and a helper call's comment gives the values its instruction comments take."""

from __future__ import annotations

import re

from expr import Unresolved, eval_expr, split_args
from items import function_items
from operands import cpp_value
from report import Finding
from sources import Function, Item, KitFn, parse_insn
from symbols import Symbols


def helper_findings(funcs: list[Function], kit: dict[str, KitFn]) -> list[Finding]:
    """A file's helpers read as its routines are. The check reads a helper's instructions
    where an unmarked statement calls it; one that holds instruction comments but no
    unmarked statement calls (never called, or called only under a departure marker) has
    instructions that nothing reads: refused, and its statements are held to a routine's
    rules on their own. A helper's markers are held to a routine's rules too."""
    helpers = {f.name: f for f in funcs if not f.addrs}
    if not helpers or not any(f.addrs for f in funcs):
        return []
    out: list[Finding] = []
    read: set[str] = set()

    def walk(items: list[Item]) -> None:
        for it in items:
            if it.kind == "helper" and it.helper.name not in read:
                read.add(it.helper.name)
                walk(function_items(it.helper, kit, helpers))

    for f in funcs:
        if f.addrs:
            walk(function_items(f, kit, helpers))
    for h in helpers.values():
        for ln, why in h.marker_errors:
            out.append(Finding(h.file, ln, h.name, None, why))
        if h.name in read:
            continue
        insns = [st for st in h.body if any(parse_insn(c) for c in st.comments)]
        if not insns:
            continue   # the port's own code: no instruction of the game to read
        out.append(Finding(h.file, h.line, h.name, None,
                           "a helper with instruction comments that no unmarked statement "
                           "calls: its instructions are read nowhere (its calls go unmarked, "
                           "the departure marked inside it)"))
        for it in function_items(h, kit, helpers):
            for e in it.errors:
                out.append(Finding(h.file, it.line, h.name, None, e))
    return out


def _lookup(syms: Symbols, name: str):
    try:
        return syms.lookup(name)
    except Unresolved:
        return None


def with_faults(syms: Symbols, it: Item) -> list[str]:
    """A helper call gives, in its comment, the value of each parameter that the
    helper's instruction comments take, and its argument is that value."""
    h = it.helper
    params = [p.split()[-1].lstrip("&*") for p in split_args(h.params)] \
        if h.params.strip() else []
    named = set()
    for st in h.body:
        for c in st.comments:
            ins = parse_insn(c)
            for op in (ins.operands if ins else []):
                named |= set(re.findall(r"\b([A-Za-z_]\w*)", op))
    given = it.with_values or {}
    out = []
    for p in given:
        if p not in params:
            out.append(f"{h.name}() has no parameter `{p}` (its comment's `with {p} = ...`)")
    for p, arg in zip(params, it.args):
        if p not in named:
            continue
        if p not in given:
            out.append(f"{h.name}()'s instruction comments take `{p}` from its call: the "
                       f"call's comment gives it (`// with {p} = <value>`)")
            continue
        want, got = given[p].strip(), arg.strip()
        if re.fullmatch(r"[A-Za-z_]\w*", want) and isinstance(_lookup(syms, want), dict):
            if got != want:
                out.append(f"`{got}` is not the comment's {p} = {want}")
            continue
        try:
            a = cpp_value(got, syms, None)
        except Unresolved:
            out.append(f"`{got}` cannot be evaluated: it matches no value (the comment's "
                       f"{p} = {want})")
            continue
        try:
            b = eval_expr(want, syms.number)
        except Unresolved as u:
            out.append(f"the comment's {p} = {want}: cannot resolve '{u.name}'")
            continue
        if (a - b) & 0xFFFFFFFF:
            out.append(f"`{got}` is not the comment's {p} = {want}")
    return out

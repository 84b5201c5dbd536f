"""The rules a departure from the game's code is held to: its `changes:` list against
what its code does, and the operands a marked kit call changes."""

from __future__ import annotations

import re

from changes import _CHANGE_MEMORY, departure_changes, parse_changes
from expr import Unresolved, eval_expr
from operands import _REG, reg_name
from sources import BRANCH_FNS, CALL_FNS, DB_FNS, Function, Item


_SIZE_BYTES = {"b": 1, "w": 2, "l": 4}


def _operand_covered(op: str, items: list[str], written: bool, addrs: list[int] = (),
                     size: int = 2) -> bool:
    """A register of the operand is named, or the operand is memory the instruction
    writes and a memory range is named: one that holds each of its addresses that
    evaluates (`addrs`, `size` bytes from each)."""
    regs = {reg_name(r).upper() for r in re.findall(r"\b([DAda][0-7]|SP|sp)\b", op)}
    if regs & set(items):
        return True
    memory = "(" in op or not (op.startswith("#") or _REG.match(op))
    ranges = [(int(m.group(1), 16), int(m.group(2), 16)) for m in map(_CHANGE_MEMORY.match, items)
              if m and m.group(1)]
    return written and memory and bool(ranges) and all(
        any(lo <= a and a + size - 1 <= hi for lo, hi in ranges) for a in addrs)


def marked_operands(it: Item, bad_operands: list[str], why: str, addresses=None) -> str | None:
    """A marked kit call's operand mismatch `why`: excused (None) when the marker's
    `changes:` list names what the departure changes there, else the finding.
    `addresses(op)` gives the addresses a memory operand stands for where they evaluate."""
    items = departure_changes(it.marker)
    if items is None:
        return (f"{why}: a departure that changes an operand names what it changes "
                "(`; changes: ...` in its marker)")
    ins = it.insn
    compare = ins is not None and ins.mn in ("cmp", "cmpa", "cmpi", "cmpm", "tst", "btst")
    dest = ins.operands[-1] if ins and ins.operands and not compare else None
    size = _SIZE_BYTES.get(ins.size if ins else "", 2)

    def covered(op: str, written: bool) -> bool:
        return _operand_covered(op, items, written, addresses(op) if addresses else [], size)

    if bad_operands and all(covered(op, op is dest) or (dest is not None and covered(dest, True))
                            or (compare and "flags" in items) for op in bad_operands):
        return None
    outside = [f"${a:06X}" for op in bad_operands + ([dest] if dest else [])
               for a in (addresses(op) if addresses else [])
               if any(_CHANGE_MEMORY.match(x) for x in items)
               and not _operand_covered(op, items, True, [a], size)]
    if outside:
        return (f"{why}: the departure's `changes:` list names no memory range holding "
                f"{', '.join(dict.fromkeys(outside))}, where the operand writes")
    return (f"{why}: the departure's `changes:` list names neither the operand, nor the "
            "instruction's destination, nor the flags of a compare")


# A statement that ends the routine or goes elsewhere: a return, a goto, a kit call that
# branches, jumps, calls or returns, or a call by address.
_REDIRECTS = re.compile(r"\b(?:return|goto)\b|\b(?:" + "|".join(sorted(
    BRANCH_FNS | DB_FNS | CALL_FNS | {"jmp", "jmp_dyn", "tail", "rts", "rte", "rtr", "call_by_address",
                                      "dispatch_tail_call", "dispatch_call"})) + r")\s*\(")
# `const int w = ws_extra_width();`: the widened picture's extra width, 0 when not widened.
_WIDTH_DECL = re.compile(r"^const\s+int\s+(\w+)\s*=\s*ws_extra_width\(\)\s*;$")
# A write to the 68000's state: the bus, a register or the record itself.
_STATE_WRITES = re.compile(r"\bbus_write\w*\s*\(|\.set_[lwb]\s*\(|\bm68k\.\w+(?:\[[^\]]*\])?\s*"
                           r"(?:(?:<<|>>|[-+*/%&|^])?=(?!=)|\+\+|--)|(?:\+\+|--)\s*m68k\b")


def _does(pattern: re.Pattern, code: str, helpers: dict, seen: set | None = None) -> bool:
    """Whether the code, or a helper of the file it calls, holds the pattern."""
    if pattern.search(code):
        return True
    seen = set() if seen is None else seen
    for name in re.findall(r"\b(\w+)\s*\(", code):
        h = helpers.get(name)
        if h is not None and name not in seen:
            seen.add(name)
            if any(_does(pattern, st.code, helpers, seen) for st in h.body if st.code):
                return True
    return False


def _redirects(code: str, helpers: dict) -> bool:
    """Whether the code, or a helper of the file it calls, returns, jumps or calls."""
    return _does(_REDIRECTS, code, helpers)


def width_names(f: Function) -> set[str]:
    """The function's names for the widened picture's extra width."""
    return {m.group(1) for st in f.body for m in [_WIDTH_DECL.match(st.code or "")] if m}


def at_width_zero(expr: str, names: set[str]) -> int:
    """The C++ expression's value with the widened picture off: its width names and
    ws_extra_width() are 0; any other name, a comparison or a logical operator is not
    evaluated (Unresolved), and the condition is refused."""
    e = re.sub(r"\bws_extra_width\(\)", "0", expr)
    e = re.sub(r"\bstatic_cast<[^<>]*>", "", e)

    def look(name: str) -> int:
        if name in names:
            return 0
        raise Unresolved(name)
    return eval_expr(e, look)


def unwidened(it: Item, widths: set[str]) -> Item:
    """The kit call as it runs when the screen is not widened: its width names and
    ws_extra_width() are 0."""
    b = dict(it.binding or {})
    b.update({w: "0" for w in widths})
    args = [re.sub(r"\bws_extra_width\(\)", "0", a) for a in it.args]
    return Item(it.kind, it.line, insn=it.insn, fn=it.fn, args=args, binding=b, marked=False,
                comment_binding=it.comment_binding)


# Where a departure's own code goes: a label (`goto l;`), `return` (`return;`, `return
# rts(0);`), the routine it jumps to (`return tail(entry::x);`, `return
# dispatch_tail_call(entry::x.addr);`), or a routine run as its jump (`return x();`).
_GOTO = re.compile(r"\bgoto\s+(\w+)\s*;")
_RETURN = re.compile(r"\breturn\s*;|\breturn\s+(?:rts|rte|rtr)\s*\(")
_JUMP_OUT = re.compile(r"\breturn\s+(?:tail|dispatch_tail_call)\s*\(\s*(?:entry::)?(\w+?)(?:\.addr)?\s*\)\s*;")
_RUN_AS_JUMP = re.compile(r"\breturn\s+([A-Za-z_]\w*)\s*\(\s*\)\s*;")
# Statements after which the game's code does not run on to the next one.
_STOPS = {"rts", "rte", "rtr", "jmp", "jmp_dyn", "tail", "bra"}


def flow_targets(code: str, step: Item | None, kit: dict) -> set[str]:
    """Where the departure's code goes, in the words of `flow -> <target>`: its own
    gotos, returns and jumps, and its step (a bare goto or return right after it)."""
    goes = set(_GOTO.findall(code)) | set(_JUMP_OUT.findall(code))
    if _RETURN.search(code):
        goes.add("return")
    goes |= {n for n in _RUN_AS_JUMP.findall(code) if n not in kit}
    if step is not None:
        goes.add("return" if step.kind == "return" else step.native[1])
    return goes


def skip_faults(k: int, it: Item, items: list[Item], f: Function | None = None) -> list[str]:
    """A guard that skips instructions of the game (`if (cond) goto l;` with no
    instruction of its own) rejoins where they end: at l, or, where l begins a path of the
    port's own (a label without an address after code that does not run on), at the label
    that path's goto rejoins. That label stands after the guard, the skipped instructions
    reach it (they run on into it, or one of their branches goes there), and no code
    outside them joins them on the way (the skip would leave out what that path runs)."""
    m = re.fullmatch(r"if \((.*)\) goto (\w+);", it.code)
    if not m or any(x.insn is not None for x in items[k + 1:] if x.line == it.line):
        return []

    def label_at(name: str) -> int | None:
        return next((j for j, x in enumerate(items) if x.kind == "label" and x.name == name),
                    None)

    target = m.group(2)
    j = label_at(target)
    path: list[Item] = []   # the port's own path, where the guard goes to one
    if j is not None and j > k and items[j].label_addr is None and _stops(items[j - 1]):
        step = next((x for x in items[j + 1:] if x.kind in ("goto", "label", "return")), None)
        if step is None or step.kind != "goto":
            return []   # the port's path ends the routine: no rejoin
        path = items[j + 1:items.index(step)]
        target, j = step.native[1], label_at(step.native[1])
    if j is None or j <= k:
        return [f"the guard's skip goes back to {target}: a skip rejoins where the instructions "
                "it skips end, after them"]
    block = [x for x in items[k + 1:j] if x.line != it.line]
    last = next((x for x in reversed(block) if x.kind in ("insn", "goto", "return",
                                                         "fallthrough", "routine_jump")), None)
    exits = {x.native[1] for x in block if x.native and x.native[0] == "label"}
    if last is not None and _stops(last) and target not in exits:
        what = last.insn.text.strip() if last.insn else last.kind
        return [f"the guard skips to {target}, but the instructions it skips end before it "
                f"(`{what}`) and none of them goes there: a skip rejoins where they end"]
    outside = items[:k] + items[j:]
    joined = {o for x in outside if x.insn is not None for o in x.insn.operands}
    joined |= {x.native[1] for x in outside if x.native and x.native[0] == "label"}
    for x in block:
        if x.kind == "label" and x.name in joined:
            return [f"the guard skips over {x.name}, where code outside the skipped instructions "
                    f"joins them: a skip rejoins where they end (`goto {x.name};`)"]
    return _stands_for_faults(block, path, f)


def _insn_key(text: str) -> str:
    return re.sub(r"\s+", " ", text.strip()).upper()


def _stands_for_faults(block: list[Item], path: list[Item], f: Function | None) -> list[str]:
    """On a port's path that charges for what its guard skips, the instructions its
    `charge(n)` stands for and those the path runs itself are the skipped ones."""
    lines = {x.line for x in path}
    said = [t for st in (f.body if f else []) if st.line in lines
            and re.fullmatch(r"charge\(.*\);", st.code or "")
            for c in st.comments for mm in [re.search(r"stands for:\s*(.+)$", c)] if mm
            for t in re.sub(r"\s*\((?:native|widened) only, not in the game:.*$", "",
                            mm.group(1)).split(";") if t.strip()]
    if not said:
        return []
    skipped = sorted(_insn_key(x.insn.text) for x in block if x.insn is not None)
    run = sorted([_insn_key(t) for t in said]
                 + [_insn_key(x.insn.text) for x in path if x.insn is not None])
    if run == skipped:
        return []
    return ["what the port's path charges for and runs is not what its guard skips: its "
            f"`charge(n)` stands for {'; '.join(t.strip() for t in said)}, the guard skips "
            f"{'; '.join(skipped) or 'nothing'}"]


def _stops(x: Item) -> bool:
    """Whether the game's code does not run on past the item."""
    return x.kind in ("return", "goto", "fallthrough", "routine_jump") or \
        x.kind == "insn" and x.fn in _STOPS


def departure_faults(f: Function, items: list[Item], kit: dict, helpers: dict) -> None:
    """The rules a departure's list and code are held to: every departure has a
    `changes:` list; `flow -> <target>` names each place its code goes (a return, a
    label, a routine; a bare goto or return as its step right after it; a move of A7 that
    makes the routine return elsewhere) and no other; a guard's skip rejoins where the
    instructions it skips end, and a path of the port's own that charges for them stands
    for them; `none` only where its code writes nothing and goes on; a
    guard that ends a routine returns as an RTS does; a widened-only statement does
    nothing at width 0 (a hook, a width name, a kit call whose operands are then the
    game's, which the check compares, or a statement under a condition that is then
    false)."""
    widths = width_names(f)
    kit_call = re.compile(r"\b(?:" + "|".join(sorted(n for n in kit if n not in ("charge",)))
                          + r")\s*\(") if kit else None
    for k, it in enumerate(items):
        if it.kind != "departure":
            continue
        parsed = parse_changes(it.name)
        if parsed is None:
            it.errors.append("a departure names what it changes: `; changes: ...` before the "
                             "marker's closing parenthesis (`none` when it changes nothing of "
                             "the 68000's state)")
        listed = parsed.items if parsed else []
        rest = [x for x in items[k + 1:] if x.line != it.line]
        step = rest[0] if rest and rest[0].kind in ("goto", "return") and not rest[0].marked \
            else None
        # A departure that moves A7 redirects the routine's return too (the RTS takes
        # another slot).
        ends = _redirects(it.code, helpers) or step is not None or "A7" in listed
        goes = flow_targets(it.code, step, kit)
        # A move of A7 makes the routine's return take another slot: `flow -> return`.
        may = goes | ({"return"} if "A7" in listed else set())
        named = parsed.flow if parsed else []
        for t in named:
            if t not in may:
                it.errors.append(f"the departure's `changes:` list names `flow -> {t}`, but its "
                                 "code does not go there" + (
                                     f" (it goes to {', '.join(sorted(goes))})" if goes else
                                     ": it neither returns, branches nor calls, nor moves A7, and "
                                     "the routine goes on as the game's does"))
        if parsed and listed != ["none"]:
            for t in sorted(goes - set(named)):
                it.errors.append(f"the departure's code goes to {t}: its `changes:` list names "
                                 f"it (`flow -> {t}`)")
        if ends and not may and named:
            it.errors.append("the departure's code goes elsewhere in a way the check cannot "
                             "read: its `flow` names no place it can hold the code to")
        it.errors += skip_faults(k, it, items, f)
        if listed == ["none"] and (ends or _does(_STATE_WRITES, it.code, helpers)
                                   or kit_call and _does(kit_call, it.code, helpers)):
            it.errors.append("the departure's `changes:` list says `none`, but its code writes "
                             "the 68000's state or goes elsewhere")
        if f.addrs and re.search(r"\breturn\s*;", it.code) \
                and not re.search(r"\b(?:jsr|jsr_dyn|bsr|scene_hook)\s*\(", it.code):
            it.errors.append("a departure that ends the routine returns as an RTS does, with "
                             "`return rts(0);` (the slice budget and the stack's return addresses "
                             "are kept): a bare `return` leaves them")
        if f.addrs and re.search(r"\breturn\s+rts\s*\((?!\s*0\s*\))", it.code):
            it.errors.append("a departure that ends the routine returns with `return rts(0);`: the "
                             "game runs no RTS there, and `rts()` charges the time of one")
        if not it.name.startswith("widened only"):
            continue
        own = [x for x in items[k + 1:] if x.line == it.line]
        if any(x.kind in ("hook", "insn") for x in own) or _WIDTH_DECL.match(it.code):
            continue   # a hook; a kit call, compared at width 0 (Checker); a width name
        cond = None
        if it.code.startswith("if ("):   # the condition: up to its closing parenthesis
            depth = 0
            for j, ch in enumerate(it.code[3:], 3):
                depth += {"(": 1, ")": -1}.get(ch, 0)
                if depth == 0:
                    cond = it.code[4:j]
                    break
        if cond is None:
            it.errors.append(f"`{it.code[:60]}` is widened only, but runs when the screen is not "
                             "widened: it stands under a condition that is false at width 0")
            continue
        try:
            v = at_width_zero(cond, widths)
        except Unresolved:
            it.errors.append(f"the widened-only condition `{cond}` cannot be evaluated at width 0 "
                             "(its names are the function's `const int w = ws_extra_width();`)")
            continue
        if v:
            it.errors.append(f"the widened-only condition `{cond}` is true at width 0: the "
                             "statement runs when the screen is not widened")

"""A routine's statements as items in order (instructions, labels, jumps, departures), and
its helpers inlined."""

from __future__ import annotations

import re
from dataclasses import dataclass

from changes import changes_errors, departure_text
from expr import parse_call, split_args
from rules_departures import departure_faults
from rules_statements import dropped_result, helper_label_offset, unsaid_jumps
from sources import (
    BRANCH_FNS, CALL_FNS, DB_FNS, Function, Insn, Item, KitFn, NOT_INSTRUCTIONS, Stmt, _MARKER,
    _SHORT, header_addresses, parse_insn)
from symbols import Symbols


def classify(stmt: Stmt, kit: dict[str, KitFn], helpers: dict[str, Function],
             pending: list[Insn], marked_above: str | None = None) -> list[Item]:
    items = _classify(stmt, kit, helpers, pending)
    if not stmt.code or stmt.code == ";":   # `l_x:;` ends a block on a label
        return items
    marked = departure_text(stmt.comments) or stmt.marker or marked_above
    for it in items:
        it.marked = bool(marked)
        it.marker = marked or ""
    if not marked:
        if stmt.rides:
            return [Item("native", stmt.line, errors=[
                f"`{stmt.code[:60]}` rides the line of another statement: one kit call a "
                "line, or the further statement marked as a departure from the game's code"])]
        for it in items:
            if it.kind == "hook":
                it.errors.append(
                    "a scene hook has no instruction behind it: it says so "
                    "(`// (widened only, not in the game: <what the hook is for>)`)")
            if it.native and it.native[0] == "other":
                it.errors.append(
                    f"`{it.native[1][:60]}` under a branch condition: only a jump, a return or "
                    "a goto stands there, or a departure from the game's code that says so")
    if marked:
        # Where the departure stands: the lockstep allows divergences that pass there. A
        # helper called by a marked statement is the port's own code: not inlined.
        return [Item("departure", stmt.line, name=marked, errors=changes_errors(marked),
                     code=stmt.code, comments=stmt.comments)] + [
            it for it in items if it.kind != "helper"]
    if not items or any(it.kind == "native" for it in items):
        return [Item("native", stmt.line, errors=[
            f"`{stmt.code[:60]}` has no instruction behind it: a departure from the game's "
            "code says so (`// (native only, not in the game: <the fault it mends>)`)"])]
    return items


def loop_count(header: str) -> int | None:
    """The number of times `for (header)` runs, for a counter that counts by one from
    a constant to a constant: `int i = 0; i < 32; ++i` and the like."""
    m = re.fullmatch(r"\s*(?:int|unsigned|u32|auto)?\s*(\w+)\s*=\s*(-?\d+)\s*;\s*(\w+)\s*"
                     r"(<=|<|>=|>|!=)\s*(-?\d+)\s*;\s*(\+\+|--)?\s*(\w+)\s*(\+\+|--)?\s*", header)
    if not m or not (m.group(1) == m.group(3) == m.group(7)) or bool(m.group(6)) == bool(m.group(8)):
        return None
    a, op, b, step = int(m.group(2)), m.group(4), int(m.group(5)), m.group(6) or m.group(8)
    if step == "++" and op in ("<", "!="):
        return max(0, b - a)
    if step == "++" and op == "<=":
        return max(0, b - a + 1)
    if step == "--" and op in (">", "!="):
        return max(0, a - b)
    if step == "--" and op == ">=":
        return max(0, a - b + 1)
    return None


class _Comments:
    """A statement's instruction comments, and those of the comment lines above it that no
    statement took yet (`pending`): a kit call takes the first of its own, else the first
    pending one, which it records as `late` (it belongs beside the call)."""

    def __init__(self, stmt: Stmt, pending: list[Insn]):
        self.insns = [i for i in (parse_insn(c) for c in stmt.comments) if i]
        self.pending = pending
        self.late: list[Insn] = []

    def take(self) -> Insn | None:
        if self.insns:
            return self.insns.pop(0)
        if self.pending:
            ins = self.pending.pop(0)
            self.late.append(ins)
            return ins
        return None


def _classify(stmt: Stmt, kit: dict[str, KitFn], helpers: dict[str, Function],
              pending: list[Insn]) -> list[Item]:
    code = stmt.code
    said = _Comments(stmt, pending)
    if not code:
        return _comment_only(stmt, said)
    if code.endswith(":") and re.fullmatch(r"\w+:", code):
        return [_label_item(stmt)]
    m = re.fullmatch(r"for \((.*?;.*?;.*?)\) (.+;)", code)
    if m:
        return _loop_items(stmt, m.group(1), m.group(2), kit, helpers, pending)
    m = re.fullmatch(r"if \((.*)\) (.*);", code)
    if m:
        return _guard_items(stmt, m.group(1), m.group(2).strip(), kit, helpers, said)
    m = re.fullmatch(r"return (.*);", code)
    if m:
        return _return_items(stmt, m.group(1), kit, helpers, said)
    if code == "return;":
        return [Item("return", stmt.line)]
    m = re.fullmatch(r"goto (\w+);", code)
    if m:
        return [Item("goto", stmt.line, native=("label", m.group(1)))]
    return _call_items(stmt, kit, helpers, said)


def _comment_only(stmt: Stmt, said: _Comments) -> list[Item]:
    """A line of comments alone: a marker of what follows or of unknown bytes, or
    instruction comments that the next kit call takes (refused there as late)."""
    for c in stmt.comments:
        mm = _MARKER.search(c)
        if mm:
            return [Item("gap", stmt.line, name=mm.group(1),
                         label_addr=int(mm.group(2), 16) if mm.group(2) else None)]
        ms = _SHORT.search(c)
        if ms:   # unknown bytes inside the routine that the translation falls through
            return [Item("gap", stmt.line, name=f"short by {ms.group(1)} bytes")]
    if said.insns:
        said.pending.extend(said.insns)
    return []


def _label_item(stmt: Stmt) -> Item:
    """`l_x:`, with its address from its name (l_XXXXXX) or its comment, or its bytes from
    a helper's start (`+$N`)."""
    code = stmt.code
    it = Item("label", stmt.line, name=code[:-1], helper_offset=helper_label_offset(stmt.comments))
    m = re.fullmatch(r"[lL](?:oc)?_([0-9A-Fa-f]{6})", code[:-1])
    if m:
        it.label_addr = int(m.group(1), 16)
    for c in stmt.comments:
        a = header_addresses(c)
        if a:
            it.label_addr = a[0]
    return it


def _loop_items(stmt: Stmt, header: str, body: str, kit, helpers, pending) -> list[Item]:
    """`for (header) body`: the body's items as many times as the comment's REPT says,
    which is the count the header runs."""
    rept = None
    for c in stmt.comments:
        m = re.match(r"\s*REPT\s+(\d+)", c)
        if m:
            rept = int(m.group(1))
    inner = Stmt(body, [c for c in stmt.comments if not re.match(r"\s*REPT", c)], stmt.line)
    items = _classify(inner, kit, helpers, pending)
    if rept is None:
        for it in items:
            it.errors.append("a loop without a REPT count in its comment")
        return items
    count = loop_count(header)
    why = None
    if count is None:
        why = f"the loop `for ({header})` runs no constant count: its REPT says {rept}"
    elif count != rept:
        why = f"the loop runs {count} times, its REPT says {rept}"
    return ([Item("loop", stmt.line, errors=[why])] if why else []) + items * rept


def _kit_item(stmt: Stmt, kit: dict[str, KitFn], said: _Comments, fn: str, args: list[str],
              native=None) -> Item:
    """A kit call with its instruction comment, its cycles argument and, for a call, its
    target, site and return."""
    it = Item("insn", stmt.line, fn=fn, args=args, native=native)
    it.insn = said.take()
    kf = kit.get(fn)
    if kf and kf.has_cycles:
        if len(args) == kf.arity:
            it.cycles = args[-1]
        elif len(args) == kf.arity - 1 and kf.default is not None:
            it.cycles = kf.default
        else:
            it.errors.append(f"{fn} called with {len(args)} arguments")
    if fn == "tail":
        it.cycles = 0   # tail() charges nothing
    if fn in CALL_FNS and len(args) >= 3:
        it.call = (args[0], args[1], args[2])
    if it.insn is None:
        it.errors.append(f"{fn}() has no instruction comment")
    elif said.late and it.insn is said.late[-1]:
        it.errors.append(f"the instruction comment `{it.insn.text}` stands on a line above "
                         f"its kit call {fn}(): it belongs beside the call")
    return it


def _taken_path(action: str, fn: str | None, kit, helpers):
    """Where `if (cond) action;` goes when the condition holds, as an item's `native`."""
    am = re.fullmatch(r"goto (\w+)", action)
    if am:
        return ("label", am.group(1))
    if action == "return":
        return ("helper_end",) if fn not in CALL_FNS else None
    rfn, rargs = parse_call(action.replace("return ", "", 1))
    if rfn == "tail" and rargs:
        return ("addr", rargs[0])
    if rfn in ("rts", "rte", "rtr"):
        return ("return", rfn)
    if rfn and not rargs and action.startswith("return ") and rfn not in kit \
            and rfn not in helpers:
        return ("addr", rfn)   # the branch to another routine, run as its call
    return ("other", action)


def _guard_items(stmt: Stmt, cond: str, action: str, kit, helpers, said: _Comments) -> list[Item]:
    """`if (cond) action;`: a branch (or DBcc, or call) kit call and the path it takes."""
    fn, args = parse_call(cond)
    if fn in ("scene_hook",):
        return [Item("hook", stmt.line, args=args)]
    native = _taken_path(action, fn, kit, helpers)
    if fn in CALL_FNS or fn in BRANCH_FNS or fn in DB_FNS or fn in kit:
        return [_kit_item(stmt, kit, said, fn, args, native)]
    # An instruction under a native condition (`if (m) add_w(...)`) is the port's
    # own, not one of the 68000 code: it takes no place in the layout.
    return [Item("native", stmt.line)]


def _return_items(stmt: Stmt, value: str, kit, helpers, said: _Comments) -> list[Item]:
    """`return value;`: a tail jump, a kit call that ends the routine, a helper, or the
    fall or jump into another routine."""
    fn, args = parse_call(value)
    if fn == "tail":
        it = Item("fallthrough", stmt.line, args=args, native=("addr", args[0]))
        if said.insns:   # a charged jump written as tail: take the comment as its instruction
            it = _kit_item(stmt, kit, said, "tail", args, ("addr", args[0]))
        return [it]
    if fn in kit:
        native = ("addr", args[0]) if fn in ("jmp",) else None
        return [_kit_item(stmt, kit, said, fn, args, native)]
    if fn in helpers:
        return [Item("helper", stmt.line, helper=helpers[fn], args=args,
                     with_values=with_values(stmt.comments))]
    if fn and not args and not said.insns and any("(falls into" in c for c in stmt.comments):
        # `return next_routine();  // (falls into ...)`: the fall into the next entry
        return [Item("fallthrough", stmt.line, args=[fn], native=("addr", fn))]
    if fn and not args and not said.insns and said.pending == []:
        # `bra(); return other_routine();`: the branch's target, run as a call
        return [Item("routine_jump", stmt.line, native=("addr", fn))]
    return [Item("native", stmt.line)]


def _call_items(stmt: Stmt, kit, helpers, said: _Comments) -> list[Item]:
    """A statement of its own: a kit call, a helper, a scene hook or the kit's
    bookkeeping; any other code is the port's own."""
    code = stmt.code
    fn, args = parse_call(code[:-1]) if code.endswith(";") else (None, None)
    if fn == "scene_hook":
        return [Item("hook", stmt.line, args=args)]
    if fn in helpers:
        return [Item("helper", stmt.line, helper=helpers[fn], args=args,
                     with_values=with_values(stmt.comments))]
    if fn == "wait_for_vint":
        return [Item("native_body", stmt.line)]
    if fn in kit and fn not in NOT_INSTRUCTIONS:
        it = _kit_item(stmt, kit, said, fn, args)
        dropped = dropped_result(fn)
        if dropped:
            it.errors.append(dropped)
        return [it]
    if said.insns:
        it = Item("insn", stmt.line)
        it.insn = said.insns[0]
        it.errors.append("an instruction comment beside code that is no kit call")
        return [it]
    if fn == "sp_balance":   # the kit's bookkeeping: no instruction of its own
        return [Item("bookkeeping", stmt.line)]
    return [Item("native", stmt.line)]


# A helper whose instruction comments take a value from one of its parameters (`MOVE.W
# #count,D1`, `MOVE.L #t.length,(A5)`) is given that value in the comment beside its call:
#     clear_longs(level_clear_objects_longs);   // with count = $7FF
#     vdp_dma(dma_palette);                     // with t = dma_palette
# The assembled code takes the value from there (a name there is pinned, a record's
# fields too), and the call's argument must be the same value.
_WITH = re.compile(r"\bwith\s+(\w+\s*=.*)$")


def with_values(comments: list[str]) -> dict[str, str] | None:
    """The `with p = v, q = w` values of a helper call's comment, None without."""
    for c in comments:
        m = _WITH.search(c)
        if m:
            out = {}
            for part in split_args(m.group(1)):
                name, _eq, value = part.partition("=")
                out[name.strip()] = value.strip()
            return out
    return None


def function_items(f: Function, kit, helpers) -> list[Item]:
    pending: list[Insn] = []
    items: list[Item] = []
    above: list[str] = []   # the comment lines just above a statement
    for st in f.body:
        items.extend(classify(st, kit, helpers, pending,
                              departure_text(above) if st.code else None))
        above = [] if st.code else above + st.comments
    if f.trailer:
        ins = parse_insn(f.trailer)
        if ins:
            for it in reversed(items):
                if it.kind == "insn" and it.insn is None:
                    it.insn = ins
                    it.errors = [e for e in it.errors if "no instruction comment" not in e]
                    break
    # `bra(); goto l;` and `bra(); return;`: the jump is the instruction's target.
    for k in range(len(items) - 1):
        it, nx = items[k], items[k + 1]
        if it.kind == "insn" and it.native is None and it.fn in ("bra", "jmp") \
                and nx.kind in ("goto", "return", "routine_jump"):
            it.native = nx.native if nx.kind != "return" else ("helper_end",)
    for k, it in enumerate(items):   # a routine called for a jump follows the jump alone
        if it.kind == "routine_jump" and not (k and items[k - 1].kind == "insn"
                                              and items[k - 1].fn in ("bra", "jmp")):
            it.kind = "native"
            it.errors.append(f"a call of {it.native[1]}() with no branch before it")
    unsaid_jumps(f, items)
    departure_faults(f, items, kit, helpers)
    return items


@dataclass
class Flat:
    items: list[Item]
    labels: set[str]
    helper_end_labels: dict[int, str]


def _substitute(value: str, outer: dict[str, str] | None) -> str:
    """A nested call's comment value, with the outer call's parameters put in."""
    if not outer:
        return value
    return re.sub(r"\b([A-Za-z_]\w*)\b(?!\.)", lambda m: (
        outer[m.group(1)] if re.fullmatch(r"[\w.]+", outer[m.group(1)]) else f"({outer[m.group(1)]})")
        if m.group(1) in outer else m.group(1), value)


def expand(items: list[Item], kit, helpers, syms: Symbols, binding=None, prefix="",
           counter=None, cbinding=None) -> tuple[list[Item], list[str]]:
    """Inlines helper calls. Labels of an inlined helper get a unique suffix; a helper's
    `return` becomes a label at the helper's end."""
    counter = counter if counter is not None else [0]
    out: list[Item] = []
    problems: list[str] = []
    for it in items:
        if it.kind == "helper":
            h = it.helper
            counter[0] += 1
            tag = f"{prefix}h{counter[0]}_"
            params = [p.split()[-1].lstrip("&*") for p in split_args(h.params)]
            b = dict(binding or {})
            for p, a in zip(params, it.args):
                b[p] = a
            cb = {p: _substitute(v, cbinding) for p, v in (it.with_values or {}).items()}
            inner = function_items(h, kit, helpers)
            own = {s.name for s in inner if s.kind == "label"}
            aliases = set()
            for s in inner:
                if s.insn is None:
                    continue
                if s.native and s.native[0] == "helper_end" and s.insn.operands:
                    aliases.add(s.insn.operands[-1])
                    own.add(s.insn.operands[-1])
            for s in inner:
                if s.insn is not None and s.insn.operands:
                    s.insn = Insn(s.insn.mn, s.insn.size,
                                  [tag + o if o in own else o for o in s.insn.operands],
                                  s.insn.text)
            sub, probs = expand(inner, kit, helpers, syms, b, tag, counter, cb)
            problems.extend(probs)
            end_name = f"{tag}end"
            out.append(Item("label", it.line, name=f"{tag}start", binding=b))
            for s in sub:
                if s.kind == "label" and s.helper_start is None and s.name in own:
                    s.helper_start = f"{tag}start"
                if s.binding is None:
                    s.binding = b
                    s.comment_binding = cb
                if s.kind == "label" and not s.name.startswith(tag):
                    s.name = tag + s.name
                if s.native and s.native[0] == "label" and not s.native[1].startswith(tag):
                    s.native = ("label", tag + s.native[1])
                if s.native and s.native[0] == "helper_end":
                    s.native = ("label", end_name)
                if s.kind == "return":
                    s.kind = "goto"
                    s.native = ("label", end_name)
            out.extend(sub)
            out.append(Item("label", it.line, name=end_name))
            for a in sorted(aliases):
                out.append(Item("label", it.line, name=tag + a))
            continue
        out.append(it)
    return out, problems

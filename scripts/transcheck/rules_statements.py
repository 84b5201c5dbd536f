"""The statement rules: a jump the C++ makes says what it is, a branch or call is no
statement of its own, labels carry their addresses, macros stand for no kit call."""

from __future__ import annotations

import re

from changes import departure_text
from expr import parse_call
from operands import _norm_reg
from report import Finding
from sources import (
    BRANCHES, BRANCH_FNS, CALL_FNS, DB_FNS, Function, Item, KitFn, MNEMONICS, NOT_INSTRUCTIONS,
    read_text)


# A fall into the next entry says so beside its `return tail(X);`: `// (falls into X)`.
_FALLS_INTO = re.compile(r"\(falls into [^)]+\)")


def unsaid_jumps(f: Function, items: list[Item]) -> None:
    """A jump the C++ makes without an instruction says what it is. `return tail(X);`
    with no instruction comment is the fall off the routine's end into the next entry and
    says `// (falls into X)`; a bare `goto l;` is the target of the BRA or JMP kit call just
    before it (`bra(); goto l;`), a step of the departure just before it, or marked itself.
    Anything else (a goto across unknown bytes, say) is a jump that no instruction
    makes."""
    said = {st.line: st for st in f.body if st.code}
    for k, it in enumerate(items):
        if it.marked or it.kind not in ("fallthrough", "goto"):
            continue
        st = said.get(it.line)
        comments = st.comments if st else []
        if it.kind == "fallthrough":
            if not any(_FALLS_INTO.search(c) for c in comments):
                it.errors.append(
                    f"`return tail({it.args[0] if it.args else ''})` says nothing: a fall into the "
                    "next entry says `// (falls into <name>)`, a jump is its kit call with its "
                    "instruction")
            continue
        prev = items[k - 1] if k else None
        if prev is not None and (prev.marked or prev.kind == "departure"
                                 or prev.kind == "insn" and prev.fn in ("bra", "jmp")):
            continue
        it.errors.append(
            f"`goto {it.native[1]};` is no instruction: it stands after the `bra()` or `jmp()` "
            "it completes, or as a step of a marked departure; where no instruction jumps it "
            "goes (the code falls to the label)")


_BRANCH_STMT_FNS = BRANCH_FNS | DB_FNS | CALL_FNS
# The jumps and calls whose target may be an address register's value (`JMP (A3)`).
DYNAMIC_TARGET_FNS = {"jsr_dyn", "jmp_dyn", "jmp"}


def dynamic_target_fault(it: Item) -> str | None:
    """A jump or call to the address in a register (`jmp(A3.l(), 8)`): the register is
    the comment's (An)."""
    m = re.fullmatch(r"(A[0-7]|SP)\.l\(\)", it.args[0].strip()) if it.args else None
    if not m or it.insn is None or it.fn not in DYNAMIC_TARGET_FNS:
        return None
    ops = it.insn.operands
    if len(ops) == 1 and re.fullmatch(r"\((A[0-7]|SP)\)", ops[0].strip(), re.I) and \
            _norm_reg(ops[0].strip()[1:-1]) == _norm_reg(m.group(1)):
        return None
    return f"`{it.args[0].strip()}` is not the comment's target {', '.join(ops) or '(none)'}"


def dropped_result(fn: str) -> str | None:
    """A branch, DBcc or call written as a statement of its own: its result (whether the
    68000 branches, or the callee unwound) is dropped, and the code falls through."""
    if fn in _BRANCH_STMT_FNS:
        return (f"{fn}() as a statement of its own drops whether it branches: "
                f"`if ({fn}(...)) goto <label>;` (or a return, a jump)")
    return None


def target_fault(it: Item) -> str | None:
    """A branch, call or jump comment that names no target; a branch that the code
    follows with a bare return where the comment goes to a label or address."""
    ins = it.insn
    if ins is None:
        return None
    name = ins.text.split()[0]
    if (ins.mn in BRANCHES or ins.mn in ("jsr", "jmp")) and not ins.operands:
        return f"{name} names no target: the comment says where it goes"
    if (ins.mn.startswith("db") and ins.mn in MNEMONICS or ins.mn == "dbra") and len(ins.operands) < 2:
        return f"{name} names no target: the comment says where it goes"
    if it.native == ("helper_end",) and ins.operands and ins.mn not in ("rts", "rte", "rtr"):
        return (f"{name}: the comment branches to {ins.operands[-1]}, the code returns "
                "(`return;`) instead")
    return None


def label_fault(it: Item) -> str | None:
    """A label of a routine without its address."""
    if it.label_addr is not None:
        return None
    return (f"label {it.name} has no address: `{it.name}:  // $XXXXXX` (an address "
            "pins it where the comment's instructions put it)")


# `l_x:  // +$6`: a label of a helper, by its bytes from the helper's first instruction.
_HELPER_OFFSET = re.compile(r"^\s*\+\s*\$([0-9A-Fa-f]+)\b")


def helper_label_offset(comments: list[str]) -> int | None:
    for c in comments:
        m = _HELPER_OFFSET.match(c)
        if m:
            return int(m.group(1), 16)
    return None


# `#define` in game/: a macro may not stand for a kit function or rename one.
_DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)((?:\([^)]*\))?)((?:[^\n]*\\\n)*[^\n]*)", re.M)


def macro_faults(path: str, display: str, kit: dict[str, KitFn]) -> list[Finding]:
    """A macro named as a kit function, or whose text calls or names one: it would make
    a kit call that the check reads as another, or hide one from it."""
    out = []
    text = read_text(path)
    names = {n for n, kf in kit.items() if kf.forms or n in NOT_INSTRUCTIONS}
    for m in _DEFINE.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        used = [w for w in re.findall(r"\b\w+\b", re.sub(r"//[^\n]*", "", m.group(3)))
                if w in names]
        if m.group(1) in names:
            out.append(Finding(display, line, f"#define {m.group(1)}", None,
                               f"a macro named as the kit's {m.group(1)}(): the kit's functions "
                               "keep their names"))
        elif used:
            out.append(Finding(display, line, f"#define {m.group(1)}", None,
                               f"a macro that stands for the kit's {used[0]}(): kit calls are "
                               "written out, one a line, beside their instruction comments"))
    return out


def statement_rule_faults(f: Function) -> list[tuple[int, str]]:
    """wait_for_vint() stands only as the whole body of the wait routine; sp_balance()
    only on a line that carries a departure marker."""
    out = []
    code = [st for st in f.body if st.code and st.code != ";"]
    above: list[str] = []
    for st in f.body:
        if st.code:
            fn, _args = parse_call(st.code[:-1]) if st.code.endswith(";") else (None, None)
            if "wait_for_vint" in st.code and not (len(code) == 1 and fn == "wait_for_vint"):
                out.append((st.line, "wait_for_vint() stands only as the whole body of the "
                                     "wait routine"))
            if "sp_balance" in st.code and not (departure_text(st.comments) or st.marker or
                                                departure_text(above)):
                out.append((st.line, "sp_balance() is the port's own bookkeeping: its line says "
                                     "so (`// (native only, not in the game: <why>)`)"))
        above = [] if st.code else above + st.comments
    return out

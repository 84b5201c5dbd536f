"""Evaluating operands: a 68000 operand's mode and value, one instruction written out for
the assembler, and the values of C++ expressions."""

from __future__ import annotations

import re
from dataclasses import dataclass

from expr import Unresolved, eval_expr, signed16, split_args
from sources import BRANCHES, Insn
from symbols import Symbols


_REG = re.compile(r"^(d[0-7]|a[0-7]|sp)$", re.I)


def reg_name(r: str) -> str:
    r = r.lower()
    return "a7" if r == "sp" else r


@dataclass
class Operand:
    mode: str
    asm: str
    detail: object = None
    target: object = None      # for branch/pc-relative: ("addr", n) or ("label", name)
    vindex: int | None = None  # the immediate's later-defined symbol


class Resolver:
    """Resolves an instruction's operands. A name that does not resolve is recorded and
    replaced by a placeholder of the same size, so that the layout can still be checked."""

    def __init__(self, syms: Symbols, labels: set[str], here_label: str,
                 prefer: int | None = None):
        self.syms = syms
        self.labels = labels
        self.here_label = here_label
        self.prefer = prefer          # the C++ target, to pick among a routine's entries
        self.addr_syms: set[int] = set()
        self.values: dict[str, str] | None = None   # a helper's parameters: its call's comment
        self.unresolved: list[str] = []
        self.used: list[str] = []   # the names the instruction takes a value from

    def number(self, name: str) -> int:
        if self.values and name.partition(".")[0] in self.values:
            return comment_lookup(self.number, self.values)(name)
        if self.prefer is not None and self.prefer in self.syms.multi.get(name, []):
            v = self.prefer
        else:
            v = self.syms.number(name)
        self.used.append(name)
        return v

    def value(self, expr: str, placeholder: int = 0) -> int:
        try:
            return eval_expr(expr, self.number)
        except Unresolved as u:
            self.unresolved.append(u.name)
            return placeholder

    def strict_value(self, expr: str) -> int:
        return eval_expr(expr, self.number)

    def target(self, expr: str) -> tuple[str, object]:
        """A branch or PC-relative target: a label of the routine or an address."""
        e = expr.strip()
        if e in self.labels:
            return ("label", e)
        if e == "*":
            return ("here", None)
        try:
            v = eval_expr(e, self.number, None)
        except Unresolved as u:
            self.unresolved.append(u.name)
            return ("here", None)
        return ("addr", v & 0xFFFFFF)

    def target_asm(self, t) -> str:
        kind, v = t
        if kind == "label":
            return "__L_" + v
        if kind == "here":
            return self.here_label
        self.addr_syms.add(v)
        return f"__a_{v:06X}"


def reglist_count(text: str) -> int | None:
    regs = set()
    for part in text.split("/"):
        m = re.fullmatch(r"([da][0-7]|sp)(?:-([da][0-7]|sp))?", part.strip(), re.I)
        if not m:
            return None
        a = reg_name(m.group(1))
        b = reg_name(m.group(2)) if m.group(2) else a
        ia = (0 if a[0] == "d" else 8) + int(a[1])
        ib = (0 if b[0] == "d" else 8) + int(b[1])
        regs.update(range(min(ia, ib), max(ia, ib) + 1))
    return len(regs)


def parse_operand(text: str, res: Resolver, imm_syms: list[int], context: str) -> Operand:
    """context: 'data' for ordinary operands, 'branch' for a branch target, 'control'
    for a JMP/JSR/LEA/PEA operand."""
    t = text.strip()
    low = t.lower()
    if context == "branch":
        tg = res.target(t)
        return Operand("branch", res.target_asm(tg), target=tg)
    if _REG.match(t):
        r = reg_name(t)
        return Operand("dn" if r[0] == "d" else "an", r, detail=r)
    if low in ("sr", "ccr", "usp"):
        return Operand(low, low)
    if t.startswith("#"):
        try:
            v = res.strict_value(t[1:])
        except Unresolved as u:
            res.unresolved.append(u.name)
            v = 1   # fits every quick form
        imm_syms.append(v)
        return Operand("imm", f"#{v}", detail=v, vindex=len(imm_syms) - 1)
    m = re.fullmatch(r"\((a[0-7]|sp)\)(\+)?", low)
    if m:
        r = reg_name(m.group(1))
        return Operand("postinc" if m.group(2) else "ind", f"({r})" + ("+" if m.group(2) else ""))
    m = re.fullmatch(r"-\((a[0-7]|sp)\)", low)
    if m:
        return Operand("predec", f"-({reg_name(m.group(1))})")
    # d(An,Xn.s), (An,Xn.s), (d,An,Xn.s) and the PC forms.
    m = re.fullmatch(r"(.*)\(\s*(a[0-7]|sp|pc)\s*,\s*([da][0-7]|sp)(?:\.([wl]))?\s*\)", t, re.I)
    if not m:
        m2 = re.fullmatch(r"\(\s*(.+?)\s*,\s*(a[0-7]|sp|pc)\s*,\s*([da][0-7]|sp)(?:\.([wl]))?\s*\)",
                          t, re.I)
        m = m2
    if m:
        disp, base, idx, isz = m.group(1).strip(), m.group(2).lower(), m.group(3), (m.group(4) or "w")
        xs = f"{reg_name(idx)}.{isz.lower()}"
        if base == "pc":
            tg = res.target(disp) if disp else ("here", None)
            return Operand("pcindex", f"{res.target_asm(tg)}(pc,{xs})", target=tg)
        d = res.value(disp) if disp else 0
        return Operand("index", f"{d}({reg_name(base)},{xs})")
    m = re.fullmatch(r"(.*)\(\s*(a[0-7]|sp|pc)\s*\)", t, re.I) or \
        re.fullmatch(r"\(\s*(.+?)\s*,\s*(a[0-7]|sp|pc)\s*\)", t, re.I)
    if m and m.group(1).strip():
        disp, base = m.group(1).strip(), m.group(2).lower()
        if base == "pc":
            tg = res.target(disp)
            return Operand("pcdisp", f"{res.target_asm(tg)}(pc)", target=tg)
        d = res.value(disp)
        # A zero displacement is still d16(An): written so that the assembler keeps it.
        imm_syms.append(d)
        return Operand("disp", f"__v{len(imm_syms) - 1}({reg_name(base)})")
    m = re.fullmatch(r"\((.+)\)\.([wl])", t, re.I) or re.fullmatch(r"(.+)\.([wl])", t, re.I)
    if m:
        v = res.value(m.group(1))
        if m.group(2).lower() == "w":
            return Operand("absw", f"({signed16(v)}).w", detail=v)
        return Operand("absl", f"({v & 0xFFFFFF}).l", detail=v)
    if re.fullmatch(r"([da][0-7]|sp)([-/]([da][0-7]|sp))*", low) and ("-" in low or "/" in low):
        n = reglist_count(low)
        return Operand("reglist", low.replace("sp", "a7"), detail=n)
    # A bare address: absolute long.
    v = res.value(t)
    return Operand("absl", f"({v & 0xFFFFFF}).l", detail=v)


def comment_lookup(number, values: dict[str, str] | None):
    """A name's value on the comment side: a helper's parameter by the value its call's
    comment gives, any other name by `number`."""
    def look(name: str) -> int:
        base, dot, member = name.partition(".")
        if values and base in values:
            v = values[base]
            if dot:
                return number(v + "." + member)
            return eval_expr(v, number)
        return number(name)
    return look


_IMMEDIATE_FORMS = {"add": "addi", "sub": "subi", "and": "andi", "or": "ori", "eor": "eori",
                    "cmp": "cmpi"}
_ADDRESS_FORMS = {"add": "adda", "sub": "suba", "cmp": "cmpa", "move": "movea"}


@dataclass
class Emitted:
    asm: str
    mn: str                  # the form emitted (after ADD #x -> ADDI and the like)
    size: str
    ops: list[Operand]


def emit(insn: Insn, res: Resolver, imm_syms: list[int], call_target: int | None) -> Emitted:
    mn, size = insn.mn, insn.size
    texts = list(insn.operands)
    if mn in BRANCHES:
        if not texts and call_target is not None:
            texts = [f"${call_target:06X}"]
        if len(texts) != 1:
            raise Unresolved(f"{insn.mn.upper()} without a target")
        op = parse_operand(texts[0], res, imm_syms, "branch")
        sz = size if size in ("s", "w") else "w"
        return Emitted(f"{mn}.{sz} {op.asm}", mn, size or "w", [op])
    if mn.startswith("db") or mn == "dbra":
        reg = parse_operand(texts[0], res, imm_syms, "data")
        op = parse_operand(texts[1], res, imm_syms, "branch")
        return Emitted(f"{mn} {reg.asm},{op.asm}", mn, "w", [reg, op])
    if mn in ("jsr", "jmp") and not texts and call_target is not None:
        texts = [f"${call_target:06X}"]
    ops = [parse_operand(t, res, imm_syms, "data") for t in texts]
    modes = [o.mode for o in ops]
    form = mn
    if len(ops) == 2 and mn in _IMMEDIATE_FORMS and modes[0] == "imm" and modes[1] != "an":
        form = _IMMEDIATE_FORMS[mn]
    elif len(ops) == 2 and mn in _ADDRESS_FORMS and modes[1] == "an":
        form = _ADDRESS_FORMS[mn]
    sz = size
    if not sz and form in ("move",) and ("sr" in modes or "ccr" in modes):
        sz = "w"
    if form in ("move", "movea") and modes[0] == "imm" and "sr" not in modes and "ccr" not in modes:
        # Through a later symbol, so that the assembler cannot turn it into MOVEQ.
        ops[0] = Operand("imm", f"#__v{ops[0].vindex}", detail=ops[0].detail)
    if form in ("move",) and "usp" in modes:
        sz = "l"
    suffix = f".{sz}" if sz in ("b", "w", "l") else ""
    return Emitted(f"{form}{suffix} " + ",".join(o.asm for o in ops), form, sz, ops)


def _norm_reg(text: str) -> str:
    t = text.strip().lower()
    return "a7" if t == "sp" else t


def abs_address(expr: str, syms: Symbols, binding: dict | None) -> int | None:
    """The 24-bit address that a C++ absolute address stands for: abs_w(x) is x's low
    word sign-extended, as the kit reads it."""
    e = expr.strip()
    m = re.fullmatch(r"abs_w\((.*)\)", e)
    try:
        if m:
            return signed16(cpp_value(m.group(1), syms, binding)) & 0xFFFFFF
        return cpp_value(e, syms, binding) & 0xFFFFFF
    except (Unresolved, RecursionError):
        return None


def comment_abs_address(expr: str, size: str, syms: Symbols) -> int | None:
    """The 24-bit address of an instruction comment's (x).W or (x).L."""
    try:
        v = eval_expr(expr, syms.number)
    except (Unresolved, RecursionError):
        return None
    return signed16(v) & 0xFFFFFF if size == "w" else v & 0xFFFFFF


def cpp_value(expr: str, syms: Symbols, binding: dict | None) -> int:
    e = expr.strip()
    if e.startswith("{") and e.endswith("}"):
        parts = split_args(e[1:-1])
        e = parts[1] if len(parts) > 1 else parts[0]

    m = re.fullmatch(r"addr\(idx_[wl]\((.+),\s*[AD][0-7]\)\)", e)
    if m:   # a computed target: the table's address
        e = m.group(1)

    def look(name: str):
        if binding and name.split(".")[0] in binding:
            base = binding[name.split(".")[0]]
            if "." in name:
                return syms.lookup(base + "." + name.split(".", 1)[1])
            return cpp_value(base, syms, None)
        return syms.number(name)
    e = re.sub(r"\babs_w\((.*)\)", r"\1", e)
    return eval_expr(e, look)


def shift_formula_base(expr: str, file_text: str) -> tuple[int, str] | None:
    """`f(Dn)` where the file's f(DReg c) returns `k + 2 * (c.l() & 63)`: (k, 'dn')."""
    m = re.fullmatch(r"(\w+)\((D[0-7])\)", expr.strip())
    if not m:
        return None
    mm = re.search(r"\b" + m.group(1) + r"\s*\(\s*DReg\s+(\w+)\s*\)\s*\{\s*return\s+(\d+)\s*"
                   r"\+\s*2\s*\*\s*\(\s*\1\.l\(\)\s*&\s*63\s*\)\s*;\s*\}", file_text)
    if not mm:
        return None
    return int(mm.group(2)), m.group(2).lower()

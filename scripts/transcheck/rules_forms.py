"""The kit call against its instruction: the function's mnemonic, size and operands, and
what a kit call's arguments may hold."""

from __future__ import annotations

import re

from expr import Unresolved, eval_expr, parse_call, split_args
from operands import _REG, _norm_reg, abs_address, comment_abs_address, comment_lookup, cpp_value
from rules_statements import DYNAMIC_TARGET_FNS
from sources import Item, KitFn, OPERAND_BUILDERS
from symbols import Symbols


# The condition names that are one condition.
_COND_ALIAS = {"hs": "cc", "lo": "cs", "ra": "f"}
_SIZE_MASK = {"b": 0xFF, "w": 0xFFFF, "l": 0xFFFFFFFF, "": 0xFFFFFFFF}


def _cond_form(mn: str) -> str:
    """A mnemonic with its condition in one spelling (BHS is BCC, DBRA is DBF)."""
    for prefix in ("db", "b", "s"):
        if mn.startswith(prefix) and mn[len(prefix):] in _COND_ALIAS:
            return prefix + _COND_ALIAS[mn[len(prefix):]]
    return mn


def _asm_ea(op: str):
    """A memory operand of an instruction comment: (mode, base, index, disp text)."""
    t = op.strip()
    low = t.lower().replace(" ", "")
    m = re.fullmatch(r"\((a[0-7]|sp)\)(\+)?", low)
    if m:
        return ("postinc" if m.group(2) else "ind", _norm_reg(m.group(1)), None, None)
    m = re.fullmatch(r"-\((a[0-7]|sp)\)", low)
    if m:
        return ("predec", _norm_reg(m.group(1)), None, None)
    m = re.fullmatch(r"(.*)\(\s*(a[0-7]|sp|pc)\s*,\s*([da][0-7]|sp)(?:\.([wl]))?\s*\)", t, re.I) or \
        re.fullmatch(r"\(\s*(.+?)\s*,\s*(a[0-7]|sp|pc)\s*,\s*([da][0-7]|sp)(?:\.([wl]))?\s*\)", t, re.I)
    if m:
        return ("index", _norm_reg(m.group(2)), (_norm_reg(m.group(3)), (m.group(4) or "w").lower()),
                m.group(1).strip() or "0")
    m = re.fullmatch(r"(.*)\(\s*(a[0-7]|sp|pc)\s*\)", t, re.I) or \
        re.fullmatch(r"\(\s*(.+?)\s*,\s*(a[0-7]|sp|pc)\s*\)", t, re.I)
    if m and m.group(1).strip():
        return ("disp", _norm_reg(m.group(2)), None, m.group(1).strip())
    m = re.fullmatch(r"\((.+)\)\.([wl])", t, re.I) or re.fullmatch(r"(.+)\.([wl])", t, re.I)
    if m:
        return ("abs" + m.group(2).lower(), None, None, m.group(1))
    if t.startswith("#") or _REG.match(t) or low in ("sr", "ccr", "usp") or "/" in low or \
            re.fullmatch(r"[da][0-7]-[da][0-7]", low):
        return None
    return ("absl", None, None, t)


def _cpp_ea(text: str):
    """A C++ effective address (mem_w's argument, LEA's source): (mode, base, index, disp
    text), or None when it is not one of the kit's plain forms."""
    t = text.strip()
    m = re.fullmatch(r"(A[0-7]|SP)", t)
    if m:
        return ("ind", _norm_reg(m.group(1)), None, None)
    m = re.fullmatch(r"(postinc|predec)\(\s*(A[0-7]|SP)\s*\)", t)
    if m:
        return (m.group(1), _norm_reg(m.group(2)), None, None)
    m = re.fullmatch(r"(A[0-7]|SP)\s*([-+])\s*(.+)", t)
    if m:
        return ("disp", _norm_reg(m.group(1)), None, ("-" if m.group(2) == "-" else "") +
                "(" + m.group(3) + ")")
    name, args = parse_call(t)
    if name in ("idx_w", "idx_l") and args and len(args) in (2, 3):
        size = name[-1]
        if re.fullmatch(r"A[0-7]|SP", args[0]):
            return ("index", _norm_reg(args[0]), (_norm_reg(args[1]), size),
                    args[2] if len(args) == 3 else "0")
        if len(args) == 2:
            return ("index", "pc", (_norm_reg(args[1]), size), args[0])
        return None
    if name is not None and name not in ("abs_w",):
        return None   # a function of the file's own: not read here
    return ("abs", None, None, t)


def _reglist(text: str) -> set[str] | None:
    regs = set()
    for part in text.lower().replace(" ", "").split("/"):
        m = re.fullmatch(r"([da][0-7]|sp)(?:-([da][0-7]|sp))?", part)
        if not m:
            return None
        a, b = _norm_reg(m.group(1)), _norm_reg(m.group(2) or m.group(1))
        ia, ib = (0 if a[0] == "d" else 8) + int(a[1]), (0 if b[0] == "d" else 8) + int(b[1])
        regs.update(("d" if i < 8 else "a") + str(i % 8) for i in range(min(ia, ib), max(ia, ib) + 1))
    return regs


class FormCheck:
    """Compares a kit call with its instruction comment: the instruction must be one of
    the forms kit.h gives the kit function, at the function's size, with the operands
    that the call's arguments give (registers, the addressing mode and its registers, and
    values where both sides resolve)."""

    def __init__(self, syms: Symbols, it: Item, file_text: str = ""):
        self.syms = syms
        self.it = it
        self.file_text = file_text
        self.bad_operands: list[str] = []   # the comment's operands the call does not match
        self.arg_of: dict[str, str] = {}      # the call's argument for each comment operand

    def value(self, expr: str, cpp: bool) -> int | None:
        try:
            if cpp:
                return cpp_value(expr, self.syms, self.it.binding)
            return eval_expr(expr, comment_lookup(self.syms.number, self.it.comment_binding))
        except (Unresolved, RecursionError):
            return None

    def bound(self, arg: str) -> str:
        b = self.it.binding or {}
        for _ in range(4):
            if arg.strip() in b:
                arg = b[arg.strip()]
        return inline_helpers(arg.strip(), self.syms.functions)

    def same_value(self, cpp: str, asm: str, mask: int) -> bool:
        a, b = self.value(cpp, True), self.value(asm, False)
        return a is None or b is None or (a - b) & mask == 0

    def operand(self, ptype: str, arg: str, op: str, size: str) -> str | None:
        """Why `arg` (the kit call's, for a parameter of type `ptype`) is not operand `op`."""
        arg = self.bound(arg)
        op = op.strip()
        mask = _SIZE_MASK.get(size, 0xFFFFFFFF)
        if ptype == "E":   # a control address (LEA, PEA) or MOVEM's memory
            return self.ea(_cpp_ea(arg), op)
        if re.fullmatch(r"[AD][0-7]|SP", arg):
            return None if _norm_reg(arg) == _norm_reg(op) else "register"
        name, args = parse_call(arg)
        if name in ("mem_b", "mem_w", "mem_l") and args and len(args) == 1:
            return self.ea(_cpp_ea(args[0]), op)
        if name == "regs":
            want = {_norm_reg(a) for a in args}
            got = _reglist(op)
            return None if got is None or got == want else "register list"
        if ptype == "u16":   # MOVEM's register list by a name of its own
            return self.named_list(arg, op)
        if op.startswith("#"):
            if self.it.insn.mn == "moveq":
                mask = 0xFF
            if self.value(arg, True) is None and self.value(op[1:], False) is not None:
                return "immediate: the code's value cannot be evaluated"
            return None if self.same_value(arg, op[1:], mask) else "immediate"
        if self.value(arg, True) is not None:
            return "immediate"
        return "operand: the code's value cannot be read"

    def named_list(self, arg: str, op: str) -> str | None:
        """A MOVEM register list by a name of the file's (`regs(...)`) or a value."""
        got = _reglist(op)
        if got is None:
            return "register list"
        want = named_reglists(self.file_text).get(arg.strip())
        if want is None:
            v = self.value(arg, True)
            if v is None:
                return "register list: the code's list cannot be read"
            want = reglist_of_value(v)
        return None if want == got else "register list"

    def ea(self, cpp, op: str) -> str | None:
        asm = _asm_ea(op)
        if cpp is None:
            return None
        if asm is None:
            return "addressing mode"
        cmode, cbase, cindex, cdisp = cpp
        amode, abase, aindex, adisp = asm
        if cmode == "abs":
            if self.value(cdisp, True) is None:
                return "address: the code's value cannot be evaluated"
            if amode in ("absw", "absl"):   # by the 24-bit address a .W stands for
                a = abs_address(cdisp, self.syms, self.it.binding)
                b = comment_abs_address(adisp, amode[-1], self.syms)
                return None if a is None or b is None or a == b else "address"
            if amode == "disp" and abase == "pc":
                return None if self.same_value(cdisp, adisp, 0xFFFFFF) else "address"
            return "addressing mode"
        if cmode == "disp" and amode == "ind":   # 0(A0) is written (A0) now and then
            amode, adisp = "disp", "0"
        if cmode != amode or cbase != abase:
            return "addressing mode"
        if cindex and cindex != aindex:
            return "index register"
        if cdisp is not None and adisp is not None:
            if self.value(cdisp, True) is None and self.value(adisp, False) is not None:
                return "displacement: the code's value cannot be evaluated"
            return None if self.same_value(cdisp, adisp, 0xFFFF if cmode == "disp" else 0xFF) \
                or cbase == "pc" and self.same_value(cdisp, adisp, 0xFFFFFF) else "displacement"
        return None

    def addresses(self, op: str) -> list[int]:
        """The 24-bit addresses the comment's memory operand `op` and the call's argument
        for it stand for, where they are absolute and evaluate (an address register's
        operand is the lockstep's to see)."""
        out = []
        asm = _asm_ea(op)
        if asm is not None and asm[0] in ("absw", "absl"):
            out.append(comment_abs_address(asm[3], asm[0][-1], self.syms))
        name, args = parse_call(self.bound(self.arg_of.get(op, "")))
        if name in ("mem_b", "mem_w", "mem_l") and args and len(args) == 1:
            cpp = _cpp_ea(args[0])
            if cpp is not None and cpp[0] == "abs":
                out.append(abs_address(cpp[3], self.syms, self.it.binding))
        return [a for a in out if a is not None]

    def check(self, kf: KitFn) -> str | None:
        it, ins = self.it, self.it.insn
        fn = it.fn
        if not kf.forms:
            return f"kit.h names no instruction for {fn}()"
        cond = None
        for k, pname in enumerate(kf.params):
            if k < len(it.args) and re.fullmatch(r"(?:kit::)?cc_(\w+)", it.args[k].strip()):
                cond = re.fullmatch(r"(?:kit::)?cc_(\w+)", it.args[k].strip()).group(1)
        mns = []
        for mn, _ops in kf.forms:
            if "cc" in mn:
                c = cond if cond is not None else (fn[1:] if fn.startswith("b") else None)
                mn = mn.replace("cc", c or "cc")
            mns.append(mn.lower())
        got = _cond_form(ins.mn)
        fits = [(mn, ops) for (mn, ops), low in zip(kf.forms, mns) if _cond_form(low) == got]
        if not fits:
            return (f"{fn}() writes {' or '.join(dict.fromkeys(m.upper() for m in mns))}, "
                    f"its comment says {ins.mn.upper()}")
        sm = re.search(r"_([bwl])$", fn)
        if sm:
            size = ins.size or "w"
            if size != sm.group(1):
                return f"{fn}() is a .{sm.group(1).upper()} operation, its comment's is .{size.upper()}"
        size = sm.group(1) if sm else ins.size
        first = None
        for _mn, ops in fits:
            if len(ins.operands) < len(ops) and all(o == "*" for o in ops[len(ins.operands):]):
                ops = ops[:len(ins.operands)]   # a call or branch whose target the code gives
            if len(ops) != len(ins.operands):
                first = first or (f"{fn}() takes {len(ops)} operands here, its comment "
                                  f"{len(ins.operands)}")
                continue
            why = None
            for tmpl, op in zip(ops, ins.operands):
                if tmpl == "*":
                    continue
                if tmpl not in kf.params:
                    if _norm_reg(tmpl).replace("sp", "a7") != _norm_reg(op).replace("sp", "a7"):
                        why = f"the operand {op} is not {tmpl}"
                        self.bad_operands.append(op)
                    continue
                k = kf.params.index(tmpl)
                if k >= len(it.args):
                    continue
                self.arg_of[op] = it.args[k]
                what = self.operand(kf.types[k], it.args[k], op, size)
                if what:
                    why = f"`{it.args[k].strip()}` is not the comment's {op} ({what})"
                    self.bad_operands.append(op)
                    break
            if why is None:
                return None
            first = first or why
        return f"{fn}(): {first}"
_INT_CAST = re.compile(r"\bstatic_cast<\s*(?:std::)?(u8|u16|u32|i8|i16|i32|u?int(?:8|16|32)_t)"
                       r"\s*>\s*\(")
_CAST_MASK = {"8": 0xFF, "16": 0xFFFF, "32": 0xFFFFFFFF}
_CALL_NAME = re.compile(r"(\.\s*)?\b([A-Za-z_]\w*(?:::\w+)*)\s*\(")
# A named MOVEM register list of a file: `constexpr u16 saved = regs(D0, D1);`.
_NAMED_REGS = re.compile(r"\bconstexpr\s+(?:std::)?u(?:int)?16(?:_t)?\s+(\w+)\s*=\s*regs\(([^()]*)\)\s*;")


def _close_paren(text: str, start: int) -> int:
    """The index of the ')' that closes the '(' at start, or -1."""
    depth = 0
    for k in range(start, len(text)):
        depth += {"(": 1, ")": -1}.get(text[k], 0)
        if depth == 0:
            return k
    return -1


def inline_helpers(text: str, helpers: dict, depth: int = 0) -> str:
    """The argument with each call of a constexpr helper replaced by the helper's
    expression (its parameters by the call's arguments), and integer casts by masks."""
    if depth > 4:
        return text
    out, pos = [], 0
    for m in _CALL_NAME.finditer(text):
        if m.start() < pos:
            continue
        name = m.group(2)
        if m.group(1) or name.split("::")[-1] not in helpers or helpers[name.split("::")[-1]] is None:
            continue
        params, body = helpers[name.split("::")[-1]]
        close = _close_paren(text, m.end() - 1)
        if close < 0:
            continue
        args = split_args(text[m.end():close])
        if len(args) != len(params):
            continue
        expr = body
        for p, a in zip(params, args):
            expr = re.sub(rf"\b{re.escape(p)}\b", "(" + inline_helpers(a, helpers, depth + 1) + ")", expr)
        expr = inline_helpers(expr.replace("kit::", ""), helpers, depth + 1)
        # As the whole argument (of the text, or of the call around it) it needs no parentheses.
        whole = (m.start() == 0 or text[:m.start()].rstrip()[-1:] in "(,") and \
            (close == len(text) - 1 or text[close + 1:].lstrip()[:1] in (")", ","))
        out.append(text[pos:m.start()] + (expr if whole else "(" + expr + ")"))
        pos = close + 1
    text = "".join(out) + text[pos:]
    while True:   # static_cast<u16>(x): ((x) & 0xFFFF)
        m = _INT_CAST.search(text)
        if not m:
            return text
        close = _close_paren(text, m.end() - 1)
        if close < 0:
            return text
        mask = _CAST_MASK[re.search(r"(8|16|32)", m.group(1)).group(1)]
        text = f"{text[:m.start()]}(({text[m.end():close]}) & {mask:#x}){text[close + 1:]}"


def argument_faults(fn: str, args: list[str], helpers: dict, cycles: bool = False,
                    marked: bool = False) -> list[str]:
    """What a kit call's (or a helper call's) arguments hold that the check cannot
    compare with the comment: an assignment, `++`/`--`, the comma operator, or a call
    of something other than the kit's operand builders and the game's constexpr helpers
    (a dynamic jump's target may read its address register: `A1.l()`). With cycles, the
    last argument is the cycle count, which the timing check reads (a formula's call).
    On a line marked as a departure an operand may also read a register (`D0.w()`): the
    operand check holds it to the marker's `changes:` list."""
    out = []
    for k, raw in enumerate(args):
        last = cycles and k == len(args) - 1
        arg = re.sub(r"'(?:[^'\\]|\\.)*'", "0", raw)
        if marked:
            arg = re.sub(r"\b(?:[DA][0-7]|SP)\.[bwl]\(\)", "0", arg)
        if re.search(r"\+\+|--", arg):
            out.append(f"`{raw}`: `++` or `--` inside a kit call's argument")
        if re.search(r"(?:<<|>>|[-+*/%&|^])?(?<![=!<>])=(?!=)", arg):
            out.append(f"`{raw}`: an assignment inside a kit call's argument")
        stack = []
        for i, ch in enumerate(arg):
            if ch == "(":
                before = arg[:i].rstrip()
                stack.append("call" if before and (before[-1].isalnum() or before[-1] in "_>") else "group")
            elif ch in "{[":
                stack.append("list")
            elif ch in ")}]":
                if stack:
                    stack.pop()
            elif ch == "," and stack and stack[-1] == "group":
                out.append(f"`{raw}`: the comma operator inside a kit call's argument")
                break
        for m in _CALL_NAME.finditer("" if last else inline_helpers(arg, helpers)):
            name = m.group(2).split("::")[-1]
            if name in ("static_cast",):
                continue
            if m.group(1):
                if k == 0 and fn in DYNAMIC_TARGET_FNS and \
                        re.fullmatch(r"(A[0-7]|SP)\.l\(\)", raw.strip()):
                    continue
                out.append(f"`{raw}`: a call of .{name}() inside a kit call's argument: only the "
                           "kit's operand builders stand there")
            elif name not in OPERAND_BUILDERS and not (name in helpers and helpers[name]):
                out.append(f"`{raw}`: a call of {name}() inside a kit call's argument: only the "
                           "kit's operand builders and the game's constexpr helpers stand there")
    return out


def named_reglists(file_text: str) -> dict[str, set[str]]:
    """A file's MOVEM register lists by name."""
    return {m.group(1): {_norm_reg(r) for r in split_args(m.group(2))}
            for m in _NAMED_REGS.finditer(file_text)}


def reglist_of_value(v: int) -> set[str]:
    """The registers of a kit register list value (bit n Dn, bit 8 + n An)."""
    return {("d" if i < 8 else "a") + str(i % 8) for i in range(16) if v >> i & 1}

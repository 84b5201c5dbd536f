#!/usr/bin/env python3
"""transcheck — checks translated 68000 routines against their own instruction comments.

Usage:
    python3 scripts/transcheck/transcheck.py [--root DIR] [--as ASSEMBLER] [--verbose] PATH...

PATH is a translated .cpp file or a directory of them (game/). Symbols come from every
.h and .cpp under --root's game/ and machine/ (the repository root by default). Prints
one line per mismatch, then a closing line with the routines and entries checked and the
routines skipped (a routine whose body has no instruction to compare, an entry without a
translated body); --verbose names each skipped one and why. Exits 1 when there is any
mismatch, 0 when there is none.

For every routine (a function whose header comment starts `// $XXXXXX name`, or whose
address the dispatch rows or the name `loc_XXXXXX` give), the tool takes the 68000
instruction written as a comment beside each kit call, in order, inlines the file's
helper functions (sequences written once and emitted by several routines), assembles
the result with binutils' m68k assembler at the routine's entry address, and checks:

  - each C++ label named by an address (l_00D5F8, or `l_x:  // $00D5F8`) lands there;
  - each call's `site` is the call instruction's address and `ret` the next one;
  - the routine ends at the next known entry or ROM table, unless a comment in the
    routine says what follows it instead:
        // followed by: data | alignment | untranslated code [at $XXXXXX]
    (with an address the code must end exactly there, without it anywhere before the
    next entry), or a line in the routine's header says by how much its translated
    instructions fall short of its address range, which bytes they leave untranslated
    and what runs in their place:
        // short by N bytes: $XXXXXX-$YYYYYY ... not translated; ... in their place
    (the end checks then count N more bytes, and the range holds N bytes and starts
    where the code ends; in the body, the same marker is a gap between two instructions
    and its range starts where the code before it ends);
  - a fall-through tail jump (`return tail(X)` without an instruction) goes to the end
    and says so beside it: `// (falls into X)`; a `goto l;` of its own is the target of
    the `bra()` or `jmp()` just before it or a step of a marked departure;
  - short branches reach their targets, and branch targets agree with the C++ control
    flow;
  - each kit call's cycle argument (or kit.h's default) equals the instruction's
    published 68000 time, with the translation's fixed rules (m68k_timing.py);
  - each kit call is one of the instructions kit.h's `// insn` rows give its function:
    the mnemonic, the size of the function's name (add_w is .W) and the operands, by the
    function's parameters: registers, the addressing mode and its registers, and values
    (immediates, displacements, addresses) where both sides resolve;
  - a `for` loop runs as many times as its comment's REPT says;
  - every symbol in an instruction resolves, and each name an instruction takes a value
    from has the value pinned in pinned_values.txt or is listed there as given no value
    (pins.py);
  - every statement of a routine is a kit call with its instruction comment beside it
    (one a line; a statement that rides another's line, or an instruction comment on a
    line of its own, is refused), a label, a jump or a fall into another routine, or a
    departure from the game's code that says so and what fault it mends, in a comment on
    its lines or on the lines just above:
        // (native only, not in the game: <the fault it mends>)
    (the widened picture's own code, its scene hooks and the operands it changes:
    `(widened only, not in the game: ...)`); under a branch condition stands a goto, a
    return or a jump, or such a departure;
  - every departure has a `changes:` list (departure_faults): no bare `memory`, `flow`
    only where its code returns, branches, jumps, calls or moves A7, `none` only where it
    writes nothing and goes on; a departure that ends a routine returns with
    `return rts(0)`; a `charge(n)` says `// stands for: <instructions>` and n is their
    published time;
  - a widened-only kit call is compared with its comment at width 0 (the function's
    `const int w = ws_extra_width();` names and ws_extra_width() are 0), and any other
    widened-only statement stands under a condition that is false at width 0;
  - a scene hook's address is that of the instruction right after it;
  - a helper's parameter that its instruction comments take a value from is given in the
    comment beside the call (`// with count = $7FF`, `// with t = dma_palette`): the code
    image assembles that value, and the call's argument must be it;
  - a `short by N bytes:` marker names its bytes, says that they are not translated and
    what runs in their place;
  - a kit call's arguments hold no assignment, `++`/`--` or comma operator, and no call
    but the kit's operand builders (mem_w, postinc, idx_w, abs_w, regs, addr, ...) and
    the game's constexpr helpers, which are read through their one return expression
    (`via_a6(field)` is the displacement it gives); a value, address or register the
    check cannot read matches nothing; a named MOVEM list (`regs(...)`, or its value)
    is the comment's list; an absolute word is compared by the 24-bit address it
    stands for, sign-extended;
  - a branch, DBcc or call is not a statement of its own (its result would be dropped);
    a bare `return` does not stand under a branch to a label, nor `return rts()` under
    a branch to anything but an RTS; every branch, call and jump comment names its
    target; a jump to a register's address (`jmp(A3.l(), 8)`) is the comment's (An);
  - every label of a routine carries its address (`l_x:  // $XXXXXX`, or l_XXXXXX),
    a label of a helper its bytes from the helper's start (`l_x:  // +$N`), but for a
    label on a path of the port's own that no instruction names;
  - wait_for_vint() is only the whole body of the wait routine, sp_balance() only on a
    line with a departure marker, and no macro in the checked files names a kit
    function or stands for one;
  - helpers are read as routines are: at every unmarked call, their markers held to a
    routine's rules; a helper with instruction comments that no unmarked statement calls
    (never called, or only under a departure marker) is refused, its instructions being
    read nowhere.

Addresses and names come from routine headers, `inline constexpr` constants (a
six-digit hex literal in the ROM is also a known entry or table), dispatch rows
`{addr, 0, fn}`, the entry lists `X(0xADDR, name)` and `ALSO(0xADDR, name, routine)`,
and `loc_XXXXXX` / `locret_XXXXXX` names; `name` also finds `name_addr`.
"""

from __future__ import annotations

import argparse
import bisect
import os
import re
import struct
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import NamedTuple

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import m68k_timing as timing  # noqa: E402
import pins  # noqa: E402

# ---- Findings -------------------------------------------------------------------------------


@dataclass
class Finding:
    file: str
    line: int
    routine: str
    addr: int | None
    what: str

    def __str__(self) -> str:
        where = f"${self.addr:06X}" if self.addr is not None else "?"
        return f"{self.file}:{self.line}: {self.routine} at {where}: {self.what}"


def read_text(path: str) -> str:
    with open(path, encoding="utf-8") as fh:
        return fh.read()


# ---- Numbers and expressions ------------------------------------------------------------------

_TOKEN = re.compile(
    r"\s*(?:(0[xX][0-9A-Fa-f]+[uU]?[lL]*)|(\$[0-9A-Fa-f]+)(?![\w])|(%[01]+)|(\d+[uU]?[lL]*)"
    r"|('(?:[^'\\]|\\.)+')|([A-Za-z_][\w]*(?:::[A-Za-z_]\w*)*(?:\.[A-Za-z_]\w*)?)"
    r"|(<<|>>|[-+*/&|^~()]))")


class Unresolved(Exception):
    def __init__(self, name: str):
        super().__init__(name)
        self.name = name


def eval_expr(text: str, lookup, here: int | None = None) -> int:
    """Evaluates an assembler or C++ constant expression; `lookup(name)` gives a name's
    value or raises Unresolved. `*` alone is the current address."""
    text = text.strip()
    if text == "*" and here is not None:
        return here
    if text.startswith("*") and here is not None:
        text = str(here) + text[1:]
    pos, out = 0, []
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m or m.end() == pos:
            raise Unresolved(text[pos:].strip() or text)
        pos = m.end()
        hx, dollar, binary, dec, chars, name, op = m.groups()
        if hx:
            out.append(str(int(hx.rstrip("uUlL"), 16)))
        elif dollar:
            out.append(str(int(dollar[1:], 16)))
        elif binary:
            out.append(str(int(binary[1:], 2)))
        elif dec:
            out.append(str(int(dec.rstrip("uUlL"))))
        elif chars:
            v = 0
            for ch in chars[1:-1]:
                v = v << 8 | ord(ch)
            out.append(str(v))
        elif name:
            out.append("(" + str(lookup(name)) + ")")
        else:
            out.append("//" if op == "/" else op)
    try:
        if len(out) == 1:   # one number or name: nothing to evaluate
            return int(out[0].strip("()"))
        return int(eval(" ".join(out), {"__builtins__": {}}, {}))
    except Exception:
        raise Unresolved(text)


def split_args(text: str) -> list[str]:
    """Splits at commas outside (), {} and []."""
    out, depth, cur = [], 0, []
    for ch in text:
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
        if ch == "," and depth == 0:
            out.append("".join(cur).strip())
            cur = []
        else:
            cur.append(ch)
    if "".join(cur).strip():
        out.append("".join(cur).strip())
    return out


def strip_comment(line: str) -> tuple[str, str | None]:
    """Code and the text of its // comment (outside strings and character literals)."""
    if '"' not in line and "'" not in line:   # most lines: no literal to step over
        i = line.find("//")
        return (line, None) if i < 0 else (line[:i], line[i + 2:])
    i, quote = 0, None
    while i < len(line):
        ch = line[i]
        if quote:
            if ch == "\\":
                i += 1
            elif ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
        elif line.startswith("//", i):
            return line[:i], line[i + 2:]
        i += 1
    return line, None


# ---- The kit: arity and default cycles of each instruction function --------------------------


@dataclass
class KitFn:
    arity: int
    default: int | None   # the cycles parameter's default, if any
    has_cycles: bool
    params: list[str] = field(default_factory=list)   # the parameters' names, cycles left out
    types: list[str] = field(default_factory=list)    # and their types (E: an address)
    # The instructions it writes (kit.h's `// insn` rows): (mnemonic, operand templates).
    forms: list[tuple[str, list[str]]] = field(default_factory=list)


# `// insn move_b move_w move_l: MOVE s,d | MOVEA s,d` in kit.h: the instructions that
# those kit functions write, their operands named by the functions' parameters.
_KIT_FORMS = re.compile(r"^//\s*insn\s+([\w ]+):\s*(.+)$", re.M)


def parse_kit(path: str) -> dict[str, KitFn]:
    text = read_text(path)
    fns: dict[str, KitFn] = {}

    def params_of(plist: str) -> KitFn:
        params = split_args(plist)
        if not params:
            return KitFn(0, None, False)
        decls = [re.sub(r"\s*=.*$", "", q).split() for q in params]
        names = [d[-1].lstrip("&*") for d in decls]
        types = [" ".join(d[:-1]) for d in decls]
        last = params[-1]
        m = re.match(r"(?:u32|std::uint32_t)\s+(c|cycles)\s*(?:=\s*(\d+))?$", last)
        if m:
            return KitFn(len(params), int(m.group(2)) if m.group(2) else None, True, names[:-1],
                         types[:-1])
        return KitFn(len(params), None, False, names, types)

    sig = re.compile(r"inline\s+(?:\[\[nodiscard\]\]\s*)?(?:bool|void|int)\s+(\w+)\s*\(([^()]*)\)")
    # Macro families (KIT_BIN and the like): the macro parameters name the functions.
    macros: dict[str, tuple[list[str], dict[str, KitFn]]] = {}
    for m in re.finditer(r"#define\s+(\w+)\(([^)]*)\)((?:.*\\\n)*.*)", text):
        mparams = [p.strip() for p in m.group(2).split(",")]
        inner = {}
        for s in sig.finditer(m.group(3)):
            inner[s.group(1)] = params_of(s.group(2))
        macros[m.group(1)] = (mparams, inner)
    body = re.sub(r"#define\s+\w+\([^)]*\)(?:.*\\\n)*.*", "", text)
    depth_ns = body  # the detail namespace holds no kit instruction names of its own
    for s in sig.finditer(depth_ns):
        fns.setdefault(s.group(1), params_of(s.group(2)))
    for name, (mparams, inner) in macros.items():
        for inv in re.finditer(r"^\s*" + name + r"\(([^)]*)\)", body, re.M):
            args = [a.strip() for a in inv.group(1).split(",")]
            for p, kf in inner.items():
                if p in mparams and mparams.index(p) < len(args):
                    fns[args[mparams.index(p)]] = KitFn(kf.arity, kf.default, kf.has_cycles,
                                                        list(kf.params), list(kf.types))
    for m in _KIT_FORMS.finditer(text):
        forms = []
        for form in m.group(2).split("|"):
            parts = form.split(None, 1)
            forms.append((parts[0], split_args(parts[1]) if len(parts) > 1 else []))
        for name in m.group(1).split():
            if name in fns:
                fns[name].forms = forms
    return fns


BRANCH_FNS = {"bhi", "bls", "bcc", "bcs", "bhs", "blo", "bne", "beq", "bvc", "bvs", "bpl",
              "bmi", "bge", "blt", "bgt", "ble", "b_if"}
DB_FNS = {"dbf", "dbcc"}
CALL_FNS = {"jsr", "bsr", "jsr_dyn"}
NOT_INSTRUCTIONS = {"tail", "scene_hook", "wait_for_vint", "sp_balance", "charge"}

# ---- Symbols ------------------------------------------------------------------------------------


@dataclass
class Symbols:
    values: dict[str, object] = field(default_factory=dict)   # name -> int or struct dict
    structs: dict[str, list[str]] = field(default_factory=dict)   # struct -> field names
    entries: dict[int, str] = field(default_factory=dict)    # known entry/table address
    multi: dict[str, list[int]] = field(default_factory=dict)   # routines of several entries
    pending: list[tuple[str, str]] = field(default_factory=list)
    # The game's constexpr helpers (collect_address_helpers).
    functions: dict[str, tuple[list[str], str] | None] = field(default_factory=dict)

    def define(self, name: str, value: object, ns: str | None = None) -> None:
        if ns:
            self.values.setdefault(f"{ns}::{name}", value)
        self.values.setdefault(name, value)

    def lookup(self, name: str):
        if name in self.values:
            return self.values[name]
        if "." in name:
            base, member = name.split(".", 1)
            v = self.lookup(base)
            if isinstance(v, dict) and member in v:
                return v[member]
            if isinstance(v, int) and member == "addr":   # entry::name.addr
                return v
            raise Unresolved(name)
        if "::" in name:
            return self.lookup(name.split("::")[-1])
        m = re.fullmatch(r"(?:loc|locret)_([0-9A-Fa-f]{3,6})", name)
        if m:
            return int(m.group(1), 16)
        if name + "_addr" in self.values:   # the house name of a routine's address
            return self.values[name + "_addr"]
        raise Unresolved(name)

    def number(self, name: str) -> int:
        v = self.lookup(name)
        if not isinstance(v, int):
            raise Unresolved(name)
        return v


_CONST = re.compile(
    r"(?:inline\s+)?constexpr\s+(?:std::)?(?:u?int\d+_t|u8|u16|u32|i32|int|unsigned|auto)\s+"
    r"(\w+)\s*=\s*([^;]+);(?:[ \t]*//([^\n]*))?")
_STRUCT = re.compile(r"struct\s+(\w+)\s*\{([^}]*)\}")
_STRUCT_VALUE = re.compile(r"constexpr\s+(\w+)\s+(\w+)\s*\{([^}]*)\}")
_XMACRO = re.compile(r"\bX\(\s*(0x[0-9A-Fa-f]+)\s*,\s*(\w+)\s*\)")
# ALSO(0xADDR, name, routine): a further entry of a routine, under a name of its own.
_ALSO = re.compile(r"\bALSO\(\s*(0x[0-9A-Fa-f]+)\s*,\s*(\w+)\s*,\s*(\w+)\s*\)")
_ROW = re.compile(r"\{\s*([\w:]+)\s*,\s*0\s*,\s*(\w+)\s*\}")
_DECL = re.compile(r"^void\s+(\w+)\(\);\s*//\s*\$([0-9A-Fa-f]{6})\b", re.M)
_ADDR_LITERAL = re.compile(r"^0x[0-9A-Fa-f]{6}$")


def _namespaces(text: str) -> list[tuple[int, int, str]]:
    """(start, end, name) of each named namespace block."""
    out = []
    for m in re.finditer(r"namespace\s+(\w+)\s*\{", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        out.append((m.start(), i, m.group(1)))
    return out


def collect_symbols(paths: list[str], routines_by_file: dict) -> Symbols:
    syms = Symbols()
    texts = {p: read_text(p) for p in paths}
    syms.functions = collect_address_helpers(texts)
    # Routine headers first: they are the authority for routine addresses.
    for routines in routines_by_file.values():
        for r in routines:
            if r.header:
                hm = _HEADER_NAME.match(r.header[0])
                if hm and hm.group(2) != r.name:
                    syms.define(hm.group(2), int(hm.group(1), 16))
            if r.addrs:
                syms.define(r.name, r.addrs[0])
                if len(r.addrs) > 1:
                    syms.multi[r.name] = list(r.addrs)
                for a in r.addrs:
                    syms.entries.setdefault(a, r.name)
    # Structs and constants, in passes so that constants may use each other.
    consts = []
    for p, text in texts.items():
        code = re.sub(r"//[^\n]*", "", text)
        for m in _STRUCT.finditer(code):
            fields = re.findall(r"(\w+)\s*;", m.group(2))
            syms.structs[m.group(1)] = fields
        spaces = _namespaces(code)
        for m in _CONST.finditer(text):
            ns = None
            for s, e, n in spaces:
                if s <= m.start() < e:
                    ns = n
            consts.append((m.group(1), m.group(2), m.group(3) or "", ns))
        for m in _STRUCT_VALUE.finditer(code):
            consts.append((m.group(2), "{" + m.group(3) + "}", m.group(1), None))
    for _ in range(6):
        left = []
        for name, expr, comment, ns in consts:
            try:
                if expr.startswith("{"):
                    fields = syms.structs.get(comment, [])
                    vals = [eval_expr(a, syms.number) for a in split_args(expr[1:-1])]
                    syms.define(name, dict(zip(fields, vals)), ns)
                else:
                    e = re.sub(r"\s+", " ", expr.replace("//", " "))
                    v = eval_expr(e, syms.number)
                    syms.define(name, v, ns)
                    # A six-digit hex literal in the ROM is an entry or a table.
                    if _ADDR_LITERAL.match(e.strip()) and 0x200 <= v < 0x400000:
                        syms.entries.setdefault(v, name)
            except Unresolved:
                left.append((name, expr, comment, ns))
        consts = left
    for p, text in texts.items():
        for m in _DECL.finditer(text):
            syms.define(m.group(1), int(m.group(2), 16))
        for m in _XMACRO.finditer(text):
            v = int(m.group(1), 16)
            syms.define(m.group(2), v, "entry")
            syms.entries.setdefault(v, m.group(2))
        for m in _ALSO.finditer(text):
            v = int(m.group(1), 16)
            syms.define(m.group(2), v, "entry")
            syms.entries.setdefault(v, m.group(2))
            lst = syms.multi.setdefault(m.group(3), [])
            if m.group(3) in syms.values and syms.values[m.group(3)] not in lst:
                lst.append(syms.values[m.group(3)])
            if v not in lst:
                lst.append(v)
        for m in _ROW.finditer(text):
            try:
                v = eval_expr(m.group(1), syms.number)
            except Unresolved:
                continue
            syms.define(m.group(2), v)
            syms.entries.setdefault(v, m.group(2))
            if syms.values.get(m.group(2)) != v:
                syms.multi.setdefault(m.group(2), [syms.values[m.group(2)]])
                if v not in syms.multi[m.group(2)]:
                    syms.multi[m.group(2)].append(v)
    return syms


# ---- Translated files: routines, helpers, statements -----------------------------------------


@dataclass
class Stmt:
    code: str
    comments: list[str]
    line: int
    rides: bool = False   # a further statement on a line that another one starts
    marker: str | None = None   # the departure marker of the line it rides


@dataclass
class Function:
    name: str
    params: str
    file: str
    line: int
    header: list[str]
    body: list[Stmt]
    addrs: list[int]
    trailer: str | None = None   # comment after the closing brace
    end_markers: list[tuple[str, int | None, int]] = field(default_factory=list)
    short_by: int = 0   # bytes of the game's code the written instructions leave out
    # The first address each `short by N bytes:` marker names, by the marker's line.
    short_from: dict[int, int] = field(default_factory=dict)
    marker_errors: list[tuple[int, str]] = field(default_factory=list)   # (line, what is wrong)


_HEADER_ADDRS = re.compile(r"^\s*((?:\$[0-9A-Fa-f]{6}\s*(?:,\s*|\s+and\s+)?)+)")
_HEADER_NAME = re.compile(r"^\s*\$([0-9A-Fa-f]{6})(?:\s*-\s*\$[0-9A-Fa-f]{6})?(?:\s*,\s*\$[0-9A-Fa-f]{6})*"
                          r"\s+([A-Za-z_]\w*)\b")
_FUNC = re.compile(r"^(?:static\s+|inline\s+)*void\s+(\w+)\s*\(([^()]*)\)\s*(\{)?\s*$")
_MARKER = re.compile(r"followed by:\s*(data|alignment|untranslated code)"
                     r"(?:\s+at\s+\$([0-9A-Fa-f]{6}))?")
# A routine whose translated instructions add up to fewer bytes than its address range:
# `// short by N bytes: $XXXXXX-$YYYYYY not translated; <what runs in their place>` in its
# header (a tail after the instructions) or in its body (a gap between two of them). The
# end checks count the N; the range names those N bytes and starts where the code before
# the marker ends.
_SHORT = re.compile(r"short by (\d+) bytes?:")
_SHORT_RANGE = re.compile(r"\$([0-9A-Fa-f]{6})-\$([0-9A-Fa-f]{6})")


def short_marker_fault(count: int, text: str) -> str | None:
    """What the text of a `short by N bytes:` marker lacks, or None: it names its bytes
    as one range of N of them, says that they are not translated and what runs in their
    place."""
    r = _SHORT_RANGE.search(text)
    if not r:
        return "names no bytes ($XXXXXX-$YYYYYY)"
    first, last = int(r.group(1), 16), int(r.group(2), 16)
    if last - first + 1 != count:
        return f"names {last - first + 1} bytes (${first:06X}-${last:06X})"
    if "not translated" not in text:
        return "does not say that its bytes are not translated"
    if not re.search(r"\bin (?:its|their) place\b", text):
        return "does not say what runs in their place"
    return None
# The one marker of the widened picture is `(widened only, not in the game: ...)`.
_OLD_WIDENED = re.compile(r"\(widened:[^)]*\)?")


def header_addresses(text: str) -> list[int]:
    m = _HEADER_ADDRS.match(text)
    if not m:
        return []
    return [int(a, 16) for a in re.findall(r"\$([0-9A-Fa-f]{6})", m.group(1))]


def parse_file(path: str, display: str) -> list[Function]:
    lines = read_text(path).split("\n")
    funcs: list[Function] = []
    depth = 0          # braces other than namespaces
    ns_depth = []      # stack of kinds for open braces
    i = 0
    while i < len(lines):
        code, comment = strip_comment(lines[i])
        stripped = code.strip()
        m = _FUNC.match(stripped) if not [k for k in ns_depth if k != "ns"] else None
        if m:
            name, params = m.group(1), m.group(2)
            start = i
            brace_line = i if m.group(3) else i + 1
            trailing = comment
            if not m.group(3):
                nxt, _c = strip_comment(lines[i + 1])
                if nxt.strip() != "{":
                    i += 1
                    continue
            # Header comment block above.
            header = []
            j = start - 1
            while j >= 0 and lines[j].strip().startswith("//"):
                header.insert(0, lines[j].strip()[2:].strip())
                j -= 1
            # Body up to the matching brace.
            body_lines = []
            trailer = None
            d = 0
            k = brace_line
            first = True
            while k < len(lines):
                c, cm = strip_comment(lines[k])
                if first:
                    c = c[c.index("{") + 1:]
                    first = False
                    d = 1
                closed = False
                buf = []
                for ch in c:
                    if ch == "{":
                        d += 1
                    elif ch == "}":
                        d -= 1
                        if d == 0:
                            closed = True
                            break
                    buf.append(ch)
                body_lines.append(("".join(buf), cm if not closed or "".join(buf).strip() else None,
                                   k + 1))
                if closed:
                    trailer = cm
                    break
                k += 1
            addrs = header_addresses(header[0]) if header else []
            if not addrs and trailing:
                addrs = header_addresses(trailing)
            f = Function(name, params.strip(), display, start + 1, header,
                         _statements(body_lines), addrs, trailer)
            # A marker as the body's last comment speaks for the routine's end.
            tail_comments = []
            for b in reversed(f.body):
                if b.code:
                    break
                tail_comments.extend(b.comments)
            for c in tail_comments:
                mm = _MARKER.search(c)
                if mm:
                    f.end_markers.append((mm.group(1), int(mm.group(2), 16) if mm.group(2)
                                          else None, start + 1))
            for h in header + ([trailer] if trailer else []):
                ms = _SHORT.search(h)
                if ms:
                    f.short_by += int(ms.group(1))
                mm = _MARKER.search(h)
                if mm:
                    f.end_markers.append((mm.group(1), int(mm.group(2), 16) if mm.group(2)
                                          else None, start + 1))
            said = [(start - len(header) + n + 1, h) for n, h in enumerate(header)] + \
                [(b.line, c) for b in f.body for c in b.comments] + \
                ([(k + 1, trailer)] if trailer else [])
            for n, (ln, c) in enumerate(said):
                ms = _SHORT.search(c)
                if ms:
                    # The marker's text may go on in the comment lines below.
                    text, j = c[ms.end():], n + 1
                    while j < len(said) and said[j][0] == said[j - 1][0] + 1 and \
                            not _SHORT.search(said[j][1]):
                        text += " " + said[j][1].strip()
                        j += 1
                    fault = short_marker_fault(int(ms.group(1)), text)
                    if fault:
                        f.marker_errors.append((ln, f"`short by {ms.group(1)} bytes:` {fault}: it "
                                                    "names the bytes not translated and says "
                                                    "what runs in their place"))
                    r = _SHORT_RANGE.search(text)
                    if r:
                        f.short_from[ln] = int(r.group(1), 16)
                mw = _OLD_WIDENED.search(c)
                if mw:
                    f.marker_errors.append((ln, f"`{mw.group(0)}`: a widened operand is marked "
                                                "`(widened only, not in the game: ...)`"))
            funcs.append(f)
            i = k + 1
            continue
        for ch in code:
            if ch == "{":
                ns_depth.append("ns" if re.search(r"\bnamespace\b", code) else "other")
            elif ch == "}":
                if ns_depth:
                    ns_depth.pop()
        i += 1
    return funcs


def _statements(body_lines) -> list[Stmt]:
    """Joins the body's lines into statements: each ends at a ';' outside parentheses,
    a label or a block brace; comments on its lines stay with it. Whole-line comments
    become statements without code. A line that holds a further statement after one
    that ends on it gives that statement no comment of its own: it `rides` the line
    (its departure marker, if the line's comment has one, speaks for it)."""
    out: list[Stmt] = []
    cur, comments, start, depth = "", [], None, 0
    for code, comment, lineno in body_lines:
        text = code.strip()
        if not text and not cur:
            if comment is not None:
                out.append(Stmt("", [comment], lineno))
            continue
        ended_here = False   # a statement ended earlier on this line
        while True:
            if not cur:
                # A label that only marks an address after unknown bytes is
                # `[[maybe_unused]] l_x:  // $XXXXXX`.
                lm = re.match(r"^(?:\[\[maybe_unused\]\]\s*)?(\w+)\s*:(?!:)\s*(.*)$", text)
                if lm and lm.group(1) not in ("default", "public", "private"):
                    out.append(Stmt(lm.group(1) + ":", [comment] if comment else [], lineno))
                    text = lm.group(2)
                    comment = None
                    if not text:
                        break
            if start is None:
                start = lineno
            # Up to the first ';' outside parentheses.
            cut = None
            for k, ch in enumerate(text):
                if ch == "(":
                    depth += 1
                elif ch == ")":
                    depth -= 1
                elif ch == ";" and depth == 0:
                    cut = k + 1
                    break
            piece, rest = (text, "") if cut is None else (text[:cut], text[cut:].strip())
            cur += " " + piece
            rides = ended_here
            if comment is not None and not ended_here:
                comments.append(comment)
            # The line's marker speaks for its riders too.
            marker = departure_text([comment]) if rides and comment is not None else None
            if cut is None:
                break
            out.append(Stmt(re.sub(r"\s+", " ", cur).strip(), comments, start, rides, marker))
            cur, comments, start = "", [], None
            ended_here = True
            text = rest
            if not text:
                break
    if cur.strip():
        out.append(Stmt(re.sub(r"\s+", " ", cur).strip(), comments, start or 0))
    return out


# ---- Instruction comments ---------------------------------------------------------------------

NO_OPERANDS = {"rts", "rte", "rtr", "nop", "reset", "trapv", "illegal"}
MNEMONICS = {
    "move", "movea", "moveq", "movem", "movep", "lea", "pea", "clr", "tst", "neg", "negx",
    "not", "ext", "swap", "exg", "add", "adda", "addi", "addq", "addx", "sub", "suba",
    "subi", "subq", "subx", "and", "andi", "or", "ori", "eor", "eori", "cmp", "cmpa",
    "cmpi", "cmpm", "mulu", "muls", "divu", "divs", "abcd", "sbcd", "nbcd", "asl", "asr",
    "lsl", "lsr", "rol", "ror", "roxl", "roxr", "btst", "bset", "bclr", "bchg", "bra",
    "bsr", "jmp", "jsr", "rts", "rte", "rtr", "nop", "link", "unlk", "tas", "chk", "trap",
    "trapv", "stop", "reset", "illegal", "dbra",
} | {"b" + c for c in timing.CONDITIONS - {"t", "f"}} \
  | {"db" + c for c in timing.CONDITIONS} | {"s" + c for c in timing.CONDITIONS}

BRANCHES = {"bra", "bsr"} | {"b" + c for c in timing.CONDITIONS - {"t", "f"}}


@dataclass
class Insn:
    mn: str          # root mnemonic, lower case
    size: str        # b w l s or ''
    operands: list[str]
    text: str


def parse_insn(comment: str) -> Insn | None:
    text = comment.strip()
    m = re.match(r"^([A-Z][A-Za-z]*)(?:\.([BWLSbwls]))?(?:\s+(\S+))?", text)
    if not m:
        return None
    mn = m.group(1).lower()
    if mn not in MNEMONICS or m.group(1) != m.group(1).upper():
        return None
    size = (m.group(2) or "").lower()
    ops_text = m.group(3) if mn not in NO_OPERANDS else None
    if ops_text and ops_text.startswith("(") and mn in ("bsr", "jsr") \
            and not re.match(r"^\((A[0-7]|SP|PC)", ops_text, re.I) and ")." not in ops_text:
        ops_text = None   # a remark, not an operand
    if ops_text:
        ops_text = ops_text.rstrip(":;")
    return Insn(mn, size, split_args(ops_text) if ops_text else [], text)


# ---- Operands -----------------------------------------------------------------------------------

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


def signed16(v: int) -> int:
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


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


# ---- Items: the routine's instructions and labels in order ---------------------------------


@dataclass
class Item:
    kind: str                    # 'insn', 'label', 'fallthrough', 'hook'
    line: int
    name: str = ""               # label name
    insn: Insn | None = None
    fn: str = ""                 # kit function
    args: list[str] = field(default_factory=list)
    cycles: object = None        # int, expression text, or None
    native: object = None        # ('label', name) | ('addr', expr) | ('helper_end',) | None
    call: tuple | None = None    # (target expr, site expr, ret expr)
    label_addr: int | None = None
    helper: Function | None = None
    binding: dict | None = None
    errors: list[str] = field(default_factory=list)
    marked: bool = False         # its statement carries a departure marker
    marker: str = ""             # that marker's text
    helper_offset: int | None = None   # a helper's label: its bytes from the helper's start
    helper_start: str | None = None    # and, inlined, the label of that start
    code: str = ""               # a departure's statement, as written
    comments: list[str] = field(default_factory=list)   # that statement's comments
    with_values: dict[str, str] | None = None   # a helper call's `with p = v`: the comment's values
    comment_binding: dict[str, str] | None = None   # inlined: the parameters' comment values


# A statement with no 68000 instruction behind it (a check the game's code does not make)
# says so, and what fault it mends, in a comment on its lines or the line above:
#     // (native only, not in the game: <the fault it mends>)
# The widened picture's own additions say `(widened only, not in the game: ...)`.
_DEPARTURE = re.compile(r"\((native|widened) only, not in the game: (.+)\)")


def departure_text(comments: list[str]) -> str | None:
    """The marker's text, which may run over several comment lines."""
    m = _DEPARTURE.search(" ".join(c.strip() for c in comments))
    return f"{m.group(1)} only, not in the game: {m.group(2).strip()}" if m else None


# A departure that changes what the game's code does names what it changes, as a list
# before the marker's closing parenthesis (kit.h's header comment gives the same form):
#     // (native only, not in the game: <the fault it mends>; changes: D0, A1, flags)
# Items, separated by commas:
#     D0-D7, A0-A7 (SP is A7)  a register; a range of one kind (D0-D3) names each one
#     flags                    the condition codes
#     flow                     where the code goes on: a return, a branch or a call that
#                              the game's code does not make, or one it makes left out
#     cycles                   the time the run takes: instructions of the game the
#                              departure leaves out, or native ones it charges
#     memory $FFxxxx-$FFxxxx   the bytes written there (an inclusive range of 24-bit
#                              addresses; several ranges are several items)
#     none                     nothing of the 68000's state (alone: a counter of the
#                              port's own, a hook that only reads)
# On a kit call whose operand differs from its instruction comment, the list names that
# operand (a register of it, or a range for a memory operand), the instruction's
# destination, or `flags` for a compare or a test. Every departure has a list
# (departure_faults). The lockstep excuses a divergence of a run that passed the
# departure only in what the list names.
_CHANGES = re.compile(r";\s*changes:\s*(.*?)\s*$")
_CHANGE_REG = re.compile(r"^([DA])([0-7])(?:-\1([0-7]))?$")
_CHANGE_MEMORY = re.compile(r"^memory(?: \$([0-9A-Fa-f]{6})-\$([0-9A-Fa-f]{6}))?$")


def departure_changes(marker: str) -> list[str] | None:
    """The items of the marker's `changes:` list (registers one by one, D0-D3 spelled
    out), None when it has none. An item the form does not know is kept as written."""
    m = _CHANGES.search(marker or "")
    if not m:
        return None
    out: list[str] = []
    for raw in m.group(1).split(","):
        item = raw.strip()
        r = _CHANGE_REG.match("A7" if item == "SP" else item)
        if r and (not r.group(3) or int(r.group(3)) >= int(r.group(2))):
            last = int(r.group(3)) if r.group(3) else int(r.group(2))
            out += [f"{r.group(1)}{n}" for n in range(int(r.group(2)), last + 1)]
        else:
            out.append(item)
    return out


def changes_errors(marker: str) -> list[str]:
    """What is wrong with the marker's `changes:` list."""
    items = departure_changes(marker)
    if items is None:
        return []
    if not items or items == [""]:
        return ["the departure's `changes:` list names nothing"]
    bad = [it for it in items if not ((_CHANGE_REG.match(it) and "-" not in it)
                                      or it in ("flags", "flow", "cycles")
                                      or _CHANGE_MEMORY.match(it) and it != "memory"
                                      or it == "none" and len(items) == 1)]
    if any(_CHANGE_MEMORY.match(it) and _CHANGE_MEMORY.match(it).group(1)
           and int(_CHANGE_MEMORY.match(it).group(1), 16) > int(_CHANGE_MEMORY.match(it).group(2), 16)
           for it in items):
        bad.append("a memory range that ends before it starts")
    return [f"the departure's `changes:` list: `{b}` is none of D0-D7, A0-A7, flags, flow, "
            "cycles, memory $XXXXXX-$XXXXXX, none (alone)" + (": a bare `memory` names no range"
                                                    if b == "memory" else "") for b in bad]


def _operand_covered(op: str, items: list[str], written: bool) -> bool:
    """A register of the operand is named, or the operand is memory the instruction
    writes and a memory range is named."""
    regs = {reg_name(r).upper() for r in re.findall(r"\b([DAda][0-7]|SP|sp)\b", op)}
    if regs & set(items):
        return True
    memory = "(" in op or not (op.startswith("#") or _REG.match(op))
    return written and memory and any(_CHANGE_MEMORY.match(it) for it in items)


def marked_operands(it: Item, bad_operands: list[str], why: str) -> str | None:
    """A marked kit call's operand mismatch `why`: excused (None) when the marker's
    `changes:` list names what the departure changes there, else the finding."""
    items = departure_changes(it.marker)
    if items is None:
        return (f"{why}: a departure that changes an operand names what it changes "
                "(`; changes: ...` in its marker)")
    ins = it.insn
    compare = ins is not None and ins.mn in ("cmp", "cmpa", "cmpi", "cmpm", "tst", "btst")
    dest = ins.operands[-1] if ins and ins.operands and not compare else None
    if bad_operands and all(_operand_covered(op, items, op is dest)
                            or (dest is not None and _operand_covered(dest, items, True))
                            or (compare and "flags" in items) for op in bad_operands):
        return None
    return (f"{why}: the departure's `changes:` list names neither the operand, nor the "
            "instruction's destination, nor the flags of a compare")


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


def parse_call(text: str):
    """`name(args)` (or `(void)name(args)`): the name and the arguments, when the text is
    that one call and nothing after its closing parenthesis; else (None, None)."""
    mm = re.match(r"(\(void\))?\s*([\w:]+)\s*\(", text.strip())
    if not mm:
        return None, None
    t = text.strip()
    depth, k = 1, mm.end()
    while k < len(t) and depth:
        depth += {"(": 1, ")": -1}.get(t[k], 0)
        k += 1
    if depth or t[k:].strip():
        return None, None
    return mm.group(2), split_args(t[mm.end():k - 1])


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


def _classify(stmt: Stmt, kit: dict[str, KitFn], helpers: dict[str, Function],
              pending: list[Insn]) -> list[Item]:
    code = stmt.code
    insns = [i for i in (parse_insn(c) for c in stmt.comments) if i]
    rept = None
    for c in stmt.comments:
        m = re.match(r"\s*REPT\s+(\d+)", c)
        if m:
            rept = int(m.group(1))
    marker_only = not code
    if marker_only:
        for c in stmt.comments:
            mm = _MARKER.search(c)
            if mm:
                return [Item("gap", stmt.line, name=mm.group(1),
                             label_addr=int(mm.group(2), 16) if mm.group(2) else None)]
            ms = _SHORT.search(c)
            if ms:   # unknown bytes inside the routine that the translation falls through
                return [Item("gap", stmt.line, name=f"short by {ms.group(1)} bytes")]
        if insns:
            pending.extend(insns)
        return []
    if code.endswith(":") and re.fullmatch(r"\w+:", code):
        it = Item("label", stmt.line, name=code[:-1], helper_offset=helper_label_offset(stmt.comments))
        m = re.fullmatch(r"[lL](?:oc)?_([0-9A-Fa-f]{6})", code[:-1])
        if m:
            it.label_addr = int(m.group(1), 16)
        for c in stmt.comments:
            a = header_addresses(c)
            if a:
                it.label_addr = a[0]
        return [it]

    def take_insn() -> Insn | None:
        if insns:
            return insns.pop(0)
        if pending:
            ins = pending.pop(0)
            late.append(ins)
            return ins
        return None

    late: list[Insn] = []   # instruction comments taken from the lines above

    m = re.fullmatch(r"for \((.*?;.*?;.*?)\) (.+;)", code)
    if m:
        inner = Stmt(m.group(2), [c for c in stmt.comments if not re.match(r"\s*REPT", c)],
                     stmt.line)
        items = _classify(inner, kit, helpers, pending)
        if rept is None:
            for it in items:
                it.errors.append("a loop without a REPT count in its comment")
            return items
        count = loop_count(m.group(1))
        why = None
        if count is None:
            why = f"the loop `for ({m.group(1)})` runs no constant count: its REPT says {rept}"
        elif count != rept:
            why = f"the loop runs {count} times, its REPT says {rept}"
        return ([Item("loop", stmt.line, errors=[why])] if why else []) + items * rept

    def kit_item(fn: str, args: list[str], native=None) -> Item:
        it = Item("insn", stmt.line, fn=fn, args=args, native=native)
        it.insn = take_insn()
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
        elif late and it.insn is late[-1]:
            it.errors.append(f"the instruction comment `{it.insn.text}` stands on a line above "
                             f"its kit call {fn}(): it belongs beside the call")
        return it

    call_parts = parse_call

    m = re.fullmatch(r"if \((.*)\) (.*);", code)
    if m:
        cond, action = m.group(1), m.group(2).strip()
        fn, args = call_parts(cond)
        if fn in ("scene_hook",):
            return [Item("hook", stmt.line, args=args)]
        native = None
        am = re.fullmatch(r"goto (\w+)", action)
        if am:
            native = ("label", am.group(1))
        elif action == "return":
            native = ("helper_end",) if fn not in CALL_FNS else None
        else:
            rfn, rargs = call_parts(action.replace("return ", "", 1))
            if rfn == "tail" and rargs:
                native = ("addr", rargs[0])
            elif rfn in ("rts", "rte", "rtr"):
                native = ("return", rfn)
            elif rfn and not rargs and action.startswith("return ") and rfn not in kit \
                    and rfn not in helpers:
                native = ("addr", rfn)   # the branch to another routine, run as its call
            else:
                native = ("other", action)
        if fn in CALL_FNS or fn in BRANCH_FNS or fn in DB_FNS or fn in kit:
            return [kit_item(fn, args, native)]
        # An instruction under a native condition (`if (m) add_w(...)`) is the port's
        # own, not one of the 68000 code: it takes no place in the layout.
        return [Item("native", stmt.line)]
    m = re.fullmatch(r"return (.*);", code)
    if m:
        fn, args = call_parts(m.group(1))
        if fn == "tail":
            it = Item("fallthrough", stmt.line, args=args, native=("addr", args[0]))
            if insns:   # a charged jump written as tail: take the comment as its instruction
                it = kit_item("tail", args, ("addr", args[0]))
            return [it]
        if fn in kit:
            native = ("addr", args[0]) if fn in ("jmp",) else None
            return [kit_item(fn, args, native)]
        if fn in helpers:
            return [Item("helper", stmt.line, helper=helpers[fn], args=args,
                         with_values=with_values(stmt.comments))]
        if fn and not args and not insns and any("(falls into" in c for c in stmt.comments):
            # `return next_routine();  // (falls into ...)`: the fall into the next entry
            return [Item("fallthrough", stmt.line, args=[fn], native=("addr", fn))]
        if fn and not args and not insns and pending == []:
            # `bra(); return other_routine();`: the branch's target, run as a call
            return [Item("routine_jump", stmt.line, native=("addr", fn))]
        return [Item("native", stmt.line)]
    if code == "return;":
        return [Item("return", stmt.line)]
    m = re.fullmatch(r"goto (\w+);", code)
    if m:
        return [Item("goto", stmt.line, native=("label", m.group(1)))]
    fn, args = call_parts(code[:-1]) if code.endswith(";") else (None, None)
    if fn == "scene_hook":
        return [Item("hook", stmt.line, args=args)]
    if fn in helpers:
        return [Item("helper", stmt.line, helper=helpers[fn], args=args,
                     with_values=with_values(stmt.comments))]
    if fn == "wait_for_vint":
        return [Item("native_body", stmt.line)]
    if fn in kit and fn not in NOT_INSTRUCTIONS:
        it = kit_item(fn, args)
        dropped = dropped_result(fn)
        if dropped:
            it.errors.append(dropped)
        return [it]
    if insns:
        it = Item("insn", stmt.line)
        it.insn = insns[0]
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


# ---- What a departure's own code does -------------------------------------------------------

# A statement that ends the routine or goes elsewhere: a return, a goto, a kit call that
# branches, jumps, calls or returns, or a call by address.
_REDIRECTS = re.compile(r"\b(?:return|goto)\b|\b(?:" + "|".join(sorted(
    BRANCH_FNS | DB_FNS | CALL_FNS | {"jmp", "jmp_dyn", "tail", "rts", "rte", "rtr", "call_by_address",
                                      "dispatch_tail_call", "dispatch_call"})) + r")\s*\(")
# `const int w = ws_extra_width();`: the widened picture's extra width, 0 when not widened.
_WIDTH_DECL = re.compile(r"^const\s+int\s+(\w+)\s*=\s*ws_extra_width\(\)\s*;$")
# A write to the 68000's state: the bus, a register or the record itself.
_STATE_WRITES = re.compile(r"\bbus_write\w*\s*\(|\.set_[lwb]\s*\(|\bm68k\.\w+(?:\[[^\]]*\])?\s*"
                           r"(?:[-+*/&|^]?=(?!=)|\+\+|--)|(?:\+\+|--)\s*m68k\b")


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


def departure_faults(f: Function, items: list[Item], kit: dict, helpers: dict) -> None:
    """The rules a departure's list and code are held to: every departure has a
    `changes:` list; `flow` only where its code returns, branches, jumps or calls (or a
    bare goto or return as its step right after it) or moves A7, the return's slot;
    `none` only where its code writes nothing and goes on; a guard that ends a routine
    returns as an RTS does; a widened-only statement does nothing at width 0 (a hook, a
    width name, a kit call whose operands are then the game's, which the check compares,
    or a statement under a condition that is then false)."""
    widths = width_names(f)
    kit_call = re.compile(r"\b(?:" + "|".join(sorted(n for n in kit if n not in ("charge",)))
                          + r")\s*\(") if kit else None
    for k, it in enumerate(items):
        if it.kind != "departure":
            continue
        listed = departure_changes(it.name)
        if listed is None:
            it.errors.append("a departure names what it changes: `; changes: ...` before the "
                             "marker's closing parenthesis (`none` when it changes nothing of "
                             "the 68000's state)")
            listed = []
        rest = [x for x in items[k + 1:] if x.line != it.line]
        step = bool(rest) and rest[0].kind in ("goto", "return") and not rest[0].marked
        # A departure that moves A7 redirects the routine's return too (the RTS takes
        # another slot).
        ends = _redirects(it.code, helpers) or step or "A7" in listed
        if "flow" in listed and not ends:
            it.errors.append("the departure's `changes:` list names `flow`, but its code neither "
                             "returns, branches nor calls, nor moves A7: the routine goes on as "
                             "the game's does")
        if listed == ["none"] and (ends or _does(_STATE_WRITES, it.code, helpers)
                                   or kit_call and _does(kit_call, it.code, helpers)):
            it.errors.append("the departure's `changes:` list says `none`, but its code writes "
                             "the 68000's state or goes elsewhere")
        if f.addrs and re.search(r"\breturn\s*;", it.code) \
                and not re.search(r"\b(?:jsr|jsr_dyn|bsr|scene_hook)\s*\(", it.code):
            it.errors.append("a departure that ends the routine returns as an RTS does, with "
                             "`return rts(0);` (the slice budget and the stack's return addresses "
                             "are kept): a bare `return` leaves them")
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


# ---- Jumps and helpers that say what they are -----------------------------------------------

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


# ---- Expansion: helpers inlined, labels made unique -----------------------------------------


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


# ---- Assembling ----------------------------------------------------------------------------------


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


# ---- Emitting one instruction --------------------------------------------------------------------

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


# ---- The kit call against its instruction ---------------------------------------------------------

# The condition names that are one condition.
_COND_ALIAS = {"hs": "cc", "lo": "cs", "ra": "f"}
_SIZE_MASK = {"b": 0xFF, "w": 0xFFFF, "l": 0xFFFFFFFF, "": 0xFFFFFFFF}


def _cond_form(mn: str) -> str:
    """A mnemonic with its condition in one spelling (BHS is BCC, DBRA is DBF)."""
    for prefix in ("db", "b", "s"):
        if mn.startswith(prefix) and mn[len(prefix):] in _COND_ALIAS:
            return prefix + _COND_ALIAS[mn[len(prefix):]]
    return mn


def _norm_reg(text: str) -> str:
    t = text.strip().lower()
    return "a7" if t == "sp" else t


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
                what = self.operand(kf.types[k], it.args[k], op, size)
                if what:
                    why = f"`{it.args[k].strip()}` is not the comment's {op} ({what})"
                    self.bad_operands.append(op)
                    break
            if why is None:
                return None
            first = first or why
        return f"{fn}(): {first}"


# ---- What a kit call's arguments may hold, control flow, labels, the kit's own names -----------

# The kit's operand builders: the only calls that a kit call's arguments hold, with the
# file's own constexpr helpers (`via_a6(field)`), which the check reads through their
# one return expression.
OPERAND_BUILDERS = {"mem_b", "mem_w", "mem_l", "postinc", "predec", "idx_w", "idx_l", "regs",
                    "abs_w", "addr"}
# `constexpr T name(params) { return expr; }` in a game header or file.
_CONSTEXPR_FN = re.compile(r"\bconstexpr\s+[\w:]+\s+(\w+)\s*\(([^()]*)\)\s*\{\s*return\s+"
                           r"([^;{}]+);\s*\}")
_INT_CAST = re.compile(r"\bstatic_cast<\s*(?:std::)?(u8|u16|u32|i8|i16|i32|u?int(?:8|16|32)_t)"
                       r"\s*>\s*\(")
_CAST_MASK = {"8": 0xFF, "16": 0xFFFF, "32": 0xFFFFFFFF}
_CALL_NAME = re.compile(r"(\.\s*)?\b([A-Za-z_]\w*(?:::\w+)*)\s*\(")
# A named MOVEM register list of a file: `constexpr u16 saved = regs(D0, D1);`.
_NAMED_REGS = re.compile(r"\bconstexpr\s+(?:std::)?u(?:int)?16(?:_t)?\s+(\w+)\s*=\s*regs\(([^()]*)\)\s*;")


def collect_address_helpers(texts: dict[str, str]) -> dict[str, tuple[list[str], str] | None]:
    """The constexpr helpers of the game's files, by name: (parameter names, expression);
    None for a name that two files give different bodies."""
    out: dict[str, tuple[list[str], str] | None] = {}
    for text in texts.values():
        for m in _CONSTEXPR_FN.finditer(re.sub(r"//[^\n]*", "", text)):
            params = [p.split()[-1].lstrip("&*") for p in split_args(m.group(2)) if p.split()]
            body = (params, re.sub(r"\s+", " ", m.group(3)).strip())
            if m.group(1) in OPERAND_BUILDERS:   # the kit's own, read as they stand
                continue
            if m.group(1) in out and out[m.group(1)] != body:
                out[m.group(1)] = None
            else:
                out[m.group(1)] = body
    return out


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


# ---- Checking one routine -------------------------------------------------------------------------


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
                    why = marked_operands(it, form.bad_operands, why)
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
                out += [(it.line, w) for w in self._with_faults(it)]
                if it.helper.name not in seen:
                    seen.add(it.helper.name)
                    out += statement_rule_faults(it.helper)
                    todo.append(function_items(it.helper, self.kit, helpers))
        return out

    def _with_faults(self, it: Item) -> list[str]:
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
            if re.fullmatch(r"[A-Za-z_]\w*", want) and isinstance(self._lookup(want), dict):
                if got != want:
                    out.append(f"`{got}` is not the comment's {p} = {want}")
                continue
            try:
                a = cpp_value(got, self.syms, None)
            except Unresolved:
                out.append(f"`{got}` cannot be evaluated: it matches no value (the comment's "
                           f"{p} = {want})")
                continue
            try:
                b = eval_expr(want, self.syms.number)
            except Unresolved as u:
                out.append(f"the comment's {p} = {want}: cannot resolve '{u.name}'")
                continue
            if (a - b) & 0xFFFFFFFF:
                out.append(f"`{got}` is not the comment's {p} = {want}")
        return out

    def _lookup(self, name: str):
        try:
            return self.syms.lookup(name)
        except Unresolved:
            return None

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
            for g, gidx, lab in p.gaps:
                start = addr_of.get(f"__G{gidx}")
                if g.label_addr is not None and start != g.label_addr:
                    self.report(f, g.line, entry,
                                f"code before the {g.name} ends at ${start:06X}, its comment "
                                f"says ${g.label_addr:06X}")
                short = re.fullmatch(r"short by (\d+) bytes", g.name)
                named = f.short_from.get(g.line)
                if short and named is not None and start is not None and named != start:
                    self.report(f, g.line, entry,
                                f"code before the {g.name} ends at ${start:06X}, its comment "
                                f"names ${named:06X}")
                if short and lab.label_addr is not None and start is not None and \
                        start + int(short.group(1)) != lab.label_addr:
                    self.report(f, g.line, entry,
                                f"code before the {g.name} ends at ${start:06X}, "
                                f"{lab.name} is at ${lab.label_addr:06X}")
                if lab.label_addr is not None and start is not None and start > lab.label_addr:
                    self.report(f, g.line, entry,
                                f"code before the {g.name} runs to ${start:06X}, past "
                                f"{lab.name} at ${lab.label_addr:06X}")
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

    def charge_faults(self, funcs: list[Function]) -> list[Finding]:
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
                    res = Resolver(self.syms, set(), "__c")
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
                    self.uses += [pins.Use(f.file, st.line, f.name, addr, n) for n in res.used]
                    total += cost
                if why is None:
                    try:
                        got = cpp_value(m.group(1), self.syms, None)
                    except Unresolved:
                        why = f"`{m.group(1)}` is no constant"
                    else:
                        if got != total:
                            why = (f"charges {got}, the published time of what it stands for "
                                   f"is {total}")
                if why:
                    out.append(Finding(f.file, st.line, f.name, addr, f"`{st.code}`: {why}"))
        return out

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
            self._check_cycles(f, entry, items[idx], em, file_text)
        if bad_layout:
            self.report(f, f.line, entry, "layout not checked: an instruction did not assemble")
            return
        # Labels.
        for it in items:
            if it.kind == "label" and it.helper_start and it.helper_offset is not None:
                a, b = addr_of.get(f"__L_{it.name}"), addr_of.get(f"__L_{it.helper_start}")
                if a is not None and b is not None and a - b != it.helper_offset:
                    self.report(f, it.line, entry,
                                f"label {it.name.split('_', 1)[1]}: expected at +${it.helper_offset:X} "
                                f"in its helper, the instructions put it at +${a - b:X}")
            if it.kind == "label" and it.label_addr is not None:
                a = addr_of.get(f"__L_{it.name}")
                if a != it.label_addr:
                    self.report(f, it.line, entry,
                                f"label {it.name}: expected at ${it.label_addr:06X}, "
                                f"the instructions put it at ${a:06X}")
        # Calls.
        for idx, em in emitted.items():
            it = items[idx]
            if it.call:
                for what, expr, want in (("site", it.call[1], at(idx)),
                                         ("ret", it.call[2], next_addr[idx])):
                    try:
                        v = cpp_value(expr, self.syms, it.binding)
                    except Unresolved:
                        self.report(f, it.line, entry, f"call {what} '{expr}' does not resolve")
                        continue
                    if v != want:
                        self.report(f, it.line, entry,
                                    f"{it.insn.text.split()[0]}: call {what} expected ${want:06X}, "
                                    f"found ${v:06X}")
            # Branch reach and the agreement of comment and C++ targets.
            self._check_target(f, entry, it, em, at(idx), addr_of)
        self._return_target_faults(f, entry, items, emitted, addr_of)
        # A hook point is the address of the instruction right after the hook (the end,
        # after the last one).
        for k, it in enumerate(items):
            if it.kind == "hook" and it.args:
                after = next((i for i in order if i > k), None)
                want = at(after) if after is not None else end
                try:
                    v = cpp_value(it.args[0], self.syms, it.binding)
                except Unresolved:
                    self.report(f, it.line, entry, f"hook point '{it.args[0]}' does not resolve")
                    continue
                if v != want:
                    self.report(f, it.line, entry,
                                f"hook point ${v:06X} is not where the hook stands: the "
                                f"instruction after it is at ${want:06X}")
        # The end.
        self._check_end(f, entry, items, end, inside)

    def _return_target_faults(self, f, entry, items, emitted, addr_of) -> None:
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
                self.report(f, it.line, entry,
                            f"{it.insn.text.split()[0]}: the code returns ({it.native[1]}()), the "
                            f"comment branches to ${tgt:06X}, which holds no "
                            f"{it.native[1].upper()}")

    def _check_cycles(self, f, entry, it: Item, em: Emitted, file_text) -> None:
        if it.cycles is None:
            return
        try:
            want = timing.cost(em.mn, em.size,
                               [(o.mode, o.detail) for o in em.ops if o.mode != "branch"]
                               if em.mn not in BRANCHES else [])
        except timing.TimingError as e:
            self.report(f, it.line, entry, f"{it.insn.text.split()[0]}: {e}")
            return
        label = " ".join(it.insn.text.split()[:2])
        if isinstance(want, timing.Formula):
            got = shift_formula_base(str(it.cycles), file_text)
            if got is None:
                self.report(f, it.line, entry,
                            f"{label}: cycles expected {want}, found '{it.cycles}'")
            elif got != (want.base, want.count_reg):
                self.report(f, it.line, entry,
                            f"{label}: cycles expected {want}, found {got[0]}+2n "
                            f"(n = {got[1].upper()})")
            return
        try:
            got = cpp_value(str(it.cycles), self.syms, it.binding)
        except Unresolved:
            self.report(f, it.line, entry, f"{label}: cycles '{it.cycles}' not a constant")
            return
        if got != want:
            self.report(f, it.line, entry, f"{label}: cycles expected {want}, found {got}")

    def _check_target(self, f, entry, it: Item, em: Emitted, here, addr_of) -> None:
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
                self.report(f, it.line, entry,
                            f"{name} to ${tgt:06X}: out of a short branch's reach "
                            f"(displacement {disp}); the form needs .W")
            elif short and disp == 0:
                self.report(f, it.line, entry,
                            f"{name} to the next instruction: a short branch cannot do that")
            elif disp < -32768 or disp > 32767:
                self.report(f, it.line, entry, f"{name} to ${tgt:06X}: out of reach")
        elif op.mode == "pcindex":
            disp = tgt - (here + 2)
            if disp < -128 or disp > 127:
                self.report(f, it.line, entry,
                            f"{name}: ${tgt:06X} out of reach of d8(PC,Xn) (displacement {disp})")
        elif op.mode == "pcdisp":
            disp = tgt - (here + 2)
            if disp < -32768 or disp > 32767:
                self.report(f, it.line, entry, f"{name}: ${tgt:06X} out of reach of d16(PC)")
        # The C++ control flow must go where the comment says.
        native = it.native
        cpp = None
        if native and native[0] == "label":
            cpp = addr_of.get(f"__L_{native[1]}")
        elif native and native[0] == "addr":
            try:
                cpp = cpp_value(native[1], self.syms, it.binding)
            except Unresolved:
                self.report(f, it.line, entry, f"target '{native[1]}' does not resolve")
        elif it.call:
            try:
                cpp = cpp_value(it.call[0], self.syms, it.binding)
            except Unresolved:
                cpp = None
        if cpp is not None and cpp != tgt and not (em.mn in ("jsr", "jmp") and
                                                    op.mode == "pcindex"):
            self.report(f, it.line, entry,
                        f"{name}: the comment's target is ${tgt:06X}, the code goes to ${cpp:06X}")

    def _check_end(self, f, entry, items, end, inside) -> None:
        nxt, nxt_name = self.next_boundary(entry, inside)
        # A short tail (a marker in the header or after the closing brace) starts where
        # the code ends.
        for ln, first in f.short_from.items():
            if (ln < f.line or ln > max([f.line] + [b.line for b in f.body])) and first != end:
                self.report(f, ln, entry,
                            f"the code ends at ${end:06X}, its short-by marker names ${first:06X}")
        end += f.short_by
        # A fall-through must reach the end.
        for it in items:
            if it.kind == "fallthrough":
                try:
                    v = cpp_value(it.native[1], self.syms, it.binding)
                except Unresolved:
                    self.report(f, it.line, entry, f"tail target '{it.native[1]}' does not resolve")
                    continue
                if v != end:
                    self.report(f, it.line, entry,
                                f"falls into ${v:06X}, but the code ends at ${end:06X}")
        markers = f.end_markers
        # With several entries, the marker's address belongs to the nearest one below it.
        exact = sorted(a for _k, a, _l in markers if a is not None and entry < a)
        if exact:
            if end != exact[0]:
                self.report(f, f.line, entry,
                            f"ends at ${end:06X}, its comment says ${exact[0]:06X}")
            return
        loose = [k for k, a, _l in markers if a is None]
        if nxt is None:
            return
        if end > nxt:
            self.report(f, f.line, entry,
                        f"runs {end - nxt} bytes past the next entry {nxt_name} at ${nxt:06X} "
                        f"(ends at ${end:06X})")
        elif end < nxt and not loose:
            self.report(f, f.line, entry,
                        f"ends at ${end:06X}, {nxt - end} bytes short of the next entry "
                        f"{nxt_name} at ${nxt:06X}")


# ---- Driver ----------------------------------------------------------------------------------------

# Routine entries a run of the assembler takes. Starting the assembler costs about as much
# as assembling a few dozen routines: the game's 1,930 take eight runs (and asmimage.py
# has about as many batches to spread over its jobs).
BATCH = 250


def source_files(paths: list[str]) -> list[str]:
    out = []
    for p in paths:
        if os.path.isdir(p):
            for d, _dirs, files in sorted(os.walk(p)):
                out.extend(os.path.join(d, x) for x in sorted(files) if x.endswith((".cpp", ".h")))
        else:
            out.append(p)
    return out


@dataclass
class Result:
    findings: list[Finding]
    routines: int                       # translated routines checked
    entries: int                        # their entries (a routine may have several)
    skipped: list[tuple[str, str]]      # (routine and where, why) of those not checked


def run(paths: list[str], root: str, assembler: str, symbol_dirs: list[str] | None = None,
        kit_path: str | None = None) -> list[Finding]:
    return check(paths, root, assembler, symbol_dirs, kit_path).findings


def check(paths: list[str], root: str, assembler: str, symbol_dirs: list[str] | None = None,
          kit_path: str | None = None) -> Result:
    kit = parse_kit(kit_path or os.path.join(root, "machine", "runtime", "include", "kit.h"))
    # Absolute paths, so that a file named both as a target and as a source of symbols is
    # read and parsed once.
    root = os.path.abspath(root)
    paths = [os.path.abspath(p) for p in paths]
    if symbol_dirs is not None:
        symbol_dirs = [os.path.abspath(p) for p in symbol_dirs]
    targets = [p for p in source_files(paths) if p.endswith(".cpp")]
    sym_files = source_files(symbol_dirs if symbol_dirs is not None else
                             [os.path.join(root, "game"), os.path.join(root, "machine")])
    sym_files = sorted(set(sym_files) | set(targets) |
                       set(p for p in source_files(paths) if p.endswith(".h")))
    parsed = {}
    for p in sym_files:
        if p.endswith(".cpp"):
            parsed[p] = parse_file(p, os.path.relpath(p, root))
    syms = collect_symbols(sym_files, parsed)
    checker = Checker(kit, syms, Assembler(assembler))
    jobs = _target_jobs(targets, parsed, root, syms)
    for k in range(0, len(jobs), BATCH):
        checker.check_routines(jobs[k:k + BATCH])
    for p in targets:   # before the pins: the names its instructions use are pinned too
        checker.findings += checker.charge_faults(parsed.get(p) or [])
    checker.findings += pins.check(checker.uses, syms.lookup, *pins.default_path(root))
    for p in source_files(paths):   # macros that stand for kit calls
        checker.findings += macro_faults(p, os.path.relpath(p, root), kit)
    for p in targets:
        checker.findings += helper_findings(parsed.get(p) or [], kit)
    skipped = [(f"{f.name} at ${entry:06X} ({f.file}:{f.line})", why)
               for f, entry, why in checker.skipped]
    # A routine the entry lists name whose body no file holds.
    bodies = {f.name for fs in parsed.values() for f in fs}
    in_targets = {os.path.dirname(p) for p in targets}
    for p in sym_files:
        if p.endswith(".h") and any(p.startswith(d + os.sep) or os.path.dirname(p) == d
                                    for d in in_targets):
            for m in _XMACRO.finditer(read_text(p)):
                if m.group(2) not in bodies:
                    skipped.append((f"{m.group(2)} at ${int(m.group(1), 16):06X} "
                                    f"({os.path.relpath(p, root)})",
                                    "no translated function of that name"))
    routines = len({(j.f.file, j.f.name) for j in jobs} -
                   {(f.file, f.name) for f, _e, _w in checker.skipped})
    return Result(checker.findings, routines, checker.checked, skipped)


def _target_jobs(targets, parsed, root, syms) -> list[Job]:
    jobs = []
    for p in targets:
        funcs = parsed.get(p) or parse_file(p, os.path.relpath(p, root))
        # Header declarations (`void name();  // $XXXXXX`) and dispatch rows give
        # addresses to functions whose own header does not.
        for fn in funcs:
            if not fn.addrs:
                m = re.fullmatch(r"loc_([0-9A-Fa-f]{3,6})", fn.name)
                rows = [a for a, n in syms.entries.items() if n == fn.name]
                if rows and any(s.code for s in fn.body):
                    fn.addrs = sorted(rows)[:1]
                elif m:
                    fn.addrs = [int(m.group(1), 16)]
        jobs += file_jobs(funcs, read_text(p))
    return jobs


def main(argv: list[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    ap.add_argument("--as", dest="assembler", default=os.environ.get("M68K_AS",
                                                                       "m68k-linux-gnu-as"))
    ap.add_argument("--verbose", action="store_true",
                    help="say which routines are not checked, and why")
    args = ap.parse_args(argv)
    res = check(args.paths, args.root, args.assembler)
    for fd in res.findings:
        print(fd)
    if args.verbose:
        for who, why in res.skipped:
            print(f"transcheck: skipped {who}: {why}")
    print(closing_line(res))
    return 1 if res.findings else 0


def closing_line(res: Result) -> str:
    figures = (f"{res.routines} routines ({res.entries} entries) checked, "
               f"{len(res.skipped)} skipped")
    if res.findings:
        files = len({fd.file for fd in res.findings})
        return f"transcheck: {figures}; {len(res.findings)} mismatches in {files} files"
    return f"transcheck: {figures}; no mismatches"


if __name__ == "__main__":
    sys.exit(main())

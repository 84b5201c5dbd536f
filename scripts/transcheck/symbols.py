"""The names the sources give: constants, records, entries, dispatch rows and the game's
constexpr helpers, each with its value or address."""

from __future__ import annotations

import re
from dataclasses import dataclass, field

from expr import Unresolved, eval_expr, split_args
from sources import OPERAND_BUILDERS, _HEADER_NAME, read_text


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
# `constexpr T name(params) { return expr; }` in a game header or file.
_CONSTEXPR_FN = re.compile(r"\bconstexpr\s+[\w:]+\s+(\w+)\s*\(([^()]*)\)\s*\{\s*return\s+"
                           r"([^;{}]+);\s*\}")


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

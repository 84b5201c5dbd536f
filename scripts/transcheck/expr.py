"""Numbers and expressions as the sources write them: C++ and assembler values, argument
lists, comments."""

from __future__ import annotations

import re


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


def signed16(v: int) -> int:
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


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

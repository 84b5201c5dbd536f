"""Reading the sources: the kit's instruction rows, translated files (routines, helpers,
statements, their markers), the 68000 instruction comments, and the items a routine's
statements become."""

from __future__ import annotations

import os
import re
from dataclasses import dataclass, field

import m68k_timing as timing
from changes import departure_text
from expr import split_args, strip_comment


def read_text(path: str) -> str:
    with open(path, encoding="utf-8") as fh:
        return fh.read()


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


# The kit's operand builders: the only calls that a kit call's arguments hold, with the
# file's own constexpr helpers (`via_a6(field)`), which the check reads through their
# one return expression.
OPERAND_BUILDERS = {"mem_b", "mem_w", "mem_l", "postinc", "predec", "idx_w", "idx_l", "regs",
                    "abs_w", "addr"}


def source_files(paths: list[str]) -> list[str]:
    out = []
    for p in paths:
        if os.path.isdir(p):
            for d, _dirs, files in sorted(os.walk(p)):
                out.extend(os.path.join(d, x) for x in sorted(files) if x.endswith((".cpp", ".h")))
        else:
            out.append(p)
    return out

"""The departure marker and its `changes:` list, parsed: what a departure from the game's
code names."""

from __future__ import annotations

import re
from dataclasses import dataclass, field


# A statement with no 68000 instruction behind it (a check the game's code does not make)
# says so, and what fault it mends, in a comment on its lines or the line above:
#     // (native only, not in the game: <the fault it mends>)
# The widened picture's own additions say `(widened only, not in the game: ...)`.
_DEPARTURE = re.compile(r"\((native|widened) only, not in the game: (.+)\)")


def departure_text(comments: list[str]) -> str | None:
    """The marker's text, which may run over several comment lines."""
    m = _DEPARTURE.search(" ".join(c.strip() for c in comments))
    return f"{m.group(1)} only, not in the game: {m.group(2).strip()}" if m else None


# The grammar of the `changes:` list is kit.h's header comment (machine/runtime/include/kit.h).
_CHANGES = re.compile(r";\s*changes:\s*(.*?)\s*$")
_CHANGE_REG = re.compile(r"^([DA])([0-7])(?:-\1([0-7]))?$")
_CHANGE_MEMORY = re.compile(r"^memory(?: \$([0-9A-Fa-f]{6})-\$([0-9A-Fa-f]{6}))?$")
_CHANGE_FLOW = re.compile(r"^flow -> (return|[A-Za-z_]\w*)$")
_REG_ORDER = [f"D{n}" for n in range(8)] + [f"A{n}" for n in range(8)]
_WORDS = "D0-D7, A0-A7, flags, cycles, flow -> <target>, memory $XXXXXX-$XXXXXX, none (alone)"


@dataclass
class Changes:
    """A marker's `changes:` list as parsed: what it names, and what is wrong with it."""
    items: list[str] = field(default_factory=list)   # as named, registers one by one
    regs: set[str] = field(default_factory=set)       # D0-D7, A0-A7
    flags: bool = False
    cycles: bool = False
    flow: list[str] = field(default_factory=list)   # the targets, as written
    ranges: list[tuple[int, int]] = field(default_factory=list)   # inclusive, as written
    none: bool = False
    errors: list[str] = field(default_factory=list)

    def map_form(self) -> str:
        """The list in the code image's map (asmimage.py), where the lockstep reads it: its
        items without spaces, comma-separated, in one order (registers D0-D7 then A0-A7,
        flags, cycles, each flow target as flow->target, the ranges as $XXXXXX-$XXXXXX,
        both as written), `none` when it names nothing."""
        words = [r for r in _REG_ORDER if r in self.regs]
        words += [w for w, on in (("flags", self.flags), ("cycles", self.cycles)) if on]
        words += [f"flow->{t}" for t in self.flow]
        words += [f"${lo:06X}-${hi:06X}" for lo, hi in self.ranges]
        return ",".join(words) or "none"


def parse_changes(marker: str) -> Changes | None:
    """The marker's `changes:` list, None when it has none. An item the form does not know
    is kept in `items` as written, and named in `errors`."""
    m = _CHANGES.search(marker or "")
    if not m:
        return None
    c = Changes()
    bad: list[str] = []
    for raw in m.group(1).split(","):
        item = raw.strip()
        r = _CHANGE_REG.match("A7" if item == "SP" else item)
        mem = _CHANGE_MEMORY.match(item)
        if r and (not r.group(3) or int(r.group(3)) >= int(r.group(2))):
            last = int(r.group(3)) if r.group(3) else int(r.group(2))
            named = [f"{r.group(1)}{n}" for n in range(int(r.group(2)), last + 1)]
            c.items += named
            c.regs.update(named)
            continue
        c.items.append(item)
        flow = _CHANGE_FLOW.match(item)
        if item in ("flags", "cycles"):
            setattr(c, item, True)
        elif flow:
            c.flow.append(flow.group(1))
        elif mem and mem.group(1):
            lo, hi = int(mem.group(1), 16), int(mem.group(2), 16)
            if lo > hi:
                c.errors.append("the departure's `changes:` list: a memory range that ends "
                                "before it starts")
            c.ranges.append((lo, hi))
        elif item == "none":
            c.none = True
        else:
            bad.append(item)
    if c.items == [""]:
        c.errors = ["the departure's `changes:` list names nothing"]
        return c
    if c.none and len(c.items) > 1:
        bad.append("none")
    c.errors += [f"the departure's `changes:` list: `{b}` is none of {_WORDS}"
                 + (": a bare `memory` names no range" if b == "memory" else "")
                 + (": a bare `flow` names not where the code goes (`flow -> return`, "
                    "`flow -> <label>`, `flow -> <routine>`)" if b == "flow" else "")
                 for b in bad]
    return c


def departure_changes(marker: str) -> list[str] | None:
    """The items of the marker's `changes:` list (registers one by one, D0-D3 spelled
    out), None when it has none. An item the form does not know is kept as written."""
    c = parse_changes(marker)
    return None if c is None else c.items


def changes_errors(marker: str) -> list[str]:
    """What is wrong with the marker's `changes:` list."""
    c = parse_changes(marker)
    return [] if c is None else c.errors

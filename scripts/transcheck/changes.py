"""The departure marker and its `changes:` list: the one grammar of what a departure from
the game's code names."""

from __future__ import annotations

import re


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

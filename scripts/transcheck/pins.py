"""pins — the numbers behind the names that instruction comments use.

An instruction comment and its kit call often take a value from one name (`(player_y).W`
beside `abs_w(player_y)`, `JSR (obj_animate).L` beside `entry::obj_animate`): a wrong
number in the header that defines the name changes both sides at once, and nothing else
would notice. pinned_values.txt, beside this file, holds the number each such name
stands for in the cartridge's code (an address or a value as the game's instructions and
tables use it); every name an instruction comment takes a value from must be pinned
there, with the same value as the game's definition, or be listed there among the names
whose value the translation derives.

The file (format in its header):

    name value        a pin: value is $hex or -$hex, a # starts a remark
    [no value given]  a line of its own: the names after it are the ones whose number
    name              the translation derives, one a line

Values compare as 24-bit addresses: both sides are reduced to their low 24 bits, a
negative number in two's complement, so $FFF7A4 pins a constant written 0xFFF7A4 or
0xFFFFF7A4 (the word address $F7A4 sign-extended), and -$40 pins -0x40; a pin of more
than six digits compares all 32 bits. A field of a record value is pinned by its dotted
name (`dma_palette.first`). A name that
has no single number (a record value, a name the check cannot evaluate) is refused,
never taken as a match. `loc_XXXXXX` and `locret_XXXXXX` carry their number in the name.
"""

from __future__ import annotations

import os
import re
from dataclasses import dataclass
from typing import Callable, NamedTuple

FILE = "pinned_values.txt"
UNPINNED = "[no value given]"

# A name, or a field of a record value (`dma_palette.first`).
_PIN = re.compile(r"^([A-Za-z_]\w*(?:\.[A-Za-z_]\w*)?)\s+(-?)\$([0-9A-Fa-f]+)$")
_NAME = re.compile(r"^[A-Za-z_]\w*(?:\.[A-Za-z_]\w*)?$")
_SELF = re.compile(r"^(?:loc|locret)_[0-9A-Fa-f]{3,6}$")


class Use(NamedTuple):
    """One name that an instruction comment takes a value from."""
    file: str
    line: int
    routine: str
    entry: int
    name: str


@dataclass
class Finding:
    file: str
    line: int
    routine: str | None
    addr: int | None
    what: str

    def __str__(self) -> str:
        if self.routine is None:
            return f"{self.file}:{self.line}: {self.what}"
        where = f"${self.addr:06X}" if self.addr is not None else "?"
        return f"{self.file}:{self.line}: {self.routine} at {where}: {self.what}"


@dataclass
class Pins:
    values: dict[str, tuple[int, int]]   # name -> (value, line)
    unpinned: dict[str, int]             # name -> line
    errors: list[Finding]


def parse(text: str, display: str) -> Pins:
    pins = Pins({}, {}, [])
    in_unpinned = False

    def bad(line: int, what: str) -> None:
        pins.errors.append(Finding(display, line, None, None, what))

    for n, raw in enumerate(text.split("\n"), 1):
        body = raw.split("#", 1)[0].strip()
        if not body:
            continue
        if body == UNPINNED:
            if in_unpinned:
                bad(n, f"a second `{UNPINNED}` line")
            in_unpinned = True
            continue
        if in_unpinned:
            if not _NAME.match(body):
                bad(n, f"`{body}`: a line under `{UNPINNED}` is one name")
                continue
            name, value = body, None
        else:
            m = _PIN.match(body)
            if not m:
                bad(n, f"`{body}`: a pin is a name and its value as $hex or -$hex")
                continue
            name = m.group(1)
            value = int(m.group(3), 16) * (-1 if m.group(2) else 1)
        seen = pins.values.get(name, (None, None))[1] or pins.unpinned.get(name)
        if seen:
            bad(n, f"'{name}' is already in the file at line {seen}")
            continue
        if value is None:
            pins.unpinned[name] = n
        else:
            pins.values[name] = (value, n)
    return pins


def load(path: str, display: str) -> Pins:
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
    except OSError as e:
        return Pins({}, {}, [Finding(display, 0, None, None,
                                     f"cannot read the pinned values: {e.strerror}")])
    return parse(text, display)


def addr24(v: int) -> int:
    return v & 0xFFFFFF


def width_of(pin: int) -> int:
    """The bits a pin compares: 24 (an address), or 32 for a pin of more than six digits
    (a long word: a VDP command, a DMA register pair)."""
    return 0xFFFFFFFF if abs(pin) > 0xFFFFFF else 0xFFFFFF


def check(uses: list[Use], lookup: Callable[[str], object], path: str,
          display: str) -> list[Finding]:
    """Findings for the names the instruction comments use: each once, at its first use.
    `lookup(name)` gives the game's definition of a name (an int, or something else for
    a name without a single number), or raises."""
    pins = load(path, display)
    out = list(pins.errors)
    first: dict[str, Use] = {}
    for u in uses:
        first.setdefault(u.name, u)
    for written, u in first.items():
        name = written.split("::")[-1]
        if _SELF.match(name):
            continue

        def refuse(what: str) -> None:
            out.append(Finding(u.file, u.line, u.routine, u.entry, what))

        if name in pins.unpinned:
            continue
        if name not in pins.values:
            refuse(f"'{written}' has no pinned value: pin the number it stands for in "
                   f"the cartridge's code in {FILE}, or list it there under `{UNPINNED}`")
            continue
        pin, line = pins.values[name]
        try:
            v = lookup(written)
        except Exception:   # the checker's own Unresolved, or anything it raises
            v = None
        if not isinstance(v, int) or isinstance(v, bool):
            refuse(f"'{written}' has no number to compare with its pin ({FILE}:{line})")
            continue
        mask = width_of(pin)
        if v & mask != pin & mask:
            shown = f"-${-pin:X}" if pin < 0 else f"${pin & mask:06X}"
            refuse(f"'{written}' is ${v & mask:06X} in the game's headers, its pinned value "
                   f"is {shown} ({FILE}:{line})")
    return out


def default_path(root: str) -> tuple[str, str]:
    """The pin file and the name it is shown by."""
    rel = os.path.join("scripts", "transcheck", FILE)
    return os.path.join(root, rel), rel

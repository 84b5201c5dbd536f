#!/usr/bin/env python3
"""ram_home — checks that the work RAM several folders of game/ use is named in game_ram.h.

Usage:
    python3 scripts/structure/ram_home.py [GAME_DIR]   (default: game/ beside scripts/)

A RAM name is an `inline constexpr` integer constant of a header under GAME_DIR whose
value is a work-RAM address ($FF0000-$FFFFFF), given as a number or as a sum of such
constants. game_ram.h and objects/obj_record.h name what every folder shares; any other
header belongs to its folder (bosses/, level/, ...; the files at the top of GAME_DIR form
one more). A RAM name of a folder's header that code of another folder uses (an
identifier outside comments and strings) is reported with the file that uses it. Prints
one line per such use and a closing line; exits 1 when there is any, 0 when there is none.
"""

from __future__ import annotations

import ast
import operator
import os
import re
import sys

SHARED_HOMES = ("game_ram.h", "objects/obj_record.h")
WORK_RAM = range(0xFF0000, 0x1000000)

_DECL = re.compile(r"^\s*inline\s+constexpr\s+(?:std::)?u?int(?:8|16|32|64)_t\s+([A-Za-z_]\w*)"
                   r"\s*=\s*([^;]+);", re.M)
_IDENT = re.compile(r"\b[A-Za-z_]\w*\b")
_OPS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
        ast.LShift: operator.lshift, ast.RShift: operator.rshift, ast.BitOr: operator.or_,
        ast.BitAnd: operator.and_}


def strip_code(text: str) -> str:
    """The text without comments, string and character literals (lines kept)."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])+'", "''", text)
    return re.sub(r"//[^\n]*", "", text)


def evaluate(expr: str, values: dict[str, int]) -> int | None:
    expr = re.sub(r"\b(0[xX][0-9A-Fa-f]+|\d+)[uUlL]*\b", r"\1", expr.strip())
    try:
        tree = ast.parse(expr, mode="eval").body
    except SyntaxError:
        return None

    def ev(node):
        if isinstance(node, ast.Constant) and isinstance(node.value, int):
            return node.value
        if isinstance(node, ast.Name):
            return values[node.id]
        if isinstance(node, ast.BinOp) and type(node.op) in _OPS:
            return _OPS[type(node.op)](ev(node.left), ev(node.right))
        raise KeyError(expr)

    try:
        return ev(tree)
    except KeyError:
        return None


def folder_of(rel: str) -> str:
    return rel.split("/")[0] + "/" if "/" in rel else "(top of game/)"


def source_files(game_dir: str) -> list[str]:
    found = []
    for d, dirs, files in os.walk(game_dir):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                found.append(os.path.relpath(os.path.join(d, name), game_dir).replace(os.sep, "/"))
    return found


def ram_names(game_dir: str, files: list[str]) -> dict[str, str]:
    """Every RAM name outside the shared homes -> the header that names it."""
    decls: dict[str, tuple[str, str]] = {}
    for rel in files:
        if rel.endswith(".h"):
            with open(os.path.join(game_dir, rel), encoding="utf-8") as fh:
                for m in _DECL.finditer(strip_code(fh.read())):
                    decls.setdefault(m.group(1), (rel, m.group(2)))
    values: dict[str, int] = {}
    pending = dict(decls)
    while pending:   # a constant may be a sum of constants named later or elsewhere
        done = {n: v for n, (_h, e) in pending.items()
                if (v := evaluate(e, values)) is not None}
        if not done:
            break
        values.update(done)
        for n in done:
            del pending[n]
    return {n: h for n, (h, _e) in decls.items()
            if values.get(n) in WORK_RAM and h not in SHARED_HOMES}


def misplaced(game_dir: str) -> list[tuple[str, str, str]]:
    """(using file, RAM name, its header) for each use of a folder's RAM name elsewhere."""
    files = source_files(game_dir)
    ram = ram_names(game_dir, files)
    found = []
    for rel in files:
        with open(os.path.join(game_dir, rel), encoding="utf-8") as fh:
            used = set(_IDENT.findall(strip_code(fh.read())))
        for name in sorted(used & ram.keys()):
            if folder_of(ram[name]) != folder_of(rel):
                found.append((rel, name, ram[name]))
    return found


def main(argv: list[str] | None = None) -> int:
    argv = sys.argv[1:] if argv is None else argv
    here = os.path.dirname(os.path.abspath(__file__))
    game_dir = argv[0] if argv else os.path.join(here, "..", "..", "game")
    if not os.path.isdir(game_dir):
        print(f"ram_home: {game_dir}: not a folder", file=sys.stderr)
        return 2
    found = misplaced(game_dir)
    for rel, name, header in found:
        print(f"{rel}: {name} is RAM of {header}, which is {folder_of(header)}'s own; "
              f"RAM that several folders use belongs in game_ram.h")
    names = len({name for _r, name, _h in found})
    print(f"ram_home: {names} RAM names of a folder's header used by another folder")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

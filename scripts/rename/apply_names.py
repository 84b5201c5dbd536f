#!/usr/bin/env python3
"""apply_names — gives the game's loc_XXXXXX / locret_XXXXXX entries the names of a mapping.

Usage:
    python3 scripts/rename/apply_names.py [--mapping FILE] [--no-format] [--check]

The mapping (scripts/rename/loc_names.txt by default) holds one line per entry:
    old_name new_name  # $ADDR what the code there does
Blank lines and lines that start with `#` are skipped.

Every tracked text file under game/, tests/, bench/ and scripts/ (the lockstep allow list
tests/game/lockstep/allow_list.txt among them) gets whole-word replacements:
  - old_name -> new_name;
  - the short spelling of an old name without the address's leading zeros (locret_A774
    for locret_00A774), as instruction comments write it;
  - a run of old names that share all but the last two digits, written old_name/XX/YY,
    becomes the list of their new names.
The mapping file and this script are left alone. The C++ files that changed are then run through
clang-format (the project's .clang-format; CLANG_FORMAT names another binary), which
puts the entry lists' line continuations and the trailing comments back into alignment.

Running it again changes nothing: the old names are gone after the first run. With
--check it changes nothing and exits 1 when some file would change.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import subprocess
import sys

ROOTS = ("game", "tests", "bench", "scripts")
EXTRA = ("tests/game/lockstep/allow_list.txt",)
CXX = (".cpp", ".cc", ".h", ".hpp", ".inc")
NAME = re.compile(r"^(loc|locret)_([0-9A-F]{6})$")


def repo_root() -> str:
    here = os.path.dirname(os.path.abspath(__file__))
    out = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=here,
                         capture_output=True, text=True, check=True)
    return out.stdout.strip()


def read_mapping(path: str) -> dict[str, str]:
    mapping: dict[str, str] = {}
    new_names: dict[str, str] = {}
    with open(path, encoding="utf-8") as fh:
        for num, raw in enumerate(fh, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2:
                sys.exit(f"{path}:{num}: expected `old_name new_name`, got {raw.strip()!r}")
            old, new = parts
            if not NAME.match(old):
                sys.exit(f"{path}:{num}: {old} is not a loc_XXXXXX / locret_XXXXXX name")
            if not re.fullmatch(r"[A-Za-z_]\w*", new) or NAME.match(new):
                sys.exit(f"{path}:{num}: {new} is not a usable new name")
            if old in mapping:
                sys.exit(f"{path}:{num}: {old} is mapped twice")
            if new in new_names:
                sys.exit(f"{path}:{num}: {new} is also the name of {new_names[new]}")
            mapping[old] = new
            new_names[new] = old
    return mapping


def tracked_files(root: str, skip: set[str]) -> list[str]:
    out = subprocess.run(["git", "ls-files", "-z", "--", *ROOTS, *EXTRA], cwd=root,
                         capture_output=True, text=True, check=True)
    files = sorted({f for f in out.stdout.split("\0") if f})
    return [f for f in files if f not in skip and os.path.isfile(os.path.join(root, f))]


class Renamer:
    def __init__(self, mapping: dict[str, str]):
        self.mapping = dict(mapping)
        # Short spellings: locret_A774 names locret_00A774.
        for old, new in mapping.items():
            prefix, addr = NAME.match(old).groups()
            short = f"{prefix}_{addr.lstrip('0') or '0'}"
            if short != old:
                self.mapping.setdefault(short, new)
        self.word = re.compile(r"\b(?:loc|locret)_[0-9A-F]{1,6}\b")
        self.run = re.compile(r"\b((?:loc|locret)_[0-9A-F]{4})([0-9A-F]{2})((?:/[0-9A-F]{2})+)\b")

    def _expand_run(self, m: re.Match) -> str:
        head, first, rest = m.group(1), m.group(2), m.group(3)
        olds = [head + first] + [head + tail for tail in rest.split("/")[1:]]
        if not all(o in self.mapping for o in olds):
            return m.group(0)
        return ", ".join(self.mapping[o] for o in olds)

    def apply(self, text: str) -> str:
        text = self.run.sub(self._expand_run, text)
        return self.word.sub(lambda m: self.mapping.get(m.group(0), m.group(0)), text)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    ap.add_argument("--mapping", help="the mapping file (default scripts/rename/loc_names.txt)")
    ap.add_argument("--no-format", action="store_true", help="do not run clang-format")
    ap.add_argument("--check", action="store_true",
                    help="change nothing; exit 1 when some file would change")
    args = ap.parse_args()

    root = repo_root()
    mapping_path = os.path.abspath(args.mapping or
                                   os.path.join(root, "scripts", "rename", "loc_names.txt"))
    if not os.path.isfile(mapping_path):
        sys.exit(f"apply_names: no mapping file at {mapping_path}")
    mapping = read_mapping(mapping_path)
    renamer = Renamer(mapping)
    # The mapping and this script spell the old names on purpose.
    skip = {os.path.relpath(mapping_path, root), os.path.relpath(os.path.abspath(__file__), root)}

    changed: list[str] = []
    for rel in tracked_files(root, skip):
        path = os.path.join(root, rel)
        try:
            with open(path, encoding="utf-8", newline="") as fh:
                text = fh.read()
        except UnicodeDecodeError:
            continue   # not a text file
        new = renamer.apply(text)
        if new == text:
            continue
        changed.append(rel)
        if args.check:
            continue
        # Written beside the file and moved over it, so that a failure leaves the old file.
        tmp = path + ".apply_names.tmp"
        with open(tmp, "w", encoding="utf-8", newline="") as fh:
            fh.write(new)
        shutil.copymode(path, tmp)
        os.replace(tmp, path)

    if args.check:
        for rel in changed:
            print(f"  {rel}")
        print(f"apply_names: {len(changed)} files would change")
        return 1 if changed else 0

    cxx = [f for f in changed if f.endswith(CXX)]
    if cxx and not args.no_format:
        clang_format = os.environ.get("CLANG_FORMAT", "clang-format")
        if shutil.which(clang_format) is None:
            sys.exit(f"apply_names: {clang_format} not found; the renamed files are left "
                     "unformatted (run scripts/format.sh)")
        for i in range(0, len(cxx), 50):
            subprocess.run([clang_format, "-i", *cxx[i:i + 50]], cwd=root, check=True)
    print(f"apply_names: {len(mapping)} names; {len(changed)} files changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

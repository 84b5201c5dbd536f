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
A trailing comment that a longer name pushes past the column limit, which clang-format
would wrap, is put on a line of its own above its statement instead.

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


def split_comment(line: str) -> tuple[str, str | None]:
    """The code of a line and the text after its // (outside string and character literals)."""
    quote = None
    i = 0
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


def _norm(text: str) -> str:
    return " ".join(text.split())


def _statement_start(lines: list[str], i: int) -> int:
    """The first line of the statement whose last line is i."""
    while i > 0:
        code, _ = split_comment(lines[i - 1])
        code = code.strip()
        if not code or code.endswith((";", "{", "}")) or re.fullmatch(r"\w+:", code):
            break
        i -= 1
    return i


def unwrap_comments(text: str, originals: dict[str, str]) -> str:
    """clang-format wraps a trailing comment that a longer name pushes past the column limit
    onto comment-only lines below it; an instruction comment so split no longer reads as one.
    Such a comment (its words those of one of `originals`, the trailing comments as renamed)
    goes back together on a line of its own above its statement, where the translation
    check takes it for the statement's instruction as well."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        code, comment = split_comment(lines[i])
        if comment is None or not code.strip():
            i += 1
            continue
        col = len(code)
        j = i + 1
        parts = [comment]
        while j < len(lines):
            c2, t2 = split_comment(lines[j])
            if t2 is None or c2.strip() or len(c2) != col:
                break
            parts.append(t2)
            j += 1
        joined = _norm(" ".join(parts))
        if j == i + 1 or joined not in originals:
            i += 1
            continue
        start = _statement_start(lines, i)
        indent = re.match(r"\s*", lines[start]).group(0)
        lines[i] = code.rstrip()
        del lines[i + 1:j]
        lines.insert(start, f"{indent}//{originals[joined]}")
        i = j
    return "\n".join(lines)


def format_files(root: str, clang_format: str, files: list[str], new_names: set[str]) -> None:
    """clang-format over the renamed files, mending the trailing comments it wraps."""
    originals: dict[str, dict[str, str]] = {}
    for rel in files:
        with open(os.path.join(root, rel), encoding="utf-8", newline="") as fh:
            found = {}
            for line in fh.read().split("\n"):
                code, comment = split_comment(line)
                if comment is not None and code.strip() and \
                        any(n in comment for n in new_names):
                    found[_norm(comment)] = comment.rstrip()
            originals[rel] = found
    todo = list(files)
    for _ in range(3):
        for k in range(0, len(todo), 50):
            subprocess.run([clang_format, "-i", *todo[k:k + 50]], cwd=root, check=True)
        mended = []
        for rel in todo:
            path = os.path.join(root, rel)
            with open(path, encoding="utf-8", newline="") as fh:
                text = fh.read()
            new = unwrap_comments(text, originals[rel])
            if new != text:
                with open(path, "w", encoding="utf-8", newline="") as fh:
                    fh.write(new)
                mended.append(rel)
        if not mended:
            return
        todo = mended
    sys.exit("apply_names: clang-format keeps wrapping a renamed comment in: " + ", ".join(todo))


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
        format_files(root, clang_format, cxx, set(mapping.values()))
    print(f"apply_names: {len(mapping)} names; {len(changed)} files changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

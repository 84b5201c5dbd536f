#!/usr/bin/env python3
"""asmimage — the game's code as 68000 bytes, from the instruction comments of its routines.

Usage:
    python3 scripts/transcheck/asmimage.py [--root DIR] [--as ASSEMBLER] [--jobs N] --out DIR

Reads the translated routines under --root's game/ with the translation check's parser
(transcheck.py), assembles each routine's instruction comments at its entry address (and
each ALSO entry's routine at the ALSO's address), and writes to --out:

  game_code.bin   the bytes by 68000 address from 0 up to the last code byte; bytes no
                  routine gives are 0;
  game_code.map   one line per range, by address:
                    C start end routine file line instruction   an instruction's bytes
                    S start end routine file line               a tail the routine's
                        instructions leave out (`short by N bytes`): the translation
                        falls through it and charges nothing there
                    U start end routine file line               code the routine leaves
                        untranslated (`followed by: untranslated code` or `alignment`,
                        and the gaps inside it): nothing translated runs there
                    E addr addr routine file line               an entry: a routine's
                        68000 address (its own or an ALSO's), each of which the game's
                        dispatch table holds a row for
                    D addr addr routine file line force changes text   a departure
                        from the game's code, `(native only, not in the game: ...)`,
                        standing before the instruction at addr (the lockstep allows what
                        a run that passes there does differently): force is `forcible`
                        when its statement tests kit_departs (the lockstep can force its
                        choice to the game's), else `fixed`; changes its `changes:` list
                        as parsed (changes.py's map_form: `D0,A1,flags,$FF0000-$FF000F`,
                        `none`); text the marker's text
                  (start and end hexadecimal, end exclusive);
  game_code_report.txt   routines and entries assembled out of the total, code bytes,
                  every routine that did not assemble and why, every byte two routines
                  disagree on, and every S or U range that no marker of the source makes
                  (audit: an S range is the bytes a `short by N bytes:` marker names, a U
                  range follows a `followed by:` marker of its routine).

Prints nothing when every routine assembled. Exits 1 when a routine did not assemble, two
routines disagree on a byte or a range has no marker, with the whole report on stderr,
else 0.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assemble import BATCH, Assembler  # noqa: E402
from changes import parse_changes  # noqa: E402
from checker import Checked, Checker, Job, file_jobs  # noqa: E402
from sources import _MARKER, _SHORT, parse_file, parse_kit, read_text, source_files  # noqa: E402
from symbols import _ALSO, collect_symbols  # noqa: E402


# A departure whose statement tests kit_departs (kit.h): the lockstep can force its choice
# to the game's.
_KIT_DEPARTS = re.compile(r"\bkit_departs\s*\(")


class Collected:
    def __init__(self):
        self.code: list[tuple[int, bytes, str, str, int, str]] = []   # start, bytes, who...
        self.ranges: list[tuple[str, int, int, str, str, int]] = []   # kind, start, end, ...
        self.departures: list[tuple] = []   # addr, who, forcible, the list, text
        self.entries_done: list[tuple[str, int]] = []
        self.entry_lines: list[tuple[int, str, str, int]] = []   # addr, routine, file, line
        self.failed: list[str] = []
        self.functions: list = []   # every translated function, for the ranges' audit
        self.short_named: dict[str, set[tuple[int, int]]] = {}   # and the short-by markers'


def _collect(checker: Checker, out: Collected, job: Job, origin: str,
             checked: Checked) -> None:
    """Keeps the bytes and ranges of one assembled entry."""
    f, entry = job.f, job.entry
    if checked.code is None:
        why = "; ".join(x.what for x in checked.findings) or "no code"
        out.failed.append(f"{f.file}:{f.line}: {f.name} at ${entry:06X} ({origin}): {why}")
        return
    text, spans = checked.code
    out.entries_done.append((f.name, entry))
    out.entry_lines.append((entry, f.name, f.file, f.line))
    for start, _end, it in spans:
        if it.kind == "departure" and it.name.startswith("native only"):
            listed = parse_changes(it.name)
            for why in listed.errors if listed else []:
                out.failed.append(f"{f.file}:{it.line}: {f.name}: {why}")
            forcible = "forcible" if _KIT_DEPARTS.search(it.code) else "fixed"
            out.departures.append((start, f.name, f.file, it.line, forcible,
                                   listed.map_form() if listed else "none", it.name))
    spans = [s for s in spans if s[2].kind != "departure"]
    for start, end, it in spans:
        off = start - entry
        out.code.append((start, bytes(text[off:off + (end - start)]), f.name, f.file, it.line,
                         it.insn.text if it.insn else ""))
    end = max((e for _s, e, _i in spans), default=entry)
    # Gaps inside the routine: bytes between an instruction's end and the next one's start
    # that no instruction covers (data and untranslated code inside the routine). A gap
    # the translation falls through carries `// short by N bytes: ...` in the body between
    # the two instructions, N its size: like a short tail, nothing runs or is charged there.
    covered = sorted((s, e, it.line) for s, e, it in spans)
    for (_s0, e0, l0), (s1, _e1, l1) in zip(covered, covered[1:]):
        if s1 > e0:
            lo, hi = min(l0, l1), max(l0, l1)
            skipped = any(int(m.group(1)) == s1 - e0
                          for b in f.body if lo <= b.line <= hi
                          for c in b.comments for m in [_SHORT.search(c)] if m)
            out.ranges.append(("S" if skipped else "U", e0, s1, f.name, f.file, f.line))
    if f.short_by:
        out.ranges.append(("S", end, end + f.short_by, f.name, f.file, f.line))
        end += f.short_by
    if any(k in ("untranslated code", "alignment") for k, _a, _l in f.end_markers):
        exact = sorted(a for _k, a, _l in f.end_markers if a is not None and a > entry)
        stop = exact[0] if exact else None
        if stop is None:
            nxt, _n = checker.next_boundary(entry, {entry})
            stop = nxt
        if stop is not None and stop > end:
            out.ranges.append(("U", end, stop, f.name, f.file, f.line))


def _file_jobs(path: str, also) -> list[tuple[Job, str]]:
    """The entries of a file's routines, then its ALSO entries, each with where it is from."""
    funcs, text = _G["parsed"][path], read_text(path)
    jobs = [(job, "entry") for job in file_jobs(funcs, text)]
    helpers = {f.name: f for f in funcs if not f.addrs}
    for addr, name, routine in also:
        f = next(x for x in funcs if x.name == routine)
        jobs.append((Job(f, addr, helpers, text), f"ALSO {name}"))
    return jobs


def _batch_job(files) -> Collected:
    """The entries of some files, with one assembler run."""
    jobs = [job for path, also in files for job in _file_jobs(path, also)]
    checker = Checker(_G["kit"], _G["syms"], Assembler(_G["as"]))
    out = Collected()
    for (job, origin), checked in zip(jobs, checker.check_routines([j for j, _o in jobs])):
        _collect(checker, out, job, origin, checked)
    return out


_G: dict = {}


def build(root: str, assembler: str, jobs: int) -> tuple[Collected, int]:
    game = os.path.join(root, "game")
    kit = parse_kit(os.path.join(root, "machine", "runtime", "include", "kit.h"))
    sym_files = sorted(set(source_files([game, os.path.join(root, "machine")])))
    parsed = {p: parse_file(p, os.path.relpath(p, root)) for p in sym_files
              if p.endswith(".cpp")}
    syms = collect_symbols(sym_files, parsed)
    targets = [p for p in source_files([game]) if p.endswith(".cpp")]
    # Addresses from header declarations and dispatch rows, as the check gives them.
    owner = {}
    for p in targets:
        for fn in parsed[p]:
            if not fn.addrs:
                m = re.fullmatch(r"loc_([0-9A-Fa-f]{3,6})", fn.name)
                rows = [a for a, n in syms.entries.items() if n == fn.name]
                if rows and any(s.code for s in fn.body):
                    fn.addrs = sorted(rows)[:1]
                elif m:
                    fn.addrs = [int(m.group(1), 16)]
            if fn.addrs:
                owner.setdefault(fn.name, p)
    # ALSO entries: each assembled with its routine's body, in the routine's file.
    also: dict[str, list] = {p: [] for p in targets}
    for p in sym_files:
        for m in _ALSO.finditer(read_text(p)):
            addr, name, routine = int(m.group(1), 16), m.group(2), m.group(3)
            if routine in owner:
                also[owner[routine]].append((addr, name, routine))
    _G.update(kit=kit, syms=syms, parsed=parsed, **{"as": assembler})
    # An ALSO at an address that is also its routine's own entry is one entry.
    entries = {(fn.name, a) for p in targets for fn in parsed[p] for a in fn.addrs}
    entries |= {(routine, addr) for p in targets for addr, _n, routine in also[p]}
    total = len(entries) + sum(1 for p in sym_files for m in _ALSO.finditer(read_text(p))
                               if m.group(3) not in owner)
    merged = Collected()
    # Whole files in batches of about BATCH entries, one assembler run each.
    work, batch, size = [], [], 0
    for p in targets:
        batch.append((p, also[p]))
        size += sum(len(fn.addrs) for fn in parsed[p]) + len(also[p])
        if size >= BATCH:
            work.append(batch)
            batch, size = [], 0
    if batch:
        work.append(batch)
    if jobs > 1:
        import multiprocessing
        ctx = multiprocessing.get_context("fork")
        with concurrent.futures.ProcessPoolExecutor(max_workers=jobs, mp_context=ctx) as ex:
            results = list(ex.map(_batch_job, work))
    else:
        results = [_batch_job(w) for w in work]
    merged.functions = [fn for p in targets for fn in parsed[p]]
    merged.short_named = {os.path.relpath(p, root): short_named(read_text(p)) for p in targets}
    for r in results:
        merged.code += r.code
        merged.ranges += r.ranges
        merged.entries_done += r.entries_done
        merged.entry_lines += r.entry_lines
        merged.departures += r.departures
        merged.failed += r.failed
    return merged, total


# A short-by marker and the bytes it names: `short by 4 bytes: $001306-$001309 ...`.
_SHORT_NAMED = re.compile(r"short by (\d+) bytes?:\s*\$([0-9A-Fa-f]{6})-\$([0-9A-Fa-f]{6})")


def short_named(text: str) -> set[tuple[int, int]]:
    """The bytes each `short by N bytes:` marker of a file names, N of them: (start, end),
    end exclusive."""
    return {(int(m.group(2), 16), int(m.group(3), 16) + 1) for m in _SHORT_NAMED.finditer(text)
            if int(m.group(3), 16) + 1 - int(m.group(2), 16) == int(m.group(1))}


def audit(lines: list[str], functions: list, named: dict[str, set[tuple[int, int]]]) -> list[str]:
    """What is wrong with the map's untranslated ranges, read against the sources: each S
    range is the bytes a `short by N bytes:` marker of its routine's file names, N of
    them (`named`, by file); each U range follows a `followed by:` marker of its routine, at the routine's end
    (`untranslated code` or `alignment`, up to its `at $X` when it names one) or between
    two of its instructions (any kind, on the lines between them)."""
    by_place = {(f.file, f.line): f for f in functions}
    code: dict[tuple[str, str], list[tuple[int, int, int]]] = {}   # (routine, file): spans
    for ln in lines:
        w = ln.split(" ", 7)
        if w[0] == "C":
            code.setdefault((w[3], w[4]), []).append((int(w[1], 16), int(w[2], 16), int(w[5])))
    out = []
    for ln in lines:
        w = ln.split(" ", 7)
        if w[0] not in "SU":
            continue
        start, end, who, file, line = int(w[1], 16), int(w[2], 16), w[3], w[4], int(w[5])
        what = f"{w[0]} ${start:06X}-${end:06X} of {who} ({file}:{line})"
        if w[0] == "S":
            if (start, end) not in named.get(file, set()):
                out.append(f"{what}: no `short by {end - start} bytes:` marker names "
                           f"${start:06X}-${end - 1:06X}")
            continue
        f = by_place.get((file, line))
        spans = code.get((who, file), [])
        before = [s for s in spans if s[1] == start]
        after = [s for s in spans if s[0] == end]
        ends = f is not None and (before or not spans) and any(
            k in ("untranslated code", "alignment") and (a is None or end <= a)
            for k, a, _l in f.end_markers)
        inside = f is not None and before and after and any(
            _MARKER.search(c) for st in f.body
            if before[0][2] <= st.line <= after[0][2] for c in st.comments)
        if not (ends or inside):
            out.append(f"{what}: no `followed by:` marker of the routine makes it")
    return out


def write(out_dir: str, got: Collected, total: int) -> int:
    image = bytearray()
    owner: dict[int, str] = {}
    conflicts = []
    for start, data, name, _file, _line, _insn in got.code:
        if start + len(data) > len(image):
            image.extend(b"\0" * (start + len(data) - len(image)))
        for k, b in enumerate(data):
            a = start + k
            if a in owner and image[a] != b:
                conflicts.append(f"${a:06X}: {owner[a]} has ${image[a]:02X}, {name} ${b:02X}")
            else:
                image[a] = b
                owner.setdefault(a, name)
    lines = []
    seen = set()
    for start, data, name, file, line, insn in sorted(got.code, key=lambda c: c[0]):
        key = (start, len(data))
        if key in seen:
            continue   # one routine's body at one address, given twice (ALSO and a row)
        seen.add(key)
        lines.append(f"C {start:06X} {start + len(data):06X} {name} {file} {line} {insn}")
    for kind, start, end, name, file, line in sorted(got.ranges, key=lambda r: r[1]):
        # A range some routine's code covers is not unknown.
        if any(a in owner for a in range(start, end)):
            lo = start
            while lo < end and lo not in owner:
                lo += 1
            end = lo
        if end > start:
            lines.append(f"{kind} {start:06X} {end:06X} {name} {file} {line}")
    for addr, name, file, line in sorted(set(got.entry_lines)):
        lines.append(f"E {addr:06X} {addr:06X} {name} {file} {line}")
    for addr, name, file, line, forcible, listed, text in sorted(set(got.departures)):
        lines.append(f"D {addr:06X} {addr:06X} {name} {file} {line} {forcible} {listed} {text}")
    lines.sort(key=lambda x: int(x.split()[1], 16))
    unmarked = audit(lines, got.functions, got.short_named)
    os.makedirs(out_dir, exist_ok=True)

    def atomic(name: str, data) -> None:
        path = os.path.join(out_dir, name)
        tmp = path + ".tmp"
        with open(tmp, "wb" if isinstance(data, (bytes, bytearray)) else "w") as fh:
            fh.write(data)
        os.replace(tmp, path)

    atomic("game_code.bin", bytes(image))
    atomic("game_code.map", "\n".join(lines) + "\n")
    routines = len({n for n, _e in got.entries_done})
    entries = len(set(got.entries_done))
    report = [
        f"entries assembled: {entries} of {total}",
        f"routines assembled: {routines}",
        f"code bytes: {len(owner)}",
        f"tails the translation falls through (short by N bytes): "
        f"{sum(1 for r in got.ranges if r[0] == 'S')}",
        f"untranslated ranges: {sum(1 for r in got.ranges if r[0] == 'U')}",
        f"departures from the game's code (native only): {len(set(got.departures))}",
        f"not assembled: {len(got.failed)}",
    ] + [f"  {x}" for x in got.failed] + [f"bytes two routines disagree on: {len(conflicts)}"] + \
        [f"  {x}" for x in conflicts[:200]] + \
        [f"ranges no marker of the source makes: {len(unmarked)}"] + [f"  {x}" for x in unmarked]
    atomic("game_code_report.txt", "\n".join(report) + "\n")
    # Quiet when all assembled (the figures stay in the report file); a failure prints the
    # whole report, so the build's output says what did not assemble and where.
    if got.failed or conflicts or unmarked:
        print(f"asmimage: the game's code image is incomplete "
              f"({os.path.join(out_dir, 'game_code_report.txt')}):", file=sys.stderr)
        print("\n".join(report), file=sys.stderr)
        return 1
    return 0


def main(argv: list[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    ap.add_argument("--as", dest="assembler", default=os.environ.get("M68K_AS",
                                                                       "m68k-linux-gnu-as"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    got, total = build(args.root, args.assembler, max(1, args.jobs))
    return write(args.out, got, total)


if __name__ == "__main__":
    sys.exit(main())

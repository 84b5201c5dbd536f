#!/usr/bin/env python3
"""transcheck — checks translated 68000 routines against their own instruction comments.

Usage:
    python3 scripts/transcheck/transcheck.py [--root DIR] [--as ASSEMBLER] [--verbose] PATH...

PATH is a translated .cpp file or a directory of them (game/). Symbols come from every
.h and .cpp under --root's game/ and machine/ (the repository root by default). Prints
one line per mismatch, then a closing line with the routines and entries checked and the
routines skipped (a routine whose body has no instruction to compare, an entry without a
translated body); --verbose names each skipped one and why. Exits 1 when there is any
mismatch, 0 when there is none.

For every routine (a function whose header comment starts `// $XXXXXX name`, or whose
address the dispatch rows or the name `loc_XXXXXX` give), the tool takes the 68000
instruction written as a comment beside each kit call, in order, inlines the file's
helper functions (sequences written once and emitted by several routines), assembles
the result with binutils' m68k assembler at the routine's entry address, and checks:

  - each C++ label named by an address (l_00D5F8, or `l_x:  // $00D5F8`) lands there;
  - each call's `site` is the call instruction's address and `ret` the next one;
  - the routine ends at the next known entry or ROM table, unless a comment in the
    routine says what follows it instead:
        // followed by: data | alignment | untranslated code [at $XXXXXX]
    (with an address the code must end exactly there, without it anywhere before the
    next entry), or a line in the routine's header says by how much its translated
    instructions fall short of its address range, which bytes they leave untranslated
    and what runs in their place:
        // short by N bytes: $XXXXXX-$YYYYYY ... not translated; ... in their place
    (the end checks then count N more bytes, and the range holds N bytes and starts
    where the code ends; in the body, the same marker is a gap between two instructions
    and its range starts where the code before it ends);
  - a fall-through tail jump (`return tail(X)` without an instruction) goes to the end
    and says so beside it: `// (falls into X)`; a `goto l;` of its own is the target of
    the `bra()` or `jmp()` just before it or a step of a marked departure;
  - short branches reach their targets, and branch targets agree with the C++ control
    flow;
  - each kit call's cycle argument (or kit.h's default) equals the instruction's
    published 68000 time, with the translation's fixed rules (m68k_timing.py);
  - each kit call is one of the instructions kit.h's `// insn` rows give its function:
    the mnemonic, the size of the function's name (add_w is .W) and the operands, by the
    function's parameters: registers, the addressing mode and its registers, and values
    (immediates, displacements, addresses) where both sides resolve;
  - a `for` loop runs as many times as its comment's REPT says;
  - every symbol in an instruction resolves, and each name an instruction takes a value
    from has the value pinned in pinned_values.txt or is listed there as given no value
    (pins.py);
  - every statement of a routine is a kit call with its instruction comment beside it
    (one a line; a statement that rides another's line, or an instruction comment on a
    line of its own, is refused), a label, a jump or a fall into another routine, or a
    departure from the game's code that says so and what fault it mends, in a comment on
    its lines or on the lines just above:
        // (native only, not in the game: <the fault it mends>)
    (the widened picture's own code, its scene hooks and the operands it changes:
    `(widened only, not in the game: ...)`); under a branch condition stands a goto, a
    return or a jump, or such a departure;
  - every departure has a `changes:` list of the grammar kit.h's header comment gives
    (departure_faults): `flow -> <target>` for each place its code goes and no other
    (`return`, a label, a routine; `return` also where it moves A7), `none` only where it
    writes nothing and goes on; a
    guard's skip rejoins where the instructions it skips end (after them, where they run
    into or branch to, with no other path joining them on the way); a changed memory
    operand's absolute address, on either side, lies in a range the list names; a
    departure that ends
    a routine returns with
    `return rts(0)`; a `charge(n)` is a statement of its own, says `// stands for:
    <instructions>` and n is their published time;
  - a widened-only kit call is compared with its comment at width 0 (the function's
    `const int w = ws_extra_width();` names and ws_extra_width() are 0), and any other
    widened-only statement stands under a condition that is false at width 0;
  - a scene hook's address is that of the instruction right after it;
  - a helper's parameter that its instruction comments take a value from is given in the
    comment beside the call (`// with count = $7FF`, `// with t = dma_palette`): the code
    image assembles that value, and the call's argument must be it;
  - a `short by N bytes:` marker names its bytes, says that they are not translated and
    what runs in their place;
  - a kit call's arguments hold no assignment, `++`/`--` or comma operator, and no call
    but the kit's operand builders (mem_w, postinc, idx_w, abs_w, regs, addr, ...) and
    the game's constexpr helpers, which are read through their one return expression
    (`via_a6(field)` is the displacement it gives); a value, address or register the
    check cannot read matches nothing; a named MOVEM list (`regs(...)`, or its value)
    is the comment's list; an absolute word is compared by the 24-bit address it
    stands for, sign-extended;
  - a branch, DBcc or call is not a statement of its own (its result would be dropped);
    a bare `return` does not stand under a branch to a label, nor `return rts()` under
    a branch to anything but an RTS; every branch, call and jump comment names its
    target; a jump to a register's address (`jmp(A3.l(), 8)`) is the comment's (An);
  - every label of a routine carries its address (`l_x:  // $XXXXXX`, or l_XXXXXX),
    a label of a helper its bytes from the helper's start (`l_x:  // +$N`), but for a
    label on a path of the port's own that no instruction names;
  - wait_for_vint() is only the whole body of the wait routine, sp_balance() only on a
    line with a departure marker, and no macro in the checked files names a kit
    function or stands for one;
  - helpers are read as routines are: at every unmarked call, their markers held to a
    routine's rules; a helper with instruction comments that no unmarked statement calls
    (never called, or only under a departure marker) is refused, its instructions being
    read nowhere.

Addresses and names come from routine headers, `inline constexpr` constants (a
six-digit hex literal in the ROM is also a known entry or table), dispatch rows
`{addr, 0, fn}`, the entry lists `X(0xADDR, name)` and `ALSO(0xADDR, name, routine)`,
and `loc_XXXXXX` / `locret_XXXXXX` names; `name` also finds `name_addr`.
"""

from __future__ import annotations

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pins  # noqa: E402
from assemble import BATCH, Assembler  # noqa: E402
from checker import Checker, Job, file_jobs  # noqa: E402
from report import Finding, Result, closing_line  # noqa: E402
from rules_cycles import charge_faults, charge_place_faults  # noqa: E402
from rules_helpers import helper_findings  # noqa: E402
from rules_statements import macro_faults  # noqa: E402
from sources import parse_file, parse_kit, read_text, source_files  # noqa: E402
from symbols import _XMACRO, collect_symbols  # noqa: E402


# Routine entries a run of the assembler takes. Starting the assembler costs about as much
# as assembling a few dozen routines: the game's 1,930 take eight runs (and asmimage.py
# has about as many batches to spread over its jobs).
BATCH = 250


def run(paths: list[str], root: str, assembler: str, symbol_dirs: list[str] | None = None,
        kit_path: str | None = None) -> list[Finding]:
    return check(paths, root, assembler, symbol_dirs, kit_path).findings


def check(paths: list[str], root: str, assembler: str, symbol_dirs: list[str] | None = None,
          kit_path: str | None = None) -> Result:
    kit = parse_kit(kit_path or os.path.join(root, "machine", "runtime", "include", "kit.h"))
    # Absolute paths, so that a file named both as a target and as a source of symbols is
    # read and parsed once.
    root = os.path.abspath(root)
    paths = [os.path.abspath(p) for p in paths]
    if symbol_dirs is not None:
        symbol_dirs = [os.path.abspath(p) for p in symbol_dirs]
    targets = [p for p in source_files(paths) if p.endswith(".cpp")]
    sym_files = source_files(symbol_dirs if symbol_dirs is not None else
                             [os.path.join(root, "game"), os.path.join(root, "machine")])
    sym_files = sorted(set(sym_files) | set(targets) |
                       set(p for p in source_files(paths) if p.endswith(".h")))
    parsed = {}
    for p in sym_files:
        if p.endswith(".cpp"):
            parsed[p] = parse_file(p, os.path.relpath(p, root))
    syms = collect_symbols(sym_files, parsed)
    checker = Checker(kit, syms, Assembler(assembler))
    jobs = _target_jobs(targets, parsed, root, syms)
    for k in range(0, len(jobs), BATCH):
        checker.check_routines(jobs[k:k + BATCH])
    for p in targets:   # before the pins: the names its instructions use are pinned too
        checker.findings += charge_faults(checker, parsed.get(p) or [])
        checker.findings += charge_place_faults(p, os.path.relpath(p, root), parsed.get(p) or [])
    checker.findings += pins.check(checker.uses, syms.lookup, *pins.default_path(root))
    for p in source_files(paths):   # macros that stand for kit calls
        checker.findings += macro_faults(p, os.path.relpath(p, root), kit)
    for p in targets:
        checker.findings += helper_findings(parsed.get(p) or [], kit)
    skipped = [(f"{f.name} at ${entry:06X} ({f.file}:{f.line})", why)
               for f, entry, why in checker.skipped]
    # A routine the entry lists name whose body no file holds.
    bodies = {f.name for fs in parsed.values() for f in fs}
    in_targets = {os.path.dirname(p) for p in targets}
    for p in sym_files:
        if p.endswith(".h") and any(p.startswith(d + os.sep) or os.path.dirname(p) == d
                                    for d in in_targets):
            for m in _XMACRO.finditer(read_text(p)):
                if m.group(2) not in bodies:
                    skipped.append((f"{m.group(2)} at ${int(m.group(1), 16):06X} "
                                    f"({os.path.relpath(p, root)})",
                                    "no translated function of that name"))
    routines = len({(j.f.file, j.f.name) for j in jobs} -
                   {(f.file, f.name) for f, _e, _w in checker.skipped})
    return Result(checker.findings, routines, checker.checked, skipped)


def _target_jobs(targets, parsed, root, syms) -> list[Job]:
    jobs = []
    for p in targets:
        funcs = parsed.get(p) or parse_file(p, os.path.relpath(p, root))
        # Header declarations (`void name();  // $XXXXXX`) and dispatch rows give
        # addresses to functions whose own header does not.
        for fn in funcs:
            if not fn.addrs:
                m = re.fullmatch(r"loc_([0-9A-Fa-f]{3,6})", fn.name)
                rows = [a for a, n in syms.entries.items() if n == fn.name]
                if rows and any(s.code for s in fn.body):
                    fn.addrs = sorted(rows)[:1]
                elif m:
                    fn.addrs = [int(m.group(1), 16)]
        jobs += file_jobs(funcs, read_text(p))
    return jobs


def main(argv: list[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    ap.add_argument("--as", dest="assembler", default=os.environ.get("M68K_AS",
                                                                       "m68k-linux-gnu-as"))
    ap.add_argument("--verbose", action="store_true",
                    help="say which routines are not checked, and why")
    args = ap.parse_args(argv)
    res = check(args.paths, args.root, args.assembler)
    for fd in res.findings:
        print(fd)
    if args.verbose:
        for who, why in res.skipped:
            print(f"transcheck: skipped {who}: {why}")
    print(closing_line(res))
    return 1 if res.findings else 0


if __name__ == "__main__":
    sys.exit(main())

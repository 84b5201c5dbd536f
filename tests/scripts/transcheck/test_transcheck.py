"""Tests of the translation check (scripts/transcheck) on a small fixture of routines.

Run: python3 -m unittest -v test_transcheck   (from this directory; needs
m68k-linux-gnu-as, or the assembler named by M68K_AS).
"""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "transcheck"))

import m68k_timing as timing  # noqa: E402
import pins  # noqa: E402
import transcheck  # noqa: E402
from operands import Resolver, emit  # noqa: E402
from sources import BRANCHES, parse_insn, parse_kit  # noqa: E402
from symbols import Symbols  # noqa: E402

AS = os.environ.get("M68K_AS", "m68k-linux-gnu-as")
KIT = os.path.join(ROOT, "machine", "runtime", "include", "kit.h")
FIXTURE = os.path.join(HERE, "fixture")


def check(*replacements, result=False):
    """Findings over the fixture with text replacements in fixture.cpp, or in the file a
    replacement names first: (file, old, new) (with result, the whole result: findings,
    figures and the routines skipped). The pin file goes where the check looks for it."""
    tmp = tempfile.mkdtemp(prefix="transcheck-test-")
    try:
        os.makedirs(os.path.join(tmp, "scripts", "transcheck"))
        places = {"pinned_values.txt": os.path.join(tmp, "scripts", "transcheck")}
        for name in os.listdir(FIXTURE):
            shutil.copy(os.path.join(FIXTURE, name), places.get(name, tmp))
        for rep in replacements:
            name, old, new = rep if len(rep) == 3 else ("fixture.cpp", *rep)
            path = os.path.join(places.get(name, tmp), name)
            with open(path) as fh:
                text = fh.read()
            assert text.count(old) == 1, f"fixture text not unique: {old!r}"
            with open(path, "w") as fh:
                fh.write(text.replace(old, new))
        if result:
            return transcheck.check([tmp], tmp, AS, symbol_dirs=[tmp], kit_path=KIT)
        return transcheck.run([tmp], tmp, AS, symbol_dirs=[tmp], kit_path=KIT)
    finally:
        shutil.rmtree(tmp)


class FixtureTest(unittest.TestCase):
    def test_the_fixture_as_written_passes(self):
        self.assertEqual([str(f) for f in check()], [])

    def test_a_label_after_unknown_bytes_may_be_marked_unused(self):
        placed = ("l_set:                 // $00130A", "[[maybe_unused]] l_set:   // $00130A")
        self.assertEqual([str(f) for f in check(placed)], [])
        unplaced = ("l_set:                 // $00130A", "[[maybe_unused]] l_set:")
        self.assertTrue(any("label l_set after 'data' needs its address" in str(f)
                            for f in check(unplaced)))

    def test_unknown_bytes_inside_a_routine_are_counted_to_the_next_label(self):
        short = ("// followed by: data at $001306",
                 "// short by 2 bytes: $001306-$001307 not translated; nothing runs in their place")
        self.assertTrue(any("code before the short by 2 bytes ends at $001306, l_set is at "
                            "$00130A" in str(f) for f in check(short)))

    def test_planted_faults_are_caught_and_name_the_routine(self):
        cases = [
            # name, replacement, routine, a piece of the message
            ("instruction removed", ("    add_w(D0, 2, 4);            // ADDQ.W  #2,D0\n", ""),
             "fix_loop", "bytes short of the next entry fix_tail"),
            ("comment removed", ("// ADDQ.W  #2,D0", ""), "fix_loop", "no instruction comment"),
            (".W branch written .S", ("BNE.W   l_001018", "BNE.S   l_001018"), "fix_loop",
             "label l_001018: expected at $001018"),
            ("BSR.W written BSR.S", ("BSR.W   fix_leaf", "BSR.S   fix_leaf"), "fix_loop",
             "call ret expected $00100E, found $001010"),
            ("short branch out of reach", ("BEQ.W   fix_far", "BEQ.S   fix_far"), "fix_loop",
             "out of a short branch's reach"),
            ("wrong cycle argument", ("move_l(D2, 0x12345678, 12)", "move_l(D2, 0x12345678, 16)"),
             "fix_loop", "MOVE.L #$12345678,D2: cycles expected 12, found 16"),
            ("kit default against the comment",
             ("moveq(D0, 1, 4);                                                 // MOVEQ   #1,D0",
              "nop();   // MOVE.L  #1,D0"),
             "fix_loop", "cycles expected 12, found 4"),
            ("wrong cycles in a shared sequence", ("add_w(mem_w(counter), 1, 16)",
                                                   "add_w(mem_w(counter), 1, 12)"),
             "fix_tail", "cycles expected 16, found 12"),
            ("unknown symbol", ("(counter).W", "(countr).W"), "fix_tail",
             "cannot resolve 'countr'"),
            ("fall-through elsewhere", ("return tail(0x001026);", "return tail(0x001028);"),
             "fix_loop", "falls into $001028, but the code ends at $001026"),
            ("comment and code branch apart", ("if (bne()) goto l_001018;", "if (bne()) goto l_loop;"),
             "fix_loop", "the comment's target is $001018, the code goes to $001002"),
            ("call site wrong", ("0x00100C, 0x001010", "0x00100A, 0x001010"), "fix_loop",
             "call site expected $00100C, found $00100A"),
            ("end marker removed", ("    // followed by: untranslated code\n", ""),
             "fix_after_table", "bytes short of the next entry fix_far_addr at $001200"),
            ("end marker with the wrong end", ("followed by: untranslated code",
                                               "followed by: untranslated code at $00104C"),
             "fix_after_table", "ends at $00104A, its comment says $00104C"),
            ("code running into the table", ("    adda_w(A1, D0, 8);    // ADDA.W  D0,A1\n",
                                             "    adda_w(A1, D0, 8);    // ADDA.W  D0,A1\n" * 2),
             "fix_leaf", "runs 2 bytes past the next entry fix_table at $001036"),
            ("short-by marker that counts too many bytes",
             ("void fix_loop() {", "// short by 2 bytes: planted\nvoid fix_loop() {"), "fix_loop",
             "runs 2 bytes past the next entry fix_tail at $001026"),
            ("table inside a routine placed wrong", ("data at $001306", "data at $001308"),
             "fix_split", "code before the data ends at $001306, its comment says $001308"),
        ]
        for name, replace, routine, message in cases:
            with self.subTest(name):
                found = [str(f) for f in check(replace)]
                self.assertTrue(any(f" {routine} at " in f and message in f for f in found),
                                "\n".join(found) or "no findings")


    def test_a_statement_without_an_instruction_says_it_departs_from_the_game(self):
        # fix_leaf with a native check before its RTS: refused unless a marker names the
        # fault it mends, on its own line or on the comment lines just above it.
        at = "    return rts();         // RTS\n}\n\n// $001040"
        check_line = "    if (A1.l() == 0) return rts(0);"
        unmarked = [check_line + "\n", "    const u32 keep = A1.l();\n", "    A1.set_l(A1.l() + 1);\n"]
        for native in unmarked:
            with self.subTest(native.strip()):
                found = [str(f) for f in check((at, native + at))]
                self.assertTrue(any(" fix_leaf at $001030: " in f and "has no instruction behind it" in f
                                    for f in found), "\n".join(found) or "no findings")
        marked = [
            check_line + "   // (native only, not in the game: a null pointer; changes: flow -> return)\n",
            "    // (native only, not in the game: a null pointer; changes: flow -> return)\n" + check_line + "\n",
            "    // (native only, not in the game: a pointer of 0 would\n    // be read; changes: flow -> return)\n" + check_line + "\n",
            "    // (widened only, not in the game: the extra width; changes: none)\n"
            "    const int w = ws_extra_width();\n",
        ]
        for native in marked:
            with self.subTest(native.strip()):
                self.assertEqual([str(f) for f in check((at, native + at))], [])
        # A marker speaks for the statement after it only.
        two = "    // (native only, not in the game: a null pointer; changes: flow -> return)\n" + check_line + "\n" + check_line + "\n"
        found = [str(f) for f in check((at, two + at))]
        self.assertEqual(len(found), 1, "\n".join(found))
        self.assertIn("has no instruction behind it", found[0])

    def test_a_statement_the_assembler_rejects_concerns_its_routine_only(self):
        # All the routines go through one assembler run: the error must come back to
        # fix_leaf, at its line, as it reads in fix_leaf's own code, and the faults of the
        # routines before and after it must come out as they do without it.
        with open(os.path.join(FIXTURE, "fixture.cpp")) as fh:
            line = fh.read().split("\n").index("    movea_l(A1, A0, 4);   // MOVEA.L A0,A1") + 1
        rejected = ("// MOVEA.L A0,A1", "// MOVEA.L $10(A0),D1")
        others = [("move_l(D2, 0x12345678, 12)", "move_l(D2, 0x12345678, 16)"),   # fix_loop
                  ("followed by: untranslated code",                             # fix_after_table
                   "followed by: untranslated code at $00104C")]
        alone = [str(f) for f in check(rejected)]
        self.assertTrue(all(" fix_leaf at $001030: " in f for f in alone), "\n".join(alone))
        error = [f for f in alone if ": Error: " in f]
        self.assertEqual(len(error), 1, "\n".join(alone))
        self.assertTrue(error[0].startswith(f"fixture.cpp:{line}: fix_leaf at $001030: "
                                            "MOVEA.L $10(A0),D1: Error: "), error[0])
        self.assertIn("`movea.l __v0(a0),d1'", error[0])
        self.assertIn("fix_leaf at $001030: layout not checked: an instruction did not assemble",
                      "\n".join(alone))
        without = [str(f) for f in check(*others)]
        self.assertEqual(len(without), 2, "\n".join(without))
        together = [str(f) for f in check(rejected, *others)]
        self.assertEqual(sorted(together), sorted(alone + without), "\n".join(together))


# Faults that an earlier check let through: each case's `bad` texts must be refused with
# its message, its `good` texts (the same place written as it should be) pass.
ADD = "    add_w(D0, 2, 4);            // ADDQ.W  #2,D0\n"
SETUP = "    moveq(D0, 0, 4);            // MOVEQ   #0,D0\n"
MOVE_L = "    move_l(D2, 0x12345678, 12);             // MOVE.L  #$12345678,D2\n"
BNE = "    if (bne()) goto l_001018;                                        // BNE.W   l_001018\n"
POP = "    move_w(D1, mem_w(postinc(A0)), 8);   // MOVE.W  (A0)+,D1\n"
LEAF = "    movea_l(A1, A0, 4);   // MOVEA.L A0,A1\n"
CMP = "    cmp_w(D2, 0x40, 8);                     // CMPI.W  #$40,D2\n"
HOOK = "    if (scene_hook(0x001030)) return;"
CHECK_AT = "    return rts();         // RTS\n}\n\n// $001040"
AFTER_TABLE = "void fix_after_table() {"
WIDENED = "(widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)"
WIDTH = "    // (widened only, not in the game: the extra width; changes: none)\n    const int m = ws_extra_width();\n"
FALL = "    return tail(0x001026);                  // (falls into fix_tail)\n"
SET_D0 = "    moveq(D0, 1, 4);                                                 // MOVEQ   #1,D0\n"
BUMP = "    add_w(mem_w(counter), 1, 16);   // ADDQ.W  #1,(counter).W\n"
HELPERS_END = "}   // namespace"

PLANTED = [
    # (case, [(bad replacement, message or messages)], [good replacement])
    ("a: the kit call's operation against the comment's mnemonic, size and operands",
     [((ADD, "    add_w(D0, D1, 4);   // SUB.W   D1,D0\n"),
       "SUB.W: add_w() writes ADD or ADDI or ADDQ or ADDA, its comment says SUB"),
      ((ADD, "    add_b(D0, 2, 4);   // ADDQ.W  #2,D0\n"),
       "add_b() is a .B operation, its comment's is .W"),
      ((ADD, "    add_w(D1, 2, 4);   // ADDQ.W  #2,D0\n"), "`D1` is not the comment's D0"),
      ((ADD, "    add_w(D0, 4, 4);   // ADDQ.W  #2,D0\n"), "`4` is not the comment's #2"),
      ((POP, "    move_w(D1, mem_w(A0), 8);   // MOVE.W  (A0)+,D1\n"),
       "`mem_w(A0)` is not the comment's (A0)+ (addressing mode)"),
      ((LEAF, "    movea_l(A1, A2, 4);   // MOVEA.L A0,A1\n"), "`A2` is not the comment's A0"),
      (("lea(A2, fix_table, 8)", "lea(A2, fix_table + 2, 8)"),
       "`fix_table + 2` is not the comment's fix_table(PC) (address)"),
      (("mem_b(idx_w(A2, D0, 2))", "mem_b(idx_w(A2, D1, 2))"), "(index register)"),
      (("add_w(mem_w(counter), 1, 16)", "add_w(mem_w(counter + 2), 1, 16)"),
       "is not the comment's (counter).W (address)")],
     [(ADD, "    add_w(D0, D1, 4);   // ADD.W   D1,D0\n"),
      (ADD, "    add_w(D0, 2, 4);   // ADDQ    #2,D0\n"),   # no size: the assembler's .W
      (LEAF, "    move_l(A1, A0, 4);   // MOVEA.L A0,A1\n")]),
    ("b: only a jump, a return or a goto under a branch condition",
     [((BNE, "    if (bne()) D0.set_w(5);   // BNE.W   l_001018\n"),
       "`D0.set_w(5)` under a branch condition")],
     [(BNE, "    if (bne()) D0.set_w(5);   // BNE.W   l_001018 (native only, not in the game: planted; changes: D0)\n"),
      (BNE, "    // (native only, not in the game: planted; changes: D0)\n    if (bne()) D0.set_w(5);   // BNE.W   l_001018\n")]),
    ("c: one kit call a line, its instruction comment beside it",
     [((MOVE_L, "    move_l(D2, 0x12345678); clr_w(D3, 12);   // MOVE.L  #$12345678,D2\n"),
       ("move_l called with 2 arguments", "`clr_w(D3, 12);` rides the line of another statement")),
      ((POP, "    // MOVE.W  (A0)+,D1\n    move_w(D1, mem_w(postinc(A0)), 8);\n"),
       "the instruction comment `MOVE.W  (A0)+,D1` stands on a line above its kit call")],
     [(MOVE_L, "    move_l(D2, 0x12345678, 12); D3.set_w(0);   // MOVE.L  #$12345678,D2 "
               "(native only, not in the game: planted; changes: D3)\n"),
      (MOVE_L, "    move_l(D2,\n           0x12345678, 12);   // MOVE.L  #$12345678,D2\n")]),
    ("d: the C++ loop's count against the comment's",
     [((POP, "    for (int i = 0; i < 2; ++i)            // REPT 1\n"
             "        move_w(D1, mem_w(postinc(A0)), 8);   //   MOVE.W  (A0)+,D1\n"),
       "the loop runs 2 times, its REPT says 1"),
      ((SETUP, "    moveq(D1, 3, 4);   // MOVEQ   #7,D1\n"), "`3` is not the comment's #7")],
     [(POP, "    for (int i = 0; i < 1; ++i)            // REPT 1\n"
            "        move_w(D1, mem_w(postinc(A0)), 8);   //   MOVE.W  (A0)+,D1\n"),
      (SETUP, "    moveq(D1, 7, 4);   // MOVEQ   #7,D1\n")]),
    ("e: a scene hook says that it is the widened picture's",
     [((LEAF, HOOK + "\n" + LEAF), "a scene hook has no instruction behind it")],
     [(LEAF, HOOK + "   // " + WIDENED + "\n" + LEAF),
      (LEAF, "    // " + WIDENED + "\n" + HOOK + "\n" + LEAF)]),
    ("a widened operand in the one marker's form",
     [((CMP, "    cmp_w(D2, 0x40 + m, 8);   // CMPI.W  #$40,D2 (widened: #$40+m)\n"),
       "`(widened: #$40+m)`: a widened operand is marked")],
     [(CMP, WIDTH + "    cmp_w(D2, 0x40 + m, 8);   // CMPI.W  #$40,D2 (widened only, not in the game: #$40+m; "
            "changes: flags)\n")]),
    ("a charge of the port's own is a departure and says so",
     [((LEAF, LEAF + "    charge(12);\n"), "`charge(12);` has no instruction behind it")],
     [(LEAF, LEAF + "    // (native only, not in the game: planted; changes: none)\n"
                    "    charge(8);   // stands for: ADDA.W  D0,A1\n")]),
    ("a departure that changes an operand names what it changes",
     [((ADD, "    add_w(D1, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted)\n"),
       "`D1` is not the comment's D0 (register): a departure that changes an operand names"),
      ((CMP, "    cmp_w(D2, 0x41, 8);   // CMPI.W  #$40,D2 (widened only, not in the game: #$41)\n"),
       "`0x41` is not the comment's #$40 (immediate) when the screen is not widened (width 0)"),
      ((ADD, "    add_w(D1, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted; "
             "changes: D2, flags)\n"), "list names neither the operand"),
      ((POP, "    move_w(D1, mem_w(A0), 8);   // MOVE.W  (A0)+,D1 (native only, not in the game: "
             "planted; changes: memory)\n"), "list names neither the operand"),
      ((ADD, "    add_w(D0, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted; "
             "changes: X9, flow -> return)\n"), "`X9` is none of D0-D7"),
      ((ADD, "    add_w(D0, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted; "
             "changes: memory $FF0010-$FF000F)\n"), "a memory range that ends before it starts")],
     [(ADD, "    add_w(D1, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted; "
            "changes: D0-D1, flags)\n"),
      (POP, "    move_w(D1, mem_w(A0), 8);   // MOVE.W  (A0)+,D1 (native only, not in the game: "
            "planted; changes: A0)\n"),
      (CMP, "    cmp_w(D2, 0x41, 8);   // CMPI.W  #$40,D2 (native only, not in the game: planted; "
            "changes: flags)\n"),
      (ADD, "    add_w(D0, 2, 4);   // ADDQ.W  #2,D0 (native only, not in the game: planted; "
            "changes: memory $FF0000-$FF000F, SP)\n")]),
    ("a call short of its cycle count where kit.h gives no default (moveq, swap, ext_w, ext_l)",
     [((ADD, "    swap(D0);   // SWAP    D0\n"), "swap called with 1 arguments"),
      ((ADD, "    ext_w(D0);   // EXT.W   D0\n"), "ext_w called with 1 arguments"),
      ((ADD, "    ext_l(D0);   // EXT.L   D0\n"), "ext_l called with 1 arguments"),
      ((ADD, "    moveq(D0, 2);   // MOVEQ   #2,D0\n"), "moveq called with 2 arguments")],
     [(ADD, "    swap(D0, 4);   // SWAP    D0\n"),
      (ADD, "    ext_w(D0, 4);   // EXT.W   D0\n"),
      (ADD, "    ext_l(D0, 4);   // EXT.L   D0\n"),
      (ADD, "    moveq(D0, 2, 4);   // MOVEQ   #2,D0\n")]),
    ("a short-by marker names its bytes and what runs in their place",
     [((AFTER_TABLE, "// short by 2 bytes:\n" + AFTER_TABLE), "`short by 2 bytes:` names no bytes"),
      ((AFTER_TABLE, "// short by 2 bytes: the further bytes are not known\n" + AFTER_TABLE),
       "`short by 2 bytes:` names no bytes"),
      ((AFTER_TABLE, "// short by 2 bytes: $00104A-$00104C not translated; nothing runs in\n"
                     "// their place\n" + AFTER_TABLE),
       "`short by 2 bytes:` names 3 bytes ($00104A-$00104C)"),
      ((AFTER_TABLE, "// short by 2 bytes: $00104A-$00104B left out\n" + AFTER_TABLE),
       "does not say that its bytes are not translated"),
      ((AFTER_TABLE, "// short by 2 bytes: $00104A-$00104B not translated\n" + AFTER_TABLE),
       "does not say what runs in their place"),
      ((AFTER_TABLE, "// short by 2 bytes: $001048-$001049 not translated; nothing runs in\n"
                     "// their place\n" + AFTER_TABLE),
       "fix_after_table at $001040: the code ends at $00104A, its short-by marker names $001048"),
      (("// followed by: data at $001306",
        "// short by 4 bytes: $001304-$001307 not translated; nothing runs in their place"),
       "code before the short by 4 bytes ends at $001306, its comment names $001304")],
     [(AFTER_TABLE, "// short by 2 bytes: $00104A-$00104B, after these instructions, are not\n"
                    "// translated; nothing runs in their place\n" + AFTER_TABLE)]),
] + [
    ("a fall into the next entry says so",
     [((FALL, "    return tail(0x001026);\n"), "`return tail(0x001026)` says nothing")],
     [(FALL, "    return tail(0x001026);   // (falls into the tail)\n")]),
    ("a goto is a branch's target or a departure's step",
     [((SET_D0, SET_D0 + "    goto l_001018;\n"), "`goto l_001018;` is no instruction")],
     [(SET_D0, SET_D0 + "    // (native only, not in the game: planted; changes: flow -> l_001018)\n"
                        "    charge(4);   // stands for: MOVEQ   #1,D0\n    goto l_001018;\n"),
      (SET_D0, SET_D0 + "    goto l_001018;   // (native only, not in the game: planted; changes: flow -> l_001018)\n")]),
    ("a helper's instructions are read where an unmarked statement calls it",
     [((HELPERS_END, "void spare_counter() {\n" + BUMP + "}\n\n" + HELPERS_END),
       "spare_counter at ?: a helper with instruction comments that no unmarked statement calls")],
     [(HELPERS_END, "void spare_clear() {\n    D0.set_w(0);\n}\n\n" + HELPERS_END)]),
    ("a helper's markers are held to a routine's rules",
     [((BUMP, BUMP[:-1] + " (widened: #2)\n"), "bump_counter at ?: `(widened: #2)`")],
     [(BUMP, BUMP[:-1] + " (widened only, not in the game: #2; changes: memory $FFF620-$FFF621)\n")]),
]


class PlantedFaultTest(unittest.TestCase):
    def test_planted_faults_are_refused_and_their_right_forms_pass(self):
        for case, bad, good in PLANTED:
            for replace, messages in bad:
                with self.subTest(case, bad=replace[1]):
                    found = [str(f) for f in check(replace)]
                    for message in [messages] if isinstance(messages, str) else messages:
                        self.assertTrue(any(message in f for f in found),
                                        "\n".join(found) or "no findings")
            for replace in good:
                with self.subTest(case, good=replace[1]):
                    self.assertEqual([str(f) for f in check(replace)], [])

    def test_a_name_that_comment_and_code_share_is_pinned(self):
        # (file, old, new), and a piece of the message each fault must give.
        pin_file = "pinned_values.txt"
        bad = [
            ("header constant changed", ("fixture.h", "counter = 0xFFF620", "counter = 0xFFF622"),
             "fixture.cpp:11: fix_loop at $001000: 'counter' is $FFF622 in the game's headers, "
             "its pinned value is $FFF620 (pinned_values.txt:2)"),
            ("pin that differs", (pin_file, "fix_leaf $001030", "fix_leaf $001032"),
             "fix_loop at $001000: 'fix_leaf' is $001030 in the game's headers, its pinned "
             "value is $001032"),
            ("name without a pin", (pin_file, "fix_table $001036\n", ""),
             "fix_after_table at $001040: 'fix_table' has no pinned value"),
            ("value not in $ hex", (pin_file, "fix_table $001036", "fix_table 0x001036"),
             "pinned_values.txt:3: `fix_table 0x001036`: a pin is a name and its value"),
            ("pin without a value", (pin_file, "fix_table $001036", "fix_table"),
             "pinned_values.txt:3: `fix_table`: a pin is a name and its value"),
            ("name pinned twice",
             (pin_file, "fix_loop $001000\n", "fix_loop $001000\nfix_loop $1000\n"),
             "pinned_values.txt:6: 'fix_loop' is already in the file at line 5"),
            ("name both pinned and listed", (pin_file, "\nfix_far\n", "\nfix_far\nfix_leaf\n"),
             "'fix_leaf' is already in the file at line 4"),
            ("value under the unpinned names", (pin_file, "\nfix_far\n", "\nfix_far $001200\n"),
             "`fix_far $001200`: a line under `[no value given]` is one name"),
            ("constant the check cannot evaluate",
             ("fixture.h", "counter = 0xFFF620;", "counter = ram_word(0xFFF620);"),
             "cannot resolve 'counter'"),
        ]
        good = [
            ("word address sign-extended",
             ("fixture.h", "counter = 0xFFF620", "counter = 0xFFFFF620")),
            ("pin in two's complement", (pin_file, "counter $FFF620", "counter -$9E0")),
        ]
        for name, replace, message in bad:
            with self.subTest(name):
                found = [str(f) for f in check(replace)]
                self.assertTrue(any(message in f for f in found),
                                "\n".join(found) or "no findings")
        for name, replace in good:
            with self.subTest(name):
                self.assertEqual([str(f) for f in check(replace)], [])
        # A name moved from the pins to the names whose value the translation derives.
        moved = check((pin_file, "fix_table $001036\n", ""),
                      (pin_file, "\nfix_far\n", "\nfix_far\nfix_table\n"))
        self.assertEqual([str(f) for f in moved], [])
        missing = pins.check([], lambda name: 0, os.path.join(FIXTURE, "absent.txt"), "absent.txt")
        self.assertEqual([str(f) for f in missing],
                         ["absent.txt:0: cannot read the pinned values: No such file or directory"])

    def test_a_skipped_routine_is_counted_and_says_why(self):
        waits = ("// $001300 fix_split", "// $001200 fix_far\nvoid fix_far() {\n    wait_for_vint();\n"
                 "    // followed by: untranslated code\n}\n\n"
                 "// $001300 fix_split")
        res = check(waits, result=True)
        self.assertEqual(res.findings, [])
        self.assertEqual([(who.split(" (")[0], why) for who, why in res.skipped],
                         [("fix_far at $001200", "its body is the kit's wait_for_vint(): no 68000 "
                                                 "instruction to compare")])
        self.assertEqual(transcheck.closing_line(res),
                         "transcheck: 5 routines (5 entries) checked, 1 skipped; no mismatches")


# Faults that the argument, control-flow, label and kit-name rules refuse: as PLANTED, but a
# case's replacement is a list of (old, new) pairs, made together.
TAIL_JMP = "    return jmp(0x001000, 10);            // BRA.W   fix_loop\n"
LOOP_HEAD = "l_loop:                         // $001002\n" + ADD
BUMP = "    add_w(mem_w(counter), 1, 16);   // ADDQ.W  #1,(counter).W\n"
FIX_LOOP = "// $001000 fix_loop"
FIELD_AT = ("// $001000 fix_loop", "constexpr kit::EaDisp field_at(u32 k) {\n"
            "    return kit::A0 + static_cast<std::int32_t>(k);\n}\n\n// $001000 fix_loop")
SAVED = ("// $001000 fix_loop", "constexpr u16 saved = regs(D0, D1);\n\n// $001000 fix_loop")
MARKED = "(native only, not in the game: planted)"

PLANTED_ARGUMENTS = [
    ("an argument that the check cannot evaluate matches nothing",
     [([(CMP, "    tst_w(mem_w(A0 + 2 + m68k.d[7]++ * 0), 12);   // TST.W   2(A0)\n")],
       "`++` or `--` inside a kit call's argument"),
      ([(CMP, "    cmp_w(D2, m68k.d[3] = 0x40, 8);   // CMPI.W  #$40,D2\n")],
       "an assignment inside a kit call's argument"),
      ([(CMP, "    cmp_w(D2, (m68k.d[3], 0x40), 8);   // CMPI.W  #$40,D2\n")],
       "the comma operator inside a kit call's argument"),
      ([(CMP, "    tst_w(mem_w(A0 + 2 + m68k.d[7]++ * 0), 12);   // TST.W   2(A0) " + MARKED[:-1] +
              "; changes: flags)\n")], "`++` or `--` inside a kit call's argument"),
      ([(CMP, "    cmp_w(D2, next_immediate(), 8);   // CMPI.W  #$40,D2 " + MARKED[:-1] +
              "; changes: flags)\n")], "a call of next_immediate() inside a kit call's argument"),
      ([(CMP, "    cmp_w(D2, next_immediate(), 8);   // CMPI.W  #$40,D2\n")],
       "a call of next_immediate() inside a kit call's argument"),
      ([(CMP, "    cmp_w(D2, m68k.d[3], 8);   // CMPI.W  #$40,D2\n")],
       "`m68k.d[3]` is not the comment's #$40 (immediate: the code's value cannot be evaluated)"),
      ([(BUMP, "    add_w(mem_w(m68k.a[3]), 1, 16);   // ADDQ.W  #1,(counter).W\n")],
       "(address: the code's value cannot be evaluated)"),
      ([(LEAF, "    movea_l(A1, m68k.a[0], 4);   // MOVEA.L A0,A1\n")],
       "`m68k.a[0]` is not the comment's A0 (operand: the code's value cannot be read)"),
      ([FIELD_AT, (CMP, "    tst_w(mem_w(field_at(3)), 12);   // TST.W   2(A0)\n")],
       "`mem_w(field_at(3))` is not the comment's 2(A0) (displacement)"),
      ([(CMP, "    tst_w(mem_w(field_ptr(2)), 12);   // TST.W   2(A0)\n")],
       "a call of field_ptr() inside a kit call's argument"),
      ([(TAIL_JMP, "    nop();                  // NOP\n    return jmp(A1.l(), 8);  // JMP     (A0)\n")],
       "`A1.l()` is not the comment's target (A0)")],
     [[(CMP, "    cmp_w(D2, static_cast<u16>(0x20 + 0x20), 8);   // CMPI.W  #$40,D2\n")],
      [FIELD_AT, (CMP, "    tst_w(mem_w(field_at(2)), 12);   // TST.W   2(A0)\n")],
      [(TAIL_JMP, "    nop();                  // NOP\n    return jmp(A0.l(), 8);  // JMP     (A0)\n")]]),
    ("a branch or call whose comment names no target, or whose result is dropped",
     [([(BNE, "    (void)bne();   // BNE.W   l_001018\n")], "bne() as a statement of its own"),
      ([(BNE, "    if (bne()) return;   // BNE.W   l_001018\n")],
       "BNE.W: the comment branches to l_001018, the code returns"),
      ([(BNE, "    if (bne()) return rts();   // BNE.W   l_001018\n")],
       "BNE.W: the code returns (rts()), the comment branches to $001018, which holds no RTS"),
      ([("// BSR.W   fix_leaf", "// BSR.W")], "BSR.W names no target"),
      ([("// BNE.W   l_001018", "// BNE.W")], "BNE.W names no target")],
     [[("// BSR.W   fix_leaf", "// BSR.W   $001030")],
      [("if (bne()) goto l_set;   // BNE.S   l_set", "if (bne()) return rts();   // BNE.S   l_ret"),
       ("    moveq(D0, 2, 4);   // MOVEQ   #2,D0\n", "    moveq(D0, 2, 4);   // MOVEQ   #2,D0\nl_ret:   // $00130C\n")]]),
    ("a label has its address, a helper's label its offset",
     [([(LOOP_HEAD, ADD + "l_loop:\n")], "label l_loop has no address"),
      ([(LOOP_HEAD, ADD + "l_loop:   // $001002\n")], "label l_loop: expected at $001002"),
      ([(BUMP, "l_again:\n" + BUMP)], "label l_again of a helper has no offset"),
      ([(BUMP, BUMP + "l_again:   // +$0\n")], "label l_again: expected at +$0 in its helper")],
     [[(BUMP, "l_again:   // +$0\n" + BUMP)], [(BUMP, BUMP + "l_again:   // +$4\n")]]),
    ("no macro for a kit call; the kit's bookkeeping where it belongs",
     [([(FIX_LOOP, "#define bump_w(x) add_w(x, 1, 16)\n" + FIX_LOOP)],
       "a macro that stands for the kit's add_w()"),
      ([(FIX_LOOP, "#define add_w sub_w\n" + FIX_LOOP)], "a macro named as the kit's add_w()"),
      ([(LEAF, LEAF + "    wait_for_vint();\n")], "wait_for_vint() stands only as the whole body"),
      ([(LEAF, LEAF + "    wait_for_vint();   // " + MARKED + "\n")],
       "wait_for_vint() stands only as the whole body"),
      ([(LEAF, LEAF + "    sp_balance(1);\n")], "sp_balance() is the port's own bookkeeping"),
      ([("void bump_counter() {", "void wait_here() {\n    wait_for_vint();\n}\n\nvoid bump_counter() {"),
        (LEAF, LEAF + "    wait_here();\n")], "wait_for_vint() stands only as the whole body")],
     [[(FIX_LOOP, "#define FIXTURE_STEP 2\n" + FIX_LOOP)],
      [(LEAF, LEAF + "    sp_balance(1);   // (native only, not in the game: planted; changes: A7)\n")]]),
    ("a named register list and an absolute word against the comment",
     [([SAVED, (CMP, "    movem_store_l(predec(SP), saved, 24);   // MOVEM.L D0-D2,-(SP)\n")],
       "`saved` is not the comment's D0-D2 (register list)"),
      ([(BUMP, "    add_w(mem_w(counter & 0xFFFF), 1, 16);   // ADDQ.W  #1,(counter).W\n")],
       "`mem_w(counter & 0xFFFF)` is not the comment's (counter).W (address)")],
     [[SAVED, (CMP, "    movem_store_l(predec(SP), saved, 24);   // MOVEM.L D0-D1,-(SP)\n")],
      [("// $001000 fix_loop", "constexpr u16 saved = 0x0003;\n\n// $001000 fix_loop"),
       (CMP, "    movem_store_l(predec(SP), saved, 24);   // MOVEM.L D0-D1,-(SP)\n")],
      [(CMP, "    movem_store_l(predec(SP), regs(D1, D0), 24);   // MOVEM.L D0/D1,-(SP)\n")],
      [(BUMP, "    add_w(mem_w(abs_w(counter & 0xFFFF)), 1, 16);   // ADDQ.W  #1,(counter).W\n")],
      [(BUMP, "    add_w(mem_w(abs_w(0xF620)), 1, 16);   // ADDQ.W  #1,($F620).W\n")]]),
]

# What a departure's `changes:` list, a charge, a widened-only line, a hook and a helper's
# values are held to: as PLANTED_ARGUMENTS (replacements made together).
FIX_TAIL = "void fix_tail() {\n    bump_counter();\n"
BUMP_BY = ("}   // namespace", "void bump_by(u32 n) {\n    add_w(mem_w(counter), n, 16);   // ADDQ.W  #n,(counter).W\n}\n\n"
           "}   // namespace")
BUMP_STEP = ("}   // namespace", "void bump_step(const Step& s) {\n    add_w(mem_w(counter), s.n, 16);   // ADDQ.W  #s.n,(counter).W\n"
             "}\n\n}   // namespace")
STEP = [("fixture.h", "void fix_loop();", "struct Step {\n    std::uint32_t n;\n};\nconstexpr Step one_step{1};\n\nvoid fix_loop();"),
        ("pinned_values.txt", "fix_loop $001000\n", "fix_loop $001000\none_step.n $1\n")]
NATIVE = "(native only, not in the game: planted"

PLANTED_DEPARTURES = [
    ("every departure names what it changes: ranges, no bare memory; none only where nothing changes",
     [([(LEAF, LEAF + "    D0.set_w(1);   // " + NATIVE + ")\n")], "a departure names what it changes"),
      ([(LEAF, LEAF + "    D0.set_w(1);   // " + NATIVE + "; changes: D0, memory)\n")],
       "a bare `memory` names no range"),
      ([(LEAF, LEAF + "    D0.set_w(1);   // " + NATIVE + "; changes: none)\n")],
       "says `none`, but its code writes"),
      ([(LEAF, LEAF + "    bus_write8(0xFFF620, 1);   // " + NATIVE + "; changes: none, D0)\n")],
       "`none` is none of"),
      ([("}   // namespace", "void clear_d0() {\n    D0.set_w(0);\n}\n\n}   // namespace"),
        (LEAF, LEAF + "    clear_d0();   // " + NATIVE + "; changes: none)\n")], "says `none`, but its code writes"),
      ([(CHECK_AT, "    if (A1.l() == 0) return;   // " + NATIVE + "; changes: flow -> return)\n" + CHECK_AT)],
       "a bare `return` leaves them"),
      ([(CHECK_AT, "    if (A1.l() == 0) return rts();   // " + NATIVE + "; changes: flow -> return, cycles)\n"
         + CHECK_AT)], "`rts()` charges the time of one"),
      ([(CHECK_AT, "    if (A1.l() == 0) return rts(16);   // " + NATIVE + "; changes: flow -> return, cycles)\n"
         + CHECK_AT)], "`rts()` charges the time of one"),
      ([(CHECK_AT, "    if (A1.l() == 0) return rts(0);   // " + NATIVE + "; changes: flow -> return)\n"
                   "    A1.set_l(0);\n" + CHECK_AT)], "`A1.set_l(0);` has no instruction behind it")],
     [[(LEAF, LEAF + "    D0.set_w(1);   // " + NATIVE + "; changes: D0)\n")],
      [(LEAF, LEAF + "    bus_write8(0xFFF620, 1);   // " + NATIVE + "; changes: memory $FFF620-$FFF620)\n")]]),
    ("flow only where the departure itself ends or redirects the routine",
     [([(ADD, "    add_w(D0, 2, 4);   // ADDQ.W  #2,D0 " + NATIVE + "; changes: flow -> return, D1)\n")],
       "names `flow -> return`, but its code does not go there: it neither returns, branches nor calls"),
      ([(LEAF, LEAF + "    D0.set_w(1);   // " + NATIVE + "; changes: flow -> return, D0)\n")],
       "names `flow -> return`, but")],
     [[(CHECK_AT, "    if (A1.l() == 0) return rts(0);   // " + NATIVE + "; changes: flow -> return)\n" + CHECK_AT)],
      [(LEAF, LEAF + "    m68k.a[7] += 2;   // " + NATIVE + "; changes: flow -> return, A7)\n")]]),
    ("a charge is the published time of the instructions it stands for",
     [([(LEAF, LEAF + "    charge(10);   // stands for: ADDA.W  D0,A1 " + NATIVE + "; changes: none)\n")],
       "charges 10, the published time of what it stands for is 8"),
      ([(LEAF, LEAF + "    charge(8);   // " + NATIVE + "; changes: none)\n")], "says nothing of what it charges for"),
      ([(LEAF, LEAF + "    // " + NATIVE + "; changes: none)\n    charge(8);   // stands for: ADDA.W  D0,A9\n")],
       "ADDA.W  D0,A9"),
      # A charge where the rule above would not see it: under a condition (one path only),
      # inside a larger statement, in a function the check does not read as a routine.
      ([(LEAF, LEAF + "    if (D0.w() == 0) charge(10);   // stands for: ADDA.W  D0,A1 " + NATIVE
                      + "; changes: cycles)\n")], "checked by nothing"),
      ([(LEAF, LEAF + "    D0.set_w((charge(10), 1));   // stands for: ADDA.W  D0,A1 " + NATIVE
                      + "; changes: D0, cycles)\n")], "checked by nothing"),
      ([("}   // namespace", "bool pay() {\n    charge(10);   // stands for: ADDA.W  D0,A1\n"
                            "    return true;\n}\n\n}   // namespace")], "checked by nothing")],
     [[(LEAF, LEAF + "    // " + NATIVE + "; changes: none)\n    charge(8 + 8);   // stands for: MOVE.W  (A0)+,D1; ADDA.W  D0,A1\n")]]),
    ("a widened-only line does what the game does when the screen is not widened",
     [([(CMP, WIDTH + "    cmp_w(D2, 0x41 + m, 8);   // CMPI.W  #$40,D2 (widened only, not in the game: #$41+m; "
              "changes: flags)\n")], "is not the comment's #$40 (immediate) when the screen is not widened"),
      ([(CMP, WIDTH + "    if (m + 1) add_w(D2, m, 8);   // (widened only, not in the game: ADDI.W #m,D2; changes: D2, flags)\n" + CMP)],
       "the widened-only condition `m + 1` is true at width 0"),
      ([(CMP, WIDTH + "    if (A1.l()) add_w(D2, m, 8);   // (widened only, not in the game: ADDI.W #m,D2; changes: D2, flags)\n" + CMP)],
       "cannot be evaluated at width 0"),
      ([(CMP, "    D2.set_w(0);   // (widened only, not in the game: planted; changes: D2)\n" + CMP)],
       "is widened only, but runs when the screen is not widened")],
     [[(CMP, WIDTH + "    if (m) add_w(D2, m, 8);   // (widened only, not in the game: ADDI.W #m,D2; changes: D2, flags)\n" + CMP)]]),
    ("a scene hook stands where it says: before the instruction at its address",
     [([(LEAF, LEAF + HOOK + "   // " + WIDENED + "\n")], "hook point $001030 is not where the hook stands: the "
                                                           "instruction after it is at $001032")],
     [[(LEAF, HOOK + "   // " + WIDENED + "\n" + LEAF)]]),
    ("a helper's values come from the comment beside its call",
     [([BUMP_BY, (FIX_TAIL, "void fix_tail() {\n    bump_by(2);   // with n = 1\n")], "`2` is not the comment's n = 1"),
      ([BUMP_BY, (FIX_TAIL, "void fix_tail() {\n    bump_by(1);\n")], "take `n` from its call"),
      ([BUMP_BY, (FIX_TAIL, "void fix_tail() {\n    bump_by(m68k.d[0]);   // with n = 1\n")], "cannot be evaluated"),
      ([BUMP_STEP, *STEP, ("fixture.h", "one_step{1}", "one_step{2}"),
        (FIX_TAIL, "void fix_tail() {\n    bump_step(one_step);   // with s = one_step\n")],
       "'one_step.n' is $000002 in the game's headers, its pinned value is $000001")],
     [[BUMP_BY, (FIX_TAIL, "void fix_tail() {\n    bump_by(1);   // with n = 1\n")],
      [BUMP_STEP, *STEP, (FIX_TAIL, "void fix_tail() {\n    bump_step(one_step);   // with s = one_step\n")]]),
]


def check_planted(test: unittest.TestCase, table) -> None:
    """Each case of a table of planted faults, (case, [(replacements, message)], [replacements
    that pass]): every bad form gives its message, every good form passes."""
    for case, bad, good in table:
        for replace, message in bad:
            with test.subTest(case, bad=replace[-1][1]):
                found = [str(f) for f in check(*replace)]
                test.assertTrue(any(message in f for f in found), "\n".join(found) or "no findings")
        for replace in good:
            with test.subTest(case, good=replace[-1][1]):
                test.assertEqual([str(f) for f in check(*replace)], [])


class PlantedArgumentFaultTest(unittest.TestCase):
    def test_planted_faults_are_refused_and_their_right_forms_pass(self):
        check_planted(self, PLANTED_ARGUMENTS + PLANTED_DEPARTURES)


class TimingTest(unittest.TestCase):
    """Published 68000 times of commented instructions, with the translation's rules."""

    def cost(self, text):
        syms = Symbols()
        syms.values.update({"table": 0x1100, "ram": 0xFFF600})
        res = Resolver(syms, {"l_x"}, "__i0")
        em = emit(parse_insn(text), res, [], None)
        ops = [(o.mode, o.detail) for o in em.ops if o.mode != "branch"]
        return timing.cost(em.mn, em.size, ops if em.mn not in BRANCHES else [])

    def test_costs(self):
        cases = [
            ("TST.B (ram).W", 12), ("MOVE.L D0,(A1)+", 12), ("MOVE.L (A7)+,(ram).W", 24),
            ("MOVEM.L D0-A6,-(A7)", 128), ("MOVEM.L (A7)+,D0-A6", 132),
            ("MOVEM.W (A5)+,D5-D7", 24), ("MOVEM.L D0-D7,(ram).W", 76),
            ("BSR.W l_x", 18), ("BSR.S l_x", 18), ("JSR (table).W", 18), ("JSR table", 20),
            ("JSR table(PC,D0.W)", 22), ("JMP table(PC,D0.W)", 14), ("RTS", 16), ("RTE", 20),
            ("BNE.S l_x", 10), ("BEQ.W l_x", 10), ("BRA.S l_x", 10), ("DBF D1,l_x", 10),
            ("MOVE.W table(PC,D0.W),D0", 14), ("LEA table(PC,D0.W),A0", 12), ("LEA (ram).W,A1", 8),
            ("LEA ($C00004).L,A5", 12), ("PEA (A0)", 12),
            ("MOVE.L #1,D0", 12), ("MOVE.L #1,(A5)", 20), ("MOVE.L #1,($C00004).l", 28),
            ("MOVE.L D0,-(A6)", 12), ("MOVE.W -(A0),-(A1)", 14), ("MOVE.B 3(A0,D1.W),D2", 14),
            ("MOVEA.L (ram).W,A0", 16), ("MOVEA.W (A4,D6.W),A0", 14),
            ("ADD.L D0,D1", 8), ("ADD.L (A0),D1", 14), ("ADD.W D0,$10(A1)", 16),
            ("SUB.L D1,(A0)", 20), ("CMP.L A0,D0", 6), ("CMP.W (A1),D1", 8), ("EOR.B D0,D1", 4),
            ("ADDA.W D0,A2", 8), ("ADDA.L D0,A2", 8), ("ADDA.W (A0,D0.W),A0", 18),
            ("CMPA.W D0,A1", 6), ("SUBA.L #4,A7", 16),
            ("ADDI.W #$80,D0", 8), ("ADDI.L #1,D0", 16), ("CMPI.L #1,D0", 14),
            ("ANDI.W #$7F,D0", 8), ("CMPI.B #6,(ram).W", 16), ("SUBI.W #$100,$12(A0)", 20),
            ("CMPI.L #'init',(ram).l", 28), ("ADD.W #$10,D0", 8),
            ("ADDQ.W #2,A1", 8), ("ADDQ.L #4,A7", 8), ("ADDQ.B #2,$24(A1)", 16),
            ("ADDQ.L #1,(ram).W", 24), ("SUBQ.W #1,D0", 4), ("MOVEQ #-1,D4", 4),
            ("CLR.L (ram).W", 24), ("CLR.W D1", 4), ("NEG.W $12(A0)", 16), ("NOT.B D0", 4),
            ("TST.L ($A10008).l", 20), ("EXT.W D3", 4), ("SWAP D1", 4), ("EXG D0,A1", 6),
            ("LSL.W #6,D0", 18), ("ASL.L #8,D0", 24), ("ROL.L #2,D1", 12), ("LSR.B #1,D0", 8),
            ("ASR $10(A0)", 16),
            ("BTST #1,D1", 10), ("BTST #0,($A11100).L", 20), ("BTST D0,(A1)", 8),
            ("BCLR #3,$22(A1)", 20), ("BSET #7,$22(A1)", 20), ("BSET D0,D1", 8),
            ("MOVE.W #$2700,SR", 16), ("MOVE SR,D6", 6), ("MOVE D6,CCR", 12),
            ("MOVE.L A6,USP", 4), ("NOP", 4), ("ANDI #$F8FF,SR", 20),
            ("MULU D1,D0", 38), ("MULS #$680,D1", 42), ("DIVU D3,D4", 140), ("DIVS #104,D1", 162),
        ]
        for text, want in cases:
            with self.subTest(text):
                self.assertEqual(self.cost(text), want)

    def test_the_kit_cycle_table_is_the_checks_timing(self):
        """tests/game/lockstep/kit_cycles.txt gives the kit's cycle table (test_lockstep) the
        time a translated routine passes each instruction: the check's (a shift by a register
        count its base)."""
        path = os.path.join(ROOT, "tests", "game", "lockstep", "kit_cycles.txt")
        with open(path) as fh:
            lines = [ln.rstrip("\n").split(" | ") for ln in fh if " | " in ln and ln[0] != "#"]
        self.assertGreater(len(lines), 400)
        for text, want in lines:
            with self.subTest(text):
                got = self.cost(text)
                self.assertEqual(got.base if isinstance(got, timing.Formula) else got, int(want))

    def test_shift_by_register_is_a_formula(self):
        self.assertEqual(str(self.cost("LSR.W D7,D1")), "6+2n (n = D7 mod 64)")
        self.assertEqual(str(self.cost("LSL.L D1,D0")), "8+2n (n = D1 mod 64)")

    def test_forms_the_68000_does_not_have(self):
        for text in ("EOR.W (A0),D1", "ADDQ.B #1,A0", "MOVE.B D0,A1", "LEA (A0)+,A1"):
            with self.subTest(text), self.assertRaises(timing.TimingError):
                self.cost(text)


class KitTest(unittest.TestCase):
    def test_defaults_come_from_the_kit_header(self):
        kit = parse_kit(KIT)
        self.assertEqual((kit["nop"].arity, kit["nop"].default), (1, 4))
        self.assertEqual((kit["moveq"].arity, kit["moveq"].default), (3, None))
        self.assertEqual((kit["bne"].arity, kit["bne"].default), (1, 10))
        self.assertEqual((kit["rts"].arity, kit["rts"].default), (1, 16))
        self.assertEqual((kit["add_w"].arity, kit["add_w"].default), (3, None))   # a macro family
        self.assertEqual(kit["jsr"].arity, 4)
        self.assertFalse(kit["tail"].has_cycles)


if __name__ == "__main__":
    unittest.main()

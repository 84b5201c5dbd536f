"""Planted faults for the departure rules (scripts/transcheck/rules_departures.py): where a
departure's `flow` says its code goes, where a guard's skip rejoins the game's code, the
memory a changed operand writes, and what `none` allows.

Run: python3 -m unittest -v test_rules_departures   (from this directory).
"""

import unittest

from test_transcheck import check_planted

NATIVE = "(native only, not in the game: planted"
SET_D0 = "    moveq(D0, 1, 4);                                                 // MOVEQ   #1,D0\n"
TST_D0 = "    tst_w(D0, 4);                                                    // TST.W   D0\n"
CHECK_AT = "    return rts();         // RTS\n}\n\n// $001040"
SPLIT_TST = "    tst_w(D0, 4);            // TST.W   D0\n"
SPLIT_BNE = "    if (bne()) goto l_set;   // BNE.S   l_set\n"
SPLIT_SET = "    moveq(D0, 2, 4);   // MOVEQ   #2,D0\n"
SPLIT_END = (SPLIT_SET, SPLIT_SET + "l_end:             // $00130C\n")
LEAF = "    movea_l(A1, A0, 4);   // MOVEA.L A0,A1\n"
BUMP = "    add_w(mem_w(counter), 1, 16);   // ADDQ.W  #1,(counter).W\n"


def bumped(arg: str, listed: str) -> tuple[str, str]:
    """The helper's ADDQ with the call's operand `arg`, marked with `listed`."""
    return (BUMP, f"    add_w(mem_w({arg}), 1, 16);   // ADDQ.W  #1,(counter).W {NATIVE}; "
                  f"changes: {listed})\n")


def guard(target: str, flow: str = "") -> str:
    return (f"    // {NATIVE}; changes: flow -> {flow or target}, D0)\n"
            f"    if (kit_departs(A1.l() == 0)) goto {target};\n")


def kept_path(stands_for: str, n: int = 4) -> list[tuple[str, str]]:
    """A guard that skips SET_D0 to a path of the port's own, which charges `n` for
    `stands_for` and rejoins where SET_D0 ends."""
    return [(SET_D0, guard("l_kept") + SET_D0),
            ("    return tail(0x001026);                  // (falls into fix_tail)\n",
             "    return tail(0x001026);                  // (falls into fix_tail)\nl_kept:\n"
             "    // " + NATIVE + "; changes: flow -> l_001018)\n"
             f"    charge({n});   // stands for: {stands_for}\n    goto l_001018;\n")]


# (case, [(replacements, message)], [replacements that pass])
PLANTED = [
    ("flow names where the departure's code goes",
     [([(CHECK_AT, "    if (A1.l() == 0) return rts(0);   // " + NATIVE
         + "; changes: flow -> fix_tail)\n" + CHECK_AT)],
       "names `flow -> fix_tail`, but its code does not go there (it goes to return)"),
      ([(CHECK_AT, "    if (A1.l() == 0) return rts(0);   // " + NATIVE + "; changes: D0)\n"
         + CHECK_AT)], "the departure's code goes to return: its `changes:` list names it"),
      ([(TST_D0, guard("l_001018", "return") + TST_D0)],
       "the departure's code goes to l_001018"),
      ([(CHECK_AT, "    if (A1.l() == 0) return tail(fix_far_addr);   // " + NATIVE
         + "; changes: flow -> fix_tail)\n" + CHECK_AT)],
       "names `flow -> fix_tail`, but its code does not go there (it goes to fix_far_addr)")],
     [[(CHECK_AT, "    if (A1.l() == 0) return tail(fix_far_addr);   // " + NATIVE
        + "; changes: flow -> fix_far_addr)\n" + CHECK_AT)],
      [(CHECK_AT, "    if (A1.l() == 0) return rts(0);   // " + NATIVE
        + "; changes: flow -> return)\n" + CHECK_AT)]]),
    ("a guard's skip rejoins where the instructions it skips end",
     [([(SET_D0, SET_D0 + guard("l_loop"))], "the guard's skip goes back to l_loop"),
      ([(SPLIT_BNE, SPLIT_BNE + guard("l_set"))],
       "the guard skips to l_set, but the instructions it skips end before it (`RTS`)"),
      ([SPLIT_END, (SPLIT_BNE, SPLIT_BNE + guard("l_end"))],
       "the guard skips over l_set, where code outside the skipped instructions joins them")],
     [[(TST_D0, guard("l_001018") + TST_D0)],   # past a block that runs on into its end
      # to where one of the skipped instructions branches
      [(SPLIT_TST, guard("l_set") + SPLIT_TST)],
      # to a path of the port's own that rejoins where the skipped instructions end
      kept_path("MOVEQ   #1,D0")]),
    ("a port's path charges for the instructions its guard skips",
     [(kept_path("MOVEQ   #2,D0"), "its `charge(n)` stands for MOVEQ   #2,D0, the guard skips "
                                       "MOVEQ #1,D0"),
      (kept_path("MOVEQ   #1,D0; MOVEQ   #1,D0", 8), "the guard skips MOVEQ #1,D0")],
     [kept_path("MOVEQ #1,D0")]),
]


PLANTED += [
    ("a changed memory operand writes where a range of the list lies",
     # counter is $FFF620: the game writes the word there, the changed call at $FFF622.
     [([bumped("counter + 2", "memory $FF0000-$FF000F")],
       "names no memory range holding $FFF620, $FFF622, where the operand writes"),
      ([bumped("counter + 2", "memory $FFF620-$FFF621")],
       "names no memory range holding $FFF622"),
      ([bumped("counter + 2", "memory $FFF620-$FFF622")], "holding $FFF622")],
     [[bumped("counter + 2", "memory $FFF620-$FFF623")],
      [bumped("counter + 2", "memory $FFF620-$FFF621, memory $FFF622-$FFF623")]]),
    ("`none` writes nothing of the 68000's state",
     [([(LEAF, LEAF + f"    m68k.d[0] {op} 1;   // {NATIVE}; changes: none)\n")],
       "says `none`, but its code writes") for op in ("<<=", ">>=", "%=", "|=", "=")],
     [[(LEAF, LEAF + f"    const bool low = m68k.d[0] <= 1;   // {NATIVE}; changes: none)\n"
                     "    (void)low;   // " + NATIVE + "; changes: none)\n")]]),
]


class PlantedDepartureFaultTest(unittest.TestCase):
    def test_planted_faults_are_refused_and_their_right_forms_pass(self):
        check_planted(self, PLANTED)


if __name__ == "__main__":
    unittest.main()

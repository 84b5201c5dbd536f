"""Planted faults for the departure rules (scripts/transcheck/rules_departures.py): where a
departure's `flow` says its code goes, and where a guard's skip rejoins the game's code.

Run: python3 -m unittest -v test_rules_departures   (from this directory).
"""

import unittest

from test_transcheck import check

NATIVE = "(native only, not in the game: planted"
SET_D0 = "    moveq(D0, 1, 4);                                                 // MOVEQ   #1,D0\n"
TST_D0 = "    tst_w(D0, 4);                                                    // TST.W   D0\n"
CHECK_AT = "    return rts();         // RTS\n}\n\n// $001040"
SPLIT_TST = "    tst_w(D0, 4);            // TST.W   D0\n"
SPLIT_BNE = "    if (bne()) goto l_set;   // BNE.S   l_set\n"
SPLIT_SET = "    moveq(D0, 2, 4);   // MOVEQ   #2,D0\n"
SPLIT_END = (SPLIT_SET, SPLIT_SET + "l_end:             // $00130C\n")


def guard(target: str, flow: str = "") -> str:
    return (f"    // {NATIVE}; changes: flow -> {flow or target}, D0)\n"
            f"    if (kit_departs(A1.l() == 0)) goto {target};\n")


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
      [(SET_D0, guard("l_kept") + SET_D0),
       ("    return tail(0x001026);                  // (falls into fix_tail)\n",
        "    return tail(0x001026);                  // (falls into fix_tail)\nl_kept:\n"
        "    // " + NATIVE + "; changes: flow -> l_001018)\n    charge(4);   // stands for: "
        "MOVEQ   #1,D0\n    goto l_001018;\n")]]),
]


class PlantedDepartureFaultTest(unittest.TestCase):
    def test_planted_faults_are_refused_and_their_right_forms_pass(self):
        for case, bad, good in PLANTED:
            for replace, message in bad:
                with self.subTest(case, bad=replace[-1][1]):
                    found = [str(f) for f in check(*replace)]
                    self.assertTrue(any(message in f for f in found),
                                    "\n".join(found) or "no findings")
            for replace in good:
                with self.subTest(case, good=replace[-1][1]):
                    self.assertEqual([str(f) for f in check(*replace)], [])


if __name__ == "__main__":
    unittest.main()

"""The code image's builder (scripts/transcheck/asmimage.py): the untranslated ranges of its
map are audited against the markers of the source that make them, and its departure lines
say where each departure stands, what it changes and whether it can be forced.

Run: python3 -m unittest -v test_asmimage   (from this directory; needs m68k-linux-gnu-as,
or the assembler named by M68K_AS).
"""

import os
import shutil
import tempfile
import unittest

from test_transcheck import AS, FIXTURE, KIT
import asmimage

# fix_split's table written as bytes the translation falls through: an S range.
SHORT = ("// followed by: data at $001306",
         "// short by 4 bytes: $001306-$001309 not translated; nothing runs in their place")


def fixture_image(*replacements):
    """The fixture's code image with text replacements in fixture.cpp: what the build
    collected, the status of writing it out, and the map's lines."""
    tmp = tempfile.mkdtemp(prefix="asmimage-test-")
    try:
        os.makedirs(os.path.join(tmp, "game"))
        os.makedirs(os.path.join(tmp, "machine", "runtime", "include"))
        shutil.copy(KIT, os.path.join(tmp, "machine", "runtime", "include"))
        shutil.copy(os.path.join(FIXTURE, "fixture.h"), os.path.join(tmp, "game"))
        with open(os.path.join(FIXTURE, "fixture.cpp")) as fh:
            text = fh.read()
        for old, new in replacements:
            assert text.count(old) == 1, old
            text = text.replace(old, new)
        with open(os.path.join(tmp, "game", "fixture.cpp"), "w") as fh:
            fh.write(text)
        got, total = asmimage.build(tmp, AS, 1)
        status = asmimage.write(os.path.join(tmp, "out"), got, total)
        with open(os.path.join(tmp, "out", "game_code.map")) as fh:
            lines = fh.read().rstrip("\n").split("\n")
        return got, status, lines
    finally:
        shutil.rmtree(tmp)


class RangeAuditTest(unittest.TestCase):
    def test_each_range_kind_turned_into_the_other_is_refused(self):
        # fix_after_table ends in untranslated code (U at its end), fix_split holds a table
        # (U between two instructions) or, with SHORT, bytes it falls through (S).
        for case, replace in (("a table inside", ()), ("a short tail inside", (SHORT,))):
            got, status, lines = fixture_image(*replace)

            def audit(ls, got=got):
                return asmimage.audit(ls, got.functions, got.short_named)
            with self.subTest(case):
                self.assertEqual(status, 0)
                self.assertEqual(audit(lines), [])
            ranges = [k for k, ln in enumerate(lines) if ln[0] in "SU"]
            self.assertEqual(sorted(lines[k][0] for k in ranges), ["S", "U"] if replace else ["U", "U"])
            for k in ranges:
                flipped = lines[:]
                flipped[k] = ("U" if lines[k][0] == "S" else "S") + lines[k][1:]
                with self.subTest(case, flipped=flipped[k]):
                    found = audit(flipped)
                    self.assertEqual(len(found), 1, found)
                    self.assertIn("no `short by" if flipped[k][0] == "S" else "no `followed by:`",
                                  found[0])


class CodeImageTest(unittest.TestCase):
    def test_a_departure_on_the_ports_own_path_has_no_place_of_its_own(self):
        # fix_leaf's check jumps to a path of the port's own after its RTS: that path's
        # marker is part of the check's departure, and does not stand at the next entry.
        # The map gives the departure's list as parsed, and whether its choice can be forced.
        leaf = ("    movea_l(A1, A0, 4);   // MOVEA.L A0,A1\n    adda_w(A1, D0, 8);    // ADDA.W  D0,A1\n"
                "    return rts();         // RTS\n}\n")
        marker = "native only, not in the game: a null pointer; changes: flow -> l_kept, SP"
        for test, force in (("A1.l() == 0", "fixed"), ("kit_departs(A1.l() == 0)", "forcible")):
            kept = (f"    // ({marker})\n    if ({test}) goto l_kept;\n" + leaf[:-2] +
                    "l_kept:\n    // (native only, not in the game: a null pointer, as above)\n"
                    "    charge(12);\n    return rts();\n}\n")
            got, _status, _lines = fixture_image((leaf, kept))
            with self.subTest(test):
                self.assertEqual(got.failed, [])
                self.assertEqual([(a, who, f, listed, text)
                                  for a, who, _f, _l, f, listed, text in got.departures],
                                 [(0x001030, "fix_leaf", force, "A7,flow->l_kept", marker)])


if __name__ == "__main__":
    unittest.main()

"""The code image's builder (scripts/transcheck/asmimage.py): the untranslated ranges of its
map are audited against the markers of the source that make them.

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


def fixture_map(*replacements):
    """The fixture's code image with text replacements in fixture.cpp: the map's lines and
    what the audit needs (the build)."""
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
        return status, lines, lambda ls: asmimage.audit(ls, got.functions, got.short_named)
    finally:
        shutil.rmtree(tmp)


class RangeAuditTest(unittest.TestCase):
    def test_each_range_kind_turned_into_the_other_is_refused(self):
        # fix_after_table ends in untranslated code (U at its end), fix_split holds a table
        # (U between two instructions) or, with SHORT, bytes it falls through (S).
        for case, replace in (("a table inside", ()), ("a short tail inside", (SHORT,))):
            status, lines, audit = fixture_map(*replace)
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


if __name__ == "__main__":
    unittest.main()

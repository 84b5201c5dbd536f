"""The parser of a departure's `changes:` list (scripts/transcheck/changes.py; the grammar is
kit.h's header comment) against the table of cases, changes_cases.txt: what each list
names, as the code image's map gives it to the lockstep, and the lists it refuses.

Run: python3 -m unittest -v test_changes   (from this directory).
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts", "transcheck"))

import changes  # noqa: E402

CHANGES_CASES = os.path.join(HERE, "changes_cases.txt")


def changes_cases():
    """The table of `changes:` lists and what each names, as the code image's map says it."""
    with open(CHANGES_CASES) as fh:
        for line in fh:
            if line.startswith("#") or " | " not in line:
                continue
            text, want = line.rstrip("\n").split(" | ")
            yield text, want


class ChangesGrammarTest(unittest.TestCase):
    def test_every_case_of_the_shared_table(self):
        cases = list(changes_cases())
        self.assertGreater(len(cases), 20)
        for text, want in cases:
            parsed = changes.parse_changes(f"native only, not in the game: planted; changes: {text}")
            with self.subTest(changes=text):
                if want == "error":
                    self.assertTrue(parsed.errors, f"`{text}` is taken as {parsed.map_form()}")
                else:
                    self.assertEqual(parsed.errors, [])
                    self.assertEqual(parsed.map_form(), want)


if __name__ == "__main__":
    unittest.main()

"""Tests of the RAM-home check (scripts/structure/ram_home.py) on a small game tree.

Run: python3 -m unittest -v test_ram_home   (from this directory).
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "structure"))

import ram_home  # noqa: E402

# A game tree whose every RAM name is used where it belongs.
TREE = {
    "game_ram.h": "inline constexpr std::uint32_t zone = 0xFFFE10;   // byte\n",
    "objects/obj_record.h": "inline constexpr std::uint32_t obj0 = 0xFFD000;\n",
    "level/level.h": (
        "#include \"game_ram.h\"\n"
        "inline constexpr std::uint32_t lvl_timer = 0xFFF7A0;        // word\n"
        "inline constexpr std::uint32_t lvl_timer_lo = lvl_timer + 1;   // byte\n"
        "inline constexpr std::uint32_t lvl_table = 0x001000;        // ROM\n"
        "inline constexpr std::uint16_t lvl_limit = 0xFFF7;\n"),
    "level/level_loop.cpp": "void level_loop() { add_w(mem_w(lvl_timer), 1, 16); }\n",
    "player/player.cpp": (
        "// Reads lvl_timer's neighbour, not lvl_timer: \"lvl_timer\" is only named here.\n"
        "void player_step() { tst_b(mem_b(zone), 12); lea(A0, lvl_table, 12);"
        " move_w(D0, lvl_limit, 8); lea(A1, obj0, 12); }\n"),
}


def findings(extra=None):
    with tempfile.TemporaryDirectory(prefix="ram-home-test-") as tmp:
        for rel, text in {**TREE, **(extra or {})}.items():
            os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
            with open(os.path.join(tmp, rel), "w") as fh:
                fh.write(text)
        return ram_home.misplaced(tmp)


class RamHomeTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rule_passes(self):
        # ROM addresses, other constants, the shared homes and names in comments or
        # strings are not a folder's RAM used elsewhere.
        self.assertEqual(findings(), [])

    def test_a_folders_ram_used_by_another_folder_is_reported(self):
        cases = [
            ("a RAM name", {"player/player_ctrl.cpp": "void f() { tst_w(mem_w(lvl_timer), 12); }\n"},
             [("player/player_ctrl.cpp", "lvl_timer", "level/level.h")]),
            ("a name made from another", {"bosses/boss.h": "inline u32 f() { return lvl_timer_lo; }\n"},
             [("bosses/boss.h", "lvl_timer_lo", "level/level.h")]),
            ("a file at the top of game/", {"game.cpp": "const u32 deferred = lvl_timer;\n"},
             [("game.cpp", "lvl_timer", "level/level.h")]),
        ]
        for name, extra, want in cases:
            with self.subTest(name):
                self.assertEqual(findings(extra), want)

    def test_the_check_exits_1_and_names_the_use(self):
        with tempfile.TemporaryDirectory(prefix="ram-home-test-") as tmp:
            tree = {**TREE, "player/player_ctrl.cpp": "void f() { tst_w(mem_w(lvl_timer), 12); }\n"}
            for rel, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
                with open(os.path.join(tmp, rel), "w") as fh:
                    fh.write(text)
            self.assertEqual(ram_home.main([tmp]), 1)
            os.remove(os.path.join(tmp, "player", "player_ctrl.cpp"))
            self.assertEqual(ram_home.main([tmp]), 0)


if __name__ == "__main__":
    unittest.main()

// The bonus stage's stage choice and layout set-up on the real bus and the game's
// dispatch table; the layout decompressor is a stand-in that records its arguments and
// writes a known 64 x 64 layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/cell_animations.h"
#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"   // collected_count, bonus_cell_table, bonus_cell_grid, bonus_cell_type_size, ...
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/obj_record.h"
#include "screens/screens.h"
#include "stand_in.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;

namespace {

constexpr u32 stack_top = game_stack_top;

// Each stage's compressed layout address and start position differ.
constexpr u32 layout_addr(u32 stage) {
    return 0x030000 + 0x1000 * stage;
}
constexpr u32 start_x(u32 stage) {
    return 0x0100 + stage;
}
constexpr u32 start_y(u32 stage) {
    return 0x0200 + stage;
}

// The layout the stand-in writes: cell (c, r) of the layout holds (r * 64 + c) % 253 + 1,
// so that values above $4E occur too.
u8 layout_cell(u32 c, u32 r) {
    return static_cast<u8>((r * 64 + c) % 253 + 1);
}

struct Decompress {
    int calls;
    u32 a0, a1, d0;
};
Decompress decompress;

void decompress_stub(u32) {
    ++decompress.calls;
    decompress.a0 = m68k.a[0];
    decompress.a1 = m68k.a[1];
    decompress.d0 = m68k.d[0];
    for (u32 r = 0; r < 64; ++r)
        for (u32 c = 0; c < 64; ++c) set_ram8(m68k.a[1] + r * 64 + c, layout_cell(c, r));
    kit::rts();
}

const GameSpec test_spec = game_test_spec(stack_top, "BonusLayoutTest");

// One cell-type definition: {frame, 3-byte mapping address, art word}.
u32 def_map(u32 v) {
    return 0x040000 + 0x100 * v;
}
u32 def_frame(u32 v) {
    return (v * 3) & 0xFF;
}
u32 def_art(u32 v) {
    return 0x8000 | (v * 0x11);
}

class BonusLayout : public GameCallTest {
  protected:
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        decompress = {};
        for (u32 s = 0; s < 6; ++s) {
            set_rom32(bonus_layout_table + 4 * s, layout_addr(s));
            set_rom16(bonus_start_table + 4 * s, start_x(s));
            set_rom16(bonus_start_table + 4 * s + 2, start_y(s));
        }
        for (u32 v = 1; v <= bonus_cell_type_count; ++v) {
            const u32 at = bonus_cell_type_defs + (v - 1) * bonus_cell_type_def_size;
            set_rom32(at, def_frame(v) << 24 | def_map(v));
            set_rom16(at + 4, def_art(v));
        }
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }

    static void won(std::initializer_list<u32> items) {
        set_ram8(collected_count, static_cast<u32>(items.size()));
        u32 at = collected_list;
        for (u32 i : items) set_ram8(at++, i);
    }
};

TEST_F(BonusLayout, EveryEntryHasARow) {
    for (u32 a : {0x01B67Cu, 0x01B694u, 0x01B6AAu, 0x01B6B2u, 0x01B6B6u, 0x01B6E2u})
        EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    EXPECT_EQ(std::size(bonus_layout_rows), 6u);
}

// The stage played is the first at or after bonus_stage_number, cyclically, whose item is
// not won; with none or all six won there is no search.
TEST_F(BonusLayout, StageChoice) {
    struct Row {
        const char* name;
        u32 number;
        std::vector<u32> items;
        u32 played, next;
    } rows[] = {
        {"nothing won", 0, {}, 0, 1},
        {"nothing won, 5 wraps", 5, {}, 5, 0},
        {"all six won: no skip", 2, {3, 1, 0, 5, 4, 2}, 2, 3},
        {"items 0 and 1 skipped", 0, {0, 1}, 2, 3},
        {"items 4 and 5 skipped, wraps to 0", 4, {4, 5}, 0, 1},
        {"order of the list does not matter", 1, {2, 1, 5}, 3, 4},
        {"a won item after the candidate is no skip", 0, {1, 2, 3, 4, 5}, 0, 1},
        {"only stage 1 left", 2, {2, 3, 4, 5, 0}, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        set_ram8(bonus_stage_number, r.number);
        set_ram8(collected_count, static_cast<u32>(r.items.size()));
        for (std::size_t i = 0; i < r.items.size(); ++i) set_ram8(collected_list + i, r.items[i]);
        call(entry::bonus_choose_stage);
        EXPECT_EQ(ram8(bonus_stage_number), r.next);
        EXPECT_EQ(ram16(player_x), start_x(r.played));
        EXPECT_EQ(ram16(player_y), start_y(r.played));
        EXPECT_EQ(decompress.calls, 1);
        EXPECT_EQ(decompress.a0, layout_addr(r.played));
        EXPECT_EQ(decompress.a1, bonus_cell_table);
        EXPECT_EQ(decompress.d0 & 0xFFFF, 0u);
    }
}

// The grid: the layout in rows and columns 32-95 (every byte as decoded, values above $4E
// too), zero everywhere else; the cell types expanded over the decoded layout; every
// cell-animation entry free; the rest of the decoded layout left in place.
TEST_F(BonusLayout, GridCellTypesAndAnimationList) {
    for (u32 a = 0; a < 0x4000; ++a) set_ram8(bonus_cell_grid + a, 0xAA);
    for (u32 a = 0; a < bonus_cellanim_entries * bonus_cellanim_entry_size; ++a)
        set_ram8(bonus_cellanim_list + a, 0x5C);
    set_ram8(bonus_stage_number, 3);
    call(entry::bonus_choose_stage);

    int wrong_outside = 0, wrong_layout = 0;
    for (u32 r = 0; r < 128; ++r)
        for (u32 c = 0; c < 128; ++c) {
            const u8 v = ram8(bonus_cell_grid + 128 * r + c);
            const bool in = r >= 32 && r < 96 && c >= 32 && c < 96;
            if (!in && v != 0) ++wrong_outside;
            if (in && v != layout_cell(c - 32, r - 32)) ++wrong_layout;
        }
    EXPECT_EQ(wrong_outside, 0);
    EXPECT_EQ(wrong_layout, 0);
    EXPECT_EQ(ram8(0xFF1020), layout_cell(0, 0));
    EXPECT_EQ(ram8(0xFF1020 + 128 * 63 + 63), layout_cell(63, 63));

    for (u32 v = 1; v <= bonus_cell_type_count; ++v) {
        SCOPED_TRACE(v);
        const u32 e = bonus_cell_table + bonus_cell_type_size * v;
        EXPECT_EQ(ram32(e + bonus_celltype_map), def_frame(v) << 24 | def_map(v));
        EXPECT_EQ(ram16(e + bonus_celltype_frame), def_frame(v));
        EXPECT_EQ(ram16(e + bonus_celltype_art), def_art(v));
    }
    for (u32 a = 0; a < bonus_cellanim_entries * bonus_cellanim_entry_size; ++a)
        ASSERT_EQ(ram8(bonus_cellanim_list + a), 0) << a;
    // Value 0's entry, the bytes between the table and the list, and those after the list
    // still hold the decoded layout.
    const auto decoded = [](u32 a) { return layout_cell(a % 64, a / 64); };
    for (u32 a : {0u, 7u, 0x278u, 0x3FFu, 0x500u, 0xFFFu})
        EXPECT_EQ(ram8(bonus_cell_table + a), decoded(a)) << std::hex << a;

    EXPECT_EQ(m68k.d[0] & 0xFFFF, 0xFFFFu);   // the clear's DBF count
    EXPECT_EQ(m68k.a[1], bonus_cellanim_list + 0x100);
    EXPECT_EQ(m68k.a[0], bonus_cell_type_defs + bonus_cell_type_count * bonus_cell_type_def_size);
}

}   // namespace

GAME_STAND_IN(map_decompress, decompress_stub)

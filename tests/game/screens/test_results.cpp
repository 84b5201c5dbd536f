// Act results, bonus results and the special item display: the wait for the art, the
// parts written into the slots after slot 23, the tallies with their sounds and waits,
// the choice of what follows an act, the act that goes on in zone:act $0501, the bonus
// results with and without the continue text, and the icons of the items won.
#include "camera/camera.h"
#include "game_ram.h"   // zone, game_mode, gm_level, score, ...
#include "level/hud.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "screens/screens.h"
#include "texts_fixture.h"

using namespace texts_test;

namespace {

constexpr u32 slot(u32 n) {
    return obj_slot_addr(n);
}

struct PartEntry {
    u16 start, target, y;
    u8 routine, frame;
};
void part_table(u32 at, std::initializer_list<PartEntry> parts) {
    for (const PartEntry& p : parts) {
        set_rom16(at, p.start);
        set_rom16(at + 2, p.target);
        set_rom16(at + 4, p.y);
        set_rom8(at + 6, p.routine);
        set_rom8(at + 7, p.frame);
        at += 8;
    }
}

// Seven parts 12 steps of 16 (6 of 32) from their targets, from both sides; the act
// frame second, the tally part (frame 4) sixth.
void act_tables() {
    part_table(act_results_part_table, {{0x040, 0x100, 0xD0, 2, 0},
                                        {0x1C0, 0x100, 0xE0, 2, 6},
                                        {0x040, 0x100, 0xF0, 2, 1},
                                        {0x040, 0x100, 0x100, 2, 2},
                                        {0x1C0, 0x100, 0x110, 2, 3},
                                        {0x040, 0x100, 0x120, 2, 4},
                                        {0x1C0, 0x100, 0x130, 2, 5}});
}
const u32 tally_part = slot(28);

using ActResults = TextsFixture;

// Nothing is written while the cue queue holds the art; then seven parts in slots 23-29
// from the table (frame 6 shown as 6 + act), the first step made by all of them in the
// creation frame.
TEST_F(ActResults, WaitsForItsArtThenWritesSevenParts) {
    act_tables();
    set_ram16(zone, 0x0202);
    make_obj(23, obj_id_act_results);
    for (u32 n = 24; n <= 30; ++n) {
        clear_slot(slot(n));
        set_ram8(slot(n) + obj_draw_level, 5);
    }
    set_ram32(plc, 0x00012345);
    frame();
    EXPECT_EQ(ram8(slot(23) + obj_routine), 0u);
    EXPECT_EQ(ram8(slot(24)), 0u);
    EXPECT_TRUE(shown.empty());

    set_ram32(plc, 0);
    frame();
    const u8 frames[7] = {0, 8, 1, 2, 3, 4, 5};
    for (u32 k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const u32 o = slot(23 + k);
        const bool from_left = k != 1 && k != 4 && k != 6;
        EXPECT_EQ(ram8(o + obj_id), obj_id_act_results);
        EXPECT_EQ(ram16(o + obj_x), from_left ? 0x050u : 0x1B0u);
        EXPECT_EQ(ram16(o + text_start_x), from_left ? 0x040u : 0x1C0u);
        EXPECT_EQ(ram16(o + title_card_target_x), 0x100u);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_map_frame), frames[k]);
        EXPECT_EQ(ram32(o + obj_sprite_map), act_results_sprite_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x8580u);
        EXPECT_EQ(ram8(o + obj_draw_flags), 0x80u);   // 0, then drawn by the sprite build
        EXPECT_EQ(ram8(o + obj_draw_level), k == 0 ? 0u : 5u);   // not written
        EXPECT_TRUE(was_shown(o));
    }
    EXPECT_EQ(ram8(slot(30)), 0u);
}

// Time bonus 30 and ring bonus 10: after the 180-frame wait the tally adds 20, 10 and 10
// points with a tick on frames whose frame counter & 3 is 0, the fourth frame requests
// $C5 and adds nothing; every tally frame asks the HUD to redraw; 180 frames later the
// next act follows.
TEST_F(ActResults, TalliesBothBonusesIntoTheScore) {
    act_tables();
    set_ram16(zone, 0x0201);
    set_rom16(level_order_table + 2 * 8 + 1 * 2, 0x0202);
    set_ram16(time_bonus, 30);
    set_ram16(ring_bonus, 10);
    set_ram8(game_mode, gm_level);
    make_obj(23, obj_id_act_results);
    u32 n = 0;
    while (ram8(tally_part + obj_routine) != 4) {
        frame();
        ASSERT_LT(++n, 50u);
    }
    EXPECT_EQ(n, 13u);   // 12 steps, then the arrival frame
    for (n = 0; ram8(tally_part + obj_routine) == 4; ++n) {
        EXPECT_TRUE(was_shown(tally_part));
        frame();
    }
    EXPECT_EQ(n, 179u);   // 180 calls with the arrival frame's
    ASSERT_EQ(ram8(tally_part + obj_routine), 6u);

    set_ram8(fcnt_low_byte, 3);   // the tally frames run with counters 3, 4, 5, 6
    const u32 points[3] = {20, 10, 10};
    const u8 ticks[3] = {0, sfx_tally_tick, 0};
    u32 score_before = ram32(score);
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        set_ram8(results_tally_flag, 0);
        frame();
        EXPECT_EQ(ram32(score) - score_before, points[i]);
        score_before = ram32(score);
        EXPECT_EQ(sound_b, ticks[i]);
        EXPECT_EQ(ram8(results_tally_flag), 1u);
        EXPECT_TRUE(was_shown(tally_part));
    }
    EXPECT_EQ(ram16(time_bonus), 0u);
    EXPECT_EQ(ram16(ring_bonus), 0u);
    frame();
    EXPECT_EQ(ram32(score), score_before);
    EXPECT_EQ(sound_b, sfx_tally_end);
    EXPECT_EQ(ram8(tally_part + obj_routine), 8u);
    for (n = 0; ram8(tally_part + obj_routine) == 8; ++n) frame();
    EXPECT_EQ(n, 180u);
    EXPECT_EQ(ram8(tally_part + obj_routine), 0x0Au);
    frame();
    EXPECT_EQ(ram16(zone), 0x0202u);
    EXPECT_EQ(ram16(level_restart), 1u);
    EXPECT_TRUE(was_shown(tally_part));
}

// Both bonuses 0: the first tally frame requests $C5 at once.
TEST_F(ActResults, EmptyBonusesEndTheTallyAtOnce) {
    act_tables();
    const u32 o = make_obj(28, obj_id_act_results);
    set_ram8(o + obj_routine, 6);
    set_ram8(fcnt_low_byte, 0);
    frame();
    EXPECT_EQ(sound_b, sfx_tally_end);
    EXPECT_EQ(ram32(score), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 8u);
    EXPECT_EQ(ram16(o + text_timer), 180u);
}

// What follows the act, from the word at (zone & 7) x 8 + (act & 3) x 2: none (0) the
// splash screen with the checkpoint kept; else the new zone:act from the first checkpoint,
// and the bonus stage after the large ring or the level loaded again.
TEST_F(ActResults, NextActFromTheLevelOrder) {
    struct Case {
        const char* name;
        u16 zone_act;
        u16 next;
        u8 large_ring;
        u8 mode;
        u16 restart;
        u8 checkpoint;
    };
    const Case cases[] = {
        {"next act", 0x0201, 0x0202, 0, gm_level, 1, 0},
        {"bonus stage after the large ring", 0x0201, 0x0202, 1, gm_bonus, 0, 0},
        {"no act follows", 0x0201, 0x0000, 1, gm_splash, 0, 3},
        {"zone and act masked", 0x0A05, 0x0300, 0, gm_level, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_rom16(level_order_table + 2 * 8 + 1 * 2, c.next);
        set_ram16(zone, c.zone_act);
        set_ram8(large_ring_entered, c.large_ring);
        set_ram8(checkpoint_number, 3);
        set_ram8(game_mode, gm_level);
        const u32 o = make_obj(28, obj_id_act_results);
        set_ram8(o + obj_routine, 0x0A);
        run(o);
        EXPECT_EQ(ram16(zone), c.next);
        EXPECT_EQ(ram8(game_mode), c.mode);
        EXPECT_EQ(ram16(level_restart), c.restart);
        EXPECT_EQ(ram8(checkpoint_number), c.checkpoint);
        EXPECT_TRUE(is_queued(o));
    }
}

// Zone:act $0501: after the tally the parts slide out by 32 (slot 29 in the same frame
// as the tally part, the earlier slots one frame later), the others are deleted at their
// start x; the tally part gives the controls back with music $8D and opens the camera by
// 2 a frame to $2100, then deletes itself.
TEST_F(ActResults, ActGoesOnInZone5Act1) {
    act_tables();
    set_ram16(zone, zone_act_results_go_on);
    set_ram8(joy_lock, 1);
    set_ram16(bound_right, 0x2080);
    set_ram8(game_mode, gm_level);
    make_obj(23, obj_id_act_results);
    u32 n = 0;
    while (ram8(tally_part + obj_routine) != 6) {
        frame();
        ASSERT_LT(++n, 300u);
    }
    frame();
    EXPECT_EQ(sound_b, sfx_tally_end);
    EXPECT_EQ(ram8(tally_part + obj_routine), 0x0Cu);
    for (n = 0; ram8(tally_part + obj_routine) == 0x0C; ++n) frame();
    EXPECT_EQ(n, 180u);
    EXPECT_EQ(ram8(tally_part + obj_routine), 0x0Eu);
    EXPECT_EQ(ram16(slot(29) + obj_x), 0x120u);   // followed in the same frame
    EXPECT_EQ(ram16(slot(27) + obj_x), 0x100u);
    EXPECT_EQ(ram16(tally_part + obj_x), 0x100u);
    frame();
    EXPECT_EQ(ram8(slot(27) + obj_routine), 0x0Eu);
    EXPECT_EQ(ram16(slot(27) + obj_x), 0x120u);
    EXPECT_EQ(ram16(tally_part + obj_x), 0x0E0u);
    for (n = 1; ram8(tally_part + obj_routine) == 0x0E; ++n) {
        EXPECT_EQ(sound_a, 0u);
        frame();
    }
    EXPECT_EQ(n, 7u);   // six steps, then the frame at the start x
    EXPECT_EQ(sound_a, music_act_goes_on);
    EXPECT_EQ(ram8(joy_lock), 0u);
    for (u32 s = 23; s <= 29; ++s) EXPECT_EQ(ram8(slot(s)), s == 28 ? obj_id_act_results : 0u);
    for (n = 0; ram8(tally_part) != 0; ++n) {
        frame();
        EXPECT_FALSE(was_shown(tally_part));
    }
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(ram16(bound_right), 0x2100u);
}

// ---- Bonus results and the special item display ------------------------------------------------

void bonus_tables() {
    part_table(bonus_results_part_table, {{0x040, 0x100, 0xC0, 2, 0},
                                          {0x1C0, 0x100, 0xD0, 2, 1},
                                          {0x040, 0x100, 0xE0, 2, 2},
                                          {0x1C0, 0x100, 0xF0, 2, 3},
                                          {0x040, 0x100, 0x100, 2, 9}});
    set_rom_words(special_item_x_table, {0x110, 0x128, 0x140, 0x158, 0x170, 0x188});
}
const u32 bonus_tally = slot(25);
const u32 fifth_part = slot(27);

// The set-up's cleared table with the results object in slot 23.
void bonus_screen(u16 ring_count, u8 items) {
    for (u32 s = 0; s < obj_slot_count; ++s) clear_slot(obj_slot_addr(s));
    set_ram8(slot(23), obj_id_bonus_results);
    set_ram16(rings, ring_count);
    set_ram16(ring_bonus, ring_count * 10);
    set_ram8(collected_count, items);
}

using BonusResults = TextsFixture;

// Four parts below 50 rings, five from 50; the heading frame 7, 0 or 8 by the items won,
// with all six the heading's own slide from $18 to $118.
TEST_F(BonusResults, PartsAndHeading) {
    struct Case {
        const char* name;
        u16 ring_count;
        u8 items;
        u32 parts;
        u8 heading;
        u16 heading_x, heading_target;
    };
    const Case cases[] = {
        {"49 rings, no item", 49, 0, 4, 7, 0x050, 0x100},
        {"50 rings, three items", 50, 3, 5, 0, 0x050, 0x100},
        {"all six items", 10, 6, 4, 8, 0x028, 0x118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        bonus_tables();
        bonus_screen(c.ring_count, c.items);
        set_ram32(plc, 1);
        frame();
        EXPECT_EQ(ram8(slot(24)), 0u);
        set_ram32(plc, 0);
        frame();
        for (u32 s = 23; s <= 28; ++s)
            EXPECT_EQ(ram8(slot(s)), s - 23 < c.parts ? obj_id_bonus_results : 0u) << s;
        EXPECT_EQ(ram8(slot(23) + obj_map_frame), c.heading);
        EXPECT_EQ(ram16(slot(23) + obj_x), c.heading_x);
        EXPECT_EQ(ram16(slot(23) + title_card_target_x), c.heading_target);
        EXPECT_EQ(ram8(slot(24) + obj_map_frame), 1u);
        EXPECT_EQ(ram32(slot(24) + obj_sprite_map), bonus_results_sprite_map);
        EXPECT_EQ(ram16(slot(24) + obj_tile_base), 0x8580u);
        EXPECT_EQ(ram16(slot(24) + obj_screen_y), 0xD0u);
    }
}

// Ring bonus counted 10 a frame into the score, ticks on frames with counter & 3 = 0,
// $C5 on the first frame with nothing left; the special item display made on the tally
// part's arrival, running in the same pass (it deletes itself at once without items, and
// makes its icons with two). Below 50 rings: 180 frames, then the restart request every frame. From
// 50: 60 frames, the fifth part's blinking continue text with $BF, 360 frames, restart.
TEST_F(BonusResults, TallyAndRestart) {
    for (u16 ring_count : {49, 50}) {
        SCOPED_TRACE(ring_count);
        SetUp();
        bonus_tables();
        const u8 items = ring_count >= 50 ? 2 : 0;
        bonus_screen(ring_count, items);
        set_ram8(collected_list, 3);
        set_ram8(collected_list + 1, 5);
        u32 n = 0;
        while (ram8(bonus_tally + obj_routine) != 4) {
            EXPECT_EQ(ram8(special_items_slot), 0u);
            frame();
            ASSERT_LT(++n, 50u);
        }
        EXPECT_EQ(ram8(special_items_slot), items ? obj_id_special_items : 0u);
        EXPECT_EQ(ram8(special_items_slot + obj_record_size), items ? obj_id_special_items : 0u);
        EXPECT_EQ(ram8(special_items_slot + 2 * obj_record_size), 0u);
        while (ram8(bonus_tally + obj_routine) == 4) frame();
        set_ram8(fcnt_low_byte, 0);
        for (u32 i = 0; i < ring_count; ++i) {
            const u32 before = ram32(score);
            const u8 counter = ram8(fcnt_low_byte);
            frame();
            ASSERT_EQ(ram32(score) - before, 10u) << i;
            EXPECT_EQ(sound_b, (counter & 3) == 0 ? sfx_tally_tick : 0u) << i;
        }
        frame();
        EXPECT_EQ(sound_b, sfx_tally_end);
        const bool won = ring_count >= 50;
        EXPECT_EQ(ram8(bonus_tally + obj_routine), won ? 0x0Cu : 8u);
        for (n = 0; ram8(bonus_tally + obj_routine) == (won ? 0x0C : 8); ++n) frame();
        EXPECT_EQ(n, won ? 60u : 180u);
        if (won) {
            frame();   // routine $E
            EXPECT_EQ(sound_b, sfx_continue_won);
            EXPECT_EQ(ram8(fifth_part + obj_routine), 0x14u);
            EXPECT_EQ(ram8(bonus_tally + obj_routine), 0x10u);
            u8 frame_before = ram8(fifth_part + obj_map_frame);
            EXPECT_EQ(frame_before, 4u);
            for (n = 0; ram8(bonus_tally + obj_routine) == 0x10; ++n) {
                const u8 counter = ram8(fcnt_low_byte);
                frame();
                const u8 now = ram8(fifth_part + obj_map_frame);
                EXPECT_EQ(now, (counter & 0x0F) == 0 ? (frame_before ^ 1) : frame_before) << n;
                frame_before = now;
                EXPECT_TRUE(was_shown(fifth_part));
            }
            EXPECT_EQ(n, 360u);
        }
        EXPECT_EQ(ram16(level_restart), 0u);
        frame();
        EXPECT_EQ(ram16(level_restart), 1u);
        set_ram16(level_restart, 0);
        frame();   // asked again every frame
        EXPECT_EQ(ram16(level_restart), 1u);
        EXPECT_TRUE(was_shown(bonus_tally));
    }
}

using SpecialItems = TextsFixture;

// Items 4, 0 and 2: icons in slots 32-34 at the first three x, all on frame 6 in the frame
// they are made, then their items, then 6 again; none: deleted on its first frame.
TEST_F(SpecialItems, OneFlickeringIconPerItem) {
    bonus_tables();
    make_obj(32, obj_id_special_items);
    set_ram8(collected_count, 0);
    frame();
    EXPECT_EQ(ram8(slot(32)), 0u);
    EXPECT_TRUE(shown.empty());

    SetUp();
    bonus_tables();
    make_obj(32, obj_id_special_items);
    set_ram8(collected_count, 3);
    set_ram8(collected_list, 4);
    set_ram8(collected_list + 1, 0);
    set_ram8(collected_list + 2, 2);
    frame();
    const u16 xs[3] = {0x110, 0x128, 0x140};
    const u8 items[3] = {4, 0, 2};
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const u32 o = slot(32 + k);
        EXPECT_EQ(ram8(o + obj_id), obj_id_special_items);
        EXPECT_EQ(ram16(o + obj_x), xs[k]);
        EXPECT_EQ(ram16(o + obj_screen_y), 0xF0u);
        EXPECT_EQ(ram8(o + obj_anim_id), items[k]);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), special_items_sprite_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x8541u);
        EXPECT_EQ(ram8(o + obj_map_frame), 6u);
        EXPECT_TRUE(was_shown(o));
    }
    EXPECT_EQ(ram8(slot(35)), 0u);
    for (int i = 0; i < 4; ++i) {
        frame();
        for (u32 k = 0; k < 3; ++k)
            EXPECT_EQ(ram8(slot(32 + k) + obj_map_frame), i % 2 == 0 ? items[k] : 6u) << i;
    }
}

}   // namespace

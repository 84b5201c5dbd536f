// Title card: the init's card, name and act frames by zone:act and the fields of the four
// parts; the slides' visibility window and exact-equality arrival; the level mode's wait
// for the part in slot 4, the hold, the slide out and the cues of the first part.
#include "game_ram.h"   // zone
#include "objects/obj_record.h"
#include "texts_fixture.h"

using namespace texts_test;

namespace {

constexpr u32 slot(u32 n) {
    return obj_slot_addr(n);
}

// Part k of card row n: start and target x.
u16 row_start(u32 n, u32 k) {
    return static_cast<u16>(0x1000 + n * 0x100 + k * 0x10);
}
u16 row_target(u32 n, u32 k) {
    return static_cast<u16>(row_start(n, k) + 0x40);
}

// Part table: the name (frame 0), two fixed texts and the act number (frame 7).
constexpr u8 part_frames[4] = {0, 0x0A, 7, 0x0C};
constexpr u16 part_y[4] = {0xD0, 0xE4, 0xEA, 0xE0};

void card_tables() {
    for (u32 k = 0; k < 4; ++k) {
        set_rom16(title_card_part_table + 4 * k, part_y[k]);
        set_rom8(title_card_part_table + 4 * k + 2, 2);
        set_rom8(title_card_part_table + 4 * k + 3, part_frames[k]);
    }
    for (u32 n = 0; n < 7; ++n)
        for (u32 k = 0; k < 4; ++k) {
            set_rom16(title_card_position_table + 16 * n + 4 * k, row_start(n, k));
            set_rom16(title_card_position_table + 16 * n + 4 * k + 2, row_target(n, k));
        }
}

using TitleCard = TextsFixture;

// Card row, name frame and act frame by zone:act; every part's fields, the first part
// moved by its first slide step in the same frame, the rest of slots 3-5 kept.
TEST_F(TitleCard, InitByZoneAndAct) {
    struct Case {
        const char* name;
        u16 zone_act;
        u32 row;
        u8 name_frame;
        u8 act_frame;
    };
    const Case cases[] = {
        {"zone 2 act 0", 0x0200, 2, 2, 7},   {"zone 2 act 1", 0x0201, 2, 2, 8},
        {"zone 2 act 2", 0x0202, 2, 2, 9},   {"zone 2 act 3", 0x0203, 2, 2, 9},
        {"zone:act $0103", 0x0103, 5, 5, 9}, {"zone:act $0502", 0x0502, 6, 0x0B, 9},
        {"zone:act $0501", 0x0501, 5, 5, 8}, {"zone 0 act 0", 0x0000, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        card_tables();
        set_ram16(zone, c.zone_act);
        make_obj(2, obj_id_title_card);
        for (u32 n = 3; n <= 5; ++n) {
            clear_slot(slot(n));
            set_ram8(slot(n) + obj_variant, 0x55);
            set_ram8(slot(n) + obj_status, 0x81);
        }
        run(slot(2));
        const u8 frames[4] = {c.name_frame, part_frames[1], c.act_frame, part_frames[3]};
        for (u32 k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const u32 o = slot(2 + k);
            EXPECT_EQ(ram8(o + obj_id), obj_id_title_card);
            EXPECT_EQ(ram16(o + obj_x), row_start(c.row, k) + (k == 0 ? 0x10 : 0));
            EXPECT_EQ(ram16(o + text_start_x), row_start(c.row, k));
            EXPECT_EQ(ram16(o + title_card_target_x), row_target(c.row, k));
            EXPECT_EQ(ram16(o + obj_screen_y), part_y[k]);
            EXPECT_EQ(ram8(o + obj_routine), 2u);
            EXPECT_EQ(ram8(o + obj_map_frame), frames[k]);
            EXPECT_EQ(ram32(o + obj_sprite_map), title_card_sprite_map);
            EXPECT_EQ(ram16(o + obj_tile_base), 0x8580u);
            EXPECT_EQ(ram8(o + obj_draw_width), 0x78u);
            EXPECT_EQ(ram8(o + obj_draw_flags), 0u);
            EXPECT_EQ(ram8(o + obj_draw_level), 0u);
            EXPECT_EQ(ram16(o + text_timer), 0x3Cu);
            if (k > 0) {
                EXPECT_EQ(ram8(o + obj_variant), 0x55u);
                EXPECT_EQ(ram8(o + obj_status), 0x81u);
            }
        }
        EXPECT_FALSE(is_queued(slot(2)));   // x $1010: off the visible range
    }
}

// One slide step in and out: the direction by the signed compare, display only while
// 0 <= x < $200 (D0 = x), a part at its target shown without moving, and a distance that
// is not a multiple of the step passing the target.
TEST_F(TitleCard, SlideStepsAndVisibility) {
    struct Case {
        const char* name;
        u8 routine;
        u16 x, goal;
        u16 x_after;
        bool shown;
    };
    const Case cases[] = {
        {"in from the right, visible", 2, 0x1F8, 0x100, 0x1E8, true},
        {"in, reaching the right edge", 2, 0x208, 0x100, 0x1F8, true},
        {"in, still past the right edge", 2, 0x218, 0x100, 0x208, false},
        {"in from the left, negative", 2, 0xFFE0, 0x100, 0xFFF0, false},
        {"in from the left, reaching 0", 2, 0xFFF0, 0x100, 0x0000, true},
        {"in at the target", 2, 0x120, 0x120, 0x120, true},
        {"in at the target past the edge", 2, 0x200, 0x200, 0x200, false},
        {"in passing the target", 2, 0x115, 0x120, 0x125, true},
        {"in swinging back", 2, 0x125, 0x120, 0x115, true},
        {"out to the left", 4, 0x120, 0x000, 0x100, true},
        {"out to the right", 6, 0x1F0, 0x300, 0x210, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        card_tables();
        const u32 o = make_obj(3, obj_id_title_card);
        set_ram8(o + obj_routine, c.routine);
        set_ram16(o + obj_x, c.x);
        set_ram16(o + (c.routine == 2 ? title_card_target_x : text_start_x), c.goal);
        set_ram8(o + obj_draw_flags, 0x80);   // drawn in the last build
        run(o);
        EXPECT_EQ(ram16(o + obj_x), c.x_after);
        EXPECT_EQ(is_queued(o), c.shown);
        if (!c.shown) {   // the display changes D0
            EXPECT_EQ(m68k.d[0] & 0xFFFF, c.x_after);
        }
        EXPECT_EQ(ram8(o + obj_id), obj_id_title_card);
    }
}

// The hold shows the part wherever it is, even off the visible range; a part found not
// drawn in the last build finishes at once; only the first part (routine 4) queues cue 2
// and cue $15 + zone before it deletes itself.
TEST_F(TitleCard, HoldAndFinish) {
    card_tables();
    set_ram8(zone, 3);
    u32 o = make_obj(3, obj_id_title_card);
    set_ram8(o + obj_routine, 6);
    set_ram16(o + obj_x, 0x280);
    set_ram16(o + text_timer, 1);
    run(o);
    EXPECT_TRUE(is_queued(o));
    EXPECT_EQ(ram16(o + text_timer), 0u);
    EXPECT_EQ(ram16(o + obj_x), 0x280u);

    for (u8 routine : {6, 4}) {
        SCOPED_TRACE(routine);
        SetUp();
        card_tables();
        set_ram8(zone, 3);
        o = make_obj(2, obj_id_title_card);
        set_ram8(o + obj_routine, routine);
        set_ram16(o + obj_x, 0x140);
        set_ram16(o + text_start_x, 0x000);
        set_ram8(o + obj_draw_flags, 0);   // not drawn in the last build
        run(o);
        EXPECT_EQ(ram8(o + obj_id), 0u);
        EXPECT_EQ(ram16(o + obj_x), 0u);
        EXPECT_FALSE(is_queued(o));
        EXPECT_EQ(ram32(plc + plc_art), routine == 4 ? cue_art(2) : 0u);
        EXPECT_EQ(ram32(plc + plc_entry_size + plc_art), routine == 4 ? cue_art(0x18) : 0u);
    }
}

// The level mode's title-card wait: created in slot 2 at level start, the four parts
// slide in and the wait ends on the frame on which the part in slot 4, the last to
// arrive, reaches its target (cue queue empty); after the level mode's advance the parts
// hold 60 frames at their targets and slide out at 32 pixels a frame, each deleted on the
// frame that finds it at its start x (the ones past x $200 are not queued, so their
// drawn mark stays as it was); the first part queues the level's cues as it goes.
TEST_F(TitleCard, EndsTheLevelLoadWait) {
    // Card row 1: {start, target} per part; every distance a multiple of 32.
    const u16 start[4] = {0x0000, 0x0260, 0x02A0, 0x02C0};
    const u16 target[4] = {0x0120, 0x0120, 0x0140, 0x0180};
    card_tables();
    for (u32 k = 0; k < 4; ++k) {
        set_rom16(title_card_position_table + 16 + 4 * k, start[k]);
        set_rom16(title_card_position_table + 16 + 4 * k + 2, target[k]);
    }
    set_ram16(zone, 0x0100);
    make_obj(2, obj_id_title_card);

    u32 frames = 0;
    auto waiting = [] {
        return ram16(slot(4) + obj_x) != ram16(slot(4) + title_card_target_x) || ram32(plc) != 0;
    };
    do {
        frame();
        ++frames;
    } while (waiting() && frames < 100);
    EXPECT_EQ(frames, 22u);   // $160 pixels at 16 a frame, the first step in the init frame
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ram16(slot(2 + k) + obj_x), target[k]) << k;
    EXPECT_TRUE(was_shown(slot(2)));
    EXPECT_EQ(ram32(plc), 0u);

    // The level mode's advance.
    set_ram8(slot(2) + obj_routine, ram8(slot(2) + obj_routine) + 2);
    for (u32 n = 3; n <= 5; ++n) set_ram8(slot(n) + obj_routine, ram8(slot(n) + obj_routine) + 4);
    for (u32 i = 0; i < 60; ++i) {
        frame();
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_TRUE(was_shown(slot(2 + k))) << i;
            EXPECT_EQ(ram16(slot(2 + k) + obj_x), target[k]) << i;
        }
    }
    frame();   // the first frame of the slide out
    EXPECT_EQ(ram16(slot(2) + obj_x), 0x100u);
    EXPECT_EQ(ram16(slot(3) + obj_x), 0x140u);

    u32 out = 1;
    while (ram8(slot(2)) != 0) {
        EXPECT_EQ(ram32(plc), 0u);
        frame();
        ASSERT_LT(++out, 40u);
    }
    EXPECT_EQ(out, 10u);   // nine steps of 32 to x 0, then the frame that finds it there
    while ((ram8(slot(3)) | ram8(slot(4)) | ram8(slot(5))) != 0) {
        frame();
        ASSERT_LT(++out, 40u);
    }
    EXPECT_EQ(out, 12u);   // the part in slot 4: 11 steps to x $2A0
    EXPECT_EQ(ram32(plc + plc_art), cue_art(2));
    EXPECT_EQ(ram32(plc + plc_entry_size + plc_art), cue_art(0x16));
    EXPECT_EQ(ram32(plc + 2 * plc_entry_size + plc_art), 0u);
}

}   // namespace

// The crushers: parts from the ROM part tables (replaced variants, the dropped harmful
// part, no free slot), each vertical kind (switch with its jam, timed, still, waiting),
// the crush test, crusher_y, the sounds, and the horizontal cycle with its parts.
#include "blocks_fixture.h"
#include "game_ram.h"   // scrl
#include "items/rewards.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"

using namespace blocks_test;

namespace {

constexpr u32 slot = 40;
constexpr u8 drawn = 1 << draw_flag_drawn;
constexpr u16 cx = 0x300, cy = 0x200;

struct Crusher : BlockFixture {
    void SetUp() override {
        BlockFixture::SetUp();
        routine_table(vertical_crusher_routines,
                      {entry::vertical_crusher_init.addr, entry::vertical_crusher_main.addr,
                       entry::vertical_crusher_stretch.addr, entry::vertical_crusher_follow.addr,
                       entry::vertical_crusher_fixed.addr});
        // Kinds 0 switch, 1 still, 2 timed, 3 wait (then timed as 4), 4 timed.
        routine_table(vertical_crusher_kinds,
                      {entry::vertical_crusher_switch.addr, entry::vertical_crusher_set_y.addr,
                       entry::vertical_crusher_cycle.addr, entry::vertical_crusher_wait.addr,
                       entry::vertical_crusher_cycle.addr});
        // Variant $80 -> switch 5, variant $00; $81 -> switch 2, variant $20.
        set_rom_bytes(vertical_crusher_switch_table, {5, 0x00, 2, 0x20});
        // Main block, stretching part -$20, harmful part +$30 (frame 1), fixed part -$30.
        set_rom_bytes(vertical_crusher_part_table,
                      {2, 0x00, 0, 4, 0xE0, 3, 6, 0x30, 1, 8, 0xD0, 2});
        set_rom_words(vertical_crusher_distance_table, {0x3800, 0x1000, 0x2000, 0x2000, 0x2000});
        set_rom_bytes(vertical_crusher_shape_table, {0x20, 4, 0x30, 5, 0x18, 6});
        routine_table(horizontal_crusher_routines,
                      {entry::horizontal_crusher_init.addr, entry::horizontal_crusher_main.addr,
                       entry::horizontal_crusher_frame.addr, entry::horizontal_crusher_follow.addr,
                       entry::horizontal_crusher_fixed.addr});
        routine_table(horizontal_crusher_moves,
                      {entry::horizontal_crusher_cycle.addr, entry::horizontal_crusher_cycle.addr});
        set_rom_bytes(horizontal_crusher_part_table,
                      {2, 0x00, 0, 4, 0x20, 3, 6, 0xF0, 1, 8, 0x40, 2});
        set_rom_words(horizontal_crusher_distance_table, {0x3000, 0x1000, 0x2000});
        set_ram16(scrl, 0x280);
        player(0x100, 0x100);
    }
    static u32 place(u8 id, u8 variant, u32 s = slot) {
        const u32 o = make_obj(s, id);
        set_ram16(o + obj_x, cx);
        set_ram16(o + obj_y, cy);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static kit::Routine main_of(u32 o) {
        return ram8(o) == obj_id_vertical_crusher ? entry::obj_vertical_crusher
                                                  : entry::obj_horizontal_crusher;
    }
    // One frame of the object loop over the slots from `o` while they hold its type.
    static void frame(u32 o, bool was_drawn = true) {
        const u8 id = ram8(o);
        for (u32 a = o; a < obj_table_end && ram8(a) == id; a += obj_record_size) {
            if (ram8(a + obj_routine) != 0)
                set_ram8(a + obj_draw_flags,
                         (ram8(a + obj_draw_flags) & 0x7F) | (was_drawn ? drawn : 0));
            run(a, main_of(a));
        }
    }
};

// Four parts from the table: routines, offsets, the harmful part's width and touch
// type, draw level 3 on the last, the main block's shape; kind 0 starts fully out.
TEST_F(Crusher, VerticalParts) {
    const u32 m = place(obj_id_vertical_crusher, 0x10);
    frame(m);
    const u32 p1 = m + 0x40, p2 = m + 0x80, p3 = m + 0xC0;
    EXPECT_EQ(ram8(m + obj_routine), 2u);
    EXPECT_EQ(ram8(p1 + obj_routine), 4u);
    EXPECT_EQ(ram8(p2 + obj_routine), 6u);
    EXPECT_EQ(ram8(p3 + obj_routine), 8u);
    EXPECT_EQ(ram16(m + crusher_offset), 0x3800u);
    EXPECT_EQ(ram16(m + obj_y), cy + 0x38u);
    EXPECT_EQ(ram16(crusher_y), cy + 0x38u);
    EXPECT_EQ(ram8(m + obj_draw_width), 0x30u);   // shape entry 1
    EXPECT_EQ(ram8(m + obj_map_frame), 5u);
    EXPECT_EQ(ram8(p2 + obj_draw_width), 0x38u);
    EXPECT_EQ(ram8(p2 + obj_touch_type), vertical_crusher_harm);
    EXPECT_EQ(ram8(p1 + obj_touch_type), 0u);
    EXPECT_EQ(ram8(p3 + obj_draw_level), 3u);
    EXPECT_EQ(ram8(p2 + obj_draw_level), 4u);
    EXPECT_EQ(ram16(p2 + crusher_base), cy + 0x30u);
    EXPECT_EQ(ram16(p2 + obj_y), cy + 0x30u + 0x38u);   // following
    EXPECT_EQ(ram16(p3 + obj_y), cy - 0x30u);           // fixed
    EXPECT_EQ(ram8(p1 + obj_half_height), 0x80u);
    EXPECT_EQ(ram8(p1 + obj_map_frame), (0x38 >> 5) + 3u);
    for (u32 p : {m, p1, p2, p3}) {
        EXPECT_EQ(ram32(p + crusher_parent) & 0xFFFFFF, m);
        EXPECT_EQ(ram16(p + obj_x), cx);
        EXPECT_EQ(ram16(p + crusher_distance), 0x3800u);
    }
    EXPECT_EQ(queued(4) + queued(3), 4u);
}

// Variant $81 becomes $20 watching switch 2: the frame-1 part is dropped (the fixed part
// takes its slot, draw level 3 not applied). With no free slot the block stands alone.
TEST_F(Crusher, VerticalReplacedVariantAndDrop) {
    const u32 m = place(obj_id_vertical_crusher, 0x81);
    frame(m);
    EXPECT_EQ(ram8(m + obj_variant), 0x20u);
    EXPECT_EQ(ram8(m + crusher_switch), 2u);
    EXPECT_EQ(ram8(m + 0x40 + obj_routine), 4u);
    EXPECT_EQ(ram8(m + 0x80 + obj_routine), 8u);
    EXPECT_EQ(ram8(m + 0x80 + obj_touch_type), 0u);
    EXPECT_EQ(ram8(m + 0x80 + obj_draw_level), 3u);   // all four entries consumed
    EXPECT_EQ(ram8(m + 0xC0), 0u);
    EXPECT_EQ(ram8(m + obj_map_frame), 6u);   // shape entry 2

    SetUp();
    fill_dynamic_slots({slot});
    const u32 s = place(obj_id_vertical_crusher, 0x01);
    frame(s);
    EXPECT_EQ(ram8(s + obj_routine), 2u);
    EXPECT_EQ(ram8(s + obj_draw_level), 4u);
    EXPECT_EQ(ram8(s + obj_draw_width), 0x20u);
}

// Switch kind, flag clear, from rest: offsets 0, $70, $150, $2A0, $460, ... then snapped
// to the distance with $BD once when drawn; flag set: back at $80 per frame with $C7 on
// frames with fcnt & $F = 0, ending at 0 on the borrowing frame.
TEST_F(Crusher, VerticalSwitchKind) {
    const u32 m = place(obj_id_vertical_crusher, 0x80);   // switch 5, kind 0
    frame(m);
    set_ram16(m + crusher_offset, 0);
    set_ram16(m + crusher_distance, 0x0A00);
    std::vector<u16> offs;
    std::vector<int> sounds;
    for (int f = 0; f < 8; ++f) {
        set_ram8(snd_queue_b, 0);
        frame(m);
        offs.push_back(ram16(m + crusher_offset));
        if (ram8(snd_queue_b) == sound_crusher_arrive) sounds.push_back(f);
    }
    EXPECT_EQ(offs, (std::vector<u16>{0, 0x70, 0x150, 0x2A0, 0x460, 0x690, 0x930, 0x0A00}));
    EXPECT_EQ(sounds, std::vector<int>{7});
    EXPECT_EQ(ram16(m + obj_yvel), 0u);
    EXPECT_EQ(ram16(m + obj_y), cy + 0x0Au);
    // Back from $A40 with the flag set: $9C0, ..., $40, then 0 on the borrow.
    set_ram16(m + crusher_offset, 0x0A40);
    set_ram8(switch_flags + 5, 1);
    int back_sounds = 0, frames = 0;
    while (ram16(m + crusher_offset) != 0 && frames < 40) {
        set_ram8(fcnt_low_byte, static_cast<u8>(frames));
        set_ram8(snd_queue_b, 0);
        frame(m);
        if (ram8(snd_queue_b) == sound_crusher_back) ++back_sounds;
        ++frames;
    }
    EXPECT_EQ(frames, 0x15);     // $14 subtractions of $80 and the borrowing one
    EXPECT_EQ(back_sounds, 2);   // fcnt 0 and $10
    // Arrival sound only when drawn in the previous frame.
    set_ram8(switch_flags + 5, 0);
    set_ram16(m + crusher_offset, 0x09F0);
    set_ram16(m + obj_yvel, 0x100);
    set_ram8(snd_queue_b, 0);
    frame(m, false);
    EXPECT_EQ(ram16(m + crusher_offset), 0x0A00u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
}

// A push block resting on it (crusher_y negative) jams the switch crusher at $10xx;
// a player standing on the block dies below $10 and survives at exactly $10.
TEST_F(Crusher, VerticalJamAndCrush) {
    const u32 m = place(obj_id_vertical_crusher, 0x80);
    frame(m);
    set_ram8(switch_flags + 5, 1);
    set_ram16(m + crusher_offset, 0x1040);
    set_ram16(crusher_y, 0x8000);
    frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0x1040u);
    EXPECT_EQ(ram16(crusher_y), cy + 0x10u);   // rewritten by this frame
    // Standing on it at $10: no kill.
    auto stand = [&] {
        player(cx, ram16(m + obj_y) - 0x0D - 0x13);
        set_ram8(obj0 + obj_status, 1 << player_status_on_object);
        set_ram8(m + obj_status, 1 << status_player_standing);
        set_ram8(m + obj_routine2, 2);
    };
    stand();
    set_ram16(crusher_y, 0x8000);
    frame(m);
    EXPECT_TRUE(recorder.calls_to(entry::player_kill.addr).empty());
    set_ram16(crusher_y, 0);   // not jammed: moves back to $FC0
    stand();
    frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0x0FC0u);
    const auto kills = recorder.calls_to(entry::player_kill.addr);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].a0, obj0);
    EXPECT_EQ(kills[0].a2, m);
    EXPECT_EQ(areg(0), m + 0xC0);   // the loop went on with the last part
}

// Timed kind: arrival, then exactly 60 frames still, then back; at 0 out again. The
// still kind never moves. The waiting kind turns into kind + 1 at distance $8F, not $90.
TEST_F(Crusher, VerticalTimedStillAndWaiting) {
    const u32 m = place(obj_id_vertical_crusher, 0x02);
    frame(m);
    set_ram16(m + crusher_distance, 0x70);
    frame(m);   // arrival: 0 + $70 (the init frame added yvel 0)
    EXPECT_EQ(ram16(m + crusher_phase), 1u);
    int still = 0;
    while (ram16(m + crusher_offset) == 0x70 && still < 100) {
        frame(m);
        ++still;
    }
    EXPECT_EQ(still, 61);   // 60 holding frames, then the first step back
    frame(m);               // $70 - $80 borrows: 0, phase 0
    EXPECT_EQ(ram16(m + crusher_offset), 0u);
    EXPECT_EQ(ram16(m + crusher_phase), 0u);

    SetUp();
    const u32 s = place(obj_id_vertical_crusher, 0x01);
    for (int f = 0; f < 5; ++f) frame(s);
    EXPECT_EQ(ram16(s + obj_y), cy);

    for (u16 d : {u16(0x8F), u16(0x90)}) {
        SetUp();
        const u32 w = place(obj_id_vertical_crusher, 0x03);
        player(cx - d, 0x100);
        frame(w);
        EXPECT_EQ(ram8(w + obj_variant), d == 0x8F ? 0x04u : 0x03u) << std::hex << d;
        player(cx + d, 0x100);
        frame(w);
        EXPECT_EQ(ram8(w + obj_variant) >= 0x04, d == 0x8F) << std::hex << d;
    }
}

// Horizontal: offsets 0, $70, $150, $2A0, ... snapped to the distance, 60 frames held,
// back at $80, and out again on the frame after reaching 0; parts follow in x only and
// the frame-changing part shows ((pixels + $10) >> 5) + 3; all despawn by the origin.
TEST_F(Crusher, HorizontalCycleAndParts) {
    const u32 m = place(obj_id_horizontal_crusher, 0x01);   // distance $1000
    frame(m);
    const u32 p1 = m + 0x40, p2 = m + 0x80, p3 = m + 0xC0;
    EXPECT_EQ(ram8(m + obj_draw_width), 0x10u);
    EXPECT_EQ(ram8(p1 + obj_draw_width), 0x20u);
    EXPECT_EQ(ram8(p2 + obj_touch_type), horizontal_crusher_harm);
    EXPECT_EQ(ram8(p3 + obj_draw_level), 3u);
    EXPECT_EQ(ram16(p1 + crusher_base), cx + 0x20u);
    EXPECT_EQ(ram16(p2 + crusher_origin_x), cx);
    std::vector<u16> offs;
    for (int f = 0; f < 6; ++f) {
        frame(m);
        offs.push_back(ram16(m + crusher_offset));
    }
    EXPECT_EQ(offs, (std::vector<u16>{0x70, 0x150, 0x2A0, 0x460, 0x690, 0x930}));
    for (int f = 0; f < 3; ++f) frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0x1000u);
    EXPECT_EQ(ram16(m + obj_x), cx - 0x10u);
    EXPECT_EQ(ram16(p2 + obj_x), cx - 0x10u - 0x10u);   // following part
    EXPECT_EQ(ram16(p3 + obj_x), cx + 0x40u);           // fixed part
    EXPECT_EQ(ram8(p1 + obj_map_frame), ((0x10 + 0x10) >> 5) + 3u);
    EXPECT_EQ(ram16(p1 + obj_y), cy);
    int held = 0;
    while (ram16(m + crusher_offset) == 0x1000 && held < 100) {
        frame(m);
        ++held;
    }
    EXPECT_EQ(held, 61);
    for (int f = 0; f < 0x1F; ++f) frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0u);   // $F80 - 31 x $80: no borrow yet
    EXPECT_EQ(ram16(m + crusher_phase), 1u);
    frame(m);
    EXPECT_EQ(ram16(m + crusher_phase), 0u);   // the borrow
    frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0u);   // xvel 0: the first step out adds 0
    frame(m);
    EXPECT_EQ(ram16(m + crusher_offset), 0x70u);
    // A part that moved is judged by the origin: origin $300 stays with the camera at
    // $280 though the part is placed beyond the range.
    set_ram16(p3 + obj_x, 0x700);
    frame(m);
    EXPECT_EQ(ram8(p3), obj_id_horizontal_crusher);
    set_ram16(scrl, 0x700);
    frame(m);
    EXPECT_EQ(ram8(m), 0u);
}

// A player standing on the horizontal main block moves with it by its x change.
TEST_F(Crusher, HorizontalCarriesTheStandingPlayer) {
    const u32 m = place(obj_id_horizontal_crusher, 0x00);
    frame(m);
    for (int f = 0; f < 5; ++f) frame(m);
    const u16 before = ram16(m + obj_x);
    player(before, cy - 0x20 - 0x13);
    set_ram8(obj0 + obj_status, 1 << player_status_on_object);
    set_ram8(m + obj_status, 1 << status_player_standing);
    set_ram8(m + obj_routine2, 2);
    frame(m);
    const u16 moved = before - ram16(m + obj_x);
    EXPECT_GT(moved, 0u);
    EXPECT_EQ(ram16(obj0 + obj_x), u16(before - moved));
}

}   // namespace

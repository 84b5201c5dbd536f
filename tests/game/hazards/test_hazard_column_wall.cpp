// Hazard column and advancing hazard wall, run slot by slot as the object loop would:
// the column's pieces and their set-up, its flight and end with the launcher's animation,
// the body's pictures; the wall's trigger, advance, exact stop, the freeze while the
// player is hurt, its range rules and its part. Also the mended faults: no piece set-up
// past the object table when no slot is free, and no animation write into a slot that
// no longer holds the launcher.
#include <array>

#include "game_ram.h"   // scrl
#include "hazards/advancing_wall.h"
#include "hazards/hazard_column.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "walls_blocks_hazards_fixture.h"

using namespace walls_blocks_hazards_test;

namespace {

constexpr u32 launcher_slot = 38;
constexpr u32 head_slot = 40;
constexpr u16 lx = 0x1000;
constexpr u16 ly = 0x0400;
constexpr std::int16_t speed_a = -0x800;
constexpr std::int16_t speed_b = -0x400;
constexpr u32 scripts = 0x00F700;   // scratch space for the animation scripts

// One-frame scripts: `count` animations, each showing frame `i`, duration 0.
void simple_scripts(u32 table, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u32 at = scripts + (table & 0xFF) + 4 * i;
        set_rom16(table + 2 * i, static_cast<u16>(at - table));
        set_rom8(at, 0);
        set_rom8(at + 1, static_cast<u8>(i));
        set_rom8(at + 2, 0xFF);
    }
}

// Runs every occupied slot from `first` on with its type's main routine, in slot order.
void run_slots(u32 first, u8 id, kit::Routine main) {
    for (u32 s = first; s < obj_slot_count; ++s) {
        const u32 a = obj_slot_addr(s);
        if (ram8(a + obj_id) != id) continue;
        m68k.a[0] = a;
        ObjectsSceneFixture::call(main);
    }
}

// Work RAM just past the object table (the sound driver's state), to see that nothing is
// written there; the second sound request byte, which the column writes, left out.
std::array<u8, 0x40> past_table() {
    std::array<u8, 0x40> out{};
    for (u32 i = 0; i < out.size(); ++i)
        out[i] = obj_table_end + i == snd_queue_b ? 0 : ram8(obj_table_end + i);
    return out;
}
// The whole-pixel y after one obj_move at the speed `vel` from a whole pixel.
u16 moved(int y, int vel) {
    return static_cast<u16>(y + (vel >> 8));
}
void fill_past_table() {
    for (u32 i = 0; i < 0x40; ++i) set_ram8(obj_table_end + i, static_cast<u8>(0xA0 + i));
}
void fill_slots_after(u32 slot) {
    for (u32 s = slot + 1; s < obj_slot_count; ++s) set_ram8(obj_slot_addr(s) + obj_id, 0x70);
}

// ---- Hazard column ----------------------------------------------------------------------------

struct ColumnFixture : WallsBlocksHazardsFixture {
    u32 launcher = 0;
    u32 head = 0;
    void SetUp() override {
        WallsBlocksHazardsFixture::SetUp();
        player(lx, ly - 0x100);
        set_ram16(scrl, lx - 0x80);
        routine_table(hazard_column_routines,
                      {entry::obj_hazard_column_init.addr, entry::obj_hazard_column_move.addr,
                       entry::obj_hazard_column_body.addr, entry::obj_goto_delete_b_00F05A.addr});
        set_rom16(hazard_column_speeds, static_cast<u16>(speed_a));
        set_rom16(hazard_column_speeds + 2, static_cast<u16>(speed_b));
        routine_table(hazard_column_moves,
                      {entry::obj_hazard_column_fall_a.addr, entry::obj_hazard_column_fall_b.addr});
        simple_scripts(launcher_column_anims, 6);
        launcher = make_obj(launcher_slot, obj_id_ball_launcher);
        set_ram16(launcher + obj_x, lx);
        set_ram16(launcher + obj_y, ly);
    }
    // The launcher's part of the firing: a head at its position with its variant.
    void fire(u8 variant) {
        head = make_obj(head_slot, obj_id_hazard_column);
        set_ram16(head + obj_x, lx);
        set_ram16(head + obj_y, ly);
        set_ram8(head + obj_variant, variant);
        set_ram32(head + obj_parent, launcher);
    }
    void frame() { run_slots(head_slot, obj_id_hazard_column, entry::obj_hazard_column); }
    static u32 slot(u32 n) { return obj_slot_addr(n); }
};

TEST_F(ColumnFixture, Variant0SetUp) {
    fire(0);
    set_ram8(snd_queue_b, 0);
    frame();
    const u32 body = slot(head_slot + 1);
    EXPECT_EQ(ram8(snd_queue_b), sound_hazard_column);
    // The head: routine 2, its first move already made at the first start speed.
    EXPECT_EQ(ram8(head + obj_routine), 2u);
    EXPECT_EQ(ram16(head + column_start_y), ly);
    EXPECT_EQ(ram16(head + obj_yvel), static_cast<u16>(speed_a + 0x18));
    EXPECT_EQ(ram16(head + obj_y), moved(ly, speed_a + 0x18));
    EXPECT_EQ(ram32(head + obj_sprite_map), launcher_column_map);
    EXPECT_EQ(ram16(head + obj_tile_base), 0x63A8u);
    EXPECT_EQ(ram8(head + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(head + obj_draw_width), 0x20u);
    EXPECT_EQ(ram8(head + obj_draw_level), 1u);
    EXPECT_EQ(ram8(head + obj_anim_id), 5u);
    EXPECT_EQ(ram8(head + obj_touch_type), 0u);
    // The body, in the next slot, $60 below the head from this frame on; the only harm.
    EXPECT_EQ(ram8(body + obj_id), obj_id_hazard_column);
    EXPECT_EQ(ram8(body + obj_routine), 4u);
    EXPECT_EQ(ram16(body + obj_y), static_cast<u16>(ram16(head + obj_y) + 0x60));
    EXPECT_EQ(ram16(body + column_start_y), ly + 0x60u);
    EXPECT_EQ(ram8(body + obj_touch_type), 0x93u);
    EXPECT_EQ(ram8(body + obj_half_height), 0x80u);
    EXPECT_EQ(ram8(body + obj_draw_flags), 0x14u);
    EXPECT_EQ(ram32(body + obj_parent), head);
    EXPECT_EQ(ram8(body + obj_anim_id), 5u);
    EXPECT_EQ(ram8(slot(head_slot + 2) + obj_id), 0u);   // no third piece
    EXPECT_EQ(queued(1), 2u);
}

TEST_F(ColumnFixture, Variant1SetUp) {
    fire(1);
    frame();
    const u32 body = slot(head_slot + 1);
    const u32 flipped = slot(head_slot + 2);
    const u16 head_start = static_cast<u16>(ly - 0x250);
    EXPECT_EQ(ram8(head + obj_variant), 0u);
    EXPECT_EQ(ram16(head + column_start_y), ly);
    EXPECT_EQ(ram16(head + obj_y), moved(head_start, speed_b + 0x18));
    EXPECT_EQ(ram8(head + obj_anim_id), 2u);
    EXPECT_EQ(ram8(body + obj_anim_id), 2u);
    EXPECT_EQ(ram8(body + obj_variant), 1u);
    // The flipped piece $150 above the launcher, created at routine 2; in a later slot, it
    // runs in this frame's loop too.
    EXPECT_EQ(ram8(flipped + obj_id), obj_id_hazard_column);
    EXPECT_EQ(ram8(flipped + obj_routine), 2u);
    EXPECT_EQ(ram16(flipped + obj_tile_base), 0x73A8u);
    EXPECT_EQ(ram8(flipped + obj_draw_level), 0u);
    EXPECT_EQ(ram8(flipped + obj_variant), 1u);
    EXPECT_EQ(ram8(flipped + obj_anim_id), 2u);
    EXPECT_EQ(ram16(flipped + column_start_y), ly);
    EXPECT_EQ(ram32(flipped + obj_parent), launcher);
    EXPECT_EQ(ram8(flipped + obj_touch_type), 0u);
    // Its own first frame: gravity from a standing start, under a pixel of movement.
    EXPECT_EQ(ram16(flipped + obj_yvel), static_cast<u16>(0x18));
    EXPECT_EQ(ram16(flipped + obj_y), static_cast<u16>(ly - 0x150));
}

// The head ends in the first frame that begins below its start line: routine 6 and the
// launcher's animation 3; the body goes in that frame, the head in the next. The flipped
// piece ends the same way with animation 1.
TEST_F(ColumnFixture, ColumnEndsBelowItsStartLine) {
    fire(0);
    frame();
    const u32 body = slot(head_slot + 1);
    int frames = 1;
    while (ram8(head + obj_routine) == 2 && frames < 400) {
        const u16 y_before = ram16(head + obj_y);
        frame();
        ++frames;
        if (ram8(head + obj_routine) == 6) {
            EXPECT_GT(y_before, ly);   // the test saw y below the line before the move
            EXPECT_EQ(ram8(launcher + obj_anim_id), 3u);
            EXPECT_EQ(ram8(body + obj_id), 0u);
            EXPECT_EQ(ram8(head + obj_id), obj_id_hazard_column);
            EXPECT_NE(ram16(head + obj_y), y_before);   // it still moved
        } else {
            EXPECT_LE(y_before, ly);
            EXPECT_EQ(ram8(body + obj_id), obj_id_hazard_column);
            EXPECT_EQ(ram8(launcher + obj_anim_id), 0u);
        }
    }
    ASSERT_EQ(ram8(head + obj_routine), 6u);
    frame();
    EXPECT_EQ(ram8(head + obj_id), 0u);
}

TEST_F(ColumnFixture, FlippedPieceGivesAnimationOne) {
    fire(1);
    frame();
    const u32 flipped = slot(head_slot + 2);
    // Only the flipped piece: the head and body are kept out of the way.
    set_ram8(head + obj_id, 0);
    set_ram8(slot(head_slot + 1) + obj_id, 0);
    for (int i = 0; i < 400 && ram8(flipped + obj_routine) == 2; ++i) frame();
    EXPECT_EQ(ram8(flipped + obj_routine), 6u);
    EXPECT_EQ(ram8(launcher + obj_anim_id), 1u);
    frame();
    EXPECT_EQ(ram8(flipped + obj_id), 0u);
}

// The body's base frame by the head's height above the start line; it alternates with
// the next frame every 8 frames, and its first frame shows the second step.
TEST_F(ColumnFixture, BodyPictures) {
    struct Case {
        int height;
        u8 base;
    };
    for (const Case c : {Case{0x81, 0x0E}, Case{0x80, 0x08}, Case{0x40, 0x08}, Case{0x3F, 0x0B},
                         Case{-0x20, 0x0B}}) {
        SCOPED_TRACE(c.height);
        SetUp();
        fire(0);
        frame();
        const u32 body = slot(head_slot + 1);
        set_ram8(body + obj_anim_timer, 0);
        set_ram8(body + obj_anim_step, 0);
        set_ram16(head + obj_y, static_cast<u16>(ly - c.height));
        std::vector<u8> frames;
        for (int i = 0; i < 17; ++i) {
            m68k.a[0] = body;
            call(entry::obj_hazard_column);
            frames.push_back(ram8(body + obj_map_frame));
            EXPECT_EQ(ram16(body + obj_y), static_cast<u16>(ly - c.height + 0x60));
        }
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(frames[i], c.base + (i < 8 || i >= 16 ? 1 : 0)) << "frame " << i;
    }
}

// Pieces are queued even in the frame in which they delete themselves; out of range
// deletes (respawn_flags untouched); the hook ends the test.
TEST_F(ColumnFixture, RangeAndDeletedPiecesQueued) {
    fire(0);
    frame();
    const u32 body = slot(head_slot + 1);
    set_ram8(head + obj_routine, 6);
    const u16 before = queued(0);
    m68k.a[0] = body;
    call(entry::obj_hazard_column);
    EXPECT_EQ(ram8(body + obj_id), 0u);
    EXPECT_EQ(queued(0), before + 1u);   // the cleared record's level, 0
    set_ram8(head + obj_routine, 2);
    set_ram16(scrl, lx + 0x300);
    hook_skip_point = 0x00EFAE;
    frame();
    EXPECT_EQ(ram8(head + obj_id), obj_id_hazard_column);
    hook_skip_point = 0;
    frame();
    EXPECT_EQ(ram8(head + obj_id), 0u);
}

// No free slot: the head sets itself up and flies, but no body or flipped piece is set
// up anywhere, least of all past the object table.
TEST_F(ColumnFixture, NoFreeSlotWritesNothingPastTheTable) {
    for (const u8 variant : {u8{0}, u8{1}}) {
        SCOPED_TRACE(int{variant});
        SetUp();
        fire(variant);
        fill_slots_after(head_slot);
        fill_past_table();
        const auto before = past_table();
        set_ram8(snd_queue_b, 0);
        frame();
        EXPECT_EQ(past_table(), before);
        EXPECT_EQ(ram8(head + obj_routine), 2u);
        EXPECT_EQ(ram8(head + obj_variant), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_hazard_column);
        EXPECT_EQ(ram8(slot(head_slot + 1) + obj_routine), 0u);
    }
}

// The end's write reaches the launcher only while its slot still holds one.
TEST_F(ColumnFixture, LauncherWriteOnlyToALauncher) {
    struct Case {
        const char* name;
        u8 id_in_slot;
        bool written;
    };
    for (const Case c : {Case{"launcher", obj_id_ball_launcher, true}, Case{"freed", 0, false},
                         Case{"reused", 0x22, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        fire(0);
        frame();
        set_ram8(launcher + obj_id, c.id_in_slot);
        set_ram8(launcher + obj_anim_id, 0x55);
        set_ram16(head + obj_y, ly + 1);
        m68k.a[0] = head;
        call(entry::obj_hazard_column_fall_a);
        EXPECT_EQ(ram8(head + obj_routine), 6u);
        EXPECT_EQ(ram8(launcher + obj_anim_id), c.written ? 3u : 0x55u);
    }
}

// ---- Advancing hazard wall --------------------------------------------------------------------

constexpr u32 wall_slot = 50;

struct WallFixture : WallsBlocksHazardsFixture {
    u32 w = 0;
    void SetUp() override {
        WallsBlocksHazardsFixture::SetUp();
        routine_table(adv_wall_routines, {entry::obj_advancing_hazard_wall_init.addr,
                                          entry::obj_advancing_hazard_wall_update.addr,
                                          entry::obj_advancing_hazard_wall_watch.addr,
                                          entry::obj_advancing_hazard_wall_part.addr,
                                          entry::obj_goto_delete_b_00F1B4.addr});
        simple_scripts(adv_wall_anims, 1);
        w = make_obj(wall_slot, obj_id_advancing_wall);
        place(0x0600);
        player(0x0400, 0x0300);   // far away
        set_ram16(scrl, 0x0500);
    }
    void place(u16 x, u16 fraction = 0) {
        set_ram16(w + obj_x, x);
        set_ram16(w + obj_x + 2, fraction);
        set_ram16(w + obj_y, 0x0300);
    }
    void frame() { run_slots(wall_slot, obj_id_advancing_wall, entry::obj_advancing_hazard_wall); }
    void player_at(int dx, int dy) {
        set_ram16(obj0 + obj_x, static_cast<u16>(ram16(w + obj_x) + dx));
        set_ram16(obj0 + obj_y, static_cast<u16>(0x0300 + dy));
    }
    u32 part() const { return obj_slot_addr(wall_slot + 1); }
};

TEST_F(WallFixture, SetUpAndPart) {
    frame();
    EXPECT_EQ(ram8(w + obj_routine), 4u);
    EXPECT_EQ(ram32(w + obj_sprite_map), adv_wall_map);
    EXPECT_EQ(ram16(w + obj_tile_base), 0x63A8u);
    EXPECT_EQ(ram8(w + obj_draw_width), 0x50u);
    EXPECT_EQ(ram8(w + obj_touch_type), 0x94u);
    EXPECT_EQ(ram32(w + obj_parent), w);
    EXPECT_EQ(ram8(part() + obj_id), obj_id_advancing_wall);
    EXPECT_EQ(ram8(part() + obj_routine), 6u);
    EXPECT_EQ(ram8(part() + obj_map_frame), 4u);
    EXPECT_EQ(ram8(part() + obj_touch_type), 0x94u);
    EXPECT_EQ(ram32(part() + obj_parent), w);
    EXPECT_EQ(ram16(part() + obj_x), 0x0600u - 0x80);
    EXPECT_EQ(ram16(part() + obj_y), 0x0300u);
    EXPECT_EQ(queued(1), 2u);
}

// Near and staying near keeps it waiting; it starts in the first frame after the player
// left the box, on either side, and moves in that frame.
TEST_F(WallFixture, TriggerOnLeavingTheBox) {
    struct Case {
        const char* name;
        int near_dx, near_dy, far_dx, far_dy;
    };
    for (const Case c :
         {Case{"leaves right", 0xBF, 0, 0xC0, 0}, Case{"leaves left", -0xBF, 0, -0xC0, 0},
          Case{"leaves up", 0x60, -0x5F, 0x60, -0x60},
          Case{"leaves down", 0x60, 0x5F, 0x60, 0x60}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        frame();
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(ram8(w + adv_wall_near), 0u);   // never near: waiting
        player_at(c.near_dx, c.near_dy);
        for (int i = 0; i < 3; ++i) {
            frame();
            EXPECT_EQ(ram8(w + adv_wall_near), 1u);
            EXPECT_EQ(ram8(w + obj_routine), 4u);
            EXPECT_EQ(ram16(w + obj_x), 0x0600u);
        }
        player_at(c.far_dx, c.far_dy);
        frame();
        EXPECT_EQ(ram8(w + obj_routine), 2u);
        EXPECT_EQ(ram16(w + obj_xvel), 0x180u);
        EXPECT_EQ(ram32(w + obj_x), 0x06018000u);
        EXPECT_EQ(ram16(part() + obj_x), 0x0601u - 0x80);
    }
}

// The stop is an exact comparison with $6A0 before the move: from $69E.8 it stops, from
// $69E.0 it skips $6A0 and goes on. The player being hurt freezes it.
TEST_F(WallFixture, ExactStopAndFreeze) {
    for (const u16 fraction : {u16{0x8000}, u16{0}}) {
        SCOPED_TRACE(fraction);
        SetUp();
        place(0x069E, fraction);
        frame();
        player_at(0x40, -0x50);   // near, clear of the solid box
        frame();
        player_at(0x40, -0x70);
        frame();   // starts: $69E + 1.5
        frame();   // + 1.5 again
        for (int i = 0; i < 4; ++i) frame();
        if (fraction == 0x8000) {
            EXPECT_EQ(ram16(w + obj_x), 0x06A0u);
            EXPECT_EQ(ram16(w + obj_xvel), 0u);
            EXPECT_EQ(ram8(w + adv_wall_near), 0u);
            EXPECT_EQ(ram8(w + obj_routine), 2u);
        } else {
            EXPECT_GT(ram16(w + obj_x), 0x06A0u);
            EXPECT_EQ(ram16(w + obj_xvel), 0x180u);
        }
    }
    SetUp();
    frame();
    player_at(0x40, -0x50);
    frame();
    player_at(0x40, -0x70);
    frame();
    const u32 x = ram32(w + obj_x);
    for (const u8 routine : {u8{4}, u8{6}, u8{8}}) {
        set_ram8(obj0 + obj_routine, routine);
        frame();
        EXPECT_EQ(ram32(w + obj_x), x) << int{routine};
    }
    set_ram8(obj0 + obj_routine, 2);
    frame();
    EXPECT_EQ(ram32(w + obj_x), x + 0x18000u);
}

// Unmarked and out of range: the layout entry is given back and routine 8 set (drawn this
// frame), the part goes in the same frame and the wall in the next. Marked, it stays.
TEST_F(WallFixture, RangeRules) {
    frame();
    set_ram8(w + obj_respawn_slot, 9);
    set_ram8(respawn_flags + 2 + 9, 0x85);
    set_ram16(scrl, 0x0600 + 0x300);
    set_ram8(w + adv_wall_near, 1);
    frame();   // marked, with the player away: it starts, and stays in play
    EXPECT_EQ(ram8(w + obj_routine), 2u);
    EXPECT_EQ(ram8(respawn_flags + 2 + 9), 0x85u);
    set_ram8(w + adv_wall_near, 0);
    hook_skip_point = 0x00F178;
    frame();
    EXPECT_EQ(ram8(w + obj_routine), 2u);
    hook_skip_point = 0;
    const u16 before = queued(1);
    frame();
    EXPECT_EQ(ram8(w + obj_routine), 8u);
    EXPECT_EQ(ram8(respawn_flags + 2 + 9), 0x05u);
    EXPECT_EQ(queued(1), before + 1u);   // the wall; the part deleted itself
    EXPECT_EQ(ram8(part() + obj_id), 0u);
    frame();
    EXPECT_EQ(ram8(w + obj_id), 0u);
}

// No free slot for the part: nothing is written past the table and the wall still works.
TEST_F(WallFixture, NoFreeSlotWritesNothingPastTheTable) {
    fill_slots_after(wall_slot);
    fill_past_table();
    const auto before = past_table();
    frame();
    EXPECT_EQ(past_table(), before);
    EXPECT_EQ(ram8(w + obj_routine), 4u);
    EXPECT_EQ(ram8(w + obj_map_frame), 0u);
    player_at(0x40, -0x50);
    frame();
    player_at(0x40, -0x70);
    frame();
    EXPECT_EQ(ram8(w + obj_routine), 2u);
    EXPECT_EQ(ram16(w + obj_xvel), 0x180u);
}

}   // namespace

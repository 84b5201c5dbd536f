// Checkpoint: the save and the restore of the level state (clock, rings, split line by
// zone, the locked left limit), and the post: its trigger window, the numbers that make
// it count as passed, the locks, a full object table, and the circling sprite.
#include "camera/camera.h"
#include "game_ram.h"   // rings, camera_block, scrl, zone
#include "items/rewards.h"
#include "level/hud.h"
#include "level/level.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace objects_jsr_test;

namespace {

constexpr u32 post_slot = 40;
constexpr u16 post_x = 0x1200;
constexpr u16 post_y = 0x0300;
constexpr u32 respawn_number = 5;   // the post's respawn_slot

// The level state that a save copies, one distinct value each.
void fill_level_state() {
    set_ram16(rings, 42);
    set_ram8(ring_life_flags, 0x02);
    set_ram8(event_routine, 6);
    set_ram16(bound_bottom, 0x0520);
    set_ram16(bound_target_bottom, 0x0300);
    const u16 cam[8] = {0x1160, 0x0280, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
    for (u32 k = 0; k < 8; ++k) {
        set_ram16(camera_block + 4 * k, cam[k]);
        set_ram16(camera_block + 4 * k + 2, 0xAB00 + k);   // fraction words
    }
    set_ram16(split_mean_height, 0x0410);
    set_ram8(split_flags, 3);
    set_ram8(split_active, 1);
}

struct Checkpoint : objects_jsr_test::ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        routine_table(checkpoint_routines,
                      {entry::obj_checkpoint_init.addr, entry::obj_checkpoint_watch.addr,
                       entry::game_shared_rts_016F92.addr, entry::obj_checkpoint_spin.addr});
        set_ram16(scrl, post_x - 0xA0);
        make_obj(0, obj_id_player);
    }
    u32 post(u8 variant) {
        const u32 o = make_obj(post_slot, obj_id_checkpoint);
        set_ram16(o + obj_x, post_x);
        set_ram16(o + obj_y, post_y);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_respawn_slot, respawn_number);
        set_ram8(respawn_bytes + respawn_number, 0x80);   // placed
        return o;
    }
    void player_at(int dx, int dy) {
        set_ram16(player_x, static_cast<u16>(post_x + dx));
        set_ram16(player_y, static_cast<u16>(post_y + dy));
    }
    void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_checkpoint);
    }
};

// A save copies every field; a restore gives them back with no rings, the clock one
// second back at 59 frames, both bottom limits equal and the fraction words untouched.
TEST_F(Checkpoint, SaveThenRestore) {
    fill_level_state();
    set_ram32(level_time, 0x00022300);   // 2:35
    const u32 o = post(0x03);
    m68k.a[0] = o;
    m68k.d[0] = 0x11111111;
    call(entry::checkpoint_save);
    EXPECT_EQ(m68k.d[0], 0x11111111u);
    EXPECT_EQ(ram8(checkpoint_number), 3u);
    EXPECT_EQ(ram8(checkpoint_saved_number), 3u);
    EXPECT_EQ(ram16(checkpoint_x), post_x);
    EXPECT_EQ(ram16(checkpoint_y), post_y);
    EXPECT_EQ(ram16(checkpoint_rings), 42u);
    EXPECT_EQ(ram8(checkpoint_ring_life_flags), 2u);
    EXPECT_EQ(ram32(checkpoint_time), 0x00022300u);
    EXPECT_EQ(ram8(checkpoint_event_routine), 6u);
    EXPECT_EQ(ram16(checkpoint_bound_bottom), 0x0520u);
    EXPECT_EQ(ram16(checkpoint_camera_x), 0x1160u);
    EXPECT_EQ(ram16(checkpoint_bg3_y), 0x6666u);
    EXPECT_EQ(ram16(checkpoint_split_mean), 0x0410u);
    EXPECT_EQ(ram8(checkpoint_split_flags), 3u);
    EXPECT_EQ(ram8(checkpoint_split_active), 1u);

    // A death: the level runs on and reloads; the restore brings the saved state back.
    set_ram16(rings, 7);
    set_ram8(ring_life_flags, 0);
    set_ram8(event_routine, 0);
    set_ram32(level_time, 0x00050000);
    set_ram16(bound_bottom, 0x0100);
    set_ram16(bound_target_bottom, 0x0100);
    for (u32 k = 0; k < 8; ++k) set_ram16(camera_block + 4 * k, 0);
    set_ram8(checkpoint_number, 0x7F);
    set_ram8(zone, 2);
    m68k.d[0] = 0x11111111;
    call(entry::checkpoint_restore);
    EXPECT_EQ(m68k.d[0], 0x11111111u);   // no left limit: D0 untouched
    EXPECT_EQ(ram8(checkpoint_number), 3u);
    EXPECT_EQ(ram16(player_x), post_x);
    EXPECT_EQ(ram16(player_y), post_y);
    EXPECT_EQ(ram16(rings), 0u);
    EXPECT_EQ(ram8(ring_life_flags), 0u);
    EXPECT_EQ(ram16(checkpoint_rings), 42u);   // the saved copies stay
    EXPECT_EQ(ram8(checkpoint_ring_life_flags), 2u);
    EXPECT_EQ(ram32(level_time), 0x0002223Bu);   // 2:34 and 59 frames
    EXPECT_EQ(ram8(event_routine), 6u);
    EXPECT_EQ(ram16(bound_bottom), 0x0520u);
    EXPECT_EQ(ram16(bound_target_bottom), 0x0520u);
    const u16 cam[8] = {0x1160, 0x0280, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
    for (u32 k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ram16(camera_block + 4 * k), cam[k]);
        EXPECT_EQ(ram16(camera_block + 4 * k + 2), 0xAB00 + k);
    }
}

// The clock after a restore, and the split line by zone: zone 1 restores the mean height,
// the flags and the on-screen flag; every other zone only the flags.
TEST_F(Checkpoint, RestoreClockAndSplitLineByZone) {
    struct Case {
        const char* name;
        u8 zone;
        u32 saved_time, restored_time;
        u16 mean;
        u8 active;
    } cases[] = {
        {"1:00 and 17 frames, zone 1", 1, 0x00010011, 0x0001FF3B, 0x0410, 1},
        {"2:35, zone 0", 0, 0x00022300, 0x0002223B, 0x0777, 0},
        {"0:00, zone 3", 3, 0x00000000, 0x0000FF3B, 0x0777, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram32(checkpoint_time, c.saved_time);
        set_ram8(checkpoint_saved_number, 1);
        set_ram16(checkpoint_split_mean, 0x0410);
        set_ram8(checkpoint_split_flags, 3);
        set_ram8(checkpoint_split_active, 1);
        set_ram16(split_mean_height, 0x0777);
        set_ram8(split_flags, 0);
        set_ram8(split_active, 0);
        set_ram8(zone, c.zone);
        call(entry::checkpoint_restore);
        EXPECT_EQ(ram32(level_time), c.restored_time);
        EXPECT_EQ(ram16(split_mean_height), c.mean);
        EXPECT_EQ(ram8(split_flags), 3u);
        EXPECT_EQ(ram8(split_active), c.active);
    }
}

// Number bit 7 locks the left limit 160 pixels left of the checkpoint, wrapping below
// 160; without it the limit stays.
TEST_F(Checkpoint, RestoreLocksTheLeftLimit) {
    struct Case {
        u8 number;
        u16 x, bound_left_after;
    } cases[] = {{0x81, 0x1000, 0x0F60}, {0x82, 0x0064, 0xFFC4}, {0x01, 0x1000, 0x0123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.number << " " << c.x);
        SetUp();
        set_ram8(checkpoint_saved_number, c.number);
        set_ram16(checkpoint_x, c.x);
        set_ram16(bound_left, 0x0123);
        m68k.d[0] = 0xABCD0000;
        call(entry::checkpoint_restore);
        EXPECT_EQ(ram16(bound_left), c.bound_left_after);
        if (c.number & 0x80) {
            EXPECT_EQ(m68k.d[0], 0xABCD0000u | c.bound_left_after);
        }
    }
}

// The trigger window: x from 8 left to 7 right of the post, y from 64 above to 39 below.
TEST_F(Checkpoint, TriggerWindowEdges) {
    struct Case {
        int dx, dy;
        bool passes;
    } cases[] = {{-8, 0, true}, {7, 0, true},   {8, 0, false},   {-9, 0, false},  {0, -64, true},
                 {0, 39, true}, {0, 40, false}, {0, -65, false}, {-8, -64, true}, {7, 39, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        SetUp();
        const u32 o = post(0x02);
        run(o);   // set-up, then the first watch in the same frame
        player_at(c.dx, c.dy);
        run(o);
        EXPECT_EQ(ram8(o + obj_routine), c.passes ? 4u : 2u);
        EXPECT_EQ(ram8(checkpoint_number), c.passes ? 2u : 0u);
        EXPECT_EQ(ram8(snd_queue_b), c.passes ? sound_checkpoint : 0u);
        EXPECT_EQ(ram8(o + obj_map_frame), c.passes ? 1u : 0u);
        EXPECT_EQ(ram8(respawn_bytes + respawn_number), c.passes ? 0x01u : 0x00u);
    }
}

// Passing makes the circling sprite in the first free dynamic slot; it circles 12 pixels
// around a point 24 pixels above the post for 33 frames and stops where it started.
TEST_F(Checkpoint, PassingMakesTheCirclingSprite) {
    const u32 o = post(0x01);
    player_at(0, 0);
    run(o);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(queued(5), 1u);
    const u32 s = obj_slot_addr(32);
    EXPECT_EQ(ram8(s + obj_id), obj_id_checkpoint);
    EXPECT_EQ(ram8(s + obj_routine), 6u);
    EXPECT_EQ(ram16(s + checkpoint_spin_x), post_x);
    EXPECT_EQ(ram16(s + checkpoint_spin_y), post_y - 0x18);
    EXPECT_EQ(ram16(s + checkpoint_spin_timer), 0x20u);
    EXPECT_EQ(ram32(s + obj_sprite_map), checkpoint_map);
    EXPECT_EQ(ram16(s + obj_tile_base), checkpoint_tile_base);
    EXPECT_EQ(ram8(s + obj_draw_level), 4u);
    EXPECT_EQ(ram8(s + obj_map_frame), 2u);
    EXPECT_EQ(ram16(s + obj_x), 0u);

    const u16 cx = post_x, cy = post_y - 0x18;
    int frames = 0;
    for (; frames < 40 && ram8(s + obj_routine) == 6; ++frames) {
        run(s);
        if (frames == 0) {   // angle $C0: straight up
            EXPECT_EQ(ram16(s + obj_x), cx);
            EXPECT_EQ(ram16(s + obj_y), cy - 12);
        }
        if (frames == 4) {   // angle $80: to the left
            EXPECT_EQ(ram16(s + obj_x), cx - 12);
            EXPECT_EQ(ram16(s + obj_y), cy);
        }
    }
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(ram8(s + obj_routine), 4u);
    EXPECT_EQ(ram16(s + obj_x), cx);
    EXPECT_EQ(ram16(s + obj_y), cy - 12);
    run(s);   // stopped: it keeps its place
    EXPECT_EQ(ram16(s + obj_y), cy - 12);
}

// Posts that count as passed at once (frame 3, no save): a number equal to or below the
// last one's (bits 0-6 only), or the passed bit from an earlier placement.
TEST_F(Checkpoint, AlreadyPassedPosts) {
    struct Case {
        const char* name;
        u8 last, variant, respawn;
    } cases[] = {
        {"same number", 0x02, 0x02, 0x80},
        {"lower number", 0x03, 0x02, 0x80},
        {"same number, bit 7 differs", 0x82, 0x02, 0x80},
        {"passed bit, higher number", 0x01, 0x05, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = post(c.variant);
        set_ram8(respawn_bytes + respawn_number, c.respawn);
        set_ram8(checkpoint_number, c.last);
        player_at(0, 0);
        run(o);
        EXPECT_EQ(ram8(o + obj_routine), 4u);
        EXPECT_EQ(ram8(o + obj_map_frame), 3u);
        EXPECT_EQ(ram8(respawn_bytes + respawn_number), 0x01u);   // placed bit cleared
        EXPECT_EQ(ram8(checkpoint_number), c.last);
        EXPECT_EQ(ram8(snd_queue_b), 0u);
        EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0u);
    }
    // A waiting post outdone by a later checkpoint turns to frame 3 in its watch.
    SetUp();
    const u32 o = post(0x02);
    run(o);
    set_ram8(checkpoint_number, 0x04);
    player_at(0, 0);
    run(o);
    EXPECT_EQ(ram8(o + obj_map_frame), 3u);
    EXPECT_EQ(ram8(checkpoint_number), 4u);
}

// The placement mode and an object holding the player (bit 7 of the lock) keep the post
// waiting; with all dynamic slots taken it still saves, without the sprite.
TEST_F(Checkpoint, LocksAndAFullTable) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        SetUp();
        const u32 o = post(0x01);
        player_at(0, 0);
        if (which == 0)
            set_ram16(placement_mode, 1);
        else
            set_ram8(player_ctrl_lock, 0x80);
        run(o);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(checkpoint_number), 0u);
    }
    SetUp();
    const u32 o = post(0x01);
    for (u32 slot = 32; slot < obj_slot_count; ++slot)
        if (slot != post_slot) make_obj(slot, 0x10);
    player_at(0, 0);
    run(o);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram8(o + obj_map_frame), 1u);
    EXPECT_EQ(ram8(checkpoint_number), 1u);
    EXPECT_EQ(ram16(checkpoint_x), post_x);
    EXPECT_EQ(ram8(respawn_bytes + respawn_number), 0x01u);
}

}   // namespace

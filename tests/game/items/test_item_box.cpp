// Item box and item icon: the box's init (intact or broken), its contact (top, sides,
// rolled player, leaving a push), standing, hop and break, its range test; the icon's
// picture, rise, effects by kind and lifetime.
#include "game_ram.h"   // scrl, lives, rings
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "rewards_fixture.h"

using namespace objects_land_test;

namespace {

constexpr u32 box_slot = 40;
constexpr u32 respawn_n = 9;
constexpr u32 box_byte = respawn_bytes + respawn_n;
constexpr u16 box_x = 0x180, box_y = 0x200;
constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 on_obj = 1 << player_status_on_object;
constexpr u8 pushing = 1 << player_status_pushing;

void player(u16 x, u16 y, u16 xvel = 0, u16 yvel = 0, u8 status = 0, u8 anim = 0) {
    make_obj(0, obj_id_player);
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
    set_ram16(obj0 + obj_xvel, xvel);
    set_ram16(obj0 + obj_inertia, xvel);
    set_ram16(obj0 + obj_yvel, yvel);
    set_ram8(obj0 + obj_status, status);
    set_ram8(obj0 + obj_anim_id, anim);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_ram8(obj0 + obj_routine, 2);
}
// An intact box after its init: routine 2, kind 4.
u32 box(u8 routine2 = 0) {
    const u32 o = make_obj(box_slot, 0x26);
    set_ram16(o + obj_x, box_x);
    set_ram16(o + obj_y, box_y);
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_routine2, routine2);
    set_ram8(o + obj_anim_id, 4);
    set_ram8(o + obj_draw_width, 0x0F);
    set_ram8(o + obj_draw_level, 3);
    set_ram8(o + obj_draw_flags, 4);
    set_ram8(o + obj_respawn_slot, respawn_n);
    return o;
}

// Init: bit 7 of the respawn byte cleared; bit 0 set makes the broken shell (routine 8,
// frame $B, no touch box, not shown this frame); else touchable with the kind as
// animation, and the solid routine, animation and display run at once.
TEST_F(RewardsFixture, ItemBoxInit) {
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "intact");
        SetUp();
        player(0x100, 0x100);
        set_ram8(box_byte, broken ? 0x81 : 0x80);
        const u32 o = make_obj(box_slot, 0x26);
        set_ram16(o + obj_x, box_x);
        set_ram8(o + obj_variant, 5);
        set_ram8(o + obj_respawn_slot, respawn_n);
        run(o, entry::obj_item_box.addr);
        EXPECT_EQ(ram8(box_byte), broken ? 0x01u : 0x00u);
        EXPECT_EQ(ram8(o + obj_routine), broken ? 8u : 2u);
        EXPECT_EQ(ram8(o + obj_touch_type), broken ? 0u : item_box_touch_type);
        EXPECT_EQ(ram8(o + obj_anim_id), broken ? 0u : 5u);
        EXPECT_EQ(ram8(o + obj_half_height), 0x0Eu);
        EXPECT_EQ(ram32(o + obj_sprite_map), item_box_sprite_map);
        EXPECT_EQ(ram16(o + obj_tile_base), item_box_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x0Fu);
        EXPECT_EQ(queued(3), broken ? 0u : 1u);
        if (broken) {
            EXPECT_EQ(ram8(o + obj_map_frame), item_box_frame_broken);
        }
    }
}

// The contact test at box (x $180, y $200), player half_height $13: the top window
// (draw_width + 4 either side, feet less than 16 below the top) lands him with his feet
// $F above the box's centre; sides stop a player moving in and set the push bits on the
// ground, clear them in the air; a rolled player falling in is let through.
TEST_F(RewardsFixture, ItemBoxContact) {
    struct Case {
        const char* name;
        u16 px, py, xvel, yvel;
        u8 status, anim;
        u16 px_after, py_after;
        u8 routine2;
        bool push_bits;
    } cases[] = {
        {"top", box_x, 0x1E3, 0, 0x100, in_air, 0, box_x, 0x1DE, 2, false},
        {"top, edge of the window", box_x + 0x12, 0x1E3, 0, 0x100, in_air, 0, box_x + 0x12, 0x1DE,
         2, false},
        {"top window missed: side", box_x + 0x13, 0x1E3, 0, 0x100, in_air, 0, box_x + 0x13, 0x1E3,
         0, false},
        {"left side, moving in", 0x168, box_y, 0x200, 0, 0, 0, 0x166, box_y, 0, true},
        {"right side, moving in", 0x199, box_y, 0xFF00, 0, 0, 0, 0x19A, box_y, 0, true},
        {"left side, moving away", 0x168, box_y, 0xFF00, 0, 0, 0, 0x168, box_y, 0, true},
        {"left side in the air", 0x168, box_y, 0x200, 0, in_air, 0, 0x166, box_y, 0, false},
        {"from below, jumping", box_x, 0x220, 0, 0xFC00, in_air, 2, box_x - 0x1A, 0x220, 0, false},
        {"rolled, falling in", box_x, 0x1E3, 0, 0x100, in_air, 2, box_x, 0x1E3, 0, false},
        {"out of reach", 0x165, box_y, 0x200, 0, 0, 0, 0x165, box_y, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(c.px, c.py, c.xvel, c.yvel, c.status, c.anim);
        const u32 o = box();
        run(o, entry::obj_item_box.addr);
        EXPECT_EQ(ram16(obj0 + obj_x), c.px_after);
        EXPECT_EQ(ram16(obj0 + obj_y), c.py_after);
        EXPECT_EQ(ram8(o + obj_routine2), c.routine2);
        EXPECT_EQ((ram8(obj0 + obj_status) & pushing) != 0, c.push_bits);
        EXPECT_EQ((ram8(o + obj_status) & (1 << status_player_pushing)) != 0, c.push_bits);
        if (c.routine2 == 2) {
            EXPECT_TRUE(bit(obj0 + obj_status, player_status_on_object));
            EXPECT_TRUE(bit(o + obj_status, status_player_standing));
        }
        if (c.px_after != c.px && c.routine2 == 0) {
            EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);
            EXPECT_EQ(ram16(obj0 + obj_inertia), 0u);
        }
        EXPECT_EQ(queued(3), 1u);
    }
}

// Leaving a push: the first frame without contact restarts the player's animation 0
// (the word 1) and clears both push bits.
TEST_F(RewardsFixture, ItemBoxPushEnds) {
    player(0x100, box_y, 0, 0, pushing, 5);
    set_ram8(obj0 + obj_anim_prev, 5);
    const u32 o = box();
    set_ram8(o + obj_status, 1 << status_player_pushing);
    run(o, entry::obj_item_box.addr);
    EXPECT_EQ(ram16(obj0 + obj_anim_id), 0x0001u);
    EXPECT_EQ(ram8(obj0 + obj_status) & pushing, 0u);
    EXPECT_EQ(ram8(o + obj_status), 0u);
}

// Standing (routine2 2): carried with his feet $10 above the centre while his x lies in
// box x - $1A .. box x + $19; beyond, or in the air, routine2 returns to 0.
TEST_F(RewardsFixture, ItemBoxStanding) {
    struct Case {
        u16 px;
        u8 status;
        bool stays;
    } cases[] = {{box_x - 0x1A, on_obj, true},
                 {box_x + 0x19, on_obj, true},
                 {box_x - 0x1B, on_obj, false},
                 {box_x + 0x1A, on_obj, false},
                 {box_x, on_obj | in_air, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " status " << int(c.status));
        SetUp();
        player(c.px, 0x1D0, 0, 0, c.status);
        const u32 o = box(2);
        set_ram8(o + obj_status, 1 << status_player_standing);
        run(o, entry::obj_item_box.addr);
        EXPECT_EQ(ram8(o + obj_routine2), c.stays ? 2u : 0u);
        EXPECT_EQ(ram16(obj0 + obj_y), c.stays ? box_y - 0x10 - 0x13 : 0x1D0u);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_on_object), c.stays);
    }
}

// The hop (routine2 4): falls under gravity until the probe reports the floor, then y on
// the surface, yvel 0, routine2 0; not solid meanwhile.
TEST_F(RewardsFixture, ItemBoxHop) {
    player(box_x, 0x1E3, 0, 0x100, in_air);
    const u32 o = box(4);
    set_ram16(o + obj_yvel, 0xFE80);
    floor_answers = {0x0008, 0xFFFE};
    run(o, entry::obj_item_box.addr);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFE80u + 0x38);
    EXPECT_EQ(ram8(o + obj_routine2), 4u);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x1E3u);   // not landed on
    run(o, entry::obj_item_box.addr);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + obj_routine2), 0u);
    EXPECT_EQ(floor_calls.size(), 2u);
    EXPECT_EQ(ram16(o + obj_y), 0x1FBu);   // up $180 and $148 (1/256 px), then -2
}

// Break (routine 4): the icon with the kind, an enemy explosion past its release, bit 0
// of the respawn byte, animation 9, shown without a range test; a full table creates
// neither but the box still breaks.
TEST_F(RewardsFixture, ItemBoxBreaks) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "no free slot" : "free slots");
        SetUp();
        if (full)
            for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
                if (s != box_slot) set_ram8(obj_slot_addr(s), 0x7F);
        set_ram16(scrl, 0x2000);   // far out of range: no test this frame
        const u32 o = box();
        set_ram8(o + obj_routine, 4);
        set_ram8(o + obj_touch_type, item_box_touch_type);
        set_ram8(box_byte, 0x00);
        run(o, entry::obj_item_box.addr);
        EXPECT_EQ(ram8(o + obj_routine), 6u);
        EXPECT_EQ(ram8(o + obj_touch_type), 0u);
        EXPECT_EQ(ram8(o + obj_anim_id), item_box_anim_broken);
        EXPECT_EQ(ram8(box_byte), 0x01u);
        EXPECT_EQ(ram8(o + obj_id), 0x26u);
        EXPECT_EQ(queued(3), 1u);
        if (full) continue;
        const u32 icon = obj_slot_addr(32), boom = obj_slot_addr(33);
        EXPECT_EQ(ram8(icon + obj_id), obj_id_item_icon);
        EXPECT_EQ(ram16(icon + obj_x), box_x);
        EXPECT_EQ(ram16(icon + obj_y), box_y);
        EXPECT_EQ(ram8(icon + obj_anim_id), 4u);
        EXPECT_EQ(ram8(boom + obj_id), obj_id_explosion);
        EXPECT_EQ(ram8(boom + obj_routine), 2u);
        EXPECT_EQ(ram16(boom + obj_x), box_x);
        EXPECT_EQ(ram16(boom + obj_y), box_y);
    }
}

// Routine 8: queued, then deleted out of the camera range, respawn byte untouched.
TEST_F(RewardsFixture, ItemBoxRangeTest) {
    for (u16 cam : {0x0100, 0x2000}) {
        SCOPED_TRACE(cam);
        SetUp();
        set_ram16(scrl, cam);
        const u32 o = box();
        set_ram8(o + obj_routine, 8);
        set_ram8(box_byte, 0x81);
        run(o, entry::obj_item_box.addr);
        EXPECT_EQ(ram8(o + obj_id) != 0, cam == 0x0100);
        EXPECT_EQ(ram8(box_byte), 0x81u);
        EXPECT_EQ(queued(3), 1u);
        EXPECT_EQ(hook_points, std::vector<u32>{item_box_range_hook});
    }
}

// ---- Item icon --------------------------------------------------------------------------------

u32 icon(u8 kind) {
    const u32 o = make_obj(50, obj_id_item_icon);
    set_ram16(o + obj_x, 0x180);
    set_ram16(o + obj_y, 0x200);
    set_ram8(o + obj_anim_id, kind);
    return o;
}
// Runs the icon until its effect frame (the 33rd) has run.
void rise(u32 o) {
    for (int f = 0; f < 33; ++f) RewardsFixture::run(o, entry::obj_item_icon.addr);
}

// The picture: the first piece of frame kind + 2 of the box's mappings, drawn as one
// piece; the icon rises 32 frames by 49.5 pixels, applies the effect in the 33rd, is
// shown 29 frames more and deleted in the 30th, still queued in that frame.
TEST_F(RewardsFixture, ItemIconLife) {
    set_rom16(item_box_sprite_map + 2 * 5, 0x0040);
    const u32 o = icon(3);
    run(o, entry::obj_item_icon.addr);
    EXPECT_EQ(ram32(o + obj_sprite_map), item_box_sprite_map + 0x41);
    EXPECT_EQ(ram8(o + obj_map_frame), 5u);
    EXPECT_EQ(ram8(o + obj_draw_flags), 0x24u);
    EXPECT_EQ(ram16(o + obj_tile_base), item_box_tile_base);
    for (int f = 2; f <= 32; ++f) run(o, entry::obj_item_icon.addr);
    EXPECT_EQ(ram32(o + obj_y), 0x02000000u - 12672u * 256u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(power_speed), 0u);
    run(o, entry::obj_item_icon.addr);   // frame 33: the effect
    EXPECT_EQ(ram8(power_speed), 1u);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    for (int f = 34; f <= 62; ++f) {
        clear_display_queue();
        run(o, entry::obj_item_icon.addr);
        ASSERT_EQ(ram8(o + obj_id), obj_id_item_icon) << f;
        ASSERT_EQ(queued(3), 1u);
    }
    clear_display_queue();
    run(o, entry::obj_item_icon.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(queued(0), 1u);
}

// The effects by kind.
TEST_F(RewardsFixture, ItemIconEffects) {
    // Nothing for kinds 0, 1, 7 and 8.
    for (u8 kind : {0, 1, 7, 8}) {
        SCOPED_TRACE(int(kind));
        SetUp();
        set_ram8(lives, 3);
        set_ram16(rings, 5);
        rise(icon(kind));
        EXPECT_EQ(ram8(lives), 3u);
        EXPECT_EQ(ram16(rings), 5u);
        EXPECT_EQ(ram8(snd_queue_a), 0u);
        EXPECT_EQ(ram8(power_shield) | ram8(power_invincible) | ram8(power_speed), 0u);
    }
    // Extra life: a byte without limit.
    SetUp();
    set_ram8(lives, 0xFF);
    rise(icon(2));
    EXPECT_EQ(ram8(lives), 0u);
    EXPECT_EQ(ram8(hud_lives_dirty), 1u);
    EXPECT_EQ(ram8(snd_queue_a), sound_extra_life);
    // Speed: the same constants whatever the player's state.
    SetUp();
    set_ram8(obj0 + obj_status, 1 << player_status_underwater);
    rise(icon(3));
    EXPECT_EQ(ram8(power_speed), 1u);
    EXPECT_EQ(ram16(obj0 + obj_boost_timer), power_frames);
    EXPECT_EQ(ram16(player_top_speed), 0x0C00u);
    EXPECT_EQ(ram16(player_accel), 0x18u);
    EXPECT_EQ(ram16(player_decel), 0x80u);
    EXPECT_EQ(ram8(snd_queue_a), sound_tempo_fast);
    // Shield: the shield object in slot 6, whatever runs there.
    SetUp();
    set_ram8(obj_slot_shield, obj_id_shield_star);
    set_ram8(obj_slot_shield + obj_routine, 2);
    rise(icon(4));
    EXPECT_EQ(ram8(power_shield), 1u);
    EXPECT_EQ(ram8(obj_slot_shield), obj_id_shield_star);
    EXPECT_EQ(ram8(obj_slot_shield + obj_routine), 2u);
    EXPECT_EQ(ram8(snd_queue_a), sound_shield);
    // Invincibility: timer and stars always; the music only without a boss fight.
    for (u8 boss : {0, 1}) {
        SCOPED_TRACE(boss ? "boss fight" : "no boss");
        SetUp();
        set_ram8(event_boss_active, boss);
        rise(icon(5));
        EXPECT_EQ(ram8(power_invincible), 1u);
        EXPECT_EQ(ram16(obj0 + obj_invinc_timer), power_frames);
        const u32 stars[] = {obj_slot_star1, obj_slot_star2, obj_slot_star3, obj_slot_star4};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(ram8(stars[i]), obj_id_shield_star);
            EXPECT_EQ(ram8(stars[i] + obj_anim_id), i + 1);
        }
        EXPECT_EQ(ram8(snd_queue_a), boss ? 0u : sound_invincible);
    }
    // Ten rings, with the lives at 100 and 200.
    struct Rings {
        u16 before;
        u8 flags_before, flags_after, sound;
        bool life;
    } ring_cases[] = {
        {5, 0, 0, sound_ring, false},   {95, 0, 2, sound_extra_life, true},
        {105, 2, 2, sound_ring, false}, {195, 2, 6, sound_extra_life, true},
        {205, 6, 6, sound_ring, false},
    };
    for (const Rings& r : ring_cases) {
        SCOPED_TRACE(r.before);
        SetUp();
        set_ram16(rings, r.before);
        set_ram8(ring_life_flags, r.flags_before);
        rise(icon(6));
        EXPECT_EQ(ram16(rings), r.before + 10u);
        EXPECT_EQ(ram8(hud_rings_dirty), 1u);
        EXPECT_EQ(ram8(ring_life_flags), r.flags_after);
        EXPECT_EQ(ram8(lives), r.life ? 1u : 0u);
        EXPECT_EQ(ram8(snd_queue_a), r.sound);
    }
}

}   // namespace

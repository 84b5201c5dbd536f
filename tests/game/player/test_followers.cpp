// The shield (hidden under the stars, deleted with its flag), the stars' trail along the
// position history, the player double (the player out of the object loop and back) and
// the splash on the water line.
#include "camera/camera.h"
#include "follower_fixture.h"
#include "game_ram.h"
#include "items/rewards.h"   // obj_slot_shield, obj_slot_star1
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"

using namespace follower_test;

namespace {

constexpr u32 shield = obj_slot_shield;
// The four star records lie back to back, so star n + 1 is at index n here and its slot is n *
// obj_record_size past the first.
constexpr u32 star_slots[] = {obj_slot_star1, obj_slot_star1 + obj_record_size,
                              obj_slot_star1 + 2 * obj_record_size,
                              obj_slot_star1 + 3 * obj_record_size};
constexpr u32 double_slot = obj_slots_dynamic;

using Followers = FollowerFixture;

TEST_F(Followers, ShieldFollowsThePlayerUnlessTheStarsRun) {
    // The shield and the stars share id 0x38 and one entry point. Here obj_anim_id is not set and
    // init picks routine 2; the star test sets it to 1-4 and gets routine 4.
    set_ram8(shield + obj_id, 0x38);
    set_ram8(power_shield, 1);
    run(shield, entry::obj_shield_stars);   // init only
    EXPECT_EQ(ram8(shield + obj_routine), 2);
    EXPECT_EQ(ram16(shield + obj_tile_base), shield_tile_base);
    EXPECT_FALSE(queued(shield));
    set_ram16(player_x, 0x0123);
    set_ram16(player_y, 0x0456);
    set_ram8(player_status, 0x21);
    set_ram8(power_invincible, 1);
    run(shield, entry::obj_shield_stars);   // hidden and still
    // The player is already at 0x0123, so an x of still 0 proves that the hidden shield skips the
    // position copy as well as the drawing.
    EXPECT_EQ(ram16(shield + obj_x), 0);
    EXPECT_FALSE(queued(shield));
    set_ram8(power_invincible, 0);
    run(shield, entry::obj_shield_stars);   // on the player again
    EXPECT_EQ(ram16(shield + obj_x), 0x0123);
    EXPECT_EQ(ram16(shield + obj_y), 0x0456);
    EXPECT_EQ(ram8(shield + obj_status), 0x21);
    EXPECT_EQ(count_calls(entry::obj_animate.addr), 1u);
    EXPECT_TRUE(queued(shield));
    set_ram8(power_shield, 0);
    run(shield, entry::obj_shield_stars);
    EXPECT_TRUE(record_clear(shield));
}

// The player writes its position of frame t into the history ring before the stars run;
// star n shows the entry (n - 1) * 6 + star_phase / 4 older than the newest.
TEST_F(Followers, StarsTrailAlongTheHistory) {
    set_ram8(power_invincible, 1);
    for (u32 n = 0; n < 4; ++n) {
        set_ram8(star_slots[n] + obj_id, 0x38);
        set_ram8(star_slots[n] + obj_anim_id, n + 1);
        run(star_slots[n], entry::obj_shield_stars);
        EXPECT_EQ(ram8(star_slots[n] + obj_routine), 4);
        EXPECT_EQ(ram16(star_slots[n] + obj_tile_base), star_tile_base);
    }
    const auto pos_x = [](u32 t) { return static_cast<u16>(0x1000 + t); };
    // The oldest entry read is 3 * 6 + 5 = 23 frames back, so 40 frames of lead-in are enough.
    // Running on to frame 69 also takes the trail across the ring's wrap at frame 64.
    constexpr u32 first = 40;   // the ring holds 64 entries: every star's entry is written
    for (u32 t = 0; t < first + 30; ++t) {
        // An entry is 4 bytes, x then y, and the mask wraps the offset at 256 bytes. The index is
        // left one entry past the newest: frame 63 writes at 0xFC and sets the index to 0.
        const u32 at = (t * 4) & 0xFF;
        set_ram16(player_history + at, pos_x(t));
        set_ram16(player_history + at + 2, static_cast<u16>(0x2000 + t));
        set_ram16(player_history_index, (at + 4) & 0xFF);
        if (t < first) continue;
        const u32 phase = (t - first) % 6;
        for (u32 n = 0; n < 4; ++n) {
            SCOPED_TRACE(::testing::Message() << "frame " << t << " star " << n + 1);
            run(star_slots[n], entry::obj_shield_stars);
            // Example: frame 47 has phase 1, so star 3 (n = 2) is 2 * 6 + 1 = 13 frames behind and
            // shows frame 34, x 0x1022.
            const u32 back = n * 6 + phase;
            EXPECT_EQ(ram16(star_slots[n] + obj_x), pos_x(t - back));
            EXPECT_EQ(ram16(star_slots[n] + obj_y), 0x2000 + t - back);
            // The phase is stored as a byte offset into the ring and is read here after the run
            // has advanced it: phase 1 leaves 8, phase 5 wraps to 0.
            EXPECT_EQ(ram8(star_slots[n] + obj_star_phase), ((phase + 1) % 6) * 4);
            EXPECT_TRUE(queued(star_slots[n]));
        }
        // Empty every queue level after the frame, so that queued() answers for the current
        // frame's run and entries don't pile up over the 30 frames.
        for (u32 l = 0; l < display_queue_levels; ++l)
            set_ram16(display_queue + l * display_queue_level_size, 0);
    }
    set_ram8(power_invincible, 0);
    // One star is run alone: each removes its own record once the flag is clear.
    run(star_slots[2], entry::obj_shield_stars);
    EXPECT_TRUE(record_clear(star_slots[2]));
}

TEST_F(Followers, DoubleTakesThePlayerOutAndPutsHimBack) {
    set_ram8(obj0 + obj_id, obj_id_player);
    set_ram8(double_slot + obj_id, 0x3F);
    set_ram32(plc, 0x00012345);
    run(double_slot, entry::obj_player_double);   // waits for the cue queue
    EXPECT_EQ(ram8(double_slot + obj_routine), 0);
    EXPECT_FALSE(queued(double_slot));
    set_ram32(plc, 0);
    set_ram16(player_x, 0x0321);
    // Stands in for the animation script by putting the vanish frame into the record a0 points to.
    // It stays installed, so every later run that animates sees that frame again.
    animate_effect = [] { set_ram8(m68k.a[0] + obj_map_frame, double_vanish_frame); };
    run(double_slot, entry::obj_player_double);   // starts; frame 2: the player vanishes
    EXPECT_EQ(ram8(double_slot + obj_routine), 2);
    // The timer still has its full value, so the starting run loads it without counting down.
    EXPECT_EQ(ram16(double_slot + obj_restore_timer), double_restore_frames);
    EXPECT_EQ(ram16(double_slot + obj_x), 0x0321);
    EXPECT_EQ(ram8(obj0 + obj_id), 0);
    EXPECT_EQ(sounds(entry::snd_request_b.addr), std::vector<u16>{sound_player_vanish});
    EXPECT_TRUE(queued(double_slot));
    run(double_slot, entry::obj_player_double);   // frame 2 again: no second sound
    // The sound log spans both runs, so a size of 1 means the second added nothing.
    EXPECT_EQ(sounds(entry::snd_request_b.addr).size(), 1u);
    // With the script replaced, nothing would move the routine on, so it is set by hand.
    set_ram8(double_slot + obj_routine, 4);   // the script's end advances the routine
    // Starting at 1 gives double_restore_frames - 1 runs, all with the player still out. The
    // single run after the loop must both restore his id and delete the double, which pins the
    // delay to the exact frame.
    for (u32 f = 1; f < double_restore_frames; ++f) run(double_slot, entry::obj_player_double);
    EXPECT_EQ(ram8(obj0 + obj_id), 0);
    run(double_slot, entry::obj_player_double);
    EXPECT_EQ(ram8(obj0 + obj_id), obj_id_player);
    EXPECT_TRUE(record_clear(double_slot));
}

TEST_F(Followers, SplashKeepsItsXAndFollowsTheWaterLine) {
    set_ram8(obj_slot_splash + obj_id, obj_id_splash);
    // A bit set beforehand shows that init ORs its flags in instead of overwriting the byte.
    set_ram8(obj_slot_splash + obj_draw_flags, 1);
    set_ram16(player_x, 0x0400);
    set_ram16(split_height, 0x0300);
    run(obj_slot_splash, entry::obj_water_splash);
    EXPECT_EQ(ram8(obj_slot_splash + obj_draw_flags), 1 | follower_draw_flags);
    EXPECT_EQ(ram16(obj_slot_splash + obj_tile_base), splash_tile_base);
    EXPECT_EQ(ram16(obj_slot_splash + obj_x), 0x0400);
    EXPECT_EQ(ram16(obj_slot_splash + obj_y), 0x0300);
    // Both sources move, but only y may change: x was taken once, in the first run, which also
    // placed the splash.
    set_ram16(player_x, 0x0500);
    set_ram16(split_height, 0x0310);
    run(obj_slot_splash, entry::obj_water_splash);
    EXPECT_EQ(ram16(obj_slot_splash + obj_x), 0x0400);
    EXPECT_EQ(ram16(obj_slot_splash + obj_y), 0x0310);
    EXPECT_TRUE(queued(obj_slot_splash));
}

}   // namespace

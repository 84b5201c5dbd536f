// The air countdown: thirty seconds under water down to the drowning with the warnings,
// the countdown music, the numbers and the sinking player; the single tick's cases (out
// of the water, dying, facing, no free slot); the refill's music; and the bubbles'
// rise, burst, screen stop and deletion.
#include "camera/camera.h"
#include "follower_fixture.h"
#include "game_ram.h"   // level_frames, zone, scrl, camera_y
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/push_block.h"
#include "system/services.h"

using namespace follower_test;

namespace {

constexpr u32 countdown = obj_slot_air_count;
constexpr u32 first_dynamic = obj_slots_dynamic;
constexpr u16 water_line = 0x0300;

struct AirCountdown : FollowerFixture {
    void SetUp() override {
        FollowerFixture::SetUp();
        set_ram16(air_left, air_full);
        set_ram8(countdown + obj_id, obj_id_air_count);
        set_ram8(countdown + obj_variant, air_count_variant_start);
        set_ram16(player_x, 0x0400);
        set_ram16(player_y, 0x0380);
        set_ram8(player_routine, 2);
        set_ram8(player_status, 1u << player_status_underwater);
        set_ram16(split_height, water_line);
    }
    static void frame() { run(countdown, entry::obj_air_countdown); }
    // The bubbles placed so far, in slot order; their slots are freed again.
    static std::vector<u8> take_bubbles() {
        std::vector<u8> variants;
        for (u32 s = first_dynamic; s < obj_table_end; s += obj_record_size) {
            if (ram8(s + obj_id) == 0) continue;
            EXPECT_EQ(ram8(s + obj_id), obj_id_air_count);
            variants.push_back(ram8(s + obj_variant));
            for (u32 i = 0; i < obj_record_size; ++i) set_ram8(s + i, 0);
        }
        return variants;
    }
};

// Random values of 0 make every burst a single bubble that carries the number when one
// is due, and every bubble wait 0.
TEST_F(AirCountdown, ThirtySecondsToDrowning) {
    std::vector<u16> warnings_at, music_at;
    std::vector<std::pair<u16, u8>> numbers;   // air_left before the tick, variant shown
    for (int tick = 0; tick <= 30; ++tick) {
        const u16 before = ram16(air_left);
        neighbour_calls.clear();
        frame();   // the tick: the first frame of a fresh slot, then every 60th
        for (u16 id : sounds(entry::snd_request_b.addr))
            if (id == sound_air_warning) warnings_at.push_back(before);
        for (u16 id : sounds(entry::snd_request_a.addr))
            if (id == music_countdown) music_at.push_back(before);
        const std::vector<u8> placed = take_bubbles();
        if (tick < 30) {
            ASSERT_EQ(placed.size(), 1u) << "tick at " << before;
            if (placed[0] != bubble_variant_small) numbers.push_back({before, placed[0]});
            for (int f = 1; f < 60; ++f) frame();   // nothing until the next tick
            EXPECT_TRUE(take_bubbles().empty());
        } else {
            EXPECT_TRUE(placed.empty());   // the drowning tick places no bubble
        }
    }
    EXPECT_EQ(warnings_at, (std::vector<u16>{0x19, 0x14, 0x0F}));
    EXPECT_EQ(music_at, (std::vector<u16>{0x0C}));
    EXPECT_EQ(numbers,
              (std::vector<std::pair<u16, u8>>{{12, 5}, {10, 4}, {8, 3}, {6, 2}, {4, 1}, {2, 0}}));

    // The drowning: air refilled without music, the drowning sound, the player held.
    EXPECT_EQ(sounds(entry::snd_request_a.addr), std::vector<u16>{});
    EXPECT_EQ(sounds(entry::snd_request_b.addr), std::vector<u16>{sound_drowning});
    EXPECT_EQ(count_calls(entry::player_land.addr), 1u);
    EXPECT_EQ(ram16(air_left), air_full);
    EXPECT_EQ(ram8(player_ctrl_lock), drown_ctrl_lock);
    EXPECT_EQ(ram8(scroll_lock), 1);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), drown_player_anim);
    EXPECT_TRUE(bit(player_status, player_status_in_air));
    EXPECT_TRUE(bit(obj0 + obj_tile_base, tile_base_priority_bit));
    EXPECT_EQ(ram16(countdown + obj_drown_timer), drown_frames);

    // $78 frames of sinking, eleven bubbles rising from 12 pixels above the player.
    const u32 y_start = ram32(obj0 + obj_y);
    std::size_t bubbles = 0, drowning_bubbles = 0;
    for (u32 f = 1; f < drown_frames; ++f) {
        set_ram16(level_frames, static_cast<u16>(f));
        frame();
        for (u32 s = first_dynamic; s < obj_table_end; s += obj_record_size)
            if (ram8(s + obj_id) != 0) {
                EXPECT_EQ(ram16(s + obj_y), ram16(player_y) - drown_bubble_rise);
                EXPECT_EQ(ram8(s + obj_variant),
                          (f & 3) == 0 ? bubble_variant_drowning : bubble_variant_small);
                drowning_bubbles += ram8(s + obj_variant) == bubble_variant_drowning;
            }
        bubbles += take_bubbles().size();
        EXPECT_EQ(ram8(player_routine), 2);
    }
    EXPECT_EQ(bubbles, 11u);
    EXPECT_EQ(drowning_bubbles, 2u);   // frames 1-11 carry them; 4 and 8 are 0 mod 4
    // yvel grew by $10 after each move: 0, $10, ... $760 moved the player.
    const u32 moved = 0x10u * (drown_frames - 1) * (drown_frames - 2) / 2;
    EXPECT_EQ(ram32(obj0 + obj_y), y_start + moved * 0x100);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0x10u * (drown_frames - 1));
    frame();   // the last frame: the death routine
    EXPECT_EQ(ram8(player_routine), player_routine_dying);
    EXPECT_EQ(ram16(countdown + obj_drown_timer), 0);
}

TEST_F(AirCountdown, TickCases) {
    struct Row {
        const char* name;
        u8 status;
        u8 routine;
        u16 air;
        u8 slots_taken;   // dynamic slots already used (96: none free)
        bool ticks;
    } rows[] = {
        {"out of the water", 0, 2, 0x14, 0, false},
        {"the player dying", 1u << player_status_underwater, 6, 0x14, 0, false},
        {"no free slot", 1u << player_status_underwater, 2, 0x14, 96, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        set_ram8(player_status, r.status);
        set_ram8(player_routine, r.routine);
        set_ram16(air_left, r.air);
        for (u32 i = 0; i < r.slots_taken; ++i) set_ram8(obj_slot_addr(32 + i), 0x40);
        random_values = {1, 0x2D};   // a burst of two; a bubble wait of $D
        frame();
        if (!r.ticks) {
            EXPECT_EQ(ram16(air_left), r.air);
            EXPECT_EQ(ram16(countdown + obj_second_timer), 0);
            EXPECT_TRUE(neighbour_calls.empty());
            continue;
        }
        EXPECT_EQ(ram16(air_left), r.air - 1);
        EXPECT_EQ(ram16(countdown + obj_second_timer), air_second_reload);
        // No slot: the wait reloaded, the burst not counted down, the tick's warning sent.
        EXPECT_EQ(ram16(countdown + obj_bubble_wait), 0x0D);
        EXPECT_EQ(ram8(countdown + obj_burst_left), 1);
        EXPECT_EQ(sounds(entry::snd_request_b.addr), std::vector<u16>{sound_air_warning});
    }
}

// A number due in a burst comes with its last bubble at the latest, showing the air of
// that moment: here after a refill between the two bubbles.
TEST_F(AirCountdown, NumberComesWithTheLastBubbleOfTheBurst) {
    set_ram16(air_left, 10);
    random_values = {1, 0, 1};   // a burst of two; the first bubble without the number
    frame();
    std::vector<u8> placed = take_bubbles();
    EXPECT_EQ(placed, std::vector<u8>{bubble_variant_small});
    call(entry::player_air_reset);   // a large air bubble caught
    random_values = {0, 1};
    frame();
    placed = take_bubbles();
    EXPECT_EQ(placed, std::vector<u8>{air_full / 2});
    EXPECT_EQ(ram16(countdown + obj_burst_flags), 0);
    frame();   // the burst is over
    EXPECT_TRUE(take_bubbles().empty());
}

// A drowning already begun runs to its end while the player dies for another reason.
TEST_F(AirCountdown, DrowningRunsOnWhileThePlayerIsDying) {
    set_ram16(countdown + obj_drown_timer, 2);
    set_ram8(countdown + obj_routine, 0x0A);
    set_ram8(player_routine, 8);
    frame();
    EXPECT_EQ(ram16(countdown + obj_drown_timer), 1);
    frame();
    EXPECT_EQ(ram8(player_routine), player_routine_dying);
}

TEST_F(AirCountdown, BubbleStartsInFrontOfThePlayer) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        SetUp();
        set_ram8(player_status, (1u << player_status_underwater) | (left ? 1u : 0u));
        frame();
        EXPECT_EQ(ram16(first_dynamic + obj_x), left ? 0x0400 - 6 : 0x0400 + 6);
        EXPECT_EQ(ram16(first_dynamic + obj_y), 0x0380);
        EXPECT_EQ(ram8(first_dynamic + obj_wobble_phase), left ? wobble_phase_left : 0);
        EXPECT_EQ(ram8(first_dynamic + obj_variant), bubble_variant_small);
    }
}

TEST_F(AirCountdown, RefillRequestsTheZoneMusicOnlyAfterTheCountdownStarted) {
    struct Row {
        u16 air, zone_act;
        std::vector<u16> music;
    } rows[] = {
        {0x0C, 0x0100, {music_water_zone}},
        {0x03, 0x0103, {music_water_zone_b}},
        {0x0D, 0x0100, {}},
        {0xFFFF, 0x0100, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.air);
        SetUp();
        set_ram16(air_left, r.air);
        set_ram16(zone, r.zone_act);
        set_ram8(air_number_wait_slot13, 0x55);
        call(entry::player_air_reset);
        EXPECT_EQ(sounds(entry::snd_request_a.addr), r.music);
        EXPECT_EQ(ram16(air_left), air_full);
        EXPECT_EQ(ram8(air_number_wait_slot13), 0);
    }
}

// ---- Bubbles -------------------------------------------------------------------------------

struct Bubble : AirCountdown {
    static constexpr u32 b = first_dynamic;
    void SetUp() override {
        AirCountdown::SetUp();
        for (u32 k = 0; k < 0x80; ++k) set_rom8(air_wobble_table + k, k == 3 ? 0xFD : 0);
        set_ram8(b + obj_id, obj_id_air_count);
        set_ram16(b + obj_x, 0x0200);
        set_ram16(b + obj_y, 0x0340);
    }
    static void run_bubble() { run(b, entry::obj_air_countdown); }
};

TEST_F(Bubble, RisesWobblingAndBurstsAtTheWaterLine) {
    set_ram8(b + obj_variant, bubble_variant_small);
    run_bubble();   // init, animation, first rise
    EXPECT_EQ(ram8(b + obj_routine), 2);
    EXPECT_EQ(ram8(b + obj_anim_id), bubble_variant_small);
    EXPECT_EQ(ram16(b + obj_bubble_base_x), 0x0200);
    EXPECT_EQ(ram16(b + obj_x), 0x0200);   // table byte 0
    EXPECT_EQ(ram8(b + obj_draw_flags), bubble_draw_flags);
    EXPECT_TRUE(queued(b));   // bit 7 of the init's draw_flags counts as on the screen
    // Not drawn in the last frame: deleted.
    set_ram8(b + obj_draw_flags, bubble_draw_flags & 0x7F);
    run_bubble();
    EXPECT_TRUE(record_clear(b));
    // On the screen: it stays and rises; the wobble adds the signed table byte.
    set_ram8(b + obj_id, obj_id_air_count);
    set_ram8(b + obj_routine, 4);
    set_ram8(b + obj_anim_id, bubble_variant_small);
    set_ram8(b + obj_draw_flags, 0x80 | bubble_draw_flags);
    set_ram16(b + obj_yvel, static_cast<u16>(bubble_rise_speed));
    set_ram16(b + obj_x, 0x0200);
    set_ram16(b + obj_y, water_line + 1);
    set_ram16(b + obj_bubble_base_x, 0x0200);
    set_ram8(b + obj_wobble_phase, 0x83);   // used modulo $80: byte 3, -3
    set_ram8(zone_push_active, 1);
    run_bubble();
    EXPECT_EQ(ram16(b + obj_bubble_base_x), 0x0204);
    EXPECT_EQ(ram16(b + obj_x), 0x0204 - 3);
    EXPECT_EQ(ram8(b + obj_wobble_phase), 0x84);
    EXPECT_EQ(ram32(b + obj_y), (u32(water_line + 1) << 16) - 0x88 * 0x100);
    EXPECT_TRUE(queued(b));
    // Exactly at the water line: the burst.
    set_ram16(b + obj_y, water_line);
    run_bubble();
    EXPECT_EQ(ram8(b + obj_routine), bubble_routine_pop);
    EXPECT_EQ(ram8(b + obj_anim_id), bubble_variant_small + bubble_burst_anim_step);
    EXPECT_EQ(ram16(b + obj_y), water_line);
}

TEST_F(Bubble, NumberStopsOnTheScreenAndBursts) {
    set_ram16(scrl, 0x0100);
    set_ram16(camera_y, 0x0280);
    set_ram8(b + obj_routine, 4);
    set_ram8(b + obj_anim_id, 3);
    set_ram8(b + obj_draw_flags, 0x80 | bubble_draw_flags);
    set_ram16(b + obj_number_timer, 2);
    set_ram16(b + obj_bubble_base_x, 0x0200);
    set_ram16(air_left, 8);
    run_bubble();   // one frame left
    EXPECT_EQ(ram8(b + obj_routine), 4);
    set_ram32(b + obj_y, 0x03300000);
    set_ram16(b + obj_yvel, static_cast<u16>(bubble_rise_speed));
    run_bubble();   // the timer runs out: fixed at its screen position
    EXPECT_EQ(ram8(b + obj_routine), bubble_routine_show);
    EXPECT_EQ(ram16(b + obj_number_timer), number_show_frames);
    EXPECT_EQ(ram16(b + obj_yvel), 0);
    EXPECT_EQ(ram8(b + obj_draw_flags), number_draw_flags);
    EXPECT_EQ(ram16(b + obj_screen_y), 0x0330 - 0x0280 + 0x80);
    // bubble_base_x + table byte 0, then made a screen x.
    EXPECT_EQ(ram16(b + obj_x), 0x0200 - 0x0100 + 0x80);
    // Shown for $F frames, then the burst script.
    set_ram8(b + obj_draw_flags, 0x80);
    for (u32 f = 1; f < number_show_frames; ++f) run_bubble();
    EXPECT_EQ(ram8(b + obj_routine), bubble_routine_show);
    run_bubble();
    EXPECT_EQ(ram8(b + obj_routine), bubble_routine_number_pop);
    EXPECT_EQ(ram8(b + obj_anim_id), 3 + bubble_burst_anim_step);
}

TEST_F(Bubble, NumberCases) {
    // A bursting number is left alone when its timer runs out.
    set_ram8(b + obj_routine, bubble_routine_pop);
    set_ram8(b + obj_anim_id, 3 + bubble_burst_anim_step);
    set_ram16(b + obj_number_timer, 1);
    run_bubble();
    EXPECT_EQ(ram8(b + obj_routine), bubble_routine_pop);
    EXPECT_EQ(ram16(b + obj_number_timer), 0);
    // A number shown on the screen goes at once when the air was refilled above 12.
    SetUp();
    set_ram8(b + obj_routine, bubble_routine_show);
    set_ram8(b + obj_draw_flags, 0x80);
    set_ram16(b + obj_number_timer, 5);
    set_ram16(air_left, 0x0D);
    run_bubble();
    EXPECT_TRUE(record_clear(b));
    EXPECT_EQ(count_calls(entry::obj_animate.addr), 0u);
}

}   // namespace

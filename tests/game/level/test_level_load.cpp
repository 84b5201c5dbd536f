// The level load: the order of its services in play and in a credits demo, the RAM it
// clears and sets, the VDP set-up, the music index, zone 1's split line and palettes, a
// restart from a checkpoint, the title-card wait, the placement switch, the demo timers.
#include "camera/camera.h"
#include "game_ram.h"   // zone, act, demo_mode, game_mode, ...
#include "items/rewards.h"
#include "level/hud.h"
#include "level_fixture.h"
#include "machine.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_frame.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"

namespace {

using namespace level_test;

// The first duration stored at this address is 5 and at the credits address 0, so the timer a load
// ends up with tells which stream it opened.
constexpr u32 stream_play = 0x060000;
constexpr u32 stream_credits = 0x061000;

// split_active when the load requests the music (after the checkpoint's copy, before
// the split line update).
u8 active_at_music = 0xEE;
// frame_timer and demo_input_timer as the load hands them to the loop.
u16 timer_at_loop = 0;
u8 demo_timer_at_loop = 0;

// The defaults describe ordinary play in zone 0, act 0, with no checkpoint, so a test names just
// the fields that matter to it.
struct LoadSetup {
    u8 zone_n = 0, act_n = 0;
    u16 demo = 0;
    u16 credits = 0;
    u8 checkpoint = 0;
};

// ROM tables with recognisable values, RAM with the caller's run, and a hook that ends
// the loop in its first frame; then the load.
void run_load(const LoadSetup& s) {
    // Entry i holds 0x81 + i, so a requested id gives its index back: 0x86 can only have come from
    // entry 5.
    for (u32 i = 0; i < 8; ++i) set_rom8(zone_music_ids + i, 0x81 + i);
    for (u32 z = 0; z < 7; ++z) {
        // The first header byte is the id of the zone's own cues. Zone 2 gets 0x22, while zone 3
        // gets 0, the case in which that cue request is left out.
        set_rom8(zone_header_table + zone_header_size * z, z == 3 ? 0 : 0x20 + z);
        // The low digit carries the zone, so the pointer found in RAM after the load shows which
        // entry was read.
        set_rom32(terrain_index_table + 4 * z, 0x00070000 + z);
        set_rom32(demo_streams + 4 * z, stream_play);
    }
    for (u32 c = 0; c < 8; ++c) set_rom32(credits_demo_streams + 4 * c, stream_credits);
    // One start height per act: act 0 begins at 0x0111 and act 3 at 0x0444.
    set_rom_words(split_start_heights, {0x0111, 0x0222, 0x0333, 0x0444});
    // The second byte is the duration of the first input, and the load hands it to the loop less
    // one: 5 arrives as 4, and 0 wraps to 0xFF.
    set_rom_bytes(stream_play, {0x00, 0x05});
    set_rom_bytes(stream_credits, {0x00, 0x00});
    set_ram8(zone, s.zone_n);
    set_ram8(act, s.act_n);
    set_ram16(demo_mode, s.demo);
    set_ram16(credits_index, s.credits);
    set_ram8(checkpoint_number, s.checkpoint);
    // Any nonzero demo value selects the demo mode, so the title demo (1) and the credits demo
    // (0x8001) both start in it.
    set_ram8(game_mode, s.demo ? gm_demo : gm_level);
    // The lambda captures nothing, so what it sees goes into the variables above. It replaces any
    // hook set earlier, so a test that needs its own hook has to call the level mode's entry
    // directly, as LoadWaitsForTheTitleCard does.
    recorder.hook = [](u32 a) {
        if (a == entry::snd_request_a.addr) active_at_music = ram8(split_active);
        // The count includes the call in progress, so 1 means the first pause check. That call
        // opens the loop's first frame, which makes it the last point where the timers are still
        // as the load left them.
        if (a == entry::sys_pause_check.addr && recorder.count_of(a) == 1) {
            timer_at_loop = ram16(frame_timer);
            demo_timer_at_loop = ram8(demo_input_timer);
            // The loop returns once the mode has changed; without this, a load for play would go
            // on running frames and the call below would not come back.
            set_ram8(game_mode, gm_splash);
        }
    };
    call(entry::level_mode.addr);
}

// The calls of the load, up to the loop's first.
std::vector<u32> load_calls() {
    // If no pause check was recorded, the search gives the end of the list and the erase removes
    // nothing.
    std::vector<u32> a = recorder.addrs();
    a.erase(std::find(a.begin(), a.end(), entry::sys_pause_check.addr), a.end());
    return a;
}
// D0 at each call of `addr` during the load.
std::vector<u16> args_of(u32 addr) {
    std::vector<u16> out;
    for (const Call& c : recorder.calls) {
        // The loop's frame calls some of the same services as the load, so the scan stops at its
        // first call. An empty result means the load never called the service.
        if (c.addr == entry::sys_pause_check.addr) break;
        if (c.addr == addr) out.push_back(c.d0);
    }
    return out;
}

TEST_F(Level, LoadOrderInPlay) {
    // Zone 2 needs neither the split line's extra palettes nor the empty cue id, so it shows the
    // plain sequence. The first wait, object run, sprite build and cue run are a single pass of
    // the title-card wait, because nothing here holds the card back or leaves a cue queued.
    run_load({.zone_n = 2});
    const std::vector<u32> want = {
        entry::snd_request_b.addr,
        entry::plc_clear.addr,
        entry::pal_fade_out_to_black.addr,
        entry::tiles_decompress_vram.addr,
        entry::plc_add.addr,
        entry::plc_add.addr,
        entry::sys_clear_screen.addr,
        entry::pal_load_now.addr,
        entry::snd_request_a.addr,
        entry::WaitForVint.addr,
        entry::obj_run_all.addr,
        entry::sprites_build_table.addr,
        entry::plc_run.addr,
        entry::hud_draw_initial.addr,
        entry::pal_load_target.addr,
        entry::cam_level_init.addr,
        entry::scroll_update.addr,
        entry::level_load_data.addr,
        entry::plane_draw_full.addr,
        entry::objlayout_run.addr,
        entry::obj_run_all.addr,
        entry::sprites_build_table.addr,
        entry::WaitForVint.addr,
        entry::WaitForVint.addr,
        entry::WaitForVint.addr,
        entry::WaitForVint.addr,
        entry::pal_fade_in_range.addr,
    };
    EXPECT_EQ(load_calls(), want);
    EXPECT_EQ(args_of(entry::snd_request_b.addr), std::vector<u16>{sound_music_fade});
    // The first id comes from the zone's header, 0x20 + 2 = 0x22, and the second is the set common
    // to the levels; their order matters here.
    EXPECT_EQ(args_of(entry::plc_add.addr), (std::vector<u16>{0x22, plc_id_level}));
    EXPECT_EQ(args_of(entry::pal_load_now.addr), std::vector<u16>{pal_id_level});
    EXPECT_EQ(args_of(entry::pal_load_target.addr), std::vector<u16>{pal_id_level});
    // Zone 2 reads entry 2 of the music table: 0x81 + 2 = 0x83.
    EXPECT_EQ(args_of(entry::snd_request_a.addr), std::vector<u16>{0x83});
    // The objects, the counters, the timers.
    EXPECT_EQ(ram8(obj0), obj_id_player);
    EXPECT_EQ(ram8(obj_slot_1), obj_id_hud_sprite);
    EXPECT_EQ(ram8(obj_slot_2), obj_id_title_card);
    EXPECT_EQ(ram8(obj_slot_2 + obj_routine), 2);
    EXPECT_EQ(ram8(obj_slot_3 + obj_routine), 4);
    EXPECT_EQ(ram8(obj_slot_5 + obj_routine), 4);
    // LoadZoneOne expects a water surface in this slot; in zone 2 it has to stay empty.
    EXPECT_EQ(ram8(obj_slot_30), 0);
    EXPECT_EQ(ram32(terrain_index_ptr), 0x00070002u);
    EXPECT_EQ(ram16(air_left), 30);
    // The whole byte is compared, so another redraw bit left set would fail as well.
    EXPECT_EQ(ram8(redraw_fg), 1 << 2);
    EXPECT_EQ(ram8(hud_score_dirty), 1);
    EXPECT_EQ(ram8(hud_rings_dirty), 1);
    EXPECT_EQ(ram8(hud_time_running), 1);
    EXPECT_EQ(demo_timer_at_loop, 4);
    EXPECT_EQ(ram16(fade_start), fade_range_lines_1_3);
    EXPECT_EQ(ram8(game_mode), gm_splash);   // the hook; bit 7 cleared before it
    // The VDP's registers, the H-interrupt line through its shadow.
    EXPECT_EQ(ram16(hint_reg_shadow), vdp_level_hint_line);
    const u8* r = machine.vdp.regs;
    EXPECT_EQ(r[0x0B], 0x03);
    EXPECT_EQ(r[0x02], 0x30);
    EXPECT_EQ(r[0x04], 0x07);
    EXPECT_EQ(r[0x05], 0x7C);
    EXPECT_EQ(r[0x10], 0x01);
    // Bit 4, the H-interrupt enable, is off here. Zone 1 expects 0x14, the same value with that
    // bit on.
    EXPECT_EQ(r[0x00], 0x04);
    EXPECT_EQ(r[0x07], 0x20);
    // 0xDF is 223, the last of 224 visible lines and also the lowest row that SplitLineScreenRow
    // expects.
    EXPECT_EQ(r[0x0A], 0xDF);
}

TEST_F(Level, LoadOrderInACreditsDemo) {
    // Compared with play, the sound requests, the tile decompression, the title-card pass and the
    // HUD drawing drop out, and the two cue requests come after the fade-in instead of before the
    // screen is cleared.
    run_load({.zone_n = 4, .demo = 0x8001, .credits = 4});
    const std::vector<u32> want = {
        entry::plc_clear.addr,         entry::pal_fade_out_to_black.addr,
        entry::sys_clear_screen.addr,  entry::pal_load_now.addr,
        entry::pal_load_target.addr,   entry::cam_level_init.addr,
        entry::scroll_update.addr,     entry::level_load_data.addr,
        entry::plane_draw_full.addr,   entry::objlayout_run.addr,
        entry::obj_run_all.addr,       entry::sprites_build_table.addr,
        entry::WaitForVint.addr,       entry::WaitForVint.addr,
        entry::WaitForVint.addr,       entry::WaitForVint.addr,
        entry::pal_fade_in_range.addr, entry::plc_add.addr,
        entry::plc_add.addr,
    };
    EXPECT_EQ(load_calls(), want);
    EXPECT_EQ(args_of(entry::plc_add.addr),
              (std::vector<u16>{plc_id_title_card_leave, plc_id_zone_art_base + 4}));
    // A credits demo has neither the HUD sprite nor the title card, but the player is still
    // created.
    EXPECT_EQ(ram8(obj_slot_1), 0);
    EXPECT_EQ(ram8(obj_slot_2), 0);
    EXPECT_EQ(ram8(obj0), obj_id_player);
    EXPECT_EQ(demo_timer_at_loop, 0xFF);   // the credits stream's first duration is 0
    EXPECT_EQ(timer_at_loop, demo_length_credits_4 - 4);   // less the four waits
}

TEST_F(Level, LoadDemoLengthAndStream) {
    // The title demo shares both the length and the zone's stream with play. The credits demos
    // differ in both, and credits entry 4 also has a length of its own.
    struct Row {
        const char* name;
        u16 demo, credits;
        u16 want_timer;
        u8 want_demo_timer;
    } rows[] = {
        {"play", 0, 0, demo_length_play, 4},
        {"title demo", 1, 0, demo_length_play, 4},
        {"credits demo", 0x8001, 2, demo_length_credits, 0xFF},
        {"credits entry 4", 0x8001, 4, demo_length_credits_4, 0xFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        run_load({.demo = r.demo, .credits = r.credits});
        EXPECT_EQ(timer_at_loop, r.want_timer - 4u);   // less the four waits
        EXPECT_EQ(demo_timer_at_loop, r.want_demo_timer);
        // The input index stays at the start of the stream even though the first duration has
        // already been loaded.
        EXPECT_EQ(ram16(demo_input_index), 0);
    }
}

TEST_F(Level, LoadMusicIndex) {
    // The index is normally the zone, so zone 1, act 2 gives 0x81 + 1 = 0x82. Two acts depart from
    // that: zone 1, act 3 takes entry 5 and zone 5, act 2 takes entry 6. The neighbouring rows
    // show that the zone or the act alone is not enough to trigger the change.
    struct Row {
        u8 zone_n, act_n;
        u16 want;
    } rows[] = {{0, 0, 0x81}, {1, 2, 0x82}, {1, 3, 0x86}, {5, 2, 0x87}, {5, 1, 0x86}, {4, 3, 0x85}};
    for (const Row& r : rows) {
        reset();
        run_load({.zone_n = r.zone_n, .act_n = r.act_n});
        // Comparing with a one-element list also requires that the music is requested exactly
        // once.
        EXPECT_EQ(args_of(entry::snd_request_a.addr), std::vector<u16>{r.want})
            << int(r.zone_n) << ":" << int(r.act_n);
    }
}

TEST_F(Level, LoadZoneWithoutPrimaryCues) {
    run_load({.zone_n = 3});
    EXPECT_EQ(args_of(entry::plc_add.addr), std::vector<u16>{plc_id_level});
}

TEST_F(Level, LoadClearsTheLevelAreas) {
    for (u32 a = 0xFFD000; a < 0xFFF000; a += 0x3F) set_ram8(a, 0xAA);
    // The upper limits are exclusive, so 0xFFF67F, 0xFFF7FF and 0xFFFF7F are the last bytes
    // filled. Checking them catches a clear that stops short, and the 0x55 markers catch one that
    // runs too far.
    for (u32 a = 0xFFF628; a < 0xFFF680; ++a) set_ram8(a, 0xAA);
    for (u32 a = 0xFFF700; a < 0xFFF800; ++a) set_ram8(a, 0xAA);
    for (u32 a = 0xFFFE60; a < 0xFFFF80; ++a) set_ram8(a, 0xAA);
    set_ram8(0xFFF627, 0x55);   // just outside: left alone
    set_ram8(0xFFF6A0, 0x55);   // in the cue queue, past its first entry
    set_ram8(0xFFFF80, 0x55);
    set_ram8(0xFFFE5D, 0x55);
    run_load({.zone_n = 2});
    EXPECT_EQ(ram8(obj_slot_addr(40) + 0x28), 0);
    EXPECT_EQ(ram8(0xFFEFFF), 0);
    EXPECT_EQ(ram8(vbl), 0);
    EXPECT_EQ(ram8(0xFFF67F), 0);
    EXPECT_EQ(ram8(0xFFF7FF), 0);
    EXPECT_EQ(ram8(sync_anim3_timer), 0);
    EXPECT_EQ(ram8(0xFFFF7F), 0);
    // This address lies between two cleared blocks, one ending at 0xFFF67F and the next starting
    // at 0xFFF700, so joining them into one clear would fail here.
    EXPECT_EQ(ram8(0xFFF6A0), 0x55);
    EXPECT_EQ(ram8(0xFFFF80), 0x55);
    EXPECT_EQ(ram8(0xFFFE5D), 0x55);
}

// Zone 1: the H-interrupt, the split line's start, the alternate palettes (act 3 its
// own), the water surfaces; from a checkpoint split_active and the counters are kept.
TEST_F(Level, LoadZoneOne) {
    struct Row {
        const char* name;
        u8 act_n, checkpoint;
        u16 want_height;
        u8 want_alt, want_alt_target, want_active;
        u16 want_rings;
    } rows[] = {
        {"act 0", 0, 0, 0x0111, pal_id_split_alt, pal_id_split_alt_target, 0, 0},
        {"act 3 from a checkpoint", 3, 1, 0x0444, pal_id_split_alt_act3,
         pal_id_split_alt_target_act3, 1, 42},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        // The saved value is 1 in both rows, yet the act 0 row expects 0: the copy depends on
        // checkpoint_number, not on what was saved.
        set_ram8(checkpoint_split_active, 1);
        // The counters start nonzero so that both outcomes can be seen, cleared on a fresh start
        // and kept from a checkpoint.
        set_ram16(rings, 42);
        set_ram32(level_time, 0x00010203);
        set_ram8(ring_life_flags, 2);
        run_load({.zone_n = 1, .act_n = r.act_n, .checkpoint = r.checkpoint});
        EXPECT_EQ(machine.vdp.regs[0x00], 0x14);
        // Mean and target start equal, so the line has nothing to ease toward when the level
        // begins.
        EXPECT_EQ(ram16(split_mean_height), r.want_height);
        EXPECT_EQ(ram16(split_target_height), r.want_height);
        EXPECT_EQ(ram8(split_step), 1);
        EXPECT_EQ(ram8(split_flags), 0);
        EXPECT_EQ(args_of(entry::pal_load_alt_now.addr), std::vector<u16>{r.want_alt});
        EXPECT_EQ(args_of(entry::pal_load_alt_target.addr), std::vector<u16>{r.want_alt_target});
        EXPECT_EQ(ram8(obj_slot_30), obj_id_water_surface);
        EXPECT_EQ(ram16(obj_slot_30 + obj_x), water_surface_x_left);
        EXPECT_EQ(ram8(obj_slot_31), obj_id_water_surface);
        EXPECT_EQ(ram16(obj_slot_31 + obj_x), water_surface_x_right);
        EXPECT_EQ(ram16(rings), r.want_rings);
        EXPECT_EQ(ram32(level_time), r.checkpoint ? 0x00010203u : 0u);
        EXPECT_EQ(ram8(ring_life_flags), r.checkpoint ? 2 : 0);
        // This was sampled at the music request, because the split line update later in the load
        // works the value out again.
        EXPECT_EQ(active_at_music, r.want_active);
    }
}

// The title card's wait ends only when its slot 4 part has arrived and no cue is queued.
TEST_F(Level, LoadWaitsForTheTitleCard) {
    // A nonzero first entry stands for a cue still queued, which holds the wait open until the
    // hook clears it.
    set_ram32(plc, 0x00012345);
    recorder.hook = [](u32 a) {
        // In the first pass the card's part is put away from its target, 0x10 against 0x40, and it
        // arrives in the third pass.
        if (a == entry::obj_run_all.addr && recorder.count_of(a) == 1) {
            set_ram16(obj_slot_4 + obj_x, 0x0010);
            set_ram16(obj_slot_4 + title_card_target_x, 0x0040);
        }
        if (a == entry::obj_run_all.addr && recorder.count_of(a) == 3)
            set_ram16(obj_slot_4 + obj_x, 0x0040);
        // The queue empties two passes after the card has arrived, so arrival by itself must not
        // end the wait.
        if (a == entry::plc_run.addr && recorder.count_of(a) == 5) set_ram32(plc, 0);
        if (a == entry::sys_pause_check.addr) set_ram8(game_mode, gm_splash);
    };
    set_ram8(zone, 0);
    call(entry::level_mode.addr);
    EXPECT_EQ(recorder.count_of(entry::hud_draw_initial.addr), 1);
    const std::vector<u32> a = recorder.addrs();
    const auto hud = std::find(a.begin(), a.end(), entry::hud_draw_initial.addr);
    // Each pass begins with one wait for the vertical interrupt. The queue empties at the end of
    // pass 5, so five waits come before the HUD is drawn; leaving on arrival alone would give
    // three.
    EXPECT_EQ(std::count(a.begin(), hud, entry::WaitForVint.addr), 5);
}

TEST_F(Level, LoadPlacementSwitch) {
    // The switch needs both the title code and button A held: the second row lacks the code and
    // the third holds B instead.
    struct Row {
        u8 code, pad;
        u8 want;
    } rows[] = {{1, 1 << pad_bit_a, 1}, {0, 1 << pad_bit_a, 0}, {1, 1 << pad_bit_b, 0}};
    for (const Row& r : rows) {
        reset();
        set_ram8(title_code_placement, r.code);
        // The pad has to be read before it is cleared: the first row expects the switch on
        // although pad1_held ends at 0.
        set_ram8(pad1_held, r.pad);
        set_ram8(joy_held, 0x0F);
        run_load({.zone_n = 2});
        EXPECT_EQ(ram8(placement_enabled), r.want);
        // The word read covers the held byte and the one after it, so both must be zero.
        EXPECT_EQ(ram16(joy_held), 0);
        EXPECT_EQ(ram16(pad1_held), 0);
    }
}

}   // namespace

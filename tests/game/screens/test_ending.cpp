// The ending: the set-up (clears, zone:act by the items won, placement with A), the
// scripted walk to the figure's spot, the white flash with its layout change, and the
// hand-over to the credits.
#include "camera/camera.h"
#include "continue_ending_fixture.h"
#include "game_ram.h"   // joy_held, game_mode, gm_ending, collected_count, ...
#include "items/rewards.h"
#include "level/hud.h"
#include "level/level.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_frame.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"
#include "system/system_ram.h"

#include <algorithm>

namespace {

using namespace continue_ending_test;

// The player's own code is not run here: the object loop's hook moves him 8 pixels a
// frame the way the held input says, while joy_lock is set.
void walk(u32 addr) {
    if (addr != entry::obj_run_all.addr || ram8(obj0) != obj_id_player) return;
    if (ram8(joy_lock) == 0) return;
    if (ram8(joy_held) & 0x04) set_ram16(player_x, ram16(player_x) - 8);
    if (ram8(joy_held) & 0x08) set_ram16(player_x, ram16(player_x) + 8);
}

int calls_with_d0(u32 addr, u8 d0) {
    int n = 0;
    for (const Call& c : recorder.calls)
        if (c.addr == addr && (c.d0 & 0xFF) == d0) ++n;
    return n;
}

TEST_F(ContinueEnding, EndingSetUp) {
    struct Row {
        u8 items;
        u16 zone_act;
        u8 pad;
        u16 placement;
    } rows[] = {{6, 0x0600, 0x40, 1}, {5, 0x0601, 0, 0}, {0, 0x0601, 0x40, 1}, {7, 0x0601, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.items));
        reset();
        set_ram8(game_mode, gm_ending);
        set_ram8(collected_count, r.items);
        set_ram8(pad1_held, r.pad);
        // Junk in and just outside the cleared areas.
        for (u32 a : {0xFFD000u, 0xFFEFFCu, 0xFFF628u, 0xFFF67Cu, 0xFFF700u, 0xFFF7FCu, 0xFFFE60u,
                      0xFFFF7Cu, 0xFFF680u, 0xFFFF80u})
            set_ram32(a, 0x5A5A5A5A);
        set_ram16(rings, 9);
        set_ram8(power_shield, 1);
        set_ram16(level_restart, 1);
        u16 timer_at_fade = 0;
        recorder.hook = [&](u32 a) {
            if (a == entry::pal_fade_in_from_black.addr) timer_at_fade = ram16(frame_timer);
            if (a == entry::WaitForVint.addr && recorder.frames == 2) set_ram8(game_mode, gm_title);
        };
        call(entry::ending_mode.addr);
        const std::vector<u32> a = recorder.addrs();
        const std::vector<u32> want = {
            entry::snd_request_b.addr,       entry::pal_fade_out_to_black.addr,
            entry::sys_clear_screen.addr,    entry::plc_load_now.addr,
            entry::hud_draw_initial.addr,    entry::cam_level_init.addr,
            entry::scroll_update.addr,       entry::level_load_data.addr,
            entry::plane_draw_full.addr,     entry::bytes_decompress.addr,
            entry::pal_load_target.addr,     entry::snd_request_a.addr,
            entry::objlayout_run.addr,       entry::obj_run_all.addr,
            entry::sprites_build_table.addr, entry::osc_init.addr,
            entry::WaitForVint.addr,         entry::pal_fade_in_from_black.addr};
        ASSERT_GE(a.size(), want.size());
        EXPECT_EQ(std::vector<u32>(a.begin(), a.begin() + want.size()), want);
        EXPECT_EQ(recorder.calls[0].d0 & 0xFF, sound_stop_all);
        EXPECT_EQ(recorder.calls[3].d0 & 0xFF, plc_id_ending);
        EXPECT_EQ(recorder.calls[9].a0, ending_extra_art);
        EXPECT_EQ(recorder.calls[10].d0 & 0xFF, pal_id_ending);
        EXPECT_EQ(recorder.calls[11].d0 & 0xFF, music_ending);
        EXPECT_EQ(ram16(zone), r.zone_act);
        EXPECT_EQ(ram16(placement_enabled) >> 8, r.placement);
        EXPECT_EQ(ram32(terrain_index_ptr), ending_terrain_index);
        EXPECT_EQ(ram16(hint_reg_shadow), vdp_level_hint_line);
        EXPECT_EQ(ram16(air_left), ending_air);
        EXPECT_EQ(timer_at_fade, ending_timer - 1);
        // Cleared areas, and what lies just outside them.
        EXPECT_EQ(ram32(0xFFEFFC), 0u);
        EXPECT_EQ(ram32(0xFFF628), 0u);
        EXPECT_EQ(ram32(0xFFF67C), 0u);
        EXPECT_EQ(ram32(0xFFF7FC), 0u);
        EXPECT_EQ(ram32(0xFFFE60), 0u);
        EXPECT_EQ(ram32(0xFFFF7C), 0u);
        EXPECT_EQ(ram32(0xFFF680), 0x5A5A5A5Au);
        EXPECT_EQ(ram32(0xFFFF80), 0x5A5A5A5Au);
        // The player and the HUD sprite; the counters.
        EXPECT_EQ(ram8(obj0), obj_id_player);
        EXPECT_EQ(ram8(player_status), 1);
        EXPECT_EQ(ram8(obj_slot_1), obj_id_hud_sprite);
        EXPECT_EQ(ram16(player_inertia), ending_start_inertia);
        EXPECT_EQ(ram16(rings), 0);
        EXPECT_EQ(ram8(power_shield), 0);
        EXPECT_EQ(ram8(hud_score_dirty), 1);
        EXPECT_EQ(ram8(hud_rings_dirty), 1);
        EXPECT_EQ(ram16(fade_start), fade_range_all);
        // The pause's quit (mode $04) still leads to the credits.
        EXPECT_EQ(ram8(game_mode), gm_credits);
        EXPECT_EQ(recorder.calls.back().addr, entry::snd_request_b.addr);
        EXPECT_EQ(recorder.calls.back().d0 & 0xFF, music_credits);
        EXPECT_EQ(ram16(credits_index), 0);
    }
}

// From x $100 the player runs left under held input, turns once x < $90, runs right,
// stops at x >= $A0 and is swapped for the figure the next frame.
TEST_F(ContinueEnding, EndingWalk) {
    set_ram8(game_mode, gm_ending);
    std::vector<u16> x_at_step;   // player_x when each step first runs, per frame
    u8 last_step = 0;
    u32 swap_frame = 0, stop_frame = 0;
    recorder.hook = [&](u32 a) {
        // The set-up cleared the objects: the start position is the camera set-up's.
        if (a == entry::cam_level_init.addr) set_ram16(player_x, 0x0100);
        walk(a);
        if (a != entry::obj_run_all.addr || recorder.frames == 0) return;
        const u8 step = ram8(ending_script_step);
        if (step != last_step) {
            x_at_step.push_back(ram16(player_x));
            if (step == 4) stop_frame = recorder.frames;
            if (step == 6) swap_frame = recorder.frames;
            last_step = step;
        }
        if (recorder.frames == 40) set_ram8(game_mode, gm_credits);
    };
    call(entry::ending_mode.addr);
    // The set-up's pass moves him to $F8; the script of frame n sees $100 - 8 n and turns
    // in frame 15 ($88), where he moves right to $90; frames 16 and 17 bring him to $A0,
    // where frame 18 stops him; frame 19 swaps (frames counts the set-up's wait too).
    EXPECT_EQ(x_at_step, (std::vector<u16>{0x0090, 0x00A0, 0x00A0}));
    EXPECT_EQ(stop_frame, 1u + 18);
    EXPECT_EQ(swap_frame, 1u + 19);
    EXPECT_EQ(ram8(obj0), obj_id_ending_figure);
    EXPECT_EQ(ram16(player_x), ending_stop_x);
    EXPECT_EQ(ram16(player_routine), 0);
    EXPECT_EQ(ram8(player_ctrl_lock), ending_stop_ctrl_lock);
    EXPECT_EQ(ram8(player_map_frame), ending_stop_frame);
    EXPECT_EQ(ram16(player_anim_id), ending_stop_anim);
    EXPECT_EQ(ram8(player_anim_timer), ending_stop_anim_timer);
    EXPECT_EQ(ram8(joy_lock), 0);
    EXPECT_EQ(ram16(player_inertia), 0);
    EXPECT_EQ(ram8(ending_script_step), 6);
    EXPECT_EQ(ram8(game_mode), gm_credits);
    EXPECT_EQ(calls_with_d0(entry::snd_request_b.addr, music_credits), 1);
}

// The script's tests on their own: unsigned x, D0 passing the step down.
TEST_F(ContinueEnding, EndingScriptSteps) {
    struct Row {
        const char* name;
        u8 step;
        u16 x;
        u8 want_step;
        u16 want_held;
    } rows[] = {
        {"step 0, right of $90", 0, 0x0090, 0, 0x1234},
        {"step 0, left of $90", 0, 0x008F, 2, ending_hold_right},
        {"step 2, left of $A0", 2, 0x009F, 2, 0x1234},
        {"step 2, at $A0", 2, 0x00A0, 4, 0},
        {"step 2, x $FFF0 counts as right", 2, 0xFFF0, 4, 0},
        {"step 4 swaps", 4, 0x00B0, 6, 0x1234},
        {"step 6 does nothing", 6, 0x0000, 6, 0x1234},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram8(obj0, obj_id_player);
        set_ram8(ending_script_step, r.step);
        set_ram16(player_x, r.x);
        set_ram16(joy_held, 0x1234);
        call(entry::ending_script.addr);
        EXPECT_EQ(ram8(ending_script_step), r.want_step);
        EXPECT_EQ(ram16(joy_held), r.want_held);
        EXPECT_EQ(ram8(obj0), r.step == 4 ? obj_id_ending_figure : obj_id_player);
    }
}

// The flash: level_restart starts it and ends it; a white step in its first frame and
// every third frame; no mode test meanwhile; then the layout cells, plane A, palette $13
// from white, and the walk loop again.
TEST_F(ContinueEnding, EndingFlash) {
    set_ram8(game_mode, gm_ending);
    const u32 flash_on = 5, flash_off = 15;
    u32 cycles_in_flash = 0;
    recorder.hook = [&](u32 a) {
        if (a != entry::obj_run_all.addr || recorder.frames == 0) return;
        if (recorder.frames == flash_on) set_ram16(level_restart, 1);
        if (recorder.frames == flash_on + 2)
            set_ram8(game_mode, gm_credits);   // the flash ignores it
        if (recorder.frames == flash_off) set_ram16(level_restart, 1);
    };
    const auto count_cycles = [&](u32 a) {
        if (a == entry::pal_cycle_zone.addr && recorder.frames > flash_on &&
            recorder.frames <= flash_off)
            ++cycles_in_flash;
    };
    const auto hook = recorder.hook;
    recorder.hook = [&](u32 a) {
        hook(a);
        count_cycles(a);
    };
    call(entry::ending_mode.addr);
    // Flash frames 6 to 15: steps in frames 6, 9, 12, 15.
    EXPECT_EQ(recorder.count_of(entry::pal_fade_out_white_step.addr), 4);
    EXPECT_EQ(cycles_in_flash, 0u);
    EXPECT_EQ(ram16(ending_layout_cells), ending_layout_chunks);
    EXPECT_EQ(ram16(level_restart), 0);
    const std::vector<u32> a = recorder.addrs();
    const auto redraw = std::find(a.begin(), a.end(), entry::plane_draw_full_one.addr);
    ASSERT_NE(redraw, a.end());
    const size_t i = static_cast<size_t>(redraw - a.begin());
    EXPECT_EQ(recorder.calls[i + 1].addr, entry::pal_load_target.addr);
    EXPECT_EQ(recorder.calls[i + 1].d0 & 0xFF, pal_id_ending_flash);
    EXPECT_EQ(recorder.calls[i + 2].addr, entry::pal_fade_in_from_white.addr);
    // The mode change made during the flash ends the first walk frame after it.
    EXPECT_EQ(recorder.frames, flash_off + 1);
    EXPECT_EQ(ram8(game_mode), gm_credits);
    EXPECT_EQ(calls_with_d0(entry::snd_request_b.addr, music_credits), 1);
}

}   // namespace

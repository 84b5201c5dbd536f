// The continue screen: its set-up, the countdown and timeout, the icons for 1, 2, 15 and
// 16 continues, the character's fall, wait, Start and dash, and the return to play.
#include "camera/camera.h"
#include "continue_ending_fixture.h"
#include "game_ram.h"   // pad1_press, game_mode, gm_continue, continues, ...
#include "items/rewards.h"
#include "level/hud.h"
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"

namespace {

using namespace continue_ending_test;

// Start pressed in the frame of the n-th wait (counted from the set-up's first frame).
void press_start_at(u32 frame) {
    recorder.hook = [frame](u32 a) {
        if (a != entry::WaitForVint.addr) return;
        set_ram8(pad1_press, recorder.frames == frame ? 0x80 : 0);
    };
}

void start_screen(u8 continues_left) {
    load_continue_rom();
    run_objects = true;
    set_ram8(game_mode, gm_continue);
    set_ram8(continues, continues_left);
    set_ram8(zone, 2);
    set_ram8(act, 1);
    set_ram8(lives, 0);
    set_ram16(rings, 55);
    set_ram32(score, 12340);
    set_ram32(level_time, 0x00010203);
    set_ram8(checkpoint_number, 2);
}

std::vector<u16> countdown_digits() {
    std::vector<u16> out;
    for (const Call& c : recorder.calls)
        if (c.addr == entry::hud_draw_countdown.addr) out.push_back(c.d1);
    return out;
}

TEST_F(ContinueEnding, ContinueSetUp) {
    start_screen(3);
    // End the screen in its first loop frame.
    recorder.hook = [](u32 a) {
        if (a == entry::WaitForVint.addr) set_ram16(player_x, continue_player_exit_x);
    };
    call(entry::continue_mode.addr);
    const std::vector<u32> a = recorder.addrs();
    const std::vector<u32> want_start = {entry::pal_fade_out_to_black.addr,
                                         entry::sys_clear_screen.addr,
                                         entry::tiles_decompress_vram.addr,
                                         entry::tiles_decompress_vram.addr,
                                         entry::tiles_decompress_vram.addr,
                                         entry::hud_draw_countdown.addr,
                                         entry::pal_load_target.addr,
                                         entry::snd_request_a.addr,
                                         entry::obj_run_all.addr};
    ASSERT_GE(a.size(), want_start.size());
    EXPECT_EQ(std::vector<u32>(a.begin(), a.begin() + want_start.size()), want_start);
    EXPECT_EQ(recorder.calls[4].a0, continue_art_3);
    EXPECT_EQ(recorder.calls[5].d1, 10);
    EXPECT_EQ(recorder.calls[6].d0 & 0xFF, pal_id_continue);
    EXPECT_EQ(recorder.calls[7].d0 & 0xFF, music_continue);
    EXPECT_EQ(ram32(camera_y), continue_camera_y);
    // The parts: slots 1 and 2 at the same place, slot 2 in front with frame 4.
    for (u32 slot : {obj_slot_1, obj_slot_2}) {
        EXPECT_EQ(ram8(slot + obj_routine), 2);
        EXPECT_EQ(ram32(slot + obj_sprite_map), continue_maps);
        EXPECT_EQ(ram16(slot + obj_tile_base), continue_parts_tile_base);
        EXPECT_EQ(ram16(slot + obj_x), continue_parts_x);
        EXPECT_EQ(ram16(slot + obj_screen_y), continue_parts_y);
        EXPECT_EQ(ram8(slot + obj_draw_width), continue_parts_width);
    }
    EXPECT_EQ(ram8(obj_slot_1 + obj_draw_level), 0);
    EXPECT_EQ(ram8(obj_slot_2 + obj_draw_level), 3);
    EXPECT_EQ(ram8(obj_slot_2 + obj_map_frame), 4);
    // The character.
    EXPECT_EQ(ram8(obj0 + obj_id), obj_id_continue_player);
    EXPECT_EQ(ram32(obj0 + obj_sprite_map), player_map_table);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), continue_anim_fall);
    // Resumed: the level of the same zone and act, nothing counted.
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram8(lives), 3);
    EXPECT_EQ(ram8(continues), 2);
    EXPECT_EQ(ram16(rings), 0);
    EXPECT_EQ(ram32(score), 0u);
    EXPECT_EQ(ram32(level_time), 0u);
    EXPECT_EQ(ram8(checkpoint_number), 0);
    EXPECT_EQ(ram8(zone), 2);
    EXPECT_EQ(ram8(act), 1);
}

TEST_F(ContinueEnding, ContinueTimesOut) {
    start_screen(2);
    call(entry::continue_mode.addr);
    EXPECT_EQ(ram8(game_mode), gm_splash);
    EXPECT_EQ(recorder.frames, continue_countdown_frames);
    const std::vector<u16> d = countdown_digits();
    ASSERT_EQ(d.size(), 1u + continue_countdown_frames);
    EXPECT_EQ(d[1], 10);        // 658 / 60
    EXPECT_EQ(d[1 + 58], 10);   // 600
    EXPECT_EQ(d[1 + 59], 9);    // 599
    EXPECT_EQ(d.back(), 0);
    EXPECT_EQ(ram8(continues), 2);
    EXPECT_EQ(ram8(obj0 + obj_routine), 4);   // still waiting
}

// The character falls 56 frames, waits; Start revs it up for 64 frames and it runs off at
// 16 pixels a frame: x $A0 + 16 n reaches $180 in its 14th frame of movement.
TEST_F(ContinueEnding, ContinueStartAndDash) {
    start_screen(4);
    const u32 start = 100;
    std::vector<u16> y_at;
    press_start_at(start);
    const auto press = recorder.hook;
    recorder.hook = [&](u32 a) {
        press(a);
        if (a == entry::WaitForVint.addr && recorder.frames == 58)
            y_at.push_back(ram16(obj0 + obj_y));
    };
    call(entry::continue_mode.addr);
    ASSERT_EQ(y_at.size(), 1u);
    EXPECT_EQ(y_at[0], continue_player_ground);
    EXPECT_EQ(ram8(game_mode), gm_level);
    // Frame start: routine 6, inertia $20; frame start + 63: $800; then 14 frames at $1000.
    EXPECT_EQ(recorder.frames, start + 63 + 14);
    EXPECT_EQ(ram8(continues), 3);
    EXPECT_EQ(ram16(obj0 + obj_inertia), continue_run_inertia);
    EXPECT_EQ(ram16(obj0 + obj_y), continue_player_ground - 8);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), continue_anim_run);
    // The countdown stops with the run; the music fades out once.
    EXPECT_EQ(countdown_digits().size(), 1u + start);
    int fades = 0;
    for (const Call& c : recorder.calls)
        if (c.addr == entry::snd_request_b.addr && (c.d0 & 0xFF) == sound_music_fade) ++fades;
    EXPECT_EQ(fades, 1);
}

// Start during the fall does nothing; Start in the frame the countdown reaches 0 wins.
TEST_F(ContinueEnding, ContinueStartTiming) {
    start_screen(2);
    recorder.hook = [](u32 a) {
        if (a == entry::WaitForVint.addr) set_ram8(pad1_press, recorder.frames < 50 ? 0x80 : 0);
    };
    call(entry::continue_mode.addr);
    EXPECT_EQ(ram8(game_mode), gm_splash);

    reset();
    start_screen(2);
    press_start_at(continue_countdown_frames);
    call(entry::continue_mode.addr);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram8(continues), 1);
}

// The icons made in the first frame: count, first x, shift and mark.
TEST_F(ContinueEnding, ContinueIcons) {
    struct Row {
        u8 continues;
        int icons;
        bool shifted;
        bool marked;
    } rows[] = {{1, 0, false, false}, {2, 1, false, true},    {3, 2, true, true},
                {15, 14, true, true}, {16, 15, false, false}, {255, 15, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.continues));
        reset();
        start_screen(r.continues);
        // Stop the screen at the first loop frame through the exit test.
        recorder.hook = [](u32 a) {
            if (a == entry::WaitForVint.addr) set_ram16(player_x, continue_player_exit_x);
        };
        call(entry::continue_mode.addr);
        int icons = 0;
        for (u32 i = 3; i < 128; ++i) {
            const u32 slot = obj_table + i * obj_record_size;
            if (ram8(slot) != obj_id_continue_parts) continue;
            ++icons;
            EXPECT_EQ(ram8(slot + obj_routine), continue_routine_icon);
            EXPECT_EQ(ram16(slot + obj_screen_y), continue_icon_y);
            EXPECT_EQ(ram16(slot + obj_tile_base), continue_icon_tile_base);
            EXPECT_EQ(ram16(slot + obj_x), 0x0100 + 0x10 * (i - 3) - (r.shifted ? 10 : 0));
            const bool last = i == 2u + static_cast<u32>(r.icons);
            EXPECT_EQ(ram8(slot + obj_variant), last && r.marked ? 1 : 0);
        }
        EXPECT_EQ(icons, r.icons);
        if (r.icons == 0) {
            EXPECT_EQ(recorder.count_of(entry::obj_delete.addr), 1);
        }
    }
}

// The marked icon: frames 6/7 every 16 frames; hidden on even frames once the character
// has started; deleted on the first even frame with xvel non-zero.
TEST_F(ContinueEnding, ContinueMarkedIcon) {
    load_continue_rom();
    const u32 icon = obj_slot_3;
    struct Row {
        const char* name;
        u8 routine;
        u8 fcnt;
        u16 xvel;
        bool shown;
        bool deleted;
        u8 frame;
    } rows[] = {
        {"waiting, phase 0", 4, 0x10, 0, true, false, 7},
        {"waiting, other phase", 4, 0x12, 0, true, false, 6},
        {"running, odd frame", 6, 0x11, 0x1000, true, false, 6},
        {"running, even frame, revving", 6, 0x12, 0, false, false, 6},
        {"running, even frame, moving", 6, 0x12, 0x1000, false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        recorder.calls.clear();
        set_ram8(icon, obj_id_continue_parts);
        set_ram8(icon + obj_routine, continue_routine_icon);
        set_ram8(icon + obj_map_frame, continue_icon_frame);
        set_ram8(icon + obj_variant, 1);
        set_ram8(player_routine, r.routine);
        set_ram8(fcnt_low_byte, r.fcnt);
        set_ram16(player_xvel, r.xvel);
        m68k.a[0] = icon;
        call(entry::obj_continue_parts.addr);
        EXPECT_EQ(recorder.count_of(entry::obj_queue_display.addr), r.shown ? 1 : 0);
        EXPECT_EQ(recorder.count_of(entry::obj_delete.addr), r.deleted ? 1 : 0);
        EXPECT_EQ(ram8(icon + obj_map_frame), r.frame);
    }
}

}   // namespace

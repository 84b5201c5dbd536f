// The ending objects: the whole scene with and without the six items (the figure's
// waits, the items' circle, the flash requests, the banner and the change to the
// credits), and the items' and banner's own steps.
#include "credits_fixture.h"
#include "game_ram.h"   // collected_count, game_mode, gm_ending, gm_credits
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"

namespace {

using namespace credits_test;

struct Scene {
    int items_frame = 0;     // frame the items object was put into slot 16
    int created_frame = 0;   // frame the six items spread out
    int flash_on = 0, flash_off = 0;
    int banner_frame = 0;          // first frame with a banner in slot 16
    int credits_frame = 0;         // frame that set game_mode $1C
    int hidden_items_frames = 0;   // frames the waiting items object was not displayed
    u16 radius_at_flash = 0;
    std::vector<u8> angles;   // of slots 16-21 in the creation frame
};

// The figure's scripts: frame 2 on the 3rd run of animation 0, the routine advance on
// its 20th run; animations 1 and 2 advance on their 5th run.
void script_stub() {
    static int runs = 0;
    static u8 phase = 0xFF;
    recorder.hook = [](u32 a) {
        if (a != entry::obj_animate.addr || m68k.a[0] != obj0) return;
        const u8 r2 = ram8(obj0 + obj_routine2);
        if (r2 != phase) runs = 0, phase = r2;
        ++runs;
        if (r2 == 4 && runs == 3) set_ram8(obj0 + obj_map_frame, 2);
        const int advance = r2 == 4 ? 20 : r2 == 0x12 ? 0 : 5;
        if (runs == advance) set_ram8(obj0 + obj_routine2, r2 + 2);
    };
    runs = 0;
    phase = 0xFF;
}

// Runs the object loop's part for these objects frame by frame, from the swap frame on,
// as the ending's loops do, until game_mode is $1C.
Scene play(u8 collected) {
    Scene s;
    set_ram8(collected_count, collected);
    set_ram8(game_mode, gm_ending);
    set_ram8(obj0, 0x87);
    set_ram16(player_x, 0xA0);
    set_ram16(player_y, 0x150);
    set_ram8(obj0 + obj_map_frame, 3);
    script_stub();
    for (int f = 1; f < 2000 && ram8(game_mode) == gm_ending; ++f) {
        m68k.a[0] = obj0;
        call(entry::obj_ending_player.addr);
        if (!s.items_frame && ram8(obj_slot_16) == obj_id_ending_items) s.items_frame = f;
        for (u32 slot = 16; slot < 32; ++slot) {
            const u32 rec = obj_slot_addr(slot);
            const u8 id = ram8(rec);
            const int shown = recorder.count_of(entry::obj_queue_display.addr);
            m68k.a[0] = rec;
            if (id == obj_id_ending_items)
                call(entry::obj_ending_special_items.addr);
            else if (id == obj_id_ending_banner)
                call(entry::obj_ending_banner.addr);
            else
                continue;
            if (slot == 16 && id == obj_id_ending_items &&
                recorder.count_of(entry::obj_queue_display.addr) == shown)
                ++s.hidden_items_frames;
        }
        if (!s.created_frame && ram8(obj_slot_addr(21)) == obj_id_ending_items) {
            s.created_frame = f;
            for (u32 slot = 16; slot < 22; ++slot)
                s.angles.push_back(ram8(obj_slot_addr(slot) + obj_angle));
        }
        if (!s.banner_frame && ram8(obj_slot_16) == obj_id_ending_banner) s.banner_frame = f;
        if (ram16(level_restart)) {   // the ending's loops clear the request
            set_ram16(level_restart, 0);
            if (!s.flash_on) {
                s.flash_on = f;
                s.radius_at_flash = ram16(obj_slot_16_radius);
            } else {
                s.flash_off = f;
            }
        }
        if (ram8(game_mode) == gm_credits) s.credits_frame = f;
    }
    return s;
}

TEST_F(Credits, EndingWithAllSixItems) {
    const Scene s = play(6);
    EXPECT_EQ(s.items_frame, 80);          // 80 frames counted from the swap frame
    EXPECT_EQ(s.hidden_items_frames, 3);   // shown from the frame the figure shows frame 2
    EXPECT_EQ(s.created_frame, 83);
    EXPECT_EQ(s.angles, (std::vector<u8>{0x00, 0x2A, 0x54, 0x7E, 0xA8, 0xD2}));
    EXPECT_EQ(s.radius_at_flash, ending_items_full);
    EXPECT_EQ(s.flash_on, 83 + 256);   // 256 growth steps, the first in the creation frame
    EXPECT_EQ(s.flash_off - s.flash_on, ending_flash_frames);
    for (u32 slot = 17; slot < 32; ++slot) EXPECT_EQ(ram8(obj_slot_addr(slot)), 0) << slot;
    // Animation 1 (5 frames), then 60 frames to the banner; 14 slides, 121 waits.
    EXPECT_EQ(s.banner_frame, s.flash_off + 5 + 60);
    EXPECT_EQ(s.credits_frame, s.banner_frame + 134);
    EXPECT_EQ(ram8(obj_slot_16 + obj_routine), 4);
    EXPECT_EQ(ram16(obj_slot_16 + obj_x), ending_banner_stop_x);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 2);
    EXPECT_EQ(ram32(obj0 + obj_sprite_map), ending_player_mappings);
}

TEST_F(Credits, EndingWithoutTheItems) {
    const Scene s = play(5);
    EXPECT_EQ(s.items_frame, 0);
    EXPECT_EQ(s.flash_on, 0);
    EXPECT_EQ(s.banner_frame, 1 + ending_no_items_frames);
    EXPECT_EQ(s.credits_frame, s.banner_frame + 134);
    EXPECT_EQ(ram8(obj0 + obj_routine2), 0x12);
    EXPECT_EQ(ram8(obj0 + obj_map_frame), ending_show_frame);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 2);
    EXPECT_EQ(ram8(obj0 + obj_draw_flags), 4);
}

// The items' steps: the creation fills six slots whatever they held (routine added to),
// each orbits at its angle, the radius and speed grow to $2000 and the centre rises to
// $140 (and below, from a smaller start, keeps rising).
TEST_F(Credits, ItemsCreateOrbitGrowAndRise) {
    for (u32 slot = 16; slot < 22; ++slot) {
        set_ram8(obj_slot_addr(slot) + obj_routine, 0);
        set_ram8(obj_slot_addr(slot) + obj_variant, 0x5A);   // left alone
    }
    set_ram8(obj_slot_16 + obj_id, obj_id_ending_items);
    set_ram8(ending_figure_frame, 2);
    set_ram16(player_x, 0x100);
    set_ram16(player_y, 0x141);
    m68k.a[0] = obj_slot_16;
    call(entry::obj_ending_special_items.addr);
    for (u32 i = 0; i < 6; ++i) {
        const u32 r = obj_slot_addr(16 + i);
        SCOPED_TRACE(i);
        EXPECT_EQ(ram8(r), obj_id_ending_items);
        EXPECT_EQ(ram8(r + obj_routine), 2);
        EXPECT_EQ(ram8(r + obj_map_frame), i + 1);
        EXPECT_EQ(ram8(r + obj_anim_id), i + 1);
        EXPECT_EQ(ram16(r + item_centre_x), 0x100);
        EXPECT_EQ(ram8(r + obj_variant), 0x5A);
    }
    // The first item's orbit step ran: radius 0, centre, then radius +$20 and y - 1.
    EXPECT_EQ(ram16(obj_slot_16 + obj_x), 0x100);
    EXPECT_EQ(ram16(obj_slot_16 + obj_y), 0x141);
    EXPECT_EQ(ram16(obj_slot_16 + item_radius), ending_items_step);
    EXPECT_EQ(ram16(obj_slot_16 + item_speed), ending_items_step);
    EXPECT_EQ(ram16(obj_slot_16 + item_centre_y), 0x140);
    EXPECT_EQ(recorder.count_of(entry::obj_queue_display.addr), 1);
    // Radius 32 pixels: x = centre - 32, y = centre + 16 (the stub's cosine and sine).
    set_ram16(obj_slot_16 + item_radius, 0x1FE0);
    set_ram16(obj_slot_16 + item_speed, 0x2000);
    set_ram16(obj_slot_16 + obj_angle, 0x1000);
    call(entry::obj_ending_special_items.addr);
    EXPECT_EQ(ram16(obj_slot_16 + obj_angle), 0x3000);
    EXPECT_EQ(recorder.calls.back().addr, entry::obj_queue_display.addr);
    EXPECT_EQ(ram16(obj_slot_16 + item_radius), 0x2000);
    EXPECT_EQ(ram16(obj_slot_16 + item_speed), 0x2000);
    EXPECT_EQ(ram16(obj_slot_16 + item_centre_y), 0x140);
    EXPECT_EQ(ram16(obj_slot_16 + obj_x), 0x100 - 0x1F);
    call(entry::obj_ending_special_items.addr);
    EXPECT_EQ(ram16(obj_slot_16 + obj_x), 0x100 - 0x20);
    EXPECT_EQ(ram16(obj_slot_16 + obj_y), 0x140 + 0x10);
    EXPECT_EQ(ram16(obj_slot_16 + item_radius), 0x2000);
    // A centre above $140 keeps rising.
    set_ram16(obj_slot_16 + item_centre_y, 0x100);
    call(entry::obj_ending_special_items.addr);
    EXPECT_EQ(ram16(obj_slot_16 + item_centre_y), 0xFF);
}

TEST_F(Credits, BannerSlidesWaitsAndChangesTheMode) {
    set_ram8(game_mode, gm_ending);
    set_ram8(obj_slot_16, obj_id_ending_banner);
    std::vector<u16> xs;
    int frames_run = 0;
    while (ram8(game_mode) == gm_ending && frames_run < 400) {
        m68k.a[0] = obj_slot_16;
        call(entry::obj_ending_banner.addr);
        xs.push_back(ram16(obj_slot_16 + obj_x));
        ++frames_run;
    }
    EXPECT_EQ(frames_run, 135);
    EXPECT_EQ(xs[0], 0xFFF0);
    EXPECT_EQ(xs[13], ending_banner_stop_x);
    EXPECT_EQ(ram16(obj_slot_16 + obj_screen_y), ending_banner_y);
    EXPECT_EQ(ram32(obj_slot_16 + obj_sprite_map), ending_banner_mappings);
    EXPECT_EQ(recorder.count_of(entry::obj_queue_display.addr), frames_run);
    // The write repeats every frame after.
    set_ram8(game_mode, gm_ending);
    call(entry::obj_ending_banner.addr);
    EXPECT_EQ(ram8(game_mode), gm_credits);
}

}   // namespace

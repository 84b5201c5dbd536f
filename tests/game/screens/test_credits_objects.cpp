// The final screen's figure and item icons: the set-up by the number of items won, the
// icons' slots, frames and delays, and the sends along the half circle.
#include "camera/camera.h"
#include "credits_fixture.h"
#include "game_ram.h"   // collected_count
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screens.h"
#include "system/services.h"

namespace {

using namespace credits_test;

void run(u32 routine_addr, u32 record) {
    m68k.a[0] = record;
    call(routine_addr);
}

TEST_F(Credits, FigureWithAllItemsStandsAlone) {
    set_ram8(collected_count, 6);
    set_ram16(credits_index, 9);
    run(entry::obj_final_screen_figure.addr, obj_slot_2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_routine), 2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_anim_id), 2);
    EXPECT_EQ(ram16(obj_slot_2 + obj_x), final_figure_x);
    EXPECT_EQ(ram16(obj_slot_2 + obj_screen_y), final_figure_y);
    EXPECT_EQ(ram32(obj_slot_2 + obj_sprite_map), final_figure_mappings);
    EXPECT_EQ(ram8(obj_slot_2 + obj_draw_level), 2);
    EXPECT_EQ(ram8(obj_slot_3), 0);
    EXPECT_EQ(ram8(obj_slot_32), 0);
    // Routine 2 in the same frame (its script), then the display.
    EXPECT_EQ(recorder.addrs(),
              (std::vector<u32>{entry::obj_animate.addr, entry::obj_queue_display.addr}));
    EXPECT_EQ(m68k.a[1], final_figure_anims);
}

TEST_F(Credits, FigureWithoutAllItemsCallsTextAndIcons) {
    set_ram8(collected_count, 5);
    set_ram16(credits_index, 3);
    run(entry::obj_final_screen_figure.addr, obj_slot_2);
    EXPECT_EQ(ram8(obj_slot_3), obj_id_screen_sprite);
    EXPECT_EQ(ram16(credits_index), credits_pages);
    EXPECT_EQ(ram8(obj_slot_32), obj_id_final_item);
    EXPECT_EQ(ram8(obj_slot_2 + obj_anim_id), 0);
}

// The icons of the items not won, in increasing order, one per slot from 32 on.
TEST_F(Credits, IconSlotsFramesAndDelays) {
    struct Row {
        const char* name;
        std::vector<u8> won;
        std::vector<u8> frames;
    } rows[] = {
        {"none won", {}, {1, 2, 3, 4, 5, 6}},
        {"2 and 0 won", {2, 0}, {2, 4, 5, 6}},
        {"5, 3, 4 won", {5, 3, 4}, {1, 2, 3}},
        {"all but 0", {1, 2, 3, 4, 5}, {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram8(collected_count, static_cast<u8>(r.won.size()));
        for (std::size_t i = 0; i < r.won.size(); ++i) set_ram8(collected_list + i, r.won[i]);
        set_ram8(obj_slot_32, obj_id_final_item);
        run(entry::obj_final_screen_item.addr, obj_slot_32);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const u32 s = obj_slot_addr(32 + static_cast<u32>(i));
            if (i >= r.frames.size()) {
                EXPECT_EQ(ram8(s), 0);
                continue;
            }
            EXPECT_EQ(ram8(s), obj_id_final_item);
            EXPECT_EQ(ram8(s + obj_routine), 2);
            EXPECT_EQ(ram8(s + obj_map_frame), r.frames[i]);
            EXPECT_EQ(ram8(s + obj_anim_timer), 10 * i);
            EXPECT_EQ(ram8(s + item_delay_reload), 10 * i);
            EXPECT_EQ(ram16(s + obj_x), final_item_x);
            EXPECT_EQ(ram16(s + obj_screen_y), final_item_y);
            EXPECT_EQ(ram16(s + item_centre_x), final_item_centre_x);
            EXPECT_EQ(ram16(s + item_centre_y), final_item_y);
            EXPECT_EQ(ram8(s + item_radius), final_item_radius);
            EXPECT_EQ(ram8(s + obj_angle), final_item_rest_angle);
            EXPECT_EQ(ram32(s + obj_sprite_map), final_item_mappings);
        }
        // The first icon's routine 2 ran at rest: no position computed yet.
        EXPECT_EQ(recorder.count_of(entry::math_sine_cosine.addr), 0);
        EXPECT_EQ(recorder.count_of(entry::obj_queue_display.addr), 1);
    }
}

// A count of won items above six would ask for 255 icons; the init stops at six slots.
TEST_F(Credits, IconInitStopsAtSixSlots) {
    set_ram8(collected_count, 7);
    set_ram8(obj_slot_32, obj_id_final_item);
    run(entry::obj_final_screen_item_init.addr, obj_slot_32);
    EXPECT_EQ(ram8(obj_slot_addr(37)), obj_id_final_item);
    EXPECT_EQ(ram8(obj_slot_addr(38)), 0);
}

// Two sends: the figure's throw and wait, and the icons' travel from angle $80 to 0 and
// back, each after its own delay.
TEST_F(Credits, SendsMoveTheIconsAndBack) {
    set_ram8(collected_count, 0);
    set_ram8(obj_slot_32, obj_id_final_item);
    run(entry::obj_final_screen_item_init.addr, obj_slot_32);
    set_ram8(obj_slot_2 + obj_routine, 4);
    set_ram8(obj_slot_2 + obj_map_frame, 7);
    run(entry::obj_final_screen_figure.addr, obj_slot_2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_routine), 6);
    EXPECT_EQ(ram8(obj_slot_2 + obj_map_frame), 8);
    EXPECT_EQ(ram16(obj_slot_2 + final_figure_wait), final_figure_wait_frames - 1);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(ram16(obj_slot_addr(32 + i) + item_speed), 0x0200);
        EXPECT_EQ(ram8(obj_slot_addr(32 + i) + obj_angle), 0x90);
    }
    // Icon 0 (no delay) moves on at once; icon 1 (delay 10) after 10 runs.
    const u32 icon0 = obj_slot_32, icon1 = obj_slot_addr(33);
    run(entry::obj_final_screen_item_move.addr, icon0);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0x92);
    for (int k = 1; k <= 10; ++k) {
        run(entry::obj_final_screen_item_move.addr, icon1);
        EXPECT_EQ(ram8(icon1 + obj_angle), k < 10 ? 0x90 : 0x92) << k;
    }
    // Icon 0 stops exactly at 0 after 56 steps, its position from that angle (the stub's
    // sine $80 and cosine -$100 scaled by the radius $1C), its delay reloaded.
    for (int k = 2; k <= 56; ++k) run(entry::obj_final_screen_item_move.addr, icon0);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0);
    EXPECT_EQ(ram16(icon0 + item_speed), 0);
    EXPECT_EQ(ram16(icon0 + obj_x), final_item_centre_x - final_item_radius);
    EXPECT_EQ(ram16(icon0 + obj_screen_y), final_item_y + final_item_radius / 2);
    EXPECT_EQ(recorder.calls.back().addr, entry::math_sine_cosine.addr);
    EXPECT_EQ(recorder.calls.back().d0 & 0xFF, 0);   // called with the angle
    run(entry::obj_final_screen_item_move.addr, icon0);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0);   // at rest
    // The figure's wait: 113 decrements in all, then the other animation.
    for (int k = 0; k < 111; ++k) run(entry::obj_final_screen_figure_wait.addr, obj_slot_2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_routine), 6);
    run(entry::obj_final_screen_figure_wait.addr, obj_slot_2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_routine), 2);
    EXPECT_EQ(ram8(obj_slot_2 + obj_anim_id), 1);
    // The second send goes the other way: 0 - 16 = $F0, then down by 2.
    set_ram8(obj_slot_2 + obj_routine, 4);
    run(entry::obj_final_screen_figure.addr, obj_slot_2);
    EXPECT_EQ(ram16(icon0 + item_speed), 0xFE00);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0xF0);
    run(entry::obj_final_screen_item_move.addr, icon0);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0xEE);
    for (int k = 0; k < 55; ++k) run(entry::obj_final_screen_item_move.addr, icon0);
    EXPECT_EQ(ram8(icon0 + obj_angle), 0x80);
    EXPECT_EQ(ram16(icon0 + item_speed), 0);
}

}   // namespace

// texts_fixture.h — a clean machine for the screen texts: work RAM, a zeroed ROM image
// with the families' routine tables and obj_code_table entries pointing at their own
// entries, cue lists 2 and $15-$1A of one entry each, and the dispatch rows of the object
// system, the shared stubs, the cue queue, the sound requests, the score and the texts.
// Routines are called as a JSR from the test would call them, with the strict stack
// check on; frame() runs the object loop and the sprite builder once, as the level mode
// does each frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "items/rewards.h"
#include "kit.h"
#include "level/hud.h"
#include "level/level.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "player/player_frame.h"
#include "scenery/scenery_switch.h"
#include "screens/screen_texts.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace texts_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using obj_test::queued;
using obj_test::routine_table;

inline constexpr u32 stack_top = game_stack_top;

// The art long of the one entry of cue list n.
constexpr u32 cue_art(u32 n) {
    return 0x00040000 + n * 0x100;
}
inline constexpr u32 cue_vram = 0xA000;

inline void clear_slot(u32 a) {
    for (u32 i = 0; i < obj_record_size; ++i) set_ram8(a + i, 0);
}
inline u32 make_obj(u32 slot, u32 id) {
    const u32 a = obj_slot_addr(slot);
    clear_slot(a);
    set_ram8(a + obj_id, id);
    return a;
}
// Whether the object at a is queued at any display level.
inline bool is_queued(u32 a) {
    for (u32 l = 0; l < display_queue_levels; ++l) {
        const u32 base = display_queue + l * display_queue_level_size;
        for (u32 i = 1; i <= queued(l); ++i)
            if (ram16(base + 2 * i) == (a & 0xFFFF)) return true;
    }
    return false;
}
inline void clear_display_queue() {
    for (u32 i = 0; i < display_queue_levels * display_queue_level_size; ++i)
        set_ram8(display_queue + i, 0);
}

inline const GameSpec test_spec = game_test_spec(stack_top, "TextsTest");

struct TextsFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        static constexpr DispatchEntry bare_returns[] = {GAME_ROWS(SYSTEM_BARE_RETURNS)};
        static constexpr DispatchEntry sound_rows[] = {GAME_ROWS(SYSTEM_SOUND_ROUTINES)};
        static constexpr DispatchEntry plc_rows[] = {GAME_ROWS(SYSTEM_PLC_ROUTINES)};
        dispatch_add_list(bare_returns);
        dispatch_add_list(sound_rows);
        dispatch_add_list(plc_rows);
        dispatch_add_list(objects_rows);
        dispatch_add_list(endings_rows);
        dispatch_add_list(platform_ride_rows);
        dispatch_add_list(scenery_switch_rows);
        dispatch_add_list(door_push_rows);
        dispatch_add_list(level_mode_hud_rows);
        dispatch_add_list(screen_texts_rows);

        routine_table(title_card_routines,
                      {entry::title_card_init.addr, entry::title_card_slide_in.addr,
                       entry::title_card_hold.addr, entry::title_card_hold.addr});
        routine_table(game_over_routines,
                      {entry::game_over_wait_art.addr, entry::game_over_slide.addr,
                       entry::game_over_wait.addr});
        routine_table(act_results_routines,
                      {entry::act_results_wait_art.addr, entry::act_results_slide_in.addr,
                       entry::act_results_wait.addr, entry::act_results_tally.addr,
                       entry::act_results_wait.addr, entry::act_results_next_act.addr,
                       entry::act_results_wait.addr, entry::act_results_slide_out.addr,
                       entry::act_results_open_camera.addr});
        routine_table(bonus_results_routines,
                      {entry::bonus_results_wait_art.addr, entry::bonus_results_slide_in.addr,
                       entry::bonus_results_wait.addr, entry::bonus_results_tally.addr,
                       entry::bonus_results_wait.addr, entry::bonus_results_restart.addr,
                       entry::bonus_results_wait.addr, entry::bonus_results_continue_won.addr,
                       entry::bonus_results_wait.addr, entry::bonus_results_restart.addr,
                       entry::bonus_results_blink.addr});
        routine_table(special_items_routines,
                      {entry::special_items_init.addr, entry::special_items_flicker.addr});
        for (auto [id, main] :
             {std::pair{obj_id_title_card, entry::obj_title_card.addr},
              std::pair{obj_id_game_over_text, entry::obj_game_over_text.addr},
              std::pair{obj_id_act_results, entry::obj_act_results.addr},
              std::pair{obj_id_bonus_results, entry::obj_bonus_results.addr},
              std::pair{obj_id_special_items, entry::obj_special_item_display.addr}})
            set_rom32(obj_code_table + 4u * id, main);
        // Cue lists 2 and $15-$1A, one entry each, after the table of offsets.
        u32 list = plc_list_table + 0x40;
        for (u32 n : {2u, 0x15u, 0x16u, 0x17u, 0x18u, 0x19u, 0x1Au}) {
            set_rom16(plc_list_table + 2 * n, list - plc_list_table);
            set_rom16(list, 0);
            set_rom32(list + 2, cue_art(n));
            set_rom16(list + 6, cue_vram);
            list += 8;
        }
    }
    void TearDown() override { game_spec_set(nullptr); }

    // One object's frame as the object loop runs it.
    static void run(u32 obj) {
        m68k.a[0] = obj;
        call(rom32(obj_code_table + 4u * ram8(obj + obj_id)));
    }
    // One frame of the level mode's loop: the objects, then the sprite table; the objects
    // queued for display in it are kept in `shown`, the sound request of the second slot
    // in `sound_b` (0 for none), and both slots are emptied again.
    inline static std::vector<u32> shown;
    inline static u8 sound_a = 0, sound_b = 0;
    static void frame() {
        clear_display_queue();
        call(entry::obj_run_all);
        shown.clear();
        for (u32 slot = 0; slot < obj_slot_count; ++slot)
            if (is_queued(obj_slot_addr(slot))) shown.push_back(obj_slot_addr(slot));
        call(entry::sprites_build_table);
        sound_a = ram8(snd_queue_a);
        sound_b = ram8(snd_queue_b);
        set_ram8(snd_queue_a, 0);
        set_ram8(snd_queue_b, 0);
        set_ram8(fcnt_low_byte, ram8(fcnt_low_byte) + 1);
    }
    static bool was_shown(u32 a) {
        for (u32 s : shown)
            if (s == a) return true;
        return false;
    }
};

}   // namespace texts_test

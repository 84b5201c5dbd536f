// segmented_enemy_fixture.h — the segmented enemy on the object machine (objects_jsr_fixture.h):
// its ROM tables (routines 4 and 6 with the animation step, 8 without; an animation of frames 1, 2,
// 3 repeated; a break-up speed per routine), the object loop's code table, and a floor model behind
// the stand-in for obj_floor_distance.
//
// The floor probe answers D1 = the model's surface at the object's x - (y + half_height),
// or the next forced answer while any is queued; like the game's probe it changes D0, D2,
// D3, D5, D6, A3 and A4, here to junk, so that the enemy cannot rely on them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "enemies/segmented_enemy.h"
#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "system/startup.h"

namespace segmented_enemy_test {

using namespace objects_jsr_test;

inline std::function<int(int)> floor_surface;   // level y of the floor at a level x
inline std::deque<u16> forced_floor;            // answers that replace the model
inline int floor_probes = 0;

inline void stub_floor_distance(u32) {
    ++floor_probes;
    const u32 o = m68k.a[0];
    u16 d;
    if (!forced_floor.empty()) {
        d = forced_floor.front();
        forced_floor.pop_front();
    } else {
        d = static_cast<u16>(floor_surface(ram16(o + obj_x)) - ram16(o + obj_y) -
                             ram8(o + obj_half_height));
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | d;
    for (int r : {0, 2, 3, 5, 6}) m68k.d[r] = 0xDEAD0000u | (0x1111u * static_cast<u32>(r));
    m68k.a[3] = m68k.a[4] = 0xDEAD00;
    kit::rts();
}

inline constexpr u32 head_slot = 40;
inline constexpr u16 floor_y = 0x0300;
inline constexpr u16 start_x = 0x0800;
inline constexpr u8 head_respawn = 5;
inline constexpr u8 other_id = 0x7F;   // a busy slot whose routine only returns
// Break-up speeds by routine: head, segments 1-3.
inline constexpr u16 break_speed[] = {0x0100, 0x0180, 0xFF00, 0xFE80};

struct SegmentedFixture : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        floor_surface = [](int) { return static_cast<int>(floor_y); };
        forced_floor.clear();
        floor_probes = 0;
        routine_table(segmented_routines,
                      {entry::obj_enemy_segmented_init.addr, entry::obj_enemy_segmented_head.addr,
                       entry::obj_enemy_segmented_body_anim.addr,
                       entry::obj_enemy_segmented_body_anim.addr,
                       entry::obj_enemy_segmented_body.addr, entry::obj_goto_delete_016AC4.addr,
                       entry::obj_enemy_segmented_fall.addr});
        routine_table(segmented_phases, {entry::obj_enemy_segmented_pause.addr,
                                         entry::obj_enemy_segmented_crawl.addr});
        for (u32 i = 0; i < 4; ++i) set_rom16(segmented_break_speeds + 2 + 2 * i, break_speed[i]);
        for (u32 i = 0; i < 128; i += 16)
            set_rom_bytes(segmented_anims + i, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF});
        set_rom32(obj_code_table + 4 * obj_id_segmented, entry::obj_enemy_segmented.addr);
        set_rom32(obj_code_table + 4 * other_id, entry::game_shared_rts_016950.addr);
        set_rom32(obj_code_table + 4 * obj_id_explosion, entry::game_shared_rts_016950.addr);
        set_ram16(scrl, start_x - 0xA0);
    }

    // A head as the layout places it, `above` px above the floor (by default 1 px into it,
    // so that it lands in its first frame).
    static u32 place_head(u8 flip = 0, int above = -1) {
        const u32 o = make_obj(head_slot, obj_id_segmented);
        set_ram16(o + obj_x, start_x);
        set_ram16(o + obj_y, static_cast<u16>(floor_y - 7 - above));
        set_ram8(o + obj_draw_flags, flip);
        set_ram8(o + obj_status, flip);
        set_ram8(o + obj_respawn_slot, head_respawn);
        set_ram8(respawn_bytes + head_respawn, 0x80);
        return o;
    }
    static u32 member(u32 n) { return obj_slot_addr(head_slot + n); }

    // One pass of the object loop, with the display queue emptied first as the sprite
    // build would.
    static void frame() {
        for (u32 l = 0; l < display_queue_levels; ++l)
            set_ram16(display_queue + l * display_queue_level_size, 0);
        call(entry::obj_run_all);
    }
    // A landed enemy of four members (the landing frame run).
    static void landed(u8 flip = 0) {
        place_head(flip);
        frame();
    }
};

}   // namespace segmented_enemy_test

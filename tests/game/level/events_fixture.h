// events_fixture.h — the level-event and animated-art tests' machine: the camera tests'
// reset machine, the event jump tables of a synthetic image pointing at the game's own
// entries, and cue lists that show in the queue which list was asked for.
#pragma once

#include <vector>

#include "camera_fixture.h"
#include "game_ram.h"
#include "level/level_events.h"
#include "objects/obj_record.h"
#include "system/services.h"
#include "system/startup.h"

namespace events_test {

using namespace camera_test;

// A table of word offsets from its own start, one per routine.
inline void put_table(u32 table, std::initializer_list<kit::Routine> routines) {
    u32 i = 0;
    for (const kit::Routine& r : routines) set_rom16(table + 2 * i++, r.addr - table);
}

inline void build_event_tables() {
    put_table(events_zone_table, {entry::events_zone_0, entry::events_zone_1, entry::events_zone_2,
                                  entry::events_zone_3, entry::events_zone_4, entry::events_zone_5,
                                  entry::game_shared_rts_007326});
    put_table(events_z0_act_table,
              {entry::events_zone_0_act_0, entry::events_zone_0_act_1, entry::events_zone_0_act_2});
    put_table(events_z1_act_table, {entry::game_shared_rts_006F0A, entry::game_shared_rts_006F0A,
                                    entry::events_zone_1_act_2, entry::events_zone_1_act_3});
    put_table(events_z2_act_table,
              {entry::events_zone_2_act_0, entry::events_zone_2_act_1, entry::events_zone_2_act_2});
    put_table(events_z3_act_table, {entry::game_shared_rts_007108, entry::game_shared_rts_007108,
                                    entry::events_zone_3_act_2});
    put_table(events_z4_act_table, {entry::game_shared_rts_00717E, entry::events_zone_4_act_1,
                                    entry::events_zone_4_act_2});
    put_table(events_z5_act_table,
              {entry::events_zone_5_act_0, entry::events_zone_5_act_1, entry::events_zone_5_act_2});
    put_table(events_z0a2_state_table, {entry::events_zone_0_act_2_s0,
                                        entry::events_zone_0_act_2_s2, entry::events_lock_left});
    put_table(events_z2a0_state_table,
              {entry::events_zone_2_act_0_s0, entry::events_zone_2_act_0_s2,
               entry::events_zone_2_act_0_s4, entry::events_zone_2_act_0_s6});
    put_table(events_z2a2_state_table,
              {entry::events_zone_2_act_2_s0, entry::events_lock_left_0070EA});
    put_table(events_z3a2_state_table,
              {entry::events_zone_3_act_2_s0, entry::events_zone_3_act_2_s2,
               entry::events_lock_left_00715E});
    put_table(events_z4a2_state_table,
              {entry::events_zone_4_act_2_s0, entry::events_zone_4_act_2_s2,
               entry::events_lock_left_007202});
    put_table(events_z5a1_state_table,
              {entry::events_zone_5_act_1_s0, entry::events_zone_5_act_1_s2,
               entry::events_zone_5_act_1_s4, entry::events_zone_5_act_1_s6});
    put_table(events_z5a2_state_table,
              {entry::events_zone_5_act_2_s0, entry::events_zone_5_act_2_s2,
               entry::events_zone_5_act_2_s4, entry::game_shared_rts_007322,
               entry::events_zone_5_act_2_s8});
}

// The cue lists the events queue: list n holds one cue whose art long is $00AB00nn.
inline constexpr u32 cue_marker = 0x00AB0000;
inline void build_cue_lists() {
    for (u32 id : {plc_boss, plc_falling_floor, plc_final_boss}) {
        const u32 list = plc_list_table + 0x100 + id * 8;
        set_rom16(plc_list_table + 2 * id, list - plc_list_table);
        set_rom_words(list, {0x0000, cue_marker >> 16, id, 0x1000});
    }
}

// What the events asked for: the two sound slots and the queued cue lists, in order.
struct Requests {
    u8 snd_a, snd_b;
    std::vector<u32> cue_lists;
    bool operator==(const Requests&) const = default;
};
inline Requests requests() {
    Requests r{ram8(snd_queue_a), ram8(snd_queue_b), {}};
    for (u32 e = plc; e < plc + plc_entry_count * plc_entry_size && ram32(e + plc_art) != 0;
         e += plc_entry_size)
        r.cue_lists.push_back(ram32(e + plc_art) - cue_marker);
    return r;
}

// Every dynamic slot taken, so obj_find_free finds none.
inline void fill_object_table() {
    for (u32 a = obj_slots_dynamic; a < obj_table_end; a += obj_record_size) set_ram8(a, 0x01);
}

}   // namespace events_test

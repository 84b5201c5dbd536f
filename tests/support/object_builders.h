// object_builders.h — object records, routine tables and display-queue counts for tests
// of the game's object routines (the test links the game library).
//
// make_obj: a zeroed record in object slot `slot` with type `id`; returns its address.
// routine_table: a table of word offsets, from the table, of the given entries, written
//   into the ROM image at `table`.
// queued: how many objects are queued for display at priority level `level`.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game_ram.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "test_memory.h"

namespace obj_test {

using namespace memory_test;

inline u32 make_obj(u32 slot, u32 id) {
    const u32 a = obj_slot_addr(slot);
    for (u32 i = 0; i < obj_record_size; ++i) set_ram8(a + i, 0);
    set_ram8(a + obj_id, id);
    return a;
}

inline void routine_table(u32 table, std::initializer_list<u32> entries) {
    u32 at = table;
    for (u32 e : entries) {
        set_rom16(at, e - table);
        at += 2;
    }
}

inline u16 queued(u32 level) {
    return ram16(display_queue + level * display_queue_level_size) / 2;
}

}   // namespace obj_test

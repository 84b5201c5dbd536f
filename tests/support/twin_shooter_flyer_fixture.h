// twin_shooter_flyer_fixture.h — the reward families' machine (rewards_fixture.h) with the enemy
// and title-sprite rows, the families' ROM routine tables pointing at their own entries,
// small animation scripts, the object-type table entries of the walker, the flyer, the
// missile and the title sprites (so that obj_run_all runs them), and stand-ins for the
// two floor probes (twin_shooter_flyer_fixture.cpp) that answer from a queue of {distance, angle}
// (0 and 0, "on flat floor", when it is empty) and record each probe's object and x.
#pragma once

#include "enemies/flyer_missile.h"
#include "enemies/twin_shooter.h"
#include "game_ram.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "rewards_fixture.h"
#include "screens/screens.h"   // obj_id_title_label
#include "screens/title_sprites.h"
#include "system/startup.h"

namespace objects_land_test {

struct ProbeAnswer {
    u16 distance;
    u8 angle;
};
struct Probe {
    u32 obj;
    u16 x;
    bool at;   // obj_floor_distance_at (x from D3), else obj_floor_distance
};
inline std::deque<ProbeAnswer> probe_answers;
inline std::vector<Probe> probes;

// Both probes leave D1 = the distance, the low byte of D3 = the angle and the rest of
// D3's low word = the probed x, as the game's probes do.
inline void stub_floor_probe(u32 addr) {
    const bool at = addr == entry::obj_floor_distance_at.addr;
    const u16 x = at ? static_cast<u16>(m68k.d[3]) : ram16(areg(0) + obj_x);
    probes.push_back({areg(0), x, at});
    ProbeAnswer a{0, 0};
    if (!probe_answers.empty()) {
        a = probe_answers.front();
        probe_answers.pop_front();
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | a.distance;
    m68k.d[3] = (m68k.d[3] & 0xFFFF0000u) | (x & 0xFF00u) | a.angle;
    kit::rts();
}

// The type of the flyer: only the layout gives it, so the tests pick one.
inline constexpr u8 obj_id_flyer = 0x22;

// Animation scripts: each walker, flyer and label script shows one frame (the walker's
// and flyer's script n frame n, the labels' frames 4 and 5) with a duration of 3; the
// missile's launch shows frames 0 and 1 for two frames each and then moves the missile
// to its flight, the flight loops frames 2 and 3; the emblem loops frames 0 and 1 every
// eighth frame.
inline void one_frame_scripts(u32 table, u32 count) {
    for (u32 n = 0; n < count; ++n) {
        set_rom16(table + 2 * n, 2 * count + 3 * n);
        set_rom_bytes(table + 2 * count + 3 * n, {3, n, anim_cmd_restart});
    }
}

struct EnemiesFixture : RewardsFixture {
    void SetUp() override {
        RewardsFixture::SetUp();
        probe_answers.clear();
        probes.clear();
        dispatch_add_list(twin_shooter_rows);
        dispatch_add_list(flyer_missile_rows);
        dispatch_add_list(title_sprites_rows);
        routine_table(twin_shooter_routines,
                      {entry::twin_shooter_fall.addr, entry::twin_shooter_main.addr,
                       entry::twin_shooter_delete.addr, entry::twin_shooter_shot_init.addr,
                       entry::twin_shooter_shot_fly.addr});
        routine_table(twin_shooter_states,
                      {entry::twin_shooter_stand.addr, entry::twin_shooter_walk.addr});
        routine_table(flyer_routines,
                      {entry::flyer_init.addr, entry::flyer_main.addr, entry::flyer_delete.addr});
        routine_table(flyer_states, {entry::flyer_hover.addr, entry::flyer_fly.addr});
        routine_table(missile_routines, {entry::missile_wait.addr, entry::missile_launch.addr,
                                         entry::missile_fly.addr, entry::missile_delete.addr,
                                         entry::missile_fly_other.addr});
        routine_table(title_emblem_routines,
                      {entry::title_emblem_init.addr, entry::title_emblem_wait.addr,
                       entry::title_emblem_slide.addr, entry::title_emblem_animate.addr});
        routine_table(title_label_routines,
                      {entry::title_label_init.addr, entry::title_label_animate.addr,
                       entry::game_shared_rts_00A6F8.addr});
        one_frame_scripts(twin_shooter_anims, 8);
        one_frame_scripts(flyer_anims, 3);
        set_rom_words(missile_anims, {4, 8});
        set_rom_bytes(missile_anims + 4, {1, 0, 1, anim_cmd_next_routine});
        set_rom_bytes(missile_anims + 8, {1, 2, 3, anim_cmd_restart});
        set_rom16(title_emblem_anims, 2);
        set_rom_bytes(title_emblem_anims + 2, {7, 0, 1, anim_cmd_restart});
        set_rom16(title_label_anims, 2);
        set_rom_bytes(title_label_anims + 2, {3, 4, 5, anim_cmd_restart});
        for (auto [id, main] : {std::pair{obj_id_twin_shooter, entry::obj_enemy_twin_shooter.addr},
                                std::pair{obj_id_flyer, entry::obj_enemy_missile_flyer.addr},
                                std::pair{obj_id_missile, entry::obj_missile.addr},
                                std::pair{obj_id_title_emblem, entry::obj_title_emblem.addr},
                                std::pair{obj_id_title_label, entry::obj_title_label.addr}})
            set_rom32(obj_code_table + 4 * id, main);
    }
    // One pass of the object loop over the whole table.
    static void run_all() { call(entry::obj_run_all); }
};

// The object at `o` as the last sprite build left it: drawn (bit 7 set) or not.
inline void set_drawn(u32 o, bool drawn) {
    const u8 f = ram8(o + obj_draw_flags);
    set_ram8(o + obj_draw_flags, drawn ? (f | 0x80) : (f & 0x7F));
}
// Word n of display level `level`'s list (n from 1): the low word of a queued record.
inline u16 queued_at(u32 level, u32 n) {
    return ram16(display_queue + level * display_queue_level_size + 2 * n);
}
inline bool is_queued(u32 level, u32 o) {
    for (u32 n = 1; n <= queued(level); ++n)
        if (queued_at(level, n) == (o & 0xFFFF)) return true;
    return false;
}
inline void fill_dynamic_slots() {
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) set_ram8(obj_slot_addr(s), 0x7F);
}
inline u32 object_at(u32 slot_n, u8 id, u16 x, u16 y) {
    const u32 o = make_obj(slot_n, id);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    return o;
}

}   // namespace objects_land_test

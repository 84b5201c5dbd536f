// enemies_fixture.h — the level-object machine of the reward tests with the rows of the
// enemies, oscillator platforms and trail hazard, their ROM routine tables pointing at
// their own entries, a sine table in the ROM image, and stand-ins for the two floor
// probes that record the probe (entry, A0, D3) and answer D1 from a queue (0 when it is
// empty). The fallback interpreter can be switched on for a test.
#pragma once

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "dispatch.h"
#include "enemies/leaper_patroller_hopper.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/osc_platform.h"
#include "player/player.h"
#include "rewards_fixture.h"
#include "sine_table.h"
#include "system/startup.h"

namespace enemies_test {

using namespace sine_table_test;
using namespace objects_land_test;

struct Probe {
    u32 entry;
    u32 obj;
    u16 d3;
};
inline std::deque<u16> probe_answers;
inline std::vector<Probe> probes;
// A flat floor instead of the queue when non-zero: the surface's y, $40 lower from
// cliff_x on (probes at D3 >= cliff_x).
inline u16 flat_floor_y = 0;
inline u16 cliff_x = 0xFFFF;

inline void stub_floor_probe(u32 addr) {
    probes.push_back({addr, areg(0), static_cast<u16>(m68k.d[3])});
    u16 d = 0;
    if (flat_floor_y != 0) {
        const u32 o = areg(0);
        const u16 x =
            addr == entry::obj_floor_distance.addr ? ram16(o + obj_x) : static_cast<u16>(m68k.d[3]);
        const u16 surface = static_cast<u16>(flat_floor_y + (x >= cliff_x ? 0x40 : 0));
        d = static_cast<u16>(surface - ram16(o + obj_y) -
                             static_cast<std::int8_t>(ram8(o + obj_half_height)));
    } else if (!probe_answers.empty()) {
        d = probe_answers.front();
        probe_answers.pop_front();
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | d;
    kit::rts();
}

inline constexpr u32 sine_table = 0x0029F2;   // math_sine_cosine's words, 256 + 64

inline GameSpec make_enemy_spec() {
    GameSpec s = make_spec();
    s.rom_size = 0x80000;
    return s;
}
inline const GameSpec enemy_spec = make_enemy_spec();

inline u16 slot_number(u32 obj) {
    return static_cast<u16>((obj - obj_table) / obj_record_size);
}

struct EnemiesFixture : RewardsFixture {
    std::filesystem::path evidence_dir;

    void SetUp() override {
        RewardsFixture::SetUp();
        game_spec_set(&enemy_spec);
        probe_answers.clear();
        probes.clear();
        flat_floor_y = 0;
        cliff_x = 0xFFFF;
        dispatch_add_list(leaper_patroller_hopper_rows);
        dispatch_add_list(osc_platform_rows);
        routine_table(leaper_routines, {entry::leaper_init.addr, entry::leaper_leap.addr});
        routine_table(patroller_routines, {entry::patroller_init.addr, entry::patroller_pace.addr});
        routine_table(hopper_routines, {entry::hopper_init.addr, entry::hopper_run.addr});
        // State 0 points into the gap after the table, where no routine is translated.
        routine_table(hopper_states, {hopper_stopped, entry::hopper_walk.addr,
                                      entry::hopper_jump.addr, entry::hopper_wait.addr});
        routine_table(osc_plat_routines,
                      {entry::osc_platform_init.addr, entry::osc_platform_main.addr});
        routine_table(osc_plat_moves,
                      {entry::game_shared_rts_00AFBE.addr, entry::osc_platform_move_osc0.addr,
                       entry::osc_platform_move_osc1.addr, entry::osc_platform_move_osc2.addr,
                       entry::osc_platform_move_osc3.addr, entry::osc_platform_move_sink.addr});
        routine_table(trail_routines,
                      {entry::trail_init.addr, entry::trail_run.addr, entry::trail_stay.addr});
        load_sine_table();
        // The object loop's code table for the scenario tests.
        set_rom32(obj_code_table + 4 * platform_id, entry::obj_oscillator_platform.addr);
        set_rom32(obj_code_table + 4 * obj_id_trail_hazard, entry::obj_trail_hazard.addr);
        evidence_dir =
            std::filesystem::temp_directory_path() / ("corvane_lo2_" + std::to_string(getpid()));
        std::filesystem::create_directories(evidence_dir);
        evidence_set_directory((evidence_dir.string() + "/").c_str());
        dispatch_set_floor(-1, nullptr);
        dispatch_miss_reset();
    }
    void TearDown() override {
        dispatch_set_floor(-1, nullptr);
        dispatch_miss_reset();
        evidence_set_directory(nullptr);
        std::filesystem::remove_all(evidence_dir);
        RewardsFixture::TearDown();
    }
    static void floor_on() {
        dispatch_set_floor(1, "1");
        dispatch_miss_reset();
    }

    static constexpr u32 hopper_stopped = 0x00AD1A;   // state 0's code in the ROM image
    static constexpr u32 platform_id = 0x5A;          // the layout's id, for the loop
};

}   // namespace enemies_test

// walker_shooter_fixture.h — the level-object machine of the reward tests with the
// walking shooter's rows, its ROM routine and state tables pointing at its own entries,
// and stand-ins for the floor probe (a queue of distances, rewards_fixture.h) and for
// obj_animate (records A1 and leaves map_frame to the test).
#pragma once

#include <vector>

#include "enemies/walker_shooter.h"
#include "rewards_fixture.h"

namespace walker_shooter_test {

using namespace objects_land_test;

inline std::vector<u32> animate_calls;   // A1 at each obj_animate call

inline void stub_animate(u32) {
    animate_calls.push_back(areg(1));
    kit::rts();
}

struct WalkerShooterFixture : RewardsFixture {
    void SetUp() override {
        RewardsFixture::SetUp();
        animate_calls.clear();
        dispatch_add_list(walker_shooter_rows);
        routine_table(walker_shooter_routines, {entry::obj_enemy_walker_shooter_init.addr,
                                                entry::obj_enemy_walker_shooter_update.addr});
        routine_table(walker_shooter_states, {entry::obj_enemy_walker_shooter_wait.addr,
                                              entry::obj_enemy_walker_shooter_drop.addr,
                                              entry::obj_enemy_walker_shooter_walk.addr,
                                              entry::obj_enemy_walker_shooter_run_off.addr,
                                              entry::obj_enemy_walker_shooter_fire.addr});
    }
};

}   // namespace walker_shooter_test

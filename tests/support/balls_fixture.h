// balls_fixture.h — the breakable block, hazard ball, ball spawner and ball launcher tests
// on the scene-hook object machine (objects_scene_fixture.h): the real bus and dispatch table, with
// stand-ins for the solid contact and the four terrain probes (balls_fixture.cpp) and a
// row stub for the hazard column's range test.
#pragma once

#include <vector>

#include "hazards/hazard_balls.h"
#include "level/hud.h"
#include "objects/obj.h"
#include "objects_scene_fixture.h"
#include "platforms/breakable_block.h"
#include "system/services.h"

namespace balls_test {

using namespace objects_scene_test;

// The solid contact stand-in: what the contact does this call.
enum class Contact { none, stand, land };
inline Contact contact = Contact::none;
struct ContactArgs {
    u32 d1, d2, d3, d4;
};
inline std::vector<ContactArgs> contact_calls;

// The terrain probe stand-ins: the distance each reports, and each call's probe and D3.
inline std::int16_t probe_distance = 1;
struct ProbeCall {
    u32 probe;
    u32 d3;
};
inline std::vector<ProbeCall> probe_calls;

// The hazard column's range test (a row stub): A0 at each jump.
inline std::vector<u32> column_range_calls;

inline u16 queued_total() {
    u16 n = 0;
    for (u32 level = 0; level < display_queue_levels; ++level) n += queued(level);
    return n;
}

// A0 for an object as the object loop sets it: a work RAM address taken as a short
// absolute, so sign-extended to $FFFFxxxx.
inline u32 a0_of(u32 obj) {
    return 0xFF000000u | obj;
}

struct BallsFixture : ObjectsSceneFixture {
    void SetUp() override;
};

}   // namespace balls_test

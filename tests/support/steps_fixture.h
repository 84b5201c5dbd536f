// steps_fixture.h — the scene-hook object machine (objects_scene_fixture.h) for the step blocks,
// the timed pusher, the reactive and sized solids and the water surface, with recorders standing in
// for the solid contacts and the sound request (steps_fixture.cpp). A solid stub answers per object
// as the test sets: D4, the standing bit and, to model the landing's release of the object stood on
// before, an A2 of its choice.
#pragma once

#include <map>
#include <vector>

#include "objects_scene_fixture.h"
#include "platforms/reactive_solid.h"
#include "platforms/sized_solid.h"
#include "platforms/step_blocks.h"
#include "platforms/timed_pusher.h"
#include "scenery/water_surface.h"

namespace steps_test {

using namespace objects_scene_test;

struct SolidCall {
    u32 routine;   // 68000 address of the contact routine called
    u32 a0;
    u16 d1, d2, d3, d4;
};
struct SolidAnswer {
    u16 d4 = 0;              // the result word
    bool standing = false;   // status bit 3 of the object after the call
    u32 a2 = 0;              // A2 after the call when non-zero
};

inline std::vector<SolidCall> solid_calls;
inline std::map<u32, SolidAnswer> solid_answers;   // by the object's address
inline std::vector<u8> sound_requests;             // D0's low byte at each snd_request_b

void solid_stub(u32 addr);
void sound_stub(u32 addr);

struct StepsFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        solid_calls.clear();
        solid_answers.clear();
        sound_requests.clear();
        player(0, 0);
    }
};

}   // namespace steps_test

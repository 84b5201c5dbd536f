// The stand-ins of the breakable block and ball tests: the solid contact, the terrain
// probes and the hazard column's range test are called directly, so they
// are stand-ins (stand_in.h).
#include "balls_fixture.h"
#include "game_ram.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

#include "hazards/hazard_column.h"
#include "player/player.h"
#include "stand_in.h"

namespace balls_test {
namespace {

void stub_solid_contact(u32) {
    const u32 block = areg(0);
    contact_calls.push_back({m68k.d[1], m68k.d[2], m68k.d[3], m68k.d[4]});
    m68k.a[1] = obj0;
    m68k.d[4] &= 0xFFFF0000u;
    if (contact != Contact::none) {
        set_ram8(block + obj_status, ram8(block + obj_status) | 0x08);
        set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 0x08);
        set_ram8(block + obj_routine2, 2);
    }
    if (contact == Contact::land) {   // the player's landing unrolls him and ends the chain
        set_ram16(chain_counter, 0);
        set_ram8(obj0 + obj_anim_id, 0);
        set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) & ~0x06);
    }
    kit::rts();
}

void stub_probe(u32 probe) {
    probe_calls.push_back({probe, m68k.d[3]});
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | static_cast<u16>(probe_distance);
    kit::rts();
}

void stub_column_range(u32) {
    column_range_calls.push_back(areg(0));
    kit::rts();
}

}   // namespace

void BallsFixture::SetUp() {
    ObjectsSceneFixture::SetUp();
    contact = Contact::none;
    contact_calls.clear();
    probe_distance = 1;
    probe_calls.clear();
    column_range_calls.clear();
}

}   // namespace balls_test

GAME_STAND_IN(obj_solid_contact, balls_test::stub_solid_contact)
GAME_STAND_IN(obj_ceiling_distance, balls_test::stub_probe)
GAME_STAND_IN(obj_floor_distance, balls_test::stub_probe)
GAME_STAND_IN(obj_wall_distance_left, balls_test::stub_probe)
GAME_STAND_IN(obj_wall_distance_right, balls_test::stub_probe)
GAME_STAND_IN(obj_hazard_column_range, balls_test::stub_column_range)

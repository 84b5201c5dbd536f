// Every entry of solid contact, touch response and hurt resolves in the dispatch table.
#include "contact_fixture.h"
#include "game.h"

using namespace contacttest;

namespace {

struct Entry {
    u32 addr;
    NativeRoutine fn;
};
const Entry entries[] = {
    {0x00F9D6, obj_solid_contact},
    {0x00FA1C, obj_solid_contact_always},
    {0x00FA62, obj_solid_contact_heightmap},
    {0x00FAC8, obj_solid_test_drawn},
    {0x00FAD0, obj_solid_test_overlap},
    {0x00FB0E, obj_solid_resolve},
    {0x00FB5E, obj_solid_side_right},
    {0x00FB64, obj_solid_side_stop},
    {0x00FB70, obj_solid_side_push},
    {0x00FB8C, obj_solid_side_nopush},
    {0x00FB92, obj_solid_no_contact},
    {0x00FBA0, obj_solid_clear_push},
    {0x00FBAC, result_d4_zero},
    {0x00FC28, result_d4_zero},
    {0x01BDC4, result_d4_zero},
    {0x00FBB0, obj_solid_vertical},
    {0x00FBBC, obj_solid_bottom},
    {0x00FBD2, result_d4_minus1},
    {0x01BE58, result_d4_minus1},
    {0x00FBD6, obj_solid_crush},
    {0x00FBEE, obj_solid_land},
    {0x00FC2C, obj_solid_attach_player},
    {0x01ADE4, player_touch_objects},
    {0x01AEF4, touch_item_box},
    {0x01AF30, touch_enemy},
    {0x01AFDA, touch_mark_object},
    {0x01AFE0, touch_harm},
    {0x01B0F0, touch_special},
    {0x01AFF4, player_hit},
    {0x01B098, player_kill},
};

TEST_F(ContactFixture, EveryEntryResolvesToItsRoutine) {
    for (const Entry& e : entries)
        EXPECT_EQ(dispatch_lookup(e.addr), e.fn) << "$" << std::hex << e.addr;
}

// The game's own registration carries the rows, next to every other subsystem's, with
// no address listed twice (a duplicate would stop the program).
TEST_F(ContactFixture, GameRegistrationCarriesTheRows) {
    dispatch_clear_table();
    game_register_dispatch();
    for (const Entry& e : entries)
        EXPECT_EQ(dispatch_lookup(e.addr), e.fn) << "$" << std::hex << e.addr;
}

}   // namespace

// Loops and tunnels: the zones that have them, the tunnel cells that roll the player up,
// the two loop cells (the second one only on the ground), the edges of a loop cell and
// the angle rule in its middle, and the layout byte compared whole.
#include "frame_fixture.h"
#include "game_ram.h"   // layout_rows, layout_row_size, zone
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace frame_test;

namespace {

// Three of the ids have bit 7 set and tunnel_a does not. The last table row looks up loop_a
// without that bit, $05, which must not match.
constexpr u8 loop_a = 0x85, loop_b = 0x86, tunnel_a = 0x07, tunnel_b = 0x88;
constexpr u8 plane = 1u << draw_flag_loop_plane;

struct Loops : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        set_ram8(loop_cell_first, loop_a);
        set_ram8(loop_cell_second, loop_b);
        set_ram8(tunnel_cell_first, tunnel_a);
        set_ram8(tunnel_cell_second, tunnel_b);
    }
    // The player at x = column $13 (x $13xx) and y in row 5 ($05xx), on a cell byte.
    static void place(u8 cell, u8 x_low, u8 angle, bool in_air, bool plane_on) {
        // A layout cell is $100 pixels square, so the high bytes of x and y are its column and
        // row: x $13xx and y $05A0 give column $13, row 5. Change the position and this address
        // together.
        set_ram8(layout_rows + 5 * layout_row_size + 0x13, cell);
        set_ram16(obj0 + obj_x, 0x1300 | x_low);
        set_ram16(obj0 + obj_y, 0x05A0);
        set_ram8(obj0 + obj_angle, angle);
        set_ram8(obj0 + obj_status, in_air ? 1u << player_status_in_air : 0);
        // $84 sets other draw flags beside the plane bit. The test compares the whole byte, so a
        // write that disturbs them fails.
        set_ram8(obj0 + obj_draw_flags, plane_on ? 0x84 | plane : 0x84);
        calls.clear();
    }
};

// Only zones 0 and 3 act. A tunnel cell starts a roll and leaves the plane alone; a plain cell
// clears it. In a loop cell, x below $2C clears the plane and x from $E0 sets it. Between them the
// angle decides: 0 changes nothing, $01 to $80 gives plane 1, and $81 upwards gives plane 0. In
// the air the second loop cell counts as a plain one.
TEST_F(Loops, PlaneSwitch) {
    struct Row {
        const char* name;
        u8 zone, cell, x_low, angle;
        bool in_air, plane_before, plane_after, rolled;
    } rows[] = {
        {"plain cell clears", 0, 0x01, 0x80, 0x40, false, true, false, false},
        {"plain cell clears in the air", 3, 0x01, 0x80, 0x40, true, true, false, false},
        {"other zones leave it", 2, 0x01, 0x80, 0x40, false, true, true, false},
        {"other zones: tunnels do nothing", 1, tunnel_a, 0x80, 0, false, false, false, false},
        {"tunnel rolls", 0, tunnel_a, 0x80, 0, false, true, true, true},
        {"second tunnel rolls", 3, tunnel_b, 0x80, 0, false, false, false, true},
        {"loop: left edge $2B clears", 0, loop_a, 0x2B, 0x40, false, true, false, false},
        {"loop: right edge $E0 sets", 0, loop_a, 0xE0, 0x00, false, false, true, false},
        {"loop: $2C follows the angle", 0, loop_a, 0x2C, 0x01, false, false, true, false},
        {"loop middle, flat: stays 0", 0, loop_a, 0x80, 0x00, false, false, false, false},
        {"loop middle, flat: stays 1", 0, loop_a, 0x80, 0x00, false, true, true, false},
        {"loop middle, $80 sets", 0, loop_a, 0xDF, 0x80, false, false, true, false},
        {"loop middle, $81 stays 0", 0, loop_a, 0x80, 0x81, false, false, false, false},
        {"loop middle, $80 keeps 1", 0, loop_a, 0x80, 0x80, false, true, true, false},
        {"loop middle, $81 clears 1", 0, loop_a, 0x80, 0x81, false, true, false, false},
        {"first loop cell in the air", 0, loop_a, 0xE0, 0x00, true, false, true, false},
        {"second loop cell on the ground", 3, loop_b, 0xE0, 0x00, false, false, true, false},
        {"second loop cell in the air clears", 3, loop_b, 0xE0, 0x00, true, true, false, false},
        {"loop flag compared too", 0, loop_a & 0x7F, 0xE0, 0x00, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(zone, r.zone);
        place(r.cell, r.x_low, r.angle, r.in_air, r.plane_before);
        call(entry::player_loop_tunnel);
        EXPECT_EQ(ram8(obj0 + obj_draw_flags), r.plane_after ? 0x84 | plane : 0x84);
        // The roll is observed as a recorded call, so a row that does not roll must record nothing
        // at all.
        EXPECT_EQ(calls.size(), r.rolled ? 1u : 0u);
        if (r.rolled) {
            EXPECT_EQ(calls[0].addr, entry::player_start_roll.addr);
        }
    }
}

// Id 0 gets no special treatment as "unused": with a tunnel id of 0, an empty layout cell matches
// it and starts a roll.
TEST_F(Loops, EmptySpecialIdMatchesEmptyCells) {
    set_ram8(zone, 0);
    set_ram8(tunnel_cell_second, 0);
    place(0x00, 0x80, 0, false, false);
    call(entry::player_loop_tunnel);
    // The assertion stops the test when nothing was recorded, because the next line reads the
    // first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].addr, entry::player_start_roll.addr);
}

}   // namespace

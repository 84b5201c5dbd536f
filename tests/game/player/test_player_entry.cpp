// The player's entry, dispatch, initialisation and control frame: the placement mode's
// hand-over and key, the controller copy and its lock, the movement handler by status,
// the carriers' locks, the order of the frame's steps, the jump's early return, water
// gravity, the sensor angle copy and the zone push's animation rule.
#include "camera/camera.h"
#include "game_ram.h"   // joy_held, pad1_held, pad_bit_b, pad1_press
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player_fixture.h"
#include "stand_in.h"

using namespace player_test;

// The movement steps and the upkeep after them, which the frame calls directly, recorded
// instead of run (CMakeLists.txt).
GAME_STAND_IN(player_ground_move, record_at)
GAME_STAND_IN(player_roll_move, record_at)
GAME_STAND_IN(player_air_control, record_at)
GAME_STAND_IN(player_check_roll, record_at)
GAME_STAND_IN(player_jump, record_at)
GAME_STAND_IN(player_jump_height, record_at)
GAME_STAND_IN(player_slope_walk, record_at)
GAME_STAND_IN(player_slope_roll, record_at)
GAME_STAND_IN(player_fall_off_check, record_at)
GAME_STAND_IN(player_air_angle_return, record_at)
GAME_STAND_IN(player_air_collision, record_at)
GAME_STAND_IN(player_land, record_at)
GAME_STAND_IN(player_timers, record_at)
GAME_STAND_IN(player_record_history, record_at)
GAME_STAND_IN(player_water, record_at)
GAME_STAND_IN(player_animate, record_at)
GAME_STAND_IN(player_loop_tunnel, record_at)
GAME_STAND_IN(player_load_frame_tiles, record_at)

namespace {

using Calls = std::vector<u32>;

// in_air and rolled together choose the movement handler. on_object and underwater don't affect
// that choice: the first keeps the ground sensors still, the second lowers gravity.
constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 rolled = 1 << player_status_rolled;
constexpr u8 on_object = 1 << player_status_on_object;
constexpr u8 underwater = 1 << player_status_underwater;

// The steps after the movement, as the stubs record them.
const Calls after_movement = {entry::player_timers.addr,      entry::player_record_history.addr,
                              entry::player_water.addr,       entry::player_animate.addr,
                              entry::player_loop_tunnel.addr, entry::player_load_frame_tiles.addr};

// The first list is taken by value, so the shared constants stay unchanged. Calls are compared in
// order, so a swapped step fails as well as a missing one.
Calls then(Calls first, const Calls& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The jump comes first because a jump that succeeds leaves the handler before the other steps run.
const Calls ground_steps = {entry::player_jump.addr, entry::player_slope_walk.addr,
                            entry::player_ground_move.addr, entry::player_check_roll.addr,
                            entry::player_fall_off_check.addr};
// Shared by both air handlers, rolled or not.
const Calls air_steps = {entry::player_jump_height.addr, entry::player_air_control.addr,
                         entry::player_air_angle_return.addr, entry::player_air_collision.addr};
// Unlike on the ground there is no player_check_roll, as the player is already rolled.
const Calls roll_steps = {entry::player_jump.addr, entry::player_slope_roll.addr,
                          entry::player_roll_move.addr, entry::player_fall_off_check.addr};

void write_tables() {
    // The tables hold word offsets from their own start and the routine byte is the offset of the
    // word, so it goes up in twos: 0 init, 2 control, 4 hurt, 6 death, 8 the restart wait. The
    // order here is part of the contract.
    const u32 routines[] = {entry::player_init.addr, entry::player_control.addr, player_hurt_addr,
                            player_death_addr, player_restart_wait_addr};
    for (u32 i = 0; i < 5; ++i)
        set_rom16(player_routine_table + 2 * i, routines[i] - player_routine_table);
    // Indexed by the two status bits: neither set gives ground, in_air alone air, rolled alone
    // roll, both the air roll.
    const u32 modes[] = {entry::player_mode_ground.addr, entry::player_mode_air.addr,
                         entry::player_mode_roll.addr, entry::player_mode_air_roll.addr};
    for (u32 i = 0; i < 4; ++i) set_rom16(player_mode_table + 2 * i, modes[i] - player_mode_table);
}

// Sets up a player for whom a whole frame can run without outside interference. A call of
// player_entry goes through the routine table to player_control, which picks a handler from the
// mode table; the handler's steps and the upkeep after them are recorders, so calls shows the path
// taken. The code between them runs for real, and the tests see its results in memory.
struct Control : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        write_tables();
        // Inside wide bounds, standing on an object so that the ground sensors keep still.
        set_ram16(bound_right, 0x1000);
        // With a bottom limit of 0 the lowest line would be $E0, and the player at y $100 would be
        // killed.
        set_ram16(bound_bottom, 0x1000);
        set_ram8(obj0 + obj_id, obj_id_player);
        set_ram8(obj0 + obj_routine, 2);
        set_ram16(obj0 + obj_x, 0x0200);
        set_ram16(obj0 + obj_y, 0x0100);
        set_ram8(obj0 + obj_status, on_object);
    }
};

// A nonzero placement_mode wins over the routine byte: although that is 2, nothing but
// placement_main is called.
TEST_F(Control, PlacementModeTakesTheSlot) {
    set_ram16(placement_mode, 1);
    const u32 before = glue.frame_cycles;
    call(entry::player_entry);
    EXPECT_EQ(calls, Calls{entry::placement_main.addr});
    // TST.W, BEQ.S, JMP (abs).L; the stub's RTS.
    EXPECT_EQ(glue.frame_cycles - before, game_call_rom.cycles + 12 + 10 + 12 + 16);
}

TEST_F(Control, DispatchByRoutine) {
    struct Row {
        u8 routine;
        u32 target;
    } rows[] = {{4, player_hurt_addr}, {6, player_death_addr}, {8, player_restart_wait_addr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.routine));
        calls.clear();
        set_ram8(obj0 + obj_routine, r.routine);
        call(entry::player_entry);
        EXPECT_EQ(calls, Calls{r.target});
        EXPECT_EQ(m68k.d[0], r.routine);
        // D1 keeps the offset read from the table, so the table's address plus D1 is the routine
        // reached.
        EXPECT_EQ(dw(1), r.target - player_routine_table);
    }
}

TEST_F(Control, InitSetsTheRecordAndRunsTheFrameAtOnce) {
    set_ram8(obj0 + obj_routine, 0);
    // Starting from $FF shows that init writes the whole byte and doesn't just set a bit in it.
    set_ram8(obj0 + obj_draw_flags, 0xFF);
    call(entry::player_entry);
    EXPECT_EQ(ram8(obj0 + obj_routine), 2);
    EXPECT_EQ(ram8(obj0 + obj_half_height), 0x13);
    EXPECT_EQ(ram8(obj0 + obj_half_width), 9);
    EXPECT_EQ(ram32(obj0 + obj_sprite_map), 0x0211E2u);
    EXPECT_EQ(ram16(obj0 + obj_tile_base), 0x0780);
    EXPECT_EQ(ram8(obj0 + obj_draw_level), 2);
    EXPECT_EQ(ram8(obj0 + obj_draw_width), 0x18);
    EXPECT_EQ(ram8(obj0 + obj_draw_flags), 4);
    // Speeds are in 1/256 pixels a frame: $600 is 6 pixels, the deceleration of $80 half a pixel.
    EXPECT_EQ(ram16(player_top_speed), 0x600);
    EXPECT_EQ(ram16(player_accel), 0xC);
    EXPECT_EQ(ram16(player_decel), 0x80);
    // Init runs on into the control code in the same call, so the first frame already has its full
    // list of steps.
    EXPECT_EQ(calls, then(ground_steps, after_movement));
}

TEST_F(Control, TheHandlerFollowsTheStatusBits) {
    struct Row {
        const char* name;
        u8 status;
        Calls steps;
    } rows[] = {
        {"ground", on_object, ground_steps},
        {"air", in_air, air_steps},
        {"rolled", rolled | on_object, roll_steps},
        {"rolled in the air", in_air | rolled, air_steps},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        calls.clear();
        set_ram8(obj0 + obj_status, r.status);
        call(entry::player_entry);
        EXPECT_EQ(calls, then(r.steps, after_movement));
        EXPECT_EQ(ram8(player_routine), 2);
    }
}

// The full gravity of $38 is added first or last, but under water $28 less remains: $38 - $28 =
// $10, rolled or not.
TEST_F(Control, AirGravityIsLessUnderWater) {
    struct Row {
        u8 status;
        u16 yvel;
    } rows[] = {{in_air, 0x38}, {in_air | underwater, 0x10}, {in_air | rolled | underwater, 0x10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.status));
        set_ram8(obj0 + obj_status, r.status);
        // Gravity adds to the velocity, so each row has to start from 0 again.
        set_ram16(obj0 + obj_yvel, 0);
        call(entry::player_control);
        EXPECT_EQ(ram16(obj0 + obj_yvel), r.yvel);
    }
}

// A jump returns from player_jump past the handler: the frame goes on with its timers.
TEST_F(Control, AJumpEndsTheHandlerAtOnce) {
    stub_effect = [](u32 at) {
        // Dropping four bytes removes the return address into the handler, so the recorder's
        // return goes to the handler's caller and the remaining steps are skipped.
        if (at == entry::player_jump.addr) kit::add_l(kit::A7, 4, 8);   // ADDQ.L #4,A7
    };
    // Both handlers that call player_jump are tried, the walking and the rolling one.
    for (u8 status : {on_object, static_cast<u8>(rolled | on_object)}) {
        SCOPED_TRACE(int(status));
        calls.clear();
        set_ram8(obj0 + obj_status, status);
        call(entry::player_control);
        EXPECT_EQ(calls, then({entry::player_jump.addr}, after_movement));
    }
}

TEST_F(Control, PlacementKeyEndsTheFrame) {
    set_ram16(placement_enabled, 1);
    set_ram8(joy_lock, 1);   // the key is read from the pad even under a script
    // A value the pad can't produce here: finding it unchanged shows that the key is tested before
    // the controller copy.
    set_ram16(joy_held, 0x1111);
    set_ram8(pad1_held, 1 << pad_bit_b);
    set_ram8(pad1_press, 1 << pad_bit_b);
    call(entry::player_control);
    EXPECT_EQ(ram16(placement_mode), 1);
    EXPECT_EQ(ram8(joy_lock), 0);
    EXPECT_EQ(ram16(joy_held), 0x1111);
    EXPECT_TRUE(calls.empty());
    // Without placement_enabled, B is just a button.
    set_ram16(placement_enabled, 0);
    set_ram16(placement_mode, 0);
    call(entry::player_control);
    EXPECT_EQ(ram16(placement_mode), 0);
    // The copy is one word, held byte and press byte together, so B appears in both as $10. It
    // happens now because the first call cleared joy_lock.
    EXPECT_EQ(ram16(joy_held), 0x1010);
    EXPECT_EQ(calls, then(ground_steps, after_movement));
}

TEST_F(Control, ControllerCopyUnlessAScriptHoldsIt) {
    set_ram16(pad1_held, 0x4840);
    call(entry::player_control);
    EXPECT_EQ(ram16(joy_held), 0x4840);
    set_ram8(joy_lock, 1);
    // Differs from the pad's $0808, so a copy made in spite of the lock would be seen.
    set_ram16(joy_held, 0x0101);
    set_ram16(pad1_held, 0x0808);
    call(entry::player_control);
    EXPECT_EQ(ram16(joy_held), 0x0101);
}

// Bit 0 of the lock skips the handler as a whole: velocity $200 would otherwise move y by 2
// pixels, and gravity would change it. The upkeep steps still run.
TEST_F(Control, CarrierLockStopsTheMovement) {
    set_ram8(player_ctrl_lock, 1);
    set_ram8(obj0 + obj_status, in_air);
    set_ram16(obj0 + obj_yvel, 0x0200);
    call(entry::player_control);
    EXPECT_EQ(calls, after_movement);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x0100);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0x0200);
}

// An item touching the player at his position: collected (routine 2) only while bit 7 of
// player_ctrl_lock is clear.
TEST_F(Control, CarrierLockBit7StopsTheTouchResponse) {
    dispatch_add_list(objects_contact_rows);
    for (u32 i = 0; i < 64; ++i) {
        // Every entry gets the same size, so the result doesn't hang on which one the item's touch
        // type selects.
        set_rom8(touch_size_table + 2 * i, 8);
        set_rom8(touch_size_table + 2 * i + 1, 8);
    }
    set_ram8(obj0 + obj_half_height, 0x13);
    struct Row {
        u8 lock;
        u8 item_routine;
        // Bits 0 and 7 act separately: $80 stops only the touch, $81 the movement too.
        Calls steps;
    } rows[] = {
        {0x00, 2, then(ground_steps, after_movement)},
        {0x80, 0, then(ground_steps, after_movement)},
        {0x81, 0, after_movement},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.lock));
        calls.clear();
        const u32 item = obj_slot_addr(40);
        // The first row leaves the item in routine 2; without clearing the slot the later rows
        // would see that as a collection.
        for (u32 i = 0; i < obj_record_size; ++i) set_ram8(item + i, 0);
        set_ram8(item + obj_id, 0x22);
        set_ram8(item + obj_draw_flags, 0x80);
        set_ram8(item + obj_touch_type, touch_cat_item | 1);
        set_ram16(item + obj_x, 0x0200);
        set_ram16(item + obj_y, 0x0100);
        set_ram8(player_ctrl_lock, r.lock);
        call(entry::player_control);
        EXPECT_EQ(ram8(item + obj_routine), r.item_routine);
        EXPECT_EQ(calls, r.steps);
    }
}

// player_air_collision is only recorded here, so the two bytes written below reach the copy
// unchanged.
TEST_F(Control, SensorAnglesAreCopiedAfterTheWater) {
    set_ram8(obj0 + obj_status, in_air);
    set_ram8(terrain_angle_a, 0x12);
    set_ram8(terrain_angle_b, 0x34);
    call(entry::player_control);
    EXPECT_EQ(ram8(obj0 + obj_sensor_angle_a), 0x12);
    EXPECT_EQ(ram8(obj0 + obj_sensor_angle_b), 0x34);
}

// During a push an anim_id of 0 is replaced by the previous animation, $05 here, while any other
// id, such as $03, is kept. player_animate is a recorder, so it can't change the id afterwards.
TEST_F(Control, ZonePushKeepsThePlayingAnimation) {
    struct Row {
        const char* name;
        u8 push, anim, anim_after;
    } rows[] = {
        {"push, animation reset to 0", 1, 0, 0x05},
        {"push, another animation", 1, 0x03, 0x03},
        {"no push", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(zone_push_active, r.push);
        set_ram8(obj0 + obj_anim_id, r.anim);
        set_ram8(obj0 + obj_anim_prev, 0x05);
        call(entry::player_control);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), r.anim_after);
    }
}

}   // namespace

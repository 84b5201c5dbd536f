// Boss framework: the base movement in 16.16 and the explosions around an object (their
// frames, their offsets at the random extremes, a full object table).
#include "boss_fixture.h"
#include "bosses/boss_framework.h"
#include "game_ram.h"
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/obj_record.h"
#include "stand_in.h"

using namespace boss_test;

namespace {

struct Framework : BossFixture {};

// xvel -$100 moves the base one pixel left a frame; yvel -$40 a quarter pixel up, so the
// pixel word changes every fourth frame. x and y stay; D1 is untouched.
TEST_F(Framework, MoveBase) {
    const u32 o = make_obj(40, obj_type_boss1);
    set_ram32(o + boss_base_x, 0x2A600000);
    set_ram32(o + boss_base_y, 0x03200000);
    set_ram16(o + obj_xvel, 0xFF00);
    set_ram16(o + obj_yvel, 0xFFC0);
    set_ram16(o + obj_x, 0x1234);
    m68k.a[0] = o;
    m68k.d[1] = 0x77777777;
    u16 y_words[4];
    for (int f = 0; f < 4; ++f) {
        call(entry::boss_move_base);
        y_words[f] = ram16(o + boss_base_y);
    }
    EXPECT_EQ(ram32(o + boss_base_x), 0x2A5C0000u);
    EXPECT_EQ(ram32(o + boss_base_y), 0x031F0000u);
    EXPECT_EQ(y_words[0], 0x031Fu);   // $0320.0000 - $0000.4000
    EXPECT_EQ(y_words[2], 0x031Fu);
    EXPECT_EQ(m68k.d[2], 0x2A5C0000u);
    EXPECT_EQ(m68k.d[3], 0x031F0000u);
    EXPECT_EQ(m68k.d[1], 0x77777777u);
    EXPECT_EQ(ram16(o + obj_x), 0x1234u);
}

// One explosion in frames whose counter is a multiple of 8, none in the others; its place
// from the random bits: 0 gives 32 left at the object's height, $FF/$FF 31 right and 31
// below.
TEST_F(Framework, ExplosionFramesAndOffsets) {
    struct Case {
        const char* name;
        u8 frame;
        u32 random;
        bool made;
        int dx, dy;
    } cases[] = {
        {"counter 8, random 0", 8, 0x00000000, true, -32, 0},
        {"counter 0, random $FFFF", 0, 0x0000FFFF, true, 31, 31},
        {"counter $F8, random $1280", 0xF8, 0x00001280, true, 0, 2},
        {"counter 1", 1, 0, false, 0, 0},
        {"counter 7", 7, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(2, obj_type_boss1);
        set_ram16(o + obj_x, 0x2A00);
        set_ram16(o + obj_y, 0x0300);
        set_ram8(fcnt_low_byte, c.frame);
        random_value = c.random;
        m68k.a[0] = o;
        call(entry::boss_spawn_explosions);
        const u32 e = obj_slot_addr(32);
        EXPECT_EQ(ram8(e + obj_id), c.made ? obj_id_explosion_big : 0u);
        if (c.made) {
            EXPECT_EQ(ram16(e + obj_x), static_cast<u16>(0x2A00 + c.dx));
            EXPECT_EQ(ram16(e + obj_y), static_cast<u16>(0x0300 + c.dy));
            EXPECT_EQ(ram8(e + obj_routine), 0u);
        }
        EXPECT_EQ(ram8(obj_slot_addr(33) + obj_id), 0u);
    }
}

// With all 96 dynamic slots taken nothing is made and nothing else is written.
TEST_F(Framework, NoExplosionWithoutASlot) {
    for (u32 slot = 32; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
    const u32 o = make_obj(2, obj_type_boss1);
    set_ram8(fcnt_low_byte, 0x10);
    m68k.a[0] = o;
    call(entry::boss_spawn_explosions);
    for (u32 slot = 32; slot < obj_slot_count; ++slot) {
        ASSERT_EQ(ram8(obj_slot_addr(slot) + obj_id), 0x10u) << slot;
        ASSERT_EQ(ram16(obj_slot_addr(slot) + obj_x), 0u) << slot;
    }
    EXPECT_EQ(ram32(obj_table_end), 0u);
}

}   // namespace

GAME_STAND_IN(math_random, random_stand_in)

// The player's animation: fixed-time scripts with their commands (restart, go back,
// switch, hold), the flips from the facing, and the three speed modes (walk/run by angle
// and speed, roll, push) with their frame times and scripts; then the frame tiles: one
// load per frame change, empty lists, the run encoding and packing into the buffer.
#include "frame_fixture.h"
#include "game_ram.h"
#include "objects/obj_record.h"
#include "system/system_ram.h"

using namespace frame_test;

namespace {

// Scripts of the test animations lie from here; the table holds their offsets.
constexpr u32 script_area = 0x013BC0;

struct Anim : FrameFixture {
    u32 next_script = script_area;
    void script(u8 id, std::initializer_list<u32> bytes) {
        set_rom16(player_anim_table + 2u * id, next_script - player_anim_table);
        set_rom_bytes(next_script, bytes);
        next_script += static_cast<u32>(bytes.size());
    }
    void SetUp() override {
        FrameFixture::SetUp();
        // The speed modes' scripts (byte 0 is not read on their road).
        set_rom_bytes(player_script_walk, {0x00, 1, 2, 3, 4, 5, 6, 0xFF});
        set_rom_bytes(player_script_run, {0x00, 0x21, 0x22, 0x23, 0x24, 0xFF});
        set_rom_bytes(player_script_roll, {0x00, 0x40, 0x41, 0xFF});
        set_rom_bytes(player_script_roll_fast, {0x00, 0x50, 0x51, 0xFF});
        set_rom_bytes(player_script_push, {0x00, 0x60, 0x61, 0xFF});
        script(0, {0xFF});   // walk/run
        script(1, {0xFE});   // roll
        script(2, {0x80});   // push
    }
    static void start(u8 id) {
        set_ram8(obj0 + obj_anim_id, id);
        set_ram8(obj0 + obj_anim_prev, static_cast<u8>(id ^ 0xFF));
    }
    static std::vector<u8> frames(int n) {
        std::vector<u8> v;
        for (int i = 0; i < n; ++i) {
            call(entry::player_animate);
            v.push_back(ram8(obj0 + obj_map_frame));
        }
        return v;
    }
};

TEST_F(Anim, FixedTimeScriptsAndTheirCommands) {
    script(3, {3, 0x10, 0x11, 0x12, 0xFF});
    start(3);
    const std::vector<u8> restart = {0x10, 0x10, 0x10, 0x10, 0x11, 0x11, 0x11,
                                     0x11, 0x12, 0x12, 0x12, 0x12, 0x10, 0x10};
    EXPECT_EQ(frames(14), restart);
    EXPECT_EQ(ram8(obj0 + obj_anim_step), 1);   // the $FF read put it back to 1

    script(4, {0, 0x20, 0x21, 0x22, 0xFE, 2});
    start(4);
    const std::vector<u8> back = {0x20, 0x21, 0x22, 0x21, 0x22, 0x21, 0x22};
    EXPECT_EQ(frames(7), back);
    EXPECT_EQ(ram8(obj0 + obj_anim_step), 3);

    // A hold byte freezes the frame; the timer is reloaded and the byte read again.
    script(5, {2, 0x30, 0x90});
    start(5);
    EXPECT_EQ(frames(7), std::vector<u8>(7, 0x30));
    EXPECT_EQ(ram8(obj0 + obj_anim_step), 1);
    EXPECT_EQ(ram8(obj0 + obj_anim_timer), 2);   // reloaded at the seventh call

    // $FD switches anim_id; the frame stays, and the next call starts the new script.
    script(6, {0, 0x40, 0xFD, 7});
    script(7, {0, 0x48, 0xFF});
    start(6);
    EXPECT_EQ(frames(2), (std::vector<u8>{0x40, 0x40}));
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 7);
    EXPECT_EQ(ram8(obj0 + obj_anim_step), 1);
    EXPECT_EQ(frames(1), std::vector<u8>{0x48});
    EXPECT_EQ(ram8(obj0 + obj_anim_prev), 7);
}

TEST_F(Anim, FlipsFromTheFacing) {
    // Fixed-time scripts set the flips on every call, the timer running or not.
    script(3, {9, 0x10, 0xFF});
    start(3);
    call(entry::player_animate);
    set_ram8(obj0 + obj_draw_flags, 0x86);
    set_ram8(obj0 + obj_status, 1);
    call(entry::player_animate);
    EXPECT_EQ(ram8(obj0 + obj_draw_flags), 0x85);
    EXPECT_EQ(ram8(obj0 + obj_anim_timer), 8);

    // A speed mode sets them only when its timer runs out.
    start(1);
    call(entry::player_animate);
    set_ram8(obj0 + obj_anim_timer, 5);
    set_ram8(obj0 + obj_status, 0);
    set_ram8(obj0 + obj_draw_flags, 0x85);
    call(entry::player_animate);
    EXPECT_EQ(ram8(obj0 + obj_draw_flags), 0x85);
    EXPECT_EQ(ram8(obj0 + obj_anim_timer), 4);
}

TEST_F(Anim, SpeedModes) {
    struct Row {
        const char* name;
        u8 anim;
        u8 status, angle;
        u16 inertia;
        u8 frame, flips, timer;
    } rows[] = {
        {"walk right, flat", 0, 0x00, 0x00, 0x0100, 1, 0, 7},
        {"walk left, flat: x-flip", 0, 0x01, 0x00, 0x0100, 1, 1, 7},
        {"walk right, angle $E0: set 1", 0, 0x00, 0xE0, 0x0100, 1 + 6, 0, 7},
        {"run right, angle $E0: set 1", 0, 0x00, 0xE0, 0x0600, 0x21 + 4, 0, 2},
        {"walk right, angle $40: both flips, set 2", 0, 0x00, 0x40, 0x0100, 1 + 12, 3, 7},
        {"run right, angle $40: set 2", 0, 0x00, 0x40, 0x0600, 0x21 + 8, 3, 2},
        {"speed $5FF walks", 0, 0x00, 0x00, 0x05FF, 1, 0, 2},
        {"speed $800: no wait", 0, 0x00, 0x00, 0x0800, 0x21, 0, 0},
        {"speed -$8000 runs, no wait", 0, 0x00, 0x00, 0x8000, 0x21, 0, 0},
        {"backwards walk counts the magnitude", 0, 0x01, 0x00, static_cast<u16>(-0x0100), 1, 1, 7},
        {"pushing walk uses the push script", 0, 0x21, 0x40, 0x0000, 0x60, 1, 0x20},
        {"roll at rest", 1, 0x00, 0x00, 0x0000, 0x40, 0, 4},
        {"roll $100", 1, 0x01, 0x00, 0x0100, 0x40, 1, 3},
        {"roll $3FF", 1, 0x00, 0x00, 0x03FF, 0x40, 0, 0},
        {"roll $600 fast", 1, 0x00, 0x40, 0x0600, 0x50, 0, 0},
        {"push at rest", 2, 0x00, 0x00, 0x0000, 0x60, 0, 0x20},
        {"push $7C0", 2, 0x01, 0x00, 0x07C0, 0x60, 1, 1},
        {"push $7C1", 2, 0x00, 0x00, 0x07C1, 0x60, 0, 0},
        {"push -$8000", 2, 0x00, 0x00, 0x8000, 0x60, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start(r.anim);
        set_ram8(obj0 + obj_status, r.status);
        set_ram8(obj0 + obj_angle, r.angle);
        set_ram16(obj0 + obj_inertia, r.inertia);
        set_ram8(obj0 + obj_draw_flags, 0x84);
        call(entry::player_animate);
        EXPECT_EQ(ram8(obj0 + obj_map_frame), r.frame);
        EXPECT_EQ(ram8(obj0 + obj_draw_flags), 0x84 | r.flips);
        EXPECT_EQ(ram8(obj0 + obj_anim_timer), r.timer);
        EXPECT_EQ(ram8(obj0 + obj_anim_step), 1);
    }
}

TEST_F(Anim, SpeedModeStepsShareTheStepAcrossScripts) {
    start(0);
    set_ram16(obj0 + obj_inertia, 0x0800);   // no wait: a step every call
    EXPECT_EQ(frames(2), (std::vector<u8>{0x21, 0x22}));
    set_ram16(obj0 + obj_inertia, 0x0100);   // slower: the walk script at the same step
    EXPECT_EQ(frames(1), std::vector<u8>{3});
    // The restart of the walk script, with the angle offset added after the command.
    set_ram8(obj0 + obj_angle, 0xE0);
    set_ram8(obj0 + obj_anim_step, 6);
    set_ram8(obj0 + obj_anim_timer, 0);
    EXPECT_EQ(frames(1), std::vector<u8>{1 + 6});
}

// ---- Frame tiles ----------------------------------------------------------------------------

// Tile t of the art: byte i is (t * 7 + i) & $FF.
u8 art_byte(u32 tile, u32 i) {
    return static_cast<u8>(tile * 7 + i);
}

struct Tiles : FrameFixture {
    u32 next_list = player_tile_lists + 0x40;
    void list(u8 frame, std::initializer_list<u32> bytes) {
        set_rom16(player_tile_lists + 2u * frame, next_list - player_tile_lists);
        set_rom_bytes(next_list, bytes);
        next_list += static_cast<u32>(bytes.size());
    }
    void SetUp() override {
        FrameFixture::SetUp();
        for (u32 t : {0x000u, 0x005u, 0x010u, 0x234u})
            for (u32 k = 0; k < 16; ++k)
                for (u32 i = 0; i < tile_bytes; ++i)
                    set_rom8(player_art + (t + k) * tile_bytes + i, art_byte(t + k, i));
        set_ram8(player_tiles_frame, 0xFF);
    }
    static void load(u8 frame) {
        set_ram8(obj0 + obj_map_frame, frame);
        call(entry::player_load_frame_tiles);
    }
    // Buffer tile slot k holds art tile t.
    static void expect_slot(u32 k, u32 t) {
        for (u32 i = 0; i < tile_bytes; ++i)
            ASSERT_EQ(ram8(player_art_buffer + k * tile_bytes + i), art_byte(t, i))
                << "slot " << k << " byte " << i;
    }
};

TEST_F(Tiles, RunsArePackedInListOrder) {
    list(1, {1, 0x12, 0x34});               // 2 tiles from $234
    list(2, {1, 0xF8, 0x00});               // 16 tiles from 0, bit 3 dropped
    list(3, {2, 0x20, 0x05, 0x40, 0x10});   // 3 from 5, then 5 from $10
    load(1);
    EXPECT_EQ(ram8(player_tiles_frame), 1);
    EXPECT_EQ(ram8(player_art_pending), 1);
    expect_slot(0, 0x234);
    expect_slot(1, 0x235);
    EXPECT_EQ(ram8(player_art_buffer + 2 * tile_bytes), 0);

    load(2);
    for (u32 k = 0; k < 16; ++k) expect_slot(k, k);

    load(3);
    for (u32 k = 0; k < 3; ++k) expect_slot(k, 5 + k);
    for (u32 k = 0; k < 5; ++k) expect_slot(3 + k, 0x10 + k);
    expect_slot(8, 8);   // the rest of the buffer keeps the previous frame
    EXPECT_EQ(m68k.a[0], obj0);
}

TEST_F(Tiles, OneLoadPerFrameAndEmptyLists) {
    list(1, {1, 0x00, 0x00});
    list(2, {0});
    list(3, {0x81, 0x00, 0x00});   // a negative count loads nothing either
    load(1);
    set_ram8(player_art_pending, 0);
    set_ram8(player_art_buffer, 0xEE);
    load(1);   // the same frame: nothing
    EXPECT_EQ(ram8(player_art_pending), 0);
    EXPECT_EQ(ram8(player_art_buffer), 0xEE);

    for (u8 f : {2, 3}) {
        SCOPED_TRACE(f);
        load(f);
        EXPECT_EQ(ram8(player_tiles_frame), f);   // remembered all the same
        EXPECT_EQ(ram8(player_art_pending), 0);
        EXPECT_EQ(ram8(player_art_buffer), 0xEE);
    }
}

}   // namespace

// Maze renderer: the unturned and the quarter-turned window, the visibility bounds, cells
// that add no sprite, the 80-sprite limit, and the cell-type update (frames by angle, the
// shared counters with the stage's reloads, the art cycle).
#include <vector>

#include "game_ram.h"   // sprite_attr_buffer, scrl, camera_y, bonus_celltype_map, ...
#include "maze_fixture.h"
#include "objects/obj.h"

using namespace maze_test;

namespace {

// The camera: window cell (0, 0) is grid cell (40, 40); the remainders 5 and 7 put the
// unturned window's cell (i, j) at sprite position (103 + 24 i, 53 + 24 j).
constexpr u16 camera_x = 24 * 40 + 5;
constexpr u16 camera_top = 24 * 40 + 7;
constexpr int origin_x = 288 - 180 - 5;
constexpr int origin_y = 240 - 180 - 7;

// A mapping of two frames: frame 0 one 16 x 16 piece centred on the cell, frame 1 none.
constexpr u32 test_map = 0x030000;
constexpr int piece_dy = -8;
constexpr int piece_dx = -12;
constexpr u8 piece_size = 0x05;
constexpr u16 piece_pattern = 0x0010;

constexpr u8 drawn_value = 0x41;
constexpr u8 empty_frame_value = 0x42;   // its frame has no pieces
constexpr u8 last_value = 0x4E;
constexpr u8 beyond_value = 0x4F;   // above the last drawable value
constexpr u16 drawn_art = 0x2000;
constexpr u16 last_art = 0x4100;

constexpr u32 sprite_entry(u32 n) {
    return sprite_attr_buffer + sprite_attr_entry_size * n;
}
constexpr u32 window_cell(u32 i, u32 j) {
    return cell_at(40 + i, 40 + j);
}

struct Sprite {
    int x, y;
    u16 pattern;
};

struct MazeRenderer : MazeFixture {
    void SetUp() override {
        MazeFixture::SetUp();
        set_rom_words(test_map, {4, 10});
        set_rom_bytes(test_map + 4, {1, static_cast<u8>(piece_dy), piece_size, piece_pattern >> 8,
                                     piece_pattern & 0xFF, static_cast<u8>(piece_dx)});
        set_rom8(test_map + 10, 0);
        // The initial frame kept in the top byte of the mapping long is not part of the address.
        define_type(drawn_value, 0x07000000 | test_map, 0, drawn_art);
        define_type(empty_frame_value, test_map, 1, drawn_art);
        define_type(last_value, test_map, 0, last_art);
        define_type(beyond_value, test_map, 0, drawn_art);
        set_ram16(scrl, camera_x);
        set_ram16(camera_y, camera_top);
    }
    static void define_type(u8 v, u32 map, u16 frame, u16 art) {
        set_ram32(cell_type(v) + bonus_celltype_map, map);
        set_ram16(cell_type(v) + bonus_celltype_frame, frame);
        set_ram16(cell_type(v) + bonus_celltype_art, art);
    }
    // The sprite builder's results: `objects` sprites already written.
    static void render(u32 objects) {
        m68k.d[5] = 0xAAAA0000 | objects;
        m68k.a[2] = sprite_entry(objects);
        call(entry::bonus_render);
    }
    static void expect_sprites(u32 first, const std::vector<Sprite>& sprites) {
        const u32 count = first + static_cast<u32>(sprites.size());
        for (u32 k = 0; k < sprites.size(); ++k) {
            SCOPED_TRACE(k);
            const u32 e = sprite_entry(first + k);
            EXPECT_EQ(ram16(e + sprite_attr_y), static_cast<u16>(sprites[k].y + piece_dy));
            EXPECT_EQ(ram8(e + sprite_attr_size), piece_size);
            // The piece writer links each sprite to the next; only a full table loses its
            // last link, else the zero long after the last entry ends the list.
            const u32 next = first + k + 1;
            EXPECT_EQ(ram8(e + sprite_attr_link), next < sprite_attr_entries ? next : 0u);
            EXPECT_EQ(ram16(e + sprite_attr_pattern), sprites[k].pattern);
            EXPECT_EQ(ram16(e + sprite_attr_x), static_cast<u16>(sprites[k].x + piece_dx));
        }
        EXPECT_EQ(ram8(sprite_count), count);
        EXPECT_EQ(m68k.d[5] & 0xFF, count);
        EXPECT_EQ(m68k.a[2], sprite_entry(count));
        if (count < sprite_attr_entries) {
            EXPECT_EQ(ram32(sprite_entry(count)), 0u);
        }
    }
};

// Angle 0 draws the window unturned and scrolled by the camera; a cell is kept while its
// point lies within 16 pixels of the screen (sprite x 112-463, y 112-367). Empty cells,
// values above $4E and frames without pieces add nothing; sprites follow the objects' in
// grid order.
TEST_F(MazeRenderer, UnturnedWindowAndItsBounds) {
    auto at = [](u32 i, u32 j, u8 v) { set_ram8(window_cell(i, j), v); };
    at(0, 3, drawn_value);   // x 103: left of the window
    at(1, 3, drawn_value);   // x 127
    at(2, 3, beyond_value);
    at(3, 3, empty_frame_value);
    at(15, 3, last_value);                    // x 463
    set_ram8(cell_at(56, 43), drawn_value);   // right of the window
    at(5, 2, drawn_value);                    // y 101: above
    at(5, 13, drawn_value);                   // y 365
    at(5, 14, drawn_value);                   // y 389: below
    set_ram8(sprite_entry(1) + sprite_attr_link, 2);
    render(2);
    expect_sprites(2, {{origin_x + 24, origin_y + 72, piece_pattern + drawn_art},
                       {origin_x + 360, origin_y + 72, piece_pattern + last_art},
                       {origin_x + 120, origin_y + 312, piece_pattern + drawn_art}});
    EXPECT_EQ(ram8(sprite_entry(1) + sprite_attr_link), 2u);   // the objects' list goes on
    EXPECT_EQ(m68k.a[7], stack_top);
}

// A quarter turn: the offset (X, Y) of each cell from the player becomes (-Y, X). Bits 0-1
// of the angle's byte and the word's low byte do not change the picture.
TEST_F(MazeRenderer, QuarterTurn) {
    for (u16 angle : {u16{0x4000}, u16{0x43FF}, u16{0x4180}}) {
        SCOPED_TRACE(angle);
        for (u32 j = 0; j < 16; ++j)
            for (u32 i = 0; i < 16; ++i) set_ram8(window_cell(i, j), 0);
        set_ram16(bonus_angle, angle);
        // Window cell (i, j) lies at X = -185 + 24 i, Y = -187 + 24 j from the player.
        set_ram8(window_cell(3, 1), drawn_value);    // (-113, -163): x 451, y 127
        set_ram8(window_cell(2, 1), drawn_value);    // X -137: y 103, above
        set_ram8(window_cell(3, 0), drawn_value);    // Y -187: x 475, right
        set_ram8(window_cell(13, 8), last_value);    // (127, 5): x 283, y 367
        set_ram8(window_cell(14, 8), drawn_value);   // X 151: y 391, below
        render(0);
        expect_sprites(
            0, {{451, 127, piece_pattern + drawn_art}, {283, 367, piece_pattern + last_art}});
    }
}

// Cells run their animations before they are drawn: a ring taken this frame is drawn as
// the first value of its table.
TEST_F(MazeRenderer, AnimationStepsBeforeTheCellsAreDrawn) {
    set_rom32(bonus_cellanim_routines + 4, entry::bonus_cellanim_ring.addr);
    set_rom_bytes(bonus_cellanim_ring_frames, {drawn_value, 0});
    set_ram8(window_cell(1, 3), 0x3A);
    set_ram8(anim_entry(0) + bonus_cellanim_type, 1);
    set_ram32(anim_entry(0) + bonus_cellanim_cell, window_cell(1, 3));
    render(0);
    EXPECT_EQ(ram8(window_cell(1, 3)), drawn_value);
    expect_sprites(0, {{origin_x + 24, origin_y + 72, piece_pattern + drawn_art}});
}

// At most 80 sprites: with the table full no cell is added and the last link is cleared
// again; with one place left only the first visible cell gets it.
TEST_F(MazeRenderer, EightySpriteLimit) {
    set_ram8(window_cell(1, 3), drawn_value);
    set_ram8(window_cell(2, 3), drawn_value);
    for (u32 objects : {80u, 79u}) {
        SCOPED_TRACE(objects);
        for (u32 n = 0; n < sprite_attr_entries; ++n)
            set_ram8(sprite_entry(n) + sprite_attr_link, n + 1);
        set_ram16(sprite_entry(79) + sprite_attr_x, 0x1234);
        render(objects);
        EXPECT_EQ(ram8(sprite_count), 80u);
        EXPECT_EQ(m68k.d[5] & 0xFF, 80u);
        EXPECT_EQ(m68k.a[2], sprite_entry(80));
        EXPECT_EQ(ram8(sprite_entry(79) + sprite_attr_link), 0u);
        EXPECT_EQ(ram8(sprite_entry(78) + sprite_attr_link), 79u);
        EXPECT_EQ(ram16(sprite_entry(79) + sprite_attr_x),
                  objects == 80 ? 0x1234u : static_cast<u32>(origin_x + 24 + piece_dx));
    }
}

// The frame word of values 1-36: the angle's byte >> 2, 16 frames a quarter turn.
TEST_F(MazeRenderer, TurningFramesFollowTheAngle) {
    struct Case {
        u16 angle;
        u16 frame;
    } cases[] = {{0x0000, 0}, {0x0300, 0}, {0x0400, 1},  {0x3C00, 15}, {0x40FF, 0},
                 {0x4400, 1}, {0x8000, 0}, {0xBC00, 15}, {0xFFFF, 15}};
    set_ram16(cell_type(37) + bonus_celltype_frame, 0xABCD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        set_ram16(bonus_angle, c.angle);
        call(entry::bonus_update_cell_types);
        for (u32 v = 1; v <= 36; ++v)
            ASSERT_EQ(ram16(cell_type(v) + bonus_celltype_frame), c.frame);
        EXPECT_EQ(ram16(cell_type(37) + bonus_celltype_frame), 0xABCDu);
    }
}

// The shared counters step on the stage's first frame and then every 8, 8, 5 and 8 frames;
// their frames reach the frame bytes of their cell values (the frame word's high byte is
// left alone). Counter 0 counts down.
TEST_F(MazeRenderer, SharedCountersDriveTheFrameBytes) {
    const u8 ring[] = {0x3A};
    const u8 blinking[] = {0x27, 0x29, 0x2A, 0x2C, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40};
    const u8 breakable[] = {0x2D, 0x2E, 0x2F, 0x30};
    set_ram16(cell_type(0x3A) + bonus_celltype_frame, 0x0100);
    for (u32 n = 1; n <= 41; ++n) {
        SCOPED_TRACE(n);
        call(entry::bonus_update_cell_types);
        const u32 eights = (n + 7) / 8;   // steps taken by an 8-frame counter
        for (u8 v : ring) ASSERT_EQ(ram8(cell_type(v) + bonus_celltype_frame_byte), eights & 3);
        for (u8 v : blinking) ASSERT_EQ(ram8(cell_type(v) + bonus_celltype_frame_byte), eights & 1);
        for (u8 v : breakable)
            ASSERT_EQ(ram8(cell_type(v) + bonus_celltype_frame_byte), ((n + 4) / 5) & 3);
        ASSERT_EQ(ram8(sync_anim0_frame), (0u - eights) & 7);
        ASSERT_EQ(ram8(sync_anim1_timer), 7 - (n - 1) % 8);
        ASSERT_EQ(ram8(sync_anim3_timer), 4 - (n - 1) % 5);
    }
    EXPECT_EQ(ram8(cell_type(0x3A) + bonus_celltype_frame), 1u);
}

// The art cycle: the eight values of group g take eight consecutive words of its 16-word
// row, from counter 0's frame on; values 1, 10, 19 and 28 keep their own art.
TEST_F(MazeRenderer, ArtCycleWindowMovesBack) {
    for (u32 n = 0; n < 64; ++n) set_rom16(bonus_art_cycle_table + 2 * n, 0x6000 + n);
    for (u32 v = 1; v <= 37; ++v) set_ram16(cell_type(v) + bonus_celltype_art, 0x1100 + v);
    u32 done = 0;
    for (u32 frames : {1u, 9u}) {
        SCOPED_TRACE(frames);
        for (; done < frames; ++done) call(entry::bonus_update_cell_types);
        const u32 window = frames == 1 ? 7 : 6;
        for (u32 g = 0; g < 4; ++g) {
            EXPECT_EQ(ram16(cell_type(1 + 9 * g) + bonus_celltype_art), 0x1100 + 1 + 9 * g);
            for (u32 k = 0; k < 8; ++k)
                EXPECT_EQ(ram16(cell_type(2 + 9 * g + k) + bonus_celltype_art),
                          0x6000 + 16 * g + window + k);
        }
        EXPECT_EQ(ram16(cell_type(37) + bonus_celltype_art), 0x1100u + 37);
    }
}

}   // namespace

// The sprite table builder: clipping at every edge (with the widescreen margin), the four
// flip writers, the 79/80-entry limit and the queue's order.
#include "game_ram.h"   // sprite_attr_buffer
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

// Fixture ROM: sprite_camera_table entries 1-3 and a few mapping tables.
constexpr u32 map_one_piece = 0x040000;    // frame 0: one 1x1 piece at offset 0, pattern $0001
// The single-piece frame before this ends after 8 bytes, so single_piece at 0x040080 and this map
// do not overlap it.
constexpr u32 map_two_pieces = 0x040100;   // frame 0: the two pieces below; frame 1: empty
constexpr u32 map_many = 0x040200;         // frame n: n pieces (n = 0..112), each 1x1 at 0
constexpr u32 single_piece = 0x040080;     // one SpritePiece on its own

// One 8-byte entry of the sprite table, in the order the fields lie in RAM. The link is the index
// of the next entry, and 0 ends the list.
struct Entry {
    u16 y;
    u8 size, link;
    u16 pattern, x;
};
Entry entry(u32 k) {
    const u32 a = sprite_attr_buffer + sprite_attr_entry_size * k;
    return {ram16(a), ram8(a + 2), ram8(a + 3), ram16(a + 4), ram16(a + 6)};
}

// A piece takes 5 bytes: y, size, pattern high, pattern low, x. The offsets are signed bytes, so y
// -16 is stored as 0xF0. Size holds width - 1 in bits 2-3 and height - 1 in bits 0-1, in tiles:
// 0x09 is 3 wide and 2 high.
void write_piece(u32 a, int y, u32 size, u32 pattern, int x) {
    set_rom_bytes(a, {static_cast<u32>(y) & 0xFF, size, pattern >> 8, pattern & 0xFF,
                      static_cast<u32>(x) & 0xFF});
}

// Tests with several rows call SetUp again for each row, because a build changes the count, the
// buffer and the objects' drawn bits.
struct Sprites : ObjFixture {
    void SetUp() override {
        ObjFixture::SetUp();
        // Draw flags 0x04, 0x08 and 0x0C choose the camera, and the same numbers are the byte
        // offsets into this table. Flags 0x00 use screen coordinates, so entry 0 is left alone.
        set_rom32(sprite_camera_table + 4, scrl);
        set_rom32(sprite_camera_table + 8, bg1_x);
        set_rom32(sprite_camera_table + 12, bg2_x);
        // map_one_piece: offset table then frame.
        set_rom16(map_one_piece, 2);
        // A frame is a count byte followed by its pieces, so the first piece sits one byte after
        // the frame's offset.
        set_rom_bytes(map_one_piece + 2, {1});
        write_piece(map_one_piece + 3, 0, 0x00, 0x0001, 0);
        // map_two_pieces: frame 0 = two pieces, frame 1 = no pieces.
        set_rom_words(map_two_pieces, {4, 0x10});
        set_rom_bytes(map_two_pieces + 4, {2});
        write_piece(map_two_pieces + 5, -16, 0x09, 0x0010, -10);   // 3 x 2 tiles
        write_piece(map_two_pieces + 10, 4, 0x02, 0x8001, 5);      // 1 x 3 tiles
        set_rom_bytes(map_two_pieces + 0x10, {0});
        // map_many: frame n with n pieces.
        u32 at = map_many + 256;
        // The offset table takes 113 words, 226 bytes, and so fits in the 256 bytes kept for it.
        // Frame 112 starts at 256 + 112 + 5 * 6216 = 31448, still a positive 16-bit offset.
        for (u32 n = 0; n <= 112; ++n) {   // offsets of later frames would pass $7FFF
            set_rom16(map_many + 2 * n, at - map_many);
            set_rom8(at++, n);
            for (u32 p = 0; p < n; ++p, at += 5) write_piece(at, 0, 0, 0x0001, 0);
        }
        write_piece(single_piece, -4, 0x05, 0x0123, -4);
        // The buffer holds old contents that the build must not rely on.
        std::memset(m68k_work_ram + (sprite_attr_buffer & 0xFFFF), 0xAA, 0x288);
        set_ram16(scrl, 0x1000);
        set_ram16(camera_y, 0x0400);
    }

    // A queued object in camera frame 1 at (sx, sy) from the camera, 16 pixels half wide.
    static u32 queue_obj(u32 slot, int sx, int sy, u32 flags = 0x04, u32 map = map_one_piece) {
        const u32 a = make_obj(slot, 1);
        set_ram8(a + obj_draw_flags, flags);
        set_ram32(a + obj_sprite_map, map);
        set_ram16(a + obj_x, ram16(scrl) + sx);
        set_ram16(a + obj_y, ram16(camera_y) + sy);
        set_ram8(a + obj_draw_width, 16);
        queue(a);
        return a;
    }
    static void queue(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_queue_display);
    }
    static void build() { call(entry::sprites_build_table); }
    // Bit 7 of the draw flags is the builder's answer: set when the object was accepted, cleared
    // when it was clipped.
    static bool drawn(u32 a) { return ram8(a + obj_draw_flags) & 0x80; }
};

// Clearing the first four bytes of an entry is enough to close the list, as they hold y, size and
// the link.
TEST_F(Sprites, EmptyQueueClosesTheListAtTheFirstEntry) {
    build();
    EXPECT_EQ(ram8(sprite_count), 0);
    EXPECT_EQ(ram32(sprite_attr_buffer), 0u);
    EXPECT_EQ(ram32(sprite_attr_buffer + 4), 0xAAAAAAAAu);   // pattern and x keep old contents
    EXPECT_EQ(hook_points,
              (std::vector<u32>{entry::sprites_build_table.addr, sprites_build_exit_addr}));
}

// half_height counts only when flag 0x10 is set. Without it the vertical window is fixed.
struct ClipRow {
    const char* name;
    int margin;   // vdp_extra_width
    int sx, sy;
    u32 flags;
    u32 half_height;
    bool drawn;
};

// The object is 16 half wide and the screen 320 by 224. It is in while sx + 16 >= 0 and sx - 16 <
// 320, so 335 is in and 336 out. The fixed vertical window runs from -32 to 255; with flag 0x10
// and half height 20 it runs from -20 to 243. A margin of 64 widens the left and right sides only:
// -80 + 16 = -64 is still in. A margin of 200 is cut to 96, which puts the left limit at -112.
TEST_F(Sprites, ClipsAtEveryScreenEdge) {
    const ClipRow rows[] = {
        {"left edge in", 0, -16, 100, 0x04, 0, true},
        {"left edge out", 0, -17, 100, 0x04, 0, false},
        {"right edge in", 0, 335, 100, 0x04, 0, true},
        {"right edge out", 0, 336, 100, 0x04, 0, false},
        {"fixed window top in", 0, 100, -32, 0x04, 0, true},
        {"fixed window top out", 0, 100, -33, 0x04, 0, false},
        {"fixed window bottom in", 0, 100, 255, 0x04, 0, true},
        {"fixed window bottom out", 0, 100, 256, 0x04, 0, false},
        {"tall top in", 0, 100, -20, 0x14, 20, true},
        {"tall top out", 0, 100, -21, 0x14, 20, false},
        {"tall bottom in", 0, 100, 243, 0x14, 20, true},
        {"tall bottom out", 0, 100, 244, 0x14, 20, false},
        {"tall far below the fixed window", 0, 100, 300, 0x14, 100, true},
        {"widescreen left in", 64, -80, 100, 0x04, 0, true},
        {"widescreen left out", 64, -81, 100, 0x04, 0, false},
        {"widescreen right in", 64, 399, 100, 0x04, 0, true},
        {"widescreen right out", 64, 400, 100, 0x04, 0, false},
        {"widescreen vertical unchanged", 64, 100, 256, 0x04, 0, false},
        {"margin beyond the VDP's limit", 200, -112, 100, 0x04, 0, true},
        {"margin beyond the VDP's limit, out", 200, -113, 100, 0x04, 0, false},
        {"negative margin counts as none", -50, -17, 100, 0x04, 0, false},
    };
    for (const ClipRow& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        vdp_extra_width = r.margin;
        const u32 a = queue_obj(40, r.sx, r.sy, r.flags);
        set_ram8(a + obj_half_height, r.half_height);
        set_ram8(a + obj_draw_flags, r.flags | 0x80);   // drawn last time: cleared unless drawn now
        build();
        EXPECT_EQ(drawn(a), r.drawn);
        EXPECT_EQ(ram8(sprite_count), r.drawn ? 1 : 0);
        // The queue is emptied whether the object was drawn or clipped.
        EXPECT_EQ(ram16(display_queue), 0u);
        if (r.drawn) {
            // Sprite positions have the screen's origin at 128, so sx -16 gives x 112. X is cut to
            // 10 bits and a result of 0 becomes 1.
            EXPECT_EQ(entry(0).x,
                      static_cast<u16>((128 + r.sx) & 0x3FF ? (128 + r.sx) & 0x3FF : 1));
            EXPECT_EQ(entry(0).y, static_cast<u16>(128 + r.sy));
        }
    }
}

// Each camera frame must subtract its own x and y: object b at 0x0200 + 10 against bg1_x 0x0200
// gives 128 + 10 = 138. Frame 0 copies its position without adding 128.
TEST_F(Sprites, CameraFramesAndScreenCoordinates) {
    set_ram16(bg1_x, 0x0200);
    set_ram16(bg1_y, 0x0100);
    set_ram16(bg2_x, 0x0010);
    set_ram16(bg2_y, 0x0020);
    const u32 screen = make_obj(32, 1);   // frame 0: x word and screen_y are sprite positions
    set_ram32(screen + obj_sprite_map, map_one_piece);
    set_ram16(screen + obj_x, 128);
    set_ram16(screen + obj_screen_y, 128);
    queue(screen);
    const u32 far = make_obj(33, 1);   // frame 0 far outside the screen: never clipped
    set_ram32(far + obj_sprite_map, map_one_piece);
    set_ram16(far + obj_x, 0x07D0);
    set_ram16(far + obj_screen_y, 0x0900);
    queue(far);
    const u32 b = make_obj(34, 1);
    set_ram8(b + obj_draw_flags, 0x08);
    set_ram32(b + obj_sprite_map, map_one_piece);
    set_ram16(b + obj_x, 0x0200 + 10);
    set_ram16(b + obj_y, 0x0100 + 20);
    queue(b);
    const u32 c = make_obj(35, 1);
    set_ram8(c + obj_draw_flags, 0x0C);
    set_ram32(c + obj_sprite_map, map_one_piece);
    set_ram16(c + obj_x, 0x0010 + 30);
    set_ram16(c + obj_y, 0x0020 + 40);
    queue(c);
    build();
    ASSERT_EQ(ram8(sprite_count), 4);
    EXPECT_EQ(entry(0).x, 128);
    EXPECT_EQ(entry(0).y, 128);
    // 0x07D0 cut to 10 bits is 0x3D0, or 976.
    EXPECT_EQ(entry(1).x, 0x07D0 & 0x3FF);
    EXPECT_EQ(entry(1).y, 0x0900);   // y is not masked
    EXPECT_EQ(entry(2).x, 138);
    EXPECT_EQ(entry(2).y, 148);
    EXPECT_EQ(entry(3).x, 158);
    EXPECT_EQ(entry(3).y, 168);
    for (u32 a : {screen, far, b, c}) EXPECT_TRUE(drawn(a));
    // The last used entry links to entry 4, which is the closing one, so its first four bytes must
    // be zero.
    EXPECT_EQ(entry(3).link, 4);
    EXPECT_EQ(ram32(sprite_attr_buffer + 4 * 8), 0u);
}

// The 10-bit cut comes before the test for zero, so 0x400 and 0xFC00 must end as 1 as well. On the
// VDP, a sprite at x 0 can mask others on its lines.
TEST_F(Sprites, XOfZeroIsWrittenAsOne) {
    for (u32 x : {0u, 0x400u, 0xFC00u}) {
        SCOPED_TRACE(x);
        SetUp();
        const u32 a = make_obj(40, 1);   // screen frame: never clipped
        set_ram32(a + obj_sprite_map, map_one_piece);
        set_ram16(a + obj_x, x);
        set_ram16(a + obj_screen_y, 200);
        queue(a);
        build();
        ASSERT_EQ(ram8(sprite_count), 1);
        EXPECT_EQ(entry(0).x, 1);
    }
}

struct FlipRow {
    const char* name;
    u32 flags;
    Entry p1, p2;
};

// Flags bit 0 flips x and bit 1 flips y. A flip negates the offset and then subtracts the piece's
// size: piece 1 has x = 228 + 10 - 24 = 214 and y = 178 + 16 - 16 = 178; piece 2 has x = 228 - 5 -
// 8 = 215 and y = 178 - 4 - 24 = 150. The pattern is the tile base plus the piece's word, with
// 0x0800 for the x-flip and 0x1000 for the y-flip: 0x2110 becomes 0x3910 with both.
TEST_F(Sprites, FourFlipWriters) {
    // Origin D3 = 228, D2 = 178 (screen frame); tile_base $2100. Piece 1: y -16, 3 x 2
    // tiles, pattern $0010, x -10. Piece 2: y 4, 1 x 3 tiles, pattern $8001, x 5.
    const FlipRow rows[] = {
        {"plain", 0x00, {162, 0x09, 1, 0x2110, 218}, {182, 0x02, 2, 0xA101, 233}},
        {"x-flip: x = D3 - xoff - 8w",
         0x01,
         {162, 0x09, 1, 0x2910, 214},
         {182, 0x02, 2, 0xA901, 215}},
        {"y-flip: y = D2 - yoff - 8h",
         0x02,
         {178, 0x09, 1, 0x3110, 218},
         {150, 0x02, 2, 0xB101, 233}},
        {"both", 0x03, {178, 0x09, 1, 0x3910, 214}, {150, 0x02, 2, 0xB901, 215}},
    };
    for (const FlipRow& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        const u32 a = make_obj(40, 1);
        set_ram8(a + obj_draw_flags, r.flags);
        set_ram16(a + obj_tile_base, 0x2100);
        set_ram32(a + obj_sprite_map, map_two_pieces);
        set_ram16(a + obj_x, 228);
        set_ram16(a + obj_screen_y, 178);
        queue(a);
        build();
        ASSERT_EQ(ram8(sprite_count), 2);
        const Entry got[2] = {entry(0), entry(1)};
        const Entry want[2] = {r.p1, r.p2};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(got[k].y, want[k].y) << k;
            EXPECT_EQ(got[k].size, want[k].size) << k;
            EXPECT_EQ(got[k].link, want[k].link) << k;
            EXPECT_EQ(got[k].pattern, want[k].pattern) << k;
            EXPECT_EQ(got[k].x, want[k].x) << k;
        }
        // Two entries of 8 bytes are used, so the closing entry starts at byte 16.
        EXPECT_EQ(ram32(sprite_attr_buffer + 16), 0u);
    }
}

// The piece spans -8 to 8 around the origin, so flipping must leave it in place: 200 + 8 - 16 =
// 192.
TEST_F(Sprites, XFlippedPieceOfTwoTilesAtMinusEight) {
    set_rom16(map_two_pieces + 0x20, 2);
    set_rom_bytes(map_two_pieces + 0x22, {1});
    write_piece(map_two_pieces + 0x23, 0, 0x04, 0, -8);   // 2 x 1 tiles
    const u32 a = make_obj(40, 1);
    set_ram8(a + obj_draw_flags, 0x01);
    set_ram32(a + obj_sprite_map, map_two_pieces + 0x20);
    set_ram16(a + obj_x, 200);
    set_ram16(a + obj_screen_y, 150);
    queue(a);
    build();
    EXPECT_EQ(entry(0).x, 200 - 8);
}

// Frame 0x83 picks frame 3, so the top bit of the frame number has no effect on the lookup. Flag
// 0x20 makes the map address point straight at one piece, with no offset table and no count byte.
// The three pieces of the first object fill entries 0 to 2, which puts the single piece in entry
// 3.
TEST_F(Sprites, MapFrameAbove127AndSinglePieces) {
    const u32 a = queue_obj(40, 50, 50, 0x04, map_many);
    set_ram8(a + obj_map_frame, 0x83);   // frame 3
    const u32 b = queue_obj(41, 60, 60, 0x24, single_piece);
    set_ram16(b + obj_tile_base, 0x0100);
    build();
    ASSERT_EQ(ram8(sprite_count), 4);
    EXPECT_EQ(entry(3).y, 128 + 60 - 4);
    EXPECT_EQ(entry(3).size, 0x05);
    // Tile base 0x0100 plus the piece's pattern 0x0123.
    EXPECT_EQ(entry(3).pattern, 0x0223);
    EXPECT_EQ(entry(3).x, 128 + 60 - 4);
}

// The drawn bit depends on the position, not on whether any entry was written. An object whose id
// became 0 after queueing is passed over before its flags are read or changed, so the bit set here
// by hand must survive.
TEST_F(Sprites, EmptyFrameStillCountsAsDrawnAndDeletedEntriesAreSkipped) {
    const u32 empty = queue_obj(40, 10, 10, 0x04, map_two_pieces);
    set_ram8(empty + obj_map_frame, 1);
    const u32 gone = queue_obj(41, 20, 20);
    set_ram8(gone + obj_id, 0);   // deleted after it was queued
    set_ram8(gone + obj_draw_flags, 0x84);
    const u32 shown = queue_obj(42, 30, 30);
    build();
    EXPECT_TRUE(drawn(empty));
    EXPECT_EQ(ram8(gone + obj_draw_flags), 0x84);   // not touched
    EXPECT_TRUE(drawn(shown));
    ASSERT_EQ(ram8(sprite_count), 1);
    EXPECT_EQ(entry(0).x, 128 + 30);
    EXPECT_EQ(ram16(display_queue), 0u);
}

// The object of level 3 is queued first yet comes last in the table. Inside one level the order of
// queueing is kept. Links run on across the levels.
TEST_F(Sprites, LevelZeroComesFirstInQueueOrder) {
    const u32 back = make_obj(40, 1);
    set_ram8(back + obj_draw_level, 3);
    set_ram32(back + obj_sprite_map, map_one_piece);
    set_ram16(back + obj_x, 10);
    set_ram16(back + obj_screen_y, 10);
    queue(back);
    queue_obj(41, 20, 20);
    queue_obj(42, 30, 30);
    build();
    ASSERT_EQ(ram8(sprite_count), 3);
    EXPECT_EQ(entry(0).x, 128 + 20);
    EXPECT_EQ(entry(1).x, 128 + 30);
    EXPECT_EQ(entry(2).x, 10);
    EXPECT_EQ(entry(0).link, 1);
    EXPECT_EQ(entry(1).link, 2);
    EXPECT_EQ(entry(2).link, 3);
    // All eight levels must be left empty, including the ones that held nothing.
    for (u32 l = 0; l < 8; ++l) EXPECT_EQ(ram16(display_queue + l * display_queue_level_size), 0u);
}

// With 79 pieces there is room for a closing entry in slot 79. With 80 or more there is none, so
// the link of the last entry is cleared instead and the build leaves through its other exit.
// Frames of 81 and 112 pieces are cut off at 80.
TEST_F(Sprites, SeventyNineAndEightyEntries) {
    struct Row {
        u32 pieces;
        u32 count;
    } rows[] = {{79, 79}, {80, 80}, {81, 80}, {112, 80}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pieces);
        SetUp();
        const u32 a = queue_obj(40, 50, 50, 0x04, map_many);
        set_ram8(a + obj_map_frame, r.pieces);
        u32 late = 0, late_in = 0;
        // Objects that follow a full buffer still have their drawn bit updated. The clipped one
        // starts with the bit set and the visible one with it clear, so both results need a real
        // change.
        if (r.pieces >= 80) {
            late = queue_obj(41, 500, 50);   // clipped out, after the buffer is full
            set_ram8(late + obj_draw_flags, 0x84);
            late_in = queue_obj(42, 60, 60);   // inside: marked drawn, writes nothing
        }
        build();
        EXPECT_EQ(ram8(sprite_count), r.count);
        if (late) {
            EXPECT_FALSE(drawn(late));
            EXPECT_TRUE(drawn(late_in));
        }
        if (r.count == 79) {
            EXPECT_EQ(entry(78).link, 79);
            // 0xFFFA78 is entry 79: 0xFFF800 + 79 * 8.
            EXPECT_EQ(ram32(0xFFFA78), 0u);   // the closing entry
            EXPECT_EQ(ram32(0xFFFA7C), 0xAAAAAAAAu);
            EXPECT_EQ(entry(79 - 1).x, 128 + 50);
        } else {
            EXPECT_EQ(entry(79).link, 0);   // last link cleared
            EXPECT_EQ(entry(79).x, 128 + 50);
            EXPECT_EQ(entry(78).link, 79);
            EXPECT_EQ(ram32(0xFFFA80), 0xAAAAAAAAu);   // nothing written past the buffer
            EXPECT_EQ(hook_points.back(), sprites_build_exit_full_addr);
        }
    }
}

// D1's low word is the number of pieces minus 1, D2 and D3 are the y and x origin, A3 the tile
// base, A1 the pieces, A2 the output and D5 the entries used so far. The limit goes by D5, not by
// A2. From 78, two pieces fit and D1 stops at 0; from 80 nothing is written and D1 stays 2; a
// finished loop leaves 0xFFFF. The high word of D1 is kept.
TEST_F(Sprites, WritePiecesRegisterContract) {
    // This address lies inside map_many, which this test does not use and SetUp writes anew.
    for (u32 p = 0; p < 3; ++p) write_piece(0x041000 + 5 * p, p, 0x0F, 0x0100 + p, 8 * p);
    const u32 start = sprite_attr_buffer + 8 * 78;
    struct Row {
        u32 d5_before, written, d1_after;
    } rows[] = {{0, 3, 0xFFFF}, {78, 2, 0}, {80, 0, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d5_before);
        m68k.a[1] = 0x041000;
        m68k.d[1] = 0xABCD0002;
        m68k.d[2] = 0x200;
        m68k.d[3] = 0x180;
        m68k.a[3] = 0x00FF8000;   // only the low word is added
        m68k.a[2] = start;
        m68k.d[5] = r.d5_before;
        call(entry::sprites_write_pieces);
        EXPECT_EQ(areg(2), start + 8 * r.written);
        EXPECT_EQ(areg(1), 0x041000 + 5 * r.written);
        EXPECT_EQ(m68k.d[5] & 0xFF, r.d5_before + r.written);
        EXPECT_EQ(m68k.d[1], 0xABCD0000 | r.d1_after);
        // The rows share one buffer with no reset between them, so the last row, which writes
        // nothing, would only see older entries here.
        if (r.written) {
            EXPECT_EQ(entry(78).y, 0x200);
            EXPECT_EQ(entry(78).size, 0x0F);
            EXPECT_EQ(entry(78).link, r.d5_before + 1);
            // Pattern 0x0100 plus the low word 0x8000 of A3.
            EXPECT_EQ(entry(78).pattern, 0x8100);
            EXPECT_EQ(entry(78).x, 0x180);
            EXPECT_EQ(entry(79).x, 0x188);
        }
    }
}

// With the skip point at the routine's own address, the hook replaces the whole build, and the
// queue is not consumed.
TEST_F(Sprites, HookCanTakeOverTheBuild) {
    queue_obj(40, 10, 10);
    hook_skip_point = entry::sprites_build_table.addr;
    const u32 cycles = glue.cycle_acc;
    build();
    // The first word of a level is the number of bytes in use: one queued object takes 2.
    EXPECT_EQ(ram16(display_queue), 2u);   // the queue keeps its entries
    EXPECT_EQ(ram8(sprite_count), 0);
    EXPECT_EQ(glue.cycle_acc - cycles, 18u);   // only the test's own JSR
}

}   // namespace

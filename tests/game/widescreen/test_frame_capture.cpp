/*
 * Checks how sprites are captured for the wide picture and drawn from a capture. The tests put
 * their input into emulated ROM, work RAM and video memory, let a capture call fill the shared
 * scene_capture work list, and read that list back. Storing turns the list into a numbered slot,
 * choosing picks a slot by the sprite table in video memory, and drawing reads the chosen capture.
 * A capture therefore has to be stored before it can be chosen.
 */
#include <array>
#include <cstdlib>
#include <vector>

#include "game_ram.h"   // scrl, camera_y, bonus_cell_grid, bonus_cell_table
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "scene_fixture.h"
#include "system/system_ram.h"
#include "vdp.h"

using namespace scene_test;

namespace {

// A mapping table at $20000 whose frame 0 holds the given pieces (y, size, pattern, x).
constexpr std::uint32_t map_addr = 0x020000;
// After the word offset come a count byte and five bytes a piece, with the pattern as a word in
// the middle. Negative offsets become two's complement bytes, so -8 is stored as $F8.
void make_mapping(std::uint32_t addr, const std::vector<std::array<int, 4>>& pieces) {
    set_rom16(addr, 2);   // frame 0 at +2
    set_rom8(addr + 2, static_cast<std::uint8_t>(pieces.size()));
    std::uint32_t p = addr + 3;
    for (const auto& pc : pieces) {
        set_rom8(p, static_cast<std::uint8_t>(pc[0]));
        set_rom8(p + 1, static_cast<std::uint8_t>(pc[1]));
        set_rom16(p + 2, static_cast<std::uint16_t>(pc[2]));
        set_rom8(p + 4, static_cast<std::uint8_t>(pc[3]));
        p += 5;
    }
}

void queue(std::uint32_t level, std::vector<std::uint16_t> objects) {
    const std::uint32_t lb = display_queue + level * 0x80;
    // The first word is the length in bytes, two for each object, so four objects store 8. With
    // $80 bytes a level, 63 entries fit before the next level's queue is overwritten.
    set_ram16(lb, static_cast<std::uint16_t>(objects.size() * 2));
    for (std::size_t i = 0; i < objects.size(); ++i)
        set_ram16(lb + 2 + static_cast<std::uint32_t>(i) * 2, objects[i]);
}

TEST_F(SceneTest, RingGroupCountAndSpacing) {
    // The low three bits hold the count less one, capped at 7: $15 gives 5 + 1 = 6, while $07
    // would give 8.
    EXPECT_EQ(scene_ring_count(0x15), 6);
    EXPECT_EQ(scene_ring_count(0x07), 7);
    EXPECT_EQ(scene_ring_count(0x00), 1);
    int x, y;
    scene_ring_position(100, 0xC050, 0x15, 5, &x, &y);   // spacing 1: (24, 0)
    EXPECT_EQ(x, 100 + 5 * 24);
    EXPECT_EQ(y, 0x050);
    scene_ring_position(100, 0x050, 0xF0, 2, &x, &y);   // spacing 15: (-24, 16)
    EXPECT_EQ(x, 52);
    EXPECT_EQ(y, 0x70);
}

TEST_F(SceneTest, MappingPiecesWithFlips) {
    // One piece 3 tiles high (size 2), 2 wide (size bits 2-3 = 1), y offset -8, x offset 4.
    make_mapping(map_addr, {{-8, 0x06, 0x0010, 4}});
    struct Case {
        const char* name;
        std::uint8_t flags;
        int x, y;
        std::uint16_t pattern;
    };
    // Flag bit 0 flips in x and bit 1 in y, which also toggles $0800 or $1000 in the pattern. A
    // flip negates the offset and then subtracts the piece's size, because the position names the
    // top left corner: 50 + 8 - 24 = 34.
    const Case cases[] = {
        {"plain", 0, 100 + 4, 50 - 8, 0x0110},
        {"y flip: 8 - 24", 2, 100 + 4, 50 - 16, 0x1110},
        {"x flip: -4 - 16", 1, 100 - 4 - 16, 50 - 8, 0x0910},
    };
    for (const Case& c : cases) {
        scene_capture.work_count = 0;
        scene_capture_mapping(map_addr, 0, 0x0100, c.flags, 100, 50, false, false);
        ASSERT_EQ(scene_capture.work_count, 1u) << c.name;
        const SceneSprite& s = scene_capture.work[0];
        EXPECT_EQ(s.x, c.x) << c.name;
        EXPECT_EQ(s.y, c.y) << c.name;
        EXPECT_EQ(s.pattern, c.pattern) << c.name;
        EXPECT_EQ(s.size, 0x06) << c.name;
    }
    // A piece wholly above or below the picture is dropped.
    scene_capture.work_count = 0;
    scene_capture_mapping(map_addr, 0, 0, 0, 100, 232, false, false);
    scene_capture_mapping(map_addr, 0, 0, 0, 100, -16, false, false);
    EXPECT_EQ(scene_capture.work_count, 0u);
}

TEST_F(SceneTest, CaptureObjectsInsideTheWideViewAndScreenObjects) {
    make_level_scene();
    make_layout_columns(64);
    set_ram16(scrl, 1024);
    set_ram16(camera_y, 0);
    scene_parse_mode("16:9");
    scene_output_width(0, 0, 320, 224);   // view left 985
    make_mapping(map_addr, {{0, 0x00, 0x0001, 0}});
    auto object = [](std::uint32_t slot, std::uint8_t id, std::uint8_t flags, int x, int y) {
        const std::uint32_t o = obj_slot_addr(slot);
        set_ram8(o + obj_id, id);
        set_ram8(o + obj_draw_flags, flags);
        set_ram32(o + obj_sprite_map, map_addr);
        set_ram16(o + obj_x, static_cast<std::uint16_t>(x));
        set_ram16(o + obj_y, static_cast<std::uint16_t>(y));
        set_ram16(o + obj_screen_y, static_cast<std::uint16_t>(y));
    };
    object(40, 0x30, 0x04, 990, 100);    // level coordinates, inside the wide view
    object(41, 0x30, 0x04, 2000, 100);   // level coordinates, far right: skipped
    object(42, 0x21, 0x00, 5000, 200);   // screen coordinates: always captured
    queue(0, {static_cast<std::uint16_t>(obj_slot_addr(40)),
              static_cast<std::uint16_t>(obj_slot_addr(41)),
              static_cast<std::uint16_t>(obj_slot_addr(42)), 0x1234});
    scene_capture_objects();
    ASSERT_EQ(scene_capture.work_count, 2u);
    EXPECT_EQ(scene_capture.work_kind, scene_kind_level);
    // Positions are relative to the native camera, not to the wide view's left edge, so an object
    // in the left margin gets -34.
    EXPECT_EQ(scene_capture.work[0].x, 990 - 1024);
    EXPECT_EQ(scene_capture.work[1].x, 5000 - 128);
    EXPECT_EQ(scene_capture.work[1].y, 200 - 128);
    EXPECT_EQ(scene_capture.work[1].anchored, 1);
    ASSERT_EQ(scene_capture.inside_count, 1u);
    EXPECT_EQ(scene_capture.inside[0], obj_slot_addr(40));

    // Storing marks the inside-view object drawn and fills slot id mod 3.
    set_ram8(0xFFF800, 0x5A);
    // Only the inside list gets bit 7 in its draw flags, so $04 becomes $84 for slot 40. The
    // sprite table at $FFF800 is copied along, as the key for choosing a capture later.
    scene_capture_store();
    EXPECT_EQ(ram8(obj_slot_addr(40) + obj_draw_flags), 0x84);
    EXPECT_EQ(ram8(obj_slot_addr(41) + obj_draw_flags), 0x04);
    EXPECT_EQ(scene_capture.slots[1].id, 1u);
    EXPECT_EQ(scene_capture.slots[1].count, 2u);
    EXPECT_EQ(scene_capture.slots[1].sat[0], 0x5A);
}

TEST_F(SceneTest, CaptureRingsOfPlacementsUnlessCollected) {
    make_level_scene();
    make_layout_columns(64);
    set_ram16(scrl, 1024);
    scene_parse_mode("16:9");
    scene_output_width(0, 0, 320, 224);
    set_rom16(objlayout_table, 8);
    set_rom16(0x06B008, 1000);
    set_rom16(0x06B00A, 0x0080);
    set_rom8(0x06B00C, 0x80 | 0x25);
    set_rom8(0x06B00D, 0x12);   // 3 rings, spacing 1: 24 apart
    set_rom16(0x06B00E, 0xFFFF);
    set_rom16(ring_sprite_map, 2);
    set_rom8(ring_sprite_map + 2, 1);   // frame 0: one 8x8 piece at (-8, -8)
    set_rom8(ring_sprite_map + 3, static_cast<std::uint8_t>(-8));
    set_rom8(ring_sprite_map + 7, static_cast<std::uint8_t>(-8));
    scene_load_object_layout();
    // The first remembered entry uses respawn byte 1, with one bit for each ring. Bit 1 leaves out
    // the ring at 1024, so those at 1000 and 1048 remain.
    set_ram8(respawn_bytes + 1, 0x02);   // ring 1 collected
    scene_capture_objects();
    ASSERT_EQ(scene_capture.work_count, 2u);
    EXPECT_EQ(scene_capture.work[0].x, 1000 - 1024 - 8);
    EXPECT_EQ(scene_capture.work[1].x, 1048 - 1024 - 8);
    EXPECT_EQ(scene_capture.work[0].y, 0x80 - 8);
    EXPECT_EQ(scene_capture.work[0].pattern, ring_tile_base);
}

TEST_F(SceneTest, ChoosesTheNewestCaptureMatchingTheSpriteTable) {
    machine.vdp.regs[5] = 0x78;   // sprite table at $F000
    auto store = [](std::uint8_t mark) {
        set_ram8(0xFFF800, mark);
        scene_capture.work_count = mark;
        scene_capture_store();
    };
    store(7);   // id 1, slot 1
    store(9);   // id 2, slot 2
    store(7);   // id 3, slot 0
    // Ids 1 and 3 both carry the mark 7, so the match alone does not decide and the higher id
    // wins.
    machine.vdp.vram[0xF000] = 7;
    scene_capture_choose(&machine.vdp);
    ASSERT_TRUE(scene_capture.chosen_valid);
    EXPECT_EQ(scene_capture.chosen.id, 3u);
    machine.vdp.vram[0xF000] = 9;
    scene_capture_choose(&machine.vdp);
    EXPECT_EQ(scene_capture.chosen.id, 2u);
    machine.vdp.vram[0xF000] = 1;
    scene_capture_choose(&machine.vdp);
    EXPECT_FALSE(scene_capture.chosen_valid);
}

TEST_F(SceneTest, DrawingFirstRecordWinsAndAnchoredIgnoresOffset) {
    vram_solid_tile(1, 1);
    vram_solid_tile(2, 2);
    std::uint32_t colours[64];
    for (int i = 0; i < 64; ++i) colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    scene_render_line(&machine, 0, nullptr, 0, nullptr, 0);   // no-op guard
    // The buffer belongs to the shared scene, so its recorded size must change with it. It is
    // cleared because realloc leaves new bytes undefined, and a leftover 1 would hide the sprites.
    scene.priority = static_cast<std::uint8_t*>(std::realloc(scene.priority, 64));
    scene.priority_size = 64;
    std::memset(scene.priority, 0, 64);
    SceneCapture& c = scene_capture.chosen;
    c.count = 3;
    c.sprites[0] = SceneSprite{0, 0, 0x0001, 0x00, 0};    // drawn first: wins
    c.sprites[1] = SceneSprite{4, 0, 0x0002, 0x00, 0};    // overlaps at 4..7
    c.sprites[2] = SceneSprite{40, 0, 0x0002, 0x00, 1};   // anchored: no offset
    std::uint32_t row[64] = {};
    scene_draw_captured_sprites(&machine.vdp, 0, row, 64, 10, colours);
    // The offset of 10 moves the first sprite to 10..17 and the second to 14..21, of which only
    // 18..21 show. If the anchored one moved too, it would cover pixel 50.
    for (int x = 10; x < 18; ++x) EXPECT_EQ(row[x], colours[1]) << x;
    for (int x = 18; x < 22; ++x) EXPECT_EQ(row[x], colours[2]) << x;
    for (int x = 40; x < 48; ++x) EXPECT_EQ(row[x], colours[2]) << x;
    EXPECT_EQ(row[50], 0u);
    // A prioritised plane pixel hides a low-priority sprite but not a prioritised one.
    std::memset(scene.priority, 1, 64);
    std::memset(row, 0, sizeof row);
    c.count = 2;
    c.sprites[0] = SceneSprite{0, 0, 0x0001, 0x00, 0};
    c.sprites[1] = SceneSprite{20, 0, 0x8001, 0x00, 0};
    scene_draw_captured_sprites(&machine.vdp, 0, row, 64, 0, colours);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[20], colours[1]);
}

TEST_F(SceneTest, BonusStageCellsRotateAroundTheScreenCentre) {
    // The table holds words with 256 as 1.0, and the cosine is read 64 entries after the sine.
    // These values leave the cells unrotated.
    set_rom16(sine_table + 0, 0);          // sin 0
    set_rom16(sine_table + 64 * 2, 256);   // cos 0
    set_ram16(scrl, static_cast<std::uint16_t>(-180));
    set_ram16(camera_y, static_cast<std::uint16_t>(-180));
    // Rows are 128 bytes apart in the grid and cells 24 pixels apart on screen. The camera at -180
    // puts row 0, column 0 on the centre (160, 112), so row 2, column 1 lands 24 right and 48
    // below.
    set_ram8(bonus_cell_grid + 0, 1);             // row 0, column 0
    set_ram8(bonus_cell_grid + 1, 79);            // not a drawn type
    set_ram8(bonus_cell_grid + 2 * 128 + 1, 2);   // row 2, column 1
    make_mapping(map_addr, {{0, 0x00, 0x0001, 0}});
    for (std::uint32_t t : {1u, 2u}) {
        set_ram32(bonus_cell_table + t * 8, map_addr);
        set_ram16(bonus_cell_table + t * 8 + 6, static_cast<std::uint16_t>(0x100 * t));
    }
    scene_capture_rotating_blocks();
    EXPECT_EQ(scene_capture.work_kind, scene_kind_bonus);
    ASSERT_EQ(scene_capture.work_count, 2u);
    EXPECT_EQ(scene_capture.work[0].x, 160);
    EXPECT_EQ(scene_capture.work[0].y, 112);
    EXPECT_EQ(scene_capture.work[0].pattern, 0x0101);
    EXPECT_EQ(scene_capture.work[1].x, 160 + 24);
    EXPECT_EQ(scene_capture.work[1].y, 112 + 48);
}

}   // namespace

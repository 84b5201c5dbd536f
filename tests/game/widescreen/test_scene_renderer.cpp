#include <vector>

#include "game_ram.h"   // layout_rows, game_mode, chunk_buffer, block_buffer, ...
#include "scene_fixture.h"
#include "vdp.h"

using namespace scene_test;

namespace {

TEST_F(SceneTest, ModeParsingAndOutputWidth) {
    struct Case {
        const char* name;
        const char* text;
        int accepted;
        SceneMode mode;   // after the text; a refused one keeps stage, the mode before it
        int window_w, window_h;
        int width;
    };
    const Case cases[] = {
        {"off", "off", 1, scene_mode_off, 0, 0, 0},
        {"fit, window unknown", "fit", 1, scene_mode_fit, 0, 0, 320},
        {"fit 1920x1080", "fit", 1, scene_mode_fit, 1920, 1080, 398},   // 398.2
        {"adaptive tall window", "adaptive", 1, scene_mode_fit, 300, 1000, 320},
        {"16:9", "16:9", 1, scene_mode_ratio, 0, 0, 398},             // 224 x 16 / 9 = 398.2
        {"32:9", "32:9", 1, scene_mode_ratio, 0, 0, 796},             // 796.4
        {"21:9 decimal", "21.0:9", 1, scene_mode_ratio, 0, 0, 523},   // 522.67
        {"zero width", "0:9", 0, scene_mode_stage, 0, 0, 0},
        {"zero height", "16:0", 0, scene_mode_stage, 0, 0, 0},
        {"missing height", "16:", 0, scene_mode_stage, 0, 0, 0},
        {"missing width", ":9", 0, scene_mode_stage, 0, 0, 0},
        {"negative", "-16:9", 0, scene_mode_stage, 0, 0, 0},
        {"trailing text", "16:9x", 0, scene_mode_stage, 0, 0, 0},
        {"ratio too large", "5000000:1", 0, scene_mode_stage, 0, 0, 0},
        {"word", "wide", 0, scene_mode_stage, 0, 0, 0},
    };
    for (const Case& c : cases) {
        scene_parse_mode("stage");
        EXPECT_EQ(scene_parse_mode(c.text), c.accepted) << c.name;
        EXPECT_EQ(scene.mode, c.mode) << c.name;
        if (!c.accepted) continue;
        EXPECT_EQ(scene_output_width(c.window_w, c.window_h, 320, 224), c.width) << c.name;
    }
    EXPECT_EQ(scene_parse_mode(nullptr), 0);
}

TEST_F(SceneTest, StageWidthAndStageModeWidth) {
    make_level_scene();
    EXPECT_EQ(scene_stage_width(), 256);       // an empty layout is one chunk wide
    set_ram8(layout_rows + 5 * 128 + 39, 3);   // a chunk in column 39 of row 5
    EXPECT_EQ(scene_stage_width(), 10240);
    set_ram8(layout_rows + 64 + 50, 3);   // background columns do not count
    EXPECT_EQ(scene_stage_width(), 10240);
    ASSERT_EQ(scene_parse_mode("stage"), 1);
    EXPECT_EQ(scene_output_width(1920, 1080, 320, 224), 10240);
    // Outside a stage scene the remembered width stays.
    set_ram8(game_mode, 0x04);
    set_ram8(layout_rows + 5 * 128 + 39, 0);
    EXPECT_EQ(scene_output_width(1920, 1080, 320, 224), 10240);
}

TEST_F(SceneTest, ViewLeft) {
    struct Case {
        const char* name;
        int cols, camera, width, left;
    };
    const Case cases[] = {
        {"left edge", 4, 100, 640, 0},              // max(0, 100 - 160)
        {"middle", 4, 400, 640, 240},               // 400 - 160
        {"right edge", 4, 600, 640, 384},           // min(1024 - 640, 440)
        {"narrow level centred", 1, 0, 398, -71},   // (256 - 398) / 2
        {"native width", 64, 5000, 320, 5000},
    };
    for (const Case& c : cases) {
        std::memset(m68k_work_ram + (layout_rows & 0xFFFF), 0, 1024);
        make_layout_columns(c.cols);
        EXPECT_EQ(scene_view_left(c.camera, c.width), c.left) << c.name;
    }
}

TEST_F(SceneTest, LayoutPatternWalksChunkAndBlockWithFlips) {
    // Row 0, column 1: chunk 2. Chunk 2's block word at (y & $F0) * 2 + ((x >> 4) & $F) * 2.
    set_ram8(layout_rows + 1, 2);
    const int x = 256 + 16;                                     // block column 1, quadrant column 0
    const int y = 0x20;                                         // block row 2, quadrant row 0
    set_ram16(chunk_buffer + 512 + 0x20 * 2 + 1 * 2, 0x0805);   // block 5, x-flipped
    // The x flip picks the right-hand quadrant (qx = 1) and flips the pattern.
    set_ram16(block_buffer + 5 * 8 + 0 * 4 + 1 * 2, 0x1234);
    EXPECT_EQ(scene_layout_pattern(x, y, false), 0x1A34);
    // Quadrant column 1 of the same block mirrors back to quadrant 0.
    set_ram16(block_buffer + 5 * 8, 0x0042);
    EXPECT_EQ(scene_layout_pattern(x + 8, y, false), 0x0842);
    // Background half: column + 64.
    set_ram8(layout_rows + 64 + 1, 2);
    EXPECT_EQ(scene_layout_pattern(x, y, true), 0x1A34);
    // Chunk 0 reads block 0; beyond $3FFF and left of 0 give 0.
    set_ram16(block_buffer, 0x0007);
    EXPECT_EQ(scene_layout_pattern(0, 0, false), 0x0007);
    EXPECT_EQ(scene_layout_pattern(0x4000, 0, false), 0);
    EXPECT_EQ(scene_layout_pattern(-1, 0, false), 0);
}

TEST_F(SceneTest, SpritePixelAndMismatch) {
    std::uint8_t* vram = machine.vdp.vram;
    vram[1 * 32 + 0] = 0x12;   // tile 1, row 0: pixels 1, 2
    EXPECT_EQ(scene_sprite_pixel(vram, 0x0001, 0, 0), 1);
    EXPECT_EQ(scene_sprite_pixel(vram, 0x0001, 1, 0), 2);
    EXPECT_EQ(scene_sprite_pixel(vram, 0x6001, 1, 0), 0x32);   // palette 3
    EXPECT_EQ(scene_sprite_pixel(vram, 0x0801, 7, 0), 1);      // x flip
    EXPECT_EQ(scene_sprite_pixel(vram, 0x1001, 0, 7), 1);      // y flip
    EXPECT_EQ(scene_sprite_pixel(vram, 0x0001, 2, 0), 0);      // transparent
    vram_solid_tile(2, 5);
    vram_solid_tile(3, 5);
    EXPECT_EQ(scene_pattern_mismatch(vram, 2, 3, 0, 0), 0);             // same pixels
    EXPECT_EQ(scene_pattern_mismatch(vram, 2, 0x8003, 0, 0), 1);        // priority differs
    EXPECT_EQ(scene_pattern_mismatch(vram, 0x0000, 0x8000, 0, 0), 0);   // transparent
    EXPECT_EQ(scene_pattern_mismatch(vram, 1, 2, 0, 0), 1);
}

TEST_F(SceneTest, NametableEntryWrapsToPlaneSize) {
    machine.vdp.regs[16] = 0x01;   // 64 x 32 cells
    vram16(0xC000 + (2 * 64 + 63) * 2, 0xABCD);
    EXPECT_EQ(scene_nametable_entry(&machine.vdp, 0xC000, -8, 16), 0xABCD);
    EXPECT_EQ(scene_nametable_entry(&machine.vdp, 0xC000, 511, 16 + 256), 0xABCD);
    machine.vdp.regs[16] = 0x02;   // behaves as 32 cells wide
    vram16(0xC000 + 31 * 2, 0x1111);
    EXPECT_EQ(scene_nametable_entry(&machine.vdp, 0xC000, -8, 0), 0x1111);
}

// A 40-cell VDP: plane A at $C000, plane B at $E000, hscroll at $FC00, 64 x 32 planes.
void make_vdp() {
    VdpState& v = machine.vdp;
    v.regs[1] = 0x44;
    v.regs[2] = 0x30;
    v.regs[4] = 0x07;
    v.regs[5] = 0x78;
    v.regs[7] = 0x00;
    v.regs[12] = 0x81;
    v.regs[13] = 0x3F;
    v.regs[16] = 0x01;
    v.cram[0] = 0x0000;   // backdrop black
    v.cram[1] = 0x000E;   // red 7
    v.cram[2] = 0x00E0;   // green 7
    v.cram[3] = 0x0E00;   // blue 7
}

std::vector<std::uint32_t> native_line() {
    std::vector<std::uint32_t> line(320);
    for (int i = 0; i < 320; ++i) line[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    return line;
}

constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;

TEST_F(SceneTest, CramColourLevels) {
    EXPECT_EQ(scene_cram_argb(0x0000), 0xFF000000u);
    EXPECT_EQ(scene_cram_argb(0x000E), 0xFFFF0000u);
    EXPECT_EQ(scene_cram_argb(0x0864), 0xFF577792u);   // levels 2, 3, 4: 87, 119, 146
}

TEST_F(SceneTest, NonStageLineExtendsPlaneBAroundTheNativeLine) {
    make_vdp();
    vram_solid_tile(2, 2);
    vram16(0xE000 + 63 * 2, 0x0002);   // plane B column 63: seen left of the native picture
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(336, 0x12345678);
    scene_parse_mode("fit");
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 336);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[x], green) << x;   // n = -8..-1 wraps to 504..511
    for (int x = 8; x < 328; ++x) ASSERT_EQ(out[x], vdp[x - 8]) << x;
    for (int x = 328; x < 336; ++x) EXPECT_EQ(out[x], black) << x;   // plane B column 40 empty
    EXPECT_EQ(scene.native_x, 8);
    EXPECT_EQ(scene.frames, 1u);
    EXPECT_EQ(scene.fallback_frames, 0u);
}

TEST_F(SceneTest, DisplayOffFallsBackToFirstPixelAndCentredLine) {
    make_vdp();
    machine.vdp.regs[1] = 0x04;   // display off
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(400, 0);
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 400);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(out[x], vdp[0]);
    for (int x = 40; x < 360; ++x) ASSERT_EQ(out[x], vdp[x - 40]);
    for (int x = 360; x < 400; ++x) EXPECT_EQ(out[x], vdp[0]);
    EXPECT_EQ(scene.fallback_frames, 1u);
    EXPECT_EQ(scene.native_x, 40);
    // Shadow/highlight also falls back, with the backdrop around the line.
    machine.vdp.regs[1] = 0x44;
    machine.vdp.regs[12] = 0x89;
    machine.vdp.cram[0] = 0x000E;
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 400);
    EXPECT_EQ(out[0], red);
    EXPECT_EQ(scene.fallback_frames, 2u);
}

TEST_F(SceneTest, StageLineRebuildsPlaneAFromTheLayout) {
    make_vdp();
    make_level_scene();
    make_layout_columns(4);   // stage 1024 wide
    for (std::uint32_t i = 0; i < 256; ++i)
        set_ram16(chunk_buffer + i * 2, 0x0001);   // chunk 1: block 1
    for (std::uint32_t q = 0; q < 4; ++q) set_ram16(block_buffer + 8 + q * 2, 0x0001);   // tile 1
    vram_solid_tile(1, 1);
    set_ram16(camera_snapshot_of(scrl), 512);
    vram16(0xFC00, static_cast<std::uint16_t>(-512));   // hsA = -512: v = 512
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(398, 0);
    scene_parse_mode("16:9");
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 398);
    // L = min(1024 - 398, 512 - 39) = 473; the native picture sits at 512 - 473 = 39.
    EXPECT_EQ(scene.view_left, 473);
    EXPECT_EQ(scene.native_x, 39);
    EXPECT_EQ(scene.stage_width, 1024);
    for (int x = 0; x < 39; ++x) ASSERT_EQ(out[x], red) << x;
    for (int x = 39; x < 359; ++x) ASSERT_EQ(out[x], vdp[x - 39]) << x;   // no capture
    for (int x = 359; x < 398; ++x) ASSERT_EQ(out[x], red) << x;
    // The VDP's plane A is empty where the layout has tile 1: every check is an error.
    EXPECT_EQ(scene.terrain_checks, 40u);   // x = 40, 48, ..., 352
    EXPECT_EQ(scene.terrain_errors, 40u);
}

TEST_F(SceneTest, NarrowStageIsCentredAndTransparentOutside) {
    make_vdp();
    make_level_scene();
    make_layout_columns(1);   // stage 256 wide
    for (std::uint32_t i = 0; i < 256; ++i) set_ram16(chunk_buffer + i * 2, 0x0001);
    for (std::uint32_t q = 0; q < 4; ++q) set_ram16(block_buffer + 8 + q * 2, 0x0001);
    vram_solid_tile(1, 1);
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(800, 0);
    scene_parse_mode("32:9");
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 796);
    // d = 256 - 796 = -540: L = -270, plane A only at x = 270..525.
    EXPECT_EQ(scene.view_left, -270);
    EXPECT_EQ(out[269], black);
    EXPECT_EQ(out[0], black);
    EXPECT_EQ(out[270], vdp[0]);   // the native line covers the stage
    EXPECT_EQ(out[590], black);    // right of the native line and of the stage
}

TEST_F(SceneTest, ZoneZeroBackgroundParallax) {
    make_vdp();
    make_level_scene();
    make_layout_columns(16);         // stage 4096 wide; chunk 1 is empty (transparent plane A)
    set_ram8(layout_rows + 64, 2);   // background row 0: chunk 2, wrap width 256
    set_ram16(chunk_buffer + 512 + 11 * 2, 0x0003);    // block column 11 (x 176..191): block 3
    set_ram16(block_buffer + 3 * 8 + 1 * 2, 0x0002);   // its right quadrant (x 184..191): tile 2
    vram_solid_tile(2, 2);
    set_ram16(camera_snapshot_of(scrl), 40);
    vram16(0xFC00, static_cast<std::uint16_t>(-40));   // hsA = -40: v = 40; hsB = 0
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(480, 0);
    scene_parse_mode("480:224");
    // L = 0, E = 80: l = 40 x 3 / 8 = 15, h = 80 x 3 / 8 = 30; plane B x = 15 + x - 80.
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 480);
    EXPECT_EQ(scene.native_x, 40);
    EXPECT_EQ(out[0], green);   // -65 wraps to 191
    EXPECT_EQ(out[1], black);   // 192: block column 12, empty
    // Outside zone 0 plane B follows its scroll: x 0 is plane B x -40 = 216, empty.
    set_ram8(zone, 1);
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 480);
    EXPECT_EQ(out[0], black);
}

TEST_F(SceneTest, StageLineDrawsTheChosenCapture) {
    make_vdp();
    make_level_scene();
    make_layout_columns(4);
    set_ram16(camera_snapshot_of(scrl), 512);
    vram16(0xFC00, static_cast<std::uint16_t>(-512));
    vram_solid_tile(3, 3);
    // A capture whose table copy matches the sprite table in VRAM ($F000, all zero).
    scene_capture.work_count = 1;
    scene_capture.work[0] = SceneSprite{-20, 0, 0x0003, 0x00, 0};   // 20 left of native x 0
    scene_capture.work_kind = scene_kind_level;
    scene_capture_store();
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(398, 0);
    scene_parse_mode("16:9");
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 398);
    ASSERT_TRUE(scene_capture.chosen_valid);
    // The native picture sits at 39: the sprite covers 19..26; no VDP line is copied.
    EXPECT_EQ(out[18], black);
    for (int x = 19; x < 27; ++x) EXPECT_EQ(out[x], 0xFF0000FFu) << x;
    EXPECT_EQ(out[27], black);
    EXPECT_EQ(out[100], black);
}

TEST_F(SceneTest, ReleasedPriorityBufferGrowsAgain) {
    make_vdp();
    const auto vdp = native_line();
    std::vector<std::uint32_t> out(400, 0);
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 400);
    EXPECT_GE(scene.priority_size, 400u);
    scene_release();
    EXPECT_EQ(scene.priority, nullptr);
    scene_render_line(&machine, 0, vdp.data(), 320, out.data(), 400);
    EXPECT_GE(scene.priority_size, 400u);
    EXPECT_EQ(scene.fallback_frames, 0u);
}

}   // namespace

// The widescreen line composer against a slow model written from its rules (the reference
// composer, which shares no code with it), pixel for pixel: over the benchmark's level and
// variations of it (zone 0's parallax, a level narrower than the picture, the title screen, the
// bonus stage, no capture, per-line scroll and busy name tables, the fallbacks), over frames of the
// synthetic cartridge with the widened picture off and on, and a planted difference the comparison
// must find.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bus.h"
#include "cart_builder.h"
#include "cart_run.h"
#include "compose_level.h"
#include "composer_compare.h"
#include "game_ram.h"   // zone, camera_snapshot_of, bg1_x, bg2_x, ...
#include "input_script.h"
#include "objects/obj_record.h"
#include "test_memory.h"

using namespace composer_compare_test;
using namespace memory_test;

namespace {

constexpr int lines = 224;

std::uint32_t lcg_state = 1;
std::uint32_t lcg() {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return lcg_state >> 8;
}

void vram16(std::uint32_t a, std::uint32_t v) {
    store_be16(machine.vdp.vram + (a & 0xFFFF), v);
}

// Both 64 x 32 name tables filled with tiles 0-63 in every palette, flip and priority.
void busy_name_tables() {
    lcg_state = 7;
    for (std::uint32_t i = 0; i < 64 * 32; ++i) {
        vram16(0xC000 + i * 2, lcg() & 0xF83F);
        vram16(0xE000 + i * 2, lcg() & 0xF83F);
    }
}

// Plane A's name table in step with the layout under the native picture (the benchmark's
// camera puts the VDP's plane A on the level's pixels), a few cells off.
void terrain_in_step() {
    const int left = scene_view_left(8000, 320);
    for (int y = 256; y < 256 + lines; y += 8)
        for (int x = left; x < left + 320; x += 8) {
            const std::uint16_t p = scene_layout_pattern(x, y, false);
            const std::uint32_t cell =
                static_cast<std::uint32_t>(((y >> 3) & 31) * 64 + ((x >> 3) & 63));
            vram16(0xC000 + cell * 2, (x & 0x78) == 0x40 ? p ^ 0x0001 : p);
        }
}

void native_frame(std::vector<std::uint32_t>& pixels, int vdp_width) {
    pixels.resize(static_cast<std::size_t>(vdp_width) * lines);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
}

struct LevelCase {
    const char* name;
    void (*change)();   // after the benchmark level is built
    int vdp_width = 320;
};

const LevelCase level_cases[] = {
    {"benchmark level", [] {}},
    {"busy name tables", busy_name_tables},
    {"terrain in step", terrain_in_step},
    {"zone 0 parallax, background partly streamed",
     [] {
         busy_name_tables();
         m68k_work_ram[zone & 0xFFFF] = 0;
         compose_level_ram16(camera_snapshot_of(bg1_x), 3000);
         compose_level_ram16(camera_snapshot_of(bg2_x), 2990);
         compose_level_ram16(bg_split_y, 100);
         compose_level_ram16(camera_snapshot_of(bg1_y), 37);
         machine.vdp.vsram[1] = 45;
         for (int l = 0; l < lines; ++l) vram16(0xFC00 + l * 4 + 2, 0x10000 - 1500 - l);
     }},
    {"narrow level centred, background wraps",
     [] {
         for (std::uint32_t r = 0; r < layout_row_count; ++r)
             for (std::uint32_t c = 0; c < layout_columns; ++c) {
                 const std::uint32_t row = (layout_rows & 0xFFFF) + r * layout_row_size;
                 if (c > 0) m68k_work_ram[row + c] = 0;
                 if (c > 2) m68k_work_ram[row + layout_background + c] = 0;
             }
     }},
    {"camera at the level's left edge, odd scroll",
     [] {
         busy_name_tables();
         compose_level_ram16(scrl, 35);
         compose_level_ram16(camera_snapshot_of(scrl), 35);
         compose_level_ram16(camera_snapshot_of(camera_y), 251);
         machine.vdp.vsram[0] = 0x3FF & 253;
         for (int l = 0; l < lines; ++l) vram16(0xFC00 + l * 4, 0x10000 - 35);
     }},
    {"per-line scroll and flipped tiles",
     [] {
         busy_name_tables();
         machine.vdp.regs[11] = 3;
         for (int l = 0; l < lines; ++l) {
             vram16(0xFC00 + l * 4, 0x10000 - 8000 - (l * 7) % 13);
             vram16(0xFC00 + l * 4 + 2, (l * 5) % 300);
         }
     }},
    {"title screen with the level's background",
     [] {
         busy_name_tables();
         m68k_work_ram[game_mode & 0xFFFF] = gm_title;
         m68k_work_ram[(obj_slot_addr(1) + obj_id) & 0xFFFF] = obj_id_title_emblem;
         compose_level_ram16(scrl, 120);
         for (int l = 0; l < lines; ++l) vram16(0xFC00 + l * 4, (l * 3) % 40);
     }},
    {"bonus stage",
     [] {
         busy_name_tables();
         scene_capture.slots[scene_capture.capture_id % scene_capture_slots].kind =
             scene_kind_bonus;
     }},
    {"sprites anchored, prioritised, flipped and of every size",
     [] {
         SceneCapture& slot = scene_capture.slots[scene_capture.capture_id % scene_capture_slots];
         for (std::uint32_t i = 0; i < slot.count; ++i) {
             SceneSprite& s = slot.sprites[i];
             s.anchored = i % 3 == 0;
             s.pattern = static_cast<std::uint16_t>(s.pattern | (i % 4 == 1 ? 0x8000 : 0) |
                                                    (i % 5) << 11 | (i % 7) << 13);
             s.size = static_cast<std::uint8_t>(i * 5 % 16);
         }
     }},
    {"no capture matches",
     [] {
         busy_name_tables();
         machine.vdp.vram[0xF000] ^= 1;
     }},
    {"display off", [] { machine.vdp.regs[1] = 0x04; }},
    {"shadow and highlight", [] { machine.vdp.regs[12] = 0x89; }},
    {"the VDP's own widened line", [] {}, 352},
};

const int level_widths[] = {320, 333, 398, 512, 1000};

TEST(ComposerComparison, BenchmarkLevelAndItsVariations) {
    std::vector<std::uint32_t> native;
    for (const LevelCase& c : level_cases)
        for (int width : level_widths) {
            compose_level_build();
            scene_parse_mode("stage");
            c.change();
            native_frame(native, c.vdp_width);
            // Two frames: the second starts with the buffers and colours of the first.
            for (int frame = 0; frame < 2; ++frame) {
                const ComposeDiff d =
                    compose_compare(scene_render_line, native.data(), c.vdp_width, width, lines);
                ASSERT_FALSE(d.differs)
                    << c.name << ", width " << width << ": " << compose_diff_text(d);
            }
        }
    scene_parse_mode("off");
    scene_reset();
}

// ---- A planted difference -----------------------------------------------------------------

int planted_line, planted_x;
bool planted_counter;

// The program's composer with one pixel (or one check counter) changed.
void planted_composer(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                      int vdp_width, std::uint32_t* out, int width) {
    scene_render_line(machine, line, vdp_pixels, vdp_width, out, width);
    if (line != planted_line) return;
    if (planted_counter)
        ++scene.terrain_errors;
    else
        out[planted_x] ^= 0x00000100u;
}

TEST(ComposerComparison, FindsAPlantedDifference) {
    struct Case {
        const char* name;
        int line, x;
        bool counter;
    };
    const Case cases[] = {
        {"first pixel", 0, 0, false},
        {"mid-line pixel under a sprite's row", 100, 257, false},
        {"last pixel", lines - 1, 511, false},
        {"a check counter", 50, 0, true},
    };
    std::vector<std::uint32_t> native;
    native_frame(native, 320);
    for (const Case& c : cases) {
        compose_level_build();
        scene_parse_mode("stage");
        planted_line = c.line;
        planted_x = c.x;
        planted_counter = c.counter;
        const ComposeDiff d = compose_compare(planted_composer, native.data(), 320, 512, lines);
        ASSERT_TRUE(d.differs) << c.name;
        EXPECT_EQ(d.line, c.line) << c.name;
        if (c.counter) {
            EXPECT_EQ(d.what, "terrain_errors") << c.name;
            EXPECT_EQ(d.got, d.want + 1) << c.name;
        } else {
            EXPECT_EQ(d.what, "pixel") << c.name;
            EXPECT_EQ(d.x, c.x) << c.name;
            EXPECT_EQ(d.want ^ d.got, 0x00000100u) << c.name;
        }
        // Unplanted, the same frame compares equal.
        compose_level_build();
        scene_parse_mode("stage");
        EXPECT_FALSE(compose_compare(scene_render_line, native.data(), 320, 512, lines).differs);
    }
    scene_parse_mode("off");
    scene_reset();
}

// ---- Frames of the synthetic cartridge ------------------------------------------------------

// Through the title into the level, running right through the rings, and a jump.
const char* const run_script = R"(
WAIT_RAM8 FFD040 0E
WAIT 30
PRESS START 4
WAIT_RAM8 FFF600 0C
WAIT 20
HOLD RIGHT
WAIT 100
RELEASE RIGHT
PRESS B 8
WAIT 40
EXIT 0
)";

struct CartRun {
    const char* mode;   // the widened picture's mode ("off": not widened)
    int extra_width;    // a width also composed each compared frame (0: none)
    int every;          // frames between compared frames
};

TEST(ComposerComparison, SyntheticCartridgeFrames) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("composer_cart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "run.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(run_script, f);
        std::fclose(f);
    }
    const CartRun runs[] = {
        {"off", 398, 8},    // the native picture, composed at 320 and 398
        {"16:9", 320, 8},   // widened to 398, and at 320
        {"stage", 0, 24},   // as wide as the level
    };
    for (const CartRun& run : runs) {
        scene_reset();
        cart::cart_boot(cart::cart_rom(), (dir.string() + "/").c_str());
        ASSERT_EQ(scene_parse_mode(run.mode), 1);
        ASSERT_EQ(input_script_load(script.c_str()), 1);
        int compared = 0, level_frames = 0;
        int frame = 0;
        for (; frame < 3000 && !input_script_exit_requested(); ++frame) {
            cart::cart_frame(input_script_held());
            input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                              bus_write16, bus_write32);
            const int width = scene_is_enabled() ? scene_output_width(0, 0, 320, 224) : 320;
            if (frame % run.every != 0) continue;
            // The extra width first: the program composes at the mode's width, which the
            // scene hook then works with in the next frame.
            for (int w : {run.extra_width, width}) {
                if (w == 0) continue;
                const ComposeDiff d = compose_compare(scene_render_line, &cart::screen.pixels[0][0],
                                                      cart::screen_width, w, lines);
                ASSERT_FALSE(d.differs) << "mode " << run.mode << ", frame " << frame << ", width "
                                        << w << ": " << compose_diff_text(d);
                ++compared;
            }
            if (memory_test::ram8(game_mode) == gm_level) ++level_frames;
        }
        EXPECT_TRUE(input_script_exit_requested()) << run.mode;
        EXPECT_GT(level_frames, 4) << run.mode;
        std::printf("[composer] mode %s: %d frames run, %d compositions compared\n", run.mode,
                    frame, compared);
    }
    scene_parse_mode("off");
    scene_reset();
    input_script_reset();
    std::filesystem::remove_all(dir);
}

}   // namespace

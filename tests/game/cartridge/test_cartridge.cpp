// The synthetic cartridge run from reset on the real machine frame: splash, title, Start,
// title card, the level; the player stands, runs right, collects the ring and jumps while
// the camera follows. An input script drives the pad and asserts RAM along the way; the
// test watches the ring counter, the HUD, the camera and the jump, then checks that two
// runs draw the same picture, that a save state taken mid-level continues identically,
// and that the run met no routine without a translation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bus.h"
#include "camera/camera.h"
#include "cart_builder.h"
#include "cart_run.h"
#include "cart_script.h"
#include "dispatch.h"
#include "glue.h"
#include "input_script.h"
#include "items/rewards.h"
#include "level/hud.h"
#include "level/level.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "player/player_move.h"
#include "savestate.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "sound/sound_start.h"
#include "system/system_ram.h"

namespace {

using namespace cart;

// What the test watches while the script runs.
struct Watch {
    int frames = 0;         // frames run until the script's exit
    int level_frame = -1;   // first frame of play (game mode $0C)
    int ring_frame = -1;    // the frame the ring counter became 1
    std::vector<std::uint8_t> hud_rings_before, hud_rings_after;
    std::uint16_t camera_at_ring = 0, player_x_at_ring = 0;
    std::uint16_t highest_y = 0xFFFF;   // after the ring: the jump's top
    bool airborne = false;              // the player's in-air status bit seen after the ring
    std::uint64_t screen_hash = 0;      // at the exit frame
};

std::vector<std::uint8_t> vram_bytes(std::uint32_t addr, std::uint32_t n) {
    return std::vector<std::uint8_t>(machine.vdp.vram + addr, machine.vdp.vram + addr + n);
}

// The HUD's three ring-counter glyphs (two cells each) in VRAM.
std::vector<std::uint8_t> hud_ring_cells() {
    return vram_bytes(hud_vram_rings, 3 * 64);
}

// The text of an evidence file ("" when it is missing).
std::string miss_report(const std::filesystem::path& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
        std::fclose(f);
    }
    return text;
}

std::filesystem::path fresh_dir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cart_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The script goes through a file, as the program's --input-script takes it.
void load_script(const std::filesystem::path& dir) {
    const auto path = dir / "play.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(play_script, f);
    std::fclose(f);
    ASSERT_EQ(input_script_load(path.c_str()), 1);
}

// One frame with the script: the pad it holds, the machine frame, then its step.
void scripted_frame(int frame) {
    cart_frame(input_script_held());
    input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                      bus_write16, bus_write32);
}

constexpr int frame_limit = 3000;

// Boots the cartridge and runs the script to its end, watching; `at_frame` runs after
// every frame (for the save-state test).
Watch play(const std::filesystem::path& evidence, void (*at_frame)(int frame) = nullptr) {
    Watch w;
    cart_boot(cart_rom(), (evidence.string() + "/").c_str());
    load_script(evidence);
    int frame = 0;
    for (; frame < frame_limit && !input_script_exit_requested(); ++frame) {
        const std::vector<std::uint8_t> hud = hud_ring_cells();
        scripted_frame(frame);
        if (w.level_frame < 0 && cart_ram8(game_mode) == game_mode_level) w.level_frame = frame;
        if (w.ring_frame < 0 && cart_ram16(rings) == 1) {
            w.ring_frame = frame;
            w.hud_rings_before = hud;
            w.camera_at_ring = cart_ram16(scrl);
            w.player_x_at_ring = cart_ram16(player_x);
        }
        if (w.ring_frame >= 0 && frame == w.ring_frame + 4) w.hud_rings_after = hud_ring_cells();
        if (w.ring_frame >= 0) {
            w.highest_y = std::min(w.highest_y, cart_ram16(player_y));
            w.airborne =
                w.airborne || (cart_ram8(player_status) & (1u << player_status_in_air)) != 0;
        }
        if (at_frame) at_frame(frame);
    }
    w.frames = frame;
    w.screen_hash = cart_screen_hash();
    return w;
}

TEST(Cartridge, BootsThroughTheFrontScreensIntoTheLevelAndPlays) {
    const auto evidence = fresh_dir("play");
    const Watch w = play(evidence);
    ASSERT_TRUE(input_script_exit_requested())
        << "the script stopped at a wait: game mode " << int(cart_ram8(game_mode)) << ", vbl "
        << int(cart_ram8(vbl)) << ", player at " << cart_ram16(player_x) << ","
        << cart_ram16(player_y);
    EXPECT_EQ(input_script_exit_code(), 0);

    // The rings: counted, and the HUD's counter cells redrawn at the first.
    ASSERT_GE(w.ring_frame, 0);
    EXPECT_GT(w.ring_frame, w.level_frame);
    EXPECT_EQ(cart_ram16(rings), ring_count);
    EXPECT_NE(w.hud_rings_before, w.hud_rings_after);
    // The camera followed: it has moved right and keeps the player in its window (which
    // a running player may lead by up to the camera's step of a frame).
    EXPECT_GT(w.camera_at_ring, 0u);
    const int screen_x = w.player_x_at_ring - w.camera_at_ring;
    EXPECT_GE(screen_x, cam_x_window_left);
    EXPECT_LE(screen_x, cam_x_window_left + cam_x_window_width + cam_x_step_max);
    EXPECT_GT(cart_ram16(scrl), w.camera_at_ring);
    // The jump: in the air, well above the ground, and back on it.
    EXPECT_TRUE(w.airborne);
    EXPECT_LT(w.highest_y, ground_y - 0x14 - 0x20);
    EXPECT_EQ(cart_ram16(player_y), ground_y - 0x14);

    // The road the run took, by some of the routines on it.
    for (auto [routine, name] :
         {std::pair{&splash_mode, "splash_mode"}, std::pair{&title_loop, "title_loop"},
          std::pair{&title_card_slide_in, "title_card_slide_in"},
          std::pair{&level_loop, "level_loop"}, std::pair{&player_jump, "player_jump"},
          std::pair{&cam_follow_x, "cam_follow_x"}, std::pair{&ring_collect, "ring_collect"},
          std::pair{&hud_update, "hud_update"}, std::pair{&snd_play_music, "snd_play_music"}})
        EXPECT_TRUE(cart_routine_ran(routine)) << name;

    // Every routine the run called had a translation: no dispatch miss, no jump into the
    // middle of a routine, nothing run on the interpreter.
    EXPECT_EQ(dispatch_stat_unique_misses(), 0u);
    EXPECT_EQ(miss_report(evidence / "dispatch_misses.toml").find("0x"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(evidence / "interior_label_misses.log"));
    EXPECT_FALSE(std::filesystem::exists(evidence / "floor_unsafe.log"));
    std::printf("[cartridge] %d frames, %u distinct translated routines executed, level from frame "
                "%d, ring at frame %d\n",
                w.frames, cart_routines_run(), w.level_frame, w.ring_frame);
    std::filesystem::remove_all(evidence);
}

TEST(Cartridge, TwoRunsDrawTheSamePicture) {
    const auto evidence = fresh_dir("twice");
    const Watch first = play(evidence);
    const std::uint64_t first_state = state_hash(nullptr);
    const Watch second = play(evidence);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.screen_hash, second.screen_hash);
    EXPECT_EQ(first_state, state_hash(nullptr));
    // The picture has the level in it, not a blank screen.
    int colours = 0;
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (std::find(seen.begin(), seen.end(), screen.pixels[y][x]) == seen.end()) {
                seen.push_back(screen.pixels[y][x]);
                ++colours;
            }
    EXPECT_GE(colours, 3);
    std::printf("[cartridge] frame %d: framebuffer hash %016llX\n", first.frames,
                static_cast<unsigned long long>(first.screen_hash));
    std::filesystem::remove_all(evidence);
}

// ---- Save state ----------------------------------------------------------------------------

std::filesystem::path state_file;
int save_frame = -1;

// Mid-level: the player running right, the ring still ahead.
void save_once_running(int frame) {
    if (save_frame < 0 && cart_ram8(game_mode) == game_mode_level && cart_ram16(player_x) >= 0x80 &&
        cart_ram16(rings) == 0) {
        ASSERT_EQ(savestate_save(state_file.c_str()), 1);
        save_frame = frame;
    }
}

struct Ending {
    int frames;
    std::uint64_t state, screen;
    std::vector<std::uint8_t> player, camera;
};

Ending ending(int frames) {
    auto ram = [](std::uint32_t from, std::uint32_t to) {
        return std::vector<std::uint8_t>(m68k_work_ram + (from & 0xFFFF),
                                         m68k_work_ram + (to & 0xFFFF));
    };
    return {frames, state_hash(nullptr), cart_screen_hash(), ram(obj0, obj0 + obj_record_size),
            ram(camera_block, camera_block + 0x20)};
}

// The run replayed to the save frame (a save state holds the machine, not the script),
// the state loaded, then the rest of the run.
Ending continue_from_state(const std::filesystem::path& evidence) {
    cart_boot(cart_rom(), (evidence.string() + "/").c_str());
    load_script(evidence);
    for (int frame = 0; frame <= save_frame; ++frame) scripted_frame(frame);
    EXPECT_EQ(savestate_load(state_file.c_str()), 1);
    int frame = save_frame + 1;
    for (; frame < frame_limit && !input_script_exit_requested(); ++frame) scripted_frame(frame);
    return ending(frame);
}

TEST(Cartridge, SaveStateMidLevelContinuesIdentically) {
    const auto evidence = fresh_dir("state");
    state_file = evidence / "mid_level.bin";
    save_frame = -1;
    const Watch watch = play(evidence, save_once_running);
    ASSERT_GE(save_frame, 0);
    const Ending straight = ending(watch.frames);

    // Loaded twice, the state continues the same way to the same machine state.
    const Ending first = continue_from_state(evidence);
    const Ending second = continue_from_state(evidence);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.screen, second.screen);

    // And as the run that was never interrupted, for what the player sees of it: the same
    // frames to the end, the same player and camera. (Not the whole machine state: the
    // state is taken between machine frames, while the game is still inside its frame's
    // work, and a restored game starts that frame's work over at the top of the level
    // loop, with a shallower stack; the rest of the interrupted frame, the shared
    // animation counters' step among it, is left out.)
    EXPECT_EQ(first.frames, straight.frames);
    EXPECT_EQ(first.player, straight.player);
    EXPECT_EQ(first.camera, straight.camera);
    EXPECT_EQ(cart_ram16(rings), ring_count);
    std::printf("[cartridge] state saved at frame %d; after its load, state hash %016llX\n",
                save_frame, static_cast<unsigned long long>(first.state));
    std::filesystem::remove_all(evidence);
}

}   // namespace

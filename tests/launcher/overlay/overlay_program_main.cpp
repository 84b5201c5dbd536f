// The whole program on the runtime's test game with a scripted keyboard: the V-interrupt
// entry (it runs once per frame on the main thread) pushes key events into SDL's queue,
// so the host's own event loop opens the overlay with Escape and drives it, as a player
// would. It prints the overlay's state at chosen frames and, when OVERLAY_SHOT names a
// file, writes the presented picture with the overlay drawn as a PPM.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "bus.h"
#include "dispatch.h"
#include "frame_loop.h"
#include "game_spec.h"
#include "launcher.h"
#include "launcher_overlay.h"
#include "platform.h"
#include "rom.h"
#include "startup.h"
#include "testgame.h"
#include "video.h"

using namespace testgame;

namespace {

void (*game_vint)() = nullptr;
int vint_count = 0;

void push_key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

void print_state() {
    std::printf("[overlay-test] vint=%d open=%d\n", vint_count, overlay_is_open(host_run.overlay));
}

void write_shot(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%u %u\n255\n", framebuffer.width, framebuffer.height);
    for (std::uint32_t y = 0; y < framebuffer.height; ++y)
        for (std::uint32_t x = 0; x < framebuffer.width; ++x) {
            const std::uint32_t p = framebuffer.present[y * framebuffer.stride + x];
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                          static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

// Keys by V-interrupt: open, down to "Audio", enter it, volume left, back, close.
void scripted_vint() {
    ++vint_count;
    switch (vint_count) {
    case 4: print_state(); break;
    case 5: push_key(SDLK_ESCAPE); break;
    case 6: print_state(); break;
    case 7: push_key(SDLK_DOWN); break;
    case 8: push_key(SDLK_DOWN); break;
    case 9: push_key(SDLK_RETURN); break;
    case 10: push_key(SDLK_LEFT); break;
    case 12:
        if (const char* shot = std::getenv("OVERLAY_SHOT")) write_shot(shot);
        break;
    case 13: push_key(SDLK_ESCAPE); break;
    case 14: print_state(); break;
    case 15: push_key(SDLK_ESCAPE); break;
    case 17: print_state(); break;
    default: break;
    }
    if (game_vint) game_vint();
}

void vdp_reg(std::uint8_t reg, std::uint8_t value) {
    bus_write16(0xC00004, static_cast<std::uint16_t>(0x8000 | reg << 8 | value));
}

void vdp_address(std::uint16_t code_high, std::uint16_t address) {
    bus_write16(0xC00004, static_cast<std::uint16_t>(code_high | (address & 0x3FFF)));
    bus_write16(0xC00004, static_cast<std::uint16_t>((address >> 14) & 3));
}

// A picture to draw over: colour bars of the first five colours on plane A.
void test_card() {
    vdp_reg(0, 0x04);
    vdp_reg(2, 0x30);
    vdp_reg(4, 0x07);
    vdp_reg(7, 0x00);
    vdp_reg(11, 0x00);
    vdp_reg(12, 0x81);
    vdp_reg(15, 0x02);
    vdp_reg(16, 0x01);
    static const std::uint16_t colours[6] = {0x0200, 0x0EEE, 0x000E, 0x00E0, 0x0E00, 0x00EE};
    vdp_address(0xC000, 0);
    for (std::uint16_t c : colours) bus_write16(0xC00000, c);
    vdp_address(0x4000, 0x20);
    for (int t = 1; t <= 5; ++t)
        for (int w = 0; w < 16; ++w) bus_write16(0xC00000, static_cast<std::uint16_t>(0x1111 * t));
    for (int row = 4; row < 24; ++row) {
        vdp_address(0x4000, static_cast<std::uint16_t>(0xC000 + row * 128));
        for (int col = 0; col < 40; ++col)
            bus_write16(0xC00000, static_cast<std::uint16_t>(1 + col / 8));
    }
    vdp_reg(1, 0x64);
}

void reset_entry() {
    test_card();
    call_by_address(tg_reset_addr);
}

}   // namespace

int main(int argc, char** argv) {
    static GameSpec spec = testgame_spec;
    spec.rom_size = static_cast<std::uint32_t>(testgame_rom_size());
    spec.rom_crc32 = rom_crc32(testgame_rom(), testgame_rom_size());
    spec.game_mode_addr = tg_ram_mode + 1;
    spec.reset_entry = reset_entry;
    game_vint = spec.vint_entry;
    spec.vint_entry = scripted_vint;
    game_spec_set(&spec);
    dispatch_clear_table();
    dispatch_add_list(testgame_dispatch_rows);
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

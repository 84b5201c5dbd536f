// The program on the synthetic cartridge of the whole-game test: the game's routines and
// record, with the identity of that image, so that the program's own --benchmark runs on
// it. `pelko_cart --write-cartridge PATH` writes the image and exits.
#include <cstdio>
#include <cstring>

#include "cart_builder.h"
#include "game.h"
#include "game_spec.h"
#include "launcher.h"
#include "platform.h"
#include "rom.h"
#include "startup.h"

int main(int argc, char** argv) {
    const cart::Rom& rom = cart::cart_rom();
    if (argc == 3 && std::strcmp(argv[1], "--write-cartridge") == 0) {
        if (!platform_write_file_atomic(argv[2], rom.data(), rom.size())) {
            std::fprintf(stderr, "pelko_cart: cannot write the cartridge to %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    game_install();
    static GameSpec spec = *game_spec;
    spec.rom_size = static_cast<std::uint32_t>(rom.size());
    spec.rom_crc32 = rom_crc32(rom.data(), rom.size());
    game_spec_set(&spec);
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

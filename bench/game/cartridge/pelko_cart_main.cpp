// The program on the synthetic cartridge of the whole-game test: the game's routines and
// record, with the identity of that image, so that the program's own --benchmark runs on
// it. `pelko_cart --write-cartridge PATH` writes the image and exits. Otherwise the image
// is built only for its size and checksum and let go before the program starts: the
// program reads the cartridge from its file, as it would the real one, and a second copy
// held for the whole run would be counted in the run's resident memory.
// With `--assembled` first, the image is the assembled cartridge instead (the game's code
// assembled from the translations' instruction comments over the same tables), the one on
// which CORVANE_FORCE_INTERP=1 runs the game wholly interpreted; building it keeps the
// assembler's code image for the run.
#include <cstdio>
#include <cstring>

#include "cart_builder.h"
#include "code_image.h"
#include "game.h"
#include "game_spec.h"
#include "launcher.h"
#include "platform.h"
#include "rom.h"
#include "startup.h"

int main(int argc, char** argv) {
    std::uint32_t rom_size = 0, rom_crc = 0;
    const bool assembled = argc > 1 && std::strcmp(argv[1], "--assembled") == 0;
    if (assembled) {
        argv[1] = argv[0];
        --argc;
        ++argv;
        if (!lockstep::code_image().error.empty()) {
            std::fprintf(stderr, "pelko_cart: %s\n", lockstep::code_image().error.c_str());
            return 1;
        }
    }
    {
        const cart::Rom rom =
            assembled ? lockstep::assembled_build(lockstep::code_image()).rom : cart::cart_build();
        if (argc == 3 && std::strcmp(argv[1], "--write-cartridge") == 0) {
            if (!platform_write_file_atomic(argv[2], rom.data(), rom.size())) {
                std::fprintf(stderr, "pelko_cart: cannot write the cartridge to %s\n", argv[2]);
                return 1;
            }
            return 0;
        }
        rom_size = static_cast<std::uint32_t>(rom.size());
        rom_crc = rom_crc32(rom.data(), rom.size());
    }
    game_install();
    static GameSpec spec = *game_spec;
    spec.rom_size = rom_size;
    spec.rom_crc32 = rom_crc;
    game_spec_set(&spec);
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

// The program with a small known cartridge identity: the nine bytes "123456789"
// (CRC-32 $CBF43926, the check value of the zip CRC), so that the identity check can be
// run end to end on a tiny file.
#include "game_spec.h"
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv) {
    static GameSpec spec{};
    spec.title = "Fixture Game";
    spec.short_id = "Fixture";
    spec.rom_size = 9;
    spec.rom_crc32 = 0xCBF43926u;
    game_spec_set(&spec);
    const StartupHooks hooks{nullptr, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

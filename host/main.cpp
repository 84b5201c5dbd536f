// pelko — plays "Pelko the Burrower" from the user's own cartridge image.
#include "game.h"
#include "launcher.h"
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv) {
    game_install();
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

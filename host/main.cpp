// pelko — plays "Pelko the Burrower" from the user's own cartridge image.
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv) {
    // The launcher window joins when the launcher library is built into the program.
    const StartupHooks hooks{nullptr, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

// pelko — plays "Pelko the Burrower" from the user's own cartridge image.
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv) {
    // run_window is the launcher library's (a stand-in reporting a platform failure until
    // the library is part of the build, so start-up goes on to the file dialog).
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

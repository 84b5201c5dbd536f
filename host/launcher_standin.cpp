// Stand-ins for the launcher library's calls while it is not part of the build: the
// launcher window reports that it cannot open (start-up goes on to the file dialog) and
// there is no in-game overlay (every overlay call on the null handle does nothing).
#include "launcher_records.h"

int run_window(const char*, LauncherSettings*, const LauncherGameDesc*, const char*, const char*,
               char* out_rom_path, std::size_t out_size) {
    if (out_rom_path && out_size) out_rom_path[0] = '\0';
    return launcher_platform_failure;
}

Overlay* overlay_create(const OverlayHostDesc*) {
    return nullptr;
}
int overlay_is_open(const Overlay*) {
    return 0;
}
void overlay_open(Overlay*) {}
void overlay_close(Overlay*) {}
int overlay_input(Overlay*, int, int, int) {
    return 0;
}
void overlay_render(Overlay*, std::uint32_t*, int, int, int) {}

// The in-game settings overlay until its drawing and navigation land: there is no
// overlay (overlay_create gives null), and every call on the null handle does nothing,
// so the host's Escape key and frame path run unchanged.
#include "launcher_records.h"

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

// Linked into every test program: SDL runs headless (no display, no sound device)
// unless the caller chose drivers itself.
#include <cstdlib>

namespace {

struct SdlHeadless {
    SdlHeadless() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} const sdl_headless;

}   // namespace

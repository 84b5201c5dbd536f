// cart_run.h — the whole game on the real machine frame, with the synthetic cartridge.
//
// cart_boot: the machine reset, the game's record and dispatch table installed, the image
//   handed to the runtime below the program's identity check (which is for the user's own
//   cartridge and refuses this one), the sound chips set up: what the program does after
//   the check, in the same order.
// cart_frame: one frame as the program's main loop runs it: the pad bits, the machine
//   frame with its lines kept in a framebuffer, the frame's sound mixed, the end-of-frame
//   bookkeeping.
// The run observer counts the distinct translated routines the run executes.
#pragma once

#include <cstdint>
#include <vector>

namespace cart {

inline constexpr int screen_width = 320;
inline constexpr int screen_height = 240;

struct Screen {
    std::uint32_t pixels[screen_height][screen_width];
    int lines;   // lines drawn in the last frame
};
extern Screen screen;

void cart_boot(const std::vector<std::uint8_t>& rom, const char* evidence_dir);
void cart_frame(std::uint16_t pad_buttons);

// FNV-1a 64 over the framebuffer's pixels.
std::uint64_t cart_screen_hash();
// With `keep` set, cart_boot no longer clears the run observer's set: the count then
// runs over every boot from here on (over several scenarios).
void cart_keep_count(bool keep);
// The distinct translated routines run since cart_boot (bodies, not addresses: the bare
// returns that share one body count once).
std::uint32_t cart_routines_run();
bool cart_routine_ran(void (*routine)());
// The bodies of the run observer's set, to name the ones never run.
std::vector<void (*)()> cart_routines_seen();

}   // namespace cart

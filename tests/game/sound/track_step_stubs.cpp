// track_step_stubs.cpp — the frame update's tests see the track steps and the PSG silence
// as recorder stubs: the linker sends the frame update's calls of them here (see
// CMakeLists.txt), so that a pass tells the order and class in which tracks are stepped
// without running their data. The steps themselves are tested in test_game_sound_tracks.
#include "glue.h"
#include "sound_fixture.h"

using namespace sndtest;

namespace {

void record(u32 addr) {
    calls.push_back({addr, m68k.a[5] & 0xFFFFFF, m68k.d[7], ram8(snd_update_mode), z80_bus_held()});
    if (stub_hook) stub_hook(addr);
    kit::rts();
}

}   // namespace

extern "C" void __wrap__Z20snd_update_dac_trackv() {
    record(entry::snd_update_dac_track.addr);
}
extern "C" void __wrap__Z19snd_update_fm_trackv() {
    record(entry::snd_update_fm_track.addr);
}
extern "C" void __wrap__Z20snd_update_psg_trackv() {
    record(entry::snd_update_psg_track.addr);
}
extern "C" void __wrap__Z19snd_psg_silence_allv() {
    record(entry::snd_psg_silence_all.addr);
}

// start_fixture.h — the sound fixture for the song and effect starts, the stops, the fades
// and the tempo: the dispatch table holds the frame update, the FM output and these
// routines, and recorder stubs for the track steps and the PSG routines they call (also
// once those are translated: the test's link sends their direct calls to the recorder).
// Builders put a song or effect table, its headers and the channel tables into the image.
#pragma once

#include <cstdint>
#include <vector>

#include "sound_fixture.h"

namespace sound_test {

// Image layout of the tests' tables.
inline constexpr u32 rom_music_table = 0x061000;     // SongHeader* by id - $81
inline constexpr u32 rom_fast_tempos = 0x061100;     // bytes by id - $81
inline constexpr u32 rom_effect_table = 0x061200;    // EffectHeader* by id - $A0
inline constexpr u32 rom_special_table = 0x061300;   // EffectHeader* by id - $D0
inline constexpr u32 rom_headers = 0x062000;         // headers from here, $400 apart

// The recorded neighbours: the track steps and the PSG routines of the driver.
std::vector<u32> neighbour_addrs();

// snd_fm_channel_table, snd_psg_channel_table and both track-by-channel tables as the
// game's driver uses them: FM channels 2, 4, 5 to music FM 3, 4, 5 and effect FM 1, 2,
// 3; PSG $80, $A0, $C0, $E0 to music PSG 1, 2, 3, 3 and effect PSG 1, 2, 3, 3.
inline const std::vector<u8> fm_channels = {6, 0, 1, 2, 4, 5, 6, 0};
inline const std::vector<u8> psg_channels = {0x80, 0xA0, 0xC0, 0xE0};
void set_channel_tables();

struct SongTrack {
    u16 data;   // offset from the header
    u8 transpose, volume;
    u8 envelope = 0;   // PSG only
};
struct Song {
    u16 voices = 0x0100;
    u8 tick_scale = 2, tempo = 5;
    std::vector<SongTrack> fm = {}, psg = {};
};
// Song `id`'s header at `at`, its music table entry and its fast tempo.
void set_song(u32 id, u32 at, const Song& s, u8 fast_tempo);

struct EffectTrack {
    u8 flags, channel;
    u16 data;
    u8 transpose, volume;
};
struct Effect {
    u16 voices = 0x0080;
    u8 tick_scale = 1;
    std::vector<EffectTrack> tracks = {};
};
void set_effect(u32 id, u32 at, const Effect& e);    // $A0-$CF
void set_special(u32 id, u32 at, const Effect& e);   // $D0-$DF

// The 48 bytes of a track record.
std::vector<u8> track_bytes(u32 slot);
void fill_track(u32 slot, u8 value);

// What the FM silencing writes: the six key-offs, then every total level at $7F.
ChipOuts fm_silence_writes();

}   // namespace sound_test

class SoundStart : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

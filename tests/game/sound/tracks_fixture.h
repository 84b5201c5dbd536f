// tracks_fixture.h — the sound fixture with the track steps and commands translated in
// the table (sound_tracks_rows): frequency tables, envelopes, voice tables and track data
// in the image, and tracks set up to read their data in the next step.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "audio.h"
#include "sound_fixture.h"

namespace tracks_test {

using namespace sound_test;

inline constexpr u32 rom_data = 0x040000;           // track data
inline constexpr u32 rom_music_voices = 0x050000;   // FmVoice tables
inline constexpr u32 rom_effect_voices = 0x051000;
inline constexpr u32 rom_special_voices = 0x052000;
inline constexpr u32 rom_envelopes = 0x053000;   // the envelope pointer table
inline constexpr u8 playing = 1u << trk_bit_playing;
inline constexpr u8 tied = 1u << trk_bit_tie;
inline constexpr u8 modulating = 1u << trk_bit_modulation;
inline constexpr u8 taken = 1u << trk_bit_taken;
inline constexpr u8 resting = 1u << trk_bit_resting;

// The words of the two frequency tables, each index its own value.
inline u16 fm_freq(u32 index) {
    return static_cast<u16>(0x1000 + index * 0x21);
}
inline u16 psg_divider(u32 index) {
    return static_cast<u16>(0x100 + index * 0x13);
}

// Machine reset with the driver's own rows and the tables above.
void tracks_reset();

// A track with its data at `data` (written into the image) and one frame left of its
// note, so that the next step reads the data.
void track_at(u32 slot, const Track& t, std::initializer_list<u32> data, u32 at = rom_data);
// Runs one step of a track as the frame update does (A5 = slot).
void step(kit::Routine update, u32 slot);

// PSG envelope n (1-based) with its bytes.
void set_envelope(u32 n, std::initializer_list<u32> bytes);
// Voice v of a table: byte 0 (feedback/algorithm) given, every other byte 0.
void set_voice_algo(u32 table, u32 v, u8 algo);
// What a voice load of such a voice sends on a channel (no carriers: the carrier table
// is zero).
ChipOuts voice_writes(u8 channel, u8 algo, u8 pan);

// The frequency word of the A4/A0 pair on a channel in writes, if the writes hold one.
std::optional<u16> written_freq(const ChipOuts& writes, u8 channel);

}   // namespace tracks_test

class SoundTracks : public ::testing::Test {
  protected:
    void SetUp() override { tracks_test::tracks_reset(); }
    void TearDown() override;
};

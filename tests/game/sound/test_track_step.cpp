// The DAC and FM track steps: the data reader, notes to frequencies, durations, ties,
// rests, the gate, the modulation sweep, a held channel, and the DAC track's sample
// requests to the Z80.
#include <optional>
#include <vector>

#include "tracks_fixture.h"

using namespace tracks_test;

namespace {

constexpr u32 fm_track = snd_music_fm1;

// The frequency written in each frame of `frames` steps of an FM track on channel 0,
// as an offset from `base`, or nothing.
std::vector<std::optional<int>> written_offsets(u32 frames, u16 base) {
    std::vector<std::optional<int>> out;
    for (u32 i = 0; i < frames; ++i) {
        step(entry::snd_update_fm_track, fm_track);
        const std::optional<u16> f = written_freq(chip_writes(), 0);
        out.push_back(f ? std::optional<int>(int(*f) - int(base)) : std::nullopt);
    }
    return out;
}

// Duration byte times trk_tick_scale, an 8-bit product; scale 0 gives 0.
TEST_F(SoundTracks, DurationIsTheByteTimesTheTickScaleInEightBits) {
    struct Case {
        u8 duration, scale, frames;
    } cases[] = {{5, 1, 5}, {5, 3, 15}, {5, 100, 244}, {0x7F, 2, 0xFE}, {5, 0, 0}, {0, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.duration) << " x " << int(c.scale));
        set_track(fm_track, {});
        set_ram8(fm_track + trk_tick_scale, c.scale);
        m68k.d[5] = c.duration;
        step(entry::snd_set_duration, fm_track);
        EXPECT_EQ(ram8(fm_track + trk_dur_last), c.frames);
        EXPECT_EQ(ram8(fm_track + trk_dur_left), c.frames);
    }
}

// A new note: commands, key-off, the transposed note's table frequency plus detune to
// $A4/$A0 of the channel (part II here), key-on; its duration scaled.
TEST_F(SoundTracks, FmNoteKeysOffWritesItsFrequencyAndKeysOn) {
    track_at(fm_track, {.channel = 5}, {0xE1, 0x02, 0x85, 0x04});
    set_ram8(fm_track + trk_transpose, 2);
    set_ram8(fm_track + trk_tick_scale, 3);
    step(entry::snd_update_fm_track, fm_track);

    const u16 f = fm_freq(7) + 2;
    EXPECT_EQ(chip_writes(),
              cat({ym1(0x28, 0x05), ym2(0xA5, f >> 8), ym2(0xA1, f & 0xFF), ym1(0x28, 0xF5)}));
    EXPECT_EQ(ram16(fm_track + trk_freq), fm_freq(7));
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 12);
    EXPECT_EQ(ram8(fm_track + trk_dur_last), 12);
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 4);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing);

    // The note plays its 12 frames without further writes, then the next is read.
    for (int i = 0; i < 11; ++i) step(entry::snd_update_fm_track, fm_track);
    EXPECT_TRUE(chip_writes().empty());
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 4);
}

// The note index wraps in 7 bits; a note straight after a note keeps trk_dur_last; a
// duration product of 0 lasts 256 frames.
TEST_F(SoundTracks, FmNoteIndexAndDurationsOfNotesWithoutDuration) {
    track_at(fm_track, {.channel = 0}, {0x81, 0x82, 0x06});
    set_ram8(fm_track + trk_transpose, 0xFF);   // $81 - $80 - 1 = index 0
    set_ram8(fm_track + trk_dur_last, 9);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram16(fm_track + trk_freq), fm_freq(0));
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 9);
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 1);

    set_ram8(fm_track + trk_transpose, 0x7F);   // 2 + $7F = $81: index 1
    set_ram8(fm_track + trk_tick_scale, 0);
    set_ram8(fm_track + trk_dur_left, 1);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram16(fm_track + trk_freq), fm_freq(1));
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 0);
    for (int i = 0; i < 255; ++i) step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 1);
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 3);
}

// $E7 before a note: no key-off, gate and envelope not restarted, the new frequency and
// a key-on written.
TEST_F(SoundTracks, TiedNoteContinuesTheSoundingOne) {
    track_at(fm_track, {.channel = 1}, {0xE7, 0x83, 0x02});
    set_ram8(fm_track + trk_gate_left, 2);
    set_ram8(fm_track + trk_gate_reload, 5);
    set_ram8(fm_track + trk_env_step, 3);
    step(entry::snd_update_fm_track, fm_track);
    const u16 f = fm_freq(3);
    EXPECT_EQ(chip_writes(), cat({ym1(0xA5, f >> 8), ym1(0xA1, f & 0xFF), ym1(0x28, 0xF1)}));
    EXPECT_EQ(ram8(fm_track + trk_gate_left), 2);
    EXPECT_EQ(ram8(fm_track + trk_env_step), 3);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | tied);
    // The next update that fetches clears the tie first.
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | tied);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing);
}

// A rest keys off and writes nothing else; a bare duration after it goes on resting.
TEST_F(SoundTracks, RestKeysOffAndStaysSilent) {
    track_at(fm_track, {.channel = 2}, {0x80, 0x03, 0x04});
    set_ram16(fm_track + trk_freq, 0x1234);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(chip_writes(), ym1(0x28, 0x02));
    EXPECT_EQ(ram16(fm_track + trk_freq), 0);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | resting);
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 3);
    step(entry::snd_update_fm_track, fm_track);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_TRUE(chip_writes().empty());
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(chip_writes(), ym1(0x28, 0x02));
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | resting);
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 4);
}

// Gate 3: key-off in the third frame after the fetch frame, and nothing else then.
TEST_F(SoundTracks, GateReleasesTheNoteEarly) {
    track_at(fm_track, {.channel = 0}, {0xE8, 0x03, 0x81, 0x0A});
    step(entry::snd_update_fm_track, fm_track);
    chip_writes();
    std::vector<ChipOuts> frames;
    for (int i = 0; i < 4; ++i) {
        step(entry::snd_update_fm_track, fm_track);
        frames.push_back(chip_writes());
    }
    EXPECT_EQ(frames, (std::vector<ChipOuts>{{}, {}, ym1(0x28, 0x00), {}}));
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | resting);
    EXPECT_EQ(ram8(fm_track + trk_gate_reload), 3);
}

// Wait 2, speed 1, step 4, count 4: two idle frames, the half sweep +4 +8, an idle frame
// that reverses the step, then full sweeps around the note's frequency.
TEST_F(SoundTracks, ModulationSweepsAroundTheNote) {
    track_at(fm_track, {.channel = 0}, {0xF0, 2, 1, 4, 4, 0x81, 40});
    set_ram8(fm_track + trk_detune, 0xFF);
    step(entry::snd_update_fm_track, fm_track);
    const u16 base = fm_freq(1) - 1;
    EXPECT_EQ(written_freq(chip_writes(), 0), base);
    using O = std::optional<int>;
    const std::vector<O> expected = {
        std::nullopt, std::nullopt, 4, 8, std::nullopt, 4, 0, -4, -8, std::nullopt, -4, 0, 4, 8};
    EXPECT_EQ(written_offsets(14, base), expected);
    EXPECT_EQ(ram32(fm_track + trk_mod_ptr), rom_data + 1);
}

// A held channel: data, durations and modulation go on, nothing reaches the chip.
TEST_F(SoundTracks, HeldChannelStepsWithoutWriting) {
    track_at(fm_track, {.flags = playing | taken, .channel = 4},
             {0xF0, 0, 1, 3, 8, 0x81, 0x02, 0x80, 0x02});
    set_ram8(fm_track + trk_gate_reload, 1);
    for (int i = 0; i < 3; ++i) step(entry::snd_update_fm_track, fm_track);
    EXPECT_TRUE(chip_writes().empty());
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 9);
    EXPECT_EQ(ram16(fm_track + trk_freq), 0);
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | taken | modulating | resting);
    // The second frame of the first note took a modulation step (+3).
    set_ram8(fm_track + trk_flags, playing | taken | modulating);
    set_ram8(fm_track + trk_dur_left, 5);
    set_ram8(fm_track + trk_gate_left, 0);
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_TRUE(chip_writes().empty());
    EXPECT_EQ(ram16(fm_track + trk_mod_offset), 3);
}

// The DAC track: a sample id as it is, one with bit 3 set as request $83 after its rate
// byte; nothing for a rest or a held track; a bare duration asks for the stored sample
// again. No transposition.
TEST_F(SoundTracks, DacTrackAsksTheZ80ForSamples) {
    struct Case {
        const char* name;
        u8 flags;
        std::initializer_list<u32> data;
        u8 stored;
        u8 request, rate, sample, duration;
        u32 read;
    } cases[] = {
        {"plain id", playing, {0x85, 0x03}, 0x80, 0x85, 0, 0x85, 3, 2},
        {"rated id $88", playing, {0x88, 0x02}, 0x80, 0x83, 0x11, 0x88, 2, 2},
        {"rated id $8D", playing, {0xE2, 0x01, 0x8D, 0x85}, 0x80, 0x83, 0x66, 0x8D, 7, 3},
        {"rest", playing, {0x80, 0x04}, 0x85, 0, 0, 0x80, 4, 2},
        {"held", playing | taken, {0x85, 0x04}, 0x80, 0, 0, 0x85, 4, 2},
        {"bare duration", playing, {0x05}, 0x86, 0x86, 0, 0x86, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_rom_bytes(snd_dac_rate_table, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
        track_at(snd_music_dac, {.flags = c.flags, .channel = 6}, c.data);
        set_ram8(snd_music_dac + trk_dac_sample, c.stored);
        set_ram8(snd_music_dac + trk_transpose, 5);
        set_ram8(snd_music_dac + trk_dur_last, 7);
        step(entry::snd_update_dac_track, snd_music_dac);
        EXPECT_EQ(z80_ram_at(snd_z80_request), c.request);
        EXPECT_EQ(z80_ram_at(snd_z80_rate), c.rate);
        EXPECT_EQ(ram8(snd_music_dac + trk_dac_sample), c.sample);
        EXPECT_EQ(ram8(snd_music_dac + trk_dur_left), c.duration);
        EXPECT_EQ(ram32(snd_music_dac + trk_data_ptr), rom_data + c.read);
        EXPECT_EQ(ram8(snd_dac_updated), snd_dac_updating);
        EXPECT_TRUE(chip_writes().empty());
    }
}

// Within a note the DAC track only counts down.
TEST_F(SoundTracks, DacTrackCountsDownBetweenNotes) {
    track_at(snd_music_dac, {.channel = 6}, {0x85, 0x02});
    set_ram8(snd_music_dac + trk_dur_left, 2);
    step(entry::snd_update_dac_track, snd_music_dac);
    EXPECT_EQ(ram8(snd_music_dac + trk_dur_left), 1);
    EXPECT_EQ(ram8(snd_dac_updated), 0);
    EXPECT_EQ(z80_ram_at(snd_z80_request), 0);
}

}   // namespace

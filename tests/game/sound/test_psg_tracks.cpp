// The PSG tracks: notes to tone bytes, the noise track's tone channel, detune, rests,
// the volume envelopes with their limit and end byte, taken channels, tied notes after
// the gate, the gate's silence and the silence of all channels.
#include <vector>

#include "tracks_fixture.h"

using namespace tracks_test;

namespace {

constexpr u32 psg_track = snd_music_psg1;

ChipOuts psg_out(std::initializer_list<u8> bytes) {
    ChipOuts out;
    for (u8 b : bytes) out.push_back({chip_port_psg, b});
    return out;
}

// The divider's low 4 bits with the channel code, then its high bits; then the volume
// byte (channel | attenuation) + $10, in 8 bits, with no limit without an envelope.
TEST_F(SoundTracks, PsgNoteWritesItsDividerAndVolume) {
    struct Case {
        const char* name;
        u8 channel, note, transpose, detune, volume;
        u16 divider;
        ChipOuts writes;
    } cases[] = {
        {"tone 2", 0xA0, 0x85, 0, 0, 3, 0x0123, psg_out({0xA3, 0x12, 0xB3})},
        {"noise sets tone 3", 0xE0, 0x85, 0, 0, 3, 0x0123, psg_out({0xC3, 0x12, 0xF3})},
        {"detune -1", 0x80, 0x85, 0, 0xFF, 0, 0x0124, psg_out({0x83, 0x12, 0x90})},
        {"volume without limit", 0x80, 0x85, 0, 0, 0x14, 0x03F0, psg_out({0x80, 0x3F, 0xA4})},
        {"index wraps", 0xC0, 0x82, 0xFE, 0, 0x0F, 0x0345, psg_out({0xC5, 0x34, 0xDF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        const u32 index = (c.note - 0x81 + c.transpose) & 0x7F;
        set_rom16(snd_psg_freq_table + 2 * index, c.divider);
        track_at(psg_track, {.channel = c.channel, .volume = c.volume}, {c.note, 0x02});
        set_ram8(psg_track + trk_transpose, c.transpose);
        set_ram8(psg_track + trk_detune, c.detune);
        step(entry::snd_update_psg_track, psg_track);
        EXPECT_EQ(chip_writes(), c.writes);
        EXPECT_EQ(ram16(psg_track + trk_freq), c.divider);
        EXPECT_EQ(ram8(psg_track + trk_dur_left), 2);
        // The note goes on without an envelope: nothing more is written.
        step(entry::snd_update_psg_track, psg_track);
        EXPECT_TRUE(chip_writes().empty());
    }
}

// A rest: divider $FFFF, resting, the channel silenced, and nothing else; on a taken
// channel not even the silence.
TEST_F(SoundTracks, PsgRestSilencesTheChannel) {
    for (u8 flags : {playing, u8(playing | taken)}) {
        SCOPED_TRACE(int(flags));
        tracks_reset();
        track_at(psg_track, {.flags = flags, .channel = 0xC0, .volume = 2}, {0x80, 0x03});
        set_envelope(1, {0x00});
        set_ram8(psg_track + trk_voice, 1);
        step(entry::snd_update_psg_track, psg_track);
        EXPECT_EQ(chip_writes(), flags & taken ? ChipOuts{} : psg_out({0xDF}));
        EXPECT_EQ(ram16(psg_track + trk_freq), 0xFFFF);
        EXPECT_EQ(ram8(psg_track + trk_flags), flags | resting);
        step(entry::snd_update_psg_track, psg_track);
        EXPECT_TRUE(chip_writes().empty());
    }
}

// Envelope 3, 5, $80 on volume 2: attenuations 5, 7, then nothing (7 holds) with the step
// staying on the end byte. On a taken channel the steps run and nothing is written.
TEST_F(SoundTracks, PsgEnvelopeShapesTheNote) {
    for (u8 flags : {playing, u8(playing | taken)}) {
        SCOPED_TRACE(int(flags));
        tracks_reset();
        set_envelope(3, {0x03, 0x05, 0x80});
        track_at(psg_track, {.flags = flags, .channel = 0x80, .volume = 2, .voice = 3},
                 {0x81, 0x0A});
        std::vector<ChipOuts> frames;
        for (int i = 0; i < 4; ++i) {
            step(entry::snd_update_psg_track, psg_track);
            frames.push_back(chip_writes());
        }
        const u16 d = psg_divider(0);
        const std::vector<ChipOuts> expected =
            flags & taken
                ? std::vector<ChipOuts>(4)
                : std::vector<ChipOuts>{
                      psg_out({u8(0x80 | (d & 0xF)), u8(d >> 4), 0x95}), psg_out({0x97}), {}, {}};
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(ram8(psg_track + trk_env_step), 2);
    }
}

// The volume plus the envelope byte in 8 bits, 16 or more sent as 15; bytes above $80
// are added like the others.
TEST_F(SoundTracks, PsgEnvelopeSumIsLimitedToFifteen) {
    struct Case {
        u8 volume, env_byte, sent;
    } cases[] = {{12, 6, 0x9F}, {2, 0xFE, 0x90}, {9, 6, 0x9F}, {9, 5, 0x9E}, {0, 0x81, 0x9F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.volume) << " + " << int(c.env_byte));
        tracks_reset();
        set_envelope(2, {0x00, c.env_byte});
        set_track(psg_track, {.channel = 0x80, .volume = c.volume, .voice = 2});
        set_ram8(psg_track + trk_env_step, 1);
        step(entry::snd_psg_update_volume, psg_track);
        EXPECT_EQ(chip_writes(), psg_out({c.sent}));
        EXPECT_EQ(ram8(psg_track + trk_env_step), 2);
    }
}

// The volume write: not while resting or taken; a tied note whose gate has run out stays
// silent, one without a gate is written.
TEST_F(SoundTracks, PsgVolumeWriteOfTiedNotes) {
    struct Case {
        const char* name;
        u8 flags, gate_reload, gate_left;
        bool writes;
    } cases[] = {
        {"plain", playing, 3, 0, true},
        {"resting", playing | resting, 0, 0, false},
        {"taken", playing | taken, 0, 0, false},
        {"tied, gate run out", playing | tied, 3, 0, false},
        {"tied, gate running", playing | tied, 3, 1, true},
        {"tied, no gate", playing | tied, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_track(psg_track, {.flags = c.flags, .channel = 0xE0});
        set_ram8(psg_track + trk_gate_reload, c.gate_reload);
        set_ram8(psg_track + trk_gate_left, c.gate_left);
        m68k.d[6] = 0x0A;
        step(entry::snd_psg_write_volume, psg_track);
        EXPECT_EQ(chip_writes(), c.writes ? psg_out({0xFA}) : ChipOuts{});
    }
}

// A gate that runs out silences the channel and ends that frame's step.
TEST_F(SoundTracks, PsgGateSilencesTheChannel) {
    set_envelope(1, {0x01, 0x02, 0x03, 0x04});
    track_at(psg_track, {.channel = 0xA0, .volume = 0, .voice = 1}, {0xE8, 0x02, 0x81, 0x08});
    step(entry::snd_update_psg_track, psg_track);
    chip_writes();
    step(entry::snd_update_psg_track, psg_track);
    EXPECT_EQ(chip_writes(), psg_out({0xB2}));
    step(entry::snd_update_psg_track, psg_track);
    EXPECT_EQ(chip_writes(), psg_out({0xBF}));
    EXPECT_EQ(ram8(psg_track + trk_flags), playing | resting);
    EXPECT_EQ(ram8(psg_track + trk_env_step), 2);
    step(entry::snd_update_psg_track, psg_track);
    EXPECT_TRUE(chip_writes().empty());
}

TEST_F(SoundTracks, PsgSilenceAllQuietensEveryChannel) {
    call(entry::snd_psg_silence_all);
    EXPECT_EQ(chip_writes(), psg_out({0x9F, 0xBF, 0xDF, 0xFF}));
    EXPECT_EQ(m68k.a[0], port::psg);
}

}   // namespace

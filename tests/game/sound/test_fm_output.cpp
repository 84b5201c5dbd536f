// The sound driver's FM output: the port writers' busy waits, the channel writers' part
// and register choice, the key and note-off gates, the voice load and the total-level
// re-send, each checked as the (port, value) writes the chip receives.
#include <string>
#include <vector>

#include "sound_fixture.h"

using namespace sound_test;

namespace {

constexpr u8 playing = 1u << trk_bit_playing;
constexpr u8 tied = 1u << trk_bit_tie;
constexpr u8 taken = 1u << trk_bit_taken;
constexpr u8 resting = 1u << trk_bit_resting;

constexpr u32 track = snd_music_fm1;

// Each wait reads the status at $A04000 until bit 7 is clear; the register goes to the
// address port between the two waits, the value unchanged to the data port after them.
TEST_F(Sound, PortWritersWaitWhileTheChipIsBusy) {
    struct Case {
        const char* name;
        kit::Routine writer;
        u32 addr_port, data_port;
        int busy_before_register, busy_before_value;
    } cases[] = {
        {"part I, never busy", entry::snd_ym_write_part1, 0xA04000, 0xA04001, 0, 0},
        {"part I, busy twice before the register", entry::snd_ym_write_part1, 0xA04000, 0xA04001, 2,
         0},
        {"part I, busy before each", entry::snd_ym_write_part1, 0xA04000, 0xA04001, 1, 3},
        {"part II, never busy", entry::snd_ym_write_part2, 0xA04002, 0xA04003, 0, 0},
        {"part II, busy before the value", entry::snd_ym_write_part2, 0xA04002, 0xA04003, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        std::deque<u8>& status = scripted_reads[port::ym_addr_part1];
        std::vector<BusOp> expected;
        for (int i = 0; i < c.busy_before_register; ++i) {
            status.push_back(0x80);
            expected.push_back(rd(0xA04000, 0x80));
        }
        status.push_back(0x02);   // timer B overflowed, not busy
        expected.push_back(rd(0xA04000, 0x02));
        expected.push_back(wr(c.addr_port, 0xB6));
        for (int i = 0; i < c.busy_before_value; ++i) {
            status.push_back(0x82);
            expected.push_back(rd(0xA04000, 0x82));
        }
        status.push_back(0x7F);
        expected.push_back(rd(0xA04000, 0x7F));
        expected.push_back(wr(c.data_port, 0xF3));

        m68k.d[0] = 0x123456B6;
        m68k.d[1] = 0x654321F3;
        m68k.d[2] = 0xAAAAAAAA;
        call(c.writer);
        EXPECT_EQ(bus_ops, expected);
        EXPECT_EQ(m68k.d[0], 0x123456B6u);
        EXPECT_EQ(m68k.d[1], 0x654321F3u);
        EXPECT_EQ(m68k.d[2], 0xAAAAAA7Fu);   // the last status read
    }
}

// The register is base + channel code in part I, base + code - 4 in part II, as an 8-bit
// sum; D0.b is left holding it.
TEST_F(Sound, ChannelWriteChoosesPartAndRegister) {
    struct Case {
        u8 channel, base;
        ChipOuts writes;
        u8 d0_after;
    } cases[] = {
        {0, 0xB0, ym1(0xB0, 0x5A), 0xB0}, {2, 0xA4, ym1(0xA6, 0x5A), 0xA6},
        {4, 0xB0, ym2(0xB0, 0x5A), 0xB0}, {5, 0xA0, ym2(0xA1, 0x5A), 0xA1},
        {6, 0xB0, ym2(0xB2, 0x5A), 0xB2}, {2, 0xFF, ym1(0x01, 0x5A), 0x01},
        {6, 0xFF, ym2(0x01, 0x5A), 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "channel " << int(c.channel) << " base $" << std::hex << int(c.base));
        reset();
        set_track(track, {.channel = c.channel});
        m68k.a[5] = track;
        m68k.d[0] = 0x11111100u | c.base;
        m68k.d[1] = 0x2222225A;
        call(entry::snd_fm_write_channel);
        EXPECT_EQ(chip_writes(), c.writes);
        EXPECT_EQ(m68k.d[0], 0x11111100u | c.d0_after);
    }
}

// Key-on needs a sounding note on an own channel, note-off an untied note on an own
// channel, key-off nothing; the channel write is gated by the taken bit alone.
TEST_F(Sound, KeyAndWriteGates) {
    struct Case {
        const char* name;
        kit::Routine routine;
        u8 flags;
        ChipOuts writes;
    } cases[] = {
        {"key-on", entry::snd_fm_key_on, playing, ym1(0x28, 0xF5)},
        {"key-on of a tied note", entry::snd_fm_key_on, playing | tied, ym1(0x28, 0xF5)},
        {"key-on while resting", entry::snd_fm_key_on, playing | resting, {}},
        {"key-on on a taken channel", entry::snd_fm_key_on, playing | taken, {}},
        {"note-off", entry::snd_fm_note_off, playing, ym1(0x28, 0x05)},
        {"note-off while resting", entry::snd_fm_note_off, playing | resting, ym1(0x28, 0x05)},
        {"note-off of a tied note", entry::snd_fm_note_off, playing | tied, {}},
        {"note-off on a taken channel", entry::snd_fm_note_off, playing | taken, {}},
        {"key-off on a taken channel", entry::snd_fm_key_off, playing | taken | tied,
         ym1(0x28, 0x05)},
        {"write unless taken", entry::snd_fm_write_unless_taken, playing, ym2(0xB5, 0x3C)},
        {"write unless taken, resting", entry::snd_fm_write_unless_taken, playing | resting,
         ym2(0xB5, 0x3C)},
        {"write unless taken, taken", entry::snd_fm_write_unless_taken, playing | taken, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set_track(track, {.flags = c.flags, .channel = 5});
        m68k.a[5] = track;
        m68k.d[0] = 0xFFFFFFB4;   // the channel write's register base
        m68k.d[1] = 0xFFFFFF3C;
        call(c.routine);
        EXPECT_EQ(chip_writes(), c.writes);
        const bool keys = c.routine.addr != entry::snd_fm_write_unless_taken.addr;
        if (keys && !c.writes.empty()) {
            EXPECT_EQ(m68k.d[0], u32(ym_key_register));
        }
    }
}

// ---- Voices ------------------------------------------------------------------------------------

constexpr u32 voices = 0x061000;   // a voice table in the image

// Voice v of the test table: byte 0 = algo_byte, operator bytes v*32 + 1 .. v*32 + 20,
// total levels as given.
std::vector<u8> voice_bytes(u32 v, u8 algo_byte, std::vector<u8> total_levels) {
    std::vector<u8> b{algo_byte};
    for (u32 i = 1; i <= 20; ++i) b.push_back(static_cast<u8>(v * 32 + i));
    b.insert(b.end(), total_levels.begin(), total_levels.end());
    return b;
}

void set_voice(u32 table, u32 v, const std::vector<u8>& bytes) {
    set_rom_bytes(table + 25 * v, bytes);
}

// Carrier bits by algorithm, each entry different, so a wrong index shows.
const std::vector<u8> carriers = {0x08, 0x08 | 0x40, 0x08 | 0x20, 0x08 | 0x10,
                                  0x0A, 0x0E,        0x0E | 0x80, 0x0F};

// Byte 0 to $B0, the 20 operator bytes to the list's registers, the four total levels
// with the volume added to the carriers (an 8-bit sum), the pan to $B4, all on the track's
// channel.
TEST_F(Sound, VoiceLoadSendsTheWholeVoice) {
    struct Case {
        const char* name;
        u16 voice;
        u8 channel, algo_byte, volume, pan;
        std::vector<u8> total_levels;
        std::vector<u8> sent_levels;
    } cases[] = {
        // Algorithm 4: operators 2 and 4 carry; $70 + $95 wraps to $05.
        {"voice 1, part II",
         1,
         5,
         0x3C,
         0x95,
         0x80,
         {0x70, 0x70, 0x22, 0x10},
         {0x70, 0x05, 0x22, 0xA5}},
        // Algorithm 7: all four carry.
        {"voice 0, part I",
         0,
         0,
         0x07,
         0x10,
         0xC0,
         {0x00, 0x11, 0x22, 0x7F},
         {0x10, 0x21, 0x32, 0x8F}},
        // Algorithm 0: operator 4 alone carries.
        {"voice 255", 255, 2, 0x30, 0x01, 0x40, {0x01, 0x02, 0x03, 0x04}, {0x01, 0x02, 0x03, 0x05}},
    };
    const std::vector<u8> regs = op_register_list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set_op_register_list();
        set_rom_bytes(snd_carrier_table, carriers);
        set_voice(voices, c.voice ? c.voice - 1 : 1,
                  voice_bytes(9, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE}));
        const std::vector<u8> bytes = voice_bytes(c.voice & 7, c.algo_byte, c.total_levels);
        set_voice(voices, c.voice, bytes);
        set_track(track, {.channel = c.channel, .volume = c.volume, .pan = c.pan});
        m68k.a[1] = voices;
        m68k.a[5] = track;
        m68k.d[0] = 0xFFFF0000u | c.voice;
        const u32 kept[] = {0xD6D6D6D6, 0xD7D7D7D7, 0xA3A3A3A3, 0xA4A4A4A4};
        m68k.d[6] = kept[0];
        m68k.d[7] = kept[1];
        m68k.a[3] = kept[2];
        m68k.a[4] = kept[3];
        call(entry::snd_load_fm_voice);

        ChipOuts expected = ym_channel(c.channel, 0xB0, c.algo_byte);
        for (u32 i = 0; i < 20; ++i)
            expected = cat({expected, ym_channel(c.channel, regs[i], bytes[1 + i])});
        for (u32 i = 0; i < 4; ++i)
            expected = cat({expected, ym_channel(c.channel, regs[20 + i], c.sent_levels[i])});
        expected = cat({expected, ym_channel(c.channel, 0xB4, c.pan)});
        EXPECT_EQ(chip_writes(), expected);
        EXPECT_EQ(ram8(track + trk_algo_noise), c.algo_byte);
        EXPECT_EQ(m68k.a[1], voices + 25u * (c.voice + 1u));
        EXPECT_EQ(m68k.d[6], kept[0]);
        EXPECT_EQ(m68k.d[7], kept[1]);
        EXPECT_EQ(m68k.a[3], kept[2]);
        EXPECT_EQ(m68k.a[4], kept[3]);
        EXPECT_EQ(m68k.a[5], track);
        EXPECT_EQ(m68k.a[6], snd_state);
    }
}

// After a volume change only the carriers' total levels are sent again, from the voice
// table of the track's class and with the carriers of the algorithm the track loaded
// (trk_algo_noise), not the voice's byte 0.
TEST_F(Sound, VolumeResendWritesCarriersOnly) {
    constexpr u32 music = 0x062000, special = 0x063000, effect = 0x064000;
    struct Case {
        const char* name;
        u8 mode, flags, volume;
        std::vector<u8> total_levels;   // of voice 2 in the class's table
        ChipOuts writes;
    } cases[] = {
        // Algorithm 5: operators 2, 3 and 4 carry (list registers $48, $44, $4C).
        {"music",
         snd_mode_music,
         playing,
         0x08,
         {0x10, 0x20, 0x30, 0x40},
         cat({ym2(0x48, 0x28), ym2(0x44, 0x38), ym2(0x4C, 0x48)})},
        {"special effect",
         snd_mode_special,
         playing,
         0x08,
         {0x11, 0x21, 0x31, 0x41},
         cat({ym2(0x48, 0x29), ym2(0x44, 0x39), ym2(0x4C, 0x49)})},
        {"effect",
         snd_mode_effect,
         playing,
         0x08,
         {0x12, 0x22, 0x32, 0x42},
         cat({ym2(0x48, 0x2A), ym2(0x44, 0x3A), ym2(0x4C, 0x4A)})},
        {"a sum past $FF keeps its register",
         snd_mode_music,
         playing,
         0x7F,
         {0x10, 0x20, 0x90, 0x40},
         cat({ym2(0x48, 0x9F), ym2(0x4C, 0xBF)})},
        {"volume $80", snd_mode_music, playing, 0x80, {0x10, 0x20, 0x30, 0x40}, {}},
        {"a taken channel", snd_mode_music, playing | taken, 0x08, {0x10, 0x20, 0x30, 0x40}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set_op_register_list();
        set_rom_bytes(snd_carrier_table, carriers);
        const u32 table = c.mode == snd_mode_music     ? music
                          : c.mode == snd_mode_special ? special
                                                       : effect;
        for (u32 t : {music, special, effect})
            set_voice(t, 2, voice_bytes(2, 0x00, {0xF0, 0xF0, 0xF0, 0xF0}));   // algorithm 0
        set_voice(table, 2, voice_bytes(2, 0x00, c.total_levels));
        set_ram32(snd_music_voices, music);
        set_ram32(snd_special_voices, special);
        set_ram8(snd_update_mode, c.mode);
        set_track(track, {.flags = c.flags,
                          .channel = 4,
                          .volume = c.volume,
                          .voice = 2,
                          .algo = 0x2D,   // feedback 5, algorithm 5
                          .voice_table = effect});
        m68k.a[5] = track;
        call(entry::snd_send_fm_volume);
        EXPECT_EQ(chip_writes(), c.writes);
    }
}

}   // namespace

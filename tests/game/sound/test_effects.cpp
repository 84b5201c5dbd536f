// Sound effects and special effects: the starts fill their tracks and take channels
// from the lower classes; the drops, the alternating and the lockable effect; the stops
// give the channels back to the next holder with its voice or noise mode.
#include <algorithm>
#include <vector>

#include "audio.h"
#include "start_fixture.h"

using namespace sound_test;

namespace {

constexpr u32 effect_at = rom_headers + 0x400;
constexpr u32 special_at = rom_headers + 0x800;
constexpr u32 music_voices = 0x064000;
constexpr u32 special_voices = 0x065000;

std::vector<u8> started(u8 flags, u8 channel, u8 tick, u32 data, u8 transpose, u8 volume, u8 pan,
                        u32 voice_table) {
    std::vector<u8> t(snd_track_size, 0);
    t[trk_flags] = flags;
    t[trk_channel] = channel;
    t[trk_tick_scale] = tick;
    for (u32 i = 0; i < 4; ++i) {
        t[trk_data_ptr + i] = u8(data >> (24 - 8 * i));
        t[trk_voice_table + i] = u8(voice_table >> (24 - 8 * i));
    }
    t[trk_transpose] = transpose;
    t[trk_volume] = volume;
    t[trk_pan] = pan;
    t[trk_call_sp] = 0x30;
    t[trk_dur_left] = 1;
    return t;
}

void play(kit::Routine r, u8 id) {
    m68k.d[7] = id;
    call(r);
}

ChipOuts psg_bytes(std::initializer_list<u8> bytes) {
    ChipOuts out;
    for (u8 b : bytes) out.push_back({chip_port_psg, b});
    return out;
}

ChipOuts psg_writes() {
    ChipOuts out;
    for (const ChipOut& w : chip_writes())
        if (w.port == chip_port_psg) out.push_back(w);
    return out;
}

// Voice v of a table: its first byte (feedback/algorithm) is base + v.
void set_voices(u32 at, u8 base) {
    for (u32 v = 0; v < 4; ++v) set_rom8(at + 25 * v, base + v);
}

// An effect on FM channel 4, PSG tone 3 and PSG tone 1: three effect slots filled from
// clean records, the music tracks on those channels held, tone 3 and noise silenced, and
// the special tracks held where effects now play.
TEST_F(SoundStart, EffectStartFillsItsSlotsAndTakesTheChannels) {
    set_effect(0xA0, effect_at,
               {.voices = 0x80,
                .tick_scale = 3,
                .tracks = {{0x80, 4, 0x100, 2, 3},
                           {0x80, 0xC0, 0x200, 0xFF, 5},
                           {0x80, 0x80, 0x300, 0, 0}}});
    for (u32 slot : {0xFFF250, 0xFFF310, 0xFFF2B0}) fill_track(slot, 0xF7);
    set_track(0xFFF280, {.channel = 5});   // an older effect plays on
    set_track(snd_special_fm, {.channel = 4});
    set_track(snd_special_psg, {.channel = 0xC0});
    set_ram8(snd_cur_priority, 0x21);
    play(entry::snd_play_effect, 0xA0);

    EXPECT_EQ(track_bytes(0xFFF250),
              started(0x80, 4, 3, effect_at + 0x100, 2, 3, 0xC0, effect_at + 0x80));
    EXPECT_EQ(track_bytes(0xFFF310), started(0x80, 0xC0, 3, effect_at + 0x200, 0xFF, 5, 0, 0));
    EXPECT_EQ(track_bytes(0xFFF2B0), started(0x80, 0x80, 3, effect_at + 0x300, 0, 0, 0, 0));
    EXPECT_EQ(ram8(0xFFF280), 0x80);
    EXPECT_EQ(ram8(0xFFF100), 0x04);
    EXPECT_EQ(ram8(0xFFF1F0), 0x04);
    EXPECT_EQ(ram8(0xFFF190), 0x04);
    EXPECT_EQ(ram8(0xFFF130), 0x00);
    EXPECT_EQ(ram8(snd_special_fm), 0x84);
    EXPECT_EQ(ram8(snd_special_psg), 0x84);
    EXPECT_EQ(ram8(snd_cur_priority), 0x21);
    EXPECT_EQ(psg_writes(), psg_bytes({0xDF, 0xFF}));
    EXPECT_TRUE(recorder.calls.empty());
}

// Only a track on tone 3 silences anything at the start.
TEST_F(SoundStart, EffectOnOtherPsgChannelsWritesNothing) {
    for (u8 channel : {0x80, 0xA0, 0xE0}) {
        SCOPED_TRACE(int(channel));
        SetUp();
        set_effect(0xCF, effect_at, {.tracks = {{0x80, channel, 0x100, 0, 0}}});
        play(entry::snd_play_effect, 0xCF);
        EXPECT_TRUE(chip_writes().empty());
        EXPECT_EQ(ram8(channel == 0x80 ? 0xFFF2B0 : channel == 0xA0 ? 0xFFF2E0 : 0xFFF310), 0x80);
    }
}

// While a song is saved or a fade runs, both starts are dropped: an effect clears the
// priority, a special effect leaves it.
TEST_F(SoundStart, StartsAreDroppedWhileSavedOrFading) {
    const u32 fields[] = {snd_music_saved, snd_fade_out_count, snd_fade_in};
    for (u32 field : fields) {
        for (bool special : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << field << (special ? " special" : ""));
            SetUp();
            set_effect(0xA0, effect_at, {.tracks = {{0x80, 4, 0x100, 0, 0}}});
            set_special(0xD0, special_at, {.tracks = {{0x80, 4, 0x100, 0, 0}}});
            set_ram8(field, 0x80);
            set_ram8(snd_cur_priority, 0x21);
            play(special ? entry::snd_play_special_effect : entry::snd_play_effect,
                 special ? 0xD0 : 0xA0);
            EXPECT_EQ(ram8(snd_cur_priority), special ? 0x21 : 0);
            EXPECT_EQ(ram8(0xFFF250), 0);
            EXPECT_EQ(ram8(snd_special_fm), 0);
            EXPECT_EQ(ram8(0xFFF100), 0);
            EXPECT_EQ(ram32(snd_special_voices), 0u);
        }
    }
}

// $B5 plays $CE, $B5, $CE ...; a stop of all sound starts the turn again at $CE.
TEST_F(SoundStart, EffectB5AlternatesWithCE) {
    set_effect(0xB5, effect_at, {.tracks = {{0x80, 4, 0x0B5, 0, 0}}});
    set_effect(0xCE, effect_at + 0x40, {.tracks = {{0x80, 4, 0x0CE, 0, 0}}});
    auto played = [] { return ram32(0xFFF250 + trk_data_ptr); };
    const u32 b5 = effect_at + 0x0B5, ce = effect_at + 0x40 + 0x0CE;
    for (u32 want : {ce, b5, ce}) {
        play(entry::snd_play_effect, 0xB5);
        EXPECT_EQ(played(), want);
    }
    call(entry::snd_stop_all);
    play(entry::snd_play_effect, 0xB5);
    EXPECT_EQ(played(), ce);
}

// $A7 sets its lock and is dropped while the lock holds, priority untouched; once the
// lock is cleared it starts again.
TEST_F(SoundStart, EffectA7WaitsForItsLock) {
    set_effect(0xA7, effect_at, {.tracks = {{0x80, 5, 0x100, 0, 0}}});
    play(entry::snd_play_effect, 0xA7);
    EXPECT_EQ(ram8(snd_once_effect_lock), 0x80);
    EXPECT_EQ(ram8(0xFFF280), 0x80);

    set_ram8(0xFFF280, 0);
    set_ram8(snd_cur_priority, 0x33);
    play(entry::snd_play_effect, 0xA7);
    EXPECT_EQ(ram8(0xFFF280), 0);
    EXPECT_EQ(ram8(snd_cur_priority), 0x33);

    set_ram8(snd_once_effect_lock, 0);
    play(entry::snd_play_effect, 0xA7);
    EXPECT_EQ(ram8(0xFFF280), 0x80);
}

// A special effect fills the special FM and PSG tracks (no voice table of their own),
// holds music FM 4 and PSG 3, whatever the entries' channels; where effects play on those
// channels the special tracks are held, and the PSG gets the last entry's channel
// silenced on it and on its bit-5 partner.
TEST_F(SoundStart, SpecialEffectStartFillsTheSpecialTracks) {
    struct Case {
        const char* name;
        bool effects_play;
        u8 last_channel;
        ChipOuts psg_out;
    } cases[] = {
        {"channels free", false, 0xC0, {}},
        {"effects on both channels, last entry on tone 3", true, 0xC0, psg_bytes({0xDF, 0xFF})},
        {"effects on both channels, last entry on noise", true, 0xE0, psg_bytes({0xFF, 0xDF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_special(0xDF, special_at,
                    {.voices = 0x40,
                     .tick_scale = 2,
                     .tracks = {{0x80, 5, 0x100, 1, 2}, {0x80, c.last_channel, 0x200, 3, 4}}});
        fill_track(snd_special_fm, 0x6B);
        fill_track(snd_special_psg, 0x6B);
        if (c.effects_play) {
            set_track(0xFFF250, {.channel = 4});
            set_track(0xFFF310, {.channel = 0xC0});
        }
        set_ram8(snd_cur_priority, 0x12);
        play(entry::snd_play_special_effect, 0xDF);

        const u8 held = c.effects_play ? 0x04 : 0;
        EXPECT_EQ(track_bytes(snd_special_fm),
                  started(0x80 | held, 5, 2, special_at + 0x100, 1, 2, 0xC0, 0));
        EXPECT_EQ(track_bytes(snd_special_psg),
                  started(0x80 | held, c.last_channel, 2, special_at + 0x200, 3, 4, 0, 0));
        EXPECT_EQ(ram32(snd_special_voices), special_at + 0x40);
        EXPECT_EQ(ram8(0xFFF100), 0x04);
        EXPECT_EQ(ram8(0xFFF1F0), 0x04);
        EXPECT_EQ(ram8(0xFFF130), 0x00);
        EXPECT_EQ(ram8(snd_cur_priority), 0x12);
        EXPECT_EQ(psg_writes(), c.psg_out);
    }
}

// Stopping the effects: each is keyed off or silenced; FM channel 4 goes to the special
// FM track that plays (voice from the special table), FM 5 to its music track even when
// that does not play (voice from the song's table); PSG tone 3 to its music track, which
// plays noise, so the noise mode is sent again. The priority is cleared.
TEST_F(SoundStart, StopEffectsGivesTheChannelsToTheNextHolder) {
    set_voices(music_voices, 0x10);
    set_voices(special_voices, 0x30);
    set_ram32(snd_music_voices, music_voices);
    set_ram32(snd_special_voices, special_voices);
    set_track(0xFFF250, {.channel = 4});
    set_track(0xFFF280, {.channel = 5});
    set_track(0xFFF310, {.channel = 0xC0});
    set_track(0xFFF2E0, {.flags = 0x00, .channel = 0xA0});
    set_track(snd_special_fm, {.flags = 0x84, .channel = 4, .voice = 2});
    set_track(0xFFF100, {.flags = 0x84, .channel = 4, .voice = 3});
    set_track(0xFFF130, {.flags = 0x04, .channel = 5, .voice = 1});
    set_track(0xFFF1C0, {.flags = 0x84, .channel = 0xA0});
    set_track(0xFFF1F0, {.flags = 0x86, .channel = 0xE0, .algo = 0xE7});
    set_ram8(snd_cur_priority, 0x40);
    call(entry::snd_stop_effects);

    for (u32 slot = snd_effect_fm1; slot < snd_special_fm; slot += snd_track_size)
        EXPECT_EQ(ram8(slot) & 0x80, 0) << std::hex << slot;
    EXPECT_EQ(ram8(snd_cur_priority), 0);
    EXPECT_EQ(ram8(snd_special_fm), 0x82);
    EXPECT_EQ(ram8(snd_special_fm + trk_algo_noise), 0x32);
    EXPECT_EQ(ram8(0xFFF100), 0x84);   // the special effect keeps FM 4
    EXPECT_EQ(ram8(0xFFF130), 0x02);
    EXPECT_EQ(ram8(0xFFF130 + trk_algo_noise), 0x11);
    EXPECT_EQ(ram8(0xFFF1F0), 0x82);
    EXPECT_EQ(ram8(0xFFF1C0), 0x84);   // its effect did not play
    const ChipOuts writes = chip_writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(ChipOuts(writes.begin(), writes.begin() + 2), ym1(0x28, 4));
    EXPECT_EQ(std::count(writes.begin(), writes.end(), ChipOut{chip_port_ym_addr0, 0x28}), 2);
    EXPECT_EQ(writes.back(), (ChipOut{chip_port_psg, 0xE7}));
    ASSERT_EQ(recorder.addrs(), std::vector<u32>{entry::snd_psg_note_off.addr});
    EXPECT_EQ(recorder.calls[0].a5, 0xFFF310u);
}

// Tone 3 and noise go to the special PSG track when it plays.
TEST_F(SoundStart, StopEffectsGivesPsgThreeToThePlayingSpecialTrack) {
    for (u8 channel : {0xC0, 0xE0}) {
        SCOPED_TRACE(int(channel));
        SetUp();
        set_track(0xFFF310, {.channel = channel});
        set_track(snd_special_psg, {.flags = 0x84, .channel = 0xE0, .algo = 0xE3});
        set_track(0xFFF1F0, {.flags = 0x84, .channel = 0xE0, .algo = 0xE5});
        call(entry::snd_stop_effects);
        EXPECT_EQ(ram8(snd_special_psg), 0x82);
        EXPECT_EQ(ram8(0xFFF1F0), 0x84);
        EXPECT_EQ(psg_writes(), psg_bytes({0xE3}));
    }
}

// Stopping the special effects: a track whose channel an effect holds just stops; one
// that has its channel keys it off (FM) or silences it (PSG) and gives it back to music
// FM 4 or PSG 3, which rests and gets its voice (if it plays) or noise mode (if it plays
// noise) again. The priority stays.
TEST_F(SoundStart, StopSpecialEffectsGivesTheChannelsBackToTheMusic) {
    struct Case {
        const char* name;
        u8 special_fm, music_fm, special_psg, music_psg, music_psg_channel;
        u8 music_fm_after, music_psg_after;
        bool key_off, voice, silence, noise;
    } cases[] = {
        {"both free, music plays noise", 0x80, 0x84, 0x80, 0x84, 0xE0, 0x82, 0x82, true, true, true,
         true},
        {"music tracks not playing", 0x80, 0x04, 0x80, 0x04, 0xE0, 0x02, 0x02, true, false, true,
         false},
        {"music PSG on tone 3", 0x80, 0x84, 0x80, 0x84, 0xC0, 0x82, 0x82, true, true, true, false},
        {"both held by effects", 0x84, 0x84, 0x84, 0x84, 0xE0, 0x84, 0x84, false, false, false,
         false},
        {"neither plays", 0x00, 0x84, 0x00, 0x84, 0xE0, 0x84, 0x84, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_voices(music_voices, 0x10);
        set_ram32(snd_music_voices, music_voices);
        set_track(snd_special_fm, {.flags = c.special_fm, .channel = 4, .voice = 2});
        set_track(0xFFF100, {.flags = c.music_fm, .channel = 4, .voice = 3});
        set_track(snd_special_psg, {.flags = c.special_psg, .channel = 0xC0});
        set_track(0xFFF1F0, {.flags = c.music_psg, .channel = c.music_psg_channel, .algo = 0xE6});
        set_ram8(snd_cur_priority, 0x40);
        call(entry::snd_stop_special_effects);

        EXPECT_EQ(ram8(snd_special_fm), c.special_fm & 0x7F);
        EXPECT_EQ(ram8(snd_special_psg), c.special_psg & 0x7F);
        EXPECT_EQ(ram8(0xFFF100), c.music_fm_after);
        EXPECT_EQ(ram8(0xFFF1F0), c.music_psg_after);
        EXPECT_EQ(ram8(0xFFF100 + trk_algo_noise), c.voice ? 0x13 : 0);
        EXPECT_EQ(ram8(snd_cur_priority), 0x40);
        ChipOuts writes = chip_writes();
        if (c.key_off) {
            ASSERT_GE(writes.size(), 2u);
            EXPECT_EQ(ChipOuts(writes.begin(), writes.begin() + 2), ym1(0x28, 4));
        }
        EXPECT_EQ(writes.size(),
                  (c.key_off ? 2u : 0u) + (c.voice ? 52u : 0u) + (c.noise ? 1u : 0u));
        if (c.noise) {
            EXPECT_EQ(writes.back(), (ChipOut{chip_port_psg, 0xE6}));
        }
        const std::vector<Call> silenced = recorder.calls_to(entry::snd_psg_silence_channel.addr);
        ASSERT_EQ(silenced.size(), c.silence ? 1u : 0u);
        if (c.silence) {
            EXPECT_EQ(silenced[0].a5, snd_special_psg);
        }
    }
}

}   // namespace

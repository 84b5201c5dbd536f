// The song start: the reset of the song's part of the block, the tracks filled from the
// SongHeader, the sixth FM channel, the music channels that effects hold, the key-offs,
// the pass ending with the bus held, and song $88 saving the song that plays.
#include <vector>

#include "game_ram.h"
#include "start_fixture.h"
#include "system/system_ram.h"

using namespace sound_test;

namespace {

constexpr u32 song_at = rom_headers;

const Song three_fm_two_psg = {
    .voices = 0x0100,
    .tick_scale = 2,
    .tempo = 5,
    .fm = {{0x0200, 0x0C, 0x08}, {0x0300, 0xF4, 0x10}, {0x0400, 0x00, 0x20}},
    .psg = {{0x0500, 0x01, 0x02, 3}, {0x0600, 0xFE, 0x04, 0}},
};

// A track record as the song start leaves it.
std::vector<u8> started(u8 channel, u8 tick, u32 data, u8 transpose, u8 volume, u8 pan, u8 voice) {
    std::vector<u8> t(snd_track_size, 0);
    t[trk_flags] = 0x80;
    t[trk_channel] = channel;
    t[trk_tick_scale] = tick;
    t[trk_data_ptr + 0] = u8(data >> 24);
    t[trk_data_ptr + 1] = u8(data >> 16);
    t[trk_data_ptr + 2] = u8(data >> 8);
    t[trk_data_ptr + 3] = u8(data);
    t[trk_transpose] = transpose;
    t[trk_volume] = volume;
    t[trk_pan] = pan;
    t[trk_voice] = voice;
    t[trk_call_sp] = 0x30;
    t[trk_dur_left] = 1;
    return t;
}

// A song start drops the request's return address: the request returns past its caller.
void start_song(u8 id) {
    set_ram8(snd_next_id, id);
    game_call(entry::snd_play_request, game_call_outside, GameCallEnd::may_return_past);
}

TEST_F(SoundStart, SongStartFillsTheTracksAndKeepsFiveFields) {
    set_song(0x81, song_at, three_fm_two_psg, 9);
    for (u32 a = snd_music_dac; a < snd_effect_fm1; ++a) set_ram8(a, 0x55);
    for (u32 a = snd_effect_fm1; a < snd_special_fm; ++a) set_ram8(a, 0x11);   // not playing
    set_ram8(snd_cur_priority, 0x30);
    set_ram8(snd_tempo, 0x77);
    set_ram8(snd_fade_out_count, 5);
    set_ram8(snd_fade_in, 0x80);
    set_ram8(snd_fade_in_count, 7);
    set_ram8(snd_music_saved, 0x80);   // a saved song is abandoned
    set_ram8(snd_alt_effect_toggle, 1);
    set_ram8(snd_once_effect_lock, 0x80);
    set_ram8(snd_queue_a, 0xA0);
    set_ram8(snd_queue_b, 0xA1);
    set_ram8(snd_queue_c, 0xA2);
    start_song(0x81);

    EXPECT_EQ(track_bytes(0xFFF040), started(6, 2, song_at + 0x200, 0x0C, 0x08, 0xC0, 0));
    EXPECT_EQ(track_bytes(0xFFF070), started(0, 2, song_at + 0x300, 0xF4, 0x10, 0xC0, 0));
    EXPECT_EQ(track_bytes(0xFFF0A0), started(1, 2, song_at + 0x400, 0x00, 0x20, 0xC0, 0));
    EXPECT_EQ(track_bytes(0xFFF190), started(0x80, 2, song_at + 0x500, 0x01, 0x02, 0, 3));
    EXPECT_EQ(track_bytes(0xFFF1C0), started(0xA0, 2, song_at + 0x600, 0xFE, 0x04, 0, 0));
    for (u32 slot : {0xFFF0D0, 0xFFF100, 0xFFF130, 0xFFF160, 0xFFF1F0})
        EXPECT_EQ(track_bytes(slot), std::vector<u8>(snd_track_size, 0)) << std::hex << slot;
    EXPECT_EQ(track_bytes(snd_effect_fm1), std::vector<u8>(snd_track_size, 0x11));

    EXPECT_EQ(ram32(snd_music_voices), song_at + 0x100);
    EXPECT_EQ(ram8(snd_song_tempo), 5);
    EXPECT_EQ(ram8(snd_song_tempo_fast), 9);
    EXPECT_EQ(ram8(snd_tempo), 5);
    EXPECT_EQ(ram8(snd_tempo_count), 5);
    // Kept: priority, queue slots A and B; the saved song and the fade-in count were
    // cleared before the reset; everything else of the header is clear.
    EXPECT_EQ(ram8(snd_cur_priority), 0x30);
    EXPECT_EQ(ram8(snd_queue_a), 0xA0);
    EXPECT_EQ(ram8(snd_queue_b), 0xA1);
    EXPECT_EQ(ram8(snd_queue_c), 0);
    EXPECT_EQ(ram8(snd_next_id), snd_next_id_none);
    for (u32 f : {snd_fade_out_count, snd_fade_in, snd_fade_in_count, snd_music_saved,
                  snd_alt_effect_toggle, snd_once_effect_lock, snd_pause_state, snd_fast_tempo_on})
        EXPECT_EQ(ram8(f), 0) << std::hex << f;

    // Both chips silenced, FM 6 left to the DAC, then every music channel keyed off.
    const ChipOuts fm6_for_dac = cat({ym1(0x28, 6), ym2(0x42, 0x7F), ym2(0x4A, 0x7F),
                                      ym2(0x46, 0x7F), ym2(0x4E, 0x7F), ym2(0xB6, 0xC0)});
    const ChipOuts key_offs =
        cat({ym1(0x28, 0), ym1(0x28, 1), ym1(0x28, 0), ym1(0x28, 0), ym1(0x28, 0), ym1(0x28, 0)});
    EXPECT_EQ(chip_writes(), cat({fm_silence_writes(), fm6_for_dac, key_offs}));
    const std::vector<u32> neighbours = {entry::snd_psg_silence_all.addr,
                                         entry::snd_psg_note_off.addr, entry::snd_psg_note_off.addr,
                                         entry::snd_psg_note_off.addr};
    ASSERT_EQ(recorder.addrs(), neighbours);
    EXPECT_EQ(recorder.calls[1].a5, 0xFFF190u);
    EXPECT_EQ(recorder.calls[2].a5, 0xFFF1C0u);
    EXPECT_EQ(recorder.calls[3].a5, 0xFFF1F0u);
}

// Seven FM/DAC tracks keep FM 6 as an FM channel (DAC output off); fewer leave it to the
// DAC; none set up nothing, and the PSG tracks still start with the song's tick scale,
// call-stack top and first duration.
TEST_F(SoundStart, SixthFmChannelGoesToFmOrToTheDac) {
    struct Case {
        const char* name;
        u32 fm_tracks;
        ChipOuts sixth;
    } cases[] = {
        {"seven tracks", 7, ym1(0x2B, 0x00)},
        {"six tracks", 6,
         cat({ym1(0x28, 6), ym2(0x42, 0x7F), ym2(0x4A, 0x7F), ym2(0x46, 0x7F), ym2(0x4E, 0x7F),
              ym2(0xB6, 0xC0)})},
        {"no FM track", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Song s{.tick_scale = 3, .psg = {{0x0500, 0, 0, 1}}};
        for (u32 i = 0; i < c.fm_tracks; ++i) s.fm.push_back({u16(0x200 + i), 0, 0});
        set_song(0x90, song_at, s, 1);
        start_song(0x90);
        ChipOuts key_offs;
        for (u32 i = 1; i <= 6; ++i)
            key_offs = cat({key_offs, ym1(0x28, i < c.fm_tracks ? fm_channels[i] : 0)});
        EXPECT_EQ(chip_writes(), cat({fm_silence_writes(), c.sixth, key_offs}));
        EXPECT_EQ(track_bytes(0xFFF190), started(0x80, 3, song_at + 0x500, 0, 0, 0, 1));
    }
}

TEST_F(SoundStart, FastTempoSelectionChoosesTheStartingTempo) {
    for (u8 fast_on : {0x00, 0x80}) {
        SCOPED_TRACE(int(fast_on));
        SetUp();
        set_song(0x9F, song_at, {.tempo = 4, .fm = {{0x200, 0, 0}}}, 6);
        set_ram8(snd_fast_tempo_on, fast_on);
        start_song(0x9F);
        const u8 tempo = fast_on ? 6 : 4;
        EXPECT_EQ(ram8(snd_tempo), tempo);
        EXPECT_EQ(ram8(snd_tempo_count), tempo);
        EXPECT_EQ(ram8(snd_fast_tempo_on), fast_on);
    }
}

// Effects on FM channel 4 and PSG tone 3 and the special FM track keep their channels:
// the song's tracks there start held, and FM 4 gets no key-off.
TEST_F(SoundStart, SongStartsHeldWhereEffectsPlay) {
    Song s;
    for (u32 i = 0; i < 7; ++i) s.fm.push_back({u16(0x200 + i), 0, 0});
    for (u32 i = 0; i < 3; ++i) s.psg.push_back({u16(0x300 + i), 0, 0});
    set_song(0x82, song_at, s, 1);
    set_track(0xFFF250, {.channel = 4});
    set_track(0xFFF310, {.channel = 0xC0});
    set_track(0xFFF2B0, {.flags = 0x00, .channel = 0x80});   // not playing
    set_track(snd_special_fm, {.channel = 4});
    start_song(0x82);

    EXPECT_EQ(ram8(0xFFF100), 0x84);
    EXPECT_EQ(ram8(0xFFF1F0), 0x84);
    EXPECT_EQ(ram8(0xFFF190), 0x80);
    EXPECT_EQ(ram8(0xFFF130), 0x80);
    EXPECT_EQ(ram8(0xFFF250), 0x80);   // the effects play on
    EXPECT_EQ(ram8(0xFFF310), 0x80);
    ChipOuts writes = chip_writes();
    const ChipOuts key_offs =
        cat({ym1(0x28, 0), ym1(0x28, 1), ym1(0x28, 2), ym1(0x28, 5), ym1(0x28, 6)});
    ASSERT_GE(writes.size(), key_offs.size());
    EXPECT_EQ(ChipOuts(writes.end() - key_offs.size(), writes.end()), key_offs);
}

// The frame of a song start steps no track and keeps the bus; the next frame steps the
// new song's tracks and releases it.
TEST_F(SoundStart, SongStartEndsThePassWithTheBusHeld) {
    set_song(0x81, song_at, three_fm_two_psg, 9);
    set_ram8(snd_next_id, 0x81);
    set_ram8(snd_tempo_count, 3);
    frame();
    EXPECT_TRUE(recorder.calls_to(entry::snd_update_dac_track.addr).empty());
    EXPECT_TRUE(recorder.calls_to(entry::snd_update_fm_track.addr).empty());
    EXPECT_EQ(busreq_writes(), std::vector<BusOp>{bus_request()});
    EXPECT_TRUE(z80_bus_held());

    recorder.calls.clear();
    bus_ops.clear();
    frame();
    const std::vector<std::pair<u32, u32>> steps = {
        {entry::snd_update_dac_track.addr, 0xFFF040}, {entry::snd_update_fm_track.addr, 0xFFF070},
        {entry::snd_update_fm_track.addr, 0xFFF0A0},  {entry::snd_update_psg_track.addr, 0xFFF190},
        {entry::snd_update_psg_track.addr, 0xFFF1C0},
    };
    EXPECT_EQ(track_steps(), steps);
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));
}

// Song $88 saves the song that plays (its channels given back, the effects ended) and
// plays over it; a second $88 while one is saved changes nothing at all.
TEST_F(SoundStart, SongEightyEightSavesThePlayingSong) {
    set_song(0x88, song_at, three_fm_two_psg, 9);
    for (u32 a = snd_state; a < snd_effect_fm1; ++a) set_ram8(a, u8(a * 7));
    set_ram8(snd_music_saved, 0);
    set_ram8(snd_pause_state, 0);
    for (u32 slot = snd_music_dac; slot < snd_effect_fm1; slot += snd_track_size)
        set_ram8(slot, 0x86);
    set_ram8(snd_fade_in, 0x80);
    set_ram8(snd_fade_in_count, 12);
    set_ram8(snd_fast_tempo_on, 0x80);
    for (u32 slot = snd_effect_fm1; slot < snd_special_fm; slot += snd_track_size)
        set_track(slot, {.flags = 0x81, .channel = 4});
    set_track(snd_special_fm, {.channel = 4});

    std::vector<u8> expected_backup;
    for (u32 a = snd_state; a < snd_effect_fm1; ++a) expected_backup.push_back(ram8(a));
    expected_backup[0] = 0;   // priority
    expected_backup[snd_next_id - snd_state] = snd_next_id_none;
    for (u32 slot = snd_music_dac; slot < snd_effect_fm1; slot += snd_track_size)
        expected_backup[slot - snd_state] = 0x82;
    start_song(0x88);

    std::vector<u8> backup;
    for (u32 a = snd_backup; a < snd_backup_end; ++a) backup.push_back(ram8(a));
    EXPECT_EQ(backup, expected_backup);
    EXPECT_EQ(ram8(snd_music_saved), 0x80);
    EXPECT_EQ(ram8(snd_cur_priority), 0);
    EXPECT_EQ(ram8(snd_fade_in), 0);
    EXPECT_EQ(ram8(snd_fade_in_count), 12);
    EXPECT_EQ(ram8(snd_fast_tempo_on), 0x80);
    EXPECT_EQ(ram8(snd_tempo), 9);   // the new song at its fast tempo
    for (u32 slot = snd_effect_fm1; slot < snd_special_fm; slot += snd_track_size)
        EXPECT_EQ(ram8(slot), 0x01) << std::hex << slot;
    EXPECT_EQ(ram8(snd_special_fm), 0x80);
    EXPECT_EQ(ram8(0xFFF100), 0x04);   // the special effect holds FM 4, unused by the song
    EXPECT_EQ(track_bytes(0xFFF070), started(0, 2, song_at + 0x300, 0xF4, 0x10, 0xC0, 0));

    // Again, while saved: dropped; the pass ends without a step or a write.
    chip_writes();
    recorder.calls.clear();
    set_track(snd_music_dac, {.channel = 6});
    set_ram16(snd_queue, 0);
    std::vector<u8> before;
    for (u32 a = snd_state; a < snd_backup_end; ++a) before.push_back(ram8(a));
    before[snd_next_id - snd_state] = snd_next_id_none;
    before[snd_tempo_count - snd_state] -= 1;   // the pass counts the tempo down first
    set_ram8(snd_next_id, 0x88);
    bus_ops.clear();
    frame();
    std::vector<u8> after;
    for (u32 a = snd_state; a < snd_backup_end; ++a) after.push_back(ram8(a));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(chip_writes().empty());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(busreq_writes(), std::vector<BusOp>{bus_request()});
}

// With a tempo of 1 the first pass after the start runs the tempo step first, so every
// track of the song has one frame more before it reads its first data.
TEST_F(SoundStart, TempoOneDelaysTheFirstReadByAFrame) {
    set_song(0x81, song_at, {.tempo = 1, .fm = {{0x0200, 0, 0}}, .psg = {{0x0300, 0, 0}}}, 1);
    set_ram8(snd_next_id, 0x81);
    frame();
    std::vector<u8> left_at_step;
    recorder.hook = [&](u32 addr) {
        if (addr == entry::snd_update_dac_track.addr || addr == entry::snd_update_psg_track.addr)
            left_at_step.push_back(ram8(m68k.a[5] + trk_dur_left));
    };
    frame();
    EXPECT_EQ(left_at_step, (std::vector<u8>{2, 2}));
    EXPECT_EQ(ram8(snd_tempo_count), 1);
}

}   // namespace

// Stopping all sound, the fade-out and fade-in with their timing, the tempo step and the
// two tempo requests (also for a saved song).
#include <vector>

#include "start_fixture.h"

using namespace sound_test;

namespace {

// D6 at every call of the PSG volume write, with the track.
struct VolumeWrite {
    u32 frame, a5;
    u8 d6;
    bool operator==(const VolumeWrite&) const = default;
};

// The DAC back on FM 6, mode register clear, the block cleared but for the special PSG
// track's last 16 bytes, nothing waiting, both chips silent.
TEST_F(SoundStart, StopAllClearsTheBlockAndSilencesTheChips) {
    for (u32 a = snd_state; a < snd_state_end; ++a) set_ram8(a, 0x5A);
    call(entry::snd_stop_all);
    for (u32 a = snd_state; a < snd_state_end; ++a) {
        const u8 want = a == snd_next_id ? snd_next_id_none : a >= 0xFFF390 ? 0x5A : 0;
        ASSERT_EQ(ram8(a), want) << std::hex << a;
    }
    EXPECT_EQ(chip_writes(), cat({ym1(0x2B, 0x80), ym1(0x27, 0x00), fm_silence_writes()}));
    EXPECT_EQ(recorder.addrs(), std::vector<u32>{entry::snd_psg_silence_all.addr});
}

// Request $E0: the effect's channel back to the music, then the fade-out set up, the DAC
// track stopped and the fast tempo deselected (the tempo itself kept).
TEST_F(SoundStart, FadeOutStartGivesChannelsBackAndSetsUpTheFade) {
    set_track(0xFFF220, {.channel = 2});
    set_track(0xFFF0D0, {.flags = 0x84, .channel = 2});
    set_track(snd_special_fm, {.channel = 4});
    set_track(0xFFF100, {.flags = 0x84, .channel = 4});
    set_track(snd_music_dac, {.channel = 6});
    set_ram8(snd_fast_tempo_on, 0x80);
    set_ram8(snd_tempo, 7);
    set_ram8(snd_next_id, 0xE0);
    call(entry::snd_play_request);

    EXPECT_EQ(ram8(0xFFF220), 0x00);
    EXPECT_EQ(ram8(0xFFF0D0), 0x82);
    EXPECT_EQ(ram8(snd_special_fm), 0x00);
    EXPECT_EQ(ram8(0xFFF100), 0x82);
    EXPECT_EQ(ram8(snd_fade_out_timer), 3);
    EXPECT_EQ(ram8(snd_fade_out_count), 40);
    EXPECT_EQ(ram8(snd_music_dac), 0);
    EXPECT_EQ(ram8(snd_fast_tempo_on), 0);
    EXPECT_EQ(ram8(snd_tempo), 7);
    const ChipOuts writes = chip_writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(ChipOuts(writes.begin(), writes.begin() + 2), ym1(0x28, 2));
}

// After the request, one step every 4 frames (4th to 156th), each one attenuation step
// on the playing music tracks; FM at $80 and PSG at 16 stop there, silently; on the
// 160th frame all sound stops.
TEST_F(SoundStart, FadeOutStepsEveryFourthFrameAndStopsOnThe160th) {
    set_ram8(snd_fade_out_timer, 3);
    set_ram8(snd_fade_out_count, 40);
    set_track(0xFFF070, {.channel = 0, .volume = 0x58});
    set_track(0xFFF0A0, {.channel = 1, .volume = 0x59});
    set_track(0xFFF0D0, {.flags = 0x00, .channel = 2, .volume = 0x10});
    set_track(0xFFF190, {.channel = 0x80, .volume = 15});
    set_track(0xFFF1C0, {.channel = 0xA0, .volume = 3});
    u32 frame_no = 0;
    std::vector<VolumeWrite> psg_volumes;
    std::vector<u32> fm_volume_frames;
    recorder.hook = [&](u32 addr) {
        if (addr == entry::snd_psg_write_volume.addr)
            psg_volumes.push_back({frame_no, m68k.a[5] & 0xFFFFFF, u8(m68k.d[6])});
    };
    for (frame_no = 1; frame_no < 160; ++frame_no) {
        call(entry::snd_fade_out_step);
        const u32 steps = frame_no / 4;
        ASSERT_EQ(ram8(0xFFF070 + trk_volume), 0x58 + steps) << frame_no;
        ASSERT_EQ(ram8(0xFFF070), 0x80) << frame_no;
        ASSERT_EQ(ram8(0xFFF0A0), frame_no < 156 ? 0x80 : 0x00) << frame_no;
        ASSERT_EQ(ram8(0xFFF190), frame_no < 4 ? 0x80 : 0x00) << frame_no;
        ASSERT_EQ(ram8(0xFFF1C0), frame_no < 52 ? 0x80 : 0x00) << frame_no;
        ASSERT_EQ(ram8(0xFFF0D0 + trk_volume), 0x10) << frame_no;
    }
    EXPECT_EQ(ram8(0xFFF0A0 + trk_volume), 0x80);
    EXPECT_EQ(ram8(snd_fade_out_count), 1);
    std::vector<VolumeWrite> want;
    for (u8 v = 4; v <= 15; ++v) want.push_back({u32(4 * (v - 3)), 0xFFF1C0, v});
    EXPECT_EQ(psg_volumes, want);
    EXPECT_TRUE(recorder.calls_to(entry::snd_psg_silence_all.addr).empty());

    call(entry::snd_fade_out_step);   // the 160th frame
    EXPECT_EQ(ram8(0xFFF070), 0);
    EXPECT_EQ(ram8(snd_fade_out_count), 0);
    EXPECT_EQ(ram8(snd_next_id), snd_next_id_none);
    EXPECT_EQ(recorder.calls_to(entry::snd_psg_silence_all.addr).size(), 1u);
}

// With the restored timer at 0: steps on the 1st, 4th, ..., 118th frame, PSG attenuations
// of 16 or more (a volume below 0 too) sent as 15; on the 121st frame the DAC track gets
// its channel back and the fade-in ends.
TEST_F(SoundStart, FadeInStepsEveryThirdFrameThenReleasesTheDac) {
    set_ram8(snd_fade_in, 0x80);
    set_ram8(snd_fade_in_count, 40);
    set_ram8(snd_fade_in_timer, 0);
    set_track(snd_music_dac, {.flags = 0x84, .channel = 6});
    set_track(0xFFF070, {.channel = 0, .volume = 0x30});
    set_track(0xFFF190, {.channel = 0x80, .volume = 20});
    set_track(0xFFF1C0, {.channel = 0xA0, .volume = 0});
    u32 frame_no = 0;
    std::vector<VolumeWrite> psg_volumes;
    recorder.hook = [&](u32 addr) {
        if (addr == entry::snd_psg_write_volume.addr)
            psg_volumes.push_back({frame_no, m68k.a[5] & 0xFFFFFF, u8(m68k.d[6])});
    };
    for (frame_no = 1; frame_no <= 121; ++frame_no) {
        call(entry::snd_fade_in_step);
        const u32 steps = std::min(40u, (frame_no + 2) / 3);
        ASSERT_EQ(ram8(0xFFF070 + trk_volume), 0x30 - steps) << frame_no;
        ASSERT_EQ(ram8(snd_fade_in), frame_no < 121 ? 0x80 : 0) << frame_no;
        ASSERT_EQ(ram8(snd_music_dac), frame_no < 121 ? 0x84 : 0x80) << frame_no;
    }
    std::vector<VolumeWrite> want;
    for (u32 step = 1; step <= 40; ++step) {
        const u32 at = 3 * step - 2;
        want.push_back({at, 0xFFF190, u8(20 - step >= 16 ? 15 : 20 - step)});
        want.push_back({at, 0xFFF1C0, 15});
    }
    EXPECT_EQ(psg_volumes, want);
    EXPECT_EQ(ram8(snd_fade_in_count), 0);
}

// The count reloaded and one frame more for each of the ten music tracks (8 bits,
// playing or not); the effects untouched.
TEST_F(SoundStart, TempoStepHoldsTheMusicForAFrame) {
    set_ram8(snd_tempo, 7);
    set_ram8(snd_tempo_count, 0);
    for (u32 i = 0; i < 10; ++i) set_ram8(snd_music_dac + i * snd_track_size + trk_dur_left, i);
    set_ram8(0xFFF1F0 + trk_dur_left, 0xFF);
    set_ram8(snd_effect_fm1 + trk_dur_left, 5);
    call(entry::snd_tempo_step);
    EXPECT_EQ(ram8(snd_tempo_count), 7);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(ram8(snd_music_dac + i * snd_track_size + trk_dur_left), i + 1) << i;
    EXPECT_EQ(ram8(0xFFF1F0 + trk_dur_left), 0);
    EXPECT_EQ(ram8(snd_effect_fm1 + trk_dur_left), 5);
}

// Requests $E2 and $E3 set tempo, count and selection at once, for the saved song while
// song $88 plays over one.
TEST_F(SoundStart, TempoRequestsSetTheLiveOrTheSavedTempo) {
    struct Case {
        const char* name;
        kit::Routine request;
        bool saved;
        u8 tempo, selected;
    } cases[] = {
        {"fast", entry::snd_tempo_fast, false, 0x0B, 0x80},
        {"normal", entry::snd_tempo_normal, false, 0x05, 0x00},
        {"fast, saved song", entry::snd_tempo_fast, true, 0x0C, 0x80},
        {"normal, saved song", entry::snd_tempo_normal, true, 0x06, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(snd_music_saved, c.saved ? 0x80 : 0);
        set_ram8(snd_song_tempo, 0x05);
        set_ram8(snd_song_tempo_fast, 0x0B);
        set_ram8(snd_saved(snd_song_tempo), 0x06);
        set_ram8(snd_saved(snd_song_tempo_fast), 0x0C);
        for (u32 base : {0u, snd_backup - snd_state}) {
            set_ram8(snd_tempo + base, 0x33);
            set_ram8(snd_tempo_count + base, 0x22);
            set_ram8(snd_fast_tempo_on + base, 0x40);
        }
        call(c.request);
        const u32 changed = c.saved ? snd_backup - snd_state : 0;
        const u32 kept = c.saved ? 0 : snd_backup - snd_state;
        EXPECT_EQ(ram8(snd_tempo + changed), c.tempo);
        EXPECT_EQ(ram8(snd_tempo_count + changed), c.tempo);
        EXPECT_EQ(ram8(snd_fast_tempo_on + changed), c.selected);
        EXPECT_EQ(ram8(snd_tempo + kept), 0x33);
        EXPECT_EQ(ram8(snd_tempo_count + kept), 0x22);
        EXPECT_EQ(ram8(snd_fast_tempo_on + kept), 0x40);
    }
}

}   // namespace

// The track command set: the operand commands, pan, jumps, loops, calls and returns,
// voices by track class, the fast release, the bytes past the table, and the commands
// that end a track's update: stop, stop special and restore music.
#include <vector>

#include "tracks_fixture.h"

using namespace tracks_test;

namespace {

constexpr u32 fm_track = snd_music_fm1;

// Runs command byte `command` with its operands at rom_data on `slot`, as a reader does.
void command(u32 slot, u8 command, std::initializer_list<u32> operands) {
    set_rom_bytes(rom_data, operands);
    m68k.a[4] = rom_data;
    m68k.d[5] = command;
    step(entry::snd_track_command, slot);
}

// The trk_freq of each note an FM track reads in `notes` fetches (one frame each).
std::vector<u16> fetched_notes(u32 notes) {
    std::vector<u16> out;
    for (u32 i = 0; i < notes; ++i) {
        set_ram8(fm_track + trk_dur_left, 1);
        step(entry::snd_update_fm_track, fm_track);
        out.push_back(ram16(fm_track + trk_freq));
    }
    return out;
}

// Commands that set or add to one field, with the operands they take.
TEST_F(SoundTracks, OperandCommandsSetTheirFields) {
    struct Case {
        const char* name;
        u8 command;
        std::initializer_list<u32> operands;
        u32 field;
        u8 before, after;
        u32 taken_operands;
        u8 flags = playing;
    } cases[] = {
        {"detune", 0xE1, {0xFE}, fm_track + trk_detune, 0, 0xFE, 1},
        {"marker", 0xE2, {0x33}, snd_marker, 0, 0x33, 1},
        {"tick scale", 0xE5, {0x04}, fm_track + trk_tick_scale, 1, 4, 1},
        {"FM volume, taken", 0xE6, {0xFF}, fm_track + trk_volume, 0x10, 0x0F, 1, playing | taken},
        {"tie", 0xE7, {}, fm_track + trk_flags, playing, playing | tied, 0},
        {"transpose", 0xE9, {0xFE}, fm_track + trk_transpose, 3, 1, 1},
        {"PSG volume", 0xEC, {0x05}, fm_track + trk_volume, 0xFE, 0x03, 1},
        {"unlock effect", 0xED, {}, snd_once_effect_lock, 1, 0, 0},
        {"modulation on", 0xF1, {}, fm_track + trk_flags, playing, playing | modulating, 0},
        {"modulation off", 0xF4, {}, fm_track + trk_flags, playing | modulating, playing, 0},
        {"envelope", 0xF5, {0x07}, fm_track + trk_voice, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_track(fm_track, {.flags = c.flags, .channel = 1});
        set_ram8(c.field, c.before);
        command(fm_track, c.command, c.operands);
        EXPECT_EQ(ram8(c.field), c.after);
        EXPECT_EQ(m68k.a[4], rom_data + c.taken_operands);
        EXPECT_TRUE(chip_writes().empty());
    }
}

// Gate, tempo and modulation set-up fill several fields at once.
TEST_F(SoundTracks, GateTempoAndModulationSetUp) {
    set_track(fm_track, {.channel = 1});
    command(fm_track, 0xE8, {0x06});
    EXPECT_EQ(ram8(fm_track + trk_gate_left), 6);
    EXPECT_EQ(ram8(fm_track + trk_gate_reload), 6);
    command(fm_track, 0xEA, {0x03});
    EXPECT_EQ(ram8(snd_tempo), 3);
    EXPECT_EQ(ram8(snd_tempo_count), 3);
    set_ram16(fm_track + trk_mod_offset, 0x55);
    command(fm_track, 0xF0, {0x02, 0x03, 0xFC, 0x07});
    EXPECT_EQ(ram8(fm_track + trk_flags), playing | modulating);
    EXPECT_EQ(ram32(fm_track + trk_mod_ptr), rom_data);
    EXPECT_EQ(ram8(fm_track + trk_mod_wait), 2);
    EXPECT_EQ(ram8(fm_track + trk_mod_speed), 3);
    EXPECT_EQ(ram8(fm_track + trk_mod_step), 0xFC);
    EXPECT_EQ(ram8(fm_track + trk_mod_count), 3);
    EXPECT_EQ(ram16(fm_track + trk_mod_offset), 0);
    EXPECT_EQ(m68k.a[4], rom_data + 4);
}

// Pan: new outputs over the kept AMS/FMS bits, written to $B4 of the channel unless it
// is taken; a PSG track takes the operand and changes nothing.
TEST_F(SoundTracks, PanChangesTheOutputs) {
    struct Case {
        const char* name;
        u8 flags, channel, pan_after;
        ChipOuts writes;
    } cases[] = {
        {"FM", playing, 5, 0x77, ym2(0xB5, 0x77)},
        {"FM, taken", playing | taken, 1, 0x77, {}},
        {"PSG", playing, 0xA0, 0xFF, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_track(fm_track, {.flags = c.flags, .channel = c.channel, .pan = 0xFF});
        command(fm_track, 0xE0, {0x40});
        EXPECT_EQ(ram8(fm_track + trk_pan), c.pan_after);
        EXPECT_EQ(chip_writes(), c.writes);
        EXPECT_EQ(m68k.a[4], rom_data + 1);
    }
}

// The noise command moves the track to the noise channel; the mode is written unless the
// channel is taken.
TEST_F(SoundTracks, NoiseCommandSelectsTheNoiseChannel) {
    for (u8 flags : {playing, u8(playing | taken)}) {
        SCOPED_TRACE(int(flags));
        tracks_reset();
        set_track(snd_music_psg1, {.flags = flags, .channel = 0xC0});
        command(snd_music_psg1, 0xF3, {0xE7});
        EXPECT_EQ(ram8(snd_music_psg1 + trk_channel), psg_channel_noise);
        EXPECT_EQ(ram8(snd_music_psg1 + trk_algo_noise), 0xE7);
        EXPECT_EQ(chip_writes(), (flags & taken ? ChipOuts{} : ChipOuts{{chip_port_psg, 0xE7}}));
    }
}

// A jump's target is the offset's address + 1 + offset, either way.
TEST_F(SoundTracks, JumpGoesByItsSignedOffset) {
    set_track(fm_track, {});
    command(fm_track, 0xF6, {0x00, 0x05});
    EXPECT_EQ(m68k.a[4], rom_data + 6);
    command(fm_track, 0xF6, {0xFF, 0xFA});
    EXPECT_EQ(m68k.a[4], rom_data - 5);
    command(fm_track, 0xF6, {0x01, 0x00});
    EXPECT_EQ(m68k.a[4], rom_data + 0x101);
}

// Loops with different counters nest; each passage plays its count in all and leaves
// its counter at 0.
TEST_F(SoundTracks, LoopsPlayTheirPassagesAndNest) {
    // +0: note 1; +2: note 2; +4: inner loop (counter 1, 2 passes) back to +2;
    // +9: outer loop (counter 0, 2 passes) back to +0; +14: note 3.
    track_at(fm_track, {.channel = 0},
             {0x81, 0x01, 0x82, 0x01, 0xF7, 0x01, 0x02, 0xFF, 0xFA, 0xF7, 0x00, 0x02, 0xFF, 0xF3,
              0x83, 0x01});
    const std::vector<u16> expected = {fm_freq(1), fm_freq(2), fm_freq(2), fm_freq(1),
                                       fm_freq(2), fm_freq(2), fm_freq(3)};
    EXPECT_EQ(fetched_notes(7), expected);
    EXPECT_EQ(ram8(fm_track + trk_loop_counters), 0);
    EXPECT_EQ(ram8(fm_track + trk_loop_counters + 1), 0);
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 16);
}

// A call pushes the place of its word and jumps; the return pops it (clearing the slot)
// and goes on after the word. Calls nest.
TEST_F(SoundTracks, CallAndReturnNest) {
    // +0: call +8; +3: note 3; +5: (unused) ... +8: call +14; +11: note 1; +13: return;
    // +14: note 2; +16: return.
    track_at(fm_track, {.channel = 0},
             {0xF8, 0x00, 0x06, 0x83, 0x01, 0x00, 0x00, 0x00, 0xF8, 0x00, 0x04, 0x81, 0x01, 0xE3,
              0x82, 0x01, 0xE3});
    EXPECT_EQ(fetched_notes(1), std::vector<u16>{fm_freq(2)});
    EXPECT_EQ(ram8(fm_track + trk_call_sp), 0x28);
    EXPECT_EQ(ram32(fm_track + 0x2C), rom_data + 1);
    EXPECT_EQ(ram32(fm_track + 0x28), rom_data + 9);
    EXPECT_EQ(fetched_notes(2), (std::vector<u16>{fm_freq(1), fm_freq(3)}));
    EXPECT_EQ(ram8(fm_track + trk_call_sp), 0x30);
    EXPECT_EQ(ram32(fm_track + 0x2C), 0u);
    EXPECT_EQ(ram32(fm_track + 0x28), 0u);
}

// Several commands before one note all run in the same fetch; bytes $FA-$FF are skipped.
TEST_F(SoundTracks, CommandsRunInOneFetchAndBytesPastTheTableAreSkipped) {
    track_at(fm_track, {.channel = 0},
             {0xE1, 0x01, 0xFA, 0xE9, 0x02, 0xFF, 0xE5, 0x02, 0x81, 0x03});
    step(entry::snd_update_fm_track, fm_track);
    EXPECT_EQ(ram8(fm_track + trk_detune), 1);
    EXPECT_EQ(ram8(fm_track + trk_transpose), 2);
    EXPECT_EQ(ram16(fm_track + trk_freq), fm_freq(3));
    EXPECT_EQ(ram8(fm_track + trk_dur_left), 6);
    EXPECT_EQ(ram32(fm_track + trk_data_ptr), rom_data + 10);
}

// The duration multiplier of all ten music tracks, playing or not, and of no other.
TEST_F(SoundTracks, TickScaleAllSetsEveryMusicTrack) {
    set_track(snd_effect_fm1, {});
    for (u32 a = snd_music_dac; a < snd_state_end; a += snd_track_size)
        set_ram8(a + trk_tick_scale, 1);
    command(snd_effect_fm1, 0xEB, {0x05});
    for (u32 a = snd_music_dac; a < snd_state_end; a += snd_track_size) {
        SCOPED_TRACE(a);
        EXPECT_EQ(ram8(a + trk_tick_scale), a < snd_effect_fm1 ? 5 : 1);
    }
}

// The fastest release on operators 1 and 4 of the first FM channel, from any track.
TEST_F(SoundTracks, FastReleaseWritesTheFirstChannel) {
    set_track(snd_effect_fm1 + snd_track_size, {.channel = 5});
    command(snd_effect_fm1 + snd_track_size, 0xF9, {});
    EXPECT_EQ(chip_writes(), cat({ym1(0x88, 0x0F), ym1(0x8C, 0x0F)}));
}

// The voice comes from the song's table, the effect track's own or the special effect's,
// by the class being updated; nothing on a taken channel.
TEST_F(SoundTracks, SetVoiceLoadsFromTheTrackClassTable) {
    struct Case {
        const char* name;
        u8 mode, flags, algo;
    } cases[] = {
        {"music", snd_mode_music, playing, 0x11},
        {"effect", snd_mode_effect, playing, 0x22},
        {"special", snd_mode_special, playing, 0x33},
        {"taken", snd_mode_music, playing | taken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_voice_algo(rom_music_voices, 2, 0x11);
        set_voice_algo(rom_effect_voices, 2, 0x22);
        set_voice_algo(rom_special_voices, 2, 0x33);
        set_track(fm_track,
                  {.flags = c.flags, .channel = 2, .pan = 0xC0, .voice_table = rom_effect_voices});
        set_ram8(snd_update_mode, c.mode);
        command(fm_track, 0xEF, {0x02});
        EXPECT_EQ(ram8(fm_track + trk_voice), 2);
        EXPECT_EQ(chip_writes(), c.algo ? voice_writes(2, c.algo, 0xC0) : ChipOuts{});
    }
}

// ---- Commands that end the update --------------------------------------------------------------

// The music track of each channel, as the image lists them: FM codes 2, 4, 5 at offsets
// 0, 8, 12; PSG codes $80-$E0 at $10-$1C (noise with PSG 3).
void set_music_track_by_channel() {
    const u32 fm3 = snd_music_fm1 + 2 * snd_track_size, fm5 = snd_music_fm1 + 4 * snd_track_size;
    const u32 psg2 = snd_music_psg1 + snd_track_size, psg3 = snd_music_psg1 + 2 * snd_track_size;
    const u32 table[] = {fm3, 0, snd_music_fm4, fm5, snd_music_psg1, psg2, psg3, psg3};
    for (u32 i = 0; i < 8; ++i) set_rom32(snd_music_track_by_channel + 4 * i, table[i]);
}

// A stop on a music track keys off (FM) or silences (PSG) and hands nothing on.
TEST_F(SoundTracks, StopEndsAMusicTrack) {
    struct Case {
        const char* name;
        kit::Routine update;
        u32 slot;
        u8 channel;
        ChipOuts writes;
    } cases[] = {
        {"FM", entry::snd_update_fm_track, snd_music_fm1, 2, ym1(0x28, 0x02)},
        {"PSG", entry::snd_update_psg_track, snd_music_psg1, 0xA0, {{chip_port_psg, 0xBF}}},
        {"special FM", entry::snd_update_fm_track, snd_special_fm, 4, ym1(0x28, 0x04)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_music_track_by_channel();
        set_ram8(snd_cur_priority, 5);
        set_ram8(snd_update_mode, c.slot == snd_special_fm ? snd_mode_special : snd_mode_music);
        track_at(c.slot, {.flags = playing | tied, .channel = c.channel}, {0xF2, 0x81, 0x01});
        set_track(snd_music_fm4, {.flags = playing | taken, .channel = 4});
        step(c.update, c.slot);
        EXPECT_EQ(chip_writes(), c.writes);
        EXPECT_EQ(ram8(c.slot + trk_flags), 0);
        EXPECT_EQ(ram32(c.slot + trk_data_ptr), rom_data);   // the update ended at the stop
        EXPECT_EQ(ram8(snd_cur_priority), 5);
        EXPECT_EQ(ram8(snd_music_fm4 + trk_flags), playing | taken);
    }
}

// A stop on an effect track clears the effect priority and hands its channel back.
TEST_F(SoundTracks, StopOnAnEffectHandsTheChannelBack) {
    const u32 fm5 = snd_music_fm1 + 4 * snd_track_size;
    const u32 psg2 = snd_music_psg1 + snd_track_size, psg3 = snd_music_psg1 + 2 * snd_track_size;
    struct Case {
        const char* name;
        bool fm;
        u8 channel;
        bool special_plays, music_plays;
        u32 receiver;
        ChipOuts writes;
    } cases[] = {
        {"FM 5 to its music track", true, 5, false, true, fm5,
         cat({ym1(0x28, 0x05), voice_writes(5, 0x11, 0x80)})},
        {"FM 5, music not playing", true, 5, false, false, 0, ym1(0x28, 0x05)},
        {"FM 4 to the special track", true, 4, true, true, snd_special_fm,
         cat({ym1(0x28, 0x04), voice_writes(4, 0x33, 0x40)})},
        {"FM 4 to its music track", true, 4, false, true, snd_music_fm4,
         cat({ym1(0x28, 0x04), voice_writes(4, 0x11, 0x80)})},
        {"PSG $C0 to the special track",
         false,
         0xC0,
         true,
         true,
         snd_special_psg,
         {{chip_port_psg, 0xDF}}},
        {"PSG $E0 to its music track",
         false,
         0xE0,
         false,
         true,
         psg3,
         {{chip_port_psg, 0xFF}, {chip_port_psg, 0xE5}}},
        {"PSG $A0, music not playing", false, 0xA0, true, false, psg2, {{chip_port_psg, 0xBF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks_reset();
        set_music_track_by_channel();
        set_voice_algo(rom_music_voices, 1, 0x11);
        set_voice_algo(rom_special_voices, 3, 0x33);
        set_ram8(snd_cur_priority, 0x70);
        set_ram8(snd_update_mode, snd_mode_effect);
        const u8 music_flags = c.music_plays ? playing | taken : taken;
        for (u32 m : {fm5, snd_music_fm4})
            set_track(
                m,
                {.flags = music_flags, .channel = u8(m == fm5 ? 5 : 4), .pan = 0x80, .voice = 1});
        for (u32 m : {psg2, psg3})
            set_track(m, {.flags = music_flags, .channel = u8(m == psg2 ? 0xA0 : 0xE0)});
        set_ram8(psg3 + trk_algo_noise, 0xE5);
        const u8 special_flags = c.special_plays ? playing | taken : taken;
        set_track(snd_special_fm, {.flags = special_flags, .channel = 4, .pan = 0x40, .voice = 3});
        set_track(snd_special_psg, {.flags = special_flags, .channel = 0xC0});
        const u32 slot = c.fm ? snd_effect_fm2 : snd_effect_psg1 + 2 * snd_track_size;
        track_at(slot, {.channel = c.channel}, {0xF2});
        step(c.fm ? entry::snd_update_fm_track : entry::snd_update_psg_track, slot);

        EXPECT_EQ(chip_writes(), c.writes);
        EXPECT_EQ(ram8(slot + trk_flags), 0);
        EXPECT_EQ(ram8(snd_cur_priority), 0);
        EXPECT_EQ(m68k.a[5], slot);
        for (u32 t : {fm5, snd_music_fm4, psg2, psg3, snd_special_fm, snd_special_psg}) {
            SCOPED_TRACE(t);
            const u8 before =
                (t == snd_special_fm || t == snd_special_psg) ? special_flags : music_flags;
            const u8 handed = static_cast<u8>((before & ~taken) | resting);
            EXPECT_EQ(ram8(t + trk_flags), t == c.receiver ? handed : before);
        }
    }
}

// Stop special: the special FM track ends and keys off; music FM 4 gets its channel back
// unless effect FM 2 plays on it.
TEST_F(SoundTracks, StopSpecialHandsFmFourBack) {
    for (bool effect_plays : {false, true}) {
        SCOPED_TRACE(effect_plays);
        tracks_reset();
        set_voice_algo(rom_music_voices, 2, 0x2C);
        set_ram8(snd_update_mode, snd_mode_special);
        set_track(snd_music_fm4, {.flags = playing | taken, .channel = 4, .pan = 0xC0, .voice = 2});
        set_track(snd_effect_fm2, {.flags = u8(effect_plays ? playing : 0), .channel = 4});
        track_at(snd_special_fm, {.channel = 4}, {0xEE});
        step(entry::snd_update_fm_track, snd_special_fm);
        EXPECT_EQ(chip_writes(), effect_plays
                                     ? ym1(0x28, 0x04)
                                     : cat({ym1(0x28, 0x04), voice_writes(4, 0x2C, 0xC0)}));
        EXPECT_EQ(ram8(snd_special_fm + trk_flags), 0);
        EXPECT_EQ(ram8(snd_music_fm4 + trk_flags),
                  effect_plays ? playing | taken : playing | resting);
        EXPECT_EQ(m68k.a[5], snd_special_fm);
    }
}

// Read by the DAC track, a stop sends no key-off and returns past the frame update: no
// other track is stepped and the bus stays requested until the next pass ends.
TEST_F(SoundTracks, StopReadByTheDacTrackEndsThePass) {
    track_at(snd_music_dac, {.channel = 6}, {0xF2});
    set_track(snd_music_fm1, {.channel = 0});
    set_ram8(snd_music_fm1 + trk_dur_left, 3);
    frame();
    EXPECT_EQ(ram8(snd_music_dac + trk_flags), 0);
    EXPECT_EQ(ram8(snd_music_fm1 + trk_dur_left), 3);
    EXPECT_TRUE(chip_writes().empty());
    EXPECT_EQ(busreq_writes(), std::vector<BusOp>{bus_request()});
    EXPECT_TRUE(z80_bus_held());
    frame();
    EXPECT_EQ(ram8(snd_music_fm1 + trk_dur_left), 2);
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_request(), bus_release()}));
}

// A saved song in snd_backup: FM 1 playing (voice 1), FM 2 playing on a taken channel,
// FM 3 silent, PSG 1 playing, saved outside a fade-in; the tracks' data at rom_data + $100.
void set_saved_song() {
    const u32 saved = snd_backup - snd_state;
    set_ram32(snd_music_voices + saved, rom_music_voices);
    set_ram8(snd_next_id + saved, snd_next_id_none);
    set_ram8(snd_music_dac + saved + trk_flags, playing);
    auto saved_track = [&](u32 slot, u8 flags, u8 channel, u8 volume) {
        set_ram8(slot + saved + trk_flags, flags);
        set_ram8(slot + saved + trk_channel, channel);
        set_ram8(slot + saved + trk_volume, volume);
        set_ram8(slot + saved + trk_pan, 0xC0);
        set_ram8(slot + saved + trk_voice, 1);
        set_ram8(slot + saved + trk_dur_left, 9);
        set_ram32(slot + saved + trk_data_ptr, rom_data + 0x100);
    };
    saved_track(snd_music_fm1, playing, 0, 2);
    saved_track(snd_music_fm1 + snd_track_size, playing | taken, 1, 3);
    saved_track(snd_music_fm1 + 2 * snd_track_size, 0, 2, 4);
    saved_track(snd_music_psg1, playing, 0x80, 1);
    set_voice_algo(rom_music_voices, 1, 0x3A);
}

// After a restore: the saved tracks back, $28 steps quieter, FM 1's voice re-sent, PSG 1
// silenced, the DAC track held, a fade-in started, the bus released, and nothing else
// stepped in that pass.
void expect_restored() {
    EXPECT_EQ(chip_writes(), cat({voice_writes(0, 0x3A, 0xC0), {{chip_port_psg, 0x9F}}}));
    const u32 fm2 = snd_music_fm1 + snd_track_size, fm3 = fm2 + snd_track_size;
    EXPECT_EQ(ram8(snd_music_fm1 + trk_flags), playing | resting);
    EXPECT_EQ(ram8(snd_music_fm1 + trk_volume), 2 + 0x28);
    EXPECT_EQ(ram8(fm2 + trk_flags), playing | taken | resting);
    EXPECT_EQ(ram8(fm2 + trk_volume), 3 + 0x28);
    EXPECT_EQ(ram8(fm3 + trk_flags), 0);
    EXPECT_EQ(ram8(fm3 + trk_volume), 4);
    EXPECT_EQ(ram8(snd_music_psg1 + trk_flags), playing | resting);
    EXPECT_EQ(ram8(snd_music_psg1 + trk_volume), 1 + 0x28);
    EXPECT_EQ(ram8(snd_music_dac + trk_flags), playing | taken);
    EXPECT_EQ(ram8(snd_music_fm1 + trk_dur_left), 9);   // not stepped in this pass
    EXPECT_EQ(ram8(snd_effect_fm1 + trk_dur_left), 5);
    EXPECT_EQ(ram8(snd_fade_in), 0x80);
    EXPECT_EQ(ram8(snd_fade_in_count), 0x28);
    EXPECT_EQ(ram8(snd_music_saved), 0);
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));
    EXPECT_FALSE(z80_bus_held());
}

// Restore music read by the DAC track: the saved song comes back and the pass ends.
TEST_F(SoundTracks, RestoreMusicFromTheDacTrack) {
    set_saved_song();
    set_ram8(snd_music_saved, 0x80);
    track_at(snd_music_dac, {.channel = 6}, {0xE4});
    set_track(snd_effect_fm1, {.channel = 4});
    set_ram8(snd_effect_fm1 + trk_dur_left, 5);
    frame();
    expect_restored();
}

// Read by an FM track the pass ends there too, rather than running the frame update's
// track loop on with the count the restore leaves.
TEST_F(SoundTracks, RestoreMusicFromAnFmTrackEndsThePass) {
    set_saved_song();
    set_ram8(snd_music_saved, 0x80);
    track_at(snd_music_fm1, {.channel = 0}, {0xE4});
    set_track(snd_effect_fm1, {.channel = 4});
    set_ram8(snd_effect_fm1 + trk_dur_left, 5);
    frame();
    expect_restored();
    EXPECT_TRUE(recorder.calls.empty());
}

// D6 = $28 - the saved fade-in count: a song saved during a fade-in comes back at the
// attenuation it had reached.
TEST_F(SoundTracks, RestoreMusicAddsWhatTheSavedFadeInLeft) {
    set_saved_song();
    set_ram8(snd_fade_in_count + (snd_backup - snd_state), 0x20);
    track_at(snd_music_dac, {.channel = 6}, {0xE4});
    frame();
    EXPECT_EQ(ram8(snd_music_fm1 + trk_volume), 2 + 8);
    EXPECT_EQ(ram8(snd_music_psg1 + trk_volume), 1 + 8);
    EXPECT_EQ(ram8(snd_fade_in_count), 0x28);
}

}   // namespace

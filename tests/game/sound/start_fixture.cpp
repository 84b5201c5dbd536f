// start_fixture.cpp — the fixture of the starters', stops' and fades' tests.
#include "start_fixture.h"

#include "dispatch.h"
#include "game_spec.h"
#include "stand_in.h"

using namespace sound_test;

// The neighbours are recorded stand-ins.
GAME_STAND_IN(snd_update_dac_track, record_call)
GAME_STAND_IN(snd_update_fm_track, record_call)
GAME_STAND_IN(snd_update_psg_track, record_call)
GAME_STAND_IN(snd_psg_write_volume, record_call)
GAME_STAND_IN(snd_psg_note_off, record_call)
GAME_STAND_IN(snd_psg_silence_channel, record_call)
GAME_STAND_IN(snd_psg_silence_all, record_call)

namespace sound_test {

std::vector<u32> neighbour_addrs() {
    return {entry::snd_update_dac_track.addr, entry::snd_update_fm_track.addr,
            entry::snd_update_psg_track.addr, entry::snd_psg_write_volume.addr,
            entry::snd_psg_note_off.addr,     entry::snd_psg_silence_channel.addr,
            entry::snd_psg_silence_all.addr};
}

void set_channel_tables() {
    set_rom_bytes(snd_fm_channel_table, fm_channels);
    set_rom_bytes(snd_psg_channel_table, psg_channels);
    // FM channels sit at code - 2 and PSG channels at code >> 5: channel 4 is entry 2 (0xFFF100),
    // $C0 is entry 6 (0xFFF1F0). Entry 1 repeats entry 0, and $E0 shares the record of $C0.
    const u32 music[] = {0xFFF0D0, 0xFFF0D0, 0xFFF100, 0xFFF130,
                         0xFFF190, 0xFFF1C0, 0xFFF1F0, 0xFFF1F0};
    // Indexed the same way, so channel 4 gives 0xFFF250 here.
    const u32 effect[] = {0xFFF220, 0xFFF220, 0xFFF250, 0xFFF280,
                          0xFFF2B0, 0xFFF2E0, 0xFFF310, 0xFFF310};
    for (u32 i = 0; i < 8; ++i) {
        set_rom32(snd_music_track_by_channel + 4 * i, music[i]);
        set_rom32(snd_effect_track_by_channel + 4 * i, effect[i]);
    }
}

// Ids count from $81 without a range check: $83 puts its pointer at 0x061008 and its fast tempo at
// 0x061102.
void set_song(u32 id, u32 at, const Song& s, u8 fast_tempo) {
    set_rom32(rom_music_table + 4 * (id - 0x81), at);
    set_rom8(rom_fast_tempos + (id - 0x81), fast_tempo);
    set_rom16(at, s.voices);
    set_rom_bytes(at + 2, {u32(s.fm.size()), u32(s.psg.size()), s.tick_scale, s.tempo});
    // FM entries take 4 bytes and PSG entries 6, FM first. With two FM tracks the PSG entries
    // begin at at + 14.
    u32 p = at + 6;
    for (const SongTrack& t : s.fm) {
        set_rom16(p, t.data);
        set_rom_bytes(p + 2, {t.transpose, t.volume});
        p += 4;
    }
    for (const SongTrack& t : s.psg) {
        set_rom16(p, t.data);
        // 0xEE fills a byte that SongTrack has no field for, keeping the envelope at offset 5.
        set_rom_bytes(p + 2, {t.transpose, t.volume, 0xEE, t.envelope});
        p += 6;
    }
}

namespace {

// Unlike a song's, these entries are 6 bytes for FM and PSG alike, so three tracks make a header
// of 4 + 18 = 22 bytes.
void set_effect_header(u32 at, const Effect& e) {
    set_rom16(at, e.voices);
    set_rom_bytes(at + 2, {e.tick_scale, u32(e.tracks.size())});
    u32 p = at + 4;
    for (const EffectTrack& t : e.tracks) {
        set_rom_bytes(p, {t.flags, t.channel});
        set_rom16(p + 2, t.data);
        set_rom_bytes(p + 4, {t.transpose, t.volume});
        p += 6;
    }
}

}   // namespace

// The last id, $CF, uses the long at 0x0612BC, below the special table at 0x061300.
void set_effect(u32 id, u32 at, const Effect& e) {
    set_rom32(rom_effect_table + 4 * (id - 0xA0), at);
    set_effect_header(at, e);
}

void set_special(u32 id, u32 at, const Effect& e) {
    set_rom32(rom_special_table + 4 * (id - 0xD0), at);
    set_effect_header(at, e);
}

std::vector<u8> track_bytes(u32 slot) {
    std::vector<u8> out;
    for (u32 i = 0; i < snd_track_size; ++i) out.push_back(ram8(slot + i));
    return out;
}

// Filling a slot with a nonzero value before a start shows whether the start clears the bytes it
// does not set.
void fill_track(u32 slot, u8 value) {
    for (u32 i = 0; i < snd_track_size; ++i) set_ram8(slot + i, value);
}

ChipOuts fm_silence_writes() {
    ChipOuts out;
    // All six key-offs go through part I, since register $28 takes the channel code as its value.
    for (u8 ch : {2, 6, 1, 5, 0, 4}) out = cat({out, ym1(0x28, ch)});
    // op is the channel within a part and slot the operator's register base. Each register is
    // written in part I, then part II: 12 + 48 = 60 port writes in all.
    for (u8 op = 0; op < 3; ++op)
        for (u8 slot : {0x40, 0x44, 0x48, 0x4C})
            out = cat({out, ym1(u8(slot + op), 0x7F), ym2(u8(slot + op), 0x7F)});
    return out;
}

}   // namespace sound_test

// Tests also call this between cases without a TearDown, so it must rebuild the whole state by
// itself.
void SoundStart::SetUp() {
    sound_test::reset();
    // reset() put recorder stubs in place of the starts and stops tested here, so the table is
    // emptied before the real rows go in.
    dispatch_clear_table();
    static const DispatchEntry own[] = {GAME_ROWS(SOUND_FRAME_ROUTINES)
                                            GAME_ROWS(SOUND_FM_OUTPUT_ROUTINES)};
    dispatch_add_list(own);
    dispatch_add_list(sound_start_rows);
    std::vector<DispatchEntry> stubs;
    for (u32 a : neighbour_addrs()) stubs.push_back({a, 0, recorder_row<record_call>});
    dispatch_add_list(stubs.data(), stubs.size());
    // These pointers must follow reset(), which clears the ROM image.
    set_rom32(snd_music_table, rom_music_table);
    set_rom32(snd_fast_tempo_table, rom_fast_tempos);
    set_rom32(snd_effect_table, rom_effect_table);
    set_rom32(snd_special_table, rom_special_table);
    set_channel_tables();
}

// This class derives from the gtest base and not from Sound, so it repeats that clean-up.
void SoundStart::TearDown() {
    sound_test::recorder.hook = nullptr;
    sound_test::scripted_reads.clear();
    game_spec_set(nullptr);
}

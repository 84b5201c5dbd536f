// tracks_fixture.cpp — the fixture of the track steps' and track commands' tests.
#include "tracks_fixture.h"

#include "dispatch.h"
#include "game_spec.h"
#include "sound/sound_start.h"

namespace tracks_test {

void tracks_reset() {
    reset();
    // The driver's rows, this time with the track steps translated, and stubs for the
    // song and effect starts, stops and fades.
    dispatch_clear_table();
    dispatch_add_list(sound_rows);
    dispatch_add_list(sound_tracks_rows);
#define TRKTEST_STUB_ROW(addr, name) {addr, 0, recorder_row<record_call>},
#define TRKTEST_STUB_ALSO(addr, name, body)
    static const DispatchEntry neighbours[] = {
        SOUND_SONG_START_ROUTINES(TRKTEST_STUB_ROW, TRKTEST_STUB_ALSO)
            SOUND_EFFECT_ROUTINES(TRKTEST_STUB_ROW, TRKTEST_STUB_ALSO)
                SOUND_STOP_FADE_ROUTINES(TRKTEST_STUB_ROW, TRKTEST_STUB_ALSO)};
#undef TRKTEST_STUB_ROW
#undef TRKTEST_STUB_ALSO
    dispatch_add_list(neighbours);

    for (u32 i = 0; i < 96; ++i) set_rom16(snd_fm_freq_table + 2 * i, fm_freq(i));
    for (u32 i = 0; i < 70; ++i) set_rom16(snd_psg_freq_table + 2 * i, psg_divider(i));
    set_rom32(snd_psg_envelope_table, rom_envelopes);
    set_op_register_list();
    set_ram32(snd_music_voices, rom_music_voices);
    set_ram32(snd_special_voices, rom_special_voices);
    set_ram8(snd_tempo_count, 0x10);
}

void track_at(u32 slot, const Track& t, std::initializer_list<u32> data, u32 at) {
    set_track(slot, t);
    set_rom_bytes(at, data);
    set_ram32(slot + trk_data_ptr, at);
    set_ram8(slot + trk_dur_left, 1);
    set_ram8(slot + trk_tick_scale, 1);
    set_ram8(slot + trk_call_sp, trk_call_stack_top);
}

void step(kit::Routine update, u32 slot) {
    m68k.a[5] = slot;
    call(update);
}

void set_envelope(u32 n, std::initializer_list<u32> bytes) {
    const u32 at = rom_envelopes + 0x100 + n * 0x20;
    set_rom32(rom_envelopes + (n - 1) * 4, at);
    set_rom_bytes(at, bytes);
}

void set_voice_algo(u32 table, u32 v, u8 algo) {
    for (u32 i = 0; i < fm_voice_size; ++i) set_rom8(table + fm_voice_size * v + i, 0);
    set_rom8(table + fm_voice_size * v, algo);
}

ChipOuts voice_writes(u8 channel, u8 algo, u8 pan) {
    ChipOuts out = ym_channel(channel, ym_algorithm_register, algo);
    for (u8 reg : op_register_list()) {
        const ChipOuts w = ym_channel(channel, reg, 0);
        out.insert(out.end(), w.begin(), w.end());
    }
    const ChipOuts p = ym_channel(channel, ym_pan_register, pan);
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::optional<u16> written_freq(const ChipOuts& writes, u8 channel) {
    const ChipOuts hi = ym_channel(channel, ym_freq_high_register, 0);
    const ChipOuts lo = ym_channel(channel, ym_freq_low_register, 0);
    for (std::size_t i = 0; i + 3 < writes.size(); ++i) {
        if (writes[i] == hi[0] && writes[i + 1].port == hi[1].port && writes[i + 2] == lo[0] &&
            writes[i + 3].port == lo[1].port)
            return static_cast<u16>(writes[i + 1].value << 8 | writes[i + 3].value);
    }
    return std::nullopt;
}

}   // namespace tracks_test

void SoundTracks::TearDown() {
    sound_test::recorder.hook = nullptr;
    sound_test::scripted_reads.clear();
    game_spec_set(nullptr);
}

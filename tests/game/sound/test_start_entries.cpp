// The entries of the song and effect starts, the stops, the fades and the tempo in the
// game's dispatch table: each resolves to its own body at its 68000 address.
#include <gtest/gtest.h>

#include <cstdint>

#include "dispatch.h"
#include "game.h"
#include "sound/sound_start.h"

namespace {

using u32 = std::uint32_t;

TEST(SoundStartEntries, EveryEntryResolvesToItsBody) {
    // A plain TEST has no fixture to prepare the table, so the body empties and fills it itself,
    // in this order.
    dispatch_clear_table();
    game_register_dispatch();
    // A new row needs the entry, its address as a literal and the expected body; the loop then
    // checks the three against each other and the table.
    struct Row {
        kit::Routine entry;
        u32 addr;
        NativeRoutine body;
    } rows[] = {
        {entry::snd_play_music, 0x071FD2, snd_play_music},
        {entry::snd_play_effect, 0x0721C6, snd_play_effect},
        {entry::snd_play_special_effect, 0x07230C, snd_play_special_effect},
        {entry::snd_stop_effects, 0x0723E0, snd_stop_effects},
        {entry::snd_stop_special_effects, 0x07247C, snd_stop_special_effects},
        {entry::snd_fade_out_start, 0x0724E6, snd_fade_out_start},
        {entry::snd_fade_out_step, 0x072504, snd_fade_out_step},
        {entry::snd_fm_silence_all, 0x07256A, snd_fm_silence_all},
        {entry::snd_stop_all, 0x07259E, snd_stop_all},
        {entry::snd_reset_keep_state, 0x0725CA, snd_reset_keep_state},
        {entry::snd_tempo_step, 0x07260C, snd_tempo_step},
        {entry::snd_tempo_fast, 0x072624, snd_tempo_fast},
        {entry::snd_tempo_normal, 0x072652, snd_tempo_normal},
        {entry::snd_fade_in_step, 0x07267C, snd_fade_in_step},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.addr);
        // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row. An
        // ASSERT would leave the body at once and skip the clear at the end.
        EXPECT_EQ(r.entry.addr, r.addr);
        EXPECT_EQ(r.entry.fn, r.body);
        EXPECT_EQ(dispatch_lookup(r.addr), r.body);
    }
    // Leaves no entries behind for later tests in the same process.
    dispatch_clear_table();
}

}   // namespace

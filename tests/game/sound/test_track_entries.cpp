// The track steps' and track commands' entries in the game's dispatch table: each named
// address resolves to its body, the PSG copy of snd_set_rest and the pan command's later
// entries among them, and every branch of the command table has a row.
#include <gtest/gtest.h>

#include <cstdint>

#include "dispatch.h"
#include "game.h"
#include "sound/tracks.h"

namespace {

using u32 = std::uint32_t;

// Each test starts from a cleared table that game_register_dispatch then fills, so a lookup passes
// on the game's own registration and not on rows left by an earlier test.
class SoundTrackEntries : public ::testing::Test {
  protected:
    void SetUp() override {
        dispatch_clear_table();
        game_register_dispatch();
    }
    // Clearing again keeps these rows from reaching whatever test runs next in the same process.
    void TearDown() override { dispatch_clear_table(); }
};

// The addresses are written out as numbers, so a changed address constant shows up here as a
// failed lookup. Two rows may share a body: $071E4A and $072920 both expect snd_set_rest.
TEST_F(SoundTrackEntries, NamedEntriesResolveToTheirBodies) {
    struct Row {
        u32 addr;
        NativeRoutine body;
    } rows[] = {
        {0x071C4E, snd_update_dac_track},  {0x071CCA, snd_update_fm_track},
        {0x071CEC, snd_fetch_note},        {0x071D22, snd_fm_set_note},
        {0x071D40, snd_set_duration},      {0x071D58, snd_fm_rest},
        {0x071D60, snd_note_finish},       {0x071D9E, snd_gate_step},
        {0x071DC6, snd_mod_step},          {0x071E18, snd_fm_note_freq},
        {0x071E24, snd_fm_freq_out},       {0x071E4A, snd_set_rest},
        {0x072920, snd_set_rest},          {0x072850, snd_update_psg_track},
        {0x072878, snd_psg_fetch_note},    {0x0728AC, snd_psg_set_note},
        {0x0728DC, snd_psg_note_freq},     {0x0728E2, snd_psg_write_freq},
        {0x072926, snd_psg_envelope_step}, {0x07292E, snd_psg_update_volume},
        {0x07296A, snd_psg_write_volume},  {0x07297C, snd_psg_write_volume_byte},
        {0x07298C, snd_psg_volume_tied},   {0x07299A, snd_psg_envelope_hold},
        {0x0729A0, snd_psg_note_off},      {0x0729A6, snd_psg_silence_channel},
        {0x0729B6, snd_psg_silence_all},   {0x072A5A, snd_track_command},
        {0x072ACC, trk_cmd_pan},           {0x072AD4, trk_cmd_pan_fm},
        {0x072AD8, trk_cmd_pan_write},     {0x072B14, trk_cmd_restore_music},
        {0x072BF4, trk_cmd_stop_special},  {0x072D58, trk_cmd_stop},
        {0x072E64, trk_cmd_fast_release},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong row.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.addr);
        EXPECT_EQ(dispatch_lookup(r.addr), r.body);
    }
}

TEST_F(SoundTrackEntries, EveryCommandByteHasABranchRow) {
    for (u32 i = 0; i < trk_command_count; ++i) {
        SCOPED_TRACE(i);
        // Row i lies i branch sizes past the table's start. Only presence is checked, not which
        // body the row leads to.
        EXPECT_NE(dispatch_lookup(snd_command_table + trk_command_branch_size * i), nullptr);
    }
    // The pan command's body begins right where the table ends. This ties the count to the layout:
    // a count one too small would let the loop above pass while skipping the last branch, but here
    // the sum would fall one branch size short.
    EXPECT_EQ(snd_command_table + trk_command_branch_size * trk_command_count,
              entry::trk_cmd_pan.addr);
}

}   // namespace

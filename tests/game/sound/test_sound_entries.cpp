// The sound driver's entries in the game's dispatch table: every entry of the frame
// update, the requests (the branch table's five branches among them) and the FM output
// resolves to its own body at its 68000 address.
#include <gtest/gtest.h>

#include <cstdint>

#include "dispatch.h"
#include "game.h"
#include "sound/sound.h"
#include "system/startup.h"

namespace {

using u32 = std::uint32_t;

// The dispatch table is reached through free functions and no object is passed, so it outlives a
// single test. The fixture brackets each test with a clear on both sides.
class SoundEntries : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clearing comes before registering, so a lookup below can succeed only through what the
        // game itself registers, not through entries left by an earlier test.
        dispatch_clear_table();
        game_register_dispatch();
    }
    void TearDown() override { dispatch_clear_table(); }
};

TEST_F(SoundEntries, EveryEntryResolvesToItsBody) {
    // The address is written out a second time beside the entry constant, so a constant that
    // changes its address fails here. Two rows share the body game_shared_rts, at $072714 and
    // $072CAA; only the address tells them apart.
    struct Row {
        kit::Routine entry;
        u32 addr;
        NativeRoutine body;
    } rows[] = {
        {entry::snd_update_frame, 0x071B4C, snd_update_frame},
        {entry::snd_release_z80_bus, 0x071C44, snd_release_z80_bus},
        {entry::snd_pause_resume, 0x071E50, snd_pause_resume},
        {entry::snd_process_queue, 0x071F02, snd_process_queue},
        {entry::snd_play_request, 0x071F4C, snd_play_request},
        {entry::snd_request_dispatch, 0x071F8E, snd_request_dispatch},
        {entry::sndreq_fade_out, 0x071F98, sndreq_fade_out},
        {entry::sndreq_sample, 0x071F9C, sndreq_sample},
        {entry::sndreq_tempo_fast, 0x071FA0, sndreq_tempo_fast},
        {entry::sndreq_tempo_normal, 0x071FA4, sndreq_tempo_normal},
        {entry::sndreq_stop, 0x071FA8, sndreq_stop},
        {entry::snd_cmd_dac_sample, 0x071FAC, snd_cmd_dac_sample},
        {entry::snd_fm_key_on, 0x0726E2, snd_fm_key_on},
        {entry::snd_fm_note_off, 0x0726FE, snd_fm_note_off},
        {entry::snd_fm_key_off, 0x07270A, snd_fm_key_off},
        {entry::snd_fm_write_unless_taken, 0x072716, snd_fm_write_unless_taken},
        {entry::snd_fm_write_channel, 0x072722, snd_fm_write_channel},
        {entry::snd_ym_write_part1, 0x07272E, snd_ym_write_part1},
        {entry::snd_fm_write_part2_channel, 0x07275A, snd_fm_write_part2_channel},
        {entry::snd_ym_write_part2, 0x072764, snd_ym_write_part2},
        {entry::snd_load_fm_voice, 0x072C4E, snd_load_fm_voice},
        {entry::snd_send_fm_volume, 0x072CB4, snd_send_fm_volume},
        // The returns that other routines branch to.
        {entry::game_shared_rts_072714, 0x072714, game_shared_rts},
        {entry::game_shared_rts_072CAA, 0x072CAA, game_shared_rts},
    };
    for (const Row& r : rows) {
        // Names the failing row by its address in hex without a prefix: the first row reads 71b4c.
        SCOPED_TRACE(testing::Message() << std::hex << r.addr);
        EXPECT_EQ(r.entry.addr, r.addr);
        EXPECT_EQ(r.entry.fn, r.body);
        // The lookup takes the literal address, not the constant's, so the table is checked
        // independently of the entry's own fields.
        EXPECT_EQ(dispatch_lookup(r.addr), r.body);
    }
}

}   // namespace

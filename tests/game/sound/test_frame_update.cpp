// The sound driver's frame update: the Z80 bus hand-over, the order in which tracks are
// stepped, tempo and fades, the request queue's priority rule, the dispatch of the
// chosen id, request $E1 and the song start ending the pass, pause and resume.
#include <string>
#include <vector>

#include "game_ram.h"
#include "glue.h"
#include "sound_fixture.h"
#include "system/system_ram.h"

using namespace sound_test;

namespace {

using Steps = std::vector<std::pair<u32, u32>>;

constexpr u32 dac = entry::snd_update_dac_track.addr;
constexpr u32 fm = entry::snd_update_fm_track.addr;
constexpr u32 psg = entry::snd_update_psg_track.addr;

// Every track slot, playing, on a plausible channel.
void all_tracks_playing() {
    set_track(snd_music_dac, {.channel = 6});
    const u8 fm_channels[] = {0, 1, 2, 4, 5, 6};
    for (u32 i = 0; i < 6; ++i)
        set_track(snd_music_fm1 + i * snd_track_size, {.channel = fm_channels[i]});
    for (u32 i = 0; i < 3; ++i) {
        set_track(snd_music_psg1 + i * snd_track_size, {.channel = u8(0x80 + 0x20 * i)});
        set_track(snd_effect_fm1 + i * snd_track_size, {.channel = u8(4 + i)});
        set_track(snd_effect_psg1 + i * snd_track_size, {.channel = u8(0x80 + 0x20 * i)});
    }
    set_track(snd_special_fm, {.channel = 5});
    set_track(snd_special_psg, {.channel = 0xC0});
}

}   // namespace

// ---- The pass -----------------------------------------------------------------------------------

namespace {

TEST_F(Sound, PassStepsPlayingTracksInSlotOrderWithTheBusHeld) {
    all_tracks_playing();
    set_ram8(0xFFF0D0, 0);   // music FM 3 not playing
    set_ram8(0xFFF2E0, 0);   // effect PSG 2 not playing
    set_ram8(snd_tempo_count, 5);
    std::vector<u8> dac_flag_at_fm;
    recorder.hook = [&](u32 addr) {
        if (addr == dac) set_ram8(snd_dac_updated, snd_dac_updating);
        if (addr == fm) dac_flag_at_fm.push_back(ram8(snd_dac_updated));
    };
    frame();

    const Steps expected = {
        {dac, 0xFFF040}, {fm, 0xFFF070},  {fm, 0xFFF0A0},  {fm, 0xFFF100},
        {fm, 0xFFF130},  {fm, 0xFFF160},  {psg, 0xFFF190}, {psg, 0xFFF1C0},
        {psg, 0xFFF1F0}, {fm, 0xFFF220},  {fm, 0xFFF250},  {fm, 0xFFF280},
        {psg, 0xFFF2B0}, {psg, 0xFFF310}, {fm, 0xFFF340},  {psg, 0xFFF370},
    };
    EXPECT_EQ(track_steps(), expected);
    const std::vector<u8> modes = {0, 0,    0,    0,    0,    0,    0,    0,
                                   0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40, 0x40};
    for (std::size_t i = 0; i < recorder.calls.size(); ++i) {
        EXPECT_EQ(recorder.calls[i].mode, modes[i]) << i;
        EXPECT_TRUE(recorder.calls[i].bus_held) << i;
    }
    EXPECT_EQ(dac_flag_at_fm, std::vector<u8>(dac_flag_at_fm.size(), 0));
    EXPECT_EQ(ram8(snd_tempo_count), 4);
    EXPECT_EQ(ram8(snd_update_mode), snd_mode_special);
    // One request, the two polls answered at once, one release at the end.
    EXPECT_EQ(bus_ops, (std::vector<BusOp>{bus_request(), rd(port::z80_busreq, 0),
                                           rd(snd_z80_status, 0), bus_release()}));
    EXPECT_FALSE(z80_bus_held());
    EXPECT_TRUE(chip_writes().empty());
}

// While the Z80 reports busy the driver gives the bus back and asks again, as often as it
// takes; a bus not yet granted is polled until it is.
TEST_F(Sound, BusyZ80MakesThePassAskForTheBusAgain) {
    scripted_reads[port::z80_busreq] = {0x01, 0x00, 0x00, 0x01};
    scripted_reads[snd_z80_status] = {0x80, 0xFF};
    frame();
    const std::vector<BusOp> expected = {
        bus_request(),
        rd(port::z80_busreq, 0x01),
        rd(port::z80_busreq, 0x00),
        rd(snd_z80_status, 0x80),
        bus_release(),
        bus_request(),
        rd(port::z80_busreq, 0x00),
        rd(snd_z80_status, 0xFF),
        bus_release(),
        bus_request(),
        rd(port::z80_busreq, 0x01),
        rd(port::z80_busreq, 0x00),
        rd(snd_z80_status, 0x00),
        bus_release(),
    };
    EXPECT_EQ(bus_ops, expected);
}

TEST_F(Sound, TempoAndFadesStepBeforeTheQueue) {
    const u32 tempo = entry::snd_tempo_step.addr;
    const u32 fade_out = entry::snd_fade_out_step.addr;
    const u32 fade_in = entry::snd_fade_in_step.addr;
    struct Case {
        const char* name;
        u8 tempo_count, fade_out_count, fade_in;
        std::vector<u32> calls;
        u8 count_after;
    } cases[] = {
        {"the count runs down", 5, 0, 0, {}, 4},
        {"the count reaches zero", 1, 0, 0, {tempo}, 0},
        {"a count of zero acts as 256", 0, 0, 0, {}, 0xFF},
        {"fade-out steps left", 3, 2, 0, {fade_out}, 2},
        {"fade-in running", 3, 0, 0x80, {fade_in}, 2},
        {"all three in order", 1, 1, 0x80, {tempo, fade_out, fade_in}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set_ram8(snd_tempo_count, c.tempo_count);
        set_ram8(snd_fade_out_count, c.fade_out_count);
        set_ram8(snd_fade_in, c.fade_in);
        set_ram8(snd_queue_a, 0x81);   // the queue comes after them
        set_priority(0x81, 0);
        frame();
        std::vector<u32> want = c.calls;
        want.push_back(entry::snd_play_music.addr);
        EXPECT_EQ(recorder.addrs(), want);
        EXPECT_EQ(ram8(snd_tempo_count), c.count_after);
    }
}

// ---- The request queue ------------------------------------------------------------------------

// The priority table is indexed by id - $81: $A5 is byte $24, $A6 $25, $FF $7E.
TEST_F(Sound, QueueChoosesOneIdByPriority) {
    struct Case {
        const char* name;
        u8 a, b, c;
        u8 priority;                            // snd_cur_priority before
        u8 chosen;                              // snd_next_id before
        std::vector<std::pair<u8, u8>> table;   // (index, priority)
        u8 next_after, priority_after, a_after;
    } cases[] = {
        {"slot A wins, slot B waits in slot A",
         0xA5,
         0xA6,
         0,
         0x00,
         0x80,
         {{0x24, 0x10}, {0x25, 0x70}},
         0xA5,
         0x10,
         0xA6},
        {"below the current priority: dropped, slot B chosen",
         0xA5,
         0xA6,
         0,
         0x20,
         0x80,
         {{0x24, 0x10}, {0x25, 0x30}},
         0xA6,
         0x30,
         0},
        {"a tie with the current priority is accepted",
         0xA5,
         0,
         0,
         0x20,
         0x80,
         {{0x24, 0x20}},
         0xA5,
         0x20,
         0},
        {"priority $80 or more starts but is not kept",
         0x81,
         0,
         0,
         0x20,
         0x80,
         {{0x00, 0x80}},
         0x81,
         0x20,
         0},
        {"ids below $81 are dropped", 0x80, 0x01, 0xA5, 0x00, 0x80, {}, 0xA5, 0, 0},
        {"of the ids that wait only the last survives",
         0xA5,
         0xA6,
         0xA7,
         0,
         0x80,
         {{0x24, 0x01}},
         0xA5,
         0x01,
         0xA7},
        {"an id already chosen makes every id wait",
         0xA5,
         0x81,
         0,
         0x05,
         0x00,
         {{0x24, 0x7F}, {0x00, 0x7F}},
         0x00,
         0x05,
         0x81},
        {"the last id", 0xFF, 0, 0, 0x40, 0x80, {{0x7E, 0x50}}, 0xFF, 0x50, 0},
        {"a dropped id does not wait", 0xA5, 0, 0, 0x30, 0x80, {{0x24, 0x2F}}, 0x80, 0x30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set_ram8(snd_queue_a, c.a);
        set_ram8(snd_queue_b, c.b);
        set_ram8(snd_queue_c, c.c);
        set_ram8(snd_cur_priority, c.priority);
        set_ram8(snd_next_id, c.chosen);
        for (auto [index, p] : c.table) set_rom8(rom_priorities + index, p);
        call(entry::snd_process_queue);
        EXPECT_EQ(ram8(snd_next_id), c.next_after);
        EXPECT_EQ(ram8(snd_cur_priority), c.priority_after);
        EXPECT_EQ(ram8(snd_queue_a), c.a_after);
        EXPECT_EQ(ram8(snd_queue_b), 0);
        EXPECT_EQ(ram8(snd_queue_c), 0);
    }
}

// Slot C is looked at only when slot A or B holds a request too; the chosen id starts in
// the same pass.
TEST_F(Sound, RequestInSlotCWaitsForSlotAOrB) {
    set_ram8(snd_queue_c, 0xA5);
    set_priority(0xA5, 0x10);
    set_priority(0xA6, 0x10);
    frame();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(ram8(snd_queue_c), 0xA5);

    set_ram8(snd_queue_b, 0xA6);
    frame();
    ASSERT_EQ(recorder.addrs(), std::vector<u32>{entry::snd_play_effect.addr});
    EXPECT_EQ(recorder.calls[0].d7, 0xA6u);
    EXPECT_EQ(ram8(snd_queue_a), 0xA5);   // retried in the next pass
    EXPECT_EQ(ram8(snd_queue_c), 0);
}

// ---- Dispatch of the chosen id ------------------------------------------------------------------

TEST_F(Sound, ChosenIdGoesToItsStarter) {
    struct Case {
        u8 id;
        u32 starter;   // 0: nothing starts
        u32 d7;        // D7 at the starter
        u8 next_after;
    } cases[] = {
        {0x00, entry::snd_stop_all.addr, 0x00, 0x00},   // the zero RAM starts with
        {0x05, 0, 0, 0x05},
        {0x7F, 0, 0, 0x7F},
        {0x81, entry::snd_play_music.addr, 0x81, 0x80},
        {0x9F, entry::snd_play_music.addr, 0x9F, 0x80},
        {0xA0, entry::snd_play_effect.addr, 0xA0, 0x80},
        {0xCF, entry::snd_play_effect.addr, 0xCF, 0x80},
        {0xD0, entry::snd_play_special_effect.addr, 0xD0, 0x80},
        {0xDF, entry::snd_play_special_effect.addr, 0xDF, 0x80},
        {0xE0, entry::snd_fade_out_start.addr, 0x00, 0x80},
        {0xE2, entry::snd_tempo_fast.addr, 0x08, 0x80},
        {0xE3, entry::snd_tempo_normal.addr, 0x0C, 0x80},
        {0xE4, entry::snd_stop_all.addr, 0x10, 0x80},
        {0xE5, 0, 0, 0x80},
        {0xE7, 0, 0, 0x80},
        {0xFF, 0, 0, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id $" << std::hex << int(c.id));
        reset();
        set_ram8(snd_next_id, c.id);
        m68k.d[7] = 0xDEADBEEF;
        call(entry::snd_play_request);
        if (c.starter) {
            ASSERT_EQ(recorder.addrs(), std::vector<u32>{c.starter});
            EXPECT_EQ(recorder.calls[0].d7, c.d7);
        } else {
            EXPECT_TRUE(recorder.calls.empty());
        }
        EXPECT_EQ(ram8(snd_next_id), c.next_after);
    }
}

// ---- Passes that end early ----------------------------------------------------------------------

// Request $E1: sample $88 for the Z80, the bus given back, about 2.2 s of waiting, and
// straight back to the caller: no track is stepped and the bus is not requested again.
TEST_F(Sound, SampleRequestHandsTheBusToTheZ80AndEndsThePass) {
    all_tracks_playing();
    set_ram8(snd_queue_a, 0xE1);
    set_priority(0xE1, 0x7F);
    const u32 cycles_before = glue.frame_cycles;
    frame();
    const u32 cycles = glue.frame_cycles - cycles_before;

    EXPECT_EQ(z80_ram_at(snd_z80_request), snd_sample_request_id);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));
    EXPECT_FALSE(z80_bus_held());
    EXPECT_EQ(ram8(snd_next_id), snd_next_id_none);
    // 18 x 65,536 passes of NOP and DBF (14 cycles), plus the pass around them.
    const u32 wait = 18u * 65536u * 14u;
    EXPECT_GE(cycles, wait);
    EXPECT_LT(cycles, wait + 2000u);

    // The next pass runs in full.
    bus_ops.clear();
    frame();
    EXPECT_EQ(recorder.calls.size(), 18u);
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));
}

// The song start ends the pass without releasing the bus; it stays requested until the
// next pass ends. An effect start returns, and its tracks are stepped in the same pass.
TEST_F(Sound, SongStartEndsThePassWithTheBusHeld) {
    set_track(snd_music_dac, {.channel = 6});
    set_track(snd_effect_fm1, {.channel = 4});
    set_ram8(snd_queue_a, 0x81);
    set_priority(0x81, 0);
    recorder.hook = [](u32 addr) {
        if (addr == entry::snd_play_music.addr) drop_return_address();
    };
    frame();
    EXPECT_EQ(recorder.addrs(), std::vector<u32>{entry::snd_play_music.addr});
    EXPECT_EQ(busreq_writes(), std::vector<BusOp>{bus_request()});
    EXPECT_TRUE(z80_bus_held());

    recorder.calls.clear();
    bus_ops.clear();
    frame();
    EXPECT_EQ(recorder.addrs(), (std::vector<u32>{dac, fm}));
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));

    recorder.calls.clear();
    set_ram8(snd_queue_b, 0xA0);
    set_priority(0xA0, 0);
    frame();
    EXPECT_EQ(recorder.addrs(), (std::vector<u32>{entry::snd_play_effect.addr, dac, fm}));
    EXPECT_FALSE(z80_bus_held());
}

// ---- Pause and resume ---------------------------------------------------------------------------

// A pause request silences the chips once: every FM output off, every operator keyed off,
// the PSG silent; no tempo, queue or track work.
TEST_F(Sound, PauseRequestSilencesTheChips) {
    all_tracks_playing();
    set_ram8(snd_pause_state, 1);
    set_ram8(snd_tempo_count, 1);
    set_ram8(snd_queue_a, 0x81);
    frame();
    const ChipOuts expected =
        cat({ym1(0xB4, 0), ym2(0xB4, 0), ym1(0xB5, 0), ym2(0xB5, 0), ym1(0xB6, 0), ym2(0xB6, 0),
             ym1(0x28, 2), ym1(0x28, 6), ym1(0x28, 1), ym1(0x28, 5), ym1(0x28, 0), ym1(0x28, 4)});
    EXPECT_EQ(chip_writes(), expected);
    EXPECT_EQ(recorder.addrs(), std::vector<u32>{entry::snd_psg_silence_all.addr});
    EXPECT_EQ(ram8(snd_pause_state), snd_paused);
    EXPECT_EQ(ram8(snd_tempo_count), 1);
    EXPECT_EQ(ram8(snd_queue_a), 0x81);
    EXPECT_EQ(busreq_writes(), (std::vector<BusOp>{bus_request(), bus_release()}));
}

TEST_F(Sound, PauseByteSelectsPauseResumeOrNothing) {
    struct Case {
        u8 state;
        bool silences, resumes;
        u8 state_after;
    } cases[] = {
        {0x01, true, false, 2}, {0x7F, true, false, 2}, {0x02, false, false, 2},
        {0x80, false, true, 0}, {0xFF, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state $" << std::hex << int(c.state));
        reset();
        set_track(snd_music_fm1, {.channel = 1, .pan = 0x80});
        set_ram8(snd_pause_state, c.state);
        frame();
        const ChipOuts writes = chip_writes();
        EXPECT_EQ(writes.size(), c.silences ? 24u : c.resumes ? 2u : 0u);
        EXPECT_EQ(recorder.addrs().size(), c.silences ? 1u : 0u);
        EXPECT_EQ(ram8(snd_pause_state), c.state_after);
        EXPECT_FALSE(z80_bus_held());
    }
}

// A resume gives the playing FM tracks whose channel is their own their pan back, music,
// then effects, then the special effect; nothing is keyed on and the PSG tracks are not
// touched. Requests wait for the pass after the resume.
TEST_F(Sound, ResumeRestoresThePanOfOwnChannels) {
    const u8 playing = 1u << trk_bit_playing;
    const u8 taken = playing | 1u << trk_bit_taken;
    const u8 resting = playing | 1u << trk_bit_resting;
    set_track(snd_music_dac, {.channel = 6, .pan = 0xC0});
    set_track(0xFFF070, {.channel = 0, .pan = 0x80});
    set_track(0xFFF0A0, {.flags = taken, .channel = 1, .pan = 0xC0});
    set_track(0xFFF0D0, {.flags = 0, .channel = 2, .pan = 0xC0});
    set_track(0xFFF100, {.channel = 4, .pan = 0x40});
    set_track(0xFFF130, {.flags = resting, .channel = 5, .pan = 0xC7});
    set_track(snd_music_psg1, {.channel = 0x80});
    set_track(0xFFF220, {.channel = 2, .pan = 0xC0});
    set_track(0xFFF250, {.flags = taken, .channel = 5, .pan = 0xC0});
    set_track(snd_special_fm, {.channel = 4, .pan = 0x80});
    set_track(snd_special_psg, {.channel = 0xC0});
    set_ram8(snd_pause_state, 0x80);
    set_ram8(snd_queue_a, 0x81);
    frame();
    const ChipOuts expected = cat({ym2(0xB6, 0xC0), ym1(0xB4, 0x80), ym2(0xB4, 0x40),
                                   ym2(0xB5, 0xC7), ym1(0xB6, 0xC0), ym2(0xB4, 0x80)});
    EXPECT_EQ(chip_writes(), expected);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(ram8(snd_pause_state), 0);
    EXPECT_EQ(ram8(snd_queue_a), 0x81);

    frame();
    EXPECT_EQ(recorder.calls.front().addr, entry::snd_play_music.addr);
}

}   // namespace

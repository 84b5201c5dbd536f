// Pause: scripted pad sequences through sys_pause_check, each paused frame a wait for
// the V-interrupt whose V-blank refreshes the pad bytes.
#include <vector>

#include "core_fixture.h"
#include "game_ram.h"   // vbl, pad1_held, pad1_press, game_mode, ...
#include "glue.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace core_test;

namespace {

struct Pad {
    u8 held;
    u8 press;
};
constexpr u8 start = 0x80, a_btn = 0x40, c_btn = 0x20, b_btn = 0x10;

// WaitForVint replaced: checks the paused frame's request and state, then the pad bytes
// of the next frame from the script (Start once the script has run out).
struct Waits {
    std::vector<Pad> script;
    size_t count = 0;
    u32 bad_request = 0;   // waits without vbl = $10
    u32 not_paused = 0;    // waits with pause_flag or snd_pause_state not 1
    bool ran_out = false;
} waits;

void wait_stub(u32 addr) {
    if (addr != entry::WaitForVint.addr) return;
    if (ram8(vbl) != 0x10) ++waits.bad_request;
    if (ram16(pause_flag) != 1 || ram8(snd_pause_state) != 1) ++waits.not_paused;
    set_ram8(vbl, 0);
    Pad p{start, start};
    if (waits.count < waits.script.size())
        p = waits.script[waits.count];
    else
        waits.ran_out = true;
    ++waits.count;
    set_ram8(pad1_held, p.held);
    set_ram8(pad1_press, p.press);
}

class Pause : public CoreTest {
  protected:
    void SetUp() override {
        core_reset();
        waits = Waits{};
        recorder.hook = wait_stub;
        set_ram8(game_mode, gm_level);
        set_ram8(lives, 3);
    }
};

TEST_F(Pause, ScriptedSequences) {
    struct Case {
        const char* name;
        u8 lives_left;
        bool title_code;
        u16 flag_before;
        Pad frame;                 // the pad bytes of the play frame that calls
        std::vector<Pad> script;   // one entry per paused frame
        size_t paused_frames;
        u16 flag_after;
        u8 snd_after;   // 0: the driver was not asked
        u8 mode_after;
    };
    const Case cases[] = {
        {"no Start: no pause", 3, false, 0, {a_btn, a_btn}, {}, 0, 0, 0, gm_level},
        {"no lives: Start ignored, flag cleared",
         0,
         true,
         1,
         {start, start},
         {},
         0,
         0,
         0,
         gm_level},
        {"Start, then Start",
         3,
         false,
         0,
         {start, start},
         {{0, 0}, {start, 0}, {start, start}},
         3,
         0,
         0x80,
         gm_level},
        {"without the code A, B and C do nothing",
         3,
         false,
         0,
         {start, start},
         {{a_btn, a_btn}, {b_btn, b_btn}, {b_btn, 0}, {c_btn, c_btn}, {start, start}},
         5,
         0,
         0x80,
         gm_level},
        {"code: A quits to the title",
         3,
         true,
         0,
         {start, start},
         {{0, 0}, {a_btn, a_btn}},
         2,
         0,
         0x80,
         gm_title},
        {"code: A before Start in one frame",
         3,
         true,
         0,
         {start, start},
         {{start | a_btn, start | a_btn}},
         1,
         0,
         0x80,
         gm_title},
        {"code: C steps one frame",
         3,
         true,
         0,
         {start, start},
         {{0, 0}, {c_btn, c_btn}},
         2,
         1,
         0x80,
         gm_level},
        {"code: B held steps one frame",
         3,
         true,
         0,
         {start, start},
         {{b_btn, b_btn}},
         1,
         1,
         0x80,
         gm_level},
        {"after a step: paused again before input",
         3,
         true,
         1,
         {0, 0},
         {{b_btn, 0}},
         1,
         1,
         0x80,
         gm_level},
        {"after a step: Start unpauses",
         3,
         true,
         1,
         {start, start},
         {{0, 0}, {start, start}},
         2,
         0,
         0x80,
         gm_level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(lives, c.lives_left);
        set_ram8(title_code_pause, c.title_code);
        set_ram16(pause_flag, c.flag_before);
        set_ram8(pad1_held, c.frame.held);
        set_ram8(pad1_press, c.frame.press);
        waits.script = c.script;
        call_sub(entry::sys_pause_check.addr);
        EXPECT_FALSE(waits.ran_out);
        EXPECT_EQ(waits.count, c.paused_frames);
        EXPECT_EQ(waits.bad_request, 0u);
        EXPECT_EQ(waits.not_paused, 0u);
        EXPECT_EQ(ram16(pause_flag), c.flag_after);
        EXPECT_EQ(ram8(snd_pause_state), c.snd_after);
        EXPECT_EQ(ram8(game_mode), c.mode_after);
    }
}

TEST_F(Pause, BHeldAdvancesOneFramePerCall) {
    set_ram8(title_code_pause, 1);
    set_ram8(pad1_held, start);
    set_ram8(pad1_press, start);
    waits.script.assign(3, Pad{b_btn, 0});
    for (int frame = 0; frame < 3; ++frame) {
        call_sub(entry::sys_pause_check.addr);
        EXPECT_EQ(waits.count, static_cast<size_t>(frame + 1));
        EXPECT_EQ(ram16(pause_flag), 1);
        EXPECT_EQ(ram8(snd_pause_state), 0x80);   // the stepped frame plays with sound
    }
    EXPECT_EQ(waits.not_paused, 0u);
}

TEST_F(Pause, StaysPausedForHoursOfFrames) {
    // 600,000 paused frames (about 2.8 hours) without input, then Start: the paused
    // frames must not count as steps of one dispatch loop (its limit is 1,000,000).
    for (bool code : {false, true}) {
        SCOPED_TRACE(code ? "with the title code" : "without the title code");
        SetUp();
        set_ram8(title_code_pause, code);
        set_ram8(pad1_press, start);
        waits.script.assign(600000, Pad{0, 0});
        call_sub(entry::sys_pause_check.addr);
        EXPECT_EQ(waits.count, 600001u);
        EXPECT_EQ(ram16(pause_flag), 0);
    }
}

TEST_F(Pause, EntriesReachedByAddress) {
    // pause_step_check and pause_start_check keep their own bodies for jumps into them.
    set_ram16(pause_flag, 1);
    set_ram8(snd_pause_state, 1);
    set_ram8(pad1_held, b_btn);
    call_sub(entry::pause_step_check.addr);
    EXPECT_EQ(ram8(snd_pause_state), 0x80);   // frame step
    EXPECT_EQ(waits.count, 0u);

    set_ram8(snd_pause_state, 1);
    set_ram8(pad1_held, 0);
    set_ram8(pad1_press, start);
    call_sub(entry::pause_start_check.addr);
    EXPECT_EQ(ram16(pause_flag), 0);   // resumed
    EXPECT_EQ(ram8(snd_pause_state), 0x80);

    set_ram16(pause_flag, 1);
    set_ram8(snd_pause_state, 1);
    set_ram8(pad1_press, 0);
    waits.script = {{0, 0}, {start, start}};
    call_sub(entry::pause_start_check.addr);   // not Start: back into the paused loop
    EXPECT_EQ(waits.count, 2u);
    EXPECT_EQ(ram16(pause_flag), 0);
}

TEST_F(Pause, SharedReturnReturnsToTheCaller) {
    // The cue steps' bare return is listed with the system services' rows.
    const DispatchEntry services_return[] = {
        {entry::game_shared_rts_0016DA.addr, 0, game_shared_rts}};
    dispatch_add_list(services_return);
    for (u32 a : {entry::game_shared_rts.addr, entry::game_shared_rts_0016DA.addr,
                  entry::game_shared_rts_01C3B6.addr}) {
        const std::uint64_t insns = glue.insn_count;
        const u32 cycles = glue.frame_cycles;
        call_sub(a);
        EXPECT_EQ(glue.insn_count - insns, 2u);   // RTS and the test's call
        EXPECT_EQ(glue.frame_cycles - cycles, 16u);
    }
}

}   // namespace

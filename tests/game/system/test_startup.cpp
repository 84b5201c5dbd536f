// The reset routine and the main loop: the checksum rule, the cold and warm start paths
// on a synthetic image, a boot on the game fiber into the main loop, the checksum-failure
// screen, and the main loop's mode table.
#include <cstring>

#include "bonus_stage/bonus_mode.h"
#include "core_fixture.h"
#include "dispatch.h"
#include "game_ram.h"   // game_mode, gm_title
#include "glue.h"
#include "kit.h"
#include "level/level.h"
#include "m68k_memory.h"
#include "machine.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/screens.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace core_test;

namespace {

// The image's set-up list, as a console image would hold it.
constexpr u8 vdp_regs[24] = {0x04, 0x14, 0x30, 0x3C, 0x07, 0x6C, 0x00, 0x00,
                             0x00, 0x00, 0xFF, 0x00, 0x81, 0x37, 0x00, 0x02,
                             0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80};
constexpr u32 first_vdp_command = 0x40000000;   // VRAM write at 0
constexpr u32 cmd_2f0 = 0x81048F02;             // register 1 = $04, register 15 = 2
constexpr u32 cmd_2f4 = 0xC0000000;             // CRAM write at 0
constexpr u32 cmd_2f8 = 0x40000010;             // VSRAM write at 0
constexpr u8 psg_bytes[4] = {0x9F, 0xBF, 0xDF, 0xFF};
u8 z80_program[38];
u16 image_sum;   // the word sum of the checksummed area

void build_image(u16 checksum_word_delta = 0) {
    set_rom32(0x000000, 0xFFFE00);                       // reset stack pointer
    set_rom32(0x000004, entry::game_reset_entry.addr);   // reset PC
    set_rom16(0x000294, 0x8000);                         // D5: register command base
    set_rom16(0x000296, 0x3FFF);                         // D6: 16384 longs of RAM
    set_rom16(0x000298, 0x0100);                         // D7: register step, Z80 port word
    set_rom32(0x00029A, 0xA00000);                       // A0: Z80 RAM
    set_rom32(0x00029E, 0xA11100);                       // A1: Z80 bus request
    set_rom32(0x0002A2, 0xA11200);                       // A2: Z80 reset
    set_rom32(0x0002A6, 0xC00000);                       // A3: VDP data
    set_rom32(0x0002AA, 0xC00004);                       // A4: VDP control
    for (int i = 0; i < 24; ++i) set_rom8(0x0002AE + i, vdp_regs[i]);
    set_rom32(0x0002C6, first_vdp_command);
    for (int i = 0; i < 38; ++i) {
        z80_program[i] = static_cast<u8>(i == 0 ? 0xF3 : i == 1 ? 0x18 : i == 2 ? 0xFE : 0x40 + i);
        set_rom8(0x0002CA + i, z80_program[i]);
    }
    set_rom32(0x0002F0, cmd_2f0);
    set_rom32(0x0002F4, cmd_2f4);
    set_rom32(0x0002F8, cmd_2f8);
    for (int i = 0; i < 4; ++i) set_rom8(0x0002FC + i, psg_bytes[i]);
    // Checksummed area: $000200 up to $00035F, the rest of the image's code is zero.
    set_rom32(rom_checksum_end, 0x00035F);
    u16 sum = 0;
    for (u32 a = 0x200; a <= 0x35E; a += 2) sum = static_cast<u16>(sum + rom16(a));
    image_sum = sum;
    set_rom16(rom_checksum_word, static_cast<u16>(sum + checksum_word_delta));
}

// The VDP memories and RAM hold leftovers before the start.
void dirty_machine() {
    std::memset(m68k_work_ram, 0xA5, m68k_work_ram_size);
    for (u16& c : machine.vdp.cram) c = 0x0EEE;
    for (u16& v : machine.vdp.vsram) v = 0x0155;
}

// At the splash stub: the state the boot handed over, then leave the endless main loop
// by returning past it.
struct AtSplash {
    bool reached = false;
    M68kState regs{};
    u32 ret = 0;
} at_splash;

void splash_escape(u32 addr) {
    if (addr != entry::splash_mode.addr) return;
    at_splash.reached = true;
    at_splash.regs = m68k;
    at_splash.ret = ram32(m68k.a[7]);
    kit::add_l(kit::A7, 4, 8);   // ADDQ.L #4,A7: drop the main loop's return address
}

// The port writes of the hardware set-up for the image above.
Events expected_hardware_setup() {
    Events e;
    for (u32 i = 0; i < 24; ++i) e.push_back(ev_w16(0xC00004, 0x8000 + (i << 8) + vdp_regs[i]));
    add_long(e, 0xC00004, first_vdp_command);
    e.push_back(ev_w16(0xC00000, 0));
    e.push_back(ev_w16(0xA11100, 0x0100));
    e.push_back(ev_w16(0xA11200, 0x0100));
    for (u32 i = 0; i < 38; ++i) e.push_back(ev_w8(0xA00000 + i, z80_program[i]));
    e.push_back(ev_w16(0xA11200, 0));
    e.push_back(ev_w16(0xA11100, 0));
    e.push_back(ev_w16(0xA11200, 0x0100));
    add_long(e, 0xC00004, cmd_2f0);
    add_long(e, 0xC00004, cmd_2f4);
    for (int i = 0; i < 32; ++i) add_long(e, 0xC00000, 0);
    add_long(e, 0xC00004, cmd_2f8);
    for (int i = 0; i < 20; ++i) add_long(e, 0xC00000, 0);
    for (u8 b : psg_bytes) e.push_back(ev_w8(0xC00011, b));
    e.push_back(ev_w16(0xA11200, 0));
    return e;
}

class Startup : public CoreTest {
  protected:
    void SetUp() override {
        core_reset({entry::game_checksum_fail_screen
                        .addr});   // the red screen never returns: a stub in its place
        at_splash = AtSplash{};
        recorder.hook = splash_escape;
    }
    static void boot() {
        log_io = true;
        call_by_address(entry::game_reset_entry.addr);
        log_io = false;
    }
    static bool called(u32 addr) {
        for (const Event& e : events)
            if (e == ev_call(addr)) return true;
        return false;
    }
};

TEST_F(Startup, PowerOnBootReachesTheSplashModeWithTheMachineSetUp) {
    build_image();
    dirty_machine();
    boot();

    ASSERT_TRUE(at_splash.reached);
    EXPECT_EQ(events,
              cat({expected_hardware_setup(),
                   {ev_call(entry::sys_vdp_setup.addr), ev_call(entry::snd_load_z80_program.addr),
                    ev_call(entry::sys_pad_init.addr), ev_call(entry::splash_mode.addr)}}));

    // VDP: the registers of the list (1 and 15 again from the command at $0002F0),
    // every colour and vertical-scroll word cleared.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(machine.vdp.regs[i], i == 1 ? 0x04 : vdp_regs[i]) << "register " << i;
    for (u16 c : machine.vdp.cram) EXPECT_EQ(c, 0);
    for (u16 v : machine.vdp.vsram) EXPECT_EQ(v, 0);
    // Z80: the start-up program in its RAM, held in reset, bus released.
    EXPECT_EQ(std::memcmp(machine.bus.z80_ram, z80_program, 38), 0);
    EXPECT_EQ(machine.bus.z80_reset_off, 0);
    EXPECT_EQ(machine.bus.busreq, 0);

    // Registers as start-up leaves them for the first mode routine: zeroed by the
    // hardware set-up, then changed only by the checksum, the clears and the main loop.
    const M68kState& r = at_splash.regs;
    EXPECT_EQ(r.d[0], 0u);          // game_mode & $1C
    EXPECT_EQ(r.d[1], image_sum);   // the checksum
    for (int i = 2; i < 6; ++i) EXPECT_EQ(r.d[i], 0u) << "D" << i;
    EXPECT_EQ(r.d[6], 0xFFFFu);   // the work-area clear's DBF counter ran out
    EXPECT_EQ(r.d[7], 0u);
    EXPECT_EQ(r.a[0], 0x000360u);   // past the last word summed
    EXPECT_EQ(r.a[1], rom_checksum_word);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(r.a[i], 0u) << "A" << i;
    EXPECT_EQ(r.a[6], 0xFFFE00u);
    EXPECT_EQ(r.usp, 0u);
    EXPECT_EQ(r.sr & 0xFF00, 0x2700);
    EXPECT_EQ(r.a[7], 0xFFFDFCu);
    EXPECT_EQ(at_splash.ret, 0x000394u);

    // RAM: the work area clear (but for the main loop's return address), the system area
    // clear but for the console version and the mark.
    for (u32 a = 0xFF0000; a < 0xFFFDFC; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
    for (u32 a = 0xFFFE00; a < 0x1000000; ++a) {
        if (a == console_version || (a >= warm_start_mark && a < warm_start_mark + 4)) continue;
        ASSERT_EQ(ram8(a), 0) << std::hex << a;
    }
    EXPECT_EQ(ram8(console_version), 0x80);   // version register $80 & $C0
    EXPECT_EQ(ram32(warm_start_mark), 0x696E6974u);
    EXPECT_EQ(ram8(game_mode), 0);
}

TEST_F(Startup, StartPaths) {
    struct Case {
        const char* name;
        bool ports_set;    // I/O control registers already set ($40 each)
        bool port3_bit6;   // bit 6 of $A1000D
        bool mark;         // 'init' at $FFFFFC
        bool checksum_ok;
        bool hardware_setup;   // expected
        bool checksum_fail;    // expected: the red screen
        bool system_cleared;   // expected
    };
    const Case cases[] = {
        {"power-on", false, false, false, true, true, false, true},
        {"power-on, bad checksum", false, false, false, false, true, true, false},
        {"ports set, no mark: checksum runs", true, false, false, false, false, true, false},
        {"ports set, no mark: both clears", true, false, false, true, false, false, true},
        {"warm start skips checksum and system clear", true, true, true, false, false, false,
         false},
        {"mark without bit 6: cold path", true, false, true, false, false, true, false},
        {"bit 6 without mark: cold path", true, true, false, false, false, true, false},
        {"bit 6 without mark, good image", true, true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        build_image(c.checksum_ok ? 0 : 1);
        dirty_machine();
        if (c.mark) set_ram32(warm_start_mark, 0x696E6974);
        set_ram8(0xFFFE40, 0x5A);   // any system-area variable (best score, say)
        if (c.ports_set) machine.bus.pad_ctrl[0] = machine.bus.pad_ctrl[1] = 0x40;
        machine.bus.pad_ctrl[2] = c.port3_bit6 ? 0x40 : (c.ports_set ? 0x01 : 0x00);
        boot();

        EXPECT_EQ(called(entry::game_checksum_fail_screen.addr), c.checksum_fail);
        EXPECT_EQ(at_splash.reached, !c.checksum_fail);
        bool hw = false;
        for (const Event& e : events) hw |= e.addr == 0xA11200;
        EXPECT_EQ(hw, c.hardware_setup);
        if (c.checksum_fail) continue;
        EXPECT_EQ(ram8(0xFFFE40), c.system_cleared ? 0 : 0x5A);
        EXPECT_EQ(ram32(warm_start_mark), 0x696E6974u);
        EXPECT_EQ(ram8(console_version), c.system_cleared ? 0x80 : 0xA5);
        // The work area is cleared and the services run in every case.
        for (u32 a = 0xFF0000; a < 0xFFFDFC; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
        EXPECT_TRUE(called(entry::sys_vdp_setup.addr) && called(entry::snd_load_z80_program.addr) &&
                    called(entry::sys_pad_init.addr));
        EXPECT_EQ(ram8(game_mode), 0);
    }
}

TEST_F(Startup, ChecksumRule) {
    struct Case {
        const char* name;
        u32 end;
        u16 words[4];   // at $000200-$000207
        u16 sum;
    };
    const Case cases[] = {
        {"end below $200 sums one word", 0x0001A0, {0x1111, 0x2222, 0x3333, 0x4444}, 0x1111},
        {"odd end stops at end - 1", 0x000205, {0x1111, 0x2222, 0x3333, 0x4444}, 0x6666},
        {"odd end, one word less", 0x000203, {0x1111, 0x2222, 0x3333, 0x4444}, 0x3333},
        {"even end includes the end word", 0x000204, {0x1111, 0x2222, 0x3333, 0x4444}, 0x6666},
        {"even end, all four", 0x000206, {0x1111, 0x2222, 0x3333, 0x4444}, 0xAAAA},
        {"16-bit wrap", 0x000202, {0xFFFF, 0x0002, 0x7777, 0x7777}, 0x0001},
    };
    for (const Case& c : cases) {
        for (int delta : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (delta ? ", header off by one" : ""));
            core_reset({entry::game_clear_system_ram.addr, entry::game_checksum_fail_screen.addr});
            set_rom32(rom_checksum_end, c.end);
            for (int i = 0; i < 4; ++i) set_rom16(0x200 + 2 * i, c.words[i]);
            set_rom16(rom_checksum_word, static_cast<u16>(c.sum + delta));
            call_by_address(entry::game_rom_checksum.addr);
            EXPECT_EQ(m68k.d[1] & 0xFFFF, c.sum);
            EXPECT_EQ(events, Events{ev_call(delta ? entry::game_checksum_fail_screen.addr
                                                   : entry::game_clear_system_ram.addr)});
        }
    }
}

TEST_F(Startup, MainLoopRunsTheRoutineOfGameModeAnd1C) {
    struct Case {
        u8 mode;
        u32 routine;
    };
    const Case cases[] = {
        {0x00, entry::splash_mode.addr},   {0x04, entry::title_mode.addr},
        {0x08, entry::level_mode.addr},    {0x0C, entry::level_mode.addr},
        {0x8C, entry::level_mode.addr},    {0x0D, entry::level_mode.addr},
        {0x0E, entry::level_mode.addr},    {0x10, entry::bonus_mode.addr},
        {0x14, entry::continue_mode.addr}, {0x18, entry::ending_mode.addr},
        {0x1C, entry::credits_mode.addr},  {0x20, entry::splash_mode.addr},
        {0x3C, entry::credits_mode.addr},  {0xF3, entry::bonus_mode.addr},
    };
    static u32 ret_seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game_mode $" << std::hex << int(c.mode));
        core_reset();
        set_ram8(game_mode, c.mode);
        ret_seen = 0;
        recorder.hook = [](u32) {
            ret_seen = ram32(m68k.a[7]);
            kit::add_l(kit::A7, 4, 8);   // leave the endless loop: return past it
        };
        call_by_address(entry::game_main_loop.addr);
        EXPECT_EQ(events, Events{ev_call(c.routine)});
        EXPECT_EQ(ret_seen, 0x000394u);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, c.mode & 0x1Cu);
    }
}

TEST_F(Startup, MainLoopCallsTheCurrentModeAgainAfterEachReturn) {
    core_reset();
    static int calls;
    calls = 0;
    recorder.hook = [](u32) {
        ++calls;
        if (calls == 2) set_ram8(game_mode, gm_title);   // the splash screen ends
        if (calls == 4) kit::add_l(kit::A7, 4, 8);
    };
    call_by_address(entry::game_main_loop.addr);
    EXPECT_EQ(events, (Events{ev_call(entry::splash_mode.addr), ev_call(entry::splash_mode.addr),
                              ev_call(entry::title_mode.addr), ev_call(entry::title_mode.addr)}));
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);
}

// ---- On the game fiber ---------------------------------------------------------------------

PlatformFiber* main_fiber() {
    static PlatformFiber* f = fiber_convert_thread();
    return f;
}

void splash_park(u32 addr) {
    if (addr != entry::splash_mode.addr) return;
    at_splash.reached = true;
    at_splash.regs = m68k;
    at_splash.ret = ram32(m68k.a[7]);
    for (;;) glue_yield_slice("test");
}

// Cold start as the runtime does it: a game fiber at GameSpec.reset_entry, then
// machine frames until `done` or `frames` have run.
template <class Done> int run_fiber(int frames, Done done) {
    glue.main_fiber = main_fiber();
    EXPECT_EQ(glue_create_game_fiber(0), 1);
    int n = 0;
    while (n < frames && !done()) {
        machine_run_frame(nullptr, nullptr);
        glue_end_frame();
        ++n;
    }
    return n;
}

TEST_F(Startup, ColdStartOnTheGameFiberEntersTheMainLoop) {
    core_reset();
    at_splash = AtSplash{};
    build_image();
    dirty_machine();
    recorder.hook = splash_park;
    run_fiber(30, [] { return at_splash.reached; });
    ASSERT_TRUE(at_splash.reached);
    EXPECT_EQ(at_splash.regs.sr & 0xFF00, 0x2700);
    EXPECT_EQ(at_splash.regs.a[7], 0xFFFDFCu);
    EXPECT_EQ(at_splash.ret, 0x000394u);
    EXPECT_EQ(std::memcmp(machine.bus.z80_ram, z80_program, 38), 0);
    EXPECT_EQ(machine.bus.z80_reset_off, 0);
    EXPECT_EQ(ram32(warm_start_mark), 0x696E6974u);
    EXPECT_EQ(ram8(game_mode), 0);
}

TEST_F(Startup, ChecksumFailureTurnsEveryColourRedAndHalts) {
    core_reset();   // the real red screen this time
    build_image(1);
    dirty_machine();
    const int ran = run_fiber(6, [] { return false; });
    EXPECT_EQ(ran, 6);   // the halted game still gives every slice back
    for (u16 c : machine.vdp.cram) EXPECT_EQ(c, 0x000E);
    // The services of game_init never ran: the checksum screen came first.
    EXPECT_EQ(events, Events{ev_call(entry::sys_vdp_setup.addr)});
    EXPECT_NE(ram32(warm_start_mark), 0x696E6974u);
}

}   // namespace

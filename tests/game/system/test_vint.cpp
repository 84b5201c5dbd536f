// The V-interrupt handler, every V-blank routine's port writes in order, the level
// V-blank's hand-over to the H-interrupt, the H-interrupt handler, and the transfers'
// effect on the real VDP.
#include <cstring>

#include "bonus_stage/bonus_background.h"
#include "camera/camera.h"
#include "core_fixture.h"
#include "game_ram.h"   // fcnt, vscroll_fg, zone, game_mode, ...
#include "glue.h"
#include "kit.h"
#include "level/hud.h"
#include "level/level_events.h"   // artanim_update
#include "machine.h"
#include "system/system_ram.h"
#include "system/vint.h"

using namespace core_test;

namespace {

constexpr u32 snd = entry::snd_update_frame.addr;
constexpr u32 test_routine = 0x000A00;   // a recorder stub, reached by a negative offset
constexpr u16 shadow = 0x8A5F;           // hint_reg_shadow of the tests (line $5F)

Events vscroll_write(u32 value) {
    Events e;
    add_long(e, 0xC00004, 0x40000010);
    add_long(e, 0xC00000, value);
    return e;
}

// vint_transfer_common's writes (the pad read is a call in between).
Events common(bool split) {
    return cat({z80_hold(),
                {ev_call(entry::sys_pad_read.addr)},
                split ? dma_palette_alt() : dma_palette(),
                dma_sprites(),
                dma_hscroll(),
                z80_release()});
}

// vint_level's and vint_level_cues' transfers.
Events level_transfers(bool split, bool art) {
    return cat({z80_hold(),
                {ev_call(entry::sys_pad_read.addr)},
                split ? dma_palette_alt() : dma_palette(),
                {ev_w16(0xC00004, shadow)},
                dma_hscroll(),
                dma_sprites(),
                art ? dma_player_art() : Events{},
                z80_release()});
}

Events level_draw() {
    return {ev_call(entry::plane_draw_update.addr), ev_call(entry::artanim_update.addr),
            ev_call(entry::hud_update.addr), ev_call(entry::plc_step_3_tiles.addr)};
}

struct Counters {
    u32 music, exit, b88, fcnt;
};
Counters counters() {
    return {vint_entry_counts.vbla_music_count, vint_entry_counts.vbla_exit_count,
            vint_entry_counts.loc_b88_count, ram32(fcnt)};
}

class Vint : public CoreTest {
  protected:
    void SetUp() override {
        core_reset({}, {test_routine});
        for (u32 i = 0; i <= 0x18; i += 2) rom_vint_entry(i, test_routine);
        set_ram16(hint_reg_shadow, shadow);
        set_ram32(vscroll_fg, 0x01230456);
    }
    static Events vint() {
        events.clear();
        log_io = true;
        serve_vint();
        log_io = false;
        return events;
    }
    static Events hint() {
        events.clear();
        log_io = true;
        serve_hint();
        log_io = false;
        return events;
    }
};

TEST_F(Vint, LagFrameKeepsOnlyTheLevelSplitPaletteAndTheSound) {
    struct Case {
        const char* name;
        u8 mode;
        u8 zone;
        bool split;
        bool palette;
    };
    const Case cases[] = {
        {"level, zone 1", 0x0C, 1, false, true},
        {"level loading, zone 1", 0x8C, 1, false, true},
        {"level, zone 1, split active", 0x0C, 1, true, true},
        {"demo, zone 1", 0x08, 1, false, false},
        {"level, zone 2", 0x0C, 2, false, false},
        {"bonus stage", 0x10, 1, false, false},
        {"title", 0x04, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(game_mode, c.mode);
        set_ram8(zone, c.zone);
        set_ram8(split_active, c.split ? 1 : 0);
        const Counters before = counters();
        const Events got = vint();
        if (c.palette) {
            EXPECT_EQ(got, cat({z80_hold(),
                                c.split ? dma_palette_alt() : dma_palette(),
                                {ev_w16(0xC00004, shadow)},
                                z80_release(),
                                {ev_call(snd)}}));
        } else {
            EXPECT_EQ(got, Events{ev_call(snd)});
        }
        EXPECT_EQ(ram16(hint_pal_request), c.palette ? 1 : 0);
        const Counters after = counters();
        EXPECT_EQ(after.b88, before.b88 + 1);
        EXPECT_EQ(after.music, before.music + 1);
        EXPECT_EQ(after.exit, before.exit + 1);
        EXPECT_EQ(after.fcnt, before.fcnt + 1);
        EXPECT_EQ(ram8(vbl), 0);
    }
}

TEST_F(Vint, RequestSelectsTheRoutineAfterTheVerticalScroll) {
    static u32 d0_seen, request_seen, vbl_seen;
    static const auto hook = [](u32 a) {
        if (a != test_routine) return;
        d0_seen = m68k.d[0] & 0xFFFF;
        request_seen = ram16(hint_pal_request);
        vbl_seen = ram8(vbl);
        set_ram16(vscroll_fg, 0x0777);   // affects the next frame only
    };
    for (u8 request : {0x04, 0x05}) {
        SCOPED_TRACE(testing::Message() << "vbl $" << std::hex << int(request));
        SetUp();
        recorder.hook = hook;
        d0_seen = request_seen = vbl_seen = 0xFFFF;
        set_ram8(vbl, request);
        const Counters before = counters();
        EXPECT_EQ(vint(), cat({vscroll_write(0x01230456), {ev_call(test_routine), ev_call(snd)}}));
        EXPECT_EQ(d0_seen, (test_routine - vint_routine_table) & 0xFFFF);   // its own table offset
        EXPECT_EQ(request_seen, 1u);
        EXPECT_EQ(vbl_seen, 0u);
        const Counters after = counters();
        EXPECT_EQ(after.b88, before.b88);
        EXPECT_EQ(after.music, before.music + 1);
        EXPECT_EQ(after.exit, before.exit + 1);
        EXPECT_EQ(after.fcnt, before.fcnt + 1);
    }
}

TEST_F(Vint, EveryVblankRoutineSendsItsTransfersInOrder) {
    struct Case {
        const char* name;
        u32 routine;
        u8 mode;
        bool split;
        bool art;
        u8 hint_line;
        Events work;      // between the vertical scroll and the sound frame
        int timer_step;   // frame_timer 5 -> 5 - step
        bool art_cleared;
    };
    const Case cases[] = {
        {"transfer_timer", entry::vint_transfer_timer.addr, 0x0C, false, true, 0x60, common(false),
         1, false},
        {"timer_only", entry::vint_timer_only.addr, 0x0C, false, true, 0x60, {}, 1, false},
        {"transfer_bg_cues", entry::vint_transfer_bg_cues.addr, 0x0C, true, false, 0x60,
         cat({common(true),
              {ev_call(entry::plane_draw_bg.addr), ev_call(entry::plc_step_9_tiles.addr)}}),
         1, false},
        {"transfer_only", entry::vint_transfer_only.addr, 0x0C, true, true, 0x60, common(true), 0,
         false},
        {"routine_level: level", entry::vint_routine_level.addr, 0x0C, false, true, 0x60,
         cat({level_transfers(false, true), level_draw()}), 1, true},
        {"routine_level: level loading $90", entry::vint_routine_level.addr, 0x90, true, false,
         0x60, cat({level_transfers(true, false), level_draw()}), 1, false},
        {"routine_level: bonus", entry::vint_routine_level.addr, 0x10, true, true, 0x60,
         cat({z80_hold(),
              {ev_call(entry::sys_pad_read.addr)},
              dma_palette(),
              dma_sprites(),
              dma_hscroll(),
              z80_release(),
              {ev_call(entry::bonus_bg_anim.addr)},
              dma_player_art()}),
         1, true},
        {"level_cues", entry::vint_level_cues.addr, 0x0C, true, true, 0x10,
         cat({level_transfers(true, true),
              {ev_call(entry::plane_draw_update.addr), ev_call(entry::artanim_update.addr),
               ev_call(entry::hud_update.addr), ev_call(entry::plc_step_9_tiles.addr)}}),
         0, true},
        {"transfer_tick", entry::vint_transfer_tick.addr, 0x0C, false, true, 0x60, common(false), 0,
         false},
        {"transfer_hint_cues", entry::vint_transfer_hint_cues.addr, 0x0C, false, false, 0x60,
         cat({common(false), {ev_w16(0xC00004, shadow), ev_call(entry::plc_step_9_tiles.addr)}}), 0,
         false},
        {"transfer_art_timer", entry::vint_transfer_art_timer.addr, 0x0C, true, true, 0x60,
         cat({z80_hold(),
              {ev_call(entry::sys_pad_read.addr)},
              dma_palette(),
              dma_sprites(),
              dma_hscroll(),
              z80_release(),
              dma_player_art()}),
         1, true},
        {"transfer_art_timer, no art", entry::vint_transfer_art_timer.addr, 0x0C, false, false,
         0x60,
         cat({z80_hold(),
              {ev_call(entry::sys_pad_read.addr)},
              dma_palette(),
              dma_sprites(),
              dma_hscroll(),
              z80_release()}),
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rom_vint_entry(0x08, c.routine);
        set_ram8(vbl, 0x08);
        set_ram8(game_mode, c.mode);
        set_ram8(split_active, c.split);
        set_ram8(player_art_pending, c.art);
        set_ram16(hint_reg_shadow, 0x8A00 | c.hint_line);   // hint_line is its low byte
        Events expected = c.work;
        for (Event& e : expected)
            if (e == ev_w16(0xC00004, shadow)) e.value = 0x8A00 | c.hint_line;
        set_ram16(frame_timer, 5);
        EXPECT_EQ(vint(), cat({vscroll_write(0x01230456), expected, {ev_call(snd)}}));
        EXPECT_EQ(ram16(frame_timer), 5 - c.timer_step);
        EXPECT_EQ(ram8(player_art_pending), (c.art && !c.art_cleared) ? 1 : 0);
        EXPECT_EQ(ram8(hint_deferred_frame), 0);
    }
}

TEST_F(Vint, FrameTimerStopsAtZero) {
    rom_vint_entry(0x02, entry::vint_timer_only.addr);
    for (u16 start : {0, 1, 2}) {
        set_ram16(frame_timer, start);
        set_ram8(vbl, 0x02);
        vint();
        EXPECT_EQ(ram16(frame_timer), start ? start - 1 : 0);
    }
}

TEST_F(Vint, TickRoutineWrapsItsCountAndRearmsTheRequest) {
    rom_vint_entry(0x0E, entry::vint_transfer_tick.addr);
    set_ram8(vint_tick_count, 0xFF);
    set_ram8(vbl, 0x0E);
    vint();
    EXPECT_EQ(ram8(vint_tick_count), 0x00);
    EXPECT_EQ(ram8(vbl), 0x0E);
    const Counters before = counters();
    vint();   // not a lag frame
    EXPECT_EQ(counters().b88, before.b88);
    EXPECT_EQ(ram8(vint_tick_count), 0x01);
}

TEST_F(Vint, LevelHandsItsSecondHalfToTheHInterruptAboveLine60) {
    rom_vint_entry(0x08, entry::vint_routine_level.addr);
    set_ram8(game_mode, 0x0C);
    for (u32 i = 0; i < 8; ++i) set_ram32(camera_block + 4 * i, 0x11110000 + i);
    set_ram32(redraw_block, 0x0F0E0D0C);
    set_ram32(redraw_block + 4, 0x0B0A0908);
    for (u32 i = 0; i < 64; ++i)
        set_ram16(pal_alt_current + 2 * i, static_cast<u16>((i * 0x0222) & 0x0EEE));
    set_ram16(hint_reg_shadow, 0x8A5F);
    set_ram16(frame_timer, 3);
    set_ram8(vbl, 0x08);
    const Counters before = counters();
    EXPECT_EQ(vint(), cat({vscroll_write(0x01230456), level_transfers(false, false)}));
    Counters after = counters();
    EXPECT_EQ(after.music, before.music);   // no sound frame in this V-interrupt
    EXPECT_EQ(after.exit, before.exit + 1);
    EXPECT_EQ(after.fcnt, before.fcnt + 1);
    EXPECT_EQ(ram8(hint_deferred_frame), 1);
    EXPECT_EQ(ram16(hint_pal_request), 1);
    EXPECT_EQ(ram16(frame_timer), 3);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram32(camera_snapshot + 4 * i), 0x11110000 + i);
    EXPECT_EQ(ram32(camera_snapshot_redraw), 0x0F0E0D0Cu);
    EXPECT_EQ(ram32(camera_snapshot_redraw + 4), 0x0B0A0908u);

    // The game moves on before the split line; the drawing works from the snapshot.
    set_ram32(camera_block, 0x22220000);
    Events palette;
    add_long(palette, 0xC00004, 0xC0000000);
    for (u32 i = 0; i < 32; ++i) add_long(palette, 0xC00000, ram32(pal_alt_current + 4 * i));
    EXPECT_EQ(hint(), cat({palette, {ev_w16(0xC00004, 0x8ADF)}, level_draw(), {ev_call(snd)}}));
    EXPECT_EQ(ram8(hint_deferred_frame), 0);
    EXPECT_EQ(ram16(hint_pal_request), 0);
    EXPECT_EQ(ram16(frame_timer), 2);
    EXPECT_EQ(ram32(camera_snapshot), 0x11110000u);
    EXPECT_EQ(machine.vdp.regs[10], 0xDF);
    for (u32 i = 0; i < 64; ++i) EXPECT_EQ(machine.vdp.cram[i], ram16(pal_alt_current + 2 * i));

    // Later H-interrupts of the frame change nothing.
    EXPECT_EQ(hint(), Events{});
}

TEST_F(Vint, LevelDrawsAtOnceFromLine60AndTheHInterruptOnlySwitchesPalette) {
    rom_vint_entry(0x08, entry::vint_routine_level.addr);
    set_ram8(game_mode, 0x0C);
    set_ram16(hint_reg_shadow, 0x8A60);
    set_ram8(split_active, 1);   // the H-interrupt does not look at it
    set_ram8(vbl, 0x08);
    const Counters before = counters();
    Events v = vint();
    EXPECT_EQ(counters().music, before.music + 1);
    EXPECT_EQ(ram8(hint_deferred_frame), 0);
    EXPECT_EQ(v.back(), ev_call(snd));
    Events palette;
    add_long(palette, 0xC00004, 0xC0000000);
    for (u32 i = 0; i < 32; ++i) add_long(palette, 0xC00000, ram32(pal_alt_current + 4 * i));
    EXPECT_EQ(hint(), cat({palette, {ev_w16(0xC00004, 0x8ADF)}}));
}

TEST_F(Vint, HInterruptWithoutRequestChangesNothing) {
    set_ram8(hint_deferred_frame, 1);
    EXPECT_EQ(hint(), Events{});
    EXPECT_EQ(ram8(hint_deferred_frame), 1);
}

TEST_F(Vint, HandlersKeepEveryRegister) {
    // Entered directly (not through the service, which restores registers itself), with
    // callees that clobber everything: the handlers' own saves must restore D0-D7/A0-A6.
    recorder.hook = [](u32) {
        for (int i = 0; i < 8; ++i) m68k.d[i] = 0xDEAD0000u + i;
        for (int i = 0; i < 7; ++i) m68k.a[i] = 0xBEEF0000u + i;
    };
    struct Case {
        const char* name;
        u32 entry;
        u8 vbl_value;
        u16 shadow_value;
    };
    const Case cases[] = {
        {"vint, level drawn at once", entry::vint_handler.addr, 0x08, 0x8A60},
        {"vint, level deferred", entry::vint_handler.addr, 0x08, 0x8A5F},
        {"vint, lag frame", entry::vint_handler.addr, 0x00, 0x8A60},
        {"hint, deferred work", entry::hint_handler.addr, 0x00, 0x8A5F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rom_vint_entry(0x08, entry::vint_routine_level.addr);
        set_ram8(game_mode, 0x0C);
        set_ram8(zone, 1);
        set_ram8(vbl, c.vbl_value);
        set_ram16(hint_reg_shadow, c.shadow_value);
        set_ram16(hint_pal_request, 1);
        set_ram8(hint_deferred_frame, 1);
        for (int i = 0; i < 8; ++i) m68k.d[i] = 0x1000u + i;
        for (int i = 0; i < 7; ++i) m68k.a[i] = 0xFF2000u + i;
        m68k.a[7] = 0xFFD000 - 6;   // the exception frame: SR, then the return address
        set_ram16(m68k.a[7], 0x2010);
        set_ram32(m68k.a[7] + 2, 0x00123456);
        run_exception_entry(c.entry);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(m68k.d[i], 0x1000u + i) << "D" << i;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(m68k.a[i], 0xFF2000u + i) << "A" << i;
        EXPECT_EQ(m68k.a[7], 0xFFD000u);
        EXPECT_EQ(m68k.pc, 0x123456u);
        EXPECT_EQ(m68k.sr, 0x2010);
    }
}

TEST_F(Vint, TransfersLandInColourRamAndVram) {
    vdp_write_control(&machine.vdp, 0x8114);   // DMA enabled
    vdp_write_control(&machine.vdp, 0x8F02);   // auto-increment 2
    for (u32 i = 0; i < 64; ++i) {
        set_ram16(pal_current + 2 * i, static_cast<u16>((i * 0x0246) & 0x0EEE));
        set_ram16(pal_alt_current + 2 * i, 0x0E00);
    }
    for (u32 i = 0; i < 0x280; ++i) set_ram8(sprite_attr_buffer + i, static_cast<u8>(i * 3 + 1));
    for (u32 i = 0; i < 0x380; ++i) set_ram8(hscroll_buffer + i, static_cast<u8>(i * 5 + 2));
    for (u32 i = 0; i < 0x2E0; ++i) set_ram8(player_art_buffer + i, static_cast<u8>(i * 7 + 3));
    std::memset(machine.vdp.vram + 0xF000, 0x99, 0x2E0);

    rom_vint_entry(0x04, entry::vint_transfer_art_timer
                             .addr);   // transfer_art_timer: palette, sprites, H-scroll, art
    set_ram8(vbl, 0x04);
    vint();
    for (u32 i = 0; i < 64; ++i) EXPECT_EQ(machine.vdp.cram[i], ram16(pal_current + 2 * i)) << i;
    EXPECT_EQ(
        std::memcmp(machine.vdp.vram + 0xF800, &m68k_work_ram[sprite_attr_buffer & 0xFFFF], 0x280),
        0);
    EXPECT_EQ(
        std::memcmp(machine.vdp.vram + 0xFC00, &m68k_work_ram[hscroll_buffer & 0xFFFF], 0x380), 0);
    EXPECT_EQ(machine.vdp.vram[0xF000], 0x99);   // no art pending: the tiles stay

    set_ram8(player_art_pending, 1);
    set_ram8(vbl, 0x04);
    vint();
    EXPECT_EQ(
        std::memcmp(machine.vdp.vram + 0xF000, &m68k_work_ram[player_art_buffer & 0xFFFF], 0x2E0),
        0);
    EXPECT_EQ(machine.vdp.vram[0xF000 + 0x2E0], 0);   // and not a word more
}

TEST_F(Vint, ConsoleVersionBit6AddsTheDelayLoop) {
    // MOVE.W #$700,D0 (8) and $701 executions of DBF (10 each), on both paths.
    constexpr u32 delay = 8 + 0x701 * 10;
    struct Case {
        const char* name;
        u8 request;
    };
    for (const Case& c : {Case{"routine frame", 0x04}, Case{"lag frame, level of zone 1", 0x00}}) {
        SCOPED_TRACE(c.name);
        u32 cost[2];
        Events seen[2];
        for (int bit6 = 0; bit6 < 2; ++bit6) {
            SetUp();
            rom_vint_entry(0x04, entry::vint_timer_only.addr);
            set_ram8(game_mode, 0x0C);
            set_ram8(zone, 1);
            set_ram8(console_version, bit6 ? 0xC0 : 0x80);
            set_ram8(vbl, c.request);
            const u32 before = glue.frame_cycles;
            seen[bit6] = vint();
            cost[bit6] = glue.frame_cycles - before;
        }
        EXPECT_EQ(cost[1] - cost[0], delay);
        EXPECT_EQ(seen[1], seen[0]);
    }
}

}   // namespace

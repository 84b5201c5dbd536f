// Pads, VDP set-up, screen clear, tile-map copy, sound requests and the Z80 program load.
#include "game_ram.h"   // pad1_held, pad1_press, pad2_held, pad2_press, ...
#include "services_fixture.h"
#include "system/system_ram.h"

namespace {

using namespace services_test;

std::uint16_t vram_w(std::uint32_t a) {
    return static_cast<std::uint16_t>(machine.vdp.vram[a & 0xFFFF] << 8 |
                                      machine.vdp.vram[(a + 1) & 0xFFFF]);
}

// Port bytes read 0 for a pressed button. Held and press bytes over a sequence of reads.
TEST_F(Services, PadReadHeldAndNewlyPressed) {
    call(entry::sys_pad_init);   // sys_pad_init
    EXPECT_EQ(m68k.d[0], 0x40u);
    EXPECT_EQ(machine.bus.pad_ctrl[0], 0x40);
    EXPECT_EQ(machine.bus.pad_ctrl[1], 0x40);
    EXPECT_EQ(machine.bus.pad_ctrl[2], 0x40);
    EXPECT_EQ(machine.bus.busreq, 0);
    struct Step {
        const char* name;
        std::uint16_t pad1, pad2;
        std::uint8_t held1, press1, held2, press2;
    } steps[] = {
        {"nothing", 0, 0, 0x00, 0x00, 0x00, 0x00},
        {"start+right", pad_btn_start | pad_btn_right, 0, 0x88, 0x88, 0, 0},
        {"held on", pad_btn_start | pad_btn_right, pad_btn_a, 0x88, 0x00, 0x40, 0x40},
        {"a added", pad_btn_start | pad_btn_right | pad_btn_a, pad_btn_a | pad_btn_c, 0xC8, 0x40,
         0x60, 0x20},
        {"release", pad_btn_b | pad_btn_up | pad_btn_down, 0, 0x13, 0x13, 0, 0},
        {"all", 0x00FF, 0x00FF, 0xFF, 0xEC, 0xFF, 0xFF},
    };
    for (const Step& s : steps) {
        pad_set_buttons(0, s.pad1);
        pad_set_buttons(1, s.pad2);
        call(entry::sys_pad_read);   // sys_pad_read
        EXPECT_EQ(ram8(pad1_held), s.held1) << s.name;
        EXPECT_EQ(ram8(pad1_press), s.press1) << s.name;
        EXPECT_EQ(ram8(pad2_held), s.held2) << s.name;
        EXPECT_EQ(ram8(pad2_press), s.press2) << s.name;
        EXPECT_EQ(m68k.a[0], 0xFFFFF608u);
        EXPECT_EQ(m68k.a[1], 0xA10005u);
        EXPECT_EQ(m68k.d[0] & 0xFF, s.held2);
        EXPECT_EQ(m68k.d[1] & 0xFF, s.press2);
    }
}

// A release and a press between two reads is not seen as a new press.
TEST_F(Services, PadPressNeedsASeenRelease) {
    pad_set_buttons(0, pad_btn_c);
    call(entry::sys_pad_read);
    EXPECT_EQ(ram8(pad1_press), 0x20);
    pad_set_buttons(0, 0);
    pad_set_buttons(0, pad_btn_c);
    call(entry::sys_pad_read);
    EXPECT_EQ(ram8(pad1_press), 0x00);
    EXPECT_EQ(ram8(pad1_held), 0x20);
}

// The ROM's register table (a fixture with DMA on), CRAM cleared, VRAM filled with 0.
TEST_F(Services, VdpSetupProgramsAndClears) {
    const std::uint16_t regs[19] = {0x8004, 0x8134, 0x8230, 0x8328, 0x8407, 0x857C, 0x8600,
                                    0x8700, 0x8800, 0x8900, 0x8A00, 0x8B00, 0x8C81, 0x8D3F,
                                    0x8E00, 0x8F02, 0x9001, 0x9100, 0x9200};
    for (int i = 0; i < 19; ++i) set_rom16(vdp_init_registers + 2 * i, regs[i]);
    std::memset(machine.vdp.vram, 0x5A, sizeof machine.vdp.vram);
    for (auto& c : machine.vdp.cram) c = 0x0EEE;
    set_ram32(vscroll_fg, 0x12345678);
    set_ram32(hscroll_fg_base, 0x9ABCDEF0);
    m68k.d[1] = 0xCAFEBABE;
    call(entry::sys_vdp_setup);
    EXPECT_EQ(machine.vdp.regs[1], 0x34);
    EXPECT_EQ(machine.vdp.regs[12], 0x81);
    EXPECT_EQ(machine.vdp.regs[15], 2);   // auto-increment 2 at the end
    EXPECT_EQ(ram16(vdp_reg1_shadow), 0x8134);
    EXPECT_EQ(ram16(hint_reg_shadow), 0x8ADF);
    for (auto c : machine.vdp.cram) EXPECT_EQ(c, 0);
    int nonzero = 0;
    for (std::uint32_t a = 0; a < 0xFFFF; ++a) nonzero += machine.vdp.vram[a] != 0;
    EXPECT_EQ(nonzero, 0);
    EXPECT_EQ(ram32(vscroll_fg), 0u);
    EXPECT_EQ(ram32(hscroll_fg_base), 0u);
    EXPECT_EQ(m68k.a[0], 0xC00004u);
    EXPECT_EQ(m68k.a[1], 0xC00000u);
    EXPECT_EQ(m68k.a[2], 0x0012C4u);
    EXPECT_EQ(m68k.a[5], 0xC00004u);
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_EQ(m68k.d[7] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(m68k.d[1], 0xCAFEBABEu);
}

TEST_F(Services, ClearScreenFillsPlanesAndBuffers) {
    machine.vdp.regs[1] = 0x34;   // DMA enabled
    std::memset(machine.vdp.vram, 0x5A, sizeof machine.vdp.vram);
    std::memset(m68k_work_ram, 0x77, m68k_work_ram_size);
    call(entry::sys_clear_screen);
    // Plane A's and plane B's name tables (4 KiB each from $C000 and $E000) are 0;
    // VRAM in front of, between and behind them keeps its contents.
    for (std::uint32_t a = 0xC000; a < 0xCFFF; ++a)
        ASSERT_EQ(machine.vdp.vram[a], 0) << std::hex << a;
    for (std::uint32_t a = 0xE000; a < 0xEFFF; ++a)
        ASSERT_EQ(machine.vdp.vram[a], 0) << std::hex << a;
    for (std::uint32_t a : {0x0000u, 0xBFFEu, 0xD800u, 0xF800u, 0xFFFFu})
        EXPECT_EQ(machine.vdp.vram[a], 0x5A) << std::hex << a;
    EXPECT_EQ(machine.vdp.regs[15], 2);
    for (std::uint32_t a = 0xFFF800; a < 0xFFFA84; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
    EXPECT_EQ(ram8(0xFFFA84), 0x77);   // one long behind the sprite buffer, not two
    for (std::uint32_t a = 0xFFCC00; a < 0xFFD004; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
    EXPECT_EQ(ram8(0xFFD004), 0x77);
    EXPECT_EQ(ram8(0xFFCBFF), 0x77);
    EXPECT_EQ(ram32(vscroll_fg), 0u);
    EXPECT_EQ(ram32(hscroll_fg_base), 0u);
    EXPECT_EQ(m68k.a[5], 0xC00004u);
    EXPECT_EQ(m68k.a[1], 0xFFFFD004u);
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_EQ(m68k.d[1] & 0xFFFF, 0xFFFFu);
}

TEST_F(Services, TilemapToVramRectangle) {
    struct Case {
        const char* name;
        std::uint16_t cols_m1, rows_m1;
    } cases[] = {{"one word", 0, 0}, {"3x2", 2, 1}, {"40x28", 39, 27}};
    for (const Case& c : cases) {
        std::memset(machine.vdp.vram, 0, sizeof machine.vdp.vram);
        const std::uint32_t n = (c.cols_m1 + 1u) * (c.rows_m1 + 1u);
        for (std::uint32_t i = 0; i < n; ++i)
            set_ram16(0xFF0000 + 2 * i, static_cast<std::uint16_t>(0x8000 + i));
        m68k.a[1] = 0xFF0000;
        m68k.d[0] = 0x40000003 | (0x0086u << 16);   // VRAM $C086: row 1, column 3 of $C000
        m68k.d[1] = 0xABCD0000u | c.cols_m1;
        m68k.d[2] = c.rows_m1;
        call(entry::tilemap_to_vram);
        for (std::uint32_t r = 0; r <= c.rows_m1; ++r)
            for (std::uint32_t x = 0; x <= c.cols_m1; ++x)
                ASSERT_EQ(vram_w(0xC086 + r * 128 + x * 2), 0x8000 + r * (c.cols_m1 + 1u) + x)
                    << c.name;
        EXPECT_EQ(vram_w(0xC086 + (c.cols_m1 + 1u) * 2), 0) << c.name;
        EXPECT_EQ(m68k.a[1], 0xFF0000 + 2 * n) << c.name;
        EXPECT_EQ(m68k.d[0], 0x40860003u + (c.rows_m1 + 1u) * 0x00800000u) << c.name;
        EXPECT_EQ(m68k.d[2] & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(m68k.d[3] & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(m68k.d[4], 0x00800000u);
        EXPECT_EQ(m68k.a[6], 0xC00000u);
    }
}

// The row step is a plain 32-bit add: from row $7F of the command's address field the
// carry runs into the code bits.
TEST_F(Services, TilemapRowStepIsNotMasked) {
    m68k.a[1] = 0xFF0000;
    m68k.d[0] = 0x7F800003;
    m68k.d[1] = 0;
    m68k.d[2] = 1;
    call(entry::tilemap_to_vram);
    EXPECT_EQ(m68k.d[0], 0x80800003u);
}

TEST_F(Services, SoundRequestsFillTheirSlots) {
    struct Case {
        std::uint32_t entry, slot;
    } cases[] = {{entry::snd_request_a.addr, 0xFFF00A},
                 {entry::snd_request_b.addr, 0xFFF00B},
                 {entry::snd_request_c.addr, 0xFFF00C}};
    for (const Case& c : cases) {
        m68k.d[0] = 0x12345691;
        EXPECT_EQ(cycles_of(c.entry), 28u);   // MOVE.B D0,abs.w 12 + RTS 16
        EXPECT_EQ(ram8(c.slot), 0x91);
        EXPECT_EQ(m68k.sr & 0xF, sr_n);   // negative byte: N, not Z, V and C clear
        m68k.d[0] = 0xA0;
        call(c.entry);
        EXPECT_EQ(ram8(c.slot), 0xA0);   // a second request replaces the first
        m68k.d[0] = 0x100;
        call(c.entry);
        EXPECT_EQ(m68k.sr & 0xF, sr_z);
    }
}

// The Z80 program (PackedBytes at $072E7C) lands in Z80 RAM; bus and reset released.
TEST_F(Services, Z80ProgramLoad) {
    // Literals F3 31 then a short copy of 5 at distance 2 (h = l = 1, b = $FE), end.
    set_rom_bytes(z80_sound_program, {0xB3, 0x00, 0xF3, 0x31, 0xFE, 0x00, 0x00, 0x00});
    std::memset(machine.bus.z80_ram, 0xEE, sizeof machine.bus.z80_ram);
    call(entry::snd_load_z80_program);
    const std::uint8_t want[] = {0xF3, 0x31, 0xF3, 0x31, 0xF3, 0x31, 0xF3};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(machine.bus.z80_ram[i], want[i]) << i;
    EXPECT_EQ(machine.bus.z80_ram[7], 0xEE);
    EXPECT_EQ(machine.bus.busreq, 0);
    EXPECT_EQ(machine.bus.z80_reset_off, 1);
    EXPECT_EQ(m68k.a[0], z80_sound_program + 8);
    EXPECT_EQ(m68k.a[1], 0xA00007u);
}

}   // namespace

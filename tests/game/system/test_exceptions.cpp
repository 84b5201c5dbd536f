// The exception screens: register dump, font and message in VRAM, the hexadecimal
// numbers, the wait for C alone and the return through the exception frame.
#include <cstring>
#include <string>

#include "core_fixture.h"
#include "game_ram.h"   // pad1_press
#include "m68k.h"
#include "machine.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace core_test;

namespace {

// A message per error number (19 characters each), after the offset table.
std::string message_for(u32 number) {
    std::string m = "EXCEPTION NUMBER " + std::to_string(number / 10) + std::to_string(number % 10);
    return m.substr(0, 19);
}

void build_image() {
    u32 text = error_message_table + 2 * 11;
    for (u32 n = 0; n <= 0x14; n += 2) {
        set_rom16(error_message_table + n, static_cast<u16>(text - error_message_table));
        const std::string m = message_for(n);
        for (u32 i = 0; i < 19; ++i) set_rom8(text + i, static_cast<u8>(m[i]));
        text += 19;
    }
    for (u32 i = 0; i < 640; ++i) set_rom16(error_font_tiles + 2 * i, static_cast<u16>(0x1000 + i));
}

u16 vram16(u32 a) {
    return load_be16(machine.vdp.vram + a);
}

// The name-table words from $C604: message, ':', digits, (':', digits).
std::vector<u16> expected_text(u32 number, std::initializer_list<u32> values) {
    std::vector<u16> w;
    for (char ch : message_for(number)) w.push_back(static_cast<u16>(static_cast<u8>(ch) + 0x790));
    for (u32 v : values) {
        w.push_back(0x07CA);
        for (int shift = 28; shift >= 0; shift -= 4) {
            const u32 d = (v >> shift) & 0xF;
            w.push_back(static_cast<u16>(0x7C0 + d + (d >= 10 ? 7 : 0)));
        }
    }
    return w;
}

// sys_pad_read replaced by a script of pad1_press bytes, one per read.
std::vector<u8> press_script;
size_t press_reads;
void pad_script(u32 addr) {
    if (addr != entry::sys_pad_read.addr) return;
    set_ram8(pad1_press, press_reads < press_script.size() ? press_script[press_reads] : 0x20);
    ++press_reads;
}

void set_registers() {
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0xD0D00000u + static_cast<u32>(i);
    for (int i = 0; i < 7; ++i) m68k.a[i] = 0x00A00000u + static_cast<u32>(i);
}

class Exceptions : public CoreTest {
  protected:
    void SetUp() override {
        core_reset();
        build_image();
        press_script.clear();
        press_reads = 0;
        recorder.hook = pad_script;
    }
};

TEST_F(Exceptions, AccessErrorScreenShowsPcAndAddressAndReturns) {
    press_script = {0x60, 0xA0, 0x00, 0x20};   // C with A, C with Start, nothing, C alone
    const u32 entry_a7 = 0xFFF000 - 14;
    m68k.a[7] = entry_a7;
    set_ram16(entry_a7, 0x0015);            // access status word
    set_ram32(entry_a7 + 2, 0x00FF1235);    // access address
    set_ram16(entry_a7 + 6, 0x3010);        // instruction word
    set_ram16(entry_a7 + 8, 0x2704);        // SR
    set_ram32(entry_a7 + 10, 0x00012345);   // return address
    set_registers();
    m68k.sr = 0x2000;
    run_exception_entry(entry::game_exception_stub_02.addr);

    EXPECT_EQ(ram8(error_number), 0x02);
    EXPECT_EQ(ram32(error_access_address), 0x00FF1235u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ram32(error_register_dump + 4 * i), 0xD0D00000u + i);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ram32(error_register_dump + 32 + 4 * i), 0x00A00000u + i);
    EXPECT_EQ(ram32(error_register_dump + 60), entry_a7 + 8);   // at the frame's status word
    for (u32 i = 0; i < 640; ++i) ASSERT_EQ(vram16(0xF800 + 2 * i), 0x1000 + i) << i;
    const std::vector<u16> text = expected_text(0x02, {0x00012345, 0x00FF1235});
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(vram16(0xC604 + 2 * i), text[i]) << i;
    EXPECT_EQ(vram16(0xC604 + 2 * text.size()), 0);
    EXPECT_EQ(press_reads, 4u);

    // Back where the frame points, with every register as at the exception.
    EXPECT_EQ(m68k.pc, 0x012345u);
    EXPECT_EQ(m68k.sr, 0x2704);
    EXPECT_EQ(m68k.a[7], entry_a7 + 14);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m68k.d[i], 0xD0D00000u + i);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m68k.a[i], 0x00A00000u + i);
}

TEST_F(Exceptions, PlainScreens) {
    struct Case {
        u32 entry;
        u8 number;
        u32 pc_step;
    };
    const Case cases[] = {
        {entry::game_exception_stub_06.addr, 0x06, 2},
        {entry::game_exception_stub_08.addr, 0x08, 0},
        {entry::game_exception_stub_0A.addr, 0x0A, 0},
        {entry::game_exception_stub_0C.addr, 0x0C, 0},
        {entry::game_exception_stub_0E.addr, 0x0E, 0},
        {entry::game_exception_stub_10.addr, 0x10, 0},
        {entry::game_exception_stub_12.addr, 0x12, 2},
        {entry::game_exception_stub_14.addr, 0x14, 2},
        {entry::game_exception_stub_00.addr, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry $" << std::hex << c.entry);
        SetUp();
        press_script = {0x20};
        set_ram8(error_number, 0x55);
        const u32 entry_a7 = 0xFFF000 - 6;
        m68k.a[7] = entry_a7;
        set_ram16(entry_a7, 0x2019);
        set_ram32(entry_a7 + 2, 0x0000ABCE);
        set_registers();
        run_exception_entry(c.entry);

        EXPECT_EQ(ram8(error_number), c.number);
        EXPECT_EQ(ram32(error_register_dump + 60), entry_a7);
        const std::vector<u16> text = expected_text(c.number, {0x0000ABCE + c.pc_step});
        for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(vram16(0xC604 + 2 * i), text[i]) << i;
        EXPECT_EQ(vram16(0xC604 + 2 * text.size()), 0);
        EXPECT_EQ(m68k.pc, 0x0000ABCE + c.pc_step);
        EXPECT_EQ(m68k.sr, 0x2019);
        EXPECT_EQ(m68k.a[7], entry_a7 + 6);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(m68k.d[i], 0xD0D00000u + i);
    }
}

TEST_F(Exceptions, SecondAccessErrorEntry) {
    press_script = {0x20};
    const u32 entry_a7 = 0xFFF000 - 14;
    m68k.a[7] = entry_a7;
    set_ram32(entry_a7 + 2, 0x00000001);
    set_ram16(entry_a7 + 8, 0x2700);
    set_ram32(entry_a7 + 10, 0x00ABCDEF);
    run_exception_entry(entry::game_exception_stub_04.addr);
    EXPECT_EQ(ram8(error_number), 0x04);
    const std::vector<u16> text = expected_text(0x04, {0x00ABCDEF, 0x00000001});
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(vram16(0xC604 + 2 * i), text[i]) << i;
    EXPECT_EQ(m68k.pc, 0xABCDEFu);
}

}   // namespace

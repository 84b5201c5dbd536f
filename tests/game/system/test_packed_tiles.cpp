// PackedTiles: hand-worked streams, the code table the builder writes, and random round
// trips through both public entries (RAM and VDP), plain and XOR.
#include "tiles_codec.h"

namespace {

using namespace services_test;
using namespace tiles_codec;

constexpr std::uint32_t src = 0x040000;
constexpr std::uint32_t dst = 0xFF1000;

std::uint32_t vram_l(std::uint32_t a) {
    return load_be32(machine.vdp.vram + a);
}

void set_registers() {
    for (int i = 0; i < 7; ++i) m68k.d[i] = 0x01010101u * static_cast<std::uint32_t>(i + 1);
    m68k.d[7] = 0xDEADBEEF;
    m68k.a[0] = src;
    for (int i = 1; i < 7; ++i) m68k.a[i] = 0x00111111u * static_cast<std::uint32_t>(i);
}

// Decodes `stream` to RAM at dst; every register comes back as it was.
void decode_to_ram(const Bytes& stream) {
    set_rom_bytes(src, stream);
    set_registers();
    m68k.a[4] = dst;
    const auto before = regs_now();
    call(entry::tiles_decompress_ram);
    EXPECT_EQ(regs_now(), before);
}

// Decodes `stream` to VRAM at `vram`.
void decode_to_vram(const Bytes& stream, std::uint32_t vram) {
    set_rom_bytes(src, stream);
    bus_write16(port::vdp_ctrl_port, 0x8F02);
    bus_write32(port::vdp_ctrl_port, 0x40000000u | (vram & 0x3FFF) << 16 | vram >> 14);
    set_registers();
    const auto before = regs_now();
    call(entry::tiles_decompress_vram);
    EXPECT_EQ(regs_now(), before);
}

// Two codes worked out by hand: colour 1 x 8 = "0", colour 2 x 8 = "10".
TEST_F(Services, PackedTilesTwoCodes) {
    const Bytes s = {0x00, 0x01, 0x81, 0x71, 0x00, 0xF2, 0x72, 0x02, 0xFF, 0x0A, 0xA0, 0x00, 0x00};
    for (std::uint32_t i = 0; i < 512; i += 2) set_ram16(tiles_code_table + i, 0xBEEF);
    decode_to_ram(s);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(ram32(dst + 4 * r), 0x11111111u) << r;
    for (int r = 4; r < 8; ++r) EXPECT_EQ(ram32(dst + 4 * r), 0x22222222u) << r;
    EXPECT_EQ(ram32(dst + 32), 0u);
    // Length 1 fills 128 entries from 0, length 2 fills 64 from 128; the rest is kept.
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint16_t want = i < 128 ? 0x0171 : i < 192 ? 0x0272 : 0xBEEF;
        ASSERT_EQ(ram16(tiles_code_table + 2 * i), want) << i;
    }
    EXPECT_EQ(decode(s), Rows({0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x22222222,
                               0x22222222, 0x22222222, 0x22222222}));
}

// Escapes win over whatever the table holds at $FC-$FF; XOR chains rows.
TEST_F(Services, PackedTilesEscapesAndXor) {
    BitWriter w;
    for (int r = 0; r < 8; ++r) {
        w.bits(0x3F, 6);
        w.bits(7, 3);
        w.bits(r == 0 ? 3 : 0, 4);   // row 0: colour 3; later rows XOR 0: repeat it
    }
    Bytes s = {0x80, 0x01, 0x80, 0xFF};
    s.insert(s.end(), w.bytes.begin(), w.bytes.end());
    s.insert(s.end(), {0, 0});
    for (std::uint32_t i = 0xFC; i < 0x100; ++i) set_ram16(tiles_code_table + 2 * i, 0x0175);
    decode_to_ram(s);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(ram32(dst + 4 * r), 0x33333333u) << r;
}

TEST_F(Services, PackedTilesRandomRoundTrips) {
    Rng rng{0x9E3779B97F4A7C15ull};
    Bytes guard(m68k_work_ram_size);
    for (int iter = 0; iter < 2000; ++iter) {
        const std::uint32_t tiles = 1 + rng.below(12);
        const bool xor_mode = rng.below(2);
        const Rows target = random_picture(rng, tiles);
        const std::vector<Code> codes = random_codes(rng);
        const Bytes s = encode(rng, target, xor_mode, codes);
        ASSERT_EQ(decode(s), target) << iter;
        if (iter % 2 == 0) {
            for (std::size_t i = 0; i < guard.size(); ++i)
                guard[i] = static_cast<std::uint8_t>(i * 29 + iter);
            std::memcpy(m68k_work_ram, guard.data(), guard.size());
            decode_to_ram(s);
            if (HasFailure()) FAIL() << "iteration " << iter;
            for (std::uint32_t r = 0; r < target.size(); ++r) {
                ASSERT_EQ(ram32(dst + 4 * r), target[r]) << iter << " row " << r;
            }
            // Only the output, the code table and the stack below A7 were written.
            for (std::uint32_t i = 0; i < guard.size(); ++i) {
                const std::uint32_t a = 0xFF0000 + i;
                const bool out = a >= dst && a < dst + 4 * target.size();
                const bool table = a >= tiles_code_table && a < tiles_code_table + 512;
                const bool stack = a >= stack_top - 64 && a < stack_top;
                // (The assertion only where the byte differs, as it runs for every byte.)
                if (!out && !table && !stack && m68k_work_ram[i] != guard[i]) {
                    ASSERT_EQ(m68k_work_ram[i], guard[i]) << iter << " " << std::hex << a;
                }
            }
        } else {
            std::memset(machine.vdp.vram, 0x3C, sizeof machine.vdp.vram);
            const std::uint32_t vram = 32 * rng.below(1024);
            decode_to_vram(s, vram);
            if (HasFailure()) FAIL() << "iteration " << iter;
            for (std::uint32_t r = 0; r < target.size(); ++r) {
                ASSERT_EQ(vram_l((vram + 4 * r) & 0xFFFF), target[r]) << iter << " row " << r;
            }
            const std::uint32_t end = vram + 4 * static_cast<std::uint32_t>(target.size());
            if (end < 0x10000) {
                EXPECT_EQ(machine.vdp.vram[end], 0x3C);
            }
            if (vram > 0) {
                EXPECT_EQ(machine.vdp.vram[vram - 1], 0x3C);
            }
        }
    }
}

// A tile count of 0 (outside the format) decodes nothing instead of 65,536 rows.
TEST_F(Services, PackedTilesZeroCountWritesNothing) {
    std::memset(m68k_work_ram, 0x55, 0xA000);
    decode_to_ram({0x00, 0x00, 0x81, 0x71, 0x00, 0xFF, 0x00, 0x00, 0x00});
    for (std::uint32_t a = 0xFF0000; a < 0xFFA000; ++a) ASSERT_EQ(ram8(a), 0x55) << std::hex << a;
}

// Codes with bits above their length (outside the format) stay inside the table.
TEST_F(Services, PackedTilesBadCodeStaysInTable) {
    std::memset(m68k_work_ram, 0x55, m68k_work_ram_size);
    // L = 1 with code $FF: the first slot would lie at $FF << 7.
    decode_to_ram({0x00, 0x01, 0x81, 0x71, 0xFF, 0xFF, 0xFC, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    for (std::uint32_t a = 0xFF0000; a < 0xFFF000; ++a) {
        const bool table = a >= tiles_code_table && a < tiles_code_table + 512;
        const bool out = a >= dst && a < dst + 32;
        if (!table && !out) {
            ASSERT_EQ(ram8(a), 0x55) << std::hex << a;
        }
    }
}

// A stream of 2047 tiles (all of VRAM but one tile) decodes in one dispatch loop, within
// its step limit, with a flat native stack.
TEST_F(Services, PackedTilesLargestStream) {
    using namespace services_test;
    using namespace tiles_codec;
    Rng rng{2047};
    const Rows target = random_picture(rng, 2047);
    const Bytes s = encode(rng, target, true, random_codes(rng));
    set_rom_bytes(0x040000, s);
    bus_write16(port::vdp_ctrl_port, 0x8F02);
    bus_write32(port::vdp_ctrl_port, 0x40000000);
    m68k.a[0] = 0x040000;
    call(entry::tiles_decompress_vram);
    for (std::uint32_t r = 0; r < target.size(); ++r) {
        ASSERT_EQ(load_be32(machine.vdp.vram + 4 * r), target[r]) << r;
    }
}

}   // namespace

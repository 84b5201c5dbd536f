// Tests of the canonical FM chip wrapper: sample timing from master clocks, the buffer,
// output scaling and low-pass, the save-state FM block and the FM sub-hash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bytes.h"
#include "fm_chip.h"
#include "fm_test_util.h"

using namespace fm_test;

namespace {

std::vector<std::uint8_t> engine_bytes() {
    std::vector<std::uint8_t> v;
    fm_core_save(&fm_chip.core, &v);
    return v;
}

void reg(int part, std::uint8_t r, std::uint8_t d) {
    fm_write(static_cast<std::uint32_t>(part * 2), r);
    fm_write(static_cast<std::uint32_t>(part * 2 + 1), d);
}

// A note on channel 1 through the wrapper's ports.
void play_note() {
    // The patch builder writes straight to the chip's core; the note itself goes through
    // the wrapper's ports.
    ChannelPatch p = sine_patch();
    p.op[3].dr = 8;
    p.fb = 3;
    fm_patch(&fm_chip.core, 0, p);
    reg(0, 0xA4, 0x22);
    reg(0, 0xA0, 0x84);
    reg(0, 0x28, 0xF0);
}

std::vector<std::int16_t> read_all() {
    std::vector<std::int16_t> v(fm_samples_available() * 2);
    const std::size_t n = fm_read_samples(v.data(), v.size() / 2);
    v.resize(n * 2);
    return v;
}

void put_u32(std::FILE* f, std::uint32_t v) {
    std::uint8_t b[4];
    store_le32(b, v);
    std::fwrite(b, 1, sizeof b, f);
}

TEST(FmChip, OneSamplePer1008MasterClocks) {
    fm_init();
    fm_clock(1007);
    EXPECT_EQ(fm_samples_available(), 0u);
    EXPECT_EQ(fm_chip.remainder, 1007u);
    fm_clock(1);
    EXPECT_EQ(fm_samples_available(), 1u);
    EXPECT_EQ(fm_chip.remainder, 0u);
    fm_clock(0);
    EXPECT_EQ(fm_samples_available(), 1u);
}

TEST(FmChip, FramesOf895780ClocksGive888Or889Samples) {
    fm_init();
    int with889 = 0;
    for (std::uint64_t k = 1; k <= 30; ++k) {
        fm_clock(895780);
        const std::uint64_t expected = k * 895780 / 1008 - (k - 1) * 895780 / 1008;
        ASSERT_EQ(fm_samples_available(), expected) << "frame " << k;
        ASSERT_EQ(fm_chip.remainder, k * 895780 % 1008);
        with889 += expected == 889;
        read_all();
    }
    EXPECT_EQ(with889, 20);   // 895,780 / 1008 = 888.67: two frames in three
}

TEST(FmChip, FullBufferConsumesTimeWithoutAdvancingTheChip) {
    fm_init();
    play_note();
    fm_clock(8192u * 1008u);
    ASSERT_EQ(fm_samples_available(), 8192u);
    const std::vector<std::uint8_t> before = engine_bytes();
    fm_clock(10u * 1008u + 5u);
    EXPECT_EQ(fm_samples_available(), 8192u);
    EXPECT_EQ(engine_bytes(), before);
    EXPECT_EQ(fm_chip.remainder, 5u);
}

TEST(FmChip, ReadingEverythingResetsTheBuffer) {
    fm_init();
    fm_clock(10 * 1008);
    std::int16_t dst[40];
    EXPECT_EQ(fm_read_samples(nullptr, 5), 0u);
    EXPECT_EQ(fm_read_samples(dst, 0), 0u);
    EXPECT_EQ(fm_read_samples(dst, 4), 4u);
    EXPECT_EQ(fm_samples_available(), 6u);
    EXPECT_EQ(fm_chip.read_index, 4u);
    EXPECT_EQ(fm_read_samples(dst, 20), 6u);
    EXPECT_EQ(fm_chip.read_index, 0u);
    EXPECT_EQ(fm_chip.buffered, 0u);
}

TEST(FmChip, SilenceIsScaledAndFiltered) {
    // The discrete chip's silent level 6 x 4 x 21 = 504 becomes 504 x 195 / 256 = 383;
    // the first filtered sample from rest is 383 x 9484 / 65536 = 55.
    fm_init();
    fm_clock(1008);
    std::int16_t f[2];
    ASSERT_EQ(fm_read_samples(f, 1), 1u);
    EXPECT_EQ(f[0], 55);
    EXPECT_EQ(f[1], 55);
    EXPECT_EQ(fm_chip.prev_in[0], 383);
    EXPECT_EQ(fm_chip.prev_out[1], 55);
}

TEST(FmChip, OutputFilter) {
    fm_init();
    // y = ((x + previous x) x 9484 + previous y x 46568) / 65536, truncated towards zero.
    EXPECT_EQ(fm_output_filter(0, 1000), 144);     // 9,484,000 / 65536 = 144.7
    EXPECT_EQ(fm_output_filter(0, 1000), 391);     // (18,968,000 + 6,705,792) / 65536 = 391.8
    EXPECT_EQ(fm_output_filter(1, -1000), -144);   // the other side is independent
    // A constant passes unchanged.
    fm_chip.prev_in[0] = 1234;
    fm_chip.prev_out[0] = 1234;
    EXPECT_EQ(fm_output_filter(0, 1234), 1234);
    // Clamped output, unclamped input memory.
    fm_chip.prev_in[1] = 40000;
    fm_chip.prev_out[1] = 32767;
    EXPECT_EQ(fm_output_filter(1, 40000), 32767);
    EXPECT_EQ(fm_chip.prev_in[1], 40000);
    EXPECT_EQ(fm_chip.prev_out[1], 32767);
    fm_chip.prev_in[1] = -40000;
    fm_chip.prev_out[1] = -32768;
    EXPECT_EQ(fm_output_filter(1, -40000), -32768);
}

TEST(FmChip, PortsAbove3AreIgnored) {
    fm_init();
    const std::vector<std::uint8_t> before = engine_bytes();
    fm_write(4, 0xB0);
    fm_write(5, 0x07);
    EXPECT_EQ(engine_bytes(), before);
}

TEST(FmChip, HashCoversEngineRemainderAndFilter) {
    fm_init();
    play_note();
    fm_clock(5000);
    // FNV-1a 64 from the machine-state basis over the engine bytes, the remainder and
    // the four filter values, all little-endian.
    std::vector<std::uint8_t> bytes = engine_bytes();
    auto le = [&](std::uint32_t v) {
        std::uint8_t b[4];
        store_le32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    };
    le(fm_chip.remainder);
    le(static_cast<std::uint32_t>(fm_chip.prev_in[0]));
    le(static_cast<std::uint32_t>(fm_chip.prev_in[1]));
    le(static_cast<std::uint32_t>(fm_chip.prev_out[0]));
    le(static_cast<std::uint32_t>(fm_chip.prev_out[1]));
    const std::uint64_t h = fnv1a64_bytes(state_hash_basis, bytes.data(), bytes.size());
    EXPECT_EQ(fm_state_hash(), h);
    // The sample buffer is not part of it.
    read_all();
    EXPECT_EQ(fm_state_hash(), h);
}

TEST(FmChip, StateBlockRoundTripRegeneratesIdenticalOutput) {
    fm_init();
    play_note();
    fm_clock(123457);
    read_all();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fm_state_write(f), 1);
    const std::uint64_t hash = fm_state_hash();
    const long size = std::ftell(f);
    EXPECT_EQ(size, static_cast<long>(4 + engine_bytes().size() + 20));

    fm_clock(300000);
    const std::vector<std::int16_t> first = read_all();
    reg(0, 0x28, 0x00);   // change the chip, leave samples in the buffer
    fm_clock(5000);

    std::rewind(f);
    ASSERT_EQ(fm_state_read(f), 1);
    EXPECT_EQ(fm_state_hash(), hash);
    EXPECT_EQ(fm_samples_available(), 0u);
    fm_clock(300000);
    EXPECT_EQ(read_all(), first);
    std::fclose(f);
}

TEST(FmChip, StateBlockRefusals) {
    fm_init();
    play_note();
    fm_clock(50000);
    std::FILE* good = std::tmpfile();
    ASSERT_EQ(fm_state_write(good), 1);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::ftell(good)));
    std::rewind(good);
    ASSERT_EQ(std::fread(block.data(), 1, block.size(), good), block.size());
    std::fclose(good);

    fm_clock(7777);   // the running chip now differs from the block, with samples buffered
    const std::uint64_t hash = fm_state_hash();
    const std::size_t available = fm_samples_available();
    auto refused = [&](const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
        const int r = fm_state_read(f);
        std::fclose(f);
        // Refused, and nothing of the wrapper or the chip was overwritten.
        return r == 0 && fm_state_hash() == hash && fm_samples_available() == available;
    };
    struct Case {
        const char* name;
        std::size_t cut;   // bytes kept
    } shorts[] = {{"no length", 0},
                  {"part of the length", 3},
                  {"part of the engine", 40},
                  {"no remainder", block.size() - 20},
                  {"part of the filter", block.size() - 1}};
    for (const Case& k : shorts) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(refused(
            std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<long>(k.cut))));
    }
    {
        SCOPED_TRACE("damaged engine state");
        std::vector<std::uint8_t> b = block;
        b[4] = 'X';   // the engine's own tag
        EXPECT_TRUE(refused(b));
    }
    {
        SCOPED_TRACE("remainder of a whole sample or more");
        std::vector<std::uint8_t> b = block;
        const std::size_t at = block.size() - 20;
        b[at] = 0xF0;   // 1008 = 0x3F0
        b[at + 1] = 0x03;
        b[at + 2] = b[at + 3] = 0;
        EXPECT_TRUE(refused(b));
    }
    {
        SCOPED_TRACE("length field above 1 MiB");
        std::FILE* f = std::tmpfile();
        put_u32(f, 1048577);
        for (int i = 0; i < 64; ++i) std::fputc(0, f);
        std::rewind(f);
        EXPECT_EQ(fm_state_read(f), 0);
        EXPECT_EQ(std::ftell(f), 4) << "nothing after the length field is read";
        std::fclose(f);
    }
    {
        // A length of exactly 1 MiB passes the length check and is read whole; this core's
        // state is shorter, so the engine then refuses it.
        SCOPED_TRACE("length field of exactly 1 MiB");
        std::FILE* f = std::tmpfile();
        put_u32(f, 1048576);
        std::vector<std::uint8_t> zeros(1048576 + 20);
        std::fwrite(zeros.data(), 1, zeros.size(), f);
        std::rewind(f);
        EXPECT_EQ(fm_state_read(f), 0);
        EXPECT_EQ(std::ftell(f), 4 + 1048576 + 20);
        std::fclose(f);
        EXPECT_EQ(fm_state_hash(), hash);
    }
    EXPECT_EQ(fm_state_read(nullptr), 0);
    // The intact block still loads.
    std::FILE* f = std::tmpfile();
    std::fwrite(block.data(), 1, block.size(), f);
    std::rewind(f);
    EXPECT_EQ(fm_state_read(f), 1);
    std::fclose(f);
}

}   // namespace

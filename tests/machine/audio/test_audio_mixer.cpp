// The mixer's ordering rules, seen through a recording FM stand-in: the pair guard, the
// sort by (clock, arrival), the carry of late writes to the next frame, clocking in runs,
// the shadow mirror and the PSG's samples per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "audio.h"
#include "chip_port_print.h"
#include "fm_standin.h"

using namespace fm_standin_test;

namespace {

// Length in clocks of each frame run here. The PSG makes one sample per 240 clocks, so 895780 /
// 240 gives 3732 samples with 100 clocks left over.
constexpr std::uint32_t frame_len = 895780;

struct Applied {
    std::uint32_t port;
    std::uint8_t value;
    std::uint64_t at;   // within the frame
    // Lets EXPECT_EQ compare whole vectors, so order, port, value and time are checked together.
    bool operator==(const Applied&) const = default;
};

// Used by gtest to print a mismatch. The value is cast to int because a uint8_t would print as a
// character, and std::dec is restored so that the time stays decimal.
std::ostream& operator<<(std::ostream& os, const Applied& a) {
    return os << "{p" << a.port << " $" << std::hex << int(a.value) << std::dec << " @" << a.at
              << "}";
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_queue_clear();
        psg_reset();
        fm_standin_reset();
    }
    // Runs one frame and returns the FM writes it applied, with their times in the frame.
    std::vector<Applied> frame() {
        // Drops the previous frame's recording, so the result holds this frame's writes alone. The
        // queue is left as it is, which lets carried writes reach the next call.
        fm_standin_reset();
        mixer_run_frame(frame_len, fm, 4096, &h, psg_out.data(), 16384, &n);
        std::vector<Applied> out;
        for (const FmStandinWrite& w : fm_standin.writes) out.push_back({w.port, w.value, w.at});
        return out;
    }
    // Two values per FM sample, so the capacity of 4096 passed in frame() needs 8192 entries.
    std::int16_t fm[4096 * 2] = {};
    std::vector<std::int16_t> psg_out = std::vector<std::int16_t>(16384);
    // Set by mixer_run_frame: h is the FM sample count and n the PSG sample count.
    std::size_t h = 0, n = 0;
};

// The order of the list becomes the arrival order, which decides between equal clocks. Nothing is
// sorted here.
void push_all(const std::vector<ChipWrite>& writes) {
    for (const ChipWrite& w : writes) audio_queue_push(w.clock, w.port, w.value);
}

// The result must be exactly -1, 0 or 1. The 0x80000000 cases would flip if the clock or the
// sequence were compared as signed, since that value would then be negative and sort below 1.
TEST_F(Mixer, CompareOrdersByClockThenSequenceUnsigned) {
    struct Case {
        std::uint32_t clock_a, seq_a, clock_b, seq_b;
        int expected;
    };
    const Case cases[] = {
        {100, 5, 200, 0, -1},      {200, 0, 100, 5, 1},
        {100, 1, 100, 2, -1},      {100, 2, 100, 1, 1},
        {100, 3, 100, 3, 0},       {0x80000000u, 0, 1, 1, 1},
        {0, 0x80000000u, 0, 1, 1}, {0xFFFFFFFFu, 0, 0xFFFFFFFEu, 9, 1},
    };
    for (const Case& c : cases) {
        // Both entries get the same port and value, so only clock and sequence can decide the
        // result.
        const MixerEntry a{{c.clock_a, chip_port_ym_data0, 0}, c.seq_a};
        const MixerEntry b{{c.clock_b, chip_port_ym_data0, 0}, c.seq_b};
        EXPECT_EQ(mixer_write_compare(&a, &b), c.expected)
            << c.clock_a << "/" << c.seq_a << " vs " << c.clock_b << "/" << c.seq_b;
    }
}

// An address write moves to the time of the next data write of its own part, searching in push
// order and stopping at that part's next address write. Without a partner it keeps its own time,
// unless it is left last, which LateWritesGoToTheNextFrame covers.
TEST_F(Mixer, AddressWritesTakeTheTimeOfTheirDataWrite) {
    struct Case {
        const char* name;
        std::vector<ChipWrite> pushed;
        std::vector<Applied> applied;
    };
    // In the case with two parts, the address writes at 100 and 150 move to 900 and 500, so part
    // II's pair is applied first although its address was pushed second. In the last case the
    // data's clock of 500 is later than the address's 100, but it was pushed earlier and so does
    // not pair. The PSG write at 600 keeps that address from being the last one pushed.
    const Case cases[] = {
        {"address at 100, data at 900",
         {{100, chip_port_ym_addr0, 0x28}, {900, chip_port_ym_data0, 0xF0}},
         {{chip_port_ym_addr0, 0x28, 900}, {chip_port_ym_data0, 0xF0, 900}}},
        {"part II",
         {{100, chip_port_ym_addr1, 0x30}, {900, chip_port_ym_data1, 0x71}},
         {{chip_port_ym_addr1, 0x30, 900}, {chip_port_ym_data1, 0x71, 900}}},
        {"a PSG write between does not matter",
         {{100, chip_port_ym_addr0, 0xA4},
          {200, chip_port_psg, 0x9F},
          {900, chip_port_ym_data0, 0x22}},
         {{chip_port_ym_addr0, 0xA4, 900}, {chip_port_ym_data0, 0x22, 900}}},
        {"the next address write of the part ends the search",
         {{100, chip_port_ym_addr0, 0xA0},
          {200, chip_port_ym_addr0, 0xA4},
          {900, chip_port_ym_data0, 0x11}},
         {{chip_port_ym_addr0, 0xA0, 100},
          {chip_port_ym_addr0, 0xA4, 900},
          {chip_port_ym_data0, 0x11, 900}}},
        {"the two parts pair on their own",
         {{100, chip_port_ym_addr0, 0xB0},
          {150, chip_port_ym_addr1, 0xB1},
          {500, chip_port_ym_data1, 0x32},
          {900, chip_port_ym_data0, 0x07}},
         {{chip_port_ym_addr1, 0xB1, 500},
          {chip_port_ym_data1, 0x32, 500},
          {chip_port_ym_addr0, 0xB0, 900},
          {chip_port_ym_data0, 0x07, 900}}},
        {"data of the other part is no pair",
         {{100, chip_port_ym_addr0, 0x40}, {300, chip_port_ym_data1, 0x7F}},
         {{chip_port_ym_addr0, 0x40, 100}, {chip_port_ym_data1, 0x7F, 300}}},
        {"data before its address is no pair",
         {{500, chip_port_ym_data0, 0x01},
          {100, chip_port_ym_addr0, 0x28},
          {600, chip_port_psg, 0x90}},
         {{chip_port_ym_addr0, 0x28, 100}, {chip_port_ym_data0, 0x01, 500}}},
    };
    for (const Case& c : cases) {
        // gtest calls SetUp once per test, not per table row, so each case clears the queue and
        // chips itself.
        SetUp();
        push_all(c.pushed);
        EXPECT_EQ(frame(), c.applied) << c.name;
        // An empty ring shows that nothing was held back for another frame.
        EXPECT_EQ(audio_queue.head, audio_queue.tail) << c.name;
    }
}

TEST_F(Mixer, AppliesInClockOrderAndQueueOrderOnTies) {
    push_all({{700, chip_port_ym_data0, 0xA},
              {300, chip_port_ym_data0, 0xB},
              {700, chip_port_ym_data1, 0xC},
              {300, chip_port_ym_data1, 0xD},
              {0, chip_port_ym_data0, 0xE},
              {300, chip_port_ym_data0, 0xF}});
    EXPECT_EQ(frame(), (std::vector<Applied>{{chip_port_ym_data0, 0xE, 0},
                                             {chip_port_ym_data0, 0xB, 300},
                                             {chip_port_ym_data1, 0xD, 300},
                                             {chip_port_ym_data0, 0xF, 300},
                                             {chip_port_ym_data0, 0xA, 700},
                                             {chip_port_ym_data1, 0xC, 700}}));

    // Many writes queued in falling clock order, two per clock.
    std::vector<Applied> expected;
    // Writes 0 and 1 get clock 9999 * 40 = 399960 and the last two get clock 0, so all fall within
    // the frame. The ring has to hold all 20000 at once, because a push to a full ring is dropped.
    for (std::uint32_t i = 0; i < 20000; ++i) {
        const std::uint32_t clock = (9999 - i / 2) * 40;
        audio_queue_push(clock, chip_port_ym_data0, static_cast<std::uint8_t>(i));
    }
    for (std::uint32_t k = 0; k < 10000; ++k) {
        // Inverts the clock formula above: k = 0 gives i = 19998, so writes 19998 and 19999 are
        // expected first, in that order.
        const std::uint32_t i = (9999 - k) * 2;   // the pair queued for clock k * 40
        expected.push_back({chip_port_ym_data0, static_cast<std::uint8_t>(i), k * 40ull});
        expected.push_back({chip_port_ym_data0, static_cast<std::uint8_t>(i + 1), k * 40ull});
    }
    EXPECT_EQ(frame(), expected);
}

TEST_F(Mixer, OrdersStampsAcrossTheWholeClockRange) {
    // Scattered stamps from 0 to 2^32 - 1, many repeated: those within the frame are
    // applied in (clock, arrival) order, the rest carried in that order.
    std::vector<ChipWrite> pushed;
    // Fixed seed with wrapping 32-bit arithmetic, so every run tests the same stamps.
    std::uint32_t x = 12345;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        // The shift by 12 leaves values below 1048576, which straddle the frame length and so give
        // both applied and carried writes.
        std::uint32_t clock = x >> (i % 3 == 0 ? 0 : 12);   // whole range, or within 2^20
        // Five stamps at the very top of the range, repeated often, so ties also occur among the
        // carried writes.
        if (i % 7 == 0) clock = 0xFFFFFFFFu - (i % 5);
        // Comes last and so wins where both conditions hold, as at i = 0 and i = 77.
        if (i % 11 == 0) clock = 4242;
        pushed.push_back({clock, chip_port_ym_data0, static_cast<std::uint8_t>(i)});
    }
    push_all(pushed);
    std::vector<std::pair<ChipWrite, std::uint32_t>> order;
    for (std::uint32_t i = 0; i < pushed.size(); ++i) order.push_back({pushed[i], i});
    // The reference order: a stable sort on the clock alone keeps push order on ties, which is
    // what the mixer's sequence number must achieve.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first.clock < b.first.clock; });
    std::vector<Applied> expected_now;
    std::vector<std::uint32_t> expected_carry;   // pushed indices
    for (const auto& [w, i] : order) {
        // The bound is inclusive, because a write stamped exactly at the frame length still
        // belongs to this frame.
        if (w.clock <= frame_len)
            expected_now.push_back({chip_port_ym_data0, w.value, w.clock});
        else
            expected_carry.push_back(i);
    }
    EXPECT_EQ(frame(), expected_now);
    std::size_t k = 0;
    // Carried writes are back in the ring after the frame. The index wraps through the mask, so
    // the loop must compare with != and not <.
    for (std::uint64_t i = audio_queue.tail; i != audio_queue.head;
         i = (i + 1) & audio_queue_mask) {
        // Stops before expected_carry is read past its end if too many writes were carried.
        ASSERT_LT(k, expected_carry.size());
        const ChipWrite& want = pushed[expected_carry[k++]];
        // A carried stamp is rebased to the next frame's start. The subtraction cannot wrap, since
        // only clocks above frame_len were listed.
        EXPECT_EQ(audio_queue.slots[i].clock, want.clock - frame_len);
        EXPECT_EQ(audio_queue.slots[i].value, want.value);
    }
    // Catches writes that were lost instead of carried, which the loop alone would miss.
    EXPECT_EQ(k, expected_carry.size());
}

// The input is partly sorted: each line holds two rising runs that overlap in time. Ties occur on
// every line, for example 13 * 85 = 5 + 11 * 100 = 1105, where the 68000 write must come first
// because it was queued first.
TEST_F(Mixer, OrdersLineByLineBatchesAsTheMachineQueuesThem) {
    // Per line a rising run of 68000 writes, then a rising run of Z80 writes stamped among
    // them (some on the very same clocks), lines in order.
    std::vector<ChipWrite> pushed;
    // The last line starts at 260 * 3420 = 889200 and its latest write is at 892515, so nothing is
    // carried.
    for (std::uint32_t line = 0; line < 261; ++line) {   // all within the frame
        const std::uint32_t base = line * 3420;
        for (std::uint32_t i = 0; i < 40; ++i)
            pushed.push_back({base + i * 85, chip_port_ym_data0, 0});
        for (std::uint32_t i = 0; i < 30; ++i)
            pushed.push_back({base + 5 + i * 100, chip_port_ym_data1, 0});
        // Equals 2 * 85, the third write of the first run, but is pushed after stamps as late as
        // base + 2905, so it also steps back in time.
        if (line % 3 == 0)
            pushed.push_back({base + 170, chip_port_ym_data1, 0});   // a tie with the 68000
    }
    // The low byte of the push index tells tied writes apart, so a swap on a tie shows up in the
    // comparison.
    for (std::size_t i = 0; i < pushed.size(); ++i) pushed[i].value = static_cast<std::uint8_t>(i);
    push_all(pushed);
    std::vector<ChipWrite> order = pushed;
    std::stable_sort(order.begin(), order.end(),
                     [](const ChipWrite& a, const ChipWrite& b) { return a.clock < b.clock; });
    std::vector<Applied> expected;
    for (const ChipWrite& w : order) expected.push_back({w.port, w.value, w.clock});
    EXPECT_EQ(frame(), expected);
}

TEST_F(Mixer, ClocksTheChipsInRunsBetweenWritesAndMirrorsTheShadow) {
    push_all({{1000, chip_port_ym_data0, 0x11},
              {3000, chip_port_ym_data1, 0x22},
              {3000, chip_port_ym_data0, 0x33},
              {2000, chip_port_psg, 0x9F}});
    frame();
    // The PSG write at 2000 does not split the FM chip's run from 1000 to 3000, and the second
    // write at 3000 adds no run of zero clocks. The last run covers the remaining 892780.
    EXPECT_EQ(fm_standin.clock_calls, (std::vector<std::uint32_t>{1000, 2000, frame_len - 3000}));
    EXPECT_EQ(fm_standin.clocks, frame_len);
    // The loop below indexes both recordings, so their sizes must match first.
    ASSERT_EQ(fm_shadow_standin.writes.size(), fm_standin.writes.size());
    for (std::size_t i = 0; i < fm_standin.writes.size(); ++i) {
        EXPECT_EQ(fm_shadow_standin.writes[i].at, fm_standin.writes[i].at);
        EXPECT_EQ(fm_shadow_standin.writes[i].port, fm_standin.writes[i].port);
        EXPECT_EQ(fm_shadow_standin.writes[i].value, fm_standin.writes[i].value);
    }
    EXPECT_EQ(fm_shadow_standin.clock_calls, fm_standin.clock_calls);

    // With no writes the chips still run the whole frame.
    frame();
    EXPECT_EQ(fm_standin.clock_calls, (std::vector<std::uint32_t>{frame_len}));
    EXPECT_EQ(fm_shadow_standin.clocks, frame_len);
    EXPECT_EQ(n, 3732u);
}

// The 100 clocks left over in each frame must be dropped. If they were carried, they would reach
// 300 in the third frame and give it a 3733rd sample, which is why several frames are run.
TEST_F(Mixer, PsgGives3732SamplesEveryFrameWhateverTheWriteTimes) {
    push_all({{1, chip_port_psg, 0x90},
              {239, chip_port_psg, 0x85},
              {241, chip_port_psg, 0x01},
              {500001, chip_port_psg, 0xB3}});
    for (int f = 0; f < 4; ++f) {
        // One write exactly on the frame end and one near its start, pushed in falling order, must
        // not change the count either.
        if (f == 2) push_all({{frame_len, chip_port_psg, 0x9F}, {7, chip_port_psg, 0xF0}});
        frame();
        EXPECT_EQ(n, 3732u) << "frame " << f;
        EXPECT_EQ(psg.remainder, 0u) << "frame " << f;
    }
}

// Carried clocks are reduced by the frame length: 895900 becomes 120. An address write follows its
// data over the boundary, so the one at 895000 also becomes 120 although its own stamp lies within
// the frame. An address write still waiting for data comes back at 0.
TEST_F(Mixer, LateWritesGoToTheNextFrame) {
    struct Case {
        const char* name;
        std::vector<ChipWrite> pushed;
        std::vector<Applied> this_frame;
        std::vector<ChipWrite> carried;   // as the queue holds them afterwards
        std::vector<Applied> next_frame;
    };
    // In the last case the PSG write comes back at 2000000 - 895780 = 1104220, beyond the next
    // frame too, and it would not appear among the FM writes in any case.
    const Case cases[] = {
        {"a data write at 895,900 comes back at 120",
         {{5000, chip_port_ym_data0, 0x01}, {895900, chip_port_ym_data0, 0x02}},
         {{chip_port_ym_data0, 0x01, 5000}},
         {{120, chip_port_ym_data0, 0x02}},
         {{chip_port_ym_data0, 0x02, 120}}},
        // Alone in the next frame it is again the last write, so it waits on.
        {"an address write left last in the frame comes back at 0",
         {{5000, chip_port_ym_data0, 0x01}, {800000, chip_port_ym_addr0, 0x28}},
         {{chip_port_ym_data0, 0x01, 5000}},
         {{0, chip_port_ym_addr0, 0x28}},
         {}},
        {"a pair across the frame end stays together",
         {{895000, chip_port_ym_addr1, 0xB4}, {895900, chip_port_ym_data1, 0xC0}},
         {},
         {{120, chip_port_ym_addr1, 0xB4}, {120, chip_port_ym_data1, 0xC0}},
         {{chip_port_ym_addr1, 0xB4, 120}, {chip_port_ym_data1, 0xC0, 120}}},
        {"a write exactly at the frame length belongs to this frame",
         {{frame_len, chip_port_ym_data0, 0x05}},
         {{chip_port_ym_data0, 0x05, frame_len}},
         {},
         {}},
        {"an address write exactly at the frame length comes back at 0",
         {{10, chip_port_ym_data0, 0x03}, {frame_len, chip_port_ym_addr0, 0x2A}},
         {{chip_port_ym_data0, 0x03, 10}},
         {{0, chip_port_ym_addr0, 0x2A}},
         {}},
        {"nothing within the frame: everything carries in order",
         {{900000, chip_port_ym_data0, 0x01},
          {896000, chip_port_ym_data1, 0x02},
          {2000000, chip_port_psg, 0x9F}},
         {},
         {{220, chip_port_ym_data1, 0x02},
          {4220, chip_port_ym_data0, 0x01},
          {2000000 - frame_len, chip_port_psg, 0x9F}},
         {{chip_port_ym_data1, 0x02, 220}, {chip_port_ym_data0, 0x01, 4220}}},
    };
    for (const Case& c : cases) {
        SetUp();
        push_all(c.pushed);
        EXPECT_EQ(frame(), c.this_frame) << c.name;
        // The queue has to be copied before the second frame() call, which consumes it.
        std::vector<ChipWrite> held;
        for (std::uint64_t i = audio_queue.tail; i != audio_queue.head;
             i = (i + 1) & audio_queue_mask)
            held.push_back(audio_queue.slots[i]);
        ASSERT_EQ(held.size(), c.carried.size()) << c.name;
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(held[i].clock, c.carried[i].clock) << c.name << " #" << i;
            EXPECT_EQ(held[i].port, c.carried[i].port) << c.name << " #" << i;
            EXPECT_EQ(held[i].value, c.carried[i].value) << c.name << " #" << i;
        }
        // Nothing new is pushed, so whatever is applied here comes from the carried writes alone.
        EXPECT_EQ(frame(), c.next_frame) << c.name;
    }
}

// The carried data write and the new pair all land on clock 120, the address having moved there
// from 60. Carried writes are requeued when the frame ends, ahead of later pushes, and so win the
// tie. Otherwise the old value 0x01 would follow the new address 0x28 and go to the wrong
// register.
TEST_F(Mixer, CarriedWritesComeBeforeTheNextFramesOwnAtTheSameClock) {
    push_all({{895900, chip_port_ym_data0, 0x01}});
    frame();
    push_all({{60, chip_port_ym_addr0, 0x28}, {120, chip_port_ym_data0, 0x02}});
    EXPECT_EQ(frame(), (std::vector<Applied>{{chip_port_ym_data0, 0x01, 120},
                                             {chip_port_ym_addr0, 0x28, 120},
                                             {chip_port_ym_data0, 0x02, 120}}));
}

}   // namespace

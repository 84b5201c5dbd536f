// The timed chip-write queue: capacity, overflow accounting, FIFO order across the wrap,
// requeue and the sub-hash.
#include <gtest/gtest.h>

#include <string>

#include "audio.h"
#include "audio_test_util.h"
#include "chip_port_print.h"

using namespace audio_test;

namespace {

constexpr std::size_t usable = audio_queue_capacity - 1;   // 262,143

class Queue : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_queue_clear();
        audio_queue.overflow = 0;
    }
    void TearDown() override { audio_queue_clear(); }
};

std::size_t count_lines_with(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(Queue, HoldsOneLessThanItsSlotsThenDropsCountsAndReports) {
    for (std::size_t i = 0; i < usable; ++i)
        audio_queue_push(static_cast<std::uint32_t>(i), static_cast<ChipPort>(i % 5),
                         static_cast<std::uint8_t>(i));
    EXPECT_EQ(audio_queue.overflow, 0u);

    testing::internal::CaptureStderr();
    audio_queue_push(1, chip_port_psg, 0x9F);   // the 262,144th
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio_queue.overflow, 1u);
    EXPECT_EQ(err, "[audio-queue] OVERFLOW cap=262144 head=262143 tail=0\n");

    // Overflows 2-9 are still reported; from the tenth on they are only counted.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 14; ++i) audio_queue_push(2, chip_port_psg, 0x9F);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio_queue.overflow, 15u);
    EXPECT_EQ(count_lines_with(err, "OVERFLOW"), 8u);

    // Nothing that was dropped got in: the ring still holds the first writes in order.
    ChipWrite w{};
    for (std::size_t i = 0; i < usable; ++i) {
        ASSERT_EQ(audio_queue_pop(&w), 1);
        ASSERT_EQ(w.clock, i);
        ASSERT_EQ(w.port, static_cast<ChipPort>(i % 5));
        ASSERT_EQ(w.value, static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(audio_queue_pop(&w), 0);

    // Clearing empties the ring but keeps the overflow count.
    audio_queue_push(3, chip_port_ym_data0, 1);
    audio_queue_clear();
    EXPECT_EQ(audio_queue_pop(&w), 0);
    EXPECT_EQ(audio_queue.overflow, 15u);
}

TEST_F(Queue, RequeueStopsAtFullCountingOnceWithoutMessage) {
    for (std::size_t i = 0; i < usable - 2; ++i) audio_queue_push(0, chip_port_psg, 0);
    const ChipWrite batch[5] = {{10, chip_port_ym_data0, 1},
                                {11, chip_port_ym_data0, 2},
                                {12, chip_port_ym_data0, 3},
                                {13, chip_port_ym_data0, 4},
                                {14, chip_port_ym_data0, 5}};
    testing::internal::CaptureStderr();
    audio_queue_requeue(batch, 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(audio_queue.overflow, 1u);
    EXPECT_EQ((audio_queue.head - audio_queue.tail) & audio_queue_mask, usable);
    // The two that fitted are the first two of the batch, at the end of the ring.
    ChipWrite w{};
    for (std::size_t i = 0; i < usable - 2; ++i) audio_queue_pop(&w);
    ASSERT_EQ(audio_queue_pop(&w), 1);
    EXPECT_EQ(w.value, 1);
    ASSERT_EQ(audio_queue_pop(&w), 1);
    EXPECT_EQ(w.value, 2);
    EXPECT_EQ(audio_queue_pop(&w), 0);
}

TEST_F(Queue, KeepsOrderAcrossTheWrap) {
    // Move head and tail close to the end of the array, then push across it.
    audio_queue.head = audio_queue.tail = audio_queue_capacity - 3;
    for (std::uint32_t i = 0; i < 8; ++i)
        audio_queue_push(100 + i, chip_port_psg, static_cast<std::uint8_t>(i));
    EXPECT_EQ(audio_queue.head, 5u);
    ChipWrite w{};
    for (std::uint32_t i = 0; i < 8; ++i) {
        ASSERT_EQ(audio_queue_pop(&w), 1);
        EXPECT_EQ(w.clock, 100 + i);
    }
    EXPECT_EQ(audio_queue_pop(&w), 0);
}

TEST_F(Queue, DrainedRingStartsAgainAtTheFirstSlot) {
    audio_queue.head = audio_queue.tail = 1000;
    audio_queue_push(1, chip_port_psg, 1);
    audio_queue_push(2, chip_port_psg, 2);
    ChipWrite w{};
    ASSERT_EQ(audio_queue_pop(&w), 1);
    EXPECT_EQ(audio_queue.tail, 1001u);   // not yet empty: stays where it is
    ASSERT_EQ(audio_queue_pop(&w), 1);
    EXPECT_EQ(w.clock, 2u);
    EXPECT_EQ(audio_queue.head, 0u);
    EXPECT_EQ(audio_queue.tail, 0u);
    audio_queue_push(3, chip_port_psg, 3);
    EXPECT_EQ(audio_queue.slots[0].clock, 3u);
    ASSERT_EQ(audio_queue_pop(&w), 1);
    EXPECT_EQ(w.clock, 3u);
    EXPECT_EQ(audio_queue_pop(&w), 0);
}

TEST_F(Queue, HashCoversCountThenEachPendingWrite) {
    struct Case {
        const char* name;
        std::uint64_t start;   // where head and tail start, to cover the wrap
        std::vector<ChipWrite> writes;
        std::size_t popped;   // taken off the front before hashing
    };
    const Case cases[] = {
        {"empty", 0, {}, 0},
        {"one write", 0, {{0x00012345, chip_port_psg, 0x9F}}, 0},
        {"three across the wrap",
         audio_queue_capacity - 1,
         {{895780, chip_port_ym_addr0, 0x28},
          {895780, chip_port_ym_data0, 0xF0},
          {3, chip_port_psg, 0x80}},
         0},
        {"popped writes leave the hash",
         7,
         {{1, chip_port_ym_data0, 1}, {2, chip_port_ym_addr1, 2}, {3, chip_port_ym_data1, 3}},
         2},
    };
    for (const Case& c : cases) {
        audio_queue.head = audio_queue.tail = c.start;
        for (const ChipWrite& w : c.writes) audio_queue_push(w.clock, w.port, w.value);
        ChipWrite dummy{};
        for (std::size_t i = 0; i < c.popped; ++i) audio_queue_pop(&dummy);

        std::vector<std::uint8_t> bytes;
        append_le(bytes, c.writes.size() - c.popped, 8);
        for (std::size_t i = c.popped; i < c.writes.size(); ++i) {
            append_le(bytes, c.writes[i].clock, 4);
            bytes.push_back(c.writes[i].port);
            bytes.push_back(c.writes[i].value);
        }
        EXPECT_EQ(audio_queue_hash(), reference_fnv(bytes)) << c.name;
        audio_queue_clear();
    }
    // The empty ring: eight zero bytes from the basis.
    EXPECT_EQ(audio_queue_hash(), reference_fnv(std::vector<std::uint8_t>(8, 0)));
}

}   // namespace

// The write dump of the queue and the applied-write dump of the mixer: their lines, a
// dropped write that is still dumped, and requeued writes that are not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio.h"

namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::fflush(nullptr);   // the dumps stay open and buffered
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AudioDumps, WriteAndAppliedDumpLines) {
    const std::string base =
        testing::TempDir() + "corvane_audio_dump_" + std::to_string(::getpid());
    const std::string writes = base + "_writes.txt";
    const std::string applied = base + "_applied.txt";
    audio_set_write_dump(writes.c_str());
    mixer_set_diagnostics(MixerToggles{}, applied.c_str());

    std::uint32_t machine_frame = 7;
    audio_set_frame_counter(&machine_frame);
    audio_chips_init();
    audio_queue_clear();

    audio_writer_mark = 0x1234;   // a Z80 write
    audio_queue_push(5 * 3420 + 10, chip_port_psg, 0x9F);
    audio_writer_mark = 0xFFFF;   // 68000 writes
    audio_queue_push(0, chip_port_ym_addr1, 0x28);
    audio_queue_push(895780, chip_port_ym_data1, 0x07);

    EXPECT_EQ(read_lines(writes), (std::vector<std::string>{
                                      "f=7 sl=5 PSG $9F mc=17110 wf=7 pcz=$1234",
                                      "f=7 sl=0 FM  p2 $28 mc=0 wf=7 pcz=$FFFF",
                                      "f=7 sl=261 FM  p3 $07 mc=895780 wf=7 pcz=$FFFF",
                                  }));

    // The address write takes its data write's time; both stay in this frame.
    std::size_t h = 0, n = 0;
    mixer_run_frame(895780, nullptr, 4096, &h, nullptr, 16384, &n);
    EXPECT_EQ(read_lines(applied), (std::vector<std::string>{
                                       "f=7 APP PSG $9F cyc=17110 pi=0",
                                       "f=7 APP FM  p2 $28 cyc=895780 pi=1",
                                       "f=7 APP FM  p3 $07 cyc=895780 pi=2",
                                   }));

    // A write dropped by a full ring is still dumped; requeued writes are not.
    machine_frame = 8;
    audio_queue.head = audio_queue_capacity - 1;
    audio_queue.tail = 0;
    testing::internal::CaptureStderr();
    audio_queue_push(3420 * 100, chip_port_ym_addr0, 0xB4);
    testing::internal::GetCapturedStderr();
    audio_queue_clear();
    const ChipWrite back[1] = {{120, chip_port_ym_data0, 0x55}};
    audio_queue_requeue(back, 1);
    const auto lines = read_lines(writes);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "f=8 sl=100 FM  p0 $B4 mc=342000 wf=8 pcz=$FFFF");

    audio_set_write_dump(nullptr);
    mixer_set_diagnostics(MixerToggles{}, nullptr);
    std::remove(writes.c_str());
    std::remove(applied.c_str());
}

}   // namespace

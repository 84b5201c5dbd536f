// RAM and VRAM dumps: the bytes, the table bases decoded from the VDP registers, and the
// failure lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "host_paths.h"
#include "host_test_util.h"
#include "memory_dump.h"
#include "test_files.h"

namespace {

// Runs the RAM and VRAM dump functions on known bytes and compares their return values, console
// text and the files left on disk. The executable's folder is first set inside a temporary
// directory, because a bare name such as ram.bin is resolved there, and each test hands back null
// at its end. The first test covers successful dumps, a path that cannot be opened and a write cut
// short; the second repeats the cut-short write over an existing dump.
TEST(MemoryDump, RamAndVram) {
    files_test::TempDir dir;
    host_set_exe_dir_from((dir.path + "pelko").c_str());
    static std::uint8_t bytes[65536];
    // 5 and 256 share no factor, so each run of 256 bytes holds every byte value once and a
    // shifted or dropped byte changes the comparison.
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::uint8_t>(i * 5);
    std::uint8_t regs[24] = {};
    regs[2] = 0x30 | 0x07;   // plane A at (0x38 & reg) << 10: bits outside the mask ignored
    // The low bit has to drop out: 0x2C << 10 is the $B000 expected for the window.
    regs[3] = 0x2C | 0x01;
    regs[4] = 0x07;
    // The top bit has to drop out: 0x6C << 9 is $D800, while keeping 0x80 would add $10000, past
    // the end of the 64 KB.
    regs[5] = 0x6C | 0x80;
    regs[13] = 0x2F;

    testing::internal::CaptureStdout();
    EXPECT_EQ(dump_ram_bytes("ram.bin", bytes), 1);
    EXPECT_EQ(dump_vram_bytes("vram.bin", bytes, regs), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[RAMDUMP] wrote " + dir.file("ram.bin") + "\n[VRAMDUMP] wrote " +
                  dir.file("vram.bin") +
                  " (planeA=$C000 planeB=$E000 window=$B000 sprites=$D800 hscroll=$BC00)\n");
    EXPECT_EQ(files_test::read_file(dir.file("ram.bin")),
              std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    EXPECT_EQ(files_test::read_file(dir.file("vram.bin")).size(), 65536u);

    testing::internal::CaptureStderr();
    EXPECT_EQ(dump_ram_bytes("/nonexistent/ram.bin", bytes), 0);
    EXPECT_EQ(dump_vram_bytes("/nonexistent/vram.bin", bytes, regs), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[RAMDUMP] failed to open /nonexistent/ram.bin\n"
              "[VRAMDUMP] failed to open /nonexistent/vram.bin\n");

    testing::internal::CaptureStderr();
    {
        host_test::WriteLimit limit(1000);
        EXPECT_EQ(dump_ram_bytes("ram2.bin", bytes), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[RAMDUMP] failed while writing " + dir.file("ram2.bin") + "\n");
    host_set_exe_dir_from(nullptr);
}

// On a full disk a dump fails as a whole: the previous dump stays as it was and no
// temporary file is left behind.
TEST(MemoryDump, AFailedDumpKeepsThePreviousOne) {
    files_test::TempDir dir;
    host_set_exe_dir_from((dir.path + "pelko").c_str());
    static std::uint8_t before[65536], after[65536];
    std::memset(before, 0x11, sizeof before);
    std::memset(after, 0x22, sizeof after);
    const std::uint8_t regs[24] = {};
    const struct {
        const char* name;
        const char* file;
        // Both dumps are called through the VRAM signature; the RAM lambda captures nothing, so it
        // converts to this pointer type, and it ignores the registers.
        int (*dump)(const char*, const std::uint8_t*, const std::uint8_t*);
        const char* message;
    } cases[] = {
        {"RAM", "ram.bin",
         [](const char* p, const std::uint8_t* b, const std::uint8_t*) {
             return dump_ram_bytes(p, b);
         },
         "[RAMDUMP] failed while writing "},
        {"VRAM", "vram.bin", dump_vram_bytes, "[VRAMDUMP] failed while writing "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        ASSERT_EQ(c.dump(c.file, before, regs), 1);
        // Ends the capture and drops the success line; Google Test allows one stdout capture at a
        // time, so the next case could not start its own otherwise.
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStderr();
        {
            host_test::WriteLimit limit(1000);
            EXPECT_EQ(c.dump(c.file, after, regs), 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message + dir.file(c.file) + "\n");
        EXPECT_EQ(files_test::read_file(dir.file(c.file)),
                  std::string(reinterpret_cast<const char*>(before), sizeof before));
    }
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        entries += !e.is_directory();
    EXPECT_EQ(entries, 2);   // the two dumps, no temporary left
    host_set_exe_dir_from(nullptr);
}

}   // namespace

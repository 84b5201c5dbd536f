// ROM reading and the identity check, in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_test_util.h"
#include "rom.h"
#include "test_files.h"

namespace {

TEST(Rom, Crc32KnownValues) {
    // Check values of the zip CRC-32.
    struct Case {
        // A std::string carries its own length, so the case of 32 zero bytes reaches rom_crc32
        // whole; a plain C string would end at its first zero byte.
        std::string data;
        std::uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
    };
    // The trace shows the length (0, 9, 43 or 32), since the zero bytes of the last case would not
    // print.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(rom_crc32(c.data.data(), c.data.size()), c.crc);
    }
    // In pieces, continuing from the previous result.
    EXPECT_EQ(rom_crc32("6789", 4, rom_crc32("12345", 5)), 0xCBF43926u);
}

TEST(Rom, IdentityMessages) {
    // Separate characters rather than a string literal, so that sizeof gives 9 with no terminator.
    // Their CRC-32 is the CBF43926 checked above.
    const std::uint8_t nine[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const char* not_configured =
        "ROM identity for Game X not configured in this build: every ROM is refused. Configure "
        "the release's size and CRC-32 (CORVANE_ROM_SIZE, CORVANE_ROM_CRC32): see \"The ROM "
        "identity\" in README.md.\n";
    // A mismatch names the README's section too, in a line of its own.
    const std::string pointer =
        "Only the one release this build was translated from is accepted: see \"The ROM "
        "identity\" in README.md.\n";
    // size and crc are the configured values; the ROM is always the nine bytes. The mismatch cases
    // spoil one value at a time, so the message shows which comparison failed.
    struct Case {
        const char* name;
        std::uint32_t size, crc;
        int code;
        std::string message;
    } cases[] = {
        {"match", 9, 0xCBF43926u, 0, ""},
        {"size", 8, 0xCBF43926u, 1,
         "ROM identity mismatch for Game X: size=9, expected=8. Refusing to execute "
         "address-specific recompiled code.\n" +
             pointer},
        {"crc", 9, 0x12345678u, 1,
         "ROM identity mismatch for Game X: CRC32=CBF43926, expected=12345678. Refusing to "
         "execute address-specific recompiled code.\n" +
             pointer},
        // A build without the identity (either value left at 0) refuses even a file that
        // would match the other value, and says why instead of "expected=0".
        {"no size configured", 0, 0xCBF43926u, 1, not_configured},
        {"no CRC-32 configured", 9, 0, 1, not_configured},
        {"neither configured", 0, 0, 1, not_configured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, because the whole text is compared and must not hold an
        // earlier message.
        host_test::CaptureStream err;
        EXPECT_EQ(rom_check_identity("Game X", nine, sizeof nine, c.size, c.crc, err.f), c.code);
        EXPECT_EQ(err.text(), c.message);
    }
}

TEST(Rom, LoadLimits) {
    files_test::TempDir dir;
    // Makes the file empty, then sets its length without writing the content. It runs while the
    // table below is being built, so the files exist before the loop starts.
    auto sized = [&](const char* name, std::uintmax_t size) {
        files_test::write_file(dir.file(name), "");
        std::filesystem::resize_file(dir.file(name), size);
        return dir.file(name);
    };
    // The upper limit is inclusive: 8 x 1024 x 1024 = 8388608 bytes load, 8388609 do not.
    // "missing" only forms a path and creates nothing.
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {"empty", sized("empty.bin", 0), 1,
         "ROM size out of range: 0 bytes: " + dir.file("empty.bin") + "\n"},
        {"above 8 MiB", sized("big.bin", 8 * 1024 * 1024 + 1), 1,
         "ROM size out of range: 8388609 bytes: " + dir.file("big.bin") + "\n"},
        {"exactly 8 MiB", sized("max.bin", 8 * 1024 * 1024), 0, ""},
        {"missing", dir.file("none.bin"), 1,
         "fopen: No such file or directory: " + dir.file("none.bin") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_test::CaptureStream err;
        RomImage rom;
        EXPECT_EQ(rom_load(c.path.c_str(), &rom, err.f), c.code);
        EXPECT_EQ(err.text(), c.message);
        if (c.code == 0)
            EXPECT_EQ(rom.size, 8u * 1024 * 1024);
        else
            EXPECT_EQ(rom.data, nullptr);
        // Also reached after a refused load, so rom_release must accept an image whose data is
        // null.
        rom_release(&rom);
    }
}

}   // namespace

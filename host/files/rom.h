// rom.h — reading the user's cartridge image and checking that it is the release the
// translated code was made from.
//
// rom_load reads the whole file (1 byte to 8 MiB); rom_check_identity compares its size
// and CRC-32 with the game's expected values. Both print the program's own messages to
// the given stream and return 0 for success or the exit code (1). No translated code may
// run before both have passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr long rom_file_max_bytes = 8L * 1024 * 1024;

// CRC-32 as zip and PNG use it: reflected polynomial $EDB88320, initial value $FFFFFFFF,
// final complement. `crc` is a previous result, for feeding data in pieces.
std::uint32_t rom_crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

struct RomImage {
    std::uint8_t* data = nullptr;   // malloc'ed; release with rom_release
    std::size_t size = 0;
};

// Reads `path` whole. Failures, each naming the file: "fopen: <reason>: <path>" (the C
// library's message), "ROM size out of range: %ld bytes: <path>", "ROM read error: <path>";
// silently for an allocation failure; each 1.
int rom_load(const char* path, RomImage* rom, std::FILE* err);
// Frees the image and hands the allocator's free pages back to the system.
void rom_release(RomImage* rom);

// Whether a build has the identity of the release: both values set (the build's defaults
// are 0, and until both are given every ROM is refused).
bool rom_identity_configured(std::uint32_t expected_size, std::uint32_t expected_crc32);
// The README's section that tells how to configure the identity.
inline constexpr const char* rom_identity_readme_section = "The ROM identity";

// 0 when the size and CRC-32 match, else prints the identity-mismatch line naming `title`
// and a line that points to the README's section on the identity, and returns 1; without
// a configured identity, a line that says so and where the README explains it (every ROM
// is refused then).
int rom_check_identity(const char* title, const std::uint8_t* data, std::size_t size,
                       std::uint32_t expected_size, std::uint32_t expected_crc32, std::FILE* err);

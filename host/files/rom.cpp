#include "rom.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform.h"
#include "rom_identity.h"

std::uint32_t rom_crc32(const void* data, std::size_t size, std::uint32_t crc) {
    return rom_identity_crc32(data, size, crc);
}

int rom_load(const char* path, RomImage* rom, std::FILE* err) {
    *rom = RomImage{};
    bool not_regular = false;
    std::FILE* f = path ? platform_open_regular_file(path, &not_regular) : nullptr;
    if (not_regular) {
        std::fprintf(err, "ROM %s is not a regular file\n", path);
        return 1;
    }
    if (!f) {
        // The C library's message, as perror("fopen") words it, on the given stream, and
        // the file it was about.
        std::fprintf(err, "fopen: %s: %s\n", std::strerror(path ? errno : EINVAL),
                     path ? path : "(null)");
        return 1;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size <= 0 || size > rom_file_max_bytes) {
        std::fprintf(err, "ROM size out of range: %ld bytes: %s\n", size < 0 ? 0L : size, path);
        std::fclose(f);
        return 1;
    }
    std::rewind(f);
    auto* data = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    if (!data) {
        std::fclose(f);
        return 1;
    }
    const std::size_t got = std::fread(data, 1, static_cast<std::size_t>(size), f);
    std::fclose(f);
    if (got != static_cast<std::size_t>(size)) {
        std::fprintf(err, "ROM read error: %s\n", path);
        std::free(data);
        return 1;
    }
    rom->data = data;
    rom->size = got;
    return 0;
}

bool rom_identity_configured(std::uint32_t expected_size, std::uint32_t expected_crc32) {
    return expected_size != 0 && expected_crc32 != 0;
}

void rom_release(RomImage* rom) {
    std::free(rom->data);
    *rom = RomImage{};
#if defined(__GLIBC__)
    // The image is start-up's one large block. After an earlier large block was freed the
    // allocator serves one this size from its heap and keeps the freed pages; they go back
    // to the system here instead of staying resident for the whole run.
    malloc_trim(0);
#endif
}

int rom_check_identity(const char* title, const std::uint8_t* data, std::size_t size,
                       std::uint32_t expected_size, std::uint32_t expected_crc32, std::FILE* err) {
    if (!title) title = "game";
    // Without a configured identity the size check below would refuse every ROM with an
    // "expected=0" that reads like a fault of the file; say what is missing instead.
    if (!rom_identity_configured(expected_size, expected_crc32)) {
        std::fprintf(err,
                     "ROM identity for %s not configured in this build: every ROM is refused. "
                     "Configure the release's size and CRC-32 (CORVANE_ROM_SIZE, "
                     "CORVANE_ROM_CRC32): see \"%s\" in README.md.\n",
                     title, rom_identity_readme_section);
        return 1;
    }
    std::uint32_t crc = 0;
    const RomIdentityResult r = rom_identity_check(data, size, expected_size, expected_crc32, &crc);
    if (r == rom_identity_match) return 0;
    if (r == rom_identity_wrong_size)
        std::fprintf(err,
                     "ROM identity mismatch for %s: size=%u, expected=%u. Refusing to execute "
                     "address-specific recompiled code.\n",
                     title, static_cast<unsigned>(size), expected_size);
    else
        std::fprintf(err,
                     "ROM identity mismatch for %s: CRC32=%08X, expected=%08X. Refusing to "
                     "execute address-specific recompiled code.\n",
                     title, crc, expected_crc32);
    // Both mismatches end with where the README tells which image this build takes, as the
    // "not configured" line does.
    std::fprintf(err,
                 "Only the one release this build was translated from is accepted: see \"%s\" "
                 "in README.md.\n",
                 rom_identity_readme_section);
    return 1;
}

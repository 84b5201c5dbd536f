// rom_identity.h — the one rule by which the host and the launcher decide that a file is
// the cartridge image the translated code was made from.
//
// Rule: the whole file, with nothing skipped (no copier header), has the expected size and
//   CRC-32. The host refuses to run anything else, so the launcher asks the same question
//   before it offers PLAY.
// CRC-32: as zip and PNG use it (reflected polynomial $EDB88320, initial value $FFFFFFFF,
//   final complement).
#pragma once

#include <cstddef>
#include <cstdint>

// `crc` is a previous result, for feeding data in pieces (0 to start).
std::uint32_t rom_identity_crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

enum RomIdentityResult : int {
    rom_identity_match = 0,
    rom_identity_wrong_size = 1,
    rom_identity_wrong_crc = 2,
};

// Compares the whole image with the expected size and CRC-32. `crc_out` (when given)
// receives the image's CRC-32 once the size matched.
RomIdentityResult rom_identity_check(const void* data, std::size_t size,
                                     std::uint32_t expected_size, std::uint32_t expected_crc32,
                                     std::uint32_t* crc_out = nullptr);

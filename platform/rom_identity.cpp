// The cartridge identity rule shared by the host and the launcher.
#include "rom_identity.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<std::uint32_t, 256> crc_table = make_crc_table();

}   // namespace

std::uint32_t rom_identity_crc32(const void* data, std::size_t size, std::uint32_t crc) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t c = ~crc;
    for (std::size_t i = 0; i < size; ++i) c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

RomIdentityResult rom_identity_check(const void* data, std::size_t size,
                                     std::uint32_t expected_size, std::uint32_t expected_crc32,
                                     std::uint32_t* crc_out) {
    if (size != expected_size) return rom_identity_wrong_size;
    const std::uint32_t crc = rom_identity_crc32(data, size);
    if (crc_out) *crc_out = crc;
    return crc == expected_crc32 ? rom_identity_match : rom_identity_wrong_crc;
}

// launcher_rom.h — ROM identification and IPS patching for the launcher (internal).
//
// model_set_rom (launcher_model.h) reads the chosen file once and decides the verdict the
// pages show: with an expected size from the host, by the host's own rule (rom_identity.h:
// the whole file has that size and CRC-32); without one, by the general rule: a copier
// header (size mod 1024 = 512) or an 8-bit family image header ("KVS" 0x1A, 16 bytes) is
// skipped and the rest is compared with the expected CRC-32, SHA-256 digests and SHA-1
// texts.
// A disc image is not read whole: with SHA-1 texts from the host its file is hashed whole,
// piece by piece (no header skipped), and no other digest is taken.
// Digests: SHA-256 and SHA-1 as FIPS 180-4 defines them, over one buffer in one call (SHA-1
// also over a file).
// Patching: ips_patch_apply builds a patched copy in a new heap block; the source is
// never changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct LauncherModel;

void sha256_transform(std::uint32_t state[8], const std::uint8_t block[64]);
void sha256_buffer(const void* data, std::size_t length, std::uint8_t out[32]);
void sha1_transform(std::uint32_t state[5], const std::uint8_t block[64]);
void sha1_buffer(const void* data, std::size_t length, std::uint8_t out[20]);
// The SHA-1 of the rest of an open file, read from where it stands in 64 KiB pieces; false
// (out untouched) when the memory or a read fails.
bool sha1_file(std::FILE* f, std::uint8_t out[20]);
// 40 lower-case hex digits, high nibble first, and a NUL.
void digest20_to_hex(const std::uint8_t digest[20], char out[41]);

// Applies an IPS patch ("PATCH", records, "EOF") to a copy of `source`. True on success:
// *out is a malloc'ed block the caller frees and *out_length its used size, never below
// the source length. False for a missing, short or malformed patch (nothing allocated).
bool ips_patch_apply(const std::uint8_t* source, std::size_t source_length,
                     const std::uint8_t* patch, std::size_t patch_length, std::uint8_t** out,
                     std::size_t* out_length);
// The same, with the reason of a failure: null on success, else a static text saying what
// is wrong with the patch ("it ends inside a record", ...).
const char* ips_patch_apply_why(const std::uint8_t* source, std::size_t source_length,
                                const std::uint8_t* patch, std::size_t patch_length,
                                std::uint8_t** out, std::size_t* out_length);

// The file's bytes match the CRC-32 the game expects, by the rule model_set_rom applies
// (the host's size rule, else without a copier or image header).
bool rom_data_crc_ok(const LauncherModel* m, const std::uint8_t* data, std::size_t size);

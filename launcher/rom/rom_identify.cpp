// ROM identification (model_set_rom and the digests it uses) and the IPS patch applier.
#include "launcher_family.h"
#include "launcher_model.h"
#include "launcher_rom.h"

#include "launcher_text.h"
#include "platform.h"
#include "rom_identity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
std::uint32_t load_be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
void store_be32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// The Merkle-Damgard padding of FIPS 180-4 (0x80, zeros, the bit length as a big-endian
// 64-bit number) after the last `rest` bytes (fewer than 64) of a message of `length`
// bytes, handing the one or two final blocks to `compress`.
template <typename State, typename Compress>
void md_finish(const std::uint8_t* last, std::size_t rest, std::uint64_t length, State* state,
               Compress compress) {
    std::uint8_t tail[128] = {};
    if (rest) std::memcpy(tail, last, rest);
    tail[rest] = 0x80;
    const std::size_t tail_len = rest < 56 ? 64 : 128;
    const std::uint64_t bits = length * 8;
    for (int i = 0; i < 8; ++i) tail[tail_len - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    compress(state, tail);
    if (tail_len == 128) compress(state, tail + 64);
}

// The padded message `data`, each 64-byte block handed to `compress`.
template <typename State, typename Compress>
void md_blocks(const void* data, std::size_t length, State* state, Compress compress) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t full = length / 64;
    for (std::size_t i = 0; i < full; ++i) compress(state, p + i * 64);
    md_finish(p + full * 64, length - full * 64, length, state, compress);
}

constexpr std::uint32_t sha1_initial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                           0xC3D2E1F0};

constexpr std::uint32_t sha256_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

}   // namespace

// ---- Digests -----------------------------------------------------------------------------

void sha256_transform(std::uint32_t state[8], const std::uint8_t block[64]) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + ch + sha256_k[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + maj;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

void sha256_buffer(const void* data, std::size_t length, std::uint8_t out[32]) {
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    md_blocks(data, length, state,
              [](std::uint32_t* s, const std::uint8_t* block) { sha256_transform(s, block); });
    for (int i = 0; i < 8; ++i) store_be32(out + 4 * i, state[i]);
}

void sha1_transform(std::uint32_t state[5], const std::uint8_t block[64]) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void sha1_buffer(const void* data, std::size_t length, std::uint8_t out[20]) {
    std::uint32_t state[5];
    std::memcpy(state, sha1_initial, sizeof state);
    md_blocks(data, length, state,
              [](std::uint32_t* s, const std::uint8_t* block) { sha1_transform(s, block); });
    for (int i = 0; i < 5; ++i) store_be32(out + 4 * i, state[i]);
}

bool sha1_file(std::FILE* f, std::uint8_t out[20]) {
    std::uint32_t state[5];
    std::memcpy(state, sha1_initial, sizeof state);
    auto compress = [](std::uint32_t* s, const std::uint8_t* block) { sha1_transform(s, block); };
    // Whole blocks as they arrive; a short read ends the file, its rest is the last block.
    static constexpr std::size_t chunk = 64 * 1024;
    std::uint8_t* buffer = static_cast<std::uint8_t*>(std::malloc(chunk));
    if (!buffer) return false;
    std::uint64_t length = 0;
    std::size_t got;
    do {
        got = std::fread(buffer, 1, chunk, f);
        length += got;
        const std::size_t full = got == chunk ? chunk / 64 : got / 64;
        for (std::size_t i = 0; i < full; ++i) compress(state, buffer + i * 64);
        if (got < chunk) md_finish(buffer + full * 64, got - full * 64, length, state, compress);
    } while (got == chunk);
    const bool ok = !std::ferror(f);
    std::free(buffer);
    if (ok)
        for (int i = 0; i < 5; ++i) store_be32(out + 4 * i, state[i]);
    return ok;
}

void digest20_to_hex(const std::uint8_t digest[20], char out[41]) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 20; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    out[40] = '\0';
}

std::uint32_t crc32_buffer(const void* data, std::size_t length) {
    return rom_identity_crc32(data, length);
}

// ---- The chosen ROM ------------------------------------------------------------------------

namespace {

// An expected SHA-1 text matches when its first 40 characters are the digits (letters in
// any case) and the 41st is its end.
bool sha1_text_matches(const char* expected, const char* hex) {
    if (!expected) return false;
    for (int i = 0; i < 40; ++i) {
        char c = expected[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != hex[i]) return false;
    }
    return expected[40] == '\0';
}

// sha1_ok: the digest is one of the expected texts.
void sha1_check(LauncherModel* m, const std::uint8_t sha1[20]) {
    char hex[41];
    digest20_to_hex(sha1, hex);
    for (std::uint64_t i = 0; i < m->sha1_count && !m->sha1_ok; ++i)
        m->sha1_ok = sha1_text_matches(m->sha1_hex[i], hex);
}

// The largest cartridge image read without a size from the host: the host's own limit.
constexpr long rom_image_max_bytes = 8L * 1024 * 1024;

// The bytes the digests cover: the whole file under the host's size rule, else the file
// without a copier header or the 8-bit family's image header.
std::size_t hashed_skip(const LauncherModel* m, const std::uint8_t* data, std::size_t size) {
    if (m->expected_size != 0) return 0;
    std::size_t skip = size % 1024 == 512 ? 512 : 0;
    if (size > 16 && std::memcmp(data, "KVS\x1A", 4) == 0) skip = 16;
    return skip;
}

// The file is the patched copy that the settings block records: the size and CRC-32 of
// the whole file are the recorded ones, and the ROM it was made from matched the CRC-32
// this game still expects. A copy edited afterwards has another CRC-32 and is judged as
// any other file.
bool is_recorded_copy(const LauncherModel* m, const std::uint8_t* data, std::size_t size) {
    const LauncherSettings& s = m->settings;
    return m->msu1_offered && m->has_crc32 && s.msu1_source_path[0] &&
           s.msu1_source_crc32 == m->expected_crc32 && size == s.msu1_copy_size &&
           crc32_buffer(data, size) == s.msu1_copy_crc32;
}

// Hashes the file's bytes and sets the three flags.
void identify_data(LauncherModel* m, const std::uint8_t* data, std::size_t size) {
    m->msu1_copy_ok = is_recorded_copy(m, data, size);
    m->crc_ok = rom_data_crc_ok(m, data, size);
    const std::size_t skip = hashed_skip(m, data, size);
    data += skip;
    size -= skip;
    std::uint8_t sha256[32];
    sha256_buffer(data, size, sha256);
    for (std::uint64_t i = 0; m->sha256_digests && i < m->sha256_count; ++i) {
        if (std::memcmp(m->sha256_digests[i], sha256, 32) == 0) {
            m->sha256_ok = 1;
            break;
        }
    }
    if (m->sha1_count && m->sha1_hex) {
        std::uint8_t sha1[20];
        sha1_buffer(data, size, sha1);
        sha1_check(m, sha1);
    }
}

}   // namespace

bool rom_data_crc_ok(const LauncherModel* m, const std::uint8_t* data, std::size_t size) {
    if (!m->has_crc32) return false;
    // The host names the image's size: its own rule decides, over the whole file.
    if (m->expected_size != 0)
        return rom_identity_check(data, size, m->expected_size, m->expected_crc32) ==
               rom_identity_match;
    const std::size_t skip = hashed_skip(m, data, size);
    return crc32_buffer(data + skip, size - skip) == m->expected_crc32;
}

bool launcher_rom_path_too_long(const char* path, char* out, std::size_t out_size) {
    return launcher_path_too_long("ROM", path, launcher_rom_path_max, out, out_size);
}

bool model_set_rom(LauncherModel* m, const char* path) {
    if (launcher_rom_path_too_long(path, m->rom_refused, sizeof m->rom_refused)) {
        launcher_path_refused_log(m->rom_refused, path);
        model_set_rom(m, nullptr);
        launcher_rom_path_too_long(path, m->rom_refused, sizeof m->rom_refused);
        return false;
    }
    m->rom_refused[0] = '\0';
    m->has_rom = path && path[0];
    launcher_copy_text(m->rom_path, sizeof m->rom_path, m->has_rom ? path : "");
    if (m->has_rom) {
        const char* name = m->rom_path;
        for (const char* c = m->rom_path; *c; ++c)
            if (*c == '/' || *c == '\\') name = c + 1;
        launcher_copy_text(m->rom_name, sizeof m->rom_name, name);
    } else {
        launcher_copy_text(m->rom_name, sizeof m->rom_name, "(none)");
    }
    m->rom_size_text[0] = '\0';
    m->crc_ok = m->sha256_ok = m->sha1_ok = m->msu1_copy_ok = 0;
    // A FIFO or device where the ROM belongs is refused rather than waited on.
    std::FILE* f = m->has_rom ? platform_open_regular_file(m->rom_path) : nullptr;
    if (f) {
        long long size = 0;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        std::rewind(f);
        if (size > 0) {
            std::snprintf(m->rom_size_text, sizeof m->rom_size_text, "%.2f MB (%lld Mbit)",
                          static_cast<double>(size) / 1048576.0, size * 8 / 1048576);
            const bool disc = m->profile && m->profile->media_kind == media_kind_disc;
            // A file larger than the game's image can be is not it: it is not read into
            // memory (a huge or sparse file would take minutes and gigabytes).
            const long long largest = m->expected_size != 0
                                          ? static_cast<long long>(m->expected_size)
                                          : static_cast<long long>(rom_image_max_bytes);
            // (The recorded patched copy may have grown past it: its size is known.)
            const bool too_large =
                !disc && size > largest && !(m->msu1_offered && size == m->settings.msu1_copy_size);
            if (too_large)
                std::fprintf(stderr,
                             "[launcher] %s: %lld bytes, larger than the largest image this game "
                             "can be (%lld bytes); not read\n",
                             m->rom_path, size, largest);
            auto* data =
                disc || too_large
                    ? nullptr
                    : static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
            if (data && std::fread(data, 1, static_cast<std::size_t>(size), f) ==
                            static_cast<std::size_t>(size))
                identify_data(m, data, static_cast<std::size_t>(size));
            std::free(data);
            // A disc is never read whole (an image runs to hundreds of megabytes) and
            // otherwise gets no digests, but where the host gives SHA-1 texts, PLAY waits
            // for sha1_ok: left unhashed, such a disc could never be played. The chosen
            // file is hashed whole, in pieces (a copier header is a cartridge's).
            std::uint8_t sha1[20];
            if (disc && m->sha1_count && m->sha1_hex && sha1_file(f, sha1)) sha1_check(m, sha1);
        }
        std::fclose(f);
    }
    if (!m->rom_size_text[0]) launcher_copy_text(m->rom_size_text, sizeof m->rom_size_text, "--");
    if (const LauncherExtras* x = launcher_extras(); x->rom_changed) x->rom_changed(x->context, m);
    m->msu1_pending = m->msu1_offered && m->ips_patch_path && m->ips_patch_path[0] && m->has_rom &&
                      m->crc_ok && !m->msu1_decided;
    return true;
}

// ---- IPS patches ---------------------------------------------------------------------------

bool ips_patch_apply(const std::uint8_t* source, std::size_t source_length,
                     const std::uint8_t* patch, std::size_t patch_length, std::uint8_t** out,
                     std::size_t* out_length) {
    return ips_patch_apply_why(source, source_length, patch, patch_length, out, out_length) ==
           nullptr;
}

const char* ips_patch_apply_why(const std::uint8_t* source, std::size_t source_length,
                                const std::uint8_t* patch, std::size_t patch_length,
                                std::uint8_t** out, std::size_t* out_length) {
    static const char* const no_memory = "out of memory";
    static const char* const cut = "it ends inside a record";
    if (!out || !out_length) return "no place for the result";
    *out = nullptr;
    *out_length = 0;
    if (!patch || patch_length < 8) return "too short for an IPS patch";
    if (std::memcmp(patch, "PATCH", 5) != 0) return "it does not begin with \"PATCH\"";
    std::size_t capacity = source_length ? source_length : 4096;
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (!buffer) return no_memory;
    if (source_length) std::memcpy(buffer, source, source_length);
    std::size_t used = source_length;
    std::size_t pos = 5;
    auto fail = [&](const char* why) {
        std::free(buffer);
        return why;
    };
    for (;;) {
        if (patch_length - pos >= 3 && std::memcmp(patch + pos, "EOF", 3) == 0) break;
        if (patch_length - pos < 5) return fail(cut);
        const std::size_t offset =
            (std::size_t{patch[pos]} << 16) | (std::size_t{patch[pos + 1]} << 8) | patch[pos + 2];
        const std::size_t length = (std::size_t{patch[pos + 3]} << 8) | patch[pos + 4];
        pos += 5;
        std::size_t end;
        std::size_t run = 0;
        std::uint8_t fill = 0;
        if (length > 0) {
            if (patch_length - pos < length) return fail(cut);
            end = offset + length;
        } else {
            if (patch_length - pos < 3) return fail(cut);
            run = (std::size_t{patch[pos]} << 8) | patch[pos + 1];
            fill = patch[pos + 2];
            pos += 3;
            end = offset + run;
        }
        if (end > capacity) {
            std::size_t grown = capacity ? capacity : 4096;
            while (grown < end) grown *= 2;
            auto* bigger = static_cast<std::uint8_t*>(std::realloc(buffer, grown));
            if (!bigger) return fail(no_memory);
            buffer = bigger;
            capacity = grown;
        }
        if (end > used) {
            std::memset(buffer + used, 0, end - used);
            used = end;
        }
        if (length > 0) {
            std::memcpy(buffer + offset, patch + pos, length);
            pos += length;
        } else if (run) {
            std::memset(buffer + offset, fill, run);
        }
        // A patch that ends after a whole record counts as ended by "EOF".
        if (patch_length - pos < 3) break;
    }
    *out = buffer;
    *out_length = used;
    return nullptr;
}

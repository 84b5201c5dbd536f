/*
 * Holds the pixel buffers of the emulated picture, fills them line by line, and reads them back as
 * hashes and PNG screenshots. For a line, video_scanline_target may offer a row to write in place;
 * video_scanline_callback then records the width and copies the line, or hands it to the scene
 * renderer when a custom width is set. The buffers and video_custom_width must therefore stay put
 * between the two calls. The PNG encoder lays out an uncompressed stream by hand, so its size
 * function and its writing loop must agree to the byte.
 */
#include "video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "game_spec.h"
#include "host_paths.h"
#include "machine.h"
#include "platform.h"
#include "rom.h"

namespace {

std::uint32_t static_main[video_static_stride * video_max_rows];
std::uint32_t static_present[video_static_stride * video_max_rows];

// The length field of a stored deflate block has 16 bits, so a larger image is split over several
// blocks.
constexpr std::size_t stored_block_max = 65535;

}   // namespace

Framebuffer framebuffer{video_static_stride, static_main, static_present, 320, 224};
std::uint32_t video_custom_width = 0;
VideoPresent video_present{};

void video_reset_framebuffer() {
    // Comparing with the static arrays tells heap buffers from static ones. A second reset in a
    // row frees nothing, because the pointers are static again.
    if (framebuffer.main != static_main) std::free(framebuffer.main);
    if (framebuffer.present != static_present) std::free(framebuffer.present);
    framebuffer = Framebuffer{video_static_stride, static_main, static_present, 320, 224};
    video_custom_width = 0;
    // Rows handed out earlier by video_scanline_target may point into the buffers just freed.
    machine_forget_target_rows();
}

void video_scanline_callback(void*, int line, const std::uint32_t* pixels, int width) {
    if (line < 0 || line >= static_cast<int>(video_max_rows) || width < 0) return;
    std::uint32_t* row = framebuffer.main + static_cast<std::size_t>(line) * framebuffer.stride;
    if (video_custom_width != 0) {
        framebuffer.width = video_custom_width;
        const SceneRendererIface* scene = game_spec->scene_renderer;
        // Without a render_line the row keeps its old pixels; the native line is not copied in its
        // place.
        if (scene && scene->render_line)
            scene->render_line(&machine, line, pixels, width, row,
                               static_cast<int>(video_custom_width));
        return;
    }
    // The width is stored uncut while the copy is cut: a 600-pixel line with stride 512 stores 600
    // and copies 512. Readers therefore clamp the width to the stride again.
    framebuffer.width = static_cast<std::uint32_t>(width);
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(width), framebuffer.stride);
    // When the line was drawn in place, source and row are the same memory, which memcpy must not
    // be given.
    if (pixels && n && pixels != row) std::memcpy(row, pixels, n * sizeof(std::uint32_t));
}

std::uint32_t* video_scanline_target(void*, int line, int width) {
    // A scene renderer reads the machine's pixels while it writes the row: not in place.
    if (video_custom_width != 0 || line < 0 || line >= static_cast<int>(video_max_rows) ||
        width < 0 || static_cast<std::uint32_t>(width) > framebuffer.stride)
        return nullptr;
    return framebuffer.main + static_cast<std::size_t>(line) * framebuffer.stride;
}

// Hashes row by row, so the pixels between the picture's width and the stride do not count: at
// width 320 and stride 512, 1280 of each 2048 bytes are read. A null pointer or a width below 1
// also gives the basis.
std::uint64_t video_hash_pixels(const std::uint32_t* pixels, int width, int height, int stride) {
    std::uint64_t h = fnv1a64_basis;
    if (height < 1 || width < 1 || !pixels) return h;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        h = fnv1a64_bytes(h, pixels + static_cast<std::size_t>(y) * stride, row_bytes);
    return h;
}

std::uint64_t video_framebuffer_hash() {
    const int width = static_cast<int>(std::min(framebuffer.width, framebuffer.stride));
    const int height = static_cast<int>(std::min(framebuffer.height, video_max_rows));
    return video_hash_pixels(framebuffer.main, width, height, static_cast<int>(framebuffer.stride));
}

void png_write_chunk(std::FILE* file, const char* type, const std::uint8_t* data,
                     std::uint32_t length) {
    std::uint8_t head[8];
    store_be32(head, length);
    std::memcpy(head + 4, type, 4);
    std::fwrite(head, 1, 8, file);
    if (length) std::fwrite(data, 1, length, file);
    // The length field counts the data alone, but the CRC starts with the type and is carried on
    // through the data. Write errors are not tested here; the caller asks ferror once at the end.
    std::uint32_t crc = rom_crc32(type, 4);
    if (length) crc = rom_crc32(data, length, crc);
    std::uint8_t tail[4];
    store_be32(tail, crc);
    std::fwrite(tail, 1, 4, file);
}

std::size_t png_zlib_stream_size(std::size_t raw_bytes) {
    // Rounds up, with one block even for no data. A 320 x 224 picture has 224 rows of 961 bytes,
    // 215264 in all, which takes 4 blocks and a stream of 2 + 20 + 215264 + 4 = 215290 bytes.
    const std::size_t blocks =
        raw_bytes == 0 ? 1 : (raw_bytes + stored_block_max - 1) / stored_block_max;
    return 2 + blocks * 5 + raw_bytes + 4;
}

int screenshot_write_png(const char* path, const std::uint32_t* pixels, int width, int height,
                         int stride) {
    // Built in memory and written whole through the safe writer: a run killed while it
    // writes leaves the previous file, never a torn picture.
    if (!path) return -1;
    char* png = nullptr;
    std::size_t png_size = 0;
    // The memory stream settles png and png_size only when it is flushed or closed, so both are
    // used after fclose, and png is then freed here.
    std::FILE* f = open_memstream(&png, &png_size);
    if (!f) return -1;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::fwrite(signature, 1, 8, f);
    const std::uint32_t w = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    const std::uint32_t h = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    std::uint8_t ihdr[13];
    store_be32(ihdr, w);
    store_be32(ihdr + 4, h);
    ihdr[8] = 8;    // bit depth
    ihdr[9] = 2;    // colour type: RGB
    ihdr[10] = 0;   // compression
    ihdr[11] = 0;   // filter
    ihdr[12] = 0;   // interlace
    png_write_chunk(f, "IHDR", ihdr, 13);

    const std::size_t row_bytes = 1 + static_cast<std::size_t>(w) * 3;
    const std::size_t raw_bytes = row_bytes * h;
    const std::size_t z_bytes = png_zlib_stream_size(raw_bytes);
    auto* z = static_cast<std::uint8_t*>(std::malloc(z_bytes));
    if (!z) {
        std::fclose(f);
        std::free(png);
        return -1;
    }
    // The raw image (filter byte 0, then R G B per pixel) goes straight into the stored
    // blocks; Adler-32 runs over it as it is laid out.
    std::uint32_t a = 1, b = 0;
    std::size_t o = 0;
    // The two zlib header bytes: deflate with a 32 KB window, and a check value that makes the
    // pair a multiple of 31.
    z[o++] = 0x78;
    z[o++] = 0x01;
    std::size_t remaining = raw_bytes;
    std::size_t block_left = 0;
    auto open_block = [&]() {
        const std::size_t len = std::min(remaining, stored_block_max);
        // The block that takes all the remaining bytes is marked as the last. For 215264 bytes
        // that is the fourth, with 18659 bytes after three full ones.
        z[o++] = static_cast<std::uint8_t>(len == remaining ? 1 : 0);   // BFINAL, type 0
        store_le16(z + o, static_cast<std::uint32_t>(len));             // LEN
        store_le16(z + o + 2, static_cast<std::uint32_t>(~len));        // NLEN
        o += 4;
        block_left = len;
        remaining -= len;
    };
    auto put = [&](std::uint8_t v) {
        // A block is opened only when a byte needs it, so an image of exactly 65535 bytes gets no
        // empty second block, as png_zlib_stream_size counts it.
        if (block_left == 0) open_block();
        z[o++] = v;
        --block_left;
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    };
    // With no rows, put never runs, yet the stream still needs its one final block.
    if (raw_bytes == 0) open_block();
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
        put(0);
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            put(static_cast<std::uint8_t>(p >> 16));
            put(static_cast<std::uint8_t>(p >> 8));
            put(static_cast<std::uint8_t>(p));
        }
    }
    // Adler-32 is stored big-endian with b in the high half, unlike the little-endian block
    // lengths.
    store_be32(z + o, b << 16 | a);
    o += 4;
    png_write_chunk(f, "IDAT", z, static_cast<std::uint32_t>(o));
    std::free(z);
    png_write_chunk(f, "IEND", nullptr, 0);
    // A short write (full disk) must not be reported as a written screenshot.
    const bool failed = std::ferror(f) != 0;
    // fclose stands first so that the stream is closed even after a write error.
    bool ok = std::fclose(f) == 0 && !failed;
    // Skipped when building the image failed, so an existing file is not replaced by a broken one.
    ok = ok && platform_write_file_atomic(path, png, png_size);
    std::free(png);
    return ok ? 0 : -1;
}

void video_take_screenshot(const char* path) {
    char full[host_path_max];
    if (!host_resolve_path(path, full, sizeof full)) {
        std::fprintf(stderr, "[SCREENSHOT] failed to write %s\n", path);
        return;
    }
    const int width = static_cast<int>(std::min(framebuffer.width, framebuffer.stride));
    const int height = static_cast<int>(std::min(framebuffer.height, video_max_rows));
    if (screenshot_write_png(full, framebuffer.main, width, height,
                             static_cast<int>(framebuffer.stride)) == 0)
        std::fprintf(stderr, "[SCREENSHOT] wrote %s\n", full);
    else
        std::fprintf(stderr, "[SCREENSHOT] failed to write %s\n", full);
}

// The SDL front end's pieces that run without a window: colour models, the framebuffer and
// its hash, the PNG writer, the resampling bridge, the audio delivery and WAV capture, the
// controller mapping, the overlay callbacks and the pacing rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include <zlib.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <SDL.h>

#include "audio_out.h"
#include "bytes.h"
#include "colour_model.h"
#include "controllers.h"
#include "frame_loop.h"
#include "game_spec.h"
#include "host_test_util.h"
#include "input_config.h"
#include "input_script.h"
#include "m68k_memory.h"
#include "overlay_host.h"
#include "rab.h"
#include "settings.h"
#include "startup.h"
#include "test_files.h"
#include "video.h"

namespace {

// ---- Colour models ---------------------------------------------------------------------

TEST(ColourModel, ParseAcceptsExactlyTheFiveNames) {
    // The match is exact: upper case, a trailing space and the empty string are refused, and a
    // null pointer is refused instead of being read. The model column of the refused rows is only
    // a filler.
    const struct {
        const char* text;
        bool ok;
        int model;
    } cases[] = {{"raw", true, 0},       {"crt", true, 1},    {"trinitron", true, 2},
                 {"composite", true, 3}, {"linear", true, 4}, {"CRT", false, 0},
                 {"", false, 0},         {"crt ", false, 0},  {nullptr, false, 0}};
    for (const auto& c : cases) {
        // Starts outside the range of models, so a parse that reports success without storing a
        // model fails the comparison with `c.model`.
        int m = -1;
        EXPECT_EQ(screen_model_parse(c.text, &m), c.ok) << (c.text ? c.text : "(null)");
        if (c.ok) {
            EXPECT_EQ(m, c.model);
        }
    }
}

// With levels 1 and 2 at 49 and 87, the value 68 is 19 away from both and must give level 1; 69 is
// nearer to 87 and gives level 2. The pairs 24/25 and 230/231 pin the changeover at the dark and
// bright ends.
TEST(ColourModel, NearestLevelTiesGoToTheLowerLevel) {
    const struct {
        int value, level;
    } cases[] = {{0, 0},  {24, 0},  {25, 1},  {49, 1},  {68, 1},
                 {69, 2}, {255, 7}, {250, 7}, {230, 6}, {231, 7}};
    for (const auto& c : cases) EXPECT_EQ(screen_model_component(c.value), c.level) << c.value;
}

TEST(ColourModel, RawTableIsTheDacLevelsAndMarkedIdentity) {
    ScreenModelTable t;
    screen_model_init(&t, screen_model_raw, -1);
    EXPECT_TRUE(t.identity);
    EXPECT_EQ(t.colour[0], 0xFF000000u);
    // The table index packs three 3-bit levels, red in bits 0-2, green in bits 3-5 and blue in
    // bits 6-8, so 511 is level 7 in each channel. The colours come out as 0xAARRGGBB with alpha
    // 0xFF, which puts red at the low end of the index but at the high end of the pixel.
    EXPECT_EQ(t.colour[511], 0xFFFFFFFFu);
    // red level 1, green level 2, blue level 3: 49, 87, 119.
    EXPECT_EQ(t.colour[1 | 2 << 3 | 3 << 6], 0xFF315777u);
    EXPECT_EQ(t.colour[7], 0xFFFF0000u);
    EXPECT_EQ(t.colour[7 << 6], 0xFF0000FFu);
}

// Level 1 as an example: (1/7)^2.2 is about 0.0138, which sRGB encodes to about 0.122, and 0.122 x
// 255 rounds to 31.
TEST(ColourModel, LinearTableIsGamma22DecodedThenSrgbEncoded) {
    // floor(clamp(e((l/7)^2.2)) * 255 + 0.5) for l = 0..7, worked out by hand.
    const std::uint32_t channel[8] = {0, 31, 71, 110, 147, 184, 220, 255};
    ScreenModelTable t;
    screen_model_init(&t, screen_model_linear, -1);
    EXPECT_FALSE(t.identity);
    // Each channel depends on its own level alone in this model, so eight values are enough to
    // predict the whole table. The assertion stops at the first wrong entry instead of reporting
    // hundreds.
    for (int i = 0; i < screen_model_entries; ++i) {
        const std::uint32_t want =
            0xFF000000u | channel[i & 7] << 16 | channel[(i >> 3) & 7] << 8 | channel[(i >> 6) & 7];
        ASSERT_EQ(t.colour[i], want) << i;
    }
}

TEST(ColourModel, CrtKeepsGreyNeutralWithGainAndBlackLift) {
    // White: 0.95 gain -> 0.95 * 0.99 + 0.01 = 0.9505 -> sRGB 0.97792 -> 249.
    // Black: lift 0.01 -> sRGB 1.055 x 0.01^(1/2.4) - 0.055 = 0.09985 -> 25.
    ScreenModelTable t;
    screen_model_init(&t, screen_model_crt, -1);
    // 249 is 0xF9 and 25 is 0x19. Three equal channels at both ends show that the model adds no
    // tint, and that black is lifted above zero.
    EXPECT_EQ(t.colour[511], 0xFFF9F9F9u);
    EXPECT_EQ(t.colour[0], 0xFF191919u);
}

TEST(ColourModel, MatrixBetweenTheSameSpaceIsIdentity) {
    // The x,y pairs of red, green, blue and the white point, in that order.
    const ColourPrimaries srgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329};
    double m[3][3];
    color_matrix_build(m, srgb, srgb);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], r == c ? 1.0 : 0.0, 1e-12);
    // The white point's luminance row sums to 1 (Y of white = 1).
    double xyz[3][3];
    // The middle row gives Y. Linear white is (1, 1, 1), so its Y is simply the sum of that row.
    // The weights below are known to four decimals, hence their wider tolerance.
    color_rgb_to_xyz_matrix(xyz, srgb);
    EXPECT_NEAR(xyz[1][0] + xyz[1][1] + xyz[1][2], 1.0, 1e-12);
    EXPECT_NEAR(xyz[1][0], 0.2126, 1e-3);   // the published sRGB luminance weights
    EXPECT_NEAR(xyz[1][1], 0.7152, 1e-3);
}

TEST(ColourModel, ApplyMapsShadowColoursToTheirNearestLevel) {
    ScreenModelTable t;
    screen_model_init(&t, screen_model_linear, -1);
    // Two rows of two pixels at stride 3; the third column must stay untouched.
    std::uint32_t src[6] = {0xFF000000u, 0xFF444444u /* 68: level 1 */,  0xDEADBEEFu,
                            0xFFFFFFFFu, 0xFF7F7F7Fu /* 127: level 3 */, 0xDEADBEEFu};
    // The guard value in the third column differs from the one in the source, so both a copied and
    // a colour-mapped extra pixel would be noticed.
    std::uint32_t dst[6] = {0, 0, 0x12345678u, 0, 0, 0x12345678u};
    screen_model_apply(&t, src, dst, 2, 2, 3);
    EXPECT_EQ(dst[0], t.colour[0]);
    // 68 is the tie between levels 1 and 2, and the lower one wins here too. Level 1 in each
    // channel is index 1 + 8 + 64 = 73.
    EXPECT_EQ(dst[1], t.colour[1 | 1 << 3 | 1 << 6]);
    EXPECT_EQ(dst[2], 0x12345678u);
    EXPECT_EQ(dst[3], t.colour[511]);
    EXPECT_EQ(dst[4], t.colour[3 | 3 << 3 | 3 << 6]);
}

// ---- Framebuffer, scanline callback, frame hash -----------------------------------------

TEST(Framebuffer, ScanlineCopiesCutsAndIgnoresLinesOutOfRange) {
    video_reset_framebuffer();
    std::vector<std::uint32_t> line(600);
    // Each pixel carries its own column number, so a value read back tells which source pixel
    // landed there: column 511 is 0x1FF and column 319 is 0x13F.
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    // Cleared first, so that the value found in the row's last cell can only have come from the
    // callback.
    framebuffer.main[5 * 512 + 511] = 0;
    video_scanline_callback(nullptr, 5, line.data(), 600);   // wider than the stride: cut
    // The width keeps what was reported, 600, although a row stores only 512 pixels. Code that
    // reads the picture by its width has to allow for a width beyond the stride.
    EXPECT_EQ(framebuffer.width, 600u);
    EXPECT_EQ(framebuffer.main[5 * 512 + 511], 0xFF0001FFu);
    EXPECT_EQ(framebuffer.main[6 * 512], 0u);   // the next row untouched
    // A copy of the whole buffer, since a line number that is out of range could damage any row.
    // 480 is one past the last row and -1 is one before the first.
    const std::vector<std::uint32_t> before(framebuffer.main, framebuffer.main + 512 * 480);
    video_scanline_callback(nullptr, 480, line.data(), 320);
    video_scanline_callback(nullptr, -1, line.data(), 320);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), framebuffer.main));
    // 479 is the last row that is accepted, and this call also brings the width down to 320.
    video_scanline_callback(nullptr, 479, line.data(), 320);
    EXPECT_EQ(framebuffer.width, 320u);
    EXPECT_EQ(framebuffer.main[479 * 512 + 319], 0xFF00013Fu);
    video_reset_framebuffer();
}

TEST(Framebuffer, HashCoversOnlyThePictureInMemoryOrder) {
    video_reset_framebuffer();
    std::memset(framebuffer.main, 0, 512 * 480 * 4);
    framebuffer.width = 320;
    framebuffer.height = 224;
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 320; ++x) framebuffer.main[y * 512 + x] = 0xFF102030u;
    std::vector<std::uint8_t> bytes;
    // 0xFF102030 lies in little-endian memory as 30 20 10 FF. The expected hash runs over 320 x
    // 224 such pixels with no gap between rows, although the buffer's rows are 512 pixels apart.
    for (int i = 0; i < 320 * 224; ++i) bytes.insert(bytes.end(), {0x30, 0x20, 0x10, 0xFF});
    const std::uint64_t want = fnv1a64_bytes(fnv1a64_basis, bytes.data(), bytes.size());
    EXPECT_EQ(video_framebuffer_hash(), want);
    // Pixels beyond the picture width and height do not count.
    framebuffer.main[0 * 512 + 320] = 0x11111111u;
    // The first pixel of row 224, just below the picture.
    framebuffer.main[224 * 512] = 0x22222222u;
    EXPECT_EQ(video_framebuffer_hash(), want);
    // Flips one bit of the last visible pixel. Each FNV-1a step is one-to-one for a given input
    // byte, so a single changed byte cannot cancel out later and the hash must differ.
    framebuffer.main[223 * 512 + 319] ^= 1;
    EXPECT_NE(video_framebuffer_hash(), want);
    // An empty picture feeds no bytes, which leaves the hash at its starting value.
    framebuffer.height = 0;
    EXPECT_EQ(video_framebuffer_hash(), fnv1a64_basis);
    video_reset_framebuffer();
}

// ---- PNG writer ------------------------------------------------------------------------

std::uint32_t be32(const std::string& s, std::size_t o) {
    // PNG stores its numbers with the high byte first. The bytes pass through an unsigned type
    // because a plain char may be signed, and a value of 0x80 or more would then fill the upper
    // bits with ones. The caller makes sure that four bytes are there.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[o])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[o + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[o + 2])) << 8 |
           static_cast<std::uint8_t>(s[o + 3]);
}

TEST(Png, A320x224ShotHasFourStoredBlocksValidChunksAndDecodesToThePixels) {
    files_test::TempDir dir;
    std::vector<std::uint32_t> px(400 * 224);   // stride 400: the extra columns must not appear
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 400; ++x)
            px[y * 400 + x] = x < 320 ? 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y) << 8 |
                                            static_cast<std::uint32_t>((x ^ y) & 0xFF) << 16 |
                                            (y & 0xFF)
                                      : 0xFFABCDEFu;
    const std::string path = dir.file("shot.png");
    ASSERT_EQ(screenshot_write_png(path.c_str(), px.data(), 320, 224, 400), 0);
    const std::string f = files_test::read_file(path);
    ASSERT_EQ(f.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // Walk the chunks and check every CRC with zlib's.
    std::size_t o = 8;
    std::vector<std::string> types;
    std::string idat;
    // A chunk takes 12 bytes besides its data: length, type and CRC, four bytes each. The length
    // counts the data alone.
    while (o + 12 <= f.size()) {
        const std::uint32_t len = be32(f, o);
        const std::string type = f.substr(o + 4, 4);
        types.push_back(type);
        // The CRC covers the type and the data but not the length field, so it starts at o + 4 and
        // runs over len + 4 bytes.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(f.data() + o + 4), len + 4);
        EXPECT_EQ(be32(f, o + 8 + len), crc) << type;
        if (type == "IHDR") {
            EXPECT_EQ(len, 13u);
            EXPECT_EQ(be32(f, o + 8), 320u);
            EXPECT_EQ(be32(f, o + 12), 224u);
            // Eight bits per channel, colour type 2 (RGB without alpha), then the standard
            // compression and filter methods and no interlacing. The explicit length is needed
            // because the literal contains zero bytes.
            EXPECT_EQ(f.substr(o + 16, 5), std::string("\x08\x02\x00\x00\x00", 5));
        }
        if (type == "IDAT") idat = f.substr(o + 8, len);
        o += 12 + len;
    }
    // The walk must end exactly at the end of the file, so nothing follows the last chunk.
    EXPECT_EQ(o, f.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // 224 x 961 = 215,264 raw bytes: blocks of 65,535 x 3 and 18,659.
    ASSERT_EQ(idat.size(), 2u + 4 * 5 + 215264 + 4);
    EXPECT_EQ(idat.substr(0, 2), std::string("\x78\x01", 2));
    const std::size_t lens[4] = {65535, 65535, 65535, 18659};
    std::size_t b = 2;
    for (int i = 0; i < 4; ++i) {
        // The first byte of a stored block holds the final-block flag in bit 0 and block type 00
        // above it, so it is 1 for the last block and 0 for the others.
        EXPECT_EQ(static_cast<std::uint8_t>(idat[b]), i == 3 ? 1 : 0) << i;
        const unsigned len =
            static_cast<std::uint8_t>(idat[b + 1]) | static_cast<std::uint8_t>(idat[b + 2]) << 8;
        const unsigned nlen =
            static_cast<std::uint8_t>(idat[b + 3]) | static_cast<std::uint8_t>(idat[b + 4]) << 8;
        EXPECT_EQ(len, lens[i]);
        // The second length field is the one's complement of the first: 65,535 pairs with 0, and
        // 18,659 (0x48E3) pairs with 0xB71C.
        EXPECT_EQ(nlen, (~lens[i]) & 0xFFFFu);
        b += 5 + len;
    }
    // zlib checks the Adler-32 while inflating.
    std::vector<Bytef> raw(215264);
    // Goes in as the room available and comes back as the number of bytes inflated, so it is
    // checked again afterwards.
    uLongf raw_len = raw.size();
    ASSERT_EQ(
        uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
        Z_OK);
    EXPECT_EQ(raw_len, 215264u);
    int w = 0, h = 0, n = 0;
    // A second, independent decoder reads the file as a viewer would. Asking for three channels
    // gives tightly packed RGB, which is why the picture is indexed with a stride of 320 while the
    // source uses 400.
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 224);
    bool same = true;
    for (int y = 0; y < 224 && same; ++y)
        for (int x = 0; x < 320; ++x) {
            // The expected colour is read back from the source, not worked out again: x * 7 + y
            // passes 255 and spills from the green bits into the red ones, so the filling formula
            // does not hold channel by channel.
            const std::uint32_t p = px[y * 400 + x];
            const unsigned char* q = img + (y * 320 + x) * 3;
            if (q[0] != ((p >> 16) & 0xFF) || q[1] != ((p >> 8) & 0xFF) || q[2] != (p & 0xFF)) {
                // Ends the outer loop as well, so one bad picture gives one failure message
                // instead of thousands.
                same = false;
                ADD_FAILURE() << "pixel " << x << "," << y;
                break;
            }
        }
    stbi_image_free(img);
}

TEST(Png, OpenFailureAndTinyPictures) {
    std::uint32_t px[1] = {0xFF123456u};
    // The directory does not exist, so the file cannot be created and the writer returns -1.
    EXPECT_EQ(screenshot_write_png("/nonexistent/dir/x.png", px, 1, 1, 1), -1);
    files_test::TempDir dir;
    const std::string path = dir.file("one.png");
    ASSERT_EQ(screenshot_write_png(path.c_str(), px, 1, 1, 1), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img[0], 0x12);
    EXPECT_EQ(img[1], 0x34);
    EXPECT_EQ(img[2], 0x56);
    stbi_image_free(img);
    // 65,535 bytes just fit one stored block. One byte more needs a second block and with it
    // another 5-byte header.
    EXPECT_EQ(png_zlib_stream_size(65535), 2u + 5 + 65535 + 4);
    EXPECT_EQ(png_zlib_stream_size(65536), 2u + 10 + 65536 + 4);
}

// A failed screenshot is reported and leaves the previous picture whole, with no
// temporary file beside it.
TEST(Png, AFullDiskIsReportedAsAFailureAndKeepsThePreviousPicture) {
    files_test::TempDir dir;
    std::vector<std::uint32_t> px(320 * 224, 0xFF808080u);
    const std::string path = dir.file("full.png");
    // A 16 x 16 picture has 16 x 49 = 784 raw bytes and stays well below the limit set next, so
    // there is a good file to lose.
    ASSERT_EQ(screenshot_write_png(path.c_str(), px.data(), 16, 16, 320), 0);
    const std::string before = files_test::read_file(path);
    {
        // The large picture needs over 215,000 bytes and cannot fit in 4096. The limit lives in
        // its own block so that it ends before the files are read back.
        host_test::WriteLimit limit(4096);
        EXPECT_EQ(screenshot_write_png(path.c_str(), px.data(), 320, 224, 320), -1);
    }
    EXPECT_EQ(files_test::read_file(path), before);
    int entries = 0;
    // Counts what is left in the directory apart from subdirectories; a temporary file left behind
    // would make it two.
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        entries += !e.is_directory();
    EXPECT_EQ(entries, 1);
}

// ---- Resampling bridge -----------------------------------------------------------------

constexpr double in_rate = 223721.0;
constexpr double out_rate = 48000.0;

// Owns a bridge for the length of one test, set up on construction and freed on destruction, so a
// test that leaves early through an assertion still frees it. The member is zeroed first, which
// gives `rab_free` defined contents even when the set-up is refused.
struct Bridge {
    RabBridge b{};
    explicit Bridge(RabConfig c = rab_default_config(in_rate, out_rate)) {
        // An expectation and not an assertion, because gtest's fatal assertions return from the
        // function and cannot be used in a constructor.
        EXPECT_EQ(rab_init(&b, &c), 0);
    }
    ~Bridge() { rab_free(&b); }
};

TEST(RabBridge, InitRefusesBadConfigurationsWithTheirCodes) {
    const struct {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers. Each one spoils a
        // single field of a valid configuration, so the code returned can only be due to that
        // field.
        void (*change)(RabConfig&);
        int code;
    } cases[] = {
        {"channels 3", [](RabConfig& c) { c.channels = 3; }, 2},
        {"channels 0", [](RabConfig& c) { c.channels = 0; }, 2},
        {"taps odd", [](RabConfig& c) { c.taps = 33; }, 3},
        {"taps 2", [](RabConfig& c) { c.taps = 2; }, 3},
        {"phases 15", [](RabConfig& c) { c.phases = 15; }, 4},
        {"input rate 0", [](RabConfig& c) { c.input_rate = 0; }, 5},
        {"output rate -1", [](RabConfig& c) { c.output_rate = -1; }, 5},
    };
    for (const auto& c : cases) {
        RabConfig cfg = rab_default_config(in_rate, out_rate);
        c.change(cfg);
        RabBridge b{};
        EXPECT_EQ(rab_init(&b, &cfg), c.code) << c.name;
        rab_free(&b);
    }
    RabBridge b{};
    // A missing bridge and a missing configuration share code 1.
    EXPECT_EQ(rab_init(nullptr, nullptr), 1);
    EXPECT_EQ(rab_init(&b, nullptr), 1);
}

TEST(RabBridge, RingSizeAndEveryPhaseSumsToOne) {
    Bridge br;
    // 240 x 223.721 = 53,693.04, so 32 + 53,693 + 2 = 53,727.
    EXPECT_EQ(br.b.capacity, 53727);   // 32 + floor(240 ms x 223.721) + 2
    EXPECT_EQ(br.b.half, 16);
    // Reading starts at half - 1, not at 0; the overflow test counts on this offset.
    EXPECT_DOUBLE_EQ(br.b.read_pos, 15.0);
    // The table holds 32 coefficients for each phase. A step of 37 samples 14 phases spread over
    // the table. A sum of one keeps a constant signal at its level whichever phase is used.
    for (int p = 0; p < 512; p += 37) {
        double s = 0;
        for (int k = 0; k < 32; ++k) s += br.b.table[p * 32 + k];
        EXPECT_NEAR(s, 1.0, 1e-5) << p;
    }
}

// Feeds `seconds` of a tone in 1 ms pieces and pulls in 1 ms pieces (48 frames), the
// producer running `rate_error` faster than nominal. Returns the latencies seen per pull.
std::vector<double> run_steady(RabBridge& b, double seconds, double rate_error, double freq,
                               std::vector<std::int16_t>* output = nullptr) {
    // `produced` carries the fraction of a frame from one millisecond to the next: at the nominal
    // rate 223.721 frames are due, 223 are made and 0.721 is kept. Without the carry the producer
    // would run slow and the latency tests would measure that error.
    std::vector<double> lat;
    double produced = 0, phase = 0;
    // Interleaved stereo, so two values per frame. The input buffer holds 400 frames against the
    // 223 or 224 of a nominal millisecond, which leaves ample room for the small rate errors used
    // here.
    std::vector<std::int16_t> in(2 * 400), out(2 * 48);
    const int steps = static_cast<int>(seconds * 1000);
    for (int ms = 0; ms < steps; ++ms) {
        produced += in_rate * (1 + rate_error) / 1000.0;
        const int n = static_cast<int>(produced);
        produced -= n;
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::int16_t>(8000 * std::sin(phase));
            // The phase runs on across the pieces, so the tone has no jump where one push ends and
            // the next begins.
            phase += 2 * 3.14159265358979 * freq / in_rate;
            in[2 * i] = in[2 * i + 1] = v;
        }
        // Pushing comes first, so each pull already sees the millisecond of audio that was just
        // made.
        rab_push(&b, in.data(), static_cast<std::size_t>(n));
        rab_pull(&b, out.data(), 48);
        lat.push_back(b.last_latency_ms);
        if (output) output->insert(output->end(), out.begin(), out.end());
    }
    return lat;
}

TEST(RabBridge, LatencySettlesInsideTheDeadBandAfterThePreroll) {
    Bridge br;
    const std::vector<double> lat = run_steady(br.b, 90, 0.0, 440);
    EXPECT_TRUE(br.b.started);
    // The bridge starts at the 200 ms preroll and works its way down to 50 ms.
    double peak = 0;
    for (double l : lat) peak = std::max(peak, l);
    EXPECT_GE(peak, 199.0);
    // One pull is made per millisecond, so this looks at the last 10 seconds only and leaves out
    // the way down from the preroll. The extra 0.05 ms is slack at the edge of the 1 ms band.
    for (std::size_t i = lat.size() - 10000; i < lat.size(); ++i)
        ASSERT_NEAR(lat[i], 50.0, 1.0 + 0.05) << "pull " << i;
    EXPECT_EQ(br.b.underruns, 0u);
    EXPECT_EQ(br.b.overflows, 0u);
    EXPECT_NEAR(br.b.adjustment, 0.0, 2e-4);
}

TEST(RabBridge, AFastProducerIsFollowedWithoutOverflowOrDrift) {
    Bridge br;
    // A producer 0.1 % too fast makes 90 ms of surplus audio in 90 seconds. Left uncorrected, it
    // would show plainly in the latency.
    const std::vector<double> lat = run_steady(br.b, 90, 0.001, 440);
    // A proportional controller holds a small steady offset: 0.1 % needs an adjustment of
    // 0.001 = (lat - 50) / 50 x 0.02, so about 52.5 ms.
    for (std::size_t i = lat.size() - 5000; i < lat.size(); ++i) ASSERT_NEAR(lat[i], 52.5, 1.0);
    EXPECT_EQ(br.b.overflows, 0u);
    EXPECT_NEAR(br.b.adjustment, 0.001, 1e-4);
}

TEST(RabBridge, SilentUntilThePrerollIsBuffered) {
    Bridge br;
    std::vector<std::int16_t> in(2 * 1000, 10000), out(2 * 1024);
    // 44,000 frames are 196.7 ms, just short of the 44,744 or so that make up 200 ms. The pull
    // that follows must give silence and leave the buffered audio in place, since one more block
    // is then enough to start.
    for (int i = 0; i < 44; ++i) rab_push(&br.b, in.data(), 1000);   // 44,000 frames < 200 ms
    rab_pull(&br.b, out.data(), 1024);
    EXPECT_FALSE(br.b.started);
    for (std::int16_t s : out) ASSERT_EQ(s, 0);
    EXPECT_EQ(br.b.underruns, 0u);      // nothing is counted before the start
    rab_push(&br.b, in.data(), 1000);   // 45,000 frames: 201.1 ms
    rab_pull(&br.b, out.data(), 1024);
    EXPECT_TRUE(br.b.started);
    // 3 ms fade-in (144 frames at 48 kHz), then the signal at full level.
    EXPECT_LT(std::abs(out[0]), 200);
    // Frame 500 lies well past the 144 frames of the fade. The small tolerance leaves room for
    // rounding in the filter.
    EXPECT_NEAR(out[2 * 500], 10000, 2);
}

TEST(RabBridge, AnUnderrunIsConcealedWithTheLastPitchPeriod) {
    Bridge br;
    const double freq = 100;   // a 10 ms period, inside the 5-25 ms search
    run_steady(br.b, 5, 0.0, freq);
    ASSERT_TRUE(br.b.started);
    const std::uint64_t pushed = br.b.frames_pushed;
    // No more input: pull 400 ms, past the ~180 ms still buffered.
    std::vector<std::int16_t> out(2 * 19200);
    // Pulls one millisecond at a time and lines the pieces up in `out`, so that the whole gap can
    // be examined as one signal afterwards.
    for (int i = 0; i < 400; ++i) rab_pull(&br.b, out.data() + 2 * 48 * i, 48);
    EXPECT_EQ(br.b.frames_pushed, pushed);
    // The gap counts as one event however many pulls it lasts, and a concealed gap is not counted
    // as an underrun.
    EXPECT_EQ(br.b.conceal_events, 1u);
    EXPECT_EQ(br.b.underruns, 0u);
    EXPECT_GT(br.b.concealed_frames, 9600u);
    // The looped period is a whole number of the tone's periods (2237.21 input frames).
    const double P = br.b.conceal_period;
    // The period is measured in input frames, so it is divided by the tone's period in input
    // frames. Two or three periods are as good as one; a fraction would put a jump in the waveform
    // at each repeat.
    const double periods = P / (in_rate / freq);
    EXPECT_NEAR(periods, std::round(periods), 0.02) << P;
    // The concealed audio keeps the tone's level (no drop to silence) in the last 100 ms.
    double peak = 0, energy = 0;
    // Frames 14,400 to 19,199 are 100 ms, ten whole periods of the 100 Hz tone, so the mean energy
    // is that of a full sine: 8000 / sqrt(2), about 5657.
    for (int i = 14400; i < 19200; ++i) {
        peak = std::max(peak, std::abs(static_cast<double>(out[2 * i])));
        energy += static_cast<double>(out[2 * i]) * out[2 * i];
    }
    EXPECT_NEAR(peak, 8000, 400);
    EXPECT_NEAR(std::sqrt(energy / 4800), 8000 / std::sqrt(2.0), 400);
    // Input again: concealment ends and normal output resumes where it stopped.
    std::vector<std::int16_t> more(2 * 60000, 3000);
    rab_push(&br.b, more.data(), 60000);
    rab_pull(&br.b, out.data(), 48);
    EXPECT_FALSE(br.b.conceal_active);
    EXPECT_EQ(br.b.conceal_events, 1u);
}

TEST(RabBridge, WithoutConcealmentAnUnderrunFadesOutAndIsCounted) {
    RabConfig c = rab_default_config(in_rate, out_rate);
    c.conceal = 0;
    Bridge br(c);
    run_steady(br.b, 2, 0.0, 440);
    std::vector<std::int16_t> out(2 * 24000);
    // The ring holds about 240 ms at most, so half a second must run it dry within this one call.
    rab_pull(&br.b, out.data(), 24000);   // 500 ms: far more than is buffered
    EXPECT_GT(br.b.underruns, 0u);
    EXPECT_EQ(br.b.concealed_frames, 0u);
    // The tail must be exactly zero: the fade has finished and nothing is repeated in its place.
    for (int i = 24000 - 100; i < 24000; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST(RabBridge, OverflowKeepsTheNewestAudio) {
    Bridge br;
    // Both blocks are as long as the ring, so the second is enough to push out the whole of the
    // first.
    const std::int64_t cap = br.b.capacity;
    std::vector<std::int16_t> a(static_cast<std::size_t>(2 * cap), -12000);
    std::vector<std::int16_t> b(static_cast<std::size_t>(2 * cap), 16000);
    rab_push(&br.b, a.data(), static_cast<std::size_t>(cap));
    rab_push(&br.b, b.data(), static_cast<std::size_t>(cap));
    // The ring holds capacity - 1 frames; the first overflow comes when the write position
    // is capacity - 1 frames ahead of the read position (which starts at 15).
    EXPECT_EQ(br.b.overflows, static_cast<std::uint64_t>(2 * cap - (cap - 1 + 15)));
    EXPECT_NEAR(rab_latency_ms(&br.b), (cap - 1) * 1000.0 / in_rate, 1e-6);
    std::vector<std::int16_t> out(2 * 2048);
    rab_pull(&br.b, out.data(), 2048);
    // After the 3 ms fade-in every frame is the newer block's value: none of the older.
    for (int i = 200; i < 2048; ++i) {
        ASSERT_NEAR(out[2 * i], 16000, 2) << i;
        ASSERT_NEAR(out[2 * i + 1], 16000, 2) << i;
    }
}

TEST(RabBridge, ResetForgetsEverything) {
    Bridge br;
    run_steady(br.b, 1, 0.0, 440);
    rab_reset(&br.b);
    EXPECT_EQ(br.b.write_pos, 0);
    EXPECT_FALSE(br.b.started);
    EXPECT_EQ(br.b.frames_pushed, 0u);
    // The gain returns to zero too, so the next start fades in from silence.
    EXPECT_EQ(br.b.output_gain, 0.0);
    // Filled with a non-zero value, so the zeros below prove that the pull wrote them.
    std::vector<std::int16_t> out(2 * 64, 7);
    rab_pull(&br.b, out.data(), 64);
    for (std::int16_t s : out) ASSERT_EQ(s, 0);
}

// ---- Audio delivery and WAV capture ----------------------------------------------------

TEST(AudioOut, MixDividesThePsgAndHoldsEachFmFrameOverItsPsgSamples) {
    // With divisor 8 the values cover the rounding and the limits: 7 and -7 both become 0, since
    // division truncates towards zero; 32000 / 8 + 30000 = 34000 is cut to 32767; -32768 / 8 -
    // 30000 = -34096 is cut to -32768.
    std::int16_t psg[8] = {800, -800, 7, -7, 32000, 32000, -32768, 16};
    std::int16_t fm[4] = {100, -100, 30000, -30000};   // two stereo frames
    std::int16_t out[16];
    ASSERT_EQ(audio_mix_frame(fm, 2, psg, 8, 8, out), 8u);
    // FM frame floor(i x 2 / 8): frames 0-3 the first, 4-7 the second.
    const std::int16_t want[16] = {200,   0,      0,     -200,   100,   -100,   100,   -100,
                                   32767, -26000, 32767, -26000, 25904, -32768, 30002, -29998};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], want[i]) << i;
    // Without FM frames the PSG alone on both channels; divisor 1.
    ASSERT_EQ(audio_mix_frame(nullptr, 0, psg, 2, 1, out), 2u);
    EXPECT_EQ(out[0], 800);
    EXPECT_EQ(out[1], 800);
    EXPECT_EQ(out[2], -800);
    EXPECT_EQ(out[3], -800);
}

TEST(AudioOut, MoreThan16384PsgSamplesUseTheFirst16384) {
    // `out` has room for exactly 16,384 stereo frames, so the limit on the samples is also what a
    // caller may size its buffer by.
    std::vector<std::int16_t> psg(20000, 80);
    std::vector<std::int16_t> out(2 * 16384);
    EXPECT_EQ(audio_mix_frame(nullptr, 0, psg.data(), psg.size(), 8, out.data()), 16384u);
}

TEST(AudioOut, VolumeAndDivisorLimits) {
    audio_out_reset();
    // The percentage is first limited to 0..100 and then scaled to 0..256, dropping the fraction:
    // 1 % is 2.56 and gives 2.
    const struct {
        int percent, scale;
    } vols[] = {{0, 0}, {50, 128}, {100, 256}, {150, 256}, {-5, 0}, {1, 2}};
    for (const auto& v : vols) {
        audio_set_volume(v.percent);
        EXPECT_EQ(audio_out.volume_scale, v.scale) << v.percent;
    }
    std::int16_t s[4] = {1000, -1000, 255, -255};
    // 128 of 256 halves the samples. The count is in stereo frames, so 2 covers four values.
    audio_apply_volume(s, 2, 128);
    EXPECT_EQ(s[0], 500);
    EXPECT_EQ(s[1], -500);
    EXPECT_EQ(s[2], 127);   // truncated towards zero
    EXPECT_EQ(s[3], -127);
    audio_apply_volume(s, 2, 0);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(audio_out.psg_divisor, 8);
    // 65 and 0 lie just outside the accepted range of 1..64. They are ignored, not moved to the
    // nearest limit, so the divisor stays at 8.
    audio_set_psg_divisor(65);
    audio_set_psg_divisor(0);
    EXPECT_EQ(audio_out.psg_divisor, 8);
    audio_set_psg_divisor(64);
    EXPECT_EQ(audio_out.psg_divisor, 64);
    audio_set_psg_divisor(1);
    EXPECT_EQ(audio_out.psg_divisor, 1);
    audio_out_reset();
}

// The device is asked for the chosen output rate and the bridge converts to it (SDL's
// dummy driver gives whatever is asked).
TEST(AudioOut, OpensAtTheChosenOutputRate) {
    // This must come before the audio subsystem starts, because the driver is chosen there. The
    // last argument, 0, keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Neither rate is 48,000, so a fixed rate in place of the requested one would be noticed.
    for (const int rate : {32040, 44100}) {
        audio_out_reset();
        ASSERT_EQ(audio_open(223721, rate), 0) << rate;
        EXPECT_EQ(audio_out.device_rate, rate);
        EXPECT_EQ(audio_out.bridge.config.output_rate, rate);
        audio_close();
    }
    audio_out_reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t le32(const std::string& s, std::size_t o) {
    // WAV stores the low byte first. The top byte is widened to an unsigned type before the shift,
    // because 0x80 or more moved up by 24 bits does not fit a signed int.
    return static_cast<std::uint8_t>(s[o]) | static_cast<std::uint8_t>(s[o + 1]) << 8 |
           static_cast<std::uint8_t>(s[o + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[o + 3])) << 24;
}

void expect_wav_header(const std::string& f, std::uint32_t data_bytes) {
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_GE(f.size(), 44u);
    EXPECT_EQ(f.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own field and the tag before it, 8 bytes in total: 44 - 8 = 36
    // plus the data.
    EXPECT_EQ(le32(f, 4), data_bytes + 36);
    EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(f, 16), 16u);
    EXPECT_EQ(le32(f, 20), 1u | 2u << 16);   // PCM, 2 channels
    EXPECT_EQ(le32(f, 24), 223721u);
    // Bytes per second: a stereo frame of two 16-bit samples takes 4 bytes. The next field holds
    // that frame size in its low half and the 16 bits per sample in its high half.
    EXPECT_EQ(le32(f, 28), 223721u * 4);
    EXPECT_EQ(le32(f, 32), 4u | 16u << 16);
    EXPECT_EQ(f.substr(36, 4), "data");
    EXPECT_EQ(le32(f, 40), data_bytes);
    EXPECT_EQ(f.size(), 44u + data_bytes);
}

TEST(AudioOut, WavCaptureRecordsTheMixBeforeTheVolumeAndFinishesOnRestart) {
    audio_out_reset();
    files_test::TempDir dir;
    const std::string first = dir.file("a.wav"), second = dir.file("b.wav");
    ASSERT_EQ(wav_capture_start(first.c_str()), 0);
    EXPECT_TRUE(wav_capture_active());
    audio_set_volume(50);
    // With the default divisor of 8 these become 100, 200 and -300, each written to both channels:
    // 3 frames x 4 bytes = 12. Had the 50 % volume been applied first, the file would hold 50, 100
    // and -150.
    std::int16_t psg[3] = {800, 1600, -2400};
    audio_deliver_frame(0, 0, nullptr, 0, psg, 3);     // no device: recorded, not pushed
    audio_deliver_frame(1, 1, nullptr, 0, psg, 0);     // no samples: nothing
    ASSERT_EQ(wav_capture_start(second.c_str()), 0);   // finishes the first file
    // The first file is read without a call to stop, so its header must already have been
    // completed by the second start.
    const std::string f = files_test::read_file(first);
    expect_wav_header(f, 12);
    const std::int16_t want[6] = {100, 100, 200, 200, -300, -300};
    EXPECT_EQ(std::memcmp(f.data() + 44, want, 12), 0);
    wav_capture_stop();
    EXPECT_FALSE(wav_capture_active());
    // A capture without samples still leaves a valid file, a 44-byte header that announces no
    // data.
    expect_wav_header(files_test::read_file(second), 0);
    EXPECT_EQ(wav_capture_start("/nonexistent/dir/c.wav"), -1);
    audio_out_reset();
}

// ---- Controllers -----------------------------------------------------------------------

struct FakePad {
    // One entry for each SDL controller button and axis, indexed by SDL's own numbers. A fresh pad
    // has nothing pressed and its sticks centred.
    bool button[21] = {};
    int axis[6] = {};
};
// The reader passes its context pointer back here, so it must point to a `FakePad` that is still
// alive. A number out of range reads as not pressed.
int fake_button(void* c, int b) {
    return b >= 0 && b < 21 && static_cast<FakePad*>(c)->button[b];
}
int fake_axis(void* c, int a) {
    return a >= 0 && a < 6 ? static_cast<FakePad*>(c)->axis[a] : 0;
}

TEST(Controllers, DefaultKeyboardBindingsGiveTheirPadBits) {
    input_defaults();
    // Port, SDL scancode and the pad bit expected from it.
    const struct {
        int port, scancode;
        std::uint16_t bit;
    } cases[] = {{0, 82, 0x001}, {0, 81, 0x002}, {0, 80, 0x004}, {0, 79, 0x008}, {0, 29, 0x040},
                 {0, 27, 0x010}, {0, 6, 0x020},  {0, 40, 0x080}, {0, 4, 0x100},  {0, 22, 0x200},
                 {0, 7, 0x400},  {0, 42, 0x800}, {1, 12, 0x001}, {1, 14, 0x002}, {1, 13, 0x004},
                 {1, 15, 0x008}, {1, 17, 0x040}, {1, 16, 0x010}, {1, 54, 0x020}, {1, 229, 0x080},
                 {1, 24, 0x100}, {1, 18, 0x200}, {1, 19, 0x400}, {1, 56, 0x800}};
    std::uint8_t keys[512] = {};
    for (const auto& c : cases) {
        keys[c.scancode] = 1;
        // Compares the whole word with one bit, so a key that is bound to two buttons of the port
        // fails as well. The key is released again afterwards to keep the rows independent.
        EXPECT_EQ(keyboard_bits_from(input_ports[c.port], keys, 512), c.bit)
            << "port " << c.port << " scancode " << c.scancode;
        keys[c.scancode] = 0;
    }
}

TEST(Controllers, UnboundAndOutOfRangeScancodesNeverPress) {
    input_defaults();
    InputPortConfig p = input_ports[0];
    // 0 stands for no binding, 512 is one past SDL's scancodes, and 300 is a real scancode but
    // lies beyond the 256 entries that the call is told about.
    p.key[0] = 0;
    p.key[1] = 512;
    p.key[2] = 300;   // beyond the key-state array below
    // Larger than the count passed on and filled with pressed keys, so a lookup that ignored the
    // limits would stay inside the array and show up as a pressed button.
    std::uint8_t keys[520];
    std::memset(keys, 1, sizeof keys);
    const std::uint16_t bits = keyboard_bits_from(p, keys, 256);
    EXPECT_EQ(bits & 0x007, 0);
    // The fourth direction keeps its normal key, which shows that the bad bindings do not disable
    // the rest.
    EXPECT_EQ(bits & 0x008, 0x008);
    // The keyboard reports X, Y, Z and Mode whatever the pad type.
    EXPECT_EQ(bits & 0xF00, 0xF00);
}

TEST(Controllers, ControllerBindingsStickAndDeadZone) {
    input_defaults();
    // A copy, so the changes to pad type, dead zone and bindings below do not reach the shared
    // configuration.
    InputPortConfig p = input_ports[0];
    FakePad pad;
    const GamepadReader r{&pad, fake_button, fake_axis};
    const struct {
        int sdl_button;
        std::uint16_t bit;
    } buttons[] = {{11, 0x001}, {12, 0x002}, {13, 0x004}, {14, 0x008},
                   {1, 0x040},  {0, 0x010},  {2, 0x020},  {6, 0x080}};
    for (const auto& b : buttons) {
        pad.button[b.sdl_button] = true;
        EXPECT_EQ(gamepad_bits_from(p, r), b.bit) << b.sdl_button;
        pad.button[b.sdl_button] = false;
    }
    // Three-button: the X, Y, Z and Mode bindings are ignored; six-button: they count.
    pad.button[3] = pad.button[9] = pad.button[10] = pad.button[4] = true;
    EXPECT_EQ(gamepad_bits_from(p, r), 0);
    p.pad_type = input_pad_six_button;
    EXPECT_EQ(gamepad_bits_from(p, r), 0xF00);
    pad = FakePad{};
    // Left stick as d-pad against 25 % = 8191.
    pad.axis[0] = -8192;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x004);
    pad.axis[0] = 8191;
    EXPECT_EQ(gamepad_bits_from(p, r), 0);
    pad.axis[0] = 0;
    pad.axis[1] = 9000;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x002);
    pad.axis[1] = -9000;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x001);
    // Dead zones beyond 0..100 behave as the limits.
    pad.axis[1] = 32767;
    // 150 acts as 100 %, a threshold that even the full deflection of 32,767 does not exceed. -20
    // acts as 0, where a deflection of 1 is enough.
    p.deadzone = 150;
    EXPECT_EQ(gamepad_bits_from(p, r), 0);
    p.deadzone = -20;
    pad.axis[1] = 1;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x002);
    // Axis bindings: the negative side of axis 2, the positive side of axis 5.
    p.deadzone = 25;
    pad = FakePad{};
    // Entries 4 and 5 are A and B, bits 0x040 and 0x010. The bindings use opposite signs, so
    // moving both axes the same way presses only one of the two.
    p.pad[4] = PadBinding{settings_pad_axis, 2, -1};
    p.pad[5] = PadBinding{settings_pad_axis, 5, +1};
    pad.axis[2] = -20000;
    pad.axis[5] = -20000;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x040);
    pad.axis[2] = 20000;
    pad.axis[5] = 20000;
    EXPECT_EQ(gamepad_bits_from(p, r), 0x010);
}

TEST(Controllers, PressedTestOrderScriptTimedPressesThenBindings) {
    // Port 0 with a script holding Right: pressed whatever the bindings say.
    EXPECT_TRUE(input_pressed_from(0, 3, true, 0x08, 0, 0, 0, 0));
    // The same script bits count for nothing when no script is running. The zeros for the start
    // and right frames switch the timed presses off, or frame 0 would already press Right.
    EXPECT_FALSE(input_pressed_from(0, 3, false, 0x08, 0, 0, 0, 0));
    // Button numbers do not follow the order of the bits: 4 is A at 0x40, while 5 is B at 0x10.
    EXPECT_TRUE(input_pressed_from(0, 4, true, 0x40, 0, 0, 0, 0));       // A
    EXPECT_TRUE(input_pressed_from(0, 5, true, 0x10, 0, 0, 0, 0));       // B
    EXPECT_TRUE(input_pressed_from(0, 0, true, 0x00, 0, 0, 0, 0x001));   // bound bit still counts
    // Port 1 ignores the script and the timed presses.
    EXPECT_FALSE(input_pressed_from(1, 3, true, 0x08, 500, 0, 100, 0));
    // --script-start 100: Start on 100 and 101; A on 800, 801, 850, 851, 900, 901.
    const std::uint32_t start_frames[] = {100, 101};
    const std::uint32_t a_frames[] = {800, 801, 850, 851, 900, 901};
    // The A presses follow from the start frame: 700, 750 and 800 frames after it, two frames
    // each. The range begins before the first press and ends after the last, so an extra or
    // missing press on either side is caught.
    for (std::uint32_t f = 90; f < 910; ++f) {
        const bool want_start = f == 100 || f == 101;
        bool want_a = false;
        for (std::uint32_t a : a_frames) want_a |= f == a;
        ASSERT_EQ(input_pressed_from(0, 7, false, 0, f, 100, 0, 0), want_start) << f;
        ASSERT_EQ(input_pressed_from(0, 4, false, 0, f, 100, 0, 0), want_a) << f;
    }
    (void)start_frames;
    // --script-right 50: Right from frame 50 on.
    EXPECT_FALSE(input_pressed_from(0, 3, false, 0, 49, 0, 50, 0));
    // The frame given is included, and Right stays held from then on, unlike the two-frame presses
    // above.
    EXPECT_TRUE(input_pressed_from(0, 3, false, 0, 50, 0, 50, 0));
    EXPECT_TRUE(input_pressed_from(0, 3, false, 0, 100000, 0, 50, 0));
    EXPECT_FALSE(input_pressed_from(0, 8, false, 0, 0, 0, 0, 0xFFF));   // only buttons 0..7
}

TEST(Controllers, HotKeysOnlyOnAThreeButtonFirstPort) {
    input_defaults();
    gamepad_close_all();
    gamepad_hotkey(0, 9);
    // Taking a request also clears it, so one press of the button leads to one save. The second
    // call shows this.
    EXPECT_EQ(gamepad_take_save_request(), 1);
    EXPECT_EQ(gamepad_take_save_request(), 0);
    gamepad_hotkey(0, 10);
    EXPECT_EQ(gamepad_take_load_request(), 1);
    gamepad_hotkey(1, 9);   // second controller
    EXPECT_EQ(gamepad_take_save_request(), 0);
    input_ports[0].pad_type = input_pad_six_button;   // six-button: the shoulders are Y and Z
    gamepad_hotkey(0, 9);
    gamepad_hotkey(0, 10);
    EXPECT_EQ(gamepad_take_save_request(), 0);
    EXPECT_EQ(gamepad_take_load_request(), 0);
    input_defaults();
    EXPECT_FALSE(gamepad_turbo_button());   // no controller
}

// ---- Overlay callbacks -----------------------------------------------------------------

TEST(OverlayCallbacks, KeysReadAndChangeTheRunningSettings) {
    settings_defaults();
    audio_out_reset();
    OverlayHostContext ctx{};
    ctx.view_mode = overlay_view_fixed_wide;
    // Builds an item with only its key filled in; the callbacks tested here have to find the
    // setting by that key alone.
    auto item = [](const char* key) {
        return OverlayItem{key, nullptr, nullptr, nullptr, overlay_item_toggle,
                           0,   0,       0,       nullptr, 0};
    };
    const OverlayItem volume = item("audio.volume"), scale = item("display.window_scale"),
                      view = item("display.view_mode"), aspect = item("mods.widescreen.aspect"),
                      enabled = item("mods.widescreen.enabled"), unknown = item("display.nothing"),
                      resume = item("system.resume");
    std::int32_t v = -1;
    EXPECT_EQ(runtime_settings_get(&ctx, &volume, &v), 1);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(runtime_settings_get(&ctx, &scale, &v), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(runtime_settings_get(&ctx, &view, &v), 1);
    EXPECT_EQ(v, 1);   // the item's value of the mode
    EXPECT_EQ(runtime_settings_get(&ctx, &enabled, &v), 1);
    EXPECT_EQ(v, 0);   // no scene renderer
    EXPECT_EQ(runtime_settings_get(&ctx, &unknown, &v), 0);
    // One change has to reach two places, the stored setting and the running audio, where 50 % is
    // a scale of 128.
    EXPECT_EQ(runtime_settings_set(&ctx, &volume, 50), 1);
    EXPECT_EQ(runtime_settings.volume, 50);
    EXPECT_EQ(audio_out.volume_scale, 128);
    // The choices are numbered 0 to 3, so 4 is refused, and 3 selects the last of them.
    EXPECT_EQ(runtime_settings_set(&ctx, &aspect, 4), 0);
    EXPECT_EQ(runtime_settings_set(&ctx, &aspect, 3), 1);
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_32_9);
    EXPECT_EQ(runtime_settings_set(&ctx, &view, 2), 1);
    // The view mode is kept in the context that was passed in, not in the stored settings.
    EXPECT_EQ(ctx.view_mode, overlay_view_adaptive);
    EXPECT_EQ(runtime_settings_set(&ctx, &unknown, 1), 0);
    EXPECT_EQ(runtime_settings_action(&ctx, &resume), 1);
    EXPECT_EQ(runtime_settings_action(&ctx, &unknown), 0);
    // The program's descriptor is start-up's with these callbacks on the host's context.
    StartupGame game{};
    game.title = "T";
    game.has_scene_renderer = true;
    OverlayHostDesc d;
    overlay_host_fill_desc(game, &d);
    EXPECT_STREQ(d.title, "T");
    // The descriptor points to the program's shared context, not to the local one used above.
    EXPECT_EQ(d.context, &overlay_host);
    EXPECT_EQ(d.get_value, &runtime_settings_get);
    EXPECT_EQ(d.set_value, &runtime_settings_set);
    EXPECT_EQ(d.run_action, &runtime_settings_action);
    EXPECT_EQ(d.save, &runtime_settings_save);
    EXPECT_EQ(d.item_flags, 0x1823u);
    EXPECT_EQ(d.view_mode_flags, 7);
    // An assertion, because the lines after it read the second extra item.
    ASSERT_EQ(d.extra_item_count, 2u);
    EXPECT_STREQ(d.extra_items[1].key, "mods.widescreen.aspect");
    EXPECT_EQ(d.extra_items[1].choice_count, 4);
    settings_defaults();
    audio_out_reset();
}

// ---- Pacing and the benchmark line -------------------------------------------------------

TEST(FrameLoop, PacingNeverCatchesUpAfterALateFrame) {
    const std::uint64_t period = 16683;   // ticks of 1 us at 59.94 fps
    // A frame in time gets its next deadline from the old deadline and not from the clock: 1000 +
    // 16,683 = 17,683, although it is already 1500. Small delays therefore do not add up.
    EXPECT_EQ(pacing_next_deadline(1000, 1500, period), 1000 + period);
    // 50 ms late: the deadline restarts from now, the next frame is not shortened.
    const std::uint64_t now = 1000 + period + 50000;
    EXPECT_EQ(pacing_next_deadline(1000, now, period), now);
}

TEST(FrameLoop, BenchmarkLineFormat) {
    host_test::CaptureStream out;
    // The derived figures follow from the arguments: 3000 / 1.5 s = 2000 fps, 1.5 s / 3000 = 0.5
    // ms, 3000 / 1.25 s = 2400 and 3,000,000 / 3000 = 1000 cycles. The hashes are padded to 16
    // hexadecimal digits.
    frame_loop_print_benchmark(out.f, "TestGame", 3000, 1.5, 1.25, 3000000, 0x0123456789ABCDEFull,
                               0xFull);
    EXPECT_EQ(
        out.text(),
        "CORVANEPORT_BENCHMARK {\"game\":\"TestGame\",\"frames\":3000,\"seconds\":1.500000000,"
        "\"fps\":2000.000,\"ms_per_frame\":0.500000,\"cpu_seconds\":1.250000000,\"cpu_fps\":"
        "2400.000,\"cpu_cycles\":3000000,\"cycles_per_frame\":1000.000,\"state_fnv1a64\":"
        "\"0123456789ABCDEF\",\"audio_state_fnv1a64\":\"000000000000000F\"}\n");
}

// The framelog line takes every game value from the record: a made-up record whose
// addresses and player offsets are all unlike the real game's.
TEST(FrameLoop, FramelogLineReadsTheRecordsLogTable) {
    // Starts from zeroed memory because the line carries a hash of the whole work RAM, and
    // anything left by another test would change it.
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    auto put = [](std::uint32_t addr, std::initializer_list<std::uint8_t> bytes) {
        // Keeps the low 16 bits of the address, so 0xFFE000 becomes index 0xE000. Bytes are given
        // high byte first, the order in which the 68000 reads words.
        for (std::uint8_t b : bytes) m68k_work_ram[addr++ & 0xFFFF] = b;
    };
    constexpr std::uint32_t P = 0xFFD400;
    GameLogAddrs log{};
    log.cnt_word = 0xFFE000;
    log.scrl_word = 0xFFE002;
    log.plc_word = 0xFFE004;
    log.log_pad = 0xFFE006;
    log.phys_pad = 0xFFE008;
    log.tc_bytes[0] = 0xFFE00A;
    log.tc_bytes[1] = 0xFFE010;
    log.x_word = 0xFFE012;
    log.tgt_word = 0xFFE014;
    log.dur_byte = 0xFFE016;
    log.bg_bytes[0] = 0xFFE017;
    log.bg_bytes[1] = 0xFFE018;
    log.left_bytes[0] = 0xFFE019;
    log.left_bytes[1] = 0xFFE01A;
    log.bottom_bytes[0] = 0xFFE01B;
    log.bottom_bytes[1] = 0xFFE01C;
    log.tf_byte = 0xFFE01D;
    // From here on the values are offsets from the player object and not addresses: x is read from
    // 0xFFD400 + 0x30 = 0xFFD430.
    log.player_x = 0x30;
    log.player_y = 0x32;
    log.player_xvel = 0x34;
    log.player_yvel = 0x36;
    log.player_inertia = 0x38;
    log.player_routine = 0x3A;
    log.player_status = 0x3B;
    GameSpec spec{};
    spec.game_mode_addr = 0xFFE020;
    spec.vint_routine_addr = 0xFFE021;
    spec.vint_counter_addr = 0xFFE022;
    spec.player_obj_addr = P;
    // The values rise from byte to byte, so a field read from the wrong place or with its bytes
    // swapped prints something different.
    put(0xFFE000, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15});
    put(0xFFE010,
        {0x16, 0, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x21, 0x22, 0x23});
    put(0xFFE020, {0x0C, 0x08, 0x00, 0x00, 0x01, 0x02});
    put(P, {0x01, 0x04});
    put(P + 0x30, {0x12, 0x34, 0x03, 0x45, 0xFF, 0x80, 0x00, 0x10, 0x02, 0x00, 0x02, 0x05});
    // Has to come after the last `put`, since the hash must cover the same memory that the line is
    // written from.
    const std::uint64_t wh = fnv1a64_bytes(fnv1a64_basis, m68k_work_ram, m68k_work_ram_size);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llX", static_cast<unsigned long long>(wh));
    const struct {
        const char* name;
        const GameLogAddrs* table;
        std::string line;
    } cases[] = {
        {"with the table", &log,
         "F005 wh=" + std::string(hash) +
             " mode=0C vbl=08 cnt=0A0B scrl=0C0D plc=0E0F fcnt=00000102 obj0=01/04 xpos=1234 "
             "ypos=0345 xvel=FF80 yvel=0010 inrt=0200 rtn=02 log=11/12 phys=13/14 st=05 lk=08 "
             "pc=000000 tc=15/16 x=1718 tgt=191A dur=1B bg=1C/1D left=1E/1F bottom=21/22 "
             "tf=23\n"},
        {"without one", nullptr,
         "F005 wh=" + std::string(hash) +
             " mode=0C vbl=08 cnt=0000 scrl=0000 plc=0000 fcnt=00000102 obj0=01/04 xpos=0000 "
             "ypos=0000 xvel=0000 yvel=0000 inrt=0000 rtn=00 log=00/00 phys=00/00 st=00 lk=08 "
             "pc=000000 tc=00/00 x=0000 tgt=0000 dur=00 bg=00/00 left=00/00 bottom=00/00 "
             "tf=00\n"},
    };
    // Both globals are put back after the loop. The loop uses expectations and not assertions, so
    // a wrong line cannot skip that and leave the program pointing at the local record and a
    // closed stream.
    const GameSpec* saved = game_spec;
    std::FILE* saved_log = host_run.framelog;
    for (const auto& c : cases) {
        spec.log_addrs = c.table;
        game_spec_set(&spec);
        // A new capture for each case, so that the second line is not compared together with the
        // first.
        host_test::CaptureStream out;
        host_run.framelog = out.f;
        framelog_write_line(5);
        EXPECT_EQ(out.text(), c.line) << c.name;
    }
    host_run.framelog = saved_log;
    game_spec_set(saved);
}

}   // namespace

// ROM identification (the verdict the pages show, under the host's rule and the general
// header rules), the digests behind it, and the IPS patch applier.
#include "launcher_model.h"
#include "launcher_rom.h"
#include "rom_identity.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Byte i is i * 31 + seed cut to eight bits, so seed 5 gives 5, 36, 67 and so on. As 31 is odd,
// 256 bytes in a row hold 256 different values before the pattern repeats.
Bytes pattern_bytes(std::size_t n, unsigned seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return b;
}

// A 512-byte copier header in front of an image.
Bytes with_header(const Bytes& image, std::uint8_t fill) {
    // The whole buffer takes the fill byte first and the image is then copied over everything
    // behind byte 512. A 4096-byte image becomes 4608 bytes, and 4608 mod 1024 = 512 is the
    // remainder a copier header leaves.
    Bytes b(512 + image.size(), fill);
    std::memcpy(b.data() + 512, image.data(), image.size());
    return b;
}

// Reference CRC-32 taken from zlib itself and not from the launcher's code. from must not exceed
// the size, or the unsigned subtraction wraps; for the 1536-byte image with from = 16 it hashes
// 1520 bytes.
std::uint32_t zlib_crc(const Bytes& b, std::size_t from = 0) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, b.data() + from, static_cast<uInt>(b.size() - from)));
}

std::string hex(const std::uint8_t* d, std::size_t n) {
    std::string s;
    // Two digits and the terminating NUL that snprintf writes.
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", d[i]);
        s += two;
    }
    return s;
}

// One model, one descriptor and one temporary folder per test. A test fills desc first and then
// calls init, as often as it needs, since the expectations are handed over with the descriptor at
// that moment.
struct RomFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    // Declared before dir, whose initialiser asks tmp for the folder; members are initialised in
    // the order of their declaration.
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();

    void SetUp() override {
        desc.title = "Pelko the Burrower";
        desc.system_name = "TAVO CORVANE";
        desc.system_id = "corvane";
        desc.media_label = "ROM";
    }

    // Replaces a file of the same name, because "wb" truncates it; an empty vector leaves an empty
    // file. The path comes back as a temporary string, which lives long enough for
    // init(write(...).c_str()) since the call belongs to the same full expression.
    std::string write(const char* name, const Bytes& bytes) {
        const fs::path p = dir / name;
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p.string();
    }
    // Runs model_init again on the same model, without settings; rom may be null for "no ROM
    // chosen".
    void init(const char* rom) { model_init(m.get(), nullptr, &desc, rom); }
};

// The verdict for one file under the expectations of one row.
TEST_F(RomFixture, VerdictCases) {
    const Bytes image = pattern_bytes(4096, 5);
    const Bytes copier = with_header(image, 0xEE);
    Bytes kvs = pattern_bytes(1536, 9);   // 1536 mod 1024 = 512, yet the 16-byte header wins
    std::memcpy(kvs.data(), "KVS\x1A", 4);
    // Sixteen bytes are the header and nothing else. With the header skipped no data would be
    // left, so the row that uses this file expects the CRC-32 of all 16 bytes.
    Bytes kvs16(16, 0x41);
    std::memcpy(kvs16.data(), "KVS\x1A", 4);

    struct Row {
        const char* name;
        // A pointer, so that several rows can share one image and differ only in what they expect
        // of it.
        const Bytes* file;
        std::uint32_t crc;
        // Tells "no CRC-32 expected" apart from an expected value of 0. The last row passes the
        // right CRC-32 with the flag off and still must not verify.
        std::int32_t has_crc;
        std::uint32_t size;   // expected size: 0 = not given (general rule)
        bool verified;
    };
    // The same copier file appears under both rules: with size 4096 given, its 4608 bytes fail
    // whichever CRC-32 is expected, while with size 0 the CRC-32 of the inner image passes.
    // Flipping one bit with ^ 1 gives a value sure to differ from the real one.
    const Row rows[] = {
        {"host rule: the exact image", &image, zlib_crc(image), 1, 4096, true},
        {"host rule: right bytes behind a copier header are refused", &copier, zlib_crc(image), 1,
         4096, false},
        {"host rule: the headered file's whole CRC but the wrong size", &copier, zlib_crc(copier),
         1, 4096, false},
        {"host rule: wrong CRC", &image, zlib_crc(image) ^ 1, 1, 4096, false},
        {"general rule: copier header skipped", &copier, zlib_crc(image), 1, 0, true},
        {"general rule: the header is not part of the hashed data", &copier, zlib_crc(copier), 1, 0,
         false},
        {"general rule: 8-bit image header skipped before the copier rule", &kvs, zlib_crc(kvs, 16),
         1, 0, true},
        {"general rule: a 16-byte file with that header is hashed whole", &kvs16, zlib_crc(kvs16),
         1, 0, true},
        {"no expectation at all", &image, zlib_crc(image), 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        desc.expected_crc32 = r.crc;
        desc.has_crc32 = r.has_crc;
        desc.expected_size = r.size;
        // Each row overwrites the same file name, so a different verdict can only come from the
        // bytes and the expectations.
        init(write("rom.bin", *r.file).c_str());
        EXPECT_EQ(model_rom_verified(m.get()), r.verified);
        // PLAY is compared with the verdict only where a CRC-32 is expected; the row without one
        // checks the verdict alone.
        if (r.has_crc) {
            EXPECT_EQ(model_can_play(m.get()), r.verified);
        }
    }
}

// PLAY is offered exactly when the host's own check passes.
TEST_F(RomFixture, LauncherAgreesWithTheHostCheck) {
    Bytes image = pattern_bytes(8192, 1);
    const Bytes headered = with_header(image, 0);   // the bytes the host runs, behind a header
    // Same 8192 leading bytes with one more behind them: a check that hashed only the expected
    // size would take this file.
    Bytes longer = image;
    longer.push_back(0);
    desc.expected_crc32 = zlib_crc(image);
    desc.has_crc32 = 1;
    desc.expected_size = 8192;
    const Bytes* files[] = {&image, &headered, &longer};
    for (const Bytes* file : files) {
        init(write("rom.bin", *file).c_str());
        // The expected answer is computed by the host's function on the same bytes and not written
        // down here, so the two sides have to move together. The size printed on failure tells the
        // files apart: 8192, 8704 or 8193 bytes.
        const bool host_runs = rom_identity_check(file->data(), file->size(), 8192,
                                                  zlib_crc(image)) == rom_identity_match;
        EXPECT_EQ(model_can_play(m.get()), host_runs) << file->size();
    }
}

// A host without an identity refuses every ROM: PLAY is never offered, whatever the file
// and whatever else the descriptor expects, while the verdict stays as the file earns it.
TEST_F(RomFixture, NoPlayWhenTheHostHasNoIdentity) {
    const Bytes image = pattern_bytes(8192, 3);
    // 9 MiB, which is 9437184 bytes and above the 8 MiB limit that holds when no size is expected,
    // as in the row that uses it.
    const Bytes big(9 * 1024 * 1024, 1);   // out of the host's range
    // A text that is not null is the sign that the host has no identity; no other field of the
    // descriptor is needed for it.
    desc.identity_missing_text = "no identity in this build";
    const struct {
        const char* name;
        const Bytes* file;
        // With has_crc set, a crc of 0 is a real expectation, which this image does not meet; with
        // has_crc clear, nothing is expected.
        std::uint32_t crc, size;
        std::int32_t has_crc;
        bool verified;
    } cases[] = {
        {"nothing expected", &image, 0, 0, 0, false},
        {"a CRC-32 of 0 expected, no size", &image, 0, 0, 1, false},
        {"the file's own CRC-32 and size", &image, zlib_crc(image), 8192, 1, true},
        {"larger than the host reads", &big, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desc.expected_crc32 = c.crc;
        desc.expected_size = c.size;
        desc.has_crc32 = c.has_crc;
        init(write("rom.bin", *c.file).c_str());
        // The chosen path still counts as a ROM in each case, the oversized file included. Only
        // the verdict and PLAY tell the cases apart.
        EXPECT_TRUE(m->has_rom);
        EXPECT_EQ(model_rom_verified(m.get()), c.verified);
        EXPECT_FALSE(model_can_play(m.get()));
    }
    // Counter-check: the same image with its own CRC-32 and size gets PLAY once the text is null,
    // so the refusals above came from the text and not from the file.
    desc.identity_missing_text = nullptr;
    desc.expected_crc32 = zlib_crc(image);
    desc.expected_size = 8192;
    init(write("rom.bin", image).c_str());
    EXPECT_TRUE(model_can_play(m.get())) << "the same file with the text unset";
}

// A file larger than the game's image can be (the host's size, else 8 MiB) is refused by
// its size alone, with a message naming it: it is never read into memory.
TEST_F(RomFixture, AFileLargerThanTheImageCanBeIsNotRead) {
    const struct {
        const char* name;
        std::uint32_t expected_size;   // 0: none given
        // 4 GiB is 4294967296, one more than 32 bits can hold. A size cut to 32 bits would read as
        // 0 and slip under the limit, which is what the 4 GiB rows would show.
        long long file_size;
        bool refused;
    } cases[] = {
        {"the expected size", 8192, 8192, false},
        {"one byte more", 8192, 8193, true},
        {"4 GiB, sparse", 8192, 4LL << 30, true},
        {"no size given, 8 MiB", 0, 8LL << 20, false},
        {"no size given, 8 MiB and one byte", 0, (8LL << 20) + 1, true},
        {"no size given, 4 GiB", 0, 4LL << 30, true},
    };
    for (const auto& c : cases) {
        desc.expected_size = c.expected_size;
        desc.has_crc32 = 1;
        // The CRC-32 of no bytes is 0. If a refused file were hashed as an empty buffer it would
        // match this value, so crc_ok staying false below also rules that out.
        desc.expected_crc32 = ::crc32(0L, Z_NULL, 0);   // zero bytes: never the file's
        const std::string path = write("big.bin", {});
        // Growing the empty file sets its length without writing data, so even the 4 GiB cases
        // cost next to no disk space where the file system supports holes.
        fs::resize_file(path, static_cast<std::uintmax_t>(c.file_size));
        testing::internal::CaptureStderr();
        const auto t0 = std::chrono::steady_clock::now();
        init(path.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string said = "[launcher] " + path + ": ";
        // A position of 0 means the message is the first thing written to stderr. Files at the
        // limit itself, 8192 bytes or 8 MiB, must not produce it at all.
        EXPECT_EQ(err.find(said + std::to_string(c.file_size) +
                           " bytes, larger than the largest image this game can be"),
                  c.refused ? 0u : std::string::npos)
            << c.name << err;
        EXPECT_FALSE(m->crc_ok) << c.name;
        // The size comes from the file's length and not from its contents, so it is shown for
        // refused files too.
        EXPECT_NE(std::string(m->rom_size_text), "--") << c.name;
        if (c.file_size == 4LL << 30) {
            // 4294967296 / 1048576 = 4096 MB, and 8 bits per byte make 32768 Mbit.
            EXPECT_STREQ(m->rom_size_text, "4096.00 MB (32768 Mbit)");
        }
        if (c.refused) {
            // Elapsed time stands in for "not read": looking up a length is quick, while reading 4
            // GiB would be expected to pass the second.
            EXPECT_LT(seconds, 1.0) << c.name << ": read all the same";
        }
        fs::remove(path);
    }
}

// A path that does not fit the model is refused with a message, never cut: cut, a path one
// suffix longer than a good ROM's would name that ROM and pass as verified.
TEST_F(RomFixture, APathLongerThanTheModelHoldsIsRefusedNotCut) {
    const Bytes image = pattern_bytes(4096, 3);
    desc.expected_size = 4096;
    desc.has_crc32 = 1;
    desc.expected_crc32 = zlib_crc(image);
    // Folders until the file's path is exactly as long as the model holds.
    std::string folder = dir.string();
    // Adds 201 characters a turn while that still leaves room for a slash and the 16-character
    // name. With a limit of 511, a 40-character folder grows to 241 and then 442, where 442 + 218
    // is no longer below 511. Pieces of 200 stay within the 255 bytes common file systems allow
    // one name.
    while (folder.size() + 1 + 200 + 1 + 16 < launcher_rom_path_max)
        folder += "/" + std::string(200, 'd');
    // The last folder takes up exactly what is left: from 442 characters, 511 - 442 - 18 = 51
    // letters give a folder of 494, and a slash and 16 more make 511.
    folder += "/" + std::string(launcher_rom_path_max - folder.size() - 1 - 16 - 1, 'e');
    fs::create_directories(folder);
    const std::string fits = folder + "/" + std::string(16, 'r');
    ASSERT_EQ(fits.size(), launcher_rom_path_max);
    // Four bytes over the limit, and its first 511 are exactly the good path.
    const std::string longer = fits + ".bak";
    std::FILE* f = std::fopen(fits.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    f = std::fopen(longer.c_str(), "wb");
    // The two files differ in content, so a verified result for the longer path could only come
    // from the good file being opened in its place.
    std::fputs("not the game", f);
    std::fclose(f);

    // The longest path allowed, to pin the limit from below; it also leaves a verified ROM in the
    // model before the refusal.
    init(fits.c_str());
    EXPECT_EQ(std::string(m->rom_path), fits);
    EXPECT_TRUE(m->crc_ok);
    EXPECT_STREQ(m->rom_refused, "");

    testing::internal::CaptureStderr();
    init(longer.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    // The refusal leaves no ROM at all: the path, name and flags of the good file set just before
    // have to be gone.
    EXPECT_FALSE(m->has_rom);
    EXPECT_FALSE(m->crc_ok);
    EXPECT_STREQ(m->rom_path, "");
    EXPECT_STREQ(m->rom_name, "(none)");
    EXPECT_STREQ(m->rom_refused, "ROM path too long (515 bytes, at most 511)");
    EXPECT_EQ(err.find("[launcher] ROM path too long (515 bytes, at most 511); not used: "), 0u)
        << err;
    // Setting the path later follows the same rule as starting with it, and reports the refusal by
    // its return value.
    EXPECT_FALSE(model_set_rom(m.get(), longer.c_str()));

    // The next path that fits is taken and clears the message.
    EXPECT_TRUE(model_set_rom(m.get(), fits.c_str()));
    // The refusal is not sticky: the verdict is worked out anew for the path that was taken.
    EXPECT_TRUE(m->crc_ok);
    EXPECT_STREQ(m->rom_refused, "");
}

TEST_F(RomFixture, SizeTextsAndNames) {
    // 1049088 is 1 MiB plus 512 bytes and still reads 1.00 MB; 524288 is half a MiB, hence 4 Mbit.
    // The last size, 512, is too small to show in two decimals.
    struct Row {
        std::size_t size;
        const char* text;
    } rows[] = {
        {1049088, "1.00 MB (8 Mbit)"}, {524288, "0.50 MB (4 Mbit)"}, {512, "0.00 MB (0 Mbit)"}};
    for (const Row& r : rows) {
        init(write("size.bin", Bytes(r.size, 7)).c_str());
        EXPECT_STREQ(m->rom_size_text, r.text) << r.size;
    }
    // 512 bytes are all copier header: the hashed data are empty (CRC-32 0).
    desc.has_crc32 = 1;
    // 0 is the CRC-32 of empty data and counts as a true expectation because has_crc32 is set.
    desc.expected_crc32 = 0;
    init(write("header_only.bin", Bytes(512, 7)).c_str());
    EXPECT_TRUE(m->crc_ok);

    init(nullptr);
    EXPECT_FALSE(m->has_rom);
    EXPECT_STREQ(m->rom_name, "(none)");
    EXPECT_STREQ(m->rom_size_text, "--");
    // A path that cannot be opened still gives its name, which is its last component.
    init("plain.bin");
    EXPECT_STREQ(m->rom_name, "plain.bin");
    EXPECT_STREQ(m->rom_size_text, "--");   // not there: no size, no flags
    EXPECT_FALSE(m->crc_ok);
    // The backslash counts as a separator as well, whatever platform the test runs on.
    init("C:\\roms\\dos.bin");
    EXPECT_STREQ(m->rom_name, "dos.bin");
    // An empty file and a folder both show the placeholder in place of a size of zero.
    init(write("empty.bin", {}).c_str());
    EXPECT_STREQ(m->rom_size_text, "--");
    init(dir.c_str());   // a folder where the ROM belongs
    EXPECT_STREQ(m->rom_size_text, "--");
}

TEST_F(RomFixture, DigestExpectations) {
    const Bytes data = pattern_bytes(3000, 3);
    std::uint8_t sha256[32], sha1[20];
    sha256_buffer(data.data(), data.size(), sha256);
    sha1_buffer(data.data(), data.size(), sha1);
    // Twenty bytes as forty hex digits and the NUL.
    char lower[41];
    digest20_to_hex(sha1, lower);
    std::string upper = lower;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Its first 40 characters are right, so a comparison that stops after 40 digits would wrongly
    // accept it.
    const std::string longer = std::string(lower) + "0";
    const std::string path = write("d.bin", data);

    std::uint8_t digests[2][32] = {};
    // The file's digest goes into the second entry; a search that looked only at the first would
    // miss it.
    std::memcpy(digests[1], sha256, 32);
    // The lists are put into the model after init and before model_set_rom, because the digests
    // are compared when the ROM is set. The model holds only a pointer to the array, so the array
    // has to outlive that call.
    init(nullptr);
    m->sha256_digests = digests;
    m->sha256_count = 2;
    model_set_rom(m.get(), path.c_str());
    EXPECT_TRUE(m->sha256_ok) << "the second listed digest matches";
    EXPECT_TRUE(model_rom_verified(m.get()));

    struct Row {
        const char* name;
        const char* expected;
        bool ok;
    } rows[] = {{"lower case", lower, true},
                {"upper case", upper.c_str(), true},
                {"a 41st character", longer.c_str(), false},
                {"missing", nullptr, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts each row from a new model state. Without it the SHA-256 list that matched above
        // could still verify the rows that must fail.
        init(nullptr);
        const char* list[1] = {r.expected};
        m->sha1_hex = list;
        m->sha1_count = 1;
        model_set_rom(m.get(), path.c_str());
        EXPECT_EQ(m->sha1_ok != 0, r.ok);
        EXPECT_EQ(model_rom_verified(m.get()), r.ok);
    }
}

TEST(RomDigests, KnownVectors) {
    // 56 bytes: with the padding byte and the 8-byte length that makes 65, one more than a 64-byte
    // block holds, so the padding spills into a second block.
    const std::string two_block = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // 1000000 bytes are exactly 15625 blocks of 64, so here the padding gets a block of its own.
    const std::string million(1000000, 'a');
    struct Row {
        const std::string text;
        const char* sha256;
        const char* sha1;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {two_block, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Row& r : rows) {
        std::uint8_t d256[32], d1[20];
        sha256_buffer(r.text.data(), r.text.size(), d256);
        sha1_buffer(r.text.data(), r.text.size(), d1);
        EXPECT_EQ(hex(d256, 32), r.sha256) << r.text.size();
        char h[41];
        digest20_to_hex(d1, h);
        EXPECT_STREQ(h, r.sha1) << r.text.size();
    }
    // The usual check value of this CRC-32, the one zlib computes as well.
    EXPECT_EQ(crc32_buffer("123456789", 9), 0xCBF43926u);
}

// ---- IPS -------------------------------------------------------------------------------

Bytes bytes_of(std::initializer_list<int> v) {
    // Takes ints so that characters such as 'P' and values such as 0xAA can stand in one list;
    // each is then cut to a byte.
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}
// The five-byte signature and the end mark, kept apart so that a row can leave out or damage
// either one.
const Bytes head = bytes_of({'P', 'A', 'T', 'C', 'H'});
const Bytes eof = bytes_of({'E', 'O', 'F'});

// A record is a 3-byte offset and a 2-byte length, high byte first, then the data: 0,0,1, 0,2, 9,8
// puts 9 and 8 at offset 1, turning {1,2,3,4} into {1,9,8,4}. Length 0 marks a run, with a 2-byte
// count and the byte to repeat: 0,0,1, 0,0, 0,2, 0xAA.
TEST(IpsPatch, Table) {
    const Bytes src = bytes_of({1, 2, 3, 4});
    struct Row {
        const char* name;
        Bytes source;
        Bytes patch;
        bool ok;
        Bytes out;
    };
    // A patch may end without EOF only between records; one that stops within a header, the data
    // or a run fails. The run of length 0 at offset 6 writes nothing yet stretches four bytes to
    // six.
    const Row rows[] = {
        {"empty patch: a copy of the source", src, cat({head, eof}), true, src},
        {"empty patch on an empty source: empty", {}, cat({head, eof}), true, {}},
        {"data record inside the source", src, cat({head, bytes_of({0, 0, 1, 0, 2, 9, 8}), eof}),
         true, bytes_of({1, 9, 8, 4})},
        {"data record beyond the end: zero-filled gap", src,
         cat({head, bytes_of({0, 0, 6, 0, 1, 7}), eof}), true, bytes_of({1, 2, 3, 4, 0, 0, 7})},
        {"run record fills", src, cat({head, bytes_of({0, 0, 1, 0, 0, 0, 2, 0xAA}), eof}), true,
         bytes_of({1, 0xAA, 0xAA, 4})},
        {"run record growing the output", src, cat({head, bytes_of({0, 0, 3, 0, 0, 0, 3, 5}), eof}),
         true, bytes_of({1, 2, 3, 5, 5, 5})},
        {"run of length 0 beyond the end still grows", src,
         cat({head, bytes_of({0, 0, 6, 0, 0, 0, 0, 5}), eof}), true, bytes_of({1, 2, 3, 4, 0, 0})},
        {"records from an empty source",
         {},
         cat({head, bytes_of({0, 0, 2, 0, 1, 3}), eof}),
         true,
         bytes_of({0, 0, 3})},
        {"no EOF after a whole record", src, cat({head, bytes_of({0, 0, 0, 0, 1, 9})}), true,
         bytes_of({9, 2, 3, 4})},
        {"bytes behind EOF ignored", src, cat({head, eof, bytes_of({0, 0, 0, 0, 1, 9})}), true,
         src},
        {"cut inside a data record", src, cat({head, bytes_of({0, 0, 0, 0, 4, 1, 2})}), false, {}},
        {"cut inside a run record", src, cat({head, bytes_of({0, 0, 0, 0, 0, 0, 2})}), false, {}},
        {"cut inside a record header", src, cat({head, bytes_of({0, 0, 1, 0})}), false, {}},
        {"no PATCH", src, cat({bytes_of({'P', 'A', 'T', 'C', 'X'}), eof}), false, {}},
        {"shorter than 8 bytes", src, cat({head, bytes_of({'E', 'O'})}), false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Start values no success would produce, so a call that returned true without setting both
        // outputs would be noticed.
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(1);
        std::size_t out_len = 99;
        const bool ok = ips_patch_apply(r.source.data(), r.source.size(), r.patch.data(),
                                        r.patch.size(), &out, &out_len);
        // Ends the test on a mismatch, before the output pointer could be read or freed on the
        // strength of a wrong result.
        ASSERT_EQ(ok, r.ok);
        if (ok) {
            EXPECT_EQ(Bytes(out, out + out_len), r.out);
            // The result belongs to the caller and is released with free, so it has to come from
            // malloc or its relatives.
            std::free(out);
        }
    }
    std::uint8_t* out = nullptr;
    std::size_t n = 0;
    // A missing patch is refused like one that is too short.
    EXPECT_FALSE(ips_patch_apply(src.data(), src.size(), nullptr, 0, &out, &n));
}

// A record far beyond the source doubles the capacity until it fits.
TEST(IpsPatch, LargeGrowth) {
    const Bytes src = pattern_bytes(10, 1);
    // Offset bytes 0x10, 0, 0 are 0x100000, and two data bytes follow, so a 10-byte source has to
    // grow to 0x100002 = 1048578 bytes.
    const Bytes patch = cat({head, bytes_of({0x10, 0, 0, 0, 2, 0x55, 0x66}), eof});
    std::uint8_t* out = nullptr;
    std::size_t n = 0;
    ASSERT_TRUE(ips_patch_apply(src.data(), src.size(), patch.data(), patch.size(), &out, &n));
    ASSERT_EQ(n, 0x100002u);
    EXPECT_EQ(Bytes(out, out + 10), src);
    // The last byte of the gap between source and record: the grown memory must be zeroed right up
    // to the record.
    EXPECT_EQ(out[0x0FFFFF], 0);
    EXPECT_EQ(out[0x100000], 0x55);
    EXPECT_EQ(out[0x100001], 0x66);
    std::free(out);
}

}   // namespace

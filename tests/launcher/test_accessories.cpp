// Memory cards, the cartridge adapter and the solar sensor against a fake host whose
// queries record their calls.
#include "accessories.h"
#include "launcher_model.h"
#include "launcher_pages.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The queries' shared state: a test sets the result and record to hand out, then reads back the
// calls. The default answer is success with an all-zero record, so a card counts as formatted, or
// a block as used, only after a test says so.
struct FakeHost {
    int memcard_result = 1;
    MemcardInfo memcard{};
    std::vector<std::string> memcard_paths;
    bool memcard_out_zeroed = true;   // every call saw a zeroed record
    int fdock_result = 1;
    FdockInfo fdock{};
    std::vector<std::pair<std::string, std::string>> fdock_calls;   // "(null)" for no save
    bool fdock_out_zeroed = true;
};
// Global because the query callbacks are plain function pointers whose parameters carry no
// context. SetUp replaces it before each test, so calls recorded by one test cannot be counted in
// the next.
FakeHost host;

// Reads the record as raw bytes, padding included, so a leftover value in a field is noticed
// without naming the fields.
template <typename T> bool all_zero(const T* record) {
    const auto* p = reinterpret_cast<const unsigned char*>(record);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        if (p[i]) return false;
    return true;
}

int fake_memcard_query(const char* path, MemcardInfo* out) {
    host.memcard_paths.emplace_back(path);
    // Has to come before the copy below, which overwrites what the caller passed in. The &= keeps
    // an earlier failure: one dirty record leaves the flag false however many zeroed ones follow.
    host.memcard_out_zeroed &= all_zero(out);
    *out = host.memcard;
    // The record is filled even when the result is 0, so a failing query still delivers data.
    // Tests use this to show that the launcher goes by the result and ignores such a record.
    return host.memcard_result;
}

int fake_accessory_query(const char* cart, const char* save, FdockInfo* out) {
    // A null save is recorded as "(null)" and an empty string as "", so tests can tell the two
    // apart: a port without a save must pass null.
    host.fdock_calls.emplace_back(cart, save ? save : "(null)");
    host.fdock_out_zeroed &= all_zero(out);
    *out = host.fdock;
    return host.fdock_result;
}

// Each test gets a fresh model, empty settings, a descriptor that offers two adapter ports and the
// solar sensor, and a temporary folder as working directory. Tests adjust settings and desc first
// and then call init(), because start-up reads both.
struct AccessoriesFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSettings settings{};
    LauncherGameDesc desc{};
    files_test::TempDir tmp;
    // Must stay declared after tmp: members are initialised in declaration order, and this one
    // calls tmp.folder().
    fs::path dir = tmp.folder();
    fs::path old_cwd;

    void SetUp() override {
        host = FakeHost{};
        old_cwd = fs::current_path();
        // Working inside the temporary folder means a file written under a relative name lands
        // there, where a test can see it.
        fs::current_path(dir);
        desc.title = "Test Game";
        desc.system_name = "ORRIVOX";
        desc.system_id = "orx";
        desc.players = 2;
        desc.memcard_query_cb = fake_memcard_query;
        desc.accessory_query_cb = fake_accessory_query;
        desc.accessory_slots = 2;
        desc.solar_offered = 1;
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time tmp goes away.
    void TearDown() override { fs::current_path(old_cwd); }
    // Not part of SetUp, so that a test can prepare settings and desc beforehand. It may be called
    // again on the same model, as the table-driven tests do for each case. Start-up itself queries
    // the host for stored paths, so those calls are recorded too.
    void init() { model_init(m.get(), &settings, &desc, nullptr); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

// ---- The card image ----------------------------------------------------------------------

// The blank card as its frame table lays it out, byte for byte.
std::vector<unsigned char> expected_blank_card() {
    // 1024 frames of 128 bytes. What is not written below stays 0, which covers frames 36 to 62,
    // bytes 4608 to 8063.
    std::vector<unsigned char> card(131072, 0);
    auto frame = [&](int n) { return card.data() + 128 * n; };
    frame(0)[0] = 'M';
    frame(0)[1] = 'C';
    // Byte 127 is the XOR of the 127 bytes before it: 'M' (0x4D) ^ 'C' (0x43) = 0x0E.
    frame(0)[127] = 0x0E;
    for (int n = 1; n <= 15; ++n) {
        frame(n)[0] = 0xA0;
        // Two equal bytes cancel out in an XOR, so the checksum of these frames is just the 0xA0
        // of byte 0.
        frame(n)[8] = frame(n)[9] = 0xFF;
        frame(n)[127] = 0xA0;
    }
    for (int n = 16; n <= 35; ++n) {
        // Six bytes of 0xFF cancel in pairs, hence the checksum 0x00 below.
        for (int i : {0, 1, 2, 3, 8, 9}) frame(n)[i] = 0xFF;
        frame(n)[127] = 0x00;
    }
    // Copies frame 0 with its checksum, so frame 0 must be complete by now.
    std::memcpy(frame(63), frame(0), 128);
    // From byte 8192 to the end, 122880 bytes or 960 frames. These carry no checksum of their own.
    std::memset(frame(64), 0xFF, 131072 - 64 * 128);
    return card;
}

TEST_F(AccessoriesFixture, AWrittenCardIsTheBlankFormattedImage) {
    const fs::path card = dir / "slot1.mcd";
    // Starts with text so that the empty string expected afterwards proves that a successful write
    // clears the message.
    char error[256] = "unchanged";
    ASSERT_EQ(memcard_image_write(card.string().c_str(), error, sizeof error), 0);
    EXPECT_STREQ(error, "");
    const std::string image = files_test::read_file(card);
    // Copied to unsigned char because plain char may be signed; 0xFF would then read as -1 and
    // never equal the 0xFF it is compared with.
    const std::vector<unsigned char> bytes(image.begin(), image.end());
    // An ASSERT, since the fixed indexes below would read past the end of a shorter image.
    ASSERT_EQ(bytes.size(), 131072u);
    EXPECT_EQ(bytes[0], 'M');
    EXPECT_EQ(bytes[1], 'C');
    EXPECT_EQ(bytes[127], 0x0E);
    EXPECT_EQ(bytes[128], 0xA0);
    EXPECT_EQ(bytes[255], 0xA0);
    // Frame 16 starts at 16 * 128 = 2048, and its checksum sits at 2048 + 127 = 2175.
    for (int i = 2048; i <= 2051; ++i) EXPECT_EQ(bytes[i], 0xFF) << i;
    EXPECT_EQ(bytes[2175], 0x00);
    // ASSERT instead of EXPECT in the long loops: the first wrong byte ends the test, where a
    // misplaced region would otherwise print thousands of failures.
    for (int i = 4608; i <= 8063; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (int i = 0; i < 128; ++i) ASSERT_EQ(bytes[8064 + i], bytes[i]) << i;
    for (int i = 8192; i < 131072; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
    EXPECT_TRUE(bytes == expected_blank_card()) << "the whole image matches its frame table";
    // Every frame up to the test frame carries its checksum.
    for (int n = 0; n < 64; ++n)
        EXPECT_EQ(memcard_frame_checksum(bytes.data() + 128 * n), bytes[128 * n + 127]) << n;
}

TEST_F(AccessoriesFixture, FrameChecksumIsTheXorOfTheFirst127Bytes) {
    unsigned char frame[128] = {};
    frame[0] = 0x12;
    frame[5] = 0x34;
    // Byte 126 is the last one that counts, so the set value here catches a loop that stops one
    // short. The expected sum is 0x12 ^ 0x34 ^ 0x01 = 0x27; taking in byte 127 as well would give
    // 0xD8.
    frame[126] = 0x01;
    frame[127] = 0xFF;   // the stored checksum is not part of the sum
    EXPECT_EQ(memcard_frame_checksum(frame), 0x12 ^ 0x34 ^ 0x01);
}

TEST_F(AccessoriesFixture, AFailedCardWriteLeavesNoFileAndSaysWhy) {
    char error[256];
    // A null path and an empty one are both refused with -1, before any file could be named.
    EXPECT_EQ(memcard_image_write(nullptr, error, sizeof error), -1);
    EXPECT_EQ(memcard_image_write("", error, sizeof error), -1);
    EXPECT_NE(error[0], '\0');

    // A folder that does not exist.
    const std::string missing = path("no_such_folder/card.mcd");
    EXPECT_EQ(memcard_image_write(missing.c_str(), error, sizeof error), -1);
    // The message has to name the path, so that the user can tell which card failed.
    EXPECT_NE(std::strstr(error, "card.mcd"), nullptr) << error;
    EXPECT_FALSE(fs::exists(missing));

    // A folder where the card should go: nothing replaces it, no temporary stays.
    fs::create_directories(dir / "taken.mcd" / "inside");
    EXPECT_EQ(memcard_image_write(path("taken.mcd").c_str(), error, sizeof error), -1);
    // The target must still be a folder afterwards; the loop below then looks through the whole
    // parent folder, as a leftover temporary would stand beside the target.
    EXPECT_TRUE(fs::is_directory(dir / "taken.mcd"));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// ---- Memory-card slots -------------------------------------------------------------------

TEST_F(AccessoriesFixture, CreatingACardSelectsItOnlyWhenWritten) {
    init();
    // Drops what start-up recorded, so that the count of 1 below belongs to the new card alone.
    host.memcard_paths.clear();
    const std::string good = path("new.mcd");
    // Index 1 is the second slot. Success runs in order: the image is written, the path becomes
    // the slot's, the created flag is set and the host is asked about the card.
    memcard_create_and_select(m.get(), 1, good.c_str());
    EXPECT_STREQ(m->settings.memcard_path[1], good.c_str());
    EXPECT_EQ(m->memcard_created[1], 1);
    EXPECT_EQ(fs::file_size(good), 131072u);
    ASSERT_EQ(host.memcard_paths.size(), 1u) << "the new card is queried";
    EXPECT_EQ(host.memcard_paths[0], good);
    EXPECT_STREQ(m->memcard_status[1], "");

    const std::string bad = path("missing/other.mcd");
    // The write fails because the folder is missing. Path, created flag and query count must all
    // stay as the first card left them; only the status changes.
    memcard_create_and_select(m.get(), 1, bad.c_str());
    EXPECT_STREQ(m->settings.memcard_path[1], good.c_str()) << "a failed write keeps the slot";
    EXPECT_EQ(m->memcard_created[1], 1);
    EXPECT_NE(std::strstr(m->memcard_status[1], "other.mcd"), nullptr) << m->memcard_status[1];
    EXPECT_EQ(host.memcard_paths.size(), 1u);

    // A path the slot cannot hold is refused before anything is written.
    const std::string long_path = path((std::string(600, 'x') + ".mcd").c_str());
    // Slot 0 still has no card, so an empty path afterwards shows that no shortened form of the
    // long one was stored.
    memcard_create_and_select(m.get(), 0, long_path.c_str());
    EXPECT_STREQ(m->settings.memcard_path[0], "");
    EXPECT_NE(m->memcard_status[0][0], '\0');

    // Choosing another card clears the created flag and the old message.
    model_set_memcard_path(m.get(), 1, path("chosen.mcd").c_str());
    EXPECT_EQ(m->memcard_created[1], 0);
    EXPECT_STREQ(m->memcard_status[1], "");
}

// A profile's own memory-card query: one that accepts every slot with blocks 9 and 10
// used, and one that accepts none.
enum ProfileQuery { no_query, query_accepts, query_refuses };
// Bit n of the mask stands for block index n, counted from 0: 0x0300 has bits 8 and 9 set, which
// are the blocks numbered 9 and 10. The return value says whether the mask may be used.
bool accept_slot(LauncherModel* m, int slot) {
    m->memcard_mask[slot] = 0x0300;
    return true;
}
bool refuse_slot(LauncherModel* m, int slot) {
    m->memcard_mask[slot] = 0x7FFF;   // not shown: the query did not accept the slot
    return false;
}

// Every card file of the table is of a card's size but the one named `gone` (there is
// none), `empty` (0 bytes) and `short_file` (4 bytes): without the host's answer these hold
// nothing (the sample blocks would read as saves); the host's answer still counts.
TEST_F(AccessoriesFixture, TheCardShowsTheBlocksTheHostReports) {
    // These three are variables because the loop recognises the special files by comparing
    // pointers, not text. A row must use the variable itself; a literal "gone.mcd" in its place
    // need not match.
    const char* const gone = "gone.mcd";
    const char* const empty = "empty.mcd";
    const char* const short_file = "short.mcd";
    // The rows fix which source wins. A successful host answer comes first, even for a missing or
    // empty file. Without it, a card created here or a file that is missing, empty or too short
    // shows nothing. Otherwise the profile's query is used if it accepts the slot, and the sample
    // blocks come last.
    struct Case {
        const char* name;
        bool callback;
        int result;
        std::vector<int> used;   // block indexes 0..14 the host marks
        bool created;
        const char* card_path;
        int slot;
        // Blocks {0, 2, 14} give 1 + 4 + 0x4000 = 0x4005. The sample masks are 37 = 1 + 4 + 32 for
        // slot 0, three blocks, and 9 = 1 + 8 for slot 1, two blocks.
        std::uint16_t shown;
        int used_count;
        // 1 needs a successful answer from the host about a formatted card. A mask from the
        // profile or the samples leaves it at 0.
        int valid;
        ProfileQuery profile_query;
    } cases[] = {
        {"host answer", true, 1, {0, 2, 14}, false, "a.mcd", 0, 0x4005, 3, 1, no_query},
        {"any non-zero byte counts", true, 1, {1, 4}, false, "a.mcd", 1, 0x0012, 2, 1, no_query},
        {"no blocks used", true, 1, {}, false, "a.mcd", 0, 0, 0, 1, no_query},
        {"failed query, sample slot 0", true, 0, {0}, false, "a.mcd", 0, 37, 3, 0, no_query},
        {"failed query, sample slot 1", true, 0, {0}, false, "a.mcd", 1, 9, 2, 0, no_query},
        {"no callback: sample", false, 1, {}, false, "a.mcd", 0, 37, 3, 0, no_query},
        {"created here, failed query: none", true, 0, {}, true, "a.mcd", 0, 0, 0, 0, no_query},
        {"no path: no query", true, 1, {0}, false, "", 1, 9, 2, 0, no_query},
        {"failed query, file gone: none", true, 0, {0}, false, gone, 0, 0, 0, 0, no_query},
        {"no callback, file gone: none", false, 1, {}, false, gone, 1, 0, 0, 0, no_query},
        {"file gone, profile accepts: none", false, 1, {}, false, gone, 1, 0, 0, 0, query_accepts},
        {"file gone, the host answers", true, 1, {3}, false, gone, 0, 0x0008, 1, 1, no_query},
        {"no callback, empty file: none", false, 1, {}, false, empty, 0, 0, 0, 0, no_query},
        {"failed query, empty file: none", true, 0, {0}, false, empty, 1, 0, 0, 0, no_query},
        {"failed query, short file: none", true, 0, {0}, false, short_file, 0, 0, 0, 0, no_query},
        {"short file, profile accepts: none",
         false,
         1,
         {},
         false,
         short_file,
         1,
         0,
         0,
         0,
         query_accepts},
        {"empty file, the host answers", true, 1, {3}, false, empty, 0, 0x0008, 1, 1, no_query},
        // The profile's own query stands in where the host gave no answer.
        {"profile accepts: its mask", false, 1, {}, false, "a.mcd", 1, 0x0300, 2, 0, query_accepts},
        {"profile refuses: sample", true, 0, {}, false, "a.mcd", 0, 37, 3, 0, query_refuses},
        {"host answer before the profile",
         true,
         1,
         {0},
         false,
         "a.mcd",
         0,
         0x0001,
         1,
         1,
         query_accepts},
        {"created here: none, profile not asked",
         false,
         1,
         {},
         true,
         "a.mcd",
         0,
         0,
         0,
         0,
         query_accepts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeHost{};
        desc.memcard_query_cb = c.callback ? fake_memcard_query : nullptr;
        // Runs again in each round because start-up takes the callback from desc, and it must
        // precede the lines below, which replace what it sets in the model.
        init();
        // A changed copy, so the profile the model was given stays as it is for other tests. The
        // copy lives for one round only; m->profile must not be read after that until init() has
        // run again.
        SystemProfile profile = *m->profile;
        profile.memcard_query = c.profile_query == query_accepts   ? accept_slot
                                : c.profile_query == query_refuses ? refuse_slot
                                                                   : nullptr;
        m->profile = &profile;
        host.memcard_result = c.result;
        host.memcard.formatted = 1;
        // Stores b + 1 so that the marks differ from 1: block 4 gets the value 5. A launcher that
        // compared with 1 instead of testing for non-zero would miss it.
        for (int b : c.used) host.memcard.block_used[b] = static_cast<std::uint8_t>(b + 1);
        // Both are needed: a callback, and a result other than 0. When the host has answered, the
        // file is left unjudged whatever its state on disk.
        const bool answered = c.callback && c.result;
        MemcardFile file = memcard_file_unjudged;
        if (c.card_path == gone) {
            file = answered ? file : memcard_file_missing;
        } else if (c.card_path == empty) {
            // The unnamed stream is destroyed at the end of the statement, so the empty file is on
            // disk and closed before the model gets its path.
            std::ofstream(path(c.card_path), std::ios::binary);
            file = answered ? file : memcard_file_empty;
        } else if (c.card_path == short_file) {
            std::ofstream(path(c.card_path), std::ios::binary) << "card";
            file = answered ? file : memcard_file_not_card;
        } else if (c.card_path[0]) {
            // A file of a card's size but full of zeros stays unjudged, which shows that size
            // counts here and content does not.
            std::ofstream(path(c.card_path), std::ios::binary) << std::string(131072, '\0');
        }
        // The files must exist by now, because setting the path is what makes the model query the
        // host and look at the file.
        model_set_memcard_path(m.get(), c.slot, c.card_path[0] ? path(c.card_path).c_str() : "");
        EXPECT_EQ(m->memcard_file[c.slot], file);
        // Set after the path, since choosing a path clears the flag.
        m->memcard_created[c.slot] = c.created;
        EXPECT_EQ(memcard_shown_mask(m.get(), c.slot), c.shown);
        EXPECT_EQ(memcard_used_count(memcard_shown_mask(m.get(), c.slot)), c.used_count);
        EXPECT_EQ(m->memcard_valid[c.slot], c.valid);
        // Both sides are true when no call is expected: without a callback, or without a path. In
        // every other row the host must have been asked, even if its answer is a failure.
        EXPECT_EQ(host.memcard_paths.empty(), !c.callback || !c.card_path[0]);
        EXPECT_TRUE(host.memcard_out_zeroed);
    }
    // An unformatted card still shows its blocks, but is not valid.
    host = FakeHost{};
    desc.memcard_query_cb = fake_memcard_query;
    init();
    // The formatted field stays 0 from the reset. The query succeeds, so it counts as queried and
    // bit 3 (0x0008) shows, while valid remains 0.
    host.memcard.block_used[3] = 1;
    model_set_memcard_path(m.get(), 0, path("raw.mcd").c_str());
    EXPECT_EQ(memcard_shown_mask(m.get(), 0), 0x0008);
    EXPECT_EQ(m->memcard_valid[0], 0);
    EXPECT_EQ(m->memcard_queried[0], 1);
}

TEST_F(AccessoriesFixture, CardNamesAndSlotSwitches) {
    init();
    char name[160];
    memcard_display_name(m.get(), 0, name, sizeof name);
    // Slots are indexed from 0 but named from 1.
    EXPECT_STREQ(name, "Memory Card 1");
    model_set_memcard_path(m.get(), 1, "/cards/");
    memcard_display_name(m.get(), 1, name, sizeof name);
    EXPECT_STREQ(name, "Memory Card 2") << "a path without a base name";
    // A backslash separates folders as well as a slash does, whatever platform the test runs on.
    model_set_memcard_path(m.get(), 1, "C:\\cards\\Save Games.mcr");
    memcard_display_name(m.get(), 1, name, sizeof name);
    EXPECT_STREQ(name, "Save Games.mcr");
    // 39 characters at most, cut between characters ("é" is two bytes).
    std::string long_name;
    // 45 characters of two bytes make 90 bytes. The cut to 39 characters keeps 78 bytes; a cut
    // counted in bytes would leave 39 and split the last character.
    for (int i = 0; i < 45; ++i) long_name += "\xC3\xA9";
    model_set_memcard_path(m.get(), 0, ("/c/" + long_name).c_str());
    memcard_display_name(m.get(), 0, name, sizeof name);
    EXPECT_EQ(std::string(name), long_name.substr(0, 78));

    // The settings came in with 0 for both slots, yet both read as on after start-up. A 0 beside a
    // non-zero value for the other slot is kept as off, as the start-up test shows.
    EXPECT_EQ(m->settings.memcard_enabled[0], 1);
    memcard_toggle_slot(m.get(), 0);
    EXPECT_EQ(m->settings.memcard_enabled[0], 0);
    memcard_toggle_slot(m.get(), 0);
    EXPECT_EQ(m->settings.memcard_enabled[0], 1);
    memcard_toggle_slot(m.get(), 2);   // out of range: ignored
    // A negative index and one past the end must both leave the neighbouring slot alone, which the
    // last check confirms.
    model_set_memcard_path(m.get(), -1, "x");
    memcard_query(m.get(), 5);
    EXPECT_EQ(m->settings.memcard_enabled[1], 1);
}

// ---- Start-up ----------------------------------------------------------------------------

TEST_F(AccessoriesFixture, StartUpQueriesEverySlotAndPortOnce) {
    std::snprintf(settings.memcard_path[0], sizeof settings.memcard_path[0], "%s", "/c/one.mcd");
    std::snprintf(settings.memcard_path[1], sizeof settings.memcard_path[1], "%s", "/c/two.mcd");
    settings.memcard_enabled[1] = 0;
    // Any non-zero value means on and is kept as it is, not turned into 1.
    settings.memcard_enabled[0] = 7;
    std::snprintf(settings.fdock_cart_path[0], sizeof settings.fdock_cart_path[0], "%s", "/g/a.lp");
    std::snprintf(settings.fdock_cart_path[1], sizeof settings.fdock_cart_path[1], "%s", "/g/b.lp");
    std::snprintf(settings.fdock_save_path[1], sizeof settings.fdock_save_path[1], "%s",
                  "/s/b.sav");
    std::snprintf(settings.fdock_cart_path[2], sizeof settings.fdock_cart_path[2], "%s", "/g/c.lp");
    init();
    EXPECT_EQ(m->settings.memcard_enabled[0], 7);
    EXPECT_EQ(m->settings.memcard_enabled[1], 0) << "a slot switched off stays off";
    // The second slot is switched off and is still asked about: the switch does not decide whether
    // a card is queried.
    EXPECT_EQ(host.memcard_paths, (std::vector<std::string>{"/c/one.mcd", "/c/two.mcd"}));
    // Port 2 lies beyond the host's two ports.
    const std::vector<std::pair<std::string, std::string>> calls = {{"/g/a.lp", "(null)"},
                                                                    {"/g/b.lp", "/s/b.sav"}};
    EXPECT_EQ(host.fdock_calls, calls);
    EXPECT_EQ(m->accessory_slots, 2);
    EXPECT_EQ(m->solar_offered, 1);

    // The port count is limited to 0 through 4: 7 becomes 4, -3 becomes 0, and 4 stays.
    for (const auto& [given, kept] : {std::pair{7, 4}, std::pair{-3, 0}, std::pair{4, 4}}) {
        desc.accessory_slots = given;
        init();
        EXPECT_EQ(m->accessory_slots, kept) << given;
    }
}

TEST_F(AccessoriesFixture, ThisConsoleQueriesNothingAndWritesNothing) {
    // Leaves the query callbacks, port count and solar offer at zero, unlike the fixture's desc,
    // so this model has no accessories at all.
    LauncherGameDesc corvane{};
    corvane.title = "Pelko the Burrower";
    corvane.system_name = "TAVO CORVANE";
    corvane.system_id = "corvane";
    corvane.players = 2;
    model_init(m.get(), &settings, &corvane, nullptr);
    EXPECT_EQ(m->accessory_slots, 0);
    EXPECT_EQ(m->solar_offered, 0);
    EXPECT_EQ(m->profile->save_kind, save_kind_battery_file) << "no memory-card save kind";
    EXPECT_TRUE(host.memcard_paths.empty());
    EXPECT_TRUE(host.fdock_calls.empty());
    EXPECT_EQ(panel_find(m->profile->dashboard_panels, "save", m.get()), nullptr);
    // The null pointer marks the end of the list for panel_find.
    const char* const lists[] = {"fdock", "solar", nullptr};
    EXPECT_EQ(panel_find(lists, "fdock", m.get()), nullptr);
    EXPECT_EQ(panel_find(lists, "solar", m.get()), nullptr);
    // Both setters must do nothing when the host has not offered the accessory. The values are
    // ones they would otherwise take, so an unchanged setting shows that the offer was checked.
    solar_set_full_sun(m.get(), 800);
    accessory_set_cart_path(m.get(), 0, "/g/a.lp");
    EXPECT_EQ(m->settings.solar_full_sun, 0);
    EXPECT_STREQ(m->settings.fdock_cart_path[0], "");
    EXPECT_TRUE(fs::is_empty(dir)) << "no file appears in the working directory";

    // A host that offers them gets both panels.
    init();
    // The same list now finds both, so the null results above came from the missing offer and not
    // from unknown panel names.
    EXPECT_NE(panel_find(lists, "fdock", m.get()), nullptr);
    EXPECT_NE(panel_find(lists, "solar", m.get()), nullptr);
}

// ---- Cartridge adapter -------------------------------------------------------------------

TEST_F(AccessoriesFixture, PortChangesQueryTheHostAgain) {
    init();
    host.fdock_calls.clear();
    // Filled before the cartridge is set, because the query runs inside that call and the model
    // takes the record then.
    std::snprintf(host.fdock.title, sizeof host.fdock.title, "%s", "Pocket Quest Red");
    host.fdock.cart_colour = fdock_cart_colour_red;
    accessory_set_cart_path(m.get(), 1, "/g/red.lp");
    // Inserting a cartridge also switches the port on.
    EXPECT_EQ(m->settings.fdock_enabled[1], 1);
    EXPECT_EQ(m->fdock_valid[1], 1);
    EXPECT_STREQ(accessory_title(m.get(), 1), "Pocket Quest Red");
    EXPECT_EQ(accessory_picture_index(m.get(), 1), 1);

    accessory_set_save_path(m.get(), 1, "/s/red.sav");
    // An empty path removes the save. The cartridge is asked about again, this time with a null
    // save, since the trainer data may no longer apply.
    accessory_set_save_path(m.get(), 1, "");
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"/g/red.lp", "(null)"}, {"/g/red.lp", "/s/red.sav"}, {"/g/red.lp", "(null)"}};
    EXPECT_EQ(host.fdock_calls, calls);
    EXPECT_TRUE(host.fdock_out_zeroed);

    // A failing query keeps the file name and the empty picture.
    host.fdock_result = 0;
    // The fake still holds the red title and colour but reports failure, so the title falls back
    // to the file's base name and the picture to 0.
    accessory_set_cart_path(m.get(), 1, "/g/blue.lpc");
    EXPECT_EQ(m->fdock_valid[1], 0);
    EXPECT_STREQ(accessory_title(m.get(), 1), "blue.lpc");
    EXPECT_EQ(accessory_picture_index(m.get(), 1), 0);

    // Empties both paths, switches the port off and drops the title without a query: the count
    // stays at 4, three from above and one for the blue cartridge.
    accessory_slot_clear(m.get(), 1);
    EXPECT_STREQ(m->settings.fdock_cart_path[1], "");
    EXPECT_STREQ(m->settings.fdock_save_path[1], "");
    EXPECT_EQ(m->settings.fdock_enabled[1], 0);
    EXPECT_STREQ(accessory_title(m.get(), 1), "");
    EXPECT_EQ(host.fdock_calls.size(), 4u) << "an empty port is not asked about";

    // Ports beyond the host's count are ignored.
    accessory_set_cart_path(m.get(), 2, "/g/x.lp");
    accessory_set_cart_path(m.get(), -1, "/g/x.lp");
    EXPECT_STREQ(m->settings.fdock_cart_path[2], "");
    EXPECT_EQ(host.fdock_calls.size(), 4u);
}

// New takes every name the folder does (one of 248 bytes, leaving no room for a temporary's
// ".tmp.XXXXXX" within the name limit), and a card that cannot be made says why however
// long its path is: the status shortens the path in the middle, never the reason; stderr
// has the whole text.
TEST_F(AccessoriesFixture, NewTakesALongNameAndSaysWhyALongPathFails) {
    init();
    // 244 + 4 = 248 bytes. With the 11 bytes of a temporary's suffix it would come to 259, over
    // the usual limit of 255 for a file name.
    const std::string long_name = path((std::string(244, 'n') + ".mcd").c_str());
    memcard_create_and_select(m.get(), 0, long_name.c_str());
    EXPECT_STREQ(m->memcard_status[0], "");
    EXPECT_STREQ(m->settings.memcard_path[0], long_name.c_str());
    EXPECT_EQ(fs::file_size(long_name), 131072u);

    std::string deep = path("missing");
    while (deep.size() < 500) deep += "/" + std::string(40, 'd');
    // The loop may run past 500 bytes, so the cut fixes the length exactly: 500 + 4 = 504, below
    // the 511 a slot holds. The failure therefore comes from the missing folder and not from the
    // length check.
    const std::string failing = deep.substr(0, 500) + ".mcd";   // 504 bytes: the slot takes it
    testing::internal::CaptureStderr();
    memcard_create_and_select(m.get(), 1, failing.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string reason = ": cannot create temporary file: No such file or directory";
    EXPECT_EQ(err, "[launcher] Could not create the card: " + failing + reason + "\n");
    const std::string status = m->memcard_status[1];
    // A truncated text would fill the buffer up to its terminator, a length of exactly sizeof - 1.
    // Anything shorter was written whole.
    EXPECT_LT(status.size(), sizeof m->memcard_status[1] - 1) << "nothing was cut off";
    EXPECT_EQ(status.rfind("Could not create the card: " + failing.substr(0, 20), 0), 0u) << status;
    const std::string end = failing.substr(failing.size() - 30) + reason;
    // Protects the subtraction below: sizes are unsigned, so a status shorter than the expected
    // end would wrap around to a huge offset.
    ASSERT_GT(status.size(), end.size());
    EXPECT_EQ(status.substr(status.size() - end.size()), end) << status;
    EXPECT_NE(status.find("..."), std::string::npos) << status;
    EXPECT_STREQ(m->settings.memcard_path[1], "");
}

// A path longer than a slot's or a port's field holds is refused with a message and the old
// one kept: cut to 511 bytes it could name another existing file.
TEST_F(AccessoriesFixture, OverLongPathsAreRefusedAndTheOldOnesKept) {
    // One row for each path setter, all on index 1, with the field and the message it writes. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct Setter {
        const char* what;
        void (*set)(LauncherModel*, const char*);
        char* (*field)(LauncherModel*);
        char* (*status)(LauncherModel*);
    } setters[] = {
        {"Memory-card", [](LauncherModel* m, const char* p) { model_set_memcard_path(m, 1, p); },
         [](LauncherModel* m) { return m->settings.memcard_path[1]; },
         [](LauncherModel* m) { return m->memcard_status[1]; }},
        {"Cartridge", [](LauncherModel* m, const char* p) { accessory_set_cart_path(m, 1, p); },
         [](LauncherModel* m) { return m->settings.fdock_cart_path[1]; },
         [](LauncherModel* m) { return m->fdock_status[1]; }},
        {"Battery-save", [](LauncherModel* m, const char* p) { accessory_set_save_path(m, 1, p); },
         [](LauncherModel* m) { return m->settings.fdock_save_path[1]; },
         [](LauncherModel* m) { return m->fdock_status[1]; }},
    };
    const std::string old_path = "/kept/old.file";
    const std::string fits = "/" + std::string(510, 'f');   // 511 bytes
    for (const Setter& c : setters) {
        SCOPED_TRACE(c.what);
        init();
        c.set(m.get(), old_path.c_str());
        // Adds up both hosts' calls, so the same count serves all three setters. Taken after the
        // old path is set, as that may query too.
        const std::size_t queries = host.memcard_paths.size() + host.fdock_calls.size();
        // 512 is the first length that no longer fits beside a terminator; 600 lies well beyond
        // it.
        for (const std::size_t length : {512u, 600u}) {
            // Starts with the longest path that fits, so a setter that cut the text at 511 bytes
            // would store exactly that path and fail the comparison with the old one.
            const std::string over = fits + std::string(length - fits.size(), 'x');
            testing::internal::CaptureStderr();
            c.set(m.get(), over.c_str());
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(old_path, c.field(m.get())) << length;
            const std::string refusal = std::string(c.what) + " path too long (" +
                                        std::to_string(length) + " bytes, at most 511)";
            EXPECT_EQ(refusal, c.status(m.get()));
            EXPECT_EQ(err.find("[launcher] " + refusal + "; not used: "), 0u) << err;
        }
        // Checked before the fitting path is set, because that one is accepted and may be queried.
        EXPECT_EQ(host.memcard_paths.size() + host.fdock_calls.size(), queries)
            << "a refused path is not queried";
        c.set(m.get(), fits.c_str());
        EXPECT_EQ(fits, c.field(m.get())) << "511 bytes fit";
        EXPECT_STREQ(c.status(m.get()), "") << "a path taken clears the message";
    }
}

// A path that fills its whole field in the host's settings (no terminator) was longer than
// the field holds: at start it is refused with a message, not cut and asked about.
TEST_F(AccessoriesFixture, PathsFillingTheirHostFieldsAreRefusedAtStart) {
    std::snprintf(settings.memcard_path[0], sizeof settings.memcard_path[0], "%s", "/c/one.mcd");
    // Fills the field to its last byte, leaving no terminator. Reading it as a string would run on
    // into whatever follows in the settings.
    std::memset(settings.memcard_path[1], 'm', sizeof settings.memcard_path[1]);
    std::memset(settings.fdock_cart_path[0], 'c', sizeof settings.fdock_cart_path[0]);
    std::snprintf(settings.fdock_cart_path[1], sizeof settings.fdock_cart_path[1], "%s", "/g/b.lp");
    std::memset(settings.fdock_save_path[1], 's', sizeof settings.fdock_save_path[1]);
    testing::internal::CaptureStderr();
    init();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(m->settings.memcard_path[0], "/c/one.mcd");
    EXPECT_STREQ(m->memcard_status[0], "");
    EXPECT_STREQ(m->settings.memcard_path[1], "");
    // Without a terminator the true length is unknown, so the message says "or more" where the
    // setters give an exact number.
    EXPECT_STREQ(m->memcard_status[1],
                 "Memory-card path too long (512 bytes or more, at most 511)");
    EXPECT_STREQ(m->settings.fdock_cart_path[0], "");
    EXPECT_STREQ(m->fdock_status[0], "Cartridge path too long (512 bytes or more, at most 511)");
    EXPECT_STREQ(m->settings.fdock_cart_path[1], "/g/b.lp");
    EXPECT_STREQ(m->settings.fdock_save_path[1], "");
    EXPECT_STREQ(m->fdock_status[1], "Battery-save path too long (512 bytes or more, at most 511)");
    EXPECT_EQ(host.memcard_paths, (std::vector<std::string>{"/c/one.mcd"}));
    // Port 0 lost its cartridge path and is not asked about. Port 1 lost only its save, so its
    // cartridge is still queried, with a null save.
    const std::vector<std::pair<std::string, std::string>> calls = {{"/g/b.lp", "(null)"}};
    EXPECT_EQ(host.fdock_calls, calls);
    // Finding the text at position 0 also fixes the order: the memory-card refusal is reported
    // before those of the ports.
    EXPECT_EQ(err.find("[launcher] Memory-card path too long (512 bytes or more, at most 511); "
                       "not used: mmmm"),
              0u)
        << err;
}

TEST_F(AccessoriesFixture, PortLabelsFollowTheHostRecord) {
    struct Case {
        const char* name;
        int result;
        const char* title;
        const char* trainer;
        const char* id;
        FdockCartColour colour;
        // The host's title, or the cartridge's file name when the title is empty or the query
        // failed.
        const char* label;
        // The name decides this line: without one it reads "No save data" even if an ID is
        // present, and without an ID the separator is left out too. The bytes C2 B7 are the middle
        // dot in UTF-8.
        const char* line;
        // 1 to 4 stand for red, blue, yellow and green. An unknown or out-of-range colour gives 0,
        // and so does a failed query whatever colour its record holds.
        int picture;
    } cases[] = {
        {"name and ID", 1, "Pocket Quest Blue", "ASH", "01234", fdock_cart_colour_blue,
         "Pocket Quest Blue", "Trainer ASH  \xC2\xB7  ID 01234", 2},
        {"name without ID", 1, "Pocket Quest", "MISTY", "", fdock_cart_colour_yellow,
         "Pocket Quest", "Trainer MISTY", 3},
        {"no save", 1, "", "", "", fdock_cart_colour_green, "quest.lp", "No save data", 4},
        {"ID without name", 1, "T", "", "999", fdock_cart_colour_unknown, "T", "No save data", 0},
        // 5 is no colour a host names: the record may hold it, and it shows the empty picture.
        {"colour out of range", 1, "T", "", "", static_cast<FdockCartColour>(5), "T",
         "No save data", 0},
        {"failed query", 0, "T", "RED", "1", fdock_cart_colour_red, "quest.lp", "No save data", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init();
        // Clears the previous row's record; init() resets the model but not the fake.
        host.fdock = FdockInfo{};
        host.fdock_result = c.result;
        std::snprintf(host.fdock.title, sizeof host.fdock.title, "%s", c.title);
        std::snprintf(host.fdock.trainer_name, sizeof host.fdock.trainer_name, "%s", c.trainer);
        std::snprintf(host.fdock.trainer_id, sizeof host.fdock.trainer_id, "%s", c.id);
        host.fdock.cart_colour = c.colour;
        accessory_set_cart_path(m.get(), 0, "/games/quest.lp");
        EXPECT_STREQ(accessory_title(m.get(), 0), c.label);
        char line[96];
        accessory_trainer_line(m.get(), 0, line, sizeof line);
        EXPECT_STREQ(line, c.line);
        EXPECT_EQ(accessory_picture_index(m.get(), 0), c.picture);
    }
}

TEST_F(AccessoriesFixture, HostTextsWithoutAnEndAreCutInsideTheirFields) {
    init();
    // Every byte is set and the fake copies the record as it is, so any terminator found below was
    // put there by the launcher.
    std::memset(host.fdock.title, 'T', sizeof host.fdock.title);
    std::memset(host.fdock.trainer_name, 'N', sizeof host.fdock.trainer_name);
    std::memset(host.fdock.trainer_id, '7', sizeof host.fdock.trainer_id);
    accessory_set_cart_path(m.get(), 0, "/g/a.lp");
    // One byte of each text goes to the terminator, which leaves 95, 31 and 15 characters.
    EXPECT_EQ(std::strlen(accessory_title(m.get(), 0)), 95u);
    EXPECT_EQ(std::strlen(m->fdock_info[0].trainer_name), 31u);
    EXPECT_EQ(std::strlen(m->fdock_info[0].trainer_id), 15u);
}

// ---- Solar sensor ------------------------------------------------------------------------

TEST_F(AccessoriesFixture, SolarValuesAreTrimmedAndLimited) {
    init();
    // Leading spaces and tabs are dropped before the length limit applies, so they take no room
    // from the code.
    solar_set_postal_code(m.get(), " \t 90210");
    EXPECT_STREQ(m->settings.solar_postal_code, "90210");
    // Twenty digits are cut to the first 15.
    solar_set_postal_code(m.get(), "12345678901234567890");
    EXPECT_STREQ(m->settings.solar_postal_code, "123456789012345");
    // A null pointer clears the code, just as an empty one would read.
    solar_set_postal_code(m.get(), nullptr);
    EXPECT_STREQ(m->settings.solar_postal_code, "");
    solar_set_country(m.get(), "  canada-x");
    // Seven characters remain of the eight in "canada-x" once the blanks are gone.
    EXPECT_STREQ(m->settings.solar_country, "canada-");

    // Each value goes to both setters. Full sun is held within 300 to 1200, so 299 becomes 300 and
    // 1201 becomes 1200; the level is held within 0 to 8, so 9 becomes 8 and -1 becomes 0.
    struct Case {
        int value, full_sun, level;
    } cases[] = {{0, 300, 0}, {299, 300, 8}, {900, 900, 8}, {1201, 1200, 8},
                 {9, 300, 8}, {-1, 300, 0},  {4, 300, 4}};
    for (const Case& c : cases) {
        solar_set_full_sun(m.get(), c.value);
        solar_set_fixed_level(m.get(), c.value);
        EXPECT_EQ(m->settings.solar_full_sun, c.full_sun) << c.value;
        EXPECT_EQ(m->settings.solar_level, c.level) << c.value;
    }
    // Any non-zero mode is stored as 1, unlike a memory-card switch, which keeps its value at
    // start-up.
    solar_set_fixed_mode(m.get(), 5);
    EXPECT_EQ(m->settings.solar_fixed, 1);
    solar_set_fixed_mode(m.get(), 0);
    EXPECT_EQ(m->settings.solar_fixed, 0);
}

}   // namespace

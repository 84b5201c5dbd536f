// Save states: the file layout, a table of cut points and corruptions that must all leave
// the running state untouched, the undo when a block is refused half-way, a failed write
// that keeps the previous file, and a round trip of the real machine that reproduces its
// machine-state hash.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio.h"
#include "fm_chip.h"
#include "game_spec.h"
#include "glue.h"
#include "host_paths.h"
#include "host_test_util.h"
#include "m68k_memory.h"
#include "machine.h"
#include "savestate.h"
#include "sram.h"
#include "test_files.h"

namespace {

// ---- A stand-in machine with recognisable blocks -------------------------------------------

struct FakeMachine {
    // The array sizes are the block sizes in the file: together with the 8-byte magic and the
    // 4-byte FM length they make 156289 bytes plus the FM engine's N.
    std::uint8_t glue[93];
    // Has no read or write callback: the table below hands out its address, and the save code
    // copies the bytes itself.
    std::uint8_t ram[65536];
    std::uint8_t machine[90576];
    std::vector<std::uint8_t> fm_engine;   // N bytes
    std::uint8_t fm_tail[20];
    std::uint8_t psg[52];
    int loads_completed;
};

// Global because the callbacks receive only the stream or block, with no pointer to the machine
// they belong to.
FakeMachine fake;
bool refuse_machine_block = false;

// Gives 1 only when n bytes went out. With n = 0 fwrite returns 0, which equals n, so an empty FM
// engine counts as written.
int write_exact(std::FILE* f, const void* p, std::size_t n) {
    return std::fwrite(p, 1, n, f) == n;
}
// A short read gives 0; this is how a callback reports a file that ends inside its block.
int read_exact(std::FILE* f, void* p, std::size_t n) {
    return std::fread(p, 1, n, f) == n;
}

int fake_write_glue(std::FILE* f) {
    return write_exact(f, fake.glue, sizeof fake.glue);
}
int fake_write_machine(std::FILE* f) {
    return write_exact(f, fake.machine, sizeof fake.machine);
}
int fake_write_fm(std::FILE* f) {
    const std::uint32_t n = static_cast<std::uint32_t>(fake.fm_engine.size());
    // The length is stored low byte first whatever the host's byte order: 300 = 0x012C becomes 2C
    // 01 00 00. fake_read_fm puts it together the same way.
    const std::uint8_t len[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n >> 16),
                                 static_cast<std::uint8_t>(n >> 24)};
    return write_exact(f, len, 4) && write_exact(f, fake.fm_engine.data(), n) &&
           write_exact(f, fake.fm_tail, sizeof fake.fm_tail);
}
int fake_write_psg(std::FILE* f) {
    return write_exact(f, fake.psg, sizeof fake.psg);
}
int fake_read_glue(std::FILE* f) {
    return read_exact(f, fake.glue, sizeof fake.glue);
}
int fake_read_machine(std::FILE* f) {
    return read_exact(f, fake.machine, sizeof fake.machine);
}
// Like a chip that refuses an engine blob it does not like (first byte $EE), after having
// taken part of the block.
int fake_read_fm(std::FILE* f) {
    std::uint8_t len[4];
    if (!read_exact(f, len, 4)) return 0;
    // The top byte is widened to unsigned before its shift: as an int, a value of 0x80 or more
    // shifted by 24 would reach the sign bit.
    const std::uint32_t n =
        len[0] | len[1] << 8 | len[2] << 16 | static_cast<std::uint32_t>(len[3]) << 24;
    // Read into a local vector, so fake.fm_engine changes only once the engine bytes are complete
    // and accepted. The tail after it is read straight into the fake, so a failure there leaves a
    // half-loaded block for the loader to undo.
    std::vector<std::uint8_t> engine(n);
    if (!read_exact(f, engine.data(), n)) return 0;
    if (n > 0 && engine[0] == 0xEE) return 0;
    fake.fm_engine = engine;
    return read_exact(f, fake.fm_tail, sizeof fake.fm_tail);
}
int fake_read_psg(std::FILE* f) {
    return read_exact(f, fake.psg, sizeof fake.psg);
}
// Returning 0 refuses the machine block, with the reason in why. A first byte of $BA lets a
// patched file trigger this.
int fake_check(const std::uint8_t* block, char* why, std::size_t size) {
    if (refuse_machine_block || block[0] == 0xBA) {
        std::snprintf(why, size, "refused by the test");
        return 0;
    }
    return 1;
}
// Counts completed loads: tests expect 1 after a good load and 0 after a refused one.
void fake_after_load() {
    ++fake.loads_completed;
}

// Initialised by position, so the order must follow SaveStateMachine: four writers, four readers
// in the same block order, the RAM, the check, the hook after a load.
const SaveStateMachine fake_machine = {
    fake_write_glue, fake_write_machine, fake_write_fm,   fake_write_psg,
    fake_read_glue,  fake_read_machine,  fake_read_fm,    fake_read_psg,
    fake.ram,        fake_check,         fake_after_load,
};

// Byte i of a block is seed + salt + 7i, modulo 256. The salt differs per block and neighbouring
// bytes differ by 7, so swapped or shifted blocks show up: with seed $10 the glue starts 11 18 1F
// and the RAM 12 19 20.
void fill_fake(std::uint8_t seed, std::size_t fm_bytes) {
    auto fill = [&](std::uint8_t* p, std::size_t n, std::uint8_t salt) {
        for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(seed + salt + i * 7);
    };
    fill(fake.glue, sizeof fake.glue, 1);
    fill(fake.ram, sizeof fake.ram, 2);
    fill(fake.machine, sizeof fake.machine, 3);
    fake.machine[0] = seed;   // never $BA unless a test wants a refusal
    fake.fm_engine.assign(fm_bytes, 0);
    fill(fake.fm_engine.data(), fm_bytes, 4);
    // Keeps the first engine byte under the caller's control: any seed but $EE passes
    // fake_read_fm.
    if (fm_bytes) fake.fm_engine[0] = seed;
    fill(fake.fm_tail, sizeof fake.fm_tail, 5);
    fill(fake.psg, sizeof fake.psg, 6);
}

// The encoded image covers the glue, RAM, machine, FM and PSG blocks, so comparing two snapshots
// compares the whole fake state. loads_completed is not part of it.
std::vector<std::uint8_t> fake_snapshot() {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(savestate_encode(fake_machine, &data, &size));
    std::vector<std::uint8_t> v(data, data + size);
    // savestate_encode hands over a buffer that the caller must free; the vector has its own copy
    // by now.
    std::free(data);
    return v;
}

class SaveState : public testing::Test {
  protected:
    files_test::TempDir dir;
    void SetUp() override {
        // Relative state names resolve against the executable's directory, so pointing that at the
        // temporary directory keeps the tests' files there.
        host_set_exe_dir_from((dir.path + "pelko").c_str());
        refuse_machine_block = false;
        fake.loads_completed = 0;
        sram_tracking = SramTracking{};
    }
    void TearDown() override {
        // The tracking and the executable directory are process-wide; both are reset so that a
        // later test does not inherit them.
        sram_tracking = SramTracking{};
        host_set_exe_dir_from(nullptr);
    }
    // Loads with both streams captured and hands the error text back on request. Googletest allows
    // one capture per stream at a time, so the caller must have none open.
    int quiet_load(const std::string& path, std::string* err = nullptr) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int r = savestate_load_with(fake_machine, path.c_str());
        testing::internal::GetCapturedStdout();
        const std::string e = testing::internal::GetCapturedStderr();
        if (err) *err = e;
        return r;
    }
    int quiet_save(const std::string& path) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int r = savestate_save_with(fake_machine, path.c_str());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return r;
    }
};

TEST_F(SaveState, FileLayout) {
    fill_fake(0x10, 300);
    testing::internal::CaptureStdout();
    ASSERT_EQ(savestate_save_with(fake_machine, "native_save_3.bin"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[SAVE] saved " + dir.file("native_save_3.bin") + "\n");
    const std::string f = files_test::read_file(dir.file("native_save_3.bin"));
    // 156289 = 8 + 93 + 65536 + 90576 + 4 + 20 + 52. The offsets below are the running sums: RAM
    // at 8 + 93 = 101, machine at 65637, FM length at 156213, engine at 156217, then tail and PSG
    // 300 bytes further on.
    ASSERT_EQ(f.size(), 156289u + 300u);
    EXPECT_EQ(std::memcmp(f.data(), "CROWNS2\0", 8), 0);
    EXPECT_EQ(std::memcmp(f.data() + 8, fake.glue, 93), 0);
    EXPECT_EQ(std::memcmp(f.data() + 101, fake.ram, 65536), 0);
    EXPECT_EQ(std::memcmp(f.data() + 65637, fake.machine, 90576), 0);
    const std::uint8_t len[4] = {0x2C, 0x01, 0, 0};   // 300, little-endian
    EXPECT_EQ(std::memcmp(f.data() + 156213, len, 4), 0);
    EXPECT_EQ(std::memcmp(f.data() + 156217, fake.fm_engine.data(), 300), 0);
    EXPECT_EQ(std::memcmp(f.data() + 156517, fake.fm_tail, 20), 0);
    EXPECT_EQ(std::memcmp(f.data() + 156537, fake.psg, 52), 0);

    char name[32];
    savestate_slot_name(7, name, sizeof name);
    EXPECT_STREQ(name, "native_save_7.bin");
}

TEST_F(SaveState, RoundTrip) {
    fill_fake(0x20, 64);
    const std::vector<std::uint8_t> saved = fake_snapshot();
    ASSERT_EQ(quiet_save("slot.bin"), 1);
    // Another seed and a shorter FM engine (10 bytes, not 64): the load has to replace the
    // contents and also bring back the engine's size.
    fill_fake(0x99, 10);
    testing::internal::CaptureStdout();
    ASSERT_EQ(savestate_load_with(fake_machine, "slot.bin"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[LOAD] loaded " + dir.file("slot.bin") + "\n");
    EXPECT_EQ(fake_snapshot(), saved);
    EXPECT_EQ(fake.loads_completed, 1);
}

// An in-game save made shortly before a state load (its delayed write not yet due) reaches
// the file before the state's save RAM replaces it, and is then kept aside as a backup.
TEST_F(SaveState, PendingSaveRamIsWrittenBeforeALoadReplacesIt) {
    // Bytes 4096 to 12287 of the 90576-byte block. Byte 0 stays as fill_fake left it, so
    // fake_check still accepts the state.
    std::uint8_t* save_ram = fake.machine + 4096;   // the save RAM is part of the machine
    constexpr std::size_t save_size = 8192;
    fill_fake(0x20, 16);
    // Three fill values tell the copies apart: $11 is the save RAM inside the state, $33 the file
    // on disk, $44 what the game saves just before the load.
    std::memset(save_ram, 0x11, save_size);
    ASSERT_EQ(quiet_save("slot.bin"), 1);
    const std::string srm = dir.file("pelko.srm");
    files_test::write_file(srm, std::string(save_size, '\x33'));
    const struct {
        const char* name;
        bool seen_by_a_tick;   // the frame tick saw the change (pending) or not yet
    } cases[] = {{"pending", true}, {"not yet seen", false}};
    for (const auto& c : cases) {
        // Puts the disk back to its starting point for each case; a backup left by the first case
        // could otherwise satisfy the second one's check.
        files_test::write_file(srm, std::string(save_size, '\x33'));
        std::remove((srm + ".bak").c_str());
        testing::internal::CaptureStdout();
        sram_load_bytes("/roms/pelko.bin", save_ram, save_size);
        std::memset(save_ram, 0x44, save_size);   // the game saves
        if (c.seen_by_a_tick) {
            // The first tick notices the change, the second comes before the delay is over. The
            // file must still hold $33 afterwards, which shows that the write is really pending
            // when the load begins.
            sram_frame_tick(100);
            sram_frame_tick(110);   // 10 frames later: not yet written
        }
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(files_test::read_file(srm)[0], '\x33') << c.name;
        ASSERT_EQ(quiet_load("slot.bin"), 1) << c.name;
        EXPECT_EQ(save_ram[0], 0x11) << c.name;
        testing::internal::CaptureStdout();
        // The flush writes the state's $11 over the file. The backup then holds $44 rather than
        // $33, which proves that the game's save reached the disk before the load replaced it.
        EXPECT_TRUE(sram_flush()) << c.name;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(files_test::read_file(srm), std::string(save_size, '\x11')) << c.name;
        EXPECT_EQ(files_test::read_file(srm + ".bak"), std::string(save_size, '\x44')) << c.name;
    }
}

TEST_F(SaveState, RefusedFilesLeaveTheRunningStateAsItWas) {
    fill_fake(0x30, 128);
    const std::vector<std::uint8_t> good = fake_snapshot();
    // Offset of the 4-byte FM length, 156213; the engine starts 4 bytes later and the tail 128
    // bytes after that.
    const std::size_t fm_at = 8 + 93 + 65536 + 90576;
    auto cut = [&](std::size_t n) {
        return std::string(good.begin(), good.begin() + static_cast<long>(n));
    };
    // Overwrites bytes in a copy of the good image without changing its length; at plus the number
    // of bytes must stay within the image.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::string s(good.begin(), good.end());
        for (std::size_t i = 0; i < bytes.size(); ++i) s[at + i] = static_cast<char>(bytes[i]);
        return s;
    };
    // Which message is due depends on the magic: fewer than 8 bytes or a different magic gives
    // not_own, and damage after a correct magic gives failed, so cut(8) is already the second
    // kind.
    const std::string not_own =
        "[LOAD] " + dir.file("bad.bin") + " is not an own-backend save (old format?)\n";
    const std::string failed = "[LOAD] failed/truncated " + dir.file("bad.bin") + "\n";
    // The two bad FM lengths sit just past their limits. 01 00 10 00 is 0x100001, one byte over 1
    // MiB. 0x81 is 129 where the file has 128: the engine would swallow a byte of the tail and
    // leave the file one byte short.
    struct Case {
        const char* name;
        std::string file;
        std::string last_line;
    } cases[] = {
        {"empty file", "", not_own},
        {"inside the magic", cut(5), not_own},
        {"another magic", patched(0, {'C', 'R', 'O', 'W', 'N', 'S', '1'}), not_own},
        {"magic only", cut(8), failed},
        {"inside the glue record", cut(50), failed},
        {"inside work RAM", cut(8 + 93 + 30000), failed},
        {"inside the machine block", cut(8 + 93 + 65536 + 45000), failed},
        {"inside the FM length", cut(fm_at + 2), failed},
        {"inside the FM engine state", cut(fm_at + 4 + 60), failed},
        {"inside the FM tail", cut(fm_at + 4 + 128 + 10), failed},
        {"inside the PSG block", cut(good.size() - 20), failed},
        {"one byte short", cut(good.size() - 1), failed},
        {"one byte too many", std::string(good.begin(), good.end()) + "x", failed},
        {"FM length above 1 MiB", patched(fm_at, {0x01, 0x00, 0x10, 0x00}), failed},
        {"FM length larger than the data", patched(fm_at, {0x81, 0x00, 0x00, 0x00}), failed},
        {"machine block refused by its check", patched(8 + 93 + 65536, {0xBA}), failed},
        {"FM block refused after glue, RAM and machine were taken", patched(fm_at + 4, {0xEE}),
         failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files_test::write_file(dir.file("bad.bin"), c.file);
        std::string err;
        EXPECT_EQ(quiet_load("bad.bin", &err), 0);
        // Stops here if the text is too short, since the subtraction on the next line would wrap
        // around and substr would throw. Only the end is compared, so a reason may be printed
        // before the final line.
        ASSERT_GE(err.size(), c.last_line.size()) << err;
        EXPECT_EQ(err.substr(err.size() - c.last_line.size()), c.last_line) << err;
        EXPECT_EQ(fake_snapshot(), good);
        EXPECT_EQ(fake.loads_completed, 0);
    }
    std::string err;
    EXPECT_EQ(quiet_load("missing.bin", &err), 0);
    EXPECT_EQ(err, "[LOAD] empty/missing " + dir.file("missing.bin") + "\n");
    // A folder exists but holds no readable state; it has to be reported like a missing file.
    std::filesystem::create_directory(dir.file("folder.bin"));
    EXPECT_EQ(quiet_load("folder.bin", &err), 0);
    EXPECT_EQ(err, "[LOAD] empty/missing " + dir.file("folder.bin") + "\n");
    EXPECT_EQ(fake_snapshot(), good);
}

TEST_F(SaveState, FailedSaveKeepsThePreviousFile) {
    fill_fake(0x40, 32);
    ASSERT_EQ(quiet_save("slot.bin"), 1);
    const std::string before = files_test::read_file(dir.file("slot.bin"));
    // A different seed, so that even a partly replaced file would no longer equal the earlier
    // contents.
    fill_fake(0x41, 32);
    {
        // The image is 156289 + 32 = 156321 bytes, so the limit strikes part-way through the save.
        // The inner block ends the limit before the files are looked at again.
        host_test::WriteLimit limit(4096);
        EXPECT_EQ(quiet_save("slot.bin"), 0);
    }
    EXPECT_EQ(files_test::read_file(dir.file("slot.bin")), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1);   // no temporary left behind
}

// A FIFO or a link to a device where the state belongs is refused and reported, not
// replaced by a file while "saved" is printed; a link to a file is written through.
TEST_F(SaveState, ASaveNeverReplacesWhatIsNotARegularFile) {
    fill_fake(0x60, 8);
    // Opening a FIFO for writing blocks until a reader appears, and there is none here, so the
    // save must find out what the path is without such an open.
    ASSERT_EQ(mkfifo(dir.file("fifo.bin").c_str(), 0644), 0);
    // Writes to this device succeed and vanish, so without a check of the file type the save would
    // report success with nothing kept.
    std::filesystem::create_symlink("/dev/null", dir.file("null.bin"));
    for (const char* name : {"fifo.bin", "null.bin"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(savestate_save_with(fake_machine, name), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.find("[SAVE] saved"), std::string::npos) << out;
        EXPECT_NE(err.find("[SAVE] failed to open " + dir.file(name)), std::string::npos) << err;
        EXPECT_NE(err.find("not a regular file; not replaced"), std::string::npos) << err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.bin")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("null.bin")));
    // The target is relative to the link's own folder and does not exist yet: the save has to
    // create real.bin and leave the link in place.
    std::filesystem::create_symlink("real.bin", dir.file("link.bin"));
    ASSERT_EQ(quiet_save("link.bin"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.bin")));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("real.bin")));
}

TEST_F(SaveState, AbsolutePathsAreUsedUnchanged) {
    fill_fake(0x50, 8);
    files_test::TempDir other;
    ASSERT_EQ(quiet_save(other.file("abs.bin")), 1);
    EXPECT_TRUE(files_test::file_exists(other.file("abs.bin")));
    // Joining the absolute path to the executable's directory would have put the file here.
    EXPECT_FALSE(files_test::file_exists(dir.file(other.file("abs.bin"))));
}

// ---- The real machine ----------------------------------------------------------------------

// The machine's blocks without the fiber restart (there is no game fiber in this test).
SaveStateMachine machine_without_fiber() {
    // A copy of the table, so replacing the hook leaves savestate_machine as it is for other
    // users.
    SaveStateMachine m = savestate_machine;
    m.after_load = audio_queue_clear;
    return m;
}

// Changes the CPU, glue, work RAM, VRAM, Z80 and FM state as a function of the seed, so two seeds
// give two distinguishable machines. It overwrites chosen values and is not a reset.
void perturb_machine(std::uint8_t seed) {
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x01010101u * (seed + i);
    m68k.a[7] = 0x00FFFE00u - seed;
    m68k.usp = 0x1000u + seed;
    // Supervisor mode with interrupt mask 7; the seed reaches only the five condition flags in the
    // low bits.
    m68k.sr = 0x2700 | (seed & 0x1F);
    glue.cycle_acc = 1000u + seed;
    glue.frame_counter = 77u + seed;
    for (std::size_t i = 0; i < m68k_work_ram_size; ++i)
        m68k_work_ram[i] = static_cast<std::uint8_t>(i * 3 + seed);
    for (std::size_t i = 0; i < sizeof machine.vdp.vram; i += 97)
        machine.vdp.vram[i] = static_cast<std::uint8_t>(seed + i);
    machine.bus.z80_ram[5] = seed;
    machine.z80_cycle_carry = seed % 7;
    // Port 0 selects the register and port 1 writes its value, so the order matters. Clocking the
    // chip afterwards lets its internal state move on from the write.
    fm_write(0, 0x28);
    fm_write(1, static_cast<std::uint8_t>(0xF0 | (seed & 3)));
    fm_clock(5000);
}

TEST_F(SaveState, RealMachineRoundTripKeepsTheStateHash) {
    machine_reset();
    perturb_machine(3);
    const std::uint64_t before = state_hash(nullptr);
    const SaveStateMachine m = machine_without_fiber();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(savestate_save_with(m, "real.bin"), 1);
    perturb_machine(9);
    // Guards the final comparison: if the second perturbation did not alter the hash, the test
    // would pass even with a load that did nothing.
    ASSERT_NE(state_hash(nullptr), before);
    ASSERT_EQ(savestate_load_with(m, "real.bin"), 1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(state_hash(nullptr), before);
    EXPECT_EQ(files_test::read_file(dir.file("real.bin")).substr(0, 8),
              std::string("CROWNS2\0", 8));
}

TEST_F(SaveState, RealMachineRefusesAnotherCartridgesSaveRamWindow) {
    machine_reset();
    // The window belongs to the saved state: this one spans 16 KiB, the one set after the reset
    // ends at 0x2003FF, so the loader has a mismatch to detect.
    sysbus_sram_set_range(sysbus_main, 0x200000, 0x203FFF);
    perturb_machine(4);
    const SaveStateMachine m = machine_without_fiber();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(savestate_save_with(m, "window.bin"), 1);
    machine_reset();
    sysbus_sram_set_range(sysbus_main, 0x200001, 0x2003FF);   // another, smaller window
    perturb_machine(5);
    // Taken after the new window and the new seed are in place, so it describes the machine that
    // the refused load must preserve.
    const std::uint64_t before = state_hash(nullptr);
    EXPECT_EQ(savestate_load_with(m, "window.bin"), 0);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is not this cartridge's"), std::string::npos) << err;
    EXPECT_EQ(state_hash(nullptr), before);
}

TEST(SaveStateResume, FollowsTheGameDescription) {
    // Static so that it outlives the call: game_spec_set keeps the pointer, and the change to spec
    // further down takes effect without setting it again.
    static GameSpec spec{};
    spec.default_resume_addr = 0x003AE2;
    spec.resume_addr_for_mode = [](std::uint8_t mode) -> std::uint32_t {
        return mode == 4 ? 0x00317C : (mode == 16 ? 0x00472A : 0);
    };
    game_spec_set(&spec);
    EXPECT_EQ(savestate_resume_addr(4), 0x00317Cu);
    EXPECT_EQ(savestate_resume_addr(16), 0x00472Au);
    EXPECT_EQ(savestate_resume_addr(0x18), 0x003AE2u);   // the rule gives 0: the default
    // With no rule at all, mode 4 gets the default address too instead of 0x00317C.
    spec.resume_addr_for_mode = nullptr;
    EXPECT_EQ(savestate_resume_addr(4), 0x003AE2u);
    // Takes the description out again, so later tests do not run with this one's addresses.
    game_spec_set(nullptr);
}

}   // namespace

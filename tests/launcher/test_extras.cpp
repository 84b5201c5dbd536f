// Setup jobs, firmware choice, disc identity and the patched ROM writer against a fake
// host descriptor whose callbacks record their calls.
#include "launcher_extras.h"
#include "launcher_model.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the fake host's callbacks do; reset by each test.
struct FakeHost {
    std::string output;   // the job's output path
    std::string message;
    int result = 1;
    std::vector<std::string> inputs;   // job inputs in call order
    int rebuild_calls = 0;
    float progress_value = -2;   // reported when > -2
    std::string progress_text;
    // Firmware verdicts by path ("" for the free firmware).
    int verify_result = 1;
    BiosCheck check{};
    std::vector<std::string> verified;
    std::vector<std::pair<std::string, std::string>> memo_calls;
    int toolchain_present = 0;
};
FakeHost host;
std::atomic<int> release{1};        // the job callback waits until this is set
std::atomic<int> rebuild_gate{1};   // the same for the second callback

int run_job(const char* input, char* output, std::size_t output_size, char* message,
            std::size_t message_size, LauncherProgressFn progress, void* context) {
    host.inputs.push_back(input);
    if (host.progress_value > -2)
        progress(context, host.progress_value, host.progress_text.c_str());
    while (!release.load()) usleep(1000);
    std::snprintf(output, output_size, "%s", host.output.c_str());
    std::snprintf(message, message_size, "%s", host.message.c_str());
    return host.result;
}

int rebuild(const char* input, char* output, std::size_t output_size, char* message,
            std::size_t message_size, LauncherProgressFn progress, void* context) {
    ++host.rebuild_calls;
    while (!rebuild_gate.load()) usleep(1000);
    std::snprintf(output, output_size, "%s", "/tmp/kestrel_build/game");
    (void)input, (void)message, (void)message_size, (void)progress, (void)context;
    return 1;
}

int verify(const char* path, BiosCheck* out) {
    host.verified.push_back(path);
    *out = host.check;
    return host.verify_result;
}

void paths_changed(void*, const char* rom, const char* bios) {
    host.memo_calls.emplace_back(rom, bios);
}

int toolchain_present() {
    return host.toolchain_present;
}

struct ExtrasFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSettings settings{};
    LauncherGameDesc desc{};
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();
    fs::path old_cwd;

    void SetUp() override {
        host = FakeHost{};
        release = 1;
        rebuild_gate = 1;
        old_cwd = fs::current_path();
        fs::current_path(dir);   // the memo files go to the working directory
        desc.title = "Test Game";
        desc.region = "PAL";
        desc.system_name = "ORRIVOX";
        desc.system_id = "orx";
        desc.players = 2;
        desc.media_label = "disc";
        desc.build_ops_present = 1;
        desc.prepare_progress_cb = run_job;
        desc.paths_changed_cb = paths_changed;
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        // The memo files also go beside the executable.
        char exe[260];
        platform_exe_dir(exe, sizeof exe);
        for (const char* name : {"rom.cfg", "disc.cfg", "bios.cfg"})
            fs::remove(fs::path(exe) / name);
    }
    std::string file(const char* name, const std::string& bytes = "data") {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    void init(const std::string& rom = "") { model_init(m.get(), &settings, &desc, rom.c_str()); }
    // Polls as the wizard's frame does until the job has been taken.
    void finish_job() {
        for (int i = 0; i < 5000 && m->job_busy; ++i) {
            job_poll(m.get());
            usleep(1000);
        }
        ASSERT_FALSE(m->job_busy) << "the job never finished";
    }
};

// ---- Setup jobs ----------------------------------------------------------------------------

TEST_F(ExtrasFixture, RebuildReportsProgressFromTheJobThreadAndMarksTheBuildReady) {
    desc.rebuild_cb = run_job;
    init(file("game.cue"));
    release = 0;
    host.progress_value = 0.25f;
    host.progress_text = "Compiling 3/12";
    host.output = (dir / "out" / "game").string();
    job_start_rebuild(m.get());
    ASSERT_TRUE(m->job_busy);
    EXPECT_STREQ(m->status_text, "Building game…");
    for (int i = 0; i < 5000 && m->job_fraction < 0; ++i) {
        job_poll(m.get());
        usleep(1000);
    }
    EXPECT_FLOAT_EQ(m->job_fraction, 0.25f);
    EXPECT_STREQ(m->status_text, "Compiling 3/12");
    EXPECT_TRUE(m->job_busy);
    job_start_disc_prepare(m.get(), m->rom_path);
    EXPECT_EQ(host.inputs.size(), 1u) << "a second start while busy runs no callback";
    release = 1;
    finish_job();
    EXPECT_EQ(m->build_ready, 1);
    EXPECT_EQ(host.output, m->built_path);
    EXPECT_STREQ(m->status_text, "Build complete.");
    EXPECT_EQ(m->error_text[0], '\0');
    EXPECT_FLOAT_EQ(m->job_fraction, -1.0f);
    EXPECT_EQ(m->result, loop_running);
}

TEST_F(ExtrasFixture, FinishedJobsActOnTheirResult) {
    struct Case {
        const char* name;
        bool rebuild_kind;
        int result;
        const char* output;
        const char* message;
        int restart;
        const char* status;
        const char* error;
        int build_ready;
        int loop_result;
    } cases[] = {
        {"rebuild with empty output fails", true, 1, "", "", 0, "", "Rebuild failed.", 0, 0},
        {"rebuild failure shows the host message", true, 0, "x", "cc: error", 0, "", "cc: error", 0,
         0},
        {"restart after a build", true, 1, "/tmp/b/game", "", 1, "Build complete — restarting…", "",
         1, 3},
        {"prepare failure", false, 0, "", "", 0, "", "Disc prepare failed.", 0, 0},
        {"prepare never restarts", false, 1, "@", "", 1, "Disc ready.", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desc.rebuild_cb = c.rebuild_kind ? run_job : nullptr;
        desc.restart_after_build = c.restart;
        init(file("game.cue"));
        host.result = c.result;
        host.output = std::strcmp(c.output, "@") == 0 ? file("prepared.cue") : c.output;
        host.message = c.message;
        if (c.rebuild_kind)
            job_start_rebuild(m.get());
        else
            job_start_disc_prepare(m.get(), m->rom_path);
        finish_job();
        EXPECT_STREQ(m->status_text, c.status);
        EXPECT_STREQ(m->error_text, c.error);
        EXPECT_EQ(m->build_ready, c.build_ready);
        EXPECT_EQ(m->result, c.loop_result);
    }
}

TEST_F(ExtrasFixture, PrepareChainsARebuildAndAdoptsThePreparedImage) {
    desc.auto_rebuild = 1;
    desc.rebuild_cb = rebuild;
    desc.prepare_done_text = "Image prepared.";
    const std::string prepared = file("prepared.cue");
    init(file("raw.cue"));
    host.output = prepared;
    job_start_disc_prepare(m.get(), m->rom_path);
    EXPECT_STREQ(m->status_text, "Preparing disc image…");
    rebuild_gate = 0;
    for (int i = 0; i < 5000 && prepared != m->rom_path; ++i) {
        job_poll(m.get());
        usleep(1000);
    }
    // The prepare's end adopted its output and started the rebuild at once.
    EXPECT_TRUE(m->job_busy);
    EXPECT_STREQ(m->status_text, "Building game…");
    EXPECT_STREQ(m->rom_path, prepared.c_str());
    rebuild_gate = 1;
    finish_job();
    EXPECT_EQ(host.rebuild_calls, 1);
    EXPECT_STREQ(m->built_path, "/tmp/kestrel_build/game");
    EXPECT_STREQ(m->status_text, "Build complete.");

    // Without a rebuild callback the prepare ends the job with the host's text.
    desc.rebuild_cb = nullptr;
    init(file("raw.cue"));
    job_start_disc_prepare(m.get(), m->rom_path);
    finish_job();
    EXPECT_STREQ(m->status_text, "Image prepared.");
    EXPECT_EQ(m->build_ready, 1);
}

TEST_F(ExtrasFixture, MissingCallbacksFailThroughTheNormalPath) {
    init(file("game.cue"));
    job_start_rebuild(m.get());   // started by the poll's chain only; no callback here
    finish_job();
    EXPECT_STREQ(m->error_text, "No rebuild callback.");

    desc.prepare_progress_cb = nullptr;
    init(file("game.cue"));
    job_start_disc_prepare(m.get(), m->rom_path);
    EXPECT_FALSE(m->job_busy) << "no prepare callback: nothing starts";

    // FMV optimisation with no ROM path only says so and drops the request.
    desc.fmv_optimize_cb = run_job;
    init();
    job_request_fmv_optimize(m.get());
    EXPECT_EQ(m->fmv_optimize_request, 1);
    job_start_fmv_optimize(m.get());
    EXPECT_FALSE(m->job_busy);
    EXPECT_EQ(m->fmv_optimize_request, 0);
    EXPECT_STREQ(m->error_text, "Select a disc image before optimizing FMV.");
}

TEST_F(ExtrasFixture, ProgressBelowZeroKeepsTheSpinnerAndAnEmptyTextKeepsTheStatus) {
    init(file("game.cue"));
    release = 0;
    host.progress_value = -0.5f;
    host.progress_text = "";
    job_start_disc_prepare(m.get(), m->rom_path);
    for (int i = 0; i < 200; ++i) {
        job_poll(m.get());
        usleep(500);
    }
    EXPECT_FLOAT_EQ(m->job_fraction, -1.0f);
    EXPECT_STREQ(m->status_text, "Preparing disc image…");
    EXPECT_GT(m->job_spinner, 0.0f);
    release = 1;
    finish_job();
}

TEST_F(ExtrasFixture, ToolchainAlreadyPresentMovesOnWithoutAJob) {
    desc.toolchain_used = 1;
    desc.toolchain_present_cb = toolchain_present;
    host.toolchain_present = 0;
    init();
    EXPECT_EQ(m->setup_open, 1) << "no disc chosen opens the wizard";
    EXPECT_EQ(m->setup_step, 0) << "a missing toolchain starts on its page";
    host.toolchain_present = 1;
    job_start_toolchain(m.get());
    EXPECT_FALSE(m->job_busy);
    EXPECT_EQ(m->setup_step, 1);
    EXPECT_STREQ(m->status_text, "Using existing portable toolchain.");

    // Not present, no installer: the error line says so.
    host.toolchain_present = 0;
    init();
    job_start_toolchain(m.get());
    EXPECT_STREQ(m->error_text, "Toolchain install is not available in this build.");
    EXPECT_TRUE(toolchain_can_continue(m.get()));
    m->toolchain_auto_download = 0;
    EXPECT_FALSE(toolchain_can_continue(m.get())) << "without download a zip is needed";
    model_set_toolchain_zip(m.get(), "/tmp/tools.zip");
    EXPECT_TRUE(toolchain_can_continue(m.get()));
}

TEST_F(ExtrasFixture, PathMemoFilesFollowTheChoices) {
    struct Join {
        const char* directory;
        const char* expected;
    } joins[] = {{"sub\\", "sub\\rom.cfg"}, {"sub/", "sub/rom.cfg"}, {"sub", "sub/rom.cfg"}};
    fs::create_directory(dir / "sub");
    for (const Join& j : joins) {
        SCOPED_TRACE(j.directory);
        path_memo_write(j.directory, "rom.cfg", "/games/a.cue");
        std::ifstream in(dir / j.expected);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "/games/a.cue");
        fs::remove(dir / j.expected);
    }
    // A ROM writes rom.cfg and disc.cfg; with none both are removed; bios.cfg only with
    // firmware.
    desc.uses_bios = 1;
    init(file("game.cue"));
    path_memo_write_all(m.get());
    EXPECT_TRUE(fs::exists(dir / "rom.cfg"));
    EXPECT_TRUE(fs::exists(dir / "disc.cfg"));
    EXPECT_FALSE(fs::exists(dir / "bios.cfg"));
    ASSERT_FALSE(host.memo_calls.empty());
    EXPECT_EQ(host.memo_calls.back().first, m->rom_path);
    EXPECT_EQ(host.memo_calls.back().second, "");
    model_set_rom(m.get(), "");
    path_memo_write_all(m.get());
    EXPECT_FALSE(fs::exists(dir / "rom.cfg"));
    EXPECT_FALSE(fs::exists(dir / "disc.cfg"));
    char exe[260];
    platform_exe_dir(exe, sizeof exe);
    EXPECT_FALSE(fs::exists(fs::path(exe) / "rom.cfg"));
}

// A memo is replaced whole, as the other launcher files are, never emptied and rewritten in
// place: a file that shares the old memo's data (a hard link) keeps the old text, the new
// memo holds the whole new one, a failed write keeps the old memo, and no temporary file is
// left beside it.
TEST_F(ExtrasFixture, APathMemoIsReplacedWholeNotRewrittenInPlace) {
    std::ofstream(dir / "rom.cfg") << "/games/old.cue\n";
    fs::create_hard_link(dir / "rom.cfg", dir / "kept.cfg");
    path_memo_write("", "rom.cfg", "/games/new.cue");
    auto text = [&](const char* name) { return files_test::read_file(dir / name); };
    EXPECT_EQ(text("rom.cfg"), "/games/new.cue\n");
    EXPECT_EQ(text("kept.cfg"), "/games/old.cue\n") << "the memo was rewritten in place";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // A write that fails part way (here the file-size limit) leaves the old memo, not the
    // first bytes of the new path.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 24;
    setrlimit(RLIMIT_FSIZE, &limited);
    path_memo_write("", "rom.cfg", ("/games/" + std::string(40, 'n') + ".cue").c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(text("rom.cfg"), "/games/new.cue\n") << "a failed write lost the memo";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A path that the memo's one line cannot hold (a line feed inside) leaves no memo, rather
// than one read back as another path, and says so; the old memo named another ROM.
TEST_F(ExtrasFixture, APathMemoIsNeverReadBackAsAnotherPath) {
    std::ofstream(dir / "rom.cfg") << "/games/old.cue\n";
    testing::internal::CaptureStderr();
    path_memo_write("", "rom.cfg", "/games/nl\nname.cue");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir / "rom.cfg"));
    EXPECT_NE(err.find("rom.cfg: not written, the path cannot be kept on one line: it holds a "
                       "line feed"),
              std::string::npos)
        << err;
}

TEST_F(ExtrasFixture, ThisHostStartsNothing) {
    // The Corvane host: no callbacks, no build operations, no firmware, a cartridge.
    LauncherGameDesc corvane{};
    corvane.title = "Pelko the Burrower";
    corvane.system_name = "TAVO CORVANE";
    corvane.system_id = "corvane";
    corvane.media_label = "ROM";
    model_init(m.get(), &settings, &corvane, file("pelko.bin").c_str());
    EXPECT_EQ(m->setup_open, 0);
    EXPECT_EQ(m->bios_ok, 1);
    EXPECT_FALSE(bios_needs_rebuild(m.get()));
    EXPECT_EQ(m->disc_identity.verdict, disc_verdict_not_recognised)
        << "no disc identity for a cartridge";
    job_start_disc_prepare(m.get(), m->rom_path);
    job_start_fmv_optimize(m.get());
    EXPECT_FALSE(m->job_busy);
    EXPECT_FALSE(fs::exists(dir / "rom.cfg"));
}

// ---- Firmware ------------------------------------------------------------------------------

struct FirmwareFixture : ExtrasFixture {
    void SetUp() override {
        ExtrasFixture::SetUp();
        desc.uses_bios = 1;
        desc.bios_verify_cb = verify;
        desc.auto_rebuild = 1;
        desc.rebuild_cb = run_job;
        host.check.usable = 1;
    }
};

TEST_F(FirmwareFixture, SelectingAnImage) {
    const std::string retail = file("retail.bin");
    // Another file where letter case counts, as on this file system.
    const std::string upper = file("RETAIL.BIN");
    struct Case {
        const char* name;
        const char* start;    // bios_path before
        std::string choice;   // the chosen file
        int verify_result, usable, needs_build;
        std::string path_after;
        int switch_open;
    } cases[] = {
        {"usable image is taken", "", retail, 1, 1, 0, retail, 0},
        {"same file again does nothing", retail.c_str(), retail, 1, 0, 1, retail, 0},
        {"a file named in other case is another file", retail.c_str(), upper, 1, 1, 0, upper, 0},
        {"free firmware again does nothing", "", "", 1, 0, 0, "", 0},
        {"needs a build: switch offered", "", retail, 1, 1, 1, "", 1},
        {"failed check counts as missing from the build", "", retail, 0, 0, 0, "", 1},
        {"unusable without a build need is refused", "", retail, 1, 0, 0, "", 0},
        {"free firmware when usable", retail.c_str(), "", 1, 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", c.start);
        host.check = BiosCheck{1, 0, "", 0};
        host.verify_result = 1;
        init(file("game.cue"));
        host.verified.clear();
        host.verify_result = c.verify_result;
        host.check = BiosCheck{c.usable, 0, "", c.needs_build};
        bios_select_file(m.get(), c.choice.c_str());
        EXPECT_EQ(c.path_after, m->settings.bios_path);
        EXPECT_EQ(m->bios_switch_open, c.switch_open);
        if (std::strcmp(c.name, "same file again does nothing") == 0 ||
            std::strcmp(c.name, "free firmware again does nothing") == 0) {
            EXPECT_TRUE(host.verified.empty());
        }
        if (c.switch_open) {
            EXPECT_EQ(retail, m->bios_pending);
            EXPECT_NE(m->bios_message[0], '\0');
        }
    }
    // Without a callback a file that opens is verified; one that does not is not.
    desc.bios_verify_cb = nullptr;
    settings.bios_path[0] = '\0';
    init();
    bios_select_file(m.get(), (dir / "missing.bin").c_str());
    EXPECT_EQ(m->bios_ok, 0);
    EXPECT_STREQ(m->bios_message, "BIOS file not found.");
    bios_select_file(m.get(), retail.c_str());
    EXPECT_EQ(m->bios_ok, 1);
}

// The handheld has no free firmware: with no image chosen it says what it needs instead of
// "Using OpenBIOS.", and nothing counts as verified; the disc family keeps its free line.
TEST_F(FirmwareFixture, TheHandheldSaysWhatFirmwareItNeeds) {
    const std::string needed =
        "A Lumo Pocket Plus BIOS dump (lpx_bios.bin) is required: select yours with Browse BIOS.";
    const struct {
        const char* name;
        const char* system_name;
        bool with_check;
        int usable;
        bool ok;
        std::string message;
    } cases[] = {
        {"handheld, no check", "LUMO POCKET PLUS", false, 0, false, needed},
        {"handheld, the host finds none", "LUMO POCKET PLUS", true, 0, false, needed},
        {"handheld, the host has its own", "LUMO POCKET PLUS", true, 1, true, ""},
        {"disc family, no check", "ORRIVOX", false, 0, true, "Using OpenBIOS."},
        {"disc family, free firmware usable", "ORRIVOX", true, 1, true, "Using OpenBIOS."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desc.system_name = c.system_name;
        desc.system_id = std::strcmp(c.system_name, "ORRIVOX") == 0 ? "orx" : "lpx";
        desc.bios_verify_cb = c.with_check ? verify : nullptr;
        host.check = BiosCheck{c.usable, 0, "", 0};
        host.verify_result = 1;
        settings.bios_path[0] = '\0';
        init(file("game.bin"));
        EXPECT_EQ(m->bios_ok, c.ok ? 1 : 0);
        EXPECT_EQ(m->bios_message, c.message);
        EXPECT_EQ(m->bios_warn, c.message == needed ? 1 : 0) << "the need in the warning colour";
        if (!c.ok) {
            EXPECT_FALSE(model_can_play(m.get()));
        }
    }
}

// The chosen path is stored in a full form that names the file the user chose: the working
// directory in front of a relative path and "." dropped, but ".." kept as given, since
// folding "linkdir/.." away as text names another file when linkdir is a link to a folder
// elsewhere, and accepts a path through a folder that does not exist. Links stay as chosen;
// a full form past 259 characters keeps the text as given.
TEST_F(FirmwareFixture, AChosenPathIsStoredInItsFullForm) {
    desc.bios_verify_cb = nullptr;
    const std::string retail = file("retail.bin");
    fs::create_directory(dir / "sub");
    fs::create_symlink(retail, dir / "link.bin");
    fs::create_directories(dir / "elsewhere" / "inner");
    file("elsewhere/fw.bin", "chosen");
    file("fw.bin", "another file");
    fs::create_directory_symlink(dir / "elsewhere" / "inner", dir / "linkdir");
    const std::string cwd = fs::current_path().string();
    const std::string long_name = std::string(260, 'a') + ".bin";
    const std::string through_missing = cwd + "/nonexistent/../retail.bin";
    const struct {
        std::string choice, stored;
        int verified;   // the file opens
    } cases[] = {
        {"missing.bin", cwd + "/missing.bin", 0},
        {"sub/../retail.bin", cwd + "/sub/../retail.bin", 1},
        {"./sub/./missing.bin", cwd + "/sub/missing.bin", 0},
        {"link.bin", cwd + "/link.bin", 1},
        {"linkdir/../fw.bin", cwd + "/linkdir/../fw.bin", 1},
        {through_missing, through_missing, 0},
        {long_name, long_name, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        settings.bios_path[0] = '\0';
        init();
        bios_select_file(m.get(), c.choice.c_str());
        EXPECT_EQ(c.stored, m->settings.bios_path);
        EXPECT_EQ(m->bios_ok, c.verified);
    }
    // The stored link path opens the file the user chose, not the one beside the link.
    settings.bios_path[0] = '\0';
    init();
    bios_select_file(m.get(), "linkdir/../fw.bin");
    std::ifstream chosen(m->settings.bios_path);
    std::string bytes;
    std::getline(chosen, bytes);
    EXPECT_EQ(bytes, "chosen");
}

// A path longer than the settings hold is refused with a message and the old one stays: cut
// to 511 bytes it could name another existing file, which would be verified and remembered.
TEST_F(FirmwareFixture, AnOverLongPathIsRefusedAndTheOldOneKept) {
    desc.bios_verify_cb = nullptr;
    const std::string old_bios = file("old.bin");
    // An existing file whose path has exactly 511 bytes.
    const fs::path folder = dir / std::string(200, 'a') / std::string(200, 'b');
    fs::create_directories(folder);
    const std::size_t name_length = 511 - folder.string().size() - 1;
    ASSERT_GE(name_length, 5u);
    ASSERT_LE(name_length, 255u);
    const std::string fits = (folder / (std::string(name_length - 4, 'f') + ".bin")).string();
    std::ofstream(fits) << "data";
    ASSERT_EQ(fits.size(), 511u);
    const struct {
        std::string choice;
        const char* refusal;   // null: taken
    } cases[] = {
        {fits, nullptr},
        {fits + "x", "BIOS path too long (512 bytes, at most 511)"},
        {fits + std::string(89, 'x'), "BIOS path too long (600 bytes, at most 511)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.size());
        std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", old_bios.c_str());
        fs::remove(dir / "bios.cfg");
        init();
        testing::internal::CaptureStderr();
        bios_select_file(m.get(), c.choice.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.refusal) {
            EXPECT_EQ(c.choice, m->settings.bios_path);
            EXPECT_EQ(m->bios_ok, 1);
            continue;
        }
        EXPECT_EQ(old_bios, m->settings.bios_path);
        EXPECT_STREQ(m->bios_message, c.refusal);
        EXPECT_EQ(err.find(std::string("[launcher] ") + c.refusal + "; not used: "), 0u) << err;
        std::ifstream memo(dir / "bios.cfg");
        std::string remembered;
        std::getline(memo, remembered);
        EXPECT_NE(remembered, fits) << "the cut path was remembered";
    }
}

// A firmware path that fills the whole field of the host's settings (no terminator) was
// longer than the field holds: at start it is refused with a message, not cut to 511 bytes
// and verified; the message stands in place of the verdict.
TEST_F(FirmwareFixture, AHostPathFillingItsFieldIsRefusedAtStart) {
    std::memset(settings.bios_path, 'b', sizeof settings.bios_path);
    testing::internal::CaptureStderr();
    init();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_STREQ(m->bios_message, "BIOS path too long (512 bytes or more, at most 511)");
    for (const std::string& p : host.verified) EXPECT_EQ(p, "") << "a cut path was verified";
    EXPECT_EQ(err.find("[launcher] BIOS path too long (512 bytes or more, at most 511); not used: "
                       "bbbb"),
              0u)
        << err;
    // A path that fits is taken as it stands.
    const std::string fw = file("fw.bin");
    std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", fw.c_str());
    init();
    EXPECT_EQ(fw, m->settings.bios_path);
    EXPECT_STREQ(m->bios_message, "");
}

TEST_F(FirmwareFixture, ASwitchIsCommittedByABuildAndRevertedByAFailure) {
    const std::string old_bios = file("old.bin"), retail = file("retail.bin");
    for (int succeed = 1; succeed >= 0; --succeed) {
        SCOPED_TRACE(succeed ? "build succeeds" : "prepare fails");
        std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", old_bios.c_str());
        host.check = BiosCheck{1, 0, "", 0};
        init(file("game.cue"));
        host.check = BiosCheck{1, 0, "", 1};
        bios_select_file(m.get(), retail.c_str());
        ASSERT_EQ(m->bios_switch_open, 1);
        host.result = succeed;
        host.output = succeed ? file("prepared.cue") : "";
        bios_switch_accept(m.get());
        EXPECT_EQ(m->bios_switch_open, 0);
        EXPECT_TRUE(m->job_busy);
        EXPECT_EQ(retail, m->settings.bios_path) << "the new path is in use while the job runs";
        EXPECT_EQ(m->bios_switch_pending, 1);
        finish_job();                    // prepare
        if (m->job_busy) finish_job();   // the chained rebuild
        EXPECT_EQ(m->bios_switch_pending, 0);
        EXPECT_EQ(m->bios_previous[0], '\0');
        EXPECT_EQ(m->bios_pending[0], '\0');
        EXPECT_EQ(succeed ? retail : old_bios, m->settings.bios_path);
        std::ifstream in(dir / "bios.cfg");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, m->settings.bios_path);
    }
}

TEST_F(FirmwareFixture, PlayTestAndRegenerateWithoutMeans) {
    const std::string retail = file("retail.bin");
    std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", retail.c_str());
    host.check = BiosCheck{1, 0, "", 1};
    init(file("game.cue"));
    EXPECT_TRUE(bios_needs_rebuild(m.get()));
    m->disc_identity.verdict = disc_verdict_failed;
    EXPECT_FALSE(bios_needs_rebuild(m.get())) << "a failed disc does not show the modal";
    m->disc_identity.verdict = disc_verdict_verified;
    desc.uses_bios = 0;
    init(file("game.cue"));
    EXPECT_FALSE(bios_needs_rebuild(m.get()));
    EXPECT_EQ(m->bios_ok, 1);

    // A switch whose rebuild cannot run (no prepare callback) is reverted at once and the
    // wizard opens on the firmware page.
    desc.uses_bios = 1;
    desc.prepare_progress_cb = nullptr;
    settings.bios_path[0] = '\0';
    host.check = BiosCheck{1, 0, "", 0};
    init(file("game.cue"));
    host.check = BiosCheck{1, 0, "", 1};
    bios_select_file(m.get(), retail.c_str());
    bios_switch_accept(m.get());
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_EQ(m->bios_switch_pending, 0);
    EXPECT_EQ(m->setup_open, 1);
    EXPECT_EQ(m->setup_step, 1);
}

// ---- Disc identity -------------------------------------------------------------------------

TEST(SystemFamily, NamesByWord) {
    struct Case {
        const char* name;
        int family;
    } cases[] = {{"orrivox", 1},
                 {"The OrX console", 1},
                 {"Lumo Pocket Plus", 2},
                 {"LUMO POCKET", 0},
                 {"super quenta", 3},
                 {"SKVS", 3},
                 {"TAVO CORVANE", 0},
                 {"", 0},
                 {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(system_family(c.name), c.family);
    }
}

int identity_fails(const char*, DiscIdentity* out) {
    std::snprintf(out->serial, sizeof out->serial, "SHOULD-NOT");
    return 0;
}

int identity_full(const char*, DiscIdentity* out) {
    std::memset(out, 'A', sizeof *out);   // unterminated texts are cut to their limits
    out->verdict = disc_verdict_verified_with_warnings;
    out->tracks_ok = 0;
    out->track_count = 3;
    return 1;
}

TEST_F(ExtrasFixture, DiscIdentityFallsBackAndCutsHostTexts) {
    desc.disc_identity_cb = identity_fails;
    init(file("game.cue"));
    EXPECT_STREQ(m->disc_identity.serial, "ORXX-00000");
    EXPECT_STREQ(m->disc_identity.region, "PAL");
    EXPECT_EQ(m->disc_identity.verdict, disc_verdict_verified);
    EXPECT_EQ(m->disc_identity.iso_ok, 1);
    desc.region = "";
    init(file("game.cue"));
    EXPECT_STREQ(m->disc_identity.region, "NTSC-U");
    init();
    EXPECT_EQ(m->disc_identity.verdict, disc_verdict_not_recognised);
    EXPECT_EQ(m->disc_identity.serial[0], '\0');
    EXPECT_FALSE(setup_can_finish(m.get()));

    desc.disc_identity_cb = identity_full;
    init(file("game.cue"));
    EXPECT_EQ(std::strlen(m->disc_identity.serial), 15u);
    EXPECT_EQ(std::strlen(m->disc_identity.region), 7u);
    EXPECT_EQ(std::strlen(m->disc_identity.digest), 64u);
    EXPECT_EQ(std::strlen(m->disc_identity.note), 159u);
    EXPECT_EQ(m->disc_identity.verdict, disc_verdict_verified_with_warnings);
    EXPECT_TRUE(model_can_play(m.get())) << "verified with warnings may play";
    EXPECT_TRUE(setup_can_finish(m.get())) << "and may be continued to, tracks missing or not";
}

// One rule decides PLAY and the wizard's "Continue to launcher": every disc that PLAY plays
// can be continued to, and no other (with no firmware, build or job in the way).
TEST_F(ExtrasFixture, TheWizardAndPlayAgreeOnEveryDisc) {
    init(file("game.cue"));
    // 4 and -1 are no verdict a host names: the record may hold them, and they read as not
    // recognised.
    for (DiscVerdict verdict :
         {disc_verdict_not_recognised, disc_verdict_verified, disc_verdict_verified_with_warnings,
          disc_verdict_failed, static_cast<DiscVerdict>(4), static_cast<DiscVerdict>(-1)}) {
        for (int tracks_ok : {0, 1}) {
            for (int track_count : {0, 2}) {
                m->disc_identity.verdict = verdict;
                m->disc_identity.tracks_ok = tracks_ok;
                m->disc_identity.track_count = track_count;
                const bool plays = verdict == disc_verdict_verified ||
                                   verdict == disc_verdict_verified_with_warnings;
                EXPECT_EQ(model_can_play(m.get()), plays) << verdict << tracks_ok << track_count;
                EXPECT_EQ(setup_can_finish(m.get()), plays) << verdict << tracks_ok << track_count;
                EXPECT_EQ(setup_media_row_ok(m.get()), plays)
                    << verdict << tracks_ok << track_count;
            }
        }
    }
}

// The wizard's media row says "OK" exactly when the disc verdict lets Continue finish:
// verified, or verified with warnings; never for a failed or unrecognised verdict.
TEST_F(ExtrasFixture, TheWizardMediaRowJudgesTheVerdictAsContinueDoes) {
    init(file("game.cue"));
    ASSERT_TRUE(setup_media_usable(m.get()));
    const struct {
        DiscVerdict verdict;
        bool ok;
    } cases[] = {
        {disc_verdict_not_recognised, false},
        {disc_verdict_verified, true},
        {disc_verdict_verified_with_warnings, true},
        {disc_verdict_failed, false},
        // Values no host names, which the record may hold: they read as not recognised.
        {static_cast<DiscVerdict>(4), false},
        {static_cast<DiscVerdict>(-1), false},
        {static_cast<DiscVerdict>(99), false},
    };
    for (const auto& c : cases) {
        m->disc_identity.verdict = c.verdict;
        EXPECT_EQ(setup_media_row_ok(m.get()), c.ok) << "verdict " << c.verdict;
        EXPECT_EQ(setup_can_finish(m.get()), c.ok) << "verdict " << c.verdict;
    }
    // A cartridge profile has no verdict to judge.
    desc.system_id = "corvane";
    desc.system_name = "TAVO CORVANE";
    init(file("game.bin"));
    ASSERT_NE(m->profile->media_kind, media_kind_disc);
    m->disc_identity.verdict = static_cast<DiscVerdict>(7);   // no verdict a host names
    EXPECT_TRUE(setup_media_row_ok(m.get()));
}

// The reasons the page and the button's tooltip give for a disabled Continue; a verified
// disc whose tracks do not match gives none (PLAY plays it).
TEST_F(ExtrasFixture, TheWizardNamesEveryReasonContinueWaitsFor) {
    init(file("game.cue"));
    m->disc_identity.verdict = disc_verdict_verified;
    m->disc_identity.track_count = 1;
    m->disc_identity.tracks_ok = 0;
    char reasons[6][200];
    EXPECT_TRUE(setup_can_finish(m.get()));
    EXPECT_TRUE(setup_media_row_ok(m.get()));
    EXPECT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 0);

    m->disc_identity.verdict = disc_verdict_failed;
    m->job_busy = 1;
    ASSERT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 2);
    EXPECT_STREQ(reasons[0], "Wait for the current job to finish");
    EXPECT_STREQ(reasons[1], "The disc failed verification");
    EXPECT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 1), 1) << "cut to the room";
    m->job_busy = 0;

    // Matching tracks (or none reported) and a verified disc: nothing left to say.
    m->disc_identity.verdict = disc_verdict_verified;
    m->disc_identity.tracks_ok = 1;
    EXPECT_TRUE(setup_can_finish(m.get()));
    EXPECT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 0);
    m->disc_identity.tracks_ok = 0;
    m->disc_identity.track_count = 0;
    EXPECT_TRUE(setup_media_row_ok(m.get()));
    EXPECT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 0);

    init();
    ASSERT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 1);
    EXPECT_STREQ(reasons[0], "Select a Disc first");
}

// A host that names the disc by SHA-1: the chosen file is hashed whole (a disc has no
// copier header; its image is read in pieces, so the sizes cross piece ends), and PLAY and
// "Continue to launcher" agree on it: both on for the named file, both off for another,
// which the wizard says.
TEST_F(ExtrasFixture, ADiscIsJudgedByTheHostsSha1AsPlayAndContinueAgree) {
    const struct {
        const char* name;
        std::string bytes;
        const char* sha1;   // FIPS 180-4 examples and sha1sum
    } discs[] = {
        {"abc", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"one 64 KiB piece", std::string(65536, 'a'), "79db5888b5d38e10afbdbd14a19cd1caa9044c65"},
        {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"1 MiB + 512, whole", std::string(1049088, 'a'),
         "adea3969ae9f8dcd907797a9b09d2a3f3af08f8a"},
    };
    for (const auto& d : discs) {
        const char* texts[] = {"0000000000000000000000000000000000000000", d.sha1};
        desc.sha1_hex = texts;
        desc.sha1_count = 2;
        init(file("game.cue", d.bytes));
        EXPECT_EQ(m->sha1_ok, 1) << d.name;
        EXPECT_TRUE(model_can_play(m.get())) << d.name;
        EXPECT_TRUE(setup_can_finish(m.get())) << d.name;
        EXPECT_TRUE(setup_media_row_ok(m.get())) << d.name;
        init(file("other.cue", d.bytes + "x"));
        EXPECT_EQ(m->sha1_ok, 0) << d.name;
        EXPECT_FALSE(model_can_play(m.get())) << d.name;
        EXPECT_FALSE(setup_can_finish(m.get())) << d.name;
        EXPECT_FALSE(setup_media_row_ok(m.get())) << d.name;
    }
    char reasons[6][200];
    ASSERT_EQ(setup_finish_blockers(m.get(), "Disc", reasons, 6), 1);
    EXPECT_STREQ(reasons[0], "The Disc does not match the game's checksums");
    m->setup_open = 1;
    setup_finish(m.get());
    EXPECT_EQ(m->setup_open, 1) << "Continue to a PLAY that stays off";
}

// The disc checklist's headline (the dashboard's and the wizard's) ticks a disc only when
// PLAY takes it: a verdict of verified on a file that is not the host's SHA-1 reads as not
// recognised, with Continue's words for why.
TEST_F(ExtrasFixture, TheDiscHeadlineTicksOnlyADiscPlayTakes) {
    const char* texts[] = {"A9993E364706816ABA3E25717850C26C9CD0D89D"};   // SHA-1 of "abc"
    const char* const mismatch = "The disc does not match the game's checksums";
    const struct {
        const char* name;
        const char* bytes;   // null: no disc chosen
        DiscVerdict verdict;
        bool identity;   // the host has an identity to check against
        DiscHeadlineIcon icon;
        const char* text;
        const char* reason;
    } cases[] = {
        {"no disc", nullptr, disc_verdict_verified, true, disc_icon_none, "No disc selected", ""},
        {"verified, the host's file", "abc", disc_verdict_verified, true, disc_icon_verified,
         "Disc verified", ""},
        {"warnings, the host's file", "abc", disc_verdict_verified_with_warnings, true,
         disc_icon_warnings, "Disc verified (warnings)", ""},
        {"verified, another file", "abd", disc_verdict_verified, true, disc_icon_none,
         "Disc not recognized", mismatch},
        {"warnings, another file", "abd", disc_verdict_verified_with_warnings, true, disc_icon_none,
         "Disc not recognized", mismatch},
        {"failed, another file", "abd", disc_verdict_failed, true, disc_icon_failed,
         "Disc verification failed", ""},
        {"not recognised, another file", "abd", disc_verdict_not_recognised, true, disc_icon_none,
         "Disc not recognized", ""},
        // The host's own text says why, below the checklist.
        {"verified, no identity", "abc", disc_verdict_verified, false, disc_icon_none,
         "Disc not recognized", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desc.sha1_hex = texts;
        desc.sha1_count = 1;
        desc.identity_missing_text = c.identity ? nullptr : "This build has no identity";
        init(c.bytes ? file("game.cue", c.bytes) : "");
        m->disc_identity.verdict = c.verdict;
        const DiscHeadline h = disc_headline(m.get());
        EXPECT_EQ(h.icon, c.icon);
        EXPECT_STREQ(h.text, c.text);
        EXPECT_STREQ(h.reason, c.reason);
        EXPECT_EQ(h.icon == disc_icon_verified || h.icon == disc_icon_warnings,
                  model_can_play(m.get()))
            << "the tick is PLAY's";
        // One text for the reason: Continue gives the same words.
        char reasons[6][200];
        const int n = setup_finish_blockers(m.get(), m->media_label, reasons, 6);
        if (c.reason[0]) {
            ASSERT_EQ(n, 1);
            EXPECT_STREQ(reasons[0], c.reason);
        }
    }
}

TEST_F(ExtrasFixture, RequireBuildHoldsTheWizardUntilABuild) {
    desc.require_build = 1;
    init(file("game.cue"));
    EXPECT_FALSE(setup_can_finish(m.get()));
    m->build_ready = 1;
    EXPECT_TRUE(setup_can_finish(m.get()));
    m->setup_open = 1;
    setup_finish(m.get());
    EXPECT_EQ(m->setup_open, 0);
}

// ---- Patched ROM writer --------------------------------------------------------------------

TEST(Msu1Writer, OutputNames) {
    struct Case {
        const char* rom;
        const char* copy;
    } cases[] = {
        {"Game.bin", "Game.msu1.bin"},
        {"/roms/Game.v1.1.smd", "/roms/Game.v1.1.msu1.smd"},
        {"C:\\roms\\Game.bin", "C:\\roms\\Game.msu1.bin"},
        {"/roms.d/Game", "/roms.d/Game.msu1"},
        {"noext", "noext.msu1"},
    };
    for (const Case& c : cases) {
        char out[600];
        msu1_output_path(c.rom, out, sizeof out);
        EXPECT_STREQ(out, c.copy) << c.rom;
    }
    char small[12];
    msu1_output_path("/roms/Game.bin", small, sizeof small);
    EXPECT_STREQ(small, "/roms/Game.");
}

// CRC-32 values computed outside the launcher (Python's zlib.crc32).
constexpr std::uint32_t crc_of_1234 = 0xB63CFBCD;        // 01 02 03 04
constexpr std::uint32_t crc_of_64k_of_11 = 0xBB8960E1;   // 65536 bytes of 0x11

struct WriterFixture : ExtrasFixture {
    std::string rom, patch;
    const std::string original{"\x01\x02\x03\x04", 4};
    const std::string patched{"\x01\xAA\xBB\x04", 4};
    void SetUp() override {
        ExtrasFixture::SetUp();
        // A cartridge host that offers a patch for its verified ROM.
        desc = LauncherGameDesc{};
        desc.system_name = "SUPER QUENTA";
        desc.expected_crc32 = crc_of_1234;
        desc.has_crc32 = 1;
        desc.msu1_enabled = 1;
        rom = file("Game.v2.bin", original);
        // "PATCH", one record at offset 1 of two bytes, "EOF".
        patch = file("msu1.ips", std::string("PATCH\x00\x00\x01\x00\x02\xAA\xBB"
                                             "EOF",
                                             15));
        desc.ips_patch_path = patch.c_str();
        init(rom);
    }
    // The next start of the launcher: from the settings block this one hands back on
    // PLAY and the files it left.
    void restart(const std::string& path) {
        settings = m->settings;
        init(path);
    }
    std::string copy() const { return (dir / "Game.v2.msu1.bin").string(); }
};

TEST_F(WriterFixture, WritesThePatchedCopyBesideTheRomAndPlaysIt) {
    ASSERT_EQ(m->msu1_pending, 1) << "the verified ROM gets the offer";
    model_msu1_patch(m.get());
    EXPECT_EQ(files_test::read_file(copy()), patched);
    EXPECT_EQ(m->rom_path, copy());
    EXPECT_EQ(m->msu1_decided, 1);
    EXPECT_EQ(m->msu1_pending, 0) << "the answered offer does not come back";
    EXPECT_STREQ(m->msu1_status, "");
    // The copy the launcher made from the verified ROM is playable, and names its source.
    EXPECT_EQ(m->msu1_copy_ok, 1);
    EXPECT_TRUE(model_rom_verified(m.get()));
    EXPECT_TRUE(model_can_play(m.get()));
    EXPECT_EQ(m->settings.msu1_source_path, rom);
    EXPECT_EQ(m->settings.msu1_decided, 1);
}

// Over two starts: the second from the settings block and the files the first left.
TEST_F(WriterFixture, TheCopyStaysPlayableAtTheNextStartButNotOnceEdited) {
    model_msu1_patch(m.get());
    restart(copy());
    EXPECT_EQ(m->msu1_copy_ok, 1);
    EXPECT_TRUE(model_can_play(m.get())) << "the patched copy plays at the next start";
    EXPECT_EQ(m->msu1_pending, 0);
    model_set_rom(m.get(), rom.c_str());
    EXPECT_TRUE(model_can_play(m.get())) << "the original still plays";
    EXPECT_EQ(m->msu1_pending, 0) << "the offer was answered at the first start";
    EXPECT_EQ(m->msu1_copy_ok, 0);

    struct Case {
        const char* name;
        std::string bytes;
    } edits[] = {
        {"one byte changed", std::string("\x01\xAA\xBC\x04", 4)},
        {"one byte added", patched + '\0'},
        {"the original's bytes", original},
    };
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        file("Game.v2.msu1.bin", c.bytes);
        restart(copy());
        EXPECT_EQ(m->msu1_copy_ok, 0);
        EXPECT_EQ(model_can_play(m.get()), c.bytes == original);
    }
    // A copy recorded against another expected ROM (a host that now expects another
    // release) is no patched copy of this game's ROM.
    file("Game.v2.msu1.bin", patched);
    settings = m->settings;
    settings.msu1_source_crc32 ^= 1;
    init(copy());
    EXPECT_EQ(m->msu1_copy_ok, 0);
    EXPECT_FALSE(model_can_play(m.get()));
}

TEST_F(WriterFixture, SkipEndsTheOfferForGood) {
    model_msu1_skip(m.get());
    EXPECT_EQ(m->msu1_pending, 0);
    restart(rom);
    EXPECT_EQ(m->msu1_pending, 0) << "the skipped offer does not come back at the next start";
    EXPECT_TRUE(model_can_play(m.get()));
    EXPECT_FALSE(fs::exists(copy()));
}

// Each failure prints its own line (a file that cannot be read prints nothing), says on the
// page what went wrong, and leaves the ROM, the offer and no partial copy behind.
TEST_F(WriterFixture, FailuresLeaveTheRomAndTheOfferAndSayWhy) {
    const std::string copy = this->copy();
    const std::string bad = (dir / "bad.ips").string();
    struct Case {
        const char* name;
        void (*arrange)(WriterFixture& f);
        std::size_t file_size_limit;   // 0: none
        std::string printed;
        std::string status;   // the start of the page's line
    } cases[] = {
        {"patch unreadable", [](WriterFixture& f) { f.m->ips_patch_path = "/nonexistent.ips"; }, 0,
         "", "Cannot read the patch file nonexistent.ips."},
        {"patch malformed",
         [](WriterFixture& f) {
             f.patch = f.file("bad.ips", "NOTAPATCH");
             f.m->ips_patch_path = f.patch.c_str();
         },
         0, "launcher: IPS patch failed (" + bad + ")\n",
         "IPS patch failed (bad.ips): it does not begin with \"PATCH\"."},
        {"patch cut inside a record",
         [](WriterFixture& f) {
             f.patch = f.file("bad.ips", std::string("PATCH\x00\x00\x01\x00\x05\xAA\xBB", 12));
             f.m->ips_patch_path = f.patch.c_str();
         },
         0, "launcher: IPS patch failed (" + bad + ")\n",
         "IPS patch failed (bad.ips): it ends inside a record."},
        // The ROM changed after it was verified: its bytes are not patched.
        {"ROM changed", [](WriterFixture& f) { f.file("Game.v2.bin", "other bytes"); }, 0, "",
         "Game.v2.bin is no longer the verified ROM"},
        // A directory where the copy belongs: the copy cannot be created.
        {"copy cannot be written",
         [](WriterFixture& f) { fs::create_directory(f.dir / "Game.v2.msu1.bin"); }, 0,
         "launcher: cannot write " + copy + "\n", "The patched copy was not written: "},
        // The process may not grow a file past 32 KiB: the 64 KiB copy is opened and only
        // part of it is written.
        {"copy written short",
         [](WriterFixture& f) {
             f.file("Game.v2.bin", std::string(64 * 1024, '\x11'));
             f.desc.expected_crc32 = crc_of_64k_of_11;
             f.init(f.rom);
         },
         32 * 1024, "launcher: short write to " + copy + "\n",
         "The patched copy was not written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file("Game.v2.bin", original);
        desc.expected_crc32 = crc_of_1234;
        patch = (dir / "msu1.ips").string();
        desc.ips_patch_path = patch.c_str();
        init(rom);
        ASSERT_EQ(m->msu1_pending, 1);
        c.arrange(*this);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.file_size_limit) {
            rlimit limited = saved;
            limited.rlim_cur = c.file_size_limit;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ::testing::internal::CaptureStderr();
        model_msu1_patch(m.get());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(std::string(m->msu1_status).rfind(c.status, 0), 0u) << m->msu1_status;
        EXPECT_EQ(rom, m->rom_path);
        EXPECT_EQ(m->msu1_pending, 1);
        EXPECT_EQ(m->msu1_decided, 0);
        EXPECT_EQ(m->settings.msu1_decided, 0);
        EXPECT_FALSE(fs::is_regular_file(dir / "Game.v2.msu1.bin"));
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos);
        fs::remove_all(dir / "Game.v2.msu1.bin");
    }
}

}   // namespace

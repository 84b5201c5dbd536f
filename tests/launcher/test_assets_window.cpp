// The launcher with damaged assets beside the program, in a real window (under Xvfb with
// Mesa's software OpenGL), driven by the automation script. The program runs from a folder
// of its own and puts the damage there itself before the window opens: FIFOs in place of
// pictures and of the Japanese font (an open of a FIFO waits for a writer that never
// comes), an empty regular font, a cut symbols font and random bytes for the emoji font.
// The launcher must draw its dashboard and quit as usual. The ROM has a Japanese name, so
// the dashboard shows Japanese text: drawn when Debian's CJK font is installed.
//
// Usage: assets_window_test damaged <output directory>
#include "launcher.h"

#include "window_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_check_test;

namespace {

const char* title = "Damaged Assets — Launcher";

std::string program_dir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    std::string dir(buf);
    return dir.substr(0, dir.rfind('/'));
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::remove(path.c_str());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void make_fifo(const std::string& path) {
    std::remove(path.c_str());
    check(mkfifo(path.c_str(), 0600) == 0, ("FIFO made: " + path).c_str());
}

// The first `n` bytes of a real font when the system has it (its tables then lie past the
// cut), else a made-up header whose one table lies past the end.
std::vector<unsigned char> cut_font(const char* real, std::size_t n) {
    std::vector<unsigned char> bytes(n);
    if (FILE* f = std::fopen(real, "rb")) {
        bytes.resize(std::fread(bytes.data(), 1, n, f));
        std::fclose(f);
        return bytes;
    }
    const unsigned char header[] = {0,   1,   0, 0, 0, 1, 0, 16, 0,    0, 0, 0, 'c', 'm',
                                    'a', 'p', 0, 0, 0, 0, 0, 0,  0x10, 0, 0, 1, 0,   0};
    return std::vector<unsigned char>(header, header + sizeof header);
}

int mode_damaged(const std::string& out) {
    const std::string assets = program_dir() + "/assets";
    mkdir(assets.c_str(), 0755);
    mkdir((assets + "/img").c_str(), 0755);
    mkdir((assets + "/fonts").c_str(), 0755);
    make_fifo(assets + "/img/boxart.tga");
    make_fifo(assets + "/img/pad.tga");
    make_fifo(assets + "/img/verdict_ok.tga");
    std::vector<unsigned char> noise(4096);
    unsigned state = 12345;
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    write_bytes(assets + "/img/memcard.tga", noise);
    write_bytes(assets + "/fonts/LatoLatin-Regular.ttf", {});
    make_fifo(assets + "/fonts/NotoSansJP-Subset.ttf");
    write_bytes(assets + "/fonts/NotoSansSymbols2-Regular.ttf",
                cut_font("/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf", 2000));
    write_bytes(assets + "/fonts/OpenMoji-black-glyf.ttf", noise);

    std::vector<unsigned char> rom(64 * 1024);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::string rom_path = out + "/ペルコ・ザ・バロワー.bin";
    write_bytes(rom_path, rom);
    const std::string shot = out + "/assets_damaged.png";
    std::remove(shot.c_str());
    setenv("ZYL_SCRIPT", ("wait:3;shot:" + shot + ";quit").c_str(), 1);
    LauncherSettings settings{};
    settings.window_scale = 3;
    settings.volume = 80;
    settings.sample_rate = 48000;
    LauncherGameDesc desc{};
    desc.title = "Pelko the Burrower";
    desc.region = "NTSC-U (USA)";
    desc.players = 2;
    desc.system_name = "TAVO CORVANE";
    desc.system_id = "corvane";
    desc.pad_types_enabled = 1;
    desc.pad_types_from_profile = 1;
    desc.media_label = "ROM";
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom_path.c_str(), rom_out, sizeof rom_out);
    check(result == launcher_quit, "the launcher draws and quits as the script says");
    Picture p;
    check(p.load(shot), "the dashboard's screenshot was written");
    check(p.w == 1100 && p.h == 880, "the screenshot is the window's size");
    std::remove(rom_path.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s damaged <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "damaged")
        mode_damaged(argv[2]);
    else
        return 2;
    std::fprintf(stderr, "%d failed\n", failures);
    return failures ? 1 : 0;
}

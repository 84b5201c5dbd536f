// lockstep_cart — writes the assembled cartridge (the game's code over the synthetic
// cartridge's tables) to the file its argument names, and says what it holds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "code_image.h"

// Checks the argument, loads the code image, builds the cartridge from it and writes that to a
// temporary file which is then renamed to OUT.bin, so a failed write leaves an earlier OUT.bin as
// it was.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lockstep_cart OUT.bin\n");
        return 2;
    }
    const lockstep::CodeImage& code = lockstep::code_image();
    if (!code.error.empty()) {
        std::fprintf(stderr, "lockstep_cart: %s\n", code.error.c_str());
        return 1;
    }
    // The error test above has to come first, since the build uses the image without looking at
    // its error field.
    const lockstep::AssembledCart& c = lockstep::assembled_cart();
    for (std::uint32_t a : c.clashes)
        std::fprintf(stderr, "lockstep_cart: a table byte under %s\n",
                     lockstep::code_describe(code, a).c_str());
    const std::string out = argv[1];
    const std::string tmp = out + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f || std::fwrite(c.rom.data(), 1, c.rom.size(), f) != c.rom.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "lockstep_cart: %s: cannot be written\n", tmp.c_str());
        return 1;
    }
    std::filesystem::rename(tmp, out);
    std::printf("%s: %zu bytes, %u of them code, %zu code bytes on table bytes\n", out.c_str(),
                c.rom.size(), c.code_bytes, c.clashes.size());
    // A clash does not keep the file from being written; only the status of 1 and the lines on
    // stderr report it.
    return c.clashes.empty() ? 0 : 1;
}

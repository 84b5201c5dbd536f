// The enhancement-audio patched ROM writer: applies the offered IPS patch to a copy of the
// chosen ROM, writes the copy beside it as "<stem>.msu1<ext>" and makes it the chosen ROM.
#include "launcher_extras.h"
#include "launcher_rom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void msu1_output_path(const char* rom_path, char* out, std::size_t size) {
    if (size == 0) return;
    const char* name = rom_path;
    for (const char* c = rom_path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    const char* dot = std::strrchr(name, '.');
    const char* ext = dot ? dot : name + std::strlen(name);
    std::snprintf(out, size, "%.*s%.*s.msu1%s", static_cast<int>(name - rom_path), rom_path,
                  static_cast<int>(ext - name), name, ext);
}

void model_msu1_patch(LauncherModel* m) {
    if (!m->msu1_pending || !m->has_rom || !m->ips_patch_path || !m->ips_patch_path[0]) return;
    std::uint8_t *rom = nullptr, *patch = nullptr, *patched = nullptr;
    std::size_t rom_size = 0, patch_size = 0, patched_size = 0;
    if (!file_read_all(m->rom_path, &rom, &rom_size)) return;
    if (!file_read_all(m->ips_patch_path, &patch, &patch_size)) {
        std::free(rom);
        return;
    }
    const bool ok = ips_patch_apply(rom, rom_size, patch, patch_size, &patched, &patched_size);
    std::free(rom);
    std::free(patch);
    if (!ok) {
        std::fprintf(stderr, "launcher: IPS patch failed (%s)\n", m->ips_patch_path);
        return;
    }
    char out[600];
    msu1_output_path(m->rom_path, out, sizeof out);
    // The copy is written and chosen as it is, although its CRC-32 is no longer the one the
    // identity check expects: the game panel then shows it as not recognised and this
    // build's host refuses to start it. The writer prepares a copy for the game
    // description that offers the patch; the original stays untouched beside it, and the
    // answered offer (msu1_decided) does not come back. This host offers no patch, so it
    // never gets here.
    // The copy goes through the atomic writer: a failed write leaves no partial ROM that
    // a later run could pick up.
    char error[512] = "";
    const bool written =
        platform_write_file_atomic(out, patched, patched_size, error, sizeof error);
    std::free(patched);
    if (!written) {
        // A copy that could not be created is told apart from one whose bytes did not all
        // reach the disk (a failed write, flush, close or rename after it was opened).
        if (platform_write_error_at_open(error))
            std::fprintf(stderr, "launcher: cannot write %s\n", out);
        else
            std::fprintf(stderr, "launcher: short write to %s\n", out);
        return;
    }
    std::fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", out);
    m->msu1_decided = 1;
    model_set_rom(m, out);
}

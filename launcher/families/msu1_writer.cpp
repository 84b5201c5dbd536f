// The enhancement-audio patched ROM writer: applies the offered IPS patch to a copy of the
// chosen ROM, writes the copy beside it as "<stem>.msu1<ext>" and makes it the chosen ROM.
#include "launcher_extras.h"
#include "launcher_pages.h"
#include "launcher_rom.h"
#include "launcher_text.h"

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

namespace {

// The page's line on a failure, cut to its field.
void say(LauncherModel* m, const char* format, const char* a, const char* b = "") {
    char text[1400];
    std::snprintf(text, sizeof text, format, a, b);
    launcher_copy_text(m->msu1_status, sizeof m->msu1_status, text);
}

}   // namespace

void model_msu1_patch(LauncherModel* m) {
    if (!m->msu1_pending || !m->has_rom || !m->ips_patch_path || !m->ips_patch_path[0]) return;
    m->msu1_status[0] = '\0';
    std::uint8_t *rom = nullptr, *patch = nullptr, *patched = nullptr;
    std::size_t rom_size = 0, patch_size = 0, patched_size = 0;
    // Every failure also says on the page what went wrong (the lines on stderr stay as
    // they were: none for a file that cannot be read).
    if (!file_read_all(m->rom_path, &rom, &rom_size)) {
        say(m, "Cannot read the ROM %s.", path_base_name(m->rom_path));
        return;
    }
    // The bytes read now are the ones patched: they must still be the verified ROM, or the
    // copy would pass as the patched copy of a ROM that no longer is.
    if (!model_rom_verified(m) || !rom_data_crc_ok(m, rom, rom_size)) {
        std::free(rom);
        say(m, "%s is no longer the verified ROM (it changed since it was checked).",
            path_base_name(m->rom_path));
        return;
    }
    if (!file_read_all(m->ips_patch_path, &patch, &patch_size)) {
        std::free(rom);
        say(m, "Cannot read the patch file %s.", path_base_name(m->ips_patch_path));
        return;
    }
    const char* why =
        ips_patch_apply_why(rom, rom_size, patch, patch_size, &patched, &patched_size);
    std::free(rom);
    std::free(patch);
    if (why) {
        std::fprintf(stderr, "launcher: IPS patch failed (%s)\n", m->ips_patch_path);
        say(m, "IPS patch failed (%s): %s.", path_base_name(m->ips_patch_path), why);
        return;
    }
    char out[600];
    msu1_output_path(m->rom_path, out, sizeof out);
    // The copy goes through the atomic writer: a failed write leaves no partial ROM that
    // a later run could pick up.
    char error[512] = "";
    const bool written =
        platform_write_file_atomic(out, patched, patched_size, error, sizeof error);
    const std::uint32_t copy_crc = crc32_buffer(patched, patched_size);
    std::free(patched);
    if (!written) {
        // A copy that could not be created is told apart from one whose bytes did not all
        // reach the disk (a failed write, flush, close or rename after it was opened).
        if (platform_write_error_at_open(error))
            std::fprintf(stderr, "launcher: cannot write %s\n", out);
        else
            std::fprintf(stderr, "launcher: short write to %s\n", out);
        say(m, "The patched copy was not written: %s", error[0] ? error : out);
        return;
    }
    std::fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", out);
    // The copy's CRC-32 is not the one the identity check expects. Played as written, the
    // launcher would refuse the copy it just made ("ROM not recognized", no PLAY): the
    // settings block records the copy (its CRC-32 and size) and the verified ROM it was
    // made from, and model_set_rom takes a file with exactly that content as the verified
    // patched copy, at this start and the next ones. The answer is kept there too.
    LauncherSettings& s = m->settings;
    s.msu1_copy_crc32 = copy_crc;
    s.msu1_copy_size = static_cast<std::uint32_t>(patched_size);
    s.msu1_source_crc32 = m->expected_crc32;
    launcher_copy_text(s.msu1_source_path, sizeof s.msu1_source_path, m->rom_path);
    s.msu1_decided = 1;
    m->msu1_decided = 1;
    model_set_rom(m, out);
}

#include "savestate.h"

#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "host_paths.h"
#include "platform.h"
#include "sram.h"

namespace {

// Largest file a load reads: every block at its largest, plus one byte to see that a file
// is longer than that.
constexpr std::size_t load_read_limit = savestate_fixed_bytes + savestate_fm_engine_max + 1;

// Reads a whole file into memory (at most `limit` bytes). False when it cannot be opened or
// read.
bool read_whole(const char* path, std::size_t limit, std::uint8_t** data, std::size_t* size) {
    // A FIFO, device or directory reads as missing (the caller names the file).
    std::FILE* f = platform_open_regular_file(path);
    if (!f) return false;
    std::size_t cap = 1 << 16, len = 0;
    auto* buf = static_cast<std::uint8_t*>(std::malloc(cap));
    while (buf) {
        if (len == cap) {
            if (cap >= limit) break;
            const std::size_t grown_cap = cap * 2 < limit ? cap * 2 : limit;
            auto* grown = static_cast<std::uint8_t*>(std::realloc(buf, grown_cap));
            if (!grown) {
                std::free(buf);
                buf = nullptr;
                break;
            }
            buf = grown;
            cap = grown_cap;
        }
        const std::size_t n = std::fread(buf + len, 1, cap - len, f);
        len += n;
        if (n == 0) break;
    }
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (!buf || error) {   // unreadable (a directory, an I/O error) or out of memory
        std::free(buf);
        return false;
    }
    *data = buf;
    *size = len;
    return true;
}

// Hands exactly one block to a reader; 1 when it took the block and consumed all of it.
int feed_block(int (*reader)(std::FILE*), const std::uint8_t* block, std::size_t size) {
    if (!reader) return 0;
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(block), size, "rb");
    if (!f) return 0;
    int ok = reader(f);
    if (ok && std::ftell(f) != static_cast<long>(size)) ok = 0;
    std::fclose(f);
    return ok;
}

// Takes every block of a checked file; 1 when all were taken.
int apply_layout(const SaveStateMachine& m, const SaveStateLayout& l) {
    if (!feed_block(m.read_glue, l.glue, savestate_glue_bytes)) return 0;
    std::memcpy(m.work_ram, l.work_ram, savestate_work_ram_bytes);
    if (!feed_block(m.read_machine, l.machine, savestate_machine_bytes)) return 0;
    if (!feed_block(m.read_fm, l.fm, l.fm_bytes)) return 0;
    if (!feed_block(m.read_psg, l.psg, savestate_psg_bytes)) return 0;
    return 1;
}

}   // namespace

char savestate_save_error[800];

SaveStateCheck savestate_parse(const std::uint8_t* data, std::size_t size, SaveStateLayout* l) {
    *l = SaveStateLayout{};
    if (!data || size < savestate_magic_bytes ||
        std::memcmp(data, savestate_magic, savestate_magic_bytes) != 0)
        return savestate_bad_magic;
    std::size_t at = savestate_magic_bytes;
    const std::size_t fm_at =
        at + savestate_glue_bytes + savestate_work_ram_bytes + savestate_machine_bytes;
    if (size < fm_at + 4) return savestate_bad_size;
    const std::uint32_t n = load_le32(data + fm_at);
    if (n > savestate_fm_engine_max) return savestate_bad_fm_length;
    if (size != savestate_fixed_bytes + n) return savestate_bad_size;
    l->glue = data + at;
    at += savestate_glue_bytes;
    l->work_ram = data + at;
    at += savestate_work_ram_bytes;
    l->machine = data + at;
    at += savestate_machine_bytes;
    l->fm = data + at;
    l->fm_bytes = savestate_fm_fixed_bytes + n;
    at += l->fm_bytes;
    l->psg = data + at;
    return savestate_ok;
}

bool savestate_encode(const SaveStateMachine& m, std::uint8_t** data, std::size_t* size) {
    *data = nullptr;
    *size = 0;
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    if (!f) return false;
    // Each block must come out at its layout size, or the file would not load again.
    auto block = [&](int (*writer)(std::FILE*), std::size_t expected) {
        if (!writer) return false;
        std::fflush(f);
        const std::size_t before = len;
        if (!writer(f) || std::fflush(f) != 0) return false;
        return expected == 0 || len - before == expected;
    };
    bool ok = std::fwrite(savestate_magic, 1, savestate_magic_bytes, f) == savestate_magic_bytes;
    ok = ok && block(m.write_glue, savestate_glue_bytes);
    ok = ok && std::fwrite(m.work_ram, 1, savestate_work_ram_bytes, f) == savestate_work_ram_bytes;
    ok = ok && block(m.write_machine, savestate_machine_bytes);
    std::size_t fm_start = 0;
    if (ok) {
        std::fflush(f);
        fm_start = len;
    }
    ok = ok && block(m.write_fm, 0);
    ok = ok && block(m.write_psg, savestate_psg_bytes);
    ok = ok && !std::ferror(f);
    if (std::fclose(f) != 0) ok = false;
    if (ok) {
        // The FM block's own length field must describe it.
        SaveStateLayout l;
        ok = savestate_parse(reinterpret_cast<std::uint8_t*>(buf), len, &l) == savestate_ok &&
             l.fm == reinterpret_cast<std::uint8_t*>(buf) + fm_start;
    }
    if (!ok) {
        std::free(buf);
        return false;
    }
    *data = reinterpret_cast<std::uint8_t*>(buf);
    *size = len;
    return true;
}

int savestate_save_with(const SaveStateMachine& m, const char* path) {
    char full[host_path_max];
    if (!host_resolve_path(path, full, sizeof full)) {
        std::fprintf(stderr, "[SAVE] failed to open %s (path too long)\n", path ? path : "(null)");
        std::snprintf(savestate_save_error, sizeof savestate_save_error, "%s: path too long",
                      path ? path : "(null)");
        return 0;
    }
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!savestate_encode(m, &data, &size)) {
        std::fprintf(stderr, "[SAVE] failed while writing %s\n", full);
        std::snprintf(savestate_save_error, sizeof savestate_save_error,
                      "%s: the machine state could not be encoded", full);
        return 0;
    }
    const bool ok = platform_write_file_atomic(full, data, size, savestate_save_error,
                                               sizeof savestate_save_error);
    std::free(data);
    if (!ok) {
        std::fprintf(stderr, "[SAVE] %s %s (%s)\n",
                     platform_write_error_at_open(savestate_save_error) ? "failed to open"
                                                                        : "failed while writing",
                     full, savestate_save_error);
        return 0;
    }
    savestate_save_error[0] = '\0';
    std::printf("[SAVE] saved %s\n", full);
    return 1;
}

int savestate_load_with(const SaveStateMachine& m, const char* path) {
    char full[host_path_max];
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!host_resolve_path(path, full, sizeof full) ||
        !read_whole(full, load_read_limit, &data, &size)) {
        std::fprintf(stderr, "[LOAD] empty/missing %s\n",
                     full[0] ? full : (path ? path : "(null)"));
        return 0;
    }
    SaveStateLayout layout;
    const SaveStateCheck check = savestate_parse(data, size, &layout);
    int result = 0;
    char why[200] = "";
    std::uint8_t* kept = nullptr;
    std::size_t kept_size = 0;
    if (check == savestate_bad_magic) {
        std::fprintf(stderr, "[LOAD] %s is not an own-backend save (old format?)\n", full);
        goto done;
    }
    if (check != savestate_ok) {
        std::fprintf(stderr, "[LOAD] %s: %s; the running game is unchanged\n", full,
                     check == savestate_bad_fm_length ? "FM block length out of range"
                                                      : "file size does not match its layout");
        std::fprintf(stderr, "[LOAD] failed/truncated %s\n", full);
        goto done;
    }
    if (m.check_machine && !m.check_machine(layout.machine, why, sizeof why)) {
        std::fprintf(stderr, "[LOAD] %s: %s; the running game is unchanged\n", full, why);
        std::fprintf(stderr, "[LOAD] failed/truncated %s\n", full);
        goto done;
    }
    // Keep the running state so that a block refused half-way can be undone.
    if (!savestate_encode(m, &kept, &kept_size)) {
        std::fprintf(stderr, "[LOAD] %s: cannot keep the running state for undo; not loaded\n",
                     full);
        std::fprintf(stderr, "[LOAD] failed/truncated %s\n", full);
        goto done;
    }
    // An in-game save still waiting for its delayed write would be lost with the save RAM
    // the state replaces: it goes to the file first (and is kept aside below).
    sram_flush_if_changed();
    if (!apply_layout(m, layout)) {
        SaveStateLayout back;
        const bool restored =
            savestate_parse(kept, kept_size, &back) == savestate_ok && apply_layout(m, back);
        std::fprintf(stderr, "[LOAD] %s: a block was refused; %s\n", full,
                     restored ? "the running game is unchanged"
                              : "could not restore the running game");
        std::fprintf(stderr, "[LOAD] failed/truncated %s\n", full);
        goto done;
    }
    if (m.after_load) m.after_load();
    std::printf("[LOAD] loaded %s\n", full);
    // The state's save RAM replaces the game's: the file it would overwrite is kept.
    sram_after_state_load();
    result = 1;
done:
    std::free(kept);
    std::free(data);
    return result;
}

void savestate_slot_name(int slot, char* out, std::size_t size) {
    std::snprintf(out, size, "native_save_%d.bin", slot);
}

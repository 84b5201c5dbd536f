// audio_queue.cpp — the ring of timed chip writes between the CPUs and the mixer, its
// overflow accounting, the write dump and its machine-state sub-hash.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio.h"
#include "audio_internal.h"
#include "platform.h"

ChipWriteQueue audio_queue;
std::uint16_t audio_writer_mark = 0xFFFF;

namespace {

const std::uint32_t* frame_counter = nullptr;

// Write dump: opened on the first push after audio_set_write_dump, then kept open.
const char* write_dump_path = nullptr;
bool dump_checked = false;
std::FILE* write_dump = nullptr;

bool ring_full() {
    return ((audio_queue.head + 1) & audio_queue_mask) == audio_queue.tail;
}

// Closes the dump; a write that failed (a full disk) is said, not lost without a word.
void close_write_dump() {
    std::FILE* f = write_dump;
    write_dump = nullptr;
    if (f && !platform_close_output(f))
        std::fprintf(stderr, "audio: writing the write dump %s failed: %s; it is incomplete\n",
                     write_dump_path ? write_dump_path : "", std::strerror(errno));
}

void open_write_dump() {
    dump_checked = true;
    const char* path = write_dump_path;
    if (path == nullptr || path[0] == '\0') return;
    write_dump = std::fopen(path, "w");
    if (write_dump == nullptr) {
        std::fprintf(stderr, "audio: cannot open the write dump %s; writing none\n", path);
        return;
    }
    // Every end of the run (a fatal fault's exit too) finishes the dump and says a failure.
    static bool at_exit = false;
    if (!at_exit) at_exit = std::atexit(close_write_dump) == 0;
}

void dump_push(std::uint32_t clock, ChipPort port, std::uint8_t value) {
    const std::uint32_t f = audio_current_frame();
    const std::uint32_t line = clock / 3420;
    const unsigned pc = audio_writer_mark;
    if (port == chip_port_psg)
        std::fprintf(write_dump,
                     "f=%" PRIu32 " sl=%" PRIu32 " PSG $%02X mc=%" PRIu32 " wf=%" PRIu32
                     " pcz=$%04X\n",
                     f, line, static_cast<unsigned>(value), clock, f, pc);
    else
        std::fprintf(
            write_dump,
            "f=%" PRIu32 " sl=%" PRIu32 " FM  p%u $%02X mc=%" PRIu32 " wf=%" PRIu32 " pcz=$%04X\n",
            f, line, static_cast<unsigned>(port), static_cast<unsigned>(value), clock, f, pc);
    if (std::ferror(write_dump)) close_write_dump();   // said once; no further lines
}

}   // namespace

void audio_set_write_dump(const char* path) {
    close_write_dump();
    write_dump_path = path;
    dump_checked = false;
}

void audio_set_frame_counter(const std::uint32_t* machine_frame) {
    frame_counter = machine_frame;
}

std::uint32_t audio_current_frame() {
    return frame_counter != nullptr ? *frame_counter : 0;
}

void audio_queue_push(std::uint32_t clock, ChipPort port, std::uint8_t value) {
    if (!dump_checked) open_write_dump();
    if (write_dump != nullptr) dump_push(clock, port, value);
    if (ring_full()) {
        const std::uint64_t count = ++audio_queue.overflow;
        if (count < 10)
            std::fprintf(
                stderr, "[audio-queue] OVERFLOW cap=%d head=%" PRIu64 " tail=%" PRIu64 "\n",
                static_cast<int>(audio_queue_capacity), audio_queue.head, audio_queue.tail);
        return;
    }
    audio_queue.slots[audio_queue.head] = ChipWrite{clock, port, value};
    audio_queue.head = (audio_queue.head + 1) & audio_queue_mask;
}

int audio_queue_pop(ChipWrite* out) {
    if (audio_queue.tail == audio_queue.head) return 0;
    *out = audio_queue.slots[audio_queue.tail];
    audio_queue.tail = (audio_queue.tail + 1) & audio_queue_mask;
    // A drained ring starts again at its first slot: the mixer empties it every frame, so
    // the writes stay in its first pages instead of walking through all 2 MiB of it (which
    // would become the program's memory over a long run).
    if (audio_queue.tail == audio_queue.head) audio_queue.head = audio_queue.tail = 0;
    return 1;
}

void audio_queue_requeue(const ChipWrite* writes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (ring_full()) {
            ++audio_queue.overflow;   // once for the whole dropped rest, without a message
            return;
        }
        audio_queue.slots[audio_queue.head] = writes[i];
        audio_queue.head = (audio_queue.head + 1) & audio_queue_mask;
    }
}

void audio_queue_clear() {
    audio_queue.head = audio_queue.tail = 0;
}

std::uint64_t audio_queue_hash() {
    const std::uint64_t n = (audio_queue.head - audio_queue.tail) & audio_queue_mask;
    std::uint64_t h = fnv1a64_le(state_hash_basis, n, 8);
    for (std::uint64_t i = 0, at = audio_queue.tail; i < n; ++i, at = (at + 1) & audio_queue_mask) {
        const ChipWrite& w = audio_queue.slots[at];
        h = fnv1a64_le(h, w.clock, 4);
        h = fnv1a64_le(h, w.port, 1);
        h = fnv1a64_le(h, w.value, 1);
    }
    return h;
}

// row_lockstep.cpp — one row's native body against the interpreter (see row_lockstep.h).
#include "row_lockstep.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "bosses/boss2.h"
#include "bosses/boss3.h"
#include "bosses/boss4.h"
#include "bosses/boss_framework.h"   // boss_part_parent
#include "bosses/final_boss.h"
#include "bosses/final_emitter.h"
#include "bosses/swing_ball.h"
#include "bus.h"
#include "bytes.h"
#include "camera/camera.h"   // layout_rows
#include "code_image.h"
#include "enemies/enemy_orbiter.h"
#include "game.h"
#include "game_ram.h"   // vbl
#include "game_spec.h"
#include "glue.h"
#include "hazards/advancing_wall.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"
#include "kit.h"                  // kit_force_departures
#include "level/level_events.h"   // obj_type_boss3
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/obj.h"   // obj_run_all
#include "objects/obj_record.h"
#include "platforms/block_door.h"   // obj_parent
#include "platforms/seesaw.h"
#include "platforms/sliding_platform.h"
#include "screens/screens.h"   // the title art streams
#include "sound/sound.h"       // snd_music_dac
#include "sound/tracks.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "vdp.h"   // vdp_extra_width

namespace lockstep {

namespace {

// Return addresses that stop a run: the call's own, then one a slot for each routine the
// run returns past. They lie in the ROM's last bytes, which hold no table and no code.
constexpr std::uint32_t stop_base = 0x07FFC0;
constexpr std::uint32_t stop_slots = 16;
// A7 before the call: in the game's own stack area, below its top ($FFFE00) and above the
// object-layout respawn bytes ($FFFC02-$FFFD81), which the layout's start clears.
constexpr std::uint32_t stack_at = 0xFFFDC0;
constexpr std::uint32_t ram_pointer_limit = 0xE000;   // offsets of the seeded RAM pointers

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

struct Rng {
    std::uint64_t s;
    std::uint32_t next() {
        s += 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(mix(s) >> 16);
    }
};

// ---- Ports -------------------------------------------------------------------------------

struct Access {
    std::uint32_t addr;
    std::uint16_t value;
    std::uint8_t kind;   // 0 read, 1 write of a byte, 2 write of a word
    bool operator==(const Access&) const = default;
};

std::vector<Access> g_log;
std::uint64_t g_port_seed = 0;

std::uint16_t port_read16(std::uint32_t addr) {
    // The sound CPU's bus request and hand-over bytes answer as the runtime answers them
    // outside a slice, where the interpreter runs: bus granted, driver idle.
    if (addr == 0xA11100 || (addr >= 0xA01FFC && addr < 0xA02000)) return 0;
    const auto v = static_cast<std::uint16_t>(mix(g_port_seed ^ (g_log.size() * 0x10001ull)));
    g_log.push_back({addr, v, 0});
    return v;
}
void port_write8(std::uint32_t addr, std::uint8_t value) {
    g_log.push_back({addr, value, 1});
}
void port_write16(std::uint32_t addr, std::uint16_t value) {
    g_log.push_back({addr, value, 2});
}
std::uint32_t port_rom_limit() {
    return 0x400000;
}
std::uint8_t* port_save_ram(std::uint32_t* size) {
    *size = 0;
    return nullptr;
}

// ---- Departure tests -----------------------------------------------------------------------
// The native run's departure tests (kit.h's kit_departs), each with the bus reads its
// condition made.

struct TestRead {
    std::uint32_t addr;
    std::uint32_t size;
};
struct DepartureTest {
    const char* cond;   // its text
    const char* file;
    int line;
    bool taken;
    std::vector<TestRead> reads;
};

std::vector<DepartureTest> g_tests;
std::vector<TestRead> g_test_reads;
bool g_in_test = false;
BusAccessObserver g_outer_observer = nullptr;
void* g_outer_ctx = nullptr;

void test_access(void*, std::uint32_t addr, BusKind kind, std::uint32_t) {
    if (kind == bus_kind_r8 || kind == bus_kind_r16 || kind == bus_kind_r32)
        g_test_reads.push_back({addr, kind == bus_kind_r8 ? 1u : kind == bus_kind_r16 ? 2u : 4u});
}
void test_end() {
    if (!g_in_test) return;
    g_in_test = false;
    bus_access_observer = g_outer_observer;
    bus_access_observer_ctx = g_outer_ctx;
}
void test_open(void*) {
    test_end();
    g_in_test = true;
    g_test_reads.clear();
    g_outer_observer = bus_access_observer;
    g_outer_ctx = bus_access_observer_ctx;
    bus_access_observer = test_access;
    bus_access_observer_ctx = nullptr;
}
void test_close(void*, bool taken, const char* cond, const char* file, int line) {
    test_end();
    g_tests.push_back({cond, file, line, taken, std::move(g_test_reads)});
    g_test_reads.clear();
}
const KitDepartsObserver test_observer{test_open, test_close, nullptr};

// Stand-in bodies -> the departure their own tests stand for; that of the body running.
std::map<NativeRoutine, std::uint32_t> g_stand_ins;
std::uint32_t g_stand_in_departure = 0;

// Whether the compiler's name of a source file is the code image's (relative to the
// source tree's root).
bool same_file(const char* compiled, const std::string& image) {
    const std::string c = compiled;
    return c == image || (c.size() > image.size() &&
                          c.compare(c.size() - image.size(), image.size(), image) == 0 &&
                          c[c.size() - image.size() - 1] == '/');
}

// The departure a test stands for: the one whose statement is at the test's file and
// line, or the one a stand-in body's own test stands for; null when none.
const Departure* test_departure(const CodeImage& code, const DepartureTest& t) {
    static std::map<std::pair<const char*, int>, const Departure*> cache;
    const auto key = std::make_pair(t.file, t.line);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const Departure* found = nullptr;
        for (const Departure& d : code.departures)
            if (!found && d.line == t.line && same_file(t.file, d.file)) found = &d;
        it = cache.emplace(key, found).first;
    }
    if (it->second || !g_stand_in_departure) return it->second;
    for (const Departure& d : code.departures)
        if (d.addr == g_stand_in_departure) return &d;
    return nullptr;
}

bool range_named(const Changes& c, std::uint32_t at);

// What is wrong with the native run's departure tests, "" when nothing: a test where the
// code image holds no departure that can be forced, and, in a row of the departure's own
// routine (whose seeds put the pointers it follows in the records it works on), a read of
// work RAM or a port (the ROM is the same in every state) outside the ranges the
// departure names.
std::string test_faults(const CodeImage& code, const std::vector<DepartureTest>& tests,
                        const std::string& row_routine) {
    std::string out;
    for (const DepartureTest& t : tests) {
        const std::string site = std::string(t.file) + ":" + std::to_string(t.line);
        const Departure* d = test_departure(code, t);
        if (!d || !d->forcible) {
            out += "a departure test at " + site +
                   (d ? " stands where the code image holds the departure at " + hex(d->addr) +
                            " as one that cannot be forced"
                      : " stands where the code image holds no departure's statement") +
                   " (kit_departs( belongs on the first line of the statement after its "
                   "marker)\n";
            continue;
        }
        for (const TestRead& r : t.reads) {
            if (d->routine != row_routine) break;
            const std::uint32_t a = r.addr & 0xFFFFFFu;
            if (a < cart::rom_size) continue;
            bool named = true;
            for (std::uint32_t k = 0; k < r.size; ++k)
                named = named && range_named(d->changes, (a + k) & 0xFFFFFFu);
            if (named) continue;
            out += "the test of the departure at " + hex(d->addr) + " (" + d->routine + ", " +
                   site + ") reads " + hex(a) + ", which its changes list does not name\n";
            break;
        }
    }
    return out;
}

// Each departure's test as its source gives it, once a run has made it.
std::map<std::uint32_t, std::string> g_conditions;

// The kinds of test of a run, each once.
std::vector<Decision> decisions_of(const CodeImage& code, const std::vector<DepartureTest>& tests) {
    std::vector<Decision> out;
    for (const DepartureTest& t : tests)
        if (const Departure* d = test_departure(code, t)) {
            out.push_back({d->addr, static_cast<int>(t.reads.size()), t.taken});
            g_conditions.emplace(d->addr, t.cond);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---- The interpreter's bus ------------------------------------------------------------
// The runtime's, with the writes to one watched RAM byte noted (the search for the
// instruction that wrote a differing byte).

std::uint32_t g_watch = 0;
bool g_watch_hit = false;

void watch_write(std::uint32_t addr, std::uint32_t bytes) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    if (g_watch && g_watch >= a && g_watch < a + bytes) g_watch_hit = true;
}
std::uint8_t sys_read8(void*, std::uint32_t a) {
    return bus_read8(a);
}
std::uint16_t sys_read16(void*, std::uint32_t a) {
    return bus_read16(a);
}
std::uint32_t sys_read32(void*, std::uint32_t a) {
    return bus_read32(a);
}
void sys_write8(void*, std::uint32_t a, std::uint8_t v) {
    watch_write(a, 1);
    bus_write8(a, v);
}
void sys_write16(void*, std::uint32_t a, std::uint16_t v) {
    watch_write(a, 2);
    bus_write16(a, v);
}
void sys_write32(void*, std::uint32_t a, std::uint32_t v) {
    watch_write(a, 4);
    bus_write32(a, v);
}
void sys_budget(void*) {
    glue_on_budget();
}
void sys_ram_code_rte(void*) {
    *glue.unwind_active = 1;
}

// ---- States ------------------------------------------------------------------------------

struct State {
    M68kState regs;
    std::vector<std::uint8_t> ram;
    std::uint64_t port_seed;
    // An exception frame (status word, then the stop as the PC) this many bytes above the
    // call's stack pointer; -1: none (a row entered by a call).
    std::int32_t frame_at = -1;
};

// The same state with the stop `offset` bytes above its stack pointer, after a status
// word when `status_word`: the frame of a row that returns with an RTE (an exception
// handler, 0; a handler's exit that pops the saved registers first, their size), an RTR
// (inside a routine that stacked its status register), or an RTS past a scratch word its
// routine's entry stacked. The status word is the seeded status register, so both sides
// go on in supervisor mode with interrupts masked.
State with_frame(State s, std::uint32_t offset, bool status_word) {
    std::uint32_t at = (s.regs.a[7] + offset) & 0xFFFF;
    const std::uint32_t pc = stop_base;
    if (status_word) {
        s.ram[at] = static_cast<std::uint8_t>(s.regs.sr >> 8);
        s.ram[(at + 1) & 0xFFFF] = static_cast<std::uint8_t>(s.regs.sr);
        at += 2;
    }
    for (int k = 0; k < 4; ++k)
        s.ram[(at + k) & 0xFFFF] = static_cast<std::uint8_t>(pc >> (24 - 8 * k));
    s.frame_at = static_cast<std::int32_t>(offset);
    return s;
}

std::uint32_t data_value(Rng& r) {
    switch (r.next() % 6) {
    case 0: return 0;
    case 1: return r.next() % 16;
    case 2: return r.next() & 0xFF;
    case 3: return r.next() & 0xFFFF;
    case 4: return 0xFFFFFFFFu - r.next() % 4;
    default: return r.next() ^ r.next() << 16;
    }
}

State seed_state(std::uint64_t seed) {
    Rng r{seed * 0x2545F4914F6CDD1Dull + 1};
    State s;
    s.regs = M68kState{};
    for (int i = 0; i < 8; ++i) s.regs.d[i] = data_value(r);
    // Address registers into the ROM or into work RAM below the stack's area.
    for (int i = 0; i < 7; ++i)
        s.regs.a[i] = r.next() % 4 == 0 ? (r.next() % cart::rom_size) & ~1u
                                        : 0xFF0000u | (r.next() % ram_pointer_limit & ~1u);
    s.regs.a[7] = stack_at;
    s.regs.sr = static_cast<std::uint16_t>(0x2700 | (r.next() & sr_ccr_mask));
    s.ram.resize(m68k_work_ram_size);
    for (std::uint32_t i = 0; i < m68k_work_ram_size; i += 4) {
        const std::uint32_t v = r.next(), keep = r.next();
        for (int k = 0; k < 4; ++k)   // about half the bytes zero
            s.ram[i + k] = (keep >> k & 1) ? static_cast<std::uint8_t>(v >> (8 * k)) : 0;
    }
    // The call's return address, then the stops for returns past the caller.
    for (std::uint32_t k = 0; k < stop_slots; ++k) {
        const std::uint32_t at = (stack_at - 4 + 4 * k) & 0xFFFF, v = stop_base + 2 * k;
        s.ram[at] = 0;
        s.ram[at + 1] = static_cast<std::uint8_t>(v >> 16);
        s.ram[at + 2] = static_cast<std::uint8_t>(v >> 8);
        s.ram[at + 3] = static_cast<std::uint8_t>(v);
    }
    s.regs.a[7] = stack_at - 4;
    s.port_seed = mix(seed ^ 0x5EED);
    return s;
}

// Rows whose callers give a register from a narrow range: the states hold it there, so
// that the row's own code is what the runs compare (a seeded value far outside the range
// sends every state through a departure that stands for the values the game never gives,
// or into a decoder's runaway on bytes outside its format).
struct RowInput {
    std::uint32_t addr;
    int reg;                   // D0-D7 (0-7, the low word), A0-A7 (8-15, the whole register)
    std::uint32_t low, span;   // low + seed % span
    const std::uint32_t* choices = nullptr;   // or one of these, by seed
    std::uint32_t count = 0;
    std::uint32_t offset = 0;   // added to the choice
};
// The packed tile streams of the assembled cartridge (its title art).
const std::uint32_t tile_streams[] = {title_intro_tiles, title_intro_text_tiles, title_art_4000,
                                      title_art_6000, title_art_a200};
constexpr std::uint32_t tile_stream_count = sizeof tile_streams / sizeof tile_streams[0];
// The tile decoder's row writers, one of which A3 holds in its loop.
const std::uint32_t row_writers[] = {entry::tiles_row_vram.addr, entry::tiles_row_vram_xor.addr,
                                     entry::tiles_row_ram.addr, entry::tiles_row_ram_xor.addr};
constexpr std::uint32_t row_writer_count = sizeof row_writers / sizeof row_writers[0];
const RowInput row_inputs[] = {
    // The track data reader calls the command dispatcher for a byte of $E0 and above: the
    // 26 commands, and the bytes $FA-$FF past the table, which take the departure there
    // (after which the 68000 code runs from a stray offset).
    {entry::snd_track_command.addr, 5, 0xE0, 32},
    // The tile decoder on a stream of the format, its code table where the game keeps it,
    // the RAM row writer; its code table's fill with a code length of 1-7 bits.
    {entry::tiles_decompress_ram.addr, 8, 0, 0, tile_streams, tile_stream_count},
    {entry::tiles_decompress.addr, 8, 0, 0, tile_streams, tile_stream_count},
    {entry::tiles_decompress.addr, 11, entry::tiles_row_ram.addr, 1},
    {entry::tiles_build_code_table.addr, 8, 0, 0, tile_streams, tile_stream_count, 2},
    {entry::tiles_build_code_table.addr, 9, tiles_code_table, 1},
    {entry::tiles_table_fill.addr, 1, 1, 7},
    // The decode loop's pieces, entered with the loop's registers: the rows left in A5 (one
    // or two, so that the row writer ends the loop soon), A3 one of the four row writers.
    {entry::tiles_decompress_vram.addr, 8, 0, 0, tile_streams, tile_stream_count},
    {entry::tiles_decode_loop.addr, 13, 1, 2},
    {entry::tiles_decode_loop.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_run_start.addr, 13, 1, 2},
    {entry::tiles_run_start.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_run_pixel.addr, 13, 1, 2},
    {entry::tiles_run_pixel.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_row_restart.addr, 13, 1, 2},
    {entry::tiles_row_restart.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_run_next.addr, 13, 1, 2},
    {entry::tiles_run_next.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_decode_escape.addr, 13, 1, 2},
    {entry::tiles_decode_escape.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_row_vram.addr, 13, 1, 2},
    {entry::tiles_row_vram.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_row_vram_xor.addr, 13, 1, 2},
    {entry::tiles_row_vram_xor.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_row_ram.addr, 13, 1, 2},
    {entry::tiles_row_ram.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_row_ram_xor.addr, 13, 1, 2},
    {entry::tiles_row_ram_xor.addr, 11, 0, 0, row_writers, row_writer_count},
    {entry::tiles_table_fill.addr, 9, tiles_code_table, 1},
    // A layout row's copy into the rows of the layout buffer: the destination and the
    // row's start there, a width and a row count that the buffer holds.
    {entry::level_layout_load_layer.addr, 11, layout_rows, 0x80},
    {entry::level_layout_load_layer.addr, 1, 0, 3, nullptr, 0, 0},
    {entry::level_layout_copy_row.addr, 11, layout_rows, 0x100},
    {entry::level_layout_copy_row.addr, 1, 0, 0x40},
    {entry::level_layout_copy_row.addr, 2, 0, 4},
    {entry::level_layout_copy_bytes.addr, 8, layout_rows, 0x100},
    {entry::level_layout_copy_bytes.addr, 11, layout_rows, 1},
    {entry::level_layout_copy_bytes.addr, 0, 0, 0x40},
    {entry::level_layout_copy_bytes.addr, 2, 0, 4},
};

void put_long(State& s, std::uint32_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        s.ram[(at + k) & 0xFFFF] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

void boss3_part(State& s, std::uint64_t seed) {
    s.regs.a[0] = 0xFFD000u + 0x40u * static_cast<std::uint32_t>(1 + seed % 64);
    const std::uint32_t body = 0xFFD000u + 0x40u * static_cast<std::uint32_t>(65 + seed % 32);
    put_long(s, s.regs.a[0] + boss_part_parent, body);
    // In a fifth of the states the body's slot holds another object.
    s.ram[(body + obj_id) & 0xFFFF] = seed % 5 == 4 ? obj_id_seesaw : obj_type_boss3;
}

// A record of the object table (slots 1-127), by `n`.
std::uint32_t table_record(std::uint64_t n) {
    return obj_table + obj_record_size * static_cast<std::uint32_t>(1 + n % 127);
}

// The record at `at` made an object of type `id`.
void put_object(State& s, std::uint32_t at, std::uint8_t id) {
    s.ram[(at + obj_id) & 0xFFFF] = id;
}

// A0 a record of the object table; every slot after it taken when `full`, else the next
// slot free (where obj_find_free_after finds a slot, or runs to the table's end).
void record_with_slots(State& s, std::uint64_t seed, bool full) {
    s.regs.a[0] = table_record(seed / 8);
    for (std::uint32_t at = s.regs.a[0] + obj_record_size; at < obj_table_end;
         at += obj_record_size)
        put_object(s, at, full ? 1 : s.ram[at & 0xFFFF]);
    if (!full) put_object(s, s.regs.a[0] + obj_record_size, 0);
}

// The object type whose routine is the push block (the creator a ball launcher throws).
std::uint8_t push_block_type() {
    for (std::uint32_t t = 1; t < 0x100; ++t)
        if (load_be32(m68k_rom_image + obj_code_table + 4 * t) == entry::obj_push_block.addr)
            return static_cast<std::uint8_t>(t);
    return 0;
}

// The record a pointer field of A0's record names, in the object table as the game's are:
// an object of type `id` (seed % 8 == 3-4), of another type (5), a free slot (6-7); with
// `bounds`, for the tests of a record in the table, also the record before the table (0),
// the one past it (1) and a pointer two bytes into a record (2).
void pointer_to_object(State& s, std::uint64_t seed, std::uint32_t field, std::uint8_t id,
                       bool bounds = false) {
    const std::uint32_t kind = static_cast<std::uint32_t>(seed % 8);
    std::uint32_t at = table_record(seed / 8);
    if (bounds && kind == 0) at = obj_table - obj_record_size;
    if (bounds && kind == 1) at = obj_table_end;
    if (bounds && kind == 2) at += 2;
    put_long(s, s.regs.a[0] + field, at);
    if (bounds && kind < 3) return;
    put_object(s, at,
               kind < 3 || kind > 5 ? 0
               : kind < 5           ? id
                                    : static_cast<std::uint8_t>(id ^ 0x40));
}

// A1 a record before the object table (seed % 4 == 0), in it after A0's (1, 3) or past it
// (2).
void piece_around_table(State& s, std::uint64_t seed) {
    const std::uint32_t kind = static_cast<std::uint32_t>(seed % 4);
    const std::uint32_t next = s.regs.a[0] + obj_record_size;
    s.regs.a[1] = kind == 0              ? obj_table - obj_record_size
                  : kind == 2            ? obj_table_end
                  : next < obj_table_end ? next
                                         : obj_table + obj_record_size;
}

// Rows whose memory the game sets up in a way seeded bytes almost never are.
struct RowMemory {
    std::uint32_t addr;
    void (*fix)(State& s, std::uint64_t seed);
};
const RowMemory row_memory[] = {
    // The error screen's return loads every register from the dump, A7 last, and returns
    // from the exception through the frame there: A7's long is the call's stack pointer,
    // where the frame is then seeded (with_frame).
    {entry::game_error_return.addr,
     [](State& s, std::uint64_t) { put_long(s, error_register_dump + 4 * 15, s.regs.a[7]); }},
    // A layer's layout of the first zone's first two acts (its index is the cartridge's
    // for those), its layer word an even offset.
    {entry::level_layout_load_layer.addr,
     [](State& s, std::uint64_t seed) {
         s.ram[zone & 0xFFFF] = 0;
         s.ram[(zone + 1) & 0xFFFF] = static_cast<std::uint8_t>(seed % 2);
         s.regs.d[1] = (s.regs.d[1] & 0xFFFF0000u) | (2 * (s.regs.d[1] & 0xFFFF));
     }},
    // A part of the third boss in an object slot, its parent pointer at a record that holds
    // the boss (the departures there delete a part whose body is gone); the boss's routine
    // by its index reaches the parts' too.
    {entry::obj_boss3.addr, boss3_part},
    {entry::obj_boss3_part_react.addr, boss3_part},
    {entry::obj_boss3_part_phase.addr, boss3_part},
    {entry::obj_boss3_part_still.addr, boss3_part},
    // The tile code table's fill: the code at A0 fits its length (D1 = 8 - the length);
    // in half the states the table's end ($FF) follows, where the build returns.
    {entry::tiles_table_fill.addr,
     [](State& s, std::uint64_t seed) {
         s.regs.a[0] = 0xFF0100u;
         const std::uint32_t bits = 8 - (s.regs.d[1] & 7);
         s.ram[0x0100] = static_cast<std::uint8_t>(seed % (1u << bits));
         if (seed / 7 % 2) s.ram[0x0101] = 0xFF;
     }},
    // The object loop over a table whose slots are empty in half the states (a seeded id
    // names a routine through the code table, most often none).
    {entry::obj_run_all.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 2) return;
         for (std::uint32_t k = 0; k < 128; ++k)
             s.ram[(obj_table + k * obj_record_size) & 0xFFFF] = 0;
     }},
    // The sprite table's build from a display queue of a few entries a level (a seeded
    // byte count far past the queue's 63 entries runs to the cap).
    {entry::sprites_build_table.addr,
     [](State& s, std::uint64_t seed) {
         for (std::uint32_t k = 0; k < display_queue_levels; ++k) {
             const std::uint32_t at = (display_queue + k * display_queue_level_size) & 0xFFFF;
             s.ram[at] = 0;
             s.ram[at + 1] = static_cast<std::uint8_t>((seed + k) % 3 * 2);
         }
     }},
    // Restore music on the DAC track in half the states, whose pass the command ends as the
    // 68000 code does (on an FM or PSG track the departure there ends it).
    {entry::trk_cmd_restore_music.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 2) s.regs.a[5] = snd_music_dac;
     }},
    {entry::trk_cmd_branch_restore_music.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 2) s.regs.a[5] = snd_music_dac;
     }},
    // A ball launcher's creator: a push block in the object table, another object or a free
    // slot there, or a pointer the creator test refuses.
    {entry::obj_ball_launcher_fire.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, blauncher_creator, push_block_type(), true);
     }},
    // A falling column's parent: a launcher in the object table, another object or a free
    // slot there, or a pointer the launcher test refuses.
    {entry::obj_hazard_column_fall_a.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, obj_parent, obj_id_ball_launcher, true);
     }},
    {entry::obj_hazard_column_fall_b.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, obj_parent, obj_id_ball_launcher, true);
     }},
    // A column's routine by its index, with the piece it links in A1 (or a parent as above).
    {entry::obj_hazard_column.addr,
     [](State& s, std::uint64_t seed) {
         piece_around_table(s, seed);
         pointer_to_object(s, seed / 4, obj_parent, obj_id_ball_launcher, true);
     }},
    {entry::obj_hazard_column_init.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, obj_parent, obj_id_ball_launcher, true);
     }},
    {entry::obj_hazard_column_move.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, obj_parent, obj_id_ball_launcher, true);
     }},
    // A final-boss ball's owner: the emitter in the object table, another object or a free
    // slot there.
    {entry::emitter_ball_hover.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, emitter_ball_owner, obj_type_final_boss_emitter);
     }},
    {entry::emitter_ball_drop.addr,
     [](State& s, std::uint64_t seed) {
         pointer_to_object(s, seed, emitter_ball_owner, obj_type_final_boss_emitter);
     }},
    // A column's pieces: the first piece before the table (seed % 4 == 0), in it (1, 3; the
    // second finds a free slot after a head of 1) or past its end (2; every slot after the
    // head taken, where the second piece lands past the end too).
    {entry::obj_hazard_column_link_parts.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 4 == 1 || seed % 4 == 2) record_with_slots(s, seed, seed % 4 == 2);
         piece_around_table(s, seed);
         pointer_to_object(s, seed / 4, obj_parent, obj_id_ball_launcher, true);
     }},
    // The wall's pieces in a table with a free slot after the wall's (seed % 4 == 1) or none
    // (2), else seeded.
    {entry::obj_advancing_hazard_wall_init.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 4 == 1 || seed % 4 == 2) record_with_slots(s, seed, seed % 4 == 2);
     }},
    // A swing ball's chain mid-way: A2 past the links its record lists (slot numbers, as
    // the list's writer masks them).
    {entry::obj_boss_swing_ball_add_link.addr,
     [](State& s, std::uint64_t) {
         const std::uint32_t count = s.ram[(s.regs.a[0] + swing_link_count) & 0xFFFF] % 6;
         s.ram[(s.regs.a[0] + swing_link_count) & 0xFFFF] = static_cast<std::uint8_t>(count);
         for (std::uint32_t k = 0; k < count; ++k)
             s.ram[(s.regs.a[0] + swing_link_count + 1 + k) & 0xFFFF] &= 0x7F;
         s.regs.a[2] = s.regs.a[0] + swing_link_count + 1 + count;
     }},
    // The second boss at its resting point with the timer's last frame, not yet beaten (a
    // quarter of the states).
    {entry::obj_boss2_linger.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 4 != 1) return;
         s.ram[(s.regs.a[0] + boss2_defeat_flag) & 0xFFFF] = 0;
         s.ram[(s.regs.a[0] + boss_timer) & 0xFFFF] = 1;
     }},
    // Four to six seesaws with a variant of their own in slots 1-63 in half the states: more
    // than the fourth boss's list holds.
    {entry::obj_boss4_find_seesaws.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 2) return;
         for (std::uint64_t k = 0; k < 4 + seed / 2 % 3; ++k) {
             const std::uint32_t at =
                 obj_table +
                 obj_record_size * static_cast<std::uint32_t>(1 + (seed / 2 + 9 * k) % 63);
             put_object(s, at, obj_id_seesaw);
             s.ram[(at + obj_variant) & 0xFFFF] = 1;
         }
     }},
    // An orbiter out of range with one ball in its list: its own (seed % 4 == 1), another
    // enemy's (2), one that no longer orbits (3), or seeded.
    {entry::obj_enemy_orbiter_offscreen.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 4 == 0) return;
         const std::uint32_t slot = 32 + static_cast<std::uint32_t>(seed / 4 % 96);
         const std::uint32_t ball = obj_table + obj_record_size * slot;
         s.ram[(s.regs.a[0] + orbiter_ball_count) & 0xFFFF] = 1;
         s.ram[(s.regs.a[0] + orbiter_ball_count + 1) & 0xFFFF] = static_cast<std::uint8_t>(slot);
         put_object(s, ball, obj_id_orbiter);
         s.ram[(ball + obj_routine) & 0xFFFF] = seed % 4 == 3 ? 8 : 6;
         put_long(s, ball + orbiter_owner, seed % 4 == 2 ? s.regs.a[0] ^ 0x40 : s.regs.a[0]);
     }},
    // A sliding platform's hidden type entered from the ridden routine's call (its return
    // address on the stack) in a quarter of the states: the interpreter then returns
    // through that call, no stop; the test is made all the same.
    {entry::obj_sliding_platform_hidden.addr,
     [](State& s, std::uint64_t seed) {
         if (seed % 4 == 1) put_long(s, s.regs.a[7], 0x00FEBC);
     }},
};

// Whether the row is an object's routine (a file of the object folders), entered with A0
// at its record.
bool object_row(std::uint32_t addr) {
    const Range* r = code_range(code_image(), addr);
    if (!r) return false;
    for (const char* folder : {"game/bosses/", "game/enemies/", "game/hazards/", "game/platforms/"})
        if (r->file.rfind(folder, 0) == 0) return true;
    return false;
}

// An object's routine works on its record in the object table (slots 1-127), as the
// object loop calls it: the pointers of the game's code that follow it land there. (Before
// the compare seeds, which write at A0's offsets.)
void apply_object_record(State& s, std::uint32_t addr, std::uint64_t seed) {
    if (object_row(addr)) s.regs.a[0] = table_record(seed * 0x9E37u >> 3);
}

void apply_row_inputs(State& s, std::uint32_t addr, std::uint64_t seed) {
    for (const RowInput& in : row_inputs) {
        if (in.addr != addr) continue;
        const std::uint32_t v = in.choices ? in.choices[seed % in.count] + in.offset
                                           : in.low + static_cast<std::uint32_t>(seed % in.span);
        if (in.reg < 8)
            s.regs.d[in.reg] = (s.regs.d[in.reg] & 0xFFFF0000u) | (v & 0xFFFF);
        else
            s.regs.a[in.reg - 8] = v;
    }
    for (const RowMemory& m : row_memory)
        if (m.addr == addr) m.fix(s, seed);
}

// ---- The values a routine compares against -------------------------------------------
// A quarter of the states seed each CMPI of the row's routine (an immediate compared with
// a data register, a word of work RAM at an absolute address or at an address register's
// offset as the state holds it) with its own immediate, by a coin for each: the branches
// a compare with a rare value guards are reached. The immediates come from the code image.

struct CompareSeed {
    std::uint8_t size;   // 1, 2, 4
    std::uint8_t mode;   // 0 Dn, 2 (An), 5 d16(An), 7 absolute
    std::uint8_t reg;
    std::int32_t disp;   // d16, or the absolute address
    std::uint32_t value;
};

std::uint32_t code_word(const CodeImage& code, std::uint32_t at) {
    return at + 1 < code.bytes.size()
               ? static_cast<std::uint32_t>(code.bytes[at] << 8 | code.bytes[at + 1])
               : 0;
}

// The CMPI instructions of `routine`'s code, decoded from the code image's bytes.
std::vector<CompareSeed> compare_seeds(const CodeImage& code, const std::string& routine) {
    std::vector<CompareSeed> out;
    for (const Range& r : code.ranges) {
        if (r.kind != Kind::code || r.routine != routine) continue;
        const std::uint32_t w = code_word(code, r.start);
        const std::uint32_t size_bits = w >> 6 & 3, mode = w >> 3 & 7, reg = w & 7;
        if ((w & 0xFF00) != 0x0C00 || size_bits == 3) continue;
        CompareSeed c{static_cast<std::uint8_t>(1u << size_bits), static_cast<std::uint8_t>(mode),
                      static_cast<std::uint8_t>(reg), 0, 0};
        std::uint32_t at = r.start + 2;
        c.value =
            c.size == 4 ? code_word(code, at) << 16 | code_word(code, at + 2) : code_word(code, at);
        if (c.size == 1) c.value &= 0xFF;
        at += c.size == 4 ? 4 : 2;
        if (mode == 5) {
            c.disp = static_cast<std::int16_t>(code_word(code, at));
        } else if (mode == 7 && reg == 0) {
            c.disp = static_cast<std::int16_t>(code_word(code, at));
        } else if (mode == 7 && reg == 1) {
            c.disp = static_cast<std::int32_t>(code_word(code, at) << 16 | code_word(code, at + 2));
        } else if (mode != 0 && mode != 2) {
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void apply_compare_seeds(State& s, std::uint32_t addr, std::uint64_t seed) {
    if (seed % 4 != 3) return;
    const CodeImage& code = code_image();
    const Range* range = code_range(code, addr);
    if (!range) return;
    static std::map<std::string, std::vector<CompareSeed>> cache;
    auto it = cache.find(range->routine);
    if (it == cache.end())
        it = cache.emplace(range->routine, compare_seeds(code, range->routine)).first;
    Rng coin{seed * 0x9E3779B97F4A7C15ull + addr};
    for (const CompareSeed& c : it->second) {
        if (coin.next() & 1) continue;
        if (c.mode == 0) {
            const std::uint32_t mask = c.size == 4 ? 0xFFFFFFFFu : (1u << (8 * c.size)) - 1;
            s.regs.d[c.reg] = (s.regs.d[c.reg] & ~mask) | c.value;
            continue;
        }
        const std::uint32_t at =
            (c.mode == 7 ? static_cast<std::uint32_t>(c.disp)
                         : s.regs.a[c.reg] + static_cast<std::uint32_t>(c.disp)) &
            0xFFFFFFu;
        // Work RAM only, and never the return addresses that stop the run.
        if (at < 0xFF0000u || (at + c.size > (stack_at & 0xFFFFFFu) - 4 &&
                               at < (stack_at & 0xFFFFFFu) + 4 * stop_slots))
            continue;
        for (std::uint32_t k = 0; k < c.size; ++k)
            s.ram[(at + k) & 0xFFFF] = static_cast<std::uint8_t>(c.value >> (8 * (c.size - 1 - k)));
    }
}

void load(const State& s) {
    m68k = s.regs;
    std::memcpy(m68k_work_ram, s.ram.data(), m68k_work_ram_size);
    g_log.clear();
    g_port_seed = s.port_seed;
}

// ---- The two runs --------------------------------------------------------------------------

enum class End { returned, waited, runaway, left_code, stopped };

struct Outcome {
    End end;
    std::uint32_t levels = 0;   // routines returned past, beyond the call
    int waits = 0;              // waits passed
    std::uint32_t cycles = 0;
    std::uint32_t where = 0;    // the interpreter's PC where it stopped
    bool lost_return = false;   // the interpreted code overwrote a return address of its own
    std::string why;
    M68kState regs;
    std::vector<std::uint8_t> ram;
    std::vector<Access> log;
    std::vector<DepartureTest> tests;   // the native run's
};

void keep(Outcome& o) {
    o.regs = m68k;
    o.ram.assign(m68k_work_ram, m68k_work_ram + m68k_work_ram_size);
    o.log = g_log;
}

// The native side runs on a fiber of its own, so that a runaway can be left where the
// cycle cap stopped it.
FiberHandle g_fiber = nullptr;
NativeRoutine g_job = nullptr;
bool g_done = false;

void fiber_main(void*) {
    for (;;) {
        dispatch_run_native(g_job);
        g_done = true;
        fiber_switch(glue.main_fiber);
    }
}

void new_fiber() {
    if (g_fiber) fiber_delete(g_fiber);
    g_fiber = fiber_create(glue_stack_commit, glue_stack_reserve, fiber_main, nullptr);
}

void reset_glue_for_run() {
    glue.unwind_balance = 0;
    glue.unwind_main = 0;
    glue.unwind_irq = 0;
    glue.unwind_active = &glue.unwind_main;
    glue.dispatch_frame = nullptr;
    glue.waiting = 0;
    glue.in_service = 0;
    glue.in_fiber_service = 0;
    glue.cycle_acc = 0;
    glue.frame_cycles = 0;
    glue.insn_at_switch = glue.insn_count;
}

// The waits a run passes before it stops at the next (row_run: row_waits_passed, or none
// when a run that passed some came to nothing comparable).
int g_wait_limit = row_waits_passed;

bool stops_intact(const std::uint8_t* ram, std::uint32_t slot) {
    for (std::uint32_t k = 0; k < stop_slots; ++k)
        if (load_be32(ram + ((slot + 4 * k) & 0xFFFF)) != stop_base + 2 * k) return false;
    return true;
}

Outcome run_native(NativeRoutine routine, std::int32_t frame_at) {
    Outcome o{};
    reset_glue_for_run();
    const std::uint32_t slot = m68k.a[7];
    const std::uint32_t misses = dispatch_stat_miss_events();
    // The budget test gives a routine that touches no memory its slice test only past the
    // frame's yield threshold: the count starts there.
    glue.cycle_acc = glue_frame_yield_threshold;
    glue.budget = glue_frame_yield_threshold + row_cycle_cap;
    glue.slice_mark = 0;
    glue.slice_left = static_cast<std::int32_t>(row_cycle_cap);
    glue_slice_end_cycle = row_cycle_cap;
    glue.in_slice = 1;
    glue.game_fiber = g_fiber;
    g_job = routine;
    g_done = false;
    const std::int32_t accurate = glue.accurate, rule_done = glue.frame_rule_done;
    g_tests.clear();
    kit_set_departs_observer(&test_observer);
    // The fiber gives control back at the cap, at the wait, and where the runtime ends a
    // slice early (a poll of the sound CPU's bus, a spin on one address): it goes on there.
    do {
        glue.slice_mark = glue.frame_cycles;
        glue.slice_left = static_cast<std::int32_t>(row_cycle_cap - glue.frame_cycles);
        glue_slice_end_cycle = row_cycle_cap;
        fiber_switch(g_fiber);
        if (!g_done && glue.waiting && o.waits < g_wait_limit &&
            glue.frame_cycles < row_cycle_cap) {
            // Past the wait as after a V-interrupt that cleared the request byte: the
            // runtime's wait goes on to its pattern-load step, the cycles counted on and
            // the end-of-frame rule left out (the run is one slice of row_cycle_cap).
            ++o.waits;
            glue.waiting = 0;
            m68k_work_ram[vbl & 0xFFFF] = 0;
            glue.accurate = 1;
            glue.frame_rule_done = 1;
        }
    } while (!g_done && !glue.waiting && glue.frame_cycles < row_cycle_cap);
    // (A run stopped at the cap inside a test's condition leaves that test open.)
    test_end();
    kit_set_departs_observer(nullptr);
    o.tests = std::move(g_tests);
    g_tests.clear();
    glue.accurate = accurate;
    glue.frame_rule_done = rule_done;
    glue.in_slice = 0;
    o.cycles = glue.cycle_acc - glue_frame_yield_threshold;
    if (!g_done) new_fiber();
    if (dispatch_stat_miss_events() != misses ||
        (g_done && frame_at < 0 && !stops_intact(m68k_work_ram, slot))) {
        // A call to no entry (the run went on as if it had returned, whether it then
        // returned, waited or ran to the cap), or a return address the routine overwrote
        // (which the translation's native returns do not read).
        o.end = End::left_code;
    } else if (!g_done) {
        o.end = glue.waiting ? End::waited : End::runaway;
    } else {
        o.end = End::returned;
        o.levels = static_cast<std::uint32_t>(*glue.unwind_active);
        const std::uint32_t post = m68k.a[7];
        if (frame_at >= 0 && o.levels <= 1 && post == slot + frame_at + 6) {
            // The RTE through the seeded frame: it ends the handler's dispatch loop and
            // pops the frame itself, as the interpreter's does (in a routine the handler
            // called, which dropped its return address first, the call site takes the
            // RTE's level and the handler returns: no level left). The PC it took is the
            // stop the interpreter reaches (a handler that steps the stacked PC past the
            // faulting word returns to a later stop).
            const std::uint32_t pc = m68k.pc & 0xFFFFFFu;
            o.levels = pc >= stop_base && pc < stop_base + 2 * stop_slots ? (pc - stop_base) / 2
                                                                          : stop_slots;
        } else {
            // The call sites pop the return addresses the RTS left on the stack.
            m68k.a[7] = o.levels == 0 && post == slot + 4 ? post : post + 4;
        }
    }
    keep(o);
    reset_glue_for_run();
    return o;
}

bool in_wait_code(std::uint32_t pc) {
    return pc >= wait_code_addr && pc < wait_code_addr + 0x40;
}

// Steps the interpreter from the loaded state; `watch` (when set) runs after every step.
// `rte_at` (when set) receives the first RTE or RTR that pops at or above the call's
// stack pointer, or RTS that pops above it off the stop slots (the row is an exception
// handler, or the inside of a routine that stacked its status register or a scratch word
// on entry: the call frame is no frame for it): the instruction's stack offset, and
// `status_word` whether the frame holds a status word.
template <class Watch>
Outcome run_interpreted(std::uint32_t addr, Watch&& watch, std::int32_t* rte_at = nullptr,
                        bool* status_word = nullptr) {
    Outcome o{};
    const std::uint32_t slot = m68k.a[7];
    reset_glue_for_run();
    glue.budget = 0xFFFFFFFFu;
    const CodeImage& code = code_image();
    m68k.pc = addr;
    std::uint32_t last_pc = 0;
    // The return addresses the run's own calls pushed (stack slot, address), to tell an RTS
    // that pops one of them overwritten from an RTS the code means.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    // The pattern-load step a passed wait runs, with the registers kept for its return:
    // its RTS at the wait's stack pointer, which pops nothing the runtime pushed.
    bool step_active = false;
    M68kState step_saved{};
    for (;;) {
        const std::uint32_t pc = m68k.pc & 0xFFFFFFu;
        if (step_active && m68k.a[7] == step_saved.a[7] && pc < cart::rom_size &&
            bus_read16(pc) == 0x4E75) {
            step_active = false;
            m68k = step_saved;
            m68k.pc = bus_read32(m68k.a[7]);   // the wait's RTS
            m68k.a[7] += 4;
            continue;
        }
        if (pc >= stop_base && pc < stop_base + 2 * stop_slots) {
            o.end = End::returned;
            o.levels = (pc - stop_base) / 2;
            break;
        }
        if (pc == entry::WaitForVint.addr) {
            if (o.waits >= g_wait_limit) {
                o.end = End::waited;
                break;
            }
            // Past it as the native side goes on (run_native): the runtime's wait, SR as
            // the kit's wait sets it, the request byte cleared; then, when its word is set,
            // the pattern-load step, interpreted as the runtime calls it (at the wait's
            // stack pointer, no return address pushed, every register kept); then the
            // wait's RTS.
            ++o.waits;
            m68k.sr = 0x2300;
            m68k_work_ram[vbl & 0xFFFF] = 0;
            if (game_spec->deferred_work_addr != 0 &&
                bus_read16(game_spec->deferred_work_addr) != 0) {
                step_active = true;
                step_saved = m68k;
                m68k.pc = entry::plc_step_9_tiles.addr;
                continue;
            }
            m68k.pc = bus_read32(m68k.a[7]);
            m68k.a[7] += 4;
            continue;
        }
        if (glue.cycle_acc >= row_cycle_cap) {
            o.end = End::runaway;
            break;
        }
        if (pc < 0xFF0000u && !in_wait_code(pc)) {
            const Range* r = code_range(code, pc);
            if (r && r->kind == Kind::skip && r->start == pc) {
                m68k.pc = r->end;
                continue;
            }
            if (!r || r->kind != Kind::code) {
                o.end = End::left_code;
                o.where = pc;
                o.why = "the interpreter reached " + code_describe(code, pc);
                break;
            }
            if (r->start != pc && last_pc) {
                // A computed jump from a seeded index into the middle of an instruction:
                // blame the jump.
                o.end = End::left_code;
                o.where = last_pc;
                o.why = "the interpreter jumped into the middle of an instruction at " + hex(pc) +
                        " from " + code_describe(code, last_pc);
                break;
            }
        }
        const std::uint16_t word = pc < cart::rom_size ? bus_read16(pc) : 0;
        const std::uint32_t sp = m68k.a[7];
        const bool own_return = !calls.empty() && calls.back().first == sp;
        const std::uint32_t above = sp - slot;
        const std::uint16_t op = rte_at && *rte_at < 0 && above < 0x1000 ? word : 0;
        if (op == 0x4E73 || op == 0x4E77 ||
            (op == 0x4E75 && above % 4 != 0 && !own_return)) {   // RTE, RTR, RTS
            *rte_at = static_cast<std::int32_t>(above);
            *status_word = op != 0x4E75;
        }
        if (own_return && word == 0x4E75) {
            if (bus_read32(sp) != calls.back().second) {
                // A write through a seeded pointer ran over the stack (or the code put
                // another address in place of its return): the translation's returns do
                // not read the address, the interpreter's goes wherever the bytes point.
                // Nothing to compare, as for a native return address lost.
                o.end = End::left_code;
                o.lost_return = true;
                break;
            }
        }
        const int st = m68k_interp_step();
        while (!calls.empty() && calls.back().first < m68k.a[7]) calls.pop_back();   // popped
        if (st == 0 && ((word & 0xFF00) == 0x6100 || (word & 0xFFC0) == 0x4E80) &&
            m68k.a[7] == sp - 4)   // BSR, JSR
            calls.emplace_back(m68k.a[7], bus_read32(m68k.a[7]));
        if (st != 0) {
            o.end = End::stopped;
            o.where = pc;
            o.why = "the interpreter refused the instruction at " + code_describe(code, pc);
            break;
        }
        watch(pc);
        last_pc = pc;
    }
    o.cycles = glue.cycle_acc;
    keep(o);
    reset_glue_for_run();
    return o;
}

const char* end_name(End e) {
    switch (e) {
    case End::returned: return "returned";
    case End::waited: return "reached the wait";
    case End::runaway: return "ran to the cycle cap";
    case End::left_code: return "left the game's code";
    case End::stopped: return "stopped";
    }
    return "?";
}

const char* const reg_names[17] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0",
                                   "A1", "A2", "A3", "A4", "A5", "A6", "A7", "SR"};
std::uint32_t reg_value(const M68kState& s, int i) {
    return i < 8 ? s.d[i] : i < 16 ? s.a[i - 8] : s.sr;
}

// The first value that differs: a register (0-16), a RAM byte (100 + offset), a port
// access (the negative of its index + 1); INT32_MIN when none.
struct Difference {
    int reg = -1;
    std::int64_t ram = -1;
    std::int64_t access = -1;
    std::string text;
};

Difference first_difference(const Outcome& n, const Outcome& i, bool with_sr) {
    Difference d;
    for (int r = 0; r < (with_sr ? 17 : 16); ++r)
        if (reg_value(n.regs, r) != reg_value(i.regs, r)) {
            if (d.reg < 0) d.reg = r;
            d.text += std::string(reg_names[r]) + " native " + hex(reg_value(n.regs, r), 8) +
                      ", interpreted " + hex(reg_value(i.regs, r), 8) + "\n";
        }
    for (std::uint32_t a = 0; a < m68k_work_ram_size; ++a)
        if (n.ram[a] != i.ram[a]) {
            std::uint32_t count = 0;
            for (std::uint32_t b = a; b < m68k_work_ram_size; ++b) count += n.ram[b] != i.ram[b];
            d.ram = a;
            d.text += "work RAM: " + std::to_string(count) + " bytes differ, the first at " +
                      hex(0xFF0000 + a) + ": native " + hex(n.ram[a], 2) + ", interpreted " +
                      hex(i.ram[a], 2) + "\n";
            break;
        }
    if (n.log != i.log) {
        std::size_t k = 0;
        while (k < n.log.size() && k < i.log.size() && n.log[k] == i.log[k]) ++k;
        const auto show = [](const std::vector<Access>& l, std::size_t k) {
            if (k >= l.size()) return std::string("none");
            const char* what = l[k].kind == 0 ? "read " : l[k].kind == 1 ? "write.b " : "write.w ";
            return std::string(what) + hex(l[k].addr) + " " + hex(l[k].value, 4);
        };
        d.access = static_cast<std::int64_t>(k);
        d.text += "port access " + std::to_string(k) + ": native " + show(n.log, k) +
                  ", interpreted " + show(i.log, k) + "\n";
    }
    return d;
}

}   // namespace

bool entry_without_row(const std::string& routine) {
    static const char* const names[] = {"button_push_object_next", "button_push_object_check",
                                        "obj_hazard_column_count_part", "obj_boss4_part_delete"};
    return std::find(std::begin(names), std::end(names), routine) != std::end(names);
}

namespace {

// Whether `at` lies in one of the ranges the changes name.
bool range_named(const Changes& c, std::uint32_t at) {
    for (const auto& [lo, hi] : c.ranges)
        if (at >= lo && at <= hi) return true;
    return false;
}

// The port accesses outside the ranges the changes name, in order.
std::vector<Access> accesses_unnamed(const Changes& c, const std::vector<Access>& log) {
    std::vector<Access> out;
    for (const Access& a : log)
        if (!range_named(c, a.addr & 0xFFFFFFu)) out.push_back(a);
    return out;
}

// What differs that the changes `c` do not name ("" when they name all of it): the outcome
// (`flow`: the run ended elsewhere, at another level or past other waits), the registers,
// the flags (compared at a return), work-RAM bytes and port accesses outside the named
// ranges. A `flow` departure excuses only the outcome: the state where the runs end is
// still compared, and what differs there is to be named too (the registers, flags and
// memory the game's code goes on to change, or leaves as the departure does not).
std::string changes_unnamed(const Changes& c, const Outcome& n, const Outcome& i, bool flow,
                            bool with_sr) {
    std::string out;
    const auto add = [&](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    if (flow && !c.flow) add("flow");
    for (int r = 0; r < 16; ++r)
        if (reg_value(n.regs, r) != reg_value(i.regs, r) && !(c.regs >> r & 1)) add(reg_names[r]);
    if (with_sr && (n.regs.sr & sr_ccr_mask) != (i.regs.sr & sr_ccr_mask) && !c.flags) add("flags");
    if (with_sr && (n.regs.sr & ~sr_ccr_mask) != (i.regs.sr & ~sr_ccr_mask)) add("SR");
    for (std::uint32_t a = 0; a < m68k_work_ram_size; ++a) {
        const std::uint32_t at = 0xFF0000u + a;
        if (n.ram[a] != i.ram[a] && !range_named(c, at)) {
            add("memory at " + hex(at));
            break;
        }
    }
    if (n.log != i.log && accesses_unnamed(c, n.log) != accesses_unnamed(c, i.log))
        add("port accesses");
    return out;
}

// A run with the departures forced to the game's choice against the interpreted run: ""
// when they end alike and every difference is one `unforced` names, not_comparable when
// either side comes to nothing comparable (a call to no entry, code the image does not
// hold, the cap), else what differs.
const std::string not_comparable = "not comparable";
std::string forced_verdict(const Changes& unforced, const Outcome& f, const Outcome& i) {
    const auto lost = [](const Outcome& o) {
        return o.end == End::left_code || o.end == End::runaway || o.end == End::stopped;
    };
    if (lost(f) || lost(i)) return not_comparable;
    const bool flow = f.end != i.end || f.levels != i.levels || f.waits != i.waits;
    const bool with_sr = f.end == End::returned && i.end == End::returned;
    const std::string unnamed = changes_unnamed(unforced, f, i, flow, with_sr);
    if (unnamed.empty()) return "";
    std::string out = std::string("native ") + end_name(f.end) +
                      (f.levels ? " past " + std::to_string(f.levels) + " callers" : "") +
                      ", interpreted " + end_name(i.end) +
                      (i.levels ? " past " + std::to_string(i.levels) + " callers" : "") + "\n";
    return out + first_difference(f, i, with_sr).text + "not named: " + unnamed + "\n";
}

}   // namespace

void row_setup() {
    static bool done = false;
    if (done) return;
    done = true;
    game_install();
    machine_reset();
    // A game fiber that a whole run of the same program booted is deleted with its stack
    // before the record forgets it.
    if (glue.game_fiber && fiber_current() != glue.game_fiber) fiber_delete(glue.game_fiber);
    glue_reset();
    const cart::Rom& rom = assembled_cart().rom;
    std::memcpy(m68k_rom_image, rom.data(), rom.size());
    std::memset(m68k_rom_image + rom.size(), 0, m68k_rom_image_capacity - rom.size());
    m68k_rom_size = static_cast<std::uint32_t>(rom.size());
    bus_set_memory_map(
        BusMemoryMap{port_read16, port_write8, port_write16, port_rom_limit, port_save_ram});
    bus_sync_rom_limit();
    static const M68kSystem system{
        sys_read8,
        sys_read16,
        sys_read32,
        sys_write8,
        sys_write16,
        sys_write32,
        sys_ram_code_rte,
        nullptr,
        {&glue.insn_count, &glue.cycle_acc, &glue.frame_cycles, &glue.budget, sys_budget},
        m68k_rom_image,
        m68k_work_ram};
    m68k_interp_attach(&system);
    // The runtime's evidence files (a crash report of a seeded state) go to a folder of
    // the process's own, removed when the process ends.
    struct EvidenceDir {
        std::filesystem::path path;
        std::string text;
        ~EvidenceDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static EvidenceDir dir{std::filesystem::temp_directory_path() /
                               ("lockstep_rows_" + std::to_string(::getpid())),
                           {}};
    std::filesystem::create_directories(dir.path);
    dir.text = dir.path.string() + "/";
    evidence_set_directory(dir.text.c_str());
    glue.main_fiber = fiber_convert_thread();
    new_fiber();
}

namespace {

// One state with the waits g_wait_limit lets the runs pass; `passed`: whether a side
// passed one.
RowResult row_run_limited(std::uint32_t addr, NativeRoutine native, std::uint64_t seed,
                          bool& passed) {
    RowResult out;
    passed = false;
    State s = seed_state(seed ^ static_cast<std::uint64_t>(addr) << 32);
    apply_object_record(s, addr, seed);
    apply_compare_seeds(s, addr, seed);
    apply_row_inputs(s, addr, seed);
    load(s);
    std::int32_t rte_at = -1;
    bool status_word = false;
    Outcome i = run_interpreted(
        addr, [](std::uint32_t) {}, &rte_at, &status_word);
    if (rte_at >= 0) {
        // The run left through it, to wherever the seeded bytes sent it (which may even
        // reach the wait or a stop further on): again, with the status word and the stop
        // seeded where it pops them.
        s = with_frame(s, static_cast<std::uint32_t>(rte_at), status_word);
        load(s);
        i = run_interpreted(addr, [](std::uint32_t) {});
    }
    passed = i.waits > 0;
    if (i.lost_return) {
        out.left = true;
        return out;
    }
    load(s);
    const Outcome n = run_native(native, s.frame_at);
    passed = passed || n.waits > 0;
    const CodeImage& code = code_image();
    out.decisions = decisions_of(code, n.tests);
    const Range* own = code_range(code, addr);
    const std::string row_routine = own ? own->routine : "";
    out.test_fault = test_faults(code, n.tests, row_routine);
    std::string what;
    if (n.end == End::left_code) {
        // A state that sends the routine out of the game's entries (a computed jump or call
        // to an address without a row), or one whose writes reach a return address on the
        // stack: the translation goes on as if the callee had returned, the interpreter
        // runs whatever lies there; nothing to compare.
        out.left = true;
        return out;
    }
    if (i.end == End::left_code && i.waits > 0 && !code_range(code, i.where)) {
        // Past a wait the run goes on into the next frame's code, which may lie where the
        // image holds no routine (code the translation has natively only): nothing to
        // compare, as for a call to no entry.
        out.left = true;
        return out;
    }
    if (s.frame_at < 0 && i.end != End::returned && i.end != End::waited &&
        !stops_intact(i.ram.data(), s.regs.a[7])) {
        // The interpreted routine overwrote the return addresses above its stack pointer
        // (a seeded index that reaches the stack) and went where they sent it; the
        // translation's native returns do not read them: nothing to compare, as above.
        out.left = true;
        return out;
    }
    // One side at the cap, the other done late in it: the two cycle tables differ, so the
    // run is as long as the cap on one side and not on the other; not a divergence.
    const auto late = [](const Outcome& o) { return o.cycles >= row_cycle_cap / 2; };
    if ((n.end == End::runaway && late(i)) || (i.end == End::runaway && late(n))) {
        out.runaway = true;
        return out;
    }
    const auto waits_text = [](const Outcome& o) {
        return o.waits ? " past " + std::to_string(o.waits) + " waits" : std::string();
    };
    const bool flow = n.end != i.end || n.levels != i.levels || n.waits != i.waits;
    if (flow) {
        what = std::string("native ") + end_name(n.end) +
               (n.levels ? " past " + std::to_string(n.levels) + " callers" : "") + waits_text(n) +
               ", interpreted " + end_name(i.end) +
               (i.levels ? " past " + std::to_string(i.levels) + " callers" : "") + waits_text(i) +
               (i.why.empty() ? "" : " (" + i.why + ")") + "\n";
    }
    out.waits = flow ? 0 : n.waits;
    if (what.empty() && n.end == End::runaway) {
        out.runaway = true;
        return out;
    }
    // The state where the runs end is compared whether or not they ended alike.
    const bool with_sr = n.end == End::returned && i.end == End::returned;
    const Difference d = first_difference(n, i, with_sr);
    what += d.text;
    if (what.empty()) {
        out.waited = n.end == End::waited;
        if (n.end == End::returned && n.waits == 0)
            out.cycle_difference = static_cast<std::int64_t>(i.cycles) - n.cycles;
        return out;
    }
    // The interpreted instruction that last changed the first differing value.
    std::uint32_t blame = 0;
    if (!flow && (d.reg >= 0 || d.ram >= 0 || d.access >= 0)) {
        load(s);
        M68kState before = m68k;
        g_watch = d.ram >= 0 ? 0xFF0000u + static_cast<std::uint32_t>(d.ram) : 0;
        g_watch_hit = false;
        // A differing RAM byte or port access points at one instruction; a register
        // (the status register last) only at the last that changed it.
        const bool by_ram = d.ram >= 0, by_port = !by_ram && d.access >= 0;
        run_interpreted(addr, [&](std::uint32_t pc) {
            if (by_ram && g_watch_hit) blame = pc;
            g_watch_hit = false;
            if (by_port && g_log.size() > static_cast<std::size_t>(d.access) && !blame) blame = pc;
            if (!by_ram && !by_port && reg_value(m68k, d.reg) != reg_value(before, d.reg))
                blame = pc;
            before = m68k;
        });
        g_watch = 0;
    } else if (i.where) {
        blame = i.where;
    }
    out.equal = false;
    // The departures from the game's code that the interpreted run reached, and whether
    // what they change covers what differs.
    std::string passed_text;
    std::string unnamed;
    std::string forced;   // what the forced run leaves differing, "" when nothing
    if (!code.departures.empty()) {
        std::vector<const Departure*> met;
        load(s);
        run_interpreted(addr, [&](std::uint32_t pc) {
            for (const Departure& dep : code.departures)
                if (dep.addr == pc && std::find(met.begin(), met.end(), &dep) == met.end())
                    met.push_back(&dep);
        });
        // What the departures passed name together. With `forced`: of a departure whose
        // choice is forced, only its memory (its test still reads what it tests).
        const auto named_by = [&](bool forced) {
            Changes all;
            for (const Departure* dep : met) {
                if (!forced || !dep->forcible) {
                    all.regs |= dep->changes.regs;
                    all.flags |= dep->changes.flags;
                    all.flow |= dep->changes.flow;
                }
                all.ranges.insert(all.ranges.end(), dep->changes.ranges.begin(),
                                  dep->changes.ranges.end());
            }
            return all;
        };
        for (const Departure* dep : met)
            passed_text += dep->text + " (" + dep->routine + ", " + dep->file + ":" +
                           std::to_string(dep->line) + ")\n";
        if (!met.empty()) {
            unnamed = changes_unnamed(named_by(false), n, i, flow, with_sr);
            const bool forcible =
                std::any_of(met.begin(), met.end(), [](const Departure* d) { return d->forcible; });
            if (unnamed.empty() && forcible) {
                // The departures' own native code: the same state once more with every
                // departure's choice forced to the game's, compared in full with the 68000
                // code but for what the departures that cannot be forced name.
                load(s);
                kit_force_departures(true);
                const Outcome f = run_native(native, s.frame_at);
                kit_force_departures(false);
                if (out.test_fault.empty())
                    out.test_fault = test_faults(code, f.tests, row_routine);
                forced = forced_verdict(named_by(true), f, i);
                out.forced = forced.empty()             ? Forced::alike
                             : forced == not_comparable ? Forced::not_comparable
                                                        : Forced::differs;
                if (out.forced == Forced::differs)
                    unnamed = "what differs with the departures forced to the game's choice";
                else
                    forced.clear();
            }
            if (unnamed.empty()) {
                out.departure = passed_text.substr(0, passed_text.size() - 1);
                for (const Departure* dep : met)
                    if (std::find(out.departures.begin(), out.departures.end(), dep->addr) ==
                        out.departures.end())
                        out.departures.push_back(dep->addr);
            }
        }
    }
    const NativeRoutine row = dispatch_lookup(addr);
    out.report = "row " + hex(addr) + " " + code_describe(code, addr) +
                 (row == native ? "" : " (a stand-in body)") + ", seed " + std::to_string(seed) +
                 ":\n" + what;
    if (blame)
        out.report +=
            "the interpreted instruction that last changed it: " + code_describe(code, blame) +
            "\n";
    if (!unnamed.empty())
        out.report += "the run passed departures whose changes lists do not name " + unnamed +
                      ":\n" + passed_text;
    if (!forced.empty())
        out.report += "with every departure's choice forced to the game's (kit_force_departures), "
                      "the native run still differs from the 68000 code:\n" +
                      forced;
    return out;
}

}   // namespace

std::string departure_condition(std::uint32_t departure) {
    const auto it = g_conditions.find(departure);
    return it == g_conditions.end() ? "" : it->second;
}

void row_stand_in_departure(NativeRoutine stand_in, std::uint32_t departure) {
    g_stand_ins[stand_in] = departure;
}

RowResult row_run(std::uint32_t addr, NativeRoutine native, std::uint64_t seed) {
    // The normal screen: a widened-only line does what the game's code does at width 0,
    // whatever width a host or an earlier test left.
    vdp_extra_width = 0;
    bool passed = false;
    g_wait_limit = row_waits_passed;
    const auto stand_in = g_stand_ins.find(native);
    g_stand_in_departure = stand_in == g_stand_ins.end() ? 0 : stand_in->second;
    RowResult out = row_run_limited(addr, native, seed, passed);
    if (passed && (out.left || out.runaway)) {
        // Past the wait the run came to nothing comparable (the next frame's code reached
        // a call to no entry, or ran to the cap): compared at the first wait instead.
        g_wait_limit = 0;
        out = row_run_limited(addr, native, seed, passed);
        g_wait_limit = row_waits_passed;
    }
    return out;
}

}   // namespace lockstep

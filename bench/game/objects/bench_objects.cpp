// The object system's per-frame work: the object loop over a full table and the sprite
// builder over a busy display queue, on a synthetic ROM image.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bus.h"
#include "dispatch.h"
#include "game_ram.h"
#include "game_spec.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace {

constexpr std::uint32_t stub_addr = 0x020000;
constexpr std::uint32_t map_addr = 0x040000;   // frame 0: two 2 x 2 pieces

// An object routine that moves its object and queues it, as most families do.
void stub_object() {
    if (kit::jsr(entry::obj_move, 0x020000, 0x020004, 18)) return;
    kit::jmp(entry::obj_queue_display, 10);
}

constexpr DispatchEntry bench_rows[] = {
    {stub_addr, 0, stub_object},
};

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

GameSpec bench_spec() {
    GameSpec s{};
    s.stack_top = 0xFFFE00;
    return s;
}
const GameSpec spec = bench_spec();

// 96 objects of one type in camera frame 1, spread over the screen and four draw levels.
void setup() {
    glue_reset();
    m68k = M68kState{};
    m68k.a[7] = 0xFFFE00;
    std::memset(m68k_work_ram, 0, sizeof m68k_work_ram);
    std::memset(m68k_rom_image, 0, 0x080000);
    m68k_rom_size = 0x080000;
    bus_sync_rom_limit();
    game_spec_set(&spec);
    dispatch_clear_table();
    dispatch_add_list(objects_rows);
    dispatch_add_list(bench_rows);
    std::uint8_t* rom = m68k_rom_image;
    put16(rom + obj_code_table + 4 + 0, stub_addr >> 16);
    put16(rom + obj_code_table + 4 + 2, stub_addr & 0xFFFF);
    put16(rom + sprite_camera_table + 4, 0xFF);
    put16(rom + sprite_camera_table + 6, scrl & 0xFFFF);
    put16(rom + map_addr, 2);
    const std::uint8_t frame[] = {2, 0xF0, 0x05, 0x00, 0x10, 0xF0, 0x00, 0x05, 0x00, 0x14, 0x00};
    std::memcpy(rom + map_addr + 2, frame, sizeof frame);
    for (std::uint32_t i = 0; i < 96; ++i) {
        std::uint8_t* o = m68k_work_ram + (obj_slot_addr(32 + i) & 0xFFFF);
        o[obj_id] = 1;
        o[obj_draw_flags] = 0x04;
        o[obj_sprite_map + 1] = map_addr >> 16;
        put16(o + obj_sprite_map + 2, map_addr & 0xFFFF);
        put16(o + obj_x, 8 + (i * 37) % 360);
        put16(o + obj_y, 16 + (i * 53) % 220);
        o[obj_draw_level] = static_cast<std::uint8_t>(i & 3);
        o[obj_draw_width] = 16;
        put16(o + obj_yvel, 0);   // at rest, so that every iteration draws the same picture
    }
}

void call(kit::Routine r) {
    (void)kit::jsr_dyn(r.addr, 0x000100, 0x000104, 18);
}

void BM_ObjRunAll(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        call(entry::obj_run_all);
        std::memset(m68k_work_ram + (display_queue & 0xFFFF), 0, 0x400);
        glue.cycle_acc = 0;
        glue.insn_at_switch = glue.insn_count;
    }
}
BENCHMARK(BM_ObjRunAll);

void BM_SpritesBuildTable(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        state.PauseTiming();
        call(entry::obj_run_all);   // fill the queue: 96 objects, up to 80 entries drawn
        state.ResumeTiming();
        call(entry::sprites_build_table);
        glue.cycle_acc = 0;
        glue.insn_at_switch = glue.insn_count;
    }
}
BENCHMARK(BM_SpritesBuildTable);

}   // namespace

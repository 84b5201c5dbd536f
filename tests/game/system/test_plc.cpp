// The pattern-load cue queue: decoding cues in steps across frames gives the VRAM that
// decoding every stream at once gives; queue bookkeeping (add, replace, clear, shift).
#include <array>

#include "tiles_codec.h"

namespace {

using namespace services_test;
using namespace tiles_codec;

struct Cue {
    std::uint32_t art;
    std::uint16_t vram;
};

// Lists in ROM: the offset table at plc_list_table, list k behind it.
struct ListBuilder {
    std::uint32_t next = plc_list_table + 0x40;
    void add(int id, const std::vector<Cue>& cues, int count_word) {
        set_rom16(plc_list_table + 2 * id, static_cast<std::uint16_t>(next - plc_list_table));
        set_rom16(next, static_cast<std::uint16_t>(count_word));
        next += 2;
        for (const Cue& c : cues) {
            set_rom32(next, c.art);
            set_rom16(next + 4, c.vram);
            next += 6;
        }
    }
    void add(int id, const std::vector<Cue>& cues) {
        add(id, cues, static_cast<int>(cues.size()) - 1);
    }
};

std::array<std::uint8_t, 65536> vram_copy() {
    std::array<std::uint8_t, 65536> v;
    std::memcpy(v.data(), machine.vdp.vram, v.size());
    return v;
}

bool queue_idle() {
    return ram32(plc + plc_art) == 0 && ram16(plc_tiles_left) == 0;
}

TEST_F(Services, CueStepsGiveTheSameVramAsWholeDecodes) {
    Rng rng{0xC0FFEE12345ull};
    for (int iter = 0; iter < 60; ++iter) {
        reset();
        // Cues with random streams and tile counts, to VRAM addresses that do not overlap.
        std::vector<Cue> cues;
        std::vector<Rows> pictures;
        std::uint32_t art = 0x050000, vram = 0;
        const std::uint32_t n = 1 + rng.below(6);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t tiles = 1 + rng.below(30);
            pictures.push_back(random_picture(rng, tiles));
            const Bytes s = encode(rng, pictures.back(), rng.below(2), random_codes(rng));
            set_rom_bytes(art, s);
            if (i == 0 && iter % 2) vram = 0xC000;   // the command for $C000 is $40000003
            if (i == 1 && iter % 3 == 0) vram = 0xF000 - 32 * tiles;
            cues.push_back({art, static_cast<std::uint16_t>(vram)});
            art += static_cast<std::uint32_t>(s.size() + 1 + rng.below(3));
            vram += 32 * tiles;
        }
        ListBuilder lists;
        lists.add(3, cues);
        m68k.d[0] = 3;
        call(entry::plc_add);   // plc_add
        int frames = 0;
        while (!queue_idle()) {
            ASSERT_LT(++frames, 1000);
            call(entry::plc_run);                                   // plc_run, in the frame code
            const int steps = 1 + static_cast<int>(rng.below(2));   // V-blank and deferred work
            for (int k = 0; k < steps; ++k)
                call(rng.below(3) ? entry::plc_step_9_tiles.addr : entry::plc_step_3_tiles.addr);
        }
        const auto stepped = vram_copy();
        for (std::size_t c = 0; c < cues.size(); ++c)
            for (std::size_t r = 0; r < pictures[c].size(); ++r) {
                const std::uint32_t a = cues[c].vram + 4 * static_cast<std::uint32_t>(r);
                const std::uint32_t got = load_be32(&stepped[a]);
                ASSERT_EQ(got, pictures[c][r]) << iter << " cue " << c << " row " << r;
            }
        std::memset(machine.vdp.vram, 0, sizeof machine.vdp.vram);
        m68k.d[0] = 3;
        call(entry::plc_load_now);   // plc_load_now
        ASSERT_TRUE(vram_copy() == stepped) << iter;
    }
}

// A cue of n tiles takes ceil(n / 9) steps; plc_vram moves by the full batch each step.
TEST_F(Services, CueStepCountAndRetire) {
    Rng rng{77};
    const Rows picture = random_picture(rng, 20);
    set_rom_bytes(0x050000, encode(rng, picture, false, random_codes(rng)));
    ListBuilder lists;
    lists.add(0, {{0x050000, 0x2000}});
    m68k.d[0] = 0;
    call(entry::plc_add);
    call(entry::plc_run);
    EXPECT_EQ(ram16(plc_tiles_left), 20);
    EXPECT_EQ(ram32(plc_row_writer), entry::tiles_row_vram.addr);
    call(entry::plc_run);   // nothing while a cue runs
    EXPECT_EQ(ram16(plc_tiles_left), 20);
    call(entry::plc_step_9_tiles);
    EXPECT_EQ(ram16(plc_tiles_left), 11);
    EXPECT_EQ(ram16(plc + plc_vram), 0x2000 + 0x120);
    call(entry::plc_step_9_tiles);
    EXPECT_EQ(ram16(plc_tiles_left), 2);
    EXPECT_EQ(ram16(plc + plc_vram), 0x2000 + 0x240);
    call(entry::plc_step_9_tiles);   // the last step: 2 tiles, the cue retires
    EXPECT_TRUE(queue_idle());
    EXPECT_EQ(cycles_of(entry::plc_step_9_tiles), 12u + 10u + 16u);   // TST.W, BEQ, the shared RTS
    EXPECT_EQ(cycles_of(entry::plc_step_3_tiles), 12u + 10u + 16u);
}

TEST_F(Services, CueQueueAddReplaceClear) {
    ListBuilder lists;
    lists.add(0, {{0x060000, 0x100}, {0x060100, 0x200}});
    lists.add(1, {{0x070000, 0x300}});
    lists.add(2, {{0x080000, 0x400}}, -1);   // negative count: an empty list
    m68k.a[1] = 0x11111111;
    m68k.a[2] = 0x22222222;
    m68k.d[0] = 0;
    call(entry::plc_add);
    m68k.d[0] = 1;
    call(entry::plc_add);
    m68k.d[0] = 2;
    call(entry::plc_add);
    EXPECT_EQ(m68k.a[1], 0x11111111u);
    EXPECT_EQ(m68k.a[2], 0x22222222u);
    const Cue want[] = {{0x060000, 0x100}, {0x060100, 0x200}, {0x070000, 0x300}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ram32(plc + 6 * i), want[i].art) << i;
        EXPECT_EQ(ram16(plc + 6 * i + 4), want[i].vram) << i;
    }
    set_ram16(plc_tiles_left, 5);
    set_ram32(0xFFF6FC, 0xFFFFFFFF);
    m68k.d[0] = 1;
    call(entry::plc_replace);   // plc_replace
    EXPECT_EQ(ram32(plc), 0x070000u);
    EXPECT_EQ(ram32(plc + 6), 0u);
    EXPECT_EQ(ram16(plc_tiles_left), 0);
    EXPECT_EQ(ram32(0xFFF6FC), 0u);
    m68k.d[0] = 2;
    call(entry::plc_replace);   // an empty list still clears the queue
    EXPECT_EQ(ram32(plc), 0u);
    set_ram32(plc, 0x1234);
    call(entry::plc_clear);   // plc_clear
    for (std::uint32_t a = plc; a < plc_area_end; ++a) ASSERT_EQ(ram8(a), 0);
    EXPECT_EQ(m68k.a[2], 0xFFFFF700u);
    EXPECT_EQ(m68k.d[0] & 0xFFFF, 0xFFFFu);
}

// The shift moves 88 bytes: entry 14 keeps its VRAM word, entry 15 stays as it was.
TEST_F(Services, CueShiftOf88Bytes) {
    for (int queued : {15, 16}) {
        reset();
        for (int i = 0; i < 16; ++i) {
            set_ram32(plc + 6 * i, i < queued ? 0x050000u + 0x100u * i : 0);
            set_ram16(plc + 6 * i + 4, static_cast<std::uint16_t>(0x1000 + i));
        }
        call(entry::plc_shift);
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(ram32(plc + 6 * i), i + 1 < queued ? 0x050000u + 0x100u * (i + 1) : 0) << i;
            EXPECT_EQ(ram16(plc + 6 * i + 4), 0x1000 + i + 1) << i;
        }
        EXPECT_EQ(ram32(plc + 6 * 14), queued == 16 ? 0x050F00u : 0u);
        EXPECT_EQ(ram16(plc + 6 * 14 + 4), 0x100E);
        EXPECT_EQ(ram32(plc + 6 * 15), queued == 16 ? 0x050F00u : 0u);
        EXPECT_EQ(ram16(plc + 6 * 15 + 4), 0x100F);
    }
}

// A full queue takes no more cues: nothing is written behind the 16 entries.
TEST_F(Services, CueAddToFullQueueDropsTheList) {
    ListBuilder lists;
    lists.add(0, {{0x060000, 0x100}, {0x060100, 0x200}, {0x060200, 0x300}});
    for (int i = 0; i < 14; ++i) set_ram32(plc + 6 * i, 0x050000);
    for (std::uint32_t a = 0xFFF6E0; a < 0xFFF800; ++a) set_ram8(a, 0x66);
    m68k.d[0] = 0;
    call(entry::plc_add);   // two of the three cues fit
    EXPECT_EQ(ram32(plc + 6 * 14), 0x060000u);
    EXPECT_EQ(ram32(plc + 6 * 15), 0x060100u);
    call(entry::plc_add);
    for (std::uint32_t a = 0xFFF6E0; a < 0xFFF800; ++a) ASSERT_EQ(ram8(a), 0x66) << std::hex << a;
}

}   // namespace

// The animated level art: artanim_update's zone choice and pause, the one-shot transfer,
// the chain of parts of animators A to D with their timers, frame counters, scripts and
// holds, and the strip of animator B through every strip-column copier. Each frame starts
// from a cleared VRAM; what a frame sent is read back from VRAM and named by the source
// picture it matches.
#include <algorithm>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "game_ram.h"   // zone
#include "items/rewards.h"
#include "level/level.h"
#include "system/startup.h"
#include "system/system_ram.h"

namespace {

using namespace events_test;

// The byte every art source holds at address a: distinct within a strip row.
u8 art_byte(u32 a) {
    return static_cast<u8>(a * 37 + (a >> 8) * 11);
}
u8 source8(u32 a) {
    return a >= 0xFF0000 ? ram8(a) : rom8(a);
}
std::vector<u8> source(u32 a, u32 n) {
    std::vector<u8> out;
    for (u32 i = 0; i < n; ++i) out.push_back(source8(a + i));
    return out;
}
std::vector<u8> vram_at(u32 a, u32 n) {
    return {machine.vdp.vram + a, machine.vdp.vram + a + n};
}

// The strip of animator B for frame f rotated by s bytes, as it lands in VRAM: four
// columns of 32 rows, each row the four bytes from (s + 4c) on, modulo 16.
std::vector<u8> strip_image(u32 f, u32 s) {
    std::vector<u8> out;
    for (u32 c = 0; c < 4; ++c)
        for (u32 r = 0; r < 32; ++r)
            for (u32 i = 0; i < 4; ++i)
                out.push_back(source8(artanim_art_b2 + f * 512 + r * 16 + (s + 4 * c + i) % 16));
    return out;
}

// A VRAM group and the pictures it can show, by name.
struct Picture {
    std::string name;
    std::vector<u8> bytes;
};
struct Group {
    std::string name;
    u32 vram;
    u32 size;
    std::vector<Picture> pictures;
};
// count pictures of `size` bytes, `stride` apart from `src`, named 0, 1, ...
Group group(const char* name, u32 vram, u32 src, u32 size, u32 stride, u32 count) {
    Group g{name, vram, size, {}};
    for (u32 k = 0; k < count; ++k)
        g.pictures.push_back({std::to_string(k), source(src + k * stride, size)});
    return g;
}
// Animator C's group: its seven pictures, and "first" (the block's first 6 tiles twice).
Group group_c(const char* name, u32 vram) {
    Group g = group(name, vram, artanim_art_c, 384, 384, 7);
    std::vector<u8> first = source(artanim_art_c, 192);
    first.insert(first.end(), first.begin(), first.end());
    g.pictures.push_back({"first", first});
    return g;
}
// "" when the group's VRAM is untouched, else the name of the picture it holds ("?" for
// none).
std::string shown(const Group& g) {
    const std::vector<u8> v = vram_at(g.vram, g.size);
    if (std::all_of(v.begin(), v.end(), [](u8 b) { return b == 0; })) return "";
    for (const Picture& p : g.pictures)
        if (p.bytes == v) return p.name;
    return "?";
}

class LevelArtanim : public Camera {
  protected:
    void SetUp() override {
        Camera::SetUp();
        machine.vdp.regs[15] = 2;
        put_table(artanim_zone_table,
                  {entry::artanim_zone_d, entry::artanim_zone_c, entry::artanim_zone_b,
                   entry::artanim_zone_a, entry::game_shared_rts_01C3B6, entry::artanim_zone_a,
                   entry::game_shared_rts_01C3B6});
        put_table(artanim_strip_table,
                  {entry::artanim_strip_copy_0, entry::artanim_strip_copy_1,
                   entry::artanim_strip_copy_2, entry::artanim_strip_copy_3,
                   entry::artanim_strip_copy_4, entry::artanim_strip_copy_5,
                   entry::artanim_strip_copy_6, entry::artanim_strip_copy_7,
                   entry::artanim_strip_copy_8, entry::artanim_strip_copy_9,
                   entry::artanim_strip_copy_10, entry::artanim_strip_copy_11,
                   entry::artanim_strip_copy_12, entry::artanim_strip_copy_13,
                   entry::artanim_strip_copy_14, entry::artanim_strip_copy_15});
        set_rom_bytes(artanim_script_a3, {3, 2, 1, 0});
        set_rom_bytes(artanim_script_d2, {4, 2, 7, 1, 0, 3, 6, 5});
        set_rom_bytes(artanim_script_d3, {1, 3, 0, 2});
        for (u32 a = artanim_art_a1; a < artanim_art_oneshot + 3136; ++a) set_rom8(a, art_byte(a));
        for (u32 a = artanim_ram_d1; a < artanim_ram_d4 + 4 * 512; ++a) set_ram8(a, art_byte(a));
    }

    // Runs artanim_update for `frames` level frames in `zone_n` and lists what each sent:
    // "frame:group=picture".
    std::vector<std::string> run(u32 zone_n, int frames, const std::vector<Group>& groups) {
        set_ram8(zone, zone_n);
        std::vector<std::string> events;
        for (int f = 0; f < frames; ++f) {
            std::fill(std::begin(machine.vdp.vram), std::end(machine.vdp.vram), u8{0});
            call(entry::artanim_update.addr);
            for (const Group& g : groups) {
                const std::string s = shown(g);
                if (!s.empty()) events.push_back(std::to_string(f) + ":" + g.name + "=" + s);
            }
        }
        return events;
    }

    Group a1() const { return group("6F00", 0x6F00, artanim_art_a1, 0x100, 0x100, 2); }
    Group a2() const { return group("6B80", 0x6B80, artanim_art_a2, 0x200, 0x200, 2); }
    Group a3() const { return group("6D80", 0x6D80, artanim_art_a3, 384, 384, 8); }
    Group b1() const { return group("5C40", 0x5C40, artanim_art_b1, 256, 256, 3); }
    Group b2(u32 s) const {
        Group g{"5A40", 0x5A40, 512, {}};
        for (u32 f = 0; f < 3; ++f) g.pictures.push_back({std::to_string(f), strip_image(f, s)});
        return g;
    }
    Group b3() const { return group("5E40", 0x5E40, artanim_art_b3, 192, 192, 4); }
    Group c1() const { return group_c("8900", 0x8900); }
    Group c2() const { return group_c("8A80", 0x8A80); }
    Group d1() const { return group("7200", 0x7200, artanim_ram_d1, 0x200, 0x200, 2); }
    Group d3() const { return group("7000", 0x7000, artanim_ram_d3, 512, 512, 4); }
    Group d4() const { return group("6800", 0x6800, artanim_ram_d4, 512, 512, 4); }
};

// The zone byte picks the animator through the image's table (here D, C, B, A, none, A,
// none); each zone's first frame fires its part 1 only. A6 is left at the data port.
TEST_F(LevelArtanim, ZoneChoice) {
    const std::vector<Group> all = {a1(), a2(), a3(), b1(), b2(0), b3(),
                                    c1(), c2(), d1(), d3(), d4()};
    const std::vector<std::vector<std::string>> want = {
        {"0:6B80=0", "0:7200=0"},
        {"0:8900=first"},
        {"0:5C40=1", "0:5A40=1"},
        {"0:6F00=0"},
        {},
        {"0:6F00=0"},
        {},
    };
    for (u32 z = 0; z < 7; ++z) {
        SCOPED_TRACE(z);
        for (u32 a = artanim_vars; a < artanim_vars + 12; ++a) set_ram8(a, 0);
        m68k.a[6] = 0x1234;
        EXPECT_EQ(run(z, 1, all), want[z]);
        EXPECT_EQ(m68k.a[6], port::vdp_data_port);
    }
}

// While paused nothing is sent and nothing counts; after the pause everything resumes
// where it was.
TEST_F(LevelArtanim, PauseHoldsEverything) {
    set_ram16(artanim_countdown, 3136);
    set_ram16(pause_flag, 1);
    m68k.a[6] = 0x1234;
    EXPECT_EQ(run(3, 3, {a1(), a2(), a3()}), std::vector<std::string>{});
    EXPECT_EQ(ram16(artanim_countdown), 3136);
    EXPECT_EQ(ram16(artanim_vars), 0);
    EXPECT_EQ(m68k.a[6], 0x1234u);
    set_ram16(pause_flag, 0);
    EXPECT_EQ(run(3, 2, {a1(), a2()}), (std::vector<std::string>{"0:6F00=0", "1:6B80=0"}));
    EXPECT_EQ(ram16(artanim_countdown), 3136 - 2 * 448);
}

// The one-shot block goes out in seven 14-tile parts from its end towards its start, one
// a frame, beside the zone's animator; a new start while parts remain begins again from
// the end.
TEST_F(LevelArtanim, OneShotTransfer) {
    std::vector<Group> parts;
    for (u32 k = 0; k < 7; ++k)
        parts.push_back(group(std::to_string(k).c_str(), 0x8000 + k * 448,
                              artanim_art_oneshot + k * 448, 448, 0, 1));
    set_ram16(artanim_countdown, 3136);
    EXPECT_EQ(run(4, 8, parts), (std::vector<std::string>{"0:6=0", "1:5=0", "2:4=0", "3:3=0",
                                                          "4:2=0", "5:1=0", "6:0=0"}));
    EXPECT_EQ(ram16(artanim_countdown), 0);

    set_ram16(artanim_countdown, 3136);
    run(4, 3, parts);
    set_ram16(artanim_countdown, 3136);
    parts.push_back(a1());
    EXPECT_EQ(run(3, 2, parts), (std::vector<std::string>{"0:6=0", "0:6F00=0", "1:5=0"}));
    EXPECT_EQ(ram16(artanim_countdown), 3136 - 2 * 448);
}

// Animator A: part 2 counts only in frames where part 1 does not fire, part 3 only when
// neither does.
TEST_F(LevelArtanim, AnimatorAChain) {
    EXPECT_EQ(run(3, 21, {a1(), a2(), a3()}),
              (std::vector<std::string>{"0:6F00=0", "1:6B80=0", "2:6D80=3", "6:6F00=1", "11:6D80=2",
                                        "12:6F00=0", "18:6F00=1", "20:6B80=1"}));
}

// Animator A part 3 on its own: an odd script byte keeps its picture for 8 runs, an even
// one for 128.
TEST_F(LevelArtanim, AnimatorAPart3Script) {
    const Group g = a3();
    std::vector<std::string> fired;
    for (int n = 0; n < 150; ++n) {
        std::fill(std::begin(machine.vdp.vram), std::end(machine.vdp.vram), u8{0});
        m68k.a[6] = port::vdp_data_port;
        call(entry::artanim_zone_a_part3.addr);
        if (const std::string s = shown(g); !s.empty())
            fired.push_back(std::to_string(n) + "=" + s);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"0=3", "8=2", "136=1", "144=0"}));
}

// Animator B: part 1 shows frames 1, 2, 0 every 20 frames and continues into the strip,
// which fires every other frame with part 1's new frame; part 3 counts only in the
// frames between and so fires every 16, frames 0-3 then 0 again.
TEST_F(LevelArtanim, AnimatorBChain) {
    set_ram8(osc2_value, 5);
    set_ram8(osc2_value + 1, 0xFF);
    std::vector<std::string> want;
    for (int f = 0; f < 66; ++f) {
        if (f % 20 == 0)
            want.push_back(std::to_string(f) + ":5C40=" + std::to_string((f / 20 + 1) % 3));
        if (f % 2 == 0)
            want.push_back(std::to_string(f) + ":5A40=" + std::to_string((f / 20 + 1) % 3));
        if (f % 16 == 1)
            want.push_back(std::to_string(f) + ":5E40=" + std::to_string((f / 16) % 4));
    }
    EXPECT_EQ(run(2, 66, {b1(), b2(5), b3()}), want);
    EXPECT_EQ(ram8(artanim_frame_0), 1);
    EXPECT_EQ(ram8(artanim_frame_3), 1);
}

// The strip at every rotation: each start byte's copier (the two-word one at 14), the
// rotation taken modulo 16 from oscillator 2's high byte only; the registers it leaves.
TEST_F(LevelArtanim, StripColumns) {
    for (u32 s :
         {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 0xFEu}) {
        SCOPED_TRACE(s);
        std::fill(std::begin(machine.vdp.vram), std::end(machine.vdp.vram), u8{0});
        set_ram8(artanim_timer_1, 0);
        set_ram8(artanim_frame_0, 2);
        set_ram16(osc2_value, s << 8 | 0x5A);
        m68k.a[6] = port::vdp_data_port;
        call(entry::artanim_zone_b_strip.addr);
        EXPECT_EQ(vram_at(0x5A40, 512), strip_image(2, s));
        EXPECT_EQ(m68k.a[4], artanim_art_b2 + 2 * 512);
        EXPECT_EQ(m68k.d[3] & 0xFFFF, s + 16);
        EXPECT_EQ(m68k.d[2] & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(m68k.d[1] & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(ram8(artanim_timer_1), 1);
    }
}

// Animator C: frame 0 shows the first 6 tiles twice and holds part 1 for 180 frames and
// part 2 for 120; part 2 then runs through its seven pictures every 8 frames back to
// frame 0, and does not count in a frame in which part 1 fires.
TEST_F(LevelArtanim, AnimatorCHolds) {
    EXPECT_EQ(run(1, 206, {c1(), c2()}),
              (std::vector<std::string>{"0:8900=first", "1:8A80=first", "129:8A80=0", "137:8A80=1",
                                        "145:8A80=2", "153:8A80=3", "161:8A80=4", "169:8A80=5",
                                        "177:8A80=6", "185:8A80=first", "188:8900=0", "196:8900=1",
                                        "204:8900=2"}));
    EXPECT_EQ(ram8(artanim_frame_2), 0);          // part 1's hold
    EXPECT_EQ(ram8(artanim_timer_2), 120 - 17);   // part 2's hold: 20 frames, 3 of them part 1's
}

// Animator D: part 1 sends ROM and RAM frames together; parts 3 and 4 read the same
// script with their own counters and reloads.
TEST_F(LevelArtanim, AnimatorDChain) {
    EXPECT_EQ(run(0, 22, {a2(), d1(), a3(), d3(), d4()}),
              (std::vector<std::string>{"0:6B80=0", "0:7200=0", "1:6D80=4", "2:7000=1", "3:6800=1",
                                        "8:6B80=1", "8:7200=1", "10:6D80=2", "16:6B80=0",
                                        "16:7200=0", "18:6800=3", "19:6D80=7", "21:7000=3"}));
}

}   // namespace

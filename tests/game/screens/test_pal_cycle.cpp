// Zone and title palette cycles: the zone dispatcher, each cycle's period, phase order
// and colour slots, and the three-phase turns of routines B and E.
#include <map>
#include <set>

#include "game_ram.h"   // pal_current, pal_alt_current, zone, act, ...
#include "palettes_fixture.h"
#include "screens/palettes.h"

namespace {

using namespace palettes_test;

constexpr u32 pal_cycle_none = 0x001A44;
constexpr u16 marker = 0x7777;

// Every ROM word of the colour tables holds $C000 plus the low 12 bits of its address,
// so a colour shows where it was read from.
u16 tag(u32 a) {
    return static_cast<u16>(0xC000 | (a & 0x0FFF));
}

// Routine E's cycle list entries.
struct CycleEntry {
    u8 reload, phases;
    u16 table, dest;
};
void rom_cycle_list(u32 at, std::initializer_list<CycleEntry> entries) {
    set_rom16(at, static_cast<u32>(entries.size() - 1));
    u32 a = at + 2;
    for (const CycleEntry& e : entries) {
        set_rom16(a, static_cast<u32>(e.reload) << 8 | e.phases);
        set_rom16(a + 2, e.table);
        set_rom16(a + 4, e.dest);
        a += cycle_entry_size;
    }
}

// The zone table (A, B, none, C, D, E, none), tagged colour tables, routine B's step
// mask (every frame), routine E's lists and both current palettes filled with a marker.
void rom_cycles() {
    const u32 targets[] = {0x001964, 0x001992, pal_cycle_none, 0x001A46,
                           0x001A82, 0x001AC8, pal_cycle_none};
    for (u32 z = 0; z < 7; ++z)
        set_rom16(pal_cycle_zone_table + 2 * z, targets[z] - pal_cycle_zone_table);
    for (u32 a = 0x001B66; a < 0x001DAC; a += 2) set_rom16(a, tag(a));
    for (u32 a = 0x003000; a < 0x003300; a += 2) set_rom16(a, tag(a));
    for (u32 i = 0; i < 8; ++i) set_rom8(pal_cycle_b_flow_mask + i, 1);
    rom_cycle_list(pal_cycle_e_list_act0, {{3, 4, 0x3000, 0xFB28}, {0, 2, 0x3100, 0xFB2A}});
    rom_cycle_list(pal_cycle_e_list, {{1, 3, 0x3200, 0xFB2C}});
    set_palette(pal_current, filled(marker));
    set_palette(pal_alt_current, filled(marker));
}

// The colours of pal_current (and of pal_alt_current, offset by 64) that differ from
// the marker.
std::set<u32> changed() {
    std::set<u32> out;
    for (u32 n = 0; n < 64; ++n) {
        if (colour(pal_current, n) != marker) out.insert(n);
        if (colour(pal_alt_current, n) != marker) out.insert(64 + n);
    }
    return out;
}

// Each zone's first call from a cleared start reaches its routine, which steps at
// once; a zone without a cycle changes nothing and leaves the dispatcher's D0 and D2.
TEST_F(Palettes, ZoneDispatch) {
    const std::set<u32> none;
    const std::map<u8, std::set<u32>> expect = {
        {0, {40, 41, 42, 43}},
        {1,
         {43, 44, 45, 46, 59, 60, 61, 64 + 43, 64 + 44, 64 + 45, 64 + 46, 64 + 59, 64 + 60,
          64 + 61}},
        {2, none},
        {3, {43, 45, 46}},
        {4, {55, 56, 57, 58, 59, 61}},
        {5, {20, 21, 44, 45, 46}},
        {6, none},
    };
    for (const auto& [z, colours] : expect) {
        reset();
        rom_cycles();
        set_ram8(zone, z);
        m68k.d[2] = 0x12345678;
        m68k.d[0] = 0x9ABCDEF0;
        const u32 cycles = cycles_of(0x00193C);
        EXPECT_EQ(changed(), colours) << "zone " << int(z);
        if (colours.empty()) {
            EXPECT_EQ(m68k.d[2], 0u);
            EXPECT_EQ(m68k.d[0], pal_cycle_none - pal_cycle_zone_table);
            EXPECT_EQ(cycles, 4 + 4 + 12 + 4 + 14 + 14 + 16u);
            EXPECT_EQ(ram16(pal_cycle_timer), 0);
        }
    }
}

// The title's and routine A's four-frame cycle: a step every 6th call from a timer of
// 0, frame (index & 3) into colours 40-43, the index counted on as a word through
// $FFFF.
TEST_F(Palettes, FourFrameCycles) {
    struct Case {
        const char* name;
        u32 entry, table, lead_cycles;
    } cases[] = {{"title", 0x00195C, pal_cycle_title_frames, 12 + 10},
                 {"zone A", 0x001964, pal_cycle_a_frames, 12}};
    for (const Case& c : cases) {
        reset();
        rom_cycles();
        set_ram16(pal_cycle_index, 0xFFFE);
        std::vector<int> steps;
        for (int call_no = 1; call_no <= 19; ++call_no) {
            const Palette before = palette(pal_current);
            const u32 cycles = cycles_of(c.entry);
            if (palette(pal_current) == before) {
                EXPECT_EQ(cycles, c.lead_cycles + 16 + 10 + 16) << c.name << " call " << call_no;
                continue;
            }
            steps.push_back(call_no);
            EXPECT_EQ(cycles, c.lead_cycles + 166) << c.name;
            const u32 p = (0xFFFEu + steps.size() - 1) & 3;
            for (u32 i = 0; i < 4; ++i)
                EXPECT_EQ(colour(pal_current, 40 + i), tag(c.table + 8 * p + 2 * i))
                    << c.name << " call " << call_no;
            EXPECT_EQ(ram16(pal_cycle_timer), 5);
        }
        EXPECT_EQ(steps, (std::vector<int>{1, 7, 13, 19})) << c.name;
        EXPECT_EQ(ram16(pal_cycle_index), 0x0002) << c.name;
        EXPECT_EQ(changed(), (std::set<u32>{40, 41, 42, 43})) << c.name;
    }
}

// Routine B's first cycle: every 3rd call, the act's frame table (act 3 its own) into
// colours 43-46 of both palettes. With a step mask of zeros the second cycle changes
// neither its colours nor its phase.
TEST_F(Palettes, ZoneBFirstCycleByAct) {
    for (u8 a = 0; a < 4; ++a) {
        reset();
        rom_cycles();
        for (u32 i = 0; i < 8; ++i) set_rom8(pal_cycle_b_flow_mask + i, 0);
        set_ram8(act, a);
        set_ram16(pal_cycle_slots, 0x0001);
        const u32 table = a == 3 ? pal_cycle_b_frames_act3 : pal_cycle_b_frames;
        std::vector<int> steps;
        for (int call_no = 1; call_no <= 7; ++call_no) {
            set_ram16(level_frames, static_cast<u32>(call_no));
            const Palette before = palette(pal_current);
            call(0x001992);
            if (palette(pal_current) == before) continue;
            const u32 p = static_cast<u32>(steps.size());
            steps.push_back(call_no);
            for (u32 i = 0; i < 4; ++i) {
                EXPECT_EQ(colour(pal_current, 43 + i), tag(table + 8 * p + 2 * i)) << int(a);
                EXPECT_EQ(colour(pal_alt_current, 43 + i), tag(table + 8 * p + 2 * i)) << int(a);
            }
        }
        EXPECT_EQ(steps, (std::vector<int>{1, 4, 7})) << "act " << int(a);
        EXPECT_EQ(ram16(pal_cycle_slots), 0x0001) << "act " << int(a);
        EXPECT_EQ(changed().count(59), 0u) << "act " << int(a);
    }
}

// Routine B's second cycle: steps on the frames whose mask byte is non-zero, forward
// 1, 2, 0, ... or backward 2, 1, 0, ... while path_group_active is set, 3 words into
// colours 59-61 of each palette from its own table.
TEST_F(Palettes, ZoneBSecondCycleMaskAndDirection) {
    const u8 mask[8] = {1, 0, 1, 1, 0, 0, 0x80, 0};
    struct Case {
        const char* name;
        u8 reversed;
        std::vector<u16> phases;   // after each of frames 0-9
    } cases[] = {
        {"forward", 0, {1, 1, 2, 0, 0, 0, 1, 1, 2, 2}},
        {"backward", 1, {2, 2, 1, 0, 0, 0, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        reset();
        rom_cycles();
        for (u32 i = 0; i < 8; ++i) set_rom8(pal_cycle_b_flow_mask + i, mask[i]);
        set_ram8(path_group_active, c.reversed);
        set_ram16(pal_cycle_timer, 0x7FFF);   // keep the first cycle out of the way
        for (u32 f = 0; f < c.phases.size(); ++f) {
            set_ram16(level_frames, 0xFFF8 + f);
            call(0x001992);
            const u16 p = c.phases[f];
            EXPECT_EQ(ram16(pal_cycle_slots), p) << c.name << " frame " << f;
            if (changed().empty()) continue;   // before the first step
            for (u32 i = 0; i < 3; ++i) {
                EXPECT_EQ(colour(pal_current, 59 + i),
                          tag(pal_cycle_b_flow_colours + 6 * p + 2 * i))
                    << c.name << " frame " << f;
                EXPECT_EQ(colour(pal_alt_current, 59 + i),
                          tag(pal_cycle_b_flow_alt_colours + 6 * p + 2 * i))
                    << c.name << " frame " << f;
            }
        }
    }
}

// The three-phase turn at its entry: the old phase's low two bits plus D1.w; a negative
// sum becomes 2, any other of 3 or more 0.
TEST_F(Palettes, ThreePhaseTurn) {
    struct Case {
        u16 old_phase, direction, phase;
    } cases[] = {
        {0, 1, 1},      {1, 1, 2},      {2, 1, 0},      {3, 1, 0},      {0, 0xFFFF, 2},
        {1, 0xFFFF, 0}, {2, 0xFFFF, 1}, {3, 0xFFFF, 2}, {0x0105, 1, 2}, {0xFFFE, 1, 0},
    };
    for (const Case& c : cases) {
        reset();
        rom_cycles();
        set_ram16(pal_cycle_slots, c.old_phase);
        m68k.d[1] = 0xABCD0000u | c.direction;
        call(0x0019F0);
        EXPECT_EQ(ram16(pal_cycle_slots), c.phase) << c.old_phase << " + " << c.direction;
        EXPECT_EQ(colour(pal_current, 59), tag(pal_cycle_b_flow_colours + 6 * c.phase));
    }
}

// Routine C: a step every 8th call; p = index + 1, 0 from 6 on (unsigned); colour 43
// from word 0 of the phase, 45 and 46 from words 1 and 2, colour 44 left alone.
TEST_F(Palettes, ZoneCPeriodAndPhases) {
    reset();
    rom_cycles();
    std::vector<int> steps;
    for (int call_no = 1; call_no <= 17; ++call_no) {
        const Palette before = palette(pal_current);
        call(0x001A46);
        if (palette(pal_current) == before) continue;
        steps.push_back(call_no);
        const u32 p = static_cast<u32>(steps.size());
        EXPECT_EQ(ram16(pal_cycle_index), p);
        EXPECT_EQ(colour(pal_current, 43), tag(pal_cycle_c_colours + 6 * p));
        EXPECT_EQ(colour(pal_current, 45), tag(pal_cycle_c_colours + 6 * p + 2));
        EXPECT_EQ(colour(pal_current, 46), tag(pal_cycle_c_colours + 6 * p + 4));
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 9, 17}));
    EXPECT_EQ(changed(), (std::set<u32>{43, 45, 46}));

    const std::pair<u16, u16> wraps[] = {{4, 5}, {5, 0}, {9, 0}, {0xFFFF, 0}};
    for (auto [index, phase] : wraps) {
        set_ram16(pal_cycle_timer, 0);
        set_ram16(pal_cycle_index, index);
        call(0x001A46);
        EXPECT_EQ(ram16(pal_cycle_index), phase) << index;
        EXPECT_EQ(colour(pal_current, 43), tag(pal_cycle_c_colours + 6 * phase)) << index;
    }
}

// Routine D: a step every 6th call, frame (index & 3): 4 words into colours 55-58, the
// frame's pair into 59 and 61, colour 60 left alone.
TEST_F(Palettes, ZoneDPeriodAndColours) {
    rom_cycles();
    set_ram16(pal_cycle_index, 0x0007);
    std::vector<int> steps;
    for (int call_no = 1; call_no <= 7; ++call_no) {
        const Palette before = palette(pal_current);
        call(0x001A82);
        if (palette(pal_current) != before) steps.push_back(call_no);
        if (call_no != 1) continue;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(colour(pal_current, 55 + i), tag(pal_cycle_d_colours + 8 * 3 + 2 * i));
        EXPECT_EQ(colour(pal_current, 59), tag(pal_cycle_d_pair_colours + 4 * 3));
        EXPECT_EQ(colour(pal_current, 61), tag(pal_cycle_d_pair_colours + 4 * 3 + 2));
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 7}));
    EXPECT_EQ(ram16(pal_cycle_index), 0x0009);
    EXPECT_EQ(changed(), (std::set<u32>{55, 56, 57, 58, 59, 61}));
    EXPECT_EQ(colour(pal_current, 59), tag(pal_cycle_d_pair_colours + 4 * 0));
}

// Routine E over 13 calls from a cleared start. Act 0: the list's entry with reload 3
// and 4 phases writes on calls 1, 5, 9, 13 (phases 1, 2, 3, 0), the one with reload 0
// and 2 phases every call (1, 0, ...); the rotation every 2nd call, backward (2, 1, 0,
// 2 ...), forward while path_group_active is set. Acts 1-3: their own list and
// rotation, the rotation every call.
TEST_F(Palettes, ZoneECycleListAndRotation) {
    struct Case {
        const char* name;
        u8 act_no, reversed;
        u32 rotation;
        std::vector<int> rotation_steps;
        std::vector<u16> rotation_phases;
    } cases[] = {
        {"act 0", 0, 0, pal_cycle_e_rotation_act0, {1, 3, 5, 7, 9, 11, 13}, {2, 1, 0, 2, 1, 0, 2}},
        {"act 0, reversed",
         0,
         1,
         pal_cycle_e_rotation_act0,
         {1, 3, 5, 7, 9, 11, 13},
         {1, 2, 0, 1, 2, 0, 1}},
        {"act 2",
         2,
         0,
         pal_cycle_e_rotation,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        reset();
        rom_cycles();
        set_ram8(act, c.act_no);
        set_ram8(path_group_active, c.reversed);
        std::vector<int> rot_steps, first_steps;
        std::vector<u16> rot_phases;
        for (int call_no = 1; call_no <= 13; ++call_no) {
            const u16 rot_before = colour(pal_current, 44);
            const u16 first_before = colour(pal_current, c.act_no == 0 ? 20 : 22);
            call(0x001AC8);
            const u16 p = ram16(pal_cycle_index);
            if (colour(pal_current, 44) != rot_before) {   // every turn changes the phase
                rot_steps.push_back(call_no);
                rot_phases.push_back(p);
                for (u32 i = 0; i < 3; ++i)
                    EXPECT_EQ(colour(pal_current, 44 + i), tag(c.rotation + 2 * p + 2 * i))
                        << c.name << " call " << call_no;
            }
            if (colour(pal_current, c.act_no == 0 ? 20 : 22) != first_before)
                first_steps.push_back(call_no);
            if (c.act_no == 0) {
                const u16 ph2 = call_no % 2 ? 1 : 0;
                EXPECT_EQ(ram8(pal_cycle_slots + 3), ph2) << c.name << " call " << call_no;
                EXPECT_EQ(colour(pal_current, 21), tag(0x3100 + 2 * ph2));
            }
        }
        EXPECT_EQ(rot_steps, c.rotation_steps) << c.name;
        EXPECT_EQ(rot_phases, c.rotation_phases) << c.name;
        if (c.act_no == 0) {
            EXPECT_EQ(first_steps, (std::vector<int>{1, 5, 9, 13})) << c.name;
            EXPECT_EQ(ram8(pal_cycle_slots), 3) << c.name;       // reloaded on call 13
            EXPECT_EQ(ram8(pal_cycle_slots + 1), 0) << c.name;   // phases 1, 2, 3, 0
            EXPECT_EQ(colour(pal_current, 20), tag(0x3000)) << c.name;
            EXPECT_EQ(changed(), (std::set<u32>{20, 21, 44, 45, 46})) << c.name;
        } else {
            // Reload 1, 3 phases: calls 1, 3, 5 ... with phases 1, 2, 0, 1 ...
            EXPECT_EQ(first_steps, (std::vector<int>{1, 3, 5, 7, 9, 11, 13})) << c.name;
            EXPECT_EQ(ram8(pal_cycle_slots + 1), 7 % 3) << c.name;
            EXPECT_EQ(changed(), (std::set<u32>{22, 44, 45, 46})) << c.name;
        }
    }
}

// An entry's colour is indexed by (phase & $0F): phase 25 of a 30-phase entry reads
// word 9 of its table. The phase compare is unsigned: phase $80 is past a count of 16
// and restarts at 0.
TEST_F(Palettes, ZoneEPhaseIndexAndCompare) {
    rom_cycles();
    rom_cycle_list(pal_cycle_e_list, {{0, 30, 0x3200, 0xFB2C}, {0, 0x10, 0x3100, 0xFB2E}});
    set_ram8(act, 1);
    set_ram8(pal_cycle_slots + 1, 24);
    set_ram8(pal_cycle_slots + 3, 0x7F);
    call(0x001AC8);
    EXPECT_EQ(ram8(pal_cycle_slots + 1), 25);
    EXPECT_EQ(colour(pal_current, 22), tag(0x3200 + 2 * 9));
    EXPECT_EQ(ram8(pal_cycle_slots + 3), 0);
    EXPECT_EQ(colour(pal_current, 23), tag(0x3100));
}

}   // namespace

// Step blocks: the row the lead builds (x order, displacement bytes, flip, short rows),
// the block routine's contact reports, both waiting steps armed only by their own
// contact, the shaking, the staircase of the fall and the row's range test.
#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "steps_fixture.h"

using namespace steps_test;

namespace {

constexpr u32 lead_slot = 40;
constexpr u16 lead_x = 0x1040;
constexpr u16 lead_y = 0x0300;

// The step table: wait for standing, fall, wait for a hit, fall.
void step_blocks_rom() {
    routine_table(step_blocks_routines,
                  {entry::obj_step_blocks_init.addr, entry::obj_step_blocks_lead.addr,
                   entry::obj_step_blocks_block.addr});
    routine_table(step_blocks_steps,
                  {entry::obj_step_blocks_wait_stand.addr, entry::obj_step_blocks_fall.addr,
                   entry::obj_step_blocks_wait_hit.addr, entry::obj_step_blocks_fall.addr});
}

struct StepFixture : StepsFixture {
    u32 lead = 0;
    void SetUp() override {
        StepsFixture::SetUp();
        step_blocks_rom();
        set_ram16(scrl, 0x1000);
    }
    void place(u8 variant, u8 flip = 0) {
        lead = make_obj(lead_slot, obj_id_step_blocks);
        set_ram16(lead + obj_x, lead_x);
        set_ram16(lead + obj_y, lead_y);
        set_ram8(lead + obj_variant, variant);
        set_ram8(lead + obj_status, flip);
        set_ram8(lead + obj_draw_flags, flip);
    }
    // One object-loop pass over the step blocks from the lead's slot on.
    void frame() {
        for (u32 s = lead_slot; s < obj_slot_count; ++s) {
            const u32 o = obj_slot_addr(s);
            if (ram8(o + obj_id) != obj_id_step_blocks) continue;
            m68k.a[0] = o;
            call(entry::obj_step_blocks);
        }
    }
    static u32 block(u32 k) { return obj_slot_addr(lead_slot + k); }
    u8 contact() const { return ram8(lead + step_contact); }
    u8 variant() const { return ram8(lead + obj_variant); }
    void expect_depths(std::initializer_list<u32> depths) const {
        u32 k = 0;
        for (u32 d : depths) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ram16(block(k) + obj_y), lead_y + d);
            ++k;
        }
    }
};

// Four blocks 32 pixels apart, the lead first; every block's fields, its displacement
// byte ($38 upwards, $3B downwards when x-flipped) and its first solid call; the flip
// bits of the placement's draw_flags are replaced by 4.
TEST_F(StepFixture, TheLeadBuildsTheRow) {
    for (u8 flip : {0, 1}) {
        SCOPED_TRACE(+flip);
        SetUp();
        place(0x12, flip);
        m68k.a[0] = lead;
        call(entry::obj_step_blocks);
        for (u32 k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const u32 b = block(k);
            EXPECT_EQ(ram8(b + obj_id), obj_id_step_blocks);
            EXPECT_EQ(ram8(b + obj_routine), k == 0 ? 2u : 4u);
            EXPECT_EQ(ram32(b + obj_sprite_map), step_blocks_map);
            EXPECT_EQ(ram16(b + obj_tile_base), step_blocks_tile_base);
            EXPECT_EQ(ram8(b + obj_draw_flags), 4u);
            EXPECT_EQ(ram8(b + obj_draw_level), 3u);
            EXPECT_EQ(ram8(b + obj_draw_width), 0x10u);
            EXPECT_EQ(ram8(b + obj_variant), 0x12u);
            EXPECT_EQ(ram16(b + obj_x), lead_x + 32 * k);
            EXPECT_EQ(ram16(b + obj_y), lead_y);
            EXPECT_EQ(ram16(b + step_base_x), lead_x);
            EXPECT_EQ(ram16(b + step_base_y), lead_y);
            EXPECT_EQ(ram8(b + step_offset_field), flip ? 0x3B - k : 0x38 + k);
            EXPECT_EQ(ram32(b + step_lead), lead);
        }
        EXPECT_EQ(ram8(block(4) + obj_id), 0u);
        // The lead's own block routine ran in the set-up frame.
        ASSERT_EQ(solid_calls.size(), 1u);
        EXPECT_EQ(solid_calls[0].routine, entry::obj_solid_contact.addr);
        EXPECT_EQ(solid_calls[0].a0, lead);
        EXPECT_EQ(solid_calls[0].d1, 0x10u + 11);
        EXPECT_EQ(solid_calls[0].d2, 16u);
        EXPECT_EQ(solid_calls[0].d3, 17u);
        EXPECT_EQ(solid_calls[0].d4, lead_x);
        EXPECT_EQ(queued(3), 1u);
    }
}

// With one free slot after the lead the row has two blocks, with none only the lead;
// both keep working (the lead's steps run and its followers follow).
TEST_F(StepFixture, ShortRowsWithoutFreeSlots) {
    for (u32 free_slots : {1u, 0u}) {
        SCOPED_TRACE(free_slots);
        SetUp();
        for (u32 s = lead_slot + 1; s < obj_slot_count; ++s) make_obj(s, 0x01);
        if (free_slots) make_obj(100, 0);
        place(1);   // the fall
        m68k.a[0] = lead;
        call(entry::obj_step_blocks);
        EXPECT_EQ(ram8(obj_slot_addr(100) + obj_id), free_slots ? obj_id_step_blocks : 0x01u);
        if (free_slots) {
            EXPECT_EQ(ram16(obj_slot_addr(100) + obj_x), lead_x + 32u);
            EXPECT_EQ(ram8(obj_slot_addr(100) + obj_routine), 4u);
        }
        EXPECT_EQ(ram8(lead + step_offsets), 1u);
        EXPECT_EQ(ram16(lead + obj_y), lead_y + 1u);
    }
}

// The block routine's reports into the lead's byte: $FF for a contact from below, 1 for
// standing, 1 when both apply; no contact leaves the byte as it was.
TEST_F(StepFixture, BlocksReportTheirContacts) {
    struct Case {
        const char* name;
        SolidAnswer answer;
        u8 before, after;
    } cases[] = {
        {"none", {0, false, 0}, 0x00, 0x00},    {"none keeps", {0, false, 0}, 0x01, 0x01},
        {"side", {1, false, 0}, 0x00, 0x00},    {"from below", {0xFFFF, false, 0}, 0x01, 0xFF},
        {"standing", {0, true, 0}, 0xFF, 0x01}, {"landed", {0xFFFF, true, 0}, 0x00, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place(1);
        m68k.a[0] = lead;
        call(entry::obj_step_blocks);
        set_ram8(lead + step_contact, c.before);
        solid_answers[block(2)] = c.answer;
        frame();
        EXPECT_EQ(contact(), c.after);
    }
}

// A landing that releases the object the player stood on before leaves A2 pointing to
// that object; the reports still go to the lead, and the other object's byte is untouched.
TEST_F(StepFixture, ReportsGoToTheLeadWhateverA2Holds) {
    place(1);
    m68k.a[0] = lead;
    call(entry::obj_step_blocks);
    const u32 other = make_obj(60, 0x4A);
    set_ram8(other + step_contact, 0x55);
    solid_answers[block(1)] = {0xFFFF, true, other};
    m68k.a[0] = block(1);
    call(entry::obj_step_blocks);
    EXPECT_EQ(contact(), 1u);
    EXPECT_EQ(ram8(other + step_contact), 0x55u);
    EXPECT_EQ(areg(2), other);
}

// Waiting for standing: a contact from below is recorded but does not arm; standing arms
// 30 frames on the next lead frame, then the fall takes over. The staircase at v = 3 and
// 4, reversed when x-flipped, and its final depths held once the first byte is $80.
TEST_F(StepFixture, StandingArmsTheWaitAndTheFallMakesAStaircase) {
    for (u8 flip : {0, 1}) {
        SCOPED_TRACE(+flip);
        SetUp();
        place(0, flip);
        frame();
        solid_answers[block(2)] = {0xFFFF, false, 0};
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(contact(), 0xFFu);
        EXPECT_EQ(ram16(lead + step_timer), 0u);
        EXPECT_EQ(variant(), 0u);
        solid_answers[block(2)] = {0, true, 0};
        frame();   // reported
        EXPECT_EQ(contact(), 1u);
        EXPECT_EQ(ram16(lead + step_timer), 0u);
        frame();   // armed
        EXPECT_EQ(ram16(lead + step_timer), step_stand_wait);
        for (int i = 0; i < 29; ++i) frame();
        EXPECT_EQ(variant(), 0u);
        EXPECT_EQ(ram16(lead + step_timer), 1u);
        frame();
        EXPECT_EQ(variant(), 1u);
        expect_depths({0, 0, 0, 0});
        for (int i = 0; i < 3; ++i) frame();
        flip ? expect_depths({0, 1, 2, 3}) : expect_depths({3, 2, 1, 0});
        frame();
        flip ? expect_depths({1, 2, 3, 4}) : expect_depths({4, 3, 2, 1});
        for (int i = 0; i < 124; ++i) frame();
        EXPECT_EQ(ram8(lead + step_offsets), step_fall_depth);
        flip ? expect_depths({32, 64, 96, 128}) : expect_depths({128, 96, 64, 32});
        frame();
        EXPECT_EQ(ram8(lead + step_offsets), step_fall_depth);
        flip ? expect_depths({32, 64, 96, 128}) : expect_depths({128, 96, 64, 32});
        EXPECT_EQ(variant(), 1u);
    }
}

// Waiting for a hit: standing records 1 and does not arm; a contact from below arms 60
// frames of shaking (bit 2 of the timer: 0,1,0,1 or 1,0,1,0), the last shake frame leaves
// 0,1,0,1 and the next step (the fall) starts from those bytes.
TEST_F(StepFixture, AHitFromBelowArmsTheShake) {
    place(2);
    frame();
    solid_answers[block(1)] = {0, true, 0};
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(contact(), 1u);
    EXPECT_EQ(ram16(lead + step_timer), 0u);
    solid_answers[block(1)] = {0xFFFF, false, 0};
    frame();   // reported
    solid_answers[block(1)] = {};
    frame();   // armed
    EXPECT_EQ(ram16(lead + step_timer), step_hit_wait);
    expect_depths({0, 0, 0, 0});
    frame();   // 59: bit 2 clear
    expect_depths({0, 1, 0, 1});
    for (int i = 0; i < 4; ++i) frame();   // 55: bit 2 set
    expect_depths({1, 0, 1, 0});
    for (int i = 0; i < 54; ++i) frame();   // 1
    EXPECT_EQ(ram16(lead + step_timer), 1u);
    expect_depths({0, 1, 0, 1});
    frame();
    EXPECT_EQ(variant(), 3u);
    expect_depths({0, 1, 0, 1});
    frame();   // the fall from 0: v = 1
    expect_depths({1, 0, 0, 0});
}

// The row goes in one frame when the lead's initial x leaves the range, without touching
// the respawn byte; a non-zero scene hook keeps a block, neither queued nor deleted.
TEST_F(StepFixture, TheRowLeavesTogether) {
    place(1);
    set_ram8(lead + obj_respawn_slot, 5);
    set_ram8(respawn_bytes + 5, 0x80);
    frame();
    set_ram16(scrl, 0x1400);
    frame();
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ram8(block(k) + obj_id), 0u) << k;
    EXPECT_EQ(ram8(respawn_bytes + 5), 0x80u);
    SetUp();
    place(1);
    frame();
    const u16 before = queued(3);
    set_ram16(scrl, 0x1400);
    hook_skip_point = 0x010EB4;
    frame();
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ram8(block(k) + obj_id), obj_id_step_blocks) << k;
    EXPECT_EQ(queued(3), before);
}

}   // namespace

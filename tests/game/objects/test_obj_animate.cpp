// The animation script interpreter: timing, frame bytes with their flip bits, and every
// command.
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

constexpr u32 table = 0x050000;

// Scripts by animation number.
const std::vector<std::vector<u32>> scripts = {
    {3, 0x01, 0x02, 0xFF},         // 0: restart
    {0, 0x05, 0xFE, 1},            // 1: back one step
    {0, 0x25, 0x45, 0x65, 0xFF},   // 2: frame bytes with flip bits
    {7, 0x03, 0xFC},               // 3: next routine, duration 7
    {0, 0x02, 0xFD, 1},            // 4: switch to animation 1
    {0, 0x04, 0xFB},               // 5: reset routine2
    {0, 0x06, 0xFA},               // 6: next routine2
    {0x90, 0x07, 0x08, 0xFF},      // 7: a duration of $90
    {0, 0x01, 0xE0},               // 8: a byte of $80-$F9 does nothing
    {0, 0xFF},                     // 9: restart shows a byte of $80 or more as a frame
};

u32 script_addr(u32 n) {
    return table + 0x100 + 0x10 * n;
}

struct Animate : ObjFixture {
    u32 obj = 0;
    void SetUp() override {
        ObjFixture::SetUp();
        for (u32 n = 0; n < scripts.size(); ++n) {
            set_rom16(table + 2 * n, script_addr(n) - table);
            u32 at = script_addr(n);
            for (u32 b : scripts[n]) set_rom8(at++, b);
        }
        obj = make_obj(40, 1);
    }
    // Starts animation `id` as an object routine does: a change of anim_id.
    void start(u32 id) {
        set_ram8(obj + obj_anim_id, id);
        set_ram8(obj + obj_anim_prev, 0xEE);
    }
    void animate() {
        m68k.a[0] = obj;
        m68k.a[1] = table;
        call(entry::obj_animate);
    }
    u32 frame() const { return ram8(obj + obj_map_frame); }
    u32 step() const { return ram8(obj + obj_anim_step); }
};

TEST_F(Animate, RestartScriptWithDurationThree) {
    start(0);
    std::vector<u32> frames;
    for (int call_no = 1; call_no <= 12; ++call_no) {
        animate();
        frames.push_back(frame());
    }
    // Calls 1, 5, 9 take steps: frames 1, 2, then the $FF shows step 0 again.
    EXPECT_EQ(frames, (std::vector<u32>{1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(ram8(obj + obj_anim_prev), 0u);
}

TEST_F(Animate, BackOneStepEveryCall) {
    start(1);
    for (int i = 0; i < 5; ++i) {
        set_ram8(obj + obj_map_frame, 0);
        animate();
        EXPECT_EQ(frame(), 5u) << i;
        EXPECT_EQ(step(), 1u) << i;
    }
}

TEST_F(Animate, FrameBytesMirrorAgainstTheFacing) {
    struct Row {
        u32 status, draw_flags_before;
        u32 frames[3];      // $25, $45, $65
        u32 flip_bits[3];   // draw_flags bits 0-1 after each
    } rows[] = {
        {0x00, 0x00, {5, 5, 5}, {1, 2, 3}},
        {0x01, 0xFF, {5, 5, 5}, {0, 3, 2}},   // $25 on an x-flipped object: no mirror
        {0x03, 0xA8, {5, 5, 5}, {2, 1, 0}},
        {0xFC, 0x5C, {5, 5, 5}, {1, 2, 3}},   // other status bits are ignored
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status);
        SetUp();
        set_ram8(obj + obj_status, r.status);
        set_ram8(obj + obj_draw_flags, r.draw_flags_before);
        start(2);
        for (int k = 0; k < 3; ++k) {
            animate();
            EXPECT_EQ(frame(), r.frames[k]);
            EXPECT_EQ(ram8(obj + obj_draw_flags) & 3, r.flip_bits[k]) << k;
            EXPECT_EQ(ram8(obj + obj_draw_flags) & 0xFC, r.draw_flags_before & 0xFC) << k;
        }
    }
}

TEST_F(Animate, SwitchCommand) {
    start(4);
    animate();
    EXPECT_EQ(frame(), 2u);
    animate();   // $FD 1: anim_id changes, the frame stays
    EXPECT_EQ(ram8(obj + obj_anim_id), 1u);
    EXPECT_EQ(frame(), 2u);
    EXPECT_EQ(step(), 1u);
    animate();   // the change restarts with animation 1's first frame
    EXPECT_EQ(frame(), 5u);
    EXPECT_EQ(ram8(obj + obj_anim_prev), 1u);
}

TEST_F(Animate, NextRoutineCommandRepeatsAfterTheDuration) {
    start(3);
    std::vector<u32> routine;
    for (int call_no = 1; call_no <= 17; ++call_no) {
        animate();
        routine.push_back(ram8(obj + obj_routine));
    }
    EXPECT_EQ(frame(), 3u);
    EXPECT_EQ(step(), 1u);   // still addresses the command
    for (int i = 0; i < 17; ++i) {
        const u32 want = i < 8 ? 0 : i < 16 ? 2 : 4;   // calls 9 and 17
        EXPECT_EQ(routine[i], want) << "call " << i + 1;
    }
}

TEST_F(Animate, Routine2Commands) {
    start(5);
    animate();
    EXPECT_EQ(frame(), 4u);
    set_ram8(obj + obj_routine2, 6);
    animate();   // $FB: step 0, routine2 0
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(ram8(obj + obj_routine2), 0u);
    set_ram8(obj + obj_map_frame, 0);
    animate();
    EXPECT_EQ(frame(), 4u);
    EXPECT_EQ(step(), 1u);

    start(6);
    animate();
    animate();
    animate();   // the $FA is met at every call
    EXPECT_EQ(ram8(obj + obj_routine2), 4u);
    EXPECT_EQ(frame(), 6u);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(ram8(obj + obj_routine), 0u);
}

TEST_F(Animate, LongDurationStepsEveryCall) {
    start(7);
    std::vector<u32> frames;
    for (int i = 0; i < 4; ++i) {
        animate();
        frames.push_back(frame());
    }
    EXPECT_EQ(frames, (std::vector<u32>{7, 8, 7, 8}));
    EXPECT_EQ(ram8(obj + obj_anim_timer), 0x90u);
}

TEST_F(Animate, UnknownCommandByteDoesNothing) {
    start(8);
    animate();
    set_ram8(obj + obj_draw_flags, 0x40);
    animate();
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(ram8(obj + obj_draw_flags), 0x40);
    EXPECT_EQ(ram8(obj + obj_routine), 0u);
    EXPECT_EQ(ram8(obj + obj_routine2), 0u);
    EXPECT_EQ(ram8(obj + obj_anim_id), 8u);
}

TEST_F(Animate, RestartShowsACommandByteAsAFrame) {
    start(9);
    animate();
    EXPECT_EQ(frame(), 0x1Fu);
    EXPECT_EQ(ram8(obj + obj_draw_flags) & 3, 3u);
    EXPECT_EQ(step(), 1u);
}

TEST_F(Animate, ClearedRecordStartsAnimationZeroAtOnce) {
    animate();   // anim_id 0 = anim_prev 0: no restart, but the timer of 0 runs out
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(ram8(obj + obj_anim_timer), 3u);
}

TEST_F(Animate, RegistersAfterACall) {
    start(3);
    for (int r = 2; r < 8; ++r) m68k.d[r] = 0x01010101u * r;
    for (int r = 2; r < 7; ++r) m68k.a[r] = 0x00FF0000u + r;
    animate();   // a step: A1 = the script
    EXPECT_EQ(areg(1), script_addr(3));
    EXPECT_EQ(areg(0), obj);
    for (int r = 2; r < 8; ++r) EXPECT_EQ(m68k.d[r], 0x01010101u * r) << r;
    for (int r = 2; r < 7; ++r) EXPECT_EQ(areg(r), 0x00FF0000u + r) << r;
    animate();   // no step: A1 stays the table, D0 = anim_id
    EXPECT_EQ(areg(1), table);
    EXPECT_EQ(m68k.d[0], 3u);
}

}   // namespace

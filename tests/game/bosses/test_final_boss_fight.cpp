// test_final_boss_fight.cpp — the final boss's body and fight states 0 to 4: the state
// dispatch and display, the wait for the arena, the piston pair and its carrier, the hits
// and the protection, the end of an attack (defeat or emitter attack), the emitter attack
// and its sounds, pieces that were never made, and whole attacks with the real pistons.
#include "boss_fixture.h"
#include "bosses/boss6.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_fight.h"
#include "bosses/final_emitter.h"
#include "bosses/final_pistons.h"
#include "bosses/weight_ball.h"
#include "game_ram.h"   // scrl
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/continue_screen.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

// ---- Stand-ins --------------------------------------------------------------------------------

struct SolidCall {
    u32 d1, d2, d3, d4;
};
u32 body_addr = 0;
s16 body_contact = 0;   // D4 that the solid contact returns for the body
std::vector<SolidCall> solid_calls;
std::vector<u32> animate_calls;   // A1 of each obj_animate call for the body
std::vector<u8> sounds;           // D0.b of each snd_request_b
u16 random_low = 0;               // math_random's new word

void solid_stand_in(u32) {
    if (m68k.a[0] == body_addr) {
        solid_calls.push_back(
            {m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF, m68k.d[4] & 0xFFFF});
        m68k.d[4] = static_cast<u32>(static_cast<std::int32_t>(body_contact));
    } else {
        m68k.d[4] = 0;
    }
    kit::rts();
}
void animate_stand_in(u32) {
    if (m68k.a[0] == body_addr) animate_calls.push_back(m68k.a[1]);
    kit::rts();
}
void sound_stand_in(u32) {
    sounds.push_back(static_cast<u8>(m68k.d[0]));
    kit::rts();
}
// As the game's generator answers (not the fixture's random_stand_in): the seed's high word
// from before the step in D0's high word, the new random word in its low word.
void random_seed_stand_in(u32) {
    m68k.d[0] = (u32{ram16(random_seed)} << 16) | random_low;
    m68k.d[1] = 0x13572468;
    kit::rts();
}

// States 6 and later are another family's: a row inside a ROM table of this one (no
// routine of the game sits there) records that the body reached them.
constexpr u32 defeat_stand_in_addr = final_boss_part_bytes + 2;
std::vector<u8> defeat_runs;   // final_boss_state of each run
void defeat_stub() {
    defeat_runs.push_back(ram8(m68k.a[0] + final_boss_state));
    kit::rts();
}
const DispatchEntry defeat_row[] = {{defeat_stand_in_addr, 0, defeat_stub}};

// ---- Fixture ----------------------------------------------------------------------------------

constexpr u32 emitter_slot = 32;
constexpr u32 body_slot = 40;
constexpr u32 first_piston_slot = 41;   // variants 0, 2, 4, 6 in slots 41-44
// The pair table: pair n is words 2n and 2n + 1 (offsets into the piston slot words).
constexpr u16 pair_words[8] = {0, 2, 4, 6, 6, 0, 2, 4};
constexpr u16 piston_positions[4][2] = {
    {0x2310, 0x0580}, {0x2390, 0x0580}, {0x2330, 0x0400}, {0x23B0, 0x0400}};

struct FinalBossFightTest : BossFixture {
    u32 body = 0, emitter = 0;
    u32 pistons[4] = {};

    void SetUp() override {
        BossFixture::SetUp();
        dispatch_add_list(defeat_row);
        solid_calls.clear();
        animate_calls.clear();
        sounds.clear();
        defeat_runs.clear();
        body_contact = 0;
        random_low = 0;
        routine_table(final_boss_state_table,
                      {entry::final_boss_wait.addr, entry::final_boss_piston_attack.addr,
                       entry::final_boss_emitter_attack.addr, defeat_stand_in_addr,
                       defeat_stand_in_addr, defeat_stand_in_addr, defeat_stand_in_addr,
                       defeat_stand_in_addr});
        for (u32 i = 0; i < 8; ++i) set_rom16(final_boss_pair_table + 2 * i, pair_words[i]);

        emitter = make_obj(emitter_slot, obj_type_final_boss_emitter);
        body = make_obj(body_slot, obj_type_final_boss);
        body_addr = body;
        set_ram8(body + obj_routine, 2);
        set_ram8(body + obj_draw_level, 3);
        set_ram16(body + obj_x, 0x2400);
        set_ram16(body + obj_y, 0x0500);
        set_ram32(emitter + boss_parent, body);
        set_ram16(body + final_boss_emitter_slot, emitter & 0xFFFF);
        for (u32 k = 0; k < 4; ++k) {
            pistons[k] = make_obj(first_piston_slot + k, obj_type_final_boss_piston);
            set_ram8(pistons[k] + obj_variant, 2 * k);
            set_ram32(pistons[k] + boss_parent, body);
            set_ram16(body + final_boss_piston_slots + 2 * k, pistons[k] & 0xFFFF);
        }
        // The fight fields as the set-up leaves them.
        set_ram8(body + obj_touch_count, final_boss_hits);
        set_ram16(body + final_boss_cue, 0xFFFF);
        set_ram16(player_x, 0x2480);
    }
    void state(u8 s) const { set_ram8(body + final_boss_state, s); }
    void frame() const {
        m68k.a[0] = body;
        call(entry::final_boss_body);
    }
    // A piston attack under way (started, both pistons still moving).
    void attack_running() const {
        state(2);
        set_ram16(body + final_boss_cue, 0);
        set_ram16(body + final_boss_busy, 1);
    }
    u8 touches() const { return ram8(body + obj_touch_count); }
    u8 hurt_timer() const { return ram8(body + final_boss_hurt_timer); }
    u8 anim() const { return ram8(body + obj_anim_id); }
    s16 busy() const { return static_cast<s16>(ram16(body + final_boss_busy)); }
};

// ---- Body and state 0 -------------------------------------------------------------------------

// The body runs the state the ROM table gives for final_boss_state, then is queued at its
// draw level, whatever the state.
TEST_F(FinalBossFightTest, BodyRunsItsStateThenIsQueued) {
    for (u8 s : {6, 8, 14}) {
        state(s);
        frame();
    }
    EXPECT_EQ(defeat_runs, (std::vector<u8>{6, 8, 14}));
    EXPECT_EQ(queued(3), 3);
    EXPECT_EQ(ram8(body + obj_routine), 2);   // the state is not the routine
}

// State 0 waits for an empty pattern-load queue and camera x $2450 (unsigned); the long
// seed grows by 1 on every frame, waiting or not.
TEST_F(FinalBossFightTest, WaitForArena) {
    struct Case {
        const char* name;
        u32 plc_head;
        u16 camera_x;
        bool starts;
    };
    const Case cases[] = {
        {"cue pending, camera past the arena", 0x00012345, 0x2500, false},
        {"queue empty, camera one pixel short", 0, 0x244F, false},
        {"queue empty, camera at the arena", 0, 0x2450, true},
        {"queue empty, camera far right (unsigned)", 0, 0x9000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state(0);
        set_ram32(plc, c.plc_head);
        set_ram16(scrl, c.camera_x);
        set_ram32(random_seed, 0x1234FFFF);
        frame();
        EXPECT_EQ(ram8(body + final_boss_state), c.starts ? 2 : 0);
        EXPECT_EQ(ram32(random_seed), 0x12350000u);
        EXPECT_EQ(queued(3), 1);
        EXPECT_TRUE(sounds.empty());
    }
}

// ---- State 2: the start of an attack ----------------------------------------------------------

// Bits 2-3 of the new random word pick the pair; the seed's top bit (from before the step)
// picks which piston of the pair carries the body. The carrier gets $FF and $FFFF, the
// other $01 and 0, the other two pistons nothing; the protection is cancelled, the start
// sound requested, and the contact phase runs on the same frame.
TEST_F(FinalBossFightTest, AttackStartPicksPairAndCarrier) {
    struct Case {
        u16 random_word, seed_high;
        u32 carrier, other;   // piston numbers (variant / 2)
    };
    const Case cases[] = {
        {0x0000, 0x1234, 0, 1}, {0xFFF3, 0x7FFF, 0, 1},   // bits 2-3 clear, other bits ignored
        {0x0004, 0x0000, 2, 3}, {0x0008, 0x0000, 3, 0}, {0x000C, 0x0000, 1, 2},
        {0x0000, 0x8000, 1, 0}, {0x0004, 0xFFFF, 3, 2}, {0x0008, 0x8000, 0, 3},
        {0x000C, 0x9000, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.random_word << " " << c.seed_high);
        SetUp();
        state(2);
        set_ram8(body + final_boss_hurt_timer, 40);
        random_low = c.random_word;
        set_ram16(random_seed, c.seed_high);
        frame();
        for (u32 k = 0; k < 4; ++k) {
            const u8 want_cmd = k == c.carrier ? 0xFF : k == c.other ? 0x01 : 0x00;
            const u16 want_carrier = k == c.carrier ? 0xFFFF : 0;
            EXPECT_EQ(ram8(pistons[k] + piston_command), want_cmd) << k;
            EXPECT_EQ(ram16(pistons[k] + piston_carrier), want_carrier) << k;
        }
        EXPECT_EQ(ram16(body + final_boss_cue), 2 * c.carrier);
        EXPECT_EQ(busy(), 1);
        EXPECT_EQ(hurt_timer(), 0);
        EXPECT_EQ(sounds, std::vector<u8>{final_boss_sound_pistons});
        EXPECT_EQ(solid_calls.size(), 1u);   // the contact phase ran
        EXPECT_EQ(animate_calls, std::vector<u32>{boss6_anim_table});
        EXPECT_EQ(anim(), final_boss_anim_normal);
        EXPECT_EQ(ram8(body + final_boss_state), 2);
    }
}

// ---- State 2: contact and hits ----------------------------------------------------------------

// Facing and the solid box: status bit 0 set while the player is not left of the body
// (unsigned), the box $2B wide each side, $14 above and below, D4 = x.
TEST_F(FinalBossFightTest, FacesPlayerAndIsSolid) {
    struct Case {
        u16 player;
        u8 status_before, status_after;
    };
    const Case cases[] = {{0x2400, 0x00, 0x01}, {0x23FF, 0x01, 0x00}, {0x2500, 0x80, 0x81}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        SetUp();
        attack_running();
        set_ram16(player_x, c.player);
        set_ram8(body + obj_status, c.status_before);
        frame();
        EXPECT_EQ(ram8(body + obj_status), c.status_after);
        ASSERT_EQ(solid_calls.size(), 1u);
        EXPECT_EQ(solid_calls[0].d1, 0x2Bu);
        EXPECT_EQ(solid_calls[0].d2, 0x14u);
        EXPECT_EQ(solid_calls[0].d3, 0x14u);
        EXPECT_EQ(solid_calls[0].d4, 0x2400u);
    }
}

// One frame of contact: only a side contact by a rolled-up player with no protection
// running hits; every side contact moves the seed's high word on by 7; a rolled-up player
// at the side is thrown back, away from the body, hit or not.
TEST_F(FinalBossFightTest, ContactCases) {
    struct Case {
        const char* name;
        s16 contact;
        u8 player_anim, timer_before, touches_before;
        u16 player;
        u8 touches_after, timer_after, anim_after;
        u16 xvel_after;
        bool seed_moved, hit_sound;
    };
    const u16 right = 0x2480, left = 0x2380;
    const Case cases[] = {
        {"rolled, right, no protection: hit", 1, 2, 0, 8, right, 7, 99, 3, 0x0300, true, true},
        {"rolled, left: hit, thrown left", 1, 2, 0, 8, left, 7, 99, 3, 0xFD00, true, true},
        {"rolled, protected: thrown only", 1, 2, 50, 8, right, 8, 49, 3, 0x0300, true, false},
        {"rolled, last protected frame", 1, 2, 1, 8, left, 8, 0, 1, 0xFD00, true, false},
        {"not rolled at the side", 1, 0, 0, 8, right, 8, 0, 1, 0x1111, true, false},
        {"not rolled, protected", 1, 0, 20, 8, right, 8, 19, 3, 0x1111, true, false},
        {"rolled, from below", -1, 2, 0, 8, right, 8, 0, 1, 0x1111, false, false},
        {"rolled, no contact, protected", 0, 2, 10, 8, right, 8, 9, 3, 0x1111, false, false},
        {"the eighth hit", 1, 2, 0, 1, right, 0, 99, 3, 0x0300, true, true},
        {"a hit with no touch left stops at 0", 1, 2, 0, 0, right, 0, 99, 3, 0x0300, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        attack_running();
        body_contact = c.contact;
        set_ram8(player_anim_id, c.player_anim);
        set_ram8(body + final_boss_hurt_timer, c.timer_before);
        set_ram8(body + obj_touch_count, c.touches_before);
        set_ram16(player_x, c.player);
        set_ram16(player_xvel, 0x1111);
        set_ram32(random_seed, 0xFFFC0005);
        frame();
        EXPECT_EQ(touches(), c.touches_after);
        EXPECT_EQ(hurt_timer(), c.timer_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(ram16(player_xvel), c.xvel_after);
        EXPECT_EQ(ram32(random_seed), c.seed_moved ? 0x00030005u : 0xFFFC0005u);
        EXPECT_EQ(sounds, c.hit_sound ? std::vector<u8>{sound_boss_hit} : std::vector<u8>{});
        EXPECT_EQ(animate_calls, std::vector<u32>{boss6_anim_table});
        EXPECT_EQ(ram8(body + final_boss_state), 2);   // a hit never ends the attack
    }
}

// A rolled-up player pressing against the side every frame: hits on frames 0, 100 and
// 200; after each the hurt animation shows on that frame and the 98 after it.
TEST_F(FinalBossFightTest, ProtectionAfterAHit) {
    attack_running();
    body_contact = 1;
    set_ram8(player_anim_id, player_anim_rolled);
    std::vector<int> hits;
    int hurt_frames = 0;
    for (int f = 0; f < 250; ++f) {
        const u8 before = touches();
        frame();
        if (touches() != before) hits.push_back(f);
        if (f < 100 && anim() == final_boss_anim_hurt) ++hurt_frames;
    }
    EXPECT_EQ(hits, (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(hurt_frames, 99);
    EXPECT_EQ(touches(), 5);
}

// ---- State 2: the end of an attack ------------------------------------------------------------

// Once both pistons have reported (busy negative): with no touch left the body goes to
// state 6 at ($25C0, $053C) with half height 20, else to the emitter attack with the cue
// set; neither frame steps the animation or the contact.
TEST_F(FinalBossFightTest, AttackEndDecidesDefeat) {
    for (u8 left : {0, 3}) {
        SCOPED_TRACE(int(left));
        SetUp();
        attack_running();
        set_ram16(body + final_boss_busy, 0xFFFF);
        set_ram8(body + obj_touch_count, left);
        set_ram8(body + obj_half_height, 0x30);
        frame();
        if (left == 0) {
            EXPECT_EQ(ram8(body + final_boss_state), final_boss_defeat_state);
            EXPECT_EQ(ram16(body + obj_x), final_boss_defeat_x);
            EXPECT_EQ(ram16(body + obj_y), final_boss_defeat_y);
            EXPECT_EQ(ram8(body + obj_half_height), final_boss_defeat_half_height);
            EXPECT_EQ(ram16(body + final_boss_cue), 0);
        } else {
            EXPECT_EQ(ram8(body + final_boss_state), 4);
            EXPECT_EQ(ram16(body + final_boss_cue), 0xFFFF);
            EXPECT_EQ(busy(), 0);
            EXPECT_EQ(ram16(body + obj_x), 0x2400);
            EXPECT_EQ(ram8(body + obj_half_height), 0x30);
        }
        EXPECT_TRUE(solid_calls.empty());
        EXPECT_TRUE(animate_calls.empty());
        EXPECT_EQ(queued(3), 1);
    }
}

// ---- State 4 ----------------------------------------------------------------------------------

// The emitter is fired once (cue negative) with its sound; the sound comes again on every
// frame whose counter is a multiple of 16, twice when that is the firing frame. The body is
// neither solid nor animated; the emitter's report sends it back to the piston attack.
TEST_F(FinalBossFightTest, EmitterAttack) {
    state(4);
    set_ram16(fcnt_low_word, 0x0020);
    frame();
    EXPECT_EQ(ram8(emitter + emitter_command), final_boss_fire);
    EXPECT_EQ(ram16(body + final_boss_cue), 0);
    EXPECT_EQ(sounds, (std::vector<u8>{final_boss_sound_emitter, final_boss_sound_emitter}));

    set_ram8(emitter + emitter_command, 0);   // the emitter takes its command
    sounds.clear();
    std::vector<u16> sounding;
    for (u16 f = 0x21; f <= 0x41; ++f) {
        set_ram16(fcnt_low_word, f);
        const std::size_t n = sounds.size();
        frame();
        if (sounds.size() != n) sounding.push_back(f);
    }
    EXPECT_EQ(sounding, (std::vector<u16>{0x30, 0x40}));
    EXPECT_EQ(ram8(emitter + emitter_command), 0);
    EXPECT_EQ(ram8(body + final_boss_state), 4);
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_TRUE(animate_calls.empty());

    set_ram16(body + final_boss_busy, 0xFFFF);   // the volley is over
    set_ram16(fcnt_low_word, 0x43);
    frame();
    EXPECT_EQ(ram8(body + final_boss_state), 2);
    EXPECT_EQ(ram16(body + final_boss_cue), 0xFFFF);
    EXPECT_EQ(busy(), 0);
    EXPECT_EQ(queued(3), 35);
}

// ---- Pieces that were never made --------------------------------------------------------------

// A piston whose slot word names no piece gets no command and counts as reported at once:
// with one piston of the pair missing the attack waits only for the other; with both
// missing it ends on the frame it starts. Nothing is written where the word points.
TEST_F(FinalBossFightTest, MissingPistonsCountAsReported) {
    struct Case {
        const char* name;
        bool carrier_made, other_made;
        s16 busy_after;
        u8 state_after;
    };
    const Case cases[] = {
        {"carrier missing", false, true, 0, 2},
        {"other missing", true, false, 0, 2},
        {"both missing", false, false, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state(2);
        random_low = 0x0004;   // pair 1: carrier piston 2, other piston 3
        if (!c.carrier_made) set_ram16(body + final_boss_piston_slots + 4, final_boss_no_piece);
        if (!c.other_made) set_ram16(body + final_boss_piston_slots + 6, final_boss_no_piece);
        set_ram32(0xFF0028, 0x5A5A5A5A);   // what a slot word of 0 would reach
        set_ram32(0xFF002C, 0x5A5A5A5A);
        set_ram32(0xFF0030, 0x5A5A5A5A);
        frame();
        EXPECT_EQ(busy(), c.busy_after);
        EXPECT_EQ(ram8(body + final_boss_state), c.state_after);
        EXPECT_EQ(ram8(pistons[2] + piston_command), c.carrier_made ? 0xFF : 0);
        EXPECT_EQ(ram8(pistons[3] + piston_command), c.other_made ? 0x01 : 0);
        EXPECT_EQ(ram32(0xFF0028), 0x5A5A5A5Au);
        EXPECT_EQ(ram32(0xFF002C), 0x5A5A5A5Au);
        EXPECT_EQ(ram32(0xFF0030), 0x5A5A5A5Au);
        EXPECT_EQ(rom32(0x000028), 0u);
        EXPECT_EQ(rom32(0x000030), 0u);
    }
}

// Without an emitter the volley counts as over at once: the emitter attack goes back to
// the piston attack on the frame it starts (its sound still requested).
TEST_F(FinalBossFightTest, MissingEmitterCountsAsReported) {
    set_ram16(body + final_boss_emitter_slot, final_boss_no_piece);
    set_ram32(0xFF0028, 0x5A5A5A5A);
    state(4);
    set_ram16(fcnt_low_word, 1);
    frame();
    EXPECT_EQ(ram8(body + final_boss_state), 2);
    EXPECT_EQ(ram16(body + final_boss_cue), 0xFFFF);
    EXPECT_EQ(busy(), 0);
    EXPECT_EQ(sounds, std::vector<u8>{final_boss_sound_emitter});
    EXPECT_EQ(ram32(0xFF0028), 0x5A5A5A5Au);
    EXPECT_EQ(rom8(0x000029), 0);
}

// ---- Whole attacks with the real pistons ------------------------------------------------------

struct FinalBossAttackTest : FinalBossFightTest {
    void SetUp() override {
        FinalBossFightTest::SetUp();
        routine_table(piston_routine_table,
                      {entry::piston_init.addr, entry::piston_idle.addr, entry::piston_move.addr});
        for (u32 v = 0; v < 4; ++v) {
            set_rom16(piston_position_table + 4 * v, piston_positions[v][0]);
            set_rom16(piston_position_table + 4 * v + 2, piston_positions[v][1]);
        }
        routine_table(piston_motion_table,
                      {entry::piston_move_up.addr, entry::piston_move_up.addr,
                       entry::piston_move_down.addr, entry::piston_move_down.addr});
        set_ram16(player_x, 0x2380);
        for (u32 p : pistons) run_piston(p);   // set-up frames
        state(2);
    }
    static void run_piston(u32 p) {
        m68k.a[0] = p;
        call(entry::obj_final_boss_piston);
    }
    // One frame of the object loop: the body, then the pistons in the slots after it.
    void loop_frame() const {
        frame();
        for (u32 p : pistons) run_piston(p);
    }
};

// Eight touches lost, the last one early in an attack: the attack still runs until both
// pistons are back; then the body is placed for the defeat instead of firing the emitter.
// Meanwhile the carrier (a ceiling piston here) holds the body 14 pixels below itself.
TEST_F(FinalBossAttackTest, LastHitEndsFightOnlyAtAttackEnd) {
    set_ram8(body + obj_touch_count, 1);
    random_low = 0x0004;   // pair 1: carrier piston 2 (ceiling), other piston 3
    set_ram8(player_anim_id, player_anim_rolled);
    int frames = 0, hit_frame = -1;
    while (ram8(body + final_boss_state) == 2 && frames < 400) {
        body_contact = frames == 5 ? 1 : 0;
        loop_frame();
        ++frames;
        if (touches() == 0 && hit_frame < 0) hit_frame = frames;
        if (ram8(body + final_boss_state) == 2 && ram8(pistons[2] + obj_routine) == 4) {
            ASSERT_EQ(ram16(body + obj_x), piston_positions[2][0]);
            ASSERT_EQ(ram16(body + obj_y), static_cast<u16>(ram16(pistons[2] + obj_y) + 14));
        }
    }
    EXPECT_EQ(hit_frame, 6);
    EXPECT_GT(frames, 100);   // the attack ran its course after the hit
    EXPECT_EQ(ram8(body + final_boss_state), final_boss_defeat_state);
    EXPECT_EQ(ram16(body + obj_x), final_boss_defeat_x);
    EXPECT_EQ(ram16(body + obj_y), final_boss_defeat_y);
    EXPECT_EQ(ram8(emitter + emitter_command), 0);   // never fired
    EXPECT_EQ(sounds.front(), final_boss_sound_pistons);
    EXPECT_EQ(sounds[1], sound_boss_hit);
}

// With touches left, attacks and emitter attacks alternate; a side contact during an
// attack moves the seed's top bit over, so the next attack's carrier is the other piston
// of the pair.
TEST_F(FinalBossAttackTest, AttacksAlternateWithEmitter) {
    random_low = 0x0000;   // pair 0: pistons 0 and 1
    set_ram16(random_seed, 0x7FFC);
    set_ram8(player_anim_id, 0);   // touching the side without being rolled up: no hit
    int frames = 0;
    body_contact = 1;
    loop_frame();   // the attack starts and the side is touched: seed $7FFC + 7
    body_contact = 0;
    EXPECT_EQ(ram8(pistons[0] + piston_command), 0xFF);
    EXPECT_EQ(ram16(random_seed), 0x8003);
    while (ram8(body + final_boss_state) == 2 && frames < 400) {
        loop_frame();
        ++frames;
    }
    ASSERT_EQ(ram8(body + final_boss_state), 4);
    EXPECT_EQ(touches(), final_boss_hits);
    loop_frame();
    EXPECT_EQ(ram8(emitter + emitter_command), final_boss_fire);
    set_ram16(body + final_boss_busy, 0xFFFF);   // the emitter reports
    loop_frame();
    EXPECT_EQ(ram8(body + final_boss_state), 2);
    loop_frame();   // the next attack: same pair, now piston 1 carries
    EXPECT_EQ(ram16(body + final_boss_cue), 2);
    EXPECT_EQ(ram16(pistons[1] + piston_carrier), 0xFFFF);
    EXPECT_EQ(ram16(pistons[0] + piston_carrier), 0);
    EXPECT_EQ(ram8(pistons[0] + piston_command), 0x01);
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)
GAME_STAND_IN(obj_animate, animate_stand_in)
GAME_STAND_IN(snd_request_b, sound_stand_in)
GAME_STAND_IN(math_random, random_seed_stand_in)

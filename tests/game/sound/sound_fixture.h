// sound_fixture.h — a reset machine for the sound driver's routines: empty work RAM and
// ROM image (test_memory.h), the driver's dispatch rows, recorder stubs standing in for the
// neighbouring routines a test leaves out, the chip writes the bus queued for the mixer
// (ChipWriteQueue), and a log of the accesses around them: reads of the Z80 polls and of
// the YM2612 status, writes of the YM2612 ports and of the bus request. Reads of those
// addresses can be given scripted answers (a busy Z80, a busy YM2612).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <ostream>
#include <vector>

#include "audio.h"
#include "call_recorder.h"
#include "game_call.h"
#include "game_ram.h"
#include "kit.h"
#include "m68k.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/services.h"   // port::z80_busreq, snd_queue_b, snd_next_id_none
#include "system/system_ram.h"
#include "test_memory.h"

namespace sound_test {

using namespace game_call_test;
using namespace call_recorder_test;
using namespace memory_test;

// ---- Chip writes --------------------------------------------------------------------------

// One write of the ChipWriteQueue.
struct ChipOut {
    ChipPort port;
    u8 value;
    bool operator==(const ChipOut&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ChipOut& w);
using ChipOuts = std::vector<ChipOut>;

// Takes every write queued since the last call (or the reset), oldest first.
ChipOuts chip_writes();
// A register write through part I or part II: address port, then data port.
ChipOuts ym1(u8 reg, u8 value);
ChipOuts ym2(u8 reg, u8 value);
// A channel register of a channel code (0-2 part I, 4-6 part II).
ChipOuts ym_channel(u8 channel, u8 base, u8 value);
ChipOuts cat(std::initializer_list<ChipOuts> parts);

// ---- Calls that reached a recorder stub -------------------------------------------------------

struct Call {
    u32 addr;
    u32 a5;          // the track record, as a 24-bit address
    u32 d7;          // the id or offset a starter receives
    u8 mode;         // snd_update_mode
    bool bus_held;   // the Z80 bus request latch
};
// What reached the recorder stubs; the hook runs inside the stub before its RTS.
inline CallRecorder<Call> recorder;

// (routine, track) of every call: the order in which tracks were stepped.
std::vector<std::pair<u32, u32>> track_steps();

// The stand-in for a neighbouring routine of the driver: logs the call, runs the hook and
// returns (RTS); recorder_row<record_call> is its dispatch row.
void record_call(u32 addr);

// A stub hook for song start: drops the return address into the frame update, as the
// song start does, so the pass ends there.
void drop_return_address();

// ---- Z80-side accesses ----------------------------------------------------------------------

struct BusOp {
    enum Kind : u8 { read, write } kind;
    u32 addr;
    u32 value;
    bool operator==(const BusOp&) const = default;
};
std::ostream& operator<<(std::ostream& os, const BusOp& op);
inline std::vector<BusOp> bus_ops;   // in the order they happened
// Answers for the next reads of an address, in order; when they run out the bus answers.
inline std::map<u32, std::deque<u8>> scripted_reads;

inline BusOp rd(u32 addr, u32 value) {
    return {BusOp::read, addr, value};
}
inline BusOp wr(u32 addr, u32 value) {
    return {BusOp::write, addr, value};
}
inline BusOp bus_request() {
    return wr(port::z80_busreq, 0x0100);
}
inline BusOp bus_release() {
    return wr(port::z80_busreq, 0x0000);
}
std::vector<BusOp> busreq_writes();   // the writes of the bus request
bool z80_bus_held();                  // the bus request latch
u8 z80_ram_at(u32 addr);              // a byte of Z80 RAM by its 68000 address

// ---- Machine and calls ------------------------------------------------------------------------

inline constexpr u32 stack_top = game_stack_top;

// Machine reset, memories cleared, the driver's rows and the neighbour stubs in the
// table, logs emptied, A6 = snd_state, A7 = stack_top, the strict call-stack check on.
void reset();

// Runs `r` as a JSR from the test would; the stack must come back balanced.
inline void call(kit::Routine r) {
    game_call(r, game_call_outside);
}
// One pass of the driver as the V-interrupt tail calls it (all registers are the pass's).
void frame();

// ---- RAM and ROM builders -----------------------------------------------------------------------

struct Track {
    u8 flags = 1u << trk_bit_playing;
    u8 channel = 0;
    u8 volume = 0;
    u8 pan = 0xC0;
    u8 voice = 0;
    u8 algo = 0;
    u32 voice_table = 0;
};
void set_track(u32 slot, const Track& t);

// The priority table in the image, its pointer in snd_table_block: priority of id $81 + i.
inline constexpr u32 rom_priorities = 0x060000;
void set_priority(u32 id, u8 priority);

// The FmVoice register list at snd_fm_op_regs: 20 operator register bases and 4 total
// levels, all different from each other and from the test's voice bytes.
std::vector<u8> op_register_list();
void set_op_register_list();

}   // namespace sound_test

class Sound : public ::testing::Test {
  protected:
    void SetUp() override { sound_test::reset(); }
    void TearDown() override;
};

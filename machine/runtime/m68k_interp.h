// m68k_interp.h — the fallback 68000 interpreter.
//
// Runs 68000 code that has no translated routine (dispatch misses, code the game keeps
// in RAM, interrupt handlers and the whole game in the forced-interpreter mode) on the
// shared M68kState and through the bus entry points, so interpreted and translated code
// see one machine. Every instruction is decoded afresh (m68k_decode), executed
// (m68k_interp_execute, flags through m68k_alu.h) and charged to the GlueState counters
// exactly as translated code charges them, with the interpreter's own cycle table
// (m68k_interp_cycles).
//
// Decoder: M68kDecoder reads code through a byte reader (by default
//          m68k_interp_read_byte: ROM image and work RAM only, never I/O) or from a
//          flat buffer; M68kDecoded is one decoded instruction.
// Runs:    m68k_interp_run_subroutine / _run_until_rte / _run_ram_code run until their
//          stop point; m68k_interp_step runs one instruction. Status: 0 stopped
//          normally, 1 refused instruction or operand, 2 more than 50,000,000
//          instructions, 3 PC outside the allowed area (interp_fault_pc / _opcode say
//          where).
// Memory:  the bus entry points by default; m68k_interp_use_flat_memory points both
//          the executor and the decoder at one flat 16 MiB buffer (tests, benchmarks).
// Coverage: one bit per interpreted ROM word, written by m68k_interp_coverage_dump.
// Not modelled: exceptions (TRAP, CHK, TRAPV, address errors, privilege, division
//          by zero: STOP, RESET, MOVEP, MOVEC, line A/F and undecodable words are
//          refused), the supervisor stack switch (A7 is the one stack pointer),
//          prefetch, exact bus cycles.
#pragma once

#include <cstdint>
#include <cstdio>

struct M68kDecoder {
    const std::uint8_t* code_base = nullptr;   // flat code buffer, used when no reader is installed
    std::uint32_t code_size = 0;
    std::uint8_t (*read_byte)(std::uint32_t addr, void* ctx) = nullptr;
    void* read_ctx = nullptr;
};

// Instruction kinds.
enum : std::int32_t {
    m68k_kind_invalid = 0,
    m68k_kind_move = 1,
    m68k_kind_moveq = 2,
    m68k_kind_jsr = 3,
    m68k_kind_bsr = 4,
    m68k_kind_jmp = 5,
    m68k_kind_bra = 6,
    m68k_kind_bcc = 7,
    m68k_kind_dbcc = 8,
    m68k_kind_rts = 9,
    m68k_kind_rte = 10,
    m68k_kind_nop = 11,
    m68k_kind_stop = 12,
    m68k_kind_trap = 13,
    m68k_kind_movea = 14,
    m68k_kind_movem = 15,
    m68k_kind_lea = 16,
    m68k_kind_pea = 17,
    m68k_kind_tst = 18,
    m68k_kind_clr = 19,
    m68k_kind_neg = 20,
    m68k_kind_negx = 21,
    m68k_kind_not = 22,
    m68k_kind_ext = 23,
    m68k_kind_swap = 24,
    m68k_kind_ori = 25,
    m68k_kind_andi = 26,
    m68k_kind_subi = 27,
    m68k_kind_addi = 28,
    m68k_kind_eori = 29,
    m68k_kind_cmpi = 30,
    m68k_kind_add = 31,
    m68k_kind_adda = 32,
    m68k_kind_addq = 33,
    m68k_kind_sub = 34,
    m68k_kind_suba = 35,
    m68k_kind_subq = 36,
    m68k_kind_and = 37,
    m68k_kind_or = 38,
    m68k_kind_eor = 39,
    m68k_kind_cmp = 40,
    m68k_kind_cmpa = 41,
    m68k_kind_lsl = 42,
    m68k_kind_lsr = 43,
    m68k_kind_asl = 44,
    m68k_kind_asr = 45,
    m68k_kind_rol = 46,
    m68k_kind_ror = 47,
    m68k_kind_roxl = 48,
    m68k_kind_roxr = 49,
    m68k_kind_scc = 50,
    m68k_kind_link = 51,
    m68k_kind_unlk = 52,
    m68k_kind_muls = 53,
    m68k_kind_mulu = 54,
    m68k_kind_divs = 55,
    m68k_kind_divu = 56,
    m68k_kind_abcd = 57,
    m68k_kind_sbcd = 58,
    m68k_kind_btst = 59,
    m68k_kind_bchg = 60,
    m68k_kind_bclr = 61,
    m68k_kind_bset = 62,
    m68k_kind_movep = 63,
    m68k_kind_chk = 64,
    m68k_kind_nbcd = 65,
    m68k_kind_tas = 66,
    m68k_kind_move_usp = 67,
    m68k_kind_move_sr = 68,
    m68k_kind_move_ccr = 69,
    m68k_kind_movec = 70,
    m68k_kind_exg = 71,
    m68k_kind_addx = 72,
    m68k_kind_subx = 73,
    m68k_kind_ori_ccr = 74,
    m68k_kind_ori_sr = 75,
    m68k_kind_andi_ccr = 76,
    m68k_kind_andi_sr = 77,
    m68k_kind_eori_ccr = 78,
    m68k_kind_eori_sr = 79,
    m68k_kind_cmpm = 80,
    m68k_kind_rtr = 81,
    m68k_kind_reset = 82,
    m68k_kind_trapv = 83,
    m68k_kind_illegal = 84,
    m68k_kind_count = 85,
};

struct M68kDecoded {
    std::uint32_t address = 0;     // the instruction's address
    std::int32_t kind = 0;         // m68k_kind_*
    std::int32_t size = 0;         // -1 unsized, 0 byte, 1 word, 2 long
    std::uint16_t words[8] = {};   // opcode word, then the extension words in stream order
    std::int32_t word_count = 0;
    std::int32_t length = 0;         // bytes
    std::int32_t ea = 0;             // mode * 8 + register (or a register number, see the kinds)
    std::int32_t ea_dest = 0;        // MOVE/MOVEA destination field; 0 otherwise
    std::int32_t reg = -1;           // register number from the encoding, -1 when none
    std::int32_t imm = 0;            // immediate data the executor uses directly
    std::uint32_t target = 0;        // branch or DBcc target
    std::uint8_t from_sr = 0;        // MOVE SR/CCR: 1 = from SR/CCR to the operand
    std::uint8_t memory_form = 0;    // ABCD, SBCD, ADDX, SUBX: 1 for -(Ay),-(Ax)
    std::uint8_t memory_shift = 0;   // shift/rotate of a memory word by one bit
};

// ---- Decoder ------------------------------------------------------------------------

// Fills *out from the code at addr; false only when out is null. Unrecognised words
// decode as m68k_kind_invalid.
bool m68k_decode(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
// The same decode worked out field by field from the encoding, without the opcode table
// (m68k_decode copies from a table built with it; tests compare the two).
bool m68k_decode_by_fields(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
// m68k_decode that also returns the instruction's cycle cost (the run modes' decode).
std::uint32_t m68k_interp_decode_fast(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
std::uint16_t m68k_fetch16(const M68kDecoder* dec, std::uint32_t addr);
std::uint32_t m68k_fetch32(const M68kDecoder* dec, std::uint32_t addr);

// The interpreter's code reader: ROM image below $400000, work RAM from $FF0000,
// 0xFF elsewhere (decoding never touches I/O).
std::uint8_t m68k_interp_read_byte(std::uint32_t addr, void* ctx);

// The decoder the run modes use (set up on first use).
const M68kDecoder* m68k_interp_decoder();

// ---- Memory seam -----------------------------------------------------------------------

// Points the executor's loads and stores and the decoder at one flat big-endian buffer of
// 16 MiB (addresses taken to 24 bits); null returns both to the bus entry points and the
// ROM/RAM code reader.
void m68k_interp_use_flat_memory(std::uint8_t* memory);

// ---- Module state -----------------------------------------------------------------------

inline constexpr std::uint64_t interp_run_limit = 50000000;
inline constexpr int interp_taken_target_capacity = 512;

extern std::uint64_t interp_run_count;   // instructions of the current run
extern std::uint32_t interp_fault_pc;    // where the last run stopped on a fault
extern std::uint16_t interp_fault_opcode;
extern bool interp_invalid_ea;   // set by a refused operand access
extern std::uint32_t interp_taken_targets[interp_taken_target_capacity];
extern int interp_taken_target_count;
extern std::uint8_t* interp_coverage;   // 262,144 bytes, one bit per ROM word; null until used

// ---- Execution -----------------------------------------------------------------------------

// Executes one decoded instruction; 0, or 1 for a refused kind (fault PC and opcode set).
int m68k_interp_execute(const M68kDecoded* d, std::uint32_t* next_pc);
void m68k_interp_note_target(std::uint32_t addr);

// ---- Cycle costs, run modes, coverage --------------------------------------------------------

std::uint32_t m68k_interp_cycles(const M68kDecoded* d);
std::uint32_t m68k_interp_ea_cycles(int ea, int size);

int m68k_interp_run_subroutine(std::uint32_t start, std::uint32_t* exit_pc);
int m68k_interp_run_until_rte(std::uint32_t start);
int m68k_interp_run_ram_code(std::uint32_t start, std::uint32_t* exit_pc);
int m68k_interp_step();

// One line "%06X\n" per interpreted ROM word address in ascending order; returns the
// number of lines, or -1 when nothing below $400000 was ever interpreted.
int m68k_interp_coverage_dump(std::FILE* out);

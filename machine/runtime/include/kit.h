// kit.h — the translation kit: what every translated 68000 routine is written with.
//
// A translated routine is a native function without parameters that executes its
// 68000 instructions, one short line each, against the shared register record
// (m68k), reaching memory only through the bus entry points (bus.h) and charging
// every instruction's cycles (glue_account). Condition codes come from the ALU of m68k.h,
// the same code the fallback interpreter uses; routines never compute flags by hand (a
// departure from the game's code that must, marked `(native only, not in the game: ...)`,
// says why). Every statement of a routine is a kit call with its instruction comment, a
// label, a call of one of its file's helpers (a sequence of such statements written once for
// the routines that all hold it; the translation check reads it in place of each call), or
// such a marked departure. A helper whose instruction comments take a value from a parameter
// is given it beside each call: `clear_longs(n);   // with count = $7FF` (the check
// assembles $7FF and holds the argument to it). A departure that leaves out instructions of
// the game but keeps their time charges it in a statement of its own that names them:
// `charge(16);   // stands for: CLR.B $3D(A0)` (16 their published time).
//
// A departure names what it changes against the game's code in a list before the marker's
// closing parenthesis. This is the one statement of that list's grammar: the translation
// check parses it (scripts/transcheck/changes.py), the routine lockstep excuses by it, and
// tests/scripts/transcheck/changes_cases.txt holds its cases.
//     // (native only, not in the game: <why>; changes: D0, A1, flags)
// (the widened picture's own code: `(widened only, not in the game: ...; changes: ...)`).
// Items, separated by commas:
//     D0-D7, A0-A7 (SP is A7)  a register; a range of one kind (D0-D3) names each one
//     flags                    the condition codes
//     cycles                   the time charged differs from the game's, which the routine
//                              lockstep compares (the reason stands beside the list)
//     flow -> <target>         where the code goes on: a return, a branch or a call that
//                              the game's code does not make, or one it makes left out;
//                              the target is `return` (the routine returns, or its return
//                              takes another slot), a label of the routine, or the routine
//                              it goes to; each place the departure's own code goes is an
//                              item of its own (a guard that skips instructions rejoins
//                              where they end)
//     memory $XXXXXX-$XXXXXX   the bytes of memory or the ports written there (an
//                              inclusive range of 24-bit addresses; several ranges are
//                              several items)
//     none                     nothing of the 68000's state, and alone (a counter of the
//                              port's own, a hook that only reads)
// A bare `flow` or `memory`, an empty list or an item of another form is refused. Every
// departure has a list. A kit call whose operand differs from its instruction comment
// names that operand (a register of it, or for a memory operand a range that holds the
// address it writes, on either side, wherever that address evaluates), the instruction's
// destination or, for a compare or a test, `flags`. The routine lockstep excuses a
// divergence of a run that passed a departure only in what its list names.
//
//     using namespace kit;
//
//     // $00D5DE obj_move: x += xvel << 8, y += yvel << 8.
//     void obj_move() {
//         move_l(D2, mem_l(A0 + obj_x), 16);      // MOVE.L  8(A0),D2
//         move_l(D3, mem_l(A0 + obj_y), 16);      // MOVE.L  $C(A0),D3
//         move_w(D0, mem_w(A0 + obj_xvel), 12);   // MOVE.W  $10(A0),D0
//         ext_l(D0, 4);                           // EXT.L   D0
//         asl_l(D0, 8, 24);                       // ASL.L   #8,D0
//         add_l(D2, D0, 8);                       // ADD.L   D0,D2
//         move_w(D0, mem_w(A0 + obj_yvel), 12);   // MOVE.W  $12(A0),D0
//         ext_l(D0, 4);                           // EXT.L   D0
//         asl_l(D0, 8, 24);                       // ASL.L   #8,D0
//         add_l(D3, D0, 8);                       // ADD.L   D0,D3
//         move_l(mem_l(A0 + obj_x), D2, 16);      // MOVE.L  D2,8(A0)
//         move_l(mem_l(A0 + obj_y), D3, 16);      // MOVE.L  D3,$C(A0)
//         return rts();                           // RTS
//     }
//
// Operands, destination first (as in `dst = src`), then the instruction's cycles:
//   registers    D0-D7, A0-A7 (SP = A7). D0.w() is the low word, D0.sw() the word
//                sign-extended, D0.set_b(v) replaces the low byte; A0.set_w(v)
//                sign-extends like a word write to an address register.
//   immediates   plain integers (#imm).
//   memory       mem_b / mem_w / mem_l of an effective address; the size must match
//                the instruction (move_w needs mem_w). Effective addresses:
//                  0xFF8000 / abs_w(0x8000)   absolute (abs.w sign-extends; LEA (xxx).W,
//                                             whose address lands in a register, too)
//                  A0                         (A0)
//                  A0 + 8, A0 - 2             d16(A0)
//                  postinc(A0), predec(A7)    (A0)+, -(A7)  (A7 by 2 for a byte)
//                  idx_w(A0, D1, 4)           4(A0,D1.W); idx_l(...) for .L
//                  idx_w(0x001234, D0)        table(PC,D0.W), the PC folded into the base
//                Effective addresses are evaluated inside the instruction, source
//                first, so (A0)+,(A0)+ and 4(A7),-(A7) behave as on the 68000.
//   An as destination of move/add/sub/cmp is MOVEA/ADDA/SUBA/CMPA (word sources
//   sign-extended, no flags except CMPA).
//
// Control flow:
//   Branches inside the routine are native: `if (bne()) goto l_00D5F8;` charges 10
//   whether or not it is taken, as does `if (dbf(D1)) goto loop;`.
//   Known routines are Routine values (body and 68000 address; the game names one per
//   entry, entry::obj_move). Calls: `if (jsr(callee, site, ret, cycles)) return;` runs the
//   body (a null body: the address, through the dispatch table); `if (jsr_dyn(target, site,
//   ret, cycles)) return;` calls a computed address. True means that an RTS further in
//   returned past this routine: it must return at once. A call is charged before the callee
//   runs, as the 68000 spends a JSR's cycles first (a slice may end in the callee).
//   Returns: `return rts();`, `return rte();`, `return rtr();`.
//   Jumps to another routine (JMP, BRA, falling off the end into the next entry) go by
//   address, a Routine's or a computed one: `return jmp(target, cycles);` (or
//   `return tail(target);` when the instruction has already been charged, e.g. after a
//   taken bcc, and for falling through). A JMP through a computed address that runs
//   as a call by address (jump tables): `return jmp_dyn(target, cycles);`.
//   The wait routine's body: wait_for_vint(). Hook points: `if (scene_hook(pt)) return;`
//   A departure's test: `if (kit_departs(cond)) ...` (kit_departs, above the namespace).
//
// Stack balance: the kit counts the 4-byte stack slots the routine pops more than it pushes
// in glue.unwind_balance: every long access through -(A7) / (A7)+, MOVEM.L and PEA with A7,
// ADD/SUB/LEA of a constant multiple of 4 to A7, LINK/UNLK. Anything else that moves A7 by
// whole slots (MOVEA of a saved pointer, say) is sp_balance(n); word pushes and pops do not count.
//
// Not here: exceptions (TRAP, CHK, TRAPV, division by zero: the divide leaves the
// register unchanged and returns the ALU status), STOP, RESET, MOVEP, TAS's bus lock.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "bus.h"
#include "dispatch.h"
#include "glue.h"
#include "m68k.h"

// The strict stack check (MachineSettings.strict_jsr_stack; off by default): a call site
// whose callee leaves A7 neither at the return slot nor above it prints the mismatch and
// ends the program with exit code 3. Off, the mismatch is tolerated.
void kit_set_strict_jsr_stack(bool on);

// A guard or predicate departure's choice, `if (kit_departs(cond)) ...` (or
// `if (kit_departs(true))` around a statement of the departure's own): the game's code
// makes no such test and goes on as if `cond` were false. Forced to the game's choice
// (kit_force_departures(true)) it is false: the routine lockstep runs a state that took a
// departure so once more and compares that run in full with the 68000 code. Off by default.
// kit_departs is a macro so that the test can be watched as it is made: the observer's
// `open` runs before `cond` is evaluated (the bus accesses between are the test's own),
// `close` after, with its value, its text and the statement's file and line.
struct KitDepartsObserver {
    void (*open)(void* ctx);
    void (*close)(void* ctx, bool taken, const char* cond, const char* file, int line);
    void* ctx;
};
// Null: none (the default).
void kit_set_departs_observer(const KitDepartsObserver* observer);
void kit_force_departures(bool on);
// Set by the two functions above (kit.cpp). The test is on the translated code's hot path:
// inline, so that with no observer it costs a pointer test and the forced flag's.
extern const KitDepartsObserver* kit_departs_observer;
extern bool kit_departures_forced;
inline void kit_departs_open() {
    if (kit_departs_observer) kit_departs_observer->open(kit_departs_observer->ctx);
}
inline bool kit_departs_close(bool taken, const char* cond, const char* file, int line) {
    if (kit_departs_observer)
        kit_departs_observer->close(kit_departs_observer->ctx, taken, cond, file, line);
    return taken && !kit_departures_forced;
}
#define kit_departs(cond) (kit_departs_open(), kit_departs_close((cond), #cond, __FILE__, __LINE__))

namespace kit {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

// ---- Registers ---------------------------------------------------------------------------

struct DReg {
    u8 n;
    u32 l() const { return m68k.d[n]; }
    u32 w() const { return m68k.d[n] & 0xFFFFu; }
    u32 b() const { return m68k.d[n] & 0xFFu; }
    u32 sw() const { return m68k_sign_extend(m68k.d[n], m68k_size_word); }
    u32 sb() const { return m68k_sign_extend(m68k.d[n], m68k_size_byte); }
    void set_l(u32 v) const { m68k.d[n] = v; }
    void set_w(u32 v) const { m68k.d[n] = m68k_merge(m68k.d[n], v, m68k_size_word); }
    void set_b(u32 v) const { m68k.d[n] = m68k_merge(m68k.d[n], v, m68k_size_byte); }
};

struct AReg {
    u8 n;
    u32 l() const { return m68k.a[n]; }
    u32 w() const { return m68k.a[n] & 0xFFFFu; }
    u32 sw() const { return m68k_sign_extend(m68k.a[n], m68k_size_word); }
    void set_l(u32 v) const { m68k.a[n] = v; }
    void set_w(u32 v) const { m68k.a[n] = m68k_sign_extend(v, m68k_size_word); }
};

inline constexpr DReg D0{0}, D1{1}, D2{2}, D3{3}, D4{4}, D5{5}, D6{6}, D7{7};
inline constexpr AReg A0{0}, A1{1}, A2{2}, A3{3}, A4{4}, A5{5}, A6{6}, A7{7}, SP{7};

// Register n of the MOVEM order: 0-7 D0-D7, 8-15 A0-A7.
inline u32& reg_ref(int n) {
    return n < 8 ? m68k.d[n] : m68k.a[n - 8];
}

// A MOVEM register list: regs(D0, D1, A0) (bit n = register n of the MOVEM order).
constexpr u16 reg_bit(DReg r) {
    return static_cast<u16>(1u << r.n);
}
constexpr u16 reg_bit(AReg r) {
    return static_cast<u16>(1u << (8 + r.n));
}
template <class... R> constexpr u16 regs(R... r) {
    return static_cast<u16>((0u | ... | reg_bit(r)));
}

constexpr u32 sx_b(u32 v) {
    return m68k_sign_extend(v, m68k_size_byte);
}
constexpr u32 sx_w(u32 v) {
    return m68k_sign_extend(v, m68k_size_word);
}
// An absolute short address: the word sign-extended ($F600 is $FFFFF600).
constexpr u32 abs_w(u32 v) {
    return sx_w(v);
}

// ---- Effective addresses -----------------------------------------------------------------

struct EaAbs {
    u32 addr;
};
struct EaInd {
    u8 r;
};
struct EaDisp {
    u8 r;
    i32 d;
};
struct EaPostInc {
    u8 r;
};
struct EaPreDec {
    u8 r;
};
struct EaIdx {
    u8 r;
    u8 x;
    u8 x_long;
    i32 d;
};   // d8(An,Xn); x in MOVEM order
struct EaIdxPc {
    u32 base;
    u8 x;
    u8 x_long;
};   // d8(PC,Xn) with the PC folded in

template <class T> constexpr EaDisp operator+(AReg r, T d) requires std::is_integral_v<T> {
    return {r.n, static_cast<i32>(d)};
}
template <class T> constexpr EaDisp operator-(AReg r, T d) requires std::is_integral_v<T> {
    return {r.n, -static_cast<i32>(d)};
}
constexpr EaPostInc postinc(AReg r) {
    return {r.n};
}
constexpr EaPreDec predec(AReg r) {
    return {r.n};
}
constexpr u8 index_reg(DReg x) {
    return x.n;
}
constexpr u8 index_reg(AReg x) {
    return static_cast<u8>(8 + x.n);
}
template <class X> constexpr EaIdx idx_w(AReg base, X x, i32 d = 0) {
    return {base.n, index_reg(x), 0, d};
}
template <class X> constexpr EaIdx idx_l(AReg base, X x, i32 d = 0) {
    return {base.n, index_reg(x), 1, d};
}
template <class X> constexpr EaIdxPc idx_w(u32 base, X x) {
    return {base, index_reg(x), 0};
}
template <class X> constexpr EaIdxPc idx_l(u32 base, X x) {
    return {base, index_reg(x), 1};
}

constexpr EaAbs to_ea(u32 a) {
    return {a};
}
constexpr EaAbs to_ea(i32 a) {
    return {static_cast<u32>(a)};
}
constexpr EaInd to_ea(AReg r) {
    return {r.n};
}
constexpr EaDisp to_ea(EaDisp e) {
    return e;
}
constexpr EaPostInc to_ea(EaPostInc e) {
    return e;
}
constexpr EaPreDec to_ea(EaPreDec e) {
    return e;
}
constexpr EaIdx to_ea(EaIdx e) {
    return e;
}
constexpr EaIdxPc to_ea(EaIdxPc e) {
    return e;
}
constexpr EaAbs to_ea(EaAbs e) {
    return e;
}

template <int S, class E> struct Mem { E ea; };
template <class E> constexpr auto mem_b(E e) {
    return Mem<1, decltype(to_ea(e))>{to_ea(e)};
}
template <class E> constexpr auto mem_w(E e) {
    return Mem<2, decltype(to_ea(e))>{to_ea(e)};
}
template <class E> constexpr auto mem_l(E e) {
    return Mem<4, decltype(to_ea(e))>{to_ea(e)};
}

namespace detail {

template <class> inline constexpr bool always_false = false;
template <class T> inline constexpr bool is_mem = false;
template <int S, class E> inline constexpr bool is_mem<Mem<S, E>> = true;
template <class T> inline constexpr int mem_size = 0;
template <int S, class E> inline constexpr int mem_size<Mem<S, E>> = S;
template <class T> inline constexpr bool is_imm = std::is_integral_v<T>;

template <int S>
inline constexpr int sz = S == 1   ? m68k_size_byte
                          : S == 2 ? m68k_size_word
                                   : m68k_size_long;
template <int S> inline constexpr u32 mask = m68k_size_mask(sz<S>);

// (An)+ and -(An) step: A7 keeps word alignment for bytes.
template <int S> constexpr u32 step(u8 r) {
    return (S == 1 && r == 7) ? 2u : static_cast<u32>(S);
}

inline u32 index_value(u8 x, u8 x_long) {
    const u32 v = reg_ref(x);
    return x_long ? v : sx_w(v);
}

// The address an effective address stands for, with the side effects of (An)+ and
// -(An) (and their stack balance).
template <int S> inline u32 resolve(EaAbs e) {
    return e.addr;
}
template <int S> inline u32 resolve(EaInd e) {
    return m68k.a[e.r];
}
template <int S> inline u32 resolve(EaDisp e) {
    return m68k.a[e.r] + static_cast<u32>(e.d);
}
template <int S> inline u32 resolve(EaIdx e) {
    return m68k.a[e.r] + static_cast<u32>(e.d) + index_value(e.x, e.x_long);
}
template <int S> inline u32 resolve(EaIdxPc e) {
    return e.base + index_value(e.x, e.x_long);
}
template <int S> inline u32 resolve(EaPostInc e) {
    const u32 a = m68k.a[e.r];
    m68k.a[e.r] = a + step<S>(e.r);
    if (S == 4 && e.r == 7) ++glue.unwind_balance;
    return a;
}
template <int S> inline u32 resolve(EaPreDec e) {
    const u32 a = m68k.a[e.r] - step<S>(e.r);
    m68k.a[e.r] = a;
    if (S == 4 && e.r == 7) --glue.unwind_balance;
    return a;
}

template <int S> inline u32 load_mem(u32 a) {
    if constexpr (S == 1)
        return bus_read8(a);
    else if constexpr (S == 2)
        return bus_read16(a);
    else
        return bus_read32(a);
}
template <int S> inline void store_mem(u32 a, u32 v) {
    if constexpr (S == 1)
        bus_write8(a, static_cast<u8>(v));
    else if constexpr (S == 2)
        bus_write16(a, static_cast<u16>(v));
    else
        bus_write32(a, v);
}

// A destination, located once: a data register or a memory address.
struct DLoc {
    u8 n;
};
struct MLoc {
    u32 a;
};

template <int S, class Op> inline auto locate(const Op& op) {
    if constexpr (std::is_same_v<Op, DReg>)
        return DLoc{op.n};
    else if constexpr (is_mem<Op>) {
        static_assert(mem_size<Op> == S, "memory operand size does not match the instruction");
        return MLoc{resolve<S>(op.ea)};
    } else
        static_assert(always_false<Op>, "not a data-alterable destination");
}
template <int S> inline u32 load(DLoc l) {
    return m68k.d[l.n] & mask<S>;
}
template <int S> inline u32 load(MLoc l) {
    return load_mem<S>(l.a);
}
template <int S> inline void store(DLoc l, u32 v) {
    m68k.d[l.n] = m68k_merge(m68k.d[l.n], v, sz<S>);
}
template <int S> inline void store(MLoc l, u32 v) {
    store_mem<S>(l.a, v);
}

// A source operand's value at size S.
template <int S, class Op> inline u32 read(const Op& op) {
    if constexpr (is_imm<Op>)
        return static_cast<u32>(op) & mask<S>;
    else if constexpr (std::is_same_v<Op, DReg>)
        return m68k.d[op.n] & mask<S>;
    else if constexpr (std::is_same_v<Op, AReg>) {
        static_assert(S != 1, "no byte access to an address register");
        return m68k.a[op.n] & mask<S>;
    } else if constexpr (is_mem<Op>) {
        static_assert(mem_size<Op> == S, "memory operand size does not match the instruction");
        return load_mem<S>(resolve<S>(op.ea));
    } else
        static_assert(always_false<Op>, "not a source operand");
}

// ADDA/SUBA/LEA of a constant to A7 moves it by whole stack slots.
inline void balance_sp(u8 r, u32 delta) {
    const i32 d = static_cast<i32>(delta);
    if (r == 7 && (d & 3) == 0) glue.unwind_balance += d / 4;
}

}   // namespace detail

// The address of a control effective address (LEA, PEA, JMP/JSR targets).
template <class E> inline u32 addr(E e) {
    using Ea = decltype(to_ea(e));
    static_assert(!std::is_same_v<Ea, EaPostInc> && !std::is_same_v<Ea, EaPreDec>,
                  "not a control addressing mode");
    const Ea ea = to_ea(e);
    return detail::resolve<4>(ea);
}

// ---- Accounting --------------------------------------------------------------------------

// Charges `cycles` to the clock (with the budget test): each kit function calls it once,
// after its instruction's effect, with that instruction's time. In a routine it stands only
// as a statement of its own, for the game's instructions that a departure leaves out
// (`// stands for: ...` beside it, the check holds `cycles` to their published time).
inline void charge(u32 cycles) {
    glue_account(cycles);
}
inline void nop(u32 cycles = 4) {
    charge(cycles);
}
// Slots that A7 moved in a way the kit cannot see (positive = popped).
inline void sp_balance(i32 slots) {
    glue.unwind_balance += slots;
}

// ---- Data movement ------------------------------------------------------------------------

namespace detail {

template <int S, class D, class Src> inline void op_move(D d, Src s, u32 cycles) {
    const u32 v = read<S>(s);
    if constexpr (std::is_same_v<D, AReg>) {   // MOVEA: sign-extended, no flags
        static_assert(S != 1, "no MOVEA.B");
        m68k.a[d.n] = S == 2 ? sx_w(v) : v;
    } else {
        const auto l = locate<S>(d);
        store<S>(l, alu_move(m68k.sr, v, sz<S>));
    }
    charge(cycles);
}

}   // namespace detail

template <class D, class S> inline void move_b(D d, S s, u32 c) {
    detail::op_move<1>(d, s, c);
}
template <class D, class S> inline void move_w(D d, S s, u32 c) {
    detail::op_move<2>(d, s, c);
}
template <class D, class S> inline void move_l(D d, S s, u32 c) {
    detail::op_move<4>(d, s, c);
}
template <class S> inline void movea_w(AReg d, S s, u32 c) {
    detail::op_move<2>(d, s, c);
}
template <class S> inline void movea_l(AReg d, S s, u32 c) {
    detail::op_move<4>(d, s, c);
}

inline void moveq(DReg d, i32 imm, u32 c) {
    m68k.d[d.n] = alu_moveq(m68k.sr, static_cast<u32>(imm));
    charge(c);
}

// MOVE.L src,-(A7) / MOVE.L (A7)+,dst (with MOVE's flags).
template <class S> inline void push_l(S s, u32 c) {
    detail::op_move<4>(mem_l(predec(A7)), s, c);
}
template <class S> inline void push_w(S s, u32 c) {
    detail::op_move<2>(mem_w(predec(A7)), s, c);
}
template <class D> inline void pop_l(D d, u32 c) {
    detail::op_move<4>(d, mem_l(postinc(A7)), c);
}
template <class D> inline void pop_w(D d, u32 c) {
    detail::op_move<2>(d, mem_w(postinc(A7)), c);
}

template <class E> inline void lea(AReg d, E e, u32 c) {
    const u32 a = addr(e);
    if constexpr (std::is_same_v<decltype(to_ea(e)), EaDisp>) {
        const EaDisp de = to_ea(e);
        if (d.n == 7 && de.r == 7) detail::balance_sp(7, static_cast<u32>(de.d));
    }
    m68k.a[d.n] = a;
    charge(c);
}

template <class E> inline void pea(E e, u32 c) {
    const u32 a = addr(e);
    detail::store_mem<4>(detail::resolve<4>(EaPreDec{7}), a);
    charge(c);
}

template <class D> inline void clr_b(D d, u32 c) {
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, alu_clr(m68k.sr));
    charge(c);
}
template <class D> inline void clr_w(D d, u32 c) {
    const auto l = detail::locate<2>(d);
    detail::store<2>(l, alu_clr(m68k.sr));
    charge(c);
}
template <class D> inline void clr_l(D d, u32 c) {
    const auto l = detail::locate<4>(d);
    detail::store<4>(l, alu_clr(m68k.sr));
    charge(c);
}

// EXG between any two registers.
template <class X, class Y> inline void exg(X x, Y y, u32 c = 6) {
    u32& rx = reg_ref(index_reg(x));
    u32& ry = reg_ref(index_reg(y));
    const u32 t = rx;
    rx = ry;
    ry = t;
    charge(c);
}

inline void swap(DReg d, u32 c) {
    m68k.d[d.n] = alu_swap(m68k.sr, m68k.d[d.n]);
    charge(c);
}
inline void ext_w(DReg d, u32 c) {
    d.set_w(alu_ext_w(m68k.sr, m68k.d[d.n]));
    charge(c);
}
inline void ext_l(DReg d, u32 c) {
    m68k.d[d.n] = alu_ext_l(m68k.sr, m68k.d[d.n]);
    charge(c);
}

// MOVEM: `mask` from regs(...). Stores: -(An) writes A7..D0 downwards (An ends on the
// lowest); loads: (An)+ leaves An past the last long/word even when An is in the list.
// Word loads sign-extend into the whole register.
namespace detail {

template <int S, class E> inline void op_movem_store(E e, u16 list, u32 c) {
    using Ea = decltype(to_ea(e));
    const Ea ea = to_ea(e);
    if constexpr (std::is_same_v<Ea, EaPreDec>) {
        u32 a = m68k.a[ea.r];
        int count = 0;
        for (int i = 15; i >= 0; --i) {
            if (!(list >> i & 1)) continue;
            a -= S;
            store_mem<S>(a, reg_ref(i));
            ++count;
        }
        m68k.a[ea.r] = a;
        if (S == 4 && ea.r == 7) glue.unwind_balance -= count;
    } else {
        static_assert(!std::is_same_v<Ea, EaPostInc>, "no MOVEM to (An)+");
        u32 a = resolve<S>(ea);
        for (int i = 0; i < 16; ++i) {
            if (!(list >> i & 1)) continue;
            store_mem<S>(a, reg_ref(i));
            a += S;
        }
    }
    charge(c);
}

template <int S, class E> inline void op_movem_load(u16 list, E e, u32 c) {
    using Ea = decltype(to_ea(e));
    static_assert(!std::is_same_v<Ea, EaPreDec>, "no MOVEM from -(An)");
    const Ea ea = to_ea(e);
    u32 a;
    if constexpr (std::is_same_v<Ea, EaPostInc>)
        a = m68k.a[ea.r];
    else
        a = resolve<S>(ea);
    int count = 0;
    for (int i = 0; i < 16; ++i) {
        if (!(list >> i & 1)) continue;
        const u32 v = load_mem<S>(a);
        reg_ref(i) = S == 2 ? sx_w(v) : v;
        a += S;
        ++count;
    }
    if constexpr (std::is_same_v<Ea, EaPostInc>) {
        m68k.a[ea.r] = a;
        if (S == 4 && ea.r == 7) glue.unwind_balance += count;
    }
    charge(c);
}

}   // namespace detail

template <class E> inline void movem_store_l(E e, u16 list, u32 c) {
    detail::op_movem_store<4>(e, list, c);
}
template <class E> inline void movem_store_w(E e, u16 list, u32 c) {
    detail::op_movem_store<2>(e, list, c);
}
template <class E> inline void movem_load_l(u16 list, E e, u32 c) {
    detail::op_movem_load<4>(list, e, c);
}
template <class E> inline void movem_load_w(u16 list, E e, u32 c) {
    detail::op_movem_load<2>(list, e, c);
}

// LINK An,#d / UNLK An.
inline void link(AReg r, i32 d, u32 c = 16) {
    detail::store_mem<4>(detail::resolve<4>(EaPreDec{7}), m68k.a[r.n]);
    m68k.a[r.n] = m68k.a[7];
    m68k.a[7] += static_cast<u32>(d);
    charge(c);
}
inline void unlk(AReg r, u32 c = 12) {
    m68k.a[7] = m68k.a[r.n];
    const u32 v = detail::load_mem<4>(detail::resolve<4>(EaPostInc{7}));
    m68k.a[r.n] = v;
    charge(c);
}

// ---- Arithmetic and logic -------------------------------------------------------------------

namespace detail {

using AluBin = std::uint32_t (*)(std::uint16_t&, std::uint32_t, std::uint32_t, int);

// dst = dst op src with flags; An destinations are ADDA/SUBA (no flags, whole register).
template <int S, AluBin F, int AddrSign, class D, class Src> inline void op_bin(D d, Src s, u32 c) {
    const u32 v = read<S>(s);
    if constexpr (std::is_same_v<D, AReg>) {
        static_assert(AddrSign != 0, "no logic operation on an address register");
        static_assert(S != 1, "no byte operation on an address register");
        const u32 sv = S == 2 ? sx_w(v) : v;
        m68k.a[d.n] += AddrSign > 0 ? sv : 0u - sv;
        if constexpr (is_imm<Src>) balance_sp(d.n, AddrSign > 0 ? sv : 0u - sv);
    } else {
        const auto l = locate<S>(d);
        store<S>(l, F(m68k.sr, load<S>(l), v, sz<S>));
    }
    charge(c);
}

template <int S, class D, class Src> inline void op_cmp(D d, Src s, u32 c) {
    const u32 v = read<S>(s);
    if constexpr (std::is_same_v<D, AReg>) {   // CMPA: the source sign-extended, long compare
        static_assert(S != 1, "no CMPA.B");
        alu_cmp(m68k.sr, m68k.a[d.n], S == 2 ? sx_w(v) : v, m68k_size_long);
    } else {
        alu_cmp(m68k.sr, read<S>(d), v, sz<S>);
    }
    charge(c);
}

using AluUn = std::uint32_t (*)(std::uint16_t&, std::uint32_t, int);
template <int S, AluUn F, class D> inline void op_un(D d, u32 c) {
    const auto l = locate<S>(d);
    store<S>(l, F(m68k.sr, load<S>(l), sz<S>));
    charge(c);
}

using AluShift = std::uint32_t (*)(std::uint16_t&, std::uint32_t, std::uint32_t, int);
template <int S, AluShift F, class D, class N> inline void op_shift(D d, N n, u32 c) {
    u32 count;
    if constexpr (std::is_same_v<N, DReg>)
        count = m68k.d[n.n] & 63u;
    else
        count = static_cast<u32>(n);
    const auto l = locate<S>(d);
    store<S>(l, F(m68k.sr, load<S>(l), count, sz<S>));
    charge(c);
}

}   // namespace detail

#define KIT_BIN(b, w, l, fn, addr_sign)                                                            \
    template <class D, class S> inline void b(D d, S s, u32 c) {                                   \
        detail::op_bin<1, fn, addr_sign>(d, s, c);                                                 \
    }                                                                                              \
    template <class D, class S> inline void w(D d, S s, u32 c) {                                   \
        detail::op_bin<2, fn, addr_sign>(d, s, c);                                                 \
    }                                                                                              \
    template <class D, class S> inline void l(D d, S s, u32 c) {                                   \
        detail::op_bin<4, fn, addr_sign>(d, s, c);                                                 \
    }
KIT_BIN(add_b, add_w, add_l, alu_add, 1)       // ADD, ADDI, ADDQ, ADDA
KIT_BIN(sub_b, sub_w, sub_l, alu_sub, -1)      // SUB, SUBI, SUBQ, SUBA
KIT_BIN(and_b, and_w, and_l, alu_and, 0)       // AND, ANDI
KIT_BIN(or_b, or_w, or_l, alu_or, 0)           // OR, ORI
KIT_BIN(eor_b, eor_w, eor_l, alu_eor, 0)       // EOR, EORI
KIT_BIN(addx_b, addx_w, addx_l, alu_addx, 0)   // ADDX Dy,Dx / -(Ay),-(Ax)
KIT_BIN(subx_b, subx_w, subx_l, alu_subx, 0)   // SUBX
#undef KIT_BIN
template <class S> inline void adda_w(AReg d, S s, u32 c) {
    add_w(d, s, c);
}
template <class S> inline void adda_l(AReg d, S s, u32 c) {
    add_l(d, s, c);
}
template <class S> inline void suba_w(AReg d, S s, u32 c) {
    sub_w(d, s, c);
}
template <class S> inline void suba_l(AReg d, S s, u32 c) {
    sub_l(d, s, c);
}

// CMP d,s sets the flags of d - s (CMP, CMPI, CMPM; CMPA with an An destination).
template <class D, class S> inline void cmp_b(D d, S s, u32 c) {
    detail::op_cmp<1>(d, s, c);
}
template <class D, class S> inline void cmp_w(D d, S s, u32 c) {
    detail::op_cmp<2>(d, s, c);
}
template <class D, class S> inline void cmp_l(D d, S s, u32 c) {
    detail::op_cmp<4>(d, s, c);
}
template <class S> inline void cmpa_w(AReg d, S s, u32 c) {
    detail::op_cmp<2>(d, s, c);
}
template <class S> inline void cmpa_l(AReg d, S s, u32 c) {
    detail::op_cmp<4>(d, s, c);
}

template <class D> inline void tst_b(D d, u32 c) {
    alu_tst(m68k.sr, detail::read<1>(d), m68k_size_byte);
    charge(c);
}
template <class D> inline void tst_w(D d, u32 c) {
    alu_tst(m68k.sr, detail::read<2>(d), m68k_size_word);
    charge(c);
}
template <class D> inline void tst_l(D d, u32 c) {
    alu_tst(m68k.sr, detail::read<4>(d), m68k_size_long);
    charge(c);
}

#define KIT_UN(b, w, l, fn)                                                                        \
    template <class D> inline void b(D d, u32 c) {                                                 \
        detail::op_un<1, fn>(d, c);                                                                \
    }                                                                                              \
    template <class D> inline void w(D d, u32 c) {                                                 \
        detail::op_un<2, fn>(d, c);                                                                \
    }                                                                                              \
    template <class D> inline void l(D d, u32 c) {                                                 \
        detail::op_un<4, fn>(d, c);                                                                \
    }
KIT_UN(neg_b, neg_w, neg_l, alu_neg)
KIT_UN(negx_b, negx_w, negx_l, alu_negx)
KIT_UN(not_b, not_w, not_l, alu_not)
#undef KIT_UN

template <class D> inline void tas(D d, u32 c) {
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, alu_tas(m68k.sr, detail::load<1>(l)));
    charge(c);
}

// Shifts and rotates: count is an immediate (1-8; 1 for the memory form) or a data
// register (its value modulo 64).
#define KIT_SHIFT(b, w, l, fn)                                                                     \
    template <class D, class N> inline void b(D d, N n, u32 c) {                                   \
        detail::op_shift<1, fn>(d, n, c);                                                          \
    }                                                                                              \
    template <class D, class N> inline void w(D d, N n, u32 c) {                                   \
        detail::op_shift<2, fn>(d, n, c);                                                          \
    }                                                                                              \
    template <class D, class N> inline void l(D d, N n, u32 c) {                                   \
        detail::op_shift<4, fn>(d, n, c);                                                          \
    }
KIT_SHIFT(lsl_b, lsl_w, lsl_l, alu_lsl)
KIT_SHIFT(lsr_b, lsr_w, lsr_l, alu_lsr)
KIT_SHIFT(asl_b, asl_w, asl_l, alu_asl)
KIT_SHIFT(asr_b, asr_w, asr_l, alu_asr)
KIT_SHIFT(rol_b, rol_w, rol_l, alu_rol)
KIT_SHIFT(ror_b, ror_w, ror_l, alu_ror)
KIT_SHIFT(roxl_b, roxl_w, roxl_l, alu_roxl)
KIT_SHIFT(roxr_b, roxr_w, roxr_l, alu_roxr)
#undef KIT_SHIFT

// MULU/MULS: c is the time without the source word's part (38 plus the operand's); the
// kit adds the 2n cycles that the word's bits give (m68k_mul_extra), as the 68000 takes.
template <class S> inline void mulu(DReg d, S s, u32 c) {
    const u32 v = detail::read<2>(s);
    m68k.d[d.n] = alu_mulu(m68k.sr, m68k.d[d.n], v);
    charge(c + m68k_mul_extra(false, v));
}
template <class S> inline void muls(DReg d, S s, u32 c) {
    const u32 v = detail::read<2>(s);
    m68k.d[d.n] = alu_muls(m68k.sr, m68k.d[d.n], v);
    charge(c + m68k_mul_extra(true, v));
}
// DIVU/DIVS: returns alu_div_ok, alu_div_overflow or alu_div_by_zero (no trap is taken).
template <class S> inline int divu(DReg d, S s, u32 c) {
    const int r = alu_divu(m68k.sr, m68k.d[d.n], detail::read<2>(s));
    charge(c);
    return r;
}
template <class S> inline int divs(DReg d, S s, u32 c) {
    const int r = alu_divs(m68k.sr, m68k.d[d.n], detail::read<2>(s));
    charge(c);
    return r;
}

// ABCD/SBCD Dy,Dx or -(Ay),-(Ax); NBCD.
template <class D, class S> inline void abcd(D d, S s, u32 c) {
    const u32 v = detail::read<1>(s);
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, alu_abcd(m68k.sr, detail::load<1>(l), v));
    charge(c);
}
template <class D, class S> inline void sbcd(D d, S s, u32 c) {
    const u32 v = detail::read<1>(s);
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, alu_sbcd(m68k.sr, detail::load<1>(l), v));
    charge(c);
}
template <class D> inline void nbcd(D d, u32 c) {
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, alu_nbcd(m68k.sr, detail::load<1>(l)));
    charge(c);
}

// Bit operations: a data register works on 32 bits (bit mod 32), memory on a byte
// (bit mod 8); the bit number is an immediate or a data register.
namespace detail {

template <class B> inline u32 bit_number(B b) {
    if constexpr (std::is_same_v<B, DReg>)
        return m68k.d[b.n];
    else
        return static_cast<u32>(b);
}

using AluBit = std::uint32_t (*)(std::uint16_t&, std::uint32_t, std::uint32_t);
template <AluBit F, class D, class B> inline void op_bit(D d, B b, u32 c) {
    const u32 bit = bit_number(b);
    if constexpr (std::is_same_v<D, DReg>) {
        m68k.d[d.n] = F(m68k.sr, m68k.d[d.n], bit & 31u);
    } else {
        const auto l = locate<1>(d);
        store<1>(l, F(m68k.sr, load<1>(l), bit & 7u));
    }
    charge(c);
}

}   // namespace detail

template <class D, class B> inline void btst(D d, B b, u32 c) {
    const u32 bit = detail::bit_number(b);
    if constexpr (std::is_same_v<D, DReg>)
        alu_btst(m68k.sr, m68k.d[d.n], bit & 31u);
    else
        alu_btst(m68k.sr, detail::read<1>(d), bit & 7u);
    charge(c);
}
template <class D, class B> inline void bset(D d, B b, u32 c) {
    detail::op_bit<alu_bset>(d, b, c);
}
template <class D, class B> inline void bclr(D d, B b, u32 c) {
    detail::op_bit<alu_bclr>(d, b, c);
}
template <class D, class B> inline void bchg(D d, B b, u32 c) {
    detail::op_bit<alu_bchg>(d, b, c);
}

// ---- Status register ----------------------------------------------------------------------

template <class S> inline void move_to_sr(S s, u32 c) {
    alu_sr_write(m68k.sr, detail::read<2>(s));
    charge(c);
}
template <class S> inline void move_to_ccr(S s, u32 c) {
    alu_ccr_write(m68k.sr, detail::read<2>(s));
    charge(c);
}
template <class D> inline void move_from_sr(D d, u32 c) {
    const u32 v = m68k.sr;
    const auto l = detail::locate<2>(d);
    detail::store<2>(l, v);
    charge(c);
}
inline void andi_sr(u32 imm, u32 c = 20) {
    alu_sr_write(m68k.sr, m68k.sr & imm);
    charge(c);
}
inline void ori_sr(u32 imm, u32 c = 20) {
    alu_sr_write(m68k.sr, m68k.sr | imm);
    charge(c);
}
inline void eori_sr(u32 imm, u32 c = 20) {
    alu_sr_write(m68k.sr, m68k.sr ^ imm);
    charge(c);
}
inline void andi_ccr(u32 imm, u32 c = 20) {
    alu_ccr_write(m68k.sr, m68k.sr & imm);
    charge(c);
}
inline void ori_ccr(u32 imm, u32 c = 20) {
    alu_ccr_write(m68k.sr, m68k.sr | imm);
    charge(c);
}
inline void eori_ccr(u32 imm, u32 c = 20) {
    alu_ccr_write(m68k.sr, m68k.sr ^ imm);
    charge(c);
}
inline void move_to_usp(AReg r, u32 c = 4) {
    m68k.usp = m68k.a[r.n];
    charge(c);
}
inline void move_from_usp(AReg r, u32 c = 4) {
    m68k.a[r.n] = m68k.usp;
    charge(c);
}

// ---- Conditions and branches -----------------------------------------------------------------

enum Cond : int {
    cc_t = 0,
    cc_f = 1,
    cc_hi = 2,
    cc_ls = 3,
    cc_cc = 4,
    cc_cs = 5,
    cc_ne = 6,
    cc_eq = 7,
    cc_vc = 8,
    cc_vs = 9,
    cc_pl = 10,
    cc_mi = 11,
    cc_ge = 12,
    cc_lt = 13,
    cc_gt = 14,
    cc_le = 15,
    cc_hs = cc_cc,
    cc_lo = cc_cs,
};

// The condition on the current flags; no charge.
inline bool cond(Cond c) {
    return alu_cond(m68k.sr, c);
}

// Bcc: the condition, charging the branch (10 taken or not).
inline bool b_if(Cond c, u32 cycles = 10) {
    const bool t = cond(c);
    charge(cycles);
    return t;
}
inline bool bhi(u32 c = 10) {
    return b_if(cc_hi, c);
}
inline bool bls(u32 c = 10) {
    return b_if(cc_ls, c);
}
inline bool bcc(u32 c = 10) {
    return b_if(cc_cc, c);
}
inline bool bcs(u32 c = 10) {
    return b_if(cc_cs, c);
}
inline bool bhs(u32 c = 10) {
    return b_if(cc_hs, c);
}
inline bool blo(u32 c = 10) {
    return b_if(cc_lo, c);
}
inline bool bne(u32 c = 10) {
    return b_if(cc_ne, c);
}
inline bool beq(u32 c = 10) {
    return b_if(cc_eq, c);
}
inline bool bvc(u32 c = 10) {
    return b_if(cc_vc, c);
}
inline bool bvs(u32 c = 10) {
    return b_if(cc_vs, c);
}
inline bool bpl(u32 c = 10) {
    return b_if(cc_pl, c);
}
inline bool bmi(u32 c = 10) {
    return b_if(cc_mi, c);
}
inline bool bge(u32 c = 10) {
    return b_if(cc_ge, c);
}
inline bool blt(u32 c = 10) {
    return b_if(cc_lt, c);
}
inline bool bgt(u32 c = 10) {
    return b_if(cc_gt, c);
}
inline bool ble(u32 c = 10) {
    return b_if(cc_le, c);
}
// BRA inside the routine: `bra(); goto l;`
inline void bra(u32 c = 10) {
    charge(c);
}

// DBcc: when the condition is false, Dn.w -= 1 and true (loop) unless it became -1.
// 10 cycles in every case.
inline bool dbcc(Cond cc, DReg d, u32 cycles = 10) {
    bool loop = false;
    if (!cond(cc)) {
        const u32 w = (m68k.d[d.n] - 1u) & 0xFFFFu;
        d.set_w(w);
        loop = w != 0xFFFFu;
    }
    charge(cycles);
    return loop;
}
inline bool dbf(DReg d, u32 cycles = 10) {
    return dbcc(cc_f, d, cycles);
}

// Scc: $FF when the condition holds, else 0; no flags.
template <class D> inline void scc(Cond cc, D d, u32 c) {
    const u32 v = cond(cc) ? 0xFFu : 0u;
    const auto l = detail::locate<1>(d);
    detail::store<1>(l, v);
    charge(c);
}

// ---- Calls, returns, jumps ----------------------------------------------------------------------

// A known callee: its native body and its 68000 entry address.
struct Routine {
    NativeRoutine fn;
    u32 addr;
};

namespace detail {

// The strict check of a mismatched call site (kit_set_strict_jsr_stack on): the message
// and exit code 3. Returns when the check is off.
void strict_jsr_mismatch(u32 site, u32 callee, bool dynamic, u32 pre, u32 slot, u32 post);

// Steps after the callee returned: true when this routine must return at once.
inline bool call_return(u32 site, u32 callee, bool dynamic, u32 pre, u32 slot, i32 saved) {
    const u32 post = m68k.a[7];
    glue.unwind_balance = saved;
    if (*glue.unwind_active == 0 && post != slot && post != slot + 4) [[unlikely]]
        strict_jsr_mismatch(site, callee, dynamic, pre, slot, post);
    if (*glue.unwind_active != 0) {   // an RTS further in returned past this routine
        --*glue.unwind_active;
        return true;
    }
    if (post != slot + 4) m68k.a[7] = post + 4;   // the call site pops the return address
    return false;
}

}   // namespace detail

// JSR/BSR to a known routine at `site`, returning to `ret`; true = return at once. A
// null body is called by its address, through the dispatch table.
[[nodiscard]] inline bool jsr(Routine callee, u32 site, u32 ret, u32 cycles) {
    const u32 pre = m68k.a[7];
    bus_push_return_address(ret);
    const i32 saved = glue.unwind_balance;
    const u32 slot = m68k.a[7];
    glue.unwind_balance = 0;
    charge(cycles);
    if (callee.fn)
        dispatch_run_native(callee.fn);
    else
        call_by_address(callee.addr);
    return detail::call_return(site, callee.addr, false, pre, slot, saved);
}
[[nodiscard]] inline bool bsr(Routine callee, u32 site, u32 ret, u32 cycles) {
    return jsr(callee, site, ret, cycles);
}

// JSR through a computed address (JSR (An), JSR d(PC,Dn) ...).
[[nodiscard]] inline bool jsr_dyn(u32 target, u32 site, u32 ret, u32 cycles) {
    const u32 pre = m68k.a[7];
    bus_push_return_address(ret);
    const i32 saved = glue.unwind_balance;
    const u32 slot = m68k.a[7];
    glue.unwind_balance = 0;
    charge(cycles);
    call_by_address(target);
    return detail::call_return(site, target & 0xFFFFFFu, true, pre, slot, saved);
}

// RTS: a positive balance returns past the callers (step by step at their call sites).
// A7 is left alone: the call site pops the return address, off the bus, so the slice
// test that the pop's bus read makes on the 68000 side is made here.
inline void rts(u32 cycles = 16) {
    glue_budget_check();
    if (glue.unwind_balance > 0) {
        *glue.unwind_active = glue.unwind_balance;
        glue.unwind_balance = 0;
    }
    charge(cycles);
}

// RTR: CCR from the stack, then as RTS.
inline void rtr(u32 cycles = 20) {
    const u32 ccr = bus_read16(m68k.a[7]);
    m68k.a[7] += 2;
    alu_ccr_write(m68k.sr, ccr);
    rts(cycles);
}

// RTE: SR and PC from the stack; ends the dispatch loop that runs the handler.
inline void rte(u32 cycles = 20) {
    const u32 sr = bus_read16(m68k.a[7]);
    const u32 pc = bus_read32(m68k.a[7] + 2);
    m68k.a[7] += 6;
    alu_sr_write(m68k.sr, sr);
    m68k.pc = pc;
    charge(cycles);
    *glue.unwind_active = 1;
}

// JMP/BRA to another routine's entry: charged, then run by the enclosing loop.
inline void jmp(u32 target, u32 cycles) {
    charge(cycles);
    dispatch_tail_call(target);
}
inline void jmp(Routine target, u32 cycles) {
    jmp(target.addr, cycles);
}
// The same without a charge: falling into the next entry, or after a charged Bcc.
inline void tail(u32 target) {
    dispatch_tail_call(target);
}
inline void tail(Routine target) {
    tail(target.addr);
}
// JMP through a computed address (jump tables).
inline void jmp_dyn(u32 target, u32 cycles) {
    charge(cycles);
    hybrid_jmp(target);
}

// The game's wait-for-V-interrupt routine, whole.
inline void wait_for_vint() {
    m68k.sr = 0x2300;
    glue_wait_for_vint();
}

// A scene-renderer hook point: non-zero = return at once (nothing charged).
inline int scene_hook(u32 point) {
    return glue_scene_hook(point);
}

}   // namespace kit

// The instructions each kit function writes. The translation check (scripts/transcheck)
// reads these rows and refuses a kit call whose instruction comment is not one of its
// function's forms. A row is `// insn <functions>: <form> | <form> ...`; a form is a
// mnemonic and its operands written with the function's parameter names (`*`: an operand
// the check compares by other means, a branch or call target), or fixed (-(A7), SR). A
// parameter of type E is an address (A0 there is (A0)), one of type u16 a register list. A
// function named with a size (_b, _w, _l) takes that size, a comment without one the
// assembler's .W; `cc` in a mnemonic is the function's condition (of its name, bne, or of
// its Cond argument, cc_ne).
//
// insn move_b move_w move_l: MOVE s,d | MOVEA s,d
// insn movea_w movea_l: MOVEA s,d
// insn moveq: MOVEQ imm,d
// insn push_w push_l: MOVE s,-(A7)
// insn pop_w pop_l: MOVE (A7)+,d
// insn lea: LEA e,d
// insn pea: PEA e
// insn clr_b clr_w clr_l: CLR d
// insn exg: EXG x,y | EXG y,x
// insn swap: SWAP d
// insn ext_w ext_l: EXT d
// insn movem_store_w movem_store_l: MOVEM list,e
// insn movem_load_w movem_load_l: MOVEM e,list
// insn link: LINK r,d
// insn unlk: UNLK r
// insn add_b add_w add_l: ADD s,d | ADDI s,d | ADDQ s,d | ADDA s,d
// insn adda_w adda_l: ADDA s,d | ADDQ s,d
// insn sub_b sub_w sub_l: SUB s,d | SUBI s,d | SUBQ s,d | SUBA s,d
// insn suba_w suba_l: SUBA s,d | SUBQ s,d
// insn and_b and_w and_l: AND s,d | ANDI s,d
// insn or_b or_w or_l: OR s,d | ORI s,d
// insn eor_b eor_w eor_l: EOR s,d | EORI s,d
// insn addx_b addx_w addx_l: ADDX s,d
// insn subx_b subx_w subx_l: SUBX s,d
// insn cmp_b cmp_w cmp_l: CMP s,d | CMPI s,d | CMPA s,d | CMPM s,d
// insn cmpa_w cmpa_l: CMPA s,d
// insn tst_b tst_w tst_l: TST d
// insn neg_b neg_w neg_l: NEG d
// insn negx_b negx_w negx_l: NEGX d
// insn not_b not_w not_l: NOT d
// insn tas: TAS d
// insn lsl_b lsl_w lsl_l: LSL n,d | LSL d
// insn lsr_b lsr_w lsr_l: LSR n,d | LSR d
// insn asl_b asl_w asl_l: ASL n,d | ASL d
// insn asr_b asr_w asr_l: ASR n,d | ASR d
// insn rol_b rol_w rol_l: ROL n,d | ROL d
// insn ror_b ror_w ror_l: ROR n,d | ROR d
// insn roxl_b roxl_w roxl_l: ROXL n,d | ROXL d
// insn roxr_b roxr_w roxr_l: ROXR n,d | ROXR d
// insn mulu: MULU s,d
// insn muls: MULS s,d
// insn divu: DIVU s,d
// insn divs: DIVS s,d
// insn abcd: ABCD s,d
// insn sbcd: SBCD s,d
// insn nbcd: NBCD d
// insn btst: BTST b,d
// insn bset: BSET b,d
// insn bclr: BCLR b,d
// insn bchg: BCHG b,d
// insn move_to_sr: MOVE s,SR
// insn move_to_ccr: MOVE s,CCR
// insn move_from_sr: MOVE SR,d
// insn andi_sr: ANDI imm,SR
// insn ori_sr: ORI imm,SR
// insn eori_sr: EORI imm,SR
// insn andi_ccr: ANDI imm,CCR
// insn ori_ccr: ORI imm,CCR
// insn eori_ccr: EORI imm,CCR
// insn move_to_usp: MOVE r,USP
// insn move_from_usp: MOVE USP,r
// insn b_if bhi bls bcc bcs bhs blo bne beq bvc bvs bpl bmi bge blt bgt ble: Bcc *
// insn bra: BRA *
// insn dbf: DBF d,* | DBRA d,*
// insn dbcc: DBcc d,*
// insn scc: Scc d
// insn jsr: JSR * | BSR *
// insn bsr: BSR *
// insn jsr_dyn: JSR *
// insn jmp: JMP * | BRA *
// insn jmp_dyn: JMP *
// insn tail: JMP * | BRA *
// insn rts: RTS
// insn rtr: RTR
// insn rte: RTE
// insn nop: NOP

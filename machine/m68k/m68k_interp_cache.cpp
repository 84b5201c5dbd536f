// m68k_interp_cache.cpp — the decode cache's records and the handlers: one per kind and
// size, and for the commonest kinds one per operand form as well.

#include "m68k_interp_cache.h"

#include <array>
#include <utility>

M68kCachedOp m68k_interp_cache[m68k_cache_entries];

namespace {

using m68k_interp_detail::execute_sized;
using m68k_interp_detail::m68k_interp_ea_form;

// The executor's status and next PC in one return value, so that both stay in registers.
template <int SZ, int KIND, int EA_FORM, int DEST_FORM>
std::uint64_t handler(const M68kDecoded* d) {
    std::uint32_t next = 0;
    const int st = execute_sized<SZ, KIND, EA_FORM, DEST_FORM>(d, &next);
    return st != 0 ? m68k_handler_refused : next;
}

// Per kind, per size index (the record's size + 1).
template <int KIND> constexpr std::array<M68kHandler, 4> handlers_of_kind() {
    return {handler<-1, KIND, -1, -1>, handler<0, KIND, -1, -1>, handler<1, KIND, -1, -1>,
            handler<2, KIND, -1, -1>};
}

template <std::size_t... K>
constexpr std::array<std::array<M68kHandler, 4>, sizeof...(K)>
kind_table(std::index_sequence<K...>) {
    return {handlers_of_kind<static_cast<int>(K)>()...};
}

constexpr auto kind_rows = kind_table(std::make_index_sequence<m68k_kind_count>());

// The kinds specialised by the form of their ea field as well: the ones the game's code
// and the benchmark meet most.
constexpr int form_kinds[] = {
    m68k_kind_movea, m68k_kind_lea,  m68k_kind_tst,  m68k_kind_clr,  m68k_kind_add,
    m68k_kind_sub,   m68k_kind_and,  m68k_kind_or,   m68k_kind_cmp,  m68k_kind_addq,
    m68k_kind_subq,  m68k_kind_cmpi, m68k_kind_andi, m68k_kind_btst, m68k_kind_adda,
};
constexpr std::size_t form_kind_count = sizeof form_kinds / sizeof form_kinds[0];
constexpr int form_count = 12;   // m68k_interp_ea_form 0-11

template <int KIND, int SZ, std::size_t... F>
constexpr std::array<M68kHandler, form_count> forms_of(std::index_sequence<F...>) {
    return {handler<SZ, KIND, static_cast<int>(F), -1>...};
}

template <std::size_t I> constexpr std::array<std::array<M68kHandler, form_count>, 3> form_sizes() {
    constexpr int kind = form_kinds[I];
    constexpr auto f = std::make_index_sequence<form_count>();
    return {forms_of<kind, 0>(f), forms_of<kind, 1>(f), forms_of<kind, 2>(f)};
}

template <std::size_t... I> constexpr auto form_table(std::index_sequence<I...>) {
    return std::array<std::array<std::array<M68kHandler, form_count>, 3>, sizeof...(I)>{
        form_sizes<I>()...};
}

constexpr auto form_rows = form_table(std::make_index_sequence<form_kind_count>());

constexpr int form_slot(int kind) {
    for (std::size_t i = 0; i < form_kind_count; ++i)
        if (form_kinds[i] == kind) return static_cast<int>(i);
    return -1;
}

// MOVE, per size, source form and destination: Dn, (An), (An)+, -(An), d16(An), other.
constexpr int move_dest_count = 6;
constexpr int move_dest_index(int dest_form) {
    switch (dest_form) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 5;
    }
}
constexpr int move_dest_form[move_dest_count] = {0, 2, 3, 4, 5, -1};

template <int SZ, int SRC, std::size_t... D>
constexpr std::array<M68kHandler, move_dest_count> move_dests(std::index_sequence<D...>) {
    return {handler<SZ, m68k_kind_move, SRC, move_dest_form[D]>...};
}

template <int SZ, std::size_t... F>
constexpr std::array<std::array<M68kHandler, move_dest_count>, form_count>
move_sources(std::index_sequence<F...>) {
    return {move_dests<SZ, static_cast<int>(F)>(std::make_index_sequence<move_dest_count>())...};
}

constexpr std::array<std::array<std::array<M68kHandler, move_dest_count>, form_count>, 3>
    move_rows = {move_sources<0>(std::make_index_sequence<form_count>()),
                 move_sources<1>(std::make_index_sequence<form_count>()),
                 move_sources<2>(std::make_index_sequence<form_count>())};

// The executor switching on the record's kind and size, for a record outside the tables.
std::uint64_t generic_handler(const M68kDecoded* d) {
    std::uint32_t next = 0;
    const int st = m68k_interp_execute_inline_unmarked(d, &next);
    return st != 0 ? m68k_handler_refused : next;
}

M68kHandler handler_for(const M68kDecoded& d) {
    const int kind = d.kind;
    const int size = d.size;
    if (kind < 0 || kind >= m68k_kind_count || size < -1 || size > m68k_size_long)
        return generic_handler;
    const int form = m68k_interp_ea_form(d.ea);
    if (size >= 0 && form >= 0) {
        const auto s = static_cast<std::size_t>(size);
        const auto f = static_cast<std::size_t>(form);
        if (kind == m68k_kind_move)
            return move_rows[s][f][static_cast<std::size_t>(
                move_dest_index(m68k_interp_ea_form(d.ea_dest)))];
        if (const int slot = form_slot(kind); slot >= 0)
            return form_rows[static_cast<std::size_t>(slot)][s][f];
    }
    return kind_rows[static_cast<std::size_t>(kind)][static_cast<std::size_t>(size + 1)];
}

}   // namespace

void m68k_interp_cache_fill(M68kCachedOp& e, const M68kDecoder* dec, std::uint32_t addr,
                            const std::uint8_t* p) {
    const M68kDecodeResult r = m68k_interp_decode_inline(dec, addr, e.d);
    e.cost = r.cost;
    e.flow = r.flow;
    e.handler = handler_for(e.d);
    // The decode read the opcode and extension words, word_count of them (at most 8).
    std::uint8_t ones[16] = {};
    const int n = e.d.word_count < 1 ? 1 : (e.d.word_count > 8 ? 8 : e.d.word_count);
    std::memset(ones, 0xFF, static_cast<std::size_t>(2 * n));
    std::memcpy(e.mask, ones, sizeof ones);
    std::memcpy(e.bytes, p, 16);
    e.bytes[0] &= e.mask[0];
    e.bytes[1] &= e.mask[1];
    e.tag = addr | m68k_cache_valid;
}

std::uint64_t m68k_interp_execute_uncached(const M68kDecoded* d) {
    return generic_handler(d);
}

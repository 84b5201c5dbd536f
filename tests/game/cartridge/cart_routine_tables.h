// cart_routine_tables.h — the routine tables the cartridge lays out for the game's
// families (cart_routine_tables.cpp): the table's ROM address and the 68000 address of
// each entry's routine, in table order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cart {

struct RoutineTable {
    std::uint32_t table;
    std::vector<std::uint32_t> entries;
};

std::span<const RoutineTable> cart_routine_tables();

}   // namespace cart

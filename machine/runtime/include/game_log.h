// game_log.h — the work-RAM reads of the diagnostic logs: the runtime's framelog_step2.txt,
// the host's --framelog line and the instruction watchdog's diagnosis read the game's values
// through these, straight from the array (no bus bookkeeping; offset = address & $FFFF,
// words and longs big-endian).
#pragma once

#include <cstdint>

#include "m68k_memory.h"

inline std::uint8_t game_log_ram8(std::uint32_t addr) {
    return m68k_work_ram[addr & 0xFFFFu];
}
inline std::uint16_t game_log_ram16(std::uint32_t addr) {
    return m68k_work_ram_word(addr);
}
inline std::uint32_t game_log_ram32(std::uint32_t addr) {
    return static_cast<std::uint32_t>(game_log_ram16(addr)) << 16 | game_log_ram16(addr + 2u);
}

// A value of the game's log table (GameLogAddrs): 0 for an address of 0, which the record
// gives for a value it has no address for.
inline std::uint8_t game_log_byte(std::uint32_t addr) {
    return addr ? game_log_ram8(addr) : 0;
}
inline std::uint16_t game_log_word(std::uint32_t addr) {
    return addr ? game_log_ram16(addr) : 0;
}
// The address of the second byte of a pair that starts at addr (0 stays 0).
inline std::uint32_t game_log_second_byte(std::uint32_t addr) {
    return addr ? addr + 1 : 0;
}

// chip_port_print.h — a ChipPort in a failure message shows as its number. Without it the
// test framework streams the one-byte enum as a character, which for 0-4 is unreadable.
#pragma once

#include <ostream>

#include "audio.h"

inline void PrintTo(ChipPort port, std::ostream* os) {
    *os << static_cast<unsigned>(port);
}

// m68k_state.cpp — the one 68000 register record.
#include "m68k.h"

M68kState m68k{};

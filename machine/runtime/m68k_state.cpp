#include "m68k_state.h"

M68kState m68k{};

// force_interp.cpp — the forced-interpreter mode (placeholder).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Temporary declarations until glue.h lands.
int force_interp_enabled();
void force_interp_run(std::uint32_t pc);

int force_interp_enabled() { return 0; }

void force_interp_run(std::uint32_t pc)
{
    std::fprintf(stderr, "[FORCE_INTERP] not available at $%06X\n", pc & 0xFFFFFFu);
    std::exit(2);
}

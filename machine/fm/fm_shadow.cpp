#include "fm_shadow.h"

FmShadow fm_shadow;

void fm_shadow_config() {}
void fm_shadow_init() {}
void fm_shadow_write(std::uint32_t, std::uint8_t) {}
void fm_shadow_clock(std::uint32_t) {}
void fm_shadow_mix(std::int16_t*, std::size_t) {}
int fm_shadow_check(float, float, float, float) { return 0; }
int fm_shadow_analyse(float, float, float, float, float*, float*) { return 0; }
void fm_shadow_reset_analysis() {}

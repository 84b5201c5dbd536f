#include "fm_core.h"

#include <cstring>

void fm_core_init(FmCore* core, FmVariant variant) {
    std::memset(core, 0, sizeof(*core));
    core->variant = variant;
}
void fm_core_reset(FmCore* core) { core->placeholder = 0; }
void fm_core_write(FmCore*, std::uint32_t, std::uint8_t) {}
void fm_core_generate(FmCore*, std::int32_t out[2]) { out[0] = out[1] = 0; }
void fm_core_save(const FmCore* core, std::vector<std::uint8_t>* out) {
    out->push_back(static_cast<std::uint8_t>(core->variant));
}
bool fm_core_restore(FmCore*, const std::uint8_t*, std::size_t size) { return size == 1; }

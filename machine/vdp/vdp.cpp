// vdp.cpp — VDP ports, command latch, memories, DMA and line timing.
#include "vdp.h"

#include <cstring>

#include "bytes.h"

std::uint32_t vdp_dma_stall = 0;
int vdp_vint_raise = 0;
int vdp_extra_width = 0;
int vdp_min_width = 0;
int vdp_black_bars = 0;
int vdp_plane_b_diag = 0;

namespace {

// Set while a bus DMA runs. The DMA source read goes through the 68000 bus, so a
// source inside the VDP's own port range calls back into the port reads; those
// reads then return their value without side effects, so the transfer's address,
// latch and flags stay as the transfer left them.
bool bus_dma_running = false;

std::uint32_t dma_length(const VdpState* vdp) {
    std::uint32_t n = static_cast<std::uint32_t>(vdp->regs[vdp_reg_dma_length_hi]) << 8 |
                      vdp->regs[vdp_reg_dma_length_lo];
    return n == 0 ? 65536u : n;
}

bool is_40_cell(const VdpState* vdp) {
    return (vdp->regs[vdp_reg_mode4] & vdp_mode4_40_cell) != 0;
}

// VRAM word store: high byte at the even address, low byte after it; at an odd
// address the two bytes change places.
void vram_store_word(VdpState* vdp, std::uint16_t addr, std::uint16_t value) {
    std::uint16_t even = addr & 0xFFFE;
    std::uint8_t hi = static_cast<std::uint8_t>(value >> 8);
    std::uint8_t lo = static_cast<std::uint8_t>(value);
    if (addr & 1) {
        std::uint8_t t = hi;
        hi = lo;
        lo = t;
    }
    vdp->vram[even] = hi;
    vdp->vram[even + 1] = lo;
}

// The memories a write code selects (code & 0x0F): 3 CRAM, 5 VSRAM, anything else VRAM
// (read codes and unknown codes too).
enum class Target { vram, cram, vsram };

Target target_of(std::uint8_t code) {
    switch (code & 0x0F) {
    case 3: return Target::cram;
    case 5: return Target::vsram;
    default: return Target::vram;
    }
}

template <Target T> void store_to(VdpState* vdp, std::uint16_t addr, std::uint16_t value) {
    if constexpr (T == Target::cram) {
        int index = (addr >> 1) & 0x3F;
        std::uint16_t v = value & 0x0EEE;
        vdp->cram[index] = v;
        if (vdp->cram_changed) vdp->cram_changed(vdp->cram_changed_ctx, index, v);
    } else if constexpr (T == Target::vsram) {
        if (addr < 80) vdp->vsram[addr >> 1] = value & 0x03FF;
    } else {
        vram_store_word(vdp, addr, value);
    }
}

// One word to the memory that `code` selects; shared by the data port and bus DMA.
void store_by_code(VdpState* vdp, std::uint8_t code, std::uint16_t addr, std::uint16_t value) {
    switch (target_of(code)) {
    case Target::cram: store_to<Target::cram>(vdp, addr, value); break;
    case Target::vsram: store_to<Target::vsram>(vdp, addr, value); break;
    case Target::vram: store_to<Target::vram>(vdp, addr, value); break;
    }
}

std::uint16_t load_by_code(const VdpState* vdp) {
    std::uint16_t a = vdp->addr;
    switch (vdp->code & 0x0F) {
    case 4: return (a >> 1) < 40 ? vdp->vsram[a >> 1] : 0;
    case 8: return vdp->cram[(a >> 1) & 0x3F];
    default: {
        return load_be16(vdp->vram + (a & 0xFFFE));
    }
    }
}

std::uint16_t status_word(const VdpState* vdp) {
    std::uint16_t s = 0x3600;
    if (vdp->vint_pending) s |= 0x80;
    if (vdp->sprite_overflow) s |= 0x40;
    if (vdp->sprite_collision) s |= 0x20;
    if (vdp->vblank) s |= 0x08;
    if (vdp->hblank_toggle) s |= 0x04;
    if (vdp->dma_busy) s |= 0x02;
    return s;
}

// `words` words of 68000 memory from `source` on to memory T from `addr` on; returns the
// address after the last. The source wraps within its 128 KiB block.
template <Target T>
std::uint16_t dma_words(VdpState* vdp, std::uint32_t source, std::uint16_t addr,
                        std::uint32_t words) {
    const std::uint16_t step = vdp->regs[vdp_reg_autoinc];
    for (std::uint32_t i = 0; i < words; ++i) {
        store_to<T>(vdp, addr, vdp->dma_read(vdp->dma_read_ctx, source));
        addr = static_cast<std::uint16_t>(addr + step);
        source = ((source + 2) & 0x1FFFF) | (source & 0xFE0000);
    }
    return addr;
}

// 68000 memory to VRAM, CRAM or VSRAM, the memory chosen once for the whole transfer. The
// transfer keeps its address and source in locals; only the finished address is written
// back.
void vdp_dma_from_bus(VdpState* vdp) {
    std::uint32_t words = dma_length(vdp);
    std::uint32_t source = static_cast<std::uint32_t>(vdp->regs[vdp_reg_dma_source_hi] & 0x7F)
                               << 17 |
                           static_cast<std::uint32_t>(vdp->regs[vdp_reg_dma_source_mid]) << 9 |
                           static_cast<std::uint32_t>(vdp->regs[vdp_reg_dma_source_lo]) << 1;
    if (!vdp->dma_read) return;

    bool active_display = !vdp->vblank && (vdp->regs[vdp_reg_mode2] & vdp_mode2_display);
    std::uint32_t rate =
        active_display ? (is_40_cell(vdp) ? 18u : 16u) : (is_40_cell(vdp) ? 205u : 166u);
    vdp_dma_stall += words * 488u / rate;

    const std::uint16_t addr = vdp->addr;
    bus_dma_running = true;
    std::uint16_t end = addr;
    switch (target_of(vdp->code)) {
    case Target::cram: end = dma_words<Target::cram>(vdp, source, addr, words); break;
    case Target::vsram: end = dma_words<Target::vsram>(vdp, source, addr, words); break;
    case Target::vram: end = dma_words<Target::vram>(vdp, source, addr, words); break;
    }
    bus_dma_running = false;
    vdp->addr = end;
}

void vdp_vram_copy(VdpState* vdp) {
    std::uint32_t count = dma_length(vdp);
    std::uint16_t source = static_cast<std::uint16_t>(vdp->regs[vdp_reg_dma_source_mid] << 8 |
                                                      vdp->regs[vdp_reg_dma_source_lo]);
    const std::uint16_t step = vdp->regs[vdp_reg_autoinc];
    std::uint16_t addr = vdp->addr;
    for (std::uint32_t i = 0; i < count; ++i) {
        vdp->vram[addr] = vdp->vram[source];
        addr = static_cast<std::uint16_t>(addr + step);
        source = static_cast<std::uint16_t>(source + 1);
    }
    vdp->addr = addr;
}

// Runs after every second command word.
void vdp_start_dma(VdpState* vdp) {
    if (!(vdp->code & 0x20)) return;
    if (!(vdp->regs[vdp_reg_mode2] & vdp_mode2_dma_enable))
        return;   // DMA disabled: request dropped
    switch (vdp->regs[vdp_reg_dma_source_hi] >> 6) {
    case 0:
    case 1:
        vdp->dma_busy = 1;
        vdp_dma_from_bus(vdp);
        vdp->dma_busy = 0;
        break;
    case 2: vdp->dma_fill_pending = 1; break;
    case 3:
        vdp->dma_busy = 1;
        vdp_vram_copy(vdp);
        vdp->dma_busy = 0;
        break;
    }
}

// The armed VRAM fill: the data word goes out as a normal VRAM write, then its high
// byte is stored `length` times at the byte-swapped address.
void vdp_vram_fill(VdpState* vdp, std::uint16_t value) {
    const std::uint16_t step = vdp->regs[vdp_reg_autoinc];
    std::uint16_t addr = vdp->addr;
    vram_store_word(vdp, addr, value);
    addr = static_cast<std::uint16_t>(addr + step);
    std::uint8_t hi = static_cast<std::uint8_t>(value >> 8);
    std::uint32_t count = dma_length(vdp);
    for (std::uint32_t i = 0; i < count; ++i) {
        vdp->vram[addr ^ 1] = hi;
        addr = static_cast<std::uint16_t>(addr + step);
    }
    vdp->addr = addr;
    vdp->dma_fill_pending = 0;
}

}   // namespace

const char* vdp_state_problem(const VdpState* vdp) {
    for (const std::uint16_t c : vdp->cram)
        if (c & ~0x0EEE) return "CRAM colour with bits outside $0EEE";
    for (const std::uint16_t v : vdp->vsram)
        if (v & ~0x03FF) return "VSRAM word with bits outside $03FF";
    if (vdp->code & ~0x3F) return "access code wider than 6 bits";
    const std::uint8_t flags[] = {vdp->cmd_pending,   vdp->vint_request,    vdp->vblank,
                                  vdp->hblank_toggle, vdp->sprite_overflow, vdp->sprite_collision,
                                  vdp->vint_pending,  vdp->dma_fill_pending};
    for (const std::uint8_t f : flags)
        if (f > 1) return "status or command flag not 0 or 1";
    if (vdp->dma_busy != 0) return "DMA busy between port accesses";
    if (vdp->hint_counter > 0xFF) return "H-interrupt counter above 255";
    if (vdp->reserved1 != 0) return "reserved byte not 0";
    for (const std::uint8_t r : vdp->reserved2)
        if (r != 0) return "reserved byte not 0";
    return nullptr;
}

void vdp_reset(VdpState* vdp) {
    std::memset(vdp, 0, sizeof(*vdp));
    vdp_dma_stall = 0;
    vdp_vint_raise = 0;
    vdp->regs[vdp_reg_autoinc] = 2;
}

void vdp_write_control(VdpState* vdp, std::uint16_t value) {
    if (vdp->cmd_pending) {
        vdp->cmd_pending = 0;
        vdp->addr = static_cast<std::uint16_t>((vdp->addr & 0x3FFF) | (value & 0x3) << 14);
        vdp->code = static_cast<std::uint8_t>((vdp->code & 0x03) | ((value >> 4) & 0x0F) << 2);
        vdp_start_dma(vdp);
        return;
    }
    if ((value & 0xC000) == 0x8000) {
        unsigned reg = (value >> 8) & 0x1F;
        if (reg < 24) vdp->regs[reg] = static_cast<std::uint8_t>(value);
        vdp->code = 0;
        // The console's V-interrupt request waits through V-blanks with the enable bit
        // clear: setting the bit raises it now, not at the next V-blank.
        if (reg == vdp_reg_mode2 && (value & vdp_mode2_vint_enable) && vdp->vint_request) {
            vdp->vint_request = 0;
            vdp_vint_raise = 1;
        }
        return;
    }
    vdp->cmd_pending = 1;
    vdp->addr = static_cast<std::uint16_t>((vdp->addr & 0xC000) | (value & 0x3FFF));
    vdp->code = static_cast<std::uint8_t>((vdp->code & 0x3C) | value >> 14);
}

void vdp_write_data(VdpState* vdp, std::uint16_t value) {
    vdp->cmd_pending = 0;
    if (vdp->dma_fill_pending) {
        vdp_vram_fill(vdp, value);
        return;
    }
    store_by_code(vdp, vdp->code, vdp->addr, value);
    vdp->addr = static_cast<std::uint16_t>(vdp->addr + vdp->regs[vdp_reg_autoinc]);
}

std::uint16_t vdp_read_data(VdpState* vdp) {
    std::uint16_t value = load_by_code(vdp);
    if (bus_dma_running) return value;
    vdp->cmd_pending = 0;
    vdp->addr = static_cast<std::uint16_t>(vdp->addr + vdp->regs[vdp_reg_autoinc]);
    return value;
}

std::uint16_t vdp_read_status(VdpState* vdp) {
    std::uint16_t value = status_word(vdp);
    if (bus_dma_running) return value;
    vdp->cmd_pending = 0;
    vdp->vint_pending = 0;
    vdp->hblank_toggle = vdp->hblank_toggle ? 0 : 1;
    return value;
}

std::uint16_t vdp_read_hv_counter(const VdpState* vdp) {
    std::uint16_t v = static_cast<std::uint16_t>((vdp->line & 0xFF) << 8);
    return vdp->hblank_toggle ? v : static_cast<std::uint16_t>(v | 0x80);
}

int vdp_line_event(VdpState* vdp, int line) {
    const int height = (vdp->regs[vdp_reg_mode2] & vdp_mode2_30_cell) ? 240 : 224;
    vdp->line = static_cast<std::uint16_t>(line);
    int event = vdp_event_none;
    if (line < height) {
        if (vdp->hint_counter != 0) {
            --vdp->hint_counter;
        } else {
            vdp->hint_counter = vdp->regs[vdp_reg_hint_reload];
            if (vdp->regs[vdp_reg_mode1] & vdp_mode1_hint_enable) event = vdp_event_hint;
        }
        if (line == 0) vdp->vblank = 0;
        return event;
    }
    vdp->hint_counter = vdp->regs[vdp_reg_hint_reload];
    if (line == height) {
        vdp->vblank = 1;
        vdp->vint_pending = 1;
        // With the enable bit set the request goes to the 68000 now; with it clear the
        // request is held (as the console holds it) until the bit is set.
        if (vdp->regs[vdp_reg_mode2] & vdp_mode2_vint_enable)
            event = vdp_event_vint;
        else
            vdp->vint_request = 1;
    }
    return event;
}

std::uint32_t vdp_take_dma_stall() {
    std::uint32_t s = vdp_dma_stall;
    vdp_dma_stall = 0;
    return s;
}

int vdp_take_vint_raise() {
    const int raised = vdp_vint_raise;
    vdp_vint_raise = 0;
    return raised;
}

void vdp_set_extra_width(int pixels_per_side) {
    vdp_extra_width = pixels_per_side;
}

void vdp_set_min_width(int width) {
    vdp_min_width = width < 0 ? 0 : (width > 512 ? 512 : width);
}

void vdp_set_black_bars(int on) {
    vdp_black_bars = on != 0 ? 1 : 0;
}

void vdp_set_plane_b_diagnostic(int on) {
    vdp_plane_b_diag = on;
}

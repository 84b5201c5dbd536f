// sysbus.cpp — the 68000 and Z80 address decoders, the pads, the YM2612 status with
// timer B, the save-RAM window and the colour table.
#include <cstring>

#include "audio.h"
#include "bus.h"
#include "bytes.h"
#include "glue.h"
#include "glue_state.h"
#include "m68k_memory.h"
#include "machine.h"

// Decodes 68000 and Z80 addresses to ROM, RAM, save RAM, the pads, the VDP and the sound chips.
// The Z80's upper 32 KiB becomes a 24-bit address through the bank register and then runs through
// the same decoder as the 68000's accesses. Sound writes are not carried out here but queued with
// a time stamp; only timer B's flag is modelled, and it is caught up lazily, so it must be
// advanced before the status is read or a timer register changes. A save-RAM window, once set and
// enabled, hides the ROM under it. Palette writes become three ARGB entries each: normal, shadow
// and highlight.
std::uint32_t sysbus_colours[sysbus_colour_count];
std::uint32_t sysbus_colour_changes = 0;

namespace {

// Stands where a Z80 write passes its program counter, so the queue's writer mark can tell the two
// processors apart.
constexpr std::uint16_t writer_m68k = 0xFFFF;

// Stamp of a 68000 access within the frame, in master clocks.
inline std::uint32_t m68k_stamp() {
    // If the correction is negative, the unsigned cast still subtracts it, through wraparound
    // modulo 2^32.
    return glue.frame_cycles * machine_m68k_cycle_clocks +
           static_cast<std::uint32_t>(irq_stamp_correction);
}

// Absolute master-clock time of a stamp of the current frame (64 bits: the frame count
// times 896,040 leaves 32 bits after about 80 seconds).
inline std::uint64_t absolute_time(std::uint32_t stamp) {
    return static_cast<std::uint64_t>(machine_frame) * sysbus_frame_clocks + stamp;
}

// Both ends of the window are inclusive. A window that is set but not enabled leaves the ROM
// visible.
inline bool sram_hit(const SysBusState* bus, std::uint32_t a) {
    return bus->sram_present && bus->sram_enabled && a >= bus->sram_start && a <= bus->sram_end;
}

// Catches timer B up to time t in one step, however many periods have passed. Nothing else sets
// the timer B flag, so a caller that skips this sees a stale status.
void timer_b_advance(SysBusState* bus, std::uint64_t t) {
    const std::uint64_t period = bus->ym_timer_b_period;
    if (!bus->ym_timer_b_on || period == 0 || t < bus->ym_timer_b_next) return;
    // Bit 3 of register $27 decides whether an overflow shows in the status; the timer keeps its
    // rhythm either way.
    if (bus->ym_timer_ctrl & 0x08) bus->ym_status |= 0x02;
    // Moves the expiry to the first one after t without losing phase. With period 100, expiry 1000
    // and t 1250, the remainder is 50 and the next expiry is 1300; at t = 1000 exactly it is 1100.
    bus->ym_timer_b_next = t + period - ((t - bus->ym_timer_b_next) % period);
}

void ym_write(SysBusState* bus, std::uint32_t port, std::uint8_t v, std::uint32_t stamp,
              std::uint16_t writer) {
    const std::uint64_t t = absolute_time(stamp);
    // Overflows due before this write must be judged by the old control bits and period, so this
    // precedes any register change.
    timer_b_advance(bus, t);
    if ((port & 1) == 0) {
        // Even ports latch a register number: port 0 for the first half of the chip, port 2 for
        // the second.
        bus->ym_addr[port >> 1] = v;
    } else if (port == chip_port_ym_data0) {
        if (bus->ym_addr[0] == 0x26) {
            bus->ym_timer_b = v;
            // The period runs from 256 units for 0 down to 1 unit for 255, so it is never 0 once
            // set. A pending expiry stays where it is; the new length counts from there.
            bus->ym_timer_b_period = static_cast<std::uint64_t>(256 - v) * sysbus_timer_b_unit;
        } else if (bus->ym_addr[0] == 0x27) {
            // Bits 4 and 5 are reset commands for the timer A and timer B flags: a 1 clears the
            // flag, a 0 leaves it alone.
            if (v & 0x10) bus->ym_status &= static_cast<std::uint8_t>(~0x01);
            if (v & 0x20) bus->ym_status &= static_cast<std::uint8_t>(~0x02);
            bus->ym_timer_ctrl = v;
            if (v & 0x02) {
                // A period of 0 means register $26 has not been written yet. It is derived from
                // the stored value, which after sysbus_init is 0 and gives 256 units.
                if (bus->ym_timer_b_period == 0)
                    bus->ym_timer_b_period =
                        static_cast<std::uint64_t>(256 - bus->ym_timer_b) * sysbus_timer_b_unit;
                bus->ym_timer_b_on = 1;
                bus->ym_timer_b_next = t + bus->ym_timer_b_period;
            } else {
                bus->ym_timer_b_on = 0;
            }
        }
    }
    audio_writer_mark = writer;
    // Timer registers are queued too, like any other write; the handling above only keeps the
    // status readable.
    audio_queue_push(stamp, static_cast<ChipPort>(port), v);
}

void psg_port_write(std::uint8_t v, std::uint32_t stamp, std::uint16_t writer) {
    audio_writer_mark = writer;
    audio_queue_push(stamp, chip_port_psg, v);
}

void pad_data_write(SysBusState* bus, int n, std::uint8_t v) {
    // Counts falling edges of TH for a six-button pad, comparing with the previous state, so it
    // must run before th_state is updated. The stop at 255 keeps the count from wrapping to 0 and
    // restarting the pad's sequence.
    if (bus->pad_six[n] == 1 && bus->th_state[n] != 0 && (v & 0x40) == 0 && bus->th_count[n] != 255)
        bus->th_count[n]++;
    bus->th_state[n] = v & 0x40;
    bus->pad_data[n] = v;
}

// Only the second byte is checked against the capacity; the address itself must lie inside the
// image.
inline std::uint16_t rom_word(std::uint32_t a) {
    // The byte after the image's last one is unmapped, not memory past the array.
    const std::uint8_t lo = a + 1 < m68k_rom_image_capacity ? m68k_rom_image[a + 1] : 0xFF;
    return static_cast<std::uint16_t>(m68k_rom_image[a] << 8 | lo);
}

// Output levels for a 3-bit colour component. Shadow ends at 130, where highlight begins, so the
// two cover the lower and upper parts of the range.
constexpr std::uint8_t level_normal[8] = {0, 49, 87, 119, 146, 174, 206, 255};
constexpr std::uint8_t level_shadow[8] = {0, 27, 49, 71, 87, 103, 119, 130};
constexpr std::uint8_t level_highlight[8] = {130, 146, 157, 174, 190, 206, 228, 255};

// Components index the tables unmasked and must be 0-7. With the normal levels, r 7, g 0, b 2
// gives 0xFFFF0057.
inline std::uint32_t argb(const std::uint8_t* levels, unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | static_cast<std::uint32_t>(levels[r]) << 16 |
           static_cast<std::uint32_t>(levels[g]) << 8 | levels[b];
}

}   // namespace

void sysbus_init(SysBusState* bus, VdpState* vdp) {
    // Clearing comes first, or it would wipe the VDP pointer and the version byte. It also leaves
    // save RAM absent and disabled, and both Z80 control lines at 0.
    std::memset(bus, 0, sizeof *bus);
    bus->vdp = vdp;
    bus->io_version = 0x80;
}

// Builds the byte a game reads from a pad port; a pressed button reads as 0. TH, bit 6 of the last
// data write, selects which buttons appear, and for a six-button pad the count of TH falls selects
// the later steps.
std::uint8_t sysbus_pad_read(const SysBusState* bus, int n) {
    const unsigned nb = static_cast<std::uint16_t>(~bus->pad_buttons[n]);   // 1 = released
    const bool th = (bus->pad_data[n] & 0x40) != 0;
    const unsigned count = bus->th_count[n];
    const unsigned a_start = (nb & 0xC0) >> 2;   // A, Start into bits 4-5
    unsigned v;
    if (bus->pad_six[n] == 1 && count >= 3) {
        if (th) {
            // The extra buttons are not in order: button bits 10, 9, 8 and 11 land in bits 0, 1, 2
            // and 3.
            v = 0x40 | (nb & 0x30) | ((nb >> 10) & 1) | ((nb >> 8) & 2) | ((nb >> 6) & 4) |
                ((nb >> 8) & 8);
        } else {
            // On the third fall the low four bits read 0, the mark of a six-button pad; from the
            // fourth on they read 1111.
            v = a_start | (count == 3 ? 0x0 : 0xF);
        }
    } else {
        // With TH low, bits 2 and 3 are always 0, as if left and right were both pressed, which
        // tells a game that a pad is connected.
        v = th ? 0x40 | (nb & 0x3F) : a_start | (nb & 0x03);
    }
    return static_cast<std::uint8_t>(v & 0x7F);
}

std::uint16_t sysbus_read16(SysBusState* bus, std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFF;
    // Tested before the ROM, because the window usually lies over ROM addresses.
    if (sram_hit(bus, a)) {
        const std::uint32_t o = a - bus->sram_start;
        // The low byte wraps to the window's first byte at its end. The modulo is sound because a
        // window that is present has a size of at least 2.
        return static_cast<std::uint16_t>(bus->sram[o] << 8 | bus->sram[(o + 1) % bus->sram_size]);
    }
    if (a < 0x400000) return rom_word(a);
    if (a >= 0xFF0000) return m68k_work_ram_word(a);
    if (a >= 0xC00000 && a <= 0xC0000F) {
        if (a <= 0xC00003) return vdp_read_data(bus->vdp);
        if (a <= 0xC00007) return vdp_read_status(bus->vdp);
        return vdp_read_hv_counter(bus->vdp);
    }
    if (a <= 0x9FFFFF) return 0xFFFF;
    if (a <= 0xA0FFFF) {
        const std::uint32_t o = a & 0xFFFF;
        if (o < 0x2000)
            return static_cast<std::uint16_t>(bus->z80_ram[o & 0x1FFF] << 8 |
                                              bus->z80_ram[(o + 1) & 0x1FFF]);
        if (o >= 0x6000) return 0xFFFF;
        // Brings the flag up to the moment of this read; a game polling the status would otherwise
        // never see the overflow.
        timer_b_advance(bus, absolute_time(m68k_stamp()));
        // Multiplying by 257 copies the byte into both halves, 0x02 becoming 0x0202, so a byte
        // read gets it from an even or an odd address.
        return static_cast<std::uint16_t>(bus->ym_status * 257u);
    }
    if (a >= 0xA10000 && a <= 0xA1001F) {
        // The mask drops bit 0, so both bytes of a word select the same register.
        switch (a & 0x1E) {
        case 0x00: return bus->io_version;
        case 0x02: return sysbus_pad_read(bus, 0);
        case 0x04: return sysbus_pad_read(bus, 1);
        case 0x06: return 0xFF;
        case 0x08: return bus->pad_ctrl[0];
        case 0x0A: return bus->pad_ctrl[1];
        case 0x0C: return bus->pad_ctrl[2];
        default: return 0;
        }
    }
    // Bit 8 reads 0 once the bus is requested: the grant takes effect at once, with no delay
    // modelled.
    if ((a & ~1u) == 0xA11100) return bus->busreq == 0 ? 0x0100 : 0;
    if ((a & ~1u) == 0xA11200) return bus->z80_reset_off == 1 ? 0x0100 : 0;
    return 0xFFFF;
}

void sysbus_write16(SysBusState* bus, std::uint32_t addr, std::uint16_t v) {
    const std::uint32_t a = addr & 0xFFFFFF;
    const std::uint8_t hi = static_cast<std::uint8_t>(v >> 8);
    const std::uint8_t lo = static_cast<std::uint8_t>(v);
    if (a >= 0xFF0000) {
        m68k_work_ram[a & 0xFFFF] = hi;
        m68k_work_ram[(a + 1) & 0xFFFF] = lo;
        return;
    }
    // Must come before writes below 0xA00000 are dropped, or saves to a window over the ROM would
    // be lost.
    if (sram_hit(bus, a)) {
        const std::uint32_t o = a - bus->sram_start;
        bus->sram[o] = hi;
        bus->sram[(o + 1) % bus->sram_size] = lo;
        return;
    }
    if (a == 0xA130F0) {
        bus->sram_enabled = lo & 1;
        bus_sync_rom_limit();   // the window now lies over the ROM, or no longer
        return;
    }
    if (a <= 0x9FFFFF) return;
    if (a <= 0xA0FFFF) {
        const std::uint32_t o = a & 0xFFFF;
        if (o < 0x2000)
            bus->z80_ram[o & 0x1FFF] = hi;   // only the high byte reaches the 8-bit bus
        else if (a >= 0xA04000 && a <= 0xA04003)
            ym_write(bus, a & 3, lo, m68k_stamp(), writer_m68k);
        return;
    }
    if (a >= 0xA10000 && a <= 0xA1001F) {
        switch (a & 0x1E) {
        case 0x02: pad_data_write(bus, 0, lo); break;
        case 0x04: pad_data_write(bus, 1, lo); break;
        case 0x06: bus->exp_data = lo; break;
        case 0x08: bus->pad_ctrl[0] = lo; break;
        case 0x0A: bus->pad_ctrl[1] = lo; break;
        case 0x0C: bus->pad_ctrl[2] = lo; break;
        default: break;
        }
        return;
    }
    if ((a & ~1u) == 0xA11100) {
        bus->busreq = hi & 1;
        return;
    }
    if ((a & ~1u) == 0xA11200) {
        const std::uint8_t old = bus->z80_reset_off;
        bus->z80_reset_off = hi & 1;
        // Latches the fall of the reset line from 1 to 0, so the reset is still known if the line
        // is raised again soon after.
        if (old == 1 && (v & 0x0100) == 0) bus->z80_reset_latch = 1;
        return;
    }
    if (a <= 0xBFFFFF) return;
    if (a <= 0xC0000F) {
        if (a <= 0xC00003)
            vdp_write_data(bus->vdp, v);
        else if (a <= 0xC00007) {
            vdp_write_control(bus->vdp, v);
            if (vdp_take_vint_raise()) glue_request_vint();
        }
        // Asked after either port, since a DMA fill starts with a data write and the other
        // transfers with a control write. The 68000 is charged the time here.
        const std::uint32_t stall = vdp_take_dma_stall();
        if (stall != 0) glue_add_cycles(stall);
        return;
    }
    if (a <= 0xC00017) psg_port_write(lo, m68k_stamp(), writer_m68k);
}

void sysbus_write8(SysBusState* bus, std::uint32_t addr, std::uint8_t v) {
    const std::uint32_t a = addr & 0xFFFFFF;
    if (a >= 0xFF0000) {
        m68k_work_ram[a & 0xFFFF] = v;
        return;
    }
    // Bytes for the Z80's area are handled here because the word path stores only at the address
    // it is given, which is made even.
    if (a >= 0xA00000 && a <= 0xA0FFFF) {
        const std::uint32_t o = a & 0xFFFF;
        if (o < 0x2000)
            bus->z80_ram[o & 0x1FFF] = v;
        else if (a <= 0xA04003 && a >= 0xA04000)
            ym_write(bus, a & 3, v, m68k_stamp(), writer_m68k);
        return;
    }
    if (a == 0xC00011) {
        psg_port_write(v, m68k_stamp(), writer_m68k);
        return;
    }
    // The word path would overwrite the neighbouring byte as well.
    if (sram_hit(bus, a)) {
        bus->sram[a - bus->sram_start] = v;
        return;
    }
    if (a == 0xA130F0 || a == 0xA130F1) {
        bus->sram_enabled = v & 1;
        bus_sync_rom_limit();
        return;
    }
    // The remaining registers get the byte in both halves, 0x12 becoming 0x1212, so it does not
    // matter whether the word decoder looks at the high or the low one.
    sysbus_write16(bus, a & ~1u, static_cast<std::uint16_t>(v * 257u));
}

std::uint8_t sysbus_read8(std::uint32_t addr) {
    // A byte read is a full word read, side effects included; the even address then takes the high
    // half.
    const std::uint16_t w = sysbus_read16(sysbus_main, addr & ~1u);
    return static_cast<std::uint8_t>((addr & 1) ? w : w >> 8);
}
std::uint16_t sysbus_read16(std::uint32_t addr) {
    return sysbus_read16(sysbus_main, addr);
}
void sysbus_write8(std::uint32_t addr, std::uint8_t value) {
    sysbus_write8(sysbus_main, addr, value);
}
void sysbus_write16(std::uint32_t addr, std::uint16_t value) {
    sysbus_write16(sysbus_main, addr, value);
}

std::uint8_t sysbus_z80_read(SysBusState* bus, std::uint16_t addr) {
    if (addr < 0x4000) return bus->z80_ram[addr & 0x1FFF];
    if (addr < 0x6000) {
        timer_b_advance(bus, absolute_time(z80_master_clock()));
        return bus->ym_status;
    }
    if (addr < 0x8000) return 0xFF;
    // The bank supplies address bits 15-23. Bank 0x1FF with address 0x8000 gives 0xFF8000, the
    // upper half of work RAM.
    const std::uint32_t m = ((bus->bank & 0x1FF) << 15) + (addr - 0x8000u);
    // Banks start on 32 KiB boundaries, so the low 13 bits of addr and m are the same.
    if (m >= 0xA00000 && m <= 0xA01FFF) return bus->z80_ram[addr & 0x1FFF];
    if (sram_hit(bus, m)) return bus->sram[m - bus->sram_start];
    const std::uint16_t w = sysbus_read16(bus, m & ~1u);
    return static_cast<std::uint8_t>((m & 1) ? w : w >> 8);
}

void sysbus_z80_write(SysBusState* bus, std::uint16_t addr, std::uint8_t v) {
    if (addr < 0x4000) {
        bus->z80_ram[addr & 0x1FFF] = v;
    } else if (addr < 0x6000) {
        ym_write(bus, addr & 3, v, z80_master_clock(), z80_current_pc());
    } else if (addr <= 0x60FF) {
        // The bank register is filled one bit per write, lowest bit first, and nine writes replace
        // it entirely. Writing 0,1,0,0,0,0,1,0,1 gives 0x142, which maps 0xA10000.
        bus->bank = ((bus->bank >> 1) | static_cast<std::uint32_t>(v & 1) << 8) & 0x1FF;
    } else if (addr == 0x7F11) {
        psg_port_write(v, z80_master_clock(), z80_current_pc());
    } else if (addr >= 0x8000) {
        sysbus_write8(bus, ((bus->bank & 0x1FF) << 15) + (addr - 0x8000u), v);
    }
}

namespace {
// start < end and end - start + 1 <= the capacity, counted without wrapping: a range of
// the whole 32-bit space would otherwise count 0 bytes and pass.
bool sram_range_fits(std::uint32_t start, std::uint32_t end) {
    return start < end && end - start < sysbus_sram_capacity;
}

// Takes a range that sram_range_fits has accepted. The end is inclusive: 0x200000 to 0x203FFF
// gives 0x4000 bytes.
void sram_set(SysBusState* bus, std::uint32_t start, std::uint32_t end) {
    bus->sram_present = 1;
    bus->sram_start = start;
    bus->sram_end = end;
    bus->sram_size = end - start + 1;
}
}   // namespace

void sysbus_sram_from_header(SysBusState* bus) {
    if (m68k_rom_image[0x1B0] != 'R' || m68k_rom_image[0x1B1] != 'A') return;
    // Rounded down so that words in the window start on even offsets; a header naming 0x200001
    // gives a window from 0x200000. The window stays unmapped until the game writes the enable
    // register.
    const std::uint32_t start = load_be32(m68k_rom_image + 0x1B4) & ~1u;
    const std::uint32_t end = load_be32(m68k_rom_image + 0x1B8);
    if (sram_range_fits(start, end)) sram_set(bus, start, end);
}

void sysbus_sram_set_range(SysBusState* bus, std::uint32_t start, std::uint32_t end) {
    // A range already taken from the header wins, and a start of 0 means there is none to set.
    if (bus->sram_present || start == 0) return;
    start &= ~1u;
    if (sram_range_fits(start, end)) sram_set(bus, start, end);
}

std::uint8_t* sysbus_sram_data(SysBusState* bus) {
    return bus->sram;
}

std::uint32_t sysbus_sram_size(const SysBusState* bus) {
    return bus->sram_present ? bus->sram_size : 0;
}

// Returns the first broken rule as a fixed string, or null when the state is consistent. The
// window checks matter most, since the decoders index the save array by these fields without a
// further test.
const char* sysbus_state_problem(const SysBusState* bus) {
    const char* const window = "save-RAM window out of range";
    if (bus->sram_present > 1 || bus->sram_size > sysbus_sram_capacity) return window;
    if (bus->sram_present) {
        if (bus->sram_start >= bus->sram_end || (bus->sram_start & 1) != 0) return window;
        // Compares with size - 1 because end - start + 1 could wrap to 0; size 0 is excluded
        // first, as subtracting from it would wrap too.
        if (bus->sram_size == 0 || bus->sram_end - bus->sram_start != bus->sram_size - 1)
            return window;
    } else if (bus->sram_size != 0) {
        return window;
    }
    if (bus->sram_enabled > 1) return "save-RAM enable not 0 or 1";
    if (bus->bank > 0x1FF) return "Z80 bank register wider than 9 bits";
    if (bus->reserved0 != 0) return "reserved word not 0";
    if (bus->busreq > 1 || bus->z80_reset_off > 1 || bus->z80_reset_latch > 1)
        return "Z80 bus request or reset line not 0 or 1";
    // The model drives only the two timer flags; the busy bit and the rest stay 0.
    if (bus->ym_status & ~0x03) return "FM status has bits set besides the timer flags";
    if (bus->ym_timer_b_on > 1) return "timer B running flag not 0 or 1";
    // The period is 0 until first needed, then always follows register $26; a running
    // timer has one.
    const std::uint64_t period =
        static_cast<std::uint64_t>(256 - bus->ym_timer_b) * sysbus_timer_b_unit;
    if (bus->ym_timer_b_period != 0 && bus->ym_timer_b_period != period)
        return "timer B period does not follow register $26";
    if (bus->ym_timer_b_on && bus->ym_timer_b_period == 0) return "timer B runs without a period";
    for (int n = 0; n < 2; ++n) {
        if (bus->pad_six[n] > 1) return "six-button flag not 0 or 1";
        if (bus->th_state[n] != 0 && bus->th_state[n] != 0x40) return "pad TH state not 0 or $40";
    }
    if (bus->io_version != 0x80) return "I/O version register not $80";
    return nullptr;
}

void pad_set_buttons(int port, std::uint16_t buttons) {
    if (port < 0 || port > 1) return;
    SysBusState* bus = sysbus_main;
    bus->pad_buttons[port] = buttons;
    // New buttons restart the six-button sequence. The TH state is taken from the last data write,
    // so the next fall is counted from the real level.
    bus->th_count[port] = 0;
    bus->th_state[port] = bus->pad_data[port] & 0x40;
}

void pad_set_six_button(int port, int flag) {
    if (port < 0 || port > 1) return;
    // Stored as exactly 1, since the pad code compares with 1 and sysbus_state_problem refuses
    // larger values.
    sysbus_main->pad_six[port] = flag != 0 ? 1 : 0;
}

void sysbus_cram_changed(void*, int index, std::uint16_t value) {
    if (index < 0 || index > 63) return;
    // Red, green and blue sit in bits 1-3, 5-7 and 9-11. The value 0x0E42 gives r 1, g 2, b 7, and
    // a normal colour of 0xFF3157FF.
    const unsigned r = (value >> 1) & 7, g = (value >> 5) & 7, b = (value >> 9) & 7;
    const std::uint32_t normal = argb(level_normal, r, g, b);
    const std::uint32_t shadow = argb(level_shadow, r, g, b);
    const std::uint32_t highlight = argb(level_highlight, r, g, b);
    // A game rewrites its whole palette every frame, mostly with the colours it holds:
    // only a write that changes the table counts as a change.
    std::uint32_t* c = sysbus_colours + index;
    // Entries start as 0 while a computed colour has alpha 0xFF, so even a first write of black
    // counts as a change.
    if (c[0] == normal && c[64] == shadow && c[128] == highlight) return;
    c[0] = normal;
    c[64] = shadow;
    c[128] = highlight;
    ++sysbus_colour_changes;
}

std::uint16_t vdp_dma_read_callback(void* context, std::uint32_t addr) {
    // DMA sources go through the 68000's decoder, so a transfer sees an enabled save-RAM window
    // just as the processor does. The context must be the SysBusState.
    return sysbus_read16(static_cast<SysBusState*>(context), addr);
}

// vdp.h — the video display processor.
//
// State: VdpState (stored raw in save states; layout fixed, see static_asserts):
//        VRAM, CRAM, VSRAM, the 24 registers, the command latch, status flags,
//        the H-interrupt counter and the two callbacks (bus DMA source read,
//        CRAM-changed notification), each with a context pointer.
// Ports: vdp_write_control / vdp_write_data / vdp_read_data / vdp_read_status /
//        vdp_read_hv_counter, 16-bit values only (byte accesses are the bus's job).
//        A bus DMA whose source lies in the VDP's own ports reads them without side
//        effects, so the transfer's address and latch stay intact.
// Timing: vdp_line_event once at the start of every line decides the H- and
//         V-interrupts; DMA (bus, fill, copy) completes inside the port write that
//         starts it and reports the 68000 stall of a bus DMA through
//         vdp_take_dma_stall.
// V-interrupt request: as on the console, each V-blank requests the V-interrupt and the
//         request stays until the 68000 takes it; the enable bit (register 1 bit 5) only
//         gates it. A V-blank with the bit clear keeps its request in vint_request
//         (status reads leave it alone: they clear only the status flag vint_pending);
//         the register write that sets the bit hands it on (vdp_take_vint_raise).
//         The byte was reserved (always 0) before, so a state saved then loads as one
//         with no request held.
// Picture: vdp_render_line turns one raster line into colour indices (planes A/B,
//          window, sprites, priorities, shadow/highlight, optional widened columns
//          on both sides); the geometry queries size the picture.
// Not modelled: the FIFO, access slots and timing inside a line, the HV counter's
//               horizontal position (it reports a toggling H-blank bit only),
//               mid-line register changes, 128 KiB VRAM mode, mode 4.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Reads one 68000 word for bus DMA: (context, 68000 byte address) -> word.
using VdpDmaReadFn = std::uint16_t (*)(void* context, std::uint32_t address);
// Called after every CRAM write: (context, colour index 0-63, stored value).
using VdpCramChangedFn = void (*)(void* context, int index, std::uint16_t value);

// The members stay in this order and at these offsets: the record is a save-state format.
struct VdpState {
    // The memories.
    std::uint8_t vram[65536];   // the word at an even address has its high byte there
    std::uint16_t cram[64];     // 0x0EEE mask: red bits 1-3, green 5-7, blue 9-11
    std::uint16_t vsram[40];    // 0x03FF mask
    // The registers, by the numbers below (vdp_reg_*).
    std::uint8_t regs[24];   // registers 0-23
    // The command latch: the access the data port makes.
    std::uint8_t cmd_pending;   // 1 between the two words of a command
    std::uint8_t code;          // access code CD0-CD5 in bits 0-5
    std::uint16_t addr;         // access address, wraps at 16 bits
    // The interrupt request held back by the enable bit, then the status flags.
    std::uint8_t vint_request;       // a V-blank's V-interrupt held back by the enable bit
    std::uint8_t vblank;             // status bit 3
    std::uint8_t hblank_toggle;      // status bit 2, flips on every status read
    std::uint8_t dma_busy;           // status bit 1
    std::uint8_t sprite_overflow;    // status bit 6, set by the renderer
    std::uint8_t sprite_collision;   // status bit 5, set by the renderer
    std::uint8_t vint_pending;       // status bit 7
    std::uint8_t reserved1;          // always 0
    // Line timing.
    std::uint16_t hint_counter;   // H-interrupt line counter
    std::uint16_t line;           // line number last given to vdp_line_event
    // DMA.
    std::uint8_t dma_fill_pending;   // a VRAM fill waits for the next data-port write
    std::uint8_t reserved2[7];       // always 0
    // The callbacks, meaningless in a stored state: installed again after every load.
    VdpDmaReadFn dma_read;   // the bus DMA's source read
    void* dma_read_ctx;
    VdpCramChangedFn cram_changed;   // told of every CRAM write
    void* cram_changed_ctx;
};

static_assert(std::endian::native == std::endian::little, "VdpState is stored little-endian");
static_assert(sizeof(void*) == 8, "VdpState holds 64-bit pointers");
static_assert(sizeof(VdpState) == 65824);
static_assert(offsetof(VdpState, vram) == 0x00000);
static_assert(offsetof(VdpState, cram) == 0x10000);
static_assert(offsetof(VdpState, vsram) == 0x10080);
static_assert(offsetof(VdpState, regs) == 0x100D0);
static_assert(offsetof(VdpState, cmd_pending) == 0x100E8);
static_assert(offsetof(VdpState, code) == 0x100E9);
static_assert(offsetof(VdpState, addr) == 0x100EA);
static_assert(offsetof(VdpState, vint_request) == 0x100EC);
static_assert(offsetof(VdpState, vblank) == 0x100ED);
static_assert(offsetof(VdpState, hblank_toggle) == 0x100EE);
static_assert(offsetof(VdpState, dma_busy) == 0x100EF);
static_assert(offsetof(VdpState, sprite_overflow) == 0x100F0);
static_assert(offsetof(VdpState, sprite_collision) == 0x100F1);
static_assert(offsetof(VdpState, vint_pending) == 0x100F2);
static_assert(offsetof(VdpState, reserved1) == 0x100F3);
static_assert(offsetof(VdpState, hint_counter) == 0x100F4);
static_assert(offsetof(VdpState, line) == 0x100F6);
static_assert(offsetof(VdpState, dma_fill_pending) == 0x100F8);
static_assert(offsetof(VdpState, reserved2) == 0x100F9);
static_assert(offsetof(VdpState, dma_read) == 0x10100);
static_assert(offsetof(VdpState, dma_read_ctx) == 0x10108);
static_assert(offsetof(VdpState, cram_changed) == 0x10110);
static_assert(offsetof(VdpState, cram_changed_ctx) == 0x10118);

// Register numbers (indices into VdpState::regs), named for what they hold.
enum : std::uint8_t {
    vdp_reg_mode1 = 0,             // bit 4: H-interrupt enable
    vdp_reg_mode2 = 1,             // 30-cell, DMA enable, V-interrupt enable, display enable
    vdp_reg_plane_a_base = 2,      // bits 3-5: plane A name table, address bits 13-15
    vdp_reg_window_base = 3,       // bits 0-5: window name table, shifted left by 10
    vdp_reg_plane_b_base = 4,      // bits 0-2: plane B name table, address bits 13-15
    vdp_reg_sprite_base = 5,       // sprite attribute table, times 512
    vdp_reg_backdrop = 7,          // bits 0-5: backdrop colour index
    vdp_reg_hint_reload = 10,      // H-interrupt counter reload value
    vdp_reg_mode3 = 11,            // scroll modes
    vdp_reg_mode4 = 12,            // 40-cell, interlace, shadow/highlight
    vdp_reg_hscroll_base = 13,     // horizontal scroll table, times 1024
    vdp_reg_autoinc = 15,          // added to `addr` after every data-port access
    vdp_reg_plane_size = 16,       // bits 0-1: plane width, bits 4-5: plane height
    vdp_reg_window_h = 17,         // bit 7: window on the right; bits 0-4: in 16 pixels
    vdp_reg_window_v = 18,         // bit 7: window below; bits 0-4: in 8 lines
    vdp_reg_dma_length_lo = 19,    // DMA length, low byte
    vdp_reg_dma_length_hi = 20,    // DMA length, high byte
    vdp_reg_dma_source_lo = 21,    // DMA source, low byte
    vdp_reg_dma_source_mid = 22,   // DMA source, middle byte
    vdp_reg_dma_source_hi = 23,    // DMA source, high byte; bits 6-7: DMA mode
};

// Bits of the mode and scroll registers.
enum : std::uint8_t {
    vdp_mode1_hint_enable = 0x10,
    vdp_mode2_30_cell = 0x08,   // 240 active lines instead of 224
    vdp_mode2_dma_enable = 0x10,
    vdp_mode2_vint_enable = 0x20,
    vdp_mode2_display = 0x40,
    vdp_mode3_hscroll = 0x03,           // horizontal scroll: 0 whole, 2 by cells, else by lines
    vdp_mode3_vscroll_columns = 0x04,   // vertical scroll by 2-cell columns
    vdp_mode4_40_cell = 0x01,           // 320 pixels instead of 256
    vdp_mode4_interlace = 0x06,         // both set: interlace double resolution
    vdp_mode4_shadow_highlight = 0x08,
};

// Values returned by vdp_line_event.
enum : int {
    vdp_event_none = 0,
    vdp_event_hint = 1,   // raise the level-4 H-interrupt
    vdp_event_vint = 2,   // raise the level-6 V-interrupt
};

// Colour index written by vdp_render_line for the opaque black side bars; indices
// 0-63 are palette x 16 + colour, +64 shadowed, +128 highlighted.
inline constexpr std::uint8_t vdp_index_black = 192;

// Module state outside the record (not saved in states).
extern std::uint32_t vdp_dma_stall;   // 68000 cycles owed for bus DMA
extern int vdp_vint_raise;            // 1: a register write released a held V-interrupt
extern int vdp_extra_width;           // widened pixels per side, as set (clamped when used)
extern int vdp_min_width;             // minimum output width, 0..512
extern int vdp_black_bars;            // 1: margins opaque black, 0: backdrop colour
extern int vdp_plane_b_diag;          // non-zero: plane B diagnostic (fixed scroll, wrap marker)

// Checks a record that came from a file: null when the VDP could have reached it, else
// what is wrong with it (a colour or scroll word with bits the memories never keep, a flag
// not 0 or 1, the H-interrupt counter above its 8-bit reload, a reserved byte not 0, the
// DMA busy flag, which is set only inside the port write that runs a transfer: loaded, it
// would never clear and a game waiting for the end of a DMA would wait for ever).
const char* vdp_state_problem(const VdpState* vdp);

// Zeroes the whole record (memories, registers, flags, callbacks) and the DMA stall,
// then sets the auto-increment (register 15) to 2.
void vdp_reset(VdpState* vdp);

void vdp_write_control(VdpState* vdp, std::uint16_t value);
void vdp_write_data(VdpState* vdp, std::uint16_t value);
std::uint16_t vdp_read_data(VdpState* vdp);
std::uint16_t vdp_read_status(VdpState* vdp);
std::uint16_t vdp_read_hv_counter(const VdpState* vdp);   // no side effects

// Start of line `line` (0-261): returns vdp_event_none, vdp_event_hint or vdp_event_vint.
// The V-blank line sets vint_pending and returns vdp_event_vint with the enable bit set;
// with it clear it holds the request in vint_request instead.
int vdp_line_event(VdpState* vdp, int line);

// Returns the 68000 cycles owed for bus DMA since the last call and clears them.
std::uint32_t vdp_take_dma_stall();

// 1 when a control-port write since the last call set the V-interrupt enable bit with a
// V-blank's request held (vint_request, now cleared): the 68000 has an interrupt request
// from then on. Clears the indication.
int vdp_take_vint_raise();

// Widescreen settings; they take effect on the next rendered line.
void vdp_set_extra_width(int pixels_per_side);
void vdp_set_min_width(int width);   // clamped to 0..512
void vdp_set_black_bars(int on);
void vdp_set_plane_b_diagnostic(int on);

// Renders with the portable kernels even where the processor has AVX2
// (MachineSettings.vdp_baseline; off by default). Both produce the same bytes; the next
// rendered line takes the choice.
void vdp_render_set_baseline(bool on);

// Renders raster line `line` (0..vdp_frame_height-1) into `out` (at least 512 bytes)
// and returns the number of pixels written. Sets the sprite overflow and collision
// flags of the record.
int vdp_render_line(VdpState* vdp, int line, std::uint8_t* out);

int vdp_active_height(const VdpState* vdp);          // 224, or 240 in 30-cell mode
int vdp_frame_height(const VdpState* vdp);           // doubled in interlace double resolution
bool vdp_is_interlace_double(const VdpState* vdp);   // register 12 bits 1-2 both set
int vdp_output_width(const VdpState* vdp);           // what vdp_render_line would produce now

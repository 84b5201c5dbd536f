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

struct VdpState {
    std::uint8_t vram[65536];        // the word at an even address has its high byte there
    std::uint16_t cram[64];          // 0x0EEE mask: red bits 1-3, green 5-7, blue 9-11
    std::uint16_t vsram[40];         // 0x03FF mask
    std::uint8_t regs[24];           // registers 0-23
    std::uint8_t cmd_pending;        // 1 between the two words of a command
    std::uint8_t code;               // access code CD0-CD5 in bits 0-5
    std::uint16_t addr;              // access address, wraps at 16 bits
    std::uint8_t vint_request;       // a V-blank's V-interrupt held back by the enable bit
    std::uint8_t vblank;             // status bit 3
    std::uint8_t hblank_toggle;      // status bit 2, flips on every status read
    std::uint8_t dma_busy;           // status bit 1
    std::uint8_t sprite_overflow;    // status bit 6, set by the renderer
    std::uint8_t sprite_collision;   // status bit 5, set by the renderer
    std::uint8_t vint_pending;       // status bit 7
    std::uint8_t reserved1;          // always 0
    std::uint16_t hint_counter;      // H-interrupt line counter
    std::uint16_t line;              // line number last given to vdp_line_event
    std::uint8_t dma_fill_pending;   // a VRAM fill waits for the next data-port write
    std::uint8_t reserved2[7];       // always 0
    VdpDmaReadFn dma_read;           // meaningless in a stored state: re-installed
    void* dma_read_ctx;
    VdpCramChangedFn cram_changed;   // meaningless in a stored state: re-installed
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

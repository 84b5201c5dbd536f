// fm_core.h — a YM2612 / YM3438 FM synthesis core, one output sample at a time.
//
// Models: 6 channels x 4 operators, the 8 algorithms, operator-1 feedback, detune and
//         multiple, key scaling, the envelope generator (TL, AR, DR, SR, SL, RR, SSG-EG)
//         with the chip's rate and increment tables, the LFO (AM and PM), channel-3
//         special mode, key on/off, panning, the DAC on channel 6 ($2A/$2B, $2C bit 3)
//         and the single address latch shared by both register parts.
// State: FmCore, a plain record; fm_core_save/fm_core_restore turn it into a fixed,
//        padding-free little-endian byte format.
// Output: fm_core_generate advances the chip by one sample (144 chip clocks) and gives
//         the stereo sum of the six 9-bit channel results, scaled to about +-32,767.
//         FmVariant::ym2612 adds the discrete chip's output-stage offset ("ladder");
//         FmVariant::ym3438 does not.
// Not modelled: timers, status reads, busy flag, CSM key-on, test registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class FmVariant : std::uint8_t { ym2612 = 0, ym3438 = 1 };

struct FmCore {
    FmVariant variant;
    std::uint8_t placeholder;
};

void fm_core_init(FmCore* core, FmVariant variant);
void fm_core_reset(FmCore* core);
void fm_core_write(FmCore* core, std::uint32_t offset, std::uint8_t data);
void fm_core_generate(FmCore* core, std::int32_t out[2]);
void fm_core_save(const FmCore* core, std::vector<std::uint8_t>* out);
bool fm_core_restore(FmCore* core, const std::uint8_t* data, std::size_t size);

// audio_internal.h — what the queue, the PSG and the mixer share (internal to this
// library): the frame number for the dumps. Their sub-hashes of the machine-state hash
// are FNV-1a 64 from state_hash_basis (bytes.h).
#pragma once

#include <cstdint>

#include "bytes.h"

// The machine frame counter set by audio_set_frame_counter, 0 while none is set.
std::uint32_t audio_current_frame();

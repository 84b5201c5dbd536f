// extra_width.h — the widened picture's width as translated routines see it.
//
// The host's fixed cell widening sets the extra width per side once a frame, before the
// machine frame runs, and hands it to the VDP; it stays constant during the frame. The
// routines that widen with it (the plane writers' strip offsets and counts, the sprite
// builder's and the on-screen tests' horizontal window) read it only through this call.
// Not here: the VDP's own use of it (the rendered width) and the host's set-up; the scene
//   renderer (widescreen.h), which composes its own framebuffer and leaves this at 0.
#pragma once

// The pixels the widening adds on each side of the picture this frame: 0 when it is off,
// never negative, at most 96 (what the VDP shows beside a 320-pixel picture).
int ws_extra_width();

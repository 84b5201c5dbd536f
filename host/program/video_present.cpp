// The SDL side of the picture: the custom framebuffer, the logical size, the upload and
// the present.
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fixed_widescreen.h"
#include "game_spec.h"
#include "launcher_overlay.h"
#include "machine.h"
#include "options.h"
#include "overlay_host.h"
#include "platform.h"
#include "settings.h"
#include "video.h"

void video_custom_framebuffer_update() {
    // Cleared first, so that each early return below leaves this frame on the native path.
    video_custom_width = 0;
    const SceneRendererIface* scene = game_spec->scene_renderer;
    SDL_Renderer* renderer = video_present.renderer;
    if (!renderer || !scene || !scene->is_enabled || !scene->output_width || !scene->is_enabled())
        return;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) ow = oh = 0;
    int width = scene->output_width(ow, oh, 320, 224);
    if (width < 320) return;
    // No picture is wider than a whole level: a wider one would only take memory.
    width = std::min(width, static_cast<int>(options_picture_width_max));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_width < width) {
        // A texture limit of at least 320 narrows the picture to fit; a smaller one cannot hold
        // even the native width, so the custom width is dropped.
        if (info.max_texture_width < 320) return;
        width = info.max_texture_width;
    }
    const auto w = static_cast<std::uint32_t>(width);
    // The buffers only grow here: a width of 400 fits the static stride of 512, while 640 needs
    // new buffers of 640 x 480 pixels. A later, narrower width keeps using the wide ones.
    if (framebuffer.stride < w) {
        const std::size_t n = static_cast<std::size_t>(w) * video_max_rows;
        auto* main = static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t)));
        auto* present = static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t)));
        SDL_Texture* tex = main && present ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                               SDL_TEXTUREACCESS_STREAMING, width,
                                                               static_cast<int>(video_max_rows))
                                           : nullptr;
        // Both buffers and the texture are made before anything old is given up, so a failure
        // leaves the old set in use. Either pointer may be null here, which free accepts.
        if (!main || !present || !tex) {
            std::free(main);
            std::free(present);
            if (tex) SDL_DestroyTexture(tex);
            // Asks the renderer to switch off; while it stayed enabled, the same allocation would
            // be tried again on the next frame.
            if (scene->parse_mode) scene->parse_mode("off");
            std::printf("[VIDEO] custom framebuffer allocation failed (%d pixels): %s\n", width,
                        SDL_GetError());
            return;
        }
        video_set_texture_filter(tex, runtime_settings.linear_filter != 0);
        if (video_present.texture) SDL_DestroyTexture(video_present.texture);
        video_present.texture = tex;
        // The overlay host keeps its own copy of the texture pointer, which would otherwise still
        // name the destroyed one.
        overlay_host.texture = tex;
        // Keep what was drawn so far in the wider buffers.
        for (std::uint32_t y = 0; y < video_max_rows; ++y)
            std::memcpy(main + static_cast<std::size_t>(y) * w,
                        framebuffer.main + static_cast<std::size_t>(y) * framebuffer.stride,
                        framebuffer.stride * sizeof(std::uint32_t));
        // The reset sets the picture back to 320 x 224, so the current size is saved and restored
        // around it. The rows must already be copied by then, as the reset may free their source.
        Framebuffer keep = framebuffer;
        video_reset_framebuffer();   // frees the old heap buffers, if any
        framebuffer.main = main;
        framebuffer.present = present;
        framebuffer.stride = w;
        framebuffer.width = keep.width;
        framebuffer.height = keep.height;
        // The reset made the machine forget its rows while the static buffers were in place; this
        // repeats it now that the rows lie in the new ones.
        machine_forget_target_rows();
        video_choose_upload_rule();
    }
    // Set last, because video_reset_framebuffer clears it.
    video_custom_width = w;
}

bool video_set_texture_filter(SDL_Texture* texture, bool linear) {
    if (!texture) return false;
    return SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) ==
           0;
}

void video_release_undrawn_pixels(SDL_Renderer* renderer, SDL_Texture* texture) {
    // Only the software renderer keeps its pixels in memory the program can see: its window
    // surface and its textures' surfaces.
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strcmp(info.name, "software") != 0)
        return;
    // One call handles one target: the window surface without a texture, or the given texture
    // alone.
    if (!texture) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (surface && surface->pixels)
            platform_zero_memory(surface->pixels, static_cast<std::size_t>(surface->pitch) *
                                                      static_cast<std::size_t>(surface->h));
        return;
    }
    int h = 0, pitch = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &h) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return;
    // Pitch times height covers the padding at the end of each row too.
    platform_zero_memory(pixels, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h));
    SDL_UnlockTexture(texture);
}

void video_choose_upload_rule() {
    // Starts as linear, so a missing texture or a failed query chooses the full upload. Linear
    // filtering can blend in texels just outside the picture's edge, so these must be current as
    // well.
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    video_present.upload_rect = video_present.texture &&
                                SDL_GetTextureScaleMode(video_present.texture, &mode) == 0 &&
                                mode == SDL_ScaleModeNearest;
}

void video_set_logical_size(SDL_Renderer* renderer) {
    if (!renderer) return;
    int w, h;
    // The fixed height follows from the width, rounded down: 400 gives 225.
    if (widescreen_fixed_active()) {
        w = widescreen_fixed_width();
        h = w * 9 / 16;
    } else {
        w = static_cast<int>(framebuffer.width);
        h = static_cast<int>(framebuffer.height);
        // More than 240 lines means an interlaced picture, shown at half height unless raw mode is
        // on: 448 becomes 224. An odd count rounds up.
        if (h > 240 && !video_present.interlace_raw) h = (h + 1) / 2;
    }
    if (w < 1 || h < 1) return;
    if (renderer == widescreen.logical_renderer && w == widescreen.logical_width &&
        h == widescreen.logical_height)
        return;
    // The size is remembered only on success, so a failed call is tried again on the next frame,
    // while an unchanged size skips SDL altogether.
    if (SDL_RenderSetLogicalSize(renderer, w, h) == 0) {
        widescreen.logical_renderer = renderer;
        widescreen.logical_width = w;
        widescreen.logical_height = h;
    }
}

void video_present_frame(Overlay* overlay) {
    SDL_Renderer* renderer = video_present.renderer;
    SDL_Texture* texture = video_present.texture;
    const int stride = static_cast<int>(framebuffer.stride);
    const int width = static_cast<int>(std::min(framebuffer.width, framebuffer.stride));
    const int height = static_cast<int>(std::min(framebuffer.height, video_max_rows));
    std::uint32_t* source = framebuffer.main;
    // The colour model writes to the second buffer, so hashes and screenshots, which read main, do
    // not see its colours.
    if (video_present.colour_model_on) {
        screen_model_apply(&video_present.colour_table, framebuffer.main, framebuffer.present,
                           width, height, stride);
        source = framebuffer.present;
    }
    if (overlay && overlay_is_open(overlay)) {
        // The overlay draws over its target, so the picture is first copied out of main, unless
        // the colour model has already moved it.
        if (source != framebuffer.present) {
            std::memcpy(framebuffer.present, source,
                        static_cast<std::size_t>(stride) * video_max_rows * sizeof(std::uint32_t));
            source = framebuffer.present;
        }
        overlay_render(overlay, source, width, height, stride * 4);
    }
    if (!renderer || !texture || width < 1 || height < 1) return;
    video_set_logical_size(renderer);
    SDL_RenderClear(renderer);
    const SDL_Rect rect{0, 0, width, height};
    // The pitch is in bytes, four per pixel. Without a rectangle SDL updates the whole texture and
    // so reads source beyond the picture.
    SDL_UpdateTexture(texture, video_present.upload_rect ? &rect : nullptr, source, stride * 4);
    // The source rectangle keeps the unused part of the texture off the screen; the null target
    // stretches the picture over the logical size.
    SDL_RenderCopy(renderer, texture, &rect, nullptr);
    SDL_RenderPresent(renderer);
}

// Must run while the SDL renderer still exists, because destroying a renderer destroys its
// textures too. The pointers are cleared and the buffers go back to the static ones, so a second
// call releases nothing twice.
void video_release() {
    if (video_present.texture) SDL_DestroyTexture(video_present.texture);
    video_present.texture = nullptr;
    overlay_host.texture = nullptr;
    video_reset_framebuffer();
}

#pragma once
// Rasterised icons as textures of the context: one texture per icon source
// and pixel size, made through the renderer's uploader and kept for the
// context (emptied when it grows past a bound, so odd sizes cannot pile up).
#include <imgui.h>

#include <cstddef>

#include "dock/icon_set.hpp"
#include "ui/toolkit/shadow.hpp"

namespace ts::ui {

// The window shell hands over its renderer's uploader once; without one no
// icon texture (and no card shadow) can be made and nothing is painted.
void set_texture_uploader(ImGuiContext* context, TextureUploader* uploader);
TextureUploader* texture_uploader(ImGuiContext* context);
// Releases every texture made through the uploader (icons and shadows) and
// forgets it; the owner calls this before the uploader and its renderer go.
void release_texture_uploader(ImGuiContext* context);

inline constexpr std::size_t kMaxIconTextures = 2048;

// The texture of `source` at width x height pixels; nullptr when there is
// no uploader or the SVG cannot be rasterised (remembered, not retried).
ImTextureID icon_texture(ImGuiContext* context, const dock::IconSource& source, int width,
                         int height);

// How many icon textures the context holds.
std::size_t icon_texture_count(ImGuiContext* context);

}  // namespace ts::ui

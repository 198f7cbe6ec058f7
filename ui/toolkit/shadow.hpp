#pragma once
// Soft drop shadows: a blurred rounded rectangle baked once per radius and
// blur into a small nine-slice texture, then stretched around any rectangle.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <vector>

#include "ui/toolkit/style.hpp"

namespace ts::ui {

// The renderer's texture upload, as the window shell provides it.
class TextureUploader {
  public:
    virtual ~TextureUploader() = default;
    // RGBA, 8 bits per channel, straight alpha, rows top to bottom.
    virtual ImTextureID upload_rgba(const std::uint8_t* pixels, int width, int height) = 0;
    virtual void release(ImTextureID texture) = 0;
};

// Releases the shadow textures now, while their uploader still lives.
void release_shadow_textures(ImGuiContext* context);

// The alpha of a rounded rectangle blurred by a Gaussian (sigma = blur / 2),
// on a square of side 2 * (radius + blur) + 1 whose middle row and column
// are the stretchable part.
std::vector<std::uint8_t> shadow_alpha(int radius, int blur, int& side);

// Paints `shadow` for `rect` with corner `radius`, below what comes next
// in `list`. Textures are uploaded on first use and kept for the context.
void paint_shadow(ImGuiContext* context, TextureUploader& uploader, ImDrawList* list,
                  const ImRect& rect, float radius, const Shadow& shadow);

}  // namespace ts::ui

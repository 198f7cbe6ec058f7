#pragma once
// Saved signature graphics made visible: painted into a screen rectangle
// (strokes as lines, typed names and pictures as textures kept in a cache
// until the graphic changes), typed names rasterised, and a graphic turned
// into the appearance graphic of a visible digital signature.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/signature_image.hpp"
#include "sign/signature_appearance.hpp"
#include "ui/settings/records.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

inline constexpr int kTypedCardWidth = 480;
inline constexpr int kTypedCardHeight = 104;
inline constexpr int kTypedPreviewWidth = 920;
inline constexpr int kTypedPreviewHeight = 300;

struct SignatureTexture {
    TextureId id = 0;
    int width = 0;
    int height = 0;
};

// One texture for one graphic; asked for another graphic it frees the old
// texture first.
struct SignatureTextureCache {
    std::optional<SignGraphic> graphic;
    std::optional<SignatureTexture> texture;
};

// The photo preview of the Scan tab, rebuilt when the photo's version changes.
struct PhotoTextureCache {
    std::uint64_t version = 0;
    std::optional<SignatureTexture> texture;
};

void release_signature_texture(SignatureTextureCache& cache, ShellContext& context);
void release_photo_texture(PhotoTextureCache& cache, ShellContext& context);

// Black text on transparency, centred and fitted, filled even-odd without
// anti-aliasing; fully transparent when the text has no outlines.
std::vector<std::uint8_t> rasterize_typed_signature(std::string_view text, int width, int height);

std::optional<SignatureTexture> signature_texture(ShellContext& context,
                                                  const engine::SignatureImage& picture,
                                                  SignatureTextureCache& cache);
// The typed text's raster of width × height, uploaded under `cache`.
std::optional<SignatureTexture> typed_signature_texture(ShellContext& context,
                                                        std::string_view text, int width,
                                                        int height, SignatureTextureCache& cache);

// The graphic fitted into `target`, centred and clipped to it.
void paint_signature_graphic(ImDrawList* list, const ImRect& target, const SignGraphic& graphic,
                             SignatureTextureCache& cache, ShellContext& context);

// A texture drawn at `size` centred in `box`, proportions kept.
void paint_fitted_texture(ImDrawList* list, const ImRect& box, const SignatureTexture& texture);

sign::SignatureGraphic signature_graphic_for_digital_signature(const SignGraphic& graphic);

ImTextureID imgui_texture(TextureId id);

}  // namespace ts::ui

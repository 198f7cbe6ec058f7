#pragma once
// The sketch of a header and footer, watermark or background on the
// current page of the decoration dialogs: where the decoration lands, how
// large and how transparent, drawn to scale with plain shapes over the page
// (not the PDF the edit will write), with the captions under it.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/tool_states.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline constexpr float kDecorationArea = 210.0f;
inline constexpr float kDecorationPageSide = 190.0f;

// One text of the sketch: drawn at `size` with its top-left corner at
// `corner`, turned by `angle` radians about that corner.
struct SketchText {
    std::string text;
    float size = 0;
    ImVec2 corner;
    float angle = 0;
    Color32 colour;
};

struct DecorationSketch {
    ImRect page;                       // the page, white with its outline
    std::optional<Color32> page_fill;  // a background colour over it
    std::vector<ImRect> file_frames;   // a chosen file's outline, grey
    std::vector<SketchText> texts;
};

// The sketch of `kind` (0 header and footer, 1 watermark, 2 background) for
// a page of `page_width` × `page_height` points in the square at `area`.
// Measures its texts with the interface fonts: call inside a frame.
DecorationSketch decoration_sketch(const MarksDialogState& marks, std::uint8_t kind,
                                   float page_width, float page_height, ImVec2 area);

// The watermark's text size: fitted to the page's diagonal for its length
// in bytes (6 to 80), else the chosen size to scale (at least 5).
float watermark_sketch_size(const edit::WatermarkSettings& watermark, std::string_view shown,
                            const ImRect& page, float scale);

// The 210-point square with the page (its picture when there is one, else
// white) and the sketch over it, then the captions.
void decoration_preview(const MarksDialogState& marks, std::uint8_t kind, float page_width,
                        float page_height, std::optional<ImTextureID> picture,
                        const std::vector<std::string>& captions, Color32 outline,
                        Color32 caption_colour);

}  // namespace ts::ui

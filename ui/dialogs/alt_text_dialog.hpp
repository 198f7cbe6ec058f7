#pragma once
// The Set Alternate Text dialog: one tagged figure at a time with its
// picture, its text box and the "Decorative figure" box, and the row that
// steps through the figures and saves or cancels. The picture of a figure is
// rendered by a render pool over the document's bytes, never in the frame.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "a11y/figures.hpp"
#include "render/render_request.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/dialogs/alt_figure_preview.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/shadow.hpp"

namespace ts::ui {

// The figure picture's box, in points.
inline constexpr float kFigureBoxWidth = 380.0f;
inline constexpr float kFigureBoxHeight = 220.0f;

// A figure's area on the page as shown (rotation applied), in points from
// the top-left corner.
struct FigureCrop {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const FigureCrop&, const FigureCrop&) = default;
};

// The figure's bounds as a crop of its page, kept within the page; none
// without bounds.
std::optional<FigureCrop> figure_crop(const a11y::FigureTag& figure, const PageInfo& page);
// Pixels per point that fit the crop in the box at the screen's sharpness,
// within 0.05..32.
float figure_preview_scale(const FigureCrop& crop, float pixels_per_point);
// The region request of the crop at the scale, lowered when a side would
// pass the largest region the renderer makes.
render::RenderRequest figure_preview_request(std::uint64_t page, std::size_t figure,
                                             const FigureCrop& crop, float scale);
// The drawn size of a picture of w × h pixels: fitted in the box, at most
// twice its pixel size.
ImVec2 figure_picture_size(std::uint32_t width, std::uint32_t height);

// The 380 × 220 box with the picture, or "No preview".
void figure_preview(const AltFigurePreview& preview, const ThemePalette& palette);
// The label, and the text box of the current figure (disabled unless enabled).
void alternate_text_editor(bool enabled, std::vector<std::string>& texts, std::size_t current);
// "Previous figure", "Next figure", then the footer at the right.
void figure_navigation_row(std::size_t index_at_start, std::size_t& index, std::size_t count,
                           bool& save, bool& cancel);
void alt_text_footer(bool& save, bool& cancel);
void no_figures_footer(bool& close);

// Asks for the current figure's picture when it is not the one held, and
// takes a finished one; the session's bytes are rendered on the pool's worker.
void refresh_alt_figure_preview(const Documents& documents, const AltTextState& state,
                                AltFigurePreview& preview, TextureUploader& textures,
                                float pixels_per_point);
// Lets the picture and its pool go (the dialog closed).
void drop_alt_figure_preview(AltFigurePreview& preview, TextureUploader& textures);

// True in the frame Save is clicked.
bool alt_text_body(const Documents& documents, AltTextState& state, AltFigurePreview& preview,
                   TextureUploader& textures, DialogFrame& frame, const ThemePalette& palette);

}  // namespace ts::ui

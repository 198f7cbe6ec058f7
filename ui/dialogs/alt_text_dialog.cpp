/*
 * Draws the dialog for editing figures' alternate texts, with a rendered preview of the current
 * figure. On each frame alt_text_body brings the dialog state into range, refreshes the preview,
 * then draws the picture, the text box and the buttons. The preview turns a figure's bounds into a
 * crop of the page as shown, picks a scale, queues one render request and uploads the result as a
 * texture on a later frame. AltFigurePreview carries the pool and texture between frames and must
 * be emptied through drop_alt_figure_preview. Edits stay in the dialog state; the return value
 * tells the caller to save.
 */
#include "ui/dialogs/alt_text_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "renderpool/poll_render_pool.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/multiline_box.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kFigureButtonSize = 28.0f;
constexpr float kMinFigureScale = 0.05f;
constexpr float kMaxFigureScale = 32.0f;
constexpr float kMaxFigureEnlargement = 2.0f;

// Infinite and NaN values become 0, because clamping alone would let NaN through.
float clamp_fraction(double value) {
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

// Fractions of the page as shown (left, top, right, bottom) of an area given
// as fractions of the unrotated page, for a page turned clockwise.
std::array<float, 4> rotated_fractions(float left, float top, float right, float bottom,
                                       std::uint16_t rotation) {
    switch (rotation) {
        case 90:
            // The old bottom edge becomes the left one. For example, (0.1, 0.2, 0.3, 0.6) turns
            // into (0.4, 0.1, 0.8, 0.3), so the former height of 0.4 is now the width.
            return {1.0f - bottom, left, 1.0f - top, right};
        case 180:
            return {1.0f - right, 1.0f - bottom, 1.0f - left, 1.0f - top};
        case 270:
            return {top, 1.0f - right, bottom, 1.0f - left};
        default:
            return {left, top, right, bottom};
    }
}

// Converting a negative, NaN or too large double to an integer is undefined, so those are caught
// first. The negated test also sends NaN to 0.
std::uint32_t whole_pixels(double value) {
    if (!(value > 0.0)) return 0;
    return static_cast<std::uint32_t>(
        std::min(value, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Does nothing without a texture, so it can be called repeatedly. A null texture goes together
// with a zero width and height.
void release_figure_texture(AltFigurePreview& preview, TextureUploader& textures) {
    if (!preview.texture) return;
    textures.release(preview.texture);
    preview.texture = nullptr;
    preview.width = preview.height = 0;
}

// Null when the document has no tab, the figure names no page or its index is past the last page.
// The result points into `documents`, so it should not be kept across frames.
const PageInfo* figure_page(const Documents& documents, const AltTextState& state,
                            const a11y::FigureTag& figure) {
    const std::optional<std::size_t> tab = tab_of_document(documents, state.document);
    if (!tab || !figure.page_index) return nullptr;
    const std::vector<PageInfo>& pages = documents.tabs[*tab].pages;
    return *figure.page_index < pages.size() ? &pages[*figure.page_index] : nullptr;
}

// Empties the pool's finished results. The tag is the figure's index, so a picture that arrives
// after the user has moved on is dropped, as are failed and empty ones. If the upload fails, the
// size stays 0.
void take_figure_picture(AltFigurePreview& preview, TextureUploader& textures) {
    if (!preview.pool || !preview.figure) return;
    while (std::optional<render::RenderResult> result =
               renderpool::poll_render_pool(*preview.pool)) {
        if (result->request.tag != *preview.figure || result->error || result->width == 0 ||
            result->height == 0)
            continue;
        release_figure_texture(preview, textures);
        preview.texture =
            textures.upload_rgba(reinterpret_cast<const std::uint8_t*>(result->pixels.data()),
                                 static_cast<int>(result->width), static_cast<int>(result->height));
        if (preview.texture) {
            preview.width = result->width;
            preview.height = result->height;
        }
    }
}

// A wrapped line of the dialog, also written to the log the tests read.
void alt_dialog_line(const std::string& text, Color32 colour) {
    card_text(text, {13.0f}, colour);
    ImGui::LogText("%s\n", text.c_str());
}

}  // namespace

// Page coordinates grow upwards while the crop counts down from the top, hence y1 minus the larger
// y for the top edge. On an unrotated 600 by 800 page starting at 0, a box from (150, 200) to
// (300, 400) gives left 0.25, top 0.5, right 0.5 and bottom 0.75, which is a crop at (150, 400),
// 150 wide and 200 high. Corners may come in either order.
std::optional<FigureCrop> figure_crop(const a11y::FigureTag& figure, const PageInfo& page) {
    if (!figure.bounds) return std::nullopt;
    const cos::Rect& b = *figure.bounds;
    // The floor of 0.001 keeps an empty or inverted page box from causing a division by zero or a
    // negative size.
    const double box_width = std::max(0.001, static_cast<double>(page.x1) - page.x0);
    const double box_height = std::max(0.001, static_cast<double>(page.y1) - page.y0);
    // Kept within the page, so a crafted box never asks for more than it.
    const float left = clamp_fraction((std::min(b.x0, b.x1) - page.x0) / box_width);
    const float right = clamp_fraction((std::max(b.x0, b.x1) - page.x0) / box_width);
    const float top = clamp_fraction((page.y1 - std::max(b.y0, b.y1)) / box_height);
    const float bottom = clamp_fraction((page.y1 - std::min(b.y0, b.y1)) / box_height);
    const auto [x0, y0, x1, y1] = rotated_fractions(left, top, right, bottom, page.rotation);
    const float width = usable_side(page.width), height = usable_side(page.height);
    return FigureCrop{x0 * width, y0 * height, (x1 - x0) * width, (y1 - y0) * height};
}

// Fits the crop in the box without distortion, at the display's density. A crop as wide as the box
// and half as high fits at min(1, 2) = 1, so a density of 2 gives a scale of 2. Crop sides under 1
// count as 1, which avoids dividing by zero.
float figure_preview_scale(const FigureCrop& crop, float pixels_per_point) {
    const float width = std::max(1.0f, crop.width), height = std::max(1.0f, crop.height);
    const float screen = std::isfinite(pixels_per_point) ? std::max(1.0f, pixels_per_point) : 1.0f;
    const float scale = screen * std::min(kFigureBoxWidth / width, kFigureBoxHeight / height);
    return std::clamp(scale, kMinFigureScale, kMaxFigureScale);
}

render::RenderRequest figure_preview_request(std::uint64_t page, std::size_t figure,
                                             const FigureCrop& crop, float scale) {
    const double widest = std::max(1.0f, std::max(crop.width, crop.height)) * double{scale};
    const double cap = render::kMaxRegionSide;
    // Scales the longest side down to the region limit, so the whole figure is still shown, only
    // less sharply.
    if (widest > cap) scale = static_cast<float>(scale * (cap / widest));
    scale = std::max(scale, render::kMinRegionScale);
    // Edges are rounded outwards so that no partly covered pixel is lost: x 10.25 and width 5.5 at
    // scale 1.5 run from 15.375 to 23.625, giving 15 to 24, or 9 pixels. Rounding can pass the
    // limit and a flat crop can give 0, so both sides are clamped afterwards.
    const double x = std::floor(double{crop.x} * scale);
    const double y = std::floor(double{crop.y} * scale);
    const double right = std::ceil(double{crop.x + crop.width} * scale);
    const double bottom = std::ceil(double{crop.y + crop.height} * scale);
    render::PageRegion region{whole_pixels(x), whole_pixels(y),
                              std::clamp(whole_pixels(right - x), 1u, render::kMaxRegionSide),
                              std::clamp(whole_pixels(bottom - y), 1u, render::kMaxRegionSide)};
    render::RenderRequest request;
    request.page = page;
    request.tag = figure;
    request.target = region;
    request.scale = scale;
    return request;
}

// Keeps the proportions and enlarges at most twofold, so a 10 by 10 picture is drawn no larger
// than 20 by 20.
ImVec2 figure_picture_size(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return ImVec2(0.0f, 0.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float scale =
        std::min({kFigureBoxWidth / w, kFigureBoxHeight / h, kMaxFigureEnlargement});
    return ImVec2(w * scale, h * scale);
}

void figure_preview(const AltFigurePreview& preview, const ThemePalette& palette) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the whole box first, since draw list calls do not move the cursor; the layout stays
    // the same with or without a picture.
    ImGui::Dummy(ImVec2(kFigureBoxWidth, kFigureBoxHeight));
    const ImVec2 centre(at.x + kFigureBoxWidth / 2, at.y + kFigureBoxHeight / 2);
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (!preview.texture) {
        const std::string text(tr("No preview"));
        const ImVec2 size = text_size({13.0f}, text);
        draw_text(list, {13.0f}, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                  to_imgui(palette.text_muted), text);
        ImGui::LogText("%s", text.c_str());  // read by tests as the user would
        return;
    }
    const ImVec2 size = figure_picture_size(preview.width, preview.height);
    list->AddImage(preview.texture, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                   ImVec2(centre.x + size.x / 2, centre.y + size.y / 2));
}

// Edits texts[current] directly. The box is only disabled for a decorative figure, so text typed
// earlier is kept.
void alternate_text_editor(bool enabled, std::vector<std::string>& texts, std::size_t current) {
    if (current >= texts.size()) return;
    ImGui::BeginDisabled(!enabled);
    ImGui::TextUnformatted(imgui_text(tr("Alternate text")).c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 6.0f));
    std::string& text = texts[current];
    // Read before the box is drawn, because drawing it moves the cursor. The hint's offset of 10
    // and 6 repeats the frame padding pushed above, and the 12 added to three lines is that
    // padding at top and bottom.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = ImGui::GetTextLineHeight() * 3.0f + 12.0f;
    ImGui::InputTextMultiline("##alternate-text", &text, ImVec2(kFigureBoxWidth, height));
    if (text.empty()) {
        const std::string hint(tr("Describe the figure"));
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 10.0f, at.y + 6.0f),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            hint.c_str());
    }
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
}

void alt_text_footer(bool& save, bool& cancel) {
    const std::string save_label(tr("Save & Close")), cancel_label(tr("Cancel"));
    const RowButton buttons[] = {{save_label, true}, {cancel_label, false}};
    // Position 0 in `buttons` means save, so reordering the list would swap the meanings. The
    // flags are only ever set to true; the caller clears them.
    if (const auto clicked = right_to_left_buttons(buttons)) (*clicked == 0 ? save : cancel) = true;
}

void no_figures_footer(bool& close) {
    const std::string label(tr("Close"));
    const RowButton buttons[] = {{label, true}};
    if (right_to_left_buttons(buttons)) close = true;
}

// index_at_start is a copy while `index` refers to the caller's value, so a click on Previous
// cannot change the test for Next. Comparing index + 1 with the count, rather than index with
// count - 1, avoids unsigned wrap at a count of 0.
void figure_navigation_row(std::size_t index_at_start, std::size_t& index, std::size_t count,
                           bool& save, bool& cancel) {
    ImGui::BeginDisabled(index_at_start == 0);
    if (icon_button("chevron-left", kFigureButtonSize, false, tr("Previous figure")).clicked &&
        index_at_start > 0)
        index = index_at_start - 1;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(index_at_start + 1 >= count);
    if (icon_button("chevron-right", kFigureButtonSize, false, tr("Next figure")).clicked &&
        index_at_start + 1 < count)
        index = index_at_start + 1;
    ImGui::EndDisabled();
    ImGui::SameLine();
    alt_text_footer(save, cancel);
}

// Asks for a picture only when the figure, the dialog's opening or the render generation changes,
// and otherwise just collects results. A change of pixels_per_point alone does not redraw the
// current figure.
void refresh_alt_figure_preview(const Documents& documents, const AltTextState& state,
                                AltFigurePreview& preview, TextureUploader& textures,
                                float pixels_per_point) {
    const engine::Session* session = session_of(documents, state.document);
    if (!session || state.figures.empty()) return;
    // Another opening of the dialog, or pages that now look different.
    if (preview.document != state.document || preview.edit_counter != state.edit_counter ||
        preview.render_generation != session->render_generation) {
        // Tags hold only the figure index and cannot tell old pages from new ones, so the old pool
        // goes too. The reset also clears preview.figure, which forces a new request below.
        drop_alt_figure_preview(preview, textures);
        preview.document = state.document;
        preview.edit_counter = state.edit_counter;
        preview.render_generation = session->render_generation;
    }
    take_figure_picture(preview, textures);
    const std::size_t current = std::min(state.current, state.figures.size() - 1);
    if (preview.figure == current) return;
    release_figure_texture(preview, textures);
    // Recorded before the crop is known, so a figure without a usable area is not tried again on
    // each frame.
    preview.figure = current;
    const a11y::FigureTag& figure = state.figures[current];
    const PageInfo* page = figure_page(documents, state, figure);
    const std::optional<FigureCrop> crop = page ? figure_crop(figure, *page) : std::nullopt;
    if (!crop) {
        if (preview.pool) renderpool::queue_render_requests(*preview.pool, {});
        return;
    }
    if (!preview.pool)
        preview.pool = renderpool::start_render_pool(session->render_source, 1,
                                                     session->render_options, false);
    renderpool::queue_render_requests(
        *preview.pool, {figure_preview_request(*figure.page_index, current, *crop,
                                               figure_preview_scale(*crop, pixels_per_point))});
}

// The texture is released before the reset, which would lose its handle. The reset also clears the
// moved-from pool so that it is not polled again.
void drop_alt_figure_preview(AltFigurePreview& preview, TextureUploader& textures) {
    release_figure_texture(preview, textures);
    // Dropping the workers never waits for a busy one.
    if (preview.pool) renderpool::shutdown_render_pool(std::move(*preview.pool));
    preview = AltFigurePreview{};
}

// Returns true only on the frame in which Save & Close is clicked; Cancel also requests closing
// but returns false. Neither releases the preview here.
bool alt_text_body(const Documents& documents, AltTextState& state, AltFigurePreview& preview,
                   TextureUploader& textures, DialogFrame& frame, const ThemePalette& palette) {
    card_text(tr("Set Alternate Text"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    if (state.figures.empty()) {
        alt_dialog_line(std::string(tr("This document has no tagged figures.")),
                        palette.text_secondary);
        no_figures_footer(frame.close_requested);
        return false;
    }
    // Runs after the empty check, because size() - 1 would wrap around for an empty list.
    state.current = std::min(state.current, state.figures.size() - 1);
    // Both lists are indexed by figure, so they are brought to the same length; added entries are
    // empty and not decorative.
    state.alt_texts.resize(state.figures.size());
    state.decorative.resize(state.figures.size(), false);
    refresh_alt_figure_preview(documents, state, preview, textures,
                               ImGui::GetIO().DisplayFramebufferScale.y);
    const a11y::FigureTag& figure = state.figures[state.current];
    const bool known_page = figure_page(documents, state, figure) != nullptr;
    alt_dialog_line(
        fill_placeholders(
            known_page ? tr("Figure {i} of {n} on page {p}") : tr("Figure {i} of {n}"),
            {{"i", std::to_string(state.current + 1)},
             {"n", std::to_string(state.figures.size())},
             {"p", known_page ? std::to_string(*figure.page_index + 1) : std::string()}}),
        palette.text_secondary);
    vertical_gap(6.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 8.0f));
    // The added 16 is the padding of 8 on each side, leaving exactly the figure box inside. A
    // borderless child ignores window padding unless AlwaysUseWindowPadding is set.
    if (ImGui::BeginChild("alt-figure-frame",
                          ImVec2(kFigureBoxWidth + 16.0f, kFigureBoxHeight + 16.0f), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar))
        figure_preview(preview, palette);
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    vertical_gap(8.0f);
    // The checkbox works on this copy, which is written back only on a click. The text box above
    // it has been drawn by then, so it changes state on the next frame.
    bool decorative = state.decorative[state.current];
    alternate_text_editor(!decorative, state.alt_texts, state.current);
    if (add_themed_checkbox(tr("Decorative figure"), decorative).clicked)
        state.decorative[state.current] = decorative;
    vertical_gap(10.0f);
    bool save = false;
    bool cancel = false;
    // Comes last because it may change state.current; the steps above all need the same figure,
    // and the new one is requested and shown on the next frame.
    figure_navigation_row(state.current, state.current, state.figures.size(), save, cancel);
    if (save || cancel) frame.close_requested = true;
    return save;
}

}  // namespace ts::ui

/*
 * Turns watermark and background settings into one content string per chosen page and hands the
 * strings to place_decoration_layers. Both entry points collect the pages, check the indices,
 * build the strings from each page's display frame, remove old decorations if asked, and place the
 * new ones. The order matters: building reads the document without changing it, so a refusal at
 * that stage leaves it as it was. A watermark refuses settings it can't write, while a background
 * falls back to usable values.
 */
#include "edit/watermarks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/decoration_pages.hpp"
#include "edit/decoration_resources.hpp"
#include "edit/layer_text.hpp"
#include "edit/page_layers.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

constexpr std::string_view kInvalidWatermark = "invalid watermark settings";

// NaN is not a valid input for std::clamp, so callers rule it out first: add_watermark refuses it
// and add_background puts 1 in its place.
double clamp_opacity(double opacity) { return std::clamp(opacity, 0.0, 1.0); }

// The cm matrix turns the axes counter-clockwise and puts the origin at the page centre plus the
// offset, so the line positions below are relative to the middle of the text block. The caller
// asks n afterwards whether every number was finite.
std::string text_watermark_body(const WatermarkSettings& settings, const DisplayFrame& frame,
                                int percent, CheckedNumbers& n) {
    const std::vector<std::string_view> lines =
        split_layer_lines(base::trim_white_space(settings.text));
    std::vector<double> widths;
    widths.reserve(lines.size());
    for (std::string_view line : lines) widths.push_back(helvetica_width_em(line));
    // The floor keeps the division below finite when the lines have no width. max_element needs at
    // least one line; add_watermark has refused blank text by then.
    const double widest = std::max(0.01, *std::max_element(widths.begin(), widths.end()));
    const double size =
        settings.font_size > 0
            ? settings.font_size
            : std::clamp(
                  std::sqrt(frame.width * frame.width + frame.height * frame.height) * 0.5 / widest,
                  6.0, 300.0);
    const double theta = settings.rotation * 0.017453292519943295;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    std::string body = fmt::format(
        "/TSGS{} gs\n{} {} {} {} {} {} cm\nBT\n/TSHelv {} Tf\n{}\n", percent, n(c), n(s), n(-s),
        n(c), n(frame.width / 2 + settings.offset_x), n(frame.height / 2 + settings.offset_y),
        n(size), fill_color_operator(settings.color[0], settings.color[1], settings.color[2]));
    const double count = static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double x = -(widths[i] * size) / 2;
        // Baselines are 1.15 x size apart, spread evenly about the centre, then lowered by 0.35 x
        // size because y is a baseline and not the middle of the letters. Two lines at size 20 get
        // 11.5 - 7 = 4.5 and 4.5 - 23 = -18.5.
        const double y =
            (count - 1) * 1.15 * size / 2 - static_cast<double>(i) * 1.15 * size - 0.35 * size;
        body += text_show_content(x, y, lines[i], n);
    }
    body += "ET\n";
    return body;
}

// One layer per chosen page; none when a number would not be finite.
std::optional<std::vector<std::string>> watermark_layers(const cos::Document& document,
                                                         const std::vector<cos::PageEntry>& entries,
                                                         std::span<const std::uint64_t> pages,
                                                         const WatermarkSettings& settings) {
    // The percentage becomes part of the graphics state name, so 0.5 selects TSGS50; add_watermark
    // gives the placement the same clamped opacity so that both agree.
    const int percent = opacity_percent(clamp_opacity(settings.opacity));
    std::vector<std::string> layers;
    layers.reserve(pages.size());
    // The indices are used unchecked here, so check_page_indices must have passed.
    for (std::uint64_t index : pages) {
        const DisplayFrame frame = display_frame(document, entries[index]);
        CheckedNumbers numbers;
        std::string layer =
            decoration_block_prefix(DecorationKind::Watermark, "Watermark", frame.matrix);
        if (settings.graphic) {
            layer += fmt::format("/TSGS{} gs\n", percent);
            layer += image_placement_content(*settings.graphic, frame.width, frame.height,
                                             settings.scale, settings.rotation, settings.offset_x,
                                             settings.offset_y, numbers);
        } else {
            layer += text_watermark_body(settings, frame, percent, numbers);
        }
        layer += kDecorationBlockEnd;
        // One page with a bad number drops the layers of all pages, so no partial set is returned.
        if (!numbers.all_finite()) return std::nullopt;
        layers.push_back(std::move(layer));
    }
    return layers;
}

}  // namespace

std::optional<char32_t> first_undrawable_stamp_char(const WatermarkSettings& settings) {
    if (settings.graphic) return std::nullopt;
    // Trims and splits just as text_watermark_body does, so the characters tested are the ones
    // drawn. A tab passes because it is drawn as a space.
    for (std::string_view line : split_layer_lines(base::trim_white_space(settings.text))) {
        for (std::size_t pos = 0; pos < line.size();) {
            const char32_t c = base::next_code_point(line, pos);
            if (c != U'\t' && !fonts::win_ansi_code(c)) return c;
        }
    }
    return std::nullopt;
}

EditResult<void> add_watermark(cos::Document& document, std::span<const std::uint64_t> pages,
                               const WatermarkSettings& settings, bool replace_existing) {
    const std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    if (auto checked = check_page_indices(entries.size(), pages); !checked) return checked;
    if (!settings.graphic) {
        if (base::trim_white_space(settings.text).empty()) {
            return edit_failure("type the watermark text first");
        }
        if (auto c = first_undrawable_stamp_char(settings)) {
            return edit_failure(undrawable_char_message(*c));
        }
    }
    const bool finite = std::isfinite(settings.opacity) && std::isfinite(settings.rotation) &&
                        std::isfinite(settings.offset_x) && std::isfinite(settings.offset_y);
    // A NaN size fails both comparisons and is refused like a negative one. The scale is not
    // tested here; one that overflows shows up in the checked numbers.
    const bool size_ok =
        settings.font_size == 0 || (settings.font_size > 0 && std::isfinite(settings.font_size));
    if (!finite || !size_ok) return edit_failure(std::string(kInvalidWatermark));
    // Built before any change: a size or scale so large that a width or
    // matrix overflows is refused, never written.
    std::optional<std::vector<std::string>> layers =
        watermark_layers(document, entries, pages, settings);
    if (!layers) return edit_failure(std::string(kInvalidWatermark));

    // Old watermarks go only once the new layers exist, so refused settings don't cost a page the
    // watermark it had.
    if (replace_existing) {
        if (auto removed = remove_page_decorations(document, pages, DecorationKind::Watermark);
            !removed) {
            return std::unexpected(removed.error());
        }
    }
    LayerPlacement placement;
    placement.kind = DecorationKind::Watermark;
    placement.opacity = clamp_opacity(settings.opacity);
    if (settings.graphic) placement.graphic = settings.graphic->object;
    placement.behind = settings.behind;
    return place_decoration_layers(document, pages, std::move(*layers), placement);
}

EditResult<void> add_background(cos::Document& document, std::span<const std::uint64_t> pages,
                                const BackgroundSettings& settings, bool replace_existing) {
    const std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    if (auto checked = check_page_indices(entries.size(), pages); !checked) return checked;
    // An infinite opacity also becomes 1, even a negative one, while a finite value out of range
    // is clamped to the nearer end.
    const double opacity = std::isfinite(settings.opacity) ? clamp_opacity(settings.opacity) : 1.0;
    const int percent = opacity_percent(opacity);
    std::vector<std::string> layers;
    layers.reserve(pages.size());
    for (std::uint64_t index : pages) {
        const DisplayFrame frame = display_frame(document, entries[index]);
        std::string layer =
            decoration_block_prefix(DecorationKind::Background, "Background", frame.matrix);
        layer += fmt::format("/TSGS{} gs\n", percent);
        if (settings.graphic) {
            CheckedNumbers numbers;
            std::string placed = image_placement_content(
                *settings.graphic, frame.width, frame.height, settings.scale, 0, 0, 0, numbers);
            // A background never refuses its settings: a scale too large to
            // write counts as 1, as a scale that is not positive does.
            if (!numbers.all_finite()) {
                placed = image_placement_content(*settings.graphic, frame.width, frame.height, 1, 0,
                                                 0, 0);
            }
            layer += placed;
        } else {
            // The prefix has already applied the frame matrix, so a rectangle from 0 0 to the
            // frame's size covers the page as displayed.
            layer += fmt::format(
                "{}\n0 0 {} {} re f\n",
                fill_color_operator(settings.color[0], settings.color[1], settings.color[2]),
                format_number(frame.width), format_number(frame.height));
        }
        layer += kDecorationBlockEnd;
        layers.push_back(std::move(layer));
    }
    if (replace_existing) {
        if (auto removed = remove_page_decorations(document, pages, DecorationKind::Background);
            !removed) {
            return std::unexpected(removed.error());
        }
    }
    LayerPlacement placement;
    placement.kind = DecorationKind::Background;
    placement.opacity = opacity;
    if (settings.graphic) placement.graphic = settings.graphic->object;
    placement.behind = true;
    return place_decoration_layers(document, pages, std::move(layers), placement);
}

}  // namespace ts::edit

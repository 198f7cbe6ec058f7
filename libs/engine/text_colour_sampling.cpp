/*
 * Turns a paragraph's box in page space into a padded pixel window, renders that window and splits
 * its pixels: those inside the box give the ink, those beyond a thin ring around it the
 * background. text_colour_source copies what this needs out of the session while an edit is
 * prepared; add_sampled_text_colours later works from that copy and the document before the edit,
 * without the session. Where nothing can be measured the result is an empty optional, and a crash
 * in the render becomes an error text; both leave the edit unchanged.
 */
#include "engine/text_colour_sampling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "engine/drawn_pages.hpp"
#include "engine/session_queries.hpp"
#include "geom/page_turn.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {
namespace {

// Wider than the ring's upper limit of 2, so that background pixels remain between the ring and
// the window's edge.
constexpr double kSampleMargin = 4;  // display units around the block
constexpr double kSampleScale = 3;
constexpr double kMaxSamplePixels = 4'000'000;
// Smallest luminance gap, on a scale of 0 to 1, at which a measured ink is kept instead of plain
// black or white.
constexpr double kMinContrast = 0.25;

struct SampleBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The block as shown: display units, origin top left, y downwards.
std::optional<SampleBox> shown_sample_box(const PageGeometry& page, const cos::Rect& region) {
    // The lower limit of 0.001 keeps the divisions below away from zero when the page box has no
    // extent.
    const double w = std::max(static_cast<double>(page.box_x1) - page.box_x0, 0.001);
    const double h = std::max(static_cast<double>(page.box_y1) - page.box_y0, 0.001);
    // Fractions of the page box, with the vertical one counted from the top: region 20,38 to
    // 100,56 on a 200 by 100 page gives left 0.1, right 0.5, top 0.44 and bottom 0.62.
    const double left = (region.x0 - page.box_x0) / w, right = (region.x1 - page.box_x0) / w;
    const double top = (page.box_y1 - region.y1) / h, bottom = (page.box_y1 - region.y0) / h;
    const std::array<std::array<double, 2>, 4> corners{
        {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    // Starts inverted, so the first corner sets all four sides whichever corner a rotation brings
    // to the top left.
    SampleBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
    for (const auto& [u, v] : corners) {
        const geom::Point turned = geom::turned_fraction({u, v}, page.rotation);
        const double x = turned.x * page.width, y = turned.y * page.height;
        // std::min and std::max would silently drop a NaN here, so each corner is checked before
        // it widens the box.
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    if (!(box.x0 < box.x1) || !(box.y0 < box.y1)) return std::nullopt;
    return box;
}

double sample_luminance(const render::Rgba& p) {
    return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0;
}

double colour_luminance(const edit::Colour& c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

edit::Colour colour_of(const render::Rgba& p) { return {p.r / 255.0, p.g / 255.0, p.b / 255.0}; }

// The mean of the darkest fiftieth of the samples by luminance, or of the
// lightest when `lightest`: the glyphs' cores, not their anti-aliased edges
// nor the paper between them.
edit::Colour mean_of_extreme(std::vector<render::Rgba>& samples, bool lightest) {
    // Rounds up, so 50 samples give 1 and 51 give 2. The list must not be empty: a count of 0
    // would break both the position below and the final division.
    const std::size_t count = (samples.size() + 49) / 50;
    const auto order = [lightest](const render::Rgba& a, const render::Rgba& b) {
        return lightest ? sample_luminance(a) > sample_luminance(b)
                        : sample_luminance(a) < sample_luminance(b);
    };
    // A full sort is not needed: the first `count` entries become the extreme ones in no set
    // order. This reorders the caller's vector.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count - 1),
                     samples.end(), order);
    edit::Colour sum{0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const edit::Colour c = colour_of(samples[i]);
        for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
    for (double& v : sum) v /= static_cast<double>(count);
    return sum;
}

// Light paper keeps dark ink; on a dark band the text is the light part of
// the block, so it is taken from the lightest pixels instead.
TextColourSample measure_text_colours(std::vector<render::Rgba>& ink_samples,
                                      std::vector<render::Rgba>& background_samples) {
    // Black on white stands when both lists are empty; without ink samples alone, a dark
    // background still gets white ink.
    TextColourSample sample;
    if (!background_samples.empty()) {
        const auto middle =
            background_samples.begin() + static_cast<std::ptrdiff_t>(background_samples.size() / 2);
        // The median pixel is a colour really present in the render, and a few stray marks near
        // the block do not shift it as they would a mean.
        std::nth_element(background_samples.begin(), middle, background_samples.end(),
                         [](const render::Rgba& a, const render::Rgba& b) {
                             return sample_luminance(a) < sample_luminance(b);
                         });
        sample.background = colour_of(*middle);
    }
    const double background = colour_luminance(sample.background);
    const bool dark_background = background < 0.5;
    if (dark_background) {
        sample.ink = {1, 1, 1};
        if (!ink_samples.empty()) sample.ink = mean_of_extreme(ink_samples, true);
        // Grey 0.35 on grey 0.3 is a gap of 0.05, so the ink becomes white, which always stands
        // out from a background below 0.5. The other branch likewise turns 0.9 on white into
        // black.
        if (colour_luminance(sample.ink) - background < kMinContrast) sample.ink = {1, 1, 1};
    } else {
        if (!ink_samples.empty()) sample.ink = mean_of_extreme(ink_samples, false);
        if (background - colour_luminance(sample.ink) < kMinContrast) sample.ink = {0, 0, 0};
    }
    return sample;
}

std::optional<TextColourSample> sample_rendered_block(const cos::SharedBytes& bytes,
                                                      std::shared_ptr<const std::string> password,
                                                      std::uint64_t page_index,
                                                      const TextSampleWindow& window) {
    const SampleBox box{window.x0, window.y0, window.x1, window.y1};
    const double scale = window.scale;
    const double px0 = window.pixels.x, py0 = window.pixels.y;
    render::RenderOptions options;
    options.password = std::move(password);
    render::PageRenderer renderer = render::new_page_renderer(bytes, std::move(options));
    render::RenderRequest request;
    request.page = page_index;
    request.scale = static_cast<float>(scale);
    request.target = window.pixels;
    render::RenderResult result = render::run_render_request(renderer, request);
    // The loops below index the pixels by the result's own width and height, so a buffer of any
    // other size counts as a failed render.
    if (result.error || result.width == 0 || result.height == 0 ||
        result.pixels.size() != std::size_t{result.width} * result.height)
        return std::nullopt;

    // A tenth of the box height within limits: a box 18 high gives 1.8, one 30 high gives 2.
    // Pixels in this ring are dropped, since glyph edges may spill into it.
    const double ring = std::clamp(0.1 * (box.y1 - box.y0), 0.5, 2.0);
    std::vector<render::Rgba> ink_samples, background_samples;
    for (std::uint32_t row = 0; row < result.height; ++row) {
        // The pixel's centre in display units: with the window starting at pixel 48 and a scale of
        // 3, index 0 lies at 48.5 / 3, about 16.17.
        const double y = (row + py0 + 0.5) / scale;
        // Distance outside the box along this axis, and exactly 0 within it, which the equality
        // test below relies on.
        const double dy = std::max({box.y0 - y, 0.0, y - box.y1});
        for (std::uint32_t column = 0; column < result.width; ++column) {
            const double x = (column + px0 + 0.5) / scale;
            const double dx = std::max({box.x0 - x, 0.0, x - box.x1});
            const render::Rgba& pixel = result.pixels[std::size_t{row} * result.width + column];
            if (dx == 0 && dy == 0) {
                ink_samples.push_back(pixel);
            } else if (std::hypot(dx, dy) > ring) {
                background_samples.push_back(pixel);
            }
        }
    }
    return measure_text_colours(ink_samples, background_samples);
}

}  // namespace

std::optional<TextSampleWindow> text_sample_window(const PageGeometry& page,
                                                   const cos::Rect& region) {
    const std::optional<SampleBox> box = shown_sample_box(page, region);
    if (!box) return std::nullopt;
    const SampleBox wide{box->x0 - kSampleMargin, box->y0 - kSampleMargin, box->x1 + kSampleMargin,
                         box->y1 + kSampleMargin};
    const double wide_w = wide.x1 - wide.x0, wide_h = wide.y1 - wide.y0;
    double scale = kSampleScale;
    // A padded block of 3008 by 2008 units would take about 54 million pixels at scale 3; the
    // square root brings the scale to about 0.81.
    if (wide_w * wide_h * scale * scale > kMaxSamplePixels)
        scale = std::sqrt(kMaxSamplePixels / (wide_w * wide_h));
    // A long thin block must also fit the renderer's largest window side.
    const double longest = std::max(wide_w, wide_h);
    // Comes after the area limit and can only lower the scale, so both limits hold.
    if (longest * scale > render::kMaxRegionSide) scale = render::kMaxRegionSide / longest;
    if (!std::isfinite(scale) || !(scale > 0)) return std::nullopt;
    // The window's coordinates are unsigned, so edges left of or above the page move to pixel 0. A
    // block wholly on that side ends with equal edges and is refused below.
    const double px0 = std::max(std::floor(wide.x0 * scale), 0.0);
    const double py0 = std::max(std::floor(wide.y0 * scale), 0.0);
    const double px1 = std::max(std::floor(wide.x1 * scale), 0.0);
    const double py1 = std::max(std::floor(wide.y1 * scale), 0.0);
    if (!(px0 < px1) || !(py0 < py1)) return std::nullopt;
    // The box goes out without its margin, so that sampling can still tell the block from its
    // surroundings.
    return TextSampleWindow{
        box->x0,
        box->y0,
        box->x1,
        box->y1,
        scale,
        {static_cast<std::uint32_t>(px0), static_cast<std::uint32_t>(py0),
         static_cast<std::uint32_t>(px1 - px0), static_cast<std::uint32_t>(py1 - py0)}};
}

std::expected<std::optional<TextColourSample>, std::string> sample_text_colors(
    const cos::SharedBytes& bytes, std::shared_ptr<const std::string> password,
    std::uint64_t page_index, const PageGeometry& page, const cos::Rect& region) {
    const std::optional<TextSampleWindow> window = text_sample_window(page, region);
    if (!window || !bytes || bytes->empty()) return std::nullopt;
    try {
        return sample_rendered_block(bytes, std::move(password), page_index, *window);
    } catch (...) {
        return std::unexpected(render::panic_message(std::current_exception()));
    }
}

std::optional<TextColourSource> text_colour_source(const Session& session,
                                                   const DocumentEdit& edit) {
    const auto* text = std::get_if<edits::EditParagraphText>(&edit.kind);
    // Naming either colour rules out sampling altogether: an edit with only its ink set gets no
    // measured cover.
    if (!text || text->details.color || text->details.cover_color) return std::nullopt;
    const auto& pages = session.structure.inspected.pages;
    if (text->page >= pages.size()) return std::nullopt;
    const inspect::SummaryPage& shown = pages[text->page];
    // The inner braces fill PageGeometry by position: four box sides, shown width and height, then
    // rotation.
    return TextColourSource{drawn_bytes(session),
                            session.render_options.password,
                            {shown.box[0], shown.box[1], shown.box[2], shown.box[3], shown.size[0],
                             shown.size[1], shown.rotation},
                            held_text_regions(session, text->page)};
}

void add_sampled_text_colours(const TextColourSource& source, const cos::Document& before,
                              DocumentEdit& edit) {
    auto* text = std::get_if<edits::EditParagraphText>(&edit.kind);
    if (!text) return;
    SharedTextRegions regions = source.regions;
    if (!regions) {
        auto read = edit::read_text_regions(before, text->page);
        if (!read) return;
        regions = std::make_shared<const std::vector<edit::TextRegion>>(std::move(*read));
    }
    // The paragraph index comes from the edit, so it is checked against the regions actually
    // found.
    if (text->paragraph >= regions->size()) return;
    const edit::TextRegion& region = (*regions)[text->paragraph];
    // Text the content paints in a colour keeps that colour: the edit takes
    // it from the content. Only what a pattern paints, or invisible text over
    // a scan, has its look only in the pixels.
    if (!region.invisible && !region.pattern_fill) return;
    const auto sampled =
        sample_text_colors(source.bytes, source.password, text->page, source.page, region.bbox);
    // Colours are a nicety of the edit: without a sample it keeps its own.
    if (!sampled || !*sampled) return;
    text->details.color = (*sampled)->ink;
    text->details.cover_color = (*sampled)->background;
}

}  // namespace ts::engine

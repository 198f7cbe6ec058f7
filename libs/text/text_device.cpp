/*
 * Turns spans with replacement text into captured glyphs and works out the geometry that glyphs of
 * one linear transform share. begin_replacement_text opens a span; finish_replacement_span closes
 * it and asks merge_replacement_glyphs for one glyph covering those in span_glyphs_, falling back
 * to the glyphs themselves. finish closes a span still open before it hands captured_ over, while
 * restart throws everything away. Glyph vectors are reused within a thread: the constructor takes
 * the kept one, and keep_glyph_storage puts one back.
 */
#include "text/text_device.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "cos/object.hpp"
#include "text/float_order.hpp"
#include "text/glyph_corners.hpp"
#include "text/text_chars.hpp"
#include "text/text_debug.hpp"

namespace ts::text {

namespace {

using glyph_corners::all_finite;
using glyph_corners::bounds_of;
using glyph_corners::lanes_of;
using glyph_corners::set_geometry;
using glyph_corners::to_point;

// About 8.6 degrees: glyphs turned further apart than this do not share a line.
constexpr double kParallelCross = static_cast<double>(0.15f);

// Any value turns debugging on, even an empty one. The constructor stores the answer in debug_.
bool text_debug_enabled() { return std::getenv("TESSOLAN_TEXT_DEBUG") != nullptr; }

// Quarter turns from +x towards +y: 0 for +x, 1 for +y, 2 for -x, 3 for -y. A tie goes to the x
// axis, so (1, 1) gives 0.
std::uint64_t orientation_of(Vec2 d) {
    if (std::fabs(d.x) >= std::fabs(d.y)) return d.x < 0 ? 2 : 0;
    return d.y > 0 ? 1 : 3;
}

Vec2 unit_or_default(Vec2 d) {
    // Most text runs along an axis, where the sum is hypot's exact answer
    // at a fraction of its cost.
    const bool on_axis = d.x == 0 || d.y == 0;
    const double len = on_axis ? std::fabs(d.x) + std::fabs(d.y) : std::hypot(d.x, d.y);
    // A zero, infinite or NaN length gives no usable direction, so +x stands in and callers can
    // rely on a finite vector.
    if (!std::isfinite(len) || len <= 0) return {1, 0};
    return {d.x / len, d.y / len};
}

bool is_table_tag(std::string_view tag) {
    return tag == "TD" || tag == "TH" || tag == "TR" || tag == "THead" || tag == "TBody" ||
           tag == "TFoot" || tag == "Table";
}

}  // namespace

// The advance is in thousandths: 0.5 gives 500. A code beyond one byte, or a width that is zero,
// negative or not finite, gives 600.
double type3_advance(std::uint32_t code, float matrix_a_times_width) {
    if (code >= 256) return 600;
    const float a = matrix_a_times_width * 1000.0f;
    return std::isfinite(a) && a > 0 ? a : 600;
}

// Written so that a NaN width fails the comparison and gives 500.
double outline_advance_fallback(double outline_width) {
    return outline_width > 500 ? outline_width : 500;
}

// Measures all quads along and across the first glyph's direction and returns one glyph filling
// that box, turned the same way. Gives nothing for an empty span or one that does not lie on a
// single line.
std::optional<TextGlyph> merge_replacement_glyphs(const std::vector<TextGlyph>& glyphs,
                                                  std::string replacement_text) {
    if (glyphs.empty()) return std::nullopt;
    const Vec2 d = glyphs.front().direction;
    const auto along = [&](TextPoint p) { return d.x * p.x + d.y * p.y; };
    const auto across = [&](TextPoint p) { return d.x * p.y - d.y * p.x; };

    constexpr double inf = std::numeric_limits<double>::infinity();
    double along_min = inf, along_max = -inf, across_min = inf, across_max = -inf;
    for (const TextGlyph& g : glyphs) {
        for (const TextPoint& p : g.quad) {
            along_min = min_ignoring_nan(along_min, along(p));
            along_max = max_ignoring_nan(along_max, along(p));
            across_min = min_ignoring_nan(across_min, across(p));
            across_max = max_ignoring_nan(across_max, across(p));
        }
    }
    const TextGlyph& first = glyphs.front();
    // The height is signed: it is negative for mirrored text, and its sign later decides which
    // extreme becomes the bottom edge.
    const double h = across(first.quad[0]) - across(first.quad[3]);
    for (const TextGlyph& g : glyphs) {
        const Vec2 e = g.direction;
        const double dot = d.x * e.x + d.y * e.y;
        // The comparisons are negated so that NaN is refused too. The dot product refuses opposite
        // directions; the cross product of unit vectors is the sine of the angle between them.
        if (!(dot > 0) || !(std::fabs(d.x * e.y - d.y * e.x) <= kParallelCross))
            return std::nullopt;
    }
    if (across_max - across_min > 2 * std::fabs(h)) return std::nullopt;
    // NaN corners were skipped above, so if every corner was NaN the limits are still infinite and
    // the span is refused here.
    for (double v : {along_min, along_max, across_min, across_max})
        if (!std::isfinite(v)) return std::nullopt;

    const double b = h >= 0 ? across_max : across_min;
    const double t = h >= 0 ? across_min : across_max;
    const Vec2 n{-d.y, d.x};
    // Undoes `along` and `across`: since d has unit length, s steps along d and c steps along n
    // give the page position back.
    const auto point = [&](double s, double c) {
        return Vec2{s * d.x + c * n.x, s * d.y + c * n.y};
    };

    TextGlyph merged;
    merged.direction = first.direction;
    merged.orientation = first.orientation;
    merged.direction32 = first.direction32;
    merged.text = std::move(replacement_text);
    const glyph_corners::Corners corners{
        lanes_of(point(along_min, b)), lanes_of(point(along_max, b)), lanes_of(point(along_max, t)),
        lanes_of(point(along_min, t))};
    if (!all_finite(corners)) return std::nullopt;
    set_geometry(merged, corners, bounds_of(corners));
    return merged;
}

namespace {

constexpr std::size_t kKeptGlyphCapacity = std::size_t{1} << 16;

thread_local std::vector<TextGlyph> kept_glyphs;

}  // namespace

// Leaves an empty vector behind, so two devices alive on one thread never share storage; the
// second simply starts with none.
std::vector<TextGlyph> take_glyph_storage() { return std::exchange(kept_glyphs, {}); }

void keep_glyph_storage(std::vector<TextGlyph> glyphs) {
    // Only a larger vector replaces the kept one, and one beyond 65536 glyphs is freed so that a
    // huge page does not hold memory for the thread's life.
    if (glyphs.capacity() > kKeptGlyphCapacity || glyphs.capacity() <= kept_glyphs.capacity())
        return;
    glyphs.clear();
    kept_glyphs = std::move(glyphs);
}

// The flag reads the member exclusions_, because the parameter has been moved from by then;
// exclusions_ must therefore stay declared before it.
TextDevice::TextDevice(TextExclusions exclusions)
    : exclusions_(std::move(exclusions)),
      excludes_marked_content_(exclusions_.exclude_tables || exclusions_.exclude_code ||
                               exclusions_.exclude_image_text ||
                               !exclusions_.excluded_mcids.empty()),
      debug_(text_debug_enabled()) {
    captured_.glyphs = take_glyph_storage();
}

// The translation of glyph_transform is dropped, so one frame serves every glyph that differs only
// in position.
GlyphFrame glyph_frame(const Matrix& transform, const Matrix& glyph_transform, bool vertical) {
    GlyphFrame frame;
    frame.linear =
        concat({glyph_transform.a, glyph_transform.b, glyph_transform.c, glyph_transform.d, 0, 0},
               transform);
    frame.vertical = vertical;
    const Matrix& m = frame.linear;
    for (std::size_t k = 0; k < 2; ++k) {
        const double y = k == 0 ? -200 : 800;
        frame.rise[k] = {m.c * y, m.d * y};
        // The products with zero matter: an infinite or NaN m.a or m.b turns `start` into NaN,
        // where `rise` alone could stay finite.
        frame.start[k] = {m.a * 0 + frame.rise[k].x, m.b * 0 + frame.rise[k].y};
    }
    // Vertical text advances down the glyph's own y axis, horizontal text along its x axis.
    const Vec2 d = vertical ? Vec2{-m.c, -m.d} : Vec2{m.a, m.b};
    frame.orientation = orientation_of(d);
    frame.direction = unit_or_default(d);
    frame.direction32 = to_point(frame.direction);
    return frame;
}

void TextDevice::debug_no_unicode(bool type3, const Matrix& m) const {
    fmt::print(stderr, "NOUNICODE {} {}\n", type3 ? "t3" : "ol", format_debug_matrix(m));
}

void TextDevice::debug_glyph(bool type3, std::string_view text, const Matrix& transform,
                             const Matrix& glyph_transform) const {
    fmt::print(stderr, "{} {} transform={} glyph_transform={}\n", type3 ? "t3" : "ol",
               quote_debug_text(text), format_debug_matrix(transform),
               format_debug_matrix(glyph_transform));
}

bool TextDevice::excluded(std::string_view tag, std::optional<std::uint32_t> mcid) const {
    if (exclusions_.exclude_tables && is_table_tag(tag)) return true;
    if (exclusions_.exclude_code && tag == "Code") return true;
    if (exclusions_.exclude_image_text && tag == "Figure") return true;
    return mcid && !exclusions_.excluded_mcids.empty() &&
           exclusions_.excluded_mcids.contains(*mcid);
}

void TextDevice::begin_replacement_text(std::string_view bytes) {
    // The outermost replacement wins, and one inside excluded content is ignored. An empty text
    // still opens a span, since the optional then holds a value.
    if (replacement_text_ || exclusion_depth_) return;
    replacement_text_ = cos::decode_text_string(bytes);
    replacement_depth_ = depth_;
    span_glyphs_.clear();
}

void TextDevice::finish_replacement_span() {
    if (!replacement_text_) return;
    std::string text = std::move(*replacement_text_);
    // Cleared before any early return, so a second call, such as the one from finish, does
    // nothing.
    replacement_text_.reset();
    std::vector<TextGlyph> span = std::move(span_glyphs_);
    span_glyphs_.clear();

    // The replacement text speaks for the whole span, so once part of it is excluded neither the
    // text nor the remaining glyphs are captured; mixed_span records that some were dropped.
    if (span_saw_excluded_) {
        span_saw_excluded_ = false;
        if (!span.empty()) captured_.mixed_span = true;
        return;
    }
    auto merged = merge_replacement_glyphs(span, text);
    // Without a merged glyph the originals keep their own text and no replacement is recorded;
    // those holding only control characters are dropped.
    if (!merged) {
        for (TextGlyph& g : span)
            if (has_non_control_char(g.text)) captured_.glyphs.push_back(std::move(g));
        return;
    }
    TextReplacement record;
    for (const TextGlyph& g : span)
        if (has_non_control_char(g.text)) record.source_glyphs.push_back({g.text, g.bbox});
    // An empty or control-only replacement hides its glyphs: the record is still written, but no
    // glyph is added. The index must be read before push_back.
    if (has_non_control_char(text)) {
        record.included = true;
        record.glyph_index = captured_.glyphs.size();
        captured_.glyphs.push_back(std::move(*merged));
    }
    record.text = std::move(text);
    captured_.replacements.push_back(std::move(record));
}

// Drops an open span without capturing it and keeps the exclusions; clearing the vectors keeps
// their capacity for the next run.
void TextDevice::restart() noexcept {
    exclusion_depth_.reset();
    depth_ = 0;
    replacement_text_.reset();
    replacement_depth_ = 0;
    span_glyphs_.clear();
    span_saw_excluded_ = false;
    captured_.glyphs.clear();
    captured_.replacements.clear();
    captured_.mixed_span = false;
}

CapturedText TextDevice::finish() {
    // Must come before the move, or the glyphs of a span never closed would be lost.
    finish_replacement_span();
    return std::move(captured_);
}

}  // namespace ts::text

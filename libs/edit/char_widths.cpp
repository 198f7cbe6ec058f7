/*
 * Adds up the widths that characters take on the page once pending style changes are applied. For
 * each entry, measure_char_widths finds the paragraph, the font and the overriding range, works
 * out the text parameters and has text_advance measure the character. The result is then scaled
 * from text space to the page. Space advances are kept in a SpaceAdvanceCache, so each resource
 * name is worked out once per cache.
 */
#include "edit/char_widths.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/source_font.hpp"

namespace ts::edit {
namespace {

// The paragraph's range wins over the common format, and an empty result tells the caller to use
// the paragraph's own value. An override of 0 still counts as set.
template <class T>
std::optional<T> override_of(const TextStyleRange* range,
                             std::optional<T> TextStyleRange::*in_range, const TextFormat* format,
                             std::optional<T> TextFormat::*in_format) {
    if (range && (range->*in_range)) return range->*in_range;
    if (format && (format->*in_format)) return format->*in_format;
    return std::nullopt;
}

// Length of a horizontal text unit after both matrices: a scale of 2 followed by one of 3 gives 6.
// A collapsed or non-finite result falls back to the vertical scale.
double page_scale(const Paragraph& p) {
    const double x = p.text_matrix.a * p.ctm.a + p.text_matrix.b * p.ctm.c;
    const double y = p.text_matrix.a * p.ctm.b + p.text_matrix.b * p.ctm.d;
    const double length = std::hypot(x, y);
    return std::isfinite(length) && length > 1e-9 ? length : p.vertical_scale;
}

}  // namespace

double SpaceAdvanceCache::get(std::string_view resource_name, const fonts::PdfFont& font) {
    const std::string key(resource_name);
    // The name alone is the key, so one cache must serve only fonts from a single set of
    // resources.
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    const double advance = space_advance(*document_, *page_fonts_, font);
    advances_.emplace(key, advance);
    return advance;
}

double cached_space_advance(SpaceAdvanceCache& cache, std::string_view resource_name,
                            const fonts::PdfFont& font) {
    return cache.get(resource_name, font);
}

// An index past the end yields the fallback, which must then be set.
const Paragraph& paragraph_at(const CharWidthContext& context, std::uint64_t index) {
    return index < context.paragraphs.size() ? context.paragraphs[index] : *context.fallback;
}

const TextStyleRange* range_of(const CharWidthContext& context, std::uint64_t index) {
    if (!context.range_of_paragraph) return nullptr;
    const auto it = context.range_of_paragraph->find(index);
    return it == context.range_of_paragraph->end() ? nullptr : &it->second;
}

double measure_char_widths(std::span<const MeasureEntry> entries, const CharWidthContext& context) {
    double total = 0;
    for (const MeasureEntry& entry : entries) {
        const Paragraph& p = paragraph_at(context, entry.paragraph);
        const auto font = context.fonts->find(entry.font_resource);
        // A character without a loaded font adds no width.
        if (font == context.fonts->end() || !font->second) continue;
        const TextStyleRange* range = range_of(context, entry.paragraph);

        // Sizes and override spacings are divided by this scale: 12 at a scale of 2 becomes 6. The
        // floor prevents division by zero.
        const double scale = std::max(p.vertical_scale, 1e-6);
        const double size = std::max(override_of(range, &TextStyleRange::font_size, context.format,
                                                 &TextFormat::font_size)
                                         .value_or(p.font_size),
                                     0.1) /
                            scale;
        const auto spacing = override_of(range, &TextStyleRange::char_spacing, context.format,
                                         &TextFormat::char_spacing);
        // The paragraph's own spacing is used undivided, unlike an override.
        const double char_spacing = spacing ? *spacing / scale : p.style.char_spacing;
        const auto horizontal = override_of(range, &TextStyleRange::horizontal_scale,
                                            context.format, &TextFormat::horizontal_scale);
        // An override is a percentage, so 150 becomes 1.5, held between 0.1 and 10.
        const double factor_h =
            horizontal ? std::clamp(*horizontal / 100, 0.1, 10.0) : p.style.horizontal_scale;

        std::string text;
        base::append_utf8(text, entry.c);
        const double space =
            cached_space_advance(*context.spaces, entry.font_resource, *font->second);
        const double advance =
            text_advance(*font->second, text, {size, space, char_spacing, p.style.word_spacing});
        double factor = 1;
        if (context.width_factor) {
            if (auto it = context.width_factor->find(entry.paragraph);
                it != context.width_factor->end()) {
                factor = it->second;
            }
        }
        total += advance * factor_h * page_scale(p) * factor;
    }
    return total;
}

}  // namespace ts::edit

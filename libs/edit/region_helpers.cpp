/*
 * Measures and compares paragraphs that the caller has grouped into lines, and finds, loads and
 * tests fonts that are to write a given text. A line is a list of indexes into the paragraph span,
 * and an index past its end is skipped or makes the line invalid instead of being read. Fonts
 * travel as shared pointers, null standing for one that is absent or unusable. Loading fills a
 * FontTable by resource name, while the search by family looks only at what its table already
 * holds.
 */
#include "edit/region_helpers.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/source_font.hpp"
#include "edit/text_regions.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"

namespace ts::edit {

// Each line is measured without its line feed. Empty text still counts as one line, so `measure`
// runs at least once.
double max_line_width(double start, std::string_view text, const WidthOf& measure) {
    double widest = start;
    std::size_t begin = 0;
    while (true) {
        // A missing line feed gives npos, the largest value, which min turns into the end of the
        // text; that same value ends the loop.
        const std::size_t feed = std::min(text.find('\n', begin), text.size());
        const double width = measure(text.substr(begin, feed - begin));
        // A NaN in `widest` would survive std::max, because comparisons with it are false, so it
        // is replaced outright. A NaN width arriving later is ignored for the same reason.
        widest = std::isnan(widest) ? width : std::max(widest, width);
        if (feed == text.size()) return widest;
        begin = feed + 1;
    }
}

std::optional<std::size_t> last_baseline_change(std::span<const std::vector<std::size_t>> lines,
                                                std::span<const Paragraph> paragraphs) {
    // The first index alone stands for the line: if it is out of range the line is invalid, even
    // when later ones are good.
    auto first_valid = [&](const std::vector<std::size_t>& line) -> const Paragraph* {
        if (line.empty() || line.front() >= paragraphs.size()) return nullptr;
        return &paragraphs[line.front()];
    };
    // The test runs before the decrement, so three lines give k = 2 and then 1, and fewer than two
    // lines skip the body. This keeps k - 1 from wrapping.
    for (std::size_t k = lines.size(); k-- > 1;) {
        const Paragraph* a = first_valid(lines[k - 1]);
        const Paragraph* b = first_valid(lines[k]);
        // NaN differs from every number, so without the two checks an unknown baseline would count
        // as a change.
        if (a && b && baseline_offset(*a) != baseline_offset(*b) &&
            !std::isnan(baseline_offset(*a)) && !std::isnan(baseline_offset(*b))) {
            return k - 1;
        }
    }
    return std::nullopt;
}

bool lines_centred_on(std::span<const std::vector<std::size_t>> lines,
                      std::span<const Paragraph> paragraphs, double x, const Paragraph& reference) {
    for (const std::vector<std::size_t>& line : lines) {
        double x0 = INFINITY;
        double x1 = -INFINITY;
        bool any = false;
        for (std::size_t index : line) {
            if (index >= paragraphs.size()) continue;
            any = true;
            x0 = std::min(x0, paragraphs[index].bounds.x0);
            x1 = std::max(x1, paragraphs[index].bounds.x1);
        }
        // The negated comparison also rejects a NaN middle. A line without one valid index fails,
        // while an empty list of lines passes.
        if (!any || !(std::fabs((x0 + x1) / 2 - x) < reference.font_size)) return false;
    }
    return true;
}

// Sizes and colours are compared exactly, and an empty span gives false.
bool regions_differ_in_style(std::span<const Paragraph> paragraphs, const Paragraph& reference) {
    return std::ranges::any_of(paragraphs, [&](const Paragraph& p) {
        return p.font_resource != reference.font_resource || p.font_size != reference.font_size ||
               p.fill != reference.fill;
    });
}

SharedFont find_font_by_family(const FontTable& fonts, std::string_view family,
                               std::string_view text) {
    const std::string key = fonts::normalize_font_name(family);
    for (const auto& [name, font] : fonts) {
        // Null entries occur in such tables because loaded_font_for stores failed loads too.
        if (font && fonts::normalize_font_name(font->base_font) == key &&
            font_can_show_words(*font, text)) {
            return font;
        }
    }
    return nullptr;
}

SharedFont font_if_usable(SharedFont font, std::string_view text) {
    if (!font) return nullptr;
    for (char32_t c : base::code_points(text)) {
        // Line breaks are not drawn, so they need no glyph.
        if (c == U'\n' || c == U'\r') continue;
        std::string one;
        base::append_utf8(one, c);
        const auto bytes = fonts::encode_with_font(*font, one);
        const auto codes =
            bytes ? fonts::split_codes(*font, *bytes) : std::vector<fonts::CharCode>{};
        // Each character must give exactly one code, and that code must map back to it; this
        // catches an encoder that puts in a substitute. A failed encoding has zero codes and is
        // rejected here as well.
        if (codes.size() != 1 || !fonts::code_encodes_char(*font, codes[0].code, c)) return nullptr;
    }
    return font;
}

// The paragraphs' ops are indexes into `operations`, so both must come from the same content;
// indexes past the end are passed over.
bool comes_from_quote_op(std::span<const Paragraph> paragraphs,
                         std::span<const content::Operation> operations) {
    return std::ranges::any_of(paragraphs, [&](const Paragraph& p) {
        return std::ranges::any_of(p.ops, [&](std::size_t index) {
            return index < operations.size() &&
                   (operations[index].op == "'" || operations[index].op == "\"");
        });
    });
}

bool question_mark_introduced(std::string_view source, std::string_view encoded) {
    std::size_t s = 0;
    std::size_t e = 0;
    while (s < source.size() && e < encoded.size()) {
        const char32_t a = base::next_code_point(source, s);
        const char32_t b = base::next_code_point(encoded, e);
        if (b == U'?' && a != U'?') return true;
    }
    return false;
}

std::string text_or_copy(const std::optional<std::string>& outcome, std::string_view text) {
    return outcome ? *outcome : std::string(text);
}

SharedFont loaded_font_for(FontTable& cache, const cos::Document& document,
                           const cos::Dictionary& resources, std::string_view font_name) {
    // The key is the resource name alone, so a cache must serve a single resource dictionary. A
    // stored null is returned as it is, without another attempt.
    if (auto it = cache.find(font_name); it != cache.end()) return it->second;
    SharedFont font;
    const cos::Object* fonts_value = cos::dict_get(resources, "Font");
    const auto fonts = fonts_value ? cos::resolve_dict(document, *fonts_value) : std::nullopt;
    const cos::Object* value = fonts ? cos::dict_get(*fonts, font_name) : nullptr;
    if (auto dict = value ? font_entry_dict(document, *value) : std::nullopt) {
        font = std::make_shared<const fonts::PdfFont>(
            fonts::load_pdf_font_for_writing(document, *dict));
    }
    cache.emplace(std::string(font_name), font);
    return font;
}

void append_operations_except_tf(std::vector<content::Operation>& list,
                                 std::span<const content::Operation> operations,
                                 bool replacement_font) {
    for (const content::Operation& op : operations) {
        if (op.op == "Tf" && !replacement_font) continue;
        list.push_back(op);
    }
}

// Fewer than six operands are all copied; the bound keeps the end iterator inside the span.
std::vector<cos::Object> array_of_six_objects(std::span<const cos::Object> operands) {
    return {operands.begin(), operands.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min<std::size_t>(operands.size(), 6))};
}

}  // namespace ts::edit

/*
 * Writes headers and footers as one content layer per chosen page. add_header_footer first checks
 * the page list, texts, sizes and number ranges, then builds each layer with header_body, and only
 * then changes the document: it removes older layers if asked and places the new ones. Page and
 * Bates numbers follow the order of the page list, not the order of pages in the document.
 */
#include "edit/header_footer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/decoration_content.hpp"
#include "edit/decoration_pages.hpp"
#include "edit/layer_text.hpp"
#include "edit/page_layers.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// Used for settings out of range and also for positions that overflow while a layer is built.
constexpr std::string_view kInvalidSize = "invalid font size or margins";

// Beyond tab, printable ASCII and U+00A0 to U+00FF, a character needs a WinAnsi code from 128 to
// 159. The euro sign has code 128 and passes; a Greek alpha has none.
bool drawable_in_header(char32_t c) {
    if (c == U'\t' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return true;
    const auto code = fonts::win_ansi_code(c);
    return code && *code >= 128 && *code <= 159;
}

// Zero is allowed. Infinity would pass the comparison, so it needs the check for a finite value.
bool margin_ok(double v) { return std::isfinite(v) && v >= 0; }

// count is the number of pages in the whole document, not of those chosen.
struct PageNumbers {
    std::uint32_t page = 0;
    std::uint64_t count = 0;
    std::uint64_t bates = 0;
};

// Returns the text object followed by the underline rectangles. Every computed number goes through
// n, and the caller must ask n afterwards whether all were finite before using the result.
std::string header_body(const HeaderFooterSettings& s, double width, double height,
                        const PageNumbers& numbers, const DecorationDate& date, CheckedNumbers& n) {
    const double size = s.font_size;
    const std::string colour = fill_color_operator(s.color[0], s.color[1], s.color[2]);
    std::string body = fmt::format("BT\n/TSHelv {} Tf\n{}\n", n(size), colour);
    // Kept apart until after ET, because PDF does not allow path operators inside a text object.
    std::string underlines;
    for (std::size_t t = 0; t < s.texts.size(); ++t) {
        if (base::trim_white_space(s.texts[t]).empty()) continue;
        // Expanded before the lines are measured, as centred and right-aligned texts depend on the
        // final width.
        const std::string expanded =
            expand_placeholders(s.texts[t], numbers.page, numbers.count, numbers.bates, date);
        const std::vector<std::string_view> lines = split_layer_lines(expanded);
        // Index 5, for example, is the footer (5 is not below 3) in the right column (5 % 3 = 2).
        const bool header = t < 3;
        const std::size_t column = t % 3;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double w = helvetica_width_em(lines[i]) * size;
            const double x = column == 0   ? s.left_margin
                             : column == 1 ? (width - w) / 2
                                           : width - s.right_margin - w;
            const double line = static_cast<double>(i);
            const double below = static_cast<double>(lines.size() - 1 - i);
            // Headers grow down from the top margin, footers up, so that the last footer line
            // rests on the bottom margin. Two footer lines at size 10 with margin 36 get baselines
            // 48 and 36.
            const double y = header ? height - s.top_margin - 0.8 * size - line * 1.2 * size
                                    : below * 1.2 * size + s.bottom_margin;
            body += text_show_content(x, y, lines[i], n);
            if (s.underline) {
                // The thickness is 0.6 at size 10 but never below 0.4, which small sizes would
                // otherwise reach: size 5 gives 0.3.
                underlines += fmt::format("{} {} {} {} re f\n", n(x), n(y - 0.15 * size), n(w),
                                          n(std::max(0.06 * size, 0.4)));
            }
        }
    }
    body += "ET\n";
    if (!underlines.empty()) body += fmt::format("{}\n{}", colour, underlines);
    return body;
}

}  // namespace

std::optional<char32_t> first_undrawable_header_char(const HeaderFooterSettings& settings) {
    for (const std::string& text : settings.texts) {
        // Split first, so that line breaks are not reported as undrawable.
        for (std::string_view line : split_layer_lines(text)) {
            for (std::size_t pos = 0; pos < line.size();) {
                const char32_t c = base::next_code_point(line, pos);
                if (!drawable_in_header(c)) return c;
            }
        }
    }
    return std::nullopt;
}

EditResult<void> add_header_footer(cos::Document& document, std::span<const std::uint64_t> pages,
                                   const HeaderFooterSettings& settings, bool replace_existing,
                                   const DecorationDate& date) {
    const std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    // Must come before entries is indexed with these page numbers further down.
    if (auto checked = check_page_indices(entries.size(), pages); !checked) return checked;
    if (std::all_of(settings.texts.begin(), settings.texts.end(),
                    [](const std::string& t) { return base::trim_white_space(t).empty(); })) {
        return edit_failure("type the header or footer text first");
    }
    if (auto c = first_undrawable_header_char(settings)) {
        return edit_failure(undrawable_char_message(*c));
    }
    const bool size_ok =
        std::isfinite(settings.font_size) && settings.font_size > 0 && settings.font_size <= 200;
    if (!size_ok || !margin_ok(settings.top_margin) || !margin_ok(settings.bottom_margin) ||
        !margin_ok(settings.left_margin) || !margin_ok(settings.right_margin)) {
        return edit_failure(std::string(kInvalidSize));
    }
    // How far the last number lies above the first. An empty list is handled apart, as 0 − 1 would
    // wrap around.
    const std::uint64_t extra = pages.empty() ? 0 : pages.size() - 1;
    constexpr std::uint64_t kLastPageNumber = std::numeric_limits<std::uint32_t>::max();
    if (settings.start_page_number + extra > kLastPageNumber) {
        return edit_failure(fmt::format(
            "the header start number {} leaves no room for {} pages (page numbers stop at {})",
            settings.start_page_number, pages.size(), kLastPageNumber));
    }
    const std::uint64_t bates_start = bates_start_number(settings.texts).value_or(1);
    constexpr std::uint64_t kLastBates = std::numeric_limits<std::uint64_t>::max();
    // Subtracts instead of adding, since bates_start + extra could itself wrap in 64 bits. The
    // page number check above can add, its values being far smaller.
    if (bates_start > kLastBates - extra) {
        return edit_failure(fmt::format(
            "the Bates start number {} leaves no room for {} pages (Bates numbers stop at {})",
            bates_start, pages.size(), kLastBates));
    }

    // Built before any change: margins so large that a position overflows
    // are refused, never written.
    std::vector<std::string> layers;
    layers.reserve(pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const DisplayFrame frame = display_frame(document, entries[pages[k]]);
        // The cast loses nothing: the check above keeps the last page number within 32 bits.
        const PageNumbers numbers{static_cast<std::uint32_t>(settings.start_page_number + k),
                                  entries.size(), bates_start + k};
        CheckedNumbers checked;
        std::string layer =
            decoration_block_prefix(DecorationKind::HeaderFooter, "Header", frame.matrix);
        layer += header_body(settings, frame.width, frame.height, numbers, date, checked);
        layer += kDecorationBlockEnd;
        if (!checked.all_finite()) return edit_failure(std::string(kInvalidSize));
        layers.push_back(std::move(layer));
    }
    // Only now, with all layers built, may the old ones go; an earlier failure leaves the document
    // as it was.
    if (replace_existing) {
        if (auto removed = remove_page_decorations(document, pages, DecorationKind::HeaderFooter);
            !removed) {
            return std::unexpected(removed.error());
        }
    }
    LayerPlacement placement;
    placement.kind = DecorationKind::HeaderFooter;
    return place_decoration_layers(document, pages, std::move(layers), placement);
}

}  // namespace ts::edit

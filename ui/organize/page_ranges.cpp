/*
 * Turns typed page lists into page indexes and page sets back into text. Text counts pages from 1
 * and everything else from 0: the step down happens in the print grammar behind parse_page_number,
 * the step up in format_page_set. parse_page_ranges marks pages in a table of flags, so duplicates
 * merge and the result comes out sorted. The first wrong item ends it with an error and no partial
 * list.
 */
#include "ui/organize/page_ranges.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <variant>

#include "base/white_space.hpp"
#include "print/page_range.hpp"
#include "ui/settings/text_trim.hpp"

namespace ts::ui {

namespace {

// Counted in bytes, and a text of exactly this size still passes. The excerpt in a refusal is
// counted in characters, so the cut can't split one.
constexpr std::size_t kMaxTextBytes = 16384;
constexpr std::size_t kRefusedTextCharacters = 80;
// Pages a whole list may name, counting a range by its length.
constexpr std::uint64_t kPageBudget = 1'000'000;

print::PrintError not_a_page(std::string_view text) { return {print::NotAPage{std::string(text)}}; }

// One side of a piece; a side that is no number names the whole piece.
std::expected<std::uint64_t, print::PrintError> piece_number(std::string_view side,
                                                             std::string_view piece,
                                                             std::uint64_t page_count) {
    // Only the "no number" error is widened to the piece: "2-b" is reported whole, while "2-11" in
    // 10 pages keeps the error about 11.
    auto page = parse_page_number(side, page_count);
    if (!page && std::holds_alternative<print::NotAPage>(page.error().value))
        return std::unexpected(not_a_page(piece));
    return page;
}

}  // namespace

std::expected<std::uint64_t, print::PrintError> parse_page_number(std::string_view text,
                                                                  std::uint64_t page_count) {
    // The print grammar without labels reads a number exactly this way.
    return print::resolve_page_ref(text, page_count, {});
}

std::expected<std::vector<std::uint64_t>, print::PrintError> parse_page_ranges(
    std::string_view text, std::uint64_t page_count) {
    // Checked before trimming, so blanks count towards the limit.
    if (text.size() > kMaxTextBytes)
        return std::unexpected(not_a_page(first_characters(text, kRefusedTextCharacters)));
    text = base::trim_white_space(text);
    if (text.empty()) return std::vector<std::uint64_t>{};

    // One flag for each page of the document. The numbers that pass parsing are below page_count,
    // so the indexing stays in bounds.
    std::vector<bool> chosen(page_count);
    std::uint64_t budget = kPageBudget;
    std::size_t start = 0;
    // Runs one step past the text so that the end closes the last item as a separator would; the
    // size test must come first to keep text[at] in range. "1,,2" has an empty middle item, which
    // is an error.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != ',' && text[at] != ';') continue;
        const std::string_view item = base::trim_white_space(text.substr(start, at - start));
        start = at + 1;

        std::uint64_t first = 0;
        std::uint64_t last = 0;
        // Splits at the first dash. "1-2-3" leaves "2-3" on the right and "-3" leaves nothing on
        // the left; neither is a number.
        if (const std::size_t dash = item.find('-'); dash != std::string_view::npos) {
            const auto left = piece_number(item.substr(0, dash), item, page_count);
            if (!left) return std::unexpected(left.error());
            const auto right = piece_number(item.substr(dash + 1), item, page_count);
            if (!right) return std::unexpected(right.error());
            // A range may run backwards: "5-3" marks indexes 2 to 4.
            first = std::min(*left, *right);
            last = std::max(*left, *right);
        } else {
            const auto page = piece_number(item, item, page_count);
            if (!page) return std::unexpected(page.error());
            first = last = *page;
        }
        // Repeated pages are charged again, so the budget bounds the work and not the size of the
        // result. Testing before subtracting keeps the unsigned budget from wrapping.
        const std::uint64_t cost = last - first + 1;
        if (cost > budget) return std::unexpected(not_a_page(item));
        budget -= cost;
        for (std::uint64_t page = first; page <= last; ++page) chosen[page] = true;
    }

    std::vector<std::uint64_t> pages;
    for (std::uint64_t page = 0; page < page_count; ++page) {
        if (chosen[page]) pages.push_back(page);
    }
    return pages;
}

std::string format_page_set(const std::set<std::uint64_t>& pages) {
    std::string text;
    // The inner loop moves the iterator to the start of the next run, so the outer loop has no
    // step of its own. {0, 1, 2, 5} gives first 0 and last 2, written "1-3", then "6".
    for (auto it = pages.begin(); it != pages.end();) {
        const std::uint64_t first = *it;
        std::uint64_t last = first;
        while (++it != pages.end() && *it == last + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(first + 1);
        if (last != first) text += fmt::format("-{}", last + 1);
    }
    return text;
}

}  // namespace ts::ui

/*
 * Turns a typed page list into 0-based page indices. parse_print_page_range splits the text at
 * commas and semicolons, append_part works out the two ends of each part, and append_range writes
 * the pages between them, both ends included. Labels are tried before numbers at each stage, which
 * is why a part may have to be split at a dash other than its first. The first part that fails
 * ends the whole parse with its error. The subset and the reversal come last, on the finished
 * list.
 */
#include "print/page_range.hpp"

#include <algorithm>
#include <charconv>

#include "base/white_space.hpp"

namespace ts::print {

namespace {

// A list may repeat pages, so a short text can name billions of them; past
// this many the part that overflows is refused rather than allocated.
constexpr std::uint64_t kMaxListedPages = std::uint64_t{1} << 24;

// The comparison is exact, and when several pages share a label the first one wins. The position
// in the vector is taken as the page index, so the labels must be in page order.
std::optional<std::uint64_t> label_page(std::string_view text, const std::vector<std::string>& labels) {
    const auto found = std::find(labels.begin(), labels.end(), text);
    if (found == labels.end()) return std::nullopt;
    return static_cast<std::uint64_t>(found - labels.begin());
}

// Digits with one optional leading "+"; nothing else, and it must fit 64 bits.
std::optional<std::uint64_t> read_unsigned(std::string_view text) {
    // std::from_chars does not accept a leading plus, so it is removed here. Only one is removed:
    // "++3" still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error covers overflow and text that does not start with a digit. The end check covers
    // text after the digits: for "3.5" the conversion succeeds with 3 but stops at the dot.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split_parts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part, which has no separator after
    // it, is also stored. The length is tested first, so that step does not read the text. Empty
    // parts are kept here and skipped by the caller.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == ',' || text[at] == ';') {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// A start above the end counts down. Both loops test for the last page after storing it: a
// condition such as page >= end would never turn false when counting down to 0, because the
// unsigned value wraps.
void append_range(PageList& pages, std::uint64_t start, std::uint64_t end) {
    if (start <= end) {
        for (std::uint64_t page = start;; ++page) {
            pages.push_back(page);
            if (page == end) break;
        }
    } else {
        for (std::uint64_t page = start;; --page) {
            pages.push_back(page);
            if (page == end) break;
        }
    }
}

// Both ends are 0-based and included; start may be the larger one, which means descending order.
struct RangeEnds {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// An empty left side means the first page, an empty right side the last.
std::expected<RangeEnds, PrintError> resolve_range(std::string_view left, std::string_view right,
                                                   std::uint64_t page_count,
                                                   const std::vector<std::string>& labels) {
    RangeEnds ends;
    if (!left.empty()) {
        const auto start = resolve_page_ref(left, page_count, labels);
        if (!start) return std::unexpected(start.error());
        ends.start = *start;
    }
    if (right.empty()) {
        // The zero case only keeps the subtraction from wrapping. That value is not returned,
        // because the check below refuses a document without pages.
        ends.end = page_count == 0 ? 0 : page_count - 1;
    } else {
        const auto end = resolve_page_ref(right, page_count, labels);
        if (!end) return std::unexpected(end.error());
        ends.end = *end;
    }
    // Only open ends get here without pages: the first and last page they
    // name do not exist.
    if (page_count == 0) return std::unexpected(PrintError{PageOutOfRange{1, 0}});
    return ends;
}

// The dash requirement keeps label_aware_split away from plain labels, so "ii-2" is left to the
// ordinary split in append_part.
bool is_dashed_label(std::string_view text, const std::vector<std::string>& labels) {
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
        return label == text && label.find('-') != std::string::npos;
    });
}

// Labels such as "A-1" may end a range: try each dash from the left where one
// side is such a label, and take the first split whose both ends resolve.
std::optional<RangeEnds> label_aware_split(std::string_view part, std::uint64_t page_count,
                                           const std::vector<std::string>& labels) {
    // With labels "A-1" to "A-5", the text "A-1-A-3" is first cut into "A" and "1-A-3", and
    // neither is a label. The second dash gives "A-1" and "A-3", which are indices 0 and 2.
    for (std::size_t dash = part.find('-'); dash != std::string_view::npos; dash = part.find('-', dash + 1)) {
        const std::string_view left = base::trim_white_space(part.substr(0, dash));
        const std::string_view right = base::trim_white_space(part.substr(dash + 1));
        if (!is_dashed_label(left, labels) && !is_dashed_label(right, labels)) continue;
        if (right.empty() && page_count == 0) continue;
        // A split that does not resolve is dropped together with its error and the next dash is
        // tried. The error the user sees then comes from the ordinary split.
        if (const auto ends = resolve_range(left, right, page_count, labels)) return *ends;
    }
    return std::nullopt;
}

// Counts both ends, so indices 1 and 3 give 3 in either direction.
std::uint64_t range_size(const RangeEnds& ends) {
    return (ends.start <= ends.end ? ends.end - ends.start : ends.start - ends.end) + 1;
}

std::expected<void, PrintError> append_part(PageList& pages, std::string_view part, std::uint64_t page_count,
                                            const std::vector<std::string>& labels) {
    const auto append_checked = [&](const RangeEnds& ends) -> std::expected<void, PrintError> {
        // Subtracting from the limit avoids an overflow that adding to the size could cause. The
        // difference cannot wrap, since each listed range passes this check before it is added.
        // The check must come before append_range, which allocates the pages.
        if (range_size(ends) > kMaxListedPages - pages.size()) {
            return std::unexpected(PrintError{NotAPage{std::string(part)}});
        }
        append_range(pages, ends.start, ends.end);
        return {};
    };
    // Looked up before any split, so that a label such as "A-2" is one page and not a range from
    // "A" to "2".
    const std::optional<std::uint64_t> whole_label = label_page(part, labels);
    if (!labels.empty() && !whole_label) {
        if (const auto ends = label_aware_split(part, page_count, labels)) return append_checked(*ends);
    }
    const std::size_t dash = part.find('-');
    if (dash == std::string_view::npos) {
        const auto page = resolve_page_ref(part, page_count, labels);
        if (!page) return std::unexpected(page.error());
        return append_checked({*page, *page});
    }
    if (whole_label) return append_checked({*whole_label, *whole_label});
    // Cuts at the first dash only. Further dashes stay in the right side, so without labels
    // "1-2-3" fails with "2-3" as the text that is not a page.
    const auto ends = resolve_range(base::trim_white_space(part.substr(0, dash)),
                                    base::trim_white_space(part.substr(dash + 1)), page_count, labels);
    if (!ends) return std::unexpected(ends.error());
    return append_checked(*ends);
}

}  // namespace

std::expected<std::uint64_t, PrintError> resolve_page_ref(std::string_view text, std::uint64_t page_count,
                                                          const std::vector<std::string>& labels) {
    text = base::trim_white_space(text);
    if (const auto page = label_page(text, labels)) return *page;
    const std::optional<std::uint64_t> number = read_unsigned(text);
    if (!number) return std::unexpected(PrintError{NotAPage{std::string(text)}});
    // The lower bound also protects the subtraction below from wrapping at 0. With no pages, any
    // number is out of range.
    if (*number < 1 || *number > page_count) {
        return std::unexpected(PrintError{PageOutOfRange{*number, page_count}});
    }
    return *number - 1;
}

std::expected<PageList, PrintError> apply_page_subset(PageList pages, PageSubset subset, bool reverse) {
    if (subset != PageSubset::All) {
        // Positions count from 1, so Odd keeps indices 0, 2, 4, ...
        const std::size_t first = subset == PageSubset::Odd ? 0 : 1;
        PageList kept;
        for (std::size_t at = first; at < pages.size(); at += 2) kept.push_back(pages[at]);
        pages = std::move(kept);
    }
    // The order matters: the odd positions of pages 1 to 4, reversed, are 3, 1, while reversing
    // first would give 4, 2.
    if (reverse) std::reverse(pages.begin(), pages.end());
    // The one place that reports an empty list, whether the document has no pages, the text held
    // only separators or the subset kept nothing.
    if (pages.empty()) return std::unexpected(PrintError{NoPages{}});
    return pages;
}

std::expected<PageList, PrintError> parse_print_page_range(std::optional<std::string_view> text,
                                                           std::uint64_t page_count,
                                                           const std::vector<std::string>& labels,
                                                           PageSubset subset, bool reverse) {
    PageList pages;
    const std::string_view trimmed = text ? base::trim_white_space(*text) : std::string_view{};
    if (trimmed.empty()) {
        // The guard keeps page_count - 1 from wrapping. The limit on listed pages does not apply
        // to this branch.
        if (page_count > 0) append_range(pages, 0, page_count - 1);
    } else {
        for (const std::string_view raw : split_parts(trimmed)) {
            const std::string_view part = base::trim_white_space(raw);
            // Lets doubled or trailing separators pass, as in "1,,2,".
            if (part.empty()) continue;
            if (auto appended = append_part(pages, part, page_count, labels); !appended) {
                return std::unexpected(appended.error());
            }
        }
    }
    return apply_page_subset(std::move(pages), subset, reverse);
}

}  // namespace ts::print

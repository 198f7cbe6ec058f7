#include "cos/header_scan.hpp"

#include <algorithm>

#include "cos/parser.hpp"
#include "cos/xref_table.hpp"

namespace ts::cos {

namespace {

bool is_version_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// The bytes the fallback search accepts before a header.
bool is_separator(std::uint8_t b) {
    return b == 0 || b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' ';
}

}  // namespace

std::size_t HeaderScanner::skip_whitespace(std::size_t p) {
    const std::size_t start = p;
    const std::size_t n = bytes_.size();
    while (p < n) {
        std::uint8_t b = bytes_[p];
        if (is_pdf_whitespace(b)) {
            ++p;
        } else if (b == '%') {
            // A comment here ends at the same line end as the stretch skipped
            // last time, and everything after it up to that stretch's end is
            // skipped likewise.
            if (p >= skipped_from_ && p < skipped_to_) {
                p = skipped_to_;
                break;
            }
            while (p < n && bytes_[p] != '\r' && bytes_[p] != '\n') ++p;
        } else {
            break;
        }
    }
    if (p > start) {
        skipped_from_ = start;
        skipped_to_ = p;
    }
    return p;
}

std::string_view HeaderScanner::token_at(std::size_t& p) const {
    const std::size_t start = p;
    while (p < bytes_.size() && is_pdf_regular(bytes_[p])) ++p;
    return {reinterpret_cast<const char*>(bytes_.data()) + start, p - start};
}

std::optional<HeaderScanner::Match> HeaderScanner::match_at(std::size_t p) {
    Match match;
    match.number = token_at(p);
    p = skip_whitespace(p);
    match.generation = token_at(p);
    p = skip_whitespace(p);
    constexpr std::string_view kObj = "obj";
    if (bytes_.size() - p < kObj.size() ||
        !std::equal(kObj.begin(), kObj.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(p))) {
        return std::nullopt;
    }
    p += kObj.size();
    if (p < bytes_.size() && is_pdf_regular(bytes_[p])) return std::nullopt;
    match.end = p;
    return match;
}

std::span<const std::uint64_t> ObjectHeaderIndex::offsets_of(std::span<const std::uint8_t> file,
                                                             std::uint32_t number) {
    built_.run([&] { build(file); });
    auto [first, last] = std::equal_range(numbers_.begin(), numbers_.end(), number);
    return std::span<const std::uint64_t>(offsets_).subspan(
        static_cast<std::size_t>(first - numbers_.begin()), static_cast<std::size_t>(last - first));
}

bool ObjectHeaderIndex::known_unreadable(std::uint32_t number) const {
    std::lock_guard lock(unreadable_mutex_);
    return unreadable_.contains(number);
}

void ObjectHeaderIndex::mark_unreadable(std::uint32_t number) {
    std::lock_guard lock(unreadable_mutex_);
    unreadable_.insert(number);
}

void ObjectHeaderIndex::set_repaired_headers(std::vector<std::uint64_t> offsets) {
    repaired_headers_ = std::move(offsets);
}

std::size_t ObjectHeaderIndex::value_end_at(std::uint64_t offset) const {
    auto next = std::upper_bound(repaired_headers_.begin(), repaired_headers_.end(), offset);
    return next != repaired_headers_.end() ? static_cast<std::size_t>(*next)
                                           : ParseBounds{}.value_end;
}

ParseBounds ObjectHeaderIndex::bounds_at(std::uint64_t offset) {
    ParseBounds bounds;
    bounds.value_end = value_end_at(offset);
    bounds.find_endstream = [this](std::span<const std::uint8_t> bytes, std::size_t start) {
        return endstream_at_or_after(bytes, start);
    };
    bounds.find_endobj = [this](std::span<const std::uint8_t> bytes, std::size_t start) {
        return endobj_at_or_after(bytes, start);
    };
    return bounds;
}

namespace {

// The first keyword at or after `start` from an index of all of them in the
// file, built once by `gate`.
std::optional<std::size_t> keyword_at_or_after(OnceGate& gate, std::vector<std::uint64_t>& index,
                                               std::string_view keyword,
                                               std::span<const std::uint8_t> file,
                                               std::size_t start) {
    gate.run([&] {
        const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
        for (std::size_t at = text.find(keyword); at != std::string_view::npos;
             at = text.find(keyword, at + keyword.size())) {
            index.push_back(at);
        }
    });
    auto found = std::lower_bound(index.begin(), index.end(), start);
    if (found == index.end()) return std::nullopt;
    return static_cast<std::size_t>(*found);
}

}  // namespace

std::optional<std::size_t> ObjectHeaderIndex::endstream_at_or_after(
    std::span<const std::uint8_t> file, std::size_t start) {
    return keyword_at_or_after(endstreams_built_, endstreams_, "endstream", file, start);
}

std::optional<std::size_t> ObjectHeaderIndex::endobj_at_or_after(std::span<const std::uint8_t> file,
                                                                 std::size_t start) {
    return keyword_at_or_after(endobjs_built_, endobjs_, "endobj", file, start);
}

// Without the lock while no failure was ever recorded: a reader that sees
// the flag clear runs as if before a mark still under way, and a parse
// that failed fails again (a pure function of the file), so its verdict is
// the same either way. A reader that sees it set (acquire, pairing with
// the release below) takes the lock, which orders it after the insertion.
bool ObjectHeaderIndex::known_failure(std::uint64_t offset) const {
    if (!any_failure_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(unreadable_mutex_);
    return failures_.contains(offset);
}

void ObjectHeaderIndex::mark_failure(std::uint64_t offset) {
    std::lock_guard lock(unreadable_mutex_);
    any_failure_.store(true, std::memory_order_release);
    failures_.insert(offset);
}

void ObjectHeaderIndex::build(std::span<const std::uint8_t> file) {
    HeaderScanner scanner(file);
    std::vector<std::pair<std::uint32_t, std::uint64_t>> found;
    const std::size_t n = file.size();
    std::size_t p = 0;
    while (p < n) {
        if (!is_version_digit(file[p]) || (p > 0 && !is_separator(file[p - 1]))) {
            ++p;
            continue;
        }
        std::size_t digits_end = p;
        while (digits_end < n && is_version_digit(file[digits_end])) ++digits_end;
        // The number in its plain decimal form, then exactly one space.
        bool plain = digits_end - p == 1 || file[p] != '0';
        if (plain && digits_end < n && file[digits_end] == ' ') {
            auto match = scanner.match_at(p);
            auto number = parse_unsigned_decimal(
                std::string_view(reinterpret_cast<const char*>(file.data()) + p, digits_end - p),
                4294967295u);
            if (match && number && parse_unsigned_decimal(match->generation, UINT64_MAX)) {
                found.emplace_back(static_cast<std::uint32_t>(*number), p);
            }
        }
        p = digits_end;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    numbers_.reserve(found.size());
    offsets_.reserve(found.size());
    for (const auto& [number, offset] : found) {
        numbers_.push_back(number);
        offsets_.push_back(offset);
    }
}

}  // namespace ts::cos

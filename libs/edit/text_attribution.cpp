/*
 * Carries paragraph ownership from a region's old text over to its edited text by comparing the
 * two. attribute_edited_text cuts both into word tokens, gives each old character an owning
 * paragraph and asks edit_script for a shortest run of token steps. Kept tokens copy their old
 * owners, while the changes between them go through owners_for_changed_span, which compares again
 * character by character. Both append to one owners list in the order of the new text, and that
 * list is finally merged into byte ranges.
 */
#include "edit/text_attribution.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::edit {
namespace {

// Either text this long or longer is attributed as a whole.
constexpr std::size_t kAttributionTextLimit = 4'000'001;
// Bounds the work on very different texts: edit_script stores a copy of its row per round, at 64
// steps at most 65 rows of 131 entries. Beyond that the whole text counts as one changed span.
constexpr std::size_t kMaxEditSteps = 64;

enum class Step : std::uint8_t { Keep, Delete, Insert };

struct Tokens {
    std::span<const char32_t> chars;
    std::vector<CharRange> ranges;
    std::span<const char32_t> at(std::size_t i) const {
        return chars.subspan(ranges[i].start, ranges[i].end - ranges[i].start);
    }
};

// Trailing white space counts, so "end" and "end " are different tokens.
bool same_token(const Tokens& a, std::size_t i, const Tokens& b, std::size_t j) {
    return std::ranges::equal(a.at(i), b.at(j));
}

// Myers' shortest edit script over tokens, at most `limit` steps; none when
// the texts differ by more.
std::optional<std::vector<Step>> edit_script(const Tokens& a, const Tokens& b, std::size_t limit) {
    const auto n = static_cast<std::ptrdiff_t>(a.ranges.size());
    const auto m = static_cast<std::ptrdiff_t>(b.ranges.size());
    const auto max_d = static_cast<std::ptrdiff_t>(limit);
    const std::ptrdiff_t offset = max_d + 1;
    // Diagonals run from -max_d - 1 to max_d + 1, one more each way than the loop visits, so k - 1
    // and k + 1 need no bounds check. The zeros let round 0 start at x = v[1] = 0.
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max_d + 3), 0);
    std::vector<std::vector<std::ptrdiff_t>> trace;
    auto at = [&](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return row[static_cast<std::size_t>(k + offset)];
    };
    std::optional<std::ptrdiff_t> found;
    for (std::ptrdiff_t d = 0; d <= max_d && !found; ++d) {
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            // v[k] is the furthest old token reached on diagonal k = x - y. Moving down from k + 1
            // inserts a new token, moving right from k - 1 deletes an old one; a tie deletes.
            // Since k steps by 2, both neighbours still hold the previous round's values and one
            // row can be updated in place.
            std::ptrdiff_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1)))
                                   ? at(v, k + 1)
                                   : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m &&
                   same_token(a, static_cast<std::size_t>(x), b, static_cast<std::size_t>(y))) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.push_back(v);
    }
    if (!found) return std::nullopt;
    std::vector<Step> reversed;
    std::ptrdiff_t x = n;
    std::ptrdiff_t y = m;
    for (std::ptrdiff_t d = *found; d > 0; --d) {
        // Repeats the forward choice from the row that round d started with; a different tie rule
        // here would follow a path that was not taken.
        std::vector<std::ptrdiff_t>& previous = trace[static_cast<std::size_t>(d - 1)];
        const std::ptrdiff_t k = x - y;
        const bool down = k == -d || (k != d && at(previous, k - 1) < at(previous, k + 1));
        const std::ptrdiff_t previous_k = down ? k + 1 : k - 1;
        const std::ptrdiff_t previous_x = at(previous, previous_k);
        const std::ptrdiff_t previous_y = previous_x - previous_k;
        const std::ptrdiff_t start_x = down ? previous_x : previous_x + 1;
        // Undoes the run of equal tokens first, since it came after the move in the forward pass.
        for (; x > start_x; --x, --y) reversed.push_back(Step::Keep);
        reversed.push_back(down ? Step::Insert : Step::Delete);
        x = previous_x;
        y = previous_y;
    }
    for (; x > 0; --x) reversed.push_back(Step::Keep);
    std::ranges::reverse(reversed);
    return reversed;
}

// The paragraph of each old character: the first piece ending past its byte
// offset, so inserted line feeds and spaces go to the piece after them.
std::vector<std::size_t> old_owners_of(const TextRegion& region) {
    std::vector<std::size_t> owners;
    // Moves forward together with the text, which relies on pieces sorted by their end. With
    // pieces [0, 11) and [12, 21), the space at byte 11 goes to the second.
    std::size_t piece = 0;
    std::size_t pos = 0;
    const std::string_view text = region.text;
    while (pos < text.size()) {
        const std::size_t at = pos;
        base::next_code_point(text, pos);
        while (piece < region.pieces.size() && region.pieces[piece].end <= at) ++piece;
        if (region.pieces.empty()) {
            owners.push_back(0);
        } else {
            owners.push_back(region.pieces[std::min(piece, region.pieces.size() - 1)].paragraph);
        }
    }
    return owners;
}

}  // namespace

std::vector<CharRange> split_words(std::span<const char32_t> chars) {
    std::vector<CharRange> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
        if (base::is_white_space(chars[i]) && !base::is_white_space(chars[i + 1])) {
            tokens.push_back({start, i + 1});
            start = i + 1;
        }
    }
    if (start < chars.size()) tokens.push_back({start, chars.size()});
    return tokens;
}

void owners_for_changed_span(std::span<const std::size_t> old_owners, std::size_t offset,
                             std::span<const char32_t> old_span, std::span<const char32_t> new_span,
                             std::vector<std::size_t>& owners) {
    const std::size_t shorter = std::min(old_span.size(), new_span.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old_span[prefix] == new_span[prefix]) ++prefix;
    std::size_t suffix = 0;
    if (prefix < shorter) {
        // Counting the prefix in keeps the two from overlapping when letters repeat: "aab" to "ab"
        // gives prefix 1 and suffix 1, not 2.
        while (prefix + suffix < shorter &&
               old_span[old_span.size() - 1 - suffix] == new_span[new_span.size() - 1 - suffix]) {
            ++suffix;
        }
    }
    const std::size_t changed_end = new_span.size() - suffix;
    auto owner_at = [&](std::size_t index) -> std::optional<std::size_t> {
        if (index < old_owners.size()) return old_owners[index];
        return std::nullopt;
    };
    std::optional<std::size_t> filler;
    // At the very start of the text no character precedes the change, so the one at the change
    // lends its owner; with no old text at all the filler is 0.
    if (offset + prefix >= 1) filler = owner_at(offset + prefix - 1);
    if (!filler) filler = owner_at(offset + prefix);
    const std::size_t fill = filler.value_or(0);
    for (std::size_t k = 0; k < new_span.size(); ++k) {
        std::optional<std::size_t> owner;
        if (k < prefix) {
            owner = owner_at(offset + k);
        } else if (k >= changed_end && suffix > 0) {
            // Counts from the end, as the lengths may differ: at offset 0 with 6 old and 7 new
            // characters, new index 5 maps to old index 6 - 2 = 4.
            owner = owner_at(offset + old_span.size() - (new_span.size() - k));
        }
        owners.push_back(owner.value_or(fill));
    }
}

std::vector<AttributedRange> attribute_edited_text(const TextRegion& region,
                                                   std::string_view new_text) {
    if (new_text.empty()) return {};
    if (region.text.size() >= kAttributionTextLimit || new_text.size() >= kAttributionTextLimit) {
        return {{0, new_text.size(), region.paragraphs.empty() ? 0 : region.paragraphs.front()}};
    }
    const std::vector<char32_t> old_chars = base::code_points(region.text);
    std::vector<char32_t> new_chars;
    std::vector<std::size_t> new_offsets;
    for (std::size_t pos = 0; pos < new_text.size();) {
        new_offsets.push_back(pos);
        new_chars.push_back(base::next_code_point(new_text, pos));
    }
    new_offsets.push_back(new_text.size());
    const std::vector<std::size_t> old_owners = old_owners_of(region);

    const Tokens old_tokens{old_chars, split_words(old_chars)};
    const Tokens new_tokens{new_chars, split_words(new_chars)};
    const std::size_t limit =
        std::min(kMaxEditSteps, old_tokens.ranges.size() + new_tokens.ranges.size());
    std::vector<std::size_t> owners;
    owners.reserve(new_chars.size());
    const std::span<const char32_t> old_all(old_chars);
    const std::span<const char32_t> new_all(new_chars);
    if (const auto script = edit_script(old_tokens, new_tokens, limit)) {
        std::size_t old_token = 0, new_token = 0;
        std::size_t span_old = 0, span_old_end = 0, span_new = 0, span_new_end = 0;
        // Hands the pending deletes and inserts over as one changed span; with nothing pending
        // both spans are empty and nothing is appended. It must run before a kept token's owners
        // are pushed, since owners match new characters by position.
        auto settle = [&] {
            owners_for_changed_span(old_owners, span_old,
                                    old_all.subspan(span_old, span_old_end - span_old),
                                    new_all.subspan(span_new, span_new_end - span_new), owners);
        };
        for (Step step : *script) {
            if (step == Step::Delete) {
                span_old_end = old_tokens.ranges[old_token++].end;
            } else if (step == Step::Insert) {
                span_new_end = new_tokens.ranges[new_token++].end;
            } else {
                settle();
                const CharRange kept_old = old_tokens.ranges[old_token++];
                const CharRange kept_new = new_tokens.ranges[new_token++];
                // Owners are copied per character, because the space that ends a token may belong
                // to the next paragraph.
                for (std::size_t i = kept_old.start; i < kept_old.end; ++i) {
                    owners.push_back(i < old_owners.size() ? old_owners[i] : 0);
                }
                span_old = span_old_end = kept_old.end;
                span_new = span_new_end = kept_new.end;
            }
        }
        // Covers changes after the last kept token. Typing " more" after a final "end" replaces
        // the token "end" by "end " and "more", and the character comparison still keeps the
        // owners of "end".
        settle();
    } else {
        owners_for_changed_span(old_owners, 0, old_all, new_all, owners);
    }

    const std::size_t first_owner = old_owners.empty() ? 0 : old_owners.front();
    std::vector<AttributedRange> ranges;
    for (std::size_t i = 0; i < new_chars.size(); ++i) {
        const std::size_t owner = i < owners.size() ? owners[i] : first_owner;
        if (!ranges.empty() && ranges.back().paragraph == owner) {
            ranges.back().end = new_offsets[i + 1];
        } else {
            ranges.push_back({new_offsets[i], new_offsets[i + 1], owner});
        }
    }
    return ranges;
}

}  // namespace ts::edit

#include "text/line_order.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

#include "text/float_order.hpp"
#include "text/key_sort.hpp"
#include "text/line_bidi.hpp"
#include "text/text_chars.hpp"

namespace ts::text {

namespace {

// Overlap tests between glyphs of different ranges stop after this many
// comparisons per glyph; the line then counts as one tangle of ranges.
constexpr std::size_t kOverlapBudgetPerGlyph = 16;

float height_of(const FrameBox& b) { return box_height(b.y0, b.y1); }
float width_of(const FrameBox& b) { return b.x1 - b.x0; }

// A word that orders by x0 (total order), ties by glyph index g: x0's key
// << 32 | g, as a page holds far fewer than 2^32 glyphs.
std::uint64_t position_word(float x0, std::size_t g) {
    return unsigned_order_key(x0) << 32 | (g & 0xffffffffu);
}

// The words of the glyphs of `r`, appended to `words` and sorted.
void append_sorted_by_x0(std::span<const LineGlyph> glyphs, GlyphRange r,
                         std::vector<std::uint64_t>& words) {
    const std::size_t begin = words.size();
    for (std::size_t g = r.first; g < r.last; ++g)
        words.push_back(position_word(glyphs[g].box.x0, g));
    sort_position_words(std::span(words).subspan(begin));
}

std::size_t glyph_of(std::uint64_t word) { return word & 0xffffffffu; }

// The root of x's set among pieces whose parents are `parent`.
std::size_t find_set(std::vector<std::size_t>& parent, std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
}

// A tangle: each range left to right, the ranges by their left ends, and a
// forced space where a range starts well inside the ones before it; its
// glyphs go onto `buffers.pool`.
TangleItem tangle_item(std::span<const LineGlyph> glyphs, std::span<const GlyphRange> ranges,
                       float line_height, LineOrderBuffers& buffers) {
    std::vector<TangledPiece>& sorted = buffers.tangled;
    std::vector<std::uint64_t>& words = buffers.tangle_words;
    std::vector<PlacedGlyph>& pool = buffers.pool;
    sorted.clear();
    words.clear();
    for (const GlyphRange& r : ranges) {
        const std::size_t begin = words.size();
        append_sorted_by_x0(glyphs, r, words);
        const FrameBox& front = glyphs[glyph_of(words[begin])].box;
        TangledPiece s{begin, words.size(), front.x0, front.x1, r.first};
        for (std::size_t k = begin; k < s.end; ++k) {
            const FrameBox& b = glyphs[glyph_of(words[k])].box;
            s.min_x0 = min_f(s.min_x0, b.x0);
            s.max_x1 = max_f(s.max_x1, b.x1);
        }
        sorted.push_back(s);
    }
    std::sort(sorted.begin(), sorted.end(), [](const TangledPiece& a, const TangledPiece& b) {
        const auto ka = total_order_key(a.min_x0), kb = total_order_key(b.min_x0);
        return ka != kb ? ka < kb : a.first < b.first;
    });
    const std::size_t begin = pool.size();
    float key = sorted.front().min_x0;
    std::size_t tie = sorted.front().first;
    float right = -std::numeric_limits<float>::infinity();
    for (const TangledPiece& s : sorted) {
        const bool starts_inside = s.min_x0 < right - 0.5f * line_height;
        for (std::size_t k = s.begin; k < s.end; ++k)
            pool.push_back({glyph_of(words[k]), k == s.begin && starts_inside});
        right = max_f(right, s.max_x1);
        key = min_f(key, s.min_x0);
        tie = std::min(tie, s.first);
    }
    return {position_word(key, tie), begin, pool.size()};
}

// Writes the solid glyphs in order into `buffers.solid_placed`;
// `glyph_count`: how many the ranges `solid` hold.
void order_solid_ranges(std::span<const LineGlyph> glyphs, const std::vector<GlyphRange>& solid,
                        std::size_t glyph_count, float line_height, LineOrderBuffers& buffers) {
    std::vector<PlacedGlyph>& out = buffers.solid_placed;
    out.clear();
    if (solid.size() <= 1) {
        if (solid.empty()) return;
        buffers.keys.clear();
        append_sorted_by_x0(glyphs, solid.front(), buffers.keys);
        for (std::uint64_t word : buffers.keys) out.push_back({glyph_of(word), false});
        return;
    }

    // Sorted by x0, ties by glyph index (the ranges do not overlap), in one
    // sort of words in place: the index goes below x0's key, as a page holds
    // far fewer than 2^32 glyphs, and each glyph's piece is looked up by its
    // index where it is asked for, rather than listed beside the words. The
    // lists are the buffers' and sized once: grown glyph by glyph, or made
    // afresh for each line, they cost more than the sort.
    if (buffers.piece_slots < glyphs.size()) {
        buffers.piece_of = std::make_unique_for_overwrite<std::uint32_t[]>(glyphs.size());
        buffers.piece_slots = glyphs.size();
    }
    std::uint32_t* const piece_of = buffers.piece_of.get();
    std::vector<std::uint64_t>& keys = buffers.keys;
    keys.resize(glyph_count);
    std::uint64_t* key = keys.data();
    for (std::size_t r = 0; r < solid.size(); ++r) {
        for (std::size_t g = solid[r].first; g < solid[r].last; ++g) {
            piece_of[g] = static_cast<std::uint32_t>(r);
            *key++ = position_word(glyphs[g].box.x0, g);
        }
    }
    std::sort(keys.begin(), keys.end());
    const auto glyph_at = [&](std::size_t k) { return glyph_of(keys[k]); };
    const auto piece_at = [&](std::size_t k) { return piece_of[glyph_of(keys[k])]; };

    const std::size_t n = solid.size();
    std::vector<std::size_t>& parent = buffers.piece_sets;
    parent.resize(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    bool any_union = false;
    bool budget_spent = false;
    std::size_t budget = kOverlapBudgetPerGlyph * glyph_count;
    for (std::size_t i = 0; i < glyph_count && !budget_spent; ++i) {
        const FrameBox& bi = glyphs[glyph_at(i)].box;
        for (std::size_t j = i + 1; j < glyph_count; ++j) {
            const FrameBox& bj = glyphs[glyph_at(j)].box;
            if (!(bj.x0 < bi.x1)) break;
            if (budget == 0) {
                budget_spent = true;
                break;
            }
            --budget;
            const std::size_t ri = find_set(parent, piece_at(i));
            const std::size_t rj = find_set(parent, piece_at(j));
            if (ri == rj) continue;
            if (min_f(bi.x1, bj.x1) - bj.x0 > 0.25f * min_f(height_of(bi), height_of(bj))) {
                parent[ri] = rj;
                any_union = true;
            }
        }
    }
    if (budget_spent) {
        std::fill(parent.begin(), parent.end(), std::size_t{0});
    } else if (!any_union) {
        out.reserve(glyph_count);
        for (std::size_t k = 0; k < glyph_count; ++k) out.push_back({glyph_at(k), false});
        return;
    }

    // The ranges by cluster (the set's root), each cluster's in range order,
    // in one list: a counting sort by root.
    std::vector<std::size_t>& root = buffers.set_of;
    std::vector<std::size_t>& start = buffers.set_starts;
    root.resize(n);
    start.assign(n + 1, 0);
    for (std::size_t r = 0; r < n; ++r) ++start[(root[r] = find_set(parent, r)) + 1];
    for (std::size_t c = 0; c < n; ++c) start[c + 1] += start[c];
    std::vector<GlyphRange>& members = buffers.pieces_by_set;
    members.resize(n);
    {
        std::vector<std::size_t>& fill = buffers.set_fill;
        fill.assign(start.begin(), start.end() - 1);
        for (std::size_t r = 0; r < n; ++r) members[fill[root[r]]++] = solid[r];
    }
    // Only the tangles are placed apart: the glyphs of the other clusters
    // are placed by the words they were sorted by already, and the tangles
    // are merged in among them. No two places tie, so this is the order of
    // all of them sorted by place.
    const auto cluster_size = [&](std::size_t c) { return start[c + 1] - start[c]; };
    std::vector<PlacedGlyph>& pool = buffers.pool;
    std::vector<TangleItem>& tangles = buffers.tangles;
    pool.clear();
    tangles.clear();
    for (std::size_t c = 0; c < n; ++c) {
        if (cluster_size(c) > 1)
            tangles.push_back(tangle_item(glyphs,
                                          std::span(members.data() + start[c], cluster_size(c)),
                                          line_height, buffers));
    }
    std::sort(tangles.begin(), tangles.end(),
              [](const TangleItem& a, const TangleItem& b) { return a.place < b.place; });
    out.reserve(glyph_count);
    std::size_t next_tangle = 0;
    const auto place_next_tangle = [&] {
        const TangleItem& tangle = tangles[next_tangle++];
        out.insert(out.end(), pool.begin() + static_cast<std::ptrdiff_t>(tangle.begin),
                   pool.begin() + static_cast<std::ptrdiff_t>(tangle.end));
    };
    for (std::size_t k = 0; k < glyph_count; ++k) {
        if (cluster_size(root[piece_at(k)]) > 1) continue;
        while (next_tangle < tangles.size() && tangles[next_tangle].place < keys[k])
            place_next_tangle();
        out.push_back({glyph_at(k), false});
    }
    while (next_tangle < tangles.size()) place_next_tangle();
}

// Accents and other glyphs without width go after the solid glyphs that
// start at or before them: `buffers.solid_placed` and `buffers.zero_width`
// (sorted in place) are merged into `buffers.placed`, which is returned. A
// line without such glyphs, nearly every one, is its solid glyphs as
// placed, without a copy.
const std::vector<PlacedGlyph>& merge_zero_width(std::span<const LineGlyph> glyphs,
                                                 LineOrderBuffers& buffers) {
    const std::vector<PlacedGlyph>& solid = buffers.solid_placed;
    std::vector<std::size_t>& zero_width = buffers.zero_width;
    if (zero_width.empty()) return solid;
    std::stable_sort(zero_width.begin(), zero_width.end(), [&](std::size_t a, std::size_t b) {
        return total_less(glyphs[a].box.x0, glyphs[b].box.x0);
    });
    std::vector<PlacedGlyph>& out = buffers.placed;
    out.clear();
    out.reserve(solid.size() + zero_width.size());
    std::size_t next = 0;
    for (std::size_t z : zero_width) {
        while (next < solid.size() && !(glyphs[solid[next].index].box.x0 > glyphs[z].box.x0))
            out.push_back(solid[next++]);
        out.push_back({z, false});
    }
    out.insert(out.end(), solid.begin() + static_cast<std::ptrdiff_t>(next), solid.end());
    return out;
}

// What spacing and reordering ask of a glyph's text, a bit each, so that
// a glyph's traits are carried and combined as one byte.
using GlyphTraits = std::uint8_t;
constexpr GlyphTraits kCjk = 1;
constexpr GlyphTraits kComplex = 2;
constexpr GlyphTraits kRtl = 4;
constexpr GlyphTraits kBlank = 8;
constexpr GlyphTraits kRtlLetterOrSpace = 16;  // one letter is_one_rtl_letter accepts, or " "

// The traits of a text that is not one ASCII character.
GlyphTraits decoded_traits_of(std::string_view text) {
    GlyphTraits t = kBlank;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_char(text, pos);
        if (!is_space_char(c)) t &= static_cast<GlyphTraits>(~kBlank);
        if (c < 0x80) continue;  // neither CJK, complex script nor right-to-left
        if (is_cjk_char(c)) t |= kCjk;
        if (is_complex_script_char(c)) t |= kComplex;
        if (is_rtl_char(c)) t |= kRtl;
    }
    return t;
}

// The traits of each ASCII character: blank or not, and a space or not.
const std::array<GlyphTraits, 0x80> kAsciiTraits = [] {
    std::array<GlyphTraits, 0x80> traits{};
    for (char32_t c = 0; c < traits.size(); ++c)
        traits[c] = static_cast<GlyphTraits>((is_space_char(c) ? kBlank : 0) |
                                             (c == ' ' ? kRtlLetterOrSpace : 0));
    return traits;
}();

// Nearly every glyph is one ASCII character: neither CJK, complex nor
// right-to-left, told inline for every glyph of a line, by a look-up where
// the tests for blanks took a branch each; so is one Hebrew or Arabic letter.
inline GlyphTraits traits_of(std::string_view text) {
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return kAsciiTraits[static_cast<unsigned char>(text[0])];
    if (is_one_rtl_letter(text)) return kRtl | kRtlLetterOrSpace;
    return decoded_traits_of(text);
}

// The line's n glyphs in order are `order(k)`: a PlacedGlyph, or for a line
// already in drawing order its glyphs counted up from the first, without a
// list of them. Writes them with their spaces into `buffers.glyphs`, and
// tells whether the line holds right-to-left script.
struct LineScript {
    bool rtl = false;
    bool rtl_letters_and_spaces = false;  // each glyph: see kRtlLetterOrSpace
};

template <typename Order>
LineScript set_spaces(std::span<const LineGlyph> glyphs, std::size_t n, Order order,
                      float line_height, LineOrderBuffers& buffers) {
    buffers.glyphs.resize(n);
    if (n == 0) return {};
    const auto gap_before = [&](std::size_t k) {
        return glyphs[order(k).index].box.x0 - glyphs[order(k - 1).index].box.x1;
    };
    // The gaps, sized once and written through a plain pointer, so that the
    // loop keeps no vector's end in memory.
    buffers.gaps.resize(n - 1);
    float* const gaps = buffers.gaps.data();
    // The threshold is at least `lowest`: when no gap is wider, as on lines
    // whose words are parted by space glyphs, its exact value changes no
    // flag and the selection is skipped.
    const float lowest = 0.15f * line_height;
    bool any_wide = false;
    for (std::size_t k = 1; k < n; ++k) {
        gaps[k - 1] = gap_before(k);
        any_wide = any_wide || gaps[k - 1] > lowest;
    }
    float lower_third = 0;  // an undefined gap counts as 0
    if (n > 1 && any_wide) {
        // The gap a third of the way up is the only one that needs its
        // sorted place; total-order keys compare as integers.
        buffers.gap_keys.resize(n - 1);
        std::int32_t* const keys = buffers.gap_keys.data();
        std::size_t up_to_zero = 0;  // gaps at or below +0 in the total order
        for (std::size_t k = 0; k + 1 < n; ++k) {
            keys[k] = total_order_key(gaps[k]);
            up_to_zero += keys[k] <= 0 ? 1 : 0;
        }
        // When that gap is at or below +0 (glyphs that touch or overlap),
        // it counts as 0 whatever it is, and needs no selection.
        const std::size_t place = (n - 1) / 3;
        if (up_to_zero <= place) {
            std::nth_element(keys, keys + place, keys + (n - 1));
            // The key's map is its own inverse.
            lower_third = std::bit_cast<float>(total_order_key(std::bit_cast<float>(keys[place])));
        }
    }
    lower_third = max_f(lower_third, 0.0f);
    const float threshold = lowest + lower_third;

    OrderedGlyph* const out = buffers.glyphs.data();
    GlyphTraits prev = traits_of(glyphs[order(0).index].text);
    GlyphTraits any = prev, every = prev;  // of all glyphs: their traits or'ed, and'ed
    out[0] = {order(0).index, false};
    for (std::size_t k = 1; k < n; ++k) {
        const PlacedGlyph placed = order(k);
        const GlyphTraits cur = traits_of(glyphs[placed.index].text);
        bool space = ((prev | cur) & kBlank) == 0;
        if (any_wide) {
            const float gap = gaps[k - 1];
            if ((prev & cur & kCjk) && gap < 0.5f * line_height) space = false;
            if (((prev | cur) & kComplex) && gap < 0.6f * line_height) space = false;
            // Without a branch: wide and narrow gaps alternate.
            space = space & ((gap > threshold) | placed.is_break);
        } else {
            // No gap is above the threshold: only a forced break is spaced.
            space = space && placed.is_break;
        }
        out[k] = {placed.index, space};
        any |= cur;
        every &= cur;
        prev = cur;
    }
    return {(any & kRtl) != 0, (every & kRtlLetterOrSpace) != 0};
}

// Whether the glyphs of `r` stand in order of x0 (total order) as drawn.
bool drawn_left_to_right(std::span<const LineGlyph> glyphs, GlyphRange r) {
    for (std::size_t g = r.first + 1; g < r.last; ++g)
        if (unsigned_order_key(glyphs[g].box.x0) < unsigned_order_key(glyphs[g - 1].box.x0))
            return false;
    return true;
}

}  // namespace

std::span<const OrderedGlyph> order_line_glyphs(std::span<const LineGlyph> glyphs,
                                                std::span<const GlyphRange> ranges,
                                                float line_height, LineOrderBuffers& buffers) {
    std::vector<GlyphRange>& solid = buffers.solid;
    std::vector<std::size_t>& zero_width = buffers.zero_width;
    solid.clear();
    zero_width.clear();
    std::size_t solid_glyphs = 0;
    for (const GlyphRange& r : ranges) {
        bool is_solid = false;
        for (std::size_t g = r.first; g < r.last && !is_solid; ++g)
            is_solid = width_of(glyphs[g].box) > 0.05f * height_of(glyphs[g].box);
        if (is_solid) {
            solid.push_back(r);
            solid_glyphs += r.last - r.first;
        } else {
            for (std::size_t g = r.first; g < r.last; ++g) zero_width.push_back(g);
        }
    }
    LineScript script;
    if (solid.size() == 1 && zero_width.empty() && drawn_left_to_right(glyphs, solid.front())) {
        // The usual line: one piece drawn left to right, already in order.
        const std::size_t first = solid.front().first;
        script = set_spaces(
            glyphs, solid.front().last - first,
            [first](std::size_t k) {
                return PlacedGlyph{first + k, false};
            },
            line_height, buffers);
    } else {
        order_solid_ranges(glyphs, solid, solid_glyphs, line_height, buffers);
        const std::vector<PlacedGlyph>& placed = merge_zero_width(glyphs, buffers);
        script = set_spaces(
            glyphs, placed.size(), [&placed](std::size_t k) { return placed[k]; }, line_height,
            buffers);
    }
    // A line of right-to-left letters and spaces alone, nearly every line of
    // a Hebrew or Arabic page, turns round as it is: its glyphs were told
    // apart here already.
    if (script.rtl && script.rtl_letters_and_spaces)
        turn_line_round(buffers.glyphs);  // keeps the buffer's storage for the next line
    else if (script.rtl)
        buffers.glyphs = reorder_bidi_line(glyphs, buffers.glyphs);
    return buffers.glyphs;
}

}  // namespace ts::text

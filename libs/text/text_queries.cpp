#include "text/text_queries.hpp"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "base/utf8.hpp"
#include "text/float_order.hpp"
#include "text/text_chars.hpp"

namespace ts::text {

namespace {

// Boxes hold the low x, low y, high x and high y in that order, so the union takes minima of the
// first two and maxima of the last two.
TextRect unite(const TextRect& a, const std::array<float, 4>& b) {
    return {min_f(a[0], b[0]), min_f(a[1], b[1]), max_f(a[2], b[2]), max_f(a[3], b[3])};
}

// Walks the listed runs that exist, calling `emit(index, previous)` with the
// previously emitted index (none for the first).
template <typename Emit>
void for_each_listed(const PageText& text, std::span<const std::size_t> runs, Emit emit) {
    // Skipped indices leave this alone: with 4 runs, the list 2, 9, 3 emits 3 with previous 2, so
    // the two still count as neighbours.
    std::optional<std::size_t> previous;
    for (std::size_t i : runs) {
        if (i >= text.size()) continue;
        emit(i, previous);
        previous = i;
    }
}

// Distance from v to the interval lo..hi, zero inside it and on its ends; expects lo <= hi.
float axis_distance(float v, float lo, float hi) {
    if (v < lo) return lo - v;
    if (v > hi) return v - hi;
    return 0;
}

// Does no bounds check, so the indices must already be filtered, as those collected in a LineGroup
// are.
bool has_rtl(const PageText& text, std::span<const std::size_t> runs) {
    return std::any_of(runs.begin(), runs.end(),
                       [&](std::size_t i) { return any_char(text.runs()[i].text, is_rtl_char); });
}

// Listed runs that follow one another on the same line. `runs` has at least one entry from
// creation on, so front() may be read, and `box` is the union of their boxes.
struct LineGroup {
    std::vector<std::size_t> runs;
    TextRect box;
    float middle() const { return (box[1] + box[3]) / 2; }
};

// Knuth-Morris-Pratt table: fail[i] is the length of the longest proper prefix of the needle that
// also ends at i. For "abab" it is 0, 0, 1, 2, so a mismatch after "aba" resumes with "a" already
// matched.
std::vector<std::size_t> failure_function(const std::u32string& needle) {
    std::vector<std::size_t> fail(needle.size(), 0);
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[k]) k = fail[k - 1];
        if (needle[i] == needle[k]) ++k;
        fail[i] = k;
    }
    return fail;
}

}  // namespace

// Joins runs start..end-1; a start at or past the clamped end gives an empty string. The gap
// before the first run is not written, since it belongs to text outside the range.
std::string join_text_runs(const PageText& text, std::size_t start, std::size_t end) {
    std::string out;
    const std::size_t stop = std::min(end, text.size());
    for (std::size_t i = start; i < stop; ++i) {
        if (i > start) {
            // A line change wins over a space flag, so a run that has both gets only the newline.
            if (text.line_ids()[i] != text.line_ids()[i - 1])
                out += '\n';
            else if (text.space_before()[i])
                out += ' ';
        }
        out += text.runs()[i].text;
    }
    return out;
}

std::string run_list_text(const PageText& text, std::span<const std::size_t> runs) {
    std::string out;
    for_each_listed(text, runs, [&](std::size_t i, std::optional<std::size_t> previous) {
        // A jump in the indices also gets a space, flag or not: the list 3, 5 must not fuse two
        // runs that have another between them on the page.
        if (previous && (text.space_before()[i] || i != *previous + 1)) out += ' ';
        out += text.runs()[i].text;
    });
    return out;
}

std::vector<TextRect> text_range_rects(const PageText& text, std::size_t start, std::size_t end) {
    std::vector<TextRect> rects;
    const std::size_t stop = std::min(end, text.size());
    for (std::size_t i = start; i < stop; ++i) {
        // i > start implies an earlier pass pushed a box, so back() is valid here.
        if (i > start && text.line_ids()[i] == text.line_ids()[i - 1])
            rects.back() = unite(rects.back(), text.runs()[i].bbox);
        else
            rects.push_back(text.runs()[i].bbox);
    }
    return rects;
}

// Unlike text_range_rects, a gap in the list splits the box, so that unlisted runs are not
// covered: 2, 3, 5 on one line give two boxes, one for 2 and 3 and one for 5.
std::vector<TextRect> run_list_rects(const PageText& text, std::span<const std::size_t> runs) {
    std::vector<TextRect> rects;
    for_each_listed(text, runs, [&](std::size_t i, std::optional<std::size_t> previous) {
        if (previous && i == *previous + 1 && text.line_ids()[i] == text.line_ids()[*previous])
            rects.back() = unite(rects.back(), text.runs()[i].bbox);
        else
            rects.push_back(text.runs()[i].bbox);
    });
    return rects;
}

// A run counts when its centre lies in the rectangle, borders included; overlap alone is not
// enough. A run from x 0 to 10 needs the rectangle to reach x 5. The corners p and q may come in
// either order.
std::vector<std::size_t> runs_in_rect(const PageText& text, TextPoint p, TextPoint q) {
    const float x0 = min_f(p.x, q.x), x1 = max_f(p.x, q.x);
    const float y0 = min_f(p.y, q.y), y1 = max_f(p.y, q.y);
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& b = text.runs()[i].bbox;
        const float cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
        if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) inside.push_back(i);
    }
    return inside;
}

// Returns none only for a page without runs, as there is no distance limit. Vertical distance
// weighs three times as much, which favours runs on the pointed line: one 10 units to the side
// scores 10 and beats one 4 units below, which scores 12.
std::optional<std::size_t> nearest_text_run(const PageText& text, TextPoint point) {
    std::optional<std::size_t> best;
    float best_score = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& b = text.runs()[i].bbox;
        const float score =
            axis_distance(point.x, b[0], b[2]) + 3 * axis_distance(point.y, b[1], b[3]);
        // The comparison is strict, so among equal scores the earliest run stays.
        if (!best || total_less(score, best_score)) {
            best = i;
            best_score = score;
        }
    }
    return best;
}

// Grows from run i in both directions until a space flag, a line change or a blank neighbour. The
// returned pair is inclusive at both ends, unlike the half-open ranges of search_page_text.
std::optional<std::pair<std::size_t, std::size_t>> word_run_range(const PageText& text,
                                                                  std::size_t i) {
    if (i >= text.size()) return std::nullopt;
    const auto& runs = text.runs();
    const auto& lines = text.line_ids();
    const auto& flags = text.space_before();
    std::size_t first = i;
    // The flag of `first` describes the gap on its left, so it is read before stepping left; the
    // loop to the right reads the flag of the run about to be taken instead.
    while (first > 0 && !flags[first] && lines[first - 1] == lines[first] &&
           !is_blank_text(runs[first - 1].text))
        --first;
    std::size_t last = i;
    while (last + 1 < text.size() && !flags[last + 1] && lines[last + 1] == lines[last] &&
           !is_blank_text(runs[last + 1].text))
        ++last;
    return std::pair{first, last};
}

// Groups the listed runs by line, then lays the groups out as rows from small to large y, with
// tabs between groups of a row and newlines between rows.
std::string copy_selection_text(const PageText& text, std::span<const std::size_t> runs) {
    std::vector<LineGroup> groups;
    for_each_listed(text, runs, [&](std::size_t i, std::optional<std::size_t>) {
        if (!groups.empty() && text.line_ids()[groups.back().runs.front()] == text.line_ids()[i]) {
            groups.back().runs.push_back(i);
            groups.back().box = unite(groups.back().box, text.runs()[i].bbox);
        } else {
            groups.push_back({{i}, text.runs()[i].bbox});
        }
    });

    std::string out;
    // Rows are built from y extents, which say little about slanted text, so one run with a steep
    // enough direction sends the whole selection to the plain path: groups in list order, one per
    // line.
    const bool rotated = std::any_of(groups.begin(), groups.end(), [&](const LineGroup& g) {
        return std::any_of(g.runs.begin(), g.runs.end(), [&](std::size_t i) {
            return std::fabs(text.runs()[i].direction32.y) > 0.15f;
        });
    });
    if (rotated) {
        for (std::size_t k = 0; k < groups.size(); ++k) {
            if (k > 0) out += '\n';
            out += run_list_text(text, groups[k].runs);
        }
        return out;
    }

    // These pointers reach into `groups`, which must not grow or move from here on.
    std::vector<LineGroup*> by_middle;
    for (LineGroup& g : groups) by_middle.push_back(&g);
    std::stable_sort(by_middle.begin(), by_middle.end(),
                     [](const LineGroup* a, const LineGroup* b) {
                         return total_less(a->middle(), b->middle());
                     });
    std::vector<std::vector<LineGroup*>> rows;
    float row_y0 = 0, row_y1 = 0;
    for (LineGroup* g : by_middle) {
        const float mid = g->middle();
        // The band is that of the row's first group and does not widen as others join, so a row
        // cannot creep down the page. With a first box of y 10 to 20, a middle of 17 joins it and
        // a middle of 21 starts a new row.
        if (!rows.empty() && mid >= row_y0 && mid <= row_y1) {
            rows.back().push_back(g);
        } else {
            rows.push_back({g});
            row_y0 = g->box[1];
            row_y1 = g->box[3];
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& row = rows[r];
        bool right_to_left = false;
        // One right-to-left run is enough to reverse the order of the groups in its row; the runs
        // inside a group keep their list order.
        for (const LineGroup* g : row) right_to_left = right_to_left || has_rtl(text, g->runs);
        std::stable_sort(row.begin(), row.end(), [&](const LineGroup* a, const LineGroup* b) {
            return right_to_left ? total_less(b->box[0], a->box[0])
                                 : total_less(a->box[0], b->box[0]);
        });
        if (r > 0) out += '\n';
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k > 0) out += '\t';
            out += run_list_text(text, row[k]->runs);
        }
    }
    return out;
}

namespace {

using CaseMap = std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>;

// The root locale's case map; none when ICU cannot open it.
CaseMap open_case_map() {
    UErrorCode status = U_ZERO_ERROR;
    // The deleter runs only for a non-null pointer, so a failed open needs no special care.
    CaseMap map(ucasemap_open("", 0, &status), ucasemap_close);
    if (U_FAILURE(status)) map.reset();
    return map;
}

// fold_case with a map opened once by the caller: opening one costs more
// than folding a glyph's text, and a page folds thousands of them.
std::string fold_case_with(UCaseMap* map, std::string_view text) {
    std::string prepared;
    prepared.reserve(text.size());
    bool lowers = false;  // whether some character has a lower-case form of its own
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = base::next_code_point(text, pos);
        if (c == 0x03A3 || c == 0x03C2) c = 0x03C3;
        if (c == 0x0049 || c == 0x0130 || c == 0x0131) c = 0x0069;
        lowers = lowers || u_tolower(static_cast<UChar32>(c)) != static_cast<UChar32>(c);
        base::append_utf8(prepared, c);
    }
    // No capital sigma is left, so the root locale's only context-dependent
    // mapping (final sigma) cannot apply: mapping the whole text equals
    // mapping it character by character. With U+0130 gone, the root locale's
    // full lower-case mapping of a character is its simple one, so a text
    // whose characters are all their own lower case (most scripts have no
    // case) is its own mapping.
    if (!map || !lowers) return prepared;
    // Half as much room again plus 4 bytes, as lower-casing can lengthen UTF-8. If that is too
    // little, ICU reports the needed length and the second attempt uses exactly that.
    std::string out(prepared.size() + prepared.size() / 2 + 4, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), prepared.data(),
                                 static_cast<int32_t>(prepared.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length), '\0');
            continue;
        }
        if (U_FAILURE(status)) return prepared;
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return prepared;
}

// The characters of `text` as fold_case gives them, into `out`, when after
// the sigma and I mappings none has a lower-case form of its own, as in most
// scripts: then the text is its own mapping and needs neither a copy nor the
// case map. False otherwise, `out` then holding anything.
bool fold_caseless(std::string_view text, std::u32string& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = next_char(text, pos);
        if (c == 0x03A3 || c == 0x03C2) c = 0x03C3;
        if (c == 0x0049 || c == 0x0130 || c == 0x0131) c = 0x0069;
        // The cheap letter test comes first and spares those letters the ICU lookup.
        if (!is_plain_rtl_letter(c) &&
            u_tolower(static_cast<UChar32>(c)) != static_cast<UChar32>(c))
            return false;
        // A decoded character is a scalar value, which encoding and decoding
        // again leave as it is.
        out.push_back(c);
    }
    return true;
}

// The characters of a run that is not ASCII as search compares them, case
// folded unless `case_sensitive`; `scratch` may hold them.
const std::u32string& searched_chars(std::string_view text, bool case_sensitive,
                                     std::optional<CaseMap>& case_map, std::u32string& scratch) {
    // The returned reference is to `scratch`, so it holds only until the next call that reuses
    // that string.
    if (case_sensitive) return scratch = to_code_points(text);
    if (fold_caseless(text, scratch)) return scratch;
    // Opened at the first run that needs it and then kept. A failed open is kept too, as a null
    // map, so it is not tried again for later runs.
    if (!case_map) case_map = open_case_map();
    return scratch = to_code_points(fold_case_with(case_map->get(), text));
}

}  // namespace

// The temporary map lives until the end of the full expression, so the raw pointer stays valid
// during the call.
std::string fold_case(std::string_view text) { return fold_case_with(open_case_map().get(), text); }

namespace {

// Bytes are read as unsigned because plain char may be signed, and then no byte would reach 0x80.
bool is_ascii(std::string_view text) {
    for (const unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// The search text's characters beyond those written are written before
// they are read: clearing them first cost a pass over the whole string.
std::size_t left_unwritten(char32_t*, std::size_t size) { return size; }

}  // namespace

struct SearchTextBuilder::CaseFolding {
    std::optional<CaseMap> map;
};

SearchTextBuilder::SearchTextBuilder(bool case_sensitive, std::size_t runs)
    : case_sensitive_(case_sensitive), folding_(std::make_unique<CaseFolding>()) {
    // The length set here is room, not content: 100 runs get 125 characters, while used_ tells how
    // many are written.
    out_.folded.resize_and_overwrite(runs + runs / 4, left_unwritten);
    out_.run_starts.reserve(runs);
}

// Defined here because destroying the unique_ptr needs the complete CaseFolding type.
SearchTextBuilder::~SearchTextBuilder() = default;

// Keeps the used_ characters already written. The added 16 gives room even when nothing has been
// written yet.
void SearchTextBuilder::grow() { out_.folded.resize_and_overwrite(2 * used_ + 16, left_unwritten); }

// Turns each stretch of space characters into one U' ', also across runs, because the last
// character written may come from an earlier call: "a " followed by " b" gives "a b".
void SearchTextBuilder::add_chars(std::string_view text) {
    const auto push = [&](char32_t c) {
        if (is_space_char(c)) {
            if (used_ > 0 && last() == U' ') return;
            c = U' ';
        }
        put(c);
    };
    if (is_ascii(text)) {
        // ASCII maps to lower case on its own, without decoding or the case map.
        for (const unsigned char c : text)
            push(case_sensitive_ || c < 'A' || c > 'Z' ? c : c + ('a' - 'A'));
        return;
    }
    for (char32_t c : searched_chars(text, case_sensitive_, folding_->map, chars_)) push(c);
}

SearchText build_search_text(const PageText& text, bool case_sensitive) {
    SearchTextBuilder builder(case_sensitive, text.size());
    for (std::size_t r = 0; r < text.size(); ++r)
        builder.add(text.runs()[r].text, r > 0 && (text.space_before()[r] ||
                                                   text.line_ids()[r] != text.line_ids()[r - 1]));
    return builder.finish();
}

// Returns half-open run ranges in page order. Matches do not overlap in characters, but two inside
// one run give the same range twice.
std::vector<std::pair<std::size_t, std::size_t>> search_page_text(const PageText& text,
                                                                  std::string_view query,
                                                                  bool case_sensitive,
                                                                  bool whole_word,
                                                                  std::size_t max_count) {
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    // Needed up front: the limit is tested for equality after adding a match, so a limit of 0
    // would never be hit.
    if (max_count == 0) return matches;

    std::u32string needle;
    // The query gets its white space collapsed like the page, and trimmed at both ends: "  foo
    // bar " searches for "foo bar". A query of white space alone finds nothing.
    for (char32_t c : to_code_points(case_sensitive ? std::string(query) : fold_case(query))) {
        if (is_white_space(c)) {
            if (!needle.empty() && needle.back() != U' ') needle += U' ';
        } else {
            needle += c;
        }
    }
    if (!needle.empty() && needle.back() == U' ') needle.pop_back();
    if (needle.empty()) return matches;

    // Declared outside the branch so that `page` can point to it until the function returns.
    SearchText built;
    const SearchText* page = &text.search_text();
    // The page's own search text serves only searches without case, and only when it has one start
    // per run, which owner() relies on to give valid run indices.
    if (case_sensitive || page->run_starts.size() != text.size()) {
        built = build_search_text(text, case_sensitive);
        page = &built;
    }
    const std::u32string& hay = page->folded;
    // The run that wrote hay[i]: the last one starting at or before i.
    const auto owner = [&](std::size_t i) {
        // With equal starts this picks the last: for starts 0, 3, 3 and i = 3, upper_bound gives
        // position 3 and the owner is run 2, as run 1 wrote nothing.
        return static_cast<std::size_t>(
            std::upper_bound(page->run_starts.begin(), page->run_starts.end(), i) -
            page->run_starts.begin() - 1);
    };

    const std::vector<std::size_t> fail = failure_function(needle);
    const std::size_t m = needle.size();
    std::size_t q = 0;
    for (std::size_t i = 0; i < hay.size(); ++i) {
        while (q > 0 && hay[i] != needle[q]) q = fail[q - 1];
        if (hay[i] == needle[q]) ++q;
        if (q < m) continue;
        // q equals m here, so at least m characters were read and this cannot go below zero: m = 3
        // ending at i = 7 starts at 5.
        const std::size_t start = i + 1 - m;
        const bool touches_word = whole_word && ((start > 0 && is_word_char(hay[start - 1])) ||
                                                 (i + 1 < hay.size() && is_word_char(hay[i + 1])));
        if (touches_word) {
            // A rejected candidate may overlap a good one, so the scan falls back to the longest
            // border instead of starting over.
            q = fail[m - 1];
            continue;
        }
        matches.emplace_back(owner(start), owner(i) + 1);
        if (matches.size() == max_count) break;
        // Starting afresh keeps needle[q] in range and matches apart: "aa" in "aaaa" gives two
        // matches, not three.
        q = 0;
    }
    return matches;
}

}  // namespace ts::text

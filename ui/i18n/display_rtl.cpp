/*
 * Turns a logical-order text with right-to-left letters into display order, one line at a time.
 * For each line the white space and dots at both ends and a short label's colon are set aside, and
 * placeholders and key shortcuts are swapped for single private-use characters. The rest goes
 * through the bidi reordering, after which the masked spans and the parts set aside are put back.
 * Text is handled as code points in between, so that one index is one character.
 */
#include "ui/i18n/display_rtl.hpp"

#include <optional>
#include <vector>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"

namespace ts::ui {

namespace {

// Span k is masked by U+E000 + k, so 64 spans use U+E000 to U+E03F. Private-use characters count
// as left-to-right by Unicode default.
constexpr char32_t kMaskBase = 0xE000;
constexpr std::size_t kMaxSpans = 64;

bool is_line_end_char(char32_t c) { return is_white_space(c) || c == U'\u00B7'; }

bool is_key_glyph(char32_t c) {
    return c == U'\u2303' || c == U'\u2318' || c == U'\u2325' || c == U'\u21E7';
}

// Brackets end a key run, so in "(⌃⇧P)" just "⌃⇧P" is masked and the parentheses still take part
// in the reordering. Stopping at braces also keeps a run from reaching into a placeholder.
bool extends_key_run(char32_t c) {
    switch (c) {
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'{':
        case U'}':
            return false;
        default:
            return !is_white_space(c) && !is_rtl_char(c);
    }
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(base::next_code_point(text, pos));
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) base::append_utf8(out, c);
    return out;
}

std::size_t word_count(std::u32string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char32_t c : text) {
        if (is_white_space(c)) {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            ++words;
        }
    }
    return words;
}

struct Span {
    std::size_t begin;
    std::size_t end;
};

std::optional<Span> find_placeholder(std::u32string_view core, std::size_t from) {
    const std::size_t open = core.find(U'{', from);
    if (open == std::u32string_view::npos) return std::nullopt;
    const std::size_t close = core.find(U'}', open + 1);
    if (close == std::u32string_view::npos) return std::nullopt;
    return Span{open, close + 1};
}

std::optional<Span> find_key_run(std::u32string_view core, std::size_t from) {
    std::size_t glyph = from;
    while (glyph < core.size() && !is_key_glyph(core[glyph])) ++glyph;
    if (glyph == core.size()) return std::nullopt;
    // Grows left from the glyph but not past `from`, since the character before it may be a mask
    // already placed.
    std::size_t begin = glyph;
    while (begin > from && extends_key_run(core[begin - 1])) --begin;
    std::size_t end = glyph + 1;
    while (end < core.size() && extends_key_run(core[end])) ++end;
    return Span{begin, end};
}

// Replaces placeholders and key-glyph runs by U+E000 + k so that the
// reordering leaves them whole; returns the spans' texts.
std::vector<std::u32string> mask_spans(std::u32string& core) {
    std::vector<std::u32string> spans;
    // A text that already holds a mask character could not be told from a masked one later, so
    // nothing is masked. With no spans returned, display_line passes such characters through.
    for (const char32_t c : core) {
        if (c >= kMaskBase && c < kMaskBase + kMaxSpans) return spans;
    }
    std::size_t from = 0;
    while (spans.size() < kMaxSpans) {
        const std::optional<Span> placeholder = find_placeholder(core, from);
        const std::optional<Span> key_run = find_key_run(core, from);
        if (!placeholder && !key_run) break;
        // The earlier span goes first. A glyph inside a placeholder starts after its brace, so the
        // placeholder wins and swallows it.
        const Span span = (placeholder && (!key_run || placeholder->begin <= key_run->begin))
                              ? *placeholder
                              : *key_run;
        spans.push_back(core.substr(span.begin, span.end - span.begin));
        core.replace(span.begin, span.end - span.begin, 1,
                     static_cast<char32_t>(kMaskBase + spans.size() - 1));
        // The span is now one character long, so the search goes on right after it. For
        // "{n}/{total}" the second round starts at "/".
        from = span.begin + 1;
    }
    return spans;
}

std::string display_line(std::string_view line) {
    const std::u32string chars = decode(line);
    std::size_t core_begin = 0;
    while (core_begin < chars.size() && is_line_end_char(chars[core_begin])) ++core_begin;
    // A line of nothing but end characters has no core. Leaving here also ensures that the
    // backward loop below meets a character to stop at.
    if (core_begin == chars.size()) return std::string(line);
    std::size_t core_end = chars.size();
    while (is_line_end_char(chars[core_end - 1])) --core_end;

    std::u32string core = chars.substr(core_begin, core_end - core_begin);
    bool colon = false;
    // Up to three words before the colon count as a short label, whose colon is held back and
    // added at the right end. With four words it stays in the core and is reordered with the text.
    if (core.back() == U':' &&
        word_count(std::u32string_view(core).substr(0, core.size() - 1)) <= 3) {
        colon = true;
        core.pop_back();
    }
    const std::vector<std::u32string> spans = mask_spans(core);

    std::string reordered;
    bidi_visual(reordered, encode(core), 1);
    std::u32string shown;
    for (const char32_t c : decode(reordered)) {
        // Masks may have changed places, but each carries its span's number, so the right text is
        // found wherever it ended up.
        if (c >= kMaskBase && c < kMaskBase + spans.size()) {
            shown += spans[c - kMaskBase];
        } else {
            shown.push_back(c);
        }
    }
    std::string out = encode(std::u32string_view(chars).substr(0, core_begin));
    out += encode(shown);
    if (colon) out.push_back(':');
    out += encode(std::u32string_view(chars).substr(core_end));
    return out;
}

}  // namespace

std::string display_rtl(std::string_view text) {
    if (!has_rtl_chars(text)) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t lf = text.find('\n', pos);
        // The test above looks at the whole text, so a line without right-to-left letters is
        // converted too if another line has some. After a final line feed, an empty last line
        // comes back empty.
        out += display_line(text.substr(pos, lf == std::string_view::npos ? text.npos : lf - pos));
        if (lf == std::string_view::npos) break;
        out.push_back('\n');
        pos = lf + 1;
    }
    return out;
}

}  // namespace ts::ui

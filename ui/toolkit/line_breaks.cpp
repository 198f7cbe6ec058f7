#include "ui/toolkit/line_breaks.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <limits>
#include <memory>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Line feeds only: what is left when ICU cannot read the text.
std::vector<LineBreak> hard_breaks_only(std::string_view text) {
    std::vector<LineBreak> breaks;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') breaks.push_back({i + 1, true});
    if (breaks.empty() || breaks.back().at != text.size()) breaks.push_back({text.size(), false});
    return breaks;
}

bool hanging_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of [begin, end) without the spaces and line feed that close it.
std::size_t without_trailing_spaces(std::string_view text, std::size_t begin, std::size_t end) {
    while (end > begin && hanging_space(text[end - 1])) --end;
    return end;
}

// The end of the longest start of [begin, end) that fits `width`, cut
// between characters, one character at least.
std::size_t cut_where_it_runs_out(std::string_view text, std::size_t begin, std::size_t end,
                                  float width, const MeasureText& measure) {
    std::size_t pos = begin;
    float taken = 0.0f;
    while (pos < end) {
        std::size_t next = pos;
        base::next_code_point(text, next);
        next = std::min(next, end);
        taken += measure(text.substr(pos, next - pos));
        if (taken > width && pos > begin) break;
        pos = next;
    }
    return pos;
}

}  // namespace

std::vector<LineBreak> line_breaks(std::string_view text) {
    if (text.empty()) return {{0, false}};
    if (!base::is_valid_utf8(text) ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return hard_breaks_only(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
    if (U_FAILURE(status)) return hard_breaks_only(text);
    ubrk_setUText(iterator.get(), utf8.get(), &status);
    if (U_FAILURE(status)) return hard_breaks_only(text);
    std::vector<LineBreak> breaks;
    for (int32_t at = ubrk_following(iterator.get(), 0); at != UBRK_DONE;
         at = ubrk_next(iterator.get())) {
        const bool hard = ubrk_getRuleStatus(iterator.get()) >= UBRK_LINE_HARD;
        breaks.push_back({static_cast<std::size_t>(at), hard});
    }
    if (breaks.empty() || breaks.back().at != text.size()) breaks.push_back({text.size(), false});
    return breaks;
}

std::vector<TextLine> lay_out_lines(std::string_view text, const std::vector<LineBreak>& breaks,
                                    float width, const MeasureText& measure) {
    std::vector<TextLine> lines;
    std::size_t start = 0;          // the current line's first byte
    std::size_t taken_end = start;  // the end of the pieces it has taken
    float taken = 0.0f;             // their width, with the spaces between them
    for (std::size_t i = 0; i < breaks.size();) {
        const LineBreak& at = breaks[i];
        const std::size_t piece_end = without_trailing_spaces(text, taken_end, at.at);
        const float piece = measure(text.substr(taken_end, piece_end - taken_end));
        if (taken + piece <= width) {
            if (at.hard) {
                lines.push_back({start, piece_end});
                start = at.at;
                taken = 0.0f;
            } else {
                taken += piece + measure(text.substr(piece_end, at.at - piece_end));
            }
            taken_end = at.at;
            ++i;
            continue;
        }
        if (taken_end > start) {
            // The piece goes to the next line, and is tried there again.
            lines.push_back({start, without_trailing_spaces(text, start, taken_end)});
            start = taken_end;
            taken = 0.0f;
            continue;
        }
        // The piece alone is wider than a line.
        const std::size_t cut = cut_where_it_runs_out(text, start, piece_end, width, measure);
        lines.push_back({start, cut});
        start = taken_end = cut;
        // A cut before the piece's own spaces leaves only them: they hang.
        if (without_trailing_spaces(text, start, at.at) == start) {
            start = taken_end = at.at;
            ++i;
        }
    }
    // A closing line feed adds no line, as in ImGui's own text.
    if (start < text.size() || lines.empty())
        lines.push_back({start, without_trailing_spaces(text, start, text.size())});
    return lines;
}

}  // namespace ts::ui

#pragma once
// Where a line of interface text may end (Unicode's line breaking rules,
// UAX #14, through ICU), and the lines a text takes within a width: between
// words, between Japanese and Chinese characters but never before closing
// punctuation such as "。" or "、", and inside a word only when the word
// alone is wider than the line.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace ts::ui {

// A place after which a line may end: a byte offset into the UTF-8 text;
// `hard` after a line feed, where the line must end.
struct LineBreak {
    std::size_t at = 0;
    bool hard = false;

    bool operator==(const LineBreak&) const = default;
};

// Every break the rules allow, in order; the last is at text.size(). Text
// that is not valid UTF-8 breaks only at its end (and its line feeds).
std::vector<LineBreak> line_breaks(std::string_view text);

// One line: the bytes [begin, end) drawn, trailing spaces and the line feed
// left out.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const TextLine&) const = default;
};

// The lines of `text` within `width`, given its breaks and the width of a
// piece of it (widths add up piece by piece, as in ImGui's fonts, which
// have no kerning): each line takes as many pieces as fit (the spaces that end a
// line hang past it); a piece wider than a line alone is cut after its last
// character that fits, at least one a line. An empty text is one empty line.
using MeasureText = std::function<float(std::string_view)>;
std::vector<TextLine> lay_out_lines(std::string_view text, const std::vector<LineBreak>& breaks,
                                    float width, const MeasureText& measure);

}  // namespace ts::ui

/*
 * Breaks an added text box into lines, and finds its bounds, its widest paragraph and a character
 * that can't be drawn. layout_text_box_lines splits the text at line feeds and picks a method per
 * paragraph: cluster_layout may break between any clusters of Thai text, while word_layout breaks
 * at spaces and also takes over when shaping fails. Both append to the same vector, so lines come
 * out in text order. text_box_line_texts and text_box_bounds run this layout anew on each call.
 */
#include "edit/text_box_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/utf8.hpp"
#include "edit/text_box_shaping.hpp"
#include "fonts/bidi_runs.hpp"
#include "fonts/script_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// Empty parts are kept: "a,,b" split at a comma gives "a", "" and "b", and an empty text gives one
// empty part. The views point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The font size is the least width: a zero, negative or NaN span falls back to it.
double layout_wrap_width(const AddedText& box) {
    const double span = box.rect[2] - box.rect[0];
    return std::isnan(span) ? box.size : std::max(box.size, span);
}

// Widths of words and of one space; the line's width is kept as it grows
// rather than measured again for every word.
class WordMeasure {
  public:
    WordMeasure(const AddedText& box, bool shaped, bool right_to_left)
        : box_(box), shaped_(shaped), right_to_left_(right_to_left) {}

    // Standard widths add up exactly in 1/1000 em; shaped widths are summed
    // as the layout defines them.
    double width_of(std::string_view word) const {
        return shaped_ ? text_box_text_width(box_, word, right_to_left_)
                       : static_cast<double>(standard_width_units(box_, word));
    }
    double space() const { return width_of(" "); }
    // Shaped widths are already in points, the others in 1/1000 em: 5000 units at size 12 are 60
    // points.
    double points(double width) const { return shaped_ ? width : width * box_.size / 1000; }

  private:
    const AddedText& box_;
    bool shaped_;
    bool right_to_left_;
};

void word_layout(const AddedText& box, std::string_view paragraph, bool shaped, bool right_to_left,
                 std::vector<TextBoxLine>& out) {
    const WordMeasure measure(box, shaped, right_to_left);
    const double limit = layout_wrap_width(box);
    const double space = measure.space();
    std::string line;
    double width = 0;
    for (const std::string_view word : split(paragraph, ' ')) {
        const double word_width = measure.width_of(word);
        // Runs of spaces give empty words. Inside a line these keep the spaces, while at the start
        // of a line the next word takes their place.
        if (line.empty()) {
            line = word;
            width = word_width;
            continue;
        }
        // Greedy filling, in which a word wider than the limit gets a line of its own, unbroken.
        // With a limit of 60 at size 12, an unshaped line of 3000 units, a space of 250 and a word
        // of 2000 come to 63 points, so the word moves down.
        const double candidate = width + space + word_width;
        if (measure.points(candidate) > limit) {
            out.push_back({std::move(line), right_to_left});
            line = word;
            width = word_width;
        } else {
            line += ' ';
            line += word;
            width = candidate;
        }
    }
    // Also reached with an empty line, so a blank paragraph still takes up one line.
    out.push_back({std::move(line), right_to_left});
}

// Breaks anywhere between clusters (or plain characters) of the shaped
// paragraph; none when the paragraph can't be shaped.
bool cluster_layout(const AddedText& box, std::string_view paragraph,
                    std::vector<TextBoxLine>& out) {
    auto shaped = shape_text_box_text(box, paragraph, false);
    // Nothing has been appended yet, so the caller can lay the paragraph out by words instead.
    if (!shaped) return false;
    const double limit = layout_wrap_width(box);
    std::string line;
    double width = 0;
    auto add = [&](std::string_view text, double piece_width) {
        // The test for an empty line lets a piece wider than the limit stand alone instead of
        // putting an empty line before it.
        if (!line.empty() && width + piece_width > limit) {
            out.push_back({std::move(line), false});
            line.clear();
            width = 0;
        }
        line += text;
        width += piece_width;
    };
    for (const TextBoxRun& run : shaped->runs) {
        if (const auto* plain = std::get_if<PlainRun>(&run)) {
            for (const char32_t c : base::code_points(plain->text)) {
                std::string text;
                base::append_utf8(text, c);
                add(text, standard_text_width(box, text));
            }
        } else {
            for (const fonts::ShapedCluster& cluster : std::get<ShapedRun>(run).clusters) {
                add(cluster.text, cluster.advance * box.size);
            }
        }
    }
    out.push_back({std::move(line), false});
    return true;
}

std::optional<char32_t> first_missing_script_glyph(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (is_arabic_char(c) && c != 0x061C && !fonts::arabic_font_has_glyph(c)) return c;
        if (is_hebrew_char(c) && !fonts::hebrew_font_has_glyph(c)) return c;
    }
    return std::nullopt;
}

std::optional<char32_t> first_without_win_ansi(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        // Right-to-left characters are left to first_missing_script_glyph, which looks at Arabic
        // and Hebrew; line feeds and tabs are not looked up at all.
        if (c == U'\n' || c == U'\t' || is_right_to_left_char(c)) continue;
        if (!fonts::win_ansi_code(c)) return c;
    }
    return std::nullopt;
}

// Checks script by script, so a Thai character without a glyph is reported ahead of other
// characters that stand earlier in the text. Thai characters that have one are dropped, and the
// recursion sees the rest.
std::optional<char32_t> first_undrawable(std::string_view text) {
    if (has_thai_char(text)) {
        std::string rest;
        for (const char32_t c : base::code_points(text)) {
            if (!is_thai_char(c)) {
                base::append_utf8(rest, c);
            } else if (!fonts::thai_font_has_glyph(c)) {
                return c;
            }
        }
        return first_undrawable(rest);
    }
    if (auto missing = first_missing_script_glyph(text)) return missing;
    return first_without_win_ansi(text);
}

}  // namespace

std::vector<TextBoxLine> layout_text_box_lines(const AddedText& box) {
    std::vector<TextBoxLine> lines;
    for (const std::string_view paragraph : split(box.text, '\n')) {
        const bool rtl = has_right_to_left_char(paragraph);
        // cluster_layout must come last in the condition, as it appends lines when it succeeds.
        // Thai mixed with right-to-left text goes to word_layout with shaped widths.
        if (has_thai_char(paragraph) && !rtl && cluster_layout(box, paragraph, lines)) continue;
        const bool shaped = rtl || has_thai_char(paragraph);
        word_layout(box, paragraph, shaped, rtl && fonts::paragraph_level(paragraph) == 1, lines);
    }
    return lines;
}

std::vector<std::string> text_box_line_texts(const AddedText& box) {
    std::vector<std::string> texts;
    for (TextBoxLine& line : layout_text_box_lines(box)) texts.push_back(std::move(line.text));
    return texts;
}

// The height follows the laid-out lines, not the rect's lower edge: 3 lines at size 10 under a top
// of 100 reach down to 100 - 36 = 64.
std::array<double, 4> text_box_bounds(const AddedText& box) {
    const double lines =
        static_cast<double>(std::max<std::size_t>(layout_text_box_lines(box).size(), 1));
    const double top = std::max(box.rect[1], box.rect[3]);
    return {std::min(box.rect[0], box.rect[2]), top - 1.2 * box.size * lines,
            std::max(box.rect[0], box.rect[2]), top};
}

double widest_paragraph_width(const AddedText& box) {
    double widest = 0;
    for (const std::string_view paragraph : split(box.text, '\n')) {
        widest = std::max(
            widest, text_box_text_width(box, paragraph, fonts::paragraph_level(paragraph) == 1));
    }
    return widest;
}

AddedContent added_content_with_rect(const AddedContent& content,
                                     const std::array<double, 4>& rect) {
    AddedContent copy = content;
    // Compiles only while every alternative of AddedContent has a `rect` that takes the array.
    std::visit([&](auto& item) { item.rect = rect; }, copy);
    return copy;
}

std::optional<char32_t> first_undrawable_text_char(const AddedText& box) {
    return first_undrawable(box.text);
}

}  // namespace ts::edit

/*
 * Measures text in thousandths of an em and wraps it to a width. The wrapping functions share one
 * algorithm and differ only in the function that gives a character's width. Text is split at line
 * ends first; each paragraph is then filled word by word, and a word too wide for a line is broken
 * between characters. Sums stay in integers and are scaled by the size only for a result or a
 * comparison, so long texts gather no rounding error.
 */
#include "fonts/text_width.hpp"

#include <unicode/uchar.h>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "base/utf8.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::fonts {

namespace {

using CharUnits = std::function<std::uint16_t(char32_t)>;

std::uint64_t units_of(std::span<const std::uint16_t, 256> widths, std::string_view text) {
    std::uint64_t sum = 0;
    // The cast matters: where char is signed, bytes from 0x80 up would become negative indices.
    for (const char b : encode_win_ansi(text)) sum += widths[static_cast<unsigned char>(b)];
    return sum;
}

std::uint16_t helvetica_units(char32_t c) {
    const auto widths = standard_font_widths(StandardFont::Helvetica);
    // A tab takes the width of a space, as in the encoded text that helvetica_text_width measures.
    if (c == U'\t') return widths[' '];
    return widths[win_ansi_code(c).value_or('?')];
}

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool is_half_width(char32_t c) { return in(c, 0xFF61, 0xFFDC) || in(c, 0xFFE8, 0xFFEE); }

// The ranges include both ends and do not overlap those of is_half_width: FF60 is wide, FF61 is
// half-width.
bool is_wide(char32_t c) {
    return in(c, 0x1100, 0x115F) || in(c, 0x2E80, 0x303E) || in(c, 0x3041, 0x33FF) ||
           in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xA000, 0xA4CF) ||
           in(c, 0xAC00, 0xD7A3) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
           in(c, 0xFF00, 0xFF60) || in(c, 0xFFE0, 0xFFE6) || in(c, 0x20000, 0x3FFFD);
}

// Thousandths of an em in estimate_text_width's measure.
std::uint16_t estimated_units(char32_t c) {
    if (is_half_width(c)) return 500;
    if (is_wide(c)) return 1000;
    return helvetica_units(c);
}

std::uint64_t units_in(const CharUnits& units, std::string_view text) {
    std::uint64_t sum = 0;
    // next_code_point moves `pos` past the character it reads, so the loop has no step of its own.
    for (std::size_t pos = 0; pos < text.size();) sum += units(base::next_code_point(text, pos));
    return sum;
}

// A line being built with its width in thousandths of an em, so that growing
// it never re-measures what it already holds.
class Line {
  public:
    Line(double size, double max_width, const CharUnits& units)
        : size_(size), max_width_(max_width), char_units_(units) {}

    // A line exactly as wide as the maximum fits: "aaa bbb" at size 10 is 3614 units, or 36.14,
    // and stays whole at a maximum of 36.14.
    bool fits_with(std::uint64_t extra_units) const {
        return static_cast<double>(units_ + extra_units) * size_ / 1000.0 <= max_width_;
    }
    void append(char32_t c) {
        base::append_utf8(text_, c);
        units_ += char_units_(c);
    }
    // `units` must be the width of `text`; it is added unchecked, and later fits_with answers
    // depend on it.
    void append(std::string_view text, std::uint64_t units) {
        text_ += text;
        units_ += units;
    }
    bool empty() const { return text_.empty(); }
    bool has_visible_text() const {
        for (std::size_t pos = 0; pos < text_.size();) {
            if (!u_isUWhiteSpace(static_cast<UChar32>(base::next_code_point(text_, pos)))) {
                return true;
            }
        }
        return false;
    }
    // Clears text and width together, so the same object can start the next line.
    std::string take() {
        units_ = 0;
        return std::exchange(text_, {});
    }

  private:
    std::string text_;
    std::uint64_t units_ = 0;
    double size_;
    double max_width_;
    CharUnits char_units_;
};

// Splits at single spaces, so doubled or leading spaces yield empty words. Joining these with one
// space each restores the spaces as written: "a  b" is "a", "" and "b".
void wrap_paragraph(std::string_view paragraph, double size, double max_width,
                    const CharUnits& units, std::vector<std::string>& lines) {
    Line line(size, max_width, units);
    // Tells whether a word, even an empty one, stands on the line, so that the next needs a space
    // before it. line.empty() cannot tell this: the first empty word of "  x" leaves the line
    // empty, yet a space must follow.
    bool placed = false;
    const std::uint64_t space_units = units(U' ');
    std::size_t begin = 0;
    while (true) {
        const std::size_t space = paragraph.find(' ', begin);
        const std::string_view word = paragraph.substr(
            begin, space == std::string_view::npos ? std::string_view::npos : space - begin);
        const std::uint64_t word_units = units_in(units, word);
        const std::uint64_t joint = placed ? space_units : 0;
        if (line.fits_with(joint + word_units)) {
            if (placed) line.append(" ", space_units);
            line.append(word, word_units);
            placed = true;
        } else {
            // A line of spaces alone is not output; the second take() discards it.
            if (line.has_visible_text()) lines.push_back(line.take());
            line.take();
            for (std::size_t pos = 0; pos < word.size();) {
                const char32_t c = base::next_code_point(word, pos);
                // An empty line accepts any character, so one wider than the maximum still gets a
                // line and the loop puts out no empty lines.
                if (!line.empty() && !line.fits_with(units(c))) {
                    lines.push_back(line.take());
                }
                line.append(c);
            }
            // False when an empty word did not fit. With "aaa  bbb" and room for just "aaa", both
            // spaces vanish at the break and "bbb" starts the next line unindented.
            placed = !line.empty();
        }
        if (space == std::string_view::npos) break;
        begin = space + 1;
    }
    // Pushed even when empty, so an empty paragraph still makes one line.
    lines.push_back(line.take());
}

}  // namespace

double standard_font_text_width(StandardFont font, std::string_view text, double size) {
    return static_cast<double>(units_of(standard_font_widths(font), text)) * size / 1000.0;
}

double helvetica_text_width(std::string_view text, double size) {
    return standard_font_text_width(StandardFont::Helvetica, text, size);
}

double estimate_text_width(std::string_view text, double size) {
    return static_cast<double>(units_in(estimated_units, text)) * size / 1000.0;
}

namespace {

std::vector<std::string> wrap_text(std::string_view text, double size, double max_width,
                                   const CharUnits& units) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (true) {
        // CR and LF each end a paragraph by themselves: "a\r\nb" gives "a", "" and "b", and a
        // final line end gives a last empty line.
        const std::size_t end = text.find_first_of("\r\n", begin);
        wrap_paragraph(text.substr(begin, end == std::string_view::npos ? std::string_view::npos
                                                                        : end - begin),
                       size, max_width, units, lines);
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrap_text_helvetica(std::string_view text, double size, double max_width) {
    return wrap_text(text, size, max_width, helvetica_units);
}

std::vector<std::string> wrap_text_estimated(std::string_view text, double size, double max_width) {
    return wrap_text(text, size, max_width, estimated_units);
}

// `units` must hold a callable: it is asked for the width of a space even when the text is empty,
// and an empty std::function throws.
std::vector<std::string> wrap_text_measured(std::string_view text, double size, double max_width,
                                            const std::function<std::uint16_t(char32_t)>& units) {
    return wrap_text(text, size, max_width, units);
}

}  // namespace ts::fonts

/*
 * Checks line measuring, wrapping and line placement against widths worked out by hand. The
 * helvetica() measure is the base that the tests adjust with spacing, scales, fallback glyphs or a
 * source font. Wrapping is tested twice: on a table of short texts with known lines, and on a long
 * generated text where wrap_lines must agree with wrap_measuring_whole, a slow reference that
 * measures candidate lines from their start.
 */
#include "edit/line_measure.hpp"

#include <gtest/gtest.h>

#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/line_breaking.hpp"

namespace ts::edit {
namespace {

using Lines = std::vector<std::string>;

LineMeasure helvetica(double size = 10) {
    LineMeasure m;
    m.size = size;
    return m;
}

// Helvetica widths: H 722, e 556, l 222, o 556, space 278, w 722, r 333, d 556.
TEST(LineMeasure, StandardFontWidth) {
    LineMeasure m = helvetica();
    EXPECT_DOUBLE_EQ(measure_line_width(m, "Hello"), 10 * (722 + 556 + 222 + 222 + 556) / 1000.0);
    m.char_spacing = 1;
    m.word_spacing = 50;  // not added for a standard font
    m.horizontal_scale = 0.5;
    m.text_scale = 2;
    // The glyphs give 17.78, the four characters add 1 each for 21.78, and the scales 0.5 and 2
    // cancel out. Character spacing is therefore scaled together with the glyphs, and the space
    // counts as a character for it.
    EXPECT_DOUBLE_EQ(measure_line_width(m, "He l"),
                     (10 * (722 + 556 + 278 + 222) / 1000.0 + 4) * 0.5 * 2);
}

TEST(LineMeasure, FallbackGlyphsCountCharacters) {
    LineMeasure m = helvetica(20);
    // Advances are in ems, so they are multiplied by the size while the spacing is not: 1.7 * 20 +
    // 4 = 38.
    m.fallback_glyphs = GlyphAdvances{{U'Ж', 0.6}, {U'ы', 0.5}};
    m.char_spacing = 1;
    // Two Ж, one ы, one unknown character that adds only its spacing.
    EXPECT_DOUBLE_EQ(measure_line_width(m, "ЖыЖ?"), (2 * 0.6 + 0.5) * 20 + 4);
}

TEST(WrapLines, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> max;  // of the first line, the second and the rest
        Lines lines;
        bool ideographs = false;  // measured with 1 em fallback glyphs
    };
    // 22.78 wide, and a space is 2.78, so two words with their space take 48.34 and three take
    // 73.9. The limits in the table are built from these sums.
    const double hello = 10 * 2278 / 1000.0;  // "Hello"
    const std::vector<Case> cases = {
        {"first word fits alone", "Hello Hello", {hello + 1}, {"Hello", "Hello"}},
        {"exact fit", "Hello Hello", {2 * hello + 2.78}, {"Hello Hello"}},
        {"white space collapses", "Hello\t   Hello", {1000}, {"Hello Hello"}},
        {"empty middle line", "a\n\nb", {1000}, {"a", "", "b"}},
        {"trailing line feed", "a\n", {1000}, {"a", ""}},
        {"long word stands alone", "Hellohellohello a", {5}, {"Hellohellohello", "a"}},
        {"ideographs break anywhere", "日本語日本", {25}, {"日本", "語日", "本"}, true},
        {"no closing mark at a line start", "日本。日本", {25}, {"日", "本。", "日本"}, true},
        {"an indented first line is narrower",
         "Hello Hello Hello Hello Hello",
         {2 * hello + 2.78, 3 * hello + 5.56},
         {"Hello Hello", "Hello Hello Hello"}},
        {"widths past the list are its last",
         "Hello Hello Hello Hello Hello",
         {hello + 1, 2 * hello + 2.78},
         {"Hello", "Hello Hello", "Hello Hello"}},
    };
    LineMeasure ideographs = helvetica();
    // At size 10 an ideograph is 10 wide, so a limit of 25 holds two. In the closing mark case the
    // mark can't be parted from the character before it: the first character plus that pair would
    // be 30, so the pair moves to the next line together.
    ideographs.fallback_glyphs = GlyphAdvances{{U'日', 1}, {U'本', 1}, {U'語', 1}, {U'。', 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_lines(c.text, c.max, c.ideographs ? ideographs : helvetica()), c.lines)
            << c.name;
    }
}

// What wrapping gives when every candidate line is measured whole.
Lines wrap_measuring_whole(std::string_view text, double max, const LineMeasure& m) {
    Lines lines;
    std::size_t start = 0;
    while (true) {
        // find gives npos after the last line feed, and min turns that into the end of the text,
        // so the last paragraph takes the same path as the others.
        const std::size_t feed = std::min(text.find('\n', start), text.size());
        const std::size_t before = lines.size();
        std::string current;
        // Starts with one empty word, and a new one is opened only after a non-empty one. Runs of
        // white space and leading white space thus add no words, and trailing white space leaves
        // an empty word that yields no pieces.
        std::vector<std::u32string> words(1);
        for (char32_t c : base::code_points(text.substr(start, feed - start))) {
            if (!base::is_white_space(c))
                words.back() += c;
            else if (!words.back().empty())
                words.emplace_back();
        }
        for (const std::u32string& word : words) {
            std::vector<std::string> pieces;
            for (std::size_t i = 0; i < word.size(); ++i) {
                // A piece is the smallest run that must stay on one line. The test on i == 0 comes
                // first because word[i - 1] doesn't exist there.
                if (i == 0 || can_break_between(word[i - 1], word[i])) pieces.emplace_back();
                base::append_utf8(pieces.back(), word[i]);
            }
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                // The first piece of a line is taken without measuring, so a piece wider than max
                // gets a line to itself instead of looping or being cut.
                if (current.empty()) {
                    current = pieces[j];
                    continue;
                }
                // A space joins only the first piece of a word to what precedes it; later pieces
                // continue the same word. When the candidate is too wide, the space is dropped
                // with it and the new line starts at the piece.
                const std::string candidate = current + (j == 0 ? " " : "") + pieces[j];
                if (measure_line_width(m, candidate) > max) {
                    lines.push_back(current);
                    current = pieces[j];
                } else {
                    current = candidate;
                }
            }
        }
        // A paragraph without words leaves current empty and still has to give one empty line, as
        // "a\n\nb" does in the table.
        if (!current.empty() || lines.size() == before) lines.push_back(current);
        // Tested after the push, so a text ending in a line feed goes round once more with an
        // empty paragraph and gains a last empty line.
        if (feed == text.size()) break;
        start = feed + 1;
    }
    return lines;
}

// A font with codes for a few letters and, unless asked, no space.
fonts::PdfFont letters_font(bool with_space) {
    fonts::PdfFont font;
    font.standard_font.reset();
    font.widths.assign(256, 0);
    for (char c : std::string_view("abcdefgh")) {
        // Widths run from 300 for a to 559 for h, so lines with equally many letters can still
        // differ in width. Other codes keep the width 0.
        font.widths[static_cast<unsigned char>(c)] = 300 + 37 * (c - 'a');
        font.char_codes[static_cast<char32_t>(c)] = static_cast<unsigned char>(c);
    }
    if (with_space) {
        font.widths[32] = 250;
        font.char_codes[U' '] = 32;
    }
    return font;
}

// Carrying each line's width gives the lines that measuring every
// candidate whole gives, for every kind of font.
TEST(WrapLines, CarriedWidthGivesTheSameLines) {
    const fonts::PdfFont spaced = letters_font(true);
    const fonts::PdfFont unspaced = letters_font(false);
    std::vector<std::pair<const char*, LineMeasure>> measures;
    measures.emplace_back("standard", helvetica(9.5));
    LineMeasure fallback = helvetica(11);
    fallback.fallback_glyphs = GlyphAdvances{{U'日', 1.0}, {U'a', 0.41}, {U'本', 0.93}};
    fallback.char_spacing = 0.3;
    measures.emplace_back("fallback", fallback);
    for (const fonts::PdfFont* font : {&spaced, &unspaced}) {
        LineMeasure source = helvetica(10.25);
        // The measure keeps a pointer to the font, so both fonts must outlive the measures.
        source.source_font = font;
        source.use_source_font = true;
        source.char_spacing = 0.1;
        source.word_spacing = 0.7;
        source.horizontal_scale = 0.9;
        source.text_scale = 1.3;
        measures.emplace_back(font == &spaced ? "source with space" : "source without space",
                              source);
    }
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // The start is at most 4 and the length at most 4, so the substring stays within the eight
        // letters. For i = 3 it is "defg", followed by a double space, an x that the letter fonts
        // have no code for, and a space.
        text += std::string("abcdefgh").substr(i % 5, 1 + i % 4);
        text += i % 7 == 0 ? "日本。日本語" : "";
        text += i % 11 == 0 ? "\n" : (i % 3 ? " " : "  x ");
    }
    for (const auto& [name, measure] : measures) {
        for (double max : {20.0, 47.5, 120.0}) {
            EXPECT_EQ(wrap_lines(text, std::array{max}, measure),
                      wrap_measuring_whole(text, max, measure))
                << name << " " << max;
        }
    }
}

TEST(LineStartOffset, Alignments) {
    const LineMeasure m = helvetica();
    const double w = measure_line_width(m, "Hello");
    // The wrap width is 100 and "Hello" is 22.78, which leaves a slack of 77.22. The 2 divides the
    // offset: centred text starts at 19.305 and right-aligned text at 38.61.
    LinePlacement p{100, &m, 2, LineAlignment::Left, false, 0, false};
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), 0);
    p.alignment = LineAlignment::Centre;
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), (100 - w) / 2 / 2);
    p.alignment = LineAlignment::Right;
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), (100 - w) / 2);
    p.alignment = LineAlignment::Justify;
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), 0);
    // Justified text starts at the left edge, but at the right-aligned offset when it runs right
    // to left.
    p.rtl = true;
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), (100 - w) / 2);
    // One right-to-left paragraph wider than its reference width starts left of it.
    p.alignment = LineAlignment::Right;
    p.single_rtl_paragraph = true;
    p.reference_width = 10;
    EXPECT_LT(line_start_offset(p, "Hello"), 0);
    // (10 - 22.78) / 2 = -6.39: the reference width replaces the wrap width, and the negative
    // result is kept.
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), (10 - w) / 2);
    p.wrap_width = 1;  // no slack: never negative outside that case
    p.single_rtl_paragraph = false;
    EXPECT_DOUBLE_EQ(line_start_offset(p, "Hello"), 0);
}

TEST(LineMeasure, PlainSpaces) {
    fonts::PdfFont one_byte;
    EXPECT_TRUE(encodes_as_plain_spaces(one_byte, "   "));
    EXPECT_TRUE(encodes_as_plain_spaces(one_byte, ""));
    EXPECT_FALSE(encodes_as_plain_spaces(one_byte, " a"));
    fonts::PdfFont two_byte;
    two_byte.composite = true;
    two_byte.code_space.kind = fonts::CodeSpace::Kind::TwoBytes;
    two_byte.code_length = 2;
    // The length is given because the string would otherwise end at its zero byte. The two bytes
    // form one code, so the 0x20 in it isn't a one-byte space.
    EXPECT_FALSE(encodes_as_plain_spaces(two_byte, std::string("\0 ", 2)));
}

}  // namespace
}  // namespace ts::edit

/*
 * Measures lines, wraps text greedily and places each line within its width. The LineMeasure picks
 * one of three ways to measure: the source font when it is set and enabled, else the fallback
 * glyphs when given, else a standard font. LineMeter carries that choice for both measuring and
 * wrapping, so a wrapped line is judged by the same sums that measure_line_width gives. Wrapping
 * splits the text at line feeds, then into words, then into pieces at the allowed breaks. Widths
 * are in page units, and line_start_offset turns the free space back into text-space units.
 */
#include "edit/line_measure.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/line_breaking.hpp"
#include "edit/script_order.hpp"
#include "edit/source_font.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

using AdvanceTable = std::unordered_map<char32_t, double>;

AdvanceTable advance_table(const GlyphAdvances& glyphs) {
    AdvanceTable table;
    // When a character is listed twice, the first advance wins.
    for (const auto& [c, advance] : glyphs) table.try_emplace(c, advance);
    return table;
}

// The width of a line fed to it in parts, equal to measuring the parts
// joined. Only a font in legacy visual Indic order (whose characters are
// reordered over the whole line) keeps the text and measures it again.
class LineMeter {
  public:
    // The meter and its copies keep pointers to the measure and the table, so both must outlive
    // them. Without a source font the placeholder lets source_ be built; uses_source() is then
    // false and source_ is never fed or read.
    LineMeter(const LineMeasure& measure, const AdvanceTable& fallback)
        : measure_(&measure),
          fallback_(&fallback),
          source_(
              *(measure.source_font ? measure.source_font : &placeholder()),
              {measure.size, measure.space_advance, measure.char_spacing, measure.word_spacing}) {}

    void append(std::string_view text) {
        if (reorders()) {
            text_ += text;
            return;
        }
        if (uses_source()) {
            source_.append(text);
            return;
        }
        if (!measure_->fallback_glyphs) {
            // Whole thousandths of an em add up exactly, so feeding a line in parts gives the same
            // sum as feeding it at once.
            for (unsigned char byte : fonts::encode_win_ansi(text)) units_ += widths()[byte];
            chars_ += base::code_points(text).size();
            return;
        }
        for (char32_t c : base::code_points(text)) {
            ++chars_;
            // A character without a fallback glyph adds no advance but is still counted, so it
            // still gets character spacing.
            if (auto it = fallback_->find(c); it != fallback_->end()) {
                glyphs_ += it->second * measure_->size;
            }
        }
    }

    double width() const {
        const LineMeasure& m = *measure_;
        double w = 0;
        if (reorders()) {
            // Kept text is reordered and measured from its start on each call.
            w = text_advance(*m.source_font, matras_to_visual_order(text_),
                             {m.size, m.space_advance, m.char_spacing, m.word_spacing});
        } else if (uses_source()) {
            w = source_.advance();
        } else if (!m.fallback_glyphs) {
            // For example size 10, 1500 units and 3 characters spaced 0.2 give 15 + 0.6 = 15.6.
            w = m.size * static_cast<double>(units_) / 1000.0 +
                static_cast<double>(chars_) * m.char_spacing;
        } else {
            w = glyphs_ + static_cast<double>(chars_) * m.char_spacing;
        }
        // Scaling comes last, so it stretches the character spacing along with the glyphs.
        return w * m.horizontal_scale * m.text_scale;
    }

  private:
    static const fonts::PdfFont& placeholder() {
        static const fonts::PdfFont font;
        return font;
    }
    bool uses_source() const { return measure_->source_font && measure_->use_source_font; }
    bool reorders() const { return uses_source() && measure_->source_font->legacy_indic; }
    std::span<const std::uint16_t, 256> widths() const {
        // An index above 11 is measured as 11 and can't go outside the enumeration.
        const auto index = std::min<std::uint8_t>(measure_->standard_font_index, 11);
        return fonts::standard_font_widths(static_cast<fonts::StandardFont>(index));
    }

    const LineMeasure* measure_;
    const AdvanceTable* fallback_;
    SourceAdvanceMeter source_;
    std::string text_;
    std::uint64_t units_ = 0;
    std::size_t chars_ = 0;
    double glyphs_ = 0;
};

// The maximal runs of non-white-space characters.
std::vector<std::u32string> words_of(std::string_view segment) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (char32_t c : base::code_points(segment)) {
        if (base::is_white_space(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified contents; clear() makes it empty for the next
            // word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Cuts a word wherever a line may break inside it: "ab" followed by two ideographs gives three
// pieces, "ab" and each ideograph. The list starts with one empty piece so that back() is valid
// from the first character.
std::vector<std::string> pieces_of(const std::u32string& word) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (i > 0 && can_break_between(word[i - 1], word[i])) pieces.emplace_back();
        base::append_utf8(pieces.back(), word[i]);
    }
    return pieces;
}

}  // namespace

double measure_line_width(const LineMeasure& measure, std::string_view text) {
    const AdvanceTable fallback =
        measure.fallback_glyphs ? advance_table(*measure.fallback_glyphs) : AdvanceTable{};
    LineMeter meter(measure, fallback);
    meter.append(text);
    return meter.width();
}

std::vector<std::string> wrap_lines(std::string_view text, std::span<const double> max_widths,
                                    const LineMeasure& measure) {
    const auto max_width_of = [&](std::size_t line) {
        return max_widths[std::min(line, max_widths.size() - 1)];
    };
    const AdvanceTable fallback =
        measure.fallback_glyphs ? advance_table(*measure.fallback_glyphs) : AdvanceTable{};
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test includes text.size() so that a final line feed opens one more, empty line: "a\n"
    // gives "a" and "". Empty text gives one empty line.
    while (start <= text.size()) {
        const std::size_t feed = std::min(text.find('\n', start), text.size());
        const std::size_t lines_before = lines.size();
        std::string current;
        LineMeter meter(measure, fallback);
        for (const std::u32string& word : words_of(text.substr(start, feed - start))) {
            const std::vector<std::string> pieces = pieces_of(word);
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                const std::string& piece = pieces[j];
                // The first piece of a line is taken without a width check, so a piece that is too
                // wide still gets placed and the loop moves on.
                if (current.empty()) {
                    current = piece;
                    meter = LineMeter(measure, fallback);
                    meter.append(piece);
                    continue;
                }
                // The piece is tried on a copy, and the copy replaces the meter only when it fits.
                // The meter thus matches `current` at each step.
                LineMeter candidate = meter;
                // Only the first piece of a word follows a space; later pieces join directly. When
                // the line breaks here, the space is dropped.
                if (j == 0) candidate.append(" ");
                candidate.append(piece);
                // lines.size() is the index of the line being built. A line exactly as wide as the
                // maximum still fits.
                if (candidate.width() > max_width_of(lines.size())) {
                    lines.push_back(std::move(current));
                    current = piece;
                    meter = LineMeter(measure, fallback);
                    meter.append(piece);
                } else {
                    if (j == 0) current += ' ';
                    current += piece;
                    meter = std::move(candidate);
                }
            }
        }
        // A segment without words still yields an empty line, which keeps blank lines in the
        // result.
        if (!current.empty() || lines.size() == lines_before) lines.push_back(std::move(current));
        if (feed == text.size()) break;
        start = feed + 1;
    }
    return lines;
}

double line_start_offset(const LinePlacement& placement, std::string_view line) {
    const double t = placement.text_scale;
    const double w = measure_line_width(*placement.measure, line);
    // A line wider than the wrap width has no slack and starts at 0. With wrap width 200, a line
    // of 140 and t = 2, the slack is 30 and a centred line starts at 15.
    const double slack = std::max(placement.wrap_width - w, 0.0) / t;
    switch (placement.alignment) {
        case LineAlignment::Centre:
            return slack / 2;
        case LineAlignment::Right:
            // This difference is not clamped: a line of 120 against a reference of 100 starts at
            // -20 when t is 1, so its right edge stays at the reference width.
            return placement.single_rtl_paragraph ? (placement.reference_width - w) / t : slack;
        case LineAlignment::Justify:
            // Justified lines start like left-aligned ones, or at the right edge when the text
            // runs right to left.
            return placement.rtl ? slack : 0;
        case LineAlignment::Left:
        case LineAlignment::None:
            return 0;
    }
    return 0;
}

bool encodes_as_plain_spaces(const fonts::PdfFont& font, std::string_view bytes) {
    return std::ranges::all_of(fonts::split_codes(font, bytes), [](const fonts::CharCode& code) {
        // The length matters because a two-byte code can also have the value 32, and it must not
        // count as a plain space.
        return code.code == 32 && code.length == 1;
    });
}

}  // namespace ts::edit

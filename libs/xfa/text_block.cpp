/*
 * Breaks styled paragraphs into lines inside a box and gives each run of equal style its left end
 * and baseline. Run texts are cleaned up and cut into words that keep their trailing space, a
 * LineBreaker per paragraph collects the words into one shared list of lines, and a second pass
 * over that list computes heights, alignment and positions. Words are views into texts held by
 * lay_out_text_block, so lines are valid only during that call. Breaking and placing both measure
 * with the same widths, from the typeface's own faces where they have the character and from a
 * standard-font model otherwise, and must stay in step.
 */
#include "xfa/text_block.hpp"

#include <algorithm>
#include <array>
#include <deque>

#include "base/utf8.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/win_ansi.hpp"
#include "xfa/text_faces.hpp"

namespace ts::xfa {

namespace {

// Sizes outside the range are pulled to its ends: 0.5 becomes 1 and 500 becomes 300.
double clamp_text_size(double size) { return std::clamp(size, 1.0, 300.0); }

// Width of one character in thousandths of the size; the Helvetica table
// serves Times too, scaled when the units become points.
std::uint32_t char_units(StandardFamily family, char32_t c) {
    // Courier is fixed pitch, so the character itself does not matter.
    if (family == StandardFamily::Courier) return 600;
    static const auto widths = fonts::standard_font_widths(fonts::StandardFont::Helvetica);
    if (c == U'\t') return widths[' '];
    // A character that WinAnsi cannot encode is measured as a question mark.
    return widths[fonts::win_ansi_code(c).value_or('?')];
}

// Bold and Times widths are approximated by a factor on the Helvetica sum. "Hello" is 2278 units,
// so at size 10 it is 22.78 points in Helvetica, 22.78 * 0.92 = 20.9576 in Times, and 30 in
// Courier from 5 * 600 units.
double units_to_width(StandardFamily family, bool bold, std::uint64_t units, double size) {
    const double width = static_cast<double>(units) * size / 1000.0;
    switch (family) {
        case StandardFamily::Helvetica:
            return bold ? width * 1.04 : width;
        case StandardFamily::Times:
            return width * (bold ? 0.96 : 0.92);
        case StandardFamily::Courier:
            return width;
    }
    return width;
}

// Units are summed as integers and scaled once by the caller, so no rounding error builds up over
// a long text.
std::uint64_t text_units(StandardFamily family, std::string_view text) {
    std::uint64_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // ASCII bytes are code points already and skip the UTF-8 decoder; for the rest,
        // next_code_point moves the position on.
        if (byte < 0x80) {
            units += char_units(family, byte);
            ++at;
        } else {
            units += char_units(family, base::next_code_point(text, at));
        }
    }
    return units;
}

// The faces that draw the text, character by character; none when the
// standard fonts draw all of it.
TypefaceFaces drawing_faces(const TextBlockStyle& style, bool bold, bool italic) {
    // Without faces the empty result sends all measuring to the standard-font model.
    if (style.faces == nullptr) return {};
    return style.faces->faces_for(style.typeface, bold, italic);
}

// Spaces and invisible characters as the layout sees them.
std::string normalise_run_text(std::string_view text) {
    // Text of plain ASCII without tabs or line ends has nothing to replace and is copied whole.
    const bool plain = std::ranges::none_of(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || b == '\t' || b == '\n' || b == '\r';
    });
    if (plain) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = base::next_code_point(text, at);
        switch (c) {
            case U'\u2009':
            case U'\u2028':
            case U'\u2029':
            case U'\u202F':
            case U'\u3000':
            case U'\t':
            case U'\n':
            case U'\r':
                // These become ordinary spaces, and so also places where a line may break. The
                // no-break space U+00A0 is not among them: it passes through unchanged and keeps
                // its neighbours in one word.
                out += ' ';
                break;
            case U'\u200B':
            case U'\u200C':
            case U'\u200D':
            case U'\uFEFF':
            case U'\u00AD':
                // Zero-width characters and soft hyphens are dropped, so they are neither measured
                // nor drawn.
                break;
            case U'\u2010':
            case U'\u2011':
            case U'\u2012':
            case U'\u2013':
                out += '-';
                break;
            case U'\u2018':
            case U'\u2019':
                out += '\'';
                break;
            default:
                base::append_utf8(out, c);
        }
    }
    return out;
}

// Neighbouring words merge into one placed run when these values are equal, so a property that
// changes how a word is drawn has to be part of the comparison.
struct TextWordStyle {
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const TextWordStyle&, const TextWordStyle&) = default;
};

// A word's text lies in the block's normalised run texts.
struct TextWord {
    std::string_view text;
    TextWordStyle style;
    double width = 0;
};

struct TextLine {
    std::vector<TextWord> words;
    double width = 0;
    double max_size = 0;
    // True only for the first line of a paragraph, the one that the indent shortens.
    bool first = true;
    // 4 means the paragraph sets no alignment of its own, and the block's format decides.
    std::uint8_t align = 4;
};

// Fills the lines of one paragraph greedily and appends each finished line to the list shared by
// the whole block. Call add for the words in reading order, then finish once; without finish the
// last line would be lost. The style and the output list are held by reference and must outlive
// the breaker.
class LineBreaker {
  public:
    LineBreaker(const TextBlockStyle& style, double avail, double indent, std::uint8_t align,
                std::vector<TextLine>& out)
        : style_(style), avail_(avail), indent_(indent), out_(out) {
        // Starting from the block's size keeps a line from getting lower than that size: a line
        // holding only size 1 text in a size 10 block still counts as size 10. It also gives a
        // line without words its height.
        line_.max_size = style.size;
        line_.align = align;
    }

    void add(TextWord word) {
        // The width includes the word's trailing space, so that space counts towards the limit:
        // two Courier words "aaa " and "bbb " at size 10 need 48 points, and at 47 the second one
        // wraps.
        if (line_.width + word.width <= limit()) {
            append(std::move(word));
        } else if (!line_.words.empty()) {
            close();
            // The line just closed was the only one that could be indented, so the full width is
            // the measure for the new line.
            if (word.width > avail_) {
                break_by_characters(word);
            } else {
                append(std::move(word));
            }
        } else {
            break_by_characters(word);
        }
    }

    // Ends the paragraph; `keep_empty` closes a line even without words.
    void finish(bool keep_empty) {
        // Blank paragraphs keep their height only when the caller asks for it, as it does for all
        // but the last paragraph.
        if (!line_.words.empty() || (keep_empty && !any_word_)) close();
    }

  private:
    double limit() const { return line_.first ? avail_ - indent_ : avail_; }

    void append(TextWord word) {
        any_word_ = true;
        line_.width += word.width;
        line_.max_size = std::max(line_.max_size, word.style.size);
        line_.words.push_back(std::move(word));
    }

    void close() {
        // Resetting the line sets it back to an unset alignment and to being a first line, so the
        // alignment is carried over and the first-line mark cleared by hand.
        const std::uint8_t align = line_.align;
        out_.push_back(std::move(line_));
        line_ = TextLine{};
        line_.max_size = style_.size;
        line_.first = false;
        line_.align = align;
    }

    // Widths are added per character, so a long word costs linear time.
    void break_by_characters(const TextWord& word) {
        const TypefaceFaces faces = drawing_faces(style_, word.style.bold, word.style.italic);
        // The standard fonts' widths add up in whole units, as the width
        // model measures them.
        std::uint64_t units = 0;
        double ems = 0;
        const auto width_with = [&](std::uint64_t more_units, double more_ems) {
            return (ems + more_ems) * word.style.size +
                   units_to_width(style_.family, word.style.bold, units + more_units,
                                  word.style.size);
        };
        std::size_t piece_start = 0;
        std::size_t chars = 0;
        std::size_t at = 0;
        while (at < word.text.size()) {
            const std::size_t start = at;
            const char32_t c = base::next_code_point(word.text, at);
            TextFace* face = faces.empty() ? nullptr : face_of(faces, c);
            // A character adds either to the units or to the ems, never to both, just as
            // drawn_text_width counts it.
            const std::uint32_t cu = face != nullptr ? 0 : char_units(style_.family, c);
            const double ce = face != nullptr ? face_advance(*face, c) : 0;
            // The limit is asked for again at each character, since it grows once an indented
            // first line is closed. Requiring at least one character prevents empty pieces: a
            // character wider than the line is placed anyway.
            if (width_with(cu, ce) > limit() && chars >= 1) {
                append(TextWord{word.text.substr(piece_start, start - piece_start), word.style,
                                width_with(0, 0)});
                close();
                piece_start = start;
                units = 0;
                ems = 0;
                chars = 0;
            }
            units += cu;
            ems += ce;
            ++chars;
        }
        append(TextWord{word.text.substr(piece_start), word.style, width_with(0, 0)});
    }

    const TextBlockStyle& style_;
    double avail_;
    double indent_;
    std::vector<TextLine>& out_;
    TextLine line_;
    bool any_word_ = false;
};

// A value set on the run wins even when it is false, so a run can switch off the block's bold.
std::uint8_t inherited(std::optional<bool> run, bool block) { return run.value_or(block); }

}  // namespace

StandardFontResource standard_font_resource(StandardFamily family, bool bold, bool italic) {
    static constexpr std::array<StandardFontResource, 12> kFonts{{
        {"Helv", "Helvetica"},
        {"HeOb", "Helvetica-Oblique"},
        {"HeBo", "Helvetica-Bold"},
        {"HeBO", "Helvetica-BoldOblique"},
        {"Cour", "Courier"},
        {"CoOb", "Courier-Oblique"},
        {"CoBo", "Courier-Bold"},
        {"CoBO", "Courier-BoldOblique"},
        {"TiRo", "Times-Roman"},
        {"TiIt", "Times-Italic"},
        {"TiBo", "Times-Bold"},
        {"TiBI", "Times-BoldItalic"},
    }};
    // Each family takes four neighbouring entries in the order regular, italic, bold, bold italic,
    // so the table's order must not change. Times bold italic is 8 + 2 + 1 = 11, the last entry.
    const std::size_t base = family == StandardFamily::Helvetica ? 0
                             : family == StandardFamily::Courier ? 4
                                                                 : 8;
    return kFonts[base + (bold ? 2 : 0) + (italic ? 1 : 0)];
}

// Matches parts of the name, ignoring ASCII case. The order decides when several parts occur:
// "DejaVu Sans Mono" is Courier because "mono" is tested first. "Sans" rules out only the bare
// "serif" test, and an unknown or empty name gives Helvetica.
StandardFamily standard_family_for_typeface(std::string_view typeface) {
    std::string name(typeface);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
    if (has("courier") || has("mono")) return StandardFamily::Courier;
    if (has("times") || has("georgia") || has("garamond") || has("minion") ||
        (has("serif") && !has("sans"))) {
        return StandardFamily::Times;
    }
    return StandardFamily::Helvetica;
}

double standard_text_width(StandardFamily family, bool bold, std::string_view text, double size) {
    return units_to_width(family, bold, text_units(family, text), size);
}

double drawn_text_width(const TextBlockStyle& style, bool bold, bool italic, std::string_view text,
                        double size) {
    const TypefaceFaces faces = drawing_faces(style, bold, italic);
    if (faces.empty()) return standard_text_width(style.family, bold, text, size);
    // Characters no face has are drawn in the standard fonts.
    std::uint64_t units = 0;
    double ems = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        if (TextFace* face = face_of(faces, c))
            ems += face_advance(*face, c);
        else
            units += char_units(style.family, c);
    }
    // Face advances are in ems and model widths in thousandths, so the two sums are scaled
    // separately and added; one text may mix both.
    return ems * size + units_to_width(style.family, bold, units, size);
}

std::vector<RichParagraph> paragraphs_from_plain_text(std::string_view text) {
    std::vector<RichParagraph> paragraphs;
    const auto add = [&](std::string piece) {
        RichParagraph& p = paragraphs.emplace_back();
        p.h_align = XfaHAlign::Unset;
        p.runs.push_back(RichRun{{}, std::move(piece), std::nullopt});
    };
    // Every separator is LF, CR or starts with the byte E2 (U+2028, U+2029).
    if (text.find_first_of("\n\r\xE2") == std::string_view::npos) {
        add(std::string(text));
        return paragraphs;
    }
    std::string piece;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = base::next_code_point(text, at);
        // CR followed by LF is one separator; without this step "a\r\nb" would gain an empty
        // paragraph in the middle.
        if (c == U'\r' && at < text.size() && text[at] == '\n') ++at;
        if (c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029') {
            add(std::move(piece));
            // A moved-from string has an unspecified value, so it is emptied before it is used
            // again.
            piece.clear();
        } else {
            piece.append(text, start, at - start);
        }
    }
    // The rest is added even when empty, so "a\n" gives two paragraphs and there is always at
    // least one.
    add(std::move(piece));
    return paragraphs;
}

TextBlockLayout lay_out_text_block(const std::vector<RichParagraph>& paragraphs, TextBox box,
                                   const ParagraphFormat& format, const TextBlockStyle& style,
                                   const EmbedResolver& resolve) {
    // At least one point of width remains however large the margins are, and a negative indent
    // counts as none.
    const double avail = std::max(box.w - format.margin_left - format.margin_right, 1.0);
    const double indent = std::max(format.text_indent, 0.0);

    std::vector<TextLine> lines;
    // A deque leaves its elements in place as it grows. A vector would move the strings, and the
    // views into short ones would dangle.
    std::deque<std::string> texts;  // stable while the lines refer to them
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const RichParagraph& paragraph = paragraphs[p];
        LineBreaker breaker(style, avail, indent, static_cast<std::uint8_t>(paragraph.h_align),
                            lines);
        for (const RichRun& run : paragraph.runs) {
            TextWordStyle ws;
            ws.size = clamp_text_size(run.size.value_or(style.size));
            ws.bold = inherited(run.bold, style.bold);
            ws.italic = inherited(run.italic, style.italic);
            ws.underline = inherited(run.underline, style.underline);
            // Embedded text is taken as the resolver returns it, without normalising; with no
            // resolver the run is empty and adds no words.
            const std::string& text =
                texts.emplace_back(run.embed ? (resolve ? resolve(*run.embed) : std::string())
                                             : normalise_run_text(run.text));
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t space = text.find(' ', start);
                // The space stays with the word before it, so "a  b" becomes "a ", " " and "b".
                // Since every run is cut separately, a change of style inside a word is also a
                // possible break.
                const std::size_t end = space == std::string::npos ? text.size() : space + 1;
                TextWord word{std::string_view(text).substr(start, end - start), ws, 0};
                word.width = drawn_text_width(style, ws.bold, ws.italic, word.text, ws.size);
                breaker.add(std::move(word));
                start = end;
            }
        }
        breaker.finish(p + 1 < paragraphs.size());
    }

    const auto line_height = [&](const TextLine& line) {
        return format.line_height ? *format.line_height : 1.15 * line.max_size;
    };
    double height = 0;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        height += format.space_above + format.space_below;
    }
    for (const TextLine& line : lines) height += line_height(line);

    double offset = 0;
    // Text taller than the box gets no offset: it starts at the top and runs past the bottom.
    if (format.v_align == 1) offset = std::max((box.h - height) * 0.5, 0.0);
    if (format.v_align == 2) offset = std::max(box.h - height, 0.0);
    double y = box.y + format.space_above + offset;

    TextBlockLayout out;
    out.height = height;
    for (const TextLine& line : lines) {
        const double h = line_height(line);
        const double s = line.max_size;
        y += h;
        // The line's height has been added already, so a blank line takes up room without placing
        // a run.
        if (line.words.empty()) continue;
        // Here y is the line's bottom edge. Half of the height beyond 0.8 of the size goes below
        // the text, plus 0.08 of the size: at size 10 and height 11.5 the baseline is 11.5 - 1.75
        // - 0.8 = 8.95.
        const double baseline = y - 0.5 * std::max(h - 0.8 * s, 0.0) - 0.08 * s;
        const std::uint8_t align = line.align == 4 ? format.h_align : line.align;
        const TextWord& last = line.words.back();
        // One closing space is left out of the alignment, so it does not push centred or
        // right-aligned text to the left.
        const double trailing =
            last.text.ends_with(' ')
                ? drawn_text_width(style, last.style.bold, last.style.italic, " ", last.style.size)
                : 0.0;
        const double first_indent = line.first ? indent : 0.0;
        const double free = avail - first_indent - std::max(line.width - trailing, 0.0);
        double x = box.x + format.margin_left + first_indent;
        if (align == 1) x += std::max(free * 0.5, 0.0);
        if (align == 2) x += std::max(free, 0.0);

        for (std::size_t i = 0; i < line.words.size();) {
            const TextWordStyle& ws = line.words[i].style;
            PlacedRun run;
            // The first pass always matches its own style, so the outer loop moves on with every
            // run.
            for (; i < line.words.size() && line.words[i].style == ws; ++i) {
                run.text += line.words[i].text;
            }
            run.size = ws.size;
            run.colour = style.colour;
            run.family = style.family;
            run.typeface = style.typeface;
            run.bold = ws.bold;
            run.italic = ws.italic;
            run.underline = ws.underline;
            run.x = x;
            run.y = baseline;
            x += drawn_text_width(style, ws.bold, ws.italic, run.text, ws.size);
            out.runs.push_back(std::move(run));
        }
    }
    return out;
}

double measure_text_height(const std::vector<RichParagraph>& paragraphs, double width,
                           const ParagraphFormat& format, const TextBlockStyle& style,
                           const EmbedResolver& resolve) {
    ParagraphFormat top = format;
    // The reported height depends on neither the vertical alignment nor the box height, so top
    // alignment and a height of 0 serve for measuring.
    top.v_align = 0;
    return lay_out_text_block(paragraphs, TextBox{0, 0, std::max(width, 1.0), 0}, top, style,
                              resolve)
        .height;
}

}  // namespace ts::xfa

// Lines joined back into the paragraphs they were broken from: where a line
// ends before the column's edge with room for the next line's first word,
// or the next line starts further in, a paragraph has ended.
#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

// A line follows the one before at most this share of its size further
// than the page's usual pitch, or the paragraph's own once it has one.
constexpr double kPitchSlack = 0.25;
// Line pitches, in sizes, looked at for a page's usual one, and the one
// taken without any.
constexpr double kLeastPitch = 0.5;
constexpr double kMostPitch = 3;
constexpr double kDefaultPitch = 1.5;
// Left edges this many sizes apart make an indent.
constexpr double kIndentSizes = 0.5;
// A space's width in sizes, and the error of a word's estimated width the
// room at a line's end must pass to show the line ended its paragraph.
constexpr double kSpaceSizes = 0.2;
constexpr double kWidthErrorSizes = 0.5;

double size_of(const ExportRun& run) {
    return std::isfinite(run.font_size) && run.font_size > 0 ? run.font_size : 11;
}

bool same_style(const ExportRun& a, const ExportRun& b) {
    return std::fabs(a.font_size - b.font_size) < 0.5 && a.bold == b.bold && a.italic == b.italic;
}

// The first word's width, from the line's mean width per character.
double first_word_width(const ExportRun& run) {
    const std::string_view text = run.text;
    const std::size_t characters = base::code_points(text).size();
    if (characters == 0) return 0;
    const std::string_view word = text.substr(0, text.find(' '));
    return (run.x1 - run.x0) * static_cast<double>(base::code_points(word).size()) /
           static_cast<double>(characters);
}

bool centred_on(const ExportRun& a, const ExportRun& b, double tolerance) {
    return std::fabs((a.x0 + a.x1) - (b.x0 + b.x1)) / 2 <= tolerance;
}

bool is_letter_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// Whether the line ends too near `right` for the next line's first word:
// else the line was its paragraph's last.
bool no_room_for(const ExportRun& line, const ExportRun& next, double right) {
    const double room = right - line.x1;
    return room < (kSpaceSizes + kWidthErrorSizes) * size_of(next) + first_word_width(next);
}

// Whether the first strong character of the text is of a right-to-left
// script (Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms).
bool right_to_left(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
            (c >= 0xFE70 && c <= 0xFEFF))
            return true;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c < 0x0590) ||
            c >= 0x0900)
            return false;
    }
    return false;
}

ExportRun mirrored(const ExportRun& run) {
    ExportRun out = run;
    out.x0 = -run.x1;
    out.x1 = -run.x0;
    return out;
}

// The tests across the line: the two overlap, and the next one is neither
// set in nor the line before short of the edge by more than its first word.
// `count` is the number of the paragraph's lines so far.
bool goes_on_across(const ExportRun& last, const ExportRun& next, double right, std::size_t count) {
    if (!(std::fmin(last.x1, next.x1) > std::fmax(last.x0, next.x0))) return false;
    const double indent = kIndentSizes * size_of(next);
    // Lines centred on one another (a title over two lines) go on whatever
    // their edges.
    if (centred_on(last, next, indent) && std::fabs(last.x0 - next.x0) > indent) return true;
    // A line further in starts a paragraph; one further out follows only a
    // first line set in.
    if (next.x0 > last.x0 + indent) return false;
    if (next.x0 < last.x0 - indent && count > 1) return false;
    return no_room_for(last, next, std::fmax(right, std::fmax(last.x1, next.x1)));
}

}  // namespace

bool continues_paragraph(std::span<const ExportRun* const> lines, const ExportRun& next,
                         const ParagraphBounds& bounds) {
    if (lines.empty()) return false;
    const ExportRun& last = *lines.back();
    if (!same_style(last, next)) return false;
    const double size = size_of(next);
    const double pitch = last.y0 - next.y0;
    if (!(pitch > size / 2 && pitch <= (bounds.pitch + kPitchSlack) * size)) return false;
    if (lines.size() >= 2) {
        // (None kept where the paragraph came over from the column before.)
        const double kept = lines[lines.size() - 2]->y0 - last.y0;
        if (kept > 0 && pitch > kept + kPitchSlack * size) return false;
    }
    // Right-to-left lines start at the right: seen in a mirror they start
    // at the left.
    if (right_to_left(last.text) && right_to_left(next.text))
        return goes_on_across(mirrored(last), mirrored(next), -bounds.left, lines.size());
    return goes_on_across(last, next, bounds.right, lines.size());
}

bool continues_in_next_column(const ExportRun& last, const ExportRun& next, double last_right,
                              double next_left) {
    return same_style(last, next) && next.x0 <= next_left + kIndentSizes * size_of(next) &&
           no_room_for(last, next, std::fmax(last_right, last.x1));
}

double usual_line_pitch(std::span<const ExportRun> ordered, std::span<const std::size_t> column,
                        const std::vector<bool>& in_table) {
    std::vector<double> pitches;
    for (std::size_t i = 1; i < ordered.size() && i < column.size() && i < in_table.size(); ++i) {
        if (in_table[i] || in_table[i - 1] || column[i] != column[i - 1]) continue;
        const ExportRun& a = ordered[i - 1];
        const ExportRun& b = ordered[i];
        if (!same_style(a, b)) continue;
        const double pitch = (a.y0 - b.y0) / size_of(b);
        if (pitch > kLeastPitch && pitch < kMostPitch) pitches.push_back(pitch);
    }
    if (pitches.empty()) return kDefaultPitch;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

std::size_t broken_word_hyphen(std::string_view line, std::string_view next) {
    if (next.empty() || !(next.front() >= 'a' && next.front() <= 'z')) return 0;
    for (const std::string_view hyphen : {"-", "\u00AD", "\u2010"}) {
        if (line.size() > hyphen.size() && line.ends_with(hyphen) &&
            is_letter_byte(line[line.size() - hyphen.size() - 1]))
            return hyphen.size();
    }
    return 0;
}

layout_block::Paragraph paragraph_of(std::span<const ExportRun* const> lines, int heading_level) {
    layout_block::Paragraph paragraph;
    paragraph.heading_level = heading_level;
    std::vector<double> pitches;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExportRun& line = *lines[i];
        std::string_view text = line.text;
        const std::size_t hyphen =
            i + 1 < lines.size() ? broken_word_hyphen(text, lines[i + 1]->text) : 0;
        text.remove_suffix(hyphen);
        std::vector<TextPiece>& pieces = paragraph.pieces;
        if (pieces.empty() || !(pieces.back().color == line.color))
            pieces.push_back({"", line.font_size, line.color, line.bold, line.italic});
        pieces.back().text += text;
        if (i + 1 < lines.size()) {
            if (hyphen == 0) pieces.back().text += ' ';
            const double pitch = line.y0 - lines[i + 1]->y0;
            if (pitch > 0) pitches.push_back(pitch);  // none from one column to the next
        }
    }
    if (!pitches.empty()) {
        std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
        paragraph.line_pitch = pitches[pitches.size() / 2];
    }
    return paragraph;
}

}  // namespace ts::export_

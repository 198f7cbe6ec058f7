/*
 * Measures text and turns it into show operators in a font that may lack characters, above all the
 * space. Encoding the whole string is tried first; failing that, the text is cut at its spaces and
 * each gap becomes a plain advance. The meter and source_font_text_ops must give a gap the same
 * width, or a line measured by one would not fit what the other writes. Font widths are in em
 * until the meter scales them by the size.
 */
#include "edit/source_font.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/operand_geometry.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/editing_font.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"

namespace ts::edit {
namespace {

// Cuts after the last plus sign without checking what stands before it: "ABCDEF+Helvetica" gives
// "Helvetica", and a name with no plus comes back whole. The result is a view into the argument,
// so it must not outlive that name.
std::string_view after_subset_tag(std::string_view name) {
    const std::size_t plus = name.rfind('+');
    return plus == std::string_view::npos ? name : name.substr(plus + 1);
}

// Empty pieces are visited too, so there is one more visit than there are spaces: "He  lo" gives
// "He", "" and "lo". Callers that write gaps rely on this to keep doubled, leading and trailing
// spaces.
template <class Visit>
void for_each_piece(std::string_view text, Visit visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        visit(text.substr(start,
                          space == std::string_view::npos ? text.size() - start : space - start));
        if (space == std::string_view::npos) return;
        start = space + 1;
    }
}

cos::PdfString string_of(std::string bytes) {
    cos::PdfString s;
    s.bytes = std::move(bytes);
    return s;
}

// Six capital letters and "+": the program holds only the glyphs the
// document used.
bool starts_with_subset_tag(std::string_view name) {
    if (name.size() < 7 || name[6] != '+') return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (name[i] < 'A' || name[i] > 'Z') return false;
    }
    return true;
}

}  // namespace

std::string substituted_font_note(std::string_view font) {
    return fmt::format("written in {}: the paragraph's font cannot show the new text", font);
}

std::string substituted_chars_note(std::u32string_view chars, std::string_view font) {
    std::string listed;
    // Keeps first-seen order while dropping repeats, and its size picks the pronoun: "aab" lists
    // "a b" and ends in "them", "aa" lists "a" and ends in "it".
    std::u32string seen;
    for (const char32_t c : chars) {
        if (seen.find(c) != std::u32string::npos) continue;
        seen.push_back(c);
        if (!listed.empty()) listed += " ";
        base::append_utf8(listed, c);
    }
    return fmt::format("{} written in {}: the paragraph's font cannot show {}", listed, font,
                       seen.size() == 1 ? "it" : "them");
}

std::optional<cos::Dictionary> font_entry_dict(const cos::Document& document,
                                               const cos::Object& value) {
    const cos::SharedObject resolved = cos::resolve_object(document, value);
    if (const cos::Dictionary* dict = resolved->as_dict()) return *dict;
    if (const cos::Stream* stream = resolved->as_stream()) return stream->dict;
    return std::nullopt;
}

std::optional<std::string> visible_space_code(const fonts::PdfFont& font) {
    auto space = fonts::encode_with_font(font, " ");
    if (!space || space->empty()) return std::nullopt;
    // A subset font keeps code 32 in its encoding while its program lacks the
    // glyph (TeX's fonts give it width 0): a space written so shows nothing.
    for (const fonts::CharCode& code : fonts::split_codes(font, *space)) {
        if (!(fonts::char_width(font, code.code) > 0)) return std::nullopt;
    }
    return space;
}

std::optional<std::string> encode_text_in_font(const fonts::PdfFont& font, std::string_view text) {
    // The space is tested apart because encoding alone would accept a space code of zero width,
    // and the words would run together.
    if (text.find(' ') != std::string_view::npos && !visible_space_code(font)) return std::nullopt;
    return fonts::encode_with_font(font, text);
}

bool font_can_show_words(const fonts::PdfFont& font, std::string_view text) {
    bool all = true;
    for_each_piece(text, [&](std::string_view piece) {
        // The visitor cannot stop the walk, so once a piece has failed the flag skips the encoding
        // of the rest.
        if (all && !piece.empty() && !fonts::encode_with_font(font, piece)) all = false;
    });
    return all;
}

double encoded_width(const fonts::PdfFont& font, std::string_view bytes) {
    double total = 0;
    for (const fonts::CharCode& code : fonts::split_codes(font, bytes)) {
        total += fonts::char_width(font, code.code);
    }
    return total;
}

double space_advance(const cos::Document& document, const cos::Dictionary& page_fonts,
                     const fonts::PdfFont& font) {
    if (auto space = visible_space_code(font)) return encoded_width(font, *space);
    const std::string_view base = after_subset_tag(font.base_font);
    // The first page font that has both the same base name and a visible space wins; a namesake
    // whose space is missing too is passed over and the search goes on.
    for (const cos::DictEntry& entry : page_fonts.entries) {
        const std::optional<cos::Dictionary> dict = font_entry_dict(document, entry.value);
        if (!dict) continue;
        const fonts::PdfFont other = fonts::load_pdf_font(document, *dict);
        if (after_subset_tag(other.base_font) != base) continue;
        if (auto space = visible_space_code(other)) return encoded_width(other, *space);
    }
    return kDefaultSpaceAdvance;
}

// Adds each code to the running total and to the caller's piece total. A code 0.5 em wide at size
// 10 with character spacing 1 adds 6.
void SourceAdvanceMeter::add_codes(std::string_view bytes, double& piece) {
    for (const fonts::CharCode& code : fonts::split_codes(*font_, bytes)) {
        double advance =
            fonts::char_width(*font_, code.code) * spacing_.size + spacing_.char_spacing;
        // PDF applies word spacing to the single-byte code 32 only, so a space encoded in two
        // bytes gets none.
        if (code.length == 1 && code.code == 32) advance += spacing_.word_spacing;
        whole_ += advance;
        piece += advance;
    }
}

// Two measures are kept side by side: the total for text that encodes whole, and the piece sums
// with a space count for when it does not. Both must be kept from the start, since a character
// that fails late in the line switches advance() to the second. A part may end in mid-word; the
// last piece stays open until a space closes it.
void SourceAdvanceMeter::append(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        const std::string_view piece = text.substr(start, space - start);
        if (!piece.empty()) {
            auto codes = fonts::encode_with_font(*font_, piece);
            if (codes) {
                double ignored = 0;
                // Once part of a word has failed, the rest of that word no longer counts towards
                // the piece sums, even if it arrives in a later call.
                add_codes(*codes, last_piece_encodes_ ? last_piece_ : ignored);
            } else {
                whole_encodes_ = false;
                last_piece_encodes_ = false;
            }
        }
        if (space == text.size()) return;
        if (whole_encodes_) {
            auto code = visible_space_code(*font_);
            double ignored = 0;
            if (code)
                add_codes(*code, ignored);
            else
                whole_encodes_ = false;
        }
        // A piece that failed is dropped here as a whole, including any part of it that had
        // encoded. The space itself is only counted, because its advance depends on which measure
        // is used in the end.
        if (last_piece_encodes_) closed_pieces_ += last_piece_;
        last_piece_ = 0;
        last_piece_encodes_ = true;
        ++spaces_;
        start = space + 1;
    }
}

// With size 10, a space advance of 0.3 and no other spacing, "Hello xyz" where only "Hello"
// encodes at 0.5 em a letter gives 25 for the word plus 3 for the gap, 28.
double SourceAdvanceMeter::advance() const {
    if (whole_encodes_) return whole_;
    const double per_space =
        spacing_.size * spacing_.space_advance + spacing_.char_spacing + spacing_.word_spacing;
    return closed_pieces_ + (last_piece_encodes_ ? last_piece_ : 0) +
           static_cast<double>(spaces_) * per_space;
}

double text_advance(const fonts::PdfFont& font, std::string_view text, const TextSpacing& spacing) {
    SourceAdvanceMeter meter(font, spacing);
    meter.append(text);
    return meter.advance();
}

EditResult<std::vector<content::Operation>> source_font_text_ops(const fonts::PdfFont& font,
                                                                 std::string_view text,
                                                                 const TextSpacing& spacing) {
    std::vector<content::Operation> ops;
    if (auto whole = encode_text_in_font(font, text)) {
        ops.push_back(content::new_operation("Tj", {cos::Object(string_of(std::move(*whole)))}));
        return ops;
    }
    // A TJ number moves the pen back by thousandths of the size, hence the minus sign and the
    // division. Size 10, space advance 0.3, character spacing 1 and word spacing 2 give -600,
    // which moves 6 units forward, the same as the meter's gap.
    const double adjustment =
        -1000.0 *
        ((spacing.char_spacing + spacing.word_spacing) / spacing.size + spacing.space_advance);
    // A size of 0 makes the division NaN or infinite. Text that encodes whole has returned by now,
    // so it is written even at size 0.
    if (!std::isfinite(adjustment))
        return edit_failure("the source font's space advance is invalid");
    bool first = true;
    bool shown = true;
    for_each_piece(text, [&](std::string_view piece) {
        if (!shown) return;
        // The gap goes before each piece but the first, and before the test for an empty piece, so
        // two spaces in a row give two adjustments.
        if (!first) {
            ops.push_back(
                content::new_operation("TJ", {cos::Object(cos::Array{number_object(adjustment)})}));
        }
        first = false;
        if (piece.empty()) return;
        auto codes = fonts::encode_with_font(font, piece);
        if (!codes) {
            shown = false;
            return;
        }
        ops.push_back(content::new_operation("Tj", {cos::Object(string_of(std::move(*codes)))}));
    });
    if (!shown) return edit_failure("the source font cannot show the replacement text");
    return ops;
}

std::optional<std::vector<std::uint8_t>> embedded_font_program_for_editing(
    const cos::Document& document, const cos::Dictionary& page_fonts,
    std::string_view resource_name) {
    const cos::Object* value = cos::dict_get(page_fonts, resource_name);
    if (!value) return std::nullopt;
    const std::optional<cos::Dictionary> dict = font_entry_dict(document, *value);
    if (!dict) return std::nullopt;
    const fonts::PdfFont font = fonts::load_pdf_font(document, *dict);
    // The tag is checked before the program is loaded, so a subset is refused even if its program
    // could be read.
    if (starts_with_subset_tag(font.base_font)) return std::nullopt;
    auto program = fonts::load_embedded_font_for_editing(document, *dict);
    if (!program || !fonts::validate_font_program(*program)) return std::nullopt;
    return program;
}

}  // namespace ts::edit

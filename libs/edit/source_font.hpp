#pragma once
// Measuring and writing edited text in the font the page already draws it
// with (often a subset that lacks some characters, the space among them),
// and finding that font's complete program when the page embeds one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::edit {

// Used when neither the font nor a page font of its base name has a space.
inline constexpr double kDefaultSpaceAdvance = 0.33;

// The note of an edit whose spaces the font cannot show: they are written
// as gaps between the words instead.
inline constexpr std::string_view kWordGapNote =
    "spaces written as word gaps: the font has no space";

// The note of an edit written in another font than the paragraph's.
std::string substituted_font_note(std::string_view font);
// The note of an edit that set these characters (each once) in another font.
std::string substituted_chars_note(std::u32string_view chars, std::string_view font);

// The dictionary of a font entry's value (a stream's dictionary counts).
std::optional<cos::Dictionary> font_entry_dict(const cos::Document& document,
                                               const cos::Object& value);

// The codes of a space the font draws with an advance; none when it has no
// space or its space is of width 0.
std::optional<std::string> visible_space_code(const fonts::PdfFont& font);

// The codes of the whole text, spaces included; none when a character has
// no code or the text has a space the font cannot show.
std::optional<std::string> encode_text_in_font(const fonts::PdfFont& font, std::string_view text);

// True when every piece of the text between spaces has codes in the font;
// spaces themselves need none.
bool font_can_show_words(const fonts::PdfFont& font, std::string_view text);

// Sum of the widths (em) of the codes in the bytes.
double encoded_width(const fonts::PdfFont& font, std::string_view bytes);

// The advance (em) of a space: the font's own, else that of a page font of
// the same base name after its subset tag, else kDefaultSpaceAdvance.
double space_advance(const cos::Document& document, const cos::Dictionary& page_fonts,
                     const fonts::PdfFont& font);

struct TextSpacing {
    double size = 0;           // Tf size
    double space_advance = 0;  // em
    double char_spacing = 0;   // Tc
    double word_spacing = 0;   // Tw
};

// The advance of a text fed to it in parts, in text-space units: the parts
// joined measure as text_advance measures the whole, so a line can grow
// word by word without being measured again from its start.
class SourceAdvanceMeter {
  public:
    SourceAdvanceMeter(const fonts::PdfFont& font, const TextSpacing& spacing)
        : font_(&font), spacing_(spacing) {}
    void append(std::string_view text);
    double advance() const;

  private:
    void add_codes(std::string_view bytes, double& piece);

    const fonts::PdfFont* font_;
    TextSpacing spacing_;
    double whole_ = 0;  // while every character so far encodes
    bool whole_encodes_ = true;
    double closed_pieces_ = 0;  // pieces before the last space that encode
    double last_piece_ = 0;
    bool last_piece_encodes_ = true;
    std::size_t spaces_ = 0;
};

// The advance in text-space units. Pieces the font cannot encode add
// nothing; when the whole text does not encode, every space advances by
// the space advance.
double text_advance(const fonts::PdfFont& font, std::string_view text, const TextSpacing& spacing);

// One Tj when the whole text encodes; otherwise each word as a Tj and each
// space as a TJ adjustment.
EditResult<std::vector<content::Operation>> source_font_text_ops(const fonts::PdfFont& font,
                                                                 std::string_view text,
                                                                 const TextSpacing& spacing);

// The complete embedded program of the page font of that resource name, fit
// for editing; none for a subset (its program lacks the glyphs new text
// needs) or a program that cannot be used.
std::optional<std::vector<std::uint8_t>> embedded_font_program_for_editing(
    const cos::Document& document, const cos::Dictionary& page_fonts,
    std::string_view resource_name);

}  // namespace ts::edit

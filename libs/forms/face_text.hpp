#pragma once
// Text runs of appearance streams drawn with an embedded composite face: a
// Type0 font with two-byte codes (Identity-H, or the embedded CMap of a CFF
// program) whose program the document carries, as the embedding of the
// font layer writes them (type0_embed.hpp). Text is
// written in the face's own codes and measured by its own widths, so that
// an appearance lays its lines out as the face draws them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::forms {

struct EmbeddedFace {
    std::shared_ptr<const fonts::PdfFont> font;  // never null
};

// The font resource (a dictionary or a reference to one) as an embedded
// face; nothing when it is no Type0 font with two-byte codes of Identity-H
// or an embedded CMap, and an embedded program. A face is loaded once while
// its font dictionary's object stays loaded: a form draws all its fields
// with a few faces, and loading one reads its whole ToUnicode map.
std::optional<EmbeddedFace> read_embedded_face(const cos::Document& document,
                                               const cos::Object& font);

// The string operand bytes that draw the text in the face; nothing when a
// character has no code in it.
std::optional<std::string> face_text_codes(const EmbeddedFace& face, std::string_view text);

// The text's width at `size` by the face's widths; a character without a
// code counts as none.
double face_text_width(const EmbeddedFace& face, std::string_view text, double size);

// Lines no wider than `max_width` by the face's widths, broken as
// fonts::wrap_text_measured breaks them.
std::vector<std::string> wrap_face_text(const EmbeddedFace& face, std::string_view text,
                                        double size, double max_width);

}  // namespace ts::forms

#pragma once
// The faces of XFA page text whose typeface is no standard font: the
// installed face fontconfig matches for the template's family, weight and
// posture, else one of the font layer's fallback faces, each used for a
// text it covers whole. Text no face covers keeps the standard fonts.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cos/object.hpp"
#include "fonts/char_map.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::xfa {

struct TextFace {
    std::shared_ptr<const std::vector<std::uint8_t>> owned;  // none for a built-in face
    fonts::FontProgram program;
    std::string postscript;
    fonts::CharMap map;
    // The program's stream once a page of this write embedded it.
    std::optional<cos::Reference> stored_program;
    // The form's resource that draws field values in the face, once a
    // field of this write embedded it whole.
    std::optional<std::string> field_resource;
    // Advances in ems, read as characters are first measured.
    std::unordered_map<char32_t, double> advances;
};

// The character's advance in the face, in ems.
double face_advance(TextFace& face, char32_t c);
// The text's width in the face at `size` points.
double face_text_width(TextFace& face, std::string_view text, double size);

// Whether the typeface names one of the standard fonts, which pages draw
// without embedding anything.
bool is_standard_typeface(std::string_view typeface);

// One write's faces, each read once.
class TextFaces {
  public:
    // The face to draw `text` with; nothing when the standard fonts draw it.
    TextFace* face_for(std::string_view typeface, bool bold, bool italic, std::string_view text);

  private:
    std::optional<std::size_t> add(std::shared_ptr<const std::vector<std::uint8_t>> owned,
                                   fonts::FontProgram program, std::string postscript);
    std::map<std::tuple<std::string, bool, bool>, std::optional<std::size_t>> matched_;
    std::deque<TextFace> faces_;  // addresses stay
    std::optional<std::vector<std::size_t>> fallbacks_;
};

}  // namespace ts::xfa

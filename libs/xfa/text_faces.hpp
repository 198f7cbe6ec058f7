#pragma once
// The faces of XFA page text whose typeface is no standard font: the
// installed face fontconfig matches for the template's family, weight and
// posture for the characters it has, and for each other character the
// first of the font layer's fallback faces that has it. A character no
// face has keeps the standard fonts.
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

// Whether the typeface names one of the standard fonts, which pages draw
// without embedding anything.
bool is_standard_typeface(std::string_view typeface);

// The faces a typeface's text tries, in order: the matched face, then the
// fallback faces; none for a standard typeface.
using TypefaceFaces = std::vector<TextFace*>;

// The first of the faces that has `c`; nothing when the standard fonts draw it.
TextFace* face_of(const TypefaceFaces& faces, char32_t c);

// One write's faces, each read once.
class TextFaces {
  public:
    TypefaceFaces faces_for(std::string_view typeface, bool bold, bool italic);

  private:
    std::optional<std::size_t> add(std::shared_ptr<const std::vector<std::uint8_t>> owned,
                                   fonts::FontProgram program, std::string postscript);
    std::map<std::tuple<std::string, bool, bool>, std::optional<std::size_t>> matched_;
    std::deque<TextFace> faces_;  // addresses stay
    std::optional<std::vector<std::size_t>> fallbacks_;
};

}  // namespace ts::xfa

/*
 * Chooses the faces for text in a typeface outside the standard fonts and measures characters in
 * them. faces_for loads a match once per typeface, bold and italic, and lists it ahead of the
 * fallback faces; face_of takes the first listed face that maps a character, and face_advance
 * measures it there. The listed pointers lead into faces_, so they live no longer than the
 * TextFaces that gave them.
 */
#include "xfa/text_faces.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/system_font_match.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::xfa {

namespace {

// Faces read from the system in one write: each may hold 16 MiB.
constexpr std::size_t kMaxMatchedFaces = 8;

}  // namespace

double face_advance(TextFace& face, char32_t c) {
    // The slot starts at 0 before the font is read, so a character without a readable advance is
    // remembered as 0.
    const auto [at, added] = face.advances.try_emplace(c, 0.0);
    if (added) {
        const fonts::SfntTables sfnt(face.program);
        const double units = sfnt.units_per_em();
        // An advance of 1024 units at 2048 units per em gives 0.5; zero units leave the 0.
        if (units > 0)
            at->second = fonts::hmtx_advance(sfnt, face.map.glyph(c)).value_or(0) / units;
    }
    return at->second;
}

bool is_standard_typeface(std::string_view typeface) {
    return typeface == "Courier" || typeface == "Helvetica" || typeface == "Times" ||
           typeface == "Times-Roman";
}

std::optional<std::size_t> TextFaces::add(std::shared_ptr<const std::vector<std::uint8_t>> owned,
                                          fonts::FontProgram program, std::string postscript) {
    if (fonts::sfnt_header_problem(program)) return std::nullopt;
    std::optional<fonts::CharMap> map = fonts::CharMap::open(program);
    if (!map) return std::nullopt;
    faces_.push_back(TextFace{.owned = std::move(owned),
                              .program = program,
                              .postscript = std::move(postscript),
                              .map = std::move(*map)});
    return faces_.size() - 1;
}

TextFace* face_of(const TypefaceFaces& faces, char32_t c) {
    for (TextFace* face : faces) {
        if (face->map.glyph(c) != 0) return face;
    }
    return nullptr;
}

TypefaceFaces TextFaces::faces_for(std::string_view typeface, bool bold, bool italic) {
    if (typeface.empty() || is_standard_typeface(typeface)) return {};
    auto [at, added] = matched_.try_emplace({std::string(typeface), bold, italic});
    // The new entry already counts, as do those that matched nothing: the ninth distinct
    // combination is not looked up and gets the fallback faces alone.
    if (added && matched_.size() <= kMaxMatchedFaces) {
        if (std::optional<fonts::SystemFace> face =
                fonts::match_system_font(typeface, bold, italic)) {
            // Made before the move below, which leaves face->program null.
            const fonts::FontProgram program(*face->program);
            at->second = add(std::move(face->program), program, std::move(face->postscript));
        }
    }
    if (!fallbacks_) {
        fallbacks_.emplace();
        for (fonts::FontProgram program : fonts::fallback_face_programs()) {
            std::expected<fonts::FontNames, std::string> names =
                fonts::read_font_family_name(program);
            if (!names) continue;
            if (std::optional<std::size_t> index = add(nullptr, program, names->postscript))
                fallbacks_->push_back(*index);
        }
    }
    TypefaceFaces faces;
    if (at->second) faces.push_back(&faces_[*at->second]);
    for (std::size_t index : *fallbacks_) faces.push_back(&faces_[index]);
    return faces;
}

}  // namespace ts::xfa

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

bool covers(const TextFace& face, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (face.map.glyph(base::next_code_point(text, at)) == 0) return false;
    }
    return true;
}

}  // namespace

double face_advance(TextFace& face, char32_t c) {
    const auto [at, added] = face.advances.try_emplace(c, 0.0);
    if (added) {
        const fonts::SfntTables sfnt(face.program);
        const double units = sfnt.units_per_em();
        if (units > 0)
            at->second = fonts::hmtx_advance(sfnt, face.map.glyph(c)).value_or(0) / units;
    }
    return at->second;
}

double face_text_width(TextFace& face, std::string_view text, double size) {
    double ems = 0;
    for (std::size_t at = 0; at < text.size();)
        ems += face_advance(face, base::next_code_point(text, at));
    return ems * size;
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

TextFace* TextFaces::face_for(std::string_view typeface, bool bold, bool italic,
                              std::string_view text) {
    if (typeface.empty() || is_standard_typeface(typeface)) return nullptr;
    auto [at, added] = matched_.try_emplace({std::string(typeface), bold, italic});
    if (added && matched_.size() <= kMaxMatchedFaces) {
        if (std::optional<fonts::SystemFace> face =
                fonts::match_system_font(typeface, bold, italic)) {
            const fonts::FontProgram program(*face->program);
            at->second = add(std::move(face->program), program, std::move(face->postscript));
        }
    }
    if (at->second && covers(faces_[*at->second], text)) return &faces_[*at->second];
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
    for (std::size_t index : *fallbacks_) {
        if (covers(faces_[index], text)) return &faces_[index];
    }
    return nullptr;
}

}  // namespace ts::xfa

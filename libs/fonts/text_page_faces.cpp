/*
 * Picks a face for each character, measures text with that choice, embeds the fallback faces a
 * text needs and writes the operators that show it. face_of makes the choice for measuring,
 * embedding and showing alike, so widths and drawn glyphs agree. embed switches face_of from the
 * faces' character maps to the codes it handed out. It therefore has to run, over all the text to
 * be drawn, before show_line meets a character of a fallback face.
 */
#include "fonts/text_page_faces.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/utf8.hpp"
#include "fonts/bidi_runs.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/truetype_glyphs.hpp"
#include "fonts/type0_embed.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::fonts {

namespace {

bool is_layout_control(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\f' || c == U'\t'; }

// A character outside WinAnsi gets the width of "?", the byte show_line writes for it when there
// is no first face.
std::uint16_t helvetica_advance(char32_t c) {
    const auto widths = standard_font_widths(StandardFont::Helvetica);
    return widths[win_ansi_code(c).value_or('?')];
}

}  // namespace

TextPageFaces TextPageFaces::helvetica_only() { return TextPageFaces(); }

TextPageFaces TextPageFaces::with_fallbacks(std::string helvetica_resource,
                                            std::optional<FirstFace> first) {
    TextPageFaces faces;
    faces.helvetica_resource_ = std::move(helvetica_resource);
    faces.first_ = std::move(first);
    for (FontProgram program : fallback_face_programs()) {
        // A face that cannot be read is left out rather than reported. Face indices count only the
        // accepted faces, in the order of fallback_face_programs.
        if (sfnt_header_problem(program)) continue;
        std::expected<FontNames, std::string> names = read_font_family_name(program);
        std::optional<CharMap> map = CharMap::open(program);
        const std::uint16_t units_per_em = SfntTables(program).units_per_em();
        if (!names || !map || units_per_em == 0) continue;
        faces.faces_.push_back(Face{program,
                                    std::move(names->postscript),
                                    std::move(*map),
                                    static_cast<double>(units_per_em),
                                    {},
                                    {}});
    }
    return faces;
}

// The first match wins, so the order of faces_ is the order of preference. A character that was
// given no code, or whose face was refused, is no longer answered for by that face after embed.
std::optional<int> TextPageFaces::face_of(char32_t c) const {
    if (first_ ? first_->codes(c).has_value() : win_ansi_code(c).has_value()) return kHelvetica;
    for (std::size_t index = 0; index < faces_.size(); ++index) {
        const Face& face = faces_[index];
        if (embedded_ ? face.codes.contains(c) : face.map.glyph(c) != 0)
            return static_cast<int>(index);
    }
    return std::nullopt;
}

std::uint16_t TextPageFaces::units(char32_t c) const {
    const std::optional<int> face = face_of(c);
    // A character no face has shows nothing in the first face, and takes
    // no room.
    if (first_ && face.value_or(kHelvetica) == kHelvetica) return first_->units(c);
    // Without a first face, a character that no face has is measured as "?".
    if (!face || *face == kHelvetica) return helvetica_advance(c);
    const Face& drawing = faces_[static_cast<std::size_t>(*face)];
    const std::optional<std::uint16_t> advance =
        hmtx_advance(SfntTables(drawing.program), drawing.map.glyph(c));
    // The result is cut to whole thousandths: an advance of 1229 at 2048 units per em gives 600.
    // The cap keeps the value within 16 bits, and a missing advance counts as 0.
    return static_cast<std::uint16_t>(
        std::min(advance.value_or(0) * 1000.0 / drawing.units_per_em, 16000.0));
}

double TextPageFaces::width(std::string_view line, double size) const {
    double thousandths = 0;
    for (const char32_t c : base::code_points(line)) thousandths += units(c);
    return thousandths * size / 1000;
}

// A second call adds nothing: with embedded_ set, face_of returns a fallback face only for
// characters that already have a code.
void TextPageFaces::embed(cos::Document& document, std::string_view text, cos::Dictionary& fonts,
                          Programs programs) {
    // One list per entry of faces_, under the same index.
    std::vector<std::vector<ShapedGlyph>> glyphs(faces_.size());
    const auto add = [&](char32_t c) {
        const std::optional<int> face = is_layout_control(c) ? std::nullopt : face_of(c);
        if (!face || *face == kHelvetica) return;
        const auto index = static_cast<std::size_t>(*face);
        Face& drawing = faces_[index];
        // Repeated characters keep their first code. Once the list is full, further characters get
        // no code.
        if (drawing.codes.contains(c) || glyphs[index].size() >= kMaxShapedGlyphs) return;
        // Codes start at 1 and follow the position in the list, which is all the embedding
        // functions receive; codes and list must grow together. The third distinct character of a
        // face gets code 3.
        drawing.codes.emplace(c, static_cast<std::uint16_t>(glyphs[index].size() + 1));
        ShapedGlyph glyph{{}, drawing.map.glyph(c)};
        base::append_utf8(glyph.text, c);
        glyphs[index].push_back(std::move(glyph));
    };
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        add(c);
        // A right-to-left run shows a bracket as its mirror.
        add(mirrored(c));
    }
    for (std::size_t index = 0; index < faces_.size(); ++index) {
        Face& drawing = faces_[index];
        // A face that draws nothing in the text adds no font to the document.
        if (glyphs[index].empty()) continue;
        std::expected<std::string, std::string> resource =
            programs == Programs::subset
                ? embed_subset_font(document, fonts, drawing.program, drawing.postscript,
                                    glyphs[index])
                : embed_shaped_font(document, fonts, drawing.program, drawing.postscript,
                                    glyphs[index]);
        if (resource)
            drawing.resource = std::move(*resource);
        else
            drawing.codes.clear();
    }
    // Set only at the end, because the loop above needs face_of to answer from the character maps.
    embedded_ = true;
}

// Gathers neighbouring characters of one face into a run and writes each run as one string. Two
// Helvetica letters and then the first character coded in face 0 give, with `current` at
// kHelvetica, a literal string with Tj, a Tf naming face 0's resource, and <0001> with Tj;
// `current` ends as 0. codes.at throws for a fallback character if embed has not run.
std::string TextPageFaces::show_line(std::string_view line, double size, int& current) const {
    std::string out;
    std::string run;  // Helvetica's WinAnsi bytes, or a face's hexadecimal codes
    int run_face = current;
    const auto flush = [&] {
        if (run.empty()) return;
        // Compared with `current` and not with the previous run, so a line that goes on in the
        // face of the line before writes no Tf.
        if (run_face != current) {
            const std::string_view resource =
                run_face == kHelvetica ? std::string_view(helvetica_resource_)
                                       : faces_[static_cast<std::size_t>(run_face)].resource;
            out += fmt::format("/{} {} Tf ", resource, size);
            current = run_face;
        }
        out += run_face == kHelvetica ? literal_string(run) : "<" + run + ">";
        out += " Tj ";
        run.clear();
    };
    for (const char32_t c : visual_order(line)) {
        // Characters without a face join the Helvetica run: with a first face they add no bytes,
        // otherwise a "?".
        const int face = face_of(c).value_or(kHelvetica);
        if (face != run_face) {
            flush();
            run_face = face;
        }
        if (face == kHelvetica && first_)
            run += first_->codes(c).value_or(std::string());
        else if (face == kHelvetica)
            run += static_cast<char>(win_ansi_code(c).value_or('?'));
        else
            run += fmt::format("{:04X}", faces_[static_cast<std::size_t>(face)].codes.at(c));
    }
    flush();
    // An empty line still shows its string, as every line does.
    return out.empty() ? "() Tj " : out;
}

}  // namespace ts::fonts

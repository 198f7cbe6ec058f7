/*
 * Turns one laid-out page into PDF objects. The page's texts are walked first to collect the
 * characters each face must show, and the faces are embedded; then the items are walked in order,
 * adding operators to one content string and filling the resource and annotation lists, and last
 * the page dictionary is put together from these. Layout measures y downwards from the top, PDF
 * upwards from the bottom, so y is subtracted from the page height. Warnings, remembered images
 * and loaded faces live in the state that the caller passes in, so they carry over from page to
 * page.
 */
#include "xfa/page_drawing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "content/number_text.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "crypt/digest.hpp"
#include "fonts/bidi_runs.hpp"
#include "fonts/font_dictionary.hpp"
#include "fonts/type0_embed.hpp"
#include "fonts/win_ansi.hpp"
#include "xfa/form_pictures.hpp"
#include "xfa/text_block.hpp"
#include "xfa/text_faces.hpp"
#include "xfa/xfa_widgets.hpp"

namespace ts::xfa {

namespace {

// Serves both as the start of the warning and as the mark by which an earlier one is recognised,
// so both uses must keep sharing this constant.
constexpr std::string_view kUndrawableText =
    "some of the form's text has characters the standard fonts can't draw";

std::string number(double value) { return content::format_content_number(value); }

std::string rgb(const XfaColor& colour) {
    return format_rgb_operands(colour.r, colour.g, colour.b);
}

// Once per write: the first character met is the one named.
void warn_of_undrawable_text(XfaWidgetState& state, std::string_view text) {
    const std::optional<char32_t> undrawable = fonts::first_unencodable_char(text);
    if (!undrawable) return;
    if (std::any_of(state.warnings.begin(), state.warnings.end(), [](const std::string& warning) {
            return warning.starts_with(kUndrawableText);
        }))
        return;
    state.warnings.push_back(fmt::format(
        "{} (the first is \"{}\" (U+{:04X})); they are shown as ? until Tessolan can embed fonts "
        "for them",
        kUndrawableText, fonts::escape_char(*undrawable), static_cast<std::uint32_t>(*undrawable)));
}

// The image object to draw the picture with, or none after a warning.
std::optional<cos::Reference> picture_image(XfaWidgetState& state,
                                            const page_item::Picture& picture) {
    // Stands in when the picture has no bytes, so that this case takes the same path as other
    // unusable data. Being static, it can be bound by reference like the real bytes, without a
    // copy.
    static const std::vector<std::uint8_t> kNoBytes;
    const std::vector<std::uint8_t>& bytes = picture.bytes ? *picture.bytes : kNoBytes;
    const std::string digest = crypt::sha256(
        {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
    if (const auto known = state.images_by_digest.find(digest);
        known != state.images_by_digest.end()) {
        // A remembered number may by now hold something else, so the object is looked at again. If
        // it is no longer an image stream, the picture is stored anew.
        const cos::SharedObject object = cos::get_object(state.document, known->second.number);
        const cos::Stream* stream = object->as_stream();
        if (stream != nullptr && cos::dict_get_name(stream->dict, "Subtype") == "Image")
            return known->second;
    }
    std::expected<cos::Reference, std::string> stored =
        store_picture_image(state.document, bytes, picture.content_type);
    if (!stored) {
        state.warnings.push_back(std::move(stored.error()));
        return std::nullopt;
    }
    // With the map full, the picture is still stored and drawn; it is just not remembered, and a
    // later copy of it may be stored again.
    if (state.images_by_digest.size() < kMaxRememberedImages)
        state.images_by_digest.insert_or_assign(digest, *stored);
    return *stored;
}

// One embedded face of a page: the glyph records of the characters its
// texts use, each shown by the code of its position plus one.
struct PageFace {
    // The glyph at position k has the code k + 1, so glyphs and codes must grow together. Text
    // "ABA" gives two glyphs, with A as 1 and B as 2.
    std::vector<fonts::ShapedGlyph> glyphs;
    std::map<char32_t, std::uint16_t> codes;
    std::string resource;  // empty until embedded, and when embedding failed
};

// A text's characters in turn, each piece drawn by one page face, or by the
// standard fonts where `face` is null.
struct FacePiece {
    const PageFace* face = nullptr;
    std::string text;
};

// The faces each of the page's texts tries, character by character, the
// page's fonts embedded into `font_resources`; a character whose face could
// not be embedded keeps the standard fonts.
std::vector<TypefaceFaces> embed_text_faces(XfaWidgetState& state, const LaidOutPage& page,
                                            std::map<TextFace*, PageFace>& faces,
                                            cos::Dictionary& font_resources) {
    // Parallel to the page's items. Slots of items that are not text, or whose typeface is a
    // standard one, stay as constructed.
    std::vector<TypefaceFaces> of_item(page.items.size());
    for (std::size_t index = 0; index < page.items.size(); ++index) {
        const auto* text = std::get_if<page_item::Text>(&page.items[index]);
        if (text == nullptr || is_standard_typeface(text->typeface)) continue;
        // Made when the first text needs it and kept in the state, so pages with standard
        // typefaces alone never create it.
        if (!state.text_faces) state.text_faces = std::make_shared<TextFaces>();
        of_item[index] = state.text_faces->faces_for(text->typeface, text->bold, text->italic);
        for (const char32_t c : fonts::visual_order(text->text)) {
            TextFace* face = face_of(of_item[index], c);
            if (face == nullptr) continue;
            PageFace& used = faces[face];
            // A character already coded is not added twice. Past the glyph cap a new one gets no
            // code, and face_pieces then leaves it to the standard fonts. The largest code equals
            // the cap, so the cap must fit in 16 bits for the cast below.
            if (used.codes.contains(c) || used.glyphs.size() >= fonts::kMaxShapedGlyphs) continue;
            used.codes.emplace(c, static_cast<std::uint16_t>(used.glyphs.size() + 1));
            fonts::ShapedGlyph glyph{{}, face->map.glyph(c)};
            base::append_utf8(glyph.text, c);
            used.glyphs.push_back(std::move(glyph));
        }
    }
    // Embedding waits until all items have been walked, because a face shared by several texts
    // needs its complete glyph list. A failure adds no warning here; the empty resource name alone
    // tells the later steps not to use the face.
    for (auto& [face, used] : faces) {
        std::expected<std::string, std::string> embedded =
            fonts::embed_shaped_font(state.document, font_resources, face->program,
                                     face->postscript, used.glyphs, &face->stored_program);
        if (embedded) used.resource = std::move(*embedded);
    }
    return of_item;
}

// The text in visual order, cut where the face that draws it changes.
std::vector<FacePiece> face_pieces(const TypefaceFaces& tried,
                                   const std::map<TextFace*, PageFace>& faces,
                                   std::string_view text) {
    // An empty text still shows its string, in the standard fonts.
    std::vector<FacePiece> pieces;
    // The loop below makes no piece for an empty text, so one is made here; without it the caller
    // would write ET with no BT before it.
    if (text.empty()) pieces.emplace_back();
    for (const char32_t c : fonts::visual_order(text)) {
        const PageFace* face = nullptr;
        if (TextFace* text_face = face_of(tried, c)) {
            const auto used = faces.find(text_face);
            // A face counts only if it was embedded and has a code for this character. Otherwise
            // `face` stays null and the standard fonts take over, for this character and not for
            // the whole text.
            if (used != faces.end() && !used->second.resource.empty() &&
                used->second.codes.contains(c))
                face = &used->second;
        }
        // Faces are compared by address, so neighbours of one face join into one piece and a null
        // face forms pieces just the same. The pieces point into `faces`, which must outlive them.
        if (pieces.empty() || pieces.back().face != face) pieces.push_back({face, {}});
        base::append_utf8(pieces.back().text, c);
    }
    return pieces;
}

// The piece in its face's codes, as a hexadecimal string.
std::string face_codes(const PageFace& face, std::string_view text) {
    // Four digits per character, as codes are 16 bits: codes 1 and 2 give <00010002>. The lookup
    // throws for a character without a code, so only pieces that face_pieces assigned to this face
    // may be passed.
    std::string hex = "<";
    for (std::size_t at = 0; at < text.size();)
        hex += fmt::format("{:04X}", face.codes.at(base::next_code_point(text, at)));
    return hex + ">";
}

}  // namespace

std::string format_rgb_operands(double red, double green, double blue) {
    return number(red) + " " + number(green) + " " + number(blue);
}

cos::Reference write_xfa_page(XfaWidgetState& state, const LaidOutPage& page,
                              cos::Reference parent) {
    // An empty dictionary holds the number until the finished page replaces it at the end.
    const std::uint32_t page_number = cos::add_object(state.document, cos::Dictionary{});
    const double height = page.height;
    std::string content;
    // Sorted by name, so the resource list doesn't depend on the order of the texts, and a font
    // used twice is listed once.
    std::map<std::string, std::string_view> fonts;  // resource name to base font
    cos::Dictionary embedded_fonts;
    std::map<TextFace*, PageFace> faces;
    // Must run before the items are drawn: the text operators need the final codes and resource
    // names.
    const std::vector<TypefaceFaces> item_faces =
        embed_text_faces(state, page, faces, embedded_fonts);
    cos::Dictionary xobjects;
    cos::Array annots;
    for (std::size_t index = 0; index < page.items.size(); ++index) {
        std::visit(
            base::Overloaded{
                [&](const page_item::FilledRect& rect) {
                    // PDF wants the lower left corner. On a page 792 high, a rectangle at y 36
                    // with height 720 starts at 792 - 756 = 36. The fill colour is left set, which
                    // does no harm since rectangles and texts set their own.
                    content += fmt::format("{} rg {} {} {} {} re f\n", rgb(rect.colour),
                                           number(rect.x), number(height - (rect.y + rect.h)),
                                           number(rect.w), number(rect.h));
                },
                [&](const page_item::Line& line) {
                    // q and Q keep the line width and the dash pattern from reaching later lines;
                    // a solid line sets no dash and relies on this.
                    content += fmt::format("q {} RG {} w {}{} {} m {} {} l S Q\n", rgb(line.colour),
                                           number(line.width), line.dashed ? "[2 2] 0 d " : "",
                                           number(line.x1), number(height - line.y1),
                                           number(line.x2), number(height - line.y2));
                },
                [&](const page_item::Text& text) {
                    // Colour and position are written once, with the first piece. Later pieces
                    // change just the font and go on where the previous Tj ended, so Tm must not
                    // be repeated for them.
                    bool first = true;
                    for (const FacePiece& piece :
                         face_pieces(item_faces[index], faces, text.text)) {
                        std::string_view resource;
                        std::string shown;
                        if (piece.face != nullptr) {
                            resource = piece.face->resource;
                            shown = face_codes(*piece.face, piece.text);
                        } else {
                            warn_of_undrawable_text(state, piece.text);
                            const StandardFontResource font =
                                standard_font_resource(text.family, text.bold, text.italic);
                            fonts.emplace(font.resource_name, font.base_font);
                            resource = font.resource_name;
                            shown = fonts::literal_string(fonts::encode_win_ansi(piece.text));
                        }
                        content += fmt::format("{}/{} {} Tf ", first ? "BT " : " ", resource,
                                               number(text.size));
                        if (first)
                            content += fmt::format("{} rg 1 0 0 1 {} {} Tm ", rgb(text.colour),
                                                   number(text.x), number(height - text.y));
                        content += shown + " Tj";
                        first = false;
                    }
                    content += " ET\n";
                },
                [&](const page_item::Picture& picture) {
                    const std::optional<cos::Reference> image = picture_image(state, picture);
                    // Leaves this item's handler only; the items after it are still drawn.
                    if (!image) return;
                    // The item's index makes the name unique on the page, even when two items
                    // share one image object.
                    const std::string name = fmt::format("Im{}", index);
                    cos::dict_set(xobjects, name, *image);
                    // An image fills the unit square, so the matrix scales it to the picture's
                    // width and height and moves its lower left corner into place.
                    content += fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", number(picture.w),
                                           number(picture.h), number(picture.x),
                                           number(height - (picture.y + picture.h)), name);
                },
                [&](const page_item::Field& field) {
                    // A field adds nothing to the page content here, just an annotation. One
                    // without a box is passed over.
                    if (field.box)
                        annots.push_back(build_xfa_widgets(state, *field.box, height, page_number));
                },
            },
            page.items[index]);
    }

    cos::Dictionary font_resources;
    for (const auto& [name, base_font] : fonts)
        cos::dict_set(font_resources, name, fonts::standard_font_dictionary(base_font));
    // The entries are moved out, so `embedded_fonts` must not be used after this.
    for (cos::DictEntry& entry : embedded_fonts.entries)
        cos::dict_set(font_resources, entry.key, std::move(entry.value));
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", std::move(font_resources));
    // Font is written even when empty, XObject and Annots only when they hold something.
    if (!xobjects.empty()) cos::dict_set(resources, "XObject", std::move(xobjects));
    const std::uint32_t contents = cos::add_object(
        state.document,
        cos::Object(cos::new_flate_stream(
            cos::Dictionary{},
            std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()))));

    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Page"));
    cos::dict_set(dict, "Parent", parent);
    cos::dict_set(dict, "MediaBox",
                  cos::Array{cos::Object::real(0), cos::Object::real(0),
                             cos::Object::real(page.width), cos::Object::real(height)});
    cos::dict_set(dict, "Resources", std::move(resources));
    cos::dict_set(dict, "Contents", cos::Reference{contents, 0});
    if (!annots.empty()) cos::dict_set(dict, "Annots", std::move(annots));
    // Fills the number reserved at the start, which the widgets already refer to.
    cos::set_object(state.document, page_number, 0, cos::Object(std::move(dict)));
    return {page_number, 0};
}

}  // namespace ts::xfa

#include "xfa/field_fonts.hpp"

#include "fonts/type0_embed.hpp"
#include "xfa/text_faces.hpp"

namespace ts::xfa {

namespace {

// The kinds whose value the text appearance draws with the /DA font.
bool shows_text(const FieldKind& kind) {
    return std::holds_alternative<field_kind::Text>(kind) ||
           std::holds_alternative<field_kind::Password>(kind) ||
           std::holds_alternative<field_kind::Date>(kind) ||
           std::holds_alternative<field_kind::Choice>(kind);
}

}  // namespace

std::optional<std::string> field_font_resource(XfaWidgetState& state, const FieldBox& field) {
    if (!shows_text(field.kind) || field.typeface.empty() || is_standard_typeface(field.typeface))
        return std::nullopt;
    if (!state.text_faces) state.text_faces = std::make_shared<TextFaces>();
    // The first face the typeface's text tries; the appearance draws what it
    // lacks in the fallback faces.
    const TypefaceFaces faces =
        state.text_faces->faces_for(field.typeface, field.bold, field.italic);
    if (faces.empty()) return std::nullopt;
    TextFace* face = faces.front();
    if (!face->field_resource) {
        std::expected<std::string, std::string> embedded =
            fonts::embed_font_program(state.document, state.form_fonts, face->program,
                                      face->postscript, &face->stored_program);
        // An empty name remembers the refusal, so the face is not tried again.
        face->field_resource = embedded ? std::move(*embedded) : std::string();
    }
    if (face->field_resource->empty()) return std::nullopt;
    return face->field_resource;
}

}  // namespace ts::xfa

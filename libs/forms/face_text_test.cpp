/*
 * Embeds a built-in font program in a new document and reads it back as a face, so that encoding,
 * widths and wrapping run on a real font. Expected widths are relations between measurements
 * rather than fixed numbers, which keeps the tests independent of the font's metrics. The
 * remaining tests cover the reuse of loaded faces and the fonts that are turned down.
 */
#include "forms/face_text.hpp"

#include <gtest/gtest.h>

#include "cos/object_dictionary.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/type0_embed.hpp"

namespace ts::forms {
namespace {

// The entry in fonts is a reference into document, so the two are kept together and a face is read
// with both.
struct EmbeddedResource {
    cos::Document document = cos::new_document();
    cos::Dictionary fonts;
    std::string name;
};

// The first built-in face embedded whole, as a field's face is.
EmbeddedResource embedded_resource() {
    EmbeddedResource out;
    const std::vector<fonts::FontProgram> programs = fonts::fallback_face_programs();
    EXPECT_FALSE(programs.empty());
    // Embedding stores the font's objects in the document, adds an entry to fonts and returns the
    // key of that entry.
    auto name = fonts::embed_font_program(out.document, out.fonts, programs.front(), "Face");
    EXPECT_TRUE(name) << (name ? "" : name.error());
    if (name) out.name = *name;
    return out;
}

TEST(EmbeddedFaceText, WritesMeasuresAndBreaksByTheFacesOwnWidths) {
    EmbeddedResource resource = embedded_resource();
    const std::optional<EmbeddedFace> face =
        read_embedded_face(resource.document, *cos::dict_get(resource.fonts, resource.name));
    ASSERT_TRUE(face);
    const std::optional<std::string> codes = face_text_codes(*face, "Hi");
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->size(), 4u);                          // two bytes a character
    EXPECT_FALSE(face_text_codes(*face, "\xE2\x98\x83"));  // a snowman it lacks
    const double width = face_text_width(*face, "Hi", 10);
    EXPECT_GT(width, 0);
    // Widths are added code by code without kerning, so repeating the text doubles the width, just
    // as doubling the size does below.
    EXPECT_DOUBLE_EQ(face_text_width(*face, "HiHi", 10), 2 * width);
    EXPECT_DOUBLE_EQ(face_text_width(*face, "Hi", 20), 2 * width);

    const std::string text = "one two three four five six seven eight nine ten";
    // The slack keeps the first line from depending on how sums of widths round when it is exactly
    // as wide as the limit.
    const double limit = face_text_width(*face, "one two three", 10) + 0.01;
    const std::vector<std::string> lines = wrap_face_text(*face, text, 10, limit);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "one two three");
    for (const std::string& line : lines) {
        // A line may keep the space it was broken at, and that space does not count against the
        // limit.
        std::string_view drawn = line;
        while (drawn.ends_with(' ')) drawn.remove_suffix(1);
        EXPECT_LE(face_text_width(*face, drawn, 10), limit) << line;
    }
}

TEST(EmbeddedFaceText, AFaceIsLoadedOnceWhileItsObjectLives) {
    EmbeddedResource resource = embedded_resource();
    const cos::Object& entry = *cos::dict_get(resource.fonts, resource.name);
    const std::optional<EmbeddedFace> first = read_embedded_face(resource.document, entry);
    const std::optional<EmbeddedFace> again = read_embedded_face(resource.document, entry);
    ASSERT_TRUE(first && again);
    // Comparing the pointers shows that the second read returned the very same loaded font, not an
    // equal one.
    EXPECT_EQ(first->font, again->font);
    // The font dictionary stored anew is read anew.
    const cos::Reference font = *entry.as_ref();
    // The clone has the same content but is a new object, so the cache entry no longer matches.
    // first still holds the old font, so its address cannot be reused and the comparison below is
    // meaningful.
    cos::set_object(resource.document, font.number, font.generation,
                    cos::clone_object(*cos::get_object(resource.document, font.number)));
    const std::optional<EmbeddedFace> replaced = read_embedded_face(resource.document, entry);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced->font, first->font);
}

// Neither font has an embedded program, and each breaks a further condition: the first is a Type1
// font, the second names an encoding other than Identity-H. Both are passed as direct
// dictionaries, not references.
TEST(EmbeddedFaceText, OtherFontsAreNoEmbeddedFace) {
    cos::Document document = cos::new_document();
    cos::Dictionary helvetica;
    cos::dict_set(helvetica, "Type", cos::Object::name("Font"));
    cos::dict_set(helvetica, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(helvetica, "BaseFont", cos::Object::name("Helvetica"));
    EXPECT_FALSE(read_embedded_face(document, cos::Object(std::move(helvetica))));
    cos::Dictionary unicode;
    cos::dict_set(unicode, "Subtype", cos::Object::name("Type0"));
    cos::dict_set(unicode, "Encoding", cos::Object::name("UniGB-UCS2-H"));
    EXPECT_FALSE(read_embedded_face(document, cos::Object(std::move(unicode))));
}

}  // namespace
}  // namespace ts::forms

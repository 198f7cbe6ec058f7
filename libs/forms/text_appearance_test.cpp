/*
 * Checks the appearance streams built for text, combo and list fields, mostly by searching the
 * decoded content operators and in places by rendering them and counting pixels. A test opens a
 * tiny PDF through field_document, changes the FormField as its case needs, then passes both
 * through build and content_of. Entries such as /MK, /TI and /DR reach the builder through the
 * PDF, while the kind, rectangle, flags and options come from the structs. The last test calls
 * write_text_line directly, without a document. Expected coordinates are exact strings, so a
 * change to padding, line pitch or number formatting shows up here.
 */
#include "forms/text_appearance.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "cos/stream.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/type0_embed.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/render_form.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// A document whose object 2 is a merged field and widget with these entries,
// and whose AcroForm holds `acroform` entries; objects 4.. may be added.
struct FieldDocument {
    // The field names object 2 of this document, so the two are kept together. Building may also
    // add fallback fonts to the document, which is why build takes the pair by non-const
    // reference.
    cos::Document document;
    FormField field;
};

// The kind and rectangle go only into the structs; the PDF gets no /FT or /Rect. That lets a test
// pass a rectangle, such as an infinite one, that could not be written as a PDF number.
FieldDocument field_document(std::string_view widget_entries, FieldKind kind,
                             std::array<double, 4> rect, std::string_view acroform = "",
                             std::string_view extra_object = "") {
    FormPdf pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /AcroForm << /Fields [2 0 R] {} >> >>", acroform));
    pdf.object(2, fmt::format("<< /Type /Annot /Subtype /Widget /T (f) {} >>", widget_entries));
    // Object 4 exists only when a test supplies it. Tests that use it point to it from /DR as 4 0
    // R.
    if (!extra_object.empty()) pdf.object(4, extra_object);
    FieldDocument result{pdf.open(), {}};
    result.field.name = "f";
    result.field.kind = kind;
    // The same object serves as field and widget, so the reference here and the one in the widget
    // below must both stay {2, 0}.
    result.field.object = {2, 0};
    FieldWidget widget;
    widget.object = {2, 0};
    widget.rect = rect;
    result.field.widgets.push_back(widget);
    return result;
}

std::string content_of(const cos::Stream& stream) {
    // Output is capped at 16 MiB. A stream that fails to decode gives a marker string instead of
    // stopping the test, so a search for expected operators fails and the marker appears in any
    // message that prints the content.
    const auto bytes = cos::decode_stream(stream, 1 << 24);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<undecodable>");
}

// The text part of the content, from BT on.
std::string text_part(const std::string& content) {
    // Without a BT line the whole content is returned, so a failed comparison shows what was
    // written instead of an empty string.
    const std::size_t bt = content.find("BT\n");
    return bt == std::string::npos ? content : content.substr(bt);
}

// The values are taken by value so that a braced list can be passed; the vector lives until the
// call returns, which covers the span the builder receives. Only the first widget is built.
TextAppearance build(FieldDocument& doc, std::vector<std::string> values,
                     bool apply_format = true) {
    return build_text_appearance(doc.document, doc.field, doc.field.widgets[0], values,
                                 apply_format);
}

// The border of 1 insets the clip to 1 1 98 18, and 2 more of padding put the text at x 3. Size 0
// means automatic and comes out as 12 here. The baseline centres Helvetica's ascent 0.718 and
// descent 0.207: 10 - 12 * (0.718 - 0.207) / 2 = 6.934.
TEST(BuildTextAppearance, SingleLineHundredByTwenty) {
    FieldDocument doc = field_document("/MK << /BC [0] >>", FieldKind::Text, {0, 0, 100, 20});
    doc.field.default_appearance = "/Helv 0 Tf 0 g";
    const TextAppearance ap = build(doc, {"Hi"});
    const std::string content = content_of(ap.stream);
    EXPECT_NE(content.find("/Tx BMC\nq\n1 1 98 18 re W n\nBT\n/Helv 12 Tf\n0 g\n"
                           "1 0 0 1 3 6.934 Tm (Hi) Tj\nET\nQ\nEMC\n"),
              std::string::npos)
        << content;
    EXPECT_EQ(ap.undrawn, std::nullopt);
    const cos::Dictionary& dict = ap.stream.dict;
    const cos::Object* resources = cos::dict_get(dict, "Resources");
    // An assertion that ends the test is needed here because the next statement dereferences the
    // pointer.
    ASSERT_NE(resources, nullptr);
    const cos::Dictionary* font =
        cos::dict_get(*cos::dict_get(*resources->as_dict(), "Font")->as_dict(), "Helv")->as_dict();
    ASSERT_NE(font, nullptr);
    // The entries are checked by position, so adding or reordering keys in the standard font
    // dictionary breaks this test. Reading Helv with as_dict also requires a direct dictionary,
    // not a reference.
    ASSERT_EQ(font->size(), 4u);
    EXPECT_EQ(font->entries[2].key, "BaseFont");
    EXPECT_TRUE(font->entries[2].value.is_name("Helvetica"));
    EXPECT_TRUE(font->entries[3].value.is_name("WinAnsiEncoding"));
}

TEST(BuildTextAppearance, DisplayedText) {
    struct Case {
        std::string name;
        FieldKind kind;
        std::uint32_t flags;
        FieldFormat format;
        std::vector<std::string> values;
        bool apply_format;
        std::string expected_string;
    };
    // The password value is four bytes but three characters, so three asterisks show that
    // characters are counted. In the combo case "b" becomes its label, while "z" matches no option
    // and is shown as it is. CR and LF each turn into a space, which gives two spaces between a
    // and b.
    const Case cases[] = {
        {"password", FieldKind::Text, kFlagPassword, {}, {"a\xC3\xA9z"}, true, "(***)"},
        {"combo labels", FieldKind::Combo, 0, {}, {"b", "z"}, true, "(Banana, z)"},
        {"formatted",
         FieldKind::Text,
         0,
         {FieldFormat::Number{2, 0, 0, "", true}},
         {"1234.5"},
         true,
         "(1,234.50)"},
        {"format not applied",
         FieldKind::Text,
         0,
         {FieldFormat::Number{2, 0, 0, "", true}},
         {"1234.5"},
         false,
         "(1234.5)"},
        {"no value", FieldKind::Text, 0, {}, {}, true, "()"},
        {"line breaks as spaces", FieldKind::Text, 0, {}, {"a\r\nb"}, true, "(a  b)"},
    };
    for (const Case& c : cases) {
        FieldDocument doc = field_document("", c.kind, {0, 0, 200, 20});
        doc.field.flags = c.flags;
        doc.field.actions.format = c.format;
        // All cases get the same options, including the text fields, whose values are still
        // expected to come out without any label lookup.
        doc.field.options = {{"a", "Apple"}, {"b", "Banana"}};
        const TextAppearance ap = build(doc, c.values, c.apply_format);
        // The expected string includes its parentheses and is followed by the operator, so it has
        // to match the complete drawn string; "()" therefore proves that a missing value still
        // draws an empty one.
        EXPECT_NE(content_of(ap.stream).find(c.expected_string + " Tj"), std::string::npos)
            << c.name << "\n"
            << content_of(ap.stream);
    }
}

TEST(BuildTextAppearance, UndrawableCharacterDrawsQuestionMark) {
    FieldDocument doc = field_document("", FieldKind::Text, {0, 0, 200, 20});
    // No face draws the Tibetan letters.
    const TextAppearance ap = build(doc, {"\t\xE2\x82\xAC \xE0\xBD\x80 \xE0\xBD\x81"});
    // The tab becomes a space and the euro sign its WinAnsi code 0x80, neither of which counts as
    // undrawn. The two Tibetan letters each become a question mark, and only the first of them is
    // reported.
    EXPECT_NE(content_of(ap.stream).find("( \x80 ? ?) Tj"), std::string::npos)
        << content_of(ap.stream);
    EXPECT_EQ(ap.undrawn, U'\u0F40');
    EXPECT_EQ(build(doc, {"\tok"}).undrawn, std::nullopt);
}

TEST(BuildTextAppearance, CombCellsHoldOneCharacterEach) {
    FieldDocument doc = field_document("", FieldKind::Text, {0, 0, 50, 20});
    doc.field.flags = kFlagComb;
    doc.field.max_len = 5;
    doc.field.default_appearance = "/Helv 10 Tf 0 g";
    const std::string text = text_part(content_of(build(doc, {"1234567"}).stream));
    // Digits are 5.56 wide at size 10: centred in 10-wide cells.
    EXPECT_EQ(text,
              "BT\n/Helv 10 Tf\n0 g\n"
              "1 0 0 1 2.22 7.445 Tm (1) Tj\n1 0 0 1 12.22 7.445 Tm (2) Tj\n"
              "1 0 0 1 22.22 7.445 Tm (3) Tj\n1 0 0 1 32.22 7.445 Tm (4) Tj\n"
              "1 0 0 1 42.22 7.445 Tm (5) Tj\nET\nQ\nEMC\n");
    const testing::Rendered image = testing::render_form(build(doc, {"12345"}).stream, 50, 20, 4);
    // A digit covers about 2.22 to 7.78 of its cell, so ink is expected between 2 and 8 and none
    // in the first 1.5. Ink there would mean a digit had strayed over a cell boundary.
    for (int cell = 0; cell < 5; ++cell) {
        EXPECT_GT(image.dark_in(cell * 10 + 2, 0, cell * 10 + 8, 20, 4), 0) << cell;
        EXPECT_EQ(image.dark_in(cell * 10, 0, cell * 10 + 1.5, 20, 4), 0) << cell;
    }
}

TEST(BuildTextAppearance, MultilineBreaksAndAutomaticSize) {
    FieldDocument doc = field_document("", FieldKind::Text, {0, 0, 100, 100});
    doc.field.flags = kFlagMultiline;
    doc.field.default_appearance = "/Helv 0 Tf 0 g";
    // CR LF makes an empty line between the two words.
    const std::string crlf = text_part(content_of(build(doc, {"one\r\ntwo"}).stream));
    // Baselines fall by 13.8 per line, which is 1.15 times the size of 12. CR and LF count as
    // separate breaks, so the middle line is empty but still takes up its own step.
    EXPECT_EQ(crlf,
              "BT\n/Helv 12 Tf\n0 g\n1 0 0 1 2 87.8 Tm (one) Tj\n1 0 0 1 2 74 Tm () Tj\n"
              "1 0 0 1 2 60.2 Tm (two) Tj\nET\nQ\nEMC\n");
    // At size 4 a word with its space is about 9.8 wide, so at most ten fit on a line and 400
    // words need at least 40 lines. At a pitch of 4.6 that is 184, more than the box height of
    // 100, so the automatic size stops at its lower limit and the text overflows.
    std::string many;
    for (int i = 0; i < 400; ++i) many += "word ";
    EXPECT_NE(content_of(build(doc, {many}).stream).find("/Helv 4 Tf"), std::string::npos);
    // Only lines whose baseline is above -size are drawn.
    const testing::Rendered image = testing::render_form(build(doc, {many}).stream, 100, 100, 2);
    EXPECT_GT(image.dark_in(2, 2, 98, 98, 2), 0);
}

TEST(BuildTextAppearance, SingleLineShrinksToFitButNotBelowFour) {
    FieldDocument doc = field_document("", FieldKind::Text, {0, 0, 60, 20});
    doc.field.default_appearance = "/Helv 0 Tf 0 g";
    // "WWWWWWWWWW" is 94.4 wide at 10: size 10 * 56 / 94.4 gives about 5.932.
    EXPECT_NE(content_of(build(doc, {"WWWWWWWWWW"}).stream).find("/Helv 5.932 Tf"),
              std::string::npos);
    // Two hundred letters of 0.944 em are 188.8 em wide, and 56 / 188.8 would give a size of about
    // 0.3. The limit of 4 wins and the line runs out of the box.
    EXPECT_NE(content_of(build(doc, {std::string(200, 'W')}).stream).find("/Helv 4 Tf"),
              std::string::npos);
    doc.field.quadding = 2;
    const std::string right = text_part(content_of(build(doc, {"W"}).stream));
    // Right aligned: 60 - 2 - 11.328 at size 12.
    EXPECT_NE(right.find("1 0 0 1 46.672 "), std::string::npos) << right;
}

TEST(BuildTextAppearance, TextStaysInsideTheBox) {
    FieldDocument doc = field_document("/MK << /BC [0] >>", FieldKind::Text, {0, 0, 100, 20});
    doc.field.default_appearance = "/Helv 0 Tf 0 g";
    doc.field.quadding = 1;
    const testing::Rendered image = testing::render_form(build(doc, {"Hello"}).stream, 100, 20, 4);
    // Sampling starts at 1.5 to leave out the border, which covers the outer 1 and is dark as
    // well.
    const int inside = image.dark_in(1.5, 1.5, 98.5, 18.5, 4);
    // A minimum of ink keeps the balance check below meaningful: with no text at all, both halves
    // would be zero and count as equal.
    EXPECT_GT(inside, 50);
    // Centred: about as much ink left of the middle as right of it.
    const int left = image.dark_in(1.5, 1.5, 50, 18.5, 4);
    // The two halves may differ by a quarter of the total ink, because the letters of the word are
    // not symmetrical.
    EXPECT_NEAR(left, inside - left, inside / 4);
}

TEST(BuildTextAppearance, ResourceFonts) {
    struct Case {
        std::string name;
        std::string font_object;
        std::string value;
        std::string resource;
        std::optional<char32_t> undrawn;
    };
    // Symbol and Identity-H fonts are passed over because their codes cannot be derived from
    // Unicode text without further data. UCS-2 has no code for a character above U+FFFF, so the
    // emoji is reported while F1 stays in use. Alpha is not in WinAnsi, yet nothing is undrawn:
    // Helv is selected and a fallback face draws the letter.
    const Case cases[] = {
        {"symbol is not used", "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>", "a", "Helv",
         std::nullopt},
        {"identity type0 is not used",
         "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>", "a", "Helv",
         std::nullopt},
        {"ucs2 type0 is used",
         "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /UniJIS-UCS2-H >>",
         "a\xF0\x9F\x98\x80", "F1", U'\U0001F600'},
        {"simple font is used", "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>", "abc",
         "F1", std::nullopt},
        {"simple font that cannot encode falls back",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>", "\xCE\xB1", "Helv", std::nullopt},
    };
    for (const Case& c : cases) {
        FieldDocument doc = field_document("/DA (/F1 10 Tf 0 g)", FieldKind::Text, {0, 0, 100, 20},
                                           "/DR << /Font << /F1 4 0 R >> >>", c.font_object);
        const TextAppearance ap = build(doc, {c.value});
        const std::string content = content_of(ap.stream);
        // The size of 10 comes from the /DA string and must survive even when its font is replaced
        // by Helvetica.
        EXPECT_NE(content.find("/" + c.resource + " 10 Tf"), std::string::npos) << c.name << "\n"
                                                                                << content;
        const cos::Dictionary* fonts =
            cos::dict_get(*cos::dict_get(ap.stream.dict, "Resources")->as_dict(), "Font")
                ->as_dict();
        const cos::Object* font = cos::dict_get(*fonts, c.resource);
        ASSERT_NE(font, nullptr) << c.name;
        if (c.resource == "F1") {
            // A font taken from /DR must stay a reference to the object it came from, not be
            // copied into the appearance.
            ASSERT_NE(font->as_ref(), nullptr) << c.name;
            EXPECT_EQ(font->as_ref()->number, 4u) << c.name;
        }
        EXPECT_EQ(ap.undrawn, c.undrawn) << c.name;
    }
    // A DA font with no /DR entry draws with Helvetica.
    FieldDocument doc = field_document("/DA (/TiRo 9 Tf 0 g)", FieldKind::Text, {0, 0, 100, 20});
    EXPECT_NE(content_of(build(doc, {"x"}).stream).find("/Helv 9 Tf"), std::string::npos);
}

// A value the field's font and Helvetica's WinAnsi codes cannot hold is
// written in the built-in faces, whose fonts the document takes: in every
// layout, with the faces' resources in the appearance and no "?".
TEST(BuildTextAppearance, TextHelveticaCannotHoldIsWrittenInTheFallbackFaces) {
    // Six characters that need two different faces, with a space between them. They fit the eight
    // comb cells set below, so the comb case loses none of them.
    const std::string pi_word = "\xCF\x80 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";  // "π سلام"
    const struct {
        const char* name;
        FieldKind kind;
        std::uint32_t flags;
        std::vector<FieldOption> options;
        std::vector<std::string> values;
    } cases[] = {
        {"one line", FieldKind::Text, 0, {}, {pi_word}},
        {"several lines", FieldKind::Text, kFlagMultiline, {}, {pi_word + "\n" + pi_word}},
        {"comb", FieldKind::Text, kFlagComb, {}, {pi_word}},
        {"list box", FieldKind::List, 0, {{"a", pi_word}, {"b", "plain"}}, {"a"}},
        {"combo box", FieldKind::Combo, 0, {{"a", pi_word}}, {"a"}},
    };
    for (const auto& c : cases) {
        FieldDocument doc = field_document("", c.kind, {0, 0, 200, 60});
        doc.field.flags = c.flags;
        doc.field.max_len = 8;
        // In the list and combo cases the selected value is the export value "a", so the Greek and
        // Arabic text is reached only through the option label.
        doc.field.options = c.options;
        doc.field.default_appearance = "/Helv 10 Tf 0 g";
        const TextAppearance ap = build(doc, c.values);
        const std::string content = content_of(ap.stream);
        EXPECT_EQ(ap.undrawn, std::nullopt) << c.name;
        EXPECT_EQ(content.find('?'), std::string::npos) << c.name << "\n" << content;
        const cos::Dictionary& fonts =
            *cos::dict_get(*cos::dict_get(ap.stream.dict, "Resources")->as_dict(), "Font")
                 ->as_dict();
        std::size_t faces = 0;
        for (const cos::DictEntry& entry : fonts.entries) {
            // Helv is in the same font dictionary and must not be counted as a fallback face.
            if (!entry.key.starts_with("TSFull")) continue;
            ++faces;
            ASSERT_TRUE(entry.value.as_ref()) << c.name;
            // The builder has to add the face's font object to this very document, otherwise the
            // reference in the resources would lead nowhere.
            EXPECT_NE(cos::get_object(doc.document, entry.value.as_ref()->number), nullptr);
            // Being listed in the resources is not enough; the content must also select the face,
            // and at the field's own size.
            EXPECT_NE(content.find("/" + entry.key + " 10 Tf"), std::string::npos)
                << c.name << "\n" << content;
        }
        EXPECT_EQ(faces, 2u) << c.name << ": Inter for the pi, Noto Sans Arabic for the word";
        EXPECT_TRUE(cos::dict_contains(fonts, "Helv")) << c.name;
    }
}

// A value the field's embedded face lacks a character of keeps the face for
// the rest and draws that character in the first fallback face that has it,
// in every layout; a character no face has is reported undrawn.
TEST(BuildTextAppearance, AnEmbeddedFaceLeavesWhatItLacksToTheFallbackFaces) {
    const std::string with_hebrew = "ab \xD7\xA9 cd";  // "ab ש cd"
    const struct {
        const char* name;
        FieldKind kind;
        std::uint32_t flags;
        std::vector<FieldOption> options;
        std::vector<std::string> values;
        // Zero for the Tibetan letter, since a face that lacks the character must not be added to
        // the resources in vain.
        std::size_t fallback_faces;
        std::optional<char32_t> undrawn;
    } cases[] = {
        {"one line", FieldKind::Text, 0, {}, {with_hebrew}, 1, std::nullopt},
        {"several lines", FieldKind::Text, kFlagMultiline, {}, {with_hebrew + "\n" + with_hebrew},
         1, std::nullopt},
        {"comb", FieldKind::Text, kFlagComb, {}, {with_hebrew}, 1, std::nullopt},
        {"list box", FieldKind::List, 0, {{"a", with_hebrew}, {"b", "plain"}}, {"a"}, 1,
         std::nullopt},
        {"no face has it", FieldKind::Text, 0, {}, {"ab \xE0\xBD\x80"}, 0, U'\u0F40'},
    };
    for (const auto& c : cases) {
        // The empty dictionary only reserves object 4. A font can be embedded only once the
        // document exists, so the real font replaces it further down.
        FieldDocument doc = field_document("/DA (/F1 10 Tf 0 g)", c.kind, {0, 0, 200, 60},
                                           "/DR << /Font << /F1 4 0 R >> >>", "<< >>");
        doc.field.flags = c.flags;
        doc.field.max_len = 8;
        doc.field.options = c.options;
        // Inter embedded whole as the field's face, as a laid-out form's is.
        cos::Dictionary scratch;
        // The program's objects go into the document and a reference to the Type0 font goes into
        // scratch, under the resource name that the call returns.
        const auto embedded = fonts::embed_font_program(
            doc.document, scratch, fonts::fallback_face_programs().front(), "Inter-Regular");
        ASSERT_TRUE(embedded) << embedded.error();
        const cos::Reference type0 = *cos::dict_get(scratch, *embedded)->as_ref();
        // /DR refers to object 4, so the Type0 dictionary is put there. This must happen before
        // build, which looks the field's font up through that reference.
        cos::set_object(doc.document, 4, 0, *cos::get_object(doc.document, type0.number));

        const TextAppearance ap = build(doc, c.values);
        const std::string content = content_of(ap.stream);
        EXPECT_EQ(ap.undrawn, c.undrawn) << c.name;
        EXPECT_NE(content.find("/F1 10 Tf"), std::string::npos) << c.name << "\n" << content;
        const cos::Dictionary& fonts =
            *cos::dict_get(*cos::dict_get(ap.stream.dict, "Resources")->as_dict(), "Font")
                 ->as_dict();
        // The field's own face is the main font here, so Helvetica must not appear, unlike in the
        // test above where the field has no usable font for the text.
        EXPECT_FALSE(cos::dict_contains(fonts, "Helv")) << c.name;
        ASSERT_TRUE(cos::dict_contains(fonts, "F1")) << c.name;
        // The resource must keep the field's reference to object 4, not the number under which the
        // font was first embedded.
        EXPECT_EQ(cos::dict_get(fonts, "F1")->as_ref()->number, 4u) << c.name;
        std::size_t faces = 0;
        for (const cos::DictEntry& entry : fonts.entries) {
            if (entry.key == "F1") continue;
            ++faces;
            EXPECT_NE(content.find("/" + entry.key + " 10 Tf"), std::string::npos)
                << c.name << "\n" << content;
        }
        EXPECT_EQ(faces, c.fallback_faces) << c.name << ": Noto Sans Hebrew for the letter";
    }
}

TEST(BuildTextAppearance, ListBoxRowsAndHighlight) {
    FieldDocument doc = field_document("", FieldKind::List, {0, 0, 100, 60});
    doc.field.default_appearance = "/Helv 10 Tf 0 g";
    doc.field.options = {{"a", "Apple"}, {"b", "Banana"}, {"c", "Cherry"}};
    // The selected value is given twice, yet its row must be filled only once.
    const std::string content = content_of(build(doc, {"b", "b"}).stream);
    std::size_t highlights = 0;
    for (std::size_t at = content.find("0.6 0.75 0.86 rg"); at != std::string::npos;
         at = content.find("0.6 0.75 0.86 rg", at + 1)) {
        ++highlights;
    }
    EXPECT_EQ(highlights, 1u) << content;
    // The highlight must be painted before the marked text section, since later operators paint
    // over earlier ones and the fill would hide the label.
    EXPECT_LT(content.find("0.6 0.75 0.86 rg"), content.find("/Tx BMC"));
    EXPECT_NE(content.find("(Apple) Tj"), std::string::npos);
    EXPECT_NE(content.find("(Cherry) Tj"), std::string::npos);
    const testing::Rendered image = testing::render_form(build(doc, {"b"}).stream, 100, 60, 2);
    // The highlight colour is light: grey about 0.72 lies in the second row.
    int highlighted = 0;
    // The fill 0.6 0.75 0.86 has a grey level of about 183 out of 255. The range from 150 to 220
    // takes it in and leaves out both black text and the white page.
    for (unsigned char g : image.grey) highlighted += g > 150 && g < 220;
    EXPECT_GT(highlighted, 100);

    // The options have indexes 0 to 2, so a top index of 3 lies past the last row. No row is
    // drawn, but the text object is still opened and closed properly.
    FieldDocument past = field_document("/TI 3", FieldKind::List, {0, 0, 100, 60});
    past.field.options = doc.field.options;
    past.field.default_appearance = "/Helv 10 Tf 0 g";
    EXPECT_EQ(text_part(content_of(build(past, {"a"}).stream)),
              "BT\n/Helv 10 Tf\n0 g\nET\nQ\nEMC\n");
}

TEST(BuildTextAppearance, MalformedEntriesFallBack) {
    struct Case {
        std::string name;
        std::string entries;
        std::uint32_t flags;
        std::optional<std::uint64_t> max_len;
        std::array<double, 4> rect;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry is out of range, of the wrong type or not finite, and the builder must still
    // return a decodable stream with its marked section. In the huge comb case the number of cells
    // is the largest 64-bit value, so the work must depend on the nine characters of the text and
    // not on max_len.
    const Case cases[] = {
        {"huge quadding", "/Q 1e300", 0, std::nullopt, {0, 0, 100, 20}},
        {"quadding by reference to nothing", "/Q 99 0 R", 0, std::nullopt, {0, 0, 100, 20}},
        {"delimiter in the font name", "/DA (/F\(1 0 Tf 0 g)", 0, std::nullopt, {0, 0, 100, 20}},
        {"DA of another kind", "/DA 5", 0, std::nullopt, {0, 0, 100, 20}},
        {"huge comb", "", kFlagComb, std::numeric_limits<std::uint64_t>::max(), {0, 0, 100, 20}},
        {"empty box", "", kFlagMultiline, std::nullopt, {5, 5, 5, 5}},
        {"infinite box", "", 0, std::nullopt, {0, 0, inf, 20}},
        {"infinite multiline box", "", kFlagMultiline, std::nullopt, {0, 0, 100, inf}},
    };
    for (const Case& c : cases) {
        FieldDocument doc = field_document(c.entries, FieldKind::Text, c.rect);
        doc.field.flags = c.flags;
        doc.field.max_len = c.max_len;
        const std::string content = content_of(build(doc, {"some text"}).stream);
        EXPECT_NE(content.find("/Tx BMC"), std::string::npos) << c.name;
        // PDF has no notation for a number that is infinite or not a number, so one written as
        // text would spoil the content. The value "some text" contains neither word and cannot
        // cause a match itself.
        EXPECT_EQ(content.find("nan"), std::string::npos) << c.name << "\n" << content;
        EXPECT_EQ(content.find("inf"), std::string::npos) << c.name << "\n" << content;
        // The font resource name is written as a name, delimiters escaped.
        EXPECT_EQ(content.find("/F(1"), std::string::npos) << c.name;
    }
}

TEST(WriteTextLine, EncodesForEachFontChoice) {
    std::optional<char32_t> undrawn;
    std::string content;
    write_text_line(undrawn, {FontChoice::UnicodeCMap{fonts::UnicodeCmapKind::Ucs2}}, content, 1, 2,
                    "A\n");
    // Each character becomes two bytes, high byte first: A is 00 41 and the line break, written as
    // a space, is 00 20.
    const char expected[] = "1 0 0 1 1 2 Tm (\0A\0 ) Tj\n";
    // The explicit length keeps the zero bytes, where building a string from the pointer alone
    // would stop at the first one. Subtracting 1 drops just the terminator of the literal.
    EXPECT_EQ(content, std::string(expected, sizeof expected - 1));
    write_text_line(undrawn, {FontChoice::Standard{}}, content, 0, 0, "\xCE\xB1\xCE\xB2");
    EXPECT_EQ(undrawn, U'\u03B1');
    // The optional already holds alpha from the call before, so gamma must not replace it. A
    // caller can therefore pass the same optional for many lines and end up with the first
    // failure.
    write_text_line(undrawn, {FontChoice::Standard{}}, content, 0, 0, "\xCE\xB3");
    EXPECT_EQ(undrawn, U'\u03B1');
    EXPECT_TRUE(font_can_encode({FontChoice::Standard{}}, "\xCE\xB3"));
}

}  // namespace
}  // namespace ts::forms

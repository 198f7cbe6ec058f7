// Values of laid-out XFA fields are drawn in the template's typeface, on
// open and after the user fills the field in.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/white_space.hpp"
#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/xfa_open.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_values.hpp"
#include "xfa/testing/dynamic_forms.hpp"
#include "xfa/testing/stext_fonts.hpp"

namespace ts::engine {
namespace {

// `command` names the saved file's path with "{}".
std::string tool_output(const cos::Document& document, std::string_view command) {
    // The tools read files, so the document's state in memory is saved first. A failed save is
    // recorded without stopping, and an empty file then stands in, so that `bytes` is not read
    // when it holds nothing.
    const auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    cos::testing::TempFile file(bytes ? *bytes : cos::Bytes{});
    // The command text is only known at run time, so it can't be checked as a format string while
    // compiling; fmt::runtime says so. The output is captured before `file` goes out of scope.
    const auto run =
        cos::testing::run_command(fmt::format(fmt::runtime(command), file.path().string()));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return run.output;
}

// The reference answered points into the object that `held` shares, so the caller must keep `held`
// alive and unchanged for as long as it uses the dictionary. The number must name an object that
// has a dictionary.
const cos::Dictionary& dictionary(const cos::Document& document, cos::SharedObject& held,
                                  std::uint32_t number) {
    held = cos::get_object(document, number);
    return *cos::dictionary_of(*held);
}

// All three members stay empty when the field isn't found, so a check that looks for text in them
// fails.
struct DrawnField {
    std::string da;
    std::string content;        // the normal appearance's decoded content
    std::string font_resource;  // the one font its resources hold
};

// Follows the field named `name` to its first widget, takes the /DA there, then goes through /AP
// and /N to the appearance stream and its font resources. The field must have a widget with a /DA
// and a normal appearance held by reference, as the pointers on the way are used unchecked.
DrawnField drawn_field(const cos::Document& document, std::string_view name) {
    const std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    const auto field = std::ranges::find(fields, name, &forms::FormField::name);
    if (field == fields.end()) return {};
    // Two holders are needed: `widget` and `ap` point into the first object while the second one
    // is fetched.
    cos::SharedObject widget_held, stream_held;
    const cos::Dictionary& widget =
        dictionary(document, widget_held, field->widgets.front().object.number);
    DrawnField out;
    out.da = cos::dict_get(widget, "DA")->as_string()->bytes;
    const cos::Dictionary& ap = *cos::dict_get(widget, "AP")->as_dict();
    stream_held = cos::get_object(document, cos::dict_get(ap, "N")->as_ref()->number);
    const cos::Stream& stream = *stream_held->as_stream();
    const auto bytes = cos::decode_stream(stream, 1 << 20);
    // A stream that can't be decoded leaves the content empty, which the tests then see as a
    // missing font or line.
    if (bytes) out.content.assign(bytes->begin(), bytes->end());
    const cos::Dictionary& resources = *cos::dict_get(stream.dict, "Resources")->as_dict();
    const cos::Dictionary& fonts = *cos::dict_get(resources, "Font")->as_dict();
    // With no font or with two the name stays empty, so comparing it with the /DA's font also
    // proves that the resources hold exactly one.
    if (fonts.entries.size() == 1) out.font_resource = fonts.entries.front().key;
    return out;
}

// Each typeface is checked twice, as opened and after a fill, and in two ways: through the objects
// in memory and through what outside tools read from the saved file.
TEST(XfaFieldTypeface, TheValueIsDrawnInTheTemplatesTypefaceOnOpenAndAfterAFill) {
    // The space that ends each pdffonts name closes the match: "DejaVuSans-Bold " can't match a
    // longer name such as "DejaVuSans-BoldOblique". Where the element gives no size, 10 points are
    // expected.
    const struct {
        const char* font_element;
        const char* pdffonts_name;  // what pdffonts names the field's font
        const char* size;           // the /DA's size and Tf operand
    } cases[] = {
        {"<font typeface=\"DejaVu Serif\" size=\"14pt\"/>", "DejaVuSerif ", " 14 Tf"},
        {"<font typeface=\"DejaVu Sans\" weight=\"bold\"/>", "DejaVuSans-Bold ", " 10 Tf"},
        {"<font typeface=\"DejaVu Sans Mono\" posture=\"italic\" size=\"9pt\"/>",
         "DejaVuSansMono-Oblique ", " 9 Tf"},
        // A CFF program, whose codes an embedded CMap maps.
        {"<font typeface=\"Inter\"/>", "Inter-Regular ", " 10 Tf"},
    };
    for (const auto& c : cases) {
        const std::string form = fmt::format(
            "<field name=\"Name\" w=\"300pt\" h=\"24pt\">{}<ui><textEdit/></ui></field>",
            c.font_element);
        // A new document for each case keeps the fonts of one typeface out of the pdffonts list of
        // the next.
        cos::Document document = xfa::testing::open_objects(
            xfa::testing::dynamic_form_objects(form, "<form1><Name>Ada Lovelace</Name></form1>"));
        const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
        ASSERT_TRUE(laid_out) << laid_out.error().text;

        const DrawnField opened = drawn_field(document, "Name");
        EXPECT_TRUE(opened.da.starts_with("/TSFull")) << c.font_element << ": " << opened.da;
        EXPECT_NE(opened.da.find(c.size), std::string::npos) << opened.da;
        // Cuts the font name out between the slash and the first space. In a /DA that starts with
        // "/TSFull1 14 Tf" the space is at 8, so 7 characters from position 1 give "TSFull1".
        const std::string da_font = opened.da.substr(1, opened.da.find(' ') - 1);
        EXPECT_EQ(opened.font_resource, da_font) << c.font_element;
        // The content must select the same font at the same size as the /DA. `c.size` begins with
        // a space, so the text sought has the form "/TSFull1 14 Tf".
        EXPECT_NE(opened.content.find("/" + da_font + c.size), std::string::npos) << opened.content;
        // The resource name alone doesn't tell which face is behind it; pdffonts reports the name
        // of the font itself.
        const std::string fonts = tool_output(document, "pdffonts {}");
        EXPECT_NE(fonts.find(c.pdffonts_name), std::string::npos) << c.font_element << "\n"
                                                                  << fonts;
        // Finding the value shows that the codes drawn can be mapped back to characters, which the
        // right font name alone would not prove.
        EXPECT_NE(tool_output(document, "pdftotext -q -layout {} -").find("Ada Lovelace"),
                  std::string::npos);

        const std::vector<forms::FieldChange> fill{
            {"Name", std::vector<std::string>{"Grace Hopper"}}};
        ASSERT_TRUE(forms::set_field_values(document, fill, std::nullopt));
        const auto saved = cos::save_document(document, cos::SaveOptions{});
        ASSERT_TRUE(saved.has_value());
        EXPECT_QPDF_ACCEPTS(*saved);
        const DrawnField filled = drawn_field(document, "Name");
        // Only the value may change in a fill. A different /DA or font name would mean that the
        // fill chose its font anew instead of keeping the template's.
        EXPECT_EQ(filled.da, opened.da);
        EXPECT_EQ(filled.font_resource, da_font) << c.font_element;
        EXPECT_NE(filled.content.find("/" + da_font + c.size), std::string::npos) << filled.content;
        const std::string text = tool_output(document, "pdftotext -q -layout {} -");
        EXPECT_NE(text.find("Grace Hopper"), std::string::npos) << text;
        // The old value must be gone from the page, not just covered or followed by the new one.
        EXPECT_EQ(text.find("Ada Lovelace"), std::string::npos) << text;
    }
}

// The fonts MuPDF's text extraction names, each with the characters it
// draws, in the order it lists them.
std::vector<std::pair<std::string, std::string>> drawn_fonts(const cos::Document& document) {
    // "-o -" sends the structured text to standard output, where tool_output picks it up.
    return xfa::testing::stext_fonts(tool_output(document, "mutool draw -q -F stext -o - {}"));
}

// A character the typeface's face lacks is drawn in the first fallback face
// that has it, and the rest of the value stays in the typeface's face, on
// open and after a fill.
TEST(XfaFieldTypeface, ACharacterTheFaceLacksIsDrawnInAFallbackFace) {
    const std::string form =
        "<field name=\"Name\" w=\"300pt\" h=\"24pt\"><font typeface=\"DejaVu "
        "Serif\"/><ui><textEdit/></ui></field>";
    // The Hebrew letter U+05D0 stands between two Latin words, so the value has to switch face and
    // then switch back.
    cos::Document document = xfa::testing::open_objects(xfa::testing::dynamic_form_objects(
        form, "<form1><Name>Ada \u05D0 Lovelace</Name></form1>"));
    const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
    ASSERT_TRUE(laid_out) << laid_out.error().text;

    // Both cases run on the one document, in this order: a null `value` checks it as opened, and
    // the next case fills that same document.
    const struct {
        const char* value;
        const char* latin_before;
        const char* hebrew;  // as MuPDF writes it
        const char* latin_after;
    } cases[] = {
        {nullptr, "Ada ", "&#x5d0;", " Lovelace"},
        {"Grace \u05E9 Hopper", "Grace ", "&#x5e9;", " Hopper"},
    };
    for (const auto& c : cases) {
        if (c.value) {
            const std::vector<forms::FieldChange> fill{{"Name", std::vector<std::string>{c.value}}};
            ASSERT_TRUE(forms::set_field_values(document, fill, std::nullopt));
        }
        const auto saved = cos::save_document(document, cos::SaveOptions{});
        ASSERT_TRUE(saved.has_value());
        EXPECT_QPDF_ACCEPTS(*saved);
        const std::string fonts = tool_output(document, "pdffonts {}");
        EXPECT_NE(fonts.find("DejaVuSerif "), std::string::npos) << fonts;
        EXPECT_NE(fonts.find("NotoSansHebrew-Regular "), std::string::npos) << fonts;
        // pdftotext marks the right-to-left letter off with embedding
        // controls, so its words are looked for one by one.
        const std::string text = tool_output(document, "pdftotext -q -layout {} -");
        // The expected runs carry the space beside the Hebrew letter; trimmed, "Ada " is looked
        // for as "Ada", whatever spacing the tool writes.
        for (const std::string_view word :
             {std::string_view(c.latin_before), std::string_view(c.value ? "\u05E9" : "\u05D0"),
              std::string_view(c.latin_after)})
            EXPECT_NE(text.find(base::trim_white_space(word)), std::string::npos) << text;
        // Three runs in this order show that just the one letter changes face: the spaces on both
        // sides stay with DejaVu Serif, and the text after the letter goes back to it.
        const std::vector<std::pair<std::string, std::string>> expected{
            {"DejaVuSerif", c.latin_before},
            {"NotoSansHebrew-Regular", c.hebrew},
            {"DejaVuSerif", c.latin_after}};
        EXPECT_EQ(drawn_fonts(document), expected) << c.latin_before;
    }
}

// A multi-line value is broken by the widths of the face that draws it: a
// face wider than Helvetica takes more lines, and none runs past the field.
TEST(XfaFieldTypeface, AMultiLineValueIsBrokenByItsFacesWidths) {
    const std::string value =
        "The applicant declares that the information given on this form is complete and "
        "correct to the best of their knowledge and belief";
    // The same text, size and field width give 4 lines in Helvetica and 5 in DejaVu Sans. Breaking
    // by Helvetica's widths for both would give 4 twice.
    const struct {
        const char* typeface;
        std::size_t lines;
    } cases[] = {{"Helvetica", 4}, {"DejaVu Sans", 5}};
    for (const auto& c : cases) {
        const std::string form = fmt::format(
            "<field name=\"Note\" w=\"150pt\" h=\"120pt\"><font typeface=\"{}\" "
            "size=\"10pt\"/><ui><textEdit multiLine=\"1\"/></ui></field>",
            c.typeface);
        cos::Document document = xfa::testing::open_objects(xfa::testing::dynamic_form_objects(
            form, fmt::format("<form1><Note>{}</Note></form1>", value)));
        const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
        ASSERT_TRUE(laid_out) << laid_out.error().text;
        const DrawnField drawn = drawn_field(document, "Note");
        std::size_t lines = 0;
        // Takes every " Tm " operator as the start of one line. Searching on from `at + 1` steps
        // past the match just counted.
        for (std::size_t at = drawn.content.find(" Tm "); at != std::string::npos;
             at = drawn.content.find(" Tm ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.typeface << "\n" << drawn.content;
        // The page's 36-point margin and the field's 150 points.
        const std::string stext = tool_output(document, "mutool draw -q -F stext -o - {}");
        // Looks at each line MuPDF found on the page, not just the longest, since a single bad
        // break would push one line too far.
        for (std::size_t line = stext.find("<line bbox=\""); line != std::string::npos;
             line = stext.find("<line bbox=\"", line + 1)) {
            // The text searched for is 12 characters long, so the stream starts at the first
            // number of the box. The numbers are parted by spaces, and the third is the right
            // edge.
            std::istringstream box(stext.substr(line + 12));
            double x0 = 0, y0 = 0, x1 = 0;
            box >> x0 >> y0 >> x1;
            // The right edge of the field is at 36 + 150 = 186 points; the extra 0.1 allows for
            // rounding.
            EXPECT_LE(x1, 186.1) << c.typeface << ": " << stext.substr(line, 80);
        }
    }
}

}  // namespace
}  // namespace ts::engine

/*
 * Lays out generated forms and checks the result mostly from outside: documents are saved and then
 * read by qpdf, MuPDF and Poppler tools, which have to be installed along with the fonts the tests
 * name. Other checks read page content, fields and resources through the object model. The tests
 * run from the decision to lay out, through values, typefaces, line breaks and warnings, to a
 * second layout that must keep the document's own fields and reuse fonts and pictures.
 */
#include "xfa/form_layout.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/form_access.hpp"
#include "xfa/testing/dynamic_forms.hpp"
#include "xfa/testing/stext_fonts.hpp"
#include "xfa/text_block.hpp"

namespace ts::xfa {
namespace {

using testing::dynamic_form_objects;
using testing::open_objects;

// A failed save marks the test as failed and gives empty bytes, so the caller goes on and may
// report further failures.
cos::Bytes layout_saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// The path of the temporary file is added as the last argument, so the command has to end where
// its input file belongs. A nonzero exit code fails the test but still returns the output for the
// messages that follow.
std::string layout_tool_output(const cos::Bytes& pdf, std::string_view command) {
    cos::testing::TempFile file(pdf);
    const auto run = cos::testing::run_command(fmt::format("{} {}", command, file.path().string()));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return run.output;
}

// Gives the references in the order of /Fields. Once there is an AcroForm, its /Fields must be an
// array holding nothing but references, as the results are used unchecked. Without an AcroForm the
// list is empty.
std::vector<cos::Reference> field_refs(const cos::Document& document) {
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    std::vector<cos::Reference> refs;
    if (!form) return refs;
    const cos::SharedObject fields =
        cos::resolve_object(document, *cos::dict_get(form->dictionary, "Fields"));
    for (const cos::Object& item : *fields->as_array()) refs.push_back(*item.as_ref());
    return refs;
}

TEST(ShouldLayOutXfa, OnlyFormsWithoutALayoutThatNeedOne) {
    // Object 1 is written anew so that each case can set the rendering entry of the catalog, while
    // the entries of the form are passed on to object 4.
    const auto with = [](std::string_view catalog_rendering, std::string_view form_entries) {
        auto objects = dynamic_form_objects(testing::kHelloTemplate, testing::kHelloData,
                                            form_entries, {{9, "<< /T (own) /FT /Tx >>"}});
        objects[1] =
            fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R {} >>", catalog_rendering);
        return open_objects(objects);
    };
    struct Case {
        const char* name;
        cos::Document document;
        bool answer;
    };
    // Each row changes one condition. A layout record counts only as a dictionary, so the number 3
    // is ignored and the form is still laid out. A static form is laid out only while it lists no
    // fields.
    const Case cases[] = {
        {"dynamic", with("/NeedsRendering true", "/Fields []"), true},
        {"laid out", with("/NeedsRendering true", "/TSXfaLayout << /Pages 1 >>"), false},
        {"a record that is a number", with("/NeedsRendering true", "/TSXfaLayout 3"), true},
        {"static with fields", with("", "/Fields [9 0 R]"), false},
        {"static with no fields", with("", "/Fields []"), true},
        {"no XFA", open_objects({{1, "<< /Type /Catalog >>"}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(should_lay_out_xfa(c.document), c.answer) << c.name;
}

TEST(LayOutXfaForm, RefusalsAndMissingTemplates) {
    // With a layout record present, the refusal comes from the first check, although the document
    // does hold a template.
    cos::Document laid_out = open_objects(
        dynamic_form_objects(testing::kHelloTemplate, "", "/TSXfaLayout << /Pages 1 >>"));
    EXPECT_EQ(lay_out_xfa_form(laid_out).error().message(), "the document is not an XFA form");
    auto objects = dynamic_form_objects();
    // Object 5 holds the XFA packets; here they carry a config element and no template.
    objects[5] = testing::stream_body("", "<xdp:xdp><config/></xdp:xdp>");
    cos::Document no_template = open_objects(objects);
    EXPECT_EQ(lay_out_xfa_form(no_template).error().message(),
              "the XFA template could not be read: the XFA packets hold no template");
}

TEST(LayOutXfaForm, IndependentReadersSeeTheLaidOutPagesAndFields) {
    cos::Document document = open_objects(dynamic_form_objects());
    auto info = lay_out_xfa_form(document);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    EXPECT_EQ(info->pages, 1u);
    EXPECT_EQ(info->fields, 1u);
    // The count is the size of the whole packet text, template and data together, not of the bytes
    // stored in the file.
    EXPECT_EQ(info->xdp_bytes,
              testing::xdp_text(testing::kHelloTemplate, testing::kHelloData).size());
    // The layout has left its record, so the form does not ask for another one.
    EXPECT_FALSE(should_lay_out_xfa(document));

    const cos::Bytes saved = layout_saved(document);
    EXPECT_QPDF_ACCEPTS(saved);
    const std::string json = layout_tool_output(saved, "qpdf --json=2 --json-key=acroform");
    EXPECT_NE(json.find("\"fullname\": \"Name\""), std::string::npos) << json;
    // In this JSON format qpdf writes "u:" before a text string, so this stands for the value Ada.
    EXPECT_NE(json.find("\"value\": \"u:Ada\""), std::string::npos) << json;
    // The field has to be tied to the first page, not just listed in the form.
    EXPECT_NE(json.find("\"pageposfrom1\": 1"), std::string::npos) << json;
    const std::string text = layout_tool_output(saved, "mutool draw -q -F txt -o -");
    EXPECT_NE(text.find("Hello XFA"), std::string::npos) << text;
    EXPECT_NE(text.find("Your name"), std::string::npos) << text;
    // The laid-out pages replace the page that was there, so its waiting notice must no longer be
    // drawn.
    EXPECT_EQ(text.find("Please wait"), std::string::npos) << text;
}

// A damaged datasets packet leaves the template laid out, without data.
TEST(LayOutXfaForm, ADamagedDatasetsPacketLeavesTheTemplateLaidOut) {
    // The end tag does not match its start tag, so the data cannot be parsed. The form has no
    // field of its own to take a value from, so the name stays empty.
    cos::Document document =
        open_objects(dynamic_form_objects(testing::kHelloTemplate, "<form1><Name>Ada</Nome>"));
    auto info = lay_out_xfa_form(document);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    EXPECT_EQ(info->pages, 1u);
    EXPECT_EQ(info->fields, 1u);
    const std::string text =
        layout_tool_output(layout_saved(document), "mutool draw -q -F txt -o -");
    EXPECT_NE(text.find("Hello XFA"), std::string::npos) << text;
    EXPECT_EQ(text.find("Please wait"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ada"), std::string::npos) << text;
}

// Without readable data the laid-out fields show what the form's own
// AcroForm fields of their SOM paths hold; with readable data the data wins.
TEST(LayOutXfaForm, UnreadableDataFallsBackToTheAcroFormValues) {
    // The form's own field is nested three deep, and its full name is
    // "form1[0].#subform[0].Name[0]". Without the unnamed step that is the SOM path of the
    // laid-out field, so Grace can stand in when Ada cannot be read.
    const auto laid_out_value = [](std::string_view data) {
        cos::Document document = open_objects(
            dynamic_form_objects(testing::kHelloTemplate, data, "/Fields [9 0 R]",
                                 {{9, "<< /T (form1[0]) /Kids [10 0 R] >>"},
                                  {10, "<< /T (#subform[0]) /Parent 9 0 R /Kids [11 0 R] >>"},
                                  {11, "<< /T (Name[0]) /FT /Tx /V (Grace) /Parent 10 0 R >>"}}));
        EXPECT_TRUE(lay_out_xfa_form(document).has_value());
        const std::string json =
            layout_tool_output(layout_saved(document), "qpdf --json=2 --json-key=acroform");
        // The laid-out field is found by its full name "Name"; the form's own field has the longer
        // name with all its steps and does not match. The search for the value then starts from
        // that place, so that it does not pick up the value of an earlier field.
        const std::size_t at = json.find("\"fullname\": \"Name\"");
        if (at == std::string::npos) return std::string("(no field)");
        const std::size_t value = json.find("\"value\": ", at);
        return json.substr(value, json.find('\n', value) - value);
    };
    EXPECT_EQ(laid_out_value("<form1><Name>Ada</Nome></form1>"), "\"value\": \"u:Grace\"");
    EXPECT_EQ(laid_out_value(testing::kHelloData), "\"value\": \"u:Ada\"");
}

// The decoded content of the laid-out form's first page.
std::string first_page_content(const cos::Document& document) {
    // Object 2 is the page tree named by the catalog. The page is taken from it after the layout,
    // so this is the new first page. Its /Contents has to be a single reference to a stream, as it
    // is followed without checks.
    const cos::SharedObject tree = cos::get_object(document, 2);
    const cos::Reference page =
        *cos::dict_get(*tree->as_dict(), "Kids")->as_array()->at(0).as_ref();
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const cos::Reference contents = *cos::dict_get(*page_object->as_dict(), "Contents")->as_ref();
    const cos::SharedObject stream = cos::get_object(document, contents.number);
    auto bytes = cos::decode_stream(*stream->as_stream(), 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Text is drawn in the face fontconfig matches for the template's typeface,
// weight and posture, at its size; a form that names no typeface keeps the
// standard fonts.
TEST(LayOutXfaForm, TextIsDrawnInTheTemplatesTypeface) {
    const struct {
        const char* font_element;
        const char* text;
        // The trailing space belongs to the check: "DejaVuSerif " does not match
        // "DejaVuSerif-Bold", so a regular face cannot be mistaken for a bold one.
        const char* font;  // the font pdffonts names for the page's text
        // The leading space keeps " 9 Tf" from matching a size such as 19. The bold row names no
        // size and expects 10, as does the row without a font element.
        const char* size;  // the text's Tf operands
    } cases[] = {
        {"<font typeface=\"DejaVu Serif\" size=\"14pt\"/>", "Serif text", "DejaVuSerif ", " 14 Tf"},
        {"<font typeface=\"DejaVu Serif\" weight=\"bold\"/>", "Bold text", "DejaVuSerif-Bold ",
         " 10 Tf"},
        {"<font typeface=\"DejaVu Sans\" posture=\"italic\" size=\"9pt\"/>", "Oblique text",
         "DejaVuSans-Oblique ", " 9 Tf"},
        {"", "Plain text", "Courier ", "/Cour 10 Tf"},
    };
    for (const auto& c : cases) {
        const std::string draw = fmt::format(
            "<draw name=\"d\" w=\"400pt\" h=\"30pt\">{}<value><text>{}</text></value></draw>",
            c.font_element, c.text);
        cos::Document document = open_objects(dynamic_form_objects(draw, ""));
        ASSERT_TRUE(lay_out_xfa_form(document).has_value()) << c.text;
        const std::string content = first_page_content(document);
        // Looks at the size in the drawing operators, while the font is looked up by name in the
        // saved file, since the page names its fonts by resource.
        EXPECT_NE(content.find(c.size), std::string::npos) << c.text << ": " << content;
        const cos::Bytes saved = layout_saved(document);
        EXPECT_QPDF_ACCEPTS(saved);
        const std::string fonts = layout_tool_output(saved, "pdffonts");
        EXPECT_NE(fonts.find(c.font), std::string::npos) << c.text << "\n" << fonts;
        const std::string text = layout_tool_output(saved, "mutool draw -q -F txt -o -");
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
    }
}

// Characters the template's face lacks are drawn in the first fallback face
// that has them, a right-to-left word in its visual order, and the rest of
// the text stays in the template's face.
TEST(LayOutXfaForm, ACharacterTheFaceLacksIsDrawnInAFallbackFace) {
    // The Hebrew word is given in logical order, the order in which it is read. It stands between
    // two Latin words, so the text changes face twice.
    const std::string draw =
        "<draw name=\"d\" w=\"400pt\" h=\"30pt\"><font typeface=\"DejaVu Serif\"/><value>"
        "<text>Shalom \u05E9\u05DC\u05D5\u05DD end</text></value></draw>";
    cos::Document document = open_objects(dynamic_form_objects(draw, ""));
    auto info = lay_out_xfa_form(document);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    // A fallback face that has the characters is not worth a warning. The message is built only if
    // the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(info->warnings.empty()) << info->warnings.front();
    const cos::Bytes saved = layout_saved(document);
    EXPECT_QPDF_ACCEPTS(saved);
    const std::string fonts = layout_tool_output(saved, "pdffonts");
    EXPECT_NE(fonts.find("DejaVuSerif "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("NotoSansHebrew"), std::string::npos) << fonts;
    // pdftotext reads the Hebrew word in its logical order, marked off with
    // embedding controls, so the words are looked for one by one.
    cos::testing::TempFile file(saved);
    const auto text = cos::testing::run_command(
        fmt::format("pdftotext -q -layout {} -", file.path().string()));
    for (const char* word : {"Shalom", "\u05E9\u05DC\u05D5\u05DD", "end"})
        EXPECT_NE(text.output.find(word), std::string::npos) << text.output;
    // The word is drawn right to left.
    const auto drawn = testing::stext_fonts(layout_tool_output(saved, "mutool draw -q -F stext -o -"));
    // The letters are expected in reverse of the template text, which is their order from left to
    // right on the page. The spaces on both sides of the word stay in the template's face.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"DejaVuSerif", "Shalom "},
        {"NotoSansHebrew-Regular", "&#x5dd;&#x5d5;&#x5dc;&#x5e9;"},
        {"DejaVuSerif", " end"}};
    EXPECT_EQ(drawn, expected);
}

// The baselines of the page's text lines, in drawing order.
std::vector<std::string> text_baselines(const std::string& content) {
    // Takes the last operand before each Tm, the vertical position in the text matrix. In "1 0 0 1
    // 36 700 Tm " the search back from the operator stops at the space before 700 and cuts out
    // "700". The operator needs a space on both sides to be found.
    std::vector<std::string> baselines;
    for (std::size_t at = content.find(" Tm "); at != std::string::npos;
         at = content.find(" Tm ", at + 1)) {
        const std::size_t y = content.rfind(' ', at - 1);
        baselines.push_back(content.substr(y + 1, at - y - 1));
    }
    return baselines;
}

// Text is broken into lines by the widths of the face that draws it: a
// face wider than the standard fonts takes more lines, none of them drawn
// narrower or reaching past the draw's width.
TEST(LayOutXfaForm, TextIsBrokenByTheWidthsOfItsFace) {
    const std::string text =
        "The applicant declares that the information given on this form is complete and "
        "correct to the best of their knowledge and belief";
    // The same text and size are used in each row, so a different number of lines comes from the
    // widths of the face alone.
    const struct {
        const char* font_element;
        std::size_t lines;
    } cases[] = {
        {"<font typeface=\"Helvetica\" size=\"12pt\"/>", 4},
        {"<font typeface=\"DejaVu Sans\" size=\"12pt\"/>", 5},
        {"<font typeface=\"DejaVu Sans\" weight=\"bold\" size=\"12pt\"/>", 5},
    };
    for (const auto& c : cases) {
        const std::string draw = fmt::format(
            "<draw name=\"d\" w=\"200pt\" h=\"150pt\">{}<value><text>{}</text></value></draw>",
            c.font_element, text);
        cos::Document document = open_objects(dynamic_form_objects(draw, ""));
        ASSERT_TRUE(lay_out_xfa_form(document).has_value());
        const std::string content = first_page_content(document);
        // Tz scales text horizontally. Its absence shows that a long line was broken and not
        // squeezed to fit.
        EXPECT_EQ(content.find(" Tz "), std::string::npos) << content;
        // Each line is placed by its own text matrix, so the number of baselines is the number of
        // lines.
        EXPECT_EQ(text_baselines(content).size(), c.lines) << c.font_element << "\n" << content;
        // MuPDF's text extraction finds every line within the draw, which
        // starts at the page's 36-point margin.
        const std::string stext =
            layout_tool_output(layout_saved(document), "mutool draw -q -F stext -o -");
        std::size_t lines = 0;
        for (std::size_t line = stext.find("<line bbox=\""); line != std::string::npos;
             line = stext.find("<line bbox=\"", line + 1)) {
            // Skips the 12 characters of the opening text up to the first number of the box.
            // Reading then stops at the third number, the right edge; the bottom edge is not
            // needed.
            std::istringstream box(stext.substr(line + 12));
            double x0 = 0, y0 = 0, x1 = 0;
            box >> x0 >> y0 >> x1;
            EXPECT_GE(x0, 35.9) << c.font_element;
            // The draw starts at 36 and is 200 wide, so a line may reach 236. The tenth of a point
            // allows for rounding in the extracted boxes.
            EXPECT_LE(x1, 236.1) << c.font_element << ": " << stext.substr(line, 80);
            ++lines;
        }
        // Both ways of counting have to agree, which rules out a line that has a baseline but no
        // visible text, or the reverse.
        EXPECT_EQ(lines, c.lines) << c.font_element << "\n" << stext;
    }
}

// A typeface used on every page is stored once and named by each page.
TEST(LayOutXfaForm, ATypefaceOnManyPagesIsStoredOnce) {
    std::string pages;
    // Each subform asks for a new page before its content. Three of them give three pages, not
    // four, as the first one starts on the page that is already open.
    for (int i = 0; i < 3; ++i) {
        pages += fmt::format(
            "<subform name=\"p\" layout=\"tb\"><breakBefore targetType=\"pageArea\"/><draw "
            "w=\"200pt\" h=\"20pt\"><font typeface=\"DejaVu Serif\"/><value><text>Page {}"
            "</text></value></draw></subform>",
            i + 1);
    }
    cos::Document document = open_objects(dynamic_form_objects(pages, ""));
    auto info = lay_out_xfa_form(document);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    ASSERT_EQ(info->pages, 3u);
    // Collects the object numbers of the font programs in a set, so descriptors that share a
    // program add one entry. Every object of the document is searched, not only those that the
    // pages reach.
    std::set<std::uint32_t> programs;
    std::size_t descriptors = 0;
    for (std::uint32_t number : cos::object_numbers(document)) {
        const cos::SharedObject object = cos::get_object(document, number);
        const cos::Dictionary* dict = cos::dictionary_of(*object);
        if (dict == nullptr || cos::dict_get_name(*dict, "Type") != "FontDescriptor") continue;
        ++descriptors;
        if (const cos::Object* file = cos::dict_get(*dict, "FontFile2"))
            programs.insert(file->as_ref()->number);
    }
    // Each page has its own descriptor, but all three point to one program, the large part that
    // must not be stored again.
    EXPECT_EQ(descriptors, 3u);
    EXPECT_EQ(programs.size(), 1u);
    const std::string fonts = layout_tool_output(layout_saved(document), "pdffonts");
    EXPECT_NE(fonts.find("DejaVuSerif"), std::string::npos) << fonts;
}

TEST(LayOutXfaForm, EqualWarningsInARowAreGivenOnce) {
    // A PNG whose header reads but whose pixels don't: the layout places it,
    // the page writer leaves it out with a warning, once for each of the two.
    const std::string broken_png =
        "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAACElEQVRnYXJiYWdlISZe+ewAAAAASUVORK5CYII=";
    std::string pictures;
    for (int i = 0; i < 2; ++i) {
        pictures += "<draw w=\"30pt\" h=\"20pt\"><value><image contentType=\"image/png\">" +
                    broken_png + "</image></value></draw>";
    }
    cos::Document document = open_objects(dynamic_form_objects(pictures, ""));
    auto info = lay_out_xfa_form(document);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    ASSERT_EQ(info->warnings.size(), 1u);
    EXPECT_EQ(info->warnings[0],
              "an image could not be decoded and is left out: IDAT: incorrect header check");
    // The record in the document keeps both warnings; repeats are merged only in the info handed
    // to the caller.
    EXPECT_EQ(read_xfa_layout_warnings(document)->warnings.size(), 2u);
}

// A field's typeface is embedded whole into the default resources once: the
// field names it in its /DA, and a second layout names the same font.
TEST(RelayoutXfaForm, AFieldsTypefaceIsEmbeddedOnce) {
    // One text field and one choice list with the same typeface, to show that different kinds of
    // field share the font.
    const std::string form =
        "<field name=\"a\" w=\"200pt\" h=\"20pt\"><font typeface=\"DejaVu Serif\"/><ui><textEdit/>"
        "</ui></field><field name=\"b\" w=\"200pt\" h=\"20pt\"><font typeface=\"DejaVu "
        "Serif\"/><ui><choiceList/></ui></field>";
    cos::Document document = open_objects(dynamic_form_objects(form, ""));
    ASSERT_TRUE(lay_out_xfa_form(document).has_value());
    // Collects the /DA strings in field order. Each field must have one of its own, as it is read
    // without a check.
    const auto field_das = [&] {
        std::vector<std::string> das;
        for (const cos::Reference& field : field_refs(document)) {
            const cos::SharedObject object = cos::get_object(document, field.number);
            das.push_back(cos::dict_get(*object->as_dict(), "DA")->as_string()->bytes);
        }
        return das;
    };
    // Gives the written text of the font resources as a whole, so an added, renamed or replaced
    // font shows up as a difference.
    const auto form_fonts = [&] {
        const std::optional<AcroFormRef> acroform = acroform_dictionary(document);
        const cos::Object* dr = cos::dict_get(acroform->dictionary, "DR");
        return cos::testing::written(*cos::dict_get(*dr->as_dict(), "Font"));
    };
    // Counts the streams marked with /TSFullFont among all objects of the document, so a second
    // copy is noticed even if no field uses it.
    const auto programs = [&] {
        std::size_t count = 0;
        for (std::uint32_t number : cos::object_numbers(document)) {
            const cos::SharedObject object = cos::get_object(document, number);
            const cos::Stream* stream = object->as_stream();
            if (stream != nullptr && cos::dict_contains(stream->dict, "TSFullFont")) ++count;
        }
        return count;
    };
    const std::vector<std::string> das = field_das();
    // Both fields name the same resource. The size is 10 because the font elements give none.
    EXPECT_EQ(das,
              (std::vector<std::string>{"/TSFull0 10 Tf 0 0 0 rg", "/TSFull0 10 Tf 0 0 0 rg"}));
    const std::string fonts = form_fonts();
    EXPECT_NE(fonts.find("/TSFull0 "), std::string::npos) << fonts;
    EXPECT_EQ(programs(), 1u);

    // The template is read again from the packets, which are still in the document after a layout.
    auto form_template = read_xfa_template(document);
    ASSERT_TRUE(form_template.has_value());
    ASSERT_TRUE(relayout_xfa_form(document, *form_template).has_value());
    // The fields were made anew by the second layout, yet they must name the same font, with the
    // resources unchanged and still one program in the document.
    EXPECT_EQ(field_das(), das);
    EXPECT_EQ(form_fonts(), fonts);
    EXPECT_EQ(programs(), 1u);
}

TEST(RelayoutXfaForm, KeepsTheDocumentsOwnFieldsFirstAndReusesPictures) {
    // A picture the template draws, so that the second layout finds it.
    // A 3 by 2 RGB PNG.
    const std::string png_b64 =
        "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEElEQVR4nGNQcDgAQQxwFgA/"
        "1AbBmdFlFwAAAABJRU5ErkJggg==";
    const std::string with_picture =
        std::string(testing::kHelloTemplate) +
        "<draw name=\"logo\" w=\"30pt\" h=\"20pt\"><value><image contentType=\"image/png\">" +
        png_b64 + "</image></value></draw>";
    // Two fields of the document's own are listed before the first layout, so the tests below can
    // tell kept fields from new ones, and their order as well.
    cos::Document document = open_objects(
        dynamic_form_objects(with_picture, testing::kHelloData, "/Fields [9 0 R 10 0 R]",
                             {{9, "<< /T (own) /FT /Tx >>"}, {10, "<< /T (also) /FT /Tx >>"}}));
    ASSERT_TRUE(lay_out_xfa_form(document).has_value());
    const std::vector<cos::Reference> first = field_refs(document);
    // The two own fields and the one the template lays out.
    ASSERT_EQ(first.size(), 3u);
    // Gives the written picture resources of the first page, or an empty string when it has none.
    // The page is looked up on each call, as a new layout may put another page in its place.
    const auto first_xobjects = [&] {
        const cos::SharedObject tree = cos::get_object(document, 2);
        const cos::Reference page =
            *cos::dict_get(*tree->as_dict(), "Kids")->as_array()->at(0).as_ref();
        const cos::SharedObject page_object = cos::get_object(document, page.number);
        const cos::Dictionary* resources =
            cos::dict_get(*page_object->as_dict(), "Resources")->as_dict();
        const cos::Object* xobjects = cos::dict_get(*resources, "XObject");
        return xobjects != nullptr ? cos::testing::written(*xobjects) : std::string();
    };
    const std::string pictures = first_xobjects();
    // Without this check, two pages without pictures would compare as equal further down.
    ASSERT_NE(pictures, "");

    auto form_template = read_xfa_template(document);
    ASSERT_TRUE(form_template.has_value());
    auto again = relayout_xfa_form(document, *form_template);
    ASSERT_TRUE(again.has_value()) << again.error().message();
    const std::vector<cos::Reference> second = field_refs(document);
    ASSERT_EQ(second.size(), 3u);
    // The own fields keep their object numbers and their places at the front of the list.
    EXPECT_EQ(second[0].number, 9u);
    EXPECT_EQ(second[1].number, 10u);
    // The laid-out field is a new object: the earlier one was dropped from the list and not
    // carried over.
    EXPECT_NE(second[2], first[2]);
    // Equal text means that the second page names the same picture objects, so the picture was not
    // stored a second time.
    EXPECT_EQ(first_xobjects(), pictures);
    EXPECT_QPDF_ACCEPTS(layout_saved(document));
}

// Starts with a new layout, without a first one, on a form that has no /Fields entry. Dropping old
// fields leaves an empty list, to which the layout adds its single field.
TEST(RelayoutXfaForm, AFormWithoutFieldsListsOnlyTheNewOnes) {
    auto objects = dynamic_form_objects(testing::kHelloTemplate, testing::kHelloData, "");
    cos::Document document = open_objects(objects);
    auto form_template = read_xfa_template(document);
    ASSERT_TRUE(form_template.has_value());
    auto info = relayout_xfa_form(document, *form_template);
    ASSERT_TRUE(info.has_value()) << info.error().message();
    EXPECT_EQ(field_refs(document).size(), 1u);
}

}  // namespace
}  // namespace ts::xfa

/*
 * Checks the XFDF writer from the number format up to whole documents. Most expectations compare
 * the full text, so a change in attribute order, escaping or line breaks shows up as a failure.
 * Documents come either from the shared sample form or from small PDFs put together object by
 * object, and the output is also read back with pugixml and checked by the xmllint program. The
 * second part calls write_xfdf_comments directly to test the rules for single annotations.
 */
#include "xfdf/xfdf_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "forms/testing/form_pdf.hpp"
#include "xfdf/testing/sample_form.hpp"

namespace ts::xfdf {
namespace {

TEST(FormatXfdfNumber, FourDecimalsTrimmed) {
    // 0.03125 and 0.09375 are exact in binary, so they are true ties at the fifth decimal: 312.5
    // goes down to the even 312 and 937.5 up to the even 938. 1e15 checks that trimming stops at
    // the point and leaves the integer's zeros alone.
    const std::vector<std::pair<double, std::string>> cases = {
        {12.5, "12.5"},
        {3, "3"},
        {100, "100"},
        {-0.00001, "0"},
        {2.00004, "2"},
        {0.03125, "0.0312"},
        {0.09375, "0.0938"},
        {-1.25, "-1.25"},
        {1.23456, "1.2346"},
        {-0.0, "0"},
        {1e15, "1000000000000000"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(format_xfdf_number(value), text);
    }
}

// With both sections off, even the empty annots and fields elements must be absent. The quote in
// the file name checks that href is escaped.
TEST(ExportXfdf, NeitherChoiceGivesOnlyTheFrame) {
    const cos::Document document = testing::sample_form();
    EXPECT_EQ(export_xfdf(document, false, false, "a\"b.pdf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
              "\t<f href=\"a&quot;b.pdf\"/>\n"
              "</xfdf>\n");
}

// The expected text holds several edge cases at once: a reply that refers to "note1" by name, a
// path that gives an empty gesture, a field "c" without a value, and "a.b" and "a.c" sharing one
// outer "a" element. The popup keeps its corners in stored order.
TEST(ExportXfdf, WritesTheSampleFormExactly) {
    const cos::Document document = testing::sample_form();
    const std::string text = export_xfdf(document, true, true, "form.pdf");
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
              "<annots>\n"
              "<text page=\"0\" rect=\"50,20,100,200\" name=\"note1\" flags=\"print,readonly\" "
              "color=\"#FF0000\"><contents>l1&#10;l2&#9;x</contents><popup page=\"0\" "
              "rect=\"100,200,50,20\" open=\"no\"/></text>\n"
              "<text page=\"0\" rect=\"0,0,10,10\" color=\"#808080\" inreplyto=\"note1\"></text>\n"
              "<text page=\"0\" rect=\"0,0,10,10\"></text>\n"
              "<freetext page=\"0\" rect=\"0,0,1,1\"></freetext>\n"
              "<ink page=\"0\" rect=\"0,0,1,1\"><inklist><gesture>1,2;3,4</gesture><gesture>"
              "</gesture></inklist></ink>\n"
              "</annots>\n"
              "<fields>\n"
              "<field name=\"a\"><field name=\"b\"><value>x &amp; y</value></field>\n"
              "<field name=\"c\"></field>\n"
              "</field>\n"
              "<field name=\"box\"><value>Off</value></field>\n"
              "<field name=\"list\"><value>one</value><value>two</value></field>\n"
              "</fields>\n"
              "\t<f href=\"form.pdf\"/>\n"
              "</xfdf>\n");

    // Reading the text back shows that the character references for line feed and tab, and the
    // escaped ampersand, return as the original characters.
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(text.c_str(), pugi::parse_default));
    const pugi::xml_node root = xml.child("xfdf");
    EXPECT_STREQ(root.child("annots").first_child().child("contents").text().get(), "l1\nl2\tx");
    EXPECT_STREQ(root.child("fields").child("field").child("field").child("value").text().get(),
                 "x & y");
    // The `f` element comes after `annots` and `fields`.
    EXPECT_STREQ(root.last_child().name(), "f");
    EXPECT_STREQ(root.last_child().previous_sibling().name(), "fields");
}

// A field name of 300,000 segments, and 20,000 fields side by side: the
// field tree is built, written and dropped without deep recursion or a
// search of every sibling for each name.
TEST(ExportXfdf, WritesDeepAndWideFieldTrees) {
    forms::testing::FormPdf pdf;
    // The deep field is object 4 and comes first; the wide ones are objects 10 to 20009, clear of
    // the page objects.
    std::string fields = "4 0 R";
    for (int i = 0; i < 20'000; ++i) fields += fmt::format(" {} 0 R", 10 + i);
    pdf.object(
        1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] >> >>", fields));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // The string starts as all dots and every even position becomes 'd'. Of 599,999 characters,
    // 300,000 are then segments and 299,999 are the dots between them.
    std::string deep(599'999, '.');
    for (std::size_t i = 0; i < deep.size(); i += 2) deep[i] = 'd';
    pdf.object(4, fmt::format("<< /T ({}) /FT /Tx /V (bottom) >>", deep));
    for (int i = 0; i < 20'000; ++i) {
        pdf.object(10 + i, fmt::format("<< /T (f{}) /FT /Tx /V (v{}) >>", i, i));
    }
    const std::string text = export_xfdf(pdf.open(), false, true, "");
    // The closing quote is part of the pattern, so only segments named exactly "d" are counted.
    const std::string one_deep = "<field name=\"d\">";
    std::size_t opened = 0;
    for (std::size_t at = text.find(one_deep); at != std::string::npos;
         at = text.find(one_deep, at + 1)) {
        ++opened;
    }
    EXPECT_EQ(opened, 300'000u);
    // The value must sit in the innermost element, with the enclosing element closing right after
    // it.
    EXPECT_NE(text.find("<value>bottom</value></field>\n</field>\n"), std::string::npos);
    // The last wide field must come directly before the end of the section, which shows that the
    // fields keep their order.
    EXPECT_NE(text.find("<field name=\"f19999\"><value>v19999</value></field>\n</fields>"),
              std::string::npos);
}

// Needs xmllint on the path; without it the command returns a nonzero status and the test fails.
TEST(ExportXfdf, XmllintAcceptsTheText) {
    const cos::Document document = testing::sample_form();
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("xfdf_writer_" + std::to_string(::getpid()) + ".xfdf");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // xmllint opens the file.
    std::ofstream(path, std::ios::binary) << export_xfdf(document, true, true, "<&>");
    const std::string command = "xmllint --noout '" + path.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ts::xfdf

namespace ts::xfdf {
namespace {

// The comment lines of a two-page document whose one annotation per case is
// listed on page 0; the last one is listed on both pages.
std::string comment_lines(const std::vector<std::string>& annotations) {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string annots;
    // Case i becomes object 10 + i, which leaves the low numbers to the catalog and the pages.
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(10 + i), annotations[i]);
        annots += fmt::format("{} 0 R ", 10 + i);
    }
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /Annots [{}] >>", annots));
    // Picks the last case: with seven annotations this is object 16. The list must not be empty,
    // or the number would be 9, an object that isn't defined here.
    pdf.object(4, fmt::format("<< /Type /Page /Parent 2 0 R /Annots [{} 0 R] >>",
                              10 + annotations.size() - 1));
    std::string out;
    write_xfdf_comments(pdf.open(), out);
    return out;
}

TEST(WriteXfdfComments, WritesEachAttributeByItsRule) {
    // The line has an IT but no callout, so no intent is expected, and the number in its LE array
    // turns into "None". The title is UTF-16 with a byte order mark and must come out as UTF-8.
    // The polygon's fifth number and its non-numeric CA are dropped. The link and the annotation
    // whose subtype is a string produce no line.
    const std::string lines = comment_lines({
        "<< /Subtype /Line /Rect [0 0 1 1] /L [1 2 3.5 4] /LE [/OpenArrow 5] /IT /LineArrow "
        "/CA 0.5 /BS << /W 1.5 >> /IC [0 0 1] >>",
        "<< /Subtype /FreeText /Rect [0 0 1 1] /CL [1 2 3 4] /RD [1 1 1 1] /IT /FreeTextCallout "
        "/LE /Square /DA (/Helv 12 Tf) >>",
        "<< /Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [0 1 2 3 4 5 6 7] /Name /Comment "
        "/State /Accepted /StateModel /Review /T <FEFF00E9> >>",
        "<< /Subtype /Polygon /Rect [0 0 1 1] /Vertices [1 2 3 4 5] /CA /Half >>",
        "<< /Subtype /Link /Rect [0 0 1 1] >>",
        "<< /Subtype (Text) /Rect [0 0 1 1] >>",
        "<< /Subtype /Stamp /Rect [0 0 1 1] /F 1023 /Popup << /Rect [1 2 3 4] /Open true >> >>",
    });
    // Seven annotations give six lines: two are skipped, and the stamp, listed on both pages,
    // appears twice. Its two lines differ only in the page number, on the stamp and on its popup
    // alike.
    EXPECT_EQ(lines,
              "<line page=\"0\" rect=\"0,0,1,1\" interior-color=\"#0000FF\" opacity=\"0.5\" "
              "width=\"1.5\" start=\"1,2\" end=\"3.5,4\" head=\"OpenArrow\" tail=\"None\"></line>\n"
              "<freetext page=\"0\" rect=\"0,0,1,1\" callout=\"1,2,3,4\" fringe=\"1,1,1,1\" "
              "intent=\"FreeTextCallout\" head=\"Square\"><defaultappearance>/Helv 12 Tf"
              "</defaultappearance></freetext>\n"
              "<highlight page=\"0\" rect=\"0,0,1,1\" title=\"\xC3\xA9\" state=\"Accepted\" "
              "statemodel=\"Review\" icon=\"Comment\" coords=\"0,1,2,3,4,5,6,7\"></highlight>\n"
              "<polygon page=\"0\" rect=\"0,0,1,1\"><vertices>1,2;3,4</vertices></polygon>\n"
              "<stamp page=\"0\" rect=\"0,0,1,1\" flags=\"invisible,hidden,print,nozoom,norotate,"
              "noview,readonly,locked,togglenoview\"><popup page=\"0\" rect=\"1,2,3,4\" "
              "open=\"yes\"/></stamp>\n"
              "<stamp page=\"1\" rect=\"0,0,1,1\" flags=\"invisible,hidden,print,nozoom,norotate,"
              "noview,readonly,locked,togglenoview\"><popup page=\"1\" rect=\"1,2,3,4\" "
              "open=\"yes\"/></stamp>\n");
}

}  // namespace
}  // namespace ts::xfdf

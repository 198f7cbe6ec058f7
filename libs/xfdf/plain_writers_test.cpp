/*
 * Checks the exact text of the flat writers. The document tests build a small form in memory and
 * compare its XML, comma-separated and tab-separated output, while the table test passes field
 * lists directly and needs no document. Whole strings are compared, so a change in field order,
 * quoting, escaping or line ends makes a test fail.
 */
#include "xfdf/plain_writers.hpp"

#include <gtest/gtest.h>

#include "forms/testing/form_pdf.hpp"

namespace ts::xfdf {
namespace {

// Objects 1 to 3 are the catalog, the page tree and the page. Each line of `objects_from_4`
// becomes the next object, so `fields` must refer to numbers counted from 4.
cos::Document plain_form(std::string_view fields, std::string_view objects_from_4) {
    forms::testing::FormPdf pdf;
    pdf.object(
        1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] >> >>", fields));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    std::uint32_t number = 4;
    std::string_view rest = objects_from_4;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        pdf.object(number++, rest.substr(0, end));
        // The last line has no line break after it and ends the loop; empty text adds no object at
        // all.
        rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    }
    return pdf.open();
}

// Eight fields go in and seven come out, as the push button is dropped. The names cover one that
// is legal as it stands, one with a space, one starting with a digit, an empty one and one
// starting with a non-ASCII letter, which needs no xfdf:original.
TEST(ExportPlainFormData, WritesXmlCsvAndTabText) {
    const cos::Document document =
        plain_form("4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R",
                   "<< /T (Name.First) /FT /Tx /V (Ann) >>\n"
                   "<< /T (First Name) /FT /Tx /V (say \"hi\") >>\n"
                   "<< /T (1st) /FT /Tx /V (l1\\nl2) >>\n"
                   "<< /T () /FT /Tx >>\n"
                   "<< /T (pick) /FT /Ch /Ff 2097152 /Opt [(a) (b)] /V [(a) (b)] >>\n"
                   "<< /T (box) /FT /Btn >>\n"
                   "<< /T (push) /FT /Btn /Ff 65536 >>\n"
                   "<< /T <FEFF00E9007400E9> /FT /Tx >>");
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<fields xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">\n"
              "<Name.First>Ann</Name.First>\n"
              "<First_Name xfdf:original=\"First Name\">say &quot;hi&quot;</First_Name>\n"
              "<_1st xfdf:original=\"1st\">l1&#10;l2</_1st>\n"
              "<_ xfdf:original=\"\"></_>\n"
              "<pick>a, b</pick>\n"
              "<box>Off</box>\n"
              "<\xC3\xA9t\xC3\xA9></\xC3\xA9t\xC3\xA9>\n"
              "</fields>\n");
    // The line break in the third value stays inside the quotes here, while the tab-separated form
    // below turns it into a space.
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Csv),
              "Name.First,First Name,1st,,pick,box,\xC3\xA9t\xC3\xA9\n"
              "Ann,\"say \"\"hi\"\"\",\"l1\nl2\",,\"a, b\",Off,\n");
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Text),
              "Name.First\tFirst Name\t1st\t\tpick\tbox\t\xC3\xA9t\xC3\xA9\n"
              "Ann\tsay \"hi\"\tl1 l2\t\ta, b\tOff\t\n");
}

TEST(ExportPlainFormData, NoFieldsGivesTheFrameOrTwoEmptyLines) {
    const cos::Document document = plain_form("", "");
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<fields xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">\n</fields>\n");
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Csv), "\n\n");
    // Unknown is neither an XML format nor Csv, so it takes the tab-separated path.
    EXPECT_EQ(export_plain_form_data(document, FormDataFormat::Unknown), "\n\n");
}

TEST(ExportFormDataCsv, ColumnsInOrderOfFirstAppearance) {
    using Sets = std::vector<std::vector<ImportedField>>;
    // No data sets give a heading line without columns and no rows. In the third case the repeated
    // A keeps "first"; in the last a field without values leaves its single cell empty, so its row
    // is a blank line.
    const std::vector<std::pair<Sets, std::string>> cases = {
        {{}, "\n"},
        {{{{"A", {"1"}}, {"B", {"2"}}}, {{"B", {"3"}}, {"C", {"x,y"}}}},
         "A,B,C\n1,2,\n,3,\"x,y\"\n"},
        {{{{"A", {"first"}}, {"A", {"second"}}, {"L", {"a", "b"}}}}, "A,L\nfirst,\"a, b\"\n"},
        {{{{"q\"", {}}}}, "\"q\"\"\"\n\n"},
    };
    for (const auto& [sets, csv] : cases) {
        SCOPED_TRACE(csv);
        EXPECT_EQ(export_form_data_csv(sets), csv);
    }
}

}  // namespace
}  // namespace ts::xfdf

// One form with a field of every kind and a comment of every written kind,
// saved and opened again, through the XFDF and FDF writers and back through
// the reader.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/form_pdf.hpp"
#include "xfdf/fdf_writer.hpp"
#include "xfdf/form_data_reader.hpp"
#include "xfdf/xfdf_writer.hpp"

namespace ts::xfdf {
namespace {

// The position in this list sets a comment's object number, its /NM and its rectangle, and the
// lower-cased word is the element name the XFDF test expects. The entry at index 1 is the reply to
// the one at index 0, so reordering changes which subtypes those are.
constexpr const char* kSubtypes[] = {
    "Text",     "FreeText",  "Line",           "Square",   "Circle",    "Polygon",
    "PolyLine", "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",
    "Caret",    "Ink",       "FileAttachment", "Sound",    "Redact"};
constexpr std::size_t kSubtypeCount = std::size(kSubtypes);

// Fields 10..19, comments 30.. (one per subtype, the second a reply to the
// first), each comment's pop-up after them; saved whole and opened again.
cos::Document whole_form() {
    forms::testing::FormPdf pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R 13 0 "
               "R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string annots;
    for (std::size_t i = 0; i < kSubtypeCount; ++i) {
        const std::uint32_t number = 30 + static_cast<std::uint32_t>(i);
        // With 17 subtypes the comments are objects 30 to 46 and the pop-ups 47 to 63, so comment
        // 30 has pop-up 47. The numbers must stay below 99, the appearance stream shared by all
        // comments.
        const std::uint32_t popup = number + static_cast<std::uint32_t>(kSubtypeCount);
        // The larger x and y come first in /Rect, so the XFDF test can tell that the writer puts
        // the corners in order: [100 20 90 10] must come out as 90,10,100,20.
        pdf.object(number,
                   fmt::format("<< /Type /Annot /Subtype /{} /Rect [{} 20 {} 10] /NM (c{}) /F 68 "
                               "/C [1 0 0] /P 3 0 R /AP << /N 99 0 R >> /Popup {} 0 R {} >>",
                               kSubtypes[i], 100 + i, 90 + i, i, popup,
                               i == 1 ? "/IRT 30 0 R /RT /R" : ""));
        // The pop-up points back at its comment, so following /Popup and /Parent runs in a circle.
        pdf.object(popup, fmt::format("<< /Type /Annot /Subtype /Popup /Rect [200 300 100 250] "
                                      "/Parent {} 0 R /Open true >>",
                                      number));
        annots += fmt::format("{} 0 R {} 0 R ", number, popup);
    }
    // The page is written after the loop because its /Annots lists what the loop numbered, each
    // pop-up right after its comment.
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>",
                           annots));
    pdf.object(10, "<< /T (First Name) /FT /Tx /V (Ada) >>");
    pdf.object(11, "<< /T (1st) /FT /Tx /V (one) >>");
    // The child's own name contains a dot, so the full name person.address.street has more parts
    // than the tree has levels.
    pdf.object(12, "<< /T (person) /Kids [19 0 R] >>");
    pdf.object(19, "<< /Parent 12 0 R /T (address.street) /FT /Tx /V (Main St 1) >>");
    // Two dots in a row leave an empty part in the middle of the name, which must survive the way
    // out and back.
    pdf.object(13, "<< /T (a..b) /FT /Tx /V (empty segment) >>");
    pdf.object(14, "<< /T (agree) /FT /Btn /V /Yes >>");
    pdf.object(15, "<< /T (choice) /FT /Btn /Ff 49152 /V /B >>");
    pdf.object(16,
               "<< /T (colours) /FT /Ch /Ff 2097152 /Opt [(red) (green) (blue)] /V [(red) "
               "(blue)] >>");
    pdf.object(17, "<< /T (send) /FT /Btn /Ff 65536 >>");
    pdf.object(18, "<< /T (signed) /FT /Sig >>");
    pdf.stream(99, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 g");
    const cos::Document built = pdf.open();
    auto saved = cos::save_document(built, {});
    EXPECT_TRUE(saved);
    return cos::load_document(cos::share_bytes(std::move(*saved)), cos::OpenCredentials::password(),
                              cos::kFullDecodeLimit)
        .value();
}

using Fields = std::vector<ImportedField>;

// What read_form_fields gives, as the readers answer it.
Fields form_values(const cos::Document& document) {
    Fields fields;
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        // The data files carry neither push buttons nor signatures, so the expected list must
        // leave out "send" and "signed" too.
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        fields.push_back({field.name, field.value});
    }
    return fields;
}

// The span only points into `text`, so the string has to outlive it.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(WholeForm, XfdfIsWellFormedAndReadsBackAsTheFormsValues) {
    const cos::Document document = whole_form();
    const Fields expected = form_values(document);
    // Nine top-level fields less the push button and the signature. The fixed number also keeps
    // the comparison at the end from passing with two empty lists.
    ASSERT_EQ(expected.size(), 7u);
    const std::string text = export_xfdf(document, true, true, "whole form.pdf");

    // The process number keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("whole_form_" + std::to_string(::getpid()) + ".xfdf");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before xmllint reads it.
    std::ofstream(path, std::ios::binary) << text;
    // The result is zero only if xmllint was found and accepted the file, so the tool must be
    // installed where the tests run.
    EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0);
    std::filesystem::remove(path);

    // One line per comment, in /Annots order; pop-ups only inside their parent.
    const std::size_t begin = text.find("<annots>\n") + 9;
    // `begin` lies past the nine characters of the opening tag and its line break, so the first
    // line read is the first comment.
    std::istringstream lines(text.substr(begin, text.find("</annots>") - begin));
    std::vector<std::string> comments;
    for (std::string line; std::getline(lines, line);) comments.push_back(line);
    ASSERT_EQ(comments.size(), kSubtypeCount);
    for (std::size_t i = 0; i < kSubtypeCount; ++i) {
        SCOPED_TRACE(kSubtypes[i]);
        std::string element = kSubtypes[i];
        for (char& c : element) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Flags 68 is 64 + 4, written as print,readonly, and the pure red /C becomes #FF0000. Only
        // the comment at index 1 has the two reply attributes, and its inreplyto names the first
        // comment's /NM.
        const std::string expected_start = fmt::format(
            "<{} page=\"0\" rect=\"{},10,{},20\" name=\"c{}\" {}flags=\"print,readonly\" "
            "color=\"#FF0000\"{}",
            element, 90 + i, 100 + i, i, i == 1 ? "replyType=\"R\" " : "",
            i == 1 ? " inreplyto=\"c0\">" : ">");
        EXPECT_TRUE(comments[i].starts_with(expected_start)) << comments[i];
        EXPECT_TRUE(comments[i].ends_with(
            fmt::format("<popup page=\"0\" rect=\"200,300,100,250\" open=\"yes\"/></{}>", element)))
            << comments[i];
    }
    // The name a..b becomes three nested fields, the middle one with an empty name.
    EXPECT_NE(text.find("<field name=\"a\"><field name=\"\"><field name=\"b\"><value>empty "
                        "segment</value></field>"),
              std::string::npos);

    EXPECT_EQ(import_field_values(bytes_of(text)), expected);
}

TEST(WholeForm, FdfTableLandsOnEachObjectAndReadsBackAsTheFormsValues) {
    const cos::Document document = whole_form();
    const auto bytes = export_fdf(document, true, true, "whole form.pdf");
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());

    // The search includes the line break before the keyword; adding 1 steps over it to the table
    // itself.
    const std::size_t xref = text.rfind("\nxref\n") + 1;
    std::istringstream table(text.substr(xref));
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    // The second line reads "0 N"; skipping two characters leaves the number of entries, here 2 +
    // 17 = 19.
    const std::size_t count = std::stoul(line.substr(2));
    // Object 0, the catalog and the comments: /P, /AP and /Popup reach nothing.
    EXPECT_EQ(count, 2 + kSubtypeCount);
    // This entry belongs to object 0, which has no body to check, so the loop starts at 1.
    std::getline(table, line);
    for (std::size_t number = 1; number < count; ++number) {
        std::getline(table, line);
        // The first ten digits of an entry are the byte offset of its object, which must be where
        // the object's heading starts.
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_TRUE(text.substr(offset).starts_with(fmt::format("{} 0 obj\n", number))) << number;
    }
    // The space after /P matters, as a bare /P would also match subtype names such as /Polygon.
    for (const char* key : {"/P ", "/AP", "/Popup", "/Parent"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    }
    // The reply answered object 30 in the form. In the FDF file the catalog is object 1 and the
    // first comment object 2, so the reference must have been renumbered.
    EXPECT_NE(text.find("/IRT 2 0 R"), std::string::npos);

    // FDF keeps a field without a value as an empty string; every field here has one.
    EXPECT_EQ(import_field_values(*bytes), form_values(document));
}

}  // namespace
}  // namespace ts::xfdf

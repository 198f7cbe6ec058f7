// Exporting a form's data through the engine: the writer each format and
// form kind takes, the XDP refusal for a plain form, and an export that
// leaves the session as it was.
#include "engine/form_data_export.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::engine {
namespace {

using xfdf::FormDataFormat;

// Two filled text fields; `acroform_extra` goes into the AcroForm (an XFA
// entry makes it an XFA form).
std::string two_fields(std::string_view acroform_extra = "") {
    // Objects 1 to 3 are the catalog, page tree and single page, 4 and 5 the fields with their
    // widgets, 6 the XFA packet.
    forms::testing::FormPdf pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] "
                              "{} >> >>",
                              acroform_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>");
    pdf.object(4,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) /P 3 0 R "
               "/Rect [10 10 90 30] >>");
    pdf.object(5,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (City) /V (Oslo) /P 3 0 R "
               "/Rect [10 40 90 60] >>");
    // Object 6 is written in both variants, but nothing refers to it unless `acroform_extra` does.
    // It holds Name and no City, so an export that shows Ada alone was made from the XFA data and
    // not from the fields.
    pdf.stream(6, "",
               "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><xfa:datasets "
               "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1><Name>Ada"
               "</Name></form1></xfa:data></xfa:datasets></xdp:xdp>");
    return pdf.finish();
}

std::string text(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(FormDataExport, EachFormatAndFormKindTakesItsWriter) {
    // The XFA rows use the same two fields as the plain ones, so XML differs by form kind while
    // CSV gives the same columns for both.
    const struct {
        const char* name;
        bool xfa;
        FormDataFormat format;
        std::vector<std::string> holds;  // empty: the export fails with `error`
        std::string error;
    } cases[] = {
        {"XFDF", false, FormDataFormat::Xfdf, {"<xfdf", "Ada", "Oslo", "form.pdf"}, ""},
        {"FDF", false, FormDataFormat::Fdf, {"%FDF-1.2", "(Ada)", "(Oslo)"}, ""},
        {"XML of a plain form", false, FormDataFormat::Xml, {"<?xml", ">Ada<", ">Oslo<"}, ""},
        {"CSV", false, FormDataFormat::Csv, {"Name,City\n", "Ada,Oslo"}, ""},
        {"text", false, FormDataFormat::Text, {"Name\tCity", "Ada\tOslo"}, ""},
        {"XDP of a plain form", false, FormDataFormat::Xdp, {}, std::string(kXdpNeedsXfa)},
        {"XML of an XFA form",
         true,
         FormDataFormat::Xml,
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<form1 "
          "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
          "xmlns:xdp=\"http://ns.adobe.com/xdp/\"><Name>Ada</Name></form1>\n"},
         ""},
        {"XDP of an XFA form",
         true,
         FormDataFormat::Xdp,
         {"<xdp:xdp", "<xfa:datasets", "<Name>Ada</Name>", "<pdf href=\"form.pdf\""},
         ""},
        {"CSV of an XFA form", true, FormDataFormat::Csv, {"Name,City\n", "Ada,Oslo"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps one export from affecting the next.
        Engine engine;
        // The name given here has to come back in the XFDF output and in the pdf link of the XDP
        // output.
        const DocumentId id = testing::open_in(
            engine, testing::shared(two_fields(c.xfa ? "/XFA 6 0 R" : "")), "form.pdf");
        const auto exported = export_form_data(engine, id, c.format, false, true);
        // Only the XDP export of a plain form has no expected parts; its error text is compared in
        // full.
        if (c.holds.empty()) {
            ASSERT_FALSE(exported);
            EXPECT_EQ(exported.error().message(), c.error);
            continue;
        }
        ASSERT_TRUE(exported) << exported.error().message();
        // Looks for each part anywhere in the output, so neither the order of the parts nor the
        // text between them is checked.
        for (const std::string& part : c.holds)
            EXPECT_NE(text(*exported).find(part), std::string::npos) << part << "\n"
                                                                     << text(*exported);
    }
}

TEST(FormDataExport, AViewOnlySessionIsReadFromItsFileAndNothingChanges) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(two_fields()), "form.pdf");
    Session& session = *find_session(engine, id);
    // Dropping the parsed document sends the export down the branch that loads it from file_bytes.
    session.document.reset();
    const std::uint64_t edits = session.edit_count;
    const auto exported = export_form_data(engine, id, FormDataFormat::Csv, false, true);
    ASSERT_TRUE(exported) << exported.error().message();
    // The header row is 4 + 1 + 4 + 1 = 10 characters, line break included.
    EXPECT_EQ(text(*exported).substr(0, 10), "Name,City\n");
    // The document loaded for the export must not be left behind in the session.
    EXPECT_FALSE(session.document);
    EXPECT_FALSE(session.dirty);
    EXPECT_EQ(session.edit_count, edits);

    // The session still has no parsed document, so these bytes are loaded and the export fails
    // there, before a writer is chosen.
    session.file_bytes = testing::shared(std::string("not a PDF"));
    const auto unreadable = export_form_data(engine, id, FormDataFormat::Xfdf, false, true);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind(), EngineError::Kind::WriteFailed);

    // One document is open, so the next id belongs to no session. The lookup comes first, which is
    // why this gives its own error and not the load failure above.
    const auto missing = export_form_data(engine, id + 1, FormDataFormat::Xfdf, false, true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no such document");
}

}  // namespace
}  // namespace ts::engine

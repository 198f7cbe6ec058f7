/*
 * Exports small documents built in memory and compares the bytes that come back. The main fixture
 * has comments that point at each other, at a page, a shared object and a stream; the checks
 * follow these links through the renumbering of objects, first in the raw text, then by reopening
 * the output with the cos reader and with the qpdf command. The last test puts each limit one step
 * past its bound and expects an error naming it. The second test needs qpdf on the PATH and a
 * writable temporary directory.
 */
#include "xfdf/fdf_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cos/testing/pdf_builder.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::xfdf {
namespace {

// Copies every byte, so a position found in the string is also a byte offset in the exported file.
std::string fdf_text_of(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Two comments on one page: the second replies to the first, both share a
// border style object, and each points at the page in several ways.
cos::Document commented_form() {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [10 0 R 11 0 R "
               "12 0 R 13 0 R] >>");
    pdf.object(5, "<< /T (Agree) /FT /Btn >>");
    pdf.object(6, "<< /T (Name) /FT /Tx >>");
    // Flag 65536 marks a push button, which holds no value to export.
    pdf.object(7, "<< /T (push) /FT /Btn /Ff 65536 >>");
    pdf.object(10,
               "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R /NM (one) "
               "/BS 20 0 R /AP << /N 21 0 R >> /Popup 12 0 R /Dest [3 0 R /Fit] >>");
    pdf.object(11,
               "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /IRT 10 0 R /BS 20 0 R "
               "/Data 22 0 R >>");
    // Objects 10 and 12 name each other, so a copier that follows every reference meets a cycle
    // here.
    pdf.object(12, "<< /Type /Annot /Subtype /Popup /Rect [0 0 5 5] /Parent 10 0 R >>");
    pdf.object(13, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /IRT 12 0 R >>");
    pdf.object(20, "<< /W 2 >>");
    pdf.stream(21, "", "0 0 m 10 10 l S");
    pdf.stream(22, "/Filter /ASCIIHexDecode", "414243>");
    return pdf.open();
}

TEST(ExportFdf, NoChoiceWritesTheCatalogAlone) {
    const cos::Document document = commented_form();
    const auto bytes = export_fdf(document, false, false, "a.pdf");
    ASSERT_TRUE(bytes);
    const std::string head = "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n";
    const std::string body = "1 0 obj\n<< /FDF << /F (a.pdf) >> >>\nendobj\n";
    // The header takes 9 + 6 = 15 bytes, so object 1 is listed at 0000000015; its 43 bytes put the
    // table, and with it startxref, at 58.
    const std::size_t xref = head.size() + body.size();
    EXPECT_EQ(fdf_text_of(*bytes), head + body + "xref\n0 2\n0000000000 65535 f \n" +
                                       fmt::format("{:010} 00000 n \n", head.size()) +
                                       "trailer\n<< /Root 1 0 R >>\nstartxref\n" +
                                       std::to_string(xref) + "\n%%EOF\n");
}

TEST(ExportFdf, CopiesCommentsAndTheObjectsTheyReach) {
    const cos::Document document = commented_form();
    const auto bytes = export_fdf(document, true, true, "form.pdf");
    ASSERT_TRUE(bytes);
    const std::string text = fdf_text_of(*bytes);

    // Every offset of the table lands on its object's header.
    const std::size_t xref = text.rfind("\nxref\n") + 1;
    // A plain search for xref from the end would hit startxref, hence the line break in front of
    // it above.
    std::istringstream table(text.substr(xref));
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    // This line reads like "0 2": the count follows the 0 and the space, and it includes the free
    // entry for object 0, so the objects run from 1 to count - 1.
    const std::size_t count = std::stoul(line.substr(2));
    std::getline(table, line);
    for (std::size_t number = 1; number < count; ++number) {
        std::getline(table, line);
        // A table entry is 20 bytes with its line break, which getline removes. A wrong width
        // would mislead readers that find an entry by its position.
        ASSERT_EQ(line.size(), 19u) << line;
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_TRUE(text.substr(offset).starts_with(fmt::format("{} 0 obj\n", number))) << number;
    }

    // The form gives neither field a value: the check box is written as Off and the text field as
    // an empty string.
    EXPECT_NE(text.find("/Fields [<< /T (Agree) /V /Off >> << /T (Name) /V () >> ] "),
              std::string::npos);
    EXPECT_EQ(text.find("push"), std::string::npos);
    // The catalog is object 1 and the comments follow it, 10 becoming 2, 11 becoming 3 and 13
    // becoming 4; popup 12 gets no place.
    EXPECT_NE(text.find("/Annots [2 0 R 3 0 R 4 0 R ] /F (form.pdf) >> >>"), std::string::npos);

    auto fdf = cos::testing::open_text(text);
    ASSERT_TRUE(fdf) << cos::pdf_error_text(fdf.error());
    const auto comment = [&](std::uint32_t number) {
        return *cos::get_object(*fdf, number)->as_dict();
    };
    const cos::Dictionary first = comment(2);
    const cos::Dictionary reply = comment(3);
    const cos::Dictionary orphan = comment(4);
    // Objects 11 and 13 have no /P in the source, so their Page 0 has to be written without that
    // key to go by.
    for (const cos::Dictionary* dict : {&first, &reply, &orphan}) {
        for (std::string_view key : {"P", "AP", "Popup", "Parent"}) {
            EXPECT_FALSE(cos::dict_contains(*dict, key)) << key;
        }
        EXPECT_EQ(cos::dict_get_int(*dict, "Page"), 0);
    }
    EXPECT_EQ(cos::dict_get_ref(reply, "IRT"), (cos::Reference{2, 0}));
    // A reply to a popup, which is not exported, loses its IRT.
    EXPECT_FALSE(cos::dict_contains(orphan, "IRT"));

    // The shared border style is copied once and referenced by both.
    const auto border = cos::dict_get_ref(first, "BS");
    ASSERT_TRUE(border);
    EXPECT_EQ(cos::dict_get_ref(reply, "BS"), border);
    EXPECT_EQ(cos::dict_get_int(*cos::get_object(*fdf, border->number)->as_dict(), "W"), 2);

    // The page a destination names is copied as null.
    const cos::Array& dest = *cos::dict_get(first, "Dest")->as_array();
    // The array still holds a reference in its first place; copying the page itself would pull in
    // its parent and all its annotations.
    ASSERT_TRUE(dest[0].as_ref());
    EXPECT_TRUE(cos::get_object(*fdf, dest[0].as_ref()->number)->is_null());

    // A referenced stream keeps its filter and raw data.
    const auto data = cos::dict_get_ref(reply, "Data");
    ASSERT_TRUE(data);
    const cos::Stream* stream = cos::get_object(*fdf, data->number)->as_stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(cos::dict_get_name(stream->dict, "Filter"), "ASCIIHexDecode");
    const auto raw = stream->raw_bytes();
    // Decoded, these bytes would be ABC, which would no longer fit the filter kept beside them.
    EXPECT_EQ(std::string(raw.begin(), raw.end()), "414243>");

    // qpdf, an independent reader, finds every object with the kind we wrote
    // (it warns about the FDF header and repairs nothing else).
    const auto path = std::filesystem::temp_directory_path() /
                      ("fdf_writer_" + std::to_string(::getpid()) + ".fdf");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before qpdf opens it.
    std::ofstream(path, std::ios::binary) << text;
    for (std::uint32_t number = 1; number < count; ++number) {
        SCOPED_TRACE(number);
        const std::string command =
            fmt::format("qpdf --show-object={} '{}' 2>/dev/null", number, path.string());
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string shown;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            shown.append(buffer, n);
        const int status = ::pclose(pipe);
        // qpdf exits with 0 when all is well and with 3 when it only had warnings.
        EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3));
        const cos::SharedObject ours = cos::get_object(*fdf, number);
        EXPECT_EQ(shown.starts_with("null"), ours->is_null()) << shown;
        // For a null object the expected start is << while qpdf shows null, so both sides of the
        // comparison below are false.
        const std::string_view expected_start = ours->as_stream() ? "Object is stream." : "<<";
        EXPECT_EQ(shown.starts_with(expected_start), !ours->is_null()) << shown;
        if (number == 2) {
            EXPECT_NE(shown.find(fmt::format("/BS {} 0 R", border->number)), std::string::npos);
        }
    }
    std::filesystem::remove(path);
}

TEST(ExportFdf, RefusesBeyondItsLimits) {
    std::string deep = "1";
    // 65 arrays around one number, one more than the limit named below.
    for (int i = 0; i < 65; ++i) deep = "[" + deep + "]";
    forms::testing::FormPdf nested;
    nested.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    nested.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    nested.object(3,
                  "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Text /X " + deep + " >>] >>");
    const cos::Document deep_document = nested.open();

    std::string many = "<< /Type /Page /Parent 2 0 R /Annots [";
    for (int i = 0; i < 100'001; ++i) many += "<</Subtype/Text>>";
    many += "] >>";
    forms::testing::FormPdf crowded;
    crowded.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    crowded.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    crowded.object(3, many);
    const cos::Document crowded_document = crowded.open();

    // /Type reached through a chain of `links` references, the last naming /Foo.
    const auto type_chain = [](int links) {
        forms::testing::FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3,
                   "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Text /X << /Type 10 0 R "
                   ">> >>] >>");
        // With 64 links the /Type entry is the first reference, objects 10 to 72 hold the other
        // 63, and object 73 holds /Foo.
        for (int i = 0; i < links - 1; ++i) {
            pdf.object(static_cast<std::uint32_t>(10 + i), fmt::format("{} 0 R", 11 + i));
        }
        pdf.object(static_cast<std::uint32_t>(10 + links - 1), "/Foo");
        return pdf.open();
    };
    const cos::Document chain64 = type_chain(64);
    EXPECT_TRUE(export_fdf(chain64, true, false, "a.pdf"));
    const cos::Document chain65 = type_chain(65);

    const cos::Document plain = commented_form();
    struct Case {
        const cos::Document* document;
        std::string href;
        std::string limit;
    };
    // 8,388,609 is one byte more than an eighth of 64 MiB, the length accepted at the end of this
    // test.
    const std::vector<Case> cases = {
        {&deep_document, "a.pdf", "64 direct nesting levels"},
        {&plain, std::string(8'388'609, 'x'), "64 MiB data"},
        {&crowded_document, "a.pdf", "100,000 comments"},
        {&chain65, "a.pdf", "64 Type reference levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto bytes = export_fdf(*c.document, true, true, c.href);
        ASSERT_FALSE(bytes);
        // Compares the limit's name as well, so a case stopped by some other limit fails.
        EXPECT_EQ(bytes.error(), FormDataError(FormDataError::ExportLimit{c.limit}));
    }
    // The longest href leaves no budget for anything but the catalog.
    EXPECT_TRUE(export_fdf(plain, false, false, std::string(8'388'608, 'x')));
}

}  // namespace
}  // namespace ts::xfdf

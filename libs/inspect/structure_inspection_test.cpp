/*
 * Tests the inspection on PDFs built in memory, comparing its results with fixed expectations and
 * with what MuPDF reports when called directly. The page record and version rules are checked on
 * plain values first; whole files then go through inspect_structure, inspect_comments and
 * open_pdf_guarded. Small builders turn dictionary text into a file, and qpdf rewrites some of
 * these files in other layouts or with encryption. Several files are damaged on purpose so that
 * the object layer and MuPDF disagree, which shows which reader's answer ends up in the summary.
 * The last group measures time and peak memory on files whose cost would explode if they were
 * walked naively.
 */
#include "inspect/structure_inspection.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/page_records.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::bytes_of;
using testing::pdf_of;

// Pages with the given page dictionary entries, under one page tree.
std::string pages_file(const std::vector<std::string>& pages, std::string catalog_extra = "") {
    // Page i becomes object 10 + i, while 1 and 2 hold the catalog and the tree root. Numbers 3 to
    // 9 stay free, and some tests rely on that when they splice in an object 5 of their own.
    std::map<std::uint32_t, std::string> objects;
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::uint32_t number = static_cast<std::uint32_t>(10 + i);
        objects[number] = "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>";
        kids += fmt::format("{} 0 R ", number);
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>";
    objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size());
    return pdf_of(objects);
}

// What MuPDF itself reports for each page: its bounds (rotated, in user
// units) and its annotations and links.
struct MupdfPage {
    float width = 0, height = 0;
    std::vector<std::pair<std::string, fz_rect>> annotations;
    std::vector<std::pair<std::string, fz_rect>> links;
};

// Each call builds its own MuPDF context, so nothing cached by one file reaches the next. No
// fz_try surrounds the calls, so an error MuPDF throws here ends the process: pass only files
// MuPDF can open.
std::vector<MupdfPage> structure_mupdf_pages(const std::string& file, const char* password = "") {
    std::vector<MupdfPage> pages;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // Both callbacks swallow the messages, which keeps notes about odd input out of the test
    // output. Errors are still thrown.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    // The stream reads the string's bytes in place instead of copying them, so `file` must stay
    // alive and unchanged until the stream is dropped below.
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // The result is not looked at: with a wrong password the later calls fail or give different
    // pages, and the comparison in the calling test shows it. The empty default suits files
    // without encryption.
    pdf_authenticate_password(ctx, doc, password);
    for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
        pdf_page* page = pdf_load_page(ctx, doc, i);
        MupdfPage entry;
        const fz_rect bounds = pdf_bound_page(ctx, page);
        // The differences are taken because a crop box need not start at the origin: [50 50 300
        // 400] gives 250 by 350.
        entry.width = bounds.x1 - bounds.x0;
        entry.height = bounds.y1 - bounds.y0;
        for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a))
            entry.annotations.emplace_back(
                pdf_string_from_annot_type(ctx, pdf_annot_type(ctx, a)),
                pdf_dict_get_rect(ctx, pdf_annot_obj(ctx, a), PDF_NAME(Rect)));
        // pdf_load_links hands over a reference to the list, which is why it is dropped after the
        // copy. The URI and rectangle are copied into the entry, so they outlive the page.
        fz_link* links = pdf_load_links(ctx, page);
        for (fz_link* l = links; l; l = l->next)
            entry.links.emplace_back(l->uri ? l->uri : "", l->rect);
        fz_drop_link(ctx, links);
        fz_drop_page(ctx, &page->super);
        pages.push_back(std::move(entry));
    }
    // The pages are already dropped at this point. The document goes before the stream it reads
    // from, and the context goes last because each drop needs it.
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    return pages;
}

// Folds both outcomes into one string so that a test can compare with a single EXPECT_EQ. The
// parentheses keep the success marker apart from the error texts.
std::string error_of(const std::string& file, std::optional<std::string> password = {}) {
    auto summary = inspect_structure(bytes_of(file), password);
    return summary ? std::string("(opened)") : summary.error().message();
}

TEST(PageRecord, BoxesSizesAndRotations) {
    // `entry` lists the media box, the crop box, the user unit and the rotation. `box` is expected
    // in unrotated page units, `size` after the user unit and the rotation are applied.
    struct Case {
        const char* name;
        render::PageEntry entry;
        Rect box;
        std::array<float, 2> size;
    };
    // The odd rows pin the fallbacks. A crop box outside the media box collapses to its lower
    // corner and the size becomes 595.27557 by 841.88977. A crop edge that is not a number takes
    // the media box's edge. A side below 1 is raised to 1 after scaling: 0.1 at unit 4 is 0.4, so
    // 1, while 792 becomes 3168. Unit 0, and 1e38, where 612 times the unit overflows a float,
    // both give 612 by 792 and leave the box as it was.
    const Case cases[] = {
        {"plain", {{0, 0, 612, 792}, {0, 0, 612, 792}, 1, 0}, {0, 0, 612, 792}, {612, 792}},
        {"turned", {{0, 0, 612, 792}, {0, 0, 612, 792}, 1, 90}, {0, 0, 612, 792}, {792, 612}},
        {"user unit 2", {{0, 0, 612, 792}, {0, 0, 612, 792}, 2, 0}, {0, 0, 612, 792}, {1224, 1584}},
        {"crop inside",
         {{0, 0, 612, 792}, {10, 20, 300, 400}, 1, 0},
         {10, 20, 300, 400},
         {290, 380}},
        {"crop outside",
         {{0, 0, 612, 792}, {700, 900, 800, 1000}, 1, 0},
         {700, 900, 700, 900},
         {595.27557f, 841.88977f}},
        {"crop not a number",
         {{0, 0, 612, 792}, {NAN, 0, 300, 400}, 1, 0},
         {0, 0, 300, 400},
         {300, 400}},
        {"narrow", {{0, 0, 0.5, 792}, {0, 0, 0.5, 792}, 1, 0}, {0, 0, 0.5, 792}, {1, 792}},
        {"narrow at unit 4",
         {{0, 0, 0.1f, 792}, {0, 0, 0.1f, 792}, 4, 0},
         {0, 0, 0.1f, 792},
         {1, 3168}},
        {"user unit 0", {{0, 0, 50, 50}, {0, 0, 50, 50}, 0, 0}, {0, 0, 50, 50}, {612, 792}},
        {"huge unit", {{0, 0, 612, 792}, {0, 0, 612, 792}, 1e38f, 0}, {0, 0, 612, 792}, {612, 792}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index counts from 0 and the label from 1, so index 4 must read "5".
        const SummaryPage page = page_record(c.entry, 4);
        EXPECT_EQ(page.label, "5");
        EXPECT_EQ(page.box, c.box);
        // Sizes are compared exactly, without a tolerance, so a change in the order of the float
        // arithmetic can show up here.
        EXPECT_EQ(page.size, c.size);
        EXPECT_EQ(page.rotation, c.entry.rotation);
    }
}

// A version counts only when it is a known one: 1.9 in the header falls back to 1.0, and 1.9 or
// "abc" in the catalog leaves the header's version standing. The first of two headers wins.
TEST(DocumentVersion, HeaderAndCatalog) {
    const auto bytes = [](const std::string& text) { return cos::Bytes(text.begin(), text.end()); };
    EXPECT_EQ(header_version(bytes("%PDF-1.4\n")), "1.4");
    EXPECT_EQ(header_version(bytes("%PDF-2.0\n")), "2.0");
    EXPECT_EQ(header_version(bytes("%PDF-1.9\n")), "1.0");
    EXPECT_EQ(header_version(bytes("%PDF-1.")), "1.0");
    // These two lines fix the edge of the search. The marker with its version is 8 bytes long, so
    // starting at 1992 it ends exactly at byte 2000 and is found; starting at 1993 it runs one
    // byte past and the default 1.0 is returned.
    EXPECT_EQ(header_version(bytes(std::string(1993, ' ') + "%PDF-1.5")), "1.0");
    EXPECT_EQ(header_version(bytes(std::string(1992, ' ') + "%PDF-1.5")), "1.5");
    EXPECT_EQ(header_version(bytes("junk %PDF-1.3 %PDF-1.6")), "1.3");
    EXPECT_EQ(document_version(bytes("%PDF-1.3"), "1.7"), "1.7");
    EXPECT_EQ(document_version(bytes("%PDF-1.3"), "1.9"), "1.3");
    EXPECT_EQ(document_version(bytes("%PDF-1.3"), "abc"), "1.3");
    EXPECT_EQ(document_version(bytes("%PDF-1.3"), "2.0"), "2.0");
}

TEST(InspectStructure, PagesMatchMupdfAcrossWriters) {
    // Each page exercises one thing that changes its size: nothing, a quarter turn, a user unit of
    // 2 (1224 by 1584), a crop box (250 by 350) and a negative rotation, which must come out as
    // 270. The catalog's /Version is what the test later expects as the version.
    const std::string plain = pages_file(
        {"/MediaBox [0 0 612 792]", "/MediaBox [0 0 612 792] /Rotate 90",
         "/MediaBox [0 0 612 792] /UserUnit 2", "/MediaBox [0 0 500 500] /CropBox [50 50 300 400]",
         "/MediaBox [0 0 200 100] /Rotate -90"},
        "/Version /1.6");
    cos::testing::QpdfTool qpdf;
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> password;
    };
    // The same five pages in six layouts, so a difference between rows comes from the way the file
    // is written. The encrypted rows use "u" as user and "o" as owner password, and "AES R4" opens
    // with the owner's. qpdf needs --allow-weak-crypto before it writes RC4.
    const Case cases[] = {
        {"classic", plain, std::nullopt},
        {"object streams", qpdf.transform(plain, "--object-streams=generate").value(),
         std::nullopt},
        {"linearized", qpdf.transform(plain, "--linearize").value(), std::nullopt},
        {"RC4 128",
         qpdf.transform(plain, "--allow-weak-crypto --encrypt u o 128 --use-aes=n --").value(),
         "u"},
        {"AES R4", qpdf.transform(plain, "--encrypt u o 128 --use-aes=y --").value(), "o"},
        {"AES R6", qpdf.transform(plain, "--encrypt u o 256 --").value(), "u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto summary = inspect_structure(bytes_of(c.file), c.password);
        ASSERT_TRUE(summary) << summary.error().message();
        const auto reference = structure_mupdf_pages(c.file, c.password ? c.password->c_str() : "");
        // An assertion rather than an expectation, because the loop below indexes both lists with
        // one counter.
        ASSERT_EQ(summary->pages.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_FLOAT_EQ(summary->pages[i].size[0], reference[i].width) << i;
            EXPECT_FLOAT_EQ(summary->pages[i].size[1], reference[i].height) << i;
        }
        EXPECT_EQ(summary->pages[1].rotation, 90);
        EXPECT_EQ(summary->pages[4].rotation, 270);
        EXPECT_EQ(summary->version, "1.6");
        EXPECT_EQ(summary->file_size, c.file.size());
        // Works because exactly the encrypted rows carry a password; a row with a password for a
        // file without encryption would break this line.
        EXPECT_EQ(summary->encrypted, c.password.has_value());
        EXPECT_TRUE(summary->warnings.empty());
    }
}

TEST(InspectStructure, RefusalsGiveTheirTexts) {
    const std::string plain = pages_file({"/MediaBox [0 0 100 100]"});
    cos::testing::QpdfTool qpdf;
    const std::string rc4 =
        qpdf.transform(plain, "--allow-weak-crypto --encrypt u o 128 --use-aes=n --").value();
    const std::string r6 = qpdf.transform(plain, "--encrypt u o 256 --").value();
    // The /ID array blanked to spaces of the same length.
    std::string no_id = rc4;
    // The search runs from the end to reach the trailer's entry. The fill below includes the
    // closing bracket, hence the + 1, and keeping the length leaves the byte offsets in the
    // cross-reference data valid, so the missing /ID is the only thing wrong. RC4 encryption
    // derives its key from that /ID.
    const std::size_t id = no_id.rfind("/ID");
    ASSERT_NE(id, std::string::npos);
    const std::size_t id_end = no_id.find(']', id);
    std::fill(no_id.begin() + static_cast<std::ptrdiff_t>(id),
              no_id.begin() + static_cast<std::ptrdiff_t>(id_end) + 1, ' ');
    // A one-page file whose trailer points at object 4 as the encryption dictionary. The /ID is
    // present, so a refusal comes from the dictionary under test and not from a missing /ID.
    const auto with_encrypt = [&](const std::string& encrypt) {
        return pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                       {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                       {4, encrypt}},
                      "/Root 1 0 R /Encrypt 4 0 R /ID [<00112233445566778899AABBCCDDEEFF> "
                      "<00112233445566778899AABBCCDDEEFF>]");
    };
    const std::string no_pages = pdf_of(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> password;
        const char* text;
    };
    // The texts are compared whole, so rewording a message in the inspection means changing it
    // here too. A missing password and a wrong one must stay distinct, and both must differ from
    // encryption that cannot be handled at all.
    const Case cases[] = {
        {"no password", rc4, std::nullopt, "the document is protected by a password"},
        {"wrong password", rc4, "x", "the password is incorrect"},
        {"wrong AES-256 password", r6, "x", "the password is incorrect"},
        {"missing /ID", no_id, "u", "encryption not supported: MissingIDEntry"},
        {"unknown handler", with_encrypt("<< /Filter /Nope /V 1 /R 2 /O <00> /U <00> /P -4 >>"),
         std::nullopt, "encryption not supported: UnsupportedAlgorithm"},
        {"unknown revision",
         with_encrypt("<< /Filter /Standard /V 2 /R 9 /Length 128 /O <00> /U <00> /P -4 >>"),
         std::nullopt, "encryption not supported: UnsupportedAlgorithm"},
        {"no owner password", with_encrypt("<< /Filter /Standard /V 1 /R 2 /U <00> /P -4 >>"),
         std::nullopt, "encryption not supported: InvalidEncryption"},
        {"junk", "hello", std::nullopt,
         "the file is not a readable PDF: no readable page tree or cross-reference data was found"},
        {"no pages", no_pages, std::nullopt,
         "the file is not a readable PDF: the document has no pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.file, c.password), c.text);
    }
    // The counterpart to the refusals: the same encrypted file opens with its user password and
    // with its owner password.
    EXPECT_EQ(error_of(rc4, "u"), "(opened)");
    EXPECT_EQ(error_of(no_id.substr(0, 0) + rc4, "o"), "(opened)");
}

TEST(InspectStructure, AnAes256PasswordCountsInItsSaslprepForm) {
    const std::string plain = pages_file({"/MediaBox [0 0 100 100]", "/MediaBox [0 0 50 50]"});
    cos::testing::QpdfTool qpdf;
    // The file is encrypted with the plain form "IX", so the typed form with the soft hyphen opens
    // it only if the preparation happens before the password is checked.
    const std::string r6 = qpdf.transform(plain, "--encrypt IX owner 256 --").value();
    // A soft hyphen is mapped to nothing by SASLprep: the typed text is the
    // password "IX" as the object layer reads it.
    const std::string typed = "I\xC2\xADX";
    // The bytes C2 AD are the soft hyphen in UTF-8. The X can follow directly because it is not a
    // hexadecimal digit; a letter from A to F would be taken into the escape.
    auto summary = inspect_structure(bytes_of(r6), typed);
    ASSERT_TRUE(summary.has_value()) << summary.error().message();
    EXPECT_EQ(summary->pages.size(), 2u);
    EXPECT_TRUE(summary->encrypted);
    EXPECT_TRUE(open_pdf_guarded(bytes_of(r6), typed, 2));
    // With the hyphen removed this is "IY", a different password, which must still be refused.
    EXPECT_EQ(error_of(r6, "I\xC2\xADY"), "the password is incorrect");
}

TEST(InspectStructure, TheObjectLayerFallsBackToTheSecondReader) {
    // A wrong /Length: the object layer warns and the second reader reads
    // the comments; the summary carries no warning about it.
    std::string warned =
        pages_file({"/MediaBox [0 0 100 100] /Contents 5 0 R /Annots "
                    "[<< /Subtype /Text /Rect [1 2 3 4] /Contents (hi) >>]"});
    const std::string stream = "5 0 obj\n<< /Length 999 >>\nstream\nq Q\nendstream\nendobj\n";
    // The stream holds 3 bytes where /Length claims 999. Inserting it ahead of object 1 also moves
    // everything behind it, so offsets written for the old layout no longer match.
    warned.insert(warned.find("1 0 obj"), stream);
    // Confirms the premise: the object layer either refuses the file or warns about it. Without
    // this check the test could pass although no fallback took place. The null test comes first,
    // so the second call is dereferenced only when there is a document.
    ASSERT_TRUE(testing::open_layer(warned) == nullptr ||
                !testing::open_layer(warned)->document().warnings->empty());
    auto summary = inspect_structure(bytes_of(warned), std::nullopt);
    ASSERT_TRUE(summary) << summary.error().message();
    ASSERT_EQ(summary->comments.size(), 1u);
    EXPECT_EQ(summary->comments[0].contents, "hi");
    EXPECT_TRUE(summary->warnings.empty());

    // A page tree the object layer counts differently: a /Kids entry that is
    // not a page is skipped by one reader and not the other: either way the
    // page records are MuPDF's.
    const std::string repeated = pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                         {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"},
                                         {3,
                                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] "
                                          "/Annots [<< /Subtype /Square /Rect [0 0 1 1] >>] >>"}});
    summary = inspect_structure(bytes_of(repeated), std::nullopt);
    ASSERT_TRUE(summary) << summary.error().message();
    // The number is taken from MuPDF rather than written out, as the point is agreement with it on
    // the repeated kid.
    EXPECT_EQ(summary->pages.size(), structure_mupdf_pages(repeated).size());
    // The page object is read once.
    EXPECT_EQ(summary->comments.size(), 1u);
}

// A cross-reference stream with fewer rows than its /Size: the object layer
// takes the rows it holds, MuPDF rebuilds the table as it opens the file and
// takes the last header of page 3, whose box and comment differ. The pages
// and the properties are then MuPDF's.
std::string repaired_at_open() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] >>");
    // Taken before object 3 is written a second time, so the rows built from it still point at the
    // first page body, 100 by 200 and without a comment. The order of these steps is what makes
    // the two readers disagree.
    const cos::testing::Entries listed = pdf.all_objects();
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots "
               "[<< /Subtype /Text /Rect [1 2 3 4] /Contents (hi) >>] >>");
    std::string rows;
    for (const auto& [number, entry] : listed)
        rows += cos::testing::PdfBuilder::row(entry, {1, 4, 1});
    // The widths 1, 4 and 1 must match those given to row() above, 6 bytes to a row. Without an
    // /Index, a /Size of 9 calls for rows 0 to 8, or 54 bytes, and `rows` falls short of that.
    const std::uint64_t xref = pdf.stream(4, "/Type /XRef /W [1 4 1] /Size 9 /Root 1 0 R", rows);
    pdf.startxref(xref);
    return pdf.str();
}

TEST(InspectStructure, AFileMupdfRepairsAtOpenIsReadThroughMupdf) {
    const std::string file = repaired_at_open();
    auto layer = testing::open_layer(file);
    ASSERT_NE(layer, nullptr);
    // No warnings means the object layer sees nothing wrong with this file, so its warnings alone
    // cannot tell the inspection to turn to MuPDF.
    ASSERT_TRUE(layer->document().warnings->empty());
    const auto pages = rendered_pages(bytes_of(file), std::nullopt);
    ASSERT_TRUE(pages) << pages.error().message();
    ASSERT_EQ(pages->size(), 1u);
    // A width of 300 proves that MuPDF took the second body of page 3; the object layer's table
    // leads to the one that is 100 wide.
    EXPECT_FLOAT_EQ((*pages)[0].size[0], 300);
    auto loaded =
        cos::load_document(bytes_of(file), cos::OpenCredentials::password(), kInspectDecodeLimit);
    ASSERT_TRUE(loaded);
    const auto through_loaded = inspect_structure(bytes_of(file), std::nullopt, *loaded);
    const auto alone = inspect_structure(bytes_of(file), std::nullopt);
    // Both overloads must agree: a document loaded beforehand must not bring the object layer's
    // page or its empty comment list back into the summary.
    for (const auto* summary : {&through_loaded, &alone}) {
        ASSERT_TRUE(*summary) << (*summary).error().message();
        EXPECT_EQ((*summary)->pages, *pages);
        ASSERT_EQ((*summary)->comments.size(), 1u);
        EXPECT_EQ((*summary)->comments[0].contents, "hi");
    }
}

TEST(InspectStructure, CommentsAndLinksMatchMupdf) {
    const std::string file =
        pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
                {10,
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [3 0 R 4 0 R 5 0 R "
                 "6 0 R] >>"},
                {3,
                 "<< /Subtype /Link /Rect [10 10 100 30] /A << /S /URI /URI "
                 "(https://example.org/a) >> >>"},
                {4,
                 "<< /Subtype /Highlight /Rect [10 700 200 720] "
                 "/QuadPoints [10 720 200 720 10 700 200 700] >>"},
                {5, "<< /Subtype /Square /Rect [50 50 150 150] /C [1 0 0] >>"},
                {6, "<< /Subtype /Link /Rect [300 300 400 320] /Dest [10 0 R /Fit] >>"}});
    auto summary = inspect_structure(bytes_of(file), std::nullopt);
    ASSERT_TRUE(summary) << summary.error().message();
    const auto reference = structure_mupdf_pages(file);
    ASSERT_EQ(reference.size(), 1u);
    // MuPDF keeps links apart from its annotations.
    ASSERT_EQ(summary->comments.size(), reference[0].annotations.size());
    ASSERT_EQ(summary->links.size(), reference[0].links.size());
    // MuPDF lists annotations in file order; ours are sorted by top edge.
    EXPECT_EQ(summary->comments[0].subtype, "Highlight");
    EXPECT_EQ(summary->comments[1].subtype, "Square");
    // std::get throws if the target is not a URI, which fails the test. Index 0 is the web link,
    // as it stands first in /Annots.
    EXPECT_EQ(std::get<LinkTarget::Uri>(summary->links[0].target.value).uri,
              reference[0].links[0].first);
    for (const auto& [subtype, rect] : reference[0].annotations) {
        if (subtype == "Link") continue;
        // Matching by subtype is enough because each subtype occurs once on this page. A second
        // square would need another key, since the two lists are ordered differently.
        const auto found =
            std::find_if(summary->comments.begin(), summary->comments.end(),
                         [&](const InspectComment& c) { return c.subtype == subtype; });
        ASSERT_NE(found, summary->comments.end()) << subtype;
        EXPECT_EQ(found->rect, (Rect{rect.x0, rect.y0, rect.x1, rect.y1})) << subtype;
    }
}

// The comment list read alone is the summary's, whatever the links,
// attachments and shared annotations around the comments, and on either
// reader.
TEST(InspectComments, ListTheSummarysComments) {
    // Object 4 is listed by both pages, the popup in object 9 sits on the second page while its
    // parent is on the first, and the link in object 6 leads to object 99, which is not defined.
    const std::string comments_and_links = pdf_of(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 >>"},
         {10,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [3 0 R 4 0 R 5 0 R 6 0 R "
          "7 0 R 8 0 R] >>"},
         {11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [4 0 R 9 0 R] >>"},
         {3,
          "<< /Subtype /Link /Rect [10 10 100 30] /A << /S /URI /URI (https://example.org) >> >>"},
         {4, "<< /Subtype /Square /Rect [50 50 150 150] /C [1 0 0] /Contents (shared) >>"},
         {5, "<< /Subtype /Link /Rect [300 300 400 320] /Dest [11 0 R /Fit] >>"},
         {6, "<< /Subtype /Link /Rect [300 400 400 420] /Dest [99 0 R /Fit] >>"},
         {7,
          "<< /Subtype /FileAttachment /Rect [10 600 30 620] /Contents (file) /FS << /Type "
          "/Filespec /F (a.txt) >> >>"},
         {8, "<< /Subtype /Text /Rect [10 700 30 720] /Contents (note) /Popup 9 0 R >>"},
         {9, "<< /Subtype /Popup /Rect [40 700 200 760] /Parent 8 0 R >>"}});
    // Two pages sharing one /Annots array, and a page listed twice.
    const std::string shared_annots =
        pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                {2, "<< /Type /Pages /Kids [10 0 R 11 0 R 10 0 R] /Count 3 >>"},
                {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots 5 0 R >>"},
                {11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots 5 0 R >>"},
                {5,
                 "[<< /Subtype /Link /Rect [1 1 5 5] /Dest [10 0 R /Fit] >> << /Subtype /Circle "
                 "/Rect [10 10 20 20] >> << /Rect [30 30 40 40] >>]"}});
    std::string second_reader =
        pages_file({"/MediaBox [0 0 100 100] /Contents 5 0 R /Annots [<< /Subtype /Link /Rect [1 "
                    "1 5 5] /A << /S /URI /URI (x) >> >> << /Subtype /Text /Rect [1 2 3 4] "
                    "/Contents (hi) >>]"});
    // The same wrong /Length as in the fallback test above, here with a link beside the comment.
    second_reader.insert(second_reader.find("1 0 obj"),
                         "5 0 obj\n<< /Length 999 >>\nstream\nq Q\nendstream\nendobj\n");
    const struct {
        const char* name;
        std::string file;
        std::size_t comments;
    } cases[] = {
        {"comments and links", comments_and_links, 4},
        {"shared annotations", shared_annots, 2},
        {"second reader", second_reader, 1},
        {"no annotations", pages_file({"/MediaBox [0 0 100 100]"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = cos::load_document(bytes_of(c.file), cos::OpenCredentials::password(),
                                         kInspectDecodeLimit);
        // The damaged file has to load as well, since both calls below take the object layer's
        // document as an argument.
        ASSERT_TRUE(loaded);
        const auto summary = inspect_structure(bytes_of(c.file), std::nullopt, *loaded);
        ASSERT_TRUE(summary) << summary.error().message();
        const auto comments = inspect_comments(bytes_of(c.file), std::nullopt, *loaded);
        ASSERT_TRUE(comments) << comments.error().message();
        // The fixed count keeps the comparison on the next line from passing with two lists that
        // are both empty or cut short in the same way.
        EXPECT_EQ(summary->comments.size(), c.comments);
        EXPECT_EQ(*comments, summary->comments);
    }
    auto loaded = cos::load_document(bytes_of(comments_and_links), cos::OpenCredentials::password(),
                                     kInspectDecodeLimit);
    ASSERT_TRUE(loaded);
    // `loaded` belongs to a good file while the bytes are junk. The call must still fail, which
    // shows that the bytes are opened for themselves and a loaded document does not stand in for
    // that.
    EXPECT_FALSE(inspect_comments(bytes_of(std::string("not a pdf")), std::nullopt, *loaded));
}

TEST(OpenPdfGuarded, PageCounts) {
    const std::string two = pages_file({"/MediaBox [0 0 10 10]", "/MediaBox [0 0 10 10]"});
    EXPECT_TRUE(open_pdf_guarded(bytes_of(two), std::nullopt, 2));
    // The message names the expected count first and the count found second. The locked file below
    // is asked for its true count, so its error can only be about the password.
    EXPECT_EQ(open_pdf_guarded(bytes_of(two), std::nullopt, 3).error().message(),
              "the file is not a readable PDF: the edit changed the page count from 3 to 2");
    cos::testing::QpdfTool qpdf;
    const std::string locked = qpdf.transform(two, "--encrypt u o 256 --").value();
    EXPECT_EQ(open_pdf_guarded(bytes_of(locked), std::nullopt, 2).error().message(),
              "the document is protected by a password");
    EXPECT_TRUE(open_pdf_guarded(bytes_of(locked), "u", 2));
}

// Peak resident memory of this process in bytes.
std::uint64_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

class HostileFiles : public ::testing::TestWithParam<const char*> {};

// Builds the file for a parameter name. A name that matches neither branch gets the flat page
// tree, which is how "flat pages" is served, so a misspelt name would silently test that file.
std::string hostile_file(std::string_view name) {
    if (name == std::string_view("doubling kids")) {
        // Each level's /Kids array is shared by reference by both direct
        // kids of the level above: 2^20 terminal fields.
        std::map<std::uint32_t, std::string> objects{
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [100 0 R] >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
            {100, "<< /T (top) /FT /Tx /Kids 101 0 R >>"}};
        // Levels 0 to 19 fill objects 101 to 120, each pointing twice at the next number: 101 at
        // 102, and 120 at 121, the single leaf. The file stays tiny while the paths through it
        // double at each level.
        for (std::uint32_t level = 0; level < 20; ++level)
            objects[101 + level] =
                fmt::format("[<< /T (a) /Kids {0} 0 R >> << /T (b) /Kids {0} 0 R >>]", 102 + level);
        objects[121] = "[<< /T (leaf) >>]";
        return pdf_of(objects);
    }
    if (name == std::string_view("shared annots")) {
        // One array of 10,000 annotations is shared by 10,000 pages, so reading it anew for each
        // page would mean 100 million annotations.
        std::map<std::uint32_t, std::string> objects{{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
        std::string annots, kids;
        for (int i = 0; i < 10'000; ++i) annots += "<< /Subtype /Square /Rect [0 0 1 1] >> ";
        objects[3] = "[" + annots + "]";
        for (std::uint32_t i = 0; i < 10'000; ++i) {
            objects[10 + i] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Annots 3 0 R >>";
            kids += fmt::format("{} 0 R ", 10 + i);
        }
        objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count 10000 >>";
        return pdf_of(objects);
    }
    // A flat page tree of 80,000 pages.
    std::map<std::uint32_t, std::string> objects{{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
    std::string kids;
    for (std::uint32_t i = 0; i < 80'000; ++i) {
        objects[10 + i] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
        kids += fmt::format("{} 0 R ", 10 + i);
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count 80000 >>";
    return pdf_of(objects);
}

TEST_P(HostileFiles, EndQuicklyInBoundedMemory) {
    const std::string file = hostile_file(GetParam());
    // The clock starts after the file has been built, so only the inspection and the copy of its
    // input are timed.
    const auto start = std::chrono::steady_clock::now();
    auto summary = inspect_structure(bytes_of(file), std::nullopt);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(summary) << summary.error().message();
    // Generous for a loaded machine; the budgets keep each near a second.
    EXPECT_LT(seconds, 8.0);
    // The limit is 512 MiB for the whole process, including the test's own copies of the file.
    EXPECT_LT(peak_memory(), std::uint64_t{512} << 20);
    const std::size_t cap = InspectLimits{}.list_cap;
    EXPECT_LE(summary->form_fields.size(), cap);
    EXPECT_LE(summary->comments.size(), cap);
    // The parameter is a const char*, so one side is wrapped in a string_view; a bare == would
    // compare pointers. This file offers far more fields than the list may hold, so the list must
    // be filled right up to the cap rather than abandoned early.
    if (GetParam() == std::string_view("doubling kids")) {
        EXPECT_EQ(summary->form_fields.size(), cap);
    }
    if (GetParam() == std::string_view("flat pages")) {
        // Pages must be listed in full even at this number, unlike fields and comments, which stop
        // at the cap.
        EXPECT_EQ(summary->pages.size(), 80'000u);
    }
}

// A root /Count far beyond the pages the tree holds: the claim must not size
// anything; the pages the tree holds are counted instead.
TEST(InspectStructure, AnInflatedPageCountOpensWithItsPagesInBoundedMemory) {
    std::string file = pages_file({"/MediaBox [0 0 10 10]", "/MediaBox [0 0 10 10]"});
    const std::size_t count = file.find("/Count 2");
    ASSERT_NE(count, std::string::npos);
    // The new text is 7 bytes longer than the 8 it replaces, so what follows also sits 7 bytes
    // further on than pdf_of placed it.
    file.replace(count, 8, "/Count 99999999");
    const auto start = std::chrono::steady_clock::now();
    const auto summary = inspect_structure(bytes_of(file), std::nullopt);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(summary) << summary.error().message();
    EXPECT_EQ(summary->pages.size(), 2u);
    EXPECT_LT(seconds, 8.0);
    EXPECT_LT(peak_memory(), std::uint64_t{512} << 20);
}

// The strings must match the names tested in hostile_file and in the test body. GoogleTest accepts
// only letters, digits and underscores in a test name, so "doubling kids" is shown as
// doubling_kids.
INSTANTIATE_TEST_SUITE_P(Inspect, HostileFiles,
                         ::testing::Values("doubling kids", "shared annots", "flat pages"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace ts::inspect

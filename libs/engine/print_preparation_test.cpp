/*
 * Prints small documents through prepare_for_printing and examines the resulting bytes with qpdf
 * and pdfimages, by extracting their text, or by loading them again. The cases cover the vector
 * path, the picture path, a view-only document and a protected one, and check on the vector path
 * that the session's document stays as it was. The last test calls plan_picture_printing alone and
 * needs no engine.
 */
#include "engine/print_preparation.hpp"

#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "engine/render_settings.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_fixtures.hpp"
#include "print/testing/print_oracle.hpp"

namespace ts::engine {
namespace {

using print::testing::PrintOracle;
using print::testing::ToolRun;

// Page numbers count from 0 and stand in printing order. as_image stays unset, so a job takes the
// vector path unless the test sets it or the page lists differ.
print::PrintJobSettings pages_job(std::vector<std::uint64_t> pages) {
    print::PrintJobSettings settings;
    settings.pages = std::move(pages);
    return settings;
}

// For looking at the structure of printed output. The bytes must load, since the result is
// dereferenced right after the check.
cos::Document reopen(const cos::Bytes& bytes) {
    auto document = cos::load_document(cos::share_bytes(bytes), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// A page whose note text sits in a layer hidden by default.
std::string layered_pdf() {
    using print::testing::stream_object;
    // The two extra objects must stay in this order: the page refers to its content as object 4,
    // and both /L1 and the OCProperties refer to the layer as object 5. "Always" is drawn outside
    // the marked content, "Secret" between BDC and EMC, so only the latter follows the layer.
    return print::testing::source_pdf(
        {fmt::format("/MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font /Subtype "
                     "/Type1 /BaseFont /Helvetica >> >> /Properties << /L1 5 0 R >> >> "
                     "/Contents 4 0 R")},
        {stream_object("",
                       "BT /F1 24 Tf 72 700 Td (Always) Tj ET "
                       "/OC /L1 BDC BT /F1 24 Tf 72 600 Td (Secret) Tj ET EMC"),
         "<< /Type /OCG /Name (Notes) >>"},
        "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>");
}

TEST(PrintPreparation, UnknownDocumentsAreRefused) {
    Engine engine;
    // Nothing has been opened, so the id is not found and the refusal comes before the pages are
    // considered.
    EXPECT_EQ(prepare_for_printing(engine, 7, pages_job({0})).error().message(),
              "no such document");
}

TEST(PrintPreparation, BuildsThePrintReadyPdfAndLeavesTheSessionAlone) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(3)));
    const Session& session = *find_session(engine, id);
    // The count of changed objects stands for edits to the session: printing works on a copy and
    // must not raise it.
    const auto changes = session.document->changed_objects.size();
    const auto printed = prepare_for_printing(engine, id, pages_job({2, 0}));
    ASSERT_TRUE(printed) << printed.error().message();
    PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(*printed));
    // The job {2, 0} prints the third page first, so both the number of pages and the text of the
    // first one are checked.
    EXPECT_EQ(cos::collect_pages(reopen(*printed)).size(), 2u);
    EXPECT_EQ(oracle.page_text(*printed, 1), "Page 3");
    EXPECT_EQ(find_session(engine, id)->document->changed_objects.size(), changes);

    // The document has only pages 0 to 2. The refusal comes from the builder, and its text is
    // passed on unchanged under the kind Failed.
    const auto refused = prepare_for_printing(engine, id, pages_job({9}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Failed);
    EXPECT_EQ(refused.error().message(), "there are no pages to print");
}

TEST(PrintPreparation, PrintsTheLayersTheViewShows) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(layered_pdf()));
    PrintOracle oracle;
    // Untouched layers keep the document's own default.
    const auto as_opened = prepare_for_printing(engine, id, pages_job({0}));
    ASSERT_TRUE(as_opened);
    EXPECT_EQ(oracle.page_text(*as_opened, 1), "Always");

    // From here on the session's render options list the layers, so the copy gets a configuration
    // of its own before it is built.
    ASSERT_TRUE(set_layer_visible(engine, id, 0, true));
    const auto shown = prepare_for_printing(engine, id, pages_job({0}));
    ASSERT_TRUE(shown) << shown.error().message();
    EXPECT_EQ(oracle.page_text(*shown, 1), "Always Secret");
    const ToolRun json = PrintOracle::run("qpdf --json " + oracle.file("layers.pdf", *shown));
    const std::string squeezed = PrintOracle::squeeze(json.out);
    EXPECT_NE(squeezed.find("\"/BaseState\": \"/ON\""), std::string::npos);
    const cos::Document printed = reopen(*shown);
    // Walks from the trailer through the catalog to the default configuration. Each step is
    // resolved, so it does not matter whether the value is stored in place or behind a reference.
    const auto catalog = cos::resolve_dict(printed, *cos::dict_get(printed.trailer, "Root"));
    const auto properties = cos::resolve_dict(printed, *cos::dict_get(*catalog, "OCProperties"));
    const auto config = cos::resolve_dict(printed, *cos::dict_get(*properties, "D"));
    const cos::SharedObject on_value = cos::resolve_object(printed, *cos::dict_get(*config, "ON"));
    const cos::Array* on = on_value->as_array();
    ASSERT_TRUE(on);
    ASSERT_EQ(on->size(), 1u);
    // The layer is recognised by its name, because the printed file need not keep the object
    // number 5.
    const auto layer = cos::resolve_dict(printed, on->front());
    EXPECT_EQ(cos::dict_string_bytes(printed, *layer, "Name"), "Notes");
    // The source lists this layer under OFF. If the old list were kept, the layer would now be in
    // both.
    const cos::SharedObject off = cos::resolve_object(printed, *cos::dict_get(*config, "OFF"));
    EXPECT_TRUE(off->as_array() && off->as_array()->empty());
    // The copy took the view's layers; the session's document is unchanged.
    EXPECT_EQ(oracle.page_text(*prepare_for_printing(engine, id, pages_job({0})), 1),
              "Always Secret");
    const Session& session = *find_session(engine, id);
    EXPECT_TRUE(session.document->changed_objects.empty());
}

TEST(PrintPreparation, AViewOnlyDocumentPrintsThePagesTheViewShows) {
    // The renderer shows the /Thumb kid as a second page; the object layer
    // passes over it, and the document opens view-only.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Count includes both kids, although only object 3 has the type Page; this is what makes the
    // two page lists differ.
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    pdf.object(4, "<< /Type /Thumb /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    // Size is one more than the highest object number, 4.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
    const std::string file = pdf.str();
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(file));
    // Both conditions must hold or the test would miss its case: no document in the session, and
    // two pages in the view's list.
    ASSERT_FALSE(find_session(engine, id)->document.has_value());
    ASSERT_EQ(find_session(engine, id)->structure.inspected.pages.size(), 2u);
    // The job does not ask for pictures. They are made because the page lists differ, and page 1
    // of the job exists only in the view's list.
    const auto printed = prepare_for_printing(engine, id, pages_job({1, 0}));
    ASSERT_TRUE(printed) << printed.error().message();
    EXPECT_EQ(cos::collect_pages(reopen(*printed)).size(), 2u);
}

TEST(PrintPreparation, ProtectionThatForbidsPrintingRefusesBothPaths) {
    PrintOracle oracle;
    const std::string plain(testing::text_of(testing::shared(testing::text_pages(1))));
    const std::string in = oracle.file("plain.pdf", plain);
    // The user password is "u" and the owner password "o". Either one opens the file, but only the
    // permissions given with "u" are limited by --print=none.
    ASSERT_EQ(PrintOracle::run("qpdf --encrypt u o 256 --print=none -- " + in + " " +
                               oracle.quoted("locked.pdf"))
                  .code,
              0);
    const cos::SharedBytes locked = testing::shared(oracle.read("locked.pdf"));
    const std::string refusal =
        "the document's security settings don't allow printing; open it with the owner "
        "password to make this change";
    print::PrintJobSettings as_image = pages_job({0});
    as_image.as_image = print::ImagePrint{150, false};

    Engine engine;
    const DocumentId user = testing::open_in(engine, locked, "u.pdf", "u");
    EXPECT_EQ(prepare_for_printing(engine, user, pages_job({0})).error().message(), refusal);
    EXPECT_EQ(prepare_for_printing(engine, user, as_image).error().message(), refusal);
    // A view-only session is read from its bytes and refused the same way.
    find_session(engine, user)->document.reset();
    // The session still holds the password "u", so the document loaded from its bytes carries the
    // same limited permissions.
    EXPECT_EQ(prepare_for_printing(engine, user, pages_job({0})).error().message(), refusal);
    EXPECT_EQ(prepare_for_printing(engine, user, as_image).error().message(), refusal);

    // The owner password gives full access, which outweighs the cleared print bit in the same
    // file.
    const DocumentId owner = testing::open_in(engine, locked, "o.pdf", "o");
    const auto printed = prepare_for_printing(engine, owner, pages_job({0}));
    ASSERT_TRUE(printed) << printed.error().message();
    EXPECT_TRUE(oracle.qpdf_check(*printed));
    EXPECT_EQ(oracle.page_text(*printed, 1), "Page 1");
}

TEST(PrintPreparation, PicturePrintingPrintsEveryPageAsOnePicture) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(2)));
    print::PrintJobSettings settings = pages_job({1, 0});
    settings.as_image = print::ImagePrint{150, true};
    const auto printed = prepare_for_printing(engine, id, settings);
    ASSERT_TRUE(printed) << printed.error().message();
    PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(*printed));
    // Pictures only: no text is left to extract.
    EXPECT_EQ(oracle.page_text(*printed, 1), "");
    // Each row of the list starts with the page, the number of the image and its type. The line
    // break in the pattern ties the match to the start of a row: page 1, image 0.
    const ToolRun images = PrintOracle::run("pdfimages -list " + oracle.file("p.pdf", *printed));
    EXPECT_NE(images.out.find("\n   1     0 image"), std::string::npos) << images.out;
}

TEST(PrintPreparation, PicturesArePlacedAsTheirPagesWere) {
    print::PrintJobSettings settings = pages_job({3, 1, 3, 7});
    settings.as_image = print::ImagePrint{300, false};
    settings.comments_and_forms = print::AnnotationPrint::DocumentAndStamps;
    // Indexed by page number: the four entries belong to pages 0 to 3, so page 7 lies past the
    // end.
    settings.label_areas = {{}, {1, 1, 50, 50, 0}, {}, {10, 10, 300, 400, 1}};
    const PicturePrintPlan plan = plan_picture_printing(settings);
    EXPECT_EQ(plan.pages, (std::vector<std::uint64_t>{3, 1, 7}));
    // Page 3 is wanted twice but drawn once, so its two places both name picture 0, and page 7
    // becomes picture 2.
    EXPECT_EQ(plan.settings.pages, (std::vector<std::uint64_t>{0, 1, 0, 2}));
    EXPECT_FALSE(plan.settings.as_image);
    EXPECT_EQ(plan.settings.comments_and_forms, print::AnnotationPrint::DocumentOnly);
    // Picture 0 is page 3 and takes page 3's area; page 7 has none.
    ASSERT_EQ(plan.settings.label_areas.size(), 3u);
    EXPECT_EQ(plan.settings.label_areas[0], (print::LabelArea{10, 10, 300, 400, 1}));
    // Page 1 keeps its number only because it is the second distinct page of the job.
    EXPECT_EQ(plan.settings.label_areas[1], (print::LabelArea{1, 1, 50, 50, 0}));
    // A turn of 2 is what a default area holds, so it shows that nothing was copied for page 7.
    EXPECT_EQ(plan.settings.label_areas[2].turn, 2);
}

}  // namespace
}  // namespace ts::engine

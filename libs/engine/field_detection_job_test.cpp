/*
 * Checks form field detection on small PDF files built in memory, each opened as a session in an
 * engine of its own. Some tests stop at the candidates of a page, which candidates_of takes from
 * recognize_page_worker; the others go on through run_page_job or the detection edit and read the
 * created fields back. Most tests share one drawn form, whose printed coordinates the expected
 * rectangles are derived from, so a change to that drawing shifts expectations in several tests.
 * The scan tests render such a drawing to a picture first, which leaves its words and lines as
 * pixels only.
 */
#include "engine/field_detection_job.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "base/cancel_scope.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/session_refresh.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/mupdf_widgets.hpp"
#include "forms/testing/render_form.hpp"
#include "forms/vector_detection.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::engine {
namespace {

using forms::CandidateKind;

// A form printed on a page of 300 by 200: a labelled box, a comb of six
// cells, a check box and a rule.
constexpr const char* kDrawnForm =
    "BT /F1 10 Tf 20 158 Td (Name) Tj ET 60 152 200 20 re S\n"
    "BT /F1 10 Tf 20 108 Td (Code) Tj ET\n"
    "60 102 15 20 re 75 102 15 20 re 90 102 15 20 re 105 102 15 20 re 120 102 15 20 re 135 "
    "102 15 20 re S\n"
    "20 60 12 12 re S BT /F1 10 Tf 38 62 Td (Agree) Tj ET\n"
    "BT /F1 10 Tf 20 20 Td (City) Tj ET 60 18 m 200 18 l S\n";

// Both `resources` and `page_extra` are pasted in as raw PDF syntax: the first inside the brackets
// of the resource dictionary, the second among the keys of the page itself.
std::string one_detection_page(std::string_view resources, std::string_view content,
                               std::string_view page_extra = {}) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources "
                              "<< {} >> /Contents 4 0 R {} >>",
                              resources, page_extra));
    pdf.stream(4, "", content);
    // /Size is one more than the highest object number, because the table also holds entry 0: 5
    // for the objects 1 to 4.
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// `page_extra` lets a test change how the page is shown, such as "/Rotate 90", while the drawing
// keeps its coordinates.
std::string drawn_form(std::string_view page_extra = {}) {
    return one_detection_page(
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>", kDrawnForm,
        page_extra);
}

// The drawn form as MuPDF renders it at 300 dpi, placed on a page as one
// grey picture: a scan of it.
std::string scanned_form(const std::string& form = drawn_form()) {
    // A PDF unit is 1/72 inch, so this scale gives 300 dpi: the 300 points of width become 1250
    // pixels.
    const forms::testing::Rendered scan = forms::testing::render_pdf_page(form, 300.0 / 72);
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /XObject "
               "<< /Im0 5 0 R >> >> /Contents 4 0 R >>");
    // An image fills the unit square, which this matrix stretches to 300 by 200, the whole page.
    // Each shape of the scan therefore lies at the same point as in the drawing, and the two can
    // be compared directly.
    pdf.stream(4, "", "q 300 0 0 200 0 0 cm /Im0 Do Q");
    // Without a filter, 8-bit grey takes one byte per pixel, so the rendered buffer is the
    // stream's data as it stands. Width and height must come from the rendering, or the rows would
    // shear.
    pdf.stream(5,
               fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace "
                           "/DeviceGray /BitsPerComponent 8",
                           scan.width, scan.height),
               std::string(scan.grey.begin(), scan.grey.end()));
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// Session references taken in the tests are looked up in this engine, so an Opened has to stay
// alive for as long as they are used.
struct Opened {
    Engine engine;
    DocumentId id = 0;
};

// A failed open is recorded by EXPECT and leaves the id at 0; ASSERT can't be used here, because
// it needs a function that returns void.
std::unique_ptr<Opened> open(const std::string& file) {
    auto opened = std::make_unique<Opened>();
    auto id =
        open_session_guarded(opened->engine, "form.pdf", std::nullopt,
                             cos::share_bytes(cos::Bytes(file.begin(), file.end())), std::nullopt);
    EXPECT_TRUE(id);
    opened->id = id ? *id : 0;
    return opened;
}

// Recognition alone, with no field created. Only page 0 is looked at, which is the whole document
// for the one-page files given to it. The renderer is built from the same session as the document,
// so both passes see the same state.
std::vector<forms::FieldCandidate> candidates_of(Opened& opened) {
    Session& session = *find_session(opened.engine, opened.id);
    render::PageRenderer renderer = render::new_page_renderer(
        session.render_source, session.render_options, &text::read_request_text);
    return recognize_page_worker(*session.document, session.structure.inspected.pages[0], 0,
                                 renderer, field_names_taken(*session.document));
}

// The corners are lower left, then upper right, in points with y upwards. The braces fill
// FieldCandidate in its order of declaration.
forms::FieldCandidate candidate(CandidateKind kind, std::string name, double x0, double y0,
                                double x1, double y1) {
    return {kind, std::move(name), x0, y0, x1, y1};
}

TEST(DetectFormFields, DrawnFormGivesNamedCandidatesInReadingOrder) {
    auto opened = open(drawn_form());
    // The rectangles follow from the drawing. The labelled box spans 60 to 260 by 152 to 172 and
    // comes back one point smaller on each side. The comb is 6 cells of 15, so 60 to 150, and it
    // and the check box keep their outlines. The rule at y 18 gives a field that stands on it,
    // from 19 to 35.
    const std::vector<forms::FieldCandidate> expected = {
        candidate({CandidateKind::Text{}}, "Name", 61, 153, 259, 171),
        candidate({CandidateKind::Comb{6}}, "Code", 60, 102, 150, 122),
        candidate({CandidateKind::CheckBox{}}, "Agree", 20, 60, 32, 72),
        candidate({CandidateKind::Text{}}, "City", 60, 19, 200, 35),
    };
    EXPECT_EQ(candidates_of(*opened), expected);
}

// A label is the words before a box, joined by a blank; a run of blanks
// between them and the box is no word, so it does not cut the box off from
// them.
TEST(DetectFormFields, ALabelIsItsWordsWithoutBlankRuns) {
    // The two words are separate strings, the second starting 25 to the right of the first. The
    // six blanks start at x 80, between the words and the box at 120, and 8 lower than the words.
    auto opened = open(one_detection_page(
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
        "BT /F1 10 Tf 20 158 Td (Full) Tj 25 0 Td (name) Tj ET\n"
        "BT /F1 10 Tf 80 150 Td (      ) Tj ET\n"
        "120 152 150 20 re S\n"));
    // The box spans 120 to 270 by 152 to 172, and each side moves in by one point. The name holds
    // one blank between the words and none of the run behind them.
    const std::vector<forms::FieldCandidate> expected = {
        candidate({CandidateKind::Text{}}, "Full name", 121, 153, 269, 171),
    };
    EXPECT_EQ(candidates_of(*opened), expected);
}

// Fill-in lines typed as underscores: each run of them is a field named by
// the words before it, whether one string holds both or two strings meet
// without a space, on a page that draws nothing but text as on one that
// draws boxes too.
TEST(DetectFormFields, UnderscoreLinesBecomeFieldsNamedByTheWordsBefore) {
    const std::string helvetica =
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    // Only what differs between the cases: the kind is text for all of them, and the vertical
    // position is not checked.
    struct Found {
        std::string name;
        double x0, width;
    };
    // Helvetica at 10: "Name: " is 32.23 wide, "Name:" 29.45, "City: "
    // 22.78, ten underscores 55.6.
    const struct {
        const char* what;
        const char* content;
        // x0 is the start of the text plus the width before the underscores: 20 + 32.23 = 52.23
        // with the blank, 20 + 29.45 = 49.45 without it. The drawn box of 20 to 170 gives 21 and
        // 148 after moving in by a point, and the name Text1 as no words label it. "City" comes
        // first in the content but lies lower on the page, so it is expected second.
        std::vector<Found> fields;
    } cases[] = {
        {"one string", "BT /F1 10 Tf 20 150 Td (Name: __________) Tj ET", {{"Name", 52.23, 55.6}}},
        {"two strings without a space",
         "BT /F1 10 Tf 20 150 Td (Name:) Tj (__________) Tj ET",
         {{"Name", 49.45, 55.6}}},
        {"two lines, in reading order",
         "BT /F1 10 Tf 20 110 Td (City: __________) Tj ET "
         "BT /F1 10 Tf 20 150 Td (Name: __________) Tj ET",
         {{"Name", 52.23, 55.6}, {"City", 42.78, 55.6}}},
        {"beside a drawn box",
         "BT /F1 10 Tf 20 150 Td (Name: __________) Tj ET 20 60 150 20 re S",
         {{"Name", 52.23, 55.6}, {"Text1", 21, 148}}},
        {"two underscores are no line", "BT /F1 10 Tf 20 150 Td (Name: __) Tj ET", {}},
    };
    for (const auto& c : cases) {
        auto opened = open(one_detection_page(helvetica, c.content));
        const std::vector<forms::FieldCandidate> found = candidates_of(*opened);
        // ASSERT leaves the test here when the counts differ, so the loop below never indexes past
        // the end of the expected fields.
        ASSERT_EQ(found.size(), c.fields.size()) << c.what;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].name, c.fields[i].name) << c.what;
            EXPECT_TRUE(std::holds_alternative<CandidateKind::Text>(found[i].kind.value))
                << c.what;
            // Half a point is well below the 2.78 that a blank is wide, so a field that began at
            // the blank instead of after it would still fail.
            EXPECT_NEAR(found[i].x0, c.fields[i].x0, 0.5) << c.what;
            EXPECT_NEAR(found[i].x1 - found[i].x0, c.fields[i].width, 0.5) << c.what;
        }
    }
}

// Kinds and corners are compared, names are not: the scan has no page text to take labels from.
TEST(DetectFormFields, TheScanFindsTheSameShapesWithinTwoPoints) {
    auto drawn = open(drawn_form());
    auto scanned = open(scanned_form());
    ASSERT_TRUE(find_session(scanned->engine, scanned->id)->document);
    // The scan has no text: no labels, no content shapes.
    EXPECT_EQ(forms::detect_fields_vector(*find_session(scanned->engine, scanned->id)->document, 0),
              forms::DetectedShapes{});
    const std::vector<forms::FieldCandidate> vector = candidates_of(*drawn);
    const std::vector<forms::FieldCandidate> picture = candidates_of(*scanned);
    // The candidates are paired by index, which needs equal counts and the same reading order from
    // both passes.
    ASSERT_EQ(picture.size(), vector.size());
    for (std::size_t i = 0; i < vector.size(); ++i) {
        const forms::FieldCandidate& a = vector[i];
        const forms::FieldCandidate& b = picture[i];
        EXPECT_EQ(a.kind, b.kind) << a.name;
        for (const auto& [p, q] : {std::pair{a.x0, b.x0}, std::pair{a.y0, b.y0},
                                   std::pair{a.x1, b.x1}, std::pair{a.y1, b.y1}}) {
            // Two points are about 8 pixels of the 300 dpi scan, room for the thickness of the
            // printed lines and the rounding to pixels.
            EXPECT_LE(std::abs(p - q), 2) << a.name << ": " << p << " against " << q;
        }
    }
}

// The word "Name:" exists only as pixels here, so a field called "Name" shows that it was read
// from the picture; the colon does not become part of the name.
TEST(DetectFormFields, AScanWithoutTextIsLabelledByTextRecognition) {
    auto scanned = open(scanned_form(
        one_detection_page("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                           "BT /F1 14 Tf 20 150 Td (Name:) Tj ET 90 140 180 30 re S")));
    const DetectionResult names = run_page_job(scanned->engine, scanned->id, {});
    ASSERT_TRUE(names) << names.error().message();
    EXPECT_EQ(*names, (std::vector<std::string>{"Name"}));
    // The labels were only read: the page got no text layer.
    Session& session = *find_session(scanned->engine, scanned->id);
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo[0].label.text, "Detect form fields");
}

TEST(DetectFormFields, CandidatesBecomeOneBatchThatReadsBackAndDraws) {
    auto opened = open(drawn_form());
    const DetectionResult names = run_page_job(opened->engine, opened->id, {});
    ASSERT_TRUE(names) << names.error().message();
    EXPECT_EQ(*names, (std::vector<std::string>{"Name", "Code", "Agree", "City"}));
    Session& session = *find_session(opened->engine, opened->id);
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo[0].label.text, "Detect form fields");
    const std::vector<forms::FormField> fields = forms::read_form_fields(*session.document).fields;
    ASSERT_EQ(fields.size(), 4u);
    // The six cells become a maximum length of 6, without which PDF gives the comb flag tested
    // next no effect.
    EXPECT_EQ(fields[1].max_len, 6u);
    EXPECT_NE(fields[1].flags & 0x1000000, 0u);
    EXPECT_EQ(fields[0].flags & 4096, 0u) << "20 high: one line";

    // From here on the saved file is judged by other PDF software, qpdf and MuPDF, so a mistake
    // that the engine both writes and reads back alike would still show.
    const auto saved = current_document_bytes(*session.document);
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(**saved);
    const std::string file((*saved)->begin(), (*saved)->end());
    std::vector<forms::testing::MupdfWidget> widgets = forms::testing::mupdf_widgets(file);
    // Values are emptied so that the comparison covers names and types only, whatever MuPDF
    // reports for a field nobody has filled in.
    for (auto& w : widgets) w.value.clear();
    EXPECT_EQ(widgets, (std::vector<forms::testing::MupdfWidget>{
                           {"Name", PDF_WIDGET_TYPE_TEXT, ""},
                           {"Code", PDF_WIDGET_TYPE_TEXT, ""},
                           {"Agree", PDF_WIDGET_TYPE_CHECKBOX, ""},
                           {"City", PDF_WIDGET_TYPE_TEXT, ""},
                       }));
    // Each widget changes the picture inside its rectangle and nowhere else.
    const forms::testing::Rendered before = forms::testing::render_pdf_page(drawn_form(), 2);
    // Scale 2 makes a pixel half a point wide, for the file before and after alike, so the two
    // pictures can be compared pixel by pixel.
    const forms::testing::Rendered after = forms::testing::render_pdf_page(file, 2);
    ASSERT_EQ(before.grey.size(), after.grey.size());
    std::vector<int> changed(fields.size(), 0);
    int outside = 0;
    for (int row = 0; row < after.height; ++row) {
        for (int col = 0; col < after.width; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * after.width + col;
            // Differences of fewer than 16 grey levels don't count, which leaves out faint changes
            // at the edges of shapes.
            if (std::abs(before.grey[i] - after.grey[i]) < 16) continue;
            // The centre of the pixel in points. Rows run down from the top while y runs up, so
            // the row is turned over: in a picture 400 high, row 0 lies at y 199.75.
            const double x = (col + 0.5) / 2, y = (after.height - row - 0.5) / 2;
            bool inside = false;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const auto& r = fields[f].widgets[0].rect;
                // One point of margin, or two pixels, takes in border pixels that straddle the
                // edge of the rectangle.
                if (x >= r[0] - 1 && x <= r[2] + 1 && y >= r[1] - 1 && y <= r[3] + 1) {
                    ++changed[f];
                    inside = true;
                }
            }
            if (!inside) ++outside;
        }
    }
    // A widget without an appearance would leave its count near 0, even though its field reads
    // back correctly.
    for (std::size_t f = 0; f < fields.size(); ++f) EXPECT_GT(changed[f], 20) << fields[f].name;
    EXPECT_EQ(outside, 0);

    // Nothing to find changes nothing.
    auto blank = open(one_detection_page("", ""));
    // A page without candidates is a success with an empty list, not an error, and it adds no step
    // to the history.
    const DetectionResult none = run_page_job(blank->engine, blank->id, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(find_session(blank->engine, blank->id)->undo.empty());
}

// Two pages of two empty boxes each.
std::string two_boxed_pages() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    // Both pages draw the same content stream, so their candidates differ in nothing but the page.
    // There are no words to label them either, which forces generated names.
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 5 0 R >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 5 0 R >>");
    pdf.stream(5, "", "20 20 120 20 re S 20 80 120 20 re S");
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

TEST(DetectFormFields, NamesStayApartAcrossPages) {
    auto opened = open(two_boxed_pages());
    const DetectionResult names = run_page_job(opened->engine, opened->id, {});
    ASSERT_TRUE(names) << names.error().message();
    // The second page goes on counting at 3, so names given on an earlier page count as taken. The
    // first generated name has no blank before its number, the later ones have one.
    EXPECT_EQ(*names, (std::vector<std::string>{"Text1", "Text 2", "Text 3", "Text 4"}));
}

// The edit runs on its own copy; a cancel request stops it between pages
// with nothing created, and the cancelled run leaves the session alone.
TEST(DetectFormFields, ACancelledDetectionCreatesNothing) {
    auto opened = open(two_boxed_pages());
    Session& session = *find_session(opened->engine, opened->id);
    const edits::DetectFormFields detect = detect_form_fields_edit(session, {});
    // The run without a cancel request comes first and creates four fields on the same input, so
    // the zero of the second run can only come from the flag.
    for (const bool cancel : {false, true}) {
        // Each run gets a fresh copy; otherwise the fields of the first would still be there when
        // the second is counted.
        cos::Document copy = cos::copy_document(*session.document);
        EditContext context;
        const std::atomic<bool> flag{cancel};
        {
            const base::CancelScope scope(&flag);
            // A cancelled run still returns success: that it stopped shows only in the empty list
            // of names and the unchanged document.
            ASSERT_TRUE(detect_form_fields(copy, detect, context));
        }
        EXPECT_EQ(context.detected_fields.size(), cancel ? 0u : 4u) << cancel;
        EXPECT_EQ(forms::read_form_fields(copy).fields.size(), cancel ? 0u : 4u) << cancel;
    }

    // The same edit again, now through the three steps of prepare, run and finish. The cancelled
    // flag is handed to the run, and finish then refuses to apply the result.
    auto prepared = prepare_edit(opened->engine, opened->id, detect);
    ASSERT_TRUE(prepared);
    const std::atomic<bool> cancelled{true};
    run_prepared_edit(*prepared, &cancelled);
    EXPECT_FALSE(finish_prepared_edit(opened->engine, std::move(*prepared)));
    EXPECT_TRUE(session.undo.empty());
    EXPECT_FALSE(session.dirty);
    EXPECT_TRUE(forms::read_form_fields(*session.document).fields.empty());
}

TEST(DetectFormFields, WidgetsOnARotatedPageTakeItsRotation) {
    // /Rotate changes only how the page is shown. The shapes keep their user space coordinates, so
    // a widget must carry the page's rotation for its text to stand upright to the reader.
    auto opened = open(drawn_form("/Rotate 90"));
    const DetectionResult names = run_page_job(opened->engine, opened->id, {});
    ASSERT_TRUE(names) << names.error().message();
    const std::vector<forms::FormField> fields =
        forms::read_form_fields(*find_session(opened->engine, opened->id)->document).fields;
    ASSERT_EQ(fields.size(), 4u);
    for (const forms::FormField& field : fields) {
        EXPECT_EQ(field.widgets[0].rotation, 90u) << field.name;
    }
    // The 198-wide box stands 198 high on the turned page: several lines.
    EXPECT_NE(fields[0].flags & 4096, 0u);
    // The turn does not affect how the cells are counted.
    EXPECT_EQ(fields[1].max_len, 6u);
}

}  // namespace
}  // namespace ts::engine

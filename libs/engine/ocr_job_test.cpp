/*
 * Drives recognition end to end on PDFs built in memory, and its placement and scale arithmetic on
 * hand-made page summaries. The end-to-end tests render known text, wrap the picture in a page
 * without text, recognize it, save the session and let poppler or MuPDF read the file back, so the
 * check does not depend on the project's own reader. The arithmetic tests need neither a model nor
 * an Engine, because they pass words and page boxes directly. The remaining tests cover what
 * surrounds a run: which pages are chosen, edits made between recognition and writing, pages
 * listed twice, progress and cancelling.
 */
#include "engine/ocr_job.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "base/cancel_scope.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using cos::testing::run_command;
using cos::testing::TempFile;

// Enough text for the orientation model to be sure which way is up.
const std::vector<std::string> kScanLines{"Invoice 2024 for the quarter",
                                          "Delivered goods and services", "Total 118.50"};

// The lines in Helvetica 14 on a 400 × 220 point page.
render::fixtures::TestPage ocr_text_page(const std::vector<std::string>& lines, int rotate) {
    render::fixtures::TestPage page;
    // The rotation goes only into the page dictionary; the text below is laid out in unrotated
    // user space, so the same content serves all four turns.
    page.entries = "/MediaBox [0 0 400 220] /Rotate " + std::to_string(rotate);
    page.resources = testing::kHelvetica;
    page.content = "BT /F1 14 Tf 40 170 Td";
    // Td moves relative to the start of the current line, so three lines have their baselines at y
    // = 170, 140 and 110. The text goes into a PDF literal string unescaped: a line must not hold
    // unbalanced parentheses or backslashes.
    for (const std::string& line : lines) page.content += " (" + line + ") Tj 0 -30 Td";
    page.content += " ET";
    return page;
}

// The text page rendered at 200 dots per inch by the project's renderer,
// as a page that holds only that picture (grey, 8 bits).
std::vector<std::uint8_t> ocr_scanned_pdf(const std::vector<std::string>& lines, int rotate) {
    // Drawn with rotation 0 whatever `rotate` is. The picture is then upright in user space and
    // the new page's own /Rotate turns it, just as it turns the text of ocr_text_page, which lets
    // the two be compared word by word.
    auto renderer =
        render::new_page_renderer(std::make_shared<const std::vector<std::uint8_t>>(
                                      render::fixtures::make_pdf({ocr_text_page(lines, 0)})),
                                  {});
    render::RenderRequest request;
    // 200 / 72 is about 2.78 pixels per point, so the 400 point width becomes about 1111 pixels.
    request.scale = 200.0f / 72;
    const render::RenderResult picture = render::run_render_request(renderer, request);
    EXPECT_FALSE(picture.error);
    std::string grey;
    // One channel is enough, as black text on white has equal red, green and blue. One byte per
    // pixel matches the 8-bit DeviceGray image declared below.
    for (const render::Rgba& p : picture.pixels) grey.push_back(static_cast<char>(p.r));
    render::fixtures::PdfBuilder pdf;
    // Catalog and page tree get their numbers first because the page names its parent before the
    // tree, which in turn lists the page, can be written.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int image = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height " +
            std::to_string(picture.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
        grey);
    // An image fills the unit square, so this matrix stretches it over the whole 400 by 220 page
    // box.
    const int content = pdf.add_stream("", "q 400 0 0 220 0 0 cm /Im0 Do Q");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 400 220] /Rotate " + std::to_string(rotate) +
                             " /Resources << /XObject << /Im0 " + std::to_string(image) +
                             " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

// Corners in points from the top left of the shown page, y growing downwards; y0 is the upper
// edge.
struct BoxedWord {
    std::string text;
    double x0, y0, x1, y1;
};

// The words poppler reads, with their boxes on the page as shown.
std::vector<BoxedWord> poppler_boxed_words(const cos::Bytes& file) {
    TempFile temp(file);
    const auto result = run_command("pdftotext -q -bbox " + temp.path().string() + " -");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    std::vector<BoxedWord> words;
    // Groups 1 to 4 are the box and group 5 is the text, which is why the text is taken from the
    // last group below although it is the first field.
    const std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), word);
         it != std::sregex_iterator(); ++it) {
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4])});
    }
    return words;
}

cos::Bytes saved_file(Engine& engine, DocumentId id) {
    // ASSERT macros can't be used in a function that returns a value, so a failed save is recorded
    // here and the caller goes on with an empty file.
    auto bytes = save_rewritten(engine, id);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
    return bytes ? **bytes : cos::Bytes{};
}

// The Engine is made anew for each rotation, so the one expected undo step belongs to this turn
// alone.
TEST(OcrJob, ScannedPagesBecomeSearchableWhereTheTextIs) {
    for (const int rotate : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotate);
        Engine engine;
        const DocumentId id =
            testing::open_in(engine, testing::shared(ocr_scanned_pdf(kScanLines, rotate)));
        // An empty page list stands for the whole document, here its single page.
        const auto results = start_recognition(engine, id, {}, OcrOptions{"en", 300, true});
        ASSERT_TRUE(results) << results.error();
        ASSERT_EQ(results->size(), 1u);
        EXPECT_FALSE((*results)[0].error) << *(*results)[0].error;
        // The three lines have 5, 4 and 2 words.
        EXPECT_EQ((*results)[0].words.size(), 11u);
        ASSERT_EQ(find_session(engine, id)->undo.size(), 1u);
        EXPECT_EQ(find_session(engine, id)->undo.back().label.text, "Recognize text");

        const cos::Bytes file = saved_file(engine, id);
        EXPECT_QPDF_ACCEPTS(file);
        // The same words where poppler finds them on the text page itself.
        const std::vector<BoxedWord> want = poppler_boxed_words(
            cos::Bytes(render::fixtures::make_pdf({ocr_text_page(kScanLines, rotate)})));
        const std::vector<BoxedWord> got = poppler_boxed_words(file);
        // Fatal on a mismatch, since the loop below indexes both lists by the same position and so
        // also requires the same reading order.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].text, want[i].text);
            // Within 2 points of the word on the text page, and covering most
            // of it: the runtime's box sometimes leaves out a thin leading "1".
            const BoxedWord& g = got[i];
            const BoxedWord& w = want[i];
            EXPECT_TRUE(g.x0 > w.x0 - 2 && g.y0 > w.y0 - 2 && g.x1 < w.x1 + 2 && g.y1 < w.y1 + 2)
                << w.text << ": " << g.x0 << " " << g.y0 << " " << g.x1 << " " << g.y1;
            // Width times height of the overlap. A word of 50 by 14 points has 700 square points,
            // of which more than 490 must be covered; the bounds above alone would also accept a
            // tiny box inside the word.
            const double covered = (std::fmin(g.x1, w.x1) - std::fmax(g.x0, w.x0)) *
                                   (std::fmin(g.y1, w.y1) - std::fmax(g.y0, w.y0));
            EXPECT_GT(covered, 0.7 * (w.x1 - w.x0) * (w.y1 - w.y0)) << w.text;
        }
    }
}

// Invisibility is checked twice: by comparing the drawn pixels before and after, and by looking at
// how MuPDF classifies the text it meets.
TEST(OcrJob, TheTextLayerIsInvisible) {
    Engine engine;
    const std::vector<std::uint8_t> scan = ocr_scanned_pdf(kScanLines, 0);
    const DocumentId id = testing::open_in(engine, testing::shared(scan));
    ASSERT_TRUE(start_recognition(engine, id, {}, OcrOptions{}));
    const cos::Bytes file = saved_file(engine, id);
    // MuPDF draws the page exactly as before, and reads the words.
    const auto drawn = [](const cos::Bytes& pdf) {
        TempFile in(pdf);
        TempFile out(cos::Bytes{});
        // One pixel per point and a grey bitmap; the outputs are compared byte for byte, so a
        // single changed pixel fails the test.
        const auto result = run_command("mutool draw -q -r 72 -F pgm -o " + out.path().string() +
                                        " " + in.path().string() + " 1");
        EXPECT_EQ(result.exit_code, 0) << result.output;
        return out.read();
    };
    EXPECT_EQ(drawn(file), drawn(cos::Bytes(scan)));
    TempFile in(file);
    const auto text = run_command("mutool draw -q -F txt -o - " + in.path().string() + " 1");
    EXPECT_NE(text.output.find("Total 118.50"), std::string::npos) << text.output;
    // Render mode 3 inside the marked content "OCR".
    const auto trace = run_command("mutool trace " + in.path().string() + " 1");
    // MuPDF reports painted glyphs as fill_text and those of render mode 3 as ignore_text. The
    // second check proves that the layer is there at all, which the first would not notice.
    EXPECT_EQ(trace.output.find("<fill_text"), std::string::npos) << trace.output;
    EXPECT_NE(trace.output.find("<ignore_text"), std::string::npos) << trace.output;
}

// Three runs over one session: the first writes the layer, the second skips the page because of
// it, and the third recognizes the page again but finds its words already covered.
TEST(OcrJob, PagesWithTextAreSkippedOrChecked) {
    // A scan with one line of real text on it, over "Total 118.50".
    std::vector<std::uint8_t> scan = ocr_scanned_pdf({"Invoice 2024", "Total 118.50"}, 0);
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(scan));
    const auto first = start_recognition(engine, id, {}, OcrOptions{"en", 300, true});
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[0].error, std::nullopt);  // no text of its own yet

    // Now the page has the layer: with skip set it is passed over; without,
    // every word lies on the existing text and is only counted.
    const auto again = start_recognition(engine, id, {}, OcrOptions{"en", 300, true});
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)[0].error, "the page already contains text");
    EXPECT_TRUE((*again)[0].words.empty());
    const auto counted = start_recognition(engine, id, {}, OcrOptions{"en", 300, false});
    ASSERT_TRUE(counted);
    EXPECT_TRUE((*counted)[0].words.empty());
    // Invoice, 2024, Total and 118.50.
    EXPECT_EQ((*counted)[0].covered, 4u);
    // Still the step of the first run: a run that ends with no words to write adds none to the
    // history.
    EXPECT_EQ(find_session(engine, id)->undo.size(), 1u);
}

// Pins the limit of one half, which itself counts as covered. At 2 pixels per point the first word
// has 20 × 10 = 200 square points with 100 on the text, exactly half; the second has 20.5 × 10 =
// 205, of which 100 is about 48.8 %, so it stays.
TEST(OcrJob, WordsMostlyOnExistingTextAreOnlyCounted) {
    inspect::SummaryPage page;
    page.box = {0, 0, 100, 100};
    page.size = {100, 100};
    struct Case {
        ocr::OcrWord word;  // pixels at 2 per point
        bool kept;
    };
    // Existing text covers shown x 0..10, y 0..10.
    const std::vector<std::array<float, 4>> text{{0, 0, 10, 10}};
    for (const Case& c : std::vector<Case>{
             {{"half", 0, 0, 40, 20}, false},    // 20 × 10 points, half covered
             {{"under", 0, 0, 41, 20}, true},    // just under half
             {{"inside", 4, 4, 10, 10}, false},  // wholly covered
             {{"flat", 0, 0, 20, 0}, true},      // no area: kept
             {{"apart", 60, 60, 80, 80}, true},
         }) {
        // A width of 200 pixels for a page shown 100 points wide gives the 2 pixels per point. The
        // inner braces make one line holding one word.
        const PlacedWords placed = place_recognized_words(page, {{c.word}}, 200, text);
        EXPECT_EQ(placed.words.size(), c.kept ? 1u : 0u) << c.word.text;
        EXPECT_EQ(placed.covered, c.kept ? 0u : 1u) << c.word.text;
    }
}

// In points the word is 59.5 to 119 across and 84 to 100 down. Unrotated, its lower left corner is
// at y = 842 - 100 = 742 in user space. Turned by 180, x is counted from the right edge, 595 -
// 59.5 = 535.5, y is the shown 100 itself, and both direction vectors change sign.
TEST(OcrJob, AnA4WordIsPlacedAndCheckedAgainstTheTextAsShown) {
    // A4 drawn 1190 pixels wide: 2 pixels per point.
    inspect::SummaryPage page;
    page.box = {0, 0, 595, 842};
    page.size = {595, 842};
    const ocr::OcrWord word{"word", 119, 168, 238, 200};
    struct Placed {
        std::uint16_t rotation;
        PlacedWord want;
    };
    // The page box and the shown size stay 595 by 842 in both.
    for (const Placed& c : std::vector<Placed>{{0, {"word", 59.5, 742, 59.5, 0, 0, 16}},
                                               {180, {"word", 535.5, 100, -59.5, 0, 0, -16}}}) {
        page.rotation = c.rotation;
        const PlacedWords placed = place_recognized_words(page, {{word}}, 1190, {});
        ASSERT_EQ(placed.words.size(), 1u);
        const PlacedWord& w = placed.words[0];
        EXPECT_NEAR(w.origin_x, c.want.origin_x, 1e-3) << c.rotation;
        EXPECT_NEAR(w.origin_y, c.want.origin_y, 1e-3) << c.rotation;
        EXPECT_NEAR(w.baseline_x, c.want.baseline_x, 1e-3) << c.rotation;
        EXPECT_NEAR(w.baseline_y, c.want.baseline_y, 1e-3) << c.rotation;
        EXPECT_NEAR(w.up_x, c.want.up_x, 1e-3) << c.rotation;
        EXPECT_NEAR(w.up_y, c.want.up_y, 1e-3) << c.rotation;
    }
    // The loop above leaves 180 behind.
    page.rotation = 0;
    // A word of 20 by 10 points at the top left, against runs of existing text.
    const ocr::OcrWord top_left{"w", 0, 0, 40, 20};
    struct Covered {
        const char* what;
        ocr::OcrWord word;
        std::vector<std::array<float, 4>> text;
        bool kept;
    };
    // The word has 200 square points. A run 9.8 wide covers 98 of them, 49 %, and the word stays.
    // Two runs of 60 each cover 120 together, so the overlaps are added up: neither run alone
    // would reach half.
    for (const Covered& c : std::vector<Covered>{
             {"half covered", top_left, {{0, 0, 10, 10}}, false},
             {"49 % covered", top_left, {{0, 0, 9.8f, 10}}, true},
             {"two runs of 30 %", top_left, {{0, 0, 6, 10}, {14, 0, 20, 10}}, false},
             {"no text", top_left, {}, true},
             {"zero width", {"w", 20, 0, 20, 20}, {{0, 0, 20, 10}}, true},
         }) {
        const PlacedWords placed = place_recognized_words(page, {{c.word}}, 1190, c.text);
        ASSERT_EQ(placed.words.size(), c.kept ? 1u : 0u) << c.what;
        // A word without width is kept even where text lies around it, as there is no area to take
        // a share of. Its baseline vector is then zero, so code that uses a placed word must not
        // divide by that length.
        if (c.kept && c.word.x0 == c.word.x1) {
            EXPECT_EQ(placed.words[0].baseline_x, 0.0) << c.what;
            EXPECT_EQ(placed.words[0].baseline_y, 0.0) << c.what;
        }
    }
}

// The origin is the corner where the word's baseline starts, the shown lower left, and the two
// vectors run along the word and up its height. The box starts at (10, 20) so that a forgotten
// offset shows. At 90 the shown top left is the user space corner (10, 20), shown down is +x and
// shown right is +y: the shown point (0, 10) lands on (20, 20), the baseline is (0, 20) and up is
// (-10, 0).
TEST(OcrJob, WordsArePlacedByThePageRotation) {
    inspect::SummaryPage page;
    page.box = {10, 20, 210, 120};  // 200 × 100 user units
    struct Case {
        std::uint16_t rotation;
        PlacedWord want;
    };
    // The shown word box left 0, top 0, right 20, bottom 10 (points).
    for (const Case& c : std::vector<Case>{
             {0, {"w", 10, 110, 20, 0, 0, 10}},
             {90, {"w", 20, 20, 0, 20, -10, 0}},
             {180, {"w", 210, 30, -20, 0, 0, -10}},
             {270, {"w", 200, 120, 0, -20, 10, 0}},
         }) {
        page.rotation = c.rotation;
        // A quarter turn swaps the shown width and height, while the page box stays in user space.
        page.size =
            c.rotation % 180 ? std::array<float, 2>{100, 200} : std::array<float, 2>{200, 100};
        // The picture is as many pixels wide as the page is points wide, so word pixels equal
        // points here.
        const PlacedWords placed = place_recognized_words(
            page, {{{"w", 0, 0, 20, 10}}}, static_cast<std::uint32_t>(page.size[0]), {});
        ASSERT_EQ(placed.words.size(), 1u);
        const PlacedWord& w = placed.words[0];
        EXPECT_NEAR(w.origin_x, c.want.origin_x, 1e-9) << c.rotation;
        EXPECT_NEAR(w.origin_y, c.want.origin_y, 1e-9) << c.rotation;
        EXPECT_NEAR(w.baseline_x, c.want.baseline_x, 1e-9) << c.rotation;
        EXPECT_NEAR(w.baseline_y, c.want.baseline_y, 1e-9) << c.rotation;
        EXPECT_NEAR(w.up_x, c.want.up_x, 1e-9) << c.rotation;
        EXPECT_NEAR(w.up_y, c.want.up_y, 1e-9) << c.rotation;
    }
}

// The expected scale is the lower of the scan's own sharpness and the requested resolution, held
// between two limits. The resolution counts up to 600 dots per inch, so 1200 gives 600 / 72. The
// lower limit makes the longer side 842 pixels: 842 / 842 = 1 for the smaller page and 842 / 1191,
// about 0.71, for the larger. A resolution that is not a number also ends at 1 here.
TEST(OcrJob, RenderScaleFollowsResolutionPageSizeAndScan) {
    struct Case {
        float width, height;
        std::optional<double> native;
        float dpi;
        double scale;
    };
    for (const Case& c : std::vector<Case>{
             {595, 842, std::nullopt, 300, 300.0 / 72},
             {595, 842, 1240.0 / 595, 300, 1240.0 / 595},
             {595, 842, 100.0 / 595, 300, 1},
             {842, 1191, std::nullopt, 600, 600.0 / 72},
             {842, 1191, std::nullopt, 150, 150.0 / 72},
             {842, 1191, 0.1, 600, 842.0 / 1191},
             {595, 842, std::nullopt, 30, 1},
             {595, 842, std::nullopt, 1200, 600.0 / 72},
             {595, 842, std::nullopt, NAN, 1},
         }) {
        inspect::SummaryPage page;
        page.size = {c.width, c.height};
        EXPECT_NEAR(ocr_render_scale(page, c.native, c.dpi), c.scale, 1e-6)
            << c.width << " " << c.dpi;
    }
}

TEST(OcrJob, PlansOnlyPagesThatExistAndTheirScanResolution) {
    Engine engine;
    const std::vector<std::uint8_t> scan = ocr_scanned_pdf({"Invoice 2024"}, 0);
    const DocumentId id = testing::open_in(engine, testing::shared(scan));
    const auto plan = plan_ocr_pages(engine, id, {7, 0, 2, 0}, OcrOptions{});
    ASSERT_TRUE(plan);
    // Pages 7 and 2 don't exist in this one-page document and are dropped without an error; the
    // repeated 0 stays, as duplicates are dealt with only when the words are applied.
    EXPECT_EQ(plan->chosen, (std::vector<std::uint64_t>{0, 0}));
    ASSERT_TRUE(plan->native_resolution[0]);
    // 1111 pixels over 400 points.
    EXPECT_NEAR(*plan->native_resolution[0], 200.0 / 72, 0.01);
    // An unknown id gives an empty plan, which start_recognition turns into its error text.
    EXPECT_FALSE(plan_ocr_pages(engine, id + 100, {}, OcrOptions{}));
    EXPECT_EQ(start_recognition(engine, id + 100, {}, OcrOptions{}).error(), "no such document");
}

TEST(OcrJob, WordsFollowTheirMovedPageAndAChangedPageGetsNone) {
    // Three scanned pages: while the words are found the first is deleted
    // and the last turned, so the second moves up to the first place.
    Engine engine;
    std::vector<std::uint8_t> one = ocr_scanned_pdf(kScanLines, 0);
    const DocumentId id = testing::open_in(engine, testing::shared(one));
    // Each call copies page 0, so the three pages look alike and only the identity of a page can
    // tell where its words belong.
    ASSERT_TRUE(apply_to_document(engine, id, edits::DuplicatePages{std::nullopt, {0}}));
    ASSERT_TRUE(apply_to_document(engine, id, edits::DuplicatePages{std::nullopt, {0}}));
    auto plan = plan_ocr_pages(engine, id, {}, OcrOptions{});
    ASSERT_TRUE(plan);
    auto ocr_engine = ocr::load_ocr_engine();
    ASSERT_TRUE(ocr_engine);
    render::PageRenderer renderer = new_plan_renderer(*plan);
    std::vector<PageOcrResult> results;
    // Recognition works from the plan and its renderer, without the Engine, so the edits below
    // stand for a user working on while it runs.
    for (const std::uint64_t page : plan->chosen) {
        results.push_back(recognize_planned_page(*plan, page, renderer, **ocr_engine));
    }
    ASSERT_EQ(results.size(), 3u);
    // Without words here, the later checks that two results are emptied would prove nothing.
    for (const PageOcrResult& result : results) ASSERT_FALSE(result.words.empty());
    ASSERT_TRUE(apply_to_document(engine, id, edits::DeletePages{{0}}));
    // After the deletion index 1 is the page planned as 2. The page planned as 1 is now at index 0
    // and otherwise unchanged.
    ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{1}, 90}));
    // Appended as a copy after the edits, so both entries carry the same planned page and index.
    results.push_back(results[1]);  // listed twice: written once
    const std::size_t moved_words = results[1].words.size();
    const auto applied = apply_ocr_results(engine, id, results);
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, moved_words);
    // Applying rewrites the index in the result to where the page is now, from 1 to 0.
    EXPECT_EQ(results[1].page, 0u);
    EXPECT_FALSE(results[1].page_changed);
    for (const std::size_t gone : {0u, 2u}) {
        EXPECT_TRUE(results[gone].page_changed) << gone;
        EXPECT_TRUE(results[gone].words.empty()) << gone;
        EXPECT_EQ(results[gone].error, "the page changed while its text was being recognized");
    }
    // Read back from the saved file, this shows that the changed pages got no words and the
    // repeated entry added none.
    EXPECT_EQ(poppler_boxed_words(saved_file(engine, id)).size(), moved_words);
}

// Both entries count as pages to do, so progress runs to 2 of 2, yet the second comes back without
// words and the file holds 11, not 22.
TEST(OcrJob, APageListedTwiceIsWrittenOnceAndEachPageReportsProgress) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(ocr_scanned_pdf(kScanLines, 0)));
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    const auto results = start_recognition(
        engine, id, {0, 0}, OcrOptions{},
        [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));
    EXPECT_EQ((*results)[0].words.size(), 11u);
    EXPECT_TRUE((*results)[1].words.empty());
    EXPECT_EQ(poppler_boxed_words(saved_file(engine, id)).size(), 11u);
}

TEST(OcrJob, ACancelledRunChangesNothing) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(ocr_scanned_pdf(kScanLines, 0)));
    // Set before the run starts, so the outcome does not depend on timing. The scope is given the
    // flag's address and is declared after it, so it is destroyed first.
    std::atomic<bool> cancel{true};
    base::CancelScope scope(&cancel);
    const auto results = start_recognition(engine, id, {}, OcrOptions{});
    ASSERT_FALSE(results);
    EXPECT_EQ(results.error(), "cancelled");
    EXPECT_TRUE(find_session(engine, id)->undo.empty());
}

}  // namespace
}  // namespace ts::engine

/*
 * Reads text from PDFs written on the spot, over the two ways in: a render request that asks for
 * text, and the word count's extraction with its exclusions. Both are checked against the joined
 * words of the page, and against each other where they must agree. The request tests also cover
 * what a page hides (crop box, comments, layers) and when the document is handed back. Since a
 * renderer counts its text requests, tests that read the counter depend on the calls made before.
 */
#include "text/word_count.hpp"

#include <gtest/gtest.h>

#include "render/testing/pdf_builder.hpp"
#include "text/page_text_extraction.hpp"
#include "text/testing/text_page_runner.hpp"
#include "text/text_queries.hpp"

namespace ts::text {
namespace {

using fixtures::make_pdf;
using fixtures::TestPage;
using render::DocumentBytes;
using render::LayerState;
using render::PageRenderer;
using render::RenderOptions;
using render::RenderResult;
using render::WholePage;

// A page renderer whose text requests go to text extraction.
PageRenderer text_renderer(DocumentBytes bytes, RenderOptions options) {
    return render::new_page_renderer(std::move(bytes), std::move(options), read_request_text);
}

// Helvetica is one of the standard PDF fonts, so no font file has to be embedded. The string is a
// complete resource dictionary, used for pages and for annotation appearances.
const std::string kFont =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Every call makes a buffer of its own, even for equal bytes; the test of silent annotations
// relies on that.
DocumentBytes share(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The position is in PDF space, where y grows upwards, so 150 stands above 136. Each line has its
// own BT and ET, which makes its offset count from the origin and not from the line before. The
// text goes in unescaped and must not hold lone parentheses or backslashes.
std::string count_line(float y, const std::string& text) {
    return "BT /F1 10 Tf 20 " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

std::string joined_words(const PageText& text) { return join_text_runs(text, 0, text.size()); }

// The first true asks for text; the raster request further down differs from this one only there.
RenderResult text_request(PageRenderer& renderer, std::uint64_t page) {
    return run_render_request(renderer, {page, 0, WholePage{}, 1.0f, true, false});
}

TEST(TextRequest, PageJobAnswersWithThePageText) {
    PageRenderer renderer = text_renderer(
        share(make_pdf({{"/MediaBox [0 0 300 200]", kFont,
                         count_line(150, "Hello world") + count_line(136, "again")}})),
        {});
    const RenderResult result = text_request(renderer, 0);
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.page_text);
    EXPECT_EQ(joined_words(*result.page_text), "Hello world\nagain");
    EXPECT_TRUE(result.pixels.empty());
    EXPECT_EQ(result.width, 0u);
    EXPECT_EQ(renderer.statistics().text_requests, 1u);

    // The index counts from zero and the message from one, so index 1 is reported as page 2.
    const RenderResult beyond = text_request(renderer, 1);
    EXPECT_EQ(beyond.error, "page 2 does not exist");
    EXPECT_FALSE(beyond.page_text);
}

TEST(TextRequest, AnInvalidPageBoxFailsAsARasterDoes) {
    PageRenderer renderer = text_renderer(
        share(make_pdf({{"/MediaBox [0 0 100 50] /UserUnit 99999999999999999999999999999999999999",
                         kFont, count_line(30, "Hello")}})),
        {});
    const RenderResult raster =
        run_render_request(renderer, {0, 0, WholePage{}, 1.0f, false, false});
    const RenderResult text = text_request(renderer, 0);
    // Makes sure that there is an error at all: two requests that both succeeded would also
    // compare equal, and the last check reads the error's text.
    ASSERT_TRUE(raster.error);
    EXPECT_EQ(text.error, raster.error);
    EXPECT_FALSE(text.page_text);
    EXPECT_EQ(extract_word_count_page(renderer, 0, {}).error(), *raster.error);
}

// Counts the turns a job takes on the document.
class CountingAccess final : public render::DocumentAccess {
  public:
    // Hands back the very document that was asked for, so the job never has to move to another
    // one.
    render::RenderDocument* acquire(render::RenderDocument& requested) override {
        ++acquired;
        return &requested;
    }
    void release() override { ++released; }
    bool others_may_wait() const override { return true; }
    int acquired = 0;
    int released = 0;
};

TEST(TextRequest, TheDocumentIsHandedBackOnceThePageIsCaptured) {
    PageRenderer renderer = text_renderer(
        share(make_pdf({{"/MediaBox [0 0 300 200]", kFont, count_line(150, "Hello world")}})), {});
    // Declared before the turn, and so destroyed after it: the settings hold a plain pointer to
    // this object.
    CountingAccess access;
    render::InterpreterSettings settings = renderer.interpreter_settings();
    settings.access = &access;
    render::DocumentTurn turn(settings, *renderer.document());
    const render::JobOutcome outcome = read_request_text(
        *renderer.document(), settings, {0, 0, WholePage{}, 1.0f, true, false}, turn);
    ASSERT_TRUE(std::holds_alternative<render::JobSuccess>(outcome));
    EXPECT_EQ(joined_words(*std::get<render::JobSuccess>(outcome).page_text), "Hello world");
    // The turn is still in scope here, so the one release comes from reading the page and not from
    // the turn's destructor.
    EXPECT_FALSE(turn.held());
    EXPECT_EQ(access.acquired, 1);
    EXPECT_EQ(access.released, 1);
}

// Text outside the crop box is not on the page the user sees: the text
// layer leaves it out, whole lines and the part of a line past the edge.
TEST(TextRequest, TextOutsideTheCropBoxIsLeftOut) {
    // The crop box ends at y 492, so the line at 697 is outside and the one at 480 inside. The
    // second entry repeats this with the page turned.
    for (const char* entries : {"/MediaBox [0 0 300 800] /CropBox [0 0 300 492]",
                                "/MediaBox [0 0 300 800] /CropBox [0 0 300 492] /Rotate 90"}) {
        // "Shown" is drawn before "Edge" but stands lower on the page; the expected text follows
        // the position, not the drawing order.
        const auto pdf = make_pdf({{entries, kFont,
                                    count_line(697, "Hidden above") + count_line(300, "Shown") +
                                        count_line(480, "Edge")}});
        PageRenderer renderer = text_renderer(share(pdf), {});
        const RenderResult result = text_request(renderer, 0);
        ASSERT_TRUE(result.page_text) << entries;
        EXPECT_EQ(joined_words(*result.page_text), "Edge\nShown") << entries;
    }
}

TEST(TextRequest, RendererPageSpaceMatchesMupdfsOwn) {
    for (const char* entries : {"/MediaBox [0 0 300 200]", "/MediaBox [0 0 300 200] /Rotate 90",
                                "/MediaBox [0 0 300 200] /Rotate 270 /CropBox [10 10 290 190]"}) {
        const auto pdf =
            make_pdf({{entries, kFont, count_line(150, "Hello world") + count_line(100, "below")}});
        PageRenderer renderer = text_renderer(share(pdf), {});
        const RenderResult result = text_request(renderer, 0);
        ASSERT_TRUE(result.page_text) << entries;
        // The runner extracts the same bytes without going through a renderer. The comparison is
        // between the two PageText values and not just their joined words, over pages that are
        // plain, turned, and turned as well as cropped.
        fixtures::TextPageRunner runner(pdf);
        const auto reference = runner.extract(0);
        ASSERT_TRUE(reference.has_value());
        EXPECT_EQ(*result.page_text, *reference) << entries;
    }
}

TEST(TextRequest, HiddenCommentsAndLayersLeaveTheirTextOut) {
    fixtures::PdfBuilder pdf;
    // The first two objects reserved must be the catalog and the page tree, in this order: the
    // page and the catalog name the tree as "2 0 R" in fixed text, while the other references are
    // put together from the returned numbers.
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int layer = pdf.add("<< /Type /OCG /Name (Notes) >>");
    // Builds a form with one word in it, to serve as the normal appearance of an annotation.
    const auto appearance = [&](const std::string& word) {
        return pdf.add_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources " + kFont,
            "BT /F1 10 Tf 2 5 Td (" + word + ") Tj ET");
    };
    const int comment = appearance("comment");
    const int field = appearance("field");
    // The second line is marked as optional content under the name L1, which the page's
    // /Properties ties to the layer object.
    const int content = pdf.add_stream(
        "", count_line(180, "body") + "/OC /L1 BDC " + count_line(160, "layered") + "EMC");
    // The first annotation is a FreeText comment, the second a form field's widget. Both are drawn
    // from their appearance streams, so their words can reach the page text.
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 << /Type "
        "/Font"
        " /Subtype /Type1 /BaseFont /Helvetica >> >> /Properties << /L1 " +
        std::to_string(layer) + " 0 R >> >> /Contents " + std::to_string(content) +
        " 0 R /Annots ["
        "<< /Type /Annot /Subtype /FreeText /Rect [20 100 120 120] /AP << /N " +
        std::to_string(comment) +
        " 0 R >> >> << /Type /Annot /Subtype /Widget /Rect [20 60 120 80] /AP << /N " +
        std::to_string(field) + " 0 R >> >>] >>");
    // The layer is on by default, which is why the renderer without options reads "layered".
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" +
                         std::to_string(layer) + " 0 R] /D << /ON [" + std::to_string(layer) +
                         " 0 R] >> >> >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const auto bytes = share(pdf.finish(catalog));

    PageRenderer plain = text_renderer(bytes, {});
    EXPECT_EQ(joined_words(*text_request(plain, 0).page_text), "body\nlayered\ncomment\nfield");

    // Switches the layer off by its object number and hides comments. The form field stays, since
    // a widget does not count as a comment.
    RenderOptions options;
    options.hide_comments = true;
    options.layers = std::make_shared<const std::vector<LayerState>>(
        std::vector<LayerState>{{static_cast<std::uint32_t>(layer), 0, false}});
    PageRenderer hiding = text_renderer(bytes, options);
    EXPECT_EQ(joined_words(*text_request(hiding, 0).page_text), "body\nfield");

    // Positions listed as drawing nothing are not read, in their own bytes
    // only (here the comment's, to see it left out).
    auto silent = std::make_shared<render::SilentAnnotations>();
    // The list is tied to this buffer. Position 0 is the FreeText comment, the first entry of
    // /Annots.
    silent->bytes = bytes;
    silent->positions = {{0}};
    RenderOptions skipping;
    skipping.silent_annotations = silent;
    PageRenderer listed = text_renderer(bytes, skipping);
    EXPECT_EQ(joined_words(*text_request(listed, 0).page_text), "body\nlayered\nfield");
    // The same bytes in a second buffer: the list no longer applies and the comment is read again,
    // so it is the buffer that must match and not its contents.
    PageRenderer other = text_renderer(share(std::vector<std::uint8_t>(*bytes)), skipping);
    EXPECT_EQ(joined_words(*text_request(other, 0).page_text), "body\nlayered\ncomment\nfield");
}

TEST(WordCountPage, WithoutOptionsEqualsTheTextRequest) {
    const auto bytes = share(make_pdf({{"/MediaBox [0 0 300 200]", kFont,
                                        count_line(150, "one two") + count_line(136, "three")}}));
    PageRenderer renderer = text_renderer(bytes, {});
    const auto counted = extract_word_count_page(renderer, 0, {});
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(*counted, *text_request(renderer, 0).page_text);
    // The word count's extraction and the text request each add one.
    EXPECT_EQ(renderer.statistics().text_requests, 2u);
}

TEST(WordCountPage, LeavesOutTablesCodeAndOcrText) {
    // Text rendering mode 3 draws nothing, the usual way to lay recognised text over a scan, and
    // such text falls under the image exclusion. The mode outlasts ET, so this line comes last and
    // leaves the others visible.
    const std::string content = count_line(180, "intro") + "/Table << >> BDC " +
                                count_line(160, "cell") + "EMC " + "/Code << >> BDC " +
                                count_line(140, "code") + "EMC " +
                                "BT 3 Tr /F1 10 Tf 20 120 Td (ocr) Tj ET";
    const auto bytes = share(make_pdf({{"/MediaBox [0 0 300 200]", kFont, content}}));
    PageRenderer renderer = text_renderer(bytes, {});
    struct Case {
        bool tables, code, image;
        const char* text;
    };
    const Case cases[] = {
        {false, false, false, "intro\ncell\ncode\nocr"},
        {true, false, false, "intro\ncode\nocr"},
        {false, true, false, "intro\ncell\nocr"},
        {false, false, true, "intro\ncell\ncode"},
        {true, true, true, "intro"},
    };
    // All cases share one renderer, so this also shows that the exclusions of one call do not
    // carry over to the next.
    for (const Case& c : cases) {
        TextExclusions exclusions;
        exclusions.exclude_tables = c.tables;
        exclusions.exclude_code = c.code;
        exclusions.exclude_image_text = c.image;
        const auto text = extract_word_count_page(renderer, 0, std::move(exclusions));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(joined_words(*text), c.text);
    }
}

TEST(WordCountPage, Failures) {
    // One replacement text stands for a table cell and for ordinary text. With tables excluded,
    // only part of what it replaces should count, and "all" cannot be divided between the two.
    const std::string mixed = "/Span << /ActualText (all) >> BDC /TD << >> BDC " +
                              count_line(150, "cell") + "EMC " + count_line(130, "text") + "EMC";
    const auto bytes = share(make_pdf({{"/MediaBox [0 0 300 200]", kFont, mixed}}));
    PageRenderer renderer = text_renderer(bytes, {});
    TextExclusions tables;
    tables.exclude_tables = true;
    EXPECT_EQ(extract_word_count_page(renderer, 0, std::move(tables)).error(),
              "a replacement text span mixes included and excluded content; disable the exclusions "
              "to count this page");
    // Without exclusions the same page reads well, so the failure above comes from the exclusion
    // and not from the page.
    EXPECT_TRUE(extract_word_count_page(renderer, 0, {}).has_value());
    EXPECT_EQ(extract_word_count_page(renderer, 5, {}).error(), "the page could not be read");

    // A renderer can be made from bytes that are no PDF; the failure only shows when a page is
    // asked for.
    PageRenderer broken = text_renderer(share({'x', 'y'}), {});
    EXPECT_EQ(extract_word_count_page(broken, 0, {}).error(), "the document could not be parsed");
}

}  // namespace
}  // namespace ts::text

/*
 * Runs verify_applied_redactions on a small PDF built in memory, whose single page shows one word,
 * an overlay repeating that word, and a /Redact mark. The document before the edit, the edited
 * document and the session all start from the same bytes, so a test steers the result by swapping
 * the page content, the mark's rectangle, the page list or the session's pages. The cases cover
 * leftover text, the half-area limit, a rotated page, blank text, a file without marks and a page
 * the session doesn't know.
 */
#include "engine/redaction_check.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "inspect/structure_inspection.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::engine {
namespace {

using Box = std::array<double, 4>;

// The baseline starts at 20, 40. Helvetica's W is 0.944 of the font size wide, so at size 20 the
// word spans roughly 20 to 39 and lies well inside the default mark, 10 to 60.
constexpr const char* kWord = "BT /F1 20 Tf 20 40 Td (W) Tj ET";
constexpr const char* kFont =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// The strings are pasted into the PDF source unchanged, so rotate has to be a complete dictionary
// entry such as /Rotate 90 and redact_rect an array with its brackets.
struct MarkedPage {
    std::string content = kWord;
    std::string rotate = "";
    std::string redact_rect = "[10 30 60 70]";
};

// One 256 x 128 page whose content is the page content followed by a
// redaction overlay repeating the word, with one /Redact mark.
struct Fixture {
    std::vector<std::uint8_t> pdf;
    // Object number of the page's own content stream, which lets a test replace that stream and
    // leave the overlay alone.
    int content_number = 0;
};

Fixture checked_marked_pdf(const MarkedPage& page) {
    render::fixtures::PdfBuilder pdf;
    // The page names the tree as its parent and the tree lists the page, so numbers for the
    // catalog and the tree are reserved first and their contents set at the end.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    Fixture fixture;
    fixture.content_number = pdf.add_stream("", page.content);
    // The /TSMark entry in the stream's dictionary is what the check recognises an overlay by.
    const int overlay = pdf.add_stream("/TSMark /Redaction", std::string("0 g ") + kWord);
    const int mark = pdf.add("<< /Type /Annot /Subtype /Redact /Rect " + page.redact_rect + " >>");
    // /Contents is written as an array because the check removes overlays only from arrays.
    const int page_number =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 256 128] " +
                page.rotate + " /Resources " + kFont + " /Contents [" +
                std::to_string(fixture.content_number) + " 0 R " + std::to_string(overlay) +
                " 0 R] /Annots [" + std::to_string(mark) + " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page_number) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    fixture.pdf = pdf.finish(catalog);
    return fixture;
}

// Fills in only the inspected structure, from which the check takes its page list. If inspection
// fails the list stays empty, and a marked page is then reported as unreadable.
Session session_for(const std::vector<std::uint8_t>& pdf) {
    Session session;
    auto summary = inspect::inspect_structure(cos::share_bytes(cos::Bytes(pdf)), std::nullopt);
    EXPECT_TRUE(summary.has_value());
    if (summary) session.structure.inspected = std::move(*summary);
    return session;
}

std::expected<void, EngineError> check(const std::vector<std::uint8_t>& pdf,
                                       const cos::Document& edited,
                                       std::optional<Pages> pages = std::nullopt) {
    const cos::Document before = cos::testing::open_pdf(pdf);
    return verify_applied_redactions(before, edited, edits::ApplyRedactions{pages},
                                     session_for(pdf));
}

// The word's box in user space, as text extraction places it (y down).
Box word_box(const std::vector<std::uint8_t>& pdf) {
    render::PageRenderer renderer =
        render::new_page_renderer(cos::share_bytes(cos::Bytes(pdf)), {}, &text::read_request_text);
    render::RenderRequest request;
    request.want_text = true;
    const render::RenderResult result = render::run_render_request(renderer, request);
    EXPECT_TRUE(result.page_text && !result.page_text->runs().empty());
    // EXPECT_TRUE doesn't end the function, so this return keeps front() from being called on an
    // empty list.
    if (!result.page_text || result.page_text->runs().empty()) return {};
    const auto& bbox = result.page_text->runs().front().bbox;
    // Flips y against the page height of 128 and swaps the two edges: a lower edge at 93 measured
    // from the top becomes a bottom of 35.
    return {bbox[0], 128.0 - bbox[3], bbox[2], 128.0 - bbox[1]};
}

// fmt prints a double with the fewest digits that read back as the same value, so the text form
// adds no rounding of its own to the half-area cases.
std::string rect_text(double x0, double y0, double x1, double y1) {
    return fmt::format("[{} {} {} {}]", x0, y0, x1, y1);
}

// The count is 1 although the word is drawn twice, because the overlay's copy is dropped before
// the text is read.
const char* kFound =
    "redaction could not be verified: 1 item(s) were still found under the marks, so nothing was "
    "changed";

TEST(RedactionCheck, TextLeftUnderAMarkFailsAndItsOverlayDoesNot) {
    const Fixture fixture = checked_marked_pdf({});
    const cos::Document kept = cos::testing::open_pdf(fixture.pdf);
    const auto left = check(fixture.pdf, kept);
    ASSERT_FALSE(left.has_value());
    EXPECT_EQ(left.error().kind(), EngineError::Kind::Redaction);
    EXPECT_EQ(left.error().message(), kFound);

    // The word removed from the page content: only the overlay repeats it.
    cos::Document removed = cos::testing::open_pdf(fixture.pdf);
    // The replacement paints a small blue rectangle and shows no text, so a word found now could
    // only come from the overlay.
    cos::set_object(
        removed, fixture.content_number, 0,
        cos::Object(cos::new_stream({}, cos::testing::bytes_of("0 0 1 rg 0 0 5 5 re f"))));
    EXPECT_TRUE(check(fixture.pdf, removed).has_value());
    // Marks on pages the edit does not name are not checked.
    EXPECT_TRUE(check(fixture.pdf, kept, Pages{3}).has_value());
    // The page list counts from 0, so this names the fixture's only page.
    EXPECT_FALSE(check(fixture.pdf, kept, Pages{0}).has_value());
}

TEST(RedactionCheck, HalfTheRunsAreaIsEnough) {
    // The word's place doesn't depend on the mark, so it can be measured on the default page and
    // used to build the marks below.
    const Box word = word_box(checked_marked_pdf({}).pdf);
    const double width = word[2] - word[0];
    struct Case {
        double share;
        bool found;
    };
    // 0.5 sits exactly on the limit, which counts as covered; 0.49 is just short of it.
    for (const Case& c : {Case{0.5, true}, Case{0.49, false}}) {
        SCOPED_TRACE(c.share);
        MarkedPage page;
        // The mark reaches 10 units past the word on the left, bottom and top, so its right edge
        // alone decides the covered share.
        page.redact_rect =
            rect_text(word[0] - 10, word[1] - 10, word[0] + c.share * width, word[3] + 10);
        const Fixture fixture = checked_marked_pdf(page);
        const auto result = check(fixture.pdf, cos::testing::open_pdf(fixture.pdf));
        EXPECT_EQ(result.has_value(), !c.found);
    }
}

TEST(RedactionCheck, RotatedPagesAreMappedBackToUserSpace) {
    struct Case {
        const char* rect;
        bool found;
    };
    // Both rectangles are in unrotated user space, where the word still starts at 20, 40, although
    // the page is shown as 128 by 256. The first surrounds the word, the second lies far to its
    // right; comparing in shown coordinates would misplace the word.
    for (const Case& c : {Case{"[10 30 60 70]", true}, Case{"[150 80 250 120]", false}}) {
        SCOPED_TRACE(c.rect);
        MarkedPage page;
        page.rotate = "/Rotate 90";
        page.redact_rect = c.rect;
        const Fixture fixture = checked_marked_pdf(page);
        const auto result = check(fixture.pdf, cos::testing::open_pdf(fixture.pdf));
        EXPECT_EQ(result.has_value(), !c.found);
    }
}

TEST(RedactionCheck, NoMarksPassAndUnreadablePagesFail) {
    const std::vector<std::uint8_t> plain =
        render::fixtures::make_pdf({render::fixtures::TestPage{}});
    const cos::Document document = cos::testing::open_pdf(plain);
    EXPECT_TRUE(verify_applied_redactions(document, document, {}, session_for(plain)).has_value());

    MarkedPage spaces;
    // The mark covers three spaces, which are skipped as blank, so the check passes.
    spaces.content = "BT /F1 20 Tf 20 40 Td (   ) Tj ET";
    const Fixture blank = checked_marked_pdf(spaces);
    EXPECT_TRUE(check(blank.pdf, cos::testing::open_pdf(blank.pdf)).has_value());

    const Fixture fixture = checked_marked_pdf({});
    const cos::Document before = cos::testing::open_pdf(fixture.pdf);
    Session session = session_for(fixture.pdf);
    // With no pages in the session, index 0 is already out of range, and the check fails before it
    // renders anything.
    session.structure.inspected.pages.clear();
    const auto unreadable = verify_applied_redactions(before, before, {}, session);
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error().message(),
              "page 1 has content that can't be read, so it can't be redacted safely");
}

}  // namespace
}  // namespace ts::engine
